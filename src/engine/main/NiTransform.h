#pragma once
// Rigid transform with uniform scale: p -> t + s * (R * p).
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiPoint3.h"

#include <cstring>

class NiBinaryStream;

class NiTransform
{
public:
    NiTransform() : m_Rotate(1, 0, 0, 0, 1, 0, 0, 0, 1), m_fScale(1.0f) {}

    void MakeIdentity();
    // The composition every world transform of every update pass takes: in the header, so that it
    // is made in place (the same products in the same order).
    NiTransform operator*(const NiTransform& kT) const
    {
        NiTransform kResult(m_Rotate * kT.m_Rotate, m_Translate + m_fScale * (m_Rotate * kT.m_Translate),
                            m_fScale * kT.m_fScale);
        return kResult;
    }
    NiPoint3 operator*(const NiPoint3& kP) const { return m_Translate + m_fScale * (m_Rotate * kP); }
    void Invert(NiTransform& kDest) const;
    bool operator!=(const NiTransform& kT) const;
    bool operator==(const NiTransform& kT) const { return !(*this != kT); }
    // Whether the two hold the same bits (an answer kept for one transform serves the other; a
    // transform that differs only in the sign of a zero is not the same).
    bool HasSameBits(const NiTransform& kT) const;

    void LoadBinary(NiBinaryStream& kStream);
    void SaveBinary(NiBinaryStream& kStream);

    NiMatrix3 m_Rotate;
    NiPoint3 m_Translate;
    float m_fScale;

private:
    NiTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, float fScale)
        : m_Rotate(kRotate), m_Translate(kTranslate), m_fScale(fScale)
    {}
};

static_assert(sizeof(NiTransform) == 13 * sizeof(float), "a transform is its 13 floats");
inline bool NiTransform::HasSameBits(const NiTransform& kT) const
{
    return std::memcmp(this, &kT, sizeof(NiTransform)) == 0;
}
