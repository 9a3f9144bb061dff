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

// Here the data argument is the value itself, or an address the message already carried, and is
// passed on unchanged. PlayerMessageSend takes a pointer instead.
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

// The integer must hold the address of a CEntity. Zero and entities that are not a CGameObject
// both give null, so callers need just one test.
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
// The order matters: the stepping in CycleDebugAnimation and the index it prints both follow the
// position in this table.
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
    // OnMoveTo copies the message's memory straight into this record, so the order and size of the
    // four floats must match what the sender lays out.
    float point[3];
    float stopDistance;
};
} // namespace

// A lock without a delay applies at once and can only lengthen the running one: 0.5 s left and a
// new 2 s lock leave 2 s, not 2.5. A delayed lock waits in m_inputLocks until Update has counted
// its delay down.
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
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again. With 38 entries, stepping back 15 from index 3 gives -12, then 26.
    // From the starting index 38, the first single step forward lands on 1 and the first one back
    // on 37.
    index = ((forward ? index + step : index - step) % count + count) % count;
    const SPlayerDebugAnimation& entry = PLAYER_DEBUG_ANIMATIONS[index];
    // A zero reply only suppresses the console line; the animation is set either way.
    if (OnMessage(this, ENTM_DEBUG_ANIMATION_QUERY, entry.id, 0) != 0)
        PrintConsole(KTEXT("단축키에니(%d) %s = %d"), index, entry.name, entry.id);
    OnMessage(this, ENTM_SET_ANIMATION, entry.id, 0);
}

// PACKET_CS_ATTACK goes out here when a prepared attack is dropped, not when one starts. The
// readiness test keeps the packet from being sent when nothing was prepared.
void CPlayer::TakeBackWeaponAttack()
{
    if (!m_weaponAttackReady)
        return;
    SetWeaponAttackReady(false);
    PlayerMessageSend(PACKET_CS_ATTACK);
}

// True means the request was dealt with, even if only by a system message; OnMessage then still
// hands it to the base class. False ends the message there. An object in the world's collect set
// skips the job and distance checks and goes straight to looting.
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
    // A distance of exactly 50 already counts as too far; 49.9 opens the window.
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

