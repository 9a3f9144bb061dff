#pragma once
// The engine's Direct3D 9 renderer: the Direct3D object, the system description, the device
// creation parameters and their mapping to Direct3D values.
#include "engine/dx9/NiDX92DBufferData.h"
#include "engine/dx9/NiDX9IndexBufferManager.h"
#include "engine/dx9/NiDX9LightManager.h"
#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/dx9/NiDX9SystemDesc.h"
#include "engine/dx9/NiDX9TextureManager.h"
#include "engine/dx9/NiDX9VertexBufferManager.h"
#include "engine/main/NiFrustum.h"
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiPoint2.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiTransform.h"
#include "engine/main/NiRect.h"
#include "engine/main/NiRenderTargetGroup.h"
#include "engine/main/NiTPointerMap.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiShaderInputRevision.h"
#include "engine/system/NiCriticalSection.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DX9.h"

class NiD3DPixelShader;
class NiD3DShaderInterface;
class NiD3DVertexShader;

#include <map>
#include <vector>

class NiD3DGeometryGroupManager;
class NiD3DShader;
class NiD3DShaderDeclaration;
class NiGeometryBufferData;
class NiGeometryGroup;
class NiSourceTexture;
class NiTriBasedGeom;
class NiVBBlock;

NiSmartPointer(NiDX9Renderer);

class NiDX9Renderer : public NiRenderer
{
    NiDeclareRTTI;

public:
    // Engine frame-buffer formats.
    enum FrameBufferFormat
    {
        FBFMT_UNKNOWN = 0,
        FBFMT_R8G8B8,
        FBFMT_A8R8G8B8,
        FBFMT_X8R8G8B8,
        FBFMT_R5G6B5,
        FBFMT_X1R5G5B5,
        FBFMT_A1R5G5B5,
        FBFMT_A4R4G4B4,
        FBFMT_R3G3B2,
        FBFMT_A8,
        FBFMT_A8R3G3B2,
        FBFMT_X4R4G4B4,
        FBFMT_R16F,
        FBFMT_G16R16F,
        FBFMT_A16B16G16R16F,
        FBFMT_R32F,
        FBFMT_G32R32F,
        FBFMT_A32B32G32R32F,
        FBFMT_NUM = FBFMT_A32B32G32R32F
    };

    // Engine device types (what each selects: GetD3DDevTypeAndFlags).
    enum DeviceDesc
    {
        DEVDESC_PURE = 0,
        DEVDESC_HAL_HWVERTEX,
        DEVDESC_HAL_MIXEDVERTEX,
        DEVDESC_HAL_SWVERTEX,
        DEVDESC_REF,
        DEVDESC_REF_HWVERTEX,
        DEVDESC_REF_MIXEDVERTEX,
        DEVDESC_NUM
    };

    // Creation flags.
    enum
    {
        USE_NOFLAGS = 0x00,
        USE_MANUALDEPTHSTENCIL = 0x01,
        USE_FULLSCREEN = 0x04,
        USE_STENCIL = 0x08,
        USE_16BITBUFFERS = 0x10,
        USE_MULTITHREADED = 0x20,
        USE_FPU_PRESERVE = 0x40
    };

    // Swap effects and presentation intervals of the creation parameters.
    enum
    {
        SWAPEFFECT_DEFAULT = 0,
        SWAPEFFECT_DISCARD = 1,
        SWAPEFFECT_FLIP = 2,
        SWAPEFFECT_COPY = 3
    };
    enum
    {
        PRESENT_INTERVAL_IMMEDIATE = 0,
        PRESENT_INTERVAL_ONE,
        PRESENT_INTERVAL_TWO,
        PRESENT_INTERVAL_THREE,
        PRESENT_INTERVAL_FOUR
    };

    // The value mapping of the creation parameters.
    static D3DFORMAT GetD3DFormatFromFormat(unsigned int uiFormat);
    static unsigned int GetFormatFromD3DFormat(D3DFORMAT eFormat);
    static D3DFORMAT GetCompatibleAdapterFormat(unsigned int uiFormat);
    // Clears the four vertex-processing bits of the behaviour flags, then sets those of the
    // engine device type; false for an invalid type.
    static bool GetD3DDevTypeAndFlags(unsigned int uiDevType, D3DDEVTYPE& eDevType, unsigned int& uiBehaviorFlags);
    static void MapMultisample(unsigned int uiMultisample, D3DMULTISAMPLE_TYPE& eType, DWORD& uiQuality);
    static D3DSWAPEFFECT MapSwapEffect(unsigned int uiSwapEffect, bool bMultisampled);
    static DWORD MapPresentationInterval(unsigned int uiInterval);
    // Bits per pixel of a D3DFORMAT below 118 (the render-target group check); 0 otherwise.
    static unsigned char GetFormatBitDepth(D3DFORMAT eFormat);

    // The Direct3D object: 0 when it exists, -1 when it could not be made.
    static int CreateDirect3D9();
    static void ReleaseDirect3D9();
    static IDirect3D9* GetDirect3D() { return ms_pkD3D9; }
    // Built on first use over the Direct3D object; null when Direct3D is missing.
    static const NiDX9SystemDescription* GetSystemDesc();

