#pragma once
// The program's own world frame services with a fixed frame step of 1/30 s; where the interface
// would be drawn, the frame is read instead when asked for (capture), for a test that compares
// the program's frames.
#include "client/render/RenderReference.h"
#include "client/render/Renderer.h"
#include "client/world/WorldFrame.h"
#include "client/render/DX9Renderer.h"

class CCapturedWorldFrames : public CWorldFrameServices
{
public:
    bool capture = false;
    RenderReferenceImage frame;
    void TickFrameClock(float& time, float& delta) override
    {
        delta = 1.0f / 30.0f;
        m_time += delta;
        time = m_time;
    }
    void DrawInterface(CRenderer* renderer) override
    {
        if (!capture || !renderer || !renderer->GetEngineRenderer())
            return;
        frame = ReadRenderBackBuffer(renderer->GetEngineRenderer()->GetD3DDevice());
        capture = false;
    }
    void UpdateSound(float) override {}

private:
    float m_time = 0.0f;
};
