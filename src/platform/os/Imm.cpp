/*
 * Implements the IMM calls and a built-in Korean composer on libhangul. OsImeFilterMessage
 * receives a window's messages: key presses are claimed or passed on, characters feed the
 * composer, and text from the desktop's input method arrives through a stored id. Both sources end
 * in ImeSendComposition, which updates the context and sends the WM_IME messages. Those sends run
 * the window's handler before they return, and the handler may call back into these functions, so
 * state is brought up to date before a message goes out.
 */
#include "platform/os/Imm.h"

#include "platform/os/CodePage.h"
#include "platform/os/Log.h"

#include <hangul.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

// The state of one input context. composition and result are what ImmGetCompositionStringW reads;
// result is filled only while WM_IME_COMPOSITION is being sent. While candidatesOpen is set,
// candidates is not empty, and selection and pageStart are indexes into it.
struct OsImeContext
{
    HWND window = nullptr;
    DWORD conversion = 0; // English until the user or the program switches to Korean
    DWORD sentence = IME_SMODE_AUTOMATIC;
    HangulInputContext* hangul = nullptr;
    bool composing = false; // between WM_IME_STARTCOMPOSITION and WM_IME_ENDCOMPOSITION
    bool system = false;    // the desktop's input method composes
    std::u16string composition;
    std::u16string result;
    std::vector<std::u16string> candidates;
    bool candidatesOpen = false;
    DWORD selection = 0;
    DWORD pageStart = 0;
    // The text of a key the candidate list took (a digit or the space) makes no character.
    char16_t swallow = 0;
};

