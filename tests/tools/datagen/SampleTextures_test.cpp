// The sample textures and shader programs: written from the sources in data/ and loaded back
// through the renderer on the recording null device and through the image loaders, each with
// its size, format, levels and pixels; the programs through the program factory.
#include "../../engine/dx9/DX9TestRenderer.h"
#include "datagen/SampleTextures.h"
#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/dx9/NiDX9SourceCubeMapData.h"
#include "engine/dx9/NiDX9SourceTextureData.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiSourceCubeMap.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3dx9/D3DX9.h"
#include "platform/os/ByteOrder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace
{
using Prefs = NiTexture::FormatPrefs;

// Runs the texture and shader generators on the sources in data/ and checks what they write by
// loading it again. The fixture builds on DX9TestRenderer, whose Make() has to succeed before a
// test uses the device or the renderer, and swaps in a developer image converter for each test.
// Textures are compared by file info, renderer data, pixels and DXT blocks; programs by their
// tokens and the code the factory keeps. The last two tests run without the fixture: one compares
// the committed PNGs with fresh drawings, the other feeds the writer bad sources.
struct TextureCase
{
    const char* file;
    // levels counts the full chain down to 1 x 1 and follows the longer side: 64 x 32 goes through
    // 64, 32, 16, 8, 4, 2 and 1, which makes 7.
    unsigned int width, height, levels;
    // Format of the texture once loaded, which need not be the file's own: a BMP without alpha
    // still arrives as A8R8G8B8.
    D3DFORMAT format;
    D3DRESOURCETYPE type;
};

// What the sample sources make: 64 x 64 checker, 32 x 32 glow, 64 x 32 bricks, 16 x 16 sky.
const TextureCase kSampleTextureCases[] = {
    {"checker.tga", 64, 64, 7, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE},
    {"checker.bmp", 64, 64, 7, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE},
    {"checker_dxt1.dds", 64, 64, 7, D3DFMT_DXT1, D3DRTYPE_TEXTURE},
    {"checker_dxt5.dds", 64, 64, 7, D3DFMT_DXT5, D3DRTYPE_TEXTURE},
    {"glow.tga", 32, 32, 6, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE},
    {"glow.bmp", 32, 32, 6, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE},
    {"glow_dxt1.dds", 32, 32, 6, D3DFMT_DXT1, D3DRTYPE_TEXTURE},
    {"glow_dxt5.dds", 32, 32, 6, D3DFMT_DXT5, D3DRTYPE_TEXTURE},
    {"bricks.tga", 64, 32, 7, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE},
    {"bricks.bmp", 64, 32, 7, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE},
    {"bricks_dxt1.dds", 64, 32, 7, D3DFMT_DXT1, D3DRTYPE_TEXTURE},
    {"bricks_dxt5.dds", 64, 32, 7, D3DFMT_DXT5, D3DRTYPE_TEXTURE},
    {"sky.dds", 16, 16, 5, D3DFMT_A8R8G8B8, D3DRTYPE_CUBETEXTURE},
};

// The engine is started once per suite, while the renderer, the converter and the output folder
// are new for each test.
class SampleTextures : public DX9TestRenderer
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiDX9RendererLibraryStartup();
        NiStartUpEngine(nullptr);
    }
    static void TearDownTestSuite() { NiShutDownEngine(); }
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        // The converter is shared by the whole program. Holding the old one in a smart pointer
        // keeps it alive while another is installed, so TearDown can give it back.
        m_spOldConverter = NiImageConverter::GetImageConverter();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
    }
    void TearDown() override
    {
        // The base class goes first, so the renderer is taken down while this test's converter is
        // still installed.
        DX9TestRenderer::TearDown();
        NiImageConverter::SetImageConverter(m_spOldConverter);
    }
    static std::string Source(const char* folder) { return std::string(KESTRAVA_SOURCE_DIR) + "/data/" + folder; }

    // The top level's pixels of a 32-bit texture as R, G, B, A bytes, top row first.
    static std::vector<uint8_t> TopLevelRgba(IDirect3DBaseTexture9* texture, unsigned int width, unsigned int height)
    {
        std::vector<uint8_t> rgba;
        D3DLOCKED_RECT lr;
        // The cast holds for flat textures only; a cube map must not be passed in.
        auto* t = static_cast<IDirect3DTexture9*>(texture);
        // A failed lock gives an empty vector, so the size of the result tells a caller whether
        // there are pixels.
        if (FAILED(t->LockRect(0, &lr, nullptr, D3DLOCK_READONLY)))
            return rgba;
        for (unsigned int y = 0; y < height; y++)
            for (unsigned int x = 0; x < width; x++)
            {
                // Rows lie Pitch bytes apart, which may be more than width * 4. A8R8G8B8 is stored
                // low byte first as B, G, R, A, so bytes 2, 1, 0, 3 are picked: 20 40 FF 80 in
                // memory becomes FF 40 20 80.
                const uint8_t* p = static_cast<const uint8_t*>(lr.pBits) + size_t(y) * size_t(lr.Pitch) + x * 4;
                rgba.insert(rgba.end(), {p[2], p[1], p[0], p[3]});
            }
        t->UnlockRect(0);
        return rgba;
    }

    TempDir m_dir;
    NiImageConverterPtr m_spOldConverter;
};

