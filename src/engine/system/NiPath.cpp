/*
 * Edits path texts in place and joins a relative path to a base. The conversions to an absolute
 * path end in one overload, which appends the relative text to the base and has RemoveDotDots fold
 * the result. That method first runs Standardize and RemoveDotSegments, because the folding and
 * SkipRoot look for backslashes only. Failed conversions return 0, which callers must check before
 * they use the text.
 */
#include "engine/system/NiPath.h"

#include "engine/system/NiSystem.h"
#include "platform/os/FileSystem.h"

#include <cstring>

bool NiPath::Standardize(char* pcPath)
{
    if (!pcPath)
        return false;
    bool bChanged = false;
    char* pcWrite = pcPath;
    // Reading and writing share the buffer; the write pointer never passes the read index, so no
    // unread character is lost.
    for (size_t i = 0; pcPath[i]; i++)
    {
        char c = pcPath[i];
        if (c == '/')
        {
            c = '\\';
            bChanged = true;
        }
        // The first two characters are exempt to keep a leading double backslash. In "a//b" the
        // second slash is at index 2 and is dropped, which gives "a\b".
        if (c == '\\' && i >= 2 && pcWrite > pcPath && pcWrite[-1] == '\\')
        {
            bChanged = true;
            continue;
        }
        *pcWrite++ = c;
    }
    *pcWrite = '\0';
    return bChanged;
}

void NiPath::RemoveDotSegments(char* pcPath)
{
    if (!pcPath)
        return;
    char* pcFound;
    // The search restarts at the front after each cut because a cut can form a new match:
    // "a\.\.\b" becomes "a\.\b", then "a\b".
    while ((pcFound = std::strstr(pcPath, "\\.\\")) != nullptr)
        std::memmove(pcFound, pcFound + 2, std::strlen(pcFound + 2) + 1);
}

void NiPath::RemoveDotDots(char* pcPath)
{
    if (!pcPath)
        return;
    Standardize(pcPath);
    RemoveDotSegments(pcPath);

    char* pcRest;
    if (IsRelative(pcPath))
    {
        // Folding starts behind the leading dots and backslashes, so "..\a\b\..\c" becomes
        // "..\a\c" and keeps its first parent reference.
        pcRest = pcPath;
        while (*pcRest == '.' || *pcRest == '\\')
            pcRest++;
    }
    else
    {
        pcRest = SkipRoot(pcPath);
    }

    // Each pass removes at least the three characters of one parent reference, so the loop ends.
    for (;;)
    {
        // A parent reference is a backslash and two dots that end a folder name.
        char* pcDots = pcRest;
        while ((pcDots = std::strstr(pcDots, "\\..")) != nullptr)
        {
            // A name that merely begins with two dots, as in "a\..b", is no parent reference and
            // is stepped over.
            if (pcDots[3] == '\\' || pcDots[3] == '\0')
                break;
            pcDots += 3;
        }
        if (!pcDots)
            break;

        char* pcPrevious = nullptr;
        // The search stops at pcRest, so a fold cannot eat into the root or the leading parent
        // references.
        for (char* p = pcDots - 1; p >= pcRest; p--)
        {
            if (*p == '\\')
            {
                pcPrevious = p;
                break;
            }
        }
        char* pcAfter = pcDots + 3;
        if (pcPrevious)
        {
            // a\b\..\c -> a\c
            std::memmove(pcPrevious, pcAfter, std::strlen(pcAfter) + 1);
        }
        else
        {
            // b\..\c -> c
            if (*pcAfter == '\\')
                pcAfter++;
            std::memmove(pcRest, pcAfter, std::strlen(pcAfter) + 1);
        }
    }
}

