// The local player's entity messages: the ones it handles before (or instead of) the player
// character — server-driven movement, the action target and the weapon attack, the control
// requests of the interface and the world (destination, following, automatic movement, sitting,
// suspending and locking the input), the use of skills and items, looting, collecting, quest
// boards and the preparation of crafting, and the stop report on death.
#include "client/objects/Player.h"

#include "client/game/GameInfo.h"
#include "client/input/InputDevice.h"
#include "client/net/ClientPackets.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/EntityMessages.h"
#include "client/scene/SceneObject.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIMenu.h"
#include "client/util/Assert.h"
#include "client/tables/TableUtil.h"
#include "client/world/GameWorld.h"
#include "common/PacketIds.h"
#include "platform/input/DIKeys.h"

#include <algorithm>
#include <cstring>

namespace
{
void PlayerMessageSend(int type, const void* data = nullptr, intptr_t value = 0)
{
    if (CNetworkMgr* net = CNetworkMgr::Get())
        net->SendPacket(type, reinterpret_cast<intptr_t>(data), value);
}

void PlayerMessageSendValue(int type, intptr_t data, intptr_t value = 0)
{
    if (CNetworkMgr* net = CNetworkMgr::Get())
        net->SendPacket(type, data, value);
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

// Ends the looting (packet 707) while the looting window is up.
void PlayerMessageCloseLooting()
{
    if (PlayerMessageWindowShown(UIID_LOOTING))
        PlayerMessageSend(PACKET_CS_END_LOOTING);
}

// The animations a developer steps through with message 30, as their names and ids.
struct SPlayerDebugAnimation
{
    const char* name;
    int32_t id;
};
constexpr SPlayerDebugAnimation PLAYER_DEBUG_ANIMATIONS[] = {
    {"COMMU_01", 1010001},
    {"WAIT_BASIC_01", 1020001},
    {"WAIT_CLIP_01", 1020002},
    {"WAIT_CLIP_02", 1020003},
    {"SIT_GRD_DN_01", 1030001},
    {"SIT_GRD_01", 1030002},
    {"STND_GRD_01", 1030003},
    {"WALK_01", 1060001},
    {"BKWALK_01", 1060002},
    {"RUN_01", 1070001},
    {"JUMP_01", 1080001},
    {"FALL_01", 1080002},
    {"LAND_01", 1080003},
    {"LAND_RUN_BL_01", 1080004},
    {"LAND_WALK_BL_01", 1080005},
    {"LAND_BACK_BL_01", 1080006},
    {"SWIM_FLOAT_01", 1090001},
    {"SWIM_01", 1090002},
    {"SWIM_BACK_01", 1090003},
    {"SWIM_LEFT_01", 1090004},
    {"SWIM_RIGHT_01", 1090005},
    {"SWIM_DEATH_01", 1090006},
    {"SWIM_DEATH_LOOP_01", 1090007},
    {"MOVE_VECHICLE_01", 1100001},
    {"VECHICLE_CLIP_01", 1100002},
    {"SKILL_JOBCHANGE", 1160001},
    {"CMB_OHAND_WAIT_01", 2040001},
    {"CMB_SHILED_DEF_01", 2170001},
    {"CMB_SHILED_UPDEF_01", 2170002},
    {"CMB_NDMG_01", 2180001},
    {"CMB_UPNDMG_01", 2180002},
    {"CMB_DOWN_01", 2180005},
    {"CMB_KNOCK_START_01", 2180009},
    {"CMB_KNOCK_LOOP_01", 2180010},
    {"CMB_KNOCK_END_01", 2180011},
    {"CMB_DEATH_01", 2200001},
    {"VEHICLE_WALK_01", 4060001},
    {"VEHICLE_LAND_WALK_BL_01", 4080005},
};
constexpr int32_t PLAYER_DEBUG_ANIMATION_COUNT =
    static_cast<int32_t>(sizeof(PLAYER_DEBUG_ANIMATIONS) / sizeof(PLAYER_DEBUG_ANIMATIONS[0]));

// Message 69 gives up on a gatherable farther away than this.
constexpr float PLAYER_COLLECT_DISTANCE = 50.0f;
constexpr int32_t PLAYER_CURSOR_ITEM_ON_SLOT = 7;
constexpr int32_t PLAYER_EVENT_SLOT_ITEM_MODE = 66;
constexpr int32_t PLAYER_SYSTEM_MESSAGE_COMBAT_COLLECT = 119;
constexpr int32_t PLAYER_MANAGED_SOUND_KEY = 4;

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

void CPlayer::CycleDebugAnimation(bool forward)
{
    // The index lives for the whole run and starts past the end of the list.
    static int32_t index = PLAYER_DEBUG_ANIMATION_COUNT;
    const CInputDevice& input = CInputDevice::Get();
    const int32_t step = input.IsPressed(DIK_LMENU) || input.IsPressed(DIK_RMENU) ? 15 : 1;
    const int32_t count = PLAYER_DEBUG_ANIMATION_COUNT;
    index = ((forward ? index + step : index - step) % count + count) % count;
    const SPlayerDebugAnimation& entry = PLAYER_DEBUG_ANIMATIONS[index];
    if (OnMessage(this, ENTM_DEBUG_ANIMATION_QUERY, entry.id, 0) != 0)
        PrintConsole(KTEXT("단축키에니(%d) %s = %d"), index, entry.name, entry.id);
    OnMessage(this, ENTM_SET_ANIMATION, entry.id, 0);
}

void CPlayer::TakeBackWeaponAttack()
{
    if (!m_weaponAttackReady)
        return;
    SetWeaponAttackReady(false);
    PlayerMessageSend(PACKET_CS_ATTACK);
}

bool CPlayer::Collect(const uint64_t* objectIdPointer)
{
    uint64_t objectId = 0;
    std::memcpy(&objectId, objectIdPointer, sizeof(objectId));
    CGameWorld* world = CGameWorld::Exists() ? CGameWorld::Get() : nullptr;
    if (world && world->IsInCollectSet(objectId))
    {
        PlayerMessageSend(PACKET_CS_START_LOOTING);
        return true;
    }
    if (CGameInfo::Exists() && CGameInfo::Get()->GetJobClass() != 0)
    {
        CGameInfo::Get()->ShowSystemMessage(PLAYER_SYSTEM_MESSAGE_COMBAT_COLLECT);
        return true;
    }
    const NiPoint3* at = world ? world->GetCharacterPosition(objectId) : nullptr;
    const NiPoint3 objectPosition = at ? *at : NiPoint3(0.0f, 0.0f, 0.0f);
    if ((objectPosition - GetPosition()).Length() >= PLAYER_COLLECT_DISTANCE)
        return false;
    int32_t x = 0;
    int32_t y = 0;
    if (world)
        world->GetObjectScreenPos(objectId, x, y, false, 2.0f);
    if (UIManager* ui = UIManager::Get())
        ui->OpenWindow(UIID_COLLECT, x, y);
    return true;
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
            PlayerMessageSend(PACKET_CS_PREPARE_ATTACK);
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
            PlayerMessageSend(PACKET_CS_SET_ACTION_TARGET, reinterpret_cast<const void*>(a1));
        break;
    }
    case ENTM_CANCEL_TARGET:
        SetActionTarget(nullptr, false);
        PlayerMessageSend(PACKET_CS_CANCEL_ACTION_TARGET);
        break;
    case ENTM_CANCEL_SKILL:
        if (usingSkill)
            PlayerMessageSend(PACKET_CS_CANCEL_SKILL);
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
            PlayerMessageSend(PACKET_CS_SELECT_ATTACK_TARGET, reinterpret_cast<const void*>(a1));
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
        TakeBackWeaponAttack();
        if (a1 != 0 && !PlayerMessageWindowShown(UIID_TALK) && !m_goingToDestination)
            PlayerMessageSend(PACKET_CS_SELECT_TALK_TARGET, reinterpret_cast<const void*>(a1));
        break;
    case ENTM_DEBUG_NEXT_ANIMATION: CycleDebugAnimation(a1 != 0); break;
    case ENTM_QUEST_BOARD:
        TakeBackWeaponAttack();
        if (a1 != 0 && !PlayerMessageWindowShown(UIID_BOARD))
            PlayerMessageSend(PACKET_CS_SELECT_QUEST_BOARD, reinterpret_cast<const void*>(a1));
        break;
    case ENTM_COLLECT:
        if (current == CST_JUMP || current == CST_FALL || current == CST_VEHICLE_JUMP)
            break;
        PlayerMessageCloseLooting();
        TakeBackWeaponAttack();
        if (a1 != 0 && !Collect(reinterpret_cast<const uint64_t*>(a1)))
            return 0;
        break;
    case ENTM_CONTEXT_MENU:
        if (UIManager* ui = UIManager::Get())
        {
            int x = 0;
            int y = 0;
            ui->GetMousePos(&x, &y);
            if (UIMenu* menu = ui->OpenMenuFor(x, y, nullptr))
            {
                menu->AddItem(KTEXT("거래"));
                menu->AddItem(KTEXT("공격"));
            }
        }
        break;
    case ENTM_LOOT:
        if (CGameInfo::Exists() && CGameInfo::Get()->GetJobClass() < 2)
        {
            TakeBackWeaponAttack();
            if (a1 != 0)
                PlayerMessageSend(PACKET_CS_SELECT_LOOTING_TARGET, reinterpret_cast<const void*>(a1));
        }
        break;
    case ENTM_USE_GROUND_SKILL:
        if (current != CST_JUMP && current != CST_FALL && current != CST_VEHICLE_JUMP && a1 != 0 && CGameInfo::Exists())
        {
            SSkillRequest request;
            request.skillId = static_cast<uint32_t>(CGameInfo::Get()->GetGroundSkill().id);
            request.option = a2 != 0 ? 1 : 0;
            SPacketPosition position;
            std::memcpy(&position, reinterpret_cast<const void*>(a1), sizeof(position));
            PlayerMessageSend(PACKET_CS_USE_SKILL_POSITION, &request, reinterpret_cast<intptr_t>(&position));
        }
        break;
    case ENTM_START_GROUND_TARGET:
        PlayerMessageCloseLooting();
        if (a1 != 0 && CGameWorld::Exists())
        {
            float radius = 0.0f;
            std::memcpy(&radius, reinterpret_cast<const void*>(a1), sizeof(radius));
            CGameWorld::Get()->SetGroundSelection(1, radius);
        }
        if (a2 != 0 && CGameInfo::Exists())
            CGameInfo::Get()->SetGroundSkill(*reinterpret_cast<const SSkillInfo*>(a2));
        break;
    case ENTM_USE_SKILL_ON_TARGET:
    case ENTM_USE_SKILL_ON_SELF:
    case ENTM_CHOOSE_AND_USE_SKILL: {
        PlayerMessageCloseLooting();
        const auto* skill = reinterpret_cast<const SSkillInfo*>(a1);
        // In the air only a skill without a casting time goes off.
        if (skill && (m_vertVelocity == 0.0f || skill->castingTime == 0))
        {
            SSkillRequest request;
            request.skillId = static_cast<uint32_t>(skill->id);
            const int packet = id == ENTM_USE_SKILL_ON_TARGET ? 753 : id == ENTM_USE_SKILL_ON_SELF ? 755 : 754;
            PlayerMessageSend(packet, &request, a2);
        }
        break;
    }
    case ENTM_PREPARE_CRAFT:
    case ENTM_PREPARE_PROCESS:
        PlayerMessageCloseLooting();
        if (a1 != 0 && current != CST_RUN && current != CST_JUMP && current != CST_FALL && current != CST_WALK_BACK &&
            current != CST_VEHICLE_JUMP)
        {
            // The skill record: its id comes first.
            const int32_t skillId = reinterpret_cast<const SSkillInfo*>(a1)->id;
            PlayerMessageSendValue(id == ENTM_PREPARE_CRAFT ? 551 : 560, skillId);
        }
        break;
    case ENTM_USE_ITEM_ON_SELF:
        PlayerMessageCloseLooting();
        PlayerMessageSendValue(PACKET_CS_USE_INVENTORY_ITEM_SELF, a2);
        break;
    case ENTM_USE_ITEM_ON_OBJECT:
        PlayerMessageCloseLooting();
        if (a1 != 0)
            PlayerMessageSendValue(PACKET_CS_USE_INVENTORY_ITEM_OBJECT, a1, a2);
        break;
    case ENTM_USE_ITEM_ON_TARGET:
        PlayerMessageCloseLooting();
        PlayerMessageSendValue(PACKET_CS_USE_INVENTORY_ITEM_ACTION_TARGET, a2);
        break;
    case ENTM_ITEM_SLOT_MODE:
        PlayerMessageCloseLooting();
        if (UIManager* ui = UIManager::Get())
            ui->SetCursor(PLAYER_CURSOR_ITEM_ON_SLOT);
        if (CGameInfo::Exists())
            CGameInfo::Get()->SetUsingSlotItem(static_cast<int32_t>(a2), 1);
        if (UIManager* ui = UIManager::Get())
            ui->SendEvent(UIID_INVENTORY, PLAYER_EVENT_SLOT_ITEM_MODE);
        break;
    case ENTM_USE_ITEM_ON_SLOT:
        if (CGameInfo::Exists() && CGameInfo::Get()->IsUsingSlotItem())
            PlayerMessageSendValue(PACKET_CS_USE_INVENTORY_ITEM_SLOT, CGameInfo::Get()->GetUsingSlotItem(), a1);
        break;
    case ENTM_PLAY_PLAYER_SOUND:
        if (CGameInfo::Exists())
        {
            SoundParam param;
            if (const char* name = CGameInfo::Get()->GetPlayerSound(static_cast<int32_t>(a1), param))
                PlayManagedSound(name, param, PLAYER_MANAGED_SOUND_KEY, 1);
        }
        break;
    case ENTM_UNPREPARE_ATTACK:
    case ENTM_UNPREPARE_ATTACK_SILENT:
        if (m_weaponAttackReady)
        {
            SetWeaponAttackReady(false);
            if (id == ENTM_UNPREPARE_ATTACK)
                PlayerMessageSend(PACKET_CS_ATTACK);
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