TEST_F(SampleTextures, EveryWrittenTextureLoadsWithItsSizeFormatAndLevels)
{
    std::string error;
    const std::string out = m_dir.File("textures");
    // The writer returns how many files it made. Three pictures in four formats each and one cube
    // map give the 13 rows of the table, so a missing or extra file stops the test before any
    // loading.
    ASSERT_EQ(datagen::WriteSampleTextures(Source("textures"), out, error), int(std::size(kSampleTextureCases)))
        << error;
    ASSERT_NE(Make(), nullptr);
    for (const TextureCase& c : kSampleTextureCases)
    {
        SCOPED_TRACE(c.file);
        const std::string path = out + "/" + c.file;
        const std::string bytes = ReadWholeFile(path);
        ASSERT_FALSE(bytes.empty());

        D3DXIMAGE_INFO info{};
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(bytes.data(), UINT(bytes.size()), &info), D3D_OK);
        EXPECT_EQ(info.Width, c.width);
        EXPECT_EQ(info.Height, c.height);
        EXPECT_EQ(info.ResourceType, c.type);
        if (c.type == D3DRTYPE_CUBETEXTURE)
        {
            // The renderer takes the file as a cube map of its own format and levels.
            NiSourceCubeMapPtr cube = NiSourceCubeMap::Create(NiFixedString(path.c_str()), renderer);
            ASSERT_NE(cube, nullptr);
            auto* data = static_cast<NiDX9SourceCubeMapData*>(cube->GetRendererData());
            ASSERT_NE(data, nullptr);
            EXPECT_FALSE(data->IsReplacement());
            // Cube faces are square, so the width speaks for both sides.
            EXPECT_EQ(data->GetWidth(), c.width);
            EXPECT_EQ(data->GetLevels(), c.levels);
            ASSERT_NE(data->GetD3DTexture(), nullptr);
            EXPECT_EQ(data->GetD3DTexture()->GetType(), D3DRTYPE_CUBETEXTURE);
            // The rest is for flat textures. A cube map's renderer data is of another class, and
            // the cast further down would be wrong for it.
            continue;
        }
        // DDS files keep their own mipmaps; the others get a full chain made on loading.
        if (info.ImageFileFormat == D3DXIFF_DDS)
        {
            EXPECT_EQ(info.Format, c.format);
            EXPECT_EQ(info.MipLevels, c.levels);
        }
        NiSourceTexturePtr texture = NiSourceTexture::Create(NiFixedString(path.c_str()), Prefs(), true);
        ASSERT_NE(texture, nullptr);
        // Asks for the device texture directly, so its data can be examined without drawing
        // anything.
        ASSERT_TRUE(renderer->CreateSourceTextureRendererData(texture));
        auto* data = static_cast<NiDX9SourceTextureData*>(texture->GetRendererData());
        ASSERT_NE(data, nullptr);
        EXPECT_FALSE(data->IsReplacement());
        EXPECT_EQ(data->GetWidth(), c.width);
        EXPECT_EQ(data->GetHeight(), c.height);
        EXPECT_EQ(data->GetLevels(), c.levels);
        // The renderer data describes its pixels in the engine's own format type, which is turned
        // back into a D3DFORMAT to compare with the table.
        EXPECT_EQ(NiDX9TextureData::GetD3DFormat(data->GetPixelFormat()), c.format);
    }
}

