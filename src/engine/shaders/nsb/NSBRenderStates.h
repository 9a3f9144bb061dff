#pragma once
// The engine's own render-state numbering (Direct3D 9 states first, then those of other
// platforms) and the value names of the states that take named values. Shader text names its
// states through these lookups; binary shader files store the numbers.
#include <cstdint>

enum : uint32_t
{
    // A name that is known but supported on no platform of this system.
    NSB_RENDERSTATE_UNSUPPORTED = 0x7FFFFFFEu,
    // An unknown, empty or missing name.
    NSB_RENDERSTATE_INVALID = 0x7FFFFFFFu,
    // Engine states 0 to this one are the Direct3D 9 render states.
    NSB_RENDERSTATE_LAST_D3D9 = 102,
    NSB_RENDERSTATE_COUNT = 155
};

// Engine state number of a state name (case ignored; first match).
uint32_t RenderStateNumberFromName(const char* pcName);
// The value of a value name for an engine state; false, value 0, for a missing or unknown name
// and for states whose values are numbers rather than names.
bool RenderStateValueFromName(uint32_t uiState, const char* pcValueName, uint32_t& uiValue);
// The name of an engine state number, null past the list.
const char* RenderStateNameFromNumber(uint32_t uiState);
// The Direct3D 9 render state of engine states 0-102; false for the others.
bool RenderStateToD3D9(uint32_t uiState, uint32_t& uiD3DState);
