/*
 * Keeps two lists of scene graph roots, colliders and collidees, and checks colliders against one
 * another and against the collidees for contact within a time step. Each pair of records gets its
 * own Traversal, which walks both subtrees: Pair decides whether two objects are tested, PairStep
 * tests them by their combined collision modes, and Propagate and Children lead on to the next
 * pairs. The traversal shares one collided flag and one report among these steps. A result of 1
 * travels up through the calls and ends the walk. The free functions at the end compare two
 * objects by volumes, by triangles or by one against the other. World data is expected to be
 * current before a check, and UpdateWorldData refreshes it for the colliders only.
 */
#include "engine/collision/NiCollisionGroup.h"

#include "engine/collision/NiMovingTriPair.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSwitchNode.h"
#include "engine/main/NiTriBasedGeom.h"
#include "engine/main/NiTriBasedGeomData.h"

#include <initializer_list>

typedef NiCollisionData CD;

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

NiCollisionGroup::NiCollisionGroup() : m_kColliders(1, 1), m_kCollidees(1, 1)
{}

NiCollisionGroup::~NiCollisionGroup()
{
    RemoveAll();
}

// A null root is ignored. Duplicates are not looked for: a root added twice gets two records,
// which are then also checked against each other, and FindCollider returns the first.
void NiCollisionGroup::AddCollider(NiAVObject* pkRoot, bool bCreateCollisionData, int iMaxDepth, int iBinSize)
{
    if (!pkRoot)
        return;
    // Without collision data on the subtree, Pair finds nothing to test in it, so pass true unless
    // the data has been set up already.
    if (bCreateCollisionData)
        CD::CreateCollisionDataForSubtree(pkRoot, CD::USE_OBB);
    // The root is also the starting object. Children later builds records that keep this root but
    // name a deeper object.
    m_kColliders.Add(new Record(pkRoot, pkRoot, iMaxDepth, iBinSize));
}

// Works like AddCollider, but the list decides the pairing: collidees meet colliders and not one
// another.
void NiCollisionGroup::AddCollidee(NiAVObject* pkRoot, bool bCreateCollisionData, int iMaxDepth, int iBinSize)
{
    if (!pkRoot)
        return;
    if (bCreateCollisionData)
        CD::CreateCollisionDataForSubtree(pkRoot, CD::USE_OBB);
    m_kCollidees.Add(new Record(pkRoot, pkRoot, iMaxDepth, iBinSize));
}

// The array holds plain pointers, so the records are deleted before it is emptied. Pointers
// obtained earlier from FindCollider or FindCollidee are dangling afterwards.
void NiCollisionGroup::RemoveRecords(NiTPrimitiveArray<Record*>& kRecords)
{
    for (unsigned short i = 0; i < kRecords.GetSize(); i++)
        delete kRecords.GetAt(i);
    kRecords.RemoveAll();
}

void NiCollisionGroup::RemoveAll()
{
    RemoveRecords(m_kColliders);
    RemoveRecords(m_kCollidees);
}

void NiCollisionGroup::RemoveAllColliders()
{
    RemoveRecords(m_kColliders);
}

void NiCollisionGroup::RemoveAllCollidees()
{
    RemoveRecords(m_kCollidees);
}

// Linear search by root that tolerates null entries and returns the first match, or null. The
// record still belongs to the group.
NiCollisionGroup::Record* NiCollisionGroup::FindRecord(const NiTPrimitiveArray<Record*>& kRecords,
                                                       const NiAVObject* pkRoot)
{
    for (unsigned short i = 0; i < kRecords.GetSize(); i++)
    {
        Record* pkRecord = kRecords.GetAt(i);
        if (pkRecord && pkRecord->m_pkRoot == pkRoot)
            return pkRecord;
    }
    return nullptr;
}

NiCollisionGroup::Record* NiCollisionGroup::FindCollider(const NiAVObject* pkRoot) const
{
    return FindRecord(m_kColliders, pkRoot);
}

NiCollisionGroup::Record* NiCollisionGroup::FindCollidee(const NiAVObject* pkRoot) const
{
    return FindRecord(m_kCollidees, pkRoot);
}

// Covers only the collider list. Whoever moves a collidee has to bring its world data up to date
// by other means before the next check.
void NiCollisionGroup::UpdateWorldData()
{
    for (unsigned short i = 0; i < m_kColliders.GetSize(); i++)
    {
        Record* pkRecord = m_kColliders.GetAt(i);
        if (pkRecord && pkRecord->m_pkObject && pkRecord->m_pkObject->GetCollisionObject())
            pkRecord->m_pkObject->GetCollisionObject()->UpdateWorldData();
    }
}

