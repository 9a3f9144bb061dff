/*
 * An orbit camera: target, yaw, pitch and distance are the state, and UpdateTransform derives
 * position and direction from them and places the engine camera. Most setters change only the
 * state, so a caller must run UpdateTransform for the view to follow; lens changes go through
 * UpdateFrustum. The desired yaw and distance are goals that StepYaw and StepDistance approach
 * over time. Free look works the other way round, deriving the orbit from position and direction.
 * The engine camera exists from Init on, and methods that need it check for it.
 */
#include "client/render/Camera.h"

#include "client/render/PortalClip.h"
#include "client/util/MathUtil.h"
#include "client/util/StringUtil.h"

#include <algorithm>
#include <cmath>

float g_maxCameraDistance = 2400.0f;
float g_minCameraDistance = 3.5f;

namespace
{
const float CAMERA_PI = 3.14159265f;
const float CAMERA_TWO_PI = CAMERA_PI * 2.0f;
const float CAMERA_HALF_PI = CAMERA_PI * 0.5f;

float CameraClampDistance(float distance)
{
    return std::min(std::max(distance, g_minCameraDistance), g_maxCameraDistance);
}
} // namespace

float ClampPitch(float pitch)
{
    // One degree short of vertical, 89 degrees. At 90 the view would be parallel to the up vector
    // (0, 0, 1) that UpdateTransform faces the target with.
    const float limit = CAMERA_HALF_PI - CAMERA_PI / 180.0f;
    if (pitch > limit)
        pitch = limit;
    if (pitch < -limit)
        pitch = -limit;
    return pitch;
}

CCamera::CCamera()
    : m_target(0, 0, 0),
      m_yaw(0.0f),
      m_pitch(0.7853982f),
      m_distance(g_maxCameraDistance),
      m_desiredDistance(g_maxCameraDistance),
      m_desiredYaw(0.0f),
      m_savedTarget(0, 0, 0),
      m_savedDistance(g_maxCameraDistance),
      m_savedYaw(0.0f),
      m_savedPitch(0.7853982f),
      m_position(0, 0, 0),
      m_direction(0, 1, 0),
      m_bOrthographic(false),
      m_near(0.05f),
      m_far(5000.0f),
      m_fov(CAMERA_PI * 90.0f / 180.0f),
      m_aspect(800.0f / 600.0f),
      m_width(800.0f),
      m_height(600.0f),
      m_clipDepth(0.0f),
      m_lastPointerX(0.0f),
      m_lastPointerY(0.0f),
      m_dragAnchor(0, 0, 0),
      m_nearCornerDistance(0.0f)
{
    m_nearCornerDistance = ComputeNearCornerDistance();
}

CCamera::~CCamera() = default;

void CCamera::Init()
{
    // A second call changes nothing. The first one brings over whatever was set before the engine
    // camera existed.
    if (m_spCamera)
        return;
    m_spCamera = new NiCamera;
    UpdateFrustum();
    UpdateTransform();
}

void CCamera::SetFOV(float fov)
{
    m_fov = fov;
    UpdateFrustum();
}

void CCamera::SetNearFar(float nearPlane, float farPlane)
{
    m_near = nearPlane;
    m_far = farPlane;
    UpdateFrustum();
}

void CCamera::SetScreenSize(float width, float height)
{
    m_width = width;
    m_height = height;
    // A zero height, as a minimized window may give, keeps the last aspect instead of dividing by
    // zero.
    m_aspect = height != 0.0f ? width / height : m_aspect;
    UpdateFrustum();
}

void CCamera::SetYaw(float yaw)
{
    m_yaw = m_desiredYaw = WrapIntoRange(yaw, CAMERA_TWO_PI);
}

void CCamera::SetDesiredYaw(float yaw)
{
    m_desiredYaw = WrapIntoRange(yaw, CAMERA_TWO_PI);
    // Moves the current yaw by a full turn when the goal is more than half a turn away, so StepYaw
    // takes the short way. From 0.1 to 6.2 the yaw becomes 6.383 and then falls by 0.183 instead
    // of rising by 6.1. The yaw can thus lie outside one turn until it arrives.
    if (std::fabs(m_yaw - m_desiredYaw) > CAMERA_PI)
        m_yaw = m_desiredYaw < m_yaw ? m_yaw - CAMERA_TWO_PI : m_yaw + CAMERA_TWO_PI;
}

void CCamera::SetDistance(float distance)
{
    m_distance = CameraClampDistance(distance);
}

void CCamera::SetDesiredDistance(float distance)
{
    m_desiredDistance = CameraClampDistance(distance);
}

