#pragma once
// A path split into drive, folder, file name and extension, with an optional platform
// folder inserted before the file name when it is rebuilt.
#include "engine/system/NiMemObject.h"

class NiFilename : public NiMemObject
{
public:
    explicit NiFilename(const char* pcFullPath);

    // Rebuilds the path; false, with the buffer untouched, when it does not fit.
    bool GetFullPath(char* pcFullPath, unsigned int uiStrLen) const;

    void SetDir(const char* pcDir);
    void SetDrive(const char* pcDrive);
    void SetExt(const char* pcExt);
    void SetFilename(const char* pcFname);
    void SetPlatformSubDir(const char* pcSubDir);

    const char* GetDir() const { return m_acDir; }
    const char* GetDrive() const { return m_acDrive; }
    const char* GetExt() const { return m_acExt; }
    const char* GetFilename() const { return m_acFname; }
    const char* GetPlatformSubDir() const { return m_acPlatformSubDir; }

    // The runtime library's path splitter: drive with its colon, folder with its trailing
    // separator, file name, extension with its dot. Parts are cut to their buffer sizes.
    static void SplitPath(const char* pcPath, char* pcDrive, unsigned int uiDriveSize, char* pcDir,
                          unsigned int uiDirSize, char* pcFname, unsigned int uiFnameSize, char* pcExt,
                          unsigned int uiExtSize);

protected:
    char m_acDir[256];
    char m_acDrive[3];
    char m_acExt[256];
    char m_acFname[256];
    char m_acPlatformSubDir[256];
};
