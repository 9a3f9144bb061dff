#pragma once
// Hash maps with text keys. With key copying on, every inserted key is duplicated and the
// duplicates are freed with their nodes; without it the caller's texts must outlive the map.
#include "engine/main/NiTPointerMap.h"

#include <cstring>

template <class TVAL>
class NiTStringTemplateMap : public NiTPointerMap<const char*, TVAL>
{
    using Base = NiTPointerMap<const char*, TVAL>;
    using Item = NiTMapItem<const char*, TVAL>;

public:
    explicit NiTStringTemplateMap(unsigned int uiHashSize = 37, bool bCopy = true) : Base(uiHashSize), m_bCopy(bCopy) {}
    ~NiTStringTemplateMap() override { this->RemoveAll(); }

    bool IsCopyingKeys() const { return m_bCopy; }

    // h = h * 33 + byte over the text's bytes taken as signed 8-bit values.
    static uint32_t HashText(const char* pcKey)
    {
        uint32_t uiHash = 0;
        for (const char* pc = pcKey; pc && *pc; pc++)
            uiHash = uiHash * 33 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*pc)));
        return uiHash;
    }

protected:
    unsigned int KeyToHashIndex(const char* pcKey) const override { return HashText(pcKey) % this->m_uiHashSize; }
    bool IsKeysEqual(const char* pcKey1, const char* pcKey2) const override
    {
        if (!pcKey1 || !pcKey2)
            return pcKey1 == pcKey2;
        return std::strcmp(pcKey1, pcKey2) == 0;
    }
    void SetValue(Item* pkItem, const char* pcKey, TVAL val) override
    {
        if (m_bCopy && pcKey)
        {
            size_t stLength = std::strlen(pcKey) + 1;
            char* pcCopy = static_cast<char*>(NiMemAlloc(stLength));
            if (pcCopy)
                std::memcpy(pcCopy, pcKey, stLength);
            pkItem->m_key = pcCopy;
        }
        else
        {
            pkItem->m_key = pcKey;
        }
        pkItem->m_val = val;
    }
    void ClearValue(Item* pkItem) override
    {
        if (m_bCopy)
            NiMemFree(const_cast<char*>(pkItem->m_key));
        pkItem->m_key = nullptr;
    }

    bool m_bCopy;
};

template <class TVAL>
class NiTStringPointerMap : public NiTStringTemplateMap<TVAL>
{
public:
    explicit NiTStringPointerMap(unsigned int uiHashSize = 37, bool bCopy = true)
        : NiTStringTemplateMap<TVAL>(uiHashSize, bCopy)
    {}
};
