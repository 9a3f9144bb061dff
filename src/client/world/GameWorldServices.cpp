// The world's services on objects named by id: the network, the game proxy, scripts and windows
// never hold game objects, they ask the world to send the object of an id one entity message.
// Each service records what it sent for the world's observers (tests and tools), then delivers
// the message to the object with the record or value the object reads.
#include "client/world/GameWorld.h"

#include "client/game/GameInfo.h"
#include "client/objects/Character.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/render/Camera.h"
#include "client/util/Assert.h"

#include <cmath>

// Turns requests keyed by object id into entity messages. A service that changes state first
// updates the world's own entry, then notes the message or call, and last hands it to
// DeliverToObject, which tests that the id is in sight, resolves it here and returns the object's
// reply. The player's id resolves to m_pPlayer and other ids through the game object lookup; both
// can give null, so callers test the pointer. The movement services also keep the latest record of
// each id in m_lastMoves, m_lastStops and m_lastKnocks.
CGameBaseObject* CGameWorld::FindServiceTarget(uint64_t objectId) const
{
    if (IsPlayer(objectId))
        return m_pPlayer;
    return FindGameObjectById(objectId);
}

// A return of 0 can mean an id out of sight, an object that is not built or a handler that
// answered 0, so the result alone does not tell a caller whether the message arrived.
intptr_t CGameWorld::DeliverToObject(uint64_t objectId, CEntity* sender, int32_t message, intptr_t arg1, intptr_t arg2)
{
    // The sight test is needed for the player too: FindServiceTarget gives m_pPlayer without
    // asking whether the id is in sight.
    if (FindGameObject(objectId) == nullptr)
    {
        DebugTrace("CGameWorld: message %d for object %llu that is not in sight", message,
                   static_cast<unsigned long long>(objectId));
        return 0;
    }
    // An id in sight whose object is not built (tools that follow only the protocol) gets the
    // recording alone.
    CGameBaseObject* object = FindServiceTarget(objectId);
    return object ? object->OnMessage(sender, message, arg1, arg2) : 0;
}

CCharacter* CGameWorld::FindCharacter(uint64_t objectId) const
{
    // dynamic_cast of a null pointer gives null, so a missing object and one that is not a
    // character look the same to the caller.
    return dynamic_cast<CCharacter*>(FindServiceTarget(objectId));
}

void CGameWorld::SetCombatStance(uint64_t objectId, bool on)
{
    // The world's entry takes the stance before the message goes out, so it is current when the
    // object handles it, and it changes even if the object itself is not built.
    if (SWorldObject* object = FindObject(objectId))
        object->combatMode = on;
    RecordObjectMessage(objectId, ENTM_COMBAT_MODE, on ? 1 : 0);
    DeliverToObject(objectId, nullptr, ENTM_COMBAT_MODE, on ? 1 : 0, 0);
}

void CGameWorld::ShowMakingResult(uint64_t objectId, bool keep)
{
    RecordObjectMessage(objectId, ENTM_CRAFT_END, keep ? 1 : 0);
    DeliverToObject(objectId, nullptr, ENTM_CRAFT_END, keep ? 1 : 0, 0);
}

void CGameWorld::SetDirectionByPacket(uint64_t objectId, const SDirectionRecord& direction)
{
    if (FindGameObject(objectId) == nullptr)
    {
        // DeliverToObject repeats the failed lookup and returns before it uses the arguments. The
        // call serves only to trace the missed message, so it carries no record.
        DeliverToObject(objectId, this, ENTM_DELAY_NPC_MOVE, 0, 0);
        return;
    }
    RecordCall("SetDirectionByPacket", objectId,
               {direction.value, EntityFloatArg(direction.direction[0]), EntityFloatArg(direction.direction[1]),
                EntityFloatArg(direction.direction[2])});
    RecordObjectMessage(objectId, ENTM_DELAY_NPC_MOVE, direction.value);
    DeliverToObject(objectId, this, ENTM_DELAY_NPC_MOVE, EntityRecordArg(direction), 0);
}

void CGameWorld::StartMoveByPacket(uint64_t objectId, const SMoveRecord& move)
{
    if (FindObject(objectId) != nullptr)
    {
        // Only the latest move of an object is kept. The test above keeps ids without a world
        // entry out of the container, since indexing it would insert them.
        m_lastMoves[objectId] = move;
        RecordObjectMessage(objectId, ENTM_DELAY_START_MOVE_BY_PACKET, move.time, move.moveType);
    }
    DeliverToObject(objectId, this, ENTM_DELAY_START_MOVE_BY_PACKET, EntityRecordArg(move), 0);
}

