#pragma once
// An NSB state group read for the Direct3D 10 side: the same entries and file records as the
// Direct3D 9 group, translated into the fields of a Direct3D 10 render-state group. States
// without a Direct3D 10 counterpart are dropped.
#include "engine/shaders/nsb/NSBStateGroup.h"

class NiD3D10RenderStateGroup;

class NSBD3D10StateGroup : public NSBStateGroup
{
public:
    typedef NSBSGEntry NSBD3D10SGEntry;

    // The render states of an implementation or a pass; false for a group without entries.
    bool SetupRenderStateGroup(NiD3D10RenderStateGroup& kGroup);
    // A texture stage's sampler states into pixel sampler uiSampler of the group; the filter
    // and the maximum LOD are always set. False for a group without entries.
    bool SetupSamplerStates(NiD3D10RenderStateGroup& kGroup, unsigned int uiSampler);
    // The same for a group read as the Direct3D 9 record.
    static bool TranslateRenderStates(NSBStateGroup& kStates, NiD3D10RenderStateGroup& kGroup);
    static bool TranslateSamplerStates(NSBStateGroup& kStates, NiD3D10RenderStateGroup& kGroup, unsigned int uiSampler);

    // Value conversions of the NSB (Direct3D 9) vocabulary; false: the entry is ignored.
    static bool ConvertFillMode(uint32_t uiValue, uint32_t& uiOut);
    static bool ConvertCullMode(uint32_t uiValue, uint32_t& uiOut);
    static bool ConvertComparisonOrStencilOp(uint32_t uiValue, uint32_t& uiOut);
    static bool ConvertBlend(uint32_t uiValue, uint32_t& uiOut);
    static bool ConvertBlendOp(uint32_t uiValue, uint32_t& uiOut);
    static bool ConvertTextureAddress(uint32_t uiValue, uint32_t& uiOut);
    // A packed colour (alpha in bits 24-31, then red, green, blue) as four floats 0..1.
    static void UnpackColor(uint32_t uiValue, float afColor[4]);
};
