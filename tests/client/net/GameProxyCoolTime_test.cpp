// The per-frame cool times of the game proxy on the replaceable clock: long durations in 64-bit
// arithmetic, a clock that wraps, the windows told, the entry ended when it runs out.
#include "client/net/GameProxy.h"

#include "NetTestFixture.h"

namespace
{

class GameProxyCoolTimeTest : public NetTest
{};

TEST_F(GameProxyCoolTimeTest, RemainingPercentOverLongDurationsAndAWrappingClock)
{
    CGameInfo* info = CGameInfo::Get();
    UIManager::Get()->OpenWindow(UIID_SKILL);
    const struct
    {
        const char* what;
        uint32_t start;
        int32_t duration;
        struct
        {
            uint32_t elapsed;
            int32_t percent; // -1: ended
        } frames[4];
    } cases[] = {
        // elapsed x 100 leaves 32 bits from 21,474,837 ms on.
        {"forty million ms", 1000, 40000000, {{0, 100}, {25000000, 38}, {39999999, 1}, {40000000, -1}}},
        {"across the clock's wrap", 0xFFFFF000u, 10000, {{0, 100}, {8096, 20}, {9999, 1}, {10001, -1}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        s_now = c.start;
        info->SetCoolTime(10, c.duration, 0, false, 1);
        for (const auto& f : c.frames)
        {
            SCOPED_TRACE(f.elapsed);
            const int before = CountEvents(UIID_SKILL, 23);
            s_now = c.start + f.elapsed;
            GameProxyProcessCoolTime();
            EXPECT_EQ(before + 1, CountEvents(UIID_SKILL, 23));
            const auto& cool = info->GetCoolTimes();
            if (f.percent < 0)
            {
                EXPECT_EQ(0u, cool.count(10));
                continue;
            }
            ASSERT_EQ(1u, cool.count(10));
            EXPECT_EQ(f.percent, cool.at(10).percent);
        }
    }
    // Nothing running: the windows are not told.
    const int before = CountEvents(UIID_SKILL, 23);
    GameProxyProcessCoolTime();
    EXPECT_EQ(before, CountEvents(UIID_SKILL, 23));
}

} // namespace
