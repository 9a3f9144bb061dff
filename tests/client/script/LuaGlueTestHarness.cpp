/*
 * Gives a test a recording network manager, one Lua state and one window built from a layout, so
 * that script functions can be called as Lua text and their effects examined. SetUp connects these
 * and TearDown takes them apart; in between, Run, Number, String and Bool push code through the
 * same state L. Packets collect in the static s_packets and reports in m_reports, and the Take
 * methods hand each list over and empty it. The free functions build input text: argument lists,
 * layouts and a model table.
 */
#include "LuaGlueTestHarness.h"

#include "client/script/LuaGlueFrame.h"
#include "client/script/LuaGlueUtil.h"
#include "client/script/ScriptFunctions.h"
#include "client/ui/core/LuaBinder.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIScriptBinding.h"
#include "client/ui/core/UIXmlFrame.h"

#include <lua.hpp>

#include "support/net/PacketWriter.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{
// The scan starts after the opening parenthesis and stops at the first closing one, so the return
// type is left out: "(o,i)->b" gives "o" and "i", and "()" gives nothing.
std::vector<std::string> LuaGlueHarnessArgTypes(const std::string& signature)
{
    std::vector<std::string> types;
    const size_t close = signature.find(')');
    for (size_t i = 1; i < close && i < signature.size(); ++i)
        if (signature[i] != ',')
            types.emplace_back(1, signature[i]);
    return types;
}

std::string LuaGlueHarnessJoin(const std::vector<std::string>& values)
{
    std::string out;
    for (size_t i = 0; i < values.size(); ++i)
        out += (i ? ", " : "") + values[i];
    return out;
}

std::string LuaGlueHarnessGood(const std::string& type)
{
    if (type == "o")
        return "Frame";
    if (type == "i")
        return "1";
    if (type == "b")
        return "true";
    return "'a'";
}
} // namespace

void LuaGlueTest::SetUp()
{
    NetTest::SetUp();
    m_optionSwitches.Take();
    s_packets.clear();
    // The lambda captures nothing, hence the static vector. It copies the bytes, so a recorded
    // packet doesn't depend on the sender's buffer.
    CNetworkMgr::SetPacketObserver([](const uint8_t* p, uint32_t size) { s_packets.emplace_back(p, p + size); });
    manager->UseStream(&m_stream);
    LuaGlue::ResetAlertReports();
    LuaGlueResetReports();
    if (!LuaScriptHost::Exists())
        LuaScriptHost::Create();
    L = LuaScriptHost::Get()->GetState();
    ASSERT_NE(L, nullptr);
    RegisterScriptFunctions(L);
    BindManagerObject(L, "Manager");
    LoadFrame(Layout());
    ClearReports();
}

void LuaGlueTest::TearDown()
{
    if (frame)
        UIManager::Get()->DeleteWindow(frame);
    frame = nullptr;
    LuaScriptHost::Destroy();
    L = nullptr;
    LuaGlue::ResetAlertReports();
    LuaGlueResetReports();
    // m_stream is a member of the fixture, so the manager has to let go of it before the fixture
    // is destroyed.
    manager->UseStream(nullptr);
    CNetworkMgr::SetPacketObserver(nullptr);
    m_optionSwitches.Restore();
    NetTest::TearDown();
}

void LuaGlueTest::LoadFrame(const std::string& layout)
{
    // The frame of an earlier call is deleted first. A caller whose frame was already deleted
    // elsewhere must set the pointer to null before coming here, as EnterZone does.
    if (frame)
        UIManager::Get()->DeleteWindow(frame);
    frame = new UIXmlFrame;
    const std::string text = layout.empty() ? "<UIXmlFrame name='test' x='0' y='0' width='400' height='300'/>" : layout;
    frame->LoadXmlFromMemory(text.data(), text.size(), "test.xml");
    UIManager::Get()->AddWindow(frame);
    BindWindowObject(L, "Frame", "UIXmlFrame", frame);
}

bool LuaGlueTest::StartSampleFrame(const std::string& file)
{
    const std::string layout = LuaGlueSampleLayout(file);
    if (layout.empty())
        return false;
    LoadFrame(layout);
    TakeReports();
    frame->RunHandler("OnInit");
    return true;
}

void LuaGlueTest::BindObject(const char* global, UIWindow* window)
{
    bool known = false;
    // A null window, or a class name without a Lua class, falls back to "UIXmlFrame".
    const char* luaClass = window ? GetLuaClassOfControlType(GetControlTypeId(window->GetClassName()), known) : nullptr;
    BindWindowObject(L, global, luaClass ? luaClass : "UIXmlFrame", window);
}

std::vector<std::string> LuaGlueTest::Run(const std::string& code)
{
    const size_t before = m_reports.size();
    LuaBinder::RunString(L, code.c_str());
    std::vector<std::string> errors;
    // Only reports added by this chunk are looked at. Script errors carry the expression "false";
    // texts that begin with a tab or "->" are skipped. The reports stay in m_reports, so
    // TakeReports still returns them.
    for (size_t i = before; i < m_reports.size(); ++i)
        if (m_reports[i].expression == "false" && m_reports[i].text.rfind("\t", 0) != 0 &&
            m_reports[i].text.rfind("->", 0) != 0)
            errors.push_back(m_reports[i].text);
    return errors;
}

