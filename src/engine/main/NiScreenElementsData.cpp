/*
 * Packs screen polygons into one shared vertex array and one shared triangle list. Insert appends
 * a polygon's record, vertices and indices at the end of the active ranges and returns a handle;
 * the setters turn that handle into a record through m_ausPIndexer and write the slots the record
 * covers. Active counts and capacities are kept apart, and arrays are reallocated when a count
 * passes its capacity. Setters report what they touched through MarkAsChanged, while the bound
 * waits for a call to UpdateBound.
 */
#include "engine/main/NiScreenElementsData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstring>
#include <type_traits>

NiImplementRTTI(NiScreenElementsData, NiTriShapeData);
NiImplementCreateObject(NiScreenElementsData);

namespace
{
constexpr unsigned int MAX_16 = 0xFFFF;

// Turns a caller's count into a stored capacity or step: zero and negative values become 1, and
// the product is cut to the largest multiple of iScale that fits 16 bits. With iScale 3, a value
// of 2 gives 6 and 30000 gives 65535, which is 21845 whole triangles.
unsigned short ClampCount(int iValue, int iScale = 1)
{
    if (iValue <= 0)
        iValue = 1;
    long long llValue = static_cast<long long>(iValue) * iScale;
    return static_cast<unsigned short>(llValue > MAX_16 ? (MAX_16 / iScale) * iScale : llValue);
}

// A capacity grown past what is needed by e: cap + step x (trunc(e / step + 0.5) + 1), at
// most 65535 (the need itself never passes 65535).
unsigned short GrownCapacity(unsigned short usCapacity, unsigned short usStep, unsigned int uiExcess)
{
    // A step of 0 can come from a loaded stream and would divide by zero below.
    unsigned int uiStep = usStep ? usStep : 1;
    // With capacity 4, step 4 and an excess of 3, fSteps is 1.25, so two steps are added and the
    // result is 12. The extra step after truncation keeps the result above the need: an excess of
    // 1 gives 0.75, truncated to 0, and still grows to 8.
    float fSteps = static_cast<float>(uiExcess) / static_cast<float>(uiStep) + 0.5f;
    unsigned long long ullNew =
        usCapacity + static_cast<unsigned long long>(uiStep) * (static_cast<unsigned int>(fSteps) + 1u);
    return static_cast<unsigned short>(ullNew > MAX_16 ? MAX_16 : ullNew);
}

const NiPoint3 g_kNormal(0.0f, 0.0f, -1.0f);
} // namespace

NiScreenElementsData::NiScreenElementsData()
    : m_akPolygon(nullptr),
      m_ausPIndexer(nullptr),
      m_usMaxPQuantity(0),
      m_usPGrowBy(0),
      m_usPQuantity(0),
      m_usMaxVQuantity(0),
      m_usVGrowBy(0),
      m_usMaxIQuantity(0),
      m_usIGrowBy(0),
      m_bBoundNeedsUpdate(false)
{}

