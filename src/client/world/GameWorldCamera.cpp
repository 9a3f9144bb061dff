// The world's side of the camera: turning with a mouse drag in the world, the wheel's zoom, the
// camera's height above the player and the camera's update each frame; and the keep-alive ping.
#include "client/world/GameWorldCamera.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/input/InputDevice.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/Pc.h"
#include "client/objects/PcState.h"
#include "client/scene/SceneObject.h"
#include "client/streaming/DynamicModelRootNode.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "platform/input/Cursor.h"
#include "platform/os/Log.h"
#include "platform/os/Window.h"
#include "platform/os/Time.h"
#include "platform/os/AsyncKeyState.h"
#include "client/net/ClientPackets.h"

#include <algorithm>

// Holds the origin until ProcessCamera first finds a camera. A frame without a camera returns
// early and leaves the value of the last update here.
NiPoint3 g_cameraPosition(0.0f, 0.0f, 0.0f);
bool CGameWorld::ms_bCameraFollowPlayer = true;

namespace
{
// Mouse buttons: state 2 is pressed in this frame, above it held.
constexpr int32_t WORLD_CAMERA_PRESSED = 2;
constexpr float WORLD_CAMERA_ZOOM_STEP = 3.0f;
// Up to this distance the extra height counts in full. It is also the lower end of the zoom range,
// so CameraHeightStep divides only when the maximum lies above it.
constexpr float WORLD_CAMERA_NEAR_ZOOM = 6.1f;
constexpr float WORLD_CAMERA_HEIGHT_RATE = 8.0f;
constexpr float WORLD_CAMERA_DEFAULT_HEIGHT = 13.5f;
constexpr float WORLD_KEEP_ALIVE_SECONDS = 20.0f;
constexpr int WORLD_PACKET_PING = 106;
constexpr int WORLD_PACKET_STOPPED = 153;
constexpr float WORLD_FREE_CAMERA_SPEED = 10.0f;
// The turn steps are added once per frame while a key is down and are not scaled by dt, unlike the
// movement.
constexpr float WORLD_FREE_CAMERA_YAW_STEP = 0.0025f;
constexpr float WORLD_FREE_CAMERA_PITCH_STEP = 0.0033333f;
constexpr uint32_t WORLD_FREE_CAMERA_REPORT_MS = 1000;

// The high bit of GetAsyncKeyState says the key is down now. The mask drops the low bit, so a held
// key answers true in each frame.
bool WorldCameraKey(int key)
{
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}
} // namespace

// Flies m_freeCamera.position by the keyboard and hands it to the camera as its target.
// ProcessCamera calls this before camera->Update, so the new target counts in the same frame.
// playerRoot matters only at the first start and on R.
void CGameWorld::UpdateFreeCamera(CCamera* camera, const NiPoint3& playerRoot, float dt)
{
    if (!camera)
        return;
    SFreeCamera& free = m_freeCamera;
    // The speed is not restored here: R brings back the place and the turn steps but keeps the
    // speed reached so far.
    if (!free.started || WorldCameraKey('R'))
    {
        free.started = true;
        free.position = playerRoot;
        free.yawStep = WORLD_FREE_CAMERA_YAW_STEP;
        free.pitchStep = WORLD_FREE_CAMERA_PITCH_STEP;
    }
    // One percent per frame, compounding: 60 frames held give about 1.8 times the speed. Control
    // divides by the same factor, so as many frames bring it back.
    if (WorldCameraKey(static_cast<int>(VK_SHIFT)))
        free.speed *= 1.01f;
    if (WorldCameraKey(static_cast<int>(VK_CONTROL)))
        free.speed /= 1.01f;
    if (WorldCameraKey('O'))
    {
        free.yawStep += WORLD_FREE_CAMERA_YAW_STEP / 10.0f;
        free.pitchStep += WORLD_FREE_CAMERA_PITCH_STEP / 10.0f;
    }
    if (WorldCameraKey('L'))
    {
        free.yawStep -= WORLD_FREE_CAMERA_YAW_STEP / 10.0f;
        free.pitchStep -= WORLD_FREE_CAMERA_PITCH_STEP / 10.0f;
    }
    // Both directions are read before the turning keys are applied below, so this frame's movement
    // follows the view as it was on entry.
    NiPoint3 right, forward;
    camera->GetWorldRightVector(right);
    camera->GetWorldDirection(forward);
    const float step = free.speed * dt;
    if (WorldCameraKey('A'))
        free.position -= right * step;
    if (WorldCameraKey('D'))
        free.position += right * step;
    if (WorldCameraKey('W'))
        free.position += forward * step;
    if (WorldCameraKey('S'))
        free.position -= forward * step;
    if (WorldCameraKey('Q'))
        free.position += NiPoint3(0.0f, 0.0f, 1.0f) * step;
    if (WorldCameraKey('E'))
        free.position -= NiPoint3(0.0f, 0.0f, 1.0f) * step;
    float pitch = camera->GetPitch();
    float yaw = camera->GetYaw();
    if (WorldCameraKey('G'))
        pitch -= free.pitchStep;
    if (WorldCameraKey('T'))
        pitch += free.pitchStep;
    if (WorldCameraKey('H'))
        yaw += free.yawStep;
    if (WorldCameraKey('F'))
        yaw -= free.yawStep;
    camera->SetYaw(yaw);
    camera->SetPitch(pitch);
    camera->SetTarget(free.position);
    // The server hears where the camera is, as a stop of the character, once a second.
    const uint32_t now = timeGetTime();
    // The unsigned difference stays right when timeGetTime wraps past zero: a last report at
    // 0xFFFFFF00 and now at 0x200 give 0x300, 768 ms, so no report is due yet.
    if (now - free.lastReport < WORLD_FREE_CAMERA_REPORT_MS)
        return;
    // Stored before the network is checked, so without a connection or game info the next attempt
    // also waits a full second.
    free.lastReport = now;
    CNetworkMgr* net = CNetworkMgr::Get();
    const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    if (!net || !info)
        return;
    SMoveInfo stop;
    stop.time = static_cast<uint32_t>(info->GetServerTimeWithLatency());
    stop.x = free.position.x;
    stop.y = free.position.y;
    stop.z = free.position.z;
    stop.vdx = 1.0f;
    stop.vdy = 0.0f;
    stop.vdz = 0.0f;
    stop.stopFlag = 0;
    // The packet gets the address of a local record, which is valid only until this function
    // returns.
    net->SendPacket(WORLD_PACKET_STOPPED, reinterpret_cast<intptr_t>(&stop));
}

