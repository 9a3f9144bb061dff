// The server's commands on objects in sight (action, look, relation, model, size, transparency,
// colour, effects, sounds, job choice, continuous action, macro camera, image) and the packets
// that change one object's direction, posture, mount, continuous effects, knock-back or helmet.
#include "client/net/SeparateHandler.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/PacketBytes.h"
#include "client/net/ProxyAccess.h"
#include "client/net/ServerInputReport.h"
#include "client/objects/EntityMessages.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{

// Decodes packet fields at fixed byte offsets and passes them on at once, either to a GameProxy
// function or straight to the world object. The world, the game info and the UI manager are looked
// up anew for each packet that needs them; when one is missing, the step that depends on it is
// skipped. The handlers keep no state of their own between packets. The look offsets count from
// the start of the look record at 10: 10 + 136 puts the scale at 146, the transparency at 150 and
// the colour at 155.
constexpr uint32_t COMMANDS_LOOK_OFFSET = 10;
constexpr uint32_t COMMANDS_LOOK_SCALE = COMMANDS_LOOK_OFFSET + 136;
constexpr uint32_t COMMANDS_LOOK_TRANSPARENCY = COMMANDS_LOOK_OFFSET + 140;
constexpr uint32_t COMMANDS_LOOK_COLOUR = COMMANDS_LOOK_OFFSET + 145;
constexpr uint32_t COMMANDS_LIFE_JOB_TEXT = 12;
constexpr uint32_t COMMANDS_DEF_LIST_HEAD = 4;
constexpr int32_t COMMANDS_GROUND_EFFECT_KIND = 3;

// Takes three consecutive floats, 12 bytes in all, so a vector at 10 ends where the next field
// starts at 22.
void CommandsReadVector(const uint8_t* p, float out[3])
{
    out[0] = ReadLEF32(p);
    out[1] = ReadLEF32(p + 4);
    out[2] = ReadLEF32(p + 8);
}

// A direction from the server should be of unit length; another one is reported (once) and
// still applied.
void CommandsCheckDirection(const float d[3])
{
    // (0.6, 0.8, 0) has length 1 and passes; (1, 1, 0) has length 1.414 and is reported. The
    // vector is not normalised, so callers go on with the server's numbers.
    if (!AlmostSame(1.0f, std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])))
        SERVER_INPUT_REPORT("AlmostSame(1.0f, dir.Length()): dir(%.3f %.3f %.3f)", d[0], d[1], d[2]);
}

// Answers false while there is no game info, so a caller that leaves out the player's own object
// then treats every id as somebody else's.
bool CommandsIsPlayer(uint64_t objectId)
{
    const CGameInfo* info = ProxyGameInfo();
    return info != nullptr && info->GetPlayerId() == objectId;
}

// The layout of 196, and of 197 with the fourth knock value.
void CommandsKnock(const uint8_t* packet, bool blown)
{
    CGameWorld* world = ProxyGameWorld();
    if (world == nullptr)
        return;
    // The record's order is not the packet's: the floats at 42, 46 and 34 become knock[0],
    // knock[1] and knock[2], and the integer lying between them at 38 becomes value.
    SServerKnockRecord knock;
    knock.value = ReadLEI32(packet + 38);
    CommandsReadVector(packet + 10, knock.position);
    CommandsReadVector(packet + 22, knock.direction);
    CommandsCheckDirection(knock.direction);
    knock.knock[0] = ReadLEF32(packet + 42);
    knock.knock[1] = ReadLEF32(packet + 46);
    knock.knock[2] = ReadLEF32(packet + 34);
    // Only the blown-away packet is read at 50; for a pushed one the last field read ends at byte
    // 49 and the fourth value is 0.
    knock.knock[3] = blown ? ReadLEF32(packet + 50) : 0.0f;
    world->PushByPacket(ReadId64(packet + 2), knock);
}

} // namespace

// ---- server commands

