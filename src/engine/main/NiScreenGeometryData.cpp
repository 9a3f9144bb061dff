/*
 * Stores screen elements, groups of vertices with optional colours and texture coordinates, in an
 * array whose slots may be empty, and reads, writes and compares them along with the
 * triangle-shape data. The elements come from a shared pool through TakeElement and go back
 * through ReleaseElement. An element remembers its pool, so it returns to the right one even after
 * _SDMShutdown has let go of the global pointer. Its arrays belong to it and are freed on release.
 */
#include "engine/main/NiScreenGeometryData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <vector>

NiImplementRTTI(NiScreenGeometryData, NiTriShapeData);
NiImplementCreateObject(NiScreenGeometryData);

namespace
{
// Free elements and the blocks they were made in; each new block is twice the last.
struct ElementPool
{
    std::vector<NiScreenGeometryData::ScreenElement*> m_kFree;
    std::vector<std::pair<NiScreenGeometryData::ScreenElement*, unsigned int>> m_kBlocks;
    unsigned int m_uiGrowBy = 8;
    unsigned int m_uiInUse = 0;
    bool m_bPurgeWhenFree = false;
};

// The free list points into the blocks, so no element of this pool may be used once this has run.
void DeletePool(ElementPool* pkPool)
{
    for (auto& kBlock : pkPool->m_kBlocks)
        delete[] kBlock.first;
    delete pkPool;
}

ElementPool* g_pkPool = nullptr;

// Makes the pool on first use, so an element taken after _SDMShutdown starts a new pool beside an
// old one still waiting for its elements.
ElementPool& Pool()
{
    if (!g_pkPool)
        g_pkPool = new ElementPool;
    return *g_pkPool;
}
} // namespace

// TakeElement and ReleaseElement both run this on the same element, so the pointers are cleared
// after being freed; otherwise the second run would free them again.
void NiScreenGeometryData::ScreenElement::FreeArrays()
{
    NiMemFree(m_pkVerts);
    NiMemFree(m_pkColors);
    NiMemFree(m_pkTexCoords);
    m_pkVerts = nullptr;
    m_pkColors = nullptr;
    m_pkTexCoords = nullptr;
    m_usNumVerts = 0;
    m_usNumTextureSets = 0;
}

void NiScreenGeometryData::_SDMInit()
{
    Pool();
}

void NiScreenGeometryData::_SDMShutdown()
{
    if (!g_pkPool)
        return;
    // Elements still held by live data keep their blocks until they come back.
    if (g_pkPool->m_uiInUse)
        g_pkPool->m_bPurgeWhenFree = true;
    else
        DeletePool(g_pkPool);
    // Cleared in both cases: a pool still in use is now reached only through its elements, and the
    // last ReleaseElement deletes it.
    g_pkPool = nullptr;
}

unsigned int NiScreenGeometryData::GetPoolBlockCount()
{
    return g_pkPool ? static_cast<unsigned int>(g_pkPool->m_kBlocks.size()) : 0;
}

unsigned int NiScreenGeometryData::GetPoolBlockSize(unsigned int uiBlock)
{
    return g_pkPool && uiBlock < g_pkPool->m_kBlocks.size() ? g_pkPool->m_kBlocks[uiBlock].second : 0;
}

// Hands out an element with no arrays and zero counts, adding a block when the free list is empty.
// Blocks hold 8, 16, 32 and so on, and earlier ones are not moved, so pointers to their elements
// stay good.
NiScreenGeometryData::ScreenElement* NiScreenGeometryData::TakeElement()
{
    ElementPool& kPool = Pool();
    if (kPool.m_kFree.empty())
    {
        unsigned int uiCount = kPool.m_uiGrowBy;
        ScreenElement* pkBlock = new ScreenElement[uiCount];
        kPool.m_kBlocks.emplace_back(pkBlock, uiCount);
        // Pushed from last to first because elements are taken from the back, so a new block is
        // handed out from index 0 upward.
        for (unsigned int i = uiCount; i-- > 0;)
            kPool.m_kFree.push_back(&pkBlock[i]);
        kPool.m_uiGrowBy *= 2;
    }
    ScreenElement* pkElement = kPool.m_kFree.back();
    kPool.m_kFree.pop_back();
    kPool.m_uiInUse++;
    pkElement->m_pvPool = &kPool;
    pkElement->FreeArrays();
    return pkElement;
}

