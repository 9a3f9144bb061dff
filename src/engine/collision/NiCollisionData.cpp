/*
 * Keeps the collision state of one scene object and feeds it to the pair tests. UpdateWorldData
 * moves the model volume into world space, may derive the world velocity, and marks the world
 * vertex copy stale; UpdateWorldVertices refreshes that copy later, when asked. CreateOBBTree
 * builds on the same vertex buffer, and the OBB queries push time step, velocity and transform
 * into both trees before they run. Hits go back to user callbacks through ReportCollision. The
 * remaining code streams, clones, compares and prints this state.
 */
#include "engine/collision/NiCollisionData.h"

#include "engine/collision/NiOBBTree.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPointTransforms.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTriBasedGeom.h"
#include "engine/main/NiTriBasedGeomData.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiViewerStrings.h"
#include "platform/os/Log.h"

#include <cstring>
#include <initializer_list>
#include <vector>
#include <utility>

NiImplementRTTI(NiCollisionData, NiCollisionObject);
NiImplementCreateObject(NiCollisionData);

// Shared by all objects. While it is false, UpdateWorldData leaves the world velocity as
// SetWorldVelocity last stored it.
bool NiCollisionData::ms_bComputeWorldVelocity = false;

// Time and contact point belong to both sides and stay put. A second call restores the record,
// which ReportCollision relies on.
void NiCollisionReport::SwapSides()
{
    std::swap(m_pkRoot0, m_pkRoot1);
    std::swap(m_pkObj0, m_pkObj1);
    std::swap(m_kNormal0, m_kNormal1);
    std::swap(m_ppkTri0, m_ppkTri1);
}

NiCollisionData::NiCollisionData(NiAVObject* pkSceneObject)
    : NiCollisionObject(pkSceneObject),
      m_ePropagationMode(PROPAGATE_ALWAYS),
      m_eCollisionMode(NOTEST),
      m_pkModelABV(nullptr),
      m_pkWorldABV(nullptr),
      m_pkOBBRoot(nullptr),
      m_pfnCollideCallback(nullptr),
      m_pvCollideCallbackData(nullptr),
      m_pkWorldVertex(nullptr),
      m_bWorldVerticesNeedUpdate(false),
      m_usNumVertices(0),
      m_usNumTriangles(0)
{}

// Both volumes, the tree and the vertex buffer are owned here; the callback data pointer is not
// and stays with its supplier. The buffer comes from NiMemAlloc, so it has to go back through
// NiMemFree rather than delete.
NiCollisionData::~NiCollisionData()
{
    delete m_pkModelABV;
    delete m_pkWorldABV;
    delete m_pkOBBRoot;
    NiMemFree(m_pkWorldVertex);
}

