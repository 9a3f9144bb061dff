// The sample layouts and scripts as datagen packs them: every built-in window opens from the
// archives without "xml not found", without a script error and without an assertion report.
#include "UiHiddenEditTestSupport.h"
#include "UiSampleLayoutObjects.h"
#include "UiWindowTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/input/InputFrameState.h"
#include "client/ui/UIChatHistory.h"
#include "client/ui/UISingleLineEditControlSupportedTag.h"
#include "client/ui/UITagText.h"
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIVertexGage.h"
#include "client/ui/core/UIControl.h"
#include "client/ui/core/UIAlphaAniIcon.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIDeviceManager.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIXmlFrame.h"
#include "client/script/LuaGlueSkillSlot.h"
#include "client/script/LuaGlueWindows.h"
#include "client/tables/TableUtil.h"
#include "client/zip/ZipManager.h"
#include "datagen/UiArchive.h"
#include "platform/os/Time.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The sample archives mounted over a test folder as the program mounts its own, with the
// script host; the paths and the archive manager are put back at the end.
class SampleUiArchives
{
public:
    explicit SampleUiArchives(TempDir& folder)
    {
        const std::filesystem::path source(KESTRAVA_SOURCE_DIR);
        const std::string data = folder.Path().string() + "/";
        written = datagen::WriteUiArchive((source / "data/ui").string(), folder.File("ui.ref")) > 100 &&
                  datagen::WriteUiScriptArchive((source / "data/uiscript").string(), folder.File("uiscript.ref")) > 1;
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
        hostExisted = LuaScriptHost::Exists();
        if (!hostExisted)
            LuaScriptHost::Create();
        infoExisted = CGameInfo::Exists();
    }
    ~SampleUiArchives()
    {
        UIManager::Get()->Clear();
        if (!infoExisted && CGameInfo::Exists())
            CGameInfo::Destroy();
        if (!hostExisted)
            LuaScriptHost::Destroy();
        CDataPath::SetDataPath(dataPath.c_str());
        CDataPath::SetUIPath(uiPath.c_str());
        CDataPath::SetUIXmlPath(xmlPath.c_str());
        CDataPath::SetUIScriptPath(scriptPath.c_str());
        CZipManager::Destroy();
    }
    // The game state the windows' script functions read.
    CGameInfo* GameInfo()
    {
        if (!CGameInfo::Exists())
            CGameInfo::Create();
        return CGameInfo::Get();
    }
    bool written = false;

private:
    std::string dataPath, uiPath, xmlPath, scriptPath;
    bool hostExisted = false;
    bool infoExisted = false;
};

class UiSampleLayoutsTest : public UiWindowFixture
{};

TEST_F(UiSampleLayoutsTest, EveryBuiltInWindowOpensFromTheArchives)
{
    SampleUiArchives archives(folder);
    ASSERT_TRUE(archives.written);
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
}

// A wallpaper control reads its picture from the wallpaper element inside its class element: a
// picture written on the class element itself is never shown.
TEST(UiSampleLayoutFiles, EveryWallpaperControlHoldsItsPictureInsideItsClassElement)
{
    const size_t files =
        VisitSampleLayoutObjects([](const TiXmlElement& object, const std::string& cls, const std::string& where) {
            const TiXmlElement* own = object.FirstChildElement("UIWallpaper");
            if (cls == "UIWallpaper" && own)
            {
                EXPECT_EQ(own->Attribute("wallpaperfilename"), nullptr) << where;
            }
        });
    EXPECT_GT(files, 100u);
}

// A picture button draws its pictures and no text: a label written on it is never shown, and its
// label is a text over it.
TEST(UiSampleLayoutFiles, NoPictureButtonCarriesALabelItNeverDraws)
{
    VisitSampleLayoutObjects([](const TiXmlElement& object, const std::string& cls, const std::string& where) {
        const TiXmlElement* own = object.FirstChildElement("UIImageButton");
        if (cls != "UIImageButton" || !own)
            return;
        const char* text = own->Attribute("buttontext");
        EXPECT_TRUE(!text || !*text) << where << " \"" << text << "\"";
    });
}

