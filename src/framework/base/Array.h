#pragma once
// A growable array over a heap of the heap pool.
#include "framework/base/Allocator.h"
#include "framework/base/HeapPool.h"

#include <new>
#include <utility>

template <class T>
class TArray
{
public:
    TArray() : m_allocator(HeapPool::GetSequential()) {}
    ~TArray()
    {
        clear();
        if (m_data)
            m_allocator.deallocate(m_data, m_capacity);
    }
    TArray(const TArray&) = delete;
    TArray& operator=(const TArray&) = delete;

    void push_back(const T& value)
    {
        if (m_size == m_capacity)
        {
            size_t wanted = m_size + 1;
            size_t grown = m_capacity + m_capacity / 2;
            Reserve(grown > wanted ? grown : wanted);
        }
        new (m_data + m_size) T(value);
        ++m_size;
    }
    void clear()
    {
        for (size_t i = 0; i < m_size; ++i)
            m_data[i].~T();
        m_size = 0;
    }
    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }

private:
    void Reserve(size_t capacity)
    {
        T* data = m_allocator.allocate(capacity);
        for (size_t i = 0; i < m_size; ++i)
        {
            new (data + i) T(std::move(m_data[i]));
            m_data[i].~T();
        }
        if (m_data)
            m_allocator.deallocate(m_data, m_capacity);
        m_data = data;
        m_capacity = capacity;
    }

    TAllocator<T> m_allocator;
    T* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
