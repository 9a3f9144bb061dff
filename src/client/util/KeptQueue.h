#pragma once
// A first-in first-out queue that keeps its room: entries taken from the front leave their slots
// to later entries instead of giving the memory back, so that a queue that a stream of entries
// passes through (a move for every character four times a second) allocates only while it grows
// beyond the most entries it ever held at once. The entries live in one array: the slots before
// the front are reused once they are half the array, or at once when the queue runs empty.
#include <cstddef>
#include <utility>
#include <vector>

template <class T>
class KeptQueue
{
public:
    bool empty() const { return m_front == m_items.size(); }
    size_t size() const { return m_items.size() - m_front; }
    // The room kept (for tests).
    size_t capacity() const { return m_items.capacity(); }

    T& front() { return m_items[m_front]; }
    const T& front() const { return m_items[m_front]; }
    T& back() { return m_items.back(); }
    const T& back() const { return m_items.back(); }

    void push_back(const T& item)
    {
        // Compacted before the array would grow: the taken slots at the front hold the new entry.
        if (m_front != 0 && m_items.size() == m_items.capacity())
            Compact();
        m_items.push_back(item);
    }

    void pop_front()
    {
        ++m_front;
        if (m_front == m_items.size())
        {
            m_items.clear();
            m_front = 0;
        }
        else if (m_front >= m_items.size() / 2 && m_front >= MIN_COMPACT)
            Compact();
    }

    void clear()
    {
        m_items.clear();
        m_front = 0;
    }

    // Room for as many entries (taken slots included) before the array grows.
    void reserve(size_t count) { m_items.reserve(m_front + count); }

    // The entries front to back.
    auto begin() { return m_items.begin() + static_cast<std::ptrdiff_t>(m_front); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin() + static_cast<std::ptrdiff_t>(m_front); }
    auto end() const { return m_items.end(); }

private:
    static constexpr size_t MIN_COMPACT = 8;

    void Compact()
    {
        m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_front));
        m_front = 0;
    }

    std::vector<T> m_items;
    size_t m_front = 0;
};
