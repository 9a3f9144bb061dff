// The input method over an edit window: the built-in Korean composer, its Hanja candidates,
// and the desktop's composition from SDL text events.
#include "platform/os/Imm.h"

#include "EditSupport.h"
#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct ImeSeen
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::u16string composition;
    std::u16string result;
};

WNDPROC g_imeTestPrevious = nullptr;
std::vector<ImeSeen> g_imeSeen;

std::u16string ImeTestString(HIMC ime, LPARAM which)
{
    char16_t buffer[64]{};
    const LONG bytes = ImmGetCompositionStringW(ime, static_cast<DWORD>(which), buffer, sizeof buffer);
    return std::u16string(buffer, static_cast<size_t>(bytes) / sizeof(char16_t));
}

LRESULT ImeTestSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IME_STARTCOMPOSITION || message == WM_IME_COMPOSITION || message == WM_IME_ENDCOMPOSITION ||
        message == WM_IME_NOTIFY || (message == WM_KEYDOWN && wParam == VK_PROCESSKEY) || message == WM_CHAR)
    {
        HIMC ime = ImmGetContext(window);
        g_imeSeen.push_back(
            {message, wParam, lParam, ImeTestString(ime, GCS_COMPSTR), ImeTestString(ime, GCS_RESULTSTR)});
        ImmReleaseContext(window, ime);
    }
    return CallWindowProcW(g_imeTestPrevious, window, message, wParam, lParam);
}

class ImeTest : public EditWindowFixture
{
protected:
    void SetUp() override
    {
        EditWindowFixture::SetUp();
        g_imeSeen.clear();
        g_imeTestPrevious = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(m_edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ImeTestSubclass)));
        m_ime = ImmGetContext(m_edit);
        ASSERT_NE(m_ime, nullptr);
    }

    void Korean() { ImmSetConversionStatus(m_ime, IME_CMODE_NATIVE, IME_SMODE_AUTOMATIC); }

    std::vector<UINT> Messages() const
    {
        std::vector<UINT> out;
        for (const ImeSeen& s : g_imeSeen)
            out.push_back(s.message == WM_KEYDOWN ? VK_PROCESSKEY : s.message);
        return out;
    }

    HIMC m_ime = nullptr;
};

TEST_F(ImeTest, TwoSetLettersComposeHangulInKoreanMode)
{
    Korean();
    g_imeSeen.clear();
    TypeLetters("gks");
    Pump();
    // The syllable being composed stands selected in the text.
    EXPECT_EQ(Text(), u"\ud55c");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>(0, 1)));
    TypeLetters("rmf");
    Pump();
    EXPECT_EQ(Text(), u"\ud55c\uae00");
    // Enter ends the composition and goes on as a key.
    ImmNotifyIME(m_ime, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
    EXPECT_EQ(Text(), u"\ud55c\uae00");
    EXPECT_EQ(OsUtf16ToCp949(Text()), "\xC7\xD1\xB1\xDB");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>(2, 2)));

    // The first syllable was committed as a result when 'r' could not join it, and came as
    // a character; the keys that composed arrived as VK_PROCESSKEY.
    bool sawResult = false;
    for (const ImeSeen& s : g_imeSeen)
        if (s.message == WM_IME_COMPOSITION && (s.lParam & GCS_RESULTSTR))
        {
            EXPECT_EQ(s.result, u"\ud55c");
            EXPECT_EQ(s.composition, u"\u3131");
            sawResult = true;
            break;
        }
    EXPECT_TRUE(sawResult);
    EXPECT_EQ(Messages().front(), VK_PROCESSKEY);
    EXPECT_EQ(Messages().at(1), WM_IME_STARTCOMPOSITION);
    EXPECT_EQ(Messages().back(), WM_IME_ENDCOMPOSITION);
}

TEST_F(ImeTest, BackspaceUndoesAJamoAndOtherKeysCommit)
{
    Korean();
    TypeLetters("gks");
    PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    Pump();
    EXPECT_EQ(Text(), u"\ud558");
    // A space is no letter: it commits the syllable and follows it.
    PushText(" ");
    Pump();
    EXPECT_EQ(Text(), u"\ud558 ");
    // Shift gives the doubled consonant of the 2-set layout.
    TypeLetters("Rk");
    PushKey(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Pump();
    EXPECT_EQ(Text(), u"\ud558 \uae4c");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>(2, 2)));
}

