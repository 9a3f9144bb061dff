#pragma once

#include "engine/main/NiFrustum.h"
#include "engine/main/NiPlane.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/main/NiTransform.h"

class NiAVObject;
class NiCamera;
class NiGeometry;
class NiVisibleArray;
NiSmartPointer(NiCullingProcess);

// Walks a scene against a camera's view frustum and collects the visible
// geometry.
class NiCullingProcess : public NiRefObject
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
        ALL_PLANES_SET = 0x3F
    };

    explicit NiCullingProcess(NiVisibleArray* pkVisibleSet, bool bUseVirtualAppend = false);
    ~NiCullingProcess() override;

    virtual void Process(NiAVObject* pkObject);
    virtual void Process(const NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkVisibleSet);
    virtual void AppendVirtual(NiGeometry& kVisible);

    void SetFrustum(const NiFrustum& kFrustum);
    // Takes the camera and its frustum with the far distance replaced (portal tests look no
    // farther than that); null forgets the camera.
    void SetCameraWithFar(const NiCamera* pkCamera, float fFar);
    const NiFrustum& GetFrustum() const { return m_kFrustum; }
    const NiCamera* GetCamera() const { return m_pkCamera; }
    NiVisibleArray* GetVisibleSet() const { return m_pkVisibleSet; }
    void SetVisibleSet(NiVisibleArray* pkVisibleSet) { m_pkVisibleSet = pkVisibleSet; }
    bool GetUseVirtualAppend() const { return m_bUseVirtualAppend; }
    const NiPlane& GetPlane(unsigned int i) const { return m_akPlanes[i]; }
    unsigned int GetActivePlanes() const { return m_uiActivePlanes; }

protected:
    bool m_bUseVirtualAppend;
    NiVisibleArray* m_pkVisibleSet;
    const NiCamera* m_pkCamera;
    NiFrustum m_kFrustum;
    NiPlane m_akPlanes[MAX_PLANES];
    unsigned int m_uiActivePlanes;

private:
    // The planes SetFrustum made last, with the frustum and the camera's place they were made for:
    // a scene culled piece by piece (each decal's root, each character) asks for them again and
    // again.
    NiFrustum m_kKeptFrustum;
    NiTransform m_kKeptWorld;
    NiPlane m_akKeptPlanes[MAX_PLANES];
    bool m_bPlanesKept = false;
};
