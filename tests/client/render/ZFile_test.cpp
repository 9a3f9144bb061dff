// The engine file of the render layer: archived files are read from a whole memory image,
// every other file (and every file opened to write) from the disk; the engine's hooks create
// and test files through it.
#include "client/render/SearchPath.h"
#include "client/render/ZFile.h"
#include "client/util/Assert.h"
#include "client/zip/ZipManager.h"
#include "datagen/RefWriter.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using datagen::RefWriter;

namespace
{
// 100 bytes: 0, 1, 2, ... 99.
std::string ZFileTestBytes()
{
    // Each byte equals its own offset, so the first byte of a read tells where the read began.
    std::string s(100, '\0');
    for (size_t i = 0; i < s.size(); i++)
        s[i] = static_cast<char>(i);
    return s;
}

// Gives each test a running engine, a new zip manager and a data folder of its own. Reported
// assertions are collected in m_reports, so a test can check both that a refused call was reported
// and that an ordinary one was not.
class ZFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Remembered so that TearDown shuts down only an engine this fixture started.
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        CZipManager::Create();
        // The trailing slash is needed because Data() appends names directly. The folder is only
        // named here, not made: a test that opens a file to write creates its folder first.
        m_data = (m_dir.Path() / "data").string() + "/";
        CZipManager::Get()->SetDataPath(m_data.c_str());
        ResetAssertionReportCount();
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { m_reports.push_back(expression); });
    }
    void TearDown() override
    {
        // The recorder captures this fixture, so it has to be removed before the fixture is gone.
        SetAssertionRecorder({});
        CZipManager::Destroy();
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    // Packs the given names and contents into one archive and registers it. Entry names are
    // relative to the data folder, while the archive itself is written beside that folder, not in
    // it.
    void Register(std::initializer_list<std::pair<const char*, std::string>> files,
                  RefWriter::Method method = RefWriter::Method::Deflated)
    {
        RefWriter w;
        for (const auto& [entry, contents] : files)
            w.AddFile(entry, contents, method);
        // Each archive gets its own number (a0.ref, then a1.ref), so a second call in one test
        // does not overwrite an archive that is already registered.
        const std::string name = "a" + std::to_string(m_archives++) + ".ref";
        CZipManager::Get()->RegisterZip(m_dir.Write(name, w.Build()).c_str(), false);
    }
    // The absolute name of a file below the data folder.
    std::string Data(const char* name) const { return m_data + name; }
    // Opens by the full path, although an archive entry holds only the part after the data path;
    // finding archived files therefore depends on the SetDataPath call in SetUp.
    std::unique_ptr<ZFile> Open(const char* name, int mode = NiFile::READ_ONLY, unsigned int buffer = 0x8000)
    {
        return std::make_unique<ZFile>(Data(name).c_str(), mode, buffer);
    }

    TempDir m_dir;
    std::string m_data;
    int m_archives = 0;
    bool m_engineStarted = false;
    std::vector<std::string> m_reports;
};
} // namespace

