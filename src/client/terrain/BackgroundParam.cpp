/*
 * Reads background, fog, light and music settings for the four times of day and turns them into
 * values for the engine's lights. The readers fill step records, one per time; the Blend methods
 * mix two steps into the current records; the ApplyLight methods copy current records to engine
 * lights. ResetLights belongs before the readers, since it overwrites the light steps and the bgm
 * values. Blending belongs before the ApplyLight calls, which look only at the current records.
 */
#include "client/terrain/BackgroundParam.h"

#include "client/streaming/FileReport.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/util/XmlUtil.h"
#include "client/zip/ZipManager.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiLight.h"

#include <cstring>
#include <string>

namespace
{

void BpReport(const char* what)
{
    DebugTrace("Background parameters: %s", what);
}

NiColor BpColor(const SColor3& c)
{
    return NiColor(c.r, c.g, c.b);
}

SColor3 BpColor(const NiColor& c)
{
    return {c.r, c.g, c.b};
}

const TiXmlElement* BpFirstChild(const TiXmlElement* parent, const char* name)
{
    return parent ? parent->FirstChildElement(name) : nullptr;
}

void BpUpdate(NiLight* light)
{
    light->Update(0.0f, true);
}

} // namespace

// The bands run round the day: noon, dusk, midnight, dawn and back to noon. Dawn to noon is
// covered by two bands, and a number outside 0 to 4 lands there too, so both outputs are always
// set.
void CBackGroundParam::GetBandTimes(int32_t band, int32_t& from, int32_t& to)
{
    switch (band)
    {
    case 1: from = TIME_NOON, to = TIME_DUSK; break;
    case 2: from = TIME_DUSK, to = TIME_MIDNIGHT; break;
    case 3: from = TIME_MIDNIGHT, to = TIME_DAWN; break;
    default: // bands 0 and 4
        from = TIME_DAWN, to = TIME_NOON;
        break;
    }
}

void CBackGroundParam::ReadBackGroundRoot(const TiXmlElement* parent, int32_t revision)
{
    if (!parent)
    {
        BpReport("pRootNode: no description element");
        return;
    }
    // The first of "BackGroundRoot" and a top-level "BackGroundParam" decides.
    const TiXmlElement* root = nullptr;
    for (const TiXmlElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        if (std::strcmp(e->Value(), "BackGroundParam") == 0)
            break;
        if (std::strcmp(e->Value(), "BackGroundRoot") == 0)
        {
            root = e;
            break;
        }
    }
    const TiXmlNode* node = root ? root->FirstChild() : nullptr;
    // Steps are matched by position, not name. With two element children at revision 1, the first
    // two slots are read and the others keep their contents. Up to revision 0, Read runs for all
    // slots, with null where no element is left.
    for (int32_t t = 0; t < TIME_IDX_COUNT; ++t)
    {
        const TiXmlElement* element = node ? node->ToElement() : nullptr;
        if (element || revision <= 0)
            m_backgroundSteps[t].Read(revision, element);
        if (node)
            node = node->NextSibling();
    }
    m_background = m_backgroundSteps[TIME_NOON];
}

