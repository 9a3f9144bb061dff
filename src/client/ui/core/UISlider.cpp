/*
 * Turns a position from 0 to a maximum into a place on a horizontal track, and mouse input back
 * into a position. A press on the indicator takes the capture and starts a drag, while a press on
 * the track beside it moves by a step. Both end in ChangePosition, which stores the value and then
 * tells the parent and the script. Drawing and hit testing share GetIndicatorX, so the indicator
 * is pressed where it is seen.
 */
#include "client/ui/core/UISlider.h"

#include "client/ui/core/UIWidgetLimits.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"
#include "platform/os/Window.h"

#include <algorithm>
#include <tinyxml.h>

UI_DEFINE_LUA_OBJECT(UISlider)

int UISlider::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UISlider";
    // Gives the track a length from the width, 190 for a slider 200 wide; SetIndicator or a
    // layout's "indicatorrange" can replace it later.
    m_range = width - 10;
    return result;
}

int UISlider::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIWindow>(sender, messageId, a, b);
}

// A count of 11 gives positions 0 to 10. Unlike ChangePosition, this sends no message and runs no
// script.
void UISlider::SetRange(int32_t position, int32_t count)
{
    m_position = position;
    m_maximum = count > 0 ? count - 1 : 0;
}

void UISlider::SetIndicator(int32_t offsetX, int32_t offsetY, int32_t width, int32_t height, int32_t range)
{
    m_offsetX = offsetX;
    m_offsetY = offsetY;
    m_indicatorWidth = width;
    m_indicatorHeight = height;
    m_range = range;
}

void UISlider::SetWallpaper(const char* fileName, int x, int y, bool tile)
{
    m_wallpaper.Set(fileName, x, y, tile, true, 0xFFFF00FF);
}

int32_t UISlider::GetIndicatorX() const
{
    // With a single position there is nothing to spread over the track, and the division below
    // would be by zero.
    if (m_maximum <= 0)
        return m_offsetX;
    // Position 5 of 10 on a track of 190 with offset 2 gives 5 * 190 / 10 + 2 = 97. The product is
    // taken in 64 bits because it can pass the 32-bit range, and the result is clamped because
    // SetRange accepts any position.
    const long long x = static_cast<long long>(m_position) * m_range / m_maximum + m_offsetX;
    return static_cast<int32_t>(std::clamp<long long>(x, INT32_MIN, INT32_MAX));
}

void UISlider::ChangePosition(int32_t position)
{
    // An unchanged position sends nothing, so a drag reports once per new position and not once
    // per mouse move.
    if (position == m_position)
        return;
    // Stored before the parent is told, so a handler that calls GetPos reads the new value.
    m_position = position;
    if (m_parent)
        m_parent->SendUIMessage(this, UIMSG_SLIDER_POS, m_position, 0);
    OnEvent();
    Invalidate();
}

void UISlider::OnLButtonDown(int x, int y)
{
    m_pressX = x;
    m_pressY = y;
    // The drag is measured from this position and m_pressX, so they are kept before the press is
    // sorted into a zone.
    m_pressPosition = m_position;
    const int32_t indicatorX = GetIndicatorX();
    const int32_t step = m_maximum / 10;
    if (x < m_offsetX)
        return;
    // From left to right: before the indicator steps down, on it starts a drag, after it up to the
    // track's end steps up. Only x is tested, and the steps stop at 0 and at the maximum.
    if (x < indicatorX)
        ChangePosition(static_cast<int32_t>(std::max<long long>(static_cast<long long>(m_position) - step, 0)));
    else if (static_cast<long long>(x) < static_cast<long long>(indicatorX) + m_indicatorWidth)
    {
        SetCapture();
        m_bDragging = true;
    }
    else if (static_cast<long long>(x) < static_cast<long long>(m_offsetX) + m_range + m_indicatorWidth)
        ChangePosition(static_cast<int32_t>(std::min<long long>(static_cast<long long>(m_position) + step, m_maximum)));
}

void UISlider::OnLButtonUp(int, int)
{
    m_bDragging = false;
    if (HasCapture())
        ReleaseCapture();
}

void UISlider::OnMouseMove(int x, int)
{
    if (!HasCapture() || !m_bDragging)
        return;
    // Worked out from the press, not from the last move, so rounding does not add up. With maximum
    // 10 and a track of 190, a press at position 5 moved 38 pixels gives 5 + 38 * 10 / 190 = 7.
    long long position = m_pressPosition;
    // A layout may give a track of length 0; the position then stays where it was at the press.
    if (m_range != 0)
        position += static_cast<long long>(x - m_pressX) * m_maximum / m_range;
    position = std::min<long long>(std::max<long long>(position, 0), m_maximum);
    ChangePosition(static_cast<int32_t>(position));
}

void UISlider::Draw()
{
    m_wallpaper.DrawOrFill(this, 0xFFFF7777);
    // The indicator stands where presses find it: at its x, below the track's top.
    const int32_t indicatorX = GetIndicatorX();
    if (m_indicatorImage.IsLoaded())
        m_indicatorImage.Draw(this, indicatorX, m_offsetY, nullptr, true, 0xFFFF00FF);
    else
    {
        const RECT box{indicatorX, m_offsetY, indicatorX + m_indicatorWidth, m_offsetY + m_indicatorHeight};
        FillRect(0xFF7777FF, &box);
    }
}

void UISlider::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UISlider");
    if (!own)
        return;
    if (const char* name = ReadXmlText(own, "indicatorimagename"))
        SetIndicatorImage(name);
    ReadXmlInt2(own, "indicatoroffset", m_offsetX, m_offsetY);
    ReadXmlInt(own, "indicatorrange", m_range);
    ReadXmlInt2(own, "indicatorsize", m_indicatorWidth, m_indicatorHeight);
    // Clamped after reading, so negative offsets, lengths or sizes from a layout do not reach the
    // drawing and the hit test.
    UIClampLayoutValue(m_offsetX, 0, kUILayoutMaxSize, "indicatoroffset");
    UIClampLayoutValue(m_offsetY, 0, kUILayoutMaxSize, "indicatoroffset");
    UIClampLayoutValue(m_range, 0, kUILayoutMaxSize, "indicatorrange");
    UIClampLayoutValue(m_indicatorWidth, 0, kUILayoutMaxSize, "indicatorsize");
    UIClampLayoutValue(m_indicatorHeight, 0, kUILayoutMaxSize, "indicatorsize");
    if (ReadXmlInt2(own, "dummypos", m_layoutPosition, m_layoutCount))
        SetRange(m_layoutPosition, m_layoutCount);
    LoadWallpaperXml(own, m_wallpaper, "UIWallpaper", 0);
}

void UISlider::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UISlider");
    WriteXmlText(&own, "indicatorimagename", m_indicatorImage.GetFileName());
    WriteXmlInt2(&own, "indicatoroffset", m_offsetX, m_offsetY);
    WriteXmlInt(&own, "indicatorrange", m_range);
    WriteXmlInt2(&own, "indicatorsize", m_indicatorWidth, m_indicatorHeight);
    WriteXmlInt2(&own, "dummypos", m_layoutPosition, m_layoutCount);
    SaveWallpaperXml(&own, m_wallpaper, "UIWallpaper");
    element->InsertEndChild(own);
}
