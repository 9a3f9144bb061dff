// Passes: their stages and limits, the pool they come from, and what setting a pass up for a
// draw sends to the device (only changed states).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DX9TestRenderer.h"
#include "engine/dx9/NiD3DPass.h"
#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/main/NiBound.h"
#include "engine/main/NiTransform.h"

namespace
{

// The pass limits are static values, not members of one pass, and the tests lower them. The
// fixture therefore saves the three limits once a renderer exists and puts them back before that
// renderer goes. Setup and SetupPrograms stand for the first two steps of a draw, called in that
// order and followed by PostProcessRenderingPass, with null for what a real draw would hand over
// besides the transform and the bound.
class Passes : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        ASSERT_TRUE(Make());
        // Read after Make(), because creating the renderer sets these limits from the device. Read
        // earlier, they would be the values from before it, and TearDown would put those back.
        m_uiSamplers = NiD3DPass::GetMaxSamplers();
        m_uiBlend = NiD3DPass::GetMaxTextureBlendStages();
        m_uiTextures = NiD3DPass::GetMaxSimultaneousTextures();
    }
    void TearDown() override
    {
        NiD3DPass::SetMaxSamplers(m_uiSamplers);
        NiD3DPass::SetMaxTextureBlendStages(m_uiBlend);
        NiD3DPass::SetMaxSimultaneousTextures(m_uiTextures);
        DX9TestRenderer::TearDown();
    }
    bool Setup(NiD3DPass* pkPass)
    {
        return pkPass->SetupRenderingPass(nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld, m_kBound);
    }
    // Answers an error code where 0 is success, unlike Setup, where success is true.
    unsigned int SetupPrograms(NiD3DPass* pkPass)
    {
        return pkPass->SetupShaderPrograms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld, m_kBound, 0);
    }
    unsigned int m_uiSamplers = 0, m_uiBlend = 0, m_uiTextures = 0;
    NiTransform m_kWorld;
    NiBound m_kBound;
};

TEST_F(Passes, TheRendererSetsTheLimitsFromTheDevice)
{
    EXPECT_EQ(NiD3DPass::GetMaxTextureBlendStages(), renderer->GetMaxTextureBlendStages());
    EXPECT_EQ(NiD3DPass::GetMaxSamplers(), renderer->GetMaxSamplers());
}

TEST_F(Passes, StagesAreStoredWithinTheSamplersAndGiveTheirSlotBack)
{
    NiD3DPass::SetMaxSamplers(4);
    NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
    // With a limit of 4 the slots are 0 to 3, so slot 5 is refused with the code 1 and the stage
    // count stays 0.
    EXPECT_EQ(spPass->SetStage(5, NiD3DTextureStage::CreateNewStage()), 1u);
    EXPECT_EQ(spPass->GetStageCount(), 0u);
    for (unsigned int i = 0; i < 3; i++)
        EXPECT_EQ(spPass->AddStage(NiD3DTextureStage::CreateNewStage()), 0u);
    EXPECT_EQ(spPass->GetCurrentStage(), 3u);
    NiD3DTextureStagePtr spLast = NiD3DTextureStage::CreateNewStage();
    // Filling slot 3 directly moves the current stage from 3 to 4, as AddStage would, and tells
    // the stage its slot number.
    EXPECT_EQ(spPass->SetStage(3, spLast), 0u);
    EXPECT_EQ(spLast->GetStage(), 3u);
    EXPECT_EQ(spPass->GetCurrentStage(), 4u);
    EXPECT_EQ(spPass->GetStageCount(), 4u);
    // The slot just below the current stage is given back to the next stage added.
    EXPECT_EQ(spPass->SetStage(3, nullptr), 0u);
    EXPECT_EQ(spPass->GetCurrentStage(), 3u);
    EXPECT_EQ(spPass->GetStageCount(), 3u);
    EXPECT_EQ(spPass->AddStage(spLast), 0u);
    EXPECT_EQ(spPass->GetStage(3), spLast);
    // Setting the stage a slot already holds counts it once.
    EXPECT_EQ(spPass->SetStage(3, spLast), 0u);
    EXPECT_EQ(spPass->GetStageCount(), 4u);
    // Slot 9 lies past the limit of 4; asking for it gives null.
    EXPECT_EQ(spPass->GetStage(9), nullptr);
}

