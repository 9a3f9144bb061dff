/*
 * Ties engine 2D buffers to the Direct3D 9 surfaces behind them: texture levels, cube faces,
 * depth/stencil surfaces and the device's own back buffer. The Create functions obtain a surface,
 * let AttachSurface link it to a buffer, and delete the half-built data if a step fails.
 * ms_apkCurrentBuffer is shared by these classes and remembers what was last bound, so that
 * binding the same surface again costs no device call. Around a device reset the surfaces are
 * released and later fetched or made again, while the data objects and their buffers stay.
 */
#include "engine/dx9/NiDX92DBufferData.h"

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9TextureData.h"

#include <cstring>

NiImplementRootRTTI(NiDX92DBufferData);
NiImplementRTTI(NiDX9TextureBufferData, NiDX92DBufferData);
NiImplementRTTI(NiDX9DepthStencilBufferData, NiDX92DBufferData);
NiImplementRTTI(NiDX9AdditionalDepthStencilBufferData, NiDX9DepthStencilBufferData);
NiImplementRTTI(NiDX9ImplicitDepthStencilBufferData, NiDX9DepthStencilBufferData);
NiImplementRTTI(NiDX9OnscreenBufferData, NiDX92DBufferData);
NiImplementRTTI(NiDX9ImplicitBufferData, NiDX9OnscreenBufferData);

// Plain pointers that are compared with m_pkSurface and carry no reference of their own. The
// colour targets come first and the depth/stencil surface has the last entry.
IDirect3DSurface9* NiDX92DBufferData::ms_apkCurrentBuffer[NiDX92DBufferData::DEPTH_STENCIL_ENTRY + 1] = {};
// 0 until NiDX9ImplicitBufferData::Create has asked the renderer. While it is 0, SetRenderTarget
// accepts target 0 alone.
unsigned int NiDX92DBufferData::ms_uiMaxBuffersPerGroup = 0;
bool NiDX92DBufferData::ms_bIndependentBitDepths = false;
// The constructor adds a buffer and the destructor removes it, so ReleaseAll and RecreateAll reach
// those alive at the time.
NiTPointerList<NiDX9AdditionalDepthStencilBufferData*> NiDX9AdditionalDepthStencilBufferData::ms_kLiveBuffers;
NiCriticalSection NiDX9AdditionalDepthStencilBufferData::ms_kListLock;

namespace
{
template <class T>
void ReleaseInterface(T*& pkInterface)
{
    // Clearing the pointer makes a second call harmless. The destructors count on that, because
    // Shutdown may have released the same interface before.
    if (pkInterface)
    {
        pkInterface->Release();
        pkInterface = nullptr;
    }
}

Ni2DBuffer* MakeColorBuffer(unsigned int uiWidth, unsigned int uiHeight, Ni2DBuffer::RendererData* pkData)
{
    return Ni2DBuffer::CreateFromRendererData(uiWidth, uiHeight, pkData);
}

// Has the same signature as MakeColorBuffer, so AttachSurface can take either one to make a buffer
// of the right class.
Ni2DBuffer* MakeDepthBuffer(unsigned int uiWidth, unsigned int uiHeight, Ni2DBuffer::RendererData* pkData)
{
    return NiDepthStencilBuffer::CreateFromRendererData(uiWidth, uiHeight, pkData);
}

// The renderer's Direct3D object accepts the format as a depth/stencil surface.
bool CheckDepthFormat(D3DFORMAT eFormat)
{
    NiDX9Renderer* pkRenderer = NiDynamicCast(NiDX9Renderer, NiRenderer::GetRenderer());
    IDirect3D9* pkD3D = NiDX9Renderer::GetDirect3D();
    // Without a Direct3D 9 renderer the answer is false, so depth surfaces are then neither
    // created nor recreated.
    if (!pkRenderer || !pkD3D)
        return false;
    return SUCCEEDED(pkD3D->CheckDeviceFormat(pkRenderer->GetAdapter(), pkRenderer->GetDevType(),
                                              pkRenderer->GetAdapterFormat(), D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                              eFormat));
}
} // namespace

//------------------------------------------------------------------------------------------------

NiDX92DBufferData::NiDX92DBufferData()
{
    m_pkPixelFormat = nullptr;
    m_usMSAAPref = Ni2DBuffer::MULTISAMPLE_NONE;
}

