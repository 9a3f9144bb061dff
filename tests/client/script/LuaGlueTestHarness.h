#pragma once
// The call-test harness of the script functions: the game state, the interface and a network
// manager (NetTest), one Lua state with every script function and window id registered, a frame
// built from a layout text bound as "Frame", the plain client packets recorded before the
// cipher, and the script error lines and assertion reports of each call.
#include "../net/NetTestFixture.h"
#include "LuaGlueOptionSwitches.h"
#include "client/ui/core/UIXmlFrame.h"
#include "support/net/AcceptingStream.h"

#include <string>
#include <utility>
#include <vector>

class UIWindow;
struct lua_State;

class LuaGlueTest : public NetTest
{
protected:
    lua_State* L = nullptr;
    UIXmlFrame* frame = nullptr;
    AcceptingStream m_stream;
    static inline std::vector<std::vector<uint8_t>> s_packets;
    // The option switches the option functions apply, put back after each test.
    SLuaGlueOptionSwitches m_optionSwitches;

    void SetUp() override;
    void TearDown() override;

    // The layout text of the frame bound as "Frame"; "" gives an empty frame. Controls named in
    // it are found by the functions as they find them in a game window.
    virtual std::string Layout() const { return ""; }

    // Runs a chunk; gives the script error lines (the first line of each "_ALERT" report).
    std::vector<std::string> Run(const std::string& code);
    // The value of a Lua expression as a number, a string ("<nil>" for nil) or a boolean.
    double Number(const std::string& expression);
    std::string String(const std::string& expression);
    bool Bool(const std::string& expression);

    // Binds a window's Lua object under a global name (its class by the window's class name).
    void BindObject(const char* global, UIWindow* window);
    // Builds the frame again from a layout text and binds it as "Frame".
    void LoadFrame(const std::string& layout);
    // Builds the frame from a sample layout of the data folder and runs its start again: the
    // start ran as the layout loaded, before the frame was bound. What the load reported is left
    // out. False when the data folder has no such layout.
    bool StartSampleFrame(const std::string& file);

    // Enters the zone (the zone-only packets go out; every window is deleted, so the frame is
    // built again from Layout()) and forgets the packets.
    void EnterZone();
    // The packets sent since the last call, each as its plain bytes.
    std::vector<std::vector<uint8_t>> TakePackets();
    // The expressions of the assertion reports since the last call.
    std::vector<std::string> TakeReports();
};

// Argument lists that are wrong for a signature ("(o,i)->b"): nothing, nil in each place, each
// wrong Lua type in each place, a wrong-class object for each object, the integers INT_MIN, -1,
// INT_MAX and 0, empty, 5000-byte and Korean strings. Each list is Lua text for inside "f(...)".
std::vector<std::string> LuaGlueOddArguments(const std::string& signature);
// Good-typed arguments for a signature: "Frame" for objects, 1 for integers, true for booleans,
// "a" for strings.
std::string LuaGlueTypedArguments(const std::string& signature);
// The text of a sample layout of the repository's data/ui/uixml ("" when there is none).
std::string LuaGlueSampleLayout(const std::string& file);
// The model table "ModelsInfo.xml" with one model per (model id, model type) pair.
std::string LuaGlueModelsTable(const std::vector<std::pair<int, int>>& models);
