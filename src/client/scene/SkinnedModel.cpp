/*
 * Loads an animated actor in the background, shows it under the scene object's root node and turns
 * entity messages into animation, scale, lighting and shake calls on it. Init posts a load request
 * whose result reaches SetLoadedActorManager; an atomic flag then lets ProcessThreadLoad adopt the
 * actor from Update or ApplyThreadLoad. Until that moment m_bActorManagerApplied is false, and
 * most animation and scale messages wait in a queue that is replayed right after adoption. Events
 * raised by the actor travel the other way, through the callback object into OnMessage and on to
 * the game object. UpdateBodyTwist works on the finished pose, so it belongs after Update in a
 * frame.
 */
#include "client/scene/SkinnedModel.h"

#include "client/scene/ShadowGeometry.h"

#include "client/app/GameApp.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/render/Renderer.h"
#include "client/render/SceneQuery.h"
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiTextKeyMatch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

ENTITY_IMPLEMENT_RTTI(CSkinnedModel, CSceneObject);

namespace
{
constexpr float SKINNED_PI = 3.1415927f;
// Message ids as the skinned model reads them.
constexpr int32_t SKINNED_MSG_SET_ANIMATION = ENTM_SET_ANIMATION;            // 2
constexpr int32_t SKINNED_MSG_RESTART_ANIMATION = ENTM_RESTART_ANIMATION;    // 3
constexpr int32_t SKINNED_MSG_HOLD_END = ENTM_SHOW_ANIMATION_END;            // 4
constexpr int32_t SKINNED_MSG_PLAY_SEQUENCE = ENTM_ACTIVATE_MIX_ANIMATION;   // 5
constexpr int32_t SKINNED_MSG_STOP_SEQUENCE = ENTM_DEACTIVATE_MIX_ANIMATION; // 6
constexpr int32_t SKINNED_MSG_END_CALLBACK = ENTM_REGISTER_ANIMATION_END;    // 7
constexpr int32_t SKINNED_MSG_TEXT_KEY_CALLBACK = ENTM_REGISTER_TEXT_KEY;    // 8
constexpr int32_t SKINNED_MSG_FREQUENCY = ENTM_SET_ANIMATION_FREQUENCY;      // 11
constexpr int32_t SKINNED_MSG_SEQUENCE_TIME = ENTM_SET_ANIMATION_OFFSET;     // 12
constexpr int32_t SKINNED_MSG_MODEL_TYPE = ENTM_GET_MODEL_TYPE;              // 110
constexpr int32_t SKINNED_MSG_NPC_TYPE = 111;
constexpr int32_t SKINNED_MSG_LIGHT_ID = 180;
constexpr int32_t SKINNED_MSG_SHAKE = 181;
constexpr int32_t SKINNED_MSG_LOCKED_ANIMATION = 196;
constexpr int32_t SKINNED_MSG_UNLOCK_ANIMATION = 197;
constexpr float SKINNED_SHAKE_PERIOD = 0.07f;

// Names the messages whose float arrives through a pointer in the first argument, which the replay
// has to handle specially. The two scale-factor messages need no entry, because OnScaleMessage
// converts them to these ids before queueing.
bool SkinnedIsFloatMessage(int32_t id)
{
    return id == ENTM_SET_SCALE || id == ENTM_SET_TARGET_SCALE || id == ENTM_SET_TARGET_ALPHA;
}
} // namespace

// ---- callback and load request

void CSkinnedModelCallback::TextKeyEvent(NiActorManager*, NiActorManager::SequenceID id, const NiFixedString& key,
                                         const NiTextKeyMatch*, float, float)
{
    // The id is narrowed to a signed 32-bit value before it is widened, so an id with all bits set
    // arrives as -1 and not as a large positive number. The key text is a borrowed pointer into
    // the fixed string; a receiver that wants to keep it must copy it.
    KASSERT(m_pParent);
    if (m_pParent)
        m_pParent->OnMessage(nullptr, ENTM_TEXT_KEY, static_cast<intptr_t>(static_cast<int32_t>(id)),
                             reinterpret_cast<intptr_t>(static_cast<const char*>(key)));
}

void CSkinnedModelCallback::EndOfSequence(NiActorManager*, NiActorManager::SequenceID id, float, float)
{
    KASSERT(m_pParent);
    if (m_pParent)
        m_pParent->OnMessage(nullptr, ENTM_ANIMATION_END, static_cast<intptr_t>(static_cast<int32_t>(id)), 0);
}

