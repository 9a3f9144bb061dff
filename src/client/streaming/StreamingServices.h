#pragma once
// What start-up and shut-down ask of the world streaming: the thread pool, the global
// map-load lock, the attachment manager and the loader threads that must end first.
#include "client/streaming/AttachMgr.h"
#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "client/util/Singleton.h"
#include "platform/os/Sync.h"

class CThreadPool : public TSingleton<CThreadPool>
{};

class CThreadLoader
{
public:
    // Waits until every streaming loader thread has ended.
    static void WaitingForThreadExit();
};

// Distances of the world's render passes, written by the view-distance presets.
struct SWorldPassDistances
{
    float nearPlane = 3.0f;
    float farPlane = 3000.0f;
    float nearest = 3000.0f;
    float grass = 3000.0f;
    float nearPass = 3000.0f;
    float middle = 3000.0f;
    float farPass = 3000.0f;
    float farthest = 3000.0f;
    float farTerrainNear = 2650.0f;
    float farTerrainFar = 4120.0f;
};
extern SWorldPassDistances g_worldPassDistances;

// The section maps' drawing switches from the configuration: collision volumes, wire
// frame and alpha blending of their objects.
struct SSectionMapSwitches
{
    bool renderABV = false;
    bool wireframe = false;
    bool enableAlpha = false;
};
extern SSectionMapSwitches g_sectionMapSwitches;
