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

void SetPair(int iA, int iB, BV::TestFunction pfnTest, BV::FindFunction pfnFind)
{
    BV::ms_papfnTestIntersect[iA * BV::BV_MAX + iB] = pfnTest;
    BV::ms_papfnFindIntersect[iA * BV::BV_MAX + iB] = pfnFind;
}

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
    if (ms_bInitialized)
        return;
    ms_bInitialized = true;
    NiStream::RegisterLoader("NiCollisionData", NiCollisionData::CreateObject);

    BV::ms_apfnCreateFromStream[BV::SPHERE_BV] = NiSphereBV::CreateFromStream;
    BV::ms_apfnCreateFromStream[BV::BOX_BV] = NiBoxBV::CreateFromStream;
    BV::ms_apfnCreateFromStream[BV::CAPSULE_BV] = NiCapsuleBV::CreateFromStream;
    BV::ms_apfnCreateFromStream[BV::LEGACY_BV] = NiSphereBV::ReadLegacyVolume;
    BV::ms_apfnCreateFromStream[BV::UNION_BV] = NiUnionBV::CreateFromStream;
    BV::ms_apfnCreateFromStream[BV::HALFSPACE_BV] = NiHalfSpaceBV::CreateFromStream;

    BV::ms_papfnTestIntersect = NewTable<BV::TestFunction>(BV::BV_MAX * BV::BV_MAX);
    BV::ms_papfnFindIntersect = NewTable<BV::FindFunction>(BV::BV_MAX * BV::BV_MAX);
    SetPair(BV::SPHERE_BV, BV::SPHERE_BV, NiSphereBV::SphereSphereTest, NiSphereBV::SphereSphereFindIntersect);
    SetPair(BV::BOX_BV, BV::SPHERE_BV, NiBoxBV::BoxSphereTest, NiBoxBV::BoxSphereFindIntersect);
    SetPair(BV::BOX_BV, BV::BOX_BV, NiBoxBV::BoxBoxTest, NiBoxBV::BoxBoxFindIntersect);
    SetPair(BV::BOX_BV, BV::CAPSULE_BV, NiBoxBV::BoxCapsuleTest, NiBoxBV::BoxCapsuleFindIntersect);
    SetPair(BV::CAPSULE_BV, BV::SPHERE_BV, NiCapsuleBV::CapsuleSphereTestIntersect,
            NiCapsuleBV::CapsuleSphereFindIntersect);
    SetPair(BV::CAPSULE_BV, BV::CAPSULE_BV, NiCapsuleBV::CapsuleCapsuleTestIntersect,
            NiCapsuleBV::CapsuleCapsuleFindIntersect);
    for (int iB : {BV::SPHERE_BV, BV::BOX_BV, BV::CAPSULE_BV, BV::HALFSPACE_BV})
        SetPair(BV::UNION_BV, iB, NiUnionBV::UnionAnyTest, NiUnionBV::UnionAnyFindIntersect);
    BV::ms_papfnFindIntersect[BV::UNION_BV * BV::BV_MAX + BV::LEGACY_BV] = NiUnionBV::UnionAnyFindIntersect;
    SetPair(BV::UNION_BV, BV::UNION_BV, NiUnionBV::UnionUnionTest, NiUnionBV::UnionUnionFindIntersect);
    SetPair(BV::HALFSPACE_BV, BV::SPHERE_BV, NiHalfSpaceBV::HalfSpaceSphereTest,
            NiHalfSpaceBV::HalfSpaceSphereFindIntersect);
    SetPair(BV::HALFSPACE_BV, BV::BOX_BV, NiHalfSpaceBV::HalfSpaceBoxTest, NiHalfSpaceBV::HalfSpaceBoxFindIntersect);
    SetPair(BV::HALFSPACE_BV, BV::CAPSULE_BV, NiHalfSpaceBV::HalfSpaceCapsuleTest,
            NiHalfSpaceBV::HalfSpaceCapsuleFindIntersect);
    SetPair(BV::HALFSPACE_BV, BV::HALFSPACE_BV, NiHalfSpaceBV::HalfSpaceHalfSpaceTest,
            NiHalfSpaceBV::HalfSpaceHalfSpaceFindIntersect);

    BV::ms_papfnTestTriIntersect = NewTable<BV::TriTestFunction>(BV::BV_MAX);
    BV::ms_papfnFindTriIntersect = NewTable<BV::TriFindFunction>(BV::BV_MAX);
    BV::ms_papfnTestTriIntersect[BV::SPHERE_BV] = NiSphereBV::SphereTriTest;
    BV::ms_papfnFindTriIntersect[BV::SPHERE_BV] = NiSphereBV::SphereTriFindIntersect;
    BV::ms_papfnTestTriIntersect[BV::BOX_BV] = NiBoxBV::BoxTriTestIntersect;
    BV::ms_papfnFindTriIntersect[BV::BOX_BV] = NiBoxBV::BoxTriFindIntersect;
    BV::ms_papfnTestTriIntersect[BV::CAPSULE_BV] = NiCapsuleBV::CapsuleTriTestIntersect;
    BV::ms_papfnFindTriIntersect[BV::CAPSULE_BV] = NiCapsuleBV::CapsuleTriFindIntersect;
    BV::ms_papfnTestTriIntersect[BV::UNION_BV] = NiUnionBV::UnionTriTest;
    BV::ms_papfnFindTriIntersect[BV::UNION_BV] = NiUnionBV::UnionTriFindIntersect;
    BV::ms_papfnTestTriIntersect[BV::HALFSPACE_BV] = NiHalfSpaceBV::HalfSpaceTriTest;
    BV::ms_papfnFindTriIntersect[BV::HALFSPACE_BV] = NiHalfSpaceBV::HalfSpaceTriFindIntersect;

    BV::ms_pfnBoundToSphere = NiSphereBV::BoundToNewSphere;
    BV::ms_pfnVerticesToBox = NiBoxBV::VerticesToBox;
}

void NiCollisionLibrary::Shutdown()
{
    if (!ms_bInitialized)
        return;
    ms_bInitialized = false;
    NiStream::UnregisterLoader("NiCollisionData");
    for (BV::CreateFunction& pfn : BV::ms_apfnCreateFromStream)
        pfn = nullptr;
    NiMemFree(BV::ms_papfnTestIntersect);
    NiMemFree(BV::ms_papfnFindIntersect);
    NiMemFree(BV::ms_papfnTestTriIntersect);
    NiMemFree(BV::ms_papfnFindTriIntersect);
    BV::ms_papfnTestIntersect = nullptr;
    BV::ms_papfnFindIntersect = nullptr;
    BV::ms_papfnTestTriIntersect = nullptr;
    BV::ms_papfnFindTriIntersect = nullptr;
    BV::ms_pfnBoundToSphere = nullptr;
    BV::ms_pfnVerticesToBox = nullptr;
}
