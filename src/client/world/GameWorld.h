#pragma once
// The game world: map loading, the per-frame update of the game scene, and what the zone-entry
// packets change in it.
#include "client/util/KeptNodeAllocator.h"
#include "client/objects/Entity.h"
#include "client/objects/EntityMessages.h"
#include "client/render/StencilShadow.h"
#include "client/sound/SoundHelper.h"
#include "client/streaming/TriggerInfo.h"
#include "client/streaming/WorldInfo.h"
#include "client/tables/PcShape.h"
#include "client/scene/Decal.h"
#include "client/world/CollisionManager.h"
#include "client/world/MapLoadStallWatch.h"
#include "client/world/UnloadThread.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiObject.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiSmartPointer.h"
#include "platform/os/Sync.h"
#include "platform/os/WinTypes.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CEntityLoadNotifyTarget;
class CEntityThreadLoader;
class CGameBaseObject;
class CGameInfo;
class CGameObject;
class CBackGroundParam;
class CMapDivision;
class CMeshEffect;
class CRenderer;
class CSkyManager;
class CSceneObject;
class CSeamlessWorld3X3Division;
class CCamera;
class CWorldFrameServices;
class ColorPicker;
class VisualDebugRenderClick;

// One entity message the world sent to an object, as recorded for tests and tools.
struct SEntityMessageRecord
{
    uint64_t objectId;
    int32_t message;
    int64_t arg1;
    int64_t arg2;
};

// One world service the network called that is not a single entity message.
struct SWorldCallRecord
{
    std::string call;
    uint64_t objectId;
    std::vector<int64_t> args;
};

// What the world keeps per object id until the objects are built.
struct SWorldObject
{
    int32_t kind = -1;
    std::string name;
    std::string guildName;
    uint32_t value = 0;      // per-object value: the relation to the player, shown with the floating name
    uint8_t byteValue = 0;   // per-object byte (monsters)
    uint32_t setupValue = 0; // the NPC value handed at set-up
    int32_t modelId = 0;
    int32_t familyNameIndex = 0;
    uint32_t collectValue = 0; // a gatherable's prop type
    bool gatherProp = false;   // a prop type was registered: the object can be gathered
    uint8_t expression = 0;
    bool lootable = false;
    bool dead = false;
    bool combatMode = false;
    uint64_t actionTarget = 0;
};

// What the enter-sight packets hand the world to create a character or an NPC.
struct SMakeObjectInfo
{
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 0};
    uint8_t initialState = 0; // the enter-sight byte a character starts by (for a player character its vehicle kind)
    uint64_t id = 0;
    std::string name;
    std::string guildName;
    int32_t familyNameIndex = 0;
    int32_t modelId = 0; // NPCs
    int32_t kind = 0;    // NPCs: 0 monster, 1 villager, 2 quest board, 3 gatherable, 4 merchant
    // The relation to the player (-2, -1 attackable, 0 neutral, 1 friendly), the world keeps.
    uint32_t value = 0;
    uint8_t byteValue = 0;
    uint32_t setupValue = 0;
    int32_t actionValue = -1; // NPCs: entity message 102 unless -1
    float scale = 1.0f;
    float transparency = 1.0f;
    uint8_t color[3] = {0, 0, 0};
    SPcShape look; // characters: the look of the enter-sight record
};

// A record handed to an object with a message: the object reads it while the message runs.
template <typename T>
intptr_t EntityRecordArg(const T& record)
{
    return reinterpret_cast<intptr_t>(&record);
}

// Float arguments of recorded entity messages are kept in thousandths. The values come from the
// server: one beyond the 64-bit range is held at its end and NaN gives 0.
inline int64_t EntityFloatArg(float value)
{
    constexpr double limit = 9.0e18;
    const double scaled = static_cast<double>(value) * 1000.0;
    if (!(scaled == scaled))
        return 0;
    if (scaled >= limit)
        return static_cast<int64_t>(limit);
    if (scaled <= -limit)
        return -static_cast<int64_t>(limit);
    return static_cast<int64_t>(scaled + (value < 0 ? -0.5 : 0.5));
}

class CCharacter;
class CMeshEffect;
class CName;
class CNumber;

// The looping sounds of the sound triggers the player stands in: one sound per trigger record
// while it plays; a sound that ends takes itself out.
class TriggerSoundHolder : public ISoundManaged
{
public:
    TriggerSoundHolder() = default;
    ~TriggerSoundHolder() override;
    TriggerSoundHolder(const TriggerSoundHolder&) = delete;
    TriggerSoundHolder& operator=(const TriggerSoundHolder&) = delete;
    void OnSoundMessage(ISoundOBject* sound, int32_t message) override;
    // Starts the trigger's sound unless the record is null, no sound trigger or already held;
    // a sound trigger without a sound id is reported.
    void Play(const STriggerInfo* trigger);
    bool Contains(const STriggerInfo* trigger) const;
    // Every held sound stopped; the list emptied.
    void StopAll();
    // Takes out the first entry that holds the sound.
    void Remove(ISoundOBject* sound);
    size_t GetCount() const { return m_sounds.size(); }

private:
    std::vector<std::pair<const STriggerInfo*, SoundHandle>> m_sounds;
};

// The music of the time-of-day bands while the player is in a water volume (-1 none).
void SetTimeOfDayMusic(const int32_t ids[4]);
int32_t GetTimeOfDayMusic(int32_t band);

// The world's objects and their ids: foot marks and effects enter and leave every frame, so
// the list keeps its nodes for the next.
using GameObjectList = std::map<CGameBaseObject*, uint64_t, std::less<CGameBaseObject*>,
                                KeptNodeAllocator<std::pair<CGameBaseObject* const, uint64_t>>>;

class CGameWorld : public CEntity
{
public:
    ENTITY_DECLARE_RTTI;
    // The factory's create function of the world (the application makes its own through Create).
    static CEntity* CreateEntity();
    // Registers "CGameWorld" under its name and its record's class key with the class factory.
    static void RegisterClass();
    static void Unregister();
    static constexpr const char* CLASS_NAME = "CGameWorld";
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;
    static void Create();
    static void Destroy();
    static CGameWorld* Get();
    static bool Exists() { return ms_gameWorld != nullptr; }

    // The mouse-move switch: click-to-move acts only while it is on.
    static uint8_t ms_bMouseMove;
    // Drawing switches from the configuration: collision volumes, wire frame, the
    // time-of-day cycle and shadows (start-up always turns shadows off).
    static uint8_t ms_bRenderABV;
    static uint8_t ms_bWireframe;
    static uint8_t ms_bDayNight;
    static uint8_t ms_bShadow;

    // One game-mode frame: input, clock, the interface and the scene drawn (or the device
    // recovered), attachments, PreUpdate, PostUpdate, the load hand-over, cache purge, post
    // effects, sound, the mode-change step. The frame draws what the previous frame updated.
    void Update();
    // The game steps before the network: objects' input, the player, buffs, cool times, the job
    // change.
    void PreUpdate(float time, float delta, bool pressedOutside);
    // The network poll, the object updates and removals, the hand-over of released resources.
    void PostUpdate(float time, float delta);
    // The scene and the interface, between the renderer's BeginFrame and EndFrame.
    void Render(CCamera* camera, CRenderer* renderer);
    // The seamless world's horizon collection (when the horizon is culled) and its far pass.
    void RenderWorldHorizonAndFar(CSeamlessWorld3X3Division* world, CRenderer* renderer, CCamera* camera, bool horizon);
    // The only network poll of the game mode: not while the device is lost, a mode change is
    // queued, or in the first 24 frames after a map load. A lost connection or a protocol error
    // shows the box of system message 0 or 1.
    void ProcessNetwork();
    // The hand-over of background loads and unloads; the login frame runs it too.
    void ProcessLoadQueues();
    void ProcessBuff();
    void ProcessCoolTime();
    void ProcessJobChange();
    // Empties the world: loader threads stopped, objects and requests deleted, caches emptied.
    void Clear();
    // Frames run by Update since the last map load.
    uint32_t GetFrameCount() const { return m_frameCount; }
    // The services the frame calls; null restores the program's own.
    void SetFrameServices(CWorldFrameServices* services);
    CWorldFrameServices* GetFrameServices() const { return m_pFrameServices; }
    // The frame clock of the current frame (seconds), written by Update.
    static float ms_frameTime;
    static float ms_frameDelta;
    // The update switch: when off the player and the game objects are not updated.
    static uint8_t ms_bUpdate;
    // Drawing of the player and of the other objects.
    static uint8_t ms_bRenderDynamicObject;
    static uint8_t ms_bShowPlayer;
    // Developer switches of the console: shadows, the name plates of NPCs and of players, the
    // sky dome's drawing, and the extra pass of the section maps (their collision volumes; off).
    static uint8_t ms_bRenderShadow;
    static uint8_t ms_bMakeNpcName;
    static uint8_t ms_bMakePlayerName;
    static uint8_t ms_bRenderSky;
    static uint8_t ms_bRenderExtraScenes;
    // The post effect after the scene: the configuration's and the graphic options' switch.
    static uint8_t& ms_bApplyPostEffect;
    // Characters closer than this in front of the camera's near plane are not drawn.
    static constexpr float CHARACTER_NEAR_CULL_DISTANCE = 6.1f;

