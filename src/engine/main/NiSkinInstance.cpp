/*
 * Ties a skin's bind pose to the live bone objects of a scene, and computes from the two the
 * skin's bounds and, in software, its deformed vertices. Both computations carry bone data into
 * world space and then back into the skin's space through one transform kept per thread. Loading
 * takes three passes: LoadBinary reads link identifiers, LinkObject turns them into pointers in
 * the same order, and PostLinkObject refuses a skin whose bones do not fit its data. The instance
 * owns the bone array and its matrix buffers, but not the bones or the root parent.
 */
#include "engine/main/NiSkinInstance.h"

#include "engine/main/NiSkinPartition.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTransformLanes.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiSkinInstance, NiObject);
NiImplementCreateObject(NiSkinInstance);

NiSkinInstance::NiSkinInstance()
    : m_pkRootParent(nullptr), m_ppkBones(nullptr), m_uiBoneLinks(0), m_uiFrameID(0xFFFFFFFF)
{}

NiSkinInstance::NiSkinInstance(NiSkinData* pkSkinData, NiAVObject* pkRootParent, NiAVObject** ppkBones)
    : m_spSkinData(pkSkinData),
      m_pkRootParent(pkRootParent),
      m_ppkBones(ppkBones),
      m_uiBoneLinks(pkSkinData ? pkSkinData->GetBoneCount() : 0),
      m_uiFrameID(0xFFFFFFFF)
{}

NiSkinInstance::~NiSkinInstance()
{
    // Frees only the array, not the bones. The palette comes from NiMemAlignedAlloc and so needs
    // its own release call, unlike the two arrays made with new[].
    delete[] m_ppkBones;
    NiMemAlignedFree(m_pfBoneMatrices);
    delete[] m_pfSkinToWorld;
    if (NiRenderer* pkRenderer = NiRenderer::GetRenderer())
        pkRenderer->PurgeSkinInstance(this);
}

namespace
{
// The world-to-skin transform made last on this thread, with the two transforms it was made from:
// the skins of one model share their root parent (and mostly its transform to the skin), and the
// update pass asks for it once for each of their bounds. The same bits make the same transform.
struct NiSkinKeptWorldToSkin
{
    bool m_bKept = false;
    NiTransform m_kRootParentWorld;
    NiTransform m_kRootParentToSkin;
    NiTransform m_kWorldToSkin;
};
// One entry per thread, so no lock is needed; skins that alternate between two root parents
// replace it each time.
thread_local NiSkinKeptWorldToSkin g_kNiSkinKeptWorldToSkin;
} // namespace

// Needs a root parent and skin data, since both are dereferenced untested. The inputs are compared
// by value, so a root parent that has moved since the last call causes a new computation.
const NiTransform& NiSkinInstance::KeptWorldToSkin() const
{
    const NiTransform& kWorld = m_pkRootParent->GetWorldTransform();
    const NiTransform& kToSkin = m_spSkinData->GetRootParentToSkin();
    NiSkinKeptWorldToSkin& kKept = g_kNiSkinKeptWorldToSkin;
    if (!kKept.m_bKept || !NiTransformLanes::SameBits(kKept.m_kRootParentWorld, kWorld) ||
        !NiTransformLanes::SameBits(kKept.m_kRootParentToSkin, kToSkin))
    {
        NiTransform kInverse;
        kWorld.Invert(kInverse);
        // The right-hand factor applies first: world to root parent, then root parent to skin.
        // With the root parent moved to x = 10 and no other transform, a world point at x = 12
        // lands at x = 2.
        kKept.m_kWorldToSkin = kToSkin * kInverse;
        kKept.m_kRootParentWorld = kWorld;
        kKept.m_kRootParentToSkin = kToSkin;
        kKept.m_bKept = true;
    }
    return kKept.m_kWorldToSkin;
}

// Returns a copy, which a later change of the kept entry cannot alter.
NiTransform NiSkinInstance::GetWorldToSkin() const
{
    return KeptWorldToSkin();
}

