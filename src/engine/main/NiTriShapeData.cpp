/*
 * Owns a triangle list of three vertex indices per triangle, and optional groups that let vertices
 * share normals. CalculateNormals walks the list, adds each face normal to its corners and their
 * groups, then brings the sums to unit length. LoadBinary and SaveBinary handle the base data
 * first, then the list, then the groups, and must keep to the same order. Loading checks indices
 * against the vertex count, because the loops that use them do not.
 */
#include "engine/main/NiTriShapeData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstring>

NiImplementRTTI(NiTriShapeData, NiTriBasedGeomData);
NiImplementCreateObject(NiTriShapeData);

NiTriShapeData::NiTriShapeData()
    : m_uiTriListLength(0), m_pusTriList(nullptr), m_pkSharedNormals(nullptr), m_usSharedNormalsArraySize(0)
{}

// Keeps the pusTriList pointer without copying it. The length is worked out in unsigned int, since
// it can pass the range of a short: 30000 triangles make 90000 indices.
NiTriShapeData::NiTriShapeData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                               NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode,
                               unsigned short usTriangles, unsigned short* pusTriList)
    : NiTriBasedGeomData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usNumTextureSets, usNBTMode, usTriangles),
      m_uiTriListLength(3u * usTriangles),
      m_pusTriList(pusTriList),
      m_pkSharedNormals(nullptr),
      m_usSharedNormalsArraySize(0)
{}

NiTriShapeData::~NiTriShapeData()
{
    NiMemFree(m_pusTriList);
    FreeSharedNormals();
}

// The index arrays go first, because their pointers are held in the group array. Clearing the
// pointer and count afterwards lets this be called again with nothing left to free.
void NiTriShapeData::FreeSharedNormals()
{
    for (unsigned short i = 0; m_pkSharedNormals && i < m_usSharedNormalsArraySize; i++)
        NiMemFree(m_pkSharedNormals[i].m_pusVertices);
    NiMemFree(m_pkSharedNormals);
    m_pkSharedNormals = nullptr;
    m_usSharedNormalsArraySize = 0;
}

// The old groups are freed before the new ones are stored, so pkGroups must not be the array
// already held. A null pkGroups removes the groups, whatever usCount says.
void NiTriShapeData::SetSharedNormals(SharedNormalGroup* pkGroups, unsigned short usCount)
{
    FreeSharedNormals();
    m_pkSharedNormals = pkGroups;
    m_usSharedNormalsArraySize = pkGroups ? usCount : 0;
}

void NiTriShapeData::ReplaceTriList(unsigned short usTriangles, unsigned short* pusTriList)
{
    // Passing the current list again changes just the counts; freeing it here would leave
    // m_pusTriList pointing at freed memory.
    if (m_pusTriList != pusTriList)
        NiMemFree(m_pusTriList);
    // Must run before the length is worked out from m_usTriangles. The call is virtual:
    // NiTriShapeDynamicData's version leaves the active count alone.
    SetTriangleCount(usTriangles);
    m_pusTriList = pusTriList;
    m_uiTriListLength = 3u * m_usTriangles;
}

void NiTriShapeData::GetTriangleIndices(unsigned short usTriangle, unsigned short& usI0, unsigned short& usI1,
                                        unsigned short& usI2) const
{
    unsigned int uiBase = 3u * usTriangle;
    usI0 = m_pusTriList[uiBase];
    usI1 = m_pusTriList[uiBase + 1];
    usI2 = m_pusTriList[uiBase + 2];
}

void NiTriShapeData::GetStripData(unsigned short& usTriangles, unsigned short& usStrips,
                                  const unsigned short*& pusStripLists, unsigned int& uiStripListsLength) const
{
    usTriangles = m_usTriangles;
    // No strips: the index pointer is to a plain list with three entries per triangle.
    usStrips = 0;
    pusStripLists = m_pusTriList;
    uiStripListsLength = 3u * m_usTriangles;
}

void NiTriShapeData::CalculateNormals()
{
    EnsureNormals(true);
    if (!m_pkNormal || !m_pkVertex || !m_pusTriList)
        return;
    // Groups are looked up by vertex number, so they are used only when there is exactly one per
    // vertex.
    bool bShared = m_pkSharedNormals && m_usSharedNormalsArraySize == m_usVertices;
    unsigned int uiTriangles = m_usActiveTriangles;
    // The active count may be larger than the list allows; whole triangles set the limit, so 10
    // indices give at most 3.
    if (uiTriangles > m_uiTriListLength / 3)
        uiTriangles = m_uiTriListLength / 3;
    for (unsigned int t = 0; t < uiTriangles; t++)
    {
        unsigned short ausI[3] = {m_pusTriList[3 * t], m_pusTriList[3 * t + 1], m_pusTriList[3 * t + 2]};
        // The corners (0,0,0), (1,0,0), (0,1,0) give (1,0,0) x (-1,1,0) = (0,0,1), so the winding
        // order decides which way the normal points. Unitizing it makes small and large triangles
        // count the same.
        NiPoint3 kN = (m_pkVertex[ausI[1]] - m_pkVertex[ausI[0]]).Cross(m_pkVertex[ausI[2]] - m_pkVertex[ausI[1]]);
        NiPoint3::UnitizeVector(kN);
        for (unsigned short usI : ausI)
        {
            m_pkNormal[usI] += kN;
            if (!bShared)
                continue;
            const SharedNormalGroup& kGroup = m_pkSharedNormals[usI];
            // If vertex 3's group lists vertex 7, a face on 3 also adds its normal to 7, which
            // smooths the seam between them. The corner itself was added above, so a group that
            // listed its own vertex would count it twice.
            for (unsigned short j = 0; j < kGroup.m_usNumVertices; j++)
                m_pkNormal[kGroup.m_pusVertices[j]] += kN;
        }
    }
    NiPoint3::UnitizeVectors(m_pkNormal, m_usActiveVertices, sizeof(NiPoint3));
    MarkAsChanged(NORMAL_MASK);
}

