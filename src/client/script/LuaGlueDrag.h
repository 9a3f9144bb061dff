#pragma once
// The drag record of an item the scripts pick up: its item type as the slot, its type id and
// count, and its durability, maximum and serial for the drop targets. Callers add what their
// source carries besides (container, quick-slot index, usable flag, pending kind).
#include "client/game/ItemData.h"
#include "client/ui/core/UIManager.h"

inline SDragInfo LuaGlueItemDrag(const SItemData& record, int32_t kind, bool drag = true)
{
    SDragInfo info;
    info.slot = record.itemType;
    info.m_bDrag = drag;
    info.kind = kind;
    info.typeId = record.typeId;
    info.count = record.count;
    info.extra[0] = record.durability;
    info.extra[1] = record.maxDurability;
    info.extra[2] = record.serial;
    return info;
}
