// The game steps the frame runs besides input and the camera: the local player's appearance
// changes, the queue of delayed notices, buff states, tab targeting, and the player's requests to
// use a skill or an item.
#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/input/InputFrameState.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/render/Camera.h"
#include "client/scene/SceneObject.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/KeptVector.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiFrustumPlanes.h"

#include <algorithm>
#include <cmath>

namespace
{
// Interface events and windows of the steps.
constexpr int32_t STEPS_EVENT_PLAYER_EQUIP_CHANGED = 27;
constexpr int32_t STEPS_TAB_TARGET_SOUND = 3;
// The preview is refreshed again this long after a refresh that found its model still loading.
constexpr float STEPS_PREVIEW_RETRY = 0.2f;
// Cool-time notices to the player: a skill's and an item's.
constexpr int32_t STEPS_COOL_TIME_SKILL = 1;
constexpr int32_t STEPS_COOL_TIME_ITEM = 14;
// RequestPlayerUseSkill hands this radius over by address, through a static copy, when a ground
// skill starts.
constexpr float STEPS_GROUND_SELECTION_RADIUS = 60.0f;
constexpr int STEPS_PACKET_ITEM_USE = 628;

// Skill target kinds and relations.
enum EStepsSkillTarget
{
    STEPS_SKILL_ON_TARGET = 0,
    STEPS_SKILL_ON_GROUND = 1,
    STEPS_SKILL_ON_SELF = 2,
    STEPS_SKILL_CRAFT = 3,
    STEPS_SKILL_PROCESS = 4,
    STEPS_SKILL_KIND5 = 5,
    STEPS_SKILL_KIND6 = 6,
};
// GetRelation's results are matched against these values. RequestPlayerUseSkill treats the two
// negative relations and UNKNOWN alike: a skill that can be used on the player goes to the player
// instead of such a target.
enum EStepsRelation
{
    STEPS_RELATION_HOSTILE = -2,
    STEPS_RELATION_ATTACKABLE = -1,
    STEPS_RELATION_NEUTRAL = 0,
    STEPS_RELATION_FRIENDLY = 1,
    STEPS_RELATION_SELF = 2,
    STEPS_RELATION_UNKNOWN = 3,
};

// Null while no game info exists, so callers test one pointer instead of asking Exists first.
CGameInfo* StepsGameInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

CGameCamera* StepsGameCamera()
{
    CGameApp* app = CGameApp::Get();
    return app ? app->GetCamera() : nullptr;
}

// The field of the appearance record a queued part index sets; null for part 3 and parts above
// 16, which change nothing.
int32_t* StepsAppearanceField(SPcShape& shape, int32_t part)
{
    // The position in this table is the part index, so the order of the entries must not change.
    // Part 4 is helmetEquip, 15 is weaponEquip and 16 is weaponGuardEquip; the null at 3 keeps the
    // later entries at their indices.
    int32_t* const fields[] = {
        &shape.headType,    &shape.hairType,         &shape.eyeType,    nullptr,          &shape.helmetEquip,
        &shape.bandEquip,   &shape.eyeEquip,         &shape.mouthEquip, &shape.earEquip,  &shape.upperEquip,
        &shape.underEquip,  &shape.footEquip,        &shape.handEquip,  &shape.beltEquip, &shape.shoulderEquip,
        &shape.weaponEquip, &shape.weaponGuardEquip,
    };
    if (part < 0 || part >= static_cast<int32_t>(sizeof(fields) / sizeof(fields[0])))
        return nullptr;
    return fields[part];
}

// Null at any stage, object, scene object or model root, comes out as null, so callers need a
// single check.
NiNode* StepsModelRoot(CGameObject* object)
{
    CSceneObject* scene = object ? object->GetSceneObject() : nullptr;
    return scene ? scene->GetModelRoot() : nullptr;
}

// A sphere is rejected once it lies wholly behind one plane. With a radius of 5, a centre at -4
// from a plane still passes and one at -6 does not. A sphere outside near a corner of the frustum
// can pass, because the planes are tested one by one.
bool StepsBoundInside(const NiFrustumPlanes& planes, const NiBound& bound)
{
    for (unsigned int i = 0; i < NiFrustumPlanes::MAX_PLANES; ++i)
        if (planes.GetPlane(i).Distance(bound.GetCenter()) < -bound.GetRadius())
            return false;
    return true;
}
} // namespace

