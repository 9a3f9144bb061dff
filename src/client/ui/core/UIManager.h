#pragma once
// The interface manager: windows by interface id, keyboard routing, the cursor, message
// boxes and the console.
#include "client/ui/core/SUtil.h"
#include "platform/os/WinTypes.h"

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Built-in windows by interface id; the names are also integer globals of the scripts.
enum UIID
{
    UIID_CONSOLE = 0,
    UIID_MENU = 1,
    UIID_XML_EDIT_TOOL = 2,
    UIID_XML_EDIT_FRAME = 3,
    UIID_RESAVE_XML_FRAME = 4,
    UIID_LOGIN = 5,
    UIID_CHAT = 6,
    UIID_FRAME = 7,
    UIID_STATE = 9,
    UIID_STATE_MINI = 10,
    UIID_INVENTORY = 11,
    UIID_EQUIP = 12,
    UIID_TARGET = 13,
    UIID_CHAR = 14,
    UIID_QUEST = 15,
    UIID_QUEST_SELECT = 16,
    UIID_QUEST_HISTORY = 17,
    UIID_QUICK = 18,
    UIID_LOOTING = 19,
    UIID_TALK = 20,
    UIID_BOARD = 21,
    UIID_BOARD_QUEST = 22,
    UIID_COMMAND_MENU = 23,
    UIID_WORLDMAP = 24,
    UIID_MESSENGER = 25,
    UIID_QUICK_SLOT = 26,
    UIID_COMMAND_SLOT = 27,
    UIID_STATUS_RATE = 28,
    UIID_QUICK_SKILL_SLOT = 29,
    UIID_QUEST_PROCESS = 30,
    UIID_SKILL = 31,
    UIID_SKILL_CAST_BAR = 32,
    UIID_TRADE = 33,
    UIID_TRADE_ACCEPT = 34,
    UIID_TRADE_WAIT = 35,
    UIID_MERCHANT = 36,
    UIID_LOGO = 38,
    UIID_DRAG_ICON = 39,
    UIID_TOOLTIP = 40,
    UIID_NOTIFY_SUBTITLES = 41,
    UIID_POPUP_MENU = 43,
    UIID_DIV_COUNT = 44,
    UIID_LOBBY = 46,
    UIID_CHARACTER_SELECT = 47,
    UIID_STATUS_BUTTON = 51,
    UIID_PARTY_NAME_MAKE = 52,
    UIID_PARTY_INVITATION = 53,
    UIID_PARTY_SETTING = 54,
    UIID_PARTY_MEMBER_STATE = 55,
    UIID_PET_STATUS = 56,
    UIID_PET_NAME_MAKE = 57,
    UIID_GUILD_BOARD = 58,
    UIID_GUILD_MEMBER_INFO = 59,
    UIID_GUILD_MEMBER_INVITE = 60,
    UIID_GUILD_MAKE = 61,
    UIID_BANK_BOARD = 62,
    UIID_JOB_MAKE = 63,
    UIID_ITEM_INFO = 64,
    UIID_ITEM_INFO_MENU = 65,
    UIID_COLLECT = 66,
    UIID_ITEM_COUNT = 67,
    UIID_ITEM_DEL_SELECT = 68,
    UIID_BUFF = 69,
    UIID_DEBUFF = 70,
    UIID_ADD_ITEM_MESSAGE = 71,
    UIID_COMBO_COUNT = 72,
    UIID_NPC_INFO_MENU = 73,
    UIID_PC_INFO_MENU = 74,
    UIID_MONSTER_COLLECT = 75,
    UIID_LOADING_SCREEN = 76,
    UIID_LOADING_SCREEN_GAGE = 77,
    UIID_BOARD_QUEST_REWARD = 78,
    UIID_SKILL_INFO = 79,
    UIID_SKILL_TRAINING = 80,
    UIID_SYSTEM_MENU = 81,
    UIID_GRAPHIC_MENU = 82,
    UIID_SOUND_MENU = 83,
    UIID_KEYBOARD_MENU = 84,
    UIID_SYSTEM_MENU_SET = 85,
    UIID_STUFF_MAKE = 86,
    UIID_ITEM_MAKE = 87,
    UIID_LOGIN_TICKETING = 88,
    UIID_MISSIN_ZONE_TICKETING = 89,
    UIID_CHOICE_COMBAT_JOB = 90,
    UIID_COMBAT_EXP_POPUP = 91,
    UIID_LIFE_EXP_POPUP = 92,
    UIID_COMBAT_BUTTON = 93,
    UIID_LIFE_BUTTON = 94,
    UIID_EMOTICOM_MENU = 95,
    UIID_NOW_AREA_MAP = 96,
    UIID_SMALL_VILLAGE_MAP = 97,
    UIID_BIG_VILLAGE_MAP = 98,
    UIID_COLLECT_TARGET = 99,
    UIID_BREATH_GAUGEBAR = 100,
    UIID_POST = 101,
    UIID_POST_DETAIL = 102,
    UIID_SEND_POST = 103,
    UIID_SUB_MENU = 104,
    UIID_CONVERSATION_ROOM = 105,
    UIID_CONVERSATION_ROOM_INFO_DIALOG = 107,
    UIID_WHISPER_CHAT = 108,
    UIID_INPUT_DIALOGBOX = 109,
    UIID_EMOTION_MENU = 110,
    UIID_GAME_START_BUTTON = 111,
    UIID_SKILLLEARN_COMBAT = 112,
    UIID_SKILLLEARN_LIFE = 113,
    UIID_JEWEL_COMPOSITION = 114,
    UIID_SERVER_IMAGE = 115,
    UIID_SERVER_IMAGE_FULL = 116,
    UIID_NOTIFY_AREAINFO = 117,
};

