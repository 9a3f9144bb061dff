/*
 * Shows a skeleton-free model whose file is loaded on another thread while the object already
 * lives in the world. Init files a load request. The loader thread hands the result over through
 * SetLoadedModel, and the next Update attaches it under the root node, starts its controllers and
 * replays the messages that waited. m_bApplied divides the two phases: before it is set, scale and
 * position changes return early and nothing is drawn. m_modelLoadId names the request in flight,
 * so that the destructor and the cancel methods can withdraw it before it reaches a dead object.
 */
#include "client/scene/RigidModel.h"

#include "client/scene/ShadowGeometry.h"

#include "client/render/SceneQuery.h"

#include "client/objects/EntityMessages.h"
#include "client/render/Renderer.h"
#include "client/render/SceneRenderServices.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiMath.h"

#include <cmath>

ENTITY_IMPLEMENT_RTTI(CRigidModel, CSceneObject);

namespace
{
// Messages that pass a float by address.
bool RigidModelPassesFloat(int32_t id)
{
    return id == ENTM_SET_SCALE || id == ENTM_SET_TARGET_SCALE || id == ENTM_SET_TARGET_ALPHA ||
           id == ENTM_SET_SCALE_FACTOR || id == ENTM_SET_TARGET_SCALE_FACTOR;
}
} // namespace

void CRigidModelLoadNotifyTarget::SetNames(const char* modelName, const char* textureChangeName)
{
    // The names are copied because the loader thread reads them later, when the caller's buffers
    // may be gone. Null becomes an empty string.
    m_modelName = modelName ? modelName : "";
    m_textureChangeName = textureChangeName ? textureChangeName : "";
}

// A cancelled request skips the file but still reports back, with a null model, so the world gets
// to finish and delete it. The local smart pointer keeps the loaded model alive for the length of
// that call.
void CRigidModelLoadNotifyTarget::Load(void*)
{
    KASSERT(m_pRigidModel);
    NiAVObjectPtr model;
    if (!IsCancelled())
        model = CSceneObject::LoadModelFromCache(m_modelName.c_str(), m_textureChangeName.c_str(), false);
    // The world deletes this request inside the call.
    CGameWorld::Get()->ThreadLoadOnNotify(this, static_cast<NiAVObject*>(model));
}

void CRigidModelLoadNotifyTarget::Notify(void* node)
{
    // This test has to come before m_pRigidModel is touched: the model cancels its request from
    // its destructor, so after a cancel the pointer may be dangling.
    if (IsCancelled())
        return;
    KASSERT(m_pRigidModel);
    if (m_pRigidModel)
        m_pRigidModel->SetLoadedModel(static_cast<NiAVObject*>(node));
}

CEntity* CRigidModel::CreateEntity()
{
    return new CRigidModel;
}

CRigidModel::~CRigidModel()
{
    // The request holds a raw pointer to this object, so it is withdrawn before any member is
    // released. An id of 0 means that no request will call back.
    if (const uint64_t target = m_modelLoadId.load())
    {
        if (CGameWorld::Exists())
            CGameWorld::Get()->ThreadLoadMasterDead(target);
        m_modelLoadId = 0;
    }
    m_queuedMessages.clear();
    m_spModel = nullptr;
    m_spLoadedModel = nullptr;
}

bool CRigidModel::Init(const NiTransform& start, const char* modelName, const char* textureChangeName,
                       int32_t shadowGridRadius, uint32_t shadowTextureSize, bool fixedLighting)
{
    InitSceneObject(start, shadowGridRadius, shadowTextureSize, fixedLighting);
    const char* tciName = textureChangeName;
    KASSERT(tciName);
    if (CGameWorld::Exists())
    {
        auto* target = new CRigidModelLoadNotifyTarget;
        // The id, the model and the names are all set before RequestThreadLoad. After that call
        // the loader thread may run the request and clear m_modelLoadId at any moment, and an id
        // stored later would stay behind as a load that never ends.
        m_modelLoadId = target->GetLoadId();
        target->SetModel(this);
        target->SetNames(modelName, tciName);
        CGameWorld::Get()->RequestThreadLoad(target);
    }
    // Factor messages multiply this value even before the model arrives: with a start scale of 2,
    // a factor of 1.5 is queued as scale 3.
    m_modelScale = start.m_fScale;
    return true;
}

