#pragma once
// The engine's arrays: slots that may hold holes, a size one past the highest slot filled,
// a count of filled slots and a linear grow step. NiTArray counts in 16 bits, NiTLargeArray
// in 32 bits; the primitive forms hold plain values, the object forms counted pointers or
// fixed strings.
#include "engine/main/NiTCollection.h"

#include <limits>

// The filled slots of a range of slots, for range-for: empty slots are stepped over.
template <class T>
class NiTFilledRange
{
public:
    class Iterator
    {
    public:
        Iterator(T* pkAt, T* pkEnd) : m_pkAt(pkAt), m_pkEnd(pkEnd) { SkipEmpty(); }
        T& operator*() const { return *m_pkAt; }
        Iterator& operator++()
        {
            ++m_pkAt;
            SkipEmpty();
            return *this;
        }
        bool operator!=(const Iterator& kOther) const { return m_pkAt != kOther.m_pkAt; }

    private:
        void SkipEmpty()
        {
            while (m_pkAt != m_pkEnd && NiTIsEmptyEntry(*m_pkAt))
                ++m_pkAt;
        }
        T* m_pkAt;
        T* m_pkEnd;
    };

    NiTFilledRange(T* pkBegin, T* pkEnd) : m_pkBegin(pkBegin), m_pkEnd(pkEnd) {}
    Iterator begin() const { return Iterator(m_pkBegin, m_pkEnd); }
    Iterator end() const { return Iterator(m_pkEnd, m_pkEnd); }

private:
    T* m_pkBegin;
    T* m_pkEnd;
};

template <class T, class TAlloc, class TIndex>
class NiTArrayImpl : public NiMemObject
{
public:
    static constexpr TIndex INVALID_INDEX = std::numeric_limits<TIndex>::max();

    explicit NiTArrayImpl(TIndex uiMaxSize = 0, TIndex uiGrowBy = 1)
        : m_pBase(nullptr), m_uiMaxSize(0), m_uiSize(0), m_uiESize(0), m_uiGrowBy(uiGrowBy ? uiGrowBy : 1)
    {
        SetSize(uiMaxSize);
    }
    virtual ~NiTArrayImpl() { TAlloc::Deallocate(m_pBase); }
    NiTArrayImpl(const NiTArrayImpl&) = delete;
    NiTArrayImpl& operator=(const NiTArrayImpl&) = delete;

    // One past the highest slot filled.
    TIndex GetSize() const { return m_uiSize; }
    // Slots holding a value.
    TIndex GetEffectiveSize() const { return m_uiESize; }
    TIndex GetAllocatedSize() const { return m_uiMaxSize; }
    TIndex GetGrowBy() const { return m_uiGrowBy; }
    void SetGrowBy(TIndex uiGrowBy) { m_uiGrowBy = uiGrowBy ? uiGrowBy : 1; }
    T* GetBase() { return m_pBase; }
    const T* GetBase() const { return m_pBase; }

    // Range-for over the slots below GetSize(), empty ones included; the array must not grow
    // or shrink during the loop.
    T* begin() { return m_pBase; }
    T* end() { return m_pBase + m_uiSize; }
    const T* begin() const { return m_pBase; }
    const T* end() const { return m_pBase + m_uiSize; }
    // Range-for over the filled slots only, as the engine's loops over children walk them.
    NiTFilledRange<T> Filled() { return NiTFilledRange<T>(begin(), end()); }
    NiTFilledRange<const T> Filled() const { return NiTFilledRange<const T>(begin(), end()); }

    // A slot beyond the allocated ones reads as empty.
    T& GetAt(TIndex uiIndex)
    {
        if (uiIndex >= m_uiMaxSize)
            return EmptyEntry();
        return m_pBase[uiIndex];
    }
    const T& GetAt(TIndex uiIndex) const
    {
        if (uiIndex >= m_uiMaxSize)
            return EmptyEntry();
        return m_pBase[uiIndex];
    }

    // The index must be below the allocated size; other indices are ignored.
    void SetAt(TIndex uiIndex, const T& kElement)
    {
        if (uiIndex >= m_uiMaxSize)
            return;
        if (uiIndex < m_uiSize)
        {
            bool bWasEmpty = NiTIsEmptyEntry(m_pBase[uiIndex]);
            bool bIsEmpty = NiTIsEmptyEntry(kElement);
            if (bWasEmpty && !bIsEmpty)
                m_uiESize++;
            else if (!bWasEmpty && bIsEmpty)
                m_uiESize--;
        }
        else
        {
            m_uiSize = uiIndex + 1;
            if (!NiTIsEmptyEntry(kElement))
                m_uiESize++;
        }
        m_pBase[uiIndex] = kElement;
    }

    // Grows to index + grow step when needed; INVALID_INDEX when the array cannot grow so far.
    TIndex SetAtGrow(TIndex uiIndex, const T& kElement)
    {
        if (uiIndex >= m_uiMaxSize)
        {
            SetSize(Grown(uiIndex));
            if (uiIndex >= m_uiMaxSize)
                return INVALID_INDEX;
        }
        SetAt(uiIndex, kElement);
        return uiIndex;
    }

