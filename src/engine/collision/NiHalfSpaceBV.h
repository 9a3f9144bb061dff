/*
 * Declares an unbounded volume, everything on one side of a plane, together with its collision
 * functions. A world-space instance takes its plane from a model-space one through
 * UpdateWorldData, and the static functions then work on world planes. They are reached through
 * the tables that NiCollisionLibrary::Init fills, so their signatures must match those table
 * types.
 */
#pragma once

#include "engine/collision/NiBoundingVolume.h"
#include "engine/main/NiPlane.h"

// The solid side N.X >= c of a plane with unit normal N.
class NiHalfSpaceBV : public NiBoundingVolume
{
public:
    // By default the solid is everything with y >= 0.
    NiHalfSpaceBV(const NiPoint3& kPoint = NiPoint3::ZERO, const NiPoint3& kNormal = NiPoint3::UNIT_Y);

    void LoadBinary(NiStream& kStream, unsigned int uiDepth) override;
    void SaveBinary(NiStream& kStream) const override;
    int Type() const override { return HALFSPACE_BV; }
    void UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) override;
    NiBoundingVolume* Create() const override { return new NiHalfSpaceBV; }
    NiBoundingVolume* Clone() const override;
    void Copy(const NiBoundingVolume& kOther) override;
    bool IsEqual(const NiBoundingVolume& kOther) const override;
    void AddViewerStrings(const char* pcPrefix, NiViewerStringsArray* pkStrings) const override;

    // Stores the normal made unit and the constant divided by its former length.
    void SetPlane(const NiPlane& kPlane);
    const NiPlane& GetPlane() const { return m_kPlane; }
    const NiPoint3& GetCenter() const { return m_kCenter; }
    // Signed depth, positive inside the solid. For normal (0, 1, 0) and constant 2 the point (0,
    // 5, 0) gives 3 and (0, 1, 0) gives -1. It is a true length only because the stored normal is
    // unit.
    float Distance(const NiPoint3& kPoint) const { return m_kPlane.GetNormal().Dot(kPoint) - m_kPlane.GetConstant(); }

    static NiBoundingVolume* CreateHalfSpaceFromStream(NiStream& kStream, unsigned int uiDepth);

    // The arguments are the time span, the half-space, its velocity, the other volume and its
    // velocity. The types aren't checked, so the half-space must come first.
    static bool HalfSpaceSphereTest(float, const NiBoundingVolume&, const NiPoint3&, const NiBoundingVolume&,
                                    const NiPoint3&);
    static bool HalfSpaceBoxTest(float, const NiBoundingVolume&, const NiPoint3&, const NiBoundingVolume&,
                                 const NiPoint3&);
    static bool HalfSpaceCapsuleTest(float, const NiBoundingVolume&, const NiPoint3&, const NiBoundingVolume&,
                                     const NiPoint3&);
    static bool HalfSpaceHalfSpaceTest(float, const NiBoundingVolume&, const NiPoint3&, const NiBoundingVolume&,
                                       const NiPoint3&);
    // Adds the outputs contact time, contact point, a switch for normals, and then the normal of
    // the half-space followed by that of the other volume.
    static bool HalfSpaceSphereFindIntersect(float, const NiBoundingVolume&, const NiPoint3&, const NiBoundingVolume&,
                                             const NiPoint3&, float&, NiPoint3&, bool, NiPoint3&, NiPoint3&);
    static bool HalfSpaceBoxFindIntersect(float, const NiBoundingVolume&, const NiPoint3&, const NiBoundingVolume&,
                                          const NiPoint3&, float&, NiPoint3&, bool, NiPoint3&, NiPoint3&);
    static bool HalfSpaceCapsuleFindIntersect(float, const NiBoundingVolume&, const NiPoint3&, const NiBoundingVolume&,
                                              const NiPoint3&, float&, NiPoint3&, bool, NiPoint3&, NiPoint3&);
    static bool HalfSpaceHalfSpaceFindIntersect(float, const NiBoundingVolume&, const NiPoint3&,
                                                const NiBoundingVolume&, const NiPoint3&, float&, NiPoint3&, bool,
                                                NiPoint3&, NiPoint3&);
    // The triangle is three vertices that share the one velocity passed last.
    static bool HalfSpaceTriTest(float, const NiBoundingVolume&, const NiPoint3&, const NiPoint3&, const NiPoint3&,
                                 const NiPoint3&, const NiPoint3&);
    static bool HalfSpaceTriFindIntersect(float, const NiBoundingVolume&, const NiPoint3&, const NiPoint3&,
                                          const NiPoint3&, const NiPoint3&, const NiPoint3&, float&, NiPoint3&, bool,
                                          NiPoint3&, NiPoint3&);

private:
    // The normal is kept unit; the distance and radius comparisons depend on it.
    NiPlane m_kPlane;
    // Streamed and cloned with the plane, but neither IsEqual nor the collision functions read it.
    NiPoint3 m_kCenter;
};
