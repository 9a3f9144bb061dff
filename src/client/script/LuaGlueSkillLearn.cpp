// The skill-learning windows' script functions.
#include "client/script/LuaGlueSkillLearn.h"

#include "client/game/GameInfo.h"
#include "client/game/ItemData.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueUtil.h"
#include "client/tables/SkillInfo.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "platform/os/ByteOrder.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Turns the raw byte records of the offered skills into rows of item, text and radio button
// controls, filtered by kind and paged. Page, last page, kind and selection are kept at file
// level, so the learning windows share one state. Changes of kind or page end in skillLearn_View,
// which drops the selection, fills or clears the rows and works out the last page that the
// next-page step is limited by. A click copies the skill id and level out of the row's item
// record, and the request to the server is built from that copy, without looking at the controls
// again.
constexpr int32_t kSkillLearnRows = 6;
constexpr int32_t kSkillLearnPacket = 773;

int32_t s_learnPage = 0;
int32_t s_learnLastPage = 0;
int32_t s_learnKind = 0;
// The id and level below mean something only while this is set; skillLearn_View clears the flag
// and leaves the two values as they were.
bool s_learnSelected = false;
int32_t s_learnSkillId = 0;
int32_t s_learnLevel = 0;

// One offered skill as the server sent it (20 bytes).
struct SSkillLearnEntry
{
    int32_t skillId;
    // Kept in the item's count and sent with the request; the row's "Level" text shows levelValue
    // instead.
    int32_t level;
    int32_t levelValue;
    int32_t price;
    bool learnable;
};

// Reads field by field at fixed offsets, so neither struct padding nor the byte order of the
// machine matters. A record that is too short gives an all-zero entry.
SSkillLearnEntry SkillLearnRead(const std::vector<uint8_t>& bytes)
{
    SSkillLearnEntry entry{};
    if (bytes.size() < CGameInfo::LEARN_SKILL_SIZE)
        return entry;
    entry.skillId = ReadLEI32(bytes.data());
    entry.level = ReadLEI32(bytes.data() + 4);
    entry.levelValue = ReadLEI32(bytes.data() + 8);
    entry.price = ReadLEI32(bytes.data() + 12);
    entry.learnable = bytes[16] != 0;
    return entry;
}

template <typename T>
T* SkillLearnRowControl(UIWindow* frame, const char* className, const char* prefix, int32_t row)
{
    // Row 2 with the prefix "Skill" gives the name "Skill2". The temporary string lives until the
    // call has returned, so the pointer holds during the search.
    return LuaGlueFindControl<T>(frame, className, (prefix + std::to_string(row)).c_str());
}

void SkillLearnSetText(UIWindow* frame, const char* prefix, int32_t row, int32_t value)
{
    if (auto* text = SkillLearnRowControl<UIStaticText>(frame, "UIStaticText", prefix, row))
        text->SetText(std::to_string(value).c_str());
}

void SkillLearnUncheck(UIWindow* frame, int32_t row)
{
    if (auto* selection = SkillLearnRowControl<UIRadioButton>(frame, "UIRadioButton", "Selection", row))
        selection->SetCheck(false);
}

