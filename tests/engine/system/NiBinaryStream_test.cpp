/*
 * Checks byte swapping, line reading and in-memory storage of the binary streams, mostly by
 * comparing exact bytes and returned counts. Typed values pass through the stream's load and save
 * helpers, which reverse their bytes when endian swapping is on, while raw reads and writes leave
 * the order alone. The memory stream tests cover a buffer the stream owns and grows, a caller's
 * buffer it only reads, and a buffer detached from it, which the caller must then free.
 */
#include "engine/system/NiBinaryStream.h"
#include "engine/system/NiMemStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// One swap: kSizes lists the component sizes in bytes and is repeated from its start until the
// data runs out.
struct SwapCase
{
    const char* pcName;
    std::vector<unsigned int> kSizes;
    std::vector<unsigned char> kIn;
    std::vector<unsigned char> kOut;
};

// In the case {3, 2}, bytes 1 2 3 are stepped over as an unsupported size, 4 5 become 5 4, then
// the pattern starts again: 6 7 8 stay and 9 10 become 10 9. A skipped component still moves the
// position on.
const SwapCase kSwapCases[] = {
    {"bytes are never swapped", {1}, {1, 2, 3, 4}, {1, 2, 3, 4}},
    {"u16", {2}, {1, 2, 3, 4}, {2, 1, 4, 3}},
    {"three floats of one component size",
     {4},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
     {4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9}},
    {"u64", {8}, {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}},
    {"mixed components repeat",
     {2, 4},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
     {2, 1, 6, 5, 4, 3, 8, 7, 12, 11, 10, 9}},
    {"other sizes are passed over", {3, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 5, 4, 6, 7, 8, 10, 9}},
    {"a trailing partial component stays", {4}, {1, 2, 3, 4, 5, 6}, {4, 3, 2, 1, 5, 6}},
};
} // namespace

TEST(NiBinaryStream, ByteSwapReversesEachComponent)
{
    for (const SwapCase& c : kSwapCases)
    {
        // The swap works in place, so it gets a copy and the table stays as it was.
        std::vector<unsigned char> kData = c.kIn;
        NiBinaryStream::DoByteSwap(kData.data(), static_cast<unsigned int>(kData.size()), c.kSizes.data(),
                                   static_cast<unsigned int>(c.kSizes.size()));
        EXPECT_EQ(kData, c.kOut) << c.pcName;
    }
}

TEST(NiBinaryStream, SwappingStreamsWriteAndReadTheOtherByteOrder)
{
    NiMemStream kOut;
    kOut.SetEndianSwap(true);
    uint16_t usValue = 0x0102;
    uint32_t uiValue = 0x01020304;
    float fValue = 1.0f; // 0x3F800000
    uint64_t ullValue = 0x0102030405060708ull;
    // The save helper returns bytes, not values: 2 + 4 + 4 + 8, and with the two raw characters
    // the position is 20.
    EXPECT_EQ(NiStreamSaveBinary(kOut, usValue), 2u);
    EXPECT_EQ(NiStreamSaveBinary(kOut, uiValue), 4u);
    EXPECT_EQ(NiStreamSaveBinary(kOut, fValue), 4u);
    EXPECT_EQ(NiStreamSaveBinary(kOut, ullValue), 8u);
    EXPECT_EQ(kOut.Write("ab", 2), 2u);
    EXPECT_EQ(kOut.GetPosition(), 20u);
    // The caller's values are not touched by the swapping write.
    EXPECT_EQ(uiValue, 0x01020304u);

    // The numbers appear with the high byte first, the reverse of a little-endian host's order.
    // The text keeps its order because Write does not swap.
    const unsigned char kExpected[] = {1, 2, 1, 2, 3, 4, 0x3F, 0x80, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 'a', 'b'};
    // Fatal on a mismatch, so the comparison below cannot run past a shorter buffer.
    ASSERT_EQ(kOut.GetSize(), sizeof(kExpected));
    EXPECT_EQ(std::memcmp(kOut.GetBuffer(), kExpected, sizeof(kExpected)), 0);

    NiMemStream kIn(kExpected, sizeof(kExpected));
    kIn.SetEndianSwap(true);
    uint16_t usBack = 0;
    uint32_t uiBack = 0;
    float fBack = 0;
    uint64_t ullBack = 0;
    char acText[2];
    NiStreamLoadBinary(kIn, usBack);
    EXPECT_EQ(kIn.ReadUInt32(uiBack), 4u);
    NiStreamLoadBinary(kIn, fBack);
    NiStreamLoadBinary(kIn, ullBack);
    EXPECT_EQ(kIn.ReadBytes(acText, 2), 2u);
    EXPECT_EQ(usBack, usValue);
    EXPECT_EQ(uiBack, uiValue);
    EXPECT_EQ(fBack, fValue);
    EXPECT_EQ(ullBack, ullValue);
    EXPECT_EQ(std::memcmp(acText, "ab", 2), 0);

    // Back to plain transfer.
    NiMemStream kPlain(kExpected, sizeof(kExpected));
    kPlain.SetEndianSwap(true);
    kPlain.SetEndianSwap(false);
    uint16_t usPlain = 0;
    NiStreamLoadBinary(kPlain, usPlain);
    // Without swapping, the bytes 1, 2 are read low byte first on a little-endian host, giving
    // 0x0201 instead of 0x0102.
    EXPECT_EQ(usPlain, 0x0201);
}

