/*
 * Hands pictures from the presenting code to the crash reporter through two static slots and an
 * atomic index, without locks or allocation. The presenter asks LastFrameDue, fills the pixels
 * from LastFrameBuffer, then calls LastFramePublish, which makes that slot the newest for
 * LastFrameWrite. Buffer and publish each work out the slot from the index, so one presenter must
 * finish the pair before another starts.
 */
#include "platform/d3d9/LastFrame.h"

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr uint32_t LAST_FRAME_PERIOD_MS = 2000;
constexpr size_t LAST_FRAME_BYTES = static_cast<size_t>(LAST_FRAME_MAX_WIDTH) * LAST_FRAME_MAX_HEIGHT * 4;

struct LastFrameSlot
{
    uint8_t pixels[LAST_FRAME_BYTES];
    int width = 0;
    int height = 0;
};

LastFrameSlot g_lastFrameSlots[2];
// The slot that holds the newest picture (-1: none yet); the other one is written next.
std::atomic<int> g_lastFrameNewest{-1};
std::atomic<uint32_t> g_lastFrameTaken{0};
std::atomic<bool> g_lastFrameAny{false};

void LastFramePut16(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void LastFramePut32(uint8_t* at, uint32_t value)
{
    LastFramePut16(at, value & 0xFFFF);
    LastFramePut16(at + 2, value >> 16);
}

bool LastFrameWriteAll(int fd, const uint8_t* data, size_t size)
{
    // write may take only part of the data, hence the loop; an error or zero ends it as a failure.
    while (size > 0)
    {
        const ssize_t written = write(fd, data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}
} // namespace

bool LastFrameDue(uint32_t now)
{
    // The flag makes the first call due even at a clock below 2000. Unsigned subtraction survives
    // clock wraparound: from 0xFFFFFF00 to 0x00000100 is 512 ms, so not yet due.
    if (g_lastFrameAny.load(std::memory_order_relaxed) &&
        now - g_lastFrameTaken.load(std::memory_order_relaxed) < LAST_FRAME_PERIOD_MS)
        return false;
    g_lastFrameTaken.store(now, std::memory_order_relaxed);
    g_lastFrameAny.store(true, std::memory_order_relaxed);
    return true;
}

uint8_t* LastFrameBuffer()
{
    const int newest = g_lastFrameNewest.load(std::memory_order_acquire);
    return g_lastFrameSlots[newest == 0 ? 1 : 0].pixels;
}

// The size must stay within the maximum, since the writer reads width * height * 4 bytes from the
// slot.
void LastFramePublish(int width, int height)
{
    const int newest = g_lastFrameNewest.load(std::memory_order_acquire);
    const int next = newest == 0 ? 1 : 0;
    g_lastFrameSlots[next].width = width;
    g_lastFrameSlots[next].height = height;
    // Release order makes pixels and size visible before the index that points to them.
    g_lastFrameNewest.store(next, std::memory_order_release);
}

bool LastFrameWrite(const char* path, bool)
{
    const int newest = g_lastFrameNewest.load(std::memory_order_acquire);
    if (newest < 0 || !path)
        return false;
    const LastFrameSlot& slot = g_lastFrameSlots[newest];
    if (slot.width <= 0 || slot.height <= 0)
        return false;
    const uint32_t imageBytes = static_cast<uint32_t>(slot.width) * static_cast<uint32_t>(slot.height) * 4u;
    // The zeroed fields include compression, where 0 means plain pixels. A 320 x 240 picture has
    // 307200 image bytes and makes a 307254-byte file.
    uint8_t header[54] = {};
    header[0] = 'B';
    header[1] = 'M';
    LastFramePut32(header + 2, 54 + imageBytes);
    LastFramePut32(header + 10, 54);
    LastFramePut32(header + 14, 40);
    LastFramePut32(header + 18, static_cast<uint32_t>(slot.width));
    LastFramePut32(header + 22, static_cast<uint32_t>(slot.height)); // rows bottom first, as read back
    LastFramePut16(header + 26, 1);
    LastFramePut16(header + 28, 32);
    LastFramePut32(header + 34, imageBytes);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool written = LastFrameWriteAll(fd, header, sizeof header) && LastFrameWriteAll(fd, slot.pixels, imageBytes);
    close(fd);
    return written;
}
