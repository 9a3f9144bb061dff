/*
 * Owns the vertex arrays of a mesh, tells which shader inputs they supply, sorts vertices by
 * content, and reads, writes and compares the whole set. An array lives either in the block of an
 * object group or on the heap, and is released by testing its address, so callers need not know
 * which. The vertex count and the data flags give the arrays their lengths, and must agree with
 * them at all times. ReplaceData, EnsureNormals and SaveBinary renew the input stamp when they
 * change what is supplied, which lets a geometry notice that its shader key is out of date.
 */
#include "engine/main/NiGeometryData.h"

#include "engine/main/NiAdditionalGeometryData.h"
#include "engine/main/NiObjectGroup.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiShaderInputRevision.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <algorithm>
#include <cstring>

NiImplementRTTI(NiGeometryData, NiObject);

// Starts empty but already with an input stamp, so a geometry can compare it before any array is
// set.
NiGeometryData::NiGeometryData()
    : m_pkGroup(nullptr),
      m_usVertices(0),
      m_pkVertex(nullptr),
      m_pkNormal(nullptr),
      m_pkColor(nullptr),
      m_pkTexture(nullptr),
      m_usActiveVertices(0),
      m_usDataFlags(0),
      m_usDirtyFlags(0),
      m_ucKeepFlags(0),
      m_ucCompressFlags(0),
      m_pkRendererData(nullptr),
      m_uiInputStamp(NiShaderInputRevision::NewSourceStamp())
{}

// Takes the arrays over without copying. There is no group at this point, so the destructor gives
// them to NiMemFree, and they must come from the matching allocator.
NiGeometryData::NiGeometryData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                               NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode)
    : m_pkGroup(nullptr),
      m_usVertices(usVertices),
      m_pkVertex(pkVertex),
      m_pkNormal(pkNormal),
      m_pkColor(pkColor),
      m_pkTexture(pkTexture),
      m_usActiveVertices(usVertices),
      m_usDataFlags(static_cast<unsigned short>((usNBTMode & NBT_MASK) | (usNumTextureSets & TEXTURE_SET_MASK))),
      m_usDirtyFlags(0),
      m_ucKeepFlags(0),
      m_ucCompressFlags(0),
      m_pkRendererData(nullptr),
      m_uiInputStamp(NiShaderInputRevision::NewSourceStamp())
{
    // Without vertices or positions the bound keeps its default value.
    if (m_usVertices && m_pkVertex)
        m_kBound.ComputeFromData(m_usVertices, m_pkVertex);
}

NiGeometryData::~NiGeometryData()
{
    // The renderer is told first, while the object and its arrays are still whole. With no
    // renderer there is nobody to tell.
    if (NiRenderer* pkRenderer = NiRenderer::GetRenderer())
        pkRenderer->PurgeGeometryData(this);
    m_spAdditionalGeomData = nullptr;
    FreeArray(m_pkVertex);
    FreeArray(m_pkNormal);
    FreeArray(m_pkColor);
    FreeArray(m_pkTexture);
}

// Takes the next bytes of the group's block when enough are free, else goes to the heap. Example:
// 100 positions need 1200 bytes; with 1000 free in the block they go to the heap, and a smaller
// array after them may still fit the block. Zero bytes give null.
void* NiGeometryData::AllocateArray(size_t stBytes)
{
    if (stBytes == 0)
        return nullptr;
    if (m_pkGroup && m_pkGroup->GetNextFree() && m_pkGroup->GetFreeBytes() >= stBytes)
    {
        char* pcFree = static_cast<char*>(m_pkGroup->GetNextFree());
        m_pkGroup->SetNextFree(pcFree + stBytes);
        // Each array in the block counts as one use; FreeArray counts down and releases the block
        // at zero.
        m_pkGroup->IncUseCount();
        return pcFree;
    }
    return NiMemAlloc(stBytes);
}

// Null is accepted. Members that pointed to the array are not cleared here; that is left to the
// caller.
void NiGeometryData::FreeArray(void* pvArray)
{
    if (!pvArray)
        return;
    if (m_pkGroup && m_pkGroup->GetBlock())
    {
        const char* pcBlock = static_cast<const char*>(m_pkGroup->GetBlock());
        const char* pc = static_cast<const char*>(pvArray);
        // The range is half open: the block's first byte belongs to it, the byte just past its end
        // does not. An array in the block must not reach NiMemFree, as it is a part of a larger
        // allocation.
        if (pc >= pcBlock && pc < pcBlock + m_pkGroup->GetSize())
        {
            m_pkGroup->DecUseCount();
            if (m_pkGroup->GetUseCount() == 0)
                m_pkGroup->ReleaseBlock();
            return;
        }
    }
    NiMemFree(pvArray);
}

