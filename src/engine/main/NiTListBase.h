/*
 * Holds the links, count and traversal of a doubly linked list, and leaves making and freeing
 * nodes to the derived class through NewItem and DeleteItem. Positions are untyped node pointers,
 * with null meaning past either end. An empty list has a null head, a null tail and a zero count.
 */
#pragma once
// Doubly linked list of elements whose nodes come from an allocator policy.
#include "engine/system/NiMemObject.h"

#include <new>

typedef void* NiTListIterator;

template <class T>
struct NiTListItem
{
    NiTListItem* m_pkNext;
    NiTListItem* m_pkPrev;
    T m_element;
};

template <class TAlloc, class T>
class NiTListBase : public NiMemObject
{
public:
    NiTListBase() : m_pkHead(nullptr), m_pkTail(nullptr), m_uiCount(0) {}
    // DeleteItem is pure at this level and the derived part is already gone here, so nodes still
    // linked at this point would not be given back.
    virtual ~NiTListBase() = default; // the derived list empties itself
    NiTListBase(const NiTListBase&) = delete;
    NiTListBase& operator=(const NiTListBase&) = delete;

    unsigned int GetSize() const { return m_uiCount; }
    bool IsEmpty() const { return m_uiCount == 0; }

    void RemoveAll()
    {
        NiTListItem<T>* pkItem = m_pkHead;
        while (pkItem)
        {
            // Read the link first, since DeleteItem gives the node away.
            NiTListItem<T>* pkNext = pkItem->m_pkNext;
            DeleteItem(pkItem);
            pkItem = pkNext;
        }
        m_pkHead = nullptr;
        m_pkTail = nullptr;
        m_uiCount = 0;
    }

    NiTListIterator GetHeadPos() const { return m_pkHead; }
    NiTListIterator GetTailPos() const { return m_pkTail; }
    NiTListIterator GetNextPos(NiTListIterator kPos) const
    {
        return kPos ? static_cast<NiTListItem<T>*>(kPos)->m_pkNext : nullptr;
    }
    NiTListIterator GetPrevPos(NiTListIterator kPos) const
    {
        return kPos ? static_cast<NiTListItem<T>*>(kPos)->m_pkPrev : nullptr;
    }

protected:
    virtual NiTListItem<T>* NewItem() = 0;
    virtual void DeleteItem(NiTListItem<T>* pkItem) = 0;

    NiTListItem<T>* m_pkHead;
    NiTListItem<T>* m_pkTail;
    unsigned int m_uiCount;
};
