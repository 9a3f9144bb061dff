// Game paths on the disk: names found ignoring case through the per-folder name cache, which must
// never hide a file made or changed while the program runs.
#include "platform/os/FileSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace
{
// The game spelling of a file below the scratch folder: backslashes, its own case.
std::string GamePath(const TempDir& dir, const std::string& relative)
{
    std::string p = dir.Path().string() + "\\" + relative;
    for (char& c : p)
        if (c == '/')
            c = '\\';
    return p;
}

std::string Contents(const std::string& gamePath)
{
    std::string s;
    return OsReadFile(gamePath, s) ? s : std::string("<unreadable>");
}

TEST(FileSystemTest, NamesDifferingOnlyInCaseFindTheSameFile)
{
    TempDir dir;
    dir.Write("Data/Xmls/ItemInfo.xml", "items");
    const char* spellings[] = {"Data\\Xmls\\ItemInfo.xml", "data\\xmls\\iteminfo.xml", "DATA\\XMLS\\ITEMINFO.XML",
                               "dAtA\\xMlS\\iTeMiNfO.XmL"};
    for (const char* s : spellings)
    {
        SCOPED_TRACE(s);
        EXPECT_EQ(OsResolvePath(GamePath(dir, s)), dir.File("Data/Xmls/ItemInfo.xml"));
        EXPECT_EQ(Contents(GamePath(dir, s)), "items");
        EXPECT_TRUE(OsFileExists(GamePath(dir, s)));
    }
    EXPECT_TRUE(OsDirectoryExists(GamePath(dir, "DATA\\xmls")));
    // A name that is not there keeps its spelling below the last folder found.
    EXPECT_EQ(OsResolvePath(GamePath(dir, "data\\XMLS\\New\\File.txt")), dir.File("Data/Xmls/New/File.txt"));
}

TEST(FileSystemTest, TheExactSpellingWinsOverOtherCases)
{
    TempDir dir;
    dir.Write("a/Name.txt", "upper");
    dir.Write("a/name.txt", "lower");
    EXPECT_EQ(Contents(GamePath(dir, "a\\Name.txt")), "upper");
    EXPECT_EQ(Contents(GamePath(dir, "a\\name.txt")), "lower");
}

TEST(FileSystemTest, AFileWrittenAtRunTimeIsFoundAtOnce)
{
    TempDir dir;
    dir.Write("user/keep.txt", "k");
    // The folder's names are read by the first lookup...
    EXPECT_EQ(Contents(GamePath(dir, "USER\\KEEP.TXT")), "k");
    EXPECT_FALSE(OsFileExists(GamePath(dir, "user\\Later.txt")));
    // ...and a file made afterwards, here behind the layer's back, is found by the very next one.
    dir.Write("user/Later.txt", "written");
    EXPECT_TRUE(OsFileExists(GamePath(dir, "USER\\LATER.TXT")));
    EXPECT_EQ(Contents(GamePath(dir, "user\\later.TXT")), "written");

    // Written through the layer, replaced by another case, removed.
    FILE* f = OsFopen(GamePath(dir, "user\\Option.ini"), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("one", f);
    std::fclose(f);
    EXPECT_EQ(Contents(GamePath(dir, "USER\\option.ini")), "one");
    ASSERT_TRUE(DeleteFileA(GamePath(dir, "user\\OPTION.INI").c_str()));
    EXPECT_FALSE(OsFileExists(GamePath(dir, "user\\Option.ini")));
    dir.Write("user/OPTION.ini", "two");
    EXPECT_EQ(OsResolvePath(GamePath(dir, "user\\option.ini")), dir.File("user/OPTION.ini"));
    EXPECT_EQ(Contents(GamePath(dir, "user\\option.ini")), "two");

    // Renamed by another process: the stale name is read again when the open fails.
    std::filesystem::rename(dir.File("user/OPTION.ini"), dir.File("user/Option.INI"));
    EXPECT_EQ(Contents(GamePath(dir, "user\\option.ini")), "two");

    // A folder made at run time, then a file in it.
    ASSERT_TRUE(CreateDirectoryA(GamePath(dir, "user\\Shots").c_str(), nullptr));
    EXPECT_TRUE(OsDirectoryExists(GamePath(dir, "USER\\SHOTS")));
    dir.Write("user/Shots/shot0001.jpg", "jpg");
    EXPECT_EQ(Contents(GamePath(dir, "user\\shots\\SHOT0001.JPG")), "jpg");
}

// Loader threads open files while the main thread writes new ones: every thread finds every file
// once it exists (ASan and, in its own build, ThreadSanitizer watch the shared names).
TEST(FileSystemTest, LookupsFromSeveralThreadsSeeNewFiles)
{
    TempDir dir;
    dir.Write("Stream/Base.bin", "base");
    constexpr int kFiles = 40;
    std::atomic<int> written{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&] {
            while (written.load() < kFiles)
            {
                const int known = written.load();
                if (Contents(GamePath(dir, "STREAM\\BASE.BIN")) != "base")
                    ++failures;
                if (known > 0 && !OsFileExists(GamePath(dir, "stream\\PART" + std::to_string(known - 1) + ".BIN")))
                    ++failures;
            }
        });
    for (int i = 0; i < kFiles; ++i)
    {
        dir.Write("Stream/part" + std::to_string(i) + ".bin", "p");
        ++written;
    }
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(failures.load(), 0);
    for (int i = 0; i < kFiles; ++i)
        EXPECT_TRUE(OsFileExists(GamePath(dir, "STREAM\\Part" + std::to_string(i) + ".Bin"))) << i;
}
} // namespace