    // Removes every object listed in the world's object map.
    void RemoveAllObjects();
    // Starts again the effects of the player's buffs on the player object (after a zone change);
    // each buff entry keeps the handle its new effect answers.
    void RestorePlayerBuffEffects();
    // After a zone change: every learned skill of the skill list whose remaining cool time (the
    // game state's, in seconds) is positive has its cool time set again for that time, with the
    // skill's group and global flag.
    void RestoreCoolTimes();
    // An entity message to the player object and its answer; 0 without a player. Message 36
    // (clear the target) first clears the target state of the world and of the game state.
    intptr_t SendMessageToPlayer(CEntity* sender, int32_t message, intptr_t arg1, intptr_t arg2);
    intptr_t SendMessageToPlayer(int32_t message, intptr_t arg1, intptr_t arg2)
    {
        return SendMessageToPlayer(nullptr, message, arg1, arg2);
    }

    // ---- map loading (GameWorldMap.cpp)
    // The model pre-load of a map: the large model files to read into the model cache, the
    // progress (0 to 10) the pre-load thread writes, and the flag it sets however it ends.
    struct SPreLoadJob
    {
        std::vector<std::string> names;
        std::atomic<float> progress{0.0f};
        std::atomic<bool> done{false};
    };
    // Model files above this size (bytes, on disk) are read before the map is entered.
    static constexpr int32_t PRELOAD_MIN_FILE_SIZE = 0x80000;
    // A loading wait that sees no progress for this long (ms) ends with a report.
    static constexpr uint32_t LOAD_STALL_TIMEOUT = MAP_LOAD_STALL_TIMEOUT;
    // Thread creation is tried this often; then the job runs on the caller.
    static constexpr int32_t THREAD_CREATE_TRIES = 3;
    // Loads the area (the world information's area of that index, or mapName alone as area
    // "area 88" when worldInfoName is null), the seamless world, the player and the collision.
    // An area index outside the world information, or world information that did not load,
    // gives an empty area, reported.
    void LoadMap(const char* mapName, const NiPoint3& startPos, const char* worldInfoName, int32_t areaIndex);
    void LoadMap(const char* mapName, const float startPos[3], const char* worldInfoName, int32_t areaIndex);
    // Reads the map's large model files on the pre-load thread, drawing loading frames meanwhile.
    void StartPreLoadModels();
    static void PreLoadModelsThread(SPreLoadJob& job);
    static DWORD PreLoadModelsThreadMain(void* job);
    // One frame of the interface only (the loading gauge); true when a frame was presented.
    bool DrawLoadingFrame();
    // The local player, a CPc of the player's look, under the player's id; the camera looks at it.
    void CreatePlayer(const NiPoint3& position, const NiPoint3& direction);
    // The collision manager gets the seamless world's model roots, collision roots, terrain and
    // the player as collider.
    void InitCollision();
    void ResetPicker();
    void ApplyCameraConfig();
    const CWorldInfo& GetWorldInfo() const { return m_worldInfo; }
    // Reads the world description of that file ("world.area" for none or an empty name).
    void LoadWorldInfo(const char* name = nullptr);
    const CAreaInfo& GetAreaInfo() const { return m_areaInfo; }
    const SPreLoadJob& GetPreLoadJob() const { return m_preLoadJob; }
    // The point the background loads measure their distance from.
    const NiPoint3& GetLoaderReferencePoint() const { return m_loaderReferencePoint; }
    // How long a loading wait may see no progress (ms); tests shorten it.
    void SetLoadStallTimeout(uint32_t milliseconds) { m_loadStallTimeout = milliseconds; }
    // Waits, drawing loading frames, until the job is done or makes no progress for the stall
    // time-out (reported; false then).
    bool WaitForPreLoad(SPreLoadJob& job);
    // ---- end of map loading

    // ---- time of day and light blending at map borders (GameWorldTimeOfDay.cpp)
    // Every 2000 ms of the local clock (at once the first time) the sky's time of day follows
    // the server's clock: a game day lasts 43200 s and server time 0 is half a day.
    void ProcessTimeOfDay();
    // The sky's fraction of the day for the server's seconds of day, given when the seconds
    // arrived and the clock now (ms): in [0.5, 1.5).
    static float ComputeTimeOfDayFraction(int32_t serverSeconds, uint32_t arrivalTick, uint32_t now);
    float GetTimeOfDay() const;
    void SetTimeOfDay(float fraction);
    // A map's border lies 1280 units from its centre; blending runs from 40 inside to 40 outside.
    static constexpr float MAP_BORDER_DISTANCE = 1280.0f;
    static constexpr float MAP_BORDER_BAND = 1240.0f;
    static constexpr float MAP_BORDER_BLEND_WIDTH = 80.0f;
    static constexpr int32_t MAP_BORDER_NONE = 9;
    // The border of the current map the player stands near: 1 west, 2 east, 3 north, 4 south
    // (the x sides first), 9 for none.
    int32_t GetMapBorderSide() const;
    static int32_t GetMapBorderSide(const NiPoint3& position, const NiPoint3& mapCenter);
    // The current map's weight on that side: 1 at 1240 units from the centre, 0.5 on the border.
    float GetBorderBlendFactor(int32_t side) const;
    static float GetBorderBlendFactor(int32_t side, const NiPoint3& position, const NiPoint3& mapCenter);
    // Mixes the current map's light and background with the neighbour's on that side, and
    // updates the sky with the result. Nothing without a neighbour.
    void BlendBorderBackground(CMapDivision* map, int32_t side);
    // Blends the two maps' parameters with the current map's weight: the light steps and fog
    // steps of the two keys of the band, all but the cloud speeds and segments and the music.
    static void BlendBorderParams(CBackGroundParam& out, const CBackGroundParam& current,
                                  const CBackGroundParam& neighbour, int32_t band, float weight);
    // The sky with the current map's own parameters, then the border blend when the player
    // stands near a border; then the map's global light and the divisions' lights.
    void UpdateSkyAndBorderLight(CMapDivision* map, float time, float delta);
    // The sky from the current map's background and global directional light (after a load).
    void InitSky();
    // Set while a border blend runs: the terrain takes its light colour from the blend.
    bool IsBorderBlendActive() const { return m_bBorderBlendActive; }
    CSkyManager* GetSkyManager() const { return m_skyManager.get(); }
    // The light colour of the terrain while a border blend runs: (colour x dimmer, 1).
    const NiColorA& GetBorderLightColour() const { return m_borderLightColour; }
    const CBackGroundParam* GetBorderBackground() const { return m_pBorderBackground.get(); }
    // ---- end of time of day

    // ---- objects by id
    // Registers an object that entered sight; false (and nothing changed) when the id is known.
    bool AddObject(uint64_t objectId, int32_t kind, const std::string& name);
    // Forgets what the world keeps of the id; with alsoDropFromList its game object leaves the
    // object list too. False when the id was not in sight.
    bool RemoveObject(uint64_t objectId, bool alsoDropFromList);
    // The player for the player's id (always present), else the object of that id, or null.
    const SWorldObject* FindGameObject(uint64_t objectId) const;
    // The kind recorded at enter-sight, -1 when unknown.
    int32_t GetObjectType(uint64_t objectId) const;
    // The type id recorded at enter-sight (an NPC's or a prop's model type), -1 when unknown.
    int32_t GetObjectTypeId(uint64_t objectId) const;
    // The character's name, empty when absent.
    std::string GetCharacterName(uint64_t objectId) const;
    bool IsPlayer(uint64_t objectId) const;

    // Creates a character (kind 6) or an NPC, enters it under its id and sends it its set-up
    // messages. An id already in sight is reported on the debug output and its object returned;
    // an NPC model the model table lacks is reported and model 0 used. Without the engine (tools
    // that only follow the protocol) the world records and creates no object: null then.
    CGameObject* MakePc(const SMakeObjectInfo& info);
    CGameObject* MakeNpc(const SMakeObjectInfo& info);
    SWorldObject* FindObject(uint64_t objectId);