// A geometry that stored the old stamp finds a different one in KeptKeyHolds, and its kept key no
// longer passes without the material being asked.
void NiGeometryData::NoteInputsChanged()
{
    m_uiInputStamp = NiShaderInputRevision::NewSourceStamp();
}

// With a binormal and tangent mode set, the normal array holds three vectors per vertex: 100
// vertices give 300 entries, otherwise 100.
unsigned int NiGeometryData::GetNormalCount() const
{
    return GetNormalBinormalTangentMode() ? 3u * m_usVertices : m_usVertices;
}

// The value is ignored here; in this code the active count follows the full count through
// SetVertexCount.
void NiGeometryData::SetActiveVertexCount(unsigned short)
{}

// Changes the counts alone. The arrays are neither resized nor freed, so the caller must supply
// arrays of the new length, as ReplaceData does.
void NiGeometryData::SetVertexCount(unsigned short usVertices)
{
    m_usVertices = usVertices;
    m_usActiveVertices = usVertices;
}

NiPoint2* NiGeometryData::GetTextureSet(unsigned short usSet) const
{
    if (!m_pkTexture || usSet >= GetTextureSets())
        return nullptr;
    // The sets lie one after another, each as long as the vertex count: with 100 vertices, set 2
    // starts at entry 200.
    return m_pkTexture + static_cast<size_t>(usSet) * m_usVertices;
}

// Renderer data is asked first, as it may supply an input that has no array here. The numbers used
// must stay in step with the bits in GetSuppliedInputs.
bool NiGeometryData::ContainsVertexData(unsigned int uiSemantic) const
{
    if (m_pkRendererData && m_pkRendererData->ContainsVertexData(uiSemantic))
        return true;
    switch (uiSemantic)
    {
    case 0: return m_pkVertex != nullptr;
    case 3: return m_pkNormal != nullptr;
    case 4: return m_pkColor != nullptr;
    case 13:
    // These two inputs have no arrays of their own: they live in the normal array, and are there
    // only when the mode is not zero.
    case 14: return m_pkNormal != nullptr && GetNormalBinormalTangentMode() != 0;
    default:
        // Numbers 5 to 12 stand for texture sets 0 to 7. Example: 7 asks for set 2, so at least
        // three sets are needed.
        if (uiSemantic >= 5 && uiSemantic <= 12)
            return m_pkTexture != nullptr && GetTextureSets() > uiSemantic - 5;
        return false;
    }
}

// Gives the answers of ContainsVertexData in one mask, with bit n for input number n, so several
// inputs can be tested at once.
uint32_t NiGeometryData::GetSuppliedInputs() const
{
    uint32_t uiMask = m_pkRendererData ? m_pkRendererData->GetSuppliedInputs() : 0;
    if (m_pkVertex)
        uiMask |= 1u << 0;
    if (m_pkNormal)
        uiMask |= (1u << 3) | (GetNormalBinormalTangentMode() != 0 ? (1u << 13) | (1u << 14) : 0);
    if (m_pkColor)
        uiMask |= 1u << 4;
    // Two sets give (4 - 1) << 5 = 0x60, which is bits 5 and 6. The limit of 8 keeps the run
    // within bits 5 to 12; a ninth set would reach bit 13, which belongs to the normal array's
    // inputs.
    if (m_pkTexture)
        uiMask |= ((1u << std::min(GetTextureSets(), static_cast<unsigned short>(8))) - 1) << 5;
    return uiMask;
}

// Takes ownership of the new arrays. An array passed in again is kept and not freed, so a caller
// can replace some and keep others, provided the kept ones fit the new count. Null for an array
// drops it.
void NiGeometryData::ReplaceData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                                 NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode)
{
    NoteInputsChanged();
    if (m_pkVertex != pkVertex)
        FreeArray(m_pkVertex);
    if (m_pkNormal != pkNormal)
        FreeArray(m_pkNormal);
    if (m_pkColor != pkColor)
        FreeArray(m_pkColor);
    if (m_pkTexture != pkTexture)
        FreeArray(m_pkTexture);
    SetVertexCount(usVertices);
    m_pkVertex = pkVertex;
    m_pkNormal = pkNormal;
    m_pkColor = pkColor;
    m_pkTexture = pkTexture;
    // Without positions the old bound stays, so a caller that passes none must set the bound
    // itself if it has to change.
    if (usVertices && pkVertex)
        m_kBound.ComputeFromData(usVertices, pkVertex);
    SetTextureSetCount(usNumTextureSets);
    SetNBTMethod(usNBTMode);
}

