/*
 * Runs Lua chunks under a message handler and supplies the metamethods, value conversions and
 * object checks that bindings share. Each protected run pushes ErrorHandler before the chunk,
 * passes its stack index to LuaBinderRunLoaded and drops it at the end, so the stack returns to
 * its former height. ClassIndex and ClassNewIndex treat an object's metatable as its class table,
 * and an accessor userdata found there answers through Get or Set. The set of class tables, the
 * accessor metatable and the kept chunks live in registry tables made on first use, so they belong
 * to one Lua state.
 */
#include "client/ui/core/LuaBinder.h"

#include "client/util/Assert.h"
#include "platform/os/Log.h"

#include <lua.hpp>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
// Registry keys (their addresses are unique light userdata).
char g_luaBinderClassTablesKey;
char g_luaBinderVariableMetatableKey;
char g_luaBinderKeptChunksKey;

// "__parent" chains longer than this are cut (a chain scripts made circular stops earlier).
constexpr int kLuaBinderMaxParents = 64;

// Leaves exactly one value on the stack, the table stored under the key. A missing table is
// created and stored first, so callers can index the result without testing for nil.
void LuaBinderPushRegistryTable(lua_State* state, void* key)
{
    lua_pushlightuserdata(state, key);
    lua_rawget(state, LUA_REGISTRYINDEX);
    if (lua_istable(state, -1))
        return;
    lua_pop(state, 1);
    lua_newtable(state);
    lua_pushlightuserdata(state, key);
    // The store consumes this copy; the original stays on top as the result.
    lua_pushvalue(state, -2);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

// True when the value at the index is a userdata carrying the accessor metatable.
bool LuaBinderIsClassVariable(lua_State* state, int index)
{
    // lua_isuserdata accepts light userdata too, but that is a bare pointer with no block that
    // could be read as a LuaClassVariable.
    if (!lua_isuserdata(state, index) || lua_islightuserdata(state, index))
        return false;
    if (!lua_getmetatable(state, index))
        return false;
    LuaBinder::PushClassVariableMetatable(state);
    const bool same = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    return same;
}

// Expects the loaded chunk, or the load error's message, on top and consumes it. A load error
// never ran under the handler, so it is reported here; a run error has already been reported by
// ErrorHandler.
void LuaBinderRunLoaded(lua_State* state, int status, int handler)
{
    if (status != 0)
    {
        LuaBinder::ReportError(state, "%s", lua_tostring(state, -1) ? lua_tostring(state, -1) : "(load failed)");
        lua_pop(state, 1);
        return;
    }
    // ErrorHandler returns no value, but a failed lua_pcall still leaves one slot (nil here),
    // which has to be popped.
    if (lua_pcall(state, 0, 0, handler) != 0)
        lua_pop(state, 1);
}
} // namespace

