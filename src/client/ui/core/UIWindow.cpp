/*
 * Keeps a tree of rectangles that paint either on a UI surface of their own or on the one of an
 * ancestor. AddChild, InitRect and SetRect settle the surface and the clip rectangle; the painting
 * methods then shift window coordinates to the surface and cut to that clip. Changes only mark
 * windows through Invalidate: Redraw later paints the marked ones, parents before children, and
 * Render hands the own surfaces to the device. HitTest walks the same child lists backwards, so
 * what is painted last is hit first. A shared handle table and tree revision keep look-ups from
 * returning windows that are gone.
 */
#include "client/ui/core/UIWindow.h"

#include "client/ui/core/TextManager.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIMessageBox.h"
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiPoint2.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace
{
// The manager is reached through here alone, so windows can exist before it is created or after it
// is gone; callers have to handle null.
UIManager* UIWindowManager()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

RECT UIWindowRect(int left, int top, int right, int bottom)
{
    RECT r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

// The part of the image a draw takes: the given rectangle, or the whole image without one.
RECT UIWindowImageRect(UIDeviceManager* device, UIDeviceManager::ImageResId imageId, const RECT* srcRect)
{
    if (srcRect)
        return *srcRect;
    int w = 0;
    int h = 0;
    device->GetImageSize(imageId, w, h);
    return UIWindowRect(0, 0, w, h);
}

// A message box this close to the right or bottom edge opens its nested box without offset.
constexpr int kUIWindowNestedBoxRoomX = 425;
constexpr int kUIWindowNestedBoxRoomY = 167;
constexpr int kUIWindowNestedBoxOffset = 20;

// The decorations of DrawTextSegment: a lighter set than the font's own effect table.
constexpr UIFontEffectOffset kUIWindowSegmentShadow[] = {{1, 1}};
// DrawTextSegment passes the lengths of these two tables as plain numbers, 1 and 4, so a changed
// table needs its count changed there.
constexpr UIFontEffectOffset kUIWindowSegmentOutline[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
} // namespace

namespace
{
// Maps live handles to windows without owning them: the constructor adds an entry, the destructor
// erases it. As a static inside a function it is built at first use, so even a window with static
// lifetime can register.
std::unordered_map<uint64_t, UIWindow*>& UIWindowHandles()
{
    static std::unordered_map<uint64_t, UIWindow*> handles;
    return handles;
}
// The last number given out. The constructor increments before use, so the first window gets 1 and
// 0 never names a window.
uint64_t& UIWindowNextHandle()
{
    static uint64_t next = 0;
    return next;
}
} // namespace

// The kept answers of FindControl: each with the trees' revision it was found under.
struct UIWindow::SKeptFind
{
    struct SAnswer
    {
        std::string className;
        std::string name;
        UIWindow* window = nullptr;
        // 0 marks an unfilled entry: ms_treeRevision starts at 1 and only grows, so such an entry
        // never matches a look-up.
        uint64_t revision = 0;
    };
    static constexpr size_t kCount = 8;
    SAnswer answers[kCount];
    // The entry that the next miss overwrites; after entry 7 it returns to entry 0, so the oldest
    // answer goes first.
    size_t next = 0;
};

uint64_t UIWindow::ms_treeRevision = 1;

UIWindow::UIWindow() : m_handle(++UIWindowNextHandle())
{
    UIWindowHandles()[m_handle] = this;
}

UIWindow* UIWindow::FromHandle(uint64_t handle)
{
    auto found = UIWindowHandles().find(handle);
    return found != UIWindowHandles().end() ? found->second : nullptr;
}

UIWindow::~UIWindow()
{
    // Moving the revision voids the answers kept by FindControl in other windows, which could
    // otherwise still return this one.
    NoteTreeChange();
    UIWindowHandles().erase(m_handle);
    // Children go while this window's surface still exists, because those without a surface of
    // their own hold the same id.
    DeleteChildren();
    if (m_bOwnSurface && m_surfaceId)
        ReleaseOwnSurface();
    m_surfaceId = 0;
    // The box is told and not deleted here. Only the base part of this window is left by now, so
    // the receiver cannot reach overrides of a derived class through the sender.
    if (m_modalWindow)
        m_modalWindow->SendUIMessage(this, UIMSG_OWNER_DESTROYED, 0, 0);
    delete m_luaObject;
    m_luaObject = nullptr;
}

int UIWindow::Create(int x, int y, int width, int height)
{
    return InitRect(x, y, width, height);
}

// Clears the modal pointer once the box reports that it has closed. An override that handles
// messages itself has to pass UIMSG_MODAL_CLOSED on to this version, or HitTest and
// ShowModalMessageBox keep going to the closed box.
int UIWindow::SendUIMessage(UIWindow* pSender, int messageId, intptr_t, intptr_t)
{
    if (messageId != UIMSG_MODAL_CLOSED)
        return 0;
    KASSERT(pSender == m_modalWindow);
    if (pSender == m_modalWindow)
        m_modalWindow = nullptr;
    return 0;
}

// HitTest asks this after the children, so a window that ignores hits lets the click fall to what
// lies behind it while its children can still be hit.
bool UIWindow::CheckHit(int, int)
{
    return !m_bIgnoreHitTest;
}

void UIWindow::OnDeviceLost()
{
    for (UIWindow* child : m_children)
        child->OnDeviceLost();
}

void UIWindow::OnDeviceReset()
{
    for (UIWindow* child : m_children)
        child->OnDeviceReset();
}

// The base versions of the script hooks: a class that receives them must override them.
int UIWindow::RunEventScript(UIWindow*, const UIRegisteredControls*, const char*)
{
    KASSERT_TEXT(false, "");
    return 0;
}
// SetRect, DoRefresh, FireOnInit and FireOnExit call some of these hooks on whole trees, so a
// class placed in a tree reaches the assertion unless it overrides them.
#define UIWINDOW_UNHANDLED_HOOK(name)                                                                                  \
    int UIWindow::name()                                                                                               \
    {                                                                                                                  \
        KASSERT_TEXT(false, "");                                                                                       \
        return 0;                                                                                                      \
    }
UIWINDOW_UNHANDLED_HOOK(OnInit)
UIWINDOW_UNHANDLED_HOOK(OnExit)
UIWINDOW_UNHANDLED_HOOK(OnRefresh)
UIWINDOW_UNHANDLED_HOOK(OnEvent)
UIWINDOW_UNHANDLED_HOOK(OnProcessEnter)
UIWINDOW_UNHANDLED_HOOK(OnDragStart)
UIWINDOW_UNHANDLED_HOOK(OnDrop)
UIWINDOW_UNHANDLED_HOOK(OnDragSuccess)
UIWINDOW_UNHANDLED_HOOK(OnDoubleClick)
UIWINDOW_UNHANDLED_HOOK(OnItemSelected)
UIWINDOW_UNHANDLED_HOOK(OnMoveStart)
UIWINDOW_UNHANDLED_HOOK(OnMoveEnd)
UIWINDOW_UNHANDLED_HOOK(OnResized)
#undef UIWINDOW_UNHANDLED_HOOK

int UIWindow::OnEventId(int)
{
    KASSERT_TEXT(false, "");
    return 0;
}

// ---- Tree ----

void UIWindow::AddChild(UIWindow* child)
{
    if (!child)
        return;
    // A child without its own surface takes this window's surface and a clip cut to this window's,
    // so its rectangle must be set before it is added. The child's m_parent is not set here,
    // though the offset walks and UpdateSharedClip depend on it.
    if (!child->m_bOwnSurface)
    {
        child->m_surfaceId = m_surfaceId;
        int ox = 0;
        int oy = 0;
        GetSurfaceOffset(ox, oy);
        const RECT rect = UIWindowRect(ox + child->m_x, oy + child->m_y, ox + child->m_x + child->m_width,
                                       oy + child->m_y + child->m_height);
        RECT clip{0, 0, 0, 0};
        if (GetRectIntersection(rect, m_clipRect, clip))
            child->m_clipRect = clip;
        else
        {
            // The child lies wholly outside the clip. The flag makes Redraw skip its painting
            // until UpdateSharedClip finds an overlap again.
            child->m_clipRect = clip;
            child->m_bClipVisible = 0;
        }
    }
    m_children.push_back(child);
    NoteTreeChange();
}

// Takes the child out and deletes it, so the caller's pointer is dead afterwards. A window that is
// not in this list is left alone and not deleted.
void UIWindow::RemoveChild(UIWindow* child)
{
    auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end())
        return;
    // The manager hears of it while the child is still whole and in the tree.
    if (UIManager* manager = UIWindowManager())
        manager->OnWindowDeleted(child);
    m_children.erase(found);
    NoteTreeChange();
    delete child;
}

void UIWindow::DeleteChildren()
{
    // Each child deletes its own tree; the list is taken first so no deletion sees it half-empty.
    std::list<UIWindow*> children;
    children.swap(m_children);
    NoteTreeChange();
    for (UIWindow* child : children)
        delete child;
}

// The back of the list is painted last and hit first. Splicing moves the list node itself, so
// iterators to the children stay valid.
void UIWindow::BringChildToTop(UIWindow* child)
{
    auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end())
        return;
    m_children.splice(m_children.end(), m_children, found);
    NoteTreeChange();
}

