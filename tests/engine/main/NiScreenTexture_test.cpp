// Screen textures and persistent texture data: streaming, equality, cloning, old layouts and
// bad level tables.
#include "NifTestSupport.h"
#include "NiRecordingRenderer.h"

#include "engine/main/NiPersistentSrcTextureRendererData.h"
#include "engine/main/NiScreenTexture.h"
#include "engine/main/NiSourceTexture.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Gives the loaded object, or null if the round trip fails or yields anything but one top-level
// object. The caller supplies the stream so that it can still read the error message afterwards.
NiObjectPtr SaveAndLoad(NiObject* pkObject, NiStream& kLoad)
{
    return SaveAndLoadInto(kLoad, {pkObject}) && kLoad.GetObjectCount() == 1 ? kLoad.GetObjectAt(0) : nullptr;
}

// Builds a new texture on each call, so a test can change one and keep another as its reference.
// The first rectangle has a negative offset and its own colour; the second leaves the colour to
// the default.
NiScreenTexturePtr TwoRects()
{
    NiScreenTexturePtr sp = new NiScreenTexture(NiSourceTexture::Create(new NiPixelData(8, 8, NiPixelFormat::RGBA32)));
    sp->AddNewScreenRect(-10, 20, 64, 32, 1, 2, NiColorA(1, 0.5f, 0.25f, 1));
    sp->AddNewScreenRect(100, -5, 8, 8, 0, 0);
    return sp;
}

// The file of one persistent texture record of a 20.x version with the given body.
NifBytes PersistentFile(uint32_t uiVersion, const NifBytes& kBody)
{
    NifBytes k;
    k.Header(uiVersion, 1);
    k.U16(1).Str("NiPersistentSrcTextureRendererData").U16(0);
    if (uiVersion >= NI_STREAM_VERSION(20, 2, 0, 5))
        k.U32(static_cast<uint32_t>(kBody.Size()));
    k.U32(0).U32(0); // strings
    k.U32(0);        // groups
    // The finished body goes in as raw bytes, followed by a footer that names one root, block 0.
    k.Bytes().insert(k.Bytes().end(), kBody.Data(), kBody.Data() + kBody.Size());
    return k.U32(1).U32(0);
}

// The record body: an RGBA32 pixel format, no palette, and the given level table.
NifBytes PersistentBody(uint32_t uiVersion, uint32_t uiLevels, uint32_t uiWidth, uint32_t uiFaceSize, uint32_t uiFaces,
                        uint32_t uiPixelBytes)
{
    NifBytes k;
    // Pixel format: format, bits, renderer hint, extra data, flags, tiling, sRGB (from
    // 20.3.0.4), then four components.
    k.U32(NiPixelFormat::FORMAT_RGBA).U8(32).U32(0xFFFFFFFF).U32(0).U8(1).U32(0);
    if (uiVersion >= NI_STREAM_VERSION(20, 3, 0, 4))
        k.U8(0);
    // Each component takes 4 + 4 + 1 + 1 = 10 bytes, and the first word numbers them 0 to 3.
    for (uint32_t c = 0; c < 4; c++)
        k.U32(c).U32(0).U8(8).U8(0);
    k.U32(0xFFFFFFFF);      // palette
    k.U32(uiLevels).U32(4); // levels, stride
    // Levels are square and all start at offset 0. The cap of 20 rows keeps the file small
    // whatever count is declared, and still writes all rows for the 16-level case.
    for (uint32_t i = 0; i < uiLevels && i < 20; i++)
        k.U32(uiWidth).U32(uiWidth).U32(0);
    k.U32(uiFaceSize);
    if (uiVersion >= NI_STREAM_VERSION(20, 2, 0, 6))
        k.U32(uiFaceSize + 16);
    // The 3 after the face count is what GetTargetPlatform returns once the record is loaded.
    k.U32(uiFaces).U32(3);
    // Bytes count up from 0, so a pixel's value tells its offset: with faces of 16 bytes, the
    // second face starts with 16.
    for (uint32_t i = 0; i < uiPixelBytes; i++)
        k.U8(static_cast<uint8_t>(i));
    return k;
}
} // namespace

