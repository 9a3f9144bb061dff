#pragma once
// Interface objects in Lua: a bound global holds a box of the window (by its handle) whose
// metatable is the class table of the window's Lua class; the class table holds the methods.
// Every binding builds "LuaClassBase" and the class table anew. A method is run only on an
// object of its own class whose window still exists; anything else is a script error.
#include "client/ui/core/LuaBinder.h"

#include <cstdint>

struct lua_State;
class UIWindow;
class UILuaObject;

// A box made by a script calling a class table: it owns the Lua object it was made with (one
// without a window), and collecting the box deletes it.
struct LuaOwnedObjectBox : LuaObjectBox
{
    explicit LuaOwnedObjectBox(UILuaObject* object);
    ~LuaOwnedObjectBox() override;
};
static_assert(sizeof(LuaOwnedObjectBox) == sizeof(LuaObjectBox), "both boxes fill the same userdata");

// A method of a Lua class: reads its own arguments (before anything with a destructor exists),
// acts on the window (null for the manager's methods) and pushes its results.
typedef int (*UIScriptMethod)(lua_State* state, UIWindow* window);

// The method block, the only upvalue of a method's closure: the method and the class it belongs
// to, which the object it is called on must be of.
struct UIScriptMethodBlock
{
    UIScriptMethod method;
    const char* luaClass;
};

// The class-table operations. A class is named by its Lua name; the names given here are kept
// in boxes and blocks, so they must live as long as the state (the binding's own names, or
// literals). An operation whose class table is not found by that name does nothing (and
// PushObject pushes the object without a metatable).
namespace LuaBinder
{
// A new class table under its global name: "__name", "__index", "__newindex" and "__gc".
void RegisterClass(lua_State* state, const char* name);
// "__parent" of the class table: the current "LuaClassBase" table.
void SetClassParent(lua_State* state, const char* luaClass);
// The class table's own metatable, whose "__call" is ConstructObject.
void SetClassConstructor(lua_State* state, const char* luaClass);
void RegisterMethod(lua_State* state, const char* luaClass, const char* methodName, UIScriptMethod method);
// Pops the method block on top and pushes the method's closure over it.
void PushMethodThunk(lua_State* state);
int MethodThunk(lua_State* state);
// The block of the running method's closure.
const UIScriptMethodBlock* GetBoundMethod(lua_State* state);
// A new box of the object as the class; the handle finds its window. Nil when there is
// neither (a null window, or no manager).
void PushObject(lua_State* state, const char* luaClass, void* object, uint64_t handle);
void SetGlobalObject(lua_State* state, const char* globalName, const char* luaClass, void* object, uint64_t handle);
// "__call" of a class table's metatable: a new object of the class without a window.
int ConstructObject(lua_State* state);
// "__gc" of every class table: ends the box (an owned box deletes its Lua object).
int CollectObject(lua_State* state);
} // namespace LuaBinder

// The Lua class of a control type id; null for the ids that are not bound (known set) and for
// ids outside the table (known cleared).
const char* GetLuaClassOfControlType(int controlTypeId, bool& known);

// The binding sequence: the base and class tables, the parent and constructor, the methods,
// then the global set to the window's object (the manager's for "UIManager").
void BindWindowObject(lua_State* state, const char* globalName, const char* luaClass, UIWindow* window);
void BindManagerObject(lua_State* state, const char* globalName);
