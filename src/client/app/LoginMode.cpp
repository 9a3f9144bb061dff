/*
 * Runs the screens that come before the game world. Construction creates the login world and fills
 * the server list; Run then plays the start videos, sets up one screen and repeats frames while
 * m_bRunning holds. The screen is chosen by the login step kept in CGameInfo: Start reads it,
 * swaps the windows, has SetScene load the matching map and camera, and sets the step back to -1.
 * Event codes 0 and 1 arrive in OnEvent, which turns them into the login and start-game packets.
 */
#include "client/app/LoginMode.h"

#include "client/app/GameApp.h"
#include "client/app/GameMode.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/scene/ScreenFade.h"
#include "client/sound/SoundHelperEx.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/util/StringUtil.h"
#include "client/util/XmlUtil.h"
#include "client/world/GameCamera.h"
#include "client/world/LoginWorld.h"
#include "client/zip/ZipManager.h"
#include "platform/os/Time.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <tinyxml.h>

namespace
{
// Windows of the login steps besides the named ones.
constexpr int32_t kLoginBackgroundWindow = 45;
constexpr int32_t kCharacterCreateWindow = 50;

// Packets of the login.
constexpr int32_t kPacketLogin = 53;
constexpr int32_t kPacketStartGame = 60;

// Start-up is also measured up to the first frame that shows the login window (drawn under the
// fade-in that begins with it), counted from the process's start as the first frame's is.
void ReportFirstLoginScreen()
{
    // Being static, the flag spans the whole process: a second login mode reports nothing. Until
    // the login window shows, each frame comes back here and tests again.
    static bool s_reported = false;
    if (s_reported || !UIManager::IsCreated() || !UIManager::Get()->IsWindowShowed(UIID_LOGIN))
        return;
    s_reported = true;
    DebugTrace("login screen after %.0f ms", OsMillisecondsSinceStart());
}
} // namespace

CLoginMode::CLoginMode() : m_backgroundColor{0.0f, 0.0f, 0.0f}
{
    CGameMode::ms_bSendCRReady = false;
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->LeaveZone();
    // The destructor does not remove the login world, so one left from an earlier login mode is
    // used again.
    if (!CLoginWorld::Exists())
        CLoginWorld::Create();
    LoadServerList();
    CGameInfo::Get()->ResetFrameClock();
}

CLoginMode::~CLoginMode()
{
    StopAllSounds();
    UIManager::Get()->CloseAllWindows();
    // A login scene can ask for an orthographic view, so the application's camera is put back to
    // perspective before another mode uses it.
    if (CGameCamera* camera = CGameApp::Get()->GetCamera())
        camera->SetOrthographic(false);
}

void CLoginMode::LoadServerList()
{
    CGameInfo* gameInfo = CGameInfo::Get();
    // Cleared before any step that can fail: a missing or unreadable file leaves an empty list,
    // not the entries of an earlier load.
    gameInfo->ClearServerList();

    std::string path;
    CDataPath::GetDataPath("xmls\\ServerList.xml", path);
    TiXmlDocument document;
    if (!LoadFromZip(document, path.c_str()))
        return;
    TiXmlElement* root = document.RootElement();
    if (!root)
        return;
    for (TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement())
    {
        // The comparison is case-sensitive: an element named "server" is read, one named "Server"
        // is passed over like any other.
        if (std::strcmp(element->Value(), "server") != 0)
            continue;
        const char* szname = ReadXmlText(element, "name");
        KASSERT(szname);
        const char* szip = ReadXmlText(element, "ip");
        KASSERT(szip);
        int32_t port = 0;
        const char* szport = ReadXmlInt(element, "port", port);
        KASSERT(szport);
        const char* szstate = ReadXmlText(element, "state");
        KASSERT(szstate);
        // A missing attribute has been reported; the entry keeps an empty text for it.
        SServerInfo server;
        server.state = szstate ? szstate : "";
        server.name = szname ? szname : "";
        server.address = szip ? szip : "";
        server.port = port;
        gameInfo->AddServer(server);
    }
}

void CLoginMode::Run()
{
    PlayStartVideos();
    // Tested again after the videos, because the mode may have been stopped while they played.
    if (m_bRunning)
        CGameInfo::Get()->PlayBgm(1);
    Start();
    while (m_bRunning)
        Frame();
}

void CLoginMode::PlayStartVideos()
{
    CGameInfo* gameInfo = CGameInfo::Get();
    if (!gameInfo->TakeFirstLoginFlag())
        return;
    StopAllSounds();
    CScreenFade::Get()->PlayVideo(GetVideoName(0));
    // The second video needs both conditions, the first-login flag taken above and a first run;
    // otherwise only video 0 plays.
    if (gameInfo->IsFirstRun())
    {
        StopAllSounds();
        CScreenFade::Get()->PlayVideo(GetVideoName(1));
    }
}