    // ---- services on the objects by id (GameWorldServices.cpp)
    // Each finds the object of the id (the local player for the player's id), records the
    // message for the world's observers and delivers it to the object with the record or value
    // the object reads; an id not in sight is a debug line and nothing is sent. The sender is the
    // world, the object itself or none, as the object expects.
    // 172 with the flag (fight started or stopped).
    void SetCombatStance(uint64_t objectId, bool on);
    // 108 with the making result: 1 keeps the making pose, 0 ends it.
    void ShowMakingResult(uint64_t objectId, bool keep);
    // 167 with the direction record (delivered after the object's delay).
    void SetDirectionByPacket(uint64_t objectId, const SDirectionRecord& direction);
    // 17, 18 and 20 with the move, stop and jump records (recorded with the time and the type).
    void StartMoveByPacket(uint64_t objectId, const SMoveRecord& move);
    void StopMoveByPacket(uint64_t objectId, const SStopRecord& stop);
    void JumpByPacket(uint64_t objectId, const SJumpRecord& jump);
    // 128 with the push record; 153 with the end of the knock.
    void PushByPacket(uint64_t objectId, const SServerKnockRecord& knock);
    void EndKnockByPacket(uint64_t objectId, const SKnockReleaseRecord& release);
    // 102 with the action.
    void PlayActionById(uint64_t objectId, int32_t action);
    // 132, or 133 with fade, with the size (recorded in thousandths).
    void SetModelSize(uint64_t objectId, float scale, bool fade);
    // 127 with the look; 126 with the model.
    void SetModelToPcForm(uint64_t objectId, const SPcShape& look);
    void SetModelToNpcForm(uint64_t objectId, int32_t modelId);
    // Message 100: the object takes the model (and the second value).
    void SendDeveloperMonsterSetup(int32_t modelId, int32_t value, uint64_t objectId);
    // 103, or 104 with fade, with the transparency (recorded in thousandths).
    void SetTransparency(uint64_t objectId, float transparency, bool fade);
    // 208: 1 when the first or second colour byte is non-zero or the third is zero, else 0, and
    // the colour bytes (recorded packed, first byte lowest).
    void SetModelColour(uint64_t objectId, const uint8_t color[3]);
    // 106; the game state's pending automatic loot is cleared.
    void EndLooting(uint64_t objectId);
    // 54 (resurrected).
    void NotifyResurrected(uint64_t objectId);
    // 151 and 152 with the packet's value.
    void SitDown(uint64_t objectId, int32_t value);
    void StandUp(uint64_t objectId, int32_t value);
    // 89 with the ride when mounting, else 90.
    void SetVehicle(uint64_t objectId, bool mount, int32_t rideId = 0);
    // 190 with the sound, sent by the object itself.
    void PlaySoundById(uint64_t objectId, int32_t soundId);
    // 183 with the flag.
    void SetStreamGaugeState(uint64_t objectId, int32_t flag);
    // 60 with the effect handle and 1; nothing for handle -1.
    void RemoveObjectEffect(int64_t objectId, int32_t effectHandle);
    // 201 with the flag.
    void SetHelmetDisplay(uint64_t objectId, uint8_t mode);
    // 1 with the speed record (recorded in thousandths); the objects by id are characters.
    void SetCharacterSpeed(uint64_t objectId, float speed);
    // 196 with the action and 197, to a character only.
    void StartContinuousAction(uint64_t objectId, int32_t value);
    void EndContinuousAction(uint64_t objectId);
    // The object's position raised by a height (the object's answer to 123 with
    // useMessageHeight, else the given height) in pixels of the world's camera; false and 0, 0
    // when the object is absent or the point is not on the screen.
    bool GetObjectScreenPos(uint64_t objectId, int32_t& x, int32_t& y, bool useMessageHeight = false,
                            float height = 0.0f) const;
    // The camera the services project with (the frame's camera; Render sets it).
    void SetCamera(CCamera* camera) { m_pCamera = camera; }
    // The character of the id, null when the id is not a character in the world.
    CCharacter* FindCharacter(uint64_t objectId) const;
    // ---- end of services on the objects by id

    // ---- entity messages (missing objects are skipped)
    void SetObjectDead(uint64_t objectId);
    const SMoveRecord* GetLastMove(uint64_t objectId) const;
    const SStopRecord* GetLastStop(uint64_t objectId) const;
    void SetCharacterMoveFlag(uint64_t objectId, int32_t target);
    void SetCharacterDestination(uint64_t objectId, int32_t delay, int32_t travel);
    // Queues world event 8 for the object after the delay.
    void ScheduleObjectEvent(uint64_t objectId, float delaySeconds);
    void ShowChatBalloon(uint64_t objectId, const char* text, int32_t value);
    // The number of an hp change between the local player and another object, over the second.
    void ShowNumberBetween(uint64_t sourceId, uint64_t objectId, int32_t change);
    void ApplyAttackResult(uint64_t attacker, uint64_t target, const SWeaponHit& hit, float value, int32_t one,
                           uint8_t first, uint8_t second, uint32_t word);
    void ApplyDoubleAttackResult(uint64_t attacker, uint64_t target, const SWeaponHit& hit, const SWeaponHit& hit2,
                                 float value, int32_t one, uint8_t first, uint8_t second, uint32_t word);
    // An emotion on a character: the effect (58 in slot 3) and the animation (209, then 202) when
    // they are 0 or more, then the emotion's sound (192).
    void SetTalkExpression(uint64_t objectId, int32_t emotion, int32_t value1, int32_t value2);
    void SetLootable(uint64_t objectId, bool lootable);
    // The quest icon over the object: 60 empties slot 2 (and the game state's villager icon
    // goes), a non-zero icon plays in slot 2 (58); icon 1 counts the villager icon again.
    void SetQuestIcon(uint64_t objectId, uint8_t expression);
    // The weapon types of the two hand items (entity messages 155 and 156, 0 for none or an
    // unknown item), then entity message 31 with the look.
    void SetWeaponsAndAppearance(uint64_t objectId, const SPcShape& look);
    // The prop type of a gatherable: kept, and the prop's effect shown in slot 9 (58).
    void RegisterGatherProp(uint64_t objectId, uint32_t value);
    // The registered prop type of a gatherable, -1 for an object without one or not in the world.
    int32_t GetGatherState(uint64_t objectId) const;
    // Starts the buff's effect on the object in that order (142 with the buff's effect keys and
    // {order, 1}; 173 for a buff that holds); the effect handle, -1 when the object is not in the
    // world or the buff table lacks the type.
    int32_t ShowBuffEffect(uint64_t objectId, int32_t buffTypeId, int32_t order);
    // Entity message 222 with the target's object (none for id 0 or a target out of sight);
    // recorded with the target's id.
    void SetObjectActionTarget(uint64_t objectId, uint64_t targetId);
    // Forwards the message with its two values to the object of the id (the local player for the
    // player's id) and returns the object's answer, recorded as sent; 0 and nothing recorded for
    // an id out of sight. Messages that hand a record go through the services above.
    intptr_t SendMessageToObject(uint64_t objectId, int32_t message, intptr_t arg1 = 0, intptr_t arg2 = 0);
    // Status message 13 (life level-up), 14 (combat level-up) or 29 (a making cast): the object
    // sounds it (191).
    void ShowLevelUpEffect(uint64_t objectId, int32_t statusMessage);
    // Event effect of that id: entity message 142 with the effect and the two arguments.
    void PlayEventEffect(uint64_t objectId, int32_t eventEffectId, int32_t arg1, int32_t arg2);
    void SendSkillMessageToObject(uint64_t objectId, int32_t phase, int32_t state, int32_t value);
    // 160 from the world: the object plays its job-change effect.
    void NotifyJobLineChanged(uint64_t objectId);
    // The look (31) on the player and its preview copy; the preview is updated once and refreshed
    // again after 0.2 s.
    void ChangePlayerJobAppearance(const SPcShape& look);
    // Moves the object to the destination at the server time (19 with the warp record) and
    // answers the object's reply; a destination that is no place (NaN, infinite) is reported and
    // not applied (0 then, as for an object not in sight).
    intptr_t WarpByPacket(uint64_t objectId, const float position[3], const float direction[3], uint64_t serverTime);