NiOBBRoot* NiCollisionData::CreateOBBTree(int iBinSize)
{
    // An existing tree is returned as it is, so iBinSize counts only on the call that builds it.
    if (m_pkOBBRoot)
        return m_pkOBBRoot;
    NiTriBasedGeom* pkGeom = NiDynamicCast(NiTriBasedGeom, m_pkSceneObject);
    if (!pkGeom)
        return nullptr;
    // This has to come before the index checks below, since CreateWorldVertices also sets the
    // m_usNumVertices they compare against. It raises the stale flag too, without which
    // UpdateWorldVertices would return early and leave the buffer zeroed.
    if (!m_pkWorldVertex)
    {
        CreateWorldVertices();
        UpdateWorldVertices();
    }
    NiTriBasedGeomData* pkData = NiDynamicCast(NiTriBasedGeomData, pkGeom->GetModelData());
    if (!m_pkWorldVertex || !pkData || !pkData->GetVertices())
        return nullptr;
    unsigned int uiTriangles = pkData->GetTriangleCount();
    if (uiTriangles == 0)
        return nullptr;

    // A triangle list is used as it stands when its triples lie within the list
    // and the vertices; a strip (or a list with bad triples) gives its triples
    // through the index query, without the degenerate and out-of-range ones.
    NiTriShapeData* pkShapeData = NiIsKindOf(NiTriShape, pkGeom) ? NiDynamicCast(NiTriShapeData, pkData) : nullptr;
    // Two triangles need at least 6 list entries; a shorter list goes to the per-triangle query
    // instead of being read past its end.
    if (pkShapeData && pkShapeData->GetTriList() && pkShapeData->GetTriListLength() >= 3 * uiTriangles)
    {
        const unsigned short* pusList = pkShapeData->GetTriList();
        bool bInRange = true;
        // One index outside the vertex buffer rejects the direct use of the whole list. With 100
        // vertices, index 99 passes and index 100 sends the geometry to the filtered copy below.
        for (unsigned int i = 0; i < 3 * uiTriangles && bInRange; i++)
            bInRange = pusList[i] < m_usNumVertices;
        if (bInRange)
        {
            m_pkOBBRoot = new NiOBBRoot(uiTriangles, pusList, pkData->GetVertices(), m_pkWorldVertex, iBinSize);
            return m_pkOBBRoot;
        }
    }
    std::vector<unsigned short> kList;
    for (unsigned short i = 0; i < uiTriangles; i++)
    {
        unsigned short i0, i1, i2;
        pkData->GetTriangleIndices(i, i0, i1, i2);
        // Strips commonly repeat an index to join runs, giving triangles without area. Triples
        // from a triangle list skip this test and are only range-checked.
        if (!pkShapeData && (i0 == i1 || i0 == i2 || i1 == i2))
            continue;
        if (i0 >= m_usNumVertices || i1 >= m_usNumVertices || i2 >= m_usNumVertices)
            continue;
        kList.insert(kList.end(), {i0, i1, i2});
    }
    // With no usable triple left, no tree is stored, so a later call tries again.
    if (kList.empty())
        return nullptr;
    m_pkOBBRoot = new NiOBBRoot(static_cast<unsigned int>(kList.size() / 3), kList.data(), pkData->GetVertices(),
                                m_pkWorldVertex, iBinSize);
    return m_pkOBBRoot;
}

bool NiCollisionData::TestOBBCollisions(float fDeltaTime, NiCollisionData* pkOther, NiAVObject* pkObj0,
                                        NiAVObject* pkObj1, int iMaxDepth0, int iMaxDepth1)
{
    if (!pkOther || !m_pkOBBRoot || !pkOther->m_pkOBBRoot || !pkObj0 || !pkObj1)
        return false;
    // The trees hold the inputs of the current query, so both sides are overwritten before each
    // test; otherwise the step, velocity or placement of an earlier pair would be used. pkObj0
    // places this object's tree and pkObj1 the other one.
    m_pkOBBRoot->m_fTimeStep = fDeltaTime;
    pkOther->m_pkOBBRoot->m_fTimeStep = fDeltaTime;
    m_pkOBBRoot->m_kVelocity = m_kWorldVelocity;
    pkOther->m_pkOBBRoot->m_kVelocity = pkOther->m_kWorldVelocity;
    m_pkOBBRoot->UpdateWorldTransform(pkObj0->GetWorldTransform());
    pkOther->m_pkOBBRoot->UpdateWorldTransform(pkObj1->GetWorldTransform());
    return m_pkOBBRoot->TestCollision(pkOther->m_pkOBBRoot, iMaxDepth0, iMaxDepth1);
}

