// The client packets of combat, dialogue, quests, status, item making, items, equipment,
// looting and skills.
#include "client/net/NetworkMgr.h"

#include "client/game/GameInfoRecords.h"
#include "client/net/ClientPackets.h"
#include "client/net/PacketBytes.h"
#include "client/util/Assert.h"
#include "common/PacketIds.h"

#include <cstdint>

namespace
{

// Lays out the client packets that SendPacket passes on for types below 800. SendGamePacket first
// tries three groups that share a layout (the type alone, the type with one 32-bit number, the
// type with a 64-bit id) and then a switch with the individual layouts. Each packet is built in a
// zeroed local array of its exact size and handed to EncryptAndSend, whose result is returned.
// Fields are written at byte offsets without alignment gaps, and bytes no line writes go out as
// zero. A missing required pointer ends the request with false before anything is built.
void WriteGameI64(uint8_t* p, int64_t value)
{
    WriteLE32(p, static_cast<uint32_t>(value));
    // Shifting the unsigned form brings down the high half without depending on how a negative
    // number is shifted. 0x100000002 is written as 2 followed by 1, and -1 as eight bytes of 0xFF.
    WriteLE32(p + 4, static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32));
}

// Fills 12 bytes from p. Both callers write at offset 6, so the position ends at 17 and anything
// after it starts at 18.
void WriteGamePosition(uint8_t* p, const SPacketPosition& position)
{
    WriteLEF32(p, position.x);
    WriteLEF32(p + 4, position.y);
    WriteLEF32(p + 8, position.z);
}

// Types sent as their two type bytes and nothing else. This test runs before the switch in
// SendGamePacket, so a type that gains arguments must leave this list, or its new case is never
// reached.
bool IsGameTypeOnly(int type)
{
    switch (type)
    {
    case PACKET_CS_PREPARE_ATTACK:
    case PACKET_CS_ATTACK:
    case PACKET_CS_USE_STREAM_GAUGE:
    case PACKET_CS_DIALOGUE_CANCEL:
    case PACKET_CS_DIALOGUE_OK:
    case PACKET_CS_CLOSE_QUEST_BOARD:
    case PACKET_CS_REQUEST_QUEST_LIST:
    case PACKET_CS_REQUEST_MAKING_INFO:
    case PACKET_CS_START_MAKING:
    case PACKET_CS_CANCEL_MAKING:
    case PACKET_CS_STOP_CONTINUOUS_MAKING:
    case PACKET_CS_START_PROCESSING:
    case PACKET_CS_CANCEL_PROCESSING:
    case PACKET_CS_CANCEL_ITEM_USE:
    case PACKET_CS_CANCEL_SYNTHESIS:
    case PACKET_CS_ASK_REPAIR_ALL_COST:
    case PACKET_CS_REPAIR_ALL_ITEMS:
    case PACKET_CS_START_LOOTING:
    case PACKET_CS_END_LOOTING:
    case PACKET_CS_CANCEL_SKILL: return true;
    default: return false;
    }
}

// Types whose only argument is a 32-bit number passed by value in data. A pointer passed here
// would have its address sent.
bool IsGameOneU32(int type)
{
    switch (type)
    {
    case PACKET_CS_TAKE_QUEST:
    case PACKET_CS_GIVE_UP_QUEST:
    case PACKET_CS_PREPARE_MAKING:
    case PACKET_CS_CONTINUOUS_MAKING:
    case PACKET_CS_PREPARE_PROCESSING:
    case PACKET_CS_USE_INVENTORY_ITEM_ACTION_TARGET:
    case PACKET_CS_USE_INVENTORY_ITEM_SELF:
    case PACKET_CS_OPEN_SYNTHESIS: return true;
    default: return false;
    }
}

// Types whose data points to a 64-bit id. The pointer is needed because intptr_t has only 32 bits
// on a 32-bit build and could not carry the id itself.
bool IsGameSelectTarget(int type)
{
    switch (type)
    {
    case PACKET_CS_SELECT_ATTACK_TARGET:
    case PACKET_CS_SELECT_TALK_TARGET:
    case PACKET_CS_SELECT_QUEST_BOARD:
    case PACKET_CS_REQUEST_STATE:
    case PACKET_CS_REQUEST_PC_DETAIL_STATUS:
    case PACKET_CS_SELECT_LOOTING_TARGET: return true;
    default: return false;
    }
}

} // namespace