// A case that breaks runs its handler first and then passes the message to CPc::OnMessage, while a
// case that returns keeps it from the base class. Changing one into the other therefore changes
// what the base class sees. The state is read once before the switch, so handlers given it work
// with the state at arrival.
intptr_t CPlayer::OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    const int32_t current = m_fsm.GetCurrentStateId();
    const bool usingSkill = current == CST_GATHER || current == CST_SKILL_CAST;
    switch (id)
    {
    case ENTM_START_MOVE_BY_PACKET: OnStartMoveByPacket(); break;
    // These two movement messages are swallowed: they have no effect on the local player and do
    // not reach the base class.
    case ENTM_JUMP_MOVE_BY_PACKET:
    case ENTM_NPC_MOVE: return 0;
    case ENTM_STOP_MOVE_BY_PACKET: OnStopMoveByPacket(); break;
    case ENTM_WARP_MOVE_BY_PACKET: OnWarpMoveByPacket(a1); return 0;
    case ENTM_DAMAGED_BY_NORMAL:
    case ENTM_DAMAGED_BY_SKILL: TargetAttacker(sender); break;
    case ENTM_REQUEST_ATTACK_NORMAL: KASSERT_TEXT(false, "dont use ENTM_REQUEST_ATTACK_NORMAL"); break;
    case ENTM_PREPARE_ATTACK: PrepareAttack(); break;
    case ENTM_CHOOSE_TARGET: ChooseTarget(a1, a2); break;
    case ENTM_CANCEL_TARGET: CancelTarget(); break;
    case ENTM_CANCEL_SKILL: RequestSkillCancel(usingSkill); break;
    case ENTM_HAS_TARGET: return m_pActionTarget != nullptr ? 1 : 0;
    case ENTM_IS_USING_SKILL: return usingSkill ? 1 : 0;
    case ENTM_IS_TARGET: return IsTargetReply(a1);
    case ENTM_CHOOSE_TARGET_AND_ATTACK: ChooseTargetAndAttack(a1, a2); break;
    case ENTM_SELECTION_LOST: OnSelectionLost(); break;
    case ENTM_TOGGLE_ATTACK: ToggleAttack(); break;
    case ENTM_DEAD: StopOnDeath(); break;
    case ENTM_REVIVED: StopOnRevival(); break;
    case ENTM_TALK_TO: TalkTo(a1); break;
    case ENTM_DEBUG_NEXT_ANIMATION: CycleDebugAnimation(a1 != 0); break;
    case ENTM_QUEST_BOARD: OpenQuestBoard(a1); break;
    case ENTM_COLLECT: return OnCollect(current, a1) ? CPc::OnMessage(sender, id, a1, a2) : 0;
    case ENTM_CONTEXT_MENU: OpenContextMenu(); break;
    case ENTM_LOOT: Loot(a1); break;
    case ENTM_USE_GROUND_SKILL: UseGroundSkill(current, a1, a2); break;
    case ENTM_START_GROUND_TARGET: StartGroundTarget(a1, a2); break;
    case ENTM_USE_SKILL_ON_TARGET:
    case ENTM_USE_SKILL_ON_SELF:
    case ENTM_CHOOSE_AND_USE_SKILL: UseSkill(id, a1, a2); break;
    case ENTM_PREPARE_CRAFT:
    case ENTM_PREPARE_PROCESS: PrepareCraft(id == ENTM_PREPARE_CRAFT, current, a1); break;
    case ENTM_USE_ITEM_ON_SELF: UseItemOnSelf(a2); break;
    case ENTM_USE_ITEM_ON_OBJECT: UseItemOnObject(a1, a2); break;
    case ENTM_USE_ITEM_ON_TARGET: UseItemOnTarget(a2); break;
    case ENTM_ITEM_SLOT_MODE: EnterItemSlotMode(static_cast<int32_t>(a2)); break;
    case ENTM_USE_ITEM_ON_SLOT: UseItemOnSlot(a1); break;
    case ENTM_PLAY_PLAYER_SOUND: PlayPlayerSound(static_cast<int32_t>(a1)); break;
    case ENTM_UNPREPARE_ATTACK:
    case ENTM_UNPREPARE_ATTACK_SILENT: UnprepareAttack(id == ENTM_UNPREPARE_ATTACK); break;
    case ENTM_KNOCK_BACK:
    case ENTM_KNOCK_BACK_2: TakeKnockBack(a1); break;
    // The water flag comes from m_bOnWater here, whereas StopOnDeath and UpdateMovementReports
    // derive it from the state id.
    case ENTM_HALT: SendStopReport(m_bOnWater); break;
    case ENTM_LAUNCH_SKILL: HoldForCasting(a1); break;
    case ENTM_GATHER: PlayGatherSound(static_cast<int32_t>(a2)); break;
    case ENTM_MOVE_TO: OnMoveTo(a1, a2); break;
    case ENTM_FOLLOW: OnFollow(a1); break;
    case ENTM_REQUEST_SIT: RequestSit(); break;
    case ENTM_REQUEST_AUTO_MOVE: m_autoRunToggleRequested = true; break;
    case ENTM_END_AUTO_MOVE: EndAutoMove(); break;
    case ENTM_STOP_MOVE_TO: m_stopRequested = true; break;
    case ENTM_SUSPEND_CONTROL: SuspendControl(); return 0;
    case ENTM_PLAY_EVENT_EFFECT_2: OnJobChanged(sender, a1, a2); break;
    case ENTM_LOCK_INPUT:
        // The message carries milliseconds: 500 and 2000 become a delay of 0.5 s and a lock of 2
        // s.
        EnterLockedInput(static_cast<float>(a1) / 1000.0f, static_cast<float>(a2) / 1000.0f);
        return 0;
    default: break;
    }
    return CPc::OnMessage(sender, id, a1, a2);
}

void CPlayer::OnStartMoveByPacket()
{
    PrintConsole("player ENTM_START_MOVE_BY_PACKET");
    m_movedByServer = true;
    m_vertVelocity = 0.0f;
}

void CPlayer::OnStopMoveByPacket()
{
    PrintConsole("player ENTM_STOP_MOVE_BY_PACKET");
    m_movedByServer = false;
    m_vertVelocity = 0.0f;
}

