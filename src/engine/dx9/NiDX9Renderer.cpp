// The renderer's creation, capabilities, device reset and loss, and its simple slots.
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9ShaderDeclaration.h"

#include "engine/dx9/NiD3DDefaultShader.h"
#include "engine/dx9/NiD3DGPUProgramCache.h"
#include "engine/main/NiShadowManager.h"
#include "engine/main/NiShaderInputRevision.h"
#include "engine/dx9/NiD3DPass.h"
#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiD3DShaderFactory.h"
#include "engine/dx9/NiD3DShaderInterface.h"
#include "engine/dx9/NiD3DShaderProgramCreator.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DTextureStage.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/dx9/NiDX9ErrorShader.h"
#include "engine/dx9/NiDX9ShadowWriteShader.h"
#include "engine/dx9/NiDX9PersistentSrcTextureRendererData.h"
#include "engine/dx9/NiDX9TextureData.h"
#include "engine/main/NiStream.h"

#include "engine/main/NiColor.h"
#include "engine/main/NiShaderProgramDirectory.h"
#include "engine/main/NiStandardMaterial.h"
#include "platform/d3dx9/D3DX9.h"
#include "engine/main/NiFrustum.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiRect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

NiImplementRTTI(NiDX9Renderer, NiRenderer);

// One value for the whole class: SetMipmapSkipLevel on one renderer changes it for every renderer
// in the process.
unsigned int NiDX9Renderer::ms_uiSkipLevel = 0;

namespace
{
// Turns a colour channel into a byte. The added half makes the cast, which cuts off the fraction,
// round to nearest: 0.5 scales to 127.5, becomes 128.0 and gives 128, while 1.0 becomes 255.5 and
// gives 255, so the sum cannot overflow the byte.
unsigned char PackChannel(float fValue)
{
    // Channels outside 0..1 are clamped before packing.
    float fScaled = std::clamp(fValue, 0.0f, 1.0f) * 255.0f;
    return static_cast<unsigned char>(fScaled + 0.5f);
}
} // namespace

NiDX9Renderer::NiDX9Renderer()
    : m_kDepthStencilFormats(7),
      m_kResetNotifyFuncs(0, 1),
      m_kResetNotifyFuncData(0, 1),
      m_kLostDeviceNotifyFuncs(0, 1),
      m_kLostDeviceNotifyFuncData(0, 1)
{
    // These are plain Direct3D structures without constructors, so their members would hold
    // garbage until Initialize fills them.
    std::memset(&m_kD3DCaps9, 0, sizeof(m_kD3DCaps9));
    std::memset(&m_kPresentParams, 0, sizeof(m_kPresentParams));
    std::memset(&m_kD3DView, 0, sizeof(m_kD3DView));
    std::memset(&m_kInvView, 0, sizeof(m_kInvView));
    std::memset(&m_kD3DProj, 0, sizeof(m_kD3DProj));
}

// Takes the renderer apart in dependency order: bindings first, then materials, shaders, buffers
// and textures, and the device at the very end. It also runs on a renderer whose Initialize
// stopped halfway, which is why the device, the render state and the default group are tested
// before use.
NiDX9Renderer::~NiDX9Renderer()
{
    if (m_pkD3DDevice9)
    {
        // The device holds a reference on each bound vertex and index buffer. Unbinding them lets
        // those buffers really go when their owners release them, and the render state then
        // forgets its record of the bindings so that it matches the device.
        for (unsigned int i = 0; i < m_uiMaxStreams; i++)
            m_pkD3DDevice9->SetStreamSource(i, nullptr, 0, 0);
        m_pkD3DDevice9->SetIndices(nullptr);
        if (m_spRenderState)
            m_spRenderState->ForgetStreamsAndIndices();
    }
    // Every material lets go of its shaders; the single-shader ones the renderer holds drop
    // theirs.
    NiMaterial::UnloadShadersForAllMaterials();
    for (NiMaterial* pkMaterial :
         {static_cast<NiMaterial*>(m_spDefaultMaterial), static_cast<NiMaterial*>(m_spInitialDefaultMaterial),
          static_cast<NiMaterial*>(m_spCurrentDefaultMaterial)})
    {
        // Only single-shader materials hold a cached shader set by the renderer; the cast gives
        // null for another kind, such as the standard material, and it is passed over. The same
        // material may appear twice in the list, which does no harm because the second pass clears
        // an already empty slot.
        if (NiSingleShaderMaterial* pkSingle = NiDynamicCast(NiSingleShaderMaterial, pkMaterial))
            pkSingle->SetCachedShader(nullptr);
    }
    m_spCurrentDefaultMaterial = nullptr;
    m_spDefaultMaterial = nullptr;
    // Moves the shared revision because the default material, an input to shader choice, has just
    // gone. Initialize makes the same call when that material appears.
    NiShaderInputRevision::MoveShared();
    m_spDefaultShader = nullptr;
    m_spErrorShader = nullptr;
    // The registered shaders let go of their device objects; the shader factory forgets its
    // shaders, this renderer and its libraries.
    ReleaseD3DShaders();
    NiD3DShaderInterface::ShutdownRendererStatics(this);
    NiDX9AdditionalDepthStencilBufferData::ReleaseAll();
    m_kBuffersToUseAtDisplayFrame.RemoveAll();
    m_pkCurrRenderTargetGroup = nullptr;
    m_pkCurrOnscreenRenderTargetGroup = nullptr;
    // The map holds plain pointers that the renderer owns. GetNext moves the position on before
    // the format is deleted, and RemoveAll then drops the entries, whose pointers are dangling by
    // that time.
    NiTMapIterator kPos = m_kDepthStencilFormats.GetFirstPos();
    while (kPos)
    {
        unsigned int uiKey;
        NiPixelFormat* pkFormat;
        m_kDepthStencilFormats.GetNext(kPos, uiKey, pkFormat);
        delete pkFormat;
    }
    m_kDepthStencilFormats.RemoveAll();
    m_spStepTexture = nullptr;
    ReleaseTextureFormats();
    if (m_spDefaultRenderTargetGroup)
    {
        // The buffers may outlive the renderer; their device objects may not.
        for (unsigned int i = 0; i < m_spDefaultRenderTargetGroup->GetBufferCount(); i++)
        {
            Ni2DBuffer* pkBuffer = m_spDefaultRenderTargetGroup->GetBuffer(i);
            if (pkBuffer)
                pkBuffer->SetRendererData(nullptr);
        }
        if (NiDepthStencilBuffer* pkDepth = m_spDefaultRenderTargetGroup->GetDepthStencilBuffer())
            pkDepth->SetRendererData(nullptr);
        m_spDefaultRenderTargetGroup = nullptr;
    }
    m_kResetNotifyFuncs.RemoveAll();
    m_kResetNotifyFuncData.RemoveAll();
    m_kLostDeviceNotifyFuncs.RemoveAll();
    m_kLostDeviceNotifyFuncData.RemoveAll();
    // The plain loader is put back only if the Direct3D one is still registered, so a loader that
    // somebody else registered in the meantime stays in place.
    if (NiStream::GetLoader("NiPersistentSrcTextureRendererData") ==
        NiDX9PersistentSrcTextureRendererData::CreateObject)
        NiStream::RegisterLoader("NiPersistentSrcTextureRendererData",
                                 NiPersistentSrcTextureRendererData::CreateObject);
    m_kRenderedTextures.clear();
    m_kRenderedCubeMaps.clear();
    m_kDynamicTextures.clear();
    PurgeAllTextures(true);
    DestroyResourceManagers();
    m_spRenderState = nullptr;
    ReleaseVertexDeclarations();
    // The renderer's reference on the device is dropped last, since the textures, managers, render
    // state and declarations released above were made from it.
    if (m_pkD3DDevice9)
    {
        m_pkD3DDevice9->Release();
        m_pkD3DDevice9 = nullptr;
    }
}

