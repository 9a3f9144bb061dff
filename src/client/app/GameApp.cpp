/*
 * Carries the program from its entry point to its exit: the command line picks the first mode, the
 * window and data paths are set up, and Run then builds one mode after another until the
 * application quits. A mode change is a queued request that waits for a fade-out, stores the next
 * mode type and stops the current mode, which hands control back to Run. The running flag of the
 * application and that of the mode are separate, so quitting has to clear both.
 */
#include "client/app/GameApp.h"
#include "platform/os/Log.h"
#include "client/app/SelfCheck.h"

#include "client/app/GameMode.h"
#include "client/app/LoginMode.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/render/Renderer.h"
#include "client/scene/ScreenFade.h"
#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/util/StringUtil.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "client/world/LoginWorld.h"
#include "client/zip/ZipManager.h"
#include "platform/crash/BugTrap.h"
#include "platform/d3d9/LastFrame.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Sync.h"
#include "platform/os/Time.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

CGameApp* CGameApp::ms_pGameApp = nullptr;

namespace
{
// "Kestrava.exe를 실행해주세요." and "알림", converted once to the code page the message box
// takes.
const std::string& RunLauncherText()
{
    static const std::string s_text = OsUtf8ToCp949("Kestrava.exe를 실행해주세요.");
    return s_text;
}

const std::string& NoticeCaption()
{
    static const std::string s_caption = OsUtf8ToCp949("알림");
    return s_caption;
}

// The module path can be longer on this system than the 260 characters of a Windows path.
constexpr size_t kModulePathSize = 4096;
} // namespace

// These defaults describe a plain start into the login mode. ParseCommandLine overwrites the start
// map, position and mode type only for the longer command lines.
CGameApp::CGameApp()
    : m_bRunning(true),
      m_bLoading(false),
      m_mainThreadId(0),
      m_width(800),
      m_height(600),
      m_bFullScreen(false),
      m_pMode(nullptr),
      m_modeType(MODE_TYPE_LOGIN),
      m_pRenderer(nullptr),
      m_pCamera(nullptr),
      m_pShaderHelper(nullptr),
      m_pPostEffectManager(nullptr),
      m_hPreLoadActorManagerThread(nullptr),
      m_startPos{0.0f, 0.0f, 120.0f},
      m_bStartSeamless(true),
      m_areaIndex(0),
      m_bStartMapGiven(false),
      m_bUsePerfHUD(false),
      m_mouseSpeed(1.0f)
{
    KASSERT(NULL == ms_pGameApp);
    ms_pGameApp = this;
}

CGameApp::~CGameApp()
{
    if (ms_pGameApp == this)
        ms_pGameApp = nullptr;
}

// The command line is checked before the window exists, so a refused start shows just the message
// box. Returning false makes wWinMain skip Run, and with it Init and Shutdown.
bool CGameApp::Create(HINSTANCE instance, int showCommand, const char16_t* commandLine)
{
    m_mainThreadId = GetCurrentThreadId();
    if (!ParseCommandLine(commandLine))
    {
        MessageBoxA(nullptr, RunLauncherText().c_str(), NoticeCaption().c_str(), MB_OK);
        return false;
    }
    // The result is not looked at: start-up goes on without a window.
    m_mainWindow.Create(instance, showCommand);
    InitDataPaths();
    return true;
}

