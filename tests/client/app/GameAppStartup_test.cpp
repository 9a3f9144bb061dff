// Start-up and shut-down: every step in its order, the start-up worker joined before
// anything it uses is freed, the archive registration rule, fonts and screenshot names.
#include "client/app/GameApp.h"
#include "client/app/MainWindow.h"

#include "client/game/GameInfo.h"
#include "client/input/InputDevice.h"
#include "client/objects/CharacterScale.h"
#include "client/render/RenderServices.h"
#include "client/render/Renderer.h"
#include "client/render/ZFile.h"
#include "client/scene/Morpher.h"
#include "client/scene/SceneServices.h"
#include "client/streaming/StreamingServices.h"
#include "client/ui/core/UIFrame.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/RefWriter.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiRenderObjectNames.h"
#include "engine/main/NiShaderProgramDirectory.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTexture.h"
#include "engine/portal/NiRoom.h"
#include "engine/system/NiFile.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A frame that counts the device notices it hears and the moves it is given.
class CDeviceProbeFrame : public UIFrame
{
public:
    // Counts first, then forwards, so the probe still behaves as an ordinary frame.
    void OnDeviceLost() override
    {
        ++lost;
        UIFrame::OnDeviceLost();
    }
    void OnDeviceReset() override
    {
        ++reset;
        UIFrame::OnDeviceReset();
    }
    // Logs the requested position before the base class applies it. The log tells a repeated move
    // to the same place from no move at all, which the coordinates alone cannot show.
    void Move(int x, int y) override
    {
        moves.emplace_back(x, y);
        UIFrame::Move(x, y);
    }
    int lost = 0;
    int reset = 0;
    std::vector<std::pair<int, int>> moves;
};
} // namespace

