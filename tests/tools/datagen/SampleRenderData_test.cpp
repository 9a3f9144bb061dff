// The render layer's sample data: the fallback model loads as a node, the blank and flare
// textures read as images, and the sample crate's texture-change file turns its base texture.
#include "client/render/TexturePalette.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/SampleRenderData.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiFont.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Writes the sample render data into a temporary folder before each test and reads it back through
// the engine: models through NiStream, images through the developer image converter, the debug
// font through NiFont. The fixture starts the engine only when it is not running yet and shuts
// down only what it started, so it can share a process with suites that manage the engine
// themselves. The crate test also changes program-wide paths, managers and the preload flag, and
// puts them back in its last lines.
class SampleRenderData : public testing::Test
{
protected:
    void SetUp() override
    {
        // Has to be read before anything is started, because TearDown uses it to tell whether the
        // shutdown is this fixture's job.
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine(nullptr);
        }
        // A failure here skips the test body, but TearDown still runs and ends the engine if it
        // was started above.
        ASSERT_EQ(datagen::WriteSampleRenderData(m_dir.Path().string()),
                  static_cast<int>(datagen::SampleRenderFiles().size()));
    }
    void TearDown() override
    {
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    // Expects a file with exactly one object and returns it as a node; a failed load, another
    // count or an object of another class gives null. The returned smart pointer takes its
    // reference before the local stream is destroyed, which keeps the node alive.
    NiNodePtr Load(const std::string& file)
    {
        NiStream stream;
        if (!stream.Load(m_dir.File(file).c_str()) || stream.GetObjectCount() != 1)
            return nullptr;
        return NiDynamicCast(NiNode, stream.GetObjectAt(0));
    }
    TempDir m_dir;
    bool m_engineStarted = false;
};
} // namespace

TEST_F(SampleRenderData, EveryFileIsWrittenAndReadsBack)
{
    for (const std::string& file : datagen::SampleRenderFiles())
        EXPECT_TRUE(std::filesystem::is_regular_file(m_dir.Path() / file)) << file;
    NiNodePtr error = Load("models/error.nif");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetName(), NiFixedString("error"));
    EXPECT_NE(error->GetObjectByName(NiFixedString("error_box")), nullptr);

    NiImageConverterPtr converter = new NiDevImageConverter;
    struct
    {
        const char* file;
        // Expected width of the top level in pixels; the height is not compared.
        unsigned int size;
    } images[] = {{"textures/empty.bmp", 8},   {"textures/Flare0.dds", 32},  {"textures/Flare1.dds", 32},
                  {"textures/Flare2.dds", 32}, {"textures/crate_a.dds", 16}, {"textures/crate_red.dds", 16}};
    for (const auto& image : images)
    {
        NiPixelDataPtr pixels = converter->ReadImageFile(m_dir.File(image.file).c_str(), nullptr);
        ASSERT_TRUE(pixels) << image.file;
        EXPECT_EQ(pixels->GetWidth(0), image.size) << image.file;
    }
}

TEST_F(SampleRenderData, TheCratesChangeFileTurnsItsBaseTexture)
{
    // The preload flag and the data paths belong to the whole program, so their old values are
    // kept here and set again at the end of the test.
    const bool preload = NiSourceTexture::GetUsePreloading();
    NiSourceTexture::SetUsePreloading(false);
    std::string savedModels, savedTextures = CDataPath::GetTextureDir();
    CDataPath::GetModelPath("", savedModels);
    CDataPath::SetModelPath((m_dir.Path() / "models").string().append("/").c_str());
    CDataPath::SetTexturePath((m_dir.Path() / "textures").string().append("/").c_str());
    CZipManager::Create();
    CTexturePalette::Create();

    NiNodePtr crate = Load("models/sample/crate.nif");
    ASSERT_TRUE(crate);
    ApplyTextureChangeInfo(crate, "crate_red.xml", "sample/");
    NiAVObject* body = crate->GetObjectByName(NiFixedString("crate_body"));
    ASSERT_NE(body, nullptr);
    NiTexturingProperty* texturing =
        static_cast<NiTexturingProperty*>(body->GetProperty(NiTexturingProperty::GetType()));
    NiSourceTexture* texture = NiDynamicCast(NiSourceTexture, texturing->GetBaseTexture());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetFilename(), NiFixedString("crate_red.dds"));
    // Besides the new texture, the change is expected to leave extra data under this key on the
    // changed object.
    EXPECT_NE(body->GetExtraData(NiFixedString("mtc")), nullptr);

    ClearTextureChangeIds();
    // Taken down in the reverse order of creation: the palette goes before the zip manager that
    // was there first.
    CTexturePalette::Destroy();
    CZipManager::Destroy();
    CDataPath::SetModelPath(savedModels.c_str());
    CDataPath::SetTexturePath(savedTextures.c_str());
    NiSourceTexture::SetUsePreloading(preload);
}

// The debug font reads through the engine's font reader; every printable character has its own
// glyph, drawn (letters cover texels, the space none), and one fixed advance.
TEST_F(SampleRenderData, TheDebugFontHasADrawnGlyphForEveryPrintableCharacter)
{
    NiFontPtr font = NiFont::Create(nullptr, m_dir.File("CourierNew10.NFF").c_str());
    ASSERT_TRUE(font);
    EXPECT_STREQ(font->GetName(), "CourierNew10");
    // Character codes 32 to 126, both included, make 95 glyphs.
    EXPECT_EQ(font->GetGlyphCount(), 95u);
    EXPECT_GE(font->GetCharHeight(), 13u);
    // The question mark owns glyph 0. Index 0 for another character would therefore mean it has no
    // glyph of its own, which is what the loop below tests.
    EXPECT_EQ(font->GetGlyphIndex('?'), 0);
    NiPixelData* page = font->GetTexture(0)->GetSourcePixelData();
    ASSERT_NE(page, nullptr);
    // Counts the texels with alpha above 128 in a glyph's rectangle. A rectangle is four shorts,
    // left, top, right and bottom, the last two exclusive. The page is read as packed rows of four
    // bytes per texel with alpha last: on a page 256 wide, texel (3, 2) has its alpha at (2 * 256
    // + 3) * 4 + 3 = 2063.
    auto covered = [&](unsigned short code) {
        const unsigned short* rect = font->GetTextureCoordinates() + 4 * font->GetGlyphIndex(code);
        int texels = 0;
        for (unsigned y = rect[1]; y < rect[3]; y++)
            for (unsigned x = rect[0]; x < rect[2]; x++)
                texels += page->GetPixels()[(y * page->GetWidth(0) + x) * 4 + 3] > 128;
        return texels;
    };
    // Glyph 0's rectangle is the measure that the width of each other glyph is held against.
    const unsigned short* first = font->GetTextureCoordinates();
    // Starts after the space, which has a glyph but covers no texels and gets its own check below.
    for (unsigned short c = '!'; c <= '~'; c++)
    {
        SCOPED_TRACE(static_cast<char>(c));
        const unsigned short* rect = font->GetTextureCoordinates() + 4 * font->GetGlyphIndex(c);
        EXPECT_TRUE(c == '?' || font->GetGlyphIndex(c) != 0);
        EXPECT_GT(covered(c), 0);
        EXPECT_EQ(rect[2] - rect[0], first[2] - first[0]);
    }
    EXPECT_EQ(covered(' '), 0);
}
