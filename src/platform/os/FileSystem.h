#pragma once
// Files and folders with the game's backslash paths. A game path (relative to the current
// directory, or absolute) is mapped to the disk by turning backslashes into slashes and
// finding each name case-insensitively; names that do not exist yet keep their spelling.
#include "platform/os/WinTypes.h"

#include <cstdio>
#include <string>

constexpr DWORD MAX_PATH = 260;

// The full path of the running executable (with slashes), as GetModuleFileName gives it.
std::string OsGetModuleFileName();
// Overrides what OsGetModuleFileName returns (tests and tools).
void OsSetModuleFileName(const std::string& path);
// The executable's path as a game path (backslashes), cut to the buffer and terminated;
// the result is the number of characters copied (size when the path was cut), 0 on failure.
// The module argument is ignored: there is only the executable.
DWORD GetModuleFileNameA(void* module, char* buffer, DWORD size);

BOOL SetCurrentDirectoryA(const char* path);
std::string OsGetCurrentDirectory();

// Makes one folder; TRUE when made or already there.
BOOL CreateDirectoryA(const char* path, void* attributes);
BOOL DeleteFileA(const char* path);
BOOL MoveFileReplace(const char* from, const char* to);

// Maps a game path to the disk path, resolving each existing component case-insensitively.
std::string OsResolvePath(const std::string& gamePath);
bool OsFileExists(const std::string& gamePath);
bool OsDirectoryExists(const std::string& gamePath);
// Whether a write to the file would be taken (an existing file that takes writes, or a new one
// in a folder that takes new files), asked without opening, making or emptying anything.
bool OsCanWriteFile(const std::string& gamePath);
// fopen over a game path.
FILE* OsFopen(const std::string& gamePath, const char* mode);
// Reads a whole file; false when it cannot be opened or read.
bool OsReadFile(const std::string& gamePath, std::string& contents);
