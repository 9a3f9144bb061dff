// A device reset with every kind of default-pool object the renderer keeps: what goes before
// the device's Reset (the test device refuses a reset while any default-pool object lives), what
// is made again after it, and where the shaders and notifications hear of it; and what a
// renderer leaves behind when it is destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DX9TestRenderer.h"
#include "engine/dx9/NiD3DShader.h"
#include "engine/dx9/NiD3DShaderFactory.h"
#include "engine/dx9/NiD3DShaderLibrary.h"
#include "engine/main/NiDynamicTexture.h"
#include "engine/main/NiRenderedCubeMap.h"
#include "engine/main/NiRenderedTexture.h"

namespace
{

// Events of the reset, each with the length of the device's call log when it happened.
struct ResetEvents
{
    IDirect3DDevice9* device = nullptr;
    std::vector<std::pair<std::string, size_t>> events;
    void Add(const char* pcName) { events.emplace_back(pcName, D3D9GetCallLog(device).size()); }
};

bool ResetEventNote(bool bBefore, void* pvData)
{
    static_cast<ResetEvents*>(pvData)->Add(bBefore ? "notified before" : "notified after");
    return true;
}

class ResetListeningShader : public NiD3DShader
{
public:
    explicit ResetListeningShader(ResetEvents& kEvents) : m_kEvents(kEvents) { SetName("Listener"); }
    void HandleDeviceLost() override { m_kEvents.Add("shader lost"); }
    void HandleDeviceReset() override { m_kEvents.Add("shader reset"); }
    ResetEvents& m_kEvents;
};

class RendererReset : public DX9TestRenderer
{
protected:
    // The log with the events put in where they happened, keeping only the entries whose text
    // starts with one of the prefixes.
    std::vector<std::string> Merged(const ResetEvents& kEvents, std::initializer_list<const char*> kPrefixes) const
    {
        const std::vector<std::string>& kLog = D3D9GetCallLog(Device());
        std::vector<std::string> kOut;
        size_t uiEvent = 0;
        for (size_t i = 0; i <= kLog.size(); i++)
        {
            for (; uiEvent < kEvents.events.size() && kEvents.events[uiEvent].second == i; uiEvent++)
                kOut.push_back(kEvents.events[uiEvent].first);
            if (i == kLog.size())
                break;
            for (const char* pcPrefix : kPrefixes)
                if (kLog[i].rfind(pcPrefix, 0) == 0)
                    kOut.push_back(kLog[i]);
        }
        return kOut;
    }
    static NiTexture::FormatPrefs Prefs32()
    {
        NiTexture::FormatPrefs kPrefs;
        kPrefs.m_ePixelLayout = NiTexture::FormatPrefs::LAYOUT_COLOR_32;
        return kPrefs;
    }
};

TEST_F(RendererReset, DefaultPoolObjectsGoBeforeTheResetAndComeBackAfterIt)
{
    ASSERT_TRUE(Make());
    NiRenderedTexturePtr spTarget = NiRenderedTexture::Create(64, 32, renderer, Prefs32());
    NiRenderedCubeMapPtr spCube = NiRenderedCubeMap::Create(16, renderer, Prefs32());
    NiDynamicTexturePtr spDynamic = NiDynamicTexture::Create(8, 8, Prefs32());
    NiDepthStencilBufferPtr spDepth = MakeDepth(D3DFMT_D24S8, 64, 32);
    ASSERT_TRUE(spTarget && spCube && spDynamic && spDepth);
    ASSERT_NE(renderer->GetIBManager()->ResizeTempPointConnectivity(4, true, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT),
              nullptr);
    // A second render target bound beside the back buffer.
    ASSERT_TRUE(SUCCEEDED(Device()->SetRenderTarget(
        1, static_cast<NiDX92DBufferData*>(spTarget->GetBuffer()->GetRendererData())->GetSurface())));

    ResetEvents kEvents;
    kEvents.device = Device();
    NiPointer<ResetListeningShader> spShader = new ResetListeningShader(kEvents);
    renderer->RegisterD3DShader(spShader);
    renderer->AddResetNotificationFunc(&ResetEventNote, &kEvents);
    ClearLog();

    ASSERT_TRUE(renderer->ResetDevice()); // refused while any default-pool object were alive
    EXPECT_EQ(renderer->GetResetCounter(), 1u);
    EXPECT_FALSE(renderer->IsDeviceLost());

    const std::vector<std::string> kSteps = Merged(
        kEvents, {"Reset(", "CreateTexture(", "CreateCubeTexture(", "CreateDepthStencilSurface(", "SetRenderState("});
    // Everything up to the first render state the restored render state sets.
    std::vector<std::string> kHead;
    for (const std::string& kStep : kSteps)
    {
        if (kStep.rfind("SetRenderState(", 0) == 0)
        {
            kHead.push_back("render states");
            break;
        }
        kHead.push_back(kStep);
    }
    EXPECT_EQ(kHead, (std::vector<std::string>{
                         "shader lost",
                         "notified before",
                         "Reset(640x480, windowed 1)",
                         "CreateTexture(2, 1, 1, 0x0, 23, 1)", // the step texture of the texture defaults
                         "CreateTexture(64, 32, 1, 0x1, 22, 0)",
                         "CreateCubeTexture(16, 1, 0x1, 22, 0)",
                         "CreateTexture(8, 8, 1, 0x200, 22, 0)",
                         "CreateDepthStencilSurface(64, 32, 75)",
                         "shader reset",
                         "render states",
                     }));
    EXPECT_EQ(kSteps.back(), "notified after");

    // Every object has its device object again; render target 1 was unbound.
    EXPECT_NE(spTarget->GetRendererData(), nullptr);
    EXPECT_NE(spCube->GetRendererData(), nullptr);
    EXPECT_NE(spDynamic->GetRendererData(), nullptr);
    ASSERT_NE(spDepth->GetRendererData(), nullptr);
    IDirect3DSurface9* pkBound = nullptr;
    EXPECT_TRUE(FAILED(Device()->GetRenderTarget(1, &pkBound)) || pkBound == nullptr);
    if (pkBound)
        pkBound->Release();
    renderer->UnregisterD3DShader(spShader);
}

TEST_F(RendererReset, AnObjectTheRendererDoesNotKnowMakesTheResetFail)
{
    ASSERT_TRUE(Make());
    ResetEvents kEvents;
    kEvents.device = Device();
    renderer->AddResetNotificationFunc(&ResetEventNote, &kEvents);
    IDirect3DTexture9* pkStray = nullptr;
    ASSERT_TRUE(SUCCEEDED(
        Device()->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pkStray, nullptr)));
    EXPECT_FALSE(renderer->ResetDevice());
    EXPECT_EQ(renderer->GetResetCounter(), 0u);
    pkStray->Release();
    EXPECT_TRUE(renderer->ResetDevice());
    EXPECT_EQ(renderer->GetResetCounter(), 1u);
    std::vector<std::string> kNotes;
    for (const auto& kEvent : kEvents.events)
        kNotes.push_back(kEvent.first);
    // The failed reset is not followed by the after-reset notification.
    EXPECT_EQ(kNotes, (std::vector<std::string>{"notified before", "notified before", "notified after"}));
}

