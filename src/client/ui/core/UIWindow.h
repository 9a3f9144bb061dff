#pragma once
// The base of every interface window and control: a rectangle in its parent's coordinates, the
// owned tree of children, visibility, the place on a UI surface (its own or an ancestor's),
// lazy redraw, hit testing, the modal child and the script object. Painting happens only in
// Redraw, which the interface manager runs for each top-level window; everything else that
// changes a window's look calls Invalidate.
//
// Coordinates: m_x, m_y are parent coordinates (screen coordinates for a top-level window);
// surface coordinates are pixels of the surface the window paints on; window coordinates are
// relative to the window's own top-left corner.
#include "client/ui/core/SUtil.h"
#include "client/ui/core/UIDeviceManager.h"
#include "platform/os/Window.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CRenderer;
class NiColor;
class TiXmlElement;
class UILuaObject;
class UIMessageBox;

// The messages this layer exchanges; the interface manager's full list is in UIManager.h.
constexpr int32_t UIMSG_CLICKED = 0;
constexpr int32_t UIMSG_FOCUS = 1;
constexpr int32_t UIMSG_MODAL_CLOSED = 41;
constexpr int32_t UIMSG_OWNER_DESTROYED = 42;

// Watches what windows paint and may answer text measures in place of the fonts: a check of
// what a widget draws without reading pixels. At most one is set; none in the program.
class UIPaintRecorder
{
public:
    virtual ~UIPaintRecorder() = default;
    // Window coordinates; a null rectangle is the whole window.
    virtual void OnFill(UIWindow* window, uint32_t argb, const RECT* rect) = 0;
    virtual void OnText(UIWindow* window, int x, int y, const char* text, const UIFont& font) = 0;
    // An image (by its file name) drawn once at (x, y), or tiled over the rectangle.
    virtual void OnImage(UIWindow* window, const char* fileName, int x, int y, const RECT* sourceRect) = 0;
    virtual void OnImageTiled(UIWindow* window, const char* fileName, const RECT* destRect) = 0;
    // True when it gives the size itself.
    virtual bool Measure(const char* text, int numBytes, const UIFont& font, TextSize& size) = 0;
};
void SetUIPaintRecorder(UIPaintRecorder* recorder);
UIPaintRecorder* GetUIPaintRecorder();

// A window's name or class name. Every write counts as a change of the window trees (see
// UIWindow::GetTreeRevision), so that an answer kept from a walk of them is found again.
class UIWindowText
{
public:
    UIWindowText() = default;
    UIWindowText(const UIWindowText&) = delete;
    UIWindowText& operator=(const UIWindowText&) = delete;
    inline UIWindowText& operator=(const char* text);
    inline UIWindowText& operator=(const std::string& text);
    const char* c_str() const { return m_text.c_str(); }
    bool empty() const { return m_text.empty(); }
    const std::string& str() const { return m_text; }
    friend bool operator==(const UIWindowText& a, const char* b) { return a.m_text == b; }
    friend bool operator==(const UIWindowText& a, const std::string& b) { return a.m_text == b; }

private:
    std::string m_text;
};

// The other controls a handler may use under their global names: (class name, control name).
typedef std::vector<std::pair<std::string, std::string>> UIRegisteredControls;

// What a window with a script object, message handling and drawing of its own declares.
#define UI_DECLARE_WINDOW                                                                                              \
    void CreateLuaObject() override;                                                                                   \
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;                               \
    void Draw() override

// The CreateLuaObject of a control whose script object is the plain UILuaObject.
#define UI_DEFINE_LUA_OBJECT(Class)                                                                                    \
    void Class::CreateLuaObject()                                                                                      \
    {                                                                                                                  \
        SetLuaObject(new UILuaObject(this));                                                                           \
    }

class UIWindow
{
public:
    UIWindow();
    UIWindow(const UIWindow&) = delete;
    UIWindow& operator=(const UIWindow&) = delete;

