/*
 * Keeps at most one button on among siblings that share a group index and reports each change to
 * the parent. A click arrives through the toggle button's OnLButtonUp, which calls the virtual
 * SetToggle, so clicks and direct calls follow the same path. The input lock holds back presses,
 * releases and the button's own move handling, but not hovers. Pointer moves reach the children
 * only while the button is locked, hovers in either state, and both need the forwarding flag from
 * the layout.
 */
#include "client/ui/UIImageRadioButton.h"

#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <string>

namespace
{
// Sent with 1 or 0 for on or off, then the group index.
constexpr int kRadioButtonChangedMessage = 28;
} // namespace

UIImageRadioButton::~UIImageRadioButton()
{
    // The copy made by LoadWindowXml belongs to this button.
    delete m_storeMakeInfo;
}

UI_DEFINE_LUA_OBJECT(UIImageRadioButton)

int UIImageRadioButton::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIImageToggleButton>("UIImageRadioButton", x, y, width, height, parent);
}

int UIImageRadioButton::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return UIImageToggleButton::SendUIMessage(sender, messageId, a, b);
}

void UIImageRadioButton::SetToggle(bool toggle)
{
    UIImageToggleButton::SetToggle(toggle);
    if (!m_parent)
        return;
    m_parent->SendUIMessage(this, kRadioButtonChangedMessage, toggle ? 1 : 0, m_groupIndex);
    if (!toggle)
        return;
    // Switching off returns above, so the recursion is one level deep and a group may have no
    // button on. Siblings already off are told as well: with A, B and C in a group and B on,
    // A.SetToggle(true) sends the parent A 1, then B 0 and C 0 in child order.
    for (UIWindow* child : m_parent->GetChildren())
    {
        auto* other = dynamic_cast<UIImageRadioButton*>(child);
        if (other && other != this && std::string(other->GetClassName()) == "UIImageRadioButton" &&
            other->m_groupIndex == m_groupIndex)
            other->SetToggle(false);
    }
}

void UIImageRadioButton::OnLButtonDown(int x, int y)
{
    if (m_inputLock == 0)
        UIImageToggleButton::OnLButtonDown(x, y);
}

void UIImageRadioButton::OnLButtonUp(int x, int y)
{
    if (m_inputLock == 0)
        UIImageToggleButton::OnLButtonUp(x, y);
}

void UIImageRadioButton::OnRButtonDown(int x, int y)
{
    if (m_inputLock == 0)
        UIImageToggleButton::OnRButtonDown(x, y);
}

void UIImageRadioButton::OnMouseMove(int x, int y)
{
    if (m_inputLock == 0)
    {
        UIImageToggleButton::OnMouseMove(x, y);
        return;
    }
    if (m_bSendMouseToChild)
        ForwardToChildren(x, y, &UIWindow::OnMouseMove);
}

void UIImageRadioButton::OnMouseHover(int x, int y)
{
    UIImageToggleButton::OnMouseHover(x, y);
    if (m_bSendMouseToChild)
        ForwardToChildren(x, y, &UIWindow::OnMouseHover);
}

void UIImageRadioButton::ForwardToChildren(int x, int y, void (UIWindow::*handler)(int, int))
{
    // A child that passes the pointer back to its parent (a picture does) is not sent it again.
    if (m_bForwarding)
        return;
    m_bForwarding = true;
    // The loop runs over a copy, so a handler that changes m_children does not disturb the
    // iteration. There is no hit test: each child gets the point in its own coordinates, so (15,
    // 9) reaches a child at (10, 4) as (5, 5).
    const std::list<UIWindow*> children = m_children;
    for (UIWindow* child : children)
        (child->*handler)(x - child->GetX(), y - child->GetY());
    m_bForwarding = false;
}

void UIImageRadioButton::OnMouseLeave()
{
    UIImageToggleButton::OnMouseLeave();
    if (UIManager::IsCreated() && UIManager::Get()->IsWindowShowed(UIID_TOOLTIP))
        UIManager::Get()->CloseWindow(UIID_TOOLTIP);
}

void UIImageRadioButton::OnMouseWheel(int x, int y, int delta)
{
    if (m_parent)
        m_parent->OnMouseWheel(x, y, delta);
}

void UIImageRadioButton::LoadWindowXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadWindowXmlOf<UIImageToggleButton>(element, "UIImageRadioButton");
    if (!own)
        return;
    int store = 0;
    ReadXmlInt(own, "StoreMakeInfo", store);
    if (store != 0)
    {
        // The whole element is cloned, not just the part of this class, because the layout's tree
        // may go away after loading. A second load replaces the earlier copy.
        delete m_storeMakeInfo;
        m_storeMakeInfo = static_cast<TiXmlElement*>(element->Clone());
    }
    ReadXmlInt(own, "GroupIndex", m_groupIndex);
    int forward = 0;
    ReadXmlInt(own, "SendMouseMSGToChild", forward);
    m_bSendMouseToChild = forward != 0;
}

void UIImageRadioButton::SaveXml(TiXmlElement* element)
{
    UIImageToggleButton::SaveXml(element);
    TiXmlElement own("UIImageRadioButton");
    WriteXmlInt(&own, "StoreMakeInfo", m_storeMakeInfo ? 1 : 0);
    // The group and the forwarding are written too, so that a saved button reads back the same.
    WriteXmlInt(&own, "GroupIndex", m_groupIndex);
    WriteXmlInt(&own, "SendMouseMSGToChild", m_bSendMouseToChild ? 1 : 0);
    // Starts at 1, so these are "onimagename2" and up; the toggle button's element already holds
    // the full set.
    for (int i = 1; i < kImageCount; ++i)
        WriteXmlText(&own, ("onimagename" + std::to_string(i + 1)).c_str(), m_onImages[i].GetFileName());
    element->InsertEndChild(own);
}
