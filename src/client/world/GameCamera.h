#pragma once
// The game camera over the render layer's camera.
#include "client/render/Camera.h"
#include "client/util/WaveController.h"
#include "engine/main/NiCamera.h"

class CGameCamera : public CCamera
{
public:
    CGameCamera() = default;
    // Makes the engine camera and its wave controller, switched by the wave-motion table.
    void Init();
    // The wave motion (camera shake) follows the "active" switch of the wave-motion table.
    void SetWaveMotionActive(bool active);
    bool IsWaveMotionActive() const { return m_bWaveMotionActive; }

    NiCamera* GetEngineCamera() const { return m_spCamera; }
    CWaveController* GetWaveController() const { return m_spWave; }

private:
    bool m_bWaveMotionActive = false;
    NiCameraPtr m_spCamera;
    CWaveControllerPtr m_spWave;
};