int NiCollisionData::FindOBBCollisions(float fDeltaTime, NiCollisionData* pkOther, NiAVObject* pkRoot0,
                                       NiAVObject* pkRoot1, NiAVObject* pkObj0, NiAVObject* pkObj1, int iMaxDepth0,
                                       int iMaxDepth1, bool& bCollided)
{
    // On this early return bCollided keeps the value the caller gave it.
    if (!pkOther || !m_pkOBBRoot || !pkOther->m_pkOBBRoot || !pkObj0 || !pkObj1)
        return 0;
    m_pkOBBRoot->m_fTimeStep = fDeltaTime;
    pkOther->m_pkOBBRoot->m_fTimeStep = fDeltaTime;
    m_pkOBBRoot->m_kVelocity = m_kWorldVelocity;
    pkOther->m_pkOBBRoot->m_kVelocity = pkOther->m_kWorldVelocity;
    m_pkOBBRoot->UpdateWorldTransform(pkObj0->GetWorldTransform());
    pkOther->m_pkOBBRoot->UpdateWorldTransform(pkObj1->GetWorldTransform());
    return m_pkOBBRoot->FindCollision(pkOther->m_pkOBBRoot, pkRoot0, pkRoot1, pkObj0, pkObj1, iMaxDepth0, iMaxDepth1,
                                      bCollided);
}

NiCollisionData* NiCollisionData::GetCollisionData(const NiAVObject* pkObject)
{
    return pkObject ? NiDynamicCast(NiCollisionData, pkObject->GetCollisionObject()) : nullptr;
}

// Takes ownership of pkBV and frees the previous pair of volumes. The world volume is made by the
// model volume's Create so that the two types match; without a scene object it keeps its default
// values until UpdateWorldData runs.
void NiCollisionData::SetModelABV(NiBoundingVolume* pkBV)
{
    // Passing the current volume again must stop here, or it would be deleted and then stored.
    if (pkBV == m_pkModelABV)
        return;
    delete m_pkModelABV;
    delete m_pkWorldABV;
    m_pkModelABV = pkBV;
    m_pkWorldABV = nullptr;
    if (!pkBV)
        return;
    m_pkWorldABV = pkBV->Create();
    if (m_pkSceneObject)
        m_pkWorldABV->UpdateWorldData(*m_pkModelABV, m_pkSceneObject->GetWorldTransform());
}

void NiCollisionData::SetSceneGraphObject(NiAVObject* pkSceneObject)
{
    NiCollisionObject::SetSceneGraphObject(pkSceneObject);
    // The flags follow the mode in force at this moment. SetCollisionMode does not touch them, so
    // code that changes the mode afterwards has to call SetGeometryKeepFlags itself.
    SetGeometryKeepFlags(pkSceneObject, m_eCollisionMode);
}

void NiCollisionData::SetGeometryKeepFlags(NiAVObject* pkObject, CollisionMode eMode)
{
    NiGeometry* pkGeom = NiDynamicCast(NiGeometry, pkObject);
    if (!pkGeom || !pkGeom->GetModelData() || (eMode != USE_OBB && eMode != USE_TRI))
        return;
    NiGeometryData* pkData = pkGeom->GetModelData();
    // The bits are added, not assigned, so flags set elsewhere survive: 0x04 becomes 0x37. Other
    // modes return above and leave the geometry data alone.
    pkData->SetKeepFlags(static_cast<uint8_t>(pkData->GetKeepFlags() | 0x33));
}

NiAVObject* NiCollisionData::FindAncestorWithCollision(NiAVObject* pkObject)
{
    // The search starts at the parent, so the object passed in is not itself a candidate. A
    // collision object of another class also ends the search.
    for (NiAVObject* pk = pkObject ? pkObject->GetParent() : nullptr; pk; pk = pk->GetParent())
    {
        if (pk->GetCollisionObject())
            return pk;
    }
    return nullptr;
}

