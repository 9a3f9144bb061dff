// What the server reports about objects in sight: movement, chat, the action target, death,
// resurrection and the result of a weapon attack.
#include "client/net/SeparateHandler.h"
#include "client/net/ProxyAccess.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/PacketBytes.h"
#include "client/net/ServerInputReport.h"
#include "client/objects/EntityMessages.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{

// Handlers here decode a packet at fixed byte offsets into plain records or text and pass the
// result straight on to the game world, the game information or the UI. The movement handlers fill
// a start, stop or jump record, check the length of its direction and hand it over under the
// object's id. The chat handlers cut out names and text, set them into a string-table line and add
// that to the chat, some with a balloon, window or sound. World, game information and UI may be
// absent, so they are fetched per packet and tested before use. An odd direction or velocity is
// reported, not rejected.
constexpr uint32_t SAY_HEAD = 20;
constexpr uint32_t WHISPER_HEAD = 30;
constexpr uint32_t SHOUT_HEAD = 38;
constexpr uint32_t NOTICE_HEAD = 30;
constexpr uint32_t NAME_FIELD = 26;
constexpr int32_t TEXT_SAY = 83;
constexpr int32_t TEXT_SHOUT = 84;
constexpr int32_t TEXT_WHISPER = 85;
constexpr int32_t TEXT_NOTICE = 92;
constexpr int32_t TEXT_WHISPER_WINDOW = 98;
constexpr int32_t SHOUT_BALLOON_VALUE = 2400;
constexpr int32_t SOUND_WHISPER = 18;
constexpr int32_t CHAT_TYPE_NORMAL = 0;
constexpr int32_t CHAT_TYPE_SHOUT = 1;
constexpr int32_t CHAT_TYPE_NOTICE = 5;
constexpr int32_t EVENT_EFFECT_RESURRECTED = 5;

// Asks IsCreated before Get, so a packet handled while there is no UI manager gets null here and
// its UI part is skipped.
UIManager* UI()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

void ReadVec3(const uint8_t* p, float v[3])
{
    for (int i = 0; i < 3; ++i)
        v[i] = ReadLEF32(p + 4 * i);
}

// Only reports a direction whose length is not about 1; the vector is left as it is and the caller
// goes on with it. A zero vector is reported too.
void CheckDirection(const float d[3])
{
    if (!AlmostSame(1.0f, std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])))
        SERVER_INPUT_REPORT("AlmostSame(1.0f, dir.Length()): dir(%.3f %.3f %.3f)", d[0], d[1], d[2]);
}

// Falls back to 0 without game information, in which case a delay computed from it is simply the
// packet's own time.
uint32_t ServerTime()
{
    const CGameInfo* info = ProxyGameInfo();
    return info ? static_cast<uint32_t>(info->GetServerTime()) : 0;
}

// A text tail: from the head to the packet's end, ending at its first zero or at the end.
std::string ReadTail(const uint8_t* packet, uint32_t size, uint32_t head)
{
    // The comparison must come before the subtraction, which is unsigned: a size of 18 with a head
    // of 20 would otherwise wrap to a huge length.
    return size > head ? ReadText(packet + head, size - head) : std::string();
}

// A chat line from a system message of the string table with the names put in.
std::string ChatLine(int32_t systemMessage, const std::string* names, size_t count)
{
    std::string text;
    const char* format = GetStringText(GetSystemTextStringId(systemMessage), text);
    // A system message without a string gives a null format, which becomes an empty one. The names
    // go in through FillNames, so player text is never used as the format itself.
    return FillNames(format ? format : "", names, count);
}

void AddChat(const std::string& line, int32_t type)
{
    if (UIManager* ui = UI())
        ui->AddChatMessage(line.c_str(), type);
}

// Reads 16 bytes: two little-endian words and eight single bytes. The caller's second record
// therefore starts 16 bytes after the first, at 39 after 23.
SWeaponHit ReadHit(const uint8_t* p)
{
    SWeaponHit hit;
    hit.word0 = ReadLE32(p);
    hit.word1 = ReadLE32(p + 4);
    for (int i = 0; i < 8; ++i)
        hit.rest[i] = p[8 + i];
    return hit;
}

} // namespace

