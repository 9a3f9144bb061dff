#pragma once
// The game world: map loading and the per-frame update of the game scene.
#include <cstdint>

class CGameWorld
{
public:
    static void Create();
    static void Destroy();
    static CGameWorld* Get();

    // Loads a map, or the seamless world named by worldInfoName, and places the player.
    void LoadMap(const char* mapName, const float startPos[3], const char* worldInfoName, int32_t areaIndex);
    // One whole game frame; ends with the application's mode-change update.
    void Update();
    void Clear();

private:
    CGameWorld();
    ~CGameWorld() = default;

    uint32_t m_lastTime;

    static CGameWorld* ms_gameWorld;
};
