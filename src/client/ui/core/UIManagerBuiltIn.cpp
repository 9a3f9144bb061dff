// The built-in windows by interface id: which frame type each opens, where it goes, and the
// open, close, show and event operations on them.
#include "client/ui/core/UIManager.h"

#include "client/ui/UIDragIcon.h"
#include "client/ui/UIGameFrame.h"
#include "client/ui/UISampleFrame.h"
#include "client/ui/UIXmlEditTool.h"

#include "client/net/GameProxy.h"
#include "client/input/InputFrameState.h"
#include "client/tables/UiLocationInfo.h"
#include "client/ui/UIImeCandidateWindow.h"
#include "client/ui/core/UIConsole.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIEventNames.h"
#include "client/ui/core/UIFrame.h"
#include "client/ui/core/UIMenu.h"
#include "client/ui/core/UISurface.h"
#include "client/ui/core/UIXmlFrame.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"

#include <algorithm>
#include <initializer_list>

namespace
{
bool UIBuiltInIn(int32_t uiid, std::initializer_list<int32_t> ids)
{
    return std::find(ids.begin(), ids.end(), uiid) != ids.end();
}

// Up to 117 the ids without a slot are 3, 42, 106 and 108. The last three are the multi-instance
// ids, so the two sets must stay disjoint.
bool UIBuiltInHasSlot(int32_t uiid)
{
    return (uiid >= 0 && uiid <= 2) || (uiid >= 4 && uiid <= 41) || (uiid >= 43 && uiid <= 105) || uiid == 107 ||
           (uiid >= 109 && uiid <= 117);
}

// Ids whose window is made anew at every call and kept by the caller.
bool UIBuiltInIsMultiInstance(int32_t uiid)
{
    return uiid == 42 || uiid == 106 || uiid == 108;
}

// The ids GetWindow, ShowWindow and IsWindowShowed know.
bool UIBuiltInIsPublic(int32_t uiid)
{
    // OpenWindow and CloseWindow test for a slot instead, so the drag icon can still be opened and
    // closed by its id.
    return UIBuiltInHasSlot(uiid) && uiid != UIID_DRAG_ICON;
}

// Narrower than the slot set: ids such as 7, 17, 38, 39 and 41 have a slot, but SendEvent does not
// pass events on to their frames.
bool UIBuiltInTakesEvents(int32_t uiid)
{
    return (uiid >= 5 && uiid <= 6) || (uiid >= 8 && uiid <= 16) || (uiid >= 18 && uiid <= 37) || uiid == 40 ||
           (uiid >= 43 && uiid <= 105) || uiid == 107 || (uiid >= 109 && uiid <= 117);
}

// The frame type of an id with a layout; 0 for none.
int UIBuiltInFrameType(int32_t uiid)
{
    // The offset between id and type changes from range to range: 18 gives 22, 37 gives 10, 52
    // gives 54 and 108 gives 111. No two ids share a type, which a new range has to respect. Ids
    // in no range fall through to 0.
    if (uiid == 5 || uiid == 6)
        return uiid + 1;
    if (uiid == 8 || uiid == 9 || (uiid >= 11 && uiid <= 16) || (uiid >= 18 && uiid <= 36))
        return uiid + 4;
    if (uiid == 37)
        return 10;
    if (uiid == 38)
        return 46;
    if (uiid >= 40 && uiid <= 43)
        return uiid + 1;
    if (uiid == 44)
        return 45;
    if (uiid == 45)
        return 47;
    if (uiid >= 46 && uiid <= 50)
        return uiid + 3;
    if (uiid == 51)
        return 48;
    if (uiid >= 52 && uiid <= 105)
        return uiid + 2;
    if (uiid == 106)
        return 109;
    if (uiid == 107)
        return 108;
    if (uiid >= 108 && uiid <= 117)
        return uiid + 3;
    return 0;
}

void UIBuiltInReportUnknown(int32_t uiid)
{
    std::string message;
    KASSERT_TEXT(false, FormatString(message, "unknown uiid %d", uiid));
}

float UIBuiltInZoom()
{
    // A zoom that is zero or negative counts as 1, so callers can divide by the result.
    return g_uiZoom > 0.0f ? g_uiZoom : 1.0f;
}
} // namespace

