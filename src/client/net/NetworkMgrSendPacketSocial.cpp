// The client packets of player trade, merchants, party, guild, private chat rooms and the job
// choice.
#include "client/net/NetworkMgr.h"

#include "client/net/ClientPackets.h"
#include "client/net/PacketBytes.h"
#include "client/util/Assert.h"
#include "common/PacketIds.h"

#include <cstdint>
#include <cstring>

namespace
{

// Types whose whole packet is the two-byte id. SendSocialPacket asks this first, so a type listed
// here never reaches the text table or the switch, and its data and value arguments are ignored.
bool IsSocialTypeOnly(int type)
{
    switch (type)
    {
    case PACKET_CS_REQUEST_EXCHANGE:
    case PACKET_CS_ACCEPT_EXCHANGE:
    case PACKET_CS_REFUSE_EXCHANGE:
    case PACKET_CS_EXCHANGE_READY:
    case PACKET_CS_REQUEST_EXCHANGE_AGAIN:
    case PACKET_CS_REQUEST_EXCHANGE_COMPLETION:
    case PACKET_CS_CANCEL_EXCHANGE:
    case PACKET_CS_REQUEST_MERCHANT_TRADE:
    case PACKET_CS_REQUEST_SOLD_LIST:
    case PACKET_CS_BUY_BACK_ITEM:
    case PACKET_CS_END_MERCHANT_TRADE:
    case PACKET_CS_DISBAND_PARTY:
    case PACKET_CS_JOIN_PARTY:
    case PACKET_CS_LEAVE_PARTY:
    case PACKET_CS_REFUSE_PARTY_INVITATION:
    case PACKET_CS_DISBAND_GUILD:
    case PACKET_CS_JOIN_GUILD:
    case PACKET_CS_LEAVE_GUILD:
    case PACKET_CS_REFUSE_GUILD_INVITATION: return true;
    default: return false;
    }
}

// A text field of fieldSize bytes: the size of the packet, the field's offset and what the
// refusal report calls the text.
struct STextPacket
{
    int type;
    uint32_t size;
    uint32_t fieldSize;
    const char* what;
};

// Each size is the two id bytes, the field and one more byte that stays zero: 2 + 40 + 1 = 43 for
// the party name. The largest size, 103, is also the length of the buffer in SendSocialPacket, so
// a longer row needs a larger buffer there.
constexpr STextPacket kTextPackets[] = {
    {PACKET_CS_CREATE_PARTY, 43, 40, "party name"},
    {PACKET_CS_INVITE_PARTY, 28, 25, "player name"},
    {PACKET_CS_CREATE_GUILD, 53, 50, "guild name"},
    {PACKET_CS_INVITE_GUILD, 28, 25, "player name"},
    {PACKET_CS_REGISTER_GUILD_NOTICE, 103, 100, "guild notice"},
};

const STextPacket* FindTextPacket(int type)
{
    for (const STextPacket& t : kTextPackets)
        if (t.type == type)
            return &t;
    return nullptr;
}

} // namespace

