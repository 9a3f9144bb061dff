#pragma once
// The render layer's renderer, owned by the application.
#include <cstdint>

class CCamera;

class CRenderer
{
public:
    CRenderer() = default;
    ~CRenderer() = default;

    void SetBackgroundColor(float red, float green, float blue);
    // False when the device is lost or the frame cannot begin.
    bool BeginFrame();
    void EndFrame();
    void DisplayFrame();
    // Clear flags: 7 clears colour, depth and stencil.
    bool BeginCamera(CCamera* camera, uint32_t clearFlags);
    void EndCamera();
    void RecoverBeginFrame();

    uint32_t GetFrameCount() const { return m_frameCount; }

private:
    float m_background[3] = {0.0f, 0.0f, 0.0f};
    bool m_bInFrame = false;
    uint32_t m_frameCount = 0;
};
