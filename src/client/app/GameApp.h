#pragma once
// The application object: command line, main window, data folders, start-up, the loop of
// application modes and shut-down. Exactly one exists; everything here runs on the main
// thread.
#include "client/app/GameConfig.h"
#include "client/app/MainWindow.h"
#include "client/ui/core/UIHiddenEdit.h"
#include "client/world/GameThreadLoader.h"
#include "platform/os/Window.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class CAppMode;
class CRenderer;
class CGameCamera;
class ShaderHelper;
class CPostEffectManager;

class CGameApp
{
public:
    enum
    {
        MODE_TYPE_LOGIN = 0,
        MODE_TYPE_GAME = 1,
    };

    CGameApp();
    ~CGameApp();
    CGameApp(const CGameApp&) = delete;
    CGameApp& operator=(const CGameApp&) = delete;

    static CGameApp* Get() { return ms_pGameApp; }

    // Command line (UTF-16, without the program name), window, data folders. False stops
    // the program.
    bool Create(HINSTANCE instance, int showCommand, const char16_t* commandLine);
    int Run();
    void Init();
    void Shutdown();
    void Quit();
    // Posts WM_CLOSE to the main window, unless a map is loading.
    void Close();

    void SetLoading(bool loading);
    bool IsLoading() const { return m_bLoading; }

    CRenderer* GetRenderer() const { return m_pRenderer; }
    CGameCamera* GetCamera() const { return m_pCamera; }
    CGameConfig& GetConfig() { return m_config; }
    UIHiddenEdit& GetHiddenEdit() { return m_hiddenEdit; }
    CAppMode* GetMode() const { return m_pMode; }
    void SetMode(CAppMode* mode) { m_pMode = mode; }
    int32_t GetModeType() const { return m_modeType; }
    CMainWindow& GetWindow() { return m_mainWindow; }
    DWORD GetMainThreadId() const { return m_mainThreadId; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    bool IsFullScreen() const { return m_bFullScreen; }
    bool IsRunning() const { return m_bRunning; }

    // The start of the first game-mode entry, as the command line gave it.
    const std::string& GetStartMapName() const { return m_startMapName; }
    const std::string& GetWorldInfoName() const { return m_worldInfoName; }
    const float* GetStartPosition() const { return m_startPos; }
    bool IsStartSeamless() const { return m_bStartSeamless; }
    int32_t GetAreaIndex() const { return m_areaIndex; }
    bool IsStartMapGiven() const { return m_bStartMapGiven; }
    bool IsUsePerfHUD() const { return m_bUsePerfHUD; }

    // Mode change: a fade-out, then the next mode.
    void RequestModeChange(int32_t modeType);
    void UpdateModeChange(float elapsedSeconds);
    bool IsModeChangeQueued() const { return !m_modeChangeQueue.empty(); }

    void ClipCursorToWindow();
    void ReadMouseSpeed();
    // Writes the far (start-up, login scene) or the near (game mode) view distances.
    void SetViewDistancePreset(bool farSet);
    float GetMouseSpeed() const { return m_mouseSpeed; }

    bool ParseCommandLine(const char16_t* commandLine);
    void InitDataPaths();

    // Start-up services, called by Init in its order.
    void RegisterArchives();
    void SetMaterialFolders();
    void InstallDeviceHooks();
    void LoadConfiguration();
    // The configuration values the world, the section maps, the scene objects, the player
    // models and the renderer take.
    void ApplyConfigurationToReceivers();
    void CreateRenderer();
    void CreateShaderSystem();
    void CreatePostEffectManager();
    void CreateCamera();
    void InitInput();
    void ApplyVolumes();
    void RegisterFonts();
    void ReleaseFonts();
    static void OnDeviceLost();
    static void OnDeviceReset();
    bool IsDeviceLost() const { return m_bDeviceLost; }

    // The start-up worker's job: the seven tables held outside the game state.
    static void PreLoad();
    void StartPreLoadActorManager();
    void WaitPreLoadActorManager();
    // Takes a screenshot when the screenshot key was pressed in this frame.
    void TakeScreenshot(uint32_t mode);
    // Writes the current frame to the next screenshot file of the mode (0 bmp, 1 jpg, 2 tga,
    // 3 png, 4 dds); the path written, or "" when nothing was.
    std::string WriteScreenshot(uint32_t mode);
    // The main window's client area changed (WM_SIZE): a new size remakes the device at that
    // size; a minimised window keeps the device as it is.
    void OnClientSizeChanged(WPARAM sizeType, int32_t width, int32_t height);
    // The name of the next screenshot in the folder for this time and mode ("" for a bad mode).
    static std::string MakeScreenshotName(const char* folder, const struct tm& time, uint32_t mode);
    static int32_t ms_screenShotMode;

    size_t GetMemoryFontCount() const { return m_memoryFonts.size(); }
    size_t GetFileFontCount() const { return m_fileFonts.size(); }
    ShaderHelper* GetShaderHelper() const { return m_pShaderHelper; }
    CPostEffectManager* GetPostEffectManager() const { return m_pPostEffectManager; }

    // Observes every start-up and shut-down step by its name (tests).
    typedef void (*StepObserver)(const char* step);
    static void SetStepObserver(StepObserver observer) { ms_stepObserver = observer; }

private:
    void Step(const char* name) const
    {
        if (ms_stepObserver)
            ms_stepObserver(name);
    }
    bool m_bDeviceLost = false;
    static StepObserver ms_stepObserver;

    struct SModeChangeRequest
    {
        int32_t modeType;
        int32_t loginType;
        float secondsLeft;
    };

    bool m_bRunning;
    bool m_bLoading;
    DWORD m_mainThreadId;
    CMainWindow m_mainWindow;
    UIHiddenEdit m_hiddenEdit;
    int32_t m_width;
    int32_t m_height;
    bool m_bFullScreen;
    CAppMode* m_pMode;
    int32_t m_modeType;
    std::list<SModeChangeRequest> m_modeChangeQueue;
    CRenderer* m_pRenderer;
    CGameCamera* m_pCamera;
    ShaderHelper* m_pShaderHelper;
    CPostEffectManager* m_pPostEffectManager;
    std::vector<HANDLE> m_memoryFonts;
    std::vector<std::string> m_fileFonts;
    HANDLE m_hPreLoadActorManagerThread;
    GameThreadLoader m_threadLoader;
    std::string m_startMapName;
    std::string m_worldInfoName;
    float m_startPos[3];
    bool m_bStartSeamless;
    int32_t m_areaIndex;
    bool m_bStartMapGiven;
    bool m_bUsePerfHUD;
    CGameConfig m_config;
    float m_mouseSpeed;

    static CGameApp* ms_pGameApp;
};

// The process entry: the command line without the program name.
int wWinMain(HINSTANCE instance, HINSTANCE previous, char16_t* commandLine, int showCommand);
// The crash reporter's name, version (the build's time stamp) and flags, from the entry.
void SetUpCrashReporter();
