#pragma once
// The folder in which the shader system caches the programs it generates.
class NiShaderProgramDirectory
{
public:
    enum
    {
        MAX_PATH_LENGTH = 260
    };

    // Null empties the folder; a relative path is made absolute against the current folder.
    static void Set(const char* pcPath);
    // Null while no folder is set.
    static const char* Get();

    static void _SDMInit();
    static void _SDMShutdown();

private:
    static char ms_acDirectory[MAX_PATH_LENGTH];
};
