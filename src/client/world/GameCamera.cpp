/*
 * Places an orbiting camera around a target once per frame, keeping its pose in a root node and
 * its child camera. Init has to run first, since Update does nothing without both nodes. Update
 * steps distance, yaw and pitch, turns and moves the root, shortens the distance by ray tests,
 * adjusts for water and then publishes position and direction. An animation state lets recording
 * sample finished frames and lets playback take the place of the live update.
 */
#include "client/world/GameCamera.h"

#include "client/render/Renderer.h"
#include "client/tables/PreloadTables.h"
#include "client/tables/TableUtil.h"
#include "client/tables/WaveControllerInfo.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/MathUtil.h"
#include "client/world/CollisionManager.h"

#include <cmath>

namespace
{
// The clearance the main ray keeps in front of a hit, in near-corner distances.
constexpr float GAME_CAMERA_CLEARANCE = 1.1f;

// The columns are the camera's axes: column 0 is the view (0,1,0), column 1 is up (0,0,1) and
// column 2 is right (1,0,0). Update reads the same columns back from the world rotation.
NiMatrix3 GameCameraRestRotation()
{
    NiMatrix3 rotation;
    rotation.SetRow(0, NiPoint3(0.0f, 0.0f, 1.0f));
    rotation.SetRow(1, NiPoint3(1.0f, 0.0f, 0.0f));
    rotation.SetRow(2, NiPoint3(0.0f, 1.0f, 0.0f));
    return rotation;
}
} // namespace

CGameCamera::~CGameCamera()
{
    m_spRoot = nullptr;
}

void CGameCamera::Init()
{
    CCamera::Init();
    // The root and the wave controller are made only once, so a repeated Init keeps them and just
    // rests the rig and reapplies the table's switch.
    if (!m_spRoot)
    {
        m_spRoot = new NiNode;
        m_spRoot->AttachChild(m_spCamera);
    }
    ResetCameraNode();
    if (!m_pWave)
    {
        m_pWave = new CWaveController;
        m_pWave->SetTarget(m_spCamera);
    }
    SetWaveMotionActive(CWaveControllerInfo::ms_active);
}

void CGameCamera::ResetCameraNode()
{
    if (!m_spCamera || !m_spRoot)
        return;
    m_spCamera->SetRotate(GameCameraRestRotation());
    m_spCamera->SetTranslate(NiPoint3(0.0f, -m_distance, 0.0f));
    NiMatrix3 identity;
    identity.MakeIdentity();
    m_spRoot->SetRotate(identity);
    m_spRoot->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
    m_spRoot->Update(0.0f, false);
}

void CGameCamera::SetWaveMotionActive(bool active)
{
    // The flag is kept even before the controller exists, but Init overwrites it with the table's
    // value.
    m_bWaveMotionActive = active;
    if (m_pWave)
        m_pWave->SetEnabled(active);
}

void CGameCamera::SetTargetFromObject(const NiAVObject* node, float height)
{
    if (!node)
        return;
    // This is the translation relative to the node's parent, so it is a world position only when
    // the parents add no transform.
    const NiPoint3& p = node->GetTranslate();
    m_target = NiPoint3(p.x, p.y, p.z + height);
}

void CGameCamera::StartWave(float time, int32_t motion)
{
    if (!m_pWave)
        return;
    m_pWave->SetMotion(motion);
    m_pWave->Start(time);
}

void CGameCamera::ComputeProbeOffsets(const NiPoint3& up, const NiPoint3& right)
{
    const float c = m_nearCornerDistance;
    // The first probe is lowered along the world's Z, whatever the pitch; the other four follow
    // the camera's own up and right axes.
    m_probeOffsets[0] = NiPoint3(0.0f, 0.0f, -c);
    m_probeOffsets[1] = up * c;
    m_probeOffsets[2] = up * -c;
    m_probeOffsets[3] = right * c;
    m_probeOffsets[4] = right * -c;
}

// The camera's local transform for that world translation under the root as the root now stands.
void CGameCamera::SetEyeWorldTranslate(const NiPoint3& eye)
{
    // Rotation and scale are kept from the current world transform, so the root must have been
    // updated before this call.
    NiTransform world = m_spCamera->GetWorldTransform();
    world.m_Translate = eye;
    m_spCamera->SetWorldTransform(world);
}