// Tells whether a mode lets the walk go on to the children, given the result of the pair itself.
// Modes not listed, PROPAGATE_NEVER among them, stop it.
bool NiCollisionGroup::ShouldPropagate(CD::PropagationMode eMode, bool bCollided)
{
    switch (eMode)
    {
    case CD::PROPAGATE_ON_SUCCESS: return bCollided;
    case CD::PROPAGATE_ON_FAILURE: return !bCollided;
    case CD::PROPAGATE_ALWAYS: return true;
    default: return false;
    }
}

// A root that is not tested can be passed over unless it always propagates, because then its
// children may still collide. A root without collision data is not skipped, since Pair looks for
// data further down.
bool NiCollisionGroup::Skipped(const Record& kRecord)
{
    CD* pkData = CD::GetCollisionData(kRecord.m_pkObject);
    return pkData && pkData->GetCollisionMode() == CD::NOTEST && pkData->GetPropagationMode() != CD::PROPAGATE_ALWAYS;
}

// ---------------------------------------------------------------------------
// The traversal
// ---------------------------------------------------------------------------

namespace
{
typedef NiCollisionGroup::Record Record;

// State of one walk over a pair of records. The int results share one meaning: 1 ends the whole
// walk, and any other value lets the callers carry on.
struct Traversal
{
    Traversal(float fDeltaTime, bool bFind) : m_fDeltaTime(fDeltaTime), m_bFind(bFind) {}

    float m_fDeltaTime;
    // True reports contacts through ReportCollision; false only asks whether there is one.
    bool m_bFind;
    // Belongs to the pair in hand: Pair resets it before each test, and nested pairs overwrite it.
    bool m_bCollided = false;
    // Reused from pair to pair. Pair fills in the objects and roots, and the find functions add
    // time, point, normals and triangles.
    NiCollisionReport m_kReport;

    int Pair(Record& kA, Record& kB);
    int PairStep(Record& kA, Record& kB);
    int Propagate(Record& kA, Record& kB);
    // Each child (only the active one of a switch node when bActiveOnly)
    // of kParent's object against kOther; the parent side stays first when bParentFirst.
    int Children(Record& kParent, Record& kOther, bool bActiveOnly, bool bParentFirst);
};

// A quick test of the object's flags; Children still makes the real cast and returns 0 when that
// fails.
bool IsNode(const NiAVObject* pkObject)
{
    return pkObject && (pkObject->GetFlags() & NiAVObject::IS_NODE_MASK);
}

int Traversal::Children(Record& kParent, Record& kOther, bool bActiveOnly, bool bParentFirst)
{
    NiNode* pkNode = NiDynamicCast(NiNode, kParent.m_pkObject);
    if (!pkNode)
        return 0;
    // Pair asks for the active child only. Propagate passes false, and then a switch node is
    // walked like any other node.
    NiSwitchNode* pkSwitch = bActiveOnly ? NiDynamicCast(NiSwitchNode, pkNode) : nullptr;
    unsigned int uiFirst = 0, uiEnd = pkNode->GetArrayCount();
    if (pkSwitch)
    {
        int iIndex = pkSwitch->GetIndex();
        // An index outside the array, such as -1, means that no child is active, so there is
        // nothing to visit.
        if (iIndex < 0 || static_cast<unsigned int>(iIndex) >= uiEnd)
            return 0;
        // Narrows the loop to one slot: index 2 gives the range from 2 up to but not including 3.
        uiFirst = static_cast<unsigned int>(iIndex);
        uiEnd = uiFirst + 1;
    }
    for (unsigned int i = uiFirst; i < uiEnd; i++)
    {
        NiAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild)
            continue;
        // The record lives on the stack for this one step. It keeps the root, depth limit and bin
        // size of the parent, so reports name the original root and the tree settings reach the
        // whole subtree.
        Record kChild(kParent.m_pkRoot, pkChild, kParent.m_iMaxDepth, kParent.m_iBinSize);
        int iResult = bParentFirst ? Pair(kChild, kOther) : Pair(kOther, kChild);
        if (iResult == 1)
            return 1;
    }
    return 0;
}

