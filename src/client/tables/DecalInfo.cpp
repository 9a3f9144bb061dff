/*
 * Reads the decal settings from one XML file into static members, which other code reads directly
 * or through GetDecalColor. The root's attributes give the textures, dimmer and highlight, and its
 * child elements give the colours. ms_bLoaded tells whether the document could be loaded.
 */
#include "client/tables/DecalInfo.h"

#include "client/tables/TableUtil.h"
#include "client/zip/ZipManager.h"

#include <cstdlib>

bool CDecalInfo::ms_bLoaded = false;
std::string CDecalInfo::ms_shadowTextureName;
std::string CDecalInfo::ms_selectionTextureName;
std::string CDecalInfo::ms_groundSelectionTextureName;
std::string CDecalInfo::ms_mouseClickMoveDestTextureName;
// This value and the highlight below stay in force when the file or their attribute is absent.
float CDecalInfo::ms_shadowDimmer = 0.7f;
float CDecalInfo::ms_selectionHighlight[3] = {0.55f, 0.3f, 0.77f};
CDecalInfo::SColor CDecalInfo::ms_decalColors[DECAL_COLOR_SIZE];

void CDecalInfo::Load()
{
    TiXmlDocument document;
    // Without a zip manager the load is not attempted. A failed load returns with the other
    // settings untouched.
    ms_bLoaded = CZipManager::Exists() && LoadTableDocument(document, "xmls\\decal.xml");
    if (!ms_bLoaded)
        return;
    const TiXmlElement* root = document.RootElement();

    const char* szshadowTextureName = TABLE_REQUIRED("szshadowTextureName", ReadXmlText(root, "shadowTextureName"));
    const char* szselectionTextureName =
        TABLE_REQUIRED("szselectionTextureName", ReadXmlText(root, "selectionTextureName"));
    const char* szgroundSelectionTextureName =
        TABLE_REQUIRED("szgroundSelectionTextureName", ReadXmlText(root, "groundSelectionTextureName"));
    const char* szmouseClickMoveDestTextureName =
        TABLE_REQUIRED("szmouseClickMoveDestTextureName", ReadXmlText(root, "mouseClickMoveDestTextureName"));
    const char* szshadowDimmer = TABLE_REQUIRED("szshadowDimmer", ReadXmlText(root, "shadowDimmer"));
    // Read into a local copy, so the static highlight changes only when the attribute is present.
    float highlight[3] = {ms_selectionHighlight[0], ms_selectionHighlight[1], ms_selectionHighlight[2]};
    const char* szselectionHighlight = TABLE_REQUIRED(
        "szselectionHighlight", ReadXmlFloat3(root, "selectionHighlight", highlight[0], highlight[1], highlight[2]));

    // An absent texture name becomes empty, whereas the dimmer and the highlight keep their value.
    ms_shadowTextureName = szshadowTextureName ? szshadowTextureName : "";
    ms_selectionTextureName = szselectionTextureName ? szselectionTextureName : "";
    ms_groundSelectionTextureName = szgroundSelectionTextureName ? szgroundSelectionTextureName : "";
    ms_mouseClickMoveDestTextureName = szmouseClickMoveDestTextureName ? szmouseClickMoveDestTextureName : "";
    if (szshadowDimmer)
        ms_shadowDimmer = static_cast<float>(std::strtod(szshadowDimmer, nullptr));
    if (szselectionHighlight)
        for (int32_t i = 0; i < 3; ++i)
            ms_selectionHighlight[i] = highlight[i];

    // The first five element children are the decal colours in order; later ones are not read.
    int32_t k = 0;
    for (const TiXmlElement* pElem = root->FirstChildElement(); pElem && k < DECAL_COLOR_SIZE;
         pElem = pElem->NextSiblingElement(), ++k)
    {
        const TiXmlNode* pNode = pElem;
        KASSERT(pNode->Value() == std::string("decal"));
        int32_t r = 0, g = 0, b = 0;
        TABLE_REQUIRED("szcolor", ReadXmlInt3(pElem, "color", r, g, b));
        // Scales 0..255 to 0..1 with full opacity: 255, 51, 0 becomes 1.0, 0.2, 0.0. A missing
        // "color" gives opaque black.
        ms_decalColors[k] = {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
    }
}

const CDecalInfo::SColor& CDecalInfo::GetDecalColor(int32_t k)
{
    if (k < 0 || k >= DECAL_COLOR_SIZE)
        return ms_decalColors[0];
    return ms_decalColors[k];
}
