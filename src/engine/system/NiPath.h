#pragma once
// Path handling of the engine, on zero-terminated narrow texts with the game's backslashes.
#include <cstddef>

class NiPath
{
public:
    // '/' becomes '\' and runs of backslashes collapse to one, except that a leading double
    // backslash stays; true when the text changed.
    static bool Standardize(char* pcPath);
    // Every "\.\" becomes "\".
    static void RemoveDotSegments(char* pcPath);
    // Folds "folder\.." away; leading parent references of a relative path stay.
    static void RemoveDotDots(char* pcPath);
    static bool IsRelative(const char* pcPath);
    // The part after the root (server and share of a network path, the backslash of a rooted
    // path, a drive and its backslash).
    static const char* SkipRoot(const char* pcPath);
    static char* SkipRoot(char* pcPath);

    // Joins base and relative text and folds the result; 0 (with an empty output) when it
    // does not fit or no current directory can be read for an empty base.
    static size_t ConvertToAbsolute(char* pcAbsolute, size_t stAbsoluteSize, const char* pcRelative,
                                    const char* pcBase);
    // In place, relative to pcBase.
    static size_t ConvertToAbsolute(char* pcPath, size_t stPathSize, const char* pcBase);
    // In place, relative to the current working directory.
    static size_t ConvertToAbsolute(char* pcPath, size_t stPathSize);

    static bool GetCurrentDirectory(char* pcPath, size_t stMaxBytes);
};