NiDX92DBufferData::~NiDX92DBufferData()
{
    NiDX92DBufferData::ReleaseReferences();
}

bool NiDX92DBufferData::Shutdown()
{
    ReleaseReferences();
    return true;
}

void NiDX92DBufferData::ReleaseReferences()
{
    ReleaseInterface(m_pkSurface);
    // The pixel format is owned by this object and goes together with the surface, which is why
    // the component queries of a depth buffer answer false after a shutdown.
    delete m_pkPixelFormat;
    m_pkPixelFormat = nullptr;
}

void NiDX92DBufferData::SetPixelFormat(D3DFORMAT eFormat)
{
    delete m_pkPixelFormat;
    m_pkPixelFormat = NiDX9TextureData::CreatePixelFormat(eFormat);
}

// m_pkSurface must be set before the call. A buffer passed in is given this object as its renderer
// data, and a null one is replaced by a new buffer of the surface's size. On failure pkBuffer is
// untouched, so the caller can delete this object.
bool NiDX92DBufferData::AttachSurface(Ni2DBuffer*& pkBuffer,
                                      Ni2DBuffer* (*pfnMake)(unsigned int, unsigned int, RendererData*))
{
    D3DSURFACE_DESC kDesc;
    if (FAILED(m_pkSurface->GetDesc(&kDesc)))
        return false;
    SetPixelFormat(kDesc.Format);
    if (pkBuffer)
        pkBuffer->SetRendererData(this);
    else
        pkBuffer = pfnMake(kDesc.Width, kDesc.Height, this);
    m_pkBuffer = pkBuffer;
    // Taken from the surface rather than from the request, so it records what the device made. The
    // depth buffer's Recreate decodes this word to ask for the same multisampling again.
    m_usMSAAPref = EncodeMultisample(kDesc.MultiSampleType, kDesc.MultiSampleQuality);
    return true;
}

bool NiDX92DBufferData::SetRenderTarget(IDirect3DDevice9* pkDevice, unsigned int uiIndex)
{
    if (!m_pkSurface)
        return false;
    // The cache has four colour entries, whatever the device reports.
    if (uiIndex > ms_uiMaxBuffersPerGroup || uiIndex >= MAX_COLOR_TARGETS)
        return false;
    if (ms_apkCurrentBuffer[uiIndex] == m_pkSurface)
        return true;
    if (FAILED(pkDevice->SetRenderTarget(uiIndex, m_pkSurface)))
        return false;
    // Noted after the device has accepted the surface: a failed call leaves the cache naming the
    // earlier one.
    ms_apkCurrentBuffer[uiIndex] = m_pkSurface;
    return true;
}

void NiDX92DBufferData::ClearRenderTarget(IDirect3DDevice9* pkDevice, unsigned int uiIndex)
{
    // Target 0 is excluded because Direct3D 9 does not accept a null surface there. An entry that
    // is already empty needs no device call.
    if (uiIndex < 1 || uiIndex >= MAX_COLOR_TARGETS || !ms_apkCurrentBuffer[uiIndex])
        return;
    pkDevice->SetRenderTarget(uiIndex, nullptr);
    ms_apkCurrentBuffer[uiIndex] = nullptr;
}

bool NiDX92DBufferData::ClearDepthStencil(IDirect3DDevice9* pkDevice)
{
    // With nothing noted as bound this succeeds without asking the device. If the device refuses,
    // the entry stays, so a later call tries again.
    if (!ms_apkCurrentBuffer[DEPTH_STENCIL_ENTRY])
        return true;
    if (FAILED(pkDevice->SetDepthStencilSurface(nullptr)))
        return false;
    ms_apkCurrentBuffer[DEPTH_STENCIL_ENTRY] = nullptr;
    return true;
}

void NiDX92DBufferData::DecodeMultisample(uint16_t usWord, D3DMULTISAMPLE_TYPE& eType, DWORD& uiQuality)
{
    // The high byte holds the samples and the low byte the quality: 0x0403 is 4 samples with
    // quality 3. Words under 512 have a high byte of 0 or 1 and mean no multisampling, and more
    // than 16 samples mean the non-maskable type.
    const unsigned int uiSamples = usWord >= 512 ? (usWord >> 8) : 1;
    if (uiSamples == 1)
        eType = D3DMULTISAMPLE_NONE;
    else if (uiSamples <= 16)
        eType = static_cast<D3DMULTISAMPLE_TYPE>(uiSamples);
    else
        eType = D3DMULTISAMPLE_NONMASKABLE;
    uiQuality = usWord & 0xFF;
}

