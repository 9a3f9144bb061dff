/*
 * Cuts vertex buffers into chips in two ways. A NiVBSet keeps blocks, each with one buffer filled
 * from the bottom up, and a list of blocks with room, sorted by the space above their fill level;
 * allocating and freeing take a block out of the list, change it and put it back in order, and a
 * block left with no chips is destroyed. A NiVBDynamicSet keeps one buffer that it fills piece by
 * piece and starts over when full. Block and chip records come from two pools shared by all sets.
 * Nothing here locks, so callers must not run these functions at the same time.
 */
#include "engine/dx9/NiVBSet.h"

#include <algorithm>
#include <memory>

namespace
{
// Records handed out in batches of 32 and kept for reuse until the pools are freed.
template <class T>
class VBSetRecordPool
{
public:
    T* Take()
    {
        if (m_kFree.empty())
        {
            // Each batch is an array of its own, so records keep their address when the list of
            // batches grows.
            m_kBatches.emplace_back(new T[32]);
            // Pushed from 31 down to 0 so that record 0 is taken first.
            for (int i = 31; i >= 0; i--)
                m_kFree.push_back(&m_kBatches.back()[i]);
        }
        // The record is reset before it is handed out, so no links, sizes or chips of its last use
        // remain.
        T* pkRecord = m_kFree.back();
        m_kFree.pop_back();
        *pkRecord = T();
        return pkRecord;
    }
    // A record may be given back once per Take; a second time would put it in the list twice and
    // hand it to two users.
    void Give(T* pkRecord) { m_kFree.push_back(pkRecord); }
    // The batches own the records, so this also destroys records still in use: every set must be
    // gone before FreePools is called.
    void Clear()
    {
        m_kFree.clear();
        m_kBatches.clear();
    }
    // Counts free records only: 31 after the first Take from an empty pool.
    unsigned int Pooled() const { return static_cast<unsigned int>(m_kFree.size()); }

private:
    std::vector<std::unique_ptr<T[]>> m_kBatches;
    std::vector<T*> m_kFree;
};

VBSetRecordPool<NiVBBlock>& VBSetBlockPool()
{
    static VBSetRecordPool<NiVBBlock> s_kPool;
    return s_kPool;
}

VBSetRecordPool<NiVBChip>& VBSetChipPool()
{
    static VBSetRecordPool<NiVBChip> s_kPool;
    return s_kPool;
}
} // namespace

NiVBBlock* NiVBSet::NewBlockRecord()
{
    return VBSetBlockPool().Take();
}
void NiVBSet::FreeBlockRecord(NiVBBlock* pkBlock)
{
    VBSetBlockPool().Give(pkBlock);
}
NiVBChip* NiVBSet::NewChipRecord()
{
    return VBSetChipPool().Take();
}
void NiVBSet::FreeChipRecord(NiVBChip* pkChip)
{
    VBSetChipPool().Give(pkChip);
}
void NiVBSet::FreePools()
{
    VBSetBlockPool().Clear();
    VBSetChipPool().Clear();
}
unsigned int NiVBSet::GetPooledBlockRecords()
{
    return VBSetBlockPool().Pooled();
}
unsigned int NiVBSet::GetPooledChipRecords()
{
    return VBSetChipPool().Pooled();
}

//------------------------------------------------------------------------------------------------

NiVBChip* NiVBBlock::AllocateChip(unsigned int uiBytes)
{
    // Only the space above the fill level counts. Holes left by chips freed lower down are not
    // reused until the fill level drops below them.
    if (m_uiFreeAbove < uiBytes)
        return nullptr;
    NiVBChip* pkChip = NiVBSet::NewChipRecord();
    pkChip->m_pkBlock = this;
    pkChip->m_pkVB = m_pkVB;
    pkChip->m_uiOffset = m_uiFillLevel;
    pkChip->m_uiSize = uiBytes;
    m_uiFillLevel += uiBytes;
    m_uiFreeAbove -= uiBytes;
    m_uiTotalFree -= uiBytes;
    // The index is the chip's slot in the array. Freed slots stay as null, so the other chips keep
    // their indices.
    pkChip->m_uiIndex = static_cast<unsigned int>(m_kChips.size());
    m_kChips.push_back(pkChip);
    return pkChip;
}

