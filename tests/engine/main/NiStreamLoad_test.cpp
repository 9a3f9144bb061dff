// Loading of hand-built NIF files: the header checks, the older layouts read
// behind version gates, skipped classes, byte order, and bad files that must
// fail cleanly with the stream's error code.
#include "NifTestSupport.h"

#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/system/NiMemStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const uint32_t V10_1_0_0 = NI_STREAM_VERSION(10, 1, 0, 0);
const uint32_t V20_0_0_4 = NI_STREAM_VERSION(20, 0, 0, 4);
const uint32_t V20_1_0_1 = NI_STREAM_VERSION(20, 1, 0, 1);

struct Block
{
    // Index into the file's list of class names. The top bit marks a record that may be skipped if
    // its class is unknown, so 0x8001 is class 1, skippable.
    uint16_t m_usType;
    NifBytes m_kRecord;
};

// A whole file from its parts, with the layout of the given version.
NifBytes BuildNif(uint32_t uiVersion, const std::vector<std::string>& kTypes, std::vector<Block> kBlocks,
                  const std::vector<std::string>& kStrings, const std::vector<uint32_t>& kTops,
                  const std::vector<uint32_t>& kGroups = {})
{
    NifBytes k;
    k.Header(uiVersion, static_cast<uint32_t>(kBlocks.size()));
    // The class names are written once, and after them one 16-bit index per object picks a name
    // from the list.
    k.U16(static_cast<uint16_t>(kTypes.size()));
    for (const std::string& kType : kTypes)
        k.Str(kType);
    for (Block& kBlock : kBlocks)
        k.U16(kBlock.m_usType);
    // Older versions have no size table, so the loader can't step over a record there. The sizes
    // are taken from the records as built, in object order.
    if (uiVersion >= NI_STREAM_VERSION(20, 2, 0, 5))
        for (Block& kBlock : kBlocks)
            k.U32(static_cast<uint32_t>(kBlock.m_kRecord.Size()));
    if (uiVersion >= V20_1_0_1)
    {
        // The table gives the length of its longest string ahead of the strings. It is worked out
        // here, so files from this function are right in that point; a test that wants a wrong
        // length writes its bytes by hand.
        size_t stLongest = 0;
        for (const std::string& kString : kStrings)
            stLongest = std::max(stLongest, kString.size());
        k.U32(static_cast<uint32_t>(kStrings.size())).U32(static_cast<uint32_t>(stLongest));
        for (const std::string& kString : kStrings)
            k.Str(kString);
    }
    // A group count followed by the size of each group. Without groups this is a single 0.
    k.U32(static_cast<uint32_t>(kGroups.size()));
    for (uint32_t ui : kGroups)
        k.U32(ui);
    for (Block& kBlock : kBlocks)
        k.Bytes().insert(k.Bytes().end(), kBlock.m_kRecord.Bytes().begin(), kBlock.m_kRecord.Bytes().end());
    // The top-level links come last. They are object indices, and 0xFFFFFFFF stands for null.
    k.U32(static_cast<uint32_t>(kTops.size()));
    for (uint32_t ui : kTops)
        k.U32(ui);
    return k;
}

NifBytes NodeRecord(uint32_t uiName, uint16_t usFlags, const std::vector<uint32_t>& kChildren)
{
    NifBytes k;
    k.PlainNode(uiName, usFlags, kChildren);
    return k;
}

// A chain of uiLevels nested nodes; parents first lists the root first and each node
// before its child, otherwise each child comes before its parent and the root is last.
NifBytes NestedNodes(unsigned int uiLevels, bool bParentsFirst)
{
    // With three levels and parents first the child lists are {1}, {2} and {}, and the top is
    // object 0. The other way round they are {}, {0} and {1}, and the top is object 2. uiLevels
    // must be at least 1, since uiLevels - 1 would wrap for 0.
    std::vector<Block> kBlocks;
    kBlocks.reserve(uiLevels);
    for (unsigned int i = 0; i < uiLevels; i++)
    {
        std::vector<uint32_t> kChildren;
        if (bParentsFirst && i + 1 < uiLevels)
            kChildren.push_back(i + 1);
        if (!bParentsFirst && i > 0)
            kChildren.push_back(i - 1);
        kBlocks.push_back({0, NodeRecord(0xFFFFFFFF, 0, kChildren)});
    }
    return BuildNif(V20_3_0_9, {"NiNode"}, std::move(kBlocks), {}, {bParentsFirst ? 0u : uiLevels - 1});
}

