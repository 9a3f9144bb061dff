#pragma once
// Bounding sphere.
#include "engine/main/NiPoint3.h"

class NiBinaryStream;
class NiTransform;

class NiBound
{
public:
    NiBound() : m_fRadius(0.0f) {}
    NiBound(const NiPoint3& kCenter, float fRadius) : m_kCenter(kCenter), m_fRadius(fRadius) {}

    const NiPoint3& GetCenter() const { return m_kCenter; }
    void SetCenter(const NiPoint3& kCenter) { m_kCenter = kCenter; }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float fRadius) { m_fRadius = fRadius; }
    void SetCenterAndRadius(const NiPoint3& kCenter, float fRadius)
    {
        m_kCenter = kCenter;
        m_fRadius = fRadius;
    }

    // Center of the points' box, radius to the farthest point.
    void ComputeFromData(int iQuantity, const NiPoint3* pkData);
    // Grows this sphere to hold kBound as well.
    void Merge(const NiBound& kBound);
    // This sphere becomes kBound moved by kTransform.
    void Update(const NiBound& kBound, const NiTransform& kTransform);

    bool operator==(const NiBound& kB) const { return m_kCenter == kB.m_kCenter && m_fRadius == kB.m_fRadius; }
    bool operator!=(const NiBound& kB) const { return !(*this == kB); }

    // Whether two spheres moving at constant velocities touch during [0, fTime].
    static bool TestIntersect(float fTime, const NiBound& kB0, const NiPoint3& kV0, const NiBound& kB1,
                              const NiPoint3& kV1);
    // The same, with the first contact's time (0 when they already touch), its point and, when
    // asked, the unit normal of sphere 0 towards sphere 1 and its negation for sphere 1.
    static bool FindIntersect(float fTime, const NiBound& kB0, const NiPoint3& kV0, const NiBound& kB1,
                              const NiPoint3& kV1, float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals,
                              NiPoint3& kNormal0, NiPoint3& kNormal1);

    void LoadBinary(NiBinaryStream& kStream);
    void SaveBinary(NiBinaryStream& kStream) const;
    // "label = (x, y, z) , r"; freed with NiMemFree.
    char* GetViewerString(const char* pcPrefix) const;

private:
    NiPoint3 m_kCenter;
    float m_fRadius;
};
