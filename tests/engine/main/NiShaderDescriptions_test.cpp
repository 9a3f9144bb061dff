/*
 * Checks shader requirement, library and attribute descriptions purely through their public
 * methods, with no renderer and no shader files. Requirement tests start from a fresh object and
 * follow version ranges, platform bits and names; the library test follows slots and reference
 * counts. Attribute tests write through a typed setter and read back through a getter whose bool
 * result tells whether the stored type and the caller's buffer size fit. Many of them reuse one
 * attribute for several types in a row, so a step can also depend on how the previous value was
 * dropped.
 */
#include "engine/main/NiShaderAttributeDesc.h"
#include "engine/main/NiShaderLibraryDesc.h"

#include <gtest/gtest.h>

#include <cstring>

using Attrib = NiShaderAttributeDesc;

TEST(NiShaderRequirementDesc, StartsWithEmptyRangesAndNoPlatform)
{
    NiShaderRequirementDesc kDesc;
    // An empty range is a minimum of 0xFFFFFFFF with a maximum of 0. The first version added is
    // below the one and above the other, so it becomes both ends without a special case.
    EXPECT_EQ(kDesc.GetMinVertexShaderVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(kDesc.GetMaxVertexShaderVersion(), 0u);
    EXPECT_EQ(kDesc.GetMinGeometryShaderVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(kDesc.GetMaxGeometryShaderVersion(), 0u);
    EXPECT_EQ(kDesc.GetMinPixelShaderVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(kDesc.GetMaxPixelShaderVersion(), 0u);
    EXPECT_EQ(kDesc.GetMinUserDefinedVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(kDesc.GetMaxUserDefinedVersion(), 0u);
    EXPECT_EQ(kDesc.GetPlatformFlags(), 0u);
    EXPECT_EQ(kDesc.GetBinormalTangentUVSource(), 0xFFFF);
    EXPECT_FALSE(kDesc.GetSoftwareVPFallback());
    EXPECT_FALSE(kDesc.GetSoftwareVPRequired());
    // Strings that were never set read as null, not as "", so callers have to test the pointer.
    EXPECT_EQ(kDesc.GetName(), nullptr);
    EXPECT_EQ(kDesc.GetDescription(), nullptr);
}

TEST(NiShaderRequirementDesc, VersionsWidenTheirOwnRangeInAnyOrder)
{
    struct Case
    {
        const char* pcWhat;
        // Pointers to members let one loop body run the same checks on all four shader kinds; a
        // new kind needs only another row, plus a new count of untouched kinds below.
        void (NiShaderRequirementDesc::*pfnAdd)(uint32_t);
        uint32_t (NiShaderRequirementDesc::*pfnMin)() const;
        uint32_t (NiShaderRequirementDesc::*pfnMax)() const;
    };
    const Case akCases[] = {
        {"vertex", &NiShaderRequirementDesc::AddVertexShaderVersion,
         &NiShaderRequirementDesc::GetMinVertexShaderVersion, &NiShaderRequirementDesc::GetMaxVertexShaderVersion},
        {"geometry", &NiShaderRequirementDesc::AddGeometryShaderVersion,
         &NiShaderRequirementDesc::GetMinGeometryShaderVersion, &NiShaderRequirementDesc::GetMaxGeometryShaderVersion},
        {"pixel", &NiShaderRequirementDesc::AddPixelShaderVersion, &NiShaderRequirementDesc::GetMinPixelShaderVersion,
         &NiShaderRequirementDesc::GetMaxPixelShaderVersion},
        {"user", &NiShaderRequirementDesc::AddUserDefinedVersion, &NiShaderRequirementDesc::GetMinUserDefinedVersion,
         &NiShaderRequirementDesc::GetMaxUserDefinedVersion},
    };
    // Each order holds both extremes and one repeat. In the first, the closing 0xFFFE0200 must not
    // raise the minimum again; in the second, the closing 0xFFFE0101 must not lower the maximum.
    const uint32_t aauiOrders[][3] = {{0xFFFE0200u, 0xFFFE0101u, 0xFFFE0200u},
                                      {0xFFFE0101u, 0xFFFE0200u, 0xFFFE0101u},
                                      {0xFFFE0101u, 0xFFFE0101u, 0xFFFE0200u}};
    for (const Case& kCase : akCases)
    {
        for (const auto& auiOrder : aauiOrders)
        {
            // A new description for each order, because a range widened by an earlier order would
            // already have the expected ends.
            NiShaderRequirementDesc kDesc;
            for (uint32_t uiVersion : auiOrder)
                (kDesc.*kCase.pfnAdd)(uiVersion);
            EXPECT_EQ((kDesc.*kCase.pfnMin)(), 0xFFFE0101u) << kCase.pcWhat;
            EXPECT_EQ((kDesc.*kCase.pfnMax)(), 0xFFFE0200u) << kCase.pcWhat;
            // The other kinds stay empty.
            unsigned int uiEmpty = 0;
            // Both loops bind references into the same array, so comparing addresses skips the
            // kind under test. The other three must still hold the empty range, which catches an
            // add that writes to a neighbour's fields.
            for (const Case& kOther : akCases)
                if (&kOther != &kCase && (kDesc.*kOther.pfnMin)() == 0xFFFFFFFFu && (kDesc.*kOther.pfnMax)() == 0)
                    uiEmpty++;
            EXPECT_EQ(uiEmpty, 3u) << kCase.pcWhat;
        }
    }
}

TEST(NiShaderRequirementDesc, PlatformBitsAreSetAndClearedAlone)
{
    NiShaderRequirementDesc kDesc;
    kDesc.AddPlatformFlags(NiShaderRequirementDesc::NISHADER_DX9 | NiShaderRequirementDesc::NISHADER_XENON |
                           NiShaderRequirementDesc::NISHADER_D3D10);
    EXPECT_TRUE(kDesc.SupportsDX9() && kDesc.SupportsXenon() && kDesc.SupportsD3D10());
    // The masks that follow give the bits: 0x22 is left once Xenon is cleared, so DX9 and D3D10
    // share it, and 0x08 is Xenon.
    kDesc.SetSupportsXenon(false);
    EXPECT_EQ(kDesc.GetPlatformFlags(), 0x22u);
    kDesc.SetSupportsXenon(true);
    // Removal takes a mask and can clear several bits at once: 0x2A without 0x22 leaves 0x08.
    kDesc.RemovePlatformFlags(0x22);
    EXPECT_EQ(kDesc.GetPlatformFlags(), 0x08u);
    kDesc.SetSupportsDX9(true);
    kDesc.SetSupportsD3D10(true);
    // D3D10 stays set when DX9 is cleared: 0x08 plus 0x20 is 0x28.
    kDesc.SetSupportsDX9(false);
    EXPECT_EQ(kDesc.GetPlatformFlags(), 0x28u);
}

TEST(NiShaderRequirementDesc, NamesAreOwnedCopiesAndEmptyMeansNone)
{
    NiShaderRequirementDesc kDesc;
    char acName[] = "Skinned";
    kDesc.SetName(acName);
    // Changing the caller's buffer after the call shows that the description keeps its own copy.
    acName[0] = 'X';
    EXPECT_STREQ(kDesc.GetName(), "Skinned");
    kDesc.SetName("Rigid");
    EXPECT_STREQ(kDesc.GetName(), "Rigid");
    kDesc.SetName("");
    EXPECT_EQ(kDesc.GetName(), nullptr);
    // A real name is set again first, so that the null below has something to clear; after the
    // empty string the name was already null.
    kDesc.SetName("Rigid");
    kDesc.SetName(nullptr);
    EXPECT_EQ(kDesc.GetName(), nullptr);
    kDesc.SetDescription("two lights");
    EXPECT_STREQ(kDesc.GetDescription(), "two lights");
    kDesc.SetDescription("");
    EXPECT_EQ(kDesc.GetDescription(), nullptr);
}

TEST(NiShaderLibraryDesc, AddedDescriptionsFillTheFirstEmptySlot)
{
    NiShaderLibraryDescPtr spLibrary = new NiShaderLibraryDesc;
    EXPECT_FALSE(spLibrary->AddShaderDesc(nullptr));
    // The array keeps one reference to each description, so a count of 1 later means that the
    // library holds none.
    NiShaderDescPtr aspDescs[4] = {new NiShaderDesc, new NiShaderDesc, new NiShaderDesc, new NiShaderDesc};
    for (unsigned int ui = 0; ui < 3; ui++)
        EXPECT_TRUE(spLibrary->AddShaderDesc(aspDescs[ui]));
    // Removal empties the slot without moving the later ones: two descriptions remain in three
    // slots, and the library's reference to the removed one is gone.
    spLibrary->RemoveShaderDesc(1);
    EXPECT_EQ(spLibrary->GetShaderCount(), 2u);
    EXPECT_EQ(aspDescs[1]->GetRefCount(), 1u);
    // The fourth description goes into the hole at index 1 instead of being appended, so the slot
    // count stays 3. An index is therefore reused after a removal and does not identify a
    // description for good.
    EXPECT_TRUE(spLibrary->AddShaderDesc(aspDescs[3]));
    EXPECT_EQ(spLibrary->GetShaderSlotCount(), 3u);
    EXPECT_EQ(spLibrary->GetShaderDesc(1), aspDescs[3]);
    // An index past the last slot gives null.
    EXPECT_EQ(spLibrary->GetShaderDesc(7), nullptr);
    // Dropping the library must release the descriptions still in its slots, which brings all four
    // back to the array's single reference.
    spLibrary = nullptr;
    for (const NiShaderDescPtr& spDesc : aspDescs)
        EXPECT_EQ(spDesc->GetRefCount(), 1u);
}

TEST(NiShaderAttributeDesc, GettersRefuseOtherTypesAndLeaveTheirOutput)
{
    Attrib kDesc;
    kDesc.SetValue_Point3(NiPoint3(1.0f, 2.0f, 3.0f));
    // The starting values of the outputs differ from anything a wrong read of the point (1, 2, 3)
    // would plausibly leave, so a refused getter that still writes is noticed.
    float fValue = 7.0f;
    EXPECT_FALSE(kDesc.GetValue_Float(fValue));
    EXPECT_EQ(fValue, 7.0f);
    bool bValue = true;
    EXPECT_FALSE(kDesc.GetValue_Bool(bValue));
    EXPECT_TRUE(bValue);
    uint32_t uiValue = 9;
    EXPECT_FALSE(kDesc.GetValue_UnsignedInt(uiValue));
    EXPECT_EQ(uiValue, 9u);
    NiPoint3 kPoint;
    // Reading the point last also shows that the refused calls left the stored value alone.
    ASSERT_TRUE(kDesc.GetValue_Point3(kPoint));
    EXPECT_EQ(kPoint, NiPoint3(1.0f, 2.0f, 3.0f));
}

TEST(NiShaderAttributeDesc, ValuesReadBackInTheirStorage)
{
    Attrib kDesc;
    // A colour given without alpha is stored as four components, with alpha filled in as 1.
    kDesc.SetValue_Color(NiColor(0.5f, 0.5f, 0.5f));
    NiColorA kColor;
    ASSERT_TRUE(kDesc.GetValue_Color(kColor));
    EXPECT_EQ(kColor, NiColorA(0.5f, 0.5f, 0.5f, 1.0f));

    NiMatrix3 kMatrix;
    // The entries run from 1 to 9 and all differ, so swapped rows and columns show: entry (1, 2)
    // is 6 while entry (2, 1) is 8.
    for (unsigned int uiRow = 0; uiRow < 3; uiRow++)
        for (unsigned int uiCol = 0; uiCol < 3; uiCol++)
            kMatrix.SetEntry(uiRow, uiCol, float(uiRow * 3 + uiCol + 1));
    kDesc.SetValue_Matrix3(kMatrix);
    NiMatrix3 kBack;
    ASSERT_TRUE(kDesc.GetValue_Matrix3(kBack));
    for (unsigned int uiRow = 0; uiRow < 3; uiRow++)
        for (unsigned int uiCol = 0; uiCol < 3; uiCol++)
            EXPECT_EQ(kBack.GetEntry(uiRow, uiCol), float(uiRow * 3 + uiCol + 1));

    float afMatrix4[16];
    for (unsigned int ui = 0; ui < 16; ui++)
        afMatrix4[ui] = float(ui) * 0.25f;
    kDesc.SetValue_Matrix4(afMatrix4);
    float afOut[16] = {};
    // The size is in bytes, and 16 floats need 64. At 63 the call must refuse before it writes
    // anything. Element 1 is checked because its source is 0.25; element 0 is 0 in the source as
    // well and would prove nothing.
    EXPECT_FALSE(kDesc.GetValue_Matrix4(afOut, 63));
    EXPECT_EQ(afOut[1], 0.0f);
    ASSERT_TRUE(kDesc.GetValue_Matrix4(afOut, 64));
    EXPECT_EQ(std::memcmp(afOut, afMatrix4, 64), 0);

    const float afPoint4[4] = {1, 2, 3, 4};
    kDesc.SetValue_Point4(afPoint4);
    float afPointOut[4] = {};
    ASSERT_TRUE(kDesc.GetValue_Point4(afPointOut));
    EXPECT_EQ(std::memcmp(afPointOut, afPoint4, sizeof(afPoint4)), 0);
}

TEST(NiShaderAttributeDesc, StringBufferGrowsIsReusedAndIsFreed)
{
    Attrib kDesc;
    struct Step
    {
        const char* pcText;
        uint32_t uiCapacity;
    };
    // The capacity counts the terminator: "abc" needs 4 and "abcdef" 7. The shorter "ab" keeps the
    // 7 bytes, so the next "abcdef" fits without growth. An empty or null string frees the buffer,
    // which is why "xy" then starts again at 3.
    const Step akSteps[] = {{"abc", 4}, {"abcdef", 7}, {"ab", 7}, {"abcdef", 7}, {"", 0}, {"xy", 3}, {nullptr, 0}};
    for (const Step& kStep : akSteps)
    {
        kDesc.SetValue_String(kStep.pcText);
        EXPECT_EQ(kDesc.GetStringCapacity(), kStep.uiCapacity) << (kStep.pcText ? kStep.pcText : "(null)");
        // An empty string is still a string value: the getter returns true and must write null.
        // The preset text would show a getter that succeeds without writing.
        const char* pcValue = "unset";
        ASSERT_TRUE(kDesc.GetValue_String(pcValue));
        if (kStep.pcText && *kStep.pcText)
            EXPECT_STREQ(pcValue, kStep.pcText);
        else
            EXPECT_EQ(pcValue, nullptr);
    }
    kDesc.SetValue_String("text");
    // Switching to another type gives up the string buffer, and the string getter refuses from
    // then on.
    kDesc.SetValue_Bool(true);
    EXPECT_EQ(kDesc.GetStringCapacity(), 0u);
    const char* pcValue = nullptr;
    EXPECT_FALSE(kDesc.GetValue_String(pcValue));
    kDesc.SetValue_String("back");
    ASSERT_TRUE(kDesc.GetValue_String(pcValue));
    EXPECT_STREQ(pcValue, "back");
}

TEST(NiShaderAttributeDesc, TextureNamesAreCopied)
{
    Attrib kDesc;
    kDesc.SetValue_Texture(3, "Base");
    // The second name is longer than the first, so the buffer has to grow from 5 bytes to 12, the
    // 11 characters and the terminator.
    kDesc.SetValue_Texture(4, "Longer name");
    uint32_t uiSlot = 0;
    const char* pcName = nullptr;
    ASSERT_TRUE(kDesc.GetValue_Texture(uiSlot, pcName));
    EXPECT_EQ(uiSlot, 4u);
    EXPECT_STREQ(pcName, "Longer name");
    EXPECT_EQ(kDesc.GetTextureMapCapacity(), 12u);
    // With an empty name the value remains a texture, so the getter succeeds and gives a null
    // name.
    kDesc.SetValue_Texture(5, "");
    ASSERT_TRUE(kDesc.GetValue_Texture(uiSlot, pcName));
    EXPECT_EQ(pcName, nullptr);
}

TEST(NiShaderAttributeDesc, ArraysCopyTheirDataAndRangeWithinTheirSize)
{
    Attrib kDesc;
    const float afData[6] = {1, 2, 3, 4, 5, 6};
    // The element size and count come after the data and type: 2 elements of 12 bytes make the 24
    // bytes that the copies below need.
    kDesc.SetValue_Array(afData, Attrib::ATTRIB_TYPE_POINT3, 12, 2);
    Attrib::AttributeType eType = Attrib::ATTRIB_TYPE_UNDEFINED;
    uint32_t uiSize = 0, uiCount = 0;
    ASSERT_TRUE(kDesc.GetValue_Array(eType, uiSize, uiCount));
    EXPECT_EQ(eType, Attrib::ATTRIB_TYPE_POINT3);
    EXPECT_EQ(uiSize, 12u);
    EXPECT_EQ(uiCount, 2u);
    float afOut[6] = {};
    EXPECT_FALSE(kDesc.GetArrayData(afOut, 23));
    ASSERT_TRUE(kDesc.GetArrayData(afOut, 24));
    EXPECT_EQ(std::memcmp(afOut, afData, 24), 0);

    // The range holds exactly as many bytes as the value (ASan sees an over-read of the
    // callers' buffers otherwise).
    const float afLow[6] = {0, 0, 0, 0, 0, 0};
    const float afHigh[6] = {9, 9, 9, 9, 9, 9};
    // Three elements do not match the stored two, so the range is refused, and the read that
    // follows shows that nothing of it was kept.
    EXPECT_FALSE(kDesc.SetRange_Array(12, 3, afLow, afHigh));
    float afLowOut[6] = {}, afHighOut[6] = {};
    EXPECT_FALSE(kDesc.GetRange_Array(afLowOut, afHighOut, 24));
    ASSERT_TRUE(kDesc.SetRange_Array(12, 2, afLow, afHigh));
    ASSERT_TRUE(kDesc.GetRange_Array(afLowOut, afHighOut, 24));
    // The last float of the 24 bytes proves that the whole upper bound was copied.
    EXPECT_EQ(afHighOut[5], 9.0f);

    const float afLonger[9] = {1, 1, 1, 2, 2, 2, 3, 3, 3};
    // The same attribute takes a longer array, 36 bytes instead of 24; the ninth float is right
    // only if the storage grew with it.
    kDesc.SetValue_Array(afLonger, Attrib::ATTRIB_TYPE_POINT3, 12, 3);
    float afOut3[9] = {};
    ASSERT_TRUE(kDesc.GetArrayData(afOut3, sizeof(afOut3)));
    EXPECT_EQ(afOut3[8], 3.0f);

    kDesc.SetValue_Float(1.0f);
    EXPECT_FALSE(kDesc.GetArrayData(afOut3, sizeof(afOut3)));
}

TEST(NiShaderAttributeDesc, RangesAreAcceptedOnlyForTheirTypes)
{
    Attrib kDesc;
    kDesc.SetValue_Float(0.5f);
    EXPECT_TRUE(kDesc.SetRange_Float(0.0f, 1.0f));
    EXPECT_FALSE(kDesc.SetRange_UnsignedInt(0, 1));
    EXPECT_FALSE(kDesc.SetRange_Color(NiColor(0, 0, 0), NiColor(1, 1, 1)));
    // A string value accepts an unsigned integer range, although the float above refused one.
    kDesc.SetValue_String("mode");
    EXPECT_TRUE(kDesc.SetRange_UnsignedInt(2, 5));
    kDesc.SetValue_Color(NiColorA(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_TRUE(kDesc.SetRange_Color(NiColor(0, 0, 0), NiColor(1, 1, 1)));
    NiColorA kLow, kHigh;
    ASSERT_TRUE(kDesc.GetRange_Color(kLow, kHigh));
    // Bounds given without alpha get alpha 1, the lower one too, so it does not read back as all
    // zeros.
    EXPECT_EQ(kLow, NiColorA(0, 0, 0, 1));
    EXPECT_EQ(kHigh, NiColorA(1, 1, 1, 1));
    kDesc.SetRanged(true);
    kDesc.SetHidden(true);
    // Clearing one flag must leave the other, so only the hidden bit remains.
    kDesc.SetRanged(false);
    EXPECT_EQ(kDesc.GetFlags(), uint32_t(Attrib::ATTRIB_FLAGS_HIDDEN));
}

TEST(NiShaderAttributeDesc, TypeSizes)
{
    // Plain numbers instead of enumerators pin the type values as well as their sizes. Types
    // without a fixed size give 0, and so does a number outside the enumeration such as 99.
    const struct
    {
        uint32_t uiType;
        uint32_t uiSize;
    } akCases[] = {{0, 0},  {1, 1},  {2, 0},   {3, 4},  {4, 4},  {5, 8},  {6, 12}, {7, 16},
                   {8, 36}, {9, 64}, {10, 16}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {99, 0}};
    for (const auto& kCase : akCases)
        EXPECT_EQ(Attrib::GetTypeSize(kCase.uiType), kCase.uiSize) << kCase.uiType;
}

TEST(NiShaderAttributeDesc, CopiesTakeEveryKindOfValue)
{
    Attrib kString;
    kString.SetName("Mode");
    kString.SetDescription("the mode");
    kString.SetValue_String("bright");
    kString.SetRange_UnsignedInt(1, 3);
    kString.SetHidden(true);

    Attrib kArray;
    const uint32_t auiData[3] = {7, 8, 9};
    kArray.SetValue_Array(auiData, Attrib::ATTRIB_TYPE_UNSIGNEDINT, 4, 3);
    const uint32_t auiLow[3] = {0, 0, 0}, auiHigh[3] = {10, 10, 10};
    kArray.SetRange_Array(4, 3, auiLow, auiHigh);

    Attrib kTexture;
    kTexture.SetValue_Texture(2, "Glow");

    Attrib kCopy;
    // The target starts with a texture name, so the copy has to release storage of another kind;
    // the texture capacity of 0 checked below confirms it.
    kCopy.SetValue_Texture(1, "Previous");
    kCopy.CopyFrom(kString);
    const char* pcText = nullptr;
    ASSERT_TRUE(kCopy.GetValue_String(pcText));
    EXPECT_STREQ(pcText, "bright");
    EXPECT_NE(pcText, nullptr);
    uint32_t uiLow = 0, uiHigh = 0;
    ASSERT_TRUE(kCopy.GetRange_UnsignedInt(uiLow, uiHigh));
    EXPECT_EQ(uiHigh, 3u);
    EXPECT_STREQ(kCopy.GetName(), "Mode");
    EXPECT_STREQ(kCopy.GetDescription(), "the mode");
    EXPECT_TRUE(kCopy.IsHidden());
    EXPECT_EQ(kCopy.GetTextureMapCapacity(), 0u);

    // The array source has no name, so the copy must also clear the "Mode" taken from the previous
    // source.
    kCopy.CopyFrom(kArray);
    uint32_t auiOut[3] = {}, auiLowOut[3] = {}, auiHighOut[3] = {};
    ASSERT_TRUE(kCopy.GetArrayData(auiOut, sizeof(auiOut)));
    EXPECT_EQ(auiOut[2], 9u);
    ASSERT_TRUE(kCopy.GetRange_Array(auiLowOut, auiHighOut, sizeof(auiLowOut)));
    EXPECT_EQ(auiHighOut[1], 10u);
    EXPECT_EQ(kCopy.GetName(), nullptr);

    kCopy.CopyFrom(kTexture);
    uint32_t uiSlot = 0;
    const char* pcMap = nullptr;
    ASSERT_TRUE(kCopy.GetValue_Texture(uiSlot, pcMap));
    EXPECT_EQ(uiSlot, 2u);
    EXPECT_STREQ(pcMap, "Glow");

    // Copying onto itself must keep the value; releasing the old storage before reading the source
    // would lose "Glow".
    kCopy.CopyFrom(kCopy);
    ASSERT_TRUE(kCopy.GetValue_Texture(uiSlot, pcMap));
    EXPECT_STREQ(pcMap, "Glow");

    NiShaderDescPtr spShader = new NiShaderDesc;
    // The attribute is read back through the shader's own list, so its string has to survive that
    // path too.
    spShader->AddAttributeDesc(kString);
    ASSERT_EQ(spShader->GetAttributeCount(), 1u);
    ASSERT_TRUE(spShader->GetAttributeAt(0)->GetValue_String(pcText));
    EXPECT_STREQ(pcText, "bright");
}
