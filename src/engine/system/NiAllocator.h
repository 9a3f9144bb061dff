#pragma once
// The interface every engine memory request goes through. The allocator is told the kind of
// event with each request so that one implementation can pick its strategy per kind.
#include <cstddef>
#include <cstdint>

enum NiMemEventType : uint32_t
{
    NI_UNKNOWN = 0,
    NI_OPER_NEW = 1,
    NI_OPER_NEW_ARRAY = 2,
    NI_OPER_DELETE = 3,
    NI_OPER_DELETE_ARRAY = 4,
    NI_MALLOC = 5,
    NI_REALLOC = 6,
    NI_ALIGNEDMALLOC = 7,
    NI_ALIGNEDREALLOC = 8,
    NI_FREE = 9,
    NI_ALIGNEDFREE = 10
};

// The default alignment of engine memory. On x86-64 every block is aligned to 16 bytes, as
// the system heap and the vector units expect; the size prefix in front of a block takes a
// whole alignment unit so that the returned pointer keeps the alignment.
#if defined(__x86_64__) || defined(_M_X64) || defined(__aarch64__)
constexpr size_t NI_MEM_DEFAULT_ALIGNMENT = 16;
#else
constexpr size_t NI_MEM_DEFAULT_ALIGNMENT = 4;
#endif
constexpr size_t NI_MEM_PREFIX_SIZE = NI_MEM_DEFAULT_ALIGNMENT;

// "Size unknown" as the releasing calls pass it.
constexpr size_t NI_MEM_SIZE_UNKNOWN = static_cast<size_t>(-1);

class NiAllocator
{
public:
    virtual ~NiAllocator() = default;

    virtual void* Allocate(size_t& stSizeInBytes, size_t& stAlignment, NiMemEventType eEventType,
                           bool bProvideAccurateSizeOnDeallocate, const char* pcFile, int iLine,
                           const char* pcFunction) = 0;
    virtual void Deallocate(void* pvMemory, NiMemEventType eEventType, size_t stSizeInBytes) = 0;
    virtual void* Reallocate(void* pvMemory, size_t& stSizeInBytes, size_t& stAlignment, NiMemEventType eEventType,
                             bool bProvideAccurateSizeOnDeallocate, size_t stSizeCurrent, const char* pcFile, int iLine,
                             const char* pcFunction) = 0;
    virtual bool NoteAllocation(const void* pvMemory, size_t stSizeInBytes, NiMemEventType eEventType,
                                const char* pcFile, int iLine, const char* pcFunction) = 0;
    virtual bool NoteRelease(const void* pvMemory, NiMemEventType eEventType) = 0;
    virtual bool Annotate(const char* pcKind, const char* pcClassifier, const char* pcText) = 0;
    virtual void Initialize() = 0;
    virtual void Shutdown() = 0;
    virtual bool CheckAddress(const void* pvMemory) = 0;
};