// Allocates the arrays at full capacity while the active counts stay 0. Normals, colours and
// texture coordinates are optional: later growth does not create an array that was not asked for
// here, and its setters return false.
NiScreenElementsData::NiScreenElementsData(bool bWantNormals, bool bWantColors, unsigned short usNumTextureSets,
                                           int iMaxPQuantity, int iPGrowBy, int iMaxVQuantity, int iVGrowBy,
                                           int iMaxTQuantity, int iTGrowBy)
    : m_akPolygon(nullptr), m_ausPIndexer(nullptr), m_usPQuantity(0), m_bBoundNeedsUpdate(false)
{
    m_usMaxPQuantity = ClampCount(iMaxPQuantity);
    m_usPGrowBy = ClampCount(iPGrowBy);
    AllocatePolygons(m_usMaxPQuantity);

    m_usMaxVQuantity = ClampCount(iMaxVQuantity);
    m_usVGrowBy = ClampCount(iVGrowBy);
    SetVertexCount(0);
    m_pkVertex = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * m_usMaxVQuantity));
    for (unsigned int i = 0; i < m_usMaxVQuantity; i++)
        m_pkVertex[i] = NiPoint3(0.0f, 0.0f, 0.0f);
    if (bWantNormals)
    {
        m_pkNormal = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * m_usMaxVQuantity));
        for (unsigned int i = 0; i < m_usMaxVQuantity; i++)
            m_pkNormal[i] = g_kNormal;
    }
    if (bWantColors)
    {
        m_pkColor = static_cast<NiColorA*>(NiMemAlloc(sizeof(NiColorA) * m_usMaxVQuantity));
        for (unsigned int i = 0; i < m_usMaxVQuantity; i++)
            m_pkColor[i] = NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
    }
    usNumTextureSets &= TEXTURE_SET_MASK;
    if (usNumTextureSets)
    {
        size_t stCount = static_cast<size_t>(usNumTextureSets) * m_usMaxVQuantity;
        m_pkTexture = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * stCount));
        for (size_t i = 0; i < stCount; i++)
            m_pkTexture[i] = NiPoint2(0.0f, 0.0f);
        SetTextureSetCount(usNumTextureSets);
    }

    // The caller counts triangles but the member counts indices, hence the scale of 3: a request
    // for 10 triangles reserves 30 entries.
    m_usMaxIQuantity = ClampCount(iMaxTQuantity, 3);
    m_usIGrowBy = ClampCount(iTGrowBy, 3);
    SetTriangleCount(0);
    m_uiTriListLength = 0;
    m_pusTriList = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * m_usMaxIQuantity));
    memset(m_pusTriList, 0, sizeof(unsigned short) * m_usMaxIQuantity);
}

NiScreenElementsData::~NiScreenElementsData()
{
    NiMemFree(m_akPolygon);
    NiMemFree(m_ausPIndexer);
}

// Replaces both polygon tables with empty ones and drops their contents. It does not set
// m_usMaxPQuantity, so a caller must keep that in step with usMax. Zero leaves both pointers null.
void NiScreenElementsData::AllocatePolygons(unsigned short usMax)
{
    NiMemFree(m_akPolygon);
    NiMemFree(m_ausPIndexer);
    m_akPolygon = nullptr;
    m_ausPIndexer = nullptr;
    if (usMax == 0)
        return;
    m_akPolygon = static_cast<Polygon*>(NiMemAlloc(sizeof(Polygon) * usMax));
    memset(static_cast<void*>(m_akPolygon), 0, sizeof(Polygon) * usMax);
    m_ausPIndexer = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * usMax));
    // A zeroed entry would read as a handle to record 0, so free slots need the explicit marker.
    for (unsigned int i = 0; i < usMax; i++)
        m_ausPIndexer[i] = FREE_HANDLE;
}

