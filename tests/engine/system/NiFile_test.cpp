/*
 * Tests NiFile on real files: transfers with and without a buffer, seeking, appending, failed
 * streams and the replaceable static functions. The fixture gives every test a fresh temporary
 * directory; afterwards it deletes the directory and resets the four static functions, which would
 * otherwise stay in force for later tests. Tests that read back their own output end an inner
 * scope first, so the writing stream is destroyed before the path is opened again. Directory
 * creation runs first on fakes that keep their folders in memory, then on the disk.
 */
#include "engine/system/NiFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
class NiFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char acTemplate[] = "/tmp/nifile_XXXXXX";
        ASSERT_NE(mkdtemp(acTemplate), nullptr);
        m_kDir = acTemplate;
    }
    void TearDown() override
    {
        std::error_code kError;
        // The overload with an error code does not throw on a file system error, so the resets
        // below still run.
        std::filesystem::remove_all(m_kDir, kError);
        NiFile::SetFileCreateFunc(nullptr);
        NiFile::SetAccessFunc(nullptr);
        NiFile::SetDirectoryExistsFunc(nullptr);
        NiFile::SetCreateDirectoryFunc(nullptr);
    }

    std::string Path(const char* pcName) const { return m_kDir + "/" + pcName; }

    // A file of n bytes holding 0, 1, 2, ...
    std::string MakeCounting(const char* pcName, int n) const
    {
        std::string kPath = Path(pcName);
        FILE* f = std::fopen(kPath.c_str(), "wb");
        // Values repeat after 256 bytes; in a shorter file every byte equals its own offset, which
        // exposes a read from the wrong place.
        for (int i = 0; i < n; i++)
            std::fputc(i & 0xFF, f);
        std::fclose(f);
        return kPath;
    }

    std::string m_kDir;
};
} // namespace

TEST_F(NiFileTest, UnbufferedFileReadsAndWritesDirectlyAndKeepsItsPosition)
{
    std::string kPath = Path("direct.bin");
    {
        NiFile kFile(kPath.c_str(), NiFile::WRITE_ONLY, 0);
        ASSERT_TRUE(static_cast<bool>(kFile));
        uint32_t uiValue = 0x11223344;
        EXPECT_EQ(NiStreamSaveBinary(kFile, uiValue), 4u);
        EXPECT_EQ(kFile.Write("xyz", 3), 3u);
        EXPECT_EQ(kFile.GetPosition(), 7u);
    }
    NiFile kFile(kPath.c_str(), NiFile::READ_ONLY, 0);
    ASSERT_TRUE(static_cast<bool>(kFile));
    EXPECT_EQ(kFile.GetFileSize(), 7u);
    uint32_t uiBack = 0;
    EXPECT_EQ(kFile.ReadUInt32(uiBack), 4u);
    EXPECT_EQ(uiBack, 0x11223344u);
    EXPECT_EQ(kFile.GetPosition(), 4u);
    char acText[8] = {};
    // Eight bytes are asked for but only 7 - 4 = 3 remain. The zeros already in acText end the
    // string for the comparison below.
    EXPECT_EQ(kFile.Read(acText, 8), 3u);
    EXPECT_STREQ(acText, "xyz");
}

