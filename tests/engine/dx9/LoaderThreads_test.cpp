// Loading threads make source textures, precache geometry and pack it into a shared group while the
// main thread runs frames, binds the textures, streams dynamic geometry and purges what the
// loaders handed over; loading threads also retrieve shaders while the main thread looks them up,
// and load models naming shaders and materials while the main thread draws with the standard
// material and publishes global constants; a loader looks up a material the main thread releases.
// Also built with ThreadSanitizer (dx9_tsan_tests), which reports any unguarded access to the
// groups' maps, lists and pools, to texture data or to the shader registry.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
#include "engine/main/NiMaterial.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiShaderAttributeDesc.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiStandardMaterial.h"
#include "engine/main/NiStream.h"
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
    // Bounded by time, not by a count of frames: on a busy machine the loaders may get little of
    // it while the main thread's frames run on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int purged = 0;
    while (purged < kLoaders * kItems && std::chrono::steady_clock::now() < deadline)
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

TEST_F(DX9LoaderThreads, LoadersLoadModelsNamingShadersWhileTheMainThreadDrawsAndPublishesConstants)
{
    // The main thread draws with the standard material's own programs.
    const bool bWasFixedFunctionOnly = NiStandardMaterial::GetFixedFunctionOnly();
    NiStandardMaterial::SetFixedFunctionOnly(false);
    ASSERT_NE(Make(), nullptr);
    NiD3DShaderFactory* pkFactory = NiD3DShaderFactory::GetD3DShaderFactory();
    ASSERT_NE(pkFactory, nullptr);
    NiPointer<LoaderShaderLibrary> spLibrary = new LoaderShaderLibrary;
    pkFactory->InsertLibrary(spLibrary);
    NiMaterial* pkStandard = renderer->GetInitialDefaultMaterial();
    ASSERT_NE(pkStandard, nullptr);

    // A lit triangle with empty property and effect states.
    const auto kTriangle = [] {
        NiPoint3* pkPoints = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
        NiPoint3* pkNormals = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
        unsigned short* pusIndices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3));
        for (unsigned short i = 0; i < 3; i++)
        {
            pkPoints[i] = NiPoint3(float(i == 1), float(i == 2), 0.0f);
            pkNormals[i] = NiPoint3(0.0f, 0.0f, 1.0f);
            pusIndices[i] = i;
        }
        NiTriShape* pkShape =
            new NiTriShape(new NiTriShapeData(3, pkPoints, pkNormals, nullptr, nullptr, 0, 0, 1, pusIndices));
        pkShape->SetPropertyState(new NiPropertyState);
        pkShape->SetEffectState(new NiDynamicEffectState);
        pkShape->Update(0.0f);
        return pkShape;
    };
    // A model whose geometry names the standard material and a shader of the library.
    NiMaterialPtr spNamed = NiSingleShaderMaterial::Create("LoadedModelShader", true);
    ASSERT_NE(spNamed, nullptr);
    std::vector<char> kModel;
    {
        NiNodePtr spRoot = new NiNode;
        NiTriShape* pkShape = kTriangle();
        pkShape->AddMaterial(pkStandard, 0);
        pkShape->AddMaterial(spNamed, 0);
        spRoot->AttachChild(pkShape);
        NiStream kStream;
        kStream.InsertObject(spRoot);
        char* pcBuffer = nullptr;
        int iSize = 0;
        ASSERT_TRUE(kStream.Save(pcBuffer, iSize));
        kModel.assign(pcBuffer, pcBuffer + iSize);
        NiMemFree(pcBuffer);
    }

    const NiFixedString kConstant("g_LoaderThreadsValue");
    float afValue[4] = {0, 0, 0, 0};
    ASSERT_TRUE(NiShaderFactory::RegisterGlobalShaderConstant(kConstant, NiShaderAttributeDesc::ATTRIB_TYPE_POINT4,
                                                              sizeof(afValue), afValue));
    const int kLoaders = 2, kModels = 12;
    std::atomic<int> failures{0}, loadersDone{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kLoaders; t++)
    {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kModels; i++)
            {
                NiStream kStream;
                NiNode* pkRoot = kStream.Load(kModel.data(), static_cast<int>(kModel.size()))
                                     ? NiDynamicCast(NiNode, kStream.GetObjectAt(0))
                                     : nullptr;
                NiGeometry* pkGeometry = pkRoot ? NiDynamicCast(NiGeometry, pkRoot->GetAt(0)) : nullptr;
                if (!pkGeometry || pkGeometry->GetMaterialCount() != 2)
                    failures++;
                // Shaders named by models are made on the loader, under the factory's lock.
                const std::string kName = "LoadedModelShader" + std::to_string((i + t * 5) % kModels);
                if (!NiSingleShaderMaterial::Create(kName.c_str(), true))
                    failures++;
            }
            loadersDone++;
        });
    }
    NiPointer<NiTriShape> pkDrawn = kTriangle();
    unsigned int uiFrames = 0;
    while (loadersDone.load() < kLoaders || uiFrames < 3)
    {
        afValue[0] = static_cast<float>(uiFrames);
        NiShaderFactory::UpdateGlobalShaderConstant(kConstant, sizeof(afValue), afValue);
        if (renderer->BeginFrame() && renderer->BeginUsingDefaultRenderTargetGroup(0))
        {
            pkDrawn->RenderImmediate(renderer);
            renderer->EndUsingRenderTargetGroup();
            renderer->EndFrame();
            renderer->DisplayFrame();
        }
        uiFrames++;
        std::this_thread::yield();
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GE(uiFrames, 3u);
    NiShaderFactory::ReleaseGlobalShaderConstant(kConstant);
    spNamed = nullptr;
    pkFactory->RemoveAllLibraries();
    spLibrary = nullptr;
    pkFactory->RemoveAllShaders();
    NiStandardMaterial::SetFixedFunctionOnly(bWasFixedFunctionOnly);
}