TEST_F(Passes, StagesFitTheBlendStagesAndSimultaneousTextures)
{
    NiD3DPass::SetMaxTextureBlendStages(8);
    NiD3DPass::SetMaxSimultaneousTextures(2);
    NiD3DPass::SetMaxSamplers(8);
    NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
    // The first argument counts stages, the second textures. An empty pass takes 2 and 2 against
    // limits of 8 and 2. After two stages, one more with a texture would need 2 + 1 = 3 of 2
    // textures and is refused, one without needs 3 of 8 stages and fits, and seven more would need
    // 9 of 8.
    EXPECT_TRUE(spPass->CanAddStages(2, 2));
    spPass->AddStage(NiD3DTextureStage::CreateNewStage());
    spPass->AddStage(NiD3DTextureStage::CreateNewStage());
    // No stage carries a texture, yet the current stage equals the texture limit.
    EXPECT_EQ(spPass->GetTextureCount(), 0u);
    EXPECT_FALSE(spPass->CanAddStages(1, 1));
    EXPECT_TRUE(spPass->CanAddStages(1, 0));
    EXPECT_FALSE(spPass->CanAddStages(7, 0));
}

TEST_F(Passes, APooledPassComesBackEmpty)
{
    NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
    // A plain pointer holds no reference, so clearing spPass below gives back the last one while
    // the object can still be looked at through this pointer. That works only because the pool
    // keeps the pass instead of deleting it.
    NiD3DPass* pkPass = spPass;
    spPass->AddStage(NiD3DTextureStage::CreateNewStage());
    spPass->SetRenderState(D3DRS_ZWRITEENABLE, 0, true);
    spPass->SetVertexShaderProgramFileName("skin.vsh");
    spPass->SetPixelShaderProgramEntryPoint("");
    EXPECT_STREQ(spPass->GetVertexShaderProgramFileName(), "skin.vsh");
    EXPECT_EQ(spPass->GetPixelShaderProgramEntryPoint(), nullptr);
    spPass->SetSoftwareVertexProcessing(true);
    spPass = nullptr;
    // Pooled passes outlive their users: the one given back is cleared.
    EXPECT_EQ(pkPass->GetStageCount(), 0u);
    EXPECT_EQ(pkPass->GetStage(0), nullptr);
    EXPECT_EQ(pkPass->GetRenderStateGroup(), nullptr);
    EXPECT_EQ(pkPass->GetVertexShaderProgramFileName(), nullptr);
    EXPECT_FALSE(pkPass->GetSoftwareVertexProcessing());
}

TEST_F(Passes, ARepeatedPassSetupSetsNoState)
{
    NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    spStage->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    spPass->AddStage(spStage);
    // The last argument asks for the state to be restored after the draw. Blending is saved and
    // put back by PostProcessRenderingPass, so it changes twice in each draw, while the cull mode
    // stays set and needs no call the second time.
    spPass->SetRenderState(D3DRS_ALPHABLENDENABLE, 1, true);
    spPass->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE, false);
    ClearLog();
    EXPECT_TRUE(Setup(spPass));
    EXPECT_EQ(SetupPrograms(spPass), 0u);
    spPass->PostProcessRenderingPass(0);
    const size_t uiFirst = Calls({"Set"}).size();
    EXPECT_GT(uiFirst, 0u);
    // The second draw: the saved blending is set and restored again, nothing else.
    ClearLog();
    EXPECT_TRUE(Setup(spPass));
    SetupPrograms(spPass);
    spPass->PostProcessRenderingPass(0);
    // 27 is the number of D3DRS_ALPHABLENDENABLE: on for the draw, then back to the 0 it had
    // before. The cull mode and the stage's colour operation already hold their values and are
    // filtered out.
    EXPECT_EQ(Calls({"Set"}), (std::vector<std::string>{"SetRenderState(27, 1)", "SetRenderState(27, 0)"}));
    // Stages beyond the pass's are switched off.
    EXPECT_EQ(renderer->GetRenderState()->GetTextureStageState(1, D3DTSS_COLOROP), unsigned(D3DTOP_DISABLE));
    // A pass without stages answers false.
    NiD3DPassPtr spEmpty = NiD3DPass::CreateNewPass();
    EXPECT_FALSE(Setup(spEmpty));
}