double LuaGlueTest::Number(const std::string& expression)
{
    LuaBinder::RunString(L, ("glue_value = " + expression).c_str());
    lua_getglobal(L, "glue_value");
    // A value that can't be converted, nil included, reads as 0; the string '12' reads as 12.
    const double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
}

std::string LuaGlueTest::String(const std::string& expression)
{
    LuaBinder::RunString(L, ("glue_value = " + expression).c_str());
    lua_getglobal(L, "glue_value");
    const char* text = lua_isnil(L, -1) ? nullptr : lua_tostring(L, -1);
    // The text is copied before the pop, because Lua's pointer is only good while the value is on
    // the stack. Tables and functions also give "<nil>".
    std::string value = text ? text : "<nil>";
    lua_pop(L, 1);
    return value;
}

bool LuaGlueTest::Bool(const std::string& expression)
{
    LuaBinder::RunString(L, ("glue_value = " + expression).c_str());
    lua_getglobal(L, "glue_value");
    const bool value = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return value;
}

void LuaGlueTest::EnterZone()
{
    std::vector<uint8_t> load = PacketWriter(101).Zeros(332).Finish();
    ASSERT_TRUE(Dispatch(load));
    ASSERT_TRUE(manager->IsInZone());
    s_packets.clear();
    // Entering the zone deletes every window: the frame is built again.
    frame = nullptr;
    LoadFrame(Layout());
}

std::vector<std::vector<uint8_t>> LuaGlueTest::TakePackets()
{
    std::vector<std::vector<uint8_t>> out;
    out.swap(s_packets);
    return out;
}

std::vector<std::string> LuaGlueTest::TakeReports()
{
    std::vector<std::string> out;
    for (const SReport& r : m_reports)
        out.push_back(r.expression);
    m_reports.clear();
    return out;
}

// One place at a time gets an odd value while the others keep good ones, so a failure points at
// one argument. For "(o,i)->b" that makes 26 lists: the 2 fixed ones, 9 values and a cut-off list
// for the object, and 13 values and a cut-off list for the integer.
std::vector<std::string> LuaGlueOddArguments(const std::string& signature)
{
    const std::vector<std::string> types = LuaGlueHarnessArgTypes(signature);
    std::vector<std::string> good;
    for (const std::string& t : types)
        good.push_back(LuaGlueHarnessGood(t));
    std::vector<std::string> lists = {"", "nil, nil, nil, nil, nil"};
    const std::vector<std::string> anyType = {"nil", "true", "{}", "print", "io.stdout", "Manager"};
    const std::vector<std::string> numbers = {"-2147483648", "-1", "0", "2147483647", "3.9", "-3.9", "'12'"};
    const std::vector<std::string> texts = {"''", "string.rep('a', 5000)", "'\\199\\209\\177\\219'", "7",
                                            "string.rep('\\199\\209', 2500)"};
    for (size_t at = 0; at < types.size(); ++at)
    {
        std::vector<std::string> values = anyType;
        // WrongClass is a Lua global that nothing here binds; where a test hasn't bound it, it
        // reads as nil.
        if (types[at] == "o")
            values.insert(values.end(), {"1", "'Frame'", "WrongClass"});
        else if (types[at] == "s")
            values.insert(values.end(), texts.begin(), texts.end());
        else
            values.insert(values.end(), numbers.begin(), numbers.end());
        for (const std::string& v : values)
        {
            std::vector<std::string> list = good;
            list[at] = v;
            lists.push_back(LuaGlueHarnessJoin(list));
        }
        // Everything after this place missing.
        lists.push_back(LuaGlueHarnessJoin(std::vector<std::string>(good.begin(), good.begin() + at)));
    }
    return lists;
}

std::string LuaGlueTypedArguments(const std::string& signature)
{
    std::vector<std::string> values;
    for (const std::string& t : LuaGlueHarnessArgTypes(signature))
        values.push_back(LuaGlueHarnessGood(t));
    return LuaGlueHarnessJoin(values);
}

std::string LuaGlueSampleLayout(const std::string& file)
{
    // A file that can't be opened yields no characters, so the result is "", the same as for an
    // empty file.
    std::ifstream in(SampleDataFolder() + "ui/uixml/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string LuaGlueModelsTable(const std::vector<std::pair<int, int>>& models)
{
    std::string table = "<R realShadowWeight='1' sphereShadowWeight='1' shadowBlock='4' modelShadowVertexCount='8' "
                        "modelShadowDepth='2' modelShadowTextureSize='64'>";
    for (const auto& [id, type] : models)
        table += "<Model typeId='" + std::to_string(id) +
                 "' fileName='f' nifName='n' tciName='t' height='2' scale='1' actorRadius='1' autoEffectScale='1' "
                 "autoEffectPos='0 0 1' runFreq='1' walkFreq='1' selectDecalZoom='1' soundId='0' noAni='0' "
                 "noShadow='0' type='" +
                 std::to_string(type) + "' weaponType='0' useNif='0' grass='0'/>";
    return table + "</R>";
}
