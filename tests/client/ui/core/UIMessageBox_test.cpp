// The message box: answers by button, Enter and Escape for both types, chains of boxes, the
// layout's controls, and the box's layout read back as written.
#include "client/ui/core/UIMessageBox.h"

#include "../UiGameWindowsTestSupport.h"

#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIStaticText.h"

#include <gtest/gtest.h>

namespace
{
const char kBoxConfLayout[] = R"(<UIXmlFrame x="5" y="6" width="300" height="120" name="mes_conf">
  <Object class="UIImageButton" name="close" x="276" y="4" width="20" height="20" />
  <Object class="UIImageButton" name="button_confirm" x="120" y="84" width="60" height="24" />
  <Object class="UIStaticText" name="diallog_text_line1" x="10" y="10" width="280" height="16" />
  <Object class="UIStaticTextMultilineNoScrollOptional" name="diallog_texts" x="10" y="30" width="280" height="40" />
</UIXmlFrame>)";
const char kBoxYesNoLayout[] = R"(<UIXmlFrame x="5" y="6" width="300" height="120" name="mes_yesno">
  <Object class="UIImageButton" name="close" x="276" y="4" width="20" height="20" />
  <Object class="UIImageButton" name="button_confirm" x="10" y="84" width="60" height="24" />
  <Object class="UIImageButton" name="button_cancel" x="80" y="84" width="60" height="24" />
  <Object class="UIImageButton" name="button_yes" x="150" y="84" width="60" height="24" />
  <Object class="UIImageButton" name="button_no" x="220" y="84" width="60" height="24" />
  <Object class="UIContainer" name="inner" x="0" y="0" width="10" height="10">
    <Object class="UIImageButton" name="button_no" x="0" y="0" width="5" height="5" />
  </Object>
</UIXmlFrame>)";

// The direct child of that name.
UIWindow* BoxChild(UIWindow* box, const char* name)
{
    for (UIWindow* child : box->GetChildren())
        if (std::string(child->GetName()) == name)
            return child;
    return nullptr;
}

class UIMessageBoxTest : public UiWidgetFixture
{
protected:
    void SetUp() override
    {
        UiWidgetFixture::SetUp();
        CDataPath::GetUIXmlPath("", m_xmlPath);
        CDataPath::SetUIXmlPath("data\\ui\\uixml\\");
        folder.Write("data/ui/uixml/mes_conf.xml", kBoxConfLayout);
        folder.Write("data/ui/uixml/mes_yesno.xml", kBoxYesNoLayout);
        frame->SetShow(false);
    }
    void TearDown() override
    {
        UIManager::Get()->Clear();
        CDataPath::SetUIXmlPath(m_xmlPath.c_str());
        UiWidgetFixture::TearDown();
    }
    UIMessageBox* Box(int x, int y, const char* text, int type)
    {
        return dynamic_cast<UIMessageBox*>(UIManager::Get()->ShowMessageBox(x, y, text, type));
    }
    // Clicks the box's button of that name (through its command id).
    static void Click(UIMessageBox* box, const char* name)
    {
        auto* button = dynamic_cast<UIButton*>(BoxChild(box, name));
        ASSERT_NE(button, nullptr) << name;
        box->SendUIMessage(button, UIMSG_CLICKED, button->GetCommandId(), 0);
    }
    std::string m_xmlPath;
};
} // namespace

TEST_F(UIMessageBoxTest, ButtonsEnterAndEscapeGiveTheirResults)
{
    struct Case
    {
        int type;
        const char* action; // a button's name, "enter", "escape" or "#<command id>"
        const char* answer; // "<message id>,<result>" reaching the manager; "" leaves the box open
        const char* console;
    };
    const Case cases[] = {
        {0, "enter", "7,0", "CID_OK"},
        {0, "escape", "7,0", "CID_OK"},
        {1, "enter", "7,0", "CID_OK"},
        {1, "escape", "7,1", "CID_CANCEL"},
        {0, "close", "7,1", "CID_CANCEL"},
        {1, "close", "7,1", "CID_CANCEL"},
        {0, "button_confirm", "7,0", "CID_OK"},
        {1, "button_cancel", "7,1", "CID_CANCEL"},
        {1, "button_yes", "7,2", "CID_YES"},
        {1, "button_no", "7,3", "CID_NO"},
        {0, "#99", "", ""},
        {2, "enter", "", ""},
        {2, "escape", "", ""},
    };
    for (const Case& c : cases)
    {
        UIManager::Get()->ClearCalls();
        UIMessageBox* box = Box(100, 100, "text", c.type);
        ASSERT_NE(box, nullptr);
        box->SetMessage(7);
        const std::string action = c.action;
        if (action == "enter")
            box->SendUIMessage(nullptr, UIMSG_ENTER, 0, 0);
        else if (action == "escape")
            box->SendUIMessage(nullptr, UIMSG_ESCAPE, 0, 0);
        else if (action[0] == '#')
            box->SendUIMessage(nullptr, UIMSG_CLICKED, std::stoi(action.substr(1)), 0);
        else
            Click(box, c.action);
        UIManager::Get()->FlushDeletedWindows();
        std::vector<std::string> answers;
        for (const std::string& call : ManagerCalls("OnMessageBoxReturn"))
            answers.push_back(call.substr(0, call.find(",,")));
        const std::string label = std::to_string(c.type) + " " + c.action;
        EXPECT_EQ(answers, *c.answer ? std::vector<std::string>{c.answer} : std::vector<std::string>{}) << label;
        EXPECT_EQ(UIManager::Get()->GetMessageBox() != nullptr, !*c.answer) << label;
        if (*c.console)
        {
            EXPECT_EQ(ConsoleLines().back(), std::string("UIMessageBox::SendUIMessage() ") + c.console) << label;
        }
        UIManager::Get()->Clear();
    }
}

