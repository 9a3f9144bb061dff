// The local player's combat motions move the game camera: a hit, a shield or weapon defence and
// a guard each start the camera's animation of its own kind; an attack moves none.
#include "CharacterTestSupport.h"

#include "client/app/GameApp.h"
#include "client/objects/Player.h"
#include "client/tables/WaveControllerInfo.h"
#include "client/ui/core/UIManager.h"
#include "client/util/WaveController.h"
#include "client/world/GameCamera.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{
class PlayerMotionsTest : public CharacterWorldTest
{
protected:
    void SetUp() override
    {
        CharacterWorldTest::SetUp();
        m_savedMotions = CWaveControllerInfo::ms_motions;
        // Eight motions that run for a while, so that a started one is still playing.
        SWaveMotion motion;
        motion.iCount = 4;
        motion.fRange = 1.0f;
        motion.fLength = 1.0f;
        CWaveControllerInfo::ms_motions.assign(8, motion);
        m_app.CreateCamera();
        TakeReports();
    }
    void TearDown() override
    {
        // The camera is the application's to free at its shut-down, which the test does not run.
        delete m_app.GetCamera();
        CWaveControllerInfo::ms_motions = m_savedMotions;
        CharacterWorldTest::TearDown();
    }
    std::unique_ptr<CPlayer> MakePlayer()
    {
        auto player = std::make_unique<CPlayer>();
        auto* scene = new CCharacterTestScene;
        NiTransform start;
        start.MakeIdentity();
        scene->InitSceneObject(start, 0, 0, false);
        scene->SetGameObject(player.get());
        player->SetSceneObject(scene);
        player->InitStates();
        return player;
    }
    CGameApp m_app;
    std::vector<SWaveMotion> m_savedMotions;
};
} // namespace

TEST_F(PlayerMotionsTest, HitsAndDefencesStartTheCameraAnimationOfTheirKind)
{
    const struct
    {
        const char* name;
        std::function<void(CPlayer&)> motion;
        int32_t kind; // 0: none
    } cases[] = {
        {"damage", [](CPlayer& p) { p.OnDamageMotion(false, -1); }, 3},
        {"critical damage", [](CPlayer& p) { p.OnDamageMotion(true, -1); }, 3},
        {"shield defence", [](CPlayer& p) { p.OnShieldDefenceMotion(); }, 5},
        {"weapon defence", [](CPlayer& p) { p.OnDefenceMotion(); }, 6},
        {"guard", [](CPlayer& p) { p.OnGuardMotion(); }, 7},
        {"attack", [](CPlayer& p) { p.OnAttackMotion(0, 0, 1.0f, false); }, 0},
    };
    CGameCamera* camera = m_app.GetCamera();
    ASSERT_NE(camera, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Off and on again: nothing runs, no motion chosen.
        camera->SetWaveMotionActive(false);
        camera->SetWaveMotionActive(true);
        auto player = MakePlayer();
        c.motion(*player);
        CWaveController* wave = camera->GetWaveController();
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->GetMotion(), c.kind);
        EXPECT_EQ(wave->IsPlaying(), c.kind != 0);
        TakeReports();
    }
}

// A walk to an object knows what it walks to: a gatherable (world type 3), a character whose
// creation byte is set (it stops further away), or any other object; a ground point is kind 0.
TEST_F(PlayerMotionsTest, AWalkToAnObjectTakesTheKindOfItsTarget)
{
    const struct
    {
        const char* name;
        uint64_t target;
        int32_t worldKind; // -1: not in sight
        uint8_t creationByte;
        uint32_t destinationKind;
    } cases[] = {
        {"a ground point", 0, -1, 0, 0},
        {"a monster", 0x21, 0, 0, 1},
        {"a monster whose byte is set", 0x22, 0, 1, 2},
        {"a villager whose byte is set", 0x23, 1, 7, 2},
        {"a gatherable whose byte is set", 0x24, 3, 1, 3},
        {"an object out of sight", 0x25, -1, 0, 1},
    };
    CGameWorld* world = CGameWorld::Get();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.worldKind >= 0)
        {
            ASSERT_TRUE(world->AddObject(c.target, c.worldKind, c.name));
            world->FindObject(c.target)->byteValue = c.creationByte;
        }
        auto player = MakePlayer();
        player->MoveTo(NiPoint3(200, 0, 0), 1.0f, c.target);
        EXPECT_EQ(player->GetDestinationKind(), c.destinationKind);
        EXPECT_TRUE(player->IsGoingToDestination());
        TakeReports();
    }
}

namespace
{
// An action target that answers nothing.
class CPlayerMotionTarget : public CGameObject
{
public:
    intptr_t OnMessage(CEntity*, int32_t, intptr_t, intptr_t) override { return 0; }
    const NiPoint3& GetPosition() override { return m_at; }
    void SetPosition(const NiPoint3& position) override { m_at = position; }
    NiPoint3 m_at{0.0f, 0.0f, 0.0f};
};
} // namespace

TEST_F(PlayerMotionsTest, TheCombatIconShowsWhetherTheWeaponAttackIsPrepared)
{
    UIManager::Create();
    UIManager::Get()->SetRecording(true);
    auto player = MakePlayer();
    CPlayerMotionTarget target;
    auto lastToggle = [] {
        int32_t last = -1;
        for (const SUiCallRecord& r : UIManager::Get()->GetCalls())
            if (r.call == "SetCombatIconToggle")
                last = r.a;
        UIManager::Get()->ClearCalls();
        return last;
    };
    const struct
    {
        const char* name;
        std::function<void()> step;
        int32_t toggle;
    } steps[] = {
        {"a target with the attack prepared", [&] { player->SetActionTarget(&target, true); }, 1},
        {"the attack taken back", [&] { player->SetWeaponAttackReady(false); }, 0},
        {"prepared again", [&] { player->SetWeaponAttackReady(true); }, 1},
        {"no target: never prepared", [&] { player->SetActionTarget(nullptr, true); }, 0},
        {"no target, asked to prepare", [&] { player->SetWeaponAttackReady(true); }, 0},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.name);
        s.step();
        EXPECT_EQ(lastToggle(), s.toggle);
    }
    player.reset();
    UIManager::Destroy();
    TakeReports();
}
