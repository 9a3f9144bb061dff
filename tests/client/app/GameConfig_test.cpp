/*
 * Checks how CGameConfig gets its values: built-in defaults, then the elements of config.ini, then
 * the player's system.xml on top. The first tests need no files and pass parsed XML straight to
 * ApplyConfig. The file tests build temporary data and user folders and need the archive manager
 * running, because Load looks in the archive before the loose file. The last one sends the system
 * values through SaveSystem and LoadSystem and compares both ends.
 */
#include "client/app/GameConfig.h"

#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/RefWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <tinyxml.h>

namespace
{
// ASSERT_FALSE returns from this function only: on malformed XML the caller goes on and checks a
// configuration that is still at its defaults.
void Apply(CGameConfig& config, const char* xml)
{
    TiXmlDocument doc;
    doc.Parse(xml, nullptr, TIXML_ENCODING_LEGACY);
    ASSERT_FALSE(doc.Error()) << xml;
    config.ApplyConfig(doc.RootElement());
}

// Gives each test empty folders of its own and a fresh archive manager. The assertion count
// belongs to the whole process and is reset, so that a test can claim that none was reported
// during its own loads.
struct ConfigFiles : testing::Test
{
    TempDir dir;
    void SetUp() override
    {
        CDataPath::SetDataPath((dir.Path().string() + "/data\\").c_str());
        CDataPath::SetUserPath((dir.Path().string() + "/user\\").c_str());
        CZipManager::Create();
        ResetAssertionReportCount();
    }
    void TearDown() override { CZipManager::Destroy(); }
};
} // namespace

TEST(GameConfig, DefaultsAreTheDocumentedOnes)
{
    CGameConfig c;
    EXPECT_EQ(c.m_width, 1440);
    EXPECT_EQ(c.m_height, 900);
    EXPECT_TRUE(c.m_bFullScreen && c.m_bDesktopFullScreen);
    // The flags are joined with "or", so a single one that is on fails the check; the "and" groups
    // under EXPECT_TRUE likewise need every flag on.
    EXPECT_FALSE(c.m_bRenderABV || c.m_bLoadSoundFromZip || c.m_bWireframeWorld || c.m_bDayNight);
    EXPECT_FLOAT_EQ(c.m_mipmapBias, -2.0f);
    EXPECT_FLOAT_EQ(c.m_terrainMipmapBias, -2.0f);
    EXPECT_FLOAT_EQ(c.m_charScale, 1.0f);
    EXPECT_FLOAT_EQ(c.m_startFov, 0.7853982f);
    EXPECT_FLOAT_EQ(c.m_loginLatitude, 0.2094395f);
    EXPECT_FLOAT_EQ(c.m_loginRadius, 2400.0f);
    EXPECT_EQ(c.m_loginAreaIndex, -1);
    EXPECT_EQ(c.m_serverPort, 9676);
    EXPECT_FLOAT_EQ(c.m_bgmVolume, 0.5f);
    EXPECT_FLOAT_EQ(c.m_effectVolume, 0.8f);
    EXPECT_TRUE(c.m_bLoadGrass && c.m_bShadow && c.m_bPostEffect && c.m_bBgSound && c.m_bEffectSound);
    EXPECT_TRUE(c.m_bSilShader && c.m_bAntialiasing);
    EXPECT_EQ(c.m_multiSampling, 4);
    EXPECT_FALSE(c.m_bMouseClickSwap);
    EXPECT_TRUE(c.m_bMouseMove && c.m_bLButtonClickAttack && c.m_bAutoLooting && c.m_bPlayerName);
    // Stored as squares: 2500 is a distance of 50 and 14400 one of 120.
    EXPECT_FLOAT_EQ(c.m_lodDist1, 2500.0f);
    EXPECT_FLOAT_EQ(c.m_lodDist2, 14400.0f);
    EXPECT_FLOAT_EQ(c.m_pcLodDist, 2500.0f);
    EXPECT_TRUE(c.m_bNoSecondName && c.m_bShowCompanyLogo);
    EXPECT_FALSE(c.m_bSystemFileRead || c.m_bEnableAlpha || c.m_bTgaToDds || c.m_bCursorClipAlways);
    EXPECT_EQ(c.m_playerShape.helmetEquip, -1);
}

