#pragma once
// Argument records that callers hand to CNetworkMgr::SendPacket.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The movement record of the player (data of 151, 153, 154 and 156): thirteen 32-bit words,
// zero where a report leaves them unfilled.
struct SMoveInfo
{
    uint32_t time = 0;               // server time with latency
    float x = 0, y = 0, z = 0;       // position (154: the facing direction)
    float vdx = 0, vdy = 0, vdz = 0; // direction, unit length
    union
    {
        float moveValue = 0; // 151, 156: the speed; 156 sends direction type 0 for 0.0
        uint8_t stopFlag;    // 153: the in-water flag, sent as is
    };
    float unused = 0;     // not filled by any report
    float reserved = 0;   // always 0
    float startValue = 0; // 151: sent as is (always 0)
    float angle = 0;      // move angle in radians, relative to the facing
    uint32_t state = 0;   // 151: 1 running, 2 walking, 3 in water; 156: 3 in water, else 1
};
static_assert(sizeof(SMoveInfo) == 52, "thirteen 32-bit words");
static_assert(offsetof(SMoveInfo, vdx) == 16 && offsetof(SMoveInfo, moveValue) == 28 &&
                  offsetof(SMoveInfo, stopFlag) == 28 && offsetof(SMoveInfo, startValue) == 40 &&
                  offsetof(SMoveInfo, angle) == 44 && offsetof(SMoveInfo, state) == 48,
              "the words the network reads");

// One attachment of a mail.
struct SPostItem
{
    uint32_t serial = 0;
    int32_t count = 0;
};

// A mail to send (data of 121).
struct SSendPostInfo
{
    static constexpr uint32_t MAX_ITEMS = 11;
    std::string receiver;
    std::string title;
    std::string body;
    std::vector<SPostItem> items;
};

// A slot of a slot list (data of 609, value of 607): the list kind travels as one byte.
struct SSlotRef
{
    uint32_t kind = 0;
    uint32_t slot = 0;
};

// The source of a slot move (data of 607).
struct SSlotMove
{
    uint32_t kind = 0;
    uint32_t slot = 0;
    int32_t count = 0;
};

// A skill to use (data of 753 to 756); only 756 sends the option, as one byte.
struct SSkillRequest
{
    uint32_t skillId = 0;
    uint32_t option = 0;
};

// A position in the world (value of 610 and 756).
struct SPacketPosition
{
    float x = 0, y = 0, z = 0;
};

// An item to loot (data of 704).
struct SLootRequest
{
    uint32_t serial = 0;
    int32_t count = 0;
};

// A private chat room to open (data of 1001).
struct SChatRoomInfo
{
    static constexpr uint32_t MAX_TITLE_LEN = 39;
    static constexpr uint32_t MAX_PASSWORD_LEN = 7;
    uint8_t kind = 0;
    std::string title;
    std::string password; // empty: a room without a password
    uint8_t memberLimit = 0;
};
