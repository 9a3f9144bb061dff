// The skill window's script functions.
#include "client/script/LuaGlueSkill.h"

#include "client/game/GameInfo.h"
#include "client/game/ItemData.h"
#include "client/script/LuaGlueUtil.h"
#include "client/tables/SkillInfo.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/world/GameWorld.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// Rows on one page; the row controls are numbered 0 to 11.
constexpr int32_t kSkillRows = 12;

// These three outlive the window, so reopening it can return to the last kind. The page counts
// from 0, the last page is worked out by SetSkillItem, and the kind is compared with a skill's
// skillStatusType.
int32_t s_skillPage = 0;
int32_t s_skillLastPage = 0;
int32_t s_skillKind = 0;

CGameInfo* SkillInfoOf()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

// Finds a row's control by prefix and number: "Skill" and 3 give "Skill3". Null when the frame has
// none, which callers must expect.
template <typename T>
T* SkillRowControl(UIWindow* frame, const char* className, const char* prefix, int32_t row)
{
    return LuaGlueFindControl<T>(frame, className, (prefix + std::to_string(row)).c_str());
}

void SkillFillRow(UIWindow* frame, int32_t row, const SItemData& record)
{
    if (auto* icon = SkillRowControl<UIWallpaper>(frame, "UIWallpaper", "Skill_Icon_list", row))
        icon->SetShow(true);
    // The item control is the one a row must have; icon, level, name and selection are filled when
    // the layout has them.
    auto* pItem = SkillRowControl<UIItem>(frame, "UIItem", "Skill", row);
    KASSERT(pItem);
    if (pItem)
    {
        pItem->SetItem(&record);
        pItem->SetIgnoreHitTest(false);
        pItem->SetEnable(record.usable != 0);
    }
    // For a skill the record's count holds its level.
    if (auto* level = SkillRowControl<UIStaticText>(frame, "UIStaticText", "Level", row))
        level->SetText(std::to_string(record.count).c_str());
    if (auto* name = SkillRowControl<UIStaticTextOptional>(frame, "UIStaticTextOptional", "Name", row))
        name->SetText(record.name.c_str());
    if (auto* selection = SkillRowControl<UIRadioButton>(frame, "UIRadioButton", "Selection", row))
        selection->SetIgnoreHitTest(false);
}

// The empty item type set here is what SkillDragStart, SkillDoubleClick and uiSkill_UpdateCoolTime
// test to pass over an unused row.
void SkillClearRow(UIWindow* frame, int32_t row)
{
    SItemData empty;
    empty.typeId = -1;
    empty.itemType = gameInfo::ITEM_TYPE_EMPTY;
    empty.count = 0;
    empty.serial = 0;
    auto* pItem = SkillRowControl<UIItem>(frame, "UIItem", "Skill", row);
    KASSERT(pItem);
    if (pItem)
        pItem->SetItem(&empty);
    if (auto* icon = SkillRowControl<UIWallpaper>(frame, "UIWallpaper", "Skill_Icon_list", row))
        icon->SetShow(false);
}

void SkillCheckKind(UILuaObject* frame, int32_t kind)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    auto* pLifeBtn = LuaGlueFindControl<UIRadioButton>(window, "UIRadioButton", "LifeBtn");
    KASSERT(pLifeBtn);
    auto* pCombatBtn = LuaGlueFindControl<UIRadioButton>(window, "UIRadioButton", "CombatBtn");
    KASSERT(pCombatBtn);
    auto* pTrainingBtn = LuaGlueFindControl<UIRadioButton>(window, "UIRadioButton", "TrainingBtn");
    KASSERT(pTrainingBtn);
    // Without all three buttons the kind, the page and the list stay as they were.
    if (!pLifeBtn || !pCombatBtn || !pTrainingBtn)
        return;
    // Kinds 0, 1 and 3 have a button. Any other kind leaves the buttons as they are but is still
    // stored and listed.
    if (kind == 0)
        pLifeBtn->SetCheck(true);
    else if (kind == 1)
        pCombatBtn->SetCheck(true);
    else if (kind == 3)
        pTrainingBtn->SetCheck(true);
    // Page and kind must be set before SetSkillItem, which reads both. The page restarts at 0
    // because the new kind may have fewer pages than the old one.
    s_skillPage = 0;
    s_skillKind = kind;
    LuaGlue::SetSkillItem(frame, kind);
}
} // namespace

