#pragma once
// What the item windows' script functions share: the item control of a numbered slot and the
// money shown in two texts.
#include <cstdint>

class UIItem;
class UIWindow;

// The item control of a slot numbered from 1: the "UIItem" named slot - 1; null for a slot
// below 1 or a frame without it.
UIItem* LuaGlueSlotItem(UIWindow* frame, int32_t slot);

// Money in two texts: the thousands and the rest (0 to 999), "0" and "0" for none; a text the
// frame lacks is skipped.
void LuaGlueShowMoney(UIWindow* frame, int64_t money, const char* thousandsName, const char* restName);