bool NiSkinInstance::ContainsVertexData(unsigned int uiSemantic) const
{
    // The link may name an object of another class in a damaged file.
    const NiSkinPartition* pkPartition = NiDynamicCast(NiSkinPartition, static_cast<NiObject*>(m_spSkinPartition));
    // Both the count and the array are tested because the cases below read the first part.
    const bool bHasParts = pkPartition && pkPartition->GetPartitionCount() > 0 && pkPartition->GetPartitions();
    switch (uiSemantic)
    {
    case 1: // blend weights
        return pkPartition != nullptr;
    case 2: // blend indices
        return bHasParts && pkPartition->GetPartitions()[0].m_usBones > 4;
    default:
        if (bHasParts && pkPartition->GetPartitions()[0].m_pkRendererData)
            return pkPartition->GetPartitions()[0].m_pkRendererData->ContainsVertexData(uiSemantic);
        return false;
    }
}

// Has to give the same answers as ContainsVertexData, so a change to a rule there belongs here
// too.
uint32_t NiSkinInstance::GetSuppliedInputs() const
{
    const NiSkinPartition* pkPartition = NiDynamicCast(NiSkinPartition, static_cast<NiObject*>(m_spSkinPartition));
    if (!pkPartition)
        return 0;
    // Any partition supplies weights, even one without parts. A first part with 4 bones and no
    // renderer data gives mask 2, one with 5 bones gives 6.
    uint32_t uiMask = 1u << 1;
    if (pkPartition->GetPartitionCount() > 0 && pkPartition->GetPartitions())
    {
        const NiSkinPartition::Partition& kFirst = pkPartition->GetPartitions()[0];
        if (kFirst.m_usBones > 4)
            uiMask |= 1u << 2;
        // Bits 1 and 2 are settled by the partition, so the renderer data's own answers for them
        // are dropped: its mask 15 becomes 9, and with 4 bones the result is 11.
        if (kFirst.m_pkRendererData)
            uiMask |= kFirst.m_pkRendererData->GetSuppliedInputs() & ~((1u << 1) | (1u << 2));
    }
    return uiMask;
}

// Tests the array but not its entries; the bound code dereferences the first bone and each later
// one without a further test.
bool NiSkinInstance::HasBoundBones() const
{
    return m_spSkinData && m_pkRootParent && m_ppkBones && m_spSkinData->GetBoneCount() != 0;
}

void NiSkinInstance::UpdateModelBound(NiBound& kBound) const
{
    if (!HasBoundBones())
        return;
    const NiSkinData::BoneRecord* pkBones = m_spSkinData->GetBoneData();
    NiBound kWorld;
    // The first bone seeds the merge whatever its selective update flag says, as there must be a
    // bound to merge into.
    kWorld.Update(pkBones[0].m_kBound, m_ppkBones[0]->GetWorldTransform());
    for (unsigned int i = 1; i < m_spSkinData->GetBoneCount(); i++)
    {
        // Later bones that are not selectively updated add nothing to the bound.
        if (!m_ppkBones[i]->GetSelectiveUpdate())
            continue;
        NiBound kBone;
        kBone.Update(pkBones[i].m_kBound, m_ppkBones[i]->GetWorldTransform());
        kWorld.Merge(kBone);
    }
    kBound.Update(kWorld, KeptWorldToSkin());
}

void NiSkinInstance::UpdateGeometryWorldBound(const NiTransform& kGeometryWorld, NiBound& kWorldBound) const
{
#if defined(__SSE2__)
    if (!HasBoundBones())
    {
        // Matches the other branch, where UpdateModelBound leaves the default bound untouched and
        // only the geometry's transform is applied.
        kWorldBound.Update(NiBound(), kGeometryWorld);
        return;
    }
    // UpdateModelBound's steps, then the geometry's world transform, each bound kept in lanes
    // between the moves: the same lane moves as NiBound::Update, so the same bits.
    static_assert(sizeof(NiBound) == 4 * sizeof(float), "a bound is its centre and its radius");
    const NiSkinData::BoneRecord* pkBones = m_spSkinData->GetBoneData();
    const unsigned int uiBones = m_spSkinData->GetBoneCount();
    // Four floats are read from the start of the bound, centre then radius, which is what the size
    // assertion guards. The unaligned load is used because NiBound promises no 16-byte alignment.
    __m128 kBound4 = NiTransformLanes::ApplyBound(NiTransformLanes::Load(m_ppkBones[0]->GetWorldTransform()),
                                                  _mm_loadu_ps(reinterpret_cast<const float*>(&pkBones[0].m_kBound)));
    for (unsigned int i = 1; i < uiBones; i++)
    {
        if (!m_ppkBones[i]->GetSelectiveUpdate())
            continue;
        NiBound kWorld, kBone;
        // Merge works on NiBound objects, so the lanes are stored before it and loaded again
        // after.
        _mm_storeu_ps(reinterpret_cast<float*>(&kWorld), kBound4);
        kBone.Update(pkBones[i].m_kBound, m_ppkBones[i]->GetWorldTransform());
        kWorld.Merge(kBone);
        kBound4 = _mm_loadu_ps(reinterpret_cast<const float*>(&kWorld));
    }
    // The order matters: the merged world bound goes into skin space first, and only then through
    // the geometry's transform.
    kBound4 = NiTransformLanes::ApplyBound(NiTransformLanes::Load(KeptWorldToSkin()), kBound4);
    kBound4 = NiTransformLanes::ApplyBound(NiTransformLanes::Load(kGeometryWorld), kBound4);
    _mm_storeu_ps(reinterpret_cast<float*>(&kWorldBound), kBound4);
#else
    NiBound kModel;
    UpdateModelBound(kModel);
    kWorldBound.Update(kModel, kGeometryWorld);
#endif
}

