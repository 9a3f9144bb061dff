// Buffs and debuffs of the player and of the other objects in sight.
#include "client/game/GameInfo.h"
#include "client/net/ServerInputReport.h"

#include "client/game/GameInfoUi.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"
#include "platform/os/Time.h"

#include <algorithm>

using namespace gameInfoUi;

namespace
{
// Keeps the running buffs in two stores: the player's in m_playerBuffs, keyed by buff type, and
// the others' in m_objectBuffs, one deque per object id. Both hold records from MakeBuff, whose
// start tick RemoveExpiredBuffs later compares with the clock. Removing a single buff only hands
// back its effect slot and leaves the effect in the world to the caller, while the bulk and expiry
// removals take the effect away themselves.
constexpr int32_t FIRST_EFFECT_SLOT = 100;

// Does nothing while no world exists, so the buff stores can be emptied without one.
void RemoveEffect(int64_t objectId, int32_t effectSlot)
{
    if (CGameWorld::Exists())
        CGameWorld::Get()->RemoveObjectEffect(objectId, effectSlot);
}

SBuffState MakeBuff(int32_t buffTypeId, int32_t instanceId, int32_t duration, int32_t effectSlot, int32_t extraValue)
{
    SBuffState buff;
    buff.instanceId = instanceId;
    buff.buffTypeId = buffTypeId;
    // The duration counts from this local tick in milliseconds, not from a time passed in by the
    // caller.
    buff.startTick = timeGetTime();
    buff.duration = duration;
    buff.extraValue = extraValue;
    buff.effectSlot = effectSlot;
    return buff;
}
} // namespace

void CGameInfo::AddBuff(int32_t buffTypeId, int32_t instanceId, int32_t duration, int32_t effectSlot,
                        int32_t extraValue)
{
    // The buff type comes from the server: one the buff table lacks is reported once, no dialog.
    const SBuffInfo* buffData = m_buffInfo.FindBuff(buffTypeId);
    if (!buffData)
    {
        SERVER_INPUT_REPORT("CGameInfo: buff type %d of the player is not in the buff table", buffTypeId);
        return;
    }
    // The table row is checked here, not the id passed in: its buffType must lie in 0 to
    // BUFF_TYPE_SIZE - 1.
    KASSERT(buffData->buffType >= 0 && buffData->buffType < gameInfo::BUFF_TYPE_SIZE);
    m_playerBuffs.emplace(buffTypeId, MakeBuff(buffTypeId, instanceId, duration, effectSlot, extraValue));
}

// Returns the effect slot so that the caller can remove the effect, or -1 if the player has no
// buff of this type.
int32_t CGameInfo::RemoveBuff(int32_t buffTypeId)
{
    auto it = m_playerBuffs.find(buffTypeId);
    if (it == m_playerBuffs.end())
        return -1;
    // Read before the erase, which invalidates the iterator.
    const int32_t slot = it->second.effectSlot;
    m_playerBuffs.erase(it);
    return slot;
}

// Searches by instance and returns the map key, which is the buff type id and not the effect slot;
// the result therefore fits RemoveBuff. -1 means not found.
int32_t CGameInfo::GetBuffSlot(int32_t instanceId) const
{
    for (const auto& entry : m_playerBuffs)
        if (entry.second.instanceId == instanceId)
            return entry.first;
    return -1;
}

// One above the highest slot in use, so gaps are not filled again: slots 101 and 105 give 106.
// Without buffs the result is 101.
int32_t CGameInfo::GetNextBuffSlot() const
{
    int32_t largest = FIRST_EFFECT_SLOT;
    for (const auto& entry : m_playerBuffs)
        largest = std::max(largest, entry.second.effectSlot);
    return largest + 1;
}

void CGameInfo::RemoveAllBuffs()
{
    for (const auto& entry : m_playerBuffs)
        if (entry.second.effectSlot >= 0)
            RemoveEffect(static_cast<int64_t>(m_playerId), entry.second.effectSlot);
    m_playerBuffs.clear();
}

void CGameInfo::AddObjectBuff(int64_t objectId, int32_t buffTypeId, int32_t instanceId, int32_t duration,
                              int32_t effectSlot, int32_t extraValue)
{
    if (!m_buffInfo.FindBuff(buffTypeId))
    {
        SERVER_INPUT_REPORT("CGameInfo: buff type %d of an object is not in the buff table", buffTypeId);
        return;
    }
    // The index operator creates the object's deque at its first buff.
    m_objectBuffs[objectId].push_back(MakeBuff(buffTypeId, instanceId, duration, effectSlot, extraValue));
}

