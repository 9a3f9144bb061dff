#pragma once
#include "engine/main/NiPoint3.h"

#include <cstdint>
// The render layer's camera.

class CCamera
{
public:
    virtual ~CCamera() = default;

    void SetOrthographic(bool orthographic) { m_bOrthographic = orthographic; }
    bool IsOrthographic() const { return m_bOrthographic; }
    void SetPitch(float pitch) { m_pitch = pitch; }
    void SetNearFar(float nearPlane, float farPlane)
    {
        m_near = nearPlane;
        m_far = farPlane;
    }
    void SetFOV(float fov) { m_fov = fov; }
    void SetScreenSize(int32_t width, int32_t height)
    {
        m_screenWidth = width;
        m_screenHeight = height;
    }
    void SetReferenceDepth(float depth) { m_referenceDepth = depth; }
    float GetPitch() const { return m_pitch; }
    float GetNear() const { return m_near; }
    float GetFar() const { return m_far; }
    float GetFOV() const { return m_fov; }
    int32_t GetScreenWidth() const { return m_screenWidth; }
    int32_t GetScreenHeight() const { return m_screenHeight; }
    float GetReferenceDepth() const { return m_referenceDepth; }
    // The camera's world position and right axis; a camera with an engine camera reads them
    // from its node, else they are the ones last set.
    void SetWorldFrame(const NiPoint3& position, const NiPoint3& right)
    {
        m_kWorldPosition = position;
        m_kWorldRight = right;
    }
    virtual NiPoint3 GetPosition() const { return m_kWorldPosition; }
    virtual NiPoint3 GetWorldRightVector() const { return m_kWorldRight; }

private:
    bool m_bOrthographic = false;
    float m_pitch = 0.0f;
    float m_near = 1.0f;
    float m_far = 1000.0f;
    float m_fov = 0.7853982f;
    int32_t m_screenWidth = 0;
    int32_t m_screenHeight = 0;
    float m_referenceDepth = 0.0f;
    NiPoint3 m_kWorldPosition = NiPoint3(0, 0, 0);
    NiPoint3 m_kWorldRight = NiPoint3(1, 0, 0);
};
