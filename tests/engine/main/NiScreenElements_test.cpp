// Screen elements: polygon handles, growth of the polygon, vertex and index arrays, the
// setters and their checks, removal, the bound, and files whose counts do not fit their arrays.
#include "NifTestSupport.h"

#include "engine/main/NiScreenElements.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Copies the part of the index list in use, three entries per triangle, and leaves out the spare
// capacity behind it.
std::vector<unsigned short> Indices(const NiScreenElementsData& kData)
{
    const unsigned short* pus = kData.GetTriList();
    return std::vector<unsigned short>(pus, pus + 3u * kData.GetTriangleCount());
}

TEST(ScreenElementsData, ConstructionSetsCapacitiesAndDefaults)
{
    // After the normal and colour switches and one texture set come pairs of capacity and growth
    // step: polygons 2 and 20, vertices 8 and 80, triangles 4 and 40. The index list counts in
    // threes, so its pair becomes 12 and 120.
    NiScreenElementsData kData(true, true, 1, 2, 20, 8, 80, 4, 40);
    EXPECT_EQ(kData.GetMaxPQuantity(), 2u);
    EXPECT_EQ(kData.GetPGrowBy(), 20u);
    EXPECT_EQ(kData.GetMaxVQuantity(), 8u);
    EXPECT_EQ(kData.GetVGrowBy(), 80u);
    EXPECT_EQ(kData.GetMaxIQuantity(), 12u);
    EXPECT_EQ(kData.GetIGrowBy(), 120u);
    EXPECT_EQ(kData.GetVertexCount(), 0u);
    EXPECT_EQ(kData.GetTriangleCount(), 0u);
    EXPECT_EQ(kData.GetTextureSets(), 1u);
    // Slot 7 is the last of the eight, and no vertex is in use yet: the defaults are written over
    // the whole capacity, not just over inserted vertices.
    EXPECT_EQ(kData.GetNormals()[7], NiPoint3(0, 0, -1));
    EXPECT_EQ(kData.GetColors()[7], NiColorA(0, 0, 0, 0));
    EXPECT_FALSE(kData.IsValid(0));

    // Non-positive counts and steps mean one (one triangle for the index list).
    NiScreenElementsData kSmall(false, false, 0, 0, -3, 0, 0, -1, 0);
    EXPECT_EQ(kSmall.GetMaxPQuantity(), 1u);
    EXPECT_EQ(kSmall.GetPGrowBy(), 1u);
    EXPECT_EQ(kSmall.GetMaxVQuantity(), 1u);
    EXPECT_EQ(kSmall.GetMaxIQuantity(), 3u);
    EXPECT_EQ(kSmall.GetIGrowBy(), 3u);
    EXPECT_EQ(kSmall.GetNormals(), nullptr);
    EXPECT_EQ(kSmall.GetTextures(), nullptr);
}