// Returns a declaration shared by all callers that pass the same elements. The caller gets a
// reference of its own and must release it; null means bad arguments, no device or a failed
// creation. Direct3D reads the array up to its end marker, not up to uiCount, so the array must
// carry that marker.
IDirect3DVertexDeclaration9* NiDX9Renderer::AcquireVertexDeclaration(const D3DVERTEXELEMENT9* pkElements,
                                                                     unsigned int uiCount)
{
    if (!pkElements || uiCount == 0 || !m_pkD3DDevice9)
        return nullptr;
    // Shader declarations are built on the main thread and, for precaching, on others.
    NiCriticalSectionLock kLock(m_kVertexDeclarationCriticalSection);
    for (const VertexDeclarationEntry& kEntry : m_kVertexDeclarations)
    {
        // The counts are compared first so that memcmp never reads past the shorter array. An
        // element is eight bytes without padding, so equal bytes mean equal elements: a list of
        // three compares 24 bytes. The same elements in another order count as a different
        // declaration.
        if (kEntry.kElements.size() == uiCount &&
            std::memcmp(kEntry.kElements.data(), pkElements, uiCount * sizeof(D3DVERTEXELEMENT9)) == 0)
        {
            kEntry.pkDeclaration->AddRef();
            return kEntry.pkDeclaration;
        }
    }
    IDirect3DVertexDeclaration9* pkDeclaration = nullptr;
    if (FAILED(m_pkD3DDevice9->CreateVertexDeclaration(pkElements, &pkDeclaration)) || !pkDeclaration)
        return nullptr;
    // The reference that came with the creation belongs to the list and is given back in
    // ReleaseVertexDeclarations; the AddRef below is the caller's. The lock is held from the
    // search to this point, so two threads asking for the same elements cannot both create one.
    m_kVertexDeclarations.push_back(
        VertexDeclarationEntry{std::vector<D3DVERTEXELEMENT9>(pkElements, pkElements + uiCount), pkDeclaration});
    pkDeclaration->AddRef();
    return pkDeclaration;
}

unsigned int NiDX9Renderer::GetVertexDeclarationCount() const
{
    // The lock is needed even for reading the size, because another thread may be adding an entry
    // at that moment.
    NiCriticalSectionLock kLock(m_kVertexDeclarationCriticalSection);
    return static_cast<unsigned int>(m_kVertexDeclarations.size());
}

// Gives back only the list's own references. A declaration that a caller still holds lives on
// until that caller releases it, but a later request for the same elements would create a new one.
void NiDX9Renderer::ReleaseVertexDeclarations()
{
    NiCriticalSectionLock kLock(m_kVertexDeclarationCriticalSection);
    for (VertexDeclarationEntry& kEntry : m_kVertexDeclarations)
        kEntry.pkDeclaration->Release();
    m_kVertexDeclarations.clear();
}

// Makes a renderer that the caller owns, or returns null. Initialize runs with the Direct3D lock
// held, and the texture loader is registered only after it succeeds, so a failed attempt leaves
// the stream loaders alone.
NiDX9Renderer* NiDX9Renderer::Create(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags,
                                     HWND hDeviceWnd, HWND hFocusWnd, unsigned int uiAdapter, unsigned int uiDevType,
                                     unsigned int uiFBFormat, unsigned int uiDSFormat,
                                     unsigned int uiPresentationInterval, unsigned int uiSwapEffect,
                                     unsigned int uiMultisample, unsigned int uiBackBufferCount,
                                     unsigned int uiRefreshRate)
{
    if (CreateDirect3D9() == -1)
    {
        SetLastErrorString("Creation failed: Could not initialize DirectX9");
        return nullptr;
    }
    NiDX9Renderer* pkRenderer = new NiDX9Renderer;
    ms_kD3DCriticalSection.Lock();
    bool bOk = pkRenderer->Initialize(uiWidth, uiHeight, uiUseFlags, hDeviceWnd, hFocusWnd, uiAdapter, uiDevType,
                                      uiFBFormat, uiDSFormat, uiPresentationInterval, uiSwapEffect, uiMultisample,
                                      uiBackBufferCount, uiRefreshRate);
    ms_kD3DCriticalSection.Unlock();
    if (!bOk)
    {
        // Whatever Initialize had built before it failed is cleaned up by the destructor, after
        // the lock has been released.
        delete pkRenderer;
        return nullptr;
    }
    // Persistent texture data of scene files is loaded in its Direct3D form from now on.
    NiStream::RegisterLoader("NiPersistentSrcTextureRendererData", NiDX9PersistentSrcTextureRendererData::CreateObject);
    return pkRenderer;
}

