/*
 * Builds a world-to-clip matrix from a camera's placement and view frustum, and projects points,
 * makes pick rays and aims the camera. UpdateWorldData refreshes the placement through the base
 * class, then rebuilds the matrix that ProjectToPort reads; MakePickRay and FaceWorldPoint work
 * from the world transform itself. A changed frustum reaches the matrix only at the next
 * UpdateWorldToClip or UpdateWorldData.
 */
#include "engine/main/NiCamera.h"

#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <algorithm>
#include <cfloat>

NiImplementRTTI(NiCamera, NiAVObject);
NiImplementCreateObject(NiCamera);

NiCamera::NiCamera()
    : m_kViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 2.0f, false),
      m_fMinNearPlaneDist(0.1f),
      m_fMaxFarNearRatio(10000.0f),
      m_kPort(0.0f, 1.0f, 1.0f, 0.0f),
      m_fLODAdjust(1.0f)
{
    // The world transform has to be set first, because the matrix is built from its rotation and
    // translation.
    NiAVObject::UpdateWorldData();
    UpdateWorldToClip();
    m_kWorldBound.SetCenter(m_kWorld.m_Translate);
}

NiCamera::~NiCamera()
{}

void NiCamera::SetViewFrustum(const NiFrustum& kFrustum)
{
    // With the constructor's limits, a near of 1 and a far of 20000 give 20000 / 10000 = 2, so
    // near becomes 2; a near of 0.05 and a far of 100 end at the minimum of 0.1.
    float fNear = kFrustum.m_fNear;
    fNear = std::max(fNear, kFrustum.m_fFar / m_fMaxFarNearRatio);
    fNear = std::max(fNear, m_fMinNearPlaneDist);
    m_kViewFrustum = kFrustum;
    m_kViewFrustum.m_fNear = fNear;
}

namespace
{
void SetRow(float* pfRow, const NiPoint3& kAxis, float fConstant)
{
    pfRow[0] = kAxis.x;
    pfRow[1] = kAxis.y;
    pfRow[2] = kAxis.z;
    pfRow[3] = fConstant;
}

float RowTimes(const float* pfRow, const NiPoint3& kP)
{
    return pfRow[0] * kP.x + pfRow[1] * kP.y + pfRow[2] * kP.z + pfRow[3];
}
} // namespace

// Each row joins the camera axes with a constant that takes off the camera's location, so no
// separate view matrix is needed. Opposite sides of the frustum must differ, as must near and far,
// or a divisor below is zero.
void NiCamera::UpdateWorldToClip()
{
    const NiPoint3 kD = GetWorldDirection();
    const NiPoint3 kU = GetWorldUpVector();
    const NiPoint3 kR = GetWorldRightVector();
    const NiPoint3& kT = m_kWorld.m_Translate;
    const NiFrustum& f = m_kViewFrustum;
    float fRL = 1.0f / (f.m_fRight - f.m_fLeft);
    float fTB = 1.0f / (f.m_fTop - f.m_fBottom);
    float fFN = 1.0f / (f.m_fFar - f.m_fNear);
    float fRdT = kR.Dot(kT), fUdT = kU.Dot(kT), fDdT = kD.Dot(kT);

    if (!f.m_bOrtho)
    {
        float fX = (f.m_fRight + f.m_fLeft) * fRL;
        float fY = (f.m_fTop + f.m_fBottom) * fTB;
        SetRow(m_aafWorldToCam[0], kR * (2.0f * fRL) - kD * fX, -2.0f * fRL * fRdT + fX * fDdT);
        SetRow(m_aafWorldToCam[1], kU * (2.0f * fTB) - kD * fY, -2.0f * fTB * fUdT + fY * fDdT);
        // Depth before the divide is far * (d - near) / (far - near), where d is the distance
        // along the view direction. It is 0 at near and equals w at far, so z / w runs from 0 to
        // 1.
        float fZ = f.m_fFar * fFN;
        SetRow(m_aafWorldToCam[2], kD * fZ, -fZ * fDdT - f.m_fNear * fZ);
        SetRow(m_aafWorldToCam[3], kD, -fDdT);
    }
    else
    {
        // Here w stays 1, so the off-centre shift goes into the constants and depth is linear: (d
        // - near) / (far - near).
        SetRow(m_aafWorldToCam[0], kR * (2.0f * fRL), -2.0f * fRL * fRdT - (f.m_fRight + f.m_fLeft) * fRL);
        SetRow(m_aafWorldToCam[1], kU * (2.0f * fTB), -2.0f * fTB * fUdT - (f.m_fTop + f.m_fBottom) * fTB);
        SetRow(m_aafWorldToCam[2], kD * fFN, -fFN * fDdT - f.m_fNear * fFN);
        SetRow(m_aafWorldToCam[3], NiPoint3(0.0f, 0.0f, 0.0f), 1.0f);
    }
}

