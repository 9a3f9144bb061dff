/*
 * A growing array of geometry pointers: Add fills it and enlarges the block by a fixed step when
 * it is full.
 */
#include "engine/main/NiVisibleArray.h"

#include <cstring>

NiVisibleArray::NiVisibleArray(unsigned int uiMaxSize, unsigned int uiGrowBy)
    : m_ppkArray(nullptr), m_uiCurrentSize(0), m_uiAllocatedSize(0), m_uiGrowBy(uiGrowBy ? uiGrowBy : 1)
{
    SetAllocatedSize(uiMaxSize);
}

NiVisibleArray::~NiVisibleArray()
{
    NiMemFree(m_ppkArray);
}

// Moves the entries to a block of the new size. Shrinking drops the entries at the end, and size 0
// releases the block.
void NiVisibleArray::SetAllocatedSize(unsigned int uiSize)
{
    if (uiSize == m_uiAllocatedSize)
        return;
    if (m_uiCurrentSize > uiSize)
        m_uiCurrentSize = uiSize;
    NiGeometry** ppkNew = nullptr;
    if (uiSize > 0)
    {
        ppkNew = static_cast<NiGeometry**>(NiMemAlloc(uiSize * sizeof(NiGeometry*)));
        // The old block and its size stay in use when the allocation fails.
        if (!ppkNew)
            return;
        if (m_uiCurrentSize > 0)
            memcpy(ppkNew, m_ppkArray, m_uiCurrentSize * sizeof(NiGeometry*));
    }
    NiMemFree(m_ppkArray);
    m_ppkArray = ppkNew;
    m_uiAllocatedSize = uiSize;
}

void NiVisibleArray::Add(NiGeometry& kObject)
{
    if (m_uiCurrentSize == m_uiAllocatedSize)
        SetAllocatedSize(m_uiAllocatedSize + m_uiGrowBy);
    // Tested again because growing may have failed; the object is then left out.
    if (m_uiCurrentSize < m_uiAllocatedSize)
        m_ppkArray[m_uiCurrentSize++] = &kObject;
}
