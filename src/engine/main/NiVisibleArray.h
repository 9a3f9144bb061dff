/*
 * Declares a list of geometry meant to be emptied and refilled many times.
 */
#pragma once

#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiGeometry;

// The geometry found visible by a culling pass, in the order it was found.
class NiVisibleArray : public NiMemObject
{
public:
    explicit NiVisibleArray(unsigned int uiMaxSize = 1024, unsigned int uiGrowBy = 1024);
    ~NiVisibleArray();

    unsigned int GetCount() const { return m_uiCurrentSize; }
    unsigned int GetAllocatedSize() const { return m_uiAllocatedSize; }
    // No range check: the index must be below GetCount().
    NiGeometry& GetAt(unsigned int uiIndex) const { return *m_ppkArray[uiIndex]; }
    void Add(NiGeometry& kObject);
    // Keeps the block, so the next filling needs no new allocation up to that size.
    void RemoveAll() { m_uiCurrentSize = 0; }
    void SetAllocatedSize(unsigned int uiSize);
    // A step of 0 would keep Add from ever growing a full array.
    void SetGrowBy(unsigned int uiGrowBy) { m_uiGrowBy = uiGrowBy ? uiGrowBy : 1; }

    NiVisibleArray(const NiVisibleArray&) = delete;
    NiVisibleArray& operator=(const NiVisibleArray&) = delete;

protected:
    // The array block is owned; the geometry it points to is not and must outlive its entries.
    NiGeometry** m_ppkArray;
    unsigned int m_uiCurrentSize;
    unsigned int m_uiAllocatedSize;
    unsigned int m_uiGrowBy;
};
