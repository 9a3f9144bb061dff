// The multi-pass shader's pass loop, its initialisation on the Direct3D renderer, the program
// checks over its passes and its programs across a device loss.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DX9TestRenderer.h"
#include "engine/dx9/NiD3DShader.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/main/NiBound.h"
#include "engine/main/NiTransform.h"

namespace
{

// Adds one shortcut to the renderer fixture. The base class does not create a renderer until a
// test calls Make(), which lets a test look at a shader both before and after one exists.
class Shaders : public DX9TestRenderer
{
protected:
    // Runs the pre-pipeline step with null for everything but a default transform and bound,
    // enough to read its result code. In these tests 0 means the shader is ready to draw and -1,
    // as an unsigned value, means it refuses.
    unsigned int Pre(NiD3DShader* pkShader)
    {
        return pkShader->PreProcessPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld, m_kBound);
    }
    NiTransform m_kWorld;
    NiBound m_kBound;
};

TEST_F(Shaders, InitialisationNeedsTheDirect3DRenderer)
{
    NiD3DShaderPtr spShader = new NiD3DShader;
    // No renderer exists yet, so initialisation has to fail without spoiling the object: the same
    // shader initialises after Make().
    EXPECT_FALSE(spShader->Initialize());
    EXPECT_EQ(Pre(spShader), static_cast<unsigned int>(-1)); // nothing is drawn
    ASSERT_TRUE(Make());
    ASSERT_TRUE(spShader->Initialize());
    EXPECT_EQ(spShader->GetD3DDevice(), renderer->GetD3DDevice());
    EXPECT_EQ(Pre(spShader), 0u);
    spShader = nullptr;
}

TEST_F(Shaders, ThePassLoopVisitsEveryPassAndStaysOnTheLast)
{
    ASSERT_TRUE(Make());
    NiD3DShaderPtr spShader = new NiD3DShader;
    ASSERT_TRUE(spShader->Initialize());
    // No passes: nothing is drawn.
    EXPECT_EQ(spShader->FirstPass(), 0u);
    EXPECT_EQ(spShader->NextPass(), 0u);
    std::vector<NiD3DPass*> kPasses;
    for (int i = 0; i < 3; i++)
    {
        NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
        // The plain pointers serve for comparing identity and order; nothing is called through
        // them.
        kPasses.push_back(spPass);
        spShader->AppendPass(spPass);
    }
    // The second round shows that FirstPass() rewinds a loop that has already run to its end.
    for (int iRound = 0; iRound < 2; iRound++)
    {
        std::vector<NiD3DPass*> kVisited;
        std::vector<unsigned int> kLeft;
        // The count includes the current pass, so the pass is read before NextPass() is called.
        // With three passes FirstPass() gives 3, and the calls to NextPass() give 2, 1 and 0; the
        // 0 ends the loop after the third visit.
        unsigned int uiLeft = spShader->FirstPass();
        EXPECT_EQ(uiLeft, 3u);
        while (uiLeft)
        {
            kVisited.push_back(spShader->GetCurrentPass());
            uiLeft = spShader->NextPass();
            kLeft.push_back(uiLeft);
        }
        EXPECT_EQ(kVisited, kPasses) << iRound;
        EXPECT_EQ(kLeft, (std::vector<unsigned int>{2, 1, 0})) << iRound;
        EXPECT_EQ(spShader->GetCurrentPass(), kPasses.back()) << iRound;
        // Asking again after the end stays there.
        EXPECT_EQ(spShader->NextPass(), 0u);
    }
    // Releasing the passes must also clear the current pass, which the finished loop left on the
    // last one.
    spShader->ReleasePasses();
    EXPECT_EQ(spShader->GetPassCount(), 0u);
    EXPECT_EQ(spShader->GetCurrentPass(), nullptr);
}

TEST_F(Shaders, ProgramChecksAndDeviceLossWalkThePasses)
{
    ASSERT_TRUE(Make());
    const char* pcVS = "vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c0\n";
    NiD3DVertexShaderPtr spProgram = NiD3DShaderProgramFactory::CreateVertexShaderFromBuffer(
        pcVS, static_cast<unsigned int>(std::strlen(pcVS)), "vsh", "shadervs", nullptr, nullptr, nullptr, 0, false,
        true);
    ASSERT_TRUE(spProgram);
    NiD3DShaderPtr spShader = new NiD3DShader;
    ASSERT_TRUE(spShader->Initialize());
    // No passes: every pass has (none lacks) a program, none has one.
    EXPECT_TRUE(spShader->AllPassesHaveVertexShader());
    EXPECT_FALSE(spShader->AnyPassHasVertexShader());
    NiD3DPassPtr spWith = NiD3DPass::CreateNewPass();
    spWith->SetVertexShader(spProgram);
    spShader->AppendPass(spWith);
    // One pass with a program and one without separate the two checks: "all" turns false while
    // "any" turns true.
    spShader->AppendPass(NiD3DPass::CreateNewPass());
    EXPECT_FALSE(spShader->AllPassesHaveVertexShader());
    EXPECT_TRUE(spShader->AnyPassHasVertexShader());
    EXPECT_FALSE(spShader->AnyPassHasPixelShader());

    // The shader reaches the program through its pass. The program object lives on, held by
    // spProgram, but loses its device handle.
    spShader->DestroyRendererData();
    EXPECT_FALSE(spShader->IsInitialized());
    EXPECT_EQ(spProgram->GetShaderHandle(), nullptr);
    EXPECT_EQ(Pre(spShader), static_cast<unsigned int>(-1));
    // The same program object gets a handle again, so passes need not be given a new one after the
    // device returns.
    spShader->RecreateRendererData();
    EXPECT_TRUE(spShader->IsInitialized());
    EXPECT_NE(spProgram->GetShaderHandle(), nullptr);
    spShader = nullptr;
    spWith = nullptr;
    spProgram = nullptr;
}

TEST_F(Shaders, ShaderWideStatesWrapThePipeline)
{
    ASSERT_TRUE(Make());
    NiD3DShaderPtr spShader = new NiD3DShader;
    ASSERT_TRUE(spShader->Initialize());
    // The last argument asks for the old value to be saved, which is what lets
    // PostProcessPipeline() put it back.
    spShader->SetRenderState(D3DRS_ZWRITEENABLE, 0, true);
    NiDX9RenderState* pkState = renderer->GetRenderState();
    // Read after the shader recorded its state but before the pipeline starts, so this is the
    // value to be restored.
    const unsigned int uiBefore = pkState->GetRenderState(D3DRS_ZWRITEENABLE);
    EXPECT_EQ(Pre(spShader), 0u);
    EXPECT_EQ(pkState->GetRenderState(D3DRS_ZWRITEENABLE), 0u);
    spShader->PostProcessPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld, m_kBound);
    EXPECT_EQ(pkState->GetRenderState(D3DRS_ZWRITEENABLE), uiBefore);
    spShader = nullptr;
}

} // namespace
