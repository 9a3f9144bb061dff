/*
 * Keeps triangle geometry as strips: one array with the length of each strip and one array with
 * the points of the strips joined end to end. The triangle lookup, the normal pass, the block size
 * and the streaming code all rest on one relation, that the joined list holds the triangle count
 * plus two points per strip. LoadBinary checks that relation and the index range while reading, so
 * the walks over the lists can go without checks of their own. The object owns both arrays and
 * releases them with FreeArray on replacement and destruction.
 */
#include "engine/main/NiTriStripsData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstring>

NiImplementRTTI(NiTriStripsData, NiTriBasedGeomData);
NiImplementCreateObject(NiTriStripsData);

NiTriStripsData::NiTriStripsData() : m_usStrips(0), m_pusStripLengths(nullptr), m_pusStripLists(nullptr)
{}

// The strip arrays are taken over, not copied. They must come from an allocation that FreeArray
// can release, and the caller must not free them afterwards.
NiTriStripsData::NiTriStripsData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                                 NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode,
                                 unsigned short usTriangles, unsigned short usStrips, unsigned short* pusStripLengths,
                                 unsigned short* pusStripLists)
    : NiTriBasedGeomData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usNumTextureSets, usNBTMode, usTriangles),
      m_usStrips(usStrips),
      m_pusStripLengths(pusStripLengths),
      m_pusStripLists(pusStripLists)
{}

NiTriStripsData::~NiTriStripsData()
{
    FreeArray(m_pusStripLengths);
    FreeArray(m_pusStripLists);
}

// Takes over the new arrays and frees the old ones. The triangle count is left as it is, so the
// new lengths must still add up to that count plus two per strip.
void NiTriStripsData::ReplaceStripData(unsigned short usStrips, unsigned short* pusStripLengths,
                                       unsigned short* pusStripLists)
{
    // An array handed back to its own object is kept. Without this test, a caller who edits the
    // lengths in place and passes them again would leave the member pointing at freed memory.
    if (m_pusStripLengths != pusStripLengths)
        FreeArray(m_pusStripLengths);
    if (m_pusStripLists != pusStripLists)
        FreeArray(m_pusStripLists);
    m_usStrips = usStrips;
    m_pusStripLengths = pusStripLengths;
    m_pusStripLists = pusStripLists;
}

unsigned int NiTriStripsData::GetBlockAllocationSize() const
{
    // Two bytes for each strip length and for each point. With 2 strips and 6 triangles that is 2
    // * (2 + 6 + 4) = 24 bytes on top of the base size.
    return NiGeometryData::GetBlockAllocationSize() + 2u * (m_usStrips + m_usTriangles + 2u * m_usStrips);
}

// Finds the strip that holds the triangle by taking off the triangles of the strips before it.
// With lengths 5 and 4, triangle 3 passes the first strip (3 triangles, 5 points) and becomes
// triangle 0 at point 5. The number must be below the triangle count and both arrays must be
// present.
void NiTriStripsData::GetTriangleIndices(unsigned short usTriangle, unsigned short& usI0, unsigned short& usI1,
                                         unsigned short& usI2) const
{
    const unsigned short* pusPoints = m_pusStripLists;
    unsigned int uiTriangle = usTriangle;
    unsigned short usStrip = 0;
    while (usStrip < m_usStrips && uiTriangle >= static_cast<unsigned int>(m_pusStripLengths[usStrip] - 2))
    {
        uiTriangle -= m_pusStripLengths[usStrip] - 2u;
        pusPoints += m_pusStripLengths[usStrip];
        usStrip++;
    }
    // Neighbouring triangles in a strip run in opposite directions, so the first two points of odd
    // ones are swapped to keep one winding. Triangle 1 gives points 2, 1, 3. The parity counts
    // from the start of the strip, not of the whole list.
    if (uiTriangle & 1)
    {
        usI0 = pusPoints[uiTriangle + 1];
        usI1 = pusPoints[uiTriangle];
    }
    else
    {
        usI0 = pusPoints[uiTriangle];
        usI1 = pusPoints[uiTriangle + 1];
    }
    usI2 = pusPoints[uiTriangle + 2];
}

void NiTriStripsData::GetStripData(unsigned short& usTriangles, unsigned short& usStrips,
                                   const unsigned short*& pusStripLists, unsigned int& uiStripListsLength) const
{
    usTriangles = m_usTriangles;
    usStrips = m_usStrips;
    pusStripLists = m_pusStripLists;
    uiStripListsLength = static_cast<unsigned short>(GetStripIndexCount());
}

