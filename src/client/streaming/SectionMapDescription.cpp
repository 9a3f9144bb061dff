// The section-map description as the division reads it: the map-wide switches, the global and
// local lights, the placed and grass models, the terrain, the five kinds of trigger volumes with
// the sound and zone files of later revisions, and the background parameters with the music file.
// Descriptions come from outside: a missing required attribute reads 0, a bad value is skipped,
// and each file's problems make one debug-output line.
#include "client/streaming/SectionMapDivision.h"

#include "client/render/RenderOptions.h"
#include "client/streaming/FileReport.h"
#include "client/streaming/ModelInstanceDivision.h"
#include "client/streaming/ModelInstanceInfo.h"
#include "client/streaming/Trigger.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/util/XmlUtil.h"
#include "client/zip/ZipManager.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiPointLight.h"
#include "engine/system/NiFile.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>

namespace
{
// The attribute readers of one element, with the file's report for required attributes.
class CDescriptionElement
{
public:
    CDescriptionElement(const TiXmlElement* element, CFileReport& report) : m_e(element), m_report(report) {}

    // Reports a missing attribute without stopping the read; the caller goes on with its fallback
    // value.
    void Required(const char* name, bool present) const
    {
        if (!present)
            m_report.Add(std::string("<") + m_e->Value() + "> without \"" + name + "\"");
    }
    // The fallback is the preset for an optional attribute and 0 for a required one, whose preset
    // is therefore ignored. An absent "radius" with preset 1 gives 1 and no report; an absent
    // required "scale" gives 0 and a report.
    float Float(const char* name, float preset, bool required = false) const
    {
        float value = required ? 0.0f : preset;
        const bool present = ReadXmlFloat(m_e, name, value) != nullptr;
        if (required)
            Required(name, present);
        // An infinity or NaN is reported by Finite and replaced by the same fallback as a missing
        // attribute.
        return Finite(name, value) ? value : (required ? 0.0f : preset);
    }
    int32_t Int(const char* name, int32_t preset, bool required = false) const
    {
        int32_t value = required ? 0 : preset;
        const bool present = ReadXmlInt(m_e, name, value) != nullptr;
        if (required)
            Required(name, present);
        return value;
    }
    // Three floats into out, which holds the preset.
    void Float3(const char* name, float out[3], bool required = false) const
    {
        // The values are read into a copy, so one bad component leaves all three of out as they
        // were and never a mix of old and new. A missing required attribute, by contrast, sets out
        // to zeros.
        float v[3] = {out[0], out[1], out[2]};
        if (required)
            v[0] = v[1] = v[2] = 0.0f;
        const bool present = ReadXmlFloat3(m_e, name, v[0], v[1], v[2]) != nullptr;
        if (required)
            Required(name, present);
        // The test stops at the first component that is not finite, so one attribute adds at most
        // one such report.
        if (Finite(name, v[0]) && Finite(name, v[1]) && Finite(name, v[2]))
            std::memcpy(out, v, sizeof(v));
    }
    void Float4(const char* name, float out[4], bool required = false) const
    {
        float v[4] = {out[0], out[1], out[2], out[3]};
        if (required)
            v[0] = v[1] = v[2] = v[3] = 0.0f;
        const bool present = ReadXmlFloat4(m_e, name, v[0], v[1], v[2], v[3]) != nullptr;
        if (required)
            Required(name, present);
        // As with three floats, out is written whole or not at all.
        if (Finite(name, v[0]) && Finite(name, v[1]) && Finite(name, v[2]) && Finite(name, v[3]))
            std::memcpy(out, v, sizeof(v));
    }
    // Absent and empty text look the same to the caller. Where the difference matters, as for a
    // global light's name, ReadXmlText is called directly and its null tested.
    std::string Text(const char* name) const
    {
        const char* text = ReadXmlText(m_e, name);
        return text ? text : "";
    }

private:
    bool Finite(const char* name, float value) const
    {
        if (std::isfinite(value))
            return true;
        m_report.Add(std::string("<") + m_e->Value() + "> \"" + name + "\" is not a number");
        return false;
    }

