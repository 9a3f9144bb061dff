/*
 * Runs the base shader's pipeline setup, then replaces the cull mode with one drawn from the
 * geometry's stencil property and the render state's left-right swap.
 */
#include "engine/dx9/NiDX9ShadowWriteShader.h"

#include "engine/dx9/NiDX9RenderState.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiStencilProperty.h"

NiImplementRTTI(NiDX9ShadowWriteShader, NiDX9FragmentShader);

// Shared by all shaders of this class; when false, the cull mode stays as the base setup left it.
bool NiDX9ShadowWriteShader::ms_bCullFromStencil = true;

unsigned int NiDX9ShadowWriteShader::CullModeFor(unsigned int uiDrawMode, bool bLeftRightSwap)
{
    // The swap exchanges the two windings: DRAW_CW gives D3DCULL_CW normally and D3DCULL_CCW when
    // swapped. DRAW_BOTH ignores it, and modes not named share the default.
    switch (uiDrawMode)
    {
    case NiStencilProperty::DRAW_CW: return bLeftRightSwap ? D3DCULL_CCW : D3DCULL_CW;
    case NiStencilProperty::DRAW_BOTH: return D3DCULL_NONE;
    default: return bLeftRightSwap ? D3DCULL_CW : D3DCULL_CCW;
    }
}

unsigned int NiDX9ShadowWriteShader::PreProcessPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                        NiGeometryBufferData* pkBuffData,
                                                        const NiPropertyState* pkState,
                                                        const NiDynamicEffectState* pkEffects,
                                                        const NiTransform& kWorld, const NiBound& kWorldBound)
{
    const unsigned int uiResult = NiDX9FragmentShader::PreProcessPipeline(pkGeometry, pkSkin, pkBuffData, pkState,
                                                                          pkEffects, kWorld, kWorldBound);
    if (!ms_bCullFromStencil || !m_pkD3DRenderState)
        return uiResult;
    const NiStencilProperty* pkStencil =
        pkState ? static_cast<const NiStencilProperty*>(pkState->GetProperty(NiStencilProperty::GetType())) : nullptr;
    // Without a property state or stencil property, the default mode applies.
    const unsigned int uiDrawMode = pkStencil ? pkStencil->GetDrawMode() : NiStencilProperty::DRAW_CCW_OR_BOTH;
    // Set after the base call so that this value is the one that stands.
    m_pkD3DRenderState->SetRenderState(D3DRS_CULLMODE, CullModeFor(uiDrawMode, m_pkD3DRenderState->GetLeftRightSwap()));
    return uiResult;
}
