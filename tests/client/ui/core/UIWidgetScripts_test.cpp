#include "UiWidgetTestSupport.h"

#include "client/ui/core/UIAniButton.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIListBox.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIScriptBinding.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UITextButton.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <string>

class UIWidgetScriptsTest : public UiWidgetFixture
{
protected:
    void SetUp() override
    {
        UiWidgetFixture::SetUp();
        L = luaL_newstate();
        luaL_openlibs(L);
    }
    void TearDown() override
    {
        lua_close(L);
        UiWidgetFixture::TearDown();
    }
    // Runs the chunk; its error text, or "" when it ran.
    std::string Run(const std::string& chunk)
    {
        if (luaL_dostring(L, chunk.c_str()) == 0)
            return "";
        std::string error = lua_tostring(L, -1);
        lua_pop(L, 1);
        return error;
    }
    lua_State* L = nullptr;
};

TEST_F(UIWidgetScriptsTest, EveryWidgetClassAnswersItsScriptMethods)
{
    auto* button = new UITextButton;
    button->Create(0, 0, 10, 10, frame);
    auto* text = new UIStaticText;
    text->Create(0, 0, 100, 10, frame);
    auto* box = new UICheckBox;
    box->Create(0, 0, 10, 10, frame);
    auto* radio = new UIRadioButton;
    radio->Create(0, 0, 10, 10, frame);
    auto* list = new UIListBox;
    list->Create(0, 0, 100, 100, frame);
    auto* ani = new UIAniButton;
    ani->Create(0, 0, 10, 10, frame);
    struct Case
    {
        const char* luaClass;
        UIWindow* window;
        const char* chunk;
        std::function<bool()> check;
    };
    const Case cases[] = {
        {"UITextButton", button, "w:Enable(false)", [&] { return !button->IsEnabled(); }},
        {"UITextButton", button, "w:Enable(1)", [&] { return button->IsEnabled(); }},
        {"UIStaticText", text, "w:SetText('from a script')",
         [&] { return std::string(text->GetText()) == "from a script"; }},
        {"UICheckBox", box, "w:SetCheck(true) assert(w:GetCheck() == 1)", [&] { return box->GetCheck(); }},
        {"UICheckBox", box, "w:SetCheck(0) assert(w:GetCheck() == 0)", [&] { return !box->GetCheck(); }},
        {"UIRadioButton", radio, "w:SetCheck(true)", [&] { return radio->GetCheck(); }},
        {"UIListBox", list, "assert(w:GetCurItem() == -1) w:AddItem('a') w:AddItem('b') assert(w:GetCurItem() == 0)",
         [&] { return list->GetItemCount() == 2; }},
        {"UIListBox", list, "w:ClearItem() assert(w:GetCurItem() == -1)", [&] { return list->GetItemCount() == 0; }},
        {"UIAniButton", ani, "w:SetAni(true)", [&] { return ani->IsAni(); }},
        {"UIAniButton", ani, "w:SetAni(false) w:Enable(false)", [&] { return !ani->IsAni() && !ani->IsEnabled(); }},
    };
    for (const Case& c : cases)
    {
        BindWindowObject(L, "w", c.luaClass, c.window);
        EXPECT_EQ(Run(c.chunk), "") << c.chunk;
        EXPECT_TRUE(c.check()) << c.chunk;
    }
    // A method of another class on a widget is a script error, not a crash.
    BindWindowObject(L, "w", "UIListBox", text);
    EXPECT_NE(Run("w:AddItem('x')"), "");
}
