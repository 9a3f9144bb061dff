// The text area with its scroll bar, and the multi-line edit control's mouse, selection and
// caret over the hidden edit window: positions in characters towards the hidden window and in
// bytes inside the control (code page 949 text), the selection rows and the caret of a
// scrolled view, and the editor keeping its bar and its text in step.
#include "client/ui/core/UIMultiLineEditor.h"

#include "UiHiddenEditTestSupport.h"
#include "UiWidgetTestSupport.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIMultiLineEditControl.h"
#include "client/ui/core/UIScrollbar.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class MultiLineEditorTest : public HiddenEditFixture
{
protected:
    void SetUp() override
    {
        HiddenEditFixture::SetUp();
        frame = AddFrame("host", 0, 0, 400, 300);
        frame->paintRed = false;
    }
    void TearDown() override
    {
        UIManager::Get()->Clear();
        HiddenEditFixture::TearDown();
    }
    UIMultiLineEditControl* AddArea(int w, int h)
    {
        auto* area = new UIMultiLineEditControl;
        area->Create(10, 10, w, h, frame);
        return area;
    }
    // The fills an edit control paints, without its background.
    std::vector<std::string> Fills(UIWindow* window)
    {
        painter.Take();
        window->Draw();
        std::vector<std::string> out;
        for (const std::string& line : painter.Take())
            if (line.rfind("fill ", 0) == 0 && line.find(',') != std::string::npos)
                out.push_back(line);
        return out;
    }
    std::pair<int, int> HiddenSelection()
    {
        int s = -1, e = -1;
        hidden.GetSelection(s, e);
        return {s, e};
    }
    bool Logged(const std::string& entry) const
    {
        const auto& log = UiWindowLog();
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    RecordingPainter painter;
    TestUIFrame* frame = nullptr;
};

TEST_F(MultiLineEditorTest, ClicksCountCharactersOfKoreanTextAndRoundToTheNearerEdge)
{
    // "가나" (two 12-pixel syllables, four bytes), a break, "ab" (6 pixels each); lines 20 high.
    // x and y are the control's own coordinates, the text offset not taken off.
    auto* area = AddArea(200, 100);
    area->SetText("\xB0\xA1\xB3\xAA\r\nab");
    const struct
    {
        int x, y, chars;
    } cases[] = {
        {0, 5, 0},  {5, 5, 0},  {7, 5, 1},   {14, 5, 1},  {20, 5, 2},  {999, 5, 2}, {3, 25, 4},
        {4, 25, 5}, {9, 25, 5}, {10, 25, 6}, {0, 999, 4}, {0, -30, 0}, {-50, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(area->GetCharIndexAt(c.x, c.y), c.chars) << c.x << "," << c.y;

    // The first press into the unfocused area selects all of it; the next places the caret.
    // The hidden window takes characters and reports code page 949 bytes.
    area->OnLButtonDown(20, 5);
    EXPECT_EQ(HiddenSelection(), std::make_pair(0, 8));
    area->OnLButtonUp(20, 5);
    area->OnLButtonDown(20, 5);
    EXPECT_EQ(HiddenSelection(), std::make_pair(4, 4)) << "after two syllables";
    EXPECT_EQ(area->GetEnd(), 4);
    // A drag selects from there.
    area->OnMouseMove(4, 25);
    EXPECT_EQ(HiddenSelection(), std::make_pair(4, 7));
    EXPECT_EQ(area->GetAnchor(), 4);
    EXPECT_EQ(area->GetEnd(), 7);
    EXPECT_EQ(area->GetEndLine(), 1);
    EXPECT_EQ(area->GetEndColumn(), 1);
    area->OnLButtonUp(4, 25);
    area->OnMouseMove(0, 0);
    EXPECT_EQ(HiddenSelection(), std::make_pair(4, 7)) << "no capture, no drag";
    EXPECT_TRUE(reports.empty());
}

TEST_F(MultiLineEditorTest, SelectionRowsAndTheCaretFollowTheScrolledView)
{
    // Three lines of 6-pixel letters in a view of three 20-pixel lines, text offset (2, 2).
    auto* area = AddArea(200, 60);
    area->SetText("abcd\r\nef\r\nghij");
    area->AcquireFocus();
    Frame(-100, -100);
    // The caret at (line 0, column 2), then extended to (line 2, column 1): the side that
    // moved is the end.
    hidden.SetSelection(2, 2);
    area->SyncSelection();
    hidden.SetSelection(2, 11);
    area->SyncSelection();
    const int caretHeight = area->GetFont().m_height;
    const std::string caret = "fill FFFF0000 8,42,10," + std::to_string(42 + caretHeight);
    const struct
    {
        int firstLine;
        std::vector<std::string> fills;
    } cases[] = {
        {0, {"fill FF3333FF 14,0,26,20", "fill FF3333FF 2,20,14,40", "fill FF3333FF 2,40,8,60", caret}},
        // One line scrolled: the first row leaves the view, the caret moves up by a line.
        {1,
         {"fill FF3333FF 2,0,14,20", "fill FF3333FF 2,20,8,40",
          "fill FFFF0000 8,22,10," + std::to_string(22 + caretHeight)}},
    };
    for (const auto& c : cases)
    {
        area->SetFirstLine(c.firstLine);
        EXPECT_EQ(Fills(area), c.fills) << c.firstLine;
    }
    // One line: a single row between the two ends, empty selections draw none.
    area->SetFirstLine(0);
    hidden.SetSelection(1, 1);
    area->SyncSelection();
    hidden.SetSelection(1, 3);
    area->SyncSelection();
    EXPECT_EQ(Fills(area), (std::vector<std::string>{"fill FF3333FF 8,0,20,20",
                                                     "fill FFFF0000 20,2,22," + std::to_string(2 + caretHeight)}));
    hidden.SetSelection(6, 6); // the start of line 1
    area->SyncSelection();
    EXPECT_EQ(Fills(area), (std::vector<std::string>{"fill FFFF0000 2,22,4," + std::to_string(22 + caretHeight)}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(MultiLineEditorTest, TheEditorBuildsItsChildrenAndKeepsThemInStep)
{
    std::unique_ptr<UIControl> made(CreateControlByTypeId(GetControlTypeId("UIMultiLineEditor")));
    EXPECT_NE(dynamic_cast<UIMultiLineEditor*>(made.get()), nullptr);

    auto* editor = new UIMultiLineEditor;
    editor->Create(10, 10, 214, 100, frame); // 5 lines of 20 pixels beside a 14-pixel bar
    EXPECT_STREQ(editor->GetClassName(), "UIMultiLineEditor");
    UIMultiLineEditControl* area = editor->GetEditControl();
    UIScrollbar* bar = editor->GetScrollbar();
    ASSERT_NE(area, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(area->GetParent(), editor);
    EXPECT_EQ(area->GetWidth(), 200);
    EXPECT_EQ(area->GetVisibleLineCount(), 5);
    EXPECT_EQ(bar->GetX(), 200);
    EXPECT_EQ(bar->GetWidth(), 14);
    EXPECT_EQ(bar->GetTotal(), 5) << "one empty line in a page of 5";

    // Typing lines: the bar follows the line count and the caret's scrolling.
    area->AcquireFocus();
    Frame(-100, -100);
    for (int i = 0; i < 6; ++i)
    {
        Type("a");
        Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
    }
    EXPECT_EQ(area->GetLineCount(), 7);
    EXPECT_EQ(area->GetFirstLine(), 2);
    EXPECT_EQ(bar->GetTotal(), 7);
    EXPECT_EQ(bar->GetPage(), 5);
    EXPECT_EQ(bar->GetPosition(), 2);
    // Moving the bar scrolls the text.
    bar->ScrollBy(-2);
    EXPECT_EQ(area->GetFirstLine(), 0);
    bar->ScrollBy(1);
    EXPECT_EQ(area->GetFirstLine(), 1);
    // The wheel on the text moves the bar.
    area->OnMouseWheel(0, 0, 120);
    EXPECT_EQ(bar->GetPosition(), 0);
    // Every message stops at the editor.
    UiWindowLog().clear();
    area->SetFirstLine(2);
    EXPECT_EQ(editor->SendUIMessage(area, UIMSG_CLICKED, 0, 0), 0);
    for (const std::string& entry : UiWindowLog())
        EXPECT_EQ(entry.rfind("host:Msg", 0), std::string::npos) << entry;
    EXPECT_EQ(bar->GetPosition(), 2);
    EXPECT_FALSE(Logged("host:Msg26,0"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(MultiLineEditorTest, TheEditorSavesBothChildrenInsideItsOwnElement)
{
    const char* layout = R"(<Object class="UIMultiLineEditor" name="notes" x="4" y="6" width="160" height="64">
  <UIWindow />
  <UIMultiLineEditor>
    <Object class="UIMultiLineEditControl" name="text" x="0" y="0" width="140" height="64">
      <UIEditControl maxtext="300" textoffset="3 1" />
      <UIMultiLineEditControl lineheight="16" bgcolor="255 1 2 3" />
    </Object>
    <Object class="UIScrollbar" name="bar" x="140" y="0" width="20" height="64" />
  </UIMultiLineEditor>
</Object>)";
    TiXmlDocument doc;
    doc.Parse(layout);
    ASSERT_FALSE(doc.Error());
    auto* editor = dynamic_cast<UIMultiLineEditor*>(CreateControlFromXml(frame, doc.RootElement()));
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->GetEditControl(), nullptr);
    ASSERT_NE(editor->GetScrollbar(), nullptr);
    EXPECT_STREQ(editor->GetEditControl()->GetName(), "text");
    EXPECT_EQ(editor->GetEditControl()->GetLineHeight(), 16);
    EXPECT_EQ(editor->GetEditControl()->GetVisibleLineCount(), 4);
    EXPECT_EQ(editor->GetEditControl()->GetMaxText(), 300);
    EXPECT_EQ(editor->GetScrollbar()->GetX(), 140);
    EXPECT_EQ(editor->GetScrollbar()->GetWidth(), 20);
    EXPECT_EQ(editor->GetScrollbar()->GetPage(), 4);

    const auto save = [](UIWindow* window) {
        TiXmlElement root("Frame");
        window->SaveTreeXml(&root);
        TiXmlPrinter printer;
        root.FirstChildElement()->Accept(&printer);
        return std::string(printer.CStr());
    };
    const std::string first = save(editor);
    TiXmlDocument saved;
    saved.Parse(first.c_str());
    ASSERT_FALSE(saved.Error()) << first;
    // The children live inside the editor's element only, each once.
    int direct = 0, inside = 0;
    for (TiXmlElement* e = saved.RootElement()->FirstChildElement("Object"); e; e = e->NextSiblingElement("Object"))
        ++direct;
    TiXmlElement* own = saved.RootElement()->FirstChildElement("UIMultiLineEditor");
    ASSERT_NE(own, nullptr);
    for (TiXmlElement* e = own->FirstChildElement("Object"); e; e = e->NextSiblingElement("Object"))
        ++inside;
    EXPECT_EQ(direct, 0) << first;
    EXPECT_EQ(inside, 2) << first;
    auto* again = dynamic_cast<UIMultiLineEditor*>(CreateControlFromXml(frame, saved.RootElement()));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(save(again), first);
    EXPECT_EQ(again->GetChildren().size(), 2u);
    EXPECT_TRUE(reports.empty());
}
} // namespace
