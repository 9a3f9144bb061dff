// A division whose models were drawn is deleted on its quit thread while the main thread goes on
// drawing frames: its textures, geometry, materials and lights leave the renderer under the
// renderer's locks, never while a frame draws. Also built with ThreadSanitizer
// (streaming_tsan_tests), which reports any of them touching the renderer unguarded.
#include "../../engine/dx9/DX9TestRenderer.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
// Counts the division's shapes that are gone.
std::atomic<int>& DrawnShapesDeleted()
{
    static std::atomic<int> s_deleted{0};
    return s_deleted;
}

class DrawnDivisionShape : public NiTriShape
{
public:
    using NiTriShape::NiTriShape;
    ~DrawnDivisionShape() override { DrawnShapesDeleted()++; }
};

NiTriShapeData* MakeDrawnTriangleData(float x)
{
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
    NiPoint3* normals = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
    NiPoint2* uvs = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * 3));
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3));
    for (unsigned short i = 0; i < 3; i++)
    {
        points[i] = NiPoint3(x + float(i == 1), float(i == 2), 0.0f);
        normals[i] = NiPoint3(0.0f, 0.0f, 1.0f);
        uvs[i] = NiPoint2(float(i == 1), float(i == 2));
        indices[i] = i;
    }
    return new NiTriShapeData(3, points, normals, nullptr, uvs, 1, 0, 1, indices);
}

// A lit triangle with a texture and a material of its own.
NiTriShape* MakeDrawnTriangle(bool owned, NiTriShapeData* data)
{
    NiTriShape* shape = owned ? new DrawnDivisionShape(data) : new NiTriShape(data);
    NiTexturingProperty* texturing = new NiTexturingProperty;
    texturing->SetBaseTexture(NiSourceTexture::Create(new NiPixelData(8, 8, NiPixelFormat::RGBA32)));
    shape->AttachProperty(texturing);
    shape->AttachProperty(new NiMaterialProperty);
    return shape;
}

class SectionMapDivisionDrawnTest : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiDX9RendererLibraryStartup();
            NiStartUpEngine();
        }
        DX9TestRenderer::SetUp();
        m_spOldConverter = NiImageConverter::GetImageConverter();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        CSectionMapDivisionThreadLoader::InitMapLoadLock();
        m_serialize = g_serializeMapLoad.load();
        g_serializeMapLoad = false;
    }
    void TearDown() override
    {
        CSectionMapDivisionThreadLoader::WaitingForThreadExit();
        CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
        g_serializeMapLoad = m_serialize;
        DX9TestRenderer::TearDown();
        NiImageConverter::SetImageConverter(m_spOldConverter);
        m_spOldConverter = nullptr;
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    // One frame drawing the objects (each with its properties and lights).
    bool Frame(std::initializer_list<NiGeometry*> objects)
    {
        if (!renderer->BeginFrame() || !renderer->BeginUsingDefaultRenderTargetGroup(0))
            return false;
        for (NiGeometry* object : objects)
            object->RenderImmediate(renderer);
        return renderer->EndUsingRenderTargetGroup() && renderer->EndFrame() && renderer->DisplayFrame();
    }

    static size_t CountTextures()
    {
        size_t count = 0;
        NiTexture::LockTextureList();
        for (NiTexture* texture = NiTexture::GetListHead(); texture; texture = texture->GetListNext())
            ++count;
        NiTexture::UnlockTextureList();
        return count;
    }

    bool m_engineStarted = false;
    bool m_serialize = true;
    NiImageConverterPtr m_spOldConverter;
};
} // namespace

