#pragma once
// Money typed by the player in the trade, merchant and post windows: shown and typed in two
// parts (the amount divided by 1000 and the remainder), read back as digits only, in 64-bit
// arithmetic, so a sign, a blank or a long run of digits never becomes a negative or
// overflowing amount.
#include <cstdint>
#include <string>

// The digits of a typed text, in order; everything else is dropped.
std::string LuaGlueMoneyDigits(const char* text);
// The decimal value of a run of digits (0 for none), saturating at kLuaGlueMoneyMax.
int64_t LuaGlueMoneyValue(const std::string& digits);
constexpr int64_t kLuaGlueMoneyMax = INT64_MAX / 16;
// The amount of the two parts: high x 1000 + low, each read as digits only.
int64_t LuaGlueMoneyOfParts(const char* high, const char* low);
// A value between 0 and limit (a negative limit gives 0).
int64_t LuaGlueMoneyClamp(int64_t value, int64_t limit);
// The text of a number ("%d").
std::string LuaGlueMoneyText(int64_t value);
