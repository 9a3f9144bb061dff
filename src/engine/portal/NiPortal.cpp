/*
 * Holds a doorway polygon and carries culling through it to the adjoiner. SetVertices or
 * LoadBinary fills the model polygon and a world array of the same length, and UpdateWorldData
 * moves the world copy into place. OnVisible passes the culler to ClipFrustum, which reads that
 * world copy and narrows the frustum, and only then is the adjoiner culled. World data must
 * therefore be updated after a change of polygon or transform and before culling.
 */
#include "engine/portal/NiPortal.h"

#include "engine/main/NiCamera.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiStream.h"

#include <cfloat>

NiImplementRTTI(NiPortal, NiAVObject);
NiImplementCreateObject(NiPortal);

NiPortal::NiPortal()
    : m_usPortalFlags(0), m_usVertices(0), m_pkModelVertex(nullptr), m_pkAdjoiner(nullptr), m_pkWorldVertex(nullptr)
{}

NiPortal::NiPortal(unsigned short usVertices, NiPoint3* pkModelVertex, NiAVObject* pkAdjoiner, bool bActive)
    : m_usPortalFlags(bActive ? ACTIVE_MASK : 0),
      m_usVertices(0),
      m_pkModelVertex(nullptr),
      m_pkAdjoiner(pkAdjoiner),
      m_pkWorldVertex(nullptr)
{
    SetVertices(usVertices, pkModelVertex);
}

NiPortal::~NiPortal()
{
    FreeVertices();
}

void NiPortal::FreeVertices()
{
    NiMemFree(m_pkModelVertex);
    NiMemFree(m_pkWorldVertex);
    m_pkModelVertex = nullptr;
    m_pkWorldVertex = nullptr;
    m_usVertices = 0;
}

void NiPortal::SetVertices(unsigned short usVertices, NiPoint3* pkModelVertex)
{
    // The array the portal already holds may be passed again: it is kept, and the count, world
    // copy and bound are rebuilt.
    if (pkModelVertex != m_pkModelVertex)
        NiMemFree(m_pkModelVertex);
    NiMemFree(m_pkWorldVertex);
    m_pkModelVertex = pkModelVertex;
    m_pkWorldVertex = nullptr;
    // A null array forces the count to zero, so loops over m_usVertices never touch a null
    // pointer.
    m_usVertices = pkModelVertex ? usVertices : 0;
    if (m_usVertices)
    {
        m_pkWorldVertex = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * m_usVertices));
        for (unsigned int i = 0; i < m_usVertices; i++)
            m_pkWorldVertex[i] = m_pkModelVertex[i];
    }
    ComputeModelBound();
}

void NiPortal::ComputeModelBound()
{
    if (m_usVertices && m_pkModelVertex)
        m_kModelBound.ComputeFromData(m_usVertices, m_pkModelVertex);
    else
        m_kModelBound.SetCenterAndRadius(NiPoint3(0.0f, 0.0f, 0.0f), 0.0f);
}

// ---------------------------------------------------------------------------
// World data

void NiPortal::ApplyTransform(const NiMatrix3& kMat, const NiPoint3& kTrn, bool bOnLeft)
{
    NiMatrix3 kN = kMat;
    NiPoint3 kV = kTrn;
    if (bOnLeft)
    {
        const NiMatrix3& kL = m_kLocal.m_Rotate;
        const NiPoint3& kT = m_kLocal.m_Translate;
        const NiMatrix3 kLt = kL.Transpose();
        // The transform is given in the parent's space, so it is rewritten for the portal's own:
        // local to parent, transform, and back. With identity rotations, a local scale of 2 and a
        // parent shift of 2 along x, kV is 1 along x, which the scale turns into 2 again. The
        // transpose serves as the inverse, which holds for a pure rotation.
        kN = kLt * kMat * kL;
        kV = (kLt * (kMat * kT + kTrn - kT)) / m_kLocal.m_fScale;
    }
    for (unsigned int i = 0; i < m_usVertices; i++)
        m_pkModelVertex[i] = kN * m_pkModelVertex[i] + kV;
    ComputeModelBound();
}

void NiPortal::UpdateWorldData()
{
    NiAVObject::UpdateWorldData();
    const NiMatrix3 kScaled = m_kWorld.m_Rotate * m_kWorld.m_fScale;
    for (unsigned int i = 0; i < m_usVertices; i++)
        m_pkWorldVertex[i] = kScaled * m_pkModelVertex[i] + m_kWorld.m_Translate;
}

