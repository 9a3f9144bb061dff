#pragma once

#include "engine/main/NiAccumulator.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiObject.h"
#include "engine/main/NiShader.h"
#include "engine/main/NiTexture.h"
#include "engine/system/NiCriticalSection.h"

#include <cstdint>

class NiCamera;
class NiColor;
class NiColorA;
class NiDepthStencilBuffer;
class NiDynamicEffect;
class NiDynamicEffectState;
class NiFrustum;
class NiGeometry;
class NiGeometryData;
class NiLines;
class NiMaterialProperty;
class NiParticles;
class NiPixelData;
class NiPixelFormat;
class NiPoint3;
class NiPropertyState;
class NiRenderTargetGroup;
class Ni2DBuffer;
class NiScreenTexture;
class NiSkinInstance;
class NiSkinPartition;
class NiTexture;
class NiTriShape;
class NiTriStrips;
class NiSourceTexture;
class NiRenderedTexture;
class NiSourceCubeMap;
class NiRenderedCubeMap;
class NiDynamicTexture;
class NiPalette;
class NiFragmentMaterial;
class NiShaderDeclaration;
template <class T>
class NiRect;

NiSmartPointer(NiRenderer);

// The abstract interface through which the engine draws. One renderer exists
// at a time; the base keeps the frame state, the locks, the default material,
// the error shader and the sorter, and wraps the implementation's operations
// in the frame-state rules.
class NiRenderer : public NiObject
{
    NiDeclareRTTI;
    NiDeclareViewerStrings;

public:
    enum FrameState
    {
        FRAMESTATE_OUTSIDE_FRAME = 0,
        FRAMESTATE_INSIDE_FRAME = 1,
        FRAMESTATE_INSIDE_OFFSCREEN_FRAME = 2,
        FRAMESTATE_WAITING_FOR_DISPLAY = 3
    };

    NiRenderer();
    ~NiRenderer() override;

    static NiRenderer* GetRenderer() { return ms_pkRenderer; }
    // Clears the singleton pointer (engine shutdown).
    static void ClearRenderer() { ms_pkRenderer = nullptr; }

    // Device description and clear values.
    virtual const char* GetDriverInfo() const = 0;
    // Bits of GetFlags.
    enum
    {
        CAPS_HARDWARESKINNING = 0x2
    };
    virtual unsigned int GetFlags() const = 0;
    virtual void SetDepthClear(float fZClear) = 0;
    virtual float GetDepthClear() const = 0;
    virtual void SetBackgroundColor(const NiColorA& kColor) = 0;
    virtual void SetBackgroundColor(const NiColor& kColor) = 0;
    virtual void GetBackgroundColor(NiColorA& kColor) const = 0;
    virtual void SetStencilClear(unsigned int uiClear) = 0;
    virtual unsigned int GetStencilClear() const = 0;

