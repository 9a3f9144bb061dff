#include "client/render/CullProcess.h"

#include "client/render/PortalClip.h"

#include "engine/main/NiAVObject.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiFrustumPlanes.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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
    NiVisibleArray* saved = ownArray;
    if (pkVisibleSet)
        ownArray = pkVisibleSet;
    if (ownArray)
        pkScene->Cull(process);
    ownArray = saved;
    camera = nullptr;
}

// The cube a box culler of this thread built its planes for last, shared by every box culler: a
// trigger query asks the culler of each division in turn about one point, the collision culls each
// of its scene roots around one. The key is the bits of the centre and the distance, from which
// the planes are made alike.
// The planes are kept as their floats, so that the record needs no construction on the thread.
static_assert(sizeof(NiPlane) == 4 * sizeof(float), "a plane is its normal and constant");
struct SDistCullKeptPlanes
{
    bool kept;
    std::array<uint32_t, 4> key;
    float planes[NiCullingProcess::MAX_PLANES * 4];
};
thread_local SDistCullKeptPlanes t_distCullKeptPlanes{};

std::array<uint32_t, 4> DistCullKey(const NiPoint3& kCenter, float fDistance)
{
    return {std::bit_cast<uint32_t>(kCenter.x), std::bit_cast<uint32_t>(kCenter.y), std::bit_cast<uint32_t>(kCenter.z),
            std::bit_cast<uint32_t>(fDistance)};
}

// The faces of the cube, each facing inwards.
[[gnu::noinline]] void DistCullBuildPlanes(SDistCullKeptPlanes& kept, const NiPoint3& c, float d)
{
    const NiPlane planes[NiCullingProcess::MAX_PLANES] = {
        NiPlane(NiPoint3::UNIT_X, NiPoint3(c.x - d, c.y, c.z)),
        NiPlane(-NiPoint3::UNIT_X, NiPoint3(c.x + d, c.y, c.z)),
        NiPlane(-NiPoint3::UNIT_Y, NiPoint3(c.x, c.y + d, c.z)),
        NiPlane(NiPoint3::UNIT_Y, NiPoint3(c.x, c.y - d, c.z)),
        NiPlane(-NiPoint3::UNIT_Z, NiPoint3(c.x, c.y, c.z + d)),
        NiPlane(NiPoint3::UNIT_Z, NiPoint3(c.x, c.y, c.z - d)),
    };
    std::memcpy(kept.planes, planes, sizeof(planes));
}
} // namespace

CDistCullProcess::CDistCullProcess(NiVisibleArray* pkVisibleSet, bool bTrigger)
    : NiCullingProcess(pkVisibleSet, bTrigger), m_kCenter(0, 0, 0), m_fDistance(0.0f)
{}

CDistCullProcess::~CDistCullProcess() = default;

void CDistCullProcess::Process(const NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkVisibleSet)
{
    if (!pkCamera || !pkScene)
        return;
    if (m_bUseVirtualAppend)
        g_triggerEnabled = true;
    CullProcessRun(*this, m_pkCamera, m_pkVisibleSet, pkCamera, pkScene, pkVisibleSet, [this, pkCamera] {
        m_kFrustum = pkCamera->GetViewFrustum();
        SDistCullKeptPlanes& kept = t_distCullKeptPlanes;
        const std::array<uint32_t, 4> key = DistCullKey(m_kCenter, m_fDistance);
        if (!kept.kept || kept.key != key)
        {
            DistCullBuildPlanes(kept, m_kCenter, m_fDistance);
            kept.key = key;
            kept.kept = true;
        }
        std::memcpy(static_cast<void*>(m_akPlanes), kept.planes, sizeof(kept.planes));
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

void CPortalCullProcess::SetCameraWithFar(const NiCamera* pkCamera, float fFar)
{
    m_pkCamera = pkCamera;
    if (!pkCamera)
        return;
    NiFrustum kFrustum = pkCamera->GetViewFrustum();
    kFrustum.m_fFar = fFar;
    SetFrustum(kFrustum);
}

bool CPortalCullProcess::ClipToPortal(const NiPortal* pkPortal)
{
    return ClipFrustumToPortal(pkPortal, this);
}
