/*
 * Declares the shared search and one subclass for each supported pair of shapes. The base class
 * owns the settings and the result, and calls Pseudodistance and ComputeContact, which the
 * subclasses supply. A subclass keeps its shapes and the closest-point values that its
 * Pseudodistance writes and its ComputeContact reads. A caller constructs one for a pair, runs
 * Test or Find with the two velocities, and then reads the getters or GetContact.
 */
#pragma once

// First contact of two convex shapes moving with constant velocities within
// [0, max time]: Newton steps on a pseudodistance F(t) = d(t)^2 k - 1.
#include "engine/collision/NiSqrDistance.h"
#include "engine/system/NiMemObject.h"

class NiBoxBV;
class NiCapsuleBV;
class NiSphereBV;

// Velocities are passed to each search and not stored. Their order must match the order of the
// shapes in the subclass constructor, except that the triangle is the second object although its
// vertices come with the constructor.
class NiIntersector : public NiMemObject
{
public:
    enum
    {
        // State before any search; IsHit is false for it.
        INTERSECT_PENDING = 0,
        INTERSECT_NONE = 1,
        // Touching, either at time 0 or at a later time within the limit.
        INTERSECT_CONTACT = 2,
        // Already penetrating at time 0, so the contact time is 0 and the contact point is a
        // substitute, not a first touch.
        INTERSECT_OVERLAP = 3
    };

    NiIntersector(float fMaxTime, float fDerivativeStep, float fTolerance, int iMaxIterations);
    virtual ~NiIntersector() = default;

    // Runs the full search, so the contact data is filled in here as well.
    virtual void Test(const NiPoint3& kV0, const NiPoint3& kV1) { Find(kV0, kV1); }
    virtual void Find(const NiPoint3& kV0, const NiPoint3& kV1);
    // Not const in effect: each call overwrites the closest-point members, so an extra call before
    // ComputeContact changes the contact.
    virtual float Pseudodistance(const NiPoint3& kV0, const NiPoint3& kV1, float fTime) = 0;
    // Needs m_iResult and m_fContactTime to be set, and Pseudodistance to have run.
    virtual void ComputeContact(const NiPoint3& kV0, const NiPoint3& kV1) = 0;

    int GetIntersectionType() const { return m_iResult; }
    bool IsHit() const { return m_iResult == INTERSECT_CONTACT || m_iResult == INTERSECT_OVERLAP; }
    // FLT_MAX after a miss and 0 for an overlap.
    float GetContactTime() const { return m_fContactTime; }
    const NiPoint3& GetContactPoint() const { return m_kContactPoint; }
    const NiPoint3& GetContactNormal() const { return m_kContactNormal; }
    // The contact as a pair function reports it: the time always; on a hit the point and, when
    // asked, the contact normal for the first object and its opposite for the second. False
    // without a hit.
    bool GetContact(float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0,
                    NiPoint3& kNormal1) const;

    // Every pair function runs with these settings.
    static constexpr float DERIVATIVE_STEP = 0.001f;
    // Measured in units of F, not of length. With F = d^2 / R^2 - 1, a value of 0.0001 accepts a
    // distance up to about 1.00005 R.
    static constexpr float TOLERANCE = 0.0001f;
    // Upper limit on Newton steps; reaching it yields a contact, not a miss.
    static constexpr int MAX_ITERATIONS = 32;

protected:
    void SetNone();

    float m_fMaxTime;
    float m_fDerivativeStep;
    // Kept so that each slope costs a multiplication instead of a division.
    float m_fInvDerivativeStep;
    float m_fTolerance;
    int m_iMaxIterations;
    int m_iResult;
    // Lies within [0, m_fMaxTime] on a hit.
    float m_fContactTime;
    NiPoint3 m_kContactPoint;
    NiPoint3 m_kContactNormal;
};

class NiCapsuleSphereIntersector : public NiIntersector
{
public:
    NiCapsuleSphereIntersector(const NiCapsuleBV& kCapsule, const NiSphereBV& kSphere, float fMaxTime,
                               float fDerivativeStep, float fTolerance, int iMaxIterations);
    float Pseudodistance(const NiPoint3& kV0, const NiPoint3& kV1, float fTime) override;
    void ComputeContact(const NiPoint3& kV0, const NiPoint3& kV1) override;

private:
    // The volumes are held by reference, so they must outlive the intersector, and changes to them
    // show in the next search.
    const NiCapsuleBV& m_kCapsule;
    const NiSphereBV& m_kSphere;
    float m_fInvSqrRadiusSum;
    // Position of the closest point along the capsule segment, from the latest evaluation.
    float m_fSegmentParameter;
};