TEST_F(ZFileTest, ArchivedFilesReadFromMemoryAndOthersFromTheDisk)
{
    // both.nif exists in the archive and on the disk with different contents, so the text that is
    // read shows which copy was served.
    Register({{"models\\both.nif", "archive copy"}, {"models\\empty.nif", ""}});
    m_dir.Write("data/models/both.nif", "disk copy");
    m_dir.Write("data/models/empty.nif", "disk only");
    m_dir.Write("data/models/loose.nif", "loose");

    struct
    {
        const char* name;
        bool memory;
        bool good;
        const char* contents;
    } cases[] = {
        {"models\\both.nif", true, true, "archive copy"}, {"models/both.nif", true, true, "archive copy"},
        {"models\\empty.nif", false, true, "disk only"}, // an empty entry counts as absent
        {"models\\loose.nif", false, true, "loose"},      {"models\\missing.nif", false, false, ""},
    };
    for (const auto& c : cases)
    {
        auto file = Open(c.name);
        EXPECT_EQ(file->IsMemoryMode(), c.memory) << c.name;
        EXPECT_EQ(ZFile::IsArchiveFile(file.get()), c.memory) << c.name;
        EXPECT_EQ(file->IsGood(), c.good) << c.name;
        EXPECT_EQ(static_cast<bool>(*file), c.good) << c.name;
        // For missing.nif the contents are empty, so the same two checks require a file that
        // failed to open to report size 0 and to read nothing.
        EXPECT_EQ(file->GetFileSize(), std::strlen(c.contents)) << c.name;
        // Zeroed and longer than any of the contents: the read stops at the end of the file and
        // leaves the terminator that the string comparison needs.
        char buffer[32] = {};
        EXPECT_EQ(file->Read(buffer, sizeof(buffer)), std::strlen(c.contents)) << c.name;
        EXPECT_STREQ(buffer, c.contents) << c.name;
    }
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(ZFileTest, WritingAlwaysGoesToTheDiskAndLeavesTheArchiveCopy)
{
    Register({{"maps\\a.mdi", "archived"}});
    // Nothing has been written below data/maps yet, and the folder has to exist for both opens to
    // succeed.
    std::filesystem::create_directories(m_dir.Path() / "data/maps");
    for (int mode : {NiFile::WRITE_ONLY, NiFile::APPEND_ONLY})
    {
        // The file closes at the end of each round, so the first "new" is on the disk before the
        // append opens the file, and both are there when it is read back.
        auto file = Open("maps\\a.mdi", mode);
        EXPECT_FALSE(file->IsMemoryMode()) << mode;
        ASSERT_TRUE(file->IsGood()) << mode;
        EXPECT_EQ(file->Write("new", 3), 3u) << mode;
    }
    EXPECT_EQ(ReadWholeFile(Data("maps/a.mdi")), "newnew") << "written, then appended";
    auto file = Open("maps\\a.mdi");
    char buffer[16] = {};
    EXPECT_EQ(file->Read(buffer, sizeof(buffer)), 8u);
    EXPECT_STREQ(buffer, "archived") << "later reads still see the archive";
    // Writing into a memory image is refused and changes nothing.
    EXPECT_EQ(file->MemWrite("xx", 2), 0u);
    EXPECT_EQ(file->Write("xx", 2), 0u);
    // One report for each of the two refused calls.
    ASSERT_EQ(m_reports.size(), 2u);
    EXPECT_EQ(m_reports[0], "ZFile::MemWrite()");
    // The first read consumed all 8 bytes, so the position goes back to the start to compare the
    // whole image again.
    file->Seek(0, NiFile::ms_iSeekSet);
    EXPECT_EQ(file->Read(buffer, sizeof(buffer)), 8u);
    EXPECT_STREQ(buffer, "archived");
}

// Each row runs a few moves on the 100-byte image and reads; a move is a skip, or a seek
// with an origin. Negative moves before the first byte are refused; the end clamps skips.
TEST_F(ZFileTest, MemoryPositionsFollowSkipsSeeksAndReads)
{
    Register({{"t\\image.bin", ZFileTestBytes()}});
    enum Op
    {
        Skip,
        SeekSet,
        SeekCur,
        SeekEnd,
        SeekOther,
        Read
    };
    struct Step
    {
        Op op;
        int value;
        unsigned int expectPosition;
        int expectFirstByte = -1; // for reads: the first byte read, -1 when nothing is read
        unsigned int expectRead = 0;
    };
    // Only skips and relative seeks clamp at the end. In "absolute seek past the end" the position
    // becomes 500 in a 100-byte image, a read there returns nothing and leaves it at 500, and
    // Skip(0) then pulls it back to 100. In "large skip does not wrap", 50 + INT32_MAX would
    // overflow a signed 32-bit sum, yet the position must end at 100.
    struct
    {
        const char* what;
        std::vector<Step> steps;
        // Reports expected over the whole row. An origin that is refused (SeekEnd, SeekOther) is
        // reported once; a negative move before the first byte is dropped silently, so those rows
        // expect 0.
        size_t reports;
    } cases[] = {
        {"read near the end", {{SeekSet, 96, 96}, {Read, 10, 100, 96, 4}, {Read, 10, 100, -1, 0}}, 0},
        {"skip clamps at the end", {{SeekSet, 90, 90}, {Skip, 1000, 100}, {Read, 1, 100, -1, 0}}, 0},
        {"absolute seek past the end", {{SeekSet, 500, 500}, {Read, 4, 500, -1, 0}, {Skip, 0, 100}}, 0},
        {"relative seek is a skip", {{SeekCur, 10, 10}, {SeekCur, -4, 6}, {Read, 2, 8, 6, 2}}, 0},
        {"negative absolute seek refused", {{SeekSet, 20, 20}, {SeekSet, -1, 20}, {Read, 1, 21, 20, 1}}, 0},
        {"skip before the start refused", {{SeekSet, 3, 3}, {Skip, -4, 3}, {Skip, -3, 0}, {Read, 1, 1, 0, 1}}, 0},
        {"relative seek before the start refused", {{SeekCur, -1, 0}, {SeekCur, INT32_MIN, 0}}, 0},
        {"large skip does not wrap", {{SeekSet, 50, 50}, {Skip, INT32_MAX, 100}}, 0},
        {"seek from the end refused", {{SeekSet, 7, 7}, {SeekEnd, -1, 7}}, 1},
        {"unknown origin refused", {{SeekSet, 7, 7}, {SeekOther, 0, 7}}, 1},
    };
    for (const auto& c : cases)
    {
        // Each row starts from a new file at position 0 with no reports, so rows do not depend on
        // their order.
        m_reports.clear();
        auto file = Open("t\\image.bin");
        ASSERT_TRUE(file->IsMemoryMode());
        for (const Step& s : c.steps)
        {
            unsigned char buffer[16] = {};
            unsigned int read = 0;
            switch (s.op)
            {
            case Skip: file->Skip(s.value); break;
            case SeekSet: file->Seek(s.value, NiFile::ms_iSeekSet); break;
            case SeekCur: file->Seek(s.value, NiFile::ms_iSeekCur); break;
            case SeekEnd: file->Seek(s.value, NiFile::ms_iSeekEnd); break;
            case SeekOther: file->Seek(s.value, 7); break;
            case Read: read = file->MemRead(buffer, static_cast<unsigned int>(s.value)); break;
            }
            // Checked after every step, so a refused move must leave the position exactly where
            // the step before put it.
            EXPECT_EQ(file->GetPosition(), s.expectPosition) << c.what << " op " << s.op << " " << s.value;
            if (s.op == Read)
            {
                EXPECT_EQ(read, s.expectRead) << c.what;
                // A row that expects no bytes keeps the default of -1, and the buffer is then not
                // looked at. Otherwise the value is also the offset: after a seek to 96 the first
                // byte is 96, and 4 of the 10 requested bytes are left.
                if (s.expectFirstByte >= 0)
                {
                    EXPECT_EQ(buffer[0], s.expectFirstByte) << c.what;
                }
            }
        }
        EXPECT_EQ(m_reports.size(), c.reports) << c.what;
        EXPECT_EQ(file->GetFileSize(), 100u) << c.what;
    }
}

TEST_F(ZFileTest, SkipToTheEndMeetsTheFileSize)
{
    Register({{"t\\image.bin", ZFileTestBytes()}});
    auto file = Open("t\\image.bin");
    file->Seek(90, NiFile::ms_iSeekSet);
    file->Skip(1000);
    // 90 + 1000 stops at 100, so code that compares the position with the size recognises the end
    // after an overlong skip.
    EXPECT_EQ(file->GetPosition(), file->GetFileSize());
}

TEST_F(ZFileTest, SwappedReadsReverseComponentsAndBlockWritesNever)
{
    Register({{"t\\words.bin", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)}});
    std::filesystem::create_directories(m_dir.Path() / "data/t");
    auto file = Open("t\\words.bin");
    // The swap applies to the reads that follow, not to the image, and can change between two
    // reads of one file. Bytes 01 02 03 04 give 0x01020304 with it; the next four, 05 06 07 08,
    // give 0x08070605 without it.
    file->SetEndianSwap(true);
    uint32_t value = 0;
    EXPECT_EQ(file->ReadUInt32(value), 4u);
    EXPECT_EQ(value, 0x01020304u) << "bytes reversed";
    file->SetEndianSwap(false);
    EXPECT_EQ(file->ReadUInt32(value), 4u);
    EXPECT_EQ(value, 0x08070605u);

    for (bool swap : {false, true})
    {
        // Opening to write starts the file afresh, so the second round also leaves 8 bytes, not
        // 16.
        auto out = Open("t\\written.bin", NiFile::WRITE_ONLY);
        out->SetEndianSwap(swap);
        EXPECT_EQ(out->Write("\x01\x02\x03\x04", 4), 4u);
        // One component of four bytes. Write puts out the bytes as given whatever the swap, while
        // BinaryWrite reverses each component when it is on, so only the second half of the file
        // differs: 04 03 02 01.
        const unsigned int sizes[] = {4};
        EXPECT_EQ(out->BinaryWrite("\x01\x02\x03\x04", 4, sizes, 1), 4u);
        // Closes the file so that buffered bytes reach the disk before it is read back.
        out.reset();
        const std::string expected = swap ? std::string("\x01\x02\x03\x04\x04\x03\x02\x01", 8)
                                          : std::string("\x01\x02\x03\x04\x01\x02\x03\x04", 8);
        EXPECT_EQ(ReadWholeFile(Data("t/written.bin")), expected) << "swap " << swap;
    }
}

