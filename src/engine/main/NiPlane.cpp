/*
 * Derives a plane from three points, tells which side of it a point lies on, and streams and
 * prints the normal and constant.
 */
#include "engine/main/NiPlane.h"

#include "engine/main/NiViewerStrings.h"
#include "engine/system/NiBinaryStream.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiSystem.h"

#include <cstring>

NiPlane::NiPlane(const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2)
{
    // The points (0,0,2), (1,0,2), (1,1,2) have edges (1,0,0) and (0,1,0), so the normal is
    // (0,0,1) and the constant 2. Collinear points leave a zero normal.
    m_kNormal = (kP1 - kP0).UnitCross(kP2 - kP1);
    m_fConstant = m_kNormal.Dot(kP0);
}

int NiPlane::WhichSide(const NiPoint3& kPoint) const
{
    // Compared without a tolerance: rounding can put a point meant to lie on the plane on either
    // side.
    float fDistance = m_kNormal.Dot(kPoint) - m_fConstant;
    if (fDistance < 0.0f)
        return NEGATIVE_SIDE;
    if (fDistance > 0.0f)
        return POSITIVE_SIDE;
    return NO_SIDE;
}

void NiPlane::LoadBinary(NiBinaryStream& kStream)
{
    m_kNormal.LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_fConstant);
}

void NiPlane::SaveBinary(NiBinaryStream& kStream) const
{
    m_kNormal.SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_fConstant);
}

char* NiPlane::GetViewerString(const char* pcPrefix) const
{
    size_t stLength = (pcPrefix ? std::strlen(pcPrefix) : 0) + 56;
    return NiViewerStringFormat(static_cast<unsigned int>(stLength), "(%g,%g,%g), %g", m_kNormal.x, m_kNormal.y,
                                m_kNormal.z, m_fConstant);
}