void SkillLearnFillRow(UIWindow* frame, int32_t row, const SSkillLearnEntry& entry)
{
    // Used without a null test, so callers must have checked the game info first, as
    // skillLearn_View does.
    CGameInfo* info = LuaGlueGameInfo();
    SItemData record;
    record.typeId = entry.skillId;
    record.itemType = gameInfo::ITEM_TYPE_SKILL;
    const char* imageName = "";
    const char* name = "";
    if (info->GetSkillText(entry.skillId, imageName, name))
    {
        record.imageName = imageName ? imageName : "";
        record.name = name ? name : "";
    }
    // The item's count carries the skill level; SkillLearnSelect reads it back from there.
    record.count = entry.level;
    record.usable = entry.learnable ? 1 : 0;
    if (auto* icon = SkillLearnRowControl<UIWallpaper>(frame, "UIWallpaper", "Skill_Icon_list", row))
        icon->SetShow(true);
    auto* pItem = SkillLearnRowControl<UIItem>(frame, "UIItem", "Skill", row);
    KASSERT(pItem);
    if (pItem)
    {
        pItem->SetItem(&record);
        pItem->SetIgnoreHitTest(false);
        // A skill that cannot be learned is shown disabled rather than left out, so it still takes
        // a row and counts towards the pages.
        pItem->SetEnable(entry.learnable);
    }
    SkillLearnSetText(frame, "Level", row, entry.levelValue);
    if (auto* text = SkillLearnRowControl<UIStaticTextOptional>(frame, "UIStaticTextOptional", "Name", row))
        text->SetText(record.name.c_str());
    SkillLearnUncheck(frame, row);
    int32_t thousands = 0;
    int32_t rest = 0;
    CGameInfo::SplitMilliseconds(entry.price, thousands, rest);
    PrintConsole("ConverRantToPederRant %d %d", thousands, rest);
    SkillLearnSetText(frame, "pe", row, thousands);
    SkillLearnSetText(frame, "rn", row, rest);
}

void SkillLearnClearRow(UIWindow* frame, int32_t row)
{
    // The empty item type is what SkillLearnHasRecord tests, so a click on a cleared row selects
    // nothing.
    SItemData empty;
    empty.typeId = -1;
    empty.itemType = gameInfo::ITEM_TYPE_EMPTY;
    empty.count = 0;
    auto* pItem = SkillLearnRowControl<UIItem>(frame, "UIItem", "Skill", row);
    KASSERT(pItem);
    if (pItem)
        pItem->SetItem(&empty);
    SkillLearnUncheck(frame, row);
    if (auto* icon = SkillLearnRowControl<UIWallpaper>(frame, "UIWallpaper", "Skill_Icon_list", row))
        icon->SetShow(false);
}

bool SkillLearnAdmits(const SSkillInfo& skill, int32_t kind)
{
    return kind == 0 || skill.skillStatusType == kind;
}

void SkillLearnSelect(const SItemData& record)
{
    s_learnSelected = true;
    s_learnSkillId = record.typeId;
    s_learnLevel = record.count;
}

bool SkillLearnHasRecord(UIItem* item)
{
    return item && item->GetItemData()->itemType != gameInfo::ITEM_TYPE_EMPTY;
}
} // namespace

namespace LuaGlue
{
int32_t GetSkillLearnPage()
{
    return s_learnPage;
}

int32_t GetSkillLearnLastPage()
{
    return s_learnLastPage;
}

bool HasSkillLearnSelection()
{
    return s_learnSelected;
}

void skillLearn_Init(UILuaObject* frame, int32_t kind)
{
    // Stored before the call because that call returns early when a radio button is not found, and
    // the kind must be remembered even then.
    s_learnKind = kind;
    skillLearn_SkillTypeRadioButtonCheck(frame, kind);
}

void skillLearn_SkillTypeRadioButtonCheck(UILuaObject* frame, int32_t kind)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    LUAGLUE_FIND(UIRadioButton, pLifeBtn, window, "UIRadioButton", "LifeBtn");
    LUAGLUE_FIND(UIRadioButton, pCombatBtn, window, "UIRadioButton", "CombatBtn");
    LUAGLUE_FIND(UIRadioButton, pTrainingBtn, window, "UIRadioButton", "TrainingBtn");
    if (!pLifeBtn || !pCombatBtn || !pTrainingBtn)
        return;
    // Kinds other than 0, 1 and 3 leave the buttons as they are but still filter the list below.
    if (kind == 0)
        pLifeBtn->SetCheck(true);
    else if (kind == 1)
        pCombatBtn->SetCheck(true);
    else if (kind == 3)
        pTrainingBtn->SetCheck(true);
    // Must precede the view, which takes its first row from the page: page 3 of a long list could
    // lie past the end of a shorter kind.
    s_learnPage = 0;
    s_learnKind = kind;
    skillLearn_View(frame, kind);
}

