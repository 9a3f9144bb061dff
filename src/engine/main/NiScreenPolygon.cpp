/*
 * Streams, compares and clones a polygon made of a vertex array, optional texture coordinate and
 * colour arrays of the same length, and a set of properties. Loading works in two steps:
 * LoadBinary reads the arrays and the link IDs, and LinkObject later turns those IDs into
 * properties in the property state. SaveBinary writes the same layout, so a change in one has to
 * be matched in the other. RegisterStreamables passes registration on to the properties so that
 * the saved links have objects to refer to.
 */
#include "engine/main/NiScreenPolygon.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiScreenPolygon, NiObject);
NiImplementCreateObject(NiScreenPolygon);

// The property state is created at once because linking, registering and saving use it without a
// null check.
NiScreenPolygon::NiScreenPolygon()
    : m_spPropertyState(new NiPropertyState),
      m_usVertices(0),
      m_pkVertex(nullptr),
      m_pkTexture(nullptr),
      m_pkColor(nullptr)
{}

NiScreenPolygon::~NiScreenPolygon()
{
    NiMemFree(m_pkVertex);
    NiMemFree(m_pkTexture);
    NiMemFree(m_pkColor);
}

void NiScreenPolygon::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    uint16_t usVertices = 0;
    // 12 is the file size of one vertex, three floats. When the size is refused, the polygon keeps
    // its vertex count and nothing further is read.
    if (!kStream.LoadArraySize(usVertices, 12))
        return;
    m_usVertices = usVertices;
    if (usVertices)
    {
        m_pkVertex = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * usVertices));
        NiStreamLoadBinary(kStream, &m_pkVertex->x, 3u * usVertices);
    }
    uint8_t ucHas = 0;
    NiStreamLoadBinary(kStream, ucHas);
    // The optional arrays have no count of their own and rely on the vertex count: 8 bytes each
    // for two floats here, 16 for the four colour floats below.
    if (ucHas && usVertices && kStream.CheckArraySize(usVertices, 8))
    {
        m_pkTexture = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * usVertices));
        NiStreamLoadBinary(kStream, &m_pkTexture->x, 2u * usVertices);
    }
    NiStreamLoadBinary(kStream, ucHas);
    if (ucHas && usVertices && kStream.CheckArraySize(usVertices, 16))
    {
        m_pkColor = static_cast<NiColorA*>(NiMemAlloc(sizeof(NiColorA) * usVertices));
        // NiMemAlloc returns raw memory and runs no constructor, so the colours get a defined
        // value before the stream fills them.
        for (unsigned int i = 0; i < usVertices; i++)
            m_pkColor[i] = NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
        NiStreamLoadBinary(kStream, &m_pkColor->r, 4u * usVertices);
    }
    kStream.ReadMultipleLinkIDs();
}

// Takes the links in the order they were saved. Property types that were empty on saving give null
// here and are skipped.
void NiScreenPolygon::LinkObject(NiStream& kStream)
{
    NiObject::LinkObject(kStream);
    unsigned int uiLinks = kStream.GetNumberOfLinkIDs();
    for (unsigned int i = 0; i < uiLinks; i++)
    {
        NiProperty* pkProperty = static_cast<NiProperty*>(kStream.GetObjectFromLinkID(&NiProperty::ms_RTTI));
        if (pkProperty)
            m_spPropertyState->SetProperty(pkProperty);
    }
}

bool NiScreenPolygon::RegisterStreamables(NiStream& kStream)
{
    if (!NiObject::RegisterStreamables(kStream))
        return false;
    for (int i = 0; i < NiProperty::MAX_TYPES; i++)
        if (NiProperty* pkProperty = m_spPropertyState->GetProperty(i))
            pkProperty->RegisterStreamables(kStream);
    return true;
}

void NiScreenPolygon::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint16_t>(m_usVertices));
    // The loader expects three floats for each counted vertex, so a missing array is written as
    // zeros: four vertices without an array still give 12 floats.
    if (m_usVertices && m_pkVertex)
        NiStreamSaveBinary(kStream, &m_pkVertex->x, 3u * m_usVertices);
    else if (m_usVertices)
        for (unsigned int i = 0; i < 3u * m_usVertices; i++)
            NiStreamSaveBinary(kStream, 0.0f);
    // One byte tells the loader whether texture coordinates follow; the colours get their own byte
    // in the same way.
    NiStreamSaveBinary(kStream, static_cast<uint8_t>(m_pkTexture ? 1 : 0));
    if (m_pkTexture)
        NiStreamSaveBinary(kStream, &m_pkTexture->x, 2u * m_usVertices);
    NiStreamSaveBinary(kStream, static_cast<uint8_t>(m_pkColor ? 1 : 0));
    if (m_pkColor)
        NiStreamSaveBinary(kStream, &m_pkColor->r, 4u * m_usVertices);
    // The number of links comes first, then one link per property type, with null for an empty
    // type, so the count written matches the links that follow.
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(NiProperty::MAX_TYPES));
    for (int i = 0; i < NiProperty::MAX_TYPES; i++)
        kStream.SaveLinkID(m_spPropertyState->GetProperty(i));
}

bool NiScreenPolygon::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiScreenPolygon* pk = NiDynamicCast(NiScreenPolygon, pkObject);
    if (!pk || m_usVertices != pk->m_usVertices)
        return false;
    // Both polygons must have the same arrays present. The loop below can then test its own
    // pointer alone before reading from both.
    if ((m_pkVertex == nullptr) != (pk->m_pkVertex == nullptr) ||
        (m_pkTexture == nullptr) != (pk->m_pkTexture == nullptr) ||
        (m_pkColor == nullptr) != (pk->m_pkColor == nullptr))
        return false;
    for (unsigned int i = 0; i < m_usVertices; i++)
    {
        if (m_pkVertex && m_pkVertex[i] != pk->m_pkVertex[i])
            return false;
        if (m_pkTexture && m_pkTexture[i] != pk->m_pkTexture[i])
            return false;
        if (m_pkColor && m_pkColor[i] != pk->m_pkColor[i])
            return false;
    }
    // The same property, or equal ones (as a saved and loaded polygon holds).
    for (int i = 0; i < NiProperty::MAX_TYPES; i++)
    {
        NiProperty* pkA = m_spPropertyState->GetProperty(i);
        NiProperty* pkB = pk->m_spPropertyState->GetProperty(i);
        if (pkA == pkB)
            continue;
        if (!pkA || !pkB || !pkA->IsEqual(pkB))
            return false;
    }
    return true;
}

void NiScreenPolygon::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(
        pkStrings, NiViewerStringHeader(NiScreenPolygon::ms_RTTI.GetName()),
        NiViewerStringUShort("m_usVertices", m_usVertices), NiViewerStringPointer("m_pkVertex", m_pkVertex),
        NiViewerStringPointer("m_pkTexture", m_pkTexture), NiViewerStringPointer("m_pkColor", m_pkColor));
    for (int i = 0; i < NiProperty::MAX_TYPES; i++)
    {
        NiProperty* pkProperty = m_spPropertyState->GetProperty(i);
        if (pkProperty)
            pkStrings->Add(NiViewerStringPointer(pkProperty->GetRTTI()->GetName(), pkProperty));
    }
}

// The clone receives a separate property state object, so replacing a property in one polygon's
// state leaves the other's alone.
void NiScreenPolygon::CopyMembers(NiScreenPolygon* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
    pkDest->m_spPropertyState = new NiPropertyState(*m_spPropertyState);
}

NiImplementCreateClone(NiScreenPolygon);
