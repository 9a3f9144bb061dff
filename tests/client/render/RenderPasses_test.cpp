// The renderer's frame on the recording null device: the sorter's choice between drawing at once
// and queueing, its far-to-near order, the scene passes and their flags, the forced-alpha list,
// the horizon buffer's segment test and write with hand-worked columns, the horizon test of
// two-quad boxes behind a ridge, the sorter's classification of terrain and background meshes,
// door portals into rooms, device state, the far bracket's clears and frame recovery.
#include "../../engine/dx9/DX9TestRenderer.h"
#include "client/render/Accumulator.h"
#include "client/render/Camera.h"
#include "client/render/DX9Renderer.h"
#include "client/render/DebugDraw.h"
#include "client/render/DecalRenderServices.h"
#include "client/render/RenderLists.h"
#include "client/render/Renderer.h"
#include "client/render/StencilShadow.h"
#include "client/render/TwoQuad.h"
#include "client/streaming/ModelRootNode.h"
#include "client/util/Assert.h"
#include "client/world/GameWorldRoom.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/dx9/NiDX9VertexBufferManager.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiSortAdjustNode.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/main/NiVisibleArray.h"
#include "engine/portal/NiPortal.h"
#include "engine/portal/NiRoom.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/EngineArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace
{
std::vector<std::string>& PassDrawLog()
{
    static std::vector<std::string> log;
    return log;
}

// A quad of side 2 that writes its name when drawn.
class LoggedShape : public NiTriShape
{
public:
    using NiTriShape::NiTriShape;
    void RenderImmediate(NiRenderer*) override { PassDrawLog().push_back(static_cast<const char*>(GetName())); }
};

LoggedShape* PassShape(const char* name, const NiPoint3& at, bool blended = false)
{
    auto* data = new NiTriShapeData(4, EngineArray<NiPoint3>({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}}), nullptr,
                                    nullptr, nullptr, 0, 0, 2, EngineArray<unsigned short>({0, 1, 2, 2, 1, 3}));
    auto* shape = new LoggedShape(data);
    shape->SetName(name);
    shape->SetTranslate(at);
    if (blended)
    {
        auto* alpha = new NiAlphaProperty;
        alpha->SetAlphaBlending(true);
        shape->AttachProperty(alpha);
    }
    shape->Update(0.0f);
    shape->UpdateProperties();
    return shape;
}

// A box from (x0, y0, z0) to (x1, y1, z1) as a two-quad record.
CTwoQuad PassBox(uint8_t type, float x0, float y0, float z0, float x1, float y1, float z1)
{
    CTwoQuad q;
    q.type = type;
    const float xs[4] = {x0, x1, x1, x0};
    const float ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i)
    {
        q.upper[i] = NiPoint3(xs[i], ys[i], z1);
        q.lower[i] = NiPoint3(xs[i], ys[i], z0);
    }
    q.centerX = (x0 + x1) * 0.5f;
    q.centerY = (y0 + y1) * 0.5f;
    q.halfHeight = (z1 - z0) * 0.5f;
    return q;
}

class RenderPassesTest : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiDX9RendererLibraryStartup();
            NiStartUpEngine();
        }
        DX9TestRenderer::SetUp();
        PassDrawLog().clear();
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { m_reports.push_back(expression); });
        m_saved = {CRenderer::ms_horizonCulling, CRenderer::ms_horizonAngle, CRenderer::ms_outdoors};
    }
    void TearDown() override
    {
        CRenderer::ms_horizonCulling = m_saved[0];
        CRenderer::ms_horizonAngle = m_saved[1];
        CRenderer::ms_outdoors = m_saved[2];
        m_camera.reset();
        if (m_renderer)
            m_renderer->ClearRenderLists();
        m_renderer.reset();
        SetAssertionRecorder(AssertionRecorder());
        DX9TestRenderer::TearDown();
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }
    CRenderer& MakeRenderer(int32_t width = 800, int32_t height = 600)
    {
        m_renderer = std::make_unique<CRenderer>();
        SRendererDesc desc;
        desc.width = width;
        desc.height = height;
        EXPECT_TRUE(m_renderer->Create(desc)) << NiDX9Renderer::GetLastErrorString();
        return *m_renderer;
    }
    // A camera at (0, 0, 10) looking along +y, 90 degrees high.
    CCamera& MakeCamera()
    {
        m_camera = std::make_unique<CCamera>();
        m_camera->Init();
        m_camera->SetScreenSize(800.0f, 600.0f);
        m_camera->SetNearFar(1.0f, 5000.0f);
        m_camera->SetTarget(NiPoint3(0, 100, 10));
        m_camera->SetYaw(0.0f);
        m_camera->SetPitch(0.0f);
        m_camera->SetDistance(100.0f);
        m_camera->UpdateFrustum();
        m_camera->UpdateTransform();
        return *m_camera;
    }
    std::vector<std::string> DeviceCalls(const char* prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& call : D3D9GetCallLog(m_renderer->GetEngineRenderer()->GetD3DDevice()))
            if (call.rfind(prefix, 0) == 0)
                out.push_back(call);
        return out;
    }
    // The vertex counts of the indexed draws the device was asked for, in order.
    std::vector<std::string> DrawnVertexCounts() const
    {
        std::vector<std::string> counts;
        for (const std::string& call : DeviceCalls("DrawIndexedPrimitive("))
        {
            // DrawIndexedPrimitive(type, base, min, vertices, start, count)
            size_t at = 0;
            for (int comma = 0; comma < 3; ++comma)
                at = call.find(", ", at) + 2;
            counts.push_back(call.substr(at, call.find(',', at) - at));
        }
        return counts;
    }
    void ClearDeviceCalls() const { D3D9ClearCallLog(m_renderer->GetEngineRenderer()->GetD3DDevice()); }

    bool m_bEngineStarted = false;
    std::unique_ptr<CRenderer> m_renderer;
    std::unique_ptr<CCamera> m_camera;
    std::vector<std::string> m_reports;
    std::vector<bool> m_saved;
};

typedef std::vector<std::string> Names;
} // namespace

TEST_F(RenderPassesTest, TheSorterDrawsOpaqueAtOnceAndQueuesOnlyRealAlphaCandidates)
{
    CRenderer& gameRenderer = MakeRenderer();
    CAccumulator* sorter = gameRenderer.GetAccumulator();
    ASSERT_NE(sorter, nullptr);
    EXPECT_EQ(gameRenderer.GetEngineRenderer()->GetSorter(), sorter);
    struct Case
    {
        const char* name;
        bool blended, noSorter, sortingOff, observeHint;
        bool queued;
    };
    const Case cases[] = {
        {"opaque", false, false, false, true, false},
        {"blended", true, false, false, true, true},
        {"blended, no-sorter hint observed", true, true, false, true, false},
        {"blended, no-sorter hint not observed", true, true, false, false, true},
        {"blended, sorting switched off", true, false, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NiTriShapePtr shape = PassShape(c.name, NiPoint3(0, 0, 0), c.blended);
        if (c.noSorter)
        {
            NiAlphaProperty* alpha =
                NiDynamicCast(NiAlphaProperty, shape->GetPropertyState()->GetProperty(NiProperty::ALPHA));
            alpha->SetNoSorter(true);
        }
        if (c.sortingOff)
            shape->SetFlags(static_cast<uint16_t>(shape->GetFlags() | NiSortAdjustNode::SORTING_OFF_MASK));
        sorter->SetObserveNoSortHint(c.observeHint);
        EXPECT_EQ(sorter->IsAlphaCandidate(*shape), c.queued);
        PassDrawLog().clear();
        NiVisibleArray array;
        array.Add(*shape);
        sorter->RegisterObjectArray(array);
        EXPECT_EQ(PassDrawLog().size(), c.queued ? 0u : 1u);
        EXPECT_EQ(sorter->GetQueuedCount(), c.queued ? 1u : 0u);
        sorter->FinishAccumulating();
    }
    sorter->SetObserveNoSortHint(true);
}

// The sorter asks each draw's states, properties, records and texture maps into the caches a few
// geometries ahead: over arrays of every length around its steps, held in storage of exactly their
// length (a step past either end reads outside it), with geometries of every kind of state the
// steps follow (no texturing, a texturing without maps, one with a gap among its maps, a material,
// a blended one queued for later), every opaque geometry is drawn once, in the array's order.
TEST_F(RenderPassesTest, TheSorterWarmsDrawsAheadOverArraysOfAnyLength)
{
    CRenderer& gameRenderer = MakeRenderer();
    CAccumulator* sorter = gameRenderer.GetAccumulator();
    ASSERT_NE(sorter, nullptr);
    std::vector<NiTriShapePtr> shapes;
    for (int i = 0; i < 14; ++i)
    {
        const std::string name = "part " + std::to_string(i);
        const bool blended = i % 5 == 3;
        NiTriShapePtr shape = PassShape(name.c_str(), NiPoint3(static_cast<float>(i), 0, 0), blended);
        switch (i % 4)
        {
        case 1: {
            auto* texturing = new NiTexturingProperty;
            texturing->SetBaseMap(new NiTexturingProperty::Map(nullptr, 0));
            texturing->SetGlowMap(new NiTexturingProperty::Map(nullptr, 0));
            shape->AttachProperty(texturing);
            break;
        }
        case 2: shape->AttachProperty(new NiTexturingProperty); break;
        case 3: shape->AttachProperty(new NiMaterialProperty); break;
        default: break;
        }
        shape->UpdateProperties();
        shapes.push_back(shape);
    }
    for (unsigned int count : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 13u, 14u})
    {
        SCOPED_TRACE(count);
        NiVisibleArray array(count, 1);
        std::vector<std::string> expected;
        for (unsigned int i = 0; i < count; ++i)
        {
            array.Add(*shapes[i]);
            if (!sorter->IsAlphaCandidate(*shapes[i]))
                expected.emplace_back(static_cast<const char*>(shapes[i]->GetName()));
        }
        ASSERT_EQ(array.GetAllocatedSize(), count);
        PassDrawLog().clear();
        sorter->RegisterObjectArray(array);
        EXPECT_EQ(PassDrawLog(), expected);
        EXPECT_EQ(sorter->GetQueuedCount(), count - expected.size());
        sorter->FinishAccumulating();
    }
}

// The billboard effect list asks each draw's lines, states, properties, records and texture maps
// into the caches a few shapes ahead, as the sorter does, beginning a step further on: over lists
// of every length around its steps, collected from single shapes and from a node of two, in room of
// exactly their length (a step past the end reads outside it), in two frames with new shapes in
// the second, with shapes of every kind of state the steps follow (no texturing, a texturing
// without maps, one with a gap among its maps, a material, blended ones), every shape is drawn
// once, in the order collected.
TEST_F(RenderPassesTest, TheBillboardListWarmsDrawsAheadOverListsOfAnyLength)
{
    const auto effectShape = [](int i) {
        const std::string name = "effect " + std::to_string(i);
        NiTriShapePtr shape = PassShape(name.c_str(), NiPoint3(static_cast<float>(i % 7) - 3.0f, 60, 10), i % 6 == 5);
        switch (i % 4)
        {
        case 1: {
            auto* texturing = new NiTexturingProperty;
            texturing->SetBaseMap(new NiTexturingProperty::Map(nullptr, 0));
            texturing->SetGlowMap(new NiTexturingProperty::Map(nullptr, 0));
            shape->AttachProperty(texturing);
            break;
        }
        case 2: shape->AttachProperty(new NiTexturingProperty); break;
        case 3: shape->AttachProperty(new NiMaterialProperty); break;
        default: break;
        }
        shape->UpdateProperties();
        return shape;
    };
    // Every third root a node of two shapes (one when a single place is left).
    const auto effectRoots = [&effectShape](unsigned int count, Names& names) {
        std::vector<NiAVObjectPtr> roots;
        names.clear();
        for (unsigned int i = 0; i < count;)
        {
            if (i % 3 == 2 && i + 1 < count)
            {
                NiNodePtr node = new NiNode;
                for (int k = 0; k < 2; ++k, ++i)
                {
                    NiTriShapePtr shape = effectShape(static_cast<int>(i));
                    names.emplace_back(static_cast<const char*>(shape->GetName()));
                    node->AttachChild(shape);
                }
                node->Update(0.0f);
                node->UpdateProperties();
                roots.emplace_back(static_cast<NiNode*>(node));
                continue;
            }
            NiTriShapePtr shape = effectShape(static_cast<int>(i++));
            names.emplace_back(static_cast<const char*>(shape->GetName()));
            roots.emplace_back(static_cast<NiTriShape*>(shape));
        }
        return roots;
    };
    for (unsigned int count : {0u, 1u, 2u, 3u, 5u, 7u, 8u, 9u, 10u, 16u, 17u})
    {
        SCOPED_TRACE(count);
        CRenderer& gameRenderer = MakeRenderer();
        CCamera& camera = MakeCamera();
        gameRenderer.ReserveBillboardRoom(count);
        for (int frame = 0; frame < 2; ++frame)
        {
            SCOPED_TRACE(frame);
            // The second frame's shapes are new ones: those of the first are gone.
            Names expected;
            const std::vector<NiAVObjectPtr> roots = effectRoots(count, expected);
            ASSERT_TRUE(gameRenderer.BeginFrame());
            ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
            unsigned int collected = 0;
            for (NiAVObject* root : roots)
                collected += gameRenderer.CollectBillboardEffects(root);
            ASSERT_EQ(collected, count);
            PassDrawLog().clear();
            gameRenderer.RenderBillboardEffectList();
            EXPECT_EQ(PassDrawLog(), expected);
            gameRenderer.EndCamera();
            gameRenderer.EndFrame();
            gameRenderer.DisplayFrame();
        }
    }
    EXPECT_TRUE(m_reports.empty());
}

