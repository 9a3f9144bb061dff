// Render-state names and value names of shader text, and the state groups' conversion of the
// engine's numbers to Direct3D 9 render, texture-stage and sampler states.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/shaders/nsb/NSBRenderStates.h"
#include "engine/shaders/nsb/NSBStateGroup.h"

namespace
{

// A name lookup has three outcomes: an engine number, UNSUPPORTED for a name that is known but has
// no number, and INVALID for unknown, empty and null names. Case is ignored, and several spellings
// may share a number, as both spellings of state 79 do.
TEST(NSBRenderStateNames, StateNamesGiveTheEngineNumbers)
{
    struct Row
    {
        const char* name;
        uint32_t number;
    };
    const Row rows[] = {
        {"zenable", 0},
        {"ZENABLE", 0},
        {"DIFFUSEMATERIALSOURCE", 46},
        {"ENABLEADAPTIVETESSELATION", 79},
        {"EnableAdaptiveTessellation", 79},
        {"SRCBLENDSEPARATEA", 100},
        {"DSTBLENDSEPARATEA", 101},
        {"BLENDEQUATIONSEPARATEA", 102},
        {"BLENDOPALPHA", 102},
        {"VIEWPORTENABLE", 103},
        {"DEPTHBIASCLAMP", 154},
        {"PSCONSTANT0_3", NSB_RENDERSTATE_UNSUPPORTED},
        {"PSINPUTTEXTURE", NSB_RENDERSTATE_UNSUPPORTED},
        {"LINEPATTERN", NSB_RENDERSTATE_UNSUPPORTED},
        {"NOSUCHSTATE", NSB_RENDERSTATE_INVALID},
        {"", NSB_RENDERSTATE_INVALID},
        {nullptr, NSB_RENDERSTATE_INVALID},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RenderStateNumberFromName(row.name), row.number) << (row.name ? row.name : "(null)");
    // Every number below the count must have a name that leads back to it. Where two names share a
    // number, as with 102, either one passes.
    for (uint32_t i = 0; i < NSB_RENDERSTATE_COUNT; i++)
        EXPECT_EQ(RenderStateNumberFromName(RenderStateNameFromNumber(i)), i) << i;
}

// What a value name means depends on the state it is used with: CUBIC is known for state 68 but
// not for 69, and QUADRATIC the other way round.
TEST(NSBRenderStateNames, ValueNamesPerState)
{
    struct Row
    {
        uint32_t state;
        const char* value;
        bool found;
        uint32_t number;
    };
    // Found and supported are separate answers. 2WEIGHTS2MATRICES is a known name, so the lookup
    // returns true, but the number it gives is NSB_RENDERSTATE_UNSUPPORTED.
    const Row rows[] = {
        {8, "CCW", true, 2},
        {132, "ccw", true, 2},
        {6, "BLENDFACTOR", true, 13},
        {6, "INVBLENDFACTOR", true, 14},
        {101, "INVCONSTANTALPHA", true, 16},
        {31, "W", true, 3},
        {98, "UVW", true, 7},
        {69, "CUBIC", false, 0},
        {68, "LINEAR", true, 1},
        {68, "CUBIC", true, 3},
        {68, "QUADRATIC", false, 0},
        {69, "QUADRATIC", true, 2},
        {68, "QUINTIC", false, 0},
        {50, "TWEENING", true, 4},
        {50, "2WEIGHTS2MATRICES", true, NSB_RENDERSTATE_UNSUPPORTED},
        {67, "ADDSIGNED", true, NSB_RENDERSTATE_UNSUPPORTED},
        {26, "GREATEREQUAL", true, 6},
        {23, "DECR", true, 7},
        {0, "ZB_USEW", true, 2},
        {135, "FRONT_AND_BACK", true, 2},
        {108, "PEREDGE", true, 2},
        // States that take numbers, empty and unknown names.
        {10, "ONE", false, 0},
        {6, "", false, 0},
        {6, nullptr, false, 0},
        {6, "HALF", false, 0},
    };
    for (const Row& row : rows)
    {
        // The start value of 99 shows that the lookup writes its output even when it fails: the
        // rows that are not found expect 0, not 99.
        uint32_t value = 99;
        EXPECT_EQ(RenderStateValueFromName(row.state, row.value, value), row.found)
            << row.state << " " << (row.value ? row.value : "(null)");
        EXPECT_EQ(value, row.number) << row.state << " " << (row.value ? row.value : "(null)");
    }
}

// The state and its value are converted together, since the value's meaning hangs on the state: 0
// becomes 1 for state 6, while state 13 passes its number through.
TEST(NSBStateConversion, RenderStatesAndValuesBecomeDirect3D9)
{
    struct Row
    {
        uint32_t state, value;
        bool converted;
        uint32_t d3dState, d3dValue;
    };
    // A row is refused either because the state has no Direct3D 9 counterpart (103, 154) or
    // because the value has none. Values are not simply shifted by one. Wrap flags are bits in
    // Direct3D, so W is 4 and UV is 1 | 2 = 3, which swaps the engine's 3 and 4. State 68 accepts
    // 5 but not 4, so an upper limit alone would not do.
    const Row rows[] = {
        {6, 0, true, 19, 1},                             // SRCBLEND ZERO
        {7, 14, true, 20, 15},                           // DESTBLEND INVBLENDFACTOR
        {6, 15, false, 0, 0},                            // CONSTANTALPHA has no Direct3D 9 value
        {31, 3, true, 128, 4},                           // WRAP0 W
        {31, 4, true, 128, 3},                           // WRAP0 UV
        {98, 7, true, 205, 7},                           // WRAP15 UVW
        {0, 2, true, 7, 2},                              // ZENABLE USEW
        {0, 3, false, 0, 0},        {8, 2, true, 22, 3}, // CULLMODE CCW
        {9, 7, true, 23, 8},                             // ZFUNC ALWAYS
        {50, 4, true, 151, 255},                         // VERTEXBLEND TWEENING
        {50, 5, true, 151, 256},    {50, 6, false, 0, 0},  {67, 4, true, 171, 5}, // BLENDOP MAX
        {68, 5, true, 172, 5},      {68, 4, false, 0, 0},  {13, 1, true, 27, 1},  // ALPHABLENDENABLE takes its number
        {10, 0x80, true, 24, 0x80}, {103, 1, false, 0, 0},                        // another platform's state
        {154, 1, false, 0, 0},
    };
    for (const Row& row : rows)
    {
        uint32_t state = 0, value = 0;
        EXPECT_EQ(NSBStateGroup::ConvertRenderState(row.state, row.value, state, value), row.converted) << row.state;
        // The outputs are compared only after a successful conversion; the zeros in refused rows
        // are fillers and promise nothing.
        if (row.converted)
        {
            EXPECT_EQ(state, row.d3dState) << row.state;
            EXPECT_EQ(value, row.d3dValue) << row.state;
        }
    }
}

TEST(NSBStateConversion, StageStatesAndSamplerValues)
{
    struct Row
    {
        uint32_t state, value;
        bool converted;
        uint32_t d3dState, d3dValue;
    };
    // Argument values carry modifiers in their top bits. 0x80000006 is argument 6, which becomes
    // 3, plus the complement bit 0x10, giving 0x13; 0x40000000 is argument 0, which becomes 1,
    // plus alpha replicate 0x20, giving 0x21. For state 15 the top digit picks the generated
    // coordinates and the low part the set: 0x30000001 becomes 0x30000 | 1, while 0x50000002 keeps
    // only its set, 2.
    const Row stages[] = {
        {0, 0, true, 1, 1},   // COLOROP DISABLE
        {0, 25, true, 1, 26}, // COLOROP LERP
        {0, 26, false, 0, 0},
        {2, 5, true, 2, 2},                   // COLORARG1 TEXTURE
        {3, 1, true, 3, 0},                   // COLORARG2 DIFFUSE
        {1, 0x80000000u | 6, true, 26, 0x13}, // complemented texture factor
        {7, 0x40000000u | 0, true, 6, 0x21},  // alpha-replicated current
        {2, 7, false, 0, 0},                  // no argument past the texture factor
        {2, 0x7FFFFFFF, false, 0, 0},
        {15, 0x30000001u, true, 11, 0x30001}, // reflection vector, set 1
        {15, 0x50000002u, true, 11, 2},
        {16, 0x102, true, 24, 0x102}, // COUNT2 projected
        {16, 5, false, 0, 0},
        {9, 0x3F800000u, true, 7, 0x3F800000u},
        {17, 0, false, 0, 0},
    };
    for (const Row& row : stages)
    {
        uint32_t state = 0, value = 0;
        EXPECT_EQ(NSBStateGroup::ConvertStageState(row.state, row.value, state, value), row.converted) << row.state;
        if (row.converted)
        {
            EXPECT_EQ(state, row.d3dState) << row.state;
            EXPECT_EQ(value, row.d3dValue) << row.state << " " << row.value;
        }
    }
    // ConvertSamplerValue returns no state number, so the d3dState column is unused here. For
    // states 4 and 6 the values 4 and 5 become 6 and 7, because Direct3D 9 has no filter types
    // numbered 4 and 5. States 3 and 12 pass their value through.
    const Row samplers[] = {
        {0, 0, true, 0, 1},
        {2, 4, true, 0, 5},
        {1, 5, false, 0, 0},
        {4, 4, true, 0, 6},
        {6, 5, true, 0, 7},
        {5, 6, false, 0, 0},
        {3, 0xFF00FF00u, true, 0, 0xFF00FF00u},
        {12, 9, true, 0, 9},
        {13, 0, false, 0, 0},
    };
    for (const Row& row : samplers)
    {
        uint32_t value = 0;
        EXPECT_EQ(NSBStateGroup::ConvertSamplerValue(row.state, row.value, value), row.converted) << row.state;
        if (row.converted)
        {
            EXPECT_EQ(value, row.d3dValue) << row.state;
        }
    }
}

// The second call updates the entry of state 6 and adds none: the value goes from 4 to 5 and the
// save flag from false to true. It leaves out the last argument, and the entry still reports that
// it uses a map value.
TEST(NSBStateConversion, SettingAStateTwiceKeepsOneEntryWithTheSecondValueAndSave)
{
    NSBStateGroup group;
    group.SetState(6, 4, false, true);
    group.SetState(6, 5, true);
    ASSERT_EQ(group.GetStateCount(), 1u);
    const NSBStateGroup::NSBSGEntry* entry = group.GetState(6);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_uiValue, 5u);
    EXPECT_TRUE(entry->IsSaved());
    EXPECT_TRUE(entry->UsesMapValue());
}

} // namespace
