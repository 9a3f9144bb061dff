/*
 * Runs the game itself, from loading the current map to saving the player's data on the way out.
 * The constructor copies the map information and calls Start, which loads the world, opens the
 * windows and reports to the server. Run then plays the prologue if one is requested and repeats
 * Frame while m_bRunning is set, and the destructor calls Stop. OnEvent turns interface events
 * into chat packets or a whisper window. The map information in CGameInfo must be filled in before
 * the mode is created.
 */
#include "client/app/GameMode.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/scene/ScreenFade.h"
#include "client/sound/SoundHelperEx.h"
#include "client/tables/UiLocationInfo.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"
#include "client/world/LoginWorld.h"

#include <string>

// Set to true by Start after the enter packets have been sent.
bool CGameMode::ms_bSendCRReady = false;

namespace
{
// Packets of the game mode.
constexpr int32_t kPacketEnterWorld = 102;
constexpr int32_t kPacketEnterWorldDone = 106;
constexpr int32_t kPacketEnterAfterWarp = 202;
constexpr int32_t kPacketChat = 157;
constexpr int32_t kPacketChat2 = 158;
constexpr int32_t kPacketChat3 = 159;

// Interface events and commands.
constexpr int32_t kEventInvalidate = 0;
constexpr int32_t kEventUpdateTab = 19;
constexpr int32_t kCommandToolReset = 1;
} // namespace

CGameMode::CGameMode()
    : m_bSeamless(false), m_areaIndex(0), m_startPos{0.0f, 0.0f, 0.0f}, m_backgroundColor{0.0f, 0.0f, 0.0f}
{
    if (CLoginWorld::Exists())
        CLoginWorld::Destroy();
    const SCurrentMapInfo* mapInfo = CGameInfo::Get()->GetCurrentMapInfo();
    // Only one of the two names is filled. A seamless map is found by its world info name and
    // leaves m_mapName empty; any other map is found by m_mapName.
    m_bSeamless = mapInfo->bSeamless;
    if (m_bSeamless)
        m_worldInfoName = mapInfo->worldInfoName;
    else
        m_mapName = mapInfo->mapName;
    m_areaIndex = mapInfo->areaIndex;
    for (int i = 0; i < 3; ++i)
        m_startPos[i] = mapInfo->startPos[i];
    // Has to come last, because Start loads the map from the members set above.
    Start();
}

CGameMode::~CGameMode()
{
    Stop();
}

void CGameMode::Start()
{
    CGameApp* app = CGameApp::Get();
    CGameInfo* gameInfo = CGameInfo::Get();
    UIManager* ui = UIManager::Get();

    // Drawn before the long load, so that the last picture of the previous mode does not stay on
    // the screen meanwhile.
    RenderBlankFrame(m_backgroundColor);
    CScreenFade::Get()->Start(0.0f, 0.0f, 0.0f, true, g_fFadeInTime);
    app->SetViewDistancePreset(false);
    // The null pointer tells LoadMap that there is no world info name, so an empty string is not
    // passed in its place.
    CGameWorld::Get()->LoadMap(m_mapName.c_str(), m_startPos, m_bSeamless ? m_worldInfoName.c_str() : nullptr,
                               m_areaIndex);

    gameInfo->LoadQuickSlotItem();
    gameInfo->RelinkQuickSlotItems(0);
    gameInfo->RelinkQuickSlotItems(1);
    gameInfo->RestoreCheckedQuests();

    ui->HandleCommand(kCommandToolReset, nullptr, 0);
    ui->OpenWindow(UIID_STATE);
    ui->OpenWindow(UIID_CHAT);
    ui->OpenWindow(UIID_BUFF);
    ui->OpenWindow(UIID_QUEST_PROCESS);
    ui->OpenWindow(UIID_QUICK_SLOT);
    // The events are addressed to windows opened just above, so they must follow the OpenWindow
    // calls.
    ui->SendEvent(UIID_QUEST_PROCESS, kEventInvalidate);
    ui->SendEvent(UIID_CHAT, kEventUpdateTab);
    GameProxyUpdatePartyWindow();

    ui->SetFocusEdit(nullptr);
    gameInfo->SetHasTarget(false);
    gameInfo->SetWorldMapSelectedArea(-1);
    CUiLocationInfo::Load();

    CNetworkMgr* network = CNetworkMgr::Get();
    if (gameInfo->TakeEnterWorldFlag())
    {
        // Entering the world sends two packets in this order, while arriving after a warp sends a
        // single one. Both cases wait until LoadMap has returned.
        network->SendPacket(kPacketEnterWorld);
        network->SendPacket(kPacketEnterWorldDone);
    }
    else
    {
        network->SendPacket(kPacketEnterAfterWarp);
    }
    ms_bSendCRReady = true;
    // Reset after the loading and set-up, so the time they took lies before the new start of the
    // clock.
    gameInfo->ResetFrameClock();

    // The load can take long: the world comes into view with a second fade.
    CScreenFade::Get()->Start(0.0f, 0.0f, 0.0f, true, g_fFadeInTime);
    ui->ShowCursor(true);
}