// Builds everything a usable renderer needs, in numbered steps that rely on the earlier ones. It
// must be entered with the Direct3D lock held exactly once, because it releases that lock and
// takes it again around the system description. On false the object is only partly built and fit
// for deletion.
bool NiDX9Renderer::Initialize(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags, HWND hDeviceWnd,
                               HWND hFocusWnd, unsigned int uiAdapter, unsigned int uiDevType, unsigned int uiFBFormat,
                               unsigned int uiDSFormat, unsigned int uiPresentationInterval, unsigned int uiSwapEffect,
                               unsigned int uiMultisample, unsigned int uiBackBufferCount, unsigned int uiRefreshRate)
{
    // 1. Keep the parameters; the system description is built without the Direct3D lock.
    const unsigned int auiParams[14] = {uiWidth,
                                        uiHeight,
                                        uiUseFlags,
                                        0,
                                        0,
                                        uiAdapter,
                                        uiDevType,
                                        uiFBFormat,
                                        uiDSFormat,
                                        uiPresentationInterval,
                                        uiSwapEffect,
                                        uiMultisample,
                                        uiBackBufferCount,
                                        uiRefreshRate};
    // The two zeros stand where the window handles come in the parameter order; the handles are
    // kept in members of their own below.
    std::memcpy(m_auiCreateParams, auiParams, sizeof(auiParams));
    ms_kD3DCriticalSection.Unlock();
    const NiDX9SystemDescription* pkSystemDesc = GetSystemDesc();
    ms_kD3DCriticalSection.Lock();

    // 2. Device type and behaviour flags.
    m_uiAdapter = uiAdapter;
    m_hDeviceWnd = hDeviceWnd;
    m_hFocusWnd = hFocusWnd;
    if (!GetD3DDevTypeAndFlags(uiDevType, m_eDevType, m_uiBehaviorFlags))
    {
        SetLastErrorString("Creation failed: Invalid 3D device type");
        return false;
    }
    if (uiUseFlags & USE_FPU_PRESERVE)
        m_uiBehaviorFlags |= D3DCREATE_FPU_PRESERVE;
    if (uiUseFlags & USE_MULTITHREADED)
        m_uiBehaviorFlags |= D3DCREATE_MULTITHREADED;

    // 3. Adapter and device descriptions.
    m_pkAdapterDesc = pkSystemDesc ? pkSystemDesc->GetAdapter(uiAdapter) : nullptr;
    // A wrong adapter or device type in the request ends the creation here. Later, inside the
    // ladder, an invalid description only moves the search on to the next type.
    if (!m_pkAdapterDesc)
    {
        SetLastErrorString("Creation failed: Invalid Adapter");
        return false;
    }
    m_pkDeviceDesc = m_pkAdapterDesc->GetDevice(m_eDevType);
    if (!m_pkDeviceDesc || !m_pkDeviceDesc->IsValid())
    {
        SetLastErrorString("Creation failed: Invalid 3D device type");
        return false;
    }

    // 4. The device ladder: PURE -> hardware -> mixed -> software vertex processing.
    unsigned int uiCurrentType = uiDevType;
    // Tries one device type per round, beginning with the requested one, and leaves through the
    // break once a device exists. The reference device has no fallback, and software vertex
    // processing is the last rung, so a failure on either ends the search. Otherwise the type goes
    // up by one and the device type, flags and description are looked up anew.
    for (;;)
    {
        if (m_pkDeviceDesc && m_pkDeviceDesc->IsValid())
        {
            // The parameters are built afresh on every rung, because they depend on the current
            // device description and CreateDevice may write into them. They are copied to the
            // member only once a device exists.
            D3DPRESENT_PARAMETERS kParams;
            if (InitializePresentParams(hDeviceWnd, uiWidth, uiHeight, uiUseFlags, uiMultisample, uiFBFormat,
                                        uiDSFormat, uiBackBufferCount, uiSwapEffect, uiRefreshRate,
                                        uiPresentationInterval, kParams))
            {
                unsigned int uiCount = kParams.BackBufferCount;
                HRESULT hr = ms_pkD3D9->CreateDevice(m_uiAdapter, m_eDevType, hFocusWnd, m_uiBehaviorFlags, &kParams,
                                                     &m_pkD3DDevice9);
                // When more back buffers are requested than the device allows, Direct3D fails the
                // call and writes the possible count into the structure. A changed count, say from
                // 3 to 2, is therefore worth one more try with the same structure; an unchanged
                // count means the failure had another cause.
                if (FAILED(hr) && kParams.BackBufferCount != uiCount)
                {
                    hr = ms_pkD3D9->CreateDevice(m_uiAdapter, m_eDevType, hFocusWnd, m_uiBehaviorFlags, &kParams,
                                                 &m_pkD3DDevice9);
                }
                if (SUCCEEDED(hr) && m_pkD3DDevice9)
                {
                    m_kPresentParams = kParams;
                    break;
                }
                m_pkD3DDevice9 = nullptr;
            }
        }
        else
        {
            SetLastErrorString("Creation failed: Requested device not valid");
        }

        if (uiCurrentType == DEVDESC_REF)
        {
            SetLastErrorString("Creation failed: Could not create reference device");
            return false;
        }
        if (uiCurrentType == DEVDESC_HAL_SWVERTEX)
            return false;
        uiCurrentType++;
        if (!GetD3DDevTypeAndFlags(uiCurrentType, m_eDevType, m_uiBehaviorFlags))
        {
            SetLastErrorString("Creation failed: Invalid 3D device type");
            return false;
        }
        m_pkDeviceDesc = m_pkAdapterDesc->GetDevice(m_eDevType);
    }

    // 5. - 7.
    if (!m_pkD3DDevice9)
    {
        SetLastErrorString("Creation failed: Could not create hardware device");
        return false;
    }
    if (!InitializeDeviceCaps())
        return false;
    // Any device not created with pure hardware vertex processing can process vertices in
    // software, which covers both mixed and software devices; only a mixed one can switch between
    // the two at run time.
    m_bSWVertexCapable = (m_uiBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) == 0;
    m_bSWVertexSwitchable = (m_uiBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) != 0;
    // Mixed must be tested first: a mixed device is also software capable and would otherwise be
    // labelled as a software one.
    std::snprintf(m_acBehavior, sizeof(m_acBehavior), "%s",
                  m_bSWVertexSwitchable ? "Mixed VP"
                  : m_bSWVertexCapable  ? "Software VP"
                                        : "Hardware VP");

    // 8. The back buffer and the automatic depth/stencil surface in the default group.
    Ni2DBuffer* pkBackBuffer = nullptr;
    if (!NiDX9ImplicitBufferData::Create(m_pkD3DDevice9, m_kPresentParams, pkBackBuffer))
    {
        SetLastErrorString("Creation failed: Could not create the back buffer");
        return false;
    }
    NiDepthStencilBuffer* pkDepthBuffer = nullptr;
    NiDX9ImplicitDepthStencilBufferData::Create(m_pkD3DDevice9, pkDepthBuffer);
    // From here on the back buffer's own data supplies the presentation parameters: PresentParams
    // finds it through buffer 0 of this group and no longer returns m_kPresentParams.
    m_spDefaultRenderTargetGroup = NiRenderTargetGroup::Create(1, this);
    m_spDefaultRenderTargetGroup->AttachBuffer(pkBackBuffer, 0);
    m_spDefaultRenderTargetGroup->AttachDepthStencilBuffer(pkDepthBuffer);

    // 9. The adapter format of the back buffer's format.
    m_eAdapterFormat = GetCompatibleAdapterFormat(
        GetFormatFromD3DFormat(NiDX9TextureData::GetD3DFormat(*pkBackBuffer->GetPixelFormat())));

    // 10. Texture formats and defaults.
    if (!InitializeTextureDefaults())
        return false;

    // 11. and 13. The render state, with the device's initial states.
    m_spRenderState = NiDX9RenderState::Create(this, m_kD3DCaps9, true);
    m_spRenderState->InitRenderStates();
    // 12. Shadows need programs of model 2 or better.
    if (NiShadowManager* pkShadows = NiShadowManager::GetShadowManager())
        pkShadows->ValidateShaderVersions(
            D3DSHADER_VERSION_MAJOR(m_uiHWVertexShaderVersion), D3DSHADER_VERSION_MINOR(m_uiHWVertexShaderVersion),
            D3DSHADER_VERSION_MAJOR(m_uiHWPixelShaderVersion), D3DSHADER_VERSION_MINOR(m_uiHWPixelShaderVersion));
    // The pass limits, then the shader side bound to this renderer (the program factory made once).
    NiD3DPass::SetMaxTextureBlendStages(m_uiMaxTextureBlendStages);
    // These limits were read by InitializeDeviceCaps, so they must be handed to the passes after
    // that step and before the shaders below are made.
    NiD3DPass::SetMaxSimultaneousTextures(m_uiMaxSimultaneousTextures);
    NiD3DPass::SetMaxSamplers(m_uiMaxSamplers);
    NiD3DShaderInterface::InitializeRendererStatics(this);

    // 14. The default material over the fixed-function default shader.
    NiD3DDefaultShaderPtr spDefaultShader = new NiD3DDefaultShader;
    spDefaultShader->Initialize();
    m_spDefaultShader = spDefaultShader;
    const NiMaterialPtr spDefaultMaterial = NiSingleShaderMaterial::Create(m_spDefaultShader, true);
    // Create returns the base material type, so the pointer is cast back before the shader can be
    // cached in it. The destructor undoes this with SetCachedShader(nullptr), which breaks the
    // link between material and shader.
    m_spDefaultMaterial = NiDynamicCast(NiSingleShaderMaterial, static_cast<NiMaterial*>(spDefaultMaterial));
    if (m_spDefaultMaterial)
        m_spDefaultMaterial->SetCachedShader(m_spDefaultShader);
    // The default shader material is an input of the standard material's shader choice.
    NiShaderInputRevision::MoveShared();

    // 15. The resource managers over the device.
    CreateResourceManagers();

    // 16. One camera over the default group, which is current only for it.
    m_pkCurrRenderTargetGroup = m_spDefaultRenderTargetGroup;
    Do_SetCameraData(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f),
                     NiPoint3(0.0f, 0.0f, 1.0f), NiFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 0.1f, 1.0f, false),
                     NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    m_pkCurrRenderTargetGroup = nullptr;
    m_pkCurrOnscreenRenderTargetGroup = nullptr;

    // 17. Devices without 2.0 vertex and pixel shaders draw with the fixed-function material;
    // others keep the standard material, which gets its program caches.
    if (m_uiHWPixelShaderVersion < D3DPS_VERSION(2, 0) || m_uiHWVertexShaderVersion < D3DVS_VERSION(2, 0))
        m_spInitialDefaultMaterial = m_spDefaultMaterial;
    else
    {
        // If the initial default material is not a standard material, the cast gives null and no
        // caches are made for it. The shadow write materials are handled separately, and empty
        // slots among them are skipped.
        if (NiStandardMaterial* pkStandard =
                dynamic_cast<NiStandardMaterial*>(static_cast<NiMaterial*>(m_spInitialDefaultMaterial)))
            SetDefaultProgramCache(pkStandard);
        if (NiShadowManager* pkShadows = NiShadowManager::GetShadowManager())
            for (unsigned int i = 0; i < NiShadowManager::SHADOW_WRITE_MATERIALS; i++)
                if (NiFragmentMaterial* pkWrite = pkShadows->GetShadowWriteMaterial(i))
                    SetDefaultProgramCache(pkWrite);
    }

    // 18. The current default material.
    m_spCurrentDefaultMaterial = m_spInitialDefaultMaterial;

    // 19. The shader of geometry whose own shader is missing or fails.
    NiDX9ErrorShaderPtr spErrorShader = new NiDX9ErrorShader;
    spErrorShader->Initialize();
    SetErrorShader(spErrorShader);
    return true;
}

