#pragma once
// Every script function of the interface as a typed free function under its script name, one
// header per window family. The functions are registered from the one table of
// LuaGlueTable.cpp; LuaGlueUtil.h holds what the families share.
#include "client/script/LuaGlueFrame.h"
#include "client/script/LuaGlueLogin.h"
#include "client/script/LuaGlueChat.h"
#include "client/script/LuaGlueCharSelect.h"
#include "client/script/LuaGlueCharCustom.h"
#include "client/script/LuaGlueConversationRoom.h"
#include "client/script/LuaGlueParty.h"
#include "client/script/LuaGlueQuestProcess.h"
