/*
 * Walks the scene tree below a target and turns ray hits into reusable records. A cast stores the
 * ray in members, then PickObject filters by cull flag and world bound, PickNode recurses, and
 * PickGeometry tests triangles in model space. AddTriangleHit fills a record for a hit, and
 * FinishPick finally orders the results by the pick and sort modes. The modes and the ray are
 * shared state read throughout the recursion, so set the modes before casting, and use one picker
 * for one cast at a time.
 */
#include "engine/collision/NiPick.h"

#include "engine/collision/NiRayTriangle.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSwitchNode.h"
#include "engine/main/NiTriBasedGeom.h"
#include "engine/main/NiTriBasedGeomData.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiTriStripsData.h"
#include "platform/os/Log.h"

#include <cstdio>

// ---------------------------------------------------------------------------
// Records and results
// ---------------------------------------------------------------------------

NiPick::Record::Record(NiAVObject* pkObject)
    : m_spObject(pkObject),
      m_fDistance(0.0f),
      m_usTriangleIndex(0),
      m_ausVertexIndex{0, 0, 0},
      m_kColor(0.0f, 0.0f, 0.0f, 0.0f)
{}

NiPick::Results::Results(unsigned short usMaxSize, unsigned short usGrowBy)
    : NiTPrimitiveArray<Record*>(usMaxSize, usGrowBy), m_uiValidResults(0)
{}

NiPick::Results::~Results()
{
    // The array holds raw pointers and this class owns them. The loop runs to GetSize(), not to
    // the valid count, because records waiting for reuse must be freed too.
    for (unsigned short i = 0; i < GetSize(); i++)
        delete GetAt(i);
    RemoveAll();
    m_uiValidResults = 0;
}

NiPick::Record* NiPick::Results::GetRecord(unsigned int uiIndex) const
{
    // The range check uses the full 32-bit index before it is narrowed; otherwise 65536 would wrap
    // to 0 and return the first record.
    return uiIndex < GetSize() ? GetAt(static_cast<unsigned short>(uiIndex)) : nullptr;
}

// Taking a slot raises the valid count by one, whether the record is reused or new. With 3 records
// allocated and a valid count of 1, the record at index 1 is reused and the count becomes 2.
NiPick::Record* NiPick::Results::Add(NiAVObject* pkObject)
{
    if (m_uiValidResults < GetSize())
    {
        Record* pkRecord = GetAt(static_cast<unsigned short>(m_uiValidResults));
        // Only the object is replaced here. The other fields keep the values of an earlier hit
        // until the code that asked for the record overwrites them.
        pkRecord->SetAVObject(pkObject);
        m_uiValidResults++;
        return pkRecord;
    }
    // The array counts in 16 bits and keeps its last index as "none".
    if (GetSize() >= INVALID_INDEX - 1)
        return nullptr;
    Record* pkRecord = new Record(pkObject);
    if (NiTPrimitiveArray<Record*>::Add(pkRecord) == INVALID_INDEX)
    {
        delete pkRecord;
        return nullptr;
    }
    m_uiValidResults++;
    return pkRecord;
}

// Exchanges the pointers, not the records, so a Record pointer obtained earlier still refers to
// the same hit while its index changes. Both indices must be below GetSize().
void NiPick::Results::Swap(unsigned int uiA, unsigned int uiB)
{
    Record* pkA = GetAt(static_cast<unsigned short>(uiA));
    Record* pkB = GetAt(static_cast<unsigned short>(uiB));
    SetAt(static_cast<unsigned short>(uiA), pkB);
    SetAt(static_cast<unsigned short>(uiB), pkA);
}

// ---------------------------------------------------------------------------
// Picker
// ---------------------------------------------------------------------------

NiPick::NiPick(unsigned short usResultsSize, unsigned short usResultsGrowBy)
    : m_ePickMode(PICK_ALL),
      m_eSortMode(SORT_BY_DISTANCE),
      m_eIntersectMode(TRIANGLE_HITS),
      m_eCoordinateSpace(WORLD_SPACE),
      m_bFrontFacesOnly(true),
      m_bSkipAppCulled(false),
      m_kResults(usResultsSize, usResultsGrowBy),
      m_bWantTexture(false),
      m_bWantNormal(false),
      m_bSmoothNormal(false),
      m_bWantColor(false),
      m_bFullReported(false)
{}

NiPick::~NiPick()
{
    m_spPickRoot = nullptr;
}

void NiPick::SetTarget(NiAVObject* pkRoot)
{
    m_spPickRoot = pkRoot;
}