void CRigidModel::SetLoadedModel(NiAVObject* model)
{
    // The pointer is written before the flag is released, so a main thread that sees the flag also
    // sees the pointer.
    m_spLoadedModel = model;
    m_modelLoadId = 0;
    m_bApplyModel.store(true, std::memory_order_release);
}

void CRigidModel::ApplyLoadedModel()
{
    if (!m_bApplyModel.load(std::memory_order_acquire))
        return;
    m_bApplyModel = false;
    m_spModel = m_spLoadedModel;
    m_spLoadedModel = nullptr;
    // Set before the replay at the end, because OnMessage would otherwise put each replayed
    // message back into the queue and SetScale would ignore it.
    m_bApplied = true;
    m_bForceUpdate = true;
    // A missing model applies as empty: nothing is attached or drawn.
    if (m_spModel)
    {
        m_spDynamicModelRootNode->AttachChild(m_spModel);
        m_bAnimated = SetAllControllersLoop(m_spDynamicModelRootNode);
        // A random start between 0.000 and 5.000 (a draw of 1234 gives 1.234) keeps copies of one
        // model from moving in step.
        SetAllControllersPhase(m_spDynamicModelRootNode, static_cast<float>(NiRandom15() % 5001) / 1000.0f);
        NotifyCollisionPresence(m_spModel);
    }
    bool selective = false, rigid = false;
    m_spDynamicModelRootNode->SetSelectiveUpdateFlags(selective, true, rigid);
    m_spDynamicModelRootNode->Update(0.0f, true);
    m_spDynamicModelRootNode->UpdateNodeBound();
    UpdateRootPropertiesAndEffects();
    PrepareGeometryForDrawing(m_spDynamicModelRootNode);
    if (m_pkShadowGeometry)
    {
        CTimeChecker timeChecker("CRigidModel m_pkShadowGeometry->SetCaster()");
        m_pkShadowGeometry->SetCaster(m_spDynamicModelRootNode);
    }
    ReplayQueuedMessages();
    m_spDynamicModelRootNode->DetachAllEffects();
}

void CRigidModel::QueueMessage(int32_t id, intptr_t a1, intptr_t a2, float value)
{
    m_queuedMessages.push_back({id, a1, a2, value, std::string()});
}

void ReplayModelMessages(CEntity* model, std::list<SQueuedModelMessage>& queue, EQueuedValueSlot (*slotOf)(int32_t id))
{
    // Swapping into a local list lets OnMessage append to the member queue without disturbing this
    // loop.
    std::list<SQueuedModelMessage> queued;
    queued.swap(queue);
    for (SQueuedModelMessage& message : queued)
    {
        // The sender's float is long gone by now, so its address is replaced by that of the copy,
        // which lives until this function returns.
        const auto value = reinterpret_cast<intptr_t>(&message.value);
        switch (slotOf(message.id))
        {
        case EQueuedValueSlot::FIRST: model->OnMessage(nullptr, message.id, value, message.a2); break;
        case EQueuedValueSlot::SECOND: model->OnMessage(nullptr, message.id, message.a1, value); break;
        case EQueuedValueSlot::TEXT_IN_SECOND:
            model->OnMessage(nullptr, message.id, message.a1, reinterpret_cast<intptr_t>(message.text.c_str()));
            break;
        case EQueuedValueSlot::NONE: model->OnMessage(nullptr, message.id, message.a1, message.a2); break;
        }
    }
}

void CRigidModel::ReplayQueuedMessages()
{
    // Factor messages need no case here: OnMessage stores them already converted to the plain
    // scale ids.
    ReplayModelMessages(this, m_queuedMessages, [](int32_t id) {
        const bool scaleOrAlpha = id == ENTM_SET_SCALE || id == ENTM_SET_TARGET_SCALE || id == ENTM_SET_TARGET_ALPHA;
        return scaleOrAlpha ? EQueuedValueSlot::FIRST : EQueuedValueSlot::NONE;
    });
}

intptr_t CRigidModel::OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    if (RigidModelPassesFloat(id) && a1 != 0)
    {
        float value = *reinterpret_cast<const float*>(a1);
        int32_t as = id;
        if (id == ENTM_SET_SCALE_FACTOR || id == ENTM_SET_TARGET_SCALE_FACTOR)
        {
            // The factor is turned into an absolute scale at once, from the scale known now: 2
            // times 1.5 gives 3, sent on as a plain scale.
            value *= m_modelScale;
            as = id == ENTM_SET_SCALE_FACTOR ? ENTM_SET_SCALE : ENTM_SET_TARGET_SCALE;
        }
        if (!m_bApplied)
        {
            QueueMessage(as, a1, a2, value);
        }
        else if (as == ENTM_SET_SCALE)
        {
            m_modelScale = value;
            SetScale(value);
        }
        else if (as == ENTM_SET_TARGET_SCALE)
        {
            SetTargetScale(value);
        }
        else
        {
            SetTargetAlpha(value);
        }
    }
    return CSceneObject::OnMessage(sender, id, a1, a2);
}

