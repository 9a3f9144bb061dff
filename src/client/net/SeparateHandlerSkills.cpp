// The skill packets: the learned list, additions, level-ups, deletions and usability, skill use
// by any object (casts, delays, cancels, fired skills, results), the learnable list; and the
// combo and stream-gauge packets.
#include "client/net/SeparateHandler.h"
#include "client/net/ProxyAccess.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/PacketBytes.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"

namespace
{

constexpr uint32_t LEARN_SKILL_RECORD_SIZE = 20;
constexpr int32_t SKILLS_STREAM_EFFECT_HANDLE = 5;
constexpr uint8_t SKILLS_LIST_COMBAT = 1;

void SkillRefreshSkillWindow()
{
    if (UIManager::IsCreated() && UIManager::Get()->IsWindowShowed(UIID_SKILL))
        UIManager::Get()->SendEvent(UIID_SKILL, EVENT_SELECT_REFRESH);
}

void SkillSetUsable(const uint8_t* packet, uint8_t usable)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const int32_t skill = ReadLEI32(packet + 2);
    DebugTrace(usable ? "PACKET_SC_ENABLE_USING_SKILL" : "PACKET_SC_DISABLE_USING_SKILL");
    info->SetQuickSlotSkillUsable(skill, usable);
    info->SetLearnedSkillUsable(skill, usable);
    UIManager::SendEventIfCreated(UIID_QUICK_SLOT, EVENT_INVALIDATE);
    SkillRefreshSkillWindow();
}

void SkillSetStreamState(int32_t state, const char* line)
{
    if (CGameInfo* info = ProxyGameInfo())
        info->SetStreamGaugeState(state);
    PrintConsole("%s", line);
}

// The position of a skill used at a place: three f32 at the offset.
void SkillReadPosition(const uint8_t* p, float position[3])
{
    for (int i = 0; i < 3; ++i)
        position[i] = ReadLEF32(p + 4 * i);
}

} // namespace

void CSeparateHandler::sc_skill_list(const uint8_t* packet, uint32_t size)
{
    if (!CheckElementList("CSeparateHandler::sc_skill_list", packet, size, 4, SKILL_RECORD_SIZE))
        return;
    GameProxySetSkillList((size - 4) / SKILL_RECORD_SIZE, packet + 4);
}

void CSeparateHandler::sc_skill_add(const uint8_t* packet, uint32_t)
{
    const int32_t level = ReadLE16(packet + 6);
    GameProxyAddSkill(ReadLEI32(packet + 2), level);
    DebugTrace("sc_skill_add %d", level);
}

void CSeparateHandler::sc_skill_lv_up(const uint8_t* packet, uint32_t size)
{
    if (!CheckElementList("CSeparateHandler::sc_skill_lv_up", packet, size, 4, SKILL_RECORD_SIZE))
        return;
    GameProxyApplySkillLevelUp((size - 4) / SKILL_RECORD_SIZE, packet + 4);
}

void CSeparateHandler::sc_skill_deleted(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const int32_t skill = ReadLEI32(packet + 2);
    info->RemoveQuickSlotsOfSkill(skill);
    info->RemoveLearnedSkill(skill);
    SkillRefreshSkillWindow();
}

void CSeparateHandler::sc_enable_using_skill(const uint8_t* packet, uint32_t)
{
    SkillSetUsable(packet, 1);
}

void CSeparateHandler::sc_disable_using_skill(const uint8_t* packet, uint32_t)
{
    SkillSetUsable(packet, 0);
}

void CSeparateHandler::sc_learnable_skill_list(const uint8_t* packet, uint32_t size)
{
    if (!CheckElementList("CSeparateHandler::sc_learnable_skill_list", packet, size, 5, LEARN_SKILL_RECORD_SIZE))
        return;
    if (CGameInfo* info = ProxyGameInfo())
        info->SetLearnableSkills(packet + 5, (size - 5) / LEARN_SKILL_RECORD_SIZE);
    if (!UIManager::IsCreated())
        return;
    UIManager* ui = UIManager::Get();
    const int32_t window = packet[4] == SKILLS_LIST_COMBAT ? UIID_SKILLLEARN_COMBAT : UIID_SKILLLEARN_LIFE;
    if (ui->IsWindowShowed(window))
        ui->SendEvent(window, EVENT_SELECT_REFRESH);
    else
        ui->OpenWindow(window);
}

void CSeparateHandler::sc_canceled_using_skill(const uint8_t* packet, uint32_t)
{
    if (CGameWorld* world = ProxyGameWorld())
        world->CancelSkill(ReadId64(packet + 2));
}

void CSeparateHandler::sc_start_casting_skill_obj(const uint8_t* packet, uint32_t)
{
    const int32_t castingTime = ReadLEI32(packet + 22);
    DebugTrace("PACKET_SC_START_CASTING_SKILL_OBJ %d", castingTime);
    GameProxyStartSkillCasting(ReadId64(packet + 2), ReadId64(packet + 10), ReadLEI32(packet + 18), castingTime);
}

void CSeparateHandler::sc_start_casting_skill_pos(const uint8_t* packet, uint32_t)
{
    if (CGameWorld* world = ProxyGameWorld())
        world->StartSkillCastAtPosition(ReadId64(packet + 2), ReadLEI32(packet + 22), ReadLEI32(packet + 26));
}

void CSeparateHandler::sc_delayed_skill_casting(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info != nullptr && info->GetPlayerId() == ReadId64(packet + 2))
        info->AddCastingTime(ReadLEI32(packet + 10));
}