void CGameCamera::Update(float dt, CCollisionRayTester* pCollisionMgr, bool updateWave)
{
    CTimeChecker timer("CGameCamera::Update()", 1, false);
    KASSERT(pCollisionMgr);
    if (!pCollisionMgr || !m_spCamera || !m_spRoot)
        return;
    CCollisionRayTester* tester = pCollisionMgr;
    // While the player reports true it owns the frame: smoothing, wave and collision are skipped,
    // and a pending water offset stays unused. When it returns false, the live update runs in this
    // same frame.
    if (m_animState == ANIM_PLAYING && m_player.Update(dt, *this))
        return;

    // Taken before m_position is overwritten below, because the water offset is measured from the
    // last eye.
    const NiPoint3 previous = m_position;
    if (updateWave && m_pWave)
        m_pWave->Update(dt);

    // Saved so that nothing the calls below do to the requested distance outlasts this frame.
    const float storedTarget = m_desiredDistance;
    SetDesiredDistance(m_desiredDistance);
    StepDistance(dt);
    StepYaw(dt);
    StepPitch(dt);

    NiQuaternion turn;
    EulerToQuaternion(turn, -m_pitch, m_yaw, 0.0f);
    NiMatrix3 rotation;
    turn.ToRotation(rotation);
    m_spRoot->SetRotate(rotation);

    NiPoint3 target = m_target;
    if (m_pWave && CWaveControllerInfo::GetMotion(m_pWave->GetMotion()).type == 1)
        target += m_pWave->GetOffset();
    m_spRoot->SetTranslate(target);
    m_spRoot->Update(dt, false);

    const NiMatrix3& world = m_spCamera->GetWorldRotate();
    const NiPoint3 view = world.GetCol(0);
    const NiPoint3 up = world.GetCol(1);
    const NiPoint3 right = world.GetCol(2);
    // Rays run from the target back towards the eye, opposite to the view.
    const NiPoint3 direction = -view;
    ComputeProbeOffsets(up, right);

    bool collided = false;
    const float c = m_nearCornerDistance;
    float hit = 0.0f;
    // This ray ignores terrain. With a hit at 10 and c = 0.5 the distance is cut to 9.45 if it was
    // longer.
    if (tester->RayTest(target, direction, hit, false) && m_distance > hit - GAME_CAMERA_CLEARANCE * c)
    {
        SetDistance(hit - GAME_CAMERA_CLEARANCE * c);
        collided = true;
    }
    float best = m_distance;
    bool chosen = false;
    for (const NiPoint3& offset : m_probeOffsets)
    {
        // The probes include terrain and run parallel to the main ray. Starting from the distance
        // already cut, only a strictly nearer hit wins, and no extra clearance is subtracted.
        if (tester->RayTest(target + offset, direction, hit, true) && hit < best)
        {
            best = hit;
            chosen = true;
        }
    }
    if (chosen)
    {
        SetDistance(best);
        collided = true;
    }

    NiPoint3 eye = target + direction * m_distance;
    SetEyeWorldTranslate(eye);
    ApplyWaterSurface(previous, eye, collided);

    // The eye was placed through the camera's local transform under the root, so the root's pass
    // keeps it.
    m_spRoot->Update(dt, false);
    m_position = m_spCamera->GetWorldTranslate();
    m_direction = m_spCamera->GetWorldRotate().GetCol(0);
    UpdateHorizonCullingAngle(m_spCamera);
    // Runs after the pose is final, so the recorder sees collision and water already applied.
    if (m_animState == ANIM_RECORDING)
        m_recorder.Update(dt, *this);

    m_desiredDistance = storedTarget;
}

