/*
 * Draws one game object with a private camera into the texture behind the control's surface.
 * Create registers the view for updates and builds the render target; SetRenderObject and
 * SetCamera supply what is drawn and from where, in either order. Process then does the drawing,
 * either every frame or while m_framesToRender lasts. Without a camera, renderer or target it
 * draws nothing, so the parts may arrive late. Dragging with the right button turns the camera.
 */
#include "client/ui/UIRenderedTexturesView.h"

#include "client/app/GameApp.h"
#include "client/objects/GameObject.h"
#include "client/render/Renderer.h"
#include "client/terrain/FogShaderConstants.h"
#include "client/ui/core/UIDeviceManager.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiDepthStencilBuffer.h"
#include "engine/main/NiRenderedTexture.h"
#include "engine/main/NiRenderer.h"

#include <cmath>
#include <tinyxml.h>

namespace
{
// The entity message a drawn object gets before it draws itself.
constexpr int32_t kRenderedViewDrawMessage = 200;

UIManager* RenderedViewManager()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

CRenderer* RenderedViewRenderer()
{
    return CGameApp::Get() ? CGameApp::Get()->GetRenderer() : nullptr;
}

// A layout's colour part: a finite value in 0..1.
float RenderedViewColorPart(float value)
{
    // Infinite and not-a-number values become 0; others are limited, so 1.5 gives 1 and -0.2 gives
    // 0.
    return std::isfinite(value) ? std::fmin(std::fmax(value, 0.0f), 1.0f) : 0.0f;
}
} // namespace

UIRenderedTexturesView::~UIRenderedTexturesView()
{
    if (UIManager* manager = RenderedViewManager())
        manager->RemoveUpdatersOf(this);
    // The view owns the camera, which SetCamera creates on first use.
    delete m_camera;
    m_camera = nullptr;
}

void UIRenderedTexturesView::CreateLuaObject()
{
    KASSERT(0 == m_luaObject);
    SetLuaObject(new UILuaObject(this));
}

int UIRenderedTexturesView::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIWindow>(sender, messageId, a, b);
}

int UIRenderedTexturesView::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    SetClassName("UIRenderedTexturesView");
    if (UIManager* manager = RenderedViewManager())
        manager->AddUpdater(this);
    BuildRenderTarget();
    // Allows two drawn frames, so that a view not set to render every frame still gets its
    // picture.
    m_framesToRender = 2;
    return result;
}

void UIRenderedTexturesView::BuildRenderTarget()
{
    // The old target is dropped first, so each early return below leaves a null target, which
    // Process tests for, and not one tied to an earlier buffer.
    m_spRenderTarget = nullptr;
    // Only a surface drawn through a render target (a quad or a disc without the extra
    // dynamic texture) has one to draw into.
    const int kind = GetSurfaceKind();
    if (kind != 1 && kind != 2)
        return;
    UIDeviceManager* device = UIDeviceManager::Exists() ? UIDeviceManager::Get() : nullptr;
    NiRenderedTexture* texture = device && m_surfaceId ? device->GetRenderedTexture(m_surfaceId) : nullptr;
    NiRenderer* renderer = NiRenderer::GetRenderer();
    Ni2DBuffer* buffer = texture ? texture->GetBuffer() : nullptr;
    if (!buffer || !renderer)
        return;
    NiDepthStencilBuffer* spDepthStencilBuffer = NiDepthStencilBuffer::CreateCompatible(buffer, renderer);
    KASSERT(spDepthStencilBuffer);
    m_spRenderTarget = NiRenderTargetGroup::Create(buffer, renderer, spDepthStencilBuffer);
}

// Sorts the object into one of three cases that GetRenderObject resolves later. The player preview
// is marked by a flag and an object with a world id is kept by that id, so both are looked up at
// each use and no pointer is stored. Any other object is held by plain pointer and has to outlive
// its use here. Passing null clears all three.
void UIRenderedTexturesView::SetRenderObject(CGameObject* object)
{
    const uint64_t id = object && CGameWorld::Exists() ? CGameWorld::Get()->GetGameObjectId(object) : 0;
    m_renderObjectId = id;
    m_bRenderPlayerPreview = object && CGameWorld::Exists() && object == CGameWorld::Get()->GetPlayerPreview();
    m_renderObjectOutside = id || m_bRenderPlayerPreview ? nullptr : object;
}

CGameObject* UIRenderedTexturesView::GetRenderObject() const
{
    if (m_bRenderPlayerPreview)
        return CGameWorld::Exists() ? CGameWorld::Get()->GetPlayerPreview() : nullptr;
    if (!m_renderObjectId)
        return m_renderObjectOutside;
    if (!CGameWorld::Exists())
        return nullptr;
    CGameWorld* world = CGameWorld::Get();
    // The player's id is resolved through GetPlayer, other ids through the general lookup.
    CGameBaseObject* object =
        world->IsPlayer(m_renderObjectId) ? world->GetPlayer() : world->FindGameObjectById(m_renderObjectId);
    // Null comes out both when nothing was found and when the object found is not a CGameObject.
    return dynamic_cast<CGameObject*>(object);
}

