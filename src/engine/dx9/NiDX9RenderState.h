#pragma once
// The renderer's cache of Direct3D render, texture-stage and sampler states, and the
// translation of the engine's rendering properties into them: a state reaches the device only
// when its value changes.
#include "engine/dx9/NiDX9ShaderConstantManager.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiShaderInputRevision.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "platform/d3d9/D3D9.h"

class NiDX9Renderer;
class NiFogProperty;
class NiMaterialProperty;
class NiPropertyState;
class NiStencilProperty;
class NiTransform;
class NiZBufferProperty;

NiSmartPointer(NiDX9RenderState);

class NiDX9RenderState : public NiRefObject
{
public:
    static constexpr unsigned int MAX_RENDER_STATES = 256;
    static constexpr unsigned int MAX_TEXTURE_STAGES = 16;
    static constexpr unsigned int MAX_TEXTURE_STAGE_STATES = 33;
    static constexpr unsigned int MAX_SAMPLER_STATES = 14;
    // A cache entry nothing has been sent for yet.
    static constexpr unsigned int UNSET = 0x7FFFFFFF;
    static constexpr unsigned int CAPS_TABLE_FOG = 0x01;
    static constexpr unsigned int CAPS_ZBUFFER = 0x02;
    static constexpr unsigned int CAPS_INDEPENDENT_UV = 0x04;

    // The material record kept in a material property's renderer-data slot.
    struct MaterialRecord
    {
        D3DMATERIAL9 m_kMaterial;
        unsigned int m_uiRevision;
    };

    static NiDX9RenderState* Create(NiDX9Renderer* pkRenderer, const D3DCAPS9& kCaps, bool bZBuffer);
    ~NiDX9RenderState() override;

    // Cached setters: the device hears of a value only when it differs from the cache.
    void SetRenderState(D3DRENDERSTATETYPE eState, unsigned int uiValue);
    unsigned int GetRenderState(D3DRENDERSTATETYPE eState) const;
    // A state set for a while: the current value is kept as the saved one until it is restored
    // (the device hears of either only when it differs from the value it has).
    void SaveAndSetRenderState(D3DRENDERSTATETYPE eState, unsigned int uiValue);
    void RestoreSavedRenderState(D3DRENDERSTATETYPE eState);
    unsigned int GetSavedRenderState(D3DRENDERSTATETYPE eState) const;
    // Every pass sets the coordinate index and transform flags of each stage: the comparison
    // with the cache is made here, the change out of line.
    void SetTextureStageState(unsigned int uiStage, D3DTEXTURESTAGESTATETYPE eState, unsigned int uiValue)
    {
        const unsigned int uiIndex = static_cast<unsigned int>(eState);
        if (uiStage < MAX_TEXTURE_STAGES && uiIndex < MAX_TEXTURE_STAGE_STATES &&
            m_aakTextureStageStates[uiStage][uiIndex].m_uiCurrent == uiValue)
            return;
        ChangeTextureStageState(uiStage, eState, uiValue);
    }
    unsigned int GetTextureStageState(unsigned int uiStage, D3DTEXTURESTAGESTATETYPE eState) const;
    // Whether the stage's coordinate index is the stage's own number and its texture transform is
    // off, as recorded (kept with every change of either): what a vertex program's pass leaves on
    // a stage it has no stage of its own for.
    bool IsPlainCoordinateStage(unsigned int uiStage) const
    {
        return uiStage < MAX_TEXTURE_STAGES && (m_uiPlainCoordinateStages >> uiStage) & 1u;
    }
    // The same for every stage below MAX_TEXTURE_STAGES, a bit a stage.
    uint32_t GetPlainCoordinateStages() const { return m_uiPlainCoordinateStages; }
    void SetSamplerState(unsigned int uiSampler, D3DSAMPLERSTATETYPE eState, unsigned int uiValue);
    unsigned int GetSamplerState(unsigned int uiSampler, D3DSAMPLERSTATETYPE eState) const;
    static unsigned int FloatBits(float fValue);

