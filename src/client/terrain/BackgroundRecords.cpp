#include "client/terrain/BackgroundRecords.h"

#include "client/terrain/Terrain.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"

#include <cmath>
#include <cstring>

namespace
{

// Missing elements and bad numbers of the documents are reported on the debug output.
void BgReport(const char* what, const char* name)
{
    DebugTrace("Background parameters: %s \"%s\"", what, name);
}

bool BgReadFloat(const TiXmlElement* e, const char* name, float& out)
{
    float v = out;
    if (!e || !ReadXmlFloat(e, name, v))
        return false;
    if (!std::isfinite(v))
    {
        BgReport("a value that is not finite in", name);
        return true;
    }
    out = v;
    return true;
}

bool BgReadPair(const TiXmlElement* e, const char* name, NiPoint2& out)
{
    NiPoint2 v = out;
    if (!e || !ReadXmlFloat2(e, name, v.x, v.y))
        return false;
    if (!std::isfinite(v.x) || !std::isfinite(v.y))
    {
        BgReport("a value that is not finite in", name);
        return true;
    }
    out = v;
    return true;
}

bool BgReadColor(const TiXmlElement* e, const char* name, SColor3& out)
{
    SColor3 v = out;
    if (!e || !ReadXmlFloat3(e, name, v.r, v.g, v.b))
        return false;
    if (!std::isfinite(v.r) || !std::isfinite(v.g) || !std::isfinite(v.b))
    {
        BgReport("a value that is not finite in", name);
        return true;
    }
    out = v;
    return true;
}

void BgWriteColor(TiXmlElement* e, const char* name, const SColor3& c)
{
    WriteXmlFloat3(e, name, c.r, c.g, c.b);
}

float BgLerp(float w, float a, float b)
{
    return a + (b - a) * w;
}

NiPoint2 BgLerp(float w, const NiPoint2& a, const NiPoint2& b)
{
    return NiPoint2(BgLerp(w, a.x, b.x), BgLerp(w, a.y, b.y));
}

SColor3 BgLerp(float w, const SColor3& a, const SColor3& b)
{
    return {BgLerp(w, a.r, b.r), BgLerp(w, a.g, b.g), BgLerp(w, a.b, b.b)};
}

void BgAdd(ShaderConstantList& out, const char* name, const void* data, size_t size)
{
    SShaderConstant c;
    c.name = name;
    c.bytes.resize(size);
    std::memcpy(c.bytes.data(), data, size);
    out.push_back(std::move(c));
}

void BgAddFloat(ShaderConstantList& out, const char* name, float f)
{
    BgAdd(out, name, &f, 4);
}

void BgAddColor(ShaderConstantList& out, const char* name, const SColor3& c)
{
    const float v[3] = {c.r, c.g, c.b};
    BgAdd(out, name, v, 12);
}

void BgAddColorAlpha(ShaderConstantList& out, const char* name, const SColor3& c, float alpha)
{
    const float v[4] = {c.r * alpha, c.g * alpha, c.b * alpha, alpha};
    BgAdd(out, name, v, 16);
}

void BgAddPair(ShaderConstantList& out, const char* name, const NiPoint2& p)
{
    const float v[2] = {p.x, p.y};
    BgAdd(out, name, v, 8);
}

} // namespace

void PublishShaderConstants(const ShaderConstantList& constants)
{
    for (const SShaderConstant& c : constants)
        CTerrain::SetGlobalShaderConstant(c.name.c_str(), static_cast<uint32_t>(c.bytes.size()), c.bytes.data());
}

// ---- sun

void SSunScatterRecord::Read(int32_t revision, const TiXmlElement* e)
{
    if (revision < 1)
    {
        *this = SSunScatterRecord();
        return;
    }
    BgReadColor(e, "sunColor", sunColor);
    BgReadColor(e, "sunScatterHgRsMs", hgRsMs);
    BgReadColor(e, "sunScatterIsEsRp", isEsRp);
    if (revision == 1 && sunColor.r == 0.0f && sunColor.g == 0.0f && sunColor.b == 0.0f)
        sunColor = {1.0f, 1.0f, 1.0f};
}

void SSunScatterRecord::Write(TiXmlElement* e) const
{
    BgWriteColor(e, "sunColor", sunColor);
    BgWriteColor(e, "sunScatterHgRsMs", hgRsMs);
    BgWriteColor(e, "sunScatterIsEsRp", isEsRp);
}

