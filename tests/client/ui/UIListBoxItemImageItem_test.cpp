// The list and menu row variants: the plain fills of the image row, rich text laid out once per
// text, and the unavailable menu row that ignores the pointer; their layouts read back.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIListBoxItemImageItem.h"
#include "client/ui/UIMenuItemEnable.h"
#include "client/ui/UISkillListBoxItem.h"

// Adds nothing to the shared fixture and only gives these tests a suite of their own.
class UIListBoxItemVariantsTest : public UiGameControlsFixture
{};

TEST_F(UIListBoxItemVariantsTest, TheImageRowFillsItsStatesAndDrawsNoStatePictures)
{
    // The picture really exists, so its absence from the drawing shows that the row ignores it,
    // not that the file could not be loaded.
    WriteTga("data/ui/select.tga", 2, 2, std::vector<uint32_t>(4, 0xFF00FF00));
    auto* row = FromXml<UIListBoxItemImageItem>(
        "<Object class=\"UIListBoxItemImageItem\" name=\"\" x=\"0\" y=\"0\" width=\"50\" height=\"20\">"
        "<UIListBoxItem text=\"row\"><SelectWallpaper wallpaperfilename=\"select.tga\"/></UIListBoxItem>"
        "<UIListBoxItemImageItem/></Object>");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Paint(row), (std::vector<std::string>{"fill FF000033", "text 2,2 row"}));
    row->OnMouseMove(1, 1);
    EXPECT_EQ(Paint(row).front(), "fill FF8888FF");
    // The pointer is still on the row, so this also shows that the select colour comes before the
    // hover colour.
    row->SetSelect(true);
    EXPECT_EQ(Paint(row).front(), "fill FFFF8888") << "the select colour, not its picture";
    row->OnLButtonDblClk(1, 1);
    EXPECT_FALSE(row->HasCapture());
    const auto [first, second] = SaveReload(row);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("<UIListBoxItemImageItem"), std::string::npos) << first;
}

TEST_F(UIListBoxItemVariantsTest, TheRichRowLaysOutOnlyAChangedText)
{
    auto* row = new UISkillListBoxItem;
    row->Create(0, 0, 120, 20, host);
    EXPECT_STREQ(row->GetClassName(), "UISkillListBoxItem");
    row->SetText("Fire bolt");
    // The same text again must not cause a second layout, so the counter stays at 1 until the text
    // really changes.
    row->SetText("Fire bolt");
    EXPECT_EQ(row->GetLayoutCount(), 1);
    EXPECT_EQ(row->GetRichText().GetLineCount(), 1u);
    row->SetText("Ice");
    EXPECT_EQ(row->GetLayoutCount(), 2);
    EXPECT_EQ(row->GetRichText().GetLineCount(), 1u) << "the store is emptied first";
    ASSERT_FALSE(row->GetRichText().GetLines()[0].pieces.empty());
    EXPECT_EQ(row->GetRichText().GetLines()[0].pieces[0].text, "Ice");
    EXPECT_EQ(Paint(row).front(), "fill FF888888");
}

TEST_F(UIListBoxItemVariantsTest, AnUnavailableMenuRowIgnoresThePointer)
{
    auto* menu = AddControl(host, "menu", 0, 0, 100, 100);
    auto* row = new UIMenuItemEnable;
    row->Create(0, 0, 100, 20, menu);
    row->m_commandId = 4;
    // Drops whatever was logged while the row was built, so the checks below see the pointer calls
    // alone.
    TakeLog();
    row->OnMouseMove(1, 1);
    row->OnLButtonDown(1, 1);
    EXPECT_FALSE(row->IsHover());
    EXPECT_TRUE(TakeLog().empty()) << "no menu choice";
    // The flag works against its name: a new row starts unavailable, and SetEnable(false) is what
    // lets it take the pointer. The same press that did nothing before now sends the menu message
    // 45 with the row's command id 4.
    row->SetEnable(false);
    row->OnMouseMove(1, 1);
    EXPECT_TRUE(row->IsHover());
    row->OnLButtonDown(1, 1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"menu:Msg45,4"}));
    auto* loaded = FromXml<UIMenuItemEnable>(
        "<Object class=\"UIMenuItemEnable\" name=\"m\" x=\"0\" y=\"0\" width=\"100\" height=\"20\">"
        "<UIMenuItem text=\"Trade\"/><UIMenuItemEnable enablecolor=\"255 10 20 30\"><Font fontname=\"Dotum\"/>"
        "</UIMenuItemEnable></Object>");
    ASSERT_NE(loaded, nullptr);
    // A row read from a layout also starts unavailable, so its text is drawn without a fill behind
    // it.
    EXPECT_EQ(Paint(loaded), (std::vector<std::string>{"m: text 2,2 Trade"})) << "no fill while unavailable";
    const auto [first, second] = SaveReload(loaded);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("enablecolor=\"255 10 20 30\""), std::string::npos) << first;
}