// The token count selects the form: 1 to 4 tokens need a first token starting with "-" and keep
// the login mode, 5 or 6 need "-m", 7 or more need "-s". For example "-m Town 10 20 30 h" has 6
// tokens: map "town" (lowered with the rest), position 10, 20, 30, the game mode without the
// seamless world, and PerfHUD on. Nothing, or a wrong first token, returns false.
bool CGameApp::ParseCommandLine(const char16_t* commandLine)
{
    std::string narrow;
    ToNarrow(commandLine ? commandLine : u"", narrow);
    CToken token(narrow.c_str());
    token.ToLower();
    const int32_t count = token.GetCount();

    // The trailing "h" selects the PerfHUD adapter whatever the first token is.
    if ((count == 6 && std::strcmp(token.GetToken(5), "h") == 0) ||
        (count >= 8 && std::strcmp(token.GetToken(7), "h") == 0))
        m_bUsePerfHUD = true;

    if (count == 0)
        return false;
    const char* first = token.GetToken(0);
    if (count <= 4)
    {
        if (first[0] != '-')
            return false;
        if (std::strcmp(first, "-h") == 0)
            m_bUsePerfHUD = true;
        return true;
    }
    if (count <= 6)
    {
        if (std::strcmp(first, "-m") != 0)
            return false;
        m_startMapName = token.GetToken(1);
        for (int i = 0; i < 3; ++i)
            m_startPos[i] = static_cast<float>(std::atof(token.GetToken(2 + i)));
        m_bStartSeamless = false;
        m_bStartMapGiven = true;
        m_modeType = MODE_TYPE_GAME;
        return true;
    }
    if (std::strcmp(first, "-s") != 0)
        return false;
    m_startMapName = token.GetToken(1);
    for (int i = 0; i < 3; ++i)
        m_startPos[i] = static_cast<float>(std::atof(token.GetToken(2 + i)));
    // At least 7 tokens are present here, so indexes 5 and 6 exist.
    m_worldInfoName = token.GetToken(5);
    m_areaIndex = std::atoi(token.GetToken(6));
    m_bStartSeamless = true;
    m_bStartMapGiven = true;
    m_modeType = MODE_TYPE_GAME;
    return true;
}

void CGameApp::InitDataPaths()
{
    char modulePath[kModulePathSize];
    GetModuleFileNameA(nullptr, modulePath, sizeof modulePath);
    char folderBuffer[kModulePathSize];
    GetFolder(modulePath, folderBuffer, sizeof folderBuffer);
    // The names below are appended directly, so this text has to end with its path separator.
    const std::string folder = folderBuffer;
    SetCurrentDirectoryA(folder.c_str());

    CDataPath::SetDataPath((folder + "data\\").c_str());
    CDataPath::SetMapPath((folder + "data\\maps\\").c_str());
    CDataPath::SetModelPath((folder + "data\\models\\").c_str());
    CDataPath::SetTexturePath((folder + "data\\textures\\").c_str());
    CDataPath::SetBgmPath((folder + "data\\Bgm\\").c_str());
    CDataPath::SetSoundPath((folder + "data\\Sound\\").c_str());
    CDataPath::SetEffectPath((folder + "data\\models\\eff\\").c_str());
    CDataPath::SetFontPath((folder + "data\\Font\\").c_str());
    CDataPath::SetScreenshotPath((folder + "screenshot\\").c_str());
    CDataPath::SetRefPath((folder + "data\\ref\\").c_str());
    CDataPath::SetUIPath((folder + "data\\ui\\").c_str());
    CDataPath::SetUIXmlPath((folder + "data\\ui\\uixml\\").c_str());
    CDataPath::SetUIScriptPath((folder + "data\\uiscript\\").c_str());
    CDataPath::SetUserPath((folder + "user\\").c_str());
    CDataPath::SetBinkPath((folder + "data\\bink\\").c_str());
    CDataPath::SetCameraPath((folder + "data\\camera\\").c_str());

    // The writable folders. An existing folder is fine; one that cannot be made is
    // reported, and the files that belong in it will be missing later.
    for (const char* sub : {"user\\", "user\\character\\", "screenshot\\"})
    {
        std::string path = folder + sub;
        if (!CreateDirectoryA(path.c_str(), nullptr))
        {
            OsLog(OsLogLevel::Error, "Kestrava: cannot create the folder \"%s\"",
                  OsCp949ToUtf8(OsResolvePath(path)).c_str());
            std::fflush(stderr);
        }
    }
}

int CGameApp::Run()
{
    Init();
    RunStartupSelfCheck();
    // The mode lives on the stack of one pass, so it is destroyed before the next is built and
    // before Shutdown. The type is read anew on each pass, which is how a stored mode change takes
    // effect; a type other than login runs the game mode.
    while (m_bRunning)
    {
        if (m_modeType == MODE_TYPE_LOGIN)
        {
            CLoginMode mode;
            m_pMode = &mode;
            mode.Run();
        }
        else
        {
            CGameMode mode;
            m_pMode = &mode;
            mode.Run();
        }
    }
    Shutdown();
    return 0;
}