// Drawn through the renderer, the list's warm-up also reads what the renderer made for a shape at
// its first draw (its buffer data and chips) and the shape's lights and textures: over lists of
// every length around those steps, with shapes unlit, lit by one light and by two, untextured,
// textured and with a gap among their maps, drawn for the first time and again, every shape is
// drawn once, in order, with its own vertices.
TEST_F(RenderPassesTest, TheBillboardListWarmsTheRenderersOwnRecordsOfEachDraw)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    const auto texture = [] { return NiSourceTexture::Create(new NiPixelData(1, 1, NiPixelFormat::RGBA32)); };
    NiAmbientLightPtr ambient = new NiAmbientLight;
    NiDirectionalLightPtr sun = new NiDirectionalLight;
    // Each shape under a root of its own, which the lights affect.
    std::vector<NiNodePtr> roots;
    std::vector<std::string> vertices;
    for (int i = 0; i < 17; ++i)
    {
        // A strip of 4, 6 or 8 vertices facing the camera, by which its draw is told apart.
        const unsigned short count = static_cast<unsigned short>(4 + 2 * (i % 3));
        auto* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * count));
        auto* uvs = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * count));
        auto* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3 * (count - 2)));
        for (unsigned short v = 0; v < count; ++v)
        {
            points[v] = NiPoint3(static_cast<float>(i % 7) - 3.0f + 0.1f * static_cast<float>(v / 2), 60.0f,
                                 10.0f + static_cast<float>(v % 2));
            uvs[v] = NiPoint2(static_cast<float>(v % 2), static_cast<float>(v / 2));
        }
        for (unsigned short t = 0; t + 2 < count; ++t)
            for (unsigned short k = 0; k < 3; ++k)
                indices[3 * t + k] = static_cast<unsigned short>(t + k);
        NiTriShapePtr shape = new NiTriShape(new NiTriShapeData(count, points, nullptr, nullptr, uvs, 1, 0,
                                                                static_cast<unsigned short>(count - 2), indices));
        switch (i % 4)
        {
        case 1: {
            auto* texturing = new NiTexturingProperty;
            texturing->SetBaseMap(new NiTexturingProperty::Map(texture(), 0));
            shape->AttachProperty(texturing);
            break;
        }
        case 2: {
            auto* texturing = new NiTexturingProperty;
            texturing->SetGlowMap(new NiTexturingProperty::Map(texture(), 0));
            shape->AttachProperty(texturing);
            break;
        }
        case 3: shape->AttachProperty(new NiMaterialProperty); break;
        default: break;
        }
        NiNodePtr root = new NiNode;
        root->AttachChild(shape);
        if (i % 3 != 0)
            ambient->AttachAffectedNode(root);
        if (i % 3 == 2)
            sun->AttachAffectedNode(root);
        root->Update(0.0f);
        root->UpdateProperties();
        root->UpdateEffects();
        roots.push_back(root);
        vertices.push_back(std::to_string(count));
    }
    for (unsigned int count : {0u, 1u, 2u, 3u, 9u, 10u, 11u, 12u, 17u})
    {
        SCOPED_TRACE(count);
        // Each length draws its shapes twice: the second time with the renderer's records made.
        for (int frame = 0; frame < 2; ++frame)
        {
            SCOPED_TRACE(frame);
            ASSERT_TRUE(gameRenderer.BeginFrame());
            ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
            for (unsigned int i = 0; i < count; ++i)
                ASSERT_EQ(gameRenderer.CollectBillboardEffects(roots[i]), 1u);
            ClearDeviceCalls();
            gameRenderer.RenderBillboardEffectList();
            EXPECT_EQ(DrawnVertexCounts(), std::vector<std::string>(vertices.begin(), vertices.begin() + count));
            gameRenderer.EndCamera();
            gameRenderer.EndFrame();
            gameRenderer.DisplayFrame();
        }
    }
    for (NiNode* root : roots)
    {
        ambient->DetachAffectedNode(root);
        sun->DetachAffectedNode(root);
    }
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(RenderPassesTest, QueuedAlphaIsDrawnFarToNearByTheNearestPointOfItsBound)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    // Along +y: "far" at 300, "near" at 200, "big" at 260 whose bound reaches to about 160.
    NiTriShapePtr far = PassShape("far", NiPoint3(0, 300, 10), true);
    NiTriShapePtr nearer = PassShape("near", NiPoint3(0, 200, 10), true);
    NiNodePtr bigNode = new NiNode;
    NiTriShapePtr big = PassShape("big", NiPoint3(0, 0, 0), true);
    big->SetScale(70.0f);
    bigNode->AttachChild(big);
    bigNode->SetTranslate(NiPoint3(0, 260, 10));
    bigNode->Update(0.0f);
    ASSERT_TRUE(gameRenderer.BeginFrame());
    ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
    for (NiAVObject* root : std::vector<NiAVObject*>{far, nearer, bigNode})
        gameRenderer.RenderScene(root);
    EXPECT_TRUE(PassDrawLog().empty()) << "blended geometry waits for the flush";
    gameRenderer.FlushAlphaSortedGeometry();
    EXPECT_EQ(PassDrawLog(), (Names{"far", "near", "big"}));
    EXPECT_EQ(CRenderer::GetRenderCount(), 6) << "three culled, three flushed";
    // Nothing accumulates any more: a second flush does nothing.
    gameRenderer.FlushAlphaSortedGeometry();
    EXPECT_EQ(PassDrawLog().size(), 3u);
    gameRenderer.EndCamera();
    EXPECT_EQ(gameRenderer.GetCurrentCamera(), nullptr);
    gameRenderer.EndFrame();
    gameRenderer.DisplayFrame();
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(RenderPassesTest, CullOnlyPassesAddUpAndTheHorizonSortSendsThemToTheLists)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    CRenderer::ms_horizonCulling = CRenderer::ms_horizonAngle = CRenderer::ms_outdoors = true;
    NiTriShapePtr a = PassShape("a", NiPoint3(0, 200, 10));
    NiTriShapePtr b = PassShape("b", NiPoint3(5, 250, 10));
    NiTriShapePtr glass = PassShape("glass", NiPoint3(-5, 220, 10), true);
    ASSERT_TRUE(gameRenderer.BeginFrame());
    ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
    gameRenderer.BeginHorizonCulling(&camera);
    gameRenderer.CullSceneList({a}, &camera);
    gameRenderer.CullSceneList({b, glass}, &camera);
    EXPECT_FALSE(gameRenderer.GetAccumulator()->GetPortalFixtures()) << "off after a cull-only pass";
    EXPECT_TRUE(PassDrawLog().empty());
    gameRenderer.SortSceneForHorizon(&camera);
    EXPECT_TRUE(PassDrawLog().empty()) << "sorted into the lists, not drawn";
    const CRenderer::SSceneLists& lists = gameRenderer.GetSceneLists();
    ASSERT_EQ(lists.horizonCulledGeometryList.size(), 2u) << "the union of both culls";
    EXPECT_EQ(lists.horizonCulledGeometryList[0], a) << "near to far";
    ASSERT_EQ(lists.horizonCulledAlphaGeometryList.size(), 1u);
    gameRenderer.RenderHorizonCulledGeometry();
    EXPECT_EQ(PassDrawLog(), (Names{"a", "b"}));
    gameRenderer.AccumulateHorizonCulledAlphaGeometry();
    gameRenderer.EndCamera();
    EXPECT_EQ(PassDrawLog(), (Names{"a", "b", "glass"})) << "the alpha geometry at the bracket's flush";
    gameRenderer.EndFrame();
    gameRenderer.DisplayFrame();

    // With horizon culling off the collecting pass draws at once, near to far.
    CRenderer::ms_horizonCulling = false;
    PassDrawLog().clear();
    ASSERT_TRUE(gameRenderer.BeginFrame());
    ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
    gameRenderer.RenderSceneListCollect({b, a}, &camera);
    EXPECT_EQ(PassDrawLog(), (Names{"b", "a"})) << "not collected: drawn in array order";
    CRenderer::ms_horizonCulling = true;
    PassDrawLog().clear();
    gameRenderer.RenderSceneListCollect({b, a}, &camera);
    EXPECT_EQ(PassDrawLog(), (Names{"a", "b"})) << "collected: sorted near to far";
    gameRenderer.EndCamera();
    gameRenderer.EndFrame();
    gameRenderer.DisplayFrame();
    EXPECT_TRUE(m_reports.empty());
}

// The far terrain's horizon collect draws nothing: its roots go to the horizon lists, near to
// far, for the horizon pass to draw.
TEST_F(RenderPassesTest, TheFarTerrainCollectSortsIntoTheHorizonListsWithoutDrawing)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    CRenderer::ms_horizonCulling = CRenderer::ms_horizonAngle = CRenderer::ms_outdoors = true;
    NiTriShapePtr farther = PassShape("farther", NiPoint3(0, 400, 10));
    NiTriShapePtr nearer = PassShape("nearer", NiPoint3(0, 200, 10));
    ASSERT_TRUE(gameRenderer.BeginFrame());
    ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
    gameRenderer.BeginHorizonCulling(&camera);
    gameRenderer.CollectFarTerrainList({farther, nearer}, &camera);
    EXPECT_TRUE(PassDrawLog().empty());
    const CRenderer::SSceneLists& lists = gameRenderer.GetSceneLists();
    ASSERT_EQ(lists.horizonCulledGeometryList.size(), 2u);
    EXPECT_EQ(lists.horizonCulledGeometryList[0], nearer);
    gameRenderer.RenderHorizonCulledGeometry();
    EXPECT_EQ(PassDrawLog(), (Names{"nearer", "farther"}));
    gameRenderer.EndCamera();
    gameRenderer.EndFrame();
    gameRenderer.DisplayFrame();
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(RenderPassesTest, ForcedAlphaObjectsAreDrawnDepthFirstThenBlendedNearToFar)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    NiNodePtr first = new NiNode;
    first->AttachChild(PassShape("first.body", NiPoint3(0, 0, 0)));
    NiTriShape* guard = PassShape("first.guard", NiPoint3(0, 0, 0));
    guard->AddExtraData("wpnGrd", new NiStringExtraData("1"));
    first->AttachChild(guard);
    first->SetTranslate(NiPoint3(0, 300, 10));
    first->Update(0.0f);
    NiNodePtr second = new NiNode;
    second->AttachChild(PassShape("second", NiPoint3(0, 0, 0)));
    second->SetTranslate(NiPoint3(40, 300, 10)); // the same depth along the view
    second->Update(0.0f);
    NiNodePtr nearest = new NiNode;
    nearest->AttachChild(PassShape("nearest", NiPoint3(0, 0, 0)));
    nearest->SetTranslate(NiPoint3(0, 100, 10));
    nearest->Update(0.0f);
    ASSERT_TRUE(gameRenderer.BeginFrame());
    ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
    gameRenderer.AddForceAlphaObject(first, false, 0.5f, true);
    gameRenderer.AddForceAlphaObject(second, false, 0.25f, false);
    gameRenderer.AddForceAlphaObject(nearest, true, 0.75f, false);
    gameRenderer.RenderForceAlphaList();
    EXPECT_EQ(PassDrawLog(),
              (Names{"nearest", "nearest", "first.body", "first.body", "first.guard", "second", "second"}))
        << "the guard only in the blended drawing; equal depths in insertion order";
    EXPECT_TRUE(gameRenderer.GetSceneLists().forceAlpha.empty());
    gameRenderer.EndCamera();
    gameRenderer.EndFrame();
    gameRenderer.DisplayFrame();
}

TEST_F(RenderPassesTest, SegmentsAgainstTheHorizonBuffer)
{
    CRenderer& gameRenderer = MakeRenderer(800, 600);
    ASSERT_EQ(gameRenderer.GetHorizonBuffer().size(), 800u);
    struct Write
    {
        float x0, y0, x1, y1;
    };
    struct Case
    {
        const char* name;
        std::vector<Write> writes;
        std::vector<std::pair<int, float>> columns; // column, height afterwards
    };
    const Case writes[] = {
        {"0.5 to 3.2 covers columns 0 to 2", {{0.5f, 10, 3.2f, 10}}, {{0, 10}, {2, 10}, {3, 0}}},
        {"a rising segment: one step per column", {{0.5f, 0, 4.5f, 40}}, {{0, 0}, {1, 10}, {4, 40}, {5, 0}}},
        {"ends in either order", {{4.5f, 40, 0.5f, 0}}, {{1, 10}, {3, 30}}},
        {"left of the screen writes nothing", {{-10, 50, -1, 50}}, {{0, 0}}},
        {"clipped at the left edge", {{-4.5f, 0, 5.5f, 100}}, {{0, 45}, {4, 85}, {5, 95}, {6, 0}}},
        {"the last reachable column is 798", {{790.5f, 20, 900, 20}}, {{790, 20}, {798, 20}, {799, 0}}},
        {"from the last column on nothing is written", {{799, 20, 900, 20}}, {{798, 0}, {799, 0}}},
        {"writing never lowers", {{0.5f, 30, 2.5f, 30}, {0.5f, 10, 2.5f, 10}}, {{0, 30}, {1, 30}}},
        {"the same segment twice", {{0.5f, 30, 2.5f, 30}, {0.5f, 30, 2.5f, 30}}, {{0, 30}, {2, 30}, {3, 0}}},
    };
    for (const Case& c : writes)
    {
        SCOPED_TRACE(c.name);
        gameRenderer.BeginHorizonCulling(nullptr);
        for (const Write& w : c.writes)
            gameRenderer.WriteSegment(w.x0, w.y0, w.x1, w.y1);
        for (const auto& [column, height] : c.columns)
            EXPECT_FLOAT_EQ(gameRenderer.GetHorizonBuffer()[column], height) << "column " << column;
    }

    // Tests against a buffer of 20 at every column.
    gameRenderer.BeginHorizonCulling(nullptr);
    gameRenderer.WriteSegment(-1, 20, 900, 20);
    struct SegmentCase
    {
        const char* name;
        float x0, y0, x1, y1;
        bool hidden;
    };
    const SegmentCase tests[] = {
        {"below the horizon", 0, 10, 700, 19, true},
        {"on the horizon", 0, 20, 700, 20, true},
        {"one end above", 0, 10, 700, 30, false},
        {"entirely left of the screen", -50, 100, -1, 100, true},
        {"entirely right of the screen", 800, 100, 900, 100, true},
        {"vertical at 10.5 tests column 10", 10.5f, 100, 10.5f, 0, false},
        {"vertical off the half pixel covers no column", 10.7f, 100, 10.7f, 0, true},
        {"-3 to 0 covers no column", -3, 100, 0, 100, true},
        {"not a number", std::nanf(""), 100, 5, 100, true},
    };
    for (const SegmentCase& t : tests)
        EXPECT_EQ(gameRenderer.IsSegmentHidden(t.x0, t.y0, t.x1, t.y1), t.hidden) << t.name;
}