// A valid 20.3.0.9 file: a named root with one child and an integer extra data.
NifBytes ValidFile()
{
    NifBytes kRoot;
    kRoot.U32(0).U32(1).U32(2).U32(0xFFFFFFFF); // name 0, one extra data (object 2), no controller
    // Flags, then the translation 1, 2, 3.
    kRoot.U16(0x000E).F32(1).F32(2).F32(3);
    // Nine floats of the identity rotation, then the scale 2.
    kRoot.F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(2);
    // An empty list, a null link, one child (object 1) and no effects.
    kRoot.U32(0).U32(0xFFFFFFFF).U32(1).U32(1).U32(0);
    NifBytes kExtra;
    // Name 1 of the string table, "count", and the value 77.
    kExtra.U32(1).U32(77);
    return BuildNif(V20_3_0_9, {"NiNode", "NiIntegerExtraData"},
                    {{0, kRoot}, {0, NodeRecord(0xFFFFFFFF, 0, {})}, {1, kExtra}}, {"root", "count"}, {0});
}

class StreamLoad : public testing::Test
{
protected:
    // Runs once before the first test of the suite, so the classes are known to every load in it.
    static void SetUpTestSuite() { RegisterTestStreamables(); }

    bool Load(const NifBytes& kBytes) { return m_kStream.Load(kBytes.Data(), kBytes.Size()); }
    // The first top-level object as a node, or null if it is of another class. Tests call it after
    // a load that succeeded.
    NiNode* Root() { return NiDynamicCast(NiNode, m_kStream.GetObjectAt(0)); }

    // Each test gets a new fixture and so a new stream. Tests that load several files in a loop
    // mostly use a local stream instead, to keep errors and objects apart.
    NiStream m_kStream;
};

TEST_F(StreamLoad, ValidFileBuildsTheGraph)
{
    ASSERT_TRUE(Load(ValidFile())) << m_kStream.GetLastErrorMessage();
    NiNode* pkRoot = Root();
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_STREQ(pkRoot->GetName().GetString(), "root");
    EXPECT_EQ(pkRoot->GetTranslate().z, 3.0f);
    EXPECT_EQ(pkRoot->GetScale(), 2.0f);
    EXPECT_EQ(pkRoot->GetFlags(), 0x010E); // every node carries 0x0100
    ASSERT_EQ(pkRoot->GetArrayCount(), 1u);
    ASSERT_NE(pkRoot->GetAt(0), nullptr);
    // The file stores the child link in the parent alone; the link back up is made by the load.
    EXPECT_EQ(pkRoot->GetAt(0)->GetParent(), pkRoot);
    EXPECT_FALSE(pkRoot->GetAt(0)->GetName().Exists());
    // Found through its name, which proves that the extra data was linked to the root and that its
    // own string index was resolved.
    NiIntegerExtraData* pkExtra = NiDynamicCast(NiIntegerExtraData, pkRoot->GetExtraData(NiFixedString("count")));
    ASSERT_NE(pkExtra, nullptr);
    EXPECT_EQ(pkExtra->GetValue(), 77);
}

TEST_F(StreamLoad, HeaderChecks)
{
    struct Case
    {
        const char* m_pcName;
        NifBytes m_kBytes;
        unsigned int m_uiError;
        const char* m_pcText;
    };
    NifBytes kNotNif;
    // The version number is right but the words "File Format" are missing, so the first line alone
    // must be enough to refuse the file.
    kNotNif.Raw("Scene Files, Version 20.3.0.9\n").U32(V20_3_0_9);
    NifBytes kTooOld;
    kTooOld.Raw("File Format\n").U32(NI_STREAM_VERSION(10, 0, 255, 255)).U32(0).U32(0);
    NifBytes kTooNew;
    kTooNew.Raw("File Format\n").U32(NI_STREAM_VERSION(20, 3, 0, 10)).U8(1).U32(0).U32(0);
    NifBytes kUser;
    // A known version with user version 1. The code is 4 as for an unknown version, so the message
    // is what tells the two apart.
    kUser.Raw("File Format\n").U32(V20_3_0_9).U8(1).U32(1).U32(0);
    const Case akCases[] = {
        {"no File Format", kNotNif, 2, "Not a NIF file"},
        {"10.0.255.255", kTooOld, 3, "NIF version is too old."},
        {"20.3.0.10", kTooNew, 4, "Unknown NIF version."},
        {"user version", kUser, 4, "Unknown NIF user defined version."},
    };
    for (const Case& kCase : akCases)
    {
        NiStream kStream;
        EXPECT_FALSE(kStream.Load(kCase.m_kBytes.Data(), kCase.m_kBytes.Size())) << kCase.m_pcName;
        EXPECT_EQ(kStream.GetLastError(), kCase.m_uiError) << kCase.m_pcName;
        EXPECT_STREQ(kStream.GetLastErrorMessage(), kCase.m_pcText) << kCase.m_pcName;
    }
}

