// The resize grip: whole steps of the pointer's move, the limits, small moves adding up, the
// drag ended by leaving, bad steps from a layout, and the layout read back.
#include "core/UiWidgetTestSupport.h"

#include "client/ui/UIDrag.h"
#include "client/ui/core/UIContainer.h"

#include <string>

class UIDragTest : public UiWidgetFixture
{
protected:
    // A grip in the corner of a window of the given width, the frame at (0, 0).
    UIDrag* Grip(int parentWidth, const std::string& own = "")
    {
        parent = new UIContainer;
        parent->Create(0, 0, parentWidth, 100, frame);
        const std::string xml =
            "<Object class=\"UIDrag\" name=\"grip\" x=\"0\" y=\"0\" width=\"10\" height=\"10\">" + own + "</Object>";
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        return dynamic_cast<UIDrag*>(CreateControlFromXml(parent, doc.RootElement()));
    }
    UIContainer* parent = nullptr;
};

TEST_F(UIDragTest, ResizesTheParentInWholeStepsWithinItsLimits)
{
    struct SCase
    {
        int width;
        std::vector<int> moves; // pointer x after the press at 0
        int widthAfter;
        int lastX;
    };
    const SCase cases[] = {
        {200, {29}, 200, 0},
        {200, {29, 30}, 230, 30},
        {200, {10, 20, 31}, 230, 30},
        {200, {-61}, 140, -60},
        {790, {30}, 800, 10},
        {790, {95}, 800, 10},
        {800, {60}, 800, 0},
        {20, {-90}, 0, -20},
        // A parent already wider than the largest size is brought back to it.
        {900, {30}, 800, -100},
    };
    for (const SCase& c : cases)
    {
        UIDrag* grip = Grip(c.width);
        ASSERT_TRUE(grip);
        EXPECT_STREQ(grip->GetClassName(), "UIDrag");
        grip->OnLButtonDown(0, 0);
        for (int x : c.moves)
            grip->OnMouseMove(x, 0);
        EXPECT_EQ(parent->GetWidth(), c.widthAfter) << c.width << " " << c.moves.back();
        EXPECT_EQ(parent->GetHeight(), 100);
        EXPECT_EQ(grip->GetLastX(), c.lastX) << c.width << " " << c.moves.back();
        grip->OnLButtonUp(0, 0);
        frame->RemoveChild(parent);
    }
}

TEST_F(UIDragTest, LeavingEndsTheDragAndLayoutsAreBounded)
{
    UIDrag* grip = Grip(200, "<UIDrag imagename=\"grip.tga\" dragspace=\"0 -5\" maxsize=\"400 300\" "
                             "minsize=\"50 50\"/>");
    ASSERT_TRUE(grip);
    grip->OnLButtonDown(0, 0);
    EXPECT_TRUE(grip->IsDragging());
    // A step of 0 from the layout is one pixel: nothing divides by it.
    grip->OnMouseMove(7, 3);
    EXPECT_EQ(parent->GetWidth(), 207);
    EXPECT_EQ(parent->GetHeight(), 103);
    grip->OnMouseLeave();
    EXPECT_FALSE(grip->IsDragging());
    grip->OnMouseMove(50, 50);
    EXPECT_EQ(parent->GetWidth(), 207);
    auto [first, second] = SaveReload(grip);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("imagename=\"grip.tga\""), std::string::npos);
    EXPECT_NE(first.find("maxsize=\"400 300\""), std::string::npos);
}
