/*
 * Runs one player character: its body, state machine, movement on ground, in air and in water, and
 * its replacement when the model changes. Each frame, Update handles due messages, advances m_fsm,
 * runs the base update, then sets the body twist and shadow receivers from the resulting state.
 * The position steps move the scene object and queue the next state when the ground is lost, a
 * fall ends or the water decides. They share the two velocities and the four direction flags,
 * which movement records and SetMoveDirection write. Init must build the body and the states
 * before a state is queued.
 */
#include "client/objects/Pc.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/scene/Decal.h"
#include "client/scene/FootMark.h"
#include "client/scene/SceneObject.h"
#include "client/scene/SkinnedModel.h"
#include "client/tables/ModelsInfo.h"
#include "client/util/DataPath.h"
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"
#include "client/world/GameWorld.h"
#include "platform/os/Log.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

ENTITY_IMPLEMENT_RTTI(CPc, CCharacter);

// Added to the vertical speed as g_gravity * dt, so it is an acceleration and negative means
// downward. From rest, a step of 0.05 s gives -9.8.
float CPc::g_gravity = -196.0f;

// RegisterAnimationCallbacks walks the whole array. The size is fixed by hand: with fewer than 60
// entries the rest would be zero-filled and id 0 registered too.
const int32_t CPc::END_CALLBACK_ANIMATIONS[60] = {
    1110003, 1110006, 1110004, 1110005, 1120001, 1120002, 1120003, 1120005, 1120004, 1110008, 1080003, 1080001,
    2040003, 2040005, 2040007, 2040004, 2040006, 2040008, 2050003, 2050005, 2050007, 2050004, 2050006, 2050008,
    2030003, 2030005, 2030007, 2030004, 2030006, 2030008, 2300003, 2300005, 2300007, 2300004, 2300006, 2300008,
    2220003, 2220005, 2220007, 2220004, 2220006, 2220008, 2270003, 2270005, 2270007, 2270004, 2270006, 2270008,
    2180001, 2180002, 2120001, 2230001, 2130001, 1080006, 1030001, 1030003, 2180009, 1160001, 1090006, 1100002};

namespace
{
constexpr float PC_PI = 3.14159265358979f;
constexpr float PC_TWO_PI = 6.28318530717959f;
// Step height and search height of the ground and air steps.
constexpr float PC_STEP_HEIGHT = 9.0f;
// Lower step limit for the one settling move after a model is built by id; the per-frame steps use
// PC_STEP_HEIGHT.
constexpr float PC_MODEL_STEP_HEIGHT = 7.5f;
constexpr float PC_SEARCH_HEIGHT = 12.0f;
// A linked object nearer than this (squared distance) turns the upper body toward it.
constexpr float PC_LINK_TWIST_RANGE_SQ = 900.0f;
constexpr int32_t PC_SIT_DOWN_ANI = 1030001;

// One text key of one clip. A clip with several keys takes several rows.
struct SPcTextKey
{
    int32_t aniId;
    const char* key;
};
// Read twice: each row is registered as a callback, and the "left_foot" rows also tell
// ReserveStepPoolsOnce which clips are step cycles. A new clip with foot keys needs its
// "left_foot" row to count toward the fastest step.
constexpr SPcTextKey PC_TEXT_KEYS[] = {
    {1080004, "begin_run"},  {1080006, "begin_run"}, {1080005, "begin_run"},  {1060001, "left_foot"},
    {1060001, "right_foot"}, {1070001, "left_foot"}, {1070001, "right_foot"}, {1080004, "left_foot"},
    {1080004, "right_foot"}, {1080006, "left_foot"}, {1080006, "right_foot"}, {1060002, "left_foot"},
    {1060002, "right_foot"}, {2120001, "eff00"},     {2230001, "eff00"},      {2230001, "eff01"},
    {2130001, "eff00"},      {2130001, "eff01"},
};

// Brings an angle into the range from 0 to 2 pi. fmod keeps the sign of its input, so a negative
// remainder needs one more turn: -pi/2 becomes 3 pi/2.
float PcWrapAngle(float a)
{
    a = std::fmod(a, PC_TWO_PI);
    return a < 0.0f ? a + PC_TWO_PI : a;
}

// The direction flags of one look-to-move angle.
struct SPcMoveDirection
{
    float angle;
    bool back, left, right, forward;
};
// Angles grow toward the left: pi/4 is forward-left and 7 pi/4 is forward-right. Zero has no row
// because SetMoveDirection handles it before searching.
constexpr SPcMoveDirection PC_MOVE_DIRECTIONS[] = {
    {PC_PI, true, false, false, false},
    {PC_PI / 4.0f, false, true, false, true},
    {PC_PI / 2.0f, false, true, false, false},
    {7.0f * PC_PI / 4.0f, false, false, true, true},
    {3.0f * PC_PI / 2.0f, false, false, true, false},
    {3.0f * PC_PI / 4.0f, true, true, false, false},
    {5.0f * PC_PI / 4.0f, true, false, true, false},
};
} // namespace

