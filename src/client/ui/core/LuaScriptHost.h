#pragma once
#include <cstddef>
// The one Lua state of the interface, with all standard libraries: the scripts are the
// client's own code, shipped in its archives. It lives from start-up to shutdown.
struct lua_State;

class LuaScriptHost
{
public:
    // Makes the holder and its state; without memory for it no state exists.
    static void Create();
    // Closes the state (collecting every remaining object box) and deletes the holder.
    static void Destroy();
    static LuaScriptHost* Get() { return ms_luaScriptHost; }
    static bool Exists() { return ms_luaScriptHost != nullptr; }
    // One full collection.
    static void CollectGarbage();

    lua_State* GetState() const { return m_luaState; }
    // The state's memory blocks given back and waiting to be taken again, and the arenas they are
    // cut from (see the .cpp).
    size_t GetKeptBlockCount() const;
    size_t GetArenaCount() const;

private:
    LuaScriptHost() = default;
    ~LuaScriptHost() = default;
    LuaScriptHost(const LuaScriptHost&) = delete;
    LuaScriptHost& operator=(const LuaScriptHost&) = delete;

    struct SBlockPool;
    lua_State* m_luaState = nullptr;
    SBlockPool* m_pBlocks = nullptr;
    static LuaScriptHost* ms_luaScriptHost;
};
