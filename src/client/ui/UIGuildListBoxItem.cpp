/*
 * Shows one guild member as an icon and six texts, and keeps the numbers behind them for the list
 * to sort by. Create sets up the children, and SetMember then stores the values and writes to the
 * children that exist. The name is held by its text child alone and is read back from there.
 */
#include "client/ui/UIGuildListBoxItem.h"

#include "client/ui/UIIcon.h"
#include "client/ui/core/UIStaticText.h"

#include <string>

namespace
{
constexpr SItemListRowChild kGuildRowChildren[UIGuildListBoxItem::CHILD_COUNT] = {
    {"UIIcon", "onLine"},   {"UIStaticText", "character"}, {"UIStaticText", "class"},   {"UIStaticText", "point"},
    {"UIStaticText", "lv"}, {"UIStaticText", "lifeLv"},    {"UIStaticText", "combatLv"}};

// Indexes into m_texts, one less than the child number because child 0 is the icon:
// GUILD_ROW_POINT is 2, while "point" is child 3.
enum EGuildRowText
{
    GUILD_ROW_NAME = 0,
    GUILD_ROW_CLASS,
    GUILD_ROW_POINT,
    GUILD_ROW_LEVEL,
    GUILD_ROW_LIFE_LEVEL,
    GUILD_ROW_COMBAT_LEVEL
};
} // namespace

UIGuildListBoxItem::UIGuildListBoxItem() : UIItemListRow("UIGuildListBoxItem", kGuildRowChildren, CHILD_COUNT)
{}

int UIGuildListBoxItem::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIGuildListBoxItem";
    m_onlineIcon = MakeChild<UIIcon>(0, [this] {
        auto* icon = new UIIcon;
        icon->Create(0, 0, m_itemWidth, m_itemHeight, this);
        return icon;
    });
    for (int i = 1; i < CHILD_COUNT; ++i)
        m_texts[i - 1] = MakeChild<UIStaticText>(i, [this] {
            auto* text = new UIStaticText;
            text->Create(0, 0, m_itemWidth, m_itemHeight, this);
            return text;
        });
    return result;
}

UIWindow* UIGuildListBoxItem::GetChildControl(int i) const
{
    return i == 0 ? static_cast<UIWindow*>(m_onlineIcon) : GetText(i);
}

// Child 6 gives m_texts[5]; 0 and 7 give null, which also covers out-of-range numbers passed to
// GetChildControl.
UIStaticText* UIGuildListBoxItem::GetText(int child) const
{
    return child >= 1 && child < CHILD_COUNT ? m_texts[child - 1] : nullptr;
}

const char* UIGuildListBoxItem::GetMemberName() const
{
    return m_texts[GUILD_ROW_NAME] ? m_texts[GUILD_ROW_NAME]->GetText() : "";
}

void UIGuildListBoxItem::SetMember(int32_t key, uint8_t online, const char* name, int32_t grade, int32_t points,
                                   int32_t level, int32_t lifeLevel, int32_t combatLevel)
{
    m_key = key;
    m_online = online;
    m_grade = grade;
    m_points = points;
    m_level = level;
    m_lifeLevel = lifeLevel;
    m_combatLevel = combatLevel;
    // A nonzero value of any size counts as logged in.
    if (m_onlineIcon)
        m_onlineIcon->SetIconImage(online ? "UIGuild\\Icon_Login.dds" : "UIGuild\\Icon_LogOff.dds");
    // Skips a text whose child is null, so before Create the numbers are stored but no text is
    // written.
    auto set = [this](int text, const std::string& value) {
        if (m_texts[text])
            m_texts[text]->SetText(value.c_str());
    };
    set(GUILD_ROW_NAME, name ? name : "");
    set(GUILD_ROW_POINT, std::to_string(points));
    set(GUILD_ROW_LEVEL, "Lv " + std::to_string(level));
    set(GUILD_ROW_LIFE_LEVEL, "Lv " + std::to_string(lifeLevel));
    set(GUILD_ROW_COMBAT_LEVEL, "Lv " + std::to_string(combatLevel));
}

void UIGuildListBoxItem::OnRButtonDown(int, int)
{
    OnClick();
}

// The row does not scroll itself: the wheel goes to the parent with the coordinates unchanged.
void UIGuildListBoxItem::OnMouseWheel(int x, int y, int delta)
{
    if (m_parent)
        m_parent->OnMouseWheel(x, y, delta);
}
