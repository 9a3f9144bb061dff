/*
 * Keeps a scrolling column of entries, each a child control stamped from one stored XML template.
 * LoadWindowXml reads the sizes and templates, and Create, which must follow it, turns them into a
 * scroll bar and a finished entry template. AddItem then builds entries from that template.
 * Scrolling counts text lines, not entries, since an entry may take several; PreDraw turns the
 * first line into positions and hides what falls outside. Entries report presses by message, and
 * the box turns the sender into an index, so the stored indexes must follow the order of m_items.
 */
#include "client/ui/UISelectBox.h"

#include "client/ui/UISelectBoxItem.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"
#include "platform/os/Log.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace
{
constexpr int kSelectBoxScrollbarWidth = 14;
constexpr int kSelectBoxScrolledMessage = 25;
constexpr int kSelectBoxReleasedMessage = 32;
constexpr int kSelectBoxCurrentMessage = 38;
constexpr int kSelectBoxRightPressedMessage = 46;
} // namespace

UISelectBox::UISelectBox()
{
    m_bgColor.SetBytes(255, 136, 136, 136);
    m_bLayoutChildren = false;
}

UISelectBox::~UISelectBox()
{
    // Both templates are clones owned by the box. Create already frees the scroll bar's and sets
    // it to null, which delete accepts.
    delete m_pSelectBoxItemElem;
    delete m_scrollBarTemplate;
}

UI_DEFINE_LUA_OBJECT(UISelectBox)

UIControl* UISelectBox::MakeDefaultEntry()
{
    auto* entry = new UISelectBoxItem;
    entry->Create(m_itemOffsetX, 0, m_itemWidth, m_lineHeight, this);
    return entry;
}

int UISelectBox::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UISelectBox";
    if (m_scrollBarTemplate)
        m_scrollBar = dynamic_cast<UIScrollbar*>(CreateControlFromXml(this, m_scrollBarTemplate));
    // Reached without a template, and also when the template gave no scroll bar; the default one
    // stands at the right edge over the full height.
    if (!m_scrollBar)
    {
        m_scrollBar = new UIScrollbar;
        m_scrollBar->Create(m_width - kSelectBoxScrollbarWidth, 0, kSelectBoxScrollbarWidth, m_height, this);
    }
    // Whole lines only: a height of 100 with lines of 18 gives 5. A line height of 0 or less gives
    // no visible lines instead of a division by zero.
    m_visibleLines = m_lineHeight > 0 ? m_height / m_lineHeight : 0;
    UIWindow* entry = nullptr;
    // The entry's source is tried in order: the layout's template, then the class name, then the
    // default entry.
    if (m_pSelectBoxItemElem)
    {
        entry = CreateControlFromXml(this, m_pSelectBoxItemElem);
        delete m_pSelectBoxItemElem;
        m_pSelectBoxItemElem = nullptr;
    }
    else if (!m_itemClassName.empty())
    {
        if (UIControl* made = CreateControlByTypeId(GetControlTypeId(m_itemClassName.c_str())))
        {
            made->SetClassName(m_itemClassName.c_str());
            made->Create(m_itemOffsetX, 0, m_itemWidth, m_lineHeight, this);
            entry = made;
        }
    }
    if (!entry)
    {
        entry = MakeDefaultEntry();
        m_itemClassName = "UISelectBoxItem";
    }
    // The trial entry is written back to XML, so whichever source it came from, AddItem has one
    // template to build from. The old template was deleted and set to null above, so the pointer
    // is free to take the new one. The trial entry itself is no list entry and is taken out again.
    CloneControlXml(entry, m_pSelectBoxItemElem);
    RemoveChild(entry);
    delete m_scrollBarTemplate;
    m_scrollBarTemplate = nullptr;
    return result;
}

UISelectBoxItem* UISelectBox::EntryAt(int index) const
{
    return dynamic_cast<UISelectBoxItem*>(GetItemControl(index));
}

UIControl* UISelectBox::GetItemControl(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)] : nullptr;
}

// An entry of another class has no line count and takes one line.
int UISelectBox::LinesOf(UIControl* item)
{
    auto* entry = dynamic_cast<UISelectBoxItem*>(item);
    return entry ? entry->GetLineCount() : 1;
}

int UISelectBox::TotalLines() const
{
    // Summed in 64 bits and clamped, so that large line counts cannot overflow the int.
    int64_t total = 0;
    for (UIControl* item : m_items)
        total += LinesOf(item);
    return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}

