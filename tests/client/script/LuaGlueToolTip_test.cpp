// The tooltip builder over the sample tooltip layout: text and skill tooltips, the item
// sections stacked from the top with their number formats, the option and socket walks, the
// price only at the merchant, the restriction words, and the layout running out of lines.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/UIWallpaperToggle.h"
#include "client/net/GameProxy.h"
#include "client/ui/core/UIManager.h"
#include "client/util/DataPath.h"

namespace
{
using DynamicText = UIStaticTextMultilineOptionalDynamicSize;

class LuaGlueToolTipTest : public LuaGlueTest
{
protected:
    // The tables are written in the constructor because gtest runs it before SetUp, so the files
    // are in place when the set-up starts.
    LuaGlueToolTipTest()
    {
        // Option type 1 is "Might" and type 2 is "Grace". The value 5 of type 1 leads to item 950,
        // the jewel whose picture a socket can show.
        WriteXml("inherit.xml", "<R><Inherit typeID='1' typeName='a' desc='Might'>"
                                "<soketItemTypeID value='5' itemTypeID='950'/></Inherit>"
                                "<Inherit typeID='2' typeName='b' desc='Grace'/></R>");
        // Series 0 has no name to show; 1 has.
        WriteXml("ItemSubjectInfo.xml",
                 "<R><series typeID='0' typeName=''/><series typeID='1' typeName='Forest'/></R>");
        // Met requirements green, unmet ones and restrictions red, options blue.
        WriteXml("ColorTableInfo.xml",
                 "<R><ColorTable TypeID='0' ColorIndex='0'/><ColorTable TypeID='7' ColorIndex='1'/>"
                 "<ColorTable TypeID='19' ColorIndex='2'/>"
                 "<ColorIndex Index='0' Red='0' Green='200' Blue='0'/>"
                 "<ColorIndex Index='1' Red='220' Green='0' Blue='0'/>"
                 "<ColorIndex Index='2' Red='0' Green='0' Blue='230'/></R>");
    }
    // Item 300 has a name and no restriction; 301 adds a level, a description, two sockets and a
    // series. Items 400 to 402 differ in price and 410 to 414 in the three permission flags.
    std::string Items() const override
    {
        return "<Item id='111' type='1' name='sword' imageName='sword.dds' durable='5000' skillId='0'/>"
               "<Item id='300' type='1' name='plain' isSell='1' isExchange='1' isDiscard='1'/>"
               "<Item id='301' type='1' name='blade' level='12' jobClassType='1' isSell='1' isExchange='1' "
               "isDiscard='1' desc='A sharp blade.' maxEnchantCount='2' series='1'/>"
               "<Item id='950' type='103' name='jewel' imageName='jewel.dds' smallImageName='jewel_s.dds'/>"
               // prices
               "<Item id='400' type='1' name='a' price='123450'/><Item id='401' type='1' name='b' price='50000'/>"
               "<Item id='402' type='1' name='c' price='9990'/>"
               // restriction flags
               "<Item id='410' type='1' name='d' isSell='1' isExchange='0' isDiscard='1'/>"
               "<Item id='411' type='1' name='e' isSell='0' isExchange='0' isDiscard='0'/>"
               "<Item id='412' type='1' name='f' isSell='0' isExchange='1' isDiscard='1'/>"
               "<Item id='413' type='1' name='g' isSell='1' isExchange='0' isDiscard='0'/>"
               "<Item id='414' type='1' name='h' isSell='1' isExchange='1' isDiscard='1'/>";
    }
    std::string Layout() const override { return LuaGlueSampleLayout("UIToolTip.xml"); }
    SItemData Item(int32_t typeId)
    {
        SItemData item;
        item.typeId = typeId;
        item.itemType = 1;
        return item;
    }
    // Kind 1 asks for an item tooltip and kind 0 for plain text. Script errors aren't returned
    // here; they stay in the report list, where TakeReports finds them.
    void Show(const SItemData& item)
    {
        m_info->GetTooltipRequest().kind = 1;
        m_info->GetTooltipRequest().item = item;
        Run("InitToolTip(Frame)");
    }
    UIWindow* Control(const char* cls, const char* name) { return frame->FindControl(cls, name); }
    UIWindow* Section(const char* name) { return Control("UIWallpaper", name); }
    std::string Text(const char* name)
    {
        if (auto* one = dynamic_cast<UIStaticTextOptional*>(Control("UIStaticTextOptional", name)))
            return one->GetText();
        auto* many = dynamic_cast<DynamicText*>(Control("UIStaticTextMultilineOptionalDynamicSize", name));
        return many ? many->GetText() : "<none>";
    }
    bool Shown(const char* cls, const char* name)
    {
        UIWindow* w = Control(cls, name);
        return w && w->IsShowed();
    }
    static constexpr const char* kSections[] = {"ItemTitleSection", "RequiredSection",    "StatusSection",
                                                "SoketSlotSection", "DescriptionSection", "PriceSection",
                                                "RestrictSection"};
};

TEST_F(LuaGlueToolTipTest, ATextTooltipShowsTheTextAloneAtItsSizeWithTheMargins)
{
    m_info->GetTooltipRequest().kind = 0;
    m_info->GetTooltipRequest().text = "Open the map";
    EXPECT_TRUE(Run("InitToolTip(Frame)").empty());
    UIWindow* text = Control("UIStaticTextMultilineOptionalDynamicSize", "MainDescription");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsShowed());
    EXPECT_EQ(Text("MainDescription"), "Open the map");
    for (const char* section : kSections)
        EXPECT_FALSE(Section(section)->IsShowed()) << section;
    UIWindow* board = Section("mainBoard");
    EXPECT_EQ(board->GetWidth(), text->GetWidth());
    EXPECT_EQ(board->GetHeight(), text->GetHeight());
    // The board's offset is the margin and applies on both sides, hence twice: an offset of 6
    // makes the frame 12 wider than the text.
    EXPECT_EQ(frame->GetWidth(), text->GetWidth() + 2 * board->GetX());
    EXPECT_EQ(frame->GetHeight(), text->GetHeight() + 2 * board->GetY());
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueToolTipTest, AnItemWithOnlyANameIsTheTitleTall)
{
    Show(Item(300));
    UIWindow* name = Control("UIStaticTextMultilineOptionalDynamicSize", "ItemName");
    EXPECT_EQ(Text("ItemName"), "plain");
    EXPECT_FALSE(Shown("UIStaticTextOptional", "enhanceGrade"));
    EXPECT_FALSE(Shown("UIStaticTextOptional", "classification"));
    // Each section ends with a gap of 10, and the board drops the last one. A name 16 high, for
    // example, gives a title section of 26 and a board of 16.
    EXPECT_EQ(Section("mainBoard")->GetHeight(), name->GetHeight()) << "the last gap is taken off again";
    EXPECT_EQ(Section("ItemTitleSection")->GetHeight(), name->GetHeight() + 10);
    for (const char* hidden :
         {"StatusSection", "SoketSlotSection", "DescriptionSection", "PriceSection", "RestrictSection"})
        EXPECT_FALSE(Section(hidden)->IsShowed()) << hidden;
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueToolTipTest, SectionsStackInOrderWithTheGapBetween)
{
    SItemData item = Item(301);
    item.enhanceGrade = 3;
    item.durability = 1234;
    item.maxDurability = 5000;
    // The three numbers are the option type, its value and its kind: 0 is a base value, 1 a bonus
    // and 2 a jewel in a socket. This one becomes "Might 10".
    item.optionBlock.options[0] = {1, 10, 0};
    Show(item);
    EXPECT_EQ(Text("enhanceGrade"), " + 3");
    EXPECT_EQ(Control("UIStaticTextOptional", "enhanceGrade")->GetX(),
              Control("UIStaticTextMultilineOptionalDynamicSize", "ItemName")->GetWidth());
    EXPECT_EQ(Text("requiredLevel"), "text 13112") << "the label and the level with no separator";
    EXPECT_EQ(Text("classification"), "Forest");
    // Durability is shown in hundreds with the rest cut off: 1234 becomes 12 and 5000 becomes 50.
    EXPECT_EQ(Text("durability"), "text 134  12 / 50");
    EXPECT_EQ(Text("description"), "A sharp blade.");
    // Each section has to begin where the one before ended, so y grows by the full heights, gaps
    // included. The socket section takes part although no option is a jewel, since item 301 has
    // two sockets.
    int y = 0;
    for (const char* name :
         {"ItemTitleSection", "RequiredSection", "StatusSection", "SoketSlotSection", "DescriptionSection"})
    {
        UIWindow* section = Section(name);
        EXPECT_TRUE(section->IsShowed()) << name;
        EXPECT_EQ(section->GetY(), y) << name;
        y += section->GetHeight();
    }
    EXPECT_EQ(Section("mainBoard")->GetHeight(), y - 10);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueToolTipTest, TheRequiredLevelIsColouredByThePlayersLevel)
{
    auto colour = [&](const char* cls, const char* name) {
        UIFont font;
        if (auto* one = dynamic_cast<UIStaticTextOptional*>(Control(cls, name)))
            one->GetFont(font);
        else if (auto* many = dynamic_cast<DynamicText*>(Control(cls, name)))
            many->GetFont(font);
        return std::vector<int>{font.m_color[0], font.m_color[1], font.m_color[2]};
    };
    SItemData item = Item(301);
    item.optionBlock.options[0] = {1, 10, 0};
    Show(item);
    // An unmet requirement uses colour entry 7, which leads to index 1 and so to 220, 0, 0.
    // Options go through entry 19 to index 2, the blue.
    EXPECT_EQ(colour("UIStaticTextOptional", "requiredLevel"), (std::vector<int>{220, 0, 0}))
        << "a new player is below level 12";
    EXPECT_EQ(colour("UIStaticTextMultilineOptionalDynamicSize", "status_0"), (std::vector<int>{0, 0, 230}));
    // Level 12 equals the requirement of item 301, so an equal level counts as met and entry 0
    // gives green.
    m_info->SetCombatLevel(12, 0);
    Show(item);
    EXPECT_EQ(colour("UIStaticTextOptional", "requiredLevel"), (std::vector<int>{0, 200, 0}));
}

