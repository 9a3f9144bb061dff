// Geometry data and its triangle, strip and line kinds: triangle walks, bounds,
// normals, vertex queries, and the refusal of files whose indices or counts do
// not fit their arrays.
#include "NifTestSupport.h"

#include "engine/main/NiLinesData.h"
#include "engine/main/NiTriShapeDynamicData.h"
#include "engine/main/NiTriStripsData.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace
{
NiPoint3* Points(unsigned int uiCount)
{
    NiPoint3* pk = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * uiCount));
    for (unsigned int i = 0; i < uiCount; i++)
        pk[i] = NiPoint3(static_cast<float>(i % 2), static_cast<float>(i / 2), 0.0f);
    return pk;
}

struct Triangle
{
    unsigned short a, b, c;
};

std::vector<Triangle> Triangles(const NiTriBasedGeomData& kData)
{
    std::vector<Triangle> k;
    for (unsigned short i = 0; i < kData.GetTriangleCount(); i++)
    {
        Triangle t{};
        kData.GetTriangleIndices(i, t.a, t.b, t.c);
        k.push_back(t);
    }
    return k;
}
} // namespace

TEST(NiTriStripsData, TrianglesKeepTheirWindingAcrossStrips)
{
    NiTriStripsDataPtr spOne =
        new NiTriStripsData(4, Points(4), nullptr, nullptr, nullptr, 0, 0, 2, 1, NewArray<unsigned short>({4}),
                            NewArray<unsigned short>({0, 1, 2, 3}));
    std::vector<Triangle> k = Triangles(*spOne);
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0].a, 0);
    EXPECT_EQ(k[0].b, 1);
    EXPECT_EQ(k[0].c, 2);
    EXPECT_EQ(k[1].a, 2);
    EXPECT_EQ(k[1].b, 1);
    EXPECT_EQ(k[1].c, 3);

    NiTriStripsDataPtr spTwo =
        new NiTriStripsData(7, Points(7), nullptr, nullptr, nullptr, 0, 0, 3, 2, NewArray<unsigned short>({3, 4}),
                            NewArray<unsigned short>({0, 1, 2, 3, 4, 5, 6}));
    k = Triangles(*spTwo);
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[1].a, 3);
    EXPECT_EQ(k[1].b, 4);
    EXPECT_EQ(k[1].c, 5);
    EXPECT_EQ(k[2].a, 5);
    EXPECT_EQ(k[2].b, 4);
    EXPECT_EQ(k[2].c, 6);

    unsigned short usTris = 0, usStrips = 0;
    const unsigned short* pus = nullptr;
    unsigned int uiLength = 0;
    spTwo->GetStripData(usTris, usStrips, pus, uiLength);
    EXPECT_EQ(usTris, 3);
    EXPECT_EQ(usStrips, 2);
    EXPECT_EQ(uiLength, 7u);

    // Normals of a flat strip all face +z, whatever the winding of odd triangles.
    spTwo->CalculateNormals();
    for (unsigned int i = 0; i < 7; i++)
        EXPECT_FLOAT_EQ(std::abs(spTwo->GetNormals()[i].z), 1.0f) << i;
    EXPECT_TRUE(spTwo->GetDirtyFlags() & NiGeometryData::NORMAL_MASK);
}

