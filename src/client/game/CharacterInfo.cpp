/*
 * Decodes the name, tribe and gender from fixed offsets of the raw character record each time they
 * are asked for.
 */
#include "client/game/CharacterInfo.h"
#include "platform/os/ByteOrder.h"

#include <cstring>

std::string SCharacterInfo::GetName() const
{
    const char* text = reinterpret_cast<const char*>(record + NAME_OFFSET);
    return std::string(text, strnlen(text, NAME_SIZE));
}

uint32_t SCharacterInfo::GetTribe() const
{
    return ReadLE32(record + 96);
}

uint8_t SCharacterInfo::GetGender() const
{
    return record[102];
}