// Null is accepted, which lets ReleaseElements pass empty slots. An element without a pool loses
// its arrays but is not itself deleted.
void NiScreenGeometryData::ReleaseElement(ScreenElement* pkElement)
{
    if (!pkElement)
        return;
    pkElement->FreeArrays();
    ElementPool* pkPool = static_cast<ElementPool*>(pkElement->m_pvPool);
    if (!pkPool)
        return;
    pkPool->m_kFree.push_back(pkElement);
    pkPool->m_uiInUse--;
    // Once the pool is deleted, pkElement lies in freed memory, so nothing may touch it after
    // this.
    if (pkPool->m_bPurgeWhenFree && pkPool->m_uiInUse == 0)
        DeletePool(pkPool);
}

NiScreenGeometryData::NiScreenGeometryData() : m_bPixelAccurate(false), m_kElements(0, 4)
{}

NiScreenGeometryData::~NiScreenGeometryData()
{
    ReleaseElements();
}

void NiScreenGeometryData::ReleaseElements()
{
    for (unsigned int i = 0; i < m_kElements.GetSize(); i++)
        ReleaseElement(m_kElements.GetAt(i));
    // The slots must be emptied, or they would still name elements that the pool may hand to other
    // data.
    m_kElements.RemoveAll();
}

void NiScreenGeometryData::CalculateNormals()
{}

void NiScreenGeometryData::LoadBinary(NiStream& kStream)
{
    NiTriShapeData::LoadBinary(kStream);
    uint8_t ucPixelAccurate = 0;
    NiStreamLoadBinary(kStream, ucPixelAccurate);
    m_bPixelAccurate = ucPixelAccurate != 0;
    uint32_t uiSlots = 0;
    NiStreamLoadBinary(kStream, uiSlots);
    // The element array counts its slots in 16 bits; every slot is at least two bytes.
    if (uiSlots > 0xFFFF)
    {
        kStream.SetCorrupt("more screen elements than the array holds");
        return;
    }
    if (!kStream.CheckArraySize(uiSlots, 2))
        return;
    ReleaseElements();
    m_kElements.SetSize(static_cast<unsigned short>(uiSlots));
    for (unsigned int i = 0; i < uiSlots && !kStream.HasFailed(); i++)
    {
        uint16_t usVerts = 0;
        NiStreamLoadBinary(kStream, usVerts);
        // A vertex count of 0 stands for an empty slot and has no further fields, which is where
        // the two-byte minimum comes from.
        if (usVerts == 0)
            continue;
        ScreenElement* pkElement = TakeElement();
        pkElement->m_usNumVerts = usVerts;
        // Stored before its arrays are read, so that after an early return below the slot array
        // still owns it and ReleaseElements can give it back.
        m_kElements.SetAt(static_cast<unsigned short>(i), pkElement);

        uint8_t ucHas = 0;
        NiStreamLoadBinary(kStream, ucHas);
        if (ucHas)
        {
            // A position is two floats, 8 bytes; a colour further down is four floats, 16 bytes.
            if (!kStream.CheckArraySize(usVerts, 8))
                return;
            pkElement->m_pkVerts = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * usVerts));
            NiStreamLoadBinary(kStream, &pkElement->m_pkVerts->x, 2u * usVerts);
        }
        NiStreamLoadBinary(kStream, ucHas);
        if (ucHas)
        {
            if (!kStream.CheckArraySize(usVerts, 16))
                return;
            pkElement->m_pkColors = static_cast<NiColorA*>(NiMemAlloc(sizeof(NiColorA) * usVerts));
            NiStreamLoadBinary(kStream, &pkElement->m_pkColors->r, 4u * usVerts);
        }
        uint16_t usSets = 0;
        NiStreamLoadBinary(kStream, usSets);
        pkElement->m_usNumTextureSets = usSets;
        if (usSets)
        {
            unsigned int uiCoords = static_cast<unsigned int>(usVerts) * usSets;
            if (!kStream.CheckArraySize(uiCoords, 8))
                return;
            pkElement->m_pkTexCoords = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * uiCoords));
            NiStreamLoadBinary(kStream, &pkElement->m_pkTexCoords->x, 2u * uiCoords);
        }
    }
}

NiImplementBaseStreamLinks(NiScreenGeometryData, NiTriShapeData);