// Maps an x from the 1024-wide design to the screen width and drops the fraction: at a width of
// 1280, 100 becomes 125. The zoom plays no part.
int UIManager::ScaleX(int v) const
{
    return static_cast<int>(static_cast<double>(m_width) / 1024.0 * v);
}

// The same for the 768-high design: at a height of 1080, 100 becomes 140.6 and is cut to 140.
int UIManager::ScaleY(int v) const
{
    return static_cast<int>(static_cast<double>(m_height) / 768.0 * v);
}

// Works in interface units, so the screen width is divided by the zoom first. With a width of
// 1920, zoom 1.5, w 300 and margin 24 the result is 1280 - 324 = 956.
int UIManager::AlignRight(int w, int margin) const
{
    return static_cast<int>(static_cast<float>(m_width) / UIBuiltInZoom() - static_cast<float>(w + margin));
}

// The vertical counterpart: height 1080, zoom 1.5, h 100 and margin 60 give 720 - 160 = 560.
int UIManager::AlignBottom(int h, int margin) const
{
    return static_cast<int>(static_cast<float>(m_height) / UIBuiltInZoom() - static_cast<float>(h + margin));
}

int UIManager::AnchorBottomY(int y, bool keep) const
{
    // Guards the division by the width below.
    if (m_width <= 0)
        return y;
    // The screen height is expressed at a design width of 1024, and y shifts by the difference
    // from 768. At 1280 by 1024 that is 819 - 768 = 51, so 700 becomes 751.
    const int designHeight = static_cast<int>(static_cast<double>(m_height) / m_width * 1024.0);
    const int d = designHeight - 768;
    // A y above the shift is left as it is: with a shift of 51, a y of 30 stays 30.
    if (keep || y < d)
        return y;
    // On wide screens the shift is negative and must not push the window off the top. At 1920 by
    // 1080 it is -192, so 700 becomes 508 but 100 stays 100.
    return y + d >= 0 ? y + d : y;
}

void UIManager::GetMousePos(int* x, int* y) const
{
    const SInputFrameState input = ReadInputFrameState();
    // Either pointer may be null when only one coordinate is wanted.
    if (x)
        *x = input.cursorX;
    if (y)
        *y = input.cursorY;
}

// Makes the window without registering it: the slot, the placement and AddWindow are left to
// OpenWindow. Ids with their own construction are handled first, and the rest go through the frame
// type.
UIWindow* UIManager::BuildBuiltInWindow(int32_t uiid, int32_t x, int32_t y)
{
    if (uiid == 7)
    {
        auto* frame = new UIFrame;
        frame->Create(100, 100, 800, 600);
        return frame;
    }
    if (uiid == UIID_DRAG_ICON)
    {
        auto* icon = new UIDragIcon;
        // Centres the 32 by 32 icon on the given point: 200, 150 puts its corner at 184, 134.
        // PlaceBuiltInWindow then leaves this id alone.
        icon->Create(x - 16, y - 16, 32, 32);
        return icon;
    }
    // The menu is made here and loads the layout of its own frame type when it opens.
    if (uiid == UIID_MENU)
    {
        auto* menu = new UIMenu;
        menu->Open(x, y, 0);
        return menu;
    }
    // The layout tool loads the layout of its own frame type.
    if (uiid == UIID_XML_EDIT_TOOL)
    {
        auto* tool = new UIXmlEditTool;
        tool->Load(x, y);
        return tool;
    }
    const int frameType = UIBuiltInFrameType(uiid);
    if (frameType == 0)
        return nullptr;
    UIFrame* frame = CreateFrameByTypeId(frameType);
    // Frames of other kinds are returned without loading a layout. A null frame fails the cast as
    // well and is passed back as null.
    if (auto* xml = dynamic_cast<UIXmlFrame*>(frame))
        xml->LoadXml(GetFrameXmlFileName(frameType));
    return frame;
}

