/*
 * Declares a bounding volume made up of other bounding volumes, behind the same interface as a
 * single shape. Members come in one by one through AddBoundingVolume and are read back by index.
 * The static pair functions take their volumes as const base references, so the index of the hit
 * member travels through a mutable field, written by SetHitIndex and read by GetHitIndex.
 */
#pragma once

#include "engine/collision/NiBoundingVolume.h"
#include "engine/main/NiTArray.h"

// A list of owned member volumes of any kinds; pair operations go to the
// members and record which member was hit.
class NiUnionBV : public NiBoundingVolume
{
public:
    NiUnionBV();
    ~NiUnionBV() override;
    // The array holds raw owned pointers, so a member-wise copy would leave two unions owning the
    // same volumes.
    NiUnionBV(const NiUnionBV&) = delete;
    NiUnionBV& operator=(const NiUnionBV&) = delete;

    void LoadBinary(NiStream& kStream, unsigned int uiDepth) override;
    void SaveBinary(NiStream& kStream) const override;
    int Type() const override { return UNION_BV; }
    unsigned int GetHitIndex() const override { return m_uiHitIndex; }
    void UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) override;
    NiBoundingVolume* Create() const override;
    NiBoundingVolume* Clone() const override;
    void Copy(const NiBoundingVolume& kOther) override;
    bool IsEqual(const NiBoundingVolume& kOther) const override;
    void AddViewerStrings(const char* pcPrefix, NiViewerStringsArray* pkStrings) const override;

    // Takes ownership; a volume already held is not added twice.
    void AddBoundingVolume(NiBoundingVolume* pkBV);
    void RemoveAllBoundingVolumes();
    unsigned int GetSize() const { return m_kBVs.GetSize(); }
    NiBoundingVolume* GetBoundingVolume(unsigned int i) const
    {
        // The range test comes before the narrowing cast: without it index 65536 would wrap to 0
        // and return the first member. An index past the end gives null.
        return i < m_kBVs.GetSize() ? m_kBVs.GetAt(static_cast<unsigned short>(i)) : nullptr;
    }
    // Const because the pair functions see a union only through a const reference.
    void SetHitIndex(unsigned int uiIndex) const { m_uiHitIndex = uiIndex; }

    static NiBoundingVolume* CreateUnionFromStream(NiStream& kStream, unsigned int uiDepth);

    static bool UnionAnyTest(float, const NiBoundingVolume&, const NiPoint3&, const NiBoundingVolume&, const NiPoint3&);
    static bool UnionUnionTest(float, const NiBoundingVolume&, const NiPoint3&, const NiBoundingVolume&,
                               const NiPoint3&);
    static bool UnionAnyFindIntersect(float, const NiBoundingVolume&, const NiPoint3&, const NiBoundingVolume&,
                                      const NiPoint3&, float&, NiPoint3&, bool, NiPoint3&, NiPoint3&);
    static bool UnionUnionFindIntersect(float, const NiBoundingVolume&, const NiPoint3&, const NiBoundingVolume&,
                                        const NiPoint3&, float&, NiPoint3&, bool, NiPoint3&, NiPoint3&);
    static bool UnionTriTest(float, const NiBoundingVolume&, const NiPoint3&, const NiPoint3&, const NiPoint3&,
                             const NiPoint3&, const NiPoint3&);
    static bool UnionTriFindIntersect(float, const NiBoundingVolume&, const NiPoint3&, const NiPoint3&, const NiPoint3&,
                                      const NiPoint3&, const NiPoint3&, float&, NiPoint3&, bool, NiPoint3&, NiPoint3&);

private:
    NiTPrimitiveArray<NiBoundingVolume*> m_kBVs;
    // A later test on the same union can overwrite this, so read it straight after the test
    // concerned.
    mutable unsigned int m_uiHitIndex;
};
