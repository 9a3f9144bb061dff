#include "client/world/GameWorld.h"

#include "client/objects/Character.h"
#include "client/objects/EffectObject.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/Npc.h"
#include "client/objects/Pc.h"
#include "client/objects/Player.h"
#include "engine/system/NiStaticDataManager.h"

#include "client/game/GameInfo.h"
#include "client/input/InputFrameState.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/net/ServerInputReport.h"
#include "client/streaming/AttachMgr.h"
#include "client/streaming/EntityThreadLoader.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/terrain/BackgroundParam.h"
#include "client/terrain/SkyManager.h"

#include "client/app/GameApp.h"
#include "client/app/VisualDebugRenderClick.h"
#include "client/render/Camera.h"
#include "client/render/ColorPicker.h"
#include "client/render/ModelResMgr.h"
#include "client/render/Renderer.h"
#include "client/scene/ScreenFade.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/Singleton.h"
#include "client/world/GameCamera.h"
#include "client/world/WorldFrame.h"
#include "platform/os/Sync.h"
#include "platform/os/Time.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

CGameWorld* CGameWorld::ms_gameWorld = nullptr;

namespace
{
// The effect slots of an object that the world's services fill and empty.
constexpr int32_t OBJECT_SLOT_QUEST_ICON = 2;
constexpr int32_t OBJECT_SLOT_ACTION_EFFECT = 3;
constexpr int32_t OBJECT_SLOT_GATHER_PROP = 9;
constexpr int32_t OBJECT_SLOT_OWN_LOOT = 10;
// The preview copy of the player is refreshed this long after its look changed (seconds).
constexpr float OBJECT_PREVIEW_REFRESH_DELAY = 0.2f;
constexpr int WORLD_PACKET_HELMET_SHOWN = 198;
} // namespace
uint8_t CGameWorld::ms_bMouseMove = 1;
uint8_t CGameWorld::ms_bRenderABV = 0;
uint8_t CGameWorld::ms_bWireframe = 0;
uint8_t CGameWorld::ms_bDayNight = 0;
uint8_t CGameWorld::ms_bShadow = 0;

void CGameWorld::Create()
{
    KASSERT(NULL == ms_gameWorld);
    if (!ms_gameWorld)
        ms_gameWorld = new CGameWorld;
}

SINGLETON_DEFINE_DESTROY_AND_GET(CGameWorld, ms_gameWorld)

CGameWorld::CGameWorld() : m_pFrameServices(CWorldFrameServices::GetDefault())
{
    m_skyManager = std::make_unique<CSkyManager>();
    m_hThreadLoadSemaphore = CreateSemaphore(nullptr, 1, 1, nullptr);
    CreateEntityThreadLoaders();
    m_player.kind = OBJECT_KIND_PC;
    CreateColorPicker();
}

CGameWorld::~CGameWorld()
{
    Clear();
    CloseHandle(m_hThreadLoadSemaphore);
}

void CGameWorld::RemoveAllObjects()
{
    // The ids first: each removal changes the map.
    std::vector<uint64_t> ids;
    for (const auto& entry : m_objects)
        ids.push_back(entry.first);
    for (uint64_t id : ids)
        RemoveObject(id, true);
    m_lastMoves.clear();
    m_lastStops.clear();
    m_lastKnocks.clear();
    m_relations.clear();
    m_idsByName.clear();
    m_objectCount = 0;
}

void CGameWorld::RestorePlayerBuffEffects()
{
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    if (!m_pPlayer || !info)
        return;
    // Each buff's effect on the player again, under the key its entry keeps; the entry keeps the
    // handle the new effect answers (the one the effect is removed by).
    const uint64_t player = info->GetPlayerId();
    std::vector<std::pair<int32_t, int32_t>> handles;
    for (const auto& entry : info->GetPlayerBuffs())
        handles.emplace_back(entry.first, ShowBuffEffect(player, entry.second.buffTypeId, entry.second.effectSlot));
    for (const auto& [buffTypeId, handle] : handles)
        info->SetBuffEffectSlot(buffTypeId, handle);
}

// Running cool times live in the game state's cool-time map, which a zone change leaves as it
// is: they keep counting from their start tick, the per-frame update keeps the gauges and the
// use checks read them. Nothing stopped, so there is nothing to start again here.
void CGameWorld::RestoreCoolTimes()
{}

intptr_t CGameWorld::SendMessageToPlayer(CEntity* sender, int32_t message, intptr_t arg1, intptr_t arg2)
{
    m_lastPlayerMessage = message;
    const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    RecordMessage(info ? info->GetPlayerId() : 0, message, arg1, arg2);
    if (!m_pPlayer)
        return 0;
    if (message == ENTM_CANCEL_TARGET)
    {
        // The target goes: the last monster clicked and the game state's target with it.
        m_lastClickedMonsterId = 0;
        GameProxyClearTarget();
    }
    return m_pPlayer->OnMessage(sender, message, arg1, arg2);
}

bool CGameWorld::IsPlayer(uint64_t objectId) const
{
    const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    return info != nullptr && info->GetPlayerId() == objectId;
}

