// The buff grid (2 x 4 slots fed 9 buffs, both arrangements, time labels, blinking, counts,
// buffs that end), its bounded layout, its hit test, and the control set's grid.
#include "UiWidgetPixelSupport.h"

#include "client/ui/core/UIAlphaAniIcon.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UICharacterLabelSet.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIStaticText.h"

#include <limits>
#include <memory>

class UIBufIconSetTest : public UiWidgetPixelFixture
{
protected:
    UIBufIconSet* MakeSet(int rows, int columns, int arrange, bool labels = true, const char* extra = "")
    {
        std::string xml =
            "<Object><UIBufIconSet slotHeight=\"" + std::to_string(rows) + "\" slotWidth=\"" + std::to_string(columns) +
            "\" slotSizeWidth=\"20\" slotSizeHeight=\"20\" aniStartTime=\"10\" arrange=\"" + std::to_string(arrange) +
            "\" " + extra + "><UIAlphaAniIcon alphaAniType=\"1\"/>" +
            (labels ? "<UIStaticText><Font fontheight=\"8\"/></UIStaticText>" : "") + "</UIBufIconSet></Object>";
        TiXmlElement element = Parsed(xml);
        auto* set = new UIBufIconSet;
        set->Create(0, 0, 200, 200, frame);
        set->LoadClassXml(&element);
        return set;
    }
    // The buff keys in the order of the icons' places (row by row, left to right); 0 for none.
    static std::vector<int32_t> Grid(UIBufIconSet* set, int rows, int columns)
    {
        std::vector<int32_t> grid(size_t(rows * columns), 0);
        for (const auto& slot : set->GetSlots())
        {
            if (!slot.inUse)
                continue;
            const int c = slot.icon->GetX() / 20;
            const int r = slot.icon->GetY() / 28;
            grid[size_t(r * columns + c)] = slot.buffKey;
        }
        return grid;
    }
};

TEST_F(UIBufIconSetTest, NineBuffsOnEightSlots)
{
    UIBufIconSet* set = MakeSet(2, 4, 0);
    ASSERT_EQ(set->GetSlotCount(), 8);
    ASSERT_EQ(set->GetLabels().size(), 8u);
    // Labels alternate with the icon rows.
    EXPECT_EQ(set->GetLabels()[4]->GetY(), 2 * 20 + 8);
    for (int key = 1; key <= 9; ++key)
        set->SetBuff(("b" + std::to_string(key) + ".tga").c_str(), "tip", key, 100.0, 1);
    EXPECT_EQ(Grid(set, 2, 4), (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9}));
    // Buff 5 ends: buff 1 comes back and the grid is laid out again from it.
    set->SetBuff("", "", 5, 0.0, 1);
    EXPECT_EQ(Grid(set, 2, 4), (std::vector<int32_t>{1, 2, 3, 4, 6, 7, 8, 9}));
    EXPECT_EQ(set->GetActiveBuffs().size(), 8u);
    // The refresh cycle drops what it did not see.
    set->ClearSeen();
    for (int key : {2, 4, 9})
        set->SetBuff("", "", key, 50.0, 1);
    set->RemoveUnseen();
    EXPECT_EQ(Grid(set, 2, 4), (std::vector<int32_t>{2, 4, 9, 0, 0, 0, 0, 0}));
    set->RemoveAll();
    EXPECT_TRUE(set->GetActiveBuffs().empty());
    for (const auto& slot : set->GetSlots())
    {
        EXPECT_FALSE(slot.inUse);
        EXPECT_FALSE(slot.icon->IsShowed());
    }
}

TEST_F(UIBufIconSetTest, RightToLeftPutsTheOldestInTheLastColumn)
{
    UIBufIconSet* set = MakeSet(2, 4, 1);
    for (int key = 1; key <= 5; ++key)
        set->SetBuff("", "", key, 30.0 + key, 1);
    EXPECT_EQ(Grid(set, 2, 4), (std::vector<int32_t>{4, 3, 2, 1, 0, 0, 0, 5}));
    // The oldest buff's time shows on label 3, under its icon.
    EXPECT_FALSE(std::string(set->GetLabels()[3]->GetText()).empty());
    EXPECT_TRUE(std::string(set->GetLabels()[0]->GetText()).empty() == false);
    EXPECT_TRUE(std::string(set->GetLabels()[4]->GetText()).empty());
}

TEST_F(UIBufIconSetTest, TimesCountsAndBlinking)
{
    UIBufIconSet* set = MakeSet(1, 2, 0);
    struct Step
    {
        double time;
        int32_t count;
        const char* label; // null: unchanged
        const char* countText;
        bool blinking;
    };
    const Step steps[] = {
        {3700.0, 1, "1", "", false}, {3650.0, 3, nullptr, "3", false}, {3599.0, 3, "60", "3", false},
        {119.0, 1, "2", "", false},  {12.0, 1, "13", "", false},       {9.5, 1, "10", "", true},
        {11.0, 1, "12", "", false},  {0.5, 1, "1", "", true},
    };
    std::string shown;
    for (const Step& s : steps)
    {
        set->SetBuff("", "", 7, s.time, s.count);
        const auto& slot = set->GetSlots()[0];
        if (s.label)
            shown = s.label;
        // The words come from the system texts, absent here.
        EXPECT_EQ(std::string(set->GetLabels()[0]->GetText()), shown) << s.time;
        EXPECT_EQ(slot.icon->GetCountLabel(), nullptr);
        EXPECT_EQ(!slot.icon->IsStopped(), s.blinking) << s.time;
    }
    // A buff without end shows no time.
    set->SetBuff("", "", 8, UIBufIconSet::ENDLESS_TIME, 1);
    EXPECT_TRUE(std::string(set->GetLabels()[1]->GetText()).empty());
    EXPECT_TRUE(set->GetSlots()[1].icon->IsStopped());
    // A time of 0 removes a buff at once, also on its first arrival.
    set->SetBuff("", "", 9, 0.0, 1);
    EXPECT_EQ(set->GetActiveBuffs().size(), 2u);
}