// Refuses the pair (false) or lets its step run; installs the volumes the
// triangle modes need.
bool Prepare(NiAVObject* pkA, NiAVObject* pkB, unsigned int uiCombined, float fDeltaTime)
{
    // Both objects must have collision data, which Pair has checked. uiCombined is the bitwise OR
    // of their two modes.
    CD* apkData[2] = {CD::GetCollisionData(pkA), CD::GetCollisionData(pkB)};
    NiAVObject* apkObject[2] = {pkA, pkB};
    bool abCounts[2] = {false, false};
    if (uiCombined == (CD::USE_TRI | CD::USE_NIBOUND))
    {
        // The bound side needs a model volume, because PrepareVolumeAgainstTriangles rebuilds the
        // world volume from it. The world bound is therefore taken back into model space: with a
        // world scale of 2, a world radius of 10 becomes 10 * 0.5 = 5. This runs on each such
        // pair, so the sphere follows a changing bound.
        int iSide = apkData[0]->GetCollisionMode() == CD::USE_NIBOUND ? 0 : 1;
        NiAVObject* pkObject = apkObject[iSide];
        NiTransform kInverse;
        pkObject->GetWorldTransform().Invert(kInverse);
        NiPoint3 kCenter = kInverse * pkObject->GetWorldBound().GetCenter();
        float fRadius = pkObject->GetWorldBound().GetRadius() * kInverse.m_fScale;
        NiBoundingVolume* pkModel = apkData[iSide]->GetModelABV();
        if (pkModel && pkModel->Type() == NiBoundingVolume::SPHERE_BV)
        {
            NiSphereBV* pkSphere = static_cast<NiSphereBV*>(pkModel);
            pkSphere->SetCenter(kCenter);
            pkSphere->SetRadius(fRadius);
            // The setter receives a clone, not the very pointer it already holds.
            apkData[iSide]->SetModelABV(pkModel->Clone());
        }
        else
        {
            // A model volume of another type on this side is replaced by the sphere.
            apkData[iSide]->SetModelABV(NiBoundingVolume::ConvertBoundToSphere(NiBound(kCenter, fRadius)));
        }
        abCounts[iSide] = true;
    }
    if (uiCombined == 0)
        return false;
    // Mode 4 goes straight on because PairStep does the volume test for it, and a test here would
    // only repeat it.
    if (uiCombined == 4 || uiCombined == 7 || uiCombined == 11)
        return true;
    for (int i = 0; i < 2; i++)
    {
        unsigned int uiMode = apkData[i]->GetCollisionMode();
        if (uiMode == CD::USE_TRI || uiMode == CD::USE_OBB)
        {
            // A triangle side without a volume gets a box around its model vertices, which is kept
            // for later checks. The box is made only above 25 vertices: 25 get none, 26 do.
            // Smaller meshes go on without the early test, and an object that is not triangle
            // geometry refuses the pair.
            if (!apkData[i]->GetModelABV())
            {
                NiTriBasedGeom* pkGeom = NiDynamicCast(NiTriBasedGeom, apkObject[i]);
                if (!pkGeom)
                    return false;
                NiGeometryData* pkData = pkGeom->GetModelData();
                if (pkData && pkData->GetVertexCount() > 25)
                {
                    if (NiBoundingVolume* pkBox =
                            NiBoundingVolume::ConvertVerticesToBox(pkData->GetVertexCount(), pkData->GetVertices()))
                        apkData[i]->SetModelABV(pkBox);
                }
            }
            if (apkData[i]->GetModelABV())
                abCounts[i] = true;
        }
        else if (uiMode == CD::USE_ABV && apkData[i]->GetModelABV())
        {
            abCounts[i] = true;
        }
    }
    // The cheap volume test can rule out the pair before any triangle work, but only when both
    // sides have a usable volume. With one or none the pair simply goes on.
    if (abCounts[0] && abCounts[1])
        return TestObjectVolumes(fDeltaTime, pkA, pkB);
    return true;
}