// Run tests its flag only between modes, so the current mode must be stopped as well for the loop
// to get there.
void CGameApp::Quit()
{
    m_bRunning = false;
    if (m_pMode)
        m_pMode->SetRunning(false);
}

// Posts WM_CLOSE and returns at once, leaving the closing to the message pump. A request made
// during loading is dropped, not kept for later.
void CGameApp::Close()
{
    if (m_bLoading)
        return;
    PostMessageW(m_mainWindow.GetHWnd(), WM_CLOSE, 0, 0);
}

void CGameApp::SetLoading(bool loading)
{
    m_bLoading = loading;
    // Map reads may overlap while loading and are serialised during play. Relaxed order is enough
    // for passing on the flag alone; it publishes no other data.
    g_serializeMapLoad.store(!loading, std::memory_order_relaxed);
}

// The login step is captured now and put back when the change happens, so later steps do not alter
// this request. The fade starts here only for the first in the queue; a later one gets its fade
// when it reaches the front.
void CGameApp::RequestModeChange(int32_t modeType)
{
    if (m_modeChangeQueue.empty())
        CScreenFade::Get()->Start(0.0f, 0.0f, 0.0f, false, FADE_OUT_TIME);
    m_modeChangeQueue.push_back({modeType, CGameInfo::Get()->GetLoginStep(), FADE_OUT_TIME});
}

// Only the front request counts down. With 0.35 s left and updates of 0.1 s, the change comes on
// the fourth update. Time beyond zero is not passed on to the next request, which starts with its
// full wait.
void CGameApp::UpdateModeChange(float elapsedSeconds)
{
    if (m_modeChangeQueue.empty())
        return;
    SModeChangeRequest& request = m_modeChangeQueue.front();
    request.secondsLeft -= elapsedSeconds;
    if (request.secondsLeft > 0.0f)
        return;
    CGameInfo::Get()->SetLoginStep(request.loginType);
    m_modeType = request.modeType;
    if (m_pMode)
        m_pMode->SetRunning(false);
    // The reference to the front request is dead after this, so its values have to be used above.
    m_modeChangeQueue.pop_front();
    if (!m_modeChangeQueue.empty())
        CScreenFade::Get()->Start(0.0f, 0.0f, 0.0f, false, FADE_OUT_TIME);
}

// A windowed game leaves the cursor free unless the option asks otherwise. In full screen the
// rectangle keeps the window's top left corner but takes the configured size: at (0, 0) with 800 x
// 600 it ends at (800, 600).
void CGameApp::ClipCursorToWindow()
{
    if (!m_bFullScreen && !m_config.m_bCursorClipAlways)
        return;
    RECT rect;
    if (!GetWindowRect(m_mainWindow.GetHWnd(), &rect))
        return;
    if (m_bFullScreen)
    {
        rect.right = rect.left + m_width;
        rect.bottom = rect.top + m_height;
    }
    ClipCursor(&rect);
}

void CGameApp::ReadMouseSpeed()
{
    // The system setting runs from 1 to 20 with 10 as its default, giving factors from 0.1 to 2.0.
    // Starting at 10 leaves a factor of 1.0 if the query fails.
    int speed = 10;
    SystemParametersInfoW(SPI_GETMOUSESPEED, 0, &speed, 0);
    m_mouseSpeed = static_cast<float>(speed) / 10.0f;
}

void SetUpCrashReporter()
{
    // The build's time stamp, "Mon Apr 26 21:03:55 2010".
    char version[64];
    snprintf(version, sizeof version, "%s", __TIMESTAMP__);
    BT_SetAppName("Kestrava");
    BT_SetAppVersion(version);
    BT_SetFlags(183);
    // The screen capture is the last picture the game window showed (at most two seconds old).
    OsCrashSetScreenCapture(&LastFrameWrite);
}

int wWinMain(HINSTANCE instance, HINSTANCE, char16_t* commandLine, int showCommand)
{
    timeBeginPeriod(1);
    // Set up before the application is created, so that start-up is covered too.
    SetUpCrashReporter();
    CGameApp* app = CGameApp::Get();
    if (app && app->Create(instance, showCommand, commandLine))
        app->Run();
    return 0;
}