TEST_F(RenderPassesTest, BoxesBehindARidgeAreHiddenAndShownTerrainRaisesTheHorizon)
{
    CRenderer& gameRenderer = MakeRenderer(800, 600);
    CCamera& camera = MakeCamera();
    const CTwoQuad ridge = PassBox(CTwoQuad::TWO_QUAD_TRN, -2000, 400, 29, 2000, 500, 30);
    const CTwoQuad box = PassBox(CTwoQuad::TWO_QUAD_BG_MODEL, -50, 1000, 0, 50, 1100, 15);
    const CTwoQuad tower = PassBox(CTwoQuad::TWO_QUAD_BG_MODEL, -50, 1000, 0, 50, 1100, 200);
    const CTwoQuad behind = PassBox(CTwoQuad::TWO_QUAD_BG_MODEL, -50, -500, 0, 50, -400, 15);

    gameRenderer.BeginHorizonCulling(&camera);
    EXPECT_FALSE(gameRenderer.IsHiddenByHorizon(box, false)) << "nothing covers the picture yet";
    EXPECT_FALSE(gameRenderer.IsHiddenByHorizon(ridge, false));
    for (float height : gameRenderer.GetHorizonBuffer())
        ASSERT_EQ(height, 0.0f) << "no write without the flag";
    EXPECT_FALSE(gameRenderer.IsHiddenByHorizon(ridge, true)) << "the ridge is shown and writes its lower quad";
    const float centre = gameRenderer.GetHorizonBuffer()[400];
    // The lower quad's near edge: 19 above the eye, 400 ahead; 300 pixels per unit of tan.
    EXPECT_NEAR(centre, 300.0f + 300.0f * 19.0f / 400.0f, 0.5f);
    EXPECT_TRUE(gameRenderer.IsHiddenByHorizon(box, false)) << "a low box behind the ridge";
    EXPECT_FALSE(gameRenderer.IsHiddenByHorizon(tower, false)) << "a tower rises above it";
    EXPECT_TRUE(gameRenderer.IsHiddenByHorizon(behind, false)) << "behind the camera: dropped by the near plane";
    const std::vector<float> before = gameRenderer.GetHorizonBuffer();
    EXPECT_TRUE(gameRenderer.IsHiddenByHorizon(PassBox(CTwoQuad::TWO_QUAD_TRN, -50, 1000, 0, 50, 1100, 15), true));
    EXPECT_EQ(gameRenderer.GetHorizonBuffer(), before) << "hidden terrain writes nothing";
    EXPECT_TRUE(m_reports.empty());
    gameRenderer.IsHiddenByHorizon(tower, true);
    ASSERT_EQ(m_reports.size(), 1u) << "only terrain may write";
    gameRenderer.BeginHorizonCulling(&camera);
    EXPECT_EQ(gameRenderer.GetHorizonBuffer()[400], 0.0f) << "each frame starts with an empty horizon";
}

TEST_F(RenderPassesTest, TheSorterClassifiesTerrainAndBackgroundMeshes)
{
    CRenderer& gameRenderer = MakeRenderer(800, 600);
    CCamera& camera = MakeCamera();
    CAccumulator* sorter = gameRenderer.GetAccumulator();
    gameRenderer.BeginHorizonCulling(&camera);
    sorter->StartAccumulating(camera.GetNiCamera());

    NiTriShapePtr plain = PassShape("plain", NiPoint3(0, 300, 0));
    EXPECT_EQ(sorter->ClassifyCollected(*plain), CAccumulator::OUT_GEOMETRY);
    // Terrain 300 ahead is never tested, so it never raises the horizon.
    NiTriShapePtr close = PassShape("close", NiPoint3(0, 300, 0));
    AttachTwoQuad(close, PassBox(CTwoQuad::TWO_QUAD_TRN, -2000, 250, 29, 2000, 350, 30));
    EXPECT_EQ(sorter->ClassifyCollected(*close), CAccumulator::OUT_TERRAIN);
    for (float height : gameRenderer.GetHorizonBuffer())
        ASSERT_EQ(height, 0.0f);
    // Farther terrain is tested and written.
    NiTriShapePtr ridge = PassShape("ridge", NiPoint3(0, 450, 0));
    AttachTwoQuad(ridge, PassBox(CTwoQuad::TWO_QUAD_TRN, -2000, 400, 29, 2000, 500, 30));
    EXPECT_EQ(sorter->ClassifyCollected(*ridge), CAccumulator::OUT_TERRAIN);
    EXPECT_GT(gameRenderer.GetHorizonBuffer()[400], 300.0f);
    NiTriShapePtr farLow = PassShape("far", NiPoint3(0, 1050, 0));
    AttachTwoQuad(farLow, PassBox(CTwoQuad::TWO_QUAD_FAR_TRN, -50, 1000, 0, 50, 1100, 15));
    EXPECT_EQ(sorter->ClassifyCollected(*farLow), CAccumulator::OUT_FAR_TERRAIN_HIDDEN);

    // The first mesh of a model decides by the model's box for the whole frame.
    NiPointer<CModelRootNode> model = new CModelRootNode;
    AttachTwoQuad(model, PassBox(CTwoQuad::TWO_QUAD_BG_MODEL, -50, 1000, 0, 50, 1100, 15));
    CTwoQuadBgMesh tall;
    static_cast<CTwoQuad&>(tall) = PassBox(CTwoQuad::TWO_QUAD_BG_MESH, -50, 1000, 0, 50, 1100, 500);
    tall.modelRootNode = model;
    NiTriShapePtr mesh1 = PassShape("mesh1", NiPoint3(0, 1050, 0));
    NiTriShapePtr mesh2 = PassShape("mesh2", NiPoint3(0, 1050, 0));
    AttachTwoQuad(mesh1, tall);
    AttachTwoQuad(mesh2, tall);
    EXPECT_EQ(sorter->ClassifyCollected(*mesh1), CAccumulator::OUT_BG_MESH_HIDDEN);
    uint8_t visible = 9;
    ASSERT_TRUE(gameRenderer.FindBgModelVisibility(model, visible));
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(sorter->ClassifyCollected(*mesh2), CAccumulator::OUT_BG_MESH_HIDDEN) << "its own tall box is not tested";

    // "twoQuad" bytes that came with a file are not a record: the mesh is ordinary geometry.
    NiTriShapePtr loaded = PassShape("loaded", NiPoint3(0, 1050, 0));
    loaded->AddExtraData("twoQuad",
                         new NiBinaryExtraData(sizeof(CTwoQuadBgMesh), reinterpret_cast<const char*>(&tall)));
    EXPECT_EQ(FindTwoQuad(loaded), nullptr);
    EXPECT_EQ(sorter->ClassifyCollected(*loaded), CAccumulator::OUT_GEOMETRY);
    sorter->FinishAccumulating();
    gameRenderer.RenderHorizonCulledGeometry();
    EXPECT_FALSE(gameRenderer.FindBgModelVisibility(model, visible)) << "the visibility lasts one frame";
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(RenderPassesTest, RoomsBehindVisibleDoorsHaveTheirFixturesDrawnOnce)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    NiPointer<NiRoom> room = new NiRoom;
    NiNodePtr furniture = new NiNode;
    furniture->AttachChild(PassShape("table", NiPoint3(0, 0, 0)));
    room->AttachFixture(furniture);
    room->AttachFixture(PassShape("lamp", NiPoint3(0, 0, 0)));
    auto door = [&](const char* name, float x, NiAVObject* adjoiner) {
        NiPortal* portal = new NiPortal(
            4, EngineArray<NiPoint3>({{x - 5, 200, 0}, {x + 5, 200, 0}, {x + 5, 200, 20}, {x - 5, 200, 20}}), adjoiner,
            false);
        portal->SetName(name);
        return portal;
    };
    NiNodePtr shedInside = new NiNode;
    NiPointer<CModelRootNode> house = new CModelRootNode;
    house->AddExtraData("portal", new NiIntegerExtraData(1));
    house->AttachChild(PassShape("wall", NiPoint3(0, 210, 10)));
    house->AttachChild(door("odr_front", 0, room));
    house->AttachChild(door("odr_side", 20, room));       // the same room again
    house->AttachChild(door("window", -20, room));        // not a door
    house->AttachChild(door("odr_shed", 40, shedInside)); // leads to no room
    house->Update(0.0f);
    NiPointer<CModelRootNode> shed = new CModelRootNode; // no "portal" extra data
    shed->AttachChild(door("odr_x", 0, room));
    shed->AttachChild(PassShape("shed", NiPoint3(0, 210, 10)));
    shed->Update(0.0f);

    ASSERT_TRUE(gameRenderer.BeginFrame());
    ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
    gameRenderer.RenderScene(shed);
    EXPECT_EQ(PassDrawLog(), (Names{"shed"}));
    PassDrawLog().clear();
    gameRenderer.RenderScene(house);
    EXPECT_EQ(PassDrawLog(), (Names{"wall", "table", "lamp"})) << "after the opaque array";
    PassDrawLog().clear();
    gameRenderer.RenderPortalFixtures();
    EXPECT_TRUE(PassDrawLog().empty()) << "the set is emptied by the drawing";
    // A cull-only pass leaves the fixture flag off: the next array does not draw the rooms.
    gameRenderer.CullSceneList({house}, &camera);
    gameRenderer.RenderScene(house);
    EXPECT_EQ(PassDrawLog(), (Names{"wall"}));
    gameRenderer.RenderPortalFixtures();
    EXPECT_EQ(PassDrawLog(), (Names{"wall", "table", "lamp"}));
    gameRenderer.GetAccumulator()->SetPortalFixtures(true);
    gameRenderer.EndCamera();
    gameRenderer.EndFrame();
    gameRenderer.DisplayFrame();
}

TEST_F(RenderPassesTest, InsideARoomWithoutAPortalInSightNoDoorIsACandidate)
{
    CRenderer& gameRenderer = MakeRenderer();
    NiPointer<CModelRootNode> house = new CModelRootNode;
    house->AddExtraData("portal", new NiIntegerExtraData(1));
    LoggedShape* wall = PassShape("wall", NiPoint3(0, 210, 10));
    house->AttachChild(wall);
    // The world's pointers are only compared with null here.
    NiPointer<NiRoom> room = new NiRoom;
    NiPointer<NiPortal> portal =
        new NiPortal(4, EngineArray<NiPoint3>({{-5, 200, 0}, {5, 200, 0}, {5, 200, 20}, {-5, 200, 20}}), room, false);
    const struct
    {
        const char* where;
        NiRoom* currentRoom;
        NiPortal* currentPortal;
        size_t candidates;
    } cases[] = {
        {"outdoors", nullptr, nullptr, 1},
        {"in a room that shows no door", room, nullptr, 0},
        {"in a room seeing out through a door", room, portal, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.where);
        g_pCurrentRoom = c.currentRoom;
        g_pCurrentPortal = c.currentPortal;
        gameRenderer.GetSceneLists().portalSet.clear();
        gameRenderer.AddPortalCandidate(wall);
        gameRenderer.AddPortalCandidate(wall);
        EXPECT_EQ(gameRenderer.GetSceneLists().portalSet.size(), c.candidates);
    }
    g_pCurrentRoom = nullptr;
    g_pCurrentPortal = nullptr;
    gameRenderer.GetSceneLists().portalSet.clear();
}