void CRigidModel::Update(float dt, float t)
{
    CTimeChecker timeChecker("CRigidModel::Update()");
    // Applied first, so a model that has just arrived is scaled, lit and updated in this same
    // frame.
    ApplyLoadedModel();
    TurnToHeading(dt);
    UpdateScale(dt);
    UpdateAlpha(dt);
    UpdateTilt(dt);
    if (m_bApplied)
    {
        RefreshModelLighting(dt, LIGHT_REFRESH_TIME, 0, -1);
        // A model without running controllers that has not moved keeps its world data from the
        // last update, so whatever changes the model's own node must set m_bForceUpdate.
        if (m_bAnimated || m_bTransformDirty || m_bForceUpdate)
        {
            m_bTransformDirty = false;
            m_bForceUpdate = false;
            CTimeChecker rootTimer("CRigidModel::Update() - m_spDynamicModelRootNode->Update()");
            m_spDynamicModelRootNode->Update(t, true);
        }
    }
    // Comes after the root's update, which computes the bound afresh from the children.
    KeepMinimumBound(MIN_BOUND_RADIUS);
}

void CRigidModel::Render(CRenderer* renderer)
{
    if (!m_bApplied || !renderer)
        return;
    // Highlighted, the whole root is drawn; else the model alone while it is not faded out.
    NiAVObject* plain = nullptr;
    if (m_bHighlight)
        plain = m_spDynamicModelRootNode;
    else if (m_fTargetAlpha != 0.0f)
        plain = m_spModel;
    RenderModelRoot(renderer, plain, nullptr);
}

int32_t CRigidModel::SetShadowReceiver(NiNode* node, bool firstSlot, float value)
{
    SetModelShadowReceiver(node, firstSlot, value);
    return 0;
}

void CRigidModel::SetABVWire(NiNode*)
{
    KASSERT(false);
}

NiNode* CRigidModel::GetModelRoot()
{
    // Null as well when the file's top object is not a NiNode, so callers need the check even
    // after loading.
    return m_bApplied ? NiDynamicCast(NiNode, static_cast<NiAVObject*>(m_spModel)) : nullptr;
}

void CRigidModel::SetScale(float scale)
{
    if (!m_bApplied)
        return;
    CSceneObject::SetScale(scale);
    // The node gets the size without the sign, while the base class keeps the signed value: -2 is
    // stored as -2 and drawn at 2.
    if (m_spModel)
        m_spModel->SetScale(std::fabs(scale));
    m_modelScale = scale;
    m_bForceUpdate = true;
}

// Moves the model within its root; the root's own place in the world is unchanged.
void CRigidModel::SetModelPos(const NiPoint3& position)
{
    if (!m_bApplied)
        return;
    if (m_spModel)
        m_spModel->SetTranslate(position);
    m_bForceUpdate = true;
}

bool CRigidModel::CancelPendingLoads()
{
    const uint64_t target = m_modelLoadId.load();
    if (!target)
        return true;
    // When the world refuses, the id is kept and false is returned, so the caller can ask again
    // later.
    if (!CGameWorld::Exists() || CGameWorld::Get()->TryThreadLoadMasterDead(target))
    {
        m_modelLoadId = 0;
        return true;
    }
    return false;
}

void CRigidModel::CancelPendingLoadsAndWait()
{
    if (const uint64_t target = m_modelLoadId.load())
    {
        if (CGameWorld::Exists())
            CGameWorld::Get()->ThreadLoadMasterDead(target);
        m_modelLoadId = 0;
    }
    CSceneObject::CancelPendingLoadsAndWait();
}

void CRigidModel::ApplyScaleFactor(float factor)
{
    if (!m_bApplied || !m_spModel)
        return;
    // Computed from m_fScale, which stays as it is, so repeated calls do not add up: at scale 2,
    // factor 1.5 gives 3 and a later factor 1 gives 2 again.
    m_spModel->SetScale(std::fabs(m_fScale * factor));
    m_spModel->UpdateWorldData();
}
