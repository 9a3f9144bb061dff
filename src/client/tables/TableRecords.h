#pragma once
// What every table class keeps: its records, in the container the table looks them up in, and
// their count.
#include <cstddef>

template <typename Records>
class CTableRecords
{
public:
    size_t GetCount() const { return m_records.size(); }

protected:
    Records m_records;
};