TEST_F(SampleTextures, UncompressedFilesHoldTheSourcePixelsTheRightWayUp)
{
    std::string error;
    const std::string out = m_dir.File("textures");
    // The exact number of files is checked in the test above; here it is enough that the writer
    // did not fail or write nothing.
    ASSERT_GT(datagen::WriteSampleTextures(Source("textures"), out, error), 0) << error;
    ASSERT_NE(Make(), nullptr);
    // Each file against its source PNG; a BMP has no alpha, so its pixels read back opaque.
    struct Case
    {
        const char* file;
        unsigned int width, height;
        bool opaque;
    };
    // DXT files are left out because that compression loses detail and the pixels are compared for
    // equality. Bricks is twice as wide as high, so exchanged sides would show as well.
    for (const Case& c : {Case{"bricks.tga", 64, 32, false}, Case{"bricks.bmp", 64, 32, true},
                          Case{"glow.tga", 32, 32, false}, Case{"glow.bmp", 32, 32, true}})
    {
        SCOPED_TRACE(c.file);
        const std::string stem = std::filesystem::path(c.file).stem().string();
        const std::string png = ReadWholeFile(Source("textures") + "/" + stem + ".png");
        const std::string file = ReadWholeFile(out + "/" + c.file);
        IDirect3DTexture9* fromPng = nullptr;
        IDirect3DTexture9* fromFile = nullptr;
        // PNG and written file go through the same loader, so whatever it converts is converted on
        // both sides and a difference must come from the files.
        ASSERT_EQ(D3DXCreateTextureFromFileInMemory(Device(), png.data(), UINT(png.size()), &fromPng), D3D_OK);
        ASSERT_EQ(D3DXCreateTextureFromFileInMemory(Device(), file.data(), UINT(file.size()), &fromFile), D3D_OK);
        std::vector<uint8_t> expected = TopLevelRgba(fromPng, c.width, c.height);
        const std::vector<uint8_t> actual = TopLevelRgba(fromFile, c.width, c.height);
        // Released before the next ASSERT, which could leave the function while the textures were
        // still held; the pixels are already copied.
        fromPng->Release();
        fromFile->Release();
        // Two failed locks would give two empty vectors that compare equal. This size check keeps
        // that from passing.
        ASSERT_EQ(expected.size(), size_t(c.width) * c.height * 4);
        if (c.opaque)
            for (size_t i = 3; i < expected.size(); i += 4)
                expected[i] = 255;
        EXPECT_EQ(actual, expected);
    }
}

// Colour end points of a DXT1 block as 8-bit channels.
void BlockColour(const uint8_t* block, int* rgb)
{
    // The end point is RGB565, low byte first: five bits of red, six of green, five of blue. Each
    // is stretched to 0..255 with integer division, so 0xF800 gives 255, 0, 0 and a green of 32
    // gives 32 * 255 / 63 = 129.
    const uint16_t c = ReadLE16(block);
    rgb[0] = ((c >> 11) & 31) * 255 / 31;
    rgb[1] = ((c >> 5) & 63) * 255 / 63;
    rgb[2] = (c & 31) * 255 / 31;
}

