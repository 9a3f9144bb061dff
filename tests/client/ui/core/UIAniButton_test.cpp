/*
 * Drives an animated image button through its clock, its mouse and enabled states, the UI
 * manager's update and the XML layout, and checks what it paints and which of its two pictures is
 * current. Elapsed seconds go in through Process or the manager's Update, and the result is read
 * back from the paint log and GetCurrentPicture. The layout tests build controls from XML, then
 * save and reload them to compare the texts. A last test puts a character label through the same
 * round trip.
 */
#include "UiWidgetTestSupport.h"

#include "client/ui/core/UIAniButton.h"
#include "client/ui/core/UICharacterLabelSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class UIAniButtonTest : public UiWidgetFixture
{
protected:
    // A button at the frame's far corner (away from the pointer) with five state images and
    // two animation images, all loadable.
    UIAniButton* MakeAniButton()
    {
        // The files must exist on disk, because an image that fails to load paints nothing and the
        // expected image lines would be absent from the log.
        for (const char* name : {"n", "o", "p", "q", "d", "a1", "a2"})
            WriteTga(std::string("data/ui/") + name + ".tga", 2, 2, std::vector<uint32_t>(4, 0xFF204060u));
        auto* b = new UIAniButton;
        b->Create(300, 250, 20, 20, frame);
        b->SetImages("n.tga", "o.tga", "p.tga", "q.tga", "d.tga");
        b->SetAniImages("a1.tga", "a2.tga");
        return b;
    }
};

// One button runs through all the rows, so each row starts from the clock, picture and state the
// row before left behind. Reordering or removing a row changes the expectations after it.
TEST_F(UIAniButtonTest, PictureFlipsEachIntervalOnlyInTheNormalState)
{
    UIAniButton* b = MakeAniButton();
    EXPECT_STREQ(b->GetClassName(), "UIAniButton");
    b->SetAni(true);
    struct Step
    {
        const char* name;
        char action; // p process, m move over, l leave, d disable, e enable, 0 / 1 SetAni
        float elapsed;
        const char* image;
        int picture;
    };
    // The interval is the default 0.5 s. Two steps of 0.25 reach it and flip to picture 1, and 0.5
    // more flips back to 0. The 5.0 s spent in the over state add nothing, so after leaving, 0.49
    // still shows the first picture and 0.01 more completes the interval.
    const Step steps[] = {
        {"on, nothing elapsed", 'p', 0.0f, "a1.tga", 0},
        {"under the interval", 'p', 0.25f, "a1.tga", 0},
        {"at 0.5 s", 'p', 0.25f, "a2.tga", 1},
        {"at 1.0 s back to the first", 'p', 0.5f, "a1.tga", 0},
        {"over shows its image", 'm', 0.0f, "o.tga", 0},
        {"the clock waits while over", 'p', 5.0f, "o.tga", 0},
        {"leaving continues the clock", 'l', 0.0f, "a1.tga", 0},
        {"still the same interval", 'p', 0.49f, "a1.tga", 0},
        {"then flips", 'p', 0.01f, "a2.tga", 1},
        {"disabled shows its image", 'd', 0.0f, "d.tga", 1},
        {"enabled again", 'e', 0.0f, "a2.tga", 1},
        {"off shows the normal image", '0', 0.0f, "n.tga", 1},
        {"off, the clock does not grow", 'p', 5.0f, "n.tga", 1},
        {"on again continues with the current picture", '1', 0.0f, "a2.tga", 1},
    };
    for (const Step& s : steps)
    {
        switch (s.action)
        {
        case 'p': b->Process(s.elapsed); break;
        // The position counts from the button's own corner, so 1,1 is inside although the button
        // sits at 300,250.
        case 'm': b->OnMouseMove(1, 1); break;
        case 'l': b->OnMouseLeave(); break;
        case 'd': b->Enable(false); break;
        case 'e': b->Enable(true); break;
        case '0': b->SetAni(false); break;
        case '1': b->SetAni(true); break;
        }
        // The whole log is compared, so a state image drawn together with an animation image would
        // fail too.
        EXPECT_EQ(Paint(b), (std::vector<std::string>{std::string("image ") + s.image + " 0,0"})) << s.name;
        // The picture index is kept while another image covers it: the disabled and switched-off
        // rows paint d.tga and n.tga but still report 1.
        EXPECT_EQ(b->GetCurrentPicture(), s.picture) << s.name;
    }
    // Its own surface is cleared before the animation image is drawn.
    b->SetOwnSurface(true);
    // The last row left picture 1 current, hence a2.tga.
    EXPECT_EQ(Paint(b), (std::vector<std::string>{"fill 00000000", "image a2.tga 0,0"}));
}

// Here time arrives through the manager, so a flip proves that SetAni registered the button for
// processing.
TEST_F(UIAniButtonTest, TheManagerProcessesItOnlyWhileTheAnimationIsOn)
{
    UIAniButton* b = MakeAniButton();
    bool outside = false;
    b->Process(0.0f);
    b->SetAni(true);
    // 0.6 s is past the 0.5 s interval but short of two, so one update gives one flip.
    UIManager::Get()->Update(0.6f, outside);
    EXPECT_EQ(b->GetCurrentPicture(), 1);
    b->SetAni(false);
    b->SetAni(true);
    // The switching ends on off, so the next 0.6 s must leave picture 1 in place.
    b->SetAni(false);
    UIManager::Get()->Update(0.6f, outside);
    EXPECT_EQ(b->GetCurrentPicture(), 1);
    // Registered once however often it is switched on; deleting it unregisters it.
    b->SetAni(true);
    b->SetAni(true);
    // A double registration would process the button twice in this update, flipping to 0 and back
    // to 1.
    UIManager::Get()->Update(0.6f, outside);
    EXPECT_EQ(b->GetCurrentPicture(), 0);
    frame->RemoveChild(b);
    // Nothing is compared here: the update has to get through without reaching the removed button.
    UIManager::Get()->Update(0.6f, outside);
}