uint16_t NiDX92DBufferData::EncodeMultisample(D3DMULTISAMPLE_TYPE eType, DWORD uiQuality)
{
    // The reverse of DecodeMultisample: 4 samples with quality 0 give 1024, no multisampling gives
    // 256, and non-maskable with quality 2 gives 0xFF02. Just the low 8 bits of the quality are
    // kept.
    unsigned int uiSamples = 1;
    if (eType == D3DMULTISAMPLE_NONMASKABLE)
        uiSamples = 255;
    else if (eType >= D3DMULTISAMPLE_2_SAMPLES && eType <= D3DMULTISAMPLE_16_SAMPLES)
        uiSamples = static_cast<unsigned int>(eType);
    return static_cast<uint16_t>((uiSamples << 8) | (uiQuality & 0xFF));
}

//------------------------------------------------------------------------------------------------

NiDX9TextureBufferData* NiDX9TextureBufferData::Create(IDirect3DTexture9* pkTexture, Ni2DBuffer*& pkBuffer)
{
    if (!pkTexture)
        return nullptr;
    NiDX9TextureBufferData* pkData = new NiDX9TextureBufferData;
    // This object holds its own reference to the texture besides the one GetSurfaceLevel adds to
    // the surface. Deleting pkData on failure gives both back, so the caller's counts end where
    // they began.
    pkTexture->AddRef();
    pkData->m_pkTexture = pkTexture;
    if (FAILED(pkTexture->GetSurfaceLevel(0, &pkData->m_pkSurface)) || !pkData->m_pkSurface ||
        !pkData->AttachSurface(pkBuffer, &MakeColorBuffer))
    {
        delete pkData;
        return nullptr;
    }
    return pkData;
}

NiDX9TextureBufferData* NiDX9TextureBufferData::CreateCubeFace(IDirect3DCubeTexture9* pkCube, unsigned int uiFace,
                                                               Ni2DBuffer*& pkBuffer)
{
    // Faces run from 0 to 5, as in D3DCUBEMAP_FACES. Level 0 of the chosen face becomes the render
    // surface, and the reference is held on the whole cube.
    if (!pkCube || uiFace > 5)
        return nullptr;
    NiDX9TextureBufferData* pkData = new NiDX9TextureBufferData;
    pkCube->AddRef();
    pkData->m_pkTexture = pkCube;
    if (FAILED(pkCube->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(uiFace), 0, &pkData->m_pkSurface)) ||
        !pkData->m_pkSurface || !pkData->AttachSurface(pkBuffer, &MakeColorBuffer))
    {
        delete pkData;
        return nullptr;
    }
    return pkData;
}

NiDX9TextureBufferData::~NiDX9TextureBufferData()
{
    // The base destructor runs the base ReleaseReferences alone, so the texture has to be released
    // here.
    ReleaseInterface(m_pkTexture);
}

void NiDX9TextureBufferData::ReleaseReferences()
{
    NiDX92DBufferData::ReleaseReferences();
    ReleaseInterface(m_pkTexture);
}

//------------------------------------------------------------------------------------------------

NiDX9DepthStencilBufferData::~NiDX9DepthStencilBufferData()
{
    // A bound depth/stencil surface is unbound before it goes.
    NiDX9Renderer* pkRenderer = NiDynamicCast(NiDX9Renderer, NiRenderer::GetRenderer());
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (pkDevice && m_pkSurface)
    {
        // The device is asked rather than the cache. GetDepthStencilSurface adds a reference to
        // what it returns, which is dropped below whether or not the surfaces match.
        IDirect3DSurface9* pkCurrent = nullptr;
        if (SUCCEEDED(pkDevice->GetDepthStencilSurface(&pkCurrent)) && pkCurrent == m_pkSurface)
            ClearDepthStencil(pkDevice);
        ReleaseInterface(pkCurrent);
    }
    // Covers the cases where no device was available or unbinding failed. A stale entry could
    // match a later surface at the same address, and SetDepthTarget would then skip the bind.
    if (m_pkSurface && ms_apkCurrentBuffer[DEPTH_STENCIL_ENTRY] == m_pkSurface)
        ms_apkCurrentBuffer[DEPTH_STENCIL_ENTRY] = nullptr;
    NiDX92DBufferData::ReleaseReferences();
}

