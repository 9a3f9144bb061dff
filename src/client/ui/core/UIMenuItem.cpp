#include "client/ui/core/UIMenuItem.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

UIMenuItem::UIMenuItem()
{
    m_bgColor.SetBytes(255, 136, 136, 136);
}

int UIMenuItem::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIControl>("UIMenuItem", x, y, width, height, parent);
}

void UIMenuItem::SetText(const char* text)
{
    m_text = text ? text : "";
    Invalidate();
}

void UIMenuItem::SetWallpaper(const char* fileName, int x, int y, bool tile)
{
    m_wallpaper.Set(fileName, x, y, tile, true, 0xFFFF00FF);
}

int UIMenuItem::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIControl>(sender, messageId, a, b);
}

void UIMenuItem::Draw()
{
    if (m_bHover)
        m_hoverWallpaper.DrawOrFill(this, m_hoverColor.ToARGB());
    else
        m_wallpaper.DrawOrFill(this, m_bgColor.ToARGB());
    DrawText(m_textOffsetX, m_textOffsetY, m_text.c_str(), m_font);
}

void UIMenuItem::OnLButtonDown(int, int)
{
    if (m_parent)
        m_parent->SendUIMessage(this, UIMSG_MENU_CHOICE, m_commandId, 0);
}

// The row's own background colour stays as the layout gave it: leaving the row shows it again.
void UIMenuItem::OnMouseMove(int, int)
{
    if (m_bHover)
        return;
    m_bHover = true;
    Invalidate();
}

void UIMenuItem::OnMouseLeave()
{
    m_bHover = false;
    Invalidate();
}

void UIMenuItem::LoadWindowXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadWindowXmlOf<UIControl>(element, "UIMenuItem");
    if (!own)
        return;
    if (const char* text = ReadXmlText(own, "text"))
        m_text = text;
    int32_t a = 0, r = 0, g = 0, b = 0;
    if (ReadXmlInt4(own, "bgcolor", a, r, g, b))
        m_bgColor.SetBytes(static_cast<uint8_t>(a), static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                           static_cast<uint8_t>(b));
    if (ReadXmlInt4(own, "mousehovercolor", a, r, g, b))
        m_hoverColor.SetBytes(255, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    ReadXmlInt2(own, "textoffset", m_textOffsetX, m_textOffsetY);
}

void UIMenuItem::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIMenuItem");
    if (!own)
        return;
    LoadFontXml(own, m_font, 0);
    LoadWallpaperXml(own, m_wallpaper, "UIWallpaper", 0);
    LoadWallpaperXml(own, m_hoverWallpaper, "MouseHoverWallpaper", 0);
}

void UIMenuItem::SaveXml(TiXmlElement* element)
{
    UIControl::SaveXml(element);
    TiXmlElement own("UIMenuItem");
    WriteXmlText(&own, "text", m_text.c_str());
    WriteXmlInt4(&own, "bgcolor", m_bgColor.a, m_bgColor.r, m_bgColor.g, m_bgColor.b);
    WriteXmlInt4(&own, "mousehovercolor", m_hoverColor.a, m_hoverColor.r, m_hoverColor.g, m_hoverColor.b);
    WriteXmlInt2(&own, "textoffset", m_textOffsetX, m_textOffsetY);
    SaveFontXml(&own, m_font);
    SaveWallpaperXml(&own, m_wallpaper, "UIWallpaper");
    SaveWallpaperXml(&own, m_hoverWallpaper, "MouseHoverWallpaper");
    element->InsertEndChild(own);
}
