#pragma once
// The game world as the network code reaches it. Objects, models and rendering belong to the
// world subsystem; here the world keeps only what the zone-entry packets change.
#include <cstdint>

class CGameWorld
{
public:
    static void Create();
    static void Destroy();
    static CGameWorld* Get();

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
    uint32_t m_objectCount = 0;
    int32_t m_lastPlayerMessage = -1;
};
