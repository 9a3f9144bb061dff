#pragma once
// The device the interface benchmarks draw on: the engine started, a Direct3D 9 renderer over
// the test adapter's recording null device, and the interface's device manager and manager made
// on it. Null when the renderer cannot be made.
#include "client/ui/core/UIDeviceManager.h"
#include "client/ui/core/UIManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3d9/D3D9TestDirect3D.h"

#include <vector>

inline IDirect3D9* UIBenchDirect3D(UINT)
{
    return new D3D9TestDirect3D(std::vector<D3D9TestAdapter>{D3D9StandardTestAdapter()});
}

inline IDirect3DDevice9*& UIBenchDevice()
{
    static IDirect3DDevice9* device = nullptr;
    return device;
}

inline NiDX9RendererPtr MakeUIBenchRenderer()
{
    NiMainLibraryStartup();
    NiDX9RendererLibraryStartup();
    NiStartUpEngine(nullptr);
    NiDX9Renderer::SetDirect3DCreate9Function(&UIBenchDirect3D);
    NiDX9SystemDescription::AddDisplayFormat(D3DFMT_X8R8G8B8);
    NiDX9SystemDescription::AddDisplayFormat(D3DFMT_A8R8G8B8);
    NiDX9RendererPtr renderer =
        NiDX9Renderer::Create(1024, 768, 0, nullptr, nullptr, 0, NiDX9Renderer::DEVDESC_HAL_HWVERTEX);
    if (!renderer)
        return nullptr;
    UIBenchDevice() = renderer->GetD3DDevice();
    UIDeviceManager::SetDeviceSource([]() { return UIBenchDevice(); });
    UIDeviceManager::Create();
    UIManager::Create();
    return renderer;
}