// Up to revision 0 the element itself holds one fog record, which is copied to all steps at the
// end. From revision 1 on, the steps come from "StepFog" children and noon's sets up the engine
// object. Without a "FogParam" nothing changes; a null fog only skips the engine part.
void CBackGroundParam::ReadFogParam(const TiXmlElement* parent, int32_t revision, NiFogProperty* fog)
{
    const TiXmlElement* e = BpFirstChild(parent, "FogParam");
    if (!e)
        return;
    int32_t on = 0;
    ReadXmlInt(e, "bFog", on);
    m_bFog = on != 0;
    if (revision <= 0)
        m_fog.Read(revision, e);
    // Counts other nodes too: with an XML comment in front, the first "StepFog" goes to the second
    // slot.
    int32_t position = 0;
    for (const TiXmlNode* node = e->FirstChild(); node; node = node->NextSibling(), ++position)
    {
        const TiXmlElement* step = node->ToElement();
        if (step && std::strcmp(step->Value(), "StepFog") == 0 && position < TIME_IDX_COUNT)
            m_fogSteps[position].Read(revision, step);
    }
    const SFogRecord& source = revision >= 1 ? m_fogSteps[TIME_NOON] : m_fog;
    if (fog)
    {
        fog->SetFog(m_bFog);
        fog->SetFogColor(BpColor(source.fogColor));
        fog->SetDepth(source.fogDepth < 0.0f ? 0.0f : source.fogDepth);
        fog->SetFogFunction(NiFogProperty::FOG_Z_LINEAR);
    }
    if (revision <= 0)
        for (SFogRecord& step : m_fogSteps)
            step = m_fog;
}

void CBackGroundParam::ResetLights()
{
    auto full = [](SStepLightRecord& l) {
        l.ambient = l.diffuse = {1.0f, 1.0f, 1.0f};
        l.specular = {0.0f, 0.0f, 0.0f};
        l.dimmer = 1.0f;
    };
    auto ambient = [](SAmbientLightRecord& l, const SColor3& colour) {
        l.ambient = colour;
        l.dimmer = 1.0f;
    };
    const SColor3 white = {1.0f, 1.0f, 1.0f}, blue = {0.6f, 0.6f, 0.7f};
    full(m_light0);
    full(m_light4);
    full(m_light5);
    // Must follow the full() calls, which set the specular colour to black.
    m_light4.specular = m_light5.specular = white;
    full(m_light6);
    full(m_light7);
    ambient(m_light1, white);
    ambient(m_light3, blue);
    ambient(m_light8, white);
    m_character.ambient = m_character.diffuse = white;
    for (int32_t t = 0; t < TIME_IDX_COUNT; ++t)
    {
        full(m_light0Steps[t]);
        full(m_light6Steps[t]);
        full(m_light7Steps[t]);
        ambient(m_light1Steps[t], white);
        ambient(m_light3Steps[t], blue);
        ambient(m_light8Steps[t], blue);
        m_characterSteps[t].ambient = m_characterSteps[t].diffuse = white;
        m_backgroundSteps[t].bgm = -1;
    }
}

// Changes the step, not the current colour: it shows once BlendLights has mixed that step in and
// ApplyLight2 has run. A time outside the table is ignored.
void CBackGroundParam::SetCharacterAmbient(int32_t time, float r, float g, float b)
{
    if (time >= 0 && time < TIME_IDX_COUNT)
        m_characterSteps[time].ambient = {r, g, b};
}

void CBackGroundParam::SetCharacterDiffuse(int32_t time, float r, float g, float b)
{
    if (time >= 0 && time < TIME_IDX_COUNT)
        m_characterSteps[time].diffuse = {r, g, b};
}

