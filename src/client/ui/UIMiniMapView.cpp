/*
 * Connects two controls, a map view and a turned arrow, to pictures drawn on the engine quad
 * behind each control's surface. Both register with the interface manager in Create, get their
 * per-frame work in Process and leave the manager in their destructors. Whenever a picture is set
 * up on a quad, the quad's placement is saved and put back, because the set-up changes it. A
 * device reset releases the picture and sets it up again on the quad looked up at that moment.
 */
#include "client/ui/UIMiniMapView.h"

#include "client/ui/core/UIDeviceManager.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"
#include "engine/main/NiScreenElements.h"

#include <tinyxml.h>

namespace
{
// Gives null when there is no device manager or the window has no surface id; callers pass that
// null on to MiniMapKeepPlacement.
NiScreenElements* MiniMapViewElement(UIWindow* window)
{
    UIDeviceManager* device = UIDeviceManager::Exists() ? UIDeviceManager::Get() : nullptr;
    return device && window->GetSurfaceId() ? device->GetRenderedElement(window->GetSurfaceId()) : nullptr;
}

// The map and arrow pictures place and scale their quad as a unit shape on the screen; the
// window's own surface quad already has the window's size and place in screen units, so the
// interface keeps that placement after the picture set-up (a scale of 0.015 on it would shrink
// the arrow to a fraction of a pixel, the map's box placement would move it to the screen's
// corner).
template <typename SetUp>
void MiniMapKeepPlacement(NiScreenElements* quad, SetUp setUp)
{
    // Without a quad there is no placement to keep, but the set-up still runs so that the picture
    // gets its other settings.
    if (!quad)
    {
        setUp();
        return;
    }
    const NiPoint3 translate = quad->GetTranslate();
    const float scale = quad->GetScale();
    setUp();
    quad->SetTranslate(translate);
    quad->SetScale(scale);
    // The restored translation and scale are local values; the update carries them into the quad's
    // world transform.
    quad->Update(0.0f, true);
}
} // namespace

// ---- UIMiniMapView ----

UIMiniMapView::~UIMiniMapView()
{
    if (UIManager* manager = UIManager::IsCreated() ? UIManager::Get() : nullptr)
        manager->RemoveUpdatersOf(this);
    m_renderer.Release();
}

void UIMiniMapView::CreateLuaObject()
{
    KASSERT(0 == m_luaObject);
    SetLuaObject(new UILuaObject(this));
}

int UIMiniMapView::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIWindow>(sender, messageId, a, b);
}

int UIMiniMapView::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    SetClassName("UIMiniMapView");
    if (UIManager* manager = UIManager::IsCreated() ? UIManager::Get() : nullptr)
        manager->AddUpdater(this);
    // Comes after the base Create because the quad is looked up by the control's surface id.
    AttachSurface();
    return result;
}

void UIMiniMapView::AttachSurface()
{
    NiScreenElements* quad = MiniMapViewElement(this);
    MiniMapKeepPlacement(quad, [&] { m_renderer.Create(quad); });
}

int UIMiniMapView::Process(float)
{
    m_renderer.Update(false);
    return 1;
}

void UIMiniMapView::OnMouseHover(int x, int y)
{
    // The flag lets one event through per stay: the first hover inside fires and clears it, and
    // later hovers do nothing until OnMouseLeave sets it again. With a width of 200, x from 0 to
    // 199 counts as inside.
    if (x >= 0 && y >= 0 && x < m_width && y < m_height && m_bHoverStart)
    {
        // The event goes out before the flag changes, so GetHoverFlag still returns true during
        // it. In the leave event that ends such a stay it returns false, which tells the two
        // apart.
        OnEvent();
        m_bHoverStart = false;
    }
}

void UIMiniMapView::OnMouseLeave()
{
    OnEvent();
    m_bHoverStart = true;
    if (m_parent)
        m_parent->OnMouseLeave();
}

void UIMiniMapView::OnDeviceLost()
{
    UIWindow::OnDeviceLost();
}