void NiTriShapeData::LoadBinary(NiStream& kStream)
{
    NiTriBasedGeomData::LoadBinary(kStream);

    uint32_t uiLength = 0;
    NiStreamLoadBinary(kStream, uiLength);
    uint8_t ucHasList = 0;
    NiStreamLoadBinary(kStream, ucHasList);
    m_uiTriListLength = uiLength;
    if (ucHasList && uiLength)
    {
        // The length comes from the stream, so it is checked before it decides the size of an
        // allocation. On failure the length goes back to 0, to match the list that was never made.
        if (!kStream.CheckArraySize(uiLength, 2))
        {
            m_uiTriListLength = 0;
            return;
        }
        m_pusTriList = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * uiLength));
        kStream.ReadData(m_pusTriList, 2 * uiLength, 2);
    }
    // The triangles drawn and the normals computed index the list and the
    // vertex arrays: a file whose list is missing or shorter than its triangles or whose
    // indices reach past its vertices is refused.
    if (!m_pusTriList && m_usTriangles)
        kStream.SetCorrupt("triangles without a triangle list");
    if (m_pusTriList)
    {
        // A longer list is accepted: 4 triangles need at least 12 indices.
        if (uiLength < 3u * m_usTriangles)
            kStream.SetCorrupt("triangle list shorter than its triangle count");
        // Covers the whole list, including entries past the last counted triangle.
        for (uint32_t i = 0; i < uiLength; i++)
        {
            if (m_pusTriList[i] >= m_usVertices)
            {
                kStream.SetCorrupt("triangle index beyond the vertices");
                break;
            }
        }
    }

    uint16_t usGroups = 0;
    NiStreamLoadBinary(kStream, usGroups);
    // Each group takes at least the two bytes of its own count, which gives the smallest size the
    // stream must still hold.
    if (usGroups == 0 || !kStream.CheckArraySize(usGroups, 2))
        return;
    m_pkSharedNormals = static_cast<SharedNormalGroup*>(NiMemAlloc(sizeof(SharedNormalGroup) * usGroups));
    // Every group is emptied before the count is set, so that FreeSharedNormals finds no
    // uninitialized pointers if loading stops part way.
    for (unsigned short i = 0; i < usGroups; i++)
        m_pkSharedNormals[i] = SharedNormalGroup{0, nullptr};
    m_usSharedNormalsArraySize = usGroups;
    for (unsigned short i = 0; i < usGroups && !kStream.HasFailed(); i++)
    {
        uint16_t usCount = 0;
        NiStreamLoadBinary(kStream, usCount);
        if (usCount == 0)
            continue;
        if (!kStream.CheckArraySize(usCount, 2))
            return;
        unsigned short* pus = static_cast<unsigned short*>(NiMemAlloc(2u * usCount));
        kStream.ReadData(pus, 2u * usCount, 2);
        // Stored before its indices are checked, so the array is already owned if one of them is
        // refused.
        m_pkSharedNormals[i] = SharedNormalGroup{usCount, pus};
        for (unsigned short j = 0; j < usCount; j++)
        {
            if (pus[j] >= m_usVertices)
            {
                kStream.SetCorrupt("shared-normal index beyond the vertices");
                break;
            }
        }
    }
}

NiImplementBaseStreamLinks(NiTriShapeData, NiTriBasedGeomData);

void NiTriShapeData::SaveBinary(NiStream& kStream)
{
    NiTriBasedGeomData::SaveBinary(kStream);
    // The length and the list flag are written even without a list, because LoadBinary reads both
    // before it decides whether indices follow.
    NiStreamSaveFields(kStream, static_cast<uint32_t>(m_uiTriListLength), static_cast<uint8_t>(m_pusTriList ? 1 : 0));
    if (m_pusTriList && m_uiTriListLength)
        kStream.WriteData(m_pusTriList, 2 * m_uiTriListLength, 2);
    unsigned short usGroups = m_pkSharedNormals ? m_usSharedNormalsArraySize : 0;
    NiStreamSaveBinary(kStream, static_cast<uint16_t>(usGroups));
    for (unsigned short i = 0; i < usGroups; i++)
    {
        const SharedNormalGroup& kGroup = m_pkSharedNormals[i];
        NiStreamSaveBinary(kStream, static_cast<uint16_t>(kGroup.m_usNumVertices));
        if (kGroup.m_usNumVertices)
            kStream.WriteData(kGroup.m_pusVertices, 2u * kGroup.m_usNumVertices, 2);
    }
}

bool NiTriShapeData::IsEqual(NiObject* pkObject)
{
    if (!NiTriBasedGeomData::IsEqual(pkObject))
        return false;
    NiTriShapeData* pkData = static_cast<NiTriShapeData*>(pkObject);
    if (m_uiTriListLength != pkData->m_uiTriListLength)
        return false;
    // One list missing and the other present means unequal; past this test, both pointers are null
    // or neither is, as memcmp needs.
    if ((m_pusTriList == nullptr) != (pkData->m_pusTriList == nullptr))
        return false;
    if (m_pusTriList && memcmp(m_pusTriList, pkData->m_pusTriList, sizeof(unsigned short) * m_uiTriListLength))
        return false;
    return true;
}

void NiTriShapeData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiTriBasedGeomData::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiTriShapeData::ms_RTTI.GetName()),
                       NiViewerStringUInt("m_uiTriListLength", m_uiTriListLength),
                       NiViewerStringPointer("m_pusTriList", m_pusTriList));
}
