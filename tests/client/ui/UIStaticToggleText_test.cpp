// The clickable, toggle and resizing statics on the recording painter's fixed advances.
#include "client/ui/UIStaticToggleText.h"

#include "UiGameWindowsTestSupport.h"

#include "client/ui/UIStaticTextClick.h"
#include "client/ui/UIStaticTextResize.h"

#include <gtest/gtest.h>

namespace
{
class ToggleStaticTest : public UiWidgetFixture
{
protected:
    void TearDown() override
    {
        UIManager::Get()->Clear();
        UiWidgetFixture::TearDown();
    }
    template <typename T>
    T* Make(const char* name, int width, int height)
    {
        auto* control = new T;
        control->Create(0, 0, width, height, frame);
        control->SetName(name);
        return control;
    }
};
} // namespace

TEST_F(ToggleStaticTest, AClickTogglesOnlyAShownTextAndReportsTheNumberInItsName)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool selected;
        const char* message;
    };
    const Case cases[] = {
        {"12", "entry", true, "frame:Msg49,12"},
        {"12", "", false, "frame:Msg49,12"},
        {"title", "entry", true, "frame:Msg49,0"},
        {"7th", "entry", true, "frame:Msg49,7"},
    };
    for (const Case& c : cases)
    {
        auto* toggle = Make<UIStaticToggleText>(c.name, 60, 20);
        toggle->SetText(c.text);
        UiWindowLog().clear();
        toggle->OnLButtonDown(1, 1);
        EXPECT_EQ(toggle->IsSelected(), c.selected) << c.name << " " << c.text;
        EXPECT_EQ(UiWindowLog(), std::vector<std::string>{c.message}) << c.name;
        frame->RemoveChild(toggle);
    }
}

TEST_F(ToggleStaticTest, ATogglePaintsItsStateAndPlacesItsTextByAlignment)
{
    auto* toggle = Make<UIStaticToggleText>("", 100, 20);
    toggle->SetText("ab");
    struct Case
    {
        int align;
        bool selected;
        std::vector<std::string> painted;
    };
    const Case cases[] = {
        {0, false, {"fill FFFFFFFF", "text 0,4 ab"}},
        {1, false, {"fill FFFFFFFF", "text 44,4 ab"}},
        {2, true, {"fill FF000000", "text 0,0 ab"}},
    };
    for (const Case& c : cases)
    {
        toggle->SetAlignType(c.align);
        toggle->SetSelect(c.selected);
        EXPECT_EQ(Paint(toggle), c.painted) << c.align;
    }
    toggle->SetBgColors(255, 1, 2, 3);
    toggle->SetSelect(true);
    EXPECT_EQ(Paint(toggle).at(0), "fill FF010203");
}

TEST_F(ToggleStaticTest, AResizingTextCutsAgainForItsNewWidth)
{
    auto* text = Make<UIStaticTextResize>("", 100, 20);
    text->SetText("abcdefghij");
    EXPECT_EQ(text->GetShownText(), "abcdefghij");
    text->SetRect(0, 0, 40, 20);
    text->OnResized();
    EXPECT_TRUE(text->IsCut());
    EXPECT_EQ(text->GetShownText().substr(text->GetShownText().size() - 3), "...");
    text->SetRect(0, 0, 100, 20);
    text->OnResized();
    EXPECT_EQ(text->GetShownText(), "abcdefghij");
}

TEST_F(ToggleStaticTest, EachClassSavesWhatItLoads)
{
    auto* toggle = FromXml<UIStaticToggleText>(
        R"(<Object class="UIStaticToggleText" name="3" width="80" height="20"><UIStaticText text="t" aligntype="1" />)"
        R"(<UIStaticToggleText bgcolor="255 10 20 30" bgcolorselect="200 1 2 3"><Font fontheight="14" />)"
        R"(</UIStaticToggleText></Object>)");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->GetBgColor().ToARGB(), 0xFF0A141Eu);
    EXPECT_EQ(toggle->GetBgColorSelect().ToARGB(), 0xC8010203u);
    EXPECT_EQ(toggle->GetSelectFont().m_height, 14);
    auto* click = FromXml<UIStaticTextClick>(
        R"(<Object class="UIStaticTextClick" name="c" width="80" height="20"><UIStaticText text="c" /></Object>)");
    auto* resize = FromXml<UIStaticTextResize>(
        R"(<Object class="UIStaticTextResize" name="r" width="80" height="20"><UIStaticText text="r" /></Object>)");
    ASSERT_NE(click, nullptr);
    ASSERT_NE(resize, nullptr);
    for (const auto& texts : {SaveReload(toggle), SaveReload<UIStaticText>(click), SaveReload<UIStaticText>(resize)})
        EXPECT_EQ(texts.first, texts.second);
    EXPECT_STREQ(click->GetClassName(), "UIStaticTextClick");
    EXPECT_STREQ(resize->GetClassName(), "UIStaticTextResize");
}
