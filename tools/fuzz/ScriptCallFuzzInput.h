#pragma once
// One fuzz input for the interface's script functions: a sequence of calls, each a row of the
// function table with an argument list, run on the game state, the interface and a frame.
// Byte 0 chooses the frame's layout (one of the sample layouts, or an empty frame); then each
// call is: row (u16, little-endian, modulo the table's size), a count byte (bit 7 set: that
// many arguments, low 3 bits; else the row's own count) and one byte per argument (below 0x80
// a good value of the row's type at that place, else a value of the odd pool). At most 64
// calls. The state has neither "os" nor "io". Shared by the libFuzzer target and the corpus
// replay of the tests.
#include "client/script/LuaGlueTable.h"
#include "client/ui/core/LuaBinder.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIScriptBinding.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWindow.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// The layouts an input may choose; "" is an empty frame.
inline const std::vector<std::string>& ScriptCallFuzzLayouts()
{
    static const std::vector<std::string> layouts = {
        "",
        "UICharacterSelect.xml",
        "UIInventory.xml",
        "UIEquipment.xml",
        "UISkill.xml",
        "UISkillSlot.xml",
        "UIQuickSkillSlot.xml",
        "UIMerchant.xml",
        "UIPost.xml",
        "UIGuild.xml",
        "UITrade.xml",
        "UIBank.xml",
        "chat.xml",
        "login.xml",
        "UIMSN.xml",
        "UIPartyMemberState.xml",
        "UITarget.xml",
        "UILooting.xml",
        "UIBuff.xml",
        "UIMiniMap.xml",
        "UIQuestProcess.xml",
        "UIStuffMake.xml",
        "UIItemMake.xml",
        "UIJewelBox.xml",
        "UICharacter.xml",
        "allcontrols.xml",
        "UICollectTarget.xml",
        "LoadingScreenGage.xml",
    };
    return layouts;
}

// Values that no function expects: each Lua type, objects of the wrong class, of a deleted
// window and of the manager, edge integers, non-integers, long, odd and Korean texts.
inline const std::vector<std::string>& ScriptCallFuzzOddValues()
{
    static const std::vector<std::string> values = {
        "nil",
        "true",
        "false",
        "{}",
        "print",
        "Manager",
        "WrongClass",
        "DeadWindow",
        "'Frame'",
        "-2147483648",
        "-1",
        "0",
        "1",
        "5",
        "2147483647",
        "4294967296",
        "3.9",
        "-3.9",
        "1e308",
        "0/0",
        "'12'",
        "''",
        "string.rep('a', 5000)",
        "'\\199\\209\\177\\219'",
        "string.rep('\\199\\209', 2500)",
        "'\\199'",
        "'%s%n%d%x'",
        "'<b>x</b>'",
    };
    return values;
}

// The argument types of a signature "(o,i)->b": "o", "i".
inline std::vector<char> ScriptCallFuzzTypes(const char* signature)
{
    std::vector<char> types;
    for (const char* p = signature + 1; *p && *p != ')'; ++p)
        if (*p != ',')
            types.push_back(*p);
    return types;
}

inline std::string ScriptCallFuzzGood(char type)
{
    switch (type)
    {
    case 'o': return "Frame";
    case 'i': return "1";
    case 'b': return "true";
    default: return "'a'";
    }
}

// The Lua text of the calls in the input (after the layout byte); skipped rows end the process.
inline std::vector<std::string> DecodeScriptCallFuzzInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> calls;
    size_t rowCount = 0;
    const LuaGlueRow* rows = GetLuaGlueTable(rowCount);
    size_t at = 1;
    while (rowCount > 0 && at + 3 <= size && calls.size() < 64)
    {
        const LuaGlueRow& row = rows[(data[at] | (data[at + 1] << 8)) % rowCount];
        const uint8_t countByte = data[at + 2];
        at += 3;
        const std::vector<char> types = ScriptCallFuzzTypes(row.signature);
        const size_t count = (countByte & 0x80) ? (countByte & 7u) : types.size();
        std::string arguments;
        for (size_t i = 0; i < count; ++i)
        {
            const uint8_t pick = at < size ? data[at++] : 0;
            std::string value;
            if (pick >= 0x80)
                value = ScriptCallFuzzOddValues()[(pick - 0x80u) % ScriptCallFuzzOddValues().size()];
            else
                value = i < types.size() ? ScriptCallFuzzGood(types[i]) : "nil";
            arguments += (i ? ", " : "") + value;
        }
        if (std::string(row.name) == "QuitApp")
            continue;
        calls.push_back(std::string("fuzz_result = ") + row.name + "(" + arguments + ")");
    }
    return calls;
}

// Reads a sample layout of the folder; "" when there is none.
inline std::string ReadScriptCallFuzzLayout(const std::string& folder, const std::string& name)
{
    if (name.empty())
        return "";
    std::ifstream in(folder + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Binds a window's object under the name, of the Lua class of its control type.
inline void BindScriptCallFuzzObject(lua_State* state, const char* global, UIWindow* window)
{
    bool known = false;
    const char* luaClass = GetLuaClassOfControlType(GetControlTypeId(window->GetClassName()), known);
    BindWindowObject(state, global, luaClass ? luaClass : "UIXmlFrame", window);
}

// Runs the input. loadFrame builds the frame from a layout text ("" an empty frame), binds it as
// "Frame" and gives it. The state must have the script functions and "Manager" registered.
inline void RunScriptCallFuzzInput(lua_State* state, const std::function<UIWindow*(const std::string&)>& loadFrame,
                                   const std::string& layoutFolder, const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    for (const char* library : {"os", "io", "package", "require", "dofile", "loadfile"})
    {
        lua_pushnil(state);
        lua_setglobal(state, library);
    }
    const std::vector<std::string>& layouts = ScriptCallFuzzLayouts();
    UIWindow* frame = loadFrame(ReadScriptCallFuzzLayout(layoutFolder, layouts[data[0] % layouts.size()]));
    if (!frame)
        return;
    // An object of the wrong class, and one whose window is gone.
    auto* wrong = new UIStaticText;
    wrong->Create(0, 0, 10, 10, frame);
    wrong->SetName("fuzzWrongClass");
    BindScriptCallFuzzObject(state, "WrongClass", wrong);
    auto* dead = new UIStaticText;
    dead->Create(0, 0, 10, 10, frame);
    BindScriptCallFuzzObject(state, "DeadWindow", dead);
    frame->RemoveChild(dead); // deletes it
    for (const std::string& call : DecodeScriptCallFuzzInput(data, size))
        LuaBinder::RunString(state, call.c_str());
}
