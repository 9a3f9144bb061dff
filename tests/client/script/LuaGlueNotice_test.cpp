// The windows that show themselves for a while and the server's pictures: the logo's scale,
// the subtitle's five seconds, the area notice and the brief tooltip fading on a clock that
// wraps past 2^32 ms, the tooltip's text and place, and the server image windows' timers.
#include "LuaGlueTestHarness.h"
#include "../ui/core/UiWidgetTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueNotice.h"
#include "client/script/LuaGlueServerImage.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/world/GameWorld.h"

#include <cstdint>

namespace
{
// A start 1.5 s before the clock wraps: every step below crosses 2^32 ms.
constexpr uint32_t kNoticeTestStart = 0xFFFFFFFFu - 1500u;

// One layout holds the controls of all the windows tested here, so each test runs its script
// functions on the same kind of frame. The clock is s_now, which tests move with At; nothing
// advances it between two calls.
class LuaGlueNoticeTest : public LuaGlueTest
{
protected:
    // The tables are written in the constructor because it runs before SetUp, which enters the
    // zone. Meadow (3) has a size and a show time longer than the fade; Cave (4) has a zero size
    // and a show time shorter than it. Image 5 belongs to the tests that fade and image 6 to the
    // one that does not.
    LuaGlueNoticeTest()
    {
        WriteXml("LocalAreaInfo.xml", "<R><AreaInfoPos posX='0.5' posY='0.25'/>"
                                      "<AreaInfo name='Meadow' nameID='3' wallpapername='areas\\meadow.dds' "
                                      "showtime='6000' width='200' height='50'/>"
                                      "<AreaInfo name='Cave' nameID='4' wallpapername='areas\\cave.dds' "
                                      "showtime='800' width='0' height='0'/></R>");
        WriteXml("ServerImageInfo.xml", "<R><Image id='5' image='tutor\\one.dds' uiType='1'/>"
                                        "<Image id='6' image='tutor\\two.dds' uiType='0'/></R>");
        // Model 7 is of the NPC kind "Beast".
        WriteXml("ModelsInfo.xml", LuaGlueModelsTable({{7, 1}}));
        WriteXml("ModelsTypeInfo.xml", "<R><ModelsType typeId='1' typeName='Beast'/></R>");
    }
    std::string Layout() const override
    {
        return "<UIXmlFrame name='notice' x='0' y='0' width='256' height='64'>"
               "<Object class='UIWallpaper' name='AreaInfo' x='0' y='0' width='120' height='30'/>"
               "<Object class='UIWallpaperTiled' name='bg' x='0' y='0' width='10' height='10'/>"
               "<Object class='UIStaticTextMultilineNoScrollOptional' name='name' x='4' y='3' width='10' "
               "height='40'><UIStaticText/></Object>"
               "<Object class='UIWallpaper' name='Tutor_Img' x='0' y='0' width='100' height='100'/>"
               "<Object class='UIWallpaper' name='Tutor_full_Img' x='0' y='0' width='100' height='100'/>"
               "</UIXmlFrame>";
    }
    // The tooltip's kind words: kind 0 shows "Monster" and kind 6 shows "Player" in the tooltip
    // test below.
    std::vector<std::pair<int, std::string>> Messages() const override { return {{112, "Monster"}, {118, "Player"}}; }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        // Drops whatever entering the zone reported, so a later TakeReports holds the test's own
        // reports only.
        ClearReports();
    }
    // True (and the frame forgotten) once the frame has deleted itself.
    bool Gone()
    {
        // A window that deletes itself stays listed until the flush, so the flush must come before
        // the check.
        UIManager::Get()->FlushDeletedWindows();
        if (UIManager::Get()->IsWindowListed(frame))
            return false;
        // The pointer would otherwise dangle. After a true result a test has to call LoadFrame
        // before it uses the frame again.
        frame = nullptr;
        return true;
    }
    // The unsigned sum wraps: At(5000) sets the clock to 3499, a smaller number than the start.
    // Timers pass these tests only if they work with the unsigned difference, not by comparing
    // times directly.
    void At(uint32_t elapsed) { s_now = kNoticeTestStart + elapsed; }
    // The brief tooltip's name control, refreshed for an object of the world (of level 12 when it
    // has a status record) chosen as the selection.
    UIStaticTextMultilineNoScrollOptional* BriefTooltipOf(uint64_t id, int32_t kind, const char* name, int32_t model,
                                                          bool withStatus)
    {
        // Adding must succeed, so each call within a test needs an id of its own.
        EXPECT_TRUE(CGameWorld::Get()->AddObject(id, kind, name));
        CGameWorld::Get()->FindObject(id)->modelId = model;
        if (withStatus)
        {
            SObjectStatus status;
            // 0x10C is 268, yet the tooltip shows level 12, the value of the low byte 0x0C: the
            // higher bit must not leak into the level.
            status.head = 0x10C;
            m_info->SetObjectStatus(static_cast<int64_t>(id), status);
        }
        // The refresh is given no object, only the frame, so the selection has to be set before
        // it.
        m_info->SetSelectedObjectId(static_cast<int64_t>(id));
        EXPECT_TRUE(Run("objectBriefTooltip_Refresh(Frame)").empty());
        return dynamic_cast<UIStaticTextMultilineNoScrollOptional*>(
            frame->FindControl("UIStaticTextMultilineNoScrollOptional", "name"));
    }
};

