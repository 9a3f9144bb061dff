/*
 * Builds small archives in a temporary directory, some with the project's writer and some with the
 * system's zip tool, and checks what a zip loader makes of them. A counting subclass records which
 * notification hook fires, so a test can tell not just that an archive was refused but why.
 * Helpers turn a lookup into one comparable string, make repeatable test data and overwrite header
 * fields in finished archives. Damage to the archive's structure is expected to fail in Open,
 * while damage to entry data must fail only the read of that entry.
 */
#include "client/zip/ZipCustomLoader.h"

#include "client/util/Assert.h"
#include "datagen/RefWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <random>

using datagen::RefWriter;

namespace
{
// Counts the reader's notification hooks.
class CountingLoader : public zip::CZipCustomLoader
{
public:
    // Keyed by a short hook label. Looking up a label that never fired yields 0, so tests can
    // compare counts without checking for the key first.
    std::map<std::string, int> calls;

protected:
    void OnOpenFailed() override { ++calls["open"]; }
    void OnNoEndRecord() override { ++calls["noend"]; }
    void OnBadCentralHeader() override { ++calls["central"]; }
    void OnBadLocalHeader() override { ++calls["local"]; }
    void OnInflateFailed() override { ++calls["inflate"]; }
    void OnExtraFieldFound() override { ++calls["extra"]; }
    void OnEntryNotFound() override { ++calls["notfound"]; }
};

// Folds size query and read into one string, so a table can hold contents and failures alike. An
// entry of 0 bytes also comes back as "<absent>", which is why empty entries are checked through
// GetFileSize instead.
std::string Read(zip::CZipCustomLoader& loader, const char* name)
{
    int32_t size = loader.GetFileSize(name);
    if (size <= 0)
        return "<absent>";
    std::string out(static_cast<size_t>(size), '\0');
    if (!loader.GetFileImage(name, out.data(), size))
        return "<failed>";
    return out;
}

// The same n and seed give the same text on every run, because the sequence of std::mt19937 is
// fixed by the standard. The letters stay within a to g.
std::string Pseudorandom(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng() % 7 + 'a'); // compressible but not trivial
    return s;
}

// Writes v with its lowest byte first, the byte order of zip headers: 0xFFFFFF00 becomes 00 FF FF
// FF. It overwrites in place, so every other offset in the archive stays valid.
void Put32(std::string& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct ZipFixture : testing::Test
{
    TempDir dir;
    // The assertion count outlives a single loader, so it is zeroed here for the tests that expect
    // exactly 0 at their end.
    void SetUp() override { ResetAssertionReportCount(); }
    // Builds an archive of the project's writer at `name`.
    std::string Build(const RefWriter& w, const std::string& name = "a.ref") { return dir.Write(name, w.Build()); }
};
} // namespace

