// libFuzzer target: any server stream through the separator, the dispatch and every handler,
// with the game state, the world and the interface behind them and the mode flags from the
// input's first byte, must neither crash nor touch memory it does not own.
#include "fuzz/NetStreamHarness.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/scene/ScreenFade.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KESTRAVA_HEADLESS", "1", 1);
    CGameInfo::Create();
    UIManager::Create();
    CScreenFade::Create();
    CGameWorld::Create();
    static CGameApp app;
    CNetworkMgr::Create();
    CGameInfo::Get()->SetPlayerId(0x0000000100000001ull);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    RunNetInput(CNetworkMgr::Get()->GetSeparateHandler(), data, size);
    // Every input starts from an empty sight.
    CGameWorld::Get()->RemoveAllObjects();
    return 0;
}
