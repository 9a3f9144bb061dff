// The records a binary shader is built from, as the shader-text compiler fills them:
// attributes and their shader-system descriptions, constant-map and user-data entries, packing
// entries, shader descriptions, and the time controller of shaders that read the time.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/main/NiNode.h"
#include "engine/main/NiShaderDesc.h"
#include "engine/main/NiTriShape.h"
#include "engine/shaders/d3d10/NiD3D10ShaderLibrary.h"
#include "engine/shaders/effects/NiTimeSyncController.h"
#include "engine/shaders/nsb/NSBAttributeDesc.h"
#include "engine/shaders/nsb/NSBConstantMap.h"
#include "engine/shaders/nsb/NSBPackingDef.h"
#include "support/ShaderFactoryAside.h"

namespace
{

// Attribute names are unique without regard to case or type: the float "TINT" is refused because
// the colour "Tint" came first. A refused call leaves the table as it was, so only Tint, Plain,
// Unranged and Arr are counted at the end.
TEST(NSBRecords, AttributeAddersKeepFirstNamesAndTheirRanges)
{
    ShaderFactoryAside aside;
    NSBAttributeTable table;
    const float rgb[3] = {0.1f, 0.2f, 0.3f}, low[3] = {0, 0, 0}, high[3] = {1, 1, 1};
    EXPECT_TRUE(table.AddAttribDesc_Color("Tint", "described", false, rgb, low, high));
    EXPECT_FALSE(table.AddAttribDesc_Float("TINT", nullptr, false, 1.0f, 0.0f, 2.0f));
    EXPECT_TRUE(table.AddAttribDesc_UnsignedInt("Plain", nullptr, true, 4, 1, 0));
    // The same zeros serve as value, low and high, so the range has no width and the attribute
    // counts as unranged.
    EXPECT_TRUE(table.AddAttribDesc_Point2("Unranged", nullptr, false, low, low, low));
    const float values[8] = {};
    // The array adder checks the element type before it stores anything. These five types are
    // refused, and because nothing was added under the name, "Arr" is still free for the accepted
    // call with type 5.
    for (uint32_t refused : {8u, 9u, 12u, 13u, 2u})
        EXPECT_FALSE(table.AddAttribDesc_Array("Arr", nullptr, false, refused, 2, values)) << refused;
    EXPECT_TRUE(table.AddAttribDesc_Array("Arr", nullptr, false, 5, 4, values));
    ASSERT_EQ(table.GetAttributeCount(), 4u);

    const NSBAttributeDesc* tint = table.GetAttributeByName("tint");
    EXPECT_EQ(tint->GetDescription(), nullptr) << "the adders keep no description";
    float colour[4] = {}, lowA[4] = {}, highA[4] = {};
    ASSERT_TRUE(tint->GetValue_Floats(NiShaderAttributeDesc::ATTRIB_TYPE_COLOR, colour));
    ASSERT_TRUE(tint->GetRange_Floats(NiShaderAttributeDesc::ATTRIB_TYPE_COLOR, lowA, highA));
    // The colour was given as three floats but is stored with four. The missing alpha is filled
    // with 1 in the value and at both ends of the range, so even the low end reads 0, 0, 0, 1.
    EXPECT_EQ(colour[3], 1.0f);
    EXPECT_EQ(lowA[3], 1.0f);
    EXPECT_EQ(highA[3], 1.0f);
    EXPECT_TRUE(tint->IsRanged());
    EXPECT_FALSE(table.GetAttributeByName("Plain")->IsRanged()) << "high 0 means no range";
    EXPECT_TRUE(table.GetAttributeByName("Plain")->IsHidden());
    EXPECT_FALSE(table.GetAttributeByName("Unranged")->IsRanged());
    uint32_t type = 0, size = 0, count = 0;
    ASSERT_TRUE(table.GetAttributeByName("Arr")->GetValue_Array(type, size, count));
    // The element size is derived from type 5, not passed in: 8 bytes an element, so four elements
    // take 32 bytes, exactly the eight floats of the source array.
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(count, 4u);
}

// GetShaderAttributeDesc turns a record into the description that the shader system works with.
// The typed getters must then return the same value, range and hidden flag in the engine's own
// types.
TEST(NSBRecords, AttributesDescribeThemselvesToTheShaderSystem)
{
    NSBAttributeTable table;
    const float rgba[4] = {1, 0.5f, 0.25f, 0.75f}, low[4] = {0, 0, 0, 0}, high[4] = {1, 1, 1, 1};
    const float m3[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    table.AddAttribDesc_ColorA("Glow", nullptr, false, rgba, low, high);
    table.AddAttribDesc_Matrix3("Turn", nullptr, false, m3);
    table.AddAttribDesc_Texture("Detail", nullptr, false, 3, "detail.dds");
    table.AddAttribDesc_Float("Gloss", nullptr, true, 0.5f, 0.0f, 4.0f);

    NiShaderAttributeDescPtr glow = table.GetAttributeByName("Glow")->GetShaderAttributeDesc();
    NiColorA colour, lo, hi;
    ASSERT_TRUE(glow->GetValue_Color(colour));
    EXPECT_EQ(colour.a, 0.75f);
    EXPECT_TRUE(glow->IsRanged());
    ASSERT_TRUE(glow->GetRange_Color(lo, hi));
    EXPECT_EQ(hi.g, 1.0f);
    NiShaderAttributeDescPtr turn = table.GetAttributeByName("Turn")->GetShaderAttributeDesc();
    NiMatrix3 matrix;
    ASSERT_TRUE(turn->GetValue_Matrix3(matrix));
    // The nine floats are taken row by row. Entry (1, 2) is index 1 * 3 + 2 = 5, which holds 6;
    // read by columns it would be index 7, which holds 8.
    EXPECT_EQ(matrix.GetEntry(1, 2), 6.0f);
    NiShaderAttributeDescPtr detail = table.GetAttributeByName("Detail")->GetShaderAttributeDesc();
    uint32_t slot = 0;
    const char* map = nullptr;
    ASSERT_TRUE(detail->GetValue_Texture(slot, map));
    EXPECT_EQ(slot, 3u);
    EXPECT_STREQ(map, "detail.dds");
    NiShaderAttributeDescPtr gloss = table.GetAttributeByName("Gloss")->GetShaderAttributeDesc();
    EXPECT_TRUE(gloss->IsHidden());
    float fLow = 0, fHigh = 0;
    ASSERT_TRUE(gloss->GetRange_Float(fLow, fHigh));
    EXPECT_EQ(fHigh, 4.0f);
    // A record that was never given a type or value yields null, not an empty description, so
    // callers have to check the result.
    NSBAttributeDesc undefined;
    EXPECT_EQ(undefined.GetShaderAttributeDesc(), nullptr);
}

// A constant map may hold one key several times, while a user-data block may not. Both store the
// same entry type, so the difference lies in how their adders look for duplicates.
TEST(NSBRecords, ConstantMapAndUserDataEntries)
{
    ShaderFactoryAside aside;
    NSBConstantMapPtr map = new NSBConstantMap(0);
    EXPECT_TRUE(map->AddEntry("Gloss", 0x30000004, 0, 2, 1, nullptr, 0, 0, nullptr));
    EXPECT_TRUE(map->AddEntry("Gloss", 0x30000007, 0, 2, 1, nullptr, 0, 0, nullptr)) << "other flags";
    // Key, flags and extra data together decide what a duplicate is. The register is not compared:
    // asking for register 5 instead of 2 does not make this a new entry.
    EXPECT_FALSE(map->AddEntry("Gloss", 0x30000004, 0, 5, 1, nullptr, 0, 0, nullptr)) << "same flags and extra";
    EXPECT_TRUE(map->AddEntry("Gloss", 0x30000004, 1, 5, 1, nullptr, 0, 0, nullptr)) << "other extra";
    // With three "Gloss" entries in the map, the lookup by name gives the first one added.
    EXPECT_EQ(map->GetEntryIndex("Gloss"), 0);
    EXPECT_EQ(map->GetEntryIndex("gloss"), -1) << "keys are exact";
    // The first argument is a mask, and each platform bit in it gets its own entry: 0x02 and 0x20
    // here. The next call finds 0x02 taken and returns false, yet still adds the entry for 0x08,
    // so false does not mean that nothing changed.
    EXPECT_TRUE(map->AddPlatformSpecificEntry(0x02 | 0x20, "Bones", 0x20000000, 0, 8, 60, nullptr, 0, 0, nullptr));
    EXPECT_FALSE(map->AddPlatformSpecificEntry(0x02 | 0x08, "Bones", 0x20000000, 0, 8, 60, nullptr, 0, 0, nullptr));
    EXPECT_NE(map->GetPlatformEntryByKey(0x08, "Bones"), nullptr) << "the free platform still took it";
    // Three "Gloss" entries plus "Bones" for 0x02, 0x20 and 0x08 make six: the total includes the
    // platform entries.
    EXPECT_EQ(map->GetTotalEntryCount(), 6u);

    const uint32_t words[2] = {1, 2};
    NSBUserDefinedDataSetPtr set = new NSBUserDefinedDataSet;
    NSBUserDefinedDataBlock* block = set->GetBlock("Game", true);
    // Block names ignore case, unlike the keys of a constant map. The second argument asks for a
    // missing block to be made; as the block exists already, the count stays at one.
    EXPECT_EQ(set->GetBlock("GAME", true), block) << "found again (and warned about)";
    EXPECT_EQ(set->GetBlockCount(), 1u);
    EXPECT_EQ(set->GetBlock("Other", false), nullptr);
    EXPECT_TRUE(block->AddEntry("Words", 0x10000003, 8, 4, words));
    EXPECT_FALSE(block->AddEntry("Words", 0x10000000, 8, 4, words)) << "user data keys are unique";
    const NSBConstantMap::NSBCM_Entry* entry = block->GetEntryByKey("Words");
    // User data belongs to no shader register, so the entry reports the all-ones value for it and
    // a register count of 1.
    EXPECT_EQ(entry->GetShaderRegister(), 0xFFFFFFFFu);
    EXPECT_EQ(entry->GetRegisterCount(), 1u);
    EXPECT_EQ(static_cast<const uint32_t*>(entry->GetDataSource())[1], 2u);
    // The entry keeps its own copy of the two words, so the caller's array need not outlive the
    // call.
    EXPECT_NE(entry->GetDataSource(), words) << "copied";
}

// Stream and register, the first two arguments, identify a packing entry. The second call for
// stream 0 and register 1 therefore replaces the contents of the first and still returns true; it
// neither fails nor adds an entry.
TEST(NSBRecords, PackingEntriesOfOneStreamAndRegisterAreOverwritten)
{
    ShaderFactoryAside aside;
    NSBPackingDef def("PD");
    EXPECT_TRUE(def.AddPackingEntry(0, 1, 0, 2, 0, 0, 0));
    EXPECT_TRUE(def.AddPackingEntry(0, 1, 3, 1, 0, 3, 1));
    ASSERT_EQ(def.GetEntryCount(), 1u);
    EXPECT_EQ(def.GetEntry(0)->m_uiInput, 3u);
    EXPECT_EQ(def.GetEntry(0)->m_uiUsageIndex, 1u);
    EXPECT_FALSE(def.AddPackingEntry(16, 0, 0, 2, 0, 0, 0)) << "streams 16 and above";
    EXPECT_EQ(def.GetEntryCount(), 1u);

    // The name lookups answer "UNKNOWN" for a number without a name, never null in these cases, so
    // the result can be printed directly. ConvertPackingType signals failure with 0xFFFFFFFF
    // instead, and a type can have a name and still not convert, as 8 shows.
    EXPECT_STREQ(NSBPackingDef::GetPackingTypeName(13), "NormShort4");
    EXPECT_STREQ(NSBPackingDef::GetPackingTypeName(22), "UNKNOWN");
    EXPECT_STREQ(NSBPackingDef::GetPackingTypeTextName(8), "PDT_SHORT3");
    EXPECT_EQ(NSBPackingDef::ConvertPackingType(8), 0xFFFFFFFFu);
    EXPECT_EQ(NSBPackingDef::ConvertPackingType(26), 16u);
    EXPECT_STREQ(NSBPackingDef::GetParameterName(0x80000003u), "ExtraData");
    EXPECT_STREQ(NSBPackingDef::GetParameterName(14), "NiBinormal");
    EXPECT_STREQ(NSBPackingDef::GetParameterName(15), "UNKNOWN");
}

// Setting slot 3 of an empty description makes the slot list grow to four, and slots 0 to 2 stay
// null. Whoever walks the slots by count must expect such gaps.
TEST(NSBRecords, ShaderDescriptionsKeepSlotsAndAttributes)
{
    NiShaderDescPtr desc = new NiShaderDesc;
    desc->SetImplementationDescription(3, new NiShaderRequirementDesc);
    EXPECT_EQ(desc->GetImplementationSlotCount(), 4u);
    for (unsigned int i = 0; i < 3; i++)
        EXPECT_EQ(desc->GetImplementationDescription(i), nullptr);
    EXPECT_NE(desc->GetImplementationDescription(3), nullptr);
    // A null attribute is ignored: the count below is 2, not 3.
    desc->AddAttribute(nullptr);
    NiShaderAttributeDesc* a = new NiShaderAttributeDesc;
    a->SetName("A");
    NiShaderAttributeDesc* b = new NiShaderAttributeDesc;
    b->SetName("B");
    desc->AddAttribute(a);
    desc->AddAttribute(b);
    ASSERT_EQ(desc->GetAttributeCount(), 2u);
    // The newest attribute comes first, so B, added last, has index 0. Code that goes by index
    // must not assume the order of adding.
    EXPECT_STREQ(desc->GetAttributeAt(0)->GetName(), "B");
    EXPECT_STREQ(desc->GetAttributeAt(1)->GetName(), "A");
    EXPECT_EQ(desc->GetAttribute("A"), a);
    // Names are compared exactly here, while the attribute table above ignores case. A null name
    // finds nothing and does no harm.
    EXPECT_EQ(desc->GetAttribute("a"), nullptr);
    EXPECT_EQ(desc->GetAttribute(static_cast<const char*>(nullptr)), nullptr);
}

// The base class finds and releases no shaders: GetShader gives null and ReleaseShader false. What
// it does manage is a counted reference to its library description.
TEST(NSBRecords, TheDirect3D10LibraryBaseHoldsOnlyItsDescription)
{
    NiD3D10ShaderLibraryPtr library = new NiD3D10ShaderLibrary("NSBShaderLib");
    EXPECT_STREQ(library->GetName(), "NSBShaderLib");
    EXPECT_EQ(library->GetShaderLibraryDesc(), nullptr);
    EXPECT_EQ(library->GetShader(nullptr, "Any", 0), nullptr);
    EXPECT_FALSE(library->ReleaseShader("Any", 0));
    NiShaderLibraryDescPtr desc = new NiShaderLibraryDesc;
    library->SetShaderLibraryDesc(desc);
    // Setting the same description again must neither drop it nor count it twice. One reference is
    // held by the test and one by the library, hence 2.
    library->SetShaderLibraryDesc(desc);
    EXPECT_EQ(library->GetShaderLibraryDesc(), desc);
    EXPECT_EQ(desc->GetRefCount(), 2u);
    // Dropping the last pointer destroys the library, which gives its reference back; the test's
    // own is the one left.
    library = nullptr;
    EXPECT_EQ(desc->GetRefCount(), 1u);
}

// The controller writes the time it is updated with into a float extra data on its target. Only
// geometry is a valid target, so the node is refused and the shape accepted.
TEST(NSBRecords, TimeSyncControllersKeepTheGeometryTime)
{
    NiPointer<NiNode> parent = new NiNode;
    NiPointer<NiTriShape> shape = new NiTriShape(static_cast<NiTriShapeData*>(nullptr));
    parent->AttachChild(shape);
    NiTimeSyncControllerPtr controller = new NiTimeSyncController;
    EXPECT_EQ(controller->GetBeginKeyTime(), 0.0f);
    EXPECT_FALSE(controller->GetComputeScaledTime());
    EXPECT_FALSE(controller->IsStreamable());
    EXPECT_FALSE(controller->IsTargetTypeValid(parent));
    EXPECT_TRUE(controller->IsTargetTypeValid(shape));

    controller->SetTarget(shape);
    NiFloatExtraData* time = NiDynamicCast(NiFloatExtraData, shape->GetExtraData("DUV_UpdateTime"));
    ASSERT_NE(time, nullptr) << "made as soon as the controller targets the geometry";
    EXPECT_EQ(time->GetValue(), 0.0f);
    EXPECT_TRUE(NiTimeSyncController::HasController(shape));

    controller->Update(2.5f);
    EXPECT_EQ(time->GetValue(), 2.5f);
    // The value 9 is planted to show whether Update writes at all: a skipped update leaves it in
    // place, a forced one puts 2.5 back. Without it both cases would read 2.5.
    time->SetValue(9.0f);
    controller->Update(2.5f);
    EXPECT_EQ(time->GetValue(), 9.0f) << "the same time again is skipped";
    controller->SetForceUpdate(true);
    controller->Update(2.5f);
    EXPECT_EQ(time->GetValue(), 2.5f) << "unless forced";

    // A second controller shares the geometry's one extra data.
    NiTimeSyncControllerPtr second = new NiTimeSyncController;
    second->SetTarget(shape);
    // SetTarget looks for extra data of that name before making any, so two controllers on one
    // shape write to the same object and the shape's list does not grow.
    EXPECT_EQ(second->GetExtraData(), time);
    EXPECT_EQ(shape->GetExtraDataSize(), 1u);

    // The clone starts without extra data. A copied pointer would make it write its time into the
    // geometry of the original.
    NiCloningProcess cloning;
    NiTimeSyncControllerPtr clone = static_cast<NiTimeSyncController*>(controller->CreateClone(cloning));
    EXPECT_EQ(clone->GetExtraData(), nullptr) << "found again when the clone gets its target";
}

} // namespace
