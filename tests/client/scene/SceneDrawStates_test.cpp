// The device states a decal and the shadow mesh are drawn with, read from the renderer's
// recording null device after the decal list is drawn: the decal blends over what lies under it
// with its source alpha and tests depth without writing it; the shadow mesh adds nothing of its
// own colour (zero and one), tests depth without writing it, draws only where the stencil is
// still 0 and counts up there (so overlapping shadow triangles darken once), front faces only.
#include "../../engine/dx9/DX9TestRenderer.h"
#include "client/render/Camera.h"
#include "client/render/DX9Renderer.h"
#include "client/render/Renderer.h"
#include "client/scene/Decal.h"
#include "client/scene/ShadowGeometry.h"
#include "client/util/Assert.h"
#include "client/world/CollisionTestSupport.h"
#include "client/world/GameWorld.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/MessageBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// One expected render state. The `what` text appears only in the failure message, so it says what
// the value means for the picture.
struct SDrawStateRow
{
    D3DRENDERSTATETYPE state;
    DWORD value;
    const char* what;
};

// Fixture holding a flat world, a renderer and a camera. A test opens a frame, collects geometry,
// calls DrawDecalList and then reads the states back with ExpectStates before ending the frame.
class SceneDrawStatesTest : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        // Another test in the same process may have started the engine already; remembering that
        // keeps TearDown from shutting down an engine this fixture did not start.
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiDX9RendererLibraryStartup();
            NiStartUpEngine();
        }
        DX9TestRenderer::SetUp();
        // Answers every message box with No, so an error dialog cannot stall an unattended run.
        OsSetMessageBoxHook([](const char*, const char*, UINT) { return IDNO; });
        // The recorder captures `this`, so TearDown has to remove it before the fixture object
        // goes away.
        SetAssertionRecorder([this](const char* e, const char*, const char*, int32_t) { m_reports.push_back(e); });
        CGameWorld::Create();
        m_world.terrain.SetFlat(0.0f);
        // The vertex callback must agree with SetFlat: height 0 at every point, and true for each
        // query.
        m_world.terrain.vertex = [](float, float, float& h) {
            h = 0.0f;
            return true;
        };
        ASSERT_TRUE(m_world.Attach(*CGameWorld::Get()->GetCollisionManager()));
        m_renderer = std::make_unique<CRenderer>();
        SRendererDesc desc;
        desc.width = 320;
        desc.height = 240;
        ASSERT_TRUE(m_renderer->Create(desc)) << NiDX9Renderer::GetLastErrorString();
        m_camera = std::make_unique<CCamera>();
        m_camera->Init();
        m_camera->SetScreenSize(320.0f, 240.0f);
        m_camera->SetTarget(NiPoint3(0, 0, 0));
        m_camera->SetPitch(1.0f);
        m_camera->SetDistance(60.0f);
        // Both updates come after the setters, so that the frustum and transform are built from
        // the final screen size, target, pitch and distance.
        m_camera->UpdateFrustum();
        m_camera->UpdateTransform();
    }
    void TearDown() override
    {
        // gtest runs TearDown even after a fatal failure in SetUp, so the renderer may be null
        // here, for instance when attaching the world failed.
        if (m_renderer)
        {
            m_renderer->ClearRenderLists();
            m_renderer->Destroy();
        }
        m_renderer.reset();
        m_camera.reset();
        m_world.Release();
        CGameWorld::Destroy();
        SetAssertionRecorder(nullptr);
        OsSetMessageBoxHook(nullptr);
        DX9TestRenderer::TearDown();
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }
    IDirect3DDevice9* RecordingDevice() const { return m_renderer->GetEngineRenderer()->GetD3DDevice(); }
    // Draws what was collected for the decal list in a frame; the draw calls the device saw.
    size_t DrawDecalList()
    {
        // Emptying the log first leaves out calls made by BeginFrame, BeginCamera or the
        // collecting step, so the count covers RenderDecalList alone.
        D3D9ClearCallLog(RecordingDevice());
        m_renderer->RenderDecalList();
        size_t draws = 0;
        // rfind with position 0 is a prefix test, so longer names such as DrawPrimitiveUP count as
        // well.
        for (const std::string& call : D3D9GetCallLog(RecordingDevice()))
            draws += call.rfind("DrawIndexedPrimitive", 0) == 0 || call.rfind("DrawPrimitive", 0) == 0 ? 1 : 0;
        return draws;
    }
    // Reads the device as the last draw left it. With several draws the earlier ones would go
    // unchecked, which is why the tests also expect exactly one.
    void ExpectStates(const std::vector<SDrawStateRow>& rows) const
    {
        for (const SDrawStateRow& row : rows)
        {
            // Starts at a value no row expects. Starting at 0 would let a query that wrote nothing
            // pass for FALSE or for a stencil reference of 0.
            DWORD value = 0xDEADBEEFu;
            ASSERT_EQ(RecordingDevice()->GetRenderState(row.state, &value), D3D_OK) << row.what;
            EXPECT_EQ(value, row.value) << row.what;
        }
    }

    bool m_bEngineStarted = false;
    CCollisionTestWorld m_world;
    std::unique_ptr<CRenderer> m_renderer;
    std::unique_ptr<CCamera> m_camera;
    // Filled by the assertion recorder; only the shadow test checks that it stayed empty.
    std::vector<std::string> m_reports;
};