int Traversal::PairStep(Record& kA, Record& kB)
{
    // Only pairs of nodes are tested: node-level volumes collide.
    if (!NiIsKindOf(NiNode, kA.m_pkObject) || !NiIsKindOf(NiNode, kB.m_pkObject))
        return 0;
    CD* pkDA = CD::GetCollisionData(kA.m_pkObject);
    CD* pkDB = CD::GetCollisionData(kB.m_pkObject);
    unsigned int uiCombined =
        static_cast<unsigned int>(pkDA->GetCollisionMode()) | static_cast<unsigned int>(pkDB->GetCollisionMode());
    // A refusal leaves m_bCollided false, so Propagate treats the pair as a miss and
    // PROPAGATE_ON_FAILURE still leads to the children.
    if (!Prepare(kA.m_pkObject, kB.m_pkObject, uiCombined, m_fDeltaTime))
        return 0;
    CD::PropagationMode eA = pkDA->GetPropagationMode(), eB = pkDB->GetPropagationMode();
    // The combined mode picks the method: 4, 8, 9 and 12 compare whole volumes, 1 and 3 use OBB
    // trees, 2 compares triangles pair by pair, and 5, 6 and 10 set a volume against triangles,
    // where 5 tries the trees first.
    switch (uiCombined)
    {
    case 4:
    case 8:
    case 9:
    case 12:
        if (!m_bFind)
        {
            if (!TestObjectVolumes(m_fDeltaTime, kA.m_pkObject, kB.m_pkObject))
                return 0;
            m_bCollided = true;
            // With 1 the walk ends here and the flag stays true for TestRecordPair. With 0
            // Propagate goes on to the children as the modes allow.
            return CD::ReportsDirectly(eA, eB) ? 1 : 0;
        }
        if (!FindObjectVolumes(m_fDeltaTime, kA.m_pkObject, kB.m_pkObject, m_kReport.m_fTime, m_kReport.m_kPoint, true,
                               m_kReport.m_kNormal0, m_kReport.m_kNormal1))
            return 0;
        m_bCollided = true;
        // The result of the report decides whether the walk continues.
        return CD::ReportCollision(m_kReport, eA, eB);
    case 1:
    case 3: {
        for (CD* pkData : {pkDA, pkDB})
        {
            // World vertices have to exist and match the current transforms before the trees are
            // built and compared.
            pkData->CreateWorldVertices();
            pkData->UpdateWorldVertices();
        }
        pkDA->CreateOBBTree(kA.m_iBinSize);
        pkDB->CreateOBBTree(kB.m_iBinSize);
        if (!m_bFind)
        {
            if (pkDA->TestOBBCollisions(m_fDeltaTime, pkDB, kA.m_pkObject, kB.m_pkObject, kA.m_iMaxDepth,
                                        kB.m_iMaxDepth))
                m_bCollided = true;
            return 1;
        }
        bool bHit = false;
        int iResult = pkDA->FindOBBCollisions(m_fDeltaTime, pkDB, kA.m_pkRoot, kB.m_pkRoot, kA.m_pkObject,
                                              kB.m_pkObject, kA.m_iMaxDepth, kB.m_iMaxDepth, bHit);
        m_bCollided |= bHit;
        return iResult;
    }
    case 2: {
        for (CD* pkData : {pkDA, pkDB})
        {
            pkData->CreateWorldVertices();
            pkData->UpdateWorldVertices();
        }
        // The triangle functions set this flag on a hit but do not clear it, so it must start as
        // false.
        bool bHit = false;
        int iResult = m_bFind ? FindObjectTriangles(m_fDeltaTime, kA.m_pkObject, kB.m_pkObject, true, m_kReport, bHit)
                              : TestObjectTriangles(m_fDeltaTime, kA.m_pkObject, kB.m_pkObject, bHit);
        m_bCollided |= bHit;
        return iResult;
    }
    case 5:
        // The trees need world vertices on both sides, and this case does not create them. If
        // either side has none, control falls through to the test of volume against triangles.
        if (pkDA->GetWorldVertices() && pkDB->GetWorldVertices())
        {
            pkDA->CreateOBBTree(kA.m_iBinSize);
            pkDB->CreateOBBTree(kB.m_iBinSize);
            bool bHit = false;
            int iResult = 0;
            if (!m_bFind)
                bHit = pkDA->TestOBBCollisions(m_fDeltaTime, pkDB, kA.m_pkObject, kB.m_pkObject, kA.m_iMaxDepth,
                                               kB.m_iMaxDepth);
            else
                iResult = pkDA->FindOBBCollisions(m_fDeltaTime, pkDB, kA.m_pkRoot, kB.m_pkRoot, kA.m_pkObject,
                                                  kB.m_pkObject, kA.m_iMaxDepth, kB.m_iMaxDepth, bHit);
            m_bCollided |= bHit;
            return m_bFind ? iResult : (bHit ? 1 : 0);
        }
        [[fallthrough]];
    case 6:
    case 10:
        if (!m_bFind)
        {
            bool bHit = false;
            TestVolumeAgainstTriangles(m_fDeltaTime, kA.m_pkObject, kB.m_pkObject, bHit);
            m_bCollided |= bHit;
            return 0;
        }
        {
            bool bHit = false;
            // The function itself finds out which side has the triangles, so kA and kB need no
            // sorting here.
            int iResult = FindVolumeAgainstTriangles(m_fDeltaTime, kA.m_pkObject, kB.m_pkObject, true, m_kReport, bHit);
            m_bCollided |= bHit;
            return iResult;
        }
    default: return 0;
    }
}

int Traversal::Propagate(Record& kA, Record& kB)
{
    CD* pkDA = CD::GetCollisionData(kA.m_pkObject);
    CD* pkDB = CD::GetCollisionData(kB.m_pkObject);
    // Copied because the pairs visited below overwrite m_bCollided, while both decisions on
    // descending must rest on the result of this pair.
    bool bC = m_bCollided;
    // When the condition of A is met, only its children are visited from here, each against the
    // whole of B. B's own children come up in those deeper pairs if the modes allow.
    if (pkDA && ((pkDA->GetPropagationMode() == CD::PROPAGATE_ON_SUCCESS && bC) ||
                 (pkDA->GetPropagationMode() == CD::PROPAGATE_ON_FAILURE && !bC)))
        return Children(kA, kB, false, true);

    kA.m_ucDescend = 1;
    // B is entered when its mode fits the result, or when it is an untested node that always
    // propagates. For example, a tested node with PROPAGATE_ON_SUCCESS is entered after a hit but
    // not after a miss.
    bool bDescendB = !pkDB ||
                     (IsNode(kB.m_pkObject) && pkDB->GetCollisionMode() != CD::NOTEST &&
                      NiCollisionGroup::ShouldPropagate(pkDB->GetPropagationMode(), bC)) ||
                     (pkDB->GetCollisionMode() == CD::NOTEST && pkDB->GetPropagationMode() == CD::PROPAGATE_ALWAYS);
    int iResult = bDescendB ? Children(kB, kA, false, false) : 0;
    kA.m_ucDescend = 0;
    if (iResult == 1)
        return 1;

    // The same rule for A, reached only if the walk through B's children did not ask to stop.
    bool bDescendA = IsNode(kA.m_pkObject) &&
                     (!pkDA ||
                      (pkDA->GetCollisionMode() != CD::NOTEST &&
                       NiCollisionGroup::ShouldPropagate(pkDA->GetPropagationMode(), bC)) ||
                      (pkDA->GetCollisionMode() == CD::NOTEST && pkDA->GetPropagationMode() == CD::PROPAGATE_ALWAYS));
    return bDescendA ? Children(kA, kB, false, true) : 0;
}

