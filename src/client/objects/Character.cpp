/*
 * Builds a character's body as one of three model kinds and keeps its shadow decal, selection mark
 * and vehicle in step with it. A set-up call turns position and direction into a start transform,
 * creates the model, hands it to SetSceneObject and then applies heading and scale. Each Update
 * sends due switch messages, runs the base update and the motion timers, and then moves the decals
 * and the vehicle to the resulting position. The shadow, mark and vehicle are owned through raw
 * pointers that are null while absent, so the code tests them before use and clears them after
 * deletion.
 */
#include "client/objects/Character.h"

#include "client/game/GameInfo.h"
#include "client/objects/CharacterScale.h"
#include "client/objects/Pc.h"
#include "client/scene/Decal.h"
#include "client/scene/PartSkinnedModel.h"
#include "client/scene/RigidModel.h"
#include "client/scene/SkinnedModel.h"
#include "client/tables/PcShape.h"
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"
#include "client/world/CollisionManager.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiPoint2.h"

#include <cmath>
#include <vector>

ENTITY_IMPLEMENT_RTTI(CCharacter, CGameObject);

namespace
{
// The animations whose foot and run keys the vehicle reports to its rider (message 10).
struct SCharacterVehicleKey
{
    int32_t aniId;
    const char* key;
};
// RideVehicle registers each row on the vehicle's model. The key text travels as a bare pointer,
// which string literals allow because they live as long as the program.
constexpr SCharacterVehicleKey CHARACTER_VEHICLE_KEYS[] = {
    {1070001, "left_foot"}, {1070001, "right_foot"}, {1080004, "left_foot"}, {1080004, "right_foot"},
    {1080006, "left_foot"}, {1080006, "right_foot"}, {1080004, "begin_run"}, {1080006, "begin_run"},
};
// RideVehicle starts this animation as its last step. No row of the key table names it, so no foot
// or run key is registered for it.
constexpr int32_t CHARACTER_VEHICLE_LANDING_ANI = 1080003;
// Without its model the rider sits this far above the vehicle's position.
constexpr float CHARACTER_RIDER_FALLBACK_HEIGHT = 15.0f;

// Chooses between the two shadow kinds. When on, a model may cast a real shadow and Render skips
// the decal; when off, the decal is drawn. Render asks again on each call, while the model's cast
// flag is set here once, at creation.
bool CharacterDynamicShadow()
{
    return CGameWorld::ms_bDynamicShadow != 0;
}

// The start transform of a character's model: turned about z by the negated heading of the
// direction, at the position, with the scale; the heading is handed back.
NiTransform CharacterStartTransform(const NiPoint3& position, const NiPoint3& direction, float scale, float& heading)
{
    // The z part is dropped so that a direction pointing up or down a slope gives the same heading
    // as its level part.
    NiPoint2 flat(direction.x, direction.y);
    flat.Unitize();
    heading = DirectionToAngle(flat.x, flat.y);
    // For a heading of 90 degrees, a is -90 degrees, its cosine 0 and its sine -1, so the nine
    // matrix values are 0, -1, 0, then 1, 0, 0, then 0, 0, 1. The caller gets the heading without
    // the minus sign and negates it itself.
    const float a = -heading;
    NiTransform start;
    start.m_Rotate = NiMatrix3(std::cos(a), std::sin(a), 0.0f, -std::sin(a), std::cos(a), 0.0f, 0.0f, 0.0f, 1.0f);
    start.m_Translate = position;
    start.m_fScale = scale;
    return start;
}

// A second set-up is reported and refused: the body made first stays (and is not leaked).
bool CharacterCanSetUp(CSceneObject* existing)
{
    // clang-format off
    KASSERT(0==existing);
    // clang-format on
    return existing == nullptr;
}

void CharacterFaceHeading(CSceneObject* sceneObject, float heading)
{
    // Current and target get the same value, so no turn remains between them.
    sceneObject->SetCurrentAndTargetHeading(heading);
    sceneObject->ApplyHeading();
}
} // namespace

CCharacter::CCharacter() = default;

CCharacter::~CCharacter()
{
    // The related objects are told while the members are still alive. Inside a destructor virtual
    // calls stop at this class, so overrides in derived classes no longer take part.
    ReleaseLinks();
    StopAllSounds();
    delete m_pShadow;
    m_pShadow = nullptr;
    delete m_pSelectionMark;
    m_pSelectionMark = nullptr;
    delete m_pVehicle;
    m_pVehicle = nullptr;
}