void NiCollisionData::UpdateWorldData()
{
    if (!m_pkSceneObject)
        return;
    if (m_pkModelABV && m_pkWorldABV)
        m_pkWorldABV->UpdateWorldData(*m_pkModelABV, m_pkSceneObject->GetWorldTransform());
    if (ms_bComputeWorldVelocity)
    {
        NiNode* pkParent = m_pkSceneObject->GetParent();
        if (!pkParent)
        {
            // Without a parent, local space is taken as world space.
            m_kWorldVelocity = m_kLocalVelocity;
        }
        else
        {
            // FindAncestorWithCollision skips its argument, so the parent is checked first.
            NiAVObject* pkAncestor = pkParent->GetCollisionObject() ? pkParent : FindAncestorWithCollision(pkParent);
            // Only the parent's rotation applies, as a velocity has no position. If the rotation
            // turns x onto y, local (1,0,0) becomes (0,1,0), and an ancestor moving at (0,0,2)
            // makes it (0,1,2). The ancestor's stored value is used, so it has to be updated
            // before its descendants.
            m_kWorldVelocity = pkParent->GetWorldRotate() * m_kLocalVelocity;
            if (NiCollisionData* pkData = GetCollisionData(pkAncestor))
                m_kWorldVelocity += pkData->m_kWorldVelocity;
        }
    }
    // Only marks the copy stale; the transform waits for UpdateWorldVertices, so an object that
    // moves several times between tests pays for it once.
    m_bWorldVerticesNeedUpdate = true;
}

// Allocates the buffer once and fixes both counts at that time; later calls change nothing. The
// returned data only shows that the object is triangle geometry: with zero vertices it is non-null
// while the buffer stays null.
NiGeometryData* NiCollisionData::CreateWorldVertices()
{
    NiTriBasedGeom* pkGeom = NiDynamicCast(NiTriBasedGeom, m_pkSceneObject);
    if (!pkGeom)
        return nullptr;
    NiTriBasedGeomData* pkData = NiDynamicCast(NiTriBasedGeomData, pkGeom->GetModelData());
    if (!pkData)
        return nullptr;
    if (!m_pkWorldVertex && pkData->GetVertexCount() != 0)
    {
        m_usNumVertices = pkData->GetVertexCount();
        m_pkWorldVertex = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * m_usNumVertices));
        std::memset(static_cast<void*>(m_pkWorldVertex), 0, sizeof(NiPoint3) * m_usNumVertices);
        m_bWorldVerticesNeedUpdate = true;
        m_usNumTriangles = pkData->GetTriangleCount();
    }
    return pkData;
}

void NiCollisionData::UpdateWorldVertices()
{
    NiGeometry* pkGeom = NiDynamicCast(NiGeometry, m_pkSceneObject);
    if (!pkGeom || !m_pkWorldVertex || !m_bWorldVerticesNeedUpdate)
        return;
    NiGeometryData* pkData = pkGeom->GetModelData();
    if (!pkData || !pkData->GetVertices())
        return;
    // The geometry's active count can differ from the count the buffer was sized for, so the
    // smaller one wins: 120 active vertices with room for 100 transforms 100. Entries past the
    // active count keep their earlier contents.
    unsigned short usCount = pkData->GetActiveVertexCount();
    if (usCount > m_usNumVertices)
        usCount = m_usNumVertices;
    NiTransformPoints(usCount, pkData->GetVertices(), m_pkWorldVertex, pkGeom->GetWorldTransform());
    m_bWorldVerticesNeedUpdate = false;
}

// The pointers lead into the shared world buffer, so they stay valid as long as this object but
// their contents change with the next update. Nothing is refreshed here; UpdateWorldVertices has
// to run first. On false all three pointers are null.
bool NiCollisionData::GetWorldTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1, NiPoint3*& pkP2)
{
    pkP0 = pkP1 = pkP2 = nullptr;
    NiTriBasedGeom* pkGeom = NiDynamicCast(NiTriBasedGeom, m_pkSceneObject);
    if (!m_pkWorldVertex || !pkGeom || !pkGeom->GetModelData() || usTriangle >= m_usNumTriangles)
        return false;
    NiTriBasedGeomData* pkData = NiDynamicCast(NiTriBasedGeomData, pkGeom->GetModelData());
    // The count saved with the buffer may no longer match the geometry, so the index has to pass
    // both limits.
    if (!pkData || usTriangle >= pkData->GetTriangleCount())
        return false;
    unsigned short i0, i1, i2;
    pkData->GetTriangleIndices(usTriangle, i0, i1, i2);
    if (i0 == i1 || i0 == i2 || i1 == i2)
        return false;
    if (i0 >= m_usNumVertices || i1 >= m_usNumVertices || i2 >= m_usNumVertices)
        return false;
    pkP0 = &m_pkWorldVertex[i0];
    pkP1 = &m_pkWorldVertex[i1];
    pkP2 = &m_pkWorldVertex[i2];
    return true;
}

