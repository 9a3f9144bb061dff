// The sample layouts of the controls as datagen packs them: the layout holding every control
// class opens from the archives with its pictures, and the drop-down and the menu use theirs.
#include "client/ui/UIGameFrame.h"
#include "UiWindowTestSupport.h"

#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIComboBox.h"
#include "client/ui/core/UIComboBoxList.h"
#include "client/ui/core/UIComboBoxListItem.h"
#include "client/ui/core/UIListBox.h"
#include "client/ui/core/UIMenu.h"
#include "client/ui/core/UIMenuItem.h"
#include "client/ui/core/UITab.h"
#include "client/ui/core/UIXmlFrame.h"
#include "client/zip/ZipManager.h"
#include "datagen/UiArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
// Packs data/ui into a temporary "ui.ref", points the global paths and the archive manager at it,
// and opens layouts through the interface manager. SetUp saves the paths it replaces and TearDown
// puts them back, so later tests in the process find them unchanged. One test sends mouse frames
// to a window it adds itself, the other fills a menu the manager opens. Both draw the result and
// finish with ExpectCleanConsole, which fails on telltale console lines and on leftover reports.
class UiSampleControlsTest : public UiWindowFixture
{
protected:
    void SetUp() override
    {
        UiWindowFixture::SetUp();
        const std::filesystem::path source(KESTRAVA_SOURCE_DIR);
        const std::string data = folder.Path().string() + "/";
        ASSERT_GT(datagen::WriteUiArchive((source / "data/ui").string(), folder.File("ui.ref")), 100);
        // The paths are global and outlive the fixture, so they are read here, before the setters
        // below replace them.
        CDataPath::GetDataPath("", m_dataPath);
        CDataPath::GetUIPath("", m_uiPath);
        CDataPath::GetUIXmlPath("", m_xmlPath);
        CZipManager::Create();
        CZipManager::Get()->SetDataPath(data.c_str());
        CZipManager::Get()->RegisterZip(folder.File("ui.ref").c_str(), false);
        CDataPath::SetDataPath(data.c_str());
        CDataPath::SetUIPath((data + "ui\\").c_str());
        CDataPath::SetUIXmlPath((data + "ui\\uixml\\").c_str());
        // A script host that was already running is kept: TearDown destroys only a host made here.
        m_bHostExisted = LuaScriptHost::Exists();
        if (!m_bHostExisted)
            LuaScriptHost::Create();
        // Reports raised while mounting are dropped, so the final check judges only what the test
        // itself does.
        reports.clear();
    }
    void TearDown() override
    {
        // Windows go first, while the script host and the archives they were opened from still
        // exist.
        UIManager::Get()->Clear();
        if (!m_bHostExisted)
            LuaScriptHost::Destroy();
        CDataPath::SetDataPath(m_dataPath.c_str());
        CDataPath::SetUIPath(m_uiPath.c_str());
        CDataPath::SetUIXmlPath(m_xmlPath.c_str());
        CZipManager::Destroy();
        UiWindowFixture::TearDown();
    }
    void ExpectCleanConsole()
    {
        // The search is a case-sensitive substring match anywhere in the line, and EXPECT keeps
        // going, so one run lists every bad line.
        for (const std::string& line : ConsoleLines())
        {
            EXPECT_EQ(line.find("not found"), std::string::npos) << line;
            EXPECT_EQ(line.find("load failed"), std::string::npos) << line;
            EXPECT_EQ(line.find("unknown control"), std::string::npos) << line;
            EXPECT_EQ(line.find("unexpected"), std::string::npos) << line;
        }
        EXPECT_TRUE(reports.empty()) << (reports.empty() ? "" : reports.front());
    }
    std::string m_dataPath, m_uiPath, m_xmlPath;
    bool m_bHostExisted = false;
};

TEST_F(UiSampleControlsTest, TheLayoutOfAllControlsOpensDrawsAndAnswersTheMouse)
{
    auto* frame = new UIGameFrame;
    ASSERT_TRUE(frame->LoadXml("allcontrols.xml"));
    UIManager::Get()->AddWindow(frame);
    const char* classes[][2] = {
        {"UIImageButton", "image_button"},
        {"UITextButton", "text_button"},
        {"UIStaticText", "static_text"},
        {"UICheckBox", "check"},
        {"UIRadioButton", "radio1"},
        {"UIStaticTextMultiline", "multiline"},
        {"UIStaticTextMultilineNoScroll", "noscroll"},
        {"UIListBox", "list"},
        {"UIComboBox", "combo"},
        {"UITab", "tab"},
        {"UIAniButton", "ani_button"},
        {"UICharacterLabel", "character_label"},
        // Trees, maps and panels.
        {"UITreeView", "tree_view"},
        {"UITreeControl", "tree_control"},
        {"UIMiniMapArrow", "minimap_arrow"},
        {"UIRenderedTexturesView", "rendered_view"},
        {"UIQuestProcess", "quest_process"},
        {"UICharacterLabelSet", "label_set"},
        {"UIDescription", "description"},
        {"UIClickBoardControl", "click_board"},
        // The text area with its bar.
        {"UIMultiLineEditor", "editor"},
        {"UIMultiLineEditControl", "text"},
    };
    // A missing control does not stop the loop, so a single run names all the absent classes.
    for (const auto& c : classes)
        EXPECT_NE(frame->FindControl(c[0], c[1]), nullptr) << c[0];
    // The lookup goes by class string and the cast by C++ type, so null means either no such
    // control or one built as another type.
    auto* list = dynamic_cast<UIListBox*>(frame->FindControl("UIListBox", "list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 8);
    auto* tab = dynamic_cast<UITab*>(frame->FindControl("UITab", "tab"));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetCurTab(), 0);
    UIManager::Get()->Draw(nullptr);

    // The combo box opens its drop-down from "comboboxlist.xml" under a click.
    const int cx = frame->GetX() + 180 + 5;
    // The click point lies 185 right of and 165 below the frame's corner; if the combo box moves
    // in the layout, these offsets must follow.
    const int cy = frame->GetY() + 160 + 5;
    // Move, press and release each get a frame of their own at the same point, and the drop-down
    // is looked up only after the release.
    Frame(cx, cy);
    Frame(cx, cy, kUiKeyPressed);
    Frame(cx, cy, kUiKeyReleased);
    auto* dropDown = dynamic_cast<UIComboBoxList*>(UIManager::Get()->GetComboBoxList());
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(dropDown->GetItemCount(), 6);
    EXPECT_EQ(dropDown->GetItem(0)->GetWidth(), 136 - 14);
    UIManager::Get()->Draw(nullptr);
    ExpectCleanConsole();
}

TEST_F(UiSampleControlsTest, TheMenuLayoutGivesItsRowsTheirTemplate)
{
    UIMenu* menu = UIManager::Get()->OpenMenuFor(50, 60, nullptr);
    ASSERT_NE(menu, nullptr);
    menu->AddItem("거래");
    menu->AddSeparator();
    menu->AddItem("공격");
    // Three entries were added, but the separator is not counted among the items, so back() is the
    // second text row.
    ASSERT_EQ(menu->GetItems().size(), 2u);
    // One text row and one separator stand above this item, which puts its top at 2 + 20 + 10 =
    // 32.
    EXPECT_EQ(menu->GetItems().back()->GetY(), 2 + 20 + 10);
    EXPECT_EQ(menu->GetItems().back()->GetWidth(), 116);
    UIManager::Get()->Draw(nullptr);
    ExpectCleanConsole();
}
} // namespace
