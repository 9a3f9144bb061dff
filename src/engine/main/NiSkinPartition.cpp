/*
 * Splits a skinned mesh into parts whose triangles share a limited list of bones, and loads, saves
 * and compares those parts. They come either from MakePartitions, which computes them from the
 * mesh and its skin weights, or from LoadBinary, which reads them. Both fill the same Partition
 * arrays, whose lengths follow from the part's counts, so counts and arrays must change together.
 * An array may be null, which means the part has no such data. The arrays come from NiMemAlloc and
 * are released by the Partition destructor, so FreePartitions only has to delete the parts.
 */
#include "engine/main/NiSkinPartition.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiShaderInputRevision.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTriBasedGeomData.h"

#include <algorithm>
#include <cstring>
#include <vector>

NiImplementRTTI(NiSkinPartition, NiObject);
NiImplementCreateObject(NiSkinPartition);

NiSkinPartition::Partition::~Partition()
{
    NiMemFree(m_pusBones);
    NiMemFree(m_pfWeights);
    NiMemFree(m_pusVertexMap);
    NiMemFree(m_pucBonePalette);
    NiMemFree(m_pusTriList);
    NiMemFree(m_pusStripLengths);
}

// Without a strip length array the sum is 0, whatever m_usStrips says. Strips of 5 and 4 indices
// give 9. Even 65535 strips of 65535 indices fit in 32 bits.
unsigned int NiSkinPartition::Partition::GetStripLengthSum() const
{
    unsigned int uiSum = 0;
    for (unsigned short i = 0; m_pusStripLengths && i < m_usStrips; i++)
        uiSum += m_pusStripLengths[i];
    return uiSum;
}

NiSkinPartition::NiSkinPartition()
    : m_uiPartitions(0), m_pkPartitions(nullptr), m_uiInputStamp(NiShaderInputRevision::NewSourceStamp())
{}

NiSkinPartition::~NiSkinPartition()
{
    // The purge has to come before FreePartitions: the renderer's data hangs off m_pkRendererData
    // in each part, and that pointer is gone once the parts are deleted.
    if (NiRenderer* pkRenderer = NiRenderer::GetRenderer())
        pkRenderer->PurgeSkinPartitionRendererData(this);
    FreePartitions();
}

void NiSkinPartition::FreePartitions()
{
    m_uiInputStamp = NiShaderInputRevision::NewSourceStamp();
    delete[] m_pkPartitions;
    m_pkPartitions = nullptr;
    m_uiPartitions = 0;
}

// A null vertex map or bone list passes. Triangle lists and palettes are not looked at here, as
// they index the part's own vertices and bones rather than the mesh; LoadBinary checks those.
bool NiSkinPartition::FitsMesh(unsigned int uiVertices, unsigned int uiBones) const
{
    for (unsigned int p = 0; p < m_uiPartitions; p++)
    {
        const Partition& k = m_pkPartitions[p];
        for (unsigned short i = 0; k.m_pusVertexMap && i < k.m_usVertices; i++)
            if (k.m_pusVertexMap[i] >= uiVertices)
                return false;
        for (unsigned short i = 0; k.m_pusBones && i < k.m_usBones; i++)
            if (k.m_pusBones[i] >= uiBones)
                return false;
    }
    return true;
}

namespace
{
// Returns a NiMemAlloc block that the caller owns, or null when the count is 0 or the stream
// refuses the size. The size is checked before the allocation, so a bad count in a file does not
// turn into a huge request.
template <typename T>
T* ReadArray(NiStream& kStream, unsigned int uiCount)
{
    if (uiCount == 0 || !kStream.CheckArraySize(uiCount, sizeof(T)))
        return nullptr;
    T* p = static_cast<T*>(NiMemAlloc(sizeof(T) * uiCount));
    kStream.ReadData(p, static_cast<unsigned int>(sizeof(T) * uiCount), sizeof(T));
    return p;
}

template <typename T>
void WriteArray(NiStream& kStream, const T* p, unsigned int uiCount)
{
    if (p && uiCount)
        kStream.WriteData(p, static_cast<unsigned int>(sizeof(T) * uiCount), sizeof(T));
}

template <typename T>
bool SameArray(const T* a, const T* b, unsigned int uiCount)
{
    if ((a == nullptr) != (b == nullptr))
        return false;
    return !a || memcmp(a, b, sizeof(T) * uiCount) == 0;
}
} // namespace