// The names are copied into the request because Load reads them later on another thread, when the
// caller's buffers may be gone. Null becomes an empty string, since std::string must not be built
// from a null pointer.
void CSkinnedModelLoadNotifyTarget::SetNames(const char* kfmName, const char* textureChangeName)
{
    m_kfmName = kfmName ? kfmName : "";
    m_textureChangeName = textureChangeName ? textureChangeName : "";
}

void CSkinnedModelLoadNotifyTarget::Load(void*)
{
    KASSERT(m_pSkinnedModel);
    NiActorManagerPtr actor;
    // A cancelled request skips the costly load but still goes through ThreadLoadOnNotify, with a
    // null actor, since that call is what disposes of the request. The local smart pointer keeps a
    // loaded actor alive until the model has taken its own reference. No member may be touched
    // after the call.
    if (!IsCancelled())
        actor = CSceneObject::LoadActorManagerFromCache(m_kfmName.c_str(), m_textureChangeName.c_str());
    // The world deletes this request inside the call.
    CGameWorld::Get()->ThreadLoadOnNotify(this, static_cast<NiActorManager*>(actor));
}

void CSkinnedModelLoadNotifyTarget::Notify(void* actorManager)
{
    // Checked a second time because the cancellation may have come while Load was busy; the model
    // must then not be written to.
    if (IsCancelled() || !m_pSkinnedModel)
        return;
    m_pSkinnedModel->SetLoadedActorManager(static_cast<NiActorManager*>(actorManager));
}

// ---- life

CEntity* CSkinnedModel::CreateEntity()
{
    return new CSkinnedModel;
}

CSkinnedModel::~CSkinnedModel()
{
    // Has to come first: a load still in flight holds a raw pointer to this model and would store
    // its actor in it.
    CancelPendingLoadsAndWait();
    m_queuedMessages.clear();
    // The actor is reference counted and may outlive the model, while m_callback is a member that
    // dies with it. The callback is removed only if it is still this model's own, so another
    // owner's registration survives.
    if (m_spActorManager && m_spActorManager->GetCallbackObject() == &m_callback)
        m_spActorManager->SetCallbackObject(nullptr);
    m_spRootBone = nullptr;
    m_spABVWire = nullptr;
    m_spNifRoot = nullptr;
    m_spActorManager = nullptr;
    m_spLoadedActorManager = nullptr;
}

bool CSkinnedModel::Init(const NiTransform& start, const char* kfmName, const char* textureChangeName,
                         int32_t shadowGridRadius, uint32_t shadowTextureSize, bool fixedLighting)
{
    InitSceneObject(start, shadowGridRadius, shadowTextureSize, fixedLighting);
    const char* tciName = textureChangeName;
    KASSERT(tciName);
    // Without a world no load is requested: the model stays unapplied, and Init still returns
    // true.
    if (CGameWorld::Exists())
    {
        auto* target = new CSkinnedModelLoadNotifyTarget;
        // The id is stored before the request is handed over. The loader resets it to 0 when it
        // finishes, and a store made after RequestThreadLoad could overwrite that 0 with the id of
        // a finished request, or read it from a request that is already deleted.
        m_kfmLoadId = target->GetLoadId();
        target->SetModel(this);
        target->SetNames(kfmName, tciName);
        CGameWorld::Get()->RequestThreadLoad(target);
    }
    // Kept as the base for the scale-factor messages, which are relative to this starting scale
    // and not to the current one.
    m_modelScale = start.m_fScale;
    return true;
}

void CSkinnedModel::SetLoadedActorManager(NiActorManager* actorManager)
{
    NiActorManager* pActorManager = actorManager;
    KASSERT(pActorManager);
    // The pointer must be written before the flag below is raised. The release store pairs with
    // the acquire load in ProcessThreadLoad, so a thread that sees the flag also sees the actor.
    m_spLoadedActorManager = actorManager;
    m_kfmLoadId = 0;
    // A missing actor leaves the model unapplied: it answers with 0 and draws nothing.
    if (actorManager)
        m_bApplyActorManager.store(true, std::memory_order_release);
}

// The variant that reports back: true means no actor load is pending any more, false means the
// world could not drop the request yet and the id is kept so that the caller can try again.
bool CSkinnedModel::CancelPendingLoads()
{
    const uint64_t target = m_kfmLoadId.load();
    if (!target)
        return true;
    if (!CGameWorld::Exists() || CGameWorld::Get()->TryThreadLoadMasterDead(target))
    {
        m_kfmLoadId = 0;
        return true;
    }
    return false;
}

