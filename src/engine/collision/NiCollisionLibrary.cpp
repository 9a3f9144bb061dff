/*
 * Fills the dispatch tables through which the volume classes are loaded from a stream and tested
 * against each other and against triangles. Init allocates the pair and triangle tables, writes
 * the function pointers and sets three conversion hooks; Shutdown undoes all of it and allows a
 * later Init. Both are guarded by ms_bInitialized, so a repeated call does nothing. Between the
 * two calls the tables are valid; after Shutdown the table pointers and hooks are null.
 */
#include "engine/collision/NiCollisionLibrary.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/main/NiStream.h"
#include "engine/system/NiStaticDataManager.h"

#include <cstring>

void NiCollisionLibraryStartup()
{
    NiCollisionLibrary::AddOnce();
}

namespace
{
typedef NiBoundingVolume BV;

// The tables are flat, with one row of BV_MAX entries for each first type: pair (0, 0) is entry 0
// and pair (1, 0) is entry BV_MAX. The order of the types therefore matters.
void SetPair(int iA, int iB, BV::TestFunction pfnTest, BV::FindFunction pfnFind)
{
    BV::PairTestTable[iA * BV::BV_MAX + iB] = pfnTest;
    BV::PairFindTable[iA * BV::BV_MAX + iB] = pfnFind;
}

// Entries start as zero bytes, which reads as a null function pointer, so a slot that Init doesn't
// fill can be recognised. No constructors run, so T must be a plain type such as a pointer.
template <typename T>
T* NewTable(unsigned int uiCount)
{
    T* pTable = static_cast<T*>(NiMemAlloc(sizeof(T) * uiCount));
    std::memset(static_cast<void*>(pTable), 0, sizeof(T) * uiCount);
    return pTable;
}
} // namespace