// Adds the renderer's current adapter, device description and device type to the arguments. The
// result thus depends on the rung the ladder in Initialize has reached, and in Recreate on the
// device that was finally created.
bool NiDX9Renderer::InitializePresentParams(HWND hWnd, unsigned int uiWidth, unsigned int uiHeight,
                                            unsigned int uiUseFlags, unsigned int uiMultisample,
                                            unsigned int uiFBFormat, unsigned int uiDSFormat,
                                            unsigned int uiBackBufferCount, unsigned int uiSwapEffect,
                                            unsigned int uiRefreshRate, unsigned int uiPresentationInterval,
                                            D3DPRESENT_PARAMETERS& kParams) const
{
    return BuildPresentParams(m_pkAdapterDesc, m_pkDeviceDesc, m_uiAdapter, m_eDevType, hWnd, uiWidth, uiHeight,
                              uiUseFlags, uiMultisample, uiFBFormat, uiDSFormat, uiBackBufferCount, uiSwapEffect,
                              uiRefreshRate, uiPresentationInterval, kParams);
}

// Reads the device's capabilities once and spreads them over the members used by the rest of the
// renderer. It needs a created device and must run before the render state and pass limits are set
// up. A device with fewer than two blend stages or two simultaneous textures is refused.
bool NiDX9Renderer::InitializeDeviceCaps()
{
    if (FAILED(m_pkD3DDevice9->GetDeviceCaps(&m_kD3DCaps9)))
    {
        SetLastErrorString("Creation failed: Could not query device caps");
        return false;
    }
    if (m_kD3DCaps9.MaxTextureBlendStages < 2 || m_kD3DCaps9.MaxSimultaneousTextures < 2)
    {
        SetLastErrorString("Creation failed: Device does not support single-pass multi-texture");
        return false;
    }

    // Three cases for texture sizes. With the power-of-two restriction the flag is 4 if other
    // sizes are allowed under conditions and 0 if they are not; without the restriction it is 8. A
    // restricted device with the conditional bit and four blend matrices ends up with 4 | 2 = 6.
    const DWORD uiTextureCaps = m_kD3DCaps9.TextureCaps;
    if (uiTextureCaps & D3DPTEXTURECAPS_POW2)
        m_uiRendFlags = (uiTextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) ? 4 : 0;
    else
        m_uiRendFlags = 8;
    m_uiMaxNumBlendMatrices = m_kD3DCaps9.MaxVertexBlendMatrices;
    if (m_uiMaxNumBlendMatrices >= 4)
        m_uiRendFlags |= 2;

    m_bMipmapCubeMaps = (uiTextureCaps & D3DPTEXTURECAPS_MIPCUBEMAP) != 0;
    m_bDynamicTexturesCapable = (m_kD3DCaps9.Caps2 & D3DCAPS2_DYNAMICTEXTURES) != 0;
    m_uiMaxNumRenderTargets = m_kD3DCaps9.NumSimultaneousRTs;
    m_bIndependentBitDepths = (m_kD3DCaps9.PrimitiveMiscCaps & D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS) != 0;
    m_bMRTPostPixelShaderBlending = (m_kD3DCaps9.PrimitiveMiscCaps & D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING) != 0;
    m_uiMaxStreams = m_kD3DCaps9.MaxStreams;
    m_uiHWPixelShaderVersion = m_kD3DCaps9.PixelShaderVersion;
    m_uiHWVertexShaderVersion = m_kD3DCaps9.VertexShaderVersion;

    m_uiMaxTextureBlendStages = m_kD3DCaps9.MaxTextureBlendStages;
    m_uiMaxSimultaneousTextures = m_kD3DCaps9.MaxSimultaneousTextures;
    // The capability words grow with the version, so a plain comparison works: pixel shader 1.4 is
    // 0xFFFF0104, below 0xFFFF0200, and gets as many samplers as there are blend stages. From 2.0
    // on the limit is 16, and a device without pixel shaders reports 0 and takes the first path
    // too.
    m_uiMaxSamplers = m_uiHWPixelShaderVersion >= D3DPS_VERSION(2, 0) ? 16 : m_kD3DCaps9.MaxTextureBlendStages;

    // With projection the hardware divides the coordinates by the last of the three, so (2, 4, 2)
    // samples at (1, 2). Devices without it get two plain coordinates.
    m_uiProjectedTextureFlags =
        (uiTextureCaps & D3DPTEXTURECAPS_PROJECTED) ? (D3DTTFF_COUNT3 | D3DTTFF_PROJECTED) : D3DTTFF_COUNT2;
    return true;
}