    // ---- casting, skill and item use, looting (missing objects are skipped)
    // Whether the local player may use the item: false for an item the item table lacks.
    bool CanPlayerUseItem(int32_t itemTypeId) const;
    // Entity message 91 with the skill to the caster (gathering skills need an NPC target);
    // the local player's cast opens the casting bar.
    void StartSkillCastOnObject(uint64_t casterId, uint64_t targetId, int32_t skillId, int32_t castingTime);
    void StartSkillCastAtPosition(uint64_t casterId, int32_t skillId, int32_t castingTime);
    // Entity message 115 (target, skill) to the user; the local player's casting bar closes.
    void FireProjectileAtObject(uint64_t userId, uint64_t targetId, int32_t skillId);
    // Entity message 92 (target, skill) to the user when both exist.
    void ShowSkillHit(uint64_t userId, uint64_t targetId, int32_t skillId);
    // Entity messages 98 and 60 (8) to the object; the local player's casting bar closes.
    void CancelSkill(uint64_t objectId);
    // Applies the result records of a skill or item use (the list the server sent, its byte count
    // bounded by the packet). A record whose target is not in sight is skipped by its size; an
    // unknown kind or a cut record ends the list with a debug line.
    void ApplySkillResultsOnObject(uint64_t userId, int32_t skillId, uint32_t varSize, const uint8_t* records);
    void PlayerItemFinish(uint64_t userId, int32_t itemTypeId, int32_t hpCost, int32_t loggedValue, int32_t mpCost,
                          int32_t lpCost, int32_t coolTime);
    // Entity message 116 (skill) to the user; the local player's casting bar closes.
    void FireProjectileAtPosition(uint64_t userId, int32_t skillId, const float position[3]);
    void ApplySkillResultsAtPosition(uint64_t userId, int32_t skillId, uint32_t varSize, const uint8_t* records);
    // The records of a result list: kind, target, value, critical flag, buff type and values.
    struct SApplyResult
    {
        uint8_t kind = 0;
        uint64_t targetId = 0;
        int32_t value = 0;
        uint8_t critical = 0;
        int32_t buffTypeId = 0;
        int32_t buffValue16 = 0;
        int32_t buffValue2 = 0;
    };
    // The selected target's hit points change by the value at the hit time of the caster's skill
    // animation for that hit: the local player's shape and weapon for a caster of unknown kind,
    // the model's skill animation for a monster, its own for a player character; other kinds
    // queue nothing.
    void QueueTargetHpDisplay(uint64_t casterId, int32_t skillId, int32_t value, int32_t hitIndex);
    // Seconds from the start of a skill animation of the caster to its hit; false for a caster
    // whose kind has no skill animation.
    bool GetSkillHitTime(uint64_t casterId, int32_t skillId, int32_t hitIndex, float& seconds) const;
    // The costs of a finished skill use: the local player's hp, mp and lp and casting bar, another
    // object's hp and mp.
    void PlayerSkillFinish(uint64_t userId, int32_t skillId, int32_t hpCost, int32_t mpCost, int32_t loggedValue,
                           int32_t lpCost, int32_t coolTime);
    // Entity messages 60 (8), 204, 150 and 105 with the prop animation of the action.
    void PlayPropAnimation(uint64_t objectId, int32_t actionKind, int32_t propKind);
    // The sign of loot only the player may take, on a gatherable whose prop the prop table knows:
    // entity message 58 with the prop's quest effect in slot 10 (on), or 60 for slot 10 (off).
    void SetGatherEffect(uint64_t objectId, bool on);

    // The local player's id for its own name, else the id of the character in sight with that
    // name, 0 when none.
    uint64_t FindIdByName(const std::string& name) const;

    // A character's guild (the game state's for the player's own id): kept, and the name plate
    // made again with it while the plate's option is on; nothing for other objects.
    void UpdateGuildName(uint64_t objectId, const std::string& guildName);
    // The guild kept for the id (the game state's for the player's own id); empty for an id the
    // world does not hold.
    const char* GetGuildName(uint64_t objectId) const;

    // ---- server commands and object state (missing objects are skipped)
    // Kept for the object; monsters', villagers' and other players' plates are made again in the
    // relation's colours.
    void UpdateRelation(uint64_t objectId, int32_t relation);
    int32_t GetRelation(uint64_t objectId) const;
    // The mesh effect of the type (the effect id) with the kind as its key, placed at the position
    // and facing the direction (the ground effects of the server and of characters); the id its
    // call is recorded under.
    uint64_t CreateObjectAtPosition(int32_t typeId, int32_t kind, const float position[3], const float facing[3],
                                    int32_t flag);
    const SServerKnockRecord* GetLastKnock(uint64_t objectId) const;
    // Entity message 58 with the effect and its kind.
    void PlayObjectEffect(uint64_t objectId, int32_t effectId, int32_t kind);
    // The quest mark of a villager or merchant that entered sight: 58 with the effect in slot 12;
    // nothing for effect 0.
    void AddQuestMarkEffect(uint64_t objectId, int32_t effectId);
    // A server effect on the object: the one in slot 3 goes (60, sent by the object itself), then
    // the effect plays in slot 3 (58, or 88 with the flag); nothing more for effect 0.
    void PlayEffectById(uint64_t objectId, int32_t effectId, bool flag);
    // Messages 117 and 120 with no arguments (the ends of a talk balloon and of a click board).
    void SendMessage117(uint64_t objectId);
    void SendMessage120(uint64_t objectId);
    // Entity message 107 with the making skill's motion and the skill (flag 1 item making, 0
    // material processing); nothing for a skill the making tables lack.
    void ShowMakingCast(uint64_t objectId, int32_t flag, int32_t skillId);
    void NotifyBuffRemoved(uint64_t objectId, int32_t buffTypeId);
    bool HasLootFlag(uint64_t objectId) const;
    // A gatherable whose yield the server has made lootable: collecting it starts looting at once.
    bool IsInCollectSet(uint64_t objectId) const;
    // {found, the name-style byte of the enter-sight packet}; {found, the lootable flag}; the NPC
    // value of the enter-sight packet, -1 for an id not in sight.
    std::pair<bool, uint8_t> GetFlagByte(uint64_t objectId) const;
    // Whether the non-player character's byte of its creation record is set (false for an id not
    // in sight): the player walking to it stops further away.
    bool GetNpcFlag(uint64_t objectId) const { return GetFlagByte(objectId).second != 0; }
    std::pair<bool, bool> IsLootable(uint64_t objectId) const;
    int32_t GetNpcExtraValue(uint64_t objectId) const;
    // Where the character of the id stands (the player's own id included); the shared zero
    // vector, never null, for an id without a character.
    const NiPoint3* GetCharacterPosition(uint64_t objectId) const;
    // The player's answer to an entity query (using a skill, holding a target): the player's own
    // once it exists, before that the answers set by whoever drives the world.
    bool OnPlayerQuery(int32_t query) const;
    void SetPlayerQueryAnswer(int32_t query, bool answer);
    // When both are in the world, the second object is sent 166 with the heading that faces
    // it toward the first (on the ground plane) and 1: the NPC talked to turns to the player.
    void FaceTowards(uint64_t objectId, uint64_t otherId);
    // 174 to the player (no sender): a talk window opened, the player plays its talk motion.
    void NotifyPlayerTalk();
    // Entity message 166 with the heading (radians) and 1: the object turns to it.
    void SetObjectHeading(uint64_t objectId, float heading);
    // Developer: a monster of the model (kind 0, named "몬스터", relation -2) at the player,
    // facing the player's direction, under the next developer id.
    void MakeDeveloperMonster(int32_t modelId);

    // ---- map music: the four per-band BGM ids of the map
    int32_t GetMapBgm(int32_t band) const;
    void SetMapBgms(const int32_t bgmIds[4]);
    // The seamless world: every map load makes one (a plain map is its one-map area); null before.
    CSeamlessWorld3X3Division* GetSeamlessWorld() const { return m_pSeamlessWorld.get(); }
    // A seamless world exists and has been initialised.
    bool IsSeamlessWorldInitialized() const;
    void SetSeamlessWorld(bool seamless);

    // ---- recording of what the network asked (off unless a test or tool turns it on)
    void SetRecording(bool on) { m_bRecording = on; }
    bool IsRecording() const { return m_bRecording; }
    const std::vector<SEntityMessageRecord>& GetEntityMessages() const { return m_entityMessages; }
    const std::vector<SWorldCallRecord>& GetCalls() const { return m_calls; }
    void ClearRecords();

    // Where the player stands, and where the target the player keeps stands: the shared zero
    // vector, never null, without a player or a target.
    const NiPoint3* GetPlayerPosition() const;
    const NiPoint3* GetPlayerTargetPosition() const;
    // The player's heading in radians, 0 without a player.
    float GetPlayerHeading() const;
    // Attaches the buff's effect (ShowBuffEffect); the slot the object took, -1 when the
    // object is not in sight.
    int32_t AttachBuffEffect(int64_t objectId, int32_t buffTypeId, int32_t proposedSlot);
    // Floating names: of one object, and of every object of a kind (0 monster, 1 villager,
    // 4 merchant, 6 player character). The plate shown goes; with show a new one is made as at
    // enter-sight (the player's own id gets the player's plate).
    void RefreshObjectName(uint64_t objectId, bool show);
    void RefreshNamesOfKind(int32_t kind, bool show);
    // Every plate ends (the player's and those of the objects in the list).
    void RemoveAllNames();
    // The name a player character's plate shows: the name, and with a family-name index the
    // family name after one blank.
    static std::string GetDisplayedName(const std::string& name, int32_t familyNameIndex, int32_t tribeGender);
    // Whether the game state's options show the plate of the object (its kind's option; the
    // player's own name option for the player; quest boards and other kinds always; gatherables
    // never).
    bool IsNameShownFor(uint64_t objectId) const;
    // Entity message 201 to the player and its interface copy, then packet 198 to the server.
    void SetHelmetShown(uint8_t show);
    // What the world was asked to do for the game state, kept while recording is on.
    const std::vector<std::pair<int64_t, int32_t>>& GetRemovedEffects() const { return m_removedEffects; }
    const std::vector<std::pair<int32_t, uint8_t>>& GetNameRequests() const { return m_nameRequests; }
    int32_t GetHelmetPacketCount() const { return m_helmetPackets; }