bool NiPath::IsRelative(const char* pcPath)
{
    // Texts shorter than two characters count as relative, even a lone backslash.
    if (!pcPath || std::strlen(pcPath) < 2)
        return true;
    if (pcPath[0] == '\\' || pcPath[0] == '/')
        return false;
    char c = pcPath[0];
    // A drive letter alone is enough: "C:a" is not relative either.
    if (((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && pcPath[1] == ':')
        return false;
    return true;
}

const char* NiPath::SkipRoot(const char* pcPath)
{
    if (!pcPath)
        return pcPath;
    if (pcPath[0] == '\\' && pcPath[1] == '\\')
    {
        // Only the first name after the double backslash is skipped: "\\srv\a\b" gives "a\b".
        // Without a further backslash the result is the empty end of the text.
        const char* pcServerEnd = std::strchr(pcPath + 2, '\\');
        return pcServerEnd ? pcServerEnd + 1 : pcPath + std::strlen(pcPath);
    }
    if (pcPath[0] == '\\')
        return pcPath + 1;
    char c = pcPath[0];
    if (((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && pcPath[1] == ':')
        return pcPath[2] == '\\' ? pcPath + 3 : pcPath + 2;
    return pcPath;
}

char* NiPath::SkipRoot(char* pcPath)
{
    // The cast to const picks the other overload; without it this method would call itself.
    return const_cast<char*>(SkipRoot(static_cast<const char*>(pcPath)));
}

size_t NiPath::ConvertToAbsolute(char* pcAbsolute, size_t stAbsoluteSize, const char* pcRelative, const char* pcBase)
{
    if (!pcBase)
        pcBase = "";
    if (!pcRelative)
        pcRelative = "";
    if (pcBase[0] == '\0')
    {
        char acCurrent[260];
        if (!GetCurrentDirectory(acCurrent, sizeof(acCurrent)))
        {
            if (pcAbsolute && stAbsoluteSize > 0)
                pcAbsolute[0] = '\0';
            return 0;
        }
        // Recurses only once, since GetCurrentDirectory reports failure for an empty directory.
        return ConvertToAbsolute(pcAbsolute, stAbsoluteSize, pcRelative, acCurrent);
    }

    size_t stBase = std::strlen(pcBase);
    bool bSeparator = pcBase[stBase - 1] != '\\';
    // The base is not empty here, so the index is valid. The size is that of the unfolded text:
    // "C:\a" with "..\b" needs 4 + 1 + 4 + 1 = 10 bytes, though the result "C:\b" takes 5.
    size_t stNeeded = stBase + (bSeparator ? 1 : 0) + std::strlen(pcRelative) + 1;
    if (!pcAbsolute || stNeeded > stAbsoluteSize)
    {
        if (pcAbsolute && stAbsoluteSize > 0)
            pcAbsolute[0] = '\0';
        return 0;
    }
    // The base may overlap the output, but pcRelative must not, as it is read after this write.
    std::memmove(pcAbsolute, pcBase, stBase);
    size_t stAt = stBase;
    if (bSeparator)
        pcAbsolute[stAt++] = '\\';
    std::strcpy(pcAbsolute + stAt, pcRelative);
    RemoveDotDots(pcAbsolute);
    return std::strlen(pcAbsolute);
}

size_t NiPath::ConvertToAbsolute(char* pcPath, size_t stPathSize, const char* pcBase)
{
    if (!pcPath || stPathSize == 0)
        return 0;
    char acRelative[522];
    if (strnlen(pcPath, stPathSize) >= sizeof(acRelative))
    {
        pcPath[0] = '\0';
        return 0;
    }
    NiStrncpy(acRelative, sizeof(acRelative), pcPath, stPathSize);
    char acWork[522];
    // Joined in a work buffer because the unfolded text may be longer than pcPath can hold while
    // the folded one fits.
    size_t stLength = ConvertToAbsolute(acWork, sizeof(acWork), acRelative, pcBase);
    if (stLength == 0 || stLength + 1 > stPathSize)
    {
        pcPath[0] = '\0';
        return 0;
    }
    std::memcpy(pcPath, acWork, stLength + 1);
    return stLength;
}

size_t NiPath::ConvertToAbsolute(char* pcPath, size_t stPathSize)
{
    char acCurrent[260];
    // Unlike the failures in the overload called below, this one leaves pcPath unchanged.
    if (!GetCurrentDirectory(acCurrent, sizeof(acCurrent)))
        return 0;
    return ConvertToAbsolute(pcPath, stPathSize, acCurrent);
}

bool NiPath::GetCurrentDirectory(char* pcPath, size_t stMaxBytes)
{
    if (!pcPath || stMaxBytes == 0)
        return false;
    std::string kCurrent = OsGetCurrentDirectory();
    if (kCurrent.empty() || kCurrent.size() + 1 > stMaxBytes)
        return false;
    std::memcpy(pcPath, kCurrent.c_str(), kCurrent.size() + 1);
    return true;
}
