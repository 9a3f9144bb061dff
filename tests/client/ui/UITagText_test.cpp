// The link controls of rich text (Shift-click to the chat input, the item tooltip) and the
// talk balloon's frame, tail and layout.
#include "client/ui/UITagText.h"

#include "UiGameWindowsTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/ui/UITalkBalloon.h"
#include "client/ui/core/FlexibleUIString.h"
#include "client/zip/ZipManager.h"

#include <gtest/gtest.h>

namespace
{
TextSize TagTextFixedAdvance(const char*, int numBytes, const UIFont& font)
{
    return TextSize{6 * numBytes, font.m_height};
}

SInputFrameState& TagTextInput()
{
    static SInputFrameState state;
    return state;
}

class UITagTextTest : public UiWidgetFixture
{
protected:
    void SetUp() override
    {
        UiWidgetFixture::SetUp();
        m_bInfoExisted = CGameInfo::Exists();
        if (!m_bInfoExisted)
        {
            // The tables are read as the program reads them: through the archive manager.
            CZipManager::Create();
            CGameInfo::Create();
        }
        FlexibleUIString::SetMeasurer(&TagTextFixedAdvance);
        TagTextInput() = SInputFrameState{};
        SetInputFrameSource([]() { return TagTextInput(); });
        font.m_height = 12;
    }
    void TearDown() override
    {
        rich.Clear();
        SetInputFrameSource(nullptr);
        FlexibleUIString::SetMeasurer(nullptr);
        UIManager::Get()->Clear();
        if (!m_bInfoExisted)
        {
            CGameInfo::Destroy();
            CZipManager::Destroy();
        }
        UiWidgetFixture::TearDown();
    }
    std::vector<std::string> Events(int uiid)
    {
        std::vector<std::string> out;
        for (const auto& e : UIManager::Get()->GetSentEvents())
            if (e.first == uiid)
                out.push_back(std::to_string(e.second));
        return out;
    }

    UIFont font;
    FlexibleUIString rich;
    bool m_bInfoExisted = false;
};
} // namespace

TEST_F(UITagTextTest, AShiftClickHandsTheLinkToTheChatInput)
{
    rich.AddTextNoWrap(frame, "see {{item:501}}", font, 12);
    UITagText* tag = rich.GetLinkControl(0);
    ASSERT_NE(tag, nullptr);
    EXPECT_FALSE(tag->IsIgnoreHitTest());
    for (const bool shift : {false, true})
    {
        UIManager::Get()->ClearSentEvents();
        CGameInfo::Get()->SetPendingLink(SItemData(), "", UIFont());
        TagTextInput().shift = shift;
        tag->OnLButtonUp(1, 1);
        EXPECT_EQ(Events(UIID_CHAT), shift ? std::vector<std::string>{"68"} : std::vector<std::string>{}) << shift;
        EXPECT_EQ(CGameInfo::Get()->GetPendingLinkItem().typeId, shift ? 501 : 0) << shift;
        EXPECT_EQ(CGameInfo::Get()->GetPendingLinkText(), shift ? tag->GetText() : "") << shift;
    }
    // The press stays with the tag.
    UiWindowLog().clear();
    tag->OnLButtonDown(1, 1);
    EXPECT_EQ(UiWindowLog(), std::vector<std::string>{});
    // The tag turns back into the same link.
    std::string tagText;
    tag->AppendLinkTag(tagText);
    std::string expected;
    SItemData record = tag->GetItemData();
    FlexibleUIString::AppendLinkTag(record, expected);
    EXPECT_EQ(tagText, expected);
    EXPECT_NE(tagText.find("item:"), std::string::npos) << tagText;
}

TEST_F(UITagTextTest, RestingOnAnItemLinkShowsItsTooltipAndLeavingClosesIt)
{
    rich.AddTextNoWrap(frame, "{{item:501}}{{image:1:16:16}}", font, 12);
    UITagText* link = rich.GetLinkControl(0);
    ASSERT_NE(link, nullptr);
    link->OnMouseHover(2, 2);
    EXPECT_TRUE(UIManager::Get()->IsWindowShowed(UIID_TOOLTIP));
    EXPECT_EQ(CGameInfo::Get()->GetTooltipRequest().item.typeId, 501);
    link->OnMouseHover(link->GetWidth(), 2);
    EXPECT_FALSE(UIManager::Get()->IsWindowShowed(UIID_TOOLTIP));
    link->OnMouseHover(2, 2);
    link->OnMouseLeave();
    EXPECT_FALSE(UIManager::Get()->IsWindowShowed(UIID_TOOLTIP));
    // A picture has no record: nothing shows.
    if (UITagText* image = rich.GetLinkControl(1))
    {
        image->OnMouseHover(1, 1);
        EXPECT_FALSE(UIManager::Get()->IsWindowShowed(UIID_TOOLTIP));
    }
}

TEST_F(UITagTextTest, ABalloonFramesItsBoxAboveTheTail)
{
    auto* balloon = new UITalkBalloon;
    balloon->Create(0, 0, 100, 60, frame);
    EXPECT_STREQ(balloon->GetClassName(), "UITalkBalloon");
    EXPECT_EQ(Paint(balloon), std::vector<std::string>{"fill FFFF7777"});

    for (int i = 0; i < UIWallpaperTiled::PIECE_COUNT; ++i)
    {
        WriteTga("data/ui/p" + std::to_string(i) + ".tga", 4, 6, std::vector<uint32_t>(24, 0xFF000000u + i));
        balloon->GetPiece(i).Set(("p" + std::to_string(i) + ".tga").c_str(), 0, 0, true, true, 0xFFFF00FF);
    }
    // The edge is half the frame pictures' height, apart from the tail's.
    EXPECT_EQ(balloon->GetEdgeSize(), 3);
    WriteTga("data/ui/tail.tga", 10, 16, std::vector<uint32_t>(160, 0xFF00FF00u));
    balloon->SetTailPicture("tail.tga");
    EXPECT_EQ(balloon->GetTailHalfHeight(), 8);
    EXPECT_EQ(balloon->GetEdgeSize(), 3);
    const std::vector<std::string> painted = Paint(balloon);
    // The bottom corners end 8 pixels above the control's bottom; the tail starts 16 above it.
    auto has = [&](const std::string& line) {
        return std::find(painted.begin(), painted.end(), line) != painted.end();
    };
    EXPECT_TRUE(has("image p6.tga 0,46")) << ::testing::PrintToString(painted);
    EXPECT_TRUE(has("image p8.tga 96,46")) << ::testing::PrintToString(painted);
    EXPECT_TRUE(has("image tail.tga 45,44")) << ::testing::PrintToString(painted);

    balloon->SetSpeaker(7, 9);
    int a = 0;
    int b = 0;
    balloon->GetSpeaker(a, b);
    EXPECT_EQ(a * 100 + b, 709);
    const auto texts = SaveReload(balloon);
    EXPECT_EQ(texts.first, texts.second);
    EXPECT_NE(texts.first.find("wallpaperfilename=\"tail.tga\""), std::string::npos) << texts.first;
    auto* again = FromXml<UITalkBalloon>(texts.first.c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetTailHalfHeight(), 8);
}