    // The world's collision queries.
    CCollisionManager* GetCollisionManager() { return &m_collisionManager; }
    // Every NPC in the world that blocks (neither passable flag set) and whose model root's
    // world bound overlaps the sphere joins the collision group as a collidee.
    void FindNpcsInSphere(const NiBound& sphere);

    // ---- player input (GameWorldInput.cpp)
    // The object under a pressed button: cleared 0.5 s after the press once the mouse moved,
    // else after 1.2 s.
    struct ClickTarget
    {
        CGameObject* object = nullptr;
        uint8_t hover = 0;
        float timer = 0.0f;
        uint8_t moved = 0;
        uint64_t objectId = 0;
        int32_t x = 0;
        int32_t y = 0;
        void Update(float dt);
        void Clear() { *this = ClickTarget(); }
    };
    // The click-to-move destination of the last press: inactive 0.2 s after the mouse moved,
    // else after 1.0 s.
    struct MouseClickMoveDest
    {
        uint8_t active = 0;
        float timer = 0.0f;
        uint8_t fading = 0;
        uint8_t onObject = 0;
        NiPoint3 destination{0.0f, 0.0f, 0.0f};
        uint64_t targetId = 0;
        int32_t x = 0;
        int32_t y = 0;
        // The destination's mark on the ground, made at the first walk to a point.
        std::unique_ptr<CMouseClickMoveDestDecal> decal;
        void Update(float dt);
        void Clear() { *this = MouseClickMoveDest(); }
    };
    // The ground-targeted skill waiting for its point, and the skill-target mode of items.
    struct GroundSelection
    {
        uint8_t skillTargetMode = 0;
        int32_t pendingId = -1;
        int32_t mode = 0;
        NiPoint3 position{0.0f, 0.0f, 0.0f};
        uint8_t radiusChanged = 0;
        float radius = 60.0f;
        uint8_t flag = 0;
        // A point under the cursor was found since the selection started.
        uint8_t pointSet = 0;
        // The circle under the cursor, made when the first point is found.
        std::unique_ptr<CGroundSelectionDecal> decal;
        void Reset() { *this = GroundSelection(); }
    };
    // Once a frame: the keyboard and mouse into clicks, click-to-move, window keys and Esc.
    void ProcessInput(bool pressedOutside, bool leftReleased, bool rightReleased);
    // Walking to the point clicked in the previous frame; a ground skill's point under the cursor.
    void ProcessMouseClickMove(bool leftReleased, bool rightReleased);
    void ProcessGroundSelection(bool leftReleased);
    // Makes the ground-selection circle (sized by the radius) or resizes it, then moves it there.
    void UpdateGroundSelectionDecal(const NiPoint3& position);
    // The ground-selection circle while a ground skill waits, and the click-to-move mark.
    void RenderInputDecals(CRenderer* renderer);
    // The character under the cursor (its id, 0 when none), kept as the picked object: of the
    // characters whose model the cursor ray meets, the one drawn under the cursor.
    CGameObject* PickObjectUnderCursor(uint64_t& objectId);
    // The colour-ID picker of the renderer's default target size; true when it exists.
    bool CreateColorPicker();
    ColorPicker* GetColorPicker() const { return m_spColorPicker; }
    // Clears the flag and the renderer that the model roots read while drawing.
    static void ResetModelDrawOverride();
    static bool IsPickCandidate(CCharacter& character, const NiPoint3& origin, const NiPoint3& direction, float limit);
    // True when the ray crosses a triangle of the character's model.
    bool PickCharacterModel(CCharacter& character, const NiPoint3& origin, const NiPoint3& direction);
    // Of the candidates, the one whose model is drawn under the cursor; null when none is or
    // the renderer cannot open a secondary frame (then `drawn` is false).
    CCharacter* PickByColor(const std::vector<CCharacter*>& candidates, int32_t cursorX, int32_t cursorY, bool& drawn);
    void ApplyClickAction(uint64_t objectId, bool leftReleased, bool rightReleased, bool ctrl);
    void ApplyClickActionByRelation(int32_t kind, uint64_t objectId, CGameObject* object, bool rightReleased);
    // An object in sight becomes the player's target as a left click would make it (the party
    // window's rows); nothing for an id not in sight.
    void SelectObjectById(uint64_t objectId);
    void SetCursorForHover(CGameObject* object, uint64_t objectId, int32_t kind, bool ctrl);
    void ToggleWindowByKey(int32_t uiid);
    void SetSkillTargetMode(bool on, int32_t pendingId);
    bool IsSkillTargetMode() const { return m_groundSelection.skillTargetMode != 0; }
    void SetGroundSelection(int32_t mode, float radius);
    // The point a waiting ground skill would be used at: false while no ground selection runs or
    // none has been found under the cursor yet.
    bool GetGroundTarget(NiPoint3& point) const;
    const GroundSelection& GetGroundSelection() const { return m_groundSelection; }
    const ClickTarget& GetClickTarget() const { return m_clickTarget; }
    const MouseClickMoveDest& GetMouseClickMoveDest() const { return m_clickMoveDest; }
    // The world's camera ray through the cursor against terrain and collision: the point hit.
    bool PickGroundUnderCursor(NiPoint3& point);
    // The id the world lists the object under; 0 for an object without one or not listed.
    uint64_t GetObjectIdOf(const CGameBaseObject* object) const;

private:
    // One frame's mouse: the click target and destination dropped by dragging.
    void TrackMouseDrag(bool leftPressed, bool rightPressed);
    void ProcessKeyActions(bool ctrl, bool alt, int32_t pickedKind);
    // Z, C, F1, F5 and R: the stream gauge, the job line, the combo skill, selecting oneself, looting.
    void ProcessActionKeys(const CGameInfo* info);
    void ProcessEscapeKey();
    // Developer mode's keys before the developer chord (R, F11) and after it (N, U, P, Y).
    void ProcessDeveloperKeys(bool ctrl, bool shift);
    void ProcessDeveloperCheatKeys(bool ctrl, bool shift);

public:
    // Ctrl+P: with Shift the player mounts a random vehicle kind, else it dismounts.
    void DeveloperVehicleTest(bool shift);
    // Developer mode, an object under the cursor: Ctrl or Shift with N sends it message 30;
    // numpad 0, 7, 8 or 9 going down with Ctrl or Alt makes the player strike it with a test
    // hit (critical with 0, attack variant 0, 1, 2 for 7, 8, 9).
    void DeveloperNumpadAttack(CGameObject* picked, bool ctrl, bool shift);
    // Numpad 1 to 8 released: the player's upper body, lower body, feet, hands, shoulders, belt,
    // hair or helmet steps to the next model the shape table offers, shown on a copy of the
    // player's appearance (message 32).
    void ProcessDeveloperAppearanceKeys();
    // The model each of those keys showed last (0 before the first).
    static constexpr int32_t DEVELOPER_APPEARANCE_KEYS = 8;
    const int32_t* GetDeveloperAppearanceValues() const { return m_developerAppearance; }
    // The developer light overlay: the sun's scattering lines and the current map's fog colour
    // from row 20, then the number of objects drawn.
    void DrawLightDebugText(CRenderer* renderer);
    // While the second developer toggle is on: the debug render click with the camera's frustum
    // frozen at the switching on, a line from there to the player and the current division's
    // terrain lightmap in a corner; switching off drops it.
    void DrawVisualDebug(CRenderer* renderer);
    VisualDebugRenderClick* GetVisualDebug() const { return m_pVisualDebug.get(); }
    bool IsLightTextShown() const { return m_bShowLightText != 0; }
    // The developer toggle pair: the position overlay (Ctrl+U) and the second toggle (Ctrl+Y).
    std::array<int32_t, 2> GetDeveloperToggles() const { return {m_bShowPositionText, m_developerToggle2}; }
    // What the developer keys Ctrl+U and Ctrl+Y flip (tools and tests set them directly).
    void SetDeveloperToggles(int32_t first, int32_t second)
    {
        m_bShowPositionText = first;
        m_developerToggle2 = second;
    }
    bool IsPositionTextShown() const { return m_bShowPositionText != 0; }
    bool IsDebugDisplayOn() const { return m_bDebugDisplay; }

private:
    ClickTarget m_clickTarget;
    MouseClickMoveDest m_clickMoveDest;
    GroundSelection m_groundSelection;
    CGameObject* m_pPickedObject = nullptr;
    // The picker cast through the characters' models under the cursor.
    NiPick m_pick{0, 8};
    // The picker that draws the remaining candidates in colours of their own.
    NiPointer<ColorPicker> m_spColorPicker;
    uint64_t m_pickedObjectId = 0;
    uint64_t m_lastClickedMonsterId = 0;
    // Developer mode's switches: the pair flipped by Ctrl+U and Ctrl+Y, and the seamless
    // world's debug display flipped by Ctrl+R.
    int32_t m_bShowPositionText = 0; // the position overlay, flipped by Ctrl+U in developer mode
    int32_t m_developerToggle2 = 0;
    std::unique_ptr<VisualDebugRenderClick> m_pVisualDebug;
    int32_t m_developerAppearance[DEVELOPER_APPEARANCE_KEYS] = {};
    bool m_bDebugDisplay = false;
    bool m_bDeveloperF9Held = false;     // F9 acts on its press
    bool m_bDeveloperF11Held = false;    // F11 acts on its press
    bool m_bDeveloper3Held = false;      // so does 3
    bool m_bDeveloper4Held = false;      // and 4
    bool m_bDeveloperNumpadHeld[4] = {}; // numpad 0, 7, 8 and 9 as the last frame saw them
    int32_t m_bShowLightText = 0;        // the light overlay, flipped by Ctrl+3 in developer mode
    int32_t m_tabTargetIndex = 0;

public:
    // ---- end of player input

