/*
 * Draws one picture and hands presses on before raising its own click handlers. The picture is set
 * by a call or read from the layout.
 */
#include "client/ui/core/UIWallpaper.h"

#include "client/ui/core/UIXmlLayout.h"

#include <tinyxml.h>

UI_DEFINE_LUA_OBJECT(UIWallpaper)

int UIWallpaper::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIWindow>(sender, messageId, a, b);
}

void UIWallpaper::Draw()
{
    if (m_wallpaper.IsLoaded())
        m_wallpaper.Draw(this);
    else if (m_bOwnSurface)
        FillRect(0x00000000, nullptr);
}

void UIWallpaper::OnLButtonDown(int x, int y)
{
    UIPassThroughControl::OnLButtonDown(x, y);
    OnClick();
}

void UIWallpaper::OnRButtonDown(int x, int y)
{
    // The parent is told first, in its own coordinates, and OnRClick follows even when there is no
    // parent.
    if (m_parent)
        m_parent->OnRButtonDown(x + m_x, y + m_y);
    OnRClick();
}

void UIWallpaper::LoadClassXml(TiXmlElement* element)
{
    LoadClassXmlBase(element);
    if (TiXmlElement* own = FindChildElement(element, "UIWallpaper"))
        LoadWallpaperXml(own, m_wallpaper, "UIWallpaper", 0);
}

void UIWallpaper::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIWallpaper");
    SaveWallpaperXml(&own, m_wallpaper, "UIWallpaper");
    element->InsertEndChild(own);
}

int UIWallpaper::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIControl>("UIWallpaper", x, y, width, height, parent);
}

void UIWallpaper::SetWallpaper(const char* fileName, int x, int y, bool tile)
{
    m_wallpaper.Set(fileName, x, y, tile, true, 0xFFFF00FF);
    Invalidate();
}
