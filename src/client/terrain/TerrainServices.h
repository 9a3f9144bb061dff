#pragma once
// What start-up and shut-down ask of the terrain: the shared terrain objects (the sky-dome list
// is SkyDomeList.h's, the sector pool is CTerrainSectorBank, the index tables and the mip-map
// bias are CTerrain's).

void CreateTerrainStatics();
void ReleaseTerrainStatics();

// The terrain far distance, written by the view-distance presets.
extern float TerrainFarDistance;