void UIMiniMapView::OnDeviceReset()
{
    UIWindow::OnDeviceReset();
    m_renderer.Release();
    // The quad is fetched anew here, then the forced update below refreshes the picture without
    // waiting for the next Process.
    AttachSurface();
    m_renderer.Update(true);
}

// ---- UIMiniMapArrow ----

UIMiniMapArrow::~UIMiniMapArrow()
{
    if (UIManager* manager = UIManager::IsCreated() ? UIManager::Get() : nullptr)
        manager->RemoveUpdatersOf(this);
    m_renderer.Release();
}

void UIMiniMapArrow::CreateLuaObject()
{
    KASSERT(0 == m_luaObject);
    SetLuaObject(new UILuaObject(this));
}

int UIMiniMapArrow::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIWindow>(sender, messageId, a, b);
}

int UIMiniMapArrow::Create(int x, int y, int width, int height, UIWindow* parent)
{
    // The arrow's picture is the engine quad behind its own surface.
    SetOwnSurface(true);
    // Both surface settings are made before the base Create, so that they are in place when it
    // runs.
    SetRenderedTexture(true);
    const int result = UIControl::Create(x, y, width, height, parent);
    SetClassName("UIMiniMapArrow");
    if (UIManager* manager = UIManager::IsCreated() ? UIManager::Get() : nullptr)
        manager->AddUpdater(this);
    return result;
}

void UIMiniMapArrow::SetArrow(const char* imageName, float angle)
{
    // Name and angle are stored even when there is no quad yet; OnDeviceReset and LoadClassXml set
    // the picture up again from them.
    m_imageName = imageName ? imageName : "";
    m_angle = angle;
    NiScreenElements* quad = MiniMapViewElement(this);
    MiniMapKeepPlacement(quad, [&] { m_renderer.Create(quad, m_imageName.c_str(), m_angle); });
}

void UIMiniMapArrow::SetTooltipText(const char* text)
{
    // Null keeps the previous text, while an empty string clears it, and OnMouseHover then shows
    // no tooltip.
    if (text && m_tooltipText != text)
        m_tooltipText = text;
}

int UIMiniMapArrow::Process(float)
{
    m_renderer.SetRotation(m_angle);
    return 1;
}

void UIMiniMapArrow::OnMouseHover(int x, int y)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || m_tooltipText.empty())
        return;
    // The control's own corner (0, 0) is converted to screen units, and the tooltip is placed one
    // control height above it: a corner at (300, 200) with a height of 16 gives (300, 184).
    int sx = 0, sy = 0;
    ClientToScreen(sx, sy);
    if (UIManager* manager = UIManager::IsCreated() ? UIManager::Get() : nullptr)
        manager->ShowTooltip(m_tooltipText.c_str(), sx, sy - m_height, m_width, m_height);
    Invalidate();
}

void UIMiniMapArrow::OnMouseLeave()
{
    UIManager* manager = UIManager::IsCreated() ? UIManager::Get() : nullptr;
    if (manager && manager->IsWindowShowed(UIID_TOOLTIP))
        manager->CloseWindow(UIID_TOOLTIP);
}

void UIMiniMapArrow::LoadClassXml(TiXmlElement* element)
{
    LoadClassXmlBase(element);
    if (TiXmlElement* own = FindChildElement(element, "UIMiniMapArrow"))
        if (const char* name = ReadXmlText(own, "ArrowName"))
            m_imageName = name;
    // Runs even when the layout names no arrow, using the name and angle already held.
    SetArrow(m_imageName.c_str(), m_angle);
}

void UIMiniMapArrow::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIMiniMapArrow");
    WriteXmlText(&own, "ArrowName", m_imageName.c_str());
    element->InsertEndChild(own);
}

void UIMiniMapArrow::OnDeviceLost()
{
    UIWindow::OnDeviceLost();
}

void UIMiniMapArrow::OnDeviceReset()
{
    m_renderer.Release();
    UIWindow::OnDeviceReset();
    // Sets the picture up with the stored name and angle, so the arrow keeps its direction across
    // the reset.
    SetArrow(m_imageName.c_str(), m_angle);
}
