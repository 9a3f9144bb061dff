#pragma once
// The game camera over the render layer's camera.
#include "client/render/Camera.h"
#include "client/util/WaveController.h"
#include "engine/main/NiCamera.h"

#include <cstdint>
#include <string>

class CGameCamera : public CCamera
{
public:
    CGameCamera() = default;
    // Makes the engine camera (the orbit camera's) and its wave controller, switched by the
    // wave-motion table.
    void Init();
    // The wave motion (camera shake) follows the "active" switch of the wave-motion table.
    void SetWaveMotionActive(bool active);
    bool IsWaveMotionActive() const { return m_bWaveMotionActive; }
    // Reads a camera path from the camera folder and runs it (state 2); 0 when the camera is
    // busy with a path or the file cannot be read.
    int32_t LoadAnimationFile(const char* fileName);
    int32_t GetAnimationState() const { return m_animationState; }
    const std::string& GetAnimationPath() const { return m_animationPath; }

    NiCamera* GetEngineCamera() const { return m_spCamera; }
    CWaveController* GetWaveController() const { return m_spWave; }

private:
    bool m_bWaveMotionActive = false;
    CWaveControllerPtr m_spWave;
    // 0 idle, 1 saving a recorded path, 2 running a loaded one.
    int32_t m_animationState = 0;
    std::string m_animationPath;
    std::string m_animationData;
};