// Window ids without a name.
constexpr int32_t UIID_LOGIN_BACKGROUND = 45;
constexpr int32_t UIID_CHARACTER_MAKE = 50;
constexpr int32_t UIID_TALK_BALLOON = 42;

// Interface events sent to windows.
enum EventType
{
    EVENT_INVALIDATE = 0,
    EVENT_SELECT_REFRESH = 1,
    EVENT_REFRESH_HP = 3,
    EVENT_REFRESH_MP = 4,
    EVENT_REFRESH_SP = 5,
    EVENT_REFRESH_LP = 6,
    EVENT_REFRESH_SLOTS = 8,
    EVENT_REFRESH_STREAM = 9,
    EVENT_STREAM_READY = 10, // "StreamCheck"
    EVENT_STREAM_OFF = 11,
    EVENT_REFRESH_ATTRIBUTES = 13,
    EVENT_RELOAD = 19,
    EVENT_JOB_LINE_CHANGED = 21,
    EVENT_JOB_CHANGE_STATE = 22, // "JobClassEnble"
    EVENT_UPDATE_COOL_TIME = 23,
    EVENT_UPDATE_READY = 25,
    EVENT_UPDATE_OK = 26,
    EVENT_CHECK_STUFF = 29,
    EVENT_RESET_ITEM_ENABLE = 30,
    EVENT_COMBAT_JOB_CHOSEN = 36,
    EVENT_REFRESH_QUICK_SLOT = 37,
    EVENT_SLOT_COUNT_CHANGED = 41, // "ViewRefresh"
    EVENT_GUILD_MEMBER_ADD = 43,
    EVENT_GUILD_MEMBER_SECEDED = 44,
    EVENT_GUILD_MEMBER_UPDATE = 45,
    EVENT_CHECK_BROKEN_ITEM = 47,
    EVENT_DELETE_ITEM = 48,
    EVENT_REPAIR_COST = 49,
    EVENT_UNSELECT_ALL = 53,
    EVENT_DELETE_ALL_PARTY_MEMBERS = 54,
    EVENT_DELETE_PARTY_MEMBER = 55,
    EVENT_DELETE_CHECK_QUEST_NPC = 56,
    EVENT_ITEM_MAKE_REFRESH = 58,
    EVENT_REFRESH = 59,
    EVENT_RESET_TIME = 60,
    EVENT_POST_ALARM = 61,
    EVENT_MAKE_SELECT_ABLE = 69,
    EVENT_MAKE_SELECT_UNABLE = 70,
};

