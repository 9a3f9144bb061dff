// The day cycle on the server's clock (fractions, two-second steps) and the border blend of two
// maps' parameters: the side, the current map's weight and the blended records.
#include "client/game/GameInfo.h"
#include "client/terrain/BackgroundParam.h"
#include "client/terrain/SkyManager.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"
#include "platform/os/Time.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
std::atomic<uint32_t> g_timeOfDayClock{0};
DWORD TimeOfDayTestTime()
{
    return g_timeOfDayClock.load();
}
} // namespace

TEST(GameWorldTimeOfDay, ServerSecondsBecomeAFractionOfAGameDay)
{
    const struct
    {
        int32_t seconds;
        uint32_t arrival, now;
        float fraction;
    } cases[] = {
        {0, 0, 0, 0.5f},                                        // server midnight is half a day
        {21600, 0, 0, 1.0f},                                    // a quarter of a real day later
        {43199, 0, 0, 1.49998f},                                // the last second of a game day
        {43200, 0, 0, 0.5f},                                    // a game day is 12 hours
        {0, 1000, 4999, 0.5f + 3.0f / 43200},                   // whole seconds since the arrival
        {100, 0xFFFFF000u, 0x00001000u, 0.5f + 108.0f / 43200}, // across the clock's wrap
        {100, 5000, 1000, 0.5f + 96.0f / 43200},                // a clock set back counts backwards
        {-30, 0, 0, 0.5f + 43170.0f / 43200},                   // before midnight stays in range
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        const float fraction = CGameWorld::ComputeTimeOfDayFraction(c.seconds, c.arrival, c.now);
        EXPECT_NEAR(fraction, c.fraction, 1e-5f);
        EXPECT_GE(fraction, 0.5f);
        EXPECT_LT(fraction, 1.5f);
    }
}

TEST(GameWorldTimeOfDay, TheSkyMovesInStepsOfTwoSeconds)
{
    g_timeOfDayClock = 50000;
    OsSetTimeSource(&TimeOfDayTestTime);
    // The tables are read as the program reads them: through the archive manager.
    CZipManager::Create();
    CGameInfo::Create();
    CGameWorld::Create();
    CGameInfo::Get()->GetServerClock()->Set(6, 0, 0); // 21600 s at 50000 ms
    CGameWorld* world = CGameWorld::Get();
    // The first call acts at once; the sky keeps the fraction of the day (1.0 is 0).
    world->ProcessTimeOfDay();
    EXPECT_NEAR(world->GetTimeOfDay(), 0.0f, 1e-5f);
    const struct
    {
        uint32_t advance;
        float timeOfDay;
    } steps[] = {
        {1999, 0.0f},                                          // not yet two seconds
        {1, 2.0f / 43200},                                     // two seconds: the sky follows
        {1000, 2.0f / 43200},                                  // held until the next step
        {1000, 4.0f / 43200}, {43200000, 4.0f / 43200 + 0.0f}, // a whole game day later the same time of day
    };
    for (const auto& s : steps)
    {
        g_timeOfDayClock += s.advance;
        world->ProcessTimeOfDay();
        EXPECT_NEAR(world->GetTimeOfDay(), s.timeOfDay, 1e-4f) << "after " << s.advance << " ms";
    }
    CGameWorld::Destroy();
    CGameInfo::Destroy();
    CZipManager::Destroy();
    OsSetTimeSource(nullptr);
}

