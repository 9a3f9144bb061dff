// Model-instance info files: every version's layout and defaults, the flag bytes of 1.8 to
// 2.0, and damaged files, which keep their whole records and make one debug line.
#include "client/streaming/ModelInstanceInfo.h"

#include "datagen/SectionMapFiles.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// MdiCapture fills it and SetUp empties it; within one test the lines of several loads add up. A
// check for exactly one line needs a clear first if an earlier load has reported.
std::vector<std::string> g_mdiLines;

// Keeps the lines that begin with "Mdi " and drops the rest, so other log output cannot upset the
// counts.
void MdiCapture(OsLogLevel, const char* text)
{
    if (std::strncmp(text, "Mdi ", 4) == 0)
        g_mdiLines.push_back(text);
}

class ModelInstanceInfoTest : public ::testing::Test
{
protected:
    TempDir dir;
    // True if the engine was already running before SetUp. TearDown then leaves it running and
    // shuts down just what this fixture started.
    bool m_bEngineStarted = false;
    // The files are read through the engine's file layer.
    void SetUp() override
    {
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        g_mdiLines.clear();
        OsSetLogCapture(MdiCapture);
    }
    void TearDown() override
    {
        OsSetLogCapture(nullptr);
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }

    // Sends the bytes through a real file in the temporary directory and loads them into a new
    // container. Calls with the default name reuse one file. A failed write is reported, but the
    // load still runs.
    CModelInstanceInfos LoadBytes(const std::vector<uint8_t>& bytes, const char* name = "m.mdi")
    {
        std::string path = dir.File(name);
        EXPECT_TRUE(datagen::WriteSectionMapFile(path, bytes));
        CModelInstanceInfos infos;
        infos.Load(path.c_str());
        return infos;
    }
};

// Builds the 15-byte head: three magic bytes without a NUL, then three 32-bit values, lowest byte
// first. The major version lands at byte 3, the minor at 7, the count at 11 to 14, and the first
// record starts at 15. The tests patch files by these offsets.
std::vector<uint8_t> MdiHeader(int32_t major, int32_t minor, uint32_t count)
{
    std::vector<uint8_t> b = {'M', 'd', 'i'};
    for (uint32_t v : {static_cast<uint32_t>(major), static_cast<uint32_t>(minor), count})
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return b;
}

// A 1.8 to 2.0 record with empty texts: four zero length bytes and the 56-byte block.
void AddEmptyVariableRecord(std::vector<uint8_t>& b, uint8_t culling, uint8_t water, uint8_t bft, uint8_t bft2)
{
    b.insert(b.end(), 4, 0);
    const size_t at = b.size();
    b.resize(at + 56, 0);
    // The scale is a float at byte 28 of the block, stored lowest byte first, so its two non-zero
    // bytes are the last two, at 30 and 31.
    b[at + 28 + 3] = 0x3F; // scale 1.0 (0x3F800000)
    b[at + 28 + 2] = 0x80;
    b[at + 52] = culling;
    b[at + 53] = water;
    b[at + 54] = bft;
    b[at + 55] = bft2;
}

// Most fields differ from the defaults, so one that is skipped or read from the wrong place shows.
// The floats, such as 120.5 and 1.25, are exact in binary, which lets the tests compare them with
// EXPECT_EQ after a trip through the file.
SModelInstanceInfo FullRecord()
{
    SModelInstanceInfo r;
    r.name = "tree_03";
    r.resName = "tree.nif";
    r.relativeDir = "models\\forest\\";
    r.textureChangeInfoFile = "autumn.mtc";
    const float pos[3] = {120.5f, -2000.0f, 33.25f}, rot[4] = {1.5f, 0, 0, 1}, delta[3] = {0, 0, 4};
    std::memcpy(r.pos, pos, sizeof pos);
    std::memcpy(r.rot, rot, sizeof rot);
    std::memcpy(r.niBoundDeltaPos, delta, sizeof delta);
    r.scale = 1.25f;
    r.niBoundRadius = 9.5f;
    r.inTheLightmapShadow = 1;
    r.cullingType = CULLING_TYPE_MIDDLE;
    r.water = BG_MODEL_TYPE_EFFECT;
    // 0x4B sets bits 0, 1, 3 and 6. The silhouette bit is clear here but set by default in the
    // early versions, so a stored value and a default can be told apart.
    r.bft = 0x4B; // pick, static lighting, update controller, portal culling off; no silhouette
    r.bft2 = 0;
    return r;
}

} // namespace

