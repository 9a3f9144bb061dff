// The game proxy of skills: the learned list, a skill learned, level-ups and casting starts.
#include "client/net/GameProxy.h"
#include "client/net/ProxyAccess.h"

#include "client/game/GameInfo.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "platform/os/ByteOrder.h"

namespace
{

constexpr int32_t SKILLS_SOUND_LEARNED = 26;
constexpr int32_t SKILLS_EFFECT_LEARNED = 11;
constexpr int32_t SKILLS_EFFECT_LEVEL_UP = 12;
constexpr int32_t SKILLS_EVENT_NEW_SKILL = 58;

// Only a window that is showing gets the event; a closed one is left alone.
void SkillsSendIfShown(int32_t uiid, int32_t eventId)
{
    if (UIManager::IsCreated() && UIManager::Get()->IsWindowShowed(uiid))
        UIManager::Get()->SendEvent(uiid, eventId);
}

// The info pointer is used without a test, so callers must have checked it. Without a world no
// effect is played.
void SkillsPlayerEffect(CGameInfo* info, int32_t effect)
{
    if (CGameWorld* world = ProxyGameWorld())
        world->PlayEventEffect(info->GetPlayerId(), effect, 3, 1);
}

} // namespace

// Replaces the whole learned list, so a skill absent from the records is forgotten. The records
// must hold count times SKILL_RECORD_SIZE bytes; a count of 0 leaves the list empty.
void GameProxySetSkillList(uint32_t count, const uint8_t* records)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    info->ClearLearnedSkills();
    DebugTrace("SC_SKILL_LIST");
    for (uint32_t i = 0; i < count; ++i)
    {
        // The index is widened before the multiplication, so the offset is not computed in 32
        // bits.
        const uint8_t* r = records + size_t(i) * SKILL_RECORD_SIZE;
        // Each record is little-endian: the id in bytes 0 to 3, the level in 4 and 5, the cool
        // time in 8 to 11. Bytes 6 and 7 are not read.
        const int32_t skillId = static_cast<int32_t>(ReadLE32(r));
        const int16_t level = static_cast<int16_t>(ReadLE16(r + 4));
        const int32_t coolTime = static_cast<int32_t>(ReadLE32(r + 8));
        PrintConsole("PACKET_SC_SKILL_LIST %d %d %d", skillId, level, coolTime);
        info->AddLearnedSkill(skillId, level);
        // The cool time is set after the skill has been added, and 0 means there is none to set.
        if (coolTime != 0)
            info->SetSkillListCoolTime(skillId, coolTime);
    }
    // The quick slots are relinked once the rebuilt list is complete, and their window is
    // refreshed after that.
    info->RelinkQuickSlotItems(1);
    if (UIManager::IsCreated())
        UIManager::Get()->SendEvent(UIID_QUICK_SLOT, EVENT_REFRESH_QUICK_SLOT);
}

void GameProxyAddSkill(int32_t skillId, int32_t level)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    info->AddLearnedSkill(skillId, static_cast<int16_t>(level));
    UIManager* ui = UIManager::IsCreated() ? UIManager::Get() : nullptr;
    if (ui != nullptr)
    {
        ui->PlaySound(SKILLS_SOUND_LEARNED);
        // The sound plays whenever a UI exists, but the effect on the player needs one of the two
        // learning windows to be open.
        if (ui->IsWindowShowed(UIID_SKILLLEARN_LIFE) || ui->IsWindowShowed(UIID_SKILLLEARN_COMBAT))
            SkillsPlayerEffect(info, SKILLS_EFFECT_LEARNED);
    }
    SkillsSendIfShown(UIID_SKILL, EVENT_SELECT_REFRESH);
    SkillsSendIfShown(UIID_ITEM_MAKE, SKILLS_EVENT_NEW_SKILL);
    SkillsSendIfShown(UIID_STUFF_MAKE, SKILLS_EVENT_NEW_SKILL);
}

void GameProxyApplySkillLevelUp(uint32_t count, const uint8_t* records)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* r = records + size_t(i) * SKILL_RECORD_SIZE;
        const int32_t skillId = static_cast<int32_t>(ReadLE32(r));
        const int32_t level = ReadLE16(r + 4);
        PrintConsole("sc_skill_lv_up %d %d", skillId, level);
        SkillsPlayerEffect(info, SKILLS_EFFECT_LEVEL_UP);
        // The level is held both in the learned list and in the quick slots, so both are changed
        // before the windows are told. This runs once per record: three records play the effect
        // three times.
        info->SetLearnedSkillLevel(skillId, level);
        info->SetQuickSlotSkillLevel(skillId, level);
        if (UIManager::IsCreated())
            UIManager::Get()->SendEvent(UIID_SKILL_INFO, EVENT_SELECT_REFRESH);
        SkillsSendIfShown(UIID_SKILL, EVENT_SELECT_REFRESH);
    }
}

void GameProxyStartSkillCasting(uint64_t casterId, uint64_t targetId, int32_t skillId, int32_t castingTime)
{
    if (CGameWorld* world = ProxyGameWorld())
        world->StartSkillCastOnObject(casterId, targetId, skillId, castingTime);
}
