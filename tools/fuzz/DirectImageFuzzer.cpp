// libFuzzer target: an image file loaded directly by Direct3D (what a texture with the
// load-directly flag does with a ".dds", ".tga" or ".bmp" file) must load or be refused without
// touching memory it does not own. A renderer over a quiet test device takes the textures.
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9SourceTextureData.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3d9/D3D9TestDirect3D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
IDirect3D9* DirectImageFuzzDirect3D(UINT)
{
    D3D9TestDirect3D* pkD3D = new D3D9TestDirect3D(std::vector<D3D9TestAdapter>{D3D9StandardTestAdapter()});
    pkD3D->recordingDevices = false;
    return pkD3D;
}

NiDX9Renderer* g_pkFuzzRenderer = nullptr;
NiSourceTexture* g_pkFuzzTexture = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibraryStartup();
    NiStartUpEngine(nullptr);
    NiDX9Renderer::SetDirect3DCreate9Function(&DirectImageFuzzDirect3D);
    NiDX9SystemDescription::AddDisplayFormat(D3DFMT_X8R8G8B8);
    g_pkFuzzRenderer = NiDX9Renderer::Create(64, 64, 0, nullptr, nullptr, 0, NiDX9Renderer::DEVDESC_HAL_HWVERTEX);
    g_pkFuzzRenderer->IncRefCount();
    g_pkFuzzTexture = NiSourceTexture::Create(new NiPixelData(1, 1, NiPixelFormat::RGBA32));
    g_pkFuzzTexture->IncRefCount();
    g_pkFuzzRenderer->CreateSourceTextureRendererData(g_pkFuzzTexture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize == 0 || stSize > 1u << 20)
        return 0;
    auto* pkData = static_cast<NiDX9SourceTextureData*>(g_pkFuzzTexture->GetRendererData());
    NiDX9SourceTextureData::LoadTextureFromMemory(pkData, pucData, static_cast<unsigned int>(stSize), g_pkFuzzRenderer,
                                                  NiTexture::FormatPrefs());
    return 0;
}