    // ---- per-frame game steps and the player's use requests (GameWorldSteps.cpp)
    // A notice that waits its delay in seconds, counted by the frames' deltas.
    struct SDelayedEvent
    {
        float elapsed = 0.0f;
        float delay = 0.0f;
        int32_t kind = 0;
        int32_t a = 0;
        int32_t b = 0;
        int32_t c = 0;
        // Kind 5: the target selected when the event was queued (a later selection does not
        // take the hit-point change).
        uint64_t targetId = 0;
    };
    enum EDelayedEventKind
    {
        DELAYED_COMBO_COUNT = 0,
        DELAYED_COMBO_COUNT_2 = 1,
        DELAYED_PREVIEW_REFRESH = 2,
        DELAYED_CAMERA_WAVE = 3,
        DELAYED_CAMERA_WAVE_LIGHT = 4,
        DELAYED_TARGET_HP = 5,
        DELAYED_PLAYER_HP_WINDOWS = 6,
        DELAYED_TARGET_WINDOW = 7,
        DELAYED_SPEED_RESET = 8,
    };
    static constexpr float TAB_TARGET_RANGE = 200.0f;
    void QueueDelayedEvent(float delay, int32_t kind, int32_t a = 0, int32_t b = 0, int32_t c = 0);
    // Kind 8 for the object: its speed goes back to 1 after the delay.
    void QueueSpeedReset(uint64_t objectId, float delay);
    const std::vector<SDelayedEvent>& GetDelayedEvents() const { return m_delayedEvents; }
    // One queued appearance change of the local player per frame, onto the player and the preview.
    void ApplyAppearanceChange();
    // Each queued event whose delay has passed runs and leaves the queue.
    void ProcessUIDelayUpdate(float delta);
    // Tab: the next monster inside the camera's view (200 units beyond the camera's distance),
    // nearest first, skipping those hidden from the cursor's ray.
    void SelectNextTarget();
    bool IsTargetHidden(CGameBaseObject* object);
    int32_t GetTabTargetIndex() const { return m_tabTargetIndex; }
    // The local player's request to use a skill or an item: the cool time, then the target rules.
    void RequestPlayerUseSkill(int32_t skillId, bool flag = false);
    void RequestPlayerUseItem(int32_t itemTypeId, int32_t arg);
    // Developer: steps the developer monster's model down (previous) or up through the model
    // table, making the monster (id 3000) at the player on the first call.
    void MakeMonsterByCheatKey(bool previous);
    static constexpr uint64_t DEVELOPER_MONSTER_ID = 3000;
    // The id the next monster of the console's developer command takes.
    static uint64_t ms_nextDeveloperMonsterId;
    // The developer monster's model index (-1 before the first step) and whether it is still to
    // be made.
    static int32_t ms_developerModelIndex;
    static bool ms_bDeveloperMonsterToMake;
    // The state of a buff type (entity message 173 with on) for buffs that carry one; nothing for
    // buff type -1, a report for a buff the table lacks.
    void ApplyBuffState(CGameBaseObject* object, bool on, int32_t buffTypeId);
    void ApplyBuffStateById(uint64_t objectId, bool on, int32_t buffTypeId);
    void ApplyPlayerBuffState(bool on, int32_t buffTypeId);
    // The copy of the player the status and equipment windows show (null while there is none).
    // The world owns it from here on: an earlier copy is deleted, and Clear deletes it.
    void SetRenderTargetPlayer(CGameObject* preview);
    CGameObject* GetRenderTargetPlayer() const { return m_pRenderTargetPlayer; }
    CGameObject* GetPlayerPreview() const { return m_pRenderTargetPlayer; }
    // A player character of the shape, made as MakePc makes one (on foot) but in no list of the
    // world: the copy the interface views draw. Null without the engine.
    CGameObject* CreateRenderTargetPlayer(const NiPoint3& position, const NiPoint3& direction, const SPcShape& shape);

private:
    std::vector<SDelayedEvent> m_delayedEvents;
    float m_tabTargetRange = TAB_TARGET_RANGE;
    CGameObject* m_pRenderTargetPlayer = nullptr;

public:
    // ---- end of per-frame game steps
    // ---- fog, water, triggers, portals and model lighting (GameWorldEnvironment.cpp)
    // One frame: the fog, water and triggers around the player (sky fog, clear colour, the
    // under-water effect, the camera's water level), then ProcessTriggers.
    void UpdateFogAndTrigger(const NiPoint3& playerPosition);
    // The rooms that hold the camera, with the portal results.
    void CheckPortal(const NiPoint3& playerPosition);
    // Music, looping sounds and the local area from this frame's triggers, in list order.
    void ProcessTriggers(const std::vector<STriggerInfo*>& triggers);
    // The map's music is the current division's: when the player is in a division other than
    // the one whose music ids were installed last (the first after a map load, or the next one
    // over a border) and it has loaded, its four ids become the map's (SetMapBgms).
    void UpdateMapBgms();
    // The seamless world's water volume holding the point (asserts the seamless world).
    bool GetWaterDepthAt(const NiPoint3& point, float& depth) const;
    // The under-water effect over the owner, made once and kept; the hide drops it.
    void ShowAreaEffect(CGameObject* owner, int32_t effectId);
    void HideAreaEffect();
    static constexpr int32_t UNDERWATER_EFFECT_ID = 77777;
    bool IsInWaterVolume() const { return m_bInWaterVolume; }
    bool IsBgmTriggerActive() const { return m_bBgmTriggerActive; }
    CMeshEffect* GetUnderwaterEffect() const { return m_pUnderwaterEffect; }
    TriggerSoundHolder& GetTriggerSounds() { return m_triggerSounds; }
    const std::vector<NiNode*>& GetPortalRoomList() const { return m_portalRoomList; }
    bool IsPortalOutdoorsVisible() const { return m_bPortalOutdoorsVisible; }
    // The rooms holding the camera as a portal check would leave them (tools and tests).
    void SetPortalRooms(const std::vector<NiNode*>& rooms, bool outdoorsVisible)
    {
        m_portalRoomList = rooms;
        m_bPortalOutdoorsVisible = outdoorsVisible;
    }
    int32_t GetPortalCount() const { return m_portalCount; }
    int32_t GetPortalRoomCount() const { return m_portalRoomCount; }

private:
    std::vector<NiNode*> m_portalRoomList;
    bool m_bPortalOutdoorsVisible = false;
    int32_t m_portalCount = 0;
    int32_t m_portalRoomCount = 0;
    bool m_bInWaterVolume = false;
    bool m_bBgmTriggerActive = false;
    // The division whose music ids the map plays; -1 none since the map load.
    int32_t m_mapBgmDivision = -1;
    CMeshEffect* m_pUnderwaterEffect = nullptr;
    TriggerSoundHolder m_triggerSounds;

public:
    // ---- end of fog, water, triggers

    // ---- camera processing and small steps (GameWorldCamera.cpp)
    // Mouse turning and zoom, the height above the player, the camera's update; once a frame.
    void ProcessCamera(float dt, bool mouseOverUI, bool pressedOutside);
    // The camera's height above the player's root: the base of its shape and ride plus an extra
    // height eased toward the zoom's share.
    float GetCameraHeight(float dt);
    bool IsCameraTurning() const { return m_bCameraTurning; }
    // With the camera-follows-player switch off: the camera's target flies with the keys (W, S,
    // A, D, Q, E; Shift and Ctrl its speed; G, T, H, F its pitch and yaw; O and L their steps;
    // R back to the player) and the place is reported to the server once a second.
    struct SFreeCamera
    {
        bool started = false;
        NiPoint3 position{0.0f, 0.0f, 0.0f};
        float speed = 10.0f;
        float yawStep = 0.0025f;
        float pitchStep = 0.0033333f;
        uint32_t lastReport = 0;
    };
    void UpdateFreeCamera(CCamera* camera, const NiPoint3& playerRoot, float dt);
    const SFreeCamera& GetFreeCamera() const { return m_freeCamera; }
    // The ping (packet 106) after every 20 s of frame time.
    void ProcessKeepAlive(float dt);
    static bool ms_bCameraFollowPlayer;
    // ---- end of camera processing

