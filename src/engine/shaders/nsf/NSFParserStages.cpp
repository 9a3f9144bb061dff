// What the NSF grammar builds inside a pass for textures: the fixed-function texture stages, the
// sampler states of the same stages, and the texture bindings of programmable passes.
#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsf/NSFParseContext.h"
#include "engine/shaders/nsf/NSFParserActions.h"

#include <cstring>

namespace
{
constexpr uint32_t kNSFStageTexCoordIndex = 15;
constexpr uint32_t kNSFStageTransformFlags = 16;
// Lies in the top four bits of the texture flags, which the masks of the NSFSource functions keep,
// so a source set after it does not erase it.
constexpr uint32_t kNSFStageUseMapIndex = 0x10000000u;
constexpr uint32_t kNSFSamplerAddressW = 2;
constexpr uint32_t kNSFSamplerMapValue = 0x7FFFFFFFu;

const char* NSFStagesPath()
{
    return NSFState().kPath.c_str();
}

int NSFStagesLine()
{
    return NSFState().iLine;
}

// The texture flags a source sets: the current stage's, else the current texture's.
uint32_t* NSFStagesTextureFlags()
{
    // The stage wins when both are set. With neither set the result is null, and callers then drop
    // the source without a message.
    NSFParseState& kState = NSFState();
    if (kState.pkStage)
        return &kState.pkStage->m_uiTextureFlags;
    return kState.pkTexture ? &kState.pkTexture->m_uiTextureFlags : nullptr;
}

uint16_t* NSFStagesObjectFlags()
{
    NSFParseState& kState = NSFState();
    if (kState.pkStage)
        return &kState.pkStage->m_usObjTextureFlags;
    return kState.pkTexture ? &kState.pkTexture->m_usObjTextureFlags : nullptr;
}

// Packs the type into the high byte and the index into the low one: type 9 with index 3 gives
// 0x0903. An index must stay below 256 or it would run into the type.
void NSFStagesSetObject(const NSBObjectTable::ObjectDesc& kObject)
{
    if (uint16_t* pusFlags = NSFStagesObjectFlags())
        *pusFlags = static_cast<uint16_t>((kObject.m_uiType << 8) | kObject.m_uiIndex);
}

// Without a current shader the result is null, which callers report in the same way as an unknown
// name.
const NSBObjectTable::ObjectDesc* NSFStagesObject(const char* pcName)
{
    NSBShader* pkShader = NSFState().pkShader;
    return pkShader ? pkShader->GetObjectTable()->GetObjectByName(pcName) : nullptr;
}

// Serves the text of a warning. A state outside the listed ones falls to the last name, so a newly
// handled state needs its own case here.
const char* NSFStagesSamplerName(uint32_t uiState)
{
    switch (uiState)
    {
    case 0: return "TSAMP_ADDRESSU";
    case 1: return "TSAMP_ADDRESSV";
    case 2: return "TSAMP_ADDRESSW";
    case 4: return "TSAMP_MAGFILTER";
    case 5: return "TSAMP_MINFILTER";
    default: return "TSAMP_MIPFILTER";
    }
}
} // namespace

// The state target becomes 1 even when no stage can be opened. pkStage is then null, so the
// setters below that write straight into the stage do nothing.
void NSFBeginStage(int32_t iStage)
{
    NSFParseState& kState = NSFState();
    kState.pkStage = nullptr;
    kState.uiStateTarget = 1;
    NSFInvalidatePendingState();
    if (!kState.pkPass || iStage < 0)
        return;
    kState.pkStage = kState.pkPass->GetStage(static_cast<unsigned int>(iStage), true);
    // GetStage may hand back a stage set up earlier, so each stage block starts without a
    // transform and the three transform setters turn it on again.
    if (kState.pkStage)
        kState.pkStage->m_bUseTextureTransform = false;
}

// Shares pkStage with the fixed-function stages but marks the state target as 2. Unlike
// NSFBeginStage, a negative index is valid here and opens a stage behind the present ones.
void NSFBeginSampler(int32_t iStage, const char* pcName)
{
    NSFParseState& kState = NSFState();
    kState.pkStage = nullptr;
    kState.uiStateTarget = 2;
    NSFInvalidatePendingState();
    if (!kState.pkPass)
        return;
    // The array size is the first index past the end: with three stages, -1 opens stage 3, while
    // an explicit 1 opens stage 1.
    const unsigned int uiStage = iStage < 0 ? kState.pkPass->GetStageArraySize() : static_cast<unsigned int>(iStage);
    kState.pkStage = kState.pkPass->GetStage(uiStage, true);
    if (kState.pkStage)
        kState.pkStage->SetName(pcName);
}

