#pragma once
// The guild member list: one row per member, sorted by a column when its head is clicked (a
// second click on the same head reverses the order).
#include "client/ui/UIItemListBoxBase.h"

#include <cstdint>

class UIGuildListBoxItem;

class UIGuildListBox : public UIItemListBoxBase
{
public:
    UIGuildListBox();

    // An empty row named by its index.
    UIGuildListBoxItem* AddItem();
    UIGuildListBoxItem* AddMember(int32_t key, uint8_t online, const char* name, int32_t grade, int32_t points,
                                  int32_t level, int32_t lifeLevel, int32_t combatLevel);
    // The row at the index, or a new row when the index is outside the list.
    void SetMember(int index, int32_t key, uint8_t online, const char* name, int32_t grade, int32_t points,
                   int32_t level, int32_t lifeLevel, int32_t combatLevel);
    int32_t GetMemberKey(int index) const;
    const char* GetMemberName(int index) const;
    UIGuildListBoxItem* GetMember(int index) const;

    void SortByName();
    void SortByOnline();
    void SortByGrade();
    void SortByLevel();
    void SortByLifeLevel();
    void SortByCombatLevel();

protected:
    UIControl* MakeDefaultItem() override;

private:
    enum ESortColumn
    {
        SORT_NAME = 0,
        SORT_ONLINE,
        SORT_GRADE,
        SORT_LEVEL,
        SORT_LIFE_LEVEL,
        SORT_COMBAT_LEVEL,
        SORT_COLUMN_COUNT
    };
    // Descending by the key on the first click of a column (ascending for names), then the
    // other way on the next one.
    template <typename Key>
    void SortBy(ESortColumn column, bool ascendingFirst, Key key);

    uint8_t m_sortDirections[SORT_COLUMN_COUNT] = {};
};