TEST_F(LuaGlueNoticeTest, TheLogoFillsTheScreenKeepingItsShape)
{
    UIManager* ui = UIManager::Get();
    Run("Logo_Init(Frame)");
    // The smaller ratio wins, so the whole logo stays visible. On a 1024 x 768 screen, for
    // example, 768 / 64 = 12 and 1024 / 256 = 4 give a zoom of 4 on both axes.
    const float scale =
        std::min(static_cast<float>(ui->GetScreenHeight()) / 64.0f, static_cast<float>(ui->GetScreenWidth()) / 256.0f);
    EXPECT_FLOAT_EQ(frame->GetZoomX(), scale);
    EXPECT_FLOAT_EQ(frame->GetZoomY(), scale);
}

TEST_F(LuaGlueNoticeTest, TheSubtitleStaysFiveSeconds)
{
    // The limit is exclusive: at exactly 5000 ms the window is still there, and one millisecond
    // later it is gone.
    const std::pair<uint32_t, bool> cases[] = {{0, false}, {5000, false}, {5001, true}};
    for (const auto& [elapsed, gone] : cases)
    {
        // A fresh frame for each case, as the case before may have ended with the frame deleted.
        LoadFrame(Layout());
        At(0);
        Run("notifySubtitles_Init()");
        At(elapsed);
        Run("notifySubtitles_Update(Frame)");
        EXPECT_EQ(Gone(), gone) << elapsed;
    }
}

TEST_F(LuaGlueNoticeTest, TheAreaNoticeFadesOverItsLastTwoSeconds)
{
    m_info->SetCurrentLocalArea(std::vector<int32_t>{3}.data());
    struct Case
    {
        uint32_t elapsed;
        float alpha;
        bool gone;
    };
    // With a show time of 6000 the alpha is (6000 - elapsed) / 2000, held at 1 until 4000: at 5000
    // it is 0.5. The last row puts the clock one millisecond before the start, which in unsigned
    // arithmetic is the longest possible elapsed time, so the notice must go.
    const Case cases[] = {{0, 1.0f, false},       {4000, 1.0f, false}, {5000, 0.5f, false},
                          {5999, 0.0005f, false}, {6000, 0.0f, true},  {0xFFFFFFFFu, 0.0f, true}};
    for (const Case& c : cases)
    {
        LoadFrame(Layout());
        At(0);
        Run("notifyAreaInfo_Init(Frame)");
        At(c.elapsed);
        Run("notifyAreaInfo_Update(Frame)");
        // The alpha of a row that ends with the frame gone is not compared.
        if (!c.gone)
        {
            EXPECT_NEAR(LuaGlue::NoticeAreaAlpha(), c.alpha, 1e-4) << c.elapsed;
        }
        EXPECT_EQ(Gone(), c.gone) << c.elapsed;
    }
    // A show time shorter than the fade fades from the start.
    m_info->SetCurrentLocalArea(std::vector<int32_t>{4}.data());
    LoadFrame(Layout());
    At(0);
    Run("notifyAreaInfo_Init(Frame)");
    At(400);
    Run("notifyAreaInfo_Update(Frame)");
    // (800 - 400) / 2000 = 0.2. The fade keeps its length of 2000 ms, so by the same rule this
    // notice starts at 0.4 and never reaches full strength.
    EXPECT_NEAR(LuaGlue::NoticeAreaAlpha(), 0.2f, 1e-4);
    EXPECT_FALSE(Gone());
}