// Undoes both NSFBeginStage and NSFBeginSampler. Until pkStage is null again, sources for a
// texture would land in the stage.
void NSFEndStage()
{
    NSFParseState& kState = NSFState();
    kState.pkStage = nullptr;
    kState.uiStateTarget = 0;
}

// Leaves pkStage alone, so an open stage must be ended first for the sources to reach this
// texture. A negative index appends, as in NSFBeginSampler.
void NSFBeginTexture(int32_t iTexture, const char* pcName)
{
    NSFParseState& kState = NSFState();
    kState.pkTexture = nullptr;
    if (!kState.pkPass)
        return;
    const unsigned int uiTexture =
        iTexture < 0 ? kState.pkPass->GetTextureArraySize() : static_cast<unsigned int>(iTexture);
    kState.pkTexture = kState.pkPass->GetTexture(uiTexture, true);
    if (kState.pkTexture)
        kState.pkTexture->SetName(pcName);
}

void NSFEndTexture()
{
    NSFState().pkTexture = nullptr;
}

// Clears bits 24 to 27 and merges uiMap unshifted, so the caller passes the map already in place:
// flags 0x12000005 with map 0x03000000 become 0x13000005.
void NSFSourceMap(uint32_t uiMap)
{
    if (uint32_t* puiFlags = NSFStagesTextureFlags())
        *puiFlags = (*puiFlags & 0xF0FFFFFFu) | uiMap;
}

// Writes 1 into bits 24 to 27 and limits the decal number to the low 20 bits. On zero flags, decal
// 2 gives 0x01000002.
void NSFSourceDecal(int32_t iDecal)
{
    if (uint32_t* puiFlags = NSFStagesTextureFlags())
        *puiFlags = (*puiFlags & 0xF00FFFFFu) | (static_cast<uint32_t>(iDecal) & 0xFFFFF) | 0x1000000u;
}

// Looks the name up as an attribute first and as an object second, so an attribute hides an object
// of the same name. An attribute that yields no texture is an error and does not fall back to the
// object.
void NSFSourceAttribute(const char* pcName)
{
    NSBShader* pkShader = NSFState().pkShader;
    const NSBAttributeDesc* pkDesc = pkShader ? pkShader->GetAttributeTable()->GetAttributeByName(pcName) : nullptr;
    if (pkDesc)
    {
        uint32_t uiSlot = 0;
        const char* pcDefault = nullptr;
        if (!pkDesc->GetValue_Texture(uiSlot, pcDefault))
        {
            NiShaderFactory::ReportError(
                1, 1, "* PARSE ERROR: %s\n    GetValue_Texture at line %d\n    Attribute name = %s\n", NSFStagesPath(),
                NSFStagesLine(), pcName);
            return;
        }
        // An attribute is marked by 2 in bits 24 to 27, with its slot in the low 20 bits: slot 5
        // on zero flags gives 0x02000005.
        if (uint32_t* puiFlags = NSFStagesTextureFlags())
            *puiFlags = (*puiFlags & 0xF00FFFFFu) | (uiSlot & 0xFFFFF) | 0x2000000u;
        return;
    }
    const NSBObjectTable::ObjectDesc* pkObject = NSFStagesObject(pcName);
    if (!pkObject)
        NiShaderFactory::ReportError(
            1, 1, "* PARSE ERROR: %s\n    TextureNotFound at line %d\n    Attribute/Object name = %s\n",
            NSFStagesPath(), NSFStagesLine(), pcName);
    else if (pkObject->m_uiType < 8 || pkObject->m_uiType > 11)
        NiShaderFactory::ReportError(1, 1,
                                     "* PARSE ERROR: %s\n    InvalidObjectType at line %d\n    Object name = %s\n",
                                     NSFStagesPath(), NSFStagesLine(), pcName);
    else
        NSFStagesSetObject(*pkObject);
}

// Goes straight to the object table, without the attribute lookup and without the 8 to 11 type
// range that NSFSourceAttribute demands. The result goes to the 16-bit object flags; the texture
// flags stay as they are.
void NSFSourceObject(const char* pcName)
{
    const NSBObjectTable::ObjectDesc* pkObject = NSFStagesObject(pcName);
    if (pkObject)
        NSFStagesSetObject(*pkObject);
    else
        NiShaderFactory::ReportError(1, 0, "* PARSE ERROR: %s\n    GetObjectByName at line %d\n    Local name = %s\n",
                                     NSFStagesPath(), NSFStagesLine(), pcName);
}