// A bonus joins a line only if a base option of its type came earlier. In the first case the bonus
// 5 of type 1 lands beside "Might 10", while the bonus of type 2 has no base and takes a line of
// its own. In the second the bonus comes first, so both get lines.
TEST_F(LuaGlueToolTipTest, OptionLinesPutBonusesBesideTheirBaseLine)
{
    struct
    {
        const char* what;
        // Zero values and kind 2 make no line, and type 0 ends the walk: in the third case only
        // {2, 6, 0} is shown, and {1, 9, 0} after the end is never reached. Type 77 isn't in the
        // table and gets the fallback name.
        std::vector<SItemOption> options;
        std::vector<std::string> lines;      // status_0, status_1 ...
        std::vector<std::string> additional; // "" where the additional line is hidden
    } cases[] = {
        {"base, its bonus, another bonus", {{1, 10, 0}, {1, 5, 1}, {2, 3, 1}}, {"Might 10", "Grace + 3"}, {" + 5", ""}},
        {"a bonus before its base", {{1, 5, 1}, {1, 10, 0}}, {"Might + 5", "Might 10"}, {"", ""}},
        {"zero values, sockets and an end", {{1, 0, 0}, {2, 4, 2}, {2, 6, 0}, {0, 0, 0}, {1, 9, 0}}, {"Grace 6"}, {""}},
        {"an unknown option", {{77, 2, 0}}, {"not exist status 2"}, {""}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SItemData item = Item(300);
        for (size_t i = 0; i < c.options.size(); ++i)
            item.optionBlock.options[i] = c.options[i];
        Show(item);
        for (size_t k = 0; k < c.lines.size(); ++k)
        {
            const std::string status = "status_" + std::to_string(k);
            const std::string additional = "additional_status_" + std::to_string(k);
            EXPECT_TRUE(Shown("UIStaticTextMultilineOptionalDynamicSize", status.c_str()));
            EXPECT_EQ(Text(status.c_str()), c.lines[k]);
            EXPECT_EQ(Shown("UIStaticTextOptional", additional.c_str()), !c.additional[k].empty());
            if (!c.additional[k].empty())
            {
                EXPECT_EQ(Text(additional.c_str()), c.additional[k]);
                UIWindow* line = Control("UIStaticTextMultilineOptionalDynamicSize", status.c_str());
                EXPECT_EQ(Control("UIStaticTextOptional", additional.c_str())->GetX(), line->GetX() + line->GetWidth());
            }
        }
        // The same frame serves all cases, so lines used by an earlier case must be hidden again:
        // status_1 is filled in the second case and has to be gone in the third.
        for (size_t k = c.lines.size(); k < 20; ++k)
            EXPECT_FALSE(Shown("UIStaticTextMultilineOptionalDynamicSize", ("status_" + std::to_string(k)).c_str()));
        EXPECT_TRUE(Section("StatusSection")->IsShowed());
    }
}

TEST_F(LuaGlueToolTipTest, MoreBaseOptionsThanLinesAreReportedAndTheRestIsComplete)
{
    SItemData item = Item(300);
    // The values run from 1 to 21, one base option more than the 20 lines status_0 to status_19.
    // The last line holds the value 20; the value 21 finds no line and makes the single report.
    for (int i = 0; i < 21; ++i)
        item.optionBlock.options[i] = {1, i + 1, 0};
    TakeReports();
    Show(item);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"FALSE"});
    EXPECT_EQ(Text("status_19"), "Might 20");
    EXPECT_TRUE(Section("StatusSection")->IsShowed());
}