void NiSkinPartition::LoadBinary(NiStream& kStream)
{
    m_uiInputStamp = NiShaderInputRevision::NewSourceStamp();
    NiObject::LoadBinary(kStream);
    uint32_t uiCount = 0;
    NiStreamLoadBinary(kStream, uiCount);
    // A partition record takes at least 15 bytes.
    if (uiCount == 0 || !kStream.CheckArraySize(uiCount, 15))
        return;
    // Every part starts with null arrays and zero counts, so a load that stops midway leaves the
    // remaining parts empty rather than uninitialised.
    m_pkPartitions = new Partition[uiCount];
    m_uiPartitions = uiCount;
    for (unsigned int p = 0; p < m_uiPartitions && !kStream.HasFailed(); p++)
    {
        Partition& k = m_pkPartitions[p];
        NiStreamLoadFields(kStream, k.m_usVertices, k.m_usTriangles, k.m_usBones, k.m_usStrips, k.m_usBonesPerVertex);
        // The cast keeps the product unsigned. Two unsigned shorts would be promoted to int, and
        // 65535 * 65535 overflows that, while it still fits in 32 unsigned bits.
        unsigned int uiPerVertex = static_cast<unsigned int>(k.m_usVertices) * k.m_usBonesPerVertex;
        // The bone list and the strip lengths have no presence byte in the file; a count of 0
        // stands for a missing array. The other arrays are each preceded by a byte that tells
        // whether they follow.
        k.m_pusBones = ReadArray<unsigned short>(kStream, k.m_usBones);
        uint8_t ucHas = 0;
        NiStreamLoadBinary(kStream, ucHas);
        if (ucHas)
            k.m_pusVertexMap = ReadArray<unsigned short>(kStream, k.m_usVertices);
        NiStreamLoadBinary(kStream, ucHas);
        if (ucHas && uiPerVertex && kStream.CheckArraySize(uiPerVertex, 4))
        {
            k.m_pfWeights = static_cast<float*>(NiMemAlloc(sizeof(float) * uiPerVertex));
            NiStreamLoadBinary(kStream, k.m_pfWeights, uiPerVertex);
        }
        if (k.m_usStrips)
            k.m_pusStripLengths = ReadArray<unsigned short>(kStream, k.m_usStrips);
        // Has to wait until the strip lengths are read: with strips the index count is their sum,
        // without strips it is three per triangle. Strips of 5 and 4 give 9 indices, and 3
        // triangles without strips also give 9.
        unsigned int uiIndices = k.GetIndexCount();
        NiStreamLoadBinary(kStream, ucHas);
        if (ucHas)
            k.m_pusTriList = ReadArray<unsigned short>(kStream, uiIndices);
        NiStreamLoadBinary(kStream, ucHas);
        if (ucHas)
            k.m_pucBonePalette = ReadArray<uint8_t>(kStream, uiPerVertex);

        // The renderer indexes the partition's vertices with its face
        // indices and its bone list with the palette.
        for (unsigned int i = 0; k.m_pusTriList && i < uiIndices; i++)
        {
            if (k.m_pusTriList[i] >= k.m_usVertices)
            {
                kStream.SetCorrupt("skin partition index beyond its vertices");
                return;
            }
        }
        for (unsigned int i = 0; k.m_pucBonePalette && i < uiPerVertex; i++)
        {
            if (k.m_pucBonePalette[i] >= k.m_usBones)
            {
                kStream.SetCorrupt("skin partition palette beyond its bones");
                return;
            }
        }
    }
}

NiImplementBaseStreamLinks(NiSkinPartition, NiObject);

