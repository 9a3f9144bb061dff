#pragma once
// The camera the game and login scenes are drawn through: the orbit camera with an orbit rig of
// two nodes (a root placed at the target and turned by yaw and pitch, the engine camera its only
// child), smoothing toward the requested distance and yaw, a line of sight kept clear of walls
// and ground by five probes, a near plane kept out of the water surface, a camera shake, and
// the recording and playback of camera paths.
#include "client/render/Camera.h"
#include "client/util/WaveController.h"
#include "client/world/CameraPath.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiNode.h"

#include <cstdint>
#include <limits>
#include <string>

class CCollisionRayTester;

class CGameCamera : public CCamera
{
public:
    enum AnimState
    {
        ANIM_NONE = 0,
        ANIM_RECORDING = 1,
        ANIM_PLAYING = 2
    };
    static constexpr int PROBE_COUNT = 5;

    ~CGameCamera() override;

    // Makes the engine camera, the rig and the wave controller (switched by the wave table).
    void Init();
    // The engine camera looks along the root's +Y (up +Z, right +X) at -distance; the root stands
    // at the origin unturned.
    void ResetCameraNode();
    // One frame: smoothing, the rig placed at the target, the line of sight against the world.
    // The tester is required; a null tester is reported and nothing moves.
    void Update(float dt, CCollisionRayTester* tester, bool updateWave);
    // The target = the node's local translation raised by the height.
    void SetTargetFromObject(const NiAVObject* node, float height);
    void StartWave(float time, int32_t motion);
    // The camera's animation of a kind (its wave motion of that index) from the world time on;
    // nothing without the wave controller.
    void StartAnimation(float time, int32_t kind) { StartWave(time, kind); }

    // The water surface's height over the eye's last position, for the next update only;
    // +infinity means none.
    void SetWaterOffset(float offset) { m_fWaterOffset = offset; }
    float GetWaterOffset() const { return m_fWaterOffset; }

    // The wave motion (camera shake) follows the "active" switch of the wave-motion table.
    void SetWaveMotionActive(bool active);
    bool IsWaveMotionActive() const { return m_bWaveMotionActive; }

    // Camera paths of the camera folder. Each start is refused while a path records or plays;
    // stopping is refused while one plays.
    bool StartRecording(const char* fileName, uint32_t framesPerSecond);
    void StopRecordingAndSave();
    bool LoadAnimationFile(const char* fileName);
    bool LoadAnimationTextFile(const char* fileName);
    void EndPlayback();
    int32_t GetAnimationState() const { return m_animState; }
    const CCameraAnimationRecorder& GetRecorder() const { return m_recorder; }
    const CCameraAnimationPlayer& GetPlayer() const { return m_player; }

    NiCamera* GetEngineCamera() const { return m_spCamera; }
    NiNode* GetRoot() const { return m_spRoot; }
    CWaveController* GetWaveController() const { return m_pWave; }
    const NiPoint3& GetProbeOffset(int i) const { return m_probeOffsets[i]; }

private:
    void ComputeProbeOffsets(const NiPoint3& up, const NiPoint3& right);
    void ApplyWaterSurface(const NiPoint3& previous, NiPoint3& eye, bool collided);
    void SetEyeWorldTranslate(const NiPoint3& eye);

    CCameraAnimationRecorder m_recorder;
    CCameraAnimationPlayer m_player;
    bool m_bWaveMotionActive = false;
    CWaveControllerPtr m_pWave;
    NiPoint3 m_probeOffsets[PROBE_COUNT];
    float m_fWaterOffset = std::numeric_limits<float>::infinity();
    NiNodePtr m_spRoot;
    int32_t m_animState = ANIM_NONE;
};
