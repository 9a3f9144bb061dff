/*
 * Keeps three fixed-capacity tables of key and extra-data records that are filled by appending and
 * read back in the same order. AddEntry writes at a table's used count. GetEntry looks only at the
 * record under that table's cursor, so a lookup costs one comparison but callers must ask in the
 * order the records were added. ResetCursors has to run before the tables are read again from the
 * start. An atomic counter shared by all instances tracks how many exist.
 */
#include "engine/main/NiSCMExtraData.h"

#include <cstring>

NiImplementRTTI(NiSCMExtraData, NiExtraData);

namespace
{
uint8_t* AllocateTable(unsigned int uiCapacity)
{
    // A table of capacity zero stays null, and AddEntry then refuses every record for it.
    if (uiCapacity == 0)
        return nullptr;
    uint8_t* puc = static_cast<uint8_t*>(NiMemAlloc(uiCapacity * NiSCMExtraData::ENTRY_SIZE));
    if (puc)
        memset(puc, 0, uiCapacity * NiSCMExtraData::ENTRY_SIZE);
    return puc;
}
} // namespace

NiSCMExtraData::NiSCMExtraData(const NiFixedString& kName, unsigned int uiFirstSize, unsigned int uiSecondSize,
                               unsigned int uiThirdSize)
    : NiExtraData(kName),
      m_uiFirstCapacity(uiFirstSize),
      m_uiThirdCapacity(uiThirdSize),
      m_uiSecondCapacity(uiSecondSize),
      m_uiFirstUsed(0),
      m_uiThirdUsed(0),
      m_uiSecondUsed(0),
      m_pucFirstEntries(AllocateTable(uiFirstSize)),
      m_pucThirdEntries(AllocateTable(uiThirdSize)),
      m_pucSecondEntries(AllocateTable(uiSecondSize))
{
    ms_uiLive.fetch_add(1, std::memory_order_relaxed);
}

NiSCMExtraData::~NiSCMExtraData()
{
    ms_uiLive.fetch_sub(1, std::memory_order_relaxed);
    NiMemFree(m_pucFirstEntries);
    NiMemFree(m_pucThirdEntries);
    NiMemFree(m_pucSecondEntries);
}

bool NiSCMExtraData::IsStreamable() const
{
    return false;
}

bool NiSCMExtraData::IsCloneable() const
{
    return false;
}

unsigned int NiSCMExtraData::GetCapacity(unsigned int uiTable) const
{
    return uiTable == 0 ? m_uiFirstCapacity : uiTable == 1 ? m_uiSecondCapacity : m_uiThirdCapacity;
}

unsigned int NiSCMExtraData::GetUsedCount(unsigned int uiTable) const
{
    return uiTable == 0 ? m_uiFirstUsed : uiTable == 1 ? m_uiSecondUsed : m_uiThirdUsed;
}

void NiSCMExtraData::SetUsedCount(unsigned int uiTable, unsigned int uiCount)
{
    // Clamping keeps the used count within the allocation; GetEntry tests its cursor against this
    // count alone before it reads a record.
    if (uiCount > GetCapacity(uiTable))
        uiCount = GetCapacity(uiTable);
    if (uiTable == 0)
        m_uiFirstUsed = uiCount;
    else if (uiTable == 1)
        m_uiSecondUsed = uiCount;
    else
        m_uiThirdUsed = uiCount;
}

uint8_t* NiSCMExtraData::GetEntries(unsigned int uiTable) const
{
    return uiTable == 0 ? m_pucFirstEntries : uiTable == 1 ? m_pucSecondEntries : m_pucThirdEntries;
}

bool NiSCMExtraData::AddEntry(unsigned int uiTable, uint32_t uiKey, NiExtraData* pkExtra)
{
    // The getters treat every index above 1 as the third table, so an index out of range has to be
    // stopped here.
    if (uiTable > 2)
        return false;
    const unsigned int uiUsed = GetUsedCount(uiTable);
    uint8_t* pucEntries = GetEntries(uiTable);
    if (!pucEntries || uiUsed >= GetCapacity(uiTable))
        return false;
    Record kRecord = {uiKey, pkExtra};
    memcpy(pucEntries + uiUsed * ENTRY_SIZE, &kRecord, sizeof(kRecord));
    SetUsedCount(uiTable, uiUsed + 1);
    return true;
}

NiExtraData* NiSCMExtraData::GetEntry(unsigned int uiTable, uint32_t uiRegister, unsigned int uiPass)
{
    if (uiTable > 2 || m_auiCursor[uiTable] >= GetUsedCount(uiTable))
        return nullptr;
    Record kRecord;
    memcpy(&kRecord, GetEntries(uiTable) + m_auiCursor[uiTable] * ENTRY_SIZE, sizeof(kRecord));
    // A mismatch leaves the cursor in place, so the same record can still answer a later request.
    // Register 5 in pass 2 matches key 0x20005.
    if (kRecord.m_uiKey != (uiRegister | (uiPass << 16)))
        return nullptr;
    m_auiCursor[uiTable]++;
    return kRecord.m_pkExtra;
}