namespace
{
// Global because the step observer is a plain function and carries no context. The fixture empties
// it before each test.
std::vector<std::string> g_steps;
// Stores a copy of the name, so the list does not depend on how long the caller's text lives.
void RecordStep(const char* step)
{
    g_steps.push_back(step);
}

class StartupTest : public testing::Test
{
protected:
    // Placing the module file name in the temporary folder makes the application look for its data
    // there, which is why the tests write below "data/". The working directory is kept so that
    // TearDown can restore it.
    void SetUp() override
    {
        m_cwd = std::filesystem::current_path();
        OsSetModuleFileName((m_dir.Path() / "kestrava").string());
        g_steps.clear();
    }
    // Runs after a failed assertion too, so the process-wide observer and module name do not reach
    // the next test. The working directory is restored here, before the fixture's members are
    // destroyed, so the process does not stay in a folder that m_dir is about to give up.
    void TearDown() override
    {
        CGameApp::SetStepObserver(nullptr);
        OsSetModuleFileName("");
        std::filesystem::current_path(m_cwd);
    }
    // The window a test's application made goes with the test, as the program's own goes
    // on quitting; what its destruction posted is taken from the queue.
    static void CloseMainWindow(CGameApp& app)
    {
        // The handle is read from the application, so this must be called while the application
        // object still exists.
        DestroyWindow(app.GetWindow().GetHWnd());
        MSG msg;
        // With a null window handle the loop takes messages for any window of this thread, and a
        // posted quit message as well. One left behind would be met by the message handling of a
        // later test.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {}
        // This flag is process-wide; left set, it would tell the next test's application that its
        // window is already gone.
        g_bWindowDestroyed = false;
    }
    // Builds an archive holding a single uncompressed entry and puts it in "data/ref", where
    // RegisterArchives looks for archives.
    void WriteArchive(const std::string& name, const std::string& entry, const std::string& contents)
    {
        datagen::RefWriter w;
        w.AddFile(entry, contents, datagen::RefWriter::Method::Stored);
        m_dir.Write("data/ref/" + name, w.Build());
    }
    TempDir m_dir;
    std::filesystem::path m_cwd;
};

// The comparison is exact, so moving, adding or dropping a start-up step means editing this list.
// Some neighbours depend on each other: the archive manager exists before archives are registered,
// and the configuration is loaded before the renderer is created. The loader's job starts as step
// 9 and is waited for as step 48, so it may overlap everything between.
const std::vector<std::string> kInitSteps = {"CPrivateHeap::Create",
                                             "CMemMgr::Initialize",
                                             "CEntity::RegisterClasses",
                                             "StartUpEngine",
                                             "CThreadPool::Create",
                                             "CZipManager::Create",
                                             "RegisterArchives",
                                             "InstallZFileHooks",
                                             "GameThreadLoader::StartJob",
                                             "SetMaterialFolders",
                                             "SetViewDistancePreset",
                                             "InstallDeviceHooks",
                                             "LoadConfiguration",
                                             "CreateRenderer",
                                             "CreateShaderSystem",
                                             "CreateCamera",
                                             "InitInput",
                                             "Network::Init",
                                             "CNetworkMgr::Create",
                                             "LuaScriptHost::Create",
                                             "CTexturePalette::Create",
                                             "CModelResMgr::Create",
                                             "CPartsModelResMgr::Create",
                                             "CActorManagerPalette::Create",
                                             "CSearchPath::Create",
                                             "CSectionMapDivisionThreadLoader::InitMapLoadLock",
                                             "CTerrainSectorBank::Create",
                                             "CTerrain::CreateIndexTables",
                                             "CGameWorld::Create",
                                             "UIManager::Create",
                                             "CGameInfo::Create",
                                             "CNumber::CreateTemplates",
                                             "CName::CreateTextSurface",
                                             "CreateTerrainStatics",
                                             "CreateDefaultLights",
                                             "CTerrain::ApplyMipmapBias",
                                             "CEffectObject::PreloadModels",
                                             "CScreenFade::Create",
                                             "CAttachMgr::Create",
                                             "BuildForbiddenWordFilter",
                                             "StartSound",
                                             "CreateSharedExtraData",
                                             "CreateSharedRenderProperties",
                                             "ApplyVolumes",
                                             "UIManager::Init",
                                             "RegisterFonts",
                                             "ReadMouseSpeed",
                                             "GameThreadLoader::WaitingForThreadExit"};

// Broadly the start-up order backwards: the private heap is created first and destroyed last, with
// the memory manager just inside it. Both loader threads are waited for near the top, before the
// managers are destroyed. It is not a strict mirror, for example CNumber precedes CName in both
// lists, so it cannot be generated by reversing kInitSteps.
const std::vector<std::string> kShutdownSteps = {"CLoginWorld::Destroy",
                                                 "CThreadLoader::WaitingForThreadExit",
                                                 "CSectionMapDivisionThreadLoader::WaitingForThreadExit",
                                                 "CPostEffectManager",
                                                 "ReleaseSharedRenderProperties",
                                                 "ReleaseSharedExtraData",
                                                 "StopSound",
                                                 "CAttachMgr::Destroy",
                                                 "CScreenFade::Destroy",
                                                 "CEffectObject::ClearModelCache",
                                                 "ReleaseTerrainStatics",
                                                 "ReleaseDefaultLights",
                                                 "CNumber::DestroyTemplates",
                                                 "CName::DestroyStatics",
                                                 "CGameInfo::Destroy",
                                                 "UIManager::Destroy",
                                                 "CGameWorld::Destroy",
                                                 "CTerrain::DestroyIndexTables",
                                                 "CTerrainSectorBank::Destroy",
                                                 "CSectionMapDivisionThreadLoader::DeleteMapLoadLock",
                                                 "CSearchPath::Destroy",
                                                 "CActorManagerPalette::Destroy",
                                                 "CPartsModelResMgr::Destroy",
                                                 "CModelResMgr::Destroy",
                                                 "CTexturePalette::Destroy",
                                                 "LuaScriptHost::Destroy",
                                                 "CNetworkMgr::Destroy",
                                                 "WSACleanup",
                                                 "SPcShape::Clear",
                                                 "CZipManager::Destroy",
                                                 "ClearNameIndexTable",
                                                 "ReleaseFonts",
                                                 "CInputDevice::Release",
                                                 "CGameCamera",
                                                 "ShaderHelper",
                                                 "CRenderer",
                                                 "CThreadPool::Destroy",
                                                 "ShutDownEngine",
                                                 "CEntity::ClearClassFactory",
                                                 "CMemMgr::Finalize",
                                                 "CPrivateHeap::Destroy"};
} // namespace

