#pragma once
// Rigid transform with uniform scale: p -> t + s * (R * p).
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiPoint3.h"

class NiBinaryStream;

class NiTransform
{
public:
    NiTransform() : m_fScale(1.0f) { m_Rotate.MakeIdentity(); }

    void MakeIdentity();
    NiTransform operator*(const NiTransform& kT) const;
    NiPoint3 operator*(const NiPoint3& kP) const;
    void Invert(NiTransform& kDest) const;
    bool operator!=(const NiTransform& kT) const;
    bool operator==(const NiTransform& kT) const { return !(*this != kT); }

    void LoadBinary(NiBinaryStream& kStream);
    void SaveBinary(NiBinaryStream& kStream);

    NiMatrix3 m_Rotate;
    NiPoint3 m_Translate;
    float m_fScale;
};