void NiCollisionData::CreateCollisionDataForSubtree(NiAVObject* pkObject, CollisionMode eMode)
{
    if (!pkObject)
        return;
    if (NiNode* pkNode = NiDynamicCast(NiNode, pkObject))
    {
        // Nodes get no collision data of their own; the call only descends through them. Empty
        // child slots end at the null check above.
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            CreateCollisionDataForSubtree(pkNode->GetAt(i), eMode);
        return;
    }
    // Geometry that already has a collision object keeps it, along with its mode and flags.
    if (NiIsKindOf(NiTriBasedGeom, pkObject) && !pkObject->GetCollisionObject())
    {
        NiCollisionData* pkData = new NiCollisionData(pkObject);
        pkData->SetPropagationMode(PROPAGATE_NEVER);
        pkData->SetCollisionMode(eMode);
        // Needed as a separate step because the mode is set after construction, and the setter
        // leaves the flags alone.
        SetGeometryKeepFlags(pkObject, eMode);
    }
}

bool NiCollisionData::ReportsDirectly(PropagationMode eMode0, PropagationMode eMode1)
{
    return eMode0 != PROPAGATE_ON_SUCCESS && eMode0 != PROPAGATE_ON_FAILURE && eMode1 != PROPAGATE_ON_SUCCESS &&
           eMode1 != PROPAGATE_ON_FAILURE;
}

namespace
{
// The root's callback stands in only when the object has no collision data at all. An object with
// data but no callback answers 0, and its root is not asked.
int CallSide(NiAVObject* pkObject, NiAVObject* pkRoot, NiCollisionReport& kReport)
{
    NiCollisionData* pkData = NiCollisionData::GetCollisionData(pkObject);
    if (!pkData)
        pkData = NiCollisionData::GetCollisionData(pkRoot);
    if (!pkData || !pkData->GetCollideCallback())
        return 0;
    return pkData->GetCollideCallback()(kReport);
}
} // namespace

int NiCollisionData::ReportCollision(NiCollisionReport& kReport, PropagationMode eMode0, PropagationMode eMode1)
{
    if (!ReportsDirectly(eMode0, eMode1))
        return 0;
    int iR0 = CallSide(kReport.m_pkObj0, kReport.m_pkRoot0, kReport);
    // Each callback sees its own object as side 0. The second swap below hands the record back in
    // its original order.
    kReport.SwapSides();
    int iR1 = CallSide(kReport.m_pkObj0, kReport.m_pkRoot0, kReport);
    kReport.SwapSides();
    // Both callbacks have run by now, so the second is called even if the first asked to
    // terminate. Terminate wins over the rest: results 2 and 1 give TERMINATE_COLLISIONS, 0 and 2
    // give BREAKOUT_COLLISIONS, and only 0 with 0 continues.
    if (iR0 == TERMINATE_COLLISIONS || iR1 == TERMINATE_COLLISIONS)
        return TERMINATE_COLLISIONS;
    if (iR0 == 0 && iR1 == 0)
        return 0;
    return BREAKOUT_COLLISIONS;
}