TEST_F(UIBufIconSetTest, FormatRemainingTimeUnits)
{
    struct Case
    {
        double oldTime, newTime;
        bool changed;
        const char* text;
    };
    const Case cases[] = {
        {0, 5400, true, "1"},
        {5400, 5000, false, ""},
        {3650, 3599, true, "60"},
        {0, 119, true, "2"},
        {120, 119.5, true, "2"},
        {0, 59.5, true, "60"},
        {59.5, 59.2, false, ""},
        {0, 4294967296.0, true, ""},
        {0, 1e300, true, "1000000000000000"},
        {0, std::numeric_limits<double>::quiet_NaN(), false, ""},
    };
    for (const Case& c : cases)
    {
        std::string text;
        EXPECT_EQ(UIBufIconSet::FormatRemainingTime(c.oldTime, c.newTime, text), c.changed) << c.newTime;
        if (c.changed)
        {
            EXPECT_EQ(text, c.text) << c.newTime;
        }
    }
}

TEST_F(UIBufIconSetTest, LayoutsAreBoundedAndReadBack)
{
    // No slots: buffs wait without touching a slot.
    UIBufIconSet* empty = MakeSet(0, 4, 0);
    empty->SetBuff("a.tga", "", 1, 20.0, 2);
    empty->SetBuff("a.tga", "", 1, 10.0, 2);
    EXPECT_EQ(empty->GetActiveBuffs().size(), 1u);
    empty->RemoveAll();
    // A grid asked too large is capped; sizes are not negative.
    UIBufIconSet* huge = MakeSet(100000, 100000, 0, false, "slotSizeHeight=\"-5\"");
    EXPECT_EQ(huge->GetSlotCount(), 64);
    EXPECT_TRUE(reports.empty());
    // Saved, the set carries its attributes and elements (it used to save nothing).
    UIBufIconSet* set = MakeSet(2, 3, 1);
    const std::string saved = Saved(set);
    EXPECT_NE(saved.find("slotHeight=\"2\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<UIAlphaAniIcon"), std::string::npos) << saved;
    TiXmlElement again = Parsed(saved);
    auto* copy = new UIBufIconSet;
    copy->Create(0, 0, 200, 200, frame);
    copy->LoadClassXml(&again);
    EXPECT_EQ(copy->GetSlotCount(), 6);
    EXPECT_EQ(copy->GetLabels().size(), 6u);
    EXPECT_EQ(Saved(copy), saved);
    // The mouse goes through empty places and labels, and stops on a shown icon.
    set->SetBuff("", "", 1, 30.0, 1);
    EXPECT_TRUE(set->CheckHit(45, 5));   // the oldest buff's icon, right to left
    EXPECT_FALSE(set->CheckHit(5, 5));   // a free slot
    EXPECT_FALSE(set->CheckHit(45, 22)); // its label
    std::unique_ptr<UIControl> made(CreateControlByTypeId(GetControlTypeId("UIBufIconSet")));
    EXPECT_NE(dynamic_cast<UIBufIconSet*>(made.get()), nullptr);
}

namespace
{
class TestControlSet : public UIControlSet
{
public:
    void Draw() override {}
};
} // namespace

TEST_F(UIBufIconSetTest, ControlSetPlacesItsGrid)
{
    struct Case
    {
        const char* attributes;
        std::vector<std::pair<int, int>> places;
    };
    const Case cases[] = {
        {"vertical=\"3\" controlWidth=\"100\" controlHeight=\"40\" intervalWidth=\"10\" intervalHeight=\"5\"",
         {{10, 5}, {110, 5}, {210, 5}, {10, 45}, {110, 45}}},
        {"vertical=\"1\" controlWidth=\"100\" controlHeight=\"40\"", {{0, 0}, {0, 40}, {0, 80}}},
        // No count to a row: one column, no division by 0.
        {"vertical=\"0\" controlWidth=\"100\" controlHeight=\"40\"", {{0, 0}, {0, 40}}},
        {"vertical=\"2\" controlWidth=\"99999999\" controlHeight=\"-99999999\"", {{0, 0}, {4096, 0}, {0, -4096}}},
    };
    for (const Case& c : cases)
    {
        auto* set = new TestControlSet;
        set->Create(0, 0, 400, 200, frame);
        TiXmlElement element = Parsed(std::string("<Object><UIControlSet ") + c.attributes + "/></Object>");
        set->LoadClassXml(&element);
        std::vector<UIWindow*> controls;
        for (size_t i = 0; i < c.places.size(); ++i)
        {
            controls.push_back(AddControl(set, "c", 0, 0, 10, 10));
            set->AddControl(controls.back());
        }
        set->AddControl(nullptr);
        EXPECT_EQ(set->GetControls().size(), c.places.size());
        for (size_t i = 0; i < c.places.size(); ++i)
        {
            EXPECT_EQ(controls[i]->GetX(), c.places[i].first) << c.attributes << " #" << i;
            EXPECT_EQ(controls[i]->GetY(), c.places[i].second) << c.attributes << " #" << i;
        }
        TiXmlElement again = Parsed(Saved(set));
        auto* copy = new TestControlSet;
        copy->Create(0, 0, 400, 200, frame);
        copy->LoadClassXml(&again);
        EXPECT_EQ(Saved(copy), Saved(set));
        frame->RemoveChild(set);
        frame->RemoveChild(copy);
    }
    EXPECT_TRUE(reports.empty());
}