TEST_F(ImeTest, TheHangulKeyTogglesTheModeAndEnglishTypesPlainLetters)
{
    TypeLetters("gk");
    Pump();
    EXPECT_EQ(Text(), u"gk");
    PushKey(SDL_SCANCODE_LANG1, SDLK_UNKNOWN);
    Pump();
    DWORD conversion = 0, sentence = 0;
    ImmGetConversionStatus(m_ime, &conversion, &sentence);
    EXPECT_EQ(conversion & IME_CMODE_NATIVE, IME_CMODE_NATIVE);
    ASSERT_FALSE(g_imeSeen.empty());
    EXPECT_EQ(g_imeSeen.back().message, WM_IME_NOTIFY);
    EXPECT_EQ(g_imeSeen.back().wParam, IMN_SETCONVERSIONMODE);
    TypeLetters("gk");
    PushKey(SDL_SCANCODE_LANG1, SDLK_UNKNOWN); // back to English: the syllable is committed
    TypeLetters("a");
    Pump();
    EXPECT_EQ(Text(), u"gk\ud558a");
}

TEST_F(ImeTest, TheHanjaKeyOpensAPageOfCandidatesThatADigitChooses)
{
    Korean();
    TypeLetters("gks");
    PushKey(SDL_SCANCODE_LANG2, SDLK_UNKNOWN);
    Pump();
    const DWORD size = ImmGetCandidateListA(m_ime, 0, nullptr, 0);
    ASSERT_GT(size, sizeof(CANDIDATELIST));
    std::vector<uint8_t> buffer(size);
    auto* list = reinterpret_cast<CANDIDATELIST*>(buffer.data());
    ASSERT_EQ(ImmGetCandidateListA(m_ime, 0, list, size), size);
    EXPECT_GT(list->dwCount, 9u) << "more than one page";
    EXPECT_EQ(list->dwPageSize, 9u);
    EXPECT_EQ(list->dwPageStart, 0u);
    // Every candidate is code page 949 text that converts back to one Hanja.
    std::vector<std::string> texts;
    for (DWORD i = 0; i < list->dwCount; ++i)
    {
        ASSERT_LT(list->dwOffset[i], size);
        texts.emplace_back(reinterpret_cast<const char*>(buffer.data()) + list->dwOffset[i]);
        EXPECT_EQ(OsCp949ToUtf16(texts.back()).size(), 1u) << i;
    }
    EXPECT_EQ(OsCp949ToUtf8(texts[0]), "\xE9\x9F\x93"); // the table's first Hanja of the syllable
    EXPECT_TRUE(std::any_of(g_imeSeen.begin(), g_imeSeen.end(), [](const ImeSeen& seen) {
        return seen.message == WM_IME_NOTIFY && seen.wParam == IMN_OPENCANDIDATE;
    }));

    // Page Down moves the selection to the next page; '2' chooses on that page.
    PushKey(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
    Pump();
    ImmGetCandidateListA(m_ime, 0, list, size);
    EXPECT_EQ(list->dwSelection, 9u);
    EXPECT_EQ(list->dwPageStart, 9u);
    PushKey(SDL_SCANCODE_2, SDLK_2);
    PushText("2"); // the digit's text makes no character while the list is open
    Pump();
    EXPECT_EQ(OsUtf16ToCp949(Text()), texts[10]);
    EXPECT_EQ(ImmGetCandidateListA(m_ime, 0, nullptr, 0), 0u) << "the list closed";
}

TEST_F(ImeTest, TheDesktopsCompositionShowsAndItsTextCommitsIt)
{
    Korean();                    // the built-in composer stays out while the desktop's composes
    PushEditing("\xE3\x85\x8E"); // ㅎ
    PushEditing("\xED\x95\x9C"); // 한
    Pump();
    EXPECT_EQ(Text(), u"\ud55c");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>(0, 1)));
    PushText("\xED\x95\x9C"); // committed
    Pump();
    EXPECT_EQ(Text(), u"\ud55c");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>(1, 1)));
    // A composition the desktop empties leaves nothing.
    PushEditing("\xEA\xB8\x80");
    PushEditing("");
    Pump();
    EXPECT_EQ(Text(), u"\ud55c");
    EXPECT_EQ(Messages().back(), WM_IME_ENDCOMPOSITION);
}

TEST_F(ImeTest, LosingTheFocusCancelsTheComposition)
{
    Korean();
    TypeLetters("gk");
    Pump();
    EXPECT_EQ(Text(), u"\ud558");
    ImmNotifyIME(m_ime, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
    EXPECT_EQ(Text(), u"");
    TypeLetters("a");
    Pump();
    EXPECT_EQ(Text(), u"\u3141") << "a new composition starts after a cancel";
}
} // namespace
