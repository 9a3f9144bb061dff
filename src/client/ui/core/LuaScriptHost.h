#pragma once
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

private:
    LuaScriptHost() = default;
    ~LuaScriptHost() = default;
    LuaScriptHost(const LuaScriptHost&) = delete;
    LuaScriptHost& operator=(const LuaScriptHost&) = delete;

    lua_State* m_luaState = nullptr;
    static LuaScriptHost* ms_luaScriptHost;
};
