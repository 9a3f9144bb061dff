#pragma once
// The account's characters as the login packets give them, the character-creation choice and
// the login steps.
#include <cstdint>
#include <string>

// One character of the account: the 220-byte record of the character list, kept whole.
struct SCharacterInfo
{
    static constexpr uint32_t SIZE = 220;
    static constexpr uint32_t NAME_OFFSET = 68;
    static constexpr uint32_t NAME_SIZE = 28;
    uint8_t record[SIZE];

    std::string GetName() const;
    uint32_t GetTribe() const;
    uint8_t GetGender() const;
};

// What the character-creation window chose: the name and the choice bytes c0 (tribe) to c12.
struct SCharacterCreation
{
    static constexpr uint32_t CHOICE_COUNT = 13;
    std::string name;
    uint8_t choices[CHOICE_COUNT] = {};
};
// The creation screen's name for the record.
using SCreateCharacter = SCharacterCreation;

// Login steps.
enum
{
    LOGIN_STEP_NONE = -1,
    LOGIN_STEP_LOGIN = 0,
    LOGIN_STEP_CHARACTER_SELECT = 2,
    LOGIN_STEP_CHARACTER_CREATE = 3,
};
