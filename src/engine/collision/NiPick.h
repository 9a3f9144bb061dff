#pragma once

// Ray casts through a scene subtree: the scene objects whose triangles (or
// bounds) a ray crosses, with the hit point, the distance along the ray, the
// triangle and, on request, texture coordinate, normal and vertex colour.
#include "engine/main/NiAVObject.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiPoint2.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiTArray.h"

#include <cstdint>

class NiNode;
class NiTriBasedGeom;

class NiPick : public NiMemObject
{
public:
    enum PickType
    {
        PICK_ALL = 0,
        PICK_FIRST = 1
    };
    enum SortType
    {
        SORT_BY_DISTANCE = 0,
        NO_SORTING = 1
    };
    enum IntersectType
    {
        BOUND_HITS = 0,
        TRIANGLE_HITS = 1
    };
    enum CoordinateType
    {
        MODEL_SPACE = 0,
        WORLD_SPACE = 1
    };

    class Record : public NiMemObject
    {
    public:
        explicit Record(NiAVObject* pkObject);

        NiAVObject* GetAVObject() const { return m_spObject; }
        void SetAVObject(NiAVObject* pkObject) { m_spObject = pkObject; }
        const NiPoint3& GetIntersection() const { return m_kIntersect; }
        float GetDistance() const { return m_fDistance; }
        unsigned short GetTriangleIndex() const { return m_usTriangleIndex; }
        void GetVertexIndices(unsigned short& usI0, unsigned short& usI1, unsigned short& usI2) const
        {
            usI0 = m_ausVertexIndex[0];
            usI1 = m_ausVertexIndex[1];
            usI2 = m_ausVertexIndex[2];
        }
        const NiPoint2& GetTexture() const { return m_kTexture; }
        const NiPoint3& GetNormal() const { return m_kNormal; }
        const NiColorA& GetColor() const { return m_kColor; }

        NiAVObjectPtr m_spObject;
        NiPoint3 m_kIntersect;
        float m_fDistance;
        unsigned short m_usTriangleIndex;
        unsigned short m_ausVertexIndex[3];
        NiPoint2 m_kTexture;
        NiPoint3 m_kNormal;
        NiColorA m_kColor;
    };

    // The records ever allocated; those below the valid count hold the
    // current hits, the rest wait for reuse.
    class Results : public NiTPrimitiveArray<Record*>
    {
    public:
        Results(unsigned short usMaxSize, unsigned short usGrowBy);
        ~Results() override;

        unsigned int GetValidResultsCount() const { return m_uiValidResults; }
        void SetValidResultsCount(unsigned int uiCount) { m_uiValidResults = uiCount; }
        // The record at uiIndex (valid or not), or null.
        Record* GetRecord(unsigned int uiIndex) const;
        // Reuses the record at the valid count or appends a new one; null when
        // the array is full (65535 slots).
        Record* Add(NiAVObject* pkObject);
        void Swap(unsigned int uiA, unsigned int uiB);

    private:
        unsigned int m_uiValidResults;
    };

    NiPick(unsigned short usResultsSize = 0, unsigned short usResultsGrowBy = 8);
    ~NiPick();
    NiPick(const NiPick&) = delete;
    NiPick& operator=(const NiPick&) = delete;

    void SetTarget(NiAVObject* pkRoot);
    NiAVObject* GetTarget() const { return m_spPickRoot; }

    // Casts the ray; true when at least one record is valid afterwards.
    bool PickObjects(const NiPoint3& kOrigin, const NiPoint3& kDir, bool bAppend = false);
    // PickObjects (not appending) through pkObject instead of the target, for a caller that has
    // found the ray to meet pkObject's world bound (RayHitsWorldBound with the same ray): the same
    // records, with the target left as it is and that bound not tested again.
    bool PickObjectsInBound(NiAVObject* pkObject, const NiPoint3& kOrigin, const NiPoint3& kDir);

    Results& GetResults() { return m_kResults; }
    const Results& GetResults() const { return m_kResults; }
    void ClearResultsArray() { m_kResults.SetValidResultsCount(0); }