// Blends each vertex as the weighted sum of its positions under the bones that move it. Normals
// need both a source and a destination; binormals and tangents also need the normals and both of
// their own destinations. Results are in skin space.
void NiSkinInstance::Deform(const NiPoint3* pkSrcVerts, const NiPoint3* pkSrcNorms, unsigned int uiVerts,
                            NiPoint3* pkDstVerts, NiPoint3* pkDstNorms, NiPoint3* pkDstBinorms, NiPoint3* pkDstTangents,
                            unsigned int uiDstStride) const
{
    if (!m_spSkinData || !m_pkRootParent || !m_ppkBones || !pkSrcVerts || !pkDstVerts)
        return;
    bool bNormals = pkSrcNorms && pkDstNorms;
    bool bNBT = bNormals && pkDstBinorms && pkDstTangents;
    // The stride counts bytes, not points: with a stride of 32, vertex 3 starts at byte 96.
    // Widening to size_t keeps the product from wrapping at 32 bits on a 64-bit build.
    auto At = [uiDstStride](NiPoint3* pk, unsigned int i) {
        return reinterpret_cast<NiPoint3*>(reinterpret_cast<char*>(pk) + size_t(i) * uiDstStride);
    };
    const NiPoint3 kZero(0.0f, 0.0f, 0.0f);
    // The bones add into the destination, so it must start at zero. The source must not overlap
    // it, or its points would be cleared before they are read; a vertex that no bone moves stays
    // at zero.
    for (unsigned int i = 0; i < uiVerts; i++)
    {
        *At(pkDstVerts, i) = kZero;
        if (bNormals)
            *At(pkDstNorms, i) = kZero;
        if (bNBT)
        {
            *At(pkDstBinorms, i) = kZero;
            *At(pkDstTangents, i) = kZero;
        }
    }

    NiTransform kWorldToSkin = GetWorldToSkin();
    const NiSkinData::BoneRecord* pkBones = m_spSkinData->GetBoneData();
    for (unsigned int b = 0; b < m_spSkinData->GetBoneCount(); b++)
    {
        const NiSkinData::BoneRecord& kBone = pkBones[b];
        if (!kBone.m_pkBoneVertData)
            continue;
        // Read from right to left: skin to bone, bone to world, world back to skin.
        NiTransform kM = kWorldToSkin * m_ppkBones[b]->GetWorldTransform() * kBone.m_kSkinToBone;
        // The scale is folded in once per bone for positions; directions use the plain rotation.
        NiMatrix3 kSR = kM.m_Rotate * kM.m_fScale;
        for (unsigned short j = 0; j < kBone.m_usVerts; j++)
        {
            // Weights are used as stored, without normalising. Two bones that put a vertex at x =
            // 4 and x = 8 with weights 0.25 and 0.75 give 1 + 6 = 7.
            unsigned int v = kBone.m_pkBoneVertData[j].m_usVert;
            float w = kBone.m_pkBoneVertData[j].m_fWeight;
            // An index past the vertex count is skipped, since it would read and write outside the
            // arrays.
            if (v >= uiVerts)
                continue;
            *At(pkDstVerts, v) += (kSR * pkSrcVerts[v] + kM.m_Translate) * w;
            if (bNormals)
                *At(pkDstNorms, v) += (kM.m_Rotate * pkSrcNorms[v]) * w;
            // The source holds three runs in one array: normals, binormals, tangents. With 100
            // vertices, vertex 7 uses entries 7, 107 and 207.
            if (bNBT)
            {
                *At(pkDstBinorms, v) += (kM.m_Rotate * pkSrcNorms[uiVerts + v]) * w;
                *At(pkDstTangents, v) += (kM.m_Rotate * pkSrcNorms[2 * uiVerts + v]) * w;
            }
        }
    }
    // A blend of unit vectors is usually shorter than one: half of (1,0,0) plus half of (0,1,0)
    // has length about 0.71.
    if (bNormals)
        NiPoint3::UnitizeVectors(pkDstNorms, uiVerts, uiDstStride);
    if (bNBT)
    {
        NiPoint3::UnitizeVectors(pkDstBinorms, uiVerts, uiDstStride);
        NiPoint3::UnitizeVectors(pkDstTangents, uiVerts, uiDstStride);
    }
}

