#pragma once
// How the engine's containers get their element blocks: plain values from NiMemAlloc, moved
// with memcpy; objects (counted pointers, fixed strings) constructed in a block that keeps
// its element count in front.
#include "engine/system/NiMemObject.h"

#include <cstring>
#include <new>
#include <type_traits>

template <class T>
class NiTMallocInterface
{
public:
    static constexpr bool ms_bObjects = false;

    // A zeroed block of uiNumElements entries (null for 0 or when out of memory).
    static T* Allocate(size_t stNumElements)
    {
        static_assert(std::is_trivially_copyable_v<T>, "plain values only");
        if (stNumElements == 0)
            return nullptr;
        T* p = static_cast<T*>(NiMemAlloc(sizeof(T) * stNumElements));
        if (p)
            std::memset(static_cast<void*>(p), 0, sizeof(T) * stNumElements);
        return p;
    }
    static void Deallocate(T* pArray) { NiMemFree(pArray); }
};

template <class T>
class NiTNewInterface
{
public:
    static constexpr bool ms_bObjects = true;

    // uiNumElements default-constructed entries after a header holding their count.
    static T* Allocate(size_t stNumElements)
    {
        if (stNumElements == 0)
            return nullptr;
        unsigned char* pcBlock = static_cast<unsigned char*>(NiMemAlloc(kHeader + sizeof(T) * stNumElements));
        if (!pcBlock)
            return nullptr;
        std::memcpy(pcBlock, &stNumElements, sizeof(size_t));
        T* pArray = reinterpret_cast<T*>(pcBlock + kHeader);
        for (size_t i = 0; i < stNumElements; i++)
            new (&pArray[i]) T();
        return pArray;
    }

    // Releases the elements from the last to the first, then the block.
    static void Deallocate(T* pArray)
    {
        if (!pArray)
            return;
        unsigned char* pcBlock = reinterpret_cast<unsigned char*>(pArray) - kHeader;
        size_t stNumElements;
        std::memcpy(&stNumElements, pcBlock, sizeof(size_t));
        for (size_t i = stNumElements; i-- > 0;)
            pArray[i].~T();
        NiMemFree(pcBlock);
    }

private:
    static constexpr size_t kHeader = alignof(T) > NI_MEM_DEFAULT_ALIGNMENT ? alignof(T) : NI_MEM_DEFAULT_ALIGNMENT;
};

// Whether a container entry counts as empty: zero for plain values, a null handle for
// pointer-like objects.
template <class T>
inline bool NiTIsEmptyEntry(const T& kValue)
{
    if constexpr (std::is_scalar_v<T>)
        return kValue == T();
    else
        return !kValue;
}