// With bAppend the earlier records stay valid and take part in the final sort. kDir is used at the
// length given: distances are multiples of that length, so they are world units only for a unit
// vector.
bool NiPick::PickObjects(const NiPoint3& kOrigin, const NiPoint3& kDir, bool bAppend)
{
    if (!bAppend)
        m_kResults.SetValidResultsCount(0);
    m_kOrigin = kOrigin;
    m_kDir = kDir;
    return FinishPick(PickObject(m_spPickRoot));
}

bool NiPick::PickObjectsInBound(NiAVObject* pkObject, const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    m_kResults.SetValidResultsCount(0);
    m_kOrigin = kOrigin;
    m_kDir = kDir;
    // PickInsideBound checks neither null nor the cull flag, since PickObject normally does so
    // before calling it; this entry point bypasses PickObject and has to do both itself.
    if (!pkObject || (m_bSkipAppCulled && pkObject->GetAppCulled()))
        return FinishPick(false);
    return FinishPick(PickInsideBound(pkObject));
}

bool NiPick::FinishPick(bool bFound)
{
    if (!bFound || m_kResults.GetValidResultsCount() == 0)
        return false;

    // Bound records carry no measured distance, so there is nothing to sort them by.
    if (m_eSortMode == NO_SORTING || m_eIntersectMode == BOUND_HITS || m_kResults.GetValidResultsCount() <= 1)
        return true;
    SortResults();
    return true;
}

// Under PICK_ALL the records end up in ascending distance: 5, 3, 4 becomes 3, 5, 4 after the first
// pass and 3, 4, 5 after the second. Under PICK_FIRST a single search for the minimum is enough,
// as one record survives.
void NiPick::SortResults()
{
    unsigned int uiCount = m_kResults.GetValidResultsCount();
    if (m_ePickMode == PICK_ALL)
    {
        // Exchange sort: equal distances are never exchanged with each other directly.
        for (unsigned int i = 0; i + 1 < uiCount; i++)
        {
            for (unsigned int j = i + 1; j < uiCount; j++)
            {
                if (m_kResults.GetRecord(i)->m_fDistance > m_kResults.GetRecord(j)->m_fDistance)
                    m_kResults.Swap(i, j);
            }
        }
        return;
    }
    unsigned int uiNearest = 0;
    for (unsigned int i = 1; i < uiCount; i++)
    {
        if (m_kResults.GetRecord(i)->m_fDistance < m_kResults.GetRecord(uiNearest)->m_fDistance)
            uiNearest = i;
    }
    if (uiNearest != 0)
        m_kResults.Swap(0, uiNearest);
    // The farther records are not freed; they fall behind the valid count and are reused by later
    // hits.
    m_kResults.SetValidResultsCount(1);
}

// Stopping at the first record is right only without sorting. When sorting by distance, a later
// object may be nearer than the one already found, so the whole tree has to be visited. Records
// kept from an appending cast count as well.
bool NiPick::StopsEarly() const
{
    return m_ePickMode == PICK_FIRST && m_eSortMode == NO_SORTING && m_kResults.GetValidResultsCount() != 0;
}

bool NiPick::PickObject(NiAVObject* pkObject)
{
    if (!pkObject)
        return false;
    if (m_bSkipAppCulled && pkObject->GetAppCulled())
        return false;
    // A miss here drops the whole subtree, so a node's world bound must enclose its children and
    // be up to date before the cast.
    if (!RayHitsWorldBound(pkObject, m_kOrigin, m_kDir))
        return false;
    return PickInsideBound(pkObject);
}

bool NiPick::PickInsideBound(NiAVObject* pkObject)
{
    // The flag replaces a dynamic cast, and the static_cast relies on the bit being set on nothing
    // but NiNode objects.
    if (pkObject->GetFlags() & NiAVObject::IS_NODE_MASK)
        return PickNode(static_cast<NiNode*>(pkObject));
    if (NiTriBasedGeom* pkGeom = NiDynamicCast(NiTriBasedGeom, pkObject))
        return PickGeometry(pkGeom);
    return false;
}

