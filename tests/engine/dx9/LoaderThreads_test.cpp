// Loading threads make source textures, precache geometry and pack it into a shared group while the
// main thread runs frames, binds the textures, streams dynamic geometry and purges what the
// loaders handed over; loading threads also retrieve shaders while the main thread looks them up.
// Also built with ThreadSanitizer (dx9_tsan_tests), which reports any unguarded access to the
// groups' maps, lists and pools, to texture data or to the shader registry.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

#include "DX9TestRenderer.h"
#include "engine/dx9/NiD3DGeometryGroupManager.h"
#include "engine/dx9/NiD3DShader.h"
#include "engine/dx9/NiD3DShaderFactory.h"
#include "engine/dx9/NiD3DShaderLibrary.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiGeometryGroup.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"

#ifdef KESTRAVA_DX9_TSAN
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

namespace
{
// The engine test executable starts the engine in its own environment; this one alone.
class DX9TsanEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        NiMainLibraryStartup();
        NiDX9RendererLibraryStartup();
        NiStartUpEngine(nullptr);
    }
    void TearDown() override { NiShutDownEngine(); }
};
const testing::Environment* const g_pkDX9TsanEnvironment = testing::AddGlobalTestEnvironment(new DX9TsanEnvironment);
} // namespace
#endif

namespace
{

class DX9LoaderThreads : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        m_spOldConverter = NiImageConverter::GetImageConverter();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
    }
    void TearDown() override
    {
        DX9TestRenderer::TearDown();
        NiImageConverter::SetImageConverter(m_spOldConverter);
    }
    static NiTriShapeData* Shape(unsigned short vertices, float x)
    {
        NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * vertices));
        for (unsigned short i = 0; i < vertices; i++)
            points[i] = NiPoint3(x, float(i), 0.0f);
        return new NiTriShapeData(vertices, points, nullptr, nullptr, nullptr, 0, 0, 0, nullptr);
    }

    NiImageConverterPtr m_spOldConverter;
};

