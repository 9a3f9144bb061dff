/*
 * Checks the drawing surfaces of the interface on a test Direct3D device: how they are cut into
 * texture tiles, placed on the screen, uploaded and rebuilt after a device reset. One fixture
 * starts the engine, creates the renderer and works on a surface directly; the other builds on it
 * and goes through UIDeviceManager, which finds surfaces by id. Drawing changes a surface and
 * queues the changed rectangle, and rendering copies the queued rectangles into the tiles. Failed
 * assertions are collected in a list that the tests compare, so an empty list is a result too.
 */
#include "client/ui/core/UISurface.h"

#include "client/ui/core/UIDeviceManager.h"
#include "client/util/DataPath.h"
#include "support/TempDir.h"
#include "support/TestDirect3DHook.h"

#include "client/ui/core/DxUtilForUI.h"
#include "client/util/Assert.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3d9/D3D9TestDirect3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Holds the renderer and one surface at a time. Setup and teardown mirror each other, because the
// surface depends on the renderer and the renderer on the installed hook.
class UISurfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Remembers whether the engine was already running, so that TearDown stops it only when
        // this fixture started it.
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiDX9RendererLibraryStartup();
            NiStartUpEngine();
        }
        adapters = {D3D9StandardTestAdapter()};
        // The hook has to be installed before the renderer is created, since creation is where the
        // renderer looks for an adapter and a device.
        CTestDirect3DHook::Install(adapters, {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5});
        renderer = NiDX9Renderer::Create(1024, 768, 0, nullptr, nullptr, 0, NiDX9Renderer::DEVDESC_HAL_HWVERTEX);
        ASSERT_NE(renderer, nullptr);
        // Only the text of the failed expression is kept, which is what the tests compare. The
        // recorder captures this fixture, so it must be removed before the fixture goes away.
        SetAssertionRecorder([this](const char* e, const char*, const char*, int32_t) { reports.push_back(e); });
    }
    void TearDown() override
    {
        SetAssertionRecorder(nullptr);
        // The surface is released while its renderer still exists, and the hook goes last.
        surface.reset();
        renderer = nullptr;
        CTestDirect3DHook::Uninstall();
        // The zoom is a global that one test sets to 2; left alone, it would shift the positions
        // expected by the tests that follow.
        g_uiZoom = 1.0f;
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }
    // The fixture owns the surface. Each call destroys the one before it, so a pointer from an
    // earlier call must not be used afterwards. The one zoom value is used for both axes.
    UISurface* Make(int x, int y, int w, int h, int mode = 0, float zoom = 1.0f)
    {
        surface = std::make_unique<UISurface>(renderer, x, y, w, h, zoom, zoom, 0xFFFFFFFF, mode);
        return surface.get();
    }
    // Pixel (x, y) of a tile's texture.
    static uint32_t TexturePixel(NiTexture* texture, int x, int y)
    {
        IDirect3DTexture9* t = GetD3DTexture(texture);
        D3DLOCKED_RECT lr;
        // A texture that is missing or cannot be locked gives a marker value that no test expects,
        // so the failure shows up as a wrong pixel.
        if (!t || FAILED(t->LockRect(0, &lr, nullptr, D3DLOCK_READONLY)))
            return 0xDEADBEEF;
        // Pitch counts bytes and can be larger than the visible row, so the row offset is divided
        // by 4 to index 32-bit pixels.
        uint32_t p = static_cast<const uint32_t*>(lr.pBits)[y * lr.Pitch / 4 + x];
        t->UnlockRect(0);
        return p;
    }
    // Compares a position given as a fraction of the 1024 x 768 screen; the depth is expected to
    // be 0.3 for tiles and rendered elements alike.
    static void ExpectPoint(const NiPoint3& p, float x, float y)
    {
        EXPECT_NEAR(p.x, x, 1e-5f);
        EXPECT_NEAR(p.y, y, 1e-5f);
        EXPECT_NEAR(p.z, 0.3f, 1e-6f);
    }

    std::vector<D3D9TestAdapter> adapters;
    NiDX9RendererPtr renderer;
    std::unique_ptr<UISurface> surface;
    std::vector<std::string> reports;
    bool m_bEngineStarted = false;
};
} // namespace

