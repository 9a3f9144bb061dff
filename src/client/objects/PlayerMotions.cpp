// What the local player adds to the player character's combat motions and skill sounds: the
// game camera's animation when it is hit or defends, and its own voice lines of the skills.
#include "client/objects/Player.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"

namespace
{
// The game camera's animations of the player's motions.
constexpr int32_t kPlayerCameraDamage = 3;
constexpr int32_t kPlayerCameraShieldDefence = 5;
constexpr int32_t kPlayerCameraDefence = 6;
constexpr int32_t kPlayerCameraGuard = 7;
// The key under which a skill state's voice line is tracked (nothing new starts while it plays).
constexpr int32_t kPlayerSkillStateVoiceKey = 8;

void PlayerStartCameraAnimation(int32_t kind)
{
    CGameApp* app = CGameApp::Get();
    if (CGameCamera* camera = app ? app->GetCamera() : nullptr)
        camera->StartAnimation(CGameWorld::ms_frameTime, kind);
}

CGameInfo* PlayerMotionGameInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}
} // namespace

void CPlayer::OnDamageMotion(bool critical, int32_t detailId)
{
    CPc::OnDamageMotion(critical, detailId);
    PlayerStartCameraAnimation(kPlayerCameraDamage);
}

void CPlayer::OnShieldDefenceMotion()
{
    CPc::OnShieldDefenceMotion();
    PlayerStartCameraAnimation(kPlayerCameraShieldDefence);
}

void CPlayer::OnDefenceMotion()
{
    CPc::OnDefenceMotion();
    PlayerStartCameraAnimation(kPlayerCameraDefence);
}

void CPlayer::OnGuardMotion()
{
    CPc::OnGuardMotion();
    PlayerStartCameraAnimation(kPlayerCameraGuard);
}

void CPlayer::PlaySkillSound(int32_t skillId)
{
    CPc::PlaySkillSound(skillId);
    if (CGameInfo* info = PlayerMotionGameInfo())
    {
        SoundParam param;
        PlaySound(info->GetPcSaySkillSound(GetTribeGenderType(), skillId, 1, param), param, nullptr);
    }
}

void CPlayer::PlaySkillStateSound(int32_t skillId, int32_t state)
{
    CCharacter::PlaySkillStateSound(skillId, state);
    CGameInfo* info = PlayerMotionGameInfo();
    if (state == 4 || !info)
        return;
    SoundParam param;
    PlayManagedSound(info->GetPcSaySkillSound(GetTribeGenderType(), skillId, state, param), param,
                     kPlayerSkillStateVoiceKey, 1);
}