TEST_F(ModelInstanceInfoTest, VariableRecordsByteByByte)
{
    // Count 0: nothing is read, whatever follows.
    std::vector<uint8_t> none = MdiHeader(2, 0, 0);
    // These three bytes are not reported as a wrong file size, unlike the extra byte after a
    // counted record further down.
    none.insert(none.end(), {1, 2, 3});
    EXPECT_EQ(0u, LoadBytes(none).GetNumModelInstanceInfo());
    EXPECT_TRUE(g_mdiLines.empty());

    // Four empty texts and the block: 60 bytes, the file size checked.
    std::vector<uint8_t> one = MdiHeader(2, 0, 1);
    AddEmptyVariableRecord(one, CULLING_TYPE_FAR, BG_MODEL_TYPE_NORMAL, 0x05, 0x01);
    // 15 bytes of head, 4 length bytes and the 56-byte block.
    ASSERT_EQ(75u, one.size());
    CModelInstanceInfos infos = LoadBytes(one);
    ASSERT_EQ(1u, infos.GetNumModelInstanceInfo());
    const SModelInstanceInfo& r = infos.GetModelInstanceInfo(0);
    EXPECT_TRUE(r.name.empty() && r.resName.empty() && r.relativeDir.empty() && r.textureChangeInfoFile.empty());
    EXPECT_EQ(1.0f, r.scale);
    EXPECT_EQ(CULLING_TYPE_FAR, r.cullingType);
    EXPECT_TRUE(r.GetBit(SModelInstanceInfo::BIT_POLYGON_PICK));
    EXPECT_TRUE(r.GetBit(SModelInstanceInfo::BIT_APPLY_FOG));
    EXPECT_TRUE(r.GetBit2(SModelInstanceInfo::BIT2_ALPHA_APPEARANCE));
    EXPECT_TRUE(g_mdiLines.empty());

    // One byte more than the records: the size is reported, the record stays.
    one.push_back(0);
    infos = LoadBytes(one);
    EXPECT_EQ(1u, infos.GetNumModelInstanceInfo());
    ASSERT_EQ(1u, g_mdiLines.size());
    EXPECT_NE(std::string::npos, g_mdiLines[0].find("file.GetFileSize() == readSize"));
    EXPECT_NE(std::string::npos, g_mdiLines[0].find("fileSize(76), readSize(75)"));
}

TEST_F(ModelInstanceInfoTest, FlagBytesOfVersions18To20)
{
    struct SCase
    {
        int32_t major, minor;
        uint8_t byte55;
        uint8_t bft, bft2;
    };
    const SCase cases[] = {
        {1, 8, 0x00, 0x7F, 0x01}, // bit 7 cleared, alphaAppearance set
        {1, 9, 0x00, 0xFF, 0x01}, // all eight bits, alphaAppearance set whatever byte 55 holds
        {2, 0, 0x00, 0xFF, 0x00}, // both bytes as stored
        {2, 0, 0x01, 0xFF, 0x01},
    };
    for (const SCase& c : cases)
    {
        std::vector<uint8_t> b = MdiHeader(c.major, c.minor, 1);
        // Byte 54 is 0xFF in all four cases, so a bit missing from the loaded value was cleared by
        // the reader. For 1.8 that is bit 7: 0xFF becomes 0x7F.
        AddEmptyVariableRecord(b, 1, 0, 0xFF, c.byte55);
        CModelInstanceInfos infos = LoadBytes(b);
        ASSERT_EQ(1u, infos.GetNumModelInstanceInfo()) << c.major << "." << c.minor;
        EXPECT_EQ(c.bft, infos.GetModelInstanceInfo(0).bft) << c.major << "." << c.minor;
        EXPECT_EQ(c.bft2, infos.GetModelInstanceInfo(0).bft2) << c.major << "." << c.minor;
    }
    EXPECT_TRUE(g_mdiLines.empty());
}

