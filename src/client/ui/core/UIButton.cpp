/*
 * Moves a button through its states as mouse events arrive and decides when they amount to a
 * click. Holding the capture is the sign that a press is under way: OnLButtonDown takes it, and
 * release, movement and auto-repeat all test it. Both the release and the repeat end in Click,
 * which tells the parent first and then runs the button's own handler.
 */
#include "client/ui/core/UIButton.h"

#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"
#include "platform/os/Time.h"

#include <tinyxml.h>

#include <cmath>

namespace
{
void UIButtonCloseTooltip(const std::string& desc)
{
    if (!desc.empty() && UIManager::IsCreated())
        UIManager::Get()->CloseWindow(UIID_TOOLTIP);
}

// The repeat interval in whole milliseconds; negative or not a number repeats every frame.
uint32_t UIButtonIntervalMs(float seconds)
{
    // Written as a negation so that NaN, which fails every comparison, also ends here.
    if (!(seconds > 0.0f))
        return 0;
    if (seconds > 4.0e6f)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(std::lround(seconds * 1000.0f));
}
} // namespace

void UIButton::Click()
{
    if (m_parent)
        m_parent->SendUIMessage(this, UIMSG_CLICKED, m_commandId, 0);
    OnClick();
}

void UIButton::OnLButtonDown(int, int)
{
    if (m_bDisabled)
        return;
    m_state = BUTTON_PUSHED;
    SetCapture();
    if (m_bAutoClick)
        m_lastClickTime = timeGetTime();
    Invalidate();
}

void UIButton::OnLButtonUp(int x, int y)
{
    if (m_bDisabled)
        return;
    UIButtonCloseTooltip(m_desc);
    // Without the capture the press began elsewhere or has turned into a drag, so no click
    // follows.
    if (!HasCapture())
        return;
    ReleaseCapture();
    if (IsInside(x, y))
    {
        // The state is settled before Click, since the handlers run there may change the button
        // again.
        m_state = BUTTON_OVER;
        Invalidate();
        Click();
        return;
    }
    m_state = BUTTON_NORMAL;
    Invalidate();
}

void UIButton::OnRButtonDown(int, int)
{
    OnRClick();
}

void UIButton::OnMouseMove(int x, int y)
{
    if (m_bDisabled)
        return;
    if (!HasCapture())
    {
        m_state = BUTTON_OVER;
        Invalidate();
        return;
    }
    if (IsInside(x, y))
    {
        m_state = BUTTON_PUSHED;
        Invalidate();
        return;
    }
    m_state = BUTTON_PUSHED_OUT;
    Invalidate();
    if (m_bEnableDrag)
    {
        OnDragStart();
        // Giving up the capture ends the press, so letting go of the mouse button after a drag
        // does not click.
        ReleaseCapture();
    }
}

void UIButton::OnMouseHover(int x, int y)
{
    if (m_bAutoClick && IsInside(x, y) && HasCapture())
    {
        // Unsigned differences stay right when the millisecond clock wraps.
        const uint32_t now = timeGetTime();
        // The count runs from the press, then from the last repeat: 0.25 seconds make 250, and the
        // click comes once more than 250 ms have passed. Releasing inside still adds its own
        // click.
        if (now - m_lastClickTime > UIButtonIntervalMs(m_autoClickTime))
        {
            m_lastClickTime = now;
            Click();
        }
    }
    if (!m_desc.empty() && UIManager::IsCreated())
    {
        int sx = m_x;
        int sy = m_y;
        GetParentOffset(sx, sy);
        UIManager::Get()->ShowTooltip(m_desc.c_str(), sx, sy, m_width, m_height);
    }
}

void UIButton::OnMouseLeave()
{
    // Comes before the disabled check because OnMouseHover shows the tooltip on disabled buttons
    // too.
    UIButtonCloseTooltip(m_desc);
    if (m_bDisabled)
        return;
    m_state = BUTTON_NORMAL;
    Invalidate();
}

void UIButton::OnMouseWheel(int x, int y, int delta)
{
    // Converts to the parent's coordinates: (5, 5) on a button at (100, 40) arrives as (105, 45).
    if (m_parent)
        m_parent->OnMouseWheel(x + m_x, y + m_y, delta);
}

void UIButton::Enable(bool enable)
{
    m_bDisabled = !enable;
    Invalidate();
}

void UIButton::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIButton");
    if (!own)
        return;
    int32_t value = 0;
    // An attribute that cannot be read leaves the flag as it was; any nonzero number turns it on.
    if (ReadXmlInt(own, "disable", value))
        m_bDisabled = value != 0;
    if (ReadXmlInt(own, "autoclick", value))
        m_bAutoClick = value != 0;
    ReadXmlFloat(own, "autoclickTime", m_autoClickTime);
    if (ReadXmlInt(own, "enableDrag", value))
        m_bEnableDrag = value != 0;
    if (const char* text = ReadXmlText(own, "desc"))
        m_desc = text;
}

void UIButton::SaveXml(TiXmlElement* element)
{
    UIControl::SaveXml(element);
    TiXmlElement own("UIButton");
    WriteXmlInt(&own, "disable", m_bDisabled ? 1 : 0);
    WriteXmlInt(&own, "autoclick", m_bAutoClick ? 1 : 0);
    WriteXmlFloat(&own, "autoclickTime", m_autoClickTime);
    WriteXmlInt(&own, "enableDrag", m_bEnableDrag ? 1 : 0);
    WriteXmlText(&own, "desc", m_desc.c_str());
    element->InsertEndChild(own);
}