TEST_F(NiFileTest, BufferedReadsAndSeeksLandOnTheRightBytes)
{
    std::string kPath = MakeCounting("count.bin", 200);
    NiFile kFile(kPath.c_str(), NiFile::READ_ONLY, 16);
    ASSERT_TRUE(static_cast<bool>(kFile));
    unsigned char ac[64];

    ASSERT_EQ(kFile.Read(ac, 10), 10u);
    EXPECT_EQ(ac[9], 9);

    // The buffered bytes are served again without going to the file: change the file
    // behind the stream's back and read them once more.
    {
        // "r+b" overwrites without truncating: the file keeps its 200 bytes and offsets 0 to 15,
        // one full buffer, now hold X.
        FILE* f = std::fopen(kPath.c_str(), "r+b");
        std::fputs("XXXXXXXXXXXXXXXX", f);
        std::fclose(f);
    }
    kFile.Seek(-4);
    EXPECT_EQ(kFile.GetPosition(), 6u);
    ASSERT_EQ(kFile.Read(ac, 4), 4u);
    // A 6 here, not an X, shows that the byte came from memory after the seek from 10 back to 6.
    EXPECT_EQ(ac[0], 6);
    EXPECT_EQ(ac[3], 9);

    struct SeekCase
    {
        int iOffset;
        int iWhence;
        unsigned int uiBytes;
        unsigned int uiPosition; // where the read starts
    };
    // The cases share one stream and depend on their order: 10 + 20 = 30, reading 3 gives 33, then
    // 33 - 13 = 20. None touches the first 16 bytes, which no longer count upwards on disk.
    const SeekCase kCases[] = {
        {20, NiFile::ms_iSeekCur, 3, 30},    // beyond the buffered bytes
        {-13, NiFile::ms_iSeekCur, 2, 20},   // back before the buffer
        {100, NiFile::ms_iSeekSet, 40, 100}, // a read larger than the buffer goes straight to the file
        {-10, NiFile::ms_iSeekEnd, 20, 190}, // a short read at the end
    };
    for (const SeekCase& c : kCases)
    {
        SCOPED_TRACE(c.iOffset);
        unsigned int uiBefore = kFile.GetPosition();
        if (c.iWhence == NiFile::ms_iSeekCur)
        {
            // The negative offset is converted to unsigned and the sum wraps round, so 33 + (-13)
            // still gives 20.
            EXPECT_EQ(uiBefore + c.iOffset, c.uiPosition);
        }
        EXPECT_TRUE(kFile.Seek(c.iOffset, c.iWhence));
        EXPECT_EQ(kFile.GetPosition(), c.uiPosition);
        unsigned int uiRead = kFile.Read(ac, c.uiBytes);
        // For the last case 200 - 190 = 10 bytes are left, so 10 are expected of the 20 requested.
        EXPECT_EQ(uiRead, std::min(c.uiBytes, 200 - c.uiPosition));
        for (unsigned int i = 0; i < uiRead; i++)
            ASSERT_EQ(ac[i], (c.uiPosition + i) & 0xFF) << i;
    }
}

TEST_F(NiFileTest, WritesThroughTheBufferAndAppends)
{
    std::string kPath = Path("out.bin");
    {
        NiFile kFile(kPath.c_str(), NiFile::WRITE_ONLY, 8);
        std::vector<unsigned char> kBytes(30);
        for (int i = 0; i < 30; i++)
            kBytes[i] = static_cast<unsigned char>(i);
        EXPECT_EQ(kFile.Write(kBytes.data(), 5), 5u);
        EXPECT_EQ(kFile.Write(kBytes.data() + 5, 20), 20u); // fills the buffer, then directly
        EXPECT_EQ(kFile.Write(kBytes.data() + 25, 5), 5u);
        EXPECT_EQ(kFile.GetPosition(), 30u);
    }
    {
        NiFile kFile(kPath.c_str(), NiFile::APPEND_ONLY, 8);
        // 0x1E is 30, the next number of the sequence, so one loop can check old and new bytes
        // alike. Had the open truncated the file, the read below would return 1 and not 31.
        EXPECT_EQ(kFile.Write("\x1E", 1), 1u);
    }
    NiFile kFile(kPath.c_str(), NiFile::READ_ONLY);
    unsigned char ac[40];
    ASSERT_EQ(kFile.Read(ac, 40), 31u);
    for (int i = 0; i < 31; i++)
        EXPECT_EQ(ac[i], i);
    // Reading mode refuses writes, writing mode refuses reads.
    EXPECT_EQ(kFile.Write("a", 1), 0u);
}

TEST_F(NiFileTest, FailuresLeaveTheFileNotGood)
{
    NiFile kMissing(Path("missing.bin").c_str(), NiFile::READ_ONLY);
    EXPECT_FALSE(static_cast<bool>(kMissing));
    char ac[4];
    EXPECT_EQ(kMissing.Read(ac, 4), 0u);
    EXPECT_FALSE(kMissing.Seek(0, NiFile::ms_iSeekSet));
    EXPECT_EQ(kMissing.GetFileSize(), 0u);

    // A full device: the failed write is reported, by the write and by the stream.
    if (FILE* f = std::fopen("/dev/full", "wb"))
    {
        std::fclose(f);
        NiFile kFull("/dev/full", NiFile::WRITE_ONLY, 16);
        ASSERT_TRUE(static_cast<bool>(kFull));
        std::vector<char> kBytes(100, 'x');
        // 100 bytes cannot fit the 16-byte buffer, so the device is reached during this call and
        // not just when the stream closes.
        EXPECT_LT(kFull.Write(kBytes.data(), 100), 100u);
        EXPECT_FALSE(static_cast<bool>(kFull));
        EXPECT_EQ(kFull.Write(kBytes.data(), 1), 0u);
    }
}

