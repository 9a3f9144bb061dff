// Material descriptors: field layouts, key texts, map slots, light counting and the text
// forms of the two program descriptors.
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiMaterialDescriptor.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiSpotLight.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
using MatDesc = NiStandardMaterialDescriptor;
using VtxDesc = NiStandardVertexProgramDescriptor;
using PixDesc = NiStandardPixelProgramDescriptor;

// Splits with std::getline, so a last line without a newline still counts, while one trailing
// newline adds no empty entry. A test that cares about a trailing newline must look at the raw
// text instead.
std::vector<std::string> Lines(const NiTextBuffer& kText)
{
    std::vector<std::string> kLines;
    std::stringstream kStream(kText.GetText());
    std::string kLine;
    while (std::getline(kStream, kLine))
        kLines.push_back(kLine);
    return kLines;
}

// The key is four groups of eight hex digits with three dashes, 35 characters, so 48 bytes leave
// room for the terminator. EXPECT_TRUE does not stop the helper, so after a failed call the
// returned text means nothing.
std::string Key(const NiMaterialDescriptor& kDesc)
{
    char acKey[48];
    EXPECT_TRUE(kDesc.GetKeyString(acKey, sizeof(acKey)));
    return acKey;
}
} // namespace

TEST(NiMaterialDescriptor, KeyTextAndEquality)
{
    NiMaterialDescriptor kPlain;
    EXPECT_FALSE(kPlain.GetIdentifier().Exists());
    EXPECT_EQ(Key(kPlain), "00000000-00000000-00000000-00000000");
    // One byte short: 32 digits, 3 dashes and the terminator need 36. The call has to refuse such
    // a buffer, not hand back a shortened key.
    char acSmall[35];
    EXPECT_FALSE(kPlain.GetKeyString(acSmall, sizeof(acSmall)));

    MatDesc kMaterial;
    EXPECT_TRUE(kMaterial.IsIdentifier("NiStandardMaterialDescriptor"));
    EXPECT_FALSE(kMaterial.IsIdentifier("NiStandardPixelProgramDescriptor"));
    // A null name matches only a descriptor that has no identifier itself, so the derived
    // descriptor says no and the plain base one says yes.
    EXPECT_FALSE(kMaterial.IsIdentifier(nullptr));
    EXPECT_TRUE(kPlain.IsIdentifier(nullptr));
    // Using the first and the last word pins down the order of the text: word 0 comes first, and
    // each word is padded with zeros to eight uppercase digits.
    kMaterial.SetWord(0, 0x89ABCDEF);
    kMaterial.SetWord(3, 0x1);
    EXPECT_EQ(Key(kMaterial), "89ABCDEF-00000000-00000000-00000001");

    // Same words, other identifier: equal keys, different descriptors.
    PixDesc kPixel;
    for (unsigned int i = 0; i < 4; i++)
        kPixel.SetWord(i, kMaterial.GetWord(i));
    EXPECT_EQ(Key(kPixel), Key(kMaterial));
    // The casts give both operands the base type, so that the comparison of the base class is the
    // one under test. It has to look at the identifier as well as at the four words.
    EXPECT_NE(static_cast<const NiMaterialDescriptor&>(kPixel), static_cast<const NiMaterialDescriptor&>(kMaterial));
    MatDesc kCopy = kMaterial;
    EXPECT_EQ(kCopy, kMaterial);
    // Changes one bit, bit 30 of word 3, in the copy alone. Equality must notice it, and kMaterial
    // must keep its old words.
    kCopy.Set(MatDesc::ALPHATEST, 1);
    EXPECT_NE(kCopy, kMaterial);
}

