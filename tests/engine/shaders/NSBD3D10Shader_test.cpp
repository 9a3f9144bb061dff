// The choice of an NSB implementation for Direct3D 10 hardware: versions against the
// hardware's range, platforms, and no software vertex processing to fall back on.
#include <gtest/gtest.h>

#include "engine/shaders/d3d10/NSBD3D10Shader.h"

namespace
{
// Describes hardware whose current versions equal its maximums; the fields not assigned here keep
// the defaults of NSBHardwareDesc.
NSBHardwareDesc NSB10Hardware(uint32_t uiVSMax, uint32_t uiPSMax)
{
    NSBHardwareDesc k;
    k.m_uiVSMax = k.m_uiVSCurrent = uiVSMax;
    k.m_uiPSMax = k.m_uiPSCurrent = uiPSMax;
    k.m_uiPlatformFlags = 0x20; // D3D10
    return k;
}

TEST(NSBD3D10Shader, ImplementationsAreChosenWithoutSoftwareFallback)
{
    const NSBHardwareDesc kHardware = NSB10Hardware(0xFFFE0200u, 0xFFFF0200u); // 2.0 at most
    struct Case
    {
        const char* pcName;
        uint32_t uiVS, uiPS, uiPlatforms;
        bool bSoftwareRequired;
        unsigned int uiValidity;
    };
    // In the version columns 0 asks for nothing. Platform flags match by a shared bit: 0x22 has
    // the 0x20 of the hardware and passes, 0x2 has not and fails. Versions of one kind share their
    // high word and so compare as plain numbers: 0xFFFE0101 is below the maximum of 0xFFFE0200,
    // 0xFFFE0300 is above it.
    const Case akCases[] = {
        {"vertex 3.0 on 2.0 hardware", 0xFFFE0300u, 0, 0, false, NSBD3D10Shader::IMPLEMENTATION_INVALID},
        {"pixel 3.0 on 2.0 hardware", 0, 0xFFFF0300u, 0, false, NSBD3D10Shader::IMPLEMENTATION_INVALID},
        {"software vertex processing required", 0, 0, 0, true, NSBD3D10Shader::IMPLEMENTATION_INVALID},
        {"a DX9-only implementation", 0, 0, 0x2, false, NSBD3D10Shader::IMPLEMENTATION_INVALID},
        {"vertex 1.1 on 2.0 hardware", 0xFFFE0101u, 0, 0x22, false, NSBD3D10Shader::IMPLEMENTATION_VALID},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        // A fresh implementation for each case keeps the requirements of one out of the next.
        NSBImplementation kImplementation;
        NSBRequirements* pkReq = kImplementation.GetRequirements();
        pkReq->m_uiVSVersion = k.uiVS;
        pkReq->m_uiPSVersion = k.uiPS;
        pkReq->m_uiPlatformFlags = k.uiPlatforms;
        pkReq->m_bSoftwareVPRequired = k.bSoftwareRequired;
        EXPECT_EQ(NSBD3D10Shader::IsImplementationValid(&kImplementation, kHardware), k.uiValidity);
    }
    EXPECT_EQ(NSBD3D10Shader::IsImplementationValid(nullptr, kHardware), NSBD3D10Shader::IMPLEMENTATION_INVALID);

    NSBD3D10ShaderPtr spShader = new NSBD3D10Shader;
    spShader->SetName("Water");
    NSBImplementation* pkHigh = spShader->GetImplementation("High", true, 0);
    pkHigh->GetRequirements()->m_uiVSVersion = 0xFFFE0300u;
    // With nothing valid the result is null, not the closest implementation, so a caller has to
    // check it.
    EXPECT_EQ(spShader->GetBestImplementation(kHardware), nullptr) << "the only implementation needs 3.0";
    NSBImplementation* pkLow = spShader->GetImplementation("Low", true, 1);
    pkLow->GetRequirements()->m_uiVSVersion = 0xFFFE0101u;
    // High at index 0 is passed over because it is not valid, and Low at index 1 is taken.
    EXPECT_EQ(spShader->GetBestImplementation(kHardware), pkLow);
}
} // namespace
