#include "client/terrain/TerrainServices.h"

#include "client/app/GameApp.h"
#include "client/tables/TableUtil.h"
#include "client/zip/ZipManager.h"

#include <tinyxml.h>

float TerrainFarDistance = 3000.0f;
bool CSkyDome::ms_bListLoaded = false;

namespace
{
bool g_lodTablesBuilt = false;
bool g_terrainStatics = false;
float g_terrainMipmapBias = 0.0f;
} // namespace

void BuildTerrainLodTables()
{
    KASSERT(!g_lodTablesBuilt);
    g_lodTablesBuilt = true;
}

void FreeTerrainLodTables()
{
    g_lodTablesBuilt = false;
}
bool AreTerrainLodTablesBuilt()
{
    return g_lodTablesBuilt;
}
void CreateTerrainStatics()
{
    g_terrainStatics = true;
}
void ReleaseTerrainStatics()
{
    g_terrainStatics = false;
}

void SetTerrainMipmapBias()
{
    if (CGameApp* app = CGameApp::Get())
        g_terrainMipmapBias = app->GetConfig().m_terrainMipmapBias;
}

float GetTerrainMipmapBias()
{
    return g_terrainMipmapBias;
}

void CSkyDome::LoadList()
{
    TiXmlDocument doc;
    ms_bListLoaded = CZipManager::Exists() && LoadTableDocument(doc, "xmls\\SkyDomeListInfo.xml");
}
