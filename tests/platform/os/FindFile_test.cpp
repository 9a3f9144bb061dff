// Folder listings in the shape of the Win32 file search: patterns, name order, folders and
// their attributes, and the debugger output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/FindFile.h"
#include "platform/os/Log.h"
#include "support/TempDir.h"

namespace
{
// Turns every slash into a backslash, so a temp folder "/tmp/x" with "Sub/d.nsb" becomes
// "\tmp\x\Sub\d.nsb". The calls under test get the whole path in Windows spelling, the host's own
// part included.
std::string FindGamePath(const TempDir& dir, const std::string& relative)
{
    std::string p = dir.Path().string() + "\\" + relative;
    for (char& c : p)
        if (c == '/')
            c = '\\';
    return p;
}

// The first call already delivers an entry, so the loop stores a name before it asks for the next.
// An empty result therefore means that the search did not open, and then there is no handle to
// close.
std::vector<std::string> Listing(const std::string& pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(data.cFileName);
    while (FindNextFileA(search, &data));
    EXPECT_TRUE(FindClose(search));
    return names;
}

TEST(FindFile, PatternsListMatchingNamesInOrder)
{
    TempDir dir;
    dir.Write("b.NSB", "12345");
    dir.Write("a.nsb", "1");
    dir.Write("c.NSB.txt", "");
    dir.Write("Sub/d.nsb", "");
    const std::vector<std::string> all = Listing(FindGamePath(dir, "*"));
    EXPECT_EQ(all, (std::vector<std::string>{".", "..", "Sub", "a.nsb", "b.NSB", "c.NSB.txt"}));
    // The pattern has to reach the end of the name, which leaves out "c.NSB.txt", and "d.nsb" is
    // missing because a search stays in its one folder.
    EXPECT_EQ(Listing(FindGamePath(dir, "*.nsb")), (std::vector<std::string>{"a.nsb", "b.NSB"}));
    // '?' takes exactly one character, while the last '*' may take nothing ("a.nsb") or more
    // (".txt").
    EXPECT_EQ(Listing(FindGamePath(dir, "?.NSB*")), (std::vector<std::string>{"a.nsb", "b.NSB", "c.NSB.txt"}));
    EXPECT_EQ(Listing(FindGamePath(dir, "SUB\\*.nsb")), (std::vector<std::string>{"d.nsb"}));
    EXPECT_TRUE(Listing(FindGamePath(dir, "*.fx")).empty());
    EXPECT_TRUE(Listing(FindGamePath(dir, "missing\\*")).empty());

    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(FindGamePath(dir, "b.*").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    // The single match is used up here, but the handle stays open until FindClose.
    EXPECT_FALSE(FindNextFileA(search, &data));
    EXPECT_TRUE(FindClose(search));
    EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, &data));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST(FindFile, AttributesTellFoldersFromFiles)
{
    TempDir dir;
    dir.Write("Sub/d.nsb", "");
    EXPECT_EQ(GetFileAttributesA(FindGamePath(dir, "sub").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA(FindGamePath(dir, "Sub\\D.NSB").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // The invalid value has all bits set, the directory bit too, so a caller must compare with it
    // before testing that bit.
    EXPECT_EQ(GetFileAttributesA(FindGamePath(dir, "none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(""), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
}

TEST(FindFile, WildcardMatching)
{
    struct Row
    {
        const char* pattern;
        const char* name;
        bool match;
    };
    // In "a*b*c" the stars take "XX" and "YY"; without the final 'c' nothing is left for the
    // pattern's last letter. '%' is an ordinary character.
    const Row rows[] = {
        {"*", "anything", true},    {"*.NSB", "x.nsb", true},   {"*.NSB", "x.nsb.bak", false},
        {"a*b*c", "aXXbYYc", true}, {"a*b*c", "aXXbYY", false}, {"?", "", false},
        {"??", "ab", true},         {"*a", "bbba", true},       {"", "", true},
        {"x%sy", "x%sy", true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OsMatchFilePattern(row.pattern, row.name), row.match) << row.pattern << " " << row.name;
}

std::vector<std::string>& DebugLines()
{
    static std::vector<std::string> s_lines;
    return s_lines;
}

TEST(FindFile, DebugOutputTakesTheTextAsItStands)
{
    DebugLines().clear();
    OsSetLogCapture([](OsLogLevel, const char* text) { DebugLines().push_back(text); });
    // There are no arguments for %s and %d, so the text must not be used as a format.
    OutputDebugStringA("Releasing %s %d\n");
    OutputDebugStringA(nullptr);
    // The capture goes before the ASSERT, which would leave the function early with it still
    // installed.
    OsSetLogCapture(nullptr);
    ASSERT_EQ(DebugLines().size(), 1u);
    EXPECT_NE(DebugLines()[0].find("Releasing %s %d"), std::string::npos);
}

} // namespace