void CSeparateHandler::sc_fired_bullet_skill_obj(const uint8_t* packet, uint32_t)
{
    CGameWorld* world = ProxyGameWorld();
    if (world == nullptr)
        return;
    const uint64_t user = ReadId64(packet + 2);
    const int32_t skill = ReadLEI32(packet + 18);
    world->FireProjectileAtObject(user, ReadId64(packet + 10), skill);
    DebugTrace("sc_use_skill_obj_result_list~~~~~~~~~~~~~1");
    world->PlayerSkillFinish(user, skill, ReadLE16(packet + 22), ReadLE16(packet + 24), ReadLE16(packet + 26),
                             ReadLE16(packet + 28), ReadLEI32(packet + 30));
}

void CSeparateHandler::sc_fired_bullet_skill_pos(const uint8_t* packet, uint32_t)
{
    CGameWorld* world = ProxyGameWorld();
    if (world == nullptr)
        return;
    const uint64_t user = ReadId64(packet + 2);
    const int32_t skill = ReadLEI32(packet + 22);
    float position[3];
    SkillReadPosition(packet + 10, position);
    world->FireProjectileAtPosition(user, skill, position);
    DebugTrace("sc_use_skill_obj_result_list~~~~~~~~~~~~~2");
    world->PlayerSkillFinish(user, skill, ReadLE16(packet + 26), ReadLE16(packet + 28), ReadLE16(packet + 30),
                             ReadLE16(packet + 32), ReadLEI32(packet + 34));
}

void CSeparateHandler::sc_bullet_skill_result_list(const uint8_t* packet, uint32_t size)
{
    CGameWorld* world = ProxyGameWorld();
    if (world != nullptr && size > 20)
        world->ApplySkillResultsAtPosition(ReadId64(packet + 8), ReadLEI32(packet + 4), size - 20, packet + 20);
}

void CSeparateHandler::sc_terminated_continuous_bulletskill(const uint8_t*, uint32_t)
{
    DebugTrace("PACKET_SC_TERMINATED_CONTINUOUS_BULLETSKILL");
}

void CSeparateHandler::sc_use_skill_obj_result_list(const uint8_t* packet, uint32_t size)
{
    CGameWorld* world = ProxyGameWorld();
    if (world == nullptr)
        return;
    const uint64_t user = ReadId64(packet + 4);
    const int32_t skill = ReadLEI32(packet + 20);
    if (size > 36)
        world->ApplySkillResultsOnObject(user, skill, size - 36, packet + 36);
    world->ShowSkillHit(user, ReadId64(packet + 12), skill);
    const int32_t coolTime = ReadLEI32(packet + 32);
    DebugTrace("sc_use_skill_obj_result_list~~~~~~~~~~~~~3 %d", coolTime);
    world->PlayerSkillFinish(user, skill, ReadLE16(packet + 24), ReadLE16(packet + 26), ReadLE16(packet + 28),
                             ReadLE16(packet + 30), coolTime);
}

void CSeparateHandler::sc_use_skill_pos_result_list(const uint8_t* packet, uint32_t size)
{
    CGameWorld* world = ProxyGameWorld();
    if (world == nullptr)
        return;
    const uint64_t user = ReadId64(packet + 4);
    const int32_t skill = ReadLEI32(packet + 24);
    float position[3];
    SkillReadPosition(packet + 12, position);
    world->FireProjectileAtPosition(user, skill, position);
    if (size > 40)
        world->ApplySkillResultsAtPosition(user, skill, size - 40, packet + 40);
    DebugTrace("sc_use_skill_obj_result_list~~~~~~~~~~~~~4");
    world->PlayerSkillFinish(user, skill, ReadLE16(packet + 28), ReadLE16(packet + 30), ReadLE16(packet + 32),
                             ReadLE16(packet + 34), ReadLEI32(packet + 36));
}

void CSeparateHandler::sc_combo_released(const uint8_t*, uint32_t)
{
    if (CGameInfo* info = ProxyGameInfo())
    {
        info->SetComboCount(0);
        info->SetComboGauge(0);
    }
    if (UIManager::IsCreated())
    {
        UIManager::Get()->CloseWindow(UIID_COMBO_COUNT);
        UIManager::Get()->CloseWindow(UIID_TOOLTIP);
    }
}

void CSeparateHandler::sc_stream_gauge_usable_ended(const uint8_t*, uint32_t)
{
    if (CGameInfo* info = ProxyGameInfo())
        info->SetStreamGaugeState(0);
    UIManager::SendEventIfCreated(UIID_STATE, EVENT_STREAM_READY);
}

void CSeparateHandler::sc_stream_gauge_finished(const uint8_t* packet, uint32_t)
{
    const uint64_t objectId = ReadId64(packet + 2);
    if (CGameWorld* world = ProxyGameWorld())
    {
        world->SetStreamGaugeState(objectId, 0);
        world->RemoveObjectEffect(static_cast<int64_t>(objectId), SKILLS_STREAM_EFFECT_HANDLE);
    }
    const CGameInfo* info = ProxyGameInfo();
    if (info != nullptr && info->GetPlayerId() == objectId)
        UIManager::SendEventIfCreated(UIID_STATE, EVENT_STREAM_OFF);
    PrintConsole("%s", "스트림 종료");
}

void CSeparateHandler::sc_stream_gauge_rest_started(const uint8_t*, uint32_t)
{
    SkillSetStreamState(3, "스트림 사용불가능");
}

void CSeparateHandler::sc_stream_gauge_rest_ended(const uint8_t*, uint32_t)
{
    SkillSetStreamState(0, "스트림 사용가능");
}
