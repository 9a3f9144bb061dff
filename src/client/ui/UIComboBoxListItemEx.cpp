/*
 * Keeps the row's text laid out between draws: SetText rebuilds the lines and asks for a redraw,
 * while Draw only paints the background and those lines.
 */
#include "client/ui/UIComboBoxListItemEx.h"

int UIComboBoxListItemEx::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIComboBoxListItem>("UIComboBoxListItemEx", x, y, width, height, parent);
}

int UIComboBoxListItemEx::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIWindow>(sender, messageId, a, b);
}

void UIComboBoxListItemEx::SetText(const char* text)
{
    UIComboBoxListItem::SetText(text);
    m_richText.Clear();
    const UIFont font = m_font;
    // Reads m_text as the base call above left it, so that call has to come first.
    m_richText.AddTextNoWrap(this, m_text.c_str(), font, font.m_height + m_textOffsetY);
    Invalidate();
}

void UIComboBoxListItemEx::Draw()
{
    m_wallpaper.DrawOrFill(this, (m_bSelected ? m_selectColor : m_bgColor).ToARGB());
    m_richText.DrawLines(this, m_textOffsetX, m_textOffsetY, 0, static_cast<int32_t>(m_richText.GetLineCount()));
}
