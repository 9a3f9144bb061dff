/*
 * Handles triangle lists of which only the first active vertices and triangles are in use. The
 * base class sets up the full arrays, and then the constructor or LoadBinary puts the active
 * counts over the defaults. GetStripData reports the active part, and the stream carries both
 * active counts after all the base data.
 */
#include "engine/main/NiTriShapeDynamicData.h"

#include "engine/main/NiStream.h"

NiImplementRTTI(NiTriShapeDynamicData, NiTriShapeData);
NiImplementCreateObject(NiTriShapeDynamicData);

NiTriShapeDynamicData::NiTriShapeDynamicData()
{}

NiTriShapeDynamicData::NiTriShapeDynamicData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                                             NiColorA* pkColor, NiPoint2* pkTexture, unsigned short usNumTextureSets,
                                             unsigned short usNBTMode, unsigned short usTriangles,
                                             unsigned short* pusTriList, unsigned short usActiveVertices,
                                             unsigned short usActiveTriangles)
    : NiTriShapeData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usNumTextureSets, usNBTMode, usTriangles,
                     pusTriList)
{
    // Set in the body because the base constructor has already made the active triangle count
    // equal to the full one.
    m_usActiveVertices = usActiveVertices;
    m_usActiveTriangles = usActiveTriangles;
    // The bound covers the active vertices alone, so unused entries further on cannot widen it.
    // With none active or no vertex array, it stays as the base constructor left it.
    if (m_usActiveVertices && m_pkVertex)
        m_kBound.ComputeFromData(m_usActiveVertices, m_pkVertex);
}

NiTriShapeDynamicData::~NiTriShapeDynamicData()
{}

void NiTriShapeDynamicData::GetStripData(unsigned short& usTriangles, unsigned short& usStrips,
                                         const unsigned short*& pusStripLists, unsigned int& uiStripListsLength) const
{
    usTriangles = m_usActiveTriangles;
    usStrips = 0;
    pusStripLists = m_pusTriList;
    // With 40 of 100 triangles active this gives 120 indices, where the base class would give 300.
    uiStripListsLength = 3u * m_usActiveTriangles;
}

void NiTriShapeDynamicData::LoadBinary(NiStream& kStream)
{
    NiTriShapeData::LoadBinary(kStream);
    // The base load has just set the active triangle count to the full count; the stored value
    // replaces it.
    NiStreamLoadFields(kStream, m_usActiveVertices, m_usActiveTriangles);
    // The active parts are what is drawn: they must lie within the arrays.
    if (m_usActiveVertices > m_usVertices || m_usActiveTriangles > m_usTriangles)
        kStream.SetCorrupt("active counts beyond the vertices or triangles");
}

NiImplementBaseStreamLinks(NiTriShapeDynamicData, NiTriShapeData);

void NiTriShapeDynamicData::SaveBinary(NiStream& kStream)
{
    NiTriShapeData::SaveBinary(kStream);
    NiStreamSaveFields(kStream, static_cast<uint16_t>(m_usActiveVertices), static_cast<uint16_t>(m_usActiveTriangles));
}

bool NiTriShapeDynamicData::IsEqual(NiObject* pkObject)
{
    if (!NiTriShapeData::IsEqual(pkObject))
        return false;
    NiTriShapeDynamicData* pkData = static_cast<NiTriShapeDynamicData*>(pkObject);
    return m_usActiveVertices == pkData->m_usActiveVertices && m_usActiveTriangles == pkData->m_usActiveTriangles;
}
