/*
 * Finds a value by reducing its key to a bucket number and walking that bucket's chain with
 * IsKeysEqual. SetAt, GetAt, RemoveAt and GetNext all go through KeyToHashIndex, so an override
 * must give equal keys the same index, below m_uiHashSize. The derived class supplies the nodes,
 * may override SetValue and ClearValue to own its keys, and must call RemoveAll in its destructor.
 * The table never grows, so chains lengthen as entries are added.
 */
#pragma once
// Chained hash map: a fixed bucket array, each chain newest first, nodes from an allocator
// policy.
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

typedef void* NiTMapIterator;

template <class TKEY, class TVAL>
struct NiTMapItem
{
    NiTMapItem* m_pkNext;
    TKEY m_key;
    TVAL m_val;
};

// The bucket number of a pointer or integer key: its value as an unsigned 32-bit number.
// A handle that converts to a text (a fixed string) counts by its pointer.
template <class TKEY>
inline uint32_t NiTMapKeyValue(const TKEY& key)
{
    // Only the low 32 bits of a pointer count, and a negative integer wraps: -1 becomes
    // 4294967295, which lands in bucket 6 of 37. Keys that collide here are still told apart by
    // IsKeysEqual.
    if constexpr (std::is_pointer_v<TKEY>)
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key));
    else if constexpr (std::is_arithmetic_v<TKEY> || std::is_enum_v<TKEY>)
        return static_cast<uint32_t>(key);
    else
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(static_cast<const char*>(key)));
}

template <class TAlloc, class TKEY, class TVAL>
class NiTMapBase : public NiMemObject
{
public:
    typedef NiTMapItem<TKEY, TVAL> Item;

    // A size of 0 is raised to 1 so that the modulo in KeyToHashIndex has a divisor. If the table
    // cannot be allocated the size becomes 0, and the map then stores and finds nothing.
    explicit NiTMapBase(unsigned int uiHashSize = 37) : m_uiHashSize(uiHashSize ? uiHashSize : 1), m_uiCount(0)
    {
        m_ppkHashTable = static_cast<Item**>(NiMemAlloc(sizeof(Item*) * m_uiHashSize));
        if (m_ppkHashTable)
            std::memset(m_ppkHashTable, 0, sizeof(Item*) * m_uiHashSize);
        else
            m_uiHashSize = 0;
    }
    virtual ~NiTMapBase() { NiMemFree(m_ppkHashTable); } // the derived map empties itself
    NiTMapBase(const NiTMapBase&) = delete;
    NiTMapBase& operator=(const NiTMapBase&) = delete;

    unsigned int GetCount() const { return m_uiCount; }
    bool IsEmpty() const { return m_uiCount == 0; }
    unsigned int GetHashSize() const { return m_uiHashSize; }

    // Overwrites the value of a present key; otherwise a new node goes to the front of the
    // key's chain.
    void SetAt(TKEY key, TVAL val)
    {
        if (!m_uiHashSize)
            return;
        unsigned int uiIndex = KeyToHashIndex(key);
        for (Item* pkItem = m_ppkHashTable[uiIndex]; pkItem; pkItem = pkItem->m_pkNext)
        {
            if (IsKeysEqual(pkItem->m_key, key))
            {
                pkItem->m_val = val;
                return;
            }
        }
        Item* pkItem = NewItem();
        if (!pkItem)
            return;
        // SetValue runs only for a new node; the overwrite above keeps the stored key and replaces
        // just the value.
        SetValue(pkItem, key, val);
        pkItem->m_pkNext = m_ppkHashTable[uiIndex];
        m_ppkHashTable[uiIndex] = pkItem;
        m_uiCount++;
    }

    bool GetAt(TKEY key, TVAL& val) const
    {
        if (!m_uiHashSize)
            return false;
        for (Item* pkItem = m_ppkHashTable[KeyToHashIndex(key)]; pkItem; pkItem = pkItem->m_pkNext)
        {
            if (IsKeysEqual(pkItem->m_key, key))
            {
                val = pkItem->m_val;
                return true;
            }
        }
        return false;
    }

    bool RemoveAt(TKEY key)
    {
        if (!m_uiHashSize)
            return false;
        Item** ppkLink = &m_ppkHashTable[KeyToHashIndex(key)];
        // ppkLink is the address of the pointer that leads to pkItem, either the bucket slot or
        // the previous node's link, so one assignment unlinks a node at the front or further down.
        for (Item* pkItem = *ppkLink; pkItem; ppkLink = &pkItem->m_pkNext, pkItem = *ppkLink)
        {
            if (IsKeysEqual(pkItem->m_key, key))
            {
                *ppkLink = pkItem->m_pkNext;
                ClearValue(pkItem);
                DeleteItem(pkItem);
                m_uiCount--;
                return true;
            }
        }
        return false;
    }

    void RemoveAll()
    {
        for (unsigned int i = 0; i < m_uiHashSize; i++)
        {
            Item* pkItem = m_ppkHashTable[i];
            while (pkItem)
            {
                Item* pkNext = pkItem->m_pkNext;
                ClearValue(pkItem);
                DeleteItem(pkItem);
                pkItem = pkNext;
            }
            m_ppkHashTable[i] = nullptr;
        }
        m_uiCount = 0;
    }

    // Iteration in bucket order, then chain order.
    NiTMapIterator GetFirstPos() const
    {
        for (unsigned int i = 0; i < m_uiHashSize; i++)
            if (m_ppkHashTable[i])
                return m_ppkHashTable[i];
        return nullptr;
    }

    // kPos already stands on the following node when the pair is handed out, so the entry just
    // returned may be removed before the next call, but the following one may not.
    void GetNext(NiTMapIterator& kPos, TKEY& key, TVAL& val) const
    {
        Item* pkItem = static_cast<Item*>(kPos);
        if (!pkItem)
            return;
        key = pkItem->m_key;
        val = pkItem->m_val;
        if (pkItem->m_pkNext)
        {
            kPos = pkItem->m_pkNext;
            return;
        }
        // The chain is used up, so search the later buckets. With 37 buckets and keys 3, 40 and 5
        // added in that order, 3 and 40 share bucket 3 and the walk gives 40, 3, 5.
        for (unsigned int i = KeyToHashIndex(pkItem->m_key) + 1; i < m_uiHashSize; i++)
        {
            if (m_ppkHashTable[i])
            {
                kPos = m_ppkHashTable[i];
                return;
            }
        }
        kPos = nullptr;
    }

protected:
    virtual unsigned int KeyToHashIndex(TKEY key) const { return NiTMapKeyValue(key) % m_uiHashSize; }
    virtual bool IsKeysEqual(TKEY key1, TKEY key2) const { return key1 == key2; }
    virtual void SetValue(Item* pkItem, TKEY key, TVAL val)
    {
        pkItem->m_key = key;
        pkItem->m_val = val;
    }
    // Per-node hook before a node is deleted.
    virtual void ClearValue(Item*) {}
    virtual Item* NewItem() = 0;
    virtual void DeleteItem(Item* pkItem) = 0;

    unsigned int m_uiHashSize;
    Item** m_ppkHashTable;
    unsigned int m_uiCount;
};