bool CCharacter::InitSceneObjectWithKfm(SSceneObjectInitParam param)
{
    CTimeChecker scope("CCharacter::InitSceneObjectWithKfm()");
    if (!CharacterCanSetUp(m_pSceneObject))
        return false;
    float heading = 0.0f;
    const NiPoint3 origin(0, 0, 0);
    // A null position or direction is replaced by the origin, so callers may leave either out.
    const NiTransform start = CharacterStartTransform(
        param.position ? *param.position : origin, param.direction ? *param.direction : origin, param.scale, heading);
    CSkinnedModel* model = nullptr;
    {
        CTimeChecker createScope("CCharacter::InitSceneObjectWithKfm() CSkinnedModel::CreateEntity()");
        model = static_cast<CSkinnedModel*>(CEntity::Create(&CSkinnedModel::CreateEntity));
    }
    // Nothing has been stored yet at this point, so a failed creation leaves m_pSceneObject null
    // and a later set-up is still accepted.
    if (!model)
        return false;
    // Both the caller's wish and the world setting must be on. The flag is in place before Init
    // runs.
    model->SetCastShadow(param.castShadow != 0 && CharacterDynamicShadow());
    model->Init(start, param.modelName, param.secondName, param.shadowGridRadius,
                static_cast<uint32_t>(param.shadowTextureSize), param.fixedLighting != 0);
    model->SetGameObject(this);
    SetSceneObject(model);
    // The negated heading matches the angle used in the start matrix; the positive one would turn
    // the model the other way.
    CharacterFaceHeading(model, -heading);
    float scale = param.scale;
    // The message carries the address of a local float, which is valid just until this function
    // returns.
    model->OnMessage(this, ENTM_SET_SCALE, reinterpret_cast<intptr_t>(&scale), 0);
    return true;
}

// Takes the same steps as the skinned set-up, with a CRigidModel as the body. Keep the two in line
// when changing the order of calls.
bool CCharacter::InitSceneObjectWithRigidModel(SSceneObjectInitParam param)
{
    if (!CharacterCanSetUp(m_pSceneObject))
        return false;
    float heading = 0.0f;
    const NiPoint3 origin(0, 0, 0);
    const NiTransform start = CharacterStartTransform(
        param.position ? *param.position : origin, param.direction ? *param.direction : origin, param.scale, heading);
    auto* model = static_cast<CRigidModel*>(CEntity::Create(&CRigidModel::CreateEntity));
    if (!model)
        return false;
    model->SetCastShadow(param.castShadow != 0 && CharacterDynamicShadow());
    model->Init(start, param.modelName, param.secondName, param.shadowGridRadius,
                static_cast<uint32_t>(param.shadowTextureSize), param.fixedLighting != 0);
    model->SetGameObject(this);
    SetSceneObject(model);
    CharacterFaceHeading(model, -heading);
    float scale = param.scale;
    model->OnMessage(this, ENTM_SET_SCALE, reinterpret_cast<intptr_t>(&scale), 0);
    return true;
}

bool CCharacter::InitSceneObjectWithPartSkinnedModel(const SPcShape& shape, const NiPoint3& position,
                                                     const NiPoint3& direction, int32_t shadowGridRadius,
                                                     int32_t shadowTextureSize, int32_t fixedLighting)
{
    if (!CharacterCanSetUp(m_pSceneObject))
        return false;
    float heading = 0.0f;
    // The scale comes from the global player scale, since this set-up has no scale argument.
    float scale = g_playerCharacterScale;
    const NiTransform start = CharacterStartTransform(position, direction, scale, heading);
    auto* model = static_cast<CPartSkinnedModel*>(CEntity::Create(&CPartSkinnedModel::CreateEntity));
    if (!model)
        return false;
    model->SetCastShadow(CharacterDynamicShadow());
    model->Init(start, shape, shadowGridRadius, static_cast<uint32_t>(shadowTextureSize), fixedLighting != 0);
    model->SetGameObject(this);
    SetSceneObject(model);
    CharacterFaceHeading(model, -heading);
    model->OnMessage(this, ENTM_SET_SCALE, reinterpret_cast<intptr_t>(&scale), 0);
    // Pairs each hand's item id with the message that announces its weapon type.
    const int32_t hands[2][2] = {{shape.weaponEquip, ENTM_SET_RIGHT_WEAPON},
                                 {shape.weaponGuardEquip, ENTM_SET_LEFT_WEAPON}};
    for (const auto& hand : hands)
    {
        // An empty hand holds no item: weapon type 0 without a look-up.
        const bool held = CGameInfo::Exists() && !SPcShape::IsEmptyItem(hand[0]);
        const SItemInfo* item = held ? CGameInfo::Get()->GetItemInfo(hand[0]) : nullptr;
        // Sent to the character itself, not straight to the model, so an override of OnMessage
        // sees it too. An id the tables do not know gives a null item and is sent as 0, like an
        // empty hand.
        OnMessage(this, hand[1], item ? item->weaponType : 0, 0);
    }
    return true;
}

