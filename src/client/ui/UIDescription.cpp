/*
 * Creates the panel's texts, scroll bar and item slots as child controls, fills them from a
 * description, and places them again in Relayout, which PreDraw runs. Create and MakeEntry build
 * from XML templates taken from the layout, or from plain defaults, so the layout has to be loaded
 * before Create to have an effect on them. Relayout stacks the blocks by their current heights,
 * ContentHeight adds up the same blocks, and UpdateScrollbar passes that sum to the bar. The
 * scroll position is held by the panel and changes through the bar's message or ScrollBy.
 */
#include "client/ui/UIDescription.h"

#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIStaticTextMultilineNoScroll.h"
#include "client/ui/core/UIWidgetLimits.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"

#include <algorithm>
#include <string>
#include <tinyxml.h>

namespace
{
constexpr int kDescriptionScrollbarWidth = 14;

// Returns the built child only if it is a T. A control of another class is taken out of the parent
// again, so on null the caller can create its own default without leaving a stray child behind.
template <typename T>
T* DescriptionBuild(UIWindow* parent, TiXmlElement* element)
{
    UIWindow* made = CreateControlFromXml(parent, element);
    T* control = dynamic_cast<T*>(made);
    if (made && !control)
        parent->RemoveChild(made);
    return control;
}

int DescriptionHeight(const UIWindow* window)
{
    return window ? window->GetHeight() : 0;
}
} // namespace

UIDescription::UIDescription()
{
    m_bgColor.Set(255, 136, 136, 136);
    m_titleFont.m_height = 17;
    m_titleFont.m_weight = 900;
    m_textFont.m_height = 15;
    m_textFont.m_color[0] = m_textFont.m_color[1] = m_textFont.m_color[2] = 255;
    m_extraFont.m_height = 13;
    // The panel's parts are its own: the layout gets its templates instead.
    SetLayoutChildren(false);
}

// The templates are XML copies that belong to the panel, not child controls, so they are freed
// here. The scroll bar's is normally gone already, because Create uses it up.
UIDescription::~UIDescription()
{
    delete m_itemTemplate;
    delete m_textTemplate;
    delete m_scrollbarTemplate;
}

void UIDescription::CreateLuaObject()
{
    KASSERT(0 == m_luaObject);
    SetLuaObject(new UILuaObject(this));
}

int UIDescription::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    // Clicks end here and don't reach the base class.
    if (messageId == UIMSG_CLICKED)
        return 0;
    if (messageId == 25)
    {
        // The message brings the new position in its first argument. The children aren't moved
        // here; the next Relayout shifts them.
        m_scrollPos = static_cast<int>(a);
        Invalidate();
        return 0;
    }
    return UIWindow::SendUIMessage(sender, messageId, a, b);
}

void UIDescription::Draw()
{
    m_wallpaper.DrawOrFill(this, m_bgColor.ToARGB());
}

void UIDescription::OnMouseWheel(int x, int y, int delta)
{
    // The wheel works over the whole panel: the point is converted to the bar's own coordinates
    // and the bar does the scrolling.
    if (m_scrollbar)
        m_scrollbar->OnMouseWheel(x - m_scrollbar->GetX(), y - m_scrollbar->GetY(), delta);
}

void UIDescription::LoadWindowXml(TiXmlElement* element)
{
    LoadControlXml(element);
    TiXmlElement* own = FindChildElement(element, "UIDescription");
    if (!own)
        return;
    ReadXmlInts(own, {{"lineheight", &m_lineHeight},
                      {"itemoffsetx", &m_itemOffsetX},
                      {"titleoffset", &m_titleOffset},
                      {"descoffset", &m_descOffset},
                      {"countoffset", &m_extraOffset}});
    ReadXmlInt2(own, "offset", m_offsetX, m_offsetY);
    // Offsets may be negative, so they are limited on both sides, whereas the line height must be
    // at least 1.
    for (int* value : {&m_itemOffsetX, &m_titleOffset, &m_descOffset, &m_extraOffset, &m_offsetX, &m_offsetY})
        *value = std::clamp(*value, -kUILayoutMaxSize, kUILayoutMaxSize);
    UIClampLayoutValue(m_lineHeight, 1, kUILayoutMaxSize, "lineheight");
    CloneObjectElementByClass(own, "UIItem", m_itemTemplate);
    CloneObjectElementByClass(own, "UIStaticTextMultilineNoScroll", m_textTemplate);
    CloneObjectElementByClass(own, "UIScrollbar", m_scrollbarTemplate);
}

