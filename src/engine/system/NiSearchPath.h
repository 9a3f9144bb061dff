#pragma once
// Where to look for a file that another file refers to: the name as given, the bare name in
// the current folder, beside the referencing file (with and without the given folder) and in
// the default folder.
#include "engine/system/NiMemObject.h"

class NiSearchPath : public NiMemObject
{
public:
    NiSearchPath();
    virtual ~NiSearchPath();

    // Start again with the first candidate.
    virtual void Reset();
    // The next candidate location; false when there is none left.
    virtual bool GetNextSearchPath(char* pcPath, unsigned int uiStringLen);

    void SetFilePath(const char* pcFilePath);
    // Keeps the folder of the referencing file.
    void SetReferencePath(const char* pcReferencePath);
    const char* GetFilePath() const { return m_acFilePath; }
    const char* GetReferencePath() const { return m_acReferencePath; }

    // The folder shared by every search path (the game's texture folder).
    static void SetDefaultPath(const char* pcPath);
    static const char* GetDefaultPath();

protected:
    unsigned int m_uiNextPath;
    char m_acFilePath[260];
    char m_acReferencePath[260];

    static char ms_acDefPath[260];
};
