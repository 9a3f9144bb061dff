#pragma once

// Two triangles, each moving at a constant velocity, over [0, T]: whether
// they touch (separating axes of moving convex sets) and, in the find form,
// the first contact time, a contact point and the two face normals.
#include "engine/main/NiPoint3.h"
#include "engine/system/NiMemObject.h"

class NiMovingTriPair : public NiMemObject
{
public:
    NiMovingTriPair(const NiPoint3* pkV0, const NiPoint3* pkV1, const NiPoint3* pkV2, const NiPoint3* pkVel0,
                    const NiPoint3* pkU0, const NiPoint3* pkU1, const NiPoint3* pkU2, const NiPoint3* pkVel1);

    bool TestIntersection(float fTime);
    bool FindIntersection(float fTime, float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0,
                          NiPoint3& kNormal1);

    // Three projections sorted ascending with the vertex index at each place.
    struct Configuration
    {
        float m_afValue[3];
        int m_aiIndex[3];
    };
    static Configuration SortProjections(float fP0, float fP1, float fP2);
    // The smallest and the largest of three values.
    static void MinMax3(float fP, float fQ, float fR, float& fMin, float& fMax);

private:
    // The three vertex projections of each triangle on an axis, measured from V0 at time 0,
    // and the second triangle's speed along it relative to the first.
    void Project(const NiPoint3& kAxis, float afP0[3], float afP1[3], float& fSpeed) const;
    // Whether the first interval and the second, moving by fSpeed * t, meet within [0, T].
    bool IntervalsMeetWithin(float fMin0, float fMax0, float fMin1, float fMax1, float fSpeed) const;
    bool UpdateFirstContact(int iCode, const Configuration& kC0, const Configuration& kC1, float fSpeed);
    // Runs the axis sequence; false at a separating axis.
    bool RunAxes(bool bFind);
    bool Axis(int iCode, const NiPoint3& kAxis, bool bFind);

    void ComputeContactPoint();
    NiPoint3 EdgeEdgeContact(const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kQ0, const NiPoint3& kQ1) const;
    NiPoint3 EdgeFaceContact(const NiPoint3& kP0, const NiPoint3& kP1) const;
    NiPoint3 FaceEdgeContact(const NiPoint3& kQ0, const NiPoint3& kQ1) const;
    NiPoint3 FaceFaceContact() const;
    NiPoint3 FirstAt(const NiPoint3& kX) const { return kX + *m_pkVel0 * m_fContactTime; }
    NiPoint3 SecondAt(const NiPoint3& kX) const { return kX + *m_pkVel1 * m_fContactTime; }

    const NiPoint3* m_apkV[3];
    const NiPoint3* m_pkVel0;
    const NiPoint3* m_apkU[3];
    const NiPoint3* m_pkVel1;
    NiPoint3 m_kD;
    NiPoint3 m_kW;
    NiPoint3 m_kE0, m_kE1, m_kF0, m_kF1;
    NiPoint3 m_kN0, m_kN1;
    float m_fTime;

    int m_iAxisCode;
    Configuration m_kConfig0;
    Configuration m_kConfig1;
    float m_fContactTime;
    NiPoint3 m_kContactPoint;
};