void UIDescription::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIDescription");
    if (!own)
        return;
    // The number picks the font by its place in the element, so SaveXml has to write the three in
    // this same order.
    LoadFontXml(own, m_titleFont, 0);
    LoadFontXml(own, m_textFont, 1);
    LoadFontXml(own, m_extraFont, 2);
    // These controls are null until Create has run. On a later load they exist and take the new
    // fonts at once.
    for (UIStaticText* title : {m_title1, m_title2})
        if (title)
            title->SetFont(m_titleFont);
    for (UIStaticTextMultilineNoScrollOptional* text : {m_text1, m_text2})
        if (text)
            text->SetFont(m_textFont);
    LoadWallpaperXml(own, m_wallpaper, nullptr, 0);
}

void UIDescription::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIDescription");
    WriteXmlInt(&own, "lineheight", m_lineHeight);
    WriteXmlInt(&own, "itemoffsetx", m_itemOffsetX);
    WriteXmlInt2(&own, "offset", m_offsetX, m_offsetY);
    WriteXmlInts(&own, {{"titleoffset", m_titleOffset}, {"descoffset", m_descOffset}, {"countoffset", m_extraOffset}});
    for (const UIFont* font : {&m_titleFont, &m_textFont, &m_extraFont})
        SaveFontXml(&own, *font);
    SaveWallpaperXml(&own, m_wallpaper, nullptr);
    const TiXmlElement* m_pItemElem = m_itemTemplate;
    const TiXmlElement* m_pItemDescElem = m_textTemplate;
    KASSERT(m_pItemElem);
    KASSERT(m_pItemDescElem);
    // InsertEndChild stores a copy, so the panel keeps its templates and own can live on the
    // stack.
    if (m_pItemElem)
        own.InsertEndChild(*m_pItemElem);
    if (m_pItemDescElem)
        own.InsertEndChild(*m_pItemDescElem);
    TiXmlElement* bar = nullptr;
    // The bar is written from the live control, because Create has already dropped its template.
    // The clone is deleted below once its copy is in the element.
    CloneControlXml(m_scrollbar, bar);
    if (bar)
        own.InsertEndChild(*bar);
    delete bar;
    element->InsertEndChild(own);
}

int UIDescription::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    SetClassName("UIDescription");
    // Leaves a strip on the right for the scroll bar: a panel 200 wide has texts 186 wide.
    const int textWidth = width - kDescriptionScrollbarWidth;
    m_title1 = new UIStaticText;
    // The rows used here are only starting places, since Relayout moves every block. Rows 2 and 5
    // are left for the extra texts: with a line height of 20 the second title starts at 60.
    m_title1->Create(m_titleOffset, 0, textWidth, m_lineHeight, this);
    m_title1->SetFont(m_titleFont);
    m_text1 = new UIStaticTextMultilineNoScrollOptional;
    m_text1->Create(m_descOffset, m_lineHeight, textWidth, m_lineHeight, this);
    m_text1->SetFont(m_textFont);
    m_title2 = new UIStaticText;
    m_title2->Create(m_titleOffset, 3 * m_lineHeight, textWidth, m_lineHeight, this);
    m_title2->SetFont(m_titleFont);
    m_text2 = new UIStaticTextMultilineNoScrollOptional;
    m_text2->Create(m_descOffset, 4 * m_lineHeight, textWidth, m_lineHeight, this);
    m_text2->SetFont(m_textFont);
    // The texts let hits through, so the mouse reaches the panel below them.
    for (UIWindow* part : std::initializer_list<UIWindow*>{m_title1, m_text1, m_title2, m_text2})
        part->SetIgnoreHitTest(true);

    m_scrollbar = DescriptionBuild<UIScrollbar>(this, m_scrollbarTemplate);
    if (!m_scrollbar)
    {
        m_scrollbar = new UIScrollbar;
        m_scrollbar->Create(width - kDescriptionScrollbarWidth, 0, kDescriptionScrollbarWidth, height, this);
    }
    // The height at creation serves as the visible part in all scroll calculations.
    m_visibleHeight = height;

    if (!m_itemTemplate)
    {
        // Without a template from the layout, a temporary control of the default size is turned
        // into XML and removed again, so later entries are built the same way in both cases.
        auto* item = new UIItem;
        item->Create(m_itemOffsetX, 0, m_itemSize, m_itemSize, this);
        CloneControlXml(item, m_itemTemplate);
        RemoveChild(item);
    }
    if (!m_textTemplate)
    {
        auto* text = new UIStaticTextMultilineNoScroll;
        // Starts 3 pixels to the right of the item: at 35 for an item of 32 and no offset.
        text->Create(m_itemOffsetX + m_itemSize + 3, 0, 50, m_itemSize, this);
        text->SetIgnoreHitTest(true);
        CloneControlXml(text, m_textTemplate);
        RemoveChild(text);
    }
    // The bar is built only once, so its template isn't needed any more, unlike the other two,
    // which serve each new entry.
    delete m_scrollbarTemplate;
    m_scrollbarTemplate = nullptr;
    return result;
}