TEST(NiMaterialDescriptor, FieldsSitInTheirBitsAndSettersTouchOnlyThem)
{
    // Each field's largest value fills exactly its bits.
    const struct
    {
        MatDesc::Field eField;
        // The largest value the field can hold, with all its bits set: 7 for a field of three
        // bits, 15 for one of four.
        uint32_t uiValue;
        unsigned int uiWord;
        // The same value moved to the field's place in its word. INPUTUVCOUNT starts at bit 12, so
        // 7 becomes 0x7000. CUSTOMMAP03COUNT takes the top bit of word 0 and CUSTOMMAP04COUNT the
        // lowest of word 1.
        uint32_t uiBits;
    } akCases[] = {
        {MatDesc::TRANSFORM, 3, 0, 0x3},
        {MatDesc::INPUTUVCOUNT, 7, 0, 0x7000},
        {MatDesc::ENVMAPTYPE, 7, 0, 0x0E000000},
        {MatDesc::CUSTOMMAP03COUNT, 1, 0, 0x80000000},
        {MatDesc::CUSTOMMAP04COUNT, 1, 1, 0x1},
        {MatDesc::DECALMAPCOUNT, 3, 1, 0x6},
        {MatDesc::DIRLIGHTCOUNT, 15, 1, 0xF000},
        {MatDesc::PROJLIGHTMAPCLIPPED, 7, 1, 0xE0000000},
        {MatDesc::PROJSHADOWMAPCLIPPED, 7, 2, 0xE0},
        {MatDesc::SHADOWTECHNIQUE, 3, 3, 0x30000000},
        {MatDesc::ALPHATEST, 1, 3, 0x40000000},
    };
    for (const auto& k : akCases)
    {
        MatDesc kDesc;
        // Starting from all ones, clearing the field shows any neighbour that was cleared with it.
        // The run from zero below shows the opposite, a neighbour that was set.
        for (unsigned int w = 0; w < 4; w++)
            kDesc.SetWord(w, 0xFFFFFFFF);
        kDesc.Set(k.eField, 0);
        EXPECT_EQ(kDesc.GetWord(k.uiWord), 0xFFFFFFFF & ~k.uiBits) << MatDesc::GetFieldInfo(k.eField).m_pcName;
        MatDesc kZero;
        kZero.Set(k.eField, k.uiValue);
        EXPECT_EQ(kZero.GetWord(k.uiWord), k.uiBits) << MatDesc::GetFieldInfo(k.eField).m_pcName;
        EXPECT_EQ(kZero.Get(k.eField), k.uiValue);
        // A value wider than the field does not spill into its neighbours.
        MatDesc kWide;
        // Only the bits outside the field are checked here; what an oversized value leaves inside
        // it is not fixed by this test.
        kWide.Set(k.eField, 0xFFFFFFFF);
        EXPECT_EQ(kWide.GetWord(k.uiWord) & ~k.uiBits, 0u) << MatDesc::GetFieldInfo(k.eField).m_pcName;
    }
}

TEST(NiMaterialDescriptor, MapSlotsProjectionsAndShadowBits)
{
    MatDesc kDesc;
    // Each map slot takes four bits, the UV set in the lower three and the transform flag above
    // them. Slot 0 starts at bit 8 of word 2, so set 5 with a transform gives 5 + 8 = 0xD there.
    // Slot 5 fills the top of word 2, and slot 6 opens word 3 with 3 + 8 = 0xB.
    kDesc.SetTextureUsage(0, 5, true);
    kDesc.SetTextureUsage(5, 7, false);
    kDesc.SetTextureUsage(6, 3, true);
    kDesc.SetTextureUsage(11, 1, true);
    kDesc.SetTextureUsage(12, 7, true); // ignored
    EXPECT_EQ(kDesc.GetWord(2), 0x70000D00u);
    EXPECT_EQ(kDesc.GetWord(3), 0x0090000Bu);
    unsigned int uiSet = 99;
    bool bTransform = false;
    kDesc.GetTextureUsage(6, uiSet, bTransform);
    EXPECT_EQ(uiSet, 3u);
    EXPECT_TRUE(bTransform);
    // A slot past 11 leaves both outputs as they were, so a caller has to give them a value first.
    // 99 cannot come from a field of three bits.
    uiSet = 99;
    kDesc.GetTextureUsage(12, uiSet, bTransform);
    EXPECT_EQ(uiSet, 99u);

    // Light n owns bit n, so light 7 gives 0x80. Light 0 is set and cleared again, and light 8 has
    // no bit and changes nothing.
    kDesc.SetShadowMapForLight(7, true);
    kDesc.SetShadowMapForLight(0, true);
    kDesc.SetShadowMapForLight(0, false);
    kDesc.SetShadowMapForLight(8, true);
    EXPECT_EQ(kDesc.Get(MatDesc::SHADOWMAPFORLIGHT), 0x80u);
    // The clipped flag and the type go into two separate fields at the bit of the map's index. The
    // type bit is set for a third argument of 0 and stays clear for 1, so map 2 gives 4 in both
    // fields.
    kDesc.SetProjectedLight(2, true, 0);
    kDesc.SetProjectedLight(1, false, 1); // parallel
    kDesc.SetProjectedShadow(0, true, 1);
    EXPECT_EQ(kDesc.Get(MatDesc::PROJLIGHTMAPCLIPPED), 4u);
    EXPECT_EQ(kDesc.Get(MatDesc::PROJLIGHTMAPTYPES), 4u);
    EXPECT_EQ(kDesc.Get(MatDesc::PROJSHADOWMAPCLIPPED), 1u);
    EXPECT_EQ(kDesc.Get(MatDesc::PROJSHADOWMAPTYPES), 0u);

    // The count adds up the field values, so several decals count one by one: 1 + 1 + 1 + 3 = 6.
    kDesc.Set(MatDesc::BASEMAPCOUNT, 1);
    kDesc.Set(MatDesc::GLOWMAPCOUNT, 1);
    kDesc.Set(MatDesc::CUSTOMMAP04COUNT, 1);
    kDesc.Set(MatDesc::DECALMAPCOUNT, 3);
    EXPECT_EQ(kDesc.GetStandardTextureCount(), 6u);
}

