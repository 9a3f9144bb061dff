/*
 * Switches a menu row between its ordinary behaviour and a flagged state with its own picture and
 * font. Draw and the pointer handlers branch on the one flag m_enable: zero passes the call to
 * UIMenuItem, nonzero replaces the drawing and swallows the pointer event. The flag starts at 1,
 * so a new row is in the flagged state until SetEnable(false) is called.
 */
#include "client/ui/UIMenuItemEnable.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

UIMenuItemEnable::UIMenuItemEnable()
{
    // The bytes go in as alpha, red, green, blue: an opaque grey with 136 in each colour part.
    m_enableColor.SetBytes(255, 136, 136, 136);
}

int UIMenuItemEnable::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIMenuItem>("UIMenuItemEnable", x, y, width, height, parent);
}

int UIMenuItemEnable::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIMenuItem>(sender, messageId, a, b);
}

void UIMenuItemEnable::Draw()
{
    if (!m_enable)
    {
        UIMenuItem::Draw();
        return;
    }
    // The picture goes first so that the text lies on top of it; without a loaded picture the text
    // is still drawn.
    if (m_enableWallpaper.IsLoaded())
        m_enableWallpaper.Draw(this);
    DrawText(m_textOffsetX, m_textOffsetY, m_text.c_str(), m_enableFont);
}

void UIMenuItemEnable::OnLButtonDown(int x, int y)
{
    if (!m_enable)
        UIMenuItem::OnLButtonDown(x, y);
}

void UIMenuItemEnable::OnMouseMove(int x, int y)
{
    if (!m_enable)
        UIMenuItem::OnMouseMove(x, y);
}

void UIMenuItemEnable::OnMouseLeave()
{
    if (!m_enable)
        UIMenuItem::OnMouseLeave();
}

void UIMenuItemEnable::LoadWindowXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadWindowXmlOf<UIMenuItem>(element, "UIMenuItemEnable");
    int32_t a = 0, r = 0, g = 0, b = 0;
    // The colour set in the constructor stays unless the element exists and its four values are
    // read.
    if (own && ReadXmlInt4(own, "enablecolor", a, r, g, b))
        m_enableColor.SetBytes(static_cast<uint8_t>(a), static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                               static_cast<uint8_t>(b));
}

void UIMenuItemEnable::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlOf<UIMenuItem>(element, "UIMenuItemEnable");
    if (!own)
        return;
    LoadFontXml(own, m_enableFont, 0);
    LoadWallpaperXml(own, m_enableWallpaper, "UIWallpaper", 0);
}

void UIMenuItemEnable::SaveXml(TiXmlElement* element)
{
    UIMenuItem::SaveXml(element);
    TiXmlElement own("UIMenuItemEnable");
    // Written in the alpha, red, green, blue order that LoadWindowXml reads.
    WriteXmlInt4(&own, "enablecolor", m_enableColor.a, m_enableColor.r, m_enableColor.g, m_enableColor.b);
    SaveFontXml(&own, m_enableFont);
    SaveWallpaperXml(&own, m_enableWallpaper, "UIWallpaper");
    element->InsertEndChild(own);
}
