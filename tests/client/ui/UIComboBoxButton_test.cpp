// The game's combo boxes: the button combo's list size, placement, second click and selection
// clamps; the rich-text combo that never opens while disabled and draws only its background
// without a choice; the extended list that lays its lines out; and their layouts read back.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIComboBoxButton.h"
#include "client/ui/UIComboBoxEx.h"
#include "client/ui/UIComboBoxListEx.h"
#include "client/ui/UIComboBoxListItemEx.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIStaticText.h"

namespace
{
// The own text is pasted into the inner element as its attributes, so each test picks its line
// height, maximum height and arrangement. The button and the static text are included because the
// tests use both.
std::string ComboButtonXml(const char* name, int y, const std::string& own)
{
    return std::string("<Object class=\"UIComboBoxButton\" name=\"") + name + "\" x=\"50\" y=\"" + std::to_string(y) +
           "\" width=\"100\" height=\"20\"><UIComboBoxButton " + own +
           "><UIImageButton imagename1=\"b1.tga\"/><UIStaticText text=\"\"/></UIComboBoxButton></Object>";
}
} // namespace

class UIComboBoxButtonTest : public UiGameControlsFixture
{
protected:
    // Creates the control under host and casts it. The result is null when the layout yields no
    // control or one of another class, which is why the tests check it.
    template <typename T>
    T* Load(const std::string& xml)
    {
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        return dynamic_cast<T*>(CreateControlFromXml(host, doc.RootElement()));
    }
    // Names each item after its index, which lets a test derive the expected text from the
    // selected number. Returns the combo so that loading and filling fit in one expression.
    static UIComboBoxButton* Filled(UIComboBoxButton* combo, int count)
    {
        for (int i = 0; i < count; ++i)
            combo->AddItem(("item " + std::to_string(i)).c_str());
        return combo;
    }
};

TEST_F(UIComboBoxButtonTest, TheListIsAsHighAsItsItemsUpToTheMaximumAndPlacedByArrangement)
{
    struct Case
    {
        const char* own;
        const char* call; // x,y,text,height of the recorded opening
    };
    // Twelve items of 18 make 216; a maximum of 120 cuts that, while a maximum of 0 sets no limit.
    // The combo is at y 200 and 20 high. Arrangement 0 puts the list above it, at 200 - 120 = 80
    // or 200 - 216 = -16, with no clamp at the top. Arrangement 1 puts it below, at 200 + 20 =
    // 220, and 7 at the combo's own top, 200.
    const Case cases[] = {
        {"lineHeight=\"18\" maxHeight=\"120\" arrangeType=\"0\"", "50,80,,120"},
        {"lineHeight=\"18\" maxHeight=\"0\" arrangeType=\"0\"", "50,-16,,216"},
        {"lineHeight=\"18\" maxHeight=\"0\" arrangeType=\"1\"", "50,220,,216"},
        {"lineHeight=\"18\" maxHeight=\"0\" arrangeType=\"7\"", "50,200,,216"},
    };
    for (const Case& c : cases)
    {
        UIComboBoxButton* combo = Filled(Load<UIComboBoxButton>(ComboButtonXml("c", 200, c.own)), 12);
        ASSERT_NE(combo, nullptr) << c.own;
        ManagerCalls("OpenComboBoxList");
        UIManager::Get()->GetCalls();
        combo->SendUIMessage(combo->GetImageButton(), 0, 0, 0);
        const std::vector<std::string> calls = ManagerCalls("OpenComboBoxList");
        ASSERT_FALSE(calls.empty()) << c.own;
        // The last recorded call is compared, so openings recorded earlier cannot disturb the
        // result.
        EXPECT_EQ(calls.back(), c.call) << c.own;
        UIManager::Get()->CloseComboBoxList();
        // The owner is cleared before the combo is removed, so the manager does not keep pointing
        // at it and the next case starts with no list open.
        UIManager::Get()->SetComboBoxOwner(nullptr);
        host->RemoveChild(combo);
    }
}