TEST_F(ZFileTest, AFailedArchiveReadIsNeverParsed)
{
    // A stored entry whose bytes are damaged in the archive: its CRC no longer matches.
    RefWriter w;
    const std::string contents = "payload that will be damaged";
    // A stored entry keeps its contents uncompressed, which is why they can be found in the
    // archive's bytes below.
    w.AddFile("t\\bad.bin", contents, RefWriter::Method::Stored);
    std::string bytes = w.Build();
    const size_t at = bytes.find(contents);
    ASSERT_NE(at, std::string::npos);
    // Turns the "l" of "payload" into "L". The length stays the same, so the size alone would not
    // reveal the damage.
    bytes[at + 3] ^= 0x20;
    CZipManager::Get()->RegisterZip(m_dir.Write("bad.ref", bytes).c_str(), false);
    // An intact copy on the disk must not stand in for the damaged entry: the file stays in memory
    // mode, but is not good and has size 0.
    m_dir.Write("data/t/bad.bin", "disk copy");

    auto file = Open("t\\bad.bin");
    EXPECT_TRUE(file->IsMemoryMode());
    EXPECT_FALSE(file->IsGood());
    EXPECT_FALSE(*file);
    EXPECT_EQ(file->GetFileSize(), 0u);
    char buffer[8];
    EXPECT_EQ(file->Read(buffer, sizeof(buffer)), 0u);
}

