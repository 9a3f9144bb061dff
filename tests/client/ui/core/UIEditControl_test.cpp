// The edit controls over the hidden edit window: Korean composition, the password mask, the
// history, "maxtext", the Tab ring, the caret blink on a replaceable clock, the multi-line
// text and its navigation, and their layout attributes saved and read back.
#include "client/ui/core/UIEditControl.h"
#include "client/ui/core/UIMultiLineEditControl.h"
#include "client/ui/core/UISingleLineEditControl.h"

#include "UiHiddenEditTestSupport.h"
#include "client/ui/core/UIControlFactory.h"
#include "platform/os/Edit.h"
#include "platform/os/Time.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Milliseconds the edit controls take for the current time. It is a global because the time source
// is a plain function without arguments, and the tests advance it by hand.
DWORD g_editTestNow = 0;
DWORD EditTestClock()
{
    return g_editTestNow;
}

class EditControlTest : public HiddenEditFixture
{
protected:
    void SetUp() override
    {
        // The clock is fixed before the base set-up, so whatever reads the time there already gets
        // the test's value. TearDown goes the other way round and removes the clock last.
        g_editTestNow = 100000;
        OsSetTimeSource(&EditTestClock);
        HiddenEditFixture::SetUp();
        frame = AddFrame("edits", 0, 0, 400, 300);
    }
    void TearDown() override
    {
        HiddenEditFixture::TearDown();
        OsSetTimeSource(nullptr);
    }
    // Makes an edit control of the concrete class T inside the shared frame. The frame owns it, so
    // the tests keep a bare pointer and do not delete it.
    template <typename T>
    T* AddEdit(int x, int y, int w, int h)
    {
        auto* edit = new T;
        edit->Create(x, y, w, h, frame);
        return edit;
    }
    UIWindow* frame = nullptr;
};

TEST_F(EditControlTest, TheFactoryBuildsTheEditClasses)
{
    for (const char* name : {"UISingleLineEditControl", "UIMultiLineEditControl"})
    {
        UIControl* control = CreateControlByTypeId(GetControlTypeId(name));
        // The cast also gives null for a null control, so a name the factory cannot build fails
        // here too.
        ASSERT_NE(dynamic_cast<UIEditControl*>(control), nullptr) << name;
        // Created without a parent, the control has no owner but this test.
        delete control;
    }
}

TEST_F(EditControlTest, KoreanTypedIntoTheFocusedFieldShowsWhileComposing)
{
    auto* edit = AddEdit<UISingleLineEditControl>(10, 10, 200, 20);
    edit->AcquireFocus();
    EXPECT_FALSE(edit->StateFocus());
    hidden.SetConversionMode(false);
    // With the conversion mode off, the keys g, k and s compose one Korean syllable, held in the
    // field as two bytes of code page 949. Positions count those bytes, so the end stands at 2
    // after one syllable and at 4 after two.
    Type("gks");
    EXPECT_EQ(std::string(edit->GetText()), "\xC7\xD1");
    EXPECT_TRUE(edit->IsComposing());
    EXPECT_EQ(edit->GetEnd(), 2);
    Type("rmf");
    Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT); // commits the last syllable
    EXPECT_EQ(std::string(edit->GetText()), "\xC7\xD1\xB1\xDB");
    EXPECT_FALSE(edit->IsComposing());
    EXPECT_EQ(edit->GetAnchor(), 4);
    EXPECT_EQ(edit->GetEnd(), 4);
    // A frame without input does not read the hidden window.
    SetWindowTextW(hidden.GetHWnd(), u"x");
    SendMessageW(hidden.GetHWnd(), EM_SETMODIFY, 1, 0);
    // The hidden window now holds other text and has its modify flag set, yet the field must keep
    // its own. The pointer at -100 lies off the frame, so this frame brings no mouse input to the
    // field.
    Frame(-100, -100);
    EXPECT_EQ(std::string(edit->GetText()), "\xC7\xD1\xB1\xDB");
}

