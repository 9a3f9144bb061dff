// The client packets of combat, dialogue, quests, status, item making, items, equipment,
// looting and skills.
#include "client/net/NetworkMgr.h"

#include "client/game/GameInfoRecords.h"
#include "client/net/ClientPackets.h"
#include "client/net/PacketBytes.h"
#include "client/util/Assert.h"

#include <cstdint>

namespace
{

void WriteGameI64(uint8_t* p, int64_t value)
{
    WriteLE32(p, static_cast<uint32_t>(value));
    WriteLE32(p + 4, static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32));
}

void WriteGamePosition(uint8_t* p, const SPacketPosition& position)
{
    WriteLEF32(p, position.x);
    WriteLEF32(p + 4, position.y);
    WriteLEF32(p + 8, position.z);
}

bool IsGameTypeOnly(int type)
{
    switch (type)
    {
    case 302:
    case 303:
    case 308:
    case 354:
    case 355:
    case 404:
    case 417:
    case 552:
    case 554:
    case 557:
    case 559:
    case 566:
    case 569:
    case 615:
    case 630:
    case 669:
    case 673:
    case 702:
    case 707:
    case 757: return true;
    default: return false;
    }
}

bool IsGameOneU32(int type)
{
    switch (type)
    {
    case 407:
    case 409:
    case 551:
    case 558:
    case 560:
    case 612:
    case 613:
    case 628: return true;
    default: return false;
    }
}

bool IsGameSelectTarget(int type)
{
    switch (type)
    {
    case 301:
    case 351:
    case 401:
    case 452:
    case 454:
    case 701: return true;
    default: return false;
    }
}

} // namespace

