/*
 * Holds one set of light values for the process, fills it from an XML file in the zip archives and
 * copies it onto lights on request. Loading changes only the stored values, so a light set up
 * earlier keeps its old look until the values are applied again.
 */
#include "client/util/UICharacterLight.h"

#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "engine/main/NiLight.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <tinyxml.h>

namespace
{
SUICharacterLight g_light;

// Replaces the value when the attribute is present; a text that is no number gives 0.
void ReadFloat(const TiXmlElement* element, const char* name, float& value)
{
    if (const char* text = element->Attribute(name))
        value = static_cast<float>(std::atof(text));
}

// An attribute that is absent leaves the stored value alone, so several elements can each supply a
// part, for example one per colour.
void ReadElement(const TiXmlElement* element)
{
    ReadFloat(element, "LightAngle", g_light.m_angle);
    ReadFloat(element, "AxisX", g_light.m_axis.x);
    ReadFloat(element, "AxisY", g_light.m_axis.y);
    ReadFloat(element, "AxisZ", g_light.m_axis.z);
    ReadFloat(element, "TransX", g_light.m_translate.x);
    ReadFloat(element, "TransY", g_light.m_translate.y);
    ReadFloat(element, "TransZ", g_light.m_translate.z);
    if (const char* which = element->Attribute("LightColor"))
    {
        // Any name other than Ambient or Diffuse selects the specular colour. Without LightColor
        // the three colour attributes are ignored.
        NiColor* color = &g_light.m_specular;
        if (std::strcmp(which, "Ambient") == 0)
            color = &g_light.m_ambient;
        else if (std::strcmp(which, "Diffuse") == 0)
            color = &g_light.m_diffuse;
        ReadFloat(element, "ColorRed", color->r);
        ReadFloat(element, "ColorGreen", color->g);
        ReadFloat(element, "ColorBlue", color->b);
    }
    ReadFloat(element, "Dimmer", g_light.m_dimmer);
}
} // namespace

void LoadUICharacterLight()
{
    if (!CZipManager::Exists())
        return;
    std::string path;
    CDataPath::GetDataPath("xmls\\UICharactorLight.xml", path);
    TiXmlDocument doc;
    if (!LoadFromZip(doc, path.c_str()) || !doc.RootElement())
        return;
    // Elements are read in file order into the same values, so the last one to give an angle or
    // dimmer wins.
    for (const TiXmlElement* element = doc.RootElement()->FirstChildElement(); element;
         element = element->NextSiblingElement())
    {
        KASSERT(0 == std::strcmp(element->Value(), "LightInfo"));
        ReadElement(element);
    }
}

void ApplyUICharacterLight(NiAVObject*, NiLight* light)
{
    if (!light)
        return;
    light->SetAmbientColor(g_light.m_ambient);
    light->SetDiffuseColor(g_light.m_diffuse);
    light->SetSpecularColor(g_light.m_specular);
    light->SetDimmer(g_light.m_dimmer);
    // Angle and axis are turned into a matrix that replaces the light's rotation rather than
    // adding to it, so applying twice changes nothing further.
    NiMatrix3 rotation;
    rotation.MakeRotation(g_light.m_angle, g_light.m_axis);
    light->SetRotate(rotation);
    light->SetTranslate(g_light.m_translate);
}

const SUICharacterLight& GetUICharacterLight()
{
    return g_light;
}

// Loading does not start from the defaults; call this first when values from an earlier load must
// not remain.
void ResetUICharacterLight()
{
    g_light = SUICharacterLight();
}
