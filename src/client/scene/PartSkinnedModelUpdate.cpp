// The assembled character model each frame: load application, relighting, the actor's update,
// shake, facial morph, the upper-body twist, drawing, and its answers to the character's
// animation and look messages.
#include "client/scene/PartSkinnedModel.h"

#include "client/scene/ShadowGeometry.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/render/Renderer.h"
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMTool.h"
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiTextKeyMatch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace
{
constexpr float PSM_PI = 3.1415927f;
constexpr float PSM_TWO_PI = 6.2831855f;
constexpr float PSM_SHAKE_PERIOD = 0.07f;
// Squared, so ProcessMorph can compare it with a sum of squares and needs no square root.
constexpr float PSM_MORPH_DISTANCE_SQ = 2025.0f; // 45 units
constexpr int32_t PSM_MSG_LIGHT_ID = 180;
constexpr int32_t PSM_MSG_SHAKE = 181;
constexpr int32_t PSM_MSG_LOCKED_ANIMATION = 196;
constexpr int32_t PSM_MSG_UNLOCK_ANIMATION = 197;

// Messages held back until the actor is applied.
bool PsmIsQueued(int32_t id)
{
    // An id missing from this list acts at once, even before the actor is applied. The handlers
    // for registering callbacks and for deactivating a mix animation use m_spActorManager without
    // a null test, so their ids have to stay here.
    switch (id)
    {
    case ENTM_SET_ANIMATION:
    case ENTM_RESTART_ANIMATION:
    case ENTM_SHOW_ANIMATION_END:
    case ENTM_ACTIVATE_MIX_ANIMATION:
    case ENTM_DEACTIVATE_MIX_ANIMATION:
    case ENTM_REGISTER_ANIMATION_END:
    case ENTM_REGISTER_TEXT_KEY:
    case ENTM_SET_ANIMATION_FREQUENCY:
    case ENTM_SET_SEQUENCE_WEIGHT:
    case ENTM_PLAY_SEQUENCE_GROUP:
    case ENTM_STOP_SEQUENCE_GROUP:
    case ENTM_PLAY_EVENT_EFFECT_KEY:
    case ENTM_SET_SCALE:
    case ENTM_SET_TARGET_SCALE:
    case ENTM_SET_TARGET_ALPHA:
    case ENTM_WEAPON_PLACEMENT:
    case ENTM_RESTORE_WEAPON_PLACEMENT:
    case ENTM_SET_WEAPON_PLACEMENT:
    case ENTM_SUPPRESS_IDLE:
    case ENTM_SET_FACIAL_MORPH: return true;
    default: return false;
    }
}

// Ids whose second argument is the address of a float. QueueUntilApplied and ReplayQueuedMessages
// both sort by this test and the next one, so a queued id that carries a float pointer must be in
// exactly one of them.
bool PsmFloatInSecond(int32_t id)
{
    return id == ENTM_DEACTIVATE_MIX_ANIMATION || id == ENTM_SET_ANIMATION_FREQUENCY || id == ENTM_SET_SEQUENCE_WEIGHT;
}

bool PsmFloatInFirst(int32_t id)
{
    return id == ENTM_SET_SCALE || id == ENTM_SET_TARGET_SCALE || id == ENTM_SET_TARGET_ALPHA;
}

float PsmWrap(float angle)
{
    // std::fmod keeps the sign of its first argument, so a negative angle needs one more turn:
    // -0.5 stays -0.5 here and is returned as about 5.783.
    angle = std::fmod(angle, PSM_TWO_PI);
    return angle < 0.0f ? angle + PSM_TWO_PI : angle;
}

// The current angle wrapped into [0, 2 pi), then moved by 2 pi toward the target's side when
// it is more than pi away.
float PsmNearTarget(float current, float target)
{
    // A stored -pi/2 becomes 3 pi/2 here. Against a target of -pi/2 that is a whole turn too far,
    // so the first branch brings it back to -pi/2 and the step that follows has nothing left to
    // move.
    current = PsmWrap(current);
    if (current - target > PSM_PI)
        current -= PSM_TWO_PI;
    else if (target - current > PSM_PI)
        current += PSM_TWO_PI;
    return current;
}

// Moves by at most step and never overshoots. Within reach it returns the target itself, so an
// angle on its way to zero ends at exactly 0.0f, which is what the test at the top of ApplyTwist
// compares with.
float PsmStep(float current, float target, float step)
{
    if (std::fabs(target - current) <= step)
        return target;
    return current + (target > current ? step : -step);
}

NiMatrix3 PsmRotationX(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return NiMatrix3(1, 0, 0, 0, c, s, 0, -s, c);
}

NiMatrix3 PsmRotationZ(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return NiMatrix3(c, s, 0, -s, c, 0, 0, 0, 1);
}
} // namespace

// ---- callback

void CPartSkinnedModelCallback::TextKeyEvent(NiActorManager*, NiActorManager::SequenceID id, const NiFixedString& key,
                                             const NiTextKeyMatch*, float, float)
{
    // The id goes through int32_t because OnMessage and its handlers read it back as one. From
    // there the event reaches the game object by way of ForwardToGameObject, with the key text as
    // a plain char pointer.
    if (m_pParent)
        m_pParent->OnMessage(nullptr, ENTM_TEXT_KEY, static_cast<intptr_t>(static_cast<int32_t>(id)),
                             reinterpret_cast<intptr_t>(static_cast<const char*>(key)));
}