void SSunScatterRecord::Blend(float w, const SSunScatterRecord& a, const SSunScatterRecord& b)
{
    sunColor = BgLerp(w, a.sunColor, b.sunColor);
    hgRsMs = BgLerp(w, a.hgRsMs, b.hgRsMs);
    isEsRp = BgLerp(w, a.isEsRp, b.isEsRp);
}

// ---- clouds

void SCloudRecord::Read(int32_t revision, const TiXmlElement* e)
{
    if (revision < 1)
    {
        *this = SCloudRecord();
        return;
    }
    BgReadPair(e, "cloud1Speed", cloud1Speed);
    BgReadPair(e, "cloud2Speed", cloud2Speed);
    BgReadFloat(e, "cloud1Segment", cloud1Segment);
    BgReadFloat(e, "cloud2Segment", cloud2Segment);
    BgReadFloat(e, "starSegment", starSegment);
    BgReadFloat(e, "FarCloudSegment", farCloudSegment);
    BgReadFloat(e, "FarCloundSpeedOffsetX", farCloudSpeedFactor);
    BgReadColor(e, "kCloudColor", cloudColor);
    BgReadColor(e, "kFarCloudColor", farCloudColor);
    BgReadFloat(e, "fCloud1Alpha", cloud1Alpha);
    BgReadFloat(e, "fCloud2Alpha", cloud2Alpha);
    BgReadFloat(e, "fFarCloudAlpha", farCloudAlpha);
}

void SCloudRecord::Write(TiXmlElement* e) const
{
    WriteXmlFloat2(e, "cloud1Speed", cloud1Speed.x, cloud1Speed.y);
    WriteXmlFloat2(e, "cloud2Speed", cloud2Speed.x, cloud2Speed.y);
    WriteXmlFloat(e, "cloud1Segment", cloud1Segment);
    WriteXmlFloat(e, "cloud2Segment", cloud2Segment);
    WriteXmlFloat(e, "starSegment", starSegment);
    WriteXmlFloat(e, "FarCloudSegment", farCloudSegment);
    WriteXmlFloat(e, "FarCloundSpeedOffsetX", farCloudSpeedFactor);
    BgWriteColor(e, "kCloudColor", cloudColor);
    BgWriteColor(e, "kFarCloudColor", farCloudColor);
    WriteXmlFloat(e, "fCloud1Alpha", cloud1Alpha);
    WriteXmlFloat(e, "fCloud2Alpha", cloud2Alpha);
    WriteXmlFloat(e, "fFarCloudAlpha", farCloudAlpha);
}

void SCloudRecord::Blend(float w, const SCloudRecord& a, const SCloudRecord& b)
{
    cloud1Speed = BgLerp(w, a.cloud1Speed, b.cloud1Speed);
    cloud2Speed = BgLerp(w, a.cloud2Speed, b.cloud2Speed);
    cloud1Segment = BgLerp(w, a.cloud1Segment, b.cloud1Segment);
    cloud2Segment = BgLerp(w, a.cloud2Segment, b.cloud2Segment);
    starSegment = BgLerp(w, a.starSegment, b.starSegment);
    farCloudSpeedFactor = BgLerp(w, a.farCloudSpeedFactor, b.farCloudSpeedFactor);
    farCloudSegment = BgLerp(w, a.farCloudSegment, b.farCloudSegment);
    cloudColor = BgLerp(w, a.cloudColor, b.cloudColor);
    farCloudColor = BgLerp(w, a.farCloudColor, b.farCloudColor);
    cloud1Alpha = BgLerp(w, a.cloud1Alpha, b.cloud1Alpha);
    cloud2Alpha = BgLerp(w, a.cloud2Alpha, b.cloud2Alpha);
    farCloudAlpha = BgLerp(w, a.farCloudAlpha, b.farCloudAlpha);
}

void SCloudRecord::CollectConstants(ShaderConstantList& out) const
{
    BgAddFloat(out, "fCloud1Segment", cloud1Segment);
    BgAddFloat(out, "fCloud2Segment", cloud2Segment);
    BgAddFloat(out, "fFarCloudSegment", farCloudSegment);
    BgAddFloat(out, "fStarSegment", starSegment);
    BgAddColorAlpha(out, "kCloudColor1", cloudColor, cloud1Alpha);
    BgAddColorAlpha(out, "kCloudColor2", cloudColor, cloud2Alpha);
    BgAddColorAlpha(out, "kFarCloudColor", farCloudColor, farCloudAlpha);
}

void SCloudRecord::PublishConstants() const
{
    ShaderConstantList list;
    CollectConstants(list);
    PublishShaderConstants(list);
}