TEST(GameConfig, ConfigElementsAreAppliedInDocumentOrder)
{
    struct Case
    {
        const char* label;
        const char* xml;
        std::function<void(const CGameConfig&)> check;
    };
    const Case cases[] = {
        {"two resolutions: the later wins",
         "<c><resolution width='1024' height='768' fullscreen='0'/><resolution width='800'/></c>",
         [](const CGameConfig& c) {
             // The second element names only the width, so the height and the window mode of the
             // first one stay.
             EXPECT_EQ(c.m_width, 800);
             EXPECT_EQ(c.m_height, 768);
             EXPECT_FALSE(c.m_bFullScreen);
         }},
        {"an empty effect element switches its four flags off", "<c><effect/></c>",
         [](const CGameConfig& c) {
             // Shadows and the second-name switch are on by default, so these two show the change;
             // the other two start out off.
             EXPECT_FALSE(c.m_bDayNight || c.m_bShadow || c.m_bNoSecondName || c.m_bEnableAlpha);
         }},
        {"startMap without fov resets it",
         "<c><startMap fov='1.5'/><startMap mapName='m01' startPos='1 2.5 -3' areaIndex='4' startSeamless='1'/></c>",
         [](const CGameConfig& c) {
             // Unlike the resolution, a missing fov does not keep the earlier 1.5 but goes back to
             // the default.
             EXPECT_FLOAT_EQ(c.m_startFov, 0.7853982f);
             EXPECT_EQ(c.m_startMapName, "m01");
             EXPECT_FLOAT_EQ(c.m_startPos[1], 2.5f);
             EXPECT_FLOAT_EQ(c.m_startPos[2], -3.0f);
             EXPECT_EQ(c.m_startAreaIndex, 4);
             EXPECT_TRUE(c.m_bStartSeamless);
         }},
        {"login angles are kept in scaled degrees",
         "<c><loginMap longitude='180' latitude='10' radius='50' areaIndex='2'/></c>",
         [](const CGameConfig& c) {
             // 180 * 0.9999917 is about 179.9985, so the tolerance of 0.001 is tight enough to
             // tell the scaled angle from a plain 180.
             EXPECT_NEAR(c.m_loginLongitude, 180.0f * 0.9999917f, 1e-3);
             EXPECT_NEAR(c.m_loginLatitude, 10.0f * 0.9999917f, 1e-4);
             EXPECT_FLOAT_EQ(c.m_loginFov, 0.7853982f);
             EXPECT_FLOAT_EQ(c.m_loginRadius, 50.0f);
             EXPECT_EQ(c.m_loginAreaIndex, 2);
         }},
        {"lod distances are stored squared", "<c><lodDist dist1='10' pcLodDist='3'/></c>",
         [](const CGameConfig& c) {
             // 10 is kept as 100 and 3 as 9, while dist2 is not given and keeps its default
             // square.
             EXPECT_FLOAT_EQ(c.m_lodDist1, 100.0f);
             EXPECT_FLOAT_EQ(c.m_lodDist2, 14400.0f);
             EXPECT_FLOAT_EQ(c.m_pcLodDist, 9.0f);
         }},
        {"player shape fields by name", "<c><playerShape tribe='2' gender='1' weaponEquip='501' eyeType='x'/></c>",
         [](const CGameConfig& c) {
             EXPECT_EQ(c.m_playerShape.tribe, 2);
             EXPECT_EQ(c.m_playerShape.gender, 1);
             EXPECT_EQ(c.m_playerShape.weaponEquip, 501);
             EXPECT_EQ(c.m_playerShape.eyeType, 0) << "an unreadable number leaves the value";
         }},
        {"scenes, server, sound and switches",
         "<c><lobby mapName='lobby01' cameraLookAt='1 2 3' orthogonal='1'/><ip ip='10.1.2.3' port='7000'/>"
         "<soundVolume bgmVolume='0.25'/><wireframe/><loadgrass loadgrass='0'/><companyLogo show='0'/>"
         "<tgaToDds tgaToDds='1'/><renderABV renderABV='1'/><charKfm charKfm='pc\\mm.kfm'/>"
         "<mipmapBias terrainMipmapBias='-1'/><Resolution width='1'/></c>",
         [](const CGameConfig& c) {
             EXPECT_EQ(c.m_lobbyScene.mapName, "lobby01");
             EXPECT_FLOAT_EQ(c.m_lobbyScene.lookAt[2], 3.0f);
             EXPECT_TRUE(c.m_lobbyScene.orthogonal);
             EXPECT_FLOAT_EQ(c.m_lobbyScene.fov, 0.7853982f);
             EXPECT_EQ(c.m_serverIp, "10.1.2.3");
             EXPECT_EQ(c.m_serverPort, 7000);
             EXPECT_FLOAT_EQ(c.m_bgmVolume, 0.25f);
             EXPECT_FLOAT_EQ(c.m_effectVolume, 0.8f);
             // An empty wireframe element does not switch the wireframe on; the other two are on
             // by default and are switched off by their attributes.
             EXPECT_FALSE(c.m_bWireframeWorld || c.m_bLoadGrass || c.m_bShowCompanyLogo);
             EXPECT_TRUE(c.m_bTgaToDds && c.m_bRenderABV);
             EXPECT_EQ(c.m_charKfm, "pc\\mm.kfm");
             EXPECT_FLOAT_EQ(c.m_mipmapBias, -2.0f);
             EXPECT_FLOAT_EQ(c.m_terrainMipmapBias, -1.0f);
             EXPECT_EQ(c.m_width, 1440) << "element names are case-sensitive";
         }},
    };
    for (const Case& c : cases)
    {
        // The checks sit in lambdas, so the label is what names the failing case in the report.
        SCOPED_TRACE(c.label);
        CGameConfig config;
        Apply(config, c.xml);
        c.check(config);
    }
}