    void ApplyProperties(const NiPropertyState* pkState);
    void ApplyAlpha(const NiAlphaProperty* pkAlpha);
    void ApplyZBuffer(const NiZBufferProperty* pkZBuffer);
    void ApplyStencil(const NiStencilProperty* pkStencil);
    void ApplyMaterial(NiMaterialProperty* pkMaterial);
    void ApplyFog(const NiFogProperty* pkFog);
    // The Direct3D blend factor of an alpha property's blend function (0..10).
    static unsigned int GetD3DBlendFactor(unsigned int uiFunction);
    unsigned int GetCurrentFogColor() const { return m_uiCurrentFogColor; }

    void InitRenderStates();
    void SetInitialRenderStates();
    void SetInitialTextureStates();
    void SaveRenderStates();
    void RestoreRenderStates();

    void SetModelScaleState(const NiTransform& kTransform);
    void SetBoneCount(unsigned short usBones);
    void SetBoneScale(bool bBoneScale) { m_bBoneScale = bBoneScale; }
    void SetNormalizeAlways(bool bAlways) { m_bNormalizeAlways = bAlways; }
    void SetSoftwareVertexProcessing(bool bSoftware);
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP; }

    // Bound shaders and textures.
    void SetVertexShader(IDirect3DVertexShader9* pkShader);
    IDirect3DVertexShader9* GetVertexShader() const { return m_pkVertexShader; }
    void SetPixelShader(IDirect3DPixelShader9* pkShader);
    IDirect3DPixelShader9* GetPixelShader() const { return m_pkPixelShader; }
    void ClearVertexShader(IDirect3DVertexShader9* pkShader);
    // Forgets the shader when it is the bound one; the device then gets no pixel shader.
    void ClearPixelShader(IDirect3DPixelShader9* pkShader);
    void SetTexture(unsigned int uiStage, IDirect3DBaseTexture9* pkTexture);
    IDirect3DBaseTexture9* GetTexture(unsigned int uiStage) const
    {
        return uiStage < MAX_TEXTURE_STAGES ? m_apkTextures[uiStage] : nullptr;
    }
    void ClearTexture(IDirect3DBaseTexture9* pkTexture);
    // The first stage from which on every stage is known to be switched off as a pass leaves the
    // stages it does not use (no texture; colour and alpha operations and the texture transform
    // disabled); MAX_TEXTURE_STAGES when not known. Setting a texture or one of those states
    // otherwise on a stage at or above it moves it past that stage.
    // A stamp of a stage's texture-stage and sampler states as recorded: renewed by every change
    // of one of them (and by the initial states), never given twice by any render state. While a
    // stage's stamp stays, every state of it holds what it held when the stamp was read.
    uint64_t GetStageStamp(unsigned int uiStage) const
    {
        return uiStage < MAX_TEXTURE_STAGES ? m_aulStageStamps[uiStage] : 0;
    }
    unsigned int GetDisabledStagesFrom() const { return m_uiDisabledStagesFrom; }
    void SetDisabledStagesFrom(unsigned int uiStage)
    {
        m_uiDisabledStagesFrom = uiStage < MAX_TEXTURE_STAGES ? uiStage : MAX_TEXTURE_STAGES;
    }
    // The vertex input of the draws: a fixed-function format or a declaration, whichever was
    // set last ("declaration mode" when it was a declaration). Each reaches the device only
    // when it differs from the recorded one or the mode changes.
    void SetFVF(uint32_t uiFVF);
    void SetDeclaration(IDirect3DVertexDeclaration9* pkDecl);
    void ForgetDeclaration(IDirect3DVertexDeclaration9* pkDecl)
    {
        if (pkDecl == m_pkDeclaration)
            m_pkDeclaration = nullptr;
    }
    // The vertex streams and the index buffer of the draws, recorded as the device was given
    // them: a value reaches the device only when it differs from the record or the record does
    // not know what the device holds (before the first call, after a reset, and after
    // ForgetStreamsAndIndices). The device keeps a reference to every buffer it has bound, so a
    // recorded buffer stays alive and its address names no other while the record holds; every
    // path that sets the device's streams or indices goes through here or forgets the record.
    static constexpr unsigned int MAX_STREAMS = 16;
    void SetStreamSource(unsigned int uiStream, IDirect3DVertexBuffer9* pkVB, unsigned int uiOffset,
                         unsigned int uiStride)
    {
        if (uiStream < MAX_STREAMS)
        {
            StreamRecord& kRecord = m_akStreams[uiStream];
            if (kRecord.m_bKnown && kRecord.m_pkVB == pkVB && kRecord.m_uiOffset == uiOffset &&
                kRecord.m_uiStride == uiStride)
                return;
            kRecord = {pkVB, uiOffset, uiStride, true};
        }
        m_pkD3DDevice9->SetStreamSource(uiStream, pkVB, uiOffset, uiStride);
    }
    void SetIndices(IDirect3DIndexBuffer9* pkIB)
    {
        if (m_bIndicesKnown && pkIB == m_pkIndices)
            return;
        m_pkD3DDevice9->SetIndices(pkIB);
        m_pkIndices = pkIB;
        m_bIndicesKnown = true;
    }
    void ForgetStreamsAndIndices();
    IDirect3DVertexBuffer9* GetStreamSource(unsigned int uiStream) const
    {
        return uiStream < MAX_STREAMS && m_akStreams[uiStream].m_bKnown ? m_akStreams[uiStream].m_pkVB : nullptr;
    }
    IDirect3DIndexBuffer9* GetIndices() const { return m_bIndicesKnown ? m_pkIndices : nullptr; }
    bool GetDeclarationMode() const { return m_bDeclarationMode; }
    uint32_t GetFVF() const { return m_uiFVF; }
    IDirect3DVertexDeclaration9* GetDeclaration() const { return m_pkDeclaration; }
    bool GetBoneScale() const { return m_bBoneScale; }

    // Fog range from the camera, the maximum fog value and the left-right swap.
    void SetCameraNearAndFar(float fNear, float fFar);
    float GetCameraNear() const { return m_fCameraNear; }
    float GetCameraFar() const { return m_fCameraFar; }
    float GetCameraRange() const { return m_fCameraRange; }
    void SetMaxFogValue(float fValue);
    float GetMaxFogValue() const { return m_fMaxFogValue; }
    float GetMaxFogFactor() const { return m_fMaxFogFactor; }
    // Renewed whenever the camera's near and far or the maximum fog value are set, and never
    // given twice (see NiShaderInputRevision): it names what the fog values read of the render
    // state.
    uint64_t GetFogInputStamp() const { return m_uiFogInputStamp; }
    void SetLeftRightSwap(bool bSwap) { m_uiLeftRightSwap = bSwap ? 1 : 0; }
    bool GetLeftRightSwap() const { return m_uiLeftRightSwap != 0; }

    NiDX9ShaderConstantManager* GetConstantManager() const { return m_spConstantManager; }
    unsigned int GetFlags() const { return m_uiFlags; }
    unsigned int GetSrcBlendMask() const { return m_uiSrcAlphaCaps; }
    unsigned int GetDestBlendMask() const { return m_uiDestAlphaCaps; }
    NiAlphaProperty* GetDefaultAlphaProperty() const { return m_spDisabledAlphaProperty; }
    // The cull mode of a stencil draw mode (0..3) under the swap flag.
    D3DCULL GetCullMode(unsigned int uiDrawMode) const;
    // The material record of a property, made on first use and rebuilt after a change.
    static MaterialRecord* GetMaterialRecord(NiMaterialProperty* pkMaterial, bool& bRebuilt);
    static void PurgeMaterial(NiMaterialProperty* pkMaterial);

    // The documented device defaults from D3DRS_ZENABLE to D3DRS_BLENDOPALPHA.
    static unsigned int GetInitialRenderStateCount();

