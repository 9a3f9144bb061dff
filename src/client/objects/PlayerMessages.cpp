// The local player's entity messages: the ones it handles before (or instead of) the player
// character — server-driven movement, the action target and the weapon attack, the control
// requests of the interface and the world (destination, following, automatic movement, sitting,
// suspending and locking the input), and the stop report on death.
#include "client/objects/Player.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/EntityMessages.h"
#include "client/scene/SceneObject.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"

#include <algorithm>
#include <cstring>

namespace
{
void PlayerMessageSend(int type, const void* data = nullptr)
{
    if (CNetworkMgr* net = CNetworkMgr::Get())
        net->SendPacket(type, reinterpret_cast<intptr_t>(data), 0);
}

bool PlayerMessageWindowShown(int32_t uiid)
{
    UIManager* ui = UIManager::Get();
    return ui && ui->IsWindowShowed(uiid);
}

CGameObject* PlayerMessageObject(intptr_t pointer)
{
    auto* entity = reinterpret_cast<CEntity*>(pointer);
    return entity ? static_cast<CGameObject*>(::DynamicCast(&CGameObject::ms_RTTI, entity)) : nullptr;
}

// The destination record of message 176: the point, then the stop distance.
struct SPlayerMoveToRecord
{
    float point[3];
    float stopDistance;
};
} // namespace

void CPlayer::EnterLockedInput(float delay, float duration)
{
    if (delay <= 0.0f)
        m_inputLockTime = std::max(m_inputLockTime, delay + duration);
    else
        m_inputLocks.push_back({delay, duration});
}