void NiSkinPartition::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_uiPartitions));
    for (unsigned int p = 0; p < m_uiPartitions; p++)
    {
        const Partition& k = m_pkPartitions[p];
        unsigned int uiPerVertex = static_cast<unsigned int>(k.m_usVertices) * k.m_usBonesPerVertex;
        // Bone and strip counts are written as 0 when their array is null, because the loader
        // reads that many entries with no presence byte to stop it. The field order here must stay
        // the same as in LoadBinary.
        NiStreamSaveFields(kStream, static_cast<uint16_t>(k.m_usVertices), static_cast<uint16_t>(k.m_usTriangles),
                           static_cast<uint16_t>(k.m_pusBones ? k.m_usBones : 0),
                           static_cast<uint16_t>(k.m_pusStripLengths ? k.m_usStrips : 0),
                           static_cast<uint16_t>(k.m_usBonesPerVertex));
        WriteArray(kStream, k.m_pusBones, k.m_usBones);
        NiStreamSaveBinary(kStream, static_cast<uint8_t>(k.m_pusVertexMap ? 1 : 0));
        WriteArray(kStream, k.m_pusVertexMap, k.m_usVertices);
        NiStreamSaveBinary(kStream, static_cast<uint8_t>(k.m_pfWeights ? 1 : 0));
        if (k.m_pfWeights)
            NiStreamSaveBinary(kStream, k.m_pfWeights, uiPerVertex);
        if (k.m_pusStripLengths)
            WriteArray(kStream, k.m_pusStripLengths, k.m_usStrips);
        NiStreamSaveBinary(kStream, static_cast<uint8_t>(k.m_pusTriList ? 1 : 0));
        WriteArray(kStream, k.m_pusTriList, k.GetIndexCount());
        NiStreamSaveBinary(kStream, static_cast<uint8_t>(k.m_pucBonePalette ? 1 : 0));
        WriteArray(kStream, k.m_pucBonePalette, uiPerVertex);
    }
}

// Compares counts first, then array contents. Renderer data and the input stamp take no part, so
// two partitions loaded from the same bytes can be equal though their stamps differ.
bool NiSkinPartition::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiSkinPartition* pk = static_cast<NiSkinPartition*>(pkObject);
    if (m_uiPartitions != pk->m_uiPartitions)
        return false;
    for (unsigned int p = 0; p < m_uiPartitions; p++)
    {
        const Partition& a = m_pkPartitions[p];
        const Partition& b = pk->m_pkPartitions[p];
        if (a.m_usVertices != b.m_usVertices || a.m_usTriangles != b.m_usTriangles || a.m_usBones != b.m_usBones ||
            a.m_usStrips != b.m_usStrips || a.m_usBonesPerVertex != b.m_usBonesPerVertex)
            return false;
        unsigned int uiPerVertex = static_cast<unsigned int>(a.m_usVertices) * a.m_usBonesPerVertex;
        // The order matters: the index count is taken from a alone, and it holds for b only
        // because the strip lengths were found equal just before the triangle lists are compared.
        if (!SameArray(a.m_pusBones, b.m_pusBones, a.m_usBones) ||
            !SameArray(a.m_pusVertexMap, b.m_pusVertexMap, a.m_usVertices) ||
            !SameArray(a.m_pfWeights, b.m_pfWeights, uiPerVertex) ||
            !SameArray(a.m_pusStripLengths, b.m_pusStripLengths, a.m_usStrips) ||
            !SameArray(a.m_pusTriList, b.m_pusTriList, a.GetIndexCount()) ||
            !SameArray(a.m_pucBonePalette, b.m_pucBonePalette, uiPerVertex))
            return false;
    }
    return true;
}