// An empty record changes nothing, yet OnMessage still ends the message. The record is copied out
// before use, which makes no demand on the alignment of the address.
void CPlayer::OnWarpMoveByPacket(intptr_t warpRecord)
{
    PrintConsole("player ENTM_WARP_MOVE_BY_PACKET");
    if (warpRecord == 0)
        return;
    SStopRecord warp;
    std::memcpy(&warp, reinterpret_cast<const void*>(warpRecord), sizeof(warp));
    SetPosition(NiPoint3(warp.position[0], warp.position[1], warp.position[2]));
    // The model turns; the heading kept for steering follows it, as every other turn does.
    FaceDirection(NiPoint3(warp.direction[0], warp.direction[1], 0.0f));
    m_fsm.SetNextStateIfDifferent(HasVehicle() ? CST_VEHICLE_STAND : CST_STAND);
}

void CPlayer::TargetAttacker(CEntity* sender)
{
    // A hit never replaces a target already held, so the player's own choice stands when several
    // attackers strike.
    if (!m_pActionTarget && !m_weaponAttackReady && CGameWorld::Exists())
        if (CGameObject* attacker = PlayerMessageObject(reinterpret_cast<intptr_t>(sender)))
        {
            uint64_t attackerId = CGameWorld::Get()->GetObjectIdOf(attacker);
            if (attackerId != 0)
            {
                RequestTargetState(attackerId);
                // Sent through OnMessage rather than by calling ChooseTarget, so the base class
                // sees the choice too. The id is a local whose address is passed on, valid only
                // while this call runs.
                OnMessage(this, ENTM_CHOOSE_TARGET, reinterpret_cast<intptr_t>(&attackerId),
                          reinterpret_cast<intptr_t>(attacker));
            }
        }
}

void CPlayer::PrepareAttack()
{
    if (m_pActionTarget && !m_weaponAttackReady)
    {
        SetWeaponAttackReady(true);
        PlayerMessageSend(PACKET_CS_PREPARE_ATTACK);
    }
}

void CPlayer::ChooseTarget(intptr_t targetId, intptr_t target)
{
    KASSERT_TEXT(targetId != 0, "arg1");
    CGameObject* object = PlayerMessageObject(target);
    KASSERT_TEXT(object != nullptr, "pGameObject");
    if (!object || targetId == 0)
        return;
    // Readiness survives a switch between targets: with an attack prepared on one object, choosing
    // another keeps it prepared. Choosing a first target starts unprepared.
    SetActionTarget(object, m_pActionTarget ? m_weaponAttackReady : false);
    uint64_t id = 0;
    std::memcpy(&id, reinterpret_cast<const void*>(targetId), sizeof(id));
    GameProxySetTarget(id);
    // While the talk window is up the target changes on the client only and the server is not
    // told.
    if (!PlayerMessageWindowShown(UIID_TALK))
        PlayerMessageSend(PACKET_CS_SET_ACTION_TARGET, reinterpret_cast<const void*>(targetId));
}

// The packet goes out even if no target was held.
void CPlayer::CancelTarget()
{
    SetActionTarget(nullptr, false);
    PlayerMessageSend(PACKET_CS_CANCEL_ACTION_TARGET);
}

void CPlayer::RequestSkillCancel(bool usingSkill)
{
    if (usingSkill)
        PlayerMessageSend(PACKET_CS_CANCEL_SKILL);
}

intptr_t CPlayer::IsTargetReply(intptr_t target)
{
    CGameObject* object = PlayerMessageObject(target);
    KASSERT_TEXT(object != nullptr, "pGameObject");
    // The null test comes first because a null object would otherwise equal an empty
    // m_pActionTarget and be answered with 1.
    return object && object == m_pActionTarget ? 1 : 0;
}

void CPlayer::ChooseTargetAndAttack(intptr_t targetId, intptr_t target)
{
    KASSERT_TEXT(targetId != 0, "arg1");
    CGameObject* object = PlayerMessageObject(target);
    KASSERT_TEXT(object != nullptr, "pGameObject");
    if (!object || targetId == 0)
        return;
    // Repeating the request on the same target with the attack already prepared sends nothing. A
    // new target, or the same one unprepared, gets a single packet that covers both the choice and
    // the attack.
    if (object != m_pActionTarget || !m_weaponAttackReady)
    {
        SetActionTarget(object, true);
        uint64_t id = 0;
        std::memcpy(&id, reinterpret_cast<const void*>(targetId), sizeof(id));
        GameProxySetTarget(id);
        SetWeaponAttackReady(true);
        PlayerMessageSend(PACKET_CS_SELECT_ATTACK_TARGET, reinterpret_cast<const void*>(targetId));
    }
}