TEST_F(SectionMapDivisionDrawnTest, ADrawnDivisionDeletedOnItsQuitThread)
{
    ASSERT_NE(Make(), nullptr);
    D3D9SetCallRecording(Device(), false);
    DrawnShapesDeleted() = 0;
    auto* division = new CSectionMapDivision;
    division->RequestLoad("", 0, NiPoint3(0.0f, 0.0f, 0.0f));
    for (int i = 0; i < 5000 && !division->IsLoadFinished(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(division->IsLoadFinished());
    // Textured, lit models in one of its layers, drawn for a few frames. The first ones share
    // their geometry with a model cache (here the test), as clones do; the last own theirs.
    NiNode* layer = division->GetLayer(CSectionMapDivision::LAYER_NEAR);
    ASSERT_NE(layer, nullptr);
    constexpr int kShapes = 6;
    constexpr int kShared = 4;
    NiTriShapeDataPtr cached = MakeDrawnTriangleData(0.0f);
    std::vector<NiGeometry*> drawn;
    for (int i = 0; i < kShapes; ++i)
    {
        NiTriShape* shape = MakeDrawnTriangle(true, i < kShared ? static_cast<NiTriShapeData*>(cached)
                                                                : MakeDrawnTriangleData(float(i)));
        layer->AttachChild(shape);
        drawn.push_back(shape);
    }
    NiPointLight* light = new NiPointLight;
    layer->AttachChild(light);
    light->AttachAffectedNode(layer);
    layer->UpdateProperties();
    layer->UpdateEffects();
    layer->Update(0.0f);
    // The main thread's own two models with their own textures and light, drawn on meanwhile:
    // every frame binds both textures and lights them.
    NiNodePtr own = new NiNode;
    NiTriShape* ownFirst = MakeDrawnTriangle(false, MakeDrawnTriangleData(10.0f));
    NiTriShape* ownSecond = MakeDrawnTriangle(false, MakeDrawnTriangleData(12.0f));
    own->AttachChild(ownFirst);
    own->AttachChild(ownSecond);
    NiPointLight* ownLight = new NiPointLight;
    own->AttachChild(ownLight);
    ownLight->AttachAffectedNode(own);
    own->UpdateProperties();
    own->UpdateEffects();
    own->Update(0.0f);
    for (int frame = 0; frame < 3; ++frame)
    {
        ASSERT_TRUE(Frame({ownFirst, ownSecond}));
        if (!renderer->BeginFrame() || !renderer->BeginUsingDefaultRenderTargetGroup(0))
            FAIL();
        for (NiGeometry* geometry : drawn)
            geometry->RenderImmediate(renderer);
        ASSERT_TRUE(renderer->EndUsingRenderTargetGroup() && renderer->EndFrame() && renderer->DisplayFrame());
    }
    for (NiGeometry* geometry : drawn)
        ASSERT_NE(geometry->GetModelData()->GetRendererData(), nullptr) << "drawn geometry has its buffers";
    drawn.clear();
    const size_t texturesBefore = CountTextures();

    // The division leaves while a frame draws: its quit thread deletes it, but nothing of it
    // leaves the renderer before the frame lets the renderer go.
    ASSERT_TRUE(renderer->BeginFrame() && renderer->BeginUsingDefaultRenderTargetGroup(0));
    division->RequestQuit();
    division = nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(CountTextures(), texturesBefore) << "a texture left the renderer during a frame";
    ownFirst->RenderImmediate(renderer);
    ownSecond->RenderImmediate(renderer);
    ASSERT_TRUE(renderer->EndUsingRenderTargetGroup() && renderer->EndFrame() && renderer->DisplayFrame());
    // Frames go on while the quit thread finishes.
    int frames = 0;
    while ((DrawnShapesDeleted().load() < kShapes || CountTextures() > texturesBefore - kShapes) && frames < 100000)
    {
        ASSERT_TRUE(Frame({ownFirst, ownSecond}));
        ++frames;
        std::this_thread::yield();
    }
    CSectionMapDivisionThreadLoader::WaitingForThreadExit();
    EXPECT_EQ(DrawnShapesDeleted().load(), kShapes);
    EXPECT_EQ(CountTextures(), texturesBefore - kShapes);
    // The renderer goes on after it with what is left.
    EXPECT_TRUE(Frame({ownFirst, ownSecond}));
}