// Works on a local copy of the id, since the loader thread may set the member to 0 at any moment.
// The base class then deals with its own loads.
void CSkinnedModel::CancelPendingLoadsAndWait()
{
    if (const uint64_t target = m_kfmLoadId.load())
    {
        if (CGameWorld::Exists())
            CGameWorld::Get()->ThreadLoadMasterDead(target);
        m_kfmLoadId = 0;
    }
    CSceneObject::CancelPendingLoadsAndWait();
}

NiNode* CSkinnedModel::GetNifRoot()
{
    KASSERT(m_spActorManager);
    if (!m_spActorManager)
        return nullptr;
    KASSERT(m_spActorManager->GetNIFRoot());
    KASSERT(NiIsKindOf(NiNode, m_spActorManager->GetNIFRoot()));
    return NiDynamicCast(NiNode, m_spActorManager->GetNIFRoot());
}

// Prefers the node called "Bip01". Otherwise the first filled child slot decides: with slots
// {null, node A, node B} the result is A. If that first child is not a NiNode the result is null,
// and UpdateBodyTwist then leaves the skeleton alone.
NiNode* CSkinnedModel::FindRootBone() const
{
    NiNode* parent = m_spNifRoot;
    KASSERT(parent);
    if (!parent)
        return nullptr;
    if (NiNode* bone = NiDynamicCast(NiNode, parent->GetObjectByName(NiFixedString("Bip01"))))
        return bone;
    for (unsigned int i = 0; i < parent->GetArrayCount(); ++i)
        if (NiAVObject* child = parent->GetAt(i))
            return NiDynamicCast(NiNode, child);
    return nullptr;
}

// Adopts a loaded actor once. Both Update and ApplyThreadLoad call this; whichever comes first
// lowers the flag, and the other returns at the first test.
void CSkinnedModel::ProcessThreadLoad()
{
    if (!m_bApplyActorManager.load(std::memory_order_acquire))
        return;
    CTimeChecker timeChecker("CSkinnedModel::ProcessThreadLoad() m_bApplyActorManager");
    m_bApplyActorManager = false;
    // The hand-over slot is emptied after the move, so the model holds a single reference to the
    // actor. GetNifRoot reads m_spActorManager and therefore has to follow this assignment.
    m_spActorManager = m_spLoadedActorManager;
    m_spLoadedActorManager = nullptr;
    m_spNifRoot = GetNifRoot();
    if (!m_spNifRoot)
    {
        // No node to show: the model stays unapplied.
        m_spActorManager = nullptr;
        return;
    }
    // Must be set before the replay below: the message handlers test this flag, and with it still
    // false they would put each replayed message back into the queue.
    m_bActorManagerApplied = true;
    m_spDynamicModelRootNode->AttachChild(m_spNifRoot);
    NotifyCollisionPresence(m_spNifRoot);
    PrepareModelNode(m_spDynamicModelRootNode);
    // The callback is in place before the replay, so that events from sequences and registrations
    // started there already find their way to the model.
    m_callback.m_pParent = this;
    m_spActorManager->SetCallbackObject(&m_callback);
    m_spDynamicModelRootNode->UpdateProperties();
    ReplayQueuedMessages();
    m_spRootBone = FindRootBone();
    if (m_spRootBone)
        m_spRootBone->SetSelectiveUpdate(true);
    // The casters are collected from the actor's node tree, which exists only from this point on,
    // so a shadow created earlier gets its caster here.
    if (m_pkShadowGeometry)
    {
        CTimeChecker shadowTimer("CPartSkinnedModel m_pkShadowGeometry->SetCaster()");
        m_pkShadowGeometry->SetCaster(m_spNifRoot);
    }
    PrepareGeometryForDrawing(m_spDynamicModelRootNode);
}

void CSkinnedModel::ApplyThreadLoad()
{
    CSceneObject::ApplyThreadLoad();
    ProcessThreadLoad();
}

// ---- per frame

namespace
{
const SActorFrame kActorFrame = {"CSkinnedModel::Update() - m_spActorManager->Update()",
                                 "CSkinnedModel::Update() - m_spDynamicModelRootNode->Update()",
                                 "CSkinnedModel::Update() - m_spDynamicModelRootNode->UpdateSelected()",
                                 SKINNED_SHAKE_PERIOD,
                                 0.23f,
                                 0.83f};
} // namespace

