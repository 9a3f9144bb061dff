// Cool times of skills and items, and the casting bar.
#include "client/game/GameInfo.h"
#include "client/util/Assert.h"

#include "client/game/GameInfoUi.h"
#include "client/ui/core/UIManager.h"
#include "platform/os/Time.h"

#include <vector>

using namespace gameInfoUi;

namespace
{
// The skill an item uses, without a report for an item the table lacks (slot entries may
// hold such items).
int32_t QuietItemSkillId(const CItemInfo& items, int32_t itemId)
{
    const SItemInfo* item = items.FindItemInfo(itemId);
    return item ? item->skillId : 0;
}
} // namespace

void CGameInfo::SetCoolTime(int32_t id, int32_t duration, int32_t remaining, bool global, int32_t kind)
{
    int32_t key = 0;
    if (kind == 0)
        key = m_itemInfo.GetSkillId(id);
    else if (kind == 1)
        key = id;
    else
        return;
    const uint32_t now = timeGetTime();
    if (duration != 0)
    {
        PrintConsole("SetCoolTime %u %d", now, duration);
        SCoolTime entry;
        entry.startTick = now;
        entry.duration = duration;
        entry.remaining = remaining;
        m_coolTimes.emplace(key, entry);
    }
    if (!global)
        return;
    for (int32_t bar = 0; bar < gameInfo::QUICK_SLOT_TYPE_SIZE; ++bar)
        for (const auto& slot : m_quickSlots[bar])
        {
            int32_t slotKey = 0;
            if (kind == 1)
            {
                if (slot.second.itemType != gameInfo::ITEM_TYPE_SKILL || slot.second.typeId == id)
                    continue;
                slotKey = slot.second.typeId;
            }
            else
            {
                if (slot.second.itemType != 97)
                    continue;
                slotKey = QuietItemSkillId(m_itemInfo, slot.second.typeId);
                if (slotKey == key)
                    continue;
            }
            if (m_coolTimes.count(slotKey))
                continue;
            SCoolTime entry;
            entry.startTick = now;
            entry.duration = gameInfo::GLOBAL_COOL_TIME;
            m_coolTimes.emplace(slotKey, entry);
            PrintConsole("bGlobalCoolTime %u %d", now, gameInfo::GLOBAL_COOL_TIME);
        }
}

void CGameInfo::SetQuickSlotCoolTime(int32_t key, int32_t percent)
{
    for (int32_t bar = 0; bar < gameInfo::QUICK_SLOT_TYPE_SIZE; ++bar)
        for (auto& slot : m_quickSlots[bar])
        {
            const int32_t slotKey = slot.second.itemType == gameInfo::ITEM_TYPE_SKILL
                                        ? slot.second.typeId
                                        : QuietItemSkillId(m_itemInfo, slot.second.typeId);
            if (slotKey == key)
                slot.second.coolTimePercent = percent;
        }
}

void CGameInfo::SetSkillListCoolTime(int32_t skillId, int32_t remaining)
{
    PrintConsole("SetSkillListCoolTime %d %d", skillId, remaining);
}

void CGameInfo::UpdateCoolTimes()
{
    if (m_coolTimes.empty())
        return;
    const uint32_t now = timeGetTime();
    std::vector<int32_t> ended;
    for (auto& entry : m_coolTimes)
    {
        SCoolTime& cool = entry.second;
        // 64-bit arithmetic: a long duration times 100 must not overflow.
        int64_t elapsed = int64_t(uint32_t(now - cool.startTick));
        if (cool.remaining != 0)
            elapsed += int64_t(cool.duration) - cool.remaining;
        int64_t percent = 0;
        if (cool.duration != 0)
            percent = 100 - elapsed * 100 / cool.duration;
        if (percent > 100)
            percent = 100;
        if (percent < 0)
            percent = 0;
        cool.percent = static_cast<int32_t>(percent);
        SetQuickSlotCoolTime(entry.first, cool.percent);
        if (cool.percent < 1)
            ended.push_back(entry.first);
    }
    if (IsShown(WND_SKILL))
        Send(WND_SKILL, EV_UPDATE_COOL_TIME);
    if (IsShown(WND_INVENTORY))
        Send(WND_INVENTORY, EV_UPDATE_COOL_TIME);
    // The quick-slot bar draws the running cool times from its own per-frame script, which skips
    // the slots cleared below: told now, while the ended ones still hold 0, it takes their gauges
    // away. Otherwise a gauge stayed at the share its last frame showed (a tenth of the slot after
    // a long frame).
    if (!ended.empty() && IsShown(WND_QUICK_SLOT))
        Send(WND_QUICK_SLOT, EV_UPDATE_COOL_TIME);
    for (int32_t key : ended)
    {
        RemoveCoolTime(key);
        ClearQuickSlotCoolTime(key);
    }
}

namespace
{
void RestartCastingBar()
{
    if (IsShown(WND_SKILL_CAST_BAR))
        Close(WND_SKILL_CAST_BAR);
    Open(WND_SKILL_CAST_BAR);
}
} // namespace

void CGameInfo::SetCastingSkill(int32_t skillId, int32_t castingTime)
{
    const SSkillInfo* skill = m_skillInfo.FindSkillInfo(skillId);
    m_castingAttr = skill ? skill->castingAttr : 0;
    KASSERT(castingTime != 0);
    m_castingTime = castingTime;
    RestartCastingBar();
}

void CGameInfo::SetCastingTime(int32_t castingTime)
{
    m_castingTime = castingTime;
    RestartCastingBar();
}

void CGameInfo::CloseCastingBar()
{
    if (IsShown(WND_SKILL_CAST_BAR))
        Close(WND_SKILL_CAST_BAR);
}
