// The "edit" window class: its buffer, its keys and clipboard, and subclassing.
#include "platform/os/Edit.h"
#include "platform/os/EditModel.h"

#include "EditSupport.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The steps run on a fresh model, then text and selection are compared. Equal selStart and selEnd
// mean a bare caret.
struct EditModelCase
{
    const char* name;
    bool multiLine;
    // 0 means SetLimit is not called and the model keeps its default.
    size_t limit;
    std::function<void(OsEditModel&)> steps;
    std::u16string text;
    size_t selStart;
    size_t selEnd;
};

void TypeInto(OsEditModel& e, std::u16string_view s)
{
    for (char16_t c : s)
        e.Char(c);
}

const EditModelCase kEditModelCases[] = {
    {"typing appends at the caret", false, 0, [](OsEditModel& e) { TypeInto(e, u"ab"); }, u"ab", 2, 2},
    {"backspace in the middle", false, 0,
     [](OsEditModel& e) {
         TypeInto(e, u"abc");
         e.Key(VK_LEFT, false, false);
         // Character 8 is backspace. The caret went from 3 to 2, so it removes "b" and ends at 1.
         e.Char(8);
     },
     u"ac", 1, 1},
    {"a single line ignores Enter and Tab", false, 0, [](OsEditModel& e) { TypeInto(e, u"a\r\tb"); }, u"ab", 2, 2},
    {"a multi-line edit breaks lines as CR LF and deletes them whole", true, 0,
     [](OsEditModel& e) {
         // Enter is stored as two units, so the caret stands at 4 and then at 3. Backspace there
         // removes both CR and LF and lands at 1.
         TypeInto(e, u"a\rb");
         e.Key(VK_LEFT, false, false);
         e.Char(8);
     },
     u"ab", 1, 1},
    {"the limit refuses what does not fit", false, 3, [](OsEditModel& e) { TypeInto(e, u"abcd"); }, u"abc", 3, 3},
    {"shift extends and typing replaces the selection", false, 0,
     [](OsEditModel& e) {
         TypeInto(e, u"abcd");
         // Two steps left with shift select 2 to 4, "cd", which the X then replaces.
         e.Key(VK_LEFT, true, false);
         e.Key(VK_LEFT, true, false);
         e.Char(u'X');
     },
     u"abX", 3, 3},
    {"home and end of a single line", false, 0,
     [](OsEditModel& e) {
         TypeInto(e, u"abc");
         e.Key(VK_HOME, false, false);
         e.Char(u'<');
         // The "<" left the caret at 1, so shift+End selects from there to 4.
         e.Key(VK_END, true, false);
     },
     u"<abc", 1, 4},
    {"up and down keep the column, clamped to a shorter line", true, 0,
     [](OsEditModel& e) {
         TypeInto(e, u"abcd\rxy\rlmnop");
         e.Key(VK_UP, false, false); // from column 5 to the end of "xy"
         e.Key(VK_UP, false, false); // column 2 of "abcd"
         e.Char(u'|');
         // The bar put the caret at column 3 of "ab|cd". Line "xy" now starts at 7 and has only 2
         // columns, so the caret stops at 7 + 2 = 9.
         e.Key(VK_DOWN, false, false);
     },
     u"ab|cd\r\nxy\r\nlmnop", 9, 9},
    {"ctrl+left and ctrl+right jump words", false, 0,
     [](OsEditModel& e) {
         TypeInto(e, u"one two three");
         // From the end at 13 the jumps go to 8 and then 4, the starts of "three" and "two"; the
         // inserted character moves the caret to 5.
         e.Key(VK_LEFT, false, true);
         e.Key(VK_LEFT, false, true);
         e.Char(u'^');
     },
     u"one ^two three", 5, 5},
    {"delete removes after the caret, nothing at the end", false, 0,
     [](OsEditModel& e) {
         TypeInto(e, u"ab");
         e.Key(VK_DELETE, false, false);
         e.Key(VK_HOME, false, false);
         e.Key(VK_DELETE, false, false);
     },
     u"b", 0, 0},
    {"positions past the text are clamped", false, 0,
     [](OsEditModel& e) {
         TypeInto(e, u"abc");
         e.SetSelection(7, 99);
     },
     u"abc", 3, 3},
    {"start -1 drops the selection and keeps the caret", false, 0,
     [](OsEditModel& e) {
         TypeInto(e, u"abc");
         e.SetSelection(0, 2);
         // The selection 0 to 2 had its caret at 2, and that is where it collapses.
         e.SetSelection(-1, 0);
     },
     u"abc", 2, 2},
    {"a composition stands selected at the caret", false, 0,
     [](OsEditModel& e) {
         TypeInto(e, u"ab");
         e.Key(VK_LEFT, false, false);
         e.SetComposition(u"\u314e");
         // Each composition replaces the one before, so one character stands between "a" and "b",
         // selected as 1 to 2.
         e.SetComposition(u"\ud55c");
     },
     u"a\ud55cb", 1, 2},
    {"a cancelled composition leaves nothing", false, 0,
     [](OsEditModel& e) {
         TypeInto(e, u"ab");
         e.SetComposition(u"\ud55c");
         e.CancelComposition();
     },
     u"ab", 2, 2},
    {"a composition past the limit is cut", false, 2,
     [](OsEditModel& e) {
         TypeInto(e, u"ab");
         // Two typed characters already fill the limit of 2, so nothing of the composition
         // remains.
         e.SetComposition(u"\ud55c");
     },
     u"ab", 2, 2},
};

