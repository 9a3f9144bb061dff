// The client packets of player trade, merchants, party, guild, private chat rooms and the job
// choice.
#include "client/net/NetworkMgr.h"

#include "client/net/ClientPackets.h"
#include "client/net/PacketBytes.h"
#include "client/util/Assert.h"

#include <cstdint>
#include <cstring>

namespace
{

bool IsSocialTypeOnly(int type)
{
    switch (type)
    {
    case 802:
    case 805:
    case 806:
    case 814:
    case 817:
    case 819:
    case 821:
    case 852:
    case 854:
    case 857:
    case 862:
    case 903:
    case 905:
    case 908:
    case 912:
    case 954:
    case 956:
    case 959:
    case 963: return true;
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

constexpr STextPacket kTextPackets[] = {
    {901, 43, 40, "party name"},  {910, 28, 25, "player name"},    {952, 53, 50, "guild name"},
    {961, 28, 25, "player name"}, {968, 103, 100, "guild notice"},
};

const STextPacket* FindTextPacket(int type)
{
    for (const STextPacket& t : kTextPackets)
        if (t.type == type)
            return &t;
    return nullptr;
}

} // namespace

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
        const size_t length = strnlen(text, t->fieldSize);
        if (length >= t->fieldSize)
        {
            DebugTrace("CNetworkMgr::SendPacket: the %s of packet %d holds at most %u characters; not sent", t->what,
                       type, t->fieldSize - 1);
            return false;
        }
        uint8_t p[103] = {};
        WriteLE16(p, type);
        memcpy(p + 2, text, length);
        return EncryptAndSend(p, t->size);
    }

    switch (type)
    {
    case 801:
    case 851: {
        const uint64_t* id = reinterpret_cast<const uint64_t*>(data);
        if (id == nullptr)
            return false;
        uint8_t p[10] = {};
        WriteLE16(p, type);
        WriteId64(p + 2, *id);
        return EncryptAndSend(p, sizeof(p));
    }
    case 808:
    case 811: {
        uint8_t p[14] = {};
        WriteLE16(p, type);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        WriteLE32(p + 6, static_cast<uint32_t>(value));
        return EncryptAndSend(p, sizeof(p));
    }
    case 856:
    case 861: {
        const int64_t count = static_cast<int32_t>(value);
        uint8_t p[18] = {};
        WriteLE16(p, type);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        WriteLE32(p + 6, static_cast<uint32_t>(count));
        WriteLE32(p + 10, static_cast<uint32_t>(static_cast<uint64_t>(count) >> 32));
        if (type == 861)
            return EncryptAndSend(p, 14);
        WriteLE32(p + 14, 0xFFFFFFFFu);
        return EncryptAndSend(p, sizeof(p));
    }
    case 859:
    case 914:
    case 918:
    case 965:
    case 970: {
        // 970 carries only its type; the u32 stays zero.
        uint8_t p[6] = {};
        WriteLE16(p, type);
        if (type != 970)
            WriteLE32(p + 2, static_cast<uint32_t>(data));
        return EncryptAndSend(p, sizeof(p));
    }
    case 920:
    case 972:
    case 1065:
    case 1068: {
        uint8_t p[3] = {};
        WriteLE16(p, type);
        if (type != 972)
            p[2] = static_cast<uint8_t>(data);
        return EncryptAndSend(p, sizeof(p));
    }
    case 964: {
        uint8_t p[53] = {};
        WriteLE16(p, 964);
        return EncryptAndSend(p, sizeof(p));
    }
    case 1001: {
        const intptr_t arg1 = data;
        KASSERT(arg1);
        const SChatRoomInfo* room = reinterpret_cast<const SChatRoomInfo*>(data);
        if (room == nullptr)
            return false;
        if (room->title.size() > SChatRoomInfo::MAX_TITLE_LEN ||
            room->password.size() > SChatRoomInfo::MAX_PASSWORD_LEN)
        {
            DebugTrace("CNetworkMgr::SendPacket: a chat-room title holds at most %u characters and its password at "
                       "most %u; not sent",
                       SChatRoomInfo::MAX_TITLE_LEN, SChatRoomInfo::MAX_PASSWORD_LEN);
            return false;
        }
        uint8_t p[54] = {};
        WriteLE16(p, 1001);
        memcpy(p + 2, room->title.data(), room->title.size());
        memcpy(p + 43, room->password.data(), room->password.size());
        p[52] = room->memberLimit;
        p[53] = room->kind;
        return EncryptAndSend(p, sizeof(p));
    }
    default: known = false; return false;
    }
}