// Makes sure there is a normal array of the present length. Existing normals are kept unless bZero
// is set; with no vertices nothing is allocated.
void NiGeometryData::EnsureNormals(bool bZero)
{
    size_t stBytes = sizeof(NiPoint3) * GetNormalCount();
    if (!m_pkNormal && stBytes)
    {
        NoteInputsChanged();
        // Taken from the heap even when there is a group. FreeArray still handles it, because the
        // address lies outside the group's block.
        m_pkNormal = static_cast<NiPoint3*>(NiMemAlloc(stBytes));
        // Fresh memory has no defined content, so it is cleared whatever the caller asked for.
        bZero = true;
    }
    if (bZero && m_pkNormal)
    {
        for (unsigned int i = 0; i < GetNormalCount(); i++)
            m_pkNormal[i] = NiPoint3(0.0f, 0.0f, 0.0f);
    }
}

// Counts 12 bytes for a position or normal, 16 for a colour and 8 for a texture coordinate.
// Example: 100 vertices with positions, plain normals and one texture set need 1200 + 1200 + 800 =
// 3200 bytes. Missing arrays add nothing.
unsigned int NiGeometryData::GetBlockAllocationSize() const
{
    unsigned int uiSize = 0;
    if (m_pkVertex)
        uiSize += m_usVertices * 12u;
    if (m_pkNormal)
        uiSize += GetNormalCount() * 12u;
    if (m_pkColor)
        uiSize += m_usVertices * 16u;
    if (m_pkTexture)
        uiSize += m_usVertices * GetTextureSets() * 8u;
    return uiSize;
}

namespace
{
int CompareFloats(const float* pfA, const float* pfB, unsigned int uiCount)
{
    for (unsigned int i = 0; i < uiCount; i++)
    {
        if (pfA[i] < pfB[i])
            return -1;
        if (pfA[i] > pfB[i])
            return 1;
    }
    return 0;
}
} // namespace

// Compares by position, then normal, colour and texture sets, and the first difference decides. An
// array that is missing or not asked for in uiBits is skipped, so 0 means equal in what was
// compared, not equal in full. For normals it reads the entries at the two vertex indices.
int NiGeometryData::CompareVertices(unsigned short usA, unsigned short usB, unsigned int uiBits) const
{
    int iResult = 0;
    if ((uiBits & COMPARE_POSITION) && m_pkVertex)
    {
        iResult = CompareFloats(&m_pkVertex[usA].x, &m_pkVertex[usB].x, 3);
        if (iResult)
            return iResult;
    }
    if ((uiBits & COMPARE_NORMAL) && m_pkNormal)
    {
        iResult = CompareFloats(&m_pkNormal[usA].x, &m_pkNormal[usB].x, 3);
        if (iResult)
            return iResult;
    }
    if ((uiBits & COMPARE_COLOR) && m_pkColor)
    {
        iResult = CompareFloats(&m_pkColor[usA].r, &m_pkColor[usB].r, 4);
        if (iResult)
            return iResult;
    }
    if ((uiBits & COMPARE_TEXTURE) && m_pkTexture)
    {
        for (unsigned short s = 0; s < GetTextureSets(); s++)
        {
            const NiPoint2* pkSet = GetTextureSet(s);
            iResult = CompareFloats(&pkSet[usA].x, &pkSet[usB].x, 2);
            if (iResult)
                return iResult;
        }
    }
    return 0;
}