// Two loaders naming one new shader at the same moment get one material: a second one would push
// the first out of the registry, and nothing would ever release the first.
TEST_F(DX9LoaderThreads, LoadersNamingOneNewShaderAtOnceGetOneMaterial)
{
    ASSERT_NE(Make(), nullptr);
    const int kRounds = 150;
    std::vector<NiMaterialPtr> akMade[2];
    std::atomic<int> iArrived{0};
    auto loader = [&](int t) {
        for (int i = 0; i < kRounds; i++)
        {
            // Both threads wait for each other before every round, then race for the name.
            iArrived++;
            while (iArrived.load() < 2 * (i + 1))
                std::this_thread::yield();
            const std::string kName = "RacedMaterial" + std::to_string(i);
            akMade[t].push_back(NiSingleShaderMaterial::Create(kName.c_str(), false));
        }
    };
    std::thread kOther(loader, 1);
    loader(0);
    kOther.join();
    int iTwins = 0;
    for (int i = 0; i < kRounds; i++)
        iTwins += akMade[0][i] != akMade[1][i];
    EXPECT_EQ(iTwins, 0) << "names that made two materials";
    for (int i = 0; i < kRounds; i++)
        EXPECT_EQ(NiMaterial::GetMaterial(NiFixedString(("RacedMaterial" + std::to_string(i)).c_str())), akMade[0][i]);
}

// The main thread lets go of the last reference to a named material again and again while a
// loader looks the name up: the loader gets the material with a reference of its own or nothing,
// never one that is being deleted (ThreadSanitizer and AddressSanitizer report the use of a freed
// material otherwise).
TEST_F(DX9LoaderThreads, ALoaderLookingUpAMaterialTheMainThreadReleasesGetsItAliveOrNothing)
{
    const NiFixedString kName("ReleasedMaterial");
    std::atomic<bool> bDone{false};
    std::atomic<int> iFound{0};
    std::atomic<int> iWrongName{0};
    std::thread kLoader([&] {
        while (!bDone.load())
        {
            NiMaterialPtr spFound = NiMaterial::GetMaterial(kName);
            if (!spFound)
                continue;
            iFound++;
            if (spFound->GetName() != kName)
                iWrongName++;
        }
    });
    for (int i = 0; i < 20000; i++)
    {
        NiMaterialPtr spMade = NiSingleShaderMaterial::Create("ReleasedMaterial", false);
        EXPECT_TRUE(spMade);
        spMade = nullptr;
    }
    bDone = true;
    kLoader.join();
    EXPECT_EQ(iWrongName.load(), 0);
    EXPECT_EQ(NiMaterial::GetMaterial(kName), nullptr) << "the last holder took it out of the registry";
}

} // namespace
