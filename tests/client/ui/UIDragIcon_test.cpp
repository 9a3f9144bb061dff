// The drag icon: the manager's window 39 is the icon frame, placed centred on the pointer, let
// through by hit tests, showing the picture it was given.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIDragIcon.h"

TEST_F(UiGameControlsFixture, TheDragIconIsTheManagersWindowAndShowsItsPicture)
{
    WriteTga("data/ui/dragged.tga", 32, 32, std::vector<uint32_t>(32 * 32, 0xFF20A020));
    auto* icon = dynamic_cast<UIDragIcon*>(UIManager::Get()->OpenWindow(UIID_DRAG_ICON, 100, 80));
    ASSERT_NE(icon, nullptr);
    EXPECT_STREQ(icon->GetClassName(), "UIDragIcon");
    EXPECT_EQ((std::vector<int>{icon->GetX(), icon->GetY(), icon->GetWidth(), icon->GetHeight()}),
              (std::vector<int>{84, 64, 32, 32}));
    EXPECT_TRUE(icon->IsIgnoreHitTest());
    EXPECT_EQ(UIManager::Get()->HitTest(90, 70), host) << "hits go to what lies below";
    icon->SetIcon("dragged.tga");
    icon->SetTypeId(7);
    EXPECT_STREQ(icon->GetIcon().GetFileName(), "dragged.tga");
    int width = 0;
    int height = 0;
    icon->GetIcon().GetSize(width, height);
    EXPECT_EQ((std::vector<int>{width, height}), (std::vector<int>{32, 32}));
    icon->Draw();
    EXPECT_TRUE(UIManager::Get()->CloseWindow(UIID_DRAG_ICON));
}