TEST(NiBinaryStream, GetLineDropsCarriageReturnsAndStopsAfterTheLineFeed)
{
    const char acBytes[] = {'a', 'b', '\r', '\n', 'c', 'd'};
    NiMemStream kStream(acBytes, sizeof(acBytes));
    char acLine[16];
    // The result counts bytes consumed, not characters stored: "ab" plus the carriage return and
    // line feed makes 4.
    EXPECT_EQ(kStream.GetLine(acLine, sizeof(acLine)), 4u);
    EXPECT_STREQ(acLine, "ab");
    EXPECT_EQ(kStream.GetLine(acLine, sizeof(acLine)), 2u);
    EXPECT_STREQ(acLine, "cd");
    // A result of 0 marks the end, and the buffer is still set to an empty string.
    EXPECT_EQ(kStream.GetLine(acLine, sizeof(acLine)), 0u);
    EXPECT_STREQ(acLine, "");

    // A full buffer stops the line; the rest stays unread.
    NiMemStream kLong("abcdef\n", 7);
    char acShort[4];
    // One of the four bytes is kept for the terminator, leaving room for three characters. With a
    // buffer of one byte only the terminator fits and nothing is consumed.
    EXPECT_EQ(kLong.GetLine(acShort, sizeof(acShort)), 3u);
    EXPECT_STREQ(acShort, "abc");
    char acTiny[1] = {'x'};
    EXPECT_EQ(kLong.GetLine(acTiny, 1), 0u);
    EXPECT_EQ(acTiny[0], '\0');

    NiMemStream kOut;
    EXPECT_EQ(kOut.PutS("line\n"), 5u);
    EXPECT_EQ(kOut.GetSize(), 5u);
}

TEST(NiMemStream, GrowsByTheGrowthRule)
{
    NiMemStream kStream;
    EXPECT_EQ(kStream.GetCapacity(), 1024u);
    std::vector<char> kBytes(1000, 'x');
    EXPECT_EQ(kStream.Write(kBytes.data(), 1000), 1000u);
    EXPECT_EQ(kStream.GetCapacity(), 1024u);
    // 24 bytes are free and 100 are needed. The shortfall of 76 is less than the capacity, so the
    // buffer doubles to 2048.
    EXPECT_EQ(kStream.Write(kBytes.data(), 100), 100u);
    EXPECT_EQ(kStream.GetCapacity(), 2048u);
    EXPECT_EQ(kStream.GetSize(), 1100u);

    struct GrowCase
    {
        unsigned int uiCapacity, uiNeeded, uiFree, uiExpected;
    };
    const unsigned int MiB = 1024 * 1024;
    // The shortfall is uiNeeded less uiFree. Growth is the larger of shortfall and current
    // capacity, so 5000 - 24 = 4976 beats 1024 and gives 6000. At 48 MiB doubling would add 48
    // MiB, which the cap cuts to 32 MiB, but a shortfall of 40 MiB lifts the cap.
    const GrowCase kCases[] = {
        {1024, 100, 24, 2048},              // doubling
        {1024, 5000, 24, 1024 + 5000 - 24}, // just what is needed
        {0, 10, 0, 10},                     // an empty buffer
        {48 * MiB, 100, 0, 80 * MiB},       // doubling capped at 32 MiB more
        {48 * MiB, 40 * MiB, 0, 96 * MiB},  // a shortfall of 32 MiB or more doubles
    };
    for (const GrowCase& c : kCases)
        EXPECT_EQ(NiMemStream::DefaultGrowFunc(c.uiCapacity, c.uiNeeded, c.uiFree), c.uiExpected)
            << c.uiCapacity << " " << c.uiNeeded << " " << c.uiFree;
}