// Fills the move record from scattered offsets and starts the move. The five mv values do not
// follow packet order: they come from offsets 42, 54, 46, 50 and 34, so a layout change must be
// checked slot by slot.
void CSeparateHandler::sc_move(const uint8_t* packet, uint32_t)
{
    const uint64_t id = ReadId64(packet + 2);
    SMoveRecord move;
    ReadVec3(packet + 10, move.position);
    ReadVec3(packet + 22, move.direction);
    CheckDirection(move.direction);
    const float velocity = ReadLEF32(packet + 42);
    // A velocity near zero is only reported; the move is still started with it.
    if (velocity == 0.0f || std::fabs(velocity) < 0.0001f)
        SERVER_INPUT_REPORT("!AlmostSame2(0.0f, in->velocity): velocity %f", velocity);
    PrintConsole("PACKET_SC_MOVE::POS(%f %f %f)", move.position[0], move.position[1], move.position[2]);
    move.time = ReadLE32(packet + 38);
    move.mv[0] = velocity;
    move.mv[1] = ReadLEF32(packet + 54);
    move.mv[2] = ReadLEF32(packet + 46);
    move.mv[3] = ReadLEF32(packet + 50);
    move.mv[4] = ReadLEF32(packet + 34);
    move.moveType = packet[58];
    if (CGameWorld* world = ProxyGameWorld())
    {
        world->StartMoveByPacket(id, move);
        // The speed is mv[1], the value at offset 54, and not the velocity at 42. It is set after
        // the move has started.
        world->SetCharacterSpeed(id, move.mv[1]);
    }
}

// Turns a start point, an end point and a velocity into a start record plus a stop record dated in
// the future. For example, from (0, 0, 0) to (300, 400, 50) with move type 1 and velocity 250, the
// distance is 500, the direction (0.6, 0.8, 0) and the travel time 2000 ms.
void CSeparateHandler::sc_move_to_destination(const uint8_t* packet, uint32_t)
{
    CGameWorld* world = ProxyGameWorld();
    if (world == nullptr)
        return;
    const uint64_t id = ReadId64(packet + 2);
    float start[3];
    float destination[3];
    ReadVec3(packet + 10, start);
    ReadVec3(packet + 22, destination);
    const uint32_t time = ReadLE32(packet + 34);
    const float velocity = ReadLEF32(packet + 38);
    const int32_t target = static_cast<int32_t>(ReadLE32(packet + 42));
    const uint8_t moveType = packet[46];

    float direction[3] = {destination[0] - start[0], destination[1] - start[1], destination[2] - start[2]};
    // Outside move types 3 and 4 height counts neither for the direction nor for the distance, so
    // a slope does not lengthen the travel time. The stop position still takes the destination's
    // full height.
    if (moveType != 3 && moveType != 4)
        direction[2] = 0.0f;
    const float distance =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    // Equal points give a distance of 0, and dividing by it would fill the direction with NaN. The
    // direction then stays zero and is reported by the check below.
    if (distance > 0.0f)
        for (float& d : direction)
            d /= distance;
    CheckDirection(direction);
    if (std::fabs(velocity) < 0.01f)
        SERVER_INPUT_REPORT("!AlmostSame(0.0f, in->velocity): velocity %f", velocity);

    SStopRecord stop;
    for (int i = 0; i < 3; ++i)
        stop.direction[i] = direction[i];
    stop.stopType = moveType == 3 ? 1 : (moveType == 4 ? 2 : 0);

    // The travel time in milliseconds; a velocity of zero (or one that is not a positive
    // number, or so small that the time does not fit) keeps the object where it is.
    const double travelMs = velocity > 0.0f ? static_cast<double>(distance) / velocity * 1000.0 : -1.0;
    // The negated comparison also catches NaN, which would slip through a plain "less than 0". The
    // upper limit keeps the later cast to int32_t in range. A distance of 0 with a positive
    // velocity gives 0 ms and takes the normal path.
    if (!(travelMs >= 0.0) || travelMs > static_cast<double>(std::numeric_limits<int32_t>::max()))
    {
        stop.time = time;
        for (int i = 0; i < 3; ++i)
            stop.position[i] = start[i];
        world->StopMoveByPacket(id, stop);
        return;
    }

    SMoveRecord move;
    move.time = time;
    for (int i = 0; i < 3; ++i)
    {
        move.position[i] = start[i];
        move.direction[i] = direction[i];
    }
    move.mv[0] = velocity;
    move.mv[1] = 1.0f;
    move.moveType = moveType;
    world->StartMoveByPacket(id, move);
    // Here the speed is derived from the velocity, 90 giving 2.0, whereas sc_move takes it from
    // the packet.
    world->SetCharacterSpeed(id, velocity / 45.0f);
    // A target of -1 leaves the move flag untouched.
    if (target != -1)
        world->SetCharacterMoveFlag(id, target);

    const int32_t travel = static_cast<int32_t>(travelMs);
    // The arrival time is the start time plus the travel, so a start at 10000 with 2000 ms of
    // travel stops at 12000. The stop is handed over right after the start and relies on this time
    // to lie ahead of it.
    stop.time = time + static_cast<uint32_t>(travel);
    for (int i = 0; i < 3; ++i)
        stop.position[i] = destination[i];
    world->StopMoveByPacket(id, stop);
    // The unsigned difference read as signed gives a small negative number for a start already
    // past: 1000 against a server time of 1200 is -200. It also holds when the 32-bit clock wraps.
    world->SetCharacterDestination(id, static_cast<int32_t>(time - ServerTime()), travel);
    world->ScheduleObjectEvent(id, static_cast<float>(travelMs / 1000.0));
}