// The row gives only the first position; Relayout sets the final one from the heights of the
// blocks above.
UIStaticTextMultilineNoScrollOptional* UIDescription::MakeExtra(int row, const std::string& text)
{
    auto* extra = new UIStaticTextMultilineNoScrollOptional;
    extra->Create(m_extraOffset, row * m_lineHeight, m_width - kDescriptionScrollbarWidth, m_lineHeight, this);
    extra->SetIgnoreHitTest(true);
    extra->SetFont(m_extraFont);
    extra->SetText(text.c_str());
    return extra;
}

UIDescription::SEntry UIDescription::MakeEntry(const SItemData& item, bool reportMissing)
{
    SEntry entry;
    // Equals the entry's position only if the caller appends it to the end of m_items, as both
    // callers do.
    entry.index = static_cast<int>(m_items.size());
    entry.item = DescriptionBuild<UIItem>(this, m_itemTemplate);
    if (!entry.item)
    {
        // AddItem reports a template that yields no item; SetDescription quietly falls back to a
        // default control.
        if (reportMissing)
            KASSERT(false);
        entry.item = new UIItem;
        entry.item->Create(m_itemOffsetX, 0, m_itemSize, reportMissing ? m_lineHeight : m_itemSize, this);
    }
    entry.text = DescriptionBuild<UIStaticTextMultilineNoScroll>(this, m_textTemplate);
    if (!entry.text)
    {
        if (reportMissing)
            KASSERT(false);
        entry.text = new UIStaticTextMultilineNoScroll;
        const int x = m_itemOffsetX + m_itemSize + 3;
        // In the quiet case the text fills the rest of the panel: with a width of 200 and x at 35
        // it is 165 wide.
        entry.text->Create(reportMissing ? m_itemOffsetX : x, 0, reportMissing ? m_itemSize : m_width - x,
                           reportMissing ? m_lineHeight : m_itemSize, this);
    }
    entry.item->SetItem(&item);
    return entry;
}

void UIDescription::SetDescription(const SDescription& description)
{
    m_description = description;
    // The order is title, text and extra for the first block, then the same for the second, so
    // indexes 2 and 5 are the extras. Those controls are created only when there is text for them.
    const std::string* t = m_description.texts;
    if (m_title1)
        m_title1->SetText(t[0].c_str());
    if (m_text1)
        m_text1->SetText(t[1].c_str());
    // A description set again replaces the extra texts of the one before (an emptied one shows
    // nothing).
    if (m_extra1)
        m_extra1->SetText(t[2].c_str());
    else if (!t[2].empty())
        m_extra1 = MakeExtra(2, t[2]);
    if (m_title2)
        m_title2->SetText(t[3].c_str());
    if (m_text2)
        m_text2->SetText(t[4].c_str());
    if (m_extra2)
        m_extra2->SetText(t[5].c_str());
    else if (!t[5].empty())
        m_extra2 = MakeExtra(5, t[5]);
    // Entries are appended to the ones already in the grid; ClearItems is what empties it.
    for (const SItemData& item : m_description.items)
        m_items.push_back(MakeEntry(item, false));
    // Relayout has to come first: it works out m_itemsPerRow, which ContentHeight needs to count
    // the rows for the bar.
    Relayout();
    UpdateScrollbar();
}

void UIDescription::AddItem(const SItemData& item)
{
    SEntry entry = MakeEntry(item, true);
    // Both controls are named after the index, so the first entry's are called "0". They get their
    // position at the next Relayout.
    const std::string name = std::to_string(entry.index);
    entry.item->SetName(name.c_str());
    entry.text->SetName(name.c_str());
    m_items.push_back(entry);
    UpdateScrollbar();
}

// Leaves the entry with null pointers, which Relayout and ContentHeight don't check for, so the
// caller must drop it from m_items straight away.
void UIDescription::DetachEntry(SEntry& entry)
{
    RemoveChild(entry.item);
    RemoveChild(entry.text);
    entry.item = nullptr;
    entry.text = nullptr;
}