TEST_F(Passes, VertexProgramsReadEachStagesOwnCoordinates)
{
    const char* pcText = "vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c0\n";
    NiD3DShaderProgramFactory::Create();
    NiD3DVertexShaderPtr spProgram = NiD3DShaderProgramFactory::CreateVertexShaderFromBuffer(
        pcText, static_cast<unsigned int>(std::strlen(pcText)), "vsh", "passvs", nullptr, nullptr, nullptr, 0, false,
        true);
    ASSERT_TRUE(spProgram);
    NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
    spPass->SetVertexShader(spProgram);
    NiD3DTextureStagePtr spProjected = NiD3DTextureStage::CreateNewStage();
    // Coordinate set 5 and the count flag are meant for the fixed-function pipeline. With a vertex
    // program bound, the pass must replace 5 by the stage's own number and keep nothing of the
    // flags but the projected bit.
    spProjected->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3 | D3DTTFF_PROJECTED);
    spProjected->SetStageState(D3DTSS_TEXCOORDINDEX, 5);
    NiD3DTextureStagePtr spPlain = NiD3DTextureStage::CreateNewStage();
    spPlain->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    // The order of adding gives the slots: the plain stage is 0 and the projected one 1, which is
    // why the loop below expects the projected flag at index 1 alone.
    spPass->AddStage(spPlain);
    spPass->AddStage(spProjected);
    EXPECT_EQ(SetupPrograms(spPass), 0u);
    NiDX9RenderState* pkState = renderer->GetRenderState();
    EXPECT_EQ(pkState->GetVertexShader(), spProgram->GetShaderHandle());
    for (unsigned int i = 0; i < NiD3DPass::GetMaxTextureBlendStages(); i++)
    {
        EXPECT_EQ(pkState->GetTextureStageState(i, D3DTSS_TEXCOORDINDEX), i) << i;
        EXPECT_EQ(pkState->GetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS),
                  i == 1 ? unsigned(D3DTTFF_PROJECTED) : 0u)
            << i;
    }
    // Stages the pass has none for are sent their own coordinates again only where the render
    // state holds others, whoever set them.
    ASSERT_GE(NiD3DPass::GetMaxTextureBlendStages(), 7u);
    // Each step writes one value into the render state behind the pass's back and lists the calls
    // that the next SetupPrograms must make. In the expected strings 11 is D3DTSS_TEXCOORDINDEX
    // and 24 is D3DTSS_TEXTURETRANSFORMFLAGS. A step leaves the stages as it found them, so the
    // next one starts from their own values.
    const struct
    {
        const char* name;
        unsigned int stage;
        D3DTEXTURESTAGESTATETYPE state;
        unsigned int value;
        std::vector<std::string> expected;
    } steps[] = {
        {"NothingChanged", 0, D3DTSS_TEXCOORDINDEX, 0, {}},
        {"AnotherCoordinateSet", 4, D3DTSS_TEXCOORDINDEX, 2, {"SetTextureStageState(4, 11, 4)"}},
        {"ATransform", 6, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2, {"SetTextureStageState(6, 24, 0)"}},
        {"TheStagesOwnValuesAgain", 5, D3DTSS_TEXCOORDINDEX, 5, {}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        pkState->SetTextureStageState(step.stage, step.state, step.value);
        ClearLog();
        SetupPrograms(spPass);
        EXPECT_EQ(Calls({"SetTextureStageState"}), step.expected);
        // Stages 0 and 1 belong to the pass; from 2 on the pass has no stage, and these are the
        // ones that must be back at their own coordinates without a transform.
        for (unsigned int i = 2; i < NiD3DPass::GetMaxTextureBlendStages(); i++)
        {
            EXPECT_EQ(pkState->GetTextureStageState(i, D3DTSS_TEXCOORDINDEX), i) << i;
            EXPECT_EQ(pkState->GetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS), 0u) << i;
        }
    }
    // Two stages set otherwise at once, the later one first: both sent, in the stages' order.
    pkState->SetTextureStageState(6, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3);
    pkState->SetTextureStageState(3, D3DTSS_TEXCOORDINDEX, 0);
    ClearLog();
    SetupPrograms(spPass);
    EXPECT_EQ(Calls({"SetTextureStageState"}),
              (std::vector<std::string>{"SetTextureStageState(3, 11, 3)", "SetTextureStageState(6, 24, 0)"}));
    // After the states are set anew (a reset) the same holds.
    pkState->InitRenderStates();
    pkState->SetTextureStageState(3, D3DTSS_TEXCOORDINDEX, 1);
    ClearLog();
    SetupPrograms(spPass);
    // The filter names stage 3, so calls that the fresh render states may cause for other stages
    // do not count.
    EXPECT_EQ(Calls({"SetTextureStageState(3"}), (std::vector<std::string>{"SetTextureStageState(3, 11, 3)"}));
    // A pass without programs unbinds them.
    NiD3DPassPtr spFixed = NiD3DPass::CreateNewPass();
    // This pass was given no shaders, so its setup must replace the vertex shader left bound by
    // the draws above with null.
    SetupPrograms(spFixed);
    EXPECT_EQ(pkState->GetVertexShader(), nullptr);
    EXPECT_EQ(pkState->GetPixelShader(), nullptr);
    spPass = nullptr;
    spProgram = nullptr;
}

} // namespace
