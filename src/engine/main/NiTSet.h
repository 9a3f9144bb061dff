#pragma once
// A set of plain values without holes.
#include "engine/system/NiMemObject.h"

#include <cstring>
#include <type_traits>

template <class T>
class NiTPrimitiveSet : public NiMemObject
{
    static_assert(std::is_trivially_copyable_v<T>, "plain values only");

public:
    explicit NiTPrimitiveSet(unsigned int uiInitialSize = 0) : m_pBase(nullptr), m_uiAlloced(0), m_uiUsed(0)
    {
        if (uiInitialSize)
            Realloc(uiInitialSize);
    }
    ~NiTPrimitiveSet() { NiMemFree(m_pBase); }
    NiTPrimitiveSet(const NiTPrimitiveSet&) = delete;
    NiTPrimitiveSet& operator=(const NiTPrimitiveSet&) = delete;

    unsigned int GetSize() const { return m_uiUsed; }
    unsigned int GetAllocatedSize() const { return m_uiAlloced; }
    T* GetBase() { return m_pBase; }
    const T& GetAt(unsigned int uiIndex) const { return m_pBase[uiIndex]; }
    T& GetAt(unsigned int uiIndex) { return m_pBase[uiIndex]; }

    // Appends; the capacity doubles when full, starting from 1. Returns the index, or -1
    // when out of memory.
    int Add(const T& kElement)
    {
        if (m_uiUsed == m_uiAlloced)
        {
            Realloc(m_uiAlloced ? 2 * m_uiAlloced : 1);
            if (m_uiUsed == m_uiAlloced)
                return -1;
        }
        m_pBase[m_uiUsed] = kElement;
        return static_cast<int>(m_uiUsed++);
    }

    // The index of the value, appending it when it is not in the set yet.
    int AddUnique(const T& kElement)
    {
        int iIndex = Find(kElement);
        return iIndex >= 0 ? iIndex : Add(kElement);
    }

    int Find(const T& kElement) const
    {
        for (unsigned int i = 0; i < m_uiUsed; i++)
            if (m_pBase[i] == kElement)
                return static_cast<int>(i);
        return -1;
    }

    // Removes the entry; the last one takes its place.
    void RemoveAt(unsigned int uiIndex)
    {
        if (uiIndex >= m_uiUsed)
            return;
        m_pBase[uiIndex] = m_pBase[--m_uiUsed];
    }

    void RemoveAll() { m_uiUsed = 0; }

    // The capacity becomes the larger of the request and the used count.
    void Realloc(unsigned int uiNewSize)
    {
        if (uiNewSize < m_uiUsed)
            uiNewSize = m_uiUsed;
        T* pNew = nullptr;
        if (uiNewSize)
        {
            pNew = static_cast<T*>(NiMemAlloc(sizeof(T) * uiNewSize));
            if (!pNew)
                return;
            if (m_uiUsed)
                std::memcpy(static_cast<void*>(pNew), m_pBase, sizeof(T) * m_uiUsed);
        }
        NiMemFree(m_pBase);
        m_pBase = pNew;
        m_uiAlloced = uiNewSize;
    }
    // Shrinks the capacity to the used count.
    void Realloc() { Realloc(m_uiUsed); }

protected:
    T* m_pBase;
    unsigned int m_uiAlloced;
    unsigned int m_uiUsed;
};
