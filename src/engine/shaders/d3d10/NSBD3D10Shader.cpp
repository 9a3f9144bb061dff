#include "engine/shaders/d3d10/NSBD3D10Shader.h"

#include "engine/main/NiShaderFactory.h"

namespace
{
const NSBRequirements& NSB10RequirementsOf(const NSBImplementation* pkImplementation)
{
    static const NSBRequirements s_kNone;
    const NSBRequirements* pkRequirements = pkImplementation->PeekRequirements();
    return pkRequirements ? *pkRequirements : s_kNone;
}

bool NSB10Within(uint32_t uiVersion, uint32_t uiMin, uint32_t uiMax)
{
    return uiVersion >= uiMin && uiVersion <= uiMax;
}
} // namespace

unsigned int NSBD3D10Shader::IsImplementationValid(const NSBImplementation* pkImplementation,
                                                   const NSBHardwareDesc& kHardware)
{
    if (!pkImplementation)
        return IMPLEMENTATION_INVALID;
    const NSBRequirements& kReq = NSB10RequirementsOf(pkImplementation);
    if (kReq.m_uiPlatformFlags && !(kReq.m_uiPlatformFlags & kHardware.m_uiPlatformFlags))
        return IMPLEMENTATION_INVALID;
    const uint32_t uiVS = kReq.GetVSVersion(), uiGS = kReq.GetGSVersion(), uiPS = kReq.GetPSVersion(),
                   uiUser = kReq.GetUserVersion();
    if (uiPS > kHardware.m_uiPSMax || kReq.m_bSoftwareVPRequired)
        return IMPLEMENTATION_INVALID;
    if (uiVS > kHardware.m_uiVSMax || uiVS < kHardware.m_uiVSMin)
        return IMPLEMENTATION_INVALID;
    if (uiGS < kHardware.m_uiGSMin || uiPS < kHardware.m_uiPSMin ||
        !NSB10Within(uiUser, kHardware.m_uiUserMin, kHardware.m_uiUserMax))
        return IMPLEMENTATION_INVALID;
    const bool bExact = uiVS == kHardware.m_uiVSCurrent && uiGS == kHardware.m_uiGSCurrent &&
                        uiPS == kHardware.m_uiPSCurrent && uiUser == kHardware.m_uiUserCurrent;
    return bExact ? IMPLEMENTATION_EXACT : IMPLEMENTATION_VALID;
}

NSBImplementation* NSBD3D10Shader::GetBestImplementation(const NSBHardwareDesc& kHardware) const
{
    for (unsigned int i = 0; i < GetImplementationCount(); i++)
    {
        NSBImplementation* pkImplementation = GetImplementationByIndex(i);
        if (IsImplementationValid(pkImplementation, kHardware) == IMPLEMENTATION_INVALID)
            continue;
        const NSBRequirements& kReq = NSB10RequirementsOf(pkImplementation);
        if (NSB10Within(kReq.GetVSVersion(), kHardware.m_uiVSMin, kHardware.m_uiVSCurrent) &&
            NSB10Within(kReq.GetGSVersion(), kHardware.m_uiGSMin, kHardware.m_uiGSCurrent) &&
            NSB10Within(kReq.GetPSVersion(), kHardware.m_uiPSMin, kHardware.m_uiPSCurrent) &&
            NSB10Within(kReq.GetUserVersion(), kHardware.m_uiUserMin, kHardware.m_uiUserCurrent))
            return pkImplementation;
    }
    NiShaderFactory::ReportError(1, 0, "* ERROR: Unable to find usable implementation for %s\n",
                                 GetName() ? GetName() : "");
    return nullptr;
}
