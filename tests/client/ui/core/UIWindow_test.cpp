#include "UiLongTextSupport.h"
#include "UiWindowTestSupport.h"

#include "client/ui/core/UIMessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
class UIWindowTest : public UiWindowFixture
{};

bool SameRect(const RECT& r, int l, int t, int rr, int b)
{
    return r.left == l && r.top == t && r.right == rr && r.bottom == b;
}

TEST_F(UIWindowTest, SharedSurfaceClipsFollowTheParent)
{
    struct Case
    {
        int x, y, w, h;
        RECT clip;
        bool visible;
    };
    const Case cases[] = {
        {90, 10, 50, 20, {90, 10, 100, 30}, true}, // cut at the parent's right edge
        {120, 10, 50, 20, {0, 0, 0, 0}, false},    // wholly outside
        {100, 10, 5, 5, {0, 0, 0, 0}, false},      // touching the edge is no overlap
        {0, 0, 100, 100, {0, 0, 100, 100}, true},  // the whole parent
        {-10, -10, 20, 20, {0, 0, 10, 10}, true},  // above and left
    };
    for (const Case& c : cases)
    {
        TestUIFrame* frame = AddFrame("frame", 200, 100, 100, 100);
        TestUIControl* child = AddControl(frame, "child", c.x, c.y, c.w, c.h);
        TestUIControl* grandchild = AddControl(child, "grand", 0, 0, 5, 5);
        EXPECT_TRUE(SameRect(child->GetClipRect(), c.clip.left, c.clip.top, c.clip.right, c.clip.bottom))
            << c.x << "," << c.y;
        EXPECT_EQ(child->IsClipVisible(), c.visible) << c.x;
        EXPECT_EQ(child->GetSurfaceId(), frame->GetSurfaceId());
        frame->Redraw();
        EXPECT_EQ(child->drawCount, c.visible ? 1 : 0) << c.x;
        if (!c.visible)
        {
            EXPECT_FALSE(grandchild->IsClipVisible());
            EXPECT_EQ(grandchild->drawCount, 0);
        }
        UIManager::Get()->DeleteWindow(frame);
        UIManager::Get()->FlushDeletedWindows();
    }
}

TEST_F(UIWindowTest, HidingShowingAndResizingRepaintWhatTheyMust)
{
    TestUIFrame* frame = AddFrame("frame", 0, 0, 100, 100);
    TestUIControl* a = AddControl(frame, "a", 0, 0, 20, 20);
    TestUIControl* b = AddControl(frame, "b", 30, 0, 20, 20);
    TestUIFrame* own = new TestUIFrame("own");
    own->Create(0, 0, 10, 10);
    frame->Redraw();
    ASSERT_FALSE(frame->IsNeedRedraw());

    // Hiding a shared-surface control repaints its parent and every sibling.
    a->SetShow(false);
    EXPECT_TRUE(frame->IsNeedRedraw());
    EXPECT_TRUE(b->IsNeedRedraw());
    frame->Redraw();
    EXPECT_EQ(a->drawCount, 1); // hidden: not painted again

    // Showing the frame shows the control hidden on its own.
    frame->SetShow(false);
    frame->SetShow(true);
    EXPECT_TRUE(a->IsShowed());

    // Hiding an own-surface window repaints nothing.
    own->Redraw();
    own->SetShow(false);
    EXPECT_FALSE(own->IsNeedRedraw());

    // The same rectangle: OnResized, no repaint. A move of an own-surface window: its surface
    // moves, nothing repaints. A resize: a new surface and a repaint.
    frame->Redraw();
    TakeLog();
    const UISurfaceId surface = frame->GetSurfaceId();
    frame->SetRect(0, 0, 100, 100);
    EXPECT_FALSE(frame->IsNeedRedraw());
    EXPECT_NE(std::find(UiWindowLog().begin(), UiWindowLog().end(), "frame:Resized"), UiWindowLog().end());
    frame->SetRect(40, 50, 100, 100);
    EXPECT_FALSE(frame->IsNeedRedraw());
    EXPECT_EQ(frame->GetSurfaceId(), surface);
    EXPECT_EQ(UIDeviceManager::Get()->FindSurface(surface)->GetX(), 40);
    frame->SetRect(40, 50, 120, 100);
    EXPECT_TRUE(frame->IsNeedRedraw());
    EXPECT_EQ(a->GetSurfaceId(), frame->GetSurfaceId());
    EXPECT_EQ(UIDeviceManager::Get()->GetSurfaceList().size(), 2u);
    delete own;
}

