// Start-up and shut-down of every subsystem, in their fixed order, and the start-up
// services the application carries out itself: archives, view distances, device hooks,
// configuration, renderer, shader libraries, camera, input, volumes, fonts, the start-up
// pre-load, the actor pre-load thread and screenshots.
#include "client/app/GameApp.h"

#include "client/game/ForbiddenWord.h"
#include "client/game/GameInfo.h"
#include "client/input/InputDevice.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/CharacterScale.h"
#include "client/objects/EffectObject.h"
#include "client/objects/Entity.h"
#include "client/render/PostEffect.h"
#include "client/render/RenderServices.h"
#include "client/render/Renderer.h"
#include "client/scene/Morpher.h"
#include "client/scene/SceneServices.h"
#include "client/scene/ScreenFade.h"
#include "client/sound/SoundHelperEx.h"
#include "client/streaming/StreamingServices.h"
#include "client/tables/PcShape.h"
#include "client/tables/PreloadTables.h"
#include "client/terrain/Terrain.h"
#include "client/terrain/TerrainSectorBank.h"
#include "client/terrain/SkyDomeList.h"
#include "client/terrain/TerrainServices.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIServices.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/util/PrivateHeap.h"
#include "client/util/StringUtil.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "client/world/LoginWorld.h"
#include "client/zip/ZipManager.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiShaderProgramDirectory.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/particle/NiParticleLibrary.h"
#include "engine/shaders/effects/NiD3DXEffectShaderLibrary.h"
#include "engine/shaders/nsb/NSBShaderLibrary.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/shaders/d3d10/NiD3D10RendererSDM.h"
#include "engine/portal/NiPortalSDM.h"
#include "engine/system/NiSearchPath.h"
#include "engine/system/NiStaticDataManager.h"
#include "framework/network/Network.h"
#include "platform/gdi/Fonts.h"
#include "platform/net/WinSock.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Time.h"
#include "platform/os/Window.h"

#include <cstring>
#include <ctime>

// Indexes kScreenshotExtensions, so the initial 1 selects ".jpg".
int32_t CGameApp::ms_screenShotMode = 1;
// While this is null, Step does nothing, so the start-up and shut-down sequences cost no more than
// a test per step when nobody observes them.
CGameApp::StepObserver CGameApp::ms_stepObserver = nullptr;

namespace
{
// RegisterArchives walks this list from front to back, before the numbered patches. An archive
// that is not on disk is skipped, so an entry here does not make the file mandatory.
const char* const kBaseArchives[] = {"font.ref", "shaders.ref",  "sound.ref",  "uiscript.ref", "xmls.ref",
                                     "ui.ref",   "textures.ref", "models.ref", "maps.ref"};
// Plain file names: RegisterFonts turns each into a full path and looks for it in the archives
// first, then on disk.
const char* const kFontFiles[] = {"yun150.ttf",       "yun310.ttf", "CANDARA.TTF", "CANDARAB.TTF",
                                  "Morvath2002L.ttf", "YGO135.ttf", "GOTHIC.TTF"};
// The position is the screenshot mode, and WriteScreenshot hands the same number to the renderer
// as the file format. Reordering the list would give files an extension that does not match their
// contents.
const char* const kScreenshotExtensions[] = {".bmp", ".jpg", ".tga", ".png", ".dds"};
// Must equal the number of entries in kScreenshotExtensions: it is the bound checked before that
// array is indexed with the mode.
constexpr uint32_t SCREENSHOT_MODE_COUNT = 5;
// Index into kDefaultKeyBindings. Entry 11 there is {183, -1}, the DirectInput code of Print
// Screen (DIK_SYSRQ) with no second key.
constexpr int32_t SCREENSHOT_KEY_BINDING = 11;

// The 72 default key bindings: index, key and second key (-1 none), DirectInput codes.
struct SKeyBindingDefault
{
    int32_t key;
    int32_t secondKey;
};
// The position in the table is the binding index that InitInput passes to SetKeyBinding, so
// entries must not be moved or removed from the middle. For example, index 2 is {200, 17}: the up
// arrow with W as the second key. If KEY_BINDING_SIZE grew without new rows here, the extra
// entries would be filled with {0, 0}, and a second key of 0 is not the -1 that means none.
const SKeyBindingDefault kDefaultKeyBindings[CInputDevice::KEY_BINDING_SIZE] = {
    {16, -1}, {18, -1}, {200, 17}, {208, 31}, {57, -1},  {1, -1},   {20, -1},  {199, -1}, {210, -1},
    {50, -1}, {44, -1}, {183, -1}, {203, 30}, {205, 32}, {35, -1},  {23, -1},  {47, -1},  {38, -1},
    {37, -1}, {31, -1}, {36, -1},  {49, -1},  {34, -1},  {25, -1},  {48, -1},  {65, -1},  {66, -1},
    {46, -1}, {23, -1}, {29, -1},  {56, -1},  {207, -1}, {211, -1}, {209, -1}, {201, -1}, {59, -1},
    {60, -1}, {61, -1}, {62, -1},  {63, -1},  {46, -1},  {2, -1},   {3, -1},   {4, -1},   {5, -1},
    {6, -1},  {7, -1},  {8, -1},   {9, -1},   {10, -1},  {11, -1},  {12, -1},  {13, -1},  {15, -1},
    {33, -1}, {19, -1}, {74, -1},  {49, -1},  {79, -1},  {80, -1},  {81, -1},  {75, -1},  {76, -1},
    {77, -1}, {71, -1}, {72, -1},  {22, -1},  {21, -1},  {64, -1},  {68, -1},  {19, -1},  {69, -1},
};

// Every engine library the program uses, main library first. Each library added later
// (particles, shader libraries) gets its own start-up call here.
void AddEngineLibraries()
{
    NiMainLibraryStartup();
    NiPortalLibraryStartup();
    NiCollisionLibraryStartup();
    NiAnimationLibraryStartup();
    NiParticleLibraryStartup();
    NiD3D10RendererLibraryStartup(); // before the Direct3D 9 renderer library
    NiDX9RendererLibraryStartup();
    NiNSBShaderLibraryStartup();
    NiD3DXEffectShaderLibraryStartup();
}

// Has the signature CreateThread expects; the argument is unused. StartPreLoadActorManager starts
// it and WaitPreLoadActorManager waits for it to end.
DWORD PreLoadActorManagerThread(void*)
{
    // The actor-manager cache of the render layer loads the four player actors here, so that
    // the map load that follows finds them; until that cache exists there is nothing to load.
    for (const char* name : {"pc/mm.kfm", "pc/mg.kfm", "pc/lm.kfm", "pc/lg.kfm"})
    {
        // The path is a local of the loop body, so this thread shares no string with the main
        // thread.
        std::string path;
        CDataPath::GetModelPath(name, path);
    }
    // The exit code carries no result: WaitPreLoadActorManager only waits for the thread to end
    // and does not read it.
    return 0;
}
} // namespace