// Changes the display settings of the existing device. Returns 2 if the new settings are in force,
// 1 if they failed but a reset with the former ones worked, and 0 if the parameters could not be
// built or both resets failed.
unsigned int NiDX9Renderer::Recreate(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags, HWND hWnd,
                                     unsigned int uiFBFormat, unsigned int uiDSFormat,
                                     unsigned int uiPresentationInterval, unsigned int uiSwapEffect,
                                     unsigned int uiMultisample, unsigned int uiBackBufferCount,
                                     unsigned int uiRefreshRate)
{
    // A reference to the live parameters, not a copy: ResetDevice takes no arguments and reads its
    // settings from this same place. The copy beside it is what a failure is rolled back to.
    D3DPRESENT_PARAMETERS& kParams = PresentParams();
    const D3DPRESENT_PARAMETERS kFormer = kParams;
    if (!InitializePresentParams(kParams.hDeviceWindow, uiWidth, uiHeight, uiUseFlags, uiMultisample, uiFBFormat,
                                 uiDSFormat, uiBackBufferCount, uiSwapEffect, uiRefreshRate, uiPresentationInterval,
                                 kParams))
    {
        kParams = kFormer;
        return 0;
    }
    // A null window keeps the present one, which was passed into the building of the parameters
    // above.
    if (hWnd)
        kParams.hDeviceWindow = hWnd;
    if (ResetDevice())
        return 2;
    kParams = kFormer;
    return ResetDevice() ? 1 : 0;
}