bool NiDX9DepthStencilBufferData::SetDepthTarget(IDirect3DDevice9* pkDevice)
{
    if (!m_pkSurface)
        return false;
    // Returns before the device call when this surface is the one noted as bound, so code that
    // unbinds it must clear the entry as well.
    if (ms_apkCurrentBuffer[DEPTH_STENCIL_ENTRY] == m_pkSurface)
        return true;
    if (FAILED(pkDevice->SetDepthStencilSurface(m_pkSurface)))
        return false;
    ms_apkCurrentBuffer[DEPTH_STENCIL_ENTRY] = m_pkSurface;
    return true;
}

bool NiDX9DepthStencilBufferData::HasDepthComponent() const
{
    return m_pkPixelFormat && m_pkSurface && m_pkPixelFormat->GetBits(NiPixelFormat::COMP_DEPTH) != 0;
}

bool NiDX9DepthStencilBufferData::HasStencilComponent() const
{
    return m_pkPixelFormat && m_pkSurface && m_pkPixelFormat->GetBits(NiPixelFormat::COMP_STENCIL) != 0;
}

//------------------------------------------------------------------------------------------------

NiDX9AdditionalDepthStencilBufferData::NiDX9AdditionalDepthStencilBufferData()
{
    ms_kListLock.Lock();
    ms_kLiveBuffers.AddTail(this);
    ms_kListLock.Unlock();
}

NiDX9AdditionalDepthStencilBufferData::~NiDX9AdditionalDepthStencilBufferData()
{
    ms_kListLock.Lock();
    ms_kLiveBuffers.Remove(this);
    ms_kListLock.Unlock();
}

NiDX9AdditionalDepthStencilBufferData* NiDX9AdditionalDepthStencilBufferData::Create(IDirect3DDevice9* pkDevice,
                                                                                     NiDepthStencilBuffer*& pkBuffer,
                                                                                     const NiPixelFormat* pkFormat,
                                                                                     uint16_t usMultisample)
{
    // Here the buffer must exist already, since the surface takes its width and height from it.
    if (!pkDevice || !pkFormat || !pkBuffer)
        return nullptr;
    const D3DFORMAT eFormat = NiDX9TextureData::GetD3DFormat(*pkFormat);
    if (eFormat == D3DFMT_UNKNOWN || !CheckDepthFormat(eFormat))
        return nullptr;

    NiDX9AdditionalDepthStencilBufferData* pkData = new NiDX9AdditionalDepthStencilBufferData;
    D3DMULTISAMPLE_TYPE eType;
    DWORD uiQuality;
    DecodeMultisample(usMultisample, eType, uiQuality);
    // FALSE turns discarding off, so the depth contents survive while another depth surface is
    // bound.
    if (FAILED(pkDevice->CreateDepthStencilSurface(pkBuffer->GetWidth(), pkBuffer->GetHeight(), eFormat, eType,
                                                   uiQuality, FALSE, &pkData->m_pkSurface, nullptr)) ||
        !pkData->m_pkSurface)
    {
        delete pkData;
        return nullptr;
    }
    // AttachSurface wants a reference to a base-class pointer, hence the local copy. As it is not
    // null, no new buffer is made and pkBuffer stays as the caller passed it.
    Ni2DBuffer* pkBase = pkBuffer;
    if (!pkData->AttachSurface(pkBase, &MakeDepthBuffer))
    {
        delete pkData;
        return nullptr;
    }
    // Kept apart from m_pkPixelFormat, which a shutdown deletes, because Recreate needs the format
    // afterwards.
    pkData->m_eFormat = eFormat;
    return pkData;
}

