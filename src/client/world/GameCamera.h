#pragma once
// The game camera over the render layer's camera.
#include "client/render/Camera.h"

class CGameCamera : public CCamera
{
public:
    CGameCamera() = default;
    void Init();
    // The wave motion (camera shake) follows the "active" switch of the wave-motion table.
    void SetWaveMotionActive(bool active) { m_bWaveMotionActive = active; }
    bool IsWaveMotionActive() const { return m_bWaveMotionActive; }

private:
    bool m_bWaveMotionActive = false;
};
