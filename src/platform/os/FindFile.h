#pragma once
// Folder listings in the shape of the Win32 file search, over readdir: a pattern is a game path
// whose last component may hold '*' and '?' (matched without regard to case); the entries of a
// search come in name order, "." and ".." first. Also file attributes and the debugger output.
#include "platform/os/File.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Sync.h"

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001u;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010u;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

struct WIN32_FIND_DATAA
{
    DWORD dwFileAttributes = 0;
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    char cFileName[MAX_PATH] = {};
    char cAlternateFileName[14] = {};
};

// INVALID_HANDLE_VALUE when the folder cannot be read or nothing matches.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE search);
// FILE_ATTRIBUTE_DIRECTORY or FILE_ATTRIBUTE_NORMAL (read-only added), INVALID_FILE_ATTRIBUTES
// for a path that does not exist.
DWORD GetFileAttributesA(const char* path);
// The text goes to the debug output as it stands (never as a format).
void OutputDebugStringA(const char* text);
// Whether a name matches a pattern of '*' and '?' without regard to case.
bool OsMatchFilePattern(const char* pattern, const char* name);