    static void SetLastErrorString(const char* pcError);
    // "PURE", " MT", " HWVP", " MIXVP", " SWVP" for the behaviour flags present, in that order.
    static const char* GetVertexProcessingText(unsigned int uiBehaviorFlags, char* pcText, unsigned int uiSize);
    static const char* GetLastErrorString() { return ms_acErrorString; }

    // Where Direct3DCreate9 comes from: the linked platform function unless a test installs its
    // own (null puts the linked one back on the next CreateDirect3D9).
    typedef IDirect3D9* (*Direct3DCreate9Function)(UINT uiSDKVersion);
    static void SetDirect3DCreate9Function(Direct3DCreate9Function pfnCreate);

    static NiCriticalSection& GetD3DLock() { return ms_kD3DCriticalSection; }

    // Fills the presentation parameters of one mode over an adapter and device description; false (with the last-error text) when the
    // adapter cannot make it.
    static bool BuildPresentParams(const NiDX9AdapterDesc* pkAdapterDesc, const NiDX9DeviceDesc* pkDeviceDesc,
                                   unsigned int uiAdapter, D3DDEVTYPE eDevType, HWND hWnd, unsigned int uiWidth,
                                   unsigned int uiHeight, unsigned int uiUseFlags, unsigned int uiMultisample,
                                   unsigned int uiFBFormat, unsigned int uiDSFormat, unsigned int uiBackBufferCount,
                                   unsigned int uiSwapEffect, unsigned int uiRefreshRate,
                                   unsigned int uiPresentationInterval, D3DPRESENT_PARAMETERS& kParams);

    // Creation: null (with the last-error text) when no device can be made.
    static NiDX9Renderer* Create(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags, HWND hDeviceWnd,
                                 HWND hFocusWnd, unsigned int uiAdapter = D3DADAPTER_DEFAULT,
                                 unsigned int uiDevType = DEVDESC_PURE, unsigned int uiFBFormat = FBFMT_UNKNOWN,
                                 unsigned int uiDSFormat = 0,
                                 unsigned int uiPresentationInterval = PRESENT_INTERVAL_ONE,
                                 unsigned int uiSwapEffect = SWAPEFFECT_DEFAULT, unsigned int uiMultisample = 0,
                                 unsigned int uiBackBufferCount = 1, unsigned int uiRefreshRate = 0);
    ~NiDX9Renderer() override;

    // 2 running with the new parameters, 1 running again with the former ones, 0 not reset.
    unsigned int Recreate(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags, HWND hWnd,
                          unsigned int uiFBFormat, unsigned int uiDSFormat, unsigned int uiPresentationInterval,
                          unsigned int uiSwapEffect, unsigned int uiMultisample, unsigned int uiBackBufferCount,
                          unsigned int uiRefreshRate);
    bool ResetDevice();
    // True when the device is usable this frame.
    bool LostDeviceRestore();
    bool IsDeviceLost() const { return m_bDeviceLost; }
    unsigned int GetResetCounter() const { return m_uiResetCounter; }

    typedef bool (*RESETNOTIFYFUNC)(bool bBeforeReset, void* pvData);
    typedef bool (*LOSTDEVICENOTIFYFUNC)(void* pvData);
    unsigned int AddResetNotificationFunc(RESETNOTIFYFUNC pfnNotify, void* pvData);
    bool RemoveResetNotificationFunc(RESETNOTIFYFUNC pfnNotify);
    unsigned int AddLostDeviceNotificationFunc(LOSTDEVICENOTIFYFUNC pfnNotify, void* pvData);
    bool RemoveLostDeviceNotificationFunc(LOSTDEVICENOTIFYFUNC pfnNotify);