// ---- buff states

void CGameWorld::ApplyBuffState(CGameBaseObject* object, bool on, int32_t buffTypeId)
{
    // A type of -1 means no buff. The null test also covers ApplyPlayerBuffState, which passes
    // m_pPlayer unchecked.
    if (buffTypeId == -1 || object == nullptr)
        return;
    CGameInfo* info = StepsGameInfo();
    const SBuffInfo* buff = info ? info->GetBuff(buffTypeId) : nullptr;
    KASSERT_TEXT(buff != nullptr, "buffData");
    // Buffs without the stun flag change nothing here. A stun sends ENTM_HOLD with 1 when it
    // starts and 0 when it ends, so each start needs its matching end call for the hold to be
    // lifted.
    if (buff && buff->stun)
        object->OnMessage(nullptr, ENTM_HOLD, on ? 1 : 0, 0);
}

void CGameWorld::ApplyBuffStateById(uint64_t objectId, bool on, int32_t buffTypeId)
{
    // An id that resolves to no object is ignored.
    if (CGameBaseObject* object = FindServiceTarget(objectId))
        ApplyBuffState(object, on, buffTypeId);
}

void CGameWorld::ApplyPlayerBuffState(bool on, int32_t buffTypeId)
{
    ApplyBuffState(m_pPlayer, on, buffTypeId);
}

// ---- appearance

void CGameWorld::ApplyAppearanceChange()
{
    CGameInfo* info = StepsGameInfo();
    int32_t part = 0;
    int32_t value = 0;
    // One queued change is taken per call; further ones wait for later calls. The change is
    // already off the queue here, so a part without a field is dropped rather than tried again.
    if (!info || !info->PopAppearanceChange(part, value))
        return;
    // The edit is made on a copy, and SetPlayerAppearance stores it below once the part has proved
    // valid.
    SPcShape shape = *info->GetPlayerAppearance();
    int32_t* field = StepsAppearanceField(shape, part);
    if (!field)
        return;
    *field = value;
    // Weapons need a message of their own, because the hands are told the weapon's type and not
    // just the item id. An id without item info sends type 0. This goes out before the shape
    // message.
    if (part == 15 || part == 16)
    {
        const SItemInfo* item = info->GetItemInfo(value);
        SendMessageToPlayer(part == 15 ? ENTM_SET_RIGHT_WEAPON : ENTM_SET_LEFT_WEAPON, item ? item->weaponType : 0, 0);
    }
    info->SetPlayerAppearance(shape);
    // The objects read the game state's record, which outlives this step.
    const intptr_t record = reinterpret_cast<intptr_t>(info->GetPlayerAppearance());
    SendMessageToPlayer(ENTM_SET_SHAPE_PART, record, part);
    if (m_pRenderTargetPlayer)
    {
        // The preview model gets the same record and part as the player, then an update with zero
        // time, which applies the change without advancing it.
        m_pRenderTargetPlayer->OnMessage(nullptr, ENTM_SET_SHAPE_PART, record, part);
        m_pRenderTargetPlayer->Update(0.0f, 0.0f);
    }
    // The preview's model may still be loading at this point. The notice makes
    // ProcessUIDelayUpdate look again after 0.2 seconds, and it is queued without a preview too,
    // since it also tells the state window of the new equipment.
    QueueDelayedEvent(STEPS_PREVIEW_RETRY, DELAYED_PREVIEW_REFRESH);
}

// ---- delayed notices

