// The layout tool: its sample layout binds every field and button, Enter in a field acts as its
// button, loading into the kept re-save frame replaces the earlier one, re-saving writes the
// writer's form over the file it read, and names that are not bare are refused.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIXmlEditTool.h"
#include "client/ui/core/UIButton.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIXmlLayout.h"

#include <filesystem>

namespace
{
// Opens the layout tool on layout files in the test's own folder, types names into its fields and
// checks the windows, files and console lines that follow. SetUp must write both the tool's layout
// and this small bank layout before it opens the window. Enter sends the message a field gives on
// the Enter key, and the tool chooses load, save or re-save by the field that sent it. The loaded
// frame stays in the manager under UIID_RESAVE_XML_FRAME, from where a later save takes it.
constexpr const char* kToolBankLayout =
    "<UIXmlFrame x=\"10\" y=\"10\" width=\"100\" height=\"60\" name=\"bank\">"
    "<Object class=\"UIStaticText\" name=\"gold\" x=\"4\" y=\"4\" width=\"50\" height=\"16\">"
    "<UIStaticText text=\"0\"/></Object></UIXmlFrame>";
} // namespace

class UIXmlEditToolTest : public UiGameControlsFixture
{
protected:
    void SetUp() override
    {
        UiGameControlsFixture::SetUp();
        // The sample is copied from the source tree and the tests work on the copy, so re-saving
        // does not touch the real layout.
        const std::string sample = ReadWholeFile(std::string(KESTRAVA_SOURCE_DIR) + "/data/ui/uixml/xmledittool.xml");
        ASSERT_FALSE(sample.empty());
        WriteLayout("xmledittool.xml", sample);
        WriteLayout("UIBank.xml", kToolBankLayout);
        tool = dynamic_cast<UIXmlEditTool*>(UIManager::Get()->OpenWindow(UIID_XML_EDIT_TOOL));
        ASSERT_NE(tool, nullptr);
    }
    // Types the name into the field and presses Enter there.
    void Enter(UISingleLineEditControl* edit, const char* name)
    {
        ASSERT_NE(edit, nullptr);
        edit->SetText(name);
        // The sender matters as much as the message: the same 27 from another field starts another
        // action.
        tool->SendUIMessage(edit, 27, 0, 0);
    }
    std::string Layout(const std::string& name) const { return ReadWholeFile(folder.File("data/ui/uixml/" + name)); }
    static bool ConsoleSays(const std::string& line)
    {
        // Compares whole lines over the entire history, so a line counts even when others were
        // written after it.
        for (const std::string& seen : GetConsoleHistory())
            if (seen == line)
                return true;
        return false;
    }
    UIXmlEditTool* tool = nullptr;
};

TEST_F(UIXmlEditToolTest, TheSampleLayoutBindsEveryControl)
{
    EXPECT_NE(tool->GetSampleNameEdit(), nullptr);
    EXPECT_NE(tool->GetResaveNameEdit(), nullptr);
    EXPECT_NE(tool->GetLoadResaveNameEdit(), nullptr);
    EXPECT_NE(tool->GetSaveResaveNameEdit(), nullptr);
    EXPECT_NE(tool->GetLastLoadedText(), nullptr);
    const std::pair<const char*, int> buttons[] = {
        {"makesample", 4}, {"resavexml", 5}, {"saveresavexml", 6}, {"loadresavexml", 7}, {"close", 3}};
    for (const auto& [name, command] : buttons)
    {
        // Found by the class name in the layout but cast to UIButton, which is enough to read the
        // command id.
        auto* button = dynamic_cast<UIButton*>(tool->FindControl("UITextButton", name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->GetCommandId(), command) << name;
    }
    EXPECT_EQ(UIManager::Get()->GetWindow(UIID_XML_EDIT_TOOL), tool);
}

TEST_F(UIXmlEditToolTest, LoadingReplacesTheResaveFrameAndSavingWritesIt)
{
    Enter(tool->GetLoadResaveNameEdit(), "UIBank.xml");
    EXPECT_STREQ(tool->GetLastLoadedText()->GetText(), "UIBank.xml");
    UIWindow* first = UIManager::Get()->GetWindow(UIID_RESAVE_XML_FRAME);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName(), "bank");
    EXPECT_NE(first->FindControl("UIStaticText", "gold"), nullptr);

    Enter(tool->GetLoadResaveNameEdit(), "UIBank.xml");
    UIWindow* second = UIManager::Get()->GetWindow(UIID_RESAVE_XML_FRAME);
    ASSERT_NE(second, nullptr);
    // The manager keeps one re-save frame, so loading the same file again must yield a new window
    // and not the old one.
    EXPECT_NE(second, first) << "the earlier re-save frame is closed";

    // Saving writes the frame held in memory under the new name; the gold text control proves that
    // its children are written too.
    Enter(tool->GetSaveResaveNameEdit(), "bank_copy.xml");
    const std::string copy = Layout("bank_copy.xml");
    EXPECT_NE(copy.find("name=\"gold\""), std::string::npos) << copy;
    EXPECT_NE(copy.find("euc-kr"), std::string::npos) << copy;
}