// The clone shares the skin data and partition, and starts without matrix buffers of its own.
NiObject* NiSkinInstance::CreateClone(NiCloningProcess& kCloning)
{
    NiSkinInstance* pkClone = new NiSkinInstance;
    pkClone->m_spSkinData = m_spSkinData;
    pkClone->m_spSkinPartition = m_spSkinPartition;
    // An object missing from the clone map keeps its original pointer, so bones have to be in the
    // map before this runs for the clone to follow the copied skeleton.
    auto Cloned = [&kCloning](NiAVObject* pk) -> NiAVObject* {
        NiObject* pkMapped = nullptr;
        if (pk && kCloning.m_pkCloneMap->GetAt(pk, pkMapped))
            return static_cast<NiAVObject*>(pkMapped);
        return pk;
    };
    pkClone->m_pkRootParent = Cloned(m_pkRootParent);
    pkClone->m_uiBoneLinks = m_uiBoneLinks;
    if (m_ppkBones && m_uiBoneLinks)
    {
        pkClone->m_ppkBones = new NiAVObject*[m_uiBoneLinks];
        for (unsigned int i = 0; i < m_uiBoneLinks; i++)
            pkClone->m_ppkBones[i] = Cloned(m_ppkBones[i]);
    }
    return pkClone;
}

void NiSkinInstance::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    kStream.ReadLinkID();
    if (kStream.GetFileVersion() >= NI_STREAM_VERSION(10, 1, 0, 101))
        kStream.ReadLinkID();
    kStream.ReadLinkID();
    kStream.ReadMultipleLinkIDs();
}

void NiSkinInstance::LinkObject(NiStream& kStream)
{
    NiObject::LinkObject(kStream);
    m_spSkinData = static_cast<NiSkinData*>(kStream.GetObjectFromLinkID(&NiSkinData::ms_RTTI));
    // The complement of NiSkinData's test: a file names the partition either here or in the skin
    // data, not in both.
    if (kStream.GetFileVersion() >= NI_STREAM_VERSION(10, 1, 0, 101))
        m_spSkinPartition = kStream.GetObjectFromLinkID(&NiSkinPartition::ms_RTTI);
    m_pkRootParent = static_cast<NiAVObject*>(kStream.GetObjectFromLinkID(&NiAVObject::ms_RTTI));
    m_uiBoneLinks = kStream.GetNumberOfLinkIDs();
    if (m_uiBoneLinks)
    {
        m_ppkBones = new NiAVObject*[m_uiBoneLinks];
        for (unsigned int i = 0; i < m_uiBoneLinks; i++)
            m_ppkBones[i] = static_cast<NiAVObject*>(kStream.GetObjectFromLinkID(&NiAVObject::ms_RTTI));
    }
}