TEST_F(StartupTest, EveryStepRunsInItsOrderAndShutDownUndoesThem)
{
    // Pins the lengths of the lists themselves, so a step lost while editing them is reported here
    // rather than as a long list difference.
    ASSERT_EQ(kInitSteps.size(), 48u);
    ASSERT_EQ(kShutdownSteps.size(), 41u);
    // A start with every archive missing still runs every step.
    CGameApp app;
    ASSERT_TRUE(app.Create(nullptr, SW_SHOWDEFAULT, u"-x"));
    // Installed after Create, so the recorded steps are those of Init alone.
    CGameApp::SetStepObserver(RecordStep);
    app.Init();
    EXPECT_EQ(g_steps, kInitSteps);
    // The temporary folder holds no archive, yet the manager itself must exist for this call.
    EXPECT_EQ(CZipManager::Get()->GetArchiveCount(), 0u);
    EXPECT_TRUE(CGameInfo::Exists());
    EXPECT_TRUE(AreZFileHooksInstalled());
    // This test writes no configuration file, so these are the bindings Init leaves without one.
    // Action 2 has a key in both of its slots, 0 and 1.
    EXPECT_EQ(CInputDevice::Get().GetKeyBindingKey(2, 0), 200);
    EXPECT_EQ(CInputDevice::Get().GetKeyBindingKey(2, 1), 17);
    EXPECT_EQ(CInputDevice::Get().GetKeyBindingKey(11, 0), 183);
    EXPECT_EQ(CInputDevice::Get().GetKeyBindingKey(71, 0), 69);

    // Emptied so that the shut-down steps are compared by themselves and not appended to those of
    // Init.
    g_steps.clear();
    app.Shutdown();
    EXPECT_EQ(g_steps, kShutdownSteps);
    EXPECT_FALSE(CGameInfo::Exists());
    EXPECT_FALSE(CZipManager::Exists());
    CloseMainWindow(app);
}

