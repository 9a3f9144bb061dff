#pragma once
// The engine's standard allocator: blocks of up to NI_MEM_MAX_SMALL_BLOCK bytes with the
// default alignment come from a pool of fixed-size blocks, everything else from the aligned
// heap. Blocks whose size the releasing call will not state carry a size prefix.
#include "engine/system/NiAllocator.h"

constexpr size_t NI_MEM_MAX_SMALL_BLOCK = 256;
constexpr size_t NI_MEM_CHUNK_SIZE = 25600;

// What a size class of the small-block pool holds at the moment (diagnostics and tests).
struct NiSmallBlockClassInfo
{
    size_t stBlockSize = 0;
    unsigned int uiBlocksPerChunk = 0;
    unsigned int uiChunks = 0;
    unsigned int uiFreeBlocks = 0;
    bool bEmptyChunkKept = false;
};

class NiStandardAllocator : public NiAllocator
{
public:
    void* Allocate(size_t& stSizeInBytes, size_t& stAlignment, NiMemEventType eEventType,
                   bool bProvideAccurateSizeOnDeallocate, const char* pcFile, int iLine,
                   const char* pcFunction) override;
    void Deallocate(void* pvMemory, NiMemEventType eEventType, size_t stSizeInBytes) override;
    void* Reallocate(void* pvMemory, size_t& stSizeInBytes, size_t& stAlignment, NiMemEventType eEventType,
                     bool bProvideAccurateSizeOnDeallocate, size_t stSizeCurrent, const char* pcFile, int iLine,
                     const char* pcFunction) override;
    bool NoteAllocation(const void*, size_t, NiMemEventType, const char*, int, const char*) override { return false; }
    bool NoteRelease(const void*, NiMemEventType) override { return false; }
    bool Annotate(const char*, const char*, const char*) override { return true; }
    void Initialize() override;
    void Shutdown() override;
    bool CheckAddress(const void*) override { return true; }

    // Every size class keeps free, and makes now, up to 1/uiShare of the blocks it has out (0: one
    // free chunk at most, as at the start), so that a count of objects swinging above the count
    // of this call finds its blocks without a chunk made then.
    static void KeepFreeShare(unsigned int uiShare);

    // The size class that serves blocks of stBlockSize bytes (rounded up to the class size);
    // false when the pool does not exist or the size is not served by it.
    static bool GetSmallBlockClassInfo(size_t stBlockSize, NiSmallBlockClassInfo& kInfo);
};

// The runtime library's aligned heap.
void* NiAlignedMalloc(size_t stSize, size_t stAlignment);
void* NiAlignedRealloc(void* pvMemory, size_t stSize, size_t stAlignment);
void NiAlignedFree(void* pvMemory);
