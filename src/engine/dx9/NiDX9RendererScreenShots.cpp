// Reading render targets back: screenshots to files.
#include "engine/dx9/NiDX9Renderer.h"

bool SaveRenderTargetToFile(IDirect3DDevice9* pkDevice, const char* pcFileName, D3DXIMAGE_FILEFORMAT eFormat)
{
    if (!pkDevice || !pcFileName)
        return false;
    IDirect3DSurface9* pkSurface = nullptr;
    if (FAILED(pkDevice->GetRenderTarget(0, &pkSurface)) || !pkSurface)
        return false;
    const bool bSaved = SUCCEEDED(D3DXSaveSurfaceToFileA(pcFileName, eFormat, pkSurface, nullptr, nullptr));
    pkSurface->Release();
    return bSaved;
}
