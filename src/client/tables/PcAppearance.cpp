/*
 * Builds the appearance of a player character, zeroed first and then filled from fixed offsets of
 * a little-endian zone record.
 */
#include "client/tables/PcAppearance.h"

#include <cstring>

namespace {
// Joining single bytes works at any alignment and on any host byte order.
uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int16_t ReadI16(const uint8_t* p)
{
    return static_cast<int16_t>(uint16_t(p[0]) | (uint16_t(p[1]) << 8));
}
} // namespace

SPcAppearance::SPcAppearance()
{
    memset(words, 0, sizeof(words));
    memset(models, 0, sizeof(models));
    memset(bytes, 0, sizeof(bytes));
    memset(reserved, 0, sizeof(reserved));
}

SPcAppearance SPcAppearance::FromZoneRecord(const uint8_t* record)
{
    SPcAppearance a;
    a.words[0] = static_cast<int32_t>(ReadU32(record + 240));
    a.words[1] = record[246];
    const int16_t model = ReadI16(record + 252);
    a.words[2] = model;
    // These bytes are signed: 0xFF becomes -1, whereas the byte at 246 stays 255.
    for (int i = 0; i < 4; ++i)
        a.words[3 + i] = static_cast<int8_t>(record[247 + i]);
    // Every equipment part starts with the same model id.
    for (uint32_t i = 0; i < MODEL_COUNT; ++i)
        a.models[i] = model;
    const int byteOffsets[BYTE_COUNT] = {319, 321, 322, 324, 323};
    for (uint32_t i = 0; i < BYTE_COUNT; ++i)
        a.bytes[i] = record[byteOffsets[i]];
    return a;
}