// Each step is announced before its work starts, so the last name an observer received is the step
// that was running when start-up stopped. The names are labels that can differ from the function
// called, as "StartSound" does for InitSoundSystem. The order carries dependencies between steps,
// which the notes below point out; check both neighbours before moving one.
void CGameApp::Init()
{
    // Lives until Init returns, so its scope covers every step below, including the wait for the
    // worker at the end.
    CTimeChecker timeChecker("CGameApp::Init()", 0, true);

    Step("CPrivateHeap::Create");
    CPrivateHeap::Create();
    Step("CMemMgr::Initialize");
    CMemMgr::Initialize();
    Step("CEntity::RegisterClasses");
    CEntity::RegisterClasses();
    Step("StartUpEngine");
    AddEngineLibraries();
    StartUpEngine();
    Step("CThreadPool::Create");
    CThreadPool::Create();
    Step("CZipManager::Create");
    // Has to exist before RegisterArchives, which uses CZipManager::Get() without a null check,
    // and before RegisterFonts, which reads font images through it.
    CZipManager::Create();
    Step("RegisterArchives");
    RegisterArchives();
    Step("InstallZFileHooks");
    InstallZFileHooks();
    Step("GameThreadLoader::StartJob");
    // From here until WaitingForThreadExit near the end of Init, the worker runs beside the main
    // thread. The steps in between must not read the tables that PreLoad fills, because they may
    // be only partly loaded.
    m_threadLoader.StartJob(0);
    Step("SetMaterialFolders");
    SetMaterialFolders();
    Step("SetViewDistancePreset");
    // Needed before CreateCamera, which copies its near and far planes from the globals written
    // here.
    SetViewDistancePreset(true);
    Step("InstallDeviceHooks");
    InstallDeviceHooks();
    Step("LoadConfiguration");
    // Settles the width, height and full-screen flag that CreateRenderer uses, so it cannot move
    // below it.
    LoadConfiguration();
    Step("CreateRenderer");
    CreateRenderer();
    Step("CreateShaderSystem");
    CreateShaderSystem();
    Step("CreateCamera");
    CreateCamera();
    Step("InitInput");
    // Comes after CreateRenderer because the input device is given the final width and height,
    // which may differ from the configured ones.
    InitInput();
    Step("Network::Init");
    Network::Init();
    Step("CNetworkMgr::Create");
    CNetworkMgr::Create();
    Step("LuaScriptHost::Create");
    LuaScriptHost::Create();
    Step("CTexturePalette::Create");
    CTexturePalette::Create();
    Step("CModelResMgr::Create");
    CModelResMgr::Create();
    Step("CPartsModelResMgr::Create");
    CPartsModelResMgr::Create();
    Step("CActorManagerPalette::Create");
    CActorManagerPalette::Create();
    Step("CSearchPath::Create");
    CSearchPath::Create();
    Step("CSectionMapDivisionThreadLoader::InitMapLoadLock");
    CSectionMapDivisionThreadLoader::InitMapLoadLock();
    Step("CTerrainSectorBank::Create");
    CTerrainSectorBank::Create();
    Step("CTerrain::CreateIndexTables");
    CTerrain::CreateIndexTables();
    Step("CGameWorld::Create");
    CGameWorld::Create();
    Step("UIManager::Create");
    // The device manager is created before the interface manager, and Shutdown destroys the two in
    // the opposite order. Both share one step name.
    UIDeviceManager::Create();
    UIManager::Create();
    Step("CGameInfo::Create");
    {
        // Gathers the start values that LoadConfiguration left in the members: those of the
        // command line if it gave a start map, otherwise those of the configuration. It is a
        // local, so it ends with this block.
        SGameInfoStartSettings settings;
        settings.playerShape = m_config.m_playerShape;
        settings.showCompanyLogo = m_config.m_bShowCompanyLogo;
        // Having read no system file counts as a first run.
        settings.firstRun = !m_config.m_bSystemFileRead;
        settings.startMap.bSeamless = m_bStartSeamless;
        settings.startMap.mapName = m_startMapName;
        settings.startMap.worldInfoName = m_worldInfoName;
        settings.startMap.areaIndex = m_areaIndex;
        for (int i = 0; i < 3; ++i)
            settings.startMap.startPos[i] = m_startPos[i];
        settings.optionFlags = m_config.GetOptionFlags();
        // Runs after the option flags were collected and before CGameInfo is created.
        m_config.ApplyOptionSwitches();
        CGameInfo::Create(settings);
    }
    Step("CNumber::CreateTemplates");
    CNumber::CreateTemplates();
    Step("CName::CreateTextSurface");
    CName::CreateTextSurface();
    Step("CreateTerrainStatics");
    CreateTerrainStatics();
    Step("CreateDefaultLights");
    CreateDefaultLights();
    Step("CTerrain::ApplyMipmapBias");
    CTerrain::ApplyMipmapBias();
    Step("CEffectObject::PreloadModels");
    PreloadEffects();
    Step("CScreenFade::Create");
    CScreenFade::Create();
    Step("CAttachMgr::Create");
    CAttachMgr::Create();
    Step("BuildForbiddenWordFilter");
    BuildForbiddenWordFilter();
    Step("StartSound");
    // Must precede ApplyVolumes, which sets the volumes of the sound system started here.
    InitSoundSystem(m_config.m_bLoadSoundFromZip);
    Step("CreateSharedExtraData");
    CreateSharedExtraData();
    Step("CreateSharedRenderProperties");
    CreateSharedRenderProperties();
    Step("ApplyVolumes");
    ApplyVolumes();
    Step("UIManager::Init");
    // Uses the size read back from the renderer, so the interface is laid out in back buffer
    // pixels and not in the configured size.
    UIManager::Get()->Init(m_width, m_height);
    Step("RegisterFonts");
    RegisterFonts();
    Step("ReadMouseSpeed");
    ReadMouseSpeed();
    Step("GameThreadLoader::WaitingForThreadExit");
    // Joins the worker started by StartJob. Only after this line may the main thread read the
    // preloaded tables, which is why the wave motion switch is set below it and not in
    // CreateCamera.
    m_threadLoader.WaitingForThreadExit();
    // The camera's wave motion takes its switch from the table the worker has now loaded.
    if (m_pCamera)
        m_pCamera->SetWaveMotionActive(CWaveControllerInfo::ms_active);
}

