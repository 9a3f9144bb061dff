// The loading screen: fitted to the screen, the picture of the block the player starts in and a
// help text picked at random; missing controls and blocks without an entry.
#include "LuaGlueMapTestSupport.h"

#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/core/UIWallpaper.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Runs LoadingScreenGage_Init on small loading frames and checks the picture, the help text, the
// zoom and the reports it leaves. The fixture writes its own screen and mini-map tables; a test
// then loads a frame, sets the start with StartAt, runs the script and reads the result back
// through Picture, Help and Reports. The picture is found in two steps: the start position gives a
// block of the area's grid and its worldMapTypeId, and that id is looked up among the areaIndex
// values of the Screen rows. Naming a control in LoadingLayout leaves it out of the frame.
std::string LoadingLayout(const std::string& without = "")
{
    std::string layout = "<UIXmlFrame name='loading' x='0' y='0' width='512' height='256'>";
    if (without != "loadingGage")
        layout += "<Object class='UIGage' name='loadingGage' x='0' y='240' width='512' height='8'/>";
    if (without != "screen")
        layout += "<Object class='UIWallpaper' name='screen' x='0' y='0' width='512' height='240'/>";
    if (without != "help")
        layout += "<Object class='UIStaticTextOptional' name='help' x='0' y='248' width='512' height='8'/>";
    return layout + "</UIXmlFrame>";
}

class LuaGlueLoadingScreenTest : public LuaGlueMapTest
{
protected:
    // Virtual so that a derived fixture can change the help rows. SetUp calls it after
    // construction, when the override is in effect.
    virtual std::string Helps() const
    {
        return "<LoadingHelp helpDetail='h0'/><LoadingHelp helpDetail='h1'/><LoadingHelp helpDetail='h2'/>";
    }
    // Area 0 is one block, area 1 two by two whose last block has no mini-map entry and whose
    // third names a map without a loading screen.
    std::string MinimapInfo() const override
    {
        return "<R><Area name='start' width='1' height='1'><Map name='s' imageName='s.dds' worldMapTypeId='300'/>"
               "</Area><Area name='land' width='2' height='2'><Map name='v' imageName='v.dds' worldMapTypeId='100'/>"
               "<Map name='f' imageName='f.dds' worldMapTypeId='101'/><Map name='x' imageName='x.dds' "
               "worldMapTypeId='102'/></Area></R>";
    }
    std::string Layout() const override { return LoadingLayout(); }
    void SetUp() override
    {
        // Written before the base SetUp runs, as the base does with its own tables. The ids 100,
        // 101 and 300 match worldMapTypeId values of MinimapInfo; 102 has no row here, which the
        // case of the missing picture relies on.
        WriteXml("LoadingScreenInfo.xml", "<R><Screen areaIndex='100' screenFilename='village.dds'/>"
                                          "<Screen areaIndex='101' screenFilename='field.dds'/>"
                                          "<Screen areaIndex='300' screenFilename='start.dds'/>" +
                                              Helps() + "</R>");
        LuaGlueMapTest::SetUp();
        // The base TearDown turns the seamless world off again. The grids set below must agree
        // with the widths and heights in MinimapInfo, 1 by 1 and 2 by 2, or the blocks would pair
        // with the wrong Map entries.
        CGameWorld::Get()->SetSeamlessWorld(true);
        CGameWorld::Get()->GetSeamlessWorld()->SetAreaGrid(0, 1, 1);
        CGameWorld::Get()->GetSeamlessWorld()->SetAreaGrid(1, 2, 2);
    }
    void StartAt(int32_t area, float x, float y)
    {
        SCurrentMapInfo map;
        map.areaIndex = area;
        map.startPos[0] = x;
        map.startPos[1] = y;
        m_info->SetCurrentMapInfo(map);
    }
    std::string Picture() const
    {
        return dynamic_cast<UIWallpaper*>(frame->FindControl("UIWallpaper", "screen"))->GetWallpaper().GetFileName();
    }
    // The reports of the calls. Frames here have no drawing surface (no device), so fitting
    // one to the screen reports "m_surfaceId" as the window's own check; that one is left out.
    std::vector<std::string> Reports()
    {
        // Taking the reports empties the list, so a loop that calls this once per pass compares
        // just that pass's reports.
        std::vector<std::string> reports = TakeReports();
        reports.erase(std::remove(reports.begin(), reports.end(), "m_surfaceId"), reports.end());
        return reports;
    }
    UIStaticText* Help() const
    {
        return dynamic_cast<UIStaticText*>(frame->FindControl("UIStaticTextOptional", "help"));
    }
};