    IDirect3DDevice9* GetD3DDevice() const { return m_pkD3DDevice9; }
    // The camera as last set: view, camera world and projection matrices, near plane and depth
    // range, and the right and up vectors of the world and of the current model space.
    const D3DMATRIX& GetD3DView() const { return m_kD3DView; }
    const D3DMATRIX& GetInvView() const { return m_kInvView; }
    const D3DMATRIX& GetD3DProj() const { return m_kD3DProj; }
    // Moves each time the camera is set (the three matrices above may have changed).
    unsigned int GetCameraRevision() const { return m_uiCameraRevision; }
    // Renewed with the camera revision, and never given twice (see NiShaderInputRevision): it
    // names the camera data as it is.
    uint64_t GetCameraStamp() const { return m_uiCameraStamp; }
    // A shader constant whose value the camera alone decides (mappings 1 to 24 that read no
    // world matrix), as the constant maps computed it for the camera revision kept with it;
    // null for another mapping.
    struct CameraConstant
    {
        unsigned int m_uiRevision = 0;
        float m_afValue[16] = {};
    };
    static constexpr unsigned int CAMERA_CONSTANT_MAPPINGS = 25;
    CameraConstant* GetCameraConstant(unsigned int uiMapping)
    {
        return uiMapping < CAMERA_CONSTANT_MAPPINGS ? &m_akCameraConstants[uiMapping] : nullptr;
    }
    float GetNearDepth() const { return m_fNearDepth; }
    float GetDepthRange() const { return m_fDepthRange; }
    const NiPoint3& GetCameraRight() const { return m_kCamRight; }
    const NiPoint3& GetCameraUp() const { return m_kCamUp; }
    // The camera's right and up in the model space of the last model transform set (worked out
    // when asked for: most draws never ask).
    const NiPoint3& GetModelCameraRight() const
    {
        UpdateModelCamera();
        return m_kModelCamRight;
    }
    const NiPoint3& GetModelCameraUp() const
    {
        UpdateModelCamera();
        return m_kModelCamUp;
    }
    const NiRenderTargetGroup* GetCurrentOnscreenRenderTargetGroup() const { return m_pkCurrOnscreenRenderTargetGroup; }
    unsigned int GetPresentListLength() const { return m_kBuffersToUseAtDisplayFrame.GetSize(); }
    const D3DCAPS9& GetDeviceCaps() const { return m_kD3DCaps9; }
    // The presentation parameters kept by the default group's back buffer.
    const D3DPRESENT_PARAMETERS& GetPresentParams() const;
    unsigned int GetAdapter() const { return m_uiAdapter; }
    D3DDEVTYPE GetDevType() const { return m_eDevType; }
    unsigned int GetBehaviorFlags() const { return m_uiBehaviorFlags; }
    D3DFORMAT GetAdapterFormat() const { return m_eAdapterFormat; }
    bool GetSWVertexCapable() const { return m_bSWVertexCapable; }
    bool GetSWVertexSwitchable() const { return m_bSWVertexSwitchable; }
    unsigned int GetPixelShaderVersion() const { return m_uiHWPixelShaderVersion; }
    unsigned int GetVertexShaderVersion() const { return m_uiHWVertexShaderVersion; }
    unsigned int GetMaxStreams() const { return m_uiMaxStreams; }
    unsigned int GetMaxVertexBlendMatrices() const { return m_uiMaxNumBlendMatrices; }
    bool GetMipmapCubeMaps() const { return m_bMipmapCubeMaps; }
    bool GetDynamicTexturesCapable() const { return m_bDynamicTexturesCapable; }
    unsigned int GetProjectedTextureFlags() const { return m_uiProjectedTextureFlags; }
    unsigned int GetMaxTextureBlendStages() const { return m_uiMaxTextureBlendStages; }
    unsigned int GetMaxSamplers() const { return m_uiMaxSamplers; }
    NiDX9RenderState* GetRenderState() const { return m_spRenderState; }
    // The program's Direct3D shader is released (and unbound when bound); its handle becomes null.
    void ReleaseVertexShader(NiD3DVertexShader* pkShader);
    void ReleasePixelShader(NiD3DPixelShader* pkShader);
    NiDX9VertexBufferManager* GetVBManager() const { return m_spVBManager; }
    NiDX9IndexBufferManager* GetIBManager() const { return m_spIBManager; }
    NiD3DGeometryGroupManager* GetGeometryGroupManager() const { return m_pkGeometryGroupManager; }
    NiGeometryGroup* GetDefaultGeometryGroup() const { return m_pkDefaultGroup; }
    NiGeometryGroup* GetDynamicGeometryGroup() const { return m_pkDynamicGroup; }
    // Texture formats: table 0 plain textures, 1 render-target textures, 2 cube maps,
    // 3 render-target cube maps; each indexed by the engine texture-format index, null where
    // the device cannot make that format.
    enum
    {
        TEXUSE_TEX = 0,
        TEXUSE_RENDERED_TEX = 1,
        TEXUSE_CUBE = 2,
        TEXUSE_RENDERED_CUBE = 3,
        TEXUSE_NUM = 4
    };
    const NiPixelFormat* const* GetTextureFormatTable(unsigned int uiUsage) const;
    const NiPixelFormat* GetDefaultTextureFormat(unsigned int uiUsage) const;
    NiPixelData* GetDefaultTextureData(unsigned int uiUsage) const;
    unsigned int GetDefaultTextureFormatIndex() const { return m_uiDefaultTextureFormatIndex; }
    NiSourceTexture* GetStepTexture() const;
    // The Direct3D object accepts a texture of this format and resource type (usage 0).
    bool CheckTextureFormat(D3DFORMAT eFormat, D3DRESOURCETYPE eType) const;

    NiDX9TextureManager* GetTextureManager() const { return m_spTextureManager; }
    NiDX9LightManager* GetLightManager() const { return m_pkLightManager; }
    void* LockDynamicTexture(NiTexture::RendererData* pkData, int& iPitch) override;
    bool UnLockDynamicTexture(NiTexture::RendererData* pkData) override;
    // Called by the data of each kind as it is deleted: the texture loses its data pointer and
    // its entry in the renderer's map of that kind.
    // (A texture being destroyed is no longer of its own class: these take the base.)
    void RemoveRenderedTextureData(NiTexture* pkTexture);
    void RemoveRenderedCubeMapData(NiTexture* pkCubeMap);
    void RemoveDynamicTextureData(NiTexture* pkTexture);
    // Textures in the maps of rendered textures, cube maps and dynamic textures (with or without data).
    unsigned int GetDeviceTextureCount() const
    {
        return static_cast<unsigned int>(m_kRenderedTextures.size() + m_kRenderedCubeMaps.size() +
                                         m_kDynamicTextures.size());
    }

