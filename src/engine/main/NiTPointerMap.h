#pragma once
// Hash map with pointer-sized keys and values over the shared node pool.
#include "engine/main/NiTMapBase.h"
#include "engine/main/NiTPointerAllocator.h"

#include <new>

template <class TKEY, class TVAL>
class NiTPointerMap : public NiTMapBase<NiTDefaultAllocator<TVAL>, TKEY, TVAL>
{
    using Base = NiTMapBase<NiTDefaultAllocator<TVAL>, TKEY, TVAL>;
    using Item = typename Base::Item;
    static_assert(sizeof(Item) <= NiTPointerAllocator::NODE_SIZE, "map nodes are three words");

public:
    explicit NiTPointerMap(unsigned int uiHashSize = 37) : Base(uiHashSize) {}
    ~NiTPointerMap() override { this->RemoveAll(); }

protected:
    Item* NewItem() override
    {
        void* pvNode = NiTPointerAllocator::Allocate();
        if (!pvNode)
            return nullptr;
        return new (pvNode) Item{nullptr, TKEY(), TVAL()};
    }

    // The value is cleared before the node goes back to the pool.
    void DeleteItem(Item* pkItem) override
    {
        pkItem->m_val = TVAL();
        pkItem->~Item();
        NiTPointerAllocator::Deallocate(pkItem);
    }
};