    TIndex Add(const T& kElement) { return SetAtGrow(m_uiSize, kElement); }

    // The first hole takes the value; an empty value is refused.
    TIndex AddFirstEmpty(const T& kElement)
    {
        if (NiTIsEmptyEntry(kElement))
            return INVALID_INDEX;
        for (TIndex i = 0; i < m_uiSize; i++)
        {
            if (NiTIsEmptyEntry(m_pBase[i]))
            {
                m_pBase[i] = kElement;
                m_uiESize++;
                return i;
            }
        }
        return Add(kElement);
    }

    // Empties the slot; later entries do not move.
    T RemoveAt(TIndex uiIndex)
    {
        if (uiIndex >= m_uiSize)
            return T();
        T kElement = m_pBase[uiIndex];
        m_pBase[uiIndex] = T();
        if (!NiTIsEmptyEntry(kElement))
            m_uiESize--;
        if (uiIndex == m_uiSize - 1)
            m_uiSize--;
        return kElement;
    }

    // Empties every slot; the block stays.
    void RemoveAll()
    {
        for (TIndex i = 0; i < m_uiSize; i++)
            m_pBase[i] = T();
        m_uiSize = 0;
        m_uiESize = 0;
    }

    // Reallocates to exactly uiMaxSize slots, cutting the entries beyond them.
    void SetSize(TIndex uiMaxSize)
    {
        if (uiMaxSize == m_uiMaxSize)
            return;
        if (uiMaxSize < m_uiSize)
        {
            for (TIndex i = uiMaxSize; i < m_uiSize; i++)
            {
                if (!NiTIsEmptyEntry(m_pBase[i]))
                {
                    m_pBase[i] = T();
                    m_uiESize--;
                }
            }
            m_uiSize = uiMaxSize;
        }
        T* pNew = TAlloc::Allocate(uiMaxSize);
        if (uiMaxSize && !pNew)
            return; // out of memory: the array stays as it was
        for (TIndex i = 0; i < m_uiSize; i++)
        {
            if constexpr (TAlloc::ms_bObjects)
                pNew[i] = m_pBase[i];
            else
                std::memcpy(static_cast<void*>(&pNew[i]), &m_pBase[i], sizeof(T));
        }
        TAlloc::Deallocate(m_pBase);
        m_pBase = pNew;
        m_uiMaxSize = uiMaxSize;
    }

protected:
    TIndex Grown(TIndex uiIndex) const
    {
        // index + grow step, without wrapping the count type (its top value means "invalid").
        unsigned long long ullWanted = static_cast<unsigned long long>(uiIndex) + m_uiGrowBy;
        if (ullWanted > INVALID_INDEX)
            ullWanted = INVALID_INDEX;
        return static_cast<TIndex>(ullWanted);
    }

    static T& EmptyEntry()
    {
        thread_local T s_kEmpty;
        s_kEmpty = T();
        return s_kEmpty;
    }

    T* m_pBase;
    TIndex m_uiMaxSize;
    TIndex m_uiSize;
    TIndex m_uiESize;
    TIndex m_uiGrowBy;
};

template <class T, class TAlloc>
class NiTArray : public NiTArrayImpl<T, TAlloc, unsigned short>
{
public:
    explicit NiTArray(unsigned short usMaxSize = 0, unsigned short usGrowBy = 1)
        : NiTArrayImpl<T, TAlloc, unsigned short>(usMaxSize, usGrowBy)
    {}
};

template <class T, class TAlloc>
class NiTLargeArray : public NiTArrayImpl<T, TAlloc, unsigned int>
{
public:
    explicit NiTLargeArray(unsigned int uiMaxSize = 0, unsigned int uiGrowBy = 1)
        : NiTArrayImpl<T, TAlloc, unsigned int>(uiMaxSize, uiGrowBy)
    {}
};

template <class T>
class NiTPrimitiveArray : public NiTArray<T, NiTMallocInterface<T>>
{
public:
    explicit NiTPrimitiveArray(unsigned short usMaxSize = 0, unsigned short usGrowBy = 1)
        : NiTArray<T, NiTMallocInterface<T>>(usMaxSize, usGrowBy)
    {}
};

template <class T>
class NiTObjectArray : public NiTArray<T, NiTNewInterface<T>>
{
public:
    explicit NiTObjectArray(unsigned short usMaxSize = 0, unsigned short usGrowBy = 1)
        : NiTArray<T, NiTNewInterface<T>>(usMaxSize, usGrowBy)
    {}
};

template <class T>
class NiTLargePrimitiveArray : public NiTLargeArray<T, NiTMallocInterface<T>>
{
public:
    explicit NiTLargePrimitiveArray(unsigned int uiMaxSize = 0, unsigned int uiGrowBy = 1)
        : NiTLargeArray<T, NiTMallocInterface<T>>(uiMaxSize, uiGrowBy)
    {}
};

template <class T>
class NiTLargeObjectArray : public NiTLargeArray<T, NiTNewInterface<T>>
{
public:
    explicit NiTLargeObjectArray(unsigned int uiMaxSize = 0, unsigned int uiGrowBy = 1)
        : NiTLargeArray<T, NiTNewInterface<T>>(uiMaxSize, uiGrowBy)
    {}
};