// What data holds depends on type: an address for texts, object ids and the chat room, a plain
// number for the others. A false result with known still true means the type belongs here but was
// refused or not sent.
bool CNetworkMgr::SendSocialPacket(int type, intptr_t data, intptr_t value, bool& known)
{
    known = true;
    if (IsSocialTypeOnly(type))
    {
        uint8_t p[2] = {};
        WriteLE16(p, type);
        return EncryptAndSend(p, sizeof(p));
    }
    if (const STextPacket* t = FindTextPacket(type))
    {
        // A text over its field is refused here with a report; the text itself is not shown.
        const char* text = reinterpret_cast<const char*>(data);
        if (text == nullptr)
            return false;
        // The scan stops at fieldSize, so an unterminated text is not read past that length. For
        // the 40-byte party name, 39 characters pass and 40 are refused, which leaves at least one
        // zero byte as terminator.
        const size_t length = strnlen(text, t->fieldSize);
        if (length >= t->fieldSize)
        {
            DebugTrace("CNetworkMgr::SendPacket: the %s of packet %d holds at most %u characters; not sent", t->what,
                       type, t->fieldSize - 1);
            return false;
        }
        // Zero-filled, so the rest of the field after the text goes out as zeros and not as stack
        // contents; only the first t->size bytes are sent.
        uint8_t p[103] = {};
        WriteLE16(p, type);
        memcpy(p + 2, text, length);
        return EncryptAndSend(p, t->size);
    }

    switch (type)
    {
    case PACKET_CS_SELECT_EXCHANGE_TARGET:
    case PACKET_CS_SELECT_MERCHANT: {
        const uint64_t* id = reinterpret_cast<const uint64_t*>(data);
        if (id == nullptr)
            return false;
        uint8_t p[10] = {};
        WriteLE16(p, type);
        WriteId64(p + 2, *id);
        return EncryptAndSend(p, sizeof(p));
    }
    case HEADER_CS_ADD_ITEM_TO_EXCHANGE_LIST:
    case HEADER_CS_SUBTRACT_ITEM_FROM_EXCHANGE_LIST: {
        uint8_t p[14] = {};
        WriteLE16(p, type);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        WriteLE32(p + 6, static_cast<uint32_t>(value));
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_BUY_ITEM:
    case PACKET_CS_SELL_ITEM: {
        // The count is narrowed to 32 bits, then sign-extended to fill the eight-byte field: 5
        // goes out as low word 5 and high word 0, -1 as two words of 0xFFFFFFFF.
        const int64_t count = static_cast<int32_t>(value);
        uint8_t p[18] = {};
        WriteLE16(p, type);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        WriteLE32(p + 6, static_cast<uint32_t>(count));
        WriteLE32(p + 10, static_cast<uint32_t>(static_cast<uint64_t>(count) >> 32));
        // The sell packet ends after the count (2 + 4 + 8 = 14 bytes); the buy packet has one more
        // u32 with all bits set.
        if (type == PACKET_CS_SELL_ITEM)
            return EncryptAndSend(p, 14);
        WriteLE32(p + 14, 0xFFFFFFFFu);
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_ASK_MERCHANT_PRICE:
    case PACKET_CS_BAN_PARTY_MEMBER:
    case PACKET_CS_CHANGE_PARTY_LEADER:
    case PACKET_CS_BAN_GUILD_MEMBER:
    case PACKET_CS_CHANGE_GUILD_LEADER: {
        // The leader change carries only its type; the u32 stays zero.
        uint8_t p[6] = {};
        WriteLE16(p, type);
        if (type != PACKET_CS_CHANGE_GUILD_LEADER)
            WriteLE32(p + 2, static_cast<uint32_t>(data));
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_CHANGE_PARTY_OPTION:
    case PACKET_CS_CHANGE_GUILD_OPTION:
    case PACKET_CS_COMBAT_JOB_CHOSEN:
    case PACKET_CS_LIFE_JOB_CHOSEN: {
        uint8_t p[3] = {};
        WriteLE16(p, type);
        if (type != PACKET_CS_CHANGE_GUILD_OPTION)
            p[2] = static_cast<uint8_t>(data);
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_ASK_JOIN_GUILD: {
        uint8_t p[53] = {};
        WriteLE16(p, PACKET_CS_ASK_JOIN_GUILD);
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_OPEN_CHAT_ROOM: {
        const intptr_t arg1 = data;
        KASSERT(arg1);
        const SChatRoomInfo* room = reinterpret_cast<const SChatRoomInfo*>(data);
        if (room == nullptr)
            return false;
        // These limits also bound the two copies below. The title starts at byte 2 and the
        // password at 43, which leaves 41 bytes for the first and 9 for the second before the
        // member limit at 52. Raising a limit means checking those offsets.
        if (room->title.size() > SChatRoomInfo::MAX_TITLE_LEN ||
            room->password.size() > SChatRoomInfo::MAX_PASSWORD_LEN)
        {
            DebugTrace("CNetworkMgr::SendPacket: a chat-room title holds at most %u characters and its password at "
                       "most %u; not sent",
                       SChatRoomInfo::MAX_TITLE_LEN, SChatRoomInfo::MAX_PASSWORD_LEN);
            return false;
        }
        uint8_t p[54] = {};
        WriteLE16(p, PACKET_CS_OPEN_CHAT_ROOM);
        memcpy(p + 2, room->title.data(), room->title.size());
        memcpy(p + 43, room->password.data(), room->password.size());
        p[52] = room->memberLimit;
        p[53] = room->kind;
        return EncryptAndSend(p, sizeof(p));
    }
    // Clearing known tells the caller that the type is not one of this group, as opposed to a
    // packet that was refused.
    default: known = false; return false;
    }
}