TEST_F(StreamLoad, HeaderFailureKeepsThePreviousObjects)
{
    ASSERT_TRUE(Load(ValidFile()));
    NifBytes kTooNew;
    kTooNew.Raw("File Format\n").U32(0x7F000000);
    EXPECT_FALSE(Load(kTooNew));
    // The object of the first load is still there. A header that is refused must not clear the
    // stream, so the old contents may go only once the header has been accepted.
    EXPECT_EQ(m_kStream.GetObjectCount(), 1u);
}

TEST_F(StreamLoad, OldestLayoutReadsGroupIdsAndInlineNames)
{
    // 10.1.0.0: no endian byte, no sizes, no string table; every record starts
    // with its group id and names are inline texts.
    NifBytes kNode;
    // Group id 0, the name as length and text, no extra data and no controller yet.
    kNode.U32(0).Str("old").U32(0).U32(0xFFFFFFFF);
    kNode.U16(0x0047).F32(0).F32(0).F32(5);
    kNode.F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(1);
    kNode.U32(0).U32(0xFFFFFFFF).U32(0).U32(0);
    NifBytes kController;
    // Group id, no next controller, the flags 0x00A8, four floats, and object 0, the node, as
    // target.
    kController.U32(0).U32(0xFFFFFFFF).U16(0x0028 | 0x0080).F32(1).F32(0).F32(0).F32(1).U32(0);
    // Give the node its controller.
    std::vector<uint8_t>& kBytes = kNode.Bytes();
    // The link follows the group id (4), the name length (4), the three letters of "old" and the
    // extra data count (4), so it starts at byte 15. A longer name would move it.
    const size_t stControllerLink = 4 + 4 + 3 + 4;
    // The link becomes 1, lowest byte first, which is the index of the controller's record in the
    // file.
    kBytes[stControllerLink] = 1;
    kBytes[stControllerLink + 1] = kBytes[stControllerLink + 2] = kBytes[stControllerLink + 3] = 0;
    NifBytes kFile = BuildNif(V10_1_0_0, {"NiNode", "TestTimeController"}, {{0, kNode}, {1, kController}}, {}, {0});
    ASSERT_TRUE(Load(kFile)) << m_kStream.GetLastErrorMessage();
    NiNode* pkRoot = Root();
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_STREQ(pkRoot->GetName().GetString(), "old");
    EXPECT_EQ(pkRoot->GetTranslate().z, 5.0f);
    // 0x0047 without 0x0040 is 0x0007, and the 0x0100 that every node carries makes 0x0107.
    EXPECT_EQ(pkRoot->GetFlags(), 0x0107); // 0x0040 cleared before 20.0.0.4
    NiTimeController* pkController = pkRoot->GetControllers();
    ASSERT_NE(pkController, nullptr);
    EXPECT_EQ(pkController->GetTarget(), pkRoot);
    // Bit 5 is cleared before 10.1.0.109; bit 6 is set and bit 7 cleared by every load.
    EXPECT_EQ(pkController->GetFlags(), 0x0048);
}

NifBytes OldNodeInGroup(uint32_t uiGroup)
{
    NifBytes kNode;
    kNode.U32(uiGroup).U32(0).U32(0).U32(0xFFFFFFFF);
    kNode.U16(0).F32(0).F32(0).F32(0);
    kNode.F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(1);
    kNode.U32(0).U32(0xFFFFFFFF).U32(0).U32(0);
    return kNode;
}