TEST_F(UIWindowTest, HitTestsRespectModalBoxesAndIgnoredWindows)
{
    TestUIFrame* frame = AddFrame("frame", 100, 100, 200, 200);
    TestUIControl* below = AddControl(frame, "below", 10, 10, 100, 100);
    TestUIControl* glass = AddControl(frame, "glass", 0, 0, 150, 150);
    TestUIControl* knob = AddControl(glass, "knob", 50, 50, 10, 10);
    glass->SetIgnoreHitTest(true);
    EXPECT_EQ(UIManager::Get()->HitTest(120, 120), below);
    EXPECT_EQ(UIManager::Get()->HitTest(155, 155), knob);
    EXPECT_EQ(UIManager::Get()->HitTest(240, 240), frame);
    EXPECT_EQ(UIManager::Get()->HitTest(99, 120), nullptr);

    UIWindow* box = frame->ShowModalMessageBox(500, 500, "text", 0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(frame->HitTest(120, 120), nullptr);
    EXPECT_EQ(frame->HitTest(510, 510), box);
}

TEST_F(UIWindowTest, NestedMessageBoxesStepWhileTheyFit)
{
    struct Case
    {
        int x, y;
        int secondX, secondY;
    };
    const Case cases[] = {
        {100, 100, 120, 120},
        {600, 100, 600, 100}, // right of 1024 - 425
        {599, 602, 599, 602}, // below 768 - 167
        {599, 601, 619, 621}, // on both limits: still fits
    };
    for (const Case& c : cases)
    {
        TestUIFrame* owner = AddFrame("owner", 0, 0, 50, 50);
        UIWindow* first = owner->ShowModalMessageBox(c.x, c.y, "one", 0);
        UIWindow* second = owner->ShowModalMessageBox(c.x, c.y, "two", 0);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->GetModalWindow(), second);
        EXPECT_EQ(second->GetX(), c.secondX) << c.x << "," << c.y;
        EXPECT_EQ(second->GetY(), c.secondY) << c.x << "," << c.y;
        UIManager::Get()->Clear();
    }
}

TEST_F(UIWindowTest, DeletingAnOwnerTellsItsBox)
{
    TestUIFrame* owner = AddFrame("owner", 0, 0, 50, 50);
    auto* box = static_cast<UIMessageBox*>(owner->ShowModalMessageBox(10, 10, "text", 0));
    ASSERT_EQ(box->GetOwner(), owner);
    UIManager::Get()->DeleteWindow(owner);
    UIManager::Get()->FlushDeletedWindows();
    EXPECT_EQ(box->GetOwner(), nullptr);
    // Its answer then goes to the manager instead of the deleted owner.
    box->SendUIMessage(nullptr, UIMSG_CLICKED, CID_OK, 0);
    UIManager::Get()->FlushDeletedWindows();
    EXPECT_TRUE(UIManager::Get()->GetWindowList().empty());
}