bool CCharacter::SetShadow(bool noShadow, float size, int32_t count, float depth, int32_t extra)
{
    // Stored even when no shadow is wanted, because SetSelected sizes the mark with it. A mark
    // that already exists keeps its old size.
    m_markSize = size;
    if (!noShadow)
        CreateShadow(size, count, depth, extra);
    return true;
}

void CCharacter::CreateShadow(float size, int32_t count, float depth, int32_t extra)
{
    // clang-format off
    KASSERT(0==m_pShadow);
    // clang-format on
    // A second shadow replaces the first (the old one is not leaked).
    delete m_pShadow;
    m_pShadow = new CShadowDecal;
    // The weight multiplies the count: a count of 4 with a weight of 3 gives 12. Without game info
    // it stays 4. The shadow setting is read at this moment, so changing it later does not rebuild
    // the decal.
    int32_t factor = 1;
    if (CGameInfo::Exists())
        factor = CharacterDynamicShadow() ? CGameInfo::Get()->GetRealShadowWeight()
                                          : CGameInfo::Get()->GetSphereShadowWeight();
    m_pShadow->Init(size, depth, count * factor, extra);
}

void CCharacter::ApplyWorldFog(CSceneObject* sceneObject)
{
    // A null object or a missing world is skipped quietly, so callers need no test of their own.
    if (sceneObject && CGameWorld::Exists())
        CGameWorld::Get()->ApplyFogToModel(sceneObject);
}

bool CCharacter::UpdateBasic(float dt, float t)
{
    // Unlike Update, this step leaves the switch timers, decals, vehicle and fog alone, and it
    // runs the motion timers before the base step.
    UpdateTimers(dt);
    return CGameObject::UpdateBasic(dt, t);
}

bool CCharacter::Update(float dt, float t)
{
    UpdateSwitchTimers(dt);
    {
        CTimeChecker scope("CCharacter Super::Update()");
        CGameObject::Update(dt, t);
    }
    UpdateTimers(dt);
    if (m_pShadow)
    {
        CTimeChecker scope("CCharacter m_pShadow->Update()");
        // Moved after the base update, so the decal uses this frame's position. It follows even
        // while dynamic shadows hide it, and is in place when they are turned off.
        m_pShadow->SetPosition(GetPosition());
    }
    if (m_pSelectionMark)
    {
        CTimeChecker scope("CCharacter m_pSelectionMark->Update()");
        m_pSelectionMark->SetPosition(GetPosition());
    }
    {
        CTimeChecker scope("CCharacter UpdateVehicle()");
        UpdateVehicle(dt, t);
    }
    {
        CTimeChecker scope("CCharacter CGameWorld::Get()->ApplyFogToModel()");
        ApplyWorldFog(m_pSceneObject);
    }
    // The base update's result is dropped; the answer is false in every case.
    return false;
}

void CCharacter::UpdateSwitchTimers(float dt)
{
    // Zero means the timer is idle. With 0.05 left and a dt of 0.1 it falls to -0.05, is set to 0
    // and sends its message once; the next frame skips it.
    if (m_switchTimerA > 0.0f)
    {
        m_switchTimerA -= dt;
        if (m_switchTimerA <= 0.0f)
        {
            // Cleared before the message goes out, so a timer restarted by the receiver is not
            // wiped. Without a scene object the timer still ends, but no message is sent.
            m_switchTimerA = 0.0f;
            if (m_pSceneObject)
                m_pSceneObject->OnMessage(this, ENTM_SWITCH_A, -1, 0);
        }
    }
    if (m_switchTimerB > 0.0f)
    {
        m_switchTimerB -= dt;
        if (m_switchTimerB <= 0.0f)
        {
            m_switchTimerB = 0.0f;
            if (m_pSceneObject)
                m_pSceneObject->OnMessage(this, ENTM_SWITCH_B, 0, 0);
        }
    }
}