unsigned int NiVBBlock::FreeChip(unsigned int uiIndex)
{
    if (uiIndex >= m_kChips.size() || !m_kChips[uiIndex])
        return 0;
    NiVBChip* pkChip = m_kChips[uiIndex];
    const unsigned int uiBytes = pkChip->m_uiSize;
    // Only freeing the topmost chip lowers the fill level. With chips at 0-300, 300-500 and
    // 500-900 in a block of 1000, freeing the middle one leaves the level at 900; freeing the last
    // one then drops it to 300 and leaves 700 bytes above.
    if (pkChip->m_uiOffset + uiBytes == m_uiFillLevel)
    {
        m_uiFillLevel = 0;
        // Chips are added at the fill level, so offsets rise with the index and every slot after
        // the topmost chip is already null; the earlier ones are enough to find the new level.
        for (unsigned int i = 0; i < uiIndex; i++)
        {
            if (m_kChips[i])
                m_uiFillLevel = std::max(m_uiFillLevel, m_kChips[i]->m_uiOffset + m_kChips[i]->m_uiSize);
        }
    }
    m_uiTotalFree += uiBytes;
    m_uiFreeAbove = m_uiSize - m_uiFillLevel;
    m_kChips[uiIndex] = nullptr;
    NiVBSet::FreeChipRecord(pkChip);
    return uiBytes;
}

//------------------------------------------------------------------------------------------------

NiVBSet* NiVBSet::Create(unsigned int uiBlockSize, IDirect3DDevice9* pkDevice, uint32_t uiKey, uint32_t uiFlags)
{
    NiVBSet* pkSet = new NiVBSet;
    pkSet->m_uiBlockSize = uiBlockSize;
    pkSet->m_pkD3DDevice = pkDevice;
    // The set holds its own device reference until its destructor, so it does not depend on the
    // group's.
    if (pkDevice)
        pkDevice->AddRef();
    pkSet->m_uiKey = uiKey;
    pkSet->m_uiFlags = uiFlags;
    pkSet->m_uiUsage =
        (uiFlags & SOFTWARE_VP) ? (D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING) : D3DUSAGE_WRITEONLY;
    return pkSet;
}

NiVBSet::~NiVBSet()
{
    for (NiVBBlock* pkBlock : m_kBlocks)
    {
        // Chips still in use go back to the pool too, so pointers to them must not be used after
        // the set is deleted.
        for (NiVBChip* pkChip : pkBlock->m_kChips)
        {
            if (pkChip)
                FreeChipRecord(pkChip);
        }
        if (pkBlock->m_pkVB)
            pkBlock->m_pkVB->Release();
        FreeBlockRecord(pkBlock);
    }
    m_kBlocks.clear();
    if (m_pkD3DDevice)
        m_pkD3DDevice->Release();
}

std::vector<NiVBBlock*> NiVBSet::GetFreeList() const
{
    std::vector<NiVBBlock*> kList;
    for (NiVBBlock* pkBlock = m_pkFreeHead; pkBlock; pkBlock = pkBlock->m_pkNext)
        kList.push_back(pkBlock);
    return kList;
}

void NiVBSet::Unlink(NiVBBlock* pkBlock)
{
    // A block without a predecessor is either the head or not in the list at all. This works
    // because the links are set to null on leaving, and it lets FreeChip unlink a block without
    // knowing whether it was listed.
    if (pkBlock->m_pkPrev)
        pkBlock->m_pkPrev->m_pkNext = pkBlock->m_pkNext;
    else if (m_pkFreeHead == pkBlock)
        m_pkFreeHead = pkBlock->m_pkNext;
    else
        return; // not in the list
    if (pkBlock->m_pkNext)
        pkBlock->m_pkNext->m_pkPrev = pkBlock->m_pkPrev;
    pkBlock->m_pkNext = pkBlock->m_pkPrev = nullptr;
}

