#pragma once

#include "engine/main/NiExtraData.h"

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

    enum
    {
        ENTRY_SIZE = 8
    };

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
};
