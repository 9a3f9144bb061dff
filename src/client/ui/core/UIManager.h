#pragma once
// The interface manager: windows by interface id, keyboard routing, the cursor.
#include "platform/os/WinTypes.h"

#include <cstdint>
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
    UIID_POST = 101,
    UIID_POST_DETAIL = 102,
    UIID_SEND_POST = 103,
    UIID_GAME_START_BUTTON = 111,
};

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

    void OpenWindow(int32_t uiid);
    void CloseWindow(int32_t uiid);
    void ShowWindow(int32_t uiid, bool show);
    void CloseAllWindows();
    void SendEvent(int32_t uiid, int32_t eventId);
    bool IsWindowOpen(int32_t uiid) const;
    bool IsWindowShown(int32_t uiid) const;

    void HandleCommand(int32_t command, const char* text, int32_t value);
    void AddWhisperChat(int32_t x, int32_t y, const char* name, const char* text, bool flag);
    void ShowNotifyText(const char* text);
    void PlaySound(int32_t soundId);
    bool HasFocusedEdit() const { return m_pFocusEdit != nullptr; }

    // What the interface was asked to show, for tests until the interface is built.
    const std::vector<std::pair<int32_t, int32_t>>& GetSentEvents() const { return m_sentEvents; }
    void ClearSentEvents() { m_sentEvents.clear(); }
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
    std::string m_notifyText;
    int32_t m_lastSound = -1;

    static UIManager* ms_uiManager;
};

// The text of a string id, with the names of party and guild messages put in.
const char* GetStringText(int32_t stringId, std::string& text);