namespace LuaGlue
{
int32_t GetSkillWindowPage()
{
    return s_skillPage;
}

int32_t GetSkillWindowLastPage()
{
    return s_skillLastPage;
}

int32_t GetSkillWindowKind()
{
    return s_skillKind;
}

void uiSkill_Init(UILuaObject* frame)
{
    CGameInfo* info = SkillInfoOf();
    // Job classes 0 and 1 force the kind of the same number; with another class, or without game
    // info, the kind shown last is kept.
    int32_t kind = s_skillKind;
    if (info && info->GetJobClass() == 0)
        kind = 0;
    else if (info && info->GetJobClass() == 1)
        kind = 1;
    uiSkill_SkillTypeRadioButtonCheck(frame, kind);
}

void uiSkill_SkillTypeRadioButtonCheck(UILuaObject* frame, int32_t kind)
{
    SkillCheckKind(frame, kind);
}

void SetJobSkillCheck(UILuaObject* frame, int32_t kind)
{
    SkillCheckKind(frame, kind);
}

// Fills the current page from the learned skills, clears the rows left over and updates the page
// count. The filter is s_skillKind, and kind goes just to the console line, so callers set the
// static first.
void SetSkillItem(UILuaObject* frame, int32_t kind)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = SkillInfoOf();
    if (!window || !info)
        return;
    PrintConsole("SetSkillItem %d %d", s_skillPage, kind);
    const int64_t first = static_cast<int64_t>(s_skillPage) * kSkillRows;
    int64_t counted = 0;
    int32_t lastRow = -1;
    for (const auto& entry : info->GetLearnedSkills())
    {
        const SSkillInfo* skill = info->FindSkillInfo(entry.first);
        if (!skill || skill->skillStatusType != s_skillKind)
            continue;
        // Every matching skill is counted, also those off the page, because the total gives the
        // last page. On page 1 first is 12, so skills 12 to 23 go to rows 0 to 11.
        const int64_t n = counted++;
        if (n < first || n - first >= kSkillRows)
            continue;
        lastRow = static_cast<int32_t>(n - first);
        SkillFillRow(window, lastRow, entry.second);
    }
    // The rows after the last one filled are cleared; a page that got nothing is cleared whole.
    for (int32_t row = lastRow + 1; row < kSkillRows; ++row)
        SkillClearRow(window, row);
    // Rounds up to whole pages, then makes the number zero-based: 25 skills give 3 pages and last
    // page 2, 12 give 0. No skills would give -1, which is raised to 0 so that the text reads "1 /
    // 1".
    s_skillLastPage = std::max<int32_t>(static_cast<int32_t>((counted + kSkillRows - 1) / kSkillRows) - 1, 0);
    auto* pLifepage = LuaGlueFindControl<UIStaticText>(window, "UIStaticText", "combatAllPage");
    KASSERT(pLifepage);
    if (pLifepage)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%d / %d", s_skillPage + 1, s_skillLastPage + 1);
        pLifepage->SetText(text);
    }
    window->DoRefresh();
}

// Fills the list again with kind and page unchanged.
void uiSkill_UpdateSkillItem(UILuaObject* frame)
{
    SetSkillItem(frame, s_skillKind);
    if (UIWindow* window = LuaGlueWindowOf(frame))
        window->DoRefresh();
}

void uiSkill_PreviousPage(UILuaObject* frame)
{
    s_skillPage = std::max(s_skillPage - 1, 0);
    SetSkillItem(frame, s_skillKind);
}

void uiSkill_NextPage(UILuaObject* frame)
{
    // Bounded by the last page that the previous SetSkillItem worked out; on that page the same
    // rows are simply filled again.
    s_skillPage = std::min(s_skillPage + 1, std::max(s_skillLastPage, 0));
    SetSkillItem(frame, s_skillKind);
}

void SkillDragStart(UILuaObject* item)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "SkillDragStart", "UIItem");
    CGameInfo* info = SkillInfoOf();
    if (!control || !info || !UIManager::IsCreated())
        return;
    const SItemData& record = *control->GetItemData();
    // A skill of level 0 and a cleared row cannot be dragged.
    if (record.count == 0 || record.itemType == gameInfo::ITEM_TYPE_EMPTY)
        return;
    const SSkillInfo* skill = info->FindSkillInfo(record.typeId);
    // Skills of kinds 2 and 3 are not dragged. A skill without a record is not held back by this
    // test.
    if (skill && (skill->skillStatusType == 2 || skill->skillStatusType == 3))
        return;
    SDragInfo drag;
    drag.slot = record.itemType;
    drag.m_bDrag = true;
    drag.kind = 2;
    drag.typeId = record.typeId;
    drag.count = record.count;
    drag.extra[2] = record.serial;
    drag.extra[6] = record.usable != 0;
    UIManager::Get()->StartDrag(&drag);
}

void SkillDoubleClick(UILuaObject* frame, UILuaObject* item, int32_t row)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "SkillDoubleClick", "UIItem");
    if (!control || control->GetItemData()->itemType == gameInfo::ITEM_TYPE_EMPTY)
        return;
    // The use is requested before the row is looked at, so a bad row number costs just the
    // selection mark. Without a world the row is still selected.
    if (CGameWorld* world = CGameWorld::Get())
        world->RequestPlayerUseSkill(control->GetItemData()->typeId);
    // The row comes from the script, so its range is checked before it becomes part of a control
    // name.
    auto* pRadioButton = LuaGlueInRange(row, 0, kSkillRows, "SkillDoubleClick", "row")
                             ? SkillRowControl<UIRadioButton>(LuaGlueWindowOf(frame), "UIRadioButton", "Selection", row)
                             : nullptr;
    KASSERT(pRadioButton);
    if (pRadioButton)
        pRadioButton->SetCheck(true);
}

void uiSkill_UpdateCoolTime(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = SkillInfoOf();
    if (!window || !info)
        return;
    // Each cool time is matched by type id against the twelve rows, so a skill on another page is
    // passed over. The empty type is tested too, since a cleared row still has a type id, -1.
    for (const auto& cool : info->GetCoolTimes())
        for (int32_t row = 0; row < kSkillRows; ++row)
        {
            auto* pItem = SkillRowControl<UIItem>(window, "UIItem", "Skill", row);
            KASSERT(pItem);
            if (!pItem)
                continue;
            const SItemData& record = *pItem->GetItemData();
            if (record.typeId == cool.first && record.itemType != gameInfo::ITEM_TYPE_EMPTY)
                pItem->SetCoolTime(static_cast<float>(cool.second.percent));
        }
}
} // namespace LuaGlue
