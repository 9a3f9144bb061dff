#include "engine/main/NiTPointerAllocator.h"

#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiMemObject.h"

namespace
{
struct Node
{
    Node* m_pkNext;
    void* m_pvSecond;
    void* m_pvThird;
};
static_assert(sizeof(Node) == NiTPointerAllocator::NODE_SIZE);

Node* g_pkFreeList = nullptr;
Node* g_pkBlockList = nullptr;
unsigned int g_uiNumBlocks = 0;
unsigned int g_uiNumFree = 0;

// Made on first use and kept for the whole process, so that containers built or destroyed
// by other files' static objects always find it.
NiCriticalSection& PoolLock()
{
    static NiCriticalSection* s_pkLock = new NiCriticalSection;
    return *s_pkLock;
}

// A block more, its nodes put in front of the free list; false when no memory was had. Under the
// pool's lock.
bool AddBlock()
{
    Node* pkBlock = static_cast<Node*>(NiMemAlloc(sizeof(Node) * NiTPointerAllocator::BLOCK_NODES));
    if (!pkBlock)
        return false;
    // Node 0 links the blocks; the others go onto the free list.
    pkBlock[0].m_pkNext = g_pkBlockList;
    pkBlock[0].m_pvSecond = nullptr;
    pkBlock[0].m_pvThird = nullptr;
    g_pkBlockList = pkBlock;
    g_uiNumBlocks++;
    for (unsigned int i = 1; i < NiTPointerAllocator::BLOCK_NODES - 1; i++)
        pkBlock[i].m_pkNext = &pkBlock[i + 1];
    pkBlock[NiTPointerAllocator::BLOCK_NODES - 1].m_pkNext = g_pkFreeList;
    g_pkFreeList = &pkBlock[1];
    g_uiNumFree += NiTPointerAllocator::BLOCK_NODES - 1;
    return true;
}
} // namespace

void* NiTPointerAllocator::Allocate()
{
    NiCriticalSection& kLock = PoolLock();
    kLock.Lock();
    if (!g_pkFreeList && !AddBlock())
    {
        kLock.Unlock();
        return nullptr;
    }
    Node* pkNode = g_pkFreeList;
    g_pkFreeList = pkNode->m_pkNext;
    g_uiNumFree--;
    pkNode->m_pkNext = nullptr;
    pkNode->m_pvSecond = nullptr;
    pkNode->m_pvThird = nullptr;
    kLock.Unlock();
    return pkNode;
}

void NiTPointerAllocator::Deallocate(void* pvNode)
{
    if (!pvNode)
        return;
    NiCriticalSection& kLock = PoolLock();
    kLock.Lock();
    Node* pkNode = static_cast<Node*>(pvNode);
    pkNode->m_pvSecond = nullptr;
    pkNode->m_pkNext = g_pkFreeList;
    g_pkFreeList = pkNode;
    g_uiNumFree++;
    kLock.Unlock();
}

void NiTPointerAllocator::KeepFreeShare(unsigned int uiShare)
{
    NiCriticalSection& kLock = PoolLock();
    kLock.Lock();
    const unsigned int uiOut = g_uiNumBlocks * (BLOCK_NODES - 1) - g_uiNumFree;
    while (uiShare && g_uiNumFree < uiOut / uiShare && AddBlock())
    {}
    kLock.Unlock();
}

void NiTPointerAllocator::FreePool()
{
    NiCriticalSection& kLock = PoolLock();
    kLock.Lock();
    while (g_pkBlockList)
    {
        Node* pkNext = g_pkBlockList->m_pkNext;
        NiMemFree(g_pkBlockList);
        g_pkBlockList = pkNext;
    }
    g_pkFreeList = nullptr;
    g_uiNumBlocks = 0;
    g_uiNumFree = 0;
    kLock.Unlock();
}

unsigned int NiTPointerAllocator::GetNumBlocks()
{
    NiCriticalSection& kLock = PoolLock();
    kLock.Lock();
    unsigned int ui = g_uiNumBlocks;
    kLock.Unlock();
    return ui;
}

unsigned int NiTPointerAllocator::GetNumFreeNodes()
{
    NiCriticalSection& kLock = PoolLock();
    kLock.Lock();
    unsigned int ui = g_uiNumFree;
    kLock.Unlock();
    return ui;
}
