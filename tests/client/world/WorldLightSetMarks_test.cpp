// The light set written onto a model's geometry ("ls"): a model whose light set and tree stay
// as they were is not walked again, and every change of either reaches every geometry.
#include "client/world/WorldLighting.h"

#include "client/scene/SceneTestSupport.h"
#include "support/EngineArray.h"

#include "engine/main/NiBinaryExtraData.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{
NiTriShape* MakeMarkShape()
{
    return new NiTriShape(3, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr, nullptr, nullptr, 0, 0,
                          1, EngineArray<unsigned short>({0, 1, 2}));
}

// The set index and value the geometry's "ls" holds; {-99, 0} without one.
std::pair<int32_t, uint16_t> LightSetOf(NiGeometry* geometry)
{
    auto* data = NiDynamicCast(NiBinaryExtraData, geometry->GetExtraData("ls"));
    if (!data || data->GetSize() != 8)
        return {-99, 0};
    int32_t index = 0;
    uint16_t value = 0;
    std::memcpy(&index, data->GetValue(), 4);
    std::memcpy(&value, data->GetValue() + 4, 2);
    return {index, value};
}
class WorldLightSetMarks : public SceneTest
{};
} // namespace

TEST_F(WorldLightSetMarks, EveryGeometryGetsTheLightSetAfterAChangeOfSetOrTree)
{
    struct SCase
    {
        const char* change;
        int32_t index;
        uint16_t value;
        bool addShape; // a shape attached below the root before the call
    };
    const std::vector<SCase> cases = {
        {"the same set again", 7, 3, false},
        {"another set index", 8, 3, false},
        {"another set value", 7, 4, false},
        {"a shape added to the tree", 7, 3, true},
    };
    for (const SCase& c : cases)
    {
        NiNodePtr root = new NiNode;
        NiNodePtr inner = new NiNode;
        NiTriShapePtr shape = MakeMarkShape();
        root->AttachChild(inner);
        inner->AttachChild(shape);
        SLightSetMark mark;
        SetLightSetExtraData(root, 7, 3, mark);
        ASSERT_EQ(LightSetOf(shape), std::make_pair(int32_t(7), uint16_t(3))) << c.change;

        // Written behind the mark's back: only a walk puts it right again.
        SetLightSetExtraData(root, 1, 1);
        NiTriShapePtr added = MakeMarkShape();
        if (c.addShape)
            inner->AttachChild(added);
        SetLightSetExtraData(root, c.index, c.value, mark);
        const bool walked = c.addShape || c.index != 7 || c.value != 3;
        if (walked)
        {
            EXPECT_EQ(LightSetOf(shape), std::make_pair(c.index, c.value)) << c.change;
            if (c.addShape)
            {
                EXPECT_EQ(LightSetOf(added), std::make_pair(c.index, c.value)) << c.change;
            }
        }
        else
        {
            // Nothing changed for the mark: the tree was not walked.
            EXPECT_EQ(LightSetOf(shape), std::make_pair(int32_t(1), uint16_t(1))) << c.change;
        }
    }
}

TEST_F(WorldLightSetMarks, AnUnmarkedModelIsAlwaysWalked)
{
    NiNodePtr root = new NiNode;
    NiTriShapePtr shape = MakeMarkShape();
    root->AttachChild(shape);
    SLightSetMark mark;
    SetLightSetExtraData(root, 2, 5, mark);
    EXPECT_EQ(LightSetOf(shape), std::make_pair(int32_t(2), uint16_t(5)));
    SLightSetMark fresh;
    SetLightSetExtraData(root, 1, 1);
    SetLightSetExtraData(root, 2, 5, fresh);
    EXPECT_EQ(LightSetOf(shape), std::make_pair(int32_t(2), uint16_t(5)));
    SetLightSetExtraData(nullptr, 2, 5, fresh); // no root: nothing
}