TEST_F(LuaGlueLoadingScreenTest, TheStartBlockChoosesThePictureAndAHelpTextIsPicked)
{
    struct Case
    {
        const char* what;
        int32_t area;
        float x, y;
        const char* picture;
        bool help; // a help text (else empty)
        std::vector<std::string> reports;
        std::vector<std::string> tableReports; // the data's own reports (their texts)
    };
    // The origin lies in the middle of the two by two area: (-100, -100) is block 0, (100, -100)
    // block 1, (-100, 100) block 2 and (100, 100) block 3. For the far start, x = 3.0e9 is past
    // the int32 range and is held to the last column, y = -3.0e9 to the first row, which gives
    // block 1 and field.dds.
    const Case cases[] = {
        {"the first block", 1, -100.0f, -100.0f, "village.dds", true, {}, {}},
        {"the block east of it", 1, 100.0f, -100.0f, "field.dds", true, {}, {}},
        {"a map without a loading screen is the data's fault",
         1,
         -100.0f,
         100.0f,
         "",
         true,
         {"false"},
         {"GetLoadingImageName::areaIndex(102)"}},
        {"a block without a mini-map entry shows no picture", 1, 100.0f, 100.0f, "", true, {}, {}},
        {"a start far outside is held to the last block", 1, 3.0e9f, -3.0e9f, "field.dds", true, {}, {}},
        {"area 0 has no help text", 0, 0.0f, 0.0f, "start.dds", false, {}, {}},
        {"an area the world does not know: block 0, no entry", 7, 0.0f, 0.0f, "", true, {}, {}},
    };
    const std::set<std::string> helps = {"h0", "h1", "h2"};
    for (const Case& c : cases)
    {
        LoadFrame(Layout());
        // A known text beforehand tells a help text that was emptied, as in area 0, from one that
        // was never touched.
        Help()->SetText("keep");
        StartAt(c.area, c.x, c.y);
        EXPECT_EQ(Run("LoadingScreenGage_Init(Frame)"), c.tableReports) << c.what;
        EXPECT_EQ(Picture(), c.picture) << c.what;
        if (c.help)
        {
            EXPECT_EQ(helps.count(Help()->GetText()), 1u) << c.what << ": " << Help()->GetText();
        }
        else
        {
            EXPECT_STREQ(Help()->GetText(), "") << c.what;
        }
        EXPECT_EQ(Reports(), c.reports) << c.what;
        const UIManager* ui = UIManager::Get();
        // The smaller ratio keeps the whole 512 by 256 frame on the screen without distorting it:
        // 1024 by 768 would give min(3, 2) = 2 for both axes.
        const float scale = std::min(static_cast<float>(ui->GetScreenHeight()) / 256.0f,
                                     static_cast<float>(ui->GetScreenWidth()) / 512.0f);
        EXPECT_FLOAT_EQ(frame->GetZoomX(), scale) << c.what;
        EXPECT_FLOAT_EQ(frame->GetZoomY(), scale) << c.what;
    }
    // Every help text turns up over enough loads.
    std::set<std::string> seen;
    StartAt(1, 0.0f, 0.0f);
    // The pick is random, so the loop stops as soon as all three texts were seen. With equal
    // chances, 200 loads miss one of them with a probability near 3 * (2/3)^200, which is
    // practically zero.
    for (int i = 0; i < 200 && seen.size() < helps.size(); ++i)
    {
        Run("LoadingScreenGage_Init(Frame)");
        seen.insert(Help()->GetText());
    }
    EXPECT_EQ(seen, helps);
}

TEST_F(LuaGlueLoadingScreenTest, AMissingControlIsReportedAndNothingChanges)
{
    const std::pair<const char*, const char*> cases[] = {
        {"loadingGage", "pLoadingGage"}, {"screen", "pScreen"}, {"help", "pHelpText"}};
    StartAt(1, -100.0f, -100.0f);
    for (const auto& [without, report] : cases)
    {
        LoadFrame(LoadingLayout(without));
        EXPECT_TRUE(Run("LoadingScreenGage_Init(Frame)").empty()) << without;
        EXPECT_EQ(Reports(), std::vector<std::string>{report}) << without;
        // The zoom still at 1 shows that the controls are looked up before the frame is fitted, so
        // a failed lookup leaves no half-done frame.
        EXPECT_FLOAT_EQ(frame->GetZoomX(), 1.0f) << without;
    }
}

// The same tables with no LoadingHelp row at all, for the case where there is nothing to pick
// from.
class LuaGlueLoadingScreenWithoutHelpTest : public LuaGlueLoadingScreenTest
{
protected:
    std::string Helps() const override { return ""; }
};

TEST_F(LuaGlueLoadingScreenWithoutHelpTest, WithoutHelpTextsTheTextStaysAndNothingIsReported)
{
    // Unlike area 0, which empties the text, an empty help list must leave it as it was.
    Help()->SetText("keep");
    StartAt(1, -100.0f, -100.0f);
    EXPECT_TRUE(Run("LoadingScreenGage_Init(Frame)").empty());
    EXPECT_STREQ(Help()->GetText(), "keep");
    EXPECT_EQ(Picture(), "village.dds");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(LuaGlueLoadingScreenTest, TheSampleLoadingScreenHoldsWhatItsFunctionsFind)
{
    std::ifstream in(SampleDataFolder() + "ui/uixml/LoadingScreenGage.xml", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    LoadFrame(text.str());
    TakeReports(); // the frame's script file is in the script archive, which this folder lacks
    StartAt(1, 100.0f, -100.0f);
    m_info->SetLoadingProgress(40.0f);
    EXPECT_EQ(Run("LoadingScreenGage_Init(Frame); UpdataLoadingGage(Frame)"), std::vector<std::string>{});
    EXPECT_EQ(Reports(), std::vector<std::string>{});
    EXPECT_EQ(Picture(), "field.dds");
}
} // namespace