// The old numbers overlap the current ones with other meanings: old 1 is USE_TRI, while current 1
// is USE_OBB. Old 3 and unlisted values become NOTEST.
NiCollisionData::CollisionMode NiCollisionData::ConvertOldCollisionMode(uint32_t uiOld)
{
    switch (uiOld)
    {
    case 0: return USE_OBB;
    case 1: return USE_TRI;
    case 2: return USE_ABV;
    case 4: return USE_NIBOUND;
    default: return NOTEST;
    }
}

// Stream form: the collision-object part, propagation mode, collision mode,
// a has-volume byte and the model volume.
void NiCollisionData::LoadBinary(NiStream& kStream)
{
    NiCollisionObject::LoadBinary(kStream);
    uint32_t uiPropagation = 0, uiCollision = 0;
    NiStreamLoadFields(kStream, uiPropagation, uiCollision);
    // A mode outside its list would reach the collision tests as a value no branch knows: it is
    // reported and the object keeps its default.
    if (uiPropagation <= PROPAGATE_NEVER)
        m_ePropagationMode = static_cast<PropagationMode>(uiPropagation);
    else
        OsLog(OsLogLevel::Warning, "NiCollisionData: propagation mode %u is none; kept %d", uiPropagation,
              static_cast<int>(m_ePropagationMode));
    if (kStream.GetFileVersion() < NI_STREAM_VERSION(20, 3, 0, 5))
        m_eCollisionMode = ConvertOldCollisionMode(uiCollision);
    else if (uiCollision == NOTEST || uiCollision == USE_OBB || uiCollision == USE_TRI || uiCollision == USE_ABV ||
             uiCollision == USE_NIBOUND)
        m_eCollisionMode = static_cast<CollisionMode>(uiCollision);
    else
        OsLog(OsLogLevel::Warning, "NiCollisionData: collision mode %u is none; kept %d", uiCollision,
              static_cast<int>(m_eCollisionMode));
    bool bHasVolume = false;
    NiStreamLoadBinary(kStream, bHasVolume);
    // After a failed read the flag says nothing reliable, so no volume is read.
    if (bHasVolume && !kStream.HasFailed())
    {
        m_pkModelABV = NiBoundingVolume::CreateFromStream(kStream);
        // Only the type is settled here; the world values come with the next UpdateWorldData.
        if (m_pkModelABV)
            m_pkWorldABV = m_pkModelABV->Create();
    }
}

NiImplementBaseStreamLinks(NiCollisionData, NiCollisionObject);

void NiCollisionData::SaveBinary(NiStream& kStream)
{
    NiCollisionObject::SaveBinary(kStream);
    // Both enums are widened to 32 bits to match what LoadBinary reads. The volume has to follow
    // its flag directly, and is left out when the flag is false.
    NiStreamSaveFields(kStream, static_cast<uint32_t>(m_ePropagationMode), static_cast<uint32_t>(m_eCollisionMode),
                       m_pkModelABV != nullptr);
    if (m_pkModelABV)
        m_pkModelABV->SaveBinary(kStream);
}

bool NiCollisionData::IsEqual(NiObject* pkObject)
{
    if (!NiCollisionObject::IsEqual(pkObject) || !NiIsKindOf(NiCollisionData, pkObject))
        return false;
    NiCollisionData* pkOther = static_cast<NiCollisionData*>(pkObject);
    if (m_eCollisionMode != pkOther->m_eCollisionMode || m_ePropagationMode != pkOther->m_ePropagationMode)
        return false;
    if ((m_pkModelABV != nullptr) != (pkOther->m_pkModelABV != nullptr))
        return false;
    // Volumes are compared by presence and type, not by their dimensions.
    return !m_pkModelABV || m_pkModelABV->Type() == pkOther->m_pkModelABV->Type();
}

NiImplementCreateClone(NiCollisionData);