namespace
{
// One bone's pull on a vertex. Step 1 of MakePartitions fills the lists by walking the bones
// upwards, so they are in ascending bone order, and SameBones depends on that to compare them
// entry by entry.
struct Influence
{
    unsigned short m_usBone;
    float m_fWeight;
};
typedef std::vector<Influence> InfluenceList;

// Scales the weights so that they add up to 1. Weights 0.5 and 0.3 sum to 0.8, the scale is 1.25,
// and the result is 0.625 and 0.375.
void Normalize(InfluenceList& k)
{
    float fSum = 0.0f;
    for (const Influence& i : k)
        fSum += i.m_fWeight;
    // A vertex without influences has no sum to divide by, so its list stays empty.
    if (k.empty())
        return;
    float fScale = 1.0f / fSum;
    for (Influence& i : k)
        i.m_fWeight *= fScale;
}

bool SameBones(const InfluenceList& a, const InfluenceList& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].m_usBone != b[i].m_usBone)
            return false;
    return true;
}

// Bone indices in ascending order without duplicates. std::includes and std::set_union need sorted
// input, so a set must be sorted before it reaches Contains or Union.
typedef std::vector<unsigned short> BoneSet;

bool Contains(const BoneSet& kOuter, const BoneSet& kInner)
{
    return std::includes(kOuter.begin(), kOuter.end(), kInner.begin(), kInner.end());
}

BoneSet Union(const BoneSet& a, const BoneSet& b)
{
    BoneSet k;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(k));
    return k;
}
} // namespace