// A multi-line text control reads its text, font, offsets and alignment from its own kind's
// element (the scrolling or the unscrolled one), never from the one-line text's element.
TEST(UiSampleLayoutFiles, EveryMultilineTextIsWrittenInTheElementItsKindReads)
{
    static const std::map<std::string, std::string> kReads = {
        {"UIStaticTextMultiline", "UIStaticTextMultiline"},
        {"UIStaticTextMultilineOptional", "UIStaticTextMultiline"},
        {"UIStaticTextMultilineNoScroll", "UIStaticTextMultilineNoScroll"},
        {"UIStaticTextMultilineNoScrollOptional", "UIStaticTextMultilineNoScroll"},
        {"UIStaticTextMultilineOptionalDynamicSize", "UIStaticTextMultilineNoScroll"},
    };
    VisitSampleLayoutObjects([](const TiXmlElement& object, const std::string& cls, const std::string& where) {
        const auto reads = kReads.find(cls);
        if (reads != kReads.end())
        {
            EXPECT_EQ(object.FirstChildElement("UIStaticText"), nullptr)
                << where << " (write it in " << reads->second << ")";
        }
    });
}

// Escape closes every sample window the interface sends it to, all those shown at once; with
// none of them shown it opens the system menu, and closes it again.
TEST_F(UiSampleLayoutsTest, EscapeClosesTheWindowsItReachesAndThenOpensTheSystemMenu)
{
    SampleUiArchives archives(folder);
    ASSERT_TRUE(archives.written);
    archives.GameInfo();
    UIManager* ui = UIManager::Get();
    const int32_t windows[][3] = {{UIID_INVENTORY, UIID_EQUIP, UIID_SKILL},
                                  {UIID_CHAR, UIID_MESSENGER, UIID_WORLDMAP},
                                  {UIID_QUEST, UIID_KEYBOARD_MENU, UIID_EMOTICOM_MENU},
                                  {UIID_NOW_AREA_MAP, UIID_SKILLLEARN_COMBAT, UIID_BANK_BOARD}};
    for (const auto& open : windows)
    {
        for (const int32_t uiid : open)
            ui->ShowWindow(uiid, true);
        for (const int32_t uiid : open)
            ASSERT_TRUE(ui->IsWindowShowed(uiid)) << uiid;
        ui->ProcessEscape(false);
        for (const int32_t uiid : open)
            EXPECT_FALSE(ui->IsWindowShowed(uiid)) << uiid;
        EXPECT_FALSE(ui->IsWindowShowed(UIID_SYSTEM_MENU));
    }
    ui->ProcessEscape(false);
    EXPECT_TRUE(ui->IsWindowShowed(UIID_SYSTEM_MENU));
    ui->ProcessEscape(false);
    EXPECT_FALSE(ui->IsWindowShowed(UIID_SYSTEM_MENU));
}

