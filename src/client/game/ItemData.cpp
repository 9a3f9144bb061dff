/*
 * Decodes the little-endian records of item packets and defines how an item slot is copied and
 * emptied. Both Read methods check pointer and length before they touch a byte.
 */
#include "client/game/ItemData.h"
#include "platform/os/ByteOrder.h"

bool SItemOptionBlock::Read(const uint8_t* bytes, size_t size)
{
    *this = SItemOptionBlock();
    if (!bytes || size < BYTE_SIZE)
        return false;
    for (int32_t i = 0; i < OPTION_SIZE; ++i)
    {
        // Twelve bytes per entry: entry 2 starts at byte 24 with its words at 24, 28 and 32, and
        // the last one ends at 300, which is BYTE_SIZE.
        const uint8_t* entry = bytes + size_t(i) * 12;
        options[i].optionId = ReadLEI32(entry);
        options[i].value = ReadLEI32(entry + 4);
        options[i].third = ReadLEI32(entry + 8);
    }
    return true;
}

// Assigning to a slot leaves it in its container with its cool time, whereas the copy constructor
// takes over everything. A field added to SItemData has to be added here by hand, or assignment
// loses it.
SItemData& SItemData::operator=(const SItemData& other)
{
    if (this == &other)
        return *this;
    int32_t keepContainer = container;
    int32_t keepCoolTime = coolTimePercent;
    typeId = other.typeId;
    name = other.name;
    imageName = other.imageName;
    itemType = other.itemType;
    stackFlag = other.stackFlag;
    count = other.count;
    durability = other.durability;
    maxDurability = other.maxDurability;
    serial = other.serial;
    quickSlotIndex = other.quickSlotIndex;
    quickSlotBar = other.quickSlotBar;
    reserved = other.reserved;
    extraValue = other.extraValue;
    linkKind = other.linkKind;
    sourceKind = other.sourceKind;
    usable = other.usable;
    optionBlock = other.optionBlock;
    enhanceGrade = other.enhanceGrade;
    container = keepContainer;
    coolTimePercent = keepCoolTime;
    return *this;
}

SItemData SItemData::MakeEmpty(int32_t serial)
{
    SItemData item;
    item.typeId = 0;
    item.itemType = gameInfo::ITEM_TYPE_EMPTY;
    item.count = 0;
    item.usable = 1;
    item.serial = serial;
    return item;
}

bool SMoveSlotItem::Read(const uint8_t* bytes, size_t size)
{
    // On false the fields keep their earlier values, unlike SItemOptionBlock::Read, which zeroes
    // its block first.
    if (!bytes || size < BYTE_SIZE)
        return false;
    srcContainer = bytes[0];
    srcSerial = ReadLEI32(bytes + 1);
    // Each side takes 13 bytes, a container byte followed by the serial; the other 8 bytes of each
    // side are skipped.
    dstContainer = bytes[13];
    dstSerial = ReadLEI32(bytes + 14);
    return true;
}
