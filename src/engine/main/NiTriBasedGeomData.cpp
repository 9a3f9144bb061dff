/*
 * Keeps two triangle counts on top of the vertex data: the full count and the active count.
 * Construction, SetTriangleCount and LoadBinary make them equal here, and a derived class may move
 * them apart. Just the full count goes through the stream at this level. The index queries are
 * empty defaults for derived classes to override.
 */
#include "engine/main/NiTriBasedGeomData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiTriBasedGeomData, NiGeometryData);

NiTriBasedGeomData::NiTriBasedGeomData() : m_usTriangles(0), m_usActiveTriangles(0)
{}

NiTriBasedGeomData::NiTriBasedGeomData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                                       NiColorA* pkColor, NiPoint2* pkTexture, unsigned short usNumTextureSets,
                                       unsigned short usNBTMode, unsigned short usTriangles)
    : NiGeometryData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usNumTextureSets, usNBTMode),
      m_usTriangles(usTriangles),
      m_usActiveTriangles(usTriangles)
{}

NiTriBasedGeomData::~NiTriBasedGeomData()
{}

// The default ignores the request and leaves the active count as it is.
void NiTriBasedGeomData::SetActiveTriangleCount(unsigned short)
{}

// Writes none of its outputs, so a caller that may reach this default must set them beforehand, as
// NiTriStrips::GetTriangle does.
void NiTriBasedGeomData::GetTriangleIndices(unsigned short, unsigned short&, unsigned short&, unsigned short&) const
{}

void NiTriBasedGeomData::GetStripData(unsigned short&, unsigned short&, const unsigned short*&, unsigned int&) const
{}

void NiTriBasedGeomData::SetTriangleCount(unsigned short usTriangles)
{
    m_usTriangles = usTriangles;
    m_usActiveTriangles = usTriangles;
}

void NiTriBasedGeomData::LoadBinary(NiStream& kStream)
{
    NiGeometryData::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_usTriangles);
    // No active count is read at this level; a derived class that stores one reads it afterwards,
    // over this value.
    m_usActiveTriangles = m_usTriangles;
}

NiImplementBaseStreamLinks(NiTriBasedGeomData, NiGeometryData);

void NiTriBasedGeomData::SaveBinary(NiStream& kStream)
{
    NiGeometryData::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint16_t>(m_usTriangles));
}

bool NiTriBasedGeomData::IsEqual(NiObject* pkObject)
{
    if (!NiGeometryData::IsEqual(pkObject))
        return false;
    NiTriBasedGeomData* pkData = static_cast<NiTriBasedGeomData*>(pkObject);
    return m_usTriangles == pkData->m_usTriangles && m_usActiveTriangles == pkData->m_usActiveTriangles;
}

void NiTriBasedGeomData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiGeometryData::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiTriBasedGeomData::ms_RTTI.GetName()),
                       NiViewerStringUShort("m_usTriangles", m_usTriangles),
                       NiViewerStringUShort("m_usActiveTriangles", m_usActiveTriangles));
}