namespace
{
// A quicksort over vertex indices; the vertices themselves do not move. Equal vertices end up side
// by side but in no particular order among themselves. Both bounds are inclusive.
void SortVertexOrder(const NiGeometryData& kData, unsigned short* pus, int iLow, int iHigh, unsigned int uiBits)
{
    while (iLow < iHigh)
    {
        int iMid = (iLow + iHigh) / 2;
        // Median of the first, middle and last entries.
        unsigned short usA = pus[iLow], usB = pus[iMid], usC = pus[iHigh];
        unsigned short usPivot = usB;
        if (kData.CompareVertices(usA, usB, uiBits) > 0)
            std::swap(usA, usB);
        // With usA not above usB, only usC is left to place. Example: for keys 5, 9 and 7, 9 is
        // above 7 and 5 is not, so 7 becomes the pivot.
        if (kData.CompareVertices(usB, usC, uiBits) > 0)
            usB = (kData.CompareVertices(usA, usC, uiBits) > 0) ? usA : usC;
        // The pivot is kept as a vertex index, not as a place in the list, so the swaps below
        // can't change it.
        usPivot = usB;

        int i = iLow, j = iHigh;
        while (i <= j)
        {
            // Both scans stop at entries equal to the pivot. As the pivot is itself in the range,
            // the first scans can't run past its ends.
            while (kData.CompareVertices(pus[i], usPivot, uiBits) < 0)
                i++;
            while (kData.CompareVertices(pus[j], usPivot, uiBits) > 0)
                j--;
            if (i <= j)
            {
                std::swap(pus[i], pus[j]);
                i++;
                j--;
            }
        }
        // Recurse into the smaller side to bound the depth.
        if (j - iLow < iHigh - i)
        {
            SortVertexOrder(kData, pus, iLow, j, uiBits);
            iLow = i;
        }
        else
        {
            SortVertexOrder(kData, pus, i, iHigh, uiBits);
            iHigh = j;
        }
    }
}
} // namespace

// Gives the sorted list of vertex indices and its inverse. Example: an order of 2, 0, 1 gives
// vertex 2 rank 0, vertex 0 rank 1 and vertex 1 rank 2. Both arrays come from NiMemAlloc and pass
// to the caller, who must free them.
void NiGeometryData::ComputeVertexOrder(unsigned int uiBits, unsigned short*& pusOrder, unsigned short*& pusRank) const
{
    // Room for at least one entry keeps the allocation from being of zero size when there are no
    // vertices.
    size_t stCount = m_usVertices ? m_usVertices : 1;
    pusOrder = static_cast<unsigned short*>(NiMemAlloc(stCount * sizeof(unsigned short)));
    pusRank = static_cast<unsigned short*>(NiMemAlloc(stCount * sizeof(unsigned short)));
    for (unsigned short i = 0; i < m_usVertices; i++)
        pusOrder[i] = i;
    if (m_usVertices > 1)
        SortVertexOrder(*this, pusOrder, 0, m_usVertices - 1, uiBits);
    for (unsigned short i = 0; i < m_usVertices; i++)
        pusRank[pusOrder[i]] = i;
}

// The order of reads is the file's order and can't be changed: later fields get their lengths from
// the vertex count and the data flags read before them.
void NiGeometryData::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion >= NI_STREAM_VERSION(10, 1, 0, 114))
    {
        uint32_t uiGroup = 0;
        NiStreamLoadBinary(kStream, uiGroup);
        // The group must be known before the first array is read, since AllocateArray places
        // arrays in its block.
        m_pkGroup = kStream.GetGroupFromIndex(uiGroup);
    }

    uint16_t usVertices = 0;
    NiStreamLoadBinary(kStream, usVertices);
    m_usVertices = usVertices;
    m_usActiveVertices = usVertices;
    NiStreamLoadFields(kStream, m_ucKeepFlags, m_ucCompressFlags);

    uint8_t ucHas = 0;
    NiStreamLoadBinary(kStream, ucHas);
    // The size is checked against the stream before memory is taken. If the check refuses, the
    // array stays null and its data is not read; the arrays below follow the same pattern.
    if (ucHas && m_usVertices && kStream.CheckArraySize(m_usVertices, 12))
    {
        m_pkVertex = static_cast<NiPoint3*>(AllocateArray(sizeof(NiPoint3) * m_usVertices));
        NiStreamLoadBinary(kStream, &m_pkVertex->x, 3u * m_usVertices);
    }

    // Needed before the normals: the mode bits in it decide whether one or three vectors per
    // vertex follow. The texture set count used further down comes from it too.
    NiStreamLoadBinary(kStream, m_usDataFlags);

    NiStreamLoadBinary(kStream, ucHas);
    unsigned int uiNormals = GetNormalCount();
    if (ucHas && uiNormals && kStream.CheckArraySize(uiNormals, 12))
    {
        m_pkNormal = static_cast<NiPoint3*>(AllocateArray(sizeof(NiPoint3) * uiNormals));
        NiStreamLoadBinary(kStream, &m_pkNormal->x, 3u * uiNormals);
    }

    NiPoint3 kCenter;
    float fRadius = 0.0f;
    NiStreamLoadBinary(kStream, &kCenter.x, 3);
    NiStreamLoadBinary(kStream, fRadius);
    // The bound is taken from the file as stored and not computed from the positions.
    m_kBound.SetCenterAndRadius(kCenter, fRadius);

    NiStreamLoadBinary(kStream, ucHas);
    if (ucHas && m_usVertices && kStream.CheckArraySize(m_usVertices, 16))
    {
        m_pkColor = static_cast<NiColorA*>(AllocateArray(sizeof(NiColorA) * m_usVertices));
        NiStreamLoadBinary(kStream, &m_pkColor->r, 4u * m_usVertices);
    }

    // Texture coordinates have no presence byte like the other arrays; the set count in the data
    // flags alone tells whether they follow.
    unsigned int uiTexCoords = static_cast<unsigned int>(m_usVertices) * GetTextureSets();
    if (uiTexCoords && kStream.CheckArraySize(uiTexCoords, 8))
    {
        m_pkTexture = static_cast<NiPoint2*>(AllocateArray(sizeof(NiPoint2) * uiTexCoords));
        NiStreamLoadBinary(kStream, &m_pkTexture->x, 2u * uiTexCoords);
    }

    NiStreamLoadBinary(kStream, m_usDirtyFlags);

    // The version test must match the one in LinkObject, so that each link read here is also
    // fetched there.
    if (uiVersion >= NI_STREAM_VERSION(10, 3, 0, 7))
        kStream.ReadLinkID();
}

