#pragma once
// Every script function of the interface as a typed free function under its script name, one
// header per window family. The functions are registered from the one table of
// LuaGlueTable.cpp; LuaGlueUtil.h holds what the families share.
#include "client/script/LuaGlueFrame.h"
#include "client/script/LuaGlueLogin.h"
#include "client/script/LuaGlueChat.h"
#include "client/script/LuaGlueCharSelect.h"
#include "client/script/LuaGlueCharCustom.h"
#include "client/script/LuaGlueBuff.h"
#include "client/script/LuaGlueEquip.h"
#include "client/script/LuaGlueInventory.h"
#include "client/script/LuaGlueLooting.h"
#include "client/script/LuaGlueSkill.h"
#include "client/script/LuaGlueSkillSlot.h"
#include "client/script/LuaGlueStatus.h"
#include "client/script/LuaGlueStatusPoints.h"
#include "client/script/LuaGlueTarget.h"
#include "client/script/LuaGlueWindows.h"
#include "client/script/LuaGlueConversationRoom.h"
#include "client/script/LuaGlueParty.h"
#include "client/script/LuaGlueQuestProcess.h"
#include "client/script/LuaGlueQuest.h"
#include "client/script/LuaGlueQuestDialog.h"