// A select box item carries its own index; other controls are searched for in the list. A sender
// that is not found gives -1, which means no selection.
int UISelectBox::IndexOf(UIWindow* sender) const
{
    if (auto* entry = dynamic_cast<UISelectBoxItem*>(sender))
        return entry->m_itemIndex;
    const auto found = std::find(m_items.begin(), m_items.end(), sender);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

// Returns null when the box is full or no entry could be made; the list is then unchanged.
UIControl* UISelectBox::AddItem(const char* text)
{
    if (GetItemCount() >= MAX_ITEMS)
    {
        OsLog(OsLogLevel::Warning, "UISelectBox %s: more than %d entries refused", GetName(), MAX_ITEMS);
        return nullptr;
    }
    Invalidate();
    UIControl* item = nullptr;
    if (m_pSelectBoxItemElem)
        item = dynamic_cast<UIControl*>(CreateControlFromXml(this, m_pSelectBoxItemElem));
    else
    {
        KASSERT(false);
        item = MakeDefaultEntry();
    }
    if (!item)
        return nullptr;
    // Entries are kept out of the saved layout; SaveXml writes the template and the dummy count in
    // their place.
    item->SetNotSaved(true);
    if (auto* entry = dynamic_cast<UISelectBoxItem*>(item))
    {
        entry->m_owner = this;
        // Set before the push, when the count still equals the index the new entry will get.
        entry->m_itemIndex = GetItemCount();
        entry->SetText(text);
    }
    m_items.push_back(item);
    // Must follow the push, so that the new entry's lines are part of the total.
    UpdateScroll();
    return item;
}

void UISelectBox::RemoveItem(int index)
{
    UIControl* item = GetItemControl(index);
    if (!item)
        return;
    // The entry leaves the list before it leaves the window tree, so m_items never holds a control
    // that has been removed.
    m_items.erase(m_items.begin() + index);
    RemoveChild(item);
    // The entries behind the gap move down by one, and their stored indexes must follow, or
    // IndexOf would report the wrong entry.
    for (int i = index; i < GetItemCount(); ++i)
        if (UISelectBoxItem* entry = EntryAt(i))
            entry->m_itemIndex = i;
    // The selection stays on the same entry: with 5 selected, removing 2 makes it 4, while
    // removing 5 itself clears it.
    if (m_curItem == index)
        m_curItem = -1;
    else if (m_curItem > index)
        --m_curItem;
    UpdateScroll();
    Invalidate();
}

void UISelectBox::ClearItem()
{
    // The list is emptied before the children are removed, so a call back into the box meanwhile
    // finds no entries.
    const std::deque<UIControl*> items = std::move(m_items);
    m_items.clear();
    for (UIControl* item : items)
        RemoveChild(item);
    m_curItem = -1;
    UpdateScroll();
    Invalidate();
}

void UISelectBox::AddDummyItems(int count)
{
    // The requested count is kept for SaveXml, even if the limit stops the loop early.
    m_dummyCount = count;
    for (int i = 0; i < count; ++i)
    {
        char text[256];
        std::snprintf(text, sizeof text, "%s %d", "SelectBox item /nitem", i);
        if (!AddItem(text))
            break;
    }
}

// Ignores an index out of range and the entry already selected. It sends no message; telling the
// parent is left to SendUIMessage.
void UISelectBox::SetCurItem(int index)
{
    UISelectBoxItem* pSelectBoxItem = EntryAt(index);
    if (!GetItemControl(index) || index == m_curItem)
        return;
    if (pSelectBoxItem)
        KASSERT(index == pSelectBoxItem->m_itemIndex);
    m_curItem = index;
}

void UISelectBox::ClearCurItem()
{
    if (m_curItem < 0)
        return;
    if (UISelectBoxItem* pSelectBoxItem = EntryAt(m_curItem))
        KASSERT(m_curItem == pSelectBoxItem->m_itemIndex);
    m_curItem = -1;
}

void UISelectBox::SetItemText(int index, const char* text)
{
    if (UISelectBoxItem* entry = EntryAt(index))
        entry->SetText(text);
}

const char* UISelectBox::GetItemText(int index) const
{
    UISelectBoxItem* entry = EntryAt(index);
    return entry ? entry->GetText() : "";
}

void UISelectBox::SetItemFont(int index, const UIFont& font)
{
    if (UISelectBoxItem* entry = EntryAt(index))
        entry->SetFont(font);
}

const UIFont& UISelectBox::GetItemFont(int index) const
{
    // A static default, so that the returned reference stays valid when there is no such entry.
    static const UIFont defaultFont;
    UISelectBoxItem* entry = EntryAt(index);
    return entry ? entry->GetFont() : defaultFont;
}

// Moves the first line and returns how far it really went. With 20 lines, 8 visible and the first
// line at 10, a delta of 3 wants 13 but stops at 12 and returns 2.
int UISelectBox::ScrollBy(int delta)
{
    const int old = m_firstLine;
    const int64_t wanted = static_cast<int64_t>(m_firstLine) + delta;
    const int64_t last = static_cast<int64_t>(TotalLines()) - m_visibleLines;
    // The upper limit is applied before 0, because it is negative when all lines fit; the box then
    // stays at the top.
    m_firstLine = static_cast<int>(std::max<int64_t>(std::min(wanted, last), 0));
    if (m_firstLine != old)
    {
        Invalidate();
        UpdateScroll();
    }
    return m_firstLine - old;
}

void UISelectBox::UpdateScroll()
{
    const int total = TotalLines();
    PrintConsole("total %d vis %d off %d", total, m_visibleLines, m_firstLine);
    if (m_scrollBar)
        m_scrollBar->SetRange(m_firstLine, m_visibleLines, total);
}

void UISelectBox::SetWallpaper(const char* fileName, int x, int y, bool tile)
{
    m_wallpaper.Set(fileName, x, y, tile, true, 0xFFFF00FF);
}

int UISelectBox::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    switch (messageId)
    {
    case UIMSG_CLICKED: return 0;
    case kSelectBoxScrolledMessage: return TakeScrollPosition(m_firstLine, a, INT32_MAX);
    // The index is stored before OnItemSelected runs, so that a handler there sees the new
    // selection.
    case kSelectBoxReleasedMessage:
        m_curItem = IndexOf(sender);
        OnItemSelected();
        return 0;
    case kSelectBoxCurrentMessage:
        if (m_parent)
            m_parent->SendUIMessage(this, kSelectBoxCurrentMessage, m_curItem, 0);
        return 0;
    // A right press selects too, but tells the parent directly and does not run OnItemSelected.
    case kSelectBoxRightPressedMessage:
        m_curItem = IndexOf(sender);
        if (m_parent)
            m_parent->SendUIMessage(this, kSelectBoxRightPressedMessage, m_curItem, 0);
        return 0;
    default: return UIWindow::SendUIMessage(sender, messageId, a, b);
    }
}

