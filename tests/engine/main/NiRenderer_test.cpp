// The frame-state rules, locks and singleton of the renderer base, over a
// test renderer whose device operations only count and answer as told.
#include "NullRendererBase.h"

#include <gtest/gtest.h>

namespace
{
// The result flags are read by the hooks at every call, so a test can flip one between two frames
// and watch how the base's state reacts.
class TestRenderer : public NullRendererBase
{
public:
    bool m_bBeginResult = true;
    bool m_bEndResult = true;
    bool m_bDisplayResult = true;
    int m_iLocks = 0;
    int m_iUnlocks = 0;
    int m_iScreenCamera = 0;

    const char* GetDriverInfo() const override { return "test"; }
    // The group tests need just a non-null pointer, so the renderer gives its own address. There
    // is no render target group behind it.
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override
    {
        return reinterpret_cast<NiRenderTargetGroup*>(const_cast<TestRenderer*>(this));
    }
    // Declaring this overload hides the base's others of the same name, so the using line below
    // brings back the short form that DefaultsOfTheBase calls. The sizes are noted for that test,
    // and the answer is null.
    const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat*, unsigned int uiDepth,
                                                       unsigned int uiStencil) const override
    {
        m_uiLastDepth = uiDepth;
        m_uiLastStencil = uiStencil;
        return nullptr;
    }
    using NiRenderer::FindClosestDepthStencilFormat;
    void ResetDefaultMaterial() override { m_spCurrentDefaultMaterial = m_spInitialDefaultMaterial; }
    void PurgeEffect(NiDynamicEffect*) override { m_iPurgedEffects++; }
    void Do_LockRenderer() override { m_iLocks++; }
    void Do_UnlockRenderer() override { m_iUnlocks++; }
    bool Do_BeginFrame() override { return m_bBeginResult; }
    bool Do_EndFrame() override { return m_bEndResult; }
    bool Do_DisplayFrame() override { return m_bDisplayResult; }
    void Do_SetScreenSpaceCameraData(const NiRect<float>*) override { m_iScreenCamera++; }

    // Packs the four flags into one number, bA as 8 down to bD as 1, so a single comparison checks
    // them all and their order. Here too the using line below restores the short form that this
    // override hides.
    void SetDefaultProgramCache(NiFragmentMaterial*, bool bA, bool bB, bool bC, bool bD, const char* pc) override
    {
        m_iCacheFlags = (bA ? 8 : 0) | (bB ? 4 : 0) | (bC ? 2 : 0) | (bD ? 1 : 0);
        m_pcCacheDir = pc;
    }
    using NiRenderer::SetDefaultProgramCache;

    // A call can give 0 to 15, so -1 means that none has come yet; "unset" does the same for the
    // directory, where null is a valid answer.
    int m_iCacheFlags = -1;
    const char* m_pcCacheDir = "unset";
    // Mutable because the const format query above writes them.
    mutable unsigned int m_uiLastDepth = 0;
    mutable unsigned int m_uiLastStencil = 0;
    int m_iPurgedEffects = 0;
};

TEST(Renderer, SingletonFollowsTheObject)
{
    EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
    {
        // The inner scope holds the last reference. Leaving it destroys the renderer, and the
        // global pointer must then be null again.
        NiPointer<TestRenderer> spRenderer = new TestRenderer;
        EXPECT_EQ(NiRenderer::GetRenderer(), spRenderer);
        EXPECT_NE(spRenderer->GetInitialDefaultMaterial(), nullptr);
        // The current default stays null until ResetDefaultMaterial copies the initial one into
        // it.
        EXPECT_EQ(spRenderer->GetDefaultMaterial(), nullptr);
        spRenderer->ResetDefaultMaterial();
        EXPECT_EQ(spRenderer->GetDefaultMaterial(), spRenderer->GetInitialDefaultMaterial());
    }
    EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
    NiRenderer::RemoveEffect(nullptr); // no renderer: nothing happens
}

