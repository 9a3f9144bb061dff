/*
 * Drives check boxes and radio buttons through their mouse handlers, setters and XML form, then
 * compares the window log, the painted output and the saved text with what is expected. Logging
 * subclasses append their click callbacks to the shared UiWindowLog(), and TakeLog() both reads
 * and empties it, so an expectation covers just the steps since the last read. Messages to parent
 * windows land in the same log, which makes the order of callbacks and notifications testable. The
 * fixture adds helpers that build a radio button in a group and condense the check states of
 * several buttons into one string.
 */
#include "UiWidgetTestSupport.h"

#include "client/tables/TableUtil.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIRadioButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The base is a template parameter so that the same three overrides serve both controls. They
// replace the callbacks without calling the base versions, and return 0.
template <typename Base>
class TCheckEvents : public Base
{
public:
    int OnClick() override
    {
        // Base is a dependent type, so GetName() is found only when written with this->.
        UiWindowLog().push_back(std::string(this->GetName()) + ":OnClick");
        return 0;
    }
    int OnRClick() override
    {
        UiWindowLog().push_back(std::string(this->GetName()) + ":OnRClick");
        return 0;
    }
    int OnDoubleClick() override
    {
        UiWindowLog().push_back(std::string(this->GetName()) + ":OnDoubleClick");
        return 0;
    }
};
typedef TCheckEvents<UICheckBox> LoggedCheckBox;
typedef TCheckEvents<UIRadioButton> LoggedRadio;
} // namespace

class UICheckBoxTest : public UiWidgetFixture
{
protected:
    // Places a 20 by 20 button at y 0. Callers step x by 30 inside one window so that the buttons
    // do not overlap. The group is set after Create.
    LoggedRadio* Radio(UIWindow* parent, const char* name, int group, int x)
    {
        auto* r = new LoggedRadio;
        r->SetName(name);
        r->Create(x, 0, 20, 20, parent);
        r->SetGroupId(group);
        return r;
    }
    // One digit per button in vector order: "0101" means that the second and the fourth are
    // checked.
    std::string Checks(const std::vector<LoggedRadio*>& radios)
    {
        std::string s;
        for (LoggedRadio* r : radios)
            s += r->GetCheck() ? '1' : '0';
        return s;
    }
};

TEST_F(UICheckBoxTest, CheckBoxFlipsOnEveryPressAndADoubleClickFlipsBack)
{
    auto* box = new LoggedCheckBox;
    box->SetName("c");
    box->Create(0, 0, 20, 20, frame);
    // The flip belongs to the press, so the box reads checked before any release. The second press
    // turns it off and the double click turns it on again: three flips, three OnClick entries, and
    // checked at the end.
    box->OnLButtonDown(1, 1);
    EXPECT_TRUE(box->GetCheck());
    box->OnLButtonUp(1, 1);
    box->OnLButtonDown(1, 1);
    box->OnLButtonDblClk(1, 1);
    EXPECT_TRUE(box->GetCheck());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"c:OnClick", "c:OnClick", "c:OnClick"}));
    // A right click counts only when released inside. The second release is at x -1, so two
    // presses leave a single OnRClick.
    box->OnRButtonDown(1, 1);
    box->OnRButtonUp(1, 1);
    box->OnRButtonDown(1, 1);
    box->OnRButtonUp(-1, 1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"c:OnRClick"}));
    // Messages from children stop here.
    EXPECT_EQ(box->SendUIMessage(nullptr, UIMSG_MODAL_CLOSED, 0, 0), 0);
}

