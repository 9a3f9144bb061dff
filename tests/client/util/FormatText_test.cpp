// FormatStringV writes the common conversions itself: every line must equal vsnprintf's,
// cut the same way, for the forms it writes and for those it hands back.
#include "client/util/StringUtil.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <string>

// Some forms below are ones the compiler warns of: they are here for what they give.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
#pragma GCC diagnostic ignored "-Wformat-overflow"

namespace
{
// Holds both whole buffers, not just the text up to the terminator, so that stray writes show up
// in the comparison.
struct SFormatTextPair
{
    std::string ours;
    std::string libc;
    int32_t oursCount;
    int libcCount;
};

// The format attribute numbers the parameters from one: the format is the second, its arguments
// start at the third.
SFormatTextPair __attribute__((format(printf, 2, 3))) FormatTextBoth(size_t size, const char* format, ...)
{
    // Eight bytes more than the size passed on, all '#': a write past the limit, or one behind the
    // terminator that vsnprintf does not make, leaves the two buffers unequal.
    std::string ours(size + 8, '#'), libc(size + 8, '#');
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first formatter uses up args, so the second needs its own copy, taken before either
    // runs.
    va_copy(copy, args);
    int32_t n = FormatStringV(ours.data(), size, format, args);
    int m = std::vsnprintf(libc.data(), size, format, copy);
    va_end(copy);
    va_end(args);
    return {ours, libc, n, m};
}

// Runs FormatStringV alone, for a format where its count is not meant to follow vsnprintf's.
int32_t __attribute__((format(printf, 3, 4))) FormatTextInto(char* line, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int32_t n = FormatStringV(line, size, format, args);
    va_end(args);
    return n;
}

// vsnprintf returns the full length even when it cuts, FormatStringV the characters written. "hp
// 12345 of 67890" has 17, so with size 5 the expected count is min(17, 4) = 4. The size must be at
// least 1.
#define EXPECT_SAME_AS_LIBC(size, ...)                                                                                 \
    do                                                                                                                 \
    {                                                                                                                  \
        SFormatTextPair pair = FormatTextBoth(size, __VA_ARGS__);                                                      \
        EXPECT_EQ(pair.ours, pair.libc) << #__VA_ARGS__;                                                               \
        EXPECT_EQ(pair.oursCount, std::min<int>(pair.libcCount, static_cast<int>(size) - 1)) << #__VA_ARGS__;          \
    } while (0)
} // namespace

TEST(FormatStringV, IntegersMatchTheCLibrary)
{
    EXPECT_SAME_AS_LIBC(64, "sc_changed_hp %d %d", 1500, -37);
    // INT_MIN has no positive int counterpart, so negating it as an int to get its digits would
    // overflow.
    EXPECT_SAME_AS_LIBC(64, "%d|%i|%u|%x|%X", INT_MIN, INT_MAX, UINT_MAX, 0xbeefu, 0xbeefu);
    // A precision switches the 0 flag off: %08.3d of 7 gives five spaces and 007, while %05d of
    // -42 gives -0042.
    EXPECT_SAME_AS_LIBC(64, "[%5d][%-5d][%05d][%.3d][%8.3d][%-8.3d][%08.3d]", -42, -42, -42, 7, 7, 7, 7);
    // Zero with precision zero has no digits at all, so only the width of 5 leaves anything
    // between the brackets.
    EXPECT_SAME_AS_LIBC(64, "[%.0d][%5.0d][%.0u][%.0x]", 0, 0, 0u, 0u);
    // The value is narrowed before printing: 70000 becomes 4464 as a short, 300 becomes 44 as a
    // char.
    EXPECT_SAME_AS_LIBC(64, "%hd %hhd %hu %hhu", 70000, 300, 70000, 300);
    EXPECT_SAME_AS_LIBC(64, "%ld %lu %lld %llu %zu %lx", LONG_MIN, ULONG_MAX, LLONG_MIN, ULLONG_MAX,
                        static_cast<size_t>(12345), 0x1234abcdlu);
    EXPECT_SAME_AS_LIBC(64, "%c%c%3c%-3c|%%|%s", 'a', 'Z', 'x', 'y', "end");
}

