#pragma once
// The game world: map loading, the per-frame update of the game scene, and what the zone-entry
// packets change in it.
#include <cstdint>

class CGameWorld
{
public:
    // Registers "CGameWorld" and its class id with the entity class factory.
    static void RegisterClass();
    static constexpr int32_t CLASS_ID = 1;
    static void Create();
    static void Destroy();
    static CGameWorld* Get();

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

    uint32_t GetObjectCount() const { return m_objectCount; }
    void SetObjectCount(uint32_t count) { m_objectCount = count; }
    int32_t GetLastPlayerMessage() const { return m_lastPlayerMessage; }

private:
    CGameWorld();
    ~CGameWorld() = default;

    uint32_t m_lastTime;
    uint32_t m_objectCount = 0;
    int32_t m_lastPlayerMessage = -1;

    static CGameWorld* ms_gameWorld;
};