TEST_F(SceneDrawStatesTest, ADecalBlendsOverTheGroundAndLeavesDepthAlone)
{
    CDecal decal;
    decal.Init(30.0f, 30.0f, 300, 7.0f, "decal.dds", NiColorA(1.0f, 1.0f, 1.0f, 0.5f));
    decal.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
    // Without terrain triangles there would be nothing to draw, and the state checks below would
    // say nothing about the decal.
    ASSERT_GT(decal.GetTerrainTriangleCount(), 0);
    ASSERT_TRUE(m_renderer->BeginFrame());
    ASSERT_TRUE(m_renderer->BeginCamera(m_camera.get(), 7));
    decal.Render(m_renderer.get());
    EXPECT_EQ(DrawDecalList(), 1u) << "the terrain part; no floor lies under it";
    // LESSEQUAL matters because the decal lies at the ground's own height, where a strict LESS
    // would reject equal depths. With a source alpha of 0.5 the blend gives half decal and half
    // ground.
    ExpectStates({
        {D3DRS_ALPHABLENDENABLE, TRUE, "blended"},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA, "source alpha"},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA, "over the ground"},
        {D3DRS_ZENABLE, D3DZB_TRUE, "depth tested"},
        {D3DRS_ZWRITEENABLE, FALSE, "depth not written"},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL, "on the ground's own depth"},
        {D3DRS_STENCILENABLE, FALSE, "no stencil"},
    });
    m_renderer->EndCamera();
    m_renderer->EndFrame();
    m_renderer->DisplayFrame();
}

TEST_F(SceneDrawStatesTest, TheShadowMeshDarkensOnceWhereTheStencilIsClear)
{
    ShadowGeometry shadow(8);
    shadow.AddTriangle(NiPoint3(-5, -5, 0), NiPoint3(5, -5, 0), NiPoint3(0, 5, 0), true);
    // This triangle lies wholly inside the first, at the same height. Under the states below, a
    // pixel of the first raises the stencil from 0 to 1, and the second then fails the EQUAL 0
    // test there.
    shadow.AddTriangle(NiPoint3(-4, -4, 0), NiPoint3(4, -4, 0), NiPoint3(0, 4, 0), false);
    NiTriShape* mesh = shadow.GetShadowShape();
    // The mesh has no parent node to update it, so its world transform and property state are
    // brought up to date by hand before drawing.
    mesh->Update(0.0f);
    mesh->UpdateProperties();
    ASSERT_TRUE(m_renderer->BeginFrame());
    ASSERT_TRUE(m_renderer->BeginCamera(m_camera.get(), 7));
    m_renderer->CollectDecals(mesh);
    EXPECT_EQ(DrawDecalList(), 1u);
    ExpectStates({
        {D3DRS_ALPHABLENDENABLE, TRUE, "blended"},
        {D3DRS_SRCBLEND, D3DBLEND_ZERO, "no colour of its own"},
        {D3DRS_DESTBLEND, D3DBLEND_ONE, "the frame kept (the texture stage darkens)"},
        {D3DRS_ALPHATESTENABLE, FALSE, "no alpha test"},
        {D3DRS_ZENABLE, D3DZB_TRUE, "depth tested"},
        {D3DRS_ZWRITEENABLE, FALSE, "depth not written"},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL, "on the receiver's depth"},
        {D3DRS_STENCILENABLE, TRUE, "stencil on"},
        {D3DRS_STENCILFUNC, D3DCMP_EQUAL, "where the stencil"},
        {D3DRS_STENCILREF, 0u, "is still 0"},
        {D3DRS_STENCILPASS, D3DSTENCILOP_INCRSAT, "counted up once drawn"},
        {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP, "kept on a failed test"},
        {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP, "kept behind the depth"},
        {D3DRS_CULLMODE, D3DCULL_CW, "front faces only"},
    });
    m_renderer->EndCamera();
    m_renderer->EndFrame();
    m_renderer->DisplayFrame();
    // The streamed front() is evaluated only when the check fails, so it is never called on an
    // empty list.
    EXPECT_TRUE(m_reports.empty()) << m_reports.front();
}
} // namespace