void UIManager::PlaceBuiltInWindow(int32_t uiid, UIWindow* window, int32_t x, int32_t y)
{
    // The capital names hold the position and size the window has after building, read before any
    // move. The lower-case x and y are the caller's point, which only some of the branches use.
    const int X = window->GetX();
    const int Y = window->GetY();
    const int W = window->GetWidth();
    const int H = window->GetHeight();
    int sx = 0;
    int sy = 0;
    // These ids keep the position they were built with.
    if (UIBuiltInIn(uiid, {8, 105, 107, 117, 42, 106, 108, 2, 7, UIID_DRAG_ICON}))
        return;
    if (UIBuiltInIn(uiid, {38, 50, 67, 68, 76, 77, 89, 116}))
        window->Move(CenterX(W), CenterY(H));
    else if (UIBuiltInIn(uiid, {5, 32, 45, 100}))
        window->Move(CenterX(W), ScaleY(Y));
    else if (UIBuiltInIn(uiid, {43, 44, 104}))
    {
        // These windows open at the cursor, whatever point the caller gave.
        int mx = 0;
        int my = 0;
        GetMousePos(&mx, &my);
        window->Move(mx, my);
    }
    else if (UIBuiltInIn(uiid, {1, 37, 65, 73, 74, 75, 109}))
        window->Move(x, y);
    else if (uiid == 6)
        window->Move(X, AlignBottom(H, 0) - Y);
    else if (uiid == 9)
        window->Move(0, 0);
    else if (uiid == 13 || uiid == 99)
        window->Move(ScaleX(X), 0);
    else if (uiid == 18)
        window->Move(m_width - W, m_height - H);
    else if (uiid == 26)
        window->Move(CenterX(W), AlignBottom(H, 0));
    else if (uiid == 29)
        window->Move(x - W, static_cast<int>(static_cast<double>(m_height) * Y));
    else if (uiid == 40)
        window->Move(x, AnchorBottomY(y, false));
    else if (uiid == 41)
        window->Move(m_width / 2 - W / 2, ScaleY(Y));
    else if (uiid == 47)
        window->Move(AlignRight(W, 24), AlignBottom(H, 24));
    else if (UIBuiltInIn(uiid, {48, 49, 64}))
        window->Move((m_width - W) / 2, AnchorBottomY(Y, false));
    else if (uiid == 66)
        window->Move(x - W / 2, y - H / 2);
    else if (uiid == 69)
        window->Move(m_width - W - 10, 10);
    else if (uiid == 111)
        window->Move(CenterX(W), AlignBottom(H, 60));
    else if (UIBuiltInIn(uiid, {11, 12, 15, 16, 21, 22, 25, 30, 31, 36, 58, 79, 80, 112, 113, 114, 24, 14}))
    {
        // Find supplies a position through sx and sy when it succeeds. Otherwise 24 is centred, 14
        // is anchored by AnchorBottomY and the others scale their own position.
        if (CUiLocationInfo::Find(uiid, sx, sy, W, H, m_width, m_height))
            window->Move(sx, sy);
        else if (uiid == 24)
            window->Move(CenterX(W), CenterY(H));
        else if (uiid == 14)
            window->Move(X, AnchorBottomY(Y, false));
        else
            window->Move(ScaleX(X), ScaleY(Y));
    }
    else
        window->Move(ScaleX(X), ScaleY(Y));
}

