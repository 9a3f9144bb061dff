/*
 * Implements a captioned push button. A press on an enabled button marks it pressed and captures
 * the mouse; the release decides whether that was a click, tells the parent the command id and
 * then runs the click handler. Caption and font come from the button's own layout element and are
 * written back to it.
 */
#include "client/ui/controls/UITextButton.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

void UITextButton::CreateLuaObject()
{
    SetLuaObject(new UILuaObject(this));
}

void UITextButton::Draw()
{
    FillRect(m_bPressed ? 0xFF9090A0 : 0xFFC0C0D0, nullptr);
    const TextSize size = GetTextExtent(m_text.c_str(), static_cast<int>(m_text.size()), m_font);
    // Centres the caption: a text 30 wide in a button of 80 starts at 25. A text of 100 starts at
    // -10 and overhangs both sides alike.
    DrawText((m_width - size.cx) / 2, (m_height - size.cy) / 2, m_text.c_str(), m_font);
}

void UITextButton::OnLButtonDown(int, int)
{
    if (!m_bEnabled)
        return;
    m_bPressed = true;
    // The capture brings the release here even when the mouse has left the button.
    SetCapture();
    Invalidate();
}

void UITextButton::OnLButtonUp(int x, int y)
{
    const bool wasPressed = m_bPressed;
    // State and capture are undone before the click test, so a release outside does not leave the
    // button pressed.
    m_bPressed = false;
    ReleaseCapture();
    Invalidate();
    // At a width of 80, x counts from 0 to 79.
    if (!wasPressed || !m_bEnabled || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    // The parent hears of the click before the script does.
    if (m_parent)
        m_parent->SendUIMessage(this, UIMSG_CLICKED, m_commandId, 0);
    OnClick();
}

void UITextButton::SetButtonText(const char* text)
{
    m_text = text ? text : "";
    Invalidate();
}

void UITextButton::SetColorBytes(uint8_t r, uint8_t g, uint8_t b)
{
    m_font.m_color[0] = r;
    m_font.m_color[1] = g;
    m_font.m_color[2] = b;
    Invalidate();
}

void UITextButton::Enable(bool enable)
{
    m_bEnabled = enable;
    Invalidate();
}

int UITextButton::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UITextButton";
    return result;
}

void UITextButton::LoadClassXml(TiXmlElement* element)
{
    LoadClassXmlBase(element);
    TiXmlElement* own = FindChildElement(element, "UITextButton");
    if (!own)
        return;
    if (const char* text = ReadXmlText(own, "buttontext"))
        m_text = text;
    LoadFontXml(own, m_font, 0);
}

void UITextButton::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UITextButton");
    WriteXmlText(&own, "buttontext", m_text.c_str());
    SaveFontXml(&own, m_font);
    element->InsertEndChild(own);
}