TEST_F(StreamLoad, ObjectGroupsAreChecked)
{
    struct Case
    {
        const char* m_pcName;
        uint32_t m_uiGroup;
        std::vector<uint32_t> m_kGroups;
        bool m_bLoads;
    };
    const Case akCases[] = {
        {"no group", 0, {}, true},
        {"second of two groups", 2, {8, 16}, true},
        {"group id beyond the table", 3, {8, 16}, false},
        {"groups larger than the file", 1, {0x7FFFFFFF}, false},
    };
    for (const Case& kCase : akCases)
    {
        NifBytes kFile =
            BuildNif(V10_1_0_0, {"NiNode"}, {{0, OldNodeInGroup(kCase.m_uiGroup)}}, {}, {0}, kCase.m_kGroups);
        NiStream kStream;
        EXPECT_EQ(kStream.Load(kFile.Data(), kFile.Size()), kCase.m_bLoads) << kCase.m_pcName;
        if (!kCase.m_bLoads)
        {
            EXPECT_EQ(kStream.GetLastError(), static_cast<unsigned int>(NiStream::FILE_CORRUPT)) << kCase.m_pcName;
        }
    }
}

TEST_F(StreamLoad, InlineZeroLengthNameIsNull)
{
    NifBytes kNode;
    // The second word is the name length 0. GetName must then give no string at all, not an empty
    // one.
    kNode.U32(0).U32(0).U32(0).U32(0xFFFFFFFF);
    kNode.U16(0).F32(0).F32(0).F32(0);
    kNode.F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(1);
    kNode.U32(0).U32(0xFFFFFFFF).U32(0).U32(0);
    ASSERT_TRUE(Load(BuildNif(V10_1_0_0, {"NiNode"}, {{0, kNode}}, {}, {0})));
    EXPECT_FALSE(Root()->GetName().Exists());
}

TEST_F(StreamLoad, Flag0x40DependsOnTheVersion)
{
    for (uint32_t uiVersion : {V20_0_0_3, V20_0_0_4})
    {
        // Before 20.1.0.1 names are inline texts: length 0 is no name.
        NifBytes kFile = BuildNif(uiVersion, {"NiNode"}, {{0, NodeRecord(0, 0x0040, {})}}, {}, {0});
        ASSERT_TRUE(Load(kFile)) << m_kStream.GetLastErrorMessage();
        EXPECT_EQ((Root()->GetFlags() & 0x0040) != 0, uiVersion == V20_0_0_4);
    }
}

TEST_F(StreamLoad, SharedStringsWithoutSizeTable)
{
    NifBytes kFile = BuildNif(V20_1_0_1, {"NiNode"}, {{0, NodeRecord(0, 0, {})}}, {"named"}, {0});
    ASSERT_TRUE(Load(kFile)) << m_kStream.GetLastErrorMessage();
    EXPECT_STREQ(Root()->GetName().GetString(), "named");
}

TEST_F(StreamLoad, SkippableUnknownClassIsSkippedBySize)
{
    NifBytes kUnknown;
    // Twelve bytes that no class can read. The loader has to use the size table to find the start
    // of the third record.
    kUnknown.U32(1).U32(2).U32(3);
    NifBytes kFile = BuildNif(
        V20_3_0_9, {"NiNode", "NiSomethingNew"},
        {{0, NodeRecord(0xFFFFFFFF, 0, {1, 2})}, {0x8001, kUnknown}, {0, NodeRecord(0xFFFFFFFF, 0, {})}}, {}, {0});
    ASSERT_TRUE(Load(kFile)) << m_kStream.GetLastErrorMessage();
    // The load succeeds and still leaves code 5 with the name of the class. A non-zero error is
    // therefore not a failed load; the return value decides.
    EXPECT_EQ(m_kStream.GetLastError(), 5u);
    EXPECT_STREQ(m_kStream.GetLastErrorMessage(), "NiSomethingNew: cannot find create function.");
    NiNode* pkRoot = Root();
    ASSERT_NE(pkRoot, nullptr);
    // The link to the skipped object becomes null but keeps its place, so the second child stays
    // at index 1.
    EXPECT_EQ(pkRoot->GetAt(0), nullptr);
    EXPECT_NE(pkRoot->GetAt(1), nullptr);
}