// Reallocates the per-vertex arrays, keeping old values and filling the rest with defaults. The
// vertex count must already hold its new value, because texture sets are placed by it, and
// usNewMax must not be below that count. usOldMax limits what is read from the old arrays;
// usOldStride is the vertex count the texture sets were laid out with.
bool NiScreenElementsData::ResizeVertexArrays(unsigned short usOldMax, unsigned short usNewMax,
                                              unsigned short usOldStride)
{
    NoteInputsChanged();
    if (!m_pkVertex && usNewMax)
    {
        m_pkVertex = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * usNewMax));
        for (unsigned int i = 0; i < usNewMax; i++)
            m_pkVertex[i] = NiPoint3(0.0f, 0.0f, 0.0f);
        // There is nothing old to keep, and Grow captures usOldMax by reference, so it sees this 0
        // and fills instead of copying.
        usOldMax = 0;
    }
    auto Grow = [&](auto*& pkArray, auto kFill) {
        using T = std::remove_reference_t<decltype(*pkArray)>;
        if (!pkArray)
            return;
        T* pkNew = static_cast<T*>(NiMemAlloc(sizeof(T) * usNewMax));
        unsigned int uiKeep = usOldMax < usNewMax ? usOldMax : usNewMax;
        for (unsigned int i = 0; i < uiKeep; i++)
            pkNew[i] = pkArray[i];
        for (unsigned int i = uiKeep; i < usNewMax; i++)
            pkNew[i] = kFill;
        FreeArray(pkArray);
        pkArray = pkNew;
    };
    Grow(m_pkVertex, NiPoint3(0.0f, 0.0f, 0.0f));
    Grow(m_pkNormal, g_kNormal);
    Grow(m_pkColor, NiColorA(0.0f, 0.0f, 0.0f, 0.0f));
    if (m_pkTexture)
    {
        // Set s sits at s x vertex count; each set's entries move to its place for the
        // current count.
        unsigned int uiSets = GetTextureSets();
        size_t stNew = static_cast<size_t>(uiSets) * usNewMax;
        NiPoint2* pkNew = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * stNew));
        for (size_t i = 0; i < stNew; i++)
            pkNew[i] = NiPoint2(0.0f, 0.0f);
        // With two sets, going from 4 to 8 vertices, entry 1 of set 1 moves from 1 x 4 + 1 = 5 to
        // 1 x 8 + 1 = 9. A straight copy would leave set 1 inside the range of set 0.
        for (unsigned int s = 0; s < uiSets; s++)
            for (unsigned int i = 0; i < usOldStride; i++)
                pkNew[static_cast<size_t>(s) * m_usVertices + i] =
                    m_pkTexture[static_cast<size_t>(s) * usOldStride + i];
        FreeArray(m_pkTexture);
        m_pkTexture = pkNew;
    }
    m_usMaxVQuantity = usNewMax;
    return true;
}

// Keeps the old entries that fit and zeroes the rest. A new size of 0 is ignored, so the list and
// its capacity stay as they were.
void NiScreenElementsData::ResizeIndexList(unsigned short usOldMax, unsigned short usNewMax)
{
    if (usNewMax == 0)
        return;
    unsigned short* pusNew = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * usNewMax));
    memset(pusNew, 0, sizeof(unsigned short) * usNewMax);
    if (m_pusTriList)
        memcpy(pusNew, m_pusTriList, sizeof(unsigned short) * (usOldMax < usNewMax ? usOldMax : usNewMax));
    NiMemFree(m_pusTriList);
    m_pusTriList = pusNew;
    m_usMaxIQuantity = usNewMax;
}

