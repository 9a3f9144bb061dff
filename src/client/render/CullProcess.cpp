/*
 * Culls a scene through one shared frame, CullProcessRun, which takes the camera, lets the calling
 * process build its planes, redirects the visible array and starts the recursion at the scene
 * root. The camera-driven Process methods differ mainly in that planes step: a cube, the camera's
 * frustum, or nothing. Null cameras and scenes are refused before the frame is entered. The
 * trigger flag and the raised bottom plane are global state, shared by every process instance.
 */
#include "client/render/CullProcess.h"

#include "client/render/PortalClip.h"

#include "engine/main/NiAVObject.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiFrustumPlanes.h"

bool g_triggerEnabled = false;
bool CHorizonCullingProcess::ms_bRaisedPlane = false;
float CHorizonCullingProcess::ms_fRaisedPlaneOffset = 0.0f;

namespace
{
// The common frame of a scene cull: the planes are the caller's, the visible array is
// swapped in for the call, the camera is set only for its length.
template <class BuildPlanes>
void CullProcessRun(NiCullingProcess& process, const NiCamera*& camera, NiVisibleArray*& ownArray,
                    const NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkVisibleSet, BuildPlanes&& build)
{
    camera = pkCamera;
    build();
    // ownArray refers to the process's own member, so whatever is appended during Cull lands in
    // the caller's array. With neither array present the planes are still built, but the scene is
    // not walked.
    NiVisibleArray* saved = ownArray;
    if (pkVisibleSet)
        ownArray = pkVisibleSet;
    if (ownArray)
        pkScene->Cull(process);
    ownArray = saved;
    camera = nullptr;
}
} // namespace

CDistCullProcess::CDistCullProcess(NiVisibleArray* pkVisibleSet, bool bTrigger)
    : NiCullingProcess(pkVisibleSet, bTrigger), m_kCenter(0, 0, 0), m_fDistance(0.0f)
{}

void CDistCullProcess::MakeBoxPlanes()
{
    // All six normals point into the cube, so a point inside has a positive distance from each
    // side. With c.x = 10 and d = 3 the x sides pass through 7 and 13, and x = 12 lies 5 and 1 in
    // front of them.
    const NiPoint3& c = m_kCenter;
    const float d = m_fDistance;
    m_akBox[0] = NiPlane(NiPoint3::UNIT_X, NiPoint3(c.x - d, c.y, c.z));
    m_akBox[1] = NiPlane(-NiPoint3::UNIT_X, NiPoint3(c.x + d, c.y, c.z));
    m_akBox[2] = NiPlane(-NiPoint3::UNIT_Y, NiPoint3(c.x, c.y + d, c.z));
    m_akBox[3] = NiPlane(NiPoint3::UNIT_Y, NiPoint3(c.x, c.y - d, c.z));
    m_akBox[4] = NiPlane(-NiPoint3::UNIT_Z, NiPoint3(c.x, c.y, c.z + d));
    m_akBox[5] = NiPlane(NiPoint3::UNIT_Z, NiPoint3(c.x, c.y, c.z - d));
    m_bBoxPlanesMade = true;
}

bool CDistCullProcess::BoxMisses(const NiBound& kBound) const
{
    // The planes above in their order: the distance of a point from the plane of normal +x
    // through c.x - d is its x - (c.x - d), from the plane of normal -x through c.x + d it is
    // (c.x + d) - x; the normal's zero components add only zeros.
    const NiPoint3& c = m_kCenter;
    const NiPoint3& b = kBound.GetCenter();
    const float d = m_fDistance;
    const float fNegRadius = -kBound.GetRadius();
    // A bound that just touches a side from outside already misses. With c.x = 10, d = 3 and a
    // sphere at x = 15, the +x side gives 13 - 15 = -2: radius 2 misses, radius 2.5 does not.
    return b.x - (c.x - d) <= fNegRadius || (c.x + d) - b.x <= fNegRadius || (c.y + d) - b.y <= fNegRadius ||
           b.y - (c.y - d) <= fNegRadius || (c.z + d) - b.z <= fNegRadius || b.z - (c.z - d) <= fNegRadius;
}