// The menus the command buttons and the quick menu open: each closes by its own close button, and
// one Escape closes them all.
TEST_F(UiSampleLayoutsTest, TheCommandMenusCloseByTheirButtonAndByEscape)
{
    SampleUiArchives archives(folder);
    ASSERT_TRUE(archives.written);
    archives.GameInfo();
    UIManager* ui = UIManager::Get();
    struct Menu
    {
        int32_t uiid;
        void (*open)();
    };
    const Menu menus[] = {
        {UIID_KEYBOARD_MENU, [] { LuaGlue::CommandToggleButton(5); }},
        {UIID_EMOTICOM_MENU, [] { LuaGlue::CommandToggleButton(6); }},
        {UIID_EMOTION_MENU, [] { LuaGlue::CommandToggleButton(7); }},
        {UIID_COMMAND_MENU, [] { LuaGlue::QuickMenuButtonDown(3); }},
    };
    reports.clear();
    ui->SetRecording(true);
    for (const Menu& m : menus)
    {
        m.open();
        ASSERT_TRUE(ui->IsWindowShowed(m.uiid)) << m.uiid;
        auto* close = dynamic_cast<UIControl*>(ui->GetWindow(m.uiid)->FindControl("UITextButton", "close"));
        ASSERT_NE(close, nullptr) << m.uiid;
        close->RunHandler("OnClick");
        ui->FlushDeletedWindows();
        EXPECT_EQ(ui->GetWindow(m.uiid), nullptr) << m.uiid;
        // Closed as the game closes it: with the window's closing sound.
        const auto& calls = ui->GetCalls();
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&m](const SUiCallRecord& c) {
            return c.call == "PlayWindowSound" && c.a == m.uiid && c.b == 0;
        })) << m.uiid;
    }
    for (const Menu& m : menus)
        m.open();
    ui->ProcessEscape(false);
    for (const Menu& m : menus)
        EXPECT_FALSE(ui->IsWindowShowed(m.uiid)) << m.uiid;
    EXPECT_FALSE(ui->IsWindowShowed(UIID_SYSTEM_MENU));
    EXPECT_TRUE(reports.empty()) << reports.front();
    ui->SetRecording(false);
}

// A stack dropped out of the bag: the count window's OK closes it and opens the question with the
// count given (the question's start binds "Frame" to itself while the OK's click runs).
TEST_F(UiSampleLayoutsTest, TheCountWindowsOkClosesItAndAsksTheQuestion)
{
    SampleUiArchives archives(folder);
    ASSERT_TRUE(archives.written);
    CGameInfo* info = archives.GameInfo();
    info->AddInventoryItem(901, 10, 100, 100, 6, 0, 1, SItemOptionBlock());
    SDragInfo drag;
    drag.kind = 0;
    drag.extra[2] = 6;
    drag.typeId = 901;
    drag.count = 10;
    UIManager* ui = UIManager::Get();
    ui->StartDrag(&drag);
    ui->OpenWindow(UIID_ITEM_COUNT, 10, 10);
    UIWindow* count = ui->GetWindow(UIID_ITEM_COUNT);
    ASSERT_NE(count, nullptr);
    auto* line = dynamic_cast<UISingleLineEditControl*>(count->FindControl("UISingleLineEditControl", "line"));
    auto* ok = dynamic_cast<UIControl*>(count->FindControl("UITextButton", "ok"));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(ok, nullptr);
    line->SetText("3");
    ok->RunHandler("OnClick");
    ui->FlushDeletedWindows();
    EXPECT_FALSE(ui->IsWindowShowed(UIID_ITEM_COUNT));
    EXPECT_TRUE(ui->IsWindowShowed(UIID_ITEM_DEL_SELECT));
    EXPECT_EQ(info->GetDropItemCount(), 3);
    ui->EndDrag();
}

// The buff bar the game opens at zone entry draws a buff the player has: its picture at the
// bar's right end, nothing where no buff is.
TEST_F(UiSampleLayoutsTest, TheBuffBarDrawsThePlayersBuffAtItsRightEnd)
{
    SampleUiArchives archives(folder);
    ASSERT_TRUE(archives.written);
    folder.Write("xmls/BuffInfo.xml", "<R><buff id='500' buffExp='haste' imageName='bar_haste.tga' "
                                      "smallImageName='bar_haste_s.tga' buffType='0' stun='0'><Subject>"
                                      "<SubjectList subjectLevel='1' detail='Haste'/></Subject></buff></R>");
    WriteTga("ui/bar_haste.tga", 32, 32, std::vector<uint32_t>(32 * 32, 0xFF20C040));
    CGameInfo* info = archives.GameInfo();
    info->AddBuff(500, 41, 30000, 0, 0);
    UIManager* ui = UIManager::Get();
    ui->OpenWindow(UIID_BUFF, 0, 0);
    UIWindow* bar = ui->GetWindow(UIID_BUFF);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetX() + bar->GetWidth(), 1024 - 10);
    EXPECT_EQ(bar->GetY(), 10);
    ui->Draw(nullptr);
    auto* buffs = dynamic_cast<UIBufIconSet*>(bar->FindControl("UIBufIconSet", "buff"));
    ASSERT_NE(buffs, nullptr);
    UIWindow* shown = nullptr;
    UIWindow* hidden = nullptr;
    for (const UIBufIconSet::SSlot& slot : buffs->GetSlots())
        (slot.icon->IsShowed() ? shown : hidden) = slot.icon;
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(shown->GetX() + shown->GetWidth(), buffs->GetWidth());
    auto pixel = [](UIWindow* window, int x, int y) {
        int sx = 0;
        int sy = 0;
        window->GetSurfaceOffset(sx, sy);
        return UIDeviceManager::Get()->GetPixel(window->GetSurfaceId(), sx + x, sy + y);
    };
    EXPECT_EQ(pixel(shown, 16, 16) & 0x00FFFFFF, 0x20C040u);
}

