// The status packets: the player's full status, the basic status of other objects, hp, mp and
// lp with their maximums and natural recovery, the stats and combat rates, experience and
// level-ups, the stream gauge and the life-job stat points.
#include "client/net/SeparateHandler.h"
#include "client/net/ProxyAccess.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/PacketBytes.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{

constexpr int32_t TEXT_EXP_GAINED = 94;
constexpr int32_t TEXT_NO_EXP = 129;
constexpr int32_t CHAT_TYPE_EXP = 2;
constexpr int32_t EVENT_CHANGED_STATUS = EVENT_REFRESH_ATTRIBUTES;
// The window of the selected object.
constexpr int32_t STATUS_SELECT_WINDOW = 8;

// The player's game state for a packet about the player, null for any other object.
CGameInfo* PlayerInfo(const uint8_t* packet)
{
    CGameInfo* info = ProxyGameInfo();
    return info && info->GetPlayerId() == ReadId64(packet + 2) ? info : nullptr;
}

bool IsShownTarget(const CGameInfo* info, uint64_t id)
{
    return info->GetTargetId() == static_cast<int64_t>(id);
}

typedef void (*StatProxy)(int32_t value, int32_t change);

void ApplyStat(const uint8_t* packet, StatProxy proxy, const char* name)
{
    if (PlayerInfo(packet) == nullptr)
        return;
    const int32_t value = static_cast<int32_t>(ReadLE32(packet + 10));
    const int32_t change = static_cast<int32_t>(ReadLE32(packet + 18));
    proxy(value, change);
    PrintConsole("%s %d %d", name, value, change);
}

// A rate's whole part for its console line's "%d", as the cast truncates it; a rate past the int
// range (a damaged packet's) is held to the range, and one that is no number prints 0.
int32_t RateForConsole(float rate)
{
    if (std::isnan(rate))
        return 0;
    if (rate >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (rate < -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rate);
}

typedef void (CGameInfo::*FloatRate)(float value, float change);
typedef void (CGameInfo::*IntRate)(int32_t value, int32_t change);

void ApplyRate(const uint8_t* packet, FloatRate setter, const char* name)
{
    CGameInfo* info = PlayerInfo(packet);
    if (info == nullptr)
        return;
    const float value = ReadLEF32(packet + 10);
    const float change = ReadLEF32(packet + 18);
    (info->*setter)(value, change);
    UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_CHANGED_STATUS);
    PrintConsole("%s %d %d", name, RateForConsole(value), RateForConsole(change));
}

void ApplyRate(const uint8_t* packet, IntRate setter, const char* name)
{
    CGameInfo* info = PlayerInfo(packet);
    if (info == nullptr)
        return;
    const int32_t value = static_cast<int32_t>(ReadLE32(packet + 10));
    const int32_t change = static_cast<int32_t>(ReadLE32(packet + 18));
    (info->*setter)(value, change);
    UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_CHANGED_STATUS);
    PrintConsole("%s %d %d", name, value, change);
}

void ShowExpLine(uint32_t gained)
{
    std::string text;
    const char* format = GetStringText(GetSystemTextStringId(gained != 0 ? TEXT_EXP_GAINED : TEXT_NO_EXP), text);
    std::string line = format ? format : "";
    if (gained != 0)
    {
        const std::string amount = std::to_string(gained);
        line = FillNames(line.c_str(), &amount, 1);
        // The amount is a number: a "%d" mark of the data text takes it as well.
        const size_t mark = line.find("%d");
        if (mark != std::string::npos)
            line.replace(mark, 2, amount);
    }
    if (UIManager::IsCreated())
        UIManager::Get()->AddChatMessage(line.c_str(), CHAT_TYPE_EXP);
}

} // namespace

