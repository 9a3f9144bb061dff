/*
 * Builds a frame of any size from nine pictures numbered row by row: 0 to 2 on top, 3 to 5 in the
 * middle, 6 to 8 at the bottom. Corners keep their size, while edges and centre stretch to fill
 * the space between them. The numbering also ties the layout's child elements to the pieces.
 */
#include "client/ui/core/UIWallpaperTiled.h"

#include "client/ui/core/UIXmlLayout.h"
#include "platform/os/Window.h"

#include <tinyxml.h>

int UIWallpaperTiled::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIWindow>(sender, messageId, a, b);
}

void UIWallpaperTiled::Draw()
{
    // Piece 0 decides for the whole frame: until it is loaded, a plain fill replaces all nine.
    if (!m_pieces[0].IsLoaded())
    {
        FillRect(0xFFFF7777, nullptr);
        return;
    }
    int w[PIECE_COUNT];
    int h[PIECE_COUNT];
    for (int i = 0; i < PIECE_COUNT; ++i)
        m_pieces[i].GetSize(w[i], h[i]);
    const int W = m_width;
    const int H = m_height;
    auto once = [this](int piece, int x, int y) { m_pieces[piece].DrawAt(this, x, y, false, nullptr); };
    auto stretched = [this](int piece, int left, int top, int right, int bottom) {
        const RECT area{left, top, right, bottom};
        m_pieces[piece].DrawAt(this, left, top, true, &area);
    };
    once(0, 0, 0);
    once(2, W - w[2], 0);
    stretched(1, w[0], 0, W - w[2], h[0]);
    once(6, 0, H - h[6]);
    once(8, W - w[8], H - h[8]);
    stretched(7, w[6], H - h[6], W - w[8], H);
    stretched(3, 0, h[0], w[3], H - h[6]);
    stretched(5, W - w[5], h[0], W, H - h[6]);
    // The centre runs from the inner corner of piece 0 to that of piece 8: with 16 x 16 corners in
    // a 200 x 100 control, from (16, 16) to (184, 84).
    stretched(4, w[0], h[0], W - w[8], H - h[8]);
}

void UIWallpaperTiled::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIWallpaperTiled");
    if (!own)
        return;
    // Pieces are matched by the position of their element, so saving must write them in index
    // order.
    for (int i = 0; i < PIECE_COUNT; ++i)
        LoadWallpaperXml(own, m_pieces[i], "UIWallpaper", i);
}

void UIWallpaperTiled::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIWallpaperTiled");
    for (const UIWallpaperImage& piece : m_pieces)
        SaveWallpaperXml(&own, piece, "UIWallpaper");
    element->InsertEndChild(own);
}

int UIWallpaperTiled::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIControl>("UIWallpaperTiled", x, y, width, height, parent);
}

void UIWallpaperTiled::SetWallpaper(int piece, const char* fileName, int x, int y, bool tile)
{
    if (piece < 0 || piece >= PIECE_COUNT)
        return;
    m_pieces[piece].Set(fileName, x, y, tile, true, 0xFFFF00FF);
}
