#pragma once

#include "engine/main/NiExtraData.h"

#include <atomic>

// Run-time tables of the Direct3D shader's constant maps, kept on the
// geometry it prepares. Neither streamed nor cloned.
class NiSCMExtraData : public NiExtraData
{
    NiDeclareRTTI;

public:
    NiSCMExtraData(const NiFixedString& kName, unsigned int uiFirstSize, unsigned int uiSecondSize,
                   unsigned int uiThirdSize);
    ~NiSCMExtraData() override;

    bool IsStreamable() const override;
    bool IsCloneable() const override;

    // One cached attribute constant: the key word (register, pass in bits 16-23) and the
    // geometry's extra data it reads (not counted: the geometry owns both).
    struct Record
    {
        uint32_t m_uiKey;
        NiExtraData* m_pkExtra;
    };
    enum
    {
        ENTRY_SIZE = sizeof(Record)
    };
    // Tables: 0 vertex, 1 pixel, 2 the third list.
    // Appends at the end of the table; false when it is full.
    bool AddEntry(unsigned int uiTable, uint32_t uiKey, NiExtraData* pkExtra);
    // The record at the table's read cursor when its key is register | pass << 16 (the cursor
    // moves on), else null.
    NiExtraData* GetEntry(unsigned int uiTable, uint32_t uiRegister, unsigned int uiPass);
    void ResetCursors() { m_auiCursor[0] = m_auiCursor[1] = m_auiCursor[2] = 0; }
    // How many caches there are: while there is none, no geometry holds one.
    static unsigned int GetLiveCount() { return ms_uiLive.load(std::memory_order_relaxed); }

    unsigned int GetCapacity(unsigned int uiTable) const;
    unsigned int GetUsedCount(unsigned int uiTable) const;
    void SetUsedCount(unsigned int uiTable, unsigned int uiCount);
    uint8_t* GetEntries(unsigned int uiTable) const;

protected:
    unsigned int m_uiFirstCapacity;
    unsigned int m_uiThirdCapacity;
    unsigned int m_uiSecondCapacity;
    unsigned int m_uiFirstUsed;
    unsigned int m_uiThirdUsed;
    unsigned int m_uiSecondUsed;
    uint8_t* m_pucFirstEntries;
    uint8_t* m_pucThirdEntries;
    uint8_t* m_pucSecondEntries;
    unsigned int m_auiCursor[3] = {0, 0, 0};
    static inline std::atomic<unsigned int> ms_uiLive{0};
};
