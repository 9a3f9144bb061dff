#pragma once
// The reference count of an object of these interfaces: AddRef and Release as the interface
// has them, the last Release deleting the object. Any thread may hold and drop references.
#include <atomic>

#include "platform/d3d9/D3D9.h"

namespace kd3d
{

template <class Interface>
class Counted : public Interface
{
public:
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        ULONG n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }
    ULONG Refs() const { return m_refs; }

protected:
    std::atomic<ULONG> m_refs{1};
};

} // namespace kd3d