class CRenderer;
class ScreenGageCircle;
class UIControl;
class UIMessageBox;
class UIWindow;

// One interface call as recorded for tests and tools.
struct SUiCallRecord
{
    std::string call;
    int32_t a;
    int32_t b;
    std::string text;
    int32_t c = 0;
};

struct SImeCandidatePage;

// The kinds of a drag: what is dragged and from where.
enum UIDragKind
{
    UIDRAG_ITEM = 0,
    UIDRAG_EQUIP = 1,
    UIDRAG_SKILL = 2,
    UIDRAG_QUICK_SLOT = 3,
    UIDRAG_MERCHANT = 4,
    UIDRAG_TRADE = 5,
    UIDRAG_LOOTING = 6,
    UIDRAG_STUFF_MAKE = 7,
    UIDRAG_SEND_POST = 8,
    UIDRAG_POST_DETAIL = 9,
    UIDRAG_COMMAND_MENU = 10,
    UIDRAG_COMMAND_SLOT = 11,
    UIDRAG_STUFF_MAKE_ITEM = 12,
    UIDRAG_BANK = 13,
};

// The quick-slot entry that stands for a learned skill.
constexpr int32_t UIDRAG_SKILL_SLOT = 100;

// One drag as its source describes it; the manager keeps a copy while it runs, and the drop
// target reads it from there.
struct SDragInfo
{
    // The source's slot or index (the command slot for kind 11; 100 for a quick-slot skill).
    int32_t slot = 0;
    bool m_bDrag = false;
    int32_t kind = 0;
    // The kind the item-count window acts for after a drop on no window.
    int32_t pendingKind = 0;
    int32_t typeId = 0;
    int32_t count = 0;
    // For the drop targets; a quick-slot drag carries its page in [4] and its slot in [5].
    int32_t extra[7] = {};
};

class UIManager
{
public:
    static void Create();
    static void Destroy();
    static UIManager* Get();
    static bool IsCreated() { return ms_uiManager != nullptr; }
    // Once after Create: the interface takes the screen's size and shows the cursor.
    void Init(int32_t width, int32_t height);
    // SendEvent on the manager while there is one; nothing without it.
    static void SendEventIfCreated(int32_t uiid, int32_t eventId)
    {
        if (ms_uiManager)
            ms_uiManager->SendEvent(uiid, eventId);
    }

    void SetResolution(int32_t width, int32_t height);
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // Moves the open window of the id.
    void MoveWindow(int32_t uiid, int32_t x, int32_t y);
    // The text tooltip beside a rectangle (screen coordinates); nothing during a drag or for an
    // empty text.
    void ShowTooltip(const char* text, int32_t x, int32_t y, int32_t width, int32_t height);
    // The interface resolution (0 until set).
    int32_t GetScreenWidth() const { return m_width; }
    int32_t GetScreenHeight() const { return m_height; }
    // The device of the interface surfaces was lost, was reset: every top-level window from the
    // first to the last hears of it (OnDeviceLost / OnDeviceReset). The application's reset
    // hook lays the windows out again afterwards (RelayoutWindows).
    void OnDeviceLost();
    void OnDeviceReset();
    // The player-status setters call it after level and experience changes; the hook does
    // nothing but count the calls.
    void RefreshPlayerInfo() { ++m_playerInfoRefreshCount; }
    uint32_t GetPlayerInfoRefreshCount() const { return m_playerInfoRefreshCount; }
    // The device manager's cursor follows.
    void ShowCursor(bool show);
    bool IsCursorShown() const { return m_bShowCursor; }
    void RefreshCursor();
    // Once per interface frame: the cursor re-applied while it was shown lately.
    void UpdateCursor();
    void RestartCursorRefresh();
    // The alternate cursor (repair, item use on a target) on or off.
    void SetAlternateCursor(bool on)
    {
        m_alternateCursor = on ? 1 : 0;
        Record("SetAlternateCursor", on ? 1 : 0);
        SetCursor(on ? 5 : 0);
    }
    bool GetAlternateCursor() const { return m_alternateCursor != 0; }