void CGameCamera::ApplyWaterSurface(const NiPoint3& previous, NiPoint3& eye, bool collided)
{
    if (std::isinf(m_fWaterOffset))
        return;
    const float c = m_nearCornerDistance;
    const float waterZ = previous.z + m_fWaterOffset;
    // Consumed before the distance check, so an offset never carries over to a later frame.
    m_fWaterOffset = std::numeric_limits<float>::infinity();
    const float s = eye.z - waterZ;
    if (std::fabs(s) >= c)
        return;

    const NiPoint3 target = m_spRoot->GetWorldTranslate();
    const NiPoint3 segment = eye - target;
    const float plane = waterZ + c;
    if (segment.z < 0.0f)
    {
        // Slides the eye up the line of sight to c above the water. With the target at z 10, the
        // eye at 0, water at 0 and c = 1, t is 0.9. A target below that plane gives a negative t
        // and falls through.
        const float t = (plane - target.z) / segment.z;
        if (t >= 0.0f && t <= 1.0f)
        {
            const NiPoint3 crossing = target + segment * t;
            const float length = (crossing - target).Length();
            if (length < m_distance)
            {
                SetDistance(length);
                eye = crossing;
                SetEyeWorldTranslate(eye);
            }
            return;
        }
    }
    if (collided)
    {
        // The target rises with the eye: the camera keeps its place under the root.
        const NiPoint3 lifted(eye.x, eye.y, plane);
        // The camera's local transform is left alone; the root update that follows in Update
        // carries the eye up by the same amount, with distance and angles unchanged.
        m_spRoot->SetTranslate(target + (lifted - eye));
        eye = lifted;
        return;
    }
    // The eye lands across the surface, c + |s| from it: with water at 0 and c = 1, s = 0.4 gives
    // -1.4 and s = -0.4 gives 1.4.
    eye.z = s > 0.0f ? waterZ - (c + s) : waterZ + c - s;
    const NiPoint3 away = eye - target;
    const float length = away.Length();
    SetDistance(length);
    SetEyeWorldTranslate(eye);
    if (length > 0.0f)
    {
        const NiPoint3 unit = away / length;
        // The angles are derived back from the moved eye; straight behind the target, (0,-1,0),
        // gives pitch 0 and yaw 0. The clamp keeps rounding from pushing asin out of its domain.
        // The root is not turned again here, so they show from the next update.
        SetPitch(std::asin(std::clamp(unit.z, -1.0f, 1.0f)));
        SetYaw(std::atan2(unit.x, -unit.y));
    }
}

bool CGameCamera::StartRecording(const char* fileName, uint32_t framesPerSecond)
{
    if (m_animState != ANIM_NONE)
    {
        PrintConsole("%s", KTEXT("[아직 save중이거나 load 중임] Save Failed"));
        return false;
    }
    if (!m_recorder.Start(*this, framesPerSecond, fileName))
    {
        PrintConsole("%s", "Save Failed");
        return false;
    }
    // Set only after the recorder has started, so a failed start leaves the camera free for
    // another try.
    m_animState = ANIM_RECORDING;
    return true;
}

void CGameCamera::StopRecordingAndSave()
{
    // A playing path ends by itself, with its rig restored.
    if (m_animState == ANIM_PLAYING)
    {
        PrintConsole("%s", KTEXT("[아직 save중이거나 load 중임] Save Failed"));
        return;
    }
    if (m_animState == ANIM_RECORDING)
        m_recorder.StopAndSave();
    m_animState = ANIM_NONE;
}

bool CGameCamera::LoadAnimationFile(const char* fileName)
{
    if (m_animState != ANIM_NONE)
    {
        PrintConsole("%s", KTEXT("[아직 save중이거나 load 중임] Load Failed"));
        return false;
    }
    if (!m_player.LoadBinary(fileName, *this))
    {
        PrintConsole("%s", "Load Failed");
        return false;
    }
    // The loaded path takes over at the next Update.
    m_animState = ANIM_PLAYING;
    return true;
}

bool CGameCamera::LoadAnimationTextFile(const char* fileName)
{
    if (m_animState != ANIM_NONE)
    {
        PrintConsole("%s", KTEXT("[아직 save중이거나 load 중임] Load Failed"));
        return false;
    }
    if (!m_player.LoadText(fileName, *this))
    {
        PrintConsole("%s", "Load Failed");
        return false;
    }
    m_animState = ANIM_PLAYING;
    return true;
}

void CGameCamera::EndPlayback()
{
    // A call during recording changes nothing, so the recording goes on.
    if (m_animState == ANIM_PLAYING)
        m_animState = ANIM_NONE;
}
