/*
 * Holds the manager's creation, cursor forwarding, sounds, chat lines, whisper window lookup and
 * the console history. The history is kept at file level and not in the manager, so PrintConsole
 * can store lines before a manager exists. With one, a line goes through AddConsoleLine, which
 * also updates the open console window. Cursor calls reach the device manager only while it
 * exists, and Record stores calls only while recording is on.
 */
#include "client/ui/core/UIManager.h"

#include "client/ui/core/UIConsole.h"

#include "client/ui/core/UIDeviceManager.h"
#include "client/ui/core/UIWindow.h"

#include "client/game/GameInfo.h"
#include "client/sound/SoundHelperEx.h"
#include "client/util/Assert.h"
#include "client/util/Singleton.h"
#include "client/util/StringUtil.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

UIManager* UIManager::ms_uiManager = nullptr;

namespace
{
constexpr size_t MAX_CONSOLE_LINES = 2000;
std::deque<std::string> g_consoleHistory;
} // namespace

void UIManager::Create()
{
    // A second call asserts, and where asserts do nothing it keeps the existing manager.
    KASSERT(!ms_uiManager);
    if (!ms_uiManager)
        ms_uiManager = new UIManager;
}

SINGLETON_DEFINE_DESTROY_AND_GET(UIManager, ms_uiManager)

void UIManager::Init(int32_t width, int32_t height)
{
    SetResolution(width, height);
    ShowCursor(true);
}

void UIManager::ShowCursor(bool show)
{
    // Remembered even without a device manager, so IsCursorShown gives the last state asked for.
    m_bShowCursor = show;
    if (UIDeviceManager::Exists())
        UIDeviceManager::Get()->ShowCursor(show);
}

void UIManager::RefreshCursor()
{
    if (UIDeviceManager::Exists())
        UIDeviceManager::Get()->RefreshCursor();
}

void UIManager::UpdateCursor()
{
    if (UIDeviceManager::Exists())
        UIDeviceManager::Get()->UpdateCursor();
}

void UIManager::RestartCursorRefresh()
{
    if (UIDeviceManager::Exists())
        UIDeviceManager::Get()->RestartCursorRefresh();
}

void UIManager::SetResolution(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
    PrintConsole("Resolution = %d x %d", width, height);
}

void UIManager::Record(const char* call, int32_t a, int32_t b, const char* text, int32_t c)
{
    if (m_bRecording)
        m_calls.push_back(SUiCallRecord{call, a, b, text ? text : "", c});
}

void UIManager::CloseAllWindows()
{
    // The loop runs over a copy with the slots already cleared, because DeleteWindow runs each
    // window's OnExit, and code there may look up or change slots.
    const std::map<int32_t, UIWindow*> slots = m_uiidSlots;
    m_uiidSlots.clear();
    for (const auto& slot : slots)
        DeleteWindow(slot.second);
}

void UIManager::AddWhisperWindow(const char* name, UIWindow* window)
{
    // A second window under the same name replaces the first in the map. The map does not own the
    // windows: removing an entry deletes nothing.
    if (name && *name && window)
        m_whisperWindows[name] = window;
}

UIWindow* UIManager::FindWhisperWindow(const char* name) const
{
    // A null name takes the end iterator and so gives null, without a std::string being built from
    // it.
    auto found = name ? m_whisperWindows.find(name) : m_whisperWindows.end();
    return found != m_whisperWindows.end() ? found->second : nullptr;
}

void UIManager::RemoveWhisperWindow(const char* name)
{
    if (name)
        m_whisperWindows.erase(name);
}

void UIManager::PlaySound(int32_t soundId)
{
    // Noted and recorded before the early return, so a sound request can be seen even where
    // nothing can be played.
    m_lastSound = soundId;
    Record("PlaySound", soundId);
    // The interface sound's file and parameters from the sound table, played on the effect group
    // with no owner; without a sound system there is nothing to play it on.
    if (!CGameInfo::Exists() || !PeekSoundSystem())
        return;
    SoundParam param;
    if (const char* file = CGameInfo::Get()->GetUISoundName(soundId, param))
        PlayEffect(nullptr, file, param);
}