void NiPortal::UpdateWorldBound()
{
    m_kWorldBound.Update(m_kModelBound, m_kWorld);
}

// ---------------------------------------------------------------------------
// Culling

void NiPortal::OnVisible(NiCullingProcess& kCuller)
{
    // A chain of portals can lead back here while the adjoiner is still being culled; the flag
    // ends that recursion.
    if (GetTraversing() || !GetActive())
        return;
    SetTraversing(true);
    const NiFrustum kSaved = kCuller.GetFrustum();
    if (m_pkAdjoiner && ClipFrustum(kCuller))
    {
        m_pkAdjoiner->Cull(kCuller);
        // ClipFrustum changes the culler only when it returns true, so only this branch has a
        // frustum to put back for what is culled next.
        kCuller.SetFrustum(kSaved);
    }
    SetTraversing(false);
}

namespace
{
struct ScreenRect
{
    float m_fMinR = FLT_MAX;
    float m_fMaxR = -FLT_MAX;
    float m_fMinU = FLT_MAX;
    float m_fMaxU = -FLT_MAX;

    void Take(float fR, float fU)
    {
        // The tests are separate because the first point has to set both ends: 0.3 becomes minimum
        // and maximum alike.
        if (fR < m_fMinR)
            m_fMinR = fR;
        if (fR > m_fMaxR)
            m_fMaxR = fR;
        if (fU < m_fMinU)
            m_fMinU = fU;
        if (fU > m_fMaxU)
            m_fMaxU = fU;
    }

    // The point where the edge from kP to kC passes the near depth, projected.
    void TakeCrossing(const NiPoint3& kP, const NiPoint3& kC)
    {
        // One end lies beyond the near depth and the other does not, so the divisor is not zero.
        // Dividing by so small a depth throws the point far out: 2 to the right becomes 2e7, and
        // that side of an ordinary frustum is not narrowed.
        const float fLambda = (NiPortal::NEAR_DEPTH - kP.x) / (kC.x - kP.x);
        const float fInvDepth = 1.0f / NiPortal::NEAR_DEPTH;
        Take((kP.z + (kC.z - kP.z) * fLambda) * fInvDepth, (kP.y + (kC.y - kP.y) * fLambda) * fInvDepth);
    }
};
} // namespace

bool NiPortal::ClipFrustum(NiCullingProcess& kCuller)
{
    const NiCamera* pkCamera = kCuller.GetCamera();
    if (!pkCamera || m_usVertices < 3 || !m_pkWorldVertex)
        return false;

    const NiPoint3& kW0 = m_pkWorldVertex[0];
    const NiPoint3 kNormal = (m_pkWorldVertex[1] - kW0).UnitCross(m_pkWorldVertex[2] - kW0);
    const NiPoint3 kEye = pkCamera->GetWorldLocation();
    // An eye behind the polygon sees nothing through it; an eye exactly in its plane gives 0 and
    // goes on.
    if (kNormal.Dot(kEye - kW0) < 0.0f)
        return false;

    const NiMatrix3& kRot = pkCamera->GetWorldRotate();
    const NiPoint3 kDir = kRot.GetCol(0);
    const NiPoint3 kUp = kRot.GetCol(1);
    const NiPoint3 kRight = kRot.GetCol(2);
    const float fInvScale = 1.0f / pkCamera->GetWorldScale();
    NiFrustum kFrustum = kCuller.GetFrustum();

    ScreenRect kRect;
    NiPoint3 kFirst, kPrev;
    bool bFirstFront = false;
    bool bPrevFront = false;
    for (unsigned int i = 0; i < m_usVertices; i++)
    {
        const NiPoint3 kDiff = m_pkWorldVertex[i] - kEye;
        const NiPoint3 kC(kDir.Dot(kDiff) * fInvScale, kUp.Dot(kDiff) * fInvScale, kRight.Dot(kDiff) * fInvScale);
        if (kFrustum.m_bOrtho)
        {
            // A parallel projection has no divide by depth, so no edge needs cutting at the near
            // depth.
            kRect.Take(kC.z, kC.y);
            continue;
        }
        const bool bFront = kC.x > NEAR_DEPTH;
        if (bFront)
            kRect.Take(kC.z / kC.x, kC.y / kC.x);
        if (i == 0)
        {
            kFirst = kC;
            bFirstFront = bFront;
        }
        else if (bFront != bPrevFront)
        {
            kRect.TakeCrossing(kPrev, kC);
        }
        kPrev = kC;
        bPrevFront = bFront;
    }
    // The loop compares each vertex with the one before it; the closing edge from last to first is
    // left for here.
    if (!kFrustum.m_bOrtho && bPrevFront != bFirstFront)
        kRect.TakeCrossing(kPrev, kFirst);

    // With every vertex behind the eye nothing was taken, the maxima are still -FLT_MAX, and this
    // test rejects the portal. A rectangle that merely touches the frustum's edge is rejected as
    // well.
    if (kRect.m_fMaxR <= kFrustum.m_fLeft || kRect.m_fMinR >= kFrustum.m_fRight ||
        kRect.m_fMaxU <= kFrustum.m_fBottom || kRect.m_fMinU >= kFrustum.m_fTop)
        return false;

    // What remains is the overlap: a frustum from -0.5 to 0.5 and a portal from 0.2 to 0.9 leave
    // 0.2 to 0.5, so nested portals can only shrink the view.
    if (kRect.m_fMinR > kFrustum.m_fLeft)
        kFrustum.m_fLeft = kRect.m_fMinR;
    if (kRect.m_fMaxR < kFrustum.m_fRight)
        kFrustum.m_fRight = kRect.m_fMaxR;
    if (kRect.m_fMinU > kFrustum.m_fBottom)
        kFrustum.m_fBottom = kRect.m_fMinU;
    if (kRect.m_fMaxU < kFrustum.m_fTop)
        kFrustum.m_fTop = kRect.m_fMaxU;
    kCuller.SetFrustum(kFrustum);
    return true;
}

