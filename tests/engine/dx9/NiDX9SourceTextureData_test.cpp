// Texture format tables, format choice and source textures over test Direct3D objects whose
// adapters lack DXT3, textures of other than power-of-two sizes, or render-target formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DX9TestRenderer.h"
#include "engine/dx9/NiDX9PersistentSrcTextureRendererData.h"
#include "engine/dx9/NiDX9SourceCubeMapData.h"
#include "engine/dx9/NiDX9SourceTextureData.h"
#include "engine/dx9/NiDX9TextureManager.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiSourceCubeMap.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/system/NiSearchPath.h"
#include "support/TempDir.h"

#include <fstream>

namespace
{

typedef NiTexture::FormatPrefs Prefs;

// The layout and alpha come in as plain integers, so a case can also ask for values outside the
// enumerations, such as layout 15 or alpha 7.
Prefs MakePrefs(uint32_t layout, uint32_t alpha, uint32_t mip = Prefs::MIPMAP_DEFAULT)
{
    Prefs p;
    p.m_ePixelLayout = layout;
    p.m_eAlphaFmt = alpha;
    p.m_eMipMapped = mip;
    return p;
}

// Installs a NiDevImageConverter for each test and puts the earlier converter back afterwards. A
// test describes its adapter first and then calls Make, because formats and caps are read for the
// renderer being made. Tests that need several adapters call TearDown and SetUp themselves, so
// both must work more than once within one test.
class DX9Textures : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        // The converter is a global setting; the smart pointer holds a reference to the earlier
        // one until TearDown hands it back.
        m_spOldConverter = NiImageConverter::GetImageConverter();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
    }
    void TearDown() override
    {
        // The renderer can be null here: one test expects Make to fail and another drops the
        // renderer on purpose.
        if (renderer)
            renderer->SetMipmapSkipLevel(0); // a process-wide setting
        DX9TestRenderer::TearDown();
        NiImageConverter::SetImageConverter(m_spOldConverter);
    }
    D3D9TestAdapter& Adapter() { return adapters[0]; }
    void WithoutFormat(D3DFORMAT format)
    {
        // The format goes from the plain and the cube list alike, or cube maps could still use it;
        // renderTargetFormats stays as it is. Call this before Make, which fills the renderer's
        // tables from what the adapter offers.
        for (std::vector<D3DFORMAT>* list : {&Adapter().textureFormats, &Adapter().cubeFormats})
            list->erase(std::remove(list->begin(), list->end(), format), list->end());
    }
    // Powers of two only (no conditional support).
    void PowersOfTwoOnly(bool conditional = false)
    {
        // Flags are only added, so a restricted adapter stays restricted until SetUp starts over.
        // With NONPOW2CONDITIONAL beside POW2, Direct3D 9 also takes other sizes, but without
        // mipmaps and not in compressed formats.
        Adapter().hal.caps.TextureCaps |= D3DPTEXTURECAPS_POW2;
        if (conditional)
            Adapter().hal.caps.TextureCaps |= D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
    }
    D3DFORMAT Closest(const Prefs& prefs)
    {
        // The search gets a copy, so it cannot alter the const case table.
        Prefs p = prefs;
        const NiPixelFormat* f = renderer->FindClosestPixelFormat(p);
        // A null result becomes D3DFMT_UNKNOWN, which lets a case table state that nothing is to
        // be found.
        return f ? NiDX9TextureData::GetD3DFormat(*f) : D3DFMT_UNKNOWN;
    }
    // Returns a new object that the caller must give to a smart pointer or a texture. Level 0
    // holds 0x10 in each byte, level 2 holds 0x12, so a single byte read back from a device
    // texture tells which source level it came from.
    static NiPixelData* Image(unsigned width, unsigned height, unsigned levels = 1,
                              const NiPixelFormat& format = NiPixelFormat::RGBA32, unsigned faces = 1)
    {
        NiPixelData* data = new NiPixelData(width, height, format, levels, faces);
        // Each level filled with its own byte value.
        for (unsigned f = 0; f < faces; f++)
            for (unsigned l = 0; l < levels; l++)
                std::memset(data->GetPixels(l, f), int(0x10 + l), data->GetSizeInBytes(l, f));
        return data;
    }
    NiDX9SourceTextureData* Data(NiTexture* texture)
    {
        // The cast is unchecked and holds only for data that a DX9 renderer made. The result is
        // null as long as the texture has no renderer data, which is why tests assert on it before
        // use.
        return static_cast<NiDX9SourceTextureData*>(texture->GetRendererData());
    }
    NiSourceTexturePtr Texture(NiPixelData* pixels, const Prefs& prefs = MakePrefs(Prefs::LAYOUT_COLOR_32, 2))
    {
        NiSourceTexturePtr t = NiSourceTexture::Create(pixels, prefs);
        // A failed creation is recorded but does not end the test, so the returned texture may
        // still be without data.
        EXPECT_TRUE(renderer->CreateSourceTextureRendererData(t));
        return t;
    }
    // For two-dimensional textures only, since the cast is unchecked. A level that cannot be
    // locked reads as 0, which no Image fill uses, as those start at 0x10. All bytes of a filled
    // level are equal, so the result does not depend on the channel order of the device format.
    static uint8_t FirstByte(IDirect3DBaseTexture9* texture, unsigned level)
    {
        D3DLOCKED_RECT lr;
        auto* t = static_cast<IDirect3DTexture9*>(texture);
        if (FAILED(t->LockRect(level, &lr, nullptr, D3DLOCK_READONLY)))
            return 0;
        const uint8_t b = *static_cast<uint8_t*>(lr.pBits);
        t->UnlockRect(level);
        return b;
    }

    NiImageConverterPtr m_spOldConverter;
};

