#include "client/ui/core/UIMenuItemSeperator.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

namespace
{
void UIMenuItemSeperatorReadColor(TiXmlElement* element, const char* name, UIColor& color)
{
    int32_t a = 0, r = 0, g = 0, b = 0;
    if (ReadXmlInt4(element, name, a, r, g, b))
        color.SetBytes(static_cast<uint8_t>(a), static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                       static_cast<uint8_t>(b));
}
} // namespace

UIMenuItemSeperator::UIMenuItemSeperator()
{
    m_bgColor.SetBytes(255, 136, 136, 136);
    m_lineColor.SetBytes(255, 0, 0, 0);
}

int UIMenuItemSeperator::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIControl>("UIMenuItemSeperator", x, y, width, height, parent);
}

int UIMenuItemSeperator::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIControl>(sender, messageId, a, b);
}

void UIMenuItemSeperator::SetWallpaper(const char* fileName, int x, int y, bool tile)
{
    m_wallpaper.Set(fileName, x, y, tile, true, 0xFFFF00FF);
}

void UIMenuItemSeperator::SetBgColor(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    m_bgColor.SetBytes(a, r, g, b);
    Invalidate();
}

void UIMenuItemSeperator::SetLineColor(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    m_lineColor.SetBytes(a, r, g, b);
    Invalidate();
}

void UIMenuItemSeperator::ReadColorsXml(TiXmlElement* element)
{
    UIMenuItemSeperatorReadColor(element, "bgcolor", m_bgColor);
    UIMenuItemSeperatorReadColor(element, "linecolor", m_lineColor);
    Invalidate();
}

void UIMenuItemSeperator::Draw()
{
    m_wallpaper.DrawOrFill(this, m_bgColor.ToARGB());
    const RECT line{0, m_height / 2, m_width, m_height / 2 + 1};
    FillRect(m_lineColor.ToARGB(), &line);
}

void UIMenuItemSeperator::LoadWindowXml(TiXmlElement* element)
{
    UIControl::LoadWindowXml(element);
    if (TiXmlElement* own = FindChildElement(element, "UIMenuItemSeperator"))
        LoadWallpaperXml(own, m_wallpaper, nullptr, 0);
}

void UIMenuItemSeperator::LoadClassXml(TiXmlElement* element)
{
    UIControl::LoadClassXml(element);
    if (TiXmlElement* own = FindChildElement(element, "UIMenuItemSeperator"))
        ReadColorsXml(own);
}

void UIMenuItemSeperator::SaveXml(TiXmlElement* element)
{
    UIControl::SaveXml(element);
    TiXmlElement own("UIMenuItemSeperator");
    WriteXmlInt4(&own, "bgcolor", m_bgColor.a, m_bgColor.r, m_bgColor.g, m_bgColor.b);
    WriteXmlInt4(&own, "linecolor", m_lineColor.a, m_lineColor.r, m_lineColor.g, m_lineColor.b);
    SaveWallpaperXml(&own, m_wallpaper, nullptr);
    element->InsertEndChild(own);
}