void CPlayer::OnSelectionLost()
{
    // The target is going: forgotten without a word to it.
    m_pActionTarget = nullptr;
    // Readiness, the game info's flag and the proxy's target are cleared by hand along with the
    // pointer, so none of them keeps describing the lost object. The server gets no packet from
    // here.
    m_weaponAttackReady = false;
    if (CGameInfo::Exists())
        CGameInfo::Get()->SetHasTarget(false);
    GameProxyClearTarget();
}

void CPlayer::ToggleAttack()
{
    if (m_pActionTarget)
    {
        const bool ready = !m_weaponAttackReady;
        SetWeaponAttackReady(ready);
        // 302 goes out when the attack becomes prepared and 303 when it is taken back. The new
        // value is computed before the setter runs, so the packet matches the change.
        PlayerMessageSend(ready ? 302 : 303);
    }
}

void CPlayer::StopOnDeath()
{
    m_autoRun = false;
    m_stopRequested = true;
    m_movedByServer = false;
    StopFollow();
    const int32_t s = m_fsm.GetStateId();
    // Sent directly because UpdateMovementReports only stamps the time on entering the knock and
    // death states, so no stop would come from there. The water test repeats PlayerIsWaterState,
    // which is local to Player.cpp; the two must stay alike.
    SendStopReport((s >= CST_SWIM_FLOAT && s <= CST_SWIM_JUMP) || s == CST_RIDE_SWIM);
}

void CPlayer::StopOnRevival()
{
    m_autoRun = false;
    m_stopRequested = true;
    // Revival gives back the control that SuspendControl took, which death does not do. No stop
    // report is sent here.
    m_controlSuspended = false;
    m_movedByServer = false;
    StopFollow();
}

// The prepared attack is given up even when no talk request follows, as when the talk window is
// already up or the player is still walking to a destination.
void CPlayer::TalkTo(intptr_t targetId)
{
    TakeBackWeaponAttack();
    if (targetId != 0 && !PlayerMessageWindowShown(UIID_TALK) && !m_goingToDestination)
        PlayerMessageSend(PACKET_CS_SELECT_TALK_TARGET, reinterpret_cast<const void*>(targetId));
}

void CPlayer::OpenQuestBoard(intptr_t boardId)
{
    TakeBackWeaponAttack();
    if (boardId != 0 && !PlayerMessageWindowShown(UIID_BOARD))
        PlayerMessageSend(PACKET_CS_SELECT_QUEST_BOARD, reinterpret_cast<const void*>(boardId));
}

// In the air nothing is done here and the message still goes on to the base class. Otherwise
// looting ends and the prepared attack is taken back before Collect checks anything, so both
// happen even if the object proves too far away.
bool CPlayer::OnCollect(int32_t current, intptr_t objectId)
{
    if (current == CST_JUMP || current == CST_FALL || current == CST_VEHICLE_JUMP)
        return true;
    PlayerMessageCloseLooting();
    TakeBackWeaponAttack();
    return objectId == 0 || Collect(reinterpret_cast<const uint64_t*>(objectId));
}

void CPlayer::OpenContextMenu()
{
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
}

void CPlayer::Loot(intptr_t targetId)
{
    // Only job classes below 2 get a looting packet; for others the prepared attack stays as it is
    // too.
    if (CGameInfo::Exists() && CGameInfo::Get()->GetJobClass() < 2)
    {
        TakeBackWeaponAttack();
        if (targetId != 0)
            PlayerMessageSend(PACKET_CS_SELECT_LOOTING_TARGET, reinterpret_cast<const void*>(targetId));
    }
}

// The second half of ground targeting: the skill id is the one StartGroundTarget stored in the
// game info, so that message has to come first. The message itself brings only the position and
// the option, which is reduced to 0 or 1.
void CPlayer::UseGroundSkill(int32_t current, intptr_t positionRecord, intptr_t option)
{
    if (current != CST_JUMP && current != CST_FALL && current != CST_VEHICLE_JUMP && positionRecord != 0 &&
        CGameInfo::Exists())
    {
        SSkillRequest request;
        request.skillId = static_cast<uint32_t>(CGameInfo::Get()->GetGroundSkill().id);
        request.option = option != 0 ? 1 : 0;
        SPacketPosition position;
        std::memcpy(&position, reinterpret_cast<const void*>(positionRecord), sizeof(position));
        // The position's address travels in the value argument. Request and position are both
        // locals, so neither address outlives this call.
        PlayerMessageSend(PACKET_CS_USE_SKILL_POSITION, &request, reinterpret_cast<intptr_t>(&position));
    }
}

