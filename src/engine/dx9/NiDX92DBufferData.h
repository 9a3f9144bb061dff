#pragma once
// The Direct3D 9 objects behind the engine's 2D buffers: each holds one surface and its engine
// pixel format, binds itself as a render target or as the depth/stencil surface, and, where the
// device owns the surface, lets go of it before a device reset and picks it up again after.
#include "engine/main/Ni2DBuffer.h"
#include "engine/main/NiDepthStencilBuffer.h"
#include "engine/main/NiRTTI.h"
#include "engine/main/NiTPointerList.h"
#include "engine/system/NiCriticalSection.h"
#include "platform/d3d9/D3D9.h"

#include <cstdint>

NiSmartPointer(NiDX92DBufferData);

class NiDX92DBufferData : public Ni2DBuffer::RendererData
{
    NiDeclareRootRTTI(NiDX92DBufferData);

public:
    ~NiDX92DBufferData() override;

    virtual bool CanDisplayFrame() { return false; }
    virtual bool DisplayFrame() { return false; }
    virtual bool Shutdown();
    virtual bool Recreate(IDirect3DDevice9*) { return false; }
    virtual bool SetRenderTarget(IDirect3DDevice9* pkDevice, unsigned int uiIndex);
    virtual bool SetDepthTarget(IDirect3DDevice9*) { return false; }
    virtual void ReleaseReferences();

    IDirect3DSurface9* GetSurface() const { return m_pkSurface; }
    Ni2DBuffer* GetBuffer() const { return m_pkBuffer; }

    // Unbinds render target 1..3 when the cache holds one there; target 0 is never cleared.
    static void ClearRenderTarget(IDirect3DDevice9* pkDevice, unsigned int uiIndex);
    static bool ClearDepthStencil(IDirect3DDevice9* pkDevice);

    // The multisample word: sample count in the high byte (1 none, 255 non-maskable), quality in
    // the low byte.
    static void DecodeMultisample(uint16_t usWord, D3DMULTISAMPLE_TYPE& eType, DWORD& uiQuality);
    static uint16_t EncodeMultisample(D3DMULTISAMPLE_TYPE eType, DWORD uiQuality);

    // What was last bound through these objects: render targets 0..3, then the depth/stencil.
    enum
    {
        MAX_COLOR_TARGETS = 4,
        DEPTH_STENCIL_ENTRY = 4
    };
    static IDirect3DSurface9* GetBoundSurface(unsigned int uiEntry)
    {
        return uiEntry <= DEPTH_STENCIL_ENTRY ? ms_apkCurrentBuffer[uiEntry] : nullptr;
    }
    static unsigned int GetMaxBuffersPerGroup() { return ms_uiMaxBuffersPerGroup; }

protected:
    NiDX92DBufferData();
    // Describes the held surface: pixel format, multisample word, and the owning buffer (the
    // given one, or a new one of the surface's size made by pfnMake).
    bool AttachSurface(Ni2DBuffer*& pkBuffer, Ni2DBuffer* (*pfnMake)(unsigned int, unsigned int, RendererData*));
    void SetPixelFormat(D3DFORMAT eFormat);

    Ni2DBuffer* m_pkBuffer = nullptr;
    IDirect3DSurface9* m_pkSurface = nullptr;

    static IDirect3DSurface9* ms_apkCurrentBuffer[DEPTH_STENCIL_ENTRY + 1];
    static unsigned int ms_uiMaxBuffersPerGroup;
    static bool ms_bIndependentBitDepths;
};

class NiDX9TextureBufferData : public NiDX92DBufferData
{
    NiDeclareRTTI;

public:
    static NiDX9TextureBufferData* Create(IDirect3DTexture9* pkTexture, Ni2DBuffer*& pkBuffer);
    static NiDX9TextureBufferData* CreateCubeFace(IDirect3DCubeTexture9* pkCube, unsigned int uiFace,
                                                  Ni2DBuffer*& pkBuffer);
    ~NiDX9TextureBufferData() override;
    void ReleaseReferences() override;

protected:
    NiDX9TextureBufferData() = default;
    IDirect3DBaseTexture9* m_pkTexture = nullptr;
};

class NiDX9DepthStencilBufferData : public NiDX92DBufferData
{
    NiDeclareRTTI;

public:
    ~NiDX9DepthStencilBufferData() override;
    bool SetDepthTarget(IDirect3DDevice9* pkDevice) override;
    bool HasDepthComponent() const;
    bool HasStencilComponent() const;

protected:
    NiDX9DepthStencilBufferData() = default;
};

class NiDX9AdditionalDepthStencilBufferData : public NiDX9DepthStencilBufferData
{
    NiDeclareRTTI;

public:
    static NiDX9AdditionalDepthStencilBufferData* Create(IDirect3DDevice9* pkDevice, NiDepthStencilBuffer*& pkBuffer,
                                                         const NiPixelFormat* pkFormat, uint16_t usMultisample);
    ~NiDX9AdditionalDepthStencilBufferData() override;
    bool Recreate(IDirect3DDevice9* pkDevice) override;

    static void ReleaseAll();
    static void RecreateAll(IDirect3DDevice9* pkDevice);
    static unsigned int GetLiveCount();

protected:
    NiDX9AdditionalDepthStencilBufferData();
    D3DFORMAT m_eFormat = D3DFMT_UNKNOWN;

    static NiTPointerList<NiDX9AdditionalDepthStencilBufferData*> ms_kLiveBuffers;
    static NiCriticalSection ms_kListLock;
};

class NiDX9ImplicitDepthStencilBufferData : public NiDX9DepthStencilBufferData
{
    NiDeclareRTTI;

public:
    static NiDX9ImplicitDepthStencilBufferData* Create(IDirect3DDevice9* pkDevice, NiDepthStencilBuffer*& pkBuffer);
    bool Recreate(IDirect3DDevice9* pkDevice) override;

protected:
    NiDX9ImplicitDepthStencilBufferData() = default;
};

class NiDX9OnscreenBufferData : public NiDX92DBufferData
{
    NiDeclareRTTI;

public:
    // The presentation parameters the device was made or last reset with.
    D3DPRESENT_PARAMETERS& GetPresentParams() { return m_kPresentParams; }
    const D3DPRESENT_PARAMETERS& GetPresentParams() const { return m_kPresentParams; }

protected:
    NiDX9OnscreenBufferData();
    D3DPRESENT_PARAMETERS m_kPresentParams;
};

class NiDX9ImplicitBufferData : public NiDX9OnscreenBufferData
{
    NiDeclareRTTI;

public:
    static NiDX9ImplicitBufferData* Create(IDirect3DDevice9* pkDevice, const D3DPRESENT_PARAMETERS& kParams,
                                           Ni2DBuffer*& pkBuffer);
    ~NiDX9ImplicitBufferData() override;
    bool CanDisplayFrame() override { return true; }
    bool DisplayFrame() override;
    bool Recreate(IDirect3DDevice9* pkDevice) override;
    void ReleaseReferences() override;

protected:
    NiDX9ImplicitBufferData() = default;
    IDirect3DDevice9* m_pkDevice = nullptr;
};
