#pragma once
// Problems of one world data file, written as one debug-output line when the file is done:
// "<kind> "<file>": <first problem> (and N more)". World data comes from outside: it is
// reported and the reader goes on with what is sound, never with a box.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class CFileReport
{
public:
    CFileReport(const char* kind, const char* fileName);
    ~CFileReport();
    CFileReport(const CFileReport&) = delete;
    CFileReport& operator=(const CFileReport&) = delete;

    void Add(const std::string& text);
    const std::string& FileName() const { return m_fileName; }
    uint32_t Count() const { return m_count; }

private:
    const char* m_kind;
    std::string m_fileName;
    std::string m_first;
    uint32_t m_count = 0;
};

// A file name from world data that stays below its data folder: not empty, no drive, no
// leading separator and no ".." part.
bool IsDataRelativeName(const std::string& name);

// The whole file through the engine's file layer (the archives, else the disk); false when it
// cannot be opened or is larger than maxBytes.
bool ReadWorldFile(const char* fileName, uint32_t maxBytes, std::vector<uint8_t>& bytes);
