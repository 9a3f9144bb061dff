// What the NSF grammar builds below the shader block: packing definitions, implementations with
// their requirements, render states and passes, and the passes' programs.
#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/nsb/NSBRenderStates.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsb/NSBUtility.h"
#include "engine/shaders/nsf/NSFParseContext.h"
#include "engine/shaders/nsf/NSFParserActions.h"

#include <strings.h>

namespace
{
// Fills packing definitions, implementations, requirements, render states, passes and program
// names while the grammar reads them. A Begin function stores a pointer to its object in the parse
// state, the functions after it write through that pointer, and the End function clears it. Each
// level is fetched from the one around it, so the calls must go shader, implementation, pass; with
// an outer level absent the pointer is null and nothing is written through it. Render states take
// one more step: a statement fills a single pending entry, and NSFApplyPendingState moves it to
// the chosen state group.
const char* NSFPassesPath()
{
    return NSFState().kPath.c_str();
}

int NSFPassesLine()
{
    return NSFState().iLine;
}

// The program names of one kind in the current pass; null outside a pass.
NSBProgramNames* NSFPassesProgram(unsigned int uiKind)
{
    NSBPass* pkPass = NSFState().pkPass;
    if (!pkPass)
        return nullptr;
    // Kind 1 is the pixel program; any other value selects the vertex program.
    return uiKind == 1 ? &pkPass->m_kPixelProgram : &pkPass->m_kVertexProgram;
}

// Links a platform's name to its bit in a platform mask and to its slot in the file array of
// NSBProgramNames. Bit and slot are separate numbers and must not be swapped.
struct NSFPassesPlatform
{
    const char* m_pcName;
    uint32_t m_uiFlag;
    unsigned int m_uiSlot;
};

// Both NSFPlatformFlag and NSFSetProgramFile walk this table, so a platform's name and its file
// slot stay in step. Each flag is a single bit, which lets a mask name several platforms: DX9 and
// XENON together are 0x0A.
constexpr NSFPassesPlatform kNSFPassesPlatforms[] = {
    {"DX9", 0x02, NSBProgramNames::DX9},
    {"XENON", 0x08, NSBProgramNames::XENON},
    {"PS3", 0x10, NSBProgramNames::PS3},
    {"D3D10", 0x20, NSBProgramNames::D3D10},
};
} // namespace

// ---- packing definitions ----

void NSFBeginPackingDef(const char* pcName)
{
    NSFParseState& kState = NSFState();
    // The second argument is true here, where a definition is started, and false in
    // NSFReferencePackingDef, where a missing one is an error.
    kState.pkPackingDef = kState.pkShader ? kState.pkShader->GetPackingDef(pcName, true) : nullptr;
}

void NSFEndPackingDef()
{
    NSFState().pkPackingDef = nullptr;
}

// Applies to the entries that follow. Unlike the usage values, adding an entry does not reset it.
void NSFSetPackingStream(int32_t iStream)
{
    NSFState().uiStream = static_cast<uint32_t>(iStream);
}

void NSFSetPackingFixedFunction(uint8_t ucFixed)
{
    if (NSBPackingDef* pkDef = NSFState().pkPackingDef)
        pkDef->SetFixedFunction(ucFixed != 0);
}

// These three values serve one entry only, so they must be set before the NSFAddPackingEntry call
// they belong to.
void NSFSetPackingUsage(uint32_t uiTesselator, uint32_t uiUsage, int32_t iUsageIndex)
{
    NSFParseState& kState = NSFState();
    kState.uiPackingTesselator = uiTesselator;
    kState.uiPackingUsage = uiUsage;
    kState.uiPackingUsageIndex = static_cast<uint32_t>(iUsageIndex);
}

void NSFResetPackingUsage()
{
    NSFSetPackingUsage(0, 14, 0);
}