TEST_F(RenderPassesTest, DoorCandidatesFollowTheirGeometriesToAnotherModel)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    // Two models with doors, each holding its shapes under an inner node; one model without.
    auto model = [](bool doors) {
        NiPointer<CModelRootNode> root = new CModelRootNode;
        if (doors)
            root->AddExtraData("portal", new NiIntegerExtraData(1));
        root->AttachChild(new NiNode);
        return root;
    };
    NiPointer<CModelRootNode> a = model(true), b = model(true), plain = model(false);
    auto inner = [](CModelRootNode* root) { return static_cast<NiNode*>(root->GetAt(0)); };
    NiTriShapePtr s1 = PassShape("s1", NiPoint3(0, 210, 10));
    NiTriShapePtr s2 = PassShape("s2", NiPoint3(0, 210, 10));
    NiTriShapePtr s3 = PassShape("s3", NiPoint3(0, 210, 10));
    using Models = std::set<CModelRootNode*>;
    auto candidates = [&](std::initializer_list<NiTriShape*> shapes) {
        NiVisibleArray array;
        for (NiTriShape* shape : shapes)
            array.Add(*shape);
        gameRenderer.GetSceneLists().portalSet.clear();
        gameRenderer.GetAccumulator()->RegisterObjectArray(array);
        Models found;
        for (const auto& entry : gameRenderer.GetSceneLists().portalSet)
            found.insert(entry.first);
        return found;
    };
    ASSERT_TRUE(gameRenderer.BeginFrame());
    ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
    gameRenderer.GetAccumulator()->SetPortalFixtures(false); // keep the set for the checks
    inner(a)->AttachChild(s1);
    inner(a)->AttachChild(s2);
    inner(plain)->AttachChild(s3);
    EXPECT_EQ(candidates({s1, s2, s3}), (Models{a}));
    // The second shape moves to the other model: its run under the first node ends there.
    inner(b)->AttachChild(s2);
    EXPECT_EQ(candidates({s1, s2, s3}), (Models{a, b}));
    // Both shapes in the second model, the model without doors between them and after them.
    inner(b)->AttachChild(s1);
    EXPECT_EQ(candidates({s1, s3, s2}), (Models{b}));
    // A model's inner node moved under the model without doors takes its shapes along.
    b->DetachChild(inner(b));
    plain->AttachChild(s1->GetParent());
    EXPECT_EQ(candidates({s1, s2}), Models{});
    gameRenderer.GetAccumulator()->SetPortalFixtures(true);
    gameRenderer.GetSceneLists().portalSet.clear();
    gameRenderer.EndCamera();
    gameRenderer.EndFrame();
    gameRenderer.DisplayFrame();
}

TEST_F(RenderPassesTest, DeviceStateAndTheFarBracket)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    ClearDeviceCalls();
    gameRenderer.SetHeightClipPlane(12.0f, -1.0f);
    EXPECT_EQ(DeviceCalls("SetClipPlane"), (Names{"SetClipPlane(0)"}));
    uint32_t enabled = 0;
    gameRenderer.GetClipPlaneEnable(enabled);
    EXPECT_EQ(enabled, 1u);
    gameRenderer.DisableClipPlanes();
    gameRenderer.GetClipPlaneEnable(enabled);
    EXPECT_EQ(enabled, 0u);
    EXPECT_EQ(DeviceCalls("SetRenderState(152"), (Names{"SetRenderState(152, 1)", "SetRenderState(152, 0)"}));

    CRenderer::SetTerrainMipmapBias(-1.0f);
    ClearDeviceCalls();
    gameRenderer.SetMipMapLodBias(true);
    gameRenderer.SetMipMapLodBias(false);
    EXPECT_EQ(DeviceCalls("SetSamplerState(0, 8,"),
              (Names{"SetSamplerState(0, 8, 3212836864)", "SetSamplerState(0, 8, 3221225472)"}))
        << "-1 for the terrain, -2 for models";
    CRenderer::SetTerrainMipmapBias(-2.0f);

    // A far bracket clears everything; the main bracket after it only depth.
    ClearDeviceCalls();
    ASSERT_TRUE(gameRenderer.BeginFrame());
    ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
    EXPECT_EQ(gameRenderer.GetCurrentCamera(), &camera);
    gameRenderer.EndCamera();
    ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 4));
    gameRenderer.EndCamera();
    gameRenderer.EndFrame();
    gameRenderer.DisplayFrame();
    const Names clears = DeviceCalls("Clear");
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(clears[0].rfind("Clear(1, 0x7,", 0), 0u) << clears[0];
    EXPECT_EQ(clears[1].rfind("Clear(1, 0x2,", 0), 0u) << clears[1];

    struct Samples
    {
        int32_t count;
        unsigned int mode;
    };
    for (const Samples& s : {Samples{0, 0}, Samples{1, 0}, Samples{2, 0x10000}, Samples{4, 0x30000},
                             Samples{16, 0xF0000}, Samples{17, 0}, Samples{-4, 0}})
        EXPECT_EQ(CRenderer::MultisampleMode(s.count), s.mode) << s.count;
}

TEST_F(RenderPassesTest, RecoveringAFrameEndsAndShowsWhatIsOpenAndReportsOnce)
{
    CRenderer& gameRenderer = MakeRenderer();
    CDX9Renderer* engine = gameRenderer.GetEngineRenderer();
    struct Case
    {
        const char* name;
        bool end; // leave the frame waiting for display
        size_t endScenes;
    };
    const Case cases[] = {{"in frame (1): ended, then shown", false, 1}, {"waiting (3): shown", true, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine->BeginFrame());
        if (c.end)
        {
            ASSERT_TRUE(engine->EndFrame());
        }
        ClearDeviceCalls();
        gameRenderer.RecoverBeginFrame();
        EXPECT_EQ(engine->GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
        EXPECT_EQ(DeviceCalls("EndScene").size(), c.endScenes);
    }
    gameRenderer.RecoverBeginFrame();
    EXPECT_EQ(gameRenderer.GetRecoverCount(), 3u);
    EXPECT_EQ(m_reports, (Names{"false"})) << "one report for a failing run of frames";
}

TEST_F(RenderPassesTest, ARendererWithUndrainedListsSaysWhichOnDestruction)
{
    auto gameRenderer = std::make_unique<CRenderer>();
    NiTriShapePtr shape = PassShape("left", NiPoint3(0, 0, 0));
    gameRenderer->AddHorizonCulledGeometry(shape);
    gameRenderer->AddHorizonCulledAlphaGeometry(shape);
    gameRenderer->CollectBillboardEffects(shape);
    gameRenderer.reset();
    EXPECT_EQ(m_reports, (Names{"m_horizonCulledGeometryList.empty()", "m_horizonCulledAlphaGeometryList.empty()",
                                "m_billboardEffectList.empty()"}));
}

TEST_F(RenderPassesTest, TheCameraAngleConditionOfHorizonCulling)
{
    CCamera& camera = MakeCamera();
    struct Case
    {
        float pitch;
        bool active;
    };
    for (const Case& c :
         {Case{0.0f, true}, Case{0.39f, true}, Case{-0.39f, true}, Case{0.45f, false}, Case{-0.6f, false}})
    {
        camera.SetPitch(c.pitch);
        camera.UpdateTransform();
        UpdateHorizonCullingAngle(camera.GetNiCamera());
        EXPECT_EQ(CRenderer::IsHorizonCullingActive(), c.active) << c.pitch;
    }
    CRenderer::ms_horizonAngle = true;
}

TEST_F(RenderPassesTest, TheShadowQuadMultipliesWhereTheStencilIsOneAndPutsTheCameraBack)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    CStencilShadowWrapper shadow(&gameRenderer);
    NiScreenElements* quad = shadow.GetQuad();
    ASSERT_NE(quad, nullptr);
    const NiPropertyState* state = quad->GetPropertyState();
    ASSERT_NE(state, nullptr);
    const auto* stencil = NiDynamicCast(NiStencilProperty, state->GetProperty(NiProperty::STENCIL));
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->GetFlags(), 0x0001 | (1 << 10) | (2 << 12)) << "on, keep everywhere, CCW, equal";
    EXPECT_EQ(stencil->GetStencilReference(), 1u);
    const auto* alpha = NiDynamicCast(NiAlphaProperty, state->GetProperty(NiProperty::ALPHA));
    EXPECT_EQ(alpha->GetFlags() & 0x01FF, 0x0001 | (1 << 1) | (2 << 5)) << "blend zero, source colour";
    const auto* material = NiDynamicCast(NiMaterialProperty, state->GetProperty(NiProperty::MATERIAL));
    EXPECT_FLOAT_EQ(material->GetEmittance().r, 0.7f) << "the dimmer before the decal settings are read";

    ASSERT_TRUE(gameRenderer.BeginFrame());
    ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
    NiCameraPtr before = new NiCamera;
    gameRenderer.GetEngineRenderer()->GetCameraData(before);
    ClearDeviceCalls();
    shadow.Draw();
    EXPECT_FALSE(DeviceCalls("DrawIndexedPrimitive").empty() && DeviceCalls("DrawPrimitive").empty());
    for (const char* call : {"SetRenderState(52, 1)", "SetRenderState(56, 3)", "SetRenderState(57, 1)",
                             "SetRenderState(19, 1)", "SetRenderState(20, 3)"})
        EXPECT_EQ(DeviceCalls(call).size(), 1u) << call; // stencil on, equal, 1; zero x source colour
    EXPECT_TRUE(DeviceCalls("SetRenderState(14, 1)").empty()) << "no depth writes";
    NiCameraPtr after = new NiCamera;
    gameRenderer.GetEngineRenderer()->GetCameraData(after);
    EXPECT_TRUE(after->GetWorldLocation() == before->GetWorldLocation());
    EXPECT_TRUE(after->GetWorldDirection() == before->GetWorldDirection());
    gameRenderer.EndCamera();
    gameRenderer.EndFrame();
    gameRenderer.DisplayFrame();
}

TEST_F(RenderPassesTest, TheHorizonBufferIsOutlinedElevenUnitsAheadWhileItsSwitchIsOn)
{
    CRenderer& gameRenderer = MakeRenderer(64, 48);
    CCamera& camera = MakeCamera();
    camera.SetScreenSize(64.0f, 48.0f);
    camera.UpdateFrustum();
    camera.UpdateTransform();
    const bool saved = CRenderer::ms_renderHorizonBuffer;
    ASSERT_TRUE(gameRenderer.BeginFrame());
    ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
    gameRenderer.BeginHorizonCulling(&camera);
    ASSERT_EQ(gameRenderer.GetHorizonBuffer().size(), 64u);
    gameRenderer.WriteSegment(10.5f, 20.0f, 20.5f, 20.0f); // columns 10-20 at 20
    gameRenderer.WriteSegment(40.5f, 47.0f, 41.5f, 47.0f); // columns 40-41 at the top edge

    CRenderer::ms_renderHorizonBuffer = false;
    ClearDeviceCalls();
    gameRenderer.DrawHorizonBuffer(&camera);
    EXPECT_TRUE(DeviceCalls("Draw").empty());
    EXPECT_EQ(gameRenderer.GetDebugLines().spHorizon, nullptr);

    CRenderer::ms_renderHorizonBuffer = true;
    gameRenderer.DrawHorizonBuffer(&camera);
    CRenderer::ms_renderHorizonBuffer = saved;
    EXPECT_EQ(DeviceCalls("Draw").size(), 1u) << "one draw of all the segments";
    const NiLines* lines = gameRenderer.GetDebugLines().spHorizon;
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->GetModelData()->GetVertexCount(), 126u) << "two points per column after the first";
    const NiPoint3* points = lines->GetModelData()->GetVertices();
    // The screen point each vertex stands for: rows top-down, kept 5 pixels inside the screen.
    auto expected = [&camera](float x, float y) {
        NiPoint3 origin, direction;
        camera.ScreenPointToRay(x, y, origin, direction);
        direction.Unitize();
        return origin + direction * 11.0f;
    };
    const struct
    {
        int vertex;
        float x, y;
    } cases[] = {
        {0, 0, 42},           // buffer 0: row 48, lowered to 42
        {2 * 10 + 1, 11, 28}, // column 11 at 20: row 28
        {2 * 39 + 1, 40, 5},  // column 40 at 47: row 1, raised to 5
        {125, 63, 42},
    };
    for (const auto& c : cases)
    {
        const NiPoint3 want = expected(c.x, c.y);
        EXPECT_NEAR((points[c.vertex] - want).Length(), 0.0f, 1e-4f) << "vertex " << c.vertex;
        EXPECT_NEAR((points[c.vertex] - camera.GetNiCamera()->GetWorldLocation()).Length(), 11.0f, 1e-3f);
    }
    EXPECT_EQ(lines->GetModelData()->GetColors()[7], NiColorA(1, 1, 1, 1));
    gameRenderer.EndCamera();
    gameRenderer.EndFrame();
}

TEST_F(RenderPassesTest, TwoQuadBoxesAreTwelveColouredEdgesWithTheClipPlanesOffMeanwhile)
{
    CRenderer& gameRenderer = MakeRenderer(64, 48);
    CCamera& camera = MakeCamera();
    const bool saved = CRenderer::ms_bRenderTwoQuad;
    CTwoQuad box;
    for (int i = 0; i < 4; ++i)
    {
        box.upper[i] = NiPoint3(float(i & 1), float(i >> 1), 2.0f);
        box.lower[i] = NiPoint3(float(i & 1), float(i >> 1), 0.0f);
    }
    ASSERT_TRUE(gameRenderer.BeginFrame());
    ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
    gameRenderer.SetClipPlaneEnable(1);
    CRenderer::ms_bRenderTwoQuad = false;
    ClearDeviceCalls();
    gameRenderer.DrawTwoQuad(box, false);
    EXPECT_TRUE(DeviceCalls("Draw").empty());
    for (bool dim : {true, false})
    {
        SCOPED_TRACE(dim ? "dim" : "bright");
        CRenderer::ms_bRenderTwoQuad = true;
        ClearDeviceCalls();
        gameRenderer.DrawTwoQuad(box, dim);
        CRenderer::ms_bRenderTwoQuad = saved;
        EXPECT_EQ(DeviceCalls("Draw").size(), 1u);
        uint32_t clip = 0;
        gameRenderer.GetClipPlaneEnable(clip);
        EXPECT_EQ(clip, 1u) << "the clip planes are put back";
        const NiLines* lines = gameRenderer.GetDebugLines().spTwoQuad;
        ASSERT_NE(lines, nullptr);
        ASSERT_EQ(lines->GetModelData()->GetVertexCount(), 24u);
        const NiPoint3* points = lines->GetModelData()->GetVertices();
        const NiColorA* colours = lines->GetModelData()->GetColors();
        const float c = dim ? 0.3f : 1.0f;
        EXPECT_EQ(points[0], box.upper[0]);
        EXPECT_EQ(points[7], box.upper[0]) << "the upper quad closes";
        EXPECT_EQ(points[9], box.lower[1]);
        EXPECT_EQ(points[22], box.upper[3]);
        EXPECT_EQ(points[23], box.lower[3]);
        EXPECT_EQ(colours[0], NiColorA(c, 0, 0, 1)) << "upper edges red";
        EXPECT_EQ(colours[15], NiColorA(0, 0, c, 1)) << "lower edges blue";
        EXPECT_EQ(colours[16], NiColorA(0, c, 0, 1)) << "vertical edges green";
    }
    gameRenderer.EndCamera();
    gameRenderer.EndFrame();
}