namespace
{
constexpr DWORD kImePageSize = 9;

// Characters above 0xFFFF become a surrogate pair: 0x20000 less 0x10000 is 0x10000, which gives
// 0xD840 and 0xDC00. Values from 0x110000 up are dropped, and a null pointer gives an empty text.
std::u16string ImeUcsToUtf16(const ucschar* text)
{
    std::u16string out;
    for (; text && *text; ++text)
    {
        const uint32_t c = *text;
        if (c < 0x10000)
            out.push_back(static_cast<char16_t>(c));
        else if (c < 0x110000)
        {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

// The composer is made on first use, so a context that never composes Korean has none and other
// code must test hangul for null. "2" is libhangul's id of the two-set keyboard.
HangulInputContext* ImeHangul(OsImeContext* ime)
{
    if (!ime->hangul)
        ime->hangul = hangul_ic_new("2");
    return ime->hangul;
}

bool ImeBuiltInComposing(const OsImeContext* ime)
{
    return ime->composing && !ime->system;
}

// Sends what one step of the composer made: a finished result, then the composition that
// goes on (empty: the composition ends).
void ImeSendComposition(OsImeContext* ime, std::u16string result, std::u16string composition)
{
    HWND window = ime->window;
    // With nothing open and nothing to show there is no message at all, so cancelling an idle
    // context is silent.
    if (!ime->composing && result.empty() && composition.empty())
        return;
    if (!ime->composing)
    {
        ime->composing = true;
        SendMessageW(window, WM_IME_STARTCOMPOSITION, 0, 0);
    }
    ime->result = std::move(result);
    ime->composition = std::move(composition);
    LPARAM flags = GCS_COMPSTR | GCS_CURSORPOS;
    // wParam carries the last character of the result if there is one, otherwise that of the
    // composition, or 0 when both are empty.
    WPARAM last = ime->composition.empty() ? 0 : ime->composition.back();
    if (!ime->result.empty())
    {
        flags |= GCS_RESULTSTR;
        last = ime->result.back();
    }
    SendMessageW(window, WM_IME_COMPOSITION, last, flags);
    // The result belongs to the message just handled; left in place, a later query would read it
    // again.
    ime->result.clear();
    // composing is tested again because the handler may have ended the composition itself, and a
    // second WM_IME_ENDCOMPOSITION must not follow. Ending also clears system, which hands the
    // context back to the built-in composer.
    if (ime->composition.empty() && ime->composing)
    {
        ime->composing = false;
        ime->system = false;
        SendMessageW(window, WM_IME_ENDCOMPOSITION, 0, 0);
    }
}

// Commits the open composition as it stands. The composer is reset as well, or the next letter
// would join the syllable already committed.
void ImeComplete(OsImeContext* ime)
{
    if (!ime->composing)
        return;
    std::u16string done = ime->composition;
    if (ime->hangul)
        hangul_ic_reset(ime->hangul);
    ImeSendComposition(ime, std::move(done), std::u16string());
}

// The list is emptied before the notification, so a handler that asks for it gets nothing. The 1
// in lParam is the bit of list 0, the only list there is.
void ImeCloseCandidates(OsImeContext* ime)
{
    if (!ime->candidatesOpen)
        return;
    ime->candidatesOpen = false;
    ime->candidates.clear();
    ime->selection = ime->pageStart = 0;
    SendMessageW(ime->window, WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 1);
}

// An index past the end is ignored and leaves the list open. The text is copied first because
// closing the list clears the candidates; it then replaces the composed syllable as the result.
void ImeChooseCandidate(OsImeContext* ime, DWORD index)
{
    if (index >= ime->candidates.size())
        return;
    std::u16string chosen = ime->candidates[index];
    ImeCloseCandidates(ime);
    if (ime->hangul)
        hangul_ic_reset(ime->hangul);
    ImeSendComposition(ime, std::move(chosen), std::u16string());
}

// Needs a non-empty list, since the clamp's upper bound is count - 1. With 20 candidates and
// selection 5, a page down selects 14 and the page starts at 14 / 9 * 9 = 9; another asks for 23,
// is held at 19, and the page starts at 18.
void ImeMoveSelection(OsImeContext* ime, long step)
{
    const long count = static_cast<long>(ime->candidates.size());
    const long next = std::clamp(static_cast<long>(ime->selection) + step, 0L, count - 1);
    ime->selection = static_cast<DWORD>(next);
    ime->pageStart = ime->selection / kImePageSize * kImePageSize;
    SendMessageW(ime->window, WM_IME_NOTIFY, IMN_CHANGECANDIDATE, 1);
}

// A key while the candidate list is open: digits choose on the page, arrows and page keys
// move, Enter and Space choose the selection, Escape closes the list.
void ImeCandidateKey(OsImeContext* ime, WPARAM vk)
{
    if (vk >= '1' && vk <= '9')
        ImeChooseCandidate(ime, ime->pageStart + static_cast<DWORD>(vk - '1'));
    else if (vk == VK_LEFT || vk == VK_UP)
        ImeMoveSelection(ime, -1);
    else if (vk == VK_RIGHT || vk == VK_DOWN)
        ImeMoveSelection(ime, 1);
    else if (vk == VK_PRIOR)
        ImeMoveSelection(ime, -static_cast<long>(kImePageSize));
    else if (vk == VK_NEXT)
        ImeMoveSelection(ime, static_cast<long>(kImePageSize));
    else if (vk == VK_RETURN || vk == VK_SPACE)
        ImeChooseCandidate(ime, ime->selection);
    else if (vk == VK_ESCAPE)
        ImeCloseCandidates(ime);
}

// Works only on a composition of exactly one UTF-16 unit, the syllable to look up. The composition
// stays open beneath the list, so closing the list without a choice leaves the syllable as it was.
void ImeOpenHanja(OsImeContext* ime)
{
    if (ime->composition.size() != 1)
        return;
    std::vector<std::u16string> found = OsImeHanjaCandidates(ime->composition[0]);
    if (found.empty())
        return;
    ime->candidates = std::move(found);
    ime->selection = ime->pageStart = 0;
    ime->candidatesOpen = true;
    SendMessageW(ime->window, WM_IME_NOTIFY, IMN_OPENCANDIDATE, 1);
}

bool ImeIsLetterKey(const MSG& msg)
{
    // Bit 29 of lParam is set while Alt is held.
    const bool alt = (static_cast<uint32_t>(msg.lParam) & (1u << 29)) != 0;
    // Ctrl+letter carries its control character.
    return msg.wParam >= 'A' && msg.wParam <= 'Z' && msg.lPrivate == 0 && !alt;
}

// Guards the stored texts and the id counter. Whoever uses ImeSystemTexts must hold it.
std::mutex& ImeSystemMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<uint32_t, std::u16string>& ImeSystemTexts()
{
    // Allocated and never freed, so the map stays usable while static objects are destroyed at
    // exit.
    static std::map<uint32_t, std::u16string>* texts = new std::map<uint32_t, std::u16string>();
    return *texts;
}

// Hands a text out once and removes it. An id already taken or pushed out of the store gives an
// empty text.
std::u16string ImeTakeSystemText(uint32_t id)
{
    std::lock_guard lock(ImeSystemMutex());
    auto& texts = ImeSystemTexts();
    auto it = texts.find(id);
    if (it == texts.end())
        return std::u16string();
    std::u16string text = std::move(it->second);
    texts.erase(it);
    return text;
}

// True means the key was consumed. A letter taken in Korean mode matches none of the branches
// below: here it only produces the VK_PROCESSKEY message, and the composing happens when its
// WM_CHAR reaches ImeFilterChar.
bool ImeFilterKey(OsImeContext* ime, const MSG& msg)
{
    const WPARAM vk = msg.wParam;
    if (vk == VK_HANGUL)
    {
        // Completing first commits the syllable before the mode changes. The key itself is still
        // passed on.
        ImeComplete(ime);
        ImmSetConversionStatus(ime, ime->conversion ^ IME_CMODE_NATIVE, ime->sentence);
        return false;
    }
    if (!OsImeTakesKey(ime, msg))
    {
        // Any other key ends the built-in composition first.
        if (ImeBuiltInComposing(ime))
            ImeComplete(ime);
        return false;
    }
    HWND window = ime->window;
    if (ime->candidatesOpen)
    {
        // Digit and space key codes equal their characters, so the code can be compared with the
        // WM_CHAR that follows. It is noted before the key is handled, because choosing closes the
        // list and the character would then look like ordinary typing.
        ime->swallow = (vk >= '1' && vk <= '9') || vk == VK_SPACE ? static_cast<char16_t>(vk) : 0;
        ImeCandidateKey(ime, vk);
    }
    else if (vk == VK_HANJA)
        ImeOpenHanja(ime);
    else if (vk == VK_BACK)
    {
        // Takes back the last letter of the syllable, not the whole of it. When nothing remains,
        // the empty preedit ends the composition.
        hangul_ic_backspace(ImeHangul(ime));
        ImeSendComposition(ime, std::u16string(), ImeUcsToUtf16(hangul_ic_get_preedit_string(ImeHangul(ime))));
    }
    // The handlers run above may have destroyed the window, so it is tested first. VK_PROCESSKEY
    // tells the window that the input method used the key.
    if (IsWindow(window))
        SendMessageW(window, WM_KEYDOWN, VK_PROCESSKEY, msg.lParam);
    return true;
}

bool ImeFilterChar(OsImeContext* ime, const MSG& msg)
{
    const WPARAM c = msg.wParam;
    const char16_t swallow = ime->swallow;
    // Good for one character only: it is cleared whether or not it matches, so a later digit or
    // space is typed normally.
    ime->swallow = 0;
    if (ime->candidatesOpen || (swallow && c == swallow))
        return true; // the keys of the list make no characters
    if (ime->system)
    {
        // A character arriving while the desktop's method composes is its committed text. Sent as
        // a result with an empty composition, it also ends that composition.
        ImeSendComposition(ime, std::u16string(1, static_cast<char16_t>(c)), std::u16string());
        return true;
    }
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if ((ime->conversion & IME_CMODE_NATIVE) && letter)
    {
        HangulInputContext* hangul = ImeHangul(ime);
        if (!hangul)
            return false;
        // One letter can finish a syllable and start another. The keys r, k, s build up 간 in the
        // preedit; a further k moves the last consonant on, so 가 is committed and 나 becomes the
        // preedit.
        hangul_ic_process(hangul, static_cast<int>(c));
        std::u16string commit = ImeUcsToUtf16(hangul_ic_get_commit_string(hangul));
        std::u16string preedit = ImeUcsToUtf16(hangul_ic_get_preedit_string(hangul));
        ImeSendComposition(ime, std::move(commit), std::move(preedit));
        return true;
    }
    // A character the composer does not use, such as a full stop, commits the syllable first so
    // that the two reach the text in typing order.
    if (ImeBuiltInComposing(ime))
        ImeComplete(ime);
    return false;
}
} // namespace

HIMC OsImeCreateContext(HWND window)
{
    OsImeContext* ime = new OsImeContext;
    ime->window = window;
    return ime;
}

// Sends no messages, so an open composition is dropped without being committed. A null context is
// accepted.
void OsImeDestroyContext(HIMC context)
{
    if (!context)
        return;
    if (context->hangul)
        hangul_ic_delete(context->hangul);
    delete context;
}

// Reads the window's context by taking it off and putting it straight back. No reference is
// counted, which is why ImmReleaseContext has nothing to do.
HIMC ImmGetContext(HWND window)
{
    HIMC previous = ImmAssociateContext(window, nullptr);
    ImmAssociateContext(window, previous);
    return previous;
}

BOOL ImmReleaseContext(HWND, HIMC)
{
    return TRUE;
}

BOOL ImmGetConversionStatus(HIMC context, DWORD* conversion, DWORD* sentence)
{
    if (!context)
        return FALSE;
    if (conversion)
        *conversion = context->conversion;
    if (sentence)
        *sentence = context->sentence;
    return TRUE;
}

BOOL ImmSetConversionStatus(HIMC context, DWORD conversion, DWORD sentence)
{
    if (!context)
        return FALSE;
    // Compared before anything is stored. Leaving Korean mode commits the open syllable while the
    // old mode still holds, and the window hears of the switch only when a value really changed.
    const bool changed = context->conversion != conversion || context->sentence != sentence;
    if ((context->conversion & IME_CMODE_NATIVE) && !(conversion & IME_CMODE_NATIVE))
        ImeComplete(context);
    context->conversion = conversion;
    context->sentence = sentence;
    if (changed && IsWindow(context->window))
        SendMessageW(context->window, WM_IME_NOTIFY, IMN_SETCONVERSIONMODE, 0);
    return TRUE;
}

BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value)
{
    if (!context)
        return FALSE;
    switch (action)
    {
    case NI_COMPOSITIONSTR:
        // Cancelling drops the text: the list closes, the composer is reset, and two empty strings
        // end the composition without a result.
        if (index == CPS_CANCEL)
        {
            ImeCloseCandidates(context);
            if (context->hangul)
                hangul_ic_reset(context->hangul);
            ImeSendComposition(context, std::u16string(), std::u16string());
        }
        else if (index == CPS_COMPLETE)
            ImeComplete(context);
        return TRUE;
    // Only reports whether a list is open; the list itself is opened by the Hanja key.
    case NI_OPENCANDIDATE: return context->candidatesOpen ? TRUE : FALSE;
    case NI_CLOSECANDIDATE: ImeCloseCandidates(context); return TRUE;
    case NI_SELECTCANDIDATESTR:
        // A closed list has no candidates, so every index is refused then. Setting the selection
        // or the page start sends no notification, and neither adjusts the other.
        if (value >= context->candidates.size())
            return FALSE;
        context->selection = value;
        return TRUE;
    case NI_SETCANDIDATE_PAGESTART:
        if (value >= context->candidates.size())
            return FALSE;
        context->pageStart = value;
        return TRUE;
    default: return FALSE;
    }
}

LONG ImmGetCompositionStringW(HIMC context, DWORD index, void* buffer, DWORD bufferBytes)
{
    if (!context)
        return 0;
    const std::u16string* text = nullptr;
    if (index == static_cast<DWORD>(GCS_COMPSTR))
        text = &context->composition;
    else if (index == static_cast<DWORD>(GCS_RESULTSTR))
        text = &context->result;
    else
        return 0;
    // Sizes are in bytes without a terminator. A call without a buffer returns the size needed.
    const DWORD bytes = static_cast<DWORD>(text->size() * sizeof(char16_t));
    if (!buffer || bufferBytes == 0)
        return static_cast<LONG>(bytes);
    // Rounds down to whole characters: three characters (6 bytes) into a 5-byte buffer copy 4
    // bytes.
    const DWORD copied = std::min(bytes, bufferBytes) / sizeof(char16_t) * sizeof(char16_t);
    std::memcpy(buffer, text->data(), copied);
    return static_cast<LONG>(copied);
}

DWORD ImmGetCandidateListA(HIMC context, DWORD index, CANDIDATELIST* list, DWORD bufferBytes)
{
    if (!context || index != 0 || !context->candidatesOpen || context->candidates.empty())
        return 0;
    std::vector<std::string> texts;
    for (const std::u16string& c : context->candidates)
        texts.push_back(OsUtf16ToCp949(c));
    const size_t count = texts.size();
    // The block holds the fixed fields, one offset per candidate, then the terminated strings. Two
    // candidates of two bytes each take 8 bytes of offsets and 3 + 3 of text.
    const size_t header = offsetof(CANDIDATELIST, dwOffset) + count * sizeof(DWORD);
    size_t size = header;
    for (const std::string& t : texts)
        size += t.size() + 1;
    // A missing or short buffer is left untouched and the required size is returned, so callers
    // ask once for the size and again for the data.
    if (!list || bufferBytes < size)
        return static_cast<DWORD>(size);
    auto* bytes = reinterpret_cast<uint8_t*>(list);
    list->dwSize = static_cast<DWORD>(size);
    list->dwStyle = 1; // read
    list->dwCount = static_cast<DWORD>(count);
    list->dwSelection = context->selection;
    list->dwPageStart = context->pageStart;
    list->dwPageSize = kImePageSize;
    size_t at = header;
    for (size_t i = 0; i < count; ++i)
    {
        // Offsets count from the start of the block, as CANDIDATELIST requires.
        const DWORD offset = static_cast<DWORD>(at);
        std::memcpy(bytes + offsetof(CANDIDATELIST, dwOffset) + i * sizeof(DWORD), &offset, sizeof offset);
        std::memcpy(bytes + at, texts[i].c_str(), texts[i].size() + 1);
        at += texts[i].size() + 1;
    }
    return static_cast<DWORD>(size);
}

// Answers without changing anything, and ImeFilterKey decides by it. An open list takes every key,
// even those it ignores. While the desktop's method composes no key is taken. Otherwise Backspace
// and Hanja matter only during a built-in composition, and letters only in Korean mode.
bool OsImeTakesKey(HIMC context, const MSG& msg)
{
    if (!context || msg.message != WM_KEYDOWN)
        return false;
    const WPARAM vk = msg.wParam;
    if (context->candidatesOpen)
        return true;
    if (context->system)
        return false;
    if (vk == VK_HANJA)
        return ImeBuiltInComposing(context);
    if (vk == VK_BACK)
        return ImeBuiltInComposing(context);
    return (context->conversion & IME_CMODE_NATIVE) && ImeIsLetterKey(msg);
}

bool OsImeFilterMessage(HIMC context, const MSG& msg)
{
    if (!context)
        return false;
    switch (msg.message)
    {
    case WM_KEYDOWN: return ImeFilterKey(context, msg);
    case WM_CHAR: return ImeFilterChar(context, msg);
    case WM_OS_TEXTEDITING: {
        // Taken out of the store before any decision, so the text does not linger there. The
        // built-in syllable is committed next, as one context holds one composition. An empty text
        // ends a desktop composition and does nothing when none is open.
        std::u16string text = ImeTakeSystemText(static_cast<uint32_t>(msg.wParam));
        if (ImeBuiltInComposing(context))
            ImeComplete(context);
        if (!text.empty())
            context->system = true;
        if (context->system)
            ImeSendComposition(context, std::u16string(), std::move(text));
        return true;
    }
    default: return false;
    }
}

// Keeps the text until the message carrying its id is handled; ids start at 1.
uint32_t OsImeStoreSystemComposition(std::u16string text)
{
    static uint32_t next = 0;
    std::lock_guard lock(ImeSystemMutex());
    auto& texts = ImeSystemTexts();
    // Texts of messages that were never dispatched (their window went) do not pile up.
    while (texts.size() >= 64)
        texts.erase(texts.begin());
    const uint32_t id = ++next;
    texts[id] = std::move(text);
    return id;
}

std::vector<std::u16string> OsImeHanjaCandidates(char16_t syllable)
{
    // Loaded once, on the first call; a failed load is not tried again.
    static HanjaTable* table = hanja_table_load(nullptr); // kept to the end of the process
    std::vector<std::u16string> out;
    if (!table)
    {
        OS_LOG_ONCE(OsLogLevel::Warning, "The Hanja table cannot be read; the Hanja key gives no candidates");
        return out;
    }
    const std::string key = OsUtf16ToUtf8(std::u16string(1, syllable));
    HanjaList* list = hanja_table_match_exact(table, key.c_str());
    if (!list)
        return out;
    const int size = hanja_list_get_size(list);
    for (int i = 0; i < size; ++i)
    {
        const std::u16string value = OsUtf8ToUtf16(hanja_list_get_nth_value(list, static_cast<unsigned>(i)));
        if (value.empty() || std::find(out.begin(), out.end(), value) != out.end())
            continue;
        // Only what the game's code page can write.
        if (OsCp949ToUtf16(OsUtf16ToCp949(value)) != value)
            continue;
        out.push_back(value);
    }
    // The values belong to the list, so they were converted to strings of our own before it is
    // freed.
    hanja_list_delete(list);
    return out;
}