// The n-th offered skill that counts (a skill with a table record that the kind admits) is row
// n mod 6 of page n / 6. A page that got no skill is cleared whole.
void skillLearn_View(UILuaObject* frame, int32_t kind)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    // Cleared ahead of the checks, so the selection is dropped even when nothing can be drawn.
    s_learnSelected = false;
    if (!window || !info)
        return;
    const int64_t first = static_cast<int64_t>(s_learnPage) * kSkillLearnRows;
    int64_t counted = 0;
    int32_t lastRow = -1;
    for (const std::vector<uint8_t>& bytes : info->GetLearnableSkills())
    {
        const SSkillLearnEntry entry = SkillLearnRead(bytes);
        const SSkillInfo* skill = info->FindSkillInfo(entry.skillId);
        if (!skill || !SkillLearnAdmits(*skill, kind))
            continue;
        // Counting goes on after the page is full, since the last page follows from the total. On
        // page 2, first is 12, so the skill with n = 14 lands in row 2.
        const int64_t n = counted++;
        if (n < first || n - first >= kSkillLearnRows)
            continue;
        lastRow = static_cast<int32_t>(n - first);
        SkillLearnFillRow(window, lastRow, entry);
    }
    for (int32_t row = lastRow + 1; row < kSkillLearnRows; ++row)
        SkillLearnClearRow(window, row);
    // Rounds up to whole pages, then makes the number zero-based: 13 skills give 18 / 6 - 1 = 2.
    // No skills give -1, which is raised to 0.
    s_learnLastPage = std::max<int32_t>(static_cast<int32_t>((counted + kSkillLearnRows - 1) / kSkillLearnRows) - 1, 0);
    LUAGLUE_FIND(UIStaticText, pLifepage, window, "UIStaticText", "combatAllPage");
    if (pLifepage)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%d / %d", s_learnPage + 1, s_learnLastPage + 1);
        pLifepage->SetText(text);
    }
    window->DoRefresh();
}

void skillLearn_PreviousPage(UILuaObject* frame)
{
    s_learnPage = std::max(s_learnPage - 1, 0);
    skillLearn_View(frame, s_learnKind);
}

void skillLearn_NextPage(UILuaObject* frame)
{
    s_learnPage = std::min(s_learnPage + 1, std::max(s_learnLastPage, 0));
    skillLearn_View(frame, s_learnKind);
}

void skillLearn_SkillClicked(UILuaObject* frame, UILuaObject* item, int32_t row)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "skillLearn_SkillClicked", "UIItem");
    if (!SkillLearnHasRecord(control))
        return;
    // Taken from the clicked item itself; the row serves only to find the radio button to check.
    SkillLearnSelect(*control->GetItemData());
    auto* pRadioButton =
        LuaGlueInRange(row, 0, kSkillLearnRows, "skillLearn_SkillClicked", "row")
            ? SkillLearnRowControl<UIRadioButton>(LuaGlueWindowOf(frame), "UIRadioButton", "Selection", row)
            : nullptr;
    KASSERT(pRadioButton);
    if (pRadioButton)
        pRadioButton->SetCheck(true);
}

// Selects by row number and leaves the radio buttons alone. An empty row keeps the earlier
// selection.
void skillLearn_SkillClickedIndex(UILuaObject* frame, int32_t row)
{
    auto* pSkill = LuaGlueInRange(row, 0, kSkillLearnRows, "skillLearn_SkillClickedIndex", "row")
                       ? SkillLearnRowControl<UIItem>(LuaGlueWindowOf(frame), "UIItem", "Skill", row)
                       : nullptr;
    KASSERT(pSkill);
    if (SkillLearnHasRecord(pSkill))
        SkillLearnSelect(*pSkill->GetItemData());
}

void skillLearn_ClickedSkilllearn()
{
    if (!s_learnSelected || !CNetworkMgr::Exists())
        return;
    CNetworkMgr::Get()->SendPacket(kSkillLearnPacket, s_learnSkillId, s_learnLevel);
}

int32_t skillLearn_GetSkillLearnType()
{
    return s_learnKind;
}
} // namespace LuaGlue