// Input changes yaw, pitch and the wanted distance first, then the target is set, and Update comes
// last to work from all of them. Copying the position before Update would publish the previous
// frame's eye.
void CGameWorld::ProcessCamera(float dt, bool mouseOverUI, bool pressedOutside)
{
    CGameApp* app = CGameApp::Get();
    CGameCamera* camera = app ? app->GetCamera() : nullptr;
    if (!camera)
        return;
    CInputDevice::SMouse* mouse = CInputDevice::GetMouse();
    if (mouse && pressedOutside)
    {
        const int32_t left = mouse->m_buttonState[0];
        const int32_t right = mouse->m_buttonState[1];
        // Keeps the cursor's place at the press. The flag stops a second button, pressed during
        // the drag, from replacing it.
        if ((left == WORLD_CAMERA_PRESSED || right == WORLD_CAMERA_PRESSED) && !m_bCameraDragStarted)
        {
            m_bCameraDragStarted = true;
            m_cameraDragX = static_cast<int32_t>(mouse->m_cursorX);
            m_cameraDragY = static_cast<int32_t>(mouse->m_cursorY);
        }
        if (left >= WORLD_CAMERA_PRESSED || right >= WORLD_CAMERA_PRESSED)
        {
            // With a mouse speed of 1, a movement of 30 across gives 30 / 300 * 0.9 = 0.09 of yaw,
            // and 40 down gives 40 / 400 * 0.8 = 0.08 of pitch.
            const float speed = app->GetMouseSpeed();
            const float dYaw = (static_cast<float>(mouse->m_x) / 300.0f) * (speed * 0.9f);
            const float dPitch = (static_cast<float>(mouse->m_y) / 400.0f) * (speed * 0.8f);
            // A click without movement does not count as turning, so the cursor stays visible. A
            // hold whose press was not seen here still turns the camera, but has no stored place
            // to pin the cursor to.
            if ((dYaw != 0.0f || dPitch != 0.0f) && m_bCameraDragStarted)
                m_bCameraTurning = true;
            camera->SetYaw(camera->GetYaw() - dYaw);
            camera->SetPitch(camera->GetPitch() + dPitch);
        }
    }
    else
    {
        m_bCameraDragStarted = false;
        m_bCameraTurning = false;
    }
    if (UIManager* ui = UIManager::Get())
    {
        if (m_bCameraTurning)
        {
            // Put back in each turning frame, so a long drag does not run into the screen's edge
            // and the cursor reappears where it was pressed.
            SetCursorPos(m_cameraDragX, m_cameraDragY);
            ui->ShowCursor(false);
        }
        else
        {
            ui->ShowCursor(true);
        }
    }
    // Only the sign of the wheel's movement counts: a large value in one frame still asks for one
    // step.
    if (mouse && !mouseOverUI && mouse->m_z != 0)
        camera->ZoomDesired(mouse->m_z > 0 ? 1 : -1, WORLD_CAMERA_ZOOM_STEP);

    // Each call eases m_fCameraExtraHeight onward, so it runs once a frame, and also while the
    // free camera ignores the result.
    const float height = GetCameraHeight(dt);
    // The free camera (the switch off) keeps its own target. The camera follows the player's
    // model root node, which carries its place in the world (the model below it sits at the
    // root's origin).
    CSceneObject* body = m_pPlayer ? m_pPlayer->GetSceneObject() : nullptr;
    // When following is on but the player has no scene object, neither branch runs and the camera
    // keeps its last target.
    if (ms_bCameraFollowPlayer && body)
        camera->SetTargetFromObject(body->GetDynamicModelRootNode(), height);
    else if (!ms_bCameraFollowPlayer)
    {
        const NiNode* root = body ? body->GetDynamicModelRootNode() : nullptr;
        UpdateFreeCamera(camera, root ? root->GetTranslate() : *GetPlayerPosition(), dt);
    }
    camera->Update(dt, &m_collisionManager, true);
    g_cameraPosition = camera->GetPosition();
}

