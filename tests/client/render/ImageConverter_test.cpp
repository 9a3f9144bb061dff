// Where the application's image converter looks for an image, what it reports for files it
// cannot read, and the top levels it drops after reading.
#include "client/render/ImageConverter.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiPixelData.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// An uncompressed 32-bit TGA of the given size, pixel i holding the bytes (i, i, i, 255).
std::string ImageConverterTga(int width, int height)
{
    // A TGA header is 18 bytes. Those left at zero mean no image ID and no colour map, so the
    // pixels follow directly.
    std::string tga(18, '\0');
    tga[2] = 2;
    // Sizes are stored low byte first: a width of 8 becomes the bytes 8, 0.
    tga[12] = static_cast<char>(width & 0xFF);
    tga[13] = static_cast<char>(width >> 8);
    tga[14] = static_cast<char>(height & 0xFF);
    tga[15] = static_cast<char>(height >> 8);
    tga[16] = 32;
    // The low bits of this byte give the number of alpha bits per pixel, here 8, matching the
    // fourth byte written for each pixel.
    tga[17] = 8;
    for (int i = 0; i < width * height; i++)
        tga += std::string{static_cast<char>(i), static_cast<char>(i), static_cast<char>(i), '\xFF'};
    return tga;
}

// The texture folder, the converter's two options and the assertion recorder are shared by the
// whole process. SetUp saves the folder before replacing it, and TearDown puts everything back
// even after a failed assertion. The recorder captures this fixture, so it must not outlive it.
class ImageConverterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        m_savedTextures = CDataPath::GetTextureDir();
        m_textures = "C:\\Game\\data\\textures\\";
        CDataPath::SetTexturePath(m_textures.c_str());
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { m_reports.push_back(expression); });
    }
    void TearDown() override
    {
        CImageConverter::ms_readTGAFromDDS = false;
        CImageConverter::ms_textureReduceCount = 0;
        CDataPath::SetTexturePath(m_savedTextures.c_str());
        SetAssertionRecorder({});
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    bool m_engineStarted = false;
    std::string m_savedTextures;
    std::string m_textures;
    std::vector<std::string> m_reports;
};
} // namespace

TEST_F(ImageConverterTest, PathsResolveToTheTexturesFolderOrAsGiven)
{
    struct
    {
        bool tgaToDds;
        const char* request;
        const char* path; // after the textures folder when it starts with '+'
        const char* extension;
    } cases[] = {
        {false, "stone.tga", "+stone.tga", ".tga"},
        {false, "models/stone.tga", "models\\stone.tga", ".tga"},
        {false, "D:\\art\\\\stone.TGA", "D:\\art\\stone.TGA", ".TGA"},
        {true, "D:\\art\\STONE.TGA", "+STONE.dds", ".dds"},
        {true, "sub/dir/grass.tif", "+grass.dds", ".dds"}, // any extension beginning with 't'
        {true, "grass.bmp", "+grass.bmp", ".bmp"},
        {true, "a.t", "+a.t", ".t"}, // shorter than 4: never the TGA test
        {true, "x/.tga", "+.dds", ".dds"},
    };
    for (const auto& c : cases)
    {
        CImageConverter::ms_readTGAFromDDS = c.tgaToDds;
        std::string extension;
        const std::string path = CImageConverter::ResolvePath(c.request, extension);
        const std::string expected = c.path[0] == '+' ? m_textures + (c.path + 1) : std::string(c.path);
        EXPECT_EQ(path, expected) << c.request;
        EXPECT_EQ(extension, c.extension) << c.request;
    }
    // Names are never cut at a fixed length.
    const std::string longName = std::string(300, 'n') + ".bmp";
    // 304 characters, longer than the usual Windows path limit of 260.
    std::string extension;
    EXPECT_EQ(CImageConverter::ResolvePath(longName.c_str(), extension), m_textures + longName);
}

TEST_F(ImageConverterTest, ReadsAndDropsTopLevels)
{
    TempDir dir;
    dir.Write("textures/checker.tga", ImageConverterTga(8, 4));
    // The folder needs its closing slash because file names are appended to it directly.
    CDataPath::SetTexturePath((dir.Path() / "textures").string().append("/").c_str());
    NiImageConverterPtr converter = new CImageConverter;
    // The smart pointer keeps ownership; this raw pointer is valid only while converter lives.
    CImageConverter* images = static_cast<CImageConverter*>(converter.operator NiImageConverter*());

    EXPECT_TRUE(images->CanRead("checker.tga"));
    NiPixelFormat format;
    bool mipmap = false;
    unsigned int width = 0, height = 0, faces = 0;
    EXPECT_TRUE(images->ReadHeader("checker.tga", format, mipmap, width, height, faces));
    EXPECT_EQ(width, 8u);
    EXPECT_EQ(height, 4u);

    struct
    {
        int reduce;
        // Each dropped level halves both sides: 8 x 4, then 4 x 2, then 2 x 1. The file holds only
        // the full image, so the smaller ones have to be made from it.
        unsigned int width, height;
    } cases[] = {{0, 8, 4}, {1, 4, 2}, {2, 2, 1}};
    for (const auto& c : cases)
    {
        // The option is static and stays at 2 after the loop, so the failing reads below run with
        // it set.
        CImageConverter::ms_textureReduceCount = c.reduce;
        NiPixelDataPtr pixels = images->ReadImageFile("checker.tga", nullptr);
        ASSERT_NE(pixels.operator NiPixelData*(), nullptr) << c.reduce;
        EXPECT_EQ(pixels->GetWidth(0), c.width) << c.reduce;
        EXPECT_EQ(pixels->GetHeight(0), c.height) << c.reduce;
    }

    // Missing files and unknown kinds fail with a debug line, never a dialog.
    EXPECT_FALSE(images->CanRead("missing.tga"));
    EXPECT_FALSE(images->CanRead("checker.xyz"));
    EXPECT_EQ(images->ReadImageFile("missing.tga", nullptr), nullptr);
    EXPECT_FALSE(images->ReadHeader("missing.tga", format, mipmap, width, height, faces));
    // This file exists but its 12 bytes are shorter than a TGA header, so the failure comes from
    // reading the contents and not from finding the file.
    dir.Write("textures/broken.tga", "not an image");
    EXPECT_EQ(images->ReadImageFile("broken.tga", nullptr), nullptr);
    // From here the request names checker.dds. The readable checker.tga is still in the folder but
    // must not be used as a fallback.
    CImageConverter::ms_readTGAFromDDS = true;
    EXPECT_EQ(images->ReadImageFile("checker.tga", nullptr), nullptr) << "no checker.dds beside it";
    // The list has been collecting since SetUp, so this covers every failed call above.
    EXPECT_TRUE(m_reports.empty());
}
