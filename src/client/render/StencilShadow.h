#pragma once
// The picture darkened where the shadow volumes wrote the stencil value 1: one full-screen quad
// that multiplies the target by the decal settings' shadow dimmer there, leaving stencil and
// depth as they are.
#include "engine/main/NiCamera.h"
#include "engine/main/NiScreenElements.h"

class CRenderer;

class CStencilShadowWrapper
{
public:
    explicit CStencilShadowWrapper(CRenderer* pRenderer);
    // Builds the quad; the size is not used (the quad is in normalised screen units).
    bool Create(int32_t width, int32_t height);
    // Inside a camera bracket: draws the quad in screen space and puts the camera back, and the
    // stencil states as they were before it.
    void Draw();
    NiScreenElements* GetQuad() const { return m_spQuad; }

private:
    NiScreenElementsPtr m_spQuad;
    // The camera Draw puts back, taken from the renderer at every draw (kept, not made each frame).
    NiCameraPtr m_spSavedCamera;
};
