// The older screen-space classes: sparse element slots saved and loaded, equality, the
// element pool's blocks, screen polygons with their property links, and the screen-space
// camera's clone.
#include "NifTestSupport.h"

#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiScreenGeometry.h"
#include "engine/main/NiScreenGeometryData.h"
#include "engine/main/NiScreenPolygon.h"
#include "engine/main/NiScreenSpaceCamera.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Screen-geometry data whose element slots a test fills.
class TestScreenGeometryData : public NiScreenGeometryData
{
public:
    // Fills one slot with an element whose positions are (fBase + i, fBase - i), so two elements
    // with different bases differ in every vertex. With texture sets, fBase also becomes the
    // second coordinate of each texture pair.
    void Fill(unsigned short usSlot, unsigned short usVerts, bool bColors, unsigned short usSets, float fBase)
    {
        ScreenElement* pk = TakeElement();
        pk->m_usNumVerts = usVerts;
        pk->m_pkVerts = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * usVerts));
        for (unsigned int i = 0; i < usVerts; i++)
            pk->m_pkVerts[i] = NiPoint2(fBase + i, fBase - i);
        // Without colours no array is assigned here, and the loading test expects a null
        // m_pkColors for such an element.
        if (bColors)
        {
            pk->m_pkColors = static_cast<NiColorA*>(NiMemAlloc(sizeof(NiColorA) * usVerts));
            for (unsigned int i = 0; i < usVerts; i++)
                pk->m_pkColors[i] = NiColorA(0.1f * i, 0.2f, 0.3f, 1.0f);
        }
        pk->m_usNumTextureSets = usSets;
        if (usSets)
        {
            // One array holds the coordinates of all sets together: 3 vertices with 2 sets need 6
            // entries.
            pk->m_pkTexCoords = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * usVerts * usSets));
            // Two unsigned shorts multiply as signed int. The leading 1u keeps the product
            // unsigned, like the index it is compared with.
            for (unsigned int i = 0; i < 1u * usVerts * usSets; i++)
                pk->m_pkTexCoords[i] = NiPoint2(0.01f * i, fBase);
        }
        // SetAtGrow lengthens the array when the slot lies past its end. Filling slots 0 and 2
        // therefore gives three slots but two elements, with slot 1 null.
        m_kElements.SetAtGrow(usSlot, pk);
    }
};

// Returns the saved bytes as a vector whose contents a test may overwrite. An empty result is
// reported with EXPECT because the fatal ASSERT forms can't be used in a function that returns a
// value.
std::vector<char> Save(NiObject* pkObject)
{
    const std::string kBytes = SavedStreamBytes({pkObject});
    EXPECT_FALSE(kBytes.empty());
    return std::vector<char>(kBytes.begin(), kBytes.end());
}

// Returns the last viewer string that contains the label, or an empty string when none does.
std::string ViewerLine(NiObject* pkObject, const char* pcLabel)
{
    NiViewerStringsArray kStrings;
    pkObject->GetViewerStrings(&kStrings);
    std::string kFound;
    for (unsigned int i = 0; i < kStrings.GetSize(); i++)
        if (std::string(kStrings.GetAt(i)).find(pcLabel) != std::string::npos)
            kFound = kStrings.GetAt(i);
    // kFound is a copy of the text, so it stays valid after the array's strings are freed here.
    NiFreeViewerStrings(kStrings);
    return kFound;
}

