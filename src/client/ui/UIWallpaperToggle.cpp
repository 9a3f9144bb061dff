/*
 * Draws one of two wallpaper pictures: the base class holds, loads and saves the first, this class
 * adds the second, and the mode set by SetWallpaperMode decides between them at the next Draw.
 */
#include "client/ui/UIWallpaperToggle.h"

#include "client/ui/core/UIXmlLayout.h"

#include <tinyxml.h>

UI_DEFINE_LUA_OBJECT(UIWallpaperToggle)

int UIWallpaperToggle::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIWallpaper>("UIWallpaperToggle", x, y, width, height, parent);
}

int UIWallpaperToggle::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIWallpaper>(sender, messageId, a, b);
}

void UIWallpaperToggle::Draw()
{
    // With the mode on and no second picture, the first is drawn instead. With the mode off and
    // just the second loaded, neither is drawn and an own surface is cleared, so no old pixels
    // stay.
    const bool secondLoaded = m_second.IsLoaded();
    if (m_mode && secondLoaded)
        m_second.Draw(this);
    else if ((!m_mode && m_wallpaper.IsLoaded()) || !secondLoaded)
        m_wallpaper.Draw(this);
    else if (m_bOwnSurface)
        FillRect(0x00000000, nullptr);
}

void UIWallpaperToggle::SetWallpaper(bool second, const char* fileName, int x, int y, bool tile)
{
    (second ? m_second : m_wallpaper).Set(fileName, x, y, tile, true, 0xFFFF00FF);
    Invalidate();
}

void UIWallpaperToggle::SetWallpaperMode(bool mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    if (m_parent)
        m_parent->Invalidate();
    else
        Invalidate();
}

void UIWallpaperToggle::LoadClassXml(TiXmlElement* element)
{
    UIWallpaper::LoadClassXml(element);
    if (TiXmlElement* own = FindChildElement(element, "UIWallpaperToggle"))
        LoadWallpaperXml(own, m_second, "UIWallpaper", 0);
}

void UIWallpaperToggle::SaveXml(TiXmlElement* element)
{
    UIWallpaper::SaveXml(element);
    TiXmlElement own("UIWallpaperToggle");
    SaveWallpaperXml(&own, m_second, "UIWallpaper");
    // InsertEndChild stores a copy, so the local element may go out of scope.
    element->InsertEndChild(own);
}