void CSeparateHandler::sc_stop(const uint8_t* packet, uint32_t)
{
    const uint64_t id = ReadId64(packet + 2);
    SStopRecord stop;
    ReadVec3(packet + 10, stop.position);
    ReadVec3(packet + 22, stop.direction);
    CheckDirection(stop.direction);
    PrintConsole("PACKET_SC_STOP::pos(%f %f %f)", stop.position[0], stop.position[1], stop.position[2]);
    stop.time = ReadLE32(packet + 34);
    stop.stopType = packet[38];
    if (CGameWorld* world = ProxyGameWorld())
        world->StopMoveByPacket(id, stop);
}

// Uses the move record inside the jump record, with its own mapping: mv[1] comes from offset 50
// and mv[2] from 46, while mv[3] is fixed at 0. The delay is the signed distance from the server
// time, negative for a jump already begun.
void CSeparateHandler::sc_jump(const uint8_t* packet, uint32_t)
{
    const uint64_t id = ReadId64(packet + 2);
    SJumpRecord jump;
    ReadVec3(packet + 10, jump.move.position);
    ReadVec3(packet + 22, jump.move.direction);
    CheckDirection(jump.move.direction);
    jump.move.time = ReadLE32(packet + 38);
    jump.move.mv[0] = ReadLEF32(packet + 42);
    jump.move.mv[1] = ReadLEF32(packet + 50);
    jump.move.mv[2] = ReadLEF32(packet + 46);
    jump.move.mv[3] = 0.0f;
    jump.move.mv[4] = ReadLEF32(packet + 34);
    // The flag byte is reduced to two move types: any value but 0 gives 3, and 0 gives 1.
    jump.move.moveType = packet[54] != 0 ? 3 : 1;
    jump.delay = static_cast<int32_t>(jump.move.time - ServerTime());
    if (CGameWorld* world = ProxyGameWorld())
        world->JumpByPacket(id, jump);
}

// The kind chooses where the text appears: 0 in balloon and chat, 1 in the chat only, 2 in the
// balloon only. Other kinds show nothing.
void CSeparateHandler::sc_say(const uint8_t* packet, uint32_t size)
{
    const uint64_t speaker = ReadId64(packet + 4);
    const int32_t balloon = static_cast<int32_t>(ReadLE32(packet + 12));
    const uint32_t kind = ReadLE32(packet + 16);
    const std::string text = ReadTail(packet, size, SAY_HEAD);
    CGameWorld* world = ProxyGameWorld();
    // Without a world the speaker's name is empty, but the chat line can still be made.
    const std::string names[2] = {world ? world->GetCharacterName(speaker) : std::string(), text};
    // Text that plays as an emotion ends here, before the kind is looked at, so it leaves neither
    // balloon nor chat line.
    if (GameProxyPlayChatEmotion(speaker, text.c_str()))
        return;
    if ((kind == 0 || kind == 2) && world)
        world->ShowChatBalloon(speaker, text.c_str(), balloon);
    if (kind == 0 || kind == 1)
        AddChat(ChatLine(TEXT_SAY, names, 2), CHAT_TYPE_NORMAL);
}

// The name field fills offsets 4 to 29 and the text follows at 30. The same two strings are
// formatted twice, with one message for the general chat and another for the whisper window.
void CSeparateHandler::sc_whisper(const uint8_t* packet, uint32_t size)
{
    const std::string names[2] = {ReadText(packet + 4, NAME_FIELD), ReadTail(packet, size, WHISPER_HEAD)};
    AddChat(ChatLine(TEXT_WHISPER, names, 2), CHAT_TYPE_NORMAL);
    if (UIManager* ui = UI())
    {
        const std::string line = ChatLine(TEXT_WHISPER_WINDOW, names, 2);
        ui->AddWhisperChat(400, 400, names[0].c_str(), line.c_str(), false);
        ui->PlaySound(SOUND_WHISPER);
    }
}

