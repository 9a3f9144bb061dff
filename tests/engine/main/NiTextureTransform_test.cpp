// The texture matrix of a texture transform: each method on points, the default transform's
// flip of v, lazy recomputation, setters that change nothing, an unknown method and NaN values.
#include "engine/main/NiTextureTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

NiPoint2 Apply(NiTextureTransform& k, float u, float v)
{
    const NiMatrix3& m = k.GetMatrix();
    return NiPoint2(m.GetEntry(0, 0) * u + m.GetEntry(0, 1) * v + m.GetEntry(0, 2),
                    m.GetEntry(1, 0) * u + m.GetEntry(1, 1) * v + m.GetEntry(1, 2));
}

TEST(TextureTransform, EachMethodMovesTurnsAndScalesPoints)
{
    constexpr float kHalfPi = 1.57079632679f;
    const struct
    {
        const char* what;
        NiPoint2 translate;
        float rotate;
        NiPoint2 scale, centre;
        uint32_t method;
        NiPoint2 in, out;
    } cases[] = {
        {"default values flip v", {0, 0}, 0, {1, 1}, {0.5f, 0.5f}, 2, {0.25f, 0.75f}, {0.25f, 0.25f}},
        {"method 0 identity", {0, 0}, 0, {1, 1}, {0.5f, 0.5f}, 0, {0.25f, 0.75f}, {0.25f, 0.75f}},
        {"method 1 identity", {0, 0}, 0, {1, 1}, {0.5f, 0.5f}, 1, {0.25f, 0.75f}, {0.25f, 0.75f}},
        {"method 0 moves", {0.1f, 0.2f}, 0, {1, 1}, {0.3f, 0.9f}, 0, {0.5f, 0.5f}, {0.6f, 0.7f}},
        {"method 1 moves u back", {0.1f, 0.2f}, 0, {1, 1}, {0.3f, 0.9f}, 1, {0.5f, 0.5f}, {0.4f, 0.7f}},
        {"method 2 moves and flips", {0.1f, 0.2f}, 0, {1, 1}, {0.3f, 0.9f}, 2, {0.5f, 0.5f}, {0.6f, 0.3f}},
        {"method 0 quarter turn", {0, 0}, kHalfPi, {1, 1}, {0.5f, 0.5f}, 0, {0.2f, 0.9f}, {0.1f, 0.2f}},
        {"method 0 scales about the origin", {0, 0}, 0, {2, 3}, {0, 0}, 0, {0.5f, 0.5f}, {1.0f, 1.5f}},
        {"method 1 scales after the move", {0, 0}, 0, {2, 3}, {0.5f, 0.5f}, 1, {1.0f, 1.0f}, {1.5f, 2.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        NiTextureTransform k(c.translate, c.rotate, c.scale, c.centre, c.method);
        EXPECT_FALSE(k.IsMatrixDirty()) << "the value constructor computes the matrix";
        const NiPoint2 p = Apply(k, c.in.x, c.in.y);
        EXPECT_NEAR(p.x, c.out.x, 1e-5f);
        EXPECT_NEAR(p.y, c.out.y, 1e-5f);
        const NiMatrix3& m = k.GetMatrix();
        EXPECT_EQ(m.GetEntry(2, 0), 0.0f);
        EXPECT_EQ(m.GetEntry(2, 1), 0.0f);
        EXPECT_EQ(m.GetEntry(2, 2), 1.0f);
    }
}

TEST(TextureTransform, TheMatrixFollowsChangesWhenRead)
{
    NiTextureTransform k;
    EXPECT_TRUE(k.IsMatrixDirty());
    NiPoint2 p = Apply(k, 0.25f, 0.25f); // default method 2
    EXPECT_NEAR(p.y, 0.75f, 1e-6f);
    EXPECT_FALSE(k.IsMatrixDirty());
    k.SetTranslate(NiPoint2(0, 0));
    EXPECT_FALSE(k.IsMatrixDirty()) << "the same translation changes nothing";
    k.SetTranslate(NiPoint2(0.5f, 0));
    EXPECT_TRUE(k.IsMatrixDirty());
    p = Apply(k, 0.25f, 0.25f);
    EXPECT_NEAR(p.x, 0.75f, 1e-6f);
    // Equal values compare equal whether or not their matrices are current.
    NiTextureTransform kOther(NiPoint2(0.5f, 0), 0.0f, NiPoint2(1, 1), NiPoint2(0.5f, 0.5f), 2);
    kOther.SetRotate(1.0f);
    kOther.SetRotate(0.0f);
    EXPECT_TRUE(kOther.IsMatrixDirty());
    EXPECT_FALSE(k != kOther);

    // A method outside 0-2 (as a damaged file gives it) moves nothing: the identity, current,
    // also after a matrix of a known method was computed.
    for (uint32_t uiMethod : {3u, 0xFFFFFFFFu})
    {
        k.SetTransformMethod(2);
        k.GetMatrix();
        k.SetTransformMethod(uiMethod);
        NiMatrix3 kIdentity;
        kIdentity.MakeIdentity();
        EXPECT_TRUE(k.GetMatrix() == kIdentity) << uiMethod;
        EXPECT_FALSE(k.IsMatrixDirty());
    }

    // A NaN never compares equal, not even with itself.
    NiTextureTransform kNaN(NiPoint2(0, 0), std::nanf(""), NiPoint2(1, 1), NiPoint2(0.5f, 0.5f), 2);
    EXPECT_TRUE(kNaN != kNaN);
}

} // namespace