TEST_F(ModelInstanceInfoTest, FixedRecordsTakeTheDefaultsOfTheirVersion)
{
    // A 1.0 record by hand: water from culling type 6, bit 4 from culling type 0.
    for (uint8_t culling : {uint8_t{6}, uint8_t{0}})
    {
        std::vector<uint8_t> b = MdiHeader(1, 0, 1);
        const size_t at = b.size();
        // A 1.0 record has a fixed size of 572 bytes. The zero fill also ends the name copied
        // below, which brings no NUL of its own.
        b.resize(at + 572, 0);
        std::memcpy(&b[at + 128], "rock.nif", 8);
        b[at + 432] = 1; // polygonPick
        b[at + 436] = culling;
        b[at + 568] = 1; // staticVertexLighting
        CModelInstanceInfos infos = LoadBytes(b);
        ASSERT_EQ(1u, infos.GetNumModelInstanceInfo());
        const SModelInstanceInfo& r = infos.GetModelInstanceInfo(0);
        EXPECT_EQ("rock.nif", r.resName);
        EXPECT_EQ(culling == 6 ? 1 : 0, r.water);
        EXPECT_EQ(culling == 0, r.GetBit(SModelInstanceInfo::BIT_RESERVED));
        EXPECT_TRUE(r.GetBit(SModelInstanceInfo::BIT_POLYGON_PICK));
        EXPECT_TRUE(r.GetBit(SModelInstanceInfo::BIT_STATIC_VERTEX_LIGHTING));
        // No byte was set for fog, silhouette or alpha appearance, so these three come from the
        // reader's defaults and not from the file.
        EXPECT_TRUE(r.GetBit(SModelInstanceInfo::BIT_APPLY_FOG));
        EXPECT_TRUE(r.GetBit(SModelInstanceInfo::BIT_APPLY_SILHOUETTE));
        EXPECT_TRUE(r.GetBit2(SModelInstanceInfo::BIT2_ALPHA_APPEARANCE));
        EXPECT_FALSE(r.GetBit(SModelInstanceInfo::BIT_UPDATE_CONTROLLER));
        EXPECT_FALSE(r.GetBit(SModelInstanceInfo::BIT_DISABLE_PORTAL_CULLING));
        EXPECT_FALSE(r.GetBit(SModelInstanceInfo::BIT_DISABLE_VERTEX_COLOR));
        EXPECT_EQ(0, r.inTheLightmapShadow);
    }

    // 1.6's water flag 5 is a water model.
    std::vector<uint8_t> b = MdiHeader(1, 6, 1);
    b.resize(b.size() + 580, 0);
    // A 1.6 record is 580 bytes with the water flag at byte 578, counted after the 15-byte head.
    // The stored 5 is not kept but becomes 1.
    b[15 + 578] = 5;
    EXPECT_EQ(1, LoadBytes(b).GetModelInstanceInfo(0).water);

    // 1.10 is no listed version: the 1.0 layout.
    b = MdiHeader(1, 10, 2);
    b.resize(b.size() + 2 * 572, 0);
    // The name goes into the second record, at 15 + 572 + 128 = 715. With any other record size
    // the second record would start elsewhere and this name would not come out.
    std::memcpy(&b[15 + 572 + 128], "second.nif", 10);
    CModelInstanceInfos infos = LoadBytes(b);
    ASSERT_EQ(2u, infos.GetNumModelInstanceInfo());
    EXPECT_EQ("second.nif", infos.GetModelInstanceInfo(1).resName);
    EXPECT_TRUE(g_mdiLines.empty());
}