bool CGameWorld::AddObject(uint64_t objectId, int32_t kind, const std::string& name)
{
    if (IsPlayer(objectId) || m_objects.count(objectId) != 0)
        return false;
    SWorldObject& object = m_objects[objectId];
    object.kind = kind;
    object.name = name;
    if (!name.empty())
        m_idsByName[name] = objectId;
    m_objectCount = static_cast<uint32_t>(m_objects.size());
    return true;
}

bool CGameWorld::RemoveObject(uint64_t objectId, bool alsoDropFromList)
{
    m_lastMoves.erase(objectId);
    m_lastStops.erase(objectId);
    m_lastKnocks.erase(objectId);
    m_relations.erase(objectId);
    auto it = m_objects.find(objectId);
    if (it == m_objects.end())
        return false;
    // Another character may carry the same name under its own id: its entry stays.
    auto name = m_idsByName.find(it->second.name);
    if (name != m_idsByName.end() && name->second == objectId)
        m_idsByName.erase(name);
    m_objects.erase(it);
    m_objectCount = static_cast<uint32_t>(m_objects.size());
    RecordCall("RemoveObject", objectId, {alsoDropFromList ? 1 : 0});
    if (alsoDropFromList)
        if (CGameBaseObject* object = FindGameObjectById(objectId))
            DropFromObjectList(object, false);
    return true;
}

const SWorldObject* CGameWorld::FindGameObject(uint64_t objectId) const
{
    if (IsPlayer(objectId))
        return &m_player;
    const auto it = m_objects.find(objectId);
    return it == m_objects.end() ? nullptr : &it->second;
}

int32_t CGameWorld::GetObjectType(uint64_t objectId) const
{
    const SWorldObject* object = FindGameObject(objectId);
    return object ? object->kind : OBJECT_KIND_UNKNOWN;
}

int32_t CGameWorld::GetObjectTypeId(uint64_t objectId) const
{
    const SWorldObject* object = FindGameObject(objectId);
    return object ? object->modelId : -1;
}

std::string CGameWorld::GetCharacterName(uint64_t objectId) const
{
    if (IsPlayer(objectId))
        return CGameInfo::Get()->GetPlayerName();
    const SWorldObject* object = FindGameObject(objectId);
    return object ? object->name : std::string();
}

SWorldObject* CGameWorld::FindObject(uint64_t objectId)
{
    if (IsPlayer(objectId))
        return &m_player;
    const auto it = m_objects.find(objectId);
    return it == m_objects.end() ? nullptr : &it->second;
}

namespace
{
void FillObject(SWorldObject& object, const SMakeObjectInfo& info)
{
    object.guildName = info.guildName;
    object.value = info.value;
    object.byteValue = info.byteValue;
    object.setupValue = info.setupValue;
    object.modelId = info.modelId;
    object.familyNameIndex = info.familyNameIndex;
}

// The riding state a player character starts in (0 on foot, 1 and 2 for the two vehicle kinds)
// from the vehicle kind of its enter-sight record: kind 3 gives 1, kind 4 gives 2.
int32_t PcRidingStateOf(uint8_t vehicleKind)
{
    return vehicleKind == 3 ? 1 : vehicleKind == 4 ? 2 : 0;
}

// The models of the objects need the engine; tools that only follow the protocol run without it.
bool GameWorldCanCreateObjects()
{
    return NiStaticDataManager::IsStarted();
}
} // namespace

CGameObject* CGameWorld::CreateCharacterForId(const SMakeObjectInfo& info, bool npc)
{
    if (!GameWorldCanCreateObjects())
        return nullptr;
    const NiPoint3 position(info.position[0], info.position[1], info.position[2]);
    const NiPoint3 direction(info.direction[0], info.direction[1], info.direction[2]);
    CGameObject* object = nullptr;
    if (npc)
    {
        auto* created = static_cast<CNpc*>(CEntity::Create(&CNpc::CreateEntity));
        if (created)
            created->Init(position, direction, 0, info.modelId, info.kind, static_cast<int32_t>(info.setupValue),
                          false);
        object = created;
    }
    else
    {
        auto* created = static_cast<CPc*>(CEntity::Create(&CPc::CreateEntity));
        if (created)
            created->Init(position, direction, PcRidingStateOf(info.initialState), info.look);
        object = created;
    }
    if (!object)
        return nullptr;
    AddGameObject(object, info.id);
    if (auto* character = dynamic_cast<CCharacter*>(object))
        character->SetName(info.name);
    return object;
}

void CGameWorld::SendSetupMessages(uint64_t objectId, const SMakeObjectInfo& info)
{
    RecordObjectMessage(objectId, ENTM_SET_SCALE_FACTOR, EntityFloatArg(info.scale));
    RecordObjectMessage(objectId, ENTM_UNLOCK_ALPHA, info.initialState);
    RecordObjectMessage(objectId, ENTM_SET_ALPHA, EntityFloatArg(0.1f));
    RecordObjectMessage(objectId, ENTM_SET_TARGET_ALPHA, EntityFloatArg(info.transparency));
    if (CGameBaseObject* object = FindGameObjectById(objectId))
    {
        // The object reads the values through pointers.
        float scale = info.scale;
        float startAlpha = 0.1f;
        float alpha = info.transparency;
        object->OnMessage(nullptr, ENTM_SET_SCALE_FACTOR, reinterpret_cast<intptr_t>(&scale), 0);
        object->OnMessage(nullptr, ENTM_UNLOCK_ALPHA, 0, 0);
        object->OnMessage(nullptr, ENTM_SET_ALPHA, reinterpret_cast<intptr_t>(&startAlpha), 0);
        object->OnMessage(nullptr, ENTM_SET_TARGET_ALPHA, reinterpret_cast<intptr_t>(&alpha), 0);
    }
    SetModelColour(objectId, info.color);
}

