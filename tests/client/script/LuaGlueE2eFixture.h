#pragma once
// The client's end-to-end set-up with one Lua state holding every script function and a frame
// from a layout text bound as "Frame", as the script functions' end-to-end tests drive them.
#include "../net/ClientE2eFixture.h"

#include "client/script/ScriptFunctions.h"
#include "client/ui/core/LuaBinder.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIScriptBinding.h"
#include "client/ui/core/UIXmlFrame.h"

#include <string>

class LuaGlueE2eTest : public ClientE2eTest
{
protected:
    UIXmlFrame* m_frame = nullptr;
    lua_State* L = nullptr;

    void SetUp() override
    {
        ClientE2eTest::SetUp();
        LuaScriptHost::Create();
        L = LuaScriptHost::Get()->GetState();
        RegisterScriptFunctions(L);
    }
    void TearDown() override
    {
        if (m_frame)
            UIManager::Get()->DeleteWindow(m_frame);
        LuaScriptHost::Destroy();
        ClientE2eTest::TearDown();
    }
    // The frame of the layout text, bound as "Frame" (the zone entry deletes the windows before).
    void LoadFrame(const std::string& layout, const char* name = "e2e.xml")
    {
        if (m_frame)
            UIManager::Get()->DeleteWindow(m_frame);
        m_frame = new UIXmlFrame;
        m_frame->LoadXmlFromMemory(layout.data(), layout.size(), name);
        UIManager::Get()->AddWindow(m_frame);
        BindWindowObject(L, "Frame", "UIXmlFrame", m_frame);
    }
};
