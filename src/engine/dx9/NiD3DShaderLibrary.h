#pragma once
// The base of the Direct3D shader libraries: the renderer they make shaders for, its device and
// the library's description.
#include "engine/main/NiShaderLibrary.h"
#include "engine/main/NiShaderLibraryDesc.h"
#include "platform/d3d9/D3D9.h"

class NiDX9Renderer;

NiSmartPointer(NiD3DShaderLibrary);

class NiD3DShaderLibrary : public NiShaderLibrary
{
public:
    explicit NiD3DShaderLibrary(const char* pcName) : NiShaderLibrary(pcName) {}
    ~NiD3DShaderLibrary() override;

    NiShaderLibraryDesc* GetShaderLibraryDesc() override { return m_spLibDesc; }
    void SetShaderLibraryDesc(NiShaderLibraryDesc* pkDesc) override;
    // A renderer other than the Direct3D one counts as none.
    void SetRenderer(NiRenderer* pkRenderer) override;

    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    IDirect3DDevice9* GetD3DDevice() const { return m_pkD3DDevice; }

protected:
    NiDX9Renderer* m_pkRenderer = nullptr;
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    NiShaderLibraryDescPtr m_spLibDesc;
};