    // Queues an unskinned triangle geometry of static or mutable data for packing at the next
    // frame's start (volatile data is packed when drawn); any thread.
    bool PrecacheGeometry(NiGeometry* pkGeometry, unsigned int uiBonesPerPartition,
                          unsigned int uiBonesPerVertex) override;
    // Packs the queued geometry into its buffers (called at the start of each frame).
    void PerformPrecache();
    // Requests waiting in the precache queue (one per stream).
    unsigned int GetPrecacheQueueLength() const;

    // Drawing services of the shaders. Packing answers false when the buffers cannot be made or
    // filled (the draw then uses what the buffer data holds).
    bool PackGeometryBuffer(NiGeometryBufferData* pkBuffData, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                            NiD3DShaderDeclaration* pkDecl, bool bForce);
    bool PackSkinnedGeometryBuffer(NiGeometryBufferData* pkBuffData, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                   NiSkinPartition::Partition* pkPartition, NiD3DShaderDeclaration* pkDecl,
                                   bool bForce);
    // Makes ready ahead of its first draw an unskinned triangle geometry of volatile data (streamed
    // through the dynamic buffers, packed whole at each draw; the precache passes it over): what
    // that draw would make is made now, with the states the geometry holds (the shader chosen,
    // its buffer data, declaration, streams and their strides, an index buffer for its whole
    // list) and the vertex-buffer manager's lock copy reserved for all of its vertices; nothing is
    // packed or drawn. False when the geometry is not such a one or a part could not be made.
    bool PrepareStreamedGeometry(NiGeometry* pkGeometry);
    // The world matrix of the transform (sent as D3DTS_WORLD when asked) and the camera's
    // right and up vectors in its model space.
    void SetModelTransform(const NiTransform& kWorld, bool bPush = true);
    void SetSkinnedModelTransforms(const NiSkinInstance* pkSkin, const NiSkinPartition::Partition* pkPartition,
                                   const NiTransform& kWorld);
    // The skin instance's bone-matrix palette (rows 3 or 4 per bone), once per frame and row count.
    void CalculateBoneMatrices(const NiSkinInstance* pkSkin, const NiTransform& kWorld, bool bTranspose,
                               unsigned int uiRows, bool bWorldSeparate);
    bool IsHardwareSkinned(NiGeometry* pkGeometry, NiD3DShader* pkShader);
    // The world matrix of an engine transform: the transposed rotation times the scale, then the
    // translation as the fourth row.
    static void WorldMatrixFromTransform(const NiTransform& kWorld, D3DMATRIX& kMatrix);
    const D3DMATRIX& GetD3DWorld() const { return m_kD3DWorld; }
    // Whether every pass sends the model transform again (else only the first).
    bool GetModelTransformEveryPass() const { return m_bModelTransformEveryPass; }
    void SetModelTransformEveryPass(bool bEvery) { m_bModelTransformEveryPass = bEvery; }
    // The shader that draws the geometry: its active material's, else the current default
    // material's, else the error shader (null when none of them is a Direct3D shader).
    NiD3DShader* FindShader(NiGeometry* pkGeometry);
    void Do_BatchRenderShape(NiTriShape* pkShape) override;
    void Do_BatchRenderStrips(NiTriStrips* pkStrips) override;
    void Do_BeginBatch(NiPropertyState* pkPropertyState, NiDynamicEffectState* pkEffectState) override;
    void Do_EndBatch() override;
    unsigned int GetBatchLength() const;

    // The renderer lock, then the precache lock; released in the reverse order.
    void LockPrecacheMutex();
    void UnlockPrecacheMutex();

    // The device's vertex declaration of the elements (up to and with the end element, uiCount
    // of them), one for each list: every shader declaration of one vertex layout shares it. The
    // caller gets a reference of its own; null when the device makes none. The renderer keeps
    // its reference until it goes.
    IDirect3DVertexDeclaration9* AcquireVertexDeclaration(const D3DVERTEXELEMENT9* pkElements, unsigned int uiCount);
    unsigned int GetVertexDeclarationCount() const;

