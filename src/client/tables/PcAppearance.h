#pragma once
// The 100-byte appearance of a player character: seven appearance words, thirteen model ids of
// the equipment parts and five look bytes.
#include <cstdint>

struct SPcAppearance
{
    static constexpr uint32_t SIZE = 100;
    static constexpr uint32_t WORD_COUNT = 7;
    static constexpr uint32_t MODEL_COUNT = 13;
    static constexpr uint32_t BYTE_COUNT = 5;

    int32_t words[WORD_COUNT];
    int32_t models[MODEL_COUNT];
    uint8_t bytes[BYTE_COUNT];
    uint8_t reserved[SIZE - 4 * (WORD_COUNT + MODEL_COUNT) - BYTE_COUNT];

    SPcAppearance();
    // From the player record of the zone-load packet (the packet from offset 6; the record must
    // hold at least ZONE_RECORD_SIZE bytes).
    static constexpr uint32_t ZONE_RECORD_SIZE = 325;
    static SPcAppearance FromZoneRecord(const uint8_t* record);
};
static_assert(sizeof(SPcAppearance) == SPcAppearance::SIZE);