bool NiDX9AdditionalDepthStencilBufferData::Recreate(IDirect3DDevice9* pkDevice)
{
    // Shutdown frees the surface and the pixel format but leaves m_eFormat, m_pkBuffer and
    // m_usMSAAPref, and these three describe the surface to make below.
    if (m_pkSurface)
        NiDX92DBufferData::Shutdown();
    if (m_eFormat == D3DFMT_UNKNOWN || !m_pkBuffer || !CheckDepthFormat(m_eFormat))
        return false;
    D3DMULTISAMPLE_TYPE eType;
    DWORD uiQuality;
    DecodeMultisample(m_usMSAAPref, eType, uiQuality);
    if (FAILED(pkDevice->CreateDepthStencilSurface(m_pkBuffer->GetWidth(), m_pkBuffer->GetHeight(), m_eFormat, eType,
                                                   uiQuality, FALSE, &m_pkSurface, nullptr)) ||
        !m_pkSurface)
    {
        m_pkSurface = nullptr;
        return false;
    }
    D3DSURFACE_DESC kDesc;
    if (FAILED(m_pkSurface->GetDesc(&kDesc)))
    {
        // Without a description the surface is given up again, so the object ends either complete
        // or with no surface, in which case SetDepthTarget refuses it.
        ReleaseInterface(m_pkSurface);
        return false;
    }
    SetPixelFormat(kDesc.Format);
    return true;
}

// Direct3D 9 does not reset a device while surfaces of this kind are alive, so this has to run
// before the reset and RecreateAll after it. The objects stay in the list. Shutdown does not touch
// the list, so the walk stays valid.
void NiDX9AdditionalDepthStencilBufferData::ReleaseAll()
{
    ms_kListLock.Lock();
    NiTListIterator kPos = ms_kLiveBuffers.GetHeadPos();
    while (kPos)
        ms_kLiveBuffers.GetNext(kPos)->Shutdown();
    ms_kListLock.Unlock();
}

void NiDX9AdditionalDepthStencilBufferData::RecreateAll(IDirect3DDevice9* pkDevice)
{
    ms_kListLock.Lock();
    NiTListIterator kPos = ms_kLiveBuffers.GetHeadPos();
    // One buffer's failure does not stop the walk. It stays in the list without a surface and gets
    // another try at the next call.
    while (kPos)
        ms_kLiveBuffers.GetNext(kPos)->Recreate(pkDevice);
    ms_kListLock.Unlock();
}

unsigned int NiDX9AdditionalDepthStencilBufferData::GetLiveCount()
{
    ms_kListLock.Lock();
    const unsigned int uiCount = ms_kLiveBuffers.GetSize();
    ms_kListLock.Unlock();
    return uiCount;
}

//------------------------------------------------------------------------------------------------

NiDX9ImplicitDepthStencilBufferData* NiDX9ImplicitDepthStencilBufferData::Create(IDirect3DDevice9* pkDevice,
                                                                                 NiDepthStencilBuffer*& pkBuffer)
{
    if (!pkDevice)
        return nullptr;
    NiDX9ImplicitDepthStencilBufferData* pkData = new NiDX9ImplicitDepthStencilBufferData;
    Ni2DBuffer* pkBase = pkBuffer;
    // This returns whatever depth surface is bound at the moment, so it must run while the device
    // still has its own one bound.
    if (FAILED(pkDevice->GetDepthStencilSurface(&pkData->m_pkSurface)) || !pkData->m_pkSurface ||
        !pkData->AttachSurface(pkBase, &MakeDepthBuffer))
    {
        delete pkData;
        return nullptr;
    }
    // The cast holds because pkBase is either the caller's own depth buffer or one that
    // MakeDepthBuffer made.
    pkBuffer = static_cast<NiDepthStencilBuffer*>(pkBase);
    // The surface came from the device as the bound one, so the cache can name it without a bind.
    ms_apkCurrentBuffer[DEPTH_STENCIL_ENTRY] = pkData->m_pkSurface;
    return pkData;
}

bool NiDX9ImplicitDepthStencilBufferData::Recreate(IDirect3DDevice9* pkDevice)
{
    if (m_pkSurface)
        NiDX92DBufferData::Shutdown();
    if (FAILED(pkDevice->GetDepthStencilSurface(&m_pkSurface)) || !m_pkSurface)
    {
        m_pkSurface = nullptr;
        return false;
    }
    D3DSURFACE_DESC kDesc;
    if (FAILED(m_pkSurface->GetDesc(&kDesc)))
    {
        ReleaseInterface(m_pkSurface);
        return false;
    }
    SetPixelFormat(kDesc.Format);
    // The buffer object is kept, and its size follows the surface, which may have changed with the
    // reset.
    if (m_pkBuffer)
        m_pkBuffer->SetDimensions(kDesc.Width, kDesc.Height);
    return true;
}