    // Both members are borrowed: the element's document and the report have to outlive this
    // reader.
    const TiXmlElement* m_e;
    CFileReport& m_report;
};

// rot holds an angle followed by the axis, in the order MakeRotation takes them, so {0, 0, 0, 1}
// is no turn about z.
NiMatrix3 DescriptionRotation(const float rot[4])
{
    NiMatrix3 rotation;
    rotation.MakeRotation(rot[0], rot[1], rot[2], rot[3]);
    return rotation;
}

// The per-time fog of a water or fog box: the Noon values, the others defaulting to them.
void DescriptionReadTimedFog(const CDescriptionElement& e, STimedFog& fog, const char* duskNearName)
{
    // Indexed by time of day; Noon comes first and its attributes carry no suffix.
    static const char* const suffixes[STriggerInfo::TIME_COUNT] = {"", "Dusk", "MidNight", "Dawn"};
    float color[3] = {0.0f, 0.8f, 0.8f};
    e.Float3("fogColor", color);
    const float depth = e.Float("fogDepth", 2.5f);
    const float nearAdjust = e.Float("fogNearAdjust", 0.0f);
    for (int32_t t = 0; t < STriggerInfo::TIME_COUNT; ++t)
    {
        // Every time starts from the Noon values. The colour has to be copied before the suffixed
        // attribute is read, because Float3 falls back to what its output already holds.
        std::memcpy(fog.m_fogColor[t], color, sizeof(color));
        fog.m_fogDepth[t] = depth;
        fog.m_fogNearAdjust[t] = nearAdjust;
        if (t == 0)
            continue;
        const std::string suffix = suffixes[t];
        e.Float3(("fogColor" + suffix).c_str(), fog.m_fogColor[t]);
        fog.m_fogDepth[t] = e.Float(("fogDepth" + suffix).c_str(), depth);
        // XML names are matched letter for letter, so a caller whose Dusk attribute is spelled
        // differently passes that name. The other times build theirs, such as
        // "fogNearAdjustMidNight" for t = 2.
        const std::string nearName = t == 1 && duskNearName ? duskNearName : "fogNearAdjust" + suffix;
        fog.m_fogNearAdjust[t] = e.Float(nearName.c_str(), nearAdjust);
    }
}

void DescriptionCopy3(float out[3], const float in[3])
{
    std::memcpy(out, in, 3 * sizeof(float));
}

// The placed box of a water volume or fog box: its centre at the world position, its extent and
// rotation; answers its bound radius.
template <class BOX_INFO>
float DescriptionReadBox(const CDescriptionElement& e, const NiPoint3& world, BOX_INFO& info)
{
    // The centre is stored in world space, with the division's centre and quadrant offset already
    // added, while extent and rotation are taken from the description unchanged.
    const float center[3] = {world.x, world.y, world.z};
    DescriptionCopy3(info.m_center, center);
    e.Float3("extent", info.m_extent);
    e.Float4("rot", info.m_rotation, true);
    // The caller uses this as the radius of the trigger. A missing attribute is reported and gives
    // 0.
    return e.Float("boundRadius", 0.0f, true);
}
// An inline model instance: the attributes of a model-instance record with their defaults.
SModelInstanceInfo DescriptionReadModelInstance(const CDescriptionElement& e)
{
    SModelInstanceInfo info;
    const int32_t cullingType = e.Int("cullingType", CULLING_TYPE_MIDDLE);
    // The record keeps the culling type in one byte. Anything outside 0 to 255 becomes 255, so 300
    // does not wrap round to 44 and pass for another type.
    info.cullingType = static_cast<uint8_t>(cullingType >= 0 && cullingType <= 255 ? cullingType : 255);
    e.Float3("pos", info.pos, true);
    e.Float3("niBoundDeltaPos", info.niBoundDeltaPos);
    info.name = e.Text("name");
    info.resName = e.Text("resName");
    info.relativeDir = e.Text("relativeDir");
    e.Float4("rot", info.rot, true);
    info.scale = e.Float("scale", 0.0f, true);
    info.niBoundRadius = e.Float("niBoundRadius", 20.0f);
    info.SetBit(SModelInstanceInfo::BIT_POLYGON_PICK, e.Int("polygonPick", 0) != 0);
    info.SetBit(SModelInstanceInfo::BIT_STATIC_VERTEX_LIGHTING, e.Int("staticVertexLighting", 0) != 0);
    // Fog, silhouette and alpha appearance are on unless the description turns them off; the other
    // switches read here are off unless it turns them on.
    info.SetBit(SModelInstanceInfo::BIT_APPLY_FOG, e.Int("applyFog", 1) != 0);
    info.SetBit(SModelInstanceInfo::BIT_UPDATE_CONTROLLER, e.Int("updateController", 0) != 0);
    info.inTheLightmapShadow = e.Int("inTheLightmapShadow", 0);
    info.SetBit(SModelInstanceInfo::BIT_APPLY_SILHOUETTE, e.Int("applySilhouette", 1) != 0);
    info.SetBit(SModelInstanceInfo::BIT_DISABLE_PORTAL_CULLING, e.Int("disablePortalCulling", 0) != 0);
    info.SetBit(SModelInstanceInfo::BIT_DISABLE_VERTEX_COLOR, e.Int("disableVertexColor", 0) != 0);
    // The preset depends on the culling type as read, before it was narrowed to a byte: a water
    // culling type implies water 1 unless the attribute says otherwise.
    const int32_t water = e.Int("water", cullingType == CULLING_TYPE_WATER ? 1 : 0);
    info.water = static_cast<uint8_t>(water >= 0 && water <= 255 ? water : 255);
    info.textureChangeInfoFile = e.Text("textureChangeInfoFile");
    info.SetBit2(SModelInstanceInfo::BIT2_ALPHA_APPEARANCE, e.Int("alphaAppearance", 1) != 0);
    return info;
}
} // namespace

// x decides the 2 and y the 1: (-,-) is 0, (-,+) is 1, (+,-) is 2 and (+,+) is 3. Zero counts as
// positive, so a position on an axis belongs to exactly one quadrant; (10, -5) gives 2.
int32_t CSectionMapDivision::GetPositionQuadrant(const float pos[3])
{
    return (pos[0] >= 0.0f ? 2 : 0) + (pos[1] >= 0.0f ? 1 : 0);
}

// A division whose quadrant type lies outside 0 to 3 asserts and takes no position, so nothing
// that is filtered by position gets placed in it.
bool CSectionMapDivision::IsInQuadrant(const float pos[3]) const
{
    if (m_quadrantType < 0 || m_quadrantType > 3)
    {
        KASSERT(false);
        return false;
    }
    return GetPositionQuadrant(pos) == m_quadrantType;
}

// Positions in the description are relative to the section's centre. Adding only the quadrant
// offset gives the position local to the division, which models and local lights use beside this
// one.
NiPoint3 CSectionMapDivision::GetWorldPosition(const float pos[3]) const
{
    return m_center + NiPoint3(pos[0], pos[1], pos[2]) + m_quadrantOffset;
}

// Counts the children that fall in this quadrant, so the depth of the quad tree can be chosen
// before anything is inserted. A null childName takes every element and a null block counts 0.
int32_t CSectionMapDivision::CountInQuadrant(const TiXmlElement* block, const char* childName) const
{
    int32_t count = 0;
    const TiXmlElement* first = nullptr;
    if (block)
        first = childName ? block->FirstChildElement(childName) : block->FirstChildElement();
    for (const TiXmlElement* child = first; child;
         child = childName ? child->NextSiblingElement(childName) : child->NextSiblingElement())
    {
        // A child without a position counts at the origin, which is quadrant 3. The reading pass
        // puts it there too, so the count and the placed items agree.
        float pos[3] = {0.0f, 0.0f, 0.0f};
        ReadXmlFloat3(child, "pos", pos[0], pos[1], pos[2]);
        if (IsInQuadrant(pos))
            ++count;
    }
    return count;
}