    // Keyboard messages of the main window; true when the interface has taken the key.
    bool OnKeyDown(WPARAM wParam, LPARAM lParam);
    bool OnKeyUp(WPARAM wParam, LPARAM lParam);
    bool OnChar(WPARAM wParam, LPARAM lParam);
    bool OnSysKeyDown(WPARAM wParam, LPARAM lParam);

    UIControl* GetFocusEdit() const { return m_pFocusEdit; }
    void SetFocusEdit(UIControl* edit);
    // True when the guild board (58) is open and the focused edit control is it or lies inside it.
    bool IsGuildBoardFocused() const;
    // The first open window of 103, 52, 53, 107, 61, 58 and 109 (while an edit has the focus):
    // whether the focused edit lies inside that one window.
    bool IsDialogEditFocused() const;
    // The chat window's Enter (its OnProcessEnter) while the chat is open and shown.
    void ProcessChatEnter();

    // ---- Top-level windows (owned from AddWindow until the flush after DeleteWindow) ----
    void AddWindow(UIWindow* window);
    // Queues a listed top-level window for deletion at the next update (its OnExit runs now);
    // a window already queued, or one that is not listed, is not queued (the latter reported).
    int DeleteWindow(UIWindow* window);
    void FlushDeletedWindows();
    void BringToTop(UIWindow* window);
    void SendToBack(UIWindow* window);
    void BringRootToTop(UIWindow* window);
    void DeleteAllWindows();
    void HideAllWindows();
    void ShowAllWindows();
    // Every top-level window (windows, message boxes, balloons) deleted now, roles cleared.
    void Clear();
    UIWindow* HitTest(int x, int y);
    void OnWindowDeleted(UIWindow* window);
    const std::list<UIWindow*>& GetWindowList() const { return m_windowList; }
    bool IsWindowListed(const UIWindow* window) const;

    void AddUpdater(UIWindow* window);
    void RemoveUpdater(UIWindow* window);
    void RemoveUpdatersOf(UIWindow* window);
    const std::list<UIWindow*>& GetUpdaterList() const { return m_updaterList; }

    // The round gauges of shown screen-gauge controls, drawn after the windows.
    void AddScreenGauge(ScreenGageCircle* gage);
    void RemoveScreenGauge(ScreenGageCircle* gage);
    const std::vector<ScreenGageCircle*>& GetScreenGauges() const { return m_screenGauges; }

    // One interface frame: deletions, updaters, mouse routing with capture, hover and drag;
    // true when a window is under the pointer or holds it, or a drag runs. outPressedOutside
    // is true while a button that went down outside every window is held.
    bool Update(float elapsedSeconds, bool& outPressedOutside);
    // Repaints invalidated windows and puts their surfaces on the screen, bottom first.
    void Draw(CRenderer* renderer);
    void RelayoutWindows();
    // The left and right buttons exchanged (the system's swap-buttons setting).
    void SetSwapButtons(bool swap) { m_bSwapButtons = swap; }

    // ---- Drag and drop: the record copied whole; with m_bDrag set the drag icon (window 39)
    // follows the pointer until the left button is released, over a window (its OnDrop) or
    // over none (DropOutside), each followed by EndDrag.
    void StartDrag(const SDragInfo* info);
    SDragInfo* GetDragInfo() { return &m_dragInfo; }
    bool IsDragging() const { return m_dragInfo.m_bDrag; }
    void EndDrag();
    // The drag's source window (inventory, equipment or bank) hears OnDragSuccess when open.
    void DragSuccess();
    // The rules of a release over no window, by kind.
    void DropOutside();