// The class is registered under its name and under its RTTI key with the same factory; Unregister
// has to undo both.
void CPc::Register()
{
    CEntity::RegisterClass(CLASS_NAME, CreateEntity);
    CEntity::RegisterClassById(ms_RTTI.m_classKey, CreateEntity);
}

void CPc::Unregister()
{
    CEntity::UnregisterClass(CLASS_NAME);
    CEntity::UnregisterClassById(ms_RTTI.m_classKey);
}

// The nothrow form gives null when memory runs out, so a caller has to test the result.
CEntity* CPc::CreateEntity()
{
    return new (std::nothrow) CPc;
}

CPc::CPc()
{
    m_appearance.SetDefault();
}

CPc::~CPc()
{
    // The states call back into this object: they go before the members they use.
    m_fsm.Clear();
    // The flag is set just before the reservation is made, so an object destroyed before its model
    // loaded gives nothing back. m_stepShare keeps what ReserveStepPools returned, to release that
    // same share.
    if (m_bStepPoolsReserved)
        ReleaseStepPools(m_stepShare);
}

// Called from every Update because the scene object may still be loading: until it is loaded this
// returns without setting the flag and the next frame tries again. After that the flag makes it a
// one-time job.
void CPc::ReserveStepPoolsOnce()
{
    if (m_bStepPoolsReserved || !m_pSceneObject || !m_pSceneObject->IsLoaded())
        return;
    // Set before the work, so a reservation without usable cycles, sounds or effect is not tried
    // again each frame.
    m_bStepPoolsReserved = true;
    // A move clip with foot keys touches down once with each foot a cycle: the shortest cycle is
    // the character's fastest step.
    float shortest = 0.0f;
    // Clips without a positive duration are skipped, and zero in shortest means none found yet.
    // Cycles of 0.8 and 0.5 s leave 0.5.
    for (const SPcTextKey& key : PC_TEXT_KEYS)
        if (std::strcmp(key.key, "left_foot") == 0)
            if (const float cycle = GetAnimationDuration(key.aniId);
                cycle > 0.0f && (shortest == 0.0f || cycle < shortest))
                shortest = cycle;
    SStepShare share;
    // Two feet per cycle: a shortest cycle of 0.5 s gives 4 touchdowns a second. Without a cycle
    // the rate is zero, which also avoids the division.
    share.touchDownsPerSecond = shortest > 0.0f ? 2.0f / shortest : 0.0f;
    // The time a mark takes to fade from one to zero, plus one frame step as margin. At a fade
    // rate of 0.5 that is 2 s plus the step.
    share.markLife = 1.0f / CFootMark::FADE_RATE + STEP_POOL_FRAME_STEP;
    share.soundLife = LoadStepSounds();
    // The margin is added to a real sound length; a zero stays zero, so "no sound" is not turned
    // into a short one.
    if (share.soundLife > 0.0f)
        share.soundLife += STEP_POOL_FRAME_STEP;
    const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    const SEffectInfo* effect = info ? info->GetEffectInfo(GetStepEffectId()) : nullptr;
    // For motions 8 and 9, or when the effect is not found, effectModel keeps its initial value.
    if (effect && effect->motion != 8 && effect->motion != 9)
        CDataPath::GetEffectPath(effect->fileName.c_str(), share.effectModel);
    m_stepShare = ReserveStepPools(share, GetPosition(), GetRightVector());
}