TEST(NiMaterialDescriptor, AtMostEightLightsAreCountedByKind)
{
    NiSpotLightPtr spSpot = new NiSpotLight;
    NiPointLightPtr spPoint = new NiPointLight;
    NiDirectionalLightPtr spDir = new NiDirectionalLight;
    NiAmbientLightPtr spAmbient = new NiAmbientLight;
    MatDesc kDesc;
    EXPECT_TRUE(kDesc.AddLight(spSpot, 0, nullptr));
    EXPECT_TRUE(kDesc.AddLight(spPoint, 1, nullptr));
    // The same light object goes in again under another index and is counted again; there is no
    // check for duplicates.
    EXPECT_TRUE(kDesc.AddLight(spPoint, 2, nullptr));
    EXPECT_TRUE(kDesc.AddLight(spDir, 7, nullptr));
    // Three refusals: an ambient light, an index past 7, and no light at all. None of them may
    // raise a count, which is why the directional count stays at 1.
    EXPECT_FALSE(kDesc.AddLight(spAmbient, 3, nullptr));
    EXPECT_FALSE(kDesc.AddLight(spDir, 8, nullptr));
    EXPECT_FALSE(kDesc.AddLight(nullptr, 4, nullptr));
    EXPECT_EQ(kDesc.Get(MatDesc::SPOTLIGHTCOUNT), 1u);
    EXPECT_EQ(kDesc.Get(MatDesc::POINTLIGHTCOUNT), 2u);
    EXPECT_EQ(kDesc.Get(MatDesc::DIRLIGHTCOUNT), 1u);
    EXPECT_EQ(kDesc.Get(MatDesc::SHADOWMAPFORLIGHT), 0u);
}

TEST(NiMaterialDescriptor, ProgramDescriptorOutputsAndMapSets)
{
    VtxDesc kVertex;
    // Outputs are packed like the map slots, four bits each, but begin at bit 28 of word 0. Output
    // 0 therefore fills that word's top with 7 + 8 = 0xF, outputs 1 to 8 fill word 1, and output
    // 11 lands at bit 8 of word 2.
    kVertex.SetOutputUV(0, 7, true);
    kVertex.SetOutputUV(1, 2, false);
    kVertex.SetOutputUV(8, 5, true);
    kVertex.SetOutputUV(11, 3, true);
    kVertex.SetOutputUV(12, 1, true); // ignored
    EXPECT_EQ(kVertex.GetWord(0), 0xF0000000u);
    EXPECT_EQ(kVertex.GetWord(1), 0xD0000002u);
    EXPECT_EQ(kVertex.GetWord(2), 0x00000B00u);
    unsigned int uiSet = 99;
    bool bTransform = false;
    kVertex.GetOutputUV(8, uiSet, bTransform);
    EXPECT_EQ(uiSet, 5u);
    EXPECT_TRUE(bTransform);

    PixDesc kPixel;
    EXPECT_EQ(kPixel.GetInputUVCount(), 0u);
    EXPECT_EQ(kPixel.GetUVSetForMap(12), -1);
    kPixel.SetUVSetForMap(12, 5); // ignored
    EXPECT_EQ(kPixel.GetWord(1) | kPixel.GetWord(2), 0u);
    // The input count is the highest UV set used by the present maps plus one, not the number of
    // maps. With two maps present on sets 1 and 3 it is 4.
    kPixel.SetUVSetForMap(0, 1);
    kPixel.SetUVSetForMap(1, 3);
    kPixel.SetUVSetForMap(2, 9); // past the present maps: not counted
    kPixel.Set(PixDesc::BASEMAPCOUNT, 1);
    kPixel.Set(PixDesc::DARKMAPCOUNT, 1);
    EXPECT_EQ(kPixel.GetStandardTextureCount(), 2u);
    EXPECT_EQ(kPixel.GetInputUVCount(), 4u);
    kPixel.SetUVSetForMap(11, 6);
    EXPECT_EQ(kPixel.GetUVSetForMap(11), 6);
    // 6 sits at bit 24. Comparing the whole word also shows that the sets of maps 0 to 2 and the
    // two map counts are kept in other words.
    EXPECT_EQ(kPixel.GetWord(2), 0x06000000u);
    // The base and dark maps are still present, so seven decals bring the total to 9.
    kPixel.Set(PixDesc::DECALMAPCOUNT, 7);
    EXPECT_EQ(kPixel.GetStandardTextureCount(), 9u);
}