void CPartSkinnedModelCallback::EndOfSequence(NiActorManager*, NiActorManager::SequenceID id, float, float)
{
    if (m_pParent)
        m_pParent->OnMessage(nullptr, ENTM_ANIMATION_END, static_cast<intptr_t>(static_cast<int32_t>(id)), 0);
}

void* CPartSkinnedModel::MorphEndHook(void*)
{
    return nullptr;
}

// ---- per frame

namespace
{
const SActorFrame kActorFrame = {"CPartSkinnedModel::Update() - m_spActorManager->Update()",
                                 "CPartSkinnedModel::Update() - m_spDynamicModelRootNode->Update()",
                                 "CPartSkinnedModel::Update() - m_spDynamicModelRootNode->UpdateSelected()",
                                 PSM_SHAKE_PERIOD,
                                 0.12f,
                                 0.72f};
} // namespace

void CPartSkinnedModel::Update(float dt, float t)
{
    CTimeChecker timeChecker("CPartSkinnedModel::Update()");
    // Runs ahead of the test of m_bActorManagerApplied below, so a model that becomes ready in
    // this call is already animated in the same frame.
    ProcessThreadLoad();
    TurnToHeading(dt);
    UpdateScale(dt);
    UpdateAlpha(dt);
    UpdateTilt(dt);
    // Heading, scale, alpha and tilt above advance with or without an actor. Lighting, animation
    // and the facial morph wait until it is applied.
    if (m_bActorManagerApplied)
    {
        RefreshModelLighting(dt, 3.0f, 0, m_lightId);
        // PlaySequence and SetSequenceTime hand the same m_lastAnimationTime to their helpers, so
        // starts and seeks of a sequence work from the member that this frame update is given.
        UpdateActorFrame(m_spActorManager, t, dt, kActorFrame, m_lastAnimationTime, m_shake);
        CTimeChecker morphTimer("CPartSkinnedModel::Update() - ProcessMorph()");
        ProcessMorph(dt);
    }
    KeepMinimumBound(CRigidModel::MIN_BOUND_RADIUS);
}

// Spends time on the face only where it can be noticed. Without a camera or a model root the face
// stays as it is.
void CPartSkinnedModel::ProcessMorph(float dt)
{
    CGameCamera* camera = CGameApp::Get() ? CGameApp::Get()->GetCamera() : nullptr;
    if (!camera || !m_spDynamicModelRootNode)
        return;
    // The distance is measured to a point 15 units above the root's origin, not to the head bone.
    const NiPoint3 head = m_spDynamicModelRootNode->GetTranslate() + NiPoint3(0, 0, 15);
    const NiPoint3 d = camera->GetPosition() - head;
    // At 45 units or more the base shape is put back, so a distant face does not stay frozen
    // halfway through an expression.
    if (d.x * d.x + d.y * d.y + d.z * d.z < PSM_MORPH_DISTANCE_SQ)
    {
        const NiPoint3 axis = m_spDynamicModelRootNode->GetWorldRotate().GetCol(0);
        NiPoint3 right;
        camera->GetWorldRightVector(right);
        // For unit vectors a dot product above 0.1 means the camera's right and the model's first
        // axis are less than about 84 degrees apart. A near model that fails this test is neither
        // advanced nor reset: it keeps its last shape and goes on from there.
        if (right.Dot(axis) > 0.1f)
            m_morpher.Update(dt);
    }
    else
        m_morpher.RestoreBaseShape();
}

void CPartSkinnedModel::Render(CRenderer* renderer)
{
    if (m_bActorManagerApplied && m_bPartsReady && renderer)
        RenderModelRoot(
            renderer, m_bHighlight || m_fTargetAlpha != 0.0f ? static_cast<NiNode*>(m_spDynamicModelRootNode) : nullptr,
            m_spABVWire);
}

int32_t CPartSkinnedModel::UpdateShadow(bool throttled)
{
    if (m_bActorManagerApplied)
        UpdateModelShadow(throttled);
    return 0;
}

int32_t CPartSkinnedModel::SetShadowReceiver(NiNode* node, bool firstSlot, float value)
{
    if (m_bActorManagerApplied)
        SetModelShadowReceiver(node, firstSlot, value);
    return 0;
}

// ---- body twist

float CPartSkinnedModel::GetHeadTurnTarget(bool left, bool right, bool back, bool forward, bool walk) const
{
    // True for exactly one of left and right, and also for forward without back, so plain forward
    // movement gets the adjustment too. Walking cancels it in the test below.
    const bool sideways = (left != right) || (forward && !back);
    if (!sideways || walk)
        return 0.0f;
    const int32_t tgt = m_shape.GetTribeGenderType();
    // The value indexes the per-type adjustment, so one outside 0 to TGT_SIZE - 1 is traced and
    // answered with no turn instead of being looked up.
    if (tgt < 0 || tgt >= SPcShape::TGT_SIZE)
    {
        DebugTrace("CPartSkinnedModel::GetHeadTurnTarget() tribeGender(%d)", tgt);
        return 0.0f;
    }
    return CGameInfo::Exists() ? CGameInfo::Get()->GetHeadRotAdjust(tgt) : 0.0f;
}