// Tests what can refuse the polygon before the first member changes, so a result of -1 leaves the
// data as it was. Positions, colours and texture coordinates are left to the setters. As an
// example, a second quad added after a first one gets m_usVOffset 4 and m_usIOffset 6.
int NiScreenElementsData::Insert(unsigned short usNumVertices, unsigned short usNumTriangles,
                                 const unsigned short* pusTriList)
{
    if (usNumVertices < 3 || (usNumTriangles > 0 && !pusTriList))
        return -1;
    // A quad gets 2 triangles this way. When a list is passed with a count of 0, the list is still
    // used and must hold 3 x (usNumVertices - 2) indices.
    if (usNumTriangles == 0)
        usNumTriangles = static_cast<unsigned short>(usNumVertices - 2);
    // Given indices must name vertices of the polygon.
    for (unsigned int i = 0; pusTriList && i < 3u * usNumTriangles; i++)
        if (pusTriList[i] >= usNumVertices)
            return -1;
    unsigned int uiNewVertices = static_cast<unsigned int>(m_usVertices) + usNumVertices;
    unsigned int uiNewTriangles = static_cast<unsigned int>(m_usTriangles) + usNumTriangles;
    // Refusing at 65535 polygons keeps the highest record index at 65534, so it cannot be mistaken
    // for FREE_HANDLE. The index test allows up to 21845 triangles, since m_usIOffset and the
    // index capacity are 16 bits wide.
    if (m_usPQuantity >= MAX_16 || uiNewVertices > MAX_16 || 3u * uiNewTriangles > MAX_16 || !m_pkVertex)
        return -1;

    unsigned short usP = m_usPQuantity;
    m_usPQuantity = static_cast<unsigned short>(usP + 1);
    if (m_usMaxPQuantity < m_usPQuantity)
    {
        unsigned int uiStep = m_usPGrowBy ? m_usPGrowBy : 1;
        unsigned int uiNewMax = m_usMaxPQuantity + uiStep;
        if (uiNewMax > MAX_16)
            uiNewMax = MAX_16;
        Polygon* akNew = static_cast<Polygon*>(NiMemAlloc(sizeof(Polygon) * uiNewMax));
        memset(static_cast<void*>(akNew), 0, sizeof(Polygon) * uiNewMax);
        unsigned short* ausNew = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * uiNewMax));
        for (unsigned int i = 0; i < uiNewMax; i++)
            ausNew[i] = FREE_HANDLE;
        if (m_usMaxPQuantity)
        {
            memcpy(static_cast<void*>(akNew), m_akPolygon, sizeof(Polygon) * m_usMaxPQuantity);
            memcpy(ausNew, m_ausPIndexer, sizeof(unsigned short) * m_usMaxPQuantity);
        }
        NiMemFree(m_akPolygon);
        NiMemFree(m_ausPIndexer);
        m_akPolygon = akNew;
        m_ausPIndexer = ausNew;
        m_usMaxPQuantity = static_cast<unsigned short>(uiNewMax);
    }

    // Taken after the possible reallocation above, which would have left it pointing into freed
    // memory; the resizes below do not move the polygon table.
    Polygon& kPolygon = m_akPolygon[usP];
    kPolygon.m_usNumVertices = usNumVertices;
    // Both offsets are the counts before this polygon, so they have to be read before
    // SetVertexCount and SetTriangleCount raise them.
    kPolygon.m_usVOffset = m_usVertices;
    kPolygon.m_usNumTriangles = usNumTriangles;
    kPolygon.m_usIOffset = static_cast<unsigned short>(3u * m_usTriangles);

    int iHandle = usP;
    // Takes the first free slot of the table. If none is free within the counted range, the handle
    // is the record index itself, as happens when RemoveAll has left the entries filled.
    for (unsigned int i = 0; i < m_usPQuantity; i++)
    {
        if (m_ausPIndexer[i] == FREE_HANDLE)
        {
            m_ausPIndexer[i] = usP;
            iHandle = static_cast<int>(i);
            break;
        }
    }

    // The count goes up first because ResizeVertexArrays places the texture sets by the new count;
    // the old one is kept as their former stride.
    unsigned short usOldVertices = m_usVertices;
    SetVertexCount(static_cast<unsigned short>(uiNewVertices));
    if (uiNewVertices > m_usMaxVQuantity)
    {
        unsigned short usNewMax = GrownCapacity(m_usMaxVQuantity, m_usVGrowBy, uiNewVertices - m_usMaxVQuantity);
        ResizeVertexArrays(m_usMaxVQuantity, usNewMax, usOldVertices);
    }

    SetTriangleCount(static_cast<unsigned short>(uiNewTriangles));
    m_uiTriListLength += 3u * usNumTriangles;
    if (3u * uiNewTriangles > m_usMaxIQuantity)
    {
        unsigned short usNewMax = GrownCapacity(m_usMaxIQuantity, m_usIGrowBy, 3u * uiNewTriangles - m_usMaxIQuantity);
        ResizeIndexList(m_usMaxIQuantity, usNewMax);
    }

    // Computed only now, as ResizeIndexList may have replaced the list.
    unsigned short* pus = m_pusTriList + kPolygon.m_usIOffset;
    unsigned short usV = kPolygon.m_usVOffset;
    if (pusTriList)
    {
        for (unsigned int i = 0; i < 3u * usNumTriangles; i++)
            pus[i] = static_cast<unsigned short>(pusTriList[i] + usV);
    }
    else
    {
        // A fan around the first vertex: for a quad with usV 4 the triangles are 4, 5, 6 and 4, 6,
        // 7.
        for (unsigned int i = 0; i < usNumTriangles; i++)
        {
            pus[3 * i] = usV;
            pus[3 * i + 1] = static_cast<unsigned short>(usV + i + 1);
            pus[3 * i + 2] = static_cast<unsigned short>(usV + i + 2);
        }
    }
    MarkAsChanged(VERTEX_MASK);
    return iHandle;
}