// Order matters: the appearance is stored before the body is built from it, and the states exist
// before the first one is queued. A missing CGameInfo gives zero shadow settings and does not stop
// the setup.
void CPc::Init(const NiPoint3& position, const NiPoint3& direction, int32_t startInWater, const SPcShape& appearance)
{
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    const int32_t shadowBlock = info ? info->GetDefaultShadowBlock() : 0;
    const float shadowDepth = info ? static_cast<float>(info->GetDefaultShadowDepth()) : 0.0f;
    const int32_t shadowVertices = info ? info->GetDefaultShadowVertexCount() : 0;
    SetShadow(false, 1.0f, shadowBlock, shadowDepth, shadowVertices);
    m_tribeGenderType = appearance.GetTribeGenderType();
    // An out-of-range type is just logged; the appearance is still stored and the body still built
    // from it.
    if (!(m_tribeGenderType >= 0 && m_tribeGenderType < SPcShape::TGT_SIZE))
    {
        // The look comes from the server: a debug line (once), and nothing is indexed by it here.
        OS_LOG_ONCE(OsLogLevel::Debug, "m_tribeGenderType(%d)", m_tribeGenderType);
    }
    m_appearance = appearance;
    BuildBodyFromAppearance(position, direction);
    InitStates();
    RegisterAnimationCallbacks();
    // Exactly 1 starts the character floating; any other value starts it standing.
    m_fsm.SetNextStateIfDifferent(startInWater == 1 ? CST_SWIM_FLOAT : CST_STAND);
}

void CPc::BuildBodyFromAppearance(const NiPoint3& position, const NiPoint3& direction)
{
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    const int32_t shadowBlock = info ? info->GetDefaultShadowBlock() : 0;
    const int32_t shadowTextureSize = info ? info->GetDefaultShadowTextureSize() : 0;
    InitSceneObjectWithPartSkinnedModel(m_appearance, position, direction, shadowBlock, shadowTextureSize, 0);
}