// A null slot has to keep its place in the file. If the gap were dropped on saving, the second
// element would come back in slot 1 instead of slot 2.
TEST(ScreenGeometryData, EmptySlotsSaveAsZeroAndLoadAsNull)
{
    NiPointer<TestScreenGeometryData> spData = new TestScreenGeometryData;
    spData->SetPixelAccurate(true);
    spData->Fill(0, 4, true, 1, 1.0f);
    spData->Fill(2, 3, false, 2, 5.0f);
    EXPECT_EQ(spData->GetElementSlots(), 3u);
    EXPECT_EQ(spData->GetNumElements(), 2u);

    std::vector<char> kBytes = Save(spData);
    NiStream kLoad;
    ASSERT_TRUE(kLoad.Load(kBytes.data(), static_cast<int>(kBytes.size()))) << kLoad.GetLastErrorMessage();
    // pkLoaded takes no reference of its own, so kLoad has to stay in scope for as long as it is
    // used.
    NiScreenGeometryData* pkLoaded = NiDynamicCast(NiScreenGeometryData, kLoad.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->GetPixelAccurate());
    EXPECT_EQ(pkLoaded->GetElementSlots(), 3u);
    EXPECT_EQ(pkLoaded->GetNumElements(), 2u);
    EXPECT_EQ(pkLoaded->GetElement(1), nullptr);
    ASSERT_NE(pkLoaded->GetElement(2), nullptr);
    EXPECT_EQ(pkLoaded->GetElement(2)->m_usNumTextureSets, 2u);
    EXPECT_EQ(pkLoaded->GetElement(2)->m_pkColors, nullptr);
    // Equality also has to cope with the slot that is null on both sides.
    EXPECT_TRUE(spData->IsEqual(pkLoaded));
    EXPECT_NE(ViewerLine(pkLoaded, "Num Elements").find("2"), std::string::npos);
    EXPECT_NE(ViewerLine(pkLoaded, "m_bPixelAccurate").find("true"), std::string::npos);
}

// There are two elements in three slots. A comparison that ran up to the element count would look
// at slots 0 and 1 only and miss the difference in slot 2.
TEST(ScreenGeometryData, LastElementDifferenceIsNoticed)
{
    NiPointer<TestScreenGeometryData> spA = new TestScreenGeometryData;
    NiPointer<TestScreenGeometryData> spB = new TestScreenGeometryData;
    // The casts turn the smart pointers into plain ones, giving the braced list a single element
    // type.
    for (TestScreenGeometryData* pk :
         {static_cast<TestScreenGeometryData*>(spA), static_cast<TestScreenGeometryData*>(spB)})
    {
        pk->Fill(0, 4, true, 1, 1.0f);
        // slot 1 stays empty
    }
    spA->Fill(2, 3, true, 1, 2.0f);
    spB->Fill(2, 3, true, 1, 2.5f);
    // Checked in both directions, since each object in turn supplies the loop that does the
    // comparing.
    EXPECT_FALSE(spA->IsEqual(spB));
    EXPECT_FALSE(spB->IsEqual(spA));
    // The counterpart: same contents as spA in separate arrays, so equality must go by values and
    // not by addresses.
    NiPointer<TestScreenGeometryData> spC = new TestScreenGeometryData;
    spC->Fill(0, 4, true, 1, 1.0f);
    spC->Fill(2, 3, true, 1, 2.0f);
    EXPECT_TRUE(spA->IsEqual(spC));
}

TEST(ScreenGeometryData, PoolGrowsInDoublingBlocks)
{
    // A fresh pool: nine elements take one block of 8 and one of 16.
    NiScreenGeometryData::_SDMShutdown();
    NiScreenGeometryData::_SDMInit();
    {
        NiPointer<TestScreenGeometryData> spData = new TestScreenGeometryData;
        for (unsigned short i = 0; i < 9; i++)
            spData->Fill(i, 3, false, 0, i);
        // The data is saved first so that the fresh pool below gets its elements from loading
        // alone.
        std::vector<char> kBytes = Save(spData);
        // Releasing the source before the shutdown leaves none of its elements in use when the
        // pool is set up again.
        spData = nullptr;
        NiScreenGeometryData::_SDMShutdown();
        NiScreenGeometryData::_SDMInit();
        NiStream kLoad;
        ASSERT_TRUE(kLoad.Load(kBytes.data(), static_cast<int>(kBytes.size())));
        // Eight elements fill the first block and the ninth forces the second, which doubles the
        // size to 16.
        ASSERT_EQ(NiScreenGeometryData::GetPoolBlockCount(), 2u);
        EXPECT_EQ(NiScreenGeometryData::GetPoolBlockSize(0), 8u);
        EXPECT_EQ(NiScreenGeometryData::GetPoolBlockSize(1), 16u);
    }
    // Data still alive across a purge keeps its elements until it goes.
    NiPointer<TestScreenGeometryData> spLive = new TestScreenGeometryData;
    spLive->Fill(0, 3, true, 1, 1.0f);
    NiScreenGeometryData::_SDMShutdown();
    EXPECT_EQ(spLive->GetElement(0)->m_usNumVerts, 3u);
    // The last reference goes while the pool is shut down, so giving back an element must work in
    // that state too.
    spLive = nullptr;
    // Sets the pool up again for whatever runs next in this process.
    NiScreenGeometryData::_SDMInit();
}

