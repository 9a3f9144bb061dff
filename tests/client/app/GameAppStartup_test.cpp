// Start-up and shut-down: every step in its order, the start-up worker joined before
// anything it uses is freed, the archive registration rule, fonts and screenshot names.
#include "client/app/GameApp.h"

#include "client/game/GameInfo.h"
#include "client/input/InputDevice.h"
#include "client/render/RenderServices.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/RefWriter.h"
#include "platform/os/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_steps;
void RecordStep(const char* step) { g_steps.push_back(step); }

class StartupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_cwd = std::filesystem::current_path();
        OsSetModuleFileName((m_dir.Path() / "kestrava").string());
        g_steps.clear();
    }
    void TearDown() override
    {
        CGameApp::SetStepObserver(nullptr);
        OsSetModuleFileName("");
        std::filesystem::current_path(m_cwd);
    }
    void WriteArchive(const std::string& name, const std::string& entry, const std::string& contents)
    {
        datagen::RefWriter w;
        w.AddFile(entry, contents, datagen::RefWriter::Method::Stored);
        m_dir.Write("data/ref/" + name, w.Build());
    }
    TempDir m_dir;
    std::filesystem::path m_cwd;
};

const std::vector<std::string> kInitSteps = {
    "CPrivateHeap::Create", "CMemMgr::Initialize", "CGameWorld::RegisterClass", "NiStartUpEngine",
    "CThreadPool::Create", "CZipManager::Create", "RegisterArchives", "InstallZFileHooks",
    "GameThreadLoader::StartJob", "SetMaterialFolders", "SetViewDistancePreset", "InstallDeviceHooks",
    "LoadConfiguration", "CreateRenderer", "CreateShaderSystem", "CreateCamera", "InitInput", "Network::Init",
    "CNetworkMgr::Create", "LuaScriptHost::Create", "CTexturePalette::Create", "CModelResMgr::Create",
    "CPartsModelResMgr::Create", "CActorManagerPalette::Create", "CSearchPath::Create", "InitializeMapLoadLock",
    "CTerrainSectorBank::Create", "BuildTerrainLodTables", "CGameWorld::Create", "UIManager::Create",
    "CGameInfo::Create", "CNumber::CreateSharedGeometry", "CName::CreateRenderTexture", "CreateTerrainStatics",
    "CreateDefaultLights", "SetTerrainMipmapBias", "CEffectObject::PreloadModels", "CScreenFade::Create",
    "CAttachMgr::Create", "BuildForbiddenWordFilter", "StartSound", "CreateSharedExtraData",
    "CreateSharedRenderProperties", "ApplyVolumes", "UIManager::SetResolution", "RegisterFonts", "ReadMouseSpeed",
    "GameThreadLoader::WaitAll"};

const std::vector<std::string> kShutdownSteps = {
    "CLoginWorld::Destroy", "CThreadLoader::WaitingForThreadExit",
    "CSectionMapDivisionThreadLoader::WaitingForThreadExit", "CPostEffectManager", "ReleaseSharedRenderProperties",
    "ReleaseSharedExtraData", "StopSound", "CAttachMgr::Destroy", "CScreenFade::Destroy",
    "CEffectObject::ClearModelCache", "ReleaseTerrainStatics", "ReleaseDefaultLights", "CNumber::ReleaseSharedGeometry",
    "CName::ReleaseRenderTexture", "CGameInfo::Destroy", "UIManager::Destroy", "CGameWorld::Destroy",
    "FreeTerrainLodTables", "CTerrainSectorBank::Destroy", "DeleteMapLoadLock", "CSearchPath::Destroy",
    "CActorManagerPalette::Destroy", "CPartsModelResMgr::Destroy", "CModelResMgr::Destroy",
    "CTexturePalette::Destroy", "LuaScriptHost::Destroy", "CNetworkMgr::Destroy", "WSACleanup", "SPcShape::Clear",
    "CZipManager::Destroy", "ClearNameIndexTable", "ReleaseFonts", "CInputDevice::Release", "CGameCamera",
    "ShaderHelper", "CRenderer", "CThreadPool::Destroy", "NiShutDownEngine", "CEntity::ClearClassFactory",
    "CMemMgr::Finalize", "CPrivateHeap::Destroy"};
} // namespace