int Traversal::Pair(Record& kA, Record& kB)
{
    CD* pkDA = CD::GetCollisionData(kA.m_pkObject);
    CD* pkDB = CD::GetCollisionData(kB.m_pkObject);
    if (!pkDA || !pkDB)
    {
        // A node without collision data is transparent: its children take its place in the pair. A
        // leaf without data has nothing to test, so the pair ends.
        if (!pkDA && IsNode(kA.m_pkObject))
            return Children(kA, kB, true, true);
        if (!pkDB && IsNode(kB.m_pkObject))
            return Children(kB, kA, true, false);
        return 0;
    }
    bool bNoTestA = pkDA->GetCollisionMode() == CD::NOTEST, bNoTestB = pkDB->GetCollisionMode() == CD::NOTEST;
    if (m_bFind)
    {
        // When finding, an untested node that always propagates is passed through in the same way,
        // before the report is touched.
        bool bPassA = bNoTestA && pkDA->GetPropagationMode() == CD::PROPAGATE_ALWAYS;
        bool bPassB = bNoTestB && pkDB->GetPropagationMode() == CD::PROPAGATE_ALWAYS;
        if (bPassA || bPassB)
        {
            if (bPassA && IsNode(kA.m_pkObject))
                return Children(kA, kB, true, true);
            if (bPassB && IsNode(kB.m_pkObject))
                return Children(kB, kA, true, false);
            return 0;
        }
        // Puts the side that propagates on failure first, since Propagate gives precedence to the
        // first side. The swap cannot repeat, because afterwards the first side has that mode and
        // the condition fails. The report is filled in later, so its side 0 is the swapped first
        // object.
        if (pkDA->GetPropagationMode() != CD::PROPAGATE_ON_FAILURE &&
            pkDB->GetPropagationMode() == CD::PROPAGATE_ON_FAILURE)
            return Pair(kB, kA);
        // The report still holds data from the previous pair. Clearing the triangle pointers lets
        // a contact between two volumes arrive without triangles.
        m_kReport.m_fTime = 0.0f;
        m_kReport.m_ppkTri0 = nullptr;
        m_kReport.m_ppkTri1 = nullptr;
        m_kReport.m_pkRoot0 = kA.m_pkRoot;
        m_kReport.m_pkObj0 = kA.m_pkObject;
        m_kReport.m_pkRoot1 = kB.m_pkRoot;
        m_kReport.m_pkObj1 = kB.m_pkObject;
    }
    m_bCollided = false;
    if (!bNoTestA && !bNoTestB)
    {
        if (PairStep(kA, kB) == 1)
            return 1;
    }
    else
    {
        // With an untested side there is no result, so the pair counts as a hit and
        // PROPAGATE_ON_SUCCESS on the other side can still lead to its children.
        m_bCollided = true;
    }
    return Propagate(kA, kB);
}
} // namespace

// The answer comes from the flag and not from the return value of Pair, because a hit may well
// come with 0, as in the triangle cases.
bool NiCollisionGroup::TestRecordPair(float fDeltaTime, Record& kA, Record& kB)
{
    Traversal kTraversal(fDeltaTime, false);
    kTraversal.Pair(kA, kB);
    return kTraversal.m_bCollided;
}

// Returns 1 when the whole search is to stop; this does not tell whether a contact was found.
int NiCollisionGroup::FindRecordPair(float fDeltaTime, Record& kA, Record& kB)
{
    Traversal kTraversal(fDeltaTime, true);
    return kTraversal.Pair(kA, kB);
}