// Broadly undoes Init in reverse: loading threads are waited for first, then the objects built on
// the renderer go, then the renderer, the engine and at last the two memory services that Init
// created first. A subsystem added to Init needs its counterpart here, placed so that whatever it
// uses is still alive.
void CGameApp::Shutdown()
{
    Step("CLoginWorld::Destroy");
    if (CLoginWorld::Exists())
        CLoginWorld::Destroy();
    Step("CThreadLoader::WaitingForThreadExit");
    CThreadLoader::WaitingForThreadExit();
    Step("CSectionMapDivisionThreadLoader::WaitingForThreadExit");
    // The loader has to be finished before the world and the sector bank are destroyed and before
    // DeleteMapLoadLock removes the lock that Init made for it.
    CSectionMapDivisionThreadLoader::WaitingForThreadExit();
    Step("CPostEffectManager");
    // Goes early, while the renderer and the shader helper still exist. Deleting a null pointer is
    // harmless, so no test is needed if the manager was never created.
    delete m_pPostEffectManager;
    m_pPostEffectManager = nullptr;
    Step("ReleaseSharedRenderProperties");
    ReleaseSharedRenderProperties();
    Step("ReleaseSharedExtraData");
    ReleaseSharedExtraData();
    Step("StopSound");
    ShutdownSoundSystem();
    Step("CAttachMgr::Destroy");
    CAttachMgr::Destroy();
    Step("CScreenFade::Destroy");
    CScreenFade::Destroy();
    Step("CEffectObject::ClearModelCache");
    // One step empties two stores: the model cache of the effect objects and the effects that
    // PreloadEffects loaded in Init.
    CEffectObject::ClearModelCache();
    ClearPreloadedEffects();
    Step("ReleaseTerrainStatics");
    ReleaseTerrainStatics();
    Step("ReleaseDefaultLights");
    ReleaseDefaultLights();
    Step("CNumber::DestroyTemplates");
    CNumber::DestroyTemplates();
    Step("CName::DestroyStatics");
    CName::DestroyStatics();
    Step("CGameInfo::Destroy");
    CGameInfo::Destroy();
    Step("UIManager::Destroy");
    UIManager::Destroy();
    UIDeviceManager::Destroy();
    Step("CGameWorld::Destroy");
    CGameWorld::Destroy();
    Step("CTerrain::DestroyIndexTables");
    CTerrain::DestroyIndexTables();
    Step("CTerrainSectorBank::Destroy");
    CTerrainSectorBank::Destroy();
    Step("CSectionMapDivisionThreadLoader::DeleteMapLoadLock");
    CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
    Step("CSearchPath::Destroy");
    CSearchPath::Destroy();
    Step("CActorManagerPalette::Destroy");
    CActorManagerPalette::Destroy();
    Step("CPartsModelResMgr::Destroy");
    CPartsModelResMgr::Destroy();
    Step("CModelResMgr::Destroy");
    CModelResMgr::Destroy();
    Step("CTexturePalette::Destroy");
    CTexturePalette::Destroy();
    ClearTextureChangeIds();
    Step("LuaScriptHost::Destroy");
    LuaScriptHost::Destroy();
    Step("CNetworkMgr::Destroy");
    CNetworkMgr::Destroy();
    Step("WSACleanup");
    WSACleanup();
    Step("SPcShape::Clear");
    // Frees the first of the tables that PreLoad fills on the start-up worker.
    SPcShape::Release();
    Step("CZipManager::Destroy");
    CZipManager::Destroy();
    Step("ClearNameIndexTable");
    ClearNameIndexTable();
    Step("ReleaseFonts");
    // Works after the zip manager is gone, because it needs only the stored font handles and
    // paths.
    ReleaseFonts();
    Step("CInputDevice::Release");
    CInputDevice::Get().Release();
    Step("CGameCamera");
    // The camera outlives the worlds and the interface destroyed above. The member is cleared
    // afterwards so that GetCamera returns null and not a dangling pointer.
    delete m_pCamera;
    m_pCamera = nullptr;
    Step("ShaderHelper");
    if (m_pShaderHelper)
        m_pShaderHelper->Release();
    delete m_pShaderHelper;
    m_pShaderHelper = nullptr;
    Step("CRenderer");
    if (m_pRenderer)
        m_pRenderer->Destroy();
    // Destroy runs first, on the living object, and the delete follows. By now the camera, the
    // shader helper and the post-effect manager are already gone.
    delete m_pRenderer;
    m_pRenderer = nullptr;
    Step("CThreadPool::Destroy");
    CThreadPool::Destroy();
    Step("ShutDownEngine");
    ShutDownEngine();
    Step("CEntity::ClearClassFactory");
    CEntity::ClearClassFactory();
    Step("CMemMgr::Finalize");
    CMemMgr::Finalize();
    Step("CPrivateHeap::Destroy");
    // Last, mirroring Init, where the private heap is created before everything else.
    CPrivateHeap::Destroy();
}