// Each start-up service seen through what it changed.
TEST_F(StartupTest, StartUpReachesTheEngineTheInterfaceAndTheConfigurationReceivers)
{
    // The scale, the bias and the switches are read back at their receivers further down. Shadow
    // is requested as 1 here and still expected to be 0.
    m_dir.Write("data/config.ini", "<config><resolution width='800' height='600' fullscreen='0' "
                                   "desktopFullscreen='0'/><renderABV renderABV='1'/><charScale charScale='1.25'/>"
                                   "<mipmapBias mipmapBias='-0.5' terrainMipmapBias='-1'/>"
                                   "<wireframe wireframeWorld='1'/>"
                                   "<effect daynight='1' shadow='1' enableAlpha='1'/></config>");
    // Start from the opposite of what start-up sets.
    NiTexture::SetMipmapByDefault(true);
    NiSourceTexture::SetDestroyAppDataFlag(false);
    NiSourceTexture::SetUsePreloading(false);
    // Set to 1 as the file also asks, so the 0 found after Init can come neither from a leftover
    // value nor from the configuration.
    CGameWorld::ms_bShadow = 1;
    CGameApp app;
    ASSERT_TRUE(app.Create(nullptr, SW_SHOWDEFAULT, u"-x"));
    app.Init();

    // The engine libraries: the main, portal and collision libraries' classes load.
    EXPECT_NE(NiStream::GetLoader("NiNode"), nullptr);
    // Compares the creation function itself, not just its presence, so a different class
    // registered under this name would fail.
    EXPECT_EQ(NiStream::GetLoader("NiRoom"), NiRoom::CreateObject);
    EXPECT_NE(NiStream::GetLoader("NiPortal"), nullptr);
    EXPECT_NE(NiStream::GetLoader("NiCollisionData"), nullptr);
    EXPECT_NE(NiPoint3::GetSqrtTable(), nullptr);
    EXPECT_STREQ(NiRenderObjectNames::GetRenderFrameName(), "Render Frame");
    EXPECT_STREQ(NiRenderObjectNames::GetShadowTechniqueName(NiRenderObjectNames::SHADOW_CUBE_MAP), "ShadowCubeMap");
    // The image converter with its readers, and the three texture defaults.
    CImageConverter* converter = dynamic_cast<CImageConverter*>(NiImageConverter::GetImageConverter());
    // Must stop the test on failure, since the next line goes through the pointer.
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(converter->GetReaderList().GetSize(), 5u) << "BMP, DDS, SGI, TGA and NIF images";
    EXPECT_FALSE(NiTexture::GetMipmapByDefault());
    EXPECT_TRUE(NiSourceTexture::GetDestroyAppDataFlag());
    EXPECT_TRUE(NiSourceTexture::GetUsePreloading());
    // The shader program folder.
    ASSERT_NE(NiShaderProgramDirectory::Get(), nullptr);
    const std::string programs = NiShaderProgramDirectory::Get();
    // The tail is 23 characters long: 5 for "user\", 8 for "Shaders\" and 10 for "Generated\".
    // Just this tail is compared; the folder before it is left open and printed on failure.
    EXPECT_EQ(programs.substr(programs.size() - 23), "user\\Shaders\\Generated\\") << programs;
    // Device loss and reset reach every window of the interface, and after the reset every
    // window is laid out where it was; the morpher's hook is the part models'.
    CRenderer* renderer = app.GetRenderer();
    ASSERT_NE(renderer, nullptr);
    // Two different positions, so a layout that gave both windows the same place, or swapped them,
    // would be noticed.
    const int places[2][2] = {{10, 20}, {300, 44}};
    CDeviceProbeFrame* probes[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        probes[i] = new CDeviceProbeFrame;
        probes[i]->Create(places[i][0], places[i][1], 100, 50);
        // Create may already have moved the frame. Emptying the log here means that later entries
        // come from the device reset.
        probes[i]->moves.clear();
        UIManager::Get()->AddWindow(probes[i]);
    }
    // Calls the installed hook directly, which gives the application and the interface the loss
    // notice without a real device being lost.
    CallDeviceLostHook();
    EXPECT_TRUE(app.IsDeviceLost());
    for (CDeviceProbeFrame* probe : probes)
    {
        EXPECT_EQ(probe->lost, 1);
        // The loss alone must not trigger the reset notice; that has to wait for the second hook.
        EXPECT_EQ(probe->reset, 0);
    }
    CallDeviceResetHook();
    EXPECT_FALSE(app.IsDeviceLost());
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(probes[i]->reset, 1);
        // Stops the test unless there is exactly one entry, because the next line reads moves[0].
        ASSERT_EQ(probes[i]->moves.size(), 1u) << "laid out again once";
        // The layout goes through Move with the frame's own coordinates: the first probe must be
        // sent to 10, 20 again and not to an offset from there.
        EXPECT_EQ(probes[i]->moves[0], std::make_pair(places[i][0], places[i][1]));
        EXPECT_EQ(probes[i]->GetX(), places[i][0]);
        EXPECT_EQ(probes[i]->GetY(), places[i][1]);
    }
    // The morpher has a single callback, and after start-up it must be the function that notifies
    // the skinned part models.
    EXPECT_EQ(CMorpher::GetMorphEndCallback(), &NotifyPartsSkinnedModelOfMorph);
    // The floating numbers' glyph templates, and the names' text surface made anew by the reset.
    EXPECT_NE(CNumber::GetDigitTemplate(), nullptr);
    EXPECT_NE(CNumber::GetLetterTemplate(), nullptr);
    EXPECT_NE(CName::GetTextSurface(), nullptr);
    // The configuration values at their receivers; shadows stay off.
    EXPECT_EQ(CGameWorld::ms_bRenderABV, 1);
    EXPECT_EQ(CGameWorld::ms_bWireframe, 1);
    EXPECT_EQ(CGameWorld::ms_bDayNight, 1);
    EXPECT_EQ(CGameWorld::ms_bShadow, 0);
    // The section map and the scene objects keep switches of their own, apart from the CGameWorld
    // flags, so one configuration value has to arrive in several places.
    EXPECT_TRUE(g_sectionMapSwitches.renderABV && g_sectionMapSwitches.wireframe && g_sectionMapSwitches.enableAlpha);
    EXPECT_TRUE(g_sceneObjectSwitches.renderABV && g_sceneObjectSwitches.enableAlpha);
    EXPECT_FLOAT_EQ(g_playerCharacterScale, 1.25f);
    EXPECT_FLOAT_EQ(renderer->GetMipmapBias(), -0.5f);

    // The checks that follow show that shut-down clears the static pointers and unregisters the
    // class loaders, so a later start in the same process does not find leftovers.
    app.Shutdown();
    EXPECT_EQ(NiImageConverter::GetImageConverter(), nullptr);
    EXPECT_EQ(CNumber::GetDigitTemplate(), nullptr);
    EXPECT_EQ(CName::GetTextSurface(), nullptr);
    EXPECT_EQ(NiStream::GetLoader("NiRoom"), nullptr);
    CloseMainWindow(app);
}

