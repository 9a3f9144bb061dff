#pragma once

#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"

NiSmartPointer(NiShader);

// Base of the shader objects of the shader system.
class NiShader : public NiRefObject
{
public:
    NiShader() {}
    ~NiShader() override {}
};