    // Render targets.
    virtual bool ValidateRenderTargetGroup(NiRenderTargetGroup* pkTarget) = 0;
    virtual bool IsDepthBufferCompatible(Ni2DBuffer* pkBuffer, NiDepthStencilBuffer* pkDSBuffer) = 0;
    virtual NiRenderTargetGroup* GetDefaultRenderTargetGroup() const = 0;
    virtual const NiRenderTargetGroup* GetCurrentRenderTargetGroup() const = 0;
    virtual NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const = 0;
    virtual Ni2DBuffer* GetDefaultBackBuffer() const = 0;
    // The closest texture pixel format the renderer offers for the preferences; null when none.
    virtual const NiPixelFormat* FindClosestPixelFormat(NiTexture::FormatPrefs& kFmtPrefs) const = 0;
    virtual const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat* pkFrontBufferFormat,
                                                               unsigned int uiDepthBPP,
                                                               unsigned int uiStencilBPP) const = 0;
    virtual const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat* pkFrontBufferFormat) const;
    virtual unsigned int GetMaxBuffersPerRenderTargetGroup() const = 0;
    virtual bool GetIndependentBufferBitDepths() const = 0;

    // Materials and shaders.
    virtual void ResetDefaultMaterial() = 0;
    // The renderer's own material over its fixed-function default shader; null when it has none.
    virtual NiMaterial* GetDefaultShaderMaterial() const { return nullptr; }
    // Makes the current default material the geometry's active material.
    virtual bool ApplyDefaultMaterial(NiGeometry* pkGeometry);
    virtual bool PrecacheTexture(NiTexture* pkTexture, bool bPixelDataPrecache, bool bReleasePixelData) = 0;
    virtual bool SetMipmapSkipLevel(unsigned int uiSkip) = 0;
    virtual unsigned int GetMipmapSkipLevel() const = 0;
    virtual bool PrecacheGeometry(NiGeometry* pkGeometry, unsigned int uiBonesPerPartition,
                                  unsigned int uiBonesPerVertex);

    // Release of device data.
    virtual void PurgeGeometryData(NiGeometryData* pkData) = 0;
    virtual void PurgeMaterial(NiMaterialProperty* pkMaterial) = 0;
    virtual void PurgeEffect(NiDynamicEffect* pkEffect) = 0;
    virtual void PurgeScreenTextureRendererData(NiScreenTexture* pkScreenTexture) = 0;
    virtual void PurgeSkinPartitionRendererData(NiSkinPartition* pkSkinPartition) = 0;
    virtual void PurgeSkinInstance(NiSkinInstance* pkSkinInstance) = 0;
    virtual bool PurgeTexture(NiTexture* pkTexture) = 0;
    virtual bool PurgeAllTextures(bool bPurgeLocked) = 0;

    // Screenshots and copies.
    virtual NiPixelData* TakeScreenShot(const NiRect<unsigned int>* pkScreenRect,
                                        const NiRenderTargetGroup* pkTarget) = 0;
    // Format kinds of SaveScreenShot.
    enum
    {
        FORMAT_PNG = 1,
        FORMAT_JPEG = 2
    };
    virtual bool SaveScreenShot(const char* pcFilename, unsigned int uiFormat);
    virtual bool FastCopy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiRect<unsigned int>* pkSrcRect,
                          unsigned int uiDestX, unsigned int uiDestY) = 0;
    virtual bool Copy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiRect<unsigned int>* pkSrcRect,
                      const NiRect<unsigned int>* pkDestRect, unsigned int uiFilterMode) = 0;
    virtual bool GetLeftRightSwap() const = 0;
    virtual bool SetLeftRightSwap(bool bSwap) = 0;
    virtual float GetMaxFogValue() const = 0;
    virtual void SetMaxFogValue(float fFogVal) = 0;

    virtual NiShader* GetErrorShader() const;
    virtual void SetErrorShader(NiShader* pkErrorShader);

    // Device data of textures, palettes and buffers.
    virtual bool CreateSourceTextureRendererData(NiSourceTexture* pkTexture) = 0;
    virtual bool CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture, unsigned int uiMultiSample) = 0;
    virtual bool CreateSourceCubeMapRendererData(NiSourceCubeMap* pkCubeMap) = 0;
    virtual bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap* pkCubeMap) = 0;
    virtual bool CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture) = 0;
    // CPU access to a dynamic texture's device copy; a renderer without dynamic textures
    // gives null (pitch 0) and false.
    virtual void* LockDynamicTexture(NiTexture::RendererData* pkData, int& iPitch);
    virtual bool UnLockDynamicTexture(NiTexture::RendererData* pkData);
    virtual void CreatePaletteRendererData(NiPalette* pkPalette) = 0;
    virtual bool CreateDepthStencilRendererData(NiDepthStencilBuffer* pkBuffer, const NiPixelFormat* pkFormat,
                                                unsigned int uiMultiSample) = 0;
    virtual NiShaderDeclaration* CreateShaderDeclaration(unsigned int uiMaxEntries, unsigned int uiNumStreams) = 0;

    // Shaders of the material system.
    virtual NiShader* CreateFragmentShader(NiFragmentShaderInstanceDescriptor* pkDescriptor) = 0;
    virtual void SetDefaultProgramCache(NiFragmentMaterial* pkMaterial, bool bAutoWriteToDisk, bool bWriteDebugFile,
                                        bool bLoad, bool bLocked, const char* pcWorkingDir) = 0;
    virtual void SetDefaultProgramCache(NiFragmentMaterial* pkMaterial);
    virtual NiShader* CreateShadowWriteShader(NiFragmentShaderInstanceDescriptor* pkDescriptor) = 0;
    // Whether the shadow-write shaders take their face culling from the stencil property.
    virtual void SetShadowWriteCullFromStencil(bool bCull) = 0;

    // Immediate drawing with the batch states.
    virtual void Do_RenderShape(NiTriShape* pkShape) = 0;
    virtual void Do_RenderTristrips(NiTriStrips* pkStrips) = 0;
    virtual void Do_RenderPoints(NiParticles* pkParticles) = 0;
    virtual void Do_RenderLines(NiLines* pkLines) = 0;
    virtual void Do_RenderScreenTexture(NiScreenTexture* pkScreenTexture) = 0;

    // The frame operations of the implementation.
    virtual void Do_LockRenderer();
    virtual void Do_UnlockRenderer();
    virtual bool Do_BeginFrame() = 0;
    virtual bool Do_EndFrame() = 0;
    virtual bool Do_DisplayFrame() = 0;
    virtual void Do_ClearBuffer(const NiRect<float>* pkR, unsigned int uiMode) = 0;
    virtual void Do_SetCameraData(const NiPoint3& kWorldLoc, const NiPoint3& kWorldDir, const NiPoint3& kWorldUp,
                                  const NiPoint3& kWorldRight, const NiFrustum& kFrustum,
                                  const NiRect<float>& kPort) = 0;
    virtual void Do_SetScreenSpaceCameraData(const NiRect<float>* pkPort) = 0;
    virtual void Do_GetCameraData(NiPoint3& kWorldLoc, NiPoint3& kWorldDir, NiPoint3& kWorldUp, NiPoint3& kWorldRight,
                                  NiFrustum& kFrustum, NiRect<float>& kPort) = 0;
    virtual bool Do_BeginUsingRenderTargetGroup(NiRenderTargetGroup* pkTarget, unsigned int uiClearMode) = 0;
    virtual bool Do_EndUsingRenderTargetGroup() = 0;
    virtual void Do_BeginBatch(NiPropertyState* pkPropertyState, NiDynamicEffectState* pkEffectState);
    virtual void Do_EndBatch();
    // Draw one batched geometry with its own property and effect states.
    virtual void Do_BatchRenderShape(NiTriShape* pkShape);
    virtual void Do_BatchRenderStrips(NiTriStrips* pkStrips);

    // Frame-state rules.
    bool BeginFrame();
    bool EndFrame();
    bool DisplayFrame();
    bool BeginOffScreenFrame();
    bool EndOffScreenFrame();
    // The secondary frame is the off-screen frame (state 2): picking and other drawing into
    // targets of its own between displayed frames.
    bool BeginSecondaryFrame() { return BeginOffScreenFrame(); }
    bool EndSecondaryFrame() { return EndOffScreenFrame(); }
    bool IsFrameOpen() const
    {
        return m_eFrameState == FRAMESTATE_INSIDE_FRAME || m_eFrameState == FRAMESTATE_INSIDE_OFFSCREEN_FRAME;
    }
    FrameState GetFrameState() const { return m_eFrameState; }
    unsigned int GetFrameID() const { return m_uiFrameID; }
    bool IsRenderTargetGroupActive() const { return m_bRenderTargetGroupActive; }
    bool IsBatchOpen() const { return m_bBatchRendering; }

    bool BeginUsingRenderTargetGroup(NiRenderTargetGroup* pkTarget, unsigned int uiClearMode);
    bool BeginUsingDefaultRenderTargetGroup(unsigned int uiClearMode);
    bool EndUsingRenderTargetGroup();
    void BeginBatch(NiPropertyState* pkPropertyState, NiDynamicEffectState* pkEffectState);
    void EndBatch();
    void SetScreenSpaceCameraData(const NiRect<float>* pkPort = nullptr);
    void SetCameraData(const NiCamera* pkCamera);
    // Writes the renderer's current camera into the camera (world and local transform, frustum
    // and viewport); zero vectors outside a frame or render-target group.
    void GetCameraData(NiCamera* pkCamera);
    void BatchRenderShape(NiTriShape* pkShape);
    void BatchRenderStrips(NiTriStrips* pkStrips);
    void ClearBuffer(const NiRect<float>* pkR, unsigned int uiMode);

    void LockRenderer();
    void UnlockRenderer();
    NiCriticalSection& GetRendererLock() { return m_kRendererLock; }
    NiCriticalSection& GetPrecacheLock() { return m_kPrecacheCriticalSection; }
    NiCriticalSection& GetSourceTextureLock() { return m_kSourceDataCriticalSection; }

    void SetSorter(NiAccumulator* pkAccum) { m_spAccum = pkAccum; }
    NiAccumulator* GetSorter() const { return m_spAccum; }
    NiMaterial* GetDefaultMaterial() const { return m_spCurrentDefaultMaterial; }
    NiMaterial* GetInitialDefaultMaterial() const { return m_spInitialDefaultMaterial; }
    NiPropertyState* GetBatchPropertyState() const { return m_pkCurrProp; }
    NiDynamicEffectState* GetBatchEffectState() const { return m_pkCurrEffects; }

    // Release helpers for the destructors of other engine classes; each does
    // nothing while no renderer exists.
    static void RemoveGeometryData(NiGeometryData* pkData);
    static void RemoveMaterial(NiMaterialProperty* pkMaterial);
    static void RemoveEffect(NiDynamicEffect* pkEffect);
    static void RemoveScreenTextureRendererData(NiScreenTexture* pkScreenTexture);
    static void RemoveSkinPartitionRendererData(NiSkinPartition* pkSkinPartition);
    static void RemoveSkinInstance(NiSkinInstance* pkSkinInstance);

protected:
    NiAccumulatorPtr m_spAccum;
    NiPropertyState* m_pkCurrProp;
    NiDynamicEffectState* m_pkCurrEffects;
    NiMaterialPtr m_spInitialDefaultMaterial;
    NiMaterialPtr m_spCurrentDefaultMaterial;
    NiShaderPtr m_spErrorShader;
    NiCriticalSection m_kRendererLock;
    NiCriticalSection m_kPrecacheCriticalSection;
    NiCriticalSection m_kSourceDataCriticalSection;
    bool m_bRenderTargetGroupActive;
    FrameState m_eFrameState;
    unsigned int m_uiFrameID;
    bool m_bBatchRendering;

    static NiRenderer* ms_pkRenderer;

public:
    // Program-cache settings handed by the one-argument SetDefaultProgramCache.
    static bool ms_bAutoWriteProgramCache;
    static bool ms_bWriteDebugProgramData;
    static bool ms_bLoadProgramCache;
    static bool ms_bLockProgramCache;
};