TEST_F(LuaGlueNoticeTest, TheAreaNoticeIsPlacedByItsRecord)
{
    UIManager* ui = UIManager::Get();
    m_info->SetCurrentLocalArea(std::vector<int32_t>{3}.data());
    Run("notifyAreaInfo_Refresh(Frame)");
    UIWallpaper* picture = dynamic_cast<UIWallpaper*>(frame->FindControl("UIWallpaper", "AreaInfo"));
    EXPECT_EQ(picture->GetWallpaper().GetFileName(), std::string("areas\\meadow.dds"));
    EXPECT_EQ(frame->GetWidth(), 200);
    EXPECT_EQ(picture->GetHeight(), 50);
    // posX 0.5 places the centre of the 200-pixel notice, hence minus 100, whereas posY 0.25
    // places its top edge.
    EXPECT_EQ(frame->GetX(), ui->GetScreenWidth() / 2 - 100);
    EXPECT_EQ(frame->GetY(), static_cast<int>(static_cast<float>(ui->GetScreenHeight()) * 0.25f));
    // Without a size the picture's own is taken; an area without record changes nothing.
    m_info->SetCurrentLocalArea(std::vector<int32_t>{4}.data());
    Run("notifyAreaInfo_Refresh(Frame)");
    EXPECT_EQ(frame->GetWidth(), 200) << "the picture kept the size of the last record";
    LoadFrame(Layout());
    Run("notifyAreaInfo_Refresh(Frame)");
    // The reloaded picture is back at the 120 pixels of the layout, which the zero width of record
    // 4 leaves in force.
    EXPECT_EQ(frame->GetWidth(), 120);
    EXPECT_EQ(frame->GetX(), ui->GetScreenWidth() / 2 - 60);
    m_info->SetCurrentLocalArea(std::vector<int32_t>{77}.data());
    LoadFrame(Layout());
    Run("notifyAreaInfo_Refresh(Frame)");
    // Area 77 is in no record: the frame keeps the layout's width, and this is not reported.
    EXPECT_EQ(frame->GetWidth(), 256);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{});
}

TEST_F(LuaGlueNoticeTest, TheBriefTooltipHoldsASecondThenFades)
{
    struct Case
    {
        uint32_t elapsed;
        float alpha;
        bool gone;
    };
    // Full for 1000 ms, then a fade of 2000 ms: at 2000 the alpha is 1 - 1000 / 2000 = 0.5. Unlike
    // the subtitle, the end is inclusive, so at exactly 3000 the frame is gone.
    const Case cases[] = {{999, 1.0f, false}, {1000, 1.0f, false}, {2000, 0.5f, false}, {3000, 0.0f, true}};
    for (const Case& c : cases)
    {
        LoadFrame(Layout());
        At(0);
        Run("objectBriefTooltip_Init(Frame)");
        At(c.elapsed);
        Run("objectBriefTooltip_Update(Frame)");
        if (!c.gone)
        {
            EXPECT_FLOAT_EQ(LuaGlue::NoticeBriefAlpha(), c.alpha) << c.elapsed;
        }
        EXPECT_EQ(Gone(), c.gone) << c.elapsed;
    }
    // Reset at 2.5 s: fully shown again, and for another second.
    LoadFrame(Layout());
    At(0);
    Run("objectBriefTooltip_Init(Frame)");
    At(2500);
    // At 2500 the update alone would leave an alpha of 0.25; the reset in the same script must
    // bring it back to 1.
    Run("objectBriefTooltip_Update(Frame); objectBriefTooltip_ResetFadeTime(Frame)");
    EXPECT_FLOAT_EQ(LuaGlue::NoticeBriefAlpha(), 1.0f);
    // 900 ms after the reset, still within the hold. Counted from the first start, 3400 would be
    // past the end and the frame gone.
    At(3400);
    Run("objectBriefTooltip_Update(Frame)");
    EXPECT_FLOAT_EQ(LuaGlue::NoticeBriefAlpha(), 1.0f);
    EXPECT_FALSE(Gone());
}

