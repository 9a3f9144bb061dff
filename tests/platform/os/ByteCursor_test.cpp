// The bounded reader of little-endian fields: every read is checked against the bytes left, and
// one that does not fit reads nothing and leaves the cursor where it was.
#include "platform/os/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
TEST(ByteCursorTest, ReadsLittleEndianFieldsInOrder)
{
    // The fields take 1 + 2 + 2 + 4 + 4 + 4 = 17 bytes, leaving 0xAA unread. The float's bytes 00
    // 00 C0 3F form 0x3FC00000, which is 1.5.
    const std::vector<uint8_t> bytes = {0x7F, 0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12,
                                        0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 0xAA};
    ByteCursor in(bytes);
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    int16_t i16 = 0;
    uint32_t u32 = 0;
    int32_t i32 = 0;
    float f32 = 0;
    // The && chain runs left to right, which fixes the order of the reads, and stops at the first
    // that fails.
    ASSERT_TRUE(in.U8(u8) && in.U16(u16) && in.I16(i16) && in.U32(u32) && in.I32(i32) && in.F32(f32));
    EXPECT_EQ(u8, 0x7F);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u32, 0x12345678u);
    EXPECT_EQ(i32, -1);
    EXPECT_EQ(f32, 1.5f);
    EXPECT_EQ(in.At(), 17u);
    EXPECT_EQ(in.Left(), 1u);
    EXPECT_FALSE(in.AtEnd());
    EXPECT_EQ(*in.Here(), 0xAA);
}

TEST(ByteCursorTest, AReadPastTheEndReadsNothing)
{
    const std::vector<uint8_t> bytes = {1, 2, 3};
    struct Case
    {
        const char* what;
        // Returns true when the read wrongly succeeded or touched its output, so false is the
        // passing result.
        bool (*read)(ByteCursor&);
    };
    const Case cases[] = {
        {"U32",
         [](ByteCursor& c) {
             uint32_t v = 7;
             return c.U32(v) || v != 7;
         }},
        {"I32",
         [](ByteCursor& c) {
             int32_t v = 7;
             return c.I32(v) || v != 7;
         }},
        {"F32",
         [](ByteCursor& c) {
             float v = 7;
             return c.F32(v) || v != 7;
         }},
        {"Skip", [](ByteCursor& c) { return c.Skip(3); }},
        {"Bytes",
         [](ByteCursor& c) {
             uint8_t out[3] = {9, 9, 9};
             return c.Bytes(out, 3) || out[0] != 9;
         }},
        {"Count",
         [](ByteCursor& c) {
             // The count field alone takes 4 bytes, so it cannot be read whatever the record size.
             uint32_t n = 7;
             return c.Count(n, 1) || n != 7;
         }},
    };
    for (const Case& c : cases)
    {
        // Starting at offset 1 of 3 leaves 2 bytes, one short of the smallest request here, which
        // is 3.
        ByteCursor in(bytes, 1);
        EXPECT_FALSE(c.read(in)) << c.what;
        EXPECT_EQ(in.At(), 1u) << c.what;
    }
    // A start beyond the end must count as no bytes left; an unsigned 3 - 10 would wrap to a huge
    // number.
    ByteCursor pastEnd(bytes, 10);
    EXPECT_TRUE(pastEnd.AtEnd());
    EXPECT_EQ(pastEnd.Left(), 0u);
}

TEST(ByteCursorTest, ACountIsTakenOnlyWhenTheBytesLeftHoldItsRecords)
{
    // A count of 2 followed by 8 bytes: two records of 4 fit, two of 5 do not.
    const std::vector<uint8_t> bytes = {2, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    uint32_t count = 0;
    ByteCursor fits(bytes);
    EXPECT_TRUE(fits.Count(count, 4));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(fits.At(), 4u);
    ByteCursor tooMany(bytes);
    count = 0;
    // Two records of 5 need 10 bytes and 8 are left. The cursor returns to 0, so the count field
    // itself is not consumed either.
    EXPECT_FALSE(tooMany.Count(count, 5));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(tooMany.At(), 0u);
    // A huge count cannot overflow the check.
    const std::vector<uint8_t> huge = {0xFF, 0xFF, 0xFF, 0xFF, 0};
    ByteCursor in(huge);
    // 0xFFFFFFFF records of 1 MiB come to nearly 2^52 bytes, which a 32-bit product could not
    // hold.
    EXPECT_FALSE(in.Count(count, 1u << 20));
}
} // namespace