TEST_F(ZFileTest, DiskModeIsTheEngineFile)
{
    m_dir.Write("data/t/disk.bin", ZFileTestBytes());
    auto file = Open("t\\disk.bin", NiFile::READ_ONLY, 16);
    ASSERT_FALSE(file->IsMemoryMode());
    EXPECT_EQ(file->GetFileSize(), 100u);
    unsigned char buffer[8] = {};
    EXPECT_EQ(file->Read(buffer, 4), 4u);
    EXPECT_EQ(file->GetPosition(), 4u);
    EXPECT_TRUE(file->Seek(90, NiFile::ms_iSeekSet));
    EXPECT_TRUE(file->Seek(-10, NiFile::ms_iSeekEnd)) << "the disk file seeks from its end";
    // 100 - 10 puts the position at 90, so this reads bytes 90 to 97 and stops at 98; Skip(-8)
    // then returns to 90. A memory file refuses the seek from the end used here.
    EXPECT_EQ(file->Read(buffer, 8), 8u);
    EXPECT_EQ(buffer[0], 90);
    file->Skip(-8);
    EXPECT_EQ(file->GetPosition(), 90u);
}

TEST_F(ZFileTest, HooksCreateZFilesAndAnswerAccess)
{
    Register({{"t\\packed.bin", "packed"}});
    // This also creates the folder data/t, which is why t\new.bin can be opened to write below and
    // nofolder\x.bin cannot.
    m_dir.Write("data/t/keep.bin", "keep me");
    NiFile::SetFileCreateFunc(ZFileCreateHook);
    NiFile::SetAccessFunc(ZFileAccessHook);

    // GetFile returns a plain NiFile pointer that the caller deletes; the cast shows that the hook
    // made the object.
    NiFile* file = NiFile::GetFile(Data("t\\packed.bin").c_str(), NiFile::READ_ONLY);
    ASSERT_NE(dynamic_cast<ZFile*>(file), nullptr);
    EXPECT_TRUE(ZFile::IsArchiveFile(file));
    delete file;

    struct
    {
        const char* name;
        NiFile::OpenMode mode;
        bool expected;
    } cases[] = {
        {"t\\packed.bin", NiFile::READ_ONLY, true},
        {"t\\packed.bin", NiFile::WRITE_ONLY, true}, // the archives answer whatever the mode
        {"t\\keep.bin", NiFile::READ_ONLY, true},
        {"t\\keep.bin", NiFile::WRITE_ONLY, true},
        {"t\\missing.bin", NiFile::READ_ONLY, false},
        {"t\\new.bin", NiFile::WRITE_ONLY, true}, // a new file in a folder that takes files
        {"nofolder\\x.bin", NiFile::WRITE_ONLY, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NiFile::Access(Data(c.name).c_str(), c.mode), c.expected) << c.name << " " << c.mode;
    EXPECT_EQ(ReadWholeFile(Data("t/keep.bin")), "keep me") << "asking about writing keeps the contents";
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "data" / "t" / "new.bin")) << "asking makes no file";
    EXPECT_FALSE(NiFile::Access("x", NiFile::READ_ONLY)) << "a one-letter name is not asked of the archives";
    EXPECT_TRUE(m_reports.empty());

    // The hooks are set on NiFile itself and would outlast this test, so they are cleared for the
    // tests that follow.
    NiFile::SetFileCreateFunc(nullptr);
    NiFile::SetAccessFunc(nullptr);
}

TEST_F(ZFileTest, SearchPathIsOneInstance)
{
    EXPECT_FALSE(CSearchPath::Exists());
    CSearchPath::Create();
    CSearchPath* path = CSearchPath::Get();
    EXPECT_NE(path, nullptr);
    // Creating over an existing instance reports the failed expression but keeps the instance, so
    // pointers already taken from Get() stay valid.
    CSearchPath::Create();
    EXPECT_EQ(CSearchPath::Get(), path) << "a second Create keeps the first";
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0], "NULL == ms_pSearchPath");
    // One Destroy is enough after two Create calls: they are not counted.
    CSearchPath::Destroy();
    EXPECT_FALSE(CSearchPath::Exists());
}
