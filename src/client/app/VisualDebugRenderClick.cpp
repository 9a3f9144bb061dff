/*
 * Keeps a frustum, a line, a text and a textured rectangle between frames and draws those that
 * exist. The setters build or change the shapes at any time; Render only draws, first the two that
 * lie in the world, then the two on the screen. Shapes are made on first need and may be missing,
 * so their pointers are tested before drawing.
 */
#include "client/app/VisualDebugRenderClick.h"

#include "client/render/DebugDraw.h"
#include "client/render/Renderer.h"
#include "client/ui/core/UIManager.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShapeData.h"

VisualDebugRenderClick::VisualDebugRenderClick() = default;
VisualDebugRenderClick::~VisualDebugRenderClick() = default;

void VisualDebugRenderClick::CaptureFrustum(const NiCamera& camera)
{
    if (!m_spFrustum)
        m_spFrustum = MakeFrustumGeometry();
    NiGeometryData* data = m_spFrustum ? m_spFrustum->GetModelData() : nullptr;
    // All eight corners are written below, so smaller geometry is left untouched, and the captured
    // position then keeps its earlier value.
    if (!data || data->GetVertexCount() < 8)
        return;
    const NiFrustum& f = camera.GetViewFrustum();
    const NiPoint3 eye = camera.GetWorldTranslate();
    const NiPoint3 dir = camera.GetWorldDirection();
    const NiPoint3 up = camera.GetWorldUpVector();
    const NiPoint3 right = camera.GetWorldRightVector();
    m_capturedPosition = eye;
    // A perspective frustum widens with the distance; an orthographic one keeps its window.
    auto corner = [&](float d, float x, float y) {
        // With a left edge of -0.5, a perspective corner lies 0.5 to the left at distance 1 and 50
        // at distance 100; an orthographic one stays at 0.5.
        const float scale = f.m_bOrtho ? 1.0f : d;
        return eye + dir * d + right * (x * scale) + up * (y * scale);
    };
    NiPoint3* v = data->GetVertices();
    v[0] = corner(f.m_fNear, f.m_fLeft, f.m_fTop);
    v[1] = corner(f.m_fNear, f.m_fRight, f.m_fTop);
    v[2] = corner(f.m_fNear, f.m_fLeft, f.m_fBottom);
    v[3] = corner(f.m_fNear, f.m_fRight, f.m_fBottom);
    // Left and right swap indices against the near face. The triangles refer to corners by index,
    // so this order must stay.
    v[5] = corner(f.m_fFar, f.m_fLeft, f.m_fTop);
    v[4] = corner(f.m_fFar, f.m_fRight, f.m_fTop);
    v[7] = corner(f.m_fFar, f.m_fLeft, f.m_fBottom);
    v[6] = corner(f.m_fFar, f.m_fRight, f.m_fBottom);
    // The vertices were changed in place; without the mark the renderer could go on drawing its
    // older copy.
    data->MarkAsChanged(NiGeometryData::VERTEX_MASK);
    NiBound bound;
    bound.ComputeFromData(8, v);
    data->SetBound(bound);
    // Carries the new model bound over into the world bound.
    m_spFrustum->Update(0.0f);
}

void VisualDebugRenderClick::SetLine(const NiPoint3& start, const NiPoint3& end)
{
    if (!m_spLine)
        m_spLine = MakeDebugLine(NiColor(1.0f, 1.0f, 0.0f));
    SetDebugLine(m_spLine, start, end);
}

void VisualDebugRenderClick::SetText(CRenderer*, const char* text, short x, short y)
{
    // The font is tried once: without it there is no text.
    if (!m_spText && !m_bTextTried)
    {
        // Set before the attempt, so that a failure is not repeated on each call.
        m_bTextTried = true;
        m_spText = MakeDebugText(NiRenderer::GetRenderer());
    }
    if (!m_spText)
        return;
    short oldX = 0, oldY = 0;
    m_spText->GetPosition(oldX, oldY);
    if (oldX != x || oldY != y)
        m_spText->SetPosition(x, y);
    m_spText->SetColor(NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
    m_spText->SetText(text ? text : "");
}

void VisualDebugRenderClick::ShowTexture(NiTexture* texture, float r0, float r1, float r2, float r3)
{
    if (!texture)
    {
        PrintConsole("%s", "텍스쳐가 널이라오");
        // The old rectangle object is kept; this flag alone decides whether it is drawn.
        m_bQuadShown = false;
        return;
    }
    // Built anew on each call, because the rectangle is fixed when it is made; the smart pointer
    // lets go of the previous one.
    m_spQuad = MakeScreenQuad(r0, r1, r2, r3);
    if (auto* texturing = static_cast<NiTexturingProperty*>(m_spQuad->GetProperty(NiTexturingProperty::GetType())))
        texturing->SetBaseTexture(texture);
    m_spQuad->UpdateProperties();
    m_bQuadShown = true;
}

void VisualDebugRenderClick::Render(CRenderer* renderer)
{
    NiRenderer* engine = NiRenderer::GetRenderer();
    if (!renderer || !engine || !renderer->GetCurrentCamera())
        return;
    if (m_spFrustum)
        m_spFrustum->RenderImmediate(engine);
    if (m_spLine)
        m_spLine->RenderImmediate(engine);
    // Leaves before the switch below when nothing needs screen space, so the scene camera's data
    // stay in force.
    if (!(m_bQuadShown && m_spQuad) && !m_spText)
        return;
    // Replaces the camera data on the device, so the frustum and the line must be drawn before it.
    engine->SetScreenSpaceCameraData();
    if (m_bQuadShown && m_spQuad)
        m_spQuad->RenderImmediate(engine);
    if (m_spText)
        m_spText->Draw(engine);
}