int32_t CCharacter::Render(CRenderer* renderer)
{
    // Hides the shadow, mark and vehicle together with the body.
    if (IsInvisible())
        return 0;
    if (m_pSceneObject)
        m_pSceneObject->Render(renderer);
    if (!CharacterDynamicShadow() && m_pShadow)
        m_pShadow->Render(renderer);
    if (m_pSelectionMark)
        m_pSelectionMark->Render(renderer);
    if (m_pVehicle)
        m_pVehicle->Render(renderer);
    return 0;
}

int32_t CCharacter::UpdateShadow(bool throttled)
{
    if (m_pVehicle)
        m_pVehicle->UpdateShadow(throttled);
    return CGameObject::UpdateShadow(throttled);
}

bool CCharacter::IsReadyToDelete()
{
    // Both are asked: each cancels what has not started.
    const bool own = CGameObject::IsReadyToDelete();
    // Storing both answers first keeps the && below from skipping this call when the body is not
    // ready. No vehicle counts as ready.
    const bool vehicle = m_pVehicle ? m_pVehicle->CancelPendingLoads() : true;
    return own && vehicle;
}

void CCharacter::OnRemove()
{
    // The destructor calls this again, so ReleaseLinks must stand being run twice.
    ReleaseLinks();
    CGameObject::OnRemove();
}

void CCharacter::SetSelected(bool selected)
{
    // Selecting an already selected character keeps its mark; the base message at the end is sent
    // all the same.
    if (selected && !m_pSelectionMark)
    {
        m_pSelectionMark = new CSelectionDecal;
        const int32_t colour = IsKindOf(&CPc::ms_RTTI) ? 0 : 1;
        m_pSelectionMark->Init(colour, m_markSize);
        // Sent once the mark is stored, so that the handler can find it through m_pSelectionMark.
        OnMessage(this, ENTM_MARK_COLOUR, 0, 0);
    }
    else if (!selected)
    {
        delete m_pSelectionMark;
        m_pSelectionMark = nullptr;
    }
    // The qualified call goes straight to the base handler, past the overrides of this class and
    // the derived ones.
    CGameObject::OnMessage(this, ENTM_SET_SELECTED, selected ? 1 : 0, 0);
}

void CCharacter::RideVehicle(int32_t vehicleId)
{
    // Mounting while already riding replaces the old vehicle.
    delete m_pVehicle;
    m_pVehicle = nullptr;
    auto* vehicle = static_cast<CSkinnedModel*>(CEntity::Create(&CSkinnedModel::CreateEntity));
    if (!vehicle)
        return;
    vehicle->SetCastShadow(CharacterDynamicShadow());
    m_vehicleId = vehicleId;
    const char* kfmName = CGameInfo::Exists() ? CGameInfo::Get()->GetVehicleKfmName(vehicleId) : "";
    const int32_t gridRadius = CGameInfo::Exists() ? CGameInfo::Get()->GetVehicleShadowGridRadius() : 0;
    const int32_t textureSize = CGameInfo::Exists() ? CGameInfo::Get()->GetVehicleShadowTextureSize() : 0;
    NiTransform start;
    start.MakeIdentity();
    // The identity transform is just a start value; UpdateVehicle sets the real position each
    // frame.
    vehicle->Init(start, kfmName, "sample.tci", gridRadius, static_cast<uint32_t>(textureSize), false);
    m_pVehicle = vehicle;
    vehicle->SetGameObject(this);
    vehicle->SetAlignToGround(true);
    if (m_pSceneObject)
    {
        // The rider is aligned to the ground along with the vehicle; GetOffVehicle turns this off
        // again.
        m_pSceneObject->SetAlignToGround(true);
        CharacterFaceHeading(vehicle, m_pSceneObject->GetHeading());
    }
    PlayVehicleSound(vehicleId, true);
    for (const SCharacterVehicleKey& key : CHARACTER_VEHICLE_KEYS)
        vehicle->OnMessage(this, ENTM_REGISTER_TEXT_KEY, key.aniId, reinterpret_cast<intptr_t>(key.key));
    vehicle->OnMessage(this, ENTM_SET_ANIMATION, CHARACTER_VEHICLE_LANDING_ANI, 0);
}