void SCloudRecord::AdvanceCloudOffsets(float dt, SOffsets& offsets, const SOffsets& base, ShaderConstantList* out) const
{
    offsets.cloud1.x += dt * base.cloud1.x * cloud2Speed.x;
    offsets.cloud1.y += dt * base.cloud1.y * cloud2Speed.y;
    offsets.cloud2.x += dt * base.cloud2.x * cloud1Speed.x;
    offsets.cloud2.y += dt * base.cloud2.y * cloud1Speed.y;
    offsets.farCloudX += dt * base.farCloudX * farCloudSpeedFactor;
    offsets.star.x += dt * base.star.x;
    offsets.star.y += dt * base.star.y;
    ShaderConstantList list;
    BgAddPair(list, "Clound1SpeedOffset", offsets.cloud1);
    BgAddPair(list, "Clound2SpeedOffset", offsets.cloud2);
    BgAddFloat(list, "fFarCloundSpeedOffsetX", offsets.farCloudX);
    BgAddPair(list, "vStarMoveSpeedOffset", offsets.star);
    PublishShaderConstants(list);
    if (out)
        *out = std::move(list);
}

// ---- silhouettes

void SSilhouetteRecord::Read(int32_t revision, const TiXmlElement* e)
{
    if (revision < 1)
    {
        *this = SSilhouetteRecord();
        return;
    }
    if (!e)
    {
        BgReport("pCurNode: no element for", "silhouette");
        return;
    }
    BgReadColor(e, "silhouetteColor", color);
    BgReadFloat(e, "furriness", furriness);
    BgReadFloat(e, "sheen", sheen);
    BgReadFloat(e, "silhouetteStart", start);
    BgReadFloat(e, "silhouetteEnd", end);
    BgReadFloat(e, "terrainFurriness", terrainFurriness);
    BgReadFloat(e, "terrainSheen", terrainSheen);
    const bool oldNames = revision == 1 || revision == 2;
    if (!BgReadFloat(e, "skinFurriness", skinFurriness) && oldNames)
        BgReadFloat(e, "SkinFurriness", skinFurriness);
    if (!BgReadFloat(e, "skinSheen", skinSheen) && oldNames)
        BgReadFloat(e, "SkinSheen", skinSheen);
}

void SSilhouetteRecord::Write(TiXmlElement* e) const
{
    BgWriteColor(e, "silhouetteColor", color);
    WriteXmlFloat(e, "furriness", furriness);
    WriteXmlFloat(e, "sheen", sheen);
    WriteXmlFloat(e, "silhouetteStart", start);
    WriteXmlFloat(e, "silhouetteEnd", end);
    WriteXmlFloat(e, "terrainFurriness", terrainFurriness);
    WriteXmlFloat(e, "terrainSheen", terrainSheen);
    WriteXmlFloat(e, "skinFurriness", skinFurriness);
    WriteXmlFloat(e, "skinSheen", skinSheen);
}

void SSilhouetteRecord::Blend(float w, const SSilhouetteRecord& a, const SSilhouetteRecord& b)
{
    color = BgLerp(w, a.color, b.color);
    furriness = BgLerp(w, a.furriness, b.furriness);
    sheen = BgLerp(w, a.sheen, b.sheen);
    start = BgLerp(w, a.start, b.start);
    end = BgLerp(w, a.end, b.end);
    terrainFurriness = BgLerp(w, a.terrainFurriness, b.terrainFurriness);
    terrainSheen = BgLerp(w, a.terrainSheen, b.terrainSheen);
    skinFurriness = BgLerp(w, a.skinFurriness, b.skinFurriness);
    skinSheen = BgLerp(w, a.skinSheen, b.skinSheen);
}

void SSilhouetteRecord::CollectConstants(ShaderConstantList& out) const
{
    BgAddColor(out, "g_fSilhouetteColor", color);
    BgAddFloat(out, "furriness", furriness);
    BgAddFloat(out, "sheen", sheen);
    BgAddFloat(out, "g_fSilhouetteStart", start);
    BgAddFloat(out, "g_fSilhouetteEnd", end);
    BgAddFloat(out, "TerrainFurriness", terrainFurriness);
    BgAddFloat(out, "TerrainSheen", terrainSheen);
    BgAddFloat(out, "skinFurriness", skinFurriness);
    BgAddFloat(out, "skinSheen", skinSheen);
}

void SSilhouetteRecord::PublishConstants() const
{
    ShaderConstantList list;
    CollectConstants(list);
    PublishShaderConstants(list);
}

