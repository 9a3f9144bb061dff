#pragma once
// Shared vertex buffers of one layout (sets of blocks, each block handing out chips from its
// fill level up) and the dynamic buffers streamed with discard and no-overwrite locks. Block
// and chip records come from two process-wide pools refilled 32 records at a time. Everything
// here runs under the geometry groups' lock.
#include "engine/dx9/NiVBChip.h"
#include "platform/d3d9/D3D9.h"

#include <cstdint>
#include <vector>

class NiVBSet;

class NiVBBlock
{
public:
    // None when the free space above the fill level is below the size.
    NiVBChip* AllocateChip(unsigned int uiBytes);
    // Answers the chip's size (0 for an empty entry).
    unsigned int FreeChip(unsigned int uiIndex);

    NiVBSet* GetSet() const { return m_pkSet; }
    unsigned int GetIndex() const { return m_uiIndex; }
    IDirect3DVertexBuffer9* GetVB() const { return m_pkVB; }
    unsigned int GetSize() const { return m_uiSize; }
    unsigned int GetFillLevel() const { return m_uiFillLevel; }
    unsigned int GetFreeAbove() const { return m_uiFreeAbove; }
    unsigned int GetTotalFree() const { return m_uiTotalFree; }

    NiVBSet* m_pkSet = nullptr;
    unsigned int m_uiIndex = 0;
    IDirect3DVertexBuffer9* m_pkVB = nullptr;
    unsigned int m_uiSize = 0;
    uint32_t m_uiFVF = 0;
    uint32_t m_uiFlags = 0;
    uint32_t m_uiUsage = 0;
    D3DPOOL m_ePool = D3DPOOL_MANAGED;
    unsigned int m_uiFillLevel = 0;
    unsigned int m_uiFreeAbove = 0;
    unsigned int m_uiTotalFree = 0;
    std::vector<NiVBChip*> m_kChips;
    NiVBBlock* m_pkNext = nullptr;
    NiVBBlock* m_pkPrev = nullptr;
};

class NiVBSet
{
public:
    enum
    {
        SOFTWARE_VP = 0x80000000,
        EXACT_SIZE = 0x10000000,
        DEFAULT_BLOCK_SIZE = 65536,
        FREE_LIST_THRESHOLD = 128
    };

    static NiVBSet* Create(unsigned int uiBlockSize, IDirect3DDevice9* pkDevice, uint32_t uiKey, uint32_t uiFlags);
    // Releases every block's buffer and the device.
    ~NiVBSet();
    NiVBSet(const NiVBSet&) = delete;
    NiVBSet& operator=(const NiVBSet&) = delete;

    // A chip from the best-fitting block of the free list, or from a new block (always a new one
    // when bNewBlock); null when no buffer can be made.
    NiVBChip* AllocateChip(unsigned int uiBytes, bool bNewBlock);
    void FreeChip(unsigned int uiBlockIndex, unsigned int uiChipIndex);

    unsigned int GetBlockCount() const { return static_cast<unsigned int>(m_kBlocks.size()); }
    NiVBBlock* GetBlock(unsigned int uiIndex) const
    {
        return uiIndex < m_kBlocks.size() ? m_kBlocks[uiIndex] : nullptr;
    }
    // The blocks of the free list in order.
    std::vector<NiVBBlock*> GetFreeList() const;
    uint32_t GetUsage() const { return m_uiUsage; }

    // The record pools (freed by the geometry-group manager's destruction).
    static NiVBBlock* NewBlockRecord();
    static void FreeBlockRecord(NiVBBlock* pkBlock);
    static NiVBChip* NewChipRecord();
    static void FreeChipRecord(NiVBChip* pkChip);
    static void FreePools();
    static unsigned int GetPooledBlockRecords();
    static unsigned int GetPooledChipRecords();

protected:
    NiVBSet() = default;
    void Unlink(NiVBBlock* pkBlock);
    void InsertSorted(NiVBBlock* pkBlock);
    void DestroyBlock(NiVBBlock* pkBlock);

    uint32_t m_uiKey = 0;
    uint32_t m_uiFlags = 0;
    unsigned int m_uiBlockSize = DEFAULT_BLOCK_SIZE;
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    uint32_t m_uiUsage = D3DUSAGE_WRITEONLY;
    D3DPOOL m_ePool = D3DPOOL_MANAGED;
    std::vector<NiVBBlock*> m_kBlocks;
    NiVBBlock* m_pkFreeHead = nullptr;
    unsigned int m_uiThreshold = FREE_LIST_THRESHOLD;
};

class NiVBDynamicSet
{
public:
    static NiVBDynamicSet* Create(unsigned int uiSize, IDirect3DDevice9* pkDevice, uint32_t uiFVF);
    ~NiVBDynamicSet();
    NiVBDynamicSet(const NiVBDynamicSet&) = delete;
    NiVBDynamicSet& operator=(const NiVBDynamicSet&) = delete;

    // The buffer and where to write n bytes in it: appended with D3DLOCK_NOOVERWRITE while they
    // fit, else from offset 0 with D3DLOCK_DISCARD (always when bDiscard). A request larger than
    // the buffer makes a new one, of twice the size or of the request rounded when that is larger.
    // Null when the buffer cannot be made.
    IDirect3DVertexBuffer9* Allocate(unsigned int uiBytes, unsigned int& uiOffset, uint32_t& uiLockFlags, bool bDiscard,
                                     bool bSoftwareVP);

    // Multiples of 16 stay; other sizes become the next lower multiple of 16 plus 32.
    static unsigned int RoundSize(unsigned int uiBytes);
    unsigned int GetSize() const { return m_uiSize; }
    IDirect3DVertexBuffer9* GetVB() const { return m_pkVB; }

protected:
    NiVBDynamicSet() = default;

    uint32_t m_uiFVF = 0;
    unsigned int m_uiSize = 0;
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    IDirect3DVertexBuffer9* m_pkVB = nullptr;
    unsigned int m_uiCurrOffset = 0;
};
