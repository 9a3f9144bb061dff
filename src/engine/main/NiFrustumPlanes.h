#pragma once
// The six culling planes of a view volume in world space, all facing into it.
#include "engine/main/NiFrustum.h"
#include "engine/main/NiPlane.h"
#include "engine/main/NiTransform.h"

#include <cstdint>

class NiCamera;

class NiFrustumPlanes
{
public:
    enum
    {
        NEAR_PLANE = 0,
        FAR_PLANE = 1,
        LEFT_PLANE = 2,
        RIGHT_PLANE = 3,
        TOP_PLANE = 4,
        BOTTOM_PLANE = 5,
        MAX_PLANES = 6,
        ALL_PLANES_SET = 63
    };

    NiFrustumPlanes() : m_uiActivePlanes(ALL_PLANES_SET) {}
    NiFrustumPlanes(const NiFrustum& kFrustum, const NiTransform& kWorld) : m_uiActivePlanes(ALL_PLANES_SET)
    {
        Set(kFrustum, kWorld);
    }

    // The planes of the frustum placed by the world transform (its scale is not used); the
    // active-plane mask is left as it is.
    void Set(const NiFrustum& kFrustum, const NiTransform& kWorld);
    // The planes of the camera's frustum at its world placement.
    void Set(const NiCamera& kCamera);

    const NiPlane& GetPlane(unsigned int uiPlane) const { return m_akCullingPlanes[uiPlane]; }
    void SetPlane(unsigned int uiPlane, const NiPlane& kPlane) { m_akCullingPlanes[uiPlane] = kPlane; }

    uint32_t GetActivePlanes() const { return m_uiActivePlanes; }
    void SetActivePlanes(uint32_t uiMask) { m_uiActivePlanes = uiMask; }
    bool IsPlaneActive(unsigned int uiPlane) const { return (m_uiActivePlanes & (1u << uiPlane)) != 0; }
    void SetAllActive() { m_uiActivePlanes = ALL_PLANES_SET; }
    void DisableAllPlanes() { m_uiActivePlanes = 0; }

protected:
    NiPlane m_akCullingPlanes[MAX_PLANES];
    uint32_t m_uiActivePlanes;
};