TEST(NiTriShapeData, NormalsAndSharedNormalGroups)
{
    // Two triangles of one quad in the z = 0 plane, the second one split off
    // onto its own vertices 3, 4, 5 (copies of 0, 2, 3 at the same places).
    NiPoint3* pk = NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    NiTriShapeDataPtr sp =
        new NiTriShapeData(6, pk, nullptr, nullptr, nullptr, 0, 0, 2, NewArray<unsigned short>({0, 1, 2, 3, 4, 5}));
    sp->CalculateNormals();
    for (unsigned int i = 0; i < 6; i++)
        EXPECT_FLOAT_EQ(sp->GetNormals()[i].z, 1.0f);

    // Tilt vertex 5 so that the second face differs from the first; with
    // groups joining 0 and 3, vertex 0 takes the average of both faces.
    sp->GetVertices()[5].z = 1.0f;
    auto* pkGroups =
        static_cast<NiTriShapeData::SharedNormalGroup*>(NiMemAlloc(6 * sizeof(NiTriShapeData::SharedNormalGroup)));
    for (unsigned int i = 0; i < 6; i++)
        pkGroups[i] = {0, nullptr};
    pkGroups[0] = {1, NewArray<unsigned short>({3})};
    pkGroups[3] = {1, NewArray<unsigned short>({0})};
    sp->SetSharedNormals(pkGroups, 6);
    sp->CalculateNormals();
    NiPoint3 kShared = sp->GetNormals()[0];
    EXPECT_EQ(kShared, sp->GetNormals()[3]);
    EXPECT_LT(kShared.z, 0.999f);
    EXPECT_FLOAT_EQ(sp->GetNormals()[1].z, 1.0f);

    // A group count that differs from the vertex count is ignored.
    auto* pkShort =
        static_cast<NiTriShapeData::SharedNormalGroup*>(NiMemAlloc(2 * sizeof(NiTriShapeData::SharedNormalGroup)));
    pkShort[0] = {1, NewArray<unsigned short>({3})};
    pkShort[1] = {0, nullptr};
    sp->SetSharedNormals(pkShort, 2);
    sp->CalculateNormals();
    EXPECT_FLOAT_EQ(sp->GetNormals()[0].z, 1.0f);
}

TEST(NiTriShapeDynamicData, OnlyActiveTrianglesCount)
{
    unsigned short* pus = static_cast<unsigned short*>(NiMemAlloc(300 * sizeof(unsigned short)));
    for (unsigned int i = 0; i < 300; i++)
        pus[i] = static_cast<unsigned short>(i % 3);
    NiPoint3* pk = NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    NiTriShapeDynamicDataPtr sp = new NiTriShapeDynamicData(3, pk, nullptr, nullptr, nullptr, 0, 0, 100, pus, 3, 10);
    unsigned short usTris = 0, usStrips = 1;
    const unsigned short* pusList = nullptr;
    unsigned int uiLength = 0;
    sp->GetStripData(usTris, usStrips, pusList, uiLength);
    EXPECT_EQ(usTris, 10);
    EXPECT_EQ(usStrips, 0);
    EXPECT_EQ(uiLength, 30u);
    EXPECT_EQ(pusList, pus);

    sp->SetTriangleCount(50);
    EXPECT_EQ(sp->GetTriangleCount(), 50);
    EXPECT_EQ(sp->GetActiveTriangleCount(), 10);
    sp->SetActiveVertexCount(2);
    EXPECT_EQ(sp->GetVertexCount(), 3);
    EXPECT_EQ(sp->GetActiveVertexCount(), 2);
}