// Adds the unit normal of each triangle to its three vertices and then scales the sums back to
// unit length.
void NiTriStripsData::CalculateNormals()
{
    // This has to come before the loop, which adds onto whatever the normal array holds after the
    // call.
    EnsureNormals(true);
    if (!m_pkNormal || !m_pkVertex || !m_pusStripLists || !m_pusStripLengths)
        return;
    const unsigned short* pusPoints = m_pusStripLists;
    for (unsigned short s = 0; s < m_usStrips; s++)
    {
        unsigned short usLength = m_pusStripLengths[s];
        for (unsigned int j = 2; j < usLength; j++)
        {
            unsigned short usA = pusPoints[j - 2];
            // The point j closes triangle j - 2, so an odd j means an odd triangle. Swapping the
            // last two points there gives the same winding as GetTriangleIndices.
            unsigned short usB = (j & 1) ? pusPoints[j] : pusPoints[j - 1];
            unsigned short usC = (j & 1) ? pusPoints[j - 1] : pusPoints[j];
            // Strips are often joined by repeating a point. Such triangles have no area and so no
            // direction to add.
            if (usA == usB || usB == usC || usA == usC)
                continue;
            NiPoint3 kN = (m_pkVertex[usB] - m_pkVertex[usA]).Cross(m_pkVertex[usC] - m_pkVertex[usB]);
            // Scaling before the sum gives a large and a small triangle the same weight at a
            // shared vertex.
            NiPoint3::UnitizeVector(kN);
            m_pkNormal[usA] += kN;
            m_pkNormal[usB] += kN;
            m_pkNormal[usC] += kN;
        }
        pusPoints += usLength;
    }
    NiPoint3::UnitizeVectors(m_pkNormal, m_usVertices, sizeof(NiPoint3));
    MarkAsChanged(NORMAL_MASK);
}

void NiTriStripsData::LoadBinary(NiStream& kStream)
{
    // The base part goes first, as in SaveBinary. The checks below use the triangle and vertex
    // counts.
    NiTriBasedGeomData::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_usStrips);
    if (m_usStrips == 0)
        return;
    if (!kStream.CheckArraySize(m_usStrips, 2))
    {
        // The count is cleared because no length array exists to go with it.
        m_usStrips = 0;
        return;
    }
    m_pusStripLengths = static_cast<unsigned short*>(AllocateArray(2u * m_usStrips));
    kStream.ReadData(m_pusStripLengths, 2u * m_usStrips, 2);

    // Every strip holds its length - 2 triangles and the strips together hold
    // the points of the triangle count; a file that says otherwise would send
    // the triangle walk past the point list.
    unsigned int uiSum = 0;
    for (unsigned short s = 0; s < m_usStrips; s++)
    {
        if (m_pusStripLengths[s] < 2)
            kStream.SetCorrupt("triangle strip shorter than two points");
        uiSum += m_pusStripLengths[s];
    }
    // With lengths 5 and 4 the sum is 9, which fits 5 triangles in 2 strips: 5 + 2 * 2.
    if (uiSum != GetStripIndexCount())
        kStream.SetCorrupt("strip lengths do not match the triangle count");

    // This byte tells whether a point list follows. When it is zero the list stays null, which
    // SaveBinary and CalculateNormals allow for.
    uint8_t ucHasPoints = 0;
    NiStreamLoadBinary(kStream, ucHasPoints);
    unsigned int uiPoints = GetStripIndexCount();
    if (!ucHasPoints || kStream.HasFailed() || !kStream.CheckArraySize(uiPoints, 2))
        return;
    m_pusStripLists = static_cast<unsigned short*>(AllocateArray(2u * uiPoints));
    kStream.ReadData(m_pusStripLists, 2u * uiPoints, 2);
    // CalculateNormals uses these values directly as vertex indices, so each must be below the
    // vertex count.
    for (unsigned int i = 0; i < uiPoints; i++)
    {
        if (m_pusStripLists[i] >= m_usVertices)
        {
            kStream.SetCorrupt("strip index beyond the vertices");
            break;
        }
    }
}

NiImplementBaseStreamLinks(NiTriStripsData, NiTriBasedGeomData);

void NiTriStripsData::SaveBinary(NiStream& kStream)
{
    NiTriBasedGeomData::SaveBinary(kStream);
    // Without lengths a count of zero is written. LoadBinary stops after a zero count, so nothing
    // else may follow it.
    unsigned short usStrips = m_pusStripLengths ? m_usStrips : 0;
    NiStreamSaveBinary(kStream, static_cast<uint16_t>(usStrips));
    if (usStrips == 0)
        return;
    kStream.WriteData(m_pusStripLengths, 2u * usStrips, 2);
    NiStreamSaveBinary(kStream, static_cast<uint8_t>(m_pusStripLists ? 1 : 0));
    if (m_pusStripLists)
        kStream.WriteData(m_pusStripLists, 2u * GetStripIndexCount(), 2);
}

bool NiTriStripsData::IsEqual(NiObject* pkObject)
{
    if (!NiTriBasedGeomData::IsEqual(pkObject))
        return false;
    // The cast relies on the base comparison having refused objects of another type.
    NiTriStripsData* pkData = static_cast<NiTriStripsData*>(pkObject);
    if (m_usStrips != pkData->m_usStrips)
        return false;
    if ((m_pusStripLengths == nullptr) != (pkData->m_pusStripLengths == nullptr))
        return false;
    if (m_pusStripLengths && memcmp(m_pusStripLengths, pkData->m_pusStripLengths, 2u * m_usStrips))
        return false;
    if ((m_pusStripLists == nullptr) != (pkData->m_pusStripLists == nullptr))
        return false;
    // One size serves both lists, which relies on the triangle counts being equal as well as the
    // strip counts compared above.
    if (m_pusStripLists && memcmp(m_pusStripLists, pkData->m_pusStripLists, 2u * GetStripIndexCount()))
        return false;
    return true;
}

void NiTriStripsData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiTriBasedGeomData::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiTriStripsData::ms_RTTI.GetName()),
                       NiViewerStringUShort("m_usStrips", m_usStrips),
                       NiViewerStringPointer("m_pusStripLengths", m_pusStripLengths),
                       NiViewerStringPointer("m_pusStripLists", m_pusStripLists));
}
