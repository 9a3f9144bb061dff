/*
 * Maps a scroll range onto a vertical track and turns presses, drags, wheel steps and button
 * clicks back into positions. SetRange holds the range; the thumb's length and top are computed
 * from it on demand, so hit testing and drawing agree. User input ends in TakePosition, which
 * clamps, stores and tells the parent. Layout loading keeps copies of the button elements, and
 * Create later uses them up, so LoadWindowXml has to come before Create for custom buttons.
 */
#include "client/ui/core/UIScrollbar.h"

#include "client/ui/core/UIScrollbarButton.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>

namespace
{
// Products of positions and lengths in 64 bits: ranges come from the game's data.
int UIScrollbarScaled(int64_t a, int64_t b, int64_t divisor)
{
    if (divisor == 0)
        return 0;
    // Multiplying before dividing keeps the precision: a track of 200 with page 10 of 40 gives 200
    // * 10 / 40 = 50, where 10 / 40 first would give 0.
    const int64_t value = a * b / divisor;
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// How deep buttons built from layouts of bars inside buttons of bars may go.
int& UIScrollbarBuildDepth()
{
    // One counter shared by all bars, since the nesting runs through different UIScrollbar
    // objects.
    static int depth = 0;
    return depth;
}

// Reads alpha, red, green, blue in that order and leaves the colour untouched when the read fails,
// so defaults survive. Each value keeps its low 8 bits: 300 becomes 44.
bool UIScrollbarReadColor(TiXmlElement* element, const char* name, UIColor& color)
{
    int32_t a = 0, r = 0, g = 0, b = 0;
    if (!ReadXmlInt4(element, name, a, r, g, b))
        return false;
    color.SetBytes(static_cast<uint8_t>(a), static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    return true;
}
} // namespace

UIScrollbar::UIScrollbar()
{
    m_bLayoutChildren = false;
    m_trackColor.SetBytes(255, 68, 68, 68);
    m_thumbColor.SetBytes(255, 119, 119, 119);
}

UIScrollbar::~UIScrollbar()
{
    // Copies are still held here only if Create did not consume them after loading; otherwise
    // these are null.
    delete m_upElement;
    delete m_downElement;
}

// Takes ownership of the element and nulls the caller's pointer whatever the outcome. A missing
// element, the depth limit or a control of another type all lead to a default square button, so
// the result is not null.
UIScrollbarButton* UIScrollbar::BuildButton(TiXmlElement*& element, bool up)
{
    UIScrollbarButton* button = nullptr;
    if (element && UIScrollbarBuildDepth() < kUILayoutMaxDepth)
    {
        ++UIScrollbarBuildDepth();
        UIWindow* built = CreateControlFromXml(this, element, UIScrollbarBuildDepth());
        --UIScrollbarBuildDepth();
        button = dynamic_cast<UIScrollbarButton*>(built);
        // A control of the wrong type was already built with this bar as parent, so it is detached
        // before the default takes its place.
        if (!button && built)
            RemoveChild(built);
    }
    delete element;
    element = nullptr;
    if (!button)
    {
        button = new UIScrollbarButton;
        button->SetName(up ? "up" : "down");
        button->Create(0, up ? 0 : m_height - m_width, m_width, m_width, this);
    }
    button->SetDirection(up);
    return button;
}

int UIScrollbar::Create(int x, int y, int width, int height, UIWindow* parent)
{
    // The base goes first because BuildButton parents the buttons to this bar and reads its width
    // and height.
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIScrollbar";
    m_upButton = BuildButton(m_upElement, true);
    m_downButton = BuildButton(m_downElement, false);
    m_buttonLength = m_upButton->GetHeight();
    return result;
}

// Clamps to the new range without sending UIMSG_SCROLL_POSITION, unlike TakePosition. Position 95
// with page 10 and total 100 gives a maximum of 90 and a position of 90.
void UIScrollbar::SetRange(int position, int page, int total)
{
    m_page = page > 0 ? page : 1;
    m_total = total < m_page ? m_page : total;
    // The subtraction is 64-bit because a negative page could carry it past the int range.
    m_maxPosition = total > page ? static_cast<int>(std::min<int64_t>(int64_t{total} - page, INT32_MAX)) : 0;
    m_position = std::max(0, std::min(position, m_maxPosition));
    SetShow(!(m_bHide && m_maxPosition == 0));
    Invalidate();
}

void UIScrollbar::SetHide(bool hide)
{
    m_bHide = hide;
    if (m_bHide && m_maxPosition == 0)
        SetShow(false);
    else
    {
        SetShow(true);
        Invalidate();
    }
}

void UIScrollbar::TakePosition(int position)
{
    position = std::max(0, std::min(position, m_maxPosition));
    if (position == m_position)
        return;
    // Stored before the message goes out, so a parent that reads the bar while handling it sees
    // the new position. An unchanged position returned above and sends nothing.
    m_position = position;
    if (m_parent)
        m_parent->SendUIMessage(this, UIMSG_SCROLL_POSITION, m_position, 0);
    Invalidate();
}

void UIScrollbar::ScrollBy(int delta)
{
    // Adding in 64 bits keeps a large delta from wrapping round to the other end of the range.
    TakePosition(static_cast<int>(std::clamp<int64_t>(int64_t{m_position} + delta, INT32_MIN, INT32_MAX)));
}

void UIScrollbar::SetThumbImages(const char* top, const char* middle, const char* bottom)
{
    m_thumbTop.SetImage(top, false);
    m_thumbMiddle.SetImage(middle, false);
    m_thumbBottom.SetImage(bottom, false);
}

int UIScrollbar::GetThumbLength() const
{
    const int track = TrackLength();
    if (m_page >= m_total)
        return track;
    // The width is the minimum, so the thumb stays grabbable: on a track of 200 with width 16,
    // page 10 of 1000 scales to 2 and becomes 16.
    return std::max(UIScrollbarScaled(track, m_page, m_total), m_width);
}

int UIScrollbar::GetThumbTop() const
{
    if (m_maxPosition <= 0)
        return m_buttonLength;
    // The position is spread over the track left free by the thumb. With track 200, thumb 20,
    // buttons of 16 and position 45 of 90, the top is 180 * 45 / 90 + 16 = 106.
    return UIScrollbarScaled(std::max(0, TrackLength() - GetThumbLength()), m_position, m_maxPosition) + m_buttonLength;
}

// The tests run from top to bottom and each relies on the earlier ones having failed. Upper bounds
// are exclusive: a thumb at 106 of length 20 covers 106 to 125.
UIScrollbar::Zone UIScrollbar::GetZone(int y) const
{
    const int top = GetThumbTop();
    if (y < m_buttonLength)
        return ZONE_UP_BUTTON;
    if (y < top)
        return ZONE_PAGE_UP;
    if (y < top + GetThumbLength())
        return ZONE_THUMB;
    if (y < m_height - m_buttonLength)
        return ZONE_PAGE_DOWN;
    return ZONE_DOWN_BUTTON;
}

void UIScrollbar::OnLButtonDown(int x, int y)
{
    m_pressX = x;
    m_pressY = y;
    // Drags are measured from this position and the press point, so the thumb does not jump to the
    // cursor.
    m_pressPosition = m_position;
    SetCapture();
    const int top = GetThumbTop();
    const int length = GetThumbLength();
    const int pageDivisor = m_height - m_buttonLength - length;
    switch (GetZone(y))
    {
    case ZONE_UP_BUTTON: ScrollBy(-m_lineStep); break;
    case ZONE_DOWN_BUTTON: ScrollBy(m_lineStep); break;
    case ZONE_THUMB: m_bDragging = true; break;
    // The scaled distance from click to thumb is used, but at least a page less one: with a page
    // of 10, a click right beside the thumb moves 9.
    case ZONE_PAGE_UP: ScrollBy(-std::max(UIScrollbarScaled(top - y, m_maxPosition, pageDivisor), m_page - 1)); break;
    case ZONE_PAGE_DOWN:
        ScrollBy(std::max(UIScrollbarScaled(y - (top + length), m_maxPosition, pageDivisor), m_page - 1));
        break;
    }
}

void UIScrollbar::OnMouseMove(int, int y)
{
    // Capture is tested as well as the flag, so a drag whose capture was lost stops moving the
    // bar.
    if (!HasCapture() || !m_bDragging)
        return;
    const int divisor = TrackLength() - GetThumbLength();
    // Measuring from the press rather than the last move keeps rounding from adding up. With 180
    // free pixels and a maximum of 90, moving 30 pixels gives 15 positions.
    const int64_t moved = divisor == 0 ? 0 : UIScrollbarScaled(int64_t{y} - m_pressY, m_maxPosition, divisor);
    TakePosition(static_cast<int>(std::clamp<int64_t>(m_pressPosition + moved, INT32_MIN, INT32_MAX)));
}

void UIScrollbar::OnLButtonUp(int, int)
{
    m_bDragging = false;
    if (HasCapture())
        ReleaseCapture();
}

void UIScrollbar::OnMouseWheel(int, int, int delta)
{
    // Only the sign of the delta counts; its size does not change the step.
    ScrollBy(delta > 0 ? m_wheelStep : -m_wheelStep);
}

int UIScrollbar::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    // Clicks carrying 1 step up and 2 step down, and end here; everything else goes on to the
    // base.
    if (messageId == UIMSG_CLICKED && (a == 1 || a == 2))
    {
        ScrollBy(a == 1 ? -m_lineStep : m_lineStep);
        return 0;
    }
    return UIControl::SendUIMessage(sender, messageId, a, b);
}

void UIScrollbar::Draw()
{
    m_trackWallpaper.DrawOrFill(this, m_trackColor.ToARGB());
    const int top = GetThumbTop();
    const int bottom = top + GetThumbLength();
    // The images are used only as a full set; otherwise the thumb is a plain filled rectangle.
    if (m_thumbTop.IsLoaded() && m_thumbMiddle.IsLoaded() && m_thumbBottom.IsLoaded())
    {
        int topW = 0, topH = 0, bottomW = 0, bottomH = 0;
        m_thumbTop.GetSize(topW, topH);
        m_thumbBottom.GetSize(bottomW, bottomH);
        m_thumbTop.Draw(this, 0, top, nullptr, true, 0xFFFF00FF);
        m_thumbBottom.Draw(this, 0, bottom - bottomH, nullptr, true, 0xFFFF00FF);
        // The middle fills what the caps leave: a thumb of 20 with caps of 6 leaves 8. When the
        // caps meet or overlap, its rectangle would be empty or inverted.
        if (topH + bottomH < bottom - top)
        {
            const RECT middle{0, top + topH, topW, bottom - bottomH};
            m_thumbMiddle.DrawTiled(this, &middle, nullptr, false, 0);
        }
        return;
    }
    const RECT thumb{0, top, m_buttonLength, bottom};
    FillRect(m_thumbColor.ToARGB(), &thumb);
}

void UIScrollbar::OnShowed()
{
    UIWindow::OnShowed();
    // Showing the bar by another route must not reveal it while it hides itself for lack of
    // anything to scroll.
    if (m_bHide && m_maxPosition == 0)
        SetShow(false);
}

// The buttons keep their own sizes; the down button follows the bottom edge.
int UIScrollbar::OnResized()
{
    if (m_upButton)
        m_upButton->SetRect(0, 0, m_upButton->GetWidth(), m_upButton->GetHeight());
    if (m_downButton)
        m_downButton->SetRect(0, m_height - m_downButton->GetHeight(), m_downButton->GetWidth(),
                              m_downButton->GetHeight());
    return 0;
}

void UIScrollbar::LoadWindowXml(TiXmlElement* element)
{
    UIControl::LoadWindowXml(element);
    if (TiXmlElement* own = FindChildElement(element, "UIScrollbar"))
    {
        CloneObjectElement(own, "UIScrollbarButton", "up", m_upElement);
        CloneObjectElement(own, "UIScrollbarButton", "down", m_downElement);
    }
}

void UIScrollbar::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIScrollbar");
    if (!own)
        return;
    int32_t hide = 0;
    if (ReadXmlInt(own, "hide", hide))
        SetHide(hide != 0);
    UIScrollbarReadColor(own, "bgcolor", m_trackColor);
    UIScrollbarReadColor(own, "thumbcolor", m_thumbColor);
    const char* top = ReadXmlText(own, "thumbtopimage");
    const char* middle = ReadXmlText(own, "thumbmiddleimage");
    const char* bottom = ReadXmlText(own, "thumbbottomimage");
    // A partial set of names is ignored and the present images stay.
    if (top && middle && bottom)
        SetThumbImages(top, middle, bottom);
    LoadWallpaperXml(own, m_trackWallpaper, nullptr, 0);
}

void UIScrollbar::SaveXml(TiXmlElement* element)
{
    UIControl::SaveXml(element);
    TiXmlElement own("UIScrollbar");
    WriteXmlInt(&own, "hide", m_bHide ? 1 : 0);
    WriteXmlInt4(&own, "bgcolor", m_trackColor.a, m_trackColor.r, m_trackColor.g, m_trackColor.b);
    WriteXmlInt4(&own, "thumbcolor", m_thumbColor.a, m_thumbColor.r, m_thumbColor.g, m_thumbColor.b);
    WriteXmlText(&own, "thumbtopimage", m_thumbTop.GetFileName());
    WriteXmlText(&own, "thumbmiddleimage", m_thumbMiddle.GetFileName());
    WriteXmlText(&own, "thumbbottomimage", m_thumbBottom.GetFileName());
    SaveWallpaperXml(&own, m_trackWallpaper, nullptr);
    for (UIScrollbarButton* button : {m_upButton, m_downButton})
        if (button)
        {
            TiXmlElement object("Object");
            button->SaveXml(&object);
            // TinyXML's InsertEndChild adds a copy, so these local elements may go out of scope
            // afterwards.
            own.InsertEndChild(object);
        }
    element->InsertEndChild(own);
}
