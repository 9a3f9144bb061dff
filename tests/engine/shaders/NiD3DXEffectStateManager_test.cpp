// The effect library's state manager on the recording device: states through the renderer's
// caches, the highest texture stage of a pass, the constant store's capacity, the format and
// the one counted instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/dx9/DX9TestRenderer.h"
#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9ShaderConstantManager.h"
#include "engine/shaders/effects/NiD3DXEffectStateManager.h"

namespace
{

// Holds one counted reference to the state manager for the length of a test and looks up calls in
// the device's log.
class EffectStates : public DX9TestRenderer
{
protected:
    // GetInstance adds no reference of its own, so one is taken here and given back in TearDown.
    // Call this once per test: a second call would add a reference that nothing releases.
    NiD3DXEffectStateManager* Manager()
    {
        NiD3DXEffectStateManager* manager = NiD3DXEffectStateManager::GetInstance(renderer);
        if (manager)
            manager->AddRef();
        m_pkHeld = manager;
        return manager;
    }
    void TearDown() override
    {
        // Released before the base class tears down, while the renderer the manager was made for
        // is still there.
        if (m_pkHeld)
            m_pkHeld->Release();
        DX9TestRenderer::TearDown();
    }
    // Counts log entries equal to the whole text, arguments included, since the log was last
    // cleared.
    size_t Count(const std::string& call) const
    {
        const std::vector<std::string> log = Log();
        return static_cast<size_t>(std::count(log.begin(), log.end(), call));
    }
    NiD3DXEffectStateManager* m_pkHeld = nullptr;
};

TEST_F(EffectStates, OneInstancePerRendererWhileItIsHeld)
{
    EXPECT_EQ(NiD3DXEffectStateManager::GetInstance(nullptr), nullptr);
    ASSERT_NE(Make(), nullptr);
    NiD3DXEffectStateManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(NiD3DXEffectStateManager::GetInstance(renderer), manager);
    // The count goes from 1 to 2 and back to 1, which also shows that the second GetInstance call
    // above added nothing.
    manager->AddRef();
    EXPECT_EQ(manager->Release(), 1u);
    // Cleared first because the next Release destroys the manager, and TearDown would otherwise
    // release it again.
    m_pkHeld = nullptr;
    EXPECT_EQ(manager->Release(), 0u);
    // PeekInstance does not create a manager, so it can show that none is left; GetInstance would
    // make a new one.
    EXPECT_EQ(NiD3DXEffectStateManager::PeekInstance(), nullptr);
}

TEST_F(EffectStates, StatesGoThroughTheRenderersCaches)
{
    ASSERT_NE(Make(), nullptr);
    NiD3DXEffectStateManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    ClearLog();
    // Each state is set twice with the same value and must reach the device once, the repeat being
    // stopped by the cache. The log holds raw enum values: D3DRS_ALPHAREF is 24, D3DTSS_COLOROP 1,
    // D3DTOP_ADD 7 and D3DSAMP_MAXANISOTROPY 10.
    manager->SetRenderState(D3DRS_ALPHAREF, 77);
    manager->SetRenderState(D3DRS_ALPHAREF, 77);
    EXPECT_EQ(Count("SetRenderState(24, 77)"), 1u);
    EXPECT_EQ(renderer->GetRenderState()->GetRenderState(D3DRS_ALPHAREF), 77u);
    manager->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    manager->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    EXPECT_EQ(Count("SetTextureStageState(1, 1, 7)"), 1u);
    manager->SetSamplerState(2, D3DSAMP_MAXANISOTROPY, 4);
    manager->SetSamplerState(2, D3DSAMP_MAXANISOTROPY, 4);
    EXPECT_EQ(Count("SetSamplerState(2, 10, 4)"), 1u);

    const unsigned int fvf = renderer->GetRenderState()->GetFVF();
    EXPECT_EQ(manager->SetFVF(0), D3D_OK);
    EXPECT_EQ(renderer->GetRenderState()->GetFVF(), fvf) << "0 changes nothing";
    manager->SetFVF(0x112);
    manager->SetFVF(0x112);
    EXPECT_EQ(Count("SetFVF(0x112)"), 1u);
    EXPECT_FALSE(renderer->GetRenderState()->GetDeclarationMode());
}

TEST_F(EffectStates, TheNPatchModeReachesTheDeviceWhichKeepsIt)
{
    ASSERT_NE(Make(), nullptr);
    NiD3DXEffectStateManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    // Setting 0 after 4 shows that switching the mode off is passed on as well.
    for (float segments : {4.0f, 0.0f})
    {
        ClearLog();
        EXPECT_EQ(manager->SetNPatchMode(segments), D3D_OK);
        EXPECT_EQ(Count("SetNPatchMode(" + std::to_string(static_cast<int>(segments)) + ")"), 1u);
        EXPECT_EQ(Device()->GetNPatchMode(), segments);
    }
}

TEST_F(EffectStates, TheManagerAnswersItsOwnInterfacesWithAReference)
{
    ASSERT_NE(Make(), nullptr);
    NiD3DXEffectStateManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    const GUID other = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    struct Case
    {
        const char* name;
        const GUID* iid;
        HRESULT result;
    } cases[] = {
        {"the counted-object id", &IID_IUnknown, S_OK},
        {"the state-manager id", &IID_ID3DXEffectStateManager, S_OK},
        {"any other id", &other, E_NOINTERFACE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The output starts as a non-null pointer, so finding null after a refused query proves
        // that QueryInterface wrote it.
        int stale = 0;
        void* object = &stale;
        EXPECT_EQ(manager->QueryInterface(*c.iid, &object), c.result);
        if (c.result != S_OK)
        {
            EXPECT_EQ(object, nullptr);
            continue;
        }
        EXPECT_EQ(object, static_cast<ID3DXEffectStateManager*>(manager));
        // The fixture holds one reference and the answer another. AddRef makes three and Release
        // returns two; had the query added none, it would return one.
        manager->AddRef();
        EXPECT_EQ(manager->Release(), 2u) << "the answer holds a reference";
        static_cast<ID3DXEffectStateManager*>(object)->Release();
    }
    EXPECT_EQ(manager->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(EffectStates, TheHighestTextureStageOfAPassIsKept)
{
    ASSERT_NE(Make(), nullptr);
    NiD3DXEffectStateManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    manager->ResetHighestTextureStage();
    EXPECT_EQ(manager->GetHighestTextureStage(), -1);
    // Stage 1 after stage 3 must not lower the mark. Only a reset does, after which stage 0 alone
    // gives 0.
    manager->SetTexture(3, nullptr);
    manager->SetTexture(1, nullptr);
    EXPECT_EQ(manager->GetHighestTextureStage(), 3) << "raised even when the texture is unchanged";
    manager->ResetHighestTextureStage();
    manager->SetTexture(0, nullptr);
    EXPECT_EQ(manager->GetHighestTextureStage(), 0);
}

TEST_F(EffectStates, ConstantsGoToTheStoreWithinItsCapacity)
{
    ASSERT_NE(Make(), nullptr);
    NiD3DXEffectStateManager* manager = Manager();
    NiDX9ShaderConstantManager* store = renderer->GetRenderState()->GetConstantManager();
    ASSERT_NE(store, nullptr);
    const unsigned int capacity = store->GetRegisterCount(NiDX9ShaderConstantManager::VERTEX_FLOAT);
    ASSERT_GT(capacity, 2u);
    ClearLog();
    const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The two registers are capacity - 2 and capacity - 1, the last that fit. With a capacity of
    // 256, 254 + 2 ends at 256 and is accepted, while 255 + 2 ends at 257 and is refused.
    EXPECT_EQ(manager->SetVertexShaderConstantF(capacity - 2, values, 2), D3D_OK) << "ending at the capacity";
    // The dirty end is one past the last changed register, hence equal to the capacity here.
    EXPECT_EQ(store->GetDirtyEnd(NiDX9ShaderConstantManager::VERTEX_FLOAT), capacity);
    EXPECT_EQ(manager->SetVertexShaderConstantF(capacity - 1, values, 2), D3DERR_INVALIDCALL);
    const float* stored = static_cast<const float*>(store->GetValues(NiDX9ShaderConstantManager::VERTEX_FLOAT));
    // The last register holds the second vector, 5 to 8. Had the refused call copied the part that
    // fits, its first float would now be 1.
    EXPECT_EQ(stored[4 * (capacity - 1)], 5.0f) << "nothing of the refused range is copied";
    EXPECT_TRUE(Calls({"SetVertexShaderConstantF"}).empty()) << "the store uploads before the draw";
    const BOOL flags[2] = {TRUE, FALSE};
    EXPECT_EQ(manager->SetPixelShaderConstantB(0, flags, 2), D3D_OK);
    // The count is in registers: one integer register takes four ints, whereas the two flags above
    // fill two boolean registers.
    const int ints[4] = {1, 2, 3, 4};
    EXPECT_EQ(manager->SetPixelShaderConstantI(0, ints, 1), D3D_OK);
    EXPECT_EQ(manager->SetPixelShaderConstantI(100000, ints, 1), D3DERR_INVALIDCALL);
}

} // namespace
