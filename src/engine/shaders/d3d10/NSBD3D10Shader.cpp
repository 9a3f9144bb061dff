/*
 * Picks the implementation of an NSB shader that suits the hardware and builds a Direct3D 10
 * binary shader from it. GetD3D10Shader describes the renderer's limits, takes the requested
 * implementation if it is valid or else the best one, and hands it to BuildShader. That creates
 * the object through a replaceable callback, fills it, adds the vertex description and initializes
 * it, in this order. When a step fails, the implementation gets back the shader it last built and
 * the caller gets null.
 */
#include "engine/shaders/d3d10/NSBD3D10Shader.h"

#include <algorithm>

#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/d3d10/NSBD3D10Records.h"
#include "engine/shaders/d3d10/NSBD3D10UserDefinedData.h"
#include "engine/shaders/d3d10/NiD3D10BinaryShader.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"

// BuildShader calls through this pointer without a test, so a replacement must not be null. A
// callback may return null to ask for the plain binary shader.
NSBD3D10Shader::CREATENID3D10BINARYSHADER NSBD3D10Shader::ms_pfnCreateNiD3D10BinaryShader =
    &NSBD3D10Shader::DefaultCreateNiD3D10BinaryShader;

namespace
{
// Engine debug output: the texts are formatted and dropped.
void NSB10Debug(const char*, ...)
{}

// Gives callers a reference in all cases; an implementation without requirements shares one static
// default record. The implementation itself must not be null.
const NSBRequirements& NSB10RequirementsOf(const NSBImplementation* pkImplementation)
{
    static const NSBRequirements s_kNone;
    const NSBRequirements* pkRequirements = pkImplementation->PeekRequirements();
    return pkRequirements ? *pkRequirements : s_kNone;
}

// Both ends are included, so a version equal to the minimum or the maximum passes.
bool NSB10Within(uint32_t uiVersion, uint32_t uiMin, uint32_t uiMax)
{
    return uiVersion >= uiMin && uiVersion <= uiMax;
}
} // namespace

NSBD3D10Shader::~NSBD3D10Shader()
{
    NSB10Debug("Killing NSBD3D10Shader %s\n", GetName() ? GetName() : "");
}

bool NSBD3D10Shader::LoadBinary(NiBinaryStream& kStream)
{
    // The maker is a static setting, so it is swapped just for this load and put back whether or
    // not the load succeeds. Otherwise later reads of other shaders would make Direct3D 10 data
    // sets too.
    const NSBUserDefinedDataSet::Maker pfnPrevious =
        NSBUserDefinedDataSet::SetReadingMaker(&NSBD3D10UserDefinedDataSet::Make);
    const bool bLoaded = NSBShader::LoadBinary(kStream);
    NSBUserDefinedDataSet::SetReadingMaker(pfnPrevious);
    return bLoaded;
}

void NSBD3D10Shader::SetupHardwareDesc(const NiD3D10Renderer* pkRenderer, NSBHardwareDesc& kHardware)
{
    kHardware = NSBHardwareDesc();
    // The geometry limits are fixed and set before the renderer test, so they hold without a
    // renderer as well; the other limits then keep their defaults.
    kHardware.m_uiGSMax = kHardware.m_uiGSCurrent = 0xFFFD0400u;
    kHardware.m_uiGSMin = 0xFFFD0000u;
    kHardware.m_bSoftwareVPAvailable = false;
    if (!pkRenderer)
        return;
    const NiD3D10Renderer::ShaderCaps& kCaps = pkRenderer->GetShaderCaps();
    kHardware.m_uiVSMax = kCaps.m_uiVSMax;
    kHardware.m_uiVSMin = kCaps.m_uiVSMin;
    // Current versions are capped at the maximum: a current of 5 with a maximum of 4 becomes 4.
    // GetBestImplementation compares with the current version, so without the cap it could accept
    // more than the hardware's maximum.
    kHardware.m_uiVSCurrent = std::min(kCaps.m_uiVSCurrent, kCaps.m_uiVSMax);
    kHardware.m_uiPSMax = kCaps.m_uiPSMax;
    kHardware.m_uiPSMin = kCaps.m_uiPSMin;
    kHardware.m_uiPSCurrent = std::min(kCaps.m_uiPSCurrent, kCaps.m_uiPSMax);
    kHardware.m_uiUserMax = kCaps.m_uiUserMax;
    kHardware.m_uiUserMin = kCaps.m_uiUserMin;
    kHardware.m_uiUserCurrent = std::min(kCaps.m_uiUserCurrent, kCaps.m_uiUserMax);
    kHardware.m_uiPlatformFlags = kCaps.m_uiPlatformFlags;
}

