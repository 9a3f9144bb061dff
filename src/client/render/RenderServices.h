#pragma once
// The render layer's start-up services: the caches and palettes, the engine file hooks, the
// image converter switches and the shader libraries, and the distance settings the
// view-distance presets write. Only what start-up and shut-down ask of them is here; drawing is
// the renderer's.
#include "client/render/ImageConverter.h"
#include "client/render/ModelResMgr.h"
#include "client/render/SearchPath.h"
#include "client/render/ShaderHelper.h"
#include "client/render/TexturePalette.h"
#include "client/render/TextureUtil.h"
#include "client/util/Singleton.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The engine file layer reads through the archives: ZFileCreateHook and ZFileAccessHook
// (ZFile.h) become the engine's file hooks. Called once the archives are registered.
void InstallZFileHooks();
bool AreZFileHooksInstalled();

// The name-index table of the render layer.
void ClearNameIndexTable();

// Settings written by the view-distance presets.
struct SRenderDistances
{
    float maxCameraDistance = 2500.0f;
    float minCameraDistance = 3.5f;
    float cameraNear = 3.0f;
    float cameraFar = 3000.0f;
};
extern SRenderDistances g_renderDistances;
// The range of the far-terrain pass.
constexpr float FAR_TERRAIN_RANGE = 5120.0f;
