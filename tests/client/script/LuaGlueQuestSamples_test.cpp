// The sample layouts of the quest, talk, ticketing and notice windows hold every control their
// script functions look up: each built from data/ and driven once without a report; the report
// window's reward choice is clicked through its layout; the talk window opened by a server's talk
// names its partner and shows its answers.
#include "../ui/core/UiWidgetTestSupport.h"
#include "LuaGlueQuestSupport.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/ui/UIImageRadioButton.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/core/UIManager.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "platform/os/ByteOrder.h"

#include <fstream>
#include <sstream>

namespace
{
class LuaGlueQuestSamplesTest : public LuaGlueTest
{
protected:
    LuaGlueQuestSamplesTest()
    {
        WriteQuestTestTables(m_dir, {{700,
                                      "Wolves",
                                      1,
                                      1,
                                      "",
                                      {{2100000000, 1500}, {111, 1}},
                                      {{901, 1}, {902, 2}},
                                      {{"hunt", "Garo"}},
                                      10,
                                      5,
                                      5},
                                     {800, "Errand", 200, 1, "", {}, {}, {{"go", "Lin"}}}});
        WriteXml("LocalAreaInfo.xml", "<R><AreaInfoPos posX='0.5' posY='0.25'/><AreaInfo name='Meadow' nameID='3' "
                                      "wallpapername='panel.tga' showtime='6000' width='0' height='0'/></R>");
        WriteXml("ServerImageInfo.xml", "<R><Image id='5' image='panel.tga' uiType='1'/></R>");
    }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        ClearReports();
    }
    void Sample(const char* file)
    {
        std::ifstream in(SampleDataFolder() + "ui/uixml/" + file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        std::stringstream text;
        text << in.rdbuf();
        LoadFrame(text.str());
        // The frame's script file lives in the script archive, which this data folder lacks;
        // UiSampleLayoutsTest opens the windows with it.
        ClearReports();
    }
};

TEST_F(LuaGlueQuestSamplesTest, EverySampleWindowHoldsWhatItsFunctionsFind)
{
    std::vector<uint8_t> board(16);
    WriteLE32(board.data(), 700);
    WriteLE32(board.data() + 8, 800);
    m_info->SetBoardQuests(board.data(), 2);
    m_info->AddQuest(700, 2);
    m_info->AddQuest(800, 2);
    m_info->SetOfferedQuestSelection(700);
    m_info->SetCurrentLocalArea(std::vector<int32_t>{3}.data());
    m_info->GetServerImageRequest()->imageId = 5;
    m_info->GetServerImageRequest()->value = 3000;
    const std::pair<const char*, const char*> cases[] = {
        {"UIBoard.xml", "QuestBoardView(Frame, 0); uiBoard_ResetQuestCheckbox(Frame)"},
        {"UIBoardquest.xml", "QuestDetailView(Frame)"},
        {"UIQuest.xml",
         "MyQuestView(Frame); AddMyQuest(Frame); MyDetailSend(Frame, 'main0', 0); uiQuest_QuestCur(Frame)"},
        {"t_questhis.xml", "QuestListDialogInit(Frame); QuestListItemClick(Frame)"},
        {"UIQuestselect.xml", "MakeUIQuestCompleteDialog(Frame); MakeUIQusetAcceptDialog(Frame); "
                              "MakeUIQusetInfoDialog(Frame)"},
        {"UITalk.xml", "InitTalkDialog(Frame); MakeTalkDialog(Frame); ConfirmTalkDialog(Frame)"},
        {"MissionZoneTicketing.xml", "TicketingCount(Frame)"},
        {"UIChoiceCombatJob.xml", "ChoiceCombatJob_Init(Frame); SelectCombatJob(Frame, 1)"},
        {"ObjectBriefTooltip.xml", "objectBriefTooltip_Init(Frame); objectBriefTooltip_Update(Frame)"},
        {"notifyAreaInfo.xml", "notifyAreaInfo_Init(Frame); notifyAreaInfo_Update(Frame)"},
        {"UIServerImage.xml", "serverImage_Init(Frame); serverImage_Update(Frame)"},
        {"UIServerImageFull.xml", "serverImageFull_Init(Frame); serverImageFull_Update(Frame)"},
    };
    for (const auto& [file, calls] : cases)
    {
        GameProxyParseServerText("Hello [[DialogChoice:1:Yes]][[DialogChoice:2:No]][[Quest:700:0:3]]",
                                 m_info->GetTalkData());
        m_info->SetQuestDialogText(700, "Well done.");
        Sample(file);
        EXPECT_EQ(Run(calls), std::vector<std::string>{}) << file;
        EXPECT_EQ(TakeReports(), std::vector<std::string>{}) << file;
    }
}

// The talk and quest windows' texts take the size of their text: the layout gives the largest
// width they wrap at (without it the default of 10 pixels holds, a letter a line).
TEST_F(LuaGlueQuestSamplesTest, TheTalkAndQuestTextsWrapAtTheirLayoutsWidth)
{
    RecordingPainter painter; // measures every text, a width a letter
    const std::string line = "Welcome, traveller. The smith has not been seen for days, and the road is long.";
    for (const char* file : {"UITalk.xml", "UIQuestselect.xml"})
    {
        SCOPED_TRACE(file);
        Sample(file);
        auto* text = dynamic_cast<UIStaticTextMultilineOptionalDynamicSize*>(
            frame->FindControl("UIStaticTextMultilineOptionalDynamicSize", "dialogText"));
        ASSERT_NE(nullptr, text);
        EXPECT_GE(text->GetMaxSize(), 200);
        EXPECT_LE(text->GetMinSize(), 20);
        text->SetText(line.c_str());
        EXPECT_EQ(text->GetWidth(), text->GetMaxSize());
        text->SetText("Yes.");
        EXPECT_LT(text->GetWidth(), 40);
    }
}
// The report window's choice slots take the player's click themselves (the item in a slot lets the
// pointer through to it): the slot clicked becomes the chosen reward, the completion's choice.
TEST_F(LuaGlueQuestSamplesTest, TheReportWindowsChoiceSlotsTakeTheClick)
{
    m_info->SetQuestDialogText(700, "Well done.");
    Sample("UIQuestselect.xml");
    ASSERT_EQ(Run("MakeUIQuestCompleteDialog(Frame)"), std::vector<std::string>{});
    UIWindow* page = frame->FindControl("UIPixelScrollPage", "MainView");
    ASSERT_NE(nullptr, page);
    std::vector<UIImageRadioButton*> slots;
    for (UIWindow* child : page->GetChildren())
        if (auto* slot = dynamic_cast<UIImageRadioButton*>(child); slot != nullptr && slot->IsShowed())
            slots.push_back(slot);
    ASSERT_EQ(2u, slots.size());
    EXPECT_EQ(0, m_info->GetQuestRewardSlot()) << "none chosen yet";
    for (size_t k = 0; k < slots.size(); ++k)
    {
        SCOPED_TRACE(k);
        // The slot's middle on the screen.
        int x = slots[k]->GetWidth() / 2, y = slots[k]->GetHeight() / 2;
        for (UIWindow* at = slots[k]; at != nullptr; at = at->GetParent())
        {
            x += at->GetX();
            y += at->GetY();
        }
        UIWindow* hit = UIManager::Get()->HitTest(x, y);
        ASSERT_EQ(slots[k], hit) << (hit ? hit->GetClassName() : "nothing");
        hit->OnLButtonDown(2, 2);
        hit->OnLButtonUp(2, 2);
        EXPECT_EQ(k == 0 ? 901 : 902, m_info->GetQuestRewardSlot());
    }
}

// The talk window as a server's first words open it, from the sample layouts and scripts: its
// title names the partner (known before the window builds from the words) and each answer button
// draws its answer's text (a tagged label's text, however it was set).
TEST_F(LuaGlueQuestSamplesTest, AFirstTalkOpensTheWindowWithItsPartnersNameAndTheAnswers)
{
    constexpr uint64_t garo = 0x0000000900000007ull;
    ASSERT_TRUE(CGameWorld::Get()->AddObject(garo, OBJECT_KIND_VILLAGER, "Garo"));
    std::string xmlPath, scriptPath;
    CDataPath::GetUIXmlPath("", xmlPath);
    CDataPath::GetUIScriptPath("", scriptPath);
    CDataPath::SetUIXmlPath(KESTRAVA_SOURCE_DIR "/data/ui/uixml/");
    CDataPath::SetUIScriptPath(KESTRAVA_SOURCE_DIR "/data/uiscript/");
    GameProxyShowNpcTalk(garo, "Welcome. [[DialogChoice:1:I will look for him.]][[DialogChoice:2:Not now.]]");
    UIWindow* talk = UIManager::Get()->GetWindow(UIID_TALK);
    UIWindow* title = talk ? talk->FindControl("UIWallpaper", "ObjectName") : nullptr;
    UIWindow* page = talk ? talk->FindControl("UIPixelScrollPage", "MainView") : nullptr;
    std::vector<std::string> answers;
    if (page)
        for (UIWindow* child : page->GetChildren())
            if (std::string(child->GetName()) == "DialogChoice" && child->IsShowed())
                answers.push_back(QuestTestDrawnText(child->FindControl("UIStaticTextOptional", "DialogChoiceText")));
    const std::string name = title ? QuestTestDrawnText(title->FindControl("UIStaticTextOptional", "NPCName")) : "";
    UIManager::Get()->Clear();
    frame = nullptr;
    CDataPath::SetUIXmlPath(xmlPath.c_str());
    CDataPath::SetUIScriptPath(scriptPath.c_str());
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("Garo", name);
    EXPECT_EQ((std::vector<std::string>{"I will look for him.", "Not now."}), answers);
}
} // namespace