UIWindow* UIWindow::GetRootWindow()
{
    UIWindow* window = this;
    while (window->m_parent)
        window = window->m_parent;
    return window;
}

// A window counts as its own ancestor here; null gives false.
bool UIWindow::IsAncestorOf(const UIWindow* window) const
{
    for (const UIWindow* w = window; w; w = w->m_parent)
        if (w == this)
            return true;
    return false;
}

// Looks in the kept answers first and walks the tree on a miss. A failed search is kept as well,
// so asking again for a control that does not exist costs no walk until some tree changes.
UIWindow* UIWindow::FindControl(const char* className, const char* name)
{
    if (!className || !name)
        return nullptr;
    if (!m_keptFind)
        m_keptFind = std::make_unique<SKeptFind>();
    // The revision is shared by all trees, so a change anywhere voids every kept answer.
    for (const SKeptFind::SAnswer& answer : m_keptFind->answers)
        if (answer.revision == ms_treeRevision && answer.className == className && answer.name == name)
            return answer.window;
    UIWindow* found = FindControlInTree(className, name);
    SKeptFind::SAnswer& answer = m_keptFind->answers[m_keptFind->next];
    m_keptFind->next = (m_keptFind->next + 1) % SKeptFind::kCount;
    answer.className = className;
    answer.name = name;
    answer.window = found;
    answer.revision = ms_treeRevision;
    return found;
}