void UIDescription::RemoveItem(int index)
{
    // An index outside the list is ignored.
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    auto it = std::next(m_items.begin(), index);
    DetachEntry(*it);
    m_items.erase(it);
    UpdateScrollbar();
    Invalidate();
}

void UIDescription::ClearItems()
{
    for (SEntry& entry : m_items)
        DetachEntry(entry);
    m_items.clear();
    UpdateScrollbar();
    Invalidate();
}

void UIDescription::Relayout()
{
    // y runs in unscrolled content coordinates, and the scroll position is subtracted only when a
    // control is moved. With a margin of 10, a title 20 high and a gap of 5, the text below lies
    // at 35, or at 5 when scrolled by 30.
    int y = m_offsetY;
    const struct
    {
        UIWindow* control;
        int x;
    } blocks[] = {{m_title1, m_titleOffset}, {m_text1, m_descOffset}, {m_extra1, m_extraOffset},
                  {m_title2, m_titleOffset}, {m_text2, m_descOffset}, {m_extra2, m_extraOffset}};
    for (const auto& block : blocks)
    {
        // A block that doesn't exist takes up no height and no gap, so the next one moves up.
        if (!block.control)
            continue;
        block.control->Move(block.x, y - m_scrollPos);
        block.control->Invalidate();
        y += block.control->GetHeight() + m_gap;
    }
    if (!m_items.empty())
    {
        // The first entry stands for all of them when the columns are worked out.
        const SEntry& first = m_items.front();
        // A cell of no width (templates of no size) still holds one entry to a row.
        const int cell = first.item->GetWidth() + first.text->GetWidth() + 2 * m_itemOffsetX;
        // With a width of 300, an item of 32, a text of 50 and no offset, a cell is 82 and 3 fit
        // in a row. The columns are then spread evenly, 100 apart. At least one is kept because
        // the count is a divisor here and in Rows.
        m_itemsPerRow = cell > 0 ? std::max(1, m_width / cell) : 1;
    }
    int x = 0;
    int n = 0;
    for (SEntry& entry : m_items)
    {
        entry.item->Move(x + m_itemOffsetX, y - m_scrollPos);
        entry.text->Move(x + entry.item->GetWidth() + m_itemOffsetX, y - m_scrollPos);
        entry.item->Invalidate();
        entry.text->Invalidate();
        x += m_width / m_itemsPerRow;
        // After the last column the next row begins, lower by the height of the item just placed
        // plus the gap.
        if (++n % m_itemsPerRow == 0)
        {
            y += entry.item->GetHeight() + m_gap;
            x = 0;
        }
    }
    if (m_scrollbar)
        m_scrollbar->Invalidate();
}

int UIDescription::Rows() const
{
    // Rounds up: 7 items at 3 to a row give 6 / 3 + 1 = 3 rows. An empty list is handled apart,
    // since the formula would give 1.
    return m_items.empty() ? 0 : (static_cast<int>(m_items.size()) - 1) / m_itemsPerRow + 1;
}

// Has to count the same blocks and gaps as Relayout places, or the bar's range won't match what is
// shown. Each grid row is taken to be as high as the first entry's item.
int UIDescription::ContentHeight() const
{
    int height = 2 * m_offsetY;
    for (const UIWindow* text :
         std::initializer_list<const UIWindow*>{m_title1, m_text1, m_extra1, m_title2, m_text2, m_extra2})
        if (text)
            height += DescriptionHeight(text) + m_gap;
    if (!m_items.empty())
        height += Rows() * (m_items.front().item->GetHeight() + m_gap);
    return height;
}

void UIDescription::UpdateScrollbar()
{
    if (m_scrollbar)
        m_scrollbar->SetRange(m_scrollPos, m_visibleHeight, ContentHeight());
}

int UIDescription::ScrollBy(int pixels)
{
    const int old = m_scrollPos;
    // The max is applied last, so content shorter than the panel stays at 0 instead of going
    // negative. With content of 500, 200 visible and a position of 280, scrolling by 50 stops at
    // 300.
    m_scrollPos = std::max(0, std::min(m_scrollPos + pixels, ContentHeight() - m_visibleHeight));
    if (m_scrollPos != old)
    {
        Invalidate();
        UpdateScrollbar();
    }
    // The distance really moved, 20 in a case cut short like that, negative when scrolling up and
    // 0 at either end.
    return m_scrollPos - old;
}
