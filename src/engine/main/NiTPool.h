#pragma once
// A pool of reusable objects made in blocks.
#include "engine/main/NiTCollection.h"
#include "engine/main/NiTSet.h"

template <class T>
class NiTObjectPool : public NiMemObject
{
public:
    explicit NiTObjectPool(unsigned int uiBlockSize = 32) : m_uiBlockSize(uiBlockSize ? uiBlockSize : 1) {}
    ~NiTObjectPool() { PurgeAllObjects(); }
    NiTObjectPool(const NiTObjectPool&) = delete;
    NiTObjectPool& operator=(const NiTObjectPool&) = delete;

    // A free object, making a new block when none is left; null when out of memory.
    T* GetFreeObject()
    {
        if (m_kFreeObjects.GetSize() == 0 && !CreateNewObjects())
            return nullptr;
        unsigned int uiLast = m_kFreeObjects.GetSize() - 1;
        T* pkObject = m_kFreeObjects.GetAt(uiLast);
        m_kFreeObjects.RemoveAt(uiLast);
        return pkObject;
    }

    void ReleaseObject(T* pkObject)
    {
        if (pkObject)
            m_kFreeObjects.Add(pkObject);
    }

    unsigned int GetNumFreeObjects() const { return m_kFreeObjects.GetSize(); }
    unsigned int GetNumBlocks() const { return m_kBlocks.GetSize(); }

    // Clears the free set, deletes every block of objects and frees the free set's buffer.
    void PurgeAllObjects()
    {
        m_kFreeObjects.RemoveAll();
        for (unsigned int i = 0; i < m_kBlocks.GetSize(); i++)
            NiTNewInterface<T>::Deallocate(m_kBlocks.GetAt(i));
        m_kBlocks.RemoveAll();
        m_kBlocks.Realloc();
        m_kFreeObjects.Realloc();
    }

protected:
    bool CreateNewObjects()
    {
        T* pkBlock = NiTNewInterface<T>::Allocate(m_uiBlockSize);
        if (!pkBlock)
            return false;
        m_kBlocks.Add(pkBlock);
        for (unsigned int i = m_uiBlockSize; i-- > 0;)
            m_kFreeObjects.Add(&pkBlock[i]);
        return true;
    }

    NiTPrimitiveSet<T*> m_kFreeObjects;
    NiTPrimitiveSet<T*> m_kBlocks;
    unsigned int m_uiBlockSize;
};
