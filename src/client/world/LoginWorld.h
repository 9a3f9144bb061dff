#pragma once
// The login and character-selection scene.
#include <cstdint>

class CCamera;
class CRenderer;
class CWorldFrameServices;

class CLoginWorld
{
public:
    static void Create();
    static void Destroy();
    static bool Exists() { return ms_loginWorld != nullptr; }
    static CLoginWorld* Get();

    void LoadMap(int32_t slot, const char* mapName, const float lookAt[3], bool orthogonal, float longitude,
                 float latitude, float radius, float fov, int32_t lightType);
    // One login frame: clock, the interface and the scene drawn (or the device recovered),
    // attachments, sound, PreUpdate, PostUpdate, the mode-change step, then the game world's
    // load hand-over (the login scene's models load through it).
    void Update();
    void PreUpdate(float time, float delta);
    void PostUpdate(float time, float delta);
    void Render(CCamera* camera, CRenderer* renderer);
    // The login mode's network poll: not while a mode change is queued. A lost connection or a
    // protocol error shows the box of system message 0 or 1.
    void ProcessNetwork();
    // The services the frame calls; null restores the program's own.
    void SetFrameServices(CWorldFrameServices* services);

private:
    CLoginWorld();
    ~CLoginWorld() = default;

    CWorldFrameServices* m_pFrameServices;
    CCamera* m_pCurrentCamera = nullptr;
    float m_frameDelta = 0.0f;

    static CLoginWorld* ms_loginWorld;
};
