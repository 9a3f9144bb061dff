/*
 * Gives top-level windows their creation, stacking order and mouse dragging. A press stores the
 * frame's corner and the pointer position and takes the mouse capture; while the capture lasts,
 * each pointer move places the frame at the stored corner plus the pointer's travel, and the
 * release ends the drag.
 */
#include "client/ui/core/UIFrame.h"

#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"

namespace
{
UIManager* UIFrameManager()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}
} // namespace

int UIFrame::Create(int x, int y, int width, int height)
{
    const int result = InitRect(x, y, width, height);
    CreateLuaObject();
    return result;
}

void UIFrame::Draw()
{
    FillRect(0xFFEE0000, nullptr);
}

void UIFrame::OnLButtonDown(int x, int y)
{
    StartDragMove(x, y);
    BringToTop();
}

void UIFrame::BringToTop()
{
    if (UIManager* manager = UIFrameManager())
        manager->BringToTop(this);
}

void UIFrame::SendToBack()
{
    if (UIManager* manager = UIFrameManager())
        manager->SendToBack(this);
}

void UIFrame::SaveXml(TiXmlElement*)
{
    // Only layout frames are saved.
    KASSERT_TEXT(false, "");
}

void UIFrame::StartDragMove(int x, int y)
{
    if (!m_bDragMove)
        return;
    SetCapture();
    m_dragStartX = m_x;
    m_dragStartY = m_y;
    ClientToScreen(x, y);
    m_dragMouseX = x;
    m_dragMouseY = y;
    OnMoveStart();
}

void UIFrame::DragMove(int x, int y)
{
    if (GetCaptureWindow() != this)
        return;
    // Client coordinates shift along with the frame, so the travel is measured on the screen. With
    // the corner at 100, a press at 130 and the pointer now at 150, the frame goes to 120.
    ClientToScreen(x, y);
    Move(m_dragStartX + x - m_dragMouseX, m_dragStartY + y - m_dragMouseY);
}

void UIFrame::EndDragMove()
{
    OnMoveEnd();
    ReleaseCapture();
}

void UIFrame::Move(int x, int y)
{
    m_x = x;
    m_y = y;
    if (m_surfaceId)
        if (UIDeviceManager* device = Device())
            device->MoveUISurface(m_surfaceId, x, y, m_zoomX, m_zoomY);
    for (UIWindow* child : m_children)
        MoveSurfaces(child, x, y);
    FireOnFrameMoved();
}