void NiCollisionLibrary::Init()
{
    // A second run would allocate new tables over the old pointers and leak them.
    if (ms_bInitialized)
        return;
    ms_bInitialized = true;
    NiStream::RegisterLoader("NiCollisionData", NiCollisionData::CreateObject);

    BV::CreateFromStreamTable[BV::SPHERE_BV] = NiSphereBV::CreateSphereFromStream;
    BV::CreateFromStreamTable[BV::BOX_BV] = NiBoxBV::CreateBoxFromStream;
    BV::CreateFromStreamTable[BV::CAPSULE_BV] = NiCapsuleBV::CreateCapsuleFromStream;
    BV::CreateFromStreamTable[BV::LEGACY_BV] = NiSphereBV::ReadLegacyVolume;
    BV::CreateFromStreamTable[BV::UNION_BV] = NiUnionBV::CreateUnionFromStream;
    BV::CreateFromStreamTable[BV::HALFSPACE_BV] = NiHalfSpaceBV::CreateHalfSpaceFromStream;

    // Mixed pairs are entered in one order only. Box against sphere is filled, for example, while
    // sphere against box stays null.
    BV::PairTestTable = NewTable<BV::TestFunction>(BV::BV_MAX * BV::BV_MAX);
    BV::PairFindTable = NewTable<BV::FindFunction>(BV::BV_MAX * BV::BV_MAX);
    SetPair(BV::SPHERE_BV, BV::SPHERE_BV, NiSphereBV::SphereSphereTest, NiSphereBV::SphereSphereFindIntersect);
    SetPair(BV::BOX_BV, BV::SPHERE_BV, NiBoxBV::BoxSphereTest, NiBoxBV::BoxSphereFindIntersect);
    SetPair(BV::BOX_BV, BV::BOX_BV, NiBoxBV::BoxBoxTest, NiBoxBV::BoxBoxFindIntersect);
    SetPair(BV::BOX_BV, BV::CAPSULE_BV, NiBoxBV::BoxCapsuleTest, NiBoxBV::BoxCapsuleFindIntersect);
    SetPair(BV::CAPSULE_BV, BV::SPHERE_BV, NiCapsuleBV::CapsuleSphereTestIntersect,
            NiCapsuleBV::CapsuleSphereFindIntersect);
    SetPair(BV::CAPSULE_BV, BV::CAPSULE_BV, NiCapsuleBV::CapsuleCapsuleTestIntersect,
            NiCapsuleBV::CapsuleCapsuleFindIntersect);
    // One pair of functions serves a union against each of these simple types, so a new simple
    // type needs an entry here besides its own pairs.
    for (int iB : {BV::SPHERE_BV, BV::BOX_BV, BV::CAPSULE_BV, BV::HALFSPACE_BV})
        SetPair(BV::UNION_BV, iB, NiUnionBV::UnionAnyTest, NiUnionBV::UnionAnyFindIntersect);
    BV::PairFindTable[BV::UNION_BV * BV::BV_MAX + BV::LEGACY_BV] = NiUnionBV::UnionAnyFindIntersect;
    SetPair(BV::UNION_BV, BV::UNION_BV, NiUnionBV::UnionUnionTest, NiUnionBV::UnionUnionFindIntersect);
    // The half-space functions cast their first volume to NiHalfSpaceBV without looking at its
    // type, so HALFSPACE_BV has to be the row here.
    SetPair(BV::HALFSPACE_BV, BV::SPHERE_BV, NiHalfSpaceBV::HalfSpaceSphereTest,
            NiHalfSpaceBV::HalfSpaceSphereFindIntersect);
    SetPair(BV::HALFSPACE_BV, BV::BOX_BV, NiHalfSpaceBV::HalfSpaceBoxTest, NiHalfSpaceBV::HalfSpaceBoxFindIntersect);
    SetPair(BV::HALFSPACE_BV, BV::CAPSULE_BV, NiHalfSpaceBV::HalfSpaceCapsuleTest,
            NiHalfSpaceBV::HalfSpaceCapsuleFindIntersect);
    SetPair(BV::HALFSPACE_BV, BV::HALFSPACE_BV, NiHalfSpaceBV::HalfSpaceHalfSpaceTest,
            NiHalfSpaceBV::HalfSpaceHalfSpaceFindIntersect);

    // Triangles have no type of their own, so these tables need just one entry for each volume
    // type.
    BV::TriTestTable = NewTable<BV::TriTestFunction>(BV::BV_MAX);
    BV::TriFindTable = NewTable<BV::TriFindFunction>(BV::BV_MAX);
    BV::TriTestTable[BV::SPHERE_BV] = NiSphereBV::SphereTriTest;
    BV::TriFindTable[BV::SPHERE_BV] = NiSphereBV::SphereTriFindIntersect;
    BV::TriTestTable[BV::BOX_BV] = NiBoxBV::BoxTriTestIntersect;
    BV::TriFindTable[BV::BOX_BV] = NiBoxBV::BoxTriFindIntersect;
    BV::TriTestTable[BV::CAPSULE_BV] = NiCapsuleBV::CapsuleTriTestIntersect;
    BV::TriFindTable[BV::CAPSULE_BV] = NiCapsuleBV::CapsuleTriFindIntersect;
    BV::TriTestTable[BV::UNION_BV] = NiUnionBV::UnionTriTest;
    BV::TriFindTable[BV::UNION_BV] = NiUnionBV::UnionTriFindIntersect;
    BV::TriTestTable[BV::HALFSPACE_BV] = NiHalfSpaceBV::HalfSpaceTriTest;
    BV::TriFindTable[BV::HALFSPACE_BV] = NiHalfSpaceBV::HalfSpaceTriFindIntersect;

    BV::ms_pfnBoundToTempSphere = NiSphereBV::BoundToTempSphere;
    BV::ms_pfnBoundToSphere = NiSphereBV::BoundToNewSphere;
    BV::ms_pfnVerticesToBox = NiBoxBV::VerticesToBox;
}

void NiCollisionLibrary::Shutdown()
{
    if (!ms_bInitialized)
        return;
    ms_bInitialized = false;
    NiStream::UnregisterLoader("NiCollisionData");
    // This table is a fixed array, unlike the four below, so its entries are cleared and nothing
    // is freed.
    for (BV::CreateFunction& pfn : BV::CreateFromStreamTable)
        pfn = nullptr;
    NiMemFree(BV::PairTestTable);
    NiMemFree(BV::PairFindTable);
    NiMemFree(BV::TriTestTable);
    NiMemFree(BV::TriFindTable);
    BV::PairTestTable = nullptr;
    BV::PairFindTable = nullptr;
    BV::TriTestTable = nullptr;
    BV::TriFindTable = nullptr;
    BV::ms_pfnBoundToTempSphere = nullptr;
    BV::ms_pfnBoundToSphere = nullptr;
    BV::ms_pfnVerticesToBox = nullptr;
}