void UISelectBox::OnMouseWheel(int, int, int delta)
{
    // The wheel's amount is not used, just its sign, and 0 counts as negative.
    ScrollBy(delta <= 0 ? -3 : 3);
}

void UISelectBox::Draw()
{
    m_wallpaper.DrawOrFill(this, m_bgColor.ToARGB());
}

void UISelectBox::PreDraw()
{
    // Moves the first line up to the end of an entry, so that no entry starts half scrolled out.
    // With entries of 2, 3 and 1 lines and a first line of 3, the sums are 2 and 5, so it becomes
    // 5 and the third entry stands at the top.
    if (m_firstLine != 0)
    {
        int64_t sum = 0;
        for (UIControl* item : m_items)
        {
            sum += LinesOf(item);
            if (sum >= m_firstLine)
            {
                m_firstLine = static_cast<int>(sum);
                break;
            }
        }
    }
    int64_t skipped = 0;
    int64_t shown = 0;
    for (UIControl* item : m_items)
    {
        const int lines = LinesOf(item);
        if (skipped < m_firstLine)
        {
            skipped += lines;
            item->SetShow(false);
        }
        else if (shown < m_visibleLines)
        {
            item->SetRect(m_itemOffsetX, static_cast<int>(shown * m_lineHeight), item->GetWidth(), item->GetHeight());
            item->SetShow(true);
            item->Invalidate();
            skipped += lines;
            shown += lines;
        }
        else
        {
            shown += lines;
            item->SetShow(false);
        }
    }
    // The first line may have moved above, so the scroll bar is brought up to date last.
    UpdateScroll();
    if (m_scrollBar)
        m_scrollBar->Invalidate();
}

void UISelectBox::LoadWindowXml(TiXmlElement* element)
{
    LoadControlXml(element);
    if (TiXmlElement* own = FindChildElement(element, "UISelectBox"))
    {
        ReadXmlInts(own, {{"lineheight", &m_lineHeight}, {"itemwidth", &m_itemWidth}, {"itemoffsetx", &m_itemOffsetX}});
        if (const char* name = ReadXmlText(own, "itemclassname"))
            m_itemClassName = name;
        CloneObjectElementByClass(own, "UISelectBoxItem", m_pSelectBoxItemElem);
        CloneObjectElementByClass(own, "UIScrollbar", m_scrollBarTemplate);
    }
    // Create divides the height by the line height, so the value from the layout is dealt with
    // before then.
    RaiseLayoutDivisor("UISelectBox", m_lineHeight, "lineheight");
}

void UISelectBox::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UISelectBox");
    if (!own)
        return;
    int dummies = 0;
    if (ReadXmlInt(own, "numDummy", dummies) && dummies != 0)
    {
        bool reported = false;
        // The count comes from a layout, so it is bounded first. The dummies are made by AddItem,
        // so the entry template must exist by now.
        AddDummyItems(BoundLayoutCount(dummies, "numDummy", reported));
    }
    LoadWallpaperXml(own, m_wallpaper, "UIWallpaper", 0);
}

void UISelectBox::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UISelectBox");
    WriteXmlInts(&own, {{"lineheight", m_lineHeight}, {"itemwidth", m_itemWidth}, {"itemoffsetx", m_itemOffsetX}});
    WriteXmlText(&own, "itemclassname", m_itemClassName.c_str());
    WriteXmlInt(&own, "numDummy", m_dummyCount);
    SaveWallpaperXml(&own, m_wallpaper, "UIWallpaper");
    KASSERT(m_pSelectBoxItemElem);
    AppendXmlChild(&own, m_pSelectBoxItemElem);
    TiXmlElement* scrollBar = nullptr;
    CloneControlXml(m_scrollBar, scrollBar);
    AppendXmlChild(&own, scrollBar);
    // This clone was made just for saving and is freed here, unlike the entry template, which the
    // box goes on using.
    delete scrollBar;
    element->InsertEndChild(own);
}