// Gives the zip manager the data folder, then registers the base archives and after them the
// patches in rising order. With patch000.ref, patch001.ref and patch003.ref on disk, the loop
// stops at the absent 002 and 003 is not registered.
void CGameApp::RegisterArchives()
{
    std::string dataPath;
    CDataPath::GetDataPath("", dataPath);
    CZipManager::Get()->SetDataPath(dataPath.c_str());
    for (const char* name : kBaseArchives)
    {
        std::string path;
        CDataPath::GetRefPath(name, path);
        if (FileExists(path.c_str()))
            CZipManager::Get()->RegisterZip(path.c_str(), false);
    }
    // Patches are numbered from 000; the first missing number ends the sequence.
    for (int32_t n = 0;; ++n)
    {
        std::string name;
        std::string path;
        // Pads to at least three digits: 0 gives patch000.ref and 12 gives patch012.ref.
        FormatString(name, "patch%03d.ref", n);
        CDataPath::GetRefPath(name.c_str(), path);
        if (!FileExists(path.c_str()))
            break;
        CZipManager::Get()->RegisterZip(path.c_str(), false);
    }
}

void CGameApp::SetMaterialFolders()
{
    // The generated shader programs are written at run time, so they are kept in the user
    // folder ("user\Shaders\Generated\"), not in the installed data.
    std::string programs;
    // The empty or relative name passed to these CDataPath calls yields a folder, not a file.
    CDataPath::GetUserPath("Shaders\\Generated\\", programs);
    NiShaderProgramDirectory::Set(programs.c_str());
    std::string textures;
    CDataPath::GetTexturePath("", textures);
    if (textures.size() > 259)
        textures.resize(259);
    // A texture path longer than 259 characters has been cut by now, so with its terminator the
    // string takes at most 260 bytes.
    NiSearchPath::SetDefaultPath(textures.c_str());
}

