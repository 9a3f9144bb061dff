#pragma once
// The sky-dome list "xmls\SkyDomeListInfo.xml": per dome its scene file and, for up to three
// strip meshes by render order, the shader effects of the normal and the under-water dome and
// up to two textures. Read once on the start-up pre-load thread, read-only afterwards.
#include <cstdint>
#include <string>
#include <vector>

class NiColor;

struct SSkyMeshInfo
{
    int32_t renderOrder = 0;
    int32_t textureCount = 0; // 0 to 2
    bool enable = false;
    std::string meshName;
    std::string skyEffectName;
    std::string waterEffectName;
    struct STexture
    {
        std::string name;
        int32_t clampMode = 0; // the texture-coordinate set the texture is drawn with
    } textures[2];
};

struct SSkyDomeInfo
{
    int32_t id = 0;
    int32_t meshCount = 0; // at most 3
    std::string name;
    SSkyMeshInfo meshes[3];
};

// Fills the list from the file (the list stays empty without it); tests may call it again.
void LoadSkyDomeList();
void ClearSkyDomeList();
const std::vector<SSkyDomeInfo>& GetSkyDomeList();
bool GetSkyDomeFileName(int32_t id, std::string& name);
// The record of the named mesh of dome id; the effect is the sky's or the water's.
bool GetSkyMeshInfo(int32_t id, const char* meshName, int32_t& renderOrder, std::string& effect, int32_t& textureCount,
                    SSkyMeshInfo::STexture textures[2]);
bool GetWaterMeshInfo(int32_t id, const char* meshName, int32_t& renderOrder, std::string& effect,
                      int32_t& textureCount, SSkyMeshInfo::STexture textures[2]);

// The process-wide terrain fog colour, published as "TerrainFogColor".
void SetTerrainFogColor(const NiColor& color);
const NiColor& GetTerrainFogColor();
