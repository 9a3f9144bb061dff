#pragma once
// A shared pool of deferred tasks of one class. Tasks are made in blocks (8, 16, 32 ... as the
// pool grows), recycled through a free set and deleted only with the pool. Taking and
// returning lock the pool, since task-manager threads return tasks while the main thread
// takes them. The pool holds a reference of its own on every task, so that no counted holder
// ever deletes one.
#include "engine/system/NiCriticalSection.h"

#include <vector>

template <class TASK>
class NiTTaskPool
{
public:
    explicit NiTTaskPool(unsigned int uiFirstBlockSize)
        : m_uiFirstBlockSize(uiFirstBlockSize ? uiFirstBlockSize : 1), m_uiNextBlockSize(m_uiFirstBlockSize)
    {}
    ~NiTTaskPool() { PurgeAllTasks(); }
    NiTTaskPool(const NiTTaskPool&) = delete;
    NiTTaskPool& operator=(const NiTTaskPool&) = delete;

    // A free task, making a new block when none is left: the first of the free set, whose
    // place the last one takes.
    TASK* GetTask()
    {
        m_kLock.Lock();
        if (m_kFree.empty())
            AddBlock();
        TASK* pkTask = m_kFree.front();
        m_kFree.front() = m_kFree.back();
        m_kFree.pop_back();
        m_kLock.Unlock();
        return pkTask;
    }

    void ReturnTask(TASK* pkTask)
    {
        if (!pkTask)
            return;
        m_kLock.Lock();
        m_kFree.push_back(pkTask);
        m_kLock.Unlock();
    }

    // Tasks made so far and tasks free now.
    unsigned int GetMadeCount() const { return m_uiMade; }
    unsigned int GetFreeCount()
    {
        m_kLock.Lock();
        unsigned int uiFree = static_cast<unsigned int>(m_kFree.size());
        m_kLock.Unlock();
        return uiFree;
    }

    // Empties the free set and deletes every block; the next block is the first size again.
    void PurgeAllTasks()
    {
        m_kLock.Lock();
        m_kFree.clear();
        for (TASK* pkBlock : m_kBlocks)
            delete[] pkBlock;
        m_kBlocks.clear();
        m_uiMade = 0;
        m_uiNextBlockSize = m_uiFirstBlockSize;
        m_kLock.Unlock();
    }

private:
    void AddBlock()
    {
        const unsigned int uiSize = m_uiNextBlockSize;
        TASK* pkBlock = new TASK[uiSize];
        m_kBlocks.push_back(pkBlock);
        for (unsigned int i = 0; i < uiSize; i++)
        {
            pkBlock[i].IncRefCount();
            m_kFree.push_back(&pkBlock[i]);
        }
        m_uiMade += uiSize;
        m_uiNextBlockSize = uiSize * 2;
    }

    NiCriticalSection m_kLock;
    std::vector<TASK*> m_kBlocks;
    std::vector<TASK*> m_kFree;
    const unsigned int m_uiFirstBlockSize;
    unsigned int m_uiNextBlockSize;
    unsigned int m_uiMade = 0;
};