// Engine files: archive entries come from memory, everything else from the disk.
TEST_F(StartupTest, EngineFilesComeFromTheArchivesThenFromTheDisk)
{
    // "a.nif" exists just in the archive and "b.nif" just on the disk, so each lookup has a single
    // possible source. The archived text is 14 bytes long: 8 for "archived", a space and 5 for
    // "bytes".
    WriteArchive("models.ref", "models\\a.nif", "archived bytes");
    m_dir.Write("data/models/b.nif", "loose");
    // Init is not run here; the test brings up just the engine and the archive steps it needs.
    // Data paths come before RegisterArchives, which searches them, and the manager is created
    // before archives are added to it.
    NiMainLibraryStartup();
    NiStartUpEngine();
    CGameApp app;
    app.InitDataPaths();
    CZipManager::Create();
    app.RegisterArchives();
    InstallZFileHooks();
    std::string archived;
    std::string loose;
    // Builds the full path from the bare name, so the engine is asked for a path like those the
    // program uses, and the hook has to match it to the archive entry.
    CDataPath::GetModelPath("a.nif", archived);
    CDataPath::GetModelPath("b.nif", loose);

    NiFile* file = NiFile::GetFile(archived.c_str(), NiFile::READ_ONLY);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(ZFile::IsArchiveFile(file));
    ASSERT_TRUE(*file);
    EXPECT_EQ(file->GetFileSize(), 14u);
    // Zero-filled and larger than the first read, so the 8 bytes read are followed by a terminator
    // and can be compared as a C string.
    char bytes[16] = {};
    EXPECT_EQ(file->Read(bytes, 8), 8u);
    EXPECT_STREQ(bytes, "archived");
    // Skips the space at offset 8. From 9, a request for 16 bytes yields 14 - 9 = 5 and leaves the
    // position at 14.
    EXPECT_TRUE(file->Seek(9, NiFile::ms_iSeekSet));
    EXPECT_EQ(file->Read(bytes, 16), 5u) << "a read stops at the end of the entry";
    // The length is given because the buffer still holds the end of the first read behind these
    // five bytes.
    EXPECT_EQ(std::string(bytes, 5), "bytes");
    // Moving past the end succeeds but is held at 14, whereas a target before the start is
    // refused.
    EXPECT_TRUE(file->Seek(1, NiFile::ms_iSeekCur));
    EXPECT_EQ(file->GetPosition(), 14u) << "no move past the end";
    EXPECT_FALSE(file->Seek(-20, NiFile::ms_iSeekSet));
    delete file;

    file = NiFile::GetFile(loose.c_str(), NiFile::READ_ONLY);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(ZFile::IsArchiveFile(file));
    EXPECT_TRUE(*file);
    delete file;
    // Existence checks go through a hook of their own, so an entry found only in an archive must
    // count as accessible too.
    EXPECT_TRUE(NiFile::Access(archived.c_str(), NiFile::READ_ONLY));
    EXPECT_TRUE(NiFile::Access(loose.c_str(), NiFile::READ_ONLY));
    std::string missing;
    CDataPath::GetModelPath("c.nif", missing);
    // A file that cannot be opened still yields an object; its boolean test reports the failure,
    // and the caller deletes it as usual.
    file = NiFile::GetFile(missing.c_str(), NiFile::READ_ONLY);
    EXPECT_FALSE(*file);
    delete file;
    // The hooks are static in NiFile and outlive this test. They are removed before the archive
    // manager is destroyed, so no later file access is routed to a manager that no longer exists.
    NiFile::SetFileCreateFunc(nullptr);
    NiFile::SetAccessFunc(nullptr);
    CZipManager::Destroy();
    NiShutDownEngine();
}