TEST_F(UIWindowTest, FindControlIsDepthFirstAndRejectsWrongMessages)
{
    TestUIFrame* frame = AddFrame("frame", 0, 0, 100, 100);
    TestUIControl* a = AddControl(frame, "a", 0, 0, 10, 10);
    TestUIControl* deep = AddControl(a, "twin", 0, 0, 5, 5);
    AddControl(frame, "twin", 20, 0, 10, 10);
    EXPECT_EQ(frame->FindControl("UIContainer", "twin"), deep);
    EXPECT_EQ(frame->FindControl("UIContainer", "none"), nullptr);
    EXPECT_EQ(frame->FindChildByClass("UIContainer", 1)->GetX(), 20);

    reports.clear();
    frame->SendUIMessage(a, UIMSG_MODAL_CLOSED, 0, 0);
    EXPECT_EQ(reports, std::vector<std::string>{"pSender == m_modalWindow"});
}

// The first window of that class and name in the order FindControl promises, walked afresh.
UIWindow* WalkForControl(UIWindow* window, const char* className, const char* name)
{
    for (UIWindow* child : window->GetChildren())
    {
        if (std::string(child->GetClassName()) == className && std::string(child->GetName()) == name)
            return child;
        if (UIWindow* found = WalkForControl(child, className, name))
            return found;
    }
    return nullptr;
}

// A control that writes its own name and class name, as the controls' own code does.
class RenamingControl : public TestUIControl
{
public:
    using TestUIControl::TestUIControl;
    void RenameDirectly(const char* name) { m_name = name; }
    void ReclassDirectly(const std::string& className) { m_className = className; }
};

TEST_F(UIWindowTest, FindControlAnswersAsAFreshWalkAfterEveryChangeOfTheTrees)
{
    // frame: a (twin, b (twin)), twin, c: the answers are kept between look-ups, so each change
    // below must make the next look-up see the tree as it is now.
    TestUIFrame* frame = AddFrame("frame", 0, 0, 100, 100);
    TestUIControl* a = AddControl(frame, "a", 0, 0, 10, 10);
    TestUIControl* deep = AddControl(a, "twin", 0, 0, 5, 5);
    TestUIControl* b = AddControl(a, "b", 0, 0, 5, 5);
    AddControl(b, "twin", 0, 0, 2, 2);
    TestUIControl* second = AddControl(frame, "twin", 20, 0, 10, 10);
    auto* c = new RenamingControl("c");
    c->Create(40, 0, 10, 10, frame);
    const std::pair<const char*, const char*> queries[] = {
        {"UIContainer", "twin"}, {"UIContainer", "none"}, {"UIContainer", "b"},
        {"UIContainer", "c"},    {"UIRenamed", "c"},      {"UIContainer", "late"},
    };
    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"the found one renamed", [&] { deep->SetName("gone"); }},
        {"it named back", [&] { deep->SetName("twin"); }},
        {"its subtree moved behind its sibling", [&] { frame->BringChildToTop(a); }},
        {"the new first match's class changed", [&] { second->SetClassName("UIOther"); }},
        {"a name written by the control itself", [&] { c->RenameDirectly("twin"); }},
        {"a class name written by the control itself", [&] { c->ReclassDirectly("UIRenamed"); }},
        {"it named back by itself", [&] { c->RenameDirectly("c"); }},
        {"a match added where none was", [&] { AddControl(b, "late", 0, 0, 1, 1); }},
        {"the found one removed", [&] { a->RemoveChild(deep); }},
        {"a whole subtree deleted", [&] { b->DeleteChildren(); }},
        {"another frame's child added", [&] { AddControl(AddFrame("other", 0, 0, 10, 10), "none", 0, 0, 1, 1); }},
        {"the subtree of a found one removed whole", [&] { frame->RemoveChild(a); }},
    };
    for (const Change& change : changes)
    {
        for (const auto& [className, name] : queries)
            frame->FindControl(className, name);
        change.apply();
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& [className, name] : queries)
                EXPECT_EQ(frame->FindControl(className, name), WalkForControl(frame, className, name))
                    << change.what << ": " << className << " " << name << ", pass " << pass;
    }
    EXPECT_EQ(frame->FindControl("UIContainer", "twin"), nullptr);
    EXPECT_EQ(frame->FindControl("UIRenamed", "c"), c);
    // More look-ups in turn than the answers kept: each still finds its own.
    std::vector<TestUIControl*> many;
    for (int i = 0; i < 12; ++i)
        many.push_back(AddControl(c, ("m" + std::to_string(i)).c_str(), 0, 0, 1, 1));
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(frame->FindControl("UIContainer", ("m" + std::to_string(i)).c_str()), many[i]) << i;
}

