/*
 * Gives window tests a whole interface stack without a real display or mouse: a renderer over a
 * test Direct3D device, the device manager, the interface manager and an input state the test
 * writes. Test windows append each logged hook to one shared log, which a test empties with
 * TakeLog to check which hooks ran and in what order. Frame sets the pointer and buttons and then
 * runs one manager update, so input reaches the windows by way of the manager. The managers need
 * the renderer's device, so set-up builds from the engine upwards and tear-down goes the other
 * way.
 */
#pragma once
// Windows that log their hooks, and a fixture with the device manager, the interface manager
// and a scripted mouse, for the window and manager tests.
#include "UiCoreTestSupport.h"

#include "client/input/InputFrameState.h"
#include "client/ui/core/UIContainer.h"
#include "client/ui/core/UIFrame.h"
#include "client/ui/core/UISurface.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIWindow.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "platform/d3d9/D3D9TestDirect3D.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TestDirect3DHook.h"

#include <string>
#include <vector>

// The log every test window writes its hooks to ("name:hook").
inline std::vector<std::string>& UiWindowLog()
{
    // A static inside an inline function is one object for the whole program, so windows and
    // fixture share the same log whichever source file includes this.
    static std::vector<std::string> log;
    return log;
}

// Adds logging to a window class given as Base. Draw, the left button hooks, mouse move and
// SendUIMessage go on to Base after logging; the other hooks end here, and those that return a
// value answer 0.
template <typename Base>
class TLoggingWindow : public Base
{
public:
    explicit TLoggingWindow(const char* name) { this->SetName(name); }
    void Log(const char* hook) { UiWindowLog().push_back(std::string(this->GetName()) + ":" + hook); }
    void Draw() override
    {
        Log("Draw");
        ++drawCount;
        Base::Draw();
    }
    void OnLButtonDown(int x, int y) override
    {
        Log("LDown");
        lastX = x;
        lastY = y;
        // Lets a test delete the whole window tree from inside a press, while that press is still
        // being handled.
        if (deleteOnPress && UIManager::IsCreated())
            UIManager::Get()->DeleteWindow(this->GetRootWindow());
        Base::OnLButtonDown(x, y);
    }
    void OnLButtonDblClk(int x, int y) override
    {
        Log("LDbl");
        Base::OnLButtonDblClk(x, y);
    }
    void OnLButtonUp(int x, int y) override
    {
        Log("LUp");
        Base::OnLButtonUp(x, y);
    }
    void OnRButtonDown(int, int) override { Log("RDown"); }
    void OnMouseMove(int x, int y) override
    {
        Log("Move");
        lastX = x;
        lastY = y;
        Base::OnMouseMove(x, y);
    }
    void OnMouseHover(int, int) override { Log("Hover"); }
    void OnMouseLeave() override { Log("Leave"); }
    void OnMouseWheel(int, int, int) override { Log("Wheel"); }
    void OnFrameMoved() override { Log("FrameMoved"); }
    int OnResized() override
    {
        Log("Resized");
        return 0;
    }
    int OnExit() override
    {
        Log("Exit");
        return 0;
    }
    int OnProcessEnter() override
    {
        Log("Enter");
        return 0;
    }
    int OnMoveStart() override
    {
        Log("MoveStart");
        return 0;
    }
    int OnMoveEnd() override
    {
        Log("MoveEnd");
        return 0;
    }
    // Message 5 answered with 1 on a window named "w" is logged as "w:Box5=1".
    void OnMessageBoxReturn(UIWindow*, int messageId, int result) override
    {
        Log(("Box" + std::to_string(messageId) + "=" + std::to_string(result)).c_str());
    }
    // Only the id and the first argument are logged, as in "Msg7,3"; the second argument goes on
    // to Base unlogged.
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override
    {
        Log(("Msg" + std::to_string(messageId) + "," + std::to_string(a)).c_str());
        return Base::SendUIMessage(sender, messageId, a, b);
    }
    int drawCount = 0;
    int lastX = 0;
    int lastY = 0;
    bool deleteOnPress = false;
};

// A top-level frame whose own painting can be switched off.
class TestUIFrame : public TLoggingWindow<UIFrame>
{
public:
    using TLoggingWindow<UIFrame>::TLoggingWindow;
    // A frame that paints nothing keeps its test surfaces' pixels for the drawing tests.
    bool paintRed = true;
    // Calls UIFrame::Draw directly instead of the template's Draw, which would log and count the
    // same draw twice.
    void Draw() override
    {
        Log("Draw");
        ++drawCount;
        if (paintRed)
            UIFrame::Draw();
    }
};

