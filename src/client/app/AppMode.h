#pragma once
// The running application mode: the login mode or the game mode.
#include <cstdint>

// Fade times of a mode change: out before every change, in at the start of every mode.
constexpr float FADE_OUT_TIME = 0.35f;
extern float g_fFadeInTime;
// The near-camera fade option: models near the camera may be faded (their opacity unlocked).
extern bool g_bNearCameraFade;

class CAppMode
{
public:
    // A mode is the current mode of the application from its construction to its
    // destruction.
    CAppMode();
    virtual ~CAppMode();
    CAppMode(const CAppMode&) = delete;
    CAppMode& operator=(const CAppMode&) = delete;

    // An event from the interface scripts.
    virtual int32_t OnEvent(int32_t code, intptr_t a, intptr_t b);
    // One pass of the mode loop.
    virtual void Frame();

    // Empties the message queue; false when WM_QUIT was taken from it. Never waits.
    bool PumpMessages();
    // PumpMessages; on WM_QUIT the application quits.
    void ProcessWindowMessages();

    bool IsRunning() const { return m_bRunning; }
    void SetRunning(bool running) { m_bRunning = running; }

    // The video file of the modes by index (0 to 5), or null.
    static const char* GetVideoName(int32_t index);

    // Test hook: called at the end of every mode frame, before its message pump.
    typedef void (*FrameHook)(CAppMode* mode);
    static void SetFrameHook(FrameHook hook);

protected:
    // Counts a finished frame. With KESTRAVA_CLOSE_AFTER_FRAMES=N in the environment (for
    // end-to-end tests) the application closes itself after N frames.
    void EndFrame();
    // One frame cleared to the colour, then the message pump.
    void RenderBlankFrame(const float color[3]);

    bool m_bRunning;

private:
    static FrameHook ms_frameHook;
    static uint32_t ms_frameCount;
};