void NSFAddPackingEntry(uint32_t uiInput, int32_t iRegister, uint32_t uiType)
{
    NSFParseState& kState = NSFState();
    NSBPackingDef* pkDef = kState.pkPackingDef;
    // Without an open definition the test stops at the null pointer, so nothing is added and
    // nothing is reported. The message is for entries the definition itself refuses.
    if (pkDef && !pkDef->AddPackingEntry(kState.uiStream, static_cast<uint32_t>(iRegister), uiInput, uiType,
                                         kState.uiPackingTesselator, kState.uiPackingUsage, kState.uiPackingUsageIndex))
        NiShaderFactory::ReportError(1, 1,
                                     "* PARSE ERROR: %s\n    PackingDefinition failed AddPackingEntry\n"
                                     "    at line %d\n",
                                     NSFPassesPath(), NSFPassesLine());
    // Runs after success and failure alike, so that an entry without a usage of its own gets the
    // defaults and not those of the entry before it.
    NSFResetPackingUsage();
}

void NSFReferencePackingDef(const char* pcName)
{
    NSFParseState& kState = NSFState();
    // The definition has to be read before an implementation can refer to it. When it is not found
    // the implementation keeps its former setting.
    if (!kState.pkShader || !kState.pkShader->GetPackingDef(pcName, false))
    {
        NiShaderFactory::ReportError(1, 1,
                                     "* PARSE ERROR: %s\n    PackingDefinition %s\n    at line %d\n    NOT FOUND!\n",
                                     NSFPassesPath(), pcName, NSFPassesLine());
        return;
    }
    if (kState.pkImplementation)
        kState.pkImplementation->SetPackingDef(pcName);
}

// ---- implementations and requirements ----

void NSFBeginImplementation(const char* pcName)
{
    NSFParseState& kState = NSFState();
    // Cleared before the shader is checked, so a failed start cannot leave the previous
    // implementation open to later writes.
    kState.pkImplementation = nullptr;
    // Passes are numbered per implementation, from 0.
    kState.uiPassIndex = 0;
    if (!kState.pkShader)
        return;
    NSBImplementation* pkImplementation =
        kState.pkShader->GetImplementation(pcName, true, kState.uiImplementationIndex);
    // The index moves on only when the implementation returned really has it. If the next index is
    // 2 and the name brings back an implementation with index 0, the counter stays at 2 and the
    // next new one can still take it.
    if (pkImplementation && pkImplementation->m_uiIndex == kState.uiImplementationIndex)
        kState.uiImplementationIndex++;
    kState.pkImplementation = pkImplementation;
}

void NSFSetImplementationDescription(const char* pcText)
{
    if (NSBImplementation* pkImplementation = NSFState().pkImplementation)
        pkImplementation->SetDescription(pcText ? pcText : "");
}

void NSFEndImplementation()
{
    NSFParseState& kState = NSFState();
    kState.pkImplementation = nullptr;
    // Map numbering restarts for the next implementation. The pass index is reset in
    // NSFBeginImplementation instead.
    kState.uiImplementationVertexMaps = 0;
    kState.uiImplementationPixelMaps = 0;
}

void NSFSetClassName(const char* pcName)
{
    if (NSBImplementation* pkImplementation = NSFState().pkImplementation)
        pkImplementation->SetClassName(pcName);
}

void NSFBeginRequirements()
{
    NSFParseState& kState = NSFState();
    // The requirements belong to the implementation; only a pointer to them is kept until the
    // block ends.
    kState.pkRequirements = kState.pkImplementation ? kState.pkImplementation->GetRequirements() : nullptr;
}

void NSFEndRequirements()
{
    NSFParseState& kState = NSFState();
    // The shader's ranges are widened only at the end of the block, when the requirements have
    // been read. Doing it earlier would work from incomplete values.
    if (kState.pkShader && kState.pkRequirements)
        kState.pkShader->WidenRanges(*kState.pkRequirements, NSBUtility::NSB_CURRENT_VERSION);
    kState.pkRequirements = nullptr;
}