TEST_F(UIComboBoxButtonTest, ASecondClickClosesAndAnotherComboTakesTheList)
{
    UIComboBoxButton* first = Filled(Load<UIComboBoxButton>(ComboButtonXml("first", 100, "lineHeight=\"18\"")), 3);
    UIComboBoxButton* second = Filled(Load<UIComboBoxButton>(ComboButtonXml("second", 150, "lineHeight=\"18\"")), 3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->SendUIMessage(nullptr, 0, 0, 0);
    EXPECT_NE(UIManager::Get()->GetComboBoxList(), nullptr);
    first->SendUIMessage(nullptr, 0, 0, 0);
    EXPECT_EQ(UIManager::Get()->GetComboBoxList(), nullptr) << "a second click closes";
    // The first combo's list is left open on purpose: the click on the second must take over the
    // ownership and still leave a list open, rather than only close the first one.
    first->SendUIMessage(nullptr, 0, 0, 0);
    second->SendUIMessage(nullptr, 0, 0, 0);
    EXPECT_EQ(UIManager::Get()->GetComboBoxOwner(), second);
    EXPECT_NE(UIManager::Get()->GetComboBoxList(), nullptr);
    UIManager::Get()->CloseComboBoxList();
    UIManager::Get()->SetComboBoxOwner(nullptr);
    auto* empty = Load<UIComboBoxButton>(ComboButtonXml("empty", 10, ""));
    ASSERT_NE(empty, nullptr);
    empty->SendUIMessage(nullptr, 0, 0, 0);
    EXPECT_EQ(UIManager::Get()->GetComboBoxList(), nullptr) << "no items, no list";
}

TEST_F(UIComboBoxButtonTest, SelectionsPastEitherEndTakeTheLastItem)
{
    UIComboBoxButton* combo = Load<UIComboBoxButton>(ComboButtonXml("c", 10, ""));
    ASSERT_NE(combo, nullptr);
    combo->SetCurSel(2);
    EXPECT_EQ(combo->GetCurSel(), -1) << "an empty box changes nothing";
    Filled(combo, 5);
    Handle(combo, {"OnClick"});
    struct Case
    {
        int index;
        int selected;
    };
    // Both ends lead to the last of the five items: 99 gives 4, and -3 gives 4 too, not 0. The
    // valid indices in between change the selection each time, so no case passes on the result of
    // the one before.
    for (const Case& c : {Case{99, 4}, Case{1, 1}, Case{-3, 4}, Case{0, 0}})
    {
        combo->SetCurSel(c.index);
        EXPECT_EQ(combo->GetCurSel(), c.selected) << c.index;
        EXPECT_STREQ(combo->GetStaticText()->GetText(), ("item " + std::to_string(c.selected)).c_str()) << c.index;
    }
    // Message 29 carries the chosen index in its next argument, here 3.
    combo->SendUIMessage(nullptr, 29, 3, 0);
    EXPECT_EQ(combo->GetCurSel(), 3);
    // One run is expected after four SetCurSel calls and one message: a selection made by code
    // does not run OnClick, a choice that comes as a message does.
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnClick"}));
    // The text lies inside the image button and is skipped by hit tests, so a press on the words
    // counts as a press on the button.
    EXPECT_EQ(combo->GetStaticText()->GetParent(), combo->GetImageButton());
    EXPECT_TRUE(combo->GetStaticText()->IsIgnoreHitTest());
    const auto [first, second] = SaveReloadIn(host, combo);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("<UIComboBoxButton"), std::string::npos) << first;
}

TEST_F(UIComboBoxButtonTest, TheRichComboOpensTheExtendedListWhoseLinesShowTheirText)
{
    auto* combo = new UIComboBoxEx;
    combo->Create(10, 10, 100, 20, host);
    // Painted before an item is added, while there is no choice to draw.
    EXPECT_EQ(Paint(combo), (std::vector<std::string>{"fill FF2277AA"})) << "no choice: the background only";
    combo->AddItem("first");
    combo->AddItem("second");
    combo->OnLButtonDown(1, 1);
    auto* list = dynamic_cast<UIComboBoxListEx*>(UIManager::Get()->GetComboBoxList());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 2);
    auto* line = dynamic_cast<UIComboBoxListItemEx*>(list->GetItem(1));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetRichText().GetLineCount(), 1u) << "the line's text is laid out";
    line->OnLButtonDown(1, 1);
    // A frame runs between the press on the line and the checks of the choice and the closed list.
    Frame(-100, -100);
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(UIManager::Get()->GetComboBoxList(), nullptr);
    // The combo is painted again before its line count is read, now with a choice made.
    Paint(combo);
    EXPECT_EQ(combo->GetRichText().GetLineCount(), 1u) << "the choice is laid out as rich text";
    auto* disabled =
        FromXml<UIComboBoxEx>("<Object class=\"UIComboBoxEx\" name=\"d\" x=\"0\" y=\"0\" width=\"100\" height=\"20\">"
                              "<UIComboBox disable=\"1\"/></Object>");
    ASSERT_NE(disabled, nullptr);
    // With an item in it, the combo stays closed because it is disabled and not because it is
    // empty.
    disabled->AddItem("x");
    disabled->OnLButtonDown(1, 1);
    EXPECT_EQ(UIManager::Get()->GetComboBoxList(), nullptr) << "a disabled one never opens";
}
