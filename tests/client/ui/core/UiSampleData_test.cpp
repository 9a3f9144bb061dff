// The interface sample data as datagen packs it into "ui.ref": the cursor set and every image
// it names are found in the archive and used without a report.
#include "client/ui/core/UICursor.h"

#include "UiCoreTestSupport.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/UiArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Mounts a freshly packed archive and steps a cursor through its states on a Direct3D 9 device
// that records its calls. The log shows that the states reached the device, beyond IsStateLoaded's
// own answer.
TEST_F(UiCoreFixture, TheSampleCursorSetLoadsFromTheInterfaceArchive)
{
    const std::string data = folder.Path().string() + "/";
    const std::string archive = folder.File("ui.ref");
    // A failed pack returns before any global path is changed, so nothing needs undoing.
    ASSERT_GT(datagen::WriteUiArchive((std::filesystem::path(KESTRAVA_SOURCE_DIR) / "data/ui").string(), archive), 2);
    std::string dataPath, uiPath;
    CDataPath::GetDataPath("", dataPath);
    CDataPath::GetUIPath("", uiPath);
    CZipManager::Create();
    CZipManager::Get()->SetDataPath(data.c_str());
    CZipManager::Get()->RegisterZip(archive.c_str(), false);
    CDataPath::SetDataPath(data.c_str());
    CDataPath::SetUIPath((data + "ui\\").c_str());
    {
        // The inner block destroys the cursor before the paths are put back and the archive
        // manager goes.
        UICursor cursor;
        EXPECT_EQ(cursor.GetStateCount(), 10);
        cursor.SetDevice(device);
        D3D9SetCallRecording(device, true);
        for (int state = 0; state < cursor.GetStateCount(); ++state)
        {
            cursor.SetState(state);
            EXPECT_TRUE(cursor.IsStateLoaded(state)) << state;
        }
        int applied = 0;
        // Searching from position 0 matches only a call's beginning, so each hit adds 1 and ten
        // states must give exactly ten.
        for (const std::string& call : D3D9GetCallLog(device))
            applied += call.rfind("SetCursorProperties", 0) == 0;
        EXPECT_EQ(applied, 10);
        cursor.Show(true);
    }
    CDataPath::SetDataPath(dataPath.c_str());
    CDataPath::SetUIPath(uiPath.c_str());
    CZipManager::Destroy();
    EXPECT_TRUE(reports.empty());
}
