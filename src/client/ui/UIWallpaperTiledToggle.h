#pragma once
// A nine-piece wallpaper with a second set of nine pieces; the mode picks the set drawn.
#include "client/ui/core/UIWallpaperTiled.h"

class UIWallpaperTiledToggle : public UIWallpaperTiled
{
public:
    UI_DECLARE_WINDOW;
    // The base's nine pieces, then "UIWallpaperTiledToggle" with the nine of the second set.
    UI_DECLARE_LAYOUT(UIControl);

    // One piece (0..8 row by row) of the second set when second is set, else of the first; a
    // piece outside 0..8 only invalidates.
    void SetWallpaper(bool second, const char* fileName, int piece, int x, int y, bool tile);
    void SetWallpaperMode(bool mode);
    bool GetWallpaperMode() const { return m_mode; }
    UIWallpaperImage& GetSecondPiece(int piece) { return m_second[piece]; }

private:
    UIWallpaperImage m_second[PIECE_COUNT];
    bool m_mode = false;
};