// Writes globals only. An existing camera object is not touched: CreateCamera copies the near and
// far planes once, so a later change of preset has to be handed to the camera separately.
void CGameApp::SetViewDistancePreset(bool farSet)
{
    const float farPlane = farSet ? 3000.0f : 2200.0f;
    g_renderDistances.maxCameraDistance = farSet ? 2500.0f : 168.1f;
    g_renderDistances.minCameraDistance = farSet ? 3.5f : 0.1f;
    // The two limits are held twice, in g_renderDistances and in separate globals; both copies
    // must be changed together.
    g_maxCameraDistance = g_renderDistances.maxCameraDistance;
    g_minCameraDistance = g_renderDistances.minCameraDistance;
    g_renderDistances.cameraNear = 3.0f;
    g_renderDistances.cameraFar = farPlane;
    SWorldPassDistances& w = g_worldPassDistances;
    w.nearPlane = 3.0f;
    w.farPlane = farPlane;
    // In the far set all the pass limits from here to farthest collapse to 3000. In the near set
    // they rise step by step, 300, 400, 600, 1300, 1600 and 2200, and this ascending order should
    // be kept when one is tuned.
    w.nearest = farSet ? farPlane : 300.0f;
    w.grass = farSet ? farPlane : 400.0f;
    w.nearPass = farSet ? farPlane : 600.0f;
    w.middle = farSet ? farPlane : 1300.0f;
    w.farPass = farSet ? farPlane : 1600.0f;
    w.farthest = farPlane;
    // Starts 350 units before the far plane so that the far terrain overlaps the end of the normal
    // range: 2650 with the far set, 1850 with the near set.
    w.farTerrainNear = farPlane - 350.0f;
    w.farTerrainFar = FAR_TERRAIN_RANGE - 1000.0f;
    TerrainFarDistance = farPlane;
}

void CGameApp::InstallDeviceHooks()
{
    // Only the object is made here; the device follows in CreateRenderer, which tells the two
    // states apart by a width of 0.
    if (!m_pRenderer)
        m_pRenderer = new CRenderer;
    SetDeviceLostHook(&CGameApp::OnDeviceLost);
    SetDeviceResetHook(&CGameApp::OnDeviceReset);
    CMorpher::SetMorphEndCallback(&NotifyPartsSkinnedModelOfMorph);
}

// A static function, because the hook is a plain function pointer; it finds the application
// through Get(). The flag goes up before anything is told of the loss, so code called from here
// already sees IsDeviceLost() as true. The existence tests matter because the hook is installed
// long before the interface managers are created.
void CGameApp::OnDeviceLost()
{
    CGameApp* app = Get();
    if (!app)
        return;
    app->m_bDeviceLost = true;
    CName::OnLostDeviceAll();
    if (UIDeviceManager::Exists())
        UIDeviceManager::Get()->OnDeviceLost();
    if (UIManager::IsCreated())
        UIManager::Get()->OnDeviceLost();
}

void CGameApp::OnDeviceReset()
{
    CGameApp* app = Get();
    if (!app)
        return;
    if (UIDeviceManager::Exists())
        UIDeviceManager::Get()->OnDeviceReset();
    if (UIManager::IsCreated())
    {
        UIManager::Get()->OnDeviceReset();
        // Follows the manager's own reset, so the windows are laid out again only once it has
        // handled the new device.
        UIManager::Get()->RelayoutWindows();
    }
    CName::OnResetDeviceAll();
    // Cleared last: until the interface and the name surfaces have been restored, IsDeviceLost()
    // still reports true.
    app->m_bDeviceLost = false;
}

// Reads the configuration, picks the window size and start position from it, and passes the
// remaining values on. The command line must have been parsed before, since m_bStartMapGiven
// decides whether its start values survive.
void CGameApp::LoadConfiguration()
{
    m_config.Load();
    if (m_config.m_bDesktopFullScreen)
    {
        RECT desktop{};
        // The desktop window's client area gives the size of the primary screen, which replaces
        // the configured width and height.
        GetClientRect(GetDesktopWindow(), &desktop);
        m_width = desktop.right - desktop.left;
        m_height = desktop.bottom - desktop.top;
        m_bFullScreen = true;
        // Written back so that later readers of the configuration see the same full-screen state
        // as the application.
        m_config.m_bFullScreen = true;
    }
    else
    {
        m_width = m_config.m_width;
        m_height = m_config.m_height;
        m_bFullScreen = m_config.m_bFullScreen;
    }
    // The start values are taken over as a set. When the command line gave a map, none of the
    // configured ones is mixed in, so a map name is not paired with a foreign position.
    if (!m_bStartMapGiven)
    {
        m_startMapName = m_config.m_startMapName;
        m_worldInfoName = m_config.m_startWorldInfoName;
        for (int i = 0; i < 3; ++i)
            m_startPos[i] = m_config.m_startPos[i];
        m_bStartSeamless = m_config.m_bStartSeamless;
        m_areaIndex = m_config.m_startAreaIndex;
    }
    ApplyConfigurationToReceivers();
    CImageConverter::ms_readTGAFromDDS = m_config.m_bTgaToDds;
    CImageConverter::ms_textureReduceCount = m_config.m_textureReduceCount;
    // The images are expected as DDS beside their TGA names; a configuration that says
    // otherwise is data, reported without a dialog.
    if (!CImageConverter::ms_readTGAFromDDS)
        DebugTrace("CImageConverter::ms_readTGAFromDDS is off: \"config.ini\" has no tgaToDds=\"1\"");
}