TEST_F(StartupTest, BaseArchivesAndThePatchSequenceAreRegistered)
{
    struct Case
    {
        // Archive names to create under "data/ref" before registration.
        std::vector<std::string> present;
        size_t registered;
        const char* served; // what "x.txt" reads as
    };
    // Patches are taken in sequence from 000 until the first gap. With 000 and 002 present just
    // 000 is added, giving 2 archives with xmls.ref; with 001 alone no patch is added. A
    // registered patch overrides the base archives, and a later patch overrides an earlier one.
    // The last row shows that unknown names and a longer suffix are ignored.
    const Case cases[] = {
        {{"xmls.ref"}, 1, "xmls.ref"},
        {{"font.ref", "maps.ref", "xmls.ref"}, 3, "maps.ref"},
        {{"xmls.ref", "patch000.ref", "patch002.ref"}, 2, "patch000.ref"},
        {{"xmls.ref", "patch000.ref", "patch001.ref"}, 3, "patch001.ref"},
        {{"xmls.ref", "patch001.ref"}, 1, "xmls.ref"},
        {{"other.ref", "XMLS.REF.bak"}, 0, ""},
    };
    for (const Case& c : cases)
    {
        // Clears the archives of the previous row, which would otherwise be registered again and
        // change both the count and the served text.
        std::filesystem::remove_all(m_dir.Path() / "data");
        // Each archive stores its own name as the contents of "x.txt", so the text read back tells
        // which archive answered.
        for (const std::string& name : c.present)
            WriteArchive(name, "x.txt", name);
        CGameApp app;
        app.InitDataPaths();
        CZipManager::Create();
        app.RegisterArchives();
        EXPECT_EQ(CZipManager::Get()->GetArchiveCount(), c.registered) << c.present.size();
        std::string read(64, '\0');
        int32_t size = CZipManager::Get()->GetFileSize("x.txt");
        if (size > 0)
            CZipManager::Get()->GetFileImage("x.txt", read.data(), size);
        // The buffer of 64 is cut to the reported size. In the last row no archive is registered,
        // the size must be 0 and the result is the empty string.
        read.resize(static_cast<size_t>(size));
        EXPECT_EQ(read, c.served);
        // The manager is process-wide; destroying it lets the next row begin with no archives.
        CZipManager::Destroy();
    }
}

TEST_F(StartupTest, FontsComeFromTheArchivesThenFromLooseFiles)
{
    const std::string nanum = ReadWholeFile("/usr/share/fonts/truetype/nanum/NanumGothic.ttf");
    ASSERT_FALSE(nanum.empty()) << "fonts-nanum is installed by tools/setup.sh";
    // The same font data is offered twice: once as an archive entry, which must be registered from
    // memory, and once as a loose file, which must be registered from its path.
    WriteArchive("font.ref", "Font\\yun150.ttf", nanum);
    m_dir.Write("data/Font/GOTHIC.TTF", nanum);
    CGameApp app;
    app.InitDataPaths();
    CZipManager::Create();
    app.RegisterArchives();
    // The count and the captured error output are both process-wide, so they are started
    // immediately before the call under test.
    ResetAssertionReportCount();
    testing::internal::CaptureStderr();
    app.RegisterFonts();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.GetMemoryFontCount(), 1u);
    EXPECT_EQ(app.GetFileFontCount(), 1u);
    // The messages are Korean: the first two report a font added, the third a font that failed.
    // The number tells the routes apart, 1 for the font from the archive and 2 for loose files.
    // CANDARA.TTF was never written, so its failure is expected.
    EXPECT_NE(err.find("폰트추가 성공 - 1 yun150.ttf"), std::string::npos) << err;
    EXPECT_NE(err.find("폰트추가 성공 - 2 GOTHIC.TTF"), std::string::npos) << err;
    EXPECT_NE(err.find("폰트추가 실패 - 2 CANDARA.TTF"), std::string::npos) << err;
    EXPECT_EQ(GetAssertionReportCount(), 0u) << "missing fonts are data, not dialogs";
    app.ReleaseFonts();
    // Both counts must drop to zero, so fonts from memory and from files are each released.
    EXPECT_EQ(app.GetMemoryFontCount() + app.GetFileFontCount(), 0u);
    CZipManager::Destroy();
}