CGameObject* CGameWorld::MakePc(const SMakeObjectInfo& info)
{
    if (!AddObject(info.id, OBJECT_KIND_PC, info.name))
    {
        DebugTrace("MakePc() already exist pc");
        return dynamic_cast<CGameObject*>(FindGameObjectById(info.id));
    }
    FillObject(*FindObject(info.id), info);
    m_relations[info.id] = static_cast<int32_t>(info.value);
    CGameObject* object = CreateCharacterForId(info, false);
    SendSetupMessages(info.id, info);
    // The plate and the effects over the head stand at the heights of the character's shape.
    const CGameInfo* gameInfo = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    if (auto* character = dynamic_cast<CCharacter*>(object))
    {
        if (gameInfo)
        {
            character->SetHeight(gameInfo->GetNameHeight(info.look.GetTribeGenderType()));
            character->SetSize(gameInfo->GetNameScale(info.look.GetTribeGenderType()));
        }
        character->SetFamilyNameIndex(info.familyNameIndex);
    }
    // Other players' name plates (name and family name, the guild above), when the game
    // state's option for them is on.
    if (IsNameShownFor(info.id))
        CreateObjectName(info.id);
    return object;
}

CGameObject* CGameWorld::MakeNpc(const SMakeObjectInfo& info)
{
    if (!AddObject(info.id, info.kind, info.name))
    {
        DebugTrace("MakeNpc() already exist npc");
        return dynamic_cast<CGameObject*>(FindGameObjectById(info.id));
    }
    // The world keeps the model the server named; the body is built from model 0 when the
    // model table lacks it (a debug line, no box: the id comes from the server).
    FillObject(*FindObject(info.id), info);
    m_relations[info.id] = static_cast<int32_t>(info.value);
    SMakeObjectInfo made = info;
    const CGameInfo* gameInfo = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    if (gameInfo && gameInfo->GetModelsTable().FindModelInfo(made.modelId) == nullptr)
    {
        DebugTrace("%d번 모델이 없어서 다른 모델로 대체합니다", made.modelId);
        made.modelId = 0;
    }
    CGameObject* object = CreateCharacterForId(made, true);
    SendSetupMessages(made.id, made);
    // The model's own effect, when the model-effect table has one for it.
    if (const SEffectKeys* keys = gameInfo ? gameInfo->GetNpcModelEffectKeys(made.modelId) : nullptr)
    {
        RecordObjectMessage(made.id, ENTM_PLAY_EVENT_EFFECT, made.modelId, 13);
        SEventEffectPlay play;
        play.value = 13;
        play.playAnimation = 0;
        if (object)
            object->OnMessage(nullptr, ENTM_PLAY_EVENT_EFFECT, reinterpret_cast<intptr_t>(keys),
                              reinterpret_cast<intptr_t>(&play));
    }
    // The sizes from the model record before the plate is made: it stands at the name height.
    auto* npc = dynamic_cast<CCharacter*>(object);
    if (const SModelInfo* model = npc && gameInfo ? gameInfo->GetModelsTable().FindModelInfo(made.modelId) : nullptr)
    {
        npc->SetHeight(gameInfo->GetModelHeight(made.modelId));
        npc->SetSize(model->autoEffectScale);
        npc->SetEffectOffset(NiPoint3(model->autoEffectPos[0], model->autoEffectPos[1], model->autoEffectPos[2]));
    }
    // The name plate: none for gatherables; monsters, villagers and merchants by the game
    // state's option of their kind; any other kind always.
    if (IsNameShownFor(made.id))
        CreateObjectName(made.id);
    if (made.actionValue != -1)
    {
        RecordObjectMessage(made.id, ENTM_PLAY_ACTION, made.actionValue);
        if (object)
            object->OnMessage(nullptr, ENTM_PLAY_ACTION, made.actionValue, 0);
    }
    return object;
}