TEST_F(RenderPassesTest, HorizonCulledBatchesAreDrawnKeyByKeyAndCounted)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    NiTriShapePtr a = PassShape("a", NiPoint3(0, 200, 10));
    NiTriShapePtr b = PassShape("b", NiPoint3(5, 250, 10));
    NiTriShapePtr c = PassShape("c", NiPoint3(5, 260, 10));
    ASSERT_TRUE(gameRenderer.BeginFrame());
    ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
    gameRenderer.BeginHorizonCulling(&camera);
    SBatchKey first;
    SBatchKey second;
    second.ls0 = 3;
    CRenderer::SSceneLists& lists = gameRenderer.GetSceneLists();
    lists.horizonCulledBatchRenderGeometrys[first] = {a, b};
    lists.horizonCulledBatchRenderGeometrys[second] = {c};
    const int32_t before = CRenderer::GetRenderCount();
    gameRenderer.RenderHorizonCulledGeometry();
    EXPECT_EQ(PassDrawLog(), (Names{"a", "b", "c"}));
    EXPECT_EQ(CRenderer::GetRenderCount() - before, 3);
    EXPECT_TRUE(lists.horizonCulledBatchRenderGeometrys.empty());
    gameRenderer.EndCamera();
    gameRenderer.EndFrame();
    gameRenderer.DisplayFrame();
    EXPECT_TRUE(m_reports.empty());
}

namespace
{
// A decal's part as CDecal makes it: a tri shape of `vertices` vertices (two triangles, vertex
// colours and one set of texture coordinates) with the decal's four properties, under a root
// lit by an ambient light of its own.
struct SPassDecal
{
    NiNodePtr root;
    NiTriShapePtr shape;
    NiAmbientLightPtr light;
    NiDirectionalLightPtr extraLight;
    NiTextureEffectPtr textureEffect;
    NiAlphaProperty* alpha = nullptr;
};

SPassDecal PassDecal(unsigned short vertices, const NiColor& ambient = NiColor(1.0f, 1.0f, 1.0f), float x = 0.0f,
                     bool vertexColors = true, float y = 200.0f)
{
    auto* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * vertices));
    auto* colors = vertexColors ? static_cast<NiColorA*>(NiMemAlloc(sizeof(NiColorA) * vertices)) : nullptr;
    auto* uvs = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * vertices));
    for (unsigned short i = 0; i < vertices; ++i)
    {
        points[i] = NiPoint3(x + static_cast<float>(i % 2) * 2.0f - 1.0f, y, static_cast<float>(i / 2) - 1.0f + 10.0f);
        if (colors)
            colors[i] = NiColorA(1.0f, 1.0f, 1.0f, 0.5f);
        uvs[i] = NiPoint2(static_cast<float>(i % 2), static_cast<float>(i / 2));
    }
    SPassDecal decal;
    decal.shape = new NiTriShape(new NiTriShapeData(vertices, points, nullptr, colors, uvs, 1, 0, 2,
                                                    EngineArray<unsigned short>({0, 1, 2, 2, 1, 3})));
    auto* texturing = new NiTexturingProperty;
    texturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    decal.shape->AttachProperty(texturing);
    auto* vertexColor = new NiVertexColorProperty;
    vertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_AMB_DIFF);
    vertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    decal.shape->AttachProperty(vertexColor);
    decal.alpha = new NiAlphaProperty;
    decal.alpha->SetAlphaBlending(true);
    decal.alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    decal.alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    decal.shape->AttachProperty(decal.alpha);
    auto* depth = new NiZBufferProperty;
    depth->SetZBufferTest(true);
    depth->SetZBufferWrite(false);
    decal.shape->AttachProperty(depth);
    decal.root = new NiNode;
    decal.root->AttachChild(decal.shape, true);
    decal.light = new NiAmbientLight;
    decal.light->SetAmbientColor(ambient);
    decal.light->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    decal.light->AttachAffectedNode(decal.root);
    decal.root->Update(0.0f);
    decal.root->UpdateProperties();
    decal.root->UpdateEffects();
    return decal;
}

void ReleasePassDecal(SPassDecal& decal)
{
    if (decal.light && decal.root)
        decal.light->DetachAffectedNode(decal.root);
    if (decal.extraLight && decal.root)
        decal.extraLight->DetachAffectedNode(decal.root);
    if (decal.textureEffect && decal.root)
        decal.textureEffect->DetachAffectedNode(decal.root);
}

// A projected light or shadow (by its kind) on the decal, the given one or one of its own.
void ProjectOnPassDecal(SPassDecal& decal, NiTextureEffect::TextureType kind, NiTextureEffect* effect = nullptr)
{
    decal.textureEffect = effect ? effect : new NiTextureEffect;
    decal.textureEffect->SetTextureType(kind);
    decal.textureEffect->AttachAffectedNode(decal.root);
    decal.root->UpdateEffects();
}

// Twenty decals of one kind, then two more kinds in the same place: two that blend otherwise and
// two lit otherwise.
std::vector<SPassDecal> ThreeKindsOfPassDecals()
{
    std::vector<SPassDecal> decals;
    for (int i = 0; i < 20; ++i)
        decals.push_back(PassDecal(4));
    for (int i = 0; i < 2; ++i)
    {
        SPassDecal decal = PassDecal(4);
        decal.alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
        decal.root->UpdateProperties();
        decals.push_back(std::move(decal));
    }
    for (int i = 0; i < 2; ++i)
        decals.push_back(PassDecal(4, NiColor(0.5f, 0.25f, 1.0f)));
    return decals;
}

// A frame whose decal list holds the listed decals, drawn and shown.
void DrawDecalFrame(CRenderer& gameRenderer, CCamera& camera, const std::vector<SPassDecal>& decals,
                    const std::vector<size_t>& listed)
{
    ASSERT_TRUE(gameRenderer.BeginFrame());
    ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
    for (size_t index : listed)
        EXPECT_EQ(gameRenderer.CollectDecals(decals[index].root), 1u);
    gameRenderer.RenderDecalList();
    gameRenderer.EndCamera();
    gameRenderer.EndFrame();
    gameRenderer.DisplayFrame();
}
} // namespace

TEST_F(RenderPassesTest, DecalShapesDrawAlikeOnlyWithEqualSettingsLayoutAndLights)
{
    struct SCase
    {
        const char* change;
        std::function<void(SPassDecal&)> apply;
        bool alike;
        // What the first decal has besides (nothing when empty).
        std::function<void(SPassDecal&)> toFirst = {};
    };
    // Projected lights and shadows: the first decal has one of each kind, or a light that the
    // second shares.
    NiTextureEffectPtr sharedProjection = new NiTextureEffect;
    auto projectedLight = [](SPassDecal& d) { ProjectOnPassDecal(d, NiTextureEffect::PROJECTED_LIGHT); };
    auto projectedShadow = [](SPassDecal& d) { ProjectOnPassDecal(d, NiTextureEffect::PROJECTED_SHADOW); };
    auto sharedLight = [&](SPassDecal& d) {
        ProjectOnPassDecal(d, NiTextureEffect::PROJECTED_LIGHT, sharedProjection);
    };
    const std::vector<SCase> cases = {
        {"nothing: each has properties and a light of its own, of equal settings", [](SPassDecal&) {}, true},
        {"another vertex count",
         [](SPassDecal& d) {
             ReleasePassDecal(d);
             d = PassDecal(6);
         },
         true},
        {"another ambient colour",
         [](SPassDecal& d) {
             ReleasePassDecal(d);
             d = PassDecal(4, NiColor(0.5f, 0.5f, 0.5f));
         },
         false},
        {"another blend mode",
         [](SPassDecal& d) {
             d.alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
             d.root->UpdateProperties();
         },
         false},
        {"a material property of its own",
         [](SPassDecal& d) {
             d.shape->AttachProperty(new NiMaterialProperty);
             d.root->UpdateProperties();
         },
         false},
        {"a directional light besides",
         [](SPassDecal& d) {
             d.extraLight = new NiDirectionalLight;
             d.extraLight->AttachAffectedNode(d.root);
             d.root->UpdateEffects();
         },
         false},
        {"no vertex colours",
         [](SPassDecal& d) {
             ReleasePassDecal(d);
             SPassDecal plain = PassDecal(4);
             d.shape = new NiTriShape(
                 new NiTriShapeData(4, EngineArray<NiPoint3>({{-1, 200, 9}, {1, 200, 9}, {-1, 200, 11}, {1, 200, 11}}),
                                    nullptr, nullptr, EngineArray<NiPoint2>({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), 1, 0, 2,
                                    EngineArray<unsigned short>({0, 1, 2, 2, 1, 3})));
             d.shape->SetPropertyState(plain.shape->GetPropertyState());
             d.shape->SetEffectState(plain.shape->GetEffectState());
             // The effect state names the light without holding it: the decal keeps both.
             d.root = plain.root;
             d.light = plain.light;
         },
         false},
        {"a projected light where the first has a projected shadow", projectedLight, false, projectedShadow},
        {"a projected shadow where the first has a projected light", projectedShadow, false, projectedLight},
        {"a projected light of its own where the first has another", projectedLight, false, projectedLight},
        {"the projected light the first has", sharedLight, true, sharedLight},
    };
    // The list's drawer finds the same: alike decals in one place share a draw, unlike ones are
    // drawn one by one.
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    CDecalListDrawer drawer;
    for (const SCase& c : cases)
    {
        SPassDecal first = PassDecal(4);
        SPassDecal second = PassDecal(4);
        if (c.toFirst)
            c.toFirst(first);
        c.apply(second);
        EXPECT_EQ(CRenderer::DecalsDrawAlike(first.shape, second.shape), c.alike) << c.change;
        EXPECT_TRUE(CRenderer::DecalsDrawAlike(first.shape, first.shape)) << c.change;
        ASSERT_TRUE(gameRenderer.BeginFrame());
        ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
        drawer.BeginLists();
        drawer.Draw({NiAVObjectPtr(first.shape), NiAVObjectPtr(second.shape)}, camera.GetNiCamera(),
                    NiRenderer::GetRenderer());
        EXPECT_EQ(drawer.GetBatchDraws(), c.alike ? 1u : 0u) << c.change;
        EXPECT_EQ(drawer.GetAloneDraws(), c.alike ? 0u : 2u) << c.change;
        gameRenderer.EndCamera();
        gameRenderer.EndFrame();
        gameRenderer.DisplayFrame();
        ReleasePassDecal(first);
        ReleasePassDecal(second);
    }
    drawer.Release();
}

// What in the list is no tri shape is known as such wherever it lies: lists of one to forty alike
// decals with a plain node at one place, or at two places sixteen apart, draw the decals as one
// batch (alone when one is left) and pass the nodes over.
TEST_F(RenderPassesTest, TheDecalListKnowsWhatIsNoTriShapeWhereverItLies)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    CDecalListDrawer drawer;
    std::vector<SPassDecal> decals;
    for (int i = 0; i < 40; ++i)
        decals.push_back(PassDecal(4));
    NiNodePtr node = new NiNode;
    for (size_t length = 1; length <= decals.size(); ++length)
        for (size_t place = 0; place < length; ++place)
            for (const bool twice : {false, true})
            {
                if (twice && place + 16 >= length)
                    continue;
                std::vector<NiAVObjectPtr> list;
                for (size_t i = 0; i < length; ++i)
                    list.emplace_back(i == place || (twice && i == place + 16) ? static_cast<NiAVObject*>(node)
                                                                               : decals[i].shape);
                const uint32_t shapes = static_cast<uint32_t>(length) - (twice ? 2u : 1u);
                ASSERT_TRUE(gameRenderer.BeginFrame());
                ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
                drawer.BeginLists();
                drawer.Draw(list, camera.GetNiCamera(), NiRenderer::GetRenderer());
                EXPECT_EQ(drawer.GetBatchDraws(), shapes > 1 ? 1u : 0u) << length << " listed, a node at " << place;
                EXPECT_EQ(drawer.GetAloneDraws(), shapes == 1 ? 1u : 0u) << length << " listed, a node at " << place;
                gameRenderer.EndCamera();
                gameRenderer.EndFrame();
                gameRenderer.DisplayFrame();
            }
    drawer.Release();
    for (SPassDecal& decal : decals)
        ReleasePassDecal(decal);
    EXPECT_TRUE(m_reports.empty());
}

