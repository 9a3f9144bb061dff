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