void CSeparateHandler::sc_do_action(const uint8_t* packet, uint32_t)
{
    GameProxyPlayServerAction(ReadId64(packet + 2), ReadLEI32(packet + 10), ReadLEF32(packet + 14));
}

// Scale, transparency and colour lie 136, 140 and 145 bytes after the start of the look. The
// enter-sight packet of a character (look at 40, so 176, 180, 185) and its changed-to-PC record
// (look at 1, so 137, 141, 146) use the same spacing, so a layout change has to be made in all
// three.
void CSeparateHandler::sc_changed_pc_appearance(const uint8_t* packet, uint32_t)
{
    CGameWorld* world = ProxyGameWorld();
    if (world == nullptr)
        return;
    const uint64_t id = ReadId64(packet + 2);
    const SPcShape look = SPcShape::FromAppearanceRecord(packet + COMMANDS_LOOK_OFFSET, CHARACTER_LOOK_SIZE);
    world->SetWeaponsAndAppearance(id, look);
    world->SetModelSize(id, ReadLEF32(packet + COMMANDS_LOOK_SCALE), true);
    world->SetTransparency(id, ReadLEF32(packet + COMMANDS_LOOK_TRANSPARENCY), false);
    world->SetModelColour(id, packet + COMMANDS_LOOK_COLOUR);
}

void CSeparateHandler::sc_do_relation(const uint8_t* packet, uint32_t)
{
    const int32_t relation = ReadLEI32(packet + 10);
    DebugTrace("PACKET_SC_DO_RELATION %d ", relation);
    if (CGameWorld* world = ProxyGameWorld())
        world->UpdateRelation(ReadId64(packet + 2), relation);
}

// The packet has the layout of sc_changed_pc_appearance, but only the look, the transparency and
// the colour are handed on here, not the scale.
void CSeparateHandler::sc_change_model_to_pc(const uint8_t* packet, uint32_t)
{
    const SPcShape look = SPcShape::FromAppearanceRecord(packet + COMMANDS_LOOK_OFFSET, CHARACTER_LOOK_SIZE);
    GameProxyChangeModelToPc(look, ReadId64(packet + 2), ReadLEF32(packet + COMMANDS_LOOK_TRANSPARENCY),
                             packet + COMMANDS_LOOK_COLOUR);
}

void CSeparateHandler::sc_change_model_to_npc(const uint8_t* packet, uint32_t)
{
    GameProxyChangeModelToNpc(ReadLEI32(packet + 10), ReadId64(packet + 2));
}

void CSeparateHandler::sc_model_scale(const uint8_t* packet, uint32_t)
{
    GameProxySetModelSize(ReadId64(packet + 2), ReadLEF32(packet + 10), packet[14]);
}

void CSeparateHandler::sc_model_transparency(const uint8_t* packet, uint32_t)
{
    GameProxySetModelTransparency(ReadId64(packet + 2), ReadLEF32(packet + 10), packet[14]);
}

void CSeparateHandler::sc_model_color(const uint8_t* packet, uint32_t)
{
    if (CGameWorld* world = ProxyGameWorld())
        world->SetModelColour(ReadId64(packet + 2), packet + 10);
}

void CSeparateHandler::sc_call_effect(const uint8_t* packet, uint32_t)
{
    const int32_t effect = ReadLEI32(packet + 10);
    DebugTrace("PACKET_SC_CALL_EFFECT %d", effect);
    GameProxyPlayServerEffect(ReadId64(packet + 2), effect);
}

void CSeparateHandler::sc_call_ground_effect(const uint8_t* packet, uint32_t)
{
    CGameWorld* world = ProxyGameWorld();
    if (world == nullptr)
        return;
    // The first two coordinates arrive as whole numbers and only the third as a float. Reading all
    // three as floats would turn an integer such as 100 into a value close to zero.
    const float position[3] = {static_cast<float>(ReadLEI32(packet + 2)), static_cast<float>(ReadLEI32(packet + 6)),
                               ReadLEF32(packet + 10)};
    // The packet carries no direction, so the effect gets a fixed unit vector along the second
    // axis.
    const float facing[3] = {0.0f, 1.0f, 0.0f};
    world->CreateObjectAtPosition(ReadLEI32(packet + 14), COMMANDS_GROUND_EFFECT_KIND, position, facing, 1);
}

