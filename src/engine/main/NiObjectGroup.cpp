/*
 * Allocates one block and keeps a cursor into it that callers move with SetNextFree; nothing here
 * carves or hands out space.
 */
#include "engine/main/NiObjectGroup.h"

NiObjectGroup::NiObjectGroup(unsigned int uiSize)
    : m_uiSize(uiSize), m_pvBlock(nullptr), m_pvFree(nullptr), m_uiUseCount(0)
{
    if (uiSize)
    {
        m_pvBlock = NiMemAlloc(uiSize);
        if (!m_pvBlock)
            m_uiSize = 0;
    }
    m_pvFree = m_pvBlock;
}

NiObjectGroup::~NiObjectGroup()
{
    ReleaseBlock();
}

unsigned int NiObjectGroup::GetFreeBytes() const
{
    if (!m_pvBlock || !m_pvFree)
        return 0;
    const char* pcBlock = static_cast<const char*>(m_pvBlock);
    const char* pcFree = static_cast<const char*>(m_pvFree);
    // A cursor outside the block counts as no room; in a 100-byte block, a cursor at offset 40
    // leaves 60.
    if (pcFree < pcBlock || pcFree > pcBlock + m_uiSize)
        return 0;
    return m_uiSize - static_cast<unsigned int>(pcFree - pcBlock);
}

void NiObjectGroup::ReleaseBlock()
{
    NiMemFree(m_pvBlock);
    m_pvBlock = nullptr;
    m_pvFree = nullptr;
}