void NiSkinInstance::PostLinkObject(NiStream& kStream)
{
    NiObject::PostLinkObject(kStream);
    if (m_spSkinData && m_spSkinData->GetSkinPartition())
    {
        // The instance takes its reference before the data drops its own, so the partition is not
        // destroyed in between.
        m_spSkinPartition = m_spSkinData->GetSkinPartition();
        m_spSkinData->SetSkinPartition(nullptr);
    }
    // Deforming walks one bone object per bone of the data from the root
    // parent: a file that leaves any of them out is refused, and so is one
    // whose root parent or bones stand outside its scene (plain pointers to
    // objects that die with the stream).
    bool bBad = !m_spSkinData || !m_pkRootParent || m_uiBoneLinks != m_spSkinData->GetBoneCount();
    // Entries are looked at only once the counts agree, and the loop ends at the first null bone.
    for (unsigned int i = 0; !bBad && i < m_uiBoneLinks; i++)
        bBad = m_ppkBones[i] == nullptr;
    if (bBad)
    {
        kStream.SetCorrupt("skin bones do not match the skin data");
        return;
    }
    if (!BonesStandBeside(kStream, nullptr))
        kStream.SetCorrupt("skin bones stand outside the file's scene");
}

bool NiSkinInstance::BonesStandBeside(const NiStream& kStream, const NiAVObject* pkOwner) const
{
    // Null pointers are passed over here; PostLinkObject has its own test for them.
    if (m_pkRootParent && !kStream.SceneHoldsBeside(m_pkRootParent, pkOwner))
        return false;
    for (unsigned int i = 0; m_ppkBones && i < m_uiBoneLinks; i++)
        if (m_ppkBones[i] && !kStream.SceneHoldsBeside(m_ppkBones[i], pkOwner))
            return false;
    return true;
}

bool NiSkinInstance::RegisterStreamables(NiStream& kStream)
{
    if (!NiObject::RegisterStreamables(kStream))
        return false;
    if (m_spSkinData)
        m_spSkinData->RegisterStreamables(kStream);
    if (m_spSkinPartition)
        m_spSkinPartition->RegisterStreamables(kStream);
    if (m_pkRootParent)
        m_pkRootParent->RegisterStreamables(kStream);
    for (unsigned int i = 0; m_ppkBones && i < m_uiBoneLinks; i++)
        if (m_ppkBones[i])
            m_ppkBones[i]->RegisterStreamables(kStream);
    return true;
}

void NiSkinInstance::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    kStream.SaveLinkID(m_spSkinData);
    kStream.SaveLinkID(m_spSkinPartition);
    kStream.SaveLinkID(m_pkRootParent);
    // The count comes from the skin data and falls to zero without a bone array. Count and
    // identifiers together form the list that ReadMultipleLinkIDs takes back.
    unsigned int uiBones = m_spSkinData ? m_spSkinData->GetBoneCount() : 0;
    if (!m_ppkBones)
        uiBones = 0;
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(uiBones));
    for (unsigned int i = 0; i < uiBones; i++)
        kStream.SaveLinkID(m_ppkBones[i]);
}

// Root parent and bones are not compared, so equal data bound to two different skeletons counts as
// equal.
bool NiSkinInstance::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiSkinInstance* pk = static_cast<NiSkinInstance*>(pkObject);
    if (!NiLinksEqual(m_spSkinData, pk->m_spSkinData))
        return false;
    return NiLinksEqual(m_spSkinPartition, pk->m_spSkinPartition);
}

void NiSkinInstance::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiSkinInstance::ms_RTTI.GetName()));
    if (m_spSkinData)
        pkStrings->Add(NiViewerStringUInt("Bone Count", m_spSkinData->GetBoneCount()));
}

// The palette never shrinks: after 1000 bytes, a request for 800 keeps the buffer, while 1200
// replaces it and leaves pointers from GetBoneMatrices dangling.
bool NiSkinInstance::ReserveBoneMatrices(size_t stBytes)
{
    if (stBytes <= m_stBoneMatrixBytes && m_pfBoneMatrices)
        return true;
    NiMemAlignedFree(m_pfBoneMatrices);
    // A request for zero bytes still allocates 16, so that a null result means failure; the
    // recorded size stays 0.
    m_pfBoneMatrices = static_cast<float*>(NiMemAlignedAlloc(stBytes ? stBytes : 16, 16));
    m_stBoneMatrixBytes = m_pfBoneMatrices ? stBytes : 0;
    return m_pfBoneMatrices != nullptr;
}

float* NiSkinInstance::GetSkinToWorldMatrix()
{
    // Starts as sixteen zeros, not an identity matrix. The buffer belongs to the instance and
    // keeps its address until destruction.
    if (!m_pfSkinToWorld)
        m_pfSkinToWorld = new float[16]();
    return m_pfSkinToWorld;
}