// Drops the polygons but keeps the buffers and capacities for reuse. The handle table is not
// cleared: IsValid still accepts an old handle, GetPolygon then returns a zeroed record, and the
// setters reject that record because it has no vertices.
void NiScreenElementsData::RemoveAll()
{
    if (m_usPQuantity == 0)
        return;
    memset(static_cast<void*>(m_akPolygon), 0, sizeof(Polygon) * m_usPQuantity);
    m_usPQuantity = 0;
    SetVertexCount(0);
    SetTriangleCount(0);
    // The list written out and drawn is the active triangles' only.
    m_uiTriListLength = 0;
    MarkAsChanged(DIRTY_MASK);
    m_bBoundNeedsUpdate = true;
}

bool NiScreenElementsData::IsValid(int iPolygon) const
{
    return iPolygon >= 0 && iPolygon < m_usMaxPQuantity && m_ausPIndexer && m_ausPIndexer[iPolygon] != FREE_HANDLE &&
           m_ausPIndexer[iPolygon] < m_usMaxPQuantity;
}

const NiScreenElementsData::Polygon* NiScreenElementsData::GetPolygon(int iPolygon) const
{
    return IsValid(iPolygon) ? &m_akPolygon[m_ausPIndexer[iPolygon]] : nullptr;
}

// The polygon of a handle, when it is valid, lies inside the vertex arrays and, unless
// usWantVertices is 0, has exactly that many vertices.
NiScreenElementsData::Polygon* NiScreenElementsData::GetWritablePolygon(int iPolygon, unsigned short usWantVertices)
{
    if (!IsValid(iPolygon))
        return nullptr;
    Polygon* pkPolygon = &m_akPolygon[m_ausPIndexer[iPolygon]];
    if (usWantVertices && pkPolygon->m_usNumVertices != usWantVertices)
        return nullptr;
    // LoadBinary checks vertex ranges for the counted records only, and a handle may name a later
    // one; this test stops a write past the arrays for such a record.
    if (static_cast<unsigned int>(pkPolygon->m_usVOffset) + pkPolygon->m_usNumVertices > m_usMaxVQuantity)
        return nullptr;
    return pkPolygon;
}

bool NiScreenElementsData::SetVertex(int iPolygon, int iVertex, const NiPoint2& kValue)
{
    Polygon* pk = GetWritablePolygon(iPolygon, 0);
    if (!pk || !m_pkVertex || iVertex < 0 || iVertex >= pk->m_usNumVertices)
        return false;
    m_pkVertex[pk->m_usVOffset + iVertex] = NiPoint3(kValue.x, kValue.y, 0.0f);
    MarkAsChanged(VERTEX_MASK);
    m_bBoundNeedsUpdate = true;
    return true;
}

bool NiScreenElementsData::SetRectangle(int iPolygon, float fLeft, float fTop, float fWidth, float fHeight)
{
    Polygon* pk = GetWritablePolygon(iPolygon, 4);
    if (!pk || !m_pkVertex)
        return false;
    NiPoint3* pkV = &m_pkVertex[pk->m_usVOffset];
    float fRight = fLeft + fWidth;
    float fBottom = fTop + fHeight;
    // Corners run top left, bottom left, bottom right, top right, which the fan from Insert splits
    // into 0, 1, 2 and 0, 2, 3. With left 0.25, top 0.5, width 0.5 and height 0.25, corner 2 is
    // (0.75, 0.75).
    pkV[0] = NiPoint3(fLeft, fTop, 0.0f);
    pkV[1] = NiPoint3(fLeft, fBottom, 0.0f);
    pkV[2] = NiPoint3(fRight, fBottom, 0.0f);
    pkV[3] = NiPoint3(fRight, fTop, 0.0f);
    MarkAsChanged(VERTEX_MASK);
    m_bBoundNeedsUpdate = true;
    return true;
}

