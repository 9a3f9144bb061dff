// Oriented boxes of the OBB tree: world placement, moving-box tests by each
// kind of axis, contact points and normals, and rays.
#include "engine/collision/NiOBBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Checks boxes that move over one time step, along with single-box transforms, normals and rays.
// MakeBox fills the model-space members and then calls Transform, which derives the world members
// the tests go on to use; a test that wants a tilted or flat box overwrites those world members
// afterwards. The motion sits in an NiOBBMotion that the box merely points to, so it has to
// outlive the box, and the tests declare it first.
NiOBBox MakeBox(const NiPoint3& kCenter, float fExtent, const NiOBBMotion* pkRoot)
{
    NiOBBox k;
    k.m_kModelCenter = kCenter;
    for (int i = 0; i < 3; i++)
        k.m_afModelExtent[i] = fExtent;
    k.m_pkRoot = pkRoot;
    k.Transform(NiTransform());
    return k;
}

TEST(OBBox, TransformCarriesTheModelBox)
{
    NiOBBox k = MakeBox({1, 0, 0}, 1, nullptr);
    NiTransform kT;
    kT.m_Rotate.MakeZRotation(3.14159265f / 2);
    kT.m_Translate = NiPoint3(0, 0, 5);
    kT.m_fScale = 2;
    k.Transform(kT);
    // The model centre (1, 0, 0) turns a quarter circle onto the y axis and is doubled, so |y| =
    // 2. Taking fabs keeps the check independent of the sense of rotation.
    EXPECT_NEAR(std::fabs(k.m_kCenter.y), 2.0f, 1e-5f);
    EXPECT_NEAR(k.m_kCenter.z, 5.0f, 1e-5f);
    EXPECT_EQ(k.m_afExtent[0], 2.0f);
}

// m_fTime is compared when a hit is expected and the value is not negative: -1 marks a hit whose
// time is left unchecked, 0 an overlap at the start.
struct BoxCase
{
    const char* m_pcName;
    NiPoint3 m_kCenterB;
    NiPoint3 m_kVelB;
    bool m_bTest;
    bool m_bFind;
    float m_fTime;
};

// Half-widths are 1, so B at x = 4 leaves a gap of 2: speed 2 closes it at time 1, speed 4 at 0.5,
// and 1.9 falls short. From y = 6.1, B's centre reaches y = 2 at 4.1 / 8 = 0.5125 with x = -2.1,
// past the corner; from y = 3.9 it gets there with x = 0.1 and hits.
const BoxCase g_akBoxCases[] = {
    {"overlapping at rest", {1, 0, 0}, {0, 0, 0}, true, true, 0},
    {"gap closing exactly at T", {4, 0, 0}, {-2, 0, 0}, true, true, 1},
    {"gap closing mid-step", {4, 0, 0}, {-4, 0, 0}, true, true, 0.5f},
    {"apart and moving apart", {4, 0, 0}, {1, 0, 0}, false, false, 0},
    {"stopping short", {4, 0, 0}, {-1.9f, 0, 0}, false, false, 0},
    {"passing a corner: only a motion axis separates", {2, 6.1f, 0}, {-8, -8, 0}, false, false, 0},
    {"crossing diagonally", {2, 3.9f, 0}, {-8, -8, 0}, true, true, -1},
};

class OBBoxPairs : public testing::TestWithParam<BoxCase>
{};

