// The sub-menu: entries from the layout's element, a set opened at a point with missing ids and
// the party entry left out, the column's layout and height, clicks that run the entry's command
// and close the menu, picture entries, and the menu opened from the manager.
#include "UiGameControlsTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/ui/UISubmenu.h"
#include "client/ui/UISubmenuItemButton.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/ui/core/UIWallpaperTiled.h"
#include "client/zip/ZipManager.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
constexpr const char* kSubmenuLayout =
    "<UIXmlFrame x=\"0\" y=\"0\" width=\"120\" height=\"80\" name=\"submenu\">"
    "<UISubmenu drawoffsetx=\"0\" drawoffsety=\"6\"><UIStaticText text=\"\" aligntype=\"1\"/>"
    "<UIWallpaper><UIWallpaper wallpaperfilename=\"pic.tga\" x=\"0\" y=\"0\" tile=\"0\"/></UIWallpaper>"
    "<UIWallpaperTiled><UIWallpaper wallpaperfilename=\"piece.tga\"/></UIWallpaperTiled></UISubmenu>"
    "</UIXmlFrame>";
} // namespace

class UISubmenuTest : public UiGameControlsFixture
{
protected:
    void SetUp() override
    {
        UiGameControlsFixture::SetUp();
        WriteTga("data/ui/entry.tga", 80, 20, std::vector<uint32_t>(1600, 0xFF404040));
        WriteTga("data/ui/pic.tga", 60, 10, std::vector<uint32_t>(600, 0xFF808080));
        menu = new UISubmenu;
        menu->LoadXmlFromMemory(kSubmenuLayout, std::strlen(kSubmenuLayout), "UISubmenu.xml");
        UIManager::Get()->AddWindow(menu);
    }
    UISubmenuItemButton* Entry(int id, const char* caption)
    {
        return menu->AddEntry(id, caption, "entry.tga", "entry.tga", "entry.tga", "entry.tga", "entry.tga");
    }
    std::vector<int> ShownIds() const
    {
        std::vector<int> ids;
        for (const UISubmenuItemButton* e : menu->GetShownEntries())
            ids.push_back(e->m_menuId);
        return ids;
    }
    UISubmenu* menu = nullptr;
};

TEST_F(UISubmenuTest, EntriesComeFromTheLayoutElement)
{
    ASSERT_NE(menu->GetBackground(), nullptr);
    EXPECT_EQ(menu->GetBackground()->GetParent(), menu);
    UISubmenuItemButton* trade = Entry(5, "Trade");
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ((std::vector<int>{trade->GetWidth(), trade->GetHeight()}), (std::vector<int>{80, 20}));
    ASSERT_NE(trade->GetCaption(), nullptr);
    EXPECT_STREQ(trade->GetCaption()->GetText(), "Trade");
    EXPECT_TRUE(trade->GetCaption()->IsIgnoreHitTest());
    UISubmenuItemButton* picture = Entry(-1, "");
    ASSERT_NE(picture->GetIcon(), nullptr);
    EXPECT_EQ((std::vector<int>{picture->GetWidth(), picture->GetHeight()}), (std::vector<int>{60, 10}));
    EXPECT_TRUE(picture->IsIgnoreHitTest());
    UISubmenuItemButton* bare = menu->AddEntry(7, "none", "", "", "", "", "");
    EXPECT_EQ(bare->GetCaption(), nullptr) << "no first image, no caption";
    bare->SetCaptionText("still none");
}

TEST_F(UISubmenuTest, OpeningShowsTheSetsEntriesInAColumn)
{
    // Entry ids 0 to 3; set 0 asks for 0, 9 (no entry), 2 (the party entry) and 3.
    for (int id = 0; id < 4; ++id)
        Entry(id, ("entry " + std::to_string(id)).c_str());
    std::filesystem::create_directories("data/xmls");
    std::ofstream("data/xmls/Menuinfo.xml")
        << "<menuinfo><menusetinfo maxdistance=\"10\"><set setindex=\"0\"><item itemindex=\"0\"/>"
           "<item itemindex=\"9\"/><item itemindex=\"2\"/><item itemindex=\"3\"/></set></menusetinfo>"
           "</menuinfo>";
    std::string dataPath;
    CDataPath::GetDataPath("", dataPath);
    CDataPath::SetDataPath("data\\");
    CZipManager::Create();
    CGameInfo::Create();
    EXPECT_NE(CGameInfo::Get()->GetMenuTable().GetMenuSet(0), nullptr);
    for (const uint8_t party : {uint8_t{0}, uint8_t{1}})
    {
        CGameInfo::Get()->SetInParty(party);
        menu->Open(300, 200, 0);
        const std::vector<int> expected = party ? std::vector<int>{0, 2, 3} : std::vector<int>{0, 3};
        EXPECT_EQ(ShownIds(), expected) << "party " << int(party);
        EXPECT_EQ(menu->GetHeight(), static_cast<int>(expected.size()) * 20 + 12);
        EXPECT_EQ((std::vector<int>{menu->GetX(), menu->GetY()}), (std::vector<int>{300, 200}));
        EXPECT_EQ(menu->GetBackground()->GetHeight(), menu->GetHeight());
    }
    menu->Draw();
    std::vector<int> ys;
    for (const UISubmenuItemButton* e : menu->GetShownEntries())
    {
        ys.push_back(e->GetY());
        EXPECT_EQ(e->GetX(), 20);
    }
    EXPECT_EQ(ys, (std::vector<int>{6, 26, 46}));
    menu->Open(0, 0, 42);
    EXPECT_TRUE(menu->GetShownEntries().empty()) << "an unknown set shows nothing";
    CGameInfo::Destroy();
    CZipManager::Destroy();
    CDataPath::SetDataPath(dataPath.c_str());
}

TEST_F(UISubmenuTest, ReleasingAnEntryRunsItsCommandAndHidesTheMenu)
{
    UISubmenuItemButton* entry = Entry(13, "Follow");
    menu->SetShow(true);
    entry->OnLButtonDown(2, 2);
    entry->OnLButtonUp(2, 2);
    EXPECT_EQ(ManagerCalls("ExecuteMenuCommand"), (std::vector<std::string>{"13,0,,0"}));
    EXPECT_FALSE(menu->IsShowed());
    EXPECT_TRUE(menu->GetShownEntries().empty());
    EXPECT_EQ(menu->GetEntries().size(), 1u) << "the entry stays with the menu";
    menu->SetShow(true);
    menu->SendUIMessage(nullptr, 59, 0, 0);
    EXPECT_FALSE(menu->IsShowed());
}

TEST_F(UISubmenuTest, TheManagerOpensItsSubmenuAtThePoint)
{
    WriteLayout("UISubmenu.xml", kSubmenuLayout);
    UIWindow* opened = UIManager::Get()->OpenWindow(UIID_SUB_MENU, 0, 0);
    auto* loaded = dynamic_cast<UISubmenu*>(opened);
    ASSERT_NE(loaded, nullptr) << "frame type 106 makes the sub-menu";
    ASSERT_NE(loaded->GetBackground(), nullptr);
    UIManager::Get()->OpenSubmenu(40, 50, 0);
    EXPECT_EQ((std::vector<int>{loaded->GetX(), loaded->GetY()}), (std::vector<int>{40, 50}));
    UIManager::Get()->CloseMenu();
}