intptr_t CPlayer::OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    const int32_t current = m_fsm.GetCurrentStateId();
    const bool usingSkill = current == CST_GATHER || current == CST_SKILL_CAST;
    switch (id)
    {
    case ENTM_START_MOVE_BY_PACKET:
        PrintConsole("player ENTM_START_MOVE_BY_PACKET");
        m_movedByServer = true;
        m_vertVelocity = 0.0f;
        break;
    case ENTM_JUMP_MOVE_BY_PACKET:
    case ENTM_NPC_MOVE: return 0;
    case ENTM_STOP_MOVE_BY_PACKET:
        PrintConsole("player ENTM_STOP_MOVE_BY_PACKET");
        m_movedByServer = false;
        m_vertVelocity = 0.0f;
        break;
    case ENTM_WARP_MOVE_BY_PACKET: {
        PrintConsole("player ENTM_WARP_MOVE_BY_PACKET");
        if (a1 == 0)
            return 0;
        SStopRecord warp;
        std::memcpy(&warp, reinterpret_cast<const void*>(a1), sizeof(warp));
        SetPosition(NiPoint3(warp.position[0], warp.position[1], warp.position[2]));
        // The model turns; the heading kept for steering follows it, as every other turn does.
        FaceDirection(NiPoint3(warp.direction[0], warp.direction[1], 0.0f));
        m_fsm.SetNextStateIfDifferent(HasVehicle() ? CST_VEHICLE_STAND : CST_STAND);
        return 0;
    }
    case ENTM_DAMAGED_BY_NORMAL:
    case ENTM_DAMAGED_BY_SKILL:
        if (!m_pActionTarget && !m_weaponAttackReady && CGameWorld::Exists())
            if (CGameObject* attacker = PlayerMessageObject(reinterpret_cast<intptr_t>(sender)))
            {
                uint64_t attackerId = CGameWorld::Get()->GetObjectIdOf(attacker);
                if (attackerId != 0)
                {
                    RequestTargetState(attackerId);
                    OnMessage(this, ENTM_CHOOSE_TARGET, reinterpret_cast<intptr_t>(&attackerId),
                              reinterpret_cast<intptr_t>(attacker));
                }
            }
        break;
    case ENTM_REQUEST_ATTACK_NORMAL: KASSERT_TEXT(false, "dont use ENTM_REQUEST_ATTACK_NORMAL"); break;
    case ENTM_PREPARE_ATTACK:
        if (m_pActionTarget && !m_weaponAttackReady)
        {
            SetWeaponAttackReady(true);
            PlayerMessageSend(302);
        }
        break;
    case ENTM_CHOOSE_TARGET: {
        KASSERT_TEXT(a1 != 0, "arg1");
        CGameObject* object = PlayerMessageObject(a2);
        KASSERT_TEXT(object != nullptr, "pGameObject");
        if (!object || a1 == 0)
            break;
        SetActionTarget(object, m_pActionTarget ? m_weaponAttackReady : false);
        uint64_t targetId = 0;
        std::memcpy(&targetId, reinterpret_cast<const void*>(a1), sizeof(targetId));
        GameProxySetTarget(targetId);
        if (!PlayerMessageWindowShown(UIID_TALK))
            PlayerMessageSend(180, reinterpret_cast<const void*>(a1));
        break;
    }
    case ENTM_CANCEL_TARGET:
        SetActionTarget(nullptr, false);
        PlayerMessageSend(182);
        break;
    case ENTM_CANCEL_SKILL:
        if (usingSkill)
            PlayerMessageSend(757);
        break;
    case ENTM_HAS_TARGET: return m_pActionTarget != nullptr ? 1 : 0;
    case ENTM_IS_USING_SKILL: return usingSkill ? 1 : 0;
    case ENTM_IS_TARGET: {
        CGameObject* object = PlayerMessageObject(a1);
        KASSERT_TEXT(object != nullptr, "pGameObject");
        return object && object == m_pActionTarget ? 1 : 0;
    }
    case ENTM_CHOOSE_TARGET_AND_ATTACK: {
        KASSERT_TEXT(a1 != 0, "arg1");
        CGameObject* object = PlayerMessageObject(a2);
        KASSERT_TEXT(object != nullptr, "pGameObject");
        if (!object || a1 == 0)
            break;
        if (object != m_pActionTarget || !m_weaponAttackReady)
        {
            SetActionTarget(object, true);
            uint64_t targetId = 0;
            std::memcpy(&targetId, reinterpret_cast<const void*>(a1), sizeof(targetId));
            GameProxySetTarget(targetId);
            SetWeaponAttackReady(true);
            PlayerMessageSend(301, reinterpret_cast<const void*>(a1));
        }
        break;
    }
    case ENTM_SELECTION_LOST:
        // The target is going: forgotten without a word to it.
        m_pActionTarget = nullptr;
        m_weaponAttackReady = false;
        if (CGameInfo::Exists())
            CGameInfo::Get()->SetHasTarget(false);
        GameProxyClearTarget();
        break;
    case ENTM_TOGGLE_ATTACK:
        if (m_pActionTarget)
        {
            const bool ready = !m_weaponAttackReady;
            SetWeaponAttackReady(ready);
            PlayerMessageSend(ready ? 302 : 303);
        }
        break;
    case ENTM_DEAD: {
        m_autoRun = false;
        m_stopRequested = true;
        m_movedByServer = false;
        StopFollow();
        const int32_t s = m_fsm.GetStateId();
        SendStopReport((s >= CST_SWIM_FLOAT && s <= CST_SWIM_JUMP) || s == CST_RIDE_SWIM);
        break;
    }
    case ENTM_REVIVED:
        m_autoRun = false;
        m_stopRequested = true;
        m_controlSuspended = false;
        m_movedByServer = false;
        StopFollow();
        break;
    case ENTM_TALK_TO:
        if (m_weaponAttackReady)
        {
            SetWeaponAttackReady(false);
            PlayerMessageSend(303);
        }
        if (a1 != 0 && !PlayerMessageWindowShown(UIID_TALK) && !m_goingToDestination)
            PlayerMessageSend(351, reinterpret_cast<const void*>(a1));
        break;
    case ENTM_UNPREPARE_ATTACK:
    case ENTM_UNPREPARE_ATTACK_SILENT:
        if (m_weaponAttackReady)
        {
            SetWeaponAttackReady(false);
            if (id == ENTM_UNPREPARE_ATTACK)
                PlayerMessageSend(303);
        }
        break;
    case ENTM_KNOCK_BACK:
    case ENTM_KNOCK_BACK_2:
        if (a1 != 0)
        {
            SKnockRecord knock;
            std::memcpy(&knock, reinterpret_cast<const void*>(a1), sizeof(knock));
            m_moveVelocity = NiPoint3(knock.direction[0], knock.direction[1], knock.direction[2]) * knock.speed;
            m_moveVelocity.z = 0.0f;
            m_vertVelocity = knock.verticalSpeed;
        }
        break;
    case ENTM_HALT: SendStopReport(m_bOnWater); break;
    case ENTM_LAUNCH_SKILL:
        // A skill with a casting time holds the player where it stands while it is launched.
        if (a1 != 0 && CGameInfo::Exists())
        {
            int32_t skillId = 0;
            std::memcpy(&skillId, reinterpret_cast<const void*>(a1), sizeof(skillId));
            const SSkillInfo* skill = CGameInfo::Get()->FindSkillInfo(skillId);
            if (skill && skill->castingTime != 0)
                m_moveVelocity = NiPoint3(0.0f, 0.0f, 0.0f);
        }
        break;
    case ENTM_GATHER:
        if (m_vertVelocity == 0.0f)
            PlaySkillSound(static_cast<int32_t>(a2));
        break;
    case ENTM_MOVE_TO:
        if (a1 != 0)
        {
            SPlayerMoveToRecord record;
            std::memcpy(&record, reinterpret_cast<const void*>(a1), sizeof(record));
            uint64_t targetId = 0;
            if (a2 != 0)
                std::memcpy(&targetId, reinterpret_cast<const void*>(a2), sizeof(targetId));
            MoveTo(NiPoint3(record.point[0], record.point[1], record.point[2]), record.stopDistance, targetId);
        }
        break;
    case ENTM_FOLLOW:
        KASSERT_TEXT(a1 != 0, "arg1");
        if (a1 != 0)
        {
            uint64_t objectId = 0;
            std::memcpy(&objectId, reinterpret_cast<const void*>(a1), sizeof(objectId));
            Follow(objectId);
        }
        break;
    case ENTM_REQUEST_SIT:
        if (m_sitToggleCooldown == 0.0f)
        {
            m_sitToggleCooldown = SIT_TOGGLE_SPACING;
            m_sitToggleRequested = true;
        }
        break;
    case ENTM_REQUEST_AUTO_MOVE: m_autoRunToggleRequested = true; break;
    case ENTM_END_AUTO_MOVE:
        if (m_autoRun)
            m_autoRunToggleRequested = true;
        break;
    case ENTM_STOP_MOVE_TO: m_stopRequested = true; break;
    case ENTM_SUSPEND_CONTROL:
        m_autoRun = false;
        m_stopRequested = true;
        m_controlSuspended = true;
        StopFollow();
        return 0;
    case ENTM_PLAY_EVENT_EFFECT_2:
        // The job line changed: the player lets its action target go, then plays the effect.
        if (m_pActionTarget)
            OnMessage(sender, ENTM_CANCEL_TARGET, a1, a2);
        break;
    case ENTM_LOCK_INPUT:
        EnterLockedInput(static_cast<float>(a1) / 1000.0f, static_cast<float>(a2) / 1000.0f);
        return 0;
    default: break;
    }
    return CPc::OnMessage(sender, id, a1, a2);
}
