/*
 * Turns the numeric value of an enumerated property field into readable text. Each table is
 * indexed directly by the enumeration's value, so an entry's position is its meaning, and
 * inserting or reordering a name shifts the text of the values after it. A caller passes
 * EnumString one of these tables with its length, since the bare pointer carries no size.
 */
#pragma once
// Names of the enumerated fields of the property classes, as their debug
// descriptions print them.
#include "engine/main/NiViewerStrings.h"

#include <cstring>

inline const char* const g_apcAlphaNames[] = {"ALPHA_ONE",          "ALPHA_ZERO",        "ALPHA_SRCCOLOR",
                                              "ALPHA_INVSRCCOLOR",  "ALPHA_DESTCOLOR",   "ALPHA_INVDESTCOLOR",
                                              "ALPHA_SRCALPHA",     "ALPHA_INVSRCALPHA", "ALPHA_DESTALPHA",
                                              "ALPHA_INVDESTALPHA", "ALPHA_SRCALPHASAT"};
inline const char* const g_apcTestNames[] = {"TEST_ALWAYS",  "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
                                             "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_NEVER"};
// Not interchangeable with g_apcTestNames, because the two ends are swapped: value 0 is TEST_NEVER
// here but TEST_ALWAYS there, and value 7 the reverse.
inline const char* const g_apcStencilTestNames[] = {"TEST_NEVER",        "TEST_LESS",    "TEST_EQUAL",
                                                    "TEST_LESSEQUAL",    "TEST_GREATER", "TEST_NOTEQUAL",
                                                    "TEST_GREATEREQUAL", "TEST_ALWAYS"};
inline const char* const g_apcSourceNames[] = {"SOURCE_IGNORE", "SOURCE_EMISSIVE", "SOURCE_AMB_DIFF"};
inline const char* const g_apcLightingNames[] = {"LIGHTING_E", "LIGHTING_E_A_D"};
inline const char* const g_apcFogNames[] = {"FOG_Z_LINEAR", "FOG_RANGE_SQ", "FOG_VERTEX_ALPHA"};
inline const char* const g_apcActionNames[] = {"ACTION_KEEP",      "ACTION_ZERO",      "ACTION_REPLACE",
                                               "ACTION_INCREMENT", "ACTION_DECREMENT", "ACTION_INVERT"};
inline const char* const g_apcDrawNames[] = {"DRAW_CCW_OR_BOTH", "DRAW_CCW", "DRAW_CW", "DRAW_BOTH"};

// "label = NAME", or "label = UNKNOWN!!!" outside the enumeration.
inline char* EnumString(const char* pcLabel, unsigned int uiValue, const char* const* ppcNames, unsigned int uiCount)
{
    // The value is unsigned, so a negative one converted on the way in becomes huge and also takes
    // the fallback name.
    const char* pcName = uiValue < uiCount ? ppcNames[uiValue] : "UNKNOWN!!!";
    return NiViewerStringFormat(static_cast<unsigned int>(strlen(pcLabel) + strlen(pcName) + 8), "%s = %s", pcLabel,
                                pcName);
}