TEST_F(UIAniButtonTest, LayoutElementsFallBackAndSaveEveryAttribute)
{
    struct Case
    {
        const char* element;
        const char* first;
        const char* second;
        float interval;
    };
    // Without the element both names stay empty, while an element that omits a name gets
    // button1.bmp or button2.bmp for it. The interval is 0.5 in both situations. Both 0.5 and 0.25
    // are exact in binary, which allows the plain equality check below.
    const Case cases[] = {
        {"", "", "", 0.5f},
        {"<UIAniButton />", "button1.bmp", "button2.bmp", 0.5f},
        {R"(<UIAniButton aniImageName2="b.tga" />)", "button1.bmp", "b.tga", 0.5f},
        {R"(<UIAniButton aniImageName1="a.tga" aniImageName2="b.tga" aniSecond="0.25" />)", "a.tga", "b.tga", 0.25f},
    };
    for (const Case& c : cases)
    {
        auto* b = FromXml<UIAniButton>(
            (std::string(R"(<Object class="UIAniButton" name="ani" x="1" y="2" width="30" height="20">)") + c.element +
             "</Object>")
                .c_str());
        ASSERT_NE(b, nullptr) << c.element;
        EXPECT_STREQ(b->GetAniImage(0).GetFileName(), c.first) << c.element;
        EXPECT_STREQ(b->GetAniImage(1).GetFileName(), c.second) << c.element;
        EXPECT_EQ(b->GetInterval(), c.interval) << c.element;
        // Loading an element with animation images does not start the animation; that takes a
        // SetAni call.
        EXPECT_FALSE(b->IsAni()) << c.element;
        frame->RemoveChild(b);
    }

    auto* b = FromXml<UIAniButton>(R"(<Object class="UIAniButton" name="all" x="3" y="4" width="30" height="20">
        <UIButton disable="1" autoclick="1" autoclickTime="0.250000" enableDrag="1" desc="tip" />
        <UIImageButton imagename1="a1.bmp" imagename2="a2.bmp" imagename3="a3.bmp" imagename4="a4.bmp" imagename5="a5.bmp" />
        <UIAniButton aniImageName1="f.tga" aniImageName2="s.tga" aniSecond="0.75" /></Object>)");
    ASSERT_NE(b, nullptr);
    const auto [first, second] = SaveReload(b);
    EXPECT_EQ(first, second);
    // Equal texts alone would also pass if both saves dropped the same attribute, so each one is
    // looked up by name. The interval is written with six decimals, 0.75 as 0.750000.
    for (const char* piece : {"class=\"UIAniButton\"", "disable=\"1\"", "desc=\"tip\"", "imagename5=\"a5.bmp\"",
                              "aniImageName1=\"f.tga\"", "aniImageName2=\"s.tga\"", "aniSecond=\"0.750000\""})
        EXPECT_NE(first.find(piece), std::string::npos) << piece;
    EXPECT_LT(first.find("<UIImageButton"), first.find("<UIAniButton"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(UIAniButtonTest, CharacterLabelsComeFromTheirLayoutClassAndSaveAsOne)
{
    auto* label =
        FromXml<UICharacterLabel>(R"(<Object class="UICharacterLabel" name="label" x="3" y="4" width="90" height="30">
        <UIButton disable="0" autoclick="0" autoclickTime="0.200000" enableDrag="1" desc="pick" />
        <UIImageButton imagename1="l1.bmp" imagename2="l2.bmp" imagename3="l3.bmp" imagename4="l4.bmp" imagename5="l5.bmp" />
        <Object class="UIStaticText" name="level" x="2" y="2" width="40" height="12" /></Object>)");
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->GetClassName(), UICharacterLabel::ms_className);
    // The nested Object has to become a child control that can be found by class and name.
    EXPECT_NE(label->FindControl("UIStaticText", "level"), nullptr);
    // A negative key must come back unchanged.
    label->SetKeys(7, -3);
    EXPECT_EQ(label->GetKey1(), 7);
    EXPECT_EQ(label->GetKey2(), -3);
    // The saved label reads back as a character label with its button, images and children.
    const auto [first, second] = SaveReload(label);
    EXPECT_EQ(first, second);
    for (const char* piece : {"class=\"UICharacterLabel\"", "enableDrag=\"1\"", "desc=\"pick\"",
                              "imagename1=\"l1.bmp\"", "imagename5=\"l5.bmp\"", "name=\"level\""})
        EXPECT_NE(first.find(piece), std::string::npos) << piece;
    // The control set itself is abstract: the factory makes none.
    EXPECT_EQ(CreateControlByTypeId(GetControlTypeId(UIControlSet::ms_className)), nullptr);
    EXPECT_TRUE(reports.empty());
}
