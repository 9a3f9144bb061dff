#pragma once
// The look a new character was made with, kept as a server keeps it: the character list's
// record carries it to the selection page, and the zone entry's record to the world.
#include <cstdint>
#include <vector>

// The bytes of the records involved.
constexpr uint32_t CREATION_REQUEST_SIZE = 45;  // the client's creation request (packet 56)
constexpr uint32_t CHARACTER_RECORD_SIZE = 220; // a character of the list (packets 55 and 57)
constexpr uint32_t CHARACTER_LOOK_AT = 68;      // where the look record (name first) begins in it
constexpr uint32_t ZONE_ENTRY_RECORD_AT = 6;    // where the player's record begins in packet 101

// The character record of a creation request (CREATION_REQUEST_SIZE bytes): the name, tribe,
// gender, head parts and colours chosen, and the underwear chosen worn as the upper garment,
// trousers, shoes and gloves (the creation page's preview); nothing worn when none was chosen.
std::vector<uint8_t> CharacterRecordOfCreation(const uint8_t* request);

// The look of a character record in the zone entry (packet 101, at least 331 bytes): its tribe,
// gender, head parts and colours, and what it wears, which the zone entry gives every equipment slot.
void FillZoneEntryLook(std::vector<uint8_t>& zone, const std::vector<uint8_t>& record);