    void SetPickType(PickType eType) { m_ePickMode = eType; }
    PickType GetPickType() const { return m_ePickMode; }
    void SetSortType(SortType eType) { m_eSortMode = eType; }
    SortType GetSortType() const { return m_eSortMode; }
    void SetIntersectType(IntersectType eType) { m_eIntersectMode = eType; }
    IntersectType GetIntersectType() const { return m_eIntersectMode; }
    void SetCoordinateType(CoordinateType eType) { m_eCoordinateSpace = eType; }
    CoordinateType GetCoordinateType() const { return m_eCoordinateSpace; }
    void SetFrontOnly(bool bFrontOnly) { m_bFrontFacesOnly = bFrontOnly; }
    bool GetFrontOnly() const { return m_bFrontFacesOnly; }
    void SetObserveAppCullFlag(bool bObserve) { m_bSkipAppCulled = bObserve; }
    bool GetObserveAppCullFlag() const { return m_bSkipAppCulled; }
    void SetReturnTexture(bool bReturn) { m_bWantTexture = bReturn; }
    bool GetReturnTexture() const { return m_bWantTexture; }
    void SetReturnNormal(bool bReturn) { m_bWantNormal = bReturn; }
    bool GetReturnNormal() const { return m_bWantNormal; }
    void SetReturnSmoothNormal(bool bReturn) { m_bSmoothNormal = bReturn; }
    bool GetReturnSmoothNormal() const { return m_bSmoothNormal; }
    void SetReturnColor(bool bReturn) { m_bWantColor = bReturn; }
    bool GetReturnColor() const { return m_bWantColor; }

    // Whether the half-line kOrigin + t * kDir (t >= 0) reaches the object's
    // world bounding sphere.
    static bool RayHitsWorldBound(const NiAVObject* pkObject, const NiPoint3& kOrigin, const NiPoint3& kDir)
    {
        const NiBound& kBound = pkObject->GetWorldBound();
        NiPoint3 kDiff = kOrigin - kBound.GetCenter();
        float fRadius = kBound.GetRadius();
        float fC = kDiff.Dot(kDiff) - fRadius * fRadius;
        if (fC <= 0.0f)
            return true;
        float fB = kDiff.Dot(kDir);
        if (fB >= 0.0f)
            return false;
        return fC * kDir.Dot(kDir) <= fB * fB;
    }

    // Adds a record for a triangle hit found outside the picker's own walk
    // (the OBB-tree ray query): world-space point and distance, optional
    // normal. Null when the results are full.
    Record* AddExternalHit(NiAVObject* pkObject, const NiPoint3& kPoint, float fDistance, const NiPoint3* pkNormal);

private:
    bool PickObject(NiAVObject* pkObject);
    // The object's part of PickObject once its world bound is known to be met.
    bool PickInsideBound(NiAVObject* pkObject);
    // The end of a cast: the records sorted as the modes ask.
    bool FinishPick(bool bFound);
    bool PickNode(NiNode* pkNode);
    bool PickGeometry(NiTriBasedGeom* pkGeom);
    bool StopsEarly() const;
    bool AddTriangleHit(NiTriBasedGeom* pkGeom, unsigned short usTriangle, const unsigned short* pusIndex,
                        const NiPoint3& kModelPoint, float fT, float fU, float fV);
    Record* AddRecord(NiAVObject* pkObject);
    void SortResults();

    PickType m_ePickMode;
    SortType m_eSortMode;
    IntersectType m_eIntersectMode;
    CoordinateType m_eCoordinateSpace;
    bool m_bFrontFacesOnly;
    bool m_bSkipAppCulled;
    NiAVObjectPtr m_spPickRoot;
    Results m_kResults;
    bool m_bWantTexture;
    bool m_bWantNormal;
    bool m_bSmoothNormal;
    bool m_bWantColor;

    // The ray of the current pick, in world space.
    NiPoint3 m_kOrigin;
    NiPoint3 m_kDir;
    bool m_bFullReported;
};
