/*
 * Holds one NiBound as a bounding volume, so that a single sphere can be loaded, saved, compared
 * and updated through the NiBoundingVolume interface. The virtual methods act on one object, while
 * the static collision functions take their volumes as base references. Those come in pairs: a
 * Test function answers only yes or no, and its FindIntersect partner also has outputs for the
 * time, the point and, on request, two normals.
 */
#pragma once

#include "engine/collision/NiBoundingVolume.h"

class NiSphereBV : public NiBoundingVolume
{
public:
    NiSphereBV(float fRadius = 1.0f, const NiPoint3& kCenter = NiPoint3::ZERO);

    // uiDepth is the nesting level; NiUnionBV passes its own level plus one for the members it
    // reads.
    void LoadBinary(NiStream& kStream, unsigned int uiDepth) override;
    void SaveBinary(NiStream& kStream) const override;
    // NiUnionBV compares this tag before it calls UpdateWorldData on a member, so that both
    // volumes are of one kind.
    int Type() const override { return SPHERE_BV; }
    void UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) override;
    // The new sphere has the default bound, not this one's, which is why NiUnionBV::Copy follows
    // Create with Copy.
    NiBoundingVolume* Create() const override { return new NiSphereBV; }
    NiBoundingVolume* Clone() const override { return new NiSphereBV(*this); }
    void Copy(const NiBoundingVolume& kOther) override;
    bool IsEqual(const NiBoundingVolume& kOther) const override;
    void AddViewerStrings(const char* pcPrefix, NiViewerStringsArray* pkStrings) const override;

    const NiBound& GetSphere() const { return m_kSphere; }
    const NiPoint3& GetCenter() const { return m_kSphere.GetCenter(); }
    float GetRadius() const { return m_kSphere.GetRadius(); }
    void SetCenter(const NiPoint3& kCenter) { m_kSphere.SetCenter(kCenter); }
    void SetRadius(float fRadius) { m_kSphere.SetRadius(fRadius); }

    static NiBoundingVolume* CreateSphereFromStream(NiStream& kStream, unsigned int uiDepth);
    // The retired stream kind: centre, two vectors and three floats, the third the radius.
    static NiBoundingVolume* ReadLegacyVolume(NiStream& kStream, unsigned int uiDepth);
    // Writes the bound into the one shared sphere and answers it; every call overwrites it.
    static NiBoundingVolume* BoundToTempSphere(float fRadius, const NiPoint3& kCenter);
    static NiBoundingVolume* BoundToNewSphere(float fRadius, const NiPoint3& kCenter);

    static bool SphereSphereTest(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                 const NiBoundingVolume& kBV1, const NiPoint3& kV1);
    static bool SphereSphereFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                          const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                          NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1);
    static bool SphereTriTest(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV, const NiPoint3& kVert0,
                              const NiPoint3& kVert1, const NiPoint3& kVert2, const NiPoint3& kTriV);
    static bool SphereTriFindIntersect(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV,
                                       const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2,
                                       const NiPoint3& kTriV, float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals,
                                       NiPoint3& kNormal0, NiPoint3& kNormal1);

private:
    NiBound m_kSphere;

    // A static object, not a heap one, so a pointer to it must never be deleted or added to a
    // NiUnionBV, which deletes its members.
    static NiSphereBV ms_kTempSphere;
};