// Fills targets in the order body, head twist, head turn, spine, which is also the order of
// GetTwistAngle. Angles are in radians. Left and right together cancel out, just like neither of
// them.
void CPartSkinnedModel::UpdateTwistAngles(bool left, bool right, bool back, bool forward, bool mix, bool walk,
                                          float yaw, float targets[4])
{
    float body = 0.0f, spine = 0.0f, headTwist = 0.0f, headTurn = 0.0f;
    if (left == right)
    {
        // The spine angle is applied to two bones and the head angle to one, so a third each adds
        // up to the whole yaw: 0.9 gives 0.3 + 0.3 + 0.3.
        spine = headTwist = yaw * 0.333333f;
        headTurn = GetHeadTurnTarget(left, right, back, forward, walk);
    }
    else
    {
        // A pure side step turns the body by 90 degrees. The values are first worked out for the
        // right side and mirrored further down for the left.
        body = PSM_PI / 2;
        if (mix)
        {
            // The spine leans against the body turn by 30 degrees, or 45 when there is a yaw,
            // scaled by m_twistScale. With a mix animation the head adds nothing of its own.
            spine = m_twistScale * (yaw == 0.0f ? -0.5235988f : -0.7853982f);
            headTwist = headTurn = 0.0f;
        }
        else
        {
            // Without a mix animation the spine and the head share the counter twist, 20 degrees
            // each, or 30 when there is a yaw.
            spine = headTwist = yaw == 0.0f ? -0.34906587f : -0.5235988f;
            headTurn = GetHeadTurnTarget(left, right, back, forward, walk);
        }
        // Diagonals halve the counter twist and turn the body by 45 degrees. Right and forward
        // with no yaw or mix gives body 45, spine -10 and head -10. Forward wins when back is held
        // as well.
        if (forward)
        {
            spine *= 0.5f;
            headTwist *= 0.5f;
            body = PSM_PI / 4;
        }
        else if (back)
        {
            // Moving backwards turns the body the other way, so the counter twist changes sign
            // with it: -20 degrees becomes +10 while the body goes to -45.
            spine *= -0.5f;
            headTwist *= -0.5f;
            body = -PSM_PI / 4;
        }
        // Mirrors whatever was chosen above, so left and back ends with body +45 and spine -10.
        // The head turn is not mirrored.
        if (left)
        {
            body = -body;
            spine = -spine;
            headTwist = -headTwist;
        }
        // Added after the mirroring, because the yaw has its own sign and must not be flipped for
        // the left side. Right alone with a yaw of 0.3 gives a spine of -0.5236 + 0.1 = -0.4236.
        if (yaw != 0.0f)
        {
            spine += yaw / 3.0f;
            headTwist += yaw / 3.0f;
        }
    }
    targets[0] = body;
    targets[1] = headTwist;
    targets[2] = headTurn;
    targets[3] = spine;
}

int32_t CPartSkinnedModel::UpdateBodyTwist(float dt, float t, bool left, bool right, bool back, bool forward,
                                           bool moving, bool mix, bool walk, float yawOffset)
{
    if (!m_bActorManagerApplied)
        return 0;
    // Standing still drops only the side keys, which brings the body target to 0. Back and forward
    // still count for the head turn and for the choice of speed below.
    if (!moving)
        left = right = false;
    float targets[4];
    UpdateTwistAngles(left, right, back, forward, mix, walk, yawOffset, targets);
    // Each stored angle is first moved to within half a turn of its target, so the steps below
    // take the short way round instead of crossing a whole turn.
    m_bodyTwist = PsmNearTarget(m_bodyTwist, targets[0]);
    m_headTwist = PsmNearTarget(m_headTwist, targets[1]);
    m_headTurn = PsmNearTarget(m_headTurn, targets[2]);
    m_spineTwist = PsmNearTarget(m_spineTwist, targets[3]);
    // The speed is picked once, when the body target changes, and kept for the rest of the turn.
    // Picking it again each frame from the shrinking distance would make the turn slow down
    // towards its end.
    if (targets[0] != m_bodyTwistTarget)
    {
        // Distance to go in quarter turns. From 0 to pi/2 this is 1, limited to 0.75 while a
        // direction is held; coming back from pi/2 to 0 with none held it gives 0.3, a slower
        // return.
        const float rate = std::fabs(m_bodyTwist - targets[0]) / (PSM_PI / 2);
        if (left || right || back || forward)
            m_twistSpeed = rate < 0.75f ? rate : 0.75f;
        else
            m_twistSpeed = rate * 0.3f;
        m_bodyTwistTarget = targets[0];
    }
    // The body moves three times as fast as the spine. At a speed of 0.75 that is 12.375 radians
    // per second, so a quarter turn takes about 0.13 seconds.
    m_bodyTwist = PsmStep(m_bodyTwist, targets[0], dt * 5.5f * 3.0f * m_twistSpeed);
    if (yawOffset != 0.0f)
    {
        // The spine target counts twice because ApplyTwist puts it on two bones. The sum is the
        // full bend, limited to 85 degrees by scaling both parts alike, which keeps their ratio. A
        // plain yaw of 1.8 gives 0.6 for each part and a factor of about 0.824, so each becomes
        // about 0.495.
        const float sum = std::fabs(2.0f * targets[3] + targets[1]);
        if (sum > 1.4835298f)
        {
            const float k = 1.4835298f / sum;
            targets[3] *= k;
            targets[1] *= k;
        }
    }
    // The head follows at half the speed of the spine.
    const float headStep = dt * 5.5f * m_twistSpeed * 0.5f;
    m_headTwist = PsmStep(m_headTwist, targets[1], headStep);
    m_headTurn = PsmStep(m_headTurn, targets[2], headStep);
    m_spineTwist = PsmStep(m_spineTwist, targets[3], dt * 5.5f * m_twistSpeed);
    ApplyTwist(t);
    return 0;
}