TEST(Renderer, FrameStates)
{
    NiPointer<TestRenderer> spRenderer = new TestRenderer;
    // With no frame begun, ending and displaying are both refused, and the state stays as it was.
    EXPECT_FALSE(spRenderer->EndFrame());
    EXPECT_FALSE(spRenderer->DisplayFrame());
    EXPECT_EQ(spRenderer->GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);

    ASSERT_TRUE(spRenderer->BeginFrame());
    EXPECT_TRUE(spRenderer->IsFrameOpen());
    EXPECT_FALSE(spRenderer->BeginFrame());
    // A frame has to be ended before it can be displayed: begin, end, display is the order that
    // works.
    EXPECT_FALSE(spRenderer->DisplayFrame());
    ASSERT_TRUE(spRenderer->EndFrame());
    EXPECT_EQ(spRenderer->GetFrameState(), NiRenderer::FRAMESTATE_WAITING_FOR_DISPLAY);
    ASSERT_TRUE(spRenderer->DisplayFrame());
    EXPECT_EQ(spRenderer->GetFrameID(), 1u);

    // A failed end leaves no frame, so the next one can begin.
    spRenderer->m_bEndResult = false;
    ASSERT_TRUE(spRenderer->BeginFrame());
    EXPECT_FALSE(spRenderer->EndFrame());
    EXPECT_EQ(spRenderer->GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
    spRenderer->m_bEndResult = true;

    // Off-screen frames never display.
    ASSERT_TRUE(spRenderer->BeginOffScreenFrame());
    // The refusal leaves the off-screen frame open, which is why the matching end on the next line
    // still succeeds.
    EXPECT_FALSE(spRenderer->EndFrame());
    EXPECT_TRUE(spRenderer->EndOffScreenFrame());
    // Still 1 from the one displayed frame: neither the frame whose end failed nor the off-screen
    // one has moved the number.
    EXPECT_EQ(spRenderer->GetFrameID(), 1u);

    // The secondary frame is that frame: a second begin fails and leaves it open, and it ends
    // only as itself.
    ASSERT_TRUE(spRenderer->BeginSecondaryFrame());
    EXPECT_FALSE(spRenderer->BeginSecondaryFrame());
    EXPECT_FALSE(spRenderer->BeginFrame());
    // A secondary frame shows up as the off-screen state, so the state alone does not tell the two
    // apart.
    EXPECT_EQ(spRenderer->GetFrameState(), NiRenderer::FRAMESTATE_INSIDE_OFFSCREEN_FRAME);
    EXPECT_FALSE(spRenderer->EndFrame());
    EXPECT_TRUE(spRenderer->EndSecondaryFrame());
    EXPECT_EQ(spRenderer->GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
    EXPECT_FALSE(spRenderer->EndSecondaryFrame());
    ASSERT_TRUE(spRenderer->BeginFrame());
    EXPECT_FALSE(spRenderer->BeginSecondaryFrame()) << "a main frame is open";
    // Refused without touching the main frame, which can still be ended and displayed below.
    EXPECT_FALSE(spRenderer->EndSecondaryFrame());
    ASSERT_TRUE(spRenderer->EndFrame());
    ASSERT_TRUE(spRenderer->DisplayFrame());
}

TEST(Renderer, RenderTargetGroupsHoldTheLock)
{
    NiPointer<TestRenderer> spRenderer = new TestRenderer;
    EXPECT_FALSE(spRenderer->BeginUsingDefaultRenderTargetGroup(7)); // no frame
    ASSERT_TRUE(spRenderer->BeginFrame());
    // A null group is turned down before the lock is taken. A lock taken here would have no
    // matching unlock, as no group was opened.
    EXPECT_FALSE(spRenderer->BeginUsingRenderTargetGroup(nullptr, 7));
    EXPECT_EQ(spRenderer->m_iLocks, 0);

    // An open frame is not enough: without a group in use the call is dropped and does not reach
    // the hook.
    spRenderer->SetScreenSpaceCameraData();
    EXPECT_EQ(spRenderer->m_iScreenCamera, 0);
    ASSERT_TRUE(spRenderer->BeginUsingDefaultRenderTargetGroup(7));
    // The second begin fails and takes no second lock, so the single end below brings the count
    // back to 0.
    EXPECT_FALSE(spRenderer->BeginUsingDefaultRenderTargetGroup(7));
    EXPECT_EQ(spRenderer->m_iLocks, 1);
    EXPECT_EQ(spRenderer->GetRendererLock().GetCurrentLockCount(), 1u);
    spRenderer->SetScreenSpaceCameraData();
    EXPECT_EQ(spRenderer->m_iScreenCamera, 1);

    // The batch flag follows these two calls alone; null arguments do not keep the batch from
    // opening.
    spRenderer->BeginBatch(nullptr, nullptr);
    EXPECT_TRUE(spRenderer->IsBatchOpen());
    spRenderer->EndBatch();
    EXPECT_FALSE(spRenderer->IsBatchOpen());

    ASSERT_TRUE(spRenderer->EndUsingRenderTargetGroup());
    EXPECT_EQ(spRenderer->m_iUnlocks, 1);
    EXPECT_EQ(spRenderer->GetRendererLock().GetCurrentLockCount(), 0u);
    EXPECT_TRUE(spRenderer->EndFrame());
    EXPECT_TRUE(spRenderer->DisplayFrame());
}

TEST(Renderer, DefaultsOfTheBase)
{
    NiPointer<TestRenderer> spRenderer = new TestRenderer;
    // The short form fills in a depth of 32 and a stencil of 8 before it calls the override.
    spRenderer->FindClosestDepthStencilFormat(nullptr);
    EXPECT_EQ(spRenderer->m_uiLastDepth, 32u);
    EXPECT_EQ(spRenderer->m_uiLastStencil, 8u);
    NiShaderPtr spShader = new NiShader;
    spRenderer->SetErrorShader(spShader);
    // Null is ignored, so the shader set before stays in place.
    spRenderer->SetErrorShader(nullptr);
    EXPECT_EQ(spRenderer->GetErrorShader(), spShader);
    EXPECT_FALSE(spRenderer->PrecacheGeometry(nullptr, 0, 0));
    EXPECT_FALSE(spRenderer->SaveScreenShot("x", 0));
    // The short form passes true, true, true, false and a null directory: 8 + 4 + 2 + 0 = 0xE.
    spRenderer->SetDefaultProgramCache(nullptr);
    EXPECT_EQ(spRenderer->m_iCacheFlags, 0xE); // 1, 1, 1 and 0
    EXPECT_EQ(spRenderer->m_pcCacheDir, nullptr);
}
} // namespace
