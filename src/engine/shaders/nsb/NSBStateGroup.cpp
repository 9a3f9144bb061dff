/*
 * Keeps a list of engine-numbered states and replays it into Direct3D 9 groups. The group doesn't
 * record whether its numbers are render, texture-stage or sampler states: the caller decides by
 * the Setup method it calls, and the same number means something else in each. Every Setup method
 * walks the entries in stored order, leaves out those that take an attribute or can't be
 * converted, and passes on the save flag. The binary form holds the engine's numbers, so
 * conversion happens only at set-up.
 */
#include "engine/shaders/nsb/NSBStateGroup.h"

#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiD3DTextureStage.h"
#include "engine/dx9/NiD3DUtility.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/nsb/NSBRenderStates.h"
#include "engine/shaders/nsb/NSBUtility.h"

namespace
{
// Values numbered from 0 in the engine that Direct3D 9 numbers from 1.
bool NSBStateShift(uint32_t uiValue, uint32_t uiCount, uint32_t& uiOut)
{
    // The range check also keeps the addition from overflowing. With a count of 3, values 0 to 2
    // become 1 to 3 and 3 is refused.
    if (uiValue >= uiCount)
        return false;
    uiOut = uiValue + 1;
    return true;
}

// For values numbered alike on both sides; only the range is checked, so a count of 4 lets 0 to 3
// through.
bool NSBStateKeep(uint32_t uiValue, uint32_t uiCount, uint32_t& uiOut)
{
    if (uiValue >= uiCount)
        return false;
    uiOut = uiValue;
    return true;
}

bool NSBStateInRange(uint32_t uiState, uint32_t uiLow, uint32_t uiHigh)
{
    return uiState >= uiLow && uiState <= uiHigh;
}

// The state numbers tested here are the engine's, not Direct3D's. States that match no test pass
// their value through unchanged. On false uiOut is not written.
bool NSBRenderValue(uint32_t uiState, uint32_t uiValue, uint32_t& uiOut)
{
    if (uiState == 0 || NSBStateInRange(uiState, 46, 49))
        return NSBStateKeep(uiValue, 3, uiOut);
    if (uiState == 1 || uiState == 2 || uiState == 8)
        return NSBStateShift(uiValue, 3, uiOut);
    if (uiState == 6 || uiState == 7 || uiState == 100 || uiState == 101)
        return NSBStateShift(uiValue, 15, uiOut);
    if (uiState == 9 || uiState == 11 || NSBStateInRange(uiState, 23, 26) || NSBStateInRange(uiState, 81, 84))
        return NSBStateShift(uiValue, 8, uiOut);
    if (uiState == 17 || uiState == 42)
        return NSBStateKeep(uiValue, 4, uiOut);
    if (NSBStateInRange(uiState, 31, 38) || NSBStateInRange(uiState, 91, 98))
    {
        // Only 3 and 4 trade places; the other values map to themselves.
        static const uint32_t s_auiWrap[8] = {0, 1, 2, 4, 3, 5, 6, 7};
        if (uiValue >= 8)
            return false;
        uiOut = s_auiWrap[uiValue];
        return true;
    }
    // Values 0 to 3 are equal on both sides, but 4 and 5 become 255 and 256, so neither helper
    // above fits.
    if (uiState == 50)
    {
        if (uiValue <= 3)
            uiOut = uiValue;
        else if (uiValue == 4)
            uiOut = 255;
        else if (uiValue == 5)
            uiOut = 256;
        else
            return false;
        return true;
    }
    if (uiState == 61 || uiState == 62)
        return NSBStateKeep(uiValue, 2, uiOut);
    if (uiState == 67 || uiState == 102)
        return NSBStateShift(uiValue, 5, uiOut);
    if (uiState == 68 || uiState == 69)
    {
        // The accepted values have a gap at 4, so a plain range test would let a wrong one
        // through.
        if (uiValue != 1 && uiValue != 2 && uiValue != 3 && uiValue != 5)
            return false;
        uiOut = uiValue;
        return true;
    }
    // No value is accepted for this state, so set-up drops its entries.
    if (uiState == 108)
        return false;
    uiOut = uiValue;
    return true;
}

// The low 28 bits select the argument through the table, and the two highest bits each add a
// modifier. For example 0x80000005 selects entry 5, which is 2, and bit 31 adds 0x10, giving 0x12.
// Bits 28 and 29 are masked off and have no effect.
bool NSBStageArgument(uint32_t uiValue, uint32_t& uiOut)
{
    static const uint32_t s_auiArgs[7] = {1, 0, 15, 4, 5, 2, 3};
    if (uiValue == 0x7FFFFFFF)
        return false;
    const uint32_t uiSelect = uiValue & 0x0FFFFFFF;
    // Selections past the texture factor have no Direct3D argument: the entry is refused.
    if (uiSelect > 6)
        return false;
    uiOut = s_auiArgs[uiSelect];
    if (uiValue & 0x40000000)
        uiOut |= 0x20;
    if (uiValue & 0x80000000)
        uiOut |= 0x10;
    return true;
}
} // namespace