void CSectionMapDivision::ReadWorldInfoRoot(const TiXmlElement* root)
{
    const TiXmlElement* worldInfo = root->FirstChildElement("WorldInfoRoot");
    if (!worldInfo)
        return;
    // With the block present, a missing attribute turns its switch off; with the whole block
    // missing, both switches keep their values.
    int32_t singleColorSky = 0;
    int32_t ignoreAlpha = 0;
    ReadXmlInt(worldInfo, "singleColorSky", singleColorSky);
    ReadXmlInt(worldInfo, "ignoreAlphaEnterBg", ignoreAlpha);
    m_bSingleColorSky = singleColorSky != 0;
    m_bIgnoreAlphaEnterBg = ignoreAlpha != 0;
}

// The nine global lights by position among the block's child nodes, whatever they are; the
// time-of-day colour steps belong to the background parameters and are not read here. A light
// whose type is not its slot's is reported and sets only what both types have.
void CSectionMapDivision::ReadGlobalLightRoot(const TiXmlElement* root, CFileReport& report)
{
    // Runs before the block is looked for, so a description without global lights still ends up
    // with the reset ones.
    m_backgroundParam.ResetLights();
    const TiXmlElement* block = root->FirstChildElement("GlobalLightRoot");
    if (!block)
        return;
    // The oldest revisions give one character colour for the whole day, which is spread over every
    // time of day. The two flags keep an array that was never filled from being used.
    if (m_revision <= 0)
    {
        float ambient[3], diffuse[3];
        const bool hasAmbient = ReadXmlFloat3(block, "characterAmbient", ambient[0], ambient[1], ambient[2]) != nullptr;
        const bool hasDiffuse = ReadXmlFloat3(block, "characterDiffuse", diffuse[0], diffuse[1], diffuse[2]) != nullptr;
        for (int32_t t = 0; t < CBackGroundParam::TIME_IDX_COUNT; ++t)
        {
            if (hasAmbient)
                m_backgroundParam.SetCharacterAmbient(t, ambient[0], ambient[1], ambient[2]);
            if (hasDiffuse)
                m_backgroundParam.SetCharacterDiffuse(t, diffuse[0], diffuse[1], diffuse[2]);
        }
    }
    int32_t n = 0;
    // n advances on skipped nodes as well. If the second node is an XML comment, slot 1 is left
    // alone and the light after it goes to slot 2.
    for (const TiXmlNode* node = block->FirstChild(); node && n < GL_SIZE; node = node->NextSibling(), ++n)
    {
        const TiXmlElement* child = node->ToElement();
        if (!child || std::strcmp(child->Value(), "Light") != 0)
            continue;
        const CDescriptionElement e(child, report);
        const char* name = ReadXmlText(child, "name");
        e.Required("name", name != nullptr);
        const int32_t type = e.Int("type", 0, true);
        // Before revision 6 a directional light in the fourth place ends the list, and neither
        // slot 3 nor a later one is set from this block.
        if (m_revision < 6 && n == 3 && type == SLightTriggerInfo::LIGHT_DIRECTIONAL)
            break;
        float pos[3] = {0.0f, 0.0f, 0.0f};
        e.Float3("pos", pos, true);
        float rot[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (type == SLightTriggerInfo::LIGHT_DIRECTIONAL)
            e.Float4("rot", rot, true);
        float ambient[3] = {0.0f, 0.0f, 0.0f};
        float diffuse[3] = {0.0f, 0.0f, 0.0f};
        float specular[3] = {0.0f, 0.0f, 0.0f};
        float dimmer = 1.0f;
        // Up to revision 0 a light carries its colours as attributes of its own; later ones take
        // them from the background steps below.
        const bool ownColours = m_revision <= 0;
        if (ownColours)
        {
            e.Float3("ambient", ambient);
            e.Float3("diffuse", diffuse);
            e.Float3("specular", specular);
            dimmer = e.Float("dimmer", 0.0f, true);
        }
        float radius = 0.0f;
        if (type == SLightTriggerInfo::LIGHT_POINT)
        {
            e.Float("constAttenu", 0.0f, true);
            e.Float("linearAttenu", 0.0f, true);
            e.Float("quardAttenu", 0.0f, true);
            radius = e.Float("radius", 0.0f, true);
        }
        // This has to come before the Noon step is copied further down, since later revisions take
        // the light's colours from the steps.
        m_backgroundParam.ReadLightSteps(child, m_revision, n, m_globalLights[GL_CHARACTER_DIRECTIONAL].m_spLight);
        // A black ambient in the ambient slot is turned to white. It matters for the revisions
        // with their own colours, as the others overwrite ambient just below.
        if (n == GL_AMBIENT && ambient[0] == 0.0f && ambient[1] == 0.0f && ambient[2] == 0.0f)
            ambient[0] = ambient[1] = ambient[2] = 1.0f;
        CBackGroundParam& bg = m_backgroundParam;
        if (!ownColours)
        {
            // Later revisions keep the colours in the background steps: Noon of light 0.
            const SStepLightRecord& noon = bg.m_light0Steps[CBackGroundParam::TIME_NOON];
            // Each copy starts at the red component and takes three floats, so r, g and b have to
            // stay adjacent and in this order in the step's colours.
            DescriptionCopy3(ambient, &noon.ambient.r);
            DescriptionCopy3(diffuse, &noon.diffuse.r);
            DescriptionCopy3(specular, &noon.specular.r);
            dimmer = noon.dimmer;
        }
        else
        {
            const std::string stepName = name ? name : "";
            const SColor3 a = {ambient[0], ambient[1], ambient[2]};
            // One set of colours serves all times of day. The light's type picks the steps, not
            // its slot, so with several lights of one type the last one read stays. An ambient
            // light fills the steps of both light 1 and light 3.
            for (int32_t t = 0; t < CBackGroundParam::TIME_IDX_COUNT; ++t)
            {
                if (type == SLightTriggerInfo::LIGHT_DIRECTIONAL)
                    bg.m_light0Steps[t] = {a,
                                           {diffuse[0], diffuse[1], diffuse[2]},
                                           {specular[0], specular[1], specular[2]},
                                           dimmer,
                                           stepName};
                else if (type == SLightTriggerInfo::LIGHT_AMBIENT)
                    bg.m_light1Steps[t] = bg.m_light3Steps[t] = {a, dimmer, stepName};
            }
        }

        SEditLight& slot = m_globalLights[static_cast<size_t>(n)];
        slot.m_name = name ? name : "";
        // The engine light was made for the slot's type, and that type is not changed here. A
        // mismatched light therefore sets position and colours but neither rotation nor range.
        const bool sameType = type == slot.m_lightType;
        if (!sameType)
            report.Add("LIGHT_TYPE(lightType) == editLight.m_lightType (light " + std::to_string(n) + ", type " +
                       std::to_string(type) + ")");
        // A slot without an engine light takes only the name.
        NiLight* light = slot.m_spLight;
        if (!light)
            continue;
        light->SetTranslate(NiPoint3(pos[0], pos[1], pos[2]));
        if (sameType && type == SLightTriggerInfo::LIGHT_DIRECTIONAL)
            light->SetRotate(DescriptionRotation(rot));
        light->SetAmbientColor(NiColor(ambient[0], ambient[1], ambient[2]));
        light->SetDiffuseColor(NiColor(diffuse[0], diffuse[1], diffuse[2]));
        light->SetSpecularColor(NiColor(specular[0], specular[1], specular[2]));
        light->SetDimmer(dimmer);
        if (sameType && type == SLightTriggerInfo::LIGHT_POINT)
            slot.m_range = radius;
        // Carries the new rotation and position into the world transform. The terrain's light
        // direction is read from the world rotation and would otherwise stay at the old one.
        light->Update(0.0f);
    }
    // Before revision 7 the lightmap-shadow ambient light followed the ambient light.
    if (m_revision < 7)
        for (int32_t t = 0; t < CBackGroundParam::TIME_IDX_COUNT; ++t)
        {
            // Runs after the loop, when the steps of light 1 are final, and replaces what the loop
            // gave light 3. A light 1 dimmer of 1.0 gives light 3 a dimmer of 0.65; the step's
            // name is kept.
            m_backgroundParam.m_light3Steps[t].ambient = m_backgroundParam.m_light1Steps[t].ambient;
            m_backgroundParam.m_light3Steps[t].dimmer = m_backgroundParam.m_light1Steps[t].dimmer * 0.65f;
        }
}

void CSectionMapDivision::ReadModelVertexColorRoot(const TiXmlElement* root, CFileReport& report)
{
    const TiXmlElement* block = root->FirstChildElement("ModelVertexColorRoot");
    const char* fileName = block ? ReadXmlText(block, "fileName") : nullptr;
    if (!fileName)
        return;
    std::string path;
    // The name comes from the description, so it is checked before it becomes a path; a refused
    // one is reported and no vertex colours are loaded.
    if (!IsDataRelativeName(fileName))
    {
        report.Add(std::string("refused file name \"") + fileName + "\"");
        return;
    }
    CDataPath::GetMapPath(fileName, path);
    m_modelVertexColors.Load(path.c_str());
}

void CSectionMapDivision::ReadModelInstanceRoot(const TiXmlElement* root, CFileReport& report)
{
    ReadModelInstanceBlock(root, false, report);
}

void CSectionMapDivision::ReadGrassModelInstanceRoot(const TiXmlElement* root, CFileReport& report)
{
    // With grass switched off the whole grass block is passed over. Grass placed among the
    // ordinary models is filtered one by one in ReadModelInstanceBlock.
    if (g_bGrassLoad)
        ReadModelInstanceBlock(root, true, report);
}

// The instances of one block, from its files or inline. A file named per quadrant holds only
// this quadrant's instances; otherwise a placed model is taken when pos + niBoundDeltaPos lies
// in the quadrant, grass when pos does. The percent follows the k-th instance of n.
void CSectionMapDivision::ReadModelInstanceBlock(const TiXmlElement* root, bool grass, CFileReport& report)
{
    const TiXmlElement* block = root->FirstChildElement(grass ? "GrassModelInstanceRoot" : "ModelInstanceRoot");
    if (!block)
        return;
    // Models move the loading percent from 5 to 75 and grass from 75 to 95. Model 70 of 140 gives
    // 70 * 70 / 140 + 5 = 40.
    const float base = grass ? 75.0f : 5.0f;
    const float span = grass ? 20.0f : 70.0f;
    auto wanted = [&](const SModelInstanceInfo& info, bool wholeFile) {
        // Comes before the whole-file test, so grass among the placed models is dropped even from
        // a file made for this quadrant.
        if (!grass && info.cullingType == CULLING_TYPE_GRASS && !g_bGrassLoad)
            return false;
        if (wholeFile)
            return true;
        // The bound offset moves a placed model's test point to the middle of its bound, so a
        // model whose origin lies just over an axis goes with its body. The height plays no part
        // in the test.
        const float pos[3] = {info.pos[0] + (grass ? 0.0f : info.niBoundDeltaPos[0]),
                              info.pos[1] + (grass ? 0.0f : info.niBoundDeltaPos[1]), info.pos[2]};
        return IsInQuadrant(pos);
    };
    auto add = [&](const SModelInstanceInfo& info, const char* grassCheck, size_t k, size_t n) {
        // An instance of another culling type in the grass block is reported and still added.
        if (grass && info.cullingType != CULLING_TYPE_GRASS)
            report.Add(std::string(grassCheck) + " (culling type " + std::to_string(info.cullingType) + ")");
        AddModelInstance(info);
        SetLoadingPercent(static_cast<float>(k) * span / static_cast<float>(n) + base);
    };

    // A block that names a file is read from that file alone; inline children beside the name are
    // not looked at.
    if (const char* fileName = ReadXmlText(block, "fileName"))
    {
        // Only the presence of the attribute counts, not its value. The quadrant number is
        // appended to the name, so "abc" becomes "abc2" for quadrant 2.
        const bool perQuadrant = block->Attribute("quadrant") != nullptr;
        std::string name = fileName;
        if (perQuadrant)
            name += std::to_string(m_quadrantType);
        // Checked after the number is appended, so the test covers the very name that is opened.
        if (!IsDataRelativeName(name))
        {
            report.Add("refused file name \"" + name + "\"");
            return;
        }
        std::string path;
        CDataPath::GetMapPath(name.c_str(), path);
        CModelInstanceInfos infos;
        infos.Load(path.c_str());
        const size_t n = infos.m_modelInstanceInfos.size();
        // A quit request is looked at before each instance; those already added stay in m_models.
        for (size_t k = 0; k < n && !IsQuitRequested(); ++k)
        {
            const SModelInstanceInfo& info = infos.m_modelInstanceInfos[k];
            // k + 1 is the place in the file, so skipped instances still move the percent along
            // when the next one is taken.
            if (wanted(info, perQuadrant))
                add(info, "CULLING_TYPE_GRASS==modelInstanceInfo.cullingType", k + 1, n);
        }
        return;
    }
    size_t n = 0;
    // Counts child nodes of every kind as the divisor of the percent. The loop below counts only
    // the instances it takes, so k never exceeds n.
    for (const TiXmlNode* node = block->FirstChild(); node; node = node->NextSibling())
        ++n;
    size_t k = 0;
    for (const TiXmlElement* child = block->FirstChildElement(); child && !IsQuitRequested();
         child = child->NextSiblingElement())
    {
        const SModelInstanceInfo info = DescriptionReadModelInstance(CDescriptionElement(child, report));
        if (wanted(info, false))
            add(info, "CULLING_TYPE_GRASS==iCullingType", ++k, n);
    }
}

// Builds one model from its record and appends it to m_models. A refused name does not drop the
// model, so the instance still takes its place in the list and in the counts.
void CSectionMapDivision::AddModelInstance(const SModelInstanceInfo& record)
{
    // The instance is told its place in m_models before it is there, so nothing else may be
    // appended until the push_back at the end.
    const int32_t modelIndex = static_cast<int32_t>(m_models.size());
    auto instance = std::make_unique<CModelInstanceDivision>(this);
    // Changes are made on a copy, since refused names are cleared below and the caller's record is
    // const.
    SModelInstanceInfo info = record;
    // Names from the data stay below the data folders: a refused model is the error model, a
    // refused texture-change file is none.
    std::string model = info.relativeDir + info.resName;
    std::string modelPath;
    // Folder and name are checked joined, as either part could lead out of the data folders. An
    // empty name is refused too, even with a valid folder.
    if (!info.resName.empty() && IsDataRelativeName(model))
        CDataPath::GetModelSubPath(info.resName.c_str(), info.relativeDir.c_str(), modelPath);
    else
    {
        ReportDataProblem("refused model name", "\"" + model + "\"");
        info.relativeDir.clear();
        CDataPath::GetModelSubPath("error.nif", "", modelPath);
    }
    if (!info.textureChangeInfoFile.empty() && !IsDataRelativeName(info.textureChangeInfoFile))
    {
        ReportDataProblem("refused texture change file", "\"" + info.textureChangeInfoFile + "\"");
        info.textureChangeInfoFile.clear();
    }
    // The model gets its position twice: local to the division here, and in world space from
    // GetWorldPosition, which differs by m_center.
    const NiPoint3 local = NiPoint3(info.pos[0], info.pos[1], info.pos[2]) + m_quadrantOffset;
    instance->Load(modelPath, local, GetWorldPosition(info.pos), info, modelIndex);
    // Takes the values from the record, where the culling type and water are already held to one
    // byte.
    CountModelInstance(info.cullingType, info.GetBit(SModelInstanceInfo::BIT_DISABLE_PORTAL_CULLING), info.water);
    m_models.push_back(std::move(instance));
}

// Loads the height data if a file is named and then the floor styles, which are read from the same
// element whether or not there is a file.
void CSectionMapDivision::ReadTerrain(const TiXmlElement* root, CFileReport& report)
{
    const TiXmlElement* terrain = root->FirstChildElement("Terrain");
    if (!terrain)
        return;
    const char* fileName = ReadXmlText(terrain, "terrainFileName");
    if (fileName)
    {
        std::string name = fileName;
        int32_t quadrant = m_quadrantType;
        if (terrain->Attribute("quadrant"))
        {
            // One file per quadrant, each read whole.
            KASSERT_AS(m_quadrantType != CClientTerrainDivision2::QT_ALL, "seamlessWorld::QT_ALL != m_quadrantType");
            name += std::to_string(m_quadrantType);
            // The file already holds just this quarter, so the terrain is told to take all of it
            // and not to cut a quadrant out again.
            quadrant = CClientTerrainDivision2::QT_ALL;
            std::string path;
            CDataPath::GetMapPath(name.c_str(), path);
            // The name test comes first, so a refused name is not looked up on disk. Either
            // failure is only reported here, and the load below still runs with that name.
            if (!IsDataRelativeName(name) || !NiFile::Access(path.c_str(), NiFile::READ_ONLY))
                report.Add("NiFile::Access(CDataPath::GetMapPath(quadrantFileName.c_str()), NiFile::READ_ONLY) (" +
                           name + ")");
        }
        // The terrain refuses names that leave the maps folder.
        m_terrain.Load(name.c_str(), m_center, quadrant);
    }
    ReadTerrainFloorStyles(root, report);
}

void CSectionMapDivision::ReadTerrainFloorStyles(const TiXmlElement* root, CFileReport& report)
{
    const TiXmlElement* terrain = root->FirstChildElement("Terrain");
    if (!terrain)
        return;
    if (!ReadXmlText(terrain, "terrainFileName"))
        report.Add("terrainFileName");
    for (const TiXmlElement* layer = terrain->FirstChildElement("LayerTexture"); layer;
         layer = layer->NextSiblingElement("LayerTexture"))
    {
        int32_t floorStyle = 0;
        ReadXmlInt(layer, "floorStyle", floorStyle);
        // A style out of range is reported but kept in the list. Leaving it out would shift the
        // styles of all later layers, because GetFloorStyle finds them by layer index.
        if (floorStyle < 0 || floorStyle >= TFS_SIZE)
            report.Add("floorStyle>=0 && floorStyle<TFS_SIZE (" + std::to_string(floorStyle) + ")");
        m_terrainLayerFloorStyles.push_back(floorStyle);
    }
}

// Answers 0 for a layer index outside the list, so callers can use the result as a floor style
// without testing it again.
int32_t CSectionMapDivision::GetFloorStyle(int32_t layerIndex) const
{
    const bool inside = layerIndex >= 0 && layerIndex < int32_t(m_terrainLayerFloorStyles.size());
    KASSERT_AS(inside, "layerIndex>=0 && layerIndex<int(m_terrainLayerFloorStyles.size())");
    if (!inside)
        return 0;
    const int32_t floorStyle = m_terrainLayerFloorStyles[static_cast<size_t>(layerIndex)];
    KASSERT_AS(floorStyle >= 0 && floorStyle < TFS_SIZE,
               "m_terrainLayerFloorStyles[layerIndex] >= 0 && m_terrainLayerFloorStyles[layerIndex] < TFS_SIZE");
    // A style the description gave out of range is kept for it but answers 0.
    return floorStyle >= 0 && floorStyle < TFS_SIZE ? floorStyle : 0;
}

// Calls read for each child of the block whose position lies in this quadrant, passing the tree
// depth worked out from their number. A missing block calls nothing.
template <class F>
void CSectionMapDivision::ForEachPlacedInQuadrant(const TiXmlElement* root, const char* blockName, CFileReport& report,
                                                  F read)
{
    const TiXmlElement* block = root->FirstChildElement(blockName);
    // The children are counted first because every insertion of the block uses the same depth.
    const int32_t depth = GetQuadTreeDepth(CountInQuadrant(block, nullptr));
    for (const TiXmlElement* child = block ? block->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement())
    {
        // The reader lives for one round of the loop, so the callback may use it during the call
        // but must not keep it.
        const CDescriptionElement e(child, report);
        float pos[3] = {0.0f, 0.0f, 0.0f};
        e.Float3("pos", pos, true);
        if (IsInQuadrant(pos))
            read(e, child, pos, depth);
    }
}

void CSectionMapDivision::ReadLightRoot(const TiXmlElement* root, CFileReport& report)
{
    ForEachPlacedInQuadrant(root, "LightRoot", report,
                            [&](const CDescriptionElement& e, const TiXmlElement*, float pos[3], int32_t depth) {
                                const int32_t type = e.Int("type", 0, true);
                                // Each known type gets its matching engine class, which the cast
                                // for point lights further down relies on.
                                NiLight* light = nullptr;
                                if (type == SLightTriggerInfo::LIGHT_AMBIENT)
                                    light = new NiAmbientLight;
                                else if (type == SLightTriggerInfo::LIGHT_DIRECTIONAL)
                                    light = new NiDirectionalLight;
                                else if (type == SLightTriggerInfo::LIGHT_POINT)
                                    light = new NiPointLight;
                                if (!light)
                                {
                                    // A light of an unknown kind gets no engine light and no record.
                                    report.Add("a local light of type " + std::to_string(type));
                                    return;
                                }
                                // Holds a reference until the record and the trigger take theirs.
                                // Engine objects are reference counted, and a short-lived smart
                                // pointer made on the way could otherwise delete the new light.
                                NiLightPtr keep = light;
                                float rot[4] = {0.0f, 0.0f, 0.0f, 1.0f};
                                e.Float4("rot", rot, true);
                                float ambient[3] = {0.0f, 0.0f, 0.0f};
                                float diffuse[3] = {0.0f, 0.0f, 0.0f};
                                float specular[3] = {0.0f, 0.0f, 0.0f};
                                e.Float3("ambient", ambient);
                                e.Float3("diffuse", diffuse);
                                e.Float3("specular", specular);
                                // The engine light is placed relative to the division, while its
                                // trigger below is placed in world space.
                                const NiPoint3 local = NiPoint3(pos[0], pos[1], pos[2]) + m_quadrantOffset;
                                light->SetTranslate(local);
                                light->SetRotate(DescriptionRotation(rot));
                                light->SetAmbientColor(NiColor(ambient[0], ambient[1], ambient[2]));
                                light->SetDiffuseColor(NiColor(diffuse[0], diffuse[1], diffuse[2]));
                                light->SetSpecularColor(NiColor(specular[0], specular[1], specular[2]));
                                light->SetDimmer(e.Float("dimmer", 0.0f, true));
                                // Only point lights fade with distance, so the three attenuation
                                // factors are required of them alone.
                                if (type == SLightTriggerInfo::LIGHT_POINT)
                                {
                                    NiPointLight* point = static_cast<NiPointLight*>(light);
                                    point->SetConstantAttenuation(e.Float("constAttenu", 0.0f, true));
                                    point->SetLinearAttenuation(e.Float("linearAttenu", 0.0f, true));
                                    point->SetQuadraticAttenuation(e.Float("quardAttenu", 0.0f, true));
                                }
                                SEditLight record;
                                // One radius serves as the record's range, the trigger's own
                                // radius and the bound it is inserted with; without the attribute
                                // all three are 1.
                                record.m_range = e.Float("radius", 1.0f);
                                record.m_position = local;
                                record.m_spLight = light;
                                record.m_lightType = type;
                                record.m_name = e.Text("name");

                                SLightTriggerInfo info;
                                info.m_spLight = light;
                                info.m_lightType = type;
                                info.m_radius = record.m_range;
                                CLightTrigger* trigger = new CLightTrigger(info);
                                record.m_spTrigger = trigger;
                                const NiPoint3 world = GetWorldPosition(pos);
                                AddTrigger(KIND_LIGHT, trigger, world, record.m_range, depth);
                                // The section's square in world space, as low x, high x, low y and
                                // high y. The engine light goes into the same tree as its trigger,
                                // with the same position and depth.
                                const float square[4] = {m_center.x - HALF_LENGTH, m_center.x + HALF_LENGTH,
                                                         m_center.y - HALF_LENGTH, m_center.y + HALF_LENGTH};
                                InsertIntoQuadTree(m_triggerRoots[KIND_LIGHT], light, world, square, depth);
                                // Stored last, since the list takes a copy: a field set on record
                                // after this line would not reach it.
                                m_lights.push_back(record);
                            });
}

// A fog volume is a sphere, so its own radius is also the radius its trigger is inserted with. It
// has one set of fog values and no times of day, unlike the water volumes and fog boxes.
void CSectionMapDivision::ReadFogVolumeRoot(const TiXmlElement* root, CFileReport& report)
{
    ForEachPlacedInQuadrant(root, "FogVolumeRoot", report,
                            [&](const CDescriptionElement& e, const TiXmlElement*, float pos[3], int32_t depth) {
                                SFogVolumeTriggerInfo info;
                                const NiPoint3 world = GetWorldPosition(pos);
                                info.m_center[0] = world.x;
                                info.m_center[1] = world.y;
                                info.m_center[2] = world.z;
                                info.m_radius = e.Float("radius", 1.0f);
                                e.Float3("fogColor", info.m_fogColor);
                                info.m_fogDepth = e.Float("fogDepth", 0.0f, true);
                                info.m_fogNearAdjust = e.Float("fogNearAdjst", 0.0f, true);
                                AddTrigger(KIND_FOG_VOLUME, new CFogVolumeTrigger(info), world, info.m_radius, depth);
                            });
}

void CSectionMapDivision::ReadWaterVolumeRoot(const TiXmlElement* root, CFileReport& report)
{
    ForEachPlacedInQuadrant(root, "WaterVolumeRoot", report,
                            [&](const CDescriptionElement& e, const TiXmlElement* child, float pos[3], int32_t depth) {
                                SWaterVolumeTriggerInfo info;
                                const NiPoint3 world = GetWorldPosition(pos);
                                const float boundRadius = DescriptionReadBox(e, world, info);
                                DescriptionReadTimedFog(e, info.m_fog, nullptr);
                                // The four ids are read from the element itself, because
                                // CDescriptionElement has no reader for four integers.
                                ReadXmlInt4(child, "waterVolumeBGM", info.m_musicId[0], info.m_musicId[1],
                                            info.m_musicId[2], info.m_musicId[3]);
                                AddTrigger(KIND_WATER_VOLUME, new CWaterVolumeTrigger(info), world, boundRadius, depth);
                            });
}

// Built like a water volume, with an interpolation distance in place of the music and its own
// spelling of the Dusk near attribute.
void CSectionMapDivision::ReadFogBoxRoot(const TiXmlElement* root, CFileReport& report)
{
    ForEachPlacedInQuadrant(root, "FogBoxRoot", report,
                            [&](const CDescriptionElement& e, const TiXmlElement*, float pos[3], int32_t depth) {
                                SFogBoxTriggerInfo info;
                                const NiPoint3 world = GetWorldPosition(pos);
                                const float boundRadius = DescriptionReadBox(e, world, info);
                                info.m_interpolationDistance = e.Float("interpolationDist", 0.0f, true);
                                DescriptionReadTimedFog(e, info.m_fog, "fognearAdjustDusk");
                                AddTrigger(KIND_FOG_BOX, new CFogBoxTrigger(info), world, boundRadius, depth);
                            });
}

std::string CSectionMapDivision::GetCompanionName(const char* extension) const
{
    // The description's name with its last three characters replaced; a shorter name has
    // no companion.
    if (m_mapName.size() < 3)
        return std::string();
    // The dot stays and only the ending changes: "town.xml" with "sound" gives "town.sound".
    return m_mapName.substr(0, m_mapName.size() - 3) + extension;
}

void CSectionMapDivision::ReadSoundPropertyRoot(const TiXmlElement* root, CFileReport& report)
{
    ReadPropertyRoot(root, KIND_SOUND, report);
}

void CSectionMapDivision::ReadAreaInfoPropertyRoot(const TiXmlElement* root, CFileReport& report)
{
    ReadPropertyRoot(root, KIND_AREA_INFO, report);
}

// The sound areas and the zones: in the description up to revision 8, in the companion file
// from revision 9, whose records add their own minimum distance, bound radius and ids.
void CSectionMapDivision::ReadPropertyRoot(const TiXmlElement* root, int32_t kind, CFileReport& report)
{
    const bool sound = kind == KIND_SOUND;
    const char* childName = sound ? "SoundProperty" : "AreaInfoProperty";
    // Declared out here because block points into this document when the companion is used; inside
    // the branch it would be gone before the loop reads the children.
    TiXmlDocument companion;
    const TiXmlElement* block = nullptr;
    const bool fromFile = m_revision >= 9;
    if (fromFile)
    {
        const std::string name = GetCompanionName(sound ? "sound" : "zone");
        std::string path;
        // An empty name, a failed path or a file that does not load leaves block null. The loop
        // then makes no triggers, and nothing is added to the report.
        if (!name.empty() && CDataPath::GetMapPath(name.c_str(), path) && LoadFromZip(companion, path.c_str()))
            block = companion.RootElement();
    }
    else
    {
        block = root->FirstChildElement(sound ? "SoundPropertyRoot" : "AreaInfoPropertyRoot");
    }
    // The count uses the same child name as the loop below, so other elements in the block do not
    // deepen the tree.
    const int32_t depth = GetQuadTreeDepth(CountInQuadrant(block, childName));
    for (const TiXmlElement* child = block ? block->FirstChildElement(childName) : nullptr; child;
         child = child->NextSiblingElement(childName))
    {
        const CDescriptionElement e(child, report);
        float pos[3] = {0.0f, 0.0f, 0.0f};
        e.Float3("pos", pos, true);
        if (!IsInQuadrant(pos))
            continue;
        const NiPoint3 world = GetWorldPosition(pos);
        float rot[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        e.Float4("rot", rot, true);
        float extent[3] = {0.0f, 0.0f, 0.0f};
        e.Float3("extent", extent);
        const float radius = e.Float("radius", 2000.0f);
        const float minDistance = fromFile ? e.Float("minDist", 1.0f) : 1.0f;
        const float boundRadius = fromFile ? e.Float("boundRadius", 0.0f) : 0.0f;
        // A bound radius of 0 stands for none given: 0 with radius 2000 inserts the trigger with
        // 2000, while 3500 would be used as it is. Up to revision 8 it is always the radius.
        const float triggerRadius = boundRadius != 0.0f ? boundRadius : radius;
        const float center[3] = {world.x, world.y, world.z};
        if (sound)
        {
            SSoundTriggerInfo info;
            DescriptionCopy3(info.m_center, center);
            DescriptionCopy3(info.m_extent, extent);
            std::memcpy(info.m_rotation, rot, sizeof(rot));
            info.m_minDistance = minDistance;
            info.m_radius = radius;
            info.m_delay = e.Float("delay", 0.0f);
            info.m_fade = fromFile ? e.Float("fade", 0.0f) : 0.0f;
            info.m_volume = fromFile ? e.Float("volume", 1.0f) : 1.0f;
            // Switches are stored as 0 or 1, whatever non-zero number the description holds.
            info.m_loop = e.Int("loop", 0, true) != 0 ? 1 : 0;
            info.m_third = e.Int("third", 0, true) != 0 ? 1 : 0;
            info.m_bgm = e.Int("bgm", 0) != 0 ? 1 : 0;
            // Records from the description itself carry no id and get -1, the same value as a
            // companion record without the attribute.
            info.m_soundId = fromFile ? e.Int("soundID", -1) : -1;
            AddTrigger(KIND_SOUND, new CSoundTrigger(info), world, triggerRadius, depth);
        }
        else
        {
            SAreaInfoTriggerInfo info;
            DescriptionCopy3(info.m_center, center);
            DescriptionCopy3(info.m_extent, extent);
            std::memcpy(info.m_rotation, rot, sizeof(rot));
            info.m_minDistance = minDistance;
            info.m_radius = radius;
            info.m_nameId = fromFile ? e.Int("nameID", -1) : -1;
            AddTrigger(KIND_AREA_INFO, new CAreaInfoTrigger(info), world, triggerRadius, depth);
        }
    }
}

// Answers false only when the name is refused or the document cannot be found or loaded. Once it
// is loaded the answer is true, even if its contents were reported or a quit request cut the
// reading short.
bool CSectionMapDivision::ReadDescription()
{
    std::string path;
    TiXmlDocument document;
    // The order matters: the name is checked before a path is made from it, and the path is made
    // before it is opened.
    if (!IsDataRelativeName(m_mapName) || !CDataPath::GetMapPath(m_mapName.c_str(), path) ||
        !LoadFromZip(document, path.c_str()))
        return false;
    CFileReport report("Section map", path.c_str());
    ReadDescriptionRoot(document.RootElement(), report);
    return true;
}

// Builds the division step by step in a fixed order, moving the loading percent and looking for a
// quit request in between. A quit returns at once and leaves what was already built in place.
void CSectionMapDivision::ReadDescriptionRoot(const TiXmlElement* root, CFileReport& report)
{
    if (!root)
    {
        report.Add("pRootNode");
        return;
    }
    // The data's problems found while building go to this file's report.
    struct SDataReportScope
    {
        CFileReport*& slot;
        // Runs on every return below. The report belongs to the caller and ends soon after, so a
        // pointer left in the member would dangle.
        ~SDataReportScope() { slot = nullptr; }
    } scope{m_pDataReport};
    m_pDataReport = &report;
    // Read before the blocks, because the readers below choose their format by it: own light
    // colours up to revision 0, companion files from 9.
    ReadXmlInt(root, "revision", m_revision);
    SetLoadingPercent(2.0f);
    if (IsQuitRequested())
        return;
    ReadWorldInfoRoot(root);
    if (IsQuitRequested())
        return;
    ReadGlobalLightRoot(root, report);
    SetLoadingPercent(3.0f);
    if (IsQuitRequested())
        return;
    ReadLightRoot(root, report);
    SetLoadingPercent(4.0f);
    // Raised once the global and the local lights are both read, well before the models and the
    // terrain are done.
    m_bLigntLoadFinished = true;
    if (IsQuitRequested())
        return;
    ReadModelVertexColorRoot(root, report);
    // An observer that answers false ends the reading here just like a quit request, before the
    // first model is loaded.
    if (IsQuitRequested() || !RunLoadObserver())
        return;
    ReadModelInstanceRoot(root, report);
    if (IsQuitRequested())
        return;
    ReadGrassModelInstanceRoot(root, report);
    if (IsQuitRequested())
        return;
    // These two work on the full set of instances, so they wait until the placed models and the
    // grass have both been added.
    ComputeLayerDepths();
    AttachModelInstances();
    SetLoadingPercent(96.0f);
    if (IsQuitRequested())
        return;
    ReadTerrain(root, report);
    m_backgroundParam.ReadFogParam(root, m_revision, m_spFogProperty);
    SetLoadingPercent(97.0f);
    if (IsQuitRequested())
        return;
    // The trigger volumes come after the models and terrain, each kind reading its own block with
    // its own tree depth.
    ReadFogVolumeRoot(root, report);
    ReadWaterVolumeRoot(root, report);
    ReadFogBoxRoot(root, report);
    ReadSoundPropertyRoot(root, report);
    ReadAreaInfoPropertyRoot(root, report);
    SetLoadingPercent(98.0f);
    if (IsQuitRequested())
        return;
    m_backgroundParam.ReadBackGroundRoot(root, m_revision);
    if (IsQuitRequested())
        return;
    ReadGlobalBgmData();
}

// The music file is found from the description's own name, and the revision goes along with it. It
// is the last step, so a quit request at an earlier check leaves the division without it.
void CSectionMapDivision::ReadGlobalBgmData()
{
    m_backgroundParam.ReadBgmFile(m_mapName.c_str(), m_revision);
}