TEST_F(UISurfaceTest, SurfacesAreCutIntoTilesOfAtMost1024)
{
    struct Tile
    {
        RECT rect;
        unsigned texW, texH;
    };
    struct Case
    {
        int w, h;
        int columns, rows;
        // The part of the last column's and last row's texture that the surface really uses.
        float u, v;
        std::vector<Tile> tiles;
    };
    // Each tile's texture is rounded up to a power of two. For 1500 x 300 the second column holds
    // 1500 - 1024 = 476 pixels in a 512-wide texture, so u is 476 / 512, and the height of 300
    // gives 300 / 512. A width of exactly 2048 makes two full columns and no empty third one.
    const Case cases[] = {
        {1500,
         300,
         2,
         1,
         476.0f / 512,
         300.0f / 512,
         {{{0, 0, 1024, 300}, 1024, 512}, {{1024, 0, 1500, 300}, 512, 512}}},
        {1024, 1024, 1, 1, 1.0f, 1.0f, {{{0, 0, 1024, 1024}, 1024, 1024}}},
        {2048, 1, 2, 1, 1.0f, 1.0f, {{{0, 0, 1024, 1}, 1024, 1}, {{1024, 0, 2048, 1}, 1024, 1}}},
        {100,
         2000,
         1,
         2,
         100.0f / 128,
         976.0f / 1024,
         {{{0, 0, 100, 1024}, 128, 1024}, {{0, 1024, 100, 2000}, 128, 1024}}},
        {1, 1, 1, 1, 1.0f, 1.0f, {{{0, 0, 1, 1}, 1, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        UISurface* s = Make(0, 0, c.w, c.h);
        EXPECT_EQ(s->GetTileColumns(), c.columns);
        EXPECT_EQ(s->GetTileRows(), c.rows);
        EXPECT_FLOAT_EQ(s->GetLastColumnUScale(), c.u);
        EXPECT_FLOAT_EQ(s->GetLastRowVScale(), c.v);
        ASSERT_EQ(s->GetTileRects().size(), c.tiles.size());
        for (size_t i = 0; i < c.tiles.size(); ++i)
        {
            EXPECT_TRUE(IsSameRect(s->GetTileRects()[i], c.tiles[i].rect)) << i;
            ASSERT_NE(s->GetTileTextures()[i], nullptr);
            EXPECT_EQ(s->GetTileTextures()[i]->GetWidth(), c.tiles[i].texW) << i;
            EXPECT_EQ(s->GetTileTextures()[i]->GetHeight(), c.tiles[i].texH) << i;
        }
        ASSERT_NE(s->GetD3DSurface(), nullptr);
        // A new surface is filled with 0x01000000. Reading the last pixel also shows that the
        // surface reaches its full size.
        EXPECT_EQ(GetSurfacePixel(s->GetD3DSurface(), c.w - 1, c.h - 1), 0x01000000u);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(UISurfaceTest, TilesArePlacedAtCreationAndMovedAboutTheCentre)
{
    UISurface* s = Make(100, 50, 1500, 300);
    // The second tile stands one full tile to the right of the first, at 100 + 1024 pixels.
    ExpectPoint(s->GetTileElements()[1]->GetTranslate(), (100.0f + 1024) / 1024, 50.0f / 768);
    s->Move(100, 50, 1.0f, 1.0f);
    ExpectPoint(s->GetTileElements()[1]->GetTranslate(), (100.0f + 1024) / 1024, 50.0f / 768);
    EXPECT_FLOAT_EQ(s->GetTileElements()[1]->GetScale(), 1.0f);
    s->Move(100, 50, 2.0f, 2.0f);
    // The surface grows about its centre, so at zoom 2 the corner moves back by half the size: 100
    // - 750 = -650 and 50 - 150 = -100. The step to the second tile doubles to 2048, which puts it
    // at 1398.
    ExpectPoint(s->GetTileElements()[0]->GetTranslate(), (100.0f - 1500 / 2) / 1024, (50.0f - 300 / 2) / 768);
    ExpectPoint(s->GetTileElements()[1]->GetTranslate(), (100.0f - 1500 / 2 + 2048) / 1024, (50.0f - 300 / 2) / 768);
    EXPECT_FLOAT_EQ(s->GetTileElements()[0]->GetScale(), 2.0f);
    // The interface zoom multiplies positions and scales.
    g_uiZoom = 2.0f;
    s = Make(10, 20, 64, 64);
    // Here the corner itself is multiplied, 10 to 20 and 20 to 40, with no shift about the centre.
    ExpectPoint(s->GetTileElements()[0]->GetTranslate(), 20.0f / 1024, 40.0f / 768);
    EXPECT_FLOAT_EQ(s->GetTileElements()[0]->GetScale(), 2.0f);
}

TEST_F(UISurfaceTest, RenderedElementsArePlacedAsQuadOrDisc)
{
    struct Case
    {
        int mode;
        bool renderTarget;
        float createdX, createdY, movedX, movedY;
    };
    // Modes 1 and 3 are quads, 2 and 4 discs; only 1 and 2 have a render target. The disc of a 100
    // x 100 surface at 0,0 is centred at 50,50.
    const Case cases[] = {
        // A quad is placed by its corner and a disc by its centre, at creation as after a move.
        {1, true, 0.0f, 0.0f, 0.0f, 0.0f},
        {2, true, 50.0f / 1024, 50.0f / 768, 50.0f / 1024, 50.0f / 768},
        {3, false, 0.0f, 0.0f, 0.0f, 0.0f},
        {4, false, 50.0f / 1024, 50.0f / 768, 50.0f / 1024, 50.0f / 768},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        UISurface* s = Make(0, 0, 100, 100, c.mode);
        ASSERT_NE(s->GetRenderedElement(), nullptr);
        ExpectPoint(s->GetRenderedElement()->GetTranslate(), c.createdX, c.createdY);
        s->Move(0, 0, 1.0f, 1.0f);
        ExpectPoint(s->GetRenderedElement()->GetTranslate(), c.movedX, c.movedY);
        EXPECT_EQ(s->GetRenderedTexture() != nullptr, c.renderTarget);
        const bool quad = c.mode == 1 || c.mode == 3;
        // Vertex positions exist only for a quad. Vertex 2 is its far corner, 100 pixels along
        // both axes.
        EXPECT_EQ(s->GetRenderedVertexPos(2) != nullptr, quad);
        if (quad)
        {
            EXPECT_NEAR(s->GetRenderedVertexPos(2)->x, 100.0f / 1024, 1e-6f);
            EXPECT_NEAR(s->GetRenderedVertexPos(2)->y, 100.0f / 768, 1e-6f);
        }
        EXPECT_EQ(s->GetRenderedElement()->GetScreenElementsData()->GetVertexCount(), quad ? 4 : 40);
    }
    // Outside modes 1 and 2 there is no render target, and vertex 4 does not exist.
    reports.clear();
    // The reports are emptied first because asking modes 3 and 4 for a render target in the loop
    // has already recorded some.
    UISurface* s = Make(0, 0, 100, 100, 3);
    EXPECT_EQ(s->GetRenderedTexture(), nullptr);
    EXPECT_EQ(s->GetRenderedVertexPos(4), nullptr);
    // One report comes from each call: the missing render target fails a plain false, and vertex 4
    // fails the range check, as a quad has vertices 0 to 3. Both calls still return null.
    EXPECT_EQ(reports, (std::vector<std::string>{"false", "vertexNum < (int)m_vertexPos.size()"}));
    EXPECT_EQ(Make(0, 0, 100, 100, 0)->GetRenderedElement(), nullptr);
}

TEST_F(UISurfaceTest, PendingRectanglesKeepOnlyWhatIsNotCovered)
{
    struct Case
    {
        const char* name;
        std::vector<RECT> added;
        std::vector<RECT> pending;
    };
    // Right and bottom edges are exclusive, so a rectangle starting at x = 100 lies wholly outside
    // a 100-wide surface. Only full containment removes a rectangle. Partly overlapping ones are
    // neither merged nor split, and the order of adding is kept.
    const Case cases[] = {
        {"inside a queued one", {{0, 0, 50, 50}, {10, 10, 20, 20}}, {{0, 0, 50, 50}}},
        {"containing two", {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 40, 40}}, {{0, 0, 40, 40}}},
        {"sharing an edge", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        {"partly overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 10, 10}, {5, 5, 15, 15}}},
        {"the same twice", {{3, 3, 9, 9}, {3, 3, 9, 9}}, {{3, 3, 9, 9}}},
        {"past the surface is cut", {{90, 90, 150, 120}}, {{90, 90, 100, 100}}},
        {"wholly outside", {{100, 0, 120, 10}, {-20, -20, -10, -10}}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UISurface* s = Make(0, 0, 100, 100);
        for (const RECT& r : c.added)
            s->AddDirtyRect(r);
        std::vector<RECT> got(s->GetPendingRects().begin(), s->GetPendingRects().end());
        ASSERT_EQ(got.size(), c.pending.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(IsSameRect(got[i], c.pending[i])) << i;
    }
    EXPECT_TRUE(reports.empty());
}

// A rectangle that spans two tiles is copied in two parts, each at tile-local coordinates, and
// only the rectangle's bytes are written.
TEST_F(UISurfaceTest, UploadsCopyOnlyThePendingRectanglesIntoTheirTiles)
{
    UISurface* s = Make(0, 0, 1500, 300);
    IDirect3DDevice9* device = renderer->GetD3DDevice();
    // The rectangle crosses the tile border at 1024: 24 columns fall into the first tile and 76
    // into the second.
    RECT r{1000, 10, 1100, 30};
    // This fills the Direct3D surface directly and queues nothing, so the rectangle has to be
    // added by hand before Render.
    FillSurfaceRect(s->GetD3DSurface(), 0x80FF0000, &r);
    s->AddDirtyRect(r);
    const D3D9Counters before = D3D9GetCounters(device);
    s->Render(renderer);
    const D3D9Counters after = D3D9GetCounters(device);
    // Counting the bytes shows that no whole tile was copied: 100 x 20 pixels of 4 bytes are 8000.
    EXPECT_EQ(after.textureBytesWritten - before.textureBytesWritten, 100u * 20 * 4);
    EXPECT_TRUE(s->GetPendingRects().empty());
    NiTexture* t0 = s->GetTileTextures()[0];
    NiTexture* t1 = s->GetTileTextures()[1];
    EXPECT_EQ(TexturePixel(t0, 1000, 10), 0x80FF0000u);
    EXPECT_EQ(TexturePixel(t0, 1023, 29), 0x80FF0000u);
    EXPECT_EQ(TexturePixel(t0, 999, 10), 0u);
    EXPECT_EQ(TexturePixel(t0, 1000, 30), 0u);
    EXPECT_EQ(TexturePixel(t1, 0, 10), 0x80FF0000u);
    // The last column, 1099, becomes 1099 - 1024 = 75 in the second tile. Column 76 is just past
    // the rectangle and stays 0.
    EXPECT_EQ(TexturePixel(t1, 75, 29), 0x80FF0000u);
    EXPECT_EQ(TexturePixel(t1, 76, 10), 0u);
    // Nothing pending: nothing is written.
    s->Render(renderer);
    EXPECT_EQ(D3D9GetCounters(device).textureBytesWritten, after.textureBytesWritten);
    EXPECT_TRUE(reports.empty());
}

TEST_F(UISurfaceTest, MaterialAndVertexColourAndRebuilding)
{
    UISurface* s = Make(0, 0, 40, 40);
    s->SetVertexColor(0x80112233);
    EXPECT_EQ(s->GetVertexColor(), 0x80112233u);
    s->SetMaterial(0.5f, NiColor(1.0f, 0.5f, 0.25f));
    auto* texturing = static_cast<NiTexturingProperty*>(s->GetTileElements()[0]->GetProperty(NiProperty::TEXTURING));
    auto* material = static_cast<NiMaterialProperty*>(s->GetTileElements()[0]->GetProperty(NiProperty::MATERIAL));
    ASSERT_NE(texturing, nullptr);
    ASSERT_NE(material, nullptr);
    // In this mode the texture is multiplied by the colour of the element, which is how colour and
    // alpha reach the drawn image.
    EXPECT_EQ(texturing->GetApplyMode(), NiTexturingProperty::APPLY_MODULATE);
    EXPECT_FLOAT_EQ(material->GetAlpha(), 0.5f);

    RECT r{0, 0, 10, 10};
    // Something other than the blank value is painted first, so that the check after rebuilding
    // can tell an empty surface from a kept one.
    FillSurfaceRect(s->GetD3DSurface(), 0xFFFFFFFF, &r);
    s->ReleaseResources();
    EXPECT_EQ(s->GetD3DSurface(), nullptr);
    EXPECT_TRUE(s->GetTileElements().empty());
    s->Recreate(renderer);
    ASSERT_NE(s->GetD3DSurface(), nullptr);
    EXPECT_EQ(GetSurfacePixel(s->GetD3DSurface(), 0, 0), 0x01000000u);
    // Rebuilding loses the pixels but keeps the settings: the vertex colour is the one set before
    // the release.
    EXPECT_EQ(s->GetVertexColor(), 0x80112233u);
    EXPECT_EQ(s->GetTileElements().size(), 1u);
    EXPECT_TRUE(reports.empty());
}

namespace
{
// Adds the device manager on top of the renderer. Its tests name surfaces by id and leave the base
// fixture's own surface unused.
class UIDeviceSurfacesTest : public UISurfaceTest
{
protected:
    // The device source captures nothing and cannot reach the fixture, so the device is kept in a
    // function static. Returning a reference lets SetUp fill it and TearDown clear it.
    static IDirect3DDevice9*& Device()
    {
        static IDirect3DDevice9* device = nullptr;
        return device;
    }
    void SetUp() override
    {
        UISurfaceTest::SetUp();
        Device() = renderer->GetD3DDevice();
        // The source is set before the manager is created, and after the base has made the
        // renderer that supplies the device.
        UIDeviceManager::SetDeviceSource([]() { return Device(); });
        UIDeviceManager::Create();
        manager = UIDeviceManager::Get();
    }
    void TearDown() override
    {
        // The manager goes first, while the device behind its surfaces is still there.
        UIDeviceManager::Destroy();
        UIDeviceManager::SetDeviceSource(nullptr);
        Device() = nullptr;
        UISurfaceTest::TearDown();
    }
    // Returns a copy, so the result stays valid when the queue changes. The id must belong to a
    // living surface, because the lookup is not checked for null.
    std::vector<RECT> Pending(UISurfaceId id) const
    {
        const auto& p = manager->FindSurface(id)->GetPendingRects();
        return std::vector<RECT>(p.begin(), p.end());
    }
    UIDeviceManager* manager = nullptr;
};
} // namespace

TEST_F(UIDeviceSurfacesTest, SurfacesByIdAreOrderedAndDestroyedOnce)
{
    UISurfaceId a = manager->CreateUISurface(0, 0, 32, 32, 1.0f, 1.0f, 0xFFFFFFFF, 0);
    UISurfaceId b = manager->CreateUISurface(10, 10, 16, 16, 1.0f, 1.0f, 0xFFFFFFFF, 0);
    ASSERT_NE(a, 0u);
    // An id is the address of its surface, which lets the list be compared with ids. The list runs
    // from back to top, and a new surface is added at the top.
    auto order = [&] {
        std::vector<UISurfaceId> ids;
        for (UISurface* s : manager->GetSurfaceList())
            ids.push_back(reinterpret_cast<UISurfaceId>(s));
        return ids;
    };
    EXPECT_EQ(order(), (std::vector<UISurfaceId>{a, b}));
    manager->BringSurfaceToTop(a);
    EXPECT_EQ(order(), (std::vector<UISurfaceId>{b, a}));
    manager->SendSurfaceToBack(a);
    EXPECT_EQ(order(), (std::vector<UISurfaceId>{a, b}));
    EXPECT_TRUE(manager->DestroyUISurface(a));
    EXPECT_TRUE(reports.empty());
    // The second attempt finds nothing: it returns false and leaves exactly one report.
    EXPECT_FALSE(manager->DestroyUISurface(a));
    EXPECT_EQ(reports, std::vector<std::string>{"false"});
    reports.clear();
    // Operations on an unknown id report and leave the others alone.
    manager->FillRect(a, nullptr, 0xFFFFFFFF);
    manager->MoveUISurface(0, 5, 5, 1.0f, 1.0f);
    EXPECT_EQ(manager->GetPixel(a, 0, 0), 0u);
    // Three calls leave four reports, so only their number is compared, not which call made which.
    EXPECT_EQ(reports.size(), 4u);
    EXPECT_EQ(order(), std::vector<UISurfaceId>{b});
    EXPECT_EQ(manager->GetPixel(b, 0, 0), 0x01000000u);
}

// Raising, lowering, destroying and making surfaces in turn: after every step the list holds
// the surfaces alive in the order of the moves, each reachable by its id, and a destroyed one
// is gone from both (the place a surface keeps in the list follows it through every move).
TEST_F(UIDeviceSurfacesTest, SurfaceMovesAndDestructionsKeepTheListInStep)
{
    enum class Op
    {
        Top,
        Back,
        Destroy,
        Create
    };
    // One move and the list expected after it, from back to top. Surfaces keep their index after
    // others are destroyed, so index 4 is the first one made by a Create step.
    struct SStep
    {
        Op op;
        size_t surface; // index in the ids made so far
        std::vector<size_t> order;
    };
    // clang-format off
    const std::vector<std::vector<SStep>> cases = {
        {{Op::Top, 0, {1, 2, 3, 0}}, {Op::Destroy, 0, {1, 2, 3}}, {Op::Top, 1, {2, 3, 1}}},
        {{Op::Back, 3, {3, 0, 1, 2}}, {Op::Destroy, 3, {0, 1, 2}}, {Op::Create, 4, {0, 1, 2, 4}},
         {Op::Back, 4, {4, 0, 1, 2}}},
        {{Op::Top, 1, {0, 2, 3, 1}}, {Op::Back, 1, {1, 0, 2, 3}}, {Op::Top, 3, {1, 0, 2, 3}},
         {Op::Destroy, 2, {1, 0, 3}}, {Op::Destroy, 1, {0, 3}}, {Op::Top, 0, {3, 0}}},
        {{Op::Destroy, 1, {0, 2, 3}}, {Op::Destroy, 0, {2, 3}}, {Op::Back, 3, {3, 2}},
         {Op::Destroy, 3, {2}}, {Op::Create, 4, {2, 4}}, {Op::Top, 2, {4, 2}}, {Op::Destroy, 2, {4}}},
    };
    // clang-format on
    for (size_t c = 0; c < cases.size(); ++c)
    {
        // Each case starts with four surfaces in the order 0, 1, 2, 3. In the third case, raising
        // 1 gives 0, 2, 3, 1 and lowering it gives 1, 0, 2, 3; raising 3 then changes nothing
        // because it is already on top.
        std::vector<UISurfaceId> ids;
        for (int i = 0; i < 4; ++i)
            ids.push_back(manager->CreateUISurface(i, i, 8, 8, 1.0f, 1.0f, 0xFFFFFFFF, 0));
        // Runs in step with the ids: a Create step extends both, while a Destroy step only clears
        // the flag and leaves the id in place.
        std::vector<bool> alive(4, true);
        for (size_t s = 0; s < cases[c].size(); ++s)
        {
            const SStep& step = cases[c][s];
            SCOPED_TRACE("case " + std::to_string(c) + ", step " + std::to_string(s));
            switch (step.op)
            {
            case Op::Top: manager->BringSurfaceToTop(ids[step.surface]); break;
            case Op::Back: manager->SendSurfaceToBack(ids[step.surface]); break;
            case Op::Destroy:
                EXPECT_TRUE(manager->DestroyUISurface(ids[step.surface]));
                alive[step.surface] = false;
                break;
            case Op::Create:
                // The table has to name the index the new surface will get; a wrong one would make
                // the expected order point at another surface.
                ASSERT_EQ(step.surface, ids.size());
                ids.push_back(manager->CreateUISurface(0, 0, 8, 8, 1.0f, 1.0f, 0xFFFFFFFF, 0));
                alive.push_back(true);
                break;
            }
            std::vector<UISurfaceId> expected;
            for (size_t i : step.order)
                expected.push_back(ids[i]);
            std::vector<UISurfaceId> listed;
            for (UISurface* each : manager->GetSurfaceList())
                listed.push_back(reinterpret_cast<UISurfaceId>(each));
            EXPECT_EQ(listed, expected);
            // Goes through destroyed ids as well, which must no longer be found.
            for (size_t i = 0; i < ids.size(); ++i)
                EXPECT_EQ(manager->FindSurface(ids[i]) != nullptr, alive[i]) << "surface " << i;
        }
        EXPECT_TRUE(reports.empty());
        // A destroyed surface is skipped by the short circuit, as destroying it again would leave
        // a report. Emptying the list lets the next case start from nothing.
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(alive[i] && manager->DestroyUISurface(ids[i]), alive[i]) << "surface " << i;
        EXPECT_TRUE(manager->GetSurfaceList().empty());
    }
}

TEST_F(UIDeviceSurfacesTest, DrawingInvalidatesWhatItChanged)
{
    UISurfaceId id = manager->CreateUISurface(0, 0, 100, 50, 1.0f, 1.0f, 0xFFFFFFFF, 0);
    RECT r{5, 6, 20, 30};
    manager->FillRect(id, &r, 0xFF123456);
    EXPECT_EQ(manager->GetPixel(id, 5, 6), 0xFF123456u);
    ASSERT_EQ(Pending(id).size(), 1u);
    EXPECT_TRUE(IsSameRect(Pending(id)[0], r));

    struct Case
    {
        int effectType;
        int grow[4]; // left, top, right, bottom
    };
    // The effect decides how far the drawn text reaches past its measured size. Type 1 adds a
    // pixel on the right and bottom, type 2 one on every side, so a text at 10,10 is then queued
    // from 9,9.
    const Case cases[] = {{0, {0, 0, 0, 0}}, {1, {0, 0, 1, 1}}, {2, {-1, -1, 1, 1}}, {3, {0, 0, 0, 0}}};
    for (const Case& c : cases)
    {
        UISurfaceId t = manager->CreateUISurface(0, 0, 100, 50, 1.0f, 1.0f, 0xFFFFFFFF, 0);
        TextSize size = manager->DrawText(t, 10, 10, "Abc", nullptr, 12, "", 0xFFFFFF, 0, 400, 0, c.effectType, 1, 0);
        // A text that measures nothing would make the expected rectangle meaningless, so the test
        // stops here.
        ASSERT_GT(size.cx, 0);
        ASSERT_EQ(Pending(t).size(), 1u);
        const RECT expected{10 + c.grow[0], 10 + c.grow[1], 10 + size.cx + c.grow[2], 10 + size.cy + c.grow[3]};
        EXPECT_TRUE(IsSameRect(Pending(t)[0], expected)) << c.effectType;
        manager->DestroyUISurface(t);
    }
    manager->RenderUISurface(nullptr, id);
    EXPECT_TRUE(Pending(id).empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(UIDeviceSurfacesTest, ImagesAreCopiedWithOrWithoutTheirKey)
{
    TempDir folder;
    // The interface path set below is relative, so the working directory is changed to the
    // temporary folder and the old one kept for restoring.
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    std::string uiPath;
    CDataPath::GetUIPath("", uiPath);
    CDataPath::SetUIPath("data\\ui\\");
    // A 2 x 1 top-left-origin TGA: opaque magenta, then opaque green.
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 1;
    tga[16] = 32;
    tga[17] = 0x28;
    // The length is given because the pixel data contains zero bytes, at which a plain C string
    // would end.
    tga += std::string("\xFF\x00\xFF\xFF\x00\xFF\x00\xFF", 8);
    folder.Write("data/ui/key.tga", tga);
    // The name differs from the file on disk in case only and still has to load.
    UIDeviceManager::ImageResId image = manager->LoadImageRes("KEY.TGA");
    // The path and directory are put back before the ASSERT, which leaves the test at once when it
    // fails.
    CDataPath::SetUIPath(uiPath.c_str());
    std::filesystem::current_path(cwd);
    ASSERT_NE(image, nullptr);

    UISurfaceId id = manager->CreateUISurface(0, 0, 8, 8, 1.0f, 1.0f, 0xFFFFFFFF, 0);
    manager->DrawImage(nullptr, id, nullptr, nullptr, false, 0); // no image: nothing
    EXPECT_TRUE(Pending(id).empty());
    RECT at{3, 2, 5, 3};
    manager->DrawImage(image, id, nullptr, &at, true, 0xFFFF00FF);
    // With the key the magenta pixel is skipped and the surface keeps its blank value; the green
    // one beside it is copied. Without the key, further down, magenta is written too.
    EXPECT_EQ(manager->GetPixel(id, 3, 2), 0x01000000u);
    EXPECT_EQ(manager->GetPixel(id, 4, 2), 0xFF00FF00u);
    manager->DrawImage(image, id, nullptr, &at, false, 0);
    EXPECT_EQ(manager->GetPixel(id, 3, 2), 0xFFFF00FFu);
    // Both draws changed the same rectangle, and the queue keeps it once.
    ASSERT_EQ(Pending(id).size(), 1u);
    EXPECT_TRUE(IsSameRect(Pending(id)[0], at));
    // A reload that fails at a device reset (the file is gone) is tried again at the next draw.
    std::filesystem::current_path(folder.Path());
    CDataPath::SetUIPath("data\\ui\\");
    std::filesystem::rename(folder.File("data/ui/key.tga"), folder.File("data/ui/away.tga"));
    manager->OnDeviceLost();
    manager->OnDeviceReset();
    // The image has lost its surface but the resource itself remains valid, which is what allows a
    // later draw to load it again.
    EXPECT_EQ(manager->GetImageSurface(image), nullptr);
    EXPECT_FALSE(manager->IsInvalidImageRes(image));
    std::filesystem::rename(folder.File("data/ui/away.tga"), folder.File("data/ui/key.tga"));
    // Drops whatever the failed reload recorded, so the final check covers only the steps after
    // it.
    reports.clear();
    UISurfaceId again = manager->CreateUISurface(0, 0, 8, 8, 1.0f, 1.0f, 0xFFFFFFFF, 0);
    manager->DrawImage(image, again, nullptr, &at, false, 0);
    EXPECT_NE(manager->GetImageSurface(image), nullptr);
    EXPECT_EQ(manager->GetPixel(again, 4, 2), 0xFF00FF00u);
    CDataPath::SetUIPath(uiPath.c_str());
    std::filesystem::current_path(cwd);
    manager->ReleaseImageRes(image);
    EXPECT_TRUE(reports.empty());
}

TEST_F(UIDeviceSurfacesTest, AResetLeavesEverySurfaceBlankUntilRedrawn)
{
    // Mode 3 gives the surface a rendered element besides its tile, so the reset has to rebuild
    // both.
    UISurfaceId id = manager->CreateUISurface(3, 4, 40, 20, 1.0f, 1.0f, 0xFFFFFFFF, 3);
    // A null rectangle fills the whole surface. It also queues an upload, which the reset must
    // drop along with the pixels.
    manager->FillRect(id, nullptr, 0xFFFFFFFF);
    manager->OnDeviceLost();
    manager->OnDeviceReset();
    UISurface* s = manager->FindSurface(id);
    // The id still finds the surface after the reset, so callers can keep their ids and only need
    // to draw again.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(manager->GetPixel(id, 0, 0), 0x01000000u);
    EXPECT_EQ(s->GetX(), 3);
    EXPECT_EQ(s->GetTileElements().size(), 1u);
    EXPECT_NE(s->GetRenderedElement(), nullptr);
    EXPECT_TRUE(s->GetPendingRects().empty());
    EXPECT_TRUE(reports.empty());
}