TEST_F(ModelInstanceInfoTest, EveryVersionReadsBackWhatItStores)
{
    const SModelInstanceInfo full = FullRecord();
    for (int32_t minor = 0; minor <= 10; ++minor)
    {
        // The loop's minor 10 does not mean a 1.10 file: it is the last step, 2.0, after 1.0 to
        // 1.9.
        const SVersion v = minor == 10 ? SVersion{2, 0} : SVersion{1, minor};
        SCOPED_TRACE(std::to_string(v.major) + "." + std::to_string(v.minor));
        CModelInstanceInfos infos = LoadBytes(datagen::MdiBytes(v, {full, full}));
        ASSERT_EQ(2u, infos.GetNumModelInstanceInfo());
        // The second of two equal records is checked, since it is found only if the first was read
        // with the right length.
        const SModelInstanceInfo& r = infos.GetModelInstanceInfo(1);
        EXPECT_EQ(full.resName, r.resName);
        EXPECT_EQ(full.textureChangeInfoFile, r.textureChangeInfoFile);
        EXPECT_EQ(full.pos[1], r.pos[1]);
        EXPECT_EQ(full.rot[0], r.rot[0]);
        EXPECT_EQ(full.scale, r.scale);
        EXPECT_EQ(full.niBoundRadius, r.niBoundRadius);
        EXPECT_EQ(full.cullingType, r.cullingType);
        EXPECT_TRUE(r.GetBit(SModelInstanceInfo::BIT_POLYGON_PICK));
        EXPECT_TRUE(r.GetBit(SModelInstanceInfo::BIT_STATIC_VERTEX_LIGHTING));
        // What each version stores of the rest, else its default.
        EXPECT_EQ(v.minor >= 3 || v.major == 2 ? 1 : 0, r.inTheLightmapShadow);
        // Version 2.0 has minor 0, so a check on the minor number alone would take it for 1.0.
        // This bit is stored from 1.2 on and is clear before that.
        EXPECT_EQ(v.minor >= 2 || v.major == 2, r.GetBit(SModelInstanceInfo::BIT_UPDATE_CONTROLLER));
        EXPECT_EQ(v.major == 1 && v.minor < 4, r.GetBit(SModelInstanceInfo::BIT_APPLY_SILHOUETTE));
        EXPECT_EQ(v.minor >= 5 || v.major == 2, r.GetBit(SModelInstanceInfo::BIT_DISABLE_PORTAL_CULLING));
        // From 1.7 on the water type itself comes back. 1.6 reduces it to a flag, so the effect
        // type returns as 1, and 1.0 to 1.5 give 0 for this record's culling type.
        const int water = v.major == 2 || v.minor == 7 || v.minor >= 8 ? BG_MODEL_TYPE_EFFECT : v.minor == 6 ? 1 : 0;
        EXPECT_EQ(water, r.water);
    }
    EXPECT_TRUE(g_mdiLines.empty());
}

