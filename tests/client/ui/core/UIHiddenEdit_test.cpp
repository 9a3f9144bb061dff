// The hidden edit window: typed text through the program's message path, its input
// attributes and limits, tags, byte positions and the IME (Korean composition, Hanja page).
#include "client/ui/core/UIHiddenEdit.h"

#include "UiHiddenEditTestSupport.h"
#include "client/ui/UIImeCandidateWindow.h"
#include "platform/os/CodePage.h"
#include "platform/os/Edit.h"
#include "platform/os/Imm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using HiddenEditTest = HiddenEditFixture;

// One row of the filter table. The five flags stand in the argument order of SetInputAttributes,
// so swapping two of them here would test another rule.
struct HiddenEditFilterCase
{
    const char* name;
    int noBlank, korean, numbersOnly, lettersDigitsOnly, english;
    // With numbersOnly set this is the highest value the number may reach, and 0 then admits no
    // digit at all; the rows without that flag leave it at 0.
    int inputLimit;
    const char* typed; // letters, digits and other characters as typed text
    const char* text;  // code page 949
};

// In the first row the digits build up 6, 60, 600, and the last value is above 500, so the text
// becomes 500 instead of losing the digit. In the Hangul row the three bytes typed as UTF-8 come
// back as two bytes of code page 949.
const HiddenEditFilterCase kHiddenEditFilterCases[] = {
    {"a number is kept at most the limit", 0, 0, 1, 0, 0, 500, "600", "500"},
    {"numbers only refuses letters and blanks", 0, 0, 1, 0, 0, 500, "4x 9", "49"},
    {"numbers only with no limit takes no digit", 0, 0, 1, 0, 0, 0, "12", ""},
    {"no blanks refuses the blank", 1, 0, 0, 0, 0, 0, "a b", "ab"},
    {"letters and digits only refuses a hyphen", 0, 0, 0, 1, 0, 0, "a-1", "a1"},
    {"letters and digits only takes a Hangul syllable", 0, 0, 0, 1, 0, 0, "\xED\x95\x9C", "\xC7\xD1"},
    {"no attribute lets everything in", 0, 0, 0, 0, 0, 0, "a-b c", "a-b c"},
};

TEST_F(HiddenEditTest, InputAttributesFilterTypedCharacters)
{
    for (const HiddenEditFilterCase& c : kHiddenEditFilterCases)
    {
        // One window serves all rows, so the text is emptied before the next row's rules apply.
        hidden.SetText(u"");
        hidden.SetInputAttributes(c.noBlank, c.korean, c.numbersOnly, c.lettersDigitsOnly, c.english);
        hidden.SetInputLimit(c.inputLimit);
        for (const char* p = c.typed; *p;)
        {
            // ASCII goes as keys with their text; anything else as one text event.
            if (static_cast<unsigned char>(*p) < 0x80)
            {
                const char one[2] = {*p, 0};
                SdlTypeLetters(parent, one);
                ++p;
            }
            else
            {
                // The text event takes the whole rest of the string, hence the break. A row may
                // put ASCII before other characters, but any ASCII after them would not go in as
                // keys.
                SdlPushText(parent, p);
                break;
            }
        }
        SdlPumpMessages();
        EXPECT_EQ(TextCp949(), c.text) << c.name;
    }
}

