// The slider: steps and drags with what the parent hears, the indicator drawn where presses
// find it (also with a zero range), and the layout element read back as it was.
#include "UiWidgetPixelSupport.h"

#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UISlider.h"

#include <memory>

class UISliderTest : public UiWidgetPixelFixture
{
protected:
    UISlider* MakeSlider(int width, int32_t position, int32_t count)
    {
        parent = AddControl(frame, "parent", 0, 0, 300, 100);
        auto* slider = new UISlider;
        slider->Create(0, 0, width, 20, parent);
        slider->SetRange(position, count);
        TakeLog();
        return slider;
    }
    // The positions the parent heard (message 30), in order.
    std::vector<std::string> Heard() { return TakeLog(); }
    TestUIControl* parent = nullptr;
};

TEST_F(UISliderTest, ClicksBesideTheIndicatorStepByATenth)
{
    struct Case
    {
        int32_t position, count;
        int x;
        int32_t after;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        // 110 wide: the track is 100 long; the indicator of position 0 stands at 2.
        {0, 101, 50, 10, {"parent:Msg30,10"}},
        {95, 101, 112, 95, {}}, // past the end of the track: nothing
        {95, 101, 108, 100, {"parent:Msg30,100"}},
        {100, 101, 112, 100, {}}, // at the end the indicator covers the rest
        {50, 101, 10, 40, {"parent:Msg30,40"}},
        {5, 101, 3, 0, {"parent:Msg30,0"}},
        {3, 6, 80, 3, {}},  // a maximum of 5 steps by 0
        {0, 101, 1, 0, {}}, // left of the track
        {0, 0, 50, 0, {}},  // no range yet
    };
    for (const Case& c : cases)
    {
        UISlider* slider = MakeSlider(110, c.position, c.count);
        slider->OnLButtonDown(c.x, 5);
        EXPECT_EQ(slider->GetPos(), c.after) << c.position << " click at " << c.x;
        EXPECT_EQ(Heard(), c.heard) << c.position << " click at " << c.x;
        EXPECT_FALSE(slider->IsDragging());
        frame->RemoveChild(parent);
    }
}

TEST_F(UISliderTest, DraggingTheIndicatorFollowsThePointer)
{
    struct Case
    {
        int32_t position, count;
        int moveTo;
        int32_t after;
    };
    const Case cases[] = {
        {20, 101, 50, 70},   // 50 pixels right on a 100-pixel track
        {20, 101, 500, 100}, // beyond the end
        {20, 101, -400, 0},
        {2, 6, 40, 4}, // a small maximum still moves by dragging
    };
    for (const Case& c : cases)
    {
        UISlider* slider = MakeSlider(110, c.position, c.count);
        const int grab = slider->GetIndicatorX() + 1;
        slider->OnLButtonDown(grab, 5);
        ASSERT_TRUE(slider->IsDragging());
        slider->OnMouseMove(grab + c.moveTo, 5);
        EXPECT_EQ(slider->GetPos(), c.after) << c.position << " moved " << c.moveTo;
        slider->OnLButtonUp(grab + c.moveTo, 5);
        EXPECT_FALSE(slider->IsDragging());
        EXPECT_FALSE(slider->HasCapture());
        slider->OnMouseMove(0, 5); // released: no longer follows
        EXPECT_EQ(slider->GetPos(), c.after);
        frame->RemoveChild(parent);
    }
    // A range kept above the maximum stays until the user moves it.
    UISlider* slider = MakeSlider(110, 150, 101);
    EXPECT_EQ(slider->GetPos(), 150);
    slider->OnLButtonDown(5, 5);
    EXPECT_EQ(slider->GetPos(), 140);
}

TEST_F(UISliderTest, IndicatorIsDrawnWherePressesFindIt)
{
    const uint32_t knob = 0xFF3030FF;
    struct Case
    {
        int32_t position, count, range;
        int knobX;
    };
    const Case cases[] = {{50, 101, 100, 52}, {0, 101, 100, 2}, {50, 101, 0, 2}, {7, 0, 100, 2}};
    for (const Case& c : cases)
    {
        UISlider* slider = MakeSlider(110, c.position, c.count);
        slider->SetIndicator(2, 3, 10, 15, c.range);
        EXPECT_EQ(slider->GetIndicatorX(), c.knobX);
        Paint();
        EXPECT_EQ(Pixel(slider, c.knobX, 3), 0xFF7777FFu) << c.position << " range " << c.range;
        EXPECT_EQ(Pixel(slider, c.knobX + 9, 17), 0xFF7777FFu);
        EXPECT_EQ(Pixel(slider, c.knobX + 10, 3), 0xFFFF7777u);
        slider->SetIndicatorImage(Solid("knob", 10, 15, knob).c_str());
        Paint();
        EXPECT_EQ(Pixel(slider, c.knobX, 3), knob);
        EXPECT_EQ(Pixel(slider, c.knobX, 2), 0xFFFF7777u);
        // A press there grabs it.
        slider->OnLButtonDown(c.knobX, 5);
        EXPECT_TRUE(slider->IsDragging()) << c.position << " range " << c.range;
        slider->OnLButtonUp(c.knobX, 5);
        frame->RemoveChild(parent);
    }
}

TEST_F(UISliderTest, LayoutElementReadsBackAsWritten)
{
    UISlider* slider = MakeSlider(110, 0, 0);
    TiXmlElement element =
        Parsed("<Object><UISlider indicatorimagename=\"k.tga\" indicatoroffset=\"4 5\" indicatorrange=\"90\" "
               "indicatorsize=\"12 14\" dummypos=\"3 20\"/></Object>");
    slider->LoadClassXml(&element);
    EXPECT_EQ(slider->GetPos(), 3);
    EXPECT_EQ(slider->GetMax(), 19);
    slider->OnLButtonDown(100, 5); // the user moves it; the layout still says 3 of 20
    const std::string saved = Saved(slider);
    EXPECT_NE(saved.find("dummypos=\"3 20\""), std::string::npos) << saved;
    UISlider* copy = MakeSlider(110, 0, 0);
    TiXmlElement again = Parsed(saved);
    copy->LoadClassXml(&again);
    EXPECT_EQ(Saved(copy), saved);
    EXPECT_EQ(copy->GetMax(), 19);

    // Sizes from a layout are held to 0..4096.
    TiXmlElement bad = Parsed("<Object><UISlider indicatoroffset=\"-5 99999\" indicatorrange=\"2147483647\" "
                              "indicatorsize=\"-1 -1\"/></Object>");
    copy->LoadClassXml(&bad);
    const std::string held = Saved(copy);
    EXPECT_NE(held.find("indicatoroffset=\"0 4096\""), std::string::npos) << held;
    EXPECT_NE(held.find("indicatorrange=\"4096\""), std::string::npos) << held;
    EXPECT_NE(held.find("indicatorsize=\"0 0\""), std::string::npos) << held;
    copy->SetRange(INT32_MAX, INT32_MAX);
    copy->OnLButtonDown(4000, 5);
    EXPECT_TRUE(reports.empty());

    std::unique_ptr<UIControl> made(CreateControlByTypeId(GetControlTypeId("UISlider")));
    ASSERT_NE(made, nullptr);
    made->Create(0, 0, 40, 10, nullptr);
    EXPECT_STREQ(made->GetClassName(), "UISlider");
}