void NiGeometryData::LinkObject(NiStream& kStream)
{
    NiObject::LinkObject(kStream);
    // Only additional geometry data: a damaged file naming another object here (the root of its
    // own scene, say) would make a loop of references that nothing frees.
    if (kStream.GetFileVersion() >= NI_STREAM_VERSION(10, 3, 0, 7))
        m_spAdditionalGeomData = kStream.GetObjectFromLinkID(&NiAdditionalGeometryData::ms_RTTI);
}

bool NiGeometryData::RegisterStreamables(NiStream& kStream)
{
    if (!NiObject::RegisterStreamables(kStream))
        return false;
    // A failure in the additional data is passed on to the caller, and having no such data counts
    // as success.
    if (m_spAdditionalGeomData && !m_spAdditionalGeomData->RegisterStreamables(kStream))
        return false;
    return true;
}

void NiGeometryData::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(kStream.GetGroupIndex(m_pkGroup)));
    NiStreamSaveFields(kStream, static_cast<uint16_t>(m_usVertices), m_ucKeepFlags, m_ucCompressFlags);

    NiStreamSaveBinary(kStream, static_cast<uint8_t>(m_pkVertex ? 1 : 0));
    if (m_pkVertex)
        NiStreamSaveBinary(kStream, &m_pkVertex->x, 3u * m_usVertices);

    // A reader expects coordinates whenever the set count is not zero, so a count without an array
    // is cleared before the flags are written; otherwise the fields after it would be read from
    // the wrong place. This changes the object itself, hence the new stamp.
    if (!m_pkTexture && (m_usDataFlags & TEXTURE_SET_MASK))
    {
        m_usDataFlags &= static_cast<unsigned short>(~TEXTURE_SET_MASK);
        NoteInputsChanged();
    }
    NiStreamSaveBinary(kStream, static_cast<uint16_t>(m_usDataFlags));

    NiStreamSaveBinary(kStream, static_cast<uint8_t>(m_pkNormal ? 1 : 0));
    if (m_pkNormal)
        NiStreamSaveBinary(kStream, &m_pkNormal->x, 3u * GetNormalCount());

    NiStreamSaveBinary(kStream, &m_kBound.GetCenter().x, 3);
    NiStreamSaveBinary(kStream, m_kBound.GetRadius());

    NiStreamSaveBinary(kStream, static_cast<uint8_t>(m_pkColor ? 1 : 0));
    if (m_pkColor)
        NiStreamSaveBinary(kStream, &m_pkColor->r, 4u * m_usVertices);

    unsigned int uiTexCoords = static_cast<unsigned int>(m_usVertices) * GetTextureSets();
    if (uiTexCoords && m_pkTexture)
        NiStreamSaveBinary(kStream, &m_pkTexture->x, 2u * uiTexCoords);

    // Of the dirty flags only the consistency bits are written; the others are left out of the
    // file.
    NiStreamSaveBinary(kStream, static_cast<uint16_t>(m_usDirtyFlags & CONSISTENCY_MASK));
    kStream.SaveLinkID(m_spAdditionalGeomData);
}

