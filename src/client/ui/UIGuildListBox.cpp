/*
 * Fills a guild list with member rows and reorders it by a chosen column. Rows come from the base
 * list box and are cast to the guild row class, so a row of another class counts as no member. The
 * sort methods supply a key and a first direction to SortBy, which reorders m_items in place, so a
 * member's index can change after a sort.
 */
#include "client/ui/UIGuildListBox.h"

#include "client/ui/UIGuildListBoxItem.h"

#include <algorithm>
#include <string>

namespace
{
constexpr SItemListBoxKind kGuildListBoxKind = {
    "UIGuildListBox", "UIGuildListBoxItem", 217, 217, 217, 20, 20, 0, 6, false};

const UIGuildListBoxItem* GuildRowOf(const UIControl* control)
{
    return static_cast<const UIGuildListBoxItem*>(control);
}
} // namespace

UIGuildListBox::UIGuildListBox() : UIItemListBoxBase(kGuildListBoxKind)
{}

UIControl* UIGuildListBox::MakeDefaultItem()
{
    return new UIGuildListBoxItem;
}

UIGuildListBoxItem* UIGuildListBox::AddItem()
{
    return dynamic_cast<UIGuildListBoxItem*>(UIItemListBoxBase::AddItem(""));
}

UIGuildListBoxItem* UIGuildListBox::AddMember(int32_t key, uint8_t online, const char* name, int32_t grade,
                                              int32_t points, int32_t level, int32_t lifeLevel, int32_t combatLevel)
{
    UIGuildListBoxItem* row = AddItem();
    if (row)
        row->SetMember(key, online, name, grade, points, level, lifeLevel, combatLevel);
    // Runs even when row is null, since the base may have added a row of another class that the
    // cast turned into null.
    UpdateScroll();
    return row;
}

void UIGuildListBox::SetMember(int index, int32_t key, uint8_t online, const char* name, int32_t grade, int32_t points,
                               int32_t level, int32_t lifeLevel, int32_t combatLevel)
{
    if (UIGuildListBoxItem* row = GetMember(index))
        row->SetMember(key, online, name, grade, points, level, lifeLevel, combatLevel);
    else
        AddMember(key, online, name, grade, points, level, lifeLevel, combatLevel);
}

UIGuildListBoxItem* UIGuildListBox::GetMember(int index) const
{
    return dynamic_cast<UIGuildListBoxItem*>(GetItemControl(index));
}

// Zero stands for no such member as well as for a row whose key is still 0.
int32_t UIGuildListBox::GetMemberKey(int index) const
{
    const UIGuildListBoxItem* row = GetMember(index);
    return row ? row->GetKey() : 0;
}

const char* UIGuildListBox::GetMemberName(int index) const
{
    const UIGuildListBoxItem* row = GetMember(index);
    return row ? row->GetMemberName() : "";
}

template <typename Key>
void UIGuildListBox::SortBy(ESortColumn column, bool ascendingFirst, Key key)
{
    // Rows from a template of another class are not members: they sort as the lowest key.
    auto valid = [](const UIControl* c) { return dynamic_cast<const UIGuildListBoxItem*>(c) != nullptr; };
    // Gathers the members at the front, and end then marks where they stop, so GuildRowOf's
    // unchecked cast meets members alone.
    if (!std::all_of(m_items.begin(), m_items.end(), valid))
        std::stable_partition(m_items.begin(), m_items.end(), valid);
    const auto end = std::find_if_not(m_items.begin(), m_items.end(), valid);
    // Each column keeps its own flag, which sorting by another column leaves alone. A first click
    // on levels sorts descending; after a click on names, the next click on levels sorts
    // ascending.
    const bool ascending = m_sortDirections[column] ? !ascendingFirst : ascendingFirst;
    m_sortDirections[column] = m_sortDirections[column] ? 0 : 1;
    std::sort(m_items.begin(), end, [&](const UIControl* a, const UIControl* b) {
        // Descending swaps the operands instead of negating the result, so equal keys compare
        // false both ways, as std::sort requires. Ties end in no fixed order.
        return ascending ? key(GuildRowOf(a)) < key(GuildRowOf(b)) : key(GuildRowOf(b)) < key(GuildRowOf(a));
    });
    PreDraw();
}

// The key is a std::string so that the texts are compared; bare pointers would compare by address.
void UIGuildListBox::SortByName()
{
    // Byte order of the code-page 949 texts, without locale or case folding.
    // (std::string compares its bytes as unsigned values.)
    SortBy(SORT_NAME, true, [](const UIGuildListBoxItem* row) { return std::string(row->GetMemberName()); });
}

void UIGuildListBox::SortByOnline()
{
    SortBy(SORT_ONLINE, false, [](const UIGuildListBoxItem* row) { return row->GetOnline(); });
}

void UIGuildListBox::SortByGrade()
{
    SortBy(SORT_GRADE, false, [](const UIGuildListBoxItem* row) { return row->GetGrade(); });
}

void UIGuildListBox::SortByLevel()
{
    SortBy(SORT_LEVEL, false, [](const UIGuildListBoxItem* row) { return row->GetLevel(); });
}

void UIGuildListBox::SortByLifeLevel()
{
    SortBy(SORT_LIFE_LEVEL, false, [](const UIGuildListBoxItem* row) { return row->GetLifeLevel(); });
}

void UIGuildListBox::SortByCombatLevel()
{
    SortBy(SORT_COMBAT_LEVEL, false, [](const UIGuildListBoxItem* row) { return row->GetCombatLevel(); });
}