CDistCullProcess::~CDistCullProcess() = default;

void CDistCullProcess::Process(const NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkVisibleSet)
{
    if (!pkCamera || !pkScene)
        return;
    // Raised after the null checks, so the early return cannot leave the flag set.
    if (m_bUseVirtualAppend)
        g_triggerEnabled = true;
    CullProcessRun(*this, m_pkCamera, m_pkVisibleSet, pkCamera, pkScene, pkVisibleSet, [this, pkCamera] {
        m_kFrustum = pkCamera->GetViewFrustum();
        // The cube survives between calls and is rebuilt after a setter has cleared the flag.
        if (!m_bBoxPlanesMade)
            MakeBoxPlanes();
        for (unsigned int i = 0; i < MAX_PLANES; ++i)
            m_akPlanes[i] = m_akBox[i];
        m_uiActivePlanes = ALL_PLANES_SET;
    });
    if (m_bUseVirtualAppend)
        g_triggerEnabled = false;
}

CHorizonCullingProcess::CHorizonCullingProcess(NiVisibleArray* pkVisibleSet) : NiCullingProcess(pkVisibleSet)
{}

CHorizonCullingProcess::~CHorizonCullingProcess() = default;

void CHorizonCullingProcess::SetRaisedPlane(bool bRaised, float fOffset)
{
    // Read when Process builds its planes, so a change takes effect at the next cull.
    ms_bRaisedPlane = bRaised;
    ms_fRaisedPlaneOffset = fOffset;
}

void CHorizonCullingProcess::Process(const NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkVisibleSet)
{
    if (!pkCamera || !pkScene)
        return;
    CullProcessRun(*this, m_pkCamera, m_pkVisibleSet, pkCamera, pkScene, pkVisibleSet, [this, pkCamera] {
        m_kFrustum = pkCamera->GetViewFrustum();
        NiFrustumPlanes planes;
        planes.Set(m_kFrustum, pkCamera->GetWorldTransform());
        for (unsigned int i = 0; i < MAX_PLANES; i++)
            m_akPlanes[i] = planes.GetPlane(i);
        if (ms_bRaisedPlane)
        {
            // Must follow the copy loop, which would overwrite it. With the eye at z = 100 and an
            // offset of -20 the plane lies at z = 80, and an object whose bound tops out at 75 is
            // culled.
            const NiPoint3& eye = pkCamera->GetWorldTranslate();
            m_akPlanes[BOTTOM_PLANE] = NiPlane(NiPoint3::UNIT_Z, NiPoint3(eye.x, eye.y, eye.z + ms_fRaisedPlaneOffset));
        }
        m_uiActivePlanes = ALL_PLANES_SET;
    });
}

CNoCullProcess::CNoCullProcess(NiVisibleArray* pkVisibleSet) : NiCullingProcess(pkVisibleSet)
{}

CNoCullProcess::~CNoCullProcess() = default;

void CNoCullProcess::Process(NiAVObject* pkObject)
{
    // No bound is tested here, which is why the scene overload below passes an empty planes step.
    pkObject->OnVisible(*this);
}

void CNoCullProcess::Process(const NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkVisibleSet)
{
    if (!pkCamera || !pkScene)
        return;
    CullProcessRun(*this, m_pkCamera, m_pkVisibleSet, pkCamera, pkScene, pkVisibleSet, [] {});
}

CPortalCullProcess::CPortalCullProcess(NiVisibleArray* pkVisibleSet) : NiCullingProcess(pkVisibleSet)
{}

CPortalCullProcess::~CPortalCullProcess() = default;

bool CPortalCullProcess::ClipToPortal(const NiPortal* pkPortal)
{
    return ClipFrustumToPortal(pkPortal, this);
}