// Unlike the removals, this reports a missing object or instance as 0, not -1.
int32_t CGameInfo::GetObjectBuffType(int64_t objectId, int32_t instanceId) const
{
    auto it = m_objectBuffs.find(objectId);
    if (it == m_objectBuffs.end())
        return 0;
    for (const SBuffState& buff : it->second)
        if (buff.instanceId == instanceId)
            return buff.buffTypeId;
    return 0;
}

// Removes the first record with this instance id and returns its effect slot, or -1 if there is
// none. An emptied deque stays in the map, so code that reads it must allow for an empty one.
int32_t CGameInfo::RemoveObjectBuff(int64_t objectId, int32_t instanceId)
{
    auto it = m_objectBuffs.find(objectId);
    if (it == m_objectBuffs.end())
        return -1;
    for (auto buff = it->second.begin(); buff != it->second.end(); ++buff)
        if (buff->instanceId == instanceId)
        {
            const int32_t slot = buff->effectSlot;
            it->second.erase(buff);
            return slot;
        }
    return -1;
}

// Takes only the oldest buff of the type, since new ones are added at the back; further ones of
// the same type stay.
int32_t CGameInfo::RemoveObjectBuffByType(int64_t objectId, int32_t buffTypeId)
{
    auto it = m_objectBuffs.find(objectId);
    if (it == m_objectBuffs.end())
        return -1;
    for (auto buff = it->second.begin(); buff != it->second.end(); ++buff)
        if (buff->buffTypeId == buffTypeId)
        {
            const int32_t slot = buff->effectSlot;
            it->second.erase(buff);
            return slot;
        }
    return -1;
}

void CGameInfo::RemoveAllObjectBuffs(int64_t objectId)
{
    auto it = m_objectBuffs.find(objectId);
    if (it == m_objectBuffs.end())
        return;
    for (const SBuffState& buff : it->second)
        RemoveEffect(objectId, buff.effectSlot);
    // The whole entry goes, not just its buffs, so the object is unknown here until its next buff.
    m_objectBuffs.erase(it);
}

int32_t CGameInfo::GetNextObjectBuffSlot(int64_t objectId) const
{
    auto it = m_objectBuffs.find(objectId);
    if (it == m_objectBuffs.end() || it->second.empty())
        return FIRST_EFFECT_SLOT;
    return it->second.back().effectSlot;
}

std::vector<SExpiredBuff> CGameInfo::RemoveExpiredBuffs()
{
    std::vector<SExpiredBuff> removed;
    const uint32_t now = timeGetTime();
    for (auto& entry : m_objectBuffs)
    {
        std::deque<SBuffState>& buffs = entry.second;
        for (auto buff = buffs.begin(); buff != buffs.end();)
        {
            // Unsigned subtraction stays right when the tick counter wraps: a start at 4294967290
            // and a now of 10 give 16.
            const uint32_t elapsed = now - buff->startTick;
            // A negative duration never ends. The comparison is strict: a buff of 5000 stays at
            // 5000 elapsed and goes at 5001.
            if (buff->duration >= 0 && uint32_t(buff->duration) < elapsed)
            {
                PrintConsole("ProcessBuff %u %d", elapsed, buff->duration);
                RemoveEffect(entry.first, buff->effectSlot);
                // Recorded before the erase, which destroys the buff; the loop then goes on from
                // the iterator erase returns.
                removed.push_back({entry.first, buff->buffTypeId, buff->instanceId});
                buff = buffs.erase(buff);
            }
            else
                ++buff;
        }
    }
    for (auto it = m_playerBuffs.begin(); it != m_playerBuffs.end();)
    {
        const uint32_t elapsed = now - it->second.startTick;
        // For the player only -1 means without end. The 64-bit comparison keeps the sign, so
        // another negative duration is below any elapsed time and ends at the next call.
        if (it->second.duration != -1 && int64_t(it->second.duration) < int64_t(elapsed))
        {
            RemoveEffect(static_cast<int64_t>(m_playerId), it->second.effectSlot);
            removed.push_back({static_cast<int64_t>(m_playerId), it->second.buffTypeId, it->second.instanceId});
            it = m_playerBuffs.erase(it);
        }
        else
            ++it;
    }
    // Sent on each call that leaves the player with a buff, whether or not one expired.
    if (!m_playerBuffs.empty())
        Send(WND_BUFF, EV_INVALIDATE);
    return removed;
}