// Goes depth first: a child is compared, then its whole subtree, before the next sibling. A deep
// match under the first child therefore wins over a direct match on the second.
UIWindow* UIWindow::FindControlInTree(const char* className, const char* name)
{
    for (UIWindow* child : m_children)
    {
        if (child->m_className == className && child->m_name == name)
            return child;
        if (UIWindow* found = child->FindControlInTree(className, name))
            return found;
    }
    return nullptr;
}

UIWindow* UIWindow::FindChildByClass(const char* className, int n)
{
    if (!className)
        return nullptr;
    // Counts down on class matches only, because the class test comes first: n = 0 gives the first
    // match, n = 2 the third. A negative n finds nothing.
    for (UIWindow* child : m_children)
        if (child->m_className == className && n-- == 0)
            return child;
    return nullptr;
}

// Children are added before their parent, in list order, and a hidden control is left out. The
// list is appended to, never cleared.
void UIWindow::CollectEditControls(std::list<UIWindow*>& list)
{
    for (UIWindow* child : m_children)
        child->CollectEditControls(list);
    if (IsEditControl() && IsShowed())
        list.push_back(this);
}

void UIWindow::CollectRadioButtons(std::list<UIWindow*>& list)
{
    for (UIWindow* child : m_children)
        child->CollectRadioButtons(list);
    if (IsRadioButton() && IsShowed())
        list.push_back(this);
}

// ---- Geometry ----

int UIWindow::GetSurfaceKind() const
{
    // The plain rendered texture wins when both flags are set. With m_bExtraDynamicTexture the
    // kinds are 3 and 4, without it 1 and 2; 0 means no rendered texture, which SetVertexPercent
    // refuses.
    if (m_bRenderedTexture)
        return m_bExtraDynamicTexture ? 3 : 1;
    if (m_bRenderedTextureCircle)
        return m_bExtraDynamicTexture ? 4 : 2;
    return 0;
}

// The surface is placed on the screen, so the parents' positions are added to m_x and m_y. Without
// a device the id stays 0, and the painting methods then do nothing on the surface.
void UIWindow::CreateOwnSurface()
{
    int x = m_x;
    int y = m_y;
    GetParentOffset(x, y);
    UIDeviceManager* device = Device();
    m_surfaceId =
        device ? device->CreateUISurface(x, y, m_width, m_height, m_zoomX, m_zoomY, m_vertexColor, GetSurfaceKind())
               : 0;
    // An own surface starts at its window's corner, so the clip is the full size from (0, 0),
    // wherever the window is.
    m_clipRect = UIWindowRect(0, 0, m_width, m_height);
}

void UIWindow::ReleaseOwnSurface()
{
    if (UIDeviceManager* device = Device())
        device->DestroyUISurface(m_surfaceId);
    m_surfaceId = 0;
}

int UIWindow::InitRect(int x, int y, int width, int height)
{
    // clang-format off
    KASSERT(0==m_surfaceId);
    // clang-format on
    // A second placement of an own-surface window gives back the first surface instead of
    // leaving it on the screen for the rest of the run.
    if (m_surfaceId && m_bOwnSurface)
        ReleaseOwnSurface();
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    // Comes after the rectangle is stored, because CreateOwnSurface reads the members and takes no
    // arguments.
    if (m_bOwnSurface)
        CreateOwnSurface();
    return 1;
}

// Fetches the parent's surface id again as well as the clip, since the parent may have just
// rebuilt its surface. The parent must be up to date first, which SetRect ensures by working
// downwards.
void UIWindow::UpdateSharedClip(bool repaint)
{
    if (!m_parent)
        return;
    m_surfaceId = m_parent->m_surfaceId;
    // The pixels at the old place belong to the shared surface, and only repainting the parent
    // covers them.
    if (repaint)
        m_parent->Invalidate();
    int ox = 0;
    int oy = 0;
    GetSurfaceOffset(ox, oy);
    const RECT rect = UIWindowRect(ox, oy, ox + m_width, oy + m_height);
    RECT clip{0, 0, 0, 0};
    // With a parent clip of 0..200, a child at 180 that is 50 wide gets 180..200; one at 210 gets
    // no overlap and is not painted.
    m_bClipVisible = GetRectIntersection(rect, m_parent->m_clipRect, clip) ? 1 : 0;
    m_clipRect = clip;
}

