#pragma once
// A missing control reported under the name of the pointer that looked for it, when one
// look-up serves several controls of a window (numbered slots, shared text setters): each
// pointer name is its own report site with its own ignore-always switch.
#include <cstdint>

void LuaGlueReportMissing(const char* expression, int32_t line, const char* file);

// Reports the pointer's name when the control is null; gives whether it was found.
template <typename T>
bool LuaGlueFound(T* control, const char* expression, int32_t line, const char* file)
{
    if (!control)
        LuaGlueReportMissing(expression, line, file);
    return control != nullptr;
}
#define LUAGLUE_FOUND(control, expression) LuaGlueFound((control), (expression), __LINE__, __FILE__)
