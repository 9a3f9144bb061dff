/*
 * Resizes the parent while the left button is held. Pressing the button captures the mouse and
 * stores the pointer as an anchor, each move turns the distance from it into whole steps within
 * the limits, and releasing the button or leaving the grip stops the drag. The last size changes
 * stay available through TakeDeltas.
 */
#include "client/ui/UIDrag.h"

#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIWidgetLimits.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <algorithm>
#include <cstdlib>
#include <tinyxml.h>

namespace
{
constexpr int kDragResizeCursor = 2;

void DragSetCursor(int state)
{
    if (UIManager::IsCreated())
        UIManager::Get()->SetCursor(state);
}

// The change of one side: whole steps of the move, held inside the limits. A side already
// outside the limits is brought back to the nearer one.
int DragDelta(int size, int moved, int step, int minimum, int maximum)
{
    // The division drops the remainder in both directions: with a step of 30, a move of 70 gives
    // 60 and one of -70 gives -60. The step must not be 0.
    const int d = (moved / step) * step;
    // A width of 780 with a maximum of 800 and a step change of 60 grows by just 20.
    if (size + d > maximum)
        return maximum - size;
    if (size + d < minimum)
        return minimum - size;
    return std::abs(moved) >= step ? d : 0;
}
} // namespace

UI_DEFINE_LUA_OBJECT(UIDrag)

int UIDrag::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    SetClassName("UIDrag");
    return result;
}

void UIDrag::Draw()
{
    m_picture.Draw(this, 0, 0, nullptr, true, 0xFFFF00FF);
}

void UIDrag::SetSteps(int stepX, int stepY)
{
    if (stepX == 0 && stepY == 0)
        return;
    // DragDelta divides by both steps, so a single 0 is raised: (0, 10) becomes (1, 10).
    m_stepX = std::max(1, stepX);
    m_stepY = std::max(1, stepY);
}

void UIDrag::OnLButtonDown(int x, int y)
{
    SetCapture();
    m_bDragging = true;
    // Screen coordinates keep the anchor valid even if the grip moves along with the resized
    // parent.
    ClientToScreen(x, y);
    m_lastX = x;
    m_lastY = y;
}

void UIDrag::OnLButtonUp(int, int)
{
    m_bDragging = false;
    DragSetCursor(0);
    if (HasCapture())
        ReleaseCapture();
}

void UIDrag::OnMouseMove(int x, int y)
{
    if (!m_bDragging || !m_parent)
        return;
    ClientToScreen(x, y);
    const int width = m_parent->GetWidth();
    const int height = m_parent->GetHeight();
    m_deltaWidth = DragDelta(width, x - m_lastX, m_stepX, m_minWidth, m_maxWidth);
    // The anchor advances only by the change applied, not to the pointer. After a move of 70 that
    // gave 60, the other 10 count towards the next step.
    m_lastX += m_deltaWidth;
    m_deltaHeight = DragDelta(height, y - m_lastY, m_stepY, m_minHeight, m_maxHeight);
    m_lastY += m_deltaHeight;
    if (m_deltaWidth != 0 || m_deltaHeight != 0)
        m_parent->SetRect(m_parent->GetX(), m_parent->GetY(), width + m_deltaWidth, height + m_deltaHeight);
}

void UIDrag::OnMouseHover(int, int)
{
    DragSetCursor(kDragResizeCursor);
}

void UIDrag::OnMouseLeave()
{
    m_bDragging = false;
    DragSetCursor(0);
}

void UIDrag::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIDrag");
    if (!own)
        return;
    if (const char* name = ReadXmlText(own, "imagename"))
        SetPicture(name);
    ReadXmlInt2(own, "dragspace", m_stepX, m_stepY);
    ReadXmlInt2(own, "maxsize", m_maxWidth, m_maxHeight);
    ReadXmlInt2(own, "minsize", m_minWidth, m_minHeight);
    // Layouts are data: a step is at least a pixel, sizes stay inside the layout's bounds.
    UIClampLayoutValue(m_stepX, 1, kUILayoutMaxSize, "dragspace");
    UIClampLayoutValue(m_stepY, 1, kUILayoutMaxSize, "dragspace");
    for (int* size : {&m_maxWidth, &m_maxHeight, &m_minWidth, &m_minHeight})
        *size = std::clamp(*size, 0, kUILayoutMaxSize);
}

void UIDrag::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIDrag");
    WriteXmlText(&own, "imagename", m_picture.GetFileName());
    WriteXmlInt2(&own, "dragspace", m_stepX, m_stepY);
    WriteXmlInt2(&own, "maxsize", m_maxWidth, m_maxHeight);
    WriteXmlInt2(&own, "minsize", m_minWidth, m_minHeight);
    element->InsertEndChild(own);
}