// Moves or resizes the window and brings the whole tree below in line with it. OnResized runs at
// the end for each window of that tree, even when nothing changed.
void UIWindow::SetRect(int x, int y, int width, int height)
{
    const bool sizeChanged = width != m_width || height != m_height;
    const bool changed = sizeChanged || x != m_x || y != m_y;
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    // An own surface keeps its pixels when it only moves, so just a new size needs painting. On a
    // shared surface a move needs it too.
    const bool repaint = m_bOwnSurface ? sizeChanged : changed;
    if (repaint)
        Invalidate();
    if (m_bOwnSurface)
    {
        if (!sizeChanged)
        {
            int sx = m_x;
            int sy = m_y;
            GetParentOffset(sx, sy);
            if (UIDeviceManager* device = Device(); device && m_surfaceId)
                device->MoveUISurface(m_surfaceId, sx, sy, m_zoomX, m_zoomY);
            m_clipRect = UIWindowRect(0, 0, width, height);
        }
        else
        {
            if (m_surfaceId)
                ReleaseOwnSurface();
            // The surface gets its size when it is made, so a new size means a new surface and a
            // new id.
            CreateOwnSurface();
        }
    }
    else
    {
        UpdateSharedClip(repaint);
    }
    // Children keep their rectangles but need the new offset, clip and surface id. A child with
    // its own surface is moved on the screen by the same call.
    for (UIWindow* child : m_children)
        child->SetRect(child->m_x, child->m_y, child->m_width, child->m_height);
    OnResized();
}

// Leaves this window's own position out, so it turns m_x and m_y into screen coordinates.
// ClientToScreen includes it and starts from window coordinates.
void UIWindow::GetParentOffset(int& x, int& y) const
{
    for (const UIWindow* w = m_parent; w; w = w->m_parent)
    {
        x += w->m_x;
        y += w->m_y;
    }
}

// Stops at the window that owns the surface without adding its position. With such a window at
// (300, 200), a panel in it at (10, 20) and a button in that at (5, 5), the button's offset is
// (15, 25), while its screen position is (315, 225).
void UIWindow::GetSurfaceOffset(int& x, int& y) const
{
    for (const UIWindow* w = this; w && !w->m_bOwnSurface; w = w->m_parent)
    {
        x += w->m_x;
        y += w->m_y;
    }
}

void UIWindow::ClientToScreen(int& x, int& y) const
{
    for (const UIWindow* w = this; w; w = w->m_parent)
    {
        x += w->m_x;
        y += w->m_y;
    }
}

void UIWindow::ScreenToClient(int& x, int& y) const
{
    for (const UIWindow* w = this; w; w = w->m_parent)
    {
        x -= w->m_x;
        y -= w->m_y;
    }
}

// ---- Visibility and redraw ----

void UIWindow::SetShow(bool show)
{
    const bool wasShown = m_bShow;
    m_bShow = show;
    // A window on a shared surface leaves its pixels behind, so the parent repaints over them.
    // That also marks this window, and the mark lasts while it is hidden, so it is painted once
    // shown again.
    if (wasShown && !show && !m_bOwnSurface && m_parent)
        m_parent->Invalidate();
    // The flag is forced on the whole tree: a child hidden separately before becomes visible again
    // together with its parent.
    for (UIWindow* child : m_children)
        child->SetShow(show);
    if (!show)
        OnHided();
    else
    {
        BringToTop();
        OnShowed();
    }
}

// The mark goes down the tree because painting a parent covers the children that share its
// surface.
void UIWindow::Invalidate()
{
    m_bNeedRedraw = true;
    for (UIWindow* child : m_children)
        child->Invalidate();
}

void UIWindow::Redraw()
{
    if (!m_bShow)
        return;
    if (m_bNeedRedraw && m_bClipVisible)
    {
        // Cleared before painting, so an Invalidate called from PreDraw or Draw survives to the
        // next pass.
        m_bNeedRedraw = false;
        PreDraw();
        Draw();
    }
    // Visited even when this window needed no paint, since a child can be marked alone. Coming
    // after Draw, children end up on top.
    for (UIWindow* child : m_children)
        child->Redraw();
}

// Needs Redraw to have run first for current pixels. Windows on a shared surface appear with its
// owner, and a hidden window hides its whole tree.
void UIWindow::Render(CRenderer* renderer)
{
    if (!m_bShow)
        return;
    if (m_bOwnSurface && m_surfaceId)
        if (UIDeviceManager* device = Device())
            device->RenderUISurface(renderer, m_surfaceId);
    for (UIWindow* child : m_children)
        child->Render(renderer);
}

void UIWindow::FireOnRefresh()
{
    OnRefresh();
    for (UIWindow* child : m_children)
        child->FireOnRefresh();
}

// The refresh hooks run first, so the repaint shows the values they set.
void UIWindow::DoRefresh()
{
    FireOnRefresh();
    Invalidate();
}

