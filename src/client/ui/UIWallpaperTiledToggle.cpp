/*
 * Draws a frame of nine pieces, three per row from top left to bottom right, from one of two sets.
 * The mode picks the set: the base class holds the first and m_second the other. Both are loaded
 * and saved, each under its own element.
 */
#include "client/ui/UIWallpaperTiledToggle.h"

#include "client/ui/core/UIXmlLayout.h"

#include <tinyxml.h>

UI_DEFINE_LUA_OBJECT(UIWallpaperTiledToggle)

int UIWallpaperTiledToggle::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIWallpaperTiled>("UIWallpaperTiledToggle", x, y, width, height, parent);
}

int UIWallpaperTiledToggle::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIWallpaperTiled>(sender, messageId, a, b);
}

void UIWallpaperTiledToggle::Draw()
{
    UIWallpaperImage* set[PIECE_COUNT];
    for (int i = 0; i < PIECE_COUNT; ++i)
        set[i] = m_mode ? &m_second[i] : &GetPiece(i);
    // Without the top left piece nothing is drawn, whatever else is loaded.
    if (!set[0]->IsLoaded())
        return;
    // Sizes start at zero, so a row that isn't loaded takes no space.
    int w[PIECE_COUNT] = {};
    int h[PIECE_COUNT] = {};
    auto size = [&](int i) {
        int iw = 0;
        int ih = 0;
        if (set[i]->IsLoaded())
            set[i]->GetSize(iw, ih);
        w[i] = iw;
        h[i] = ih;
    };
    const int W = m_width;
    const int H = m_height;
    auto once = [&](int piece, int x, int y) { set[piece]->DrawAt(this, x, y, false, nullptr); };
    auto stretched = [&](int piece, int left, int top, int right, int bottom) {
        const RECT area{left, top, right, bottom};
        set[piece]->DrawAt(this, left, top, true, &area);
    };
    size(0);
    size(1);
    size(2);
    once(0, 0, 0);
    once(2, W - w[2], 0);
    stretched(1, w[0], 0, W - w[2], h[0]);
    if (set[6]->IsLoaded())
    {
        size(6);
        size(7);
        size(8);
        once(6, 0, H - h[6]);
        once(8, W - w[8], H - h[8]);
        stretched(7, w[6], H - h[6], W - w[8], H);
    }
    // This must come after the bottom row, whose sizes end the middle. With a height of 100, a top
    // of 12 and a bottom of 8, the sides run from 12 to 92; without a bottom row they run to 100.
    if (set[3]->IsLoaded())
    {
        size(3);
        size(4);
        size(5);
        stretched(3, 0, h[0], w[3], H - h[6]);
        stretched(5, W - w[5], h[0], W, H - h[6]);
        stretched(4, w[0], h[0], W - w[8], H - h[8]);
    }
}

void UIWallpaperTiledToggle::SetWallpaper(bool second, const char* fileName, int piece, int x, int y, bool tile)
{
    // A piece number out of range changes no picture.
    if (piece >= 0 && piece < PIECE_COUNT)
        (second ? m_second[piece] : GetPiece(piece)).Set(fileName, x, y, tile, true, 0xFFFF00FF);
    Invalidate();
}

void UIWallpaperTiledToggle::SetWallpaperMode(bool mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // The redraw goes to the parent if there is one, otherwise to the control itself.
    if (m_parent)
        m_parent->Invalidate();
    else
        Invalidate();
}

void UIWallpaperTiledToggle::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlOf<UIWallpaperTiled>(element, "UIWallpaperTiledToggle");
    if (!own)
        return;
    for (int i = 0; i < PIECE_COUNT; ++i)
        LoadWallpaperXml(own, m_second[i], "UIWallpaper", i);
}

void UIWallpaperTiledToggle::SaveXml(TiXmlElement* element)
{
    UIWallpaperTiled::SaveXml(element);
    TiXmlElement own("UIWallpaperTiledToggle");
    // Pieces are written in array order, because LoadClassXml asks for them by index.
    for (const UIWallpaperImage& piece : m_second)
        SaveWallpaperXml(&own, piece, "UIWallpaper");
    element->InsertEndChild(own);
}