TEST_F(LuaGlueNoticeTest, TheBriefTooltipNamesTheObjectWithLevelAndKind)
{
    UIManager* ui = UIManager::Get();
    struct Case
    {
        uint64_t id;
        int32_t kind;
        const char* name;
        bool status;
        int32_t model;
        const char* text;
    };
    // The second row has no status record, so the level line is left out. Its name contains a
    // colour code and a line break, which must appear as plain text: "/@" is put in after the "^"
    // and after the "/". It also has model 7 but shows no "Beast", since the model's kind name is
    // for NPCs alone.
    const Case cases[] = {
        {0x501, 0, "Wolf", true, 0, "Wolf/n^#ffffffLv.12/n^#ff0000Monster"},
        {0x502, 6, "Bad^#ff0000guy/n", false, 7, "Bad^/@#ff0000guy//@n/n^#00ffffPlayer"},
        {0x503, 9, "", false, 7, ""},
        // An NPC's kind name (by its model) follows its kind.
        {0x504, 0, "Boar", true, 7, "Boar/n^#ffffffLv.12/n^#ff0000Monster ^#ffffffBeast"},
    };
    for (const Case& c : cases)
    {
        UIStaticTextMultilineNoScrollOptional* name = BriefTooltipOf(c.id, c.kind, c.name, c.model, c.status);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::string(name->GetText()), c.text) << c.name;
        // The name sits at (4, 3) in the layout, so 8 and 6 are its margins on both sides. The
        // frame and its background follow the size of the text, and the place on the screen is
        // worked out from that new size.
        const int width = name->GetWidth() + 8;
        const int height = name->GetHeight() + 6;
        EXPECT_EQ(frame->GetWidth(), width);
        EXPECT_EQ(frame->GetX(), ui->AlignRight(width, 6) + 5);
        EXPECT_EQ(frame->GetY(), ui->AlignBottom(height, 110) + 7);
        EXPECT_EQ(frame->FindControl("UIWallpaperTiled", "bg")->GetHeight(), height);
    }
}

// The sample tooltip's name is sized to its widest line: each line of the text stays one line,
// whichever of them is the widest.
TEST_F(LuaGlueNoticeTest, TheSampleBriefTooltipWrapsNoneOfItsLines)
{
    // The tooltip's sizing and its name's layout measure alike, a width a letter.
    RecordingPainter painter;
    // The measurer is process-wide and must be in place before the layout is loaded and the text
    // laid out.
    FlexibleUIString::SetMeasurer([](const char* text, int numBytes, const UIFont& font) {
        TextSize size{0, 0};
        GetUIPaintRecorder()->Measure(text, numBytes, font, size);
        return size;
    });
    LoadFrame(LuaGlueSampleLayout("ObjectBriefTooltip.xml"));
    struct Case
    {
        uint64_t id;
        const char* name;
        int32_t model;
        size_t lines;
    };
    // Three lines are the name, the level and the kind. A name control narrower than its widest
    // line would wrap that line and raise the count.
    const Case cases[] = {
        {0x601, "Wolf", 0, 3},
        {0x602, "Boar", 7, 3},                        // the kind line the widest
        {0x603, "A wanderer of the far hills", 7, 3}, // the name the widest
    };
    for (const Case& c : cases)
    {
        UIStaticTextMultilineNoScrollOptional* name = BriefTooltipOf(c.id, 0, c.name, c.model, true);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GetRichText().GetLineCount(), c.lines) << c.name;
    }
    // Takes the test's measurer out again, so later tests do not measure through a painter that no
    // longer exists.
    FlexibleUIString::SetMeasurer(nullptr);
}