// Resets the device with the parameters PresentParams returns. Direct3D refuses a reset while
// default-pool resources exist, so all of them are released first and made again afterwards in
// this method. It is reached from Recreate for new settings and from LostDeviceRestore after a
// loss.
bool NiDX9Renderer::ResetDevice()
{
    if (!m_pkD3DDevice9)
        return false;
    ReleaseResourceDeviceObjects();
    // Default-pool surfaces go before the reset: render targets 1..3 are unbound, the back
    // buffer, the automatic depth/stencil and every additional depth/stencil let go.
    for (unsigned int i = 1; i < NiDX92DBufferData::MAX_COLOR_TARGETS; i++)
        NiDX92DBufferData::ClearRenderTarget(m_pkD3DDevice9, i);
    // Both pointers are fetched once and used on either side of the reset: Shutdown lets go of the
    // surfaces, while the data objects stay and get the new surfaces through Recreate. Either may
    // be null.
    NiDX9OnscreenBufferData* pkOnscreen = GetDefaultOnscreenData();
    NiDX92DBufferData* pkDepth = GetDefaultDepthStencilData();
    if (pkOnscreen)
        pkOnscreen->Shutdown();
    if (pkDepth)
        pkDepth->Shutdown();
    ReleaseDeviceTextures();
    NiDX9AdditionalDepthStencilBufferData::ReleaseAll();
    // GetNext moves the position on before the shader is called. Each registered shader gets
    // HandleDeviceLost here and HandleDeviceReset after a successful reset.
    for (NiTListIterator kPos = m_kD3DShaders.GetHeadPos(); kPos;)
        m_kD3DShaders.GetNext(kPos)->HandleDeviceLost();
    ReleaseDynamicGeometry();

    // Before the reset: every reset notification, in order; a refusal leaves the device as it is.
    const unsigned int uiNotifications = m_kResetNotifyFuncs.GetSize();
    for (unsigned int i = 0; i < uiNotifications; i++)
    {
        // The first argument tells the function which side of the reset it is on, true before and
        // false after. Its data sits at the same index of the parallel array.
        RESETNOTIFYFUNC pfnNotify = m_kResetNotifyFuncs.GetAt(static_cast<unsigned short>(i));
        if (pfnNotify && !pfnNotify(true, m_kResetNotifyFuncData.GetAt(static_cast<unsigned short>(i))))
            return false;
    }

    // Direct3D may write into the structure it is given, so Reset works on a copy and the stored
    // parameters keep what was requested.
    D3DPRESENT_PARAMETERS kParams = PresentParams();
    // A reset unbinds the streams and indices even when it fails.
    if (m_spRenderState)
        m_spRenderState->ForgetStreamsAndIndices();
    if (FAILED(m_pkD3DDevice9->Reset(&kParams)))
        return false;
    // Counted only after a successful reset. Clearing the lost flag lets LostDeviceRestore notify
    // again at the next loss.
    m_uiResetCounter++;
    m_bDeviceLost = false;
    if (pkOnscreen)
        pkOnscreen->Recreate(m_pkD3DDevice9);
    if (pkDepth)
        pkDepth->Recreate(m_pkD3DDevice9);
    if (!InitializeTextureDefaults())
        return false;
    RecreateDeviceTextures();
    NiDX9AdditionalDepthStencilBufferData::RecreateAll(m_pkD3DDevice9);
    for (NiTListIterator kPos = m_kD3DShaders.GetHeadPos(); kPos;)
        m_kD3DShaders.GetNext(kPos)->HandleDeviceReset();

    if (m_spRenderState)
    {
        // A reset puts the device's states back to Direct3D's defaults. The initial states are
        // therefore sent again, and the constant manager must forget the values it believes are
        // set, or it would skip uploads that are now needed.
        m_spRenderState->InitRenderStates();
        if (NiDX9ShaderConstantManager* pkConstants = m_spRenderState->GetConstantManager())
            pkConstants->ForgetDeviceValues();
    }
    if (m_pkLightManager)
        m_pkLightManager->ResetRenderStates();

    // Bounded by both the earlier count and the present size, since the functions called may
    // change the list. If three were registered and one has been removed since, two are called;
    // one added during the reset waits for the next.
    for (unsigned int i = 0; i < uiNotifications && i < m_kResetNotifyFuncs.GetSize(); i++)
    {
        RESETNOTIFYFUNC pfnNotify = m_kResetNotifyFuncs.GetAt(static_cast<unsigned short>(i));
        if (pfnNotify && !pfnNotify(false, m_kResetNotifyFuncData.GetAt(static_cast<unsigned short>(i))))
            return false;
    }
    // What was drawn into the shadow maps went with the device.
    if (NiShadowManager* pkShadows = NiShadowManager::GetShadowManager())
        pkShadows->RebuildActiveShadowMaps();
    return true;
}

// Gives the back buffer's data, or null when there is no default group, no buffer 0 or data of
// another kind. The checked cast matters because PresentParams relies on the result having
// presentation parameters.
NiDX9OnscreenBufferData* NiDX9Renderer::GetDefaultOnscreenData() const
{
    Ni2DBuffer* pkBuffer = m_spDefaultRenderTargetGroup ? m_spDefaultRenderTargetGroup->GetBuffer(0) : nullptr;
    return pkBuffer
               ? NiDynamicCast(NiDX9OnscreenBufferData, static_cast<NiDX92DBufferData*>(pkBuffer->GetRendererData()))
               : nullptr;
}

NiDX92DBufferData* NiDX9Renderer::GetDefaultDepthStencilData() const
{
    NiDepthStencilBuffer* pkBuffer =
        m_spDefaultRenderTargetGroup ? m_spDefaultRenderTargetGroup->GetDepthStencilBuffer() : nullptr;
    return pkBuffer ? static_cast<NiDX92DBufferData*>(pkBuffer->GetRendererData()) : nullptr;
}

// Returns the one set of parameters in force: the back buffer's own once the default group exists,
// the member before that. Code that changes the settings must go through this reference, since a
// reset does not look at the member while the back buffer has its own.
D3DPRESENT_PARAMETERS& NiDX9Renderer::PresentParams()
{
    NiDX9OnscreenBufferData* pkData = GetDefaultOnscreenData();
    return pkData ? pkData->GetPresentParams() : m_kPresentParams;
}

const D3DPRESENT_PARAMETERS& NiDX9Renderer::GetPresentParams() const
{
    const NiDX9OnscreenBufferData* pkData = GetDefaultOnscreenData();
    return pkData ? pkData->GetPresentParams() : m_kPresentParams;
}

