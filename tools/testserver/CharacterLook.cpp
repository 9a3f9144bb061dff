#include "CharacterLook.h"

#include "platform/os/ByteOrder.h"

#include <cstring>

namespace
{
// The creation request's fields.
constexpr uint32_t REQUEST_NAME = 2, REQUEST_NAME_BYTES = 26, REQUEST_TRIBE = 28, REQUEST_GENDER = 32;
constexpr uint32_t REQUEST_HEAD_PARTS = 34; // part value A, hair style, part value B, ear type
constexpr uint32_t REQUEST_UNDERWEAR = 38;  // int16, see CharacterRecordOfCreation
constexpr uint32_t REQUEST_FACE_COLOR = 41, REQUEST_HAIR_COLOR = 42, REQUEST_EYE = 43, REQUEST_EYEBROW = 44;

// The look record's fields, from its start.
constexpr uint32_t LOOK_TRIBE = 28, LOOK_GENDER = 34, LOOK_HEAD_PARTS = 35;
constexpr uint32_t LOOK_WORN = 40; // int16: what the character wears, kept for the zone entry
constexpr uint32_t LOOK_UPPER = 88, LOOK_HAND = 92, LOOK_UNDER = 100, LOOK_FOOT = 104;
constexpr uint32_t LOOK_SHOW_HELMET = 144;
constexpr uint32_t LOOK_SKIN_COLOR = 148, LOOK_HAIR_COLOR = 149, LOOK_EYE_COLOR = 150, LOOK_EYEBROW_COLOR = 151;

// The zone entry record's fields, from its start.
constexpr uint32_t ZONE_TRIBE = 240, ZONE_GENDER = 246, ZONE_HEAD_PARTS = 247, ZONE_WORN = 252, ZONE_COLORS = 321;
// A character record that kept no look (0) wears nothing: every slot -1.
constexpr uint16_t NOTHING_WORN = 0xFFFF;
} // namespace

std::vector<uint8_t> CharacterRecordOfCreation(const uint8_t* request)
{
    std::vector<uint8_t> record(CHARACTER_RECORD_SIZE, 0);
    uint8_t* look = record.data() + CHARACTER_LOOK_AT;
    // The request's name holds at most 25 bytes and its zero; the record's field has room for 27.
    const char* name = reinterpret_cast<const char*>(request + REQUEST_NAME);
    std::memcpy(look, name, strnlen(name, REQUEST_NAME_BYTES - 1));
    WriteLE32(look + LOOK_TRIBE, ReadLE32(request + REQUEST_TRIBE));
    look[LOOK_GENDER] = request[REQUEST_GENDER];
    std::memcpy(look + LOOK_HEAD_PARTS, request + REQUEST_HEAD_PARTS, 4);
    // The underwear's field is the creation page's byte, sign-extended: its low byte is the type id
    // chosen (the sample's is 250, sent as -6), and 255 (-1) means none. The server's records
    // tell an empty slot by 0.
    const uint32_t chosen = ReadLE16(request + REQUEST_UNDERWEAR) & 0xFFu;
    const bool none = chosen == 0xFFu;
    for (const uint32_t slot : {LOOK_UPPER, LOOK_HAND, LOOK_UNDER, LOOK_FOOT})
        WriteLE32(look + slot, none ? 0u : chosen);
    WriteLE16(look + LOOK_WORN, none ? NOTHING_WORN : chosen);
    look[LOOK_SHOW_HELMET] = 1;
    look[LOOK_SKIN_COLOR] = request[REQUEST_FACE_COLOR];
    look[LOOK_HAIR_COLOR] = request[REQUEST_HAIR_COLOR];
    look[LOOK_EYE_COLOR] = request[REQUEST_EYE];
    look[LOOK_EYEBROW_COLOR] = request[REQUEST_EYEBROW];
    return record;
}

void FillZoneEntryLook(std::vector<uint8_t>& zone, const std::vector<uint8_t>& record)
{
    if (record.size() < CHARACTER_RECORD_SIZE || zone.size() < ZONE_ENTRY_RECORD_AT + ZONE_COLORS + 4)
        return;
    const uint8_t* look = record.data() + CHARACTER_LOOK_AT;
    uint8_t* entry = zone.data() + ZONE_ENTRY_RECORD_AT;
    WriteLE32(entry + ZONE_TRIBE, ReadLE32(look + LOOK_TRIBE));
    entry[ZONE_GENDER] = look[LOOK_GENDER];
    std::memcpy(entry + ZONE_HEAD_PARTS, look + LOOK_HEAD_PARTS, 4);
    const uint16_t worn = ReadLE16(look + LOOK_WORN);
    WriteLE16(entry + ZONE_WORN, worn == 0 ? NOTHING_WORN : worn);
    const uint8_t colors[4] = {look[LOOK_SKIN_COLOR], look[LOOK_HAIR_COLOR], look[LOOK_EYE_COLOR],
                               look[LOOK_EYEBROW_COLOR]};
    std::memcpy(entry + ZONE_COLORS, colors, 4);
}
