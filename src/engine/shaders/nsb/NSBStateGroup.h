#pragma once
// An ordered set of states in the engine's numbering (render states, texture-stage states or
// sampler states), each with its value, whether it is saved and restored around the draw, and
// whether its value comes from an attribute or from the texture map. Set-up turns the group
// into the Direct3D 9 renderer's groups, converting numbers and values.
#include "engine/system/NiBinaryStream.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NiD3DRenderStateGroup;
class NiD3DTextureStage;

class NSBStateGroup : public NiMemObject
{
public:
    enum : uint32_t
    {
        NSBSG_SAVE = 0x1,
        NSBSG_ATTRIBUTE = 0x2,
        NSBSG_USEMAPVALUE = 0x4,
        // The value of a sampler state taken from the texture map at draw time.
        NSBSG_MAPVALUE = 0x7FFFFFFF
    };

    struct NSBSGEntry
    {
        uint32_t m_uiFlags = 0;
        uint32_t m_uiState = 0xFFFFFFFFu;
        uint32_t m_uiValue = 0xFFFFFFFFu;
        std::string m_kAttribute;

        bool IsSaved() const { return (m_uiFlags & NSBSG_SAVE) != 0; }
        bool UsesAttribute() const { return (m_uiFlags & NSBSG_ATTRIBUTE) != 0; }
        bool UsesMapValue() const { return (m_uiFlags & NSBSG_USEMAPVALUE) != 0; }
        bool SaveBinary(NiBinaryStream& kStream) const;
        bool LoadBinary(NiBinaryStream& kStream);
    };

    // Overwrites an entry of the same state (reported), else appends one.
    void SetState(uint32_t uiState, uint32_t uiValue, bool bSave, bool bUseMapValue = false);
    NSBSGEntry* GetState(uint32_t uiState);
    unsigned int GetStateCount() const { return static_cast<unsigned int>(m_kEntries.size()); }
    NSBSGEntry* GetFirstState();
    NSBSGEntry* GetNextState();
    // Entries are only appended through SetState; this one takes a read entry as it stands.
    void AddEntry(std::unique_ptr<NSBSGEntry> pkEntry) { m_kEntries.push_back(std::move(pkEntry)); }

    // False for a group without entries.
    bool SetupRenderStateGroup(NiD3DRenderStateGroup& kGroup) const;
    bool SetupTextureStageGroup(NiD3DTextureStage& kStage) const;
    bool SetupSamplerStates(NiD3DTextureStage& kStage) const;

    bool SaveBinary(NiBinaryStream& kStream) const;
    bool LoadBinary(NiBinaryStream& kStream);

    // Conversions to Direct3D 9 (false: the entry is skipped).
    static bool ConvertRenderState(uint32_t uiState, uint32_t uiValue, uint32_t& uiD3DState, uint32_t& uiD3DValue);
    static bool ConvertStageState(uint32_t uiState, uint32_t uiValue, uint32_t& uiD3DState, uint32_t& uiD3DValue);
    static bool ConvertSamplerValue(uint32_t uiSampler, uint32_t uiValue, uint32_t& uiD3DValue);

private:
    std::vector<std::unique_ptr<NSBSGEntry>> m_kEntries;
    size_t m_uiCursor = 0;
};
