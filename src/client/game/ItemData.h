#pragma once
// The slot record of one item or learned skill, shared by every item and skill window, and
// the records of the item packets it is filled from.
#include <cstddef>
#include <cstdint>
#include <string>

namespace gameInfo
{
constexpr int32_t ITEM_TYPE_EMPTY = 96;
constexpr int32_t ITEM_TYPE_SKILL = 100;
constexpr int32_t CONTAINER_INVENTORY = 0;
constexpr int32_t CONTAINER_BANK = 1;
constexpr int32_t SOURCE_INVENTORY_PACKET = 11;
} // namespace gameInfo

struct SItemOption
{
    int32_t optionId = 0;
    int32_t value = 0;
    int32_t third = 0;
};

// The option block of the item packets: 25 entries of three little-endian 32-bit words.
struct SItemOptionBlock
{
    static constexpr int32_t OPTION_SIZE = 25;
    static constexpr size_t BYTE_SIZE = OPTION_SIZE * 12;

    SItemOption options[OPTION_SIZE];

    // Decodes BYTE_SIZE bytes; false (and a zero block) when fewer are given.
    bool Read(const uint8_t* bytes, size_t size);
};

struct SItemData
{
    int32_t typeId = 0;
    std::string name;
    std::string imageName;
    int32_t itemType = 0;
    uint8_t stackFlag = 0;
    int32_t count = 0;
    int32_t durability = 0;
    int32_t maxDurability = 0;
    int32_t serial = 0;
    int32_t container = 0;
    int32_t quickSlotIndex = 0;
    int32_t quickSlotBar = 0;
    int32_t reserved = 0;
    int32_t extraValue = 0;
    int32_t linkKind = 0;
    int32_t coolTimePercent = 0;
    int32_t sourceKind = 0;
    uint8_t usable = 1;
    SItemOptionBlock optionBlock;
    int32_t enhanceGrade = 0; // shown as " + N" after the name in the tooltip when 1 or more

    SItemData() = default;
    SItemData(const SItemData& other) = default;
    // Copies every field but the container and the cool-time percentage.
    SItemData& operator=(const SItemData& other);

    // An empty slot: type id 0, item type 96.
    static SItemData MakeEmpty(int32_t serial);
};

// One moved item of the slot-move packet: 26 bytes, source side then target side.
struct SMoveSlotItem
{
    static constexpr size_t BYTE_SIZE = 26;

    uint8_t srcContainer = 0;
    int32_t srcSerial = 0;
    uint8_t dstContainer = 0;
    int32_t dstSerial = 0;

    // Decodes BYTE_SIZE bytes; false when fewer are given.
    bool Read(const uint8_t* bytes, size_t size);
};