// Multiplies the twist onto the rotations the bones hold now and stores the result. The bones must
// get fresh rotations from the animation between two calls, otherwise the twist would pile up
// frame after frame.
void CPartSkinnedModel::ApplyTwist(float t)
{
    if (m_spineTwist == 0.0f && m_headTwist == 0.0f && m_bodyTwist == 0.0f)
        return;
    if (m_spHeadBone)
        m_spHeadBone->SetRotate(PsmRotationX(m_headTwist) * PsmRotationZ(m_headTurn) * m_spHeadBone->GetRotate());
    // One matrix serves both spine bones, which is why the targets are split as two spine parts
    // and one head part.
    const NiMatrix3 spine = PsmRotationX(m_spineTwist);
    if (m_spSpineBone)
        m_spSpineBone->SetRotate(spine * m_spSpineBone->GetRotate());
    if (m_spSpineBone1)
        m_spSpineBone1->SetRotate(spine * m_spSpineBone1->GetRotate());
    if (m_spRootBone)
        m_spRootBone->SetRotate(PsmRotationZ(m_bodyTwist) * m_spRootBone->GetRotate());
    // The bones' local rotations have changed, so world transforms below the root have to be
    // worked out again. The false keeps controllers from running, which could overwrite the twist
    // just applied.
    if (m_spNifRoot)
        m_spNifRoot->Update(t, false);
}

NiNode* CPartSkinnedModel::GetBone(int32_t index) const
{
    // This numbering does not pair with GetTwistAngle: index 0 is a spine bone here and the body
    // twist there, while the bone that takes the body twist is index 3.
    switch (index)
    {
    case 0: return m_spSpineBone1;
    case 1: return m_spSpineBone;
    case 2: return m_spHeadBone;
    case 3: return m_spRootBone;
    default: return nullptr;
    }
}

float CPartSkinnedModel::GetTwistAngle(int32_t index) const
{
    switch (index)
    {
    case 0: return m_bodyTwist;
    case 1: return m_headTwist;
    case 2: return m_headTurn;
    case 3: return m_spineTwist;
    default: return 0.0f;
    }
}

// ---- faces

void CPartSkinnedModel::SetFaceIdle(bool idle)
{
    m_morpher.SetEnable(true);
    // Touches helpers 0 to 9 at most, and fewer when the morpher has fewer sources: with 5 sources
    // the last index is 3. With one source or none it is negative and the loop does not run.
    const int32_t last = std::min(m_morpher.GetNumSource() - 2, 9);
    for (int32_t i = 0; i <= last; ++i)
    {
        // Idle switches on helpers 0 and 1, otherwise only helper 0 is on. The rest are set to
        // false explicitly, so an earlier expression does not linger.
        if (idle)
        {
            if (i == 0)
                m_morpher.SetMorphHelper(i, true, 2.0f, 0.2f, 0.0f, 0);
            else if (i == 1)
                m_morpher.SetMorphHelper(i, true, 1.0f, 0.4f, 0.5f, 0);
            else
                m_morpher.SetMorphHelper(i, false, 2.0f, 0.0f, 1.0f, 0);
        }
        else if (i == 0)
            m_morpher.SetMorphHelper(i, true, 5.0f, 0.2f, 0.0f, 0);
        else
            m_morpher.SetMorphHelper(i, false, 5.0f, 0.0f, 2.5f, 0);
    }
}

void CPartSkinnedModel::SetFacialExpression(int32_t expression)
{
    m_morpher.SetEnable(true);
    const int32_t last = std::min(m_morpher.GetNumSource() - 2, 9);
    // Expression 1 is not accepted. For an unknown value no index matches in the loop, so every
    // helper is switched off after the trace.
    const bool known = expression == 0 || (expression >= 2 && expression <= 9);
    if (!known)
        DebugTrace("CPartSkinnedModel::SetFacialExpression() expression(%d)", expression);
    for (int32_t i = 0; i <= last; ++i)
    {
        const int32_t mode = i < 2 ? 0 : 1;
        // The chosen helper is switched on and all others off in the same pass, so one expression
        // replaces another. An expression beyond the last source matches nothing.
        if (known && i == expression)
        {
            if (expression == 0)
                m_morpher.SetMorphHelper(i, true, 5.0f, 0.3f, 0.0f, mode);
            else
                m_morpher.SetMorphHelper(i, true, 1.6f, 3.2f, 0.0f, mode);
        }
        else
            m_morpher.SetMorphHelper(i, false, 5.0f, 0.0f, 2.5f, mode);
    }
}

// ---- animation

NiControllerSequence* CPartSkinnedModel::FindSequence(int32_t id) const
{
    return m_spActorManager ? m_spActorManager->GetSequence(static_cast<NiActorManager::SequenceID>(id)) : nullptr;
}

void CPartSkinnedModel::SetAnimation(int32_t id)
{
    // While locked, requests are dropped and not remembered; unlocking does not bring them back.
    if (!m_spActorManager || m_bAnimationLocked)
        return;
    // The target is kept only when the actor takes the id.
    if (m_spActorManager->SetTargetAnimation(static_cast<NiActorManager::SequenceID>(id)))
        m_eTargetAnimation = id;
    else
        DebugTrace("CPartSkinnedModel: 없는 애니 id %d", id);
}

