#pragma once
// A row of the guild member list: the member's log-in state as an icon, and name, points, level,
// life level and combat level as texts, each a named child made from the layout's templates.
#include "client/ui/UIItemListRow.h"

#include <cstdint>

class UIIcon;
class UIStaticText;

class UIGuildListBoxItem : public UIItemListRow
{
public:
    // The children in template order: "onLine", "character", "class", "point", "lv",
    // "lifeLv", "combatLv".
    static constexpr int CHILD_COUNT = 7;

    UIGuildListBoxItem();

    void OnRButtonDown(int x, int y) override;
    void OnMouseWheel(int x, int y, int delta) override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    void SetMember(int32_t key, uint8_t online, const char* name, int32_t grade, int32_t points, int32_t level,
                   int32_t lifeLevel, int32_t combatLevel);
    int32_t GetKey() const { return m_key; }
    uint8_t GetOnline() const { return m_online; }
    int32_t GetGrade() const { return m_grade; }
    int32_t GetPoint() const { return m_points; }
    int32_t GetLevel() const { return m_level; }
    int32_t GetLifeLevel() const { return m_lifeLevel; }
    int32_t GetCombatLevel() const { return m_combatLevel; }
    // The name child's current text.
    const char* GetMemberName() const;
    UIIcon* GetOnlineIcon() const { return m_onlineIcon; }
    // Children 1 to 6 (the texts); null for another number.
    UIStaticText* GetText(int child) const;

protected:
    UIWindow* GetChildControl(int i) const override;

private:
    UIIcon* m_onlineIcon = nullptr;
    // "character", "class", "point", "lv", "lifeLv", "combatLv".
    UIStaticText* m_texts[CHILD_COUNT - 1] = {};
    int32_t m_key = 0;
    uint8_t m_online = 0;
    int32_t m_grade = 0;
    int32_t m_points = 0;
    int32_t m_level = 0;
    int32_t m_lifeLevel = 0;
    int32_t m_combatLevel = 0;
};
