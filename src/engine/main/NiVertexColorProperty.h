/*
 * Declares the vertex colour property, whose typed getters and setters are views on bit fields of
 * one flags word.
 */
#pragma once

#include "engine/main/NiColor.h"
#include "engine/main/NiProperty.h"
#include "engine/main/NiShaderInputRevision.h"

#include <cstdint>

NiSmartPointer(NiVertexColorProperty);

// How vertex colours take part in lighting.
class NiVertexColorProperty : public NiProperty
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiVertexColorProperty);
    // Materials read the flags: a change moves the shader input revision.
    NiDeclarePropertyFlagsTelling(NiShaderInputRevision::MoveIfChanged);

public:
    enum
    {
        // Lighting bit set and source bits clear: LIGHTING_E_A_D with SOURCE_IGNORE.
        DEFAULT_FLAGS = 0x0008
    };

    NiDeclarePropertyType(NiVertexColorProperty, VERTEX_COLOR);

    // The values are stored in files through the flags, so their order must not change.
    enum SourceVertexMode
    {
        SOURCE_IGNORE,
        SOURCE_EMISSIVE,
        SOURCE_AMB_DIFF,
        SOURCE_NUM_MODES
    };
    enum LightingMode
    {
        LIGHTING_E,
        LIGHTING_E_A_D,
        LIGHTING_NUM_MODES
    };
    // The field is two bits wide and can hold 3, which equals SOURCE_NUM_MODES and names no mode.
    SourceVertexMode GetSourceMode() const { return static_cast<SourceVertexMode>(GetField(0x0030, 4)); }
    void SetSourceMode(SourceVertexMode e) { SetField(e, 0x0030, 4); }
    LightingMode GetLightingMode() const { return static_cast<LightingMode>(GetField(0x0008, 3)); }
    void SetLightingMode(LightingMode e) { SetField(e, 0x0008, 3); }
};
