/*
 * Culls scene objects by testing their bounding spheres against the six planes of a camera's
 * frustum. The camera overload of Process sets the camera, builds the planes and starts the walk
 * with Cull; the object overload tests one sphere and passes on what may be seen through
 * OnVisible. The mask of active planes is shared state: it narrows on the way down the scene and
 * is put back on the way up.
 */
#include "engine/main/NiCullingProcess.h"

#include "engine/main/NiCamera.h"
#include "engine/main/NiFrustumPlanes.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiVisibleArray.h"

#include <bit>
#include <cstdint>
#include <cstring>

NiCullingProcess::NiCullingProcess(NiVisibleArray* pkVisibleSet, bool bUseVirtualAppend)
    : m_bUseVirtualAppend(bUseVirtualAppend),
      m_pkVisibleSet(pkVisibleSet),
      m_pkCamera(nullptr),
      m_uiActivePlanes(ALL_PLANES_SET)
{
    m_kFrustum.m_fLeft = 0.0f;
    m_kFrustum.m_fRight = 0.0f;
    m_kFrustum.m_fTop = 0.0f;
    m_kFrustum.m_fBottom = 0.0f;
    m_kFrustum.m_fNear = 0.0f;
    m_kFrustum.m_fFar = 0.0f;
    m_kFrustum.m_bOrtho = false;
}

NiCullingProcess::~NiCullingProcess()
{}

// Does nothing here; a derived class overrides it to receive geometry itself.
void NiCullingProcess::AppendVirtual(NiGeometry&)
{}

namespace
{
// Whether the planes kept for one frustum and camera place are those of another: the same bits
// make the same planes (a frustum or place that differs only in the sign of a zero is built again).
bool NiCullingSameBits(float fA, float fB)
{
    // Unlike ==, this treats a NaN as equal to itself, so such an input does not force a rebuild
    // each time.
    return std::bit_cast<uint32_t>(fA) == std::bit_cast<uint32_t>(fB);
}
bool NiCullingSameInput(const NiFrustum& kA, const NiFrustum& kB, const NiTransform& kWorldA,
                        const NiTransform& kWorldB)
{
    return NiCullingSameBits(kA.m_fLeft, kB.m_fLeft) && NiCullingSameBits(kA.m_fRight, kB.m_fRight) &&
           NiCullingSameBits(kA.m_fTop, kB.m_fTop) && NiCullingSameBits(kA.m_fBottom, kB.m_fBottom) &&
           NiCullingSameBits(kA.m_fNear, kB.m_fNear) && NiCullingSameBits(kA.m_fFar, kB.m_fFar) &&
           kA.m_bOrtho == kB.m_bOrtho && kWorldA.HasSameBits(kWorldB);
}
} // namespace

void NiCullingProcess::SetFrustum(const NiFrustum& kFrustum)
{
    // The planes are placed by the camera's world transform, so without a camera the call changes
    // nothing.
    if (!m_pkCamera)
        return;
    m_kFrustum = kFrustum;
    const NiTransform& kWorld = m_pkCamera->GetWorldTransform();
    if (!m_bPlanesKept || !NiCullingSameInput(m_kKeptFrustum, kFrustum, m_kKeptWorld, kWorld))
    {
        NiFrustumPlanes kPlanes;
        kPlanes.Set(kFrustum, kWorld);
        for (unsigned int i = 0; i < MAX_PLANES; i++)
            m_akKeptPlanes[i] = kPlanes.GetPlane(i);
        m_kKeptFrustum = kFrustum;
        m_kKeptWorld = kWorld;
        m_bPlanesKept = true;
    }
    // Copied on a kept result too, since the working planes are a separate array, and the mask is
    // reset so that a new walk tests all six.
    for (unsigned int i = 0; i < MAX_PLANES; i++)
        m_akPlanes[i] = m_akKeptPlanes[i];
    m_uiActivePlanes = ALL_PLANES_SET;
}

void NiCullingProcess::SetCameraWithFar(const NiCamera* pkCamera, float fFar)
{
    m_pkCamera = pkCamera;
    if (!pkCamera)
        return;
    NiFrustum kFrustum = pkCamera->GetViewFrustum();
    kFrustum.m_fFar = fFar;
    SetFrustum(kFrustum);
}

void NiCullingProcess::Process(const NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkVisibleSet)
{
    if (!pkCamera || !pkScene)
        return;
    // The camera has to be set before SetFrustum, which returns early without one.
    m_pkCamera = pkCamera;
    SetFrustum(pkCamera->GetViewFrustum());
    NiVisibleArray* pkSaved = m_pkVisibleSet;
    if (pkVisibleSet)
        m_pkVisibleSet = pkVisibleSet;
    if (m_pkVisibleSet)
        pkScene->Cull(*this);
    // The caller's set replaces the member only for this walk. The camera is dropped afterwards,
    // so GetCamera returns null between walks started here.
    m_pkVisibleSet = pkSaved;
    m_pkCamera = nullptr;
}

void NiCullingProcess::Process(NiAVObject* pkObject)
{
    const unsigned int uiSaved = m_uiActivePlanes;
    // An enclosing sphere was wholly inside all planes, so nothing below it needs testing.
    if (uiSaved == 0)
    {
        pkObject->OnVisible(*this);
        return;
    }
    const NiBound& kBound = pkObject->GetWorldBound();
    const float fRadius = kBound.GetRadius();
    for (unsigned int i = 0; i < MAX_PLANES; i++)
    {
        const unsigned int uiBit = 1u << i;
        if (!(m_uiActivePlanes & uiBit))
            continue;
        const float fDistance = m_akPlanes[i].Distance(kBound.GetCenter());
        // With radius 2, a distance of -2 or less is outside and the object is skipped with
        // everything under it; a sphere that just touches from outside counts as outside.
        if (fDistance <= -fRadius)
        {
            m_uiActivePlanes = uiSaved;
            return;
        }
        // At distance 2 or more the whole sphere is inside, so children can skip this plane. At 1
        // it straddles the plane and the bit stays set.
        if (fDistance >= fRadius)
            m_uiActivePlanes &= ~uiBit;
    }
    pkObject->OnVisible(*this);
    // Siblings must start from the parent's mask, not from what this object narrowed it to.
    m_uiActivePlanes = uiSaved;
}
