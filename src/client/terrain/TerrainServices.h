#pragma once
// What start-up and shut-down ask of the terrain and the sky: the sector bank, the
// level-of-detail index tables, the shared terrain objects, the mip-map bias constant and the
// sky-dome list.
#include "client/util/Singleton.h"

class CTerrainSectorBank : public TSingleton<CTerrainSectorBank>
{};

void BuildTerrainLodTables();
void FreeTerrainLodTables();
bool AreTerrainLodTablesBuilt();
void CreateTerrainStatics();
void ReleaseTerrainStatics();
// Sets the terrain shaders' "terrainMipmapBias" from the configuration.
void SetTerrainMipmapBias();
float GetTerrainMipmapBias();

// The terrain far distance, written by the view-distance presets.
extern float TerrainFarDistance;

class CSkyDome
{
public:
    // Reads "xmls\SkyDomeListInfo.xml" into the static sky-dome list.
    static void LoadList();
    static bool IsListLoaded() { return ms_bListLoaded; }

private:
    static bool ms_bListLoaded;
};