// A change of the tracked quests (Invalidate) builds the quest process window anew where the
// player left it.
TEST_F(UiSampleLayoutsTest, TheQuestProcessWindowIsBuiltAnewWhereItWas)
{
    SampleUiArchives archives(folder);
    ASSERT_TRUE(archives.written);
    archives.GameInfo();
    reports.clear(); // the game state without its tables
    UIManager* ui = UIManager::Get();
    ui->OpenWindow(UIID_QUEST_PROCESS, 10, 10);
    UIWindow* before = ui->GetWindow(UIID_QUEST_PROCESS);
    ASSERT_NE(before, nullptr);
    before->Move(300, 250);
    ui->SendEvent(UIID_QUEST_PROCESS, 0);
    ui->FlushDeletedWindows();
    UIWindow* after = ui->GetWindow(UIID_QUEST_PROCESS);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->GetX(), 300);
    EXPECT_EQ(after->GetY(), 250);
    EXPECT_TRUE(reports.empty()) << reports.front();
}

// Every item slot of the sample windows is built with its two overlay gauges.
TEST_F(UiSampleLayoutsTest, EveryItemSlotOfTheSampleWindowsHasItsGauges)
{
    SampleUiArchives archives(folder);
    ASSERT_TRUE(archives.written);
    archives.GameInfo();
    UIManager* ui = UIManager::Get();
    const struct
    {
        int32_t uiid;
        size_t slots;
    } windows[] = {{UIID_QUICK_SLOT, 36},  {UIID_INVENTORY, 48}, {UIID_EQUIP, 28}, {UIID_BANK_BOARD, 48},
                   {UIID_POST_DETAIL, 10}, {UIID_SEND_POST, 10}, {UIID_TRADE, 10}, {UIID_SKILL, 12}};
    for (const auto& w : windows)
    {
        ui->OpenWindow(w.uiid, 10, 10);
        UIWindow* window = ui->GetWindow(w.uiid);
        ASSERT_NE(window, nullptr) << w.uiid;
        // The slots anywhere in the window: the equipment's lie in the panels of their jobs.
        size_t slots = 0;
        std::vector<UIWindow*> parents = {window};
        while (!parents.empty())
        {
            UIWindow* parent = parents.back();
            parents.pop_back();
            for (int n = 0; UIWindow* found = parent->FindChildByClass("UIItem", n); ++n)
            {
                auto* slot = dynamic_cast<UIItem*>(found);
                ASSERT_NE(slot, nullptr);
                ++slots;
                EXPECT_NE(slot->GetCoolTimeGage(), nullptr) << w.uiid << " " << slot->GetName();
                EXPECT_NE(slot->GetDisableGage(), nullptr) << w.uiid << " " << slot->GetName();
            }
            for (UIWindow* child : parent->GetChildren())
                if (std::string(child->GetClassName()) == "UIWallpaper")
                    parents.push_back(child);
        }
        EXPECT_EQ(slots, w.slots) << w.uiid;
    }
}

