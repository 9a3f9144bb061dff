// libFuzzer target: any sequence of script-function calls with good and odd arguments, on the
// game state, the interface and a frame of a sample layout, must neither crash nor touch memory
// it does not own; a wrong call ends in a script error at worst.
#include "fuzz/ScriptCallFuzzInput.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/scene/ScreenFade.h"
#include "client/script/ScriptFunctions.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIXmlFrame.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cstdlib>

namespace
{
UIXmlFrame* g_scriptCallFuzzFrame = nullptr;

UIWindow* ScriptCallFuzzLoadFrame(const std::string& layout)
{
    lua_State* state = LuaScriptHost::Get()->GetState();
    g_scriptCallFuzzFrame = new UIXmlFrame;
    const std::string text = layout.empty() ? "<UIXmlFrame name='fuzz' x='0' y='0' width='400' height='300'/>" : layout;
    g_scriptCallFuzzFrame->LoadXmlFromMemory(text.data(), text.size(), "fuzz.xml");
    UIManager::Get()->AddWindow(g_scriptCallFuzzFrame);
    BindWindowObject(state, "Frame", "UIXmlFrame", g_scriptCallFuzzFrame);
    return g_scriptCallFuzzFrame;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KESTRAVA_HEADLESS", "1", 1);
    SetAssertionRecorder([](const char*, const char*, const char*, int32_t) {});
    // The engine runs as in the game: the windows' views make cameras and scene objects.
    NiMainLibraryStartup();
    NiStartUpEngine();
    CGameInfo::Create();
    UIManager::Create();
    CScreenFade::Create();
    CGameWorld::Create();
    static CGameApp app;
    CNetworkMgr::Create();
    CGameInfo::Get()->SetPlayerId(0x0000000100000001ull);
    LuaScriptHost::Create();
    RegisterScriptFunctions(LuaScriptHost::Get()->GetState());
    BindManagerObject(LuaScriptHost::Get()->GetState(), "Manager");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    RunScriptCallFuzzInput(LuaScriptHost::Get()->GetState(), ScriptCallFuzzLoadFrame,
                           KESTRAVA_SOURCE_DIR "/data/ui/uixml", data, size);
    // Every input starts from an empty interface.
    UIManager::Get()->Clear();
    g_scriptCallFuzzFrame = nullptr;
    return 0;
}