bool NSBStateGroup::NSBSGEntry::SaveBinary(NiBinaryStream& kStream) const
{
    return NSBUtility::WriteU32(kStream, m_uiFlags) && NSBUtility::WriteU32(kStream, m_uiState) &&
           NSBUtility::WriteU32(kStream, m_uiValue) && NSBUtility::WriteString(kStream, m_kAttribute);
}

// The fields must be read in the order SaveBinary writes them. Reading stops at the first failure,
// leaving the later fields as they were.
bool NSBStateGroup::NSBSGEntry::LoadBinary(NiBinaryStream& kStream)
{
    return NSBUtility::ReadU32(kStream, m_uiFlags) && NSBUtility::ReadU32(kStream, m_uiState) &&
           NSBUtility::ReadU32(kStream, m_uiValue) && NSBUtility::ReadString(kStream, m_kAttribute);
}

void NSBStateGroup::SetState(uint32_t uiState, uint32_t uiValue, bool bSave, bool bUseMapValue)
{
    if (NSBSGEntry* pkEntry = GetState(uiState))
    {
        // Both reports come before the assignment because they print the value about to be
        // replaced.
        NiD3DUtility::Log("Warning: NSBStateGroup::SetState> Overwriting  State 0x%08x - original value 0x%08x - "
                          "NiNew value 0x%08x\n",
                          uiState, pkEntry->m_uiValue, uiValue);
        NiShaderFactory::ReportError(1, 1,
                                     "* WARNING: NSBStateGroup::SetState\n    Overwriting State 0x%08x\n"
                                     "    Original Value = 0x%08x\n    New Value      = 0x%08x\n",
                                     uiState, pkEntry->m_uiValue, uiValue);
        pkEntry->m_uiValue = uiValue;
        // The attribute flag is cleared because the entry now has a literal value; with the flag
        // left set, the Setup methods would go on skipping it.
        pkEntry->m_uiFlags =
            (pkEntry->m_uiFlags & ~(NSBSG_SAVE | NSBSG_ATTRIBUTE)) | (bSave ? uint32_t(NSBSG_SAVE) : 0u);
        return;
    }
    auto pkEntry = std::make_unique<NSBSGEntry>();
    pkEntry->m_uiState = uiState;
    pkEntry->m_uiValue = uiValue;
    pkEntry->m_uiFlags = (bSave ? uint32_t(NSBSG_SAVE) : 0u) | (bUseMapValue ? uint32_t(NSBSG_USEMAPVALUE) : 0u);
    m_kEntries.push_back(std::move(pkEntry));
}

// Finds the first match only. AddEntry and LoadBinary don't check for duplicates, so a later entry
// of the same state can exist and is still applied at set-up. The group owns the entry; the
// pointer survives later appends because the vector holds pointers to entries, not the entries.
NSBStateGroup::NSBSGEntry* NSBStateGroup::GetState(uint32_t uiState)
{
    for (auto& pkEntry : m_kEntries)
        if (pkEntry->m_uiState == uiState)
            return pkEntry.get();
    return nullptr;
}

// The cursor belongs to the group, so only one walk can be under way at a time; starting another
// resets the first.
NSBStateGroup::NSBSGEntry* NSBStateGroup::GetFirstState()
{
    m_uiCursor = 0;
    return GetNextState();
}

NSBStateGroup::NSBSGEntry* NSBStateGroup::GetNextState()
{
    return m_uiCursor < m_kEntries.size() ? m_kEntries[m_uiCursor++].get() : nullptr;
}

// The state may already be written when the value is refused, so the outputs count only when this
// answers true.
bool NSBStateGroup::ConvertRenderState(uint32_t uiState, uint32_t uiValue, uint32_t& uiD3DState, uint32_t& uiD3DValue)
{
    return RenderStateToD3D9(uiState, uiD3DState) && NSBRenderValue(uiState, uiValue, uiD3DValue);
}

bool NSBStateGroup::ConvertStageState(uint32_t uiState, uint32_t uiValue, uint32_t& uiD3DState, uint32_t& uiD3DValue)
{
    // Indexed by the engine's stage state, giving Direct3D's number: state 1 becomes 26 and state
    // 2 becomes 2. The check below keeps the index inside the table.
    static const uint32_t s_auiStates[17] = {1, 26, 2, 3, 4, 27, 5, 6, 28, 7, 8, 9, 10, 22, 23, 11, 24};
    if (uiState >= 17)
        return false;
    uiD3DState = s_auiStates[uiState];
    switch (uiState)
    {
    case 0:
    case 4: return NSBStateShift(uiValue, 26, uiD3DValue);
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8: return NSBStageArgument(uiValue, uiD3DValue);
    case 15: {
        // The top four bits choose a mode and the low 28 bits are kept: 0x20000001 has source 2
        // and becomes 0x20001. A source above 4 adds nothing.
        static const uint32_t s_auiModes[5] = {0, 0x10000, 0x20000, 0x30000, 0x40000};
        const uint32_t uiSource = uiValue >> 28;
        uiD3DValue = (uiValue & 0x0FFFFFFF) | (uiSource <= 4 ? s_auiModes[uiSource] : 0);
        return true;
    }
    case 16:
        // Bit 0x100 may accompany a number from 0 to 4, so 0x102 passes unchanged while 5 and
        // 0x105 are refused.
        if ((uiValue & ~0x100u) > 4)
            return false;
        uiD3DValue = uiValue;
        return true;
    default: uiD3DValue = uiValue; return true;
    }
}