// Copies the values into statics and globals, so the receivers need not exist yet; the world, for
// one, is created later in Init. Changing m_config afterwards has no effect on them until this is
// called again.
void CGameApp::ApplyConfigurationToReceivers()
{
    CGameWorld::ms_bRenderABV = m_config.m_bRenderABV;
    CGameWorld::ms_bWireframe = m_config.m_bWireframeWorld;
    CGameWorld::ms_bDayNight = m_config.m_bDayNight;
    // Shadows are not drawn, whatever the configuration says.
    CGameWorld::ms_bShadow = 0;
    g_sectionMapSwitches.renderABV = m_config.m_bRenderABV;
    g_sectionMapSwitches.wireframe = m_config.m_bWireframeWorld;
    g_sectionMapSwitches.enableAlpha = m_config.m_bEnableAlpha;
    g_sceneObjectSwitches.renderABV = m_config.m_bRenderABV;
    g_sceneObjectSwitches.enableAlpha = m_config.m_bEnableAlpha;
    g_playerCharacterScale = m_config.m_charScale;
    CRenderer::SetMipmapBias(m_config.m_mipmapBias);
    CRenderer::SetTerrainMipmapBias(m_config.m_terrainMipmapBias);
}

void CGameApp::CreateRenderer()
{
    // A non-zero width means the device has been made, and a repeated call does nothing. The bare
    // object from InstallDeviceHooks passes this test and is completed below.
    if (m_pRenderer && m_pRenderer->GetWidth() != 0)
        return;
    if (!m_pRenderer)
        m_pRenderer = new CRenderer;
    if (m_bFullScreen)
        m_mainWindow.SetFullScreenStyle();
    else
    {
        m_mainWindow.ResizeClient(m_width, m_height);
        RECT client{};
        // The size is read back because Windows may grant a smaller window than the one asked for;
        // the back buffer should match the real client area.
        if (GetClientRect(m_mainWindow.GetHWnd(), &client))
        {
            m_width = client.right - client.left;
            m_height = client.bottom - client.top;
        }
    }
    SRendererDesc desc;
    desc.width = m_width;
    desc.height = m_height;
    desc.fullScreen = m_bFullScreen;
    desc.window = m_mainWindow.GetHWnd();
    CDataPath::GetDataPath("CourierNew10.NFF", desc.fontPath);
    desc.perfHud = m_bUsePerfHUD;
    if (!m_pRenderer->Create(desc))
        DebugTrace("Direct3D renderer creation failed.");
    // The renderer has the last word on the size. The input device and the interface take m_width
    // and m_height from here.
    m_width = m_pRenderer->GetWidth();
    m_height = m_pRenderer->GetHeight();
}

void CGameApp::CreateShaderSystem()
{
    if (m_pShaderHelper)
        return;
    std::string data;
    CDataPath::GetDataPath("", data);
    // The folder name is appended directly, so the data path has to end with a separator.
    const std::string shaders = data + "Shaders\\";
    const std::string dx9 = data + "Shaders\\DX9\\";
    // These arrays hold pointers into the strings above, which must stay alive and unchanged until
    // SetupShaderSystem returns.
    const char* programFolders[] = {shaders.c_str(), dx9.c_str()};
    const char* shaderFolders[] = {shaders.c_str()};
    m_pShaderHelper = new ShaderHelper;
    m_pShaderHelper->SetupShaderSystem(programFolders, 2, shaderFolders, 1);
    CreatePostEffectManager();
    ShaderHelper::ms_bSilhouetteShader = m_config.m_bSilShader;
}

// A second call returns before the switches are written, so a changed option does not take effect
// by calling this again.
void CGameApp::CreatePostEffectManager()
{
    if (m_pPostEffectManager)
        return;
    // The option switches the bloom and the second combine pass; the first combine pass starts off.
    g_postEffectBloom = m_config.m_bPostEffect ? 1 : 0;
    g_postEffectCombine1 = m_config.m_bPostEffect ? 1 : 0;
    m_pPostEffectManager = new CPostEffectManager;
}

void CGameApp::CreateCamera()
{
    if (m_pCamera)
        return;
    // The screen size comes from the renderer, so CreateRenderer has to run first.
    KASSERT(m_pRenderer);
    m_pCamera = new CGameCamera;
    m_pCamera->Init();
    // In radians: pi/12, which is 15 degrees.
    m_pCamera->SetPitch(0.2617994f);
    m_pCamera->SetNearFar(g_renderDistances.cameraNear, g_renderDistances.cameraFar);
    // In radians: pi/4, which is 45 degrees.
    m_pCamera->SetFOV(0.7853982f);
    if (m_pRenderer)
        m_pCamera->SetScreenSize(static_cast<float>(m_pRenderer->GetWidth()),
                                 static_cast<float>(m_pRenderer->GetHeight()));
    m_pCamera->SetClipDepth(450.0f);
}

