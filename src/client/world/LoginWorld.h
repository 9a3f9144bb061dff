#pragma once
// The login and character-selection scene.
#include <cstdint>

class CLoginWorld
{
public:
    static void Create();
    static void Destroy();
    static bool Exists() { return ms_loginWorld != nullptr; }
    static CLoginWorld* Get();

    void LoadMap(int32_t slot, const char* mapName, const float lookAt[3], bool orthogonal, float longitude,
                 float latitude, float radius, float fov, int32_t lightType);
    // One login frame; ends with the application's mode-change update.
    void Update();

private:
    CLoginWorld();
    ~CLoginWorld() = default;

    uint32_t m_lastTime;

    static CLoginWorld* ms_loginWorld;
};