void CGameWorld::StopMoveByPacket(uint64_t objectId, const SStopRecord& stop)
{
    if (FindObject(objectId) != nullptr)
    {
        m_lastStops[objectId] = stop;
        RecordObjectMessage(objectId, ENTM_DELAY_STOP_MOVE_BY_PACKET, stop.time, stop.stopType);
    }
    DeliverToObject(objectId, this, ENTM_DELAY_STOP_MOVE_BY_PACKET, EntityRecordArg(stop), 0);
}

void CGameWorld::JumpByPacket(uint64_t objectId, const SJumpRecord& jump)
{
    if (FindObject(objectId) != nullptr)
    {
        // Jumps share m_lastMoves with walks: a jump replaces the object's last move there, and a
        // later StartMoveByPacket replaces the jump.
        m_lastMoves[objectId] = jump.move;
        RecordObjectMessage(objectId, ENTM_DELAY_JUMP_MOVE_BY_PACKET, jump.move.moveType, jump.delay);
    }
    // The object queues the move record at the head of the jump record.
    DeliverToObject(objectId, this, ENTM_DELAY_JUMP_MOVE_BY_PACKET, EntityRecordArg(jump.move), 0);
}

void CGameWorld::PushByPacket(uint64_t objectId, const SServerKnockRecord& knock)
{
    if (FindGameObject(objectId) != nullptr)
    {
        m_lastKnocks[objectId] = knock;
        RecordObjectMessage(objectId, ENTM_DELAY_KNOCK_BACK, knock.value);
    }
    // The object copies an SKnockRecord from the start of the server's record, so that one may be
    // longer but never shorter. The check covers the size only; the order of the leading fields
    // must be kept by hand.
    static_assert(sizeof(SServerKnockRecord) >= sizeof(SKnockRecord), "the object copies its knock record");
    DeliverToObject(objectId, this, ENTM_DELAY_KNOCK_BACK, EntityRecordArg(knock), 0);
}

void CGameWorld::EndKnockByPacket(uint64_t objectId, const SKnockReleaseRecord& release)
{
    if (FindGameObject(objectId) != nullptr)
    {
        RecordCall("EndKnockByPacket", objectId,
                   {release.value, EntityFloatArg(release.position[0]), EntityFloatArg(release.position[1]),
                    EntityFloatArg(release.position[2])});
        RecordObjectMessage(objectId, ENTM_DELAY_FORCE_STAND, release.value);
    }
    // The release record stands in for a position record, so a field added to only one of them
    // stops the build here. Fields swapped within one of them would not be noticed.
    static_assert(sizeof(SKnockReleaseRecord) == sizeof(SPositionRecord), "the object copies a position record");
    DeliverToObject(objectId, this, ENTM_DELAY_FORCE_STAND, EntityRecordArg(release), 0);
}

void CGameWorld::PlayActionById(uint64_t objectId, int32_t action)
{
    if (FindGameObject(objectId))
        RecordCall("PlayActionById", objectId, {action});
    DeliverToObject(objectId, this, ENTM_PLAY_ACTION, action, 0);
}

void CGameWorld::SetModelSize(uint64_t objectId, float scale, bool fade)
{
    const int32_t message = fade ? ENTM_SET_TARGET_SCALE_FACTOR : ENTM_SET_SCALE_FACTOR;
    // The scale is noted through EntityFloatArg but sent through EntityRecordArg. The two forms
    // are not interchangeable: the object's handler expects the second.
    RecordObjectMessage(objectId, message, EntityFloatArg(scale));
    DeliverToObject(objectId, this, message, EntityRecordArg(scale), 0);
}

void CGameWorld::SetModelToPcForm(uint64_t objectId, const SPcShape& look)
{
    if (SWorldObject* object = FindObject(objectId))
    {
        // The player's entry keeps its kind; another object counts as a PC from here on, before
        // its new look is sent.
        if (!IsPlayer(objectId))
            object->kind = OBJECT_KIND_PC;
        RecordCall("SetModelToPcForm", objectId, {look.tribe, look.gender});
        RecordObjectMessage(objectId, ENTM_MODEL_BY_APPEARANCE, reinterpret_cast<intptr_t>(&look));
    }
    DeliverToObject(objectId, nullptr, ENTM_MODEL_BY_APPEARANCE, EntityRecordArg(look), 0);
}