TEST_F(UICheckBoxTest, WithoutBothImagesTheBoxesShowASymbolOnASquare)
{
    WriteTga("data/ui/on.tga", 2, 2, std::vector<uint32_t>(4, 0xFF00FF00u));
    WriteTga("data/ui/off.tga", 2, 2, std::vector<uint32_t>(4, 0xFF0000FFu));
    auto* box = new UICheckBox;
    box->SetName("c");
    box->Create(0, 0, 20, 20, frame);
    auto* radio = new UIRadioButton;
    radio->SetName("r");
    radio->Create(30, 0, 20, 20, frame);
    const std::string star = std::string("c: text 0,0 ") + KTEXT("★");
    const std::string hollowStar = std::string("c: text 0,0 ") + KTEXT("☆");
    const std::string dot = std::string("r: text 0,0 ") + KTEXT("⊙");
    const std::string ring = std::string("r: text 0,0 ") + KTEXT("○");
    // One pair of image names and a check state, with the paint output expected from each control.
    struct Case
    {
        const char* on;
        const char* off;
        bool checked;
        std::vector<std::string> box;
        std::vector<std::string> radio;
    };
    const Case cases[] = {
        {"", "", false, {"c: fill FF5577AA", hollowStar}, {"r: fill FF5577AA", ring, "r: text 3,4 "}},
        {"", "", true, {"c: fill FF5577AA", star}, {"r: fill FF5577AA", dot, "r: text 3,4 "}},
        {"on.tga", "missing.tga", true, {"c: fill FF5577AA", star}, {"r: fill FF5577AA", dot, "r: text 3,4 "}},
        {"on.tga", "off.tga", true, {"c: image on.tga 0,0"}, {"r: image on.tga 0,0", "r: text 3,4 "}},
        {"on.tga", "off.tga", false, {"c: image off.tga 0,0"}, {"r: image off.tga 0,0", "r: text 3,4 "}},
    };
    // The radio button paints its label even when the text is empty, which is why its expected
    // lists end in a bare text entry at 3,4. In the row with missing.tga one absent image makes
    // both controls fall back to the symbol.
    radio->SetDescText("", 3, 4);
    for (const Case& c : cases)
    {
        box->SetImages(c.on, c.off);
        radio->SetImages(c.on, c.off);
        box->SetCheck(c.checked);
        radio->SetCheck(c.checked);
        EXPECT_EQ(Paint(box), c.box) << c.on << c.checked;
        EXPECT_EQ(Paint(radio), c.radio) << c.on << c.checked;
    }
    // The check box's label only when it has one; its own surface is cleared first.
    auto* own = new UICheckBox;
    own->SetName("o");
    own->SetOwnSurface(true);
    own->Create(0, 30, 20, 20, frame);
    own->SetImages("on.tga", "off.tga");
    own->SetDescText("label", 22, 2);
    EXPECT_EQ(Paint(own), (std::vector<std::string>{"o: fill 00000000", "o: image off.tga 0,0", "o: text 22,2 label"}));
}

TEST_F(UICheckBoxTest, CheckingARadioButtonUnchecksItsVisibleGroupInItsWindowOnly)
{
    auto* panel = AddControl(frame, "panel", 0, 0, 300, 100);
    std::vector<LoggedRadio*> radios = {Radio(frame, "a", 1, 0), Radio(panel, "b", 1, 30), Radio(frame, "c", 1, 60),
                                        Radio(frame, "d", 2, 90)};
    // A separate window using the same group number 1; its button must stay checked whatever
    // happens in the first window.
    auto* other = AddFrame("other", 0, 200, 100, 50);
    LoggedRadio* elsewhere = Radio(other, "e", 1, 0);
    elsewhere->SetCheck(true);
    // Checked in turn, b clears a and c clears b, while d is alone in group 2. That leaves 0011.
    for (LoggedRadio* r : radios)
        r->SetCheck(true);
    EXPECT_EQ(Checks(radios), "0011");
    TakeLog();

    // The second of group 1: the other two hear 0, the walk from the list's end.
    radios[1]->SetCheck(true);
    EXPECT_EQ(Checks(radios), "0101");
    EXPECT_TRUE(elsewhere->GetCheck());
    // Messages go to a button's direct parent, so b reports to the panel. The button a is reported
    // with 0 although it was already off.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"panel:Msg28,1", "frame:Msg28,0", "frame:Msg28,0"}));

    // A hidden one keeps its state; unchecking touches only the button itself.
    radios[0]->SetShow(false);
    radios[0]->SetCheck(true);
    // Checking c passes over the hidden a, which keeps its 1. With b off and d in another group
    // the result is 1011.
    radios[2]->SetCheck(true);
    EXPECT_EQ(Checks(radios), "1011");
    radios[2]->SetCheck(false);
    EXPECT_EQ(Checks(radios), "1001");
}

