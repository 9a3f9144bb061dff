#pragma once
// The game world: map loading, the per-frame update of the game scene, and what the zone-entry
// packets change in it.
#include "engine/main/NiPoint3.h"

#include <cstdint>
#include <map>
#include <vector>

class CGameWorld
{
public:
    // Registers "CGameWorld" and its class id with the entity class factory.
    static void RegisterClass();
    static constexpr int32_t CLASS_ID = 1;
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

    // Loads a map, or the seamless world named by worldInfoName, and places the player.
    void LoadMap(const char* mapName, const float startPos[3], const char* worldInfoName, int32_t areaIndex);
    // One whole game frame; ends with the application's mode-change update.
    void Update();
    void Clear();

    // Removes every object listed in the world's object map.
    void RemoveAllObjects();
    // Starts again the effects of the player's buffs on the player object.
    void ReapplyPlayerBuffEffects();
    // Restarts the remaining cool times of learned skills.
    void RestoreSkillCoolTimes();
    // Entity message 89 (mount, with the ride) or 90 (dismount) to the object.
    void SendMountMessage(uint64_t objectId, bool mount, int32_t rideId = 0);
    // An entity message to the player object.
    void SendMessageToPlayer(int32_t message, intptr_t arg1, intptr_t arg2);

    // The player's position, and the position of the player's target; (0, 0, 0) without them.
    const NiPoint3* GetPlayerPosition() const;
    const NiPoint3* GetTargetPosition() const;
    void SetPlayerPosition(const NiPoint3& position);
    void SetTargetPosition(const NiPoint3* position);
    // Removes the visual effect attached under the slot (-1: nothing).
    void RemoveObjectEffect(int64_t objectId, int32_t effectSlot);
    // Attaches the buff's effect; the slot the object took, -1 when the object is not in sight.
    int32_t AttachBuffEffect(int64_t objectId, int32_t buffTypeId, int32_t proposedSlot);
    // Floating names: of one object, and of every object of a kind (0 monster, 1 villager,
    // 4 merchant, 6 player character).
    void ShowObjectName(int64_t objectId, uint8_t show);
    void ShowNamesOfKind(int32_t kind, uint8_t show);
    // Entity message 201 to the player and its interface copy, then packet 198 to the server.
    void SetPlayerHelmetShown(uint8_t show);
    // What the world was asked to do for the game state, for tests until the objects exist.
    const std::vector<std::pair<int64_t, int32_t>>& GetRemovedEffects() const { return m_removedEffects; }
    const std::vector<std::pair<int32_t, uint8_t>>& GetNameRequests() const { return m_nameRequests; }
    int32_t GetHelmetPacketCount() const { return m_helmetPackets; }

    uint32_t GetObjectCount() const { return m_objectCount; }
    void SetObjectCount(uint32_t count) { m_objectCount = count; }
    int32_t GetLastPlayerMessage() const { return m_lastPlayerMessage; }

private:
    CGameWorld();
    ~CGameWorld() = default;

    uint32_t m_lastTime;
    uint32_t m_objectCount = 0;
    int32_t m_lastPlayerMessage = -1;
    NiPoint3 m_playerPosition;
    NiPoint3 m_targetPosition;
    bool m_bHasTarget = false;
    std::vector<std::pair<int64_t, int32_t>> m_removedEffects;
    std::vector<std::pair<int32_t, uint8_t>> m_nameRequests;
    int32_t m_helmetPackets = 0;

    static CGameWorld* ms_gameWorld;
};