void CGameWorld::SetObjectDead(uint64_t objectId)
{
    PrintConsole("%s", "HaveObjectDead 1");
    SWorldObject* object = FindObject(objectId);
    if (object == nullptr)
        return;
    PrintConsole("%s", "HaveObjectDead 2");
    RecordCall("SetObjectDead", objectId, {});
    // Quest boards, gatherables and the other kind have no death to play.
    const int32_t kind = object->kind;
    if (kind != OBJECT_KIND_QUEST_BOARD && kind != OBJECT_KIND_COLLECT && kind != 5)
    {
        RecordObjectMessage(objectId, ENTM_DEAD);
        DeliverToObject(objectId, nullptr, ENTM_DEAD, 0, 0);
    }
    // The player hears of the death (it asks whether the dead object is its target).
    if (CGameBaseObject* dead = FindServiceTarget(objectId))
        SendMessageToPlayer(ENTM_IS_TARGET, reinterpret_cast<intptr_t>(dead), 0);
    // Characters keep the flag too: a click on a dead character must not attack it.
    object->dead = true;
    // The player and other players' characters die through the game state's death step.
    if (IsPlayer(objectId) || kind == OBJECT_KIND_PC)
    {
        GameProxyApplyPlayerDeath(objectId);
        return;
    }
    // A dead monster's plate turns grey and neutral (relation 3) while its name is shown.
    if (kind == OBJECT_KIND_MONSTER)
    {
        RemoveObjectName(objectId);
        auto* character = dynamic_cast<CCharacter*>(FindGameObjectById(objectId));
        if (character && IsNameShownFor(objectId))
            CreateFloatingName(character, object->name, "", 1, object->kind, true, 3, object->byteValue != 0);
    }
}

const SMoveRecord* CGameWorld::GetLastMove(uint64_t objectId) const
{
    const auto it = m_lastMoves.find(objectId);
    return it == m_lastMoves.end() ? nullptr : &it->second;
}

const SStopRecord* CGameWorld::GetLastStop(uint64_t objectId) const
{
    const auto it = m_lastStops.find(objectId);
    return it == m_lastStops.end() ? nullptr : &it->second;
}

void CGameWorld::SetCharacterMoveFlag(uint64_t objectId, int32_t target)
{
    RecordObjectMessage(objectId, ENTM_NEXT_RUN_ANIMATION, target);
    if (CCharacter* character = FindCharacter(objectId))
        character->OnMessage(this, ENTM_NEXT_RUN_ANIMATION, target, 0);
}

void CGameWorld::SetCharacterDestination(uint64_t objectId, int32_t delay, int32_t travel)
{
    RecordObjectMessage(objectId, ENTM_LOCK_INPUT, delay, travel);
    if (CCharacter* character = FindCharacter(objectId))
        character->OnMessage(this, ENTM_LOCK_INPUT, delay, travel);
}

void CGameWorld::ScheduleObjectEvent(uint64_t objectId, float delaySeconds)
{
    if (!FindObject(objectId))
        return;
    RecordCall("ScheduleObjectEvent", objectId, {8, EntityFloatArg(delaySeconds)});
    QueueSpeedReset(objectId, delaySeconds);
}

void CGameWorld::ShowChatBalloon(uint64_t objectId, const char* text, int32_t value)
{
    if (FindObject(objectId))
        RecordCall("ShowChatBalloon", objectId, {value, static_cast<int64_t>(text ? strlen(text) : 0)});
    // Over a character's head: the one balloon it had goes, a new one takes its place.
    auto* character = dynamic_cast<CCharacter*>(FindGameObjectById(objectId));
    if (!character || !m_pCamera || !UIManager::IsCreated())
        return;
    NiPoint3 head = character->GetPosition();
    head.z += static_cast<float>(character->OnMessage(nullptr, ENTM_GET_HEIGHT, 0, 0));
    float x = 0.0f;
    float y = 0.0f;
    // A speaker behind the camera or far outside the view projects to no usable pixel: its
    // balloon starts off the screen (the balloon follows the head from the next frame on).
    m_pCamera->WorldToScreen(head, x, y);
    if (!std::isfinite(x) || !std::isfinite(y))
        x = y = -10000.0f;
    x = std::clamp(x, -10000.0f, 10000.0f);
    y = std::clamp(y, -10000.0f, 10000.0f);
    UIManager* ui = UIManager::Get();
    ui->DeleteTalkBalloon(reinterpret_cast<UIWindow*>(character->OnMessage(nullptr, ENTM_GET_CHAT_BALLOON, 0, 0)));
    UIWindow* balloon =
        ui->CreateTalkBalloon(static_cast<int32_t>(x), static_cast<int32_t>(y), text, 0, value, objectId);
    character->OnMessage(nullptr, ENTM_SET_CHAT_BALLOON, reinterpret_cast<intptr_t>(balloon), 0);
}

void CGameWorld::ShowNumberBetween(uint64_t sourceId, uint64_t objectId, int32_t change)
{
    if (FindObject(objectId))
        RecordCall("ShowNumberBetween", objectId, {static_cast<int64_t>(sourceId), change});
    // A number shows only between the local player and another object, both in sight: a gain in
    // style 2, a loss by its size in style 0.
    if (change == 0 || (!IsPlayer(sourceId) && !IsPlayer(objectId)) || FindGameObject(sourceId) == nullptr ||
        FindGameObject(objectId) == nullptr)
        return;
    const int32_t size = change > 0 ? change : (change == INT32_MIN ? INT32_MAX : -change);
    const int32_t number[4] = {size, change > 0 ? 2 : 0, -1, 0};
    RecordObjectMessage(objectId, ENTM_HIT_NUMBER_RECORD, number[0], number[1]);
    DeliverToObject(objectId, FindServiceTarget(sourceId), ENTM_HIT_NUMBER_RECORD, reinterpret_cast<intptr_t>(number),
                    0);
}