void CSkinnedModel::Update(float dt, float t)
{
    CTimeChecker timeChecker("CSkinnedModel::Update()");
    // Comes first so that an actor that has just finished loading is lit and animated in this same
    // frame. Heading, scale, alpha and tilt advance even without an actor, so they do not lag
    // behind when it appears.
    ProcessThreadLoad();
    TurnToHeading(dt);
    UpdateScale(dt);
    UpdateAlpha(dt);
    UpdateTilt(dt);
    if (m_bActorManagerApplied)
    {
        RefreshModelLighting(dt, CRigidModel::LIGHT_REFRESH_TIME, 1, m_lightId);
        UpdateActorFrame(m_spActorManager, t, dt, kActorFrame, m_lastAnimationTime, m_shake);
    }
    KeepMinimumBound(CRigidModel::MIN_BOUND_RADIUS);
}

void CSkinnedModel::Render(CRenderer* renderer)
{
    if (m_bActorManagerApplied && renderer)
        RenderModelRoot(renderer, m_spDynamicModelRootNode, m_spABVWire);
}

int32_t CSkinnedModel::UpdateShadow(bool throttled)
{
    if (m_bActorManagerApplied)
        UpdateModelShadow(throttled);
    return 0;
}

int32_t CSkinnedModel::SetShadowReceiver(NiNode* node, bool firstSlot, float value)
{
    SetModelShadowReceiver(node, firstSlot, value);
    return 0;
}

// Moves m_bodyTwist toward an angle chosen from the movement keys. Left and right together cancel
// out. Right alone gives +90 degrees, right with forward +45, right with back -45; left gives the
// same angles with the opposite sign. Forward wins over back when both are set.
void CSkinnedModel::UpdateTwistAngle(float dt, bool left, bool right, bool back, bool forward)
{
    float d = 0.0f;
    if (left != right)
    {
        const float e = forward ? SKINNED_PI / 4 : (back ? -SKINNED_PI / 4 : SKINNED_PI / 2);
        d = left ? -e : e;
    }
    // The speed is fixed once, when the target changes, from the distance still to go in quarter
    // turns. From 0 to 90 degrees the rate is 1, capped to 0.75, which gives 15 * 0.75 = 11.25
    // radians per second, or about 0.14 s. With all keys released the way back runs at 0.3, or 4.5
    // radians per second, about 0.35 s.
    if (d != m_bodyTwistTarget)
    {
        const float rate = std::fabs(m_bodyTwist - d) / (SKINNED_PI / 2);
        if (left || right || back || forward)
            m_twistSpeed = rate < 0.75f ? rate : 0.75f;
        else
            m_twistSpeed = rate * 0.3f;
    }
    m_bodyTwistTarget = d;
    if (d == m_bodyTwist)
        return;
    const float step = dt * 15.0f * m_twistSpeed;
    // The last step lands exactly on the target instead of passing it. The exact comparisons, here
    // with d and in UpdateBodyTwist with 0, rely on this.
    if (step < std::fabs(d - m_bodyTwist))
        m_bodyTwist += d > m_bodyTwist ? step : -step;
    else
        m_bodyTwist = d;
}