void CGameWorld::QueueDelayedEvent(float delay, int32_t kind, int32_t a, int32_t b, int32_t c)
{
    SDelayedEvent entry;
    entry.delay = delay;
    entry.kind = kind;
    entry.a = a;
    entry.b = b;
    entry.c = c;
    // The target is recorded when the notice is queued, not when it runs, so a change of target
    // during the delay does not move the HP change to another object.
    if (kind == DELAYED_TARGET_HP)
        if (const CGameInfo* info = StepsGameInfo())
            entry.targetId = static_cast<uint64_t>(info->GetTargetId());
    m_delayedEvents.push_back(entry);
}

void CGameWorld::QueueSpeedReset(uint64_t objectId, float delay)
{
    // The notice has only 32-bit arguments, so the id is split: b takes the high half and c the
    // low half. Id 0x0000000500000007 becomes b = 5 and c = 7, and ProcessUIDelayUpdate joins them
    // again.
    QueueDelayedEvent(delay, DELAYED_SPEED_RESET, 0, static_cast<int32_t>(objectId >> 32),
                      static_cast<int32_t>(objectId & 0xFFFFFFFFu));
}

// The scratch list of the delayed events that ran (kept between frames).
struct SDelayedEventsDone;

void CGameWorld::ProcessUIDelayUpdate(float delta)
{
    if (m_delayedEvents.empty())
        return;
    UIManager* ui = UIManager::Get();
    // What the notices queue while they run waits for the next frame.
    const size_t count = m_delayedEvents.size();
    // One flag for each event present at the start; events that ran are removed after the loop, so
    // the indices hold while handlers run.
    KeptVector<uint8_t, SDelayedEventsDone> keptDone;
    std::vector<uint8_t>& done = keptDone.Items();
    done.assign(count, 0);
    for (size_t i = 0; i < count; ++i)
    {
        // A copy, not a reference: a handler may queue another event, and the vector's growth
        // would leave a reference dangling. Changes are therefore written back through the index.
        SDelayedEvent entry = m_delayedEvents[i];
        entry.elapsed += delta;
        m_delayedEvents[i].elapsed = entry.elapsed;
        if (entry.elapsed < entry.delay)
            continue;
        // Set before the handler runs, so that the preview case can clear it again and keep its
        // event.
        done[i] = 1;
        switch (entry.kind)
        {
        case DELAYED_COMBO_COUNT:
        case DELAYED_COMBO_COUNT_2:
            if (ui)
            {
                ui->ShowComboCount();
                ui->SendEvent(UIID_COMBO_COUNT, EVENT_REFRESH_HP);
            }
            break;
        case DELAYED_PREVIEW_REFRESH: {
            CSceneObject* scene = m_pRenderTargetPlayer ? m_pRenderTargetPlayer->GetSceneObject() : nullptr;
            if (scene && !scene->IsLoaded())
            {
                m_pRenderTargetPlayer->Update(0.0f, 0.0f);
                // The elapsed time goes on counting, so the next delay is measured from it: an
                // event that fires at 0.25 gets a delay of 0.45. This repeats until the model is
                // loaded, and only then is the window told.
                m_delayedEvents[i].delay = entry.elapsed + STEPS_PREVIEW_RETRY;
                done[i] = 0;
            }
            else if (ui)
                ui->SendEvent(UIID_STATE, STEPS_EVENT_PLAYER_EQUIP_CHANGED);
            break;
        }
        case DELAYED_CAMERA_WAVE:
        case DELAYED_CAMERA_WAVE_LIGHT:
            // Strength 2 needs both the plain wave kind and a nonzero a; the light kind gives 1
            // whatever a holds.
            if (CGameCamera* camera = StepsGameCamera())
                camera->StartWave(ms_frameDelta, entry.kind == DELAYED_CAMERA_WAVE && entry.a != 0 ? 2 : 1);
            break;
        case DELAYED_TARGET_HP: GameProxyAddObjectHp(entry.targetId, entry.a); break;
        case DELAYED_PLAYER_HP_WINDOWS:
            if (ui)
            {
                ui->SendEvent(UIID_STATE, EVENT_REFRESH_HP);
                ui->SendEvent(UIID_EQUIP, EVENT_REFRESH_HP);
            }
            break;
        case DELAYED_TARGET_WINDOW:
            if (ui)
                ui->SendEvent(UIID_TARGET, EVENT_REFRESH_HP);
            break;
        case DELAYED_SPEED_RESET:
            // Each half is cast to uint32_t before it is widened. Without that, a low half with
            // its top bit set would be sign-extended and fill the high half with ones.
            SetCharacterSpeed(
                static_cast<uint64_t>(static_cast<uint32_t>(entry.b)) << 32 | static_cast<uint32_t>(entry.c), 1.0f);
            break;
        default: break;
        }
    }
    // Closes the gaps in place and keeps the order. Events queued during the loop lie at count or
    // beyond and have no flag, so that test must come first. With A, B, C where B ran and queued
    // D, the list becomes A, C, D.
    size_t kept = 0;
    for (size_t i = 0; i < m_delayedEvents.size(); ++i)
        if (i >= count || !done[i])
            m_delayedEvents[kept++] = m_delayedEvents[i];
    m_delayedEvents.resize(kept);
}