void CGameWorld::SetModelToNpcForm(uint64_t objectId, int32_t modelId)
{
    if (SWorldObject* object = FindObject(objectId))
        object->modelId = modelId;
    RecordObjectMessage(objectId, ENTM_MODEL_BY_ID, modelId);
    DeliverToObject(objectId, nullptr, ENTM_MODEL_BY_ID, modelId, 0);
}

void CGameWorld::SendDeveloperMonsterSetup(int32_t modelId, int32_t value, uint64_t objectId)
{
    RecordObjectMessage(objectId, ENTM_CHANGE_MODEL, modelId, value);
    DeliverToObject(objectId, nullptr, ENTM_CHANGE_MODEL, modelId, value);
}

void CGameWorld::SetTransparency(uint64_t objectId, float transparency, bool fade)
{
    const int32_t message = fade ? ENTM_SET_TARGET_ALPHA : ENTM_SET_ALPHA;
    RecordObjectMessage(objectId, message, EntityFloatArg(transparency));
    DeliverToObject(objectId, nullptr, message, EntityRecordArg(transparency), 0);
}

void CGameWorld::SetModelColour(uint64_t objectId, const uint8_t color[3])
{
    uint8_t bytes[3] = {color[0], color[1], color[2]};
    const int64_t tinted = (bytes[0] != 0 || bytes[1] != 0 || bytes[2] == 0) ? 1 : 0;
    // The first byte goes lowest: {1, 2, 3} gives 1 + 512 + 196608 = 197121. This number is for
    // the note only; the object gets the bytes themselves.
    const int64_t rgb = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
    RecordObjectMessage(objectId, ENTM_SET_LIGHT_TINT, tinted, rgb);
    // The argument is the address of a local array that ends with this function, so a handler has
    // to read the three bytes during the call and must not keep the pointer.
    DeliverToObject(objectId, nullptr, ENTM_SET_LIGHT_TINT, static_cast<intptr_t>(tinted),
                    reinterpret_cast<intptr_t>(bytes));
}

void CGameWorld::EndLooting(uint64_t objectId)
{
    RecordObjectMessage(objectId, ENTM_GATHER_END);
    DeliverToObject(objectId, this, ENTM_GATHER_END, 0, 0);
    // Auto loot is reset whichever object the call names and whether or not the message reached
    // it.
    if (CGameInfo::Exists())
        CGameInfo::Get()->SetAutoLoot(0, 0);
}

void CGameWorld::NotifyResurrected(uint64_t objectId)
{
    if (SWorldObject* object = FindObject(objectId))
        object->dead = false;
    RecordObjectMessage(objectId, ENTM_REVIVED);
    DeliverToObject(objectId, this, ENTM_REVIVED, 0, 0);
}

void CGameWorld::SitDown(uint64_t objectId, int32_t value)
{
    RecordObjectMessage(objectId, ENTM_DELAY_SIT_DOWN, value);
    DeliverToObject(objectId, this, ENTM_DELAY_SIT_DOWN, value, 0);
}

void CGameWorld::StandUp(uint64_t objectId, int32_t value)
{
    RecordObjectMessage(objectId, ENTM_DELAY_STAND_UP, value);
    DeliverToObject(objectId, this, ENTM_DELAY_STAND_UP, value, 0);
}

void CGameWorld::SetVehicle(uint64_t objectId, bool mount, int32_t rideId)
{
    // Id 0 counts as the player for this note only; the message below still goes out under the id
    // as given.
    if (IsPlayer(objectId) || objectId == 0)
        m_lastPlayerMessage = mount ? ENTM_MOUNT : ENTM_DISMOUNT;
    const int32_t message = mount ? ENTM_MOUNT : ENTM_DISMOUNT;
    // A dismount drops the ride id: mount false with rideId 7 notes and sends 0.
    const int32_t value = mount ? rideId : 0;
    RecordObjectMessage(objectId, message, value, 0);
    DeliverToObject(objectId, this, message, value, 0);
}

void CGameWorld::PlaySoundById(uint64_t objectId, int32_t soundId)
{
    RecordObjectMessage(objectId, ENTM_PLAY_CALL_SOUND, soundId);
    // The object has to be its own sender, and DeliverToObject takes the sender before it has
    // looked the object up. So an id out of sight goes through it for the trace alone, and one in
    // sight is resolved and messaged directly.
    if (FindGameObject(objectId) == nullptr)
    {
        DeliverToObject(objectId, nullptr, ENTM_PLAY_CALL_SOUND, soundId, 0);
        return;
    }
    if (CGameBaseObject* object = FindServiceTarget(objectId))
        object->OnMessage(object, ENTM_PLAY_CALL_SOUND, soundId, 0);
}

