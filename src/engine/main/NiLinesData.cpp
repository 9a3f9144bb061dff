/*
 * Adds one connection byte per vertex to the geometry data, and builds, streams, compares and
 * frees that array. The array may be null, and the methods here allow for that. Its length is not
 * stored separately: it is the vertex count.
 */
#include "engine/main/NiLinesData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstring>

NiImplementRTTI(NiLinesData, NiGeometryData);
NiImplementCreateObject(NiLinesData);

NiLinesData::NiLinesData() : m_pkFlags(nullptr)
{}

NiLinesData::NiLinesData(unsigned short usVertices, NiPoint3* pkVertex, NiColorA* pkColor, NiPoint2* pkTexture,
                         unsigned short usNumTextureSets, unsigned short usNBTMode, uint8_t* pkFlags)
    : NiGeometryData(usVertices, pkVertex, nullptr, pkColor, pkTexture, usNumTextureSets, usNBTMode), m_pkFlags(pkFlags)
{
    // Four vertices give flags 1, 0, 1, 0, which join 0 to 1 and 2 to 3 as separate segments. With
    // no vertices the pointer stays null.
    if (!m_pkFlags && usVertices)
    {
        m_pkFlags = static_cast<uint8_t*>(NiMemAlloc(usVertices));
        for (unsigned short i = 0; i < usVertices; i++)
            m_pkFlags[i] = (i & 1) ? 0 : 1;
    }
}

NiLinesData::~NiLinesData()
{
    // Frees an array passed to the constructor too, so that array must come from NiMemAlloc.
    NiMemFree(m_pkFlags);
}

void NiLinesData::LoadBinary(NiStream& kStream)
{
    NiGeometryData::LoadBinary(kStream);
    // The declared size is checked before memory is taken for it; on failure the flags stay null.
    if (m_usVertices == 0 || !kStream.CheckArraySize(m_usVertices, 1))
        return;
    m_pkFlags = static_cast<uint8_t*>(NiMemAlloc(m_usVertices));
    kStream.ReadData(m_pkFlags, m_usVertices, 1);
}

NiImplementBaseStreamLinks(NiLinesData, NiGeometryData);

void NiLinesData::SaveBinary(NiStream& kStream)
{
    NiGeometryData::SaveBinary(kStream);
    // Writes a zero per vertex when there are no flags, because loading expects one byte for each
    // vertex.
    for (unsigned short i = 0; i < m_usVertices; i++)
        NiStreamSaveBinary(kStream, static_cast<uint8_t>(m_pkFlags ? m_pkFlags[i] : 0));
}

bool NiLinesData::IsEqual(NiObject* pkObject)
{
    if (!NiGeometryData::IsEqual(pkObject))
        return false;
    NiLinesData* pkData = static_cast<NiLinesData*>(pkObject);
    // Exactly one null array means unequal; after this test both are null or both are set.
    if ((m_pkFlags == nullptr) != (pkData->m_pkFlags == nullptr))
        return false;
    return !m_pkFlags || memcmp(m_pkFlags, pkData->m_pkFlags, m_usVertices) == 0;
}

void NiLinesData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiGeometryData::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiLinesData::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringPointer("m_pkFlags", m_pkFlags));
}