void NSFSetRequiredVersion(unsigned int uiKind, int32_t iVersion)
{
    NSBRequirements* pkRequirements = NSFState().pkRequirements;
    if (!pkRequirements)
        return;
    // Vertex and user versions are stored as scanned. For a pixel version only the low 16 bits
    // survive and the upper half becomes 0xFFFF, so 0x0200 is stored as 0xFFFF0200. Any kind other
    // than 0 and 1 is treated as the user version.
    const uint32_t uiScanned = static_cast<uint32_t>(iVersion);
    if (uiKind == 0)
        pkRequirements->m_uiVSVersion = uiScanned;
    else if (uiKind == 1)
        pkRequirements->m_uiPSVersion = 0xFFFF0000u | (((uiScanned >> 8) & 0xFF) << 8) | (uiScanned & 0xFF);
    else
        pkRequirements->m_uiUserVersion = uiScanned;
}

void NSFSetRequiredPlatforms(uint32_t uiFlags)
{
    // Replaces the flags as a whole, so a caller that wants several platforms must pass them
    // combined.
    if (NSBRequirements* pkRequirements = NSFState().pkRequirements)
        pkRequirements->m_uiPlatformFlags = uiFlags;
}

// Names are compared without regard to case. A name that matches none of the four changes nothing
// and gives no message.
void NSFSetRequiredFlag(const char* pcName, uint8_t ucValue)
{
    NSBRequirements* pkRequirements = NSFState().pkRequirements;
    if (!pkRequirements)
        return;
    const bool bValue = ucValue != 0;
    if (strcasecmp(pcName, "USESNIRENDERSTATE") == 0)
        pkRequirements->m_bUsesNiRenderState = bValue;
    else if (strcasecmp(pcName, "USESNILIGHTSTATE") == 0)
        pkRequirements->m_bUsesNiLightState = bValue;
    else if (strcasecmp(pcName, "SOFTWAREVPREQUIRED") == 0)
        pkRequirements->m_bSoftwareVPRequired = bValue;
    else if (strcasecmp(pcName, "SOFTWAREVPFALLBACK") == 0)
        pkRequirements->m_bSoftwareVPAcceptable = bValue;
}

void NSFSetBonesPerPartition(int32_t iBones)
{
    if (NSBRequirements* pkRequirements = NSFState().pkRequirements)
        pkRequirements->m_uiBonesPerPartition = static_cast<uint32_t>(iBones);
}

void NSFSetBinormalTangentUVSource(int32_t iSource)
{
    if (NSBRequirements* pkRequirements = NSFState().pkRequirements)
        pkRequirements->m_uiBinormalTangentUVSource = static_cast<uint32_t>(iSource);
}

void NSFSetBinormalTangentMethod(uint32_t uiMethod)
{
    if (NSBRequirements* pkRequirements = NSFState().pkRequirements)
        pkRequirements->m_uiBinormalTangentMethod = uiMethod;
}

// Reports only; the requirement keeps the method it had.
void NSFReportDeprecatedTangentMethod()
{
    NiShaderFactory::ReportError(1, 1,
                                 "* PARSE WARNING: %s\n    Deprecated value for BinormalTangentMethod Requirement\n"
                                 "    at line %d\n",
                                 NSFPassesPath(), NSFPassesLine());
}

uint32_t NSFPlatformFlag(const char* pcName)
{
    // A null name matches no row and gives 0, the same as an unknown one. Since 0 sets no bit, the
    // result can be combined into a mask without a check.
    for (const NSFPassesPlatform& kPlatform : kNSFPassesPlatforms)
        if (pcName && strcasecmp(pcName, kPlatform.m_pcName) == 0)
            return kPlatform.m_uiFlag;
    return 0;
}

// ---- render states and pending state entries ----

void NSFBeginRenderStates()
{
    NSFParseState& kState = NSFState();
    // The pass has to be tested first: the implementation is still current inside a pass, and
    // testing it first would send the pass's states to the implementation.
    if (kState.pkPass)
        kState.pkStateGroup = kState.pkPass->GetRenderStateGroup();
    else if (kState.pkImplementation)
        kState.pkStateGroup = kState.pkImplementation->GetRenderStateGroup();
    else
        kState.pkStateGroup = nullptr;
}