bool NiScreenElementsData::SetNormals(int iPolygon, const NiPoint3& kN0, const NiPoint3& kN1, const NiPoint3& kN2,
                                      const NiPoint3& kN3)
{
    Polygon* pk = GetWritablePolygon(iPolygon, 4);
    if (!pk || !m_pkNormal)
        return false;
    NiPoint3* pkN = &m_pkNormal[pk->m_usVOffset];
    pkN[0] = kN0;
    pkN[1] = kN1;
    pkN[2] = kN2;
    pkN[3] = kN3;
    MarkAsChanged(NORMAL_MASK);
    return true;
}

bool NiScreenElementsData::SetColor(int iPolygon, int iVertex, const NiColorA& kValue)
{
    Polygon* pk = GetWritablePolygon(iPolygon, 0);
    if (!pk || !m_pkColor || iVertex < 0 || iVertex >= pk->m_usNumVertices)
        return false;
    m_pkColor[pk->m_usVOffset + iVertex] = kValue;
    MarkAsChanged(COLOR_MASK);
    return true;
}

bool NiScreenElementsData::SetColors(int iPolygon, const NiColorA& kValue)
{
    Polygon* pk = GetWritablePolygon(iPolygon, 0);
    // A record cleared by RemoveAll has no vertices, and the loop below would otherwise do nothing
    // and still report success.
    if (!pk || !m_pkColor || pk->m_usNumVertices == 0)
        return false;
    for (unsigned int i = 0; i < pk->m_usNumVertices; i++)
        m_pkColor[pk->m_usVOffset + i] = kValue;
    MarkAsChanged(COLOR_MASK);
    return true;
}

bool NiScreenElementsData::SetColors(int iPolygon, const NiColorA& kC0, const NiColorA& kC1, const NiColorA& kC2,
                                     const NiColorA& kC3)
{
    Polygon* pk = GetWritablePolygon(iPolygon, 4);
    if (!pk || !m_pkColor)
        return false;
    NiColorA* pkC = &m_pkColor[pk->m_usVOffset];
    pkC[0] = kC0;
    pkC[1] = kC1;
    pkC[2] = kC2;
    pkC[3] = kC3;
    MarkAsChanged(COLOR_MASK);
    return true;
}

bool NiScreenElementsData::SetTextureCoord(int iPolygon, int iVertex, unsigned short usSet, const NiPoint2& kValue)
{
    Polygon* pk = GetWritablePolygon(iPolygon, 0);
    if (!pk || !m_pkTexture || usSet >= GetTextureSets() || iVertex < 0 || iVertex >= pk->m_usNumVertices)
        return false;
    // Sets lie one after another with the active vertex count as stride: set 1, vertex 2 of a
    // polygon at offset 4, among 8 vertices, is entry 8 + 4 + 2 = 14.
    m_pkTexture[static_cast<size_t>(usSet) * m_usVertices + pk->m_usVOffset + iVertex] = kValue;
    MarkAsChanged(TEXTURE_MASK);
    return true;
}

// Takes the edges of the texture area, not a width and height as SetRectangle does, and uses the
// same corner order so that image and rectangle line up.
bool NiScreenElementsData::SetTextures(int iPolygon, unsigned short usSet, float fLeft, float fTop, float fRight,
                                       float fBottom)
{
    Polygon* pk = GetWritablePolygon(iPolygon, 4);
    if (!pk || !m_pkTexture || usSet >= GetTextureSets())
        return false;
    NiPoint2* pkT = &m_pkTexture[static_cast<size_t>(usSet) * m_usVertices + pk->m_usVOffset];
    pkT[0] = NiPoint2(fLeft, fTop);
    pkT[1] = NiPoint2(fLeft, fBottom);
    pkT[2] = NiPoint2(fRight, fBottom);
    pkT[3] = NiPoint2(fRight, fTop);
    MarkAsChanged(TEXTURE_MASK);
    return true;
}

