#pragma once
// A process-wide pool of small objects made and dropped every frame: objects are built in
// blocks (the first of a given size, each next one twice as large) and freed only when the
// pool is destroyed; taking removes the first free object and moves the last free one into its
// place, giving back appends an object unless it is already free.
#include "engine/main/NiTArray.h"
#include "engine/system/NiMemObject.h"

template <class T>
class NiD3DObjectPool : public NiMemObject
{
public:
    explicit NiD3DObjectPool(unsigned int uiFirstBlock) : m_uiNextBlock(uiFirstBlock ? uiFirstBlock : 1) {}
    ~NiD3DObjectPool()
    {
        for (unsigned int i = 0; i < m_kBlocks.GetSize(); i++)
            delete[] m_kBlocks.GetAt(i);
    }
    NiD3DObjectPool(const NiD3DObjectPool&) = delete;
    NiD3DObjectPool& operator=(const NiD3DObjectPool&) = delete;

    T* Take()
    {
        if (m_kFree.GetSize() == 0)
            Grow();
        unsigned int uiLast = m_kFree.GetSize() - 1;
        T* pkObject = m_kFree.GetAt(0);
        T* pkLast = m_kFree.RemoveAt(static_cast<unsigned short>(uiLast));
        if (uiLast > 0)
            m_kFree.SetAt(0, pkLast);
        return pkObject;
    }
    void GiveBack(T* pkObject)
    {
        if (!pkObject)
            return;
        for (unsigned int i = 0; i < m_kFree.GetSize(); i++)
            if (m_kFree.GetAt(i) == pkObject)
                return;
        m_kFree.Add(pkObject);
    }
    unsigned int GetFreeCount() const { return m_kFree.GetSize(); }
    unsigned int GetBlockCount() const { return m_kBlocks.GetSize(); }

protected:
    void Grow()
    {
        T* pkBlock = new T[m_uiNextBlock];
        m_kBlocks.Add(pkBlock);
        for (unsigned int i = 0; i < m_uiNextBlock; i++)
            m_kFree.Add(&pkBlock[i]);
        m_uiNextBlock *= 2;
    }

    unsigned int m_uiNextBlock;
    NiTPrimitiveArray<T*> m_kFree{0, 8};
    NiTPrimitiveArray<T*> m_kBlocks{0, 4};
};