    // The drop-down of a combo box: at most one open, above every window, with its owner.
    struct SComboBoxListRequest
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t decWidth = 0;
        int32_t decHeight = 0;
        UIColor selectColor;
        // Null: the rows are highlighted with the colour.
        const char* selectImage = nullptr;
        const std::deque<std::string>* texts = nullptr;
        int32_t current = -1;
        int32_t textOffsetX = 2;
        int32_t textOffsetY = 2;
        // The rich-text list ("comboboxlistex.xml") in place of the plain one.
        bool extended = false;
    };
    void SetComboBoxOwner(UIWindow* owner) { m_pComboOwner = owner; }
    UIWindow* GetComboBoxOwner() const { return m_pComboOwner; }
    UIWindow* GetComboBoxList() const { return m_pComboList; }
    // Nothing while one is open.
    void OpenComboBoxList(const SComboBoxListRequest& request);
    void CloseComboBoxList();

    // Opens the pop-up menu (window 1) at (x, y) for the owner (may be null), closing an open one.
    class UIMenu* OpenMenuFor(int32_t x, int32_t y, UIWindow* owner);
    UIWindow* GetMenuOwner() const { return m_pMenuOwner; }
    // What a menu entry does when the menu has no owner (kinds 1-17; others nothing). Kind 17
    // sends the player the follow message with the current target's id.
    void ExecuteMenuCommand(int32_t kind);
    // The sub-menu (window 104) at the pointer with the menu set; (x, y) are screen points.
    // A negative set is refused with a report and leaves the sub-menu open and empty.
    void OpenSubmenu(int32_t x, int32_t y, int32_t menuId);
    void CloseMenu();
    // The input dialog (window 109), centred when it opens, showing the text in its
    // "description" static text; the third argument is not read.
    void ShowInputDialog(int32_t x, int32_t y, int32_t, const char* text);

    // Single-window roles.
    void SetCapture(UIWindow* window) { m_pCapture = window; }
    void ReleaseCapture(UIWindow* window)
    {
        if (m_pCapture == window)
            m_pCapture = nullptr;
    }
    UIWindow* GetCapture() const { return m_pCapture; }
    UIWindow* GetHoverWindow() const { return m_pHoverWindow; }
    UIWindow* GetMessageBox() const { return m_pMessageBox; }
    // The window open under a built-in id (null when none; an unknown id is reported).
    UIWindow* GetWindow(int32_t uiid) const;
    // The same without the report (the manager's own lookups, and ids without a public slot).
    UIWindow* SlotWindow(int32_t uiid) const;
    void SetWindowSlot(int32_t uiid, UIWindow* window);
    bool IsEditInputPending() const { return m_editInputPending; }
    void SetEditInputPending(bool pending) { m_editInputPending = pending; }
    bool IsChatFocused() const { return m_pFocusEdit != nullptr; }
    bool IsLeftPressedOutside() const { return m_leftPressedOutside; }

    // Message boxes (style 1 yes/no, else OK): a box made and listed, centred at (-1, -1).
    UIMessageBox* CreateMessageBox(int x, int y, int style);
    // The first box of a chain, or a box chained to the last one, 20 pixels further right and
    // down for each box before it unless that would pass the screen's margins.
    UIWindow* ShowMessageBox(int32_t x, int32_t y, const char* text, int32_t style);
    // The same with the system text of the id, which becomes the box's message id; centred at
    // (-1, -1) also inside a chain.
    UIWindow* ShowMessageBoxById(int32_t x, int32_t y, int32_t textId, int32_t style);
    // The receiver of a first box's answer: quits, or sends the request the message id stands
    // for (result 0 is OK); other ids only close the box.
    void OnMessageBoxReturn(UIWindow* box, int messageId, int result);

    // Cursor state (0..; alternate mode shows 0 as 5); the device manager is told on change.
    void SetCursor(int state);
    int GetCursorState() const { return m_cursorState; }

    // One line into the console history (2000 lines at most); the console window repaints.
    void AddConsoleLine(const char* text);

    int CenterX(int w) const;
    int CenterY(int h) const;

    // Built-in windows by interface id: opened from the layout of the id's frame type and
    // placed by the id's rule; null when the window is open already or the id opens nothing.
    UIWindow* OpenWindow(int32_t uiid, int32_t x = 0, int32_t y = 0);
    bool CloseWindow(int32_t uiid);
    void ShowWindow(int32_t uiid, bool show);
    // Positions of the 1024 x 768 design scaled to the screen, centred and aligned.
    int ScaleX(int v) const;
    int ScaleY(int v) const;
    int AlignRight(int w, int margin) const;
    int AlignBottom(int h, int margin) const;
    int AnchorBottomY(int y, bool keep) const;
    void GetMousePos(int* x, int* y) const;
    void CloseAllWindows();
    // Delivers the event to the open window of that id; nothing reaches a window that is not
    // open.
    void SendEvent(int32_t uiid, int32_t eventId);
    bool IsWindowOpen(int32_t uiid) const;
    // Whether the window of the uiid is open and shown; unknown uiids (and 39, 42, 106, 108)
    // are reported and answer false.
    bool IsWindowShowed(int32_t uiid) const;

    // The numbered requests from outside the windows (1 delete all but the console, 2 hide,
    // 3 show, 4 the sample frame, 5 combo choice, 7 menu, 8 layout tool, 9 rewrite a layout, 10 save
    // and 11 load the layout window, 16 menu choice, 21 close the candidates, 25 Escape); the text
    // is the kind's file name or choice, the value its number.
    int32_t HandleCommand(int32_t command, const char* text = nullptr, int32_t value = 0);
    // Kind 20: the hidden edit's IME candidate page for the candidate window (made on first
    // use); 1 when the window exists.
    int32_t HandleCommand(int32_t command, const SImeCandidatePage& page, int32_t value);
    // The Escape chain; flag: the game's own Escape step cancelled something already.
    void ProcessEscape(bool flag);
    // A whisper line into the name's window; a new name opens one when the player lets
    // whispers pop up or forceOpen is set (at most kMaxWhisperWindows), else the line is dropped.
    // The first two arguments are not read.
    void AddWhisperChat(int32_t x, int32_t y, const char* name, const char* text, bool forceOpen);
    static constexpr size_t kMaxWhisperWindows = 16;
    // The whisper windows by the character name each talks to.
    void AddWhisperWindow(const char* name, UIWindow* window);
    UIWindow* FindWhisperWindow(const char* name) const;
    void RemoveWhisperWindow(const char* name);
    // A fresh notify-subtitles window (41) with the text in its "error" child; the one shown
    // before goes at the next update.
    void ShowErrorMessage(const char* text);
    // The talk balloon (window 42) over a speaker, sized to its laid-out text and centred on
    // (x, y); start and end are the balloon's talk times, owner the speaker's id. A layout
    // without its "error" text or "wall" balloon is reported and deleted: null.
    UIWindow* CreateTalkBalloon(int32_t x, int32_t y, const char* text, int32_t start, int32_t end, uint64_t owner);
    // Only a registered balloon is deleted.
    void DeleteTalkBalloon(UIWindow* balloon);
    bool IsTalkBalloon(const UIWindow* balloon) const
    {
        return m_balloonSet.count(const_cast<UIWindow*>(balloon)) != 0;
    }
    // The combo counter (72) from three hits on.
    void ShowComboCount();
    // The quick window's (18) "combat" icon.
    void SetCombatIconToggle(bool on);
    // The chat window checks its language marker (event 50).
    bool NotifyImeModeChanged();
    // Shows a line in the chat window (kind 0 ordinary, 4 party or notice).
    void AddChatMessage(const char* text, int32_t kind = 0);
    const std::string& GetLastChatMessage() const { return m_lastChatMessage; }
    // The interface sound of the id (the sound table's file and parameters), on the effect group.
    void PlaySound(int32_t soundId);
    // The window's opening or closing sound: the inventory 47 and 48; the paged windows (12 to
    // 16, 20, 21, 23 to 28, 30, 31, 81 to 83, 85, 95) 4 and 5; no sound for the others.
    void PlayWindowSound(int32_t uiid, bool opening);
    bool HasFocusedEdit() const { return m_pFocusEdit != nullptr; }

    // What the interface was asked to show, kept while recording is on (below); the tests read it.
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
    // Every window, box, chat, sound and command call, in order, while recording is on (it is
    // off unless a test or tool turns it on).
    void SetRecording(bool on) { m_bRecording = on; }
    bool IsRecording() const { return m_bRecording; }
    const std::vector<SUiCallRecord>& GetCalls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