// Parents run before their children. The hooks run inside the walk over m_children, so a hook must
// not remove the window being visited.
void UIWindow::FireOnInit()
{
    OnInit();
    for (UIWindow* child : m_children)
        child->FireOnInit();
}

void UIWindow::FireOnExit()
{
    OnExit();
    for (UIWindow* child : m_children)
        child->FireOnExit();
}

void UIWindow::FireOnFrameMoved()
{
    OnFrameMoved();
    for (UIWindow* child : m_children)
        child->FireOnFrameMoved();
}

// The x and y are the screen origin of the window's parent, as the window's own position is added
// first. Only the surfaces move; no rectangle changes and nothing is marked for repaint.
void UIWindow::MoveSurfaces(UIWindow* window, int x, int y)
{
    const int cx = x + window->m_x;
    const int cy = y + window->m_y;
    if (window->m_bOwnSurface && window->m_surfaceId)
        if (UIDeviceManager* device = Device())
            device->MoveUISurface(window->m_surfaceId, cx, cy, window->m_zoomX, window->m_zoomY);
    for (UIWindow* child : window->m_children)
        MoveSurfaces(child, cx, cy);
}

// ---- Input ----

UIWindow* UIWindow::HitTest(int x, int y)
{
    // An open box takes over all hits for this window, even outside the window's rectangle. The
    // coordinates are passed on unshifted.
    if (m_modalWindow)
        return m_modalWindow->HitTest(x, y);
    // The point is in parent coordinates and the right and bottom edges are outside: a window at
    // 100 that is 50 wide covers 100 to 149.
    if (!m_bShow || x < m_x || x >= m_x + m_width || y < m_y || y >= m_y + m_height)
        return nullptr;
    // From the top of the stack down, with the point moved into this window's coordinates: (130,
    // 60) on a window at (100, 50) becomes (30, 10) for its children.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if (UIWindow* hit = (*it)->HitTest(x - m_x, y - m_y))
            return hit;
    return CheckHit(x, y) ? this : nullptr;
}

void UIWindow::SetCapture()
{
    if (UIManager* manager = UIWindowManager())
        manager->SetCapture(this);
}

void UIWindow::ReleaseCapture()
{
    if (UIManager* manager = UIWindowManager())
        manager->ReleaseCapture(this);
}

UIWindow* UIWindow::GetCaptureWindow() const
{
    UIManager* manager = UIWindowManager();
    return manager ? manager->GetCapture() : nullptr;
}

bool UIWindow::HasCapture() const
{
    return GetCaptureWindow() == this;
}

// ---- Names and script object ----

UILuaObject* UIWindow::GetLuaObject()
{
    // The null pointer is still returned after the assertion, and the names tell which window has
    // no script object.
    if (!m_luaObject)
    {
        std::string message;
        KASSERT_TEXT(m_luaObject,
                     FormatString(message, "m_className=%s, m_name=%s", m_className.c_str(), m_name.c_str()));
    }
    return m_luaObject;
}

void UIWindow::SetLuaObject(UILuaObject* object)
{
    // The window owns the object and deletes the one it replaces; without this test, setting the
    // same object again would delete it and keep a dead pointer.
    if (object == m_luaObject)
        return;
    delete m_luaObject;
    m_luaObject = object;
}

// ---- Messages ----

UIWindow* UIWindow::ShowModalMessageBox(int x, int y, const char* text, int style)
{
    UIManager* manager = UIWindowManager();
    // Requests travel down the chain of open boxes, so each window holds at most one and the
    // newest belongs to the innermost.
    if (m_modalWindow)
    {
        const int width = manager ? manager->GetWidth() : 0;
        const int height = manager ? manager->GetHeight() : 0;
        // On a 1024 by 768 screen the limits are x 599 and y 601: a request at (300, 200) opens at
        // (320, 220), one at (700, 200) stays where it is.
        const int d = (x > width - kUIWindowNestedBoxRoomX || y > height - kUIWindowNestedBoxRoomY)
                          ? 0
                          : kUIWindowNestedBoxOffset;
        return m_modalWindow->ShowModalMessageBox(x + d, y + d, text, style);
    }
    if (!manager)
        return nullptr;
    UIMessageBox* box = manager->CreateMessageBox(x, y, style);
    if (!box)
        return nullptr;
    // The owner is set before the box is kept as modal, so from then on each side knows the other.
    // The manager creates the box, and this window only points to it.
    box->SetOwner(this);
    box->SetText(text);
    m_modalWindow = box;
    return box;
}

// ---- Painting ----

bool UIWindow::CheckImage(UIDeviceManager::ImageResId imageId)
{
    UIDeviceManager* device = Device();
    // The answer is true for a bad image, not for a good one, and also when there is no device to
    // ask.
    if (device && !device->IsInvalidImageRes(imageId))
        return false;
    PrintConsole("imageResId invalid %d", static_cast<int>(reinterpret_cast<intptr_t>(imageId)));
    return true;
}

namespace
{
UIPaintRecorder*& UIWindowPaintRecorder()
{
    static UIPaintRecorder* recorder = nullptr;
    return recorder;
}
} // namespace

