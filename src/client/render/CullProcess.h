#pragma once
// The render layer's culling processes over the engine's: a cube around a point instead of
// the camera frustum (raising the trigger flag while it runs), the camera frustum with an
// optional horizontal bottom plane, no culling at all, and the engine's own for portals.
#include "engine/main/NiBound.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiPoint3.h"

// True only while a CDistCullProcess with the trigger option culls: trigger objects fire
// their notifiers only then.
extern bool g_triggerEnabled;

class CDistCullProcess : public NiCullingProcess
{
public:
    // The trigger option is the engine's use-virtual-append flag; every caller passes true.
    CDistCullProcess(NiVisibleArray* pkVisibleSet, bool bTrigger);
    ~CDistCullProcess() override;

    // The cube's planes are made when Process first culls with them: a query that BoxMisses
    // answers (most of a walker's trigger and collision queries) makes none.
    void SetCenter(const NiPoint3& kCenter)
    {
        m_kCenter = kCenter;
        m_bBoxPlanesMade = false;
    }
    void SetCenterAndDistance(const NiPoint3& kCenter, float fDistance)
    {
        m_kCenter = kCenter;
        m_fDistance = fDistance;
        m_bBoxPlanesMade = false;
    }
    float GetDistance() const { return m_fDistance; }

    using NiCullingProcess::Process;
    void Process(const NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkVisibleSet) override;
    // Whether a scene whose root has this bound yields nothing: the bound lies wholly outside one
    // side of the box, where Process stops at the root (the same test on the planes' distances:
    // a side's normal is a unit axis, so its distance is one coordinate's difference, the bits
    // the plane gives for a finite point).
    bool BoxMisses(const NiBound& kBound) const;

private:
    // The box's six sides around the centre at the distance, as Process culls with them.
    void MakeBoxPlanes();

    NiPoint3 m_kCenter;
    float m_fDistance;
    bool m_bBoxPlanesMade = false;
    NiPlane m_akBox[MAX_PLANES];
};

class CHorizonCullingProcess : public NiCullingProcess
{
public:
    explicit CHorizonCullingProcess(NiVisibleArray* pkVisibleSet);
    ~CHorizonCullingProcess() override;

    using NiCullingProcess::Process;
    void Process(const NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkVisibleSet) override;

    // Process-wide: the bottom plane becomes the horizontal plane at the camera's height plus
    // the offset (objects wholly below it are culled).
    static void SetRaisedPlane(bool bRaised, float fOffset);
    static bool IsPlaneRaised() { return ms_bRaisedPlane; }
    static float GetRaisedPlaneOffset() { return ms_fRaisedPlaneOffset; }

private:
    static bool ms_bRaisedPlane;
    static float ms_fRaisedPlaneOffset;
};

// Raises the horizon process's bottom plane for the life of the scope, also when the pass
// it guards ends early.
class CRaisedPlaneScope
{
public:
    explicit CRaisedPlaneScope(float fOffset) { CHorizonCullingProcess::SetRaisedPlane(true, fOffset); }
    ~CRaisedPlaneScope() { CHorizonCullingProcess::SetRaisedPlane(false, 0.0f); }
    CRaisedPlaneScope(const CRaisedPlaneScope&) = delete;
    CRaisedPlaneScope& operator=(const CRaisedPlaneScope&) = delete;
};

class CNoCullProcess : public NiCullingProcess
{
public:
    explicit CNoCullProcess(NiVisibleArray* pkVisibleSet);
    ~CNoCullProcess() override;

    // Every object that is not app-culled is visible.
    void Process(NiAVObject* pkObject) override;
    void Process(const NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkVisibleSet) override;
};

class NiPortal;

class CPortalCullProcess : public NiCullingProcess
{
public:
    explicit CPortalCullProcess(NiVisibleArray* pkVisibleSet);
    ~CPortalCullProcess() override;

    // Narrows the frustum to the portal's screen rectangle; false when nothing is seen through it.
    bool ClipToPortal(const NiPortal* pkPortal);
};