void UIRenderedTexturesView::SetCamera(const NiPoint3& target, float yaw, float pitch, float distance, float width,
                                       float height, float fov, bool orthographic)
{
    // The camera is created and initialised once; later calls only change its settings.
    if (!m_camera)
    {
        m_camera = new CGameCamera;
        m_camera->Init();
    }
    m_camera->SetNearFar(5.0f, 1000.0f);
    m_camera->SetFOV(fov);
    m_camera->SetTarget(target);
    m_camera->SetYaw(yaw);
    m_camera->SetPitch(pitch);
    m_camera->SetDistance(distance);
    m_camera->SetOrthographic(orthographic);
    m_camera->SetFOV(fov);
    m_camera->SetScreenSize(width, height);
    m_camera->UpdateTransform();
}

void UIRenderedTexturesView::SetCameraRot(float x, float y)
{
    // Kept even without a camera, and OnMouseMove adds its next step to this value. The y part is
    // passed to the camera but not stored.
    m_cameraRotX = x;
    if (!m_camera)
        return;
    m_camera->Drag(x, y, 1);
    m_camera->UpdateTransform();
}

int UIRenderedTexturesView::Process(float elapsed)
{
    UIWindow* root = GetRootWindow();
    // A hidden root window returns before the countdown, so the remaining frames are still there
    // when the window is shown.
    if ((!m_bRenderEveryFrame && m_framesToRender <= 0) || (root && !root->IsShowed()))
        return 1;
    if (m_framesToRender > 0)
        --m_framesToRender;
    // The view keeps its own clock, which stands still while frames are skipped, so the object's
    // animation time does not jump when drawing resumes.
    m_elapsedTime += elapsed;
    CGameObject* object = GetRenderObject();
    // Updated before the checks for camera and target, so the object's time advances even when it
    // cannot be drawn yet.
    if (object)
        object->Update(elapsed, m_elapsedTime);
    CRenderer* renderer = RenderedViewRenderer();
    if (!m_camera || !renderer || !m_spRenderTarget)
        return 1;
    renderer->SetBackgroundColorAlpha(m_bgColor);
    // Fog is a global shared with the world's rendering. It is saved, switched off for this
    // picture and put back below, with the shader constants refreshed after each change because
    // they are separate from the flag.
    const uint8_t fog = g_worldFogEnabled;
    g_worldFogEnabled = 0;
    UpdateFogShaderConstants();
    // EndCamera is paired with a successful begin, while the fog is restored on both paths.
    if (renderer->BeginCameraOnTarget(m_camera, m_spRenderTarget, 7))
    {
        if (object)
        {
            object->OnMessage(nullptr, kRenderedViewDrawMessage, 0, 0);
            object->Render(renderer);
        }
        // The lists are drawn before EndCamera so that what the object queued in Render lands in
        // this target.
        renderer->RenderBatchRenderList();
        renderer->RenderForceAlphaList();
        renderer->FlushAlphaSortedGeometry();
        renderer->RenderImmediateArray();
        renderer->RenderBillboardEffectList();
        renderer->EndCamera();
    }
    g_worldFogEnabled = fog;
    UpdateFogShaderConstants();
    return 1;
}

void UIRenderedTexturesView::OnLButtonDown(int x, int y)
{
    UIPassThroughControl::OnLButtonDown(x, y);
    OnClick();
}

void UIRenderedTexturesView::OnRButtonDown(int, int)
{
    m_bDragging = true;
}

void UIRenderedTexturesView::OnRButtonUp(int, int)
{
    m_bDragging = false;
}

void UIRenderedTexturesView::OnMouseMove(int x, int y)
{
    UIPassThroughControl::OnMouseMove(x, y);
    if (!m_bDragging)
        return;
    // Only the direction of the movement counts, not its length: from 100 to 103 or to 180 both
    // add 20, and a move to the left subtracts 20.
    m_cameraRotX += m_lastPointerX < x ? 20.0f : -20.0f;
    SetCameraRot(m_cameraRotX, 0.0f);
    m_lastPointerX = x;
}

void UIRenderedTexturesView::OnMouseLeave()
{
    UIPassThroughControl::OnMouseLeave();
    // The button may be released outside the control, where OnRButtonUp would not arrive, so
    // leaving ends the drag.
    m_bDragging = false;
}

void UIRenderedTexturesView::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIRenderedTexturesView");
    if (!own)
        return;
    // The current colour seeds the values. The layout lists alpha first, whereas NiColorA takes it
    // last, hence the reordering below.
    float a = m_bgColor.a, r = m_bgColor.r, g = m_bgColor.g, b = m_bgColor.b;
    if (ReadXmlFloat4(own, "bgColor", a, r, g, b))
        m_bgColor = NiColorA(RenderedViewColorPart(r), RenderedViewColorPart(g), RenderedViewColorPart(b),
                             RenderedViewColorPart(a));
    int32_t everyFrame = m_bRenderEveryFrame ? 1 : 0;
    ReadXmlInt(own, "renderEveryFrame", everyFrame);
    m_bRenderEveryFrame = everyFrame != 0;
}

void UIRenderedTexturesView::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIRenderedTexturesView");
    WriteXmlFloat4(&own, "bgColor", m_bgColor.a, m_bgColor.r, m_bgColor.g, m_bgColor.b);
    WriteXmlInt(&own, "renderEveryFrame", m_bRenderEveryFrame ? 1 : 0);
    element->InsertEndChild(own);
}

void UIRenderedTexturesView::OnDeviceLost()
{
    UIWindow::OnDeviceLost();
}

void UIRenderedTexturesView::OnDeviceReset()
{
    // The target is rebuilt from the surface's current texture, and two more frames are allowed
    // because a view that had finished its countdown would otherwise not draw into it.
    BuildRenderTarget();
    m_framesToRender = 2;
    UIWindow::OnDeviceReset();
}
