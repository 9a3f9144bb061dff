// The error shader (seeded colours and offsets), the fragment shader's configuration and
// texture binding, and the shadow-write shader's culling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DX9TestRenderer.h"
#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/dx9/NiD3DTextureStage.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/dx9/NiDX9ErrorShader.h"
#include "engine/dx9/NiDX9FragmentShader.h"
#include "engine/dx9/NiDX9ShaderDeclaration.h"
#include "engine/dx9/NiDX9ShadowWriteShader.h"
#include "engine/main/NiBound.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiMath.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTransform.h"

namespace
{

class FragmentShaders : public DX9TestRenderer
{
protected:
    // Reads what the pass has recorded, not what the device holds. 0xFFFFFFFF means the pass has
    // no state group or does not set this state; pbSave is then left untouched, so callers preset
    // it to the value they don't expect.
    static unsigned RenderState(NiD3DPass* pkPass, unsigned uiState, bool* pbSave = nullptr)
    {
        unsigned uiValue = 0;
        bool bSave = false;
        if (!pkPass->GetRenderStateGroup() || !pkPass->GetRenderStateGroup()->GetRenderState(uiState, uiValue, bSave))
            return 0xFFFFFFFF;
        if (pbSave)
            *pbSave = bSave;
        return uiValue;
    }
    // Uses the same 0xFFFFFFFF mark for a state the stage does not set, so a missing state never
    // compares equal to an expected 0.
    static unsigned StageState(NiD3DTextureStage* pkStage, unsigned uiState)
    {
        unsigned uiValue = 0;
        bool bSave = false;
        return pkStage->GetStageGroup()->GetStageState(uiState, uiValue, bSave) ? uiValue : 0xFFFFFFFF;
    }
    // By the Direct3D sampler state the group sends the value as.
    static unsigned SamplerState(NiD3DTextureStage* pkStage, unsigned uiState)
    {
        unsigned uiValue = 0;
        bool bSave = false, bMap = false;
        // The group numbers its sampler states in its own way, so the Direct3D value has to be
        // translated before it is used as an index.
        const unsigned uiIndex =
            NiD3DTextureStageGroup::GetSamplerStateIndex(static_cast<D3DSAMPLERSTATETYPE>(uiState));
        return pkStage->GetStageGroup()->GetSamplerState(uiIndex, uiValue, bSave, bMap) ? uiValue : 0xFFFFFFFF;
    }
    // The texture comes back as a bare pointer, so the caller must give it to a smart pointer or
    // to an object that keeps it.
    static NiTexture* Texture() { return NiSourceTexture::Create(new NiPixelData(1, 1, NiPixelFormat::RGBA32)); }
    // The first three arguments are null throughout: what these tests check depends on the
    // property state, the effect state, or neither.
    unsigned Update(NiD3DShader* pkShader, const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects)
    {
        return pkShader->UpdatePipeline(nullptr, nullptr, nullptr, pkState, pkEffects, m_kWorld, m_kBound);
    }
    NiTransform m_kWorld;
    NiBound m_kBound;
};

// The colour the error shader draws with after seeding, worked out from the generator itself.
unsigned ExpectedErrorColor(uint32_t uiSeed)
{
    // This reseeds the global generator and then takes three draws from it, so a caller must seed
    // again before running the shader it compares with.
    NiSeedRandom(uiSeed);
    unsigned auiChannel[3];
    // Maps a draw onto the bright half of the channel: 0 gives 128, 16384 gives 128 + 63 = 191
    // because the fraction is cut off, and 32767 gives 255.
    for (unsigned& uiChannel : auiChannel)
        uiChannel = 128 + static_cast<unsigned>(static_cast<float>(NiRandom15()) / 32767.0f * 127.0f);
    // The order of the draws matters: the first is red, the second green, the third blue, under a
    // full alpha byte.
    return 0xFF000000u | (auiChannel[0] << 16) | (auiChannel[1] << 8) | auiChannel[2];
}

TEST_F(FragmentShaders, ErrorShaderIsOnePassOfTheTextureFactor)
{
    NiDX9ErrorShaderPtr spShader = new NiDX9ErrorShader;
    EXPECT_STREQ(spShader->GetName().GetString(), "NiDX9ErrorShader");
    EXPECT_TRUE(spShader->IsDefaultImplementation());
    ASSERT_EQ(spShader->GetPassCount(), 1u);
    NiD3DPass* pkPass = spShader->GetPass(0);
    EXPECT_EQ(pkPass, spShader->GetOnlyPass());
    ASSERT_EQ(pkPass->GetStageCount(), 1u);
    NiD3DTextureStage* pkStage = pkPass->GetStage(0);
    EXPECT_EQ(pkStage->GetTexture(), nullptr);
    // Colour and alpha both select the texture factor as their one argument, so the stage needs no
    // texture and the colour comes entirely from the pass's D3DRS_TEXTUREFACTOR.
    const struct
    {
        unsigned uiState;
        unsigned uiValue;
    } akStates[] = {{D3DTSS_COLOROP, D3DTOP_SELECTARG1}, {D3DTSS_COLORARG1, D3DTA_TFACTOR},
                    {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1}, {D3DTSS_ALPHAARG1, D3DTA_TFACTOR},
                    {D3DTSS_TEXCOORDINDEX, 0},           {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE}},
      akSamplers[] = {{D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
                      {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
                      {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
                      {D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
                      {D3DSAMP_MIPFILTER, D3DTEXF_NONE}};
    for (const auto& kState : akStates)
        EXPECT_EQ(StageState(pkStage, kState.uiState), kState.uiValue) << "stage state " << kState.uiState;
    for (const auto& kState : akSamplers)
        EXPECT_EQ(SamplerState(pkStage, kState.uiState), kState.uiValue) << "sampler state " << kState.uiState;
    EXPECT_FALSE(pkStage->IsTextureTransformEnabled());

    // Initialisation needs the renderer, then declares positions only.
    EXPECT_FALSE(spShader->Initialize());
    // A failed Initialize leaves no declaration behind, and the same shader can be initialised
    // later, once a renderer exists.
    EXPECT_EQ(spShader->GetShaderDecl(), nullptr);
    ASSERT_TRUE(Make());
    ASSERT_TRUE(spShader->Initialize());
    NiDX9ShaderDeclaration* pkDecl = static_cast<NiDX9ShaderDeclaration*>(spShader->GetShaderDecl());
    ASSERT_NE(pkDecl, nullptr);
    EXPECT_TRUE(spShader->Initialize()); // once initialised, nothing more happens
    EXPECT_EQ(spShader->GetShaderDecl(), pkDecl);
}

TEST_F(FragmentShaders, TheRendererMakesItsErrorShader)
{
    ASSERT_TRUE(Make());
    // The dynamic cast gives null if the renderer's error shader is of another class, so the next
    // check covers the type as well as the existence.
    NiDX9ErrorShader* pkError = dynamic_cast<NiDX9ErrorShader*>(renderer->GetErrorShader());
    ASSERT_NE(pkError, nullptr);
    EXPECT_TRUE(pkError->IsInitialized());
    EXPECT_NE(pkError->GetShaderDecl(), nullptr);
}

TEST_F(FragmentShaders, ErrorColorsFollowTheSeededGenerator)
{
    NiDX9ErrorShaderPtr spShader = new NiDX9ErrorShader;
    // No renderer is made in this test: picking the colour and recording it in the pass work
    // without a device.
    for (uint32_t uiSeed : {1u, 7u, 12345u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(uiSeed);
        const unsigned uiExpected = ExpectedErrorColor(uiSeed);
        // Working out the expected colour used up three draws, so the generator goes back to the
        // start of the same sequence before the shader takes its own.
        NiSeedRandom(uiSeed);
        EXPECT_EQ(Update(spShader, nullptr, nullptr), 0u);
        bool bSave = false;
        EXPECT_EQ(RenderState(spShader->GetOnlyPass(), D3DRS_TEXTUREFACTOR, &bSave), uiExpected);
        EXPECT_TRUE(bSave);
        for (unsigned uiState :
             {D3DRS_SPECULARENABLE, D3DRS_ALPHABLENDENABLE, D3DRS_ALPHATESTENABLE, D3DRS_STENCILENABLE})
        {
            // Cleared for each state, or a true left from the state before would hide a missing
            // save flag.
            bSave = false;
            EXPECT_EQ(RenderState(spShader->GetOnlyPass(), uiState, &bSave), static_cast<unsigned>(FALSE));
            EXPECT_TRUE(bSave);
        }
    }
    // Bright and opaque draw after draw, and not the same colour every time.
    NiSeedRandom(99);
    std::vector<unsigned> kColors;
    // All 64 colours come from one seeding, so they show how the colour changes from draw to draw;
    // the fixed seed keeps the result the same on every run.
    for (int i = 0; i < 64; i++)
        kColors.push_back(NiDX9ErrorShader::PickColor());
    for (unsigned uiColor : kColors)
    {
        EXPECT_EQ(uiColor >> 24, 0xFFu);
        // Each colour byte is 128 plus something not negative, so no channel can fall into the
        // dark half.
        for (unsigned uiShift : {16u, 8u, 0u})
            EXPECT_GE((uiColor >> uiShift) & 0xFF, 128u);
    }
    EXPECT_NE(kColors.front(), kColors.back());
}

TEST_F(FragmentShaders, ErrorOffsetsStayWithinATenthOfTheRadius)
{
    NiTransform kWorld;
    kWorld.m_Translate = NiPoint3(10.0f, -4.0f, 2.5f);
    kWorld.m_fScale = 2.0f;
    const struct
    {
        uint32_t uiSeed;
        float fRadius;
    } akRows[] = {{3, 5.0f}, {42, 100.0f}, {8, 0.0f}};
    for (const auto& kRow : akRows)
    {
        SCOPED_TRACE(kRow.uiSeed);
        NiSeedRandom(kRow.uiSeed);
        // Declarators in one declaration are evaluated from left to right, so the draws go to x, y
        // and z in that order. Written as arguments of a single call, their order would not be
        // fixed.
        const float fX = SymmetricRandom(), fY = SymmetricRandom(), fZ = SymmetricRandom();
        // Rewinds the generator so that JitterTransform takes the same three draws.
        NiSeedRandom(kRow.uiSeed);
        const NiTransform kMoved =
            NiDX9ErrorShader::JitterTransform(kWorld, NiBound(NiPoint3(0.0f, 0.0f, 0.0f), kRow.fRadius));
        // A radius of 5 allows a shift of 0.5 along an axis and a radius of 100 one of 10. A
        // radius of 0 leaves the translation as it was. The world scale of 2 does not enter into
        // it.
        const float fReach = 0.1f * kRow.fRadius;
        EXPECT_FLOAT_EQ(kMoved.m_Translate.x, 10.0f + fX * fReach);
        EXPECT_FLOAT_EQ(kMoved.m_Translate.y, -4.0f + fY * fReach);
        EXPECT_FLOAT_EQ(kMoved.m_Translate.z, 2.5f + fZ * fReach);
        // The small slack absorbs float rounding, which matters most for the zero radius, where
        // the reach itself is 0.
        EXPECT_LE(std::abs(kMoved.m_Translate.x - 10.0f), fReach + 1e-5f);
        EXPECT_EQ(kMoved.m_fScale, 2.0f);
        EXPECT_TRUE(kMoved.m_Rotate == kWorld.m_Rotate);
    }
}

TEST_F(FragmentShaders, ConfigurationRefusesMissingPasses)
{
    ASSERT_TRUE(Make());
    NiFragmentShaderInstanceDescriptor kDescriptor;
    kDescriptor.m_kName = "Standard#3";
    // An arbitrary key value, read back below to show that the shader carries the descriptor it
    // was created from.
    kDescriptor.m_auiKey[1] = 0x1234;
    NiPointer<NiShader> spShader = renderer->CreateFragmentShader(&kDescriptor);
    // The inner cast takes the plain pointer out of the smart pointer; the outer one goes down to
    // the class and is unchecked.
    NiDX9FragmentShader* pkShader = static_cast<NiDX9FragmentShader*>(static_cast<NiShader*>(spShader));
    ASSERT_NE(pkShader, nullptr);
    EXPECT_TRUE(pkShader->IsConfigurable());
    EXPECT_EQ(pkShader->GetInstanceDescriptor()->m_auiKey[1], 0x1234u);
    EXPECT_STREQ(pkShader->GetInstanceDescriptor()->m_kName.GetString(), "Standard#3");

    // The outputs start at 99, a value none of the calls below should return, so a later 0 or 1
    // must have been written by the call.
    unsigned uiPass = 99, uiType = 99, uiSampler = 99;
    NiPointer<NiD3DVertexShader> spVertex = new NiD3DVertexShader(renderer);
    NiPointer<NiD3DPixelShader> spPixel = new NiD3DPixelShader(renderer);
    // No pass yet: every operation on pass 0 is refused.
    EXPECT_FALSE(pkShader->SetPassProgram(0, spVertex, uiType));
    // An operation that returns a pointer refuses with null, the others with false.
    EXPECT_EQ(pkShader->GetPassConstantMap(0, NiGPUProgram::PROGRAM_VERTEX), nullptr);
    EXPECT_FALSE(pkShader->SetPassAlphaBlending(0, true, false, 6, false, 7));
    EXPECT_FALSE(pkShader->AddPassTextureSampler(0, uiSampler, "Base", "", 0));

    ASSERT_TRUE(pkShader->AddPass(uiPass));
    EXPECT_EQ(uiPass, 0u);
    ASSERT_TRUE(pkShader->AddPass(uiPass));
    EXPECT_EQ(uiPass, 1u);
    EXPECT_EQ(pkShader->GetPassCount(), 2u);
    // With two passes the valid indices are 0 and 1, so 2 is the first one out of range. Setting a
    // program does not add a pass.
    EXPECT_FALSE(pkShader->SetPassProgram(2, spVertex, uiType));

    // The kind of program decides the slot: the type comes back as 0 for the vertex program and 1
    // for the pixel program, and setting the second leaves the first in place.
    EXPECT_TRUE(pkShader->SetPassProgram(1, spVertex, uiType));
    EXPECT_EQ(uiType, 0u);
    EXPECT_TRUE(pkShader->SetPassProgram(1, spPixel, uiType));
    EXPECT_EQ(uiType, 1u);
    EXPECT_EQ(pkShader->GetPass(1)->GetVertexShader(), spVertex);
    EXPECT_EQ(pkShader->GetPass(1)->GetPixelShader(), spPixel);

    NiShaderConstantMap* pkVertexMap = pkShader->GetPassConstantMap(1, NiGPUProgram::PROGRAM_VERTEX);
    ASSERT_NE(pkVertexMap, nullptr);
    EXPECT_EQ(pkShader->GetPassConstantMap(1, NiGPUProgram::PROGRAM_VERTEX), pkVertexMap); // made once
    EXPECT_NE(pkShader->GetPassConstantMap(1, NiGPUProgram::PROGRAM_PIXEL), nullptr);
    // Direct3D 9 has no geometry programs, so there is no constant map to give for one, even on a
    // valid pass.
    EXPECT_EQ(pkShader->GetPassConstantMap(1, NiGPUProgram::PROGRAM_GEOMETRY), nullptr);

    // The declaration: null when the device has fewer streams than asked.
    EXPECT_NE(pkShader->CreateDeclaration(4, 1), nullptr);
    EXPECT_EQ(pkShader->CreateDeclaration(4, renderer->GetMaxStreams() + 1), nullptr);
    // After the refused request the shader has no declaration, although the request before it
    // succeeded.
    EXPECT_EQ(pkShader->GetShaderDecl(), nullptr);
    // Initialising does not depend on a declaration: it succeeds while GetShaderDecl still gives
    // null.
    EXPECT_TRUE(pkShader->EnsureInitialized());
    EXPECT_TRUE(pkShader->IsInitialized());
}

// Generated programs skin on the GPU: with a partition the shader computes the transposed 3-row
// palette with the skin's world transform apart, sets the partition's vertex blend and keeps the
// world matrix off the device; without one the world matrix goes to the device as usual.
TEST_F(FragmentShaders, SkinnedTransformationsFeedTheProgramsNotTheDevice)
{
    ASSERT_TRUE(Make());
    NiFragmentShaderInstanceDescriptor kDescriptor;
    NiPointer<NiShader> spShader = renderer->CreateFragmentShader(&kDescriptor);
    NiDX9FragmentShader* pkShader = static_cast<NiDX9FragmentShader*>(static_cast<NiShader*>(spShader));
    ASSERT_NE(pkShader, nullptr);
    unsigned uiPass = 0;
    ASSERT_TRUE(pkShader->AddPass(uiPass));
    ASSERT_TRUE(pkShader->Initialize());

    NiNodePtr spRoot = new NiNode;
    NiNodePtr spBone = new NiNode;
    spRoot->AttachChild(spBone);
    spBone->SetTranslate(1.0f, 2.0f, 3.0f);
    // Works out the world transforms of root and bone. The bone matrices are built from these, so
    // skipping it would leave the bone's translation out of them.
    spRoot->Update(0.0f);
    NiSkinDataPtr spSkinData = new NiSkinData(1, new NiSkinData::BoneRecord[1], NiTransform());
    NiSkinInstancePtr spSkin = new NiSkinInstance(
        spSkinData, spRoot, new NiAVObject* [1] { spBone });
    NiTransform kWorld;
    // The skin's own world offset of 5 differs from the bone's 1, 2, 3, so the checks below can
    // tell which matrix a translation ended up in.
    kWorld.m_Translate = NiPoint3(5.0f, 0.0f, 0.0f);
    const NiBound kBound(NiPoint3(0, 0, 0), 1.0f);

    // Direct3D works out the last blend weight as 1 minus the others, so a vertex with n bones
    // carries n - 1 weights: two bones need D3DVBF_1WEIGHTS and four need D3DVBF_3WEIGHTS.
    const struct
    {
        const char* pcName;
        bool bPartition;
        unsigned short usBonesPerVertex;
        DWORD dwVertexBlend;
        size_t uiWorldTransforms;
    } akCases[] = {
        {"two bones a vertex", true, 2, D3DVBF_1WEIGHTS, 0},
        {"four bones a vertex", true, 4, D3DVBF_3WEIGHTS, 0},
        {"no partition", false, 0, D3DVBF_DISABLE, 1},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        NiSkinPartition::Partition kPartition;
        kPartition.m_usBonesPerVertex = kCase.usBonesPerVertex;
        // The transform calls are counted per case, so those of the case before must be gone.
        ClearLog();
        pkShader->FirstPass();
        EXPECT_EQ(pkShader->SetupTransformations(nullptr, spSkin, kCase.bPartition ? &kPartition : nullptr, nullptr,
                                                 nullptr, nullptr, kWorld, kBound),
                  0u);
        EXPECT_EQ(renderer->GetRenderState()->GetRenderState(D3DRS_VERTEXBLEND), kCase.dwVertexBlend);
        size_t uiWorld = 0;
        // Transform 256 is D3DTS_WORLD. Other transforms may be set in any of the cases and are
        // not counted; the comparison adds 1 for a match and 0 otherwise.
        for (const std::string& kCall : Calls({"SetTransform"}))
            uiWorld += kCall.rfind("SetTransform(256", 0) == 0;
        EXPECT_EQ(uiWorld, kCase.uiWorldTransforms);
        if (!kCase.bPartition)
            continue;
        // Rows (R | t) of the bone in world space, and the skin's own world matrix beside them.
        const float* m = spSkin->GetBoneMatrices();
        ASSERT_NE(m, nullptr);
        // Three rows of four floats for a bone, so the translation sits at the end of each row, at
        // indices 3, 7 and 11.
        EXPECT_EQ(spSkin->GetBoneMatrixRows(), 3u);
        // It is 1 and not 6: the skin's world offset of 5 is not folded into the palette.
        EXPECT_EQ(m[3], 1.0f);
        EXPECT_EQ(m[7], 2.0f);
        EXPECT_EQ(m[11], 3.0f);
        // This matrix is laid out the Direct3D way, with the translation in the fourth row, so
        // index 12 is its x.
        EXPECT_EQ(spSkin->GetSkinToWorldMatrix()[12], 5.0f);
    }
}

TEST_F(FragmentShaders, BlendingPerPassKeepsOrSetsTheFactors)
{
    ASSERT_TRUE(Make());
    NiDX9FragmentShaderPtr spShader = new NiDX9FragmentShader(nullptr);
    unsigned uiPass = 0;
    ASSERT_TRUE(spShader->AddPass(uiPass));
    NiD3DPass* pkPass = spShader->GetPass(0);

    // After the pass and the enable flag come two pairs, source then destination: a flag that
    // keeps the current factor, and the factor to use when it is not kept.
    EXPECT_TRUE(spShader->SetPassAlphaBlending(0, true, false, 6, false, 7));
    EXPECT_EQ(RenderState(pkPass, D3DRS_ALPHABLENDENABLE), static_cast<unsigned>(TRUE));
    EXPECT_EQ(RenderState(pkPass, D3DRS_SRCBLEND), NiDX9RenderState::GetD3DBlendFactor(6));
    EXPECT_EQ(RenderState(pkPass, D3DRS_DESTBLEND), NiDX9RenderState::GetD3DBlendFactor(7));
    // Starts as true so that the false below must have come from the pass: the blend factors are
    // recorded without the save flag.
    bool bSave = true;
    RenderState(pkPass, D3DRS_SRCBLEND, &bSave);
    EXPECT_FALSE(bSave);

    // Keeping the source removes it from the pass; the destination changes.
    EXPECT_TRUE(spShader->SetPassAlphaBlending(0, true, true, 0, false, 1));
    // 0xFFFFFFFF is the helper's mark for a state the pass does not set. The factor 0 passed along
    // with the keep flag is ignored.
    EXPECT_EQ(RenderState(pkPass, D3DRS_SRCBLEND), 0xFFFFFFFFu);
    EXPECT_EQ(RenderState(pkPass, D3DRS_DESTBLEND), NiDX9RenderState::GetD3DBlendFactor(1));

    EXPECT_TRUE(spShader->SetPassAlphaBlending(0, false, false, 6, false, 7));
    EXPECT_EQ(RenderState(pkPass, D3DRS_ALPHABLENDENABLE), static_cast<unsigned>(FALSE));
}

TEST_F(FragmentShaders, SamplerSemanticsGiveStageSources)
{
    ASSERT_TRUE(Make());
    NiDX9FragmentShaderPtr spShader = new NiDX9FragmentShader(nullptr);
    // A semantic gives a source in the texturing property or an object texture from an effect, and
    // the other value stays 0. "Decal" and "Shader" add the instance to the source, while
    // "Parallax" ignores its 5. Object values hold a type in the high byte and the instance in the
    // low one: "ProjectedLight" 1 gives 0x0A01. An unknown semantic is accepted and leaves both at
    // 0.
    const struct
    {
        const char* pcSemantic;
        unsigned uiInstance;
        unsigned uiSource;
        unsigned uiObject;
    } akRows[] = {
        {"Base", 0, 2u << 20, 0},         {"Dark", 0, 3u << 20, 0},         {"Detail", 0, 4u << 20, 0},
        {"Gloss", 0, 5u << 20, 0},        {"Glow", 0, 6u << 20, 0},         {"Bump", 0, 7u << 20, 0},
        {"Normal", 0, 8u << 20, 0},       {"Parallax", 5, 9u << 20, 0},     {"Decal", 2, (1u << 24) | 2, 0},
        {"Shader", 3, (2u << 24) | 3, 0}, {"ProjectedLight", 1, 0, 0x0A01}, {"ProjectedShadow", 0, 0, 0x0900},
        {"EnvironmentMap", 0, 0, 0x0800}, {"FogMap", 0, 0, 0x0B00},         {"DirShadow", 2, 0, 0x0D02},
        {"PointShadow", 0, 0, 0x0C00},    {"SpotShadow", 1, 0, 0x0E01},     {"Unknown", 4, 0, 0},
    };
    // Each row on a pass of its own: its stage is sampler 0. Every other row comes the way a
    // material adds it, through the shader base's configuration operation.
    NiShader* pkBase = spShader;
    // Flipped before it is used, so the first row goes through the base class, the second goes
    // directly, and so on in turn.
    bool bThroughBase = false;
    for (const auto& kRow : akRows)
    {
        SCOPED_TRACE(kRow.pcSemantic);
        unsigned uiPass = 99, uiSampler = 99;
        ASSERT_TRUE(spShader->AddPass(uiPass));
        bThroughBase = !bThroughBase;
        ASSERT_TRUE(bThroughBase
                        ? pkBase->AppendTextureStage(uiPass, uiSampler, kRow.pcSemantic, "", kRow.uiInstance)
                        : spShader->AddPassTextureSampler(uiPass, uiSampler, kRow.pcSemantic, "", kRow.uiInstance));
        EXPECT_EQ(uiSampler, 0u);
        NiD3DTextureStage* pkStage = spShader->GetPass(uiPass)->GetStage(0);
        EXPECT_EQ(pkStage->GetTextureSource(), kRow.uiSource);
        EXPECT_EQ(pkStage->GetObjectTexture(), kRow.uiObject);
    }
    // Samplers fill a pass up to the device's sampler count.
    unsigned uiPass = 0, uiSampler = 99;
    ASSERT_TRUE(spShader->AddPass(uiPass));
    // On a pass with nothing in it the sampler numbers count up from 0, so each returned index has
    // to equal the number of samplers added before it.
    for (unsigned i = 0; i < NiD3DPass::GetMaxSamplers(); i++)
    {
        ASSERT_TRUE(spShader->AddPassTextureSampler(uiPass, uiSampler, "Base", "", 0));
        EXPECT_EQ(uiSampler, i);
    }
    // The pass is full now, so one more is refused.
    EXPECT_FALSE(spShader->AddPassTextureSampler(uiPass, uiSampler, "Base", "", 0));
}

TEST_F(FragmentShaders, StagesBindTheTexturesTheirSemanticsName)
{
    ASSERT_TRUE(Make());
    NiDX9FragmentShaderPtr spShader = new NiDX9FragmentShader(nullptr);
    unsigned uiPass = 0, uiSampler = 0;
    ASSERT_TRUE(spShader->AddPass(uiPass));
    // Read together with the instances below: stage 1 asks for decal 0, stage 2 for decal 3 and
    // stage 3 for projected light 1.
    const char* const apcSemantics[] = {"Base", "Decal", "Decal", "ProjectedLight", "EnvironmentMap", "Unknown"};
    const unsigned auiInstances[] = {0, 0, 3, 1, 0, 0};
    for (unsigned i = 0; i < std::size(apcSemantics); i++)
        ASSERT_TRUE(spShader->AddPassTextureSampler(0, uiSampler, apcSemantics[i], "", auiInstances[i]));

    NiTexturePtr spBase = Texture(), spDecal = Texture(), spLight0 = Texture(), spLight2 = Texture();
    NiTexturingPropertyPtr spTexturing = new NiTexturingProperty;
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(spBase, 0, NiTexturingProperty::CLAMP_S_WRAP_T,
                                                         NiTexturingProperty::FILTER_TRILERP));
    // DECAL_BASE is the slot of decal 0. No other decal is set, so stage 2 has nothing to find.
    spTexturing->SetMap(NiTexturingProperty::DECAL_BASE, new NiTexturingProperty::Map(spDecal, 1));
    NiPropertyStatePtr spState = new NiPropertyState;
    spState->SetProperty(spTexturing);

    // Three projected lights; the middle one is switched off and not counted.
    NiDynamicEffectStatePtr spEffects = new NiDynamicEffectState;
    NiPointer<NiTextureEffect> aspLights[3];
    // The middle texture has no smart pointer of its own here; it is handed to its effect in the
    // loop below.
    NiTexture* apkLightTextures[3] = {spLight0, Texture(), spLight2};
    for (unsigned i = 0; i < 3; i++)
    {
        aspLights[i] = new NiTextureEffect;
        aspLights[i]->SetTextureType(NiTextureEffect::PROJECTED_LIGHT);
        aspLights[i]->SetEffectTexture(apkLightTextures[i]);
        // An instance number counts the switched-on lights alone. With the middle one off, light 0
        // is instance 0 and light 2 becomes instance 1, the one stage 3 asks for.
        aspLights[i]->SetSwitch(i != 1);
        spEffects->AddEffect(aspLights[i]);
    }

    EXPECT_EQ(Update(spShader, spState, spEffects), 0u);
    NiD3DPass* pkPass = spShader->GetPass(0);
    EXPECT_EQ(pkPass->GetStage(0)->GetTexture(), spBase);
    EXPECT_EQ(pkPass->GetStage(1)->GetTexture(), spDecal);
    EXPECT_EQ(pkPass->GetStage(2)->GetTexture(), nullptr);  // decal 3 has no slot
    EXPECT_EQ(pkPass->GetStage(3)->GetTexture(), spLight2); // the second switched-on light
    EXPECT_EQ(pkPass->GetStage(4)->GetTexture(), nullptr);  // no environment map
    // The unknown semantic gave this stage neither a source nor an object texture, so an update
    // has nothing to look up for it.
    EXPECT_EQ(pkPass->GetStage(5)->GetTexture(), nullptr);

    // Without the property or the effects every stage is left empty.
    EXPECT_EQ(Update(spShader, nullptr, nullptr), 0u);
    // Stages 0, 1 and 3 had textures from the update before, so this shows that an update clears a
    // stage whose texture is gone and does not leave the old one bound.
    for (unsigned s = 0; s < pkPass->GetStageCount(); s++)
        EXPECT_EQ(pkPass->GetStage(s)->GetTexture(), nullptr) << s;
}

TEST(ShadowWriteCulling, DrawModeAndSwapChooseTheCullMode)
{
    // Swapping exchanges clockwise and counter-clockwise and has no effect on DRAW_BOTH, which
    // culls nothing. DRAW_CCW_OR_BOTH is treated just like DRAW_CCW. The choice is a static
    // function, so no renderer is needed.
    const struct
    {
        unsigned uiDrawMode;
        bool bSwap;
        unsigned uiCull;
    } akRows[] = {{NiStencilProperty::DRAW_CCW_OR_BOTH, false, D3DCULL_CCW},
                  {NiStencilProperty::DRAW_CCW_OR_BOTH, true, D3DCULL_CW},
                  {NiStencilProperty::DRAW_CCW, false, D3DCULL_CCW},
                  {NiStencilProperty::DRAW_CCW, true, D3DCULL_CW},
                  {NiStencilProperty::DRAW_CW, false, D3DCULL_CW},
                  {NiStencilProperty::DRAW_CW, true, D3DCULL_CCW},
                  {NiStencilProperty::DRAW_BOTH, false, D3DCULL_NONE},
                  {NiStencilProperty::DRAW_BOTH, true, D3DCULL_NONE}};
    for (const auto& kRow : akRows)
        EXPECT_EQ(NiDX9ShadowWriteShader::CullModeFor(kRow.uiDrawMode, kRow.bSwap), kRow.uiCull)
            << kRow.uiDrawMode << " swap " << kRow.bSwap;
}

TEST_F(FragmentShaders, ShadowWriteCullsFromTheStencilOnlyWhenAsked)
{
    ASSERT_TRUE(Make());
    NiPointer<NiShader> spShader = renderer->CreateShadowWriteShader(nullptr);
    NiDX9ShadowWriteShader* pkShader = static_cast<NiDX9ShadowWriteShader*>(static_cast<NiShader*>(spShader));
    ASSERT_TRUE(pkShader->Initialize());
    NiStencilPropertyPtr spStencil = new NiStencilProperty;
    // DRAW_BOTH gives D3DCULL_NONE by the table in the test above, so the cull mode is requested
    // from this property and not from a default one.
    spStencil->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    NiPropertyStatePtr spState = new NiPropertyState;
    spState->SetProperty(spStencil);
    // Clears the log, runs the pipeline step once and returns the cull mode calls that step
    // caused, so successive uses don't count each other's calls.
    auto CullCalls = [&] {
        ClearLog();
        EXPECT_EQ(pkShader->PreProcessPipeline(nullptr, nullptr, nullptr, spState, nullptr, m_kWorld, m_kBound), 0u);
        std::vector<std::string> kCulls;
        // The comma is part of the prefix, so a state whose number merely begins with 22 does not
        // match.
        for (const std::string& kCall : Calls({"SetRenderState"}))
            if (kCall.rfind("SetRenderState(22,", 0) == 0) // D3DRS_CULLMODE
                kCulls.push_back(kCall);
        return kCulls;
    };
    // Checked before the option is touched: culling from the stencil is on from the start.
    EXPECT_EQ(CullCalls().size(), 1u);
    // The option is a slot of the engine's renderer interface.
    static_cast<NiRenderer*>(renderer)->SetShadowWriteCullFromStencil(false);
    EXPECT_TRUE(CullCalls().empty()); // exactly a fragment shader
    // The option is held by the shader class, not by one renderer or shader, so it is set back to
    // true here; left off, it would carry over into tests that run later.
    renderer->SetShadowWriteCullFromStencil(true);
    // Reading it through the class shows that the renderer's setter reaches the shared option.
    EXPECT_TRUE(NiDX9ShadowWriteShader::GetCullFromStencil());
}

} // namespace