// Returns a window only when this call made it. Null can also mean that the window was already
// open, so a caller that wants the existing one has to read the slot.
UIWindow* UIManager::OpenWindow(int32_t uiid, int32_t x, int32_t y)
{
    Record("OpenWindow", uiid);
    if (uiid == UIID_CONSOLE)
        return OpenConsoleWindow();
    const bool multi = UIBuiltInIsMultiInstance(uiid);
    // Slots 4, 10 and 17 are filled elsewhere or never; unknown ids open nothing.
    if (!multi && (!UIBuiltInHasSlot(uiid) || uiid == 4 || uiid == 10 || uiid == 17))
        return nullptr;
    // A second open makes no new window: the talk window is shown again, 105 is refreshed and the
    // others are left untouched.
    if (!multi)
        if (UIWindow* open = SlotWindow(uiid))
        {
            if (uiid == UIID_TALK)
                open->SetShow(true);
            else if (uiid == 105)
                open->OnRefresh();
            return nullptr;
        }
    UIWindow* window = BuildBuiltInWindow(uiid, x, y);
    if (!window)
        return nullptr;
    PlaceBuiltInWindow(uiid, window, x, y);
    if (uiid == 89)
        window->BringToTop();
    if (uiid == UIID_WHISPER_CHAT)
        PlaySound(53);
    // Multi-instance windows get no slot, so CloseWindow, MoveWindow and SendEvent cannot reach
    // them by id; the returned pointer is the handle to them.
    if (!multi)
    {
        m_uiidSlots[uiid] = window;
    }
    AddWindow(window);
    return window;
}

UIWindow* UIManager::OpenConsoleWindow()
{
    // One console; it is built in code over the bottom third of the screen.
    if (SlotWindow(UIID_CONSOLE))
        return nullptr;
    // At 1024 by 768 and zoom 1 the console starts at y 512 and is 1024 by 256. At zoom 2 each of
    // these values is halved.
    const float zoom = g_uiZoom > 0.0f ? g_uiZoom : 1.0f;
    auto* console = new UIConsole;
    console->Create(0, static_cast<int>(static_cast<float>(m_height * 2 / 3) / zoom),
                    static_cast<int>(static_cast<float>(m_width) / zoom),
                    static_cast<int>(static_cast<float>(m_height / 3) / zoom));
    m_uiidSlots[UIID_CONSOLE] = console;
    AddWindow(console);
    return console;
}

// False means either an id without a slot, which is reported, or a window that is simply not open,
// which is not.
bool UIManager::CloseWindow(int32_t uiid)
{
    Record("CloseWindow", uiid);
    if (!UIBuiltInHasSlot(uiid))
    {
        UIBuiltInReportUnknown(uiid);
        return false;
    }
    UIWindow* window = SlotWindow(uiid);
    if (!window)
        return false;
    // The slot is emptied before the deletion, so code that runs during it finds no window under
    // this id.
    m_uiidSlots.erase(uiid);
    DeleteWindow(window);
    return true;
}

void UIManager::ShowWindow(int32_t uiid, bool show)
{
    Record("ShowWindow", uiid, show ? 1 : 0);
    if (!UIBuiltInIsPublic(uiid))
    {
        UIBuiltInReportUnknown(uiid);
        return;
    }
    if (UIWindow* window = SlotWindow(uiid))
    {
        window->SetShow(show);
        return;
    }
    // Hiding a window that is not open creates nothing. Showing one opens it at 0, 0, so ids that
    // are placed at the caller's point land in the corner.
    if (show)
        OpenWindow(uiid, 0, 0);
}

UIWindow* UIManager::GetWindow(int32_t uiid) const
{
    if (!UIBuiltInIsPublic(uiid))
    {
        UIBuiltInReportUnknown(uiid);
        return nullptr;
    }
    return SlotWindow(uiid);
}

void UIManager::SendEvent(int32_t uiid, int32_t eventId)
{
    // While recording, each event sent is noted here, even if its window is not open.
    if (m_bRecording)
        m_sentEvents.emplace_back(uiid, eventId);
    Record("SendEvent", uiid, eventId);
    if (!IsWindowOpen(uiid))
        return;
    // Noted once the window is known to be open but before the test below, so an entry does not
    // prove that a frame processed the event.
    if (m_bRecording)
        m_delivered.push_back({uiid, eventId});
    if (!UIBuiltInTakesEvents(uiid))
        return;
    if (auto* frame = dynamic_cast<UIXmlFrame*>(SlotWindow(uiid)))
        frame->ProcessEvent(eventId);
}

// A hidden window still counts as open; IsWindowShowed also asks for visibility. Unknown ids give
// false here without a report.
bool UIManager::IsWindowOpen(int32_t uiid) const
{
    return SlotWindow(uiid) != nullptr;
}