void CGameWorld::ApplyAttackResult(uint64_t attacker, uint64_t target, const SWeaponHit& hit, float speed,
                                   int32_t playMotion, uint8_t detailKind, uint8_t hasDelay, uint32_t delay)
{
    if (!FindObject(attacker) || !FindObject(target))
        return;
    RecordCall(
        "ApplyAttackResult", attacker,
        {static_cast<int64_t>(target), hit.word0, EntityFloatArg(speed), playMotion, detailKind, hasDelay, delay});
    ApplyAttackHits(attacker, target, &hit, 1, speed, playMotion, detailKind, hasDelay, delay);
}

void CGameWorld::ApplyDoubleAttackResult(uint64_t attacker, uint64_t target, const SWeaponHit& hit,
                                         const SWeaponHit& hit2, float speed, int32_t playMotion, uint8_t detailKind,
                                         uint8_t hasDelay, uint32_t delay)
{
    if (!FindObject(attacker) || !FindObject(target))
        return;
    RecordCall("ApplyDoubleAttackResult", attacker,
               {static_cast<int64_t>(target), hit.word0, hit2.word0, EntityFloatArg(speed), playMotion, detailKind,
                hasDelay, delay});
    const SWeaponHit hands[2] = {hit, hit2};
    ApplyAttackHits(attacker, target, hands, 2, speed, playMotion, detailKind, hasDelay, delay);
}

void CGameWorld::SetTalkExpression(uint64_t objectId, int32_t emotion, int32_t value1, int32_t value2)
{
    if (!FindObject(objectId))
        return;
    RecordCall("SetTalkExpression", objectId, {emotion, value1, value2});
    // The emotion's effect in the action slot, its animation (the idle clock starts again) and
    // its sound; an effect or animation below 0 is none.
    if (value1 >= 0)
        DeliverToObject(objectId, nullptr, ENTM_PLAY_EFFECT, value1, OBJECT_SLOT_ACTION_EFFECT);
    if (value2 >= 0)
    {
        DeliverToObject(objectId, nullptr, ENTM_EMOTION, value2, 0);
        DeliverToObject(objectId, nullptr, ENTM_RESET_IDLE, 0, 0);
    }
    DeliverToObject(objectId, nullptr, ENTM_PLAY_OBJECT_SOUND, emotion, 0);
}

void CGameWorld::SetLootable(uint64_t objectId, bool lootable)
{
    if (SWorldObject* object = FindObject(objectId))
    {
        object->lootable = lootable;
        RecordCall("SetLootable", objectId, {lootable ? 1 : 0});
    }
}

void CGameWorld::SetQuestIcon(uint64_t objectId, uint8_t expression)
{
    DebugTrace("MakeEffectQuestIcon %d", expression);
    SWorldObject* object = FindObject(objectId);
    if (!object)
        return;
    object->expression = expression;
    RecordCall("SetQuestIcon", objectId, {expression});
    // The quest icon over the object: the old one goes (and its count on the maps), a new one
    // takes slot 2; icon 1 is counted as the villager's again.
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    DeliverToObject(objectId, nullptr, ENTM_STOP_EFFECTS, OBJECT_SLOT_QUEST_ICON, 1);
    if (info)
        info->DelVillagerIcon(static_cast<int64_t>(objectId));
    if (expression == 0)
        return;
    DeliverToObject(objectId, nullptr, ENTM_PLAY_EFFECT, expression, OBJECT_SLOT_QUEST_ICON);
    if (expression == 1 && info)
        info->AddVillagerIcon(static_cast<int64_t>(objectId));
}

void CGameWorld::SetWeaponsAndAppearance(uint64_t objectId, const SPcShape& look)
{
    if (!FindObject(objectId))
        return;
    // The character reads the weapon type of each hand's item (0 for none or an unknown item),
    // as its own set-up and the player's equipment change give it.
    auto handWeapon = [](int32_t itemId) -> int64_t {
        const SItemInfo* item = CGameInfo::Exists() ? CGameInfo::Get()->FindItemInfo(itemId) : nullptr;
        return item ? item->weaponType : 0;
    };
    const int64_t right = handWeapon(look.weaponEquip);
    const int64_t left = handWeapon(look.weaponGuardEquip);
    RecordCall("SetWeaponsAndAppearance", objectId, {look.tribe, look.gender, right, left});
    RecordObjectMessage(objectId, ENTM_SET_RIGHT_WEAPON, right);
    RecordObjectMessage(objectId, ENTM_SET_LEFT_WEAPON, left);
    RecordObjectMessage(objectId, ENTM_SET_SHAPE, reinterpret_cast<intptr_t>(&look));
    // The look is the caller's: the model copies it while the message runs.
    DeliverToObject(objectId, nullptr, ENTM_SET_RIGHT_WEAPON, static_cast<intptr_t>(right), 0);
    DeliverToObject(objectId, nullptr, ENTM_SET_LEFT_WEAPON, static_cast<intptr_t>(left), 0);
    DeliverToObject(objectId, nullptr, ENTM_SET_SHAPE, reinterpret_cast<intptr_t>(&look), 0);
}

