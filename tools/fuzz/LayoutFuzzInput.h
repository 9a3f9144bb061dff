#pragma once
// One fuzz input for the layout reader and the frame scripts: a layout document, then after a
// line "--lua--" a script run while the frame lives and once more after it was deleted. The
// script state has neither "os" nor "io" (the input must not reach files or the process).
#include "client/ui/UIGameFrame.h"
#include "client/ui/core/LuaBinder.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlFrame.h"

#include <lua.hpp>

#include <cstddef>
#include <string>

// A script that runs this many instructions is stopped (an endless loop is no finding).
inline void LayoutFuzzStop(lua_State* state, lua_Debug*)
{
    luaL_error(state, "instruction budget spent");
}

inline void RunLayoutFuzzInput(const char* data, size_t size)
{
    const std::string input(data, size);
    const size_t split = input.find("\n--lua--\n");
    const std::string layout = input.substr(0, split);
    const std::string script = split == std::string::npos ? std::string() : input.substr(split + 9);

    const bool createdManager = !UIManager::IsCreated();
    if (createdManager)
        UIManager::Create();
    const bool createdHost = !LuaScriptHost::Exists();
    if (createdHost)
        LuaScriptHost::Create();
    lua_State* state = LuaScriptHost::Get()->GetState();
    for (const char* library : {"os", "io", "package", "require", "dofile", "loadfile"})
    {
        lua_pushnil(state);
        lua_setglobal(state, library);
    }
    lua_sethook(state, LayoutFuzzStop, LUA_MASKCOUNT, 1000000);
    UIManager* ui = UIManager::Get();
    auto* frame = new UIGameFrame;
    frame->LoadXmlFromMemory(layout.data(), layout.size(), "fuzz.xml");
    ui->AddWindow(frame);
    // Every handler the layout declares, then the script with the frame bound.
    frame->BindScriptNames(state, "Frame", "", true, nullptr);
    frame->OnRefresh();
    frame->ProcessEvent(3);
    ui->Draw(nullptr);
    LuaBinder::RunString(state, script.c_str());
    bool outside = false;
    ui->Update(0.016f, outside);
    ui->DeleteWindow(frame);
    ui->Update(0.016f, outside);
    // The objects the script kept now name a deleted window.
    LuaBinder::RunString(state, script.c_str());
    ui->Clear();
    lua_sethook(state, nullptr, 0, 0);
    if (createdHost)
        LuaScriptHost::Destroy();
    if (createdManager)
        UIManager::Destroy();
}
