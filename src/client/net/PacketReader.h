#pragma once
// The cursor over the variable tail of a server packet: Read answers null instead of reading
// past the end.
#include <cstdint>

class CPacketReader
{
public:
    CPacketReader();
    ~CPacketReader();
    CPacketReader(const CPacketReader&) = delete;
    CPacketReader& operator=(const CPacketReader&) = delete;

    void Attach(const uint8_t* buf, uint32_t size);
    // The next n bytes, or null (the cursor stays) when fewer remain.
    const uint8_t* Read(uint32_t size);
    bool HasRemain(uint32_t n) const;
    // The unread rest without moving, null at the end.
    const uint8_t* Current() const;
    uint32_t GetRemain() const { return m_size - static_cast<uint32_t>(m_cursor); }

private:
    const uint8_t* m_buf;
    uint32_t m_size;
    int32_t m_cursor;
};
