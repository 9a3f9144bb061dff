// Binary shader files: every record through the engine's writer and back, both byte orders,
// hand-made files of the older versions, and damaged files refused without harm.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsb/NSBUtility.h"
#include "engine/shaders/NSBTestSupport.h"
#include "support/ShaderFactoryAside.h"

namespace
{

// The sample shader is saved, read into a fresh object and saved again. Equal bytes cover what the
// writer stores, and the getters after that show that the values also ended up in the right
// members.
TEST(NSBShaderFile, EveryRecordSurvivesTheWriterAndReader)
{
    NSBShaderPtr spShader = NSBMakeSampleShader();
    const std::vector<uint8_t> bytes = NSBSaveBytes(*spShader);
    ASSERT_FALSE(bytes.empty());
    // The file opens with four magic bytes, then the version with its low byte first: 0x00010015
    // is stored as 15 00 01 00, so byte 4 is 0x15 and byte 6 is 0x01. The byte-order flag follows
    // at byte 8.
    EXPECT_EQ(bytes[0], 'n');
    EXPECT_EQ(bytes[4], 0x15);
    EXPECT_EQ(bytes[6], 0x01);
    EXPECT_EQ(bytes[8], 1); // little-endian

    NSBShaderPtr spRead = new NSBShader;
    ASSERT_TRUE(NSBLoadBytes(*spRead, bytes));
    EXPECT_EQ(NSBSaveBytes(*spRead), bytes);

    EXPECT_STREQ(spRead->GetName(), "Sample");
    EXPECT_STREQ(spRead->GetDescription(), "every record");
    EXPECT_EQ(spRead->GetAttributeTable()->GetAttributeCount(), 12u);
    const NSBAttributeDesc* gloss = spRead->GetAttributeTable()->GetAttributeByName("gloss");
    ASSERT_NE(gloss, nullptr);
    float value = 0, low = 0, high = 0;
    ASSERT_TRUE(gloss->GetValue_Float(value));
    ASSERT_TRUE(gloss->GetRange_Floats(NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT, &low, &high));
    EXPECT_EQ(value, 0.5f);
    EXPECT_EQ(high, 1.0f);
    EXPECT_TRUE(spRead->GetAttributeTable()->GetAttributeByName("Flag")->IsHidden());
    const NSBAttributeDesc* weights = spRead->GetAttributeTable()->GetAttributeByName("Weights");
    uint32_t type = 0, size = 0, count = 0;
    ASSERT_TRUE(weights->GetValue_Array(type, size, count));
    EXPECT_EQ(type, 6u);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(count, 2u);
    // Two elements of 12 bytes are 24 bytes, which is exactly six floats; the last one shows that
    // the second element was read whole.
    float data[6] = {};
    ASSERT_TRUE(weights->GetArrayData(data, sizeof(data)));
    EXPECT_EQ(data[5], 6.0f);

    EXPECT_EQ(spRead->GetPackingDefCount(), 2u);
    EXPECT_EQ(spRead->GetPackingDef("Skinned", false)->GetEntryCount(), 3u);
    EXPECT_TRUE(spRead->GetPackingDef("Plain", false)->GetFixedFunction());
    ASSERT_EQ(spRead->GetImplementationCount(), 2u);
    NSBImplementation* first = spRead->GetImplementationByIndex(0);
    EXPECT_STREQ(first->GetClassName(), "ObjectPickBinaryShader");
    EXPECT_EQ(first->PeekRequirements()->m_uiGSVersion, 0xFFFD0400u);
    EXPECT_EQ(first->PeekRequirements()->m_uiBinormalTangentUVSource, 1u);
    EXPECT_EQ(first->GetPassCount(), 2u);
    NSBPass* pass = first->GetPass(0, false);
    EXPECT_EQ(pass->m_kVertexProgram.m_akFile[NSBProgramNames::D3D10], "skin10");
    EXPECT_EQ(pass->m_kGeometryProgram.m_akFile[NSBProgramNames::PS3], "geo");
    EXPECT_EQ(pass->GetStageArraySize(), 2u);
    EXPECT_EQ(pass->GetStage(1, false)->m_usObjTextureFlags, 0x0801);
    EXPECT_EQ(pass->GetTexture(0, false)->m_usObjTextureFlags, 0x0902);
    EXPECT_NE(first->PeekVertexConstantMap(0)->GetPlatformEntryByKey(2, "BoneMatrix3"), nullptr);
    EXPECT_NE(pass->m_spUserDefinedDataSet->GetBlock("PASS", false), nullptr);
    EXPECT_TRUE(spRead->GetImplementationByIndex(1)->m_bSoftwareVP);
    // Ranges are widened by every implementation; one without requirements counts as zeros.
    EXPECT_EQ(spRead->GetMaxVertexShaderVersion(), 0xFFFE0200u);
    EXPECT_EQ(spRead->GetMinVertexShaderVersion(), 0u);
    EXPECT_EQ(spRead->GetPlatformFlags(), 2u);
}

// The second argument of NSBSaveBytes selects the other byte order. Saving what was read from the
// swapped file in the usual order must give the plain bytes again, which shows that no field was
// missed when swapping.
TEST(NSBShaderFile, TheOtherByteOrderReadsAsTheSameShader)
{
    NSBShaderPtr spShader = NSBMakeSampleShader();
    const std::vector<uint8_t> plain = NSBSaveBytes(*spShader);
    const std::vector<uint8_t> swapped = NSBSaveBytes(*spShader, true);
    ASSERT_EQ(swapped.size(), plain.size());
    EXPECT_NE(swapped, plain);
    // Byte 8 tells the reader which order the rest is in. It has to know the version first,
    // because in versions below 0x00010010 the name's length stands at this place.
    EXPECT_EQ(swapped[8], 0);
    // Magic and version are never swapped.
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 8, swapped.begin()));
    NSBShaderPtr spRead = new NSBShader;
    ASSERT_TRUE(NSBLoadBytes(*spRead, swapped));
    EXPECT_EQ(NSBSaveBytes(*spRead), plain);
}