// The angle advances even when no root bone was found; just the rotation of the skeleton is
// skipped then, as it is for an angle of exactly 0.
int32_t CSkinnedModel::UpdateBodyTwist(float dt, float t, bool left, bool right, bool back, bool forward, bool, bool,
                                       bool, float)
{
    if (!m_bActorManagerApplied)
        return 0;
    UpdateTwistAngle(dt, left, right, back, forward);
    if (m_bodyTwist == 0.0f || !m_spRootBone)
        return 0;
    const float c = std::cos(m_bodyTwist), s = std::sin(m_bodyTwist);
    const NiMatrix3 twist(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
    // The twist about the Z axis is multiplied onto the rotation the bone has now. The animation
    // must write a fresh pose between two calls, otherwise the angles add up.
    m_spRootBone->SetRotate(m_spRootBone->GetRotate() * twist);
    // Carries the changed bone rotation down to the world transforms of its children. Passing
    // false keeps the controllers from running again and overwriting the twist.
    m_spNifRoot->Update(t, false);
    return 0;
}

// ---- model operations

void CSkinnedModel::SetABVWire(NiNode* node)
{
    m_spABVWire = node;
    if (node)
        node->UpdateProperties();
}

void CSkinnedModel::SetScale(float scale)
{
    // The base class receives the scale with its sign, while the node gets the magnitude: -2
    // scales the node by 2.
    CSceneObject::SetScale(scale);
    if (m_bActorManagerApplied && m_spNifRoot)
        m_spNifRoot->SetScale(std::fabs(scale));
}

void CSkinnedModel::SetModelPos(const NiPoint3& position)
{
    if (m_bActorManagerApplied && m_spNifRoot)
        m_spNifRoot->SetTranslate(position);
    // Set even without an actor, although there is no node to move yet.
    m_bTransformDirty = true;
}

void CSkinnedModel::ApplyScaleFactor(float factor)
{
    if (!m_bActorManagerApplied || !m_spNifRoot)
        return;
    // Computed from m_fScale and not from the node's present scale, so repeated calls do not
    // compound: with m_fScale 1.5 and factor 2 the node is at 3 after each call.
    m_spNifRoot->SetScale(std::fabs(m_fScale * factor));
    m_spNifRoot->UpdateWorldData();
}

// ---- animation

NiControllerSequence* CSkinnedModel::FindSequence(int32_t id) const
{
    return m_spActorManager ? m_spActorManager->GetSequence(static_cast<NiActorManager::SequenceID>(id)) : nullptr;
}

// The format must take three ints in this order: animation id, model type, NPC type. Without a
// game object both types are reported as 0. Longer text is cut to the buffer.
void CSkinnedModel::ReportMissingAnimation(int32_t id, const char* format)
{
    const int32_t modelType =
        m_pGameObject ? static_cast<int32_t>(m_pGameObject->OnMessage(this, SKINNED_MSG_MODEL_TYPE, 0, 0)) : 0;
    const int32_t npcType =
        m_pGameObject ? static_cast<int32_t>(m_pGameObject->OnMessage(this, SKINNED_MSG_NPC_TYPE, 0, 0)) : 0;
    char text[160];
    std::snprintf(text, sizeof(text), format, id, modelType, npcType);
    // Ids come from packets and tables: a debug line, never a dialog.
    DebugTrace("CSkinnedModel: %s", text);
}

// A refused id leaves m_eTargetAnimation at its previous value. The quiet flag suppresses just the
// debug line, not the attempt.
void CSkinnedModel::SetAnimation(int32_t id, bool quiet)
{
    KASSERT(m_spActorManager);
    if (!m_spActorManager)
        return;
    if (m_spActorManager->SetTargetAnimation(static_cast<NiActorManager::SequenceID>(id)))
    {
        m_eTargetAnimation = id;
        return;
    }
    if (!quiet)
        ReportMissingAnimation(id, "없는 애니 id %d modelType=%d npcType=%d");
}

void CSkinnedModel::RestartAnimation(int32_t id, bool quiet)
{
    KASSERT(m_spActorManager);
    if (!m_spActorManager)
        return;
    // A different id is a plain change of target. For the id already playing, setting the target
    // again would not rewind it, so its sequence is given an invalid offset, which makes it choose
    // a new start at its next update.
    if (id != m_eTargetAnimation)
    {
        if (m_spActorManager->SetTargetAnimation(static_cast<NiActorManager::SequenceID>(id)))
            m_eTargetAnimation = id;
        return;
    }
    if (NiControllerSequence* sequence = FindSequence(id))
        sequence->SetOffset(NiControllerSequence::INVALID_TIME);
    else if (!quiet)
        ReportMissingAnimation(id, "없는 에니 id %d modelType=%d npcType=%d");
}

void CSkinnedModel::SetAnimationHoldEnd(int32_t id)
{
    KASSERT(m_spActorManager);
    if (!m_spActorManager)
        return;
    HoldSequenceEnd(m_spActorManager, id, m_eTargetAnimation);
}

void CSkinnedModel::PlaySequence(int32_t id, int32_t syncId)
{
    KASSERT(m_spActorManager);
    if (!m_spActorManager)
        return;
    PlayActorSequence(m_spActorManager, id, syncId, m_lastAnimationTime);
}

void CSkinnedModel::StopSequence(int32_t id, float easeOut)
{
    KASSERT(m_spActorManager);
    if (m_spActorManager)
        m_spActorManager->DeactivateSequence(static_cast<NiActorManager::SequenceID>(id), easeOut);
}

void CSkinnedModel::SetSequenceFrequency(int32_t id, float frequency)
{
    KASSERT(m_spActorManager);
    if (NiControllerSequence* sequence = FindSequence(id))
        sequence->SetFrequency(frequency);
}

void CSkinnedModel::SetSequenceTime(int32_t id, float time)
{
    KASSERT(m_spActorManager);
    SetActorSequenceTime(m_spActorManager, id, time, m_lastAnimationTime);
}

// Asks the actor for its own target instead of using m_eTargetAnimation, so the phase belongs to
// what the actor has been told to play. Without an actor it is 0.
float CSkinnedModel::GetAnimationPhase()
{
    if (!m_spActorManager)
        return 0.0f;
    return GetSequencePhase(FindSequence(static_cast<int32_t>(m_spActorManager->GetTargetAnimation())));
}

// ---- messages

void CSkinnedModel::QueueMessage(int32_t id, intptr_t a1, intptr_t a2, float value, const char* text)
{
    // The float and the text are stored by value: the arguments may be pointers into the sender's
    // memory, which need not exist any more when the queue is replayed.
    m_queuedMessages.push_back({id, a1, a2, value, text ? std::string(text) : std::string()});
}

void CSkinnedModel::ReplayQueuedMessages()
{
    // The function tells the replay which argument must point at the stored copy. Stop and
    // frequency messages carry their float in the second argument, scale and alpha messages in the
    // first, and the text-key message its string in the second. The remaining ids go out with both
    // arguments as they came.
    ReplayModelMessages(this, m_queuedMessages, [](int32_t id) {
        if (id == SKINNED_MSG_STOP_SEQUENCE || id == SKINNED_MSG_FREQUENCY)
            return EQueuedValueSlot::SECOND;
        if (SkinnedIsFloatMessage(id))
            return EQueuedValueSlot::FIRST;
        return id == SKINNED_MSG_TEXT_KEY_CALLBACK ? EQueuedValueSlot::TEXT_IN_SECOND : EQueuedValueSlot::NONE;
    });
}

intptr_t CSkinnedModel::OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    switch (id)
    {
    case SKINNED_MSG_SET_ANIMATION:
    case SKINNED_MSG_RESTART_ANIMATION:
    case SKINNED_MSG_HOLD_END:
    case SKINNED_MSG_PLAY_SEQUENCE: OnAnimationMessage(id, a1, a2); break;
    case SKINNED_MSG_STOP_SEQUENCE: OnStopSequence(a1, a2); break;
    case SKINNED_MSG_END_CALLBACK: OnEndCallback(a1, a2); break;
    case SKINNED_MSG_TEXT_KEY_CALLBACK: OnTextKeyCallback(a1, a2); break;
    // These two arrive from the model's own callback object. They are passed to the game object
    // with this model as sender and do not reach the base class.
    case ENTM_ANIMATION_END:
    case ENTM_TEXT_KEY: return m_pGameObject ? m_pGameObject->OnMessage(this, id, a1, a2) : 0;
    case SKINNED_MSG_FREQUENCY: OnFrequency(a1, a2); break;
    case SKINNED_MSG_SEQUENCE_TIME: OnSequenceTime(a1, a2); break;
    case ENTM_GET_TARGET_ANIMATION: return TargetAnimationReply();
    case ENTM_PLAY_EVENT_EFFECT_KEY: OnPlayEventEffectKey(a1, a2); break;
    case ENTM_SET_SCALE:
    case ENTM_SET_TARGET_SCALE:
    case ENTM_SET_TARGET_ALPHA:
    case ENTM_SET_SCALE_FACTOR:
    case ENTM_SET_TARGET_SCALE_FACTOR: OnScaleMessage(id, a1, a2); break;
    case ENTM_GET_TEXT_KEY_TIME: return TextKeyTimeReply(reinterpret_cast<STextKeyTimeQuery*>(a1));
    case ENTM_GET_TEXT_KEYS: return TextKeysReply(static_cast<int32_t>(a1));
    case ENTM_DEBUG_ANIMATION_QUERY: return SequenceReply(static_cast<int32_t>(a1));
    case ENTM_GET_ANIMATION_DURATION:
        return AnimationDurationReply(static_cast<int32_t>(a1), reinterpret_cast<float*>(a2));
    case ENTM_GET_ANIMATION_CYCLE:
        return AnimationCycleReply(static_cast<int32_t>(a1), reinterpret_cast<SIntFloat*>(a2));
    case SKINNED_MSG_LIGHT_ID: SetLightId(static_cast<int32_t>(a1)); break;
    case SKINNED_MSG_SHAKE: SetShake(a1 != 0); break;
    case SKINNED_MSG_LOCKED_ANIMATION: LockAnimation(sender, a1); break;
    case SKINNED_MSG_UNLOCK_ANIMATION: m_bAnimationLocked = false; break;
    case ENTM_GET_CURRENT_ANIMATION: return m_eTargetAnimation;
    case ENTM_GET_ANIMATION_TIME: return AnimationTimeReply(reinterpret_cast<float*>(a1));
    default: break;
    }
    // Cases that end in break come here as well, so the base class also sees the messages handled
    // above. Cases that return a reply keep theirs to themselves.
    return CSceneObject::OnMessage(sender, id, a1, a2);
}

