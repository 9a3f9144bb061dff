/*
 * Declares a scene-graph camera that keeps a frustum, a port and a world-to-clip matrix derived
 * from the frustum and the world transform. The setters store values without rebuilding the
 * matrix, so UpdateWorldToClip or UpdateWorldData has to follow a frustum change before points are
 * projected.
 */
#pragma once

#include "engine/main/NiAVObject.h"
#include "engine/main/NiFrustum.h"
#include "engine/main/NiRect.h"

NiSmartPointer(NiCamera);

// The camera's view volume over its scene-graph placement. The view
// direction is column 0 of the world rotation, up column 1, right column 2.
class NiCamera : public NiAVObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiCamera);

public:
    NiCamera();
    ~NiCamera() override;

    const NiFrustum& GetViewFrustum() const { return m_kViewFrustum; }
    // Keeps the near plane at least m_fMinNearPlaneDist and within
    // m_fMaxFarNearRatio of the far plane.
    void SetViewFrustum(const NiFrustum& kFrustum);
    // Writes the frustum as given.
    void SetFrustumDirect(const NiFrustum& kFrustum) { m_kViewFrustum = kFrustum; }
    const NiRect<float>& GetViewPort() const { return m_kPort; }
    void SetViewport(const NiRect<float>& kPort) { m_kPort = kPort; }
    float GetMinNearPlaneDist() const { return m_fMinNearPlaneDist; }
    // Takes effect at the next SetViewFrustum; the present near plane is not adjusted.
    void SetMinNearPlaneDist(float f) { m_fMinNearPlaneDist = f; }
    float GetMaxFarNearRatio() const { return m_fMaxFarNearRatio; }
    void SetMaxFarNearRatio(float f) { m_fMaxFarNearRatio = f; }
    float GetLODAdjust() const { return m_fLODAdjust; }
    void SetLODAdjust(float f) { m_fLODAdjust = f; }

    NiPoint3 GetWorldLocation() const { return m_kWorld.m_Translate; }
    NiPoint3 GetWorldDirection() const { return m_kWorld.m_Rotate.GetCol(0); }
    NiPoint3 GetWorldUpVector() const { return m_kWorld.m_Rotate.GetCol(1); }
    NiPoint3 GetWorldRightVector() const { return m_kWorld.m_Rotate.GetCol(2); }

    bool FaceWorldPoint(const NiPoint3& kWorldPoint, const NiPoint3& kWorldUp);
    void MakePickRay(float fX, float fY, NiPoint3& kOrigin, NiPoint3& kDir) const;
    // False with both coordinates at FLT_MAX when w is not above the tolerance; false with real
    // coordinates when the point falls outside the port.
    bool ProjectToPort(const NiPoint3& kWorldPoint, float& fX, float& fY, float fZeroTolerance = 1e-5f) const;

    void UpdateWorldToClip();
    // Sixteen floats, row by row, in the order x, y, depth, w; the pointer is into this camera and
    // must not outlive it.
    const float* GetWorldToClipMatrix() const { return &m_aafWorldToCam[0][0]; }

    void UpdateWorldData() override;
    void UpdateWorldBound() override;

protected:
    float m_aafWorldToCam[4][4];
    NiFrustum m_kViewFrustum;
    float m_fMinNearPlaneDist;
    // Largest far / near that SetViewFrustum allows: at 10000, a far of 5000 needs a near of at
    // least 0.5.
    float m_fMaxFarNearRatio;
    NiRect<float> m_kPort;
    float m_fLODAdjust;
};
