#pragma once
// The script functions of the jewel composition window: five jewel slots filled from the
// inventory (a stack of n jewels fills at most n slots, a full window replaces its slots in
// turn), the highlight of the slot filled last, the compose button and the composition and
// cancel requests.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void InitJewelComposition(UILuaObject* frame);
void SetJewelSlotFromInventory(UILuaObject* frame);
void JewelSlotRclick(UILuaObject* frame, UILuaObject* slot);
void JewelSlotDrop(UILuaObject* frame, UILuaObject* unused);
void jewelComposition_StartJewelComposition(UILuaObject* frame);
void jewelComposition_JewelBoxClose();

// The slot the next jewel replaces when every slot is full (tests).
int32_t JewelReplaceSlot();
// The state last given to the compose button (tests).
bool JewelComposeEnabled();
} // namespace LuaGlue
