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

// Every binding builds "LuaClassBase" and the class table anew: the bound object takes the new
// table, whose parent is the new base, while an object bound earlier keeps the table it had.
TEST_F(UIWidgetScriptsTest, EachBindingBuildsItsClassTablesAnew)
{
    auto* text = new UIStaticText;
    text->Create(0, 0, 100, 10, frame);
    BindWindowObject(L, "w", "UIStaticText", text);
    EXPECT_EQ(Run("assert(getmetatable(w) == UIStaticText and UIStaticText.__name == 'UIStaticText')"
                  "assert(rawget(UIStaticText, '__parent') == LuaClassBase)"
                  "w:SetText('set')"),
              "");
    EXPECT_STREQ(text->GetText(), "set");
    EXPECT_NE(Run("w.SetText('dot')").find("no class at first argument. (forgot ':' expression ?)"), std::string::npos);

    // Bound again: another userdata of the same Lua object, with the rebuilt table.
    EXPECT_EQ(Run("first = w first.k = 1 assert(first.k == 1)"), "");
    BindWindowObject(L, "w", "UIStaticText", text);
    EXPECT_EQ(Run("assert(first ~= w and getmetatable(first) ~= getmetatable(w))"), "");
    lua_getglobal(L, "first");
    lua_getglobal(L, "w");
    EXPECT_EQ(LuaBinder::ReadObject(L, -2), LuaBinder::ReadObject(L, -1));
    EXPECT_EQ(LuaBinder::ReadObject(L, -1), text->PeekLuaObject());
    lua_pop(L, 2);
    EXPECT_NE(Run("return w.k").find("can't find 'k' class variable."), std::string::npos);

    // A class without methods answers none.
    BindWindowObject(L, "c", "UIComboBox", text);
    EXPECT_NE(Run("c:SetText('x')").find("can't find 'SetText' class variable."), std::string::npos);
}

// Calling a class table makes an object of the class that owns a Lua object without a window;
// its methods refuse it, and collecting it deletes that Lua object (the leak check sees one
// left behind).
TEST_F(UIWidgetScriptsTest, ObjectsMadeByAClassTableOwnAWindowlessLuaObject)
{
    auto* text = new UIStaticText;
    text->Create(0, 0, 100, 10, frame);
    BindWindowObject(L, "w", "UIStaticText", text);
    EXPECT_EQ(Run("made = UIStaticText() assert(getmetatable(made) == UIStaticText)"), "");
    lua_getglobal(L, "made");
    auto* object = static_cast<UILuaObject*>(LuaBinder::ReadObject(L, -1));
    lua_pop(L, 1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetWindow(), nullptr);
    EXPECT_NE(Run("made:SetText('x')").find("the window of this UIStaticText object is gone"), std::string::npos);
    EXPECT_EQ(Run("made = nil collectgarbage('collect')"), "");
    EXPECT_STREQ(text->GetText(), "");
}

// The steps find the class table by its name; without one they store nothing, and an object is
// pushed without a metatable. Nothing to push pushes nil.
TEST_F(UIWidgetScriptsTest, ClassStepsWithoutTheirTableDoNothing)
{
    EXPECT_EQ(Run("UIStaticText = nil LuaClassBase = {}"), "");
    LuaBinder::SetClassParent(L, "UIStaticText");
    LuaBinder::SetClassConstructor(L, "UIStaticText");
    LuaBinder::RegisterMethod(L, "UIStaticText", "SetText", [](lua_State*, UIWindow*) { return 0; });
    EXPECT_EQ(Run("assert(UIStaticText == nil)"), "");
    const int top = lua_gettop(L);
    int dummy = 0;
    LuaBinder::PushObject(L, "UIStaticText", &dummy, 0);
    EXPECT_TRUE(lua_isuserdata(L, -1));
    EXPECT_EQ(lua_getmetatable(L, -1), 0);
    lua_pop(L, 1);
    LuaBinder::PushObject(L, "UIStaticText", nullptr, 0);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ(lua_gettop(L), top);

    // Registered again, the steps fill the new table.
    LuaBinder::RegisterClass(L, "LuaClassBase");
    LuaBinder::RegisterClass(L, "UIStaticText");
    LuaBinder::SetClassParent(L, "UIStaticText");
    LuaBinder::SetClassConstructor(L, "UIStaticText");
    LuaBinder::RegisterMethod(L, "UIStaticText", "Answer", [](lua_State* state, UIWindow*) {
        lua_pushnumber(state, 7);
        return 1;
    });
    EXPECT_EQ(lua_gettop(L), top);
    auto* text = new UIStaticText;
    text->Create(0, 0, 100, 10, frame);
    LuaBinder::SetGlobalObject(L, "t", "UIStaticText", text->PeekLuaObject(), text->GetHandle());
    EXPECT_EQ(Run("assert(t:Answer() == 7 and UIStaticText.__parent == LuaClassBase and UIStaticText() ~= nil)"), "");
}