// Fills the machine with one state per entry of PC_STATE_HANDLERS. The instance is set first,
// since the states' handlers are member functions called on this object.
void CPc::InitStates()
{
    m_fsm.SetInstance(this);
// Pastes the word into three handler names: Stand gives OnBeginState_Stand, OnUpdateState_Stand
// and OnEndState_Stand. Each listed word therefore needs all three methods.
#define PC_MAKE_STATE(id, word)                                                                                        \
    new CFsmStateT<CPc>(id, &CPc::OnBeginState_##word, &CPc::OnUpdateState_##word, &CPc::OnEndState_##word)
    // Stand is added and entered ahead of the rest, so the machine has a current state from here
    // on. The macro below skips it to keep it from being added twice.
    CFsmState* stand = PC_MAKE_STATE(CST_STAND, Stand);
    m_fsm.AddState(stand);
    m_fsm.ChangeState(stand);
    // The others in the order of addition (28 before 27).
#define PC_ADD_STATE(id, word)                                                                                         \
    if (id != CST_STAND && id != CST_VEHICLE_LANDING_BACK)                                                             \
    {                                                                                                                  \
        m_fsm.AddState(PC_MAKE_STATE(id, word));                                                                       \
        if (id == CST_VEHICLE_WALK_BACK)                                                                               \
            m_fsm.AddState(PC_MAKE_STATE(CST_VEHICLE_LANDING_BACK, VehicleLandingBack));                               \
    }
    PC_STATE_HANDLERS(PC_ADD_STATE)
#undef PC_ADD_STATE
#undef PC_MAKE_STATE
}

// Asks for the end and text key notifications of the clips. ResetModel calls this again after
// building a new body.
void CPc::RegisterAnimationCallbacks()
{
    for (int32_t aniId : END_CALLBACK_ANIMATIONS)
        OnMessage(this, ENTM_REGISTER_ANIMATION_END, aniId, 0);
    // The qualified name sends this directly to CGameObject's handler, past any override. The same
    // id is in END_CALLBACK_ANIMATIONS, so the loop above has already sent it the ordinary way.
    CGameObject::OnMessage(this, ENTM_REGISTER_ANIMATION_END, PC_SIT_DOWN_ANI, 0);
    // The key travels as a pointer packed into an integer. The keys are string literals, so the
    // pointer stays valid for the whole run of the program.
    for (const SPcTextKey& key : PC_TEXT_KEYS)
        OnMessage(this, ENTM_REGISTER_TEXT_KEY, key.aniId, reinterpret_cast<intptr_t>(key.key));
}

// Takes over the speeds and backward flag of a movement record, then lets ChoosePcMoveState pick
// the state and ApplyPcMoveChoice carry it out. The flag is written before the context is filled,
// so the choice sees the record's direction; forward, left and right are still those set earlier.
void CPc::ApplyMoveState(const SPcMoveState& record)
{
    m_horzVelocity = record.horzVelocity;
    m_bMoveBack = record.backward;
    m_vertVelocity = record.vertVelocity;
    SPcMoveContext context;
    context.riding = HasVehicle();
    context.sitting = m_bSitting;
    context.moveForward = m_bMoveForward;
    context.moveBack = m_bMoveBack;
    context.moveLeft = m_bMoveLeft;
    context.moveRight = m_bMoveRight;
    const SPcMoveChoice choice = ChoosePcMoveState(record, context, m_fsm);
    // The knock mode is replaced just when the choice asks for it; other records leave the earlier
    // value in place.
    if (choice.storeKnockMoveMode)
        m_knockMoveMode = record.knockMoveMode;
    if (choice.knockPushedHit)
        m_bKnockPushedHit = 1;
    ApplyPcMoveChoice(m_fsm, choice);
}

// The server's messages that came due go first in a frame. A move or stop puts the body at the
// record's position, where the server had the character when it stamped the record (a network
// delay and up to a frame ago); the state's step of the same frame then carries it along the
// server's path to the present. Stepping first would draw that older position for one frame:
// the body would jump back and forth at every movement message.
bool CPc::UpdateBasic(float dt, float t)
{
    ProcessDelayedMessages();
    m_fsm.Update(dt);
    return CCharacter::UpdateBasic(dt, t);
}

// Gives the signed angle between the character's facing and its linked object, for
// UpdateBodyTwist. Zero means no turn: no link, a link to itself, no scene object, a target out of
// range, or a state that keeps the body still. The state test uses a range, so it depends on the
// order of the ids from CST_SIT_DOWN to CST_ACTION.
float CPc::ComputeLinkTwist(int32_t state)
{
    const bool still = state == CST_GATHER || (state >= CST_SIT_DOWN && state <= CST_ACTION);
    if (!m_pLinkTarget || m_pLinkTarget == this || still || !m_pSceneObject)
        return 0.0f;
    NiPoint3 toTarget = m_pLinkTarget->GetPosition() - GetPosition();
    // The distance still includes height here: the limit of 900 is 30 units in space. Height is
    // dropped afterwards because the twist is a turn about the vertical axis.
    if (toTarget.SqrLength() > PC_LINK_TWIST_RANGE_SQ)
        return 0.0f;
    toTarget.z = 0.0f;
    toTarget.Unitize();
    const NiPoint3 facing = GetCurrentDirection();
    float own = PcWrapAngle(DirectionToAngle(facing.x, facing.y));
    const float other = PcWrapAngle(DirectionToAngle(toTarget.x, toTarget.y));
    // Both angles lie within one turn, so their plain difference can go the long way round. Facing
    // 0.1 with a target at 6.2 differs by 6.1, more than pi; own becomes about 6.38 and the result
    // is about 0.18 instead of -6.1.
    if (own - other > PC_PI)
        own -= PC_TWO_PI;
    else if (other - own > PC_PI)
        own += PC_TWO_PI;
    return own - other;
}

// Passes the shadow's root node to the body and, when there is one, to the vehicle, so both get
// the same value: the shadow's height factor in a jump state, zero otherwise.
void CPc::HandShadowReceivers(bool airborne)
{
    if (!m_pShadow || !m_pSceneObject)
        return;
    const float value = airborne ? m_pShadow->m_heightFactor : 0.0f;
    if (NiNode* main = m_pShadow->GetRootNode())
    {
        m_pSceneObject->SetShadowReceiver(main, true, value);
        if (m_pVehicle)
            m_pVehicle->SetShadowReceiver(main, true, value);
    }
}

bool CPc::Update(float dt, float t)
{
    // The model's lighting is refreshed after the messages, the state machine's move and the
    // ground under it: its lines are asked for now, while that work runs.
    if (m_pSceneObject)
        m_pSceneObject->WarmUpLighting();
    ProcessDelayedMessages();
    m_fsm.Update(dt);
    const bool finished = CCharacter::Update(dt, t);
    ReserveStepPoolsOnce();
    CTimeChecker scope("CPc shadow", 25);
    // Read after the messages and the state machine have run, so the twist and the shadow follow
    // this frame's state.
    const int32_t s = m_fsm.GetStateId();
    const bool airborne = s == CST_JUMP || s == CST_VEHICLE_JUMP;
    const bool moving = airborne || s == CST_STAND || s == CST_RUN || s == CST_WALK_BACK || s == CST_LANDING_RUN ||
                        s == CST_LANDING_BACK || s == CST_VEHICLE_STAND || s == CST_VEHICLE_RUN ||
                        s == CST_VEHICLE_WALK_BACK || s == CST_RIDE_SWIM;
    const float yawOffset = ComputeLinkTwist(s);
    UpdateBodyTwist(dt, t, m_bMoveLeft, m_bMoveRight, m_bMoveBack, m_bMoveForward, moving, m_mixAniIndex != -1,
                    m_bWalkMode, yawOffset);
    HandShadowReceivers(airborne);
    return finished;
}

int32_t CPc::UpdateShadow(bool throttled)
{
    return CCharacter::UpdateShadow(throttled);
}

float CPc::GetBodyTwist()
{
    return m_pSceneObject ? m_pSceneObject->GetBodyTwist() : 0.0f;
}

// The heading is applied again after the base class has updated the vehicle, and it needs both the
// vehicle and the body.
void CPc::UpdateVehicle(float dt, float t)
{
    CCharacter::UpdateVehicle(dt, t);
    if (m_pVehicle && m_pSceneObject)
        m_pSceneObject->ApplyHeading();
}

// The horizontal right of the facing, turned by the negative body twist so that it follows the
// twisted body. Facing (0, 1, 0) without twist gives (1, 0, 0). The cross product with the
// vertical axis leaves z at zero.
NiPoint3 CPc::GetRightVector()
{
    const NiPoint3 forward = GetCurrentDirection();
    const NiPoint3 right = forward.Cross(NiPoint3(0, 0, 1));
    const float a = -GetBodyTwist();
    // About the vertical axis.
    return NiPoint3(right.x * std::cos(a) - right.y * std::sin(a), right.x * std::sin(a) + right.y * std::cos(a),
                    right.z);
}

// The ground step. With no horizontal speed and no pending correction, the move and the water test
// are skipped and just the wade effect runs.
void CPc::UpdatePosOnGround(float dt)
{
    if (!m_pSceneObject)
        return;
    if (m_horzVelocity == 0.0f && !m_pSceneObject->IsCorrectionPending())
    {
        UpdateWadeEffect(dt);
        return;
    }
    UpdateOnWater();
    UpdateSwimEffect(dt);
    // A true result here means the ground is out of reach. The fall starts from zero vertical
    // speed, and UpdatePosOnAir builds it up once the jump state is active.
    if (m_pSceneObject->MoveVertical(dt, 0.0f, PC_STEP_HEIGHT, PC_SEARCH_HEIGHT, 0))
    {
        DebugTrace("%s", "walk to falling");
        m_vertVelocity = 0.0f;
        m_fsm.SetNextStateIfDifferent(HasVehicle() ? CST_VEHICLE_JUMP : CST_JUMP);
    }
}

// The air step: gravity changes the speed first, then the body moves with the new speed. A true
// result from MoveVertical ends the flight, here the opposite of its meaning on the ground.
void CPc::UpdatePosOnAir(float dt)
{
    CTimeChecker scope("CPc::UpdatePosOnAir()");
    if (!m_pSceneObject)
        return;
    m_vertVelocity += g_gravity * dt;
    // Mode 2 covers falling and the exact top of the jump, mode 1 rising.
    const int32_t mode = m_vertVelocity <= 0.0f ? 2 : 1;
    if (!m_pSceneObject->MoveVertical(dt, m_vertVelocity, PC_STEP_HEIGHT, PC_SEARCH_HEIGHT, mode))
        return;
    m_vertVelocity = 0.0f;
    // The queued state counts as well as the current one, so a knock that has been requested but
    // not yet begun also ends in its own landing state.
    if (m_fsm.GetCurrentStateId() == CST_KNOCK_AND_FLOWN || m_fsm.GetNextStateId() == CST_KNOCK_AND_FLOWN)
    {
        // The stop first: its stand would otherwise replace the knock's end on the ground.
        StopHere();
        m_fsm.SetNextState(CST_KNOCK_AND_FLOWN_END);
        return;
    }
    const bool riding = HasVehicle();
    int32_t next = riding ? CST_VEHICLE_STAND : CST_LANDING;
    // Horizontal speed at touchdown selects a moving state instead of the plain landing, so a
    // running jump carries on as a run, or backward when m_bMoveBack is set.
    if (m_horzVelocity != 0.0f)
        next = m_bMoveBack ? (riding ? CST_VEHICLE_WALK_BACK : CST_LANDING_BACK)
                           : (riding ? CST_VEHICLE_RUN : CST_LANDING_RUN);
    m_fsm.SetNextStateIfDifferent(next);
}

void CPc::UpdatePosOnWater(float dt)
{
    CTimeChecker scope("CPc::UpdatePosOnWater()");
    if (!m_pSceneObject)
        return;
    // A jump out of the water rises under gravity; at its top the water decides where it goes.
    bool checked = false;
    if (m_fsm.GetCurrentStateId() == CST_SWIM_JUMP && m_vertVelocity > 0.0f)
    {
        m_vertVelocity += g_gravity * dt;
        // This is the one step in which the speed passes its peak: 3.0 with a 0.02 s step becomes
        // -0.92. CheckWaterTransition then either zeroes the speed and queues floating, or queues
        // a jump state that falls on from it.
        if (m_vertVelocity <= 0.0f)
        {
            CheckWaterTransition();
            checked = true;
        }
    }
    if (m_horzVelocity != 0.0f || m_vertVelocity != 0.0f || m_pSceneObject->IsCorrectionPending())
    {
        // CheckWaterTransition has already refreshed the water flag in this step, so it is not
        // done twice.
        if (!checked)
            UpdateOnWater();
        UpdateSwimEffect(dt);
        m_pSceneObject->MoveWithVerticalSpeed(dt, m_vertVelocity);
    }
    else
    {
        UpdateWadeEffect(dt);
    }
    // The tilt below belongs to vertical motion; without any, the up vector is left as it was.
    if (m_vertVelocity == 0.0f)
        return;
    const NiPoint3 forward = m_pSceneObject->GetTargetDirection();
    const NiPoint3 right = forward.Cross(NiPoint3(0, 0, 1));
    NiPoint3 motion(forward.x * m_horzVelocity, forward.y * m_horzVelocity, forward.z * m_vertVelocity);
    if (m_bMoveBack)
        motion = -motion;
    NiPoint3 up = right.Cross(motion);
    // With a level heading and no horizontal speed the motion is zero and so is the cross product.
    // It has no direction to normalize, and the earlier up vector stays.
    if (up.SqrLength() > 0.0f)
    {
        up.Unitize();
        m_pSceneObject->SetUpVector(up);
    }
}

// Refreshes m_bOnWater and then runs the transition with it even if the value is the same as
// before, because the top of a water jump needs a decision either way.
void CPc::CheckWaterTransition()
{
    UpdateOnWater();
    OnWaterChanged(m_bOnWater);
}

void CPc::StandUprightInWater()
{
    if (!m_pSceneObject)
        return;
    m_pSceneObject->SetUpVector(NiPoint3(0, 0, 1));
    m_pSceneObject->ApplyHeading();
}

// Maps the current state to its counterpart for the new surface and sets whether the body aligns
// to the ground. A rider gets the vehicle or ride states. On leaving the water, states outside the
// swim and ride-swim groups are kept. The range tests depend on the order of the state ids.
void CPc::OnWaterChanged(bool inWater)
{
    const int32_t s = m_fsm.GetCurrentStateId();
    const bool riding = HasVehicle();
    const int32_t floatState = riding ? CST_RIDE_SWIM : CST_SWIM_FLOAT;
    bool align = riding || inWater;
    if (inWater)
    {
        if (s == CST_SWIM_JUMP || s == CST_VEHICLE_JUMP)
        {
            // A jump that is still rising is left alone although it is in water; it turns into
            // floating once its speed is zero or less.
            if (m_vertVelocity <= 0.0f)
            {
                m_vertVelocity = 0.0f;
                m_fsm.SetNextStateIfDifferent(floatState);
            }
        }
        else if (s == CST_SWIM_FLOAT)
        {
            // Floating is held upright, so the alignment chosen above is switched off again.
            StandUprightInWater();
            align = false;
        }
        else if (s == CST_VEHICLE_STAND || s == CST_VEHICLE_RUN ||
                 (s >= CST_VEHICLE_LANDING && s <= CST_VEHICLE_WALK_BACK))
        {
            m_fsm.SetNextStateIfDifferent(floatState);
        }
        else if (s >= CST_SWIM_LEFT && s <= CST_SWIM_BACK)
        {
            if (riding)
                m_fsm.SetNextStateIfDifferent(CST_RIDE_SWIM);
        }
        else if (s == CST_RIDE_SWIM)
        {
            if (!riding)
                m_fsm.SetNextStateIfDifferent(CST_SWIM_FLOAT);
        }
        else if (s != CST_SKILL_CAST && s != CST_SKILL_LAUNCH)
        {
            m_fsm.SetNextStateIfDifferent(floatState);
            PlayWaterSplash();
        }
    }
    else
    {
        if (s >= CST_SWIM_FLOAT && s <= CST_SWIM_JUMP)
        {
            PlayWaterSplash();
            StandUprightInWater();
        }
        const int32_t stand = riding ? CST_VEHICLE_STAND : CST_STAND;
        const int32_t jump = riding ? CST_VEHICLE_JUMP : CST_JUMP;
        // True for any vertical speed, downward too, so a character that leaves the water while
        // falling also goes on in a jump state.
        const bool rising = m_vertVelocity != 0.0f;
        if (s == CST_SWIM_FLOAT || s == CST_RIDE_SWIM)
        {
            if (rising)
                m_fsm.SetNextState(jump);
            else
                m_fsm.SetNextStateIfDifferent(stand);
        }
        else if (s >= CST_SWIM_LEFT && s <= CST_SWIM_BACK)
        {
            m_fsm.SetNextStateIfDifferent(rising ? jump : stand);
        }
        else if (s == CST_SWIM_JUMP)
        {
            if (rising)
                m_fsm.SetNextState(jump);
            else
                m_fsm.SetNextStateIfDifferent(jump);
        }
    }
    if (m_pSceneObject)
        m_pSceneObject->SetAlignToGround(align);
}

void CPc::SnapToGround()
{
    if (m_pSceneObject)
        m_pSceneObject->MoveOnGround(PC_SEARCH_HEIGHT);
}

// Probes PC_SEARCH_HEIGHT above the position: with z at 5 the point tested is at 17. The depth is
// discarded, and without a world the answer is no water.
bool CPc::QueryWater()
{
    if (!CGameWorld::Exists())
        return false;
    float depth = 0.0f;
    return CGameWorld::Get()->GetWaterDepth(GetPosition() + NiPoint3(0, 0, PC_SEARCH_HEIGHT), depth);
}

// Turns the angle between look and movement into the four flags. Forward is used just for angle
// zero, where false means no direction at all.
void CPc::SetMoveDirection(float deltaLookAtRadian, bool forward)
{
    m_bMoveBack = m_bMoveLeft = m_bMoveRight = m_bMoveForward = false;
    if (deltaLookAtRadian == 0.0f)
    {
        m_bMoveForward = forward;
        return;
    }
    for (const SPcMoveDirection& d : PC_MOVE_DIRECTIONS)
    {
        // The comparison is exact, so the angle must be the same float as the table's; a slightly
        // different one matches no row and leaves the flags cleared.
        if (d.angle != deltaLookAtRadian)
            continue;
        m_bMoveBack = d.back;
        m_bMoveLeft = d.left;
        m_bMoveRight = d.right;
        m_bMoveForward = d.forward;
        return;
    }
    // The angle is the sender's: reported once on the debug output, every flag cleared.
    OS_LOG_ONCE(OsLogLevel::Debug, "deltaLookAtRadian %.3f", static_cast<double>(deltaLookAtRadian));
}

// The reverse of SetMoveDirection: flags to an angle, then to a horizontal world direction by
// subtracting the heading. Left and right together cancel out, and forward wins over back on a
// diagonal. Left with back gives 3 pi/4; no flags give the same angle as forward.
NiPoint3 CPc::GetMoveDirection()
{
    float a = 0.0f;
    if (m_bMoveLeft && !m_bMoveRight)
        a = m_bMoveForward ? PC_PI / 4.0f : (m_bMoveBack ? 3.0f * PC_PI / 4.0f : PC_PI / 2.0f);
    else if (m_bMoveRight && !m_bMoveLeft)
        a = m_bMoveForward ? -PC_PI / 4.0f : (m_bMoveBack ? 5.0f * PC_PI / 4.0f : -PC_PI / 2.0f);
    else if (m_bMoveBack)
        a = PC_PI;
    a -= m_pSceneObject ? m_pSceneObject->GetHeading() : 0.0f;
    float x = 0.0f, y = 0.0f;
    AngleToDirection(a, x, y);
    return NiPoint3(x, y, 0.0f);
}

// Stops the character through the same message as a server stop, with a record of its present
// place. The record lives on the stack, so its address is valid just for the duration of the call.
void CPc::StopHere()
{
    SStopRecord stop = StopRecordHere();
    stop.stopType = m_bOnWater ? 1 : 0;
    OnMessage(nullptr, ENTM_STOP_MOVE_BY_PACKET, reinterpret_cast<intptr_t>(&stop), 0);
}

// Queues the death state and returns true so that a caller can drop its own transition, which
// could otherwise replace it.
bool CPc::CheckDead()
{
    if (!m_bDead)
        return false;
    m_fsm.SetNextStateIfDifferent(CST_DEATH);
    return true;
}

// The answer comes back as a pointer packed into the message result. Null is asserted against
// here, while SetModelById tests for it and keeps the stored appearance.
const SPcShape* CPc::GetPcShape()
{
    const auto* pPcShape = reinterpret_cast<const SPcShape*>(OnMessage(this, ENTM_GET_APPEARANCE, 0, 0));
    KASSERT(pPcShape);
    return pPcShape;
}

// Picks the state by arithmetic: the id two after the stand id is used when there is vertical
// speed, on foot and riding alike. Reordering the state ids would break this.
void CPc::EnterRestStateAfterModelChange()
{
    const int32_t air = m_vertVelocity != 0.0f ? 2 : 0;
    m_fsm.SetNextState(HasVehicle() ? CST_VEHICLE_STAND + air : CST_STAND + air);
}

// Rebuilds the body from an appearance; null reuses the stored one, which is how a model set by id
// can be undone.
void CPc::ResetModel(const SPcShape* appearance)
{
    if (appearance)
        m_appearance = *appearance;
    m_bModelById = false;
    // Position and direction are read before DeleteSceneObject, since the direction comes from the
    // object about to go.
    const NiPoint3 position = GetPosition();
    const NiPoint3 direction = m_pSceneObject ? m_pSceneObject->GetTargetDirection() : NiPoint3(0, -1, 0);
    DeleteSceneObject();
    BuildBodyFromAppearance(position, direction);
    RegisterAnimationCallbacks();
    EnterRestStateAfterModelChange();
}

// Swaps the body for a model looked up by id. The current appearance is stored first so that
// ResetModel can rebuild it later.
void CPc::SetModelById(int32_t modelId)
{
    if (const auto* shape = reinterpret_cast<const SPcShape*>(OnMessage(this, ENTM_GET_APPEARANCE, 0, 0)))
        m_appearance = *shape;
    m_bModelById = true;
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    const char* fileName = "m_ringko01.kfm";
    const char* tciName = "";
    float scale = 1.0f;
    int32_t soundId = 0;
    bool rigid = false;
    if (!info || !info->GetModelFiles(modelId, fileName, tciName, scale, soundId, rigid))
    {
        // The id comes from the server: reported once on the debug output, the default built.
        OS_LOG_ONCE(OsLogLevel::Debug, "no model : modelId : %d", modelId);
        // The failed lookup had these variables as outputs, so the defaults are set again instead
        // of relying on their earlier values.
        fileName = "m_ringko01.kfm";
        tciName = "";
        rigid = false;
    }
    const SModelInfo* modelInfo = info ? info->GetModelInfo(modelId) : nullptr;
    if (!modelInfo)
        OS_LOG_ONCE(OsLogLevel::Debug, "modelInfo");
    const NiPoint3 position = GetPosition();
    const NiPoint3 direction = GetCurrentDirection();
    DeleteSceneObject();
    SSceneObjectInitParam param;
    param.modelName = fileName ? fileName : "m_ringko01.kfm";
    param.secondName = tciName ? tciName : "";
    // The parameters point to the two locals above, so they must stay alive until the init call
    // below has returned.
    param.position = &position;
    param.direction = &direction;
    param.castShadow = 1;
    param.shadowGridRadius = info ? info->GetModelShadowBlock(modelId) : 0;
    param.shadowTextureSize = info ? info->GetModelShadowTextureSize(modelId) : 0;
    if (rigid)
        InitSceneObjectWithRigidModel(param);
    else
        InitSceneObjectWithKfm(param);
    // Zero time and zero speed: the call serves to settle the new body on the ground, and its
    // result is not used.
    if (m_pSceneObject)
        m_pSceneObject->MoveVertical(0.0f, 0.0f, PC_MODEL_STEP_HEIGHT, PC_SEARCH_HEIGHT, 0);
    EnterRestStateAfterModelChange();
    if (info)
        SetHeight(info->GetModelHeight(modelId));
    // Without model information the size and effect offset stay as they were.
    if (modelInfo)
    {
        SetSize(modelInfo->autoEffectScale);
        SetEffectOffset(
            NiPoint3(modelInfo->autoEffectPos[0], modelInfo->autoEffectPos[1], modelInfo->autoEffectPos[2]));
    }
}