TEST_F(StartupTest, EveryStepRunsInItsOrderAndShutDownUndoesThem)
{
    ASSERT_EQ(kInitSteps.size(), 48u);
    ASSERT_EQ(kShutdownSteps.size(), 41u);
    // A start with every archive missing still runs every step.
    CGameApp app;
    ASSERT_TRUE(app.Create(nullptr, SW_SHOWDEFAULT, u"-x"));
    CGameApp::SetStepObserver(RecordStep);
    app.Init();
    EXPECT_EQ(g_steps, kInitSteps);
    EXPECT_EQ(CZipManager::Get()->GetArchiveCount(), 0u);
    EXPECT_TRUE(CGameInfo::Exists());
    EXPECT_TRUE(AreZFileHooksInstalled());
    EXPECT_EQ(CInputDevice::Get().GetKeyBindingKey(2, 0), 200);
    EXPECT_EQ(CInputDevice::Get().GetKeyBindingKey(2, 1), 17);
    EXPECT_EQ(CInputDevice::Get().GetKeyBindingKey(11, 0), 183);
    EXPECT_EQ(CInputDevice::Get().GetKeyBindingKey(71, 0), 69);

    g_steps.clear();
    app.Shutdown();
    EXPECT_EQ(g_steps, kShutdownSteps);
    EXPECT_FALSE(CGameInfo::Exists());
    EXPECT_FALSE(CZipManager::Exists());
}

TEST_F(StartupTest, BaseArchivesAndThePatchSequenceAreRegistered)
{
    struct Case
    {
        std::vector<std::string> present;
        size_t registered;
        const char* served; // what "x.txt" reads as
    };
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
        std::filesystem::remove_all(m_dir.Path() / "data");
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
        read.resize(static_cast<size_t>(size));
        EXPECT_EQ(read, c.served);
        CZipManager::Destroy();
    }
}

TEST_F(StartupTest, FontsComeFromTheArchivesThenFromLooseFiles)
{
    const std::string nanum = ReadWholeFile("/usr/share/fonts/truetype/nanum/NanumGothic.ttf");
    ASSERT_FALSE(nanum.empty()) << "fonts-nanum is installed by tools/setup.sh";
    WriteArchive("font.ref", "Font\\yun150.ttf", nanum);
    m_dir.Write("data/Font/GOTHIC.TTF", nanum);
    CGameApp app;
    app.InitDataPaths();
    CZipManager::Create();
    app.RegisterArchives();
    ResetAssertionReportCount();
    testing::internal::CaptureStderr();
    app.RegisterFonts();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.GetMemoryFontCount(), 1u);
    EXPECT_EQ(app.GetFileFontCount(), 1u);
    EXPECT_NE(err.find("폰트추가 성공 - 1 yun150.ttf"), std::string::npos) << err;
    EXPECT_NE(err.find("폰트추가 성공 - 2 GOTHIC.TTF"), std::string::npos) << err;
    EXPECT_NE(err.find("폰트추가 실패 - 2 CANDARA.TTF"), std::string::npos) << err;
    EXPECT_EQ(GetAssertionReportCount(), 0u) << "missing fonts are data, not dialogs";
    app.ReleaseFonts();
    EXPECT_EQ(app.GetMemoryFontCount() + app.GetFileFontCount(), 0u);
    CZipManager::Destroy();
}

TEST_F(StartupTest, ScreenshotNamesCountUpWithinOneSecond)
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    const std::string folder = m_dir.Path().string() + "/";
    const std::string first = CGameApp::MakeScreenshotName(folder.c_str(), t, 1);
    EXPECT_EQ(first, folder + "kest_20261205_070809.jpg");
    m_dir.Write("kest_20261205_070809.jpg", "x");
    EXPECT_EQ(CGameApp::MakeScreenshotName(folder.c_str(), t, 1), folder + "kest_20261205_070809__1.jpg");
    m_dir.Write("kest_20261205_070809__1.jpg", "x");
    EXPECT_EQ(CGameApp::MakeScreenshotName(folder.c_str(), t, 1), folder + "kest_20261205_070809__2.jpg");
    EXPECT_EQ(CGameApp::MakeScreenshotName(folder.c_str(), t, 3), folder + "kest_20261205_070809.png");
    EXPECT_EQ(CGameApp::MakeScreenshotName(folder.c_str(), t, 5), "") << "mode 5 takes no screenshot";
}