TEST(NiGeometryData, BoundsFlagsAndVertexQueries)
{
    NiLinesDataPtr spLines = new NiLinesData(5, Points(5), nullptr, nullptr, 0, 0, nullptr);
    const uint8_t aucExpected[] = {1, 0, 1, 0, 1};
    EXPECT_EQ(memcmp(spLines->GetFlags(), aucExpected, 5), 0);

    NiLinesDataPtr spTwo =
        new NiLinesData(2, NewArray<NiPoint3>({{0, 0, 0}, {2, 0, 0}}), nullptr, nullptr, 0, 0, nullptr);
    EXPECT_EQ(spTwo->GetBound().GetCenter(), NiPoint3(1, 0, 0));
    EXPECT_FLOAT_EQ(spTwo->GetBound().GetRadius(), 1.0f);

    struct Case
    {
        unsigned short usSets;
        unsigned short usMode;
        bool bNormals;
        unsigned int uiSemantic;
        bool bExpected;
    };
    const Case akCases[] = {
        {2, 0, false, 7, false},     {3, 0, false, 7, true},  {3, 0, false, 0, true},
        {0, 0, false, 3, false},     {0, 0, true, 3, true},   {0, 0, true, 13, false},
        {0, 0x1000, true, 14, true}, {8, 0, false, 12, true}, {8, 0, false, 1, false},
    };
    for (const Case& k : akCases)
    {
        NiPoint2* pkUV = k.usSets ? static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * 2 * k.usSets)) : nullptr;
        NiPoint3* pkN = k.bNormals ? Points(k.usMode ? 6 : 2) : nullptr;
        NiTriShapeDataPtr sp = new NiTriShapeData(2, Points(2), pkN, nullptr, pkUV, k.usSets, k.usMode, 0, nullptr);
        EXPECT_EQ(sp->ContainsVertexData(k.uiSemantic), k.bExpected) << k.usSets << " sets, semantic " << k.uiSemantic;
        // The mask of all inputs in one call answers as the queries one by one, with renderer
        // data that supplies colours and a fifth texture set and without.
        struct ColoursAndFifthSet : NiGeometryData::RendererData
        {
            bool ContainsVertexData(unsigned int uiSemantic) const override
            {
                return uiSemantic == 4 || uiSemantic == 9;
            }
        } kRendererData;
        for (NiGeometryData::RendererData* pkRendererData :
             {static_cast<NiGeometryData::RendererData*>(nullptr),
              static_cast<NiGeometryData::RendererData*>(&kRendererData)})
        {
            sp->SetRendererData(pkRendererData);
            uint32_t uiOneByOne = 0;
            for (unsigned int s = 0; s < NiGeometryData::RendererData::SUPPLIED_INPUTS; s++)
                uiOneByOne |= sp->ContainsVertexData(s) ? 1u << s : 0;
            EXPECT_EQ(sp->GetSuppliedInputs(), uiOneByOne) << k.usSets << " sets, mode " << k.usMode;
        }
        sp->SetRendererData(nullptr);
    }
}

TEST(NiGeometryData, SetsWithoutCoordinatesSaveAsNone)
{
    NiTriShapeDataPtr sp = new NiTriShapeData(2, Points(2), nullptr, nullptr, nullptr, 2, 0, 0, nullptr);
    EXPECT_EQ(sp->GetTextureSets(), 2);
    NiObjectPtr spLoaded = SaveAndLoad(sp);
    ASSERT_TRUE(spLoaded);
    NiTriShapeData* pk = NiDynamicCast(NiTriShapeData, static_cast<NiObject*>(spLoaded));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetTextureSets(), 0);
    EXPECT_EQ(pk->GetTextures(), nullptr);
}

TEST(NiGeometryData, TheFlagSettersChangeOnlyTheirBits)
{
    NiTriShapeDataPtr sp = new NiTriShapeData(2, Points(2), nullptr, nullptr, nullptr, 3, 0x1000, 0, nullptr);
    EXPECT_EQ(sp->GetDataFlags(), 0x1003);
    sp->SetTextureSetCount(5);
    EXPECT_EQ(sp->GetDataFlags(), 0x1005);
    // A new method takes the place of the old one.
    sp->SetNBTMethod(0x2000);
    EXPECT_EQ(sp->GetDataFlags(), 0x2005);
    // A count past six bits keeps only those.
    sp->SetTextureSetCount(0x45);
    EXPECT_EQ(sp->GetDataFlags(), 0x2005);
    EXPECT_EQ(sp->GetNormalBinormalTangentMode(), 0x2000);
}