TEST(EditModel, KeysTypingAndComposition)
{
    for (const EditModelCase& c : kEditModelCases)
    {
        OsEditModel edit(c.multiLine);
        if (c.limit)
            edit.SetLimit(c.limit);
        c.steps(edit);
        EXPECT_EQ(edit.Text(), c.text) << c.name;
        EXPECT_EQ(edit.SelStart(), c.selStart) << c.name;
        EXPECT_EQ(edit.SelEnd(), c.selEnd) << c.name;
    }
}

TEST(EditModel, SettingTheTextClearsTheModificationAndTheComposition)
{
    OsEditModel edit;
    edit.Char(u'a');
    edit.SetComposition(u"\ud55c");
    EXPECT_TRUE(edit.Modified());
    // Set before SetText, which obeys it: six characters are cut to four. The caret goes back to
    // the start.
    edit.SetLimit(4);
    edit.SetText(u"abcdef");
    EXPECT_EQ(edit.Text(), u"abcd");
    EXPECT_FALSE(edit.Modified());
    EXPECT_FALSE(edit.Composing());
    EXPECT_EQ(edit.Caret(), 0u);
}

using EditWindowTest = EditWindowFixture;

TEST_F(EditWindowTest, TypedKeysAndTextReachTheBuffer)
{
    PushText("abc");
    PushKey(SDL_SCANCODE_LEFT, SDLK_LEFT);
    PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    PushKey(SDL_SCANCODE_HOME, SDLK_HOME);
    // Backspace left "ac"; from Home, shift+End selects all of it, 0 to 2.
    PushKey(SDL_SCANCODE_END, SDLK_END, KMOD_LSHIFT);
    Pump();
    EXPECT_EQ(Text(), u"ac");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>(0, 2)));
    EXPECT_TRUE(SendMessageW(m_edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditWindowTest, EditMessagesSetTextSelectionLimitAndModification)
{
    SetWindowTextW(m_edit, u"hello");
    EXPECT_FALSE(SendMessageW(m_edit, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(GetWindowTextLengthW(m_edit), 5);
    SendMessageW(m_edit, EM_SETSEL, 1, 3);
    SendMessageW(m_edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"EL"));
    EXPECT_EQ(Text(), u"hELlo");
    // Five characters are in, so only one more fits: "x" goes in at the caret, 3, just after the
    // replaced "EL", and "y" is refused.
    SendMessageW(m_edit, EM_LIMITTEXT, 6, 0);
    EXPECT_EQ(SendMessageW(m_edit, EM_GETLIMITTEXT, 0, 0), 6);
    PushText("xy");
    Pump();
    EXPECT_EQ(Text(), u"hELxlo");
    // A short read buffer gets what fits and a terminator.
    char16_t small[4];
    EXPECT_EQ(GetWindowTextW(m_edit, small, 4), 3);
    EXPECT_EQ(std::u16string(small), u"hEL");
}

TEST_F(EditWindowTest, ClipboardCutCopyAndPaste)
{
    SetWindowTextW(m_edit, u"one\r\ntwo");
    // An end of -1 selects to the end of the text.
    SendMessageW(m_edit, EM_SETSEL, 0, -1);
    SendMessageW(m_edit, WM_COPY, 0, 0);
    // Moves the caret to the front without a selection, so the paste inserts and replaces nothing.
    SendMessageW(m_edit, EM_SETSEL, 0, 0);
    // A single-line edit pastes up to the first line break.
    SendMessageW(m_edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(), u"oneone\r\ntwo");
    // Ctrl+A, Ctrl+X and Ctrl+V come as control characters.
    PushKey(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL);
    PushKey(SDL_SCANCODE_X, SDLK_x, KMOD_LCTRL);
    Pump();
    EXPECT_EQ(Text(), u"");
    // The cut left the buffer empty and "oneone" with its second line on the clipboard; a limit of
    // 2 lets in "on".
    SendMessageW(m_edit, EM_LIMITTEXT, 2, 0);
    PushKey(SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL);
    Pump();
    EXPECT_EQ(Text(), u"on") << "what fits of the clipboard";
}

namespace
{
// The procedure the subclass replaced. It must be set before a message is forwarded, as
// EditTestSubclass calls through it.
WNDPROC g_editTestPrevious = nullptr;
// Global because a window procedure is a plain function and carries no state of its own.
std::vector<UINT> g_editTestSeen;
LRESULT EditTestSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded before the filter, so the refused "z" still counts among the three WM_CHAR
    // messages.
    g_editTestSeen.push_back(message);
    if (message == WM_CHAR && wParam == u'z')
        return 0; // refused
    // The previous procedure does the editing; a message not passed on here never changes the
    // buffer.
    return CallWindowProcW(g_editTestPrevious, window, message, wParam, lParam);
}
} // namespace

TEST_F(EditWindowTest, ASubclassSeesEveryMessageAndPassesOnWhatItKeeps)
{
    g_editTestSeen.clear();
    g_editTestPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditTestSubclass)));
    EXPECT_EQ(g_editTestPrevious, &OsEditWindowProc);
    EXPECT_EQ(GetWindowLongPtrW(m_edit, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&EditTestSubclass));
    EXPECT_EQ(GetParent(m_edit), m_parent);
    PushText("azb");
    Pump();
    EXPECT_EQ(Text(), u"ab");
    EXPECT_EQ(std::count(g_editTestSeen.begin(), g_editTestSeen.end(), WM_CHAR), 3);
    // The child goes with its parent: it loses the focus and is destroyed.
    g_editTestSeen.clear();
    DestroyWindow(m_parent);
    EXPECT_FALSE(IsWindow(m_edit));
    // The exact list matters: the focus leaves while the child still exists, and the subclass gets
    // nothing else. TearDown then finds the parent gone and skips destroying it.
    EXPECT_EQ(g_editTestSeen, (std::vector<UINT>{WM_KILLFOCUS, WM_DESTROY}));
    EXPECT_EQ(GetFocus(), nullptr);
}

class MultiLineEditWindowTest : public EditWindowFixture
{
protected:
    // The fixture adds WS_CHILD itself. ES_WANTRETURN asks for Enter to break the line.
    DWORD Style() const override { return ES_MULTILINE | ES_WANTRETURN; }
};

TEST_F(MultiLineEditWindowTest, EnterBreaksTheLine)
{
    PushText("ab");
    // Enter comes as a key press, not as text, and is stored as CR LF, giving two lines.
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
    PushText("c");
    Pump();
    EXPECT_EQ(Text(), u"ab\r\nc");
    EXPECT_EQ(SendMessageW(m_edit, EM_GETLINECOUNT, 0, 0), 2);
}
} // namespace
