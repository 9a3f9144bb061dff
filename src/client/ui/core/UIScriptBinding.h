#pragma once
// Interface objects in Lua: a bound global holds a box of the window (by its handle) whose
// metatable is the class table of the window's Lua class; the class table holds the methods.
// Every binding builds "LuaClassBase" and the class table anew. A method is run only on an
// object of its own class whose window still exists; anything else is a script error.
#include <cstdint>

struct lua_State;
class UIWindow;

// The Lua class of a control type id; null for the ids that are not bound (known set) and for
// ids outside the table (known cleared).
const char* GetLuaClassOfControlType(int controlTypeId, bool& known);

// The binding sequence: the base and class tables, the parent and constructor, the methods,
// then the global set to the window's object (the manager's for "UIManager").
void BindWindowObject(lua_State* state, const char* globalName, const char* luaClass, UIWindow* window);
void BindManagerObject(lua_State* state, const char* globalName);
