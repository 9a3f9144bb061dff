// The sample layouts and scripts as datagen packs them: every built-in window opens from the
// archives without "xml not found", without a script error and without an assertion report.
#include "UiWindowTestSupport.h"

#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIXmlFrame.h"
#include "client/zip/ZipManager.h"
#include "datagen/UiArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
class UiSampleLayoutsTest : public UiWindowFixture
{};

TEST_F(UiSampleLayoutsTest, EveryBuiltInWindowOpensFromTheArchives)
{
    const std::filesystem::path source(KESTRAVA_SOURCE_DIR);
    const std::string data = folder.Path().string() + "/";
    ASSERT_GT(datagen::WriteUiArchive((source / "data/ui").string(), folder.File("ui.ref")), 100);
    ASSERT_GT(datagen::WriteUiScriptArchive((source / "data/uiscript").string(), folder.File("uiscript.ref")), 1);
    std::string dataPath, uiPath, xmlPath, scriptPath;
    CDataPath::GetDataPath("", dataPath);
    CDataPath::GetUIPath("", uiPath);
    CDataPath::GetUIXmlPath("", xmlPath);
    CDataPath::GetUIScriptPath("", scriptPath);
    CZipManager::Create();
    CZipManager::Get()->SetDataPath(data.c_str());
    CZipManager::Get()->RegisterZip(folder.File("ui.ref").c_str(), false);
    CZipManager::Get()->RegisterZip(folder.File("uiscript.ref").c_str(), false);
    CDataPath::SetDataPath(data.c_str());
    CDataPath::SetUIPath((data + "ui\\").c_str());
    CDataPath::SetUIXmlPath((data + "ui\\uixml\\").c_str());
    CDataPath::SetUIScriptPath((data + "uiscript\\").c_str());
    const bool hostExisted = LuaScriptHost::Exists();
    if (!hostExisted)
        LuaScriptHost::Create();
    {
        UIManager* ui = UIManager::Get();
        reports.clear();
        for (int32_t uiid = 0; uiid <= 117; ++uiid)
            ui->OpenWindow(uiid, 10, 10);
        for (const std::string& line : ConsoleLines())
            EXPECT_EQ(line.find("not found"), std::string::npos) << line;
        EXPECT_TRUE(reports.empty()) << reports.front();
        UIWindow* login = ui->GetWindow(UIID_LOGIN);
        ASSERT_NE(login, nullptr);
        EXPECT_NE(dynamic_cast<UIEditControl*>(login->FindControl("UISingleLineEditControl", "id")), nullptr);
        EXPECT_NE(dynamic_cast<UIEditControl*>(login->FindControl("UISingleLineEditControl", "pass")), nullptr);
        // The chat script's OnInit ran its functions: the first channel's history alone is shown.
        UIWindow* chat = ui->GetWindow(UIID_CHAT);
        ASSERT_NE(chat, nullptr);
        UIWindow* system = chat->FindControl("UIChatHistory", "chatSystem");
        ASSERT_NE(system, nullptr);
        EXPECT_FALSE(system->IsShowed());
        EXPECT_TRUE(chat->FindControl("UIChatHistory", "chatAll")->IsShowed());
        ui->Draw(nullptr);
        ui->Clear();
    }
    if (!hostExisted)
        LuaScriptHost::Destroy();
    CDataPath::SetDataPath(dataPath.c_str());
    CDataPath::SetUIPath(uiPath.c_str());
    CDataPath::SetUIXmlPath(xmlPath.c_str());
    CDataPath::SetUIScriptPath(scriptPath.c_str());
    CZipManager::Destroy();
}
} // namespace