TEST_F(SampleTextures, CompressedBlocksFollowTheSourceInOrder)
{
    // The checker's 8-pixel squares make every 4 x 4 block one colour: the block's first end
    // point is that colour within the 5/6-bit steps, block by block in reading order.
    const std::string png = ReadWholeFile(Source("textures") + "/checker.png");
    datagen::RgbaImage source;
    {
        // The encoder takes pixels and not a file, so the device decodes the PNG first. The
        // texture is released as soon as its pixels are copied.
        ASSERT_NE(Make(), nullptr);
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileInMemory(Device(), png.data(), UINT(png.size()), &t), D3D_OK);
        source.width = source.height = 64;
        source.rgba = TopLevelRgba(t, 64, 64);
        t->Release();
    }
    for (bool dxt5 : {false, true})
    {
        SCOPED_TRACE(dxt5 ? "DXT5" : "DXT1");
        const std::string dds = datagen::EncodeDxtDds(source, dxt5);
        const size_t blockBytes = dxt5 ? 16 : 8;
        // A DDS file starts with 128 bytes of signature and header, and 64 x 64 pixels make 16 x
        // 16 = 256 blocks: at least 2176 bytes for DXT1 and 4224 for DXT5. More is accepted, since
        // smaller levels may follow the top one.
        ASSERT_GE(dds.size(), 128 + 256 * blockBytes);
        for (unsigned int b = 0; b < 256; b++)
        {
            const uint8_t* block = reinterpret_cast<const uint8_t*>(dds.data()) + 128 + b * blockBytes;
            // Block b sits in block row b / 16 and column b % 16, each 4 pixels wide. Block 18 is
            // row 1, column 2, so its corner is pixel (8, 4): index 4 * 64 + 8 = 264, byte 1056.
            const uint8_t* pixel = &source.rgba[((b / 16) * 4 * 64 + (b % 16) * 4) * 4];
            if (dxt5)
            {
                EXPECT_EQ(block[0], pixel[3]) << b; // opaque: both alpha end points 255
                // A DXT5 block is eight bytes of alpha followed by a colour block laid out like
                // DXT1's, so after this step BlockColour reads both kinds.
                block += 8;
            }
            int rgb[3];
            BlockColour(block, rgb);
            // A step of a five-bit channel is 255 / 31, a little over 8, so the tolerance allows
            // about one step of rounding.
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(rgb[c], pixel[c], 8) << "block " << b << " channel " << c;
        }
    }
}

struct ProgramCase
{
    const char* file;
    // First token of the byte code. The high half is 0xFFFE for a vertex and 0xFFFF for a pixel
    // program, the low half the major and minor version: 0xFFFE0101 is vs_1_1, 0xFFFF0200 is
    // ps_2_0.
    uint32_t version;
};

TEST_F(SampleTextures, EveryAssembledProgramIsMadeByTheFactory)
{
    std::string error;
    const std::string out = m_dir.File("programs");
    const ProgramCase cases[] = {
        {"Transform.vso", 0xFFFE0101u},  {"Scroll.vso", 0xFFFE0200u},
        {"Modulate.pso", 0xFFFF0101u},   {"Tinted.pso", 0xFFFF0200u},
        {"ObjectPick.vso", 0xFFFE0200u}, {"ObjectPickSkinned.vso", 0xFFFE0200u}, // compiled from HLSL
        {"ObjectPick.pso", 0xFFFF0200u},
    };
    // One output file per row is expected, whether it was assembled or compiled.
    ASSERT_EQ(datagen::WriteSamplePrograms(Source("shaders"), out, error), int(std::size(cases))) << error;
    ASSERT_NE(Make(), nullptr);
    for (const ProgramCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string path = out + "/" + c.file;
        const std::string bytes = ReadWholeFile(path);
        // Room for the version token and the end token, four bytes each, before both are read.
        ASSERT_GE(bytes.size(), 8u);
        EXPECT_EQ(ReadLE32(reinterpret_cast<const uint8_t*>(bytes.data())), c.version);
        // The end token closes Direct3D shader byte code. Finding it in the last four bytes shows
        // that the file is not cut short and has nothing after the program.
        EXPECT_EQ(ReadLE32(reinterpret_cast<const uint8_t*>(bytes.data() + bytes.size() - 4)), 0x0000FFFFu);
        NiD3DShaderProgramPtr program;
        // The high half of the version decides which factory call fits, since vertex and pixel
        // programs are made by different ones.
        if ((c.version & 0xFFFF0000u) == 0xFFFE0000u)
        {
            NiD3DVertexShader* vs = NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
                path.c_str(), nullptr, nullptr, nullptr, nullptr, 0, false, true);
            // Handed to the smart pointer before the null check, so the program is let go however
            // the block is left.
            program = vs;
            ASSERT_NE(vs, nullptr);
            EXPECT_NE(vs->GetShaderHandle(), nullptr);
        }
        else
        {
            NiD3DPixelShader* ps =
                NiD3DShaderProgramFactory::CreatePixelShaderFromFile(path.c_str(), nullptr, nullptr, nullptr, true);
            program = ps;
            ASSERT_NE(ps, nullptr);
            EXPECT_NE(ps->GetShaderHandle(), nullptr);
        }
        // The factory must keep the file's bytes unchanged. The size is asserted first because
        // memcmp reads that many bytes on both sides.
        ASSERT_EQ(program->GetCodeSize(), bytes.size());
        EXPECT_EQ(std::memcmp(program->GetCode(), bytes.data(), bytes.size()), 0);
    }

    // A source that does not assemble or compile is reported by name and nothing is counted.
    const std::pair<const char*, const char*> broken[] = {
        {"Broken.vsh", "vs_1_1\nnot_an_instruction r0\n"},
        {"Broken.vhlsl", "float4 main() : POSITION { return undeclared; }\n"},
    };
    for (const auto& [name, text] : broken)
    {
        // Each broken source gets a folder to itself, so the failure can come from no other file.
        TempDir bad;
        bad.Write(name, text);
        EXPECT_EQ(datagen::WriteSamplePrograms(bad.Path().string(), bad.File("out"), error), -1);
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

TEST(SampleTextureSources, TheCommittedPngsAreTheGeneratorsOwn)
{
    // data/textures holds what "datagen images" draws; a changed drawing must be committed.
    TempDir drawn;
    const int count = datagen::WriteSourceImages(drawn.Path().string());
    ASSERT_GT(count, 0);
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(drawn.Path()))
    {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(ReadWholeFile(entry.path().string()),
                  ReadWholeFile(std::string(KESTRAVA_SOURCE_DIR) + "/data/textures/" + name))
            << name;
        compared++;
    }
    // Ties the files found to the number the generator reports; two drawings written under one
    // name would leave fewer files than that.
    EXPECT_EQ(compared, count);
}