// A library making one shader, for the destruction test.
class OneShaderLibrary : public NiD3DShaderLibrary
{
public:
    OneShaderLibrary() : NiD3DShaderLibrary("One") {}
    NiShader* GetShader(NiRenderer*, const char* pcName, unsigned int) override
    {
        if (!m_spShader)
        {
            m_spShader = new NiD3DShader;
            m_spShader->SetName(pcName);
        }
        return m_spShader;
    }
    NiD3DShaderPtr m_spShader;
};

TEST_F(RendererReset, NothingIsLeftAfterDestruction)
{
    ASSERT_TRUE(Make());
    D3D9TestDirect3D* pkD3D = Made();
    NiRenderedTexturePtr spTarget = NiRenderedTexture::Create(32, 32, renderer, Prefs32());
    NiRenderedCubeMapPtr spCube = NiRenderedCubeMap::Create(16, renderer, Prefs32());
    NiDynamicTexturePtr spDynamic = NiDynamicTexture::Create(8, 8, Prefs32());
    NiDepthStencilBufferPtr spDepth = MakeDepth(D3DFMT_D24S8, 32, 32);
    NiPointer<OneShaderLibrary> spLibrary = new OneShaderLibrary;
    NiD3DShaderFactory* pkFactory = NiD3DShaderFactory::GetD3DShaderFactory();
    pkFactory->InsertLibrary(spLibrary);
    NiShader* pkShader = pkFactory->RetrieveShader("Kept", 0, false);
    ASSERT_NE(pkShader, nullptr);
    ASSERT_TRUE(pkShader->Initialize());
    EXPECT_EQ(renderer->GetD3DShaders().GetSize(), 1u);
    EXPECT_EQ(pkD3D->References(), 2u); // the renderer's object and the device's

    renderer = nullptr;
    EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
    EXPECT_EQ(pkD3D->References(), 1u); // the device is gone
    // What outlives the renderer holds no device object and no renderer.
    EXPECT_EQ(spTarget->GetRendererData(), nullptr);
    EXPECT_EQ(spCube->GetRendererData(), nullptr);
    EXPECT_EQ(spDynamic->GetRendererData(), nullptr);
    EXPECT_EQ(spTarget->GetBuffer()->GetRendererData(), nullptr);
    for (unsigned i = 0; i < NiRenderedCubeMap::FACE_NUM; i++)
        EXPECT_EQ(spCube->GetFaceBuffer(i)->GetRendererData(), nullptr) << "face " << i;
    ASSERT_NE(spDepth->GetRendererData(), nullptr);
    EXPECT_EQ(Data(spDepth)->GetSurface(), nullptr);
    EXPECT_EQ(spLibrary->m_spShader->GetD3DDevice(), nullptr);
    EXPECT_EQ(spLibrary->m_spShader->GetD3DRenderer(), nullptr);
    EXPECT_FALSE(spLibrary->m_spShader->IsInitialized());
    EXPECT_EQ(pkFactory->GetRenderer(), nullptr);
    EXPECT_EQ(pkFactory->FindShader("Kept", 0), nullptr);
    EXPECT_EQ(pkFactory->GetLibraryCount(), 0u);
    EXPECT_EQ(spLibrary->GetRenderer(), nullptr);
}

} // namespace