// One good file is saved, then a single count in it is overwritten per case. Each count promises
// more than the file holds or than its range allows, and the load has to fail.
TEST(ScreenGeometryData, BadSlotCountsAreRefused)
{
    NiPointer<TestScreenGeometryData> spData = new TestScreenGeometryData;
    spData->Fill(0, 4, false, 0, 1.0f);
    const std::vector<char> kGood = Save(spData);
    // The slot: count (4), vertex count (2), positions flag (1), 4 positions (32), colour
    // flag (1), set count (2); then the footer (8).
    const size_t stCount = kGood.size() - 8 - 2 - 1 - 32 - 1 - 2 - 4;
    struct Case
    {
        const char* m_pcName;
        // Offset from stCount, the first byte of the slot count: 4 reaches the vertex count and 4
        // + 2 + 1 + 32 + 1 = 40 the set count.
        uint32_t m_uiAt;
        std::vector<uint8_t> m_kValue;
    };
    // Values are little-endian. 00 00 01 00 is 65536, one more than 16 bits hold; FF FF 00 00 is
    // 65535, which fits but has no slots behind it. FF 00 asks for 255 sets, or 1020 coordinate
    // pairs for 4 vertices.
    const Case akCases[] = {
        {"slot count beyond 16 bits", 0, {0x00, 0x00, 0x01, 0x00}},
        {"slot count past the data", 0, {0xFF, 0xFF, 0x00, 0x00}},
        {"vertex count past the data", 4, {0xFF, 0xFF}},
        {"texture sets past the data", 4 + 2 + 1 + 32 + 1, {0xFF, 0x00}},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        // A new copy for each case, so that an earlier overwrite can't be the reason a later one
        // fails.
        std::vector<char> kBytes = kGood;
        for (size_t i = 0; i < k.m_kValue.size(); i++)
            kBytes[stCount + k.m_uiAt + i] = static_cast<char>(k.m_kValue[i]);
        NiStream kLoad;
        EXPECT_FALSE(kLoad.Load(kBytes.data(), static_cast<int>(kBytes.size())));
    }
}