// ---- tab targeting

void CGameWorld::SelectNextTarget()
{
    // The distance is squared and stays 0 until the candidate has passed the frustum test.
    struct SCandidate
    {
        uint64_t id;
        NiNode* root;
        float distance;
    };
    std::vector<SCandidate> candidates;
    for (const auto& entry : m_objects)
    {
        // Only living monsters can be reached by tab.
        if (entry.second.kind != OBJECT_KIND_MONSTER || entry.second.dead)
            continue;
        CGameBaseObject* found = FindGameObjectById(entry.first);
        auto* object = found ? static_cast<CGameObject*>(::DynamicCast(&CGameObject::ms_RTTI, found)) : nullptr;
        if (!object)
        {
            // A monster id whose object is missing or of another class cannot be targeted.
            DebugTrace("SelectNextTarget: object %llu is no game object", static_cast<unsigned long long>(entry.first));
            continue;
        }
        NiNode* root = StepsModelRoot(object);
        if (root)
            candidates.push_back({entry.first, root, 0.0f});
    }
    const CCamera* camera = m_pCamera ? m_pCamera : StepsGameCamera();
    NiCamera* engineCamera = camera ? camera->GetNiCamera() : nullptr;
    std::vector<SCandidate> kept;
    if (engineCamera)
    {
        NiFrustum frustum = engineCamera->GetViewFrustum();
        // The far plane is moved on a local copy, which limits how deep the search goes: a camera
        // distance of 10 and a range of 50 put it at 60. The camera's own view is unchanged.
        frustum.m_fFar = camera->GetDistance() + m_tabTargetRange;
        const NiFrustumPlanes planes(frustum, engineCamera->GetWorldTransform());
        const NiPoint3& eye = engineCamera->GetWorldTranslate();
        for (SCandidate& candidate : candidates)
            if (StepsBoundInside(planes, candidate.root->GetWorldBound()))
            {
                const NiPoint3 offset = candidate.root->GetTranslate() - eye;
                // The squared length sorts the same as the length and saves a root: an offset of
                // (3, 4, 0) gives 25.
                candidate.distance = offset.Dot(offset);
                kept.push_back(candidate);
            }
    }
    // This is also the way out when there is no camera, since nothing is kept then.
    if (kept.empty())
    {
        SendMessageToPlayer(ENTM_CANCEL_TARGET, 0, 0);
        return;
    }
    const int32_t count = static_cast<int32_t>(kept.size());
    // The index is a position in this call's list, not a particular monster. It is one past the
    // end after the last entry was chosen, or further out when fewer monsters are in view now;
    // both start again at the nearest.
    if (m_tabTargetIndex > count - 1 || m_tabTargetIndex < 0)
        m_tabTargetIndex = 0;
    // Equal distances keep the order in which they were collected, so ties do not shuffle within
    // the sort.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const SCandidate& l, const SCandidate& r) { return l.distance < r.distance; });
    const int32_t start = m_tabTargetIndex;
    // Tries each candidate at most once, wrapping at the end: with three kept and a start of 2 the
    // order is 2, 0, 1. The stored index moves past hidden ones as well, so if 0 is chosen the
    // next press begins at 1.
    for (int32_t step = 0; step < count; ++step)
    {
        const int32_t index = (start + step) % count;
        m_tabTargetIndex = index + 1;
        const uint64_t id = kept[static_cast<size_t>(index)].id;
        CGameBaseObject* object = FindGameObjectById(id);
        KASSERT_TEXT(object != nullptr, "pGameObject");
        if (!object || IsTargetHidden(object))
            continue;
        RequestTargetState(id);
        // Ends the target mode that RequestPlayerUseItem may have switched on, now that a target
        // has been chosen.
        SetSkillTargetMode(false, -1);
        const int32_t kind = GetObjectType(id);
        if (kind == OBJECT_KIND_MONSTER)
        {
            // The player reads the id through the pointer, as for every target choice.
            SendMessageToPlayer(ENTM_CHOOSE_TARGET_AND_ATTACK, reinterpret_cast<intptr_t>(&id),
                                reinterpret_cast<intptr_t>(object));
            if (UIManager* ui = UIManager::Get())
                ui->PlaySound(STEPS_TAB_TARGET_SOUND);
        }
        else
            DebugTrace("SelectNextTarget: not a monster, dynamicObjectType : %d", kind);
        return;
    }
    // Candidates were in view, but each was gone or hidden.
    SendMessageToPlayer(ENTM_CANCEL_TARGET, 0, 0);
}

