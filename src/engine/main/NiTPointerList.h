/*
 * Adds insertion, search and removal to NiTListBase, with nodes built in memory from TAlloc. Every
 * removal ends in DeleteItem, which resets the element, destroys the node and hands its memory
 * back, so a position to a removed node must not be used again. Positions are not checked against
 * the list they came from. A failed allocation leaves the list as it was.
 */
#pragma once
// List of pointer-sized elements (pointers or counted pointers) over the shared node pool.
#include "engine/main/NiTListBase.h"
#include "engine/main/NiTPointerAllocator.h"

template <class TAlloc, class T>
class NiTPointerListBase : public NiTListBase<TAlloc, T>
{
    using Item = NiTListItem<T>;
    // Pool nodes have a fixed size, so the two links leave one pointer's width for the element.
    static_assert(sizeof(Item) <= NiTPointerAllocator::NODE_SIZE, "list nodes are three words");

public:
    // Must happen here, while the DeleteItem override can still be reached; the base destructor
    // frees nothing.
    ~NiTPointerListBase() override { this->RemoveAll(); }

    void AddHead(const T& element)
    {
        Item* pkItem = NewItem();
        if (!pkItem)
            return;
        pkItem->m_element = element;
        pkItem->m_pkPrev = nullptr;
        pkItem->m_pkNext = this->m_pkHead;
        if (this->m_pkHead)
            this->m_pkHead->m_pkPrev = pkItem;
        else
            this->m_pkTail = pkItem;
        this->m_pkHead = pkItem;
        this->m_uiCount++;
    }

    void AddTail(const T& element)
    {
        Item* pkItem = NewItem();
        if (!pkItem)
            return;
        pkItem->m_element = element;
        pkItem->m_pkNext = nullptr;
        pkItem->m_pkPrev = this->m_pkTail;
        if (this->m_pkTail)
            this->m_pkTail->m_pkNext = pkItem;
        else
            this->m_pkHead = pkItem;
        this->m_pkTail = pkItem;
        this->m_uiCount++;
    }

    // Before / after the node at kPos (at the head / tail for a null position).
    NiTListIterator InsertBefore(NiTListIterator kPos, const T& element)
    {
        Item* pkNext = static_cast<Item*>(kPos);
        if (!pkNext || pkNext == this->m_pkHead)
        {
            AddHead(element);
            return this->m_pkHead;
        }
        Item* pkItem = NewItem();
        if (!pkItem)
            return nullptr;
        pkItem->m_element = element;
        pkItem->m_pkNext = pkNext;
        pkItem->m_pkPrev = pkNext->m_pkPrev;
        // The predecessor exists because the head was handled above. It is reached through
        // pkNext's old back link, so this must run before the next line overwrites that link.
        pkNext->m_pkPrev->m_pkNext = pkItem;
        pkNext->m_pkPrev = pkItem;
        this->m_uiCount++;
        return pkItem;
    }

    NiTListIterator InsertAfter(NiTListIterator kPos, const T& element)
    {
        Item* pkPrev = static_cast<Item*>(kPos);
        if (!pkPrev || pkPrev == this->m_pkTail)
        {
            AddTail(element);
            return this->m_pkTail;
        }
        Item* pkItem = NewItem();
        if (!pkItem)
            return nullptr;
        pkItem->m_element = element;
        pkItem->m_pkPrev = pkPrev;
        pkItem->m_pkNext = pkPrev->m_pkNext;
        pkPrev->m_pkNext->m_pkPrev = pkItem;
        pkPrev->m_pkNext = pkItem;
        this->m_uiCount++;
        return pkItem;
    }

    // An empty list gives a reference to a shared default value, so with pointers a null result
    // may also be a stored null; IsEmpty tells them apart.
    const T& GetHead() const { return this->m_pkHead ? this->m_pkHead->m_element : Empty(); }
    const T& GetTail() const { return this->m_pkTail ? this->m_pkTail->m_element : Empty(); }
    const T& Get(NiTListIterator kPos) const { return kPos ? static_cast<Item*>(kPos)->m_element : Empty(); }

