#pragma once
// One of the nine far-terrain maps around the camera: its far terrain read on a one-shot load
// thread, and a one-shot quit thread that waits for the load to end and deletes the map. The
// world never deletes a map it has requested; it quits it and forgets it.
#include "client/terrain/FarTerrain.h"
#include "engine/main/NiPoint3.h"
#include "platform/os/Sync.h"

#include <atomic>
#include <string>

class CFarTerrainMap;
class NiCamera;

class CFarTerrainMapThreadLoader
{
public:
    // Thread creation is tried this many times; then the map ends without its terrain.
    static constexpr int MAX_CREATE_ATTEMPTS = 8;

    explicit CFarTerrainMapThreadLoader(CFarTerrainMap* owner) : m_pOwner(owner) {}
    CFarTerrainMapThreadLoader(const CFarTerrainMapThreadLoader&) = delete;
    CFarTerrainMapThreadLoader& operator=(const CFarTerrainMapThreadLoader&) = delete;

    bool StartLoadThread();
    bool StartQuitThread();
    void LoadMap();
    void QuitThread();

    // Main thread, every frame: closes the handles of threads that have ended, and deletes the
    // maps whose quit thread could not be made once their load has ended.
    static void CloseEndedThreads();
    // Main thread, at shutdown after every map was quit: waits for every thread and closes it.
    static void WaitingForThreadExit();
    static size_t GetThreadCount();

private:
    HANDLE StartThread(HANDLE& handle, LPTHREAD_START_ROUTINE body, const char* what);

    CFarTerrainMap* m_pOwner;
    HANDLE m_hLoadThread = nullptr;
    HANDLE m_hQuitThread = nullptr;
};

class CFarTerrainMap
{
public:
    CFarTerrainMap() : m_loader(this) {}
    CFarTerrainMap(const CFarTerrainMap&) = delete;
    CFarTerrainMap& operator=(const CFarTerrainMap&) = delete;

    void RequestLoad(const char* mapName, const NiPoint3& pos);
    // After this call the map belongs to its quit thread.
    void Quit();
    bool IsLoadFinished() const { return m_bLoadFinished.load(std::memory_order_acquire); }
    void Update(float frameTime, NiCamera* camera);
    CFarTerrain& GetFarTerrain() { return m_terrain; }
    void SetAlternateShader(bool alternate) { m_bAlternateShader = alternate; }
    bool IsAlternateShader() const { return m_bAlternateShader; }
    const std::string& GetFarTerrainFileName() const { return m_farTerrainFileName; }

    // Loader thread.
    void Load();
    void SetLoadFinished() { m_bLoadFinished.store(true, std::memory_order_release); }

private:
    friend class CFarTerrainMapThreadLoader;
    ~CFarTerrainMap() = default;

    std::atomic<bool> m_bLoadFinished{false};
    std::string m_mapName;
    NiPoint3 m_pos{0.0f, 0.0f, 0.0f};
    CFarTerrain m_terrain;
    bool m_bAlternateShader = false;
    std::atomic<bool> m_bQuit{false};
    std::string m_farTerrainFileName;
    CFarTerrainMapThreadLoader m_loader;
};
