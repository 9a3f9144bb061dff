// The table operations of the game state that pick a lookup or compute its index, on the
// sample data set.
#include "../tables/TableTestSupport.h"

#include "client/game/GameInfo.h"
#include "../sound/SoundTestSupport.h"
#include "client/sound/BgmPlayer.h"
#include "client/ui/core/UIManager.h"

#include <memory>
#include <string>

namespace
{
class TableAccessTest : public TableTest
{
protected:
    CGameInfo* m_info = nullptr;
    std::unique_ptr<SoundTestScope> m_sound;
    void SetUp() override
    {
        TableTest::SetUp();
        CDataPath::SetDataPath(SampleDataFolder().c_str());
        UIManager::Create();
        CGameInfo::Create();
        m_info = CGameInfo::Get();
        m_sound = std::make_unique<SoundTestScope>();
        ClearReports();
    }
    void TearDown() override
    {
        CGameInfo::Destroy();
        UIManager::Destroy();
        m_sound.reset();
        TableTest::TearDown();
    }
    static std::string Name(const char* name) { return name ? name : "(none)"; }
};
} // namespace

TEST_F(TableAccessTest, SoundLookupsPickTheirTableOperation)
{
    const CSoundInfo& table = m_info->GetSoundTable();
    SoundParam param;
    // Villagers (1) and merchants (4) greet from the table's kinds 0 and 1; other kinds ask nothing.
    EXPECT_EQ(Name(m_info->GetNpcGreetingSound(1, 3, 0, param)), Name(table.GetNpcGreetingSound(0, 3, 0, param)));
    EXPECT_EQ(Name(m_info->GetNpcGreetingSound(4, 4, 0, param)), Name(table.GetNpcGreetingSound(1, 4, 0, param)));
    EXPECT_NE(m_info->GetNpcGreetingSound(4, 4, 0, param), nullptr);
    EXPECT_EQ(m_info->GetNpcGreetingSound(2, 3, 0, param), nullptr);

    // On foot the set flag is the water jump; on a vehicle it is the ground jump.
    EXPECT_EQ(Name(m_info->GetJumpSound(1, 1, param)), "jump_water.wav");
    EXPECT_EQ(Name(m_info->GetJumpSound(1, 0, param)), "jump_ground.wav");
    EXPECT_EQ(Name(m_info->GetVehicleJumpSound(1, 1, param)), "jump_ground.wav");
    EXPECT_EQ(Name(m_info->GetVehicleJumpSound(1, 0, param)), "jump_water.wav");

    // Movement situations: floor x 3 plus 0 (flag set), 1 (flag clear) or 2 (the third form).
    // The sample gives move type 1 situations 0 to 2 only.
    EXPECT_NE(m_info->GetMoveSound(1, 0, 1, param), nullptr);
    EXPECT_NE(m_info->GetMoveSound(1, 0, 0, param), nullptr);
    EXPECT_NE(m_info->GetMoveSoundThird(1, 0, param), nullptr);
    EXPECT_NE(m_info->GetVehicleMoveSound(1, 0, 1, param), nullptr);
    EXPECT_TRUE(m_reports.empty());
    EXPECT_EQ(m_info->GetMoveSound(1, 1, 1, param), nullptr) << "situation 3 is not in the sample";
    EXPECT_FALSE(m_reports.empty()) << "the table reports the situation it lacks";

    // The server-call form passes its last two arguments the other way round.
    int32_t own = -5;
    EXPECT_EQ(Name(m_info->GetServerCallSound(1, &own, param)), "call_bell.wav");
    EXPECT_EQ(own, 1);
}

TEST_F(TableAccessTest, ModelValuesAndMusic)
{
    const CModelsInfo& models = m_info->GetModelsTable();
    EXPECT_EQ(m_info->GetRealShadowWeight(), models.m_realShadowWeight);
    EXPECT_EQ(m_info->GetDefaultShadowDepth(), static_cast<int32_t>(models.m_defaultShadowModelDepth));
    EXPECT_EQ(m_info->GetDefaultShadowTextureSize(), 128);

    m_info->PlayBgm(1);
    ASSERT_EQ(CBgmPlayer::Get()->GetNames(), std::vector<std::string>{"bgm_01.ogg"});
    ASSERT_NE(soundhelper::FindInstance(CBgmPlayer::Get()->GetLastBgm()), nullptr);
    EXPECT_TRUE(soundhelper::FindInstance(CBgmPlayer::Get()->GetLastBgm())->IsLooping()) << "the table's loop";
    // No music for -1 or for an index the table lacks: the current one goes on.
    m_info->PlayBgm(-1);
    ClearReports();
    m_info->PlayBgm(77);
    EXPECT_EQ(CBgmPlayer::Get()->GetNames(), std::vector<std::string>{"bgm_01.ogg"});
    m_info->PlayBgm(1);
    EXPECT_EQ(CBgmPlayer::Get()->GetNames().size(), 1u) << "a held music is not restarted";
}