// ---- lightmap colour

void SLightmapColorRecord::Read(int32_t revision, const TiXmlElement* e)
{
    if (revision < 1)
        color = {1.0f, 1.0f, 1.0f};
    else
        BgReadColor(e, "LightmapColor", color);
}

void SLightmapColorRecord::Write(TiXmlElement* e) const
{
    BgWriteColor(e, "LightmapColor", color);
}

void SLightmapColorRecord::Blend(float w, const SLightmapColorRecord& a, const SLightmapColorRecord& b)
{
    color = BgLerp(w, a.color, b.color);
}

void SLightmapColorRecord::CollectConstants(ShaderConstantList& out) const
{
    BgAddColor(out, "g_lightmapColor", {2.0f * color.r, 2.0f * color.g, 2.0f * color.b});
}

void SLightmapColorRecord::PublishConstants() const
{
    ShaderConstantList list;
    CollectConstants(list);
    PublishShaderConstants(list);
}

// ---- the record of one time of day

void SBackGroundParamRecord::Read(int32_t revision, const TiXmlElement* e)
{
    sun.Read(revision, e);
    cloud.Read(revision, e);
    silhouette.Read(revision, e);
    lightmap.Read(revision, e);
}

void SBackGroundParamRecord::Write(TiXmlElement* e) const
{
    sun.Write(e);
    cloud.Write(e);
    silhouette.Write(e);
    lightmap.Write(e);
}

void SBackGroundParamRecord::ReadBgm(int32_t revision, const TiXmlElement* timeOfDay)
{
    if (revision < 11)
        return;
    if (!timeOfDay)
    {
        BgReport("pCurNode: no element for", "bgm");
        return;
    }
    if (!ReadXmlInt(timeOfDay, "bgm", bgm))
        BgReport("szName: no attribute", "bgm");
}

void SBackGroundParamRecord::WriteBgm(TiXmlElement* timeOfDay) const
{
    WriteXmlInt(timeOfDay, "bgm", bgm);
}

void SBackGroundParamRecord::Blend(float w, const SBackGroundParamRecord& a, const SBackGroundParamRecord& b)
{
    sun.Blend(w, a.sun, b.sun);
    cloud.Blend(w, a.cloud, b.cloud);
    silhouette.Blend(w, a.silhouette, b.silhouette);
    lightmap.Blend(w, a.lightmap, b.lightmap);
}

// ---- fog

void SFogRecord::Read(int32_t, const TiXmlElement* e)
{
    BgReadColor(e, "fogColor", fogColor);
    BgReadFloat(e, "fogDepth", fogDepth);
    BgReadFloat(e, "fNearAdjust", nearAdjust);
    BgReadColor(e, "SkyfogColor", skyFogColor);
    BgReadFloat(e, "SkyfogLow", skyFogLow);
    BgReadFloat(e, "SkyfogHigh", skyFogHigh);
    BgReadColor(e, "SkyfogColor1", skyFogColor1);
    BgReadColor(e, "SkyfogColor2", skyFogColor2);
    BgReadFloat(e, "SkyfogHigh1", skyFogHigh1);
    BgReadFloat(e, "SkyfogHigh2", skyFogHigh2);
    BgReadColor(e, "SkyColor", skyColor);
}

void SFogRecord::Write(TiXmlElement* e) const
{
    BgWriteColor(e, "fogColor", fogColor);
    WriteXmlFloat(e, "fogDepth", fogDepth);
    WriteXmlFloat(e, "fNearAdjust", nearAdjust);
    BgWriteColor(e, "SkyfogColor", skyFogColor);
    WriteXmlFloat(e, "SkyfogLow", skyFogLow);
    WriteXmlFloat(e, "SkyfogHigh", skyFogHigh);
    BgWriteColor(e, "SkyfogColor1", skyFogColor1);
    BgWriteColor(e, "SkyfogColor2", skyFogColor2);
    WriteXmlFloat(e, "SkyfogHigh1", skyFogHigh1);
    WriteXmlFloat(e, "SkyfogHigh2", skyFogHigh2);
    BgWriteColor(e, "SkyColor", skyColor);
}