// A child control that records draws and presses without passing them to UIContainer, unless
// passPress lets the press through.
class TestUIControl : public TLoggingWindow<UIContainer>
{
public:
    using TLoggingWindow<UIContainer>::TLoggingWindow;
    void Draw() override
    {
        Log("Draw");
        ++drawCount;
    }
    // Replaces the template's handler, so deleteOnPress has no effect on a press that lands here.
    void OnLButtonDown(int x, int y) override
    {
        Log("LDown");
        lastX = x;
        lastY = y;
        if (passPress)
            UIContainer::OnLButtonDown(x, y);
    }
    bool passPress = false;
};

// The per-frame button states.
constexpr int kUiKeyUp = 0;
constexpr int kUiKeyReleased = 1;
constexpr int kUiKeyPressed = 2;
constexpr int kUiKeyHeld = 3;
constexpr int kUiKeyDoubleClicked = 4;

// Owns the engine, renderer and managers for one test. Derived fixtures call this SetUp first and
// this TearDown last.
class UiWindowFixture : public UiCoreFixture
{
protected:
    void SetUp() override
    {
        UiCoreFixture::SetUp();
        // The engine may already be running in this process; only the fixture that started it
        // shuts it down.
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiDX9RendererLibraryStartup();
            NiStartUpEngine();
        }
        // The interface surfaces live on a renderer over the recording test device.
        adapters = {D3D9StandardTestAdapter()};
        // The hook has to be in place before the renderer is created, so that the renderer gets
        // the test device.
        CTestDirect3DHook::Install(adapters, {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5});
        renderer = NiDX9Renderer::Create(1024, 768, 0, nullptr, nullptr, 0, NiDX9Renderer::DEVDESC_HAL_HWVERTEX);
        ASSERT_NE(renderer, nullptr);
        // The device is kept in a static so that the lambda below can reach it without a capture.
        // It is set before the device manager is created.
        RendererDevice() = renderer->GetD3DDevice();
        UIDeviceManager::SetDeviceSource([]() { return RendererDevice(); });
        UIDeviceManager::Create();
        UIManager::Create();
        UIManager::Get()->SetRecording(true);
        UIManager::Get()->SetResolution(1024, 768);
        UiWindowLog().clear();
        Input() = SInputFrameState{};
        // Starts with the pointer outside the screen and both buttons up, so no window at normal
        // coordinates is under it before the first Frame call.
        SetMouse(-100, -100, 0, 0);
        SetInputFrameSource([]() { return Input(); });
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the interface manager, the device manager, the renderer, the
        // hook and last the engine. Dropping the renderer pointer before the engine stops lets the
        // renderer be released while the engine still runs.
        UIManager::Destroy();
        UIDeviceManager::Destroy();
        SetInputFrameSource(nullptr);
        UIDeviceManager::SetDeviceSource(nullptr);
        RendererDevice() = nullptr;
        renderer = nullptr;
        CTestDirect3DHook::Uninstall();
        if (!m_bEngineStarted)
            NiShutDownEngine();
        UiWindowLog().clear();
        UiCoreFixture::TearDown();
    }
    void SetMouse(int x, int y, int left, int right, int wheel = 0)
    {
        Input().cursorX = x;
        Input().cursorY = y;
        Input().left = left;
        Input().right = right;
        Input().wheel = wheel;
    }
    // One interface frame with the pointer at (x, y) and the given button states.
    bool Frame(int x, int y, int left = 0, int right = 0, int wheel = 0)
    {
        // Every field is written anew, so a button or wheel value left out of the call is 0 and
        // does not carry over from the previous frame.
        SetMouse(x, y, left, right, wheel);
        bool outside = false;
        const bool over = UIManager::Get()->Update(0.016f, outside);
        // Update has two results: whether the pointer is over the interface is returned, and the
        // outside flag is kept here for the test to read.
        pressedOutside = outside;
        return over;
    }
    // The frame is handed to the manager, so the caller keeps a plain pointer and does not delete
    // it.
    TestUIFrame* AddFrame(const char* name, int x, int y, int w, int h)
    {
        auto* frame = new TestUIFrame(name);
        frame->Create(x, y, w, h);
        UIManager::Get()->AddWindow(frame);
        return frame;
    }
    // The control joins the tree through its parent in Create and is not added to the manager
    // itself.
    static TestUIControl* AddControl(UIWindow* parent, const char* name, int x, int y, int w, int h)
    {
        auto* control = new TestUIControl(name);
        control->Create(x, y, w, h, parent);
        return control;
    }
    // Swapping empties the shared log, so each call gives only what was logged since the last one.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(UiWindowLog());
        return log;
    }

    static IDirect3DDevice9*& RendererDevice()
    {
        static IDirect3DDevice9* d = nullptr;
        return d;
    }
    std::vector<D3D9TestAdapter> adapters;
    NiDX9RendererPtr renderer;

    static SInputFrameState& Input()
    {
        static SInputFrameState state;
        return state;
    }
    bool pressedOutside = false;
    bool m_bEngineStarted = false;
};
