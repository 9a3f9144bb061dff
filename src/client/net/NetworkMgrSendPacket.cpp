// The client packets: CNetworkMgr::SendPacket lays each one out field by field.
#include "client/net/NetworkMgr.h"

#include "client/game/GameInfo.h"
#include "client/net/ClientPackets.h"
#include "client/net/PacketBytes.h"
#include "client/util/Assert.h"
#include "common/PacketIds.h"
#include "platform/os/Time.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Turns a packet type and two untyped arguments into the bytes of a client packet. A request
// passes the observer, then the stream and zone gates, and then reaches the case that lays out its
// type; types without a case go on to SendGamePacket or SendSocialPacket. Each layout here starts
// with the 16-bit type, and the variable-length ones carry their total size at offset 2. Fixed
// layouts go straight to EncryptAndSend, variable ones through SendVariable. The casts of data and
// value check nothing, so a caller must pass exactly the pointer or number that the type's case
// reads.
constexpr float kPi = 3.14159265358979f;
// Straight back and the two back diagonals in radians: 180, 135 and 225 degrees. The jump case
// compares with ==, so an angle matches only when it is the very same float, not merely close to
// it.
const float kJumpBackAngles[3] = {kPi, kPi / 2 + kPi / 4, 3 * kPi / 2 - kPi / 4};

// Types that SendPacket refuses while m_bInZone is false. A type not listed passes the gate in any
// state, so a new packet that makes sense only inside a zone has to be added here.
bool IsZoneOnly(int type)
{
    switch (type)
    {
    case PACKET_CS_CLIENT_READY:
    case PACKET_CS_PING:
    case PACKET_CS_MOVE:
    case PACKET_CS_STOP:
    case PACKET_CS_JUMP:
    case HEADER_CS_SAY_PC:
    case PACKET_CS_SAY_PC_SECOND:
    case PACKET_CS_SAY_PC_THIRD:
    case PACKET_CS_WHISPER_PC:
    case PACKET_CS_SHOUT_PC:
    case PACKET_CS_SET_ACTION_TARGET:
    case PACKET_CS_CANCEL_ACTION_TARGET:
    case PACKET_CS_SELECT_ATTACK_TARGET:
    case PACKET_CS_PREPARE_ATTACK:
    case PACKET_CS_ATTACK:
    case PACKET_CS_SELECT_TALK_TARGET:
    case PACKET_CS_SELECT_QUEST_BOARD: return true;
    default: return false;
    }
}

// Takes the length as the root of the summed squares and compares it within AlmostSame's
// tolerance. (0.6, 0, 0.8) gives 0.36 + 0.64 = 1 and passes; a zero vector does not.
bool IsUnitLength(float x, float y, float z)
{
    return AlmostSame(1.0f, std::sqrt(x * x + y * y + z * z));
}

// A text into a zero-filled field of fieldSize bytes: at most fieldSize - 1 characters.
bool FitsField(const char* text, uint32_t fieldSize)
{
    // strnlen stops at fieldSize, so an overlong text is never read further than that. With a
    // field of 25, 24 characters pass and 25 fail; a null text fails as well.
    return text != nullptr && strnlen(text, fieldSize) < fieldSize;
}

// Only the text's own bytes are written. The zeros after them come from the buffer, which the
// caller must have cleared first, and the field needs one byte more than copySize if it is to end
// in a zero. A null text leaves the field untouched.
void CopyField(uint8_t* field, const char* text, uint32_t copySize)
{
    // Copies up to copySize bytes and pads with zeros (no terminator at full length).
    const size_t n = text ? strnlen(text, copySize) : 0;
    memcpy(field, text, n);
}

} // namespace

bool CNetworkMgr::SendVariable(const uint8_t* packet, uint32_t size)
{
    // The second bound is there because the size travels in a 16-bit field: 65536 would be written
    // as 0.
    if (size >= crypt::MAX_ENCRYPT_SIZE || size > 0xFFFF)
    {
        DebugTrace("CNetworkMgr::SendPacket: packet %d of %u bytes does not fit one frame; not sent", ReadLE16(packet),
                   size);
        return false;
    }
    return EncryptAndSend(packet, size);
}

