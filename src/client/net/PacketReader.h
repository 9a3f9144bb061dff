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

// A world position as a grid position, as the handlers store it: x and y become whole numbers
// (truncated at or above 0, below 0 the truncation of the value minus 1, so -0.5 gives -1 and
// -1.0 gives -2), z is kept. A coordinate that is not a finite 32-bit whole number's worth
// becomes 0.
struct SGridPos
{
    int32_t x = 0;
    int32_t y = 0;
    float z = 0.0f;

    SGridPos() = default;
    SGridPos(float worldX, float worldY, float worldZ);
};