TEST_F(DX9Textures, RenderTargetTablesHoldOnlyWhatTheDeviceCanDrawInto)
{
    WithoutFormat(D3DFMT_DXT3);
    Adapter().renderTargetFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8};
    ASSERT_NE(Make(), nullptr);
    const NiPixelFormat* const* tex = renderer->GetTextureFormatTable(NiDX9Renderer::TEXUSE_TEX);
    const NiPixelFormat* const* target = renderer->GetTextureFormatTable(NiDX9Renderer::TEXUSE_RENDERED_TEX);
    ASSERT_NE(tex[8], nullptr);
    // This entry carries its own table index as extra data, so a format taken from the table can
    // be traced back to its slot.
    EXPECT_EQ(tex[8]->GetExtraData(), 8u);
    EXPECT_EQ(tex[9], nullptr);
    EXPECT_EQ(tex[6], nullptr);
    // Collecting the used slots compares the whole table at once: a slot too many fails the test
    // just as a missing one does.
    std::vector<unsigned> targetEntries;
    for (unsigned i = 0; i < 22; i++)
        if (target[i])
            targetEntries.push_back(i);
    EXPECT_EQ(targetEntries, (std::vector<unsigned>{2, 5}));
    // Defaults: the first of R5G6B5, X1R5G5B5, X8R8G8B8, ... each table has.
    EXPECT_EQ(renderer->GetDefaultTextureFormatIndex(), 1u);
    // This target table has neither R5G6B5 nor X1R5G5B5, so the third candidate becomes its
    // default, while plain textures settle on the first.
    EXPECT_EQ(NiDX9TextureData::GetD3DFormat(*renderer->GetDefaultTextureFormat(NiDX9Renderer::TEXUSE_RENDERED_TEX)),
              D3DFMT_X8R8G8B8);
    ASSERT_NE(renderer->GetDefaultTextureData(0), nullptr);
    EXPECT_EQ(renderer->GetDefaultTextureData(0)->GetPixels()[0], 255);
    // The step texture: black then white.
    NiSourceTexture* step = renderer->GetStepTexture();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetWidth(), 2u);
    const auto* stepData = static_cast<NiDX9TextureData*>(step->GetRendererData());
    ASSERT_NE(stepData, nullptr);
    // The step texture is made in the default texture format, not in a format of its own.
    EXPECT_EQ(NiDX9TextureData::GetD3DFormat(stepData->GetPixelFormat()), D3DFMT_R5G6B5);
}

TEST_F(DX9Textures, PlainTexturesNeedAFormatOrTheRendererIsNotMade)
{
    // DXT1 is then the one format for plain textures, and Make gives null although the cube list
    // is untouched.
    Adapter().textureFormats = {D3DFMT_DXT1};
    EXPECT_EQ(Make(), nullptr);
}