TEST_F(LuaGlueToolTipTest, SocketsShowTheRecordsSlotsAndTheJewelsInThem)
{
    SItemData item = Item(301);
    // Kind 2 with type 1 and value 5 matches the socket entry for item 950, so slot 0 gets that
    // jewel's picture.
    item.optionBlock.options[0] = {1, 5, 2};
    Show(item);
    EXPECT_TRUE(Section("SoketSlotSection")->IsShowed());
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(Section(("soketSlot_" + std::to_string(n)).c_str())->IsShowed(), n < 2) << n;
    UIWindow* slot0 = Section("soketSlot_0");
    auto* image = dynamic_cast<UIWallpaperToggle*>(slot0->FindControl("UIWallpaperToggle", "soketImage"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->GetWallpaperMode()) << "the jewel's picture";
    EXPECT_EQ(
        std::string(
            dynamic_cast<UIStaticTextOptional*>(slot0->FindControl("UIStaticTextOptional", "soketText"))->GetText()),
        "Might + 5");
    auto* image1 =
        dynamic_cast<UIWallpaperToggle*>(Section("soketSlot_1")->FindControl("UIWallpaperToggle", "soketImage"));
    EXPECT_FALSE(image1->GetWallpaperMode()) << "an empty socket";

    // Seven jewels meet six slot controls, so one is left over and one report is made.
    for (int i = 0; i < 7; ++i)
        item.optionBlock.options[i] = {2, i + 1, 2};
    TakeReports();
    Show(item);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"FALSE"}) << "one jewel more than slots, reported";
    Show(Item(300));
    EXPECT_FALSE(Section("SoketSlotSection")->IsShowed()) << "a record without sockets";
}

