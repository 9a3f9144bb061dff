#pragma once
// The decal settings of "xmls\decal.xml": textures and colours of the shadow, selection,
// ground-selection and click-to-move destination decals, the terrain's shadow grey level and
// the highlight of a selected object. Process-wide: the start-up worker loads them once and
// they are only read afterwards.
#include <cstdint>
#include <string>

class CDecalInfo
{
public:
    static constexpr int32_t DECAL_COLOR_SIZE = 5;

    struct SColor
    {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
    };

    static void Load();
    static bool IsLoaded() { return ms_bLoaded; }
    // Decal colour k (0..4); colour 0 for any other k.
    static const SColor& GetDecalColor(int32_t k);

    static std::string ms_shadowTextureName;
    static std::string ms_selectionTextureName;
    static std::string ms_groundSelectionTextureName;
    static std::string ms_mouseClickMoveDestTextureName;
    static float ms_shadowDimmer;
    static float ms_selectionHighlight[3];
    static SColor ms_decalColors[DECAL_COLOR_SIZE];

private:
    static bool ms_bLoaded;
};
