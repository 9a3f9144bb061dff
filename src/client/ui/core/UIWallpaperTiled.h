#pragma once
// A resizable frame of nine pictures: four corners at their own size, the edges and the centre
// stretched between them. Mouse input (but the right button) goes on to the parent.
#include "client/ui/core/UIPassThroughControl.h"

class UIWallpaperTiled : public UIPassThroughControl
{
public:
    static constexpr int PIECE_COUNT = 9;

    void CreateLuaObject() override {}
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override;
    // The "UIWallpaperTiled" element: nine "UIWallpaper" children, piece 0 first.
    UI_DECLARE_LAYOUT(UIControl);

    // Pieces 0-8 (corners 0, 2, 6, 8; edges 1, 3, 5, 7; centre 4); another number is ignored.
    void SetWallpaper(int piece, const char* fileName, int x, int y, bool tile);
    UIWallpaperImage& GetPiece(int piece) { return m_pieces[piece]; }

private:
    UIWallpaperImage m_pieces[PIECE_COUNT];
};
