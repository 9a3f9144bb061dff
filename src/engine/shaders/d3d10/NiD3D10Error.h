#pragma once
// The process-wide record of the last Direct3D 10 error and the texts of its codes. It exists
// from the Direct3D 10 library's start-up to its shut-down, whatever the renderer.
#include <cstdint>

class NiD3D10Error
{
public:
    enum ErrorCode : uint32_t
    {
        NID3D10ERROR_NONE = 0,
        NID3D10ERROR_ERROR_SYSTEM = 1,
        NID3D10ERROR_D3D10_LIB_MISSING = 2,
        NID3D10ERROR_DXGI_LIB_MISSING = 3,
        NID3D10ERROR_DEVICE_CREATION_FAILED = 4,
        NID3D10ERROR_FACTORY_CREATION_FAILED = 5,
        NID3D10ERROR_SWAP_CHAIN_CREATION_FAILED = 6,
        NID3D10ERROR_TEXTURE2D_CREATION_FAILED = 7,
        NID3D10ERROR_BUFFER_CREATION_FAILED = 8,
        NID3D10ERROR_RENDER_TARGET_VIEW_CREATION_FAILED = 9,
        NID3D10ERROR_DEPTH_STENCIL_VIEW_CREATION_FAILED = 10,
        NID3D10ERROR_BLEND_STATE_CREATION_FAILED = 11,
        NID3D10ERROR_DEPTH_STENCIL_STATE_CREATION_FAILED = 12,
        NID3D10ERROR_RASTERIZER_STATE_CREATION_FAILED = 13,
        NID3D10ERROR_SAMPLER_CREATION_FAILED = 14,
        NID3D10ERROR_INPUT_LAYOUT_CREATION_FAILED = 15,
        NID3D10ERROR_SWAP_CHAIN_PRESENT_FAILED = 16,
        NID3D10ERROR_SWAP_CHAIN_GET_BUFFER_FAILED = 17
    };

    static void Create();
    static void Destroy();
    static bool Exists();
    // The text of a code; "Missing error text." for codes without one.
    static const char* GetErrorText(uint32_t uiCode);
    // The last code stored; 0 while the record does not exist.
    static uint32_t GetLastError();
    // Does nothing while the record does not exist.
    static void SetLastError(uint32_t uiCode);
};