// A new client size remakes the device at that size; a minimised window keeps it; a
// screenshot of the frame lands in the screenshot folder.
TEST_F(StartupTest, TheDeviceFollowsTheWindowAndScreenshotsAreWritten)
{
    m_dir.Write("data/config.ini", "<config><resolution width='800' height='600' fullscreen='0' "
                                   "desktopFullscreen='0'/></config>");
    CGameApp app;
    ASSERT_TRUE(app.Create(nullptr, SW_SHOWDEFAULT, u"-x"));
    app.Init();
    CRenderer* renderer = app.GetRenderer();
    ASSERT_NE(renderer, nullptr);
    // Without a drawing device the size checks cannot run. The application is shut down and its
    // window closed first, because the skip leaves the function at once.
    if (!renderer->GetEngineRenderer())
    {
        app.Shutdown();
        CloseMainWindow(app);
        GTEST_SKIP() << "no drawing device";
    }
    EXPECT_EQ(renderer->GetWidth(), 800);
    app.GetWindow().ResizeClient(640, 360);
    EXPECT_EQ(renderer->GetWidth(), 640);
    EXPECT_EQ(renderer->GetHeight(), 360);
    EXPECT_EQ(app.GetWidth(), 640);
    // SendMessageW returns after the window procedure has handled the message, so the check below
    // sees its effect. The message carries a size of 0 by 0, which the device must not take on.
    SendMessageW(app.GetWindow().GetHWnd(), WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(renderer->GetWidth(), 640) << "a minimised window keeps the device";

    // Mode 3 writes a PNG file and returns its name; mode 5, tried below, returns an empty name.
    const std::string path = app.WriteScreenshot(3);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.substr(path.size() - 4), ".png");
    // The returned name is resolved to a disk path before reading. The first four bytes of the PNG
    // signature show that the content matches the extension.
    EXPECT_EQ(ReadWholeFile(OsResolvePath(path)).substr(0, 4), "\x89PNG");
    EXPECT_EQ(app.WriteScreenshot(5), "");

    app.Shutdown();
    CloseMainWindow(app);
}

TEST_F(StartupTest, ScreenshotNamesCountUpWithinOneSecond)
{
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 11 is December and the name must contain
    // 20261205. Single digits are padded: 7:08:09 becomes 070809.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    // The name is appended directly to the folder, so the folder must end with a separator.
    const std::string folder = m_dir.Path().string() + "/";
    const std::string first = CGameApp::MakeScreenshotName(folder.c_str(), t, 1);
    EXPECT_EQ(first, folder + "kest_20261205_070809.jpg");
    // The function picks a name by looking at what exists on the disk. Creating the file makes the
    // same second yield "__1", and creating that one yields "__2".
    m_dir.Write("kest_20261205_070809.jpg", "x");
    EXPECT_EQ(CGameApp::MakeScreenshotName(folder.c_str(), t, 1), folder + "kest_20261205_070809__1.jpg");
    m_dir.Write("kest_20261205_070809__1.jpg", "x");
    EXPECT_EQ(CGameApp::MakeScreenshotName(folder.c_str(), t, 1), folder + "kest_20261205_070809__2.jpg");
    // Mode 3 gets no suffix although two .jpg names are taken, because the .png name is still
    // free.
    EXPECT_EQ(CGameApp::MakeScreenshotName(folder.c_str(), t, 3), folder + "kest_20261205_070809.png");
    EXPECT_EQ(CGameApp::MakeScreenshotName(folder.c_str(), t, 5), "") << "mode 5 takes no screenshot";
}