void CGameWorld::SetStreamGaugeState(uint64_t objectId, int32_t flag)
{
    RecordObjectMessage(objectId, ENTM_HIT_KIND_OVERRIDE, flag);
    DeliverToObject(objectId, nullptr, ENTM_HIT_KIND_OVERRIDE, flag, 0);
}

void CGameWorld::RemoveObjectEffect(int64_t objectId, int32_t effectHandle)
{
    // A handle of -1 stands for no effect, so callers can pass on what a buff removal returned
    // without testing it.
    if (effectHandle == -1)
        return;
    // Noted before the sight test, so observers also see removals for ids that are not in sight.
    if (m_bRecording)
        m_removedEffects.emplace_back(objectId, effectHandle);
    const uint64_t id = static_cast<uint64_t>(objectId);
    if (FindGameObject(id) == nullptr)
    {
        DeliverToObject(id, nullptr, ENTM_STOP_EFFECTS, effectHandle, 1);
        return;
    }
    if (CGameBaseObject* object = FindServiceTarget(id))
        object->OnMessage(object, ENTM_STOP_EFFECTS, effectHandle, 1);
}

void CGameWorld::SetHelmetDisplay(uint64_t objectId, uint8_t mode)
{
    RecordObjectMessage(objectId, ENTM_SET_HELMET_SWITCH, mode);
    DeliverToObject(objectId, nullptr, ENTM_SET_HELMET_SWITCH, mode, 0);
}

void CGameWorld::SetCharacterSpeed(uint64_t objectId, float speed)
{
    RecordObjectMessage(objectId, ENTM_SET_ANI_RATIO, EntityFloatArg(speed));
    DeliverToObject(objectId, this, ENTM_SET_ANI_RATIO, EntityRecordArg(speed), 0);
}

void CGameWorld::StartContinuousAction(uint64_t objectId, int32_t value)
{
    RecordObjectMessage(objectId, ENTM_PLAY_ANIMATION_EFFECTS, value);
    // Only characters take this message. For another object, or none, nothing is sent and, unlike
    // in DeliverToObject, nothing is traced.
    if (CCharacter* character = FindCharacter(objectId))
        character->OnMessage(this, ENTM_PLAY_ANIMATION_EFFECTS, value, 0);
}

void CGameWorld::EndContinuousAction(uint64_t objectId)
{
    RecordObjectMessage(objectId, ENTM_FALL_OR_STAND_2);
    if (CCharacter* character = FindCharacter(objectId))
        character->OnMessage(this, ENTM_FALL_OR_STAND_2, 0, 0);
}

bool CGameWorld::GetObjectScreenPos(uint64_t objectId, int32_t& x, int32_t& y, bool useMessageHeight,
                                    float height) const
{
    x = 0;
    y = 0;
    // The sight test comes first because FindServiceTarget alone would give the player even when
    // its id is not in sight.
    CGameBaseObject* object = FindGameObject(objectId) ? FindServiceTarget(objectId) : nullptr;
    if (object == nullptr || m_pCamera == nullptr)
        return false;
    // The object's answer replaces the height passed in. It comes back as an integer, so it has no
    // fraction.
    if (useMessageHeight)
        height = static_cast<float>(object->OnMessage(nullptr, ENTM_GET_HEIGHT, 0, 0));
    NiPoint3 point = object->GetPosition();
    point.z += height;
    float screenX = 0.0f;
    float screenY = 0.0f;
    // Positions come from the server: a projection that is not a pixel of the screen (NaN, far
    // beyond it) gives no place rather than an integer out of range.
    constexpr float limit = 1.0e6f;
    // The comparisons are negated because a comparison with NaN is false: !(NaN < limit) is true
    // and turns it away, where NaN >= limit would let it through to the casts below.
    if (!m_pCamera->WorldToScreen(point, screenX, screenY) || !(std::fabs(screenX) < limit) ||
        !(std::fabs(screenY) < limit))
        return false;
    // The cast cuts toward zero: 639.9 becomes 639 and -0.5 becomes 0. A call that failed earlier
    // leaves both results at 0.
    x = static_cast<int32_t>(screenX);
    y = static_cast<int32_t>(screenY);
    return true;
}
