// Source textures shared by file name through a stream's texture palette while models load.
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTexturePalette.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace
{
// A saved file holding one source texture of that name (external, or with pixel data).
std::string SavedTexture(const std::string& kName, bool bInternal)
{
    // An internal texture is built from 2 x 2 RGBA32 pixel data and so carries its own texels,
    // while an external one is built from its file name alone.
    NiSourceTexturePtr sp = bInternal ? NiSourceTexture::Create(new NiPixelData(2, 2, NiPixelFormat::RGBA32))
                                      : NiSourceTexture::Create(NiFixedString(kName.c_str()));
    // Creation from pixel data takes no name, so it is set separately. Without it the saved
    // texture would have nothing for a palette to match.
    if (bInternal)
        sp->SetFilename(NiFixedString(kName.c_str()));
    return SavedStreamBytes({sp});
}

// Gives null when the load fails or the stream does not hold exactly one object. With a null
// palette the stream keeps the palette it was made with. The returned smart pointer holds the
// texture after the local stream is gone.
NiSourceTexturePtr LoadTexture(const std::string& kFile, NiTexturePalette* pkPalette)
{
    NiStream kStream;
    if (pkPalette)
        kStream.SetTexturePalette(pkPalette);
    if (!kStream.Load(kFile.data(), static_cast<int>(kFile.size())) || kStream.GetObjectCount() != 1)
        return nullptr;
    return NiDynamicCast(NiSourceTexture, kStream.GetObjectAt(0));
}
} // namespace

TEST(TexturePalette, ExternalTexturesOfOneFileAreShared)
{
    const std::string kPath = testing::TempDir() + "kestrava_shared_texture.tga";
    {
        // The content is no image. The file only has to exist, since a name found nowhere is not
        // shared, as the last part of this test shows.
        std::ofstream f(kPath, std::ios::binary);
        f << "not read";
    }
    const std::string kFile = SavedTexture(kPath, false);
    ASSERT_FALSE(kFile.empty());

    NiTexturePalettePtr spPalette = new NiDefaultTexturePalette;
    NiSourceTexturePtr spA = LoadTexture(kFile, spPalette);
    NiSourceTexturePtr spB = LoadTexture(kFile, spPalette);
    ASSERT_TRUE(spA && spB);
    // Two separate loads of the same bytes give one object, because the second finds the entry the
    // first made in the common palette.
    EXPECT_EQ(spA, spB);
    // Each stream's own palette shares nothing.
    NiSourceTexturePtr spC = LoadTexture(kFile, nullptr);
    ASSERT_TRUE(spC);
    EXPECT_NE(spC, spA);
    // Removed only after the last load that needs to find it.
    std::remove(kPath.c_str());

    // A file found nowhere keeps its name and is not entered.
    NiTexturePalettePtr spOther = new NiDefaultTexturePalette;
    const std::string kMissing = SavedTexture(testing::TempDir() + "kestrava_missing_texture.tga", false);
    NiSourceTexturePtr spD = LoadTexture(kMissing, spOther);
    NiSourceTexturePtr spE = LoadTexture(kMissing, spOther);
    ASSERT_TRUE(spD && spE);
    EXPECT_NE(spD, spE);
    EXPECT_TRUE(spD->GetFilename().Exists());
}

TEST(TexturePalette, InternalTexturesShareByName)
{
    // No file called inner.tga is written here; a texture with its own pixels is entered under its
    // name alone.
    const std::string kFile = SavedTexture("inner.tga", true);
    NiTexturePalettePtr spPalette = new NiDefaultTexturePalette;
    NiSourceTexturePtr spA = LoadTexture(kFile, spPalette);
    NiSourceTexturePtr spB = LoadTexture(kFile, spPalette);
    ASSERT_TRUE(spA && spB);
    EXPECT_EQ(spA, spB);
    EXPECT_EQ(spPalette->GetTexture("inner.tga", nullptr), spA);
}

TEST(TexturePalette, SearchAllFindsLoadedTexturesByName)
{
    // Held for the whole test but entered in neither palette, so only the search through all
    // textures can find it.
    NiSourceTexturePtr spLoose = NiSourceTexture::Create(NiFixedString("loose_name.dds"));
    ASSERT_TRUE(spLoose);
    NiDefaultTexturePalette kPlain;
    EXPECT_EQ(kPlain.GetTexture("loose_name.dds", nullptr), nullptr);
    NiDefaultTexturePalette kAll(true);
    EXPECT_EQ(kAll.GetTexture("loose_name.dds", nullptr), spLoose);
    EXPECT_EQ(kAll.GetTexture("loose_name.dds", spLoose), nullptr); // never the asking texture
    // Switched on later, the plain palette searches too.
    kPlain.SetSearchAllTextures(true);
    EXPECT_TRUE(kPlain.GetSearchAllTextures());
    EXPECT_EQ(kPlain.GetTexture("loose_name.dds", nullptr), spLoose);
    // Switched off again so that the lookup of "key" below can be answered only by registration.
    kPlain.SetSearchAllTextures(false);

    // Registration holds a reference and replacing releases it.
    NiSourceTexturePtr spOther = NiSourceTexture::Create(NiFixedString("other.dds"));
    // The count is compared with this starting value, so the checks do not depend on how many
    // references exist already.
    const unsigned int uiCount = spLoose->GetRefCount();
    kPlain.SetTexture("key", spLoose);
    EXPECT_EQ(spLoose->GetRefCount(), uiCount + 1);
    kPlain.SetTexture("key", spOther);
    EXPECT_EQ(spLoose->GetRefCount(), uiCount);
    EXPECT_EQ(kPlain.GetTexture("key", nullptr), spOther);
}
