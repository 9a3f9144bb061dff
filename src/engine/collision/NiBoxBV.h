#pragma once

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiSqrDistance.h"

// An oriented box: centre, three unit orthogonal axes and half-extents.
class NiOrientedBox
{
public:
    NiOrientedBox();

    // False (and the load failed as corrupt) when an axis is zero or not
    // finite; the axes are otherwise made orthonormal.
    bool LoadBinary(NiStream& kStream);
    void SaveBinary(NiStream& kStream) const;
    bool operator==(const NiOrientedBox& kOther) const;
    // The box fitted to a point set (uiCount >= 1).
    static NiOrientedBox CreateFromPoints(unsigned int uiCount, const NiPoint3* pkPoints);
    // Makes the three axes unit and orthogonal (Gram-Schmidt in axis order);
    // false when that is impossible.
    bool Orthonormalize();

    NiPoint3 m_kCenter;
    NiPoint3 m_akAxis[3];
    float m_afExtent[3];
};

class NiBoxBV : public NiBoundingVolume
{
public:
    NiBoxBV();
    NiBoxBV(const NiPoint3& kExtents, const NiPoint3& kCenter, const NiPoint3& kAxis0, const NiPoint3& kAxis1,
            const NiPoint3& kAxis2);

    void LoadBinary(NiStream& kStream, unsigned int uiDepth) override;
    void SaveBinary(NiStream& kStream) const override;
    int Type() const override { return BOX_BV; }
    void UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) override;
    NiBoundingVolume* Create() const override { return new NiBoxBV; }
    NiBoundingVolume* Clone() const override { return new NiBoxBV(*this); }
    void Copy(const NiBoundingVolume& kOther) override;
    bool IsEqual(const NiBoundingVolume& kOther) const override;
    void AddViewerStrings(const char* pcPrefix, NiViewerStringsArray* pkStrings) const override;

    const NiOrientedBox& GetBox() const { return m_kBox; }
    NiOrientedBox& GetBox() { return m_kBox; }
    const NiPoint3& GetCenter() const { return m_kBox.m_kCenter; }
    const NiPoint3& GetAxis(int i) const { return m_kBox.m_akAxis[i]; }
    float GetExtent(int i) const { return m_kBox.m_afExtent[i]; }

    // Normal of the face, edge or vertex picked by the signs (-1, 0, +1 per
    // axis), leaving out axes perpendicular to a non-zero direction.
    NiPoint3 GetFeatureNormal(int iS0, int iS1, int iS2, NiPoint3 kDirection) const;

    static NiBoundingVolume* CreateBoxFromStream(NiStream& kStream, unsigned int uiDepth);
    static NiBoundingVolume* VerticesToBox(unsigned short usCount, const NiPoint3* pkVertex);

    static bool BoxSphereTest(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                              const NiBoundingVolume& kBV1, const NiPoint3& kV1);
    static bool BoxSphereFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                       const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                       NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1);
    static bool BoxCapsuleTest(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                               const NiBoundingVolume& kBV1, const NiPoint3& kV1);
    static bool BoxCapsuleFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                        const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                        NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1);
    static bool BoxBoxTest(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0, const NiBoundingVolume& kBV1,
                           const NiPoint3& kV1);
    static bool BoxBoxFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                    const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                    NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1);

    // The box against a moving triangle over thirteen separating axes.
    static bool BoxTriTestIntersect(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV,
                                    const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2,
                                    const NiPoint3& kTriV);
    static bool BoxTriFindIntersect(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV,
                                    const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2,
                                    const NiPoint3& kTriV, float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals,
                                    NiPoint3& kNormal0, NiPoint3& kNormal1);

private:
    NiOrientedBox m_kBox;
};

// Squared distance from a point to a box, with the box coordinates of the closest box point.
float PointBoxSqrDistance(const NiPoint3& kPoint, const NiOrientedBox& kBox, float& fB0, float& fB1, float& fB2);
// Squared distance from the segment O + t D (t in [0, 1]) to a box, with t and
// the box coordinates of the closest box point.
float SegmentBoxSqrDistance(const NiLineSegment& kSegment, const NiOrientedBox& kBox, float& fT, float& fB0, float& fB1,
                            float& fB2);