// The two jobs' equipment slots share their places: each job's lie in its own panel, which the
// window's job tab shows or hides, so that the other job's empty slots neither cover the shown
// ones nor take their presses and drops.
TEST_F(UiSampleLayoutsTest, EachJobsEquipmentSlotsLieInItsPanel)
{
    SampleUiArchives archives(folder);
    ASSERT_TRUE(archives.written);
    archives.GameInfo();
    UIManager* ui = UIManager::Get();
    ui->OpenWindow(UIID_EQUIP, 10, 10);
    UIWindow* window = ui->GetWindow(UIID_EQUIP);
    ASSERT_NE(window, nullptr);
    for (const auto& [prefix, panel] : {std::pair{"equip", "Combat_Equip"}, {"equipLife", "Life_Equip"}})
        for (int position = 1; position <= 14; ++position)
        {
            const std::string name = prefix + std::to_string(position);
            UIWindow* slot = window->FindControl("UIItem", name.c_str());
            ASSERT_NE(slot, nullptr) << name;
            ASSERT_NE(slot->GetParent(), nullptr) << name;
            EXPECT_STREQ(panel, slot->GetParent()->GetName()) << name;
        }
}

// The skill slot bar's cool-time event shows a running cool time on its slot, and a disabled
// slot shows its full "disabled" gauge.
TEST_F(UiSampleLayoutsTest, AQuickSlotWithACoolTimeShowsItsGauge)
{
    SampleUiArchives archives(folder);
    ASSERT_TRUE(archives.written);
    CGameInfo* info = archives.GameInfo();
    SItemData skill;
    skill.typeId = 77;
    skill.itemType = gameInfo::ITEM_TYPE_SKILL;
    skill.count = 1;
    skill.quickSlotIndex = 2;
    skill.quickSlotBar = 0;
    info->SetQuickSlotItem(skill, 0);
    UIManager* ui = UIManager::Get();
    ui->OpenWindow(UIID_QUICK_SLOT, 10, 10);
    UIWindow* bar = ui->GetWindow(UIID_QUICK_SLOT);
    ASSERT_NE(bar, nullptr);
    auto* slot = dynamic_cast<UIItem*>(bar->FindControl("UIItem", "num2"));
    auto* idle = dynamic_cast<UIItem*>(bar->FindControl("UIItem", "num3"));
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(slot->GetCoolTimeGage(), nullptr);
    EXPECT_FALSE(slot->GetCoolTimeGage()->IsShowed());
    info->SetQuickSlotCoolTime(77, 40);
    ui->SendEvent(UIID_QUICK_SLOT, 23); // "UpdateCoolTime"
    EXPECT_TRUE(slot->GetCoolTimeGage()->IsShowed());
    EXPECT_EQ(slot->GetCoolTimeGage()->GetPercent(), 40);
    EXPECT_FALSE(idle->GetCoolTimeGage()->IsShowed());
    EXPECT_FALSE(slot->GetCoolTimeGage()->GetImageName().empty());
    slot->SetEnable(false);
    EXPECT_TRUE(slot->GetDisableGage()->IsShowed());
    EXPECT_EQ(slot->GetDisableGage()->GetPercent(), 100);
    EXPECT_NE(slot->GetDisableGage()->GetImageName(), slot->GetCoolTimeGage()->GetImageName());
    ui->Draw(nullptr);
}