void CGameWorld::RegisterGatherProp(uint64_t objectId, uint32_t value)
{
    SWorldObject* object = FindObject(objectId);
    if (!object)
        return;
    object->collectValue = value;
    object->gatherProp = true;
    RecordCall("RegisterGatherProp", objectId, {value});
    // A gatherable shows the effect of its prop (slot 9); a prop the table lacks shows none.
    const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    const SActivePropInfo* prop = info ? info->GetActivePropTable().Find(static_cast<int32_t>(value)) : nullptr;
    if (!prop)
    {
        DebugTrace("CGameWorld: prop type %u of object %llu is not in the prop table", value,
                   static_cast<unsigned long long>(objectId));
        return;
    }
    if (dynamic_cast<CNpc*>(FindServiceTarget(objectId)))
        DeliverToObject(objectId, nullptr, ENTM_PLAY_EFFECT, prop->effectID, OBJECT_SLOT_GATHER_PROP);
}

int32_t CGameWorld::GetGatherState(uint64_t objectId) const
{
    const SWorldObject* object = FindGameObject(objectId);
    return object && object->gatherProp ? static_cast<int32_t>(object->collectValue) : -1;
}

void CGameWorld::SetGatherEffect(uint64_t objectId, bool on)
{
    const int32_t propType = GetGatherState(objectId);
    const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    const SActivePropInfo* prop = propType != -1 && info ? info->GetActivePropTable().Find(propType) : nullptr;
    if (!prop)
        return;
    const int64_t effect = on ? prop->questEffectID : OBJECT_SLOT_OWN_LOOT;
    const int64_t slot = on ? OBJECT_SLOT_OWN_LOOT : 0;
    const int32_t message = on ? ENTM_PLAY_EFFECT : ENTM_STOP_EFFECTS;
    RecordObjectMessage(objectId, message, effect, slot);
    if (dynamic_cast<CNpc*>(FindServiceTarget(objectId)))
        DeliverToObject(objectId, nullptr, message, static_cast<intptr_t>(effect), static_cast<intptr_t>(slot));
}

int32_t CGameWorld::ShowBuffEffect(uint64_t objectId, int32_t buffTypeId, int32_t order)
{
    if (FindObject(objectId) == nullptr)
        return -1;
    RecordObjectMessage(objectId, ENTM_PLAY_EFFECT, buffTypeId, order);
    // The buff's effect keys play with the order as their key; the handle is the value the object
    // leaves in the play record (the effect is removed by it later). A buff type the table lacks
    // shows nothing.
    const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    const SBuffInfo* buff = info ? info->FindBuff(buffTypeId) : nullptr;
    if (!buff)
    {
        DebugTrace("CGameWorld: buff type %d is not in the buff table", buffTypeId);
        return -1;
    }
    SEventEffectPlay play;
    play.value = order;
    play.playAnimation = 1;
    DeliverToObject(objectId, nullptr, ENTM_PLAY_EVENT_EFFECT, reinterpret_cast<intptr_t>(&buff->effectKeys),
                    reinterpret_cast<intptr_t>(&play));
    if (buff->stun)
        ApplyBuffStateById(objectId, true, buffTypeId);
    return play.value;
}

void CGameWorld::SetObjectActionTarget(uint64_t objectId, uint64_t targetId)
{
    SWorldObject* object = FindObject(objectId);
    if (object == nullptr)
        return;
    object->actionTarget = (targetId != 0 && FindObject(targetId)) ? targetId : 0;
    RecordObjectMessage(objectId, ENTM_LINK_TO, static_cast<int64_t>(object->actionTarget));
    // The character links to the target's object (none for id 0 or an object out of sight).
    CEntity* target = object->actionTarget != 0 ? FindServiceTarget(object->actionTarget) : nullptr;
    DeliverToObject(objectId, nullptr, ENTM_LINK_TO, reinterpret_cast<intptr_t>(target), 0);
}

void CGameWorld::RecordObjectMessage(uint64_t objectId, int32_t message, int64_t arg1, int64_t arg2)
{
    if (FindGameObject(objectId) == nullptr)
        return;
    if (IsPlayer(objectId))
        m_lastPlayerMessage = message;
    RecordMessage(objectId, message, arg1, arg2);
}

intptr_t CGameWorld::SendMessageToObject(uint64_t objectId, int32_t message, intptr_t arg1, intptr_t arg2)
{
    RecordObjectMessage(objectId, message, arg1, arg2);
    return DeliverToObject(objectId, nullptr, message, arg1, arg2);
}

void CGameWorld::ShowLevelUpEffect(uint64_t objectId, int32_t statusMessage)
{
    if (!FindGameObject(objectId))
        return;
    RecordCall("ShowLevelUpEffect", objectId, {statusMessage});
    // The object sounds the notice of its kind (level-ups, a making cast).
    DeliverToObject(objectId, nullptr, ENTM_PLAY_UI_SOUND, statusMessage, 0);
}