void CSkinnedModel::OnAnimationMessage(int32_t id, intptr_t a1, intptr_t a2)
{
    if (!m_bActorManagerApplied)
        QueueMessage(id, a1, a2, 0.0f);
    else if (!m_bAnimationLocked)
    {
        // The second argument changes its meaning with the id: a quiet flag for set and restart,
        // the sequence to synchronise with for play, and unused for hold. While the animation is
        // locked, an applied model drops these messages and does not save them for the unlock.
        const int32_t animation = static_cast<int32_t>(a1);
        if (id == SKINNED_MSG_SET_ANIMATION)
            SetAnimation(animation, a2 != 0);
        else if (id == SKINNED_MSG_RESTART_ANIMATION)
            RestartAnimation(animation, a2 != 0);
        else if (id == SKINNED_MSG_HOLD_END)
            SetAnimationHoldEnd(animation);
        else
            PlaySequence(animation, static_cast<int32_t>(a2));
    }
}

void CSkinnedModel::OnStopSequence(intptr_t a1, intptr_t a2)
{
    const float* pb = reinterpret_cast<const float*>(a2);
    // An id of -1 names no sequence and is ignored, as is a missing ease-out time. The time is
    // read here, while the pointer is valid, and queued as a value.
    if (static_cast<int32_t>(a1) != -1 && pb)
    {
        if (m_bActorManagerApplied)
            StopSequence(static_cast<int32_t>(a1), *pb);
        else
            QueueMessage(SKINNED_MSG_STOP_SEQUENCE, a1, a2, *pb);
    }
}