// One shader, one float attribute, one packing definition, one implementation with one pass
// and one stage, laid out as a file of the given version writes them.
std::vector<uint8_t> OldFile(uint32_t version, bool big, uint32_t requirementFlag = 1)
{
    // The order of the calls below is the file layout itself, and each version check stands
    // exactly where its field belongs. Moving a call shifts every field after it.
    NSBBytes b(big);
    b.Header(version).Str("Old").Str("from an old tool");
    if (version >= 0x00010006)
        b.U32(0);
    b.U32(0);
    // The 1 after the two strings marks a ranged attribute, so the value 0.5 is followed by low 0
    // and high 2. With 0 there, as for "Shine" in the last test, the value stands alone.
    b.U32(1).Str("Gloss").Str("").U32(1).U32(4).F32(0.5f).F32(0.0f).F32(2.0f);
    // One packing entry is seven numbers, beginning with the stream.
    b.U32(1).Str("PD").U32(0).U32(1).U32(0).U32(0).U32(0).U32(2).U32(0).U32(14).U32(0);
    b.U32(1).Str("Impl").Str("");
    if (version >= 0x00010005)
        b.Str("Cls");
    b.U32(0).U32(requirementFlag);
    // The requirement fields follow only when the flag is 1. For other flags they are left out
    // entirely, not written as zeros.
    if (requirementFlag == 1)
    {
        b.U32(0xFFFF0101).U32(0xFFFE0101);
        if (version >= 0x00010013)
            b.U32(0);
        b.U32(0).U32(2).U32(1).U32(0).U32(4).U32(4).U32(0).U32(0);
        if (version >= 0x00010011)
            b.U32(1);
        if (version >= 0x00010007)
            b.U32(1).U32(0);
    }
    if (version >= 0x00010006)
        b.U32(0);
    b.Str("PD").U32(0);
    auto map = [&] {
        b.U32(0).U32(1).Str("WorldViewProj").U32(0x20000000).U32(0).U32(0).U32(4);
        if (version != 0x00010001)
            b.Str("g_WVP");
        b.U32(0).U32(0).U32(0);
        if (version >= 0x00010004)
        {
            // The layout does not only grow: versions 0x00010004 to 0x00010007 carry one word here
            // that 0x00010008 dropped. The words after the first three therefore number three,
            // then two, and three again from 0x00010012.
            if (version <= 0x00010007)
                b.U32(0);
            b.U32(0).U32(0);
            if (version >= 0x00010012)
                b.U32(0);
        }
    };
    b.U32(0);
    b.U32(1);
    map();
    b.U32(1).Str("Pass0");
    if (version >= 0x00010006)
        b.U32(0);
    b.U32(0);
    // The first version stores one file name, plus entry point and target for vertex programs
    // only. Later ones store both strings for pixel programs too; up to 0x00010007 two strings
    // that the reader passes over come first, and from 0x00010008 and 0x00010012 on there is a
    // file name for one more platform each.
    auto names = [&](const char* file, bool pixel) {
        if (version == 0x00010001)
        {
            b.Str(file);
            if (!pixel)
                b.Str("main").Str("vs_1_1");
            return;
        }
        if (version <= 0x00010007)
            b.Str("skipped").Str("skipped");
        b.Str(file);
        if (version >= 0x00010008)
            b.Str("xenon");
        if (version >= 0x00010012)
            b.Str("ps3");
        b.Str(pixel ? "" : "main").Str(pixel ? "ps_1_1" : "vs_1_1");
    };
    names("pixel", true);
    b.U32(0);
    names("vertex", false);
    b.U32(0);
    b.U32(0);
    b.U32(1).Str("Stage0").U32(0).U32(0x00200000).U32(0).U32(0).U32(0);
    // A 4x4 identity matrix: indices 0, 5, 10 and 15 are the ones divisible by 5 and form the
    // diagonal.
    for (int i = 0; i < 16; i++)
        b.F32(i % 5 == 0 ? 1.0f : 0.0f);
    b.U32(0).Str("");
    // Only the low 16 bits end up in the stage's flags: 0x00010802 is read back as 0x0802.
    if (version >= 0x00010009)
        b.U32(0x00010802);
    // The last word sets the implementation's m_bSoftwareVP; older files end before it and leave
    // it false.
    if (version >= 0x00010007)
        b.U32(1);
    return b.Get();
}