TEST_F(UICheckBoxTest, RadioPressChecksOnlyOnAReleaseInside)
{
    LoggedRadio* r = Radio(frame, "r", 1, 0);
    TakeLog();
    // OnClick comes with the press, but the check waits for the release. The button is 20 wide, so
    // x 50 is outside and nothing changes.
    r->OnLButtonDown(1, 1);
    r->OnLButtonUp(50, 1);
    EXPECT_FALSE(r->GetCheck());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"r:OnClick"}));
    r->OnLButtonDown(1, 1);
    r->OnLButtonUp(1, 1);
    EXPECT_TRUE(r->GetCheck());
    // Unlike the check box, the radio button answers a double click with OnDoubleClick, and a
    // right press logs OnRClick without waiting for the release.
    r->OnLButtonDblClk(1, 1);
    r->OnRButtonDown(1, 1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"r:OnClick", "frame:Msg28,1", "r:OnDoubleClick", "r:OnRClick"}));
}

TEST_F(UICheckBoxTest, PairsAreTakenOnlyWholeAndEverythingSavesAndReloads)
{
    auto* half = FromXml<UICheckBox>(R"(<Object class="UICheckBox" name="h" x="0" y="0" width="9" height="9">
        <UICheckBox checkimagename="on.bmp" desctext="lonely" /></Object>)");
    ASSERT_NE(half, nullptr);
    // The element gives one image of the two and a label without its position. Both incomplete
    // pairs are dropped on loading and therefore save as empty.
    const auto [halfSaved, unused] = SaveReload(half);
    EXPECT_NE(halfSaved.find("checkimagename=\"\""), std::string::npos);
    EXPECT_NE(halfSaved.find("desctext=\"\""), std::string::npos);

    auto* box = FromXml<UICheckBox>(R"(<Object class="UICheckBox" name="c" x="0" y="0" width="9" height="9">
        <UICheckBox checkimagename="on.bmp" uncheckimagename="off.bmp" desctext="Label" desctextpos="12 3" desc="tip">
        <Font fontheight="11" /></UICheckBox></Object>)");
    auto* radio = FromXml<UIRadioButton>(R"(<Object class="UIRadioButton" name="r" x="0" y="0" width="9" height="9">
        <UIRadioButton checkimagename="on.bmp" uncheckimagename="off.bmp" desctext="Label" desctextpos="12 3" groupid="4">
        <Font fontheight="11" /></UIRadioButton></Object>)");
    ASSERT_TRUE(box && radio);
    EXPECT_EQ(radio->GetGroupId(), 4);
    for (const auto& [first, second] : {SaveReload(box), SaveReload(radio)})
    {
        EXPECT_EQ(first, second);
        // "checkimagename" is also the tail of "uncheckimagename"; the different file names keep
        // the two searches apart.
        for (const char* piece : {"checkimagename=\"on.bmp\"", "uncheckimagename=\"off.bmp\"", "desctext=\"Label\"",
                                  "desctextpos=\"12 3\"", "fontheight=\"11\""})
            EXPECT_NE(first.find(piece), std::string::npos) << piece;
    }
    EXPECT_NE(SaveReload(box).first.find("desc=\"tip\""), std::string::npos);
    EXPECT_NE(SaveReload(radio).first.find("groupid=\"4\""), std::string::npos);
}