void UIManager::ShowTooltip(const char* text, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // A drag in progress suppresses tooltips, and null or empty text shows nothing. Such calls are
    // not recorded either.
    if (m_dragInfo.m_bDrag || !text || !*text)
        return;
    Record("ShowTooltip", x, y, text, width);
    GameProxyShowTooltipText(text, x, y, width, height);
}

void UIManager::MoveWindow(int32_t uiid, int32_t x, int32_t y)
{
    Record("MoveWindow", uiid, x, nullptr, y);
    // The position is used as given, without the scaling or anchoring done on opening. An id with
    // no open window is ignored.
    if (UIWindow* window = SlotWindow(uiid))
        window->Move(x, y);
}

bool UIManager::IsWindowShowed(int32_t uiid) const
{
    if (!UIBuiltInIsPublic(uiid))
    {
        UIBuiltInReportUnknown(uiid);
        return false;
    }
    UIWindow* window = SlotWindow(uiid);
    return window != nullptr && window->IsShowed();
}

// What text means depends on the command: a layout name for 4, 9, 10 and 11, a colour for 6, an x
// for 7 and a mere null or not-null switch for 8 and 25.
int32_t UIManager::HandleCommand(int32_t command, const char* text, int32_t value)
{
    Record("HandleCommand", command, value, text);
    // The layout tools write and read only bare names inside the layout folder.
    if (UIBuiltInIn(command, {4, 9, 10, 11}) && text && *text && !IsBareLayoutName(text))
    {
        // Returning here, ahead of the switch, keeps a refused name from reaching LoadXml or
        // SaveXml.
        PrintConsole("xml name refused !! : %s", text);
        return 0;
    }
    switch (command)
    {
    case 1: DeleteAllWindows(); break;
    case 2: HideAllWindows(); break;
    case 3: ShowAllWindows(); break;
    case 4: {
        // The sample frame of every basic control; saved as a new layout, never over one.
        auto* sample = new UISampleFrame;
        sample->BuildControls();
        AddWindow(sample);
        if (text && *text)
            sample->SaveXml(text, false);
        break;
    }
    case 5:
        // The choice goes to the window that owns the drop-down, with the list as the sender;
        // without an owner it is dropped.
        if (m_pComboOwner)
            m_pComboOwner->SendUIMessage(m_pComboList, 29, value, 0);
        break;
    case 6:
        // The argument is the console background colour here.
        if (auto* console = dynamic_cast<UIConsole*>(SlotWindow(UIID_CONSOLE)); console && text)
        {
            const auto* color = reinterpret_cast<const UIColor*>(text);
            console->SetBackgroundColor(color->a, color->r, color->g, color->b);
        }
        break;
    case 7: {
        // The argument is the x of the menu here.
        const int x = static_cast<int>(reinterpret_cast<intptr_t>(text));
        // An open menu is moved, because OpenWindow would leave a filled slot alone. Unlike
        // OpenMenuFor, this does not touch the menu's owner.
        if (UIWindow* menu = SlotWindow(UIID_MENU))
            menu->Move(x, value);
        else
            OpenWindow(UIID_MENU, x, value);
        break;
    }
    case 8:
        if (text)
            OpenWindow(UIID_XML_EDIT_TOOL, 0, 0);
        else
            CloseWindow(UIID_XML_EDIT_TOOL);
        break;
    case 9:
        if (text)
        {
            // Loads a layout and writes it back under the same name, then shows the frame. The
            // frame takes no slot, so it cannot be closed by id.
            auto* frame = new UIGameFrame;
            frame->LoadXml(text);
            frame->SaveXml(text, true);
            AddWindow(frame);
        }
        break;
    case 10:
        // Saves the frame that command 11 put in the slot, under the name given now, which may
        // differ from the one it was loaded from. An empty slot makes this do nothing.
        if (auto* frame = dynamic_cast<UIXmlFrame*>(SlotWindow(UIID_RESAVE_XML_FRAME)))
            frame->SaveXml(text, true);
        break;
    case 11:
        // The previous frame is closed first so that the slot is free for the new one. With null
        // text the command only closes.
        CloseWindow(UIID_RESAVE_XML_FRAME);
        if (!SlotWindow(UIID_RESAVE_XML_FRAME) && text)
        {
            auto* frame = new UIGameFrame;
            frame->LoadXml(text);
            AddWindow(frame);
            m_uiidSlots[UIID_RESAVE_XML_FRAME] = frame;
        }
        break;
    case 16:
        // The owner set by OpenMenuFor gets the chosen entry with the menu as the sender; a menu
        // without an owner falls back to the default actions.
        if (m_pMenuOwner)
            m_pMenuOwner->SendUIMessage(SlotWindow(UIID_MENU), 45, value, 0);
        else
            ExecuteMenuCommand(value);
        break;
    case 21:
        if (m_pImeCandidate)
            m_pImeCandidate->SendUIMessage(nullptr, 48, 0, 0);
        break;
    // Either argument can set the flag, which stops the escape key from opening the system menu.
    case 25: ProcessEscape(text != nullptr || value != 0); break;
    default: break;
    }
    return 0;
}

