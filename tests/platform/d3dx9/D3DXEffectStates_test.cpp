// State names as effect files write them: found whatever their case, each to its own device
// state; a name that only begins or ends like a state's, or none at all, finds nothing.
#include "platform/d3dx9/D3DXEffectStates.h"

#include <gtest/gtest.h>

namespace
{
struct SEffectStateName
{
    const char* name;
    bool found;
    fxstates::Target target;
    uint32_t id;
};

const SEffectStateName kEffectStateNames[] = {
    {"ZEnable", true, fxstates::Target::Render, 7},
    {"zenable", true, fxstates::Target::Render, 7},
    {"ZENABLE", true, fxstates::Target::Render, 7},
    {"ZWriteEnable", true, fxstates::Target::Render, 14},
    {"alphablendenable", true, fxstates::Target::Render, 27},
    {"MipFilter", true, fxstates::Target::Sampler, 7},
    {"MIPMAPLODBIAS", true, fxstates::Target::Sampler, 8},
    {"DMapOffset", true, fxstates::Target::Sampler, 13},
    {"texture", true, fxstates::Target::Texture, 0},
    {"VertexShader", true, fxstates::Target::VertexShader, 0},
    {"pixelshader", true, fxstates::Target::PixelShader, 0},
    {"ZEnabl", false, fxstates::Target::Render, 0},
    {"ZEnableX", false, fxstates::Target::Render, 0},
    {" ZEnable", false, fxstates::Target::Render, 0},
    {"", false, fxstates::Target::Render, 0},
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