    // 0-46: the operations the manager, the layouts and the scripts call.
    virtual ~UIWindow();
    virtual void CreateLuaObject() = 0;
    virtual int Create(int x, int y, int width, int height);
    virtual int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b);
    virtual void Draw() {}
    virtual bool CheckHit(int x, int y);
    virtual int Process(float elapsed) = 0;
    virtual void OnLButtonDown(int, int) {}
    virtual void OnLButtonDblClk(int, int) {}
    virtual void OnLButtonUp(int, int) {}
    virtual void OnRButtonDown(int, int) {}
    virtual void OnRButtonDblClk(int, int) {}
    virtual void OnRButtonUp(int, int) {}
    virtual void OnMouseMove(int, int) {}
    virtual void OnMouseHover(int, int) {}
    virtual void OnMouseLeave() {}
    virtual void OnMouseWheel(int, int, int) {}
    virtual bool IsEditControl() { return false; }
    virtual bool IsRadioButton() { return false; }
    virtual void BringToTop() {}
    virtual void SendToBack() {}
    // Applies every "UIWindow" child element.
    virtual void LoadWindowXml(TiXmlElement* element);
    virtual void LoadClassXml(TiXmlElement*) {}
    virtual void SaveXml(TiXmlElement* element) = 0;
    virtual void OnShowed() {}
    virtual void OnHided() {}
    virtual void PreDraw() {}
    virtual void OnFrameMoved() {}
    virtual void OnMessageBoxReturn(UIWindow*, int, int) {}
    virtual void Move(int x, int y) = 0;
    virtual void OnDeviceLost();
    virtual void OnDeviceReset();
    virtual int RunEventScript(UIWindow* sender, const UIRegisteredControls* registeredControls, const char* handler);
    // Event hooks: every class that receives them overrides them.
    virtual int OnInit();
    virtual int OnExit();
    virtual int OnRefresh();
    virtual int OnEventId(int eventId);
    virtual int OnEvent();
    virtual int OnProcessEnter();
    virtual int OnDragStart();
    virtual int OnDrop();
    virtual int OnDragSuccess();
    virtual int OnDoubleClick();
    virtual int OnItemSelected();
    virtual int OnMoveStart();
    virtual int OnMoveEnd();
    virtual int OnResized();

    // Tree.
    void AddChild(UIWindow* child);
    void RemoveChild(UIWindow* child);
    void DeleteChildren();
    void BringChildToTop(UIWindow* child);
    UIWindow* GetRootWindow();
    bool IsAncestorOf(const UIWindow* window) const;
    // The first window of that class and name below this one, children before their own
    // children in list order. The answers of the last few look-ups are kept while no window tree
    // changed since (GetTreeRevision).
    UIWindow* FindControl(const char* className, const char* name);
    UIWindow* FindChildByClass(const char* className, int n);
    void CollectEditControls(std::list<UIWindow*>& list);
    // Counts every change of any window tree: a child added, removed or moved in its list, a
    // window destroyed, a name or class name written.
    static uint64_t GetTreeRevision() { return ms_treeRevision; }
    static void NoteTreeChange() { ++ms_treeRevision; }
    void CollectRadioButtons(std::list<UIWindow*>& list);
    UIWindow* GetParent() const { return m_parent; }
    // A number that names the window while it lives (never reused): scripts hold windows by
    // it, so a script that keeps a window after its deletion finds nothing.
    uint64_t GetHandle() const { return m_handle; }
    static UIWindow* FromHandle(uint64_t handle);
    const std::list<UIWindow*>& GetChildren() const { return m_children; }

    // Geometry.
    int InitRect(int x, int y, int width, int height);
    void SetRect(int x, int y, int width, int height);
    void GetParentOffset(int& x, int& y) const;
    void GetSurfaceOffset(int& x, int& y) const;
    void ClientToScreen(int& x, int& y) const;
    void ScreenToClient(int& x, int& y) const;
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const RECT& GetClipRect() const { return m_clipRect; }
    bool IsClipVisible() const { return m_bClipVisible != 0; }
    UISurfaceId GetSurfaceId() const { return m_surfaceId; }
    bool IsOwnSurface() const { return m_bOwnSurface; }
    void SetOwnSurface(bool own) { m_bOwnSurface = own; }
    int GetSurfaceKind() const;

    // Visibility and redraw.
    void SetShow(bool show);
    bool IsShowed() const { return m_bShow; }
    void Invalidate();
    bool IsNeedRedraw() const { return m_bNeedRedraw; }
    void Redraw();
    void Render(CRenderer* renderer);
    void DoRefresh();
    void FireOnInit();
    void FireOnExit();
    void FireOnFrameMoved();
    void FireOnRefresh();
    // Places the own surfaces of the tree below a window moved to (x, y) on the screen.
    static void MoveSurfaces(UIWindow* window, int x, int y);

    // Input.
    UIWindow* HitTest(int x, int y);
    void SetIgnoreHitTest(bool flag) { m_bIgnoreHitTest = flag; }
    bool IsIgnoreHitTest() const { return m_bIgnoreHitTest; }
    void SetCapture();
    void ReleaseCapture();
    UIWindow* GetCaptureWindow() const;
    bool HasCapture() const;

    // Names and script object.
    void SetName(const char* text) { m_name = text ? text : ""; }
    const char* GetName() const { return m_name.c_str(); }
    void SetClassName(const char* text) { m_className = text ? text : ""; }
    const char* GetClassName() const { return m_className.c_str(); }
    UILuaObject* GetLuaObject();
    UILuaObject* PeekLuaObject() const { return m_luaObject; }
    void SetLuaObject(UILuaObject* object);

    // Messages.
    UIWindow* ShowModalMessageBox(int x, int y, const char* text, int style);
    UIWindow* GetModalWindow() const { return m_modalWindow; }

    // The answer to a scroll bar's position message: first (the first row or line shown) takes
    // the position, kept to 0 .. most, and the control is redrawn; 0.
    int TakeScrollPosition(int& first, intptr_t position, intptr_t most)
    {
        first = static_cast<int>(std::clamp<intptr_t>(position, 0, most));
        Invalidate();
        return 0;
    }

    // Painting, in window coordinates and inside the clip rectangle.
    bool FillRect(uint32_t argb, const RECT* rect);
    void DrawImage(UIDeviceManager::ImageResId imageId, int x, int y, const RECT* srcRect, bool useColorKey,
                   uint32_t colorKey);
    void DrawImageTiled(UIDeviceManager::ImageResId imageId, const RECT* destRect, const RECT* srcRect,
                        bool useColorKey, uint32_t colorKey);
    bool CheckImage(UIDeviceManager::ImageResId imageId);
    void DrawText(int x, int y, const char* text, const UIFont& font);
    TextSize DrawTextSegment(int x, int y, const char* text, const UIFont& font);
    TextSize GetTextExtent(const char* text, int numBytes, const UIFont& font);
    void WrapText(const char* text, const UIFont& font, int width, std::vector<std::string>& lines);

    // The own surface's look on the screen (no repaint).
    void SetZoom(float zoomX, float zoomY);
    // The window's scale on the screen, both ways: its own surface's zoom (frames fitted to the
    // screen by their scripts).
    void SetScale(float scaleX, float scaleY) { SetZoom(scaleX, scaleY); }
    void SetSurfaceColor(float alpha, const NiColor& color);
    void SetVertexPercent(int percent, int direction);
    // The same with a percent that may be fractional, NaN (empty) or out of 0..100 (held to it).
    void SetSurfaceGauge(float percent, int type);
    float GetZoomX() const { return m_zoomX; }
    float GetZoomY() const { return m_zoomY; }
    void SetVertexColor(uint32_t argb) { m_vertexColor = argb; }
    uint32_t GetVertexColor() const { return m_vertexColor; }

    // The common "Object" attributes and one "UIWindow" element.
    void SaveWindowXml(TiXmlElement* element);
    // An "Object" element of this window (and its saved children) appended to the parent.
    void SaveTreeXml(TiXmlElement* parentElement);
    // Layout fields read before the window is placed.
    void SetZoomValues(float zoomX, float zoomY)
    {
        m_zoomX = zoomX;
        m_zoomY = zoomY;
    }
    bool IsRenderedTexture() const { return m_bRenderedTexture; }
    bool IsRenderedTextureCircle() const { return m_bRenderedTextureCircle; }
    bool IsExtraDynamicTexture() const { return m_bExtraDynamicTexture; }

    void SetNotSaved(bool flag) { m_bNotSaved = flag; }
    bool IsNotSaved() const { return m_bNotSaved; }
    void SetLayoutChildren(bool flag) { m_bLayoutChildren = flag; }
    bool IsLayoutChildren() const { return m_bLayoutChildren; }
    void SetRenderedTexture(bool flag) { m_bRenderedTexture = flag; }
    void SetRenderedTextureCircle(bool flag) { m_bRenderedTextureCircle = flag; }
    void SetExtraDynamicTexture(bool flag) { m_bExtraDynamicTexture = flag; }