    // ---- background loads of the models, on the entity loader threads
    // Files a request (the world owns it from here on); a request filed twice keeps its time.
    void RequestThreadLoad(CEntityLoadNotifyTarget* target) { AddThreadLoadRequest(target); }
    void AddThreadLoadRequest(CEntityLoadNotifyTarget* target);
    // Once a frame: hands every pending request to the loaders in turn, unless a loader thread
    // holds the load semaphore (they wait for the next frame then).
    void ProcessThreadLoadRequest();
    // Loader thread, at the end of a request's Load: its Notify under the load semaphore, then the
    // request is deleted. A request the world does not hold is reported and deleted.
    void ThreadLoadOnNotify(CEntityLoadNotifyTarget* target, void* data);
    // The owner of the request with that load id is going: the request is cancelled (a finished
    // one is gone and nothing happens). False (ask again later) only when it is not pending and
    // the load semaphore is busy. Any thread; the unload thread calls it from destructors.
    bool TryThreadLoadMasterDead(uint64_t loadId);
    // The same, waiting for the load semaphore.
    void ThreadLoadMasterDead(uint64_t loadId);
    // Stops the loaders and deletes every request still pending or in flight.
    void ClearThreadLoads();
    size_t GetPendingThreadLoadCount();
    size_t GetRequestedThreadLoadCount();
    HANDLE GetThreadLoadSemaphore() const { return m_hThreadLoadSemaphore; }
    // The entity loaders in use: processors - 2 from 3 processors on, else 1, at most six.
    static constexpr int32_t MAX_ENTITY_THREAD_LOADERS = 6;
    static int32_t GetEntityThreadLoaderCount(uint32_t processors);
    int32_t GetEntityThreadLoaderCount() const { return m_numEntityThreadLoader; }
    CEntityThreadLoader* GetEntityThreadLoader(int32_t index) const;

    // ---- the game objects: updated and drawn every frame in the order of their addresses;
    // removed in steps, the last on the unload thread
    // The world owns the object from here on; an id of 0 is an object without one (effects,
    // names, numbers). An id already held is reported and the object deleted.
    void AddGameObject(CGameBaseObject* object, uint64_t objectId = 0);
    CGameBaseObject* FindGameObjectById(uint64_t objectId) const;
    // The id the object is listed under (the player's id for the player); 0 when not listed.
    uint64_t GetGameObjectId(const CGameBaseObject* object) const;
    // Starts the removal of the object of that id (DropFromObjectList).
    void RetireGameObject(uint64_t objectId);
    // The object leaves the list (and, with alsoRemoveId, its id the id maps) and waits until
    // it is ready to delete; false (reported) for an object the list does not hold.
    bool DropFromObjectList(CGameBaseObject* object, bool alsoRemoveId);
    // With the update switch on, every object's Update (one that answers true leaves the list);
    // then each removed object that is ready to delete gets OnRemove and waits for the unload
    // thread.
    void UpdateDynamicObjectAndTryDelete(float delta, float time);
    void RenderObjects(CRenderer* renderer);
    // Deletes every object at once (a map change, the world's end), after the unload thread
    // has finished what it holds.
    void DeleteAllGameObjects();
    // ---- the scene's short-lived objects, made and added here (GameWorldEffects.cpp)
    // A foot mark of size 4 at the foot's position, laid along the direction.
    void CreateFootMark(const NiPoint3& position, const NiPoint3& direction, int32_t leftFoot);
    // A name plate over the master (nothing for an empty text); the master gets message 65.
    CName* CreateFloatingName(CCharacter* master, const std::string& name, const std::string& subName, int32_t nameKind,
                              int32_t nameType, bool gray, int32_t raceRelationState, bool typeFlag);
    // The local player's own plate: its full name, the game state's guild, relation 3.
    CName* CreatePlayerFloatingName();
    // The plate of the object as enter-sight makes it, by its kind; null when it gets none.
    CName* CreateObjectName(uint64_t objectId);
    // Message 62 to the object: its plates end at their next update.
    void RemoveObjectName(uint64_t objectId);
    // The level-up notice over the local player (nothing for an empty text or no player).
    CName* CreateLevelUpNotice(const std::string& text);
    // A floating number over the master, which gets message 52.
    CNumber* CreateFloatingNumber(CCharacter* master, int32_t value, const NiColor& color, bool critical, float scale,
                                  int32_t kind, bool positive, bool withSign, bool sinking);
    // Mesh effects: on a master (which gets message 57), toward a target position, or following a
    // target object (which gets message 57). Null without a master or target. A request on a
    // master is recorded ("CreateAttachedEffect", 0, the effect id, the key, the frequency in
    // thousandths).
    CMeshEffect* CreateAttachedEffect(CGameObject* master, int32_t effectId, int32_t key, float frequency);
    CMeshEffect* CreateEffectToPosition(int32_t effectId, int32_t key, const NiPoint3& position,
                                        const NiPoint3& targetPosition, float frequency);
    CMeshEffect* CreateEffectWithTarget(int32_t effectId, int32_t key, const NiPoint3& position, CGameObject* target,
                                        float frequency);
    size_t GetGameObjectCount() const;
    // Objects out of the list and not yet handed to the unload thread.
    size_t GetRetiringObjectCount() const;
    // Room made ahead for that many objects entering and retiring (a crowd's foot marks and
    // effects): the object list's nodes and the lists of the retiring.
    void ReserveObjectRoom(size_t objects);
    CUnloadThread& GetUnloadThread() { return m_unloadThread; }
    // The local player, null until the world holds one.
    CGameObject* GetPlayer() const { return m_pPlayer; }
    void SetPlayer(CGameObject* player, uint64_t objectId);
    // True when water lies above the point (depth: the surface above it): a surface set by
    // SetWaterLevel, else a water volume of the seamless world.
    bool GetWaterDepth(const NiPoint3& point, float& depth) const;
    // A flat water surface at the height, for tests and tools until water loads with the map.
    void SetWaterLevel(bool present, float height)
    {
        m_bWaterLevel = present;
        m_waterLevel = height;
    }
    // The dynamic-shadow switch the graphic options write (off).
    static uint8_t ms_bDynamicShadow;
    // The seamless world's fog (switch, colour, depth) given to the scene object; nothing
    // without a seamless world.
    void ApplyFogToModel(CSceneObject* sceneObject);
    // Lights a scene object from the seamless world at its place: indoor test, terrain tile
    // (1 off the ground), the light set of the seamless world there, written as "ls" onto its
    // geometries. Nothing without a seamless world.
    void UpdateModelLighting(CSceneObject* sceneObject, int32_t kind, int32_t lightIndex, int32_t* tile,
                             uint8_t* indoor);
    // Message 178 clears the destination walk; 179 continues a pending automatic loot.
    bool HasMoveDestination() const { return m_bMoveDestination; }
    void SetMoveDestination(bool on) { m_bMoveDestination = on; }
    // The player arrived where the game state's automatic loot waits (kind 0: none): kind 2
    // loots everything; the object is clicked with the right button and the request ends.
    void ContinueAutoLoot();

    // ---- released resources: every second call, in a frame with time to spare (or with over 256
    // objects ready), the caches hand over what they released and the unload thread gets one actor
    // manager, else one model, else the oldest quarter (at least one) of the objects ready to delete.
    void ProcessDeleteRes();
    const std::vector<NiObjectPtr>& GetModelReleaseList() const { return m_modelReleaseList; }
    const std::vector<NiActorManagerPtr>& GetActorManagerReleaseList() const { return m_actorManagerReleaseList; }

