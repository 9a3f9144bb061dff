#pragma once
// What a world frame asks of the rest of the client: the input poll, the frame clock, the
// renderer's frame, the interface, the attachments, the network, the caches, the sound and the
// mode change. The worlds call these in their frame order; the default services are the
// program's own, and a tool or test may put its own in their place to see what a frame does.
#include "client/util/Assert.h"

#include <cstdint>

class CCamera;
class CRenderer;

class CWorldFrameServices
{
public:
    virtual ~CWorldFrameServices() = default;

    // The program's services.
    static CWorldFrameServices* GetDefault();

    virtual void UpdateInput();
    // The frame clock: the running time and this frame's step, in seconds (a step counts at
    // most 100 ms).
    virtual void TickFrameClock(float& time, float& delta);
    virtual CRenderer* GetRenderer();
    virtual CCamera* GetCamera();
    // The renderer's frame; without a renderer a frame begins and draws nothing.
    virtual bool BeginFrame();
    virtual void EndFrame();
    virtual void DisplayFrame();
    virtual void RecoverBeginFrame();
    // The interface's update: whether the pointer is over a window or a drag runs, and whether a
    // button pressed outside every window is held.
    virtual bool UpdateInterface(float delta, bool& pressedOutside);
    virtual void DrawInterface(CRenderer* renderer);
    // The screen fade advances by the step and is drawn when a renderer is given.
    virtual void DrawScreenFade(CRenderer* renderer, float delta);
    virtual void UpdateAttachments(float delta);
    virtual bool IsDeviceLost();
    virtual bool IsModeChangeQueued();
    // One poll of the network: the packets received are dispatched; the out code of the
    // network manager (0 well, 1 connection lost, 2 dropped). False without a connection.
    virtual bool PollNetwork(int& outCode);
    // The centred message box of the system message.
    virtual void ShowSystemMessageBox(int32_t textId);
    // The caches let go of what nothing used for the age (ms).
    virtual void PurgeCaches(uint32_t age);
    virtual void UpdatePostEffects();
    virtual void UpdateSound(float delta);
    // The background models' controllers run on this time.
    virtual void SetSceneTime(float time);
    virtual void UpdateModeChange(float delta);
    // The screenshot key's step: a screenshot of the mode when the key was pressed this frame.
    virtual void TakeScreenshot(int32_t mode);
    // A step of a world frame starts (its name is its time checker's).
    virtual void OnStep(const char* name);
};

// The time checker of one world step, which also tells the frame services that it runs.
class CWorldStepScope
{
public:
    CWorldStepScope(CWorldFrameServices* services, const char* name) : m_checker(name, 0, false)
    {
        services->OnStep(name);
    }

private:
    CTimeChecker m_checker;
};