private:
    UIManager() = default;
    ~UIManager();
    void ClearWindowReferences(UIWindow* window);
    UIWindow* BuildBuiltInWindow(int32_t uiid, int32_t x, int32_t y);
    UIWindow* OpenConsoleWindow();
    // Ctrl+1 in developer mode: shows, hides or opens the console (placed when shown by a key).
    void ToggleConsole(bool placeAndReset);
    void PlaceBuiltInWindow(int32_t uiid, UIWindow* window, int32_t x, int32_t y);
    bool OnEnterKey();
    void CloseMenusOnClick(UIWindow* target, bool leftPressed, bool rightPressed);
    void RouteMouse(UIWindow* target, int x, int y, int wheel, int left, int right);

    std::list<UIWindow*> m_windowList;
    std::list<UIWindow*> m_deleteList;
    std::set<UIWindow*> m_balloonSet;
    std::list<UIWindow*> m_updaterList;
    std::list<UIWindow*> m_updaterRemoveList;
    bool m_editInputPending = false;
    int32_t m_lastMouseX = -1;
    int32_t m_lastMouseY = -1;
    SDragInfo m_dragInfo;
    int32_t m_cursorState = 0;
    UIWindow* m_pCapture = nullptr;
    UIWindow* m_pComboOwner = nullptr;
    UIWindow* m_pMenuOwner = nullptr;
    UIWindow* m_pHoverWindow = nullptr;
    UIWindow* m_pMessageBox = nullptr;
    std::map<int32_t, UIWindow*> m_uiidSlots;
    std::map<std::string, UIWindow*> m_whisperWindows;
    UIWindow* m_pComboList = nullptr;
    UIWindow* m_pImeCandidate = nullptr;
    bool m_leftPressedOutside = false;
    bool m_rightPressedOutside = false;
    bool m_bSwapButtons = false;

    int32_t m_width = 800;
    int32_t m_height = 600;
    bool m_bShowCursor = false;
    int32_t m_alternateCursor = 0; // the repair mode: cursor state 0 shows as state 5
    uint32_t m_playerInfoRefreshCount = 0;
    UIControl* m_pFocusEdit = nullptr;
    // Open windows by uiid, with their visibility.
    std::vector<std::pair<int32_t, int32_t>> m_sentEvents;
    std::vector<SDeliveredEvent> m_delivered;
    std::vector<std::string> m_messageBoxes;
    std::string m_notifyText;
    std::string m_lastChatMessage;
    int32_t m_lastSound = -1;
    bool m_bRecording = false;
    std::vector<SUiCallRecord> m_calls;
    std::vector<ScreenGageCircle*> m_screenGauges;
    void Record(const char* call, int32_t a, int32_t b = 0, const char* text = nullptr, int32_t c = 0);

    static UIManager* ms_uiManager;
};

// Puts the names in place of the "%s" marks of a text that comes from the data: "%%" gives
// "%", every other mark is kept as it stands; at most 1023 characters. The text is never a
// printf format.
std::string FillNames(const char* format, const std::string* names, size_t count);

// One line in the interface console (at most 1023 characters); the history keeps 2000 lines.
void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
const std::deque<std::string>& GetConsoleHistory();
// The history emptied (tests: each case starts with no lines).
void ClearConsoleHistory();
