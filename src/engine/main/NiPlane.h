#pragma once
// The points X with normal . X = constant; the signed distance is positive on the side the
// normal points to.
#include "engine/main/NiPoint3.h"

class NiBinaryStream;

class NiPlane
{
public:
    enum
    {
        NO_SIDE = 0,
        POSITIVE_SIDE = 1,
        NEGATIVE_SIDE = 2
    };

    NiPlane() : m_fConstant(0.0f) {}
    NiPlane(const NiPoint3& kNormal, float fConstant) : m_kNormal(kNormal), m_fConstant(fConstant) {}
    NiPlane(const NiPoint3& kNormal, const NiPoint3& kPoint) : m_kNormal(kNormal), m_fConstant(kNormal.Dot(kPoint)) {}
    // The plane through three points; the normal is the unit cross of (p1 - p0) and (p2 - p1).
    NiPlane(const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2);

    const NiPoint3& GetNormal() const { return m_kNormal; }
    void SetNormal(const NiPoint3& kNormal) { m_kNormal = kNormal; }
    float GetConstant() const { return m_fConstant; }
    void SetConstant(float fConstant) { m_fConstant = fConstant; }

    float Distance(const NiPoint3& kPoint) const { return m_kNormal.Dot(kPoint) - m_fConstant; }
    int WhichSide(const NiPoint3& kPoint) const;

    bool operator==(const NiPlane& kP) const { return m_kNormal == kP.m_kNormal && m_fConstant == kP.m_fConstant; }
    bool operator!=(const NiPlane& kP) const { return m_kNormal != kP.m_kNormal || m_fConstant != kP.m_fConstant; }

    void LoadBinary(NiBinaryStream& kStream);
    void SaveBinary(NiBinaryStream& kStream) const;
    // "(nx,ny,nz), c" (the label is not part of the text); freed with NiMemFree.
    char* GetViewerString(const char* pcPrefix) const;

    NiPoint3 m_kNormal;
    float m_fConstant;
};
