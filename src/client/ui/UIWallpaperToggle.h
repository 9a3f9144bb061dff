#pragma once
// A wallpaper with a second picture; the mode picks which one is drawn (the tooltips and the
// object-name dialog switch it).
#include "client/ui/core/UIWallpaper.h"

class UIWallpaperToggle : public UIWallpaper
{
public:
    UI_DECLARE_WINDOW;
    // The base's "UIWallpaper" element, then "UIWallpaperToggle" with the second picture.
    UI_DECLARE_LAYOUT(UIControl);

    // The second picture when second is set, else the first; colour-keyed 0xFFFF00FF.
    void SetWallpaper(bool second, const char* fileName, int x, int y, bool tile);
    void SetWallpaperMode(bool mode);
    bool GetWallpaperMode() const { return m_mode; }
    UIWallpaperImage& GetSecondWallpaper() { return m_second; }

private:
    UIWallpaperImage m_second;
    bool m_mode = false;
};
