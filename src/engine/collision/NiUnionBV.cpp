/*
 * Groups several bounding volumes into one that collides when a member does. The union owns its
 * members through m_kBVs, and saving, cloning and world updates walk that array by index, so the
 * order of members matters. The static collision functions hand each member, or each pair of
 * members of two unions, to the base class functions. The Test functions stop at the first hit,
 * whereas the FindIntersect functions go through all members and keep the earliest contact. Both
 * record the member hit in the union, even through a const reference.
 */
#include "engine/collision/NiUnionBV.h"

#include "engine/main/NiStream.h"
#include "engine/system/NiSystem.h"

#include <cfloat>

// Index 0 is also the value before any hit, so the hit index means something only after a
// collision function has answered true.
NiUnionBV::NiUnionBV() : m_kBVs(2, 1), m_uiHitIndex(0)
{}

NiUnionBV::~NiUnionBV()
{
    RemoveAllBoundingVolumes();
}

// Passes ownership of pkBV to the union, which deletes it later; null is ignored.
void NiUnionBV::AddBoundingVolume(NiBoundingVolume* pkBV)
{
    if (!pkBV)
        return;
    // A pointer already held is not added again, because RemoveAllBoundingVolumes would delete it
    // twice.
    for (unsigned short i = 0; i < m_kBVs.GetSize(); i++)
    {
        if (m_kBVs.GetAt(i) == pkBV)
            return;
    }
    m_kBVs.AddFirstEmpty(pkBV);
}

void NiUnionBV::RemoveAllBoundingVolumes()
{
    for (unsigned short i = 0; i < m_kBVs.GetSize(); i++)
        delete m_kBVs.GetAt(i);
    // Emptying the array after the deletes keeps a later call, such as the one in the destructor,
    // from deleting the same members again.
    m_kBVs.RemoveAll();
}

// Appends to the members already present rather than replacing them. The count is checked before
// any member is read, since it comes straight from the stream.
void NiUnionBV::LoadBinary(NiStream& kStream, unsigned int uiDepth)
{
    uint32_t uiCount = 0;
    NiStreamLoadBinary(kStream, uiCount);
    if (kStream.HasFailed())
        return;
    // Every member needs at least its 4-byte type id.
    if (uiDepth >= MAX_UNION_DEPTH || uiCount > MAX_UNION_MEMBERS)
    {
        // The depth limit bounds the recursion, as each nested union is loaded one level deeper.
        kStream.SetCorrupt("a collision union is nested too deep or holds too many volumes.");
        return;
    }
    if (!kStream.CheckArraySize(uiCount, 4))
        return;
    // The loop ends at the first failure; members read until then stay in the union and are
    // deleted with it.
    for (uint32_t i = 0; i < uiCount && !kStream.HasFailed(); i++)
        AddBoundingVolume(NiBoundingVolume::CreateFromStream(kStream, uiDepth + 1));
}

void NiUnionBV::SaveBinary(NiStream& kStream) const
{
    // LoadBinary starts at the count, so what the base class writes here must already have been
    // read when LoadBinary is called.
    NiBoundingVolume::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kBVs.GetSize()));
    for (unsigned short i = 0; i < m_kBVs.GetSize(); i++)
        m_kBVs.GetAt(i)->SaveBinary(kStream);
}

// kModel must be a union, since the cast is unchecked. Members are paired by index up to the
// shorter count: with three model members and two here, only the first two are updated.
void NiUnionBV::UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld)
{
    const NiUnionBV& kUnion = static_cast<const NiUnionBV&>(kModel);
    for (unsigned int i = 0; i < GetSize() && i < kUnion.GetSize(); i++)
    {
        NiBoundingVolume* pkWorld = GetBoundingVolume(i);
        const NiBoundingVolume* pkModel = kUnion.GetBoundingVolume(i);
        // An update may cast the model to its own kind, as this method does, so a pair of
        // different kinds is skipped and the world member keeps its old data.
        if (pkWorld->Type() == pkModel->Type())
            pkWorld->UpdateWorldData(*pkModel, kWorld);
    }
}

// Builds a union with the same kinds of members in the same order but without their data, so that
// UpdateWorldData then finds a matching kind at each index.
NiBoundingVolume* NiUnionBV::Create() const
{
    NiUnionBV* pkUnion = new NiUnionBV;
    for (unsigned int i = 0; i < GetSize(); i++)
        pkUnion->AddBoundingVolume(GetBoundingVolume(i)->Create());
    return pkUnion;
}