// Clears the flag even when there are no vertices, in which case m_kBound keeps its former value.
// The setters that move vertices only raise the flag, so a caller must run this after them to get
// a current bound.
void NiScreenElementsData::UpdateBound()
{
    m_bBoundNeedsUpdate = false;
    if (m_usVertices && m_pkVertex)
        m_kBound.ComputeFromData(m_usVertices, m_pkVertex);
}

// Does nothing, so normals stay as filled or as given to SetNormals and are not derived from the
// triangles.
void NiScreenElementsData::CalculateNormals()
{}

// Reads the fields in the order SaveBinary writes them, then checks them before resizing, since
// later inserts and setters rely on these counts and offsets. An early return leaves the object
// with the values read so far.
void NiScreenElementsData::LoadBinary(NiStream& kStream)
{
    NiTriShapeData::LoadBinary(kStream);

    uint16_t usMaxP = 0;
    // Ten bytes is what one polygon takes in the stream: four 16-bit fields and a 16-bit handle.
    if (!kStream.LoadArraySize(usMaxP, 10))
        return;
    AllocatePolygons(usMaxP);
    m_usMaxPQuantity = usMaxP;
    for (unsigned int i = 0; i < usMaxP; i++)
    {
        uint16_t aus[4] = {};
        for (uint16_t& us : aus)
            NiStreamLoadBinary(kStream, us);
        m_akPolygon[i] = Polygon{aus[0], aus[1], aus[2], aus[3]};
    }
    for (unsigned int i = 0; i < usMaxP; i++)
    {
        uint16_t us = 0;
        NiStreamLoadBinary(kStream, us);
        m_ausPIndexer[i] = us;
    }
    uint16_t aus[6] = {};
    for (uint16_t& us : aus)
        NiStreamLoadBinary(kStream, us);
    m_usPGrowBy = aus[0];
    m_usPQuantity = aus[1];
    m_usMaxVQuantity = aus[2];
    m_usVGrowBy = aus[3];
    m_usMaxIQuantity = aus[4];
    m_usIGrowBy = aus[5];
    if (kStream.HasFailed())
        return;

    // The counts must agree with the arrays the triangle-shape part read; the arrays are
    // then grown to the stored capacities, so that later inserts stay inside them.
    if (m_usPQuantity > m_usMaxPQuantity || m_usVertices > m_usMaxVQuantity || m_uiTriListLength > m_usMaxIQuantity ||
        3u * m_usTriangles > m_usMaxIQuantity || (m_usVertices && !m_pkVertex) || GetNormalBinormalTangentMode() ||
        (m_usTriangles && !m_pusTriList) || m_uiTriListLength != 3u * m_usTriangles)
    {
        // Also reached when the normal-binormal-tangent mode is not 0, as ResizeVertexArrays
        // carries over just one normal per vertex. The list length must be exactly three per
        // triangle because Insert derives m_usIOffset from the triangle count.
        kStream.SetCorrupt("screen-element counts do not match their arrays");
        return;
    }
    // Handles are checked over the whole table because IsValid looks up to the capacity; vertex
    // and index ranges are checked for the counted records only.
    for (unsigned int i = 0; i < m_usMaxPQuantity; i++)
    {
        const Polygon& k = m_akPolygon[i];
        if (m_ausPIndexer[i] != FREE_HANDLE && m_ausPIndexer[i] >= m_usMaxPQuantity)
        {
            kStream.SetCorrupt("screen-element handle beyond the polygons");
            return;
        }
        if (i < m_usPQuantity &&
            (static_cast<unsigned int>(k.m_usVOffset) + k.m_usNumVertices > m_usVertices ||
             static_cast<unsigned int>(k.m_usIOffset) + 3u * k.m_usNumTriangles > m_uiTriListLength))
        {
            kStream.SetCorrupt("screen-element polygon beyond the vertices or indices");
            return;
        }
    }
    // The arrays hold just the active vertices at this point. With 4 vertices stored and a
    // capacity of 16, they are reallocated to 16 and the first 4 kept; old size and stride are
    // both 4, so the texture sets stay where they were.
    unsigned short usLoaded = m_usVertices;
    unsigned short usCapacity = m_usMaxVQuantity;
    m_usMaxVQuantity = usLoaded;
    ResizeVertexArrays(usLoaded, usCapacity, usLoaded);
    ResizeIndexList(static_cast<unsigned short>(m_uiTriListLength), m_usMaxIQuantity);
}

