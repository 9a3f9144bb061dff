#pragma once
// World frames in a test without a renderer, a camera or an interface: a frame always begins
// and draws nothing, and the pointer is over no window. Tests override what they watch or
// drive (the input, the clock, the frame's start).
#include "client/world/WorldFrame.h"

class CHeadlessWorldFrames : public CWorldFrameServices
{
public:
    CRenderer* GetRenderer() override { return nullptr; }
    CCamera* GetCamera() override { return nullptr; }
    bool BeginFrame() override { return true; }
    void EndFrame() override {}
    void DisplayFrame() override {}
    void RecoverBeginFrame() override {}
    bool UpdateInterface(float, bool& pressedOutside) override
    {
        pressedOutside = false;
        return false;
    }
    void DrawInterface(CRenderer*) override {}
};