TEST_F(EditControlTest, AMaskedFieldShowsOneStarPerCharacter)
{
    auto* edit = AddEdit<UISingleLineEditControl>(10, 10, 200, 20);
    edit->SetMaskChar('*');
    edit->AcquireFocus();
    SdlPushText(parent, "\xED\x95\x9C\xEA\xB8\x80"); // 한글
    SdlPumpMessages();
    Frame(-100, -100);
    // The mask counts characters, not bytes: two syllables take four bytes in the real text but
    // show two stars. The caret position follows the shown text, hence 2 and not 4.
    EXPECT_EQ(edit->GetShownText(), "**");
    EXPECT_EQ(std::string(edit->GetText()), "\xC7\xD1\xB1\xDB");
    EXPECT_EQ(edit->GetEnd(), 2) << "the caret after two mask characters";
    edit->SetText("abcd");
    EXPECT_EQ(edit->GetShownText(), "****");
    EXPECT_EQ(hidden.GetText(), u"abcd") << "the hidden window holds the real text";
}

TEST_F(EditControlTest, MaxTextKeepsTheShownTextAndTheCaretWithinIt)
{
    auto* edit = AddEdit<UISingleLineEditControl>(10, 10, 300, 20);
    edit->SetMaxText(12);
    edit->AcquireFocus();
    // Thirteen letters against a limit of 12: the last one reaches the hidden window but is cut
    // from the field's text, so the caret has to be held back from 13 to 12.
    for (const char* letter : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"})
        Type(letter);
    EXPECT_EQ(std::string(edit->GetText()), "abcdefghijkl");
    EXPECT_EQ(hidden.GetText().size(), 13u) << "the hidden window keeps what was typed";
    EXPECT_EQ(edit->GetEnd(), 12) << "the caret stands at the end of the shown text";
}

TEST_F(EditControlTest, AHistoryOfTwoWalksUpAndDownAndWraps)
{
    auto* edit = AddEdit<UISingleLineEditControl>(10, 10, 200, 20);
    TiXmlElement element("Object");
    TiXmlElement own("UISingleLineEditControl");
    // The limit is read from a child element named after the class, so the attribute sits there
    // and not on Object itself.
    own.SetAttribute("maxhistory", "2");
    element.InsertEndChild(own);
    edit->LoadClassXml(&element);
    edit->AcquireFocus();
    for (const char* line : {"A", "B", "C"})
    {
        Type(line);
        Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
        // The test empties the field itself after Enter, so that the next line does not join the
        // last one. With room for two, entering C pushes A out.
        edit->SetText("");
    }
    ASSERT_EQ(edit->GetHistory().size(), 2u);
    // Up starts at the newest line, goes on to the older one, then to an empty line, and wraps to
    // the newest again.
    const std::vector<std::string> up = {"C", "B", "", "C"};
    for (const std::string& expected : up)
    {
        Key(SDL_SCANCODE_UP, SDLK_UP);
        EXPECT_EQ(std::string(edit->GetText()), expected);
    }
    // Enter ends the walk, so the next Down starts afresh and goes to the far end of the history.
    // The newest line is stored at the front and the oldest at the back.
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
    edit->SetText("");
    Key(SDL_SCANCODE_DOWN, SDLK_DOWN);
    EXPECT_EQ(std::string(edit->GetText()), edit->GetHistory().back()) << "Down after Enter shows the oldest";
    EXPECT_EQ(hidden.GetText(), OsCp949ToUtf16(edit->GetText())) << "the recalled line is typed on";
}

TEST_F(EditControlTest, TabMovesThroughTheVisibleFieldsOfTheWindow)
{
    auto* a = AddEdit<UISingleLineEditControl>(10, 10, 200, 20);
    auto* hiddenField = AddEdit<UISingleLineEditControl>(10, 40, 200, 20);
    auto* b = AddEdit<UISingleLineEditControl>(10, 70, 200, 20);
    // The middle field is hidden, so Tab from the first has to pass over it to the third.
    hiddenField->SetShow(false);
    b->SetText("bee");
    a->AcquireFocus();
    Key(SDL_SCANCODE_TAB, SDLK_TAB);
    EXPECT_EQ(UIManager::Get()->GetFocusEdit(), b);
    // The smaller and larger ends are compared because the selection may run in either direction;
    // 0 to 3 covers "bee".
    EXPECT_EQ(std::min(b->GetAnchor(), b->GetEnd()), 0);
    EXPECT_EQ(std::max(b->GetAnchor(), b->GetEnd()), 3) << "all of it selected";
    EXPECT_TRUE(a->StateFocus());
    Key(SDL_SCANCODE_TAB, SDLK_TAB);
    EXPECT_EQ(UIManager::Get()->GetFocusEdit(), a);
    // Shift is set both in the input state and in the key's modifiers, and taken back afterwards
    // so that later keys are unshifted. Going backwards from the first field wraps to the last
    // visible one.
    Input().shift = true;
    Key(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT);
    Input().shift = false;
    EXPECT_EQ(UIManager::Get()->GetFocusEdit(), b);
    // Hiding the focused field leaves no edit focus and the keyboard with the main window.
    b->SetShow(false);
    EXPECT_EQ(UIManager::Get()->GetFocusEdit(), nullptr);
    EXPECT_EQ(GetFocus(), parent);
}

TEST_F(EditControlTest, TheCaretBlinksOnTheClockAndShowsAtEveryMove)
{
    auto* edit = AddEdit<UISingleLineEditControl>(10, 10, 200, 20);
    edit->AcquireFocus();
    // The caret shows for the first 500 ms of each 1000 ms counted from taking the focus. At 1700
    // ms it is 700 ms into the second period and therefore hidden.
    const struct
    {
        DWORD after;
        bool visible;
    } steps[] = {{0, true}, {499, true}, {500, false}, {999, false}, {1000, true}, {1700, false}};
    const DWORD start = g_editTestNow;
    for (const auto& s : steps)
    {
        g_editTestNow = start + s.after;
        Frame(-100, -100);
        EXPECT_EQ(edit->IsCaretVisible(), s.visible) << s.after;
    }
    // The last step left the caret hidden and the clock has not moved since, so only the typing
    // can bring it back.
    Type("x"); // the caret moved: visible at once
    EXPECT_TRUE(edit->IsCaretVisible());
    // The clock wraps: differences are unsigned.
    g_editTestNow = 0xFFFFFF00u;
    edit->AcquireFocus();
    g_editTestNow = 0x100;
    Frame(-100, -100);
    // From 0xFFFFFF00 to 0x100 the unsigned difference is 0x200, or 512 ms. That is past the first
    // 500, so the caret is expected to be hidden; a signed or widened difference could give
    // another phase.
    EXPECT_EQ(edit->IsCaretVisible(), (0x200u % 1000u) < 500u);
}

TEST_F(EditControlTest, TypingPastTheRightEdgeScrollsTheCaretToTheMiddle)
{
    auto* edit = AddEdit<UISingleLineEditControl>(10, 10, 60, 20);
    edit->AcquireFocus();
    Type("abcdefghijklmnopqrst");
    EXPECT_LT(edit->GetScroll(), 0);
    // The caret's x is measured along the text. Adding the scroll, which is negative once the text
    // has moved left, turns it into a place within the 60 pixel field.
    const int shownAt = edit->GetCaretX() + 2 + edit->GetScroll();
    EXPECT_GE(shownAt, 0);
    EXPECT_LE(shownAt + 2, 60) << "the caret stays inside the field";
    Key(SDL_SCANCODE_HOME, SDLK_HOME);
    EXPECT_EQ(edit->GetScroll(), 0);
}

TEST_F(EditControlTest, TheFirstClickSelectsAllAndTheNextPlacesTheCaret)
{
    auto* edit = AddEdit<UISingleLineEditControl>(10, 10, 200, 20);
    edit->SetText("abcdef");
    // This press is far right of the text, yet it selects everything from 0 to 6, because the
    // press that brings the focus ignores where it lands. The next one, at x 0, puts both ends at
    // 0 and so drops the selection.
    edit->OnLButtonDown(1000, 5);
    EXPECT_EQ(std::min(edit->GetAnchor(), edit->GetEnd()), 0);
    EXPECT_EQ(std::max(edit->GetAnchor(), edit->GetEnd()), 6);
    edit->OnLButtonDown(0, 5);
    EXPECT_EQ(edit->GetAnchor(), 0);
    EXPECT_EQ(edit->GetEnd(), 0);
    edit->OnLButtonUp(0, 5);
}

struct SplitCase
{
    const char* text;
    std::vector<std::string> lines;
};

TEST_F(EditControlTest, MultiLineTextSplitsAtCarriageReturns)
{
    auto* edit = AddEdit<UIMultiLineEditControl>(10, 10, 200, 200);
    // A carriage return ends a line and takes a following line feed with it, while a line feed
    // alone stays inside the line. Empty text still has one empty line, and a break at the end
    // opens another.
    const SplitCase cases[] = {
        {"", {""}},         {"ab", {"ab"}},       {"ab\r\ncd", {"ab", "cd"}}, {"ab\r\n", {"ab", ""}},
        {"a\nb", {"a\nb"}}, {"a\rb", {"a", "b"}},
    };
    for (const SplitCase& c : cases)
    {
        edit->SetText(c.text);
        EXPECT_EQ(std::vector<std::string>(edit->GetLines().begin(), edit->GetLines().end()), c.lines) << c.text;
    }
    // Positions count a break as 2; one past the text stands at its end, without a report.
    edit->SetText("ab\r\ncd");
    const struct
    {
        int pos, line, column;
    } positions[] = {{0, 0, 0}, {2, 0, 2}, {4, 1, 0}, {6, 1, 2}, {9, 1, 2}};
    for (const auto& p : positions)
    {
        // Both start at -1, which no case expects, so an output left unwritten would fail.
        int line = -1, column = -1;
        edit->PosToLineColumn(p.pos, line, column);
        EXPECT_EQ(line, p.line) << p.pos;
        EXPECT_EQ(column, p.column) << p.pos;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(EditControlTest, MultiLineNavigationPagesLinesAndTheWheel)
{
    auto* edit = AddEdit<UIMultiLineEditControl>(10, 10, 200, 200); // 10 lines of 20 pixels
    std::string text;
    // The break goes before every line but the first, so the text ends in "line24" and the last
    // line index is 24.
    for (int i = 0; i < 25; ++i)
        text += (i ? "\r\n" : "") + std::string("line") + std::to_string(i);
    edit->SetText(text.c_str());
    edit->AcquireFocus();
    hidden.SetSelection(2, 2);
    Frame(-100, -100);
    // A real key is needed, since the field reads the hidden window only on input. Left moves the
    // caret from 2 to 1, the column that Page Down must keep.
    SdlPushKey(parent, SDL_SCANCODE_LEFT, SDLK_LEFT);
    SdlPumpMessages();
    Frame(-100, -100);
    EXPECT_EQ(edit->GetEndLine(), 0);
    EXPECT_EQ(edit->GetVisibleLineCount(), 10);
    // Page Down scrolls 10 lines and moves the caret 10 lines down (the hidden window's own
    // Page Down keeps its caret).
    edit->SendUIMessage(nullptr, 13, 0, 0);
    EXPECT_EQ(edit->GetFirstLine(), 10);
    EXPECT_EQ(edit->GetEndLine(), 10);
    EXPECT_EQ(edit->GetEndColumn(), 1);
    edit->SendUIMessage(nullptr, 7, 0, 0); // End of the line
    // The caret is on "line10", which has six characters.
    EXPECT_EQ(edit->GetEndColumn(), 6);
    edit->SendUIMessage(nullptr, 21, 0, 0); // Ctrl+End
    EXPECT_EQ(edit->GetEndLine(), 24);
    EXPECT_EQ(edit->GetFirstLine(), 15) << "the caret's line is the last visible one";
    edit->SendUIMessage(nullptr, 18, 0, 0); // Ctrl+Shift+Home selects to the start
    EXPECT_EQ(edit->GetEndLine(), 0);
    // Ctrl+End left the caret behind the last byte. The shifted move keeps the anchor there and
    // takes only the end to the start.
    EXPECT_EQ(edit->GetAnchor(), static_cast<int>(text.size()));
    EXPECT_EQ(edit->GetFirstLine(), 0);
    // A delta of 0 scrolls three lines down, and 120 takes them back up.
    edit->OnMouseWheel(0, 0, 0);
    EXPECT_EQ(edit->GetFirstLine(), 3);
    edit->OnMouseWheel(0, 0, 120);
    EXPECT_EQ(edit->GetFirstLine(), 0);
    edit->SetFirstLine(99);
    EXPECT_EQ(edit->GetFirstLine(), 24) << "the last line may come to the top";
}

TEST_F(EditControlTest, MultiLineTakesEnterAndClicksRoundToTheNearerEdge)
{
    auto* edit = AddEdit<UIMultiLineEditControl>(10, 10, 200, 100);
    edit->AcquireFocus();
    SdlPushText(parent, "\xED\x95\x9C\xEA\xB8\x80"); // 한글
    SdlPumpMessages();
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Type("ab");
    EXPECT_EQ(std::string(edit->GetText()), "\xC7\xD1\xB1\xDB\r\nab");
    EXPECT_EQ(edit->GetLineCount(), 2);
    // A click past the second syllable of the first line: two characters.
    edit->OnLButtonDown(1000, 5);
    int s = 0, e = 0;
    hidden.GetSelection(s, e);
    EXPECT_EQ(e, 4) << "the caret after two characters (four bytes)";
    edit->OnLButtonUp(1000, 5);
    // At 20 pixels a line, y 25 is in the second line. This index counts characters and not bytes:
    // 2 for the syllables, 2 for the break and 2 for "ab" make 6, and the start of the line is 4.
    EXPECT_EQ(edit->GetCharIndexAt(1000, 25), 6) << "two characters, a break, two more";
    EXPECT_EQ(edit->GetCharIndexAt(0, 25), 4);
}

TEST_F(EditControlTest, LayoutAttributesSurviveSaveAndLoad)
{
    const char* layout = R"(<Object class="UISingleLineEditControl" name="f">
  <UIWindow />
  <UIEditControl maxtext="12" textoffset="3 4" cursorcolor="1 2 3" selectioncolor="4 5 6">
    <Font fontheight="14" fontcolor="7 8 9" />
  </UIEditControl>
  <UISingleLineEditControl havehistory="0" maxhistory="2" bgcolor="10 11 12 13" usemaskchar="1" maskchar="#" />
</Object>)";
    TiXmlDocument doc;
    doc.Parse(layout);
    ASSERT_FALSE(doc.Error());
    auto* first = new UISingleLineEditControl; // owned by the frame
    // The three controls here go through the same order: window attributes, then Create with the
    // frame as parent, then the class attributes.
    first->LoadWindowXml(doc.RootElement());
    first->Create(0, 0, 100, 20, frame);
    first->LoadClassXml(doc.RootElement());
    TiXmlElement saved("Object");
    first->SaveXml(&saved);
    auto* second = new UISingleLineEditControl;
    second->LoadWindowXml(&saved);
    second->Create(0, 0, 100, 20, frame);
    second->LoadClassXml(&saved);
    TiXmlElement again("Object");
    second->SaveXml(&again);
    TiXmlPrinter a, b;
    saved.Accept(&a);
    again.Accept(&b);
    // Equal output shows that a second trip changes nothing. An attribute lost in the first save
    // would be missing from both, so the checks below compare with the values in the layout.
    EXPECT_EQ(std::string(a.CStr()), std::string(b.CStr()));
    const TiXmlElement* own = saved.FirstChildElement("UISingleLineEditControl");
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(own->Attribute("maskchar"), "#");
    EXPECT_STREQ(own->Attribute("bgcolor"), "10 11 12 13");
    EXPECT_STREQ(saved.FirstChildElement("UIEditControl")->Attribute("maxtext"), "12");
    EXPECT_STREQ(saved.FirstChildElement("UIEditControl")->Attribute("textoffset"), "3 4");
    // These come from the second control, which has seen only the saved element and not the
    // original layout.
    EXPECT_EQ(second->GetMaxText(), 12);
    EXPECT_EQ(second->GetFont().m_height, 14);

    auto* area = new UIMultiLineEditControl;
    TiXmlDocument areaDoc;
    areaDoc.Parse(R"(<Object><UIMultiLineEditControl lineheight="16" bgcolor="1 2 3 4" /></Object>)");
    area->LoadWindowXml(areaDoc.RootElement());
    area->Create(0, 0, 100, 64, frame);
    area->LoadClassXml(areaDoc.RootElement());
    EXPECT_EQ(area->GetLineHeight(), 16);
    // A height of 64 holds four lines of 16 pixels, so the loaded line height is in use and not
    // just stored.
    EXPECT_EQ(area->GetVisibleLineCount(), 4);
    TiXmlElement areaSaved("Object");
    area->SaveXml(&areaSaved);
    EXPECT_STREQ(areaSaved.FirstChildElement("UIMultiLineEditControl")->Attribute("bgcolor"), "1 2 3 4");
    EXPECT_STREQ(areaSaved.FirstChildElement("UIMultiLineEditControl")->Attribute("lineheight"), "16");
}
} // namespace