// Clones each member, so the two unions share none; the hit index is not taken over and starts at
// 0.
NiBoundingVolume* NiUnionBV::Clone() const
{
    NiUnionBV* pkUnion = new NiUnionBV;
    for (unsigned int i = 0; i < GetSize(); i++)
        pkUnion->AddBoundingVolume(GetBoundingVolume(i)->Clone());
    return pkUnion;
}

// Leaves this union unchanged when kOther is of another kind.
void NiUnionBV::Copy(const NiBoundingVolume& kOther)
{
    if (kOther.Type() != UNION_BV)
        return;
    const NiUnionBV& kUnion = static_cast<const NiUnionBV&>(kOther);
    RemoveAllBoundingVolumes();
    for (unsigned int i = 0; i < kUnion.GetSize(); i++)
    {
        // Create supplies an object of the right derived kind and Copy then fills in its data.
        NiBoundingVolume* pkMember = kUnion.GetBoundingVolume(i)->Create();
        pkMember->Copy(*kUnion.GetBoundingVolume(i));
        m_kBVs.SetAtGrow(static_cast<unsigned short>(i), pkMember);
    }
}

// Compares by position, so the same members in another order make the unions unequal.
bool NiUnionBV::IsEqual(const NiBoundingVolume& kOther) const
{
    if (kOther.Type() != UNION_BV)
        return false;
    const NiUnionBV& kUnion = static_cast<const NiUnionBV&>(kOther);
    if (GetSize() != kUnion.GetSize())
        return false;
    for (unsigned int i = 0; i < GetSize(); i++)
    {
        if (*GetBoundingVolume(i) != *kUnion.GetBoundingVolume(i))
            return false;
    }
    return true;
}

void NiUnionBV::AddViewerStrings(const char* pcPrefix, NiViewerStringsArray* pkStrings) const
{
    pkStrings->Add(NiBVViewerString("%s = UNION_BV", pcPrefix));
    for (unsigned int i = 0; i < GetSize(); i++)
    {
        char acLabel[32];
        // The longest label has 9 fixed characters, 10 digits and the terminator, 20 bytes in all.
        // It replaces pcPrefix for the child, so nested unions don't show their full path.
        NiSafeSprintf(acLabel, sizeof(acLabel), "   child %u", i);
        GetBoundingVolume(i)->AddViewerStrings(acLabel, pkStrings);
    }
}

// Answers a union even when loading failed, so the caller has to look at the state of the stream
// and delete the result in either case.
NiBoundingVolume* NiUnionBV::CreateUnionFromStream(NiStream& kStream, unsigned int uiDepth)
{
    NiUnionBV* pkUnion = new NiUnionBV;
    pkUnion->LoadBinary(kStream, uiDepth);
    return pkUnion;
}

namespace
{
// An unchecked cast: the caller must have made sure that the volume is a union.
const NiUnionBV& U(const NiBoundingVolume& kBV)
{
    return static_cast<const NiUnionBV&>(kBV);
}

struct BestContact
{
    float m_fTime = FLT_MAX;
    NiPoint3 m_kPoint, m_kNormal0, m_kNormal1;
    bool m_bFound = false;

    // True only when the contact was taken, which tells the caller to move the hit index. Times
    // 0.8, 0.3 and 0.3 are answered with true, true and false, so the index stays at the second
    // member.
    bool Offer(float fTime, const NiPoint3& kPoint, const NiPoint3& kN0, const NiPoint3& kN1)
    {
        if (!m_bFound || fTime < m_fTime)
        {
            m_bFound = true;
            m_fTime = fTime;
            m_kPoint = kPoint;
            m_kNormal0 = kN0;
            m_kNormal1 = kN1;
            return true;
        }
        return false;
    }

    // On a miss none of the caller's outputs is touched.
    bool Write(float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1) const
    {
        if (!m_bFound)
            return false;
        fIntrTime = m_fTime;
        kIntrPt = m_kPoint;
        if (bCalcNormals)
        {
            kNormal0 = m_kNormal0;
            kNormal1 = m_kNormal1;
        }
        return true;
    }
};
} // namespace

// The hit index is that of the first member found to collide, which need not be the one hit
// earliest.
bool NiUnionBV::UnionAnyTest(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                             const NiBoundingVolume& kBV1, const NiPoint3& kV1)
{
    const NiUnionBV& kUnion = U(kBV0);
    for (unsigned int i = 0; i < kUnion.GetSize(); i++)
    {
        if (TestIntersect(fTime, *kUnion.GetBoundingVolume(i), kV0, kBV1, kV1))
        {
            kUnion.SetHitIndex(i);
            return true;
        }
    }
    return false;
}

