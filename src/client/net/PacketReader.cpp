#include "client/net/PacketReader.h"

#include "client/util/Assert.h"

CPacketReader::CPacketReader() : m_buf(nullptr), m_size(0), m_cursor(0)
{}

CPacketReader::~CPacketReader()
{
    m_buf = nullptr;
    m_size = 0;
    m_cursor = 0;
}

void CPacketReader::Attach(const uint8_t* buf, uint32_t size)
{
    KASSERT(NULL != buf);
    KASSERT(NULL == m_buf);
    m_buf = buf;
    m_size = size;
    m_cursor = 0;
}

const uint8_t* CPacketReader::Read(uint32_t size)
{
    KASSERT(NULL != m_buf);
    KASSERT(0 < size);
    if (m_buf == nullptr || !HasRemain(size))
        return nullptr;
    const uint8_t* p = m_buf + m_cursor;
    m_cursor += static_cast<int32_t>(size);
    return p;
}

bool CPacketReader::HasRemain(uint32_t n) const
{
    const int64_t remain = static_cast<int64_t>(m_size) - m_cursor;
    KASSERT(0 <= remain);
    if (remain >= 0 && n <= static_cast<uint64_t>(remain))
        return true;
    const int64_t require = static_cast<int64_t>(n) - remain;
    KASSERT(0 < require);
    return false;
}

const uint8_t* CPacketReader::Current() const
{
    if (m_buf == nullptr || m_cursor == static_cast<int32_t>(m_size))
        return nullptr;
    KASSERT(m_cursor < int(m_size));
    if (m_cursor >= static_cast<int32_t>(m_size))
        return nullptr;
    return m_buf + m_cursor;
}
