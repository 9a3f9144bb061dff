// libFuzzer target: a NIF file from memory loaded and drawn through the renderer on the quiet
// test device must be drawn or refused without touching memory it does not own.
#include "NifDrawFuzzInput.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3d9/D3D9TestDirect3D.h"

#include <vector>

namespace
{
IDirect3D9* NifDrawFuzzDirect3D(UINT)
{
    D3D9TestDirect3D* pkD3D = new D3D9TestDirect3D(std::vector<D3D9TestAdapter>{D3D9StandardTestAdapter()});
    pkD3D->recordingDevices = false;
    return pkD3D;
}

NiDX9Renderer* g_pkNifDrawRenderer = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibraryStartup();
    NiDX9RendererLibraryStartup();
    NiStartUpEngine(nullptr);
    NiDX9Renderer::SetDirect3DCreate9Function(&NifDrawFuzzDirect3D);
    NiDX9SystemDescription::AddDisplayFormat(D3DFMT_X8R8G8B8);
    g_pkNifDrawRenderer = NiDX9Renderer::Create(64, 64, 0, nullptr, nullptr, 0, NiDX9Renderer::DEVDESC_HAL_HWVERTEX);
    g_pkNifDrawRenderer->IncRefCount();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    NifDrawFuzzOne(g_pkNifDrawRenderer, pucData, stSize);
    return 0;
}