    // The element at kPos; kPos moves to the next (previous) node.
    const T& GetNext(NiTListIterator& kPos) const
    {
        if (!kPos)
            return Empty();
        Item* pkItem = static_cast<Item*>(kPos);
        // The returned reference points into the node just passed, so copy the element before
        // removing that node. The last element comes back with kPos already null, so loops test
        // kPos before the call.
        kPos = pkItem->m_pkNext;
        return pkItem->m_element;
    }
    const T& GetPrev(NiTListIterator& kPos) const
    {
        if (!kPos)
            return Empty();
        Item* pkItem = static_cast<Item*>(kPos);
        kPos = pkItem->m_pkPrev;
        return pkItem->m_element;
    }

    // The first node from kStart (the head when null) holding the element.
    NiTListIterator FindPos(const T& element, NiTListIterator kStart = nullptr) const
    {
        Item* pkItem = kStart ? static_cast<Item*>(kStart) : this->m_pkHead;
        for (; pkItem; pkItem = pkItem->m_pkNext)
            if (pkItem->m_element == element)
                return pkItem;
        return nullptr;
    }

    // The last node holding the element, searched from the tail.
    NiTListIterator FindPosFromTail(const T& element) const
    {
        for (Item* pkItem = this->m_pkTail; pkItem; pkItem = pkItem->m_pkPrev)
            if (pkItem->m_element == element)
                return pkItem;
        return nullptr;
    }

    T RemoveHead()
    {
        if (!this->m_pkHead)
            return T();
        // RemovePos advances the position it is given, so it gets a local copy and not m_pkHead
        // itself.
        NiTListIterator kPos = this->m_pkHead;
        return RemovePos(kPos);
    }

    T RemoveTail()
    {
        if (!this->m_pkTail)
            return T();
        NiTListIterator kPos = this->m_pkTail;
        return RemovePos(kPos);
    }

    // Unlinks and deletes the first node holding the element; nothing when absent.
    void Remove(const T& element)
    {
        NiTListIterator kPos = FindPos(element);
        if (kPos)
            RemovePos(kPos);
    }

    // Removes the node at kPos and returns its element; kPos moves to the next node.
    T RemovePos(NiTListIterator& kPos)
    {
        Item* pkItem = static_cast<Item*>(kPos);
        if (!pkItem)
            return T();
        // A single node is both head and tail and is handled here, leaving both null; the tail
        // branch can therefore count on a predecessor.
        if (pkItem == this->m_pkHead)
        {
            this->m_pkHead = pkItem->m_pkNext;
            if (this->m_pkHead)
                this->m_pkHead->m_pkPrev = nullptr;
            else
                this->m_pkTail = nullptr;
        }
        else if (pkItem == this->m_pkTail)
        {
            this->m_pkTail = pkItem->m_pkPrev;
            this->m_pkTail->m_pkNext = nullptr;
        }
        else
        {
            pkItem->m_pkPrev->m_pkNext = pkItem->m_pkNext;
            pkItem->m_pkNext->m_pkPrev = pkItem->m_pkPrev;
        }
        // The link must be read before DeleteItem. Removing B from A, B, C leaves kPos at C, so a
        // loop that advanced again would skip C; removing C leaves kPos null.
        kPos = pkItem->m_pkNext;
        // This copy keeps a counted element alive until it has been returned, since DeleteItem
        // drops the node's own reference.
        T element = pkItem->m_element;
        DeleteItem(pkItem);
        this->m_uiCount--;
        return element;
    }

protected:
    Item* NewItem() override
    {
        void* pvNode = TAlloc::Allocate();
        if (!pvNode)
            return nullptr;
        // Placement new builds a real T in the raw node, so the caller's assignment to m_element
        // replaces a valid empty value.
        return new (pvNode) Item{nullptr, nullptr, T()};
    }

    // A counted element is released before the node goes back to the pool.
    void DeleteItem(Item* pkItem) override
    {
        pkItem->m_element = T();
        pkItem->~Item();
        TAlloc::Deallocate(pkItem);
    }

    static const T& Empty()
    {
        static const T s_kEmpty{};
        return s_kEmpty;
    }
};

template <class T>
class NiTPointerList : public NiTPointerListBase<NiTDefaultAllocator<T>, T>
{};
