#pragma once
// The render layer's orbit camera: a target point, a yaw, a pitch and a distance place an
// engine camera on the orbit, looking at the target with the world up (0, 0, 1). It also
// owns the projection (vertical field of view, near and far, screen size, orthographic
// flag) and converts between world points and screen pixels.
//
// Orbit: v = (sin yaw cos pitch, -cos yaw cos pitch, sin pitch); position = target +
// distance v. At yaw 0 and pitch 0 the camera stands on the -y side of the target.
#include "engine/main/NiCamera.h"

#include <cstdint>

// Every distance the camera stores lies between these (the application sets them by its
// display mode).
extern float g_maxCameraDistance;
extern float g_minCameraDistance;

// The pitch limited to 89 degrees either way.
float ClampPitch(float pitch);

class CCamera
{
public:
    CCamera();
    virtual ~CCamera();
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    // Makes the engine camera when there is none and places it.
    void Init();

    void SetFOV(float fov);
    void SetNearFar(float nearPlane, float farPlane);
    void SetScreenSize(float width, float height);
    // Takes effect at the next UpdateFrustum.
    void SetOrthographic(bool orthographic) { m_bOrthographic = orthographic; }
    void SetTarget(const NiPoint3& target) { m_target = target; }
    void SetTargetXYZ(float x, float y, float z) { m_target = NiPoint3(x, y, z); }
    void SetPosition(const NiPoint3& position) { m_position = position; }
    void SetPositionXYZ(float x, float y, float z) { m_position = NiPoint3(x, y, z); }
    void SetDirection(float x, float y, float z) { m_direction = NiPoint3(x, y, z); }
    void SetYaw(float yaw);
    // Also moves the yaw by a turn when that makes StepYaw turn the short way.
    void SetDesiredYaw(float yaw);
    void SetPitch(float pitch) { m_pitch = ClampPitch(pitch); }
    void SetDistance(float distance);
    void SetDesiredDistance(float distance);

    void StepDistance(float dt);
    void StepYaw(float dt);
    void StepPitch(float) {}

    void UpdateFrustum();
    void UpdateTransform();

    void GetWorldDirection(NiPoint3& direction) const;
    void GetWorldRightVector(NiPoint3& right) const;
    // Pixels, y downwards; false when the point is not in front of the camera or outside it.
    bool WorldToScreen(const NiPoint3& point, float& x, float& y) const;
    void ScreenPointToRay(float px, float py, NiPoint3& origin, NiPoint3& direction) const;
    // The point under the pixel on the plane through the target facing the camera.
    NiPoint3 PickOnViewPlane(float px, float py) const;

    // Mode 1 rotates, 2 pans, 3 zooms; the pointer position is kept for the next step.
    void Drag(float x, float y, int32_t mode);
    void BeginDrag(float x, float y, int32_t mode);
    void SetLastPointer(float x, float y);
    void RestoreSaved();
    // The negated post-projection depth of a point at view distance d (near and far of now).
    void SetClipDepth(float d);

    void CopySettings(CCamera& other) const;
    void SetFrustumRect(float left, float top, float right, float bottom);
    void ZoomBy(int32_t sign, float step);
    void ZoomDesired(int32_t sign, float step);
    void RotateBy(float dx, float dy);
    void Zoom(int32_t sign);
    void Rotate(float dx, float dy);
    void ZoomAndRotate(int32_t sign, float dx, float dy);
    // Free look: the position stays and the camera looks along its direction (SetDirection);
    // yaw, pitch and the target follow from it.
    void UpdateFreeLook();
    // Turns the free-look direction by pointer steps (dx / 300 in yaw, dy / 200 in pitch).
    void FreeLookBy(float dx, float dy);
    void SetTopView();
    void SetFrontView();
    void SetSideView();
    void SetPerspective();
    void SetOrthographicView();

    NiCamera* GetNiCamera() const { return m_spCamera; }
    const NiPoint3& GetTarget() const { return m_target; }
    const NiPoint3& GetPosition() const { return m_position; }
    const NiPoint3& GetDirection() const { return m_direction; }
    float GetYaw() const { return m_yaw; }
    float GetDesiredYaw() const { return m_desiredYaw; }
    float GetPitch() const { return m_pitch; }
    float GetDistance() const { return m_distance; }
    float GetDesiredDistance() const { return m_desiredDistance; }
    bool IsOrthographic() const { return m_bOrthographic; }
    float GetNear() const { return m_near; }
    float GetFar() const { return m_far; }
    float GetFOV() const { return m_fov; }
    float GetAspect() const { return m_aspect; }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    int32_t GetScreenWidth() const { return static_cast<int32_t>(m_width); }
    int32_t GetScreenHeight() const { return static_cast<int32_t>(m_height); }
    float GetClipDepth() const { return m_clipDepth; }
    float GetNearCornerDistance() const { return m_nearCornerDistance; }

protected:
    float ComputeNearCornerDistance() const;

    NiCameraPtr m_spCamera;
    NiPoint3 m_target;
    float m_yaw;
    float m_pitch;
    float m_distance;
    float m_desiredDistance;
    float m_desiredYaw;
    NiPoint3 m_savedTarget;
    float m_savedDistance;
    float m_savedYaw;
    float m_savedPitch;
    NiPoint3 m_position;
    NiPoint3 m_direction;
    bool m_bOrthographic;
    float m_near;
    float m_far;
    float m_fov;
    float m_aspect;
    float m_width;
    float m_height;
    float m_clipDepth;
    float m_lastPointerX;
    float m_lastPointerY;
    NiPoint3 m_dragAnchor;
    float m_nearCornerDistance;
};