bool CGameWorld::IsTargetHidden(CGameBaseObject* object)
{
    // The pointer is looked up by value before anything reads through it, so an object no longer
    // in the list counts as hidden without being touched.
    if (!object || m_gameObjectList.count(object) == 0)
        return true;
    const uint64_t id = GetGameObjectId(object);
    if (GetObjectType(id) != OBJECT_KIND_MONSTER)
        return true;
    auto* gameObject = static_cast<CGameObject*>(::DynamicCast(&CGameObject::ms_RTTI, object));
    NiNode* root = StepsModelRoot(gameObject);
    const CCamera* camera = m_pCamera ? m_pCamera : StepsGameCamera();
    // Without a model or a camera there is nothing to measure, and the target counts as visible.
    if (!root || !camera)
        return false;
    const SInputFrameState frame = ReadInputFrameState();
    NiPoint3 origin;
    NiPoint3 direction;
    // Only the origin of the cursor's ray is used; the direction is replaced below by the one
    // towards the centre of the model.
    camera->ScreenPointToRay(static_cast<float>(frame.cursorX), static_cast<float>(frame.cursorY), origin, direction);
    const NiBound& bound = root->GetWorldBound();
    const NiPoint3 toCentre = bound.GetCenter() - origin;
    const float distance = toCentre.Length();
    // Guards the division that follows when the origin lies exactly on the centre.
    if (distance <= 0.0f)
        return false;
    direction = toCentre / distance;
    float hit = 0.0f;
    if (!m_collisionManager.RayTest(origin, direction, hit, true))
        return false;
    // Hidden when the obstacle is no farther than the near side of the bounding sphere. With the
    // centre at 50 and a radius of 5, a hit at 45 hides the target and one at 46 does not.
    return distance >= hit + bound.GetRadius();
}

// ---- the player's requests