void CPartSkinnedModel::RestartAnimation(int32_t id)
{
    if (!m_spActorManager || m_bAnimationLocked)
        return;
    // A different id is an ordinary change of animation. Only a repeat of the current target needs
    // the restart below.
    if (id != m_eTargetAnimation)
    {
        if (m_spActorManager->SetTargetAnimation(static_cast<NiActorManager::SequenceID>(id)))
            m_eTargetAnimation = id;
        else
            DebugTrace("CPartSkinnedModel: 없는 애니 id %d", id);
        return;
    }
    if (NiControllerSequence* sequence = FindSequence(id))
        sequence->SetOffset(NiControllerSequence::INVALID_TIME);
    else
        DebugTrace("CPartSkinnedModel: 없는 에니 id %d", id);
}

void CPartSkinnedModel::SetAnimationHoldEnd(int32_t id)
{
    if (!m_spActorManager || m_bAnimationLocked)
        return;
    HoldSequenceEnd(m_spActorManager, id, m_eTargetAnimation);
}

void CPartSkinnedModel::PlaySequence(int32_t id, int32_t syncId)
{
    if (!m_spActorManager || m_bAnimationLocked)
        return;
    PlayActorSequence(m_spActorManager, id, syncId, m_lastAnimationTime);
}

void CPartSkinnedModel::SetSequenceTime(int32_t id, float time)
{
    // OnAnimationOffset checks that the actor is applied before calling this; another caller must
    // do the same. The animation lock does not hold back a change of time.
    KASSERT(m_spActorManager);
    SetActorSequenceTime(m_spActorManager, id, time, m_lastAnimationTime);
}

float CPartSkinnedModel::GetAnimationPhase()
{
    // Follows the target animation only; mix animations and sequence groups have no influence on
    // the result.
    return GetSequencePhase(FindSequence(m_eTargetAnimation));
}

void CPartSkinnedModel::PlaySequenceGroup(int32_t groupId)
{
    // Every link of the chain may be missing: no actor, no tool or an unknown group id ends the
    // call quietly. The animation lock is not consulted, so groups can play on top of a locked
    // animation.
    NiKFMTool* tool = m_spActorManager ? m_spActorManager->GetKFMTool() : nullptr;
    NiKFMTool::SequenceGroup* group = tool ? tool->FindSequenceGroup(static_cast<uint32_t>(groupId)) : nullptr;
    if (!group)
        return;
    for (unsigned int i = 0; i < group->m_kLayers.GetSize(); ++i)
    {
        const NiKFMTool::GroupLayer& layer = group->m_kLayers.GetAt(i);
        // Each layer starts over at priority 1 with its own weight and ease-in time, and is not
        // synchronised with another sequence.
        m_spActorManager->ActivateSequence(static_cast<NiActorManager::SequenceID>(layer.m_uiSequenceID), 1, true,
                                           layer.m_fWeight, layer.m_fEaseInTime, NiActorManager::INVALID_SEQUENCE_ID);
    }
}

void CPartSkinnedModel::StopSequenceGroup(int32_t groupId)
{
    NiKFMTool* tool = m_spActorManager ? m_spActorManager->GetKFMTool() : nullptr;
    NiKFMTool::SequenceGroup* group = tool ? tool->FindSequenceGroup(static_cast<uint32_t>(groupId)) : nullptr;
    if (!group)
        return;
    for (unsigned int i = 0; i < group->m_kLayers.GetSize(); ++i)
    {
        const NiKFMTool::GroupLayer& layer = group->m_kLayers.GetAt(i);
        m_spActorManager->DeactivateSequence(static_cast<NiActorManager::SequenceID>(layer.m_uiSequenceID),
                                             layer.m_fEaseOutTime);
    }
}

// ---- messages

void CPartSkinnedModel::QueueMessage(int32_t id, intptr_t a1, intptr_t a2, float value, const char* text)
{
    // The text is copied because the sender's pointer need not outlive the call. Null is stored as
    // an empty string.
    m_queuedMessages.push_back({id, a1, a2, value, text ? std::string(text) : std::string()});
}

void CPartSkinnedModel::ReplayQueuedMessages()
{
    // Tells the replay which argument has to point to the stored copy. The raw pointers in the
    // queue may be stale by then, so this choice must match the one made in QueueUntilApplied.
    ReplayModelMessages(this, m_queuedMessages, [](int32_t id) {
        if (PsmFloatInSecond(id))
            return EQueuedValueSlot::SECOND;
        if (PsmFloatInFirst(id))
            return EQueuedValueSlot::FIRST;
        return id == ENTM_REGISTER_TEXT_KEY ? EQueuedValueSlot::TEXT_IN_SECOND : EQueuedValueSlot::NONE;
    });
}

