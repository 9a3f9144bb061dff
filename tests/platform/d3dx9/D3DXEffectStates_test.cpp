// State names as effect files write them: found whatever their case, each to its own device
// state; a name that only begins or ends like a state's, or none at all, finds nothing.
#include "platform/d3dx9/D3DXEffectStates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A name to look up and the row it should lead to. When found is false the test goes no further
// than the null check, so target and id are only filler there.
struct SEffectStateName
{
    const char* name;
    bool found;
    fxstates::Target target;
    uint32_t id;
};

// ZEnable and MipFilter share the id 7, one as a render state and one as a sampler state, so an id
// means something only together with its target. The names not found are one letter short, one
// letter long, led by a space, empty, or wholly unknown.
const SEffectStateName kEffectStateNames[] = {
    {"ZEnable", true, fxstates::Target::Render, 7},           {"zenable", true, fxstates::Target::Render, 7},
    {"ZENABLE", true, fxstates::Target::Render, 7},           {"ZWriteEnable", true, fxstates::Target::Render, 14},
    {"alphablendenable", true, fxstates::Target::Render, 27}, {"MipFilter", true, fxstates::Target::Sampler, 7},
    {"MIPMAPLODBIAS", true, fxstates::Target::Sampler, 8},    {"DMapOffset", true, fxstates::Target::Sampler, 13},
    {"texture", true, fxstates::Target::Texture, 0},          {"VertexShader", true, fxstates::Target::VertexShader, 0},
    {"pixelshader", true, fxstates::Target::PixelShader, 0},  {"Wrap15", true, fxstates::Target::Render, 205},
    {"adaptivetess_w", true, fxstates::Target::Render, 183},  {"PatchEdgeStyle", true, fxstates::Target::Render, 163},
    {"ZEnabl", false, fxstates::Target::Render, 0},           {"ZEnableX", false, fxstates::Target::Render, 0},
    {" ZEnable", false, fxstates::Target::Render, 0},         {"", false, fxstates::Target::Render, 0},
    {"NoSuchState", false, fxstates::Target::Render, 0},
};
} // namespace

TEST(EffectStateNames, FoundWhateverTheirCase)
{
    for (const SEffectStateName& c : kEffectStateNames)
    {
        SCOPED_TRACE(c.name);
        const fxstates::Row* row = fxstates::FindState(std::string(c.name));
        ASSERT_EQ(row != nullptr, c.found);
        if (!row)
            continue;
        EXPECT_EQ(row->target, c.target);
        EXPECT_EQ(row->id, c.id);
        // The same row as the device state's own.
        EXPECT_EQ(row, fxstates::FindState(c.target, c.id));
    }
}

// Every render state of Direct3D 9 has its name, so that no pass of a valid effect is refused.
TEST(EffectStateNames, EveryRenderStateOfTheDeviceHasOne)
{
    std::vector<uint32_t> ids = {7, 8, 9, 14, 15, 16, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 34, 35, 36, 37, 38, 48};
    for (uint32_t id = 52; id <= 60; ++id)
        ids.push_back(id);
    // The ten numbers skipped are gaps in Direct3D 9's own enumeration. With the 22 ids listed
    // above and the nine from 52 to 60, this leaves 22 + 9 + 72 = 103 states to find.
    for (uint32_t id = 128; id <= 209; ++id)
        if (id != 138 && id != 144 && id != 149 && id != 150 && id != 153 && id != 164 && id != 169 && id != 177 &&
            id != 196 && id != 197)
            ids.push_back(id);
    for (uint32_t id : ids)
        EXPECT_NE(fxstates::FindState(fxstates::Target::Render, id), nullptr) << "render state " << id;
}

// A value may be given in full, as D3DDEGREE_CUBIC, or bare and in another case, as linear for
// D3DDEGREE_LINEAR.
TEST(EffectStateNames, ValuesGoByTheirNamesWithOrWithoutThePrefix)
{
    struct ValueCase
    {
        const char* state;
        const char* value;
        uint32_t expected;
    };
    const ValueCase cases[] = {
        {"PositionDegree", "D3DDEGREE_CUBIC", 3}, {"NormalDegree", "linear", 1},
        {"PatchEdgeStyle", "Continuous", 1},      {"DebugMonitorToken", "D3DDMT_DISABLE", 1},
        {"CCW_StencilFunc", "GreaterEqual", 7},   {"EnableAdaptiveTessellation", "TRUE", 1},
    };
    for (const ValueCase& c : cases)
    {
        SCOPED_TRACE(c.state);
        const fxstates::Row* row = fxstates::FindState(std::string(c.state));
        // The row is dereferenced below, so a missing one has to end the test here.
        ASSERT_NE(row, nullptr);
        // None of the expected values is 0, so a lookup that reported success without writing its
        // result would still fail the comparison.
        uint32_t value = 0;
        ASSERT_TRUE(fxstates::FindValue(*row, c.value, &value)) << c.value;
        EXPECT_EQ(value, c.expected);
    }
}
