/*
 * Darkens the shadowed part of the picture with one blended quad that the stencil test limits to
 * the marked pixels. The constructor builds the quad with all its properties, and each draw
 * borrows the renderer's camera and stencil states and returns both. The shadow volumes must
 * already be in the stencil buffer when the draw comes, and the buffer must not have been cleared
 * since.
 */
#include "client/render/StencilShadow.h"

#include "client/render/Renderer.h"
#include "client/tables/DecalInfo.h"
#include "client/util/Assert.h"
#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiScreenElementsData.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiZBufferProperty.h"

#include <iterator>

namespace
{
// The stencil states the quad's stencil property sets. Effect passes set only the states they
// name, so its test "equal 1" left on would hide every later effect draw outside a shadow (the
// sky dome first of all, drawn before any property draw of the next frame): the test ends with
// the quad. Its other states stay as every property draw leaves them.
constexpr D3DRENDERSTATETYPE kStencilShadowQuadStates[] = {
    D3DRS_STENCILENABLE, D3DRS_STENCILFUNC,  D3DRS_STENCILREF,  D3DRS_STENCILMASK,
    D3DRS_STENCILFAIL,   D3DRS_STENCILZFAIL, D3DRS_STENCILPASS,
};
} // namespace

// A null renderer still gets a quad, because the sizes passed on are not used. Drawing asks the
// engine for its current renderer, so this pointer is not kept.
CStencilShadowWrapper::CStencilShadowWrapper(CRenderer* pRenderer)
{
    KASSERT(pRenderer);
    Create(pRenderer ? pRenderer->GetWidth() : 0, pRenderer ? pRenderer->GetHeight() : 0);
}

bool CStencilShadowWrapper::Create(int32_t, int32_t)
{
    NiScreenElementsData* data = new NiScreenElementsData(false, false, 0, 1, 1, 4, 1, 2, 1);
    m_spQuad = new NiScreenElements(data);
    const int polygon = data->Insert(4);
    data->SetRectangle(polygon, 0.0f, 0.0f, 1.0f, 1.0f);

    // With vertex colours ignored and only emittance lit, the quad's colour is the material's
    // emittance, whatever lights there are.
    NiVertexColorProperty* vertexColor = new NiVertexColorProperty;
    vertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    vertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    m_spQuad->AttachProperty(vertexColor);
    // Destination x emittance: the dimmer keeps that fraction of the colour.
    const float d = CDecalInfo::ms_shadowDimmer;
    // The dimmer is read once here, so a later change of it needs a new quad. With a dimmer of 0.6
    // a target value of 200 becomes 120. The material's alpha has no part in this blend.
    NiMaterialProperty* material = new NiMaterialProperty;
    material->SetAlpha(0.5f);
    material->SetEmittance(NiColor(d, d, d));
    m_spQuad->AttachProperty(material);
    NiAlphaProperty* alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_ZERO);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_SRCCOLOR);
    alpha->SetAlphaTesting(false);
    m_spQuad->AttachProperty(alpha);
    NiZBufferProperty* depth = new NiZBufferProperty;
    depth->SetZBufferTest(false);
    depth->SetZBufferWrite(false);
    m_spQuad->AttachProperty(depth);
    // Only a stencil value of exactly 1 passes; a pixel holding 0 or 2 keeps its colour.
    NiStencilProperty* stencil = new NiStencilProperty;
    stencil->SetStencilOn(true);
    stencil->SetStencilFunction(NiStencilProperty::TEST_EQUAL);
    stencil->SetStencilReference(1);
    stencil->SetStencilFailAction(NiStencilProperty::ACTION_KEEP);
    stencil->SetStencilPassZFailAction(NiStencilProperty::ACTION_KEEP);
    stencil->SetStencilPassAction(NiStencilProperty::ACTION_KEEP);
    stencil->SetDrawMode(NiStencilProperty::DRAW_CCW);
    m_spQuad->AttachProperty(stencil);

    // The quad hangs in no scene graph here, so its bound, properties, effects and transform are
    // brought up to date by hand before it is first drawn.
    data->UpdateBound();
    m_spQuad->UpdateProperties();
    m_spQuad->UpdateEffects();
    m_spQuad->Update(0.0f);
    return true;
}

void CStencilShadowWrapper::Draw()
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    KASSERT(pkRenderer);
    if (!pkRenderer || !m_spQuad)
        return;
    if (!m_spSavedCamera)
        m_spSavedCamera = new NiCamera;
    NiCamera* saved = m_spSavedCamera;
    // The camera has to be read before the screen-space one replaces it, or the last step would
    // put back the wrong one.
    pkRenderer->GetCameraData(saved);
    pkRenderer->SetScreenSpaceCameraData();
    NiDX9Renderer* pkDX9 = NiDynamicCast(NiDX9Renderer, pkRenderer);
    NiDX9RenderState* pkState = pkDX9 ? pkDX9->GetRenderState() : nullptr;
    constexpr size_t kStateCount = std::size(kStencilShadowQuadStates);
    unsigned int before[kStateCount] = {};
    if (pkState)
        for (size_t i = 0; i < kStateCount; ++i)
            before[i] = pkState->GetRenderState(kStencilShadowQuadStates[i]);
    m_spQuad->SetAppCulled(false);
    m_spQuad->RenderImmediate(pkRenderer);
    // A state that read as unset had no earlier value to return to, so it is left as the quad set
    // it.
    if (pkState)
        for (size_t i = 0; i < kStateCount; ++i)
            if (before[i] != NiDX9RenderState::UNSET)
                pkState->SetRenderState(kStencilShadowQuadStates[i], before[i]);
    pkRenderer->SetCameraData(saved);
}
