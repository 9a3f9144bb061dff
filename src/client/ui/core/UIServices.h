#pragma once
// What start-up and shut-down ask of the interface besides the manager: the script state,
// the device manager of the interface surfaces (UIDeviceManager.h) and the string-table settings.
#include "client/ui/core/UIDeviceManager.h"
#include "client/util/Singleton.h"

struct lua_State;

// The one script state of the interface, with all standard libraries.
class LuaScriptHost : public TSingleton<LuaScriptHost>
{
public:
    LuaScriptHost();
    ~LuaScriptHost();
    LuaScriptHost(const LuaScriptHost&) = delete;
    LuaScriptHost& operator=(const LuaScriptHost&) = delete;
    lua_State* GetState() const { return m_pState; }

private:
    lua_State* m_pState;
};

class StringTableInfo
{
public:
    // Reads "xmls\StringTableInfo.xml" into the static string table of the interface.
    static void Load();
    static bool IsLoaded() { return ms_bLoaded; }

private:
    static bool ms_bLoaded;
};
