#pragma once

// The oriented box of an OBB-tree node: a model-space box, its world copy and
// the tree root that supplies the velocity and time step of the current query.
#include "engine/main/NiPoint3.h"
#include "engine/main/NiTransform.h"
#include "engine/system/NiMemObject.h"

// What a box reads of its tree's root during a query.
class NiOBBMotion
{
public:
    NiPoint3 m_kVelocity;
    float m_fTimeStep = 0.0f;
};

class NiOBBox : public NiMemObject
{
public:
    NiOBBox();

    void Transform(const NiTransform& kWorld);
    bool TestIntersection(const NiOBBox& kOther) const;
    bool FindIntersection(const NiOBBox& kOther, float& fTime, NiPoint3& kPoint) const;
    void GetContactNormal(const NiPoint3& kPoint, NiPoint3& kNormal) const;
    bool TestRay(const NiPoint3& kOrigin, const NiPoint3& kDirection) const;

    NiPoint3 m_kModelCenter;
    NiPoint3 m_akModelAxis[3];
    float m_afModelExtent[3];
    NiPoint3 m_kCenter;
    NiPoint3 m_akAxis[3];
    float m_afExtent[3];
    const NiOBBMotion* m_pkRoot;
};
