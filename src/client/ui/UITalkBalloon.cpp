/*
 * Draws a speech balloon as a three by three frame of pictures with a tail below, and loads and
 * saves the tail with the layout. Half the tail's height is cached whenever its picture is loaded
 * or set, and Draw uses it to place both the frame's lower edge and the tail.
 */
#include "client/ui/UITalkBalloon.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"

#include <tinyxml.h>

void UITalkBalloon::CreateLuaObject()
{
    // clang-format off
    KASSERT(0==m_luaObject);
    // clang-format on
    SetLuaObject(new UILuaObject(this));
}

int UITalkBalloon::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIWallpaperTiled>(sender, messageId, a, b);
}

void UITalkBalloon::Draw()
{
    // The first corner stands for the whole frame: while it is not loaded, a plain fill is drawn
    // and the tail is left out.
    if (!GetPiece(0).IsLoaded())
    {
        FillRect(0xFFFF7777, nullptr);
        return;
    }
    int w[PIECE_COUNT];
    int h[PIECE_COUNT];
    for (int i = 0; i < PIECE_COUNT; ++i)
        GetPiece(i).GetSize(w[i], h[i]);
    const int W = m_width;
    const int H = m_height;
    // The frame ends t above the bottom and the tail begins 2 * t above it. With H 100 and a tail
    // 20 high, t is 10: the frame ends at 90 and the tail covers 80 to 100.
    const int t = m_tailHalfHeight;
    auto once = [this](int piece, int x, int y) { GetPiece(piece).DrawAt(this, x, y, false, nullptr); };
    auto stretched = [this](int piece, int left, int top, int right, int bottom) {
        const RECT area{left, top, right, bottom};
        GetPiece(piece).DrawAt(this, left, top, true, &area);
    };
    once(0, 0, 0);
    once(2, W - w[2], 0);
    // Edges fill what the corners leave: with W 200 and corners 16 wide, the top edge runs from 16
    // to 184.
    stretched(1, w[0], 0, W - w[2], h[0]);
    once(6, 0, H - h[6] - t);
    once(8, W - w[8], H - h[8] - t);
    stretched(7, w[6], H - h[6] - t, W - w[8], H - t);
    stretched(3, 0, h[0], w[3], H - h[6] - t);
    stretched(5, W - w[5], h[0], W, H - h[6] - t);
    stretched(4, w[0], h[0], W - w[8], H - h[8] - t);
    if (m_tailPicture.IsLoaded())
    {
        int wt = 0;
        int ht = 0;
        m_tailPicture.GetSize(wt, ht);
        m_tailPicture.DrawAt(this, (W - wt) / 2, H - 2 * t, false, nullptr);
    }
}

void UITalkBalloon::LoadClassXml(TiXmlElement* element)
{
    UIWallpaperTiled::LoadClassXml(element);
    if (TiXmlElement* own = FindChildElement(element, "UITalkBalloon"))
        LoadWallpaperXml(own, m_tailPicture, "UIWallpaper", 0);
    // Run even when the element is absent, so the cached half agrees with whatever tail picture is
    // held.
    UpdateTailHalfHeight();
}

void UITalkBalloon::SaveXml(TiXmlElement* element)
{
    UIWallpaperTiled::SaveXml(element);
    TiXmlElement own("UITalkBalloon");
    SaveWallpaperXml(&own, m_tailPicture, "UIWallpaper");
    element->InsertEndChild(own);
}

int UITalkBalloon::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIWallpaperTiled>("UITalkBalloon", x, y, width, height, parent);
}

void UITalkBalloon::SetTailPicture(const char* fileName)
{
    m_tailPicture.Set(fileName, 0, 0, false, true, 0xFFFF00FF);
    UpdateTailHalfHeight();
    Invalidate();
}

void UITalkBalloon::UpdateTailHalfHeight()
{
    int w = 0;
    int h = 0;
    m_tailPicture.GetSize(w, h);
    m_tailHalfHeight = h / 2;
}
