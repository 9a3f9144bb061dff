#pragma once
// The interface manager: windows by interface id, keyboard routing, the cursor, message
// boxes and the console.
#include "platform/os/WinTypes.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Built-in windows.
enum UIID
{
    UIID_LOGIN = 5,
    UIID_CHAT = 6,
    UIID_STATE = 9,
    UIID_INVENTORY = 11,
    UIID_EQUIP = 12,
    UIID_MESSENGER = 25,
    UIID_QUICK_SLOT = 26,
    UIID_QUEST_PROCESS = 30,
    UIID_LOGO = 38,
    UIID_CHARACTER_SELECT = 47,
    UIID_NOTIFY_SUBTITLES = 41,
    UIID_PARTY_SETTING = 54,
    UIID_PARTY_MEMBER_STATE = 55,
    UIID_GUILD_BOARD = 58,
    UIID_BANK_BOARD = 62,
    UIID_BUFF = 69,
    UIID_LOGIN_TICKETING = 88,
    UIID_MISSIN_ZONE_TICKETING = 89,
    UIID_POST = 101,
    UIID_POST_DETAIL = 102,
    UIID_SEND_POST = 103,
    UIID_GAME_START_BUTTON = 111,
};

// Window ids without a name.
constexpr int32_t UIID_LOGIN_BACKGROUND = 45;
constexpr int32_t UIID_CHARACTER_MAKE = 50;

// Interface events sent to windows.
enum EventType
{
    EVENT_INVALIDATE = 0,
    EVENT_SELECT_REFRESH = 1,
    EVENT_REFRESH_QUICK_SLOT = 37,
};

class UIControl;

class UIManager
{
public:
    static void Create();
    static void Destroy();
    static UIManager* Get();
    static bool IsCreated() { return ms_uiManager != nullptr; }

    void SetResolution(int32_t width, int32_t height);
    void ShowCursor(bool show) { m_bShowCursor = show; }
    bool IsCursorShown() const { return m_bShowCursor; }
    void RefreshCursor() {}

    // Keyboard messages of the main window; true when the interface has taken the key.
    bool OnKeyDown(WPARAM wParam, LPARAM lParam);
    bool OnKeyUp(WPARAM wParam, LPARAM lParam);
    bool OnChar(WPARAM wParam, LPARAM lParam);
    bool OnSysKeyDown(WPARAM wParam, LPARAM lParam);

    UIControl* GetFocusEdit() const { return m_pFocusEdit; }
    void SetFocusEdit(UIControl* edit) { m_pFocusEdit = edit; }

    void OpenWindow(int32_t uiid, int32_t x = 0, int32_t y = 0);
    void CloseWindow(int32_t uiid);
    void ShowWindow(int32_t uiid, bool show);
    void CloseAllWindows();
    // Delivers the event to the open window of that id; nothing reaches a window that is not
    // open.
    void SendEvent(int32_t uiid, int32_t eventId);
    bool IsWindowOpen(int32_t uiid) const;
    bool IsWindowShown(int32_t uiid) const;
    bool IsWindowShowed(int32_t uiid) const { return IsWindowShown(uiid); }
    void ShowMessageBox(int32_t x, int32_t y, const char* text, int32_t owner);
    void ShowMessageBoxById(int32_t x, int32_t y, int32_t textId, int32_t owner);

    void HandleCommand(int32_t command, const char* text = nullptr, int32_t value = 0);
    void AddWhisperChat(int32_t x, int32_t y, const char* name, const char* text, bool flag);
    void ShowNotifyText(const char* text);
    // Shows a line in the chat window.
    void AddChatMessage(const char* text);
    const std::string& GetLastChatMessage() const { return m_lastChatMessage; }
    void PlaySound(int32_t soundId);
    bool HasFocusedEdit() const { return m_pFocusEdit != nullptr; }

    // What the interface was asked to show; the tests read it.
    // Every event sent, to an open window or not: {window, event}.
    const std::vector<std::pair<int32_t, int32_t>>& GetSentEvents() const { return m_sentEvents; }
    void ClearSentEvents() { m_sentEvents.clear(); }
    // What reached the open windows, in order: {window, event}.
    struct SDeliveredEvent
    {
        int32_t uiid;
        int32_t eventId;
    };
    const std::vector<SDeliveredEvent>& GetDeliveredEvents() const { return m_delivered; }
    const std::vector<std::string>& GetMessageBoxes() const { return m_messageBoxes; }
    const std::string& GetNotifyText() const { return m_notifyText; }
    int32_t GetLastSound() const { return m_lastSound; }

private:
    UIManager() = default;
    ~UIManager() = default;

    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_bShowCursor = false;
    UIControl* m_pFocusEdit = nullptr;
    // Open windows by uiid, with their visibility.
    std::map<int32_t, bool> m_windows;
    std::vector<std::pair<int32_t, int32_t>> m_sentEvents;
    std::vector<SDeliveredEvent> m_delivered;
    std::vector<std::string> m_messageBoxes;
    std::string m_notifyText;
    std::string m_lastChatMessage;
    int32_t m_lastSound = -1;

    static UIManager* ms_uiManager;
};

// The text of a string id, with the names of party and guild messages put in.
const char* GetStringText(int32_t stringId, std::string& text);

// One line in the interface console (at most 1023 characters); the history keeps 2000 lines.
void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
const std::deque<std::string>& GetConsoleHistory();