// ---------------------------------------------------------------------------
// Streaming

void NiPortal::LoadBinary(NiStream& kStream)
{
    NiAVObject::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_usPortalFlags);
    uint16_t usUnused = 0;
    NiStreamLoadBinary(kStream, usUnused);
    uint16_t usVertices = 0;
    NiStreamLoadBinary(kStream, usVertices);
    FreeVertices();
    // If the size check fails the portal stays without a polygon, and ClipFrustum then lets
    // nothing through. A vertex takes 12 bytes, three floats.
    if (usVertices && kStream.CheckArraySize(usVertices, 12))
    {
        m_pkModelVertex = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * usVertices));
        m_pkWorldVertex = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * usVertices));
        m_usVertices = usVertices;
        NiStreamLoadBinary(kStream, &m_pkModelVertex->x, 3u * usVertices);
        for (unsigned int i = 0; i < m_usVertices; i++)
            m_pkWorldVertex[i] = m_pkModelVertex[i];
    }
    kStream.ReadLinkID();
    ComputeModelBound();
}

void NiPortal::LinkObject(NiStream& kStream)
{
    NiAVObject::LinkObject(kStream);
    m_pkAdjoiner = static_cast<NiAVObject*>(kStream.GetObjectFromLinkID(&NiAVObject::ms_RTTI));
}

void NiPortal::PostLinkObject(NiStream& kStream)
{
    NiAVObject::PostLinkObject(kStream);
    if (m_pkAdjoiner && !kStream.SceneHoldsBeside(m_pkAdjoiner, this))
        kStream.SetCorrupt("a portal leads to an object outside its scene.");
}

bool NiPortal::RegisterStreamables(NiStream& kStream)
{
    return NiAVObject::RegisterStreamables(kStream);
}

void NiPortal::SaveBinary(NiStream& kStream)
{
    NiAVObject::SaveBinary(kStream);
    // The zero fills the slot that LoadBinary reads into usUnused, so the vertex count keeps its
    // place.
    NiStreamSaveFields(kStream, m_usPortalFlags, static_cast<uint16_t>(0), static_cast<uint16_t>(m_usVertices));
    if (m_usVertices)
        NiStreamSaveBinary(kStream, &m_pkModelVertex->x, 3u * m_usVertices);
    kStream.SaveLinkID(m_pkAdjoiner);
}

bool NiPortal::IsEqual(NiObject* pkObject)
{
    if (!NiAVObject::IsEqual(pkObject))
        return false;
    NiPortal* pkOther = static_cast<NiPortal*>(pkObject);
    if (m_usVertices != pkOther->m_usVertices || GetActive() != pkOther->GetActive())
        return false;
    for (unsigned int i = 0; i < m_usVertices; i++)
        if (m_pkModelVertex[i] != pkOther->m_pkModelVertex[i])
            return false;
    return true;
}
