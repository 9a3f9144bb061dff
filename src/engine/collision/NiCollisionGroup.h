/*
 * Holds the collision participants as two arrays of Record pointers, colliders and collidees, and
 * declares the calls that work on them. The Add calls take a root with its depth and bin settings,
 * the Find lookups return the Record of a root, and TestCollisions and FindCollisions work on the
 * whole group for a step of fDeltaTime. The static pair functions need no group, only two Records.
 * The free functions below the class put similar questions to two single objects.
 */
#pragma once

// Collision between scene trees: colliders are tested against each other and
// against collidees; the traversal descends from the roots by the objects'
// collision and propagation modes and reports contacts to the callbacks.
#include "engine/collision/NiCollisionData.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiTArray.h"

class NiNode;

class NiCollisionGroup : public NiMemObject
{
public:
    // Holds plain pointers and has no destructor of its own, so deleting a Record leaves both
    // scene objects alone; they must outlive it.
    class Record : public NiMemObject
    {
    public:
        Record(NiAVObject* pkRoot, NiAVObject* pkObject, int iMaxDepth, int iBinSize)
            : m_ucDescend(0), m_pkRoot(pkRoot), m_pkObject(pkObject), m_iMaxDepth(iMaxDepth), m_iBinSize(iBinSize)
        {}
        NiAVObject* GetRoot() const { return m_pkRoot; }
        NiAVObject* GetObject() const { return m_pkObject; }

        uint8_t m_ucDescend;
        NiAVObject* m_pkRoot;
        NiAVObject* m_pkObject;
        // Stored as passed, without a range check, so the -1 that the Add calls default to can
        // arrive here.
        int m_iMaxDepth;
        int m_iBinSize;
    };

    NiCollisionGroup();
    ~NiCollisionGroup();
    // The arrays hold raw Record pointers, so a member-wise copy would leave two groups pointing
    // at the same records.
    NiCollisionGroup(const NiCollisionGroup&) = delete;
    NiCollisionGroup& operator=(const NiCollisionGroup&) = delete;

    void AddCollider(NiAVObject* pkRoot, bool bCreateCollisionData = true, int iMaxDepth = -1, int iBinSize = 1);
    void AddCollidee(NiAVObject* pkRoot, bool bCreateCollisionData = true, int iMaxDepth = -1, int iBinSize = 1);
    void RemoveAll();
    void RemoveAllColliders();
    void RemoveAllCollidees();
    Record* FindCollider(const NiAVObject* pkRoot) const;
    Record* FindCollidee(const NiAVObject* pkRoot) const;
    unsigned int GetColliderCount() const { return m_kColliders.GetSize(); }
    unsigned int GetCollideeCount() const { return m_kCollidees.GetSize(); }
    // Empties both arrays.
    void Initialize() { RemoveAll(); }

    void UpdateWorldData();
    bool TestCollisions(float fDeltaTime);
    void FindCollisions(float fDeltaTime);

    static bool ShouldPropagate(NiCollisionData::PropagationMode eMode, bool bCollided);
    // Static, so whatever state a pair test keeps between steps must travel in the two Records,
    // which are taken by non-const reference.
    static bool TestRecordPair(float fDeltaTime, Record& kA, Record& kB);
    static int FindRecordPair(float fDeltaTime, Record& kA, Record& kB);

private:
    static void RemoveRecords(NiTPrimitiveArray<Record*>& kRecords);
    static Record* FindRecord(const NiTPrimitiveArray<Record*>& kRecords, const NiAVObject* pkRoot);
    static bool Skipped(const Record& kRecord);

    NiTPrimitiveArray<Record*> m_kColliders;
    NiTPrimitiveArray<Record*> m_kCollidees;
};

// Pair questions between two scene objects with collision data.
bool TestObjectVolumes(float fDeltaTime, NiAVObject* pkObj0, NiAVObject* pkObj1);
bool FindObjectVolumes(float fDeltaTime, NiAVObject* pkObj0, NiAVObject* pkObj1, float& fTime, NiPoint3& kPoint,
                       bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1);
// The result comes back two ways, as the int and in bCollided, so a caller has to supply a
// variable for the flag.
int TestObjectTriangles(float fDeltaTime, NiAVObject* pkObj0, NiAVObject* pkObj1, bool& bCollided);
int FindObjectTriangles(float fDeltaTime, NiAVObject* pkObj0, NiAVObject* pkObj1, bool bCalcNormals,
                        NiCollisionReport& kReport, bool& bCollided);
bool TestVolumeAgainstTriangles(float fDeltaTime, NiAVObject* pkObj0, NiAVObject* pkObj1, bool& bCollided);
int FindVolumeAgainstTriangles(float fDeltaTime, NiAVObject* pkObj0, NiAVObject* pkObj1, bool bCalcNormals,
                               NiCollisionReport& kReport, bool& bCollided);

// Wire-frame shapes of a bounding volume under a new node that never collides;
// null for no volume.
NiNode* CreateDebugGeometry(const NiBoundingVolume* pkBV, const NiColor& kColor, float fScale,
                            NiAVObject* pkSceneObject);
