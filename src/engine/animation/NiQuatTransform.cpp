/*
 * Combines, inverts, loads and saves transforms whose translation, rotation and scale can each be
 * missing. The marker for a missing channel sits in one tested component, so the arithmetic checks
 * validity before it touches a channel and the marker does not enter a sum or product. Composition
 * starts from an all-invalid result and fills a channel only when both sides have it. Composing
 * and inverting return a new value and leave their operands unchanged.
 */
#include "engine/animation/NiQuatTransform.h"

#include "engine/main/NiColor.h"
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cmath>

// Only false has an effect: true cannot bring back an overwritten value, so a channel becomes
// valid again through SetTranslate. y and z keep their numbers, since x alone is tested.
void NiQuatTransform::SetTranslateValid(bool bValid)
{
    if (!bValid)
        m_kTranslate.x = INVALID_FLOAT;
}

void NiQuatTransform::SetRotateValid(bool bValid)
{
    if (!bValid)
        m_kRotate.SetX(INVALID_FLOAT);
}

void NiQuatTransform::SetScaleValid(bool bValid)
{
    if (!bValid)
        m_fScale = INVALID_FLOAT;
}

void NiQuatTransform::MakeInvalid()
{
    SetTranslateValid(false);
    SetRotateValid(false);
    SetScaleValid(false);
}

bool NiQuatTransform::operator==(const NiQuatTransform& k) const
{
    return m_kTranslate == k.m_kTranslate && m_kRotate == k.m_kRotate && m_fScale == k.m_fScale;
}

NiQuaternion NiQuatTransform::SafeNormalize(const NiQuaternion& kQuat)
{
    float fLength = std::sqrt(NiQuaternion::Dot(kQuat, kQuat));
    // The negated test also sends a NaN length to the identity. A quaternion (0, 0, 0, 2) has
    // length 2 and is multiplied by 0.5, giving (0, 0, 0, 1).
    if (!(fLength > 0.0f))
        return NiQuaternion(1, 0, 0, 0);
    return kQuat * (1.0f / fLength);
}

NiQuatTransform NiQuatTransform::InvertComponents() const
{
    NiQuatTransform kResult = *this;
    if (IsScaleValid())
        kResult.m_fScale = 1.0f / m_fScale;
    // The conjugate equals the inverse only for a unit quaternion, so the stored rotation has to
    // be normalised.
    if (IsRotateValid())
        kResult.m_kRotate = m_kRotate.Conjugate();
    // The check matters: negating the marker would give +FLT_MAX, which reads as a valid
    // translation.
    if (IsTranslateValid())
        kResult.m_kTranslate = -m_kTranslate;
    return kResult;
}

NiQuatTransform NiQuatTransform::Invert() const
{
    NiQuatTransform kResult = *this;
    // A missing scale counts as 1 and a missing rotation as the identity, so the translation can
    // still be inverted without them.
    float fInvScale = 1.0f;
    if (IsScaleValid())
    {
        fInvScale = 1.0f / m_fScale;
        kResult.m_fScale = fInvScale;
    }
    else
    {
        kResult.SetScaleValid(false);
    }
    NiMatrix3 kRot;
    kRot.MakeIdentity();
    if (IsRotateValid())
    {
        kResult.m_kRotate = m_kRotate.Conjugate();
        kResult.m_kRotate.ToRotation(kRot);
    }
    else
    {
        kResult.SetRotateValid(false);
    }
    // With translation (4, 0, 0), no rotation and scale 2, the result is (-4, 0, 0) * 0.5 = (-2,
    // 0, 0).
    if (IsTranslateValid())
        kResult.m_kTranslate = (kRot * (-m_kTranslate)) * fInvScale;
    else
        kResult.SetTranslateValid(false);
    return kResult;
}

NiQuatTransform NiQuatTransform::operator*(const NiQuatTransform& kOther) const
{
    NiQuatTransform kResult;
    float fFactor = 1.0f;
    if (IsScaleValid() && kOther.IsScaleValid())
    {
        kResult.m_fScale = m_fScale * kOther.m_fScale;
        fFactor = kResult.m_fScale;
    }
    NiMatrix3 kRot;
    kRot.MakeIdentity();
    if (IsRotateValid() && kOther.IsRotateValid())
    {
        // Normalising each product keeps rounding errors from growing along a chain of
        // compositions.
        kResult.m_kRotate = SafeNormalize(m_kRotate * kOther.m_kRotate);
        m_kRotate.ToRotation(kRot);
    }
    if (IsTranslateValid() && kOther.IsTranslateValid())
        kResult.m_kTranslate = m_kTranslate + (kRot * kOther.m_kTranslate) * fFactor;
    return kResult;
}

NiQuatTransform NiQuatTransform::ComposeComponents(const NiQuatTransform& kOther) const
{
    NiQuatTransform kResult;
    if (IsScaleValid() && kOther.IsScaleValid())
        kResult.m_fScale = m_fScale * kOther.m_fScale;
    if (IsRotateValid() && kOther.IsRotateValid())
        kResult.m_kRotate = SafeNormalize(m_kRotate * kOther.m_kRotate);
    if (IsTranslateValid() && kOther.IsTranslateValid())
        kResult.m_kTranslate = m_kTranslate + kOther.m_kTranslate;
    return kResult;
}

void NiQuatTransform::LoadBinary(NiStream& kStream)
{
    NiStreamLoadFields(kStream, m_kTranslate.x, m_kTranslate.y, m_kTranslate.z);
    float afRotate[4];
    NiStreamLoadBinary(kStream, afRotate, 4);
    m_kRotate.SetValues(afRotate[0], afRotate[1], afRotate[2], afRotate[3]);
    NiStreamLoadBinary(kStream, m_fScale);
    if (kStream.GetFileVersion() < NI_STREAM_VERSION(10, 1, 0, 110))
    {
        uint8_t aucValid[3] = {1, 1, 1};
        for (uint8_t& uc : aucValid)
            NiStreamLoadBinary(kStream, uc);
        SetTranslateValid(aucValid[0] != 0);
        SetRotateValid(aucValid[1] != 0);
        SetScaleValid(aucValid[2] != 0);
    }
}

// No validity bytes are written: a missing channel is saved as its marker value. The rotation goes
// out as w, x, y, z, the order LoadBinary expects.
void NiQuatTransform::SaveBinary(NiStream& kStream) const
{
    NiStreamSaveFields(kStream, m_kTranslate.x, m_kTranslate.y, m_kTranslate.z);
    float afRotate[4] = {m_kRotate.GetW(), m_kRotate.GetX(), m_kRotate.GetY(), m_kRotate.GetZ()};
    NiStreamSaveBinary(kStream, afRotate, 4);
    NiStreamSaveBinary(kStream, m_fScale);
}

void NiQuatTransform::GetViewerStrings(NiViewerStringsArray* pkStrings) const
{
    pkStrings->Add(NiViewerStringHeader("NiQuatTransform"));
    pkStrings->Add(m_kTranslate.GetViewerStringFixed("m_kTranslate"));
    pkStrings->Add(
        NiColorA(m_kRotate.GetW(), m_kRotate.GetX(), m_kRotate.GetY(), m_kRotate.GetZ()).GetViewerString("m_kRotate"));
    pkStrings->Add(NiViewerStringFloat("m_fScale", m_fScale));
}