TEST(NiMemStream, NeverReadsPastItsEnd)
{
    const unsigned char acBytes[] = {1, 2, 3, 4, 5, 6};
    NiMemStream kStream(acBytes, sizeof(acBytes));
    unsigned char acOut[16] = {};
    EXPECT_EQ(kStream.Read(acOut, 4), 4u);
    // Two bytes remain, so the read is cut short instead of failing; the next one returns 0 and
    // leaves the position at the end.
    EXPECT_EQ(kStream.Read(acOut, 16), 2u);
    EXPECT_EQ(acOut[0], 5);
    EXPECT_EQ(kStream.Read(acOut, 16), 0u);
    EXPECT_EQ(kStream.GetPosition(), 6u);

    // Seeks stay inside the buffer.
    kStream.Seek(-6);
    EXPECT_EQ(kStream.GetPosition(), 0u);
    // Seek is relative to the current position, and a move that would leave the buffer is ignored,
    // not clamped. Seek(6) from 0 is also ignored, since offset 6 is already outside six bytes,
    // though reading can bring the position there.
    kStream.Seek(-1);
    EXPECT_EQ(kStream.GetPosition(), 0u);
    kStream.Seek(6);
    EXPECT_EQ(kStream.GetPosition(), 0u);
    kStream.Seek(5);
    EXPECT_EQ(kStream.Read(acOut, 4), 1u);
    EXPECT_EQ(acOut[0], 6);

    // The caller's buffer is read-only.
    NiMemStream kExternal(acBytes, sizeof(acBytes));
    EXPECT_EQ(kExternal.Write("zz", 2), 0u);
    EXPECT_EQ(acBytes[0], 1);

    // An owned stream seeked past its data reads nothing there.
    NiMemStream kOwned;
    kOwned.Write("abc", 3);
    kOwned.Seek(500);
    EXPECT_EQ(kOwned.Read(acOut, 4), 0u);
    // Writing there fills the gap with zeros.
    EXPECT_EQ(kOwned.Write("z", 1), 1u);
    // The position was 3 + 500 = 503, and one byte written there makes the size 504.
    EXPECT_EQ(kOwned.GetSize(), 504u);
    const char* pcData = static_cast<const char*>(kOwned.GetBuffer());
    for (unsigned int i = 3; i < 503; i++)
        ASSERT_EQ(pcData[i], 0) << i;
    EXPECT_EQ(pcData[503], 'z');
}

TEST(NiMemStream, DetachedBufferBelongsToTheCaller)
{
    // On the heap so that the stream can be destroyed before its buffer is read, which shows that
    // the destructor leaves a detached buffer alone.
    NiMemStream* pkStream = new NiMemStream;
    pkStream->Write("hello", 5);
    char* pcBuffer = static_cast<char*>(pkStream->DetachBuffer());
    delete pkStream;
    EXPECT_EQ(std::memcmp(pcBuffer, "hello", 5), 0);
    // The detached buffer is released with the engine's NiMemFree, not delete or free.
    NiMemFree(pcBuffer);

    // Growing after detaching leaves the caller's buffer alone and owns the new one.
    NiMemStream kStream;
    kStream.Write("abc", 3);
    char* pcOld = static_cast<char*>(kStream.DetachBuffer());
    std::vector<char> kMore(2000, 'm');
    // 3 + 2000 bytes exceed the initial 1024, so a new buffer is needed. The stream still knows
    // its contents after detaching and copies "abc" over, while pcOld stays valid until the caller
    // frees it.
    EXPECT_EQ(kStream.Write(kMore.data(), 2000), 2000u);
    EXPECT_EQ(std::memcmp(pcOld, "abc", 3), 0);
    EXPECT_EQ(std::memcmp(kStream.GetBuffer(), "abc", 3), 0);
    NiMemFree(pcOld);
}
