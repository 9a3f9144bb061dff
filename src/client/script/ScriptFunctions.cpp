#include "client/script/ScriptFunctions.h"

#include "client/script/LuaGlueTable.h"
#include "client/ui/core/LuaFunctionBinding.h"
#include "client/ui/core/UIIDTable.h"
#include "platform/os/Time.h"

namespace LuaGlue
{
uint32_t TimeGetTime()
{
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