TEST_F(UIMessageBoxTest, AChainedBoxAnswersFirstThroughTheBoxBelow)
{
    struct Case
    {
        int x, y;
        int secondX, secondY;
    };
    const Case cases[] = {{100, 100, 120, 120}, {1024 - 425 + 1, 100, 600, 100}, {100, 768 - 167 + 1, 100, 602}};
    for (const Case& c : cases)
    {
        UIManager::Get()->ClearCalls();
        UIMessageBox* first = Box(c.x, c.y, "first", 0);
        first->SetMessage(5);
        UIMessageBox* second = Box(c.x, c.y, "second", 1);
        ASSERT_NE(second, nullptr);
        second->SetMessage(9);
        EXPECT_EQ(second->GetX(), c.secondX) << c.x << "," << c.y;
        EXPECT_EQ(second->GetY(), c.secondY) << c.x << "," << c.y;
        EXPECT_EQ(second->GetOwner(), first);
        // Enter reaches the last box through the manager's open box.
        first->SendUIMessage(nullptr, UIMSG_ENTER, 0, 0);
        UIManager::Get()->FlushDeletedWindows();
        EXPECT_EQ(ManagerCalls("OnMessageBoxReturn"), std::vector<std::string>{"9,0,,0"});
        EXPECT_EQ(UIManager::Get()->GetMessageBox(), first);
        EXPECT_EQ(first->GetModalWindow(), nullptr);
        UIManager::Get()->Clear();
    }
    // Boxes opened by message id at (-1, -1) are both centred.
    UIWindow* a = UIManager::Get()->ShowMessageBoxById(-1, -1, 5, 0);
    UIWindow* b = UIManager::Get()->ShowMessageBoxById(-1, -1, 6, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetX(), b->GetX());
    EXPECT_EQ(a->GetY(), b->GetY());
    EXPECT_EQ(a->GetX(), (1024 - 300) / 2);
}

TEST_F(UIMessageBoxTest, TheTextReachesTheLayoutsTextControlsAndNoHiddenButtons)
{
    UIMessageBox* box = Box(30, 40, "hello", 0);
    EXPECT_EQ(box->GetX(), 30);
    EXPECT_EQ(box->GetY(), 40);
    auto* line = dynamic_cast<UIStaticText*>(BoxChild(box, "diallog_text_line1"));
    auto* rich = dynamic_cast<UIStaticTextMultilineNoScrollOptional*>(BoxChild(box, "diallog_texts"));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(rich, nullptr);
    EXPECT_STREQ(line->GetText(), "hello");
    EXPECT_EQ(rich->GetRichText().GetLineCount(), 1u);
    UIManager::Get()->Clear();
    // Only direct children are the box's buttons: the nested one keeps its own command id.
    UIMessageBox* yesNo = Box(30, 40, "?", 1);
    UIWindow* inner = BoxChild(yesNo, "inner");
    ASSERT_NE(inner, nullptr);
    auto* nested = dynamic_cast<UIButton*>(inner->GetChildren().front());
    ASSERT_NE(nested, nullptr);
    EXPECT_NE(nested->GetCommandId(), CID_NO);
}

TEST_F(UIMessageBoxTest, WithoutItsLayoutTheFallbackCloseButtonCancels)
{
    std::filesystem::remove(folder.Path() / "data/ui/uixml/mes_conf.xml");
    UIMessageBox* box = Box(10, 10, "text", 0);
    ASSERT_NE(box, nullptr);
    box->SendUIMessage(nullptr, UIMSG_CLICKED, CID_CANCEL, 0);
    UIManager::Get()->FlushDeletedWindows();
    EXPECT_EQ(ManagerCalls("OnMessageBoxReturn"), std::vector<std::string>{"-1,1,,0"});
}

TEST_F(UIMessageBoxTest, SavesWhatItLoads)
{
    UIMessageBox* box = Box(30, 40, "hello", 1);
    const std::string saved = GameWindowsSavedLayout(box);
    EXPECT_NE(saved.find("<UIMessageBox />"), std::string::npos) << saved;
    auto* again = new UIMessageBox;
    again->LoadXmlFromMemory(saved.data(), saved.size(), "again.xml");
    UIManager::Get()->AddWindow(again);
    EXPECT_EQ(GameWindowsSavedLayout(again), saved);
    EXPECT_NE(BoxChild(again, "button_no"), nullptr);
}
