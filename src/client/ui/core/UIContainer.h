#pragma once
// The plainest control: a panel with an optional wallpaper that groups other controls and
// passes clicks and presses on to its parent.
#include "client/ui/core/UIControl.h"

class UIContainer : public UIControl
{
public:
    UI_DECLARE_WINDOW;
    // A press on a container acts as a press on its parent at the same spot.
    void OnLButtonDown(int x, int y) override;
    UI_DECLARE_LAYOUT(UIControl);

    void SetWallpaper(const char* fileName, int x, int y, bool tile);
    UIWallpaperImage& GetWallpaper() { return m_wallpaper; }

protected:
    UIWallpaperImage m_wallpaper;
};