// The price is split at a thousand. 123450 stands for 12345, shown as 12 and 345; 50000 stands for
// 5000, where the zero rest is left out; 9990 stands for 999, where the thousands are left out.
TEST_F(LuaGlueToolTipTest, ThePriceShowsForAnInventoryItemAtTheMerchant)
{
    struct
    {
        int32_t item; // its "price" attribute is ten times the price
        const char* text;
    } cases[] = {
        {400, "text 135  12text 75 345text 76 "},
        {401, "text 135  5text 75 "},
        {402, "text 135  999text 76 "},
    };
    UIManager* ui = UIManager::Get();
    ui->ShowWindow(UIID_MERCHANT, true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.item);
        SItemData item = Item(c.item);
        // Source kind 11 marks an item held by the inventory. The price needs this and an open
        // merchant window; below, each condition is taken away in turn.
        item.sourceKind = 11;
        Show(item);
        EXPECT_TRUE(Section("PriceSection")->IsShowed());
        EXPECT_EQ(Text("price"), c.text);
        item.sourceKind = 0;
        Show(item);
        EXPECT_FALSE(Section("PriceSection")->IsShowed()) << "not held by the inventory";
    }
    ui->ShowWindow(UIID_MERCHANT, false);
    SItemData item = Item(400);
    item.sourceKind = 11;
    Show(item);
    EXPECT_FALSE(Section("PriceSection")->IsShowed()) << "the merchant is closed";
}

