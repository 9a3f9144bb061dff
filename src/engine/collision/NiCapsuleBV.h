/*
 * A moving capsule volume that stores radius, extent, centre and axis and keeps a line segment
 * worked out from them. Values arrive through a constructor, Set, a stream or the transform of a
 * model-space capsule, and the segment has to match them before it is read. The static queries
 * take two shapes with their velocities over a time step; the Test forms answer yes or no, while
 * the Find forms also give time, point and normals.
 */
#pragma once

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiSqrDistance.h"

// All points within the radius of a segment. The extent runs from the centre
// to each tip, caps included; the segment is derived from the four values.
class NiCapsuleBV : public NiBoundingVolume
{
public:
    NiCapsuleBV();
    NiCapsuleBV(float fRadius, float fExtent, const NiPoint3& kCenter, const NiPoint3& kAxis);

    void LoadBinary(NiStream& kStream, unsigned int uiDepth) override;
    void SaveBinary(NiStream& kStream) const override;
    int Type() const override { return CAPSULE_BV; }
    // NiCollisionData calls this on a volume that came from the model volume's own Create, so
    // there kModel has the same type as this object. Starting from the unchanged model volume
    // keeps rounding errors from piling up over repeated updates.
    void UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) override;
    // Gives a default capsule of the same type, not a copy; Clone carries the values over, segment
    // included. The caller owns either result.
    NiBoundingVolume* Create() const override { return new NiCapsuleBV; }
    NiBoundingVolume* Clone() const override { return new NiCapsuleBV(*this); }
    void Copy(const NiBoundingVolume& kOther) override;
    bool IsEqual(const NiBoundingVolume& kOther) const override;
    void AddViewerStrings(const char* pcPrefix, NiViewerStringsArray* pkStrings) const override;

    const NiPoint3& GetCenter() const { return m_kCenter; }
    const NiPoint3& GetAxis() const { return m_kAxis; }
    float GetExtent() const { return m_fExtent; }
    float GetRadius() const { return m_fRadius; }
    const NiLineSegment& GetSegment() const { return m_kSegment; }
    // Takes the four values together because the segment depends on them as a set. With a unit
    // axis, radius 1 and extent 3, the segment reaches 3 - 1 = 2 to each side of the centre.
    void Set(float fRadius, float fExtent, const NiPoint3& kCenter, const NiPoint3& kAxis);

    static NiBoundingVolume* CreateCapsuleFromStream(NiStream& kStream, unsigned int uiDepth);

    static bool CapsuleSphereTestIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                           const NiBoundingVolume& kBV1, const NiPoint3& kV1);
    static bool CapsuleSphereFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                           const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                           NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0,
                                           NiPoint3& kNormal1);
    static bool CapsuleCapsuleTestIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                            const NiBoundingVolume& kBV1, const NiPoint3& kV1);
    static bool CapsuleCapsuleFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                            const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                            NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0,
                                            NiPoint3& kNormal1);
    static bool CapsuleTriTestIntersect(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV,
                                        const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2,
                                        const NiPoint3& kTriV);
    static bool CapsuleTriFindIntersect(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV,
                                        const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2,
                                        const NiPoint3& kTriV, float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals,
                                        NiPoint3& kNormal0, NiPoint3& kNormal1);

private:
    void DeriveSegment();
    // The plane early-out of the triangle tests: true when the capsule's
    // enclosing sphere stays off the triangle's plane for the whole step.
    bool MissesTrianglePlane(float fTime, const NiPoint3& kW, const NiPoint3& kVert0, const NiPoint3& kVert1,
                             const NiPoint3& kVert2) const;

    NiPoint3 m_kCenter;
    NiPoint3 m_kAxis;
    float m_fExtent;
    // Redundant with the other four fields: changing one of them without DeriveSegment would leave
    // GetSegment describing the old shape.
    NiLineSegment m_kSegment;
    float m_fRadius;
};
