// The developer's sample frame made by the manager's command 4 (and "/ss"): its controls on
// four pages, saved as a new layout only, the yes/no question of its edit and its close button.
#include "client/ui/UISampleFrame.h"
#include "client/ui/UIDescription.h"
#include "client/ui/UIItem.h"

#include "client/ui/core/UIConsole.h"
#include "client/ui/core/UIMessageBox.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UITab.h"
#include "client/ui/core/UITabpage.h"
#include "core/UiWidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
class UISampleFrameTest : public UiWidgetFixture
{
protected:
    // The layout path is static state shared by every test, so the old one is read before it is
    // replaced and put back in TearDown.
    void SetUp() override
    {
        UiWidgetFixture::SetUp();
        CDataPath::GetUIXmlPath("", m_xmlPath);
        CDataPath::SetUIXmlPath("data\\ui\\uixml\\");
        // The file's content is never read; writing it puts the layout directory in place before a
        // sample saves there.
        folder.Write("data/ui/uixml/keep.txt", "");
    }
    // The manager outlives the test, so its windows go first, while the fixture they were made
    // under still stands.
    void TearDown() override
    {
        UIManager::Get()->Clear();
        CDataPath::SetUIXmlPath(m_xmlPath.c_str());
        UiWidgetFixture::TearDown();
    }
    // Takes the last window of the manager's list, which is where a new sample is added. If the
    // command made none, the cast meets the window made before it: the fixture's frame gives null,
    // but an earlier sample would be returned again. A null file name is allowed and means no
    // saving.
    UISampleFrame* MakeSample(const char* fileName)
    {
        UIManager::Get()->HandleCommand(4, fileName, 0);
        return dynamic_cast<UISampleFrame*>(UIManager::Get()->GetWindowList().back());
    }
    // Binary mode keeps the bytes as written, so the text can be compared exactly. A missing file
    // reads as an empty string, which is why the test below takes a non-empty result as proof that
    // the save happened.
    std::string Layout(const std::string& name)
    {
        std::ifstream in(folder.Path() / "data" / "ui" / "uixml" / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Direct children only, in the order the parent holds them, so a control nested deeper or
    // added in another order changes the result.
    static std::vector<std::string> ClassesOf(UIWindow* parent)
    {
        std::vector<std::string> classes;
        for (UIWindow* child : parent->GetChildren())
            classes.push_back(child->GetClassName());
        return classes;
    }
    // Matches a whole line, not a part of one, so the expected text has to include every field of
    // the message.
    bool ConsoleSays(const std::string& line) const
    {
        const std::vector<std::string> lines = ConsoleLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::string m_xmlPath;
};
} // namespace

TEST_F(UISampleFrameTest, CommandFourBuildsEveryPageAndSavesOnlyANewLayout)
{
    UISampleFrame* sample = MakeSample("sample_new.xml");
    ASSERT_NE(sample, nullptr);
    EXPECT_STREQ(sample->GetName(), "sampleframe");
    EXPECT_EQ((std::vector<int>{sample->GetX(), sample->GetY(), sample->GetWidth(), sample->GetHeight()}),
              (std::vector<int>{0, 0, 800, 600}));
    EXPECT_EQ(ClassesOf(sample), (std::vector<std::string>{"UIWallpaper", "UITextButton", "UITab"}));
    UITab* tab = sample->GetTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetCurTab(), 3) << "the fourth page is shown";

    // Order counts as well as content: each list is compared with its page's children one by one.
    // The outer index is the tab's zero-based page number, so the page shown at the start, 3, is
    // the last list.
    const std::vector<std::vector<std::string>> pages = {
        {"UIContainer", "UITextButton", "UIImageButton", "UITextButton", "UIImageButton", "UICheckBox", "UICheckBox",
         "UICheckBox", "UIRadioButton", "UIRadioButton", "UIRadioButton", "UISingleLineEditControl",
         "UIMultiLineEditor", "UIScrollbar", "UIListBox", "UISlider", "UIGage"},
        {"UITextButton", "UIImageButton", "UIComboBox", "UIMenuItem", "UIMenuItemSeperator", "UIStaticText",
         "UIStaticTextMultiline"},
        {"UITextButton", "UIImageButton", "UITextButton", "UITextButton", "UITextButton",
         "UIStaticTextMultilineNoScroll", "UIWallpaperTiled"},
        {"UITreeView", "UIDescription", "UIFieldView", "UIScreenGage", "UIGrid"},
    };
    for (size_t i = 0; i < pages.size(); ++i)
    {
        UIWindow* page = tab->GetPage(static_cast<int>(i));
        ASSERT_NE(page, nullptr) << i;
        EXPECT_EQ(ClassesOf(page), pages[i]) << "page " << i + 1;
    }
    ASSERT_NE(sample->GetEditControl(), nullptr);
    EXPECT_EQ((std::vector<int>{sample->GetEditControl()->GetX(), sample->GetEditControl()->GetY()}),
              (std::vector<int>{0, 380}));
    UIWindow* editor = tab->GetPage(0)->FindControl("UIMultiLineEditor", "");
    ASSERT_NE(editor, nullptr);
    // The editor covers y 210 to 380, so it ends exactly where the single-line edit above begins;
    // changing one height means moving the other.
    EXPECT_EQ((std::vector<int>{editor->GetX(), editor->GetY(), editor->GetWidth(), editor->GetHeight()}),
              (std::vector<int>{0, 210, 400, 170}));
    // The description's three entries carry their names and pictures.
    auto* description = dynamic_cast<UIDescription*>(tab->GetPage(3)->FindControl("UIDescription", ""));
    ASSERT_NE(description, nullptr);
    std::vector<std::string> entries;
    for (const UIDescription::SEntry& entry : description->GetEntries())
        entries.push_back(entry.item->GetItemData()->name + "=" + entry.item->GetItemData()->imageName);
    EXPECT_EQ(entries, (std::vector<std::string>{"tabImage1=tabImage1.bmp", "tabImage2=tabImage2.bmp",
                                                 "tabImage3=tabImage3.bmp"}));

    // Saved once; a second sample under the same name leaves the file as it is.
    const std::string saved = Layout("sample_new.xml");
    ASSERT_FALSE(saved.empty());
    EXPECT_NE(saved.find("sampleframe"), std::string::npos);
    // The saved file is replaced by a text no sample would write. Had the second sample saved
    // again, this text would be gone, whereas comparing two equal layouts would show nothing.
    folder.Write("data/ui/uixml/sample_new.xml", "<UIXmlFrame name=\"mine\" />");
    MakeSample("sample_new.xml");
    EXPECT_EQ(Layout("sample_new.xml"), "<UIXmlFrame name=\"mine\" />");
    // Without a name nothing is written.
    MakeSample(nullptr);
    EXPECT_EQ(UIManager::Get()->GetWindowList().size(), 4u) << "the test's own frame and three samples";
}

TEST_F(UISampleFrameTest, EnterInTheEditAsksWithItsTextAndTheAnswerIsLogged)
{
    struct SAnswerCase
    {
        int32_t key;
        int result;
    };
    // Both answers go through one sample. Their log lines differ in the result number, so the line
    // left by the first answer cannot satisfy the check for the second.
    const SAnswerCase cases[] = {{UIMSG_ENTER, 0}, {UIMSG_ESCAPE, 1}};
    UISampleFrame* sample = MakeSample(nullptr);
    ASSERT_NE(sample, nullptr);
    for (const SAnswerCase& c : cases)
    {
        sample->GetEditControl()->SetText("question");
        // The edit's parent gets the message with the edit as its sender, and from there it has to
        // reach the frame, which opens the question as its modal window.
        sample->GetEditControl()->GetParent()->SendUIMessage(sample->GetEditControl(), 27, 0, 0);
        auto* box = dynamic_cast<UIMessageBox*>(sample->GetModalWindow());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ((std::vector<int>{box->GetX(), box->GetY()}), (std::vector<int>{40, 40}));
        box->SendUIMessage(nullptr, c.key, 0, 0);
        EXPECT_TRUE(
            ConsoleSays("UISampleFrame::OnMessageBoxReturn result=" + std::to_string(c.result) + " messageId=-1"))
            << c.key;
        // Runs one update with the mouse away from the controls, so the answered box is dealt with
        // before the next case asks again.
        Frame(-100, -100);
    }
    // A radio button's state message is swallowed; other clicks do not close the frame.
    EXPECT_EQ(sample->SendUIMessage(nullptr, 28, 1, 0), 0);
    // A click without a sender must not count as the close button. Since closing takes effect at
    // an update, one has to run before the list is checked; without it the check would pass either
    // way.
    sample->SendUIMessage(nullptr, UIMSG_CLICKED, 0, 0);
    Frame(-100, -100);
    const std::list<UIWindow*>& windows = UIManager::Get()->GetWindowList();
    EXPECT_NE(std::find(windows.begin(), windows.end(), sample), windows.end());
}

TEST_F(UISampleFrameTest, TheCloseButtonRemovesTheFrameAtTheNextUpdate)
{
    UISampleFrame* sample = MakeSample(nullptr);
    ASSERT_NE(sample, nullptr);
    // The "X" at the top right, clicked with the mouse.
    Frame(790, 6);
    // Press and release come in separate frames at the same point, after a frame that only moved
    // the mouse there.
    Frame(790, 6, kUiKeyPressed);
    Frame(790, 6, kUiKeyReleased);
    // A reference to the manager's own list, so the second search sees the removal. From then on
    // the sample pointer is only compared, never followed.
    const std::list<UIWindow*>& windows = UIManager::Get()->GetWindowList();
    EXPECT_NE(std::find(windows.begin(), windows.end(), sample), windows.end()) << "listed for the rest of the frame";
    Frame(-100, -100);
    EXPECT_EQ(std::find(windows.begin(), windows.end(), sample), windows.end());
}