// The caller keeps extra between frames, as the easing continues from it. Null info returns before
// touching it.
float CameraHeightStep(const STallInfo* tall, int32_t vehicleType, bool sitting, float distance, float maxDistance,
                       float dt, float& extra)
{
    if (!tall)
    {
        KASSERT_TEXT(false, "cameraTallInfo");
        return WORLD_CAMERA_DEFAULT_HEIGHT;
    }
    float base = tall->defaultTall;
    float alternative = tall->sitDec;
    if (vehicleType >= 0)
    {
        // A ride kind past the table's keeps the height on foot, reported once.
        if (vehicleType < pcCameraTall::maxRide)
        {
            // The base switches at once on mounting; only the extra part is eased. Sitting on a
            // ride aims at no extra height.
            base = tall->rideTall[vehicleType];
            alternative = 0.0f;
        }
        else
        {
            OS_LOG_ONCE(OsLogLevel::Debug, "vehicleType < pcCameraTall::maxRide: %d", vehicleType);
        }
    }
    // With a maximum of 16.1, a distance of 11.1 gives 1 - 5 / 10 = 0.5. A maximum of 6.1 or less
    // keeps the share at 1 and avoids dividing by zero.
    float zoom = 1.0f;
    if (maxDistance > WORLD_CAMERA_NEAR_ZOOM)
        zoom = 1.0f - std::max(0.0f, distance - WORLD_CAMERA_NEAR_ZOOM) / (maxDistance - WORLD_CAMERA_NEAR_ZOOM);
    const float target = zoom * (sitting ? alternative : tall->eyeAdd);
    // The clamps stop at the target instead of swinging around it: from 1.0 toward 1.2 with dt
    // 0.05 the step is 0.4, and the result is 1.2, not 1.4.
    const float step = WORLD_CAMERA_HEIGHT_RATE * dt;
    if (extra < target)
        extra = std::min(target, extra + step);
    else if (extra > target)
        extra = std::max(target, extra - step);
    return extra + base;
}

float CGameWorld::GetCameraHeight(float dt)
{
    CPc* pc = m_pPlayer ? static_cast<CPc*>(::DynamicCast(&CPc::ms_RTTI, m_pPlayer)) : nullptr;
    // Before the player exists (no map loaded yet) there is no shape to look up.
    if (!pc)
        return WORLD_CAMERA_DEFAULT_HEIGHT;
    const STallInfo* tall =
        pc && CGameInfo::Exists() ? CGameInfo::Get()->GetTallInfo(pc->GetTribeGenderType()) : nullptr;
    CGameCamera* camera = CGameApp::Get() ? CGameApp::Get()->GetCamera() : nullptr;
    // Without a camera the distance 0 gives the full zoom share.
    const float distance = camera ? camera->GetDistance() : 0.0f;
    return CameraHeightStep(tall, pc ? pc->GetVehicleId() : -1, pc && pc->GetFsm().GetStateId() == CST_SIT_DOWN,
                            distance, g_maxCameraDistance, dt, m_fCameraExtraHeight);
}

void CGameWorld::ProcessKeepAlive(float dt)
{
    m_fKeepAliveTime += dt;
    if (m_fKeepAliveTime < WORLD_KEEP_ALIVE_SECONDS)
        return;
    // Starts again from zero, dropping any time beyond the 20 seconds, and does so even when there
    // is no connection to send on.
    m_fKeepAliveTime = 0.0f;
    if (CNetworkMgr* net = CNetworkMgr::Get())
        net->SendPacket(WORLD_PACKET_PING);
}