// A polygon record written by hand: 4 vertices, no texture coordinates, colours, and one
// property link.
TEST(ScreenPolygon, LoadsWithoutTextureCoordinatesAndLinksItsProperty)
{
    NifBytes k;
    k.Header(NI_STREAM_VERSION(20, 3, 0, 9), 2);
    k.U16(2).Str("NiScreenPolygon").Str("NiAlphaProperty");
    k.U16(0).U16(1); // block types
    k.U32(0).U32(0); // block sizes: filled below
    // Remembers where the two size words start. They are the last 8 bytes written so far.
    size_t stSizes = k.Bytes().size() - 8;
    k.U32(0).U32(0); // strings, max length
    k.U32(0);        // groups
    size_t stStart = k.Bytes().size();
    k.U16(4);
    for (int i = 0; i < 4; i++)
        k.F32(float(i)).F32(0).F32(0);
    k.U8(0); // no texture coordinates
    k.U8(1);
    for (int i = 0; i < 4; i++)
        k.F32(1).F32(0.5f).F32(0.25f).F32(1);
    k.U32(2).U32(1).U32(0xFFFFFFFF); // two links: the alpha property and none
    size_t stMiddle = k.Bytes().size();
    k.U32(0xFFFFFFFF).U32(0).U32(0xFFFFFFFF).U16(0x00ED).U8(0); // alpha: name, extra, controller, flags, test ref
    size_t stEnd = k.Bytes().size();
    k.U32(1).U32(0); // roots
    // Overwrites four bytes in little-endian order. It works by offset, so growth of the buffer
    // since the offset was taken does no harm.
    auto PutU32 = [&](size_t stAt, uint32_t ui) {
        for (int i = 0; i < 4; i++)
            k.Bytes()[stAt + i] = static_cast<uint8_t>(ui >> (8 * i));
    };
    // The sizes are known only once both bodies are written. The polygon takes 2 + 48 + 1 + 1 + 64
    // + 12 = 128 bytes and the alpha property 4 + 4 + 4 + 2 + 1 = 15.
    PutU32(stSizes, static_cast<uint32_t>(stMiddle - stStart));
    PutU32(stSizes + 4, static_cast<uint32_t>(stEnd - stMiddle));

    NiStream kLoad;
    ASSERT_TRUE(kLoad.Load(k.Data(), k.Size())) << kLoad.GetLastErrorMessage();
    NiScreenPolygon* pk = NiDynamicCast(NiScreenPolygon, kLoad.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetVertexCount(), 4u);
    EXPECT_EQ(pk->GetTextures(), nullptr);
    ASSERT_NE(pk->GetColors(), nullptr);
    EXPECT_EQ(pk->GetColors()[3], NiColorA(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(pk->GetVertices()[2], NiPoint3(2, 0, 0));
    // The link in the file ends up in the polygon's property state, and the second link, to
    // nothing, doesn't stop the load.
    NiAlphaProperty* pkAlpha = NiDynamicCast(NiAlphaProperty, pk->GetPropertyState()->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_EQ(pkAlpha->GetFlags(), 0x00EDu);
    EXPECT_NE(ViewerLine(pk, "NiAlphaProperty"), "");
}

// The clone gets a property state of its own, but the properties inside are shared: the same alpha
// object is found in both.
TEST(ScreenPolygon, CloneCopiesThePropertyState)
{
    NiScreenPolygonPtr sp = new NiScreenPolygon;
    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    sp->GetPropertyState()->SetProperty(pkAlpha);
    NiObjectPtr spClone = sp->Clone();
    NiScreenPolygon* pkClone = NiDynamicCast(NiScreenPolygon, static_cast<NiObject*>(spClone));
    ASSERT_NE(pkClone, nullptr);
    EXPECT_NE(pkClone->GetPropertyState(), sp->GetPropertyState());
    EXPECT_EQ(pkClone->GetPropertyState()->GetProperty(NiProperty::ALPHA), pkAlpha);
}

TEST(ScreenSpaceCamera, IsOrthographicAndClonesItsEntries)
{
    NiScreenSpaceCameraPtr sp = new NiScreenSpaceCamera;
    EXPECT_TRUE(sp->GetViewFrustum().m_bOrtho);
    NiScreenPolygonPtr spPolygon = new NiScreenPolygon;
    // Writing slot 1 first leaves slot 0 null, so cloning has to carry over an empty entry and
    // keep the size of 2.
    sp->GetScreenPolygons().SetAtGrow(1, spPolygon);
    NiScreenTexturePtr spTexture = new NiScreenTexture;
    sp->GetScreenTextures().Add(spTexture);

    NiObjectPtr spClone = sp->Clone();
    NiScreenSpaceCamera* pkClone = NiDynamicCast(NiScreenSpaceCamera, static_cast<NiObject*>(spClone));
    ASSERT_NE(pkClone, nullptr);
    ASSERT_EQ(pkClone->GetScreenPolygons().GetSize(), 2u);
    EXPECT_EQ(pkClone->GetScreenPolygons().GetAt(0), nullptr);
    NiScreenPolygon* pkPolygon = pkClone->GetScreenPolygons().GetAt(1);
    ASSERT_NE(pkPolygon, nullptr);
    // Polygons are cloned along with the camera, not shared with it.
    EXPECT_NE(pkPolygon, spPolygon);
    EXPECT_EQ(pkClone->GetScreenTextures().GetSize(), 1u);
    EXPECT_TRUE(pkClone->GetViewFrustum().m_bOrtho);

    // Only the camera part is streamed.
    std::vector<char> kBytes = Save(sp);
    NiStream kLoad;
    ASSERT_TRUE(kLoad.Load(kBytes.data(), static_cast<int>(kBytes.size()))) << kLoad.GetLastErrorMessage();
    NiScreenSpaceCamera* pkLoaded = NiDynamicCast(NiScreenSpaceCamera, kLoad.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetScreenPolygons().GetSize(), 0u);
    EXPECT_EQ(pkLoaded->GetScreenTextures().GetSize(), 0u);
    EXPECT_STREQ(ViewerLine(pkLoaded, "NiScreenSpaceCamera").c_str(), "--- NiScreenSpaceCamera ---");
}
} // namespace
