/*
 * Lays the row's text out when it changes and paints the stored lines on each draw, over a
 * background picked by the row's state.
 */
#include "client/ui/UISkillListBoxItem.h"

int UISkillListBoxItem::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIListBoxItem>("UISkillListBoxItem", x, y, width, height, parent);
}

void UISkillListBoxItem::SetText(const char* text)
{
    const std::string value = text ? text : "";
    if (value == m_text)
        return;
    UIListBoxItem::SetText(value.c_str());
    // AddTextNoWrap adds to what is already laid out, so without this the old lines would stay in
    // front of the new ones.
    m_richText.Clear();
    const UIFont font = m_font;
    m_richText.AddTextNoWrap(this, m_text.c_str(), font, font.m_height + m_textOffsetY);
    ++m_layoutCount;
    Invalidate();
}

void UISkillListBoxItem::Draw()
{
    auto back = [this](UIWallpaperImage& picture, const UIColor& color) {
        if (picture.IsLoaded())
            picture.Draw(this);
        else
            FillRect(color.ToARGB(), nullptr);
    };
    // Selection is tested first: a selected row keeps its look under the pointer.
    if (m_bSelected)
        back(m_selectWallpaper, m_selectColor);
    else if (m_bHover)
        back(m_hoverWallpaper, m_hoverColor);
    else
        back(m_wallpaper, m_bgColor);
    m_richText.DrawLines(this, m_textOffsetX, m_textOffsetY, 0, static_cast<int32_t>(m_richText.GetLineCount()));
}