class NiCapsuleCapsuleIntersector : public NiIntersector
{
public:
    NiCapsuleCapsuleIntersector(const NiCapsuleBV& kCapsule0, const NiCapsuleBV& kCapsule1, float fMaxTime,
                                float fDerivativeStep, float fTolerance, int iMaxIterations);
    float Pseudodistance(const NiPoint3& kV0, const NiPoint3& kV1, float fTime) override;
    void ComputeContact(const NiPoint3& kV0, const NiPoint3& kV1) override;

private:
    const NiCapsuleBV& m_kCapsule0;
    const NiCapsuleBV& m_kCapsule1;
    float m_fInvSqrRadiusSum;
    // Closest points on the first and second segment, as a pair from the same evaluation.
    float m_fParameter0;
    float m_fParameter1;
};

// The shared part of the two triangle intersectors: the triangle copy, the
// inverse squared radius and the closest triangle parameters, and the contact
// on the triangle with the negated triangle normal.
class NiTriIntersectorBase : public NiIntersector
{
public:
    NiTriIntersectorBase(const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2, float fRadius,
                         float fMaxTime, float fDerivativeStep, float fTolerance, int iMaxIterations);
    void ComputeContact(const NiPoint3& kV0, const NiPoint3& kV1) override;

protected:
    NiTriangle MovedTriangle(const NiPoint3& kV, float fTime) const;

    // Copied at construction, so the caller's vertices need not stay alive, and later changes to
    // them have no effect.
    NiPoint3 m_kOrigin;
    NiPoint3 m_kEdge0;
    NiPoint3 m_kEdge1;
    float m_fInvSqrRadius;
    // Weights of the closest point along the two edges, handed to the triangle's GetPoint.
    float m_fS;
    float m_fT;
};

class NiCapsuleTriIntersector : public NiTriIntersectorBase
{
public:
    NiCapsuleTriIntersector(const NiCapsuleBV& kCapsule, const NiPoint3& kVert0, const NiPoint3& kVert1,
                            const NiPoint3& kVert2, float fMaxTime, float fDerivativeStep, float fTolerance,
                            int iMaxIterations);
    float Pseudodistance(const NiPoint3& kV0, const NiPoint3& kV1, float fTime) override;

private:
    // Only the shape is held here; the radius was already turned into m_fInvSqrRadius by the base
    // constructor.
    const NiCapsuleBV& m_kCapsule;
};

class NiSphereTriIntersector : public NiTriIntersectorBase
{
public:
    NiSphereTriIntersector(const NiSphereBV& kSphere, const NiPoint3& kVert0, const NiPoint3& kVert1,
                           const NiPoint3& kVert2, float fMaxTime, float fDerivativeStep, float fTolerance,
                           int iMaxIterations);
    float Pseudodistance(const NiPoint3& kV0, const NiPoint3& kV1, float fTime) override;

private:
    const NiSphereBV& m_kSphere;
};

class NiBoxCapsuleIntersector : public NiIntersector
{
public:
    NiBoxCapsuleIntersector(const NiBoxBV& kBox, const NiCapsuleBV& kCapsule, float fMaxTime, float fDerivativeStep,
                            float fTolerance, int iMaxIterations);
    float Pseudodistance(const NiPoint3& kV0, const NiPoint3& kV1, float fTime) override;
    void ComputeContact(const NiPoint3& kV0, const NiPoint3& kV1) override;

private:
    const NiBoxBV& m_kBox;
    const NiCapsuleBV& m_kCapsule;
    float m_fInvSqrRadius;
    // Closest box point in box coordinates, each measured from the centre along one axis.
    float m_afB[3];
};

class NiBoxSphereIntersector : public NiIntersector
{
public:
    NiBoxSphereIntersector(const NiBoxBV& kBox, const NiSphereBV& kSphere, float fMaxTime, float fDerivativeStep,
                           float fTolerance, int iMaxIterations);
    float Pseudodistance(const NiPoint3& kV0, const NiPoint3& kV1, float fTime) override;
    void ComputeContact(const NiPoint3& kV0, const NiPoint3& kV1) override;

private:
    const NiBoxBV& m_kBox;
    const NiSphereBV& m_kSphere;
    float m_fInvSqrRadius;
    // Relative to the box, so the values stay usable when ComputeContact moves the centre to the
    // contact time.
    float m_afB[3];
};