// Nothing sends the bar its cool-time event: its own per-frame script draws a running cool
// time on the slot, from the game state's per-frame update alone.
TEST_F(UiSampleLayoutsTest, TheQuickSlotBarDrawsARunningCoolTimeEveryFrameByItself)
{
    SampleUiArchives archives(folder);
    ASSERT_TRUE(archives.written);
    CGameInfo* info = archives.GameInfo();
    SItemData skill;
    skill.typeId = 77;
    skill.itemType = gameInfo::ITEM_TYPE_SKILL;
    skill.count = 1;
    skill.quickSlotIndex = 1;
    skill.quickSlotBar = 0;
    info->SetQuickSlotItem(skill, 0);
    UIManager* ui = UIManager::Get();
    ui->OpenWindow(UIID_QUICK_SLOT, 10, 10);
    UIWindow* bar = ui->GetWindow(UIID_QUICK_SLOT);
    ASSERT_NE(bar, nullptr);
    auto* slot = dynamic_cast<UIItem*>(bar->FindControl("UIItem", "num1"));
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->GetCoolTimeGage(), nullptr);
    bool outside = false;
    reports.clear();
    info->SetCoolTime(77, 3000, 0, false, 1);
    info->UpdateCoolTimes();
    ui->Update(0.016f, outside);
    EXPECT_TRUE(slot->GetCoolTimeGage()->IsShowed());
    EXPECT_GT(slot->GetCoolTimeGage()->GetPercent(), 90);
    EXPECT_TRUE(reports.empty()) << reports.front();
}