void CLoginMode::Start()
{
    CGameInfo* gameInfo = CGameInfo::Get();
    UIManager* ui = UIManager::Get();
    // The step picks the windows and the scene. Each later step closes the windows that the step
    // before it opened, so a new window has to be added in both places.
    int32_t loginType = gameInfo->GetLoginStep();
    std::string message;
    switch (loginType)
    {
    case 0:
        SetScene(0);
        ui->OpenWindow(UIID_LOGO);
        ui->OpenWindow(kLoginBackgroundWindow);
        ui->ShowWindow(UIID_LOGIN, true);
        break;
    case 1: KASSERT(false); break;
    case 2:
        ui->CloseWindow(UIID_LOGO);
        ui->CloseWindow(kLoginBackgroundWindow);
        ui->CloseWindow(UIID_LOGIN);
        SetScene(2);
        ui->OpenWindow(UIID_CHARACTER_SELECT);
        ui->OpenWindow(UIID_GAME_START_BUTTON);
        break;
    case 3:
        ui->CloseWindow(UIID_CHARACTER_SELECT);
        ui->CloseWindow(UIID_GAME_START_BUTTON);
        ui->OpenWindow(kCharacterCreateWindow);
        SetScene(3);
        // The remainder is 0, 1 or 2, so the track is 5, 6 or 7; a random value of 11 leaves 2 and
        // plays track 7.
        gameInfo->PlayBgm(5 + std::rand() % 3);
        break;
    default:
        // -1 (nothing pending) and unknown steps: no scene, no fade.
        KASSERT_TEXT(false, FormatString(message, "loginType(%d)", loginType));
        return;
    }
    // The step is used up here. Calling Start again without setting a new one ends in the default
    // case. The fade-in begins only now, after SetScene has returned.
    gameInfo->SetLoginStep(-1);
    CScreenFade::Get()->Start(0.0f, 0.0f, 0.0f, true, g_fFadeInTime);
}

void CLoginMode::SetScene(int32_t loginType)
{
    // Replaces the previous picture with the plain background before the map load below begins.
    RenderBlankFrame(m_backgroundColor);

    CGameInfo* gameInfo = CGameInfo::Get();
    const SLoginModeCamera* camerData = gameInfo->GetLoginModeCamera(loginType);
    // Without the scene file (an empty table, which is not reported) the scene has no map
    // and a camera of zeros; a file that lacks this scene is reported.
    static const SLoginModeCamera s_noScene;
    // Two causes of a null camera are kept apart. With no entries at all the zero scene steps in;
    // with, say, three entries and none for this step, the assertion reports it and the map
    // already loaded stays.
    if (!camerData && gameInfo->GetLoginModeCameraCount() == 0)
        camerData = &s_noScene;
    KASSERT(camerData);
    if (!camerData)
        return;

    // Edited as a copy and written back whole, so that only the area index changes and the other
    // fields keep their values.
    SCurrentMapInfo mapInfo = *gameInfo->GetCurrentMapInfo();
    mapInfo.areaIndex = 0;
    gameInfo->SetCurrentMapInfo(mapInfo);

    CLoginWorld::Get()->LoadMap(0, camerData->mapName.c_str(), camerData->lookAt, camerData->orthogonal != 0,
                                camerData->longitude, camerData->latitude, camerData->radius, camerData->fov,
                                camerData->lightType);
    UIManager::Get()->ShowCursor(true);
}

void CLoginMode::Frame()
{
    // Only the world update stops once the window is gone. Messages must still be pumped, since a
    // false result from PumpMessages is what leads to Quit.
    if (!g_bWindowDestroyed)
    {
        CLoginWorld::Get()->Update();
        ReportFirstLoginScreen();
    }
    EndFrame();
    if (!PumpMessages())
        CGameApp::Get()->Quit();
}

int32_t CLoginMode::OnEvent(int32_t code, intptr_t a, intptr_t b)
{
    switch (code)
    {
    case 0: {
        // Event 0 carries the account in a and the password in b, as text pointers; null becomes
        // an empty text. They are copied first so that the packet does not depend on the text
        // outliving the login window closed below.
        std::string account = a ? reinterpret_cast<const char*>(a) : "";
        std::string password = b ? reinterpret_cast<const char*>(b) : "";
        UIManager* ui = UIManager::Get();
        ui->CloseWindow(UIID_LOGIN);
        ui->CloseWindow(kLoginBackgroundWindow);
        CNetworkMgr* network = CNetworkMgr::Get();
        network->Connect();
        // Without a stream nothing is sent and both windows come back, so that the player can try
        // again.
        if (network->GetStreamState())
        {
            network->SendPacket(kPacketLogin, reinterpret_cast<intptr_t>(account.c_str()),
                                reinterpret_cast<intptr_t>(password.c_str()));
        }
        else
        {
            ui->OpenWindow(UIID_LOGIN);
            ui->OpenWindow(kLoginBackgroundWindow);
        }
        break;
    }
    case 1:
        // Emptied for every slot type before the start request goes out, so that no entries of a
        // previously played character carry over.
        for (int32_t slotType = 0; slotType < gameInfo::QUICK_SLOT_TYPE_SIZE; ++slotType)
            CGameInfo::Get()->GetQuickSlotMap(slotType).clear();
        CNetworkMgr::Get()->SendPacket(kPacketStartGame, a);
        break;
    default: break;
    }
    // The base class sees every code, including the two handled above, and its result is not
    // passed on: the caller gets 0.
    CAppMode::OnEvent(code, a, b);
    return 0;
}
