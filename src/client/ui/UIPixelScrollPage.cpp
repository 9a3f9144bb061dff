/*
 * Scrolls a column of child windows by moving them, with m_scrollOffset recording the position
 * already applied. A message from the scroll bar arrives in SendUIMessage and ends in ScrollTo,
 * which shifts the other children by the difference between the new and old positions. After the
 * content changes, UpdateScrollRange gives the bar its range and steps. The bar is itself a child,
 * found by name, so loops that concern only content have to skip it.
 */
#include "client/ui/UIPixelScrollPage.h"

#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"
#include "platform/os/Log.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
constexpr const char* kPixelPageScrollBarName = "PageScrollBar";
constexpr int kPixelPageScrolledMessage = 25;

bool PixelPageIsScrollBar(const UIWindow* window)
{
    return std::strcmp(window->GetName(), kPixelPageScrollBarName) == 0;
}
} // namespace

UI_DEFINE_LUA_OBJECT(UIPixelScrollPage)

int UIPixelScrollPage::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIWallpaper>("UIPixelScrollPage", x, y, width, height, parent);
}

UIScrollbar* UIPixelScrollPage::FindScrollBar(const char* what)
{
    auto* bar = dynamic_cast<UIScrollbar*>(FindControl("UIScrollbar", kPixelPageScrollBarName));
    if (!bar)
        OsLog(OsLogLevel::Debug, "UIPixelScrollPage %s: no \"%s\" for %s", GetName(), kPixelPageScrollBarName, what);
    return bar;
}

int UIPixelScrollPage::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    if (messageId == kPixelPageScrolledMessage)
    {
        // Limiting the value to half the int range keeps the narrowing cast from changing it.
        ScrollTo(static_cast<int>(std::clamp<intptr_t>(a, INT32_MIN / 2, INT32_MAX / 2)));
        return 0;
    }
    return UIWallpaper::SendUIMessage(sender, messageId, a, b);
}

void UIPixelScrollPage::ScrollTo(int position)
{
    // Children move by the change, not by the position: going from 30 to 50 gives 20, so a child
    // at y 100 moves to 80. The 64-bit type keeps the subtraction from overflowing.
    const int64_t d = static_cast<int64_t>(position) - m_scrollOffset;
    m_scrollOffset = position;
    for (UIWindow* child : m_children)
        if (!PixelPageIsScrollBar(child))
            child->Move(child->GetX(),
                        static_cast<int>(std::clamp<int64_t>(child->GetY() - d, INT32_MIN / 2, INT32_MAX / 2)));
}

void UIPixelScrollPage::UpdateScrollRange()
{
    UIScrollbar* bar = FindScrollBar("UpdateScrollRange");
    if (!bar)
        return;
    const UIWindow* lowest = nullptr;
    for (const UIWindow* child : m_children)
        if (child->IsShowed() && (!lowest || child->GetY() > lowest->GetY()))
            lowest = child;
    const int bottom = lowest ? lowest->GetY() + lowest->GetHeight() : 0;
    bar->SetRange(m_scrollOffset, m_height, bottom);
    // A layout without a step count gives the whole content as one step.
    bar->SetLineStep(std::max(1, bottom / std::max(1, m_buttonStepDivisor)));
    bar->SetWheelStep(std::max(1, bottom / std::max(1, m_wheelStepDivisor)));
}

void UIPixelScrollPage::ResetScroll()
{
    UIScrollbar* bar = FindScrollBar("ResetScroll");
    if (!bar)
        return;
    // Only the record is reset; the children stay where they are. HideAll is the method that moves
    // them to the top.
    m_scrollOffset = 0;
    bar->SetRange(0, 0, 0);
}

void UIPixelScrollPage::HideAll()
{
    for (UIWindow* child : m_children)
    {
        child->Move(child->GetX(), 0);
        child->SetShow(false);
    }
}

// Takes the greatest bottom edge among shown children other than the bar, so neither child order
// nor gaps matter. The edges are current positions: a bottom of 900 reads as 880 after scrolling
// by 20.
int UIPixelScrollPage::GetContentHeight() const
{
    int64_t height = 0;
    for (const UIWindow* child : m_children)
        if (child->IsShowed() && !PixelPageIsScrollBar(child))
            height = std::max<int64_t>(height, static_cast<int64_t>(child->GetY()) + child->GetHeight());
    return static_cast<int>(std::min<int64_t>(height, INT32_MAX));
}

void UIPixelScrollPage::OnMouseWheel(int x, int y, int delta)
{
    UIScrollbar* bar = FindScrollBar("the wheel");
    // A hidden bar means the wheel does nothing on this page.
    if (bar && bar->IsShowed())
        bar->OnMouseWheel(x, y, delta);
}

void UIPixelScrollPage::LoadWindowXml(TiXmlElement* element)
{
    UIWallpaper::LoadWindowXml(element);
    if (TiXmlElement* own = FindChildElement(element, "UIPixelScrollPage"))
    {
        ReadXmlInt(own, "ButtonScrollIncreaseValue", m_buttonStepDivisor);
        ReadXmlInt(own, "WheelScrollIncreaseValue", m_wheelStepDivisor);
    }
}

void UIPixelScrollPage::LoadClassXml(TiXmlElement* element)
{
    UIWallpaper::LoadClassXml(element);
    if (TiXmlElement* own = FindChildElement(element, "UIPixelScrollPage"))
        CreateChildrenFromXml(this, own);
}

void UIPixelScrollPage::SaveXml(TiXmlElement* element)
{
    UIWallpaper::SaveXml(element);
    // The steps are written too, so that a saved page reads back the same.
    TiXmlElement own("UIPixelScrollPage");
    WriteXmlInt(&own, "ButtonScrollIncreaseValue", m_buttonStepDivisor);
    WriteXmlInt(&own, "WheelScrollIncreaseValue", m_wheelStepDivisor);
    element->InsertEndChild(own);
}