TEST_F(DX9Textures, ClosestFormatFollowsThePreferenceLists)
{
    struct Case
    {
        Prefs prefs;
        // The expected format on the standard adapter, and on the same adapter after DXT3 is taken
        // away.
        D3DFORMAT all, noDxt3;
    };
    // Only the compressed layout with smooth alpha differs between the two columns: without DXT3
    // it falls back to the 16-bit A4R4G4B4. The requests that end on DXT1 or on uncompressed
    // formats are not affected.
    const Case cases[] = {
        {MakePrefs(Prefs::LAYOUT_DEFAULT, Prefs::ALPHAFMT_DEFAULT), D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8},
        {MakePrefs(Prefs::LAYOUT_COLOR_16, Prefs::ALPHAFMT_BINARY), D3DFMT_A1R5G5B5, D3DFMT_A1R5G5B5},
        {MakePrefs(Prefs::LAYOUT_COLOR_16, Prefs::ALPHAFMT_NONE), D3DFMT_R5G6B5, D3DFMT_R5G6B5},
        {MakePrefs(Prefs::LAYOUT_COMPRESSED, Prefs::ALPHAFMT_SMOOTH), D3DFMT_DXT3, D3DFMT_A4R4G4B4},
        {MakePrefs(Prefs::LAYOUT_PALETTE_8, Prefs::ALPHAFMT_NONE), D3DFMT_DXT1, D3DFMT_DXT1},
        {MakePrefs(Prefs::LAYOUT_COLOR_32, Prefs::ALPHAFMT_SMOOTH), D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8},
        {MakePrefs(Prefs::LAYOUT_BUMPMAP, Prefs::ALPHAFMT_NONE), D3DFMT_X8L8V8U8, D3DFMT_X8L8V8U8},
        {MakePrefs(Prefs::LAYOUT_SINGLE_8, Prefs::ALPHAFMT_SMOOTH), D3DFMT_A8, D3DFMT_A8},
        {MakePrefs(Prefs::LAYOUT_SINGLE_8, Prefs::ALPHAFMT_NONE), D3DFMT_L8, D3DFMT_L8},
        {MakePrefs(Prefs::LAYOUT_DOUBLE_64, Prefs::ALPHAFMT_NONE), D3DFMT_G32R32F, D3DFMT_G32R32F},
        {MakePrefs(Prefs::LAYOUT_FLOAT_128, Prefs::ALPHAFMT_NONE), D3DFMT_A32B32G32R32F, D3DFMT_A32B32G32R32F},
        // Alpha formats outside the lists find nothing; so do unknown layouts.
        {MakePrefs(Prefs::LAYOUT_COLOR_16, 7), D3DFMT_UNKNOWN, D3DFMT_UNKNOWN},
        {MakePrefs(15, Prefs::ALPHAFMT_NONE), D3DFMT_UNKNOWN, D3DFMT_UNKNOWN},
    };
    ASSERT_NE(Make(), nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(Closest(c.prefs), c.all) << c.prefs.m_ePixelLayout << "/" << c.prefs.m_eAlphaFmt;
    // The tables belong to the renderer that was made, so the second pass needs a fresh fixture,
    // with the format removed before the next Make.
    TearDown();
    SetUp();
    WithoutFormat(D3DFMT_DXT3);
    ASSERT_NE(Make(), nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(Closest(c.prefs), c.noDxt3) << c.prefs.m_ePixelLayout << "/" << c.prefs.m_eAlphaFmt;
}

TEST_F(DX9Textures, FormatsForPixelDataAreOnesTheConverterCanMake)
{
    ASSERT_NE(Make(), nullptr);
    const NiPixelFormat* const* table = renderer->GetTextureFormatTable(0);
    struct Case
    {
        const NiPixelFormat* source;
        Prefs prefs;
        D3DFORMAT expected;
    };
    // Differs from RGBA32 in its flags alone. The last case expects no format for it, so the
    // search must look at more than the channel layout.
    NiPixelFormat bigEndian = NiPixelFormat::RGBA32;
    bigEndian.SetFlags(0);
    // The preferences alone do not decide here, the source format does too. A compressed layout
    // leads to a DXT format in the closest-format test, but to X8R8G8B8 for an RGB24 source.
    const Case cases[] = {
        // The converter makes no DXT: compressed requests of colour images end on 32-bit colour.
        {&NiPixelFormat::RGB24, MakePrefs(Prefs::LAYOUT_COMPRESSED, 0), D3DFMT_X8R8G8B8},
        {&NiPixelFormat::RGB24, MakePrefs(Prefs::LAYOUT_COLOR_16, 0), D3DFMT_R5G6B5},
        // A compressed image stays compressed unless 16 or 32-bit colour is asked for.
        {&NiPixelFormat::DXT5, MakePrefs(Prefs::LAYOUT_DEFAULT, 2), D3DFMT_DXT5},
        {&NiPixelFormat::DXT5, MakePrefs(Prefs::LAYOUT_COLOR_32, 2), D3DFMT_A8R8G8B8},
        {&NiPixelFormat::RGBA32, MakePrefs(Prefs::LAYOUT_COLOR_16, 1), D3DFMT_A1R5G5B5},
        {&NiPixelFormat::RGBA32, MakePrefs(Prefs::LAYOUT_COLOR_32, 2), D3DFMT_A8R8G8B8},
        {&NiPixelFormat::BUMP16, MakePrefs(Prefs::LAYOUT_BUMPMAP, 0), D3DFMT_V8U8},
        {&bigEndian, MakePrefs(Prefs::LAYOUT_COLOR_32, 2), D3DFMT_UNKNOWN},
    };
    for (const Case& c : cases)
    {
        // The table is an argument of this static lookup, and null means that no entry suits the
        // source.
        const NiPixelFormat* f = NiDX9TextureData::FindFormatForPixelData(*c.source, c.prefs, table);
        EXPECT_EQ(f ? NiDX9TextureData::GetD3DFormat(*f) : D3DFMT_UNKNOWN, c.expected)
            << int(c.source->GetFormat()) << " layout " << c.prefs.m_ePixelLayout;
    }
}

TEST_F(DX9Textures, SizesTheDeviceCannotTakeShowTheErrorImage)
{
    struct Case
    {
        bool pow2Only, conditional;
        unsigned width, height;
        uint32_t layout;
        // True if the error image is expected in place of the given one; the format is then that
        // of the error image, whatever layout was asked for.
        bool replaced;
        D3DFORMAT format;
    };
    // The same 300 x 200 image is refused with POW2 alone, but taken with conditional support or
    // without the restriction. 256 x 128 passes under POW2, so sides may differ as long as each is
    // a power of two.
    const Case cases[] = {
        {true, false, 300, 200, Prefs::LAYOUT_COLOR_32, true, D3DFMT_R5G6B5},
        {true, true, 300, 200, Prefs::LAYOUT_COLOR_32, false, D3DFMT_A8R8G8B8},
        // Conditional support takes no compressed layout: it is made as 32-bit colour.
        {true, true, 300, 200, Prefs::LAYOUT_COMPRESSED, false, D3DFMT_A8R8G8B8},
        {false, false, 300, 200, Prefs::LAYOUT_COLOR_32, false, D3DFMT_A8R8G8B8},
        {true, false, 256, 128, Prefs::LAYOUT_COLOR_32, false, D3DFMT_A8R8G8B8},
        // Beyond the device's largest texture.
        {false, false, 16384, 4, Prefs::LAYOUT_COLOR_32, true, D3DFMT_R5G6B5},
    };
    for (const Case& c : cases)
    {
        // Starting over at the top of the pass also clears the caps that PowersOfTwoOnly added for
        // the case before. The fixture of the last pass is left for the framework to tear down.
        TearDown();
        SetUp();
        if (c.pow2Only)
            PowersOfTwoOnly(c.conditional);
        ASSERT_NE(Make(), nullptr);
        // Mipmaps are turned off because conditional support covers single-level textures only.
        // Creation is expected to succeed even for refused sizes: the error image stands in, and
        // IsReplacement is what tells the difference.
        NiSourceTexturePtr t = Texture(Image(c.width, c.height), MakePrefs(c.layout, 2, Prefs::MIPMAP_NO));
        ASSERT_NE(Data(t), nullptr);
        EXPECT_EQ(Data(t)->IsReplacement(), c.replaced) << c.width << "x" << c.height;
        EXPECT_EQ(NiDX9TextureData::GetD3DFormat(Data(t)->GetPixelFormat()), c.format) << c.width << "x" << c.height;
        if (c.replaced)
        {
            EXPECT_EQ(Data(t)->GetWidth(), 32u); // the error image
            EXPECT_FALSE(Data(t)->IsMipmapped());
        }
        t = nullptr;
    }
}

TEST_F(DX9Textures, SkipLevelsDropTheLargestLevels)
{
    ASSERT_NE(Make(), nullptr);
    struct Case
    {
        unsigned skip, width, levels;
        // The logged call lists its arguments in the order of the Direct3D method: width, height,
        // levels, usage, format, pool.
        std::string create;
        uint8_t top;
    };
    // Skipping 2 of 9 levels turns 256 into 128 and then 64 and leaves 7 levels, with the fill
    // 0x12 of source level 2 on top. An odd side is rounded up: 5 becomes 3 after one skip.
    const Case cases[] = {
        {2, 256, 9, "CreateTexture(64, 64, 7, 0x0, 21, 1)", 0x12},
        {0, 256, 9, "CreateTexture(256, 256, 9, 0x0, 21, 1)", 0x10},
        {1, 5, 3, "CreateTexture(3, 3, 2, 0x0, 21, 1)", 0x11},
        // One level: nothing to skip.
        {4, 1, 1, "CreateTexture(1, 1, 1, 0x0, 21, 1)", 0x10},
    };
    for (const Case& c : cases)
    {
        // The skip level is read when the texture data is made, so it has to be set before Texture
        // is called. The last case leaves it at 4, and TearDown sets it back to 0.
        renderer->SetMipmapSkipLevel(c.skip);
        // Drops the calls logged so far, so that the comparison below sees this texture's creation
        // alone.
        ClearLog();
        NiSourceTexturePtr t =
            Texture(Image(c.width, c.width, c.levels), MakePrefs(Prefs::LAYOUT_COLOR_32, 2, Prefs::MIPMAP_YES));
        EXPECT_EQ(Calls({"CreateTexture"}), (std::vector<std::string>{c.create}));
        ASSERT_NE(Data(t)->GetD3DTexture(), nullptr);
        // The skip is capped so that one level remains: with a request of 4 and a single level,
        // min(4, 0) gives 0.
        EXPECT_EQ(Data(t)->GetSkippedLevels(), std::min(c.skip, c.levels - 1));
        // Checks the contents as well as the sizes: a texture of the right size filled from the
        // wrong source level would fail here.
        EXPECT_EQ(FirstByte(Data(t)->GetD3DTexture(), 0), c.top) << c.skip;
    }
}

TEST_F(DX9Textures, MissingImagesAndNamesTheDeviceCannotLoadItself)
{
    ASSERT_NE(Make(), nullptr);
    NiSourceTexturePtr missing = NiSourceTexture::Create(NiFixedString("textures\\no-such-file.tga"),
                                                         MakePrefs(Prefs::LAYOUT_COLOR_32, 2), true);
    ASSERT_NE(missing, nullptr);
    // A missing file is no failure for the caller: creation succeeds and the texture shows the
    // 32-texel error image.
    ASSERT_TRUE(renderer->CreateSourceTextureRendererData(missing));
    EXPECT_TRUE(Data(missing)->IsReplacement());
    EXPECT_EQ(Data(missing)->GetWidth(), 32u);

    // Only .bmp, .tga and .dds load directly; other names are the converter's.
    NiDX9SourceTextureData* none = Data(missing);
    EXPECT_FALSE(NiDX9SourceTextureData::LoadTextureFile(none, "textures\\image.png", renderer, Prefs()));
    // The .dds ending is one that loads directly, so this call fails because the file is absent,
    // not because of its name.
    EXPECT_FALSE(NiDX9SourceTextureData::LoadTextureFile(none, "textures\\no-such-file.dds", renderer, Prefs()));
}

TEST_F(DX9Textures, DirectLoadsTakeTheFilesOwnFormat)
{
    ASSERT_NE(Make(), nullptr);
    // A 4 x 4 DXT1 DDS of one level.
    std::vector<uint8_t> dds(128 + 8, 0);
    // A DDS file is a 4-byte mark followed by a 124-byte header, 128 bytes in all; the 8 bytes
    // after it are the single DXT1 block that covers 4 x 4 texels.
    std::memcpy(dds.data(), "DDS ", 4);
    // Offsets count from the start of the file, mark included, so the header's first field is at
    // 4. The format expects little-endian values, which a plain copy gives on the platforms that
    // Direct3D 9 runs on.
    auto put = [&](size_t at, uint32_t v) { std::memcpy(dds.data() + at, &v, 4); };
    put(4, 124);
    put(8, 0x1007);
    put(12, 4);
    put(16, 4);
    // The pixel format block starts here with its own size; the DXT1 code follows at 84.
    put(76, 32);
    put(80, 4);
    std::memcpy(dds.data() + 84, "DXT1", 4);
    put(108, 0x1000);
    // The 2 x 2 image only provides a data object to load into. No call to the renderer is needed,
    // since with preloading on Create makes the data at once.
    NiSourceTexturePtr texture = NiSourceTexture::Create(Image(2, 2));
    NiDX9SourceTextureData* data = Data(texture);
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(NiDX9SourceTextureData::LoadTextureFromMemory(data, dds.data(), unsigned(dds.size()), renderer,
                                                              MakePrefs(Prefs::LAYOUT_COLOR_32, 2)));
    // The file's format wins over the 32-bit colour asked for, and the size and level count now
    // come from the file instead of the 2 x 2 image.
    EXPECT_EQ(NiDX9TextureData::GetD3DFormat(data->GetPixelFormat()), D3DFMT_DXT1);
    EXPECT_EQ(data->GetWidth(), 4u);
    EXPECT_EQ(data->GetLevels(), 1u);
    // A bump map asked for takes only bump formats; a file cut short is refused.
    EXPECT_FALSE(NiDX9SourceTextureData::LoadTextureFromMemory(data, dds.data(), unsigned(dds.size()), renderer,
                                                               MakePrefs(Prefs::LAYOUT_BUMPMAP, 0)));
    // With 135 of 136 bytes the only block is incomplete, so the length is checked against what
    // the header promises.
    EXPECT_FALSE(NiDX9SourceTextureData::LoadTextureFromMemory(data, dds.data(), unsigned(dds.size() - 1), renderer,
                                                               MakePrefs(Prefs::LAYOUT_COLOR_32, 2)));
}

// A volume DDS loads as a volume texture; its memory counts every slice of every level.
TEST_F(DX9Textures, DirectLoadsTakeVolumeFiles)
{
    ASSERT_NE(Make(), nullptr);
    const uint32_t width = 4, height = 4, depth = 2, levels = 2;
    std::vector<uint8_t> dds(128, 0);
    std::memcpy(dds.data(), "DDS ", 4);
    auto put = [&](size_t at, uint32_t v) { std::memcpy(dds.data() + at, &v, 4); };
    put(4, 124);
    put(8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000 | 0x800000); // caps, height, width, format, mipmaps, depth
    put(12, height);
    put(16, width);
    // The bytes of one row: 4 texels of 4 bytes make 16.
    put(20, width * 4);
    put(24, depth);
    put(28, levels);
    put(76, 32);
    put(80, 0x41); // RGB with alpha
    put(88, 32);
    // The four masks, red first and alpha last, describe the channel order of A8R8G8B8, the format
    // expected after loading.
    put(92, 0xFF0000);
    put(96, 0xFF00);
    put(100, 0xFF);
    put(104, 0xFF000000u);
    put(108, 0x1000 | 0x8 | 0x400000);
    put(112, 0x200000); // a volume
    // Level 0: 4 x 4 x 2 texels, level 1: 2 x 2 x 1.
    dds.resize(dds.size() + (width * height * depth + 2 * 2 * 1) * 4, 0x7F);
    NiSourceTexturePtr texture = NiSourceTexture::Create(Image(2, 2));
    NiDX9SourceTextureData* data = Data(texture);
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(NiDX9SourceTextureData::LoadTextureFromMemory(data, dds.data(), unsigned(dds.size()), renderer,
                                                              MakePrefs(Prefs::LAYOUT_COLOR_32, 2)));
    ASSERT_NE(data->GetD3DTexture(), nullptr);
    EXPECT_EQ(data->GetD3DTexture()->GetType(), D3DRTYPE_VOLUMETEXTURE);
    EXPECT_EQ(NiDX9TextureData::GetD3DFormat(data->GetPixelFormat()), D3DFMT_A8R8G8B8);
    EXPECT_EQ(data->GetWidth(), width);
    EXPECT_EQ(data->GetHeight(), height);
    EXPECT_EQ(data->GetLevels(), levels);
    // Expects 144 bytes. Counting one slice per level would give (16 + 4) x 4 = 80.
    EXPECT_EQ(data->GetTextureMemorySize(), (width * height * depth + 2 * 2 * 1) * 4);
}

TEST_F(DX9Textures, PersistentDataSmallerThanItsLevelsShowsTheErrorImage)
{
    ASSERT_NE(Make(), nullptr);
    struct Case
    {
        const NiPixelFormat* format;
        // The stride is the bytes per pixel, 0 for the block formats. The last number is the
        // memory set aside, which may be less than the level needs.
        unsigned stride, width, faceBytes;
        bool replaced;
    };
    // 8 x 8 texels of 4 bytes need 256 bytes, so 255 is too few. DXT1 takes 8 bytes for each 4 x 4
    // block: 8 x 8 is 4 blocks, 32 bytes. DXT5 takes 16 bytes a block: 16 x 16 is 16 blocks, 256
    // bytes.
    const Case cases[] = {
        {&NiPixelFormat::BGRA32, 4, 8, 8 * 8 * 4, false}, {&NiPixelFormat::BGRA32, 4, 8, 8 * 8 * 4 - 1, true},
        {&NiPixelFormat::DXT1, 0, 8, 32, false},          {&NiPixelFormat::DXT1, 0, 8, 16, true},
        {&NiPixelFormat::DXT5, 0, 16, 16 * 16, false},    {&NiPixelFormat::DXT5, 0, 16, 100, true},
    };
    for (const Case& c : cases)
    {
        NiDX9PersistentSrcTextureRendererData* persist = new NiDX9PersistentSrcTextureRendererData;
        ASSERT_TRUE(persist->AllocateData(1, 1, c.faceBytes));
        persist->SetLevel(0, c.width, c.width, 0);
        persist->SetPixelFormat(*c.format);
        persist->SetPixelStride(c.stride);
        // The texture has neither pixel data nor a file name, so the persistent data is its only
        // source.
        NiSourceTexturePtr t = new NiSourceTexture;
        t->SetPersistentRendererData(persist);
        t->SetFormatPreferences(MakePrefs(Prefs::LAYOUT_DEFAULT, 2));
        // Data that is too small does not make creation fail; the texture gets the error image
        // instead.
        ASSERT_TRUE(renderer->CreateSourceTextureRendererData(t));
        EXPECT_EQ(Data(t)->IsReplacement(), c.replaced) << int(c.format->GetFormat()) << " " << c.faceBytes;
        EXPECT_EQ(Data(t)->GetWidth(), c.replaced ? 32u : c.width);
    }
}

TEST_F(DX9Textures, CubeMapsMustBeSquarePowersOfTwo)
{
    ASSERT_NE(Make(), nullptr);
    struct Case
    {
        unsigned width, height;
        bool replaced;
    };
    // The adapter is left unrestricted here, so the refusal of 48 x 48 does not come from
    // PowersOfTwoOnly.
    for (const Case& c : {Case{64, 32, true}, Case{48, 48, true}, Case{32, 32, false}})
    {
        NiSourceCubeMapPtr cube = new NiSourceCubeMap;
        // A cube map needs six faces, each with its own copy of the filled level.
        cube->SetSourcePixelData(Image(c.width, c.height, 1, NiPixelFormat::RGBA32, 6));
        cube->SetFormatPreferences(MakePrefs(Prefs::LAYOUT_COLOR_32, 2, Prefs::MIPMAP_NO));
        ClearLog();
        ASSERT_TRUE(renderer->CreateSourceCubeMapRendererData(cube));
        auto* data = static_cast<NiDX9SourceCubeMapData*>(cube->GetRendererData());
        EXPECT_EQ(data->IsReplacement(), c.replaced) << c.width << "x" << c.height;
        // One cube texture per case: a refused size is noticed before anything is created for it,
        // and only the replacement is made.
        EXPECT_EQ(Calls({"CreateCubeTexture"}).size(), 1u);
        ASSERT_NE(data->GetD3DTexture(), nullptr);
        // The replacement is a cube texture too, so code that binds a cube map does not meet a
        // plain texture.
        EXPECT_EQ(data->GetD3DTexture()->GetType(), D3DRTYPE_CUBETEXTURE);
    }
}

TEST_F(DX9Textures, ChangedPixelDataIsUploadedAgain)
{
    ASSERT_NE(Make(), nullptr);
    const bool destroy = NiSourceTexture::GetDestroyAppDataFlag();
    // With the flag on, the renderer would take the pixel data away from a static texture after
    // the upload, and Update would have nothing to read. The flag is shared by all textures, so
    // the old value is put back at the end.
    NiSourceTexture::SetDestroyAppDataFlag(false);
    NiPixelDataPtr pixels = Image(4, 4);
    NiSourceTexturePtr t = Texture(pixels, MakePrefs(Prefs::LAYOUT_COLOR_32, 2, Prefs::MIPMAP_NO));
    ASSERT_NE(Data(t)->GetD3DTexture(), nullptr);
    EXPECT_EQ(FirstByte(Data(t)->GetD3DTexture(), 0), 0x10);
    // Writing to the memory does not change the revision, so the first Update below leaves the
    // device texture as it was.
    std::memset(pixels->GetPixels(), 0x55, pixels->GetSizeInBytes(0));
    Data(t)->Update();
    EXPECT_EQ(FirstByte(Data(t)->GetD3DTexture(), 0), 0x10); // same revision: nothing
    // This changes the revision, which Update compares with the one it uploaded last.
    pixels->MarkAsChanged();
    Data(t)->Update();
    EXPECT_EQ(FirstByte(Data(t)->GetD3DTexture(), 0), 0x55);
    // The uploaded revision is remembered, so a further Update without a change has nothing to do.
    EXPECT_EQ(Data(t)->GetSourceRevision(), pixels->GetRevisionID());
    NiSourceTexture::SetDestroyAppDataFlag(destroy);
}

TEST_F(DX9Textures, OnlyStaticTexturesLoseTheirPixelDataToTheRenderer)
{
    ASSERT_NE(Make(), nullptr);
    ASSERT_TRUE(NiSourceTexture::GetDestroyAppDataFlag());
    const bool preload = NiSourceTexture::GetUsePreloading();
    // With preloading on, Create would already make the renderer data, before SetStatic below has
    // its say.
    NiSourceTexture::SetUsePreloading(false);
    for (bool isStatic : {true, false})
    {
        SCOPED_TRACE(isStatic ? "static" : "changing");
        NiPixelDataPtr pixels = Image(4, 4);
        NiSourceTexturePtr t = NiSourceTexture::Create(pixels, MakePrefs(Prefs::LAYOUT_COLOR_32, 2, Prefs::MIPMAP_NO));
        ASSERT_NE(t, nullptr);
        t->SetStatic(isStatic);
        // The first draw makes the data through the texture manager.
        bool changed = false, mipmap = false, nonPow2 = false;
        // The data is made here at the first use, and the three flags are filled in by the call.
        ASSERT_NE(renderer->GetTextureManager()->PrepareTexture(t, changed, mipmap, nonPow2), nullptr);
        // A static texture gives up its reference after the upload, a changing one keeps it. The
        // local pointer holds the object in both cases.
        EXPECT_EQ(t->GetSourcePixelData() != nullptr, !isStatic);
        if (isStatic)
            continue;
        // A texture whose pixels change shows them at its next draw.
        std::memset(pixels->GetPixels(), 0x55, pixels->GetSizeInBytes(0));
        pixels->MarkAsChanged();
        // No Update is called by hand: preparing the texture for a draw notices the new revision
        // and uploads the pixels.
        ASSERT_NE(renderer->GetTextureManager()->PrepareTexture(t, changed, mipmap, nonPow2), nullptr);
        EXPECT_EQ(FirstByte(Data(t)->GetD3DTexture(), 0), 0x55);
    }
    NiSourceTexture::SetUsePreloading(preload);
}

TEST_F(DX9Textures, ScenesLoadPersistentDataInItsDirect3DFormWhileTheRendererLives)
{
    ASSERT_NE(Make(), nullptr);
    // The loader returns a plain new object, which the test has to delete itself.
    NiObject* made = NiStream::GetLoader("NiPersistentSrcTextureRendererData")();
    EXPECT_TRUE(NiIsKindOf(NiDX9PersistentSrcTextureRendererData, made));
    // The derived object still streams under the base name, so files do not depend on the renderer
    // that was alive when they were saved.
    EXPECT_STREQ(made->GetStreamableRTTI()->GetName(), "NiPersistentSrcTextureRendererData");
    delete made;
    // Releasing the renderer must also take back the loader it put in place, or scenes would still
    // get the Direct3D form.
    renderer = nullptr;
    made = NiStream::GetLoader("NiPersistentSrcTextureRendererData")();
    EXPECT_FALSE(NiIsKindOf(NiDX9PersistentSrcTextureRendererData, made));
    delete made;
}

TEST_F(DX9Textures, ExternalTexturesAreReadWhereTheSceneFoundThem)
{
    // A scene names its texture by the bare file name; the stream finds the file in the default
    // texture folder and keeps that path as the platform name, which is what gets opened.
    TempDir dir;
    // 18 bytes of header and 4 x 4 texels of 4 bytes.
    std::vector<uint8_t> tga(18 + 4 * 4 * 4, 0x80);
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 32, 0x28};
    std::memcpy(tga.data(), header, sizeof(header));
    dir.Write("maps/crate_a.tga", std::string(tga.begin(), tga.end()));
    {
        NiStream out;
        // Only the bare name is stored. The image lies in maps, not beside the scene, so it can be
        // found through the default path alone.
        out.InsertObject(NiSourceTexture::Create(NiFixedString("crate_a.tga"), MakePrefs(Prefs::LAYOUT_COLOR_32, 2)));
        ASSERT_TRUE(out.Save((dir.Path() / "crate.nif").string().c_str()));
    }
    const std::string oldDefault = NiSearchPath::GetDefaultPath();
    NiSearchPath::SetDefaultPath((dir.Path() / "maps").string().append("/").c_str());
    NiStream in;
    const bool loaded = in.Load((dir.Path() / "crate.nif").string().c_str());
    // Put back before the check on the load, so a failure cannot leave the temporary folder as the
    // default for later tests.
    NiSearchPath::SetDefaultPath(oldDefault.c_str());
    ASSERT_TRUE(loaded);
    NiSourceTexturePtr texture = NiDynamicCast(NiSourceTexture, in.GetObjectAt(0));
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->GetFilename(), "crate_a.tga");
    EXPECT_STRNE(texture->GetPlatformFilename(), "crate_a.tga");

    ASSERT_NE(Make(), nullptr);
    // The default path is the old one again by now, so the file can only be opened through the
    // platform name kept at loading.
    ASSERT_TRUE(renderer->CreateSourceTextureRendererData(texture));
    EXPECT_FALSE(Data(texture)->IsReplacement());
    EXPECT_EQ(Data(texture)->GetWidth(), 4u);
}

} // namespace