//------------------------------------------------------------------------------------------------

NiDX9OnscreenBufferData::NiDX9OnscreenBufferData()
{
    std::memset(&m_kPresentParams, 0, sizeof(m_kPresentParams));
}

NiDX9ImplicitBufferData* NiDX9ImplicitBufferData::Create(IDirect3DDevice9* pkDevice,
                                                         const D3DPRESENT_PARAMETERS& kParams, Ni2DBuffer*& pkBuffer)
{
    if (!pkDevice)
        return nullptr;
    NiDX9ImplicitBufferData* pkData = new NiDX9ImplicitBufferData;
    pkData->m_kPresentParams = kParams;
    // DisplayFrame presents through this device, so a reference is held until ReleaseReferences or
    // the destructor drops it.
    pkDevice->AddRef();
    pkData->m_pkDevice = pkDevice;
    if (FAILED(pkDevice->GetRenderTarget(0, &pkData->m_pkSurface)) || !pkData->m_pkSurface ||
        !pkData->AttachSurface(pkBuffer, &MakeColorBuffer))
    {
        delete pkData;
        return nullptr;
    }
    // A new device has only its back buffer bound: nothing of an earlier device stays cached.
    for (unsigned int i = 0; i < MAX_COLOR_TARGETS; i++)
        ms_apkCurrentBuffer[i] = nullptr;
    // The limits are asked for while the maximum is still 0. If there is no renderer yet it stays
    // 0, and the next Create asks again.
    if (ms_uiMaxBuffersPerGroup == 0)
    {
        NiRenderer* pkRenderer = NiRenderer::GetRenderer();
        if (pkRenderer)
        {
            ms_uiMaxBuffersPerGroup = pkRenderer->GetMaxBuffersPerRenderTargetGroup();
            ms_bIndependentBitDepths = pkRenderer->GetIndependentBufferBitDepths();
        }
    }
    return pkData;
}

NiDX9ImplicitBufferData::~NiDX9ImplicitBufferData()
{
    ReleaseInterface(m_pkDevice);
}

void NiDX9ImplicitBufferData::ReleaseReferences()
{
    NiDX92DBufferData::ReleaseReferences();
    ReleaseInterface(m_pkDevice);
}

bool NiDX9ImplicitBufferData::DisplayFrame()
{
    // Four nulls present the whole back buffer to the device's own window. A failed Present, such
    // as on a lost device, gives false.
    return m_pkDevice && SUCCEEDED(m_pkDevice->Present(nullptr, nullptr, nullptr, nullptr));
}

bool NiDX9ImplicitBufferData::Recreate(IDirect3DDevice9* pkDevice)
{
    NiDX92DBufferData::Shutdown();
    // Both entries may name surfaces from before the reset. Emptying them makes the next bind go
    // to the device.
    ms_apkCurrentBuffer[0] = nullptr;
    ms_apkCurrentBuffer[DEPTH_STENCIL_ENTRY] = nullptr;
    if (pkDevice != m_pkDevice)
    {
        // The new device is referenced before the old one is released. A null pkDevice drops the
        // held device, and the check below then returns false.
        if (pkDevice)
            pkDevice->AddRef();
        ReleaseInterface(m_pkDevice);
        m_pkDevice = pkDevice;
    }
    // Target 0 is read back from the device, so its back buffer must be the bound target when this
    // is called.
    if (!m_pkDevice || FAILED(m_pkDevice->GetRenderTarget(0, &m_pkSurface)) || !m_pkSurface)
    {
        m_pkSurface = nullptr;
        return false;
    }
    D3DSURFACE_DESC kDesc;
    if (FAILED(m_pkSurface->GetDesc(&kDesc)))
    {
        ReleaseInterface(m_pkSurface);
        return false;
    }
    if (m_pkBuffer)
        m_pkBuffer->SetDimensions(kDesc.Width, kDesc.Height);
    SetPixelFormat(kDesc.Format);
    return true;
}