void CSeparateHandler::sc_call_sound(const uint8_t* packet, uint32_t)
{
    GameProxyPlayServerSound(ReadId64(packet + 2), ReadLEI32(packet + 10));
}

void CSeparateHandler::sc_choose_combat_job(const uint8_t*, uint32_t)
{
    // Nothing is queued: if the UI manager does not exist when the packet arrives, the window is
    // not opened later.
    if (UIManager* ui = UIManager::IsCreated() ? UIManager::Get() : nullptr)
        ui->OpenWindow(UIID_CHOICE_COMBAT_JOB);
}

void CSeparateHandler::sc_choose_life_job(const uint8_t* packet, uint32_t length)
{
    const CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    // The talk text fills the packet after its head and need not end in a zero.
    const std::string text = ReadText(packet + COMMANDS_LIFE_JOB_TEXT, length - COMMANDS_LIFE_JOB_TEXT);
    GameProxyShowNpcTalk(info->GetPlayerId(), text.c_str());
}

void CSeparateHandler::sc_start_continuous_action(const uint8_t* packet, uint32_t)
{
    const int32_t value = ReadLEI32(packet + 10);
    DebugTrace("PACKET_SC_START_CONTINUOUS_ACTION %f", static_cast<double>(value));
    if (CGameWorld* world = ProxyGameWorld())
        world->StartContinuousAction(ReadId64(packet + 2), value);
}

void CSeparateHandler::sc_stop_continuous_action(const uint8_t* packet, uint32_t)
{
    if (CGameWorld* world = ProxyGameWorld())
        world->EndContinuousAction(ReadId64(packet + 2));
}

void CSeparateHandler::sc_macro_camera(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    // The index comes from the server: one the camera table lacks is reported once, no dialog.
    const int32_t index = ReadLEI32(packet + 2);
    // With 5 cameras, 0 to 4 pass and 5 or -1 is turned away before it can be used as an index.
    if (index < 0 || static_cast<size_t>(index) >= info->GetMacroCameraCount())
    {
        SERVER_INPUT_REPORT("sc_macro_camera: no macro camera %d", index);
        return;
    }
    info->PlayMacroCamera(index);
}

void CSeparateHandler::sc_show_image(const uint8_t* packet, uint32_t)
{
    GameProxyShowServerImage(ReadLEI32(packet + 2), ReadLEI32(packet + 6));
}

// ---- object state

void CSeparateHandler::sc_direction(const uint8_t* packet, uint32_t)
{
    const uint64_t id = ReadId64(packet + 2);
    SDirectionRecord direction;
    CommandsReadVector(packet + 10, direction.direction);
    direction.value = ReadLEI32(packet + 22);
    // The check stands before the world lookup, so an odd direction is reported even when there is
    // no world to apply it to.
    CommandsCheckDirection(direction.direction);
    DebugTrace("sc_direction dir(%.3f %.3f %.3f) %d", direction.direction[0], direction.direction[1],
               direction.direction[2], direction.value);
    if (CommandsIsPlayer(id))
        DebugTrace("sc_direction Player");
    if (CGameWorld* world = ProxyGameWorld())
        world->SetDirectionByPacket(id, direction);
}

void CSeparateHandler::sc_sat(const uint8_t* packet, uint32_t)
{
    // The player's own posture is driven locally.
    const uint64_t id = ReadId64(packet + 2);
    // Without game info the player cannot be recognised, and the posture is then applied to
    // whatever id the packet names. sc_stood_up follows the same rule, and the two must agree or
    // the player could be sat down by one packet and not raised by the other.
    if (CGameWorld* world = ProxyGameWorld(); world != nullptr && !CommandsIsPlayer(id))
        world->SitDown(id, ReadLEI32(packet + 10));
}