TEST_F(UIWindowTest, ASecondPlacementGivesBackTheFirstSurface)
{
    TestUIFrame frame("frame");
    frame.InitRect(0, 0, 10, 10);
    reports.clear();
    frame.InitRect(0, 0, 20, 20);
    EXPECT_EQ(reports, std::vector<std::string>{"0==m_surfaceId"});
    EXPECT_EQ(UIDeviceManager::Get()->GetSurfaceList().size(), 1u);
}

TEST_F(UIWindowTest, PaintingStaysInsideTheClip)
{
    TestUIFrame* frame = AddFrame("frame", 0, 0, 64, 64);
    frame->paintRed = false;
    TestUIControl* c = AddControl(frame, "c", 8, 8, 40, 40);
    UIDeviceManager* dm = UIDeviceManager::Get();
    const UISurfaceId id = frame->GetSurfaceId();
    dm->FillRect(id, nullptr, 0);

    RECT outside{50, 50, 60, 60};
    EXPECT_FALSE(c->FillRect(0xFF112233, &outside));
    EXPECT_TRUE(c->FillRect(0xFF445566, nullptr));
    EXPECT_EQ(dm->GetPixel(id, 8, 8), 0xFF445566u);
    EXPECT_EQ(dm->GetPixel(id, 47, 47), 0xFF445566u);
    EXPECT_EQ(dm->GetPixel(id, 48, 47), 0u);
    EXPECT_EQ(dm->GetPixel(id, 7, 8), 0u);

    // A 32 x 32 image whose pixel is its column number.
    std::vector<uint32_t> pixels(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pixels[static_cast<size_t>(y * 32 + x)] = 0xFF000000u | static_cast<uint32_t>(x);
    WriteTga("data/ui/cols.tga", 32, 32, pixels);
    UIImage image;
    image.SetImage("cols.tga", true);
    ASSERT_TRUE(image.IsLoaded());
    dm->FillRect(id, nullptr, 0);
    c->DrawImage(image.GetImageResId(), -10, 5, nullptr, false, 0);
    EXPECT_EQ(dm->GetPixel(id, 8, 13), 0xFF00000Au);  // window column 0 = image column 10
    EXPECT_EQ(dm->GetPixel(id, 29, 13), 0xFF00001Fu); // window column 21 = image column 31
    EXPECT_EQ(dm->GetPixel(id, 30, 13), 0u);

    // Tiling a 30 x 20 piece over 100 x 50: the last column and row are cut.
    TestUIFrame* big = AddFrame("big", 0, 0, 128, 64);
    big->paintRed = false;
    const UISurfaceId bid = big->GetSurfaceId();
    dm->FillRect(bid, nullptr, 0);
    RECT piece{0, 0, 30, 20};
    RECT dest{0, 0, 100, 50};
    big->DrawImageTiled(image.GetImageResId(), &dest, &piece, false, 0);
    EXPECT_EQ(dm->GetPixel(bid, 29, 0), 0xFF00001Du);
    EXPECT_EQ(dm->GetPixel(bid, 30, 0), 0xFF000000u);
    EXPECT_EQ(dm->GetPixel(bid, 99, 49), 0xFF000009u);
    EXPECT_EQ(dm->GetPixel(bid, 100, 49), 0u);
    EXPECT_EQ(dm->GetPixel(bid, 99, 50), 0u);

    // An id the device manager does not know is reported on the console.
    const size_t before = ConsoleLines().size();
    EXPECT_TRUE(c->CheckImage(reinterpret_cast<UIDeviceManager::ImageResId>(7)));
    ASSERT_EQ(ConsoleLines().size(), before + 1);
    EXPECT_EQ(ConsoleLines().back(), "imageResId invalid 7");
}

TEST_F(UIWindowTest, WrappingNeverSplitsADoubleByteCharacter)
{
    TestUIFrame* frame = AddFrame("frame", 0, 0, 64, 64);
    UIFont font;
    font.m_height = 12;
    // Ten Korean characters (CP949 "한" = C7 D1).
    std::string korean;
    for (int i = 0; i < 10; ++i)
        korean += "\xC7\xD1";
    const int one = frame->GetTextExtent("\xC7\xD1", 2, font).cx;
    ASSERT_GT(one, 0);
    struct Case
    {
        const char* text;
        int width;
        size_t minLines;
    };
    const Case cases[] = {{korean.c_str(), one * 3 + 1, 3}, {korean.c_str(), 1, 10}, {"abcdef", 1, 6}};
    for (const Case& c : cases)
    {
        std::vector<std::string> lines;
        frame->WrapText(c.text, font, c.width, lines);
        std::string joined;
        for (const std::string& line : lines)
        {
            EXPECT_FALSE(line.empty());
            if (c.text == korean.c_str())
            {
                EXPECT_EQ(line.size() % 2, 0u) << line.size();
            }
            joined += line;
        }
        EXPECT_EQ(joined, c.text);
        EXPECT_GE(lines.size(), c.minLines) << c.width;
        if (c.width == 1)
        {
            EXPECT_EQ(lines.size(), c.minLines);
        }
    }
    std::vector<std::string> none;
    frame->WrapText("", font, 10, none);
    EXPECT_TRUE(none.empty());
}

// Long texts (a server's or another player's) wrap in the time their own lines take: each line
// ends where its next byte would reach the width. The whole text was measured before each line
// (a text of 8,000 letters took 1.3 s in an optimised build), and one of 8 KiB or more, which the
// measure refuses, stayed a single line.
TEST_F(UIWindowTest, LongTextsWrapLineByLineInTimeWithTheirLength)
{
    TestUIFrame* frame = AddFrame("frame", 0, 0, 64, 64);
    UIFont font;
    font.m_height = 12;
    ASSERT_GT(frame->GetTextExtent("w", 1, font).cx, 0);
    const double limitMs = ui_test::LongTextLimitMs();
    const std::string invalid = ui_test::InvalidDoubleByteText();
    const struct
    {
        const char* name;
        std::string text;
        bool letters;
    } cases[] = {
        {"8,000 letters", std::string(8000, 'w'), true},
        {"a word of 100,000 letters", std::string(100000, 'w'), true},
        {"64 KiB of invalid double-byte text", invalid, false},
    };
    const int width = 300;
    for (const auto& c : cases)
        frame->GetTextExtent(c.text.c_str(), 64, font); // the glyphs loaded before the timing
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        const double ms = ui_test::ThreadMillisecondsOf([&] { frame->WrapText(c.text.c_str(), font, width, lines); });
        EXPECT_LT(ms, limitMs) << lines.size() << " lines";
        ASSERT_GT(lines.size(), 1u);
        size_t at = 0;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            const std::string& line = lines[i];
            ASSERT_EQ(c.text.compare(at, line.size(), line), 0) << "line " << i;
            at += line.size();
            ASSERT_LT(line.size(), 8192u) << "line " << i;
            if (i + 1 == lines.size())
                continue;
            // The next byte, measured with the line, reaches the width; a line of letters alone
            // stays short of it.
            const int size = static_cast<int>(line.size());
            EXPECT_GE(frame->GetTextExtent(c.text.c_str() + at - line.size(), size + 1, font).cx, width)
                << "line " << i;
            if (c.letters)
            {
                EXPECT_LT(frame->GetTextExtent(line.c_str(), size, font).cx, width) << "line " << i;
            }
        }
        EXPECT_EQ(at, c.text.size());
    }
}
} // namespace
