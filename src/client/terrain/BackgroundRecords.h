#pragma once
// The records of a section map's background parameters: sun scattering, clouds, silhouettes,
// lightmap colour, fog and the three kinds of light, each with its defaults, its XML reader
// and writer, a linear blend, and the global shader constants the current copy publishes.
//
// Values come from the section maps' documents: a number that is not finite is reported and
// the field keeps its value.
#include "engine/main/NiPoint2.h"

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

// One global shader constant as a publisher sends it.
struct SShaderConstant
{
    std::string name;
    std::vector<uint8_t> bytes;
};
typedef std::vector<SShaderConstant> ShaderConstantList;
// Sends every constant of the list, in order (names no shader registered change nothing).
void PublishShaderConstants(const ShaderConstantList& constants);

struct SColor3
{
    float r, g, b;
};

struct SSunScatterRecord
{
    SColor3 sunColor = {1.0f, 1.0f, 1.0f};
    SColor3 hgRsMs = {0.98f, 0.06f, 0.001f};
    SColor3 isEsRp = {0.27f, 1.33f, 0.1f};

    void Read(int32_t revision, const TiXmlElement* element);
    void Write(TiXmlElement* element) const;
    void Blend(float w, const SSunScatterRecord& a, const SSunScatterRecord& b);
};

struct SCloudRecord
{
    NiPoint2 cloud1Speed{1.0f, 1.0f};
    NiPoint2 cloud2Speed{1.0f, 1.0f};
    float cloud1Segment = 1.0f;
    float cloud2Segment = 1.0f;
    float starSegment = 1.0f;
    float farCloudSpeedFactor = 1.0f;
    float farCloudSegment = 1.0f;
    SColor3 cloudColor = {1.0f, 1.0f, 1.0f};
    SColor3 farCloudColor = {1.0f, 1.0f, 1.0f};
    float cloud1Alpha = 1.0f;
    float cloud2Alpha = 1.0f;
    float farCloudAlpha = 1.0f;

    // The sky dome's moving offsets and their base speeds.
    struct SOffsets
    {
        NiPoint2 cloud1{0.0f, 0.0f};
        NiPoint2 cloud2{0.0f, 0.0f};
        float farCloudX = 0.0f;
        NiPoint2 star{0.0f, 0.0f};
    };

    void Read(int32_t revision, const TiXmlElement* element);
    void Write(TiXmlElement* element) const;
    void Blend(float w, const SCloudRecord& a, const SCloudRecord& b);
    void CollectConstants(ShaderConstantList& out) const;
    // To the list, or without one straight to the shaders.
    void AddConstants(ShaderConstantList* out) const;
    void PublishConstants() const;
    // Moves the offsets by dt; the constants of the offsets go to out (and are published).
    void AdvanceCloudOffsets(float dt, SOffsets& offsets, const SOffsets& base,
                             ShaderConstantList* out = nullptr) const;
};

struct SSilhouetteRecord
{
    SColor3 color = {0.0f, 0.0f, 1.0f};
    float furriness = 10.0f;
    float sheen = 0.6f;
    float start = 600.0f;
    float end = 1200.0f;
    float terrainFurriness = 10.0f;
    float terrainSheen = 0.6f;
    float skinFurriness = 10.0f;
    float skinSheen = 0.6f;

    void Read(int32_t revision, const TiXmlElement* element);
    void Write(TiXmlElement* element) const;
    void Blend(float w, const SSilhouetteRecord& a, const SSilhouetteRecord& b);
    void CollectConstants(ShaderConstantList& out) const;
    // To the list, or without one straight to the shaders.
    void AddConstants(ShaderConstantList* out) const;
    void PublishConstants() const;
};

struct SLightmapColorRecord
{
    SColor3 color = {1.0f, 1.0f, 1.0f};

    void Read(int32_t revision, const TiXmlElement* element);
    void Write(TiXmlElement* element) const;
    void Blend(float w, const SLightmapColorRecord& a, const SLightmapColorRecord& b);
    void CollectConstants(ShaderConstantList& out) const;
    // To the list, or without one straight to the shaders.
    void AddConstants(ShaderConstantList* out) const;
    void PublishConstants() const;
};

struct SBackGroundParamRecord
{
    SSunScatterRecord sun;
    SCloudRecord cloud;
    SSilhouetteRecord silhouette;
    SLightmapColorRecord lightmap;
    int32_t bgm = 0;

    // Sun, cloud, silhouette and lightmap colour from the one "BackGroundParam" element.
    void Read(int32_t revision, const TiXmlElement* element);
    void Write(TiXmlElement* element) const;
    // "bgm" on the time-of-day element, from revision 11.
    void ReadBgm(int32_t revision, const TiXmlElement* timeOfDay);
    void WriteBgm(TiXmlElement* timeOfDay) const;
    // Every numeric field but bgm, which stays.
    void Blend(float w, const SBackGroundParamRecord& a, const SBackGroundParamRecord& b);
};

struct SFogRecord
{
    SColor3 fogColor = {0.5f, 0.5f, 0.5f};
    float fogDepth = 1.0f;
    float nearAdjust = 0.0f;
    float skyFogLow = 0.0f;
    SColor3 skyColor = {0.6f, 0.3f, 0.1f};
    SColor3 skyFogColor = {1.0f, 0.0f, 0.0f};
    SColor3 skyFogColor1 = {0.0f, 1.0f, 0.0f};
    SColor3 skyFogColor2 = {0.0f, 0.0f, 1.0f};
    float skyFogHigh = 6000.0f;
    float skyFogHigh1 = 4000.0f;
    float skyFogHigh2 = 2000.0f;

    void Read(int32_t revision, const TiXmlElement* element);
    void Write(TiXmlElement* element) const;
    void Blend(float w, const SFogRecord& a, const SFogRecord& b);
    void CollectConstants(ShaderConstantList& out) const;
    // To the list, or without one straight to the shaders.
    void AddConstants(ShaderConstantList* out) const;
    void PublishConstants() const;
};

struct SCharacterLightRecord
{
    SColor3 ambient = {0.0f, 0.0f, 0.0f};
    SColor3 diffuse = {0.0f, 0.0f, 0.0f};

    // From revision 1; tells which of the two attributes were there.
    void Read(int32_t revision, const TiXmlElement* element, bool& hasAmbient, bool& hasDiffuse);
    void Write(TiXmlElement* element) const;
    void Blend(float w, const SCharacterLightRecord& a, const SCharacterLightRecord& b);
};

struct SStepLightRecord
{
    SColor3 ambient = {0.0f, 0.0f, 0.0f};
    SColor3 diffuse = {0.0f, 0.0f, 0.0f};
    SColor3 specular = {0.0f, 0.0f, 0.0f};
    float dimmer = 0.0f;
    std::string name;

    void Read(int32_t revision, const TiXmlElement* element);
    void Write(TiXmlElement* element) const;
    void Blend(float w, const SStepLightRecord& a, const SStepLightRecord& b);
};

struct SAmbientLightRecord
{
    SColor3 ambient = {0.0f, 0.0f, 0.0f};
    float dimmer = 0.0f;
    std::string name;

    void Read(int32_t revision, const TiXmlElement* element);
    void Write(TiXmlElement* element) const;
    void Blend(float w, const SAmbientLightRecord& a, const SAmbientLightRecord& b);
};
