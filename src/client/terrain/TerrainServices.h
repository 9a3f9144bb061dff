#pragma once
// What start-up and shut-down ask of the terrain and the sky: the shared terrain objects and the
// sky-dome list (the sector pool is CTerrainSectorBank, the index tables and the mip-map bias
// are CTerrain's).

void CreateTerrainStatics();
void ReleaseTerrainStatics();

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