protected:
    NiDX9RenderState(NiDX9Renderer* pkRenderer, const D3DCAPS9& kCaps);
    unsigned int StageCount() const;
    unsigned int SamplerCount() const;

    struct Entry
    {
        unsigned int m_uiCurrent;
        unsigned int m_uiSaved;
    };
    void ChangeTextureStageState(unsigned int uiStage, D3DTEXTURESTAGESTATETYPE eState, unsigned int uiValue);
    void UpdatePlainCoordinateStage(unsigned int uiStage);
    void RenewStageStamp(unsigned int uiStage) { m_aulStageStamps[uiStage] = ++m_ulLastStageStamp; }

    unsigned int m_uiFlags = 0;
    unsigned int m_uiSrcAlphaCaps = 0;
    unsigned int m_uiDestAlphaCaps = 0;
    NiAlphaPropertyPtr m_spDisabledAlphaProperty;

    float m_fCameraNear = 0.0f;
    float m_fCameraFar = 0.0f;
    float m_fCameraRange = 0.0f;
    float m_fMaxFogFactor = 0.0f;
    float m_fMaxFogValue = 1.0f;
    uint64_t m_uiFogInputStamp = NiShaderInputRevision::NewStamp();
    NiColor m_kCurrentFogColor;
    unsigned int m_uiCurrentFogColor = 0xFF000000;
    unsigned int m_uiLeftRightSwap = 0;
    bool m_bZBuffer = false;

    MaterialRecord* m_pkCurrentMaterial = nullptr;
    bool m_bMaterialChanged = true;

    Entry m_akRenderStates[MAX_RENDER_STATES];
    Entry m_aakTextureStageStates[MAX_TEXTURE_STAGES][MAX_TEXTURE_STAGE_STATES];
    Entry m_aakSamplerStates[MAX_TEXTURE_STAGES][MAX_SAMPLER_STATES];
    // The stages' stamps (GetStageStamp), from a range of the render state's own.
    uint64_t m_ulLastStageStamp = 0;
    uint64_t m_aulStageStamps[MAX_TEXTURE_STAGES] = {};

    IDirect3DBaseTexture9* m_apkTextures[MAX_TEXTURE_STAGES] = {};
    unsigned int m_uiDisabledStagesFrom = MAX_TEXTURE_STAGES;
    // One bit a stage, see IsPlainCoordinateStage.
    uint32_t m_uiPlainCoordinateStages = 0;
    IDirect3DVertexShader9* m_pkVertexShader = nullptr;
    IDirect3DVertexShader9* m_pkPreviousVertexShader = nullptr;
    IDirect3DPixelShader9* m_pkPixelShader = nullptr;
    unsigned int m_auiDeclarationState[4] = {0, 1, 0, 1};
    unsigned int m_auiFVFState[4] = {0, 1, 0, 1};
    uint32_t m_uiFVF = 0;
    IDirect3DVertexDeclaration9* m_pkDeclaration = nullptr;
    bool m_bDeclarationMode = false;
    struct StreamRecord
    {
        IDirect3DVertexBuffer9* m_pkVB;
        unsigned int m_uiOffset;
        unsigned int m_uiStride;
        bool m_bKnown;
    };
    StreamRecord m_akStreams[MAX_STREAMS] = {};
    IDirect3DIndexBuffer9* m_pkIndices = nullptr;
    bool m_bIndicesKnown = false;

    bool m_bNormalizeAlways = false;
    bool m_bBoneScale = false;
    bool m_bSoftwareVP = false;
    bool m_bMixedVP = false;

    NiDX9ShaderConstantManagerPtr m_spConstantManager;
    D3DCAPS9 m_kD3DCaps9;
    IDirect3DDevice9* m_pkD3DDevice9 = nullptr;
    NiDX9Renderer* m_pkRenderer = nullptr;
};