void NSFEndRenderStates()
{
    NSFState().pkStateGroup = nullptr;
}

namespace
{
// The engine state of a state name, reporting unknown and deprecated names; invalid for both.
uint32_t NSFPassesRenderState(const char* pcState)
{
    const uint32_t uiState = RenderStateNumberFromName(pcState);
    if (uiState == NSB_RENDERSTATE_INVALID)
        NiShaderFactory::ReportError(1, 1, "* PARSE ERROR: %s\n    InvalidRenderState (%s)\n    at line %d\n",
                                     NSFPassesPath(), pcState, NSFPassesLine());
    else if (uiState == NSB_RENDERSTATE_UNSUPPORTED)
        NiShaderFactory::ReportError(1, 1, "* PARSE WARNING: %s\n    DeprecatedRenderState (%s)\n    at line %d\n",
                                     NSFPassesPath(), pcState, NSFPassesLine());
    // Folds deprecated names into the invalid result, so callers need a single test. The
    // comparison relies on real states being numbered below NSB_RENDERSTATE_UNSUPPORTED.
    return uiState >= NSB_RENDERSTATE_UNSUPPORTED ? NSB_RENDERSTATE_INVALID : uiState;
}
} // namespace

void NSFRenderStateNamed(const char* pcState, const char* pcValue)
{
    // Done before any check, so that an unknown state or value leaves no valid entry. Otherwise
    // NSFApplyPendingState would write the previous statement's state again.
    NSFInvalidatePendingState();
    const uint32_t uiState = NSFPassesRenderState(pcState);
    if (uiState == NSB_RENDERSTATE_INVALID)
        return;
    uint32_t uiValue = 0;
    // The state must be known first, because a value name is looked up for that state.
    if (!RenderStateValueFromName(uiState, pcValue, uiValue))
    {
        NiShaderFactory::ReportError(1, 1, "* PARSE ERROR: %s\n    Invalid RenderStateValue (%s)\n    at line %d\n",
                                     NSFPassesPath(), pcValue, NSFPassesLine());
        return;
    }
    NSFSetPendingState(uiState, uiValue, false);
}

// Numeric form: the state name is checked, while the number is taken as given.
void NSFRenderStateValue(const char* pcState, uint32_t uiValue)
{
    NSFInvalidatePendingState();
    const uint32_t uiState = NSFPassesRenderState(pcState);
    if (uiState != NSB_RENDERSTATE_INVALID)
        NSFSetPendingState(uiState, uiValue, false);
}

void NSFRenderStateAttribute(const char* pcState)
{
    NSFInvalidatePendingState();
    NSFPassesRenderState(pcState);
}

// There is room for one entry, so a second call before NSFApplyPendingState replaces the first.
// Nothing reaches a state group here.
void NSFSetPendingState(uint32_t uiState, uint32_t uiValue, bool bUseMapValue)
{
    NSFParseState& kState = NSFState();
    kState.uiPendingState = uiState;
    kState.uiPendingValue = uiValue;
    kState.bPendingValid = true;
    kState.bPendingUseMapValue = bUseMapValue;
}

void NSFInvalidatePendingState()
{
    // Only the flags are cleared; the old state and value stay behind and must not be read while
    // the entry is invalid.
    NSFState().bPendingValid = false;
    NSFState().bPendingUseMapValue = false;
}

void NSFApplyPendingState(bool bSave)
{
    NSFParseState& kState = NSFState();
    NSBStateGroup* pkGroup = kState.pkStateGroup;
    // Target 0 uses the group chosen by NSFBeginRenderStates. Target 1 means the current stage's
    // texture stage group, and any other value its sampler group.
    if (kState.uiStateTarget != 0)
    {
        pkGroup = nullptr;
        // The stage's groups are made only when an entry reaches them.
        if (kState.bPendingValid && kState.pkStage)
            pkGroup = kState.uiStateTarget == 1 ? kState.pkStage->GetTextureStageGroup()
                                                : kState.pkStage->GetSamplerStageGroup();
    }
    // An invalid entry or a missing group is skipped without a message; a bad name was already
    // reported when the statement was read.
    if (kState.bPendingValid && pkGroup)
        pkGroup->SetState(kState.uiPendingState, kState.uiPendingValue, bSave, kState.bPendingUseMapValue);
    // The map-value mark lasts for one application. The valid flag is left alone, so it is the
    // next statement that has to invalidate or replace the entry.
    kState.bPendingUseMapValue = false;
}

