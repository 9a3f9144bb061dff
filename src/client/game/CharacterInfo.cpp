#include "client/game/CharacterInfo.h"

#include <cstring>

std::string SCharacterInfo::GetName() const
{
    const char* text = reinterpret_cast<const char*>(record + NAME_OFFSET);
    return std::string(text, strnlen(text, NAME_SIZE));
}

uint32_t SCharacterInfo::GetTribe() const
{
    const uint8_t* p = record + 96;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint8_t SCharacterInfo::GetGender() const { return record[102]; }