TEST_F(UIXmlEditToolTest, ResaveWritesTheWritersFormOverTheFileItRead)
{
    const std::string before = Layout("UIBank.xml");
    Enter(tool->GetResaveNameEdit(), "UIBank.xml");
    const std::string after = Layout("UIBank.xml");
    // The hand-written layout differs from the writer's form, so the first re-save must change the
    // file. The second must not, because the file already has that form.
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("name=\"gold\""), std::string::npos) << after;
    Enter(tool->GetResaveNameEdit(), "UIBank.xml");
    EXPECT_EQ(Layout("UIBank.xml"), after) << "the writer's form reads back as itself";
    EXPECT_TRUE(ConsoleSays("xml saved !! : data\\ui\\uixml\\UIBank.xml"));
}

TEST_F(UIXmlEditToolTest, NamesThatAreNotBareAreRefused)
{
    struct Case
    {
        const char* name;
        bool bare;
    };
    // A single dot inside a name is fine, but two dots in a row are refused anywhere, even in
    // "x..xml". Either slash and a colon at any place are refused as well, and so is an empty
    // name.
    const Case cases[] = {
        {"UIBank.xml", true},
        {"a.b.xml", true},
        {"", false},
        {"../UIBank.xml", false},
        {"..", false},
        {"x..xml", false},
        {"sub/UIBank.xml", false},
        {"sub\\UIBank.xml", false},
        {"/UIBank.xml", false},
        {"C:UIBank.xml", false},
        {"UIBank.xml:s", false},
    };
    EXPECT_FALSE(IsBareLayoutName(nullptr));
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsBareLayoutName(c.name), c.bare) << c.name;
        // Bare names would really load or write a file here, and the empty name is checked by the
        // function alone.
        if (c.bare || !*c.name)
            continue;
        // Counted anew for each name: a refused load must not open a frame.
        const size_t windows = UIManager::Get()->GetWindowList().size();
        for (UISingleLineEditControl* edit :
             {tool->GetResaveNameEdit(), tool->GetLoadResaveNameEdit(), tool->GetSaveResaveNameEdit()})
            Enter(edit, c.name);
        EXPECT_EQ(UIManager::Get()->GetWindowList().size(), windows) << c.name;
        EXPECT_TRUE(ConsoleSays(std::string("xml name refused !! : ") + c.name)) << c.name;
        // The text shows the name that was typed even when it was refused, so it does not prove
        // that a load took place.
        EXPECT_STREQ(tool->GetLastLoadedText()->GetText(), c.name);
    }
    // Where "../UIBank.xml" would have been written, and the folder that "sub/UIBank.xml" would
    // have needed.
    EXPECT_FALSE(std::filesystem::exists(folder.File("data/ui/UIBank.xml")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("data/ui/uixml/sub")));
}

TEST_F(UIXmlEditToolTest, CloseDeletesTheToolAndOtherEntersDoNothing)
{
    const size_t windows = UIManager::Get()->GetWindowList().size();
    // A field that is not one of the tool's own, no sender at all, and a command with no button
    // must all leave the windows as they are.
    UISingleLineEditControl stray;
    tool->SendUIMessage(&stray, 27, 0, 0);
    tool->SendUIMessage(nullptr, 27, 0, 0);
    tool->SendUIMessage(nullptr, 0, 99, 0);
    EXPECT_EQ(UIManager::Get()->GetWindowList().size(), windows);
    auto* close = dynamic_cast<UIButton*>(tool->FindControl("UITextButton", "close"));
    ASSERT_NE(close, nullptr);
    tool->SendUIMessage(close, 0, close->GetCommandId(), 0);
    // The close command only marks the window. It leaves the list when the manager flushes its
    // deleted windows, so the count is read after that.
    UIManager::Get()->FlushDeletedWindows();
    EXPECT_EQ(UIManager::Get()->GetWindowList().size(), windows - 1);
    EXPECT_EQ(UIManager::Get()->GetWindow(UIID_XML_EDIT_TOOL), nullptr);
}
