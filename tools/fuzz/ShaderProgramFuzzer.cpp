// libFuzzer target: untrusted compiled shader programs (".vso"/".pso" bytes) become programs
// on a renderer over the test Direct3D object, or are refused, without a fault.
#include "ShaderProgramFuzzInput.h"

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3d9/D3D9TestDirect3D.h"

namespace
{
IDirect3D9* ShaderFuzzDirect3D(UINT)
{
    return new D3D9TestDirect3D({D3D9StandardTestAdapter()});
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibraryStartup();
    NiDX9RendererLibraryStartup();
    NiStartUpEngine(nullptr);
    NiDX9Renderer::SetDirect3DCreate9Function(&ShaderFuzzDirect3D);
    // Kept for the whole run: the creators make their shaders on its device.
    static NiDX9RendererPtr s_spRenderer = NiDX9Renderer::Create(64, 64, NiDX9Renderer::USE_STENCIL, nullptr, nullptr,
                                                                 0, NiDX9Renderer::DEVDESC_HAL_HWVERTEX);
    return s_spRenderer ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize > 1u << 20)
        return 0;
    shaderprogramfuzz::Run(pucData, stSize);
    return 0;
}
