#include "client/ui/core/LuaScriptHost.h"

#include <lua.hpp>

#include <new>

LuaScriptHost* LuaScriptHost::ms_luaScriptHost = nullptr;

void LuaScriptHost::Create()
{
    auto* host = new (std::nothrow) LuaScriptHost;
    if (!host)
        return;
    host->m_luaState = luaL_newstate();
    if (host->m_luaState)
        luaL_openlibs(host->m_luaState);
    ms_luaScriptHost = host;
}

void LuaScriptHost::Destroy()
{
    if (ms_luaScriptHost)
    {
        if (ms_luaScriptHost->m_luaState)
            lua_close(ms_luaScriptHost->m_luaState);
        delete ms_luaScriptHost;
    }
    ms_luaScriptHost = nullptr;
}

void LuaScriptHost::CollectGarbage()
{
    if (ms_luaScriptHost && ms_luaScriptHost->m_luaState)
        lua_gc(ms_luaScriptHost->m_luaState, LUA_GCCOLLECT, 0);
}