void CGameWorld::RequestPlayerUseSkill(int32_t skillId, bool flag)
{
    CGameInfo* info = StepsGameInfo();
    const SSkillInfo* skill = info ? info->GetSkillInfo(skillId) : nullptr;
    if (!skill)
        return;
    // An entry under the skill's id is enough to refuse; its value is not read. The player hears a
    // notice instead.
    if (info->GetCoolTimes().count(skillId) != 0)
    {
        SendMessageToPlayer(ENTM_PLAY_PLAYER_SOUND, STEPS_COOL_TIME_SKILL, 0);
        return;
    }
    const intptr_t record = reinterpret_cast<intptr_t>(skill);
    const intptr_t flagArg = flag ? 1 : 0;
    switch (skill->target)
    {
    case STEPS_SKILL_ON_TARGET: {
        SetGroundSelection(0, 0.0f);
        const bool selfUsable = skill->targetAttribute;
        // Stays -1 when nothing is to be sent. A skill that cannot be used on the player goes to
        // any target without a look at the relation, and does nothing without one.
        int32_t message = -1;
        if (!info->HasTarget())
            message = selfUsable ? ENTM_USE_SKILL_ON_SELF : -1;
        else if (!selfUsable)
            message = ENTM_USE_SKILL_ON_TARGET;
        else
        {
            const uint64_t target = static_cast<uint64_t>(info->GetTargetId());
            switch (GetRelation(target))
            {
            case STEPS_RELATION_NEUTRAL: {
                const int32_t kind = GetObjectType(target);
                // A neutral target depends on its kind: a monster turns the skill back on the
                // player, kinds 1, 3 and PC receive it, and others send nothing.
                if (kind == OBJECT_KIND_MONSTER)
                    message = ENTM_USE_SKILL_ON_SELF;
                else if (kind == 1 || kind == 3 || kind == OBJECT_KIND_PC)
                {
                    PrintConsole("RequestPlayerUseSkill %d", skillId);
                    message = ENTM_USE_SKILL_ON_TARGET;
                }
                break;
            }
            case STEPS_RELATION_FRIENDLY:
            case STEPS_RELATION_SELF: message = ENTM_USE_SKILL_ON_TARGET; break;
            case STEPS_RELATION_HOSTILE:
            case STEPS_RELATION_ATTACKABLE:
            case STEPS_RELATION_UNKNOWN: message = ENTM_USE_SKILL_ON_SELF; break;
            default: break;
            }
        }
        if (message != -1)
            SendMessageToPlayer(message, record, flagArg);
        return;
    }
    case STEPS_SKILL_ON_GROUND: {
        // Static because the message carries its address, which stays valid after this call
        // returns.
        static const float s_radius = STEPS_GROUND_SELECTION_RADIUS;
        SendMessageToPlayer(ENTM_START_GROUND_TARGET, reinterpret_cast<intptr_t>(&s_radius), record);
        // Both message arguments are taken by the radius and the skill, so the flag is kept with
        // the selection.
        m_groundSelection.flag = flag ? 1 : 0;
        return;
    }
    case STEPS_SKILL_ON_SELF:
        SetGroundSelection(0, 0.0f);
        SendMessageToPlayer(ENTM_USE_SKILL_ON_SELF, record, flagArg);
        return;
    case STEPS_SKILL_CRAFT:
        SetGroundSelection(0, 0.0f);
        SendMessageToPlayer(ENTM_PREPARE_CRAFT, record, 0);
        return;
    case STEPS_SKILL_PROCESS:
        SetGroundSelection(0, 0.0f);
        SendMessageToPlayer(ENTM_PREPARE_PROCESS, record, 0);
        return;
    // This kind and the next go straight to the proxy, with no message to the player and the
    // ground selection left as it is.
    case STEPS_SKILL_KIND5: GameProxyStartMakingSkill(skillId); return;
    case STEPS_SKILL_KIND6: GameProxyStartProcessingSkill(skillId); return;
    default: return;
    }
}

