/*
 * Resets, inverts, compares and streams a transform made of rotation, translation and uniform
 * scale, with loading and saving in the same field order.
 */
#include "engine/main/NiTransform.h"

#include "engine/system/NiBinaryStream.h"

void NiTransform::MakeIdentity()
{
    m_Rotate.MakeIdentity();
    m_Translate = NiPoint3::ZERO;
    m_fScale = 1.0f;
}

void NiTransform::Invert(NiTransform& kDest) const
{
    // Transposing inverts only a pure rotation, and the scale must not be zero. Unrotated, scale 2
    // and translation (4, 0, 0) invert to 0.5 and (-2, 0, 0).
    kDest.m_Rotate = m_Rotate.Transpose();
    kDest.m_fScale = 1.0f / m_fScale;
    kDest.m_Translate = -(kDest.m_fScale * (kDest.m_Rotate * m_Translate));
}

bool NiTransform::operator!=(const NiTransform& kT) const
{
    return m_Rotate != kT.m_Rotate || m_Translate != kT.m_Translate || m_fScale != kT.m_fScale;
}

void NiTransform::LoadBinary(NiBinaryStream& kStream)
{
    m_Rotate.LoadBinary(kStream);
    m_Translate.LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_fScale);
}

void NiTransform::SaveBinary(NiBinaryStream& kStream)
{
    m_Rotate.SaveBinary(kStream);
    m_Translate.SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_fScale);
}