void CSeparateHandler::sc_basic_status(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    const uint64_t id = ReadId64(packet + 2);
    if (info == nullptr || info->GetPlayerId() == id)
        return;
    info->SetObjectBasicStatus(static_cast<int64_t>(id), packet + 10);
    // The target asked for (packet 452) has its status now: the target windows show it.
    int64_t* requested = info->GetRequestedTargetId();
    if (*requested == static_cast<int64_t>(id))
    {
        *requested = -1;
        UIManager::SendEventIfCreated(UIID_TARGET, EVENT_SELECT_REFRESH);
        UIManager::SendEventIfCreated(UIID_TARGET, EVENT_REFRESH_HP);
        UIManager::SendEventIfCreated(UIID_TARGET, EVENT_REFRESH_MP);
        UIManager::SendEventIfCreated(UIID_COLLECT_TARGET, EVENT_SELECT_REFRESH);
    }
    if (*info->GetSelectedObjectId() == static_cast<int64_t>(id))
        UIManager::SendEventIfCreated(STATUS_SELECT_WINDOW, EVENT_REFRESH);
    if (info->FindPartyMemberByObjectId(static_cast<int64_t>(id)) != nullptr)
        GameProxyOnBasicStatus(id, packet + 10);
}

void CSeparateHandler::sc_pc_status(const uint8_t* packet, uint32_t)
{
    if (PlayerInfo(packet))
        GameProxySetPcStatus(packet + 10);
}

void CSeparateHandler::sc_pc_natural_recovery_hp(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const uint64_t id = ReadId64(packet + 2);
    if (info->GetPlayerId() == id)
    {
        PrintConsole("sc_pc_natural_recovery_hp0 %d", ReadLE16(packet + 10));
        info->ChangePlayerHp(ReadLE16(packet + 10), true);
        UIManager::SendEventIfCreated(UIID_STATE, EVENT_REFRESH_HP);
        UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_REFRESH_HP);
        return;
    }
    const int32_t amount = ReadLE16(packet + 12);
    info->ChangeObjectHp(static_cast<int64_t>(id), amount, false);
    GameProxyOnHpChanged(id, amount, 0);
    if (IsShownTarget(info, id))
        UIManager::SendEventIfCreated(UIID_TARGET, EVENT_REFRESH_HP);
}

void CSeparateHandler::sc_pc_natural_recovery_mp(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const uint64_t id = ReadId64(packet + 2);
    if (info->GetPlayerId() == id)
    {
        info->ChangePlayerMp(ReadLE16(packet + 10), true);
        UIManager::SendEventIfCreated(UIID_STATE, EVENT_REFRESH_MP);
        return;
    }
    const int32_t amount = ReadLE16(packet + 12);
    info->ChangeObjectMp(static_cast<int64_t>(id), amount, false);
    GameProxyOnMpChanged(id, amount, 0);
    if (IsShownTarget(info, id))
        UIManager::SendEventIfCreated(UIID_TARGET, EVENT_REFRESH_MP);
}

void CSeparateHandler::sc_pc_natural_recovery_lp(const uint8_t* packet, uint32_t)
{
    if (CGameInfo* info = PlayerInfo(packet))
        info->ChangePlayerLp(ReadLE16(packet + 10), true);
}

void CSeparateHandler::sc_life_job_level_up(const uint8_t* packet, uint32_t)
{
    GameProxyApplyLifeJobLevelUp(ReadId64(packet + 2), packet[10], static_cast<int32_t>(ReadLE32(packet + 11)),
                                 ReadLE16(packet + 15));
}

void CSeparateHandler::sc_combat_job_level_up(const uint8_t* packet, uint32_t)
{
    if (CGameInfo* info = PlayerInfo(packet))
    {
        info->SetStrValue(ReadLE16(packet + 15));
        info->SetIntValue(ReadLE16(packet + 21));
        info->SetDexValue(ReadLE16(packet + 23));
        info->SetAgiValue(ReadLE16(packet + 17));
        info->SetVitValue(ReadLE16(packet + 19));
        info->SetSpiValue(ReadLE16(packet + 25));
    }
    GameProxyApplyCombatJobLevelUp(ReadId64(packet + 2), packet[10], static_cast<int32_t>(ReadLE32(packet + 11)));
}

void CSeparateHandler::sc_life_job_exp(const uint8_t* packet, uint32_t)
{
    ShowExpLine(ReadLE32(packet + 6));
    if (CGameInfo* info = ProxyGameInfo())
        info->SetLifeExp(static_cast<int32_t>(ReadLE32(packet + 2)));
}

void CSeparateHandler::sc_combat_job_exp(const uint8_t* packet, uint32_t)
{
    ShowExpLine(ReadLE32(packet + 6));
    if (CGameInfo* info = ProxyGameInfo())
        info->SetCombatExp(static_cast<int32_t>(ReadLE32(packet + 2)));
}