    // NiRenderer slots of this renderer.
    const char* GetDriverInfo() const override;
    unsigned int GetFlags() const override { return m_uiRendFlags; }
    void SetDepthClear(float fZClear) override;
    float GetDepthClear() const override { return m_fZClear; }
    void SetBackgroundColor(const NiColorA& kColor) override;
    void SetBackgroundColor(const NiColor& kColor) override;
    void GetBackgroundColor(NiColorA& kColor) const override;
    void SetStencilClear(unsigned int uiClear) override { m_uiStencilClear = uiClear; }
    unsigned int GetStencilClear() const override { return m_uiStencilClear; }
    bool ValidateRenderTargetGroup(NiRenderTargetGroup* pkTarget) override;
    bool IsDepthBufferCompatible(Ni2DBuffer* pkBuffer, NiDepthStencilBuffer* pkDSBuffer) override;
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override;
    const NiRenderTargetGroup* GetCurrentRenderTargetGroup() const override;
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override;
    Ni2DBuffer* GetDefaultBackBuffer() const override;
    const NiPixelFormat* FindClosestPixelFormat(NiTexture::FormatPrefs& kFmtPrefs) const override;
    const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat* pkFrontBufferFormat,
                                                       unsigned int uiDepthBPP,
                                                       unsigned int uiStencilBPP) const override;
    using NiRenderer::FindClosestDepthStencilFormat;
    unsigned int GetMaxBuffersPerRenderTargetGroup() const override { return m_uiMaxNumRenderTargets; }
    bool GetIndependentBufferBitDepths() const override { return m_bIndependentBitDepths; }
    void ResetDefaultMaterial() override;
    NiMaterial* GetDefaultShaderMaterial() const override { return m_spDefaultMaterial; }
    NiShader* GetDefaultShader() const { return m_spDefaultShader; }
    // The Direct3D shaders registered with the renderer (not owned): they hear of device loss
    // and reset. A shader is listed once.
    void RegisterD3DShader(NiD3DShaderInterface* pkShader);
    void UnregisterD3DShader(NiD3DShaderInterface* pkShader);
    const NiTPointerList<NiD3DShaderInterface*>& GetD3DShaders() const { return m_kD3DShaders; }
    // Every registered shader destroys its renderer data, is unbound and unregistered.
    void ReleaseD3DShaders();
    bool PrecacheTexture(NiTexture* pkTexture, bool bPixelDataPrecache, bool bReleasePixelData) override;
    bool SetMipmapSkipLevel(unsigned int uiSkip) override;
    unsigned int GetMipmapSkipLevel() const override { return ms_uiSkipLevel; }
    void PurgeGeometryData(NiGeometryData* pkData) override;
    void PurgeMaterial(NiMaterialProperty* pkMaterial) override;
    void PurgeEffect(NiDynamicEffect* pkEffect) override;
    void PurgeScreenTextureRendererData(NiScreenTexture* pkScreenTexture) override;
    void PurgeSkinPartitionRendererData(NiSkinPartition* pkSkinPartition) override;
    void PurgeSkinInstance(NiSkinInstance* pkSkinInstance) override;
    bool PurgeTexture(NiTexture* pkTexture) override;
    bool PurgeAllTextures(bool bPurgeLocked) override;
    NiPixelData* TakeScreenShot(const NiRect<unsigned int>* pkScreenRect, const NiRenderTargetGroup* pkTarget) override;
    // Kind FORMAT_PNG or FORMAT_JPEG; a bare file name is written in the current folder, a
    // missing folder is made. False on a lost device.
    bool SaveScreenShot(const char* pcFilename, unsigned int uiFormat) override;
    bool FastCopy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiRect<unsigned int>* pkSrcRect,
                  unsigned int uiDestX, unsigned int uiDestY) override;
    bool Copy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiRect<unsigned int>* pkSrcRect,
              const NiRect<unsigned int>* pkDestRect, unsigned int uiFilterMode) override;
    bool GetLeftRightSwap() const override;
    bool SetLeftRightSwap(bool bSwap) override;
    float GetMaxFogValue() const override;
    void SetMaxFogValue(float fFogVal) override;
    bool CreateSourceTextureRendererData(NiSourceTexture* pkTexture) override;
    bool CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture, unsigned int uiMultiSample) override;
    bool CreateSourceCubeMapRendererData(NiSourceCubeMap* pkCubeMap) override;
    bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap* pkCubeMap) override;
    bool CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture) override;
    void CreatePaletteRendererData(NiPalette* pkPalette) override;
    bool CreateDepthStencilRendererData(NiDepthStencilBuffer* pkBuffer, const NiPixelFormat* pkFormat,
                                        unsigned int uiMultiSample) override;
    NiShaderDeclaration* CreateShaderDeclaration(unsigned int uiMaxEntries, unsigned int uiNumStreams) override;
    NiShader* CreateFragmentShader(NiFragmentShaderInstanceDescriptor* pkDescriptor) override;
    void SetDefaultProgramCache(NiFragmentMaterial* pkMaterial, bool bAutoWriteToDisk, bool bWriteDebugFile, bool bLoad,
                                bool bLocked, const char* pcWorkingDir) override;
    using NiRenderer::SetDefaultProgramCache;
    NiShader* CreateShadowWriteShader(NiFragmentShaderInstanceDescriptor* pkDescriptor) override;
    void SetShadowWriteCullFromStencil(bool bCull) override;
    void Do_RenderShape(NiTriShape* pkShape) override;
    void Do_RenderTristrips(NiTriStrips* pkStrips) override;
    void Do_RenderPoints(NiParticles* pkParticles) override;
    void Do_RenderLines(NiLines* pkLines) override;
    void Do_RenderScreenTexture(NiScreenTexture* pkScreenTexture) override;
    bool Do_BeginFrame() override;
    bool Do_EndFrame() override;
    bool Do_DisplayFrame() override;
    void Do_ClearBuffer(const NiRect<float>* pkR, unsigned int uiMode) override;
    void Do_SetCameraData(const NiPoint3& kWorldLoc, const NiPoint3& kWorldDir, const NiPoint3& kWorldUp,
                          const NiPoint3& kWorldRight, const NiFrustum& kFrustum, const NiRect<float>& kPort) override;
    void Do_SetScreenSpaceCameraData(const NiRect<float>* pkPort) override;
    void Do_GetCameraData(NiPoint3& kWorldLoc, NiPoint3& kWorldDir, NiPoint3& kWorldUp, NiPoint3& kWorldRight,
                          NiFrustum& kFrustum, NiRect<float>& kPort) override;
    bool Do_BeginUsingRenderTargetGroup(NiRenderTargetGroup* pkTarget, unsigned int uiClearMode) override;
    bool Do_EndUsingRenderTargetGroup() override;

