#pragma once
// Bounds for the numbers a layout gives the widgets: layouts are patchable archive data, so a
// count that builds controls or a size is held to its range, and a value outside it is
// reported once per attribute on the debug output.
#include <cstdint>

// The value held to lo..hi; true when it was inside.
bool UIClampLayoutValue(int32_t& value, int32_t lo, int32_t hi, const char* attribute);