TEST(FormatStringV, FloatsMatchTheCLibrary)
{
    EXPECT_SAME_AS_LIBC(128, "PACKET_SC_MOVE::POS(%f %f %f)", 1234.5678f, -0.000001, 98765.4321);
    // Negative zero keeps its sign and prints as -0.000000.
    EXPECT_SAME_AS_LIBC(128, "%f %f %f %f", 0.0, -0.0, 0.5, 2.5);
    // Exact ties go to the even digit: 0.5 gives 0, 1.5 and 2.5 both give 2. 1.005 is stored
    // slightly below its written value and gives 1.00.
    EXPECT_SAME_AS_LIBC(128, "%.0f %.0f %.0f %.1f %.2f %.3f", 0.5, 1.5, 2.5, 0.05, 1.005, 2.0005);
    EXPECT_SAME_AS_LIBC(128, "[%10.2f][%-10.2f][%010.2f][%010.2f][%lf]", 3.14159, -3.14159, -3.14159, 3.14159, 1e-7);
    // DBL_MAX has 309 digits before the point, hence the larger buffer.
    EXPECT_SAME_AS_LIBC(512, "%f|%.60f", DBL_MAX, 1.0 / 3.0);
    EXPECT_SAME_AS_LIBC(128, "%f %f", FLT_MIN, static_cast<double>(16777217.0f));
}

TEST(FormatStringV, StringsAndCutsMatchTheCLibrary)
{
    const char partial[3] = {'a', 'b', 'c'}; // not terminated: the precision bounds the read
    EXPECT_SAME_AS_LIBC(64, "[%s][%8s][%-8s][%.2s][%.3s]", "name", "name", "name", "name", partial);
    EXPECT_SAME_AS_LIBC(64, "%s", "\xc7\xd1\xb1\xdb text");
    // Sizes around the exact fit: "    3.14!" is 9 characters, so 9 cuts the last one, 10 just
    // holds it with the terminator and 11 has a byte to spare. Size 1 leaves room for the
    // terminator alone.
    for (size_t size : {1u, 2u, 5u, 9u, 10u, 11u})
    {
        EXPECT_SAME_AS_LIBC(size, "hp %d of %d", 12345, 67890);
        EXPECT_SAME_AS_LIBC(size, "%8.2f!", 3.14159);
        EXPECT_SAME_AS_LIBC(size, "%-6s|", "ab");
    }
    std::string longText(2000, 'x');
    EXPECT_SAME_AS_LIBC(1024, "%s and more", longText.c_str());
}

TEST(FormatStringV, OtherFormsAreTheCLibrarys)
{
    // Conversions, flags and arguments the fast path leaves alone, mixed with ones it writes.
    EXPECT_SAME_AS_LIBC(128, "%d %e %g %f", 5, 12345.678, 0.0001, 1.5);
    EXPECT_SAME_AS_LIBC(128, "%+d % d %#x %#o %o", 5, 5, 255u, 8u, 8u);
    // Each star takes an int from the arguments ahead of the value, so missing one would shift
    // everything read after it.
    EXPECT_SAME_AS_LIBC(128, "%*d|%-*d|%.*f", 6, 42, 6, 42, 2, 3.14159);
    EXPECT_SAME_AS_LIBC(128, "%f %f %f", INFINITY, -INFINITY, NAN);
    EXPECT_SAME_AS_LIBC(128, "%s %d", static_cast<const char*>(nullptr), 3);
    EXPECT_SAME_AS_LIBC(128, "%ls|%lc|%05s|%5%|%Lf", L"wide", static_cast<wint_t>(L'w'), "ab", 1.25L);
    // One decimal more than the %.60f in the float test.
    EXPECT_SAME_AS_LIBC(128, "%.61f", 0.1);
    EXPECT_SAME_AS_LIBC(128, "%p", static_cast<void*>(nullptr));

    // A format the C library refuses gives an empty line.
    char line[16] = "untouched";
    // EXPECT_SAME_AS_LIBC cannot serve here: its minimum would pass on the C library's negative
    // result, while 0 is expected.
    EXPECT_EQ(0, FormatTextInto(line, sizeof(line), "trailing %"));
    // Neither the old content nor the "trailing " ahead of the bad conversion may remain.
    EXPECT_STREQ("", line);
}
#pragma GCC diagnostic pop
