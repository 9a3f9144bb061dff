#pragma once
// The background models a section map places: the records of a model-instance info file
// (magic "Mdi", versions 1.0 to 2.0, older records converted to the 2.0 form) or of the
// description's inline list.
#include "client/streaming/SVersion.h"

#include <cstdint>
#include <string>
#include <vector>

// Culling types: the scene layer and treatment of a background model.
enum ECullingType : uint8_t
{
    CULLING_TYPE_GRASS = 0,
    CULLING_TYPE_NEAR = 1,
    CULLING_TYPE_MIDDLE = 2,
    CULLING_TYPE_FAR = 3,
    CULLING_TYPE_FARTHEST = 4,
    CULLING_TYPE_NEAREST = 5,
    CULLING_TYPE_WATER = 6,
    CULLING_TYPE_PLACED_FAR = 7,
    CULLING_TYPE_LAST = 8
};

// Background model types.
enum EBgModelType : uint8_t
{
    BG_MODEL_TYPE_NORMAL = 0,
    BG_MODEL_TYPE_WATER = 1,
    BG_MODEL_TYPE_EFFECT = 2,
    BG_MODEL_TYPE_LAST = 3
};

struct SModelInstanceInfo
{
    // Flag bits of bft.
    enum
    {
        BIT_POLYGON_PICK = 0,
        BIT_STATIC_VERTEX_LIGHTING = 1,
        BIT_APPLY_FOG = 2,
        BIT_UPDATE_CONTROLLER = 3,
        BIT_RESERVED = 4,
        BIT_APPLY_SILHOUETTE = 5,
        BIT_DISABLE_PORTAL_CULLING = 6,
        BIT_DISABLE_VERTEX_COLOR = 7
    };
    // Flag bit of bft2.
    enum
    {
        BIT2_ALPHA_APPEARANCE = 0
    };

    std::string name;
    std::string resName;
    std::string relativeDir;
    std::string textureChangeInfoFile;
    float pos[3] = {0, 0, 0};
    float rot[4] = {0, 0, 0, 0}; // angle in radians, then the axis
    float scale = 1.0f;
    float niBoundDeltaPos[3] = {0, 0, 0};
    float niBoundRadius = 0.0f;
    int32_t inTheLightmapShadow = 0;
    uint8_t cullingType = 0;
    uint8_t water = 0;
    uint8_t bft = 0;
    uint8_t bft2 = 0;

    bool GetBit(uint32_t bit) const;
    bool GetBit2(uint32_t bit) const;
    void SetBit(uint32_t bit, bool set);
    void SetBit2(uint32_t bit, bool set);
};

class CModelInstanceInfos
{
public:
    static const SVersion ms_version; // 2.0

    ~CModelInstanceInfos() = default;

    // Reads a model-instance info file (a full path) in place of the list. Damage is reported
    // once on the debug output: the records read whole so far stay, the rest is dropped.
    void Load(const char* fileName);
    // The same over a file image already in memory (the name is for the report).
    void Parse(const std::vector<uint8_t>& bytes, const char* fileName);

    uint32_t GetNumModelInstanceInfo() const { return static_cast<uint32_t>(m_modelInstanceInfos.size()); }
    // The record at index; an index past the end is reported and answers an empty record.
    const SModelInstanceInfo& GetModelInstanceInfo(uint32_t index) const;

    std::vector<SModelInstanceInfo> m_modelInstanceInfos;
};