TEST(NiMaterialDescriptor, TextFormsListEveryFieldOnceInOrder)
{
    VtxDesc kVertex;
    const std::vector<std::string> kZeros = Lines(kVertex.ToString());
    // Has to be a fatal check, since the lines below index into the vector.
    ASSERT_EQ(kZeros.size(), 46u);
    EXPECT_EQ(kZeros.front(), "TRANSFORM = 0");
    EXPECT_EQ(kZeros[14], "UVSET00 = 0");
    EXPECT_EQ(kZeros[15], "UVSET00TEXOUTPUT = 0");
    EXPECT_EQ(kZeros.back(), "APPLYMODE = 0");
    // Lines() would hide a trailing newline, so the raw text is searched for one and for blank
    // lines.
    const std::string kText = kVertex.ToString().GetText();
    EXPECT_NE(kText.back(), '\n');
    EXPECT_EQ(kText.find("\n\n"), std::string::npos);

    PixDesc kPixel;
    // 0xA5 is 165: the text form writes the value of a bit field as a decimal number.
    kPixel.Set(PixDesc::SHADOWMAPFORLIGHT, 0xA5);
    kPixel.Set(PixDesc::ALPHATEST, 1);
    kPixel.Set(PixDesc::DECALMAPCOUNT, 5);
    const std::vector<std::string> kPixelLines = Lines(kPixel.ToString());
    ASSERT_EQ(kPixelLines.size(), 53u);
    EXPECT_EQ(kPixelLines.front(), "APPLYMODE = 0");
    EXPECT_EQ(kPixelLines[19], "DECALMAPCOUNT = 5");
    EXPECT_EQ(kPixelLines[44], "SHADOWMAPFORLIGHT = 165");
    EXPECT_EQ(kPixelLines.back(), "ALPHATEST = 1");

    // Every enumerator names its own row.
    for (unsigned int i = 0; i < VtxDesc::FIELD_COUNT; i++)
        EXPECT_EQ(Lines(kVertex.ToString())[i].rfind(VtxDesc::GetFieldInfo(VtxDesc::Field(i)).m_pcName, 0), 0u) << i;
    // rfind with position 0 is a test for a prefix, which ignores the value after the name.
    for (unsigned int i = 0; i < PixDesc::FIELD_COUNT; i++)
        EXPECT_EQ(kPixelLines[i].rfind(PixDesc::GetFieldInfo(PixDesc::Field(i)).m_pcName, 0), 0u) << i;
    // A prefix test alone would accept UVSET00 on the row of UVSET00TEXOUTPUT, so a few names are
    // compared in full.
    EXPECT_STREQ(VtxDesc::GetFieldInfo(VtxDesc::UVSET11TEXOUTPUT).m_pcName, "UVSET11TEXOUTPUT");
    EXPECT_STREQ(PixDesc::GetFieldInfo(PixDesc::UVSETFORMAP11).m_pcName, "UVSETFORMAP11");
    EXPECT_STREQ(MatDesc::GetFieldInfo(MatDesc::PROJSHADOWMAPCLIPPED).m_pcName, "PROJSHADOWMAPCLIPPED");
}
