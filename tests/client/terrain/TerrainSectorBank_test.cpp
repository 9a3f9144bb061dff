// The terrain sector pool's life cycle, locks and push mode.
#include "client/terrain/TerrainSectorBank.h"

#include "client/util/Assert.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

TEST(CTerrainSectorBank, LifeCycleAndPushMode)
{
    std::vector<std::string> reports;
    SetAssertionRecorder([&](const char* e, const char*, const char*, int32_t) { reports.push_back(e ? e : ""); });
    ASSERT_FALSE(CTerrainSectorBank::Exists());
    CTerrainSectorBank::Destroy(); // without Create: reported, nothing else
    EXPECT_EQ(nullptr, CTerrainSectorBank::Get());
    ASSERT_EQ(2u, reports.size());
    EXPECT_EQ("ms_terrainSectorBank", reports[0]);

    CTerrainSectorBank::Create();
    CTerrainSectorBank* bank = CTerrainSectorBank::Get();
    ASSERT_NE(nullptr, bank);
    CTerrainSectorBank::Create(); // a second pool is refused
    EXPECT_EQ(bank, CTerrainSectorBank::Get());
    EXPECT_EQ("0 == ms_terrainSectorBank", reports.back());

    bank->Cleanup();
    bank->Cleanup();
    EXPECT_EQ(0u, bank->GetNearCount());
    EXPECT_EQ(0u, bank->GetFarCount());
    EXPECT_FALSE(bank->GetPushMode());
    bank->SetPushMode(true);
    EXPECT_TRUE(bank->GetPushMode());
    // Another thread cleans up while the push mode changes: the locks keep them apart.
    std::thread other([bank] {
        for (int i = 0; i < 1000; ++i)
            bank->Cleanup();
    });
    for (int i = 0; i < 1000; ++i)
        bank->SetPushMode(i % 2 == 0);
    other.join();
    bank->SetPushMode(false);
    EXPECT_FALSE(bank->GetPushMode());
    CTerrainSectorBank::Destroy();
    EXPECT_FALSE(CTerrainSectorBank::Exists());
    SetAssertionRecorder(nullptr);
}