TEST_F(StreamLoad, UnknownClassWithoutSkipBitFails)
{
    // Type index 0 without the top bit, so the unknown class may not be skipped and the whole load
    // fails.
    NifBytes kFile = BuildNif(V20_3_0_9, {"NiSomethingNew"}, {{0, NifBytes()}}, {}, {0});
    EXPECT_FALSE(Load(kFile));
    EXPECT_EQ(m_kStream.GetLastError(), 5u);
    EXPECT_EQ(m_kStream.GetObjectCount(), 0u);
}

TEST_F(StreamLoad, OldClassNameCreatesItsReplacement)
{
    NifBytes kFile = BuildNif(V20_3_0_9, {"NiCollisionSwitch"}, {{0, NodeRecord(0xFFFFFFFF, 0, {})}}, {}, {0});
    ASSERT_TRUE(Load(kFile));
    // The kind must be exactly NiNode, so the old name stands for a plain node and not for a class
    // derived from it.
    EXPECT_TRUE(NiIsExactKindOf(NiNode, m_kStream.GetObjectAt(0)));
}

TEST_F(StreamLoad, BigEndianFileIsSwapped)
{
    // Everything after the header is big-endian.
    NifBytes kFile;
    // The last argument is the endian byte, where 0 stands for big-endian. The object count is 1.
    kFile.Header(V20_3_0_9, 1, 0);
    auto BE16 = [&](uint16_t us) { kFile.U8(static_cast<uint8_t>(us >> 8)).U8(static_cast<uint8_t>(us)); };
    auto BE32 = [&](uint32_t ui) {
        BE16(static_cast<uint16_t>(ui >> 16));
        BE16(static_cast<uint16_t>(ui));
    };
    // Copies the bits of the float to an integer, so that its bytes can be written highest first
    // like those of any other word.
    auto BEF = [&](float f) {
        uint32_t ui;
        memcpy(&ui, &f, 4);
        BE32(ui);
    };
    BE16(1);
    BE32(6);
    kFile.Raw("NiNode");
    BE16(0);
    // 12 bytes for name, extra data count and controller, 2 for the flags, 12 for the translation,
    // 40 for rotation and scale, and 16 for the last four words make 82.
    BE32(82); // record size
    BE32(0);  // strings
    BE32(0);
    BE32(0); // groups
    BE32(0xFFFFFFFF);
    BE32(0);
    BE32(0xFFFFFFFF);
    BE16(0x0001);
    BEF(7.0f);
    BEF(0);
    BEF(0);
    for (float f : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f})
        BEF(f);
    BE32(0);
    BE32(0xFFFFFFFF);
    BE32(0);
    BE32(0);
    BE32(1);
    BE32(0);
    ASSERT_TRUE(Load(kFile)) << m_kStream.GetLastErrorMessage();
    // A swapped file loads without an error code, but the message text still tells that it was
    // swapped. Callers can't take a non-empty message for a failure.
    EXPECT_EQ(m_kStream.GetLastError(), 0u);
    EXPECT_NE(strstr(m_kStream.GetLastErrorMessage(), "has to be endian swapped"), nullptr);
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Root()->GetTranslate().x, 7.0f);
    // The flags were written as 0x0001. Read without swapping they would be 0x0100, and the node
    // would not be culled.
    EXPECT_TRUE(Root()->GetAppCulled());
}

TEST_F(StreamLoad, NullLinksResolveToNull)
{
    // The node lists one null child, and the first of the two top-level links is null as well.
    NifBytes kFile =
        BuildNif(V20_3_0_9, {"NiNode"}, {{0, NodeRecord(0xFFFFFFFF, 0, {0xFFFFFFFF})}}, {}, {0xFFFFFFFF, 0});
    ASSERT_TRUE(Load(kFile));
    // A null top-level link keeps its index, so the node is found at 1 and not at 0.
    EXPECT_EQ(m_kStream.GetObjectAt(0), nullptr);
    ASSERT_NE(m_kStream.GetObjectAt(1), nullptr);
    EXPECT_EQ(static_cast<NiNode*>(m_kStream.GetObjectAt(1))->GetChildCount(), 0u);
}