void CSeparateHandler::sc_changed_stream(const uint8_t* packet, uint32_t)
{
    const int32_t value = static_cast<int32_t>(ReadLE32(packet + 10));
    GameProxySetStreamGauge(value);
    PrintConsole("스트림게이지 %d", value);
}

void CSeparateHandler::sc_changed_hp(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const uint64_t id = ReadId64(packet + 2);
    const int32_t hp = static_cast<int32_t>(ReadLE32(packet + 10));
    const int32_t change = static_cast<int32_t>(ReadLE32(packet + 14));
    if (info->GetPlayerId() == id)
    {
        info->ChangePlayerHp(hp, true);
        UIManager::SendEventIfCreated(UIID_STATE, EVENT_REFRESH_HP);
        UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_REFRESH_HP);
        PrintConsole("Mysc_changed_hp %d", hp);
    }
    else
    {
        PrintConsole("sc_changed_hp %d %d", hp, change);
        info->ChangeObjectHp(static_cast<int64_t>(id), hp, true);
        GameProxyOnHpChanged(id, hp, 1);
        if (IsShownTarget(info, id))
            UIManager::SendEventIfCreated(UIID_TARGET, EVENT_REFRESH_HP);
    }
    if (CGameWorld::Exists())
        CGameWorld::Get()->ShowNumberBetween(ReadId64(packet + 18), id, change);
}

void CSeparateHandler::sc_changed_mp(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const uint64_t id = ReadId64(packet + 2);
    const int32_t mp = static_cast<int32_t>(ReadLE32(packet + 10));
    if (info->GetPlayerId() == id)
    {
        PrintConsole("MYsc_changed_mp %d", mp);
        info->ChangePlayerMp(mp, true);
        return;
    }
    PrintConsole("sc_changed_mp %d", mp);
    info->ChangeObjectMp(static_cast<int64_t>(id), mp, true);
    GameProxyOnMpChanged(id, mp, 1);
    if (IsShownTarget(info, id))
        UIManager::SendEventIfCreated(UIID_TARGET, EVENT_REFRESH_MP);
}

void CSeparateHandler::sc_changed_lp(const uint8_t* packet, uint32_t)
{
    const int32_t lp = static_cast<int32_t>(ReadLE32(packet + 10));
    if (CGameInfo* info = PlayerInfo(packet))
    {
        PrintConsole("MYsc_changed_lp %d", lp);
        info->ChangePlayerLp(lp, true);
    }
    else
    {
        PrintConsole("sc_changed_lp %d", lp);
    }
}

void CSeparateHandler::sc_changed_mhp(const uint8_t* packet, uint32_t)
{
    const int32_t value = static_cast<int32_t>(ReadLE32(packet + 10));
    const int32_t change = static_cast<int32_t>(ReadLE32(packet + 18));
    if (CGameInfo* info = PlayerInfo(packet))
    {
        PrintConsole("MYsc_changed_mhp %d %d ", value, change);
        info->SetPlayerMaxHp(value);
    }
    else
    {
        PrintConsole("sc_changed_mhp %d %d ", value, change);
    }
}

void CSeparateHandler::sc_changed_mmp(const uint8_t* packet, uint32_t)
{
    const int32_t value = static_cast<int32_t>(ReadLE32(packet + 10));
    const int32_t change = static_cast<int32_t>(ReadLE32(packet + 18));
    if (CGameInfo* info = PlayerInfo(packet))
    {
        PrintConsole("MYsc_changed_mmp %d %d ", value, change);
        info->SetPlayerMaxMp(value);
    }
    else
    {
        PrintConsole("sc_changed_mmp %d %d ", value, change);
    }
}

void CSeparateHandler::sc_changed_mlp(const uint8_t* packet, uint32_t)
{
    const uint32_t value = ReadLE32(packet + 10);
    const int32_t change = static_cast<int32_t>(ReadLE32(packet + 18));
    if (CGameInfo* info = PlayerInfo(packet))
    {
        PrintConsole("MYsc_changed_mlp %u %d ", value, change);
        info->SetPlayerMaxLp(value);
    }
    else
    {
        PrintConsole("sc_changed_mlp %u %d ", value, change);
    }
}

