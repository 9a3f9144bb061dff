/*
 * Receives the state changes D3DX makes while applying an effect and passes them on. Render,
 * texture, sampler, shader and format states go to the renderer's render state object, shader
 * constants to its constant manager, and transforms, material, lights and patch mode straight to
 * the device. Changing the cached kinds directly on the device would leave the caches out of date.
 * One instance exists at a time and is reference counted by COM rules. It also records the highest
 * texture stage set, which the effect shader uses to clear the stages above.
 */
#include "engine/shaders/effects/NiD3DXEffectStateManager.h"

#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9ShaderConstantManager.h"

// A plain pointer that holds no reference; the destructor clears it when the last Release deletes
// the object.
NiD3DXEffectStateManager* NiD3DXEffectStateManager::ms_pkInstance = nullptr;

// Once an instance exists it is returned whatever renderer is passed, and no reference is added
// for the caller.
NiD3DXEffectStateManager* NiD3DXEffectStateManager::GetInstance(NiDX9Renderer* pkRenderer)
{
    if (ms_pkInstance)
        return ms_pkInstance;
    // Both pointers are required here because the methods use them without testing for null.
    if (!pkRenderer || !pkRenderer->GetRenderState() || !pkRenderer->GetD3DDevice())
        return nullptr;
    ms_pkInstance = new NiD3DXEffectStateManager(pkRenderer->GetRenderState(), pkRenderer->GetD3DDevice());
    return ms_pkInstance;
}

// Only the device is counted; the render state object must outlive the manager.
NiD3DXEffectStateManager::NiD3DXEffectStateManager(NiDX9RenderState* pkRenderState, IDirect3DDevice9* pkDevice)
    : m_pkRenderState(pkRenderState), m_pkDevice(pkDevice)
{
    m_pkDevice->AddRef();
}

NiD3DXEffectStateManager::~NiD3DXEffectStateManager()
{
    m_pkDevice->Release();
    // Lets the next GetInstance build a manager for the current device.
    if (ms_pkInstance == this)
        ms_pkInstance = nullptr;
}

ULONG NiD3DXEffectStateManager::AddRef()
{
    return ++m_uiRefCount;
}

ULONG NiD3DXEffectStateManager::Release()
{
    // The count is copied first, because the member no longer exists after the delete.
    const ULONG uiCount = --m_uiRefCount;
    if (uiCount == 0)
        delete this;
    return uiCount;
}

// Transforms bypass the render state object, and the device's own result is returned, as for
// material, lights and patch mode.
HRESULT NiD3DXEffectStateManager::SetTransform(D3DTRANSFORMSTATETYPE eState, const D3DMATRIX* pkMatrix)
{
    return m_pkDevice->SetTransform(eState, pkMatrix);
}

HRESULT NiD3DXEffectStateManager::SetMaterial(const D3DMATERIAL9* pkMaterial)
{
    return m_pkDevice->SetMaterial(pkMaterial);
}

HRESULT NiD3DXEffectStateManager::SetLight(DWORD uiIndex, const D3DLIGHT9* pkLight)
{
    return m_pkDevice->SetLight(uiIndex, pkLight);
}

HRESULT NiD3DXEffectStateManager::LightEnable(DWORD uiIndex, BOOL bEnable)
{
    return m_pkDevice->LightEnable(uiIndex, bEnable);
}