unsigned int NSBD3D10Shader::IsImplementationValid(const NSBImplementation* pkImplementation,
                                                   const NSBHardwareDesc& kHardware)
{
    if (!pkImplementation)
        return IMPLEMENTATION_INVALID;
    const NSBRequirements& kReq = NSB10RequirementsOf(pkImplementation);
    // Zero flags mean that any platform will do. Otherwise one shared bit is enough: 6 matches
    // hardware flags of 4, but not of 1.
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
    // Exact means that all four versions equal the current ones, not merely that they lie within
    // the limits.
    const bool bExact = uiVS == kHardware.m_uiVSCurrent && uiGS == kHardware.m_uiGSCurrent &&
                        uiPS == kHardware.m_uiPSCurrent && uiUser == kHardware.m_uiUserCurrent;
    return bExact ? IMPLEMENTATION_EXACT : IMPLEMENTATION_VALID;
}

NSBImplementation* NSBD3D10Shader::GetBestImplementation(const NSBHardwareDesc& kHardware) const
{
    // The first match is returned, so the order of the implementations in the shader is their
    // order of preference.
    for (unsigned int i = 0; i < GetImplementationCount(); i++)
    {
        NSBImplementation* pkImplementation = GetImplementationByIndex(i);
        if (IsImplementationValid(pkImplementation, kHardware) == IMPLEMENTATION_INVALID)
            continue;
        const NSBRequirements& kReq = NSB10RequirementsOf(pkImplementation);
        // This is stricter than the validity test, since the upper bound is the current version
        // and not the maximum. With a maximum of 4 and a current of 3, an implementation that
        // needs 4 is valid and can be requested by number, but is not picked here.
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

NiD3D10ShaderInterface* NSBD3D10Shader::DefaultCreateNiD3D10BinaryShader(const char* pcClassName)
{
    if (pcClassName && pcClassName[0])
        NSB10Debug("NSBD3D10Shader::DefaultCreateNiD3D10BinaryShader called for class name %s\n"
                   "  Did you intend to have a callback set for this class??\n",
                   pcClassName);
    // Null makes BuildShader fall back to a plain NiD3D10BinaryShader, so a class name without a
    // callback does not stop the build.
    return nullptr;
}

NiD3D10BinaryShader* NSBD3D10Shader::GetD3D10Shader(unsigned int uiImplementation)
{
    NSBHardwareDesc kHardware;
    SetupHardwareDesc(NiD3D10ShaderInterface::GetD3D10Renderer(), kHardware);
    NSBImplementation* pkChosen = nullptr;
    bool bBest = false;
    // The value 0xFFFFFFFF asks for no particular implementation. An index past the end is treated
    // the same way, without a message.
    if (uiImplementation != 0xFFFFFFFFu && uiImplementation < GetImplementationCount())
    {
        NSBImplementation* pkRequested = GetImplementationByIndex(uiImplementation);
        if (IsImplementationValid(pkRequested, kHardware) != IMPLEMENTATION_INVALID)
        {
            pkChosen = pkRequested;
            // The requested implementation may be valid without being the preferred one, so the
            // flag is found by comparing it with the automatic choice.
            bBest = GetBestImplementation(kHardware) == pkRequested;
        }
        else
        {
            NSB10Debug("NSBD3D10Shader::GetD3D10Shader - %s - Requested implementation (%d) invalid on operating "
                       "hardware.\n",
                       GetName() ? GetName() : "", uiImplementation);
        }
    }
    // Reached when no implementation was requested or the requested one was refused, so a bad
    // request falls back to the best one instead of failing.
    if (!pkChosen)
    {
        pkChosen = GetBestImplementation(kHardware);
        if (!pkChosen)
        {
            NSB10Debug("NSBD3D10Shader::GetD3D10Shader - %s - Unable to find valid implementation for hardware.\n",
                       GetName() ? GetName() : "");
            return nullptr;
        }
        bBest = true;
    }
    return BuildShader(pkChosen, uiImplementation, bBest);
}

NiD3D10BinaryShader* NSBD3D10Shader::BuildShader(NSBImplementation* pkChosen, unsigned int uiImplementation, bool bBest)
{
    const char* pcName = GetName() ? GetName() : "";
    NiD3D10ShaderInterface* pkMade = ms_pfnCreateNiD3D10BinaryShader(pkChosen->GetClassName());
    // The cast gives null both when the callback made nothing and when it made another type; the
    // next test tells the two apart.
    NiD3D10BinaryShaderPtr spShader = dynamic_cast<NiD3D10BinaryShader*>(pkMade);
    if (pkMade && !spShader)
    {
        // The callback made a shader of another kind: nothing it can be filled into.
        NiShaderPtr spDrop = pkMade;
    }
    if (!spShader)
        spShader = new NiD3D10BinaryShader;

    spShader->SetName(GetName());
    spShader->SetImplementation(uiImplementation);
    spShader->SetIsBestImplementation(bBest);
    spShader->SetShaderUserData(GetUserDefinedDataSet());
    spShader->SetImplementationUserData(pkChosen->m_spUserDefinedDataSet);
    for (unsigned int i = 0; i < pkChosen->GetPassArraySize(); i++)
    {
        NSBPass* pkPass = pkChosen->GetPass(i, false);
        spShader->SetPassUserData(i, pkPass ? static_cast<NSBUserDefinedDataSet*>(pkPass->m_spUserDefinedDataSet)
                                            : nullptr);
    }

    // The set-up makes the new shader the implementation's last-built one; a step that fails
    // gives it back the one it held before, which callers may still be drawing with.
    NiShaderPtr spEarlier = pkChosen->GetLastD3D10Shader();
    // The smart pointer above keeps the earlier shader alive while the implementation's own
    // reference is replaced, so each failure path below can hand it back.
    if (!NSBD3D10Implementation::SetupNiD3D10BinaryShader(*pkChosen, *spShader, GetShaderDesc(), pcName))
    {
        NSB10Debug("NSBD3D10Shader::GetD3D10Shader - %s - Failed to setup the binary shader.\n", pcName);
        pkChosen->SetLastD3D10Shader(spEarlier);
        return nullptr;
    }
    if (pkChosen->GetPackingDef())
    {
        // The implementation only refers to its packing definition; the definition itself is
        // looked up in this shader. Without a reference the shader gets no vertex description and
        // the build goes on.
        NSBPackingDef* pkDef = GetPackingDef(pkChosen->GetPackingDef(), false);
        if (!pkDef)
        {
            NSB10Debug("NSBD3D10Shader::GetD3D10Shader - %s - Failed to find packing definition for implementation.\n",
                       pcName);
            pkChosen->SetLastD3D10Shader(spEarlier);
            return nullptr;
        }
        NiD3D10VertexDescriptionPtr spDescription = NSBD3D10PackingDef::GetVertexDescription(*pkDef);
        if (!spDescription)
        {
            NSB10Debug("NSBD3D10Shader::GetD3D10Shader - %s - Failed to convert packing definition to "
                       "NiD3D10VertexDescription.\n",
                       pcName);
            pkChosen->SetLastD3D10Shader(spEarlier);
            return nullptr;
        }
        spShader->SetVertexDescription(spDescription);
    }
    // Initialization comes last, once the passes, maps, states and vertex description are all in
    // place.
    if (!spShader->Initialize())
    {
        NSB10Debug("NSBD3D10Shader::GetD3D10Shader - %s -  Failed to initialize shader.\n", pcName);
        pkChosen->SetLastD3D10Shader(spEarlier);
        return nullptr;
    }
    // The caller takes the reference the implementation does not hold.
    NiD3D10BinaryShader* pkResult = spShader;
    // Clearing the smart pointer does not destroy the shader, because the implementation still
    // holds it as its last-built one. A caller that wants to keep it beyond the next build needs a
    // reference of its own.
    spShader = nullptr;
    return pkResult;
}