void NiCamera::UpdateWorldData()
{
    NiAVObject::UpdateWorldData();
    UpdateWorldToClip();
}

void NiCamera::UpdateWorldBound()
{
    // Only the centre moves; the radius is left alone.
    m_kWorldBound.SetCenter(m_kWorld.m_Translate);
}

bool NiCamera::ProjectToPort(const NiPoint3& kWorldPoint, float& fX, float& fY, float fZeroTolerance) const
{
    fZeroTolerance = std::max(fZeroTolerance, 0.0f);
    float fW = RowTimes(m_aafWorldToCam[3], kWorldPoint);
    // In perspective w is the distance along the view direction, so points at or behind the camera
    // stop here, before the division. The negated test also catches a NaN.
    if (!(fZeroTolerance < fW))
    {
        fX = FLT_MAX;
        fY = FLT_MAX;
        return false;
    }
    float fXn = RowTimes(m_aafWorldToCam[0], kWorldPoint) / fW;
    float fYn = RowTimes(m_aafWorldToCam[1], kWorldPoint) / fW;
    // Maps -1..1 onto the port: with left 0 and right 1, an fXn of 0.5 gives 0.5 * 0.5 + 0.5 =
    // 0.75.
    fX = fXn * (m_kPort.m_right - m_kPort.m_left) * 0.5f + (m_kPort.m_right + m_kPort.m_left) * 0.5f;
    fY = fYn * (m_kPort.m_top - m_kPort.m_bottom) * 0.5f + (m_kPort.m_top + m_kPort.m_bottom) * 0.5f;
    // Depth is not tested, so a point beyond the far plane can still return true.
    return m_kPort.m_left <= fX && fX <= m_kPort.m_right && m_kPort.m_bottom <= fY && fY <= m_kPort.m_top;
}

// fX and fY are offsets along the right and up axes, not port coordinates: in perspective they are
// measured at distance 1 from the camera, otherwise in world units.
void NiCamera::MakePickRay(float fX, float fY, NiPoint3& kOrigin, NiPoint3& kDir) const
{
    const NiPoint3 kD = GetWorldDirection();
    const NiPoint3 kU = GetWorldUpVector();
    const NiPoint3 kR = GetWorldRightVector();
    if (!m_kViewFrustum.m_bOrtho)
    {
        kOrigin = m_kWorld.m_Translate;
        kDir = kD + kR * fX + kU * fY;
    }
    else
    {
        kOrigin = m_kWorld.m_Translate + kR * fX + kU * fY;
        kDir = kD;
    }
    kDir.Unitize();
}

bool NiCamera::FaceWorldPoint(const NiPoint3& kWorldPoint, const NiPoint3& kWorldUp)
{
    // kV points from the target back to the camera, against the view direction. A target nearer
    // than 1e-5 gives no direction, and the rotation stays as it was.
    NiPoint3 kV = m_kWorld.m_Translate - kWorldPoint;
    if (kV.Dot(kV) < 1e-10f)
        return false;
    kV.Unitize();
    NiPoint3 kRight = kWorldUp.UnitCross(kV);
    // A unit vector has a squared length of 1, so less than 0.5 means that no usable axis came
    // out, as when kWorldUp is parallel to the view.
    if (kRight.Dot(kRight) < 0.5f)
        return false;
    NiPoint3 kUp = kV.UnitCross(kRight);
    if (kUp.Dot(kUp) < 0.5f)
        return false;
    NiMatrix3 kW;
    kW.SetCol(0, -kV);
    kW.SetCol(1, kUp);
    kW.SetCol(2, kRight);
    // World rotation is parent times local, so local is the parent's transpose (its inverse) times
    // the wanted rotation. The parent's world rotation must be current.
    if (m_pkParent)
        m_kLocal.m_Rotate = m_pkParent->GetWorldRotate().TransposeTimes(kW);
    else
        m_kLocal.m_Rotate = kW;
    UpdateWorldData();
    UpdateWorldBound();
    return true;
}

void NiCamera::CopyMembers(NiCamera* pkDest, NiCloningProcess& kCloning)
{
    NiAVObject::CopyMembers(pkDest, kCloning);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            pkDest->m_aafWorldToCam[i][j] = m_aafWorldToCam[i][j];
    // With the matrix and port copied too, ProjectToPort gives the same results on the clone
    // before its first update.
    pkDest->m_kWorld.m_Translate = m_kWorld.m_Translate;
    pkDest->m_kViewFrustum = m_kViewFrustum;
    pkDest->m_kPort = m_kPort;
    pkDest->m_fLODAdjust = m_fLODAdjust;
    pkDest->m_fMinNearPlaneDist = m_fMinNearPlaneDist;
    pkDest->m_fMaxFarNearRatio = m_fMaxFarNearRatio;
}