TEST_F(ConfigFiles, ConfigFromTheArchiveWinsOverTheLooseFileAndSystemXmlOverrides)
{
    // Three widths tell the sources apart: 640 from the loose file, 1280 from the archive, and
    // 1440 if neither was read.
    dir.Write("data/config.ini", "<config><resolution width='640'/></config>");
    datagen::RefWriter w;
    w.AddFile("config.ini", "<config><resolution width='1280' desktopFullscreen='1'/></config>");
    CZipManager::Get()->SetDataPath((dir.Path().string() + "/data\\").c_str());
    CZipManager::Get()->RegisterZip(dir.Write("data/ref/xmls.ref", w.Build()).c_str(), false);

    CGameConfig first;
    first.Load();
    EXPECT_EQ(first.m_width, 1280);
    EXPECT_TRUE(first.m_bDesktopFullScreen);
    EXPECT_FALSE(first.m_bSystemFileRead) << "no system.xml yet: a first run";

    // Written only now, so that the first load ran without it. It does not mention
    // desktopFullscreen, so the flag seen off below was cleared by the file being there and not by
    // an attribute.
    dir.Write("user/system.xml", "<?xml version=\"1.0\" encoding=\"euc-kr\" ?><SystemInfo><system width='1024' "
                                 "quickSlotCtrlVisibility='0' bgSoundVolume='0.125'/></SystemInfo>");
    CGameConfig second;
    second.Load();
    EXPECT_TRUE(second.m_bSystemFileRead);
    EXPECT_FALSE(second.m_bDesktopFullScreen) << "a present system.xml always switches it off";
    EXPECT_EQ(second.m_width, 1024);
    EXPECT_FALSE(second.m_bQuickSlotCtrlVisibility);
    EXPECT_FLOAT_EQ(second.m_bgmVolume, 0.125f);
    EXPECT_EQ(GetAssertionReportCount(), 0u);
}

TEST_F(ConfigFiles, SystemXmlWrittenBackReadsAgainUnchanged)
{
    // Takes the user's locale, under which numbers may be formatted with a decimal comma. The file
    // must hold a point all the same, as the search for 0.300000 below demands.
    std::setlocale(LC_ALL, "");
    CGameConfig config;
    config.m_width = 1366;
    config.m_bShadow = false;
    config.m_bgmVolume = 0.3f;
    config.m_multiSampling = 2;
    config.m_bAutoLootingShift = false;
    config.m_textureReduceCount = 1;
    // The folder has to exist first: writing a system file does not create it, as the failing
    // write at the end shows.
    std::filesystem::create_directories(dir.Path() / "user");
    config.SaveSystem();

    const std::string written = ReadWholeFile(dir.File("user/system.xml"));
    EXPECT_NE(written.find("<?xml version=\"1.0\" encoding=\"euc-kr\" ?>"), std::string::npos) << written;
    // Fixes the order of the attributes as well as their values, with flags written as 1 and 0;
    // the height is the untouched default.
    EXPECT_NE(written.find("width=\"1366\" height=\"900\" fullscreen=\"1\" grass=\"1\" shadow=\"0\""),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("bgSoundVolume=\"0.300000\""), std::string::npos) << written;

    CGameConfig again;
    again.LoadSystem();
    const SSystemValues a = config.GetSystemValues();
    const SSystemValues b = again.GetSystemValues();
    // The volume survives exactly because 0.300000 reads back as the same float as 0.3f.
    EXPECT_TRUE(a == b);

    // Saving again over the old file replaces it; a folder that cannot be written keeps nothing half-made.
    config.m_width = 800;
    config.SaveSystem();
    EXPECT_NE(ReadWholeFile(dir.File("user/system.xml")).find("width=\"800\""), std::string::npos);
    EXPECT_FALSE(CGameConfig::WriteSystemFile(a, dir.File("missing/folder/system.xml")));
    // The .tmp name beside the target is where a half-written file would be left.
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing/folder/system.xml.tmp")));
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}