TEST(GameWorldTimeOfDay, TheBorderSideAndTheCurrentMapsWeight)
{
    const NiPoint3 c(2560.0f, 5120.0f, 0.0f);
    const struct
    {
        float dx, dy;
        int32_t side;
        float weight;
    } cases[] = {
        {0, 0, 9, 0.0f},          {-1239, 0, 9, 0.0f}, {-1240, 0, 1, 1.0f}, // the band starts: the current map alone
        {-1280, 0, 1, 0.5f},                                                // on the border
        {-1320, 0, 1, 0.0f},                                                // 40 outside: the neighbour alone
        {1240, 0, 2, 1.0f},       {1300, 0, 2, 0.25f}, {0, 1280, 3, 0.5f},  {0, -1250, 4, 0.875f},
        {-1260, 1270, 1, 0.75f}, // a corner: the x side wins
        {1290, -1300, 2, 0.375f},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.dx << ", " << k.dy);
        const NiPoint3 p(c.x + k.dx, c.y + k.dy, 30.0f);
        const int32_t side = CGameWorld::GetMapBorderSide(p, c);
        EXPECT_EQ(side, k.side);
        EXPECT_NEAR(CGameWorld::GetBorderBlendFactor(side, p, c), k.weight, 1e-5f);
    }
}

TEST(GameWorldTimeOfDay, TheBandsTwoKeysAreBlendedWithTheCurrentMapsWeight)
{
    CBackGroundParam current, neighbour;
    for (int32_t key = 0; key < CBackGroundParam::TIME_IDX_COUNT; ++key)
    {
        current.m_fogSteps[key].fogDepth = 1.0f;
        neighbour.m_fogSteps[key].fogDepth = 3.0f;
        current.m_backgroundSteps[key].sun.sunColor = {1.0f, 1.0f, 1.0f};
        neighbour.m_backgroundSteps[key].sun.sunColor = {0.0f, 0.5f, 1.0f};
        current.m_backgroundSteps[key].cloud.cloud1Segment = 2.0f;
        neighbour.m_backgroundSteps[key].cloud.cloud1Segment = 8.0f;
        neighbour.m_backgroundSteps[key].cloud.farCloudSegment = 8.0f;
        neighbour.m_backgroundSteps[key].cloud.farCloudSpeedFactor = 8.0f;
        neighbour.m_backgroundSteps[key].cloud.cloud2Speed = NiPoint2(8.0f, 8.0f);
        current.m_backgroundSteps[key].cloud.cloud1Alpha = 1.0f;
        neighbour.m_backgroundSteps[key].cloud.cloud1Alpha = 0.0f;
        current.m_backgroundSteps[key].bgm = 7;
        neighbour.m_backgroundSteps[key].bgm = 9;
    }
    const struct
    {
        int32_t band;
        int32_t keyA, keyB;
    } bands[] = {{1, 0, 1}, {2, 1, 2}, {3, 2, 3}, {0, 3, 0}, {4, 3, 0}};
    for (const auto& b : bands)
    {
        SCOPED_TRACE(b.band);
        CBackGroundParam out;
        // At the band's start the current map alone.
        CGameWorld::BlendBorderParams(out, current, neighbour, b.band, 1.0f);
        EXPECT_FLOAT_EQ(out.m_fogSteps[b.keyA].fogDepth, 1.0f);
        // On the border half of each.
        CGameWorld::BlendBorderParams(out, current, neighbour, b.band, 0.5f);
        for (int32_t key = 0; key < CBackGroundParam::TIME_IDX_COUNT; ++key)
        {
            SCOPED_TRACE(key);
            const bool blended = key == b.keyA || key == b.keyB;
            const SBackGroundParamRecord& light = out.m_backgroundSteps[key];
            EXPECT_FLOAT_EQ(out.m_fogSteps[key].fogDepth, blended ? 2.0f : 1.0f);
            EXPECT_FLOAT_EQ(light.sun.sunColor.g, blended ? 0.75f : 1.0f);
            EXPECT_FLOAT_EQ(light.cloud.cloud1Alpha, blended ? 0.5f : 1.0f);
            // Cloud segments and the music stay the current map's.
            EXPECT_FLOAT_EQ(light.cloud.cloud1Segment, 2.0f);
            EXPECT_FLOAT_EQ(light.cloud.farCloudSegment, 1.0f);
            EXPECT_FLOAT_EQ(light.cloud.farCloudSpeedFactor, 1.0f);
            EXPECT_FLOAT_EQ(light.cloud.cloud2Speed.x, 1.0f);
            EXPECT_EQ(light.bgm, 7);
        }
    }
}
