#pragma once
// The one light of character models shown in interface windows, placed and coloured by
// "xmls\UICharactorLight.xml". The start-up pre-load reads the file once; each frame the
// light update of such a model copies the settings onto its light.
#include "engine/main/NiColor.h"
#include "engine/main/NiPoint3.h"

class NiAVObject;
class NiLight;

struct SUICharacterLight
{
    float m_angle = 0.0f; // radians about m_axis
    NiPoint3 m_axis{0.0f, 0.0f, 0.0f};
    NiPoint3 m_translate{0.0f, 0.0f, 0.0f};
    NiColor m_ambient{1.0f, 1.0f, 1.0f};
    NiColor m_diffuse{0.0f, 0.0f, 0.0f};
    NiColor m_specular{0.0f, 0.0f, 0.0f};
    float m_dimmer = 3.0f;
};

// Reads the file into the settings; a missing file leaves them as they are.
void LoadUICharacterLight();
// Copies the settings onto the light (four revisions: three colours and the dimmer), then
// its local rotation and translation. The model's node is not used.
void ApplyUICharacterLight(NiAVObject* model, NiLight* light);

const SUICharacterLight& GetUICharacterLight();
// Back to the initial values.
void ResetUICharacterLight();