TEST(SampleTextureSources, BadSourcesAreReportedAndNothingIsCounted)
{
    // Makes a valid PNG of one even colour, all four channels 0x80, so that a case fails for its
    // size or its missing face and not for its bytes.
    auto Png = [](unsigned int width, unsigned int height) {
        datagen::RgbaImage image;
        image.width = width;
        image.height = height;
        image.rgba.assign(size_t(width) * height * 4, 0x80);
        return datagen::EncodePng(image);
    };
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files; // name, bytes
        // Text the error has to contain: the file name of a single picture, or the name the faces
        // of a cube map share, as box for box_px.png.
        const char* message;
    };
    // A face that is right in itself, square and with sides that are powers of two, so the first
    // two cases fail for the set as a whole.
    const std::string face = Png(16, 16);
    // Each row breaks one rule. A 32 x 16 picture would do as a flat texture, as the 64 x 32
    // bricks do, but not as a cube face; 24 x 16 fails because 24 is no power of two.
    const Case cases[] = {
        {"a cube map without its -z face",
         {{"box_px.png", face}, {"box_nx.png", face}, {"box_py.png", face}, {"box_ny.png", face}, {"box_pz.png", face}},
         "box"},
        {"cube faces of two sizes",
         {{"box_px.png", face},
          {"box_nx.png", face},
          {"box_py.png", face},
          {"box_ny.png", face},
          {"box_pz.png", face},
          {"box_nz.png", Png(32, 32)}},
         "box"},
        {"a non-square cube face",
         {{"box_px.png", Png(32, 16)},
          {"box_nx.png", Png(32, 16)},
          {"box_py.png", Png(32, 16)},
          {"box_ny.png", Png(32, 16)},
          {"box_pz.png", Png(32, 16)},
          {"box_nz.png", Png(32, 16)}},
         "box"},
        {"a size that is no power of two", {{"odd.png", Png(24, 16)}}, "odd.png"},
        {"bytes that are no image", {{"noise.png", "not a picture"}}, "noise.png"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // New for each case: three of them use the same box names, and a face left over from one
        // would change the set of the next.
        TempDir dir;
        for (const auto& [name, bytes] : c.files)
            dir.Write("in/" + name, bytes);
        std::string error;
        // One bad source is enough to turn the whole result into -1.
        EXPECT_EQ(datagen::WriteSampleTextures(dir.File("in"), dir.File("out"), error), -1);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
} // namespace