// A cool time that runs out between two frames leaves no gauge on its slot, however long the
// frames (a loaded machine's last frame before the end showed a tenth of the gauge, which stayed):
// the slot's own cool time and the global one its use put on another slot.
TEST_F(UiSampleLayoutsTest, TheQuickSlotBarsGaugesGoWhenTheirCoolTimesEnd)
{
    SampleUiArchives archives(folder);
    ASSERT_TRUE(archives.written);
    CGameInfo* info = archives.GameInfo();
    static DWORD now = 100000;
    OsSetTimeSource([]() -> DWORD { return now; });
    struct RealClock
    {
        ~RealClock() { OsSetTimeSource(nullptr); }
    } realClock;
    UIManager* ui = UIManager::Get();
    for (int32_t index : {1, 2})
    {
        SItemData skill;
        skill.typeId = 76 + index;
        skill.itemType = gameInfo::ITEM_TYPE_SKILL;
        skill.count = 1;
        skill.quickSlotIndex = index;
        skill.quickSlotBar = 0;
        info->SetQuickSlotItem(skill, 0);
    }
    ui->OpenWindow(UIID_QUICK_SLOT, 10, 10);
    UIWindow* bar = ui->GetWindow(UIID_QUICK_SLOT);
    ASSERT_NE(bar, nullptr);
    auto* used = dynamic_cast<UIItem*>(bar->FindControl("UIItem", "num1"));
    auto* other = dynamic_cast<UIItem*>(bar->FindControl("UIItem", "num2"));
    ASSERT_NE(used, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(used->GetCoolTimeGage(), nullptr);
    ASSERT_NE(other->GetCoolTimeGage(), nullptr);
    bool outside = false;
    reports.clear();
    // Skill 77 cools for 6 s and puts the global cool time (1 s) on skill 78.
    ASSERT_EQ(gameInfo::GLOBAL_COOL_TIME, 1000);
    info->SetCoolTime(77, 6000, 0, true, 1);
    struct Frame
    {
        DWORD elapsed; // ms since the use
        int32_t used;  // the gauges' percentages, -1 for none shown
        int32_t other;
    };
    for (const Frame& frame : {Frame{0, 100, 100}, Frame{900, 85, 10}, Frame{1400, 77, -1}, Frame{5400, 10, -1},
                               Frame{6700, -1, -1}, Frame{7000, -1, -1}})
    {
        SCOPED_TRACE(frame.elapsed);
        now = 100000 + frame.elapsed;
        info->UpdateCoolTimes();
        ui->Update(0.016f, outside);
        for (const auto& [slot, percent] : {std::pair{used, frame.used}, std::pair{other, frame.other}})
        {
            EXPECT_EQ(slot->GetCoolTimeGage()->IsShowed(), percent >= 0) << slot->GetName();
            if (percent >= 0)
            {
                EXPECT_EQ(slot->GetCoolTimeGage()->GetPercent(), percent) << slot->GetName();
            }
        }
    }
    EXPECT_TRUE(reports.empty()) << reports.front();
}

// The windows that follow the player or the selection frame by frame run their per-frame handler
// every frame: the maps and the breath gauge and the casting bar from a ticker of their layout,
// the two target windows because their set-up asks for it. A handler that runs calls what it
// registered without a script error.
TEST_F(UiSampleLayoutsTest, TheWindowsThatFollowTheGameRunTheirPerFrameHandlerEveryFrame)
{
    SampleUiArchives archives(folder);
    ASSERT_TRUE(archives.written);
    CGameInfo* info = archives.GameInfo();
    info->SetCastingAttr(0);
    info->SetCastingTime(60000);
    UIManager* ui = UIManager::Get();
    for (int32_t uiid : {UIID_WORLDMAP, UIID_NOW_AREA_MAP, UIID_BREATH_GAUGEBAR, UIID_SKILL_CAST_BAR, UIID_TARGET,
                         UIID_COLLECT_TARGET})
    {
        ui->OpenWindow(uiid, 10, 10);
        UIWindow* window = ui->GetWindow(uiid);
        ASSERT_NE(window, nullptr) << uiid;
        const std::list<UIWindow*>& updaters = ui->GetUpdaterList();
        EXPECT_TRUE(
            std::any_of(updaters.begin(), updaters.end(),
                        [window](UIWindow* updater) { return updater == window || updater->GetParent() == window; }))
            << "window " << uiid << " gets no update of its own";
    }
    reports.clear();
    bool outside = false;
    ui->Update(0.016f, outside);
    EXPECT_TRUE(reports.empty()) << reports.front();
}

// The casting bar counts the seconds left from its own per-frame handler and closes itself once
// the casting time has passed; nothing else closes it.
TEST_F(UiSampleLayoutsTest, TheCastingBarCountsDownAndClosesItselfWhenTheTimeIsUp)
{
    SampleUiArchives archives(folder);
    ASSERT_TRUE(archives.written);
    CGameInfo* info = archives.GameInfo();
    static DWORD now = 100000;
    OsSetTimeSource([]() -> DWORD { return now; });
    struct RealClock
    {
        ~RealClock() { OsSetTimeSource(nullptr); }
    } realClock;
    // A cast of 2.5 s starts: the game state opens the bar.
    info->SetCastingAttr(0);
    info->SetCastingTime(2500);
    UIManager* ui = UIManager::Get();
    UIWindow* bar = ui->GetWindow(UIID_SKILL_CAST_BAR);
    ASSERT_NE(bar, nullptr);
    auto* seconds = dynamic_cast<UIStaticText*>(bar->FindControl("UIStaticText", "skillTime"));
    ASSERT_NE(seconds, nullptr);
    bool outside = false;
    reports.clear();
    struct Frame
    {
        DWORD elapsed;     // since the cast started, ms
        const char* shown; // the seconds left, as the bar writes them
    };
    for (const Frame& frame : {Frame{400, "3"}, Frame{1600, "1"}, Frame{2500, "1"}})
    {
        now = 100000 + frame.elapsed;
        ui->Update(0.016f, outside);
        ASSERT_TRUE(ui->IsWindowOpen(UIID_SKILL_CAST_BAR)) << frame.elapsed;
        EXPECT_EQ(std::string(seconds->GetText()), frame.shown + std::string(KTEXT("초"))) << frame.elapsed;
    }

    // The time is up: the bar closes at its next frame and is gone after the one after.
    now = 100000 + 2600;
    ui->Update(0.016f, outside);
    ui->Update(0.016f, outside);
    EXPECT_FALSE(ui->IsWindowOpen(UIID_SKILL_CAST_BAR));
    EXPECT_TRUE(reports.empty()) << reports.front();
}

// A whisper from a new partner opens a window named after the partner: its title reads the name,
// and the answer typed into it goes to the partner.
TEST_F(UiSampleLayoutsTest, AWhisperWindowIsNamedAndTitledAfterItsPartner)
{
    SampleUiArchives archives(folder);
    ASSERT_TRUE(archives.written);
    archives.GameInfo();
    UIManager* ui = UIManager::Get();
    ui->AddWhisperChat(0, 0, "Ayla", "Ayla: hello", true);
    UIWindow* window = ui->FindWhisperWindow("Ayla");
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->GetName(), "Ayla");
    auto* title = dynamic_cast<UIStaticText*>(window->FindControl("UIStaticText", "SendName"));
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->GetText(), "To: Ayla");
}