void CGameWorld::RequestPlayerUseItem(int32_t itemTypeId, int32_t arg)
{
    CGameInfo* info = StepsGameInfo();
    const SItemInfo* item = info ? info->GetItemInfo(itemTypeId) : nullptr;
    if (!item)
        return;
    // Items cool down under their skill's id, in the same table the skills use. Items that share a
    // skill therefore block each other, and using that skill blocks them too.
    if (info->GetCoolTimes().count(item->skillId) != 0)
    {
        SendMessageToPlayer(ENTM_PLAY_PLAYER_SOUND, STEPS_COOL_TIME_ITEM, 0);
        return;
    }
    switch (item->userType)
    {
    case 0:
        SetGroundSelection(0, 0.0f);
        SendMessageToPlayer(ENTM_USE_ITEM_ON_SELF, itemTypeId, arg);
        return;
    case 1:
        SetGroundSelection(0, 0.0f);
        // Nothing is used yet: arg is held by the target mode until a target is chosen or the mode
        // is ended.
        SetSkillTargetMode(true, arg);
        return;
    case 3:
        SetGroundSelection(0, 0.0f);
        SendMessageToPlayer(ENTM_USE_ITEM_ON_TARGET, itemTypeId, arg);
        return;
    case 4: SendMessageToPlayer(ENTM_ITEM_SLOT_MODE, itemTypeId, arg); return;
    case 5:
        if (CNetworkMgr* net = CNetworkMgr::Get())
            net->SendPacket(STEPS_PACKET_ITEM_USE, arg);
        info->SetPendingItemUse(arg);
        return;
    default: return;
    }
}

// Starts before the first model, so the first step forward gives 0 and the first step back wraps
// to the largest id.
int32_t CGameWorld::ms_developerModelIndex = -1;
bool CGameWorld::ms_bDeveloperMonsterToMake = true;

void CGameWorld::MakeMonsterByCheatKey(bool previous)
{
    const int32_t largest = CModelsInfo::ms_maxModelId;
    int32_t& index = ms_developerModelIndex;
    // Both ends are inclusive. With a largest id of 9, back from 0 gives 9 and forward from 9
    // gives 0.
    if (previous)
        index = index - 1 < 0 ? largest : index - 1;
    else
        index = index + 1 > largest ? 0 : index + 1;
    // The monster is made once, and later calls go on with the same id. Without a player the flag
    // stays set, so a later call can still make it.
    if (ms_bDeveloperMonsterToMake && m_pPlayer)
    {
        ms_bDeveloperMonsterToMake = false;
        SMakeObjectInfo info;
        const NiPoint3 at = m_pPlayer->GetPosition();
        const NiPoint3 facing = m_pPlayer->GetDirection();
        info.position[0] = at.x;
        info.position[1] = at.y;
        info.position[2] = at.z;
        info.direction[0] = facing.x;
        info.direction[1] = facing.y;
        info.direction[2] = facing.z;
        info.id = DEVELOPER_MONSTER_ID;
        info.modelId = index;
        info.kind = 0;
        info.name = "몬스터";
        MakeNpc(info);
        // -2 is the hostile relation.
        UpdateRelation(DEVELOPER_MONSTER_ID, -2);
    }
    // The table is read again, so that edits to it show without a restart.
    if (CGameInfo::Exists())
        CGameInfo::Get()->ReloadModelsInfo();
    PrintConsole("MakeMonsterByCheatKey() modelId(%d)", index);
    SendDeveloperMonsterSetup(index, 0, DEVELOPER_MONSTER_ID);
    // The steps below address the monster by id, so they are skipped when it does not exist.
    if (FindGameObjectById(DEVELOPER_MONSTER_ID) == nullptr)
        return;
    const float start = 0.1f;
    const float end = 1.0f;
    // The alpha is unlocked first, then set to 0.1 and given 1.0 as its target. Both values travel
    // as addresses of locals, which are valid only until this function returns.
    DeliverToObject(DEVELOPER_MONSTER_ID, nullptr, ENTM_UNLOCK_ALPHA, 0, 0);
    DeliverToObject(DEVELOPER_MONSTER_ID, this, ENTM_SET_ALPHA, reinterpret_cast<intptr_t>(&start), 0);
    DeliverToObject(DEVELOPER_MONSTER_ID, this, ENTM_SET_TARGET_ALPHA, reinterpret_cast<intptr_t>(&end), 0);
}
