#include "client/ui/core/UIServices.h"

#include "client/tables/TableUtil.h"
#include "client/zip/ZipManager.h"

#include <lua.hpp>
#include <tinyxml.h>

bool StringTableInfo::ms_bLoaded = false;

LuaScriptHost::LuaScriptHost() : m_pState(luaL_newstate())
{
    if (m_pState)
        luaL_openlibs(m_pState);
}

LuaScriptHost::~LuaScriptHost()
{
    if (m_pState)
        lua_close(m_pState);
}

void StringTableInfo::Load()
{
    TiXmlDocument doc;
    ms_bLoaded = CZipManager::Exists() && LoadTableDocument(doc, "xmls\\StringTableInfo.xml");
}
