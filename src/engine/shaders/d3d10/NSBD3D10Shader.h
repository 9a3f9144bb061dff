#pragma once
// An NSB shader read for the Direct3D 10 side: the same file records as the Direct3D 9 shader,
// and the choice of implementation for Direct3D 10 hardware, which has no software vertex
// processing to fall back on.
#include "engine/shaders/nsb/NSBShader.h"

NiSmartPointer(NSBD3D10Shader);

class NSBD3D10Shader : public NSBShader
{
public:
    enum Validity : unsigned int
    {
        IMPLEMENTATION_INVALID = 0,
        IMPLEMENTATION_VALID = 1,
        // Valid, and every required version is the hardware's current one.
        IMPLEMENTATION_EXACT = 2
    };

    NSBD3D10Shader() = default;
    ~NSBD3D10Shader() override = default;

    // The hardware description's software-vertex-processing flag is not consulted.
    static unsigned int IsImplementationValid(const NSBImplementation* pkImplementation,
                                              const NSBHardwareDesc& kHardware);
    // The first valid implementation (index order) whose versions each lie between the
    // hardware's minimum and current ones; none is reported.
    NSBImplementation* GetBestImplementation(const NSBHardwareDesc& kHardware) const;
};
