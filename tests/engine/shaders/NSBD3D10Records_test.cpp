// NSB records set up for Direct3D 10: texture flags into pass texture sources, texture stages
// into pixel samplers with their states, and packing definitions into vertex descriptions.
#include <gtest/gtest.h>

#include <memory>

#include "engine/shaders/d3d10/NSBD3D10Records.h"

namespace
{
TEST(NSBD3D10Records, TextureFlagsBecomeSourcesOrFail)
{
    struct Case
    {
        const char* pcName;
        uint32_t uiFlags;
        bool bConverts;
        uint32_t uiSource, uiIndex;
    };
    // When bits 24 to 27 are 0, bits 20 to 23 hold a map kind that becomes the source as it
    // stands: 0x00300ABC gives 3 << 20 and index 0. A 1 in the upper bits gives source 10 and a 2
    // gives 11, with the low bits as the index, so 0x01000003 is source 10, index 3. A 3 there, or
    // map kind 12, is refused.
    const Case akCases[] = {
        {"no flags", 0, true, 0, 0},
        {"map kind 3, other bits dropped", 0x00300ABCu, true, 3u << 20, 0},
        {"decal 3", 0x01000003u, true, 10u << 20, 3},
        {"shader map 7", 0x02000007u, true, 11u << 20, 7},
        {"3 in bits 24-27 and no kind", 0x03000000u, false, 0, 0},
        {"kind 12", 0x00C00000u, false, 0, 0},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        // 99 is not an expected value, so the cases that expect 0 prove that the call wrote both
        // outputs.
        uint32_t uiSource = 99, uiIndex = 99;
        EXPECT_EQ(NSBD3D10Texture::ConvertTextureFlags(k.uiFlags, uiSource, uiIndex), k.bConverts);
        if (!k.bConverts)
            continue;
        EXPECT_EQ(uiSource, k.uiSource);
        EXPECT_EQ(uiIndex, k.uiIndex);
    }

    NiD3D10PassPtr spPass = new NiD3D10Pass;
    NSBTexture kTexture;
    kTexture.SetName("Decal");
    kTexture.m_uiTextureFlags = 0x01000003u;
    kTexture.m_usObjTextureFlags = 0x0902;
    ASSERT_TRUE(NSBD3D10Texture::SetupTexture(kTexture, spPass));
    EXPECT_EQ(spPass->GetTextureCount(), 1u);
    // Source and index are joined in one word, 0x00A00003, while the object flags go through
    // unchanged.
    EXPECT_EQ(spPass->GetTextureSource(0), (10u << 20) | 3u);
    EXPECT_EQ(spPass->GetTextureObject(0), 0x0902u);
    EXPECT_STREQ(spPass->GetTextureName(0), "Decal");
    kTexture.m_uiTextureFlags = 0x03000000u;
    EXPECT_FALSE(NSBD3D10Texture::SetupTexture(kTexture, spPass));
}

TEST(NSBD3D10Records, TextureStagesBecomeSamplersWithTheirStates)
{
    NiD3D10PassPtr spPass = new NiD3D10Pass;
    NSBTextureStage kPlain;
    kPlain.SetName("Base");
    ASSERT_TRUE(NSBD3D10TextureStage::SetupSampler(kPlain, spPass));
    // The group is made on demand, so code that reads a pass of plain stages has to cope with a
    // null group.
    EXPECT_EQ(spPass->GetRenderStateGroup(), nullptr) << "no sampler states: no group";

    NSBTextureStage kClamped;
    kClamped.SetName("Detail");
    kClamped.GetSamplerStageGroup()->SetState(0, 2, false); // ADDRESSU clamp
    ASSERT_TRUE(NSBD3D10TextureStage::SetupSampler(kClamped, spPass));
    EXPECT_EQ(spPass->GetSamplerCount(), 2u);
    ASSERT_NE(spPass->GetRenderStateGroup(), nullptr);
    D3D10_TEXTURE_ADDRESS_MODE eMode;
    // The states go under the index the sampler got in the pass, 1 because Base took 0.
    ASSERT_TRUE(spPass->GetRenderStateGroup()->GetSamplerAddressU(NiD3D10RenderStateGroup::PIXEL_STAGE, 1, eMode));
    EXPECT_EQ(eMode, D3D10_TEXTURE_ADDRESS_CLAMP) << "the second sampler's states";
    D3D10_FILTER eFilter;
    // Sampler 0 had no states of its own, so the lookup fails and eFilter must not be read.
    EXPECT_FALSE(spPass->GetRenderStateGroup()->GetSamplerFilter(NiD3D10RenderStateGroup::PIXEL_STAGE, 0, eFilter));
}

TEST(NSBD3D10Records, PackingDefinitionsBecomeVertexDescriptions)
{
    NSBPackingDef kDefinition("Skin");
    // Float3 position and Float2 texture set 0 in stream 0, a colour in stream 1.
    ASSERT_TRUE(kDefinition.AddPackingEntry(0, 0, NiShaderDeclaration::SHADERPARAM_NI_POSITION, 2, 0,
                                            NSBPackingDef::USAGE_NONE, 0));
    ASSERT_TRUE(kDefinition.AddPackingEntry(1, 1, NiShaderDeclaration::SHADERPARAM_NI_COLOR, 4, 0,
                                            NSBPackingDef::USAGE_NONE, 0));
    ASSERT_TRUE(kDefinition.AddPackingEntry(0, 2, NiShaderDeclaration::SHADERPARAM_NI_TEXCOORD0, 1, 0,
                                            NSBPackingDef::USAGE_NONE, 0));
    NiD3D10VertexDescriptionPtr spDescription = NSBD3D10PackingDef::GetVertexDescription(kDefinition);
    ASSERT_NE(spDescription, nullptr);
    EXPECT_EQ(spDescription->GetStreamCount(), 2u);
    // Stream 0 holds 12 bytes of position and 8 of texture set, 20 together. The texture set was
    // added third but is entry 1 of its stream, at offset 12, because the colour added between
    // them counts toward stream 1.
    EXPECT_EQ(spDescription->GetStreamStride(0), 20u);
    EXPECT_EQ(spDescription->GetStreamStride(1), 4u) << "stream 1's entry is its own first";
    EXPECT_EQ(spDescription->GetEntryOffset(0, 1), 12);

    NSBPackingDef kUntyped("Odd");
    ASSERT_TRUE(kUntyped.AddPackingEntry(0, 0, NiShaderDeclaration::SHADERPARAM_NI_POSITION, 6, 0,
                                         NSBPackingDef::USAGE_NONE, 0)); // Short1: no declaration type
    // One entry that cannot be declared gives up the whole description, even though
    // AddPackingEntry accepted it.
    EXPECT_EQ(NSBD3D10PackingDef::GetVertexDescription(kUntyped), nullptr);
}
} // namespace
