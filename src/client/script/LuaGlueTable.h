#pragma once
// The one table of the interface's script functions: every script name with its registered
// signature and the family it belongs to, in the order of the families. A row whose function
// is written binds it through LuaGlueBind; a row without one is registered as a function that
// raises the Lua error "<name> is not bound".
//
// Signatures are written "(arguments)" or "(arguments)->result": o a window's Lua object,
// i a 32-bit integer, b a boolean, s a string; results i, u (unsigned), b and s.
#include "client/ui/core/LuaFunctionBinding.h"

#include <cstddef>

struct lua_State;
class UILuaObject;

struct LuaGlueRow
{
    const char* name;
    const char* signature;
    // The window family: 101 the frame and console, 102 login, 104 chat, ... 139.
    int part;
    void (*bind)(lua_State*, const char*);
};

namespace LuaBinder
{
// A window's Lua object argument: the box of a bound window whose window still exists. Anything
// else raises the binding's Lua error before the function runs (a value that is no bound object
// "no class at first argument. (forgot ':' expression ?)"; the manager's object, an object made
// without a window or one whose window is gone "no window at argument N").
template <>
struct ArgReader<UILuaObject*>
{
    static UILuaObject* Read(lua_State* state, int index);
};
} // namespace LuaBinder

template <auto Function>
void LuaGlueBind(lua_State* state, const char* name)
{
    LuaBinder::RegisterFunction(state, name, Function);
}

const LuaGlueRow* GetLuaGlueTable(size_t& count);
// The row of a script name; null when the table has none.
const LuaGlueRow* FindLuaGlueRow(const char* name);
// Registers every row of the table as a Lua global of its name.
void RegisterLuaGlueTable(lua_State* state);
