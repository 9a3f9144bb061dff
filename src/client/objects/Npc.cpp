// The non-player character: set-up from the model table, model changes, the movement steps on
// the server's path, in water and in a knock-back flight, its sixteen states, its attack and
// hit motions, actions and sounds.
#include "client/objects/Npc.h"

#include "client/game/GameInfo.h"
#include "client/net/ServerInputReport.h"
#include "client/objects/EntityMessages.h"
#include "client/scene/Decal.h"
#include "client/scene/SceneObject.h"
#include "client/scene/SkinnedModel.h"
#include "client/sound/SoundHelper.h"
#include "client/tables/ModelsInfo.h"
#include "client/tables/PcShape.h"
#include "client/tables/SkillInfo.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

ENTITY_IMPLEMENT_RTTI(CNpc, CCharacter);

namespace
{
// Animation ids of the non-player models.
enum NpcAnimation : int32_t
{
    NPCA_COMMU = 1010001,
    NPCA_WAIT_BASIC = 1020001,
    NPCA_WAIT_CLIP_1 = 1020002,
    NPCA_WAIT_CLIP_2 = 1020003,
    NPCA_WALK = 1060001,
    NPCA_RUN = 1070001,
    NPCA_COMBAT_WAIT = 2010001,
    NPCA_ATTACK = 2010002,
    NPCA_UPPER_ATTACK = 2010003,
    NPCA_CRITICAL_ATTACK = 2140501,
    NPCA_DEATH = 2200001,
    NPCA_SHIELD_DEF = 2170001,
    NPCA_DEF = 2170501,
    NPCA_DAMAGE = 2180001,
    NPCA_UPPER_DAMAGE = 2180002,
    NPCA_DOWN = 2180005,
    NPCA_DOWN_UP = 2180007,
    NPCA_FAINT = 2180008,
    NPCA_KNOCK_START = 2180009,
    NPCA_KNOCK_LOOP = 2180010,
    NPCA_KNOCK_END = 2180011,
};

// RegisterAnimationCallbacks asks for an end notice for these ids. A new clip whose end has to
// trigger something must be added here.
constexpr int32_t NPC_END_CALLBACKS[] = {1020001, 1020002, 1020003, 1060001, 1070001, 2010001, 2010002,
                                         2140501, 2200001, 2170001, 2180001, 2180005, 2180009, 2180008,
                                         2180007, 2180002, 2010003, 1010001, 2180010, 2180009};
constexpr float NPC_GROUND_STEP = 12.0f;
constexpr float NPC_SNAP_TOLERANCE = 7.5f;
constexpr float NPC_PROBE_TOLERANCE = 12.0f;

CGameInfo* NpcGameInfo()
{
    // Null while no game info exists, so callers test the result before using it.
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}
} // namespace

// The looked-up values are thrown away; only success counts. True also implies that game info
// exists, which Init, ChangeModel and SetAppearance rely on when they use their info pointer
// without a further test.
bool CNpc::IsKnownModel(int32_t modelId)
{
    const char* fileName = nullptr;
    const char* tciName = nullptr;
    float scale = 1.0f;
    int32_t soundId = 0;
    bool useNif = false;
    CGameInfo* info = NpcGameInfo();
    return info && info->GetModelFiles(modelId, fileName, tciName, scale, soundId, useNif);
}

// Valid indices run from 0 to ATTACK_ANI_SIZE - 1. Anything else is reported and refused before
// OnAttackMotion uses it for table lookups.
bool CNpc::IsAttackIndex(int32_t attackIndex)
{
    if (attackIndex >= 0 && attackIndex < CModelsInfo::ATTACK_ANI_SIZE)
        return true;
    SERVER_INPUT_REPORT("CNpc: attack index %d", attackIndex);
    return false;
}

// The class is entered twice, by name and by class key, and Unregister has to take out both
// entries.
void CNpc::Register()
{
    CEntity::RegisterClass(CLASS_NAME, CreateEntity);
    CEntity::RegisterClassById(ms_RTTI.m_classKey, CreateEntity);
}

void CNpc::Unregister()
{
    CEntity::UnregisterClass(CLASS_NAME);
    CEntity::UnregisterClassById(ms_RTTI.m_classKey);
}

CEntity* CNpc::CreateEntity()
{
    // Yields null instead of throwing when memory runs out.
    return new (std::nothrow) CNpc;
}

CNpc::CNpc() = default;

CNpc::~CNpc()
{
    // The states call back into this object: they go before the members they use.
    m_fsm.Clear();
    // Gives back the same share that ReserveStepPools returned; the flag prevents a release
    // without a reservation.
    if (m_bStepPoolsReserved)
        ReleaseStepPools(m_stepShare);
}

// Loads up to four sounds, walk and run for two feet, and returns the longest length in seconds:
// 450 from GetLength counts as 0.45. The result is 0 when there is no game info or nothing could
// be loaded.
float CNpc::LoadStepSounds()
{
    CGameInfo* info = NpcGameInfo();
    if (!info)
        return 0.0f;
    float longest = 0.0f;
    // Of the walk and the run, those the table has a sound for (a monster may never walk).
    for (const bool run : {false, true})
        for (const uint8_t foot : {uint8_t(0), uint8_t(1)})
        {
            const int32_t moveType = info->GetMonsterMoveType(m_soundId, run);
            if (!info->HasMoveSound(moveType, GetModelType(), foot))
                continue;
            SoundParam param;
            const char* name = info->GetMoveSound(moveType, GetModelType(), foot, param);
            if (CachedSoundNode* cached = name && name[0] ? soundhelper::LoadSound("effect", name, param) : nullptr)
                longest = std::max(longest, static_cast<float>(cached->GetLength()) / 1000.0f);
        }
    return longest;
}

