#pragma once
// Argument records that callers hand to CNetworkMgr::SendPacket.
#include <cstdint>
#include <string>
#include <vector>

// The movement record of the player (data of 151, 153, 154 and 156).
struct SMoveInfo
{
    uint32_t time = 0;               // server time with latency
    float x = 0, y = 0, z = 0;       // position (154: the direction)
    float vdx = 0, vdy = 0, vdz = 0; // direction, unit length
    float moveValue = 0;             // 156: 0.0 gives direction type 0
    uint8_t stopFlag = 0;            // 153: sent as is
    float startValue = 0;            // 151: sent as is
    float angle = 0;                 // move angle in radians
    uint32_t state = 0;              // movement state
};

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