TEST_F(ZipFixture, ReadsStoredAndDeflatedEntriesWithNormalisedNames)
{
    RefWriter w;
    const std::string big = Pseudorandom(5 * 1024 * 1024 + 17, 1); // more than one read chunk
    w.AddDirectory("Models/");
    w.AddFile("Models\\Hero.NIF", "hero", RefWriter::Method::Stored);
    w.AddFile("xmls/Item.xml", "<Items/>", RefWriter::Method::Deflated);
    w.AddFile("A/B.txt", "ab", RefWriter::Method::Deflated);
    w.AddFile("big.bin", big, RefWriter::Method::Deflated);
    w.AddFile("bigstored.bin", big, RefWriter::Method::Stored);
    // A Korean name whose trail byte lies in A-Z must keep that byte.
    w.AddFile("\xB0\x41.txt", "korean", RefWriter::Method::Stored);

    // Both ways of opening must give the same answers. The loader is made anew in each pass, so
    // the hook counts start from zero again.
    for (bool memory : {false, true})
    {
        SCOPED_TRACE(memory ? "memory image" : "file backed");
        CountingLoader loader;
        ASSERT_TRUE(loader.Open(Build(w).c_str(), memory));
        EXPECT_EQ(loader.GetEntryCount(), 6u); // the directory record is not a file
        struct
        {
            const char* name;
            std::string expected;
        } cases[] = {
            {"models\\hero.nif", "hero"},
            {"MODELS/HERO.NIF", "hero"},
            {"xmls\\item.xml", "<Items/>"},
            {"a\\b.txt", "ab"},
            {"A\\B.TXT", "ab"},
            {"a/b.txt", "ab"},
            {"big.bin", big},
            {"bigstored.bin", big},
            {"\xB0\x41.txt", "korean"},
            {"\xB0\x61.txt", "<absent>"},
            {"models", "<absent>"},
            {"hero.nif", "<absent>"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(Read(loader, c.name), c.expected) << c.name;
        // Three names in the table are absent: the one with trail byte 0x61, the bare directory
        // and the name without its directory. Read stops after GetFileSize for these, so each miss
        // fires the hook once.
        EXPECT_EQ(loader.calls["notfound"], 3);
    }
    EXPECT_EQ(GetAssertionReportCount(), 0u);
}

TEST_F(ZipFixture, ReadsArchivesWrittenByInfoZip)
{
    dir.Write("src/Data/Mixed Case.TXT", "mixed");
    dir.Write("src/data/empty.txt", "");
    dir.Write("src/plain.xml", std::string(20000, 'x'));
    const std::string zipPath = dir.File("infozip.ref");
    const std::string zipPlain = dir.File("infozip-extra.ref");
    // -X leaves out the extra fields, as the game's packer does; the default keeps them.
    std::string cmd = "cd '" + dir.File("src") + "' && zip -q -X -r '" + zipPath + "' . && zip -q -0 -X '" + zipPath +
                      "' plain.xml -O '" + dir.File("stored.ref") + "' && zip -q -r '" + zipPlain + "' .";
    // The cd makes the entry names relative to src. The second zip call stores plain.xml
    // uncompressed, and its -O sends the result to stored.ref, leaving the first archive as it was
    // for the checks below.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    CountingLoader loader;
    ASSERT_TRUE(loader.Open(zipPath.c_str(), false));
    EXPECT_EQ(Read(loader, "data\\mixed case.txt"), "mixed");
    EXPECT_EQ(Read(loader, "plain.xml"), std::string(20000, 'x'));
    EXPECT_EQ(loader.GetFileSize("data/empty.txt"), 0);

    CountingLoader stored;
    ASSERT_TRUE(stored.Open(dir.File("stored.ref").c_str(), false));
    EXPECT_EQ(Read(stored, "PLAIN.XML"), std::string(20000, 'x'));

    // What unzip reads, we read.
    std::string listed = dir.File("unzipped.txt");
    ASSERT_EQ(std::system(("unzip -p '" + zipPath + "' 'Data/Mixed Case.TXT' > '" + listed + "'").c_str()), 0);
    EXPECT_EQ(ReadWholeFile(listed), "mixed");

    CountingLoader extra;
    EXPECT_FALSE(extra.Open(zipPlain.c_str(), false));
    // Several entries carry extra fields here, yet the hook fires once: Open gives up at the first
    // one and keeps no entries.
    EXPECT_EQ(extra.calls["extra"], 1);
    EXPECT_EQ(extra.GetEntryCount(), 0u);
}

TEST_F(ZipFixture, BrokenArchivesAreRefusedWithTheirResult)
{
    RefWriter w;
    w.AddFile("one.txt", "first file", RefWriter::Method::Deflated);
    w.AddFile("two.txt", "second file", RefWriter::Method::Stored);
    const std::string good = w.Build();
    // The end record is 22 bytes long when no archive comment follows, so it starts that far from
    // the end.
    const size_t endAt = good.size() - 22;
    const size_t centralAt = good.find(std::string("PK\x01\x02", 4));
    // The search resumes behind the first signature, otherwise it would find the same header
    // again.
    const size_t secondCentral = good.find(std::string("PK\x01\x02", 4), centralAt + 4);

    struct Case
    {
        const char* label;
        std::string bytes;
        const char* hook;
    };
    std::vector<Case> cases;
    cases.push_back({"empty file", "", "noend"});
    cases.push_back({"shorter than an end record", good.substr(0, 10), "noend"});
    cases.push_back({"truncated", good.substr(0, good.size() / 2), "noend"});
    // The last two bytes of the end record hold the comment length, so they are replaced by 3 and
    // the three comment bytes are added. The literal is split because "\x00abc" would be read as
    // one long hex escape, and the length 5 is given because of the zero byte inside.
    cases.push_back({"archive comment",
                     good.substr(0, good.size() - 2) + std::string("\x03\x00"
                                                                   "abc",
                                                                   5),
                     "noend"});
    {
        std::string b = good;
        // The directory's offset is stored 16 bytes into the end record.
        Put32(b, endAt + 16, static_cast<uint32_t>(good.size()) + 1000); // directory beyond the file
        cases.push_back({"directory offset past the end", b, "central"});
    }
    {
        std::string b = good;
        // Both bytes of the length field at 28 are set, giving 65535. The second header is
        // damaged, not the first, so one entry has already parsed well when the error appears; the
        // entry count of 0 below shows it is dropped too.
        b[secondCentral + 28] = '\xFF'; // name length runs past the directory
        b[secondCentral + 29] = '\xFF';
        cases.push_back({"name length past the end", b, "central"});
    }
    {
        std::string b = good;
        Put32(b, centralAt + 42, 0xFFFFFF00u); // local header offset outside the file
        cases.push_back({"local header offset outside", b, "local"});
    }
    {
        std::string b = good;
        Put32(b, centralAt + 20, 0x7FFFFFFFu); // compressed size runs past the file
        cases.push_back({"data past the end", b, "local"});
    }
    {
        std::string b = good;
        // Only the length field changes and no bytes are inserted. The announcement alone must be
        // enough for the refusal.
        b[centralAt + 30] = 4; // an extra field announced in the central directory
        cases.push_back({"central extra field", b, "extra"});
    }
    {
        std::string b = good;
        // The first entry's local header opens the archive, so byte 0 belongs to its signature.
        // The hook is expected from Open, so local headers are checked before any entry is read.
        b[0] = 'X'; // local signature
        cases.push_back({"bad local signature", b, "local"});
    }
    {
        std::string b = good;
        b[secondCentral] = 'X';
        cases.push_back({"bad central signature", b, "central"});
    }

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        CountingLoader loader;
        EXPECT_FALSE(loader.Open(dir.Write("bad.ref", c.bytes).c_str(), false));
        EXPECT_EQ(loader.calls[c.hook], 1);
        EXPECT_EQ(loader.GetEntryCount(), 0u);
        // After a refused Open the loader answers like an empty one, even for a name whose header
        // was intact.
        EXPECT_EQ(loader.GetFileSize("one.txt"), 0);
    }

    CountingLoader missing;
    EXPECT_FALSE(missing.Open(dir.File("no-such.ref").c_str(), false));
    EXPECT_EQ(missing.calls["open"], 1);
    EXPECT_EQ(GetAssertionReportCount(), 0u) << "bad data is reported without an assertion dialog";
}

TEST_F(ZipFixture, EntryEdgeCases)
{
    RefWriter empty;
    CountingLoader none;
    ASSERT_TRUE(none.Open(Build(empty, "none.ref").c_str(), false));
    EXPECT_EQ(none.GetEntryCount(), 0u);

    RefWriter w;
    w.AddFile("dup.txt", "first", RefWriter::Method::Stored);
    w.AddFile("DUP.TXT", "second", RefWriter::Method::Stored);
    w.AddFile("zero.txt", "", RefWriter::Method::Stored);
    w.AddFile("data.txt", "0123456789", RefWriter::Method::Deflated);
    CountingLoader loader;
    ASSERT_TRUE(loader.Open(Build(w).c_str(), false));

    // Both names are equal once case is ignored, and within one archive the earlier record wins.
    EXPECT_EQ(Read(loader, "dup.txt"), "first");
    EXPECT_EQ(loader.GetFileSize("zero.txt"), 0);
    char one = 'q';
    // A 0-byte entry cannot be read even with a valid pointer and a matching size, so callers see
    // it as a failure and not as an empty success.
    EXPECT_FALSE(loader.GetFileImage("zero.txt", &one, 0));

    char small[4];
    // Four bytes cannot hold the ten of the entry; the read fails instead of delivering a part.
    EXPECT_FALSE(loader.GetFileImage("data.txt", small, sizeof(small)));
    char large[16];
    std::memset(large, '#', sizeof(large));
    ASSERT_TRUE(loader.GetFileImage("data.txt", large, sizeof(large)));
    // A larger buffer is fine: ten bytes are written and the remaining six keep their filler, so
    // no terminator or padding is added.
    EXPECT_EQ(std::string(large, 16), "0123456789######");
    EXPECT_FALSE(loader.GetFileImage("data.txt", nullptr, 16));
}

TEST_F(ZipFixture, DamagedEntryDataFailsTheReadWithoutHanging)
{
    RefWriter w;
    const std::string text = Pseudorandom(3000, 7);
    w.AddFile("deflated.txt", text, RefWriter::Method::Deflated);
    w.AddFile("stored.txt", text, RefWriter::Method::Stored);
    // Read after each failure: the loader's inflate state must start clean for the next entry.
    w.AddFile("after.txt", text, RefWriter::Method::Deflated);
    const std::string good = w.Build();
    // A local header has 30 fixed bytes followed by the name, here 12 characters, so the data of
    // the first entry starts at 42. This holds because the entry has no extra field.
    const size_t deflatedData = 30 + std::strlen("deflated.txt");
    // Starting at 4 skips the signature of the first local header at offset 0.
    const size_t storedLocal = good.find(std::string("PK\x03\x04", 4), 4);
    const size_t storedData = storedLocal + 30 + std::strlen("stored.txt");

    struct Case
    {
        const char* label;
        size_t at;
        char value;
        const char* name;
    };
    // In 0xFF the low three bits announce a final block of the reserved type 3, which inflate
    // rejects at once. Offset 500 lies well inside the stream, since 3000 random letters out of
    // seven need over 1000 bytes. '!' never occurs in the text, so that byte surely changes.
    // Offset 8 is the method field of the first local header.
    const Case cases[] = {
        {"deflate stream garbage", deflatedData, '\xFF', "deflated.txt"},
        {"deflated bit flip", deflatedData + 500, '\x5A', "deflated.txt"},
        {"stored bit flip (CRC)", storedData + 100, '!', "stored.txt"},
        {"unknown method 12", 8, 12, "deflated.txt"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::string b = good;
        b[c.at] = c.value;
        CountingLoader loader;
        // Open must succeed: it does not look at entry data, and a strange method in the local
        // header does not make it refuse the archive.
        ASSERT_TRUE(loader.Open(dir.Write("damaged.ref", b).c_str(), false));
        std::string out(text.size(), '\0');
        EXPECT_FALSE(loader.GetFileImage(c.name, out.data(), static_cast<int32_t>(out.size())));
        EXPECT_EQ(Read(loader, "after.txt"), text);
        // The second attempt on the same loader must fail as well, so a failed read leaves nothing
        // behind that a later one could take for a good result.
        EXPECT_FALSE(loader.GetFileImage(c.name, out.data(), static_cast<int32_t>(out.size()))) << "again";
        EXPECT_EQ(Read(loader, "after.txt"), text);
    }
}