void CCamera::StepDistance(float dt)
{
    if (m_distance == m_desiredDistance)
        return;
    // 120 units a second: a frame of 0.05 seconds moves 6. The last, shorter step lands exactly on
    // the goal, which the equality test above relies on.
    const float step = dt * 120.0f;
    if (std::fabs(m_distance - m_desiredDistance) > step)
        m_distance += m_desiredDistance > m_distance ? step : -step;
    else
        m_distance = m_desiredDistance;
}

void CCamera::StepYaw(float dt)
{
    if (m_yaw == m_desiredYaw)
        return;
    const float d = std::fabs(m_yaw - m_desiredYaw);
    // The turn slows as it nears the goal: half a turn away it runs at 2 radians a second. Below
    // about 0.61 radians the floor of 0.39 takes over, without which it would creep and not
    // arrive.
    const float rate = std::max(2.0f * d / CAMERA_PI, 0.39f);
    const float step = dt * rate;
    if (step < d)
        m_yaw += m_desiredYaw > m_yaw ? step : -step;
    else
        m_yaw = m_desiredYaw;
}

// The distance from the eye to a corner of the near plane. With the default lens the half height
// is 0.05 and the half width 0.0667, giving about 0.097.
float CCamera::ComputeNearCornerDistance() const
{
    const float h = m_near * std::tan(m_fov * 0.5f);
    const float w = h * m_aspect;
    return std::sqrt(m_near * m_near + h * h + w * w);
}