// k is the light's number and picks the record to fill; source supplies character colours that the
// XML lacks. Steps that are not present keep their earlier values, such as those from ResetLights.
void CBackGroundParam::ReadLightSteps(const TiXmlElement* light, int32_t revision, int32_t k, const NiLight* source)
{
    if (!light)
        return;
    if (!source)
        BpReport("pSrcLight: no source light");
    // Lights 4 and 5 have a single record and no steps by time. Only the first child node counts,
    // so an "IndoorLight" further down is not read.
    if (k == 4 || k == 5)
    {
        const TiXmlNode* first = light->FirstChild();
        const TiXmlElement* indoor = first ? first->ToElement() : nullptr;
        if (indoor && std::strcmp(indoor->Value(), "IndoorLight") == 0)
            (k == 4 ? m_light4 : m_light5).Read(revision, indoor);
        return;
    }
    // Each colour falls back on its own: a step with an ambient but no diffuse takes just the
    // diffuse from the source light. Without a source the slot keeps its colour.
    auto character = [&](int32_t t, const TiXmlElement* step) {
        bool hasAmbient = false, hasDiffuse = false;
        SCharacterLightRecord& c = m_characterSteps[t];
        if (step)
            c.Read(revision, step, hasAmbient, hasDiffuse);
        if (!hasAmbient)
            c.ambient = source ? BpColor(source->GetAmbientColor()) : c.ambient;
        if (!hasDiffuse)
            c.diffuse = source ? BpColor(source->GetDiffuseColor()) : c.diffuse;
    };
    // The increment also runs after a continue, so a step's slot is its place among all child
    // nodes.
    int32_t position = 0;
    for (const TiXmlNode* node = light->FirstChild(); node; node = node->NextSibling(), ++position)
    {
        const TiXmlElement* step = node->ToElement();
        if (!step)
        {
            BpReport("pElemStepLight: a step that is not an element");
            continue;
        }
        if (std::strcmp(step->Value(), "StepLight") != 0)
            continue;
        if (position >= TIME_IDX_COUNT)
        {
            BpReport("iStepIndex < TIME_IDX_COUNT: a fifth step light");
            continue;
        }
        switch (k)
        {
        // Character colours come from light 0's steps at revisions 1 to 4 and from light 2's from
        // revision 5 on. Up to revision 0 the null step makes light 2 take them from the source
        // light. At revision 3, light 2's steps are passed over.
        case 0:
            m_light0Steps[position].Read(revision, step);
            if (revision >= 1 && revision <= 4)
                character(position, step);
            break;
        case 1: m_light1Steps[position].Read(revision, step); break;
        case 2:
            if (revision <= 0)
                character(position, nullptr);
            else if (revision >= 5)
                character(position, step);
            break;
        case 3: m_light3Steps[position].Read(revision, step); break;
        case 6: m_light6Steps[position].Read(revision, step); break;
        case 7: m_light7Steps[position].Read(revision, step); break;
        case 8: m_light8Steps[position].Read(revision, step); break;
        default: break;
        }
    }
}

// The values go into the steps only; m_background picks them up at the next BlendBackground.
void CBackGroundParam::ReadBgmTimes(const TiXmlElement* root, int32_t revision)
{
    if (!root || std::strcmp(root->Value(), "GlobalBgmData") != 0)
        return;
    static const char* const names[TIME_IDX_COUNT] = {"Noon", "Dusk", "MidNight", "Dawn"};
    for (int32_t t = 0; t < TIME_IDX_COUNT; ++t)
        for (const TiXmlElement* e = root->FirstChildElement(names[t]); e; e = e->NextSiblingElement(names[t]))
            m_backgroundSteps[t].ReadBgm(revision, e);
}

void CBackGroundParam::ReadBgmFile(const char* sectionMapFileName, int32_t revision)
{
    std::string name = sectionMapFileName ? sectionMapFileName : "";
    if (name.size() < 3 || !IsDataRelativeName(name))
        return;
    // Swaps the last three characters whatever they are: "field.xyz" becomes "field.bgm". The
    // length test above keeps the subtraction from wrapping round.
    name.replace(name.size() - 3, 3, "bgm");
    std::string path;
    CDataPath::GetMapPath(name.c_str(), path);
    TiXmlDocument document;
    if (LoadFromZip(document, path.c_str()))
        ReadBgmTimes(document.RootElement(), revision);
}

void CBackGroundParam::BlendBackground(float x, int32_t from, int32_t to)
{
    m_background.Blend(x, m_backgroundSteps[from], m_backgroundSteps[to]);
    // The starting time alone decides the music: with 3 at noon and 7 at dusk, band 1 has 3 for
    // any x. It is set after Blend so that this value stands.
    m_background.bgm = m_backgroundSteps[from].bgm;
}