namespace LuaBinder
{
void RunFile(lua_State* state, const char* path)
{
    if (!state || !path)
        return;
    lua_pushcfunction(state, ErrorHandler);
    // The absolute index stays right when the chunk is pushed above the handler; a relative one
    // would shift.
    const int handler = lua_gettop(state);
    LuaBinderRunLoaded(state, luaL_loadfile(state, path), handler);
    lua_pop(state, 1);
}

void RunBuffer(lua_State* state, const char* bytes, size_t count)
{
    // Null bytes are accepted with a count of zero and run as an empty chunk.
    if (!state || (!bytes && count))
        return;
    lua_pushcfunction(state, ErrorHandler);
    const int handler = lua_gettop(state);
    LuaBinderRunLoaded(state, luaL_loadbuffer(state, bytes ? bytes : "", count, "dobuffer()"), handler);
    lua_pop(state, 1);
}

void RunString(lua_State* state, const char* text)
{
    if (!text)
        return;
    size_t length = 0;
    while (text[length])
        ++length;
    RunBuffer(state, text, length);
}

// The stack is built as handler, kept table, text, chunk. The text is a Lua string key, so two
// buffers with equal bytes share one chunk wherever they lie in memory.
void RunBufferKept(lua_State* state, const char* bytes, size_t count)
{
    if (!state || (!bytes && count))
        return;
    lua_pushcfunction(state, ErrorHandler);
    const int handler = lua_gettop(state);
    LuaBinderPushRegistryTable(state, &g_luaBinderKeptChunksKey);
    const int kept = handler + 1;
    lua_pushlstring(state, bytes ? bytes : "", count);
    lua_pushvalue(state, -1);
    lua_rawget(state, kept);
    if (!lua_isfunction(state, -1))
    {
        lua_pop(state, 1);
        const int status = luaL_loadbuffer(state, bytes ? bytes : "", count, "dobuffer()");
        if (status != 0)
        {
            // A text that fails to compile is not stored, so it is compiled and reported again at
            // each run.
            LuaBinderRunLoaded(state, status, handler);
            lua_settop(state, handler - 1);
            return;
        }
        // The number of texts kept is the table's entry 1 (every other key is a text).
        lua_rawgeti(state, kept, 1);
        // A new table has no entry 1, and nil reads as 0, so the first text counts as 1.
        const int keptCount = static_cast<int>(lua_tointeger(state, -1)) + 1;
        lua_pop(state, 1);
        if (keptCount > kKeptChunkLimit)
        {
            // With 512 texts kept, the next new one gives 513: an empty table replaces the old one
            // both in the registry and in the stack slot, and the count restarts at 1. A kept
            // chunk still running survives this, because the stack holds it.
            lua_pushlightuserdata(state, &g_luaBinderKeptChunksKey);
            lua_newtable(state);
            lua_replace(state, kept);
            lua_pushvalue(state, kept);
            lua_rawset(state, LUA_REGISTRYINDEX);
        }
        lua_pushinteger(state, keptCount > kKeptChunkLimit ? 1 : keptCount);
        lua_rawseti(state, kept, 1);
        // The first push copies the text; that moves the chunk to -2, so the same index then
        // copies the chunk.
        lua_pushvalue(state, -2);
        lua_pushvalue(state, -2);
        lua_rawset(state, kept);
    }
    // handler, kept, text, chunk: the chunk runs under the handler.
    lua_replace(state, kept);
    // The chunk has taken the table's slot, so cutting here drops the text and leaves the chunk
    // directly above the handler.
    lua_settop(state, kept);
    LuaBinderRunLoaded(state, 0, handler);
    lua_settop(state, handler - 1);
}

void RunStringKept(lua_State* state, const char* text)
{
    if (text)
        RunBufferKept(state, text, std::strlen(text));
}

void ReportError(lua_State* state, const char* format, ...)
{
    char text[kErrorTextSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    PushGlobal(state, "_ALERT");
    if (lua_type(state, -1) != LUA_TFUNCTION)
    {
        OsLogText(OsLogLevel::Warning, text);
        lua_pop(state, 1);
        return;
    }
    lua_pushstring(state, text);
    // A failing "_ALERT" must not leave the run: its error goes to the debug output.
    if (lua_pcall(state, 1, 0, 0) != 0)
    {
        DebugTrace("%s", text);
        lua_pop(state, 1);
    }
}

// Lua calls this at the point of the error, before the stack unwinds, so the failing calls can
// still be listed.
int ErrorHandler(lua_State* state)
{
    const char* message = lua_tostring(state, -1);
    // The message goes in as an argument, so a percent sign in it is not read as a format.
    ReportError(state, "%s", message ? message : "(error object is not a string)");
    DumpCallStack(state, 0);
    return 0;
}

// Each frame is a separate report. From ErrorHandler, level 0 is the handler itself, and the calls
// that led to the error start at level 1.
void DumpCallStack(lua_State* state, int level)
{
    lua_Debug ar;
    for (; lua_getstack(state, level, &ar) == 1; ++level)
    {
        lua_getinfo(state, "nSlu", &ar);
        const char* prefix = "\t";
        if (level == 0)
        {
            ReportError(state, "%s", "\t<call stack>");
            prefix = "->\t";
        }
        if (ar.name)
            ReportError(state, "%s%s() : line %d [%s : line %d]", prefix, ar.name, ar.currentline, ar.source,
                        ar.linedefined);
        else
            ReportError(state, "%sunknown : line %d [%s : line %d]", prefix, ar.currentline, ar.source, ar.linedefined);
    }
}

void PushGlobal(lua_State* state, const char* name)
{
    lua_pushstring(state, name);
    lua_gettable(state, LUA_GLOBALSINDEX);
}

// The starting table itself is not searched, and the result replaces it, so the stack height is
// unchanged.
void FindInParents(lua_State* state)
{
    const void* visited[kLuaBinderMaxParents];
    int count = 0;
    // The start counts as visited, so a table that is its own parent ends the search at once. It
    // also uses one of the 64 entries, which leaves 63 parents to search.
    visited[count++] = lua_topointer(state, -1);
    for (;;)
    {
        lua_pushstring(state, "__parent");
        lua_rawget(state, -2);
        lua_remove(state, -2); // the parent (or whatever "__parent" holds) replaces the table
        if (!lua_istable(state, -1))
        {
            lua_pop(state, 1);
            lua_pushnil(state);
            return;
        }
        const void* parent = lua_topointer(state, -1);
        for (int i = 0; i < count; ++i)
            if (visited[i] == parent)
            {
                lua_pop(state, 1);
                lua_pushnil(state);
                return;
            }
        if (count == kLuaBinderMaxParents)
        {
            lua_pop(state, 1);
            lua_pushnil(state);
            return;
        }
        visited[count++] = parent;
        // Index 2 is absolute: the key argument of the metamethod that called.
        lua_pushvalue(state, 2);
        lua_rawget(state, -2);
        if (!lua_isnil(state, -1))
        {
            lua_remove(state, -2);
            return;
        }
        lua_pop(state, 1);
    }
}

int ClassIndex(lua_State* state)
{
    if (!lua_getmetatable(state, 1))
        lua_pushnil(state);
    if (!lua_istable(state, -1))
        return luaL_error(state, "no class table");
    // Raw access keeps the class table's own metamethods out of the lookup.
    lua_pushvalue(state, 2);
    lua_rawget(state, -2);
    if (LuaBinderIsClassVariable(state, -1))
    {
        auto* variable = static_cast<LuaClassVariable*>(lua_touserdata(state, -1));
        variable->Get(state);
        // Removes the accessor from beneath the result, which relies on Get pushing exactly one
        // value.
        lua_remove(state, -2);
    }
    else if (lua_isnil(state, -1))
    {
        lua_pop(state, 1);
        // FindInParents replaces its table, so it gets a copy, and the class table stays below for
        // the common removal at the end.
        lua_pushvalue(state, -1);
        FindInParents(state);
        if (lua_isnil(state, -1))
        {
            const char* key = lua_tostring(state, 2);
            return luaL_error(state, "can't find '%s' class variable. (forgot registering class variable ?)",
                              key ? key : "?");
        }
    }
    lua_remove(state, -2);
    return 1;
}

// An accessor takes the value through Set. An absent key is stored in the class table itself, so
// all objects of that class see it. Any other value already there is left as it is.
int ClassNewIndex(lua_State* state)
{
    if (!lua_getmetatable(state, 1) || !lua_istable(state, -1))
    {
        lua_settop(state, 3);
        return 0;
    }
    const int table = lua_gettop(state);
    lua_pushvalue(state, 2);
    lua_rawget(state, table);
    if (LuaBinderIsClassVariable(state, -1))
    {
        auto* variable = static_cast<LuaClassVariable*>(lua_touserdata(state, -1));
        variable->Set(state);
    }
    else if (lua_isnil(state, -1))
    {
        lua_pushvalue(state, 2);
        lua_pushvalue(state, 3);
        lua_rawset(state, table);
    }
    lua_settop(state, 3);
    return 0;
}

void RegisterClassTable(lua_State* state, int index)
{
    // Must come before the first push, which would shift a relative index: with five values on the
    // stack, -1 becomes 5. Pseudo-indices such as the registry's pass unchanged.
    index = index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(state) + index + 1 : index;
    LuaBinderPushRegistryTable(state, &g_luaBinderClassTablesKey);
    // Class tables are rebuilt at every binding: the set holds them weakly, so the tables no
    // object uses any more are collected.
    if (!lua_getmetatable(state, -1))
    {
        lua_newtable(state);
        lua_pushstring(state, "__mode");
        lua_pushstring(state, "k");
        lua_rawset(state, -3);
        lua_setmetatable(state, -2);
    }
    else
        lua_pop(state, 1);
    lua_pushvalue(state, index);
    lua_pushboolean(state, 1);
    lua_rawset(state, -3);
    lua_pop(state, 1);
}

bool IsClassTable(lua_State* state, int index)
{
    if (!lua_istable(state, index))
        return false;
    index = index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(state) + index + 1 : index;
    LuaBinderPushRegistryTable(state, &g_luaBinderClassTablesKey);
    lua_pushvalue(state, index);
    lua_rawget(state, -2);
    const bool known = lua_toboolean(state, -1) != 0;
    lua_pop(state, 2);
    return known;
}

void PushClassVariableMetatable(lua_State* state)
{
    LuaBinderPushRegistryTable(state, &g_luaBinderVariableMetatableKey);
}

int32_t ReadInt(lua_State* state, int index)
{
    const double v = lua_tonumber(state, index);
    // The limits lie one beyond the int32_t range because the cast truncates: 2147483647.5 still
    // gives 2147483647. NaN fails both comparisons and gives 0, as does a value that is no number.
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return 0;
    return static_cast<int32_t>(v);
}

uint32_t ReadUnsigned(lua_State* state, int index)
{
    const double v = std::trunc(lua_tonumber(state, index));
    if (!(v > -9.2e18 && v < 9.2e18))
        return 0;
    // Going through 64 bits wraps modulo 2^32: -1 becomes 4294967295 and 4294967296 becomes 0.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v)));
}

float ReadFloat(lua_State* state, int index)
{
    return static_cast<float>(lua_tonumber(state, index));
}

bool ReadBool(lua_State* state, int index)
{
    // Values other than booleans follow their number, not Lua's truth rule: 0, nil and text that
    // is no number are all false.
    if (lua_isboolean(state, index))
        return lua_toboolean(state, index) != 0;
    return lua_tonumber(state, index) != 0;
}

const char* ReadString(lua_State* state, int index)
{
    // A number is converted to a string in its stack slot. The pointer holds only while Lua keeps
    // that string, so the value must stay on the stack while it is used.
    return lua_tolstring(state, index, nullptr);
}

LuaObjectBox* ReadBox(lua_State* state, int index)
{
    if (!lua_isuserdata(state, index) || lua_islightuserdata(state, index))
    {
        luaL_error(state, "no class at first argument. (forgot ':' expression ?)");
        return nullptr;
    }
    // Only a box of a registered class table is read: any other userdata (a file handle, a
    // class variable) is refused instead of being taken for an object.
    bool ours = false;
    // The size is compared first, so the magic below is read only from a block large enough to
    // hold it.
    if (lua_objlen(state, index) == sizeof(LuaObjectBox) && lua_getmetatable(state, index))
    {
        ours = IsClassTable(state, -1);
        lua_pop(state, 1);
    }
    auto* box = static_cast<LuaObjectBox*>(lua_touserdata(state, index));
    if (!ours || box->m_magic != LuaObjectBox::ms_magic)
    {
        luaL_error(state, "no class at first argument. (forgot ':' expression ?)");
        return nullptr;
    }
    return box;
}

void* ReadObject(lua_State* state, int index)
{
    return ReadBox(state, index)->m_pObject;
}

void PushInt(lua_State* state, int32_t value)
{
    lua_pushnumber(state, value);
}

void PushUnsigned(lua_State* state, uint32_t value)
{
    // A double holds every uint32_t exactly, so 4294967295 arrives positive.
    lua_pushnumber(state, static_cast<double>(value));
}

void PushBool(lua_State* state, int32_t value)
{
    // Only the low byte decides: 256 gives false, 257 true.
    lua_pushboolean(state, (value & 0xFF) != 0);
}

void PushString(lua_State* state, const char* text)
{
    if (text)
        lua_pushstring(state, text);
    else
        lua_pushnil(state);
}
} // namespace LuaBinder