// Asks the device for its state and returns whether rendering can go on. A device ready for a
// reset is reset at once, and the answer is that of ResetDevice. A device still lost gives false,
// so callers have to ask again later.
bool NiDX9Renderer::LostDeviceRestore()
{
    if (!m_pkD3DDevice9)
        return false;
    HRESULT hr = m_pkD3DDevice9->TestCooperativeLevel();
    if (hr == D3DERR_DEVICENOTRESET)
        return ResetDevice();
    if (hr != D3DERR_DEVICELOST)
        return true;
    // The loss functions run once per loss, not on each poll; the flag stays set until a reset
    // succeeds.
    if (m_bDeviceLost)
        return false;
    m_bDeviceLost = true;
    for (unsigned int i = 0; i < m_kLostDeviceNotifyFuncs.GetSize(); i++)
    {
        LOSTDEVICENOTIFYFUNC pfnNotify = m_kLostDeviceNotifyFuncs.GetAt(static_cast<unsigned short>(i));
        // The first function that returns false stops the rest from being called, but the result
        // of this method is false either way.
        if (pfnNotify && !pfnNotify(m_kLostDeviceNotifyFuncData.GetAt(static_cast<unsigned short>(i))))
            break;
    }
    return false;
}

// Function and data are added to separate arrays and belong together only by having the same
// index, so neither array may be changed alone. The index returned is that of the function.
unsigned int NiDX9Renderer::AddResetNotificationFunc(RESETNOTIFYFUNC pfnNotify, void* pvData)
{
    m_kResetNotifyFuncData.Add(pvData);
    return m_kResetNotifyFuncs.Add(pfnNotify);
}

namespace
{
// Removes the first entry with this function from both arrays and closes the gap. Removing A from
// A, B, C first shifts to B, C, C and then drops the last, leaving B, C. The data pointer is not
// compared, so a function registered twice with different data loses its earlier entry and needs a
// second call for the other. Returns false if nothing matched.
template <class F>
bool RemoveParallel(NiTPrimitiveArray<F>& kFuncs, NiTPrimitiveArray<void*>& kData, F pfnNotify)
{
    for (unsigned int i = 0; i < kFuncs.GetSize(); i++)
    {
        if (kFuncs.GetAt(static_cast<unsigned short>(i)) != pfnNotify)
            continue;
        // Both arrays keep their order.
        for (unsigned int j = i + 1; j < kFuncs.GetSize(); j++)
        {
            kFuncs.SetAt(static_cast<unsigned short>(j - 1), kFuncs.GetAt(static_cast<unsigned short>(j)));
            kData.SetAt(static_cast<unsigned short>(j - 1), kData.GetAt(static_cast<unsigned short>(j)));
        }
        unsigned short usLast = static_cast<unsigned short>(kFuncs.GetSize() - 1);
        kFuncs.RemoveAt(usLast);
        kData.RemoveAt(usLast);
        return true;
    }
    return false;
}
} // namespace

bool NiDX9Renderer::RemoveResetNotificationFunc(RESETNOTIFYFUNC pfnNotify)
{
    return RemoveParallel(m_kResetNotifyFuncs, m_kResetNotifyFuncData, pfnNotify);
}

unsigned int NiDX9Renderer::AddLostDeviceNotificationFunc(LOSTDEVICENOTIFYFUNC pfnNotify, void* pvData)
{
    m_kLostDeviceNotifyFuncData.Add(pvData);
    return m_kLostDeviceNotifyFuncs.Add(pfnNotify);
}

bool NiDX9Renderer::RemoveLostDeviceNotificationFunc(LOSTDEVICENOTIFYFUNC pfnNotify)
{
    return RemoveParallel(m_kLostDeviceNotifyFuncs, m_kLostDeviceNotifyFuncData, pfnNotify);
}

//------------------------------------------------------------------------------------------------
// Clear values and small states.

void NiDX9Renderer::SetDepthClear(float fZClear)
{
    m_fZClear = fZClear;
}

// Packs the colour with alpha in the top byte, then red, green and blue, which is Direct3D's
// colour layout. Red 1, green 0.5, blue 0 and alpha 1 become 0xFFFF8000.
void NiDX9Renderer::SetBackgroundColor(const NiColorA& kColor)
{
    m_uiBackground = (static_cast<unsigned int>(PackChannel(kColor.a)) << 24) |
                     (static_cast<unsigned int>(PackChannel(kColor.r)) << 16) |
                     (static_cast<unsigned int>(PackChannel(kColor.g)) << 8) | PackChannel(kColor.b);
}

void NiDX9Renderer::SetBackgroundColor(const NiColor& kColor)
{
    SetBackgroundColor(NiColorA(kColor.r, kColor.g, kColor.b, 1.0f));
}

// Reverses the packing, but only to the precision of eight bits: a green of 0.5 was stored as 128
// and comes back as about 0.502.
void NiDX9Renderer::GetBackgroundColor(NiColorA& kColor) const
{
    kColor.a = ((m_uiBackground >> 24) & 0xFF) / 255.0f;
    kColor.r = ((m_uiBackground >> 16) & 0xFF) / 255.0f;
    kColor.g = ((m_uiBackground >> 8) & 0xFF) / 255.0f;
    kColor.b = (m_uiBackground & 0xFF) / 255.0f;
}

// The render state's value counts once there is one; the member answers only while there is none.
bool NiDX9Renderer::GetLeftRightSwap() const
{
    return m_spRenderState ? m_spRenderState->GetLeftRightSwap() : m_bLeftRightSwap;
}

bool NiDX9Renderer::SetLeftRightSwap(bool bSwap)
{
    m_bLeftRightSwap = bSwap;
    if (m_spRenderState)
        m_spRenderState->SetLeftRightSwap(bSwap);
    return true;
}

float NiDX9Renderer::GetMaxFogValue() const
{
    return m_spRenderState ? m_spRenderState->GetMaxFogValue() : m_fMaxFogValue;
}

void NiDX9Renderer::SetMaxFogValue(float fFogVal)
{
    // Zero or a negative value is kept as 0.00001, so the member does not become zero; a positive
    // value is kept unchanged.
    m_fMaxFogValue = fFogVal <= 0.0f ? 0.00001f : fFogVal;
    if (m_spRenderState)
        m_spRenderState->SetMaxFogValue(fFogVal);
}

bool NiDX9Renderer::SetMipmapSkipLevel(unsigned int uiSkip)
{
    ms_uiSkipLevel = uiSkip;
    return true;
}

