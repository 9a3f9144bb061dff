#pragma once

#include "engine/main/NiObject.h"

NiSmartPointer(NiAccumulator);

// Base of the sorters that collect geometry during a frame and draw it at
// its end.
class NiAccumulator : public NiObject
{
    NiDeclareRTTI;

public:
    NiAccumulator();
    ~NiAccumulator() override;
};
