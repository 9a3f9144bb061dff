// The IME candidate window through the manager's commands 20 and 21: the numbered line, the
// background of each page's place, closing, and its layout read back.
#include "client/ui/UIImeCandidateWindow.h"

#include "UiGameWindowsTestSupport.h"

#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"

#include <gtest/gtest.h>

namespace
{
// The manager is shared by the whole test program, so each test must hand it back empty. Otherwise
// a window or line left by one test would still be there in the next.
class UIImeCandidateWindowTest : public UiWidgetFixture
{
protected:
    void TearDown() override
    {
        // The windows go first, while everything the base fixture set up still stands.
        UIManager::Get()->Clear();
        UiWidgetFixture::TearDown();
    }
    // Builds a page of one-letter candidates, where the letter follows the place in the whole list
    // and wraps after Z. With a start of 9 and a count of 9 the texts run from J to R, so a line
    // shows which part of the list it came from.
    static SImeCandidatePage Page(int count, int start, int total)
    {
        SImeCandidatePage page;
        for (int i = 0; i < count; ++i)
            page.texts.push_back(std::string(1, static_cast<char>('A' + (start + i) % 26)));
        page.shown = count;
        page.pageStart = start;
        page.total = total;
        return page;
    }
};
} // namespace

TEST_F(UIImeCandidateWindowTest, EachPageIsOneNumberedLineOverTheBackgroundOfItsPlace)
{
    struct Case
    {
        int count, start, total;
        const char* line;
        const char* background;
    };
    // The background follows from where the page ends: 0 + 3 of 3 is the sole page, 0 + 9 of 20
    // has more after it, 9 + 9 of 20 has pages on both sides, and 18 + 2 of 20 is the last. The
    // numbers start again at 1 on each page while the letters go on.
    const Case cases[] = {
        {3, 0, 3, " 1A 2B 3C", "UIHanja_IME/imeback_n.bmp"},
        {9, 0, 9, " 1A 2B 3C 4D 5E 6F 7G 8H 9I", "UIHanja_IME/imeback_n.bmp"},
        {9, 0, 20, " 1A 2B 3C 4D 5E 6F 7G 8H 9I", "UIHanja_IME/imeback_l.bmp"},
        {9, 9, 20, " 1J 2K 3L 4M 5N 6O 7P 8Q 9R", "UIHanja_IME/imeback.bmp"},
        {2, 18, 20, " 1S 2T", "UIHanja_IME/imeback_r.bmp"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(UIManager::Get()->HandleCommand(20, Page(c.count, c.start, c.total), 0), 1);
        UIImeCandidateWindow* window = UIImeCandidateWindow::GetInstance();
        EXPECT_TRUE(window->IsShowed());
        EXPECT_EQ(window->GetX(), 1024 - 285);
        EXPECT_EQ(window->GetCandidateLine(), c.line) << c.start;
        ASSERT_NE(window->GetTextControl(), nullptr);
        EXPECT_STREQ(window->GetTextControl()->GetText(), c.line);
        EXPECT_STREQ(window->GetBackground()->GetWallpaper().GetFileName(), c.background) << c.start;
    }
    UIImeCandidateWindow* window = UIImeCandidateWindow::GetInstance();
    // No page changes nothing; closing hides the window and empties its line.
    window->SendUIMessage(nullptr, UIMSG_IME_CANDIDATES_SHOW, 0, 0);
    EXPECT_EQ(window->GetCandidateLine(), " 1S 2T");
    UIManager::Get()->HandleCommand(21);
    EXPECT_FALSE(window->IsShowed());
    EXPECT_EQ(window->GetCandidateLine(), "");
}

TEST_F(UIImeCandidateWindowTest, ItsBackgroundPictureIsSavedAndReadBack)
{
    const char layout[] = R"(<UIXmlFrame x="3" y="4" width="284" height="32" name="ime">
  <UIXmlFrame wallpaperfilename="ime.tga" x="1" y="2" tile="0" />
</UIXmlFrame>)";
    UIImeCandidateWindow* window = UIImeCandidateWindow::GetInstance();
    // The 1 taken from the size drops the closing zero of the array, which is not part of the XML.
    window->LoadXmlFromMemory(layout, sizeof layout - 1, "ime.xml");
    UIManager::Get()->AddWindow(window);
    const std::string saved = GameWindowsSavedLayout(window);
    EXPECT_NE(saved.find("wallpaperfilename=\"ime.tga\""), std::string::npos) << saved;
    UIManager::Get()->DeleteWindow(window);
    // Deleting takes two steps, and the instance is expected gone only after the flush. Without it
    // the next GetInstance could return the first window, and the comparison would prove nothing
    // about reading the layout back.
    UIManager::Get()->FlushDeletedWindows();
    EXPECT_FALSE(UIImeCandidateWindow::HasInstance());
    UIImeCandidateWindow* again = UIImeCandidateWindow::GetInstance();
    again->LoadXmlFromMemory(saved.data(), saved.size(), "again.xml");
    UIManager::Get()->AddWindow(again);
    EXPECT_EQ(GameWindowsSavedLayout(again), saved);
}
