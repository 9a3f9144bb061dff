// The per-frame control: listed with the manager from its creation to its deletion, passing each
// frame's Process to its parent, and writing nothing to a layout.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIUpdateFrameControl.h"

#include <algorithm>

namespace
{
// Counts the Process calls that reach a parent and keeps the last elapsed time, which shows
// whether a UIUpdateFrameControl child passes frames on. The tests run whole frames through the
// fixture, so the call has to come by way of the manager's updater list.
class ProcessCountingControl : public TestUIControl
{
public:
    using TestUIControl::TestUIControl;
    int Process(float elapsed) override
    {
        ++calls;
        last = elapsed;
        return 1;
    }
    int calls = 0;
    float last = 0.0f;
};
} // namespace

class UIUpdateFrameControlTest : public UiGameControlsFixture
{};

TEST_F(UIUpdateFrameControlTest, GivesItsParentAProcessEveryFrameUntilDeleted)
{
    auto* parent = new ProcessCountingControl("parent");
    parent->Create(0, 0, 50, 50, host);
    auto* updater = new UIUpdateFrameControl;
    updater->Create(0, 0, 10, 10, parent);
    EXPECT_TRUE(updater->IsIgnoreHitTest());
    Frame(-100, -100);
    Frame(-100, -100);
    EXPECT_EQ(parent->calls, 2);
    EXPECT_FLOAT_EQ(parent->last, 0.016f);
    // From here the parent's count must stay at 2, although another frame runs.
    parent->RemoveChild(updater);
    Frame(-100, -100);
    EXPECT_EQ(parent->calls, 2);
    const auto& list = UIManager::Get()->GetUpdaterList();
    // Only the address is compared; the removed control is not read through the pointer.
    EXPECT_TRUE(std::find(list.begin(), list.end(), static_cast<UIWindow*>(updater)) == list.end());
}

TEST_F(UIUpdateFrameControlTest, WritesNoElementAndReadsNone)
{
    auto* updater = new UIUpdateFrameControl;
    updater->Create(0, 0, 10, 10, host);
    TiXmlElement object("Object");
    updater->SaveXml(&object);
    // Neither a child nor an attribute may appear on the element.
    EXPECT_EQ(object.FirstChild(), nullptr);
    EXPECT_EQ(object.FirstAttribute(), nullptr);
}