// Cases that end in break also go on to CSceneObject::OnMessage with the same arguments, while
// those that return a reply stop here. Messages held back for the actor reach the base class only
// when replayed.
intptr_t CPartSkinnedModel::OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    if (!m_bActorManagerApplied && PsmIsQueued(id))
    {
        QueueUntilApplied(id, a1, a2);
        return 0;
    }
    // Views of the arguments for the cases that carry float pointers. For other ids they hold
    // plain numbers and must not be read through.
    const float* pa = reinterpret_cast<const float*>(a1);
    const float* pb = reinterpret_cast<const float*>(a2);
    const int32_t i1 = static_cast<int32_t>(a1);
    switch (id)
    {
    case ENTM_SET_ANIMATION: SetAnimation(i1); break;
    case ENTM_RESTART_ANIMATION: RestartAnimation(i1); break;
    case ENTM_SHOW_ANIMATION_END: SetAnimationHoldEnd(i1); break;
    case ENTM_ACTIVATE_MIX_ANIMATION: PlaySequence(i1, static_cast<int32_t>(a2)); break;
    case ENTM_DEACTIVATE_MIX_ANIMATION: OnDeactivateMixAnimation(i1, pb); break;
    case ENTM_REGISTER_ANIMATION_END:
        m_spActorManager->RegisterCallback(NiActorManager::END_OF_SEQUENCE,
                                           static_cast<NiActorManager::SequenceID>(i1));
        break;
    case ENTM_REGISTER_TEXT_KEY: RegisterTextKey(i1, reinterpret_cast<const char*>(a2)); break;
    case ENTM_ANIMATION_END:
    case ENTM_TEXT_KEY: ForwardToGameObject(id, a1, a2); break;
    case ENTM_SET_ANIMATION_FREQUENCY: OnAnimationFrequency(i1, pb); break;
    case ENTM_SET_ANIMATION_OFFSET: OnAnimationOffset(i1, pb); break;
    case ENTM_SET_SHAPE: OnSetShape(a1); break;
    case ENTM_SET_SHAPE_PART: OnSetShapePart(a1, a2); break;
    // Hands out the address of the member, not a copy, so the caller sees later changes and must
    // not keep it longer than the model lives.
    case ENTM_GET_APPEARANCE: return reinterpret_cast<intptr_t>(&m_shape);
    case ENTM_GET_TARGET_ANIMATION: return TargetAnimationReply();
    case ENTM_FOOT_MARK: OnFootMark(a1, a2); break;
    case ENTM_SET_SEQUENCE_WEIGHT: OnSequenceWeight(i1, pb); break;
    case ENTM_PLAY_SEQUENCE_GROUP: PlaySequenceGroup(i1); break;
    case ENTM_STOP_SEQUENCE_GROUP: StopSequenceGroup(i1); break;
    case ENTM_PLAY_EVENT_EFFECT_KEY: OnPlayEventEffectKey(a1, a2); break;
    case ENTM_SET_SCALE: OnSetScale(pa); break;
    case ENTM_SET_TARGET_SCALE: OnSetTargetScale(pa); break;
    case ENTM_SET_TARGET_ALPHA: OnSetTargetAlpha(pa); break;
    case ENTM_WEAPON_PLACEMENT: OnWeaponPlacement(a1 != 0, a2 != 0); break;
    case ENTM_RESTORE_WEAPON_PLACEMENT: SetWeaponOnBody(m_bWeaponOnBody); break;
    // Only records the placement. The weapon moves when a restore or placement message follows.
    case ENTM_SET_WEAPON_PLACEMENT: m_bWeaponOnBody = a1 != 0; break;
    case ENTM_SET_SCALE_FACTOR:
    case ENTM_SET_TARGET_SCALE_FACTOR: return OnScaleFactor(sender, id, a1, a2);
    case ENTM_GET_TEXT_KEY_TIME: return TextKeyTimeReply(reinterpret_cast<STextKeyTimeQuery*>(a1));
    case ENTM_GET_TEXT_KEYS: return TextKeysReply(i1);
    case ENTM_DEBUG_ANIMATION_QUERY: return m_bActorManagerApplied ? reinterpret_cast<intptr_t>(FindSequence(i1)) : 0;
    case ENTM_GET_ANIMATION_DURATION: return AnimationDurationReply(i1, reinterpret_cast<float*>(a2));
    case ENTM_GET_ANIMATION_CYCLE: return AnimationCycleReply(i1, reinterpret_cast<SIntFloat*>(a2));
    case ENTM_SUPPRESS_IDLE: SetFaceIdle(a1 != 0); break;
    case PSM_MSG_LIGHT_ID: SetLightId(i1); break;
    case PSM_MSG_SHAKE: SetShake(a1 != 0, a2 != 0); break;
    case ENTM_RESET_FACE_MORPH: m_morpher.SetEnable(false); break;
    case PSM_MSG_LOCKED_ANIMATION: LockAnimation(sender, a1); break;
    case PSM_MSG_UNLOCK_ANIMATION: m_bAnimationLocked = false; break;
    case ENTM_SET_HELMET_SWITCH: SetHelmetSwitch(a1 != 0); break;
    case ENTM_APPLY_COLOURS: OnApplyColours(a1, static_cast<int32_t>(a2)); break;
    case ENTM_SET_FACIAL_MORPH: OnFacialMorph(i1); break;
    case ENTM_GET_CURRENT_ANIMATION: return m_eTargetAnimation;
    case ENTM_GET_ANIMATION_TIME: return AnimationTimeReply(reinterpret_cast<float*>(a1));
    default: break;
    }
    return CSceneObject::OnMessage(sender, id, a1, a2);
}

void CPartSkinnedModel::QueueUntilApplied(int32_t id, intptr_t a1, intptr_t a2)
{
    float value = 0.0f;
    const char* text = nullptr;
    if (PsmFloatInSecond(id))
    {
        // A message without its float is dropped now, since there would be no value to replay.
        if (!a2)
            return;
        // The float is read now because its address may belong to a local variable of the sender,
        // as it does in OnScaleFactor.
        value = *reinterpret_cast<const float*>(a2);
    }
    else if (PsmFloatInFirst(id))
    {
        if (!a1)
            return;
        value = *reinterpret_cast<const float*>(a1);
    }
    else if (id == ENTM_REGISTER_TEXT_KEY)
    {
        text = reinterpret_cast<const char*>(a2);
        KASSERT_TEXT(text, "key");
        if (!text)
            return;
    }
    QueueMessage(id, a1, a2, value, text);
}