bool NiPick::PickNode(NiNode* pkNode)
{
    // For this pair of modes, reaching a node's bound is already the answer, so the node itself is
    // recorded and its children are not visited.
    if (m_eIntersectMode == BOUND_HITS && m_ePickMode == PICK_FIRST)
    {
        AddRecord(pkNode);
        return true;
    }
    if (NiSwitchNode* pkSwitch = NiDynamicCast(NiSwitchNode, pkNode))
    {
        // A switch node offers just its selected child to the ray. A negative index means that no
        // child is selected, and an index past the array is treated as a miss.
        int iIndex = pkSwitch->GetIndex();
        if (iIndex < 0)
            return false;
        if (StopsEarly())
            return true;
        if (static_cast<unsigned int>(iIndex) >= pkSwitch->GetArrayCount())
            return false;
        return PickObject(pkSwitch->GetAt(static_cast<unsigned int>(iIndex)));
    }
    bool bHit = false;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
    {
        NiAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild)
            continue;
        // Tested before each child, so a hit in one subtree keeps its siblings from being visited.
        // Returning true is correct because a record already exists.
        if (StopsEarly())
            return true;
        if (PickObject(pkChild))
            bHit = true;
    }
    return bHit;
}

// Moves the ray into model space once instead of moving every vertex to world space. With scale 2,
// no rotation or translation, origin z = -10 and direction +z, the model origin is z = -5; a
// triangle at model z = 5 is met at fT = 10, which AddTriangleHit turns into the world distance
// 20.
bool NiPick::PickGeometry(NiTriBasedGeom* pkGeom)
{
    if (m_eIntersectMode == BOUND_HITS)
        AddRecord(pkGeom);

    NiTriBasedGeomData* pkData = NiDynamicCast(NiTriBasedGeomData, pkGeom->GetModelData());
    if (!pkData || !pkData->GetVertices())
        return false;

    const NiTransform& kWorld = pkGeom->GetWorldTransform();
    // The inverse transform below divides by the scale.
    if (kWorld.m_fScale == 0.0f)
        return false;
    NiMatrix3 kRotT = kWorld.m_Rotate.Transpose();
    NiPoint3 kModelOrigin = (kRotT * (m_kOrigin - kWorld.m_Translate)) / kWorld.m_fScale;
    // The direction is rotated but not divided by the scale, so fT counts model units.
    // AddTriangleHit depends on this when it multiplies by the scale.
    NiPoint3 kModelDir = kRotT * m_kDir;

    const NiPoint3* pkVertex = pkData->GetVertices();
    unsigned short usVertices = pkData->GetVertexCount();
    bool bStrips = NiIsKindOf(NiTriStripsData, pkData);
    // A shape whose index lists were released after precaching (or never
    // read) keeps its triangle count: it has no triangles to test.
    if (bStrips)
    {
        NiTriStripsData* pkStrips = static_cast<NiTriStripsData*>(pkData);
        if (!pkStrips->GetStripLists() || !pkStrips->GetStripLengths())
            return false;
    }
    else if (NiTriShapeData* pkShape = NiDynamicCast(NiTriShapeData, pkData); pkShape && !pkShape->GetTriList())
        return false;
    unsigned short usTriangles = pkData->GetActiveTriangleCount();
    bool bHit = false;
    for (unsigned short i = 0; i < usTriangles; i++)
    {
        unsigned short ausIndex[3];
        pkData->GetTriangleIndices(i, ausIndex[0], ausIndex[1], ausIndex[2]);
        // Strips repeat indices to join their parts, which yields triangles without area. The
        // remaining case, first index equal to third, gives a zero edge and is rejected by the
        // determinant test in IntersectRayTriangle.
        if (bStrips && (ausIndex[0] == ausIndex[1] || ausIndex[1] == ausIndex[2]))
            continue;
        // Keeps indices beyond the vertex array from reading outside it.
        if (ausIndex[0] >= usVertices || ausIndex[1] >= usVertices || ausIndex[2] >= usVertices)
            continue;
        NiPoint3 kPoint;
        float fT, fU, fV;
        if (!IntersectRayTriangle(kModelOrigin, kModelDir, pkVertex[ausIndex[0]], pkVertex[ausIndex[1]],
                                  pkVertex[ausIndex[2]], m_bFrontFacesOnly, kPoint, fT, fU, fV))
            continue;
        if (!AddTriangleHit(pkGeom, i, ausIndex, kPoint, fT, fU, fV))
            return true; // the results are full: nothing more can be recorded
        bHit = true;
        if (m_ePickMode == PICK_FIRST && m_eSortMode == NO_SORTING)
            return true;
    }
    return bHit;
}

NiPick::Record* NiPick::AddRecord(NiAVObject* pkObject)
{
    Record* pkRecord = m_kResults.Add(pkObject);
    // The warning is logged once per picker, however many hits are dropped afterwards.
    if (!pkRecord && !m_bFullReported)
    {
        m_bFullReported = true;
        OsLogText(OsLogLevel::Warning, "NiPick: 65534 hit records are full; further hits are dropped.");
    }
    return pkRecord;
}