// Stops at the first pair that collides. With 3 colliders and 2 collidees there are at most 3 + 6
// = 9 pairs to check. World data is not refreshed here, so UpdateWorldData belongs before the
// call.
bool NiCollisionGroup::TestCollisions(float fDeltaTime)
{
    for (unsigned short i = 0; i < m_kColliders.GetSize(); i++)
    {
        Record* pkA = m_kColliders.GetAt(i);
        if (!pkA || Skipped(*pkA))
            continue;
        // Starting after i visits each pair of colliders once and keeps a collider from meeting
        // itself.
        for (unsigned short j = i + 1; j < m_kColliders.GetSize(); j++)
        {
            Record* pkB = m_kColliders.GetAt(j);
            if (pkB && !Skipped(*pkB) && TestRecordPair(fDeltaTime, *pkA, *pkB))
                return true;
        }
        for (unsigned short j = 0; j < m_kCollidees.GetSize(); j++)
        {
            Record* pkB = m_kCollidees.GetAt(j);
            if (pkB && !Skipped(*pkB) && TestRecordPair(fDeltaTime, *pkA, *pkB))
                return true;
        }
    }
    return false;
}

// Visits the pairs in the same order as TestCollisions but goes on after a contact. A callback
// must not remove records from the group, because pkA stays in use through both inner loops.
void NiCollisionGroup::FindCollisions(float fDeltaTime)
{
    // A callback's request to stop all collision processing (1) ends the loops.
    for (unsigned short i = 0; i < m_kColliders.GetSize(); i++)
    {
        Record* pkA = m_kColliders.GetAt(i);
        if (!pkA || Skipped(*pkA))
            continue;
        for (unsigned short j = i + 1; j < m_kColliders.GetSize(); j++)
        {
            Record* pkB = m_kColliders.GetAt(j);
            if (pkB && !Skipped(*pkB) && FindRecordPair(fDeltaTime, *pkA, *pkB) == 1)
                return;
        }
        for (unsigned short j = 0; j < m_kCollidees.GetSize(); j++)
        {
            Record* pkB = m_kCollidees.GetAt(j);
            if (pkB && !Skipped(*pkB) && FindRecordPair(fDeltaTime, *pkA, *pkB) == 1)
                return;
        }
    }
}

// ---------------------------------------------------------------------------
// Object pair questions
// ---------------------------------------------------------------------------

namespace
{
bool HasWorldVolume(CD* pkData)
{
    return pkData->GetModelABV() && pkData->GetWorldABV();
}

// The side's world volume, or its world bound as the library's temporary sphere. Only one
// side of a pair may take the temporary: with neither world volume the two bounds meet by
// the bound's own tests.
const NiBoundingVolume* VolumeOf(NiAVObject* pkObject, CD* pkData)
{
    if (HasWorldVolume(pkData))
        return pkData->GetWorldABV();
    return NiBoundingVolume::ConvertBoundToTempSphere(pkObject->GetWorldBound());
}
} // namespace

// Compares the two volumes as they move with their world velocities over fDeltaTime. An object
// without collision data gives false. The world volumes are used as they stand, without a refresh
// from the model volumes.
bool TestObjectVolumes(float fDeltaTime, NiAVObject* pkObj0, NiAVObject* pkObj1)
{
    CD* pkD0 = CD::GetCollisionData(pkObj0);
    CD* pkD1 = CD::GetCollisionData(pkObj1);
    if (!pkD0 || !pkD1)
        return false;
    if (!HasWorldVolume(pkD0) && !HasWorldVolume(pkD1))
    {
        return NiBound::TestIntersect(fDeltaTime, pkObj0->GetWorldBound(), pkD0->GetWorldVelocity(),
                                      pkObj1->GetWorldBound(), pkD1->GetWorldVelocity());
    }
    const NiBoundingVolume* pkBV0 = VolumeOf(pkObj0, pkD0);
    const NiBoundingVolume* pkBV1 = VolumeOf(pkObj1, pkD1);
    if (!pkBV0 || !pkBV1)
        return false;
    return NiBoundingVolume::TestIntersect(fDeltaTime, *pkBV0, pkD0->GetWorldVelocity(), *pkBV1,
                                           pkD1->GetWorldVelocity());
}

// Chooses volumes as TestObjectVolumes does, but also delivers time, point and normals. PairStep
// passes the fields of its report directly, so they count only when the result is true.
bool FindObjectVolumes(float fDeltaTime, NiAVObject* pkObj0, NiAVObject* pkObj1, float& fTime, NiPoint3& kPoint,
                       bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1)
{
    CD* pkD0 = CD::GetCollisionData(pkObj0);
    CD* pkD1 = CD::GetCollisionData(pkObj1);
    if (!pkD0 || !pkD1)
        return false;
    if (!HasWorldVolume(pkD0) && !HasWorldVolume(pkD1))
    {
        return NiBound::FindIntersect(fDeltaTime, pkObj0->GetWorldBound(), pkD0->GetWorldVelocity(),
                                      pkObj1->GetWorldBound(), pkD1->GetWorldVelocity(), fTime, kPoint, bCalcNormals,
                                      kNormal0, kNormal1);
    }
    const NiBoundingVolume* pkBV0 = VolumeOf(pkObj0, pkD0);
    const NiBoundingVolume* pkBV1 = VolumeOf(pkObj1, pkD1);
    if (!pkBV0 || !pkBV1)
        return false;
    return NiBoundingVolume::FindIntersect(fDeltaTime, *pkBV0, pkD0->GetWorldVelocity(), *pkBV1,
                                           pkD1->GetWorldVelocity(), fTime, kPoint, bCalcNormals, kNormal0, kNormal1);
}