// The render state call's outcome is not passed on, so D3DX is told D3D_OK in every case.
HRESULT NiD3DXEffectStateManager::SetRenderState(D3DRENDERSTATETYPE eState, DWORD uiValue)
{
    m_pkRenderState->SetRenderState(eState, uiValue);
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetTexture(DWORD uiStage, IDirect3DBaseTexture9* pkTexture)
{
    m_pkRenderState->SetTexture(uiStage, pkTexture);
    // The mark only rises: stages 0, 2 and 1 set in that order leave it at 2. A null texture
    // counts as well. The shader resets it before each BeginPass.
    if (static_cast<int>(uiStage) > m_iHighestTextureStage)
        m_iHighestTextureStage = static_cast<int>(uiStage);
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetTextureStageState(DWORD uiStage, D3DTEXTURESTAGESTATETYPE eType, DWORD uiValue)
{
    m_pkRenderState->SetTextureStageState(uiStage, eType, uiValue);
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetSamplerState(DWORD uiSampler, D3DSAMPLERSTATETYPE eType, DWORD uiValue)
{
    m_pkRenderState->SetSamplerState(uiSampler, eType, uiValue);
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetNPatchMode(float fSegments)
{
    return m_pkDevice->SetNPatchMode(fSegments);
}

// Follows the COM contract: the output is cleared before an unknown interface is refused, and a
// successful answer carries a reference the caller must release.
HRESULT NiD3DXEffectStateManager::QueryInterface(const GUID& kIID, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (!IsEqualGUID(kIID, IID_IUnknown) && !IsEqualGUID(kIID, IID_ID3DXEffectStateManager))
        return E_NOINTERFACE;
    *ppvObject = static_cast<ID3DXEffectStateManager*>(this);
    AddRef();
    return S_OK;
}

HRESULT NiD3DXEffectStateManager::SetFVF(DWORD uiFVF)
{
    // Zero means no FVF code, so it is ignored and the vertex format already selected stays in
    // place.
    if (uiFVF != 0)
        m_pkRenderState->SetFVF(uiFVF);
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetVertexShader(IDirect3DVertexShader9* pkShader)
{
    m_pkRenderState->SetVertexShader(pkShader);
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetPixelShader(IDirect3DPixelShader9* pkShader)
{
    m_pkRenderState->SetPixelShader(pkShader);
    return D3D_OK;
}

namespace
{
// Turns the constant manager's yes or no into the result code D3DX expects, so a rejected constant
// is reported as a failed call.
HRESULT EffectStateStored(bool bStored)
{
    return bStored ? D3D_OK : D3DERR_INVALIDCALL;
}
} // namespace

// The count is in registers of four floats: start 10 and count 3 cover c10 to c12, twelve floats
// in all. The manager is asked for on each call, and without one the result is D3DERR_INVALIDCALL.
HRESULT NiD3DXEffectStateManager::SetVertexShaderConstantF(UINT uiStart, const float* pfData, UINT uiCount)
{
    NiDX9ShaderConstantManager* pkStore = m_pkRenderState->GetConstantManager();
    return EffectStateStored(pkStore && pkStore->SetVertexShaderConstantF(uiStart, pfData, uiCount));
}

// Integer registers hold four ints each, so count 2 reads eight values.
HRESULT NiD3DXEffectStateManager::SetVertexShaderConstantI(UINT uiStart, const int* piData, UINT uiCount)
{
    NiDX9ShaderConstantManager* pkStore = m_pkRenderState->GetConstantManager();
    return EffectStateStored(pkStore && pkStore->SetVertexShaderConstantI(uiStart, piData, uiCount));
}

// Boolean registers hold a single BOOL, so here the count equals the number of values read.
HRESULT NiD3DXEffectStateManager::SetVertexShaderConstantB(UINT uiStart, const BOOL* pbData, UINT uiCount)
{
    NiDX9ShaderConstantManager* pkStore = m_pkRenderState->GetConstantManager();
    return EffectStateStored(pkStore && pkStore->SetVertexShaderConstantB(uiStart, pbData, uiCount));
}

// Pixel shader constants have their own register range, so the same start index here does not
// touch the vertex shader's constants.
HRESULT NiD3DXEffectStateManager::SetPixelShaderConstantF(UINT uiStart, const float* pfData, UINT uiCount)
{
    NiDX9ShaderConstantManager* pkStore = m_pkRenderState->GetConstantManager();
    return EffectStateStored(pkStore && pkStore->SetPixelShaderConstantF(uiStart, pfData, uiCount));
}

HRESULT NiD3DXEffectStateManager::SetPixelShaderConstantI(UINT uiStart, const int* piData, UINT uiCount)
{
    NiDX9ShaderConstantManager* pkStore = m_pkRenderState->GetConstantManager();
    return EffectStateStored(pkStore && pkStore->SetPixelShaderConstantI(uiStart, piData, uiCount));
}

// As with the vertex version, one BOOL is read per register counted.
HRESULT NiD3DXEffectStateManager::SetPixelShaderConstantB(UINT uiStart, const BOOL* pbData, UINT uiCount)
{
    NiDX9ShaderConstantManager* pkStore = m_pkRenderState->GetConstantManager();
    return EffectStateStored(pkStore && pkStore->SetPixelShaderConstantB(uiStart, pbData, uiCount));
}