void CSkinnedModel::OnEndCallback(intptr_t a1, intptr_t a2)
{
    if (!m_bActorManagerApplied)
        QueueMessage(SKINNED_MSG_END_CALLBACK, a1, a2, 0.0f);
    else
        m_spActorManager->RegisterCallback(NiActorManager::END_OF_SEQUENCE,
                                           static_cast<NiActorManager::SequenceID>(a1));
}

void CSkinnedModel::OnTextKeyCallback(intptr_t a1, intptr_t a2)
{
    const char* key = reinterpret_cast<const char*>(a2);
    KASSERT(key);
    // Tested before the queue as well, so a null key is never stored and replayed as an empty one.
    if (!key)
        return;
    if (!m_bActorManagerApplied)
        QueueMessage(SKINNED_MSG_TEXT_KEY_CALLBACK, a1, a2, 0.0f, key);
    else
        m_spActorManager->RegisterCallback(NiActorManager::TEXT_KEY_EVENT, static_cast<NiActorManager::SequenceID>(a1),
                                           new NiTextKeyMatch(NiFixedString(key)));
}

void CSkinnedModel::OnFrequency(intptr_t a1, intptr_t a2)
{
    const float* pb = reinterpret_cast<const float*>(a2);
    if (!pb)
        return;
    if (m_bActorManagerApplied)
        SetSequenceFrequency(static_cast<int32_t>(a1), *pb);
    else
        QueueMessage(SKINNED_MSG_FREQUENCY, a1, a2, *pb);
}

void CSkinnedModel::OnSequenceTime(intptr_t a1, intptr_t a2)
{
    const float* pb = reinterpret_cast<const float*>(a2);
    // Not queued: a time sent before the actor is applied is dropped.
    if (m_bActorManagerApplied && pb)
        SetSequenceTime(static_cast<int32_t>(a1), *pb);
}

intptr_t CSkinnedModel::TargetAnimationReply()
{
    // GetActorManager yields null until the actor is applied, so the helper can tell that state
    // from a real target.
    return AnswerTargetAnimation(GetActorManager(), m_eTargetAnimation);
}

void CSkinnedModel::OnPlayEventEffectKey(intptr_t a1, intptr_t a2)
{
    // Once applied, the event is relayed to the game object under a different id, with both
    // arguments unchanged.
    if (!m_bActorManagerApplied)
        QueueMessage(ENTM_PLAY_EVENT_EFFECT_KEY, a1, a2, 0.0f);
    else if (m_pGameObject)
        m_pGameObject->OnMessage(nullptr, ENTM_PLAY_EFFECT, a1, a2);
}

