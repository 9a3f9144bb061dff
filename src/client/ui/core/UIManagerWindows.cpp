// The interface manager's window list, frame update, mouse routing, roles, keys and drawing.
#include "client/ui/core/UIManager.h"

#include "client/game/GameInfo.h"
#include "client/input/InputFrameState.h"
#include "client/ui/core/ConsoleCommand.h"
#include "client/ui/core/UIEditControl.h"
#include "client/ui/core/UIHiddenEdit.h"
#include "client/render/DX9Renderer.h"
#include "client/render/Renderer.h"
#include "client/ui/core/ScreenGageCircle.h"
#include "client/ui/core/UIComboBoxList.h"
#include "client/ui/core/UIControl.h"
#include "client/ui/core/UIMenu.h"
#include "client/ui/core/UIDeviceManager.h"
#include "client/ui/core/UIMessageBox.h"
#include "client/ui/core/UISurface.h"
#include "client/ui/core/UIWindow.h"
#include "client/util/Assert.h"
#include "client/util/KeptVector.h"
#include "engine/main/NiRenderer.h"
#include "platform/os/Window.h"

#include <algorithm>

namespace
{
// Compares addresses, not contents, in a linear walk. Taking a const pointer lets const methods
// such as IsWindowListed use it.
template <typename T>
bool UIManagerContains(const std::list<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The drag-icon window follows the pointer by this much above and left of it.
constexpr int kUIManagerDragIconOffset = 16;

// Null while no device manager exists, so callers test the result before using it.
UIDeviceManager* UIManagerDevice()
{
    return UIDeviceManager::Exists() ? UIDeviceManager::Get() : nullptr;
}

// The per-frame button states of the input device.
constexpr int kUIManagerReleased = 1;
// Button states are compared for equality, not as bits: a 4 takes the double-click branch alone
// and does not count as a press for closing menus or for the pressed-outside flags.
constexpr int kUIManagerPressed = 2;
constexpr int kUIManagerDoubleClicked = 4;
} // namespace

UIManager::~UIManager()
{
    Clear();
}

// ---- Window list ----

void UIManager::AddWindow(UIWindow* window)
{
    if (!window)
        return;
    // A window listed twice would be deleted twice at its flush.
    KASSERT(!IsWindowListed(window));
    // Tested apart from the assert, so a second listing is refused whatever the assert does.
    if (IsWindowListed(window))
        return;
    // The list is also the stacking order: the back is the topmost window, drawn last and
    // hit-tested first.
    m_windowList.push_back(window);
}

bool UIManager::IsWindowListed(const UIWindow* window) const
{
    return UIManagerContains(m_windowList, window);
}

// Queues the window instead of freeing it, so pointers held by running handlers stay valid until
// FlushDeletedWindows. Null, an already queued window and one not in the list are ignored; the
// result is 0 in all cases.
int UIManager::DeleteWindow(UIWindow* window)
{
    if (!window || UIManagerContains(m_deleteList, window))
        return 0;
    // Only top-level windows go through the queue: a child is deleted by its parent, so
    // deleting it here as well would free it twice.
    KASSERT(IsWindowListed(window));
    if (!IsWindowListed(window))
        return 0;
    // Queued before the exit hook runs, so a DeleteWindow on the same window from inside that hook
    // returns at the first check.
    m_deleteList.push_back(window);
    window->FireOnExit();
    return 0;
}

// Frees the queued windows one at a time, rereading the queue on each turn, so windows queued
// while another is being destroyed go in the same flush.
void UIManager::FlushDeletedWindows()
{
    while (!m_deleteList.empty())
    {
        UIWindow* window = m_deleteList.front();
        m_deleteList.pop_front();
        auto listed = std::find(m_windowList.begin(), m_windowList.end(), window);
        // An entry that has left the window list is skipped without being touched, since its
        // memory may no longer belong to it.
        if (listed == m_windowList.end())
        {
            KASSERT(false);
            continue;
        }
        m_windowList.erase(listed);
        // Has to run before the delete: the ancestor tests walk the window tree, which must still
        // be intact.
        ClearWindowReferences(window);
        delete window;
    }
}

// Drops the manager's references to the window and whatever lies beneath it: roles, identifier
// slots, balloon entry and updaters. A role held by a child would otherwise dangle once the parent
// frees it.
void UIManager::ClearWindowReferences(UIWindow* window)
{
    UIWindow** slots[] = {&m_pCapture,    &m_pComboOwner, &m_pMenuOwner,   &m_pHoverWindow,
                          &m_pMessageBox, &m_pComboList,  &m_pImeCandidate};
    for (UIWindow** slot : slots)
        if (*slot && window->IsAncestorOf(*slot))
            *slot = nullptr;
    if (m_pFocusEdit && window->IsAncestorOf(static_cast<UIWindow*>(m_pFocusEdit)))
        m_pFocusEdit = nullptr;
    for (auto it = m_uiidSlots.begin(); it != m_uiidSlots.end();)
    {
        if (window->IsAncestorOf(it->second))
        {
            // erase returns the next valid iterator; advancing the erased one would be undefined.
            it = m_uiidSlots.erase(it);
        }
        else
            ++it;
    }
    m_balloonSet.erase(window);
    RemoveUpdatersOf(window);
}

// Clears the roles that point at exactly this window, unlike ClearWindowReferences, which tests a
// whole subtree for them.
void UIManager::OnWindowDeleted(UIWindow* window)
{
    UIWindow** slots[] = {&m_pCapture, &m_pComboOwner, &m_pMenuOwner, &m_pHoverWindow};
    for (UIWindow** slot : slots)
        if (*slot == window)
            *slot = nullptr;
    if (static_cast<UIWindow*>(m_pFocusEdit) == window)
        m_pFocusEdit = nullptr;
    RemoveUpdatersOf(window);
}

void UIManager::BringToTop(UIWindow* window)
{
    auto found = std::find(m_windowList.begin(), m_windowList.end(), window);
    if (found == m_windowList.end())
        return;
    // The device keeps its own surface order, so it is changed together with the list. A window
    // without a surface id only moves in the list.
    if (UIDeviceManager* device = UIManagerDevice(); device && window->GetSurfaceId())
        device->BringSurfaceToTop(window->GetSurfaceId());
    // splice relinks the existing node, so nothing is copied and iterators to the other windows
    // stay valid.
    m_windowList.splice(m_windowList.end(), m_windowList, found);
}

void UIManager::SendToBack(UIWindow* window)
{
    auto found = std::find(m_windowList.begin(), m_windowList.end(), window);
    if (found == m_windowList.end())
        return;
    if (UIDeviceManager* device = UIManagerDevice(); device && window->GetSurfaceId())
        device->SendSurfaceToBack(window->GetSurfaceId());
    // At the front, the window is drawn first and hit-tested last.
    m_windowList.splice(m_windowList.begin(), m_windowList, found);
}

void UIManager::BringRootToTop(UIWindow* window)
{
    // Input targets may be child controls, while only top-level windows are in the list, so the
    // root is the one to raise.
    if (window)
        BringToTop(window->GetRootWindow());
}

// Deletes everything but the console, and flushes at once rather than at the next Update, so
// window pointers held by the caller are invalid on return.
void UIManager::DeleteAllWindows()
{
    UIWindow* console = SlotWindow(UIID_CONSOLE);
    const std::list<UIWindow*> windows = m_windowList;
    for (UIWindow* window : windows)
        if (window != console)
            DeleteWindow(window);
    FlushDeletedWindows();
}

void UIManager::HideAllWindows()
{
    UIWindow* console = SlotWindow(UIID_CONSOLE);
    // A copy is walked so that a SetShow which reorders or extends the list cannot disturb the
    // loop.
    const std::list<UIWindow*> windows = m_windowList;
    for (UIWindow* window : windows)
        if (window != console)
            window->SetShow(false);
}

// Shows every listed window except the console, whether or not it was visible before
// HideAllWindows.
void UIManager::ShowAllWindows()
{
    UIWindow* console = SlotWindow(UIID_CONSOLE);
    const std::list<UIWindow*> windows = m_windowList;
    for (UIWindow* window : windows)
        if (window != console)
            window->SetShow(true);
}

// Deletes all windows, console included, then resets the roles, slots, updaters and press flags.
// The flush comes first because it still uses those tables while removing references.
void UIManager::Clear()
{
    const std::list<UIWindow*> windows = m_windowList;
    for (UIWindow* window : windows)
        DeleteWindow(window);
    FlushDeletedWindows();
    m_balloonSet.clear();
    m_updaterList.clear();
    m_updaterRemoveList.clear();
    m_leftPressedOutside = false;
    m_rightPressedOutside = false;
    m_pCapture = nullptr;
    m_pFocusEdit = nullptr;
    m_pComboOwner = nullptr;
    m_pMenuOwner = nullptr;
    m_pHoverWindow = nullptr;
    m_pMessageBox = nullptr;
    m_uiidSlots.clear();
    m_pComboList = nullptr;
    m_pImeCandidate = nullptr;
    // The console goes with the rest: the player's keys must not stay blocked by it.
    g_bConsoleShown = false;
    // So does a drag: its icon is gone, and the next release in the new mode must not drop it.
    m_dragInfo.m_bDrag = false;
}

UIWindow* UIManager::HitTest(int x, int y)
{
    // While a message box is up it is the only window tested, so a point outside it hits nothing,
    // even over another window.
    if (m_pMessageBox)
        return m_pMessageBox->HitTest(x, y);
    for (auto it = m_windowList.rbegin(); it != m_windowList.rend(); ++it)
        if (UIWindow* hit = (*it)->HitTest(x, y))
            return hit;
    return nullptr;
}

UIWindow* UIManager::SlotWindow(int32_t uiid) const
{
    auto found = m_uiidSlots.find(uiid);
    return found != m_uiidSlots.end() ? found->second : nullptr;
}

void UIManager::SetWindowSlot(int32_t uiid, UIWindow* window)
{
    // A null window removes the entry instead of storing null, which lets ClearWindowReferences
    // use each stored pointer without a test.
    if (window)
        m_uiidSlots[uiid] = window;
    else
        m_uiidSlots.erase(uiid);
}

// ---- Updaters ----

void UIManager::AddUpdater(UIWindow* window)
{
    // Cancels a pending removal. Without this, a window removed and added again before the next
    // Update would be taken out there.
    m_updaterRemoveList.remove(window);
    if (!UIManagerContains(m_updaterList, window))
        m_updaterList.push_back(window);
}

// Only notes the removal; the next Update applies it before processing, so the window may still be
// processed in the current frame.
void UIManager::RemoveUpdater(UIWindow* window)
{
    if (!UIManagerContains(m_updaterRemoveList, window))
        m_updaterRemoveList.push_back(window);
}

// Takes effect at once in both lists, because the windows under this one are about to be freed and
// must not wait for the next Update.
void UIManager::RemoveUpdatersOf(UIWindow* window)
{
    auto under = [window](UIWindow* w) { return window->IsAncestorOf(w); };
    m_updaterList.remove_if(under);
    m_updaterRemoveList.remove_if(under);
}

// ---- Frame ----

void UIManager::CloseMenusOnClick(UIWindow* target, bool leftPressed, bool rightPressed)
{
    if (m_pComboList)
    {
        // A left press in the list or its owner keeps the list open; a right press keeps it only
        // inside the list. A list whose owner is gone closes regardless of the click.
        const bool inList = target && m_pComboList->IsAncestorOf(target);
        const bool inOwner = target && m_pComboOwner && m_pComboOwner->IsAncestorOf(target);
        if (!m_pComboOwner || (leftPressed && !inList && !inOwner) || (rightPressed && !inList))
            CloseComboBoxList();
    }
    if (UIWindow* menu = SlotWindow(UIID_MENU))
    {
        const bool inMenu = target && menu->IsAncestorOf(target);
        // A right press on the menu's owner leaves the menu open, whereas a left press there
        // closes it. A press over no window has a null target and closes it with either button.
        if ((leftPressed && !inMenu) || (rightPressed && target != m_pMenuOwner))
        {
            CloseWindow(UIID_MENU);
            m_pMenuOwner = nullptr;
        }
    }
    if (UIWindow* itemMenu = SlotWindow(UIID_ITEM_INFO_MENU))
    {
        const bool inMenu = target && itemMenu->IsAncestorOf(target);
        if ((leftPressed && !inMenu) || (rightPressed && target != itemMenu))
            CloseWindow(UIID_ITEM_INFO_MENU);
    }
}

// Hands one frame's input to the target in a fixed order: left press, double click and release,
// then the right button, then movement, wheel and hover. Presses and double clicks raise the root
// window before the handler runs, so a window opened by the handler is not covered afterwards.
void UIManager::RouteMouse(UIWindow* target, int x, int y, int wheel, int left, int right)
{
    const bool usingSlotItem = CGameInfo::Exists() && CGameInfo::Get()->IsUsingSlotItem();
    SetCursor(usingSlotItem ? 7 : (m_alternateCursor ? 5 : 6));
    int cx = x;
    int cy = y;
    target->ScreenToClient(cx, cy);
    if (left == kUIManagerPressed)
    {
        BringRootToTop(target);
        target->OnLButtonDown(cx, cy);
        m_leftPressedOutside = false;
    }
    if (right == kUIManagerPressed)
        m_rightPressedOutside = false;
    if (left == kUIManagerDoubleClicked)
    {
        BringRootToTop(target);
        target->OnLButtonDblClk(cx, cy);
    }
    if (left == kUIManagerReleased)
    {
        // A release during a drag is a drop, and the target gets no OnLButtonUp for it. EndDrag
        // follows OnDrop so that the handler still sees the drag as active.
        if (m_dragInfo.m_bDrag)
        {
            target->OnDrop();
            EndDrag();
        }
        else
            target->OnLButtonUp(cx, cy);
    }
    if (right == kUIManagerPressed)
    {
        BringRootToTop(target);
        target->OnRButtonDown(cx, cy);
    }
    if (right == kUIManagerDoubleClicked)
    {
        BringRootToTop(target);
        target->OnRButtonDblClk(cx, cy);
    }
    if (right == kUIManagerReleased)
        target->OnRButtonUp(cx, cy);
    // The position is compared with the one Update stored at the end of the last frame, so a
    // resting pointer sends no move.
    if (x != m_lastMouseX || y != m_lastMouseY)
        target->OnMouseMove(cx, cy);
    if (wheel != 0)
        target->OnMouseWheel(cx, cy, wheel);
    // Sent every frame, moving or not, except in the one where the left button is released.
    if (left != kUIManagerReleased)
        target->OnMouseHover(cx, cy);
}

namespace
{
// Tags that are never defined: they only make the KeptVector types in Update and Draw distinct.
struct SUpdaterSnapshot;
struct SDrawSnapshot;
} // namespace

// Runs one frame: pending deletions, updaters, then mouse input. Returns true when the pointer is
// over a window, the mouse is captured or a drag is running; outPressedOutside tells whether a
// press that began over no window is still held.
bool UIManager::Update(float elapsedSeconds, bool& outPressedOutside)
{
    FlushDeletedWindows();
    for (UIWindow* window : m_updaterRemoveList)
        m_updaterList.remove(window);
    m_updaterRemoveList.clear();
    {
        // A snapshot: a window's processing may add or remove updaters.
        KeptVector<UIWindow*, SUpdaterSnapshot> kept;
        std::vector<UIWindow*>& updaters = kept.Items();
        updaters.assign(m_updaterList.begin(), m_updaterList.end());
        // Walks backwards, so the updater added last is processed first.
        for (auto it = updaters.rbegin(); it != updaters.rend(); ++it)
            (*it)->Process(elapsedSeconds);
    }

    const SInputFrameState input = ReadInputFrameState();
    const float zoom = g_uiZoom > 0.0f ? g_uiZoom : 1.0f;
    // Windows are laid out in unzoomed units: at zoom 1.5 a cursor at 300 becomes 200. A zoom of
    // zero or less counts as 1, which avoids a division by zero.
    const int x = static_cast<int>(static_cast<float>(input.cursorX) / zoom);
    const int y = static_cast<int>(static_cast<float>(input.cursorY) / zoom);
    const int wheel = -input.wheel;
    int left = input.left;
    int right = input.right;
    // Swapped before any use, so from here on "left" means the primary button.
    if (m_bSwapButtons)
        std::swap(left, right);

    if (m_dragInfo.m_bDrag)
        if (UIWindow* icon = SlotWindow(UIID_DRAG_ICON))
            icon->Move(x - kUIManagerDragIconOffset, y - kUIManagerDragIconOffset);

    // A capturing window receives the mouse wherever the pointer is, and even ahead of a message
    // box.
    UIWindow* target = m_pCapture ? m_pCapture : HitTest(x, y);
    // Menus close before the click is routed; otherwise a menu opened by the click's own handler
    // could be closed by that same click.
    CloseMenusOnClick(target, left == kUIManagerPressed, right == kUIManagerPressed);
    if (target)
        RouteMouse(target, x, y, wheel, left, right);
    else
    {
        // The flag lasts across frames: dragging from outside onto a window still reports an
        // outside press until the button is released or pressed anew over a window.
        if (left == kUIManagerPressed)
            m_leftPressedOutside = true;
        if (right == kUIManagerPressed)
            m_rightPressedOutside = true;
        if (m_dragInfo.m_bDrag && left == kUIManagerReleased)
        {
            // DropOutside reads the drag record to choose its action, so the drag ends only
            // afterwards.
            DropOutside();
            EndDrag();
        }
    }
    if (left == kUIManagerReleased)
        m_leftPressedOutside = false;
    if (right == kUIManagerReleased)
        m_rightPressedOutside = false;

    if (m_pFocusEdit)
    {
        static_cast<UIWindow*>(m_pFocusEdit)->Process(elapsedSeconds);
        m_editInputPending = false;
    }
    // Deletion clears m_pHoverWindow, so a window still stored here can be told that the pointer
    // has left.
    if (m_pHoverWindow && m_pHoverWindow != target)
        m_pHoverWindow->OnMouseLeave();
    // Repeated every frame after routing, because a click may just have raised another window
    // above the tooltip.
    if (UIWindow* tooltip = SlotWindow(UIID_TOOLTIP); tooltip && tooltip->IsShowed())
        tooltip->BringToTop();
    UpdateCursor();
    m_lastMouseX = x;
    m_lastMouseY = y;
    m_pHoverWindow = target;
    outPressedOutside = m_leftPressedOutside || m_rightPressedOutside;
    return target != nullptr || m_dragInfo.m_bDrag;
}

void UIManager::Draw(CRenderer* renderer)
{
    if (renderer && renderer->GetEngineRenderer())
        renderer->GetEngineRenderer()->SetScreenSpaceCameraData(nullptr);
    // A snapshot: drawing may open or close windows.
    KeptVector<UIWindow*, SDrawSnapshot> kept;
    std::vector<UIWindow*>& windows = kept.Items();
    windows.assign(m_windowList.begin(), m_windowList.end());
    NiRenderer* engineRenderer = renderer ? renderer->GetEngineRenderer() : nullptr;
    // Front to back of the list is bottom to top on screen. Each window is redrawn before its draw
    // run begins, and the run lasts until its Render has finished.
    for (UIWindow* window : windows)
    {
        window->Redraw();
        const UISurfaceDrawRun run(*window, engineRenderer);
        window->Render(renderer);
    }
    // Gauges come after the loop and so appear above all windows.
    for (ScreenGageCircle* gage : m_screenGauges)
        if (engineRenderer && gage->GetQuad())
            gage->GetQuad()->RenderImmediate(engineRenderer);
}

void UIManager::AddScreenGauge(ScreenGageCircle* gage)
{
    // Null and duplicates are ignored. The list holds plain pointers it does not own, so a gauge
    // has to be removed before it is destroyed.
    if (gage && std::find(m_screenGauges.begin(), m_screenGauges.end(), gage) == m_screenGauges.end())
        m_screenGauges.push_back(gage);
}

void UIManager::RemoveScreenGauge(ScreenGageCircle* gage)
{
    m_screenGauges.erase(std::remove(m_screenGauges.begin(), m_screenGauges.end(), gage), m_screenGauges.end());
}

void UIManager::OnDeviceLost()
{
    const std::list<UIWindow*> windows = m_windowList;
    for (UIWindow* window : windows)
        window->OnDeviceLost();
}

void UIManager::OnDeviceReset()
{
    const std::list<UIWindow*> windows = m_windowList;
    for (UIWindow* window : windows)
        window->OnDeviceReset();
}

void UIManager::RelayoutWindows()
{
    for (auto it = m_windowList.rbegin(); it != m_windowList.rend(); ++it)
    {
        (*it)->Move((*it)->GetX(), (*it)->GetY());
        (*it)->Invalidate();
    }
    UIWindow* console = SlotWindow(UIID_CONSOLE);
    if (console && console->IsShowed())
    {
        const float zoom = g_uiZoom > 0.0f ? g_uiZoom : 1.0f;
        // The console takes the bottom third of the screen in unzoomed units: a 1500 by 900 screen
        // at zoom 1.5 gives top 400, width 1000 and height 200.
        console->SetRect(0, static_cast<int>(static_cast<float>(m_height * 2 / 3) / zoom),
                         static_cast<int>(static_cast<float>(m_width) / zoom),
                         static_cast<int>(static_cast<float>(m_height / 3) / zoom));
    }
}

// ---- Roles ----

void UIManager::SetFocusEdit(UIControl* edit)
{
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (hidden)
        hidden->OnFocusChange();
    UIControl* old = m_pFocusEdit;
    // The role changes before either message is sent, so handlers already see the new edit as
    // focused. The new edit gets its 1 before the old one gets its 0; focusing the same edit again
    // sends only the 1.
    m_pFocusEdit = edit;
    if (hidden)
        hidden->SetFocus(edit != nullptr);
    if (edit)
        edit->SendUIMessage(nullptr, UIMSG_FOCUS, 1, 0);
    if (old && old != edit)
        old->SendUIMessage(nullptr, UIMSG_FOCUS, 0, 0);
}

namespace
{
bool UIManagerFocusLiesIn(const UIWindow* focus, const UIWindow* window)
{
    // Climbs from the focused control through its parents. The window itself counts as inside; a
    // null focus or window gives false.
    for (const UIWindow* w = focus; w && window; w = w->GetParent())
        if (w == window)
            return true;
    return false;
}
} // namespace

bool UIManager::IsGuildBoardFocused() const
{
    const UIWindow* guild = SlotWindow(UIID_GUILD_BOARD);
    return guild && m_pFocusEdit && UIManagerFocusLiesIn(m_pFocusEdit, guild);
}

bool UIManager::IsDialogEditFocused() const
{
    if (!m_pFocusEdit)
        return false;
    static const int32_t kDialogs[] = {UIID_SEND_POST,  UIID_PARTY_NAME_MAKE, UIID_PARTY_INVITATION, 107,
                                       UIID_GUILD_MAKE, UIID_GUILD_BOARD,     UIID_INPUT_DIALOGBOX};
    for (int32_t id : kDialogs)
        if (const UIWindow* window = SlotWindow(id))
            return UIManagerFocusLiesIn(m_pFocusEdit, window);
    return false;
}

void UIManager::ProcessChatEnter()
{
    UIWindow* chat = SlotWindow(UIID_CHAT);
    if (chat && chat->IsShowed())
        chat->OnProcessEnter();
}

void UIManager::SetCursor(int state)
{
    // Mapped before the comparison below, so repeated requests for 0 in the alternate mode do not
    // reach the device again.
    if (m_alternateCursor && state == 0)
        state = 5;
    if (state == m_cursorState)
        return;
    m_cursorState = state;
    if (UIDeviceManager* device = UIManagerDevice())
        device->SetCursorState(state);
}

int UIManager::CenterX(int w) const
{
    const float zoom = g_uiZoom > 0.0f ? g_uiZoom : 1.0f;
    // A screen width of 1920 at zoom 1.5 is 1280 units, so a window 300 wide starts at 490. One
    // wider than the screen gets a negative position.
    return static_cast<int>((static_cast<float>(m_width) / zoom - static_cast<float>(w)) / 2.0f);
}

int UIManager::CenterY(int h) const
{
    const float zoom = g_uiZoom > 0.0f ? g_uiZoom : 1.0f;
    return static_cast<int>((static_cast<float>(m_height) / zoom - static_cast<float>(h)) / 2.0f);
}

// ---- Keys ----

bool UIManager::OnKeyDown(WPARAM wParam, LPARAM)
{
    const SInputFrameState input = ReadInputFrameState();
    const bool shift = input.shift;
    const bool ctrl = input.ctrl;
    // Stays -1 for keys that send nothing to the edit, such as A without Ctrl.
    int message = -1;
    switch (wParam)
    {
    case VK_TAB: message = shift ? 4 : 5; break;
    case VK_PRIOR: message = shift ? 10 : 11; break;
    case VK_NEXT: message = shift ? 12 : 13; break;
    // Shift and Ctrl each select a variant: End alone sends 7, with Shift 6, with Ctrl 21 and with
    // both 20.
    case VK_END: message = shift ? (ctrl ? 20 : 6) : (ctrl ? 21 : 7); break;
    case VK_HOME: message = shift ? (ctrl ? 18 : 8) : (ctrl ? 19 : 9); break;
    case VK_UP: message = 15; break;
    case VK_DOWN: message = 17; break;
    case 'A': message = ctrl ? 24 : -1; break;
    case '1':
        if (ctrl && g_enableCheat)
            ToggleConsole(true);
        return false;
    case VK_RETURN: {
        const bool consumed = OnEnterKey();
        // A multi-line edit takes the line break itself.
        const UIHiddenEdit* hidden = UIHiddenEdit::Get();
        return consumed && !(hidden && hidden->IsMultiLine());
    }
    default: return false;
    }
    // The focused edit gets the message, yet the key is reported as unhandled; of all keys here
    // only Return can give true.
    if (message >= 0 && m_pFocusEdit)
        m_pFocusEdit->SendUIMessage(nullptr, message, 0, 0);
    return false;
}

// Gives Enter to a single receiver, the first found: a visible console, a message box, the windows
// of the first table, the focused edit, the second table, the focused guild board, looting and
// last the chat. The result is true even when nobody takes it.
bool UIManager::OnEnterKey()
{
    UIWindow* console = SlotWindow(UIID_CONSOLE);
    if (console && console->IsShowed())
        console->SendUIMessage(nullptr, 27, 0, 0);
    else if (m_pMessageBox)
        m_pMessageBox->SendUIMessage(nullptr, UIMSG_ENTER, 0, 0);
    else
    {
        // Table order is priority, and an entry counts as soon as its slot is filled. These
        // windows come ahead of a focused edit, so Enter confirms an open item count instead of
        // going to the edit.
        static const int32_t kBeforeEdit[] = {UIID_ITEM_DEL_SELECT, UIID_ITEM_COUNT, UIID_DIV_COUNT, UIID_LOBBY};
        static const int32_t kAfterEdit[] = {
            UIID_CHARACTER_SELECT, UIID_PARTY_NAME_MAKE, UIID_PARTY_INVITATION, UIID_QUEST_SELECT, UIID_TALK,
            UIID_SEND_POST};
        UIWindow* target = nullptr;
        for (int32_t id : kBeforeEdit)
            if (!target)
                target = SlotWindow(id);
        if (!target)
            if (auto* edit = dynamic_cast<UIEditControl*>(m_pFocusEdit))
            {
                edit->OnEnter();
                return true;
            }
        if (!target)
        {
            for (int32_t id : kAfterEdit)
                if (!target)
                    target = SlotWindow(id);
            if (!target && IsGuildBoardFocused())
                target = SlotWindow(UIID_GUILD_BOARD);
            if (!target)
                target = SlotWindow(UIID_LOOTING);
            UIWindow* chat = SlotWindow(UIID_CHAT);
            // Chat takes Enter only when nothing has the focus and it is visible.
            if (!target && !m_pFocusEdit && chat && chat->IsShowed())
                target = chat;
        }
        if (target)
            target->OnProcessEnter();
    }
    return true;
}

bool UIManager::OnKeyUp(WPARAM, LPARAM)
{
    return false;
}

bool UIManager::OnChar(WPARAM wParam, LPARAM)
{
    const UIHiddenEdit* hidden = UIHiddenEdit::Get();
    // Swallows the Tab (9) and carriage return (13) characters, whose key presses OnKeyDown has
    // already handled. A multi-line edit lets both through.
    return (wParam == 9 || wParam == 13) && !(hidden && hidden->IsMultiLine());
}

bool UIManager::OnSysKeyDown(WPARAM wParam, LPARAM)
{
    if (wParam == '1' && g_enableCheat && ReadInputFrameState().ctrl)
        ToggleConsole(false);
    return wParam == VK_MENU;
}

// Hides a visible console, otherwise shows it or opens one, and keeps g_bConsoleShown in step.
// placeAndReset also returns an existing console to the bottom third and resets the hidden edit's
// input attributes; without it the console keeps its place.
void UIManager::ToggleConsole(bool placeAndReset)
{
    UIWindow* console = SlotWindow(UIID_CONSOLE);
    if (console && console->IsShowed())
    {
        console->SetShow(false);
        g_bConsoleShown = false;
        return;
    }
    if (console)
    {
        console->SetShow(true);
        if (placeAndReset)
        {
            const float zoom = g_uiZoom > 0.0f ? g_uiZoom : 1.0f;
            console->SetRect(0, static_cast<int>(static_cast<float>(m_height * 2 / 3) / zoom),
                             static_cast<int>(static_cast<float>(m_width) / zoom),
                             static_cast<int>(static_cast<float>(m_height / 3) / zoom));
        }
    }
    else
        OpenWindow(UIID_CONSOLE, 0, 0);
    if (placeAndReset)
        if (UIHiddenEdit* hidden = UIHiddenEdit::Get())
            hidden->SetInputAttributes(0, 0, 0, 0, 0);
    g_bConsoleShown = true;
}