// The shouter's name comes from the packet and not from the world, so the chat line does not
// depend on the world knowing the speaker.
void CSeparateHandler::sc_shout(const uint8_t* packet, uint32_t size)
{
    const uint64_t speaker = ReadId64(packet + 4);
    const std::string names[2] = {ReadText(packet + 12, NAME_FIELD), ReadTail(packet, size, SHOUT_HEAD)};
    if (CGameWorld* world = ProxyGameWorld())
        world->ShowChatBalloon(speaker, names[1].c_str(), SHOUT_BALLOON_VALUE);
    AddChat(ChatLine(TEXT_SHOUT, names, 2), CHAT_TYPE_SHOUT);
}

// The chat gets the notice inside its system message, while ShowMessage gets the bare text.
void CSeparateHandler::sc_notice(const uint8_t* packet, uint32_t size)
{
    const std::string text = ReadTail(packet, size, NOTICE_HEAD);
    AddChat(ChatLine(TEXT_NOTICE, &text, 1), CHAT_TYPE_NOTICE);
    if (CGameInfo* info = ProxyGameInfo())
        info->ShowMessage(text.c_str());
}

void CSeparateHandler::sc_action_target(const uint8_t* packet, uint32_t)
{
    GameProxySetActionTarget(ReadId64(packet + 2), ReadId64(packet + 10));
}

// Cancelling is setting the target to id 0, through the same call that sets one.
void CSeparateHandler::sc_action_target_canceled(const uint8_t* packet, uint32_t)
{
    GameProxySetActionTarget(ReadId64(packet + 2), 0);
}

void CSeparateHandler::sc_died(const uint8_t* packet, uint32_t)
{
    if (CGameWorld* world = ProxyGameWorld())
        world->SetObjectDead(ReadId64(packet + 2));
}

// The world is told first and the effect is played last, for whichever object rose. In between, hp
// is changed only if the id is the player's own, and that part works without a world.
void CSeparateHandler::sc_resurrected(const uint8_t* packet, uint32_t)
{
    const uint64_t id = ReadId64(packet + 2);
    const int32_t hp = static_cast<int32_t>(ReadLE32(packet + 10));
    CGameWorld* world = ProxyGameWorld();
    if (world)
        world->NotifyResurrected(id);
    CGameInfo* info = ProxyGameInfo();
    if (info && info->GetPlayerId() == id)
    {
        PrintConsole("sc_resurrected %d", hp);
        info->ChangePlayerHp(hp, true);
        if (UIManager* ui = UI())
        {
            ui->SendEvent(UIID_STATE, EVENT_REFRESH_HP);
            ui->SendEvent(UIID_EQUIP, EVENT_REFRESH_HP);
        }
    }
    if (world)
        world->PlayEventEffect(id, EVENT_EFFECT_RESURRECTED, 3, 1);
}

void CSeparateHandler::sc_weapon_hit_result(const uint8_t* packet, uint32_t)
{
    const uint64_t attacker = ReadId64(packet + 2);
    const uint64_t target = ReadId64(packet + 10);
    const uint8_t first = packet[18];
    const float value = ReadLEF32(packet + 19);
    const SWeaponHit hit = ReadHit(packet + 23);
    const SWeaponHit hit2 = ReadHit(packet + 39);
    const uint8_t second = packet[55];
    const uint32_t word = ReadLE32(packet + 56);
    DebugTrace("sc_weapon_hit_result %d %d %f %d %f", hit.word0, hit.word1, value, first, value);
    DebugTrace("sc_weapon_hit_result2 %d %d ", hit2.word0, hit2.word1);
    CGameWorld* world = ProxyGameWorld();
    if (world == nullptr)
        return;
    // The second hit record decides the kind of attack: a nonzero first word means a double attack
    // and passes both records on. With 0 there, the second record is dropped and only the first is
    // applied.
    if (hit2.word0 != 0)
        world->ApplyDoubleAttackResult(attacker, target, hit, hit2, value, 1, first, second, word);
    else
        world->ApplyAttackResult(attacker, target, hit, value, 1, first, second, word);
}
