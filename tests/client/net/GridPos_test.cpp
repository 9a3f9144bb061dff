// Grid positions from world positions: whole numbers rounded down below 0 by the handlers'
// own rule (one less than the truncation), and coordinates a packet may carry that no whole
// number holds.
#include "client/net/PacketReader.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

TEST(GridPos, WholeNumbersOfAWorldPosition)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float in;
        int32_t whole;
    } cases[] = {
        {0.0f, 0},   {2.7f, 2},  {3.0f, 3},   {-0.5f, -1}, {-1.0f, -2}, {-2.0f, -3},
        {-2.5f, -3}, {1e10f, 0}, {-1e10f, 0}, {inf, 0},    {-inf, 0},   {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
    {
        const SGridPos pos(c.in, c.in, c.in);
        EXPECT_EQ(pos.x, c.whole) << c.in;
        EXPECT_EQ(pos.y, c.whole) << c.in;
    }
    const SGridPos kept(1.5f, -1.5f, -7.25f);
    EXPECT_EQ(kept.x, 1);
    EXPECT_EQ(kept.y, -2);
    EXPECT_FLOAT_EQ(kept.z, -7.25f) << "z stays as it is";
}

} // namespace