TEST(NiGeometryData, VertexOrderGroupsEqualVertices)
{
    NiPoint3* pk = NewArray<NiPoint3>({{1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 0}});
    NiTriShapeDataPtr sp = new NiTriShapeData(5, pk, nullptr, nullptr, nullptr, 0, 0, 0, nullptr);
    unsigned short* pusOrder = nullptr;
    unsigned short* pusRank = nullptr;
    sp->ComputeVertexOrder(NiGeometryData::COMPARE_POSITION, pusOrder, pusRank);
    for (unsigned int i = 0; i + 1 < 5; i++)
        EXPECT_LE(sp->CompareVertices(pusOrder[i], pusOrder[i + 1], 1), 0);
    for (unsigned short i = 0; i < 5; i++)
        EXPECT_EQ(pusRank[pusOrder[i]], i);
    NiMemFree(pusOrder);
    NiMemFree(pusRank);
}

// Files whose indices or counts reach past their arrays are refused.
TEST(NiGeometryData, BadIndicesFailTheLoad)
{
    struct Case
    {
        const char* m_pcName;
        std::function<NiObjectPtr()> m_kMake;
    };
    const Case akCases[] = {
        {"triangle index beyond the vertices",
         [] {
             return NiObjectPtr(new NiTriShapeData(3, Points(3), nullptr, nullptr, nullptr, 0, 0, 1,
                                                   NewArray<unsigned short>({0, 1, 3})));
         }},
        {"triangle list shorter than the triangles",
         [] {
             NiTriShapeDataPtr sp = new NiTriShapeData(3, Points(3), nullptr, nullptr, nullptr, 0, 0, 1,
                                                       NewArray<unsigned short>({0, 1, 2}));
             sp->SetTriangleCount(2);
             return NiObjectPtr(sp);
         }},
        {"triangles without a triangle list",
         [] {
             NiTriShapeDataPtr sp = new NiTriShapeData(3, Points(3), nullptr, nullptr, nullptr, 0, 0, 1,
                                                       NewArray<unsigned short>({0, 1, 2}));
             sp->ReplaceTriList(1, nullptr);
             return NiObjectPtr(sp);
         }},
        {"shared-normal index beyond the vertices",
         [] {
             NiTriShapeDataPtr sp = new NiTriShapeData(3, Points(3), nullptr, nullptr, nullptr, 0, 0, 1,
                                                       NewArray<unsigned short>({0, 1, 2}));
             auto* pk =
                 static_cast<NiTriShapeData::SharedNormalGroup*>(NiMemAlloc(sizeof(NiTriShapeData::SharedNormalGroup)));
             pk[0] = {1, NewArray<unsigned short>({7})};
             sp->SetSharedNormals(pk, 1);
             return NiObjectPtr(sp);
         }},
        {"strip lengths that miss the triangle count",
         [] {
             return NiObjectPtr(new NiTriStripsData(4, Points(4), nullptr, nullptr, nullptr, 0, 0, 1, 1,
                                                    NewArray<unsigned short>({4}),
                                                    NewArray<unsigned short>({0, 1, 2})));
         }},
        {"strip index beyond the vertices",
         [] {
             return NiObjectPtr(new NiTriStripsData(4, Points(4), nullptr, nullptr, nullptr, 0, 0, 2, 1,
                                                    NewArray<unsigned short>({4}),
                                                    NewArray<unsigned short>({0, 1, 2, 9})));
         }},
        {"active triangles beyond the triangles",
         [] {
             return NiObjectPtr(new NiTriShapeDynamicData(3, Points(3), nullptr, nullptr, nullptr, 0, 0, 1,
                                                          NewArray<unsigned short>({0, 1, 2}), 3, 2));
         }},
        {"active vertices beyond the vertices",
         [] {
             return NiObjectPtr(new NiTriShapeDynamicData(3, Points(3), nullptr, nullptr, nullptr, 0, 0, 1,
                                                          NewArray<unsigned short>({0, 1, 2}), 4, 1));
         }},
    };
    for (const Case& k : akCases)
    {
        std::string kError;
        NiObjectPtr sp = k.m_kMake();
        EXPECT_FALSE(SaveAndLoad(sp, &kError)) << k.m_pcName;
        EXPECT_FALSE(kError.empty()) << k.m_pcName;
    }
}
