#pragma once

#include "engine/main/NiAVObject.h"

NiSmartPointer(NiGeometry);

// Base of drawable leaves: found visible, it adds itself to the culling
// process's visible array.
class NiGeometry : public NiAVObject
{
    NiDeclareRTTI;

public:
    NiGeometry();
    ~NiGeometry() override;

    void OnVisible(NiCullingProcess& kCuller) override;
};