// Saves first and clears afterwards: the quick slots and options are written while the windows and
// the world still exist.
void CGameMode::Stop()
{
    CGameInfo::Get()->SaveQuickSlotItem();
    CGameApp::Get()->GetConfig().SaveSystem();
    UIManager* ui = UIManager::Get();
    ui->CloseAllWindows();
    CGameWorld::Get()->Clear();
    CUiLocationInfo::Save();
    ui->HandleCommand(kCommandToolReset, nullptr, 0);
}

// m_bRunning is tested between frames, so a frame that has begun is completed even if the flag is
// cleared during it.
void CGameMode::Run()
{
    PlayPrologue();
    while (m_bRunning)
        Frame();
}

void CGameMode::PlayPrologue()
{
    CGameInfo* gameInfo = CGameInfo::Get();
    if (!gameInfo->IsPrologueRequested())
        return;
    StopAllSounds();
    const SPcShape* appearance = gameInfo->GetPlayerAppearance();
    // Combines two values into one number: with gender 0 or 1, tribe 1 gives 2 or 3 and tribe 2
    // gives 4 or 5. Other results play no video, although the sounds have already been stopped.
    int32_t k = 2 * appearance->tribe + appearance->gender;
    if (k == 2 || k == 3)
    {
        CScreenFade::Get()->PlayVideo(GetVideoName(2));
        CScreenFade::Get()->PlayVideo(GetVideoName(4));
    }
    else if (k == 4 || k == 5)
    {
        CScreenFade::Get()->PlayVideo(GetVideoName(3));
        CScreenFade::Get()->PlayVideo(GetVideoName(5));
    }
}

void CGameMode::Frame()
{
    // Once the window is gone the world is no longer updated, but the frame is still ended and
    // messages are still pumped.
    if (!g_bWindowDestroyed)
        CGameWorld::Get()->Update();
    EndFrame();
    if (!PumpMessages())
        CGameApp::Get()->Quit();
}

// The base class gets every event, including those handled here. Its result is dropped and 0 is
// returned.
int32_t CGameMode::OnEvent(int32_t code, intptr_t a, intptr_t b)
{
    switch (code)
    {
    case 2: {
        // The event carries the text as a pointer in an integer; null becomes an empty text. The
        // copy lives only to the end of this case, so the pointer must not be used after
        // SendPacket returns.
        std::string text = a ? reinterpret_cast<const char*>(a) : "";
        CNetworkMgr::Get()->SendPacket(kPacketChat, reinterpret_cast<intptr_t>(text.c_str()), b);
        break;
    }
    case 3: CNetworkMgr::Get()->SendPacket(kPacketChat2, a, b); break;
    case 4: CNetworkMgr::Get()->SendPacket(kPacketChat3, a, b); break;
    case 6: {
        CGameInfo* gameInfo = CGameInfo::Get();
        SPartyMemberInfo* member = gameInfo->GetPartyMember(gameInfo->GetSelectedPartyMemberIndex());
        // Without a selected member the assertion is hit and no whisper window is added.
        if (member)
            UIManager::Get()->AddWhisperChat(400, 400, member->GetName().c_str(), "", true);
        else
            KASSERT(false);
        break;
    }
    default: break;
    }
    CAppMode::OnEvent(code, a, b);
    return 0;
}