TEST_F(StreamLoad, EffectHeldByNoOneLeavesItsNodes)
{
    // Nodes only point at their effects; an effect that nothing holds is
    // gone after the load, also when a node lists it twice.
    NifBytes kNode;
    kNode.U32(0xFFFFFFFF).U32(0).U32(0xFFFFFFFF);
    kNode.U16(0).F32(0).F32(0).F32(0);
    kNode.F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(1);
    // No children, then two effects that are both object 1.
    kNode.U32(0).U32(0xFFFFFFFF).U32(0).U32(2).U32(1).U32(1);
    NifBytes kFile =
        BuildNif(V20_3_0_9, {"NiNode", "TestDynamicEffect"}, {{0, kNode}, {1, NodeRecord(0xFFFFFFFF, 0, {})}}, {}, {0});
    // The effect reads only its scene-object part; the record size skips the rest.
    ASSERT_TRUE(Load(kFile)) << m_kStream.GetLastErrorMessage();
    NiNode* pkRoot = Root();
    ASSERT_NE(pkRoot, nullptr);
    // Both entries must be gone. One left behind would point to an effect that was already
    // released.
    EXPECT_EQ(pkRoot->GetEffectList().GetSize(), 0u);
    // Walks the node's contents once more, which would touch a leftover effect pointer under the
    // sanitizer. The strings are given to the caller, who frees them.
    NiViewerStringsArray kLines(0, 8);
    pkRoot->GetViewerStrings(&kLines);
    NiFreeViewerStrings(kLines);
}

TEST_F(StreamLoad, VertexWeightsAreDroppedAfterLinking)
{
    NifBytes kNode;
    // No name and one extra data, object 1, whose record is empty.
    kNode.U32(0xFFFFFFFF).U32(1).U32(1).U32(0xFFFFFFFF);
    kNode.U16(0).F32(0).F32(0).F32(0);
    kNode.F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(1);
    kNode.U32(0).U32(0xFFFFFFFF).U32(0).U32(0);
    NifBytes kFile = BuildNif(V20_3_0_9, {"NiNode", "NiVertWeightsExtraData"}, {{0, kNode}, {1, NifBytes()}}, {}, {0});
    ASSERT_TRUE(Load(kFile)) << m_kStream.GetLastErrorMessage();
    // The link was good and the load succeeds, yet the node ends up without the object.
    EXPECT_EQ(Root()->GetExtraDataSize(), 0u);
}