// Both arguments are optional and handled apart: the first points to a float radius for the
// selection on the ground, the second to the skill that UseGroundSkill will send.
void CPlayer::StartGroundTarget(intptr_t radiusValue, intptr_t skillInfo)
{
    PlayerMessageCloseLooting();
    if (radiusValue != 0 && CGameWorld::Exists())
    {
        float radius = 0.0f;
        std::memcpy(&radius, reinterpret_cast<const void*>(radiusValue), sizeof(radius));
        CGameWorld::Get()->SetGroundSelection(1, radius);
    }
    if (skillInfo != 0 && CGameInfo::Exists())
        CGameInfo::Get()->SetGroundSkill(*reinterpret_cast<const SSkillInfo*>(skillInfo));
}

void CPlayer::UseSkill(int32_t id, intptr_t skillInfo, intptr_t target)
{
    PlayerMessageCloseLooting();
    const auto* skill = reinterpret_cast<const SSkillInfo*>(skillInfo);
    // In the air only a skill without a casting time goes off.
    if (skill && (m_vertVelocity == 0.0f || skill->castingTime == 0))
    {
        SSkillRequest request;
        request.skillId = static_cast<uint32_t>(skill->id);
        // The message decides the packet: 753 for the current target, 755 for the player, 754 for
        // choosing and using in one step. A falling player with a skill of casting time 1500 never
        // gets this far, but one with casting time 0 does.
        const int packet = id == ENTM_USE_SKILL_ON_TARGET ? 753 : id == ENTM_USE_SKILL_ON_SELF ? 755 : 754;
        PlayerMessageSend(packet, &request, target);
    }
}

void CPlayer::PrepareCraft(bool craft, int32_t current, intptr_t skillInfo)
{
    PlayerMessageCloseLooting();
    if (skillInfo != 0 && current != CST_RUN && current != CST_JUMP && current != CST_FALL &&
        current != CST_WALK_BACK && current != CST_VEHICLE_JUMP)
    {
        // The skill record: its id comes first.
        const int32_t skillId = reinterpret_cast<const SSkillInfo*>(skillInfo)->id;
        // The skill id itself is the packet's data, not the address of a record. Looting has been
        // ended by now even if the state check refused the craft.
        PlayerMessageSendValue(craft ? 551 : 560, skillId);
    }
}

void CPlayer::UseItemOnSelf(intptr_t item)
{
    PlayerMessageCloseLooting();
    PlayerMessageSendValue(PACKET_CS_USE_INVENTORY_ITEM_SELF, item);
}

void CPlayer::UseItemOnObject(intptr_t objectId, intptr_t item)
{
    PlayerMessageCloseLooting();
    // The object id goes as an address and the item in the value argument, while the self and
    // target variants pass the item as the data.
    if (objectId != 0)
        PlayerMessageSendValue(PACKET_CS_USE_INVENTORY_ITEM_OBJECT, objectId, item);
}

void CPlayer::UseItemOnTarget(intptr_t item)
{
    PlayerMessageCloseLooting();
    PlayerMessageSendValue(PACKET_CS_USE_INVENTORY_ITEM_ACTION_TARGET, item);
}

void CPlayer::EnterItemSlotMode(int32_t item)
{
    PlayerMessageCloseLooting();
    if (UIManager* ui = UIManager::Get())
        ui->SetCursor(PLAYER_CURSOR_ITEM_ON_SLOT);
    // The item is stored before the inventory window gets its event, so a handler there already
    // finds it set. UseItemOnSlot reads it back when a slot is picked.
    if (CGameInfo::Exists())
        CGameInfo::Get()->SetUsingSlotItem(item, 1);
    if (UIManager* ui = UIManager::Get())
        ui->SendEvent(UIID_INVENTORY, PLAYER_EVENT_SLOT_ITEM_MODE);
}

// Does nothing unless EnterItemSlotMode stored an item first: the message names only the slot, and
// the item comes from the game info.
void CPlayer::UseItemOnSlot(intptr_t slot)
{
    if (CGameInfo::Exists() && CGameInfo::Get()->IsUsingSlotItem())
        PlayerMessageSendValue(PACKET_CS_USE_INVENTORY_ITEM_SLOT, CGameInfo::Get()->GetUsingSlotItem(), slot);
}