protected:
    void CreateOwnSurface();
    void ReleaseOwnSurface();
    static UIDeviceManager* Device() { return UIDeviceManager::Exists() ? UIDeviceManager::Get() : nullptr; }

    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    float m_zoomX = 1.0f;
    float m_zoomY = 1.0f;
    uint32_t m_vertexColor = 0xFFFFFFFF;
    bool m_bIgnoreHitTest = false;
    UIWindowText m_name;
    UIWindowText m_className;
    RECT m_clipRect{0, 0, 0, 0};
    bool m_bNotSaved = false;
    bool m_bNeedRedraw = true;
    bool m_bShow = true;
    bool m_bOwnSurface = true;
    int m_bClipVisible = 1;
    bool m_bLayoutChildren = true;
    bool m_bRenderedTexture = false;
    bool m_bRenderedTextureCircle = false;
    bool m_bExtraDynamicTexture = true;
    UISurfaceId m_surfaceId = 0;
    UIWindow* m_parent = nullptr;
    std::list<UIWindow*> m_children;
    UIWindow* m_modalWindow = nullptr;
    UILuaObject* m_luaObject = nullptr;

private:
    struct SKeptFind;
    UIWindow* FindControlInTree(const char* className, const char* name);

    uint64_t m_handle = 0;
    std::unique_ptr<SKeptFind> m_keptFind;
    static uint64_t ms_treeRevision;
    void UpdateSharedClip(bool repaint);
    TextSize DrawTextCopies(int x, int y, const char* text, const UIFont& font, const UIFontEffectOffset* offsets,
                            int count);
};

inline UIWindowText& UIWindowText::operator=(const char* text)
{
    m_text = text;
    UIWindow::NoteTreeChange();
    return *this;
}

inline UIWindowText& UIWindowText::operator=(const std::string& text)
{
    m_text = text;
    UIWindow::NoteTreeChange();
    return *this;
}

// The script object of a window: what a script holds of it. The binding gives it its class
// table; the window owns it.
class UILuaObject
{
public:
    explicit UILuaObject(UIWindow* window) : m_pWindow(window) {}
    virtual ~UILuaObject() = default;
    UILuaObject(const UILuaObject&) = delete;
    UILuaObject& operator=(const UILuaObject&) = delete;
    UIWindow* GetWindow() const { return m_pWindow; }

private:
    UIWindow* m_pWindow;
};