// Bad files fail with code 6 ("Corrupt NIF file: ...") and touch nothing
// out of bounds.
TEST_F(StreamLoad, CorruptFilesFail)
{
    struct Case
    {
        const char* m_pcName;
        NifBytes m_kBytes;
    };
    // An integer extra data without a name and with the value 1. It is a sound record, so as a
    // child of a node its class is the one thing wrong with it.
    NifBytes kExtraRecord;
    kExtraRecord.U32(0xFFFFFFFF).U32(1);
    std::vector<Case> kCases = {
        {"child link out of range", BuildNif(V20_3_0_9, {"NiNode"}, {{0, NodeRecord(0xFFFFFFFF, 0, {9})}}, {}, {0})},
        {"top-level link out of range", BuildNif(V20_3_0_9, {"NiNode"}, {{0, NodeRecord(0xFFFFFFFF, 0, {})}}, {}, {3})},
        {"type index out of range", BuildNif(V20_3_0_9, {"NiNode"}, {{4, NodeRecord(0xFFFFFFFF, 0, {})}}, {}, {0})},
        {"string index out of range", BuildNif(V20_3_0_9, {"NiNode"}, {{0, NodeRecord(5, 0, {})}}, {"a"}, {0})},
        {"node is its own child", BuildNif(V20_3_0_9, {"NiNode"}, {{0, NodeRecord(0xFFFFFFFF, 0, {0})}}, {}, {0})},
        {"nodes hold each other",
         BuildNif(V20_3_0_9, {"NiNode"}, {{0, NodeRecord(0xFFFFFFFF, 0, {1})}, {0, NodeRecord(0xFFFFFFFF, 0, {0})}}, {},
                  {0})},
        {"child of the wrong class", BuildNif(V20_3_0_9, {"NiNode", "NiIntegerExtraData"},
                                              {{0, NodeRecord(0xFFFFFFFF, 0, {1})}, {1, kExtraRecord}}, {}, {0})},
    };
    {
        // A record larger than its declared size.
        NifBytes kFile = BuildNif(V20_3_0_9, {"NiNode"}, {{0, NodeRecord(0xFFFFFFFF, 0, {})}}, {}, {0});
        const size_t stSize = 4 + 39 + 2 + 4 + 4 + 2 + 6 + 2;
        (void)stSize;
        kCases.push_back({"record size too small", kFile});
        // Patch the size table entry (right after the type index) to 8.
        std::vector<uint8_t>& kBytes = kCases.back().m_kBytes.Bytes();
        const size_t stSizeAt = std::string("Duvividi File Format, Version x\n").size() + 4 + 1 + 4 + 4 + 2 + 4 + 6 + 2;
        kBytes[stSizeAt] = 8;
        kBytes[stSizeAt + 1] = 0;
    }
    {
        // A shared string longer than the declared longest.
        NifBytes kFile;
        // No objects, no classes, and one string with a declared longest of 2, while "longer" has
        // 6 characters. The group and top-level counts after it are in order, so the string is the
        // only fault.
        kFile.Header(V20_3_0_9, 0).U16(0).U32(1).U32(2).Str("longer").U32(0).U32(0);
        kCases.push_back({"string longer than longest", kFile});
    }
    {
        // Counts far beyond the file.
        NifBytes kHuge;
        // The file ends right after the header, so the count must be measured against the bytes
        // left before memory is set aside for it.
        kHuge.Header(V20_3_0_9, 0x7FFFFFFF);
        kCases.push_back({"object count beyond the file", kHuge});
        NifBytes kStrings;
        // 65535 strings are announced and a single word follows.
        kStrings.Header(V20_3_0_9, 0).U16(0).U32(0xFFFF).U32(10).U32(0);
        kCases.push_back({"string count beyond the file", kStrings});
        NifBytes kLongName;
        kLongName.Header(V20_3_0_9, 1).U16(1).U32(300).Raw(std::string(300, 'N'));
        kCases.push_back({"class name too long", kLongName});
    }
    {
        NifBytes kNode;
        // Nearly 2^32 links are announced and only one word is left in the record.
        kNode.U32(0xFFFFFFFF).U32(0xFFFFFFF0).U32(0);
        kCases.push_back(
            {"extra data count beyond the record", BuildNif(V20_3_0_9, {"NiNode"}, {{0, kNode}}, {}, {0})});
    }
    {
        // Two controllers pointing at each other.
        NifBytes kA;
        // The first word is the next controller: object 0 names object 1 and object 1 names object
        // 0. Following that chain would not end, so the load has to notice the loop.
        kA.U32(1).U16(0x4C).F32(1).F32(0).F32(0).F32(1).U32(0xFFFFFFFF);
        NifBytes kB;
        kB.U32(0).U16(0x4C).F32(1).F32(0).F32(0).F32(1).U32(0xFFFFFFFF);
        kCases.push_back(
            {"controller chain loops", BuildNif(V20_3_0_9, {"TestTimeController"}, {{0, kA}, {0, kB}}, {}, {0})});
    }

    for (Case& kCase : kCases)
    {
        NiStream kStream;
        EXPECT_FALSE(kStream.Load(kCase.m_kBytes.Data(), kCase.m_kBytes.Size())) << kCase.m_pcName;
        EXPECT_EQ(kStream.GetLastError(), static_cast<unsigned int>(NiStream::FILE_CORRUPT)) << kCase.m_pcName;
        EXPECT_NE(strstr(kStream.GetLastErrorMessage(), "Corrupt NIF file"), nullptr) << kCase.m_pcName;
        // Whatever had been created before the fault was found must be gone, so a caller can't
        // pick up a half-linked scene.
        EXPECT_EQ(kStream.GetObjectCount(), 0u) << kCase.m_pcName;
    }
}

TEST_F(StreamLoad, EveryTruncationFails)
{
    NifBytes kFile = ValidFile();
    // From the empty file up to one byte short of the whole. No cut may pass, so the loader must
    // need the very last byte, which belongs to the top-level link.
    for (int iSize = 0; iSize < kFile.Size(); iSize++)
    {
        // A copy of exactly iSize bytes, so that reading past it is caught by
        // the address sanitizer as well.
        std::vector<char> kCut(kFile.Data(), kFile.Data() + iSize);
        NiStream kStream;
        EXPECT_FALSE(kStream.Load(kCut.data(), iSize)) << iSize;
        // The code isn't fixed, because a cut inside the header is reported differently from one
        // behind it.
        EXPECT_NE(kStream.GetLastError(), 0u) << iSize;
    }
}

