/*
 * Gathers the problems of one data file and prints them from the destructor, so the report's scope
 * decides when the line appears.
 */
#include "client/streaming/FileReport.h"

#include "client/util/Assert.h"
#include "engine/system/NiFile.h"
#include "engine/system/NiWholeFile.h"
#include "platform/os/PathCheck.h"

#include <memory>

// Keeps kind as a plain pointer, so that text must outlive the report.
CFileReport::CFileReport(const char* kind, const char* fileName) : m_kind(kind), m_fileName(fileName ? fileName : "")
{}

CFileReport::~CFileReport()
{
    if (m_count == 1)
        DebugTrace("%s \"%s\": %s", m_kind, m_fileName.c_str(), m_first.c_str());
    else if (m_count > 1)
        DebugTrace("%s \"%s\": %s (and %u more)", m_kind, m_fileName.c_str(), m_first.c_str(), m_count - 1);
}

void CFileReport::Add(const std::string& text)
{
    // Three problems print the first text "and 2 more".
    if (m_count++ == 0)
        m_first = text;
}

bool IsDataRelativeName(const std::string& name)
{
    return OsIsSafeName(name, OsNameRule::RelativePath);
}

bool ReadWorldFile(const char* fileName, uint32_t maxBytes, std::vector<uint8_t>& bytes)
{
    return NiReadWholeFile(fileName, maxBytes, bytes, 0x8000);
}