protected:
    NiDX9Renderer();
    bool Initialize(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags, HWND hDeviceWnd,
                    HWND hFocusWnd, unsigned int uiAdapter, unsigned int uiDevType, unsigned int uiFBFormat,
                    unsigned int uiDSFormat, unsigned int uiPresentationInterval, unsigned int uiSwapEffect,
                    unsigned int uiMultisample, unsigned int uiBackBufferCount, unsigned int uiRefreshRate);
    bool InitializeDeviceCaps();
    // The presentation parameters of a mode for this renderer's adapter and device type.
    bool InitializePresentParams(HWND hWnd, unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags,
                                 unsigned int uiMultisample, unsigned int uiFBFormat, unsigned int uiDSFormat,
                                 unsigned int uiBackBufferCount, unsigned int uiSwapEffect, unsigned int uiRefreshRate,
                                 unsigned int uiPresentationInterval, D3DPRESENT_PARAMETERS& kParams) const;

    D3DPRESENT_PARAMETERS& PresentParams();
    // The buffer, texture, geometry-group and light managers: made with the device, their
    // default-pool objects let go before a reset, deleted with the renderer.
    void CreateResourceManagers();
    void ReleaseResourceDeviceObjects();
    void ReleaseDynamicGeometry();
    void DestroyResourceManagers();
    // The four format tables, their defaults and default images, the engine's default texture
    // format and the step texture; false when plain textures have no format at all.
    bool InitializeTextureDefaults();
    void InitializeTextureFormats(unsigned int uiUsage, bool bRenderTarget, D3DRESOURCETYPE eType);
    void ReleaseTextureFormats();
    // Default-pool textures go before a reset (their textures stay in the maps without data)
    // and are made again after it.
    void ReleaseDeviceTextures();
    void RecreateDeviceTextures();
    // The default group's back buffer and depth/stencil data.
    NiDX9OnscreenBufferData* GetDefaultOnscreenData() const;
    NiDX92DBufferData* GetDefaultDepthStencilData() const;

    // Device.
    IDirect3DDevice9* m_pkD3DDevice9 = nullptr;
    D3DCAPS9 m_kD3DCaps9;
    HWND m_hDeviceWnd = nullptr;
    HWND m_hFocusWnd = nullptr;
    unsigned int m_uiAdapter = 0;
    D3DDEVTYPE m_eDevType = D3DDEVTYPE_HAL;
    unsigned int m_uiBehaviorFlags = 0;
    D3DFORMAT m_eAdapterFormat = D3DFMT_UNKNOWN;
    const NiDX9AdapterDesc* m_pkAdapterDesc = nullptr;
    const NiDX9DeviceDesc* m_pkDeviceDesc = nullptr;
    bool m_bSWVertexCapable = false;
    bool m_bSWVertexSwitchable = false;
    unsigned int m_auiCreateParams[14] = {};
    D3DPRESENT_PARAMETERS m_kPresentParams;
    bool m_bDeviceLost = false;
    unsigned int m_uiResetCounter = 0;
    mutable char m_acDriverDesc[512] = "";
    char m_acBehavior[32] = "";

    NiDX9RenderStatePtr m_spRenderState;

    // The fixed-function default shader (none until that shader is built) and the material
    // over it, the one devices without 2.0 shaders draw with.
    NiShaderPtr m_spDefaultShader;
    NiSingleShaderMaterialPtr m_spDefaultMaterial;
    NiTPointerList<NiD3DShaderInterface*> m_kD3DShaders;
    // Resource managers made with the device.
    NiDX9VertexBufferManagerPtr m_spVBManager;
    NiDX9IndexBufferManagerPtr m_spIBManager;
    NiD3DGeometryGroupManager* m_pkGeometryGroupManager = nullptr;
    NiGeometryGroup* m_pkDefaultGroup = nullptr;
    NiGeometryGroup* m_pkDynamicGroup = nullptr;
    NiPixelFormat* m_aapkTextureFormats[TEXUSE_NUM][22] = {};
    const NiPixelFormat* m_apkDefaultTextureFormat[TEXUSE_NUM] = {};
    NiPixelDataPtr m_aspDefaultTextureData[TEXUSE_NUM];
    unsigned int m_uiDefaultTextureFormatIndex = 22;
    NiObjectPtr m_spStepTexture;
    NiDX9TextureManagerPtr m_spTextureManager;
    NiDX9LightManager* m_pkLightManager = nullptr;
    // One queued precache request: one stream of one geometry (or partition), kept by the
    // vertex-buffer block its chip lies in (null for chips of their own).
    struct PrePackObject
    {
        NiGeometryData* m_pkData;
        NiSkinInstance* m_pkSkin;
        NiSkinPartition::Partition* m_pkPartition;
        // Held: the geometry may drop or replace its declaration before the frame packs it.
        NiPointer<NiD3DShaderDeclaration> m_pkDecl;
        unsigned int m_uiBonesPerPartition;
        unsigned int m_uiBonesPerVertex;
        NiGeometryBufferData* m_pkBuffData;
        unsigned int m_uiStream;
        PrePackObject* m_pkNext;
    };
    // Requests by block (guarded by the precache lock; purges remove entries).
    std::map<NiVBBlock*, PrePackObject*> m_kPrecacheQueue;
    // Fills the buffer data's counts and makes its streams' chips; false when one cannot be had.
    bool CreateGeometryBufferData(NiGeometryBufferData* pkBuffData, NiGeometryData* pkData,
                                  NiSkinPartition::Partition* pkPartition, NiD3DShaderDeclaration* pkDecl);
    bool PrecacheShape(NiGeometryData* pkData, NiD3DShaderDeclaration* pkDecl, unsigned int uiBonesPerPartition,
                       unsigned int uiBonesPerVertex);
    bool PrecacheSkinnedGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkin, NiD3DShaderDeclaration* pkDecl,
                                 unsigned int uiBonesPerPartition, unsigned int uiBonesPerVertex);
    void QueuePrecacheStreams(NiGeometryBufferData* pkBuffData, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                              NiSkinPartition::Partition* pkPartition, NiD3DShaderDeclaration* pkDecl,
                              unsigned int uiBonesPerPartition, unsigned int uiBonesPerVertex);
    void PackPrecacheRequest(PrePackObject* pkRequest, void* pvDest);
    void ReleasePrecachedData(NiGeometryData* pkData, NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition);
    // Drops the queued requests of the data (or partition buffer data) being purged.
    void RemoveFromPrecacheQueue(const void* pvDataOrBuffer);
    void ClearPrecacheQueue();

    // Drawing.
    void DrawPrimitive(NiGeometry* pkGeometry, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                       const NiTransform& kWorld, const NiBound& kWorldBound, NiGeometryBufferData* pkBuffData,
                       NiD3DShader* pkShader);
    void DrawSkinnedPrimitive(NiGeometry* pkGeometry, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                              NiD3DShader* pkShader);
    void DrawBufferData(const NiGeometryBufferData* pkBuffData);
    void RenderTriBased(NiTriBasedGeom* pkGeometry);
    // The shader of the renderer's own default material (the error shader without one).
    NiD3DShader* GetDefaultMaterialShader(NiGeometry* pkGeometry);
    // The pass loop over a vertex stream of its own (particles and lines).
    // The shared index buffer is bound here, never kept in the buffer data.
    void DrawOwnStream(NiGeometry* pkGeometry, NiGeometryBufferData* pkBuffData, IDirect3DIndexBuffer9* pkIB,
                       NiD3DShader* pkShader);
    void AddToBatch(NiTriBasedGeom* pkGeometry);
    void PackScreenTexture(NiScreenTexture* pkScreenTexture);
    void BuildScreenTextureVertices(NiScreenTexture* pkScreenTexture, unsigned int uiDirty);
    struct BatchNode
    {
        NiGeometry* m_pkGeometry;
        NiSkinPartition::Partition* m_pkPartition;
        NiGeometryBufferData* m_pkBuffData;
        BatchNode* m_pkNext;
    };
    BatchNode* m_pkBatchHead = nullptr;
    BatchNode* m_pkBatchTail = nullptr;
    BatchNode* m_pkFreeBatchNodes = nullptr;
    NiD3DShader* m_pkBatchShader = nullptr;
    NiPropertyState* m_pkBatchProp = nullptr;
    NiDynamicEffectState* m_pkBatchEffects = nullptr;
    void FreeBatchNodes();
    D3DMATRIX m_kD3DWorld = {};
    bool m_bModelTransformEveryPass = false;
    // The last bone palette's root-parent-to-skin transform and root parent's world transform, and
    // the first times the inverse of the second (CalculateBoneMatrices): the parts of one model
    // share a root parent and, made in one pose, the transform to it.
    NiTransform m_kKeptRootWorld;
    NiTransform m_kKeptRootParentToSkin;
    NiTransform m_kKeptSkinFromRootWorld;
    bool m_bKeptSkinFromRootWorld = false;
    // The last palette's geometry world, the skin-to-world transform it made with the one above
    // and that transform's device matrix.
    NiTransform m_kKeptGeometryWorld;
    NiTransform m_kKeptSkinToWorld;
    float m_afKeptSkinToWorld[16] = {};
    bool m_bKeptSkinToWorld = false;
    // The screen-texture path's own property state and scratch arrays.
    NiPropertyStatePtr m_spScreenTextureState;
    std::vector<NiPoint2> m_kScreenPositions;
    std::vector<NiColorA> m_kScreenColors;
    std::vector<NiPoint2> m_kScreenTexCoords;
    std::vector<unsigned short> m_kScreenIndices;
    std::map<NiTexture*, NiTexture::RendererData*> m_kRenderedTextures;
    std::map<NiTexture*, NiTexture::RendererData*> m_kRenderedCubeMaps;
    std::map<NiTexture*, NiTexture::RendererData*> m_kDynamicTextures;

    // Frames and render targets.
    // W and H of buffer 0 of the current group (0 x 0 without one).
    void GetCurrentTargetSize(unsigned int& uiWidth, unsigned int& uiHeight) const;
    // A viewport rectangle (0..1, top the larger) over a target, in whole pixels.
    static void ViewportFromRect(const NiRect<float>& kPort, unsigned int uiWidth, unsigned int uiHeight,
                                 D3DVIEWPORT9& kViewport);
    NiRenderTargetGroupPtr m_spDefaultRenderTargetGroup;
    NiRenderTargetGroup* m_pkCurrRenderTargetGroup = nullptr;
    NiRenderTargetGroup* m_pkCurrOnscreenRenderTargetGroup = nullptr;
    NiTPointerList<NiDX92DBufferDataPtr> m_kBuffersToUseAtDisplayFrame;
    mutable NiTPointerMap<unsigned int, NiPixelFormat*> m_kDepthStencilFormats;

    // Camera.
    D3DMATRIX m_kD3DView;
    D3DMATRIX m_kInvView;
    D3DMATRIX m_kD3DProj;
    unsigned int m_uiCameraRevision = 1;
    uint64_t m_uiCameraStamp = NiShaderInputRevision::NewStamp();
    CameraConstant m_akCameraConstants[CAMERA_CONSTANT_MAPPINGS];
    NiPoint3 m_kCamRight = NiPoint3(1.0f, 0.0f, 0.0f);
    NiPoint3 m_kCamUp = NiPoint3(0.0f, 1.0f, 0.0f);
    mutable NiPoint3 m_kModelCamRight = NiPoint3(1.0f, 0.0f, 0.0f);
    mutable NiPoint3 m_kModelCamUp = NiPoint3(0.0f, 1.0f, 0.0f);
    // The rotation and scale of the model transform the two above are still to be worked out
    // for (while m_bModelCameraStale).
    NiMatrix3 m_kModelCamRotate;
    float m_fModelCamScale = 1.0f;
    mutable bool m_bModelCameraStale = false;
    void UpdateModelCamera() const;
    float m_fNearDepth = 0.1f;
    float m_fDepthRange = 100.0f;
    NiFrustum m_kCachedFrustum;
    NiRect<float> m_kCachedPort;
    D3DVIEWPORT9 m_kD3DPort = {0, 0, 1, 1, 0.0f, 1.0f};

    // Capabilities.
    unsigned int m_uiRendFlags = 0;
    unsigned int m_uiMaxNumBlendMatrices = 0;
    unsigned int m_uiMaxStreams = 0;
    unsigned int m_uiHWPixelShaderVersion = 0;
    unsigned int m_uiHWVertexShaderVersion = 0;
    bool m_bMipmapCubeMaps = false;
    bool m_bDynamicTexturesCapable = false;
    unsigned int m_uiMaxNumRenderTargets = 1;
    bool m_bIndependentBitDepths = false;
    bool m_bMRTPostPixelShaderBlending = false;
    unsigned int m_uiProjectedTextureFlags = 0;
    unsigned int m_uiMaxTextureBlendStages = 0;
    unsigned int m_uiMaxSimultaneousTextures = 0;
    unsigned int m_uiMaxSamplers = 0;

    // Clear values and small states.
    unsigned int m_uiBackground = 0xFF808080;
    float m_fZClear = 1.0f;
    unsigned int m_uiStencilClear = 0;
    bool m_bLeftRightSwap = false;
    float m_fMaxFogValue = 1.0f;

    // Notifications.
    NiTPrimitiveArray<RESETNOTIFYFUNC> m_kResetNotifyFuncs;
    NiTPrimitiveArray<void*> m_kResetNotifyFuncData;
    NiTPrimitiveArray<LOSTDEVICENOTIFYFUNC> m_kLostDeviceNotifyFuncs;
    NiTPrimitiveArray<void*> m_kLostDeviceNotifyFuncData;

    static unsigned int ms_uiSkipLevel;

private:
    struct VertexDeclarationEntry
    {
        std::vector<D3DVERTEXELEMENT9> kElements;
        IDirect3DVertexDeclaration9* pkDeclaration;
    };
    std::vector<VertexDeclarationEntry> m_kVertexDeclarations;
    mutable NiCriticalSection m_kVertexDeclarationCriticalSection;
    void ReleaseVertexDeclarations();

    static IDirect3D9* ms_pkD3D9;
    static Direct3DCreate9Function ms_pfnD3DCreate9;
    static bool ms_bCreateFunctionInstalled;
    static NiDX9SystemDescription* ms_pkSystemDesc;
    static char ms_acErrorString[256];
    static NiCriticalSection ms_kD3DCriticalSection;
};

// Saves the device's render target 0 to the file in the D3DX image format; false (nothing
// saved) when the target cannot be had or written.
bool SaveRenderTargetToFile(IDirect3DDevice9* pkDevice, const char* pcFileName, D3DXIMAGE_FILEFORMAT eFormat);