bool CNetworkMgr::SendPacket(int type, intptr_t data, intptr_t value)
{
    // Stands ahead of the early returns; moved below them, it would miss the requests refused for
    // lack of a stream or a zone.
    if (ms_sendObserver != nullptr)
        ms_sendObserver(type);
    if (m_pStream == nullptr)
        return false;
    if (IsZoneOnly(type) && !m_bInZone)
        return false;

    switch (type)
    {
    case PACKET_CS_NOTICE:
    case PACKET_CS_SHOUT_PC: {
        const char* text = reinterpret_cast<const char*>(data);
        if (text == nullptr)
            return false;
        // Counts the terminating zero, which is sent too. The text "hi" gives chatLen 3 and a
        // packet of 7 bytes.
        const uint32_t chatLen = static_cast<uint32_t>(strlen(text)) + 1;
        KASSERT_AS(chatLen < MAX_SAY_TEXT_LEN, "chatLen<MAX_SAY_TEXT_LEN");
        if (type == PACKET_CS_NOTICE)
            DebugTrace("PACKET_CS_NOTICE");
        else
            DebugTrace("PACKET_CS_SHOUT_PC");
        const uint32_t size = 4 + chatLen;
        std::vector<uint8_t> p(size, 0);
        WriteLE16(&p[0], type);
        WriteLE16(&p[2], size);
        memcpy(&p[4], text, chatLen);
        return SendVariable(p.data(), size);
    }
    case PACKET_CS_LOGIN: {
        // data is the id and value the password. Both must pass FitsField before either is copied,
        // and a null text is refused in the same way as a long one.
        const char* id = reinterpret_cast<const char*>(data);
        const char* password = reinterpret_cast<const char*>(value);
        // The texts are refused before anything is built; neither is written to any report.
        if (!FitsField(id, MAX_LOGIN_TEXT_LEN + 1))
        {
            DebugTrace(
                "CNetworkMgr::SendPacket: the account id is longer than %u characters; the login request is not sent",
                MAX_LOGIN_TEXT_LEN);
            return false;
        }
        if (!FitsField(password, MAX_LOGIN_TEXT_LEN + 1))
        {
            DebugTrace(
                "CNetworkMgr::SendPacket: the password is longer than %u characters; the login request is not sent",
                MAX_LOGIN_TEXT_LEN);
            return false;
        }
        // Id at 6 to 31, password at 32 to 57, protocol version at 58; bytes 2 to 5 stay zero.
        // Since the checks let through at most 24 characters, copying up to 25 still leaves each
        // field terminated.
        uint8_t p[62] = {};
        WriteLE16(p, PACKET_CS_LOGIN);
        CopyField(p + 6, id, 25);
        CopyField(p + 32, password, 25);
        WriteLE32(p + 58, CLIENT_PROTOCOL_VERSION);
        const bool sent = EncryptAndSend(p, sizeof(p));
        // Clears the plain password from the stack once the packet has been handed on. The
        // volatile access keeps the compiler from dropping writes to an array that is about to go
        // out of scope, so a plain memset would not be an equal replacement.
        volatile uint8_t* wipe = p;
        for (size_t i = 0; i < sizeof(p); ++i)
            wipe[i] = 0;
        return sent;
    }
    case PACKET_CS_CREATE_PC: {
        const SCharacterCreation* c = reinterpret_cast<const SCharacterCreation*>(data);
        if (c == nullptr)
            return false;
        // The name field runs from 2 to 27, so a name of the full 25 bytes still has a zero after
        // it before the choices begin at 28.
        if (c->name.size() > 25)
        {
            DebugTrace("CNetworkMgr::SendPacket: a character name holds at most 25 characters; not sent");
            return false;
        }
        uint8_t p[45] = {};
        WriteLE16(p, PACKET_CS_CREATE_PC);
        memcpy(p + 2, c->name.data(), c->name.size());
        // The first choice is widened with its sign: a byte of 0xFF becomes -1 and goes out as
        // 0xFFFFFFFF. Casting directly from an unsigned byte would send 255 instead.
        WriteLE32(p + 28, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c->choices[0]))));
        for (int i = 0; i < 6; ++i)
            p[32 + i] = c->choices[1 + i];
        // Sign-extended like the first choice, but to 16 bits: 0xFF goes out as 0xFFFF.
        WriteLE16(p + 38, static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(c->choices[7]))));
        p[40] = c->choices[8];
        p[41] = c->choices[9];
        p[42] = c->choices[10];
        // Choice 12 goes ahead of choice 11 in the packet, so these two lines cannot be folded
        // into a loop over the index.
        p[43] = c->choices[12];
        p[44] = c->choices[11];
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_DELETE_PC:
    case PACKET_CS_START_GAME:
    case PACKET_CS_CHANGE_JOB_LINE: {
        uint8_t p[3] = {};
        WriteLE16(p, type);
        // Only the low byte of data is sent; 256 would go out as 0.
        p[2] = static_cast<uint8_t>(data);
        const bool sent = EncryptAndSend(p, sizeof(p));
        // The region packets are expected only once the game start has gone out.
        if (type == PACKET_CS_START_GAME && sent)
            ms_bRegionPacketMode = true;
        return sent;
    }
    case PACKET_CS_HELMET_DISPLAY: {
        uint8_t p[3] = {};
        WriteLE16(p, PACKET_CS_HELMET_DISPLAY);
        p[2] = data != 0 ? 1 : 0;
        return EncryptAndSend(p, sizeof(p));
    }
    // These packets are the bare type; data and value are ignored.
    case PACKET_CS_CLIENT_READY:
    case PACKET_CS_GIVE_UP_MISSION_ZONE:
    case PACKET_CS_RETURN_LOBBY:
    case PACKET_CS_CANCEL_ACTION_TARGET:
    case PACKET_CS_MOUNT:
    case PACKET_CS_ESCAPE:
    case PACKET_CS_WARP_FINISHED: {
        uint8_t p[2] = {};
        WriteLE16(p, type);
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_PING:
    case PACKET_CS_SIT:
    case PACKET_CS_STAND_UP: {
        uint8_t p[6] = {};
        WriteLE16(p, type);
        // A ping carries the local millisecond clock, while sitting and standing up carry the
        // server time kept by CGameInfo, or 0 when there is no CGameInfo. The two clocks are not
        // interchangeable.
        if (type == PACKET_CS_PING)
        {
            WriteLE32(p + 2, timeGetTime());
        }
        else
        {
            const CGameInfo* info = CGameInfo::Get();
            WriteLE32(p + 2, info ? info->GetServerTimeWithLatency() : 0);
        }
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_REQUEST_POST:
    case PACKET_CS_TAKE_POST_ITEM:
    case PACKET_CS_DELETE_POST: {
        uint8_t p[6] = {};
        WriteLE16(p, type);
        WriteLE32(p + 2, static_cast<uint32_t>(data));
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_SEND_POST: {
        const SSendPostInfo* post = reinterpret_cast<const SSendPostInfo*>(data);
        if (post == nullptr)
            return false;
        if (post->items.size() > SSendPostInfo::MAX_ITEMS)
        {
            DebugTrace("CNetworkMgr::SendPacket: a mail holds at most %u attachments; not sent",
                       SSendPostInfo::MAX_ITEMS);
            return false;
        }
        DebugTrace("PACKET_CS_SEND_POST");
        const uint32_t n = static_cast<uint32_t>(post->body.size()) + 1;
        // 259 bytes of fixed fields, then the body with its terminator. A body of "hello" gives n
        // = 6 and a packet of 265 bytes.
        const uint32_t size = 259 + n;
        // Tested before the buffer is allocated and filled, so an overlong mail costs nothing;
        // SendVariable tests the finished packet again.
        if (size >= crypt::MAX_ENCRYPT_SIZE)
        {
            DebugTrace("CNetworkMgr::SendPacket: the mail body is too long for one frame; not sent");
            return false;
        }
        std::vector<uint8_t> p(size, 0);
        WriteLE16(&p[0], PACKET_CS_SEND_POST);
        WriteLE16(&p[2], size);
        CopyField(&p[4], post->receiver.c_str(), 25);
        CopyField(&p[30], post->title.c_str(), 50);
        for (uint32_t i = 0; i < SSendPostInfo::MAX_ITEMS; ++i)
        {
            // Each attachment slot is 16 bytes: serial at 0, four zero bytes, then the 64-bit
            // count at 8. From 81 up to the body length at 257 there is room for exactly 11 slots
            // (81 + 16 * 11 = 257), so a larger MAX_ITEMS would mean moving every later offset.
            uint8_t* slot = &p[81 + 16 * i];
            if (i < post->items.size())
            {
                WriteLE32(slot, post->items[i].serial);
                const int64_t count = post->items[i].count;
                WriteLE32(slot + 8, static_cast<uint32_t>(count));
                WriteLE32(slot + 12, static_cast<uint32_t>(static_cast<uint64_t>(count) >> 32));
            }
            else
            {
                // An unused slot is marked by a serial of all ones; the rest of it stays zero.
                WriteLE32(slot, 0xFFFFFFFFu);
            }
        }
        WriteLE16(&p[257], n);
        memcpy(&p[259], post->body.c_str(), n);
        return SendVariable(p.data(), size);
    }
    case PACKET_CS_MOVE:
    case PACKET_CS_STOP:
    case PACKET_CS_DIRECTION:
    case PACKET_CS_JUMP: {
        const SMoveInfo* m = reinterpret_cast<const SMoveInfo*>(data);
        if (m == nullptr)
            return false;
        if (type == PACKET_CS_DIRECTION)
            KASSERT(m_bInZone);
        // The heading report keeps its direction where the others keep the position.
        const bool heading = type == PACKET_CS_DIRECTION;
        // Picks out the vector that has to have unit length: x, y, z for the heading report, vdx,
        // vdy, vdz for the others. A caller filling SMoveInfo for a heading must therefore put the
        // direction into the position members.
        const float dx = heading ? m->x : m->vdx, dy = heading ? m->y : m->vdy, dz = heading ? m->z : m->vdz;
        if (!IsUnitLength(dx, dy, dz))
        {
            char text[96];
            snprintf(text, sizeof(text), "dir(%.3f %.3f %.3f)", dx, dy, dz);
            if (type == PACKET_CS_STOP)
                KASSERT_AS_TEXT(false, "AlmostSame(1.0f, (*(NiPoint3 *)&(pSI->vdx)).Length())", text);
            else if (type == PACKET_CS_DIRECTION)
                KASSERT_AS_TEXT(false, "AlmostSame(1.0f, (*(NiPoint3 *)&(pDI->vdx)).Length())", text);
            else
                KASSERT_AS_TEXT(false, "AlmostSame(1.0f, (*(NiPoint3 *)&(pMI->vdx)).Length())", text);
        }
        // One buffer, sized for the longest of the four. The explicit lengths decide what is sent:
        // 18 for a heading, 31 for a stop, 39 for a move, 36 for a jump.
        uint8_t p[39] = {};
        WriteLE16(p, type);
        if (type == PACKET_CS_DIRECTION)
        {
            WriteLEF32(p + 2, m->x);
            WriteLEF32(p + 6, m->y);
            WriteLEF32(p + 10, m->z);
            WriteLE32(p + 14, m->time);
            return EncryptAndSend(p, 18);
        }
        WriteLEF32(p + 2, m->x);
        WriteLEF32(p + 6, m->y);
        WriteLEF32(p + 10, m->z);
        if (type == PACKET_CS_STOP)
        {
            WriteLEF32(p + 14, m->vdx);
            WriteLEF32(p + 18, m->vdy);
            WriteLEF32(p + 22, m->vdz);
            WriteLE32(p + 26, m->time);
            p[30] = m->stopFlag;
            const bool sent = EncryptAndSend(p, 31);
            DebugTrace("SendStopPacket (%d) pos(%f %f %f)", static_cast<int>(m->time), m->x, m->y, m->z);
            return sent;
        }
        // Move and jump share the bytes up to 33 and part after the time. A stop has no angle, so
        // its direction sits four bytes earlier, at 14.
        WriteLEF32(p + 14, m->angle);
        WriteLEF32(p + 18, m->vdx);
        WriteLEF32(p + 22, m->vdy);
        WriteLEF32(p + 26, m->vdz);
        WriteLE32(p + 30, m->time);
        if (type == PACKET_CS_MOVE)
        {
            WriteLEF32(p + 34, m->startValue);
            p[38] = static_cast<uint8_t>(m->state);
            return EncryptAndSend(p, 39);
        }
        p[34] = m->state == 3 ? 1 : 0;
        // 1 unless a later test changes it, 0 for a jump with no moveValue, -1 for one of the
        // backward angles. The moveValue test comes first, so an angle of kPi with moveValue 0
        // gives 0; with moveValue 1 it gives -1, sent as the byte 255.
        int8_t dirType = 1;
        if (m->moveValue == 0.0f)
            dirType = 0;
        else if (m->angle == kJumpBackAngles[0] || m->angle == kJumpBackAngles[1] || m->angle == kJumpBackAngles[2])
            dirType = -1;
        p[35] = static_cast<uint8_t>(dirType);
        return EncryptAndSend(p, 36);
    }
    case HEADER_CS_SAY_PC:
    case PACKET_CS_SAY_PC_SECOND:
    case PACKET_CS_SAY_PC_THIRD:
    case PACKET_CS_WHISPER_PC: {
        const char* text = reinterpret_cast<const char*>(data);
        if (text == nullptr)
            return false;
        const uint32_t chatLen = static_cast<uint32_t>(strlen(text)) + 1;
        KASSERT_AS(chatLen < MAX_SAY_TEXT_LEN, "chatLen<MAX_SAY_TEXT_LEN");
        // A whisper has a name field from 4 to 29 ahead of its text, the say packets two 32-bit
        // values from 4 to 11. "hi" makes a whisper of 33 bytes and a say packet of 15.
        const uint32_t head = type == PACKET_CS_WHISPER_PC ? 30 : 12;
        const uint32_t size = head + chatLen;
        if (size >= crypt::MAX_ENCRYPT_SIZE)
        {
            DebugTrace("CNetworkMgr::SendPacket: chat text too long for one frame; not sent");
            return false;
        }
        std::vector<uint8_t> p(size, 0);
        WriteLE16(&p[0], type);
        WriteLE16(&p[2], size);
        if (type == PACKET_CS_WHISPER_PC)
        {
            DebugTrace("PACKET_CS_WHISPER_PC");
            // For a whisper, value is a text pointer, not the pair of integers the say packets
            // take. At most 24 bytes are copied, so a longer name is cut short and the field still
            // ends in zeros.
            CopyField(&p[4], reinterpret_cast<const char*>(value), 24);
        }
        else
        {
            if (type == HEADER_CS_SAY_PC)
                DebugTrace("HEADER_CS_SAY_PC");
            const int32_t* values = reinterpret_cast<const int32_t*>(value);
            // The pair is optional: without it both fields stay zero. When given, it is written in
            // reverse order, values[1] at 4 and values[0] at 8.
            if (values != nullptr)
            {
                WriteLE32(&p[4], static_cast<uint32_t>(values[1]));
                WriteLE32(&p[8], static_cast<uint32_t>(values[0]));
            }
        }
        memcpy(&p[head], text, chatLen);
        return SendVariable(p.data(), size);
    }
    case PACKET_CS_SET_ACTION_TARGET: {
        const intptr_t arg1 = data;
        KASSERT(arg1);
        // data points to two consecutive 32-bit words, sent in the order they are stored.
        const uint32_t* id = reinterpret_cast<const uint32_t*>(data);
        if (id == nullptr)
            return false;
        uint8_t p[10] = {};
        WriteLE16(p, PACKET_CS_SET_ACTION_TARGET);
        WriteLE32(p + 2, id[0]);
        WriteLE32(p + 6, id[1]);
        return EncryptAndSend(p, sizeof(p));
    }
    case HEADER_CS_FELL_PC: {
        // The falling speed when the player reaches the ground.
        const intptr_t arg1 = data;
        KASSERT(arg1);
        const float* speed = reinterpret_cast<const float*>(data);
        if (speed == nullptr)
            return false;
        DebugTrace("HEADER_CS_FELL_PC speed=%f", *speed);
        uint8_t p[6] = {};
        WriteLE16(p, HEADER_CS_FELL_PC);
        WriteLEF32(p + 2, *speed);
        return EncryptAndSend(p, sizeof(p));
    }
    case PACKET_CS_RESURRECT: KASSERT(false); return false;
    default: {
        bool known = false;
        // Types below 800 are looked up among the game packets, 800 and above among the social
        // ones. A new type has to get its layout on the matching side of that border, or it is
        // reported as unknown.
        const bool sent =
            type < 800 ? SendGamePacket(type, data, value, known) : SendSocialPacket(type, data, value, known);
        // known is kept apart from sent so that a recognised type that could not be sent, for
        // instance because of a null argument, returns false without being reported as an unknown
        // type.
        if (known)
            return sent;
        char text[64];
        snprintf(text, sizeof(text), "packet type (%d)", type);
        KASSERT_TEXT(false, text);
        return false;
    }
    }
}