void NiVBSet::InsertSorted(NiVBBlock* pkBlock)
{
    NiVBBlock* pkPrev = nullptr;
    NiVBBlock* pkNext = m_pkFreeHead;
    // Ascending order, with a block placed after those of equal space: 250 goes between 100 and
    // 400.
    while (pkNext && pkNext->m_uiFreeAbove <= pkBlock->m_uiFreeAbove)
    {
        pkPrev = pkNext;
        pkNext = pkNext->m_pkNext;
    }
    pkBlock->m_pkPrev = pkPrev;
    pkBlock->m_pkNext = pkNext;
    if (pkPrev)
        pkPrev->m_pkNext = pkBlock;
    else
        m_pkFreeHead = pkBlock;
    if (pkNext)
        pkNext->m_pkPrev = pkBlock;
}

NiVBChip* NiVBSet::AllocateChip(unsigned int uiBytes, bool bNewBlock)
{
    if (uiBytes == 0)
        return nullptr;
    NiVBBlock* pkBlock = nullptr;
    if (!bNewBlock)
    {
        for (NiVBBlock* pkCandidate = m_pkFreeHead; pkCandidate; pkCandidate = pkCandidate->m_pkNext)
        {
            // The list is sorted by this space, so the first block that fits is also the one with
            // the least room to spare.
            if (pkCandidate->m_uiFreeAbove >= uiBytes)
            {
                pkBlock = pkCandidate;
                // Taken out before the chip is cut, because that changes the space the list is
                // sorted by.
                Unlink(pkBlock);
                break;
            }
        }
    }
    if (!pkBlock)
    {
        // With a block size of 65536, a request for 3200 bytes makes a buffer of 65536 and one for
        // 100000 makes 100000; under EXACT_SIZE the buffer is as long as the request.
        const unsigned int uiSize = (m_uiFlags & EXACT_SIZE) ? uiBytes : std::max(uiBytes, m_uiBlockSize);
        IDirect3DVertexBuffer9* pkVB = nullptr;
        if (!m_pkD3DDevice ||
            FAILED(m_pkD3DDevice->CreateVertexBuffer(uiSize, m_uiUsage, m_uiKey, m_ePool, &pkVB, nullptr)) || !pkVB)
            return nullptr;
        pkBlock = NewBlockRecord();
        pkBlock->m_pkSet = this;
        // The block keeps the reference from the creation; DestroyBlock or the set's destructor
        // releases it.
        pkBlock->m_pkVB = pkVB;
        pkBlock->m_uiSize = uiSize;
        pkBlock->m_uiFVF = m_uiKey;
        pkBlock->m_uiFlags = m_uiFlags;
        pkBlock->m_uiUsage = m_uiUsage;
        pkBlock->m_ePool = m_ePool;
        pkBlock->m_uiFreeAbove = pkBlock->m_uiTotalFree = uiSize;
        pkBlock->m_uiIndex = static_cast<unsigned int>(m_kBlocks.size());
        m_kBlocks.push_back(pkBlock);
    }
    // Cannot fail for lack of room: the block was chosen or made with at least uiBytes free.
    NiVBChip* pkChip = pkBlock->AllocateChip(uiBytes);
    // A block with no more than the threshold left stays out of the list, which keeps searches
    // short; it returns when FreeChip lowers its fill level.
    if (pkBlock->m_uiFreeAbove > m_uiThreshold)
        InsertSorted(pkBlock);
    return pkChip;
}

void NiVBSet::DestroyBlock(NiVBBlock* pkBlock)
{
    // The last block takes the removed one's place in the array.
    const unsigned int uiIndex = pkBlock->m_uiIndex;
    // When the block is itself the last one, this assigns it to its own place and the pop removes
    // it.
    m_kBlocks[uiIndex] = m_kBlocks.back();
    m_kBlocks[uiIndex]->m_uiIndex = uiIndex;
    m_kBlocks.pop_back();
    if (pkBlock->m_pkVB)
        pkBlock->m_pkVB->Release();
    FreeBlockRecord(pkBlock);
}