void CSeparateHandler::sc_changed_str(const uint8_t* p, uint32_t)
{
    ApplyStat(p, &GameProxySetStr, "sc_changed_str");
}
void CSeparateHandler::sc_changed_inl(const uint8_t* p, uint32_t)
{
    ApplyStat(p, &GameProxySetInt, "sc_changed_inl");
}
void CSeparateHandler::sc_changed_dex(const uint8_t* p, uint32_t)
{
    ApplyStat(p, &GameProxySetDex, "sc_changed_dex");
}
void CSeparateHandler::sc_changed_agi(const uint8_t* p, uint32_t)
{
    ApplyStat(p, &GameProxySetAgi, "sc_changed_agi");
}
void CSeparateHandler::sc_changed_vit(const uint8_t* p, uint32_t)
{
    ApplyStat(p, &GameProxySetVit, "sc_changed_vit");
}
void CSeparateHandler::sc_changed_spi(const uint8_t* p, uint32_t)
{
    ApplyStat(p, &GameProxySetSpi, "sc_changed_spi");
}
void CSeparateHandler::sc_changed_ide(const uint8_t* p, uint32_t)
{
    ApplyStat(p, &GameProxySetIdea, "sc_changed_ide");
}
void CSeparateHandler::sc_changed_ses(const uint8_t* p, uint32_t)
{
    ApplyStat(p, &GameProxySetSence, "sc_changed_ses");
}
void CSeparateHandler::sc_changed_crt(const uint8_t* p, uint32_t)
{
    ApplyStat(p, &GameProxySetCraft, "sc_changed_crt");
}

void CSeparateHandler::sc_changed_melee_hit_rate(const uint8_t* p, uint32_t)
{
    ApplyRate(p, &CGameInfo::SetMeleeHitRate, "sc_changed_melee_hit_rate");
}
void CSeparateHandler::sc_changed_dodge(const uint8_t* p, uint32_t)
{
    ApplyRate(p, &CGameInfo::SetDodge, "sc_changed_dodge");
}
void CSeparateHandler::sc_changed_critical_rate(const uint8_t* p, uint32_t)
{
    ApplyRate(p, &CGameInfo::SetCriticalRate, "sc_changed_critical_rate");
}
void CSeparateHandler::sc_changed_melee_atk(const uint8_t* p, uint32_t)
{
    ApplyRate(p, &CGameInfo::SetMeleeAtk, "sc_changed_melee_atk");
}
void CSeparateHandler::sc_changed_melee_defense(const uint8_t* p, uint32_t)
{
    ApplyRate(p, &CGameInfo::SetMeleeDefense, "sc_changed_melee_defense");
}
void CSeparateHandler::sc_changed_spell_atk(const uint8_t* p, uint32_t)
{
    ApplyRate(p, &CGameInfo::SetSpellAtk, "sc_changed_spell_atk");
}
void CSeparateHandler::sc_changed_spell_defense(const uint8_t* p, uint32_t)
{
    ApplyRate(p, &CGameInfo::SetSpellDefense, "sc_changed_spell_defense");
}
void CSeparateHandler::sc_changed_parry(const uint8_t* p, uint32_t)
{
    ApplyRate(p, &CGameInfo::SetParry, "sc_changed_parry");
}
void CSeparateHandler::sc_changed_block(const uint8_t* p, uint32_t)
{
    ApplyRate(p, &CGameInfo::SetBlock, "sc_changed_block");
}

void CSeparateHandler::sc_changed_hit_speed_ratio(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = PlayerInfo(packet);
    if (info == nullptr)
        return;
    const float value = ReadLEF32(packet + 10);
    const float change = ReadLEF32(packet + 18);
    info->SetHitSpeedRatio(value, change);
    UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_CHANGED_STATUS);
    PrintConsole("sc_changed_hit_speed_ratio %f %f", value, change);
}

void CSeparateHandler::sc_life_job_stat_point(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    info->SetIdeaValue(ReadLE16(packet + 2));
    info->SetSenceValue(ReadLE16(packet + 4));
    info->SetCraftValue(ReadLE16(packet + 8));
    info->SetLifeStats(ReadLE16(packet + 6), ReadLE16(packet + 10));
    // The four change values of the life status plan.
    uint8_t* plan = info->GetLifeStatus()->bytes;
    memset(plan + 10, 0, 8);
    UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_SELECT_REFRESH);
}
