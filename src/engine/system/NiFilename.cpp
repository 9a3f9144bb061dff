/*
 * Takes a path apart into fixed buffers and puts it together again, so that one part can be
 * replaced without touching the rest. SplitPath works from left to right and cuts off the drive,
 * then the folder, then name and extension; the constructor hands it the object's own buffers. The
 * setters accept parts with or without their punctuation, as GetFullPath adds a missing colon,
 * separator or dot.
 */
#include "engine/system/NiFilename.h"

#include "engine/system/NiSystem.h"

#include <cstring>

namespace
{
void CopyPart(char* pcOut, unsigned int uiSize, const char* pcFrom, size_t stLength)
{
    // A null buffer or a zero size marks a part the caller does not want.
    if (!pcOut || uiSize == 0)
        return;
    NiStrncpy(pcOut, uiSize, pcFrom, stLength);
}
} // namespace

void NiFilename::SplitPath(const char* pcPath, char* pcDrive, unsigned int uiDriveSize, char* pcDir,
                           unsigned int uiDirSize, char* pcFname, unsigned int uiFnameSize, char* pcExt,
                           unsigned int uiExtSize)
{
    if (!pcPath)
        pcPath = "";
    const char* pc = pcPath;
    if (pc[0] && pc[1] == ':')
    {
        CopyPart(pcDrive, uiDriveSize, pc, 2);
        pc += 2;
    }
    else
    {
        CopyPart(pcDrive, uiDriveSize, "", 0);
    }

    const char* pcLastSep = nullptr;
    for (const char* p = pc; *p; p++)
        if (*p == '\\' || *p == '/')
            pcLastSep = p;
    const char* pcName = pc;
    if (pcLastSep)
    {
        CopyPart(pcDir, uiDirSize, pc, static_cast<size_t>(pcLastSep + 1 - pc));
        pcName = pcLastSep + 1;
    }
    else
    {
        CopyPart(pcDir, uiDirSize, "", 0);
    }

    // Searched in the name alone, so a dot in a folder does not count, and the last dot wins:
    // C:\v1.2\a.b.txt gives "C:", "\v1.2\", "a.b" and ".txt". A name such as .cfg is all
    // extension.
    const char* pcDot = std::strrchr(pcName, '.');
    if (pcDot)
    {
        CopyPart(pcFname, uiFnameSize, pcName, static_cast<size_t>(pcDot - pcName));
        CopyPart(pcExt, uiExtSize, pcDot, std::strlen(pcDot));
    }
    else
    {
        CopyPart(pcFname, uiFnameSize, pcName, std::strlen(pcName));
        CopyPart(pcExt, uiExtSize, "", 0);
    }
}

NiFilename::NiFilename(const char* pcFullPath)
{
    SplitPath(pcFullPath, m_acDrive, sizeof(m_acDrive), m_acDir, sizeof(m_acDir), m_acFname, sizeof(m_acFname), m_acExt,
              sizeof(m_acExt));
    m_acPlatformSubDir[0] = '\0';
}

bool NiFilename::GetFullPath(char* pcFullPath, unsigned int uiStrLen) const
{
    // Large enough for full parts: with added punctuation they come to 2 + 256 + 256 + 255 + 256 =
    // 1025 characters, plus the terminator.
    char acPath[1040];
    acPath[0] = '\0';
    if (m_acDrive[0])
    {
        // Only the first character is used, so "C" and "C:" give the same drive.
        char acDrive[3] = {m_acDrive[0], ':', '\0'};
        NiStrcat(acPath, sizeof(acPath), acDrive);
    }
    size_t stDir = std::strlen(m_acDir);
    if (stDir)
    {
        NiStrcat(acPath, sizeof(acPath), m_acDir);
        if (m_acDir[stDir - 1] != '\\' && m_acDir[stDir - 1] != '/')
            NiStrcat(acPath, sizeof(acPath), "\\");
    }
    size_t stSub = std::strlen(m_acPlatformSubDir);
    if (stSub)
    {
        NiStrcat(acPath, sizeof(acPath), m_acPlatformSubDir);
        if (m_acPlatformSubDir[stSub - 1] != '\\' && m_acPlatformSubDir[stSub - 1] != '/')
            NiStrcat(acPath, sizeof(acPath), "\\");
    }
    NiStrcat(acPath, sizeof(acPath), m_acFname);
    if (m_acExt[0])
    {
        if (m_acExt[0] != '.')
            NiStrcat(acPath, sizeof(acPath), ".");
        NiStrcat(acPath, sizeof(acPath), m_acExt);
    }

    size_t stLength = std::strlen(acPath);
    // uiStrLen counts the terminator: a path of 10 characters needs 11.
    if (!pcFullPath || stLength + 1 > uiStrLen)
        return false;
    std::memcpy(pcFullPath, acPath, stLength + 1);
    return true;
}

void NiFilename::SetDir(const char* pcDir)
{
    NiStrcpy(m_acDir, sizeof(m_acDir), pcDir);
}

void NiFilename::SetDrive(const char* pcDrive)
{
    NiStrcpy(m_acDrive, sizeof(m_acDrive), pcDrive);
}

void NiFilename::SetExt(const char* pcExt)
{
    NiStrcpy(m_acExt, sizeof(m_acExt), pcExt);
}

void NiFilename::SetFilename(const char* pcFname)
{
    NiStrcpy(m_acFname, sizeof(m_acFname), pcFname);
}

void NiFilename::SetPlatformSubDir(const char* pcSubDir)
{
    NiStrcpy(m_acPlatformSubDir, sizeof(m_acPlatformSubDir), pcSubDir);
}