// Text 63 stands for a refused sale, 64 for a refused exchange and 65 for a refused discard. The
// separator belongs to the second and third words, so record 413, which may be sold, starts with "
// / ". Text 66 closes the line for 411, 412 and 413 but isn't expected for 410, where exchange
// alone is refused.
TEST_F(LuaGlueToolTipTest, RestrictionWordsFollowTheFlags)
{
    struct
    {
        int32_t item;     // isSell, isExchange, isDiscard: 410 yes no yes, 411 no no no, 412 no yes yes,
                          // 413 yes no no, 414 yes yes yes
        const char* text; // "" hides the section
    } cases[] = {
        {410, " / text 64"},
        {411, "text 63 / text 64 / text 65text 66"},
        {412, "text 63text 66"},
        {413, " / text 64 / text 65text 66"},
        {414, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.item);
        Show(Item(c.item));
        EXPECT_EQ(Section("RestrictSection")->IsShowed(), *c.text != '\0');
        if (*c.text)
        {
            EXPECT_EQ(Text("restrict"), c.text);
        }
    }
}

TEST_F(LuaGlueToolTipTest, SkillsShowTheirTextAndEmptySlotsNothing)
{
    // Item type 100 makes the request a skill: typeId names it, and count is the second argument
    // of MakeSkillTooltip in the expected text.
    SItemData skill;
    skill.typeId = 10;
    skill.itemType = 100;
    skill.count = 2;
    Show(skill);
    const std::string expected = m_info->MakeSkillTooltip(10, 2);
    EXPECT_EQ(Text("MainDescription"), expected);
    EXPECT_TRUE(Shown("UIStaticTextMultilineOptionalDynamicSize", "MainDescription"));
    for (const char* section : kSections)
        EXPECT_FALSE(Section(section)->IsShowed()) << section;
    UIWindow* text = Control("UIStaticTextMultilineOptionalDynamicSize", "MainDescription");
    EXPECT_EQ(frame->GetWidth(), text->GetWidth() + 12);

    SItemData empty;
    // Item type 96 is an empty slot. The skill text shown before must vanish and the board shrinks
    // to nothing, which leaves the frame with just its two margins, 12 by 12.
    empty.itemType = 96;
    Show(empty);
    EXPECT_FALSE(Shown("UIStaticTextMultilineOptionalDynamicSize", "MainDescription"));
    EXPECT_EQ(Section("mainBoard")->GetWidth(), 0);
    EXPECT_EQ(Section("mainBoard")->GetHeight(), 0);
    EXPECT_EQ(frame->GetWidth(), 12);
    EXPECT_EQ(frame->GetHeight(), 12);
}

TEST_F(LuaGlueToolTipTest, HoveringAnItemBuildsTheTooltipThroughTheWindowsScript)
{
    // The interface folders of the sample data for this test only.
    struct SSampleInterface
    {
        // The former paths are read before they are replaced, and the destructor puts them back
        // even when an ASSERT leaves the test early.
        std::string xml, script;
        SSampleInterface()
        {
            CDataPath::GetUIXmlPath("", xml);
            CDataPath::GetUIScriptPath("", script);
            CDataPath::SetUIXmlPath(KESTRAVA_SOURCE_DIR "/data/ui/uixml/");
            CDataPath::SetUIScriptPath(KESTRAVA_SOURCE_DIR "/data/uiscript/");
        }
        ~SSampleInterface()
        {
            CDataPath::SetUIXmlPath(xml.c_str());
            CDataPath::SetUIScriptPath(script.c_str());
        }
    } sample;
    UIManager* ui = UIManager::Get();
    SItemData item = Item(300);
    GameProxyShowItemTooltip(item, 100, 100, 32, 32);
    UIWindow* tooltip = ui->GetWindow(UIID_TOOLTIP);
    ASSERT_NE(tooltip, nullptr);
    // The tooltip is a window of its own, not the fixture's frame, so the helpers that search
    // frame can't be used.
    auto* name =
        dynamic_cast<DynamicText*>(tooltip->FindControl("UIStaticTextMultilineOptionalDynamicSize", "ItemName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name->GetText()), "plain");
    EXPECT_TRUE(TakeReports().empty());
    ui->CloseWindow(UIID_TOOLTIP);
}

TEST_F(LuaGlueToolTipTest, ALayoutWithoutTheBoardIsReportedByTheMissingControl)
{
    LoadFrame("<UIXmlFrame name='t' x='0' y='0' width='10' height='10'></UIXmlFrame>");
    m_info->GetTooltipRequest().kind = 0;
    TakeReports();
    // A missing control is reported as an assertion, not raised as a script error, so Run returns
    // an empty list.
    EXPECT_TRUE(Run("InitToolTip(Frame)").empty());
    const std::vector<std::string> reports = TakeReports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), "pMainFrame");
}
} // namespace