void CPlayer::PlayPlayerSound(int32_t soundId)
{
    if (CGameInfo::Exists())
    {
        SoundParam param;
        // The lookup returns the sound's name and takes param along for the playback settings; a
        // null name means no sound is played.
        if (const char* name = CGameInfo::Get()->GetPcMessageSound(soundId, param))
            PlayManagedSound(name, param, PLAYER_MANAGED_SOUND_KEY, 1);
    }
}

void CPlayer::UnprepareAttack(bool tellServer)
{
    if (m_weaponAttackReady)
    {
        SetWeaponAttackReady(false);
        // The silent message drops readiness on the client only, so the server hears nothing of
        // it.
        if (tellServer)
            PlayerMessageSend(PACKET_CS_ATTACK);
    }
}

void CPlayer::TakeKnockBack(intptr_t knockRecord)
{
    if (knockRecord == 0)
        return;
    SKnockRecord knock;
    std::memcpy(&knock, reinterpret_cast<const void*>(knockRecord), sizeof(knock));
    m_moveVelocity = NiPoint3(knock.direction[0], knock.direction[1], knock.direction[2]) * knock.speed;
    // The sideways and upward parts are kept apart: direction (0.6, 0.8, 0.5) at speed 100 gives
    // (60, 80, 0), and the rise comes only from the record's vertical speed. Leaving z in would
    // count height twice.
    m_moveVelocity.z = 0.0f;
    m_vertVelocity = knock.verticalSpeed;
}

void CPlayer::HoldForCasting(intptr_t skillRecord)
{
    // A skill with a casting time holds the player where it stands while it is launched.
    if (skillRecord != 0 && CGameInfo::Exists())
    {
        int32_t skillId = 0;
        std::memcpy(&skillId, reinterpret_cast<const void*>(skillRecord), sizeof(skillId));
        const SSkillInfo* skill = CGameInfo::Get()->FindSkillInfo(skillId);
        // An unknown skill or one without a casting time leaves the movement alone, so instant
        // skills can be launched on the run.
        if (skill && skill->castingTime != 0)
            m_moveVelocity = NiPoint3(0.0f, 0.0f, 0.0f);
    }
}

void CPlayer::PlayGatherSound(int32_t skillId)
{
    if (m_vertVelocity == 0.0f)
        PlaySkillSound(skillId);
}

void CPlayer::OnMoveTo(intptr_t moveRecord, intptr_t targetIdValue)
{
    if (moveRecord == 0)
        return;
    SPlayerMoveToRecord record;
    std::memcpy(&record, reinterpret_cast<const void*>(moveRecord), sizeof(record));
    uint64_t targetId = 0;
    // The target is optional: without one the walk goes to the bare point with target id 0.
    if (targetIdValue != 0)
        std::memcpy(&targetId, reinterpret_cast<const void*>(targetIdValue), sizeof(targetId));
    MoveTo(NiPoint3(record.point[0], record.point[1], record.point[2]), record.stopDistance, targetId);
}

void CPlayer::OnFollow(intptr_t objectIdValue)
{
    KASSERT_TEXT(objectIdValue != 0, "arg1");
    if (objectIdValue != 0)
    {
        uint64_t objectId = 0;
        std::memcpy(&objectId, reinterpret_cast<const void*>(objectIdValue), sizeof(objectId));
        Follow(objectId);
    }
}

void CPlayer::RequestSit()
{
    // The exact comparison with zero works because Update clamps the cooldown to 0. Requests
    // within a second of an accepted one are dropped, not queued.
    if (m_sitToggleCooldown == 0.0f)
    {
        m_sitToggleCooldown = SIT_TOGGLE_SPACING;
        m_sitToggleRequested = true;
    }
}

void CPlayer::EndAutoMove()
{
    // This raises the same toggle request as ENTM_REQUEST_AUTO_MOVE, so it must be raised only
    // while automatic running is on; otherwise it would ask for a start.
    if (m_autoRun)
        m_autoRunToggleRequested = true;
}

// OnMessage returns right after this, so the base class never sees the message. The suspension
// lasts beyond this call; StopOnRevival is one place that lifts it.
void CPlayer::SuspendControl()
{
    m_autoRun = false;
    m_stopRequested = true;
    m_controlSuspended = true;
    StopFollow();
}

void CPlayer::OnJobChanged(CEntity* sender, intptr_t a1, intptr_t a2)
{
    // The job line changed: the player lets its action target go, then plays the effect.
    if (m_pActionTarget)
        OnMessage(sender, ENTM_CANCEL_TARGET, a1, a2);
}