void CGameApp::InitInput()
{
    ClipCursorToWindow();
    CInputDevice::Get().Init(m_mainWindow.GetHWnd(), m_width, m_height, m_bFullScreen ? TRUE : FALSE, FALSE);
    // Overwrites every binding with its default, so bindings chosen by the user can only be
    // applied after this.
    for (int32_t i = 0; i < CInputDevice::KEY_BINDING_SIZE; ++i)
        CInputDevice::Get().SetKeyBinding(i, kDefaultKeyBindings[i].key, kDefaultKeyBindings[i].secondKey);
}

// A switched-off sound is given volume 0 while its configured volume stays untouched. With a
// stored music volume of 0.8 and the music switch off, 0.0 is set; switching it on and calling
// this again brings back 0.8.
void CGameApp::ApplyVolumes()
{
    SetBgmVolume(m_config.m_bBgSound ? m_config.m_bgmVolume : 0.0f);
    SetEffectVolume(m_config.m_bEffectSound ? m_config.m_effectVolume : 0.0f);
}

// Tries each font in the archives first and as a loose file second, and remembers what was
// registered in two lists, because Windows removes memory fonts by handle and file fonts by path.
// In the traces, 1 marks the memory route and 2 the file route.
void CGameApp::RegisterFonts()
{
    // "폰트추가 성공 - %d %s" / "폰트추가 실패 - %d %s" in code page 949.
    static const char kAdded[] = "\xC6\xF9\xC6\xAE\xC3\xDF\xB0\xA1 \xBC\xBA\xB0\xF8 - %d %s";
    static const char kFailed[] = "\xC6\xF9\xC6\xAE\xC3\xDF\xB0\xA1 \xBD\xC7\xC6\xD0 - %d %s";
    for (const char* name : kFontFiles)
    {
        std::string path;
        CDataPath::GetFontPath(name, path);
        const int32_t size = CZipManager::Get()->GetFileSize(path.c_str());
        // A size of 0 or less sends the font to the loose-file route. A font that is in an archive
        // but cannot be read or registered is reported as failed and not looked for on disk.
        if (size > 0)
        {
            std::vector<uint8_t> image(static_cast<size_t>(size));
            HANDLE font = nullptr;
            DWORD count = 0;
            // Windows keeps its own copy of the font data, so the image may be freed at the end of
            // this block.
            if (CZipManager::Get()->GetFileImage(path.c_str(), image.data(), size))
                font = AddFontMemResourceEx(image.data(), static_cast<DWORD>(size), nullptr, &count);
            if (font)
                m_memoryFonts.push_back(font);
            DebugTrace(font ? kAdded : kFailed, 1, name);
            continue;
        }
        // Not in the archives: the loose file is tried (a missing font is data, not a
        // programming error, so it is reported without a dialog).
        DebugTrace("fileSize: \"%s\" is in no archive", name);
        // FR_PRIVATE keeps the font to this process. ReleaseFonts has to pass the same flag and
        // path, or the removal does not match.
        if (AddFontResourceExA(path.c_str(), FR_PRIVATE, nullptr) > 0)
        {
            m_fileFonts.push_back(path);
            DebugTrace(kAdded, 2, name);
        }
        else
            DebugTrace(kFailed, 2, name);
    }
}

// Clearing both lists makes a second call harmless and brings the two font counts back to zero.
void CGameApp::ReleaseFonts()
{
    for (HANDLE font : m_memoryFonts)
        RemoveFontMemResourceEx(font);
    for (const std::string& path : m_fileFonts)
        RemoveFontResourceExA(path.c_str(), FR_PRIVATE, nullptr);
    m_memoryFonts.clear();
    m_fileFonts.clear();
}

// Static and without access to the application object, since it is the worker's job and runs while
// Init continues on the main thread. A table added here becomes readable on the main thread only
// after Init has waited for the worker.
void CGameApp::PreLoad()
{
    SPcShape::Load();
    CDecalInfo::Load();
    CWaveControllerInfo::Load();
    LoadStringTableInfo();
    CPcCombatStandAniInfo::Load();
    LoadSkyDomeList();
    LoadUICharacterLight();
}

void CGameApp::StartPreLoadActorManager()
{
    KASSERT(0 == m_hPreLoadActorManagerThread);
    // A thread left from an earlier start is finished and its handle closed first; otherwise the
    // new handle would overwrite the old one and leak it.
    if (m_hPreLoadActorManagerThread)
        WaitPreLoadActorManager();
    // Repeats until a thread exists, so after the return there is always a handle for
    // WaitPreLoadActorManager to wait on and close.
    while (!m_hPreLoadActorManagerThread)
    {
        m_hPreLoadActorManagerThread = CreateThread(nullptr, 0, PreLoadActorManagerThread, nullptr, 0, nullptr);
        // The lower priority lets the main thread go first when both want the processor.
        if (m_hPreLoadActorManagerThread)
            SetThreadPriority(m_hPreLoadActorManagerThread, THREAD_PRIORITY_BELOW_NORMAL);
        else
            KASSERT(m_hPreLoadActorManagerThread);
    }
}