void CNpc::ReserveStepPoolsOnce()
{
    // Update calls this every frame. It waits for the scene object to finish loading, because the
    // clip lengths below come from the loaded model.
    if (m_bStepPoolsReserved || !m_pSceneObject || !m_pSceneObject->IsLoaded())
        return;
    m_bStepPoolsReserved = true;
    // The run and walk clips touch down once with each foot a cycle (RegisterAnimationCallbacks):
    // the shorter cycle is the character's fastest step.
    float shortest = 0.0f;
    // A duration of 0 means the clip gives no usable cycle, so it is passed over instead of
    // winning as the shortest.
    for (const int32_t aniId : {static_cast<int32_t>(NPCA_RUN), static_cast<int32_t>(NPCA_WALK)})
        if (const float cycle = GetAnimationDuration(aniId); cycle > 0.0f && (shortest == 0.0f || cycle < shortest))
            shortest = cycle;
    SStepShare share;
    // Two feet touch down per cycle: a run of 0.5 s and a walk of 1 s give 2 / 0.5 = 4 touch-downs
    // a second. The test avoids a division by zero when neither clip has a length.
    share.touchDownsPerSecond = shortest > 0.0f ? 2.0f / shortest : 0.0f;
    share.soundLife = LoadStepSounds();
    // The extra time is added only to a real sound, so a life of 0 still means that there is none.
    if (share.soundLife > 0.0f)
        share.soundLife += STEP_POOL_FRAME_STEP;
    m_stepShare = ReserveStepPools(share, GetPosition(), GetCurrentDirection());
}

// ---- set-up and model changes

void CNpc::BuildModel(const NiPoint3& position, const NiPoint3& direction, int32_t modelId, const char* defaultFile)
{
    // Shared by Init, InitForDisplay, ChangeModel: it looks the model up, stores the flags and
    // factors that the states and motions read later, then creates the scene object. An unknown id
    // still produces a model, from the caller's default file.
    CGameInfo* info = NpcGameInfo();
    const char* fileName = defaultFile;
    const char* tciName = "";
    float scale = 1.0f;
    int32_t soundId = 0;
    bool useNif = false;
    const bool known = info && info->GetModelFiles(modelId, fileName, tciName, scale, soundId, useNif);
    if (!known)
    {
        // The id comes from the server: one debug line, the default file.
        OS_LOG_ONCE(OsLogLevel::Debug, "no model : modelId : %d", modelId);
        // A failed lookup may have written some of these values, so they are set back. The default
        // files are .kfm, so useNif must be false to reach the matching loader below.
        fileName = defaultFile;
        tciName = "";
        scale = 1.0f;
        useNif = false;
    }
    m_soundId = soundId;
    // The requested id is kept even when it is unknown; later lookups by m_modelType have to allow
    // for that.
    m_modelType = modelId;
    // The row can be null for a known id as well, so the lines below fall back to false flags and
    // factors of 1.
    const SModelInfo* model = known ? info->GetModelInfo(modelId) : nullptr;
    m_bNoAnimation = model && model->noAni0;
    m_bNoTurn = model && model->noAni1;
    m_bGrass = model && model->grass;
    m_selectDecalZoom = model ? model->selectDecalZoom : 1.0f;
    m_walkFreq = model ? model->walkFreq : 1.0f;
    SSceneObjectInitParam param;
    // The table may hand back null names; the parameters get a real string in either case.
    param.modelName = fileName ? fileName : defaultFile;
    param.secondName = tciName ? tciName : "";
    // These point at the caller's vectors, which have to stay alive until the init call below
    // returns.
    param.position = &position;
    param.direction = &direction;
    param.scale = scale;
    // The condition covers both tests, so a model without a table row does cast a shadow.
    param.castShadow = model && model->noShadow ? 0 : 1;
    param.shadowGridRadius = known ? info->GetModelShadowBlock(modelId) : 0;
    param.shadowTextureSize = known ? info->GetModelShadowTextureSize(modelId) : 0;
    if (useNif)
        InitSceneObjectWithRigidModel(param);
    else
        InitSceneObjectWithKfm(param);
}

void CNpc::Init(const NiPoint3& position, const NiPoint3& direction, int32_t moveMedium, int32_t modelId,
                int32_t npcType, int32_t npcId, bool noShadow)
{
    // The order matters: the scene object has to exist before callbacks are registered on it, and
    // the states before Stand can be requested.
    CGameInfo* info = NpcGameInfo();
    const SModelInfo* model = IsKnownModel(modelId) ? info->GetModelInfo(modelId) : nullptr;
    const bool known = model != nullptr;
    SetShadow(noShadow, known ? model->selectDecalZoom : 1.0f, known ? info->GetModelShadowBlock(modelId) : 0,
              known ? info->GetModelShadowDepth(modelId) : 0.0f, known ? info->GetModelShadowVertexCount(modelId) : 0);
    m_npcId = npcId;
    m_npcType = npcType;
    // Accepts 1 and 2; anything else becomes 0, so a value of 5 is treated as 0.
    m_moveMedium = moveMedium == 1 || moveMedium == 2 ? moveMedium : 0;
    BuildModel(position, direction, modelId, "error.kfm");
    InitStates();
    RegisterAnimationCallbacks();
    m_fsm.SetNextStateIfDifferent(CST_STAND);
}

void CNpc::InitForDisplay(const NiPoint3& position, const NiPoint3& direction, int32_t moveMedium, int32_t modelId)
{
    // The type -1 matches no case in PlayVoice and fails the monster tests, so those sounds stay
    // silent. No states and no animation callbacks are set up here.
    m_npcType = -1;
    m_moveMedium = moveMedium == 1 || moveMedium == 2 ? moveMedium : 0;
    BuildModel(position, direction, modelId, "error.kfm");
}

