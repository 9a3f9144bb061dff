#include "client/ui/core/UIStaticText.h"

#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

UI_DEFINE_LUA_OBJECT(UIStaticText)

int UIStaticText::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIControl>("UIStaticText", x, y, width, height, parent);
}

int UIStaticText::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIControl>(sender, messageId, a, b);
}

void UIStaticText::SetText(const char* text)
{
    const std::string value = text ? text : "";
    if (value == m_text)
        return;
    m_text = value;
    const int size = static_cast<int>(m_text.size());
    const int whole = GetTextExtent(m_text.c_str(), size, m_font).cx;
    const int dots = GetTextExtent("...", 3, m_font).cx;
    const int available = m_width - 2 * m_textOffsetX;
    if (whole <= available)
        m_shownText = m_text;
    else
    {
        // Whole characters only: the cut goes before the first one that no longer fits.
        const int room = available - dots;
        int kept = 0;
        int firstLength = 0;
        while (kept < size)
        {
            const bool lead = (static_cast<unsigned char>(m_text[static_cast<size_t>(kept)]) & 0x80) != 0;
            const int length = lead && kept + 1 < size ? 2 : 1;
            if (kept == 0)
                firstLength = length;
            if (GetTextExtent(m_text.c_str(), kept + length, m_font).cx > room)
                break;
            kept += length;
        }
        if (kept == 0)
            kept = firstLength;
        m_shownText = m_text.substr(0, static_cast<size_t>(kept)) + "...";
    }
    Invalidate();
}

void UIStaticText::SetFont(const UIFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    if (m_parent)
        m_parent->Invalidate();
    else
        Invalidate();
}

void UIStaticText::Draw()
{
    if (m_background.IsLoaded())
        m_background.Draw(this);
    const int tw = GetTextExtent(m_shownText.c_str(), static_cast<int>(m_shownText.size()), m_font).cx;
    int x = 0;
    int y = 0;
    switch (m_alignType)
    {
    case 0:
        x = m_textOffsetX;
        y = m_textOffsetY;
        break;
    case 1:
        x = (m_width - tw) / 2;
        y = m_textOffsetY;
        break;
    case 2:
        x = m_width - tw - m_textOffsetX;
        y = m_textOffsetY;
        break;
    default: break;
    }
    DrawText(x, y, m_shownText.c_str(), m_font);
}

void UIStaticText::OnLButtonDown(int x, int y)
{
    if (m_parent)
    {
        m_parent->SendUIMessage(this, UIMSG_STATIC_TEXT_PRESSED, reinterpret_cast<intptr_t>(m_shownText.c_str()), 0);
        m_parent->OnLButtonDown(x + m_x, y + m_y);
    }
    OnClick();
}

void UIStaticText::OnRButtonDown(int, int)
{
    SetCapture();
}

void UIStaticText::OnRButtonUp(int x, int y)
{
    EndRightClick(x, y);
}

void UIStaticText::OnMouseHover(int, int)
{
    if (!IsCut() || !UIManager::IsCreated())
        return;
    int sx = m_x;
    int sy = m_y;
    GetParentOffset(sx, sy);
    UIManager::Get()->ShowTooltip(m_text.c_str(), sx, sy - m_height, 100, 10);
}

void UIStaticText::OnMouseLeave()
{
    if (IsCut() && UIManager::IsCreated())
        UIManager::Get()->CloseWindow(UIID_TOOLTIP);
    if (m_parent)
        m_parent->OnMouseLeave();
}

void UIStaticText::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIStaticText");
    if (!own)
        return;
    if (const char* text = LoadTextControlXml(own, m_font, m_background))
        SetText(text);
    ReadXmlInt(own, "aligntype", m_alignType);
    ReadXmlInt2(own, "textoffset", m_textOffsetX, m_textOffsetY);
}

void UIStaticText::SaveXml(TiXmlElement* element)
{
    UIControl::SaveXml(element);
    TiXmlElement own("UIStaticText");
    WriteXmlText(&own, "text", m_text.c_str());
    WriteXmlInt(&own, "aligntype", m_alignType);
    WriteXmlInt2(&own, "textoffset", m_textOffsetX, m_textOffsetY);
    SaveFontXml(&own, m_font);
    SaveWallpaperXml(&own, m_background, nullptr);
    element->InsertEndChild(own);
}