void CBackGroundParam::BlendFog(float x, int32_t from, int32_t to)
{
    m_fog.Blend(x, m_fogSteps[from], m_fogSteps[to]);
}

// Lights 4 and 5 are absent because they have no steps, and light 2 because ApplyLight2 builds it
// from the character and light 0 records.
void CBackGroundParam::BlendLights(float x, int32_t from, int32_t to)
{
    m_character.Blend(x, m_characterSteps[from], m_characterSteps[to]);
    m_light0.Blend(x, m_light0Steps[from], m_light0Steps[to]);
    m_light1.Blend(x, m_light1Steps[from], m_light1Steps[to]);
    m_light3.Blend(x, m_light3Steps[from], m_light3Steps[to]);
    m_light6.Blend(x, m_light6Steps[from], m_light6Steps[to]);
    m_light7.Blend(x, m_light7Steps[from], m_light7Steps[to]);
    m_light8.Blend(x, m_light8Steps[from], m_light8Steps[to]);
}

namespace
{
// With update false the colours and dimmer are set but the light's Update is left to the caller. A
// null light is reported and skipped.
void BpApplyFull(NiLight* light, const SStepLightRecord& r, bool update)
{
    if (!light)
    {
        KASSERT(light);
        return;
    }
    light->SetAmbientColor(BpColor(r.ambient));
    light->SetDiffuseColor(BpColor(r.diffuse));
    light->SetSpecularColor(BpColor(r.specular));
    light->SetDimmer(r.dimmer);
    if (update)
        BpUpdate(light);
}

void BpApplyAmbient(NiLight* light, const SColor3& ambient, float dimmer)
{
    if (!light)
    {
        KASSERT(light);
        return;
    }
    light->SetAmbientColor(BpColor(ambient));
    light->SetDimmer(dimmer);
    BpUpdate(light);
}
} // namespace

void CBackGroundParam::ApplyLight0(NiLight* light, bool update) const
{
    BpApplyFull(light, m_light0, update);
}

void CBackGroundParam::ApplyLight1(NiLight* light) const
{
    // The ambient light takes its dimmer from light 0.
    BpApplyAmbient(light, m_light1.ambient, m_light0.dimmer);
}

void CBackGroundParam::ApplyLight2(NiLight* light) const
{
    // Works on a copy, so light 0's record keeps its own colours; the specular colour and dimmer
    // stay those of light 0.
    SStepLightRecord r = m_light0;
    r.ambient = m_character.ambient;
    r.diffuse = m_character.diffuse;
    BpApplyFull(light, r, true);
}

void CBackGroundParam::ApplyLight3(NiLight* light) const
{
    BpApplyAmbient(light, m_light3.ambient, m_light3.dimmer);
}

void CBackGroundParam::ApplyLight4(NiLight* light, bool update) const
{
    BpApplyFull(light, m_light4, update);
}

void CBackGroundParam::ApplyLight5(NiLight* light, bool update) const
{
    BpApplyFull(light, m_light5, update);
}

void CBackGroundParam::ApplyLight6(NiLight* light, bool update) const
{
    BpApplyFull(light, m_light6, update);
}

void CBackGroundParam::ApplyLight7(NiLight* light, bool update) const
{
    BpApplyFull(light, m_light7, update);
}

void CBackGroundParam::ApplyLight8(NiLight* light) const
{
    BpApplyAmbient(light, m_light8.ambient, m_light8.dimmer);
}

// Fills the current records only, so the ApplyLight calls have to follow for the lights to change.
// Band 2, for example, mixes the dusk and midnight steps; x goes to the Blend methods unchecked.
void ApplyBackgroundParamByTime(CBackGroundParam& param, int32_t band, float x)
{
    int32_t from = 0, to = 0;
    CBackGroundParam::GetBandTimes(band, from, to);
    param.BlendBackground(x, from, to);
    param.BlendFog(x, from, to);
    param.BlendLights(x, from, to);
}