TEST(ScreenTexture, RoundTripAndCapacity)
{
    NiScreenTexturePtr sp = TwoRects();
    EXPECT_EQ(sp->GetNumScreenRects(), 2u);
    EXPECT_EQ(sp->GetCapacity(), 2u);
    EXPECT_EQ(sp->GetRevisionID(), NiScreenTexture::EVERYTHING_MASK);
    // The third rectangle no longer fits the capacity of 2, which doubles to 4.
    sp->AddNewScreenRect(0, 0, 1, 1, 0, 0);
    EXPECT_EQ(sp->GetCapacity(), 4u);
    sp->SetCapacity(1); // never below the count
    EXPECT_EQ(sp->GetCapacity(), 3u);

    NiStream kLoad;
    NiObjectPtr spLoaded = SaveAndLoad(sp, kLoad);
    ASSERT_TRUE(spLoaded) << kLoad.GetLastErrorMessage();
    NiScreenTexture* pkLoaded = NiDynamicCast(NiScreenTexture, static_cast<NiObject*>(spLoaded));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(sp->IsEqual(pkLoaded));
    EXPECT_EQ(pkLoaded->GetScreenRect(0).m_sPixTop, -10);
    EXPECT_EQ(pkLoaded->GetScreenRect(0).m_kColor, NiColorA(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(pkLoaded->GetRevisionID(), 0u); // change flags are not streamed
    ASSERT_TRUE(pkLoaded->GetTexturingProperty());
    EXPECT_EQ(pkLoaded->GetTexturingProperty()->GetBaseClampMode(), NiTexturingProperty::CLAMP_S_CLAMP_T);
}

// Eight rounds, each with one difference from spA: the first seven change one member of the second
// rectangle, the last changes the number of rectangles.
TEST(ScreenTexture, EveryRectangleFieldTakesPartInEquality)
{
    NiScreenTexturePtr spA = TwoRects();
    for (int iField = 0; iField < 8; iField++)
    {
        // Built anew in each round, so the differences don't add up and a failure points to one
        // field.
        NiScreenTexturePtr spB = TwoRects();
        // A reference, so the edits below reach the texture itself. The last rectangle is used so
        // that the comparison has to run to the end.
        NiScreenTexture::ScreenRect& k = spB->GetScreenRect(1);
        switch (iField)
        {
        case 0: k.m_sPixTop++; break;
        case 1: k.m_sPixLeft++; break;
        case 2: k.m_usPixWidth++; break;
        case 3: k.m_usPixHeight++; break;
        case 4: k.m_usTexTop++; break;
        case 5: k.m_usTexLeft++; break;
        // This counts as a change only while the default colour's alpha is something other than
        // 0.5.
        case 6: k.m_kColor.a = 0.5f; break;
        default: spB->AddNewScreenRect(0, 0, 0, 0, 0, 0); break;
        }
        EXPECT_FALSE(spA->IsEqual(spB)) << "field " << iField;
    }
    // With equal rectangles, a missing texturing property alone must make the textures differ.
    NiScreenTexturePtr spNoProperty = TwoRects();
    spNoProperty->SetTexturingProperty(nullptr);
    EXPECT_FALSE(spA->IsEqual(spNoProperty));
}

TEST(ScreenTexture, CloneSharesThePropertyAndDestructionPurges)
{
    // Declared before the textures, so it is destroyed after them and is still there when their
    // destructors run.
    NiPointer<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    NiScreenTexturePtr sp = TwoRects();
    NiObjectPtr spCopy = sp->Clone(); // once: the cast macro names its argument twice
    NiScreenTexturePtr spClone = NiDynamicCast(NiScreenTexture, static_cast<NiObject*>(spCopy));
    // Drops the second reference. Otherwise clearing spClone below wouldn't destroy the clone.
    spCopy = nullptr;
    ASSERT_TRUE(spClone);
    EXPECT_TRUE(sp->IsEqual(spClone));
    EXPECT_EQ(spClone->GetTexturingProperty(), sp->GetTexturingProperty());
    EXPECT_EQ(spClone->GetRevisionID(), sp->GetRevisionID());
    spClone = nullptr;
    // The original is still alive here, so the one recorded purge belongs to the clone.
    EXPECT_EQ(std::count(spRenderer->m_kCalls.begin(), spRenderer->m_kCalls.end(), "PurgeScreenTexture"), 1);
}

TEST(ScreenTexture, RectangleCountIsChecked)
{
    NifBytes k;
    k.Header(NI_STREAM_VERSION(20, 0, 0, 5), 1);
    k.U16(1).Str("NiScreenTexture").U16(0).U32(0);
    // The record claims 0x10000000 rectangles, 268435456 of them, with only 16 bytes left in the
    // file. The load must end with FILE_CORRUPT.
    k.U32(0x10000000).U16(0).U16(0).U32(0xFFFFFFFF);
    k.U32(1).U32(0);
    NiStream kStream;
    EXPECT_FALSE(kStream.Load(k.Data(), k.Size()));
    EXPECT_EQ(kStream.GetLastError(), static_cast<unsigned int>(NiStream::FILE_CORRUPT));
}

TEST(PersistentTextureData, BlockLayout)
{
    NiPersistentSrcTextureRendererDataPtr sp = new NiPersistentSrcTextureRendererData;
    // One level and six faces of 16384 bytes each.
    ASSERT_TRUE(sp->AllocateData(1, 6, 16384));
    // 6 * 16384 = 98304 bytes of pixels, plus 16 more in the block.
    EXPECT_EQ(sp->GetBlockSizeInBytes(), 98320u);
    EXPECT_EQ(sp->GetFaceSizeInBytes(), 16384u);
    // Faces lie one after another without gaps, so face 5 starts 81920 bytes after face 0.
    EXPECT_EQ(sp->GetPixels(0, 5) - sp->GetPixels(0, 0), 5 * 16384);
    EXPECT_FALSE(sp->AllocateData(16, 1, 64));
    EXPECT_FALSE(sp->AllocateData(1, 7, 64));
    // A refused allocation doesn't keep the earlier block: the pixels of the first call are gone.
    EXPECT_EQ(sp->GetPixels(), nullptr);
    EXPECT_STREQ(NiPersistentSrcTextureRendererData::GetPlatformName(3), "NI_DX9");
    EXPECT_STREQ(NiPersistentSrcTextureRendererData::GetPlatformName(9), "UNKNOWN!");
}

// Loads a record from before the second size word existed, then saves it again in the current
// layout. The pad offset has to be the same after both steps.
TEST(PersistentTextureData, OldFilesRepeatTheFaceSize)
{
    const uint32_t uiOld = NI_STREAM_VERSION(20, 2, 0, 5);
    NiStream kStream;
    // One 2 x 2 level at 4 bytes a pixel fills a face of 16 bytes, and two faces need 32.
    NifBytes kFile = PersistentFile(uiOld, PersistentBody(uiOld, 1, 2, 16, 2, 32));
    ASSERT_TRUE(kStream.Load(kFile.Data(), kFile.Size())) << kStream.GetLastErrorMessage();
    NiPersistentSrcTextureRendererData* pk = NiDynamicCast(NiPersistentSrcTextureRendererData, kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetPadOffsetInBytes(), 16u);
    EXPECT_EQ(pk->GetNumFaces(), 2u);
    EXPECT_EQ(pk->GetTargetPlatform(), 3u);
    EXPECT_EQ(pk->GetPixels(0, 1)[0], 16);

    // Saved in the newest form: both sizes, and the copy compares equal.
    NiStream kAgain;
    NiObjectPtr spAgain = SaveAndLoad(pk, kAgain);
    ASSERT_TRUE(spAgain) << kAgain.GetLastErrorMessage();
    EXPECT_TRUE(pk->IsEqual(spAgain));
    EXPECT_EQ(static_cast<NiPersistentSrcTextureRendererData*>(static_cast<NiObject*>(spAgain))->GetPadOffsetInBytes(),
              16u);
}

TEST(PersistentTextureData, BadLevelTablesFailTheLoad)
{
    const uint32_t uiNew = NI_STREAM_VERSION(20, 3, 0, 9);
    struct Case
    {
        uint32_t m_uiLevels, m_uiWidth, m_uiFaceSize, m_uiFaces, m_uiPixelBytes;
        // Rows that leave this out expect the load to fail.
        bool m_bLoads = false;
    };
    // The good row adds up: 2 * 2 * 4 = 16 bytes a face, times 6 is 96. In the sixth row a 4 x 4
    // level needs 64 bytes but its face has 16. In the last, 6 * 0x40000000 is 6442450944, more
    // than 32 bits can hold.
    const Case akCases[] = {
        {1, 2, 16, 6, 96, true},  // a sound cube map
        {16, 1, 4, 1, 4},         // more levels than the table holds
        {0, 1, 4, 1, 4},          // no level
        {1, 2, 16, 0, 0},         // no face
        {1, 2, 16, 7, 112},       // more than six faces
        {1, 4, 16, 1, 16},        // a level larger than its face
        {1, 2, 16, 1, 8},         // fewer pixel bytes than declared
        {1, 2, 0x40000000, 6, 0}, // faces beyond the size limit
    };
    for (const Case& c : akCases)
    {
        NiStream kStream;
        NifBytes kFile = PersistentFile(
            uiNew, PersistentBody(uiNew, c.m_uiLevels, c.m_uiWidth, c.m_uiFaceSize, c.m_uiFaces, c.m_uiPixelBytes));
        EXPECT_EQ(kStream.Load(kFile.Data(), kFile.Size()), c.m_bLoads) << c.m_uiLevels << " " << c.m_uiFaces;
        // Each bad row must report corruption, not merely fail, and the good one must leave no
        // error behind.
        EXPECT_EQ(kStream.GetLastError(), c.m_bLoads ? 0u : static_cast<unsigned int>(NiStream::FILE_CORRUPT));
    }
}

TEST(PersistentTextureData, SourceTexturesLinkIt)
{
    NiSourceTexturePtr sp =
        NiSourceTexture::Create(NiFixedString("baked.dds"), NiTexture::ms_kDefaultPrefs, false, true);
    ASSERT_TRUE(sp);
    NiPersistentSrcTextureRendererDataPtr spData = new NiPersistentSrcTextureRendererData;
    // 64 bytes are exactly one 4 x 4 level at a stride of 4, as described by the next two calls.
    ASSERT_TRUE(spData->AllocateData(1, 1, 64));
    spData->SetLevel(0, 4, 4, 0);
    spData->SetPixelStride(4);
    sp->SetPersistentRendererData(spData);
    // The texture's width now comes from level 0 of the attached data.
    EXPECT_EQ(sp->GetWidth(), 4u);

    NiStream kLoad;
    // SaveAndLoad insists on one top-level object, so the renderer data has to travel as a link of
    // the texture and not as a second root.
    NiObjectPtr spLoaded = SaveAndLoad(sp, kLoad);
    ASSERT_TRUE(spLoaded) << kLoad.GetLastErrorMessage();
    NiSourceTexture* pkLoaded = NiDynamicCast(NiSourceTexture, static_cast<NiObject*>(spLoaded));
    ASSERT_NE(pkLoaded, nullptr);
    ASSERT_NE(pkLoaded->GetPersistentRendererData(), nullptr);
    EXPECT_EQ(pkLoaded->GetSourcePixelData(), nullptr);
    EXPECT_TRUE(sp->IsEqual(pkLoaded));
    pkLoaded->LoadPixelDataFromFile(); // persistent data stands in for the file
    EXPECT_EQ(pkLoaded->GetSourcePixelData(), nullptr);
}