void CGameApp::WaitPreLoadActorManager()
{
    KASSERT(m_hPreLoadActorManagerThread);
    if (!m_hPreLoadActorManagerThread)
        return;
    // Polls with a timeout of 0 and sleeps between the tests. The caller is blocked until the
    // thread ends, and no window messages are handled here.
    while (WaitForSingleObject(m_hPreLoadActorManagerThread, 0) != WAIT_OBJECT_0)
        Sleep(1);
    CloseHandle(m_hPreLoadActorManagerThread);
    // The null handle marks that no thread is pending, which lets StartPreLoadActorManager run
    // again.
    m_hPreLoadActorManagerThread = nullptr;
}

// Builds the name from the time and, while a file of that name exists, adds a counter. The first
// shot taken at 14:07:09 ends in _140709.jpg, a second one in the same second in _140709__1.jpg.
// Nothing is created here, so the name is free only at the moment of the test.
std::string CGameApp::MakeScreenshotName(const char* folder, const struct tm& t, uint32_t mode)
{
    if (mode >= SCREENSHOT_MODE_COUNT)
        return std::string();
    const char* extension = kScreenshotExtensions[mode];
    std::string name;
    // The tm structure counts years from 1900 and months from 0: tm_year 100 and tm_mon 0 are
    // written as 2000 and 01.
    FormatString(name, "kest_%d%02d%02d_%02d%02d%02d%s", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                 t.tm_sec, extension);
    // The folder is joined without a separator and must bring its own.
    std::string path = std::string(folder) + name;
    for (int32_t counter = 1; FileExists(path.c_str()); ++counter)
    {
        FormatString(name, "kest_%d%02d%02d_%02d%02d%02d__%d%s", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                     t.tm_min, t.tm_sec, counter, extension);
        path = std::string(folder) + name;
    }
    return path;
}

void CGameApp::TakeScreenshot(uint32_t mode)
{
    // Only the pressed state counts, so holding the key down does not write a file in every frame.
    if (CInputDevice::Get().GetKeyBindingState(SCREENSHOT_KEY_BINDING) != CInputDevice::KEY_STATE_PRESSED ||
        mode >= SCREENSHOT_MODE_COUNT)
        return;
    // An empty path means nothing was written, and then no chat message appears.
    const std::string path = WriteScreenshot(mode);
    if (!path.empty() && UIManager::IsCreated())
        UIManager::Get()->AddChatMessage(path.c_str());
}

std::string CGameApp::WriteScreenshot(uint32_t mode)
{
    if (mode >= SCREENSHOT_MODE_COUNT)
        return std::string();
    std::string folder;
    CDataPath::GetScreenshotPath("", folder);
    // The result is ignored on purpose: the call also fails when the folder already exists, which
    // is the normal case. A folder that really could not be made shows up as a failed save below.
    CreateDirectoryA(folder.c_str(), nullptr);
    const time_t now = std::time(nullptr);
    struct tm local
    {};
    localtime_r(&now, &local);
    const std::string path = MakeScreenshotName(folder.c_str(), local, mode);
    // The path is returned only after a successful save, so callers can take a non-empty result as
    // proof of a written file.
    if (!m_pRenderer || !m_pRenderer->SaveScreenShot(path.c_str(), static_cast<int32_t>(mode)))
        return std::string();
    return path;
}

void CGameApp::OnClientSizeChanged(WPARAM sizeType, int32_t width, int32_t height)
{
    // A minimised window has no client area to draw in; the device stays as it is.
    if (sizeType == SIZE_MINIMIZED || width <= 0 || height <= 0 || !m_pRenderer || m_bFullScreen)
        return;
    // WM_SIZE can arrive without a change of size; this keeps the costly remaking of the device
    // for real changes.
    if (width == m_pRenderer->GetWidth() && height == m_pRenderer->GetHeight())
        return;
    if (m_pRenderer->Recreate(width, height) == 0)
        DebugTrace("The renderer could not be remade at %d x %d.", width, height);
    // Read from the renderer and not from the arguments, so that after a failed Recreate the
    // members still agree with what the renderer reports.
    m_width = m_pRenderer->GetWidth();
    m_height = m_pRenderer->GetHeight();
    // A size change can arrive before CreateCamera has run; the camera then takes the renderer's
    // size when it is made.
    if (m_pCamera)
        m_pCamera->SetScreenSize(m_width, m_height);
    // The interface is laid out and the cursor moves in the new back buffer's pixels.
    CInputDevice::Get().SetScreenSize(m_width, m_height);
    // Before the interface exists there is nothing to adjust, because UIManager::Init receives
    // m_width and m_height later.
    if (UIManager::IsCreated())
        UIManager::Get()->SetResolution(m_width, m_height);
}