TEST_F(HiddenEditTest, NumbersOnlyKeepsBackspaceAndNoBlanksRefusesPasting)
{
    hidden.SetInputAttributes(0, 0, 1, 0, 0);
    hidden.SetInputLimit(500);
    // 500 has three digits, so the edit takes at most three characters.
    EXPECT_EQ(hidden.GetTextLimit(), 3) << "the digits of the limit";
    Type("49");
    // Backspace must pass the digit filter although it is no digit, or a number could not be
    // corrected.
    Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    EXPECT_EQ(TextCp949(), "4");

    SDL_SetClipboardText("x y");
    // Blank refusal drops the whole paste, since the text stays empty instead of becoming "xy".
    // Both ways in are tried, the key and the WM_PASTE message. The same key with the flag off
    // then pastes "x y", which shows that the clipboard did hold text.
    hidden.SetInputAttributes(1, 0, 0, 0, 0);
    hidden.SetText(u"");
    Key(SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL);
    SendMessageW(hidden.GetHWnd(), WM_PASTE, 0, 0);
    EXPECT_EQ(TextCp949(), "");
    hidden.SetInputAttributes(0, 0, 0, 0, 0);
    Key(SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(TextCp949(), "x y");
}

TEST_F(HiddenEditTest, EveryLimitIsClampedToTheReadBuffer)
{
    struct LimitCase
    {
        int numbersOnly;
        int textLimit; // asked with SetTextLimit (0: not asked)
        int inputLimit;
        int expected;
    };
    // Too large, negative and zero limits all end at 1024, while 12 stays 12. With numbers only
    // the limit is a value, so 1024 gives its four digits; a value of 0 gives 1024 again.
    const LimitCase cases[] = {
        {0, 5000, 0, 1024}, {0, -3, 0, 1024}, {0, 0, 4000, 1024}, {0, 0, 12, 12}, {1, 0, 1024, 4}, {1, 0, 0, 1024},
    };
    for (const LimitCase& c : cases)
    {
        hidden.SetInputAttributes(0, 0, c.numbersOnly, 0, 0);
        if (c.textLimit)
            hidden.SetTextLimit(c.textLimit);
        else
            hidden.SetInputLimit(c.inputLimit);
        EXPECT_EQ(hidden.GetTextLimit(), c.expected) << c.textLimit << " " << c.inputLimit;
        // The window's own limit has to agree with the one the class reports, because the control
        // is what cuts the typing.
        EXPECT_EQ(SendMessageW(hidden.GetHWnd(), EM_GETLIMITTEXT, 0, 0), c.expected);
    }
    // A text longer than the buffer is cut when set.
    hidden.SetInputAttributes(0, 0, 0, 0, 0);
    hidden.SetText(std::u16string(3000, u'a'));
    EXPECT_EQ(hidden.GetText().size(), 1024u);
}

TEST_F(HiddenEditTest, SelectionsAreBytePositionsOfTheInterfaceText)
{
    hidden.SetText(u"ab\ud55c");
    // Positions read back count bytes of code page 949: one each for a and b, two for the
    // syllable, so the end is 4. A 3 would lie between the two bytes of the syllable and is never
    // read back.
    hidden.SetSelection(3, 3);
    int start = -1, end = -1;
    hidden.GetSelection(start, end);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 4);
    hidden.SetSelection(1, 99); // past the text: the end
    hidden.GetSelection(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(hidden.GetTextBytes(), 4);
}

TEST_F(HiddenEditTest, ATagIsOneUnitForArrowsBackspaceAndTyping)
{
    hidden.SetText(u"abc");
    hidden.SetSelection(3, 3);
    // Tag positions count characters from 1 and include both ends: "item" behind "abc" covers 4 to
    // 7. Caret positions lie between characters, so the caret before this tag is 3 and the one
    // after it is 7.
    hidden.InsertTag(u"item", 5, -1);
    ASSERT_EQ(hidden.GetTags().size(), 1u);
    EXPECT_EQ(hidden.GetTags()[0].start, 4);
    EXPECT_EQ(hidden.GetTags()[0].end, 7);
    EXPECT_EQ(hidden.GetText(), u"abcitem");
    EXPECT_EQ(hidden.GetTags()[0].start, 4) << "the tag's own text is not followed again";

    auto caret = [&] {
        int s = 0, e = 0;
        hidden.GetSelection(s, e);
        return std::pair<int, int>(s, e);
    };
    Key(SDL_SCANCODE_LEFT, SDLK_LEFT);
    EXPECT_EQ(caret(), (std::pair<int, int>(3, 3))) << "over the tag to its start";
    Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    EXPECT_EQ(caret(), (std::pair<int, int>(7, 7))) << "over the tag to its end";
    Key(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LSHIFT);
    EXPECT_EQ(caret(), (std::pair<int, int>(3, 7))) << "a selection takes the tag whole";
    Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT);

    // Typing or composing inside the tag is refused.
    hidden.SetSelection(5, 5);
    Type("z");
    EXPECT_EQ(hidden.GetText(), u"abcitem");
    // With conversion off the letters would start a Hangul composition, which takes another path
    // than plain typing and has to be refused as well.
    hidden.SetConversionMode(false);
    Type("gk");
    EXPECT_EQ(hidden.GetText(), u"abcitem");
    EXPECT_FALSE(hidden.IsComposing());
    hidden.SetConversionMode(true);
    // The mode is restored and any composition cancelled first, so that the Backspace below acts
    // on the text and not on the IME.
    ImmNotifyIME(ImmGetContext(hidden.GetHWnd()), NI_COMPOSITIONSTR, CPS_CANCEL, 0);

    // Backspace right after the tag removes it whole.
    hidden.SetSelection(7, 7);
    Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    EXPECT_EQ(hidden.GetText(), u"abc");
    EXPECT_TRUE(hidden.GetTags().empty());
}