    uint32_t GetObjectCount() const { return m_objectCount; }
    void SetObjectCount(uint32_t count) { m_objectCount = count; }
    int32_t GetLastPlayerMessage() const { return m_lastPlayerMessage; }

private:
    CGameWorld();
    ~CGameWorld() override;
    void RecordMessage(uint64_t objectId, int32_t message, int64_t arg1, int64_t arg2);
    // Records the message as sent to the object of the id (nothing for an id out of sight); the
    // services deliver it themselves with the record the object reads.
    void RecordObjectMessage(uint64_t objectId, int32_t message, int64_t arg1 = 0, int64_t arg2 = 0);
    // After the player's own skill or item use: the windows that show its points read them again.
    void RefreshPlayerPointWindows();
    void CreateEntityThreadLoaders();
    // How many entity loaders the hand-over uses (from the processor count) and the first one's turn.
    void SetEntityLoaderCount();
    // Kept only while recording: the arguments are copied then, and nothing is made otherwise.
    void RecordCall(const char* call, uint64_t objectId, std::initializer_list<int64_t> args);
    // The object a service addresses: the local player for the player's id, else the listed
    // object of the id; null without one.
    CGameBaseObject* FindServiceTarget(uint64_t objectId) const;
    // Delivers the message to the object of the id and returns its answer; 0 without an object,
    // and a debug line when the id is not in sight at all.
    intptr_t DeliverToObject(uint64_t objectId, CEntity* sender, int32_t message, intptr_t arg1, intptr_t arg2);

    // The world object made for the id (none without the engine), and the set-up messages it
    // gets (recorded, and delivered with their values).
    CGameObject* CreateCharacterForId(const SMakeObjectInfo& info, bool npc);
    // One result record on its target; atPosition for the results of a skill used at a place.
    void ApplyResult(uint64_t casterId, int32_t skillId, const SApplyResult& result, bool atPosition,
                     int32_t& hitIndex);
    void ApplyResultHp(uint64_t casterId, int32_t skillId, const SApplyResult& result, bool atPosition,
                       int32_t hitIndex);
    void ApplyResultInsertBuff(const SApplyResult& result);
    void ApplyResultRemoveBuff(const SApplyResult& result);
    // The light camera shake at the hit time of the local player's skill animation for that hit.
    void QueuePlayerSkillShake(uint64_t casterId, int32_t skillId, int32_t hitIndex);
    void ApplySkillResults(uint64_t casterId, int32_t skillId, uint32_t varSize, const uint8_t* records,
                           bool atPosition);
    // A weapon attack's result (packet 306) for one hand or two: the hit times from the attack
    // tables, the camera shake, the damage at once, the delayed window refreshes, and message 22
    // or 23 to the attacker from the target (GameWorldActions.cpp).
    void ApplyAttackHits(uint64_t attackerId, uint64_t targetId, const SWeaponHit* hits, int32_t hands, float speed,
                         int32_t playMotion, uint8_t detailKind, uint8_t hasDelay, uint32_t delay);
    void SendSetupMessages(uint64_t objectId, const SMakeObjectInfo& info);
    std::map<uint64_t, SWorldObject> m_objects;
    // Name -> id of the characters in sight; an entry goes only with its own id.
    std::map<std::string, uint64_t> m_idsByName;
    std::map<uint64_t, SMoveRecord> m_lastMoves;
    std::map<uint64_t, SStopRecord> m_lastStops;
    std::map<uint64_t, SServerKnockRecord> m_lastKnocks;
    std::map<uint64_t, int32_t> m_relations;
    std::map<int32_t, bool> m_playerQueryAnswers;
    uint64_t m_nextPlacedObjectId = 0xFFFF000000000001ull;
    SWorldObject m_player;
    std::array<int32_t, 4> m_mapBgms{{-1, -1, -1, -1}};
    std::unique_ptr<CSeamlessWorld3X3Division> m_pSeamlessWorld;
    bool m_bRecording = false;
    std::vector<SEntityMessageRecord> m_entityMessages;
    std::vector<SWorldCallRecord> m_calls;

    CWorldFrameServices* m_pFrameServices = nullptr;
    CCamera* m_pCamera = nullptr;
    uint32_t m_frameCount = 0;
    bool m_bMouseOverUI = false;
    uint32_t m_objectCount = 0;
    int32_t m_lastPlayerMessage = -1;
    std::vector<std::pair<int64_t, int32_t>> m_removedEffects;
    std::vector<std::pair<int32_t, uint8_t>> m_nameRequests;
    int32_t m_helmetPackets = 0;
    CCollisionManager m_collisionManager;
    // Darkens what the shadow volumes marked in the stencil; made with the first drawn frame.
    std::unique_ptr<CStencilShadowWrapper> m_spStencilShadow;
    // ---- camera processing (GameWorldCamera.cpp)
    bool m_bCameraDragStarted = false;
    bool m_bCameraTurning = false;
    SFreeCamera m_freeCamera;
    int32_t m_cameraDragX = 0;
    int32_t m_cameraDragY = 0;
    float m_fCameraExtraHeight = 0.0f;
    float m_fKeepAliveTime = 0.0f;
    // ---- end of camera processing
    // The id of an object without one in the object list.
    static constexpr uint64_t NO_OBJECT_ID = ~0ull;
    GameObjectList m_gameObjectList;
    // Moves whenever an object leaves m_gameObjectList (the object pass asks the list again only
    // after one has).
    uint64_t m_objectListDrops = 0;
    // The object list's entries in its order, kept beside it for the object pass, which walks
    // every object every frame (a walk over the list's nodes reaches each through memory of its
    // own): an entry whose object left stays marked until the pass takes the order, and objects
    // added since wait in m_objectOrderAdded to join it in their places then.
    struct SListedObject
    {
        CGameBaseObject* object;
        uint64_t id;
        bool gone;
    };
    std::vector<SListedObject> m_objectOrder;
    std::vector<SListedObject> m_objectOrderAdded;
    std::vector<SListedObject> m_objectOrderMerged;
    size_t m_objectOrderGone = 0;
    static bool ListedBefore(const SListedObject& a, const SListedObject& b);
    // The live entry of an object in an order kept sorted by object (null when there is none).
    static SListedObject* FindListed(std::vector<SListedObject>& order, CGameBaseObject* object);
    void KeepObjectOrderAdded(CGameBaseObject* object, uint64_t id, bool newEntry);
    void KeepObjectOrderDropped(CGameBaseObject* object);
    // The kept order as the list stands: the added objects placed, the entries of those that left
    // taken out.
    const std::vector<SListedObject>& TakeObjectOrder();
    // The live objects of m_gameObjectList that have an id, by id: kept with the list by
    // AddGameObject, DropFromObjectList and DeleteAllGameObjects.
    std::unordered_map<uint64_t, CGameBaseObject*> m_gameObjectsById;
    std::vector<CGameBaseObject*> m_removedObjectList;
    std::vector<CGameBaseObject*> m_deleteReadyList;
    struct SPendingThreadLoad
    {
        CEntityLoadNotifyTarget* target;
        uint32_t requestTime;
    };
    bool CancelPendingThreadLoad(uint64_t loadId);
    // With the load semaphore held.
    void CancelRequestedThreadLoad(uint64_t loadId);
    // By load id, oldest first; guarded by its own lock (owners cancel from the unload thread).
    std::map<uint64_t, SPendingThreadLoad> m_threadLoadPendingQueue;
    CRITICAL_SECTION m_threadLoadPendingLock;
    // By load id; guarded by the load semaphore.
    std::map<uint64_t, CEntityLoadNotifyTarget*> m_threadLoadRequestQueue;
    HANDLE m_hThreadLoadSemaphore = nullptr;
    std::array<std::unique_ptr<CEntityThreadLoader>, MAX_ENTITY_THREAD_LOADERS> m_entityThreadLoaders;
    int32_t m_numEntityThreadLoader = 1;
    // The loader the last request went to; starts at the count, so the first goes to loader 0.
    int32_t m_nextEntityThreadLoader = 0;
    CGameObject* m_pPlayer = nullptr;
    bool m_bMoveDestination = false;
    bool m_bWaterLevel = false;
    float m_waterLevel = 0.0f;
    std::vector<NiActorManagerPtr> m_actorManagerReleaseList;
    std::vector<NiObjectPtr> m_modelReleaseList;
    bool m_bDeleteResTurn = false;
    CUnloadThread m_unloadThread;
    // ---- map loading (GameWorldMap.cpp)
    // Joins a pre-load thread left running by a stalled wait.
    void JoinPreLoadThread();
    void LoadArea(const char* mapName, const char* worldInfoName, int32_t areaIndex);
    CWorldInfo m_worldInfo;
    CAreaInfo m_areaInfo;
    SPreLoadJob m_preLoadJob;
    HANDLE m_hPreLoadThread = nullptr;
    NiPoint3 m_loaderReferencePoint{0.0f, 0.0f, 0.0f};
    uint32_t m_loadStallTimeout = LOAD_STALL_TIMEOUT;
    // ---- end of map loading
    // ---- time of day (GameWorldTimeOfDay.cpp)
    std::unique_ptr<CSkyManager> m_skyManager;
    std::unique_ptr<CBackGroundParam> m_pBorderBackground;
    NiColorA m_borderLightColour{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bTimeOfDayStarted = false;
    bool m_bBorderBlendActive = false;
    uint32_t m_lastTimeOfDayUpdate = 0;
    // ---- end of time of day

    static CGameWorld* ms_gameWorld;
};
