/*
 * Draws a bar filled to a percentage over a wallpaper or a plain background, and loads and saves
 * its layout settings. m_pattern picks the fill: upward from the bottom (0), from the left with
 * end pieces (1), from the right (2) or from the left with one image (3); other values draw no
 * bar. The percentage is stored as given and limited only while drawing.
 */
#include "client/ui/core/UIGage.h"

#include "client/net/GameProxy.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"
#include "platform/os/Window.h"

#include <algorithm>
#include <cstdlib>
#include <tinyxml.h>

namespace
{
// The percentage a draw uses: 0..100, and 0 for a value that is no number.
float GageDrawnPercent(float percent)
{
    // NaN fails the comparison and so takes the 0 branch. Testing for a negative value instead
    // would let it reach the integer casts in DrawBar.
    return percent >= 0.0f ? std::min(percent, 100.0f) : 0.0f;
}
} // namespace

UI_DEFINE_LUA_OBJECT(UIGage)

int UIGage::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIControl>("UIGage", x, y, width, height, parent);
}

void UIGage::SetPercent(float percent)
{
    m_percent = percent;
    Invalidate();
}

void UIGage::SetGageImages(const char* left, const char* middle, const char* right)
{
    if (left)
        m_leftImage.SetImage(left, false);
    if (middle)
        m_middleImage.SetImage(middle, false);
    if (right)
        m_rightImage.SetImage(right, false);
}

void UIGage::SetWallpaper(const char* fileName, int x, int y, bool tile)
{
    m_wallpaper.Set(fileName, x, y, tile, true, 0xFFFF00FF);
}

void UIGage::Draw()
{
    m_wallpaper.DrawOrFill(this, m_backgroundColor.ToARGB());
    DrawBar();
}

void UIGage::DrawBar()
{
    const float p = GageDrawnPercent(m_percent);
    const int W = m_width;
    const int H = m_height;
    switch (m_pattern)
    {
    case 0: {
        // With H = 40 and 25 percent, d is 10: the part covers rows 30 to 39 and is drawn at y =
        // 30, so the bar grows upward.
        const int d = static_cast<int>(p * static_cast<float>(H) / 100.0f);
        const RECT part{0, H - d, W, H};
        if (d > 0)
            m_middleImage.Draw(this, 0, H - d, &part, true, 0xFFFF00FF);
        break;
    }
    case 1: {
        const int w = static_cast<int>(static_cast<float>(W) * p / 100.0f);
        // The three images work only as a set; if one is not loaded, a plain rectangle in the bar
        // colour takes their place.
        if (!m_leftImage.IsLoaded() || !m_middleImage.IsLoaded() || !m_rightImage.IsLoaded())
        {
            const RECT bar{0, 0, w, H};
            if (w > 0)
                FillRect(m_barColor.ToARGB(), &bar);
            break;
        }
        int lw = 0, lh = 0, rw = 0, rh = 0;
        m_leftImage.GetSize(lw, lh);
        m_rightImage.GetSize(rw, rh);
        if (w > 0)
            m_leftImage.Draw(this, 0, 0, nullptr, true, 0xFFFF00FF);
        // With end pieces 10 wide and w = 50, the middle fills 10 to 40 and the right piece starts
        // at 40. With w = 15 there is no room for a middle, and the right piece stays at 10 beside
        // the left one. Up to w = 10 only the left piece is drawn.
        if (lw + rw < w)
        {
            const RECT middle{lw, 0, w - rw, lh};
            m_middleImage.DrawTiled(this, &middle, nullptr, true, 0xFFFF00FF);
        }
        if (lw < w)
            m_rightImage.Draw(this, lw + std::max(0, w - lw - rw), 0, nullptr, true, 0xFFFF00FF);
        break;
    }
    case 2: {
        const int d = static_cast<int>(static_cast<float>(W) * p / 100.0f);
        const RECT part{W - d, 0, W, H};
        if (d > 0)
            m_middleImage.Draw(this, W - d, 0, &part, true, 0xFFFF00FF);
        break;
    }
    case 3: {
        const int d = static_cast<int>(static_cast<float>(W) * p / 100.0f);
        const RECT part{0, 0, d, H};
        if (d > 0)
            m_middleImage.Draw(this, 0, 0, &part, true, 0xFFFF00FF);
        break;
    }
    default: break;
    }
}

void UIGage::OnLButtonDown(int, int)
{
    OnClick();
}

void UIGage::OnLButtonDblClk(int, int)
{
    OnDoubleClick();
}

void UIGage::OnRButtonDown(int, int)
{
    // The capture lets the release reach OnRButtonUp even when the pointer has left the gauge by
    // then.
    SetCapture();
}

void UIGage::OnRButtonUp(int x, int y)
{
    EndRightClick(x, y);
}

void UIGage::OnMouseHover(int, int)
{
    if (m_tooltip.empty())
        return;
    int x = 0;
    int y = 0;
    GetParentOffset(x, y);
    GameProxyShowTooltipText(m_tooltip.c_str(), x + m_x, y + m_y, m_width, m_height);
}

void UIGage::OnMouseLeave()
{
    if (UIManager::IsCreated() && UIManager::Get()->IsWindowShowed(UIID_TOOLTIP))
        UIManager::Get()->ShowWindow(UIID_TOOLTIP, false);
}

void UIGage::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIGage");
    if (!own)
        return;
    if (const char* percent = ReadXmlText(own, "dummypercent"))
    {
        // Kept apart from m_percent so that saving writes the layout's value and not one set later
        // through SetPercent.
        m_layoutPercent = static_cast<float>(std::atof(percent));
        SetPercent(m_layoutPercent);
    }
    const char* left = ReadXmlText(own, "gageleftimage");
    const char* middle = ReadXmlText(own, "gagemiddleimage");
    const char* right = ReadXmlText(own, "gagerightimage");
    if (left && middle && right)
        SetGageImages(left, middle, right);
    if (const char* pattern = ReadXmlText(own, "gagepatten"))
    {
        const double value = std::atof(pattern);
        // The range test comes before the cast because converting an oversized double to int is
        // undefined. "2.7" becomes 2, while a value out of range or NaN becomes -1, for which
        // DrawBar draws nothing.
        m_pattern = value > -1e9 && value < 1e9 ? static_cast<int>(value) : -1;
    }
    if (const char* tooltip = ReadXmlText(own, "tooltip"))
        m_tooltip = tooltip;
    LoadWallpaperXml(own, m_wallpaper, "UIWallpaper", 0);
}

void UIGage::SaveGageXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIGage");
    WriteXmlText(&own, "gageleftimage", m_leftImage.GetFileName());
    WriteXmlText(&own, "gagemiddleimage", m_middleImage.GetFileName());
    WriteXmlText(&own, "gagerightimage", m_rightImage.GetFileName());
    WriteXmlFloat(&own, "dummypercent", m_layoutPercent);
    WriteXmlInt(&own, "gagepatten", m_pattern);
    WriteXmlText(&own, "tooltip", m_tooltip.c_str());
    SaveWallpaperXml(&own, m_wallpaper, "UIWallpaper");
    element->InsertEndChild(own);
}

void UIGage::SaveXml(TiXmlElement* element)
{
    SaveGageXml(element);
}