// Tries each member of A against the members of B until one pair collides; three against four cost
// at most 12 tests.
bool NiUnionBV::UnionUnionTest(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                               const NiBoundingVolume& kBV1, const NiPoint3& kV1)
{
    const NiUnionBV& kA = U(kBV0);
    const NiUnionBV& kB = U(kBV1);
    for (unsigned int i = 0; i < kA.GetSize(); i++)
        for (unsigned int j = 0; j < kB.GetSize(); j++)
            if (TestIntersect(fTime, *kA.GetBoundingVolume(i), kV0, *kB.GetBoundingVolume(j), kV1))
            {
                kA.SetHitIndex(i);
                kB.SetHitIndex(j);
                return true;
            }
    return false;
}

bool NiUnionBV::UnionTriTest(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV, const NiPoint3& kVert0,
                             const NiPoint3& kVert1, const NiPoint3& kVert2, const NiPoint3& kTriV)
{
    const NiUnionBV& kUnion = U(kBV);
    for (unsigned int i = 0; i < kUnion.GetSize(); i++)
    {
        if (TestTriIntersect(fTime, *kUnion.GetBoundingVolume(i), kV, kVert0, kVert1, kVert2, kTriV))
        {
            kUnion.SetHitIndex(i);
            return true;
        }
    }
    return false;
}

bool NiUnionBV::UnionAnyFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                      const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                      NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1)
{
    const NiUnionBV& kUnion = U(kBV0);
    BestContact kBest;
    for (unsigned int i = 0; i < kUnion.GetSize(); i++)
    {
        // Fresh results for each member, so nothing from an earlier one can pass as its contact.
        float fT = FLT_MAX;
        NiPoint3 kP, kN0, kN1;
        // Offer must come second, as it reads the values that FindIntersect fills in. No early
        // exit follows a hit, because a later member may be touched sooner.
        if (FindIntersect(fTime, *kUnion.GetBoundingVolume(i), kV0, kBV1, kV1, fT, kP, bCalcNormals, kN0, kN1) &&
            kBest.Offer(fT, kP, kN0, kN1))
            kUnion.SetHitIndex(i);
    }
    return kBest.Write(fIntrTime, kIntrPt, bCalcNormals, kNormal0, kNormal1);
}

bool NiUnionBV::UnionUnionFindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                        const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                        NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1)
{
    const NiUnionBV& kA = U(kBV0);
    const NiUnionBV& kB = U(kBV1);
    BestContact kBest;
    for (unsigned int i = 0; i < kA.GetSize(); i++)
        for (unsigned int j = 0; j < kB.GetSize(); j++)
        {
            float fT = FLT_MAX;
            NiPoint3 kP, kN0, kN1;
            if (FindIntersect(fTime, *kA.GetBoundingVolume(i), kV0, *kB.GetBoundingVolume(j), kV1, fT, kP, bCalcNormals,
                              kN0, kN1) &&
                kBest.Offer(fT, kP, kN0, kN1))
            {
                // Both indices move together, so they always name the pair whose contact is kept.
                kA.SetHitIndex(i);
                kB.SetHitIndex(j);
            }
        }
    return kBest.Write(fIntrTime, kIntrPt, bCalcNormals, kNormal0, kNormal1);
}

// An empty union offers no contact and answers false, as in the other searches here.
bool NiUnionBV::UnionTriFindIntersect(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV,
                                      const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2,
                                      const NiPoint3& kTriV, float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals,
                                      NiPoint3& kNormal0, NiPoint3& kNormal1)
{
    const NiUnionBV& kUnion = U(kBV);
    BestContact kBest;
    for (unsigned int i = 0; i < kUnion.GetSize(); i++)
    {
        float fT = FLT_MAX;
        NiPoint3 kP, kN0, kN1;
        if (FindTriIntersect(fTime, *kUnion.GetBoundingVolume(i), kV, kVert0, kVert1, kVert2, kTriV, fT, kP,
                             bCalcNormals, kN0, kN1) &&
            kBest.Offer(fT, kP, kN0, kN1))
            kUnion.SetHitIndex(i);
    }
    return kBest.Write(fIntrTime, kIntrPt, bCalcNormals, kNormal0, kNormal1);
}
