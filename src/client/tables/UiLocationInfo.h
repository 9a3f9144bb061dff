#pragma once
// The window positions of the current character.

class CUiLocationInfo
{
public:
    static void Load();
    static void Save();
};