NiImplementBaseStreamLinks(NiScreenElementsData, NiTriShapeData);

// Writes the whole tables, spare records and free handles included, so capacities and handles
// survive a reload. LoadBinary depends on this exact order and on the 16-bit width of the fields.
void NiScreenElementsData::SaveBinary(NiStream& kStream)
{
    NiTriShapeData::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint16_t>(m_usMaxPQuantity));
    for (unsigned int i = 0; i < m_usMaxPQuantity; i++)
    {
        const Polygon& k = m_akPolygon[i];
        NiStreamSaveFields(kStream, static_cast<uint16_t>(k.m_usNumVertices), static_cast<uint16_t>(k.m_usVOffset),
                           static_cast<uint16_t>(k.m_usNumTriangles), static_cast<uint16_t>(k.m_usIOffset));
    }
    for (unsigned int i = 0; i < m_usMaxPQuantity; i++)
        NiStreamSaveBinary(kStream, static_cast<uint16_t>(m_ausPIndexer[i]));
    NiStreamSaveFields(kStream, static_cast<uint16_t>(m_usPGrowBy), static_cast<uint16_t>(m_usPQuantity),
                       static_cast<uint16_t>(m_usMaxVQuantity), static_cast<uint16_t>(m_usVGrowBy),
                       static_cast<uint16_t>(m_usMaxIQuantity), static_cast<uint16_t>(m_usIGrowBy));
}

// Compares storage as well as content: two objects with the same polygons but different capacities
// or growth steps are unequal.
bool NiScreenElementsData::IsEqual(NiObject* pkObject)
{
    if (!NiTriShapeData::IsEqual(pkObject))
        return false;
    NiScreenElementsData* pkData = NiDynamicCast(NiScreenElementsData, pkObject);
    if (!pkData)
        return false;
    if (m_usMaxPQuantity != pkData->m_usMaxPQuantity || m_usPGrowBy != pkData->m_usPGrowBy ||
        m_usPQuantity != pkData->m_usPQuantity || m_usMaxVQuantity != pkData->m_usMaxVQuantity ||
        m_usVGrowBy != pkData->m_usVGrowBy || m_usMaxIQuantity != pkData->m_usMaxIQuantity ||
        m_usIGrowBy != pkData->m_usIGrowBy)
        return false;
    // A byte compare works because Polygon is four unsigned shorts without padding, and new tables
    // are zeroed, so spare records have defined contents.
    if (m_usMaxPQuantity &&
        (memcmp(m_akPolygon, pkData->m_akPolygon, sizeof(Polygon) * m_usMaxPQuantity) != 0 ||
         memcmp(m_ausPIndexer, pkData->m_ausPIndexer, sizeof(unsigned short) * m_usMaxPQuantity) != 0))
        return false;
    return true;
}

void NiScreenElementsData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiTriShapeData::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(
        pkStrings, NiViewerStringHeader(NiScreenElementsData::ms_RTTI.GetName()),
        NiViewerStringPointer("m_akPolygon", m_akPolygon), NiViewerStringPointer("m_ausPIndexer", m_ausPIndexer),
        NiViewerStringUShort("m_usMaxPQuantity", m_usMaxPQuantity), NiViewerStringUShort("m_usPGrowBy", m_usPGrowBy),
        NiViewerStringUShort("m_usPQuantity", m_usPQuantity),
        NiViewerStringUShort("m_usMaxVQuantity", m_usMaxVQuantity), NiViewerStringUShort("m_usVGrowBy", m_usVGrowBy),
        NiViewerStringUShort("m_usMaxIQuantity", m_usMaxIQuantity), NiViewerStringUShort("m_usIGrowBy", m_usIGrowBy));
}