void SFogRecord::Blend(float w, const SFogRecord& a, const SFogRecord& b)
{
    fogColor = BgLerp(w, a.fogColor, b.fogColor);
    fogDepth = BgLerp(w, a.fogDepth, b.fogDepth);
    nearAdjust = BgLerp(w, a.nearAdjust, b.nearAdjust);
    skyFogLow = BgLerp(w, a.skyFogLow, b.skyFogLow);
    skyColor = BgLerp(w, a.skyColor, b.skyColor);
    skyFogColor = BgLerp(w, a.skyFogColor, b.skyFogColor);
    skyFogColor1 = BgLerp(w, a.skyFogColor1, b.skyFogColor1);
    skyFogColor2 = BgLerp(w, a.skyFogColor2, b.skyFogColor2);
    skyFogHigh = BgLerp(w, a.skyFogHigh, b.skyFogHigh);
    skyFogHigh1 = BgLerp(w, a.skyFogHigh1, b.skyFogHigh1);
    skyFogHigh2 = BgLerp(w, a.skyFogHigh2, b.skyFogHigh2);
}

void SFogRecord::CollectConstants(ShaderConstantList& out) const
{
    BgAddFloat(out, "fSkyFogLow", skyFogLow);
    BgAddFloat(out, "fSkyFogHigh", skyFogHigh);
    BgAddFloat(out, "fSkyFogHigh1", skyFogHigh1);
    BgAddFloat(out, "fSkyFogHigh2", skyFogHigh2);
    BgAddColor(out, "SkyFogColor", skyFogColor);
    BgAddColor(out, "SkyFogColor1", skyFogColor1);
    BgAddColor(out, "SkyFogColor2", skyFogColor2);
    BgAddColor(out, "SkyColor", skyColor);
}

void SFogRecord::PublishConstants() const
{
    ShaderConstantList list;
    CollectConstants(list);
    PublishShaderConstants(list);
}

// ---- lights

void SCharacterLightRecord::Read(int32_t revision, const TiXmlElement* e, bool& hasAmbient, bool& hasDiffuse)
{
    if (revision < 1)
        return;
    hasAmbient = BgReadColor(e, "characterAmbient", ambient);
    hasDiffuse = BgReadColor(e, "characterDiffuse", diffuse);
}

void SCharacterLightRecord::Write(TiXmlElement* e) const
{
    BgWriteColor(e, "characterAmbient", ambient);
    BgWriteColor(e, "characterDiffuse", diffuse);
}

void SCharacterLightRecord::Blend(float w, const SCharacterLightRecord& a, const SCharacterLightRecord& b)
{
    ambient = BgLerp(w, a.ambient, b.ambient);
    diffuse = BgLerp(w, a.diffuse, b.diffuse);
}

void SStepLightRecord::Read(int32_t, const TiXmlElement* e)
{
    if (!e)
    {
        BgReport("pCurNode: no element for", "step light");
        return;
    }
    const char* text = ReadXmlText(e, "name");
    name = text ? text : "";
    BgReadColor(e, "ambient", ambient);
    BgReadColor(e, "diffuse", diffuse);
    BgReadColor(e, "specular", specular);
    BgReadFloat(e, "dimmer", dimmer);
}

void SStepLightRecord::Write(TiXmlElement* e) const
{
    WriteXmlText(e, "name", name.c_str());
    BgWriteColor(e, "ambient", ambient);
    BgWriteColor(e, "diffuse", diffuse);
    BgWriteColor(e, "specular", specular);
    WriteXmlFloat(e, "dimmer", dimmer);
}

void SStepLightRecord::Blend(float w, const SStepLightRecord& a, const SStepLightRecord& b)
{
    ambient = BgLerp(w, a.ambient, b.ambient);
    diffuse = BgLerp(w, a.diffuse, b.diffuse);
    specular = BgLerp(w, a.specular, b.specular);
    dimmer = BgLerp(w, a.dimmer, b.dimmer);
}

void SAmbientLightRecord::Read(int32_t, const TiXmlElement* e)
{
    if (!e)
    {
        BgReport("pCurNode: no element for", "ambient light");
        return;
    }
    const char* text = ReadXmlText(e, "name");
    name = text ? text : "";
    BgReadColor(e, "ambient", ambient);
    BgReadFloat(e, "dimmer", dimmer);
}

void SAmbientLightRecord::Write(TiXmlElement* e) const
{
    WriteXmlText(e, "name", name.c_str());
    BgWriteColor(e, "ambient", ambient);
    WriteXmlFloat(e, "dimmer", dimmer);
}

void SAmbientLightRecord::Blend(float w, const SAmbientLightRecord& a, const SAmbientLightRecord& b)
{
    ambient = BgLerp(w, a.ambient, b.ambient);
    dimmer = BgLerp(w, a.dimmer, b.dimmer);
}