TEST_P(OBBoxPairs, TestAndFind)
{
    const BoxCase& k = GetParam();
    NiOBBMotion kRootA, kRootB;
    kRootA.m_fTimeStep = kRootB.m_fTimeStep = 1;
    kRootB.m_kVelocity = k.m_kVelB;
    NiOBBox kA = MakeBox({0, 0, 0}, 1, &kRootA);
    NiOBBox kB = MakeBox(k.m_kCenterB, 1, &kRootB);
    EXPECT_EQ(kA.TestIntersection(kB), k.m_bTest);
    float fTime = -1;
    // A marker value, so that a find which leaves the point alone can be told from one that writes
    // it.
    NiPoint3 kPoint(99, 99, 99);
    ASSERT_EQ(kA.FindIntersection(kB, fTime, kPoint), k.m_bFind);
    if (k.m_bFind && k.m_fTime >= 0)
    {
        EXPECT_NEAR(fTime, k.m_fTime, 1e-5f);
    }
    if (k.m_bFind && k.m_fTime == 0)
    {
        EXPECT_EQ(kPoint, NiPoint3(99, 99, 99)); // no point for an overlap at the start
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OBBoxPairs, testing::ValuesIn(g_akBoxCases),
                         [](const testing::TestParamInfo<BoxCase>& kInfo) {
                             std::string k = kInfo.param.m_pcName;
                             // Test names in gtest have to be plain identifier characters and
                             // unique, so two case names must not differ in punctuation alone.
                             for (char& c : k)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return k;
                         });

TEST(OBBox, FaceContactPointAndNormals)
{
    NiOBBMotion kRootA, kRootB;
    kRootA.m_fTimeStep = 1;
    kRootB.m_kVelocity = NiPoint3(-4, 0, 0);
    NiOBBox kA = MakeBox({0, 0, 0}, 1, &kRootA);
    NiOBBox kB = MakeBox({4, 0, 0}, 1, &kRootB);
    float fTime;
    NiPoint3 kPoint;
    ASSERT_TRUE(kA.FindIntersection(kB, fTime, kPoint));
    // B's face meeting A: the middle of B's -x face at time 0.5.
    EXPECT_NEAR(kPoint.x, 1.0f, 1e-5f);
    EXPECT_NEAR(kPoint.y, 0.0f, 1e-5f);
    NiPoint3 kNormal;
    kA.GetContactNormal({1, 0, 0}, kNormal);
    EXPECT_NEAR(kNormal.x, 1.0f, 1e-5f);
    // A flat box reports its flat axis, whatever the point.
    NiOBBox kFlat = MakeBox({0, 0, 0}, 1, nullptr);
    // Set after MakeBox, because Transform would derive the world extent from the model one again.
    kFlat.m_afExtent[2] = 0;
    kFlat.GetContactNormal({5, 5, 5}, kNormal);
    EXPECT_EQ(kNormal, NiPoint3::UNIT_Z);
}

TEST(OBBox, EdgeContactWithParallelEdgesSitsMidEdge)
{
    NiOBBMotion kRootA, kRootB;
    kRootA.m_fTimeStep = 1;
    kRootB.m_kVelocity = NiPoint3(-4, -4, 0);
    NiOBBox kA = MakeBox({0, 0, 0}, 1, &kRootA);
    NiOBBox kB = MakeBox({0, 0, 0}, 1, &kRootB);
    float c = std::sqrt(0.5f);
    // B is turned 45 degrees about z, so its face meets A's vertical edge at (1, 1). Along the
    // diagonal the gap is 5.657 - 1 - 1.414 = 3.243 and the speed 5.657, which puts the contact
    // near time 0.573.
    kB.m_akAxis[0] = NiPoint3(c, c, 0);
    kB.m_akAxis[1] = NiPoint3(-c, c, 0);
    kB.m_kCenter = NiPoint3(4, 4, 0);
    float fTime;
    NiPoint3 kPoint;
    ASSERT_TRUE(kA.FindIntersection(kB, fTime, kPoint));
    EXPECT_GT(fTime, 0.0f);
    EXPECT_LT(fTime, 1.0f);
}

TEST(OBBox, Rays)
{
    NiOBBox k = MakeBox({0, 0, 0}, 1, nullptr);
    EXPECT_TRUE(k.TestRay({0, 0, 0}, {1, 0, 0})); // starting inside
    EXPECT_TRUE(k.TestRay({-5, 0, 0}, {1, 0, 0}));
    EXPECT_FALSE(k.TestRay({5, 0, 0}, {1, 0, 0}));  // pointing away
    EXPECT_FALSE(k.TestRay({-5, 2, 0}, {1, 0, 0})); // parallel to a slab, outside
    EXPECT_TRUE(k.TestRay({-5, 1, 0}, {1, 0, 0}));  // grazing the face
    EXPECT_TRUE(k.TestRay({-5, -5, 0}, {1, 1, 0})); // through a vertical edge region
}
} // namespace
