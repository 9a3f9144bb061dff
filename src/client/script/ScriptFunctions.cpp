#include "client/script/ScriptFunctions.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueTable.h"
#include "client/ui/core/LuaFunctionBinding.h"
#include "client/ui/core/UIIDTable.h"
#include "platform/os/Time.h"

namespace LuaGlue
{
// The server's clock (the program clock before the server has told its time), in milliseconds.
uint32_t TimeGetTime()
{
    if (CGameInfo::Exists())
        return static_cast<uint32_t>(CGameInfo::Get()->GetServerTime());
    return static_cast<uint32_t>(timeGetTime());
}
} // namespace LuaGlue

void RegisterScriptFunctions(lua_State* state)
{
    if (!state)
        return;
    RegisterLuaGlueTable(state);
    size_t count = 0;
    const SUIIDName* table = GetUIIDTable(count);
    for (size_t i = 0; i < count; ++i)
        LuaBinder::SetGlobalInt(state, table[i].name, table[i].id);
}
