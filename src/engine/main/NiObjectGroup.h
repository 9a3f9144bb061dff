#pragma once
// The memory block shared by the objects of one group of a NIF file: geometry data carves
// its arrays from it and counts its uses.
#include "engine/system/NiMemObject.h"

class NiObjectGroup : public NiMemObject
{
public:
    explicit NiObjectGroup(unsigned int uiSize);
    ~NiObjectGroup();
    NiObjectGroup(const NiObjectGroup&) = delete;
    NiObjectGroup& operator=(const NiObjectGroup&) = delete;

    unsigned int GetSize() const { return m_uiSize; }
    void* GetBlock() const { return m_pvBlock; }
    void* GetNextFree() const { return m_pvFree; }
    void SetNextFree(void* pvFree) { m_pvFree = pvFree; }
    // Bytes of the block not handed out yet.
    unsigned int GetFreeBytes() const;
    unsigned int GetUseCount() const { return m_uiUseCount; }
    void IncUseCount() { m_uiUseCount++; }
    void DecUseCount()
    {
        if (m_uiUseCount)
            m_uiUseCount--;
    }

    // Frees the block with the engine allocator.
    void ReleaseBlock();

protected:
    unsigned int m_uiSize;
    void* m_pvBlock;
    void* m_pvFree;
    unsigned int m_uiUseCount;
};