void CSkinnedModel::OnScaleMessage(int32_t id, intptr_t a1, intptr_t a2)
{
    const float* pa = reinterpret_cast<const float*>(a1);
    if (!pa)
        return;
    float value = *pa;
    int32_t as = id;
    // Factor messages are turned into absolute ones here: with a starting scale of 1.5, a factor
    // of 2 becomes 3. The queue below gets the converted id and value, so the replay does not
    // multiply a second time.
    if (id == ENTM_SET_SCALE_FACTOR || id == ENTM_SET_TARGET_SCALE_FACTOR)
    {
        value *= m_modelScale;
        as = id == ENTM_SET_SCALE_FACTOR ? ENTM_SET_SCALE : ENTM_SET_TARGET_SCALE;
    }
    if (!m_bActorManagerApplied)
        QueueMessage(as, a1, a2, value);
    else if (as == ENTM_SET_SCALE)
        SetScale(value);
    else if (as == ENTM_SET_TARGET_SCALE)
        SetTargetScale(value);
    else
        SetTargetAlpha(value);
}

intptr_t CSkinnedModel::TextKeyTimeReply(STextKeyTimeQuery* query)
{
    // A null sequence stands for a model not yet applied, a missing query and an unknown id alike;
    // the helper forms the answer for all three.
    return AnswerTextKeyTime(m_bActorManagerApplied && query ? FindSequence(query->sequenceId) : nullptr, query);
}

intptr_t CSkinnedModel::TextKeysReply(int32_t animation)
{
    return AnswerTextKeys(m_bActorManagerApplied ? FindSequence(animation) : nullptr);
}

intptr_t CSkinnedModel::SequenceReply(int32_t animation)
{
    // The reply is the sequence pointer itself, without a reference of its own, so it is good only
    // as long as the actor keeps the sequence.
    return m_bActorManagerApplied ? reinterpret_cast<intptr_t>(FindSequence(animation)) : 0;
}

// Returns 1 on success. Once out is known to exist it is set to 0 before anything can fail, so a
// caller that ignores the result reads a duration of 0. An unknown id is also logged.
intptr_t CSkinnedModel::AnimationDurationReply(int32_t animation, float* out)
{
    if (!out)
        return 0;
    *out = 0.0f;
    if (!m_bActorManagerApplied)
        return 0;
    NiControllerSequence* sequence = FindSequence(animation);
    if (!sequence)
    {
        ReportMissingAnimation(animation, "없는애니 aniId(%d) modelType(%d) npcType(%d)");
        return 0;
    }
    *out = GetSequenceEndTime(sequence);
    return 1;
}

intptr_t CSkinnedModel::AnimationCycleReply(int32_t animation, SIntFloat* out)
{
    // Unlike the duration reply, a failure leaves out untouched, so the caller has to check for a
    // result of 1 before reading it.
    if (!m_bActorManagerApplied || !out)
        return 0;
    NiControllerSequence* sequence = FindSequence(animation);
    if (!sequence)
    {
        ReportMissingAnimation(animation, "없는애니 aniId(%d) modelType(%d) npcType(%d)");
        return 0;
    }
    SIntFloat intFloat{static_cast<int32_t>(sequence->GetCycleType()), GetSequenceEndTime(sequence)};
    char text[32];
    // Prepared for the assertion below, which shows the end time, such as "(12.500000)", when it
    // is outside 0 up to but not including 12. The value is stored for the caller regardless.
    std::snprintf(text, sizeof(text), "(%f)", intFloat.floatValue);
    // clang-format off
    KASSERT_TEXT(intFloat.floatValue>=0 && intFloat.floatValue<12.0f, text);
    // clang-format on
    *out = intFloat;
    return 1;
}

void CSkinnedModel::SetLightId(int32_t lightId)
{
    // Raised even when the id stays the same, so sending the current id again also requests a
    // lighting refresh.
    m_bRefreshLighting = true;
    m_lightId = lightId;
}

void CSkinnedModel::SetShake(bool strong)
{
    // One argument drives both fields: nonzero starts a strong shake, zero stops shaking.
    // Resetting the timer makes a repeated request begin a new period.
    m_shake.on = m_shake.strong = strong;
    m_shake.timer = 0.0f;
}

void CSkinnedModel::LockAnimation(CEntity* sender, intptr_t animation)
{
    OnMessage(sender, SKINNED_MSG_SET_ANIMATION, animation, 0);
    m_bAnimationLocked = true;
}

intptr_t CSkinnedModel::AnimationTimeReply(float* out)
{
    // On failure out is not written. On success it receives the phase from GetAnimationPhase and
    // the result is 1.
    if (!m_bActorManagerApplied || !out)
        return 0;
    *out = GetAnimationPhase();
    return 1;
}