// A decal's shapes go to the list unculled, and the list's drawer leaves out a decal whose
// vertices all lie beyond one side of the view: it neither draws nor holds a batch back. One
// partly in sight is drawn; a root of another make is culled as before.
TEST_F(RenderPassesTest, DecalShapesAreListedUnculledAndTheDrawerLeavesOutThoseOutOfSight)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    struct SCase
    {
        const char* what;
        float x;
        float y;
        bool shown;
    };
    // The camera at (0, 0, 10) looks along +y; at y = 200 the view reaches about 266 to each side.
    const SCase cases[] = {
        {"in sight", 0.0f, 200.0f, true},
        {"across the right edge", 266.0f, 200.0f, true},
        {"off the right edge", 1000.0f, 200.0f, false},
        {"off the left edge", -1000.0f, 200.0f, false},
        {"behind the camera", 0.0f, -200.0f, false},
        {"past the far plane", 0.0f, 6000.0f, false},
    };
    auto drawCases = [&](const SCase* begin, const SCase* end, const char* view) {
        for (const SCase* at = begin; at != end; ++at)
        {
            const SCase& c = *at;
            SPassDecal first = PassDecal(4);
            SPassDecal listed = PassDecal(4, NiColor(1.0f, 1.0f, 1.0f), c.x, true, c.y);
            ASSERT_TRUE(gameRenderer.BeginFrame());
            ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
            EXPECT_EQ(gameRenderer.CollectDecals(listed.root), c.shown ? 1u : 0u) << view << c.what << ": culled";
            gameRenderer.ClearRenderLists();
            EXPECT_EQ(gameRenderer.CollectDecalShapes(first.root, false), 1u);
            EXPECT_EQ(gameRenderer.CollectDecalShapes(listed.root, false), 1u) << view << c.what;
            gameRenderer.RenderDecalList();
            const CDecalListDrawer& drawer = gameRenderer.GetSceneLists().decalDrawer;
            EXPECT_EQ(drawer.GetBatchDraws(), c.shown ? 1u : 0u) << view << c.what;
            EXPECT_EQ(drawer.GetAloneDraws(), c.shown ? 0u : 1u) << view << c.what;
            EXPECT_EQ(drawer.GetOutsideDecals(), c.shown ? 0u : 1u) << view << c.what;
            gameRenderer.EndCamera();
            gameRenderer.EndFrame();
            gameRenderer.DisplayFrame();
            ReleasePassDecal(first);
            ReleasePassDecal(listed);
        }
    };
    drawCases(std::begin(cases), std::end(cases), "");

    // An orthographic view: its sides are the frustum's, in world units at every depth (a decal's
    // place divided by its depth, as in perspective, would bring the far-off ones into sight).
    camera.SetOrthographic(true);
    camera.UpdateFrustum();
    camera.UpdateTransform();
    const NiFrustum& frustum = camera.GetNiCamera()->GetViewFrustum();
    ASSERT_TRUE(frustum.m_bOrtho);
    ASSERT_GT(frustum.m_fRight, 10.0f);
    const SCase orthographic[] = {
        {"in sight", 0.5f * frustum.m_fRight, 200.0f, true},
        {"across the right edge", frustum.m_fRight, 200.0f, true},
        {"off the right edge", 1.5f * frustum.m_fRight, 200.0f, false},
        {"off the left edge", 1.5f * frustum.m_fLeft, 200.0f, false},
        {"behind the camera", 0.0f, -200.0f, false},
        {"past the far plane", 0.0f, 6000.0f, false},
    };
    drawCases(std::begin(orthographic), std::end(orthographic), "orthographic: ");
    camera.SetOrthographic(false);
    camera.UpdateFrustum();
    camera.UpdateTransform();

    // What the culling passes over whatever the view, and a root of another make.
    ASSERT_TRUE(gameRenderer.BeginFrame());
    ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
    SPassDecal hidden = PassDecal(4);
    hidden.root->SetAppCulled(true);
    EXPECT_EQ(gameRenderer.CollectDecalShapes(hidden.root, false), 0u) << "a hidden root";
    SPassDecal hiddenShape = PassDecal(4);
    hiddenShape.shape->SetAppCulled(true);
    EXPECT_EQ(gameRenderer.CollectDecalShapes(hiddenShape.root, true), 0u) << "a hidden shape";
    for (const float x : {0.0f, 1000.0f})
    {
        SPassDecal nested = PassDecal(4, NiColor(1.0f, 1.0f, 1.0f), x);
        NiNodePtr outer = new NiNode;
        outer->AttachChild(nested.root);
        outer->Update(0.0f);
        EXPECT_EQ(gameRenderer.CollectDecalShapes(outer, true), x == 0.0f ? 1u : 0u) << "culled below a node: " << x;
        outer->DetachChild(nested.root);
        ReleasePassDecal(nested);
    }
    EXPECT_EQ(gameRenderer.GetSceneLists().shadowDecals.size(), 1u);
    gameRenderer.ClearRenderLists();
    gameRenderer.EndCamera();
    gameRenderer.EndFrame();
    ReleasePassDecal(hidden);
    ReleasePassDecal(hiddenShape);
    EXPECT_TRUE(m_reports.empty());
}

// A decal is in sight through any one of its vertices: decals of two to nine vertices, all but one
// of them beyond a side of the view (off either edge, above or below it, past the far plane,
// behind the camera), the one in sight at each place in turn, are drawn; with that one beyond the
// side as well, they are left out. In a perspective and an orthographic view.
TEST_F(RenderPassesTest, ADecalIsInSightThroughAnyOneOfItsVertices)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    const CDecalListDrawer& drawer = gameRenderer.GetSceneLists().decalDrawer;
    // The camera at (0, 0, 10) looks along +y with +z up; the places are at y = 200 unless said.
    struct SSide
    {
        const char* what;
        NiPoint3 beyond;
        bool orthographic;
    };
    const SSide sides[] = {
        {"off the right edge", NiPoint3(1000.0f, 200.0f, 10.0f), false},
        {"off the left edge", NiPoint3(-1000.0f, 200.0f, 10.0f), false},
        {"above", NiPoint3(0.0f, 200.0f, 2000.0f), false},
        {"below", NiPoint3(0.0f, 200.0f, -2000.0f), false},
        {"past the far plane", NiPoint3(0.0f, 6000.0f, 10.0f), false},
        {"behind the camera", NiPoint3(0.0f, -200.0f, 10.0f), false},
        {"off the right edge", NiPoint3(5000.0f, 200.0f, 10.0f), true},
        {"off the left edge", NiPoint3(-5000.0f, 200.0f, 10.0f), true},
        {"above", NiPoint3(0.0f, 200.0f, 5000.0f), true},
        {"below", NiPoint3(0.0f, 200.0f, -5000.0f), true},
        {"past the far plane", NiPoint3(0.0f, 6000.0f, 10.0f), true},
        {"behind the camera", NiPoint3(0.0f, -200.0f, 10.0f), true},
    };
    for (const SSide& side : sides)
    {
        camera.SetOrthographic(side.orthographic);
        camera.UpdateFrustum();
        camera.UpdateTransform();
        for (unsigned short vertices = 2; vertices <= 9; ++vertices)
            for (int inSight = -1; inSight < vertices; ++inSight)
            {
                SPassDecal decal = PassDecal(vertices);
                auto* data = static_cast<NiTriShapeData*>(decal.shape->GetModelData());
                data->ReplaceTriList(
                    1, EngineArray<unsigned short>({0, 1, static_cast<unsigned short>(vertices > 2 ? 2 : 0)}));
                for (int v = 0; v < vertices; ++v)
                    data->GetVertices()[v] =
                        v == inSight ? NiPoint3(2.0f * static_cast<float>(v), 200.0f, 10.0f) : side.beyond;
                ASSERT_TRUE(gameRenderer.BeginFrame());
                ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
                EXPECT_EQ(gameRenderer.CollectDecalShapes(decal.root, false), 1u);
                gameRenderer.RenderDecalList();
                const bool shown = inSight >= 0;
                EXPECT_EQ(drawer.GetOutsideDecals(), shown ? 0u : 1u)
                    << (side.orthographic ? "orthographic, " : "") << side.what << ": " << vertices
                    << " vertices, in sight " << inSight;
                EXPECT_EQ(drawer.GetAloneDraws(), shown ? 1u : 0u);
                gameRenderer.EndCamera();
                gameRenderer.EndFrame();
                gameRenderer.DisplayFrame();
                ReleasePassDecal(decal);
            }
    }
    camera.SetOrthographic(false);
    camera.UpdateFrustum();
    camera.UpdateTransform();
    EXPECT_TRUE(m_reports.empty());
}

// Decals that draw alike share one draw wherever the list's order cannot show: a decal joins
// the last batch of its kind unless something drawn after that batch began lies over it on the
// screen; what cannot be copied into a batch is drawn alone in its place.
TEST_F(RenderPassesTest, DecalsShareADrawOnlyWhereTheListsOrderCannotShow)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    // 'a' alike, 'u' unlike (another blend mode), 'm' alike but moved by a transform of its own
    // (half a unit up where it lies at x = 0, by x where it lies elsewhere), 'r' alike but turned
    // by a rotation of its own (a thousandth of a radian about the upright axis: it stays in place).
    struct SListed
    {
        unsigned short vertices;
        char kind;
        float x;
    };
    struct SCase
    {
        const char* what;
        std::vector<SListed> list;
        Names draws;
    };
    const SCase cases[] = {
        {"alike decals in one place, an unlike one between: the later two wait for it",
         {{4, 'a', 0}, {6, 'u', 0}, {5, 'a', 0}, {7, 'a', 0}},
         {"4", "6", "12"}},
        {"the unlike one lies elsewhere: all alike ones are one draw, before it",
         {{4, 'a', 0}, {6, 'u', 60}, {5, 'a', 0}, {7, 'a', 0}},
         {"16", "6"}},
        {"a decal held back begins the batch the next of its kind joins, though the first lies apart",
         {{4, 'a', -60}, {6, 'u', 0}, {5, 'a', 0}, {7, 'a', -60}},
         {"4", "6", "12"}},
        {"a decal with a transform is drawn alone in its place",
         {{4, 'a', 0}, {6, 'm', 0}, {5, 'a', 0}},
         {"4", "6", "5"}},
        {"one with a transform lies elsewhere: the others pass it",
         {{4, 'a', 0}, {6, 'm', 60}, {5, 'a', 0}},
         {"9", "6"}},
        {"a decal with a rotation is drawn alone in its place",
         {{4, 'a', 0}, {6, 'r', 0}, {5, 'a', 0}},
         {"4", "6", "5"}},
        {"a decal alone", {{4, 'a', 0}}, {"4"}},
    };
    for (const SCase& c : cases)
    {
        std::vector<SPassDecal> decals;
        std::vector<NiNode*> roots;
        for (const SListed& listed : c.list)
        {
            decals.push_back(
                PassDecal(listed.vertices, NiColor(1.0f, 1.0f, 1.0f), listed.kind == 'm' ? 0.0f : listed.x));
            SPassDecal& decal = decals.back();
            if (listed.kind == 'u')
            {
                decal.alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
                decal.root->UpdateProperties();
            }
            if (listed.kind == 'r')
            {
                NiMatrix3 turn;
                turn.MakeZRotation(0.001f);
                decal.shape->SetRotate(turn);
                decal.root->Update(0.0f);
            }
            if (listed.kind == 'm')
            {
                decal.shape->SetTranslate(listed.x != 0.0f ? NiPoint3(listed.x, 0.0f, 0.0f)
                                                           : NiPoint3(0.0f, 0.0f, 0.5f));
                decal.root->Update(0.0f);
            }
            roots.push_back(decal.root);
        }
        // Two frames: the second draws with the batch shapes the first made; its draws count.
        for (int frame = 0; frame < 2; ++frame)
        {
            ASSERT_TRUE(gameRenderer.BeginFrame());
            ASSERT_TRUE(gameRenderer.BeginCamera(&camera, 7));
            for (NiNode* root : roots)
                EXPECT_EQ(gameRenderer.CollectDecals(root), 1u);
            if (frame == 1)
                ClearDeviceCalls();
            gameRenderer.RenderDecalList();
            EXPECT_TRUE(gameRenderer.GetSceneLists().decals.empty());
            gameRenderer.EndCamera();
            gameRenderer.EndFrame();
            gameRenderer.DisplayFrame();
        }
        const std::vector<std::string> vertexCounts = DrawnVertexCounts();
        EXPECT_EQ(vertexCounts, c.draws) << c.what;
        for (SPassDecal& decal : decals)
            ReleasePassDecal(decal);
    }
    EXPECT_EQ(gameRenderer.GetSceneLists().decalDraws, 2u * (4 + 4 + 4 + 3 + 3 + 3 + 1));
    EXPECT_TRUE(m_reports.empty());
}