// Tests each triangle of one object against those of the other, so 100 and 200 triangles can cost
// 20000 tests. World vertices must be current, which PairStep sees to. The return value is 0 even
// on a hit; the answer is in bCollided.
int TestObjectTriangles(float fDeltaTime, NiAVObject* pkObj0, NiAVObject* pkObj1, bool& bCollided)
{
    CD* pkD0 = CD::GetCollisionData(pkObj0);
    CD* pkD1 = CD::GetCollisionData(pkObj1);
    if (!pkD0 || !pkD1)
        return 0;
    for (unsigned short i = 0; i < pkD0->GetNumTriangles(); i++)
    {
        NiPoint3* apkA[3];
        if (!pkD0->GetWorldTriangle(i, apkA[0], apkA[1], apkA[2]))
            continue;
        for (unsigned short j = 0; j < pkD1->GetNumTriangles(); j++)
        {
            NiPoint3* apkB[3];
            if (!pkD1->GetWorldTriangle(j, apkB[0], apkB[1], apkB[2]))
                continue;
            NiMovingTriPair kPair(apkA[0], apkA[1], apkA[2], &pkD0->GetWorldVelocity(), apkB[0], apkB[1], apkB[2],
                                  &pkD1->GetWorldVelocity());
            if (kPair.TestIntersection(fDeltaTime))
            {
                bCollided = true;
                // One hit settles the question, so the remaining triangles are left out.
                return 0;
            }
        }
    }
    return 0;
}

// Reports each pair of triangles that meets, so one pair of objects can produce many reports until
// the result of a report ends the loops.
int FindObjectTriangles(float fDeltaTime, NiAVObject* pkObj0, NiAVObject* pkObj1, bool bCalcNormals,
                        NiCollisionReport& kReport, bool& bCollided)
{
    CD* pkD0 = CD::GetCollisionData(pkObj0);
    CD* pkD1 = CD::GetCollisionData(pkObj1);
    if (!pkD0 || !pkD1)
        return 0;
    for (unsigned short i = 0; i < pkD0->GetNumTriangles(); i++)
    {
        NiPoint3* apkA[3];
        if (!pkD0->GetWorldTriangle(i, apkA[0], apkA[1], apkA[2]))
            continue;
        for (unsigned short j = 0; j < pkD1->GetNumTriangles(); j++)
        {
            NiPoint3* apkB[3];
            if (!pkD1->GetWorldTriangle(j, apkB[0], apkB[1], apkB[2]))
                continue;
            NiMovingTriPair kPair(apkA[0], apkA[1], apkA[2], &pkD0->GetWorldVelocity(), apkB[0], apkB[1], apkB[2],
                                  &pkD1->GetWorldVelocity());
            if (!kPair.FindIntersection(fDeltaTime, kReport.m_fTime, kReport.m_kPoint, bCalcNormals, kReport.m_kNormal0,
                                        kReport.m_kNormal1))
                continue;
            // These point to arrays local to the loops and are cleared right after the report. A
            // callback that wants to keep the triangles has to copy the points.
            kReport.m_ppkTri0 = apkA;
            kReport.m_ppkTri1 = apkB;
            bCollided = true;
            int iResult = CD::ReportCollision(kReport, pkD0->GetPropagationMode(), pkD1->GetPropagationMode());
            kReport.m_ppkTri0 = nullptr;
            kReport.m_ppkTri1 = nullptr;
            if (iResult == 1)
                return 1;
            // A 2 ends only this pair of objects: it becomes 0 for the caller, so the walk goes
            // on.
            if (iResult == 2)
                return 0;
        }
    }
    return 0;
}