// The versions lie on both sides of several layout changes, and the last one is big-endian as
// well. Where a field came later than the row's version the test expects its default, such as a
// null class name before 0x00010005 or 0xFFFF as the tangent source before 0x00010011.
TEST(NSBShaderFile, OlderVersionsAreReadByTheirOwnLayout)
{
    struct Row
    {
        uint32_t version;
        bool big;
    };
    for (const Row& row : {Row{0x00010001, false}, Row{0x00010005, false}, Row{0x00010006, false},
                           Row{0x0001000F, false}, Row{0x00010012, true}})
    {
        SCOPED_TRACE(row.version);
        const std::vector<uint8_t> bytes = OldFile(row.version, row.big);
        if (row.version < 0x00010010)
        {
            // The 3 is the low byte of the length of "Old"; no byte-order flag stands in front of
            // it.
            EXPECT_EQ(bytes[8], 3u) << "the name's length follows the version";
        }
        NSBShaderPtr spShader = new NSBShader;
        ASSERT_TRUE(NSBLoadBytes(*spShader, bytes));
        EXPECT_STREQ(spShader->GetName(), "Old");
        float gloss = 0;
        ASSERT_TRUE(spShader->GetAttributeTable()->GetAttributeByName("Gloss")->GetValue_Float(gloss));
        EXPECT_EQ(gloss, 0.5f);
        NSBImplementation* impl = spShader->GetImplementationByIndex(0);
        ASSERT_NE(impl, nullptr);
        EXPECT_STREQ(impl->GetClassName(), row.version >= 0x00010005 ? "Cls" : nullptr);
        EXPECT_EQ(impl->PeekRequirements()->m_uiVSVersion, 0xFFFE0101u);
        EXPECT_EQ(impl->PeekRequirements()->m_uiBinormalTangentUVSource, row.version >= 0x00010011 ? 1u : 0xFFFFu);
        EXPECT_EQ(impl->PeekRequirements()->m_bSoftwareVPAcceptable, row.version >= 0x00010007);
        EXPECT_EQ(impl->m_bSoftwareVP, row.version >= 0x00010007);
        const NSBConstantMap* map = impl->PeekVertexConstantMap(0);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(impl->PeekPixelConstantMap(0), nullptr);
        NSBConstantMap::NSBCM_Entry* entry = map->GetEntryByKey("WorldViewProj");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetRegisterCount(), 4u);
        EXPECT_EQ(bool(entry->GetVariableName()), row.version != 0x00010001);
        NSBPass* pass = impl->GetPass(0, false);
        ASSERT_NE(pass, nullptr);
        EXPECT_EQ(pass->m_kVertexProgram.m_akFile[NSBProgramNames::DX9], "vertex");
        EXPECT_EQ(pass->m_kVertexProgram.m_kEntryPoint, "main");
        // The first version stores no target for pixel programs, so it stays empty here.
        EXPECT_EQ(pass->m_kPixelProgram.m_kTarget, row.version == 0x00010001 ? "" : "ps_1_1");
        // In the first version the single file name also serves this platform. Versions up to
        // 0x00010007 leave it empty, and from 0x00010008 on the file names it separately.
        EXPECT_EQ(pass->m_kVertexProgram.m_akFile[NSBProgramNames::XENON],
                  row.version == 0x00010001 ? "vertex" : (row.version >= 0x00010008 ? "xenon" : ""));
        EXPECT_EQ(pass->GetStage(0, false)->m_usObjTextureFlags, row.version >= 0x00010009 ? 0x0802 : 0);

        // Written again it is a current file with the later fields at their defaults.
        const std::vector<uint8_t> current = NSBSaveBytes(*spShader);
        EXPECT_EQ(current[4], 0x15);
        // Loading the rewritten file and saving it once more must change nothing, so the defaults
        // filled in for an old file are themselves stable.
        NSBShaderPtr spAgain = new NSBShader;
        ASSERT_TRUE(NSBLoadBytes(*spAgain, current));
        EXPECT_EQ(NSBSaveBytes(*spAgain), current);
    }
}