// Replaces whatever material is current with the one chosen in Initialize, which is the
// fixed-function material on devices without 2.0 shaders.
void NiDX9Renderer::ResetDefaultMaterial()
{
    m_spCurrentDefaultMaterial = m_spInitialDefaultMaterial;
}

//------------------------------------------------------------------------------------------------
// Render targets, resources and drawing: the renderer makes no device resources and draws
// nothing yet; these answer their neutral results.

NiRenderTargetGroup* NiDX9Renderer::GetDefaultRenderTargetGroup() const
{
    return m_spDefaultRenderTargetGroup;
}
NiDepthStencilBuffer* NiDX9Renderer::GetDefaultDepthStencilBuffer() const
{
    return m_spDefaultRenderTargetGroup ? m_spDefaultRenderTargetGroup->GetDepthStencilBuffer() : nullptr;
}
Ni2DBuffer* NiDX9Renderer::GetDefaultBackBuffer() const
{
    return m_spDefaultRenderTargetGroup ? m_spDefaultRenderTargetGroup->GetBuffer(0) : nullptr;
}
void NiDX9Renderer::PurgeMaterial(NiMaterialProperty* pkMaterial)
{
    if (!pkMaterial)
        return;
    // Materials may go on any thread (with a streamed division, on its own thread).
    LockPrecacheMutex();
    NiDX9RenderState::PurgeMaterial(pkMaterial);
    UnlockPrecacheMutex();
}
void NiDX9Renderer::PurgeSkinInstance(NiSkinInstance*)
{}
void NiDX9Renderer::CreatePaletteRendererData(NiPalette*)
{}
// Makes an additional depth/stencil buffer's device data and reports whether that worked. Such
// data is released and made again as a group around a device reset, in ResetDevice.
bool NiDX9Renderer::CreateDepthStencilRendererData(NiDepthStencilBuffer* pkBuffer, const NiPixelFormat* pkFormat,
                                                   unsigned int uiMultiSample)
{
    if (!pkBuffer)
        return false;
    return NiDX9AdditionalDepthStencilBufferData::Create(m_pkD3DDevice9, pkBuffer, pkFormat,
                                                         static_cast<uint16_t>(uiMultiSample)) != nullptr;
}
NiShaderDeclaration* NiDX9Renderer::CreateShaderDeclaration(unsigned int uiMaxEntries, unsigned int uiNumStreams)
{
    return NiDX9ShaderDeclaration::Create(this, uiMaxEntries, uiNumStreams);
}
NiShader* NiDX9Renderer::CreateFragmentShader(NiFragmentShaderInstanceDescriptor* pkDescriptor)
{
    return new NiDX9FragmentShader(pkDescriptor);
}
// Gives a material one program cache for vertex programs and one for pixel programs, each for the
// best profile the device supports. Without a material, a device or either profile it returns and
// leaves the material as it was.
void NiDX9Renderer::SetDefaultProgramCache(NiFragmentMaterial* pkMaterial, bool bAutoWriteToDisk, bool bWriteDebugFile,
                                           bool bLoad, bool bLocked, const char* pcWorkingDir)
{
    if (!pkMaterial || !m_pkD3DDevice9)
        return;
    // D3DX names the highest profile the device can run and gives null if it has no such shaders.
    // The two are found separately, so a device may report vs_3_0 beside ps_2_b; the vertex
    // profile is then lowered to vs_2_a.
    const char* pcVertexProfile = D3DXGetVertexShaderProfile(m_pkD3DDevice9);
    const char* pcPixelProfile = D3DXGetPixelShaderProfile(m_pkD3DDevice9);
    if (!pcVertexProfile || !pcPixelProfile)
        return;
    // Vertex programs of model 3.0 only run beside pixel programs of model 3.0.
    if (std::strcmp(pcVertexProfile, "vs_3_0") == 0 && std::strcmp(pcPixelProfile, "ps_3_0") != 0)
        pcVertexProfile = "vs_2_a";
    if (!pcWorkingDir)
        pcWorkingDir = NiShaderProgramDirectory::Get();
    const struct
    {
        unsigned int uiType;
        const char* pcProfile;
    } akStages[] = {{NiGPUProgram::PROGRAM_VERTEX, pcVertexProfile}, {NiGPUProgram::PROGRAM_PIXEL, pcPixelProfile}};
    for (const auto& kStage : akStages)
    {
        // The material's program version, its name and the profile all go into the cache, so the
        // vertex and pixel caches of one material are separate objects. The smart pointer holds
        // the new cache until the material has been given it.
        NiGPUProgramCachePtr spCache = new NiD3DGPUProgramCache(
            pkMaterial->GetProgramVersion(kStage.uiType), pcWorkingDir, kStage.uiType, NiFixedString(kStage.pcProfile),
            pkMaterial->GetName(), bAutoWriteToDisk, bWriteDebugFile, bLocked, bLoad);
        pkMaterial->SetProgramCache(spCache, kStage.uiType);
    }
}
NiShader* NiDX9Renderer::CreateShadowWriteShader(NiFragmentShaderInstanceDescriptor* pkDescriptor)
{
    return new NiDX9ShadowWriteShader(pkDescriptor);
}

// Releases the device's shader and empties the wrapper's handle. A null wrapper or one already
// emptied is ignored, so a second call does not release the shader twice.
void NiDX9Renderer::ReleaseVertexShader(NiD3DVertexShader* pkShader)
{
    IDirect3DVertexShader9* hShader = pkShader ? pkShader->GetShaderHandle() : nullptr;
    if (!hShader)
        return;
    // The render state must let go of the handle first, while it is still valid; otherwise it
    // could go on comparing against or binding a shader that no longer exists.
    if (m_spRenderState)
        m_spRenderState->ClearVertexShader(hShader);
    hShader->Release();
    pkShader->SetShaderHandle(nullptr);
}

// Follows the same order as ReleaseVertexShader: the render state lets go, the reference is
// released, and the handle is set to null to make repeated calls harmless.
void NiDX9Renderer::ReleasePixelShader(NiD3DPixelShader* pkShader)
{
    IDirect3DPixelShader9* hShader = pkShader ? pkShader->GetShaderHandle() : nullptr;
    if (!hShader)
        return;
    if (m_spRenderState)
        m_spRenderState->ClearPixelShader(hShader);
    hShader->Release();
    pkShader->SetShaderHandle(nullptr);
}