// Returns false only when no record could be had, which tells PickGeometry to stop. Since the
// record may be a reused one, every optional field is written even when it was not requested: zero
// for texture and normal, white for colour.
bool NiPick::AddTriangleHit(NiTriBasedGeom* pkGeom, unsigned short usTriangle, const unsigned short* pusIndex,
                            const NiPoint3& kModelPoint, float fT, float fU, float fV)
{
    // The caller found the triangle in this data: without triangle data there is nothing to record.
    const NiTriBasedGeomData* pkData = NiDynamicCast(NiTriBasedGeomData, pkGeom->GetModelData());
    if (!pkData)
        return true;
    Record* pkRecord = AddRecord(pkGeom);
    if (!pkRecord)
        return false;
    const NiTransform& kWorld = pkGeom->GetWorldTransform();
    bool bWorld = m_eCoordinateSpace == WORLD_SPACE;

    pkRecord->m_kIntersect =
        bWorld ? kWorld.m_Rotate * (kModelPoint * kWorld.m_fScale) + kWorld.m_Translate : kModelPoint;
    pkRecord->m_fDistance = kWorld.m_fScale * fT;
    pkRecord->m_usTriangleIndex = usTriangle;
    for (int k = 0; k < 3; k++)
        pkRecord->m_ausVertexIndex[k] = pusIndex[k];

    unsigned short i0 = pusIndex[0], i1 = pusIndex[1], i2 = pusIndex[2];
    // Weight of the first vertex; the three weights add up to 1. With fU = 0.25 and fV = 0.5, fW
    // is 0.25, and the same weights blend texture, normal and colour.
    float fW = 1.0f - fU - fV;
    const NiPoint2* pkTexture = pkData->GetTextures();
    if (m_bWantTexture && pkTexture)
    {
        pkRecord->m_kTexture = NiPoint2(fW * pkTexture[i0].x + fU * pkTexture[i1].x + fV * pkTexture[i2].x,
                                        fW * pkTexture[i0].y + fU * pkTexture[i1].y + fV * pkTexture[i2].y);
    }
    else
    {
        pkRecord->m_kTexture = NiPoint2(0.0f, 0.0f);
    }

    if (m_bWantNormal)
    {
        const NiPoint3* pkNormal = pkData->GetNormals();
        const NiPoint3* pkVertex = pkData->GetVertices();
        NiPoint3 kNormal;
        // Smooth normals need stored vertex normals; without them the face normal is used. That
        // one follows the winding, not the ray, so on a back-face hit it points along the ray
        // direction.
        if (m_bSmoothNormal && pkNormal)
            kNormal = fW * pkNormal[i0] + fU * pkNormal[i1] + fV * pkNormal[i2];
        else
            kNormal = (pkVertex[i1] - pkVertex[i0]).Cross(pkVertex[i2] - pkVertex[i0]);
        kNormal.Unitize();
        // Rotation alone is enough: the scale is uniform and the vector already has unit length,
        // which a rotation preserves.
        if (bWorld)
            kNormal = kWorld.m_Rotate * kNormal;
        pkRecord->m_kNormal = kNormal;
    }
    else
    {
        pkRecord->m_kNormal = NiPoint3::ZERO;
    }

    const NiColorA* pkColor = pkData->GetColors();
    if (m_bWantColor && pkColor)
    {
        pkRecord->m_kColor = NiColorA(fW * pkColor[i0].r + fU * pkColor[i1].r + fV * pkColor[i2].r,
                                      fW * pkColor[i0].g + fU * pkColor[i1].g + fV * pkColor[i2].g,
                                      fW * pkColor[i0].b + fU * pkColor[i1].b + fV * pkColor[i2].b,
                                      fW * pkColor[i0].a + fU * pkColor[i1].a + fV * pkColor[i2].a);
    }
    else
    {
        pkRecord->m_kColor = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
    }
    return true;
}

// The point and distance are stored as given, whatever the coordinate mode says. The record is
// added behind the current ones without sorting, so a caller that needs the nearest hit must
// compare distances itself.
NiPick::Record* NiPick::AddExternalHit(NiAVObject* pkObject, const NiPoint3& kPoint, float fDistance,
                                       const NiPoint3* pkNormal)
{
    Record* pkRecord = AddRecord(pkObject);
    if (!pkRecord)
        return nullptr;
    pkRecord->m_kIntersect = kPoint;
    pkRecord->m_fDistance = fDistance;
    pkRecord->m_kNormal = pkNormal ? *pkNormal : NiPoint3::ZERO;
    pkRecord->m_kTexture = NiPoint2(0.0f, 0.0f);
    pkRecord->m_kColor = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
    return pkRecord;
}