// ---- passes and programs ----

void NSFBeginPass()
{
    NSFParseState& kState = NSFState();
    // Uses the index left by the passes before it; without an implementation there is no pass, and
    // the program setters then write nothing.
    kState.pkPass = kState.pkImplementation ? kState.pkImplementation->GetPass(kState.uiPassIndex, true) : nullptr;
}

void NSFEndPass()
{
    NSFParseState& kState = NSFState();
    // Advances here and not in NSFBeginPass, so the index names the open pass for as long as it is
    // being read.
    kState.uiPassIndex++;
    kState.pkPass = nullptr;
    // Constant maps are counted per pass, so the next pass starts again with map 0 of each kind.
    kState.uiPassVertexMaps = 0;
    kState.uiPassPixelMaps = 0;
}

// Remembered for the block form's file, entry point and target setters. NSFSetProgramShort takes
// its own kind and ignores this one.
void NSFSetProgramKind(unsigned int uiKind)
{
    NSFState().uiProgramKind = uiKind;
}

// Chooses the platforms for the NSFSetProgramFile calls that follow. Platform blocks of constant
// maps overwrite the same field, so set it again before naming files.
void NSFSetPlatformMask(uint32_t uiMask)
{
    NSFState().uiPlatformMask = uiMask;
}

void NSFSetProgramShort(unsigned int uiKind, const char* pcFile, const char* pcEntry, const char* pcTarget)
{
    NSBProgramNames* pkNames = NSFPassesProgram(uiKind);
    if (!pkNames)
        return;
    // Fills every slot regardless of the platform mask; a null file name empties them all.
    for (std::string& kFile : pkNames->m_akFile)
        kFile = pcFile ? pcFile : "";
    // Here null means not given and keeps the old entry point, and the target below works the same
    // way. The block-form setters store an empty string for null instead.
    if (pcEntry)
        pkNames->m_kEntryPoint = pcEntry;
    if (pcTarget)
        pkNames->m_kTarget = pcTarget;
}

void NSFSetProgramFile(const char* pcFile)
{
    NSFParseState& kState = NSFState();
    NSBProgramNames* pkNames = NSFPassesProgram(kState.uiProgramKind);
    if (!pkNames)
        return;
    // Writes only the slots whose bit is in the mask. With a mask of 0x12 the DX9 and PS3 files
    // change, while those for XENON and D3D10 keep what they had, so several calls can build up
    // one program.
    for (const NSFPassesPlatform& kPlatform : kNSFPassesPlatforms)
        if (kState.uiPlatformMask & kPlatform.m_uiFlag)
            pkNames->m_akFile[kPlatform.m_uiSlot] = pcFile ? pcFile : "";
}

// One entry point is shared by all platforms of the program, so the platform mask plays no part.
void NSFSetProgramEntryPoint(const char* pcEntry)
{
    if (NSBProgramNames* pkNames = NSFPassesProgram(NSFState().uiProgramKind))
        pkNames->m_kEntryPoint = pcEntry ? pcEntry : "";
}

void NSFSetProgramTarget(const char* pcTarget)
{
    if (NSBProgramNames* pkNames = NSFPassesProgram(NSFState().uiProgramKind))
        pkNames->m_kTarget = pcTarget ? pcTarget : "";
}

void NSFSetSoftwareVP(uint8_t ucValue)
{
    if (NSBPass* pkPass = NSFState().pkPass)
        pkPass->m_bSoftwareVP = ucValue != 0;
}