void SetUIPaintRecorder(UIPaintRecorder* recorder)
{
    UIWindowPaintRecorder() = recorder;
}

UIPaintRecorder* GetUIPaintRecorder()
{
    return UIWindowPaintRecorder();
}

bool UIWindow::FillRect(uint32_t argb, const RECT* rect)
{
    // Recorded before the device is looked up, so a recorder sees the fill even where there is no
    // device or surface.
    if (UIPaintRecorder* recorder = UIWindowPaintRecorder())
        recorder->OnFill(this, argb, rect);
    UIDeviceManager* device = Device();
    if (!device || !m_surfaceId)
        return false;
    if (!rect)
    {
        // The whole visible part of the window, already in surface coordinates, so no offset is
        // added.
        device->FillRect(m_surfaceId, &m_clipRect, argb);
        return true;
    }
    int ox = 0;
    int oy = 0;
    GetSurfaceOffset(ox, oy);
    const RECT moved = UIWindowRect(rect->left + ox, rect->top + oy, rect->right + ox, rect->bottom + oy);
    RECT cut;
    // False tells the caller that nothing was filled because the rectangle lies outside the clip.
    if (!GetRectIntersection(moved, m_clipRect, cut))
        return false;
    device->FillRect(m_surfaceId, &cut, argb);
    return true;
}

void UIWindow::DrawImage(UIDeviceManager::ImageResId imageId, int x, int y, const RECT* srcRect, bool useColorKey,
                         uint32_t colorKey)
{
    UIDeviceManager* device = Device();
    if (!imageId || !device || !m_surfaceId)
        return;
    CheckImage(imageId);
    GetSurfaceOffset(x, y);
    const RECT src = UIWindowImageRect(device, imageId, srcRect);
    const int w = src.right - src.left;
    const int h = src.bottom - src.top;
    if (w <= 0 || h <= 0)
        return;
    RECT cut;
    if (!GetRectIntersection(UIWindowRect(x, y, x + w, y + h), m_clipRect, cut))
        return;
    // The source shrinks by what was cut from the destination, so pixels stay one to one. A 64
    // wide image at 100 with a clip from 120 draws 120..164 and takes 20..64 of the source.
    const RECT cutSrc = UIWindowRect(src.left + cut.left - x, src.top + cut.top - y, src.left + cut.right - x,
                                     src.top + cut.bottom - y);
    device->DrawImage(imageId, m_surfaceId, &cutSrc, &cut, useColorKey, colorKey);
}

void UIWindow::DrawImageTiled(UIDeviceManager::ImageResId imageId, const RECT* destRect, const RECT* srcRect,
                              bool useColorKey, uint32_t colorKey)
{
    UIDeviceManager* device = Device();
    if (!imageId || !device || !m_surfaceId)
        return;
    const RECT tile = UIWindowImageRect(device, imageId, srcRect);
    const int tw = tile.right - tile.left;
    const int th = tile.bottom - tile.top;
    if (tw < 1 || th < 1)
        return;
    int ox = 0;
    int oy = 0;
    RECT area = m_clipRect;
    if (destRect)
    {
        // DrawImage adds the surface offset itself, so ox and oy remain in window coordinates
        // while area is moved to the surface.
        ox = destRect->left;
        oy = destRect->top;
        int sx = 0;
        int sy = 0;
        GetSurfaceOffset(sx, sy);
        area = UIWindowRect(destRect->left + sx, destRect->top + sy, destRect->right + sx, destRect->bottom + sy);
    }
    if (area.left >= area.right || area.top >= area.bottom)
        return;
    device->InvalidateSurfaceRect(m_surfaceId, &area);
    // Rounded up so a partly covered tile counts: an area of 100 with tiles of 64 gives (100 + 63)
    // / 64 = 2 columns.
    const int columns = (area.right - area.left + tw - 1) / tw;
    const int rows = (area.bottom - area.top + th - 1) / th;
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
        {
            const RECT piece =
                UIWindowRect(area.left + i * tw, area.top + j * th, area.left + (i + 1) * tw, area.top + (j + 1) * th);
            RECT overlap;
            if (!GetRectIntersection(piece, area, overlap))
                continue;
            // DrawImage cuts to the window's clip and knows nothing of the destination, so the
            // last tile is shortened here. In the same example it spans 64..128, overlaps up to
            // 100, and takes 64 - 28 = 36 source pixels.
            const RECT src = UIWindowRect(tile.left, tile.top, tile.right - (piece.right - overlap.right),
                                          tile.bottom - (piece.bottom - overlap.bottom));
            DrawImage(imageId, ox + i * tw, oy + j * th, &src, useColorKey, colorKey);
        }
}