TEST_F(LuaGlueNoticeTest, TheFullServerImageHoldsASecondThenFadesAcrossTheWrap)
{
    m_info->GetServerImageRequest()->imageId = 5;
    m_info->GetServerImageRequest()->value = 5000;
    struct Case
    {
        uint32_t elapsed;
        float alpha;
        bool closed;
    };
    // After the hold of 1000 ms the fade takes the rest of the requested 5000: at 3000 the alpha
    // is 1 - 2000 / 4000 = 0.5. The fade's length thus depends on the request, unlike the brief
    // tooltip's.
    const Case cases[] = {{500, 1.0f, false}, {1000, 1.0f, false}, {3000, 0.5f, false}, {5000, 0.0f, true}};
    for (const Case& c : cases)
    {
        // The frame is not reloaded between cases, because this window ends with a CloseWindow
        // call and does not delete itself. Init alone has to restart the timer.
        At(0);
        Run("serverImageFull_Init(Frame)");
        EXPECT_EQ(dynamic_cast<UIWallpaper*>(frame->FindControl("UIWallpaper", "Tutor_full_Img"))
                      ->GetWallpaper()
                      .GetFileName(),
                  std::string("tutor\\one.dds"));
        // Forgets earlier calls, so a CloseWindow found below comes from this update.
        UIManager::Get()->ClearCalls();
        At(c.elapsed);
        Run("serverImageFull_Update(Frame)");
        EXPECT_EQ(UiCalled("CloseWindow", UIID_SERVER_IMAGE_FULL), c.closed) << c.elapsed;
        if (!c.closed)
        {
            EXPECT_FLOAT_EQ(LuaGlue::ServerImageFullAlpha(), c.alpha) << c.elapsed;
        }
    }
}

TEST_F(LuaGlueNoticeTest, AShortServerImageShowsUnchangedUntilItsTime)
{
    for (const char* window : {"serverImage", "serverImageFull"})
    {
        m_info->GetServerImageRequest()->imageId = 6;
        m_info->GetServerImageRequest()->value = 800;
        At(0);
        Run(std::string(window) + "_Init(Frame)");
        const int32_t uiid = std::string(window) == "serverImage" ? UIID_SERVER_IMAGE : UIID_SERVER_IMAGE_FULL;
        // The end is inclusive: open at 799, closed at 800. The request is shorter than the
        // one-second hold, and the alpha stays 1 even on the closing step.
        for (const auto& step : {std::pair<uint32_t, bool>{799, false}, {800, true}})
        {
            UIManager::Get()->ClearCalls();
            At(step.first);
            Run(std::string(window) + "_Update(Frame)");
            EXPECT_EQ(UiCalled("CloseWindow", uiid), step.second) << window << " " << step.first;
            EXPECT_FLOAT_EQ(LuaGlue::ServerImageFullAlpha(), 1.0f);
        }
    }
    // An id without record keeps the timer: the window still closes at the old time.
    m_info->GetServerImageRequest()->imageId = 99;
    m_info->GetServerImageRequest()->value = 100000;
    // The timer still runs from 0 for 800 ms. Had this Init taken the new request, the window
    // would stay open until 100500.
    At(500);
    Run("serverImage_Init(Frame)");
    UIManager::Get()->ClearCalls();
    At(800);
    Run("serverImage_Update(Frame)");
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_SERVER_IMAGE));
}
} // namespace

namespace
{
TEST_F(LuaGlueNoticeTest, ASecondServerImageRequestRestartsTheHold)
{
    m_info->GetServerImageRequest()->imageId = 5;
    m_info->GetServerImageRequest()->value = 5000;
    At(0);
    Run("serverImageFull_Init(Frame)");
    At(3000);
    Run("serverImageFull_Update(Frame)");
    EXPECT_FLOAT_EQ(LuaGlue::ServerImageFullAlpha(), 0.5f);
    // A second Init with the clock at 3000 must reset both the alpha and the start time.
    Run("serverImageFull_Init(Frame)");
    EXPECT_FLOAT_EQ(LuaGlue::ServerImageFullAlpha(), 1.0f);
    // 900 ms into the new hold; measured from the first start the alpha would be 1 - 2900 / 4000 =
    // 0.275.
    At(3900);
    Run("serverImageFull_Update(Frame)");
    EXPECT_FLOAT_EQ(LuaGlue::ServerImageFullAlpha(), 1.0f);
    UIManager::Get()->ClearCalls();
    // The new end is 3000 + 5000 = 8000. The old one at 5000 has passed without counting.
    At(7999);
    Run("serverImageFull_Update(Frame)");
    EXPECT_FALSE(UiCalled("CloseWindow", UIID_SERVER_IMAGE_FULL));
    At(8000);
    Run("serverImageFull_Update(Frame)");
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_SERVER_IMAGE_FULL));
}
} // namespace