TEST_F(HiddenEditTest, TagsFollowTypingBeforeThemAndSetTextDropsThem)
{
    hidden.SetText(u"xy");
    hidden.SetSelection(2, 2);
    hidden.InsertTag(u"TAG", 1, -1);
    // Position 0 puts this tag at the very front, while -1 above put the first one at the caret.
    // List order is order of insertion, so entry 0 is still "TAG" although it now stands last in
    // the text.
    hidden.InsertTag(u"Q", 2, 0);
    ASSERT_EQ(hidden.GetTags().size(), 2u);
    EXPECT_EQ(hidden.GetTags()[1].start, 1);
    EXPECT_EQ(hidden.GetTags()[1].end, 1);
    // The second tag went in before the first, which the tag rules do not move: the next
    // read follows the one-character change.
    hidden.SetSelection(1, 1);
    Type("a");
    EXPECT_EQ(hidden.GetText(), u"QaxyTAG");
    // The first tag covered 3 to 5 in "xyTAG". With Q and a in front of it, the same three
    // characters stand at 5 to 7.
    EXPECT_EQ(hidden.GetTags()[0].start, 5);
    EXPECT_EQ(hidden.GetTags()[0].end, 7);
    EXPECT_EQ(hidden.GetTags()[1].start, 1);
    // A selection holding the first tag whole goes with one Backspace.
    hidden.SetSelection(2, 7);
    Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    EXPECT_EQ(hidden.GetText(), u"Qa");
    ASSERT_EQ(hidden.GetTags().size(), 1u);
    EXPECT_EQ(hidden.GetTags()[0].value, 2);
    hidden.SetText(u"new");
    EXPECT_TRUE(hidden.GetTags().empty());
}

TEST_F(HiddenEditTest, TypedTextGoesInAtTheCaretThroughTheInputRules)
{
    hidden.SetText(u"xy");
    hidden.SetSelection(1, 1);
    hidden.TypeText(u"ab");
    EXPECT_EQ(hidden.GetText(), u"xaby");
    // Each character is a typed one: a numbers-only window keeps the digits alone.
    hidden.SetText(u"");
    hidden.SetInputAttributes(0, 0, 1, 0, 0);
    // The limit is needed here, because numbers only with a limit of 0 would refuse the digits
    // too.
    hidden.SetInputLimit(500);
    hidden.TypeText(u"4x9");
    EXPECT_EQ(TextCp949(), "49");
}

TEST_F(HiddenEditTest, TagsFollowChangesOfSeveralCharactersBeforeThem)
{
    // Each row changes "ab[T]c", whose tag covers 3 to 5, and gives the expected new start. Two
    // characters put in before it move the start to 5; two replaced by one move it to 2; a change
    // behind it leaves 3. In the last row the new "[" equals the tag's first character, so old and
    // new text first differ at character 4, yet the tag still has to move to 4.
    struct
    {
        const char* name;
        int caret;
        const char16_t* replacement; // put in at the caret by EM_REPLACESEL, or typed when null
        const char* typedUtf8;
        int selectBack; // characters before the caret replaced
        std::u16string text;
        int start;
    } const cases[] = {
        {"pasted before", 1, u"\uAC00\uB098", nullptr, 0, u"a\uAC00\uB098b[T]c", 5},
        {"committed before", 0, nullptr, "\xEA\xB0\x80\xEB\x82\x98", 0, u"\uAC00\uB098ab[T]c", 5},
        {"two replaced by one", 2, u"Z", nullptr, 2, u"Z[T]c", 2},
        {"after the tag", 6, u"xy", nullptr, 0, u"ab[T]cxy", 3},
        {"the tag's first character before it", 2, u"[", nullptr, 0, u"ab[[T]c", 4},
    };
    for (const auto& c : cases)
    {
        hidden.SetText(u"ab[T]c");
        // AddTag only marks characters already present. It has to follow SetText, which drops the
        // tags.
        hidden.AddTag(3, 5, 0);
        hidden.SetSelection(c.caret - c.selectBack, c.caret);
        if (c.replacement)
            SendMessageW(hidden.GetHWnd(), EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(c.replacement));
        else
        {
            SdlPushText(parent, c.typedUtf8);
            SdlPumpMessages();
        }
        EXPECT_EQ(hidden.GetText(), c.text) << c.name;
        ASSERT_EQ(hidden.GetTags().size(), 1u) << c.name;
        EXPECT_EQ(hidden.GetTags()[0].start, c.start) << c.name;
        // Whatever moved, the tag keeps its three characters, so the end stays two past the start.
        EXPECT_EQ(hidden.GetTags()[0].end, c.start + 2) << c.name;
    }
}