NiImplementCreateClone(NiCamera);

void NiCamera::LoadBinary(NiStream& kStream)
{
    NiAVObject::LoadBinary(kStream);
    uint16_t usUnused = 0;
    // The order and widths match SaveBinary. Near is taken as stored, without the limits
    // SetViewFrustum applies.
    NiStreamLoadFields(kStream, usUnused, m_kViewFrustum.m_fLeft, m_kViewFrustum.m_fRight, m_kViewFrustum.m_fTop,
                       m_kViewFrustum.m_fBottom, m_kViewFrustum.m_fNear, m_kViewFrustum.m_fFar);
    uint8_t ucOrtho = 0;
    NiStreamLoadBinary(kStream, ucOrtho);
    m_kViewFrustum.m_bOrtho = ucOrtho != 0;
    NiStreamLoadFields(kStream, m_kPort.m_left, m_kPort.m_right, m_kPort.m_top, m_kPort.m_bottom, m_fLODAdjust);
    kStream.ReadLinkID();          // scene
    kStream.ReadMultipleLinkIDs(); // screen polygons
    kStream.ReadMultipleLinkIDs(); // screen textures
}

void NiCamera::LinkObject(NiStream& kStream)
{
    NiAVObject::LinkObject(kStream);
    // The linked objects are resolved and let go: the camera keeps none.
    NiObjectPtr spScene = kStream.GetObjectFromLinkID();
    // One pass for each ReadMultipleLinkIDs call in LoadBinary.
    for (int iList = 0; iList < 2; iList++)
    {
        unsigned int uiCount = kStream.GetNumberOfLinkIDs();
        for (unsigned int i = 0; i < uiCount; i++)
            NiObjectPtr spLinked = kStream.GetObjectFromLinkID();
    }
}

bool NiCamera::RegisterStreamables(NiStream& kStream)
{
    return NiAVObject::RegisterStreamables(kStream);
}

void NiCamera::SaveBinary(NiStream& kStream)
{
    NiAVObject::SaveBinary(kStream);
    NiStreamSaveFields(kStream, static_cast<uint16_t>(0), m_kViewFrustum.m_fLeft, m_kViewFrustum.m_fRight,
                       m_kViewFrustum.m_fTop, m_kViewFrustum.m_fBottom, m_kViewFrustum.m_fNear, m_kViewFrustum.m_fFar,
                       static_cast<uint8_t>(m_kViewFrustum.m_bOrtho ? 1 : 0), m_kPort.m_left, m_kPort.m_right,
                       m_kPort.m_top, m_kPort.m_bottom, m_fLODAdjust);
    // A null link and two zero counts fill the places where LoadBinary reads the scene and the two
    // lists.
    kStream.SaveLinkID(nullptr);
    NiStreamSaveFields(kStream, static_cast<uint32_t>(0), static_cast<uint32_t>(0));
}

bool NiCamera::IsEqual(NiObject* pkObject)
{
    if (!NiAVObject::IsEqual(pkObject))
        return false;
    NiCamera* pk = static_cast<NiCamera*>(pkObject);
    const NiFrustum& a = m_kViewFrustum;
    const NiFrustum& b = pk->m_kViewFrustum;
    return a.m_fLeft == b.m_fLeft && a.m_fRight == b.m_fRight && a.m_fTop == b.m_fTop && a.m_fBottom == b.m_fBottom &&
           a.m_fNear == b.m_fNear && a.m_fFar == b.m_fFar && m_kPort == pk->m_kPort && m_fLODAdjust == pk->m_fLODAdjust;
}

void NiCamera::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiAVObject::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(
        pkStrings, NiViewerStringHeader(NiCamera::ms_RTTI.GetName()), m_kViewFrustum.GetViewerString("m_kViewFrustum"),
        m_kPort.GetViewerString("m_kPort"), GetWorldDirection().GetViewerString("m_kWorldDir"),
        GetWorldUpVector().GetViewerString("m_kWorldUp"), GetWorldRightVector().GetViewerString("m_kWorldRight"),
        NiViewerStringFloat("m_fMinNearPlaneDist", m_fMinNearPlaneDist),
        NiViewerStringFloat("m_fMaxFarNearRatio", m_fMaxFarNearRatio));
}
