/*
 * Answers a message box in stages: an installed hook goes first, then the headless fallback, and
 * only then an SDL dialog. The MB_TYPEMASK bits of the type choose both the buttons and the
 * fallback answer. HeadlessAnswer also serves when SDL cannot show the dialog or no button was
 * pressed, so callers get an ID* value on those paths too. The hook lives in an atomic, so it can
 * be swapped while another thread opens a box.
 */
#include "platform/os/MessageBox.h"

#include "platform/os/CodePage.h"
#include "platform/os/Log.h"

#include <SDL.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
std::atomic<OsMessageBoxHook> g_hook{nullptr};

int HeadlessAnswer(UINT type)
{
    switch (type & MB_TYPEMASK)
    {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDIGNORE;
    case MB_OKCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    default: return IDOK;
    }
}
} // namespace

bool OsIsHeadless()
{
    // An empty value or "0" does not force headless mode; the driver and display checks below
    // still decide.
    const char* headless = std::getenv("KESTRAVA_HEADLESS");
    if (headless && std::strcmp(headless, "0") != 0 && headless[0] != '\0')
        return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return true;
    return std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
}

void OsSetMessageBoxHook(OsMessageBoxHook hook)
{
    g_hook.store(hook);
}

int MessageBoxA(HWND, const char* text, const char* caption, UINT type)
{
    if (!text)
        text = "";
    if (!caption)
        caption = "";
    if (OsMessageBoxHook hook = g_hook.load())
    {
        // The hook gets the unconverted bytes, and a nonzero answer ends the call with neither log
        // line nor dialog.
        if (int answer = hook(text, caption, type))
            return answer;
    }
    std::string utf8Text = OsCp949ToUtf8(text);
    std::string utf8Caption = OsCp949ToUtf8(caption);
    if (OsIsHeadless())
    {
        OsLog(OsLogLevel::Warning, "[%s] %s", utf8Caption.c_str(), utf8Text.c_str());
        return HeadlessAnswer(type);
    }

    struct Button
    {
        int id;
        const char* label;
    };
    Button buttons[3];
    int count = 0;
    switch (type & MB_TYPEMASK)
    {
    case MB_OKCANCEL:
        buttons[count++] = {IDOK, "OK"};
        buttons[count++] = {IDCANCEL, "Cancel"};
        break;
    case MB_ABORTRETRYIGNORE:
        buttons[count++] = {IDABORT, "Abort"};
        buttons[count++] = {IDRETRY, "Retry"};
        buttons[count++] = {IDIGNORE, "Ignore"};
        break;
    case MB_YESNOCANCEL:
        buttons[count++] = {IDYES, "Yes"};
        buttons[count++] = {IDNO, "No"};
        buttons[count++] = {IDCANCEL, "Cancel"};
        break;
    case MB_YESNO:
        buttons[count++] = {IDYES, "Yes"};
        buttons[count++] = {IDNO, "No"};
        break;
    case MB_RETRYCANCEL:
        buttons[count++] = {IDRETRY, "Retry"};
        buttons[count++] = {IDCANCEL, "Cancel"};
        break;
    default: buttons[count++] = {IDOK, "OK"}; break;
    }
    SDL_MessageBoxButtonData data[3];
    for (int i = 0; i < count; ++i)
    {
        data[i].flags = 0;
        data[i].buttonid = buttons[i].id;
        data[i].text = buttons[i].label;
    }
    // Every case adds at least one button, so both indexes are valid. For MB_YESNOCANCEL Return
    // gives Yes and Escape gives Cancel; a lone OK button carries both flags.
    data[0].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    data[count - 1].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;

    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    // The icon sits in the second hex digit: 0x34 is MB_YESNO (4) with MB_ICONWARNING (0x30).
    UINT icon = type & 0xF0u;
    if (icon == MB_ICONERROR)
        flags = SDL_MESSAGEBOX_ERROR;
    else if (icon == MB_ICONWARNING)
        flags = SDL_MESSAGEBOX_WARNING;

    SDL_MessageBoxData box{};
    box.flags = flags;
    box.window = nullptr;
    box.title = utf8Caption.c_str();
    box.message = utf8Text.c_str();
    box.numbuttons = count;
    box.buttons = data;
    int pressed = 0;
    // Button ids start at 1, so zero or less means that no button was chosen; closing a Yes/No box
    // then answers IDNO.
    if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed <= 0)
    {
        OsLog(OsLogLevel::Warning, "[%s] %s", utf8Caption.c_str(), utf8Text.c_str());
        return HeadlessAnswer(type);
    }
    return pressed;
}