void CPartSkinnedModel::OnDeactivateMixAnimation(int32_t sequenceId, const float* blendTime)
{
    if (sequenceId != -1 && blendTime)
        m_spActorManager->DeactivateSequence(static_cast<NiActorManager::SequenceID>(sequenceId), *blendTime);
}

void CPartSkinnedModel::RegisterTextKey(int32_t sequenceId, const char* key)
{
    KASSERT_TEXT(key, "key");
    if (key)
        m_spActorManager->RegisterCallback(NiActorManager::TEXT_KEY_EVENT,
                                           static_cast<NiActorManager::SequenceID>(sequenceId),
                                           new NiTextKeyMatch(NiFixedString(key)));
}

void CPartSkinnedModel::ForwardToGameObject(int32_t id, intptr_t a1, intptr_t a2)
{
    // The model names itself as the sender here, unlike OnPlayEventEffectKey, which passes null.
    if (m_pGameObject)
        m_pGameObject->OnMessage(this, id, a1, a2);
}

void CPartSkinnedModel::OnAnimationFrequency(int32_t sequenceId, const float* frequency)
{
    if (NiControllerSequence* sequence = frequency ? FindSequence(sequenceId) : nullptr)
        sequence->SetFrequency(*frequency);
}

void CPartSkinnedModel::OnAnimationOffset(int32_t sequenceId, const float* time)
{
    // This message is not among the queued ids, so a time sent before the actor is applied is
    // lost.
    if (m_bActorManagerApplied && time)
        SetSequenceTime(sequenceId, *time);
}

void CPartSkinnedModel::OnSetShape(intptr_t shapeRecord)
{
    if (shapeRecord == 0)
        return;
    // Works on a checked copy, so the requests queued below do not depend on the sender's record.
    const SPcShape checked = CheckedShape(*reinterpret_cast<const SPcShape*>(shapeRecord));
    const SPcShape* shape = &checked;
    // Only the helmet flag and the colours are taken over at once. The parts are left to the
    // requests below, one for each part and each with the whole record.
    m_shape.showHelmet = shape->showHelmet;
    m_shape.skinColorType = shape->skinColorType;
    m_shape.hairColorType = shape->hairColorType;
    m_shape.eyeBrowColorType = shape->eyeBrowColorType;
    m_shape.eyeColorType = shape->eyeColorType;
    for (int32_t part = 0; part < PART_SIZE; ++part)
        m_pendingPartRequests.push_back({part, *shape});
}

void CPartSkinnedModel::OnSetShapePart(intptr_t shapeRecord, intptr_t part)
{
    if (shapeRecord == 0)
        return;
    // The range is tested on the full-width value before the cast, so a large number cannot be cut
    // down to a valid part. Unlike OnSetShape this leaves m_shape untouched.
    if (part >= 0 && part < PART_SIZE)
        m_pendingPartRequests.push_back(
            {static_cast<int32_t>(part), CheckedShape(*reinterpret_cast<const SPcShape*>(shapeRecord))});
    else
        DebugTrace("CPartSkinnedModel: skin part %ld", static_cast<long>(part));
}

intptr_t CPartSkinnedModel::TargetAnimationReply()
{
    return AnswerTargetAnimation(GetActorManager(), m_eTargetAnimation);
}

void CPartSkinnedModel::OnFootMark(intptr_t leftFoot, intptr_t direction)
{
    KASSERT_TEXT(direction, "arg2");
    // A missing foot bone, direction or world means no mark. The foot flag both selects the bone
    // and is passed on to the world.
    if (NiAVObject* bone = leftFoot ? m_spLeftFoot : m_spRightFoot; bone && direction && CGameWorld::Exists())
        CGameWorld::Get()->CreateFootMark(bone->GetWorldTranslate(), *reinterpret_cast<const NiPoint3*>(direction),
                                          static_cast<int32_t>(leftFoot));
}

void CPartSkinnedModel::OnSequenceWeight(int32_t sequenceId, const float* weight)
{
    // Negative weights become 0, but there is no upper limit: -0.5 gives 0 and 1.5 stays 1.5. An
    // unknown sequence is ignored without a trace.
    if (NiControllerSequence* sequence = weight ? FindSequence(sequenceId) : nullptr)
        sequence->SetWeight(*weight < 0.0f ? 0.0f : *weight);
}

void CPartSkinnedModel::OnPlayEventEffectKey(intptr_t a1, intptr_t a2)
{
    if (m_pGameObject)
        m_pGameObject->OnMessage(nullptr, ENTM_PLAY_EFFECT, a1, a2);
}

void CPartSkinnedModel::OnSetScale(const float* scale)
{
    // The sign is dropped, so -1.2 scales by 1.2 and a negative value cannot turn the model inside
    // out.
    if (scale && m_spNifRoot)
        m_spNifRoot->SetScale(std::fabs(*scale));
}

void CPartSkinnedModel::OnSetTargetScale(const float* scale)
{
    if (scale)
        SetTargetScale(*scale);
}

void CPartSkinnedModel::OnSetTargetAlpha(const float* alpha)
{
    if (alpha)
        SetTargetAlpha(*alpha);
}