void CSeparateHandler::sc_stood_up(const uint8_t* packet, uint32_t)
{
    const uint64_t id = ReadId64(packet + 2);
    if (CGameWorld* world = ProxyGameWorld(); world != nullptr && !CommandsIsPlayer(id))
        world->StandUp(id, ReadLEI32(packet + 10));
}

// Mounting and dismounting share SetVehicle; the flag tells them apart, and only mounting passes
// the value from offset 10. A mounted record in a sight-extend tail makes the same call, so an
// object that enters sight already mounted ends up in the same state.
void CSeparateHandler::sc_mounted(const uint8_t* packet, uint32_t)
{
    if (CGameWorld* world = ProxyGameWorld())
        world->SetVehicle(ReadId64(packet + 2), true, ReadLEI32(packet + 10));
}

void CSeparateHandler::sc_dismounted(const uint8_t* packet, uint32_t)
{
    if (CGameWorld* world = ProxyGameWorld())
        world->SetVehicle(ReadId64(packet + 2), false);
}

void CSeparateHandler::sc_insert_def(const uint8_t* packet, uint32_t)
{
    // The object id comes last in this packet, at 18, not at 2 as in sc_remove_def; the value at
    // 10 is only 16 bits wide.
    GameProxyInsertBuff(ReadId64(packet + 18), ReadLEI32(packet + 2), ReadLEI32(packet + 6), ReadLEI32(packet + 14),
                        ReadLE16(packet + 10));
}

void CSeparateHandler::sc_remove_def(const uint8_t* packet, uint32_t)
{
    GameProxyRemoveBuff(ReadId64(packet + 2), ReadLEI32(packet + 10));
}

void CSeparateHandler::sc_def_list(const uint8_t* packet, uint32_t length)
{
    // Unsigned arithmetic again: length must cover the 4-byte head. A packet of exactly 4 bytes is
    // valid and means an empty list.
    const uint32_t tail = length - COMMANDS_DEF_LIST_HEAD;
    // Were a record 20 bytes long, a tail of 45 would yield 2 records and report 5 bytes left
    // over. The whole records are still applied.
    if (tail % BUFF_RECORD_SIZE != 0)
        SERVER_INPUT_REPORT("sc_def_list: %u bytes after the whole buff records are dropped", tail % BUFF_RECORD_SIZE);
    // The packet replaces the list instead of adding to it, so the old buffs go first. With an
    // empty list this clearing still takes place, and a count of 0 is passed on below.
    if (CGameInfo* info = ProxyGameInfo())
        info->ClearPlayerBuffs();
    DebugTrace("PACKET_SC_DEF_LIST");
    GameProxySetBuffList(tail / BUFF_RECORD_SIZE, packet + COMMANDS_DEF_LIST_HEAD);
}

void CSeparateHandler::sc_release_knock(const uint8_t* packet, uint32_t)
{
    SKnockReleaseRecord release;
    release.value = ReadLEI32(packet + 22);
    // As with the ground effect, the first two coordinates are integers and the third is a float,
    // unlike the three floats of the packets that start a knock.
    release.position[0] = static_cast<float>(ReadLEI32(packet + 10));
    release.position[1] = static_cast<float>(ReadLEI32(packet + 14));
    release.position[2] = ReadLEF32(packet + 18);
    DebugTrace("sc_release_knock pos %f, %f, %f", release.position[0], release.position[1], release.position[2]);
    if (CGameWorld* world = ProxyGameWorld())
        world->EndKnockByPacket(ReadId64(packet + 2), release);
}

void CSeparateHandler::sc_pushed(const uint8_t* packet, uint32_t)
{
    CommandsKnock(packet, false);
}

void CSeparateHandler::sc_blown_away(const uint8_t* packet, uint32_t)
{
    CommandsKnock(packet, true);
}

void CSeparateHandler::sc_helmet_show_mode(const uint8_t* packet, uint32_t)
{
    if (CGameWorld* world = ProxyGameWorld())
        world->SetHelmetDisplay(ReadId64(packet + 2), packet[10]);
}