TEST_F(NiFileTest, AccessAndCreationGoThroughReplaceableFunctions)
{
    std::string kMissing = Path("new.txt");
    EXPECT_FALSE(NiFile::Access(kMissing.c_str(), NiFile::READ_ONLY));
    // Asking for write access creates the file as a side effect; the checks below and the later
    // GetFile calls need it to exist.
    EXPECT_TRUE(NiFile::Access(kMissing.c_str(), NiFile::WRITE_ONLY));
    EXPECT_TRUE(std::filesystem::exists(kMissing));
    EXPECT_TRUE(NiFile::Access(kMissing.c_str(), NiFile::READ_ONLY));

    // Static so that the lambda can use it without a capture; only a lambda without captures
    // converts to a plain function pointer.
    static int s_iCreated;
    s_iCreated = 0;
    NiFile::SetFileCreateFunc([](const char* pcName, NiFile::OpenMode eMode, unsigned int uiSize) -> NiFile* {
        s_iCreated++;
        return new NiFile(pcName, eMode, uiSize);
    });
    // This function denies everything, yet GetFile must still deliver a good file: opening does
    // not depend on its answer.
    NiFile::SetAccessFunc([](const char*, NiFile::OpenMode) { return false; });
    NiFile* pkFile = NiFile::GetFile(kMissing.c_str(), NiFile::READ_ONLY);
    ASSERT_NE(pkFile, nullptr);
    EXPECT_TRUE(static_cast<bool>(*pkFile));
    delete pkFile;
    EXPECT_EQ(s_iCreated, 1);
    EXPECT_FALSE(NiFile::Access(kMissing.c_str(), NiFile::READ_ONLY));

    NiFile::SetFileCreateFunc(nullptr);
    NiFile::SetAccessFunc(nullptr);
    delete NiFile::GetFile(kMissing.c_str(), NiFile::READ_ONLY);
    EXPECT_EQ(s_iCreated, 1);
    EXPECT_TRUE(NiFile::Access(kMissing.c_str(), NiFile::READ_ONLY));
}

namespace
{
// The fakes are plain functions without a context argument, so their state is global. g_kMade is
// both the log of created folders and the set that FakeExists reports; g_kRefuse names the one
// path whose creation fails.
std::vector<std::string> g_kMade;
std::string g_kRefuse;
bool FakeExists(const char* pcPath)
{
    std::string kPath = pcPath;
    if (kPath == "C:" || kPath == "C:\\game")
        return true;
    for (const std::string& k : g_kMade)
        if (k == kPath)
            return true;
    return false;
}
bool FakeCreate(const char* pcPath)
{
    if (g_kRefuse == pcPath)
        return false;
    g_kMade.push_back(pcPath);
    return true;
}
} // namespace

TEST_F(NiFileTest, CreateDirectoryRecursiveMakesFoldersOutermostFirst)
{
    NiFile::SetDirectoryExistsFunc(FakeExists);
    NiFile::SetCreateDirectoryFunc(FakeCreate);

    g_kMade.clear();
    g_kRefuse.clear();
    EXPECT_TRUE(NiFile::CreateDirectoryRecursive("C:/game/a\\b/c"));
    EXPECT_EQ(g_kMade, (std::vector<std::string>{"C:\\game\\a", "C:\\game\\a\\b", "C:\\game\\a\\b\\c"}));

    g_kMade.clear();
    g_kRefuse = "C:\\game\\x\\y";
    // The first folder is made, the second refused, and the third must not be tried. What was
    // already created stays.
    EXPECT_FALSE(NiFile::CreateDirectoryRecursive("C:\\game\\x\\y\\z"));
    EXPECT_EQ(g_kMade, (std::vector<std::string>{"C:\\game\\x"}));

    // The fakes would accept this name, so the refusal has to come from NiFile's own limit on
    // length.
    EXPECT_FALSE(NiFile::CreateDirectoryRecursive(std::string(261, 'a').c_str()));

    // And on the disk, with an absolute path.
    NiFile::SetDirectoryExistsFunc(nullptr);
    NiFile::SetCreateDirectoryFunc(nullptr);
    std::string kDeep = m_kDir + "/one/two/three";
    EXPECT_TRUE(NiFile::CreateDirectoryRecursive(kDeep.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(kDeep));
    EXPECT_TRUE(NiFile::DirectoryExists(kDeep.c_str()));
}
