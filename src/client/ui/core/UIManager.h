#pragma once
// The interface manager as the game state sees it: window events by interface id, the
// notice window, interface sounds and the keyboard focus. The manager itself (windows,
// layouts, scripts) builds on this.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum UIID
{
    UIID_INVENTORY = 11,
    UIID_MESSENGER = 25,
    UIID_QUICK_SLOT = 26,
    UIID_NOTIFY_SUBTITLES = 41,
    UIID_PARTY_SETTING = 54,
    UIID_PARTY_MEMBER_STATE = 55,
    UIID_GUILD_BOARD = 58,
    UIID_BANK_BOARD = 62,
    UIID_POST = 101,
    UIID_POST_DETAIL = 102,
    UIID_SEND_POST = 103,
};

enum EventType
{
    EVENT_INVALIDATE = 0,
    EVENT_SELECT_REFRESH = 1,
    EVENT_REFRESH_QUICK_SLOT = 37,
};

class UIManager
{
public:
    static void Create();
    static void Destroy();
    // The manager, or null before Create.
    static UIManager* Get();

    void SendEvent(int32_t uiid, int32_t eventId);
    // Shows the text in the notice window, restarting the window when it is shown.
    void ShowNotifyText(const char* text);
    void PlaySound(int32_t soundId);
    bool HasFocusedEdit() const { return m_bFocusedEdit; }

    // What the windows were told, oldest first.
    const std::vector<std::pair<int32_t, int32_t>>& GetSentEvents() const { return m_sentEvents; }
    void ClearSentEvents() { m_sentEvents.clear(); }
    const std::string& GetNotifyText() const { return m_notifyText; }
    int32_t GetLastSound() const { return m_lastSound; }

private:
    std::vector<std::pair<int32_t, int32_t>> m_sentEvents;
    std::string m_notifyText;
    int32_t m_lastSound = -1;
    bool m_bFocusedEdit = false;

    static UIManager* ms_pUIManager;
};

// The display text of a string id. System messages 10 and 11 carry names (the last party
// invitation, the guild's name): their text takes the names in place of its "%s" marks,
// and the result is kept in `text`. Other ids give the string table's text.
const char* GetStringText(int32_t stringId, std::string& text);