void CGameWorld::PlayEventEffect(uint64_t objectId, int32_t eventEffectId, int32_t arg1, int32_t arg2)
{
    if (FindGameObject(objectId) == nullptr)
        return;
    RecordCall("PlayEventEffect", objectId, {eventEffectId, arg1, arg2});
    RecordMessage(objectId, ENTM_PLAY_EVENT_EFFECT, eventEffectId, arg1);
    // The character reads the event's effect record and the play record, never the event id.
    CGameBaseObject* object = IsPlayer(objectId) ? m_pPlayer : FindGameObjectById(objectId);
    const SEffectKeys* keys = CGameInfo::Exists() ? CGameInfo::Get()->GetEventEffect(eventEffectId) : nullptr;
    if (!object || !keys)
        return;
    SEventEffectPlay play;
    play.value = arg1;
    play.playAnimation = static_cast<uint8_t>(arg2);
    object->OnMessage(nullptr, ENTM_PLAY_EVENT_EFFECT, reinterpret_cast<intptr_t>(keys),
                      reinterpret_cast<intptr_t>(&play));
}

void CGameWorld::SendSkillMessageToObject(uint64_t objectId, int32_t eventId, int32_t value, int32_t value2)
{
    if (FindGameObject(objectId) == nullptr)
        return;
    RecordCall("SendSkillMessageToObject", objectId, {eventId, value, value2});
    // The effect is the player characters' own for the event and the character's shape.
    CGameBaseObject* object = FindServiceTarget(objectId);
    if (object == nullptr)
        return;
    auto* pc = dynamic_cast<CPc*>(object);
    if (pc == nullptr)
    {
        SERVER_INPUT_REPORT("CGameWorld: skill event %d for object %llu that is no player character", eventId,
                            static_cast<unsigned long long>(objectId));
        return;
    }
    const SEffectKeys* keys =
        CGameInfo::Exists() ? CGameInfo::Get()->GetPcEventEffect(eventId, pc->GetTribeGenderType()) : nullptr;
    if (keys == nullptr)
        return;
    SEventEffectPlay play;
    play.value = value;
    play.playAnimation = static_cast<uint8_t>(value2);
    RecordMessage(objectId, ENTM_PLAY_EVENT_EFFECT, eventId, value);
    DeliverToObject(objectId, this, ENTM_PLAY_EVENT_EFFECT, reinterpret_cast<intptr_t>(keys),
                    reinterpret_cast<intptr_t>(&play));
}

void CGameWorld::NotifyJobLineChanged(uint64_t objectId)
{
    if (!FindGameObject(objectId))
        return;
    RecordCall("NotifyJobLineChanged", objectId, {});
    DeliverToObject(objectId, this, ENTM_PLAY_EVENT_EFFECT_2, 0, 0);
}

void CGameWorld::ChangePlayerJobAppearance(const SPcShape& appearance)
{
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    RecordCall("ChangePlayerJobAppearance", info ? info->GetPlayerId() : 0, {});
    if (!m_pPlayer)
        return;
    // The models copy the record while the message runs; the preview copy follows the player and
    // is refreshed until its model has loaded.
    const intptr_t look = reinterpret_cast<intptr_t>(&appearance);
    m_pPlayer->OnMessage(nullptr, ENTM_SET_SHAPE, look, 0);
    if (m_pRenderTargetPlayer)
    {
        m_pRenderTargetPlayer->OnMessage(nullptr, ENTM_SET_SHAPE, look, 0);
        m_pRenderTargetPlayer->Update(0.0f, 0.0f);
    }
    QueueDelayedEvent(OBJECT_PREVIEW_REFRESH_DELAY, DELAYED_PREVIEW_REFRESH);
}

intptr_t CGameWorld::WarpByPacket(uint64_t objectId, const float position[3], const float direction[3],
                                  uint64_t serverTime)
{
    if (FindGameObject(objectId) == nullptr)
        return 0;
    // Whole units, the fraction cut (rounding the thousandths of EntityFloatArg down to units),
    // so a server position beyond the range or NaN records within it.
    auto units = [](float v) { return EntityFloatArg(v) / 1000; };
    RecordCall("WarpByPacket", objectId,
               {units(position[0]), units(position[1]), units(position[2]), static_cast<int64_t>(serverTime)});
    // A destination that is no place (NaN, infinite) is not applied: the object stays.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(position[i]) || !std::isfinite(direction[i]))
        {
            SERVER_INPUT_REPORT("CGameWorld::WarpByPacket: object %llu warped to no place",
                                static_cast<unsigned long long>(objectId));
            return 0;
        }
    // The warp waits in the object's queue until the server time, then places and turns it.
    SStopRecord warp;
    warp.time = static_cast<uint32_t>(serverTime);
    for (int i = 0; i < 3; ++i)
    {
        warp.position[i] = position[i];
        warp.direction[i] = direction[i];
    }
    return DeliverToObject(objectId, this, ENTM_DELAY_WARP_MOVE_BY_PACKET, reinterpret_cast<intptr_t>(&warp), 0);
}

int32_t CGameWorld::GetMapBgm(int32_t band) const
{
    if (band < 0 || band >= static_cast<int32_t>(m_mapBgms.size()))
        return -1;
    return m_mapBgms[static_cast<size_t>(band)];
}