bool CNetworkMgr::SendGamePacket(int type, intptr_t data, intptr_t value, bool& known)
{
    // Assumed true from the start, so the early returns on a null argument still count as a known
    // type and SendPacket does not report them as unknown.
    known = true;
    if (IsGameTypeOnly(type))
    {
        uint8_t p[2] = {};
        WriteLE16(p, type);
        return EncryptAndSend(p, sizeof(p));
    }
    if (IsGameOneU32(type))
    {
        if (type == PACKET_CS_USE_INVENTORY_ITEM_SELF)
            DebugTrace("PACKET_CS_USE_INVENTORY_ITEM_SELF");
        uint8_t p[6] = {};
        WriteLE16(p, type);
        // Keeps the low 32 bits; a data of -1 goes out as 0xFFFFFFFF.
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        return EncryptAndSend(p, sizeof(p));
    }
    if (IsGameSelectTarget(type))
    {
        const uint64_t* id = reinterpret_cast<const uint64_t*>(data);
        if (id == nullptr)
            return false;
        uint8_t p[10] = {};
        WriteLE16(p, type);
        WriteId64(p + 2, *id);
        return EncryptAndSend(p, sizeof(p));
    }

    switch (type)
    {
    case PACKET_CS_DIALOGUE_CHOICE: {
        uint8_t p[4] = {};
        WriteLE16(p, PACKET_CS_DIALOGUE_CHOICE);
        // Only the low 16 bits go out, so 65537 would be sent as 1.
        WriteLE16(p + 2, static_cast<uint16_t>(data));
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_CONFIRM_QUEST_COMPLETION: {
        uint8_t p[42] = {};
        WriteLE16(p, PACKET_CS_CONFIRM_QUEST_COMPLETION);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        // Nine 32-bit words from 6 to 41 are filled with ones, exactly to the end of the 42 bytes.
        // They must be written explicitly, as the cleared array would send zeros.
        for (int i = 0; i < 9; ++i)
            WriteLE32(p + 6 + 4 * i, 0xFFFFFFFFu);
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_DISTRIBUTE_LIFE_JOB_POINTS: {
        const SStatusPointPlan* points = reinterpret_cast<const SStatusPointPlan*>(data);
        if (points == nullptr)
            return false;
        uint8_t p[10] = {};
        WriteLE16(p, PACKET_CS_DISTRIBUTE_LIFE_JOB_POINTS);
        // The four 16-bit values are not sent in their stored order: those at 10, 16, 12 and 14 go
        // to 2, 4, 6 and 8. Putting the source offsets in rising order would give three of them
        // the wrong place.
        WriteLE16(p + 2, ReadLE16(points->bytes + 10));
        WriteLE16(p + 4, ReadLE16(points->bytes + 16));
        WriteLE16(p + 6, ReadLE16(points->bytes + 12));
        WriteLE16(p + 8, ReadLE16(points->bytes + 14));
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_ADD_PROCESSING_ITEM:
    case PACKET_CS_REMOVE_PROCESSING_ITEM: {
        uint8_t p[18] = {};
        WriteLE16(p, type);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        // value is cut to 32 bits and then widened with its sign: 5 becomes 5 and four zero bytes,
        // -1 eight bytes of 0xFF. It starts at 10, so bytes 6 to 9 stay zero.
        WriteGameI64(p + 10, static_cast<int32_t>(value));
        return EncryptAndSend(p, sizeof(p));
    }
    case HEADER_CS_MOVE_SLOT_INVENTORY_ITEM: {
        const SSlotMove* from = reinterpret_cast<const SSlotMove*>(data);
        const SSlotRef* to = reinterpret_cast<const SSlotRef*>(value);
        if (from == nullptr || to == nullptr)
            return false;
        DebugTrace("HEADER_CS_MOVE_SLOT_INVENTORY_ITEM %d %d", static_cast<int>(from->slot),
                   static_cast<int>(to->slot));
        // Source kind at 2 and slot at 3, target kind at 7 and slot at 8, count at 12. The
        // one-byte kinds leave the slots unaligned, so copying an ordinary padded struct would not
        // give this layout. The count is taken from the source alone.
        uint8_t p[20] = {};
        WriteLE16(p, HEADER_CS_MOVE_SLOT_INVENTORY_ITEM);
        p[2] = static_cast<uint8_t>(from->kind);
        WriteLE32(p + 3, from->slot);
        p[7] = static_cast<uint8_t>(to->kind);
        WriteLE32(p + 8, to->slot);
        WriteGameI64(p + 12, from->count);
        return EncryptAndSend(p, sizeof(p));
    }
    case HEADER_CS_DISCARD_SLOT_ITEM: {
        const SSlotRef* slot = reinterpret_cast<const SSlotRef*>(data);
        if (slot == nullptr)
            return false;
        DebugTrace("HEADER_CS_DISCARD_SLOT_ITEM %d %d", static_cast<int>(slot->kind), static_cast<int>(slot->slot));
        // value takes bytes 7 to 10 as a 32-bit number, and the last four bytes, 11 to 14, go out
        // as zero.
        uint8_t p[15] = {};
        WriteLE16(p, HEADER_CS_DISCARD_SLOT_ITEM);
        p[2] = static_cast<uint8_t>(slot->kind);
        WriteLE32(p + 3, slot->slot);
        WriteLE32(p + 7, static_cast<uint32_t>(value));
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_USE_INVENTORY_ITEM_POSITION: {
        // Here data is the number and value the pointer. PACKET_CS_USE_INVENTORY_ITEM_OBJECT takes
        // them the other way round, with the pointer in data, although both packets carry the
        // number at 2.
        const SPacketPosition* position = reinterpret_cast<const SPacketPosition*>(value);
        if (position == nullptr)
            return false;
        uint8_t p[18] = {};
        WriteLE16(p, PACKET_CS_USE_INVENTORY_ITEM_POSITION);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        WriteGamePosition(p + 6, *position);
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_USE_INVENTORY_ITEM_OBJECT: {
        const uint64_t* target = reinterpret_cast<const uint64_t*>(data);
        if (target == nullptr)
            return false;
        uint8_t p[14] = {};
        WriteLE16(p, PACKET_CS_USE_INVENTORY_ITEM_OBJECT);
        WriteLE32(p + 2, static_cast<uint32_t>(value));
        WriteId64(p + 6, *target);
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_USE_INVENTORY_ITEM_SLOT:
    case PACKET_CS_LEARN_SKILL: {
        uint8_t p[10] = {};
        WriteLE16(p, type);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        WriteLE32(p + 6, static_cast<uint32_t>(value));
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_USE_SYNTHESIS_ITEM: {
        const uint32_t* slots = reinterpret_cast<const uint32_t*>(value);
        if (slots == nullptr)
            return false;
        uint8_t p[26] = {};
        WriteLE16(p, PACKET_CS_USE_SYNTHESIS_ITEM);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        // Reads five words whatever the caller means to use, so value must point to at least five.
        // They fill 6 to 25, the rest of the packet.
        for (int i = 0; i < 5; ++i)
            WriteLE32(p + 6 + 4 * i, slots[i]);
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_REQUEST_SLOT_ITEM_INFO:
    case PACKET_CS_UNEQUIP_COMBAT_JOB_ITEM:
    case PACKET_CS_UNEQUIP_LIFE_JOB_ITEM: {
        // A one-byte slot kind or equipment slot (value), then a u32 slot (data).
        uint8_t p[7] = {};
        WriteLE16(p, type);
        p[2] = static_cast<uint8_t>(value);
        WriteLE32(p + 3, static_cast<uint32_t>(data));
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_EQUIP_COMBAT_JOB_ITEM:
    case PACKET_CS_EQUIP_LIFE_JOB_ITEM: {
        // The mirror of the unequip layout: the 32-bit number comes first and the byte last. With
        // data 3 and value 1 this sends 3 0 0 0 1 after the type, where unequipping sends 1 3 0 0
        // 0.
        uint8_t p[7] = {};
        WriteLE16(p, type);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        p[6] = static_cast<uint8_t>(value);
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_ASK_REPAIR_COST:
    case PACKET_CS_REPAIR_ITEM: {
        // The cost question takes the flag from value and the serial from data; the repair the
        // other way round.
        const intptr_t flag = type == PACKET_CS_ASK_REPAIR_COST ? value : data;
        const intptr_t serial = type == PACKET_CS_ASK_REPAIR_COST ? data : value;
        uint8_t p[7] = {};
        WriteLE16(p, type);
        // Any nonzero flag becomes 1, so a flag of 256 is not lost as it would be by a plain cast
        // to a byte.
        p[2] = flag != 0 ? 1 : 0;
        WriteLE32(p + 3, static_cast<uint32_t>(serial));
        return EncryptAndSend(p, sizeof(p));
    }
    case HEADER_CS_LOOT_ITEM: {
        const SLootRequest* loot = reinterpret_cast<const SLootRequest*>(data);
        if (loot == nullptr)
            return false;
        DebugTrace("HEADER_CS_LOOT_ITEM %d %d", static_cast<int>(loot->serial), static_cast<int>(loot->count));
        // Serial at 2, the 64-bit count at 6 to 13, then value at 14. The count comes from the
        // request, while value is a separate number from the caller.
        uint8_t p[18] = {};
        WriteLE16(p, HEADER_CS_LOOT_ITEM);
        WriteLE32(p + 2, loot->serial);
        WriteGameI64(p + 6, loot->count);
        WriteLE32(p + 14, static_cast<uint32_t>(value));
        return EncryptAndSend(p, sizeof(p));
    }
    case HEADER_CS_USE_SKILL_ACTION_TARGET:
    case PACKET_CS_USE_SKILL_SELF: {
        const SSkillRequest* skill = reinterpret_cast<const SSkillRequest*>(data);
        if (skill == nullptr)
            return false;
        if (type == HEADER_CS_USE_SKILL_ACTION_TARGET)
            DebugTrace("HEADER_CS_USE_SKILL_ACTION_TARGET %d", static_cast<int>(skill->skillId));
        uint8_t p[7] = {};
        WriteLE16(p, type);
        WriteLE32(p + 2, skill->skillId);
        // The last byte is value reduced to 0 or 1. The request's own option is not sent by these
        // two types, only by PACKET_CS_USE_SKILL_POSITION.
        p[6] = value != 0 ? 1 : 0;
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_USE_SKILL_SELECT_TARGET: {
        const SSkillRequest* skill = reinterpret_cast<const SSkillRequest*>(data);
        const uint64_t* target = reinterpret_cast<const uint64_t*>(value);
        if (skill == nullptr || target == nullptr)
            return false;
        uint8_t p[15] = {};
        WriteLE16(p, PACKET_CS_USE_SKILL_SELECT_TARGET);
        // The target comes before the skill id here, unlike the other skill packets, which have
        // the id at 2. The id ends at 13, and the last byte is sent as zero.
        WriteId64(p + 2, *target);
        WriteLE32(p + 10, skill->skillId);
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_USE_SKILL_POSITION: {
        const SSkillRequest* skill = reinterpret_cast<const SSkillRequest*>(data);
        const SPacketPosition* position = reinterpret_cast<const SPacketPosition*>(value);
        if (skill == nullptr || position == nullptr)
            return false;
        uint8_t p[19] = {};
        WriteLE16(p, PACKET_CS_USE_SKILL_POSITION);
        WriteLE32(p + 2, skill->skillId);
        WriteGamePosition(p + 6, *position);
        // The option follows the 12 bytes of the position and is cut to its low byte.
        p[18] = static_cast<uint8_t>(skill->option);
        return EncryptAndSend(p, sizeof(p));
    }
    // The one place that clears known; SendPacket then reports the type as unknown. A new case has
    // to return by itself, since falling through to here would report it even after it was sent.
    default: known = false; return false;
    }
}
