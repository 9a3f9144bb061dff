#pragma once
// The state manager the effects of the effect library set their pass states through: render,
// texture-stage and sampler states, textures, shaders and the vertex format go through the
// Direct3D 9 renderer's state caches (a value already set makes no device call); shader
// constants go into the renderer's constant store, which uploads them before the draw. One
// process-wide instance, counted like a COM object.
#include "platform/d3dx9/D3DXEffect.h"

#include <atomic>

class NiDX9Renderer;
class NiDX9RenderState;

class NiD3DXEffectStateManager : public ID3DXEffectStateManager
{
public:
    // The instance; made for a renderer with a render state and a device when there is none.
    static NiD3DXEffectStateManager* GetInstance(NiDX9Renderer* pkRenderer);
    static NiD3DXEffectStateManager* PeekInstance() { return ms_pkInstance; }

    // Before every pass: no stage has had a texture set yet.
    void ResetHighestTextureStage() { m_iHighestTextureStage = -1; }
    int GetHighestTextureStage() const { return m_iHighestTextureStage; }

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT QueryInterface(const GUID& kIID, void** ppvObject) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE eState, const D3DMATRIX* pkMatrix) override;
    HRESULT SetMaterial(const D3DMATERIAL9* pkMaterial) override;
    HRESULT SetLight(DWORD uiIndex, const D3DLIGHT9* pkLight) override;
    HRESULT LightEnable(DWORD uiIndex, BOOL bEnable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE eState, DWORD uiValue) override;
    HRESULT SetTexture(DWORD uiStage, IDirect3DBaseTexture9* pkTexture) override;
    HRESULT SetTextureStageState(DWORD uiStage, D3DTEXTURESTAGESTATETYPE eType, DWORD uiValue) override;
    HRESULT SetSamplerState(DWORD uiSampler, D3DSAMPLERSTATETYPE eType, DWORD uiValue) override;
    HRESULT SetNPatchMode(float fSegments) override;
    HRESULT SetFVF(DWORD uiFVF) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* pkShader) override;
    HRESULT SetVertexShaderConstantF(UINT uiStart, const float* pfData, UINT uiCount) override;
    HRESULT SetVertexShaderConstantI(UINT uiStart, const int* piData, UINT uiCount) override;
    HRESULT SetVertexShaderConstantB(UINT uiStart, const BOOL* pbData, UINT uiCount) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* pkShader) override;
    HRESULT SetPixelShaderConstantF(UINT uiStart, const float* pfData, UINT uiCount) override;
    HRESULT SetPixelShaderConstantI(UINT uiStart, const int* piData, UINT uiCount) override;
    HRESULT SetPixelShaderConstantB(UINT uiStart, const BOOL* pbData, UINT uiCount) override;

protected:
    NiD3DXEffectStateManager(NiDX9RenderState* pkRenderState, IDirect3DDevice9* pkDevice);
    ~NiD3DXEffectStateManager() override;

    int m_iHighestTextureStage = -1;
    std::atomic<ULONG> m_uiRefCount{0};
    NiDX9RenderState* m_pkRenderState;
    IDirect3DDevice9* m_pkDevice;

    static NiD3DXEffectStateManager* ms_pkInstance;
};
