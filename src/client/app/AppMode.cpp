/*
 * Ties a running mode to the application: a mode registers itself when built and withdraws when
 * destroyed, and a pass of its loop counts the frame, runs the hook, then empties the message
 * queue. WM_QUIT found there becomes the application's Quit. The frame count and the hook are
 * static, so they carry over from one mode to the next.
 */
#include "client/app/AppMode.h"

#include "client/app/GameApp.h"
#include "client/render/Renderer.h"
#include "client/world/GameCamera.h"
#include "platform/os/Window.h"

#include <cstdlib>

float g_fFadeInTime = 0.75f;
bool g_bNearCameraFade = false;

CAppMode::FrameHook CAppMode::ms_frameHook = nullptr;
uint32_t CAppMode::ms_frameCount = 0;

namespace
{
const char* const kVideoNames[] = {
    "morvath_logo.bik",           "opening_1240x1080.bik",       "prolog_human_1240x1080.bik",
    "prolog_turga_1240x1080.bik", "velloky_human_1240x1080.bik", "velloky_turga_1240x1080.bik",
};

// Zero means no limit, and is also the answer for an unset, empty or malformed value: "120" gives
// 120, while "120x" stops the parse at the x and gives 0.
uint32_t CloseAfterFrames()
{
    const char* text = std::getenv("KESTRAVA_CLOSE_AFTER_FRAMES");
    if (!text || !*text)
        return 0;
    char* end = nullptr;
    unsigned long frames = std::strtoul(text, &end, 10);
    return (*end == '\0' && frames > 0 && frames < 0xFFFFFFFFul) ? static_cast<uint32_t>(frames) : 0;
}
} // namespace

CAppMode::CAppMode() : m_bRunning(true)
{
    if (CGameApp* app = CGameApp::Get())
        app->SetMode(this);
}

CAppMode::~CAppMode()
{
    // The application never keeps a pointer to a destroyed mode.
    CGameApp* app = CGameApp::Get();
    if (app && app->GetMode() == this)
        app->SetMode(nullptr);
}

int32_t CAppMode::OnEvent(int32_t, intptr_t, intptr_t)
{
    return 0;
}

void CAppMode::Frame()
{
    EndFrame();
    if (!PumpMessages())
        CGameApp::Get()->Quit();
}

bool CAppMode::PumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        // Messages queued behind WM_QUIT are left undispatched.
        if (msg.message == WM_QUIT)
            return false;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

void CAppMode::ProcessWindowMessages()
{
    if (!PumpMessages())
        CGameApp::Get()->Quit();
}

const char* CAppMode::GetVideoName(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(sizeof kVideoNames / sizeof kVideoNames[0]))
        return nullptr;
    return kVideoNames[index];
}

void CAppMode::SetFrameHook(FrameHook hook)
{
    ms_frameHook = hook;
}

void CAppMode::EndFrame()
{
    ++ms_frameCount;
    if (ms_frameHook)
        ms_frameHook(this);
    // The environment is read once, at the first finished frame. Testing for equality asks for the
    // close on that one frame instead of repeating it.
    static const uint32_t s_closeAfter = CloseAfterFrames();
    if (s_closeAfter != 0 && ms_frameCount == s_closeAfter)
        CGameApp::Get()->Close();
}

// Does not go through the mode's own EndFrame, so blank frames are neither counted nor passed to
// the hook. When BeginFrame fails nothing is displayed, but the messages are still pumped.
void CAppMode::RenderBlankFrame(const float color[3])
{
    CGameApp* app = CGameApp::Get();
    if (CRenderer* renderer = app->GetRenderer())
    {
        renderer->SetBackgroundColor(color[0], color[1], color[2]);
        if (renderer->BeginFrame())
        {
            if (renderer->BeginCamera(app->GetCamera(), 7))
                renderer->EndCamera();
            renderer->EndFrame();
            renderer->DisplayFrame();
        }
        else
        {
            renderer->RecoverBeginFrame();
        }
    }
    ProcessWindowMessages();
}
