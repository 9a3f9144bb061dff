/*
 * Walks a borrowed byte buffer with one cursor: Attach sets the buffer, and Read hands out
 * pointers into it and advances, or answers null without moving. Nothing is copied or freed, so
 * the buffer must outlive the pointers. The grid position conversion at the end is independent of
 * the reader.
 */
#include "client/net/PacketReader.h"

#include "client/util/Assert.h"

#include <cmath>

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
    KASSERT_AS(NULL != buf, "NULL!=buf");
    KASSERT_AS(NULL == m_buf, "NULL==m_buf");
    m_buf = buf;
    m_size = size;
    m_cursor = 0;
}

const uint8_t* CPacketReader::Read(uint32_t size)
{
    KASSERT_AS(NULL != m_buf, "NULL!=m_buf");
    KASSERT_AS(0 < size, "0<size");
    if (m_buf == nullptr || !HasRemain(size))
        return nullptr;
    const uint8_t* p = m_buf + m_cursor;
    m_cursor += static_cast<int32_t>(size);
    return p;
}

bool CPacketReader::HasRemain(uint32_t n) const
{
    const int64_t remain = static_cast<int64_t>(m_size) - m_cursor;
    KASSERT_AS(0 <= remain, "0<=remain");
    if (remain >= 0 && n <= static_cast<uint64_t>(remain))
        return true;
    const int64_t require = static_cast<int64_t>(n) - remain;
    KASSERT_AS(0 < require, "0<require");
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

namespace
{

int32_t GridPosWhole(float v)
{
    // As a float, 2147483647 rounds up to 2147483648, so >= is needed to keep that value from the
    // cast, where it would overflow. NaN and the infinities give 0 too.
    if (!std::isfinite(v) || v >= 2147483647.0f || v <= -2147483647.0f)
        return 0;
    return v >= 0.0f ? static_cast<int32_t>(v) : static_cast<int32_t>(v - 1.0f);
}

} // namespace

SGridPos::SGridPos(float worldX, float worldY, float worldZ)
    : x(GridPosWhole(worldX)), y(GridPosWhole(worldY)), z(worldZ)
{}
