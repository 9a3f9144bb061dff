#pragma once
// The interface's script functions as Lua globals (the rows of LuaGlueTable.cpp), then the
// built-in window ids as integer globals.
#include <cstdint>

struct lua_State;

// Registers the script functions and the "UIID_*" globals; the first handler run calls it.
void RegisterScriptFunctions(lua_State* state);

namespace LuaGlue
{
// "TimeGetTime": the server clock in milliseconds.
uint32_t TimeGetTime();
} // namespace LuaGlue
