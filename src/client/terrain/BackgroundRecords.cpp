/*
 * Reads, writes, blends and publishes the background records. A table per record ties XML
 * attribute names to members, and three templates walk it, so a field in the table is read,
 * written and blended alike. The table read leaves a number as it was where the attribute is
 * missing or not finite, which is how the member defaults survive. Blend fills a current copy from
 * two steps; where a record has AddConstants, that copy then becomes named shader constants,
 * either in a list for PublishShaderConstants or straight to the shaders. SBackGroundParamRecord
 * passes its calls on to its four parts.
 */
#include "client/terrain/BackgroundRecords.h"

#include "client/terrain/Terrain.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"

#include <cmath>
#include <array>
#include <cstring>
#include <variant>

namespace
{

// Missing elements and bad numbers of the documents are reported on the debug output.
void BgReport(const char* what, const char* name)
{
    DebugTrace("Background parameters: %s \"%s\"", what, name);
}

// The result tells whether the attribute was there, not whether out changed: a value that is not
// finite is reported, leaves out alone and still gives true. BgReadFields relies on this, because
// true keeps it from trying the old name. A null element gives false.
bool BgRead(const TiXmlElement* e, const char* name, float& out)
{
    // The parse goes into a copy, so out keeps its value whatever a failed read leaves in v.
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

bool BgRead(const TiXmlElement* e, const char* name, NiPoint2& out)
{
    NiPoint2 v = out;
    if (!e || !ReadXmlFloat2(e, name, v.x, v.y))
        return false;
    // One bad component rejects the pair: with x = 2 and y infinite, out keeps both old numbers
    // instead of taking x alone.
    if (!std::isfinite(v.x) || !std::isfinite(v.y))
    {
        BgReport("a value that is not finite in", name);
        return true;
    }
    out = v;
    return true;
}

bool BgRead(const TiXmlElement* e, const char* name, SColor3& out)
{
    SColor3 v = out;
    if (!e || !ReadXmlFloat3(e, name, v.r, v.g, v.b))
        return false;
    // The three channels are taken together or not at all, so a colour is never half old and half
    // new.
    if (!std::isfinite(v.r) || !std::isfinite(v.g) || !std::isfinite(v.b))
    {
        BgReport("a value that is not finite in", name);
        return true;
    }
    out = v;
    return true;
}

// The BgWrite overloads share a name and argument order so that the visitor in BgWriteFields can
// choose one by the member's type.
void BgWrite(TiXmlElement* e, const char* name, float f)
{
    WriteXmlFloat(e, name, f);
}

void BgWrite(TiXmlElement* e, const char* name, const NiPoint2& p)
{
    WriteXmlFloat2(e, name, p.x, p.y);
}

void BgWrite(TiXmlElement* e, const char* name, const SColor3& c)
{
    WriteXmlFloat3(e, name, c.r, c.g, c.b);
}

// Linear and not clamped: w = 0.25 from 2 to 10 gives 2 + 8 * 0.25 = 4, and a w outside 0 to 1
// runs past the two ends. Keeping w in range is the caller's part.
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

// A constant goes to the list, or without one straight to the shaders (the frame's publishing
// makes no list).
void BgAdd(ShaderConstantList* out, const char* name, const void* data, size_t size)
{
    if (!out)
    {
        CTerrain::SetGlobalShaderConstant(name, static_cast<uint32_t>(size), data);
        return;
    }
    SShaderConstant c;
    c.name = name;
    // The bytes are copied into the entry, so a list can outlive the local arrays whose addresses
    // the helpers below pass in.
    c.bytes.resize(size);
    std::memcpy(c.bytes.data(), data, size);
    out->push_back(std::move(c));
}

void BgAddFloat(ShaderConstantList* out, const char* name, float f)
{
    BgAdd(out, name, &f, 4);
}

void BgAddColor(ShaderConstantList* out, const char* name, const SColor3& c)
{
    // The size passed on must match this array by hand: three floats are 12 bytes here, four are
    // 16 in BgAddColorAlpha.
    const float v[3] = {c.r, c.g, c.b};
    BgAdd(out, name, v, 12);
}

void BgAddColorAlpha(ShaderConstantList* out, const char* name, const SColor3& c, float alpha)
{
    // The channels are premultiplied and alpha follows as the fourth float: colour (1, 0.5, 0)
    // with alpha 0.5 goes out as (0.5, 0.25, 0, 0.5).
    const float v[4] = {c.r * alpha, c.g * alpha, c.b * alpha, alpha};
    BgAdd(out, name, v, 16);
}

void BgAddPair(ShaderConstantList* out, const char* name, const NiPoint2& p)
{
    const float v[2] = {p.x, p.y};
    BgAdd(out, name, v, 8);
}

// One numeric field of a record: its attribute name, the name older revisions used (or none),
// and the member. A record's fields are read, written (in table order) and blended alike.
template <class T>
struct BgField
{
    const char* xml;
    // std::visit hands the typed member pointer to a generic lambda, and overload choice finds the
    // matching BgRead, BgWrite or BgLerp. A further field type needs an alternative here and an
    // overload of each of the three.
    std::variant<float T::*, NiPoint2 T::*, SColor3 T::*> member;
    const char* oldXml = nullptr;
};

// The old name is tried only if the caller allows it, the field has one and the current name is
// absent. With both in the document, the current name wins.
template <class T, size_t N>
void BgReadFields(const TiXmlElement* e, T& record, const std::array<BgField<T>, N>& fields, bool oldNames = false)
{
    for (const BgField<T>& f : fields)
        std::visit(
            [&](auto m) {
                if (!BgRead(e, f.xml, record.*m) && oldNames && f.oldXml)
                    BgRead(e, f.oldXml, record.*m);
            },
            f.member);
}

// Only current names are written, so a document read through old names is saved with the new ones.
template <class T, size_t N>
void BgWriteFields(TiXmlElement* e, const T& record, const std::array<BgField<T>, N>& fields)
{
    for (const BgField<T>& f : fields)
        std::visit([&](auto m) { BgWrite(e, f.xml, record.*m); }, f.member);
}

// record may be a or b itself, since each field is computed before it is stored and is not read
// again. Members outside the table, such as a light's name, stay as they are.
template <class T, size_t N>
void BgBlendFields(float w, T& record, const T& a, const T& b, const std::array<BgField<T>, N>& fields)
{
    for (const BgField<T>& f : fields)
        std::visit([&](auto m) { record.*m = BgLerp(w, a.*m, b.*m); }, f.member);
}

using SunField = BgField<SSunScatterRecord>;
// The names in these tables must match the documents letter for letter, odd spellings included.
// The array size must equal the number of rows: a larger one would add rows with a null name and a
// null member pointer, which the templates would use.
const std::array<SunField, 3> kSunScatterFields = {{
    {"sunColor", &SSunScatterRecord::sunColor},
    {"sunScatterHgRsMs", &SSunScatterRecord::hgRsMs},
    {"sunScatterIsEsRp", &SSunScatterRecord::isEsRp},
}};

using CloudField = BgField<SCloudRecord>;
const std::array<CloudField, 12> kCloudFields = {{
    {"cloud1Speed", &SCloudRecord::cloud1Speed},
    {"cloud2Speed", &SCloudRecord::cloud2Speed},
    {"cloud1Segment", &SCloudRecord::cloud1Segment},
    {"cloud2Segment", &SCloudRecord::cloud2Segment},
    {"starSegment", &SCloudRecord::starSegment},
    {"FarCloudSegment", &SCloudRecord::farCloudSegment},
    {"FarCloundSpeedOffsetX", &SCloudRecord::farCloudSpeedFactor},
    {"kCloudColor", &SCloudRecord::cloudColor},
    {"kFarCloudColor", &SCloudRecord::farCloudColor},
    {"fCloud1Alpha", &SCloudRecord::cloud1Alpha},
    {"fCloud2Alpha", &SCloudRecord::cloud2Alpha},
    {"fFarCloudAlpha", &SCloudRecord::farCloudAlpha},
}};

// Revisions 1 and 2 wrote the two skin values with a capital first letter.
using SilhouetteField = BgField<SSilhouetteRecord>;
const std::array<SilhouetteField, 9> kSilhouetteFields = {{
    {"silhouetteColor", &SSilhouetteRecord::color},
    {"furriness", &SSilhouetteRecord::furriness},
    {"sheen", &SSilhouetteRecord::sheen},
    {"silhouetteStart", &SSilhouetteRecord::start},
    {"silhouetteEnd", &SSilhouetteRecord::end},
    {"terrainFurriness", &SSilhouetteRecord::terrainFurriness},
    {"terrainSheen", &SSilhouetteRecord::terrainSheen},
    {"skinFurriness", &SSilhouetteRecord::skinFurriness, "SkinFurriness"},
    {"skinSheen", &SSilhouetteRecord::skinSheen, "SkinSheen"},
}};

const std::array<BgField<SLightmapColorRecord>, 1> kLightmapColorFields = {{
    {"LightmapColor", &SLightmapColorRecord::color},
}};

using FogField = BgField<SFogRecord>;
const std::array<FogField, 11> kFogFields = {{
    {"fogColor", &SFogRecord::fogColor},
    {"fogDepth", &SFogRecord::fogDepth},
    {"fNearAdjust", &SFogRecord::nearAdjust},
    {"SkyfogColor", &SFogRecord::skyFogColor},
    {"SkyfogLow", &SFogRecord::skyFogLow},
    {"SkyfogHigh", &SFogRecord::skyFogHigh},
    {"SkyfogColor1", &SFogRecord::skyFogColor1},
    {"SkyfogColor2", &SFogRecord::skyFogColor2},
    {"SkyfogHigh1", &SFogRecord::skyFogHigh1},
    {"SkyfogHigh2", &SFogRecord::skyFogHigh2},
    {"SkyColor", &SFogRecord::skyColor},
}};

// SCharacterLightRecord::Read repeats these two names because it has to tell which one was
// present. A change here must be made there too.
const std::array<BgField<SCharacterLightRecord>, 2> kCharacterLightFields = {{
    {"characterAmbient", &SCharacterLightRecord::ambient},
    {"characterDiffuse", &SCharacterLightRecord::diffuse},
}};

using StepLightField = BgField<SStepLightRecord>;
// The light's name is not a row, as the table holds numbers only; Read and Write handle it on
// their own and Blend leaves it alone.
const std::array<StepLightField, 4> kStepLightFields = {{
    {"ambient", &SStepLightRecord::ambient},
    {"diffuse", &SStepLightRecord::diffuse},
    {"specular", &SStepLightRecord::specular},
    {"dimmer", &SStepLightRecord::dimmer},
}};

using AmbientLightField = BgField<SAmbientLightRecord>;
const std::array<AmbientLightField, 2> kAmbientLightFields = {{
    {"ambient", &SAmbientLightRecord::ambient},
    {"dimmer", &SAmbientLightRecord::dimmer},
}};

} // namespace

// The second half of a split publish: CollectConstants fills a list, and this sends it later
// without needing the record.
void PublishShaderConstants(const ShaderConstantList& constants)
{
    for (const SShaderConstant& c : constants)
        CTerrain::SetGlobalShaderConstant(c.name.c_str(), static_cast<uint32_t>(c.bytes.size()), c.bytes.data());
}

// ---- sun

void SSunScatterRecord::Read(int32_t revision, const TiXmlElement* e)
{
    // Below revision 1 the element is not looked at and the whole record returns to its defaults,
    // dropping anything set before.
    if (revision < 1)
    {
        *this = SSunScatterRecord();
        return;
    }
    BgReadFields(e, *this, kSunScatterFields);
    // In revision 1 a black sun colour is replaced by white; from revision 2 black stays black.
    // The test looks at the record after the read, so a black left from before counts as well.
    if (revision == 1 && sunColor.r == 0.0f && sunColor.g == 0.0f && sunColor.b == 0.0f)
        sunColor = {1.0f, 1.0f, 1.0f};
}

void SSunScatterRecord::Write(TiXmlElement* e) const
{
    BgWriteFields(e, *this, kSunScatterFields);
}

void SSunScatterRecord::Blend(float w, const SSunScatterRecord& a, const SSunScatterRecord& b)
{
    BgBlendFields(w, *this, a, b, kSunScatterFields);
}

// ---- clouds

void SCloudRecord::Read(int32_t revision, const TiXmlElement* e)
{
    if (revision < 1)
    {
        *this = SCloudRecord();
        return;
    }
    // A null element needs no test here: each BgRead then returns false and the fields stay.
    BgReadFields(e, *this, kCloudFields);
}

void SCloudRecord::Write(TiXmlElement* e) const
{
    BgWriteFields(e, *this, kCloudFields);
}

void SCloudRecord::Blend(float w, const SCloudRecord& a, const SCloudRecord& b)
{
    BgBlendFields(w, *this, a, b, kCloudFields);
}

void SCloudRecord::AddConstants(ShaderConstantList* out) const
{
    BgAddFloat(out, "fCloud1Segment", cloud1Segment);
    BgAddFloat(out, "fCloud2Segment", cloud2Segment);
    BgAddFloat(out, "fFarCloudSegment", farCloudSegment);
    BgAddFloat(out, "fStarSegment", starSegment);
    // Both near layers share cloudColor and differ only in their alpha. The speeds are not sent
    // here; AdvanceCloudOffsets uses them up and sends the resulting offsets.
    BgAddColorAlpha(out, "kCloudColor1", cloudColor, cloud1Alpha);
    BgAddColorAlpha(out, "kCloudColor2", cloudColor, cloud2Alpha);
    BgAddColorAlpha(out, "kFarCloudColor", farCloudColor, farCloudAlpha);
}

void SCloudRecord::CollectConstants(ShaderConstantList& out) const
{
    // Constants are appended without clearing out, so several records can share one list.
    AddConstants(&out);
}

void SCloudRecord::PublishConstants() const
{
    AddConstants(nullptr);
}

void SCloudRecord::AdvanceCloudOffsets(float dt, SOffsets& offsets, const SOffsets& base, ShaderConstantList* out) const
{
    offsets.cloud1.x += dt * base.cloud1.x * cloud2Speed.x;
    offsets.cloud1.y += dt * base.cloud1.y * cloud2Speed.y;
    offsets.cloud2.x += dt * base.cloud2.x * cloud1Speed.x;
    offsets.cloud2.y += dt * base.cloud2.y * cloud1Speed.y;
    // The caller keeps the offsets between calls and each call adds to them: dt 0.5 with a base of
    // 2 and a factor of 3 adds 3. The stars below move by their base speed alone, without a factor
    // from the record.
    offsets.farCloudX += dt * base.farCloudX * farCloudSpeedFactor;
    offsets.star.x += dt * base.star.x;
    offsets.star.y += dt * base.star.y;
    const auto add = [&offsets](ShaderConstantList* list) {
        BgAddPair(list, "Clound1SpeedOffset", offsets.cloud1);
        BgAddPair(list, "Clound2SpeedOffset", offsets.cloud2);
        BgAddFloat(list, "fFarCloundSpeedOffsetX", offsets.farCloudX);
        BgAddPair(list, "vStarMoveSpeedOffset", offsets.star);
    };
    // The offsets go to the shaders on every call. A list, if given, is cleared first and then
    // holds just these four constants, unlike CollectConstants, which appends.
    add(nullptr);
    if (out)
    {
        out->clear();
        add(out);
    }
}

// ---- silhouettes

void SSilhouetteRecord::Read(int32_t revision, const TiXmlElement* e)
{
    if (revision < 1)
    {
        *this = SSilhouetteRecord();
        return;
    }
    // A missing element is reported here, unlike in the sun and cloud readers, and the fields keep
    // their values.
    if (!e)
    {
        BgReport("pCurNode: no element for", "silhouette");
        return;
    }
    // Only revisions 1 and 2 accept the capitalised skin names. In revision 3 a document with only
    // "SkinSheen" leaves skinSheen unchanged.
    BgReadFields(e, *this, kSilhouetteFields, revision == 1 || revision == 2);
}

void SSilhouetteRecord::Write(TiXmlElement* e) const
{
    BgWriteFields(e, *this, kSilhouetteFields);
}

void SSilhouetteRecord::Blend(float w, const SSilhouetteRecord& a, const SSilhouetteRecord& b)
{
    BgBlendFields(w, *this, a, b, kSilhouetteFields);
}

void SSilhouetteRecord::AddConstants(ShaderConstantList* out) const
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

void SSilhouetteRecord::CollectConstants(ShaderConstantList& out) const
{
    AddConstants(&out);
}

void SSilhouetteRecord::PublishConstants() const
{
    AddConstants(nullptr);
}

// ---- lightmap colour

void SLightmapColorRecord::Read(int32_t revision, const TiXmlElement* e)
{
    if (revision < 1)
        color = {1.0f, 1.0f, 1.0f};
    else
        BgReadFields(e, *this, kLightmapColorFields);
}

void SLightmapColorRecord::Write(TiXmlElement* e) const
{
    BgWriteFields(e, *this, kLightmapColorFields);
}

void SLightmapColorRecord::Blend(float w, const SLightmapColorRecord& a, const SLightmapColorRecord& b)
{
    BgBlendFields(w, *this, a, b, kLightmapColorFields);
}

void SLightmapColorRecord::AddConstants(ShaderConstantList* out) const
{
    // The shader gets twice the stored colour: the default 1.0 goes out as 2.0, and 0.5 as 1.0.
    // Read, Write and Blend work on the undoubled value.
    BgAddColor(out, "g_lightmapColor", {2.0f * color.r, 2.0f * color.g, 2.0f * color.b});
}

void SLightmapColorRecord::CollectConstants(ShaderConstantList& out) const
{
    AddConstants(&out);
}

void SLightmapColorRecord::PublishConstants() const
{
    AddConstants(nullptr);
}

// ---- the record of one time of day

void SBackGroundParamRecord::Read(int32_t revision, const TiXmlElement* e)
{
    // The four parts share one element and look up different names, so their order does not
    // matter. bgm sits on another element and has its own reader.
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
    // Before revision 11 bgm is left as it is, which is 0 unless something has set it.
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
    // There is no revision gate: the fog attributes are looked up in every document, and a null
    // element changes nothing.
    BgReadFields(e, *this, kFogFields);
}

void SFogRecord::Write(TiXmlElement* e) const
{
    BgWriteFields(e, *this, kFogFields);
}

void SFogRecord::Blend(float w, const SFogRecord& a, const SFogRecord& b)
{
    BgBlendFields(w, *this, a, b, kFogFields);
}

void SFogRecord::AddConstants(ShaderConstantList* out) const
{
    // Only the sky's part of the fog is sent here; fogColor, fogDepth and nearAdjust are not among
    // these constants.
    BgAddFloat(out, "fSkyFogLow", skyFogLow);
    BgAddFloat(out, "fSkyFogHigh", skyFogHigh);
    BgAddFloat(out, "fSkyFogHigh1", skyFogHigh1);
    BgAddFloat(out, "fSkyFogHigh2", skyFogHigh2);
    BgAddColor(out, "SkyFogColor", skyFogColor);
    BgAddColor(out, "SkyFogColor1", skyFogColor1);
    BgAddColor(out, "SkyFogColor2", skyFogColor2);
    BgAddColor(out, "SkyColor", skyColor);
}

void SFogRecord::CollectConstants(ShaderConstantList& out) const
{
    AddConstants(&out);
}

void SFogRecord::PublishConstants() const
{
    AddConstants(nullptr);
}

// ---- lights

void SCharacterLightRecord::Read(int32_t revision, const TiXmlElement* e, bool& hasAmbient, bool& hasDiffuse)
{
    // Below revision 1 the two flags are not written either, so the caller must give them a value
    // before the call.
    if (revision < 1)
        return;
    hasAmbient = BgRead(e, "characterAmbient", ambient);
    hasDiffuse = BgRead(e, "characterDiffuse", diffuse);
}

void SCharacterLightRecord::Write(TiXmlElement* e) const
{
    BgWriteFields(e, *this, kCharacterLightFields);
}

void SCharacterLightRecord::Blend(float w, const SCharacterLightRecord& a, const SCharacterLightRecord& b)
{
    BgBlendFields(w, *this, a, b, kCharacterLightFields);
}

void SStepLightRecord::Read(int32_t, const TiXmlElement* e)
{
    if (!e)
    {
        BgReport("pCurNode: no element for", "step light");
        return;
    }
    const char* text = ReadXmlText(e, "name");
    // A missing name empties the old one, while missing numbers keep theirs. The null test is
    // needed because a std::string cannot be assigned from a null pointer.
    name = text ? text : "";
    BgReadFields(e, *this, kStepLightFields);
}

void SStepLightRecord::Write(TiXmlElement* e) const
{
    WriteXmlText(e, "name", name.c_str());
    BgWriteFields(e, *this, kStepLightFields);
}

void SStepLightRecord::Blend(float w, const SStepLightRecord& a, const SStepLightRecord& b)
{
    // The blended light keeps its own name; neither a nor b passes one on.
    BgBlendFields(w, *this, a, b, kStepLightFields);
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
    BgReadFields(e, *this, kAmbientLightFields);
}

void SAmbientLightRecord::Write(TiXmlElement* e) const
{
    WriteXmlText(e, "name", name.c_str());
    BgWriteFields(e, *this, kAmbientLightFields);
}

void SAmbientLightRecord::Blend(float w, const SAmbientLightRecord& a, const SAmbientLightRecord& b)
{
    BgBlendFields(w, *this, a, b, kAmbientLightFields);
}