void UIManager::PlayWindowSound(int32_t uiid, bool opening)
{
    Record("PlayWindowSound", uiid, opening ? 1 : 0);
    if (uiid == UIID_INVENTORY)
    {
        PlaySound(opening ? 47 : 48);
        return;
    }
    // Ids between the ranges stay silent: 22, for instance, lies between 21 and 23 and matches no
    // test.
    const bool paged = (uiid >= 12 && uiid <= 16) || uiid == 20 || uiid == 21 || (uiid >= 23 && uiid <= 28) ||
                       uiid == 30 || uiid == 31 || (uiid >= 81 && uiid <= 83) || uiid == 85 || uiid == 95;
    if (paged)
        PlaySound(opening ? 4 : 5);
}

// Walks the format once, copying plain text up to the next percent sign and then handling that
// mark. "%s has %d%%" with the name "Wolf" gives "Wolf has %d%". Inserted names are not scanned
// again, so a "%s" inside a name stays as it is.
std::string FillNames(const char* format, const std::string* names, size_t count)
{
    constexpr size_t MAX_FILLED = 1023;
    std::string out;
    size_t used = 0;
    const char* p = format;
    while (*p && out.size() < MAX_FILLED)
    {
        const char* percent = std::strchr(p, '%');
        const size_t plain = percent ? static_cast<size_t>(percent - p) : std::strlen(p);
        out.append(p, std::min(plain, MAX_FILLED - out.size()));
        if (!percent)
            break;
        p = percent;
        if (p[1] == 's')
        {
            // A "%s" beyond the last name is dropped without a replacement, and names is not read
            // past count. A long name is cut to the room left.
            if (used < count)
                out.append(names[used], 0, MAX_FILLED - out.size());
            ++used;
            p += 2;
        }
        else if (p[1] == '%')
        {
            out += '%';
            p += 2;
        }
        else
        {
            // Only the percent sign is consumed; the letter after it is copied with the next plain
            // run. A lone sign at the end also comes here, since p[1] is then the terminator.
            out += '%';
            ++p;
        }
    }
    return out;
}

void UIManager::AddChatMessage(const char* text, int32_t kind)
{
    m_lastChatMessage = text ? text : "";
    if (CGameInfo::Exists())
        CGameInfo::Get()->SetLastChatMessage(text, kind);
    Record("AddChatMessage", kind, 0, text);
    // The chat window's script takes the line from the game state into the tabs of its type.
    SendEvent(UIID_CHAT, 0);
}

namespace
{
void AppendConsoleLine(const char* line)
{
    // The dropped line's storage takes the new one, so a full history allocates nothing.
    std::string text;
    // At 2000 lines the oldest goes before the new one is added, so the count stays at 2000.
    if (g_consoleHistory.size() >= MAX_CONSOLE_LINES)
    {
        text = std::move(g_consoleHistory.front());
        g_consoleHistory.pop_front();
    }
    text.assign(line);
    g_consoleHistory.push_back(std::move(text));
}
} // namespace

void UIManager::AddConsoleLine(const char* text)
{
    if (!text)
        return;
    // Stored before the window is touched, so that the refresh already finds the new line.
    AppendConsoleLine(text);
    // The console window shows the history when it is open and follows its newest line.
    if (auto* console = dynamic_cast<UIConsole*>(SlotWindow(UIID_CONSOLE)))
        console->Refresh();
    else if (UIWindow* window = SlotWindow(UIID_CONSOLE))
        window->Invalidate();
}

void PrintConsole(const char* format, ...)
{
    // Room for 1023 characters and the terminator.
    char line[1024];
    va_list args;
    va_start(args, format);
    FormatStringV(line, sizeof(line), format, args);
    va_end(args);
    if (UIManager::IsCreated())
        UIManager::Get()->AddConsoleLine(line);
    else
        AppendConsoleLine(line);
    // The finished line is passed as an argument and not as the format, since it may itself
    // contain percent signs.
    DebugTrace("%s", line);
}

const std::deque<std::string>& GetConsoleHistory()
{
    // This is the live history, not a copy: later lines change it, and a full one loses its front
    // line.
    return g_consoleHistory;
}

void ClearConsoleHistory()
{
    g_consoleHistory.clear();
}