// Only command 20 uses the page. Others go to the text overload with null text, so there 8 closes
// the layout tool and 11 only closes its frame.
int32_t UIManager::HandleCommand(int32_t command, const SImeCandidatePage& page, int32_t value)
{
    if (command != 20)
        return HandleCommand(command, nullptr, value);
    if (!m_pImeCandidate)
    {
        // Asked before GetInstance so that a window that already exists is not created and added a
        // second time.
        const bool made = !UIImeCandidateWindow::HasInstance();
        UIImeCandidateWindow* window = UIImeCandidateWindow::GetInstance();
        if (made)
        {
            // At a screen width of 1024 the window spans x 739 to 1023, at the top of the screen.
            window->CreateDefault(m_width - 285, 0, 284, 32);
            AddWindow(window);
        }
        m_pImeCandidate = window;
    }
    // The page is passed by address and belongs to the caller, so the window may rely on the
    // pointer only during this call.
    m_pImeCandidate->SendUIMessage(nullptr, 47, reinterpret_cast<intptr_t>(&page), value);
    return 1;
}

void UIManager::ProcessEscape(bool flag)
{
    constexpr int32_t kProcessEsc = 28;
    // A focused edit field uses up the key: it loses the focus and nothing further happens.
    if (m_pFocusEdit)
    {
        SetFocusEdit(nullptr);
        return;
    }
    if (m_pMessageBox)
        m_pMessageBox->SendUIMessage(nullptr, 23, 0, 0);
    // The first of these found takes the key alone. The test is for an open window, so a hidden
    // one counts too.
    for (int32_t uiid : {115, 116, 68})
        if (SlotWindow(uiid))
        {
            SendEvent(uiid, kProcessEsc);
            return;
        }
    static const int32_t kEscapeWindows[] = {12, 11, 20, 31, 66, 15,  16, 36, 14,  25,  23,  24,  89, 67,  84, 91,
                                             92, 95, 96, 97, 98, 110, 87, 86, 112, 113, 115, 116, 62, 104, 114};
    bool any = false;
    // Unlike the loop above, this one does not stop at the first hit: each listed window that is
    // shown gets the event.
    for (int32_t uiid : kEscapeWindows)
        if (IsWindowShowed(uiid))
        {
            SendEvent(uiid, kProcessEsc);
            any = true;
        }
    if (any)
        return;
    // Reached only when no window above took the key, so the same key that opens the system menu
    // closes it, along with its tooltip.
    if (IsWindowShowed(UIID_SYSTEM_MENU))
    {
        CloseWindow(UIID_SYSTEM_MENU);
        CloseWindow(UIID_TOOLTIP);
        PlaySound(5);
        return;
    }
    // Closing these does not end the handling, so the system menu can still open on the same key
    // press.
    for (int32_t uiid : {82, 83, 85})
        if (SlotWindow(uiid))
            CloseWindow(uiid);
    // The flag affects this last step alone; all the closing above happens with or without it.
    if (!flag)
    {
        ShowWindow(UIID_SYSTEM_MENU, true);
        PlaySound(4);
    }
}
