#pragma once
// A picture control: one wallpaper image, stretched from its point to the control's corner or
// drawn once at it. Mouse input goes on to the parent, so a picture laid over a window or a
// list does not swallow its clicks.
#include "client/ui/core/UIPassThroughControl.h"

class UIWallpaper : public UIPassThroughControl
{
public:
    UI_DECLARE_WINDOW;
    void OnLButtonDown(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    // The "UIWallpaper" element: its one "UIWallpaper" child.
    UI_DECLARE_LAYOUT(UIControl);

    // The picture with the colour key 0xFFFF00FF; loads on its first draw.
    void SetWallpaper(const char* fileName, int x, int y, bool tile);
    UIWallpaperImage& GetWallpaper() { return m_wallpaper; }

protected:
    UIWallpaperImage m_wallpaper;
};
