#pragma once
// A scratch list a function fills every frame, taken from a store kept per thread and per tag and
// given back, emptied, when it goes: the function allocates only while the list grows. A call
// nested on the same thread with the same tag takes a list of its own (the store is empty then).
#include <utility>
#include <vector>

template <class T, class Tag>
class KeptVector
{
public:
    KeptVector() : m_items(std::move(Store())) { m_items.clear(); }
    ~KeptVector()
    {
        m_items.clear();
        if (m_items.capacity() > Store().capacity())
            Store() = std::move(m_items);
    }
    KeptVector(const KeptVector&) = delete;
    KeptVector& operator=(const KeptVector&) = delete;

    std::vector<T>& Items() { return m_items; }

private:
    static std::vector<T>& Store()
    {
        static thread_local std::vector<T> store;
        return store;
    }
    std::vector<T> m_items;
};