void CGameWorld::SetMapBgms(const int32_t bgmIds[4])
{
    for (size_t i = 0; i < m_mapBgms.size(); ++i)
        m_mapBgms[i] = bgmIds[i];
}

void CGameWorld::SetSeamlessWorld(bool seamless)
{
    if (!seamless)
        m_pSeamlessWorld.reset();
    else if (!m_pSeamlessWorld)
        m_pSeamlessWorld = std::make_unique<CSeamlessWorld3X3Division>();
}

void CGameWorld::RecordMessage(uint64_t objectId, int32_t message, int64_t arg1, int64_t arg2)
{
    if (m_bRecording)
        m_entityMessages.push_back(SEntityMessageRecord{objectId, message, arg1, arg2});
}

void CGameWorld::RecordCall(const char* call, uint64_t objectId, std::initializer_list<int64_t> args)
{
    if (m_bRecording)
        m_calls.push_back(SWorldCallRecord{call, objectId, std::vector<int64_t>(args)});
}

void CGameWorld::ClearRecords()
{
    m_entityMessages.clear();
    m_calls.clear();
}

ENTITY_IMPLEMENT_RTTI(CGameWorld, CEntity);

CEntity* CGameWorld::CreateEntity()
{
    return new (std::nothrow) CGameWorld;
}

void CGameWorld::RegisterClass()
{
    CEntity::RegisterClass(CLASS_NAME, CreateEntity);
    CEntity::RegisterClassById(ms_RTTI.m_classKey, CreateEntity);
}

void CGameWorld::Unregister()
{
    CEntity::UnregisterClass(CLASS_NAME);
    CEntity::UnregisterClassById(ms_RTTI.m_classKey);
}

intptr_t CGameWorld::OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    if (id == ENTM_MOVE_TO_ENDED)
    {
        m_bMoveDestination = false;
        m_clickMoveDest.Clear();
    }
    else if (id == ENTM_MOVE_TO_ARRIVED)
        ContinueAutoLoot();
    return CEntity::OnMessage(sender, id, a1, a2);
}

void CGameWorld::ContinueAutoLoot()
{
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    const int32_t kind = info ? info->GetAutoLootKind() : 0;
    if (kind == 0)
        return;
    if (kind == 2)
        info->SetLootAll(true);
    // The player has arrived at the object to loot: a right click on it.
    const uint64_t targetId = static_cast<uint64_t>(info->GetAutoLootTarget());
    CGameBaseObject* found = FindGameObjectById(targetId);
    const SInputFrameState mouse = ReadInputFrameState();
    m_clickTarget.object = found ? static_cast<CGameObject*>(::DynamicCast(&CGameObject::ms_RTTI, found)) : nullptr;
    m_clickTarget.objectId = targetId;
    m_clickTarget.timer = 0.0f;
    m_clickTarget.moved = 0;
    m_clickTarget.x = mouse.cursorX;
    m_clickTarget.y = mouse.cursorY;
    SendMessageToPlayer(ENTM_HALT, 0, 0);
    ApplyClickAction(targetId, false, true, false);
    info->SetAutoLoot(0, 0);
}

namespace
{
// What the position look-ups answer where no object is.
const NiPoint3 g_origin(0.0f, 0.0f, 0.0f);
} // namespace

const NiPoint3* CGameWorld::GetPlayerPosition() const
{
    return m_pPlayer ? &m_pPlayer->GetPosition() : &g_origin;
}

const NiPoint3* CGameWorld::GetPlayerTargetPosition() const
{
    const auto* player = dynamic_cast<const CPlayer*>(m_pPlayer);
    CGameObject* target = player ? player->GetActionTarget() : nullptr;
    // A target that has left the object list since it was chosen is no target.
    if (!target || m_gameObjectList.count(target) == 0)
        return &g_origin;
    return &target->GetPosition();
}

float CGameWorld::GetPlayerHeading() const
{
    if (const auto* player = dynamic_cast<const CPlayer*>(m_pPlayer))
        return player->GetHeadingValue();
    return m_pPlayer ? m_pPlayer->GetHeading() : 0.0f;
}

int32_t CGameWorld::AttachBuffEffect(int64_t objectId, int32_t buffTypeId, int32_t proposedSlot)
{
    return ShowBuffEffect(static_cast<uint64_t>(objectId), buffTypeId, proposedSlot);
}

void CGameWorld::SetHelmetShown(uint8_t show)
{
    SendMessageToPlayer(ENTM_SET_HELMET_SWITCH, show, 0);
    // The preview copy shows the same, refreshed until its model has loaded; the server keeps the
    // choice.
    if (m_pRenderTargetPlayer)
    {
        m_pRenderTargetPlayer->OnMessage(nullptr, ENTM_SET_HELMET_SWITCH, show, 0);
        m_pRenderTargetPlayer->Update(0.0f, 0.0f);
        QueueDelayedEvent(OBJECT_PREVIEW_REFRESH_DELAY, DELAYED_PREVIEW_REFRESH);
    }
    ++m_helmetPackets;
    if (CNetworkMgr* net = CNetworkMgr::Get())
        net->SendPacket(WORLD_PACKET_HELMET_SHOWN, show);
}