// A decal is copied into a batch only as it lies in world space with every index of its active
// triangles naming one of its vertices. Each of the 13 entries of its world transform set off the
// identity, or to a NaN, holds it back; a negative zero in a zero entry is still the identity. Index
// lists of one to eight triangles with one index past the vertices at each place (by one, with the
// sign bit set, the greatest) hold it back; the greatest good index at each place, and a bad index
// past the active triangles, do not.
TEST_F(RenderPassesTest, ADecalIsBatchedOnlyInWorldSpaceWithEveryActiveIndexNamingItsVertices)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    const CDecalListDrawer& drawer = gameRenderer.GetSceneLists().decalDrawer;
    // A decal of four vertices and one of six lying apart from it (so that only its own checks can
    // hold it back): batched, the two are one draw; else each is drawn alone.
    auto batched = [&](const std::function<void(SPassDecal&)>& change) {
        SPassDecal first = PassDecal(4);
        SPassDecal apart = PassDecal(6, NiColor(1.0f, 1.0f, 1.0f), 60.0f);
        change(apart);
        EXPECT_TRUE(gameRenderer.BeginFrame());
        EXPECT_TRUE(gameRenderer.BeginCamera(&camera, 7));
        EXPECT_EQ(gameRenderer.CollectDecalShapes(first.root, false), 1u);
        EXPECT_EQ(gameRenderer.CollectDecalShapes(apart.root, false), 1u);
        gameRenderer.RenderDecalList();
        const uint32_t batches = drawer.GetBatchDraws();
        const uint32_t alone = drawer.GetAloneDraws();
        EXPECT_TRUE((batches == 1 && alone == 0) || (batches == 0 && alone == 2)) << batches << ", " << alone;
        gameRenderer.EndCamera();
        gameRenderer.EndFrame();
        gameRenderer.DisplayFrame();
        ReleasePassDecal(first);
        ReleasePassDecal(apart);
        return batches == 1;
    };
    EXPECT_TRUE(batched([](SPassDecal&) {}));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int entry = 0; entry < 13; ++entry)
    {
        // The rotation's entries row by row, the translation, the scale.
        const bool one = entry == 0 || entry == 4 || entry == 8 || entry == 12;
        for (const float value : {0.5f, 2.0f, nan, one ? 1.0f : -0.0f})
        {
            const bool identity = value == (one ? 1.0f : 0.0f);
            EXPECT_EQ(batched([&](SPassDecal& decal) {
                          NiTransform world;
                          if (entry < 9)
                              world.m_Rotate.SetEntry(entry / 3, entry % 3, value);
                          else if (entry < 12)
                              (entry == 9    ? world.m_Translate.x
                               : entry == 10 ? world.m_Translate.y
                                             : world.m_Translate.z) = value;
                          else
                              world.m_fScale = value;
                          // Set as the shape's own, updated apart from its root: the world
                          // transform takes its bits (a composition would turn a negative zero).
                          NiTriShapePtr shape = decal.shape;
                          decal.root->DetachChild(shape);
                          shape->SetRotate(world.m_Rotate);
                          shape->SetTranslate(world.m_Translate);
                          shape->SetScale(world.m_fScale);
                          shape->Update(0.0f);
                          decal.root->AttachChild(shape, true);
                          ASSERT_TRUE(shape->GetWorldTransform().HasSameBits(world));
                      }),
                      identity)
                << "entry " << entry << " at " << value;
        }
    }

    // Six vertices: 5 is the greatest index, 6 the first past them. The list is a decal's own
    // (CTriShapeData, whose active triangles may be fewer than its list's), over the vertices of
    // the engine data it replaces.
    std::vector<unsigned short> indexList;
    NiGeometryDataPtr replaced;
    for (unsigned short triangles = 1; triangles <= 8; ++triangles)
    {
        const unsigned int indices = 3u * triangles;
        for (unsigned int at = 0; at < indices; ++at)
            for (const unsigned short index : {6, 0x8000, 0xFFFF, 5})
            {
                auto withIndices = [&](unsigned short active) {
                    return [&, active](SPassDecal& decal) {
                        auto* data = static_cast<NiTriShapeData*>(decal.shape->GetModelData());
                        replaced = data;
                        indexList.assign(indices, 0);
                        for (unsigned int i = 0; i < indices; ++i)
                            indexList[i] = static_cast<unsigned short>((i * 7u + 3u) % 6u);
                        indexList[at] = index;
                        auto* list =
                            new CTriShapeData(data->GetVertexCount(), data->GetVertices(), nullptr, data->GetColors(),
                                              data->GetTextures(), 1, 0, triangles, indexList.data());
                        list->SetActiveTriangleCount(active);
                        decal.shape->SetModelData(list);
                    };
                };
                EXPECT_EQ(batched(withIndices(triangles)), index == 5)
                    << triangles << " triangles, index " << index << " at " << at;
                // The same list with only the triangles before the one holding that index active.
                if (at >= 3)
                {
                    EXPECT_TRUE(batched(withIndices(static_cast<unsigned short>(at / 3))))
                        << triangles << " triangles, index " << index << " past the " << at / 3 << " active";
                }
            }
    }
    EXPECT_TRUE(m_reports.empty());
}

// A batch is one shape holding its decals' triangles in turn (the indices of each moved past the
// vertices before it), drawn with the states of its first decal; it keeps those states while
// its decals draw alike with them, and takes new ones when they no longer do.
TEST_F(RenderPassesTest, ABatchHoldsItsDecalsTrianglesInTurnAndKeepsItsStatesWhileTheyDrawAlike)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    SPassDecal decals[] = {PassDecal(4), PassDecal(5, NiColor(1.0f, 1.0f, 1.0f), 60.0f)};
    decals[1].shape->GetModelData()->GetColors()[4] = NiColorA(0.25f, 0.5f, 0.75f, 0.125f);
    const CDecalListDrawer& drawer = gameRenderer.GetSceneLists().decalDrawer;
    auto drawFrame = [&] {
        EXPECT_TRUE(gameRenderer.BeginFrame());
        EXPECT_TRUE(gameRenderer.BeginCamera(&camera, 7));
        for (SPassDecal& decal : decals)
            gameRenderer.CollectDecals(decal.root);
        gameRenderer.RenderDecalList();
        gameRenderer.EndCamera();
        gameRenderer.EndFrame();
        gameRenderer.DisplayFrame();
        EXPECT_EQ(drawer.GetBatchDraws(), 1u);
        EXPECT_EQ(drawer.GetAloneDraws(), 0u);
        return drawer.GetBatchShape(0);
    };
    NiTriShape* batch = drawFrame();
    ASSERT_NE(batch, nullptr);
    const NiGeometryData* data = batch->GetModelData();
    for (int d = 0, at = 0; d < 2; ++d)
    {
        const NiGeometryData* source = decals[d].shape->GetModelData();
        for (int v = 0; v < source->GetVertexCount(); ++v, ++at)
        {
            EXPECT_EQ(data->GetVertices()[at], source->GetVertices()[v]) << at;
            EXPECT_EQ(data->GetColors()[at], source->GetColors()[v]) << at;
            EXPECT_EQ(data->GetTextures()[at], source->GetTextures()[v]) << at;
        }
    }
    const auto* triangles = static_cast<const NiTriShapeData*>(data);
    EXPECT_EQ(triangles->GetActiveTriangleCount(), 4u);
    EXPECT_EQ(std::vector<unsigned short>(triangles->GetTriList(), triangles->GetTriList() + 12),
              (std::vector<unsigned short>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
    EXPECT_GT(batch->GetWorldBound().GetRadius(), 30.0f) << "the bound holds both";
    NiPropertyState* kept = batch->GetPropertyState();
    EXPECT_EQ(kept, decals[0].shape->GetPropertyState());

    // New states of equal settings: the batch keeps the ones it has. (A property pass over the
    // same properties keeps the decals' states, so copies of them stand for new ones.)
    for (SPassDecal& decal : decals)
    {
        decal.shape->SetPropertyState(new NiPropertyState(*decal.shape->GetPropertyState()));
        decal.root->UpdateEffects();
    }
    ASSERT_NE(decals[0].shape->GetPropertyState(), kept);
    EXPECT_EQ(drawFrame(), batch);
    EXPECT_EQ(batch->GetPropertyState(), kept);

    // Both take an alpha property that blends otherwise: no longer alike with the batch's
    // states, which it replaces.
    for (SPassDecal& decal : decals)
    {
        decal.shape->RemoveProperty(NiProperty::ALPHA);
        decal.alpha = new NiAlphaProperty;
        decal.alpha->SetAlphaBlending(true);
        decal.alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
        decal.shape->AttachProperty(decal.alpha);
        decal.root->UpdateProperties();
    }
    EXPECT_EQ(drawFrame(), batch);
    EXPECT_EQ(batch->GetPropertyState(), decals[0].shape->GetPropertyState());
    for (SPassDecal& decal : decals)
        ReleasePassDecal(decal);
    EXPECT_TRUE(m_reports.empty());
}

// The batches of one kind are drawn one after the other from one kept shape, refilled after each
// draw, so a frame needs a shape a kind whatever the number of its batches; a shape is made only
// when no kept one fits (another layout, more vertices), the kept ones are taken again whatever
// the order of the kinds, and once every one of MAX_BATCH_SHAPES kept shapes is taken in a frame,
// the next kind's batches are drawn decal by decal.
TEST_F(RenderPassesTest, DecalBatchesOfAKindShareAKeptShapeAndShapesAreMadeOnlyWhereNoneFits)
{
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    const CDecalListDrawer& drawer = gameRenderer.GetSceneLists().decalDrawer;
    std::vector<SPassDecal> decals;
    auto drawFrame = [&](const std::vector<size_t>& listed) { DrawDecalFrame(gameRenderer, camera, decals, listed); };
    auto add = [&](SPassDecal decal) {
        decals.push_back(std::move(decal));
        return decals.size() - 1;
    };
    // 'a' decals alike, 'u' one that blends otherwise in the same place, 'p' decals without vertex
    // colours (another layout) lying apart.
    auto unlike = [&]() {
        SPassDecal decal = PassDecal(4);
        decal.alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
        decal.root->UpdateProperties();
        return add(std::move(decal));
    };
    auto plain = [&]() { return add(PassDecal(4, NiColor(1.0f, 1.0f, 1.0f), 60.0f, false)); };
    std::vector<size_t> a;
    for (int i = 0; i < 20; ++i)
        a.push_back(add(PassDecal(4)));
    const size_t u1 = unlike(), u2 = unlike();
    const size_t p1 = plain(), p2 = plain();

    // Three batches of one kind, split by the unlike decals over them: one shape serves them.
    const std::vector<size_t> split = {a[0], a[1], u1, a[2], a[3], u2, a[4], a[5]};
    drawFrame(split);
    EXPECT_EQ(drawer.GetBatchDraws(), 3u);
    EXPECT_EQ(drawer.GetAloneDraws(), 2u);
    EXPECT_EQ(drawer.GetBatchShapesKept(), 1u);
    ClearDeviceCalls();
    drawFrame(split);
    EXPECT_EQ(drawer.GetBatchShapesMade(), 1u) << "the next frame makes none";
    const std::vector<std::string> vertexCounts = DrawnVertexCounts();
    EXPECT_EQ(vertexCounts, (Names{"8", "4", "8", "4", "8"})) << "each batch drawn in its place";

    // Two layouts in one order, then in the other: each kind takes again the shape it drew with.
    drawFrame({a[0], a[1], p1, p2});
    EXPECT_EQ(drawer.GetBatchShapesKept(), 2u);
    NiTriShape* coloured = drawer.GetBatchShape(0);
    NiTriShape* uncoloured = drawer.GetBatchShape(1);
    ASSERT_NE(uncoloured, nullptr);
    EXPECT_EQ(uncoloured->GetModelData()->GetColors(), nullptr);
    drawFrame({p1, p2, a[0], a[1]});
    EXPECT_EQ(drawer.GetBatchShapesMade(), 2u);
    EXPECT_EQ(drawer.GetBatchShape(0), uncoloured);
    EXPECT_EQ(drawer.GetBatchShape(1), coloured);
    EXPECT_EQ(coloured->GetPropertyState(), decals[a[0]].shape->GetPropertyState()) << "its states stay";

    // A batch of more vertices than any kept shape of its layout holds: a larger one is made, and
    // the kind takes the largest that fits from then on.
    drawFrame(a);
    EXPECT_EQ(drawer.GetBatchShapesMade(), 3u);
    NiTriShape* large = drawer.GetBatchShape(0);
    EXPECT_GE(large->GetModelData()->GetVertexCount(), 80u);
    drawFrame({a[0], a[1], p1, p2});
    drawFrame(a);
    EXPECT_EQ(drawer.GetBatchShapesMade(), 3u);
    EXPECT_EQ(drawer.GetBatchShape(0), large);
    EXPECT_EQ(drawer.GetBatchShapesKept(), 3u);

    // More kinds in one frame than shapes are kept: the kinds past them are drawn decal by decal.
    std::vector<size_t> kinds;
    for (size_t k = 0; k <= CDecalListDrawer::MAX_BATCH_SHAPES; ++k)
    {
        const NiColor ambient(static_cast<float>(k % 16) / 16.0f, static_cast<float>(k / 16) / 32.0f, 0.5f);
        kinds.push_back(add(PassDecal(4, ambient)));
        kinds.push_back(add(PassDecal(4, ambient)));
    }
    drawFrame(kinds);
    EXPECT_EQ(drawer.GetBatchShapesKept(), CDecalListDrawer::MAX_BATCH_SHAPES);
    EXPECT_EQ(drawer.GetBatchDraws(), CDecalListDrawer::MAX_BATCH_SHAPES);
    EXPECT_EQ(drawer.GetAloneDraws(), 2u);
    // The kept shape of the other layout, which no kind of this frame took, gave way to the last.
    const uint32_t made = drawer.GetBatchShapesMade();
    EXPECT_EQ(made, 3u + (CDecalListDrawer::MAX_BATCH_SHAPES - 3u) + 1u);
    drawFrame(kinds);
    EXPECT_EQ(drawer.GetBatchShapesMade(), made) << "every kept shape is taken again; none is made";
    for (SPassDecal& decal : decals)
        ReleasePassDecal(decal);
    EXPECT_TRUE(m_reports.empty());
}

// A group of one kind whose vertices together pass the 16-bit counts is cut into batches that do
// not, in the list's order; a piece of one decal is drawn alone.
TEST_F(RenderPassesTest, AGroupPastTheSixteenBitCountsIsCutIntoBatchesWithin)
{
    struct SCase
    {
        size_t decals;
        uint32_t batches;
        uint32_t alone;
        std::vector<std::string> vertexCounts;
    };
    const SCase cases[] = {
        {3, 1, 0, {"60000"}},
        {4, 1, 1, {"60000", "20000"}},
        {6, 2, 0, {"60000", "60000"}},
        {7, 2, 1, {"60000", "60000", "20000"}},
    };
    CRenderer& gameRenderer = MakeRenderer();
    CCamera& camera = MakeCamera();
    const CDecalListDrawer& drawer = gameRenderer.GetSceneLists().decalDrawer;
    std::vector<SPassDecal> decals;
    for (int i = 0; i < 7; ++i)
        decals.push_back(PassDecal(20000));
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.decals);
        std::vector<size_t> listed;
        for (size_t d = 0; d < c.decals; ++d)
            listed.push_back(d);
        ClearDeviceCalls();
        DrawDecalFrame(gameRenderer, camera, decals, listed);
        EXPECT_EQ(drawer.GetBatchDraws(), c.batches);
        EXPECT_EQ(drawer.GetAloneDraws(), c.alone);
        EXPECT_EQ(DrawnVertexCounts(), c.vertexCounts);
    }
    for (SPassDecal& decal : decals)
        ReleasePassDecal(decal);
    EXPECT_TRUE(m_reports.empty());
}