TEST_F(StreamLoad, BinaryStreamInputIsBoundedToo)
{
    NifBytes kHuge;
    kHuge.Header(V20_3_0_9, 0x7FFFFFFF);
    // Loads through a stream object instead of a buffer and a size. The limit must come from what
    // the stream has left, and the oversized count is refused in the same way.
    NiMemStream kMem(kHuge.Data(), static_cast<unsigned int>(kHuge.Size()));
    EXPECT_FALSE(m_kStream.Load(&kMem));
    EXPECT_EQ(m_kStream.GetLastError(), static_cast<unsigned int>(NiStream::FILE_CORRUPT));

    NifBytes kValid = ValidFile();
    NiMemStream kValidMem(kValid.Data(), static_cast<unsigned int>(kValid.Size()));
    // The same m_kStream is used again after the failure, so a refused file must leave it fit for
    // the next load.
    EXPECT_TRUE(m_kStream.Load(&kValidMem)) << m_kStream.GetLastErrorMessage();
}

TEST_F(StreamLoad, MissingFileFailsWithCode1)
{
    EXPECT_FALSE(m_kStream.Load("no\\such\\file.nif"));
    EXPECT_EQ(m_kStream.GetLastError(), 1u);
    EXPECT_STREQ(m_kStream.GetLastErrorMessage(), "Cannot open file.");
}

TEST(StreamVersion, FromString)
{
    EXPECT_EQ(NiStream::GetVersionFromString("20.3.0.9"), 0x14030009u);
    // Parts that are not given count as 0, so "10.1" reads as 10.1.0.0.
    EXPECT_EQ(NiStream::GetVersionFromString("10.1"), 0x0A010000u);
}
} // namespace

// Updating, saving and releasing a scene recurse once per level: a file nested deeper than
// any real scene is refused as corrupt instead of running out of stack, in either order
// of its records.
TEST_F(StreamLoad, ScenesDeeperThanTheBoundAreCorrupt)
{
    const unsigned int uiBound = NiStream::MAX_SCENE_DEPTH;
    struct Case
    {
        unsigned int m_uiLevels;
        bool m_bParentsFirst;
        bool m_bLoads;
    };
    // The bound itself must load and one level more must not, each in both record orders, as a
    // check that counts depth while reading could miss one of them. 100000 levels show that the
    // check itself doesn't run out of stack.
    const Case akCases[] = {
        {uiBound, true, true},       {uiBound, false, true}, {uiBound + 1, true, false},
        {uiBound + 1, false, false}, {100000, true, false},  {100000, false, false},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(testing::Message() << kCase.m_uiLevels
                                        << (kCase.m_bParentsFirst ? " parents first" : " children first"));
        NiStream kStream;
        const NifBytes kFile = NestedNodes(kCase.m_uiLevels, kCase.m_bParentsFirst);
        ASSERT_EQ(kStream.Load(kFile.Data(), kFile.Size()), kCase.m_bLoads);
        if (!kCase.m_bLoads)
        {
            EXPECT_EQ(kStream.GetLastError(), static_cast<unsigned int>(NiStream::FILE_CORRUPT));
            EXPECT_STREQ(kStream.GetLastErrorMessage(), "Corrupt NIF file: the scene is nested too deeply.");
            EXPECT_EQ(kStream.GetObjectCount(), 0u);
            continue;
        }
        // The deepest scene allowed updates and is released whole.
        NiNodePtr spRoot = NiDynamicCast(NiNode, kStream.GetObjectAt(0));
        ASSERT_NE(spRoot, nullptr);
        spRoot->Update(0.0f);
        kStream.RemoveAllObjects();
    }
}

// The same file, kept in the fuzz corpus of the loader.
TEST_F(StreamLoad, DeepSceneOfTheFuzzCorpusIsRefused)
{
    NiStream kStream;
    // The macro is a string literal that the compiler joins with the path, so the file is found
    // whatever the working directory is. ASSERT is used since the code and message mean nothing
    // after a load that succeeded.
    ASSERT_FALSE(kStream.Load(KESTRAVA_SOURCE_DIR "/tests/data/fuzz/nif/deep-scene.nif"));
    EXPECT_EQ(kStream.GetLastError(), static_cast<unsigned int>(NiStream::FILE_CORRUPT));
    EXPECT_STREQ(kStream.GetLastErrorMessage(), "Corrupt NIF file: the scene is nested too deeply.");
}