TEST_F(ModelInstanceInfoTest, DamagedFilesKeepTheirWholeRecordsAndReportOnce)
{
    const std::vector<SModelInstanceInfo> two = {FullRecord(), FullRecord()};
    struct SCase
    {
        const char* what;
        std::vector<uint8_t> bytes;
        // The number of records that must survive. The field after it is a part of the one line
        // expected, or null where the damage makes no line.
        uint32_t records;
        const char* report;
    };
    std::vector<uint8_t> longText = MdiHeader(2, 0, 2);
    // The length byte says 200 and all 200 characters follow. With three empty texts and the block
    // this record takes 1 + 200 + 3 + 56 = 260 bytes, and the second must be found right behind
    // it.
    longText.push_back(200);
    longText.insert(longText.end(), 200, 'n');
    longText.insert(longText.end(), 3, 0);
    longText.resize(longText.size() + 56, 0);
    AddEmptyVariableRecord(longText, 3, 0, 0, 0);

    std::vector<uint8_t> bigCount = datagen::MdiBytes({2, 0}, two);
    // Bytes 11 to 14 are the count, which becomes 4294967295 while the file holds two records.
    // Reading has to end with the data, not with the count.
    bigCount[11] = bigCount[12] = bigCount[13] = bigCount[14] = 0xFF;

    std::vector<uint8_t> cut = datagen::MdiBytes({2, 0}, two);
    // The 10 bytes come off the second record's block. Records are numbered from 0 in the report,
    // so this is record 1.
    cut.resize(cut.size() - 10);

    std::vector<uint8_t> oldCut = datagen::MdiBytes({1, 5}, two);
    oldCut.resize(oldCut.size() - 1);

    std::vector<uint8_t> noNul = MdiHeader(1, 0, 1);
    noNul.resize(noNul.size() + 572, 'x');

    std::vector<uint8_t> water = MdiHeader(2, 0, 1);
    AddEmptyVariableRecord(water, 1, 5, 0, 0);

    std::vector<uint8_t> lower = datagen::MdiBytes({2, 0}, two);
    lower[0] = 'm';

    std::vector<uint8_t> future = datagen::MdiBytes({1, 0}, two);
    future[3] = 3; // version 3.0: read as 1.0

    const std::vector<SCase> cases = {
        {"text of 200 bytes", longText, 2, "nameLen < 128"},
        {"count past the file", bigCount, 2, "count 4294967295 is more than the file holds"},
        {"cut record", cut, 1, "record 1 is cut"},
        {"cut fixed record", oldCut, 1, "count 2 is more than the 1 whole records the file holds"},
        {"text without NUL", noNul, 1, nullptr},
        {"water 5", water, 1, "m_modelInstanceInfos[m].water < BG_MODEL_TYPE_LAST fileName("},
        {"magic in lower case", lower, 0, "the magic is not \"Mdi\""},
        {"later version", future, 2, "version <= CModelInstanceInfos::ms_version (3.0)"},
        {"empty file", {}, 0, "the magic is not \"Mdi\""},
    };
    for (const SCase& c : cases)
    {
        g_mdiLines.clear();
        CModelInstanceInfos infos = LoadBytes(c.bytes);
        EXPECT_EQ(c.records, infos.GetNumModelInstanceInfo()) << c.what;
        if (!c.report)
        {
            EXPECT_TRUE(g_mdiLines.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(1u, g_mdiLines.size()) << c.what;
        EXPECT_NE(std::string::npos, g_mdiLines[0].find(c.report)) << c.what << ": " << g_mdiLines[0];
    }
    // A text without its NUL keeps 127 bytes.
    EXPECT_EQ(std::string(127, 'x'), LoadBytes(noNul).GetModelInstanceInfo(0).name);
    // The long text keeps 127 bytes and the reader finds the next record where it starts.
    CModelInstanceInfos infos = LoadBytes(longText);
    // 127 characters and a NUL fill 128 bytes. The other 73 characters are skipped, or the next
    // record would not give its culling type 3.
    EXPECT_EQ(std::string(127, 'n'), infos.GetModelInstanceInfo(0).name);
    EXPECT_EQ(3, infos.GetModelInstanceInfo(1).cullingType);

    // Loading the long text again has logged its line, which would make two here.
    g_mdiLines.clear();
    CModelInstanceInfos missing;
    missing.Load(dir.File("no_such.mdi").c_str());
    ASSERT_EQ(1u, g_mdiLines.size());
    EXPECT_NE(std::string::npos, g_mdiLines[0].find("the file cannot be opened"));
    // An index past the end answers an empty record.
    EXPECT_TRUE(missing.GetModelInstanceInfo(3).resName.empty());
}

// A plain TEST without the fixture: no log capture is set, so the stored bits are checked and the
// reports are not.
TEST(SModelInstanceInfo, BitsOutsideTheirBytesAreRefused)
{
    SModelInstanceInfo r;
    r.SetBit(8, true);
    EXPECT_EQ(0, r.bft);
    EXPECT_FALSE(r.GetBit(9));
    // Bit 7 still fits the byte, so it is stored: 1 << 7 is 0x80. Bit 8 above did not fit and
    // changed nothing.
    r.SetBit2(7, true);
    EXPECT_EQ(0x80, r.bft2);
    EXPECT_TRUE(r.GetBit2(7)) << "reported, the bit returned";
    r.SetBit(3, true);
    r.SetBit(3, false);
    EXPECT_EQ(0, r.bft);
}
