// Source textures: creation, the global texture list, error images, loading from a file
// through the installed image converter, and streaming.
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace
{
// Walks the list from its head to the null that ends it, with the list lock held from the first
// read of a pointer to the last. The lock is released before the count is returned.
unsigned int CountTextures()
{
    unsigned int n = 0;
    NiTexture::LockTextureList();
    for (NiTexture* pk = NiTexture::GetListHead(); pk; pk = pk->GetListNext())
        n++;
    NiTexture::UnlockTextureList();
    return n;
}

TEST(SourceTexture, CreateFromPixelDataAndTheTextureList)
{
    // Textures made elsewhere in the process may already be in the list, so the test compares
    // against this count and not against zero.
    const unsigned int uiBefore = CountTextures();
    {
        // The inner scope holds the one smart pointer to the texture. When it closes, the texture
        // must go and take itself off the list, which the last count checks.
        NiSourceTexturePtr sp = NiSourceTexture::Create(new NiPixelData(8, 4, NiPixelFormat::RGBA32));
        ASSERT_TRUE(sp);
        EXPECT_EQ(sp->GetWidth(), 8u);
        EXPECT_EQ(sp->GetHeight(), 4u);
        EXPECT_FALSE(sp->GetFilename().Exists());
        EXPECT_EQ(CountTextures(), uiBefore + 1);
    }
    EXPECT_EQ(CountTextures(), uiBefore);
}

TEST(SourceTexture, ErrorImages)
{
    // In the format checked below: a renderer made earlier in the process sets its own.
    NiTexture::SetErrorPixelFormat(NiPixelFormat::RGBA32);
    // The int32_t cast is needed because the code has its top bit set and the parameter is signed.
    NiPixelData* pk = NiTexture::GetErrorPixelData(nullptr, int32_t(0x80000001u));
    ASSERT_TRUE(pk);
    EXPECT_EQ(pk->GetWidth(0), 32u);
    // Bytes in red, green, blue, alpha order. The four probes below take one pixel from each 16 x
    // 16 quarter, so a solid fill or simple stripes would fail.
    const uint8_t aucBlue[4] = {0, 0, 255, 255}, aucYellow[4] = {255, 255, 0, 255};
    EXPECT_EQ(0, memcmp(pk->GetPixelAddress(0, 0), aucBlue, 4));
    EXPECT_EQ(0, memcmp(pk->GetPixelAddress(31, 31), aucBlue, 4));
    EXPECT_EQ(0, memcmp(pk->GetPixelAddress(16, 0), aucYellow, 4));
    EXPECT_EQ(0, memcmp(pk->GetPixelAddress(0, 16), aucYellow, 4));
    // Asking again with the same code must return the same object, not a second image.
    EXPECT_EQ(NiTexture::GetErrorPixelData(nullptr, int32_t(0x80000001u)), pk);
    ASSERT_TRUE(NiTexture::GetErrorPixelData(nullptr, int32_t(0x80000007u)));
    EXPECT_EQ(NiTexture::GetErrorPixelData(nullptr, int32_t(0x80000007u))->GetNumFaces(), 6u);
    EXPECT_EQ(NiTexture::GetErrorPixelData(nullptr, int32_t(0x8000000Au)), nullptr);
    EXPECT_EQ(NiTexture::GetErrorPixelData(nullptr, 3), nullptr);
    // Kept last, since pk is a plain pointer and holds no reference of its own.
    NiTexture::ReleaseErrorPixelData();
}

TEST(SourceTexture, LoadsItsFileThroughTheInstalledConverter)
{
    // An 2 x 1 uncompressed top-down TGA.
    const std::string kPath = testing::TempDir() + "kestrava_tex.tga";
    {
        // The stream closes with this scope, so the bytes are on disk before the texture opens the
        // file.
        std::ofstream f(kPath, std::ios::binary);
        // An 18-byte header, then two 24-bit pixels. Bytes 12 and 14 hold width 2 and height 1,
        // byte 16 the depth, and 0x20 marks the top row first. TGA stores blue first, so 30, 20,
        // 10 is red 10, green 20, blue 30.
        const uint8_t auc[18 + 6] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0x20, 30, 20, 10, 60, 50, 40};
        f.write(reinterpret_cast<const char*>(auc), sizeof(auc));
    }
    // The converter is shared by the whole process, so the old one is held here and put back at
    // the end.
    NiImageConverterPtr spOld = NiImageConverter::GetImageConverter();
    NiImageConverter::SetImageConverter(new NiDevImageConverter);
    NiSourceTexturePtr sp = NiSourceTexture::Create(NiFixedString(kPath.c_str()));
    ASSERT_TRUE(sp);
    // Creating the texture by name reads no pixels; they appear with the explicit load below.
    EXPECT_FALSE(sp->GetSourcePixelData());
    sp->LoadPixelDataFromFile();
    ASSERT_TRUE(sp->GetSourcePixelData());
    EXPECT_EQ(sp->GetWidth(), 2u);
    // Red comes first once loaded: 10 is the third byte of the file's first pixel.
    EXPECT_EQ(sp->GetSourcePixelData()->GetPixels()[0], 10);
    NiImageConverter::SetImageConverter(spOld);
    std::remove(kPath.c_str());
}

TEST(SourceTexture, SavesExternalFlagAndRoundTrips)
{
    NiSourceTexturePtr spInternal = NiSourceTexture::Create(new NiPixelData(4, 4, NiPixelFormat::DXT1, 0));
    NiSourceTexturePtr spExternal = NiSourceTexture::Create(NiFixedString("textures\\stone.dds"));
    for (NiSourceTexture* pk : {static_cast<NiSourceTexture*>(spInternal), static_cast<NiSourceTexture*>(spExternal)})
    {
        // A fresh stream for each texture, so that the count of one covers this texture alone.
        NiStream kLoad;
        ASSERT_TRUE(SaveAndLoadInto(kLoad, {pk})) << kLoad.GetLastErrorMessage();
        ASSERT_EQ(kLoad.GetObjectCount(), 1u);
        EXPECT_TRUE(pk->IsEqual(kLoad.GetObjectAt(0)));
    }
    // Shows that the comparisons above can fail, since IsEqual must tell the two kinds apart.
    EXPECT_FALSE(spInternal->IsEqual(spExternal));
}
} // namespace
