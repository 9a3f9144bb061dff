#pragma once
// The interface manager: windows by interface id, keyboard routing, the cursor.
#include "platform/os/WinTypes.h"

#include <cstdint>
#include <map>

// Built-in windows.
enum UIID
{
    UIID_LOGIN = 5,
    UIID_CHAT = 6,
    UIID_STATE = 9,
    UIID_QUICK_SLOT = 26,
    UIID_QUEST_PROCESS = 30,
    UIID_LOGO = 38,
    UIID_CHARACTER_SELECT = 47,
    UIID_PARTY_MEMBER_STATE = 55,
    UIID_BUFF = 69,
    UIID_GAME_START_BUTTON = 111,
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

private:
    UIManager() = default;
    ~UIManager() = default;

    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_bShowCursor = false;
    UIControl* m_pFocusEdit = nullptr;
    // Open windows by uiid, with their visibility.
    std::map<int32_t, bool> m_windows;

    static UIManager* ms_uiManager;
};