void NiVBSet::FreeChip(unsigned int uiBlockIndex, unsigned int uiChipIndex)
{
    NiVBBlock* pkBlock = GetBlock(uiBlockIndex);
    if (!pkBlock)
        return;
    const unsigned int uiFreeBefore = pkBlock->m_uiFreeAbove;
    pkBlock->FreeChip(uiChipIndex);
    // Unchanged space means a hole below the fill level or an unknown chip. The block then keeps
    // its place in the order and cannot be empty, since its topmost chip is still there.
    if (pkBlock->m_uiFreeAbove == uiFreeBefore)
        return;
    // Must come before DestroyBlock, or the list would keep a record that is back in the pool.
    Unlink(pkBlock);
    if (pkBlock->m_uiTotalFree == pkBlock->m_uiSize)
        DestroyBlock(pkBlock);
    else
        InsertSorted(pkBlock);
}

//------------------------------------------------------------------------------------------------

unsigned int NiVBDynamicSet::RoundSize(unsigned int uiBytes)
{
    // 32 stays 32, while 20 becomes 16 + 32 = 48.
    return (uiBytes % 16 == 0) ? uiBytes : (uiBytes & ~15u) + 32;
}

NiVBDynamicSet* NiVBDynamicSet::Create(unsigned int uiSize, IDirect3DDevice9* pkDevice, uint32_t uiFVF)
{
    NiVBDynamicSet* pkSet = new NiVBDynamicSet;
    pkSet->m_uiSize = RoundSize(uiSize);
    pkSet->m_pkD3DDevice = pkDevice;
    if (pkDevice)
        pkDevice->AddRef();
    pkSet->m_uiFVF = uiFVF;
    return pkSet;
}

NiVBDynamicSet::~NiVBDynamicSet()
{
    if (m_pkVB)
        m_pkVB->Release();
    if (m_pkD3DDevice)
        m_pkD3DDevice->Release();
}

IDirect3DVertexBuffer9* NiVBDynamicSet::Allocate(unsigned int uiBytes, unsigned int& uiOffset, uint32_t& uiLockFlags,
                                                 bool bDiscard, bool bSoftwareVP)
{
    uiOffset = 0;
    uiLockFlags = D3DLOCK_DISCARD;
    if (m_uiSize < uiBytes)
    {
        if (m_pkVB)
        {
            // A caller must not keep using a buffer from an earlier call after this, since the
            // set's reference to it is gone.
            m_pkVB->Release();
            m_pkVB = nullptr;
        }
        // Twice as large at least: the largest request of a frame creeps up from frame to frame (a
        // batch of decals a few vertices longer), and each step would make a new buffer.
        m_uiSize = std::max(RoundSize(uiBytes), 2 * m_uiSize);
    }
    if (!m_pkVB)
    {
        const uint32_t uiUsage =
            D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | (bSoftwareVP ? D3DUSAGE_SOFTWAREPROCESSING : 0);
        if (!m_pkD3DDevice ||
            FAILED(m_pkD3DDevice->CreateVertexBuffer(m_uiSize, uiUsage, m_uiFVF, D3DPOOL_DEFAULT, &m_pkVB, nullptr)))
        {
            m_pkVB = nullptr;
            // The size stays as it was raised, and the next call tries the creation again.
            return nullptr;
        }
        m_uiCurrOffset = 0;
    }
    // With 1000 bytes, an offset of 800 and a request for 300, only 200 are left, so the piece
    // goes to 0 and the next one starts at 300. The offset never passes the size, so the
    // subtraction cannot wrap.
    if (bDiscard || m_uiSize - m_uiCurrOffset < uiBytes)
    {
        uiOffset = 0;
        m_uiCurrOffset = uiBytes;
        uiLockFlags = D3DLOCK_DISCARD;
    }
    else
    {
        uiOffset = m_uiCurrOffset;
        m_uiCurrOffset += uiBytes;
        // Promises Direct3D that data already handed to the device is left alone, so the lock need
        // not wait; this holds because the piece lies past all earlier ones.
        uiLockFlags = D3DLOCK_NOOVERWRITE;
    }
    // The first piece of a new buffer comes through the appending branch with offset 0 and is
    // turned into a discard here.
    if (uiOffset == 0)
        uiLockFlags = D3DLOCK_DISCARD;
    return m_pkVB;
}