// Compares content value by value, without tolerance. The dirty flags, the renderer data and the
// input stamp take no part, so a saved and reloaded copy need not match in those.
bool NiGeometryData::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiGeometryData* pkData = NiDynamicCast(NiGeometryData, pkObject);
    if (!pkData)
        return false;
    if (m_usVertices != pkData->m_usVertices || m_usActiveVertices != pkData->m_usActiveVertices)
        return false;
    if ((m_pkVertex == nullptr) != (pkData->m_pkVertex == nullptr) || m_ucKeepFlags != pkData->m_ucKeepFlags ||
        m_ucCompressFlags != pkData->m_ucCompressFlags)
        return false;
    if (m_pkVertex)
    {
        for (unsigned int i = 0; i < m_usVertices; i++)
            if (m_pkVertex[i] != pkData->m_pkVertex[i])
                return false;
    }
    // Equal modes together with the equal vertex counts tested above give both normal arrays the
    // same length, which the loop below relies on.
    if ((m_pkNormal == nullptr) != (pkData->m_pkNormal == nullptr) ||
        GetNormalBinormalTangentMode() != pkData->GetNormalBinormalTangentMode())
        return false;
    if (m_pkNormal)
    {
        for (unsigned int i = 0; i < GetNormalCount(); i++)
            if (m_pkNormal[i] != pkData->m_pkNormal[i])
                return false;
    }
    if (m_kBound.GetCenter() != pkData->m_kBound.GetCenter() || m_kBound.GetRadius() != pkData->m_kBound.GetRadius())
        return false;
    if ((m_pkColor == nullptr) != (pkData->m_pkColor == nullptr))
        return false;
    if (m_pkColor)
    {
        for (unsigned int i = 0; i < m_usVertices; i++)
            if (m_pkColor[i] != pkData->m_pkColor[i])
                return false;
    }
    if ((m_pkTexture == nullptr) != (pkData->m_pkTexture == nullptr))
        return false;
    if (m_pkTexture)
    {
        // The set counts must agree before the loop, as its length is taken from this object and
        // used to index both arrays.
        if (GetTextureSets() != pkData->GetTextureSets())
            return false;
        unsigned int uiCount = static_cast<unsigned int>(m_usVertices) * GetTextureSets();
        for (unsigned int i = 0; i < uiCount; i++)
            if (m_pkTexture[i].x != pkData->m_pkTexture[i].x || m_pkTexture[i].y != pkData->m_pkTexture[i].y)
                return false;
    }
    if (!NiLinksEqual(m_spAdditionalGeomData, pkData->m_spAdditionalGeomData))
        return false;
    return true;
}

void NiGeometryData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(
        pkStrings, NiViewerStringHeader(NiGeometryData::ms_RTTI.GetName()),
        NiViewerStringUShort("m_usVertices", m_usVertices),
        NiViewerStringUShort("m_usActiveVertices", m_usActiveVertices), NiViewerStringPointer("m_pkVertex", m_pkVertex),
        NiViewerStringPointer("m_pkNormal", m_pkNormal),
        NiViewerStringUShort("NormalBinormalTangent", GetNormalBinormalTangentMode()),
        m_kBound.GetViewerString("m_kBound"), NiViewerStringPointer("m_pkColor", m_pkColor),
        NiViewerStringUShort("Num Texture Sets", GetTextureSets()), NiViewerStringPointer("m_pkTexture", m_pkTexture),
        NiViewerStringUShort("m_usDirtyFlags", m_usDirtyFlags), NiViewerStringUChar("m_ucKeepFlags", m_ucKeepFlags),
        NiViewerStringUChar("m_ucCompressFlags", m_ucCompressFlags));
    // The additional data lists its own strings after these; without it a single null entry keeps
    // the field visible.
    if (m_spAdditionalGeomData)
        m_spAdditionalGeomData->GetViewerStrings(pkStrings);
    else
        pkStrings->Add(NiViewerStringPointer("m_spAdditionalGeomData", nullptr));
}
