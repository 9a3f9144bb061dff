/*
 * Builds a player character from one actor and many separately loaded part models. Init and the
 * set calls queue load requests; a loader thread runs each request's Load, and Notify puts the
 * result into the model's hand-over members without touching the scene graph. ApplyThreadLoad then
 * takes the results over on the main thread: first the actor, since parts need its skeleton, then
 * each part after a short countdown, then one postponed look request. Atomic flags and load ids
 * are what the two threads share, so data is written before its flag is raised. Pending loads must
 * be cancelled before the model dies.
 */
#include "client/scene/PartSkinnedModel.h"

#include "client/scene/ShadowGeometry.h"

#include "client/objects/EntityMessages.h"
#include "client/render/SceneQuery.h"
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiGeometry.h"
#include "platform/os/Log.h"

#include <atomic>
#include <cmath>

ENTITY_IMPLEMENT_RTTI(CPartSkinnedModel, CSceneObject);

NiExtraDataPtr CPartSkinnedModel::ms_spWeaponGuardExtraData;
NiExtraDataPtr CPartSkinnedModel::ms_spPartSkinnedExtraData;

namespace
{
// Walks the tree depth first and hangs the same marker object on each geometry it reaches. A null
// object, such as an empty child slot, ends that branch.
void PartModelTagGeometries(NiAVObject* object, NiExtraData* marker)
{
    if (!object)
        return;
    if (NiIsKindOf(NiGeometry, object))
    {
        // The name test keeps a second pass over the same mesh from adding the marker twice. Only
        // the geometry's own culled flag counts here: a hidden geometry stays unmarked, while the
        // children of a hidden node are still visited.
        if (!object->GetAppCulled() && !object->GetExtraData(marker->GetName()))
            object->AddExtraData(marker);
        return;
    }
    if (NiNode* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            PartModelTagGeometries(node->GetAt(i), marker);
}

// Gives null when the name is not found or belongs to something that is not a node; the assert
// then reports the text in missing.
NiNode* PartModelFindBone(NiNode* root, const char* name, const char* missing)
{
    NiNode* bone = NiDynamicCast(NiNode, root->GetObjectByName(NiFixedString(name)));
    KASSERT_TEXT(bone, missing);
    return bone;
}
} // namespace

// ---- load requests

void CPartKfmLoadNotifyTarget::Set(CPartSkinnedModel* model, const char* kfmName, const char* textureChangeName)
{
    // The model is held as a plain pointer, so the model has to cancel this request before it is
    // destroyed.
    m_pPartSkinnedModel = model;
    m_kfmName = kfmName ? kfmName : "";
    m_textureChangeName = textureChangeName ? textureChangeName : "";
}

// A cancelled request skips the file work but still goes through ThreadLoadOnNotify, with a null
// actor, because that call is what ends the request's life. No member may be used after it.
void CPartKfmLoadNotifyTarget::Load(void*)
{
    KASSERT(m_pPartSkinnedModel);
    NiActorManagerPtr actor;
    if (!IsCancelled())
        actor = CSceneObject::LoadActorManagerFromCache(m_kfmName.c_str(), m_textureChangeName.c_str());
    // The world deletes this request inside the call.
    CGameWorld::Get()->ThreadLoadOnNotify(this, static_cast<NiActorManager*>(actor));
}

void CPartKfmLoadNotifyTarget::Notify(void* actorManager)
{
    // Cancellation is checked again because it can arrive between the loading and this hand-over.
    if (!IsCancelled() && m_pPartSkinnedModel)
        m_pPartSkinnedModel->OnActorManagerLoaded(static_cast<NiActorManager*>(actorManager));
}

void CPartNifLoadNotifyTarget::Set(CPartSkinnedModel* model, int32_t skinPart)
{
    m_pPartSkinnedModel = model;
    m_skinPart = skinPart;
}

// The three lists run in parallel: entry i of each describes the same file. Null names are stored
// as empty strings, so Load can pass c_str() without a check.
void CPartNifLoadNotifyTarget::AddRequest(const char* nifName, const char* textureChangeName, bool flag)
{
    m_nifNames.emplace_back(nifName ? nifName : "");
    m_textureChangeNames.emplace_back(textureChangeName ? textureChangeName : "");
    m_flags.push_back(flag);
}

void CPartNifLoadNotifyTarget::Load(void*)
{
    KASSERT(m_pPartSkinnedModel);
    std::vector<NiAVObjectPtr> models;
    if (!IsCancelled())
        for (size_t i = 0; i < m_nifNames.size(); ++i)
            models.push_back(
                CSceneObject::LoadModelFromCache(m_nifNames[i].c_str(), m_textureChangeNames[i].c_str(), m_flags[i]));
    // The list is a local, so the pointer passed here is good only for the duration of the call;
    // OnPartModelsLoaded copies the counted pointers out of it.
    CGameWorld::Get()->ThreadLoadOnNotify(this, &models);
}

void CPartNifLoadNotifyTarget::Notify(void* models)
{
    if (!IsCancelled() && m_pPartSkinnedModel && models)
        m_pPartSkinnedModel->OnPartModelsLoaded(*static_cast<std::vector<NiAVObjectPtr>*>(models), m_skinPart);
}

// ---- life

CEntity* CPartSkinnedModel::CreateEntity()
{
    return new CPartSkinnedModel;
}

CPartSkinnedModel::CPartSkinnedModel()
{
    m_shape.SetNotLoaded();
    for (auto& target : m_partLoadIds)
        target = 0;
    for (auto& delay : m_partApplyDelay)
        delay = 0;
    m_morpher.SetGameObject(this);
}

CPartSkinnedModel::~CPartSkinnedModel()
{
    // This comes first because a loader thread may still be writing into the members released
    // below.
    CancelPendingLoadsAndWait();
    // The callback is a member of this model, while the actor manager is counted and may live
    // longer. It is unhooked only if it is still ours, so that another owner's callback stays in
    // place.
    if (m_spActorManager && m_spActorManager->GetCallbackObject() == &m_callback)
        m_spActorManager->SetCallbackObject(nullptr);
    m_pendingPartRequests.clear();
    for (auto& loaded : m_threadLoadedPartsModels)
        loaded.loadedModels.clear();
    for (auto& model : m_spPartModels)
        model = nullptr;
    m_queuedMessages.clear();
}

// Returns a copy, so the caller's look is not altered. A type of -1 or of TGT_SIZE is already
// outside the range and gives the default look.
SPcShape CPartSkinnedModel::CheckedShape(const SPcShape& shape)
{
    const int32_t tgt = shape.GetTribeGenderType();
    if (tgt >= 0 && tgt < SPcShape::TGT_SIZE)
        return shape;
    OS_LOG_ONCE(OsLogLevel::Debug, "CPartSkinnedModel: tribeGender(%d) is no body, the default look is built", tgt);
    SPcShape fallback;
    fallback.SetDefault();
    return fallback;
}

bool CPartSkinnedModel::Init(const NiTransform& start, const SPcShape& given, int32_t shadowGridRadius,
                             uint32_t shadowTextureSize, bool fixedLighting)
{
    // The checked copy is used for both the KFM name and the parts, so the skeleton and its
    // clothing come from the same body.
    const SPcShape shape = CheckedShape(given);
    InitSceneObject(start, shadowGridRadius, shadowTextureSize, fixedLighting);
    if (CGameWorld::Exists())
    {
        auto* target = new CPartKfmLoadNotifyTarget;
        // The id is stored before the request is queued. Once queued, the request may run and be
        // deleted at any time, and OnActorManagerLoaded sets the id to 0; a later store would
        // bring back the id of a finished load.
        m_kfmLoadId = target->GetLoadId();
        target->Set(this, shape.GetKfmName(), "");
        CGameWorld::Get()->RequestThreadLoad(target);
    }
    SetShape(shape, true);
    m_modelScale = start.m_fScale;
    if (shape.GetTribeGenderType() == 2)
        m_twistScale = 1.3333334f;
    return true;
}

// The helmet switch and the colours are copied first, so the part calls below already find the new
// values in m_shape. Tribe and gender are copied only after those calls, which therefore still see
// the previous ones there.
void CPartSkinnedModel::SetShape(const SPcShape& shape, bool force)
{
    m_shape.showHelmet = shape.showHelmet;
    m_shape.skinColorType = shape.skinColorType;
    m_shape.hairColorType = shape.hairColorType;
    m_shape.eyeBrowColorType = shape.eyeBrowColorType;
    m_shape.eyeColorType = shape.eyeColorType;
    // Skin-part order, except that the shoulder comes before the belt.
    static const int32_t order[] = {PART_HEAD,  PART_HAIR,      PART_EYE,         PART_EAR,       PART_HELMET,
                                    PART_BAND,  PART_EYE_EQUIP, PART_MOUTH_EQUIP, PART_EAR_EQUIP, PART_UPPER,
                                    PART_UNDER, PART_FOOT,      PART_HAND,        PART_SHOULDER,  PART_BELT};
    for (int32_t part : order)
        SetPart(shape, part, force);
    SetWeapon(shape, force, false);
    SetWeaponGuard(shape, force);
    m_shape.tribe = shape.tribe;
    m_shape.gender = shape.gender;
}

// Changes a single part without force. An index outside 0 to PART_SIZE - 1 is traced and dropped;
// postponed requests also come through here.
void CPartSkinnedModel::SetSkinPart(const SPcShape& shape, int32_t skinPart)
{
    if (skinPart < 0 || skinPart >= PART_SIZE)
    {
        DebugTrace("CPartSkinnedModel::SetSkinPart() skinPart(%d)", skinPart);
        return;
    }
    SetPart(shape, skinPart, false);
}

void CPartSkinnedModel::SetPart(const SPcShape& shape, int32_t skinPart, bool force)
{
    switch (skinPart)
    {
    case PART_HEAD: SetHead(shape, force); break;
    case PART_HAIR: SetHair(shape, force); break;
    case PART_EYE: SetEyes(shape, force); break;
    case PART_EAR: SetEars(shape, force); break;
    case PART_HELMET: SetHelmet(shape, force); break;
    case PART_BAND: SetBand(shape, force); break;
    case PART_EYE_EQUIP: SetEyeEquip(shape, force); break;
    case PART_MOUTH_EQUIP: SetMouthEquip(shape, force); break;
    case PART_EAR_EQUIP: SetEarEquip(shape, force); break;
    case PART_UPPER: SetUpper(shape, force); break;
    case PART_UNDER: SetUnder(shape, force); break;
    case PART_FOOT: SetFoot(shape, force); break;
    case PART_HAND: SetHand(shape, force); break;
    case PART_BELT: SetBelt(shape, force); break;
    case PART_SHOULDER: SetShoulder(shape, force); break;
    case PART_WEAPON: SetWeapon(shape, force, false); break;
    case PART_WEAPON_GUARD: SetWeaponGuard(shape, force); break;
    default: break;
    }
}

void CPartSkinnedModel::ApplySkinPart(int32_t skinPart)
{
    if (skinPart < 0 || skinPart >= PART_SIZE)
        return;
    switch (skinPart)
    {
    case PART_HEAD: ApplyHead(); break;
    case PART_HAIR: ApplyHair(); break;
    case PART_EYE: ApplyEyes(); break;
    case PART_EAR: ApplyEars(); break;
    case PART_HELMET: ApplyHelmet(); break;
    case PART_BAND: ApplyBand(); break;
    case PART_EYE_EQUIP: ApplyEyeEquip(); break;
    case PART_MOUTH_EQUIP: ApplyMouthEquip(); break;
    case PART_EAR_EQUIP: ApplyEarEquip(); break;
    case PART_UPPER: ApplyUpper(); break;
    case PART_UNDER: ApplyUnder(); break;
    case PART_FOOT: ApplyFoot(); break;
    case PART_HAND: ApplyHand(); break;
    case PART_BELT: ApplyBelt(); break;
    case PART_SHOULDER: ApplyShoulder(); break;
    case PART_WEAPON: ApplyWeapon(); break;
    // The range check above leaves PART_WEAPON_GUARD as the only value that can arrive here.
    default: ApplyWeaponGuard(); break;
    }
    // Applying a part changes the meshes below the actor's root, so the shadow caster is set again
    // after each one.
    UpdateShadowCaster();
}

int32_t CPartSkinnedModel::GetPartModelId(const SPcShape& shape, int32_t skinPart)
{
    switch (skinPart)
    {
    case PART_HEAD: return shape.headType;
    case PART_HAIR: return shape.hairType;
    case PART_EYE: return shape.eyeType;
    case PART_EAR: return shape.earType;
    case PART_HELMET: return shape.helmetEquip;
    case PART_BAND: return shape.bandEquip;
    case PART_EYE_EQUIP: return shape.eyeEquip;
    case PART_MOUTH_EQUIP: return shape.mouthEquip;
    case PART_EAR_EQUIP: return shape.earEquip;
    case PART_UPPER: return shape.upperEquip;
    case PART_UNDER: return shape.underEquip;
    case PART_FOOT: return shape.footEquip;
    case PART_HAND: return shape.handEquip;
    case PART_BELT: return shape.beltEquip;         // model type 14
    case PART_SHOULDER: return shape.shoulderEquip; // model type 13
    case PART_WEAPON: return shape.weaponEquip;
    case PART_WEAPON_GUARD: return shape.weaponGuardEquip;
    // Returned for an index that is no skin part.
    default: return -2;
    }
}

// ---- hand-over from the loader thread

void CPartSkinnedModel::OnActorManagerLoaded(NiActorManager* actorManager)
{
    NiActorManager* pAm = actorManager;
    KASSERT(pAm);
    // The id is cleared for a failed load too, so that cancelling does not look for a request that
    // has ended.
    m_kfmLoadId = 0;
    // A missing actor leaves the model unapplied: it draws nothing and keeps its messages.
    if (!pAm)
        return;
    m_spLoadedActorManager = actorManager;
    // The release store pairs with the acquire load in ProcessThreadLoad: a main thread that sees
    // true also sees the actor pointer written just before.
    m_bApplyActorManager.store(true, std::memory_order_release);
}

void CPartSkinnedModel::OnPartModelsLoaded(const std::vector<NiAVObjectPtr>& models, int32_t skinPart)
{
    if (skinPart < 0 || skinPart >= PART_SIZE)
        return;
    KASSERT(models.size());
    // Null entries are copied as well, because the apply step finds its models by position: the
    // second entry must stay second even if the first file failed.
    for (const NiAVObjectPtr& model : models)
        m_threadLoadedPartsModels[skinPart].loadedModels.push_back(model);
    m_partLoadIds[skinPart] = 0;
    // Written last and with release order, since a positive delay is the sign that the models are
    // complete. Raising it before the list is filled would let the main thread read a list that is
    // still growing.
    m_partApplyDelay[skinPart].store(PART_APPLY_DELAY, std::memory_order_release);
}

// An index out of range counts as not pending, so a postponed request with a bad index does not
// block the queue; SetSkinPart drops it.
bool CPartSkinnedModel::IsPartPending(int32_t skinPart) const
{
    return skinPart >= 0 && skinPart < PART_SIZE && m_bPartLoadPending[skinPart];
}

NiAVObject* CPartSkinnedModel::GetPartModel(int32_t index) const
{
    return index >= 0 && index < PART_MODEL_SIZE ? static_cast<NiAVObject*>(m_spPartModels[index]) : nullptr;
}

// Reads m_spActorManager, so ProcessThreadLoad has to store the new actor there before it calls
// this.
NiNode* CPartSkinnedModel::GetNifRoot()
{
    if (!m_spActorManager)
        return nullptr;
    KASSERT(NiIsKindOf(NiNode, m_spActorManager->GetNIFRoot()));
    return NiDynamicCast(NiNode, m_spActorManager->GetNIFRoot());
}

// Main thread only. The three steps run in this order so that an actor arriving in this call can
// already serve the parts, and a part finished in this call can already start its next postponed
// request.
void CPartSkinnedModel::ProcessThreadLoad()
{
    if (m_bApplyActorManager.load(std::memory_order_acquire))
    {
        CTimeChecker timeChecker("CPartSkinnedModel::ProcessThreadLoad() m_bApplyActorManager");
        m_bApplyActorManager = false;
        m_spActorManager = m_spLoadedActorManager;
        m_spLoadedActorManager = nullptr;
        m_spNifRoot = GetNifRoot();
        KASSERT(m_spNifRoot);
        if (!m_spNifRoot)
            m_spActorManager = nullptr; // nothing to dress: the model stays unapplied
        else
        {
            // Set before the queued messages are replayed, because GetActorManager returns null
            // until then.
            m_bActorManagerApplied = true;
            m_spDynamicModelRootNode->AttachChild(m_spNifRoot);
            UpdateShadowCaster();
            m_callback.m_pParent = this;
            m_spActorManager->SetCallbackObject(&m_callback);
            // The sign is dropped, so a start scale of -1.2 shows the actor at 1.2.
            m_spNifRoot->SetScale(std::fabs(m_modelScale));
            // A newly attached subtree does not pick up the properties and effects of its parents
            // by itself; these calls pass them down and refresh the bounds.
            m_spDynamicModelRootNode->UpdateProperties();
            m_spDynamicModelRootNode->UpdateEffects();
            m_spDynamicModelRootNode->UpdateNodeBound();
            m_spSpineBone = PartModelFindBone(m_spNifRoot, "Bip01 Spine", "m_spSpineBone Bip01 Spine이 없음");
            m_spSpineBone1 = PartModelFindBone(m_spNifRoot, "Bip01 Spine1", "m_spSpineBone1 Bip01 Spine1이 없음");
            m_spHeadBone = PartModelFindBone(m_spNifRoot, "Bip01 Head", "m_spHeadBone Bip01 Head이 없음");
            m_spRootBone = PartModelFindBone(m_spNifRoot, "Bip01", "m_spRootBone Bip01이 없음");
            m_spRightFoot = m_spNifRoot->GetObjectByName(NiFixedString("Bip01 R Foot"));
            KASSERT(m_spRightFoot);
            m_spLeftFoot = m_spNifRoot->GetObjectByName(NiFixedString("Bip01 L Foot"));
            KASSERT(m_spLeftFoot);
            // Runs last, so that the replayed messages find the actor attached, the callback set
            // and the bones looked up.
            ReplayQueuedMessages();
        }
    }
    // Parts that arrive before the actor keep their full delay, as the countdown runs only once
    // there is a skeleton to attach to.
    if (m_bAnyPartPending && m_bActorManagerApplied)
    {
        bool pending = false;
        for (int32_t part = 0; part < PART_SIZE; ++part)
        {
            int32_t delay = m_partApplyDelay[part].load(std::memory_order_acquire);
            if (delay > 0)
            {
                // With a delay of 3 the calls store 2, 1 and 0, and the part is applied in the
                // third call. A part still loading has delay 0 and is passed over, but its pending
                // flag keeps the whole look unfinished.
                m_partApplyDelay[part].store(--delay, std::memory_order_relaxed);
                if (delay == 0)
                {
                    m_bPartLoadPending[part] = false;
                    ApplySkinPart(part);
                    // Cleared only after the apply call, which reads these models.
                    // OnPartModelsLoaded appends, so leftovers would shift the positions of the
                    // next load.
                    m_threadLoadedPartsModels[part].loadedModels.clear();
                }
            }
            pending = pending || m_bPartLoadPending[part];
        }
        m_bAnyPartPending = pending;
        if (!pending)
        {
            m_bTransformDirty = true;
            // IsInvisible stays true until this is set, so a new character first appears with its
            // parts in place instead of piece by piece.
            m_bPartsReady = true;
            // Every part and level of detail is made ready to draw now, not in the frame that
            // first shows it.
            PrepareGeometryForDrawing(m_spDynamicModelRootNode);
        }
    }
    if (!m_pendingPartRequests.empty() && m_bActorManagerApplied)
    {
        const SPendingPartRequest& front = m_pendingPartRequests.front();
        // Only the front request is looked at. While its part is loading, later ones wait behind
        // it even if their parts are free, which keeps the requests in order.
        if (!IsPartPending(front.skinPart))
        {
            // Copied because pop_front destroys the element that front refers to.
            const SPendingPartRequest request = front;
            m_pendingPartRequests.pop_front();
            SetSkinPart(request.shape, request.skinPart);
        }
    }
}

// The base class takes over its own results first, then the actor and the parts follow.
void CPartSkinnedModel::ApplyThreadLoad()
{
    CSceneObject::ApplyThreadLoad();
    ProcessThreadLoad();
}

// ---- cancelling

bool CPartSkinnedModel::CancelPendingLoads()
{
    // Does not insist: an id is cleared only when the world lets go of the request or no world
    // exists. False means that at least one request is still held, and the caller has to try again
    // before deleting the model.
    bool done = true;
    for (auto& slot : m_partLoadIds)
    {
        const uint64_t target = slot.load();
        if (!target)
            continue;
        if (!CGameWorld::Exists() || CGameWorld::Get()->TryThreadLoadMasterDead(target))
            slot = 0;
        else
            done = false;
    }
    if (const uint64_t target = m_kfmLoadId.load())
    {
        if (!CGameWorld::Exists() || CGameWorld::Get()->TryThreadLoadMasterDead(target))
            m_kfmLoadId = 0;
        else
            done = false;
    }
    return done;
}

// Unlike CancelPendingLoads, this clears each id without asking for a result, so no part or actor
// load is left recorded afterwards. The base class then does the same for its own loads.
void CPartSkinnedModel::CancelPendingLoadsAndWait()
{
    for (auto& slot : m_partLoadIds)
        if (const uint64_t target = slot.load())
        {
            if (CGameWorld::Exists())
                CGameWorld::Get()->ThreadLoadMasterDead(target);
            slot = 0;
        }
    if (const uint64_t target = m_kfmLoadId.load())
    {
        if (CGameWorld::Exists())
            CGameWorld::Get()->ThreadLoadMasterDead(target);
        m_kfmLoadId = 0;
    }
    CSceneObject::CancelPendingLoadsAndWait();
}

// ---- markers

void CPartSkinnedModel::CreateExtraData()
{
    // The tagging functions compare by these names, so the two must differ for a geometry to be
    // able to carry both markers. They have to exist before the first mesh is tagged; without them
    // nothing is marked.
    ms_spWeaponGuardExtraData = new NiExtraData(NiFixedString("wpnGrd"));
    ms_spPartSkinnedExtraData = new NiExtraData(NiFixedString("prtSkn"));
}

void CPartSkinnedModel::DestroyExtraData()
{
    ms_spWeaponGuardExtraData = nullptr;
    ms_spPartSkinnedExtraData = nullptr;
}

void CPartSkinnedModel::TagPartGeometry(NiAVObject* mesh)
{
    KASSERT(ms_spPartSkinnedExtraData);
    if (ms_spPartSkinnedExtraData)
        PartModelTagGeometries(mesh, ms_spPartSkinnedExtraData);
}

void CPartSkinnedModel::TagWeaponGeometry(NiAVObject* mesh)
{
    KASSERT(ms_spWeaponGuardExtraData);
    if (ms_spWeaponGuardExtraData)
        PartModelTagGeometries(mesh, ms_spWeaponGuardExtraData);
}

// ---- scene-object operations

void CPartSkinnedModel::SetABVWire(NiNode* node)
{
    m_spABVWire = node;
    if (node)
        node->UpdateProperties();
}

// Before the actor is applied there is no root node, and only the base class receives the value.
void CPartSkinnedModel::SetScale(float scale)
{
    CSceneObject::SetScale(scale);
    if (m_spNifRoot)
        m_spNifRoot->SetScale(std::fabs(scale));
}

// Moves the actor's own root node, not the scene object's dynamic root above it. The dirty flag is
// set even without an actor.
void CPartSkinnedModel::SetModelPos(const NiPoint3& position)
{
    if (m_spNifRoot)
        m_spNifRoot->SetTranslate(position);
    m_bTransformDirty = true;
}

// The factor multiplies the stored m_fScale, not the node's current scale, so repeated calls do
// not add up: with m_fScale 1.2 a factor of 1.5 gives 1.8, however often it is applied. m_fScale
// itself is left unchanged.
void CPartSkinnedModel::ApplyScaleFactor(float factor)
{
    if (!m_spNifRoot)
        return;
    m_spNifRoot->SetScale(std::fabs(m_fScale * factor));
    m_spNifRoot->UpdateWorldData();
}

// Does nothing until both the shadow geometry and the actor's root exist, so it can be called at
// any stage of loading. The caster is the whole root, which takes in each part attached below it.
void CPartSkinnedModel::UpdateShadowCaster()
{
    if (m_pkShadowGeometry && m_spNifRoot)
    {
        CTimeChecker timeChecker("CPartSkinnedModel m_pkShadowGeometry->SetCaster()");
        m_pkShadowGeometry->SetCaster(m_spNifRoot);
    }
}
