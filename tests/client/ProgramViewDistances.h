#pragma once
// The view distances a case that runs the program leaves behind: its start-up sets the camera's
// range and the world's pass distances for the game's view-distance preset, process-wide. The
// case-start resets put back the values the process began with.
#include "client/render/Camera.h"
#include "client/render/RenderServices.h"
#include "client/streaming/StreamingServices.h"
#include "client/terrain/TerrainServices.h"

struct SProgramViewDistances
{
    SRenderDistances render;
    SWorldPassDistances passes;
    float maxCameraDistance = 0.0f;
    float minCameraDistance = 0.0f;
    float terrainFarDistance = 0.0f;

    static SProgramViewDistances Current()
    {
        SProgramViewDistances now;
        now.render = g_renderDistances;
        now.passes = g_worldPassDistances;
        now.maxCameraDistance = g_maxCameraDistance;
        now.minCameraDistance = g_minCameraDistance;
        now.terrainFarDistance = TerrainFarDistance;
        return now;
    }
    void Apply() const
    {
        g_renderDistances = render;
        g_worldPassDistances = passes;
        g_maxCameraDistance = maxCameraDistance;
        g_minCameraDistance = minCameraDistance;
        TerrainFarDistance = terrainFarDistance;
    }
};