// A kind's later batches in a frame draw with the states its shape took for the first batch (or
// kept from the frame before, while alike), and a batch of the kind that needs another shape (one
// made in the middle of the frame) takes its own decals' states on it, whatever the batches before
// found.
TEST_F(RenderPassesTest, AKindsLaterBatchesKeepTheirShapesStatesAndAnotherShapeTakesTheDecals)
{
    struct SCase
    {
        const char* what;
        // The decals' alpha made to blend otherwise before the second frame (the kept shape's
        // states no longer alike with them).
        bool unlikeSinceTheFrameBefore;
        // The second frame's later batch holds more vertices than the shape of the frame before.
        bool laterBatchLarger;
    };
    const SCase cases[] = {
        {"alike, one shape", false, false},
        {"unlike since the frame before, one shape", true, false},
        {"alike, a larger shape for the later batch", false, true},
        {"unlike since the frame before, a larger shape for the later batch", true, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CRenderer& gameRenderer = MakeRenderer();
        CCamera& camera = MakeCamera();
        const CDecalListDrawer& drawer = gameRenderer.GetSceneLists().decalDrawer;
        std::vector<SPassDecal> decals;
        // More decals than a shape of the least room holds vertices for (64).
        for (int i = 0; i < 24; ++i)
            decals.push_back(PassDecal(4));
        // Over the first two, blending otherwise: the decals after it make a batch of their own.
        SPassDecal over = PassDecal(4);
        over.alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
        over.root->UpdateProperties();
        decals.push_back(std::move(over));
        const size_t u = decals.size() - 1;

        DrawDecalFrame(gameRenderer, camera, decals, {0, 1});
        ASSERT_EQ(drawer.GetBatchShapesKept(), 1u);
        NiTriShape* kept = drawer.GetBatchShape(0);
        EXPECT_EQ(kept->GetPropertyState(), decals[0].shape->GetPropertyState());

        if (c.unlikeSinceTheFrameBefore)
            for (size_t d = 0; d < u; ++d)
            {
                SPassDecal& decal = decals[d];
                decal.shape->RemoveProperty(NiProperty::ALPHA);
                decal.alpha = new NiAlphaProperty;
                decal.alpha->SetAlphaBlending(true);
                decal.alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_ONE);
                decal.alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
                decal.shape->AttachProperty(decal.alpha);
                decal.root->UpdateProperties();
                decal.shape->SetPropertyState(new NiPropertyState(*decal.shape->GetPropertyState()));
            }
        std::vector<size_t> listed = {0, 1, u};
        const size_t later = c.laterBatchLarger ? 20 : 2;
        for (size_t d = 2; d < 2 + later; ++d)
            listed.push_back(d);
        ClearDeviceCalls();
        DrawDecalFrame(gameRenderer, camera, decals, listed);
        EXPECT_EQ(drawer.GetBatchDraws(), 2u);
        EXPECT_EQ(drawer.GetAloneDraws(), 1u);
        EXPECT_EQ(DrawnVertexCounts(), (Names{"8", "4", std::to_string(4 * later)}));
        EXPECT_EQ(drawer.GetBatchShape(0), kept);
        // The first batch's shape draws with the states of the frame before while alike, else
        // with the first batch's first decal's; the later batch does not replace them.
        EXPECT_EQ(kept->GetPropertyState(), decals[0].shape->GetPropertyState());
        if (c.unlikeSinceTheFrameBefore)
        {
            EXPECT_NE(kept->GetPropertyState(), decals[2].shape->GetPropertyState());
        }
        if (c.laterBatchLarger)
        {
            NiTriShape* larger = drawer.GetBatchShape(1);
            ASSERT_NE(larger, nullptr);
            ASSERT_NE(larger, kept);
            EXPECT_EQ(larger->GetPropertyState(), decals[2].shape->GetPropertyState());
            EXPECT_EQ(larger->GetEffectState(), decals[2].shape->GetEffectState());
        }
        else
        {
            EXPECT_EQ(drawer.GetBatchShape(1), nullptr) << "one shape for the kind";
        }
        for (SPassDecal& decal : decals)
            ReleasePassDecal(decal);
        EXPECT_TRUE(m_reports.empty());
    }
}

// A batch shape is made with room for its kind's decals at the list's room (its capacity, which a
// crowd's arrival reserves), so that the kind's batches growing up to that room find it large
// enough, and with a room reserved two spares of its layout and room are made beside it, which
// the frame's other kinds take; without a room the shape is made for the list as it is, a longer
// list makes a larger one and each new kind its own. The batches drawn are the same either way,
// and the memory the kept shapes hold is reported.
TEST_F(RenderPassesTest, DecalBatchShapesAreMadeWithRoomForTheReservedListAndSpares)
{
    struct SCase
    {
        const char* name;
        size_t room;
        // The shapes made by then: a list of two decals of a kind, one of twenty, and one of
        // three kinds.
        uint32_t madeByTwo, madeByTwenty, madeByThreeKinds;
    };
    for (const SCase& c : {SCase{"no room reserved", 0, 1, 2, 3}, SCase{"room for 64 decals", 64, 3, 3, 3}})
    {
        SCOPED_TRACE(c.name);
        CRenderer& gameRenderer = MakeRenderer();
        CCamera& camera = MakeCamera();
        const CDecalListDrawer& drawer = gameRenderer.GetSceneLists().decalDrawer;
        if (c.room)
            gameRenderer.ReserveDecalRoom(c.room, 0);
        std::vector<SPassDecal> decals = ThreeKindsOfPassDecals();
        auto drawFrame = [&](const std::vector<size_t>& listed) {
            ClearDeviceCalls();
            DrawDecalFrame(gameRenderer, camera, decals, listed);
        };
        std::vector<size_t> twenty;
        for (size_t i = 0; i < 20; ++i)
            twenty.push_back(i);
        const std::vector<size_t> threeKinds = {0, 1, 20, 21, 22, 23};

        EXPECT_EQ(gameRenderer.GetDecalShapeBytes(), 0u);
        drawFrame({0, 1});
        EXPECT_EQ(drawer.GetBatchShapesMade(), c.madeByTwo);
        EXPECT_EQ(DrawnVertexCounts(), (Names{"8"}));
        const NiGeometryData& first = *drawer.GetBatchShape(0)->GetModelData();
        // Positions, colours and one set of coordinates a vertex, three indices a triangle, in
        // each kept shape (the spares are made like the first).
        EXPECT_EQ(gameRenderer.GetDecalShapeBytes(),
                  c.madeByTwo *
                      (first.GetVertexCount() * (sizeof(NiPoint3) + sizeof(NiColorA) + sizeof(NiPoint2)) +
                       3 * static_cast<const NiTriShapeData&>(first).GetTriangleCount() * sizeof(unsigned short)));
        if (c.room)
        {
            EXPECT_GE(first.GetVertexCount(), 4u * c.room) << "room for the reserved list's decals";
        }

        // Ten times as many decals of the kind: one batch of 80 vertices.
        drawFrame(twenty);
        EXPECT_EQ(drawer.GetBatchShapesMade(), c.madeByTwenty);
        EXPECT_EQ(DrawnVertexCounts(), (Names{"80"}));

        // Three kinds, each batch over the one before: three shapes taken at once.
        drawFrame(threeKinds);
        EXPECT_EQ(drawer.GetBatchShapesMade(), c.madeByThreeKinds);
        EXPECT_EQ(drawer.GetBatchDraws(), 3u);
        EXPECT_EQ(DrawnVertexCounts(), (Names{"8", "8", "8"}));
        drawFrame(threeKinds);
        drawFrame(twenty);
        EXPECT_EQ(drawer.GetBatchShapesMade(), c.madeByThreeKinds) << "the next frames make none";
        EXPECT_EQ(drawer.GetBatchShapesKept(), c.madeByThreeKinds);
        for (SPassDecal& decal : decals)
            ReleasePassDecal(decal);
        EXPECT_TRUE(m_reports.empty());
    }
}

// Once a crowd's room is reserved, a batch shape and its spares are made ready to draw as they are
// made (their buffer data, declaration and index buffer, and the lock copy for their whole room),
// so that the frame whose kinds first take the spares and a later batch larger than any before
// make no device buffer, no renderer data and no larger lock copy. Without a room those are made
// at the spares' first draws and as the batches grow, as before; the batches drawn are the same.
TEST_F(RenderPassesTest, ReservedRoomsBatchShapesAreReadyToDrawAndTheirFirstDrawsMakeNothing)
{
    struct SCase
    {
        const char* name;
        size_t room;
        // The index buffers made in the frame of three kinds (the spares' first draws).
        size_t buffersMadeByThreeKinds;
    };
    // What the first draw of a shape without a room set up: its stride and streams (its index
    // buffer holds the whole list of the shape, three indices of two bytes a triangle).
    unsigned int drawnStride = 0, drawnStreams = 0;
    auto wholeList = [](NiTriShape* shape) {
        return 6u * static_cast<const NiTriShapeData*>(shape->GetModelData())->GetTriangleCount();
    };
    for (const SCase& c : {SCase{"no room reserved", 0, 2}, SCase{"room for 64 decals", 64, 0}})
    {
        SCOPED_TRACE(c.name);
        CRenderer& gameRenderer = MakeRenderer();
        CCamera& camera = MakeCamera();
        const CDecalListDrawer& drawer = gameRenderer.GetSceneLists().decalDrawer;
        NiDX9VertexBufferManager* lockCopy = gameRenderer.GetEngineRenderer()->GetVBManager();
        ASSERT_NE(lockCopy, nullptr);
        if (c.room)
            gameRenderer.ReserveDecalRoom(c.room, 0);
        std::vector<SPassDecal> decals = ThreeKindsOfPassDecals();
        auto drawFrame = [&](const std::vector<size_t>& listed) {
            ClearDeviceCalls();
            DrawDecalFrame(gameRenderer, camera, decals, listed);
        };
        auto bufferData = [](NiTriShape* shape) {
            return shape ? static_cast<NiGeometryBufferData*>(shape->GetModelData()->GetRendererData()) : nullptr;
        };
        std::vector<size_t> twenty;
        for (size_t i = 0; i < 20; ++i)
            twenty.push_back(i);

        drawFrame({0, 1});
        EXPECT_EQ(DrawnVertexCounts(), (Names{"8"}));
        if (!c.room)
        {
            NiGeometryBufferData* drawn = bufferData(drawer.GetBatchShape(0));
            ASSERT_NE(drawn, nullptr);
            drawnStride = drawn->GetVertexStride(0);
            drawnStreams = drawn->GetStreamCount();
            EXPECT_EQ(drawn->GetIBSize(), wholeList(drawer.GetBatchShape(0)));
        }
        // Every kept shape, the spares no kind has taken yet among them, holds what a first draw
        // makes, set up as the drawn shape of the case without a room was.
        std::vector<NiGeometryBufferData*> ready;
        for (size_t k = 0; c.room && k < drawer.GetBatchShapesKept(); ++k)
        {
            SCOPED_TRACE(k);
            NiTriShape* kept = drawer.GetKeptBatchShape(k);
            NiGeometryBufferData* data = bufferData(kept);
            ASSERT_NE(data, nullptr);
            EXPECT_NE(kept->GetShaderDecl(), nullptr);
            EXPECT_NE(data->GetVertexDeclaration(), nullptr);
            EXPECT_NE(data->GetIB(), nullptr);
            EXPECT_EQ(data->GetVertexStride(0), drawnStride);
            EXPECT_EQ(data->GetStreamCount(), drawnStreams);
            EXPECT_EQ(data->GetIBSize(), wholeList(kept));
            EXPECT_GE(lockCopy->GetScratchSize(), data->GetVertexStride(0) * kept->GetModelData()->GetVertexCount());
            ready.push_back(data);
        }
        EXPECT_EQ(ready.size(), c.room ? 3u : 0u);
        const unsigned int copyBefore = lockCopy->GetScratchSize();

        // Three kinds at once take the shape and both spares; then a batch of ten times the
        // vertices, the largest yet.
        drawFrame({0, 1, 20, 21, 22, 23});
        EXPECT_EQ(DrawnVertexCounts(), (Names{"8", "8", "8"}));
        EXPECT_EQ(DeviceCalls("CreateIndexBuffer(").size(), c.buffersMadeByThreeKinds);
        std::vector<NiGeometryBufferData*> drawn;
        for (size_t k = 0; c.room && k < drawer.GetBatchShapesKept(); ++k)
            drawn.push_back(bufferData(drawer.GetKeptBatchShape(k)));
        std::sort(ready.begin(), ready.end());
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, ready) << "the renderer data made ready is the one drawn";
        drawFrame(twenty);
        EXPECT_EQ(DrawnVertexCounts(), (Names{"80"}));
        if (c.room)
        {
            EXPECT_TRUE(DeviceCalls("CreateIndexBuffer(").empty());
            EXPECT_TRUE(DeviceCalls("CreateVertexBuffer(").empty());
            EXPECT_TRUE(DeviceCalls("CreateVertexDeclaration(").empty());
            EXPECT_EQ(lockCopy->GetScratchSize(), copyBefore) << "the lock copy held the largest batch";
        }
        else
        {
            EXPECT_GT(lockCopy->GetScratchSize(), copyBefore) << "the lock copy grew for the largest batch";
        }
        for (SPassDecal& decal : decals)
            ReleasePassDecal(decal);
        EXPECT_TRUE(m_reports.empty());
    }
}