TEST_F(HiddenEditTest, KoreanModeComposesHangulAsTheControlReadsIt)
{
    hidden.SetInputAttributes(0, 1, 0, 0, 0);
    EXPECT_FALSE(hidden.IsEnglishMode());
    // On the two-set Korean keyboard layout these three keys form one syllable, which stays open
    // because the next key could still change it.
    Type("gks");
    EXPECT_TRUE(hidden.IsComposing());
    EXPECT_TRUE(hidden.IsModified()) << "the composition shows";
    Type("rmf");
    // Enter ends the composition; the manager takes the key (single line).
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_FALSE(hidden.IsComposing());
    // Two syllables of two bytes each, so the caret checked below stands at byte 4.
    EXPECT_EQ(TextCp949(), "\xC7\xD1\xB1\xDB");
    int start = 0, end = 0;
    hidden.GetSelection(start, end);
    EXPECT_EQ(end, 4);
    hidden.SetInputAttributes(0, 0, 0, 0, 1);
    EXPECT_TRUE(hidden.IsEnglishMode());
}

TEST_F(HiddenEditTest, TheHanjaPageReachesTheCandidateWindowAndADigitChooses)
{
    hidden.SetInputAttributes(0, 1, 0, 0, 0);
    Type("gks");
    Key(SDL_SCANCODE_LANG2, SDLK_UNKNOWN);
    ASSERT_TRUE(UIImeCandidateWindow::HasInstance());
    UIImeCandidateWindow* window = UIImeCandidateWindow::GetInstance();
    EXPECT_TRUE(window->IsShowed());
    ASSERT_EQ(window->GetCandidates().size(), 9u);
    EXPECT_EQ(window->GetPageStart(), 0);
    // More candidates than the nine of a page, so the window holds only the first page of a longer
    // list.
    EXPECT_GT(window->GetTotal(), 9);
    EXPECT_EQ(window->GetX(), 1024 - 284 - 1);
    // Copied before the key is sent, because choosing closes the window.
    const std::string third = window->GetCandidates()[2];
    Key(SDL_SCANCODE_3, SDLK_3);
    // A real key press also brings its character. The text must equal the candidate alone, so this
    // "3" may not end up behind it.
    SdlPushText(parent, "3");
    SdlPumpMessages();
    EXPECT_EQ(TextCp949(), third);
    EXPECT_FALSE(window->IsShowed()) << "closed through command 21";
    EXPECT_FALSE(hidden.IsComposing());
}

TEST_F(HiddenEditTest, LettersAndDigitsOnlyClosesTheHanjaListAtOnce)
{
    // Korean input and letters and digits only are set together: the syllable can be composed, but
    // its Hanja list may not stay open.
    hidden.SetInputAttributes(0, 1, 0, 1, 0);
    Type("gks");
    Key(SDL_SCANCODE_LANG2, SDLK_UNKNOWN);
    EXPECT_FALSE(UIImeCandidateWindow::HasInstance());
    // Called without a buffer, the function returns the size the list would need; 0 means that the
    // IME holds no list either, not just that no window shows.
    EXPECT_EQ(ImmGetCandidateListA(ImmGetContext(hidden.GetHWnd()), 0, nullptr, 0), 0u);
}
} // namespace