void CCharacter::GetOffVehicle()
{
    delete m_pVehicle;
    m_pVehicle = nullptr;
    if (m_pSceneObject)
    {
        // The rider sat on the attach node: its model goes back to the origin, unturned.
        m_pSceneObject->SetModelPos(NiPoint3(0, 0, 0));
        if (NiNode* model = m_pSceneObject->GetModelRoot())
        {
            NiMatrix3 identity;
            identity.MakeIdentity();
            model->SetRotate(identity);
        }
        // The flag is cleared before ApplyHeading so that the rebuilt rotation no longer follows
        // the ground.
        m_pSceneObject->SetAlignToGround(false);
        m_pSceneObject->ApplyHeading();
    }
    // The first argument is 0 in combat and 1 otherwise. Combat mode changes made while riding do
    // not place the weapons, so this catches up with the present flag.
    CGameObject::OnMessage(this, ENTM_WEAPON_PLACEMENT, m_bCombatFlag ? 0 : 1, 1);
    // The sound is chosen by the vehicle id, so it has to be played before the id is reset.
    PlayVehicleSound(m_vehicleId, false);
    m_vehicleId = -1;
}

void CCharacter::UpdateVehicle(float dt, float t)
{
    if (!m_pVehicle || !m_pSceneObject)
        return;
    const NiPoint3 p = GetPosition();
    // The vehicle follows the body's twist as well as its heading: 1.0 plus a twist of 0.2 gives
    // 1.2. The twist is 0 unless a derived class overrides it.
    const float h = m_pSceneObject->GetHeading() + GetBodyTwist();
    m_pVehicle->SetPosition(p);
    CharacterFaceHeading(m_pVehicle, h);
    m_pVehicle->SetTargetUpVector(*m_pSceneObject->GetTargetUpVector());
    // Must run before the attach node is read below; otherwise the seat would come from the
    // previous frame's pose.
    m_pVehicle->Update(dt, t);
    ApplyWorldFog(m_pVehicle);
    NiNode* vehicleRoot = m_pVehicle->GetModelRoot();
    if (!vehicleRoot)
    {
        m_pSceneObject->SetModelPos(p + NiPoint3(0, 0, CHARACTER_RIDER_FALLBACK_HEIGHT));
        return;
    }
    NiAVObject* attach = vehicleRoot->GetObjectByName("attach");
    CDynamicModelRootNode* root = GetDynamicModelRootNode();
    // Without the node or the root, the rider's model keeps the offset it had.
    if (!attach || !root)
        return;
    // With the attach node at (10, 5, 3) and the character at (10, 5, 0), the offset is (0, 0, 3),
    // which a turn about z leaves unchanged.
    const NiPoint3 offset = attach->GetWorldTranslate() - p;
    m_pSceneObject->SetModelPos(root->GetRotate() * offset);
}

void CCharacter::ResetGroundTilt()
{
    if (!m_pSceneObject)
        return;
    // The normal below the character is computed as the ground queries answer it; the model is
    // set upright all the same.
    if (CGameWorld::Exists())
    {
        CCollisionManager* collision = CGameWorld::Get()->GetCollisionManager();
        const NiPoint3 p = GetPosition();
        NiPoint3 normal(0, 0, 1);
        if (!collision->GetCollisionHeightAndNormal(p.x, p.y, p.z, 5.0f, normal) ||
            collision->GetTerrainHeight(p.x, p.y) >= p.z)
            normal = collision->GetTerrainNormal(p.x, p.y);
        (void)normal;
    }
    // The old flag is kept and put back at the end. Alignment is switched on just so that
    // ApplyHeading takes up the straight-up vector; left on, it would keep a character aligned
    // that was not before.
    const bool align = m_pSceneObject->IsAlignToGround();
    m_pSceneObject->SetUpVector(NiPoint3(0, 0, 1));
    m_pSceneObject->SetAlignToGround(true);
    m_pSceneObject->ApplyHeading();
    m_pSceneObject->SetAlignToGround(align);
}

int32_t CCharacter::GetModelType()
{
    return static_cast<int32_t>(OnMessage(m_pSceneObject, ENTM_GET_MODEL_TYPE, 0, 0));
}

SStopRecord CCharacter::StopRecordHere()
{
    SStopRecord stop;
    stop.time = static_cast<uint32_t>(GetSceneServerTime());
    const NiPoint3 p = GetPosition();
    // The current direction is taken, not the target one, so a character in mid-turn is recorded
    // as it faces now.
    const NiPoint3 d = GetCurrentDirection();
    stop.position[0] = p.x;
    stop.position[1] = p.y;
    stop.position[2] = p.z;
    stop.direction[0] = d.x;
    stop.direction[1] = d.y;
    stop.direction[2] = d.z;
    return stop;
}