void CPartSkinnedModel::OnWeaponPlacement(bool onBody, bool keep)
{
    // With keep the placement becomes the one that ENTM_RESTORE_WEAPON_PLACEMENT returns to.
    // Without it the weapon moves but the recorded placement stays, so a later restore undoes the
    // move.
    if (keep)
    {
        m_bWeaponOnBody = onBody;
        SetWeaponOnBody(m_bWeaponOnBody);
    }
    else
        SetWeaponOnBody(onBody);
}

intptr_t CPartSkinnedModel::OnScaleFactor(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    const float* factor = reinterpret_cast<const float*>(a1);
    if (!factor)
        return CSceneObject::OnMessage(sender, id, a1, a2);
    // The factor is relative to the model's own scale: 1.5 on a model scale of 1.2 sends 1.8.
    // Passing the address of this local is allowed because the float is either used during the
    // call or copied into the queue.
    float value = *factor * m_modelScale;
    return OnMessage(sender, id == ENTM_SET_SCALE_FACTOR ? ENTM_SET_SCALE : ENTM_SET_TARGET_SCALE,
                     reinterpret_cast<intptr_t>(&value), 0);
}

intptr_t CPartSkinnedModel::TextKeyTimeReply(STextKeyTimeQuery* query)
{
    // Queries are answered at once and not queued, since the caller needs the reply now. Before
    // the actor is applied the helper gets a null sequence.
    return AnswerTextKeyTime(m_bActorManagerApplied && query ? FindSequence(query->sequenceId) : nullptr, query);
}

intptr_t CPartSkinnedModel::TextKeysReply(int32_t sequenceId)
{
    return AnswerTextKeys(m_bActorManagerApplied ? FindSequence(sequenceId) : nullptr);
}

// Returns 1 when a duration was found. Otherwise it returns 0, and a given out has already been
// set to 0.0f, so the caller does not read an old value.
intptr_t CPartSkinnedModel::AnimationDurationReply(int32_t aniId, float* out)
{
    if (!out)
        return 0;
    *out = 0.0f;
    if (!m_bActorManagerApplied)
        return 0;
    NiControllerSequence* pSeq = FindSequence(aniId);
    if (!pSeq)
    {
        DebugTrace("CPartSkinnedModel: 없는애니 tribeGender(%d) aniId(%d)", m_shape.GetTribeGenderType(), aniId);
        return 0;
    }
    const float aniDuration = GetSequenceEndTime(pSeq);
    // Written as a negated range so that NaN is reported too. The trace is only a notice; the
    // value is still returned.
    if (!(aniDuration >= 0.0f && aniDuration < 12.0f))
        DebugTrace("CPartSkinnedModel: aniDuration(%f)", aniDuration);
    *out = aniDuration;
    return 1;
}

intptr_t CPartSkinnedModel::AnimationCycleReply(int32_t aniId, SIntFloat* out)
{
    // On failure out is left as it was, unlike in AnimationDurationReply, so the caller has to
    // check the result.
    if (!m_bActorManagerApplied || !out)
        return 0;
    NiControllerSequence* pSeq = FindSequence(aniId);
    if (!pSeq)
    {
        DebugTrace("CPartSkinnedModel: 없는애니 tribeGender(%d) aniId(%d)", m_shape.GetTribeGenderType(), aniId);
        return 0;
    }
    const SIntFloat intFloat{static_cast<int32_t>(pSeq->GetCycleType()), GetSequenceEndTime(pSeq)};
    if (!(intFloat.floatValue >= 0.0f && intFloat.floatValue < 12.0f))
        DebugTrace("CPartSkinnedModel: intFloat.floatValue(%f)", intFloat.floatValue);
    *out = intFloat;
    return 1;
}

void CPartSkinnedModel::SetLightId(int32_t lightId)
{
    // Raised even when the id is the same, so sending the current id again still asks for a
    // refresh. Update passes the id on to RefreshModelLighting.
    m_bRefreshLighting = true;
    m_lightId = lightId;
}

void CPartSkinnedModel::SetShake(bool shake, bool strong)
{
    m_shake.on = shake;
    m_shake.strong = strong;
    // Restarting the timer makes each message begin a new shake period, even if a shake was
    // already running.
    m_shake.timer = 0.0f;
}

void CPartSkinnedModel::LockAnimation(CEntity* sender, intptr_t aniId)
{
    // Has to come before the lock is set, because SetAnimation ignores requests while locked. For
    // the same reason a second lock message does not change the animation held by the first.
    OnMessage(sender, ENTM_SET_ANIMATION, aniId, 0);
    m_bAnimationLocked = true;
}

void CPartSkinnedModel::SetHelmetSwitch(bool show)
{
    m_shape.showHelmet = show ? 1 : 0;
    RefreshHeadgear();
}

void CPartSkinnedModel::OnApplyColours(intptr_t shapeRecord, int32_t kind)
{
    if (const auto* shape = reinterpret_cast<const SPcShape*>(shapeRecord))
        ApplyColours(*shape, kind);
}

void CPartSkinnedModel::OnFacialMorph(int32_t expression)
{
    // -1 takes the expression off by returning to the resting set, where only helper 0 is on.
    // Other values are checked in SetFacialExpression.
    if (expression == -1)
        SetFaceIdle(false);
    else
        SetFacialExpression(expression);
}

intptr_t CPartSkinnedModel::AnimationTimeReply(float* out)
{
    // On failure out is not written, so the caller must look at the result before using it.
    if (!m_bActorManagerApplied || !out)
        return 0;
    *out = GetAnimationPhase();
    return 1;
}
