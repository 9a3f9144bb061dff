#pragma once
// The interface manager as the network code reaches it: built-in windows by their id, events
// to open windows, message boxes and the console. Windows here are only their open state;
// layouts, drawing and scripts belong to the interface framework.
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

enum UIID
{
    UIID_STATE = 9,
    UIID_LOGIN = 5,
    UIID_CHAT = 6,
    UIID_EQUIP = 12,
    UIID_QUEST_PROCESS = 30,
    UIID_QUICK_SLOT = 26,
    UIID_LOGO = 38,
    UIID_CHARACTER_SELECT = 47,
    UIID_BUFF = 69,
    UIID_LOGIN_TICKETING = 88,
    UIID_MISSIN_ZONE_TICKETING = 89,
    UIID_GAME_START_BUTTON = 111,
};

// Window ids without a name.
constexpr int UIID_LOGIN_BACKGROUND = 45;
constexpr int UIID_CHARACTER_MAKE = 50;

// Interface events that the network code sends.
enum EventType
{
    EVENT_INVALIDATE = 0,
    EVENT_SELECT_REFRESH = 1,
};

class UIManager
{
public:
    static void Create();
    static void Destroy();
    static UIManager* Get();

    void OpenWindow(int uiid, int x = 0, int y = 0);
    void CloseWindow(int uiid);
    void ShowWindow(int uiid, bool show);
    bool IsWindowShowed(int uiid) const;
    // Delivers the event to the open window of that id; nothing when it is not open.
    void SendEvent(int uiid, int eventId);
    void ShowMessageBox(int x, int y, const char* text, int owner);
    void ShowMessageBoxById(int x, int y, int textId, int owner);
    void HandleCommand(int command);

    // What reached the windows, in order: {window, event}.
    struct SDeliveredEvent
    {
        int uiid;
        int eventId;
    };
    const std::vector<SDeliveredEvent>& GetDeliveredEvents() const { return m_delivered; }
    const std::vector<std::string>& GetMessageBoxes() const { return m_messageBoxes; }

private:
    std::set<int> m_openWindows;
    std::vector<SDeliveredEvent> m_delivered;
    std::vector<std::string> m_messageBoxes;
};

// One line in the interface console (at most 1023 characters); the history keeps 2000 lines.
void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
const std::deque<std::string>& GetConsoleHistory();
