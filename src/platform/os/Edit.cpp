/*
 * Turns window messages into calls on the window's OsEditModel, which holds the text, selection
 * and limit. Keys, characters, clipboard commands and input method messages all end in that model;
 * a window without one gets the default procedure. Some keys and the input method's results are
 * sent back as messages instead of being applied directly, so they pass through the window's
 * current procedure first.
 */
#include "platform/os/Edit.h"

#include "platform/os/CodePage.h"
#include "platform/os/Imm.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace
{
// An empty selection leaves the clipboard as it was.
void EditCopy(const OsEditModel& edit)
{
    const std::u16string selected = edit.SelectedText();
    if (!selected.empty())
        SDL_SetClipboardText(OsUtf16ToUtf8(selected).c_str());
}

// What fits of the clipboard's text replaces the selection; a single-line edit takes the
// text up to its first line break.
void EditPaste(OsEditModel& edit)
{
    if (!SDL_HasClipboardText())
        return;
    char* utf8 = SDL_GetClipboardText();
    std::u16string text = OsUtf8ToUtf16(utf8 ? utf8 : "");
    SDL_free(utf8);
    if (!edit.MultiLine())
        text = text.substr(0, text.find_first_of(u"\r\n"));
    // ReplaceSelection refuses a text that is too long as a whole, so the paste is cut to fit
    // first. With limit 10, 8 units of text and 3 of them selected, 5 are kept and 5 may come in.
    // The inner min keeps the subtraction from wrapping when the text is already over the limit.
    const size_t kept = edit.Text().size() - (edit.SelEnd() - edit.SelStart());
    const size_t room = edit.Limit() - std::min(edit.Limit(), kept);
    edit.ReplaceSelection(std::u16string_view(text).substr(0, std::min(room, text.size())));
}

// One message may carry both a finished result and the next composition, so the result is handled
// first and the new composition opens after it.
void EditComposition(HWND window, OsEditModel& edit, LPARAM flags)
{
    HIMC ime = ImmGetContext(window);
    // Asks for the length in bytes first, then fills a string of that many UTF-16 units.
    auto read = [ime](LPARAM which) {
        std::u16string text(static_cast<size_t>(ImmGetCompositionStringW(ime, static_cast<DWORD>(which), nullptr, 0)) /
                                sizeof(char16_t),
                            u'\0');
        ImmGetCompositionStringW(ime, static_cast<DWORD>(which), text.data(),
                                 static_cast<DWORD>(text.size() * sizeof(char16_t)));
        return text;
    };
    if (flags & GCS_RESULTSTR)
    {
        const std::u16string result = read(GCS_RESULTSTR);
        // The provisional text has to go before the result is typed, or both would stand in the
        // buffer.
        edit.CancelComposition();
        // The result arrives as characters, through the window's own procedure.
        for (char16_t c : result)
            if (IsWindow(window))
                SendMessageW(window, WM_CHAR, c, 1);
    }
    // A WM_CHAR handler may have destroyed the window, so the model is looked up again and the
    // reference passed in is not used from here on.
    if ((flags & GCS_COMPSTR) && IsWindow(window))
        if (OsEditModel* still = OsGetEditModel(window))
            still->SetComposition(read(GCS_COMPSTR));
    ImmReleaseContext(window, ime);
}
} // namespace

LRESULT OsEditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    OsEditModel* edit = OsGetEditModel(window);
    if (!edit)
        return DefWindowProcW(window, message, wParam, lParam);
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (message)
    {
    case WM_CHAR:
        // Ctrl with a letter arrives as that letter's place in the alphabet: Ctrl+V is 22.
        switch (wParam)
        {
        case 1: edit->SetSelection(0, -1); return 0; // Ctrl+A
        case 3: EditCopy(*edit); return 0;           // Ctrl+C
        case 22: EditPaste(*edit); return 0;         // Ctrl+V
        case 24:                                     // Ctrl+X
            // The copy comes first, because replacing the selection empties it.
            EditCopy(*edit);
            edit->ReplaceSelection(u"");
            return 0;
        default: edit->Char(static_cast<char16_t>(wParam)); return 0;
        }
    case WM_KEYDOWN:
        if (wParam == VK_DELETE && shift)
            return SendMessageW(window, WM_CUT, 0, 0);
        // With both Ctrl and Shift down, Ctrl wins and the key copies.
        if (wParam == VK_INSERT && (ctrl || shift))
            return SendMessageW(window, ctrl ? WM_COPY : WM_PASTE, 0, 0);
        edit->Key(static_cast<unsigned>(wParam), shift, ctrl);
        return 0;
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<const char16_t*>(lParam);
        edit->SetText(text ? std::u16string_view(text) : std::u16string_view());
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* out = reinterpret_cast<char16_t*>(lParam);
        if (!out || wParam == 0)
            return 0;
        // wParam counts the terminating zero too: a buffer of 5 takes at most 4 units of text.
        const size_t n = std::min<size_t>(edit->Text().size(), wParam - 1);
        std::memcpy(out, edit->Text().data(), n * sizeof(char16_t));
        out[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(edit->Text().size());
    case EM_GETSEL:
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(edit->SelStart());
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(edit->SelEnd());
        // The return value packs both ends into 16 bits each, capped at 0xFFFF: a selection from 2
        // to 5 gives 0x00050002. The pointers above receive the ends without that cap.
        return static_cast<LRESULT>((std::min<size_t>(edit->SelStart(), 0xFFFF)) |
                                    (std::min<size_t>(edit->SelEnd(), 0xFFFF) << 16));
    // Narrowing to 32 bits keeps -1 meaningful even when it arrives as 0xFFFFFFFF in a wider
    // parameter.
    case EM_SETSEL: edit->SetSelection(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam)); return 0;
    case EM_GETMODIFY: return edit->Modified() ? TRUE : FALSE;
    case EM_SETMODIFY: edit->SetModified(wParam != 0); return 0;
    case EM_LIMITTEXT: edit->SetLimit(static_cast<size_t>(wParam)); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(edit->Limit());
    // Counts line feeds, so an empty text has one line and "a\r\nb" has two.
    case EM_GETLINECOUNT: return static_cast<LRESULT>(1 + std::count(edit->Text().begin(), edit->Text().end(), u'\n'));
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<const char16_t*>(lParam);
        edit->ReplaceSelection(text ? std::u16string_view(text) : std::u16string_view());
        return 0;
    }
    case WM_COPY: EditCopy(*edit); return 0;
    case WM_CUT:
        EditCopy(*edit);
        edit->ReplaceSelection(u"");
        return 0;
    case WM_PASTE: EditPaste(*edit); return 0;
    case WM_CLEAR: edit->ReplaceSelection(u""); return 0;
    case WM_IME_STARTCOMPOSITION: return 0;
    case WM_IME_COMPOSITION: EditComposition(window, *edit, lParam); return 0;
    case WM_IME_ENDCOMPOSITION: edit->CancelComposition(); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}