bool NSBStateGroup::ConvertSamplerValue(uint32_t uiSampler, uint32_t uiValue, uint32_t& uiD3DValue)
{
    // These three states take values 0 to 4, which become 1 to 5.
    if (uiSampler <= 2)
        return NSBStateShift(uiValue, 5, uiD3DValue);
    if (uiSampler >= 4 && uiSampler <= 6)
    {
        // Values 4 and 5 become 6 and 7, as Direct3D's numbering has a gap here; anything higher
        // is refused.
        if (uiValue <= 3)
            uiD3DValue = uiValue;
        else if (uiValue == 4)
            uiD3DValue = 6;
        else if (uiValue == 5)
            uiD3DValue = 7;
        else
            return false;
        return true;
    }
    if (uiSampler == 3 || (uiSampler >= 7 && uiSampler <= 12))
    {
        uiD3DValue = uiValue;
        return true;
    }
    return false;
}

// True says that the group has entries, not that a state was set: every entry may have been
// skipped.
bool NSBStateGroup::SetupRenderStateGroup(NiD3DRenderStateGroup& kGroup) const
{
    if (m_kEntries.empty())
        return false;
    for (const auto& pkEntry : m_kEntries)
    {
        uint32_t uiState = 0, uiValue = 0;
        // An attribute's value isn't known at this point, and a failed conversion leaves nothing
        // usable to set.
        if (pkEntry->UsesAttribute() || !ConvertRenderState(pkEntry->m_uiState, pkEntry->m_uiValue, uiState, uiValue))
            continue;
        kGroup.SetRenderState(uiState, uiValue, pkEntry->IsSaved());
    }
    return true;
}

bool NSBStateGroup::SetupTextureStageGroup(NiD3DTextureStage& kStage) const
{
    if (m_kEntries.empty())
        return false;
    for (const auto& pkEntry : m_kEntries)
    {
        uint32_t uiState = 0, uiValue = 0;
        // The same rule as for render states, with the stage conversion in place of the render
        // one.
        if (pkEntry->UsesAttribute() || !ConvertStageState(pkEntry->m_uiState, pkEntry->m_uiValue, uiState, uiValue))
            continue;
        kStage.SetStageState(uiState, uiValue, pkEntry->IsSaved());
    }
    return true;
}

// Unlike the other two, this passes the engine's state number on as it is and converts only the
// value.
bool NSBStateGroup::SetupSamplerStates(NiD3DTextureStage& kStage) const
{
    if (m_kEntries.empty())
        return false;
    for (const auto& pkEntry : m_kEntries)
    {
        if (pkEntry->UsesAttribute())
            continue;
        // An entry that follows the texture map gets this marker and its flag;
        // NiBinaryShader::BindStageTexture later overwrites the marker with the map's own mode.
        uint32_t uiValue = NSBSG_MAPVALUE;
        if (!pkEntry->UsesMapValue() && !ConvertSamplerValue(pkEntry->m_uiState, pkEntry->m_uiValue, uiValue))
            continue;
        // Map entries bypass ConvertSamplerValue and with it the limit on state numbers, so the
        // limit of 12 is applied here.
        if (pkEntry->UsesMapValue() && pkEntry->m_uiState > 12)
            continue;
        kStage.SetSamplerState(pkEntry->m_uiState, uiValue, pkEntry->IsSaved(), pkEntry->UsesMapValue());
    }
    return true;
}

bool NSBStateGroup::SaveBinary(NiBinaryStream& kStream) const
{
    if (!NSBUtility::WriteU32(kStream, static_cast<uint32_t>(m_kEntries.size())))
        return false;
    for (const auto& pkEntry : m_kEntries)
        if (!pkEntry->SaveBinary(kStream))
            return false;
    return true;
}

// Entries are appended to those already held. If one fails to read, those read before it stay in
// the group.
bool NSBStateGroup::LoadBinary(NiBinaryStream& kStream)
{
    uint32_t uiCount = 0;
    if (!NSBUtility::ReadCount(kStream, uiCount))
        return false;
    for (uint32_t i = 0; i < uiCount; i++)
    {
        auto pkEntry = std::make_unique<NSBSGEntry>();
        if (!pkEntry->LoadBinary(kStream))
            return false;
        m_kEntries.push_back(std::move(pkEntry));
    }
    return true;
}