TextSize UIWindow::DrawTextCopies(int x, int y, const char* text, const UIFont& font, const UIFontEffectOffset* offsets,
                                  int count)
{
    UIDeviceManager* device = Device();
    if (!device || !m_surfaceId || !text)
        return TextSize{0, 0};
    GetSurfaceOffset(x, y);
    const char* face = font.m_faceName.c_str();
    // The copies go down first in the second colour and with effect 0, so the real text lies over
    // them.
    for (int i = 0; i < count; ++i)
        device->DrawText(m_surfaceId, x + offsets[i].dx, y + offsets[i].dy, text, &m_clipRect, font.m_height, face,
                         font.GetGdiColor2(), font.m_underline, font.m_weight, font.m_italic, 0, 1, font.m_antiAlias);
    // Only this last draw gives the returned size, so the copies' shifts do not widen it.
    return device->DrawText(m_surfaceId, x, y, text, &m_clipRect, font.m_height, face, font.GetGdiColor(),
                            font.m_underline, font.m_weight, font.m_italic, font.m_effectType, 1, font.m_antiAlias);
}

void UIWindow::DrawText(int x, int y, const char* text, const UIFont& font)
{
    if (UIPaintRecorder* recorder = UIWindowPaintRecorder())
        recorder->OnText(this, x, y, text ? text : "", font);
    int count = 0;
    const UIFontEffectOffset* offsets = GetFontEffectOffsets(font.m_effectType, count);
    // An effect without offsets gives null, and then just the text itself is drawn.
    DrawTextCopies(x, y, text, font, offsets, offsets ? count : 0);
}

// Draws one piece of a line and returns its size, so a caller can place the next piece. Effects
// other than 1 and 2 get no copies.
TextSize UIWindow::DrawTextSegment(int x, int y, const char* text, const UIFont& font)
{
    const UIFontEffectOffset* offsets = nullptr;
    int count = 0;
    if (font.m_effectType == 1)
    {
        offsets = kUIWindowSegmentShadow;
        count = 1;
    }
    else if (font.m_effectType == 2)
    {
        offsets = kUIWindowSegmentOutline;
        count = 4;
    }
    return DrawTextCopies(x, y, text, font, offsets, count);
}

TextSize UIWindow::GetTextExtent(const char* text, int numBytes, const UIFont& font)
{
    TextSize measured{0, 0};
    // A recorder that answers false leaves the measuring to the device; with neither, every text
    // measures 0 by 0.
    if (UIPaintRecorder* recorder = UIWindowPaintRecorder())
        if (recorder->Measure(text ? text : "", numBytes, font, measured))
            return measured;
    UIDeviceManager* device = Device();
    if (!device)
        return TextSize{0, 0};
    return device->MeasureText(text, numBytes, font.m_height, font.m_faceName.c_str(), font.m_underline, font.m_weight,
                               font.m_italic);
}

// Appends to lines without clearing them; null or empty text adds none. Each line takes at least
// one character, so the loop ends even for a width smaller than any character.
void UIWindow::WrapText(const char* text, const UIFont& font, int width, std::vector<std::string>& lines)
{
    if (!text)
        return;
    const size_t length = std::strlen(text);
    // A text at most the width wide is one line. Otherwise a line ends before the first
    // character after its first whose first byte, measured with all before it, reaches the
    // width; a two-byte character is never split. Prefix widths only grow with the prefix, so
    // that character is searched for from the last line's count, by steps that double and then
    // halve: a line costs what its own characters cost, never what the rest of the text does.
    size_t from = 0;
    size_t guess = 1;
    std::vector<size_t> starts; // the line's character starts after its first, in bytes
    while (from < length)
    {
        const char* rest = text + from;
        const size_t size = length - from;
        // Measures the first bytes of the current line as one run, not as a sum of single
        // characters.
        auto extent = [&](size_t bytes) { return GetTextExtent(rest, static_cast<int>(bytes), font).cx; };
        starts.clear();
        size_t walked = 0;
        auto walkTo = [&](size_t count) {
            while (starts.size() < count && walked < size)
            {
                // A byte with its high bit set takes the next one along. As the last byte of the
                // text it stands alone, so the walk never passes the end.
                const bool lead = (static_cast<unsigned char>(rest[walked]) & 0x80) != 0;
                walked += (lead && walked + 1 < size) ? 2 : 1;
                if (walked < size)
                    starts.push_back(walked);
            }
            // May be less than asked for when the text runs out; the search below takes an
            // unchanged count as the end.
            return std::min(count, starts.size());
        };
        // Whether the line ends before character k + 1 (k of starts).
        auto endsBefore = [&](size_t k, int& measured) {
            // Adding 1 measures just the first byte of the character that would be next. With 10
            // pixel characters and a width of 50, k = 4 measures five characters, 50 pixels, and
            // the line ends after four.
            measured = extent(starts[k - 1] + 1);
            return measured >= width;
        };
        size_t low = 0;  // the line goes on past the first low characters after its first
        size_t high = 0; // it ends before the character after the first high (0: not found)
        int highWidth = 0;
        int measured = 0;
        const size_t first = walkTo(guess);
        if (first > 0 && endsBefore(first, measured))
        {
            high = first;
            highWidth = measured;
            // The guess was too long, so the probes go back: from 10 to 9, 7 and 3. Reaching 0
            // needs no measure, because the first character is always taken.
            for (size_t step = 1; high > 1; step *= 2)
            {
                const size_t probe = high > step ? high - step : 0;
                if (probe == 0 || !endsBefore(probe, measured))
                {
                    low = probe;
                    break;
                }
                high = probe;
                highWidth = measured;
            }
        }
        else
        {
            low = first;
            // The guess was short, so the probes go on: from 4 to 5, 7, 11 and 19. If the walk
            // gains no more characters, high stays 0 and the rest is one line.
            for (size_t step = 1; first > 0; step *= 2)
            {
                const size_t probe = walkTo(low + step);
                if (probe == low)
                    break;
                if (endsBefore(probe, measured))
                {
                    high = probe;
                    highWidth = measured;
                    break;
                }
                low = probe;
            }
        }
        // The line goes on at low and ends at high, so halving the gap until they are neighbours
        // leaves high at the first character that does not fit.
        while (high > 0 && low + 1 < high)
        {
            const size_t middle = low + (high - low) / 2;
            if (endsBefore(middle, measured))
            {
                high = middle;
                highWidth = measured;
            }
            else
                low = middle;
        }
        // A line that ends exactly at the width may still be the whole text (what follows adds
        // no width): the prefixes after it are measured until one is wider.
        bool whole = high == 0;
        // Exactly five 10 pixel characters for a width of 50 pass here as one whole line, whereas
        // a sixth would measure 60 and leave the cut after four.
        for (size_t bytes = high == 0 ? size : starts[high - 1] + 1, step = 1; !whole && highWidth == width; step *= 2)
        {
            bytes = std::min(size, bytes + step);
            if (extent(bytes) > width)
                break;
            whole = bytes == size;
        }
        const size_t taken = whole ? size : starts[high - 1];
        lines.emplace_back(rest, taken);
        from += taken;
        // Neighbouring lines tend to hold similar counts, so the next search starts near its
        // answer; 1 is the least that walkTo can use.
        guess = std::max<size_t>(high, 1);
    }
}