void NSFSetStageState(uint32_t uiState, uint32_t uiValue)
{
    NSFSetPendingState(uiState, uiValue, false);
}

// The state is dropped with a warning; no value is set in its place.
void NSFReportDeprecatedStageConstant()
{
    NSFInvalidatePendingState();
    NiShaderFactory::ReportError(
        1, 1, "* PARSE WARNING: %s\n    DeprecatedTextureStageState (TSS_CONSTANT)\n    at line %d\n", NSFStagesPath(),
        NSFStagesLine());
}

// The index itself takes the pending-state path, while the map-index bit is written into the stage
// at once and needs an open stage.
void NSFSetTexCoordIndex(uint32_t uiValue, bool bUseMapIndex)
{
    NSFSetPendingState(kNSFStageTexCoordIndex, uiValue, false);
    if (bUseMapIndex)
        if (NSBTextureStage* pkStage = NSFState().pkStage)
            pkStage->m_uiTextureFlags |= kNSFStageUseMapIndex;
}

void NSFSetTextureTransformFlags(uint32_t uiValue)
{
    NSFSetPendingState(kNSFStageTransformFlags, uiValue, false);
    if (NSBTextureStage* pkStage = NSFState().pkStage)
        pkStage->m_bUseTextureTransform = true;
}

// Marks the transform as coming from a named global with 0x10000000: kind 2 is stored as
// 0x10000002. A null name is stored as an empty one.
void NSFSetTransformGlobal(uint32_t uiKind, const char* pcName)
{
    NSBTextureStage* pkStage = NSFState().pkStage;
    if (!pkStage)
        return;
    pkStage->m_uiTextureTransformFlags = uiKind | 0x10000000u;
    pkStage->m_kGlobalName = pcName ? pcName : "";
    pkStage->m_bUseTextureTransform = true;
}

// Counterpart of NSFSetTransformGlobal, marked with 0x20000000; the matrix comes from the floats
// gathered in the parse state, which must be filled before this call.
void NSFSetTransformConstant(uint32_t uiKind)
{
    NSFParseState& kState = NSFState();
    NSBTextureStage* pkStage = kState.pkStage;
    if (!pkStage)
        return;
    pkStage->m_uiTextureTransformFlags = uiKind | 0x20000000u;
    // The grammar reads exactly sixteen values; fewer leave the rest as they were.
    const size_t uiCount = kState.kFloats.size() < 16 ? kState.kFloats.size() : 16;
    // The count is capped at sixteen, the size of the copy the stage receives: of twenty floats
    // the first sixteen are taken.
    std::memcpy(pkStage->m_afTextureTransform, kState.kFloats.data(), uiCount * sizeof(float));
    pkStage->m_bUseTextureTransform = true;
}

// Two negative values are signals rather than states: -2 asks for the value of the map, -1 is a
// deprecated choice. Others are passed on unchanged. Invalidating first means that the two
// reporting paths set no new pending state.
void NSFSetSamplerChoice(uint32_t uiState, int32_t iValue)
{
    NSFInvalidatePendingState();
    if (iValue == -2)
    {
        if (uiState == kNSFSamplerAddressW)
            NiShaderFactory::ReportError(
                1, 0,
                "* PARSE ERROR: %s\n    UseMapValue not allowed for TSAMP_ADDRESSW SamplerState\n"
                "    at line %d\n",
                NSFStagesPath(), NSFStagesLine());
        else
            NSFSetPendingState(uiState, kNSFSamplerMapValue, true);
        return;
    }
    if (iValue == -1)
    {
        NiShaderFactory::ReportError(1, 1,
                                     "* PARSE WARNING: %s\n    Deprecated value for %s SamplerState\n    at line %d\n",
                                     NSFStagesPath(), NSFStagesSamplerName(uiState), NSFStagesLine());
        return;
    }
    NSFSetPendingState(uiState, static_cast<uint32_t>(iValue), false);
}

void NSFSetSamplerState(uint32_t uiState, uint32_t uiValue)
{
    NSFSetPendingState(uiState, uiValue, false);
}

// Works like the -1 case of NSFSetSamplerChoice, for states that are deprecated whatever their
// value.
void NSFReportDeprecatedSamplerState(const char* pcName)
{
    NSFInvalidatePendingState();
    NiShaderFactory::ReportError(1, 1, "* PARSE WARNING: %s\n    DeprecatedSamplerState (%s)\n    at line %d\n",
                                 NSFStagesPath(), pcName, NSFStagesLine());
}
