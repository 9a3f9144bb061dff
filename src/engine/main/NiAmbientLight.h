/*
 * Declares a light that adds no fields, so its state is what its base classes hold.
 */
#pragma once

#include "engine/main/NiLight.h"

#include <cmath>

NiSmartPointer(NiAmbientLight);

// Light from every direction.
class NiAmbientLight : public NiLight
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiAmbientLight);

public:
    NiAmbientLight();
    ~NiAmbientLight() override;

protected:
};
