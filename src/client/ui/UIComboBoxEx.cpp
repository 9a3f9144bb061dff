/*
 * Lays out the current item's text again on each draw, over the box's background, so a changed
 * choice needs no refresh step of its own. The list is opened through the UI manager, with the
 * base class's request marked as extended.
 */
#include "client/ui/UIComboBoxEx.h"

#include "client/ui/core/UIManager.h"

int UIComboBoxEx::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIComboBox>("UIComboBoxEx", x, y, width, height, parent);
}

void UIComboBoxEx::Draw()
{
    m_wallpaper.DrawOrFill(this, m_bgColor.ToARGB());
    const char* text = GetCurSelText();
    // Without a choice only the background shows; m_richText still holds the lines laid out last.
    if (m_curIndex == -1 || !text)
        return;
    m_richText.Clear();
    const UIFont font = m_font;
    m_richText.AddTextNoWrap(this, text, font, m_listHeight);
    m_richText.DrawLines(this, m_textOffsetX, m_textOffsetY, 0, static_cast<int32_t>(m_richText.GetLineCount()));
}

void UIComboBoxEx::OpenList()
{
    UIManager::SComboBoxListRequest request = MakeListRequest();
    request.textOffsetY = 2;
    request.extended = true;
    UIManager::Get()->OpenComboBoxList(request);
}