// ---- The own surface's look ----

void UIWindow::SetZoom(float zoomX, float zoomY)
{
    // Kept even without an own surface or before one exists, because CreateOwnSurface and SetRect
    // pass the zoom on later.
    m_zoomX = zoomX;
    m_zoomY = zoomY;
    if (!m_bOwnSurface)
        return;
    KASSERT(m_surfaceId);
    if (!m_surfaceId)
        return;
    int x = m_x;
    int y = m_y;
    GetParentOffset(x, y);
    if (UIDeviceManager* device = Device())
        device->MoveUISurface(m_surfaceId, x, y, m_zoomX, m_zoomY);
}

void UIWindow::SetSurfaceColor(float alpha, const NiColor& color)
{
    if (!m_surfaceId)
        return;
    if (UIDeviceManager* device = Device())
        device->SetSurfaceMaterial(m_surfaceId, alpha, color);
}

void UIWindow::SetSurfaceGauge(float percent, int type)
{
    // NaN is caught first because clamp would let it through, and converting NaN or a float far
    // out of range to int is undefined. The fraction is dropped: 49.9 becomes 49.
    const float held = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
    SetVertexPercent(static_cast<int>(held), type);
}

void UIWindow::SetVertexPercent(int percent, int direction)
{
    UIDeviceManager* device = Device();
    // Only surfaces with a rendered-texture quad have vertex positions.
    if (!device || !m_surfaceId || GetSurfaceKind() == 0)
        return;
    percent = std::clamp(percent, 0, 100);
    NiPoint2 v[4];
    // All four corners are read before any is written, so a missing one leaves the quad untouched.
    for (int k = 0; k < 4; ++k)
    {
        const NiPoint2* p = device->GetRenderedVertexPos(m_surfaceId, k);
        if (!p)
            return;
        v[k] = *p;
    }
    auto set = [&](int k, float x, float y) { device->SetRenderedVertexPos(m_surfaceId, k, NiPoint2(x, y)); };
    switch (direction)
    {
    case 0:
    case 1: {
        // The height between corners 0 and 1 scaled by the percent: 200 at 25 gives 50. Direction
        // 0 writes it to corners 1 and 2, direction 1 to corners 0 and 3, and their x stays.
        const float d = (v[1].y - v[0].y) * static_cast<float>(percent) / 100.0f;
        const int a = direction == 0 ? 1 : 0;
        const int b = direction == 0 ? 2 : 3;
        set(a, v[a].x, d);
        set(b, v[b].x, d);
        break;
    }
    case 2:
    case 3: {
        // The same along x, with the width between corners 1 and 2. Direction 2 writes corners 2
        // and 3, direction 3 corners 0 and 1, and their y stays.
        const float d = (v[2].x - v[1].x) * static_cast<float>(percent) / 100.0f;
        const int a = direction == 2 ? 2 : 0;
        const int b = direction == 2 ? 3 : 1;
        set(a, d, v[a].y);
        set(b, d, v[b].y);
        break;
    }
    default: break;
    }
}
