/*
 * Holds the terrain far distance, 3000 until a preset writes it, and a file-local flag set and
 * cleared by the start-up and shut-down calls.
 */
#include "client/terrain/TerrainServices.h"

#include "client/app/GameApp.h"
#include "client/tables/TableUtil.h"
#include "client/zip/ZipManager.h"

#include <tinyxml.h>

float TerrainFarDistance = 3000.0f;

namespace
{
bool g_terrainStatics = false;
} // namespace

void CreateTerrainStatics()
{
    g_terrainStatics = true;
}
void ReleaseTerrainStatics()
{
    g_terrainStatics = false;
}