TEST_F(DX9LoaderThreads, LoadersMakeTexturesAndGeometryWhileTheMainThreadDrawsAndPurges)
{
    ASSERT_NE(Make(), nullptr);
    D3D9SetCallRecording(Device(), false);
    NiD3DGeometryGroupManager* manager = renderer->GetGeometryGroupManager();
    NiGeometryGroup* shared = manager->CreateGroup(NiGeometryGroupManager::STATIC);
    NiDX9VertexBufferManager* vb = renderer->GetVBManager();

    struct Loaded
    {
        NiSourceTexturePtr texture;
        NiTriShapeDataPtr shape;
    };
    std::mutex handOver;
    std::vector<Loaded> ready;
    std::atomic<int> failures{0};
    std::atomic<int> loadersDone{0};
    const int kLoaders = 3, kItems = 200;

    auto loader = [&](int id) {
        for (int i = 0; i < kItems; i++)
        {
            Loaded item;
            NiPixelData* pixels = new NiPixelData(8, 8, NiPixelFormat::RGBA32);
            item.texture = NiSourceTexture::Create(pixels); // makes its renderer data at once
            item.shape = Shape(static_cast<unsigned short>(4 + (i % 5)), float(id));
            bool ok = item.texture && item.texture->GetRendererData();
            if (i % 2)
            {
                // Packed now into a shared static group.
                renderer->LockPrecacheMutex();
                ok = manager->AddObjectToGroup(shared, item.shape, nullptr) && ok;
                renderer->UnlockPrecacheMutex();
                ok = vb->PackVertices(item.shape, nullptr, NiDX9VertexBufferManager::DIRTY_ALL, nullptr) && ok;
            }
            else
            {
                // Queued for the main thread's next frame.
                NiPointer<NiTriShape> geometry = new NiTriShape(item.shape);
                ok = renderer->PrecacheGeometry(geometry, 0, 0) && ok;
            }
            if (!ok)
                failures++;
            std::lock_guard<std::mutex> guard(handOver);
            ready.push_back(item);
        }
        loadersDone++;
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < kLoaders; i++)
        threads.emplace_back(loader, i);

    // The main thread: frames with a dynamic object packed each frame, the loaded textures bound
    // and then purged with their geometry.
    NiTriShapeDataPtr moving = Shape(6, 9.0f);
    ASSERT_TRUE(manager->AddObjectToGroup(renderer->GetDynamicGeometryGroup(), moving, nullptr));
    NiVBChip* chip = nullptr;
    int purged = 0, frames = 0;
    while (purged < kLoaders * kItems && frames < 100000)
    {
        ASSERT_TRUE(renderer->BeginFrame());
        chip = vb->PackVertices(moving, nullptr, 0, chip);
        EXPECT_NE(chip, nullptr);
        std::vector<Loaded> taken;
        {
            std::lock_guard<std::mutex> guard(handOver);
            taken.swap(ready);
        }
        for (Loaded& item : taken)
        {
            bool changed, mipmap, nonPow2;
            EXPECT_NE(renderer->GetTextureManager()->PrepareTexture(item.texture, changed, mipmap, nonPow2), nullptr);
            renderer->PurgeGeometryData(item.shape);
            renderer->PurgeTexture(item.texture);
            EXPECT_EQ(item.shape->GetRendererData(), nullptr);
            purged++;
        }
        ASSERT_TRUE(renderer->EndFrame());
        ASSERT_TRUE(renderer->DisplayFrame());
        frames++;
        if (taken.empty() && loadersDone.load() < kLoaders)
            std::this_thread::yield();
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(purged, kLoaders * kItems);
    // Every static block was given back with its last object.
    EXPECT_TRUE(manager->IsGroupEmpty(shared));
    EXPECT_EQ(renderer->GetDefaultGeometryGroup()->GetObjectCount(), 0u);
    renderer->PurgeGeometryData(moving);
    EXPECT_TRUE(manager->DestroyGroup(shared));
}

// A library that makes a shader of any name; the factory asks it under its lock.
class LoaderShaderLibrary : public NiD3DShaderLibrary
{
public:
    LoaderShaderLibrary() : NiD3DShaderLibrary("Loader shaders") {}
    NiShader* GetShader(NiRenderer*, const char* pcName, unsigned int) override
    {
        NiD3DShaderPtr spShader = new NiD3DShader;
        spShader->SetName(pcName);
        m_kMade.push_back(spShader);
        return spShader;
    }
    std::vector<NiD3DShaderPtr> m_kMade;
};

TEST_F(DX9LoaderThreads, LoadersRetrieveShadersWhileTheMainThreadLooksThemUp)
{
    ASSERT_NE(Make(), nullptr);
    NiD3DShaderFactory* pkFactory = NiD3DShaderFactory::GetD3DShaderFactory();
    ASSERT_NE(pkFactory, nullptr);
    NiPointer<LoaderShaderLibrary> spLibrary = new LoaderShaderLibrary;
    pkFactory->InsertLibrary(spLibrary);

    const int kLoaders = 3, kShaders = 40;
    std::atomic<int> failures{0}, loadersDone{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kLoaders; t++)
    {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kShaders; i++)
            {
                // Loaders ask for overlapping names: each is made once.
                const std::string kName = "Loaded" + std::to_string((i + t * 7) % kShaders);
                if (!pkFactory->RetrieveShader(kName.c_str(), 0, false))
                    failures++;
            }
            loadersDone++;
        });
    }
    while (loadersDone.load() < kLoaders)
    {
        for (int i = 0; i < kShaders; i++)
            pkFactory->FindShader(("Loaded" + std::to_string(i)).c_str(), 0);
        std::this_thread::yield();
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(spLibrary->m_kMade.size(), static_cast<size_t>(kShaders));
    for (int i = 0; i < kShaders; i++)
        EXPECT_NE(pkFactory->FindShader(("Loaded" + std::to_string(i)).c_str(), 0), nullptr) << i;
    EXPECT_EQ(renderer->GetD3DShaders().GetSize(), static_cast<unsigned int>(kShaders));
    pkFactory->RemoveAllLibraries();
    spLibrary = nullptr;
    pkFactory->RemoveAllShaders();
}

} // namespace