// With flag 2 the file holds no requirement fields. A reader that took them anyway would be out of
// step from there on, which is why the pass behind them is checked too.
TEST(NSBShaderFile, RequirementsArePresentOnlyForFlagOne)
{
    NSBShaderPtr spShader = new NSBShader;
    ASSERT_TRUE(NSBLoadBytes(*spShader, OldFile(0x00010006, false, 2)));
    EXPECT_EQ(spShader->GetImplementationByIndex(0)->PeekRequirements(), nullptr);
    ASSERT_NE(spShader->GetImplementationByIndex(0)->GetPass(0, false), nullptr);
}

TEST(NSBShaderFile, DamagedFilesAreRefused)
{
    ShaderFactoryAside aside;
    const std::vector<uint8_t> good = NSBSaveBytes(*NSBMakeSampleShader());
    // Every shortened file fails, none reads past its end (the sanitizers watch).
    for (size_t length = 0; length < good.size(); length++)
    {
        NSBShaderPtr spShader = new NSBShader;
        EXPECT_FALSE(NSBLoadBytes(*spShader, std::vector<uint8_t>(good.begin(), good.begin() + length))) << length;
    }

    // Replaces bytes 4 to 7, low byte first, so 0x00010016 is stored as 16 00 01 00. The rest of
    // the good file is untouched, which leaves the version as the only reason to refuse it.
    auto withVersion = [&](uint32_t version) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; i++)
            bytes[4 + i] = static_cast<uint8_t>(version >> (8 * i));
        return bytes;
    };
    std::vector<uint8_t> badMagic = good;
    badMagic[2] = 'x';
    struct Row
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Row> rows = {{"magic", badMagic}, {"newer version", withVersion(0x00010016)}};

    // A float array of 2^30 elements of 16 bytes: the count times the size passes 32 bits.
    NSBBytes huge;
    // Type 14 is an array, followed by count, element type and element size. 0x40000000 * 16 is
    // 0x400000000, whose low 32 bits are 0, so a product kept in 32 bits would seem to need no
    // data at all.
    huge.Header(0x00010015).Str("Huge").Str("").U32(0).U32(0).U32(1).Str("A").Str("").U32(0).U32(14);
    huge.U32(0x40000000).U32(7).U32(16).F32(1);
    rows.push_back({"array of 2^30 x 16 bytes", huge.Get()});
    NSBBytes wrongSize;
    // Elements of type 6 are 12 bytes, as the sample's "Weights" shows. The stated size of 16
    // disagrees, although 16 bytes of data are present.
    wrongSize.Header(0x00010015).Str("Odd").Str("").U32(0).U32(0).U32(1).Str("A").Str("").U32(0).U32(14);
    wrongSize.U32(1).U32(6).U32(16).F32(1).F32(2).F32(3).F32(4);
    rows.push_back({"array element size unlike its type", wrongSize.Get()});
    NSBBytes matrices;
    // Type 9 is also among the element types that AddAttribDesc_Array refuses; the 64 bytes its
    // size asks for are all there.
    matrices.Header(0x00010015).Str("M").Str("").U32(0).U32(0).U32(1).Str("A").Str("").U32(0).U32(14);
    matrices.U32(1).U32(9).U32(64);
    for (int i = 0; i < 16; i++)
        matrices.F32(0);
    rows.push_back({"array of matrices", matrices.Get()});
    NSBBytes stream;
    // The first of the seven numbers is stream 16, one past the highest that AddPackingEntry
    // takes. The final 0 is the implementation count, so the file is complete apart from that.
    stream.Header(0x00010015).Str("S").Str("").U32(0).U32(0).U32(0).U32(1).Str("PD").U32(0).U32(1);
    stream.U32(16).U32(0).U32(0).U32(2).U32(0).U32(0).U32(0).U32(0);
    rows.push_back({"packing stream 16", stream.Get()});
    NSBBytes block;
    // The entry states 8 bytes of data, while the data block behind it states 4 and holds a single
    // word. Trusting the entry's size would read past that block.
    block.Header(0x00010015).Str("B").Str("").U32(1).U32(1).Str("Blk").U32(0).U32(1).Str("K").U32(0x10000003);
    block.U32(0).U32(0).U32(1).Str("").U32(8).U32(4).U32(4).U32(1);
    rows.push_back({"entry data size unlike its block", block.Get()});
    NSBBytes longString;
    // The file ends right after this length, so taking memory on its word alone would ask for
    // almost 4 GB.
    longString.Header(0x00010015).U32(0xFFFFFFF0u);
    rows.push_back({"name longer than the file", longString.Get()});
    NSBBytes manyLists;
    // No attribute follows the count. Reading has to stop at the first missing record, and the
    // count cannot be used to reserve memory.
    manyLists.Header(0x00010015).Str("L").Str("").U32(0).U32(0xFFFFFFFFu);
    rows.push_back({"attribute count of 2^32 - 1", manyLists.Get()});

    for (const Row& row : rows)
    {
        NSBShaderPtr spShader = new NSBShader;
        EXPECT_FALSE(NSBLoadBytes(*spShader, row.bytes)) << row.what;
    }
}

// A load that fails halfway does not empty the shader: what was read before the failure stays.
// Callers therefore have to go by the return value, not by whether the table has entries.
TEST(NSBShaderFile, AttributeTablesKeepWhatTheyRead)
{
    NSBBytes b;
    b.Header(0x00010015).Str("T").Str("").U32(0).U32(0).U32(2);
    b.Str("Shine").Str("").U32(0).U32(4).F32(2.0f);
    // An array of one element of type 8, which arrays do not accept, and the file ends without its
    // data. The load fails here, after "Shine" has been read in full.
    b.Str("Bad").Str("").U32(0).U32(14).U32(1).U32(8).U32(36);
    NSBShaderPtr spShader = new NSBShader;
    EXPECT_FALSE(NSBLoadBytes(*spShader, b.Get()));
    // The count includes "Bad" as well, since the record being read at the failure remains in the
    // table.
    EXPECT_EQ(spShader->GetAttributeTable()->GetAttributeCount(), 2u);
    float shine = 0;
    EXPECT_TRUE(spShader->GetAttributeTable()->GetAttributeByName("Shine")->GetValue_Float(shine));
    EXPECT_EQ(shine, 2.0f);
}

} // namespace