void CCamera::UpdateFrustum()
{
    m_nearCornerDistance = ComputeNearCornerDistance();
    if (!m_spCamera)
        return;
    const float t = std::tan(m_fov * 0.5f);
    float top = t;
    float w = t * m_aspect;
    if (m_bOrthographic)
    {
        // A parallel view has no perspective to show distance, so its size follows it: at 90
        // degrees and distance 100 the half height is 100. A changed distance therefore needs this
        // method run again.
        top = t * m_distance;
        w = top * m_aspect;
    }
    m_spCamera->SetViewFrustum(NiFrustum(-w, w, top, -top, m_near, m_far, m_bOrthographic));
    m_spCamera->SetViewport(NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
}

void CCamera::UpdateTransform()
{
    // The unit vector from the target to the camera. Yaw 0 and pitch 0 give (0, -1, 0): at
    // distance 10 the camera stands at y = -10 from the target and looks along +y. A positive
    // pitch raises it.
    const NiPoint3 v(std::sin(m_yaw) * std::cos(m_pitch), -std::cos(m_yaw) * std::cos(m_pitch), std::sin(m_pitch));
    m_direction = NiPoint3(-v.x, -v.y, -v.z);
    m_position = m_target + v * m_distance;
    if (!m_spCamera)
        return;
    m_spCamera->SetTranslate(m_position);
    // Brings the new translation into the world transform before the facing is worked out from it;
    // the second Update does the same for the rotation.
    m_spCamera->Update(0.0f, false);
    m_spCamera->FaceWorldPoint(m_target, NiPoint3(0, 0, 1));
    m_spCamera->Update(0.0f, false);
}

void CCamera::GetWorldDirection(NiPoint3& direction) const
{
    direction = m_spCamera ? m_spCamera->GetWorldDirection() : m_direction;
}

void CCamera::GetWorldRightVector(NiPoint3& right) const
{
    right = m_spCamera ? m_spCamera->GetWorldRightVector() : NiPoint3(1, 0, 0);
}

bool CCamera::WorldToScreen(const NiPoint3& point, float& x, float& y) const
{
    if (!m_spCamera)
        return false;
    const bool inside = m_spCamera->ProjectToPort(point, x, y, 0.00001f);
    // The port runs from 0 to 1 with y upward, the screen in pixels with y downward. Both values
    // are converted even when the point is outside; without a camera they are left untouched.
    x *= m_width;
    y = (1.0f - y) * m_height;
    return inside;
}

void CCamera::ScreenPointToRay(float px, float py, NiPoint3& origin, NiPoint3& direction) const
{
    if (!m_spCamera)
        return;
    const NiFrustum& f = m_spCamera->GetViewFrustum();
    // Maps pixel 0 to the left edge and pixel width - 1 to the right one: at width 800, 0 gives
    // -right and 799 gives +right. This counts on the symmetric frustum UpdateFrustum sets.
    const float u = (px / (m_width - 1.0f) - 0.5f) * 2.0f * f.m_fRight;
    const float v = (1.0f - py / (m_height - 1.0f) - 0.5f) * 2.0f * f.m_fTop;
    m_spCamera->MakePickRay(u, v, origin, direction);
}

NiPoint3 CCamera::PickOnViewPlane(float px, float py) const
{
    NiPoint3 origin(0, 0, 0), direction(0, 0, 0);
    ScreenPointToRay(px, py, origin, direction);
    // The plane through the target, square to the view direction. The hit starts at the target,
    // which stays the answer if the intersection writes nothing.
    const D3DXPLANE plane(m_direction.x, m_direction.y, m_direction.z, -m_target.Dot(m_direction));
    D3DXVECTOR3 hit(m_target.x, m_target.y, m_target.z);
    IntersectRayPlane(plane, D3DXVECTOR3(origin.x, origin.y, origin.z),
                      D3DXVECTOR3(direction.x, direction.y, direction.z), hit, 100000.0f);
    return NiPoint3(hit.x, hit.y, hit.z);
}

void CCamera::Drag(float x, float y, int32_t mode)
{
    const float dx = x - m_lastPointerX;
    const float dy = y - m_lastPointerY;
    if (mode == 1)
    {
        // 200 pixels turn the view by one radian.
        m_yaw -= dx / 200.0f;
        m_pitch = ClampPitch(m_pitch + dy / 200.0f);
        m_yaw = WrapIntoRange(m_yaw, CAMERA_TWO_PI);
        UpdateTransform();
    }
    else if (mode == 2)
    {
        const NiPoint3 p = PickOnViewPlane(x, y);
        // Shifts the target so that the point grabbed in BeginDrag is under the pointer again. The
        // anchor stays valid from one move to the next, because only the position changes and not
        // the orientation.
        m_target = m_target - (p - m_dragAnchor);
        UpdateTransform();
    }
    else if (mode == 3)
    {
        // 800 pixels cover the largest distance: with 2400, dragging down by 80 moves the camera
        // back by 240.
        SetDistance(dy * g_maxCameraDistance / 800.0f + m_distance);
        UpdateTransform();
    }
    m_lastPointerX = x;
    m_lastPointerY = y;
}

void CCamera::BeginDrag(float x, float y, int32_t mode)
{
    // Kept for RestoreSaved, which can undo the whole drag.
    m_savedTarget = m_target;
    m_savedDistance = m_distance;
    m_savedYaw = m_yaw;
    m_savedPitch = m_pitch;
    if (mode == 2)
    {
        m_dragAnchor = PickOnViewPlane(x, y);
        UpdateTransform();
    }
    // Without this the first Drag would measure its movement from wherever the pointer was last
    // recorded.
    SetLastPointer(x, y);
}

void CCamera::SetLastPointer(float x, float y)
{
    m_lastPointerX = x;
    m_lastPointerY = y;
}

void CCamera::RestoreSaved()
{
    m_target = m_savedTarget;
    // The goal is set as well, or StepDistance would carry the camera away from the restored
    // distance.
    m_distance = m_desiredDistance = m_savedDistance;
    m_yaw = m_savedYaw;
    m_pitch = m_savedPitch;
    UpdateTransform();
}

void CCamera::SetClipDepth(float d)
{
    const float range = m_far - m_near;
    // The projected depth of a point at distance d, negated: 0 at the near plane and -1 at the far
    // plane. d must not be 0, and near and far must differ.
    m_clipDepth = -(d * m_far / range - m_far * m_near / range) / d;
}

void CCamera::CopySettings(CCamera& other) const
{
    other.SetDistance(m_distance);
    other.m_target = m_target;
    other.m_yaw = other.m_desiredYaw = m_yaw;
    other.SetPitch(m_pitch);
    other.m_bOrthographic = m_bOrthographic;
    // Comes after the distance and the projection kind because it rebuilds the frustum from them.
    // The other camera keeps its own clip planes and screen size.
    other.SetFOV(m_fov);
    other.UpdateTransform();
}

void CCamera::SetFrustumRect(float left, float top, float right, float bottom)
{
    if (!m_spCamera)
        return;
    const float t = std::tan(m_fov * 0.5f);
    float halfHeight = t;
    float halfWidth = t * m_aspect;
    if (m_bOrthographic)
    {
        halfHeight = t * m_distance;
        halfWidth = halfHeight * m_aspect;
    }
    // The pixel mapping of ScreenPointToRay applied to the rectangle's edges, giving an off-centre
    // frustum that shows just that part of the screen. It lasts until the next UpdateFrustum.
    const float l = (left / (m_width - 1.0f) - 0.5f) * 2.0f * halfWidth;
    const float r = (right / (m_width - 1.0f) - 0.5f) * 2.0f * halfWidth;
    const float tp = (1.0f - top / (m_height - 1.0f) - 0.5f) * 2.0f * halfHeight;
    const float b = (1.0f - bottom / (m_height - 1.0f) - 0.5f) * 2.0f * halfHeight;
    m_spCamera->SetViewFrustum(NiFrustum(l, r, tp, b, m_near, m_far, m_bOrthographic));
}

void CCamera::ZoomBy(int32_t sign, float step)
{
    if (sign > 0)
        SetDistance(m_distance - 2.0f * step);
    else if (sign < 0)
        SetDistance(m_distance + 2.0f * step);
}

void CCamera::ZoomDesired(int32_t sign, float step)
{
    if (sign > 0)
        SetDesiredDistance(m_desiredDistance - 2.0f * step);
    else if (sign < 0)
        SetDesiredDistance(m_desiredDistance + 2.0f * step);
}

void CCamera::RotateBy(float dx, float dy)
{
    // 100 pixels are one radian. The goal moves along, so StepYaw does not pull the view back.
    m_yaw = m_desiredYaw = WrapIntoRange(m_yaw - dx / 100.0f, CAMERA_TWO_PI);
    m_pitch = ClampPitch(m_pitch + dy / 100.0f);
}

void CCamera::UpdateFreeLook()
{
    const NiPoint3 direction = m_direction;
    // The clamp keeps rounding from pushing the value outside asin's range, which would give NaN.
    m_pitch = ClampPitch(std::asin(std::clamp(-direction.z, -1.0f, 1.0f)));
    // A direction straight up or down keeps the yaw it had.
    const float horizontal = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (horizontal > 0.00001f)
        m_yaw = m_desiredYaw = DirectionToAngle(-direction.x / horizontal, -direction.y / horizontal);
    // Places the target ahead of the standing camera, so that a later orbit move starts from this
    // view.
    m_target = m_position + direction * m_distance;
    if (!m_spCamera)
        return;
    m_spCamera->SetTranslate(m_position);
    m_spCamera->Update(0.0f, false);
    m_spCamera->FaceWorldPoint(m_position + direction * 10000.0f, NiPoint3(0, 0, 1));
    m_spCamera->Update(0.0f, false);
}

void CCamera::FreeLookBy(float dx, float dy)
{
    // The heading the camera looks along is the orbit's yaw turned by half a turn.
    const float heading = m_yaw - dx / 300.0f + CAMERA_PI;
    const float pitch = ClampPitch(m_pitch + dy / 200.0f);
    // With no movement this gives back the direction UpdateTransform derives: half a turn flips
    // the signs of sine and cosine, and the pitch enters negated.
    m_direction = NiPoint3(std::sin(heading) * std::cos(pitch), -std::cos(heading) * std::cos(pitch), -std::sin(pitch));
    UpdateFreeLook();
}

void CCamera::Zoom(int32_t sign)
{
    ZoomBy(sign, 10.0f);
    UpdateTransform();
}

void CCamera::Rotate(float dx, float dy)
{
    RotateBy(dx, dy);
    UpdateTransform();
}

void CCamera::ZoomAndRotate(int32_t sign, float dx, float dy)
{
    ZoomBy(sign, 10.0f);
    RotateBy(dx, dy);
    UpdateTransform();
}

namespace
{
void CameraSetView(CCamera& camera, float yaw, float pitch, bool orthographic)
{
    camera.SetYaw(yaw);
    camera.SetPitch(pitch);
    camera.SetOrthographic(orthographic);
    // Must follow the change of projection kind, which decides how the frustum is built.
    camera.UpdateFrustum();
    camera.UpdateTransform();
}
} // namespace

void CCamera::SetTopView()
{
    CameraSetView(*this, 0.0f, CAMERA_HALF_PI, true);
}

void CCamera::SetFrontView()
{
    CameraSetView(*this, 0.0f, 0.0f, true);
}

void CCamera::SetSideView()
{
    // Three quarters of a turn: the sine is -1, so the camera stands on the -x side and looks
    // along +x.
    CameraSetView(*this, 4.712389f, 0.0f, true);
}

void CCamera::SetPerspective()
{
    // Passing the current yaw through SetYaw also makes it the goal, which ends a turn still under
    // way.
    CameraSetView(*this, m_yaw, m_pitch, false);
}

void CCamera::SetOrthographicView()
{
    CameraSetView(*this, m_yaw, m_pitch, true);
}