void NiScreenGeometryData::SaveBinary(NiStream& kStream)
{
    NiTriShapeData::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint8_t>(m_bPixelAccurate ? 1 : 0));
    unsigned int uiSlots = m_kElements.GetSize();
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(uiSlots));
    for (unsigned int i = 0; i < uiSlots; i++)
    {
        const ScreenElement* pk = m_kElements.GetAt(static_cast<unsigned short>(i));
        // An element without vertices is written like an empty slot, so LoadBinary makes no
        // element for it.
        if (!pk || pk->m_usNumVerts == 0)
        {
            NiStreamSaveBinary(kStream, static_cast<uint16_t>(0));
            continue;
        }
        NiStreamSaveFields(kStream, static_cast<uint16_t>(pk->m_usNumVerts),
                           static_cast<uint8_t>(pk->m_pkVerts ? 1 : 0));
        if (pk->m_pkVerts)
            NiStreamSaveBinary(kStream, &pk->m_pkVerts->x, 2u * pk->m_usNumVerts);
        NiStreamSaveBinary(kStream, static_cast<uint8_t>(pk->m_pkColors ? 1 : 0));
        if (pk->m_pkColors)
            NiStreamSaveBinary(kStream, &pk->m_pkColors->r, 4u * pk->m_usNumVerts);
        // Writing 0 sets when there are no coordinates keeps the count in step with the data that
        // follows, as LoadBinary reads coordinates whenever the count is not 0.
        unsigned short usSets = pk->m_pkTexCoords ? pk->m_usNumTextureSets : 0;
        NiStreamSaveBinary(kStream, static_cast<uint16_t>(usSets));
        if (usSets)
            NiStreamSaveBinary(kStream, &pk->m_pkTexCoords->x, 2u * pk->m_usNumVerts * usSets);
    }
}

bool NiScreenGeometryData::IsEqual(NiObject* pkObject)
{
    if (!NiTriShapeData::IsEqual(pkObject))
        return false;
    NiScreenGeometryData* pkData = NiDynamicCast(NiScreenGeometryData, pkObject);
    if (!pkData || m_bPixelAccurate != pkData->m_bPixelAccurate ||
        m_kElements.GetEffectiveSize() != pkData->m_kElements.GetEffectiveSize() ||
        m_kElements.GetSize() != pkData->m_kElements.GetSize())
        return false;
    for (unsigned short i = 0; i < m_kElements.GetSize(); i++)
    {
        const ScreenElement* pkA = m_kElements.GetAt(i);
        const ScreenElement* pkB = pkData->m_kElements.GetAt(i);
        // Two empty slots match, while an empty slot against an element does not; neither case may
        // reach the dereferences below.
        if (!pkA || !pkB)
        {
            if (pkA != pkB)
                return false;
            continue;
        }
        if (pkA->m_usNumVerts != pkB->m_usNumVerts || pkA->m_usNumTextureSets != pkB->m_usNumTextureSets)
            return false;
        // Settled here because the loop below tests only pkA before reading both coordinate
        // arrays.
        if ((pkA->m_pkTexCoords == nullptr) != (pkB->m_pkTexCoords == nullptr))
            return false;
        for (unsigned int v = 0; v < pkA->m_usNumVerts; v++)
        {
            if (pkA->m_pkVerts && pkB->m_pkVerts && pkA->m_pkVerts[v] != pkB->m_pkVerts[v])
                return false;
            if (pkA->m_pkColors && pkB->m_pkColors && pkA->m_pkColors[v] != pkB->m_pkColors[v])
                return false;
            for (unsigned int s = 0; pkA->m_pkTexCoords && s < pkA->m_usNumTextureSets; s++)
            {
                // Coordinates are grouped by vertex here, unlike in NiScreenElementsData, which
                // groups them by set: with 2 sets, vertex 2 and set 1 give entry 5.
                unsigned int uiAt = v * pkA->m_usNumTextureSets + s;
                if (pkA->m_pkTexCoords[uiAt] != pkB->m_pkTexCoords[uiAt])
                    return false;
            }
        }
    }
    return true;
}

void NiScreenGeometryData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiGeometryData::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiScreenGeometryData::ms_RTTI.GetName()),
                       NiViewerStringBool("m_bPixelAccurate", m_bPixelAccurate),
                       NiViewerStringUInt("Num Elements", m_kElements.GetEffectiveSize()));
}