TEST(ScreenElementsData, InsertIssuesHandlesAndGrows)
{
    // Room for exactly one quad: one polygon, four vertices and two triangles. The first insert
    // fits without growth, and the second has to grow all the arrays.
    NiScreenElementsData kData(false, true, 1, 1, 1, 4, 1, 2, 1);
    // Without an index list the polygon becomes a fan round its first vertex, with two triangles
    // fewer than vertices: 0 1 2 and 0 2 3 for a quad.
    EXPECT_EQ(kData.Insert(4), 0);
    EXPECT_EQ(kData.GetMaxPQuantity(), 1u);
    EXPECT_EQ(kData.GetMaxVQuantity(), 4u);
    EXPECT_EQ(Indices(kData), (std::vector<unsigned short>{0, 1, 2, 0, 2, 3}));

    // Second quad: one more polygon slot; vertices 4 over capacity 4 with step 1 grow by 5.
    EXPECT_EQ(kData.Insert(4), 1);
    EXPECT_EQ(kData.GetMaxPQuantity(), 2u);
    // Growth takes the shortfall over the step, adds a half, truncates and adds one more step: 4 /
    // 1 + 0.5 gives 4, plus 1 is 5, and 4 + 5 = 9. The polygon array grows by the bare step
    // instead, from 1 to 2.
    EXPECT_EQ(kData.GetMaxVQuantity(), 9u);
    EXPECT_EQ(kData.GetVertexCount(), 8u);
    EXPECT_EQ(Indices(kData), (std::vector<unsigned short>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(kData.GetTriListLength(), 12u);
    // Index capacity 6 short by 6 with step 3: 6 + 3 x (trunc(2.5) + 1) = 15.
    EXPECT_EQ(kData.GetMaxIQuantity(), 15u);
    const NiScreenElementsData::Polygon* pk = kData.GetPolygon(1);
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->m_usVOffset, 4u);
    EXPECT_EQ(pk->m_usIOffset, 6u);
    EXPECT_EQ(pk->m_usNumTriangles, 2u);

    // A triangle with its own index list, relative to its first vertex.
    const unsigned short ausTri[] = {2, 1, 0};
    // The polygon starts at vertex 8, so its indices 2 1 0 are stored as 10 9 8, after the twelve
    // entries of the two quads.
    EXPECT_EQ(kData.Insert(3, 1, ausTri), 2);
    EXPECT_EQ(kData.GetTriList()[12], 10u);
    EXPECT_EQ(kData.GetTriList()[14], 8u);
    // Two vertices over capacity 9 with step 1: 9 + (trunc(2.5) + 1) = 12.
    EXPECT_EQ(kData.GetMaxVQuantity(), 12u);
    EXPECT_NE(kData.GetDirtyFlags() & NiGeometryData::VERTEX_MASK, 0);

    // Refused: too few vertices, triangles without indices, indices outside the polygon.
    const unsigned short ausBad[] = {0, 1, 3};
    EXPECT_EQ(kData.Insert(2), -1);
    EXPECT_EQ(kData.Insert(4, 2, nullptr), -1);
    EXPECT_EQ(kData.Insert(3, 1, ausBad), -1);
    // The refused inserts leave nothing behind: still three polygons, and 4 + 4 + 3 = 11 vertices.
    EXPECT_EQ(kData.GetNumPolygons(), 3u);
    EXPECT_EQ(kData.GetVertexCount(), 11u);
}

TEST(ScreenElementsData, GrowthKeepsWhatTheArraysHeld)
{
    NiScreenElementsData kData(true, true, 1, 1, 1, 4, 1, 2, 1);
    int iA = kData.Insert(4);
    ASSERT_TRUE(kData.SetRectangle(iA, 0.1f, 0.2f, 0.3f, 0.4f));
    ASSERT_TRUE(kData.SetColors(iA, NiColorA(1, 0, 0, 1)));
    ASSERT_TRUE(kData.SetTextures(iA, 0, 0.0f, 0.0f, 0.5f, 0.25f));
    // This insert outgrows the arrays, so what was set for the first quad has to be carried over
    // into larger ones.
    int iB = kData.Insert(4);
    EXPECT_EQ(kData.GetVertices()[2], NiPoint3(0.1f + 0.3f, 0.2f + 0.4f, 0));
    EXPECT_EQ(kData.GetColors()[3], NiColorA(1, 0, 0, 1));
    EXPECT_EQ(kData.GetTextures()[2].x, 0.5f);
    // New entries get the defaults.
    EXPECT_EQ(kData.GetNormals()[6], NiPoint3(0, 0, -1));
    // With eight vertices in use and a capacity of 9, slot 8 is spare. Growth fills it with the
    // default as well.
    EXPECT_EQ(kData.GetColors()[8], NiColorA(0, 0, 0, 0));
    // Vertex numbers count from the polygon's own start: vertex 3 of the second quad is 4 + 3 = 7
    // in the array.
    EXPECT_TRUE(kData.SetVertex(iB, 3, NiPoint2(0.9f, 0.8f)));
    EXPECT_EQ(kData.GetVertices()[7], NiPoint3(0.9f, 0.8f, 0));
}

TEST(ScreenElementsData, SettersCheckHandlesVerticesAndArrays)
{
    // Four polygon slots with two in use leave handles 2 and 3 free, and 4 is the first beyond the
    // capacity. The quad has vertices 0 to 3 and the triangle 4 to 6.
    NiScreenElementsData kData(false, true, 1, 4, 1, 8, 1, 4, 1);
    int iQuad = kData.Insert(4);
    int iTri = kData.Insert(3);
    ASSERT_EQ(iTri, 1);
    const NiColorA kC(0.5f, 0.5f, 0.5f, 1);
    const NiPoint3 kN(0, 0, 1);

    // One setter call with the answer expected for the quad and for the triangle. The lambdas
    // capture nothing, so they convert to plain function pointers.
    struct Case
    {
        const char* m_pcName;
        bool (*m_pfn)(NiScreenElementsData&, int);
        bool m_bOnQuad;
        bool m_bOnTriangle;
    };
    // Setters that take a rectangle or four values need a polygon of four vertices, so they fail
    // on the triangle. Those for one vertex check its number against the polygon's own count:
    // vertex 3 exists in the quad and not in the triangle. An array that is not held, such as the
    // normals or texture set 1, fails for both.
    const Case akCases[] = {
        {"vertex 0", [](NiScreenElementsData& k, int h) { return k.SetVertex(h, 0, NiPoint2(1, 1)); }, true, true},
        {"vertex 3", [](NiScreenElementsData& k, int h) { return k.SetVertex(h, 3, NiPoint2(1, 1)); }, true, false},
        {"vertex -1", [](NiScreenElementsData& k, int h) { return k.SetVertex(h, -1, NiPoint2(1, 1)); }, false, false},
        {"rectangle", [](NiScreenElementsData& k, int h) { return k.SetRectangle(h, 0, 0, 1, 1); }, true, false},
        {"normals (none held)",
         [](NiScreenElementsData& k, int h) {
             NiPoint3 n(0, 0, 1);
             return k.SetNormals(h, n, n, n, n);
         },
         false, false},
        {"one colour", [](NiScreenElementsData& k, int h) { return k.SetColors(h, NiColorA(1, 1, 1, 1)); }, true, true},
        {"four colours",
         [](NiScreenElementsData& k, int h) {
             NiColorA c(1, 1, 1, 1);
             return k.SetColors(h, c, c, c, c);
         },
         true, false},
        {"colour of vertex 2", [](NiScreenElementsData& k, int h) { return k.SetColor(h, 2, NiColorA(1, 1, 1, 1)); },
         true, true},
        {"texture set 0", [](NiScreenElementsData& k, int h) { return k.SetTextureCoord(h, 1, 0, NiPoint2(1, 1)); },
         true, true},
        {"texture set 1", [](NiScreenElementsData& k, int h) { return k.SetTextureCoord(h, 1, 1, NiPoint2(1, 1)); },
         false, false},
        {"texture rectangle", [](NiScreenElementsData& k, int h) { return k.SetTextures(h, 0, 0, 0, 1, 1); }, true,
         false},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        // Taken anew for each case, since earlier cases have already changed the vertices.
        std::vector<NiPoint3> kBefore(kData.GetVertices(), kData.GetVertices() + 7);
        EXPECT_EQ(k.m_pfn(kData, iQuad), k.m_bOnQuad);
        EXPECT_EQ(k.m_pfn(kData, iTri), k.m_bOnTriangle);
        // Bad handles: -1, a free one, one at or beyond the capacity.
        for (int iHandle : {-1, 2, 3, 4, 1000})
            EXPECT_FALSE(k.m_pfn(kData, iHandle)) << iHandle;
        // A refused rectangle must not write part of its corners first. Vertices 4 to 6 are the
        // triangle's, and they have to match the copy taken before the call.
        if (!k.m_bOnTriangle && std::string(k.m_pcName) == "rectangle")
        {
            EXPECT_EQ(std::vector<NiPoint3>(kData.GetVertices() + 4, kData.GetVertices() + 7),
                      std::vector<NiPoint3>(kBefore.begin() + 4, kBefore.end()));
        }
    }
    (void)kC;
    (void)kN;
}

TEST(ScreenElementsData, RectangleAndTextureCornersMatch)
{
    NiScreenElementsData kData(false, false, 1, 1, 1, 4, 1, 2, 1);
    int i = kData.Insert(4);
    // The rectangle is given as a corner with width and height, while the texture call takes two
    // opposite corners. So x runs from 0.25 to 0.25 + 0.5 = 0.75, but u runs from 0.1 straight to
    // 0.3.
    ASSERT_TRUE(kData.SetRectangle(i, 0.25f, 0.5f, 0.5f, 0.25f));
    ASSERT_TRUE(kData.SetTextures(i, 0, 0.1f, 0.2f, 0.3f, 0.4f));
    // Both lists go round in the same order: first corner, then along y, then the opposite corner,
    // then back along y. If one order changed alone, the image would be turned or mirrored on the
    // rectangle.
    const NiPoint3 akV[] = {{0.25f, 0.5f, 0}, {0.25f, 0.75f, 0}, {0.75f, 0.75f, 0}, {0.75f, 0.5f, 0}};
    const NiPoint2 akT[] = {{0.1f, 0.2f}, {0.1f, 0.4f}, {0.3f, 0.4f}, {0.3f, 0.2f}};
    for (int k = 0; k < 4; k++)
    {
        EXPECT_EQ(kData.GetVertices()[k], akV[k]) << k;
        EXPECT_EQ(kData.GetTextures()[k].x, akT[k].x) << k;
        EXPECT_EQ(kData.GetTextures()[k].y, akT[k].y) << k;
    }
    // Setting vertices only marks the bound as out of date; UpdateBound does the work and clears
    // the mark.
    EXPECT_TRUE(kData.GetBoundNeedsUpdate());
    kData.UpdateBound();
    EXPECT_FALSE(kData.GetBoundNeedsUpdate());
    // The middle of the rectangle: (0.25 + 0.75) / 2 = 0.5 and (0.5 + 0.75) / 2 = 0.625.
    EXPECT_NEAR(kData.GetBound().GetCenter().x, 0.5f, 1e-6f);
    EXPECT_NEAR(kData.GetBound().GetCenter().y, 0.625f, 1e-6f);
}

TEST(ScreenElementsData, RemoveAllStartsOverAndKeepsCapacities)
{
    NiScreenElementsData kData(false, false, 1, 1, 1, 4, 1, 2, 1);
    kData.Insert(4);
    kData.Insert(4);
    ASSERT_TRUE(kData.SetRectangle(1, 0, 0, 2, 2));
    kData.UpdateBound();
    NiBound kBound = kData.GetBound();
    // Clears the marks left by the inserts, so the dirty flags checked below come from RemoveAll.
    kData.ClearRevisionID();
    kData.RemoveAll();
    EXPECT_EQ(kData.GetNumPolygons(), 0u);
    EXPECT_EQ(kData.GetVertexCount(), 0u);
    EXPECT_EQ(kData.GetTriangleCount(), 0u);
    EXPECT_EQ(kData.GetTriListLength(), 0u);
    EXPECT_EQ(kData.GetDirtyFlags() & NiGeometryData::DIRTY_MASK, NiGeometryData::DIRTY_MASK);
    // The second insert grew the arrays to 9 vertices and 2 polygons, and removal gives none of
    // that back.
    EXPECT_EQ(kData.GetMaxVQuantity(), 9u);
    EXPECT_EQ(kData.GetMaxPQuantity(), 2u);
    // An empty bound update keeps the last bound.
    kData.UpdateBound();
    EXPECT_EQ(kData.GetBound().GetRadius(), kBound.GetRadius());

    // Handles and offsets start again from 0, so a handle kept from before RemoveAll would now
    // name a new polygon.
    EXPECT_EQ(kData.Insert(4), 0);
    EXPECT_EQ(kData.GetPolygon(0)->m_usVOffset, 0u);
    EXPECT_EQ(kData.Insert(4), 1);
    EXPECT_EQ(Indices(kData), (std::vector<unsigned short>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

TEST(ScreenElementsData, InsertStopsAtTheSixteenBitLimits)
{
    NiScreenElementsData kData(false, false, 1, 1, 1, 1024, 1024, 1, 1);
    const unsigned short ausTri[] = {0, 1, 2};
    // 257 polygons of 255 vertices are 65535 vertices; one more vertex does not fit.
    for (int i = 0; i < 257; i++)
        ASSERT_EQ(kData.Insert(255, 1, ausTri), i);
    EXPECT_EQ(kData.GetVertexCount(), 65535u);
    // Steps of 1024 from 1024 lead to 64512 and then 65536, which 16 bits cannot hold, so the
    // capacity is cut to 65535.
    EXPECT_EQ(kData.GetMaxVQuantity(), 65535u);
    EXPECT_EQ(kData.Insert(3, 1, ausTri), -1);
    EXPECT_EQ(kData.GetVertexCount(), 65535u);
    EXPECT_EQ(kData.GetNumPolygons(), 257u);
    // The last vertex of the last polygon, 256 x 255 + 254 = 65534, can still be reached.
    EXPECT_TRUE(kData.SetVertex(256, 254, NiPoint2(1, 1)));

    // 21845 triangles fill the 16-bit index list.
    NiScreenElementsData kIndices(false, false, 1, 1, 1024, 1024, 1024, 1, 8192);
    EXPECT_EQ(kIndices.Insert(255), 0); // a fan of 253 triangles
    for (int i = 1; i < 86; i++)
        ASSERT_EQ(kIndices.Insert(255), i);
    // 86 fans make 21758 triangles, or 65274 indices. One more would need 66033, over the 65535
    // limit, while its vertices, 87 x 255 = 22185, would still fit. So it is the index limit that
    // refuses the next insert.
    EXPECT_EQ(kIndices.GetTriangleCount(), 86u * 253);
    EXPECT_EQ(kIndices.Insert(255), -1);
}

// A screen-elements shape saved and loaded keeps drawing the same polygons, and a file whose
// counts do not fit the arrays it carries is refused.
class ScreenElementsStream : public testing::Test
{
protected:
    // Save hands back a buffer that the caller must release with NiMemFree. Copying it into a
    // vector first lets the tests keep and patch the bytes freely.
    static std::vector<char> Save(NiObject* pkObject)
    {
        NiStream kSave;
        kSave.InsertObject(pkObject);
        char* pc = nullptr;
        int i = 0;
        EXPECT_TRUE(kSave.Save(pc, i));
        std::vector<char> k(pc, pc + i);
        NiMemFree(pc);
        return k;
    }
};

TEST_F(ScreenElementsStream, LoadedDataGrowsLikeTheOriginal)
{
    // Only one quad goes into room for four, so the file carries capacities well above its counts.
    NiScreenElementsDataPtr spData = new NiScreenElementsData(true, true, 1, 4, 2, 16, 4, 8, 2);
    int i = spData->Insert(4);
    spData->SetRectangle(i, 0, 0, 0.5f, 0.5f);
    spData->UpdateBound();
    NiScreenElementsPtr spShape = new NiScreenElements(spData);
    std::vector<char> kBytes = Save(spShape);

    NiStream kLoad;
    ASSERT_TRUE(kLoad.Load(kBytes.data(), static_cast<int>(kBytes.size()))) << kLoad.GetLastErrorMessage();
    NiScreenElements* pkShape = NiDynamicCast(NiScreenElements, kLoad.GetObjectAt(0));
    ASSERT_NE(pkShape, nullptr);
    NiScreenElementsData* pkData = pkShape->GetScreenElementsData();
    ASSERT_NE(pkData, nullptr);
    EXPECT_TRUE(spShape->IsEqual(pkShape));
    // Inserts after loading stay inside the capacities the file named.
    for (int k = 0; k < 3; k++)
    {
        // Handles go on from the saved polygon, 1 to 3. With the last of them 4 x 4 = 16 vertices
        // fill the capacity exactly, so no growth is needed.
        int iNew = pkData->Insert(4);
        ASSERT_EQ(iNew, k + 1);
        // These writes land in slots past the four saved vertices, so the loaded arrays must have
        // been made to the full capacity.
        EXPECT_TRUE(pkData->SetRectangle(iNew, 0, 0, 1, 1));
        EXPECT_TRUE(pkData->SetColors(iNew, NiColorA(1, 1, 1, 1)));
        EXPECT_TRUE(pkData->SetTextures(iNew, 0, 0, 0, 1, 1));
    }
    EXPECT_EQ(pkData->GetMaxVQuantity(), 16u);
    EXPECT_EQ(pkData->GetVertexCount(), 16u);
}

TEST_F(ScreenElementsStream, CountsThatDoNotFitAreRefused)
{
    // Two quads fill everything exactly: 2 slots, 8 vertices and 12 indices. With nothing to
    // spare, a capacity lowered by one is already too small.
    NiScreenElementsDataPtr spData = new NiScreenElementsData(false, false, 1, 2, 1, 8, 1, 4, 1);
    spData->Insert(4);
    spData->Insert(4);
    const std::vector<char> kGood = Save(spData);
    // The record's last twelve bytes, before the footer's root list (a count and one link):
    // growth step and count of polygons, vertex capacity and step, index capacity and
    // step; before them two indexer entries and two polygon records.
    const size_t stTail = kGood.size() - 8 - 12;
    // Overwrites one 16-bit value, low byte first, in a fresh copy, so each case differs from the
    // good file in a single field.
    auto Patched = [&](size_t stOffset, uint16_t usValue) {
        std::vector<char> k = kGood;
        k[stOffset] = static_cast<char>(usValue & 0xFF);
        k[stOffset + 1] = static_cast<char>(usValue >> 8);
        return k;
    };
    struct Case
    {
        const char* m_pcName;
        std::vector<char> m_kBytes;
    };
    // The first three miss by one: 3 polygons for 2 slots, room for 7 vertices where 8 are used,
    // and for 11 indices where 12 are used. The two polygon cases patch the last record, which
    // starts 4 + 8 bytes before the tail. Its vertices 4 to 7 and indices 6 to 11 already reach
    // the end of their arrays, so any shift upwards runs past it.
    const Case akCases[] = {
        {"more polygons than slots", Patched(stTail + 2, 3)},
        {"vertex capacity below the vertex count", Patched(stTail + 4, 7)},
        {"index capacity below the index count", Patched(stTail + 8, 11)},
        {"handle beyond the polygons", Patched(stTail - 2, 9)},
        {"polygon past the vertices", Patched(stTail - 4 - 8 + 2, 5)},
        {"polygon past the indices", Patched(stTail - 4 - 8 + 6, 7)},
    };
    {
        // The unpatched bytes must load first; otherwise the refusals below could have some other
        // cause than the patch.
        NiStream kLoad;
        ASSERT_TRUE(kLoad.Load(kGood.data(), static_cast<int>(kGood.size()))) << kLoad.GetLastErrorMessage();
        EXPECT_TRUE(spData->IsEqual(kLoad.GetObjectAt(0)));
    }
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        NiStream kLoad;
        EXPECT_FALSE(kLoad.Load(k.m_kBytes.data(), static_cast<int>(k.m_kBytes.size())));
    }
}

TEST(ScreenElements, CloneAndDescription)
{
    NiScreenElementsDataPtr spData = new NiScreenElementsData(false, false, 1, 1, 1, 4, 1, 2, 1);
    spData->Insert(4);
    NiScreenElementsPtr spShape = new NiScreenElements(spData);
    NiObjectPtr spClone = spShape->Clone();
    ASSERT_TRUE(NiIsExactKindOf(NiScreenElements, spClone));
    // The clone points to the same data object and has no copy of its own, so a change made
    // through one shape shows in the other.
    EXPECT_EQ(static_cast<NiScreenElements*>(static_cast<NiObject*>(spClone))->GetModelData(), spData);

    NiViewerStringsArray kStrings;
    spData->GetViewerStrings(&kStrings);
    bool bHeader = false;
    for (unsigned int i = 0; i < kStrings.GetSize(); i++)
        if (std::string(kStrings.GetAt(i)) == "--- NiScreenElementsData ---")
            bHeader = true;
    EXPECT_TRUE(bHeader);
    EXPECT_NE(std::string(kStrings.GetAt(kStrings.GetSize() - 1)).find("m_usIGrowBy"), std::string::npos);
    // The strings are released here, and the same array is then filled again for the shape.
    NiFreeViewerStrings(kStrings);
    spShape->GetViewerStrings(&kStrings);
    // The shape's own heading is the last entry of its list, whereas the data's list ends with its
    // last value.
    EXPECT_STREQ(kStrings.GetAt(kStrings.GetSize() - 1), "--- NiScreenElements ---");
    NiFreeViewerStrings(kStrings);
}
} // namespace
