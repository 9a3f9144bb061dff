/*
 * Produces, one call at a time, the places where a referenced file may be found. m_uiNextPath
 * selects the candidate, numbered 0 to 4, and moves on only when a path was delivered. The file
 * and reference paths belong to the object, while the default folder is shared by all of them.
 * Changing a path does not rewind the sequence, so call Reset before searching for another file.
 */
#include "engine/system/NiSearchPath.h"

#include "engine/system/NiFilename.h"
#include "engine/system/NiPath.h"
#include "engine/system/NiSystem.h"

#include <cstring>

char NiSearchPath::ms_acDefPath[260] = "";

NiSearchPath::NiSearchPath() : m_uiNextPath(0)
{
    m_acFilePath[0] = '\0';
    m_acReferencePath[0] = '\0';
}

NiSearchPath::~NiSearchPath() = default;

void NiSearchPath::Reset()
{
    m_uiNextPath = 0;
}

void NiSearchPath::SetFilePath(const char* pcFilePath)
{
    if (!pcFilePath || !pcFilePath[0])
    {
        m_acFilePath[0] = '\0';
        return;
    }
    NiStrncpy(m_acFilePath, sizeof(m_acFilePath), pcFilePath, sizeof(m_acFilePath) - 1);
    NiPath::Standardize(m_acFilePath);
}

void NiSearchPath::SetReferencePath(const char* pcReferencePath)
{
    if (!pcReferencePath || !pcReferencePath[0])
    {
        m_acReferencePath[0] = '\0';
        return;
    }
    // The name and extension are blanked so that only the location of the referencing file is
    // kept.
    NiFilename kName(pcReferencePath);
    kName.SetFilename("");
    kName.SetExt("");
    if (!kName.GetFullPath(m_acReferencePath, sizeof(m_acReferencePath)))
        m_acReferencePath[0] = '\0';
    NiPath::Standardize(m_acReferencePath);
}

void NiSearchPath::SetDefaultPath(const char* pcPath)
{
    NiStrcpy(ms_acDefPath, sizeof(ms_acDefPath), pcPath ? pcPath : "");
}

const char* NiSearchPath::GetDefaultPath()
{
    return ms_acDefPath;
}

bool NiSearchPath::GetNextSearchPath(char* pcPath, unsigned int uiStringLen)
{
    NiFilename kName(m_acFilePath);
    NiFilename kCandidate(m_acFilePath);
    char acDir[520];

    switch (m_uiNextPath)
    {
    case 0: break;
    case 1:
        kCandidate.SetDrive("");
        kCandidate.SetDir("");
        break;
    case 2:
    case 3:
        acDir[0] = '\0';
        NiStrcat(acDir, sizeof(acDir), m_acReferencePath);
        // Candidate 2 puts the file's own folder behind the reference folder and candidate 3
        // leaves it out: "C:\data" and "tex\" give "C:\data\tex\", then "C:\data".
        if (m_uiNextPath == 2)
        {
            size_t stRef = std::strlen(acDir);
            if (stRef && acDir[stRef - 1] != '\\' && acDir[stRef - 1] != '/' && kName.GetDir()[0])
                NiStrcat(acDir, sizeof(acDir), "\\");
            NiStrcat(acDir, sizeof(acDir), kName.GetDir());
        }
        if (std::strlen(acDir) >= 256)
            return false;
        kCandidate.SetDrive("");
        kCandidate.SetDir(acDir);
        break;
    case 4:
        // Without a default folder the sequence ends after candidate 3.
        if (!ms_acDefPath[0])
            return false;
        kCandidate.SetDrive("");
        kCandidate.SetDir(ms_acDefPath);
        if (std::strlen(ms_acDefPath) >= 256)
            return false;
        break;
    default: return false;
    }

    // A failure here keeps m_uiNextPath, so a call with a larger buffer gets the same candidate
    // again.
    if (!kCandidate.GetFullPath(pcPath, uiStringLen))
        return false;
    // Cleans up doubled separators from the joins and any '/' in the default folder, which is
    // stored as given.
    NiPath::Standardize(pcPath);
    m_uiNextPath++;
    return true;
}