namespace
{
// The triangle side and the volume side, with the volume refreshed and the
// world vertices current; false when the volume side has no model volume or
// the triangle side no world copy.
bool PrepareVolumeAgainstTriangles(NiAVObject* pkObj0, NiAVObject* pkObj1, NiAVObject*& pkTriObj, CD*& pkTri,
                                   NiAVObject*& pkVolObj, CD*& pkVol, bool& bTriIsFirst)
{
    CD* pkD0 = CD::GetCollisionData(pkObj0);
    CD* pkD1 = CD::GetCollisionData(pkObj1);
    if (!pkD0 || !pkD1)
        return false;
    // Only the first object's mode is looked at; if it is not a triangle mode, the second is taken
    // as the triangle side. Callers must therefore bring one side of each kind.
    bTriIsFirst = pkD0->GetCollisionMode() == CD::USE_TRI || pkD0->GetCollisionMode() == CD::USE_OBB;
    pkTriObj = bTriIsFirst ? pkObj0 : pkObj1;
    pkTri = bTriIsFirst ? pkD0 : pkD1;
    pkVolObj = bTriIsFirst ? pkObj1 : pkObj0;
    pkVol = bTriIsFirst ? pkD1 : pkD0;
    if (!pkVol->GetModelABV() || !pkVol->GetWorldABV())
        return false;
    // World vertices are created once and then reused, but updated on each call because the object
    // may have moved.
    if (!pkTri->GetWorldVertices())
        pkTri->CreateWorldVertices();
    pkTri->UpdateWorldVertices();
    // Places the world volume by the current transform. This matters for the sphere that Prepare
    // has just put in as a model volume.
    pkVol->GetWorldABV()->UpdateWorldData(*pkVol->GetModelABV(), pkVolObj->GetWorldTransform());
    return pkTri->GetWorldVertices() != nullptr;
}
} // namespace

// bCollided tells whether anything was hit. The return value is true only when a hit also ended
// the loop early, so false does not mean a miss.
bool TestVolumeAgainstTriangles(float fDeltaTime, NiAVObject* pkObj0, NiAVObject* pkObj1, bool& bCollided)
{
    NiAVObject *pkTriObj, *pkVolObj;
    CD *pkTri, *pkVol;
    bool bTriIsFirst;
    if (!PrepareVolumeAgainstTriangles(pkObj0, pkObj1, pkTriObj, pkTri, pkVolObj, pkVol, bTriIsFirst))
        return false;
    for (unsigned short i = 0; i < pkTri->GetNumTriangles(); i++)
    {
        NiPoint3 *pkP0, *pkP1, *pkP2;
        if (!pkTri->GetWorldTriangle(i, pkP0, pkP1, pkP2))
            continue;
        if (NiBoundingVolume::TestTriIntersect(fDeltaTime, *pkVol->GetWorldABV(), pkVol->GetWorldVelocity(), *pkP0,
                                               *pkP1, *pkP2, pkTri->GetWorldVelocity()))
        {
            bCollided = true;
            if (CD::ReportsDirectly(pkTri->GetPropagationMode(), pkVol->GetPropagationMode()))
                return true;
        }
    }
    return false;
}

// Reports each triangle that the moving volume meets, with the same result codes as
// FindObjectTriangles: 1 stops everything and 2 stops this pair.
int FindVolumeAgainstTriangles(float fDeltaTime, NiAVObject* pkObj0, NiAVObject* pkObj1, bool bCalcNormals,
                               NiCollisionReport& kReport, bool& bCollided)
{
    NiAVObject *pkTriObj, *pkVolObj;
    CD *pkTri, *pkVol;
    bool bTriIsFirst;
    if (!PrepareVolumeAgainstTriangles(pkObj0, pkObj1, pkTriObj, pkTri, pkVolObj, pkVol, bTriIsFirst))
        return 0;
    for (unsigned short i = 0; i < pkTri->GetNumTriangles(); i++)
    {
        // Local to the loop, so the report refers to it only during the callback. The volume
        // side's triangle pointer stays null, as Pair left it.
        NiPoint3* apkTri[3];
        if (!pkTri->GetWorldTriangle(i, apkTri[0], apkTri[1], apkTri[2]))
            continue;
        // Slot 0 of the report belongs to pkObj0, whichever kind it is. If pkObj0 is the volume,
        // its normal goes to m_kNormal0 and the triangle's to m_kNormal1.
        NiPoint3& kVolNormal = bTriIsFirst ? kReport.m_kNormal1 : kReport.m_kNormal0;
        NiPoint3& kTriNormal = bTriIsFirst ? kReport.m_kNormal0 : kReport.m_kNormal1;
        if (!NiBoundingVolume::FindTriIntersect(
                fDeltaTime, *pkVol->GetWorldABV(), pkVol->GetWorldVelocity(), *apkTri[0], *apkTri[1], *apkTri[2],
                pkTri->GetWorldVelocity(), kReport.m_fTime, kReport.m_kPoint, bCalcNormals, kVolNormal, kTriNormal))
            continue;
        (bTriIsFirst ? kReport.m_ppkTri0 : kReport.m_ppkTri1) = apkTri;
        bCollided = true;
        int iResult = CD::ReportCollision(kReport, pkTri->GetPropagationMode(), pkVol->GetPropagationMode());
        (bTriIsFirst ? kReport.m_ppkTri0 : kReport.m_ppkTri1) = nullptr;
        if (iResult == 1)
            return 1;
        if (iResult == 2)
            return 0;
    }
    return 0;
}
