#include "client/ui/controls/UITextButton.h"

void UITextButton::CreateLuaObject()
{
    SetLuaObject(new UILuaObject(this));
}

void UITextButton::Draw()
{
    FillRect(m_bPressed ? 0xFF9090A0 : 0xFFC0C0D0, nullptr);
    const TextSize size = GetTextExtent(m_text.c_str(), static_cast<int>(m_text.size()), m_font);
    DrawText((m_width - size.cx) / 2, (m_height - size.cy) / 2, m_text.c_str(), m_font);
}

void UITextButton::OnLButtonDown(int, int)
{
    if (!m_bEnabled)
        return;
    m_bPressed = true;
    SetCapture();
    Invalidate();
}

void UITextButton::OnLButtonUp(int x, int y)
{
    const bool wasPressed = m_bPressed;
    m_bPressed = false;
    ReleaseCapture();
    Invalidate();
    if (!wasPressed || !m_bEnabled || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    OnClick();
    if (m_parent)
        m_parent->SendUIMessage(this, UIMSG_CLICKED, m_commandId, 0);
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