bool CNetworkMgr::SendGamePacket(int type, intptr_t data, intptr_t value, bool& known)
{
    known = true;
    if (IsGameTypeOnly(type))
    {
        uint8_t p[2] = {};
        WriteLE16(p, type);
        return EncryptAndSend(p, sizeof(p));
    }
    if (IsGameOneU32(type))
    {
        if (type == 613)
            DebugTrace("PACKET_CS_USE_INVENTORY_ITEM_SELF");
        uint8_t p[6] = {};
        WriteLE16(p, type);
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
    case 200: {
        // The falling speed when the player reaches the ground.
        const float* speed = reinterpret_cast<const float*>(data);
        if (speed == nullptr)
            return false;
        uint8_t p[6] = {};
        WriteLE16(p, 200);
        WriteLEF32(p + 2, *speed);
        return EncryptAndSend(p, sizeof(p));
    }
    case 357: {
        uint8_t p[4] = {};
        WriteLE16(p, 357);
        WriteLE16(p + 2, static_cast<uint16_t>(data));
        return EncryptAndSend(p, sizeof(p));
    }
    case 415: {
        uint8_t p[42] = {};
        WriteLE16(p, 415);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        for (int i = 0; i < 9; ++i)
            WriteLE32(p + 6 + 4 * i, 0xFFFFFFFFu);
        return EncryptAndSend(p, sizeof(p));
    }
    case 460: {
        const SStatusPointPlan* points = reinterpret_cast<const SStatusPointPlan*>(data);
        if (points == nullptr)
            return false;
        uint8_t p[10] = {};
        WriteLE16(p, 460);
        WriteLE16(p + 2, ReadLE16(points->bytes + 10));
        WriteLE16(p + 4, ReadLE16(points->bytes + 16));
        WriteLE16(p + 6, ReadLE16(points->bytes + 12));
        WriteLE16(p + 8, ReadLE16(points->bytes + 14));
        return EncryptAndSend(p, sizeof(p));
    }
    case 562:
    case 564: {
        uint8_t p[18] = {};
        WriteLE16(p, type);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        WriteGameI64(p + 10, static_cast<int32_t>(value));
        return EncryptAndSend(p, sizeof(p));
    }
    case 607: {
        const SSlotMove* from = reinterpret_cast<const SSlotMove*>(data);
        const SSlotRef* to = reinterpret_cast<const SSlotRef*>(value);
        if (from == nullptr || to == nullptr)
            return false;
        DebugTrace("HEADER_CS_MOVE_SLOT_INVENTORY_ITEM %d %d", static_cast<int>(from->slot),
                   static_cast<int>(to->slot));
        uint8_t p[20] = {};
        WriteLE16(p, 607);
        p[2] = static_cast<uint8_t>(from->kind);
        WriteLE32(p + 3, from->slot);
        p[7] = static_cast<uint8_t>(to->kind);
        WriteLE32(p + 8, to->slot);
        WriteGameI64(p + 12, from->count);
        return EncryptAndSend(p, sizeof(p));
    }
    case 609: {
        const SSlotRef* slot = reinterpret_cast<const SSlotRef*>(data);
        if (slot == nullptr)
            return false;
        DebugTrace("HEADER_CS_DISCARD_SLOT_ITEM %d %d", static_cast<int>(slot->kind), static_cast<int>(slot->slot));
        uint8_t p[15] = {};
        WriteLE16(p, 609);
        p[2] = static_cast<uint8_t>(slot->kind);
        WriteLE32(p + 3, slot->slot);
        WriteLE32(p + 7, static_cast<uint32_t>(value));
        return EncryptAndSend(p, sizeof(p));
    }
    case 610: {
        const SPacketPosition* position = reinterpret_cast<const SPacketPosition*>(value);
        if (position == nullptr)
            return false;
        uint8_t p[18] = {};
        WriteLE16(p, 610);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        WriteGamePosition(p + 6, *position);
        return EncryptAndSend(p, sizeof(p));
    }
    case 611: {
        const uint64_t* target = reinterpret_cast<const uint64_t*>(data);
        if (target == nullptr)
            return false;
        uint8_t p[14] = {};
        WriteLE16(p, 611);
        WriteLE32(p + 2, static_cast<uint32_t>(value));
        WriteId64(p + 6, *target);
        return EncryptAndSend(p, sizeof(p));
    }
    case 614:
    case 773: {
        uint8_t p[10] = {};
        WriteLE16(p, type);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        WriteLE32(p + 6, static_cast<uint32_t>(value));
        return EncryptAndSend(p, sizeof(p));
    }
    case 631: {
        const uint32_t* slots = reinterpret_cast<const uint32_t*>(value);
        if (slots == nullptr)
            return false;
        uint8_t p[26] = {};
        WriteLE16(p, 631);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        for (int i = 0; i < 5; ++i)
            WriteLE32(p + 6 + 4 * i, slots[i]);
        return EncryptAndSend(p, sizeof(p));
    }
    case 633:
    case 654:
    case 661: {
        // A one-byte slot kind or equipment slot (value), then a u32 slot (data).
        uint8_t p[7] = {};
        WriteLE16(p, type);
        p[2] = static_cast<uint8_t>(value);
        WriteLE32(p + 3, static_cast<uint32_t>(data));
        return EncryptAndSend(p, sizeof(p));
    }
    case 652:
    case 659: {
        uint8_t p[7] = {};
        WriteLE16(p, type);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        p[6] = static_cast<uint8_t>(value);
        return EncryptAndSend(p, sizeof(p));
    }
    case 667:
    case 671: {
        // 667: the flag is value, the serial data; 671 the other way round.
        const intptr_t flag = type == 667 ? value : data;
        const intptr_t serial = type == 667 ? data : value;
        uint8_t p[7] = {};
        WriteLE16(p, type);
        p[2] = flag != 0 ? 1 : 0;
        WriteLE32(p + 3, static_cast<uint32_t>(serial));
        return EncryptAndSend(p, sizeof(p));
    }
    case 704: {
        const SLootRequest* loot = reinterpret_cast<const SLootRequest*>(data);
        if (loot == nullptr)
            return false;
        DebugTrace("HEADER_CS_LOOT_ITEM %d %d", static_cast<int>(loot->serial), static_cast<int>(loot->count));
        uint8_t p[18] = {};
        WriteLE16(p, 704);
        WriteLE32(p + 2, loot->serial);
        WriteGameI64(p + 6, loot->count);
        WriteLE32(p + 14, static_cast<uint32_t>(value));
        return EncryptAndSend(p, sizeof(p));
    }
    case 753:
    case 755: {
        const SSkillRequest* skill = reinterpret_cast<const SSkillRequest*>(data);
        if (skill == nullptr)
            return false;
        if (type == 753)
            DebugTrace("HEADER_CS_USE_SKILL_ACTION_TARGET %d", static_cast<int>(skill->skillId));
        uint8_t p[7] = {};
        WriteLE16(p, type);
        WriteLE32(p + 2, skill->skillId);
        p[6] = value != 0 ? 1 : 0;
        return EncryptAndSend(p, sizeof(p));
    }
    case 754: {
        const SSkillRequest* skill = reinterpret_cast<const SSkillRequest*>(data);
        const uint64_t* target = reinterpret_cast<const uint64_t*>(value);
        if (skill == nullptr || target == nullptr)
            return false;
        uint8_t p[15] = {};
        WriteLE16(p, 754);
        WriteId64(p + 2, *target);
        WriteLE32(p + 10, skill->skillId);
        return EncryptAndSend(p, sizeof(p));
    }
    case 756: {
        const SSkillRequest* skill = reinterpret_cast<const SSkillRequest*>(data);
        const SPacketPosition* position = reinterpret_cast<const SPacketPosition*>(value);
        if (skill == nullptr || position == nullptr)
            return false;
        uint8_t p[19] = {};
        WriteLE16(p, 756);
        WriteLE32(p + 2, skill->skillId);
        WriteGamePosition(p + 6, *position);
        p[18] = static_cast<uint8_t>(skill->option);
        return EncryptAndSend(p, sizeof(p));
    }
    default: known = false; return false;
    }
}