SInputFrameState& SampleLayoutsInput()
{
    static SInputFrameState state;
    return state;
}

class UiSampleChatLinkTest : public HiddenEditFixture
{
protected:
    void SetUp() override
    {
        HiddenEditFixture::SetUp();
        SampleLayoutsInput() = SInputFrameState{};
        SetInputFrameSource([]() { return SampleLayoutsInput(); });
    }
    void TearDown() override
    {
        SetInputFrameSource(nullptr);
        HiddenEditFixture::TearDown();
    }
};

// The whole road of a link: a Shift-click on an inventory slot, the chat window's AddTagText
// handler, the input with the link in its own font, and the sent line in the history.
TEST_F(UiSampleChatLinkTest, AShiftClickedItemSlotPutsItsLinkIntoTheChatAndTheSentLineShowsIt)
{
    SampleUiArchives archives(folder);
    ASSERT_TRUE(archives.written);
    CGameInfo* info = archives.GameInfo();
    info->SetPlayerName("Hero");
    UIManager* ui = UIManager::Get();
    ui->OpenWindow(UIID_CHAT, 10, 10);
    ui->OpenWindow(UIID_INVENTORY, 10, 10);
    UIWindow* chat = ui->GetWindow(UIID_CHAT);
    UIWindow* inventory = ui->GetWindow(UIID_INVENTORY);
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(inventory, nullptr);
    auto* line = dynamic_cast<UISingleLineEditControlSupportedTag*>(
        chat->FindControl("UISingleLineEditControlSupportedTag", "line"));
    auto* slot = dynamic_cast<UIItem*>(inventory->FindControl("UIItem", "0"));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(slot, nullptr);
    SItemData item;
    item.typeId = 901;
    item.itemType = 50;
    item.count = 1;
    slot->SetItem(&item);

    // Without Shift a press is an ordinary click.
    slot->OnLButtonDown(1, 1);
    slot->OnLButtonUp(1, 1);
    EXPECT_TRUE(line->GetTags().empty());
    SampleLayoutsInput().shift = true;
    slot->OnLButtonDown(1, 1);
    slot->OnLButtonUp(1, 1);
    ASSERT_EQ(line->GetTags().size(), 1u);
    const UITagText* tag = line->GetTags()[0].tag;
    ASSERT_NE(tag, nullptr);
    UIFont linkFont = line->GetFont();
    std::string linkText;
    FlexibleUIString::MakeLinkText(FLEX_ITEM, 901, linkText, linkFont);
    EXPECT_EQ(tag->GetText(), linkText);
    EXPECT_TRUE(tag->GetFont() == linkFont) << "the link keeps its own font";
    std::string tagged;
    line->GetTaggedText(tagged);
    EXPECT_EQ(tagged.rfind("{{item:901", 0), 0u) << tagged;
    SampleLayoutsInput().shift = false;

    // Sent, the line shows the link as a link in the history.
    line->OnEnter();
    auto* all = dynamic_cast<UIChatHistory*>(chat->FindControl("UIChatHistory", "chatAll"));
    ASSERT_NE(all, nullptr);
    ASSERT_FALSE(all->GetLines().GetLines().empty());
    bool linked = false;
    for (const SFlexPiece& piece : all->GetLines().GetLines().back().pieces)
        linked = linked || (piece.linkSlot >= 0 && piece.text == linkText);
    EXPECT_TRUE(linked);
    EXPECT_TRUE(line->GetTags().empty() || line->GetTags()[0].tag == nullptr);
}
} // namespace
