#pragma once
// One fixed-function texture stage of a pass: its stage index, texture, texture-stage and
// sampler states, and its texture transform (the stage's own matrix, a global shader constant,
// or a matrix computed from the camera each frame). Stages are counted and pooled.
#include "engine/dx9/NiD3DTextureStageGroup.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiSmartPointer.h"
#include "platform/d3d9/D3D9.h"

class NiCriticalSection;
class NiDX9Renderer;
class NiDX9RenderState;
class NiMatrix3;
class NiPoint3;
class NiTexture;
class NiTextureEffect;
template <class T>
class NiD3DObjectPool;

NiSmartPointer(NiD3DTextureStage);

class NiD3DTextureStage : public NiRefObject
{
public:
    // Transform sources (flags bits 28-31) and computed kinds (bits 0-27).
    enum
    {
        TSTTF_SOURCE_SHIFT = 28,
        TSTTF_SOURCE_MASK = 0xF0000000,
        TSTTF_KIND_MASK = 0x0FFFFFFF,
        TSTTF_SOURCE_STAGE = 0,
        TSTTF_SOURCE_GLOBAL = 1,
        TSTTF_SOURCE_STAGE_INPUT = 2,
        TSTTF_NONE = 0,
        TSTTF_WORLD_PARALLEL = 1,
        TSTTF_WORLD_PERSPECTIVE = 2,
        TSTTF_WORLD_SPHERE_MAP = 3,
        TSTTF_CAMERA_SPHERE_MAP = 4,
        TSTTF_SPECULAR_CUBE_MAP = 5,
        TSTTF_DIFFUSE_CUBE_MAP = 6
    };

    NiD3DTextureStage();
    ~NiD3DTextureStage() override;

    // A stage from the pool.
    static NiD3DTextureStagePtr CreateNewStage();

    unsigned int GetStage() const { return m_uiStage; }
    void SetStage(unsigned int uiStage) { m_uiStage = uiStage; }
    NiTexture* GetTexture() const { return m_pkTexture; }
    void SetTexture(NiTexture* pkTexture) { m_pkTexture = pkTexture; }
    unsigned int GetTextureSource() const { return m_uiTextureSource; }
    void SetTextureSource(unsigned int uiSource) { m_uiTextureSource = uiSource; }
    unsigned short GetObjectTexture() const { return m_usObjectTexture; }
    void SetObjectTexture(unsigned short usObjectTexture) { m_usObjectTexture = usObjectTexture; }
    NiD3DTextureStageGroup* GetStageGroup() const { return m_pkGroup; }

    // D3DTSS_TEXTURETRANSFORMFLAGS also switches the transform: on unless 0 or projected alone.
    void SetStageState(unsigned int uiState, unsigned int uiValue, bool bSave = false);
    void SetSamplerState(unsigned int uiIndex, unsigned int uiValue, bool bSave = false, bool bUseMapValue = false);
    void ApplyFilterMode(unsigned int uiFilterMode);
    void ApplyClampMode(unsigned int uiClampMode);
    // The minification, magnification and mip filters of an engine filter mode, and the U and V
    // addressing of a clamp mode; false past the modes.
    static bool GetFilterStates(unsigned int uiFilterMode, unsigned int& uiMin, unsigned int& uiMag,
                                unsigned int& uiMip);
    static bool GetClampStates(unsigned int uiClampMode, unsigned int& uiU, unsigned int& uiV);
    unsigned int GetTexCoordIndex() const;
    bool GetTexCoordIndexSaveFlag() const;

    unsigned int GetTextureTransformFlags() const { return m_uiTextureTransformFlags; }
    void SetTextureTransformFlags(unsigned int uiFlags, const char* pcGlobalName);
    bool IsTextureTransformEnabled() const { return m_bTextureTransform; }
    D3DMATRIX& GetTextureTransformation() { return m_kTextureMatrix; }
    void SetTextureTransformation(const D3DMATRIX& kMatrix) { m_kTextureMatrix = kMatrix; }
    NiGlobalConstantEntry* GetGlobalEntry() const { return m_spGlobalEntry; }

    // Applies the stage to the device through the render state's caches.
    bool ConfigureStage();
    // Switches off every stage from the first on and clears every texture from it on.
    static void DisableStage(unsigned int uiFirstStage);
    // Texture coordinates and transform of a texture effect, by its coordinate mode.
    void SetupTextureCoordinates(const NiTextureEffect* pkEffect, bool bSave);
    // The coordinate set-up of one coordinate mode (0 world parallel .. 4 diffuse cube map).
    void SetupTextureCoordinates(unsigned int uiCoordMode, const NiMatrix3& kProjection, const NiPoint3& kTranslation,
                                 bool bSave);
    // The matrix a computed kind makes from a source matrix with the camera; false for kinds
    // outside 1-6.
    static bool ComputeTextureTransform(unsigned int uiKind, const D3DMATRIX& kSource, const D3DMATRIX& kCameraToWorld,
                                        D3DMATRIX& kResult);

    // Where a stage's texture becomes a Direct3D texture (the renderer's texture manager):
    // answers null when the texture has none, else whether it has more than one mip level and
    // whether a side is not a power of two.
    typedef IDirect3DBaseTexture9* (*TEXTUREPREPAREFUNC)(NiTexture* pkTexture, bool& bChanged, bool& bMipmap,
                                                         bool& bNonPow2);
    static void SetTexturePrepareFunc(TEXTUREPREPAREFUNC pfnPrepare) { ms_pfnPrepareTexture = pfnPrepare; }
    static TEXTUREPREPAREFUNC GetTexturePrepareFunc() { return ms_pfnPrepareTexture; }

    static void SetD3DRenderer(NiDX9Renderer* pkRenderer);
    static void CreatePool();
    static void DestroyPool();

protected:
    // The last reference gone: a pooled stage is cleared and goes back to the pool.
    void DeleteThis() override;
    void Recycle();
    void ApplyTextureTransform();

    unsigned int m_uiStage = 0;
    NiTexture* m_pkTexture = nullptr;
    unsigned int m_uiTextureSource = 0;
    NiD3DTextureStageGroup* m_pkGroup = nullptr;
    unsigned int m_uiTextureTransformFlags = 0;
    NiGlobalConstantEntryPtr m_spGlobalEntry;
    D3DMATRIX m_kTextureMatrix = {};
    unsigned short m_usObjectTexture = 0;
    bool m_bTextureTransform = false;
    bool m_bPooled = false;
    // What the group's states were last applied under (ConfigureStage): the stage, the group's
    // revision and the render state's stamp of the stage just after.
    unsigned int m_uiAppliedStage = ~0u;
    unsigned int m_uiAppliedGroupRevision = 0;
    uint64_t m_ulAppliedStageStamp = 0;
    // The filter and clamp modes last written into the group, with the group's revision just
    // after (ApplyFilterMode, ApplyClampMode): while it stays, the group holds their states.
    unsigned int m_uiKeptFilterMode = ~0u;
    unsigned int m_uiKeptFilterRevision = 0;
    unsigned int m_uiKeptClampMode = ~0u;
    unsigned int m_uiKeptClampRevision = 0;

    static NiDX9Renderer* ms_pkRenderer;
    static IDirect3DDevice9* ms_pkD3DDevice;
    static NiDX9RenderState* ms_pkRenderState;
    static TEXTUREPREPAREFUNC ms_pfnPrepareTexture;
    static NiD3DObjectPool<NiD3DTextureStage>* ms_pkPool;
    static NiCriticalSection* ms_pkPoolLock;
};