void NiCollisionData::CopyMembers(NiCollisionData* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
    pkDest->m_ePropagationMode = m_ePropagationMode;
    pkDest->m_eCollisionMode = m_eCollisionMode;
    // The clone gets its own copy of the volume, since each object deletes its own. SetModelABV
    // also makes the matching world volume.
    if (m_pkModelABV)
        pkDest->SetModelABV(m_pkModelABV->Clone());
}

void NiCollisionData::ProcessClone(NiCloningProcess& kCloning)
{
    NiCollisionObject::ProcessClone(kCloning);
    // The clone's geometry has its data only once the whole object is copied:
    // the clone of a tree-holding object builds its own tree here.
    NiObject* pkObject = nullptr;
    // Nothing is built when this object has no tree, was not cloned in this process, or is mapped
    // to itself.
    if (!m_pkOBBRoot || !kCloning.m_pkCloneMap->GetAt(this, pkObject) || pkObject == this)
        return;
    NiCollisionData* pkClone = NiDynamicCast(NiCollisionData, pkObject);
    if (!pkClone || pkClone->m_pkOBBRoot)
        return;
    pkClone->CreateWorldVertices();
    pkClone->UpdateWorldVertices();
    // The bin size is 1 here, whatever size this object's tree was built with.
    pkClone->CreateOBBTree(1);
}

void NiCollisionData::Initialize(void* pvData)
{
    const CreationRecord* pkRecord = static_cast<const CreationRecord*>(pvData);
    if (!pkRecord)
        return;
    // The scene object has to be set before the volume, so that SetModelABV can place the world
    // volume at once. The qualified name runs this class's version even if a derived class
    // overrides it.
    NiCollisionData::SetSceneGraphObject(pkRecord->m_pkSceneObject);
    m_ePropagationMode = pkRecord->m_ePropagationMode;
    if (pkRecord->m_uiHasModelABV && pkRecord->m_pkStream)
        SetModelABV(NiBoundingVolume::CreateFromStream(*pkRecord->m_pkStream));
}

void NiCollisionData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiCollisionObject::GetViewerStrings(pkStrings);
}

void NiCollisionData::AddExtraViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiCollisionObject::AddExtraViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiCollisionData::ms_RTTI.GetName()));
    // Indexed by the enum value, so the order has to follow PropagationMode from 0 to 3. The
    // unsigned cast below turns a negative value into a large one, which then prints as unknown.
    static const char* const s_apcPropagation[] = {"%s = PROPAGATE_ON_SUCCESS", "%s = PROPAGATE_ON_FAILURE",
                                                   "%s = PROPAGATE_ALWAYS", "%s = PROPAGATE_NEVER"};
    unsigned int uiPropagation = static_cast<unsigned int>(m_ePropagationMode);
    pkStrings->Add(NiBVViewerString(uiPropagation < 4 ? s_apcPropagation[uiPropagation] : "%s = UNKNOWN!!!",
                                    "m_ePropagationMode"));
    const char* pcCollision = "%s = UNKNOWN!!!";
    // The mode values 0, 1, 2, 4 and 8 have gaps, hence a switch rather than a table.
    switch (m_eCollisionMode)
    {
    case NOTEST: pcCollision = "%s = NOTEST"; break;
    case USE_OBB: pcCollision = "%s = USE_OBB"; break;
    case USE_TRI: pcCollision = "%s = USE_TRI"; break;
    case USE_ABV: pcCollision = "%s = USE_ABV"; break;
    case USE_NIBOUND: pcCollision = "%s = USE_NIBOUND"; break;
    }
    pkStrings->Add(NiBVViewerString(pcCollision, "m_eCollisionMode"));
    if (m_pkModelABV)
        m_pkModelABV->AddViewerStrings("m_pkModelABV->Type", pkStrings);
    pkStrings->Add(m_kLocalVelocity.GetViewerString("m_kLocalVelocity"));
    pkStrings->Add(m_kWorldVelocity.GetViewerString("m_kWorldVelocity"));
}