// The macro list supplies one id and one handler name per state, and each entry is turned into a
// state bound to the OnBegin, OnUpdate and OnEnd methods of that name. The first entry becomes the
// current state, so the machine has one before anything is requested; reordering the list changes
// which.
void CNpc::InitStates()
{
    m_fsm.SetInstance(this);
    bool first = true;
#define NPC_ADD_STATE(id, word)                                                                                        \
    {                                                                                                                  \
        CFsmState* state = new CFsmStateT<CNpc>(id, &CNpc::OnBeginState_##word, &CNpc::OnUpdateState_##word,           \
                                                &CNpc::OnEndState_##word);                                             \
        m_fsm.AddState(state);                                                                                         \
        if (first)                                                                                                     \
            m_fsm.ChangeState(state);                                                                                  \
        first = false;                                                                                                 \
    }
    NPC_STATE_HANDLERS(NPC_ADD_STATE)
#undef NPC_ADD_STATE
}

void CNpc::RegisterAnimationCallbacks()
{
    // The qualified call goes straight to the base class handling. ChangeModel repeats the
    // registration because it replaces the scene object.
    for (int32_t aniId : NPC_END_CALLBACKS)
        CGameObject::OnMessage(this, ENTM_REGISTER_ANIMATION_END, aniId, 0);
    // The casts make this a list of int32_t instead of a list of the enum type.
    for (int32_t aniId : {static_cast<int32_t>(NPCA_RUN), static_cast<int32_t>(NPCA_WALK)})
    {
        // A string literal lives for the whole program, so the pointer stays valid however long
        // the receiver keeps it.
        CGameObject::OnMessage(this, ENTM_REGISTER_TEXT_KEY, aniId, reinterpret_cast<intptr_t>("left_foot"));
        CGameObject::OnMessage(this, ENTM_REGISTER_TEXT_KEY, aniId, reinterpret_cast<intptr_t>("right_foot"));
    }
}

void CNpc::ChangeModel(int32_t modelId, int32_t npcType)
{
    // Position and direction are copied before the scene object is deleted; afterwards the getters
    // would return the origin and a default direction.
    const NiPoint3 position = GetPosition();
    const NiPoint3 direction = GetCurrentDirection();
    // SetSceneObject asserts that no scene object is set, so the old one has to go before the new
    // one is built.
    DeleteSceneObject();
    BuildModel(position, direction, modelId, "m_ringko01.kfm");
    m_npcType = npcType;
    RegisterAnimationCallbacks();
    // Stand is requested again even if the character already stands, so that its begin handler
    // gives the new model an animation.
    m_fsm.SetNextState(CST_STAND);
    CGameInfo* info = NpcGameInfo();
    // Scale and offset are left as they were when the model has no table row.
    if (const SModelInfo* model = IsKnownModel(modelId) ? info->GetModelInfo(modelId) : nullptr)
    {
        SetSize(model->autoEffectScale);
        SetEffectOffset(NiPoint3(model->autoEffectPos[0], model->autoEffectPos[1], model->autoEffectPos[2]));
    }
    if (IsKnownModel(modelId))
        SetHeight(info->GetModelHeight(modelId));
}

// Replaces the body with one put together from the given appearance. m_modelType is unchanged and
// serves here only to look up the shadow sizes, which are 0 for an unknown model.
void CNpc::SetAppearance(const SPcShape& appearance)
{
    CGameInfo* info = NpcGameInfo();
    const NiPoint3 position = GetPosition();
    const NiPoint3 direction = GetCurrentDirection();
    DeleteSceneObject();
    const bool known = IsKnownModel(m_modelType);
    InitSceneObjectWithPartSkinnedModel(appearance, position, direction,
                                        known ? info->GetModelShadowBlock(m_modelType) : 0,
                                        known ? info->GetModelShadowTextureSize(m_modelType) : 0, 0);
    m_fsm.SetNextState(CST_STAND);
}

// Most begin handlers call this before they choose a clip: true tells them to stop, as Death has
// been requested instead. The request is skipped when Death is already the state, so a dying
// character does not start over.
bool CNpc::CheckDead()
{
    if (!m_bDead)
        return false;
    m_fsm.SetNextStateIfDifferent(CST_DEATH);
    return true;
}

bool CNpc::UpdateBasic(float dt, float t)
{
    CCharacter::UpdateBasic(dt, t);
    return false;
}

bool CNpc::Update(float dt, float t)
{
    ReserveStepPoolsOnce();
    // The state moves the character first; the base class update then works with the new position.
    m_fsm.Update(dt);
    CCharacter::Update(dt, t);
    if (m_pShadow && m_pSceneObject)
        if (NiNode* main = m_pShadow->GetRootNode())
            m_pSceneObject->SetShadowReceiver(main, true, 0.0f);
    return false;
}

void CNpc::SetSelected(bool selected)
{
    // Set before the base class call, so the mark size already fits this model when the selection
    // changes.
    m_markSize = m_selectDecalZoom;
    CCharacter::SetSelected(selected);
}

// ---- movement

void CNpc::StepOnWater(bool forced)
{
    // A character at rest costs nothing here. A pending correction still has to be carried out at
    // speed 0, and begin handlers pass forced to place the model once on entry.
    if (m_pSceneObject && (forced || m_horzVelocity != 0.0f || m_pSceneObject->IsCorrectionPending()))
        m_pSceneObject->MoveByPosCalc();
}

void CNpc::StepOnGround(bool forced)
{
    // Same conditions as in water, but the step follows the ground.
    if (m_pSceneObject && (forced || m_horzVelocity != 0.0f || m_pSceneObject->IsCorrectionPending()))
        m_pSceneObject->MoveOnGround(NPC_GROUND_STEP);
}

void CNpc::StepInAir(float dt)
{
    if (!m_pSceneObject)
        return;
    // Gravity changes the speed before the move, so this frame already uses the new value. The
    // mode is 1 while still rising and 2 from the top of the flight on: a speed of 3 gives 1,
    // while 0 or -3 gives 2.
    m_zVelocity += KNOCK_GRAVITY * dt;
    const int32_t mode = m_zVelocity <= 0.0f ? 2 : 1;
    if (!m_pSceneObject->MoveVertical(dt, m_zVelocity, NPC_SNAP_TOLERANCE, NPC_PROBE_TOLERANCE, mode))
        return;
    // MoveVertical returned true, so the fall is over. The exact zero is what sends StepByMedium
    // back to ground steps.
    m_zVelocity = 0.0f;
    // A fall in some other state, such as Death, ends here without a change of state.
    const int32_t s = m_fsm.GetStateId();
    if (s != CST_KNOCK_AND_FLOWN_BEGIN && s != CST_KNOCK_AND_FLOWN)
        return;
    // The path ends where the flight landed.
    m_fsm.SetNextState(CST_KNOCK_AND_FLOWN_END);
    SStopRecord stop = StopRecordHere();
    OnMessage(this, ENTM_STOP_MOVE_BY_PACKET, reinterpret_cast<intptr_t>(&stop), 0);
}

// Knock-back states choose their step by the mode stored with the knock-back, not by m_moveMedium.
void CNpc::StepByKnockMode(bool forced)
{
    if (m_knockMoveMode == 1)
        StepOnWater(forced);
    else
        StepOnGround(forced);
}

void CNpc::StepByMedium(float dt)
{
    // Water ignores the vertical speed. Out of water, the comparison with exactly 0 works because
    // StepInAir writes 0 on landing.
    if (m_moveMedium == 1)
        StepOnWater(false);
    else if (m_zVelocity == 0.0f)
        StepOnGround(false);
    else
        StepInAir(dt);
}

void CNpc::ApplyMoveState(const SPcMoveState& record)
{
    // The speeds are stored before a state is requested, because the state handlers and step
    // methods read them.
    m_horzVelocity = record.horzVelocity;
    m_zVelocity = record.vertVelocity;
    // Only water gives 1; a medium of 2 set by Init does not survive the first record.
    m_moveMedium = record.moveKind == PC_MOVE_WATER ? 1 : 0;
    switch (record.moveKind)
    {
    case PC_MOVE_WATER: m_fsm.SetNextState(CST_SWIM_FLOAT); break;
    case PC_MOVE_KNOCK_BACK:
        // A knock-back does not interrupt a death, although the speeds above have already been
        // taken over.
        if (m_fsm.GetStateId() == CST_DEATH)
            break;
        m_knockMoveMode = record.knockMoveMode;
        // The speeds choose the kind of knock: any vertical speed means a flight, horizontal speed
        // alone a push, and neither a fall on the spot. Horizontal 80 with vertical 0 is a push;
        // horizontal 80 with vertical 30 is a flight.
        if (m_zVelocity != 0.0f)
        {
            DebugTrace("CST_KNOCK_AND_FLOWN_BEGIN m_zVelocity(%.3f)", static_cast<double>(m_zVelocity));
            m_fsm.SetNextState(CST_KNOCK_AND_FLOWN_BEGIN);
        }
        else if (m_horzVelocity != 0.0f)
        {
            // Makes the pushed state play the damage clip instead of the guard clip.
            m_bKnockPushedHit = 1;
            DebugTrace("%s", "CST_KNOCK_AND_PUSHED");
            m_fsm.SetNextState(CST_KNOCK_AND_PUSHED);
        }
        else
        {
            DebugTrace("%s", "CST_KNOCK_AND_FALLDOWN");
            m_fsm.SetNextState(CST_KNOCK_AND_FALLDOWN);
        }
        break;
    case PC_MOVE_STAND_UP_FROM_KNOCK:
        DebugTrace("%s", "CST_STAND_UP_FROM_KNOCK");
        m_fsm.SetNextState(CST_STAND_UP_FROM_KNOCK);
        break;
    case PC_MOVE_FORCED_STAND:
        DebugTrace("%s", "CST_STAND FROM_KNOCK");
        m_fsm.SetNextState(CST_STAND);
        break;
    default:
        if (m_horzVelocity != 0.0f)
        {
            // Kind 2 walks and other kinds run. Repeated records for the same movement leave the
            // running state alone, so its clip does not restart with each one.
            m_fsm.SetNextStateIfDifferent(record.moveKind == 2 ? CST_WALK : CST_RUN);
        }
        else
        {
            // Speed 0 ends only running and walking, so a stop does not cut off a skill, an action
            // or a knock-back.
            const int32_t s = m_fsm.GetStateId();
            if (s == CST_RUN || s == CST_WALK)
                m_fsm.SetNextStateIfDifferent(CST_STAND);
        }
        break;
    }
}

// ---- states

void CNpc::UpdateIdleRoll(float dt)
{
    // Rolls now and then for an extra idle clip. Entering Stand also sets the ready flag, so the
    // first roll does not wait for the timer.
    m_idleTimer += dt;
    if (m_idleTimer >= IDLE_ROLL_TIME)
        m_bIdleReady = true;
    // The flag stays set while combat blocks the roll, so the roll comes on the first Stand update
    // after combat. Only type 0 rolls.
    if (!m_bIdleReady || GetCombatFlag() || m_npcType != 0)
        return;
    // Of eight outcomes, 0 and 1 each play one clip and the other six play nothing.
    const int32_t r = std::rand() % 8;
    if (r == 0 || r == 1)
    {
        // A ratio of 0 is the case in which PlayAction plays a clip without leaving the current
        // state.
        float ratio = 0.0f;
        OnMessage(this, ENTM_PLAY_ACTION, r == 0 ? NPCA_WAIT_CLIP_1 : NPCA_WAIT_CLIP_2,
                  reinterpret_cast<intptr_t>(&ratio));
    }
    // Timer and flag are reset even when nothing was played, so the next roll is a full interval
    // away.
    m_idleTimer = 0.0f;
    m_bIdleReady = false;
}

void CNpc::OnBeginState_Stand()
{
    // The step comes before the death test, so the model is placed on the ground even if Death
    // takes over.
    StepOnGround(true);
    if (CheckDead())
        return;
    if (!m_bNoAnimation)
        CGameObject::OnMessage(this, ENTM_SET_ANIMATION, GetCombatFlag() ? NPCA_COMBAT_WAIT : NPCA_WAIT_BASIC, 0);
    m_bIdleReady = true;
}
void CNpc::OnUpdateState_Stand(float dt)
{
    StepOnGround(false);
    UpdateIdleRoll(dt);
}
void CNpc::OnEndState_Stand()
{}

void CNpc::OnBeginState_Run()
{
    StepOnGround(true);
    if (CheckDead())
        return;
    // m_nextRunAniId replaces the usual clip for one entry into the state; -1 means no
    // replacement, and it is set back at once.
    const int32_t aniId = m_nextRunAniId != -1 ? m_nextRunAniId : NPCA_RUN;
    m_nextRunAniId = -1;
    CGameObject::OnMessage(this, ENTM_SET_ANIMATION, aniId, 0);
    // A message argument is an integer, so the float is passed by address.
    CGameObject::OnMessage(this, ENTM_SET_ANIMATION_FREQUENCY, aniId, reinterpret_cast<intptr_t>(&m_aniRatio));
}
void CNpc::OnUpdateState_Run(float)
{
    StepOnGround(false);
}
void CNpc::OnEndState_Run()
{}

void CNpc::OnBeginState_Walk()
{
    StepOnGround(true);
    if (CheckDead())
        return;
    // The one-time replacement clip is shared with Run: whichever state begins first uses it up.
    const int32_t aniId = m_nextRunAniId != -1 ? m_nextRunAniId : NPCA_WALK;
    m_nextRunAniId = -1;
    CGameObject::OnMessage(this, ENTM_SET_ANIMATION, aniId, 0);
    CGameObject::OnMessage(this, ENTM_SET_ANIMATION_FREQUENCY, aniId, reinterpret_cast<intptr_t>(&m_aniRatio));
}
void CNpc::OnUpdateState_Walk(float)
{
    StepOnGround(false);
}
void CNpc::OnEndState_Walk()
{}

void CNpc::OnBeginState_Death()
{
    // CheckDead is not called here because this is the state it requests.
    if (!m_bNoAnimation)
    {
        CGameObject::OnMessage(this, ENTM_SET_ANIMATION, NPCA_DEATH, 0);
        PlayAnimationEffectKeys(NPCA_DEATH, 1.0f, 1);
    }
    if (m_moveMedium == 1)
        StepOnWater(true);
    else
    {
        // On land the tilt taken from the ground is reset for the fall; in water it is left alone.
        StepOnGround(true);
        ResetGroundTilt();
    }
    PlayVoice(3);
}
void CNpc::OnUpdateState_Death(float dt)
{
    // A character killed in mid-air still has vertical speed, and this step keeps it falling until
    // it lands.
    StepByMedium(dt);
}
void CNpc::OnEndState_Death()
{}

void CNpc::OnBeginState_Dead()
{
    // Asks for the end of the death clip instead of playing it, so a character that is already
    // dead does not fall again.
    if (!m_bNoAnimation)
        CGameObject::OnMessage(this, ENTM_SHOW_ANIMATION_END, NPCA_DEATH, 0);
    StepOnGround(true);
}
void CNpc::OnUpdateState_Dead(float dt)
{
    StepByMedium(dt);
}
void CNpc::OnEndState_Dead()
{}

void CNpc::OnBeginState_KnockAndFlownBegin()
{
    // Only the water step is made on entry; the flight step needs a frame time and is left to the
    // update.
    if (m_knockMoveMode == 1)
        StepOnWater(true);
    if (CheckDead())
        return;
    // The clip is restarted, not just set, so a second knock shows from its beginning.
    CGameObject::OnMessage(this, ENTM_RESTART_ANIMATION, NPCA_KNOCK_START, 0);
}
void CNpc::OnUpdateState_KnockAndFlownBegin(float dt)
{
    if (m_knockMoveMode == 1)
        StepOnWater(false);
    else
        StepInAir(dt);
}
void CNpc::OnEndState_KnockAndFlownBegin()
{}

void CNpc::OnBeginState_KnockAndFlown()
{
    if (m_knockMoveMode == 1)
        StepOnWater(true);
    if (CheckDead())
        return;
    CGameObject::OnMessage(this, ENTM_RESTART_ANIMATION, NPCA_KNOCK_LOOP, 0);
}
void CNpc::OnUpdateState_KnockAndFlown(float dt)
{
    // The loop part of the flight moves exactly like its start; only the clip differs.
    OnUpdateState_KnockAndFlownBegin(dt);
}
void CNpc::OnEndState_KnockAndFlown()
{}

void CNpc::OnBeginState_KnockAndFlownEnd()
{
    StepByKnockMode(true);
    // Unlike CheckDead, this test does not request Death; it only skips the landing clip.
    if (m_bDead)
        return;
    CGameObject::OnMessage(this, ENTM_RESTART_ANIMATION, NPCA_KNOCK_END, 0);
    DebugTrace("%s", "CST_KNOCK_AND_FLOWN_END");
}
void CNpc::OnUpdateState_KnockAndFlownEnd(float)
{
    StepByKnockMode(false);
}
void CNpc::OnEndState_KnockAndFlownEnd()
{}

void CNpc::OnBeginState_KnockAndFalldown()
{
    StepByKnockMode(true);
    if (CheckDead())
        return;
    CGameObject::OnMessage(this, ENTM_RESTART_ANIMATION, NPCA_DOWN, 0);
}
void CNpc::OnUpdateState_KnockAndFalldown(float)
{
    StepByKnockMode(false);
}
void CNpc::OnEndState_KnockAndFalldown()
{}

void CNpc::OnBeginState_KnockAndPushed()
{
    StepByKnockMode(true);
    if (CheckDead())
        return;
    // The flag separates a push that hurt from one that was guarded against.
    CGameObject::OnMessage(this, ENTM_RESTART_ANIMATION, m_bKnockPushedHit ? NPCA_DAMAGE : NPCA_DEF, 0);
}
void CNpc::OnUpdateState_KnockAndPushed(float)
{
    StepByKnockMode(false);
}
void CNpc::OnEndState_KnockAndPushed()
{}

void CNpc::OnBeginState_StandUpFromKnock()
{
    StepByKnockMode(true);
    if (CheckDead())
        return;
    CGameObject::OnMessage(this, ENTM_RESTART_ANIMATION, NPCA_DOWN_UP, 0);
}
void CNpc::OnUpdateState_StandUpFromKnock(float)
{
    StepByKnockMode(false);
}
void CNpc::OnEndState_StandUpFromKnock()
{}

void CNpc::OnBeginState_SwimFloat()
{
    StepOnWater(true);
    if (CheckDead())
        return;
    // Swimming uses the walk clip at the speed factor from the model table, which is 1 when the
    // model has no row.
    CGameObject::OnMessage(this, ENTM_SET_ANIMATION, NPCA_WALK, 0);
    CGameObject::OnMessage(this, ENTM_SET_ANIMATION_FREQUENCY, NPCA_WALK, reinterpret_cast<intptr_t>(&m_walkFreq));
}
void CNpc::OnUpdateState_SwimFloat(float)
{
    StepOnWater(false);
}
void CNpc::OnEndState_SwimFloat()
{}

void CNpc::OnBeginState_Hold()
{
    // Hold makes no movement step and chooses no clip; death is the only thing it reacts to on
    // entry.
    CheckDead();
}
void CNpc::OnUpdateState_Hold(float)
{}
void CNpc::OnEndState_Hold()
{}

void CNpc::OnBeginState_SkillCast()
{
    StepOnGround(true);
    if (CheckDead())
        return;
    CGameInfo* info = NpcGameInfo();
    // The weapon placement for the skill is temporary; the end handler restores it.
    if (const SSkillInfo* skill = info ? info->FindSkillInfo(m_curSkillId) : nullptr)
        OnMessage(this, ENTM_WEAPON_PLACEMENT, skill->weaponOnBody ? 1 : 0, 0);
    OnMessage(this, ENTM_STOP_EFFECTS, 0, 0);
    const SEffectKeys* keys = GetSkillKeys("1.");
    if (!keys)
        return;
    // With no effects in the first stage, the cast goes straight to the second. State 1 also stops
    // the update from counting, so the third stage is not started from there.
    if (m_skillstate == 0 && keys->keys.empty())
    {
        m_skillstate = 1;
        keys = GetSkillKeys("2.");
        if (!keys)
            return;
    }
    m_skillStageDuration = GetTextKeyEndTime(keys->motionId);
    m_skillStageTimer = 0.0f;
    if (keys->motionId != 0)
        CGameObject::OnMessage(this, ENTM_SET_ANIMATION, keys->motionId, 0);
    PlaySkillSound(m_curSkillId);
    PlayEffectKeysFromMap(keys->motionId, *keys, 1.0f, 0);
}
void CNpc::OnUpdateState_SkillCast(float dt)
{
    StepByMedium(dt);
    // Counts only in state 0. With a stage of 1.2 s and frames of 0.5 s the third frame reaches
    // 1.5 and switches; state 1 then keeps the next stage from starting again.
    if (m_bDead || m_skillstate != 0)
        return;
    m_skillStageTimer += dt;
    if (m_skillStageTimer < m_skillStageDuration)
        return;
    m_skillstate = 1;
    m_skillStageTimer = 0.0f;
    if (const SEffectKeys* keys = GetSkillKeys("3."))
    {
        CGameObject::OnMessage(this, ENTM_SET_ANIMATION, keys->motionId, 0);
        PlayEffectKeysFromMap(keys->motionId, *keys, 1.0f, 0);
    }
}
void CNpc::OnEndState_SkillCast()
{
    // Undoes what the begin handler set up, whatever ended the cast: weapon placement, effects and
    // the tracked sound.
    OnMessage(this, ENTM_RESTORE_WEAPON_PLACEMENT, 0, 0);
    OnMessage(this, ENTM_STOP_EFFECTS, 0, 1);
    StopTrackedSound(0);
}

void CNpc::OnBeginState_SkillLaunch()
{
    StepOnGround(true);
    if (CheckDead())
        return;
    CGameInfo* info = NpcGameInfo();
    if (const SSkillInfo* skill = info ? info->FindSkillInfo(m_curSkillId) : nullptr)
        OnMessage(this, ENTM_WEAPON_PLACEMENT, skill->weaponOnBody ? 1 : 0, 0);
    const SEffectKeys* keys = GetSkillKeys("1.");
    if (keys)
    {
        DebugTrace("skillType(%d), post motionId(%d)", m_curSkillId, keys->motionId);
        m_skillStageDuration = GetTextKeyEndTime(keys->motionId);
        // A moving or flying character keeps its movement clip, so the launch motion needs both
        // speeds at 0.
        const bool still = m_zVelocity == 0.0f && m_horzVelocity == 0.0f && m_fsm.GetStateId() != CST_DEATH;
        if (keys->motionId != 0 && m_skillstate == 2 && still)
        {
            float frequency = 1.0f;
            CGameObject::OnMessage(this, ENTM_RESTART_ANIMATION, keys->motionId, 0);
            CGameObject::OnMessage(this, ENTM_SET_ANIMATION_FREQUENCY, keys->motionId,
                                   reinterpret_cast<intptr_t>(&frequency));
            if (const float duration = GetAnimationDuration(keys->motionId); duration > 0.0f)
                StartMotionTimer(duration, 1.0f);
            PlayEffectKeysFromMap(keys->motionId, *keys, 1.0f, 0);
        }
        else
        {
            // Without the motion there is no clip to time the effects by, so they are queued by id
            // alone and the key of each entry is not used.
            for (const auto& entry : keys->keys)
            {
                SDelayedEffect effect;
                effect.effectId = entry.second;
                OnMessage(this, ENTM_ADD_DELAYED_EFFECT, reinterpret_cast<intptr_t>(&effect), 0);
            }
        }
    }
    PlaySkillStateSound(m_curSkillId, 0);
}
void CNpc::OnUpdateState_SkillLaunch(float dt)
{
    StepByMedium(dt);
}
void CNpc::OnEndState_SkillLaunch()
{
    OnMessage(this, ENTM_RESTORE_WEAPON_PLACEMENT, 0, 0);
    OnMessage(this, ENTM_STOP_EFFECTS, 0, 0);
}

void CNpc::OnBeginState_Action()
{
    StepOnGround(true);
    if (CheckDead())
        return;
    CGameObject::OnMessage(this, ENTM_SET_ANIMATION, m_actionAniId, 0);
    // The ratio scales the time the motion lasts: a clip of 2 s at 0.5 ends after 1 s. A ratio of
    // 0 starts no timer.
    if (m_actionAniRatio != 0.0f)
        if (const float duration = GetAnimationDuration(m_actionAniId); duration > 0.0f)
            StartMotionTimer(duration * m_actionAniRatio, 1.0f);
}
void CNpc::OnUpdateState_Action(float)
{
    StepOnGround(false);
}
void CNpc::OnEndState_Action()
{}

// ---- motions

void CNpc::StartMixAnimation(int32_t mixAniId, int32_t syncAniId, float aniRatio)
{
    // A mix animation still running has to be stopped first; the assertion below expects the index
    // to be back at -1.
    StopMixAnimation();
    // clang-format off
    KASSERT(-1 == m_mixAniIndex);
    // clang-format on
    SetMixAnimation(mixAniId);
    CGameObject::OnMessage(this, ENTM_ACTIVATE_MIX_ANIMATION, mixAniId, syncAniId);
    const float duration = GetAnimationDuration(mixAniId);
    // A clip without a length gets a timer of 0.
    if (duration > 0.0f)
        StartMixAnimationTimer(duration, aniRatio);
    else
        StartMixAnimationTimer(0.0f, 1.0f);
}

void CNpc::OnAttackMotion(int32_t attackIndex, float aniRatio)
{
    // A dead character is sent to Death, and a bad index is refused before it reaches the tables.
    if (CheckDead() || !IsAttackIndex(attackIndex))
        return;
    CGameInfo* info = NpcGameInfo();
    int32_t aniId = 0;
    int32_t mixAniId = -1;
    if (info)
        info->GetAttackAniIds(m_modelType, attackIndex, aniId, mixAniId);
    // Written as a negation so that NaN is caught along with 0 and negative values; each would
    // spoil the division below.
    if (!(aniRatio > 0.0f))
    {
        // The ratio comes from the server: one debug line, the normal speed.
        OS_LOG_ONCE(OsLogLevel::Debug, "aniRatio>0 (%.3f)", static_cast<double>(aniRatio));
        aniRatio = 1.0f;
    }
    // The ratio stretches time and the frequency is its inverse: a ratio of 0.5 plays at 2, twice
    // as fast in half the time.
    float frequency = 1.0f / aniRatio;
    // While moving, the full-body clip is left out so the legs keep running, and only the mix clip
    // shows the attack.
    const bool still = m_horzVelocity == 0.0f && m_fsm.GetStateId() != CST_DEATH;
    if (still)
    {
        CGameObject::OnMessage(this, ENTM_RESTART_ANIMATION, aniId, 0);
        CGameObject::OnMessage(this, ENTM_SET_ANIMATION_FREQUENCY, aniId, reinterpret_cast<intptr_t>(&frequency));
    }
    if (const float duration = GetAnimationDuration(aniId); duration > 0.0f)
        StartAttackMotion(duration, aniRatio);
    if (mixAniId != -1)
    {
        // The mix clip is tied to the body clip only if that one was started; 0 stands for none.
        StartMixAnimation(mixAniId, still ? aniId : 0, aniRatio);
        CGameObject::OnMessage(this, ENTM_SET_ANIMATION_FREQUENCY, mixAniId, reinterpret_cast<intptr_t>(&frequency));
    }
    const SEffectKeys* keys = info ? info->GetNpcSkillEffectKeys(m_modelType, attackIndex) : nullptr;
    // Without keys the attack is seen but not heard. Past this point info cannot be null, since
    // the keys came from it.
    if (!keys)
    {
        OS_LOG_ONCE(OsLogLevel::Debug, "CNPc::OnAttackMotion() no effectKeys m_modelType(%d) attackIndex(%d)",
                    m_modelType, attackIndex);
        return;
    }
    PlayEffectKeysFromMap(aniId, *keys, aniRatio, 1);
    PlayHitSoundKeys(aniId, frequency);
    PlaySwingSound(info->GetMonsterWeaponType(m_soundId), attackIndex);
    PlayVoice(1);
}

void CNpc::OnAttackMotionFixed(int32_t attackIndex, float aniRatio)
{
    SERVER_INPUT_CHECK(1 == attackIndex, "CNpc");
    CGameInfo* info = NpcGameInfo();
    int32_t aniId = 0;
    int32_t mixAniId = -1;
    // The lookups use index 1 whatever was passed in. Unlike OnAttackMotion, the clip is set even
    // while the character moves.
    if (info)
        info->GetAttackAniIds(m_modelType, 1, aniId, mixAniId);
    if (!(aniRatio > 0.0f))
        aniRatio = 1.0f;
    float frequency = 1.0f / aniRatio;
    CGameObject::OnMessage(this, ENTM_SET_ANIMATION, aniId, 0);
    CGameObject::OnMessage(this, ENTM_SET_ANIMATION_FREQUENCY, aniId, reinterpret_cast<intptr_t>(&frequency));
    if (const float duration = GetAnimationDuration(aniId); duration > 0.0f)
        StartAttackMotion(duration, aniRatio);
    if (const SEffectKeys* keys = info ? info->GetNpcSkillEffectKeys(m_modelType, 1) : nullptr)
    {
        PlayEffectKeysFromMap(aniId, *keys, aniRatio, 1);
        PlayHitSoundKeys(aniId, frequency);
        PlaySwingSound(info->GetMonsterWeaponType(m_soundId), 1);
    }
    PlayVoice(2);
}

void CNpc::OnHitMotion(bool critical, int32_t hitSoundKind)
{
    StartSwitchTimers(critical, 0.15f, 0.08f, 0.11f, 0.11f);
    CGameInfo* info = NpcGameInfo();
    // A critical hit or a negative kind gives a voice; other hits give the sound of the weapon
    // against the armour material.
    if (hitSoundKind < 0 || critical)
        PlayAttackVoice();
    else
        PlayHitMaterialSound(hitSoundKind, info ? info->GetMonsterArmorMaterialType(m_soundId) : 0);
    const int32_t s = m_fsm.GetStateId();
    // The sound has already been played, so a hit is heard even when the body does not react. An
    // attack or skill in progress is not broken off by the damage clip.
    if (m_bDead || IsOnAttackMotion() || s == CST_SKILL_CAST || s == CST_SKILL_LAUNCH || m_bNoSwitchTimers)
        return;
    const bool still = m_horzVelocity == 0.0f && s != CST_DEATH;
    if (still)
    {
        CGameObject::OnMessage(this, ENTM_RESTART_ANIMATION, NPCA_DAMAGE, 0);
        if (const float duration = GetAnimationDuration(NPCA_DAMAGE); duration > 0.0f)
            StartMotionTimer(duration, 1.0f);
    }
    // The upper-body reaction also plays while the character moves, but then it is not tied to a
    // body clip.
    StartMixAnimation(NPCA_UPPER_DAMAGE, still ? NPCA_DAMAGE : 0, 1.0f);
}

void CNpc::PlayAction(int32_t aniId, float ratio)
{
    if (CheckDead() || aniId == -1 || m_bNoAnimation || m_horzVelocity != 0.0f)
        return;
    if (ratio != 0.0f)
    {
        // Clip and ratio are stored before the state is requested, because the begin handler of
        // Action reads them.
        m_actionAniId = aniId;
        m_actionAniRatio = ratio;
        m_fsm.SetNextStateIfDifferent(CST_ACTION);
    }
    else
    {
        // In Stand the clip starts from its beginning; in other states it is only set.
        CGameObject::OnMessage(this, m_fsm.GetStateId() == CST_STAND ? ENTM_RESTART_ANIMATION : ENTM_SET_ANIMATION,
                               aniId, 0);
    }
    PlayActionVoice(aniId);
}

// ---- sounds

void CNpc::PlayVoice(int32_t kind)
{
    CGameInfo* info = NpcGameInfo();
    if (!info)
        return;
    SoundParam param;
    const char* name = nullptr;
    // Type 0 looks its sounds up by the model's sound id, types 1 and 4 by the character's own id.
    // For other types the name stays null.
    if (m_npcType == 0)
        name = info->GetMonsterActionSound(m_soundId, kind, param);
    else if (m_npcType == 1)
        name = info->GetVillagerActionSound(m_npcId, kind, param);
    else if (m_npcType == 4)
        name = info->GetMerchantActionSound(m_npcId, kind, param);
    PlaySound(name, param, nullptr);
}

void CNpc::PlayActionVoice(int32_t aniId)
{
    // The three waiting clips map to kinds 0, 1 and 2; other actions have no voice.
    if (aniId == NPCA_WAIT_BASIC)
        PlayVoice(0);
    else if (aniId == NPCA_WAIT_CLIP_1)
        PlayVoice(1);
    else if (aniId == NPCA_WAIT_CLIP_2)
        PlayVoice(2);
}

void CNpc::PlayGuardSound()
{
    CGameInfo* info = NpcGameInfo();
    SoundParam param;
    // Like the damage and attack voices below, this exists only for type 0; the number selects the
    // combat sound.
    if (info && m_npcType == 0)
        PlaySound(info->GetMonsterCombatSound(m_soundId, 5, param), param, nullptr);
}

void CNpc::PlayDamageVoice()
{
    CGameInfo* info = NpcGameInfo();
    SoundParam param;
    if (info && m_npcType == 0)
        PlaySound(info->GetMonsterCombatSound(m_soundId, 4, param), param, nullptr);
}

void CNpc::PlayAttackVoice()
{
    CGameInfo* info = NpcGameInfo();
    SoundParam param;
    if (info && m_npcType == 0)
        PlaySound(info->GetMonsterCombatSound(m_soundId, 3, param), param, nullptr);
}

void CNpc::PlaySkillSound(int32_t skillId)
{
    // The base class plays the skill's own sound first; a type 0 character then adds its spoken
    // line.
    CCharacter::PlaySkillSound(skillId);
    CGameInfo* info = NpcGameInfo();
    if (!info || m_npcType != 0)
        return;
    SoundParam param;
    PlayManagedSound(info->GetMonsterSaySkillSound(m_soundId, skillId, 1, param), param, 0, 2);
}

void CNpc::PlaySkillStateSound(int32_t skillId, int32_t state)
{
    CCharacter::PlaySkillStateSound(skillId, state);
    CGameInfo* info = NpcGameInfo();
    // State 4 gets the base class sound but no spoken line.
    if (state == 4 || !info || m_npcType != 0)
        return;
    SoundParam param;
    PlayManagedSound(info->GetMonsterSaySkillSound(m_soundId, skillId, state, param), param, 8, 1);
}

void CNpc::PlayFootstepSound(bool left)
{
    CGameInfo* info = NpcGameInfo();
    const int32_t s = m_fsm.GetStateId();
    // Any state not listed counts as walking, so a character outside these four gets the walk
    // sound.
    const bool run = s == CST_RUN || s == CST_LANDING_RUN || s == CST_VEHICLE_RUN || s == CST_VEHICLE_LANDING_RUN;
    PlayMoveSound(info ? info->GetMonsterMoveType(m_soundId, run) : 0, left);
}