// Works on temporary lists until step 7, so a false return leaves the object without parts. It is
// refused if parts already exist. P is the limit of bones per part and V the limit per vertex. A
// mesh with no triangles, or only degenerate ones, succeeds with zero parts.
bool NiSkinPartition::MakePartitions(const NiTriBasedGeomData* pkData, const NiSkinData* pkSkinData,
                                     unsigned char ucBonesPerPartition, unsigned char ucBonesPerVertex,
                                     bool bNeedPalette)
{
    if (!pkData || !pkSkinData || m_pkPartitions || ucBonesPerPartition == 0 || ucBonesPerVertex == 0)
        return false;
    m_uiInputStamp = NiShaderInputRevision::NewSourceStamp();
    const unsigned int uiP = ucBonesPerPartition;
    const unsigned int uiV = ucBonesPerVertex;
    const unsigned int uiVerts = pkData->GetVertexCount();
    const unsigned int uiTris = pkData->GetTriangleCount();

    // 1. Influence lists in ascending bone order, normalised.
    std::vector<InfluenceList> kInfl(uiVerts);
    const NiSkinData::BoneRecord* pkBones = pkSkinData->GetBoneData();
    for (unsigned int b = 0; b < pkSkinData->GetBoneCount(); b++)
    {
        for (unsigned short j = 0; pkBones[b].m_pkBoneVertData && j < pkBones[b].m_usVerts; j++)
        {
            const NiSkinData::VertexWeight& kW = pkBones[b].m_pkBoneVertData[j];
            // Weights for vertices the mesh does not have are skipped, as kInfl has one list per
            // mesh vertex.
            if (kW.m_usVert < uiVerts)
                kInfl[kW.m_usVert].push_back({static_cast<unsigned short>(b), kW.m_fWeight});
        }
    }
    for (InfluenceList& k : kInfl)
        Normalize(k);

    std::vector<unsigned short> kTri(3 * uiTris);
    std::vector<bool> kDegenerate(uiTris);
    for (unsigned int t = 0; t < uiTris; t++)
    {
        pkData->GetTriangleIndices(static_cast<unsigned short>(t), kTri[3 * t], kTri[3 * t + 1], kTri[3 * t + 2]);
        unsigned short* pus = &kTri[3 * t];
        // A triangle that repeats a vertex covers no area. It is skipped by all later steps, keeps
        // -1 in kAssign and so ends up in no part.
        kDegenerate[t] = pus[0] == pus[1] || pus[1] == pus[2] || pus[0] == pus[2];
        for (int c = 0; c < 3; c++)
            if (pus[c] >= uiVerts)
                return false;
    }

    // 2. Reduce every triangle to at most P bones.
    unsigned short* pusOrder = nullptr;
    // Both arrays stay null when the mesh has no positions. Step 2 then reduces only the corners
    // themselves, without looking for vertices that share their place.
    unsigned short* pusRank = nullptr;
    if (pkData->GetVertices())
        pkData->ComputeVertexOrder(NiGeometryData::COMPARE_POSITION, pusOrder, pusRank);
    bool bFailed = false;
    for (unsigned int t = 0; t < uiTris && !bFailed; t++)
    {
        if (kDegenerate[t])
            continue;
        const unsigned short* pus = &kTri[3 * t];
        // Each pass drops the bone that matters least to the triangle, then starts over, because
        // the weights left on the corners have been rescaled and the next weakest bone may be
        // another one.
        for (;;)
        {
            // Bone -> largest weight on the corners, in the order a bucketed
            // map with 37 buckets would list them.
            struct Entry
            {
                unsigned short m_usBone;
                float m_fValue;
                unsigned int m_uiOrder;
            };
            std::vector<Entry> kMap;
            for (int c = 0; c < 3; c++)
            {
                for (const Influence& i : kInfl[pus[c]])
                {
                    auto it = std::find_if(kMap.begin(), kMap.end(),
                                           [&](const Entry& e) { return e.m_usBone == i.m_usBone; });
                    if (it == kMap.end())
                        kMap.push_back({i.m_usBone, i.m_fWeight, static_cast<unsigned int>(kMap.size())});
                    else
                        it->m_fValue = std::max(it->m_fValue, i.m_fWeight);
                }
            }
            if (kMap.size() <= uiP)
                break;
            // The order decides ties, since the search below keeps the first of several equal
            // weights. Bones 3 and 40 both fall in bucket 3 (40 % 37); if their weights are equal,
            // the one met later on the corners comes first and is dropped. Changing this order
            // changes the resulting parts.
            std::sort(kMap.begin(), kMap.end(), [](const Entry& a, const Entry& b) {
                if (a.m_usBone % 37 != b.m_usBone % 37)
                    return a.m_usBone % 37 < b.m_usBone % 37;
                return a.m_uiOrder > b.m_uiOrder;
            });
            // With P = 4 and five bones whose largest corner weights are 0.9, 0.6, 0.5, 0.3 and
            // 0.1, the bone at 0.1 goes. Taking the largest weight spares a bone that is weak on
            // two corners but strong on the third.
            const Entry* pkSmallest = &kMap[0];
            for (const Entry& e : kMap)
                if (e.m_fValue < pkSmallest->m_fValue)
                    pkSmallest = &e;
            unsigned short usBone = pkSmallest->m_usBone;

            for (int c = 0; c < 3 && !bFailed; c++)
            {
                // Vertices at the same position with the same bones must lose the bone together.
                // Meshes duplicate vertices along seams, and if only one copy were changed, the
                // copies would move apart when the skin bends.
                std::vector<unsigned short> kGroup{pus[c]};
                if (pusOrder)
                {
                    InfluenceList kList = kInfl[pus[c]];
                    const NiPoint3* pkV = pkData->GetVertices();
                    int iRank = pusRank[pus[c]];
                    // Vertices with equal positions are neighbours in the sorted order, so walking
                    // down and then up from the corner's own rank, until the position changes,
                    // finds them all.
                    for (int r = iRank - 1; r >= 0 && pkV[pusOrder[r]] == pkV[pus[c]]; r--)
                        if (SameBones(kInfl[pusOrder[r]], kList))
                            kGroup.push_back(pusOrder[r]);
                    for (unsigned int r = iRank + 1; r < uiVerts && pkV[pusOrder[r]] == pkV[pus[c]]; r++)
                        if (SameBones(kInfl[pusOrder[r]], kList))
                            kGroup.push_back(pusOrder[r]);
                }
                for (unsigned short usV : kGroup)
                {
                    InfluenceList& k = kInfl[usV];
                    auto it =
                        std::find_if(k.begin(), k.end(), [&](const Influence& i) { return i.m_usBone == usBone; });
                    if (it == k.end())
                        continue;
                    k.erase(it);
                    // A vertex that loses its last bone would have nothing to follow, so the whole
                    // split is given up. Otherwise the remaining weights are scaled up: 0.9 left
                    // alone after 0.1 is removed becomes 1.0.
                    if (k.empty())
                    {
                        bFailed = true;
                        break;
                    }
                    Normalize(k);
                }
            }
            if (bFailed)
                break;
        }
    }
    // Freed ahead of the failure test so that both outcomes release the two arrays.
    NiMemFree(pusOrder);
    NiMemFree(pusRank);
    if (bFailed)
        return false;

    // 3. At most V influences per vertex.
    for (InfluenceList& k : kInfl)
    {
        if (k.size() <= uiV)
            continue;
        // Keeps the V heaviest influences; the stable sort lets the lower bone win a tie. With V =
        // 2, weights 0.5, 0.3 and 0.2 become 0.625 and 0.375. The list is then put back in bone
        // order. Dropping influences can only shrink a triangle's bone set, so the limit reached
        // in step 2 still holds.
        std::stable_sort(k.begin(), k.end(),
                         [](const Influence& a, const Influence& b) { return a.m_fWeight > b.m_fWeight; });
        k.resize(uiV);
        Normalize(k);
        std::sort(k.begin(), k.end(), [](const Influence& a, const Influence& b) { return a.m_usBone < b.m_usBone; });
    }

    // Collects the distinct bones of the three corners, sorted as Contains and Union need them.
    // The result reflects the reduced lists, so this may only be used after step 3.
    auto TriangleBones = [&](unsigned int t) {
        BoneSet k;
        for (int c = 0; c < 3; c++)
            for (const Influence& i : kInfl[kTri[3 * t + c]])
                k.push_back(i.m_usBone);
        std::sort(k.begin(), k.end());
        k.erase(std::unique(k.begin(), k.end()), k.end());
        return k;
    };
    // Fills the gap with the last set, which costs no shifting but changes the order. A loop that
    // calls this must look at index i again instead of advancing.
    auto RemoveAt = [](std::vector<BoneSet>& kSets, size_t i) {
        kSets[i] = kSets.back();
        kSets.pop_back();
    };

    // 4. Bone sets, none inside another.
    std::vector<BoneSet> kSets;
    for (unsigned int t = 0; t < uiTris; t++)
    {
        if (kDegenerate[t])
            continue;
        BoneSet kNew = TriangleBones(t);
        bool bKeep = true;
        for (size_t i = 0; i < kSets.size();)
        {
            // A set that already holds the new one makes it redundant. No set can have been
            // removed earlier in this same scan, because it would then lie inside kSets[i], which
            // the rule of this step rules out.
            if (Contains(kSets[i], kNew))
            {
                bKeep = false;
                break;
            }
            if (Contains(kNew, kSets[i]))
            {
                RemoveAt(kSets, i);
                continue;
            }
            i++;
        }
        if (bKeep)
            kSets.push_back(kNew);
    }

    // 5. Merge the pairs that overlap most while they fit.
    for (;;)
    {
        // Starting at -1 lets two sets with nothing in common merge as well, as long as the union
        // fits. The first pair found wins a tie.
        int iBestI = -1, iBestJ = -1, iBestOverlap = -1;
        for (size_t i = 0; i < kSets.size(); i++)
        {
            for (size_t j = i + 1; j < kSets.size(); j++)
            {
                BoneSet kU = Union(kSets[i], kSets[j]);
                if (kU.size() > uiP)
                    continue;
                // Bones the two sets share: {1, 2, 3} and {2, 3, 4} have a union of 4, so 3 + 3 -
                // 4 = 2. With P = 4 they can merge, with P = 3 they cannot.
                int iOverlap = static_cast<int>(kSets[i].size() + kSets[j].size() - kU.size());
                if (iOverlap > iBestOverlap)
                {
                    iBestOverlap = iOverlap;
                    iBestI = static_cast<int>(i);
                    iBestJ = static_cast<int>(j);
                }
            }
        }
        if (iBestI < 0)
            break;
        kSets[iBestI] = Union(kSets[iBestI], kSets[iBestJ]);
        BoneSet kMerged = kSets[iBestI];
        // J is always greater than I, so removing J leaves the merged set where it is. Each round
        // loses at least one set, which is why the outer loop ends.
        RemoveAt(kSets, static_cast<size_t>(iBestJ));
        for (size_t i = 0; i < kSets.size();)
        {
            // The merged set may now cover sets that neither of its halves covered: {1, 4} lies in
            // neither {1, 2} nor {3, 4}, but it does lie in {1, 2, 3, 4}.
            if (kSets[i] != kMerged && Contains(kMerged, kSets[i]))
            {
                RemoveAt(kSets, i);
                continue;
            }
            i++;
        }
        // Keep the merged set itself once.
        if (std::find(kSets.begin(), kSets.end(), kMerged) == kSets.end())
            kSets.push_back(kMerged);
    }

    // 6. Each triangle to the first set that holds its bones.
    std::vector<int> kAssign(uiTris, -1);
    std::vector<bool> kTaken(kSets.size(), false);
    for (unsigned int t = 0; t < uiTris; t++)
    {
        if (kDegenerate[t])
            continue;
        BoneSet kNeed = TriangleBones(t);
        int iChosen = -1;
        // Sets that already have a triangle are tried first, so a new one is opened only when none
        // of them fits. This keeps the number of parts down.
        for (size_t s = 0; s < kSets.size() && iChosen < 0; s++)
            if (kTaken[s] && Contains(kSets[s], kNeed))
                iChosen = static_cast<int>(s);
        for (size_t s = 0; s < kSets.size() && iChosen < 0; s++)
            if (Contains(kSets[s], kNeed))
                iChosen = static_cast<int>(s);
        if (iChosen < 0)
            return false;
        kTaken[iChosen] = true;
        kAssign[t] = iChosen;
    }
    for (size_t s = 0; s < kSets.size();)
    {
        if (kTaken[s])
        {
            s++;
            continue;
        }
        // A set without triangles is replaced by the last one, and triangles assigned to the last
        // are renumbered. With sets 0 to 3 and set 1 unused, set 3 becomes set 1. The index s is
        // not advanced, as the set moved in may be unused too.
        size_t uiLast = kSets.size() - 1;
        for (int& i : kAssign)
            if (i == static_cast<int>(uiLast))
                i = static_cast<int>(s);
        kSets[s] = kSets[uiLast];
        kTaken[s] = kTaken[uiLast];
        kSets.pop_back();
        kTaken.pop_back();
    }

    // 7. Build the partitions.
    m_uiPartitions = static_cast<unsigned int>(kSets.size());
    m_pkPartitions = m_uiPartitions ? new Partition[m_uiPartitions] : nullptr;
    // With different limits each vertex stores V weights plus palette indices into the bone list.
    // With equal limits it stores one weight for each bone of the list, in list order, and needs
    // no palette to find the bone.
    bool bPaletteMode = uiP != uiV;
    for (unsigned int p = 0; p < m_uiPartitions; p++)
    {
        Partition& k = m_pkPartitions[p];
        BoneSet kBoneList = kSets[p];
        // The list gets at least V entries: {3, 8} with V = 4 becomes {3, 8, 0, 0}. Padding goes
        // at the end, so a lookup from the front meets the real entry of a bone first.
        while (kBoneList.size() < uiV)
            kBoneList.push_back(0);
        // 0xFFFF marks a mesh vertex this part has not used yet. Vertices are numbered by first
        // use: triangles 10 11 12 and 12 11 13 give the map 10 11 12 13 and the faces 0 1 2 and 2
        // 1 3.
        std::vector<unsigned short> kLocalOf(uiVerts, 0xFFFF), kMap, kFaces;
        for (unsigned int t = 0; t < uiTris; t++)
        {
            if (kAssign[t] != static_cast<int>(p))
                continue;
            for (int c = 0; c < 3; c++)
            {
                unsigned short usV = kTri[3 * t + c];
                if (kLocalOf[usV] == 0xFFFF)
                {
                    kLocalOf[usV] = static_cast<unsigned short>(kMap.size());
                    kMap.push_back(usV);
                }
                kFaces.push_back(kLocalOf[usV]);
            }
        }
        k.m_usBones = static_cast<unsigned short>(kBoneList.size());
        k.m_usVertices = static_cast<unsigned short>(kMap.size());
        k.m_usTriangles = static_cast<unsigned short>(kFaces.size() / 3);
        k.m_usBonesPerVertex = static_cast<unsigned short>(bPaletteMode ? uiV : k.m_usBones);
        k.m_pusBones = static_cast<unsigned short*>(NiMemAlloc(2 * kBoneList.size()));
        std::copy(kBoneList.begin(), kBoneList.end(), k.m_pusBones);
        k.m_pusVertexMap = static_cast<unsigned short*>(NiMemAlloc(2 * std::max<size_t>(kMap.size(), 1)));
        std::copy(kMap.begin(), kMap.end(), k.m_pusVertexMap);
        k.m_pusTriList = static_cast<unsigned short*>(NiMemAlloc(2 * std::max<size_t>(kFaces.size(), 1)));
        std::copy(kFaces.begin(), kFaces.end(), k.m_pusTriList);
        size_t uiPerVertex = size_t(k.m_usVertices) * k.m_usBonesPerVertex;
        k.m_pfWeights = static_cast<float*>(NiMemAlloc(sizeof(float) * std::max<size_t>(uiPerVertex, 1)));
        if (bPaletteMode || bNeedPalette)
            k.m_pucBonePalette = static_cast<uint8_t*>(NiMemAlloc(std::max<size_t>(uiPerVertex, 1)));
        for (unsigned short v = 0; v < k.m_usVertices; v++)
        {
            const InfluenceList& kList = kInfl[kMap[v]];
            float* pfW = k.m_pfWeights + size_t(v) * k.m_usBonesPerVertex;
            uint8_t* pucPal = k.m_pucBonePalette ? k.m_pucBonePalette + size_t(v) * k.m_usBonesPerVertex : nullptr;
            if (bPaletteMode)
            {
                // Pairs of weight and position in the bone list, written heaviest first. For the
                // bone list {3, 8, 9, 0}, V = 4 and a vertex with 0.2 on bone 3 and 0.8 on bone 9,
                // the weights are 0.8, 0.2, 0, 0 and the palette is 2, 0, 0, 0.
                std::vector<std::pair<float, uint8_t>> kPairs;
                for (const Influence& i : kList)
                {
                    auto it = std::find(kBoneList.begin(), kBoneList.end(), i.m_usBone);
                    kPairs.push_back({i.m_fWeight, static_cast<uint8_t>(it - kBoneList.begin())});
                }
                // Step 3 left at most V influences, so this makes exactly V pairs and the loop
                // below never runs out. Unused slots point at entry 0 with no weight.
                while (kPairs.size() < uiV)
                    kPairs.push_back({0.0f, 0});
                for (unsigned int n = 0; n < uiV; n++)
                {
                    size_t uiBest = 0;
                    for (size_t m = 1; m < kPairs.size(); m++)
                        if (kPairs[m].first > kPairs[uiBest].first)
                            uiBest = m;
                    pfW[n] = kPairs[uiBest].first;
                    pucPal[n] = kPairs[uiBest].second;
                    kPairs.erase(kPairs.begin() + static_cast<long>(uiBest));
                }
            }
            else
            {
                for (unsigned short b = 0; b < k.m_usBones; b++)
                {
                    // The size test below is needed when the part really uses bone 0: without it,
                    // each padding entry would match that bone and its weight would be counted
                    // again.
                    pfW[b] = 0.0f;
                    // Padding entries repeat bone 0 and carry no weight.
                    if (b < kSets[p].size())
                        for (const Influence& i : kList)
                            if (i.m_usBone == kBoneList[b])
                                pfW[b] = i.m_fWeight;
                    if (pucPal)
                        pucPal[b] = static_cast<uint8_t>(b);
                }
            }
        }
    }
    return true;
}
