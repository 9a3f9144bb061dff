/*
 * Turns typed text into amounts by filtering digits, adding them up under a cap and joining
 * thousands and rest.
 */
#include "client/script/LuaGlueMoney.h"

#include <algorithm>

std::string LuaGlueMoneyDigits(const char* text)
{
    std::string digits;
    for (const char* p = text ? text : ""; *p; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    return digits;
}

int64_t LuaGlueMoneyValue(const std::string& digits)
{
    int64_t value = 0;
    for (char c : digits)
    {
        if (c < '0' || c > '9')
            continue;
        // Checked before multiplying, so the next step cannot exceed the maximum.
        if (value > (kLuaGlueMoneyMax - (c - '0')) / 10)
            return kLuaGlueMoneyMax;
        value = value * 10 + (c - '0');
    }
    return value;
}

int64_t LuaGlueMoneyOfParts(const char* high, const char* low)
{
    const int64_t thousands = LuaGlueMoneyValue(LuaGlueMoneyDigits(high));
    const int64_t rest = LuaGlueMoneyValue(LuaGlueMoneyDigits(low));
    if (thousands > (kLuaGlueMoneyMax - rest) / 1000)
        return kLuaGlueMoneyMax;
    // A low part over 999 carries: "1" and "2500" give 3500.
    return thousands * 1000 + rest;
}

int64_t LuaGlueMoneyClamp(int64_t value, int64_t limit)
{
    // std::clamp requires low <= high, so a negative limit is raised to 0 first.
    return std::clamp<int64_t>(value, 0, std::max<int64_t>(limit, 0));
}

std::string LuaGlueMoneyText(int64_t value)
{
    return std::to_string(value);
}
