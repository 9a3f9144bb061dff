// Image radio buttons: a click in a group switches the others of its group off with one notice
// each, the input lock, children that still get pointer moves, and the group surviving a save.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIImageRadioButton.h"

namespace
{
// Records message 28 as "<sender> a,b".
class RadioParent : public TestUIControl
{
public:
    using TestUIControl::TestUIControl;
    // Keeps only the notices of message 28; other messages a button sends are dropped so that they
    // can't upset the comparison. The sender must be a window, as its name is read.
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override
    {
        if (messageId == 28)
            notices.push_back(std::string(sender->GetName()) + " " + std::to_string(a) + "," + std::to_string(b));
        return 0;
    }
    std::vector<std::string> notices;
};

// Logs the child-relative points it is given.
class PointChild : public TestUIControl
{
public:
    using TestUIControl::TestUIControl;
    // Replaces the base handler instead of extending it, so the point is recorded just as the
    // button passed it on.
    void OnMouseMove(int x, int y) override { points.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    void OnMouseHover(int x, int y) override
    {
        points.push_back("hover " + std::to_string(x) + "," + std::to_string(y));
    }
    std::vector<std::string> points;
};
} // namespace

class UIImageRadioButtonTest : public UiGameControlsFixture
{
protected:
    // Name and group are set before Create, so the button is complete when it joins its parent,
    // which is also the receiver of its notices.
    UIImageRadioButton* Radio(UIWindow* parent, const char* name, int group, int x)
    {
        auto* radio = new UIImageRadioButton;
        radio->SetName(name);
        radio->SetGroupIndex(group);
        radio->Create(x, 0, 20, 20, parent);
        return radio;
    }
    // Press and release at the same inner point of a 20 x 20 button, which makes a full click.
    static void Click(UIImageRadioButton* radio)
    {
        radio->OnLButtonDown(5, 5);
        radio->OnLButtonUp(5, 5);
    }
};

TEST_F(UIImageRadioButtonTest, AClickSwitchesTheOthersOfItsGroupOff)
{
    struct Case
    {
        const char* what;
        std::vector<bool> before; // a, b, c of group 1, d of group 2
        int clicked;
        std::vector<bool> after;
        std::vector<std::string> notices;
    };
    // A notice reads as sender, new state and group. Switching b on reports b first and then a and
    // c as off, including c, which was off already. Switching b off reports b alone, and d in
    // group 2 is never touched by a click in group 1.
    const Case cases[] = {
        {"an unset one of group 1",
         {true, false, false, true},
         1,
         {false, true, false, true},
         {"b 1,1", "a 0,1", "c 0,1"}},
        {"the set one again: the whole group goes off",
         {false, true, false, true},
         1,
         {false, false, false, true},
         {"b 0,1"}},
        {"group 2 alone", {true, false, false, false}, 3, {true, false, false, true}, {"d 1,2"}},
    };
    for (const Case& c : cases)
    {
        // A new parent for each case, so its list of notices starts empty.
        auto* parent = new RadioParent("parent");
        parent->Create(0, 0, 200, 50, host);
        UIImageRadioButton* radios[] = {Radio(parent, "a", 1, 0), Radio(parent, "b", 1, 30), Radio(parent, "c", 1, 60),
                                        Radio(parent, "d", 2, 90)};
        // The qualified call goes to the toggle button's own SetToggle and passes by any version
        // in the radio button. The starting states can thus be set one by one without the group
        // rule changing the others.
        for (size_t i = 0; i < 4; ++i)
            radios[i]->UIImageToggleButton::SetToggle(c.before[i]);
        Click(radios[c.clicked]);
        std::vector<bool> after;
        for (UIImageRadioButton* radio : radios)
            after.push_back(radio->IsToggled());
        EXPECT_EQ(after, c.after) << c.what;
        EXPECT_EQ(parent->notices, c.notices) << c.what;
        host->RemoveChild(parent);
    }
}

TEST_F(UIImageRadioButtonTest, ALockedButtonIgnoresClicksButForwardsPointsToItsChildren)
{
    auto* parent = new RadioParent("parent");
    parent->Create(0, 0, 200, 50, host);
    UIImageRadioButton* radio = Radio(parent, "r", 1, 0);
    auto* child = new PointChild("child");
    child->Create(4, 6, 10, 10, radio);
    Handle(radio, {"OnClick", "OnRClick"});
    // The lock is expected to stop the click, the right press, the notices and the handlers alike.
    radio->SetInputLock(1);
    Click(radio);
    radio->OnRButtonDown(5, 5);
    EXPECT_FALSE(radio->IsToggled());
    EXPECT_TRUE(parent->notices.empty());
    EXPECT_TRUE(TakeRuns().empty());
    radio->OnMouseMove(10, 10);
    radio->OnMouseHover(10, 10);
    EXPECT_TRUE(child->points.empty()) << "forwarding is off";

    // The second button comes from a layout that turns forwarding on and keeps its own element,
    // two things the first button has off.
    TiXmlDocument doc;
    doc.Parse("<Object class=\"UIImageRadioButton\" name=\"q\" x=\"0\" y=\"0\" width=\"20\" height=\"20\">"
              "<UIImageRadioButton GroupIndex=\"4\" SendMouseMSGToChild=\"1\" StoreMakeInfo=\"1\"/>"
              "<Object class=\"UIWallpaper\" name=\"inner\" x=\"3\" y=\"2\" width=\"5\" height=\"5\"/></Object>");
    auto* loaded = dynamic_cast<UIImageRadioButton*>(CreateControlFromXml(parent, doc.RootElement()));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetGroupIndex(), 4);
    ASSERT_NE(loaded->GetStoreMakeInfo(), nullptr);
    // The kept element is the whole Object, since the name is an attribute of that one and not of
    // the inner class element.
    EXPECT_STREQ(loaded->GetStoreMakeInfo()->Attribute("name"), "q");
    auto* inner = new PointChild("inner2");
    inner->Create(4, 6, 10, 10, loaded);
    // Locked before the moves, to show that the lock stops clicks but not the forwarding.
    loaded->SetInputLock(1);
    loaded->OnMouseMove(10, 10);
    loaded->OnMouseHover(11, 12);
    // Points arrive relative to the child at (4, 6): (10, 10) becomes (6, 4) and (11, 12) becomes
    // (7, 6).
    EXPECT_EQ(inner->points, (std::vector<std::string>{"move 6,4", "hover 7,6"}));
    // The same click now works, and the single OnClick shows that nothing from the locked time was
    // kept for later.
    radio->SetInputLock(0);
    Click(radio);
    EXPECT_TRUE(radio->IsToggled());
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnClick"}));
}

TEST_F(UIImageRadioButtonTest, GroupAndForwardingReadBackAfterASave)
{
    auto* radio = FromXml<UIImageRadioButton>(
        "<Object class=\"UIImageRadioButton\" name=\"r\" x=\"0\" y=\"0\" width=\"20\" height=\"20\">"
        "<UIImageToggleButton onimagename1=\"on1.tga\"/>"
        "<UIImageRadioButton GroupIndex=\"3\" SendMouseMSGToChild=\"1\"/></Object>");
    ASSERT_NE(radio, nullptr);
    const auto [first, second] = SaveReload(radio);
    EXPECT_EQ(first, second);
    // Equal texts alone would not notice an attribute missing from both, so the values are also
    // read from a button made out of the saved text.
    auto* again = FromXml<UIImageRadioButton>(first.c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetGroupIndex(), 3);
    EXPECT_TRUE(again->IsSendMouseToChild());
    // The image belongs to the toggle button's element, so the base class's part has to be saved
    // along with the radio button's.
    EXPECT_STREQ(again->GetOnImage(0).GetFileName(), "on1.tga");
}
