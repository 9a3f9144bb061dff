// Pixel data utilities of the render layer (mipmap dropping, halving, channel masks and
// expansion) and the texel reads of Direct3D textures on the recording null device.
#include "client/render/D3DTextureRead.h"
#include "client/render/TextureUtil.h"
#include "client/util/Assert.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturePalette.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/EngineReportsTest.h"
#include "platform/d3d9/D3D9Extras.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Pixel i of a level holds i + 1000 * level (32-bit formats).
NiPixelData* TextureUtilNumbered(unsigned int width, unsigned int height, unsigned int levels)
{
    // A level count of 0 asks for the full chain. The object is returned without an owner, so
    // callers put it straight into a smart pointer.
    NiPixelData* data = new NiPixelData(width, height, NiPixelFormat::RGBA32, levels);
    for (unsigned int level = 0; level < data->GetNumMipmapLevels(); level++)
    {
        uint32_t* p = reinterpret_cast<uint32_t*>(data->GetPixels(level));
        const unsigned int count = data->GetWidth(level) * data->GetHeight(level);
        // For example, pixel 3 of level 2 holds 2003, so a pixel taken from the wrong place or
        // level shows up as a wrong number.
        for (unsigned int i = 0; i < count; i++)
            p[i] = i + 1000u * level;
    }
    return data;
}

// Reads one 32-bit pixel. Rows are taken as tightly packed at the width of the level asked for:
// (4, 8) in a level 64 wide is at byte (8 * 64 + 4) * 4 = 2064.
uint32_t TextureUtilPixel(const NiPixelData& data, unsigned int x, unsigned int y, unsigned int level = 0)
{
    uint32_t v;
    // Copied rather than read through a cast pointer, so neither alignment nor the type of the
    // buffer matters.
    std::memcpy(&v, data.GetPixels(level) + (size_t(y) * data.GetWidth(level) + x) * 4, 4);
    return v;
}

// The base class supplies m_reports, the list of reported assertions that the tests compare.
class TextureUtil : public EngineReportsTest
{};
} // namespace

TEST_F(TextureUtil, DroppingLevelsKeepsTheLowerChain)
{
    // 256 down to 1 makes 9 levels. Dropping 2 leaves 7, the first of them 256 / 4 = 64 pixels
    // wide.
    NiPixelDataPtr source = TextureUtilNumbered(256, 256, 9);
    NiPixelDataPtr dropped = DropMipmapLevels(source, 2);
    // The result is a new object and the source stays intact, which the comparison of levels below
    // relies on.
    ASSERT_NE(dropped.operator NiPixelData*(), source.operator NiPixelData*());
    EXPECT_EQ(dropped->GetWidth(0), 64u);
    EXPECT_EQ(dropped->GetHeight(0), 64u);
    EXPECT_EQ(dropped->GetNumMipmapLevels(), 7u);
    for (unsigned int level = 0; level < 7; level++)
    {
        // Asserted before the comparison, because memcmp reads this many bytes from both buffers.
        ASSERT_EQ(dropped->GetSizeInBytes(level), source->GetSizeInBytes(level + 2)) << level;
        EXPECT_EQ(std::memcmp(dropped->GetPixels(level), source->GetPixels(level + 2), dropped->GetSizeInBytes(level)),
                  0)
            << level;
    }
    // With nothing to drop the source itself comes back, not a copy.
    EXPECT_EQ(DropMipmapLevels(source, 0), source.operator NiPixelData*());
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(TextureUtil, DroppingFromOneLevelPointSamples)
{
    // Without a lower level to fall back on, the image is shrunk by taking every fourth pixel: (3,
    // 5) comes from (12, 20), which holds 20 * 64 + 12 = 1292. An average of the block would give
    // another number.
    NiPixelDataPtr source = TextureUtilNumbered(64, 64, 1);
    NiPixelDataPtr dropped = DropMipmapLevels(source, 2);
    ASSERT_EQ(dropped->GetWidth(0), 16u);
    EXPECT_EQ(dropped->GetHeight(0), 16u);
    EXPECT_EQ(dropped->GetNumMipmapLevels(), 1u);
    // Both steps divide 15, so the last row and the last column are among the pixels checked.
    for (unsigned int y = 0; y < 16; y += 5)
        for (unsigned int x = 0; x < 16; x += 3)
            EXPECT_EQ(TextureUtilPixel(*dropped, x, y), TextureUtilPixel(*source, 4 * x, 4 * y)) << x << "," << y;

    // DXT5 stores blocks of 4 x 4 pixels, so single pixels cannot be picked out of it by address.
    NiPixelDataPtr dxt = new NiPixelData(64, 64, NiPixelFormat::DXT5, 1);
    EXPECT_EQ(DropMipmapLevels(dxt, 2), dxt.operator NiPixelData*()) << "a compressed single level stays";
    EXPECT_EQ(DropMipmapLevels(nullptr, 2), nullptr);
    // The null source is the sole report: keeping a compressed image raises none.
    EXPECT_EQ(m_reports, (std::vector<std::string>{"srcPixelData"}));
}

TEST_F(TextureUtil, AnImageNarrowerThanItsChainKeepsItsLevels)
{
    // 256 x 4 with its full chain of 9 levels: dropping 3 would leave a height of 0.
    NiPixelDataPtr source = TextureUtilNumbered(256, 4, 0);
    // The chain follows the longer side: 256 takes 9 levels, while the height reaches 1 at level 2
    // and stays there. A height of 4 shifted right by 3 would be 0, so the source is returned
    // whole.
    ASSERT_EQ(source->GetNumMipmapLevels(), 9u);
    EXPECT_EQ(DropMipmapLevels(source, 3), source.operator NiPixelData*());
    EXPECT_TRUE(m_reports.empty()) << "a debug line, no dialog";
}

TEST_F(TextureUtil, HalvingAveragesOrPicks)
{
    // Both sides are odd. Halving rounds down to 2 x 1, so the last column and the last row do not
    // reach the result.
    NiPixelDataPtr source = new NiPixelData(5, 3, NiPixelFormat::RGBA32, 1);
    uint32_t* p = reinterpret_cast<uint32_t*>(source->GetPixels());
    for (unsigned int i = 0; i < 15; i++)
        p[i] = 0x04040404u * (i + 1); // every byte i + 1, times 4
    // Halving hands its new image back through this pointer. Each result is moved into a smart
    // pointer before the next call overwrites it.
    NiPixelData* raw = nullptr;
    HalvePixelData(source, raw, true);
    NiPixelDataPtr averaged = raw;
    ASSERT_EQ(averaged->GetWidth(), 2u);
    EXPECT_EQ(averaged->GetHeight(), 1u);
    // Pixel (0, 0) averages pixels 0, 1, 5 and 6: bytes (4 + 8 + 24 + 28) / 4 = 16.
    EXPECT_EQ(TextureUtilPixel(*averaged, 0, 0), 0x10101010u);
    HalvePixelData(source, raw, false);
    NiPixelDataPtr picked = raw;
    // Without averaging, the top left pixel of each 2 x 2 block is taken: (1, 0) comes from (2,
    // 0), which is index 2.
    EXPECT_EQ(TextureUtilPixel(*picked, 1, 0), p[2]);

    // Half of a height of 1 would be 0, so such an image keeps its size.
    NiPixelDataPtr line = new NiPixelData(7, 1, NiPixelFormat::RGBA32, 1);
    HalvePixelData(line, raw, true);
    NiPixelDataPtr copy = raw;
    EXPECT_EQ(copy->GetWidth(), 7u) << "a one-pixel-high image is copied";

    struct
    {
        // Each byte is averaged on its own and rounded down: 0xFF with three zeros gives 255 / 4 =
        // 63, or 0x3F. The row of all ones has byte sums of 1020, which must not spill into the
        // neighbouring channel.
        uint32_t a, b, c, d, mean;
    } means[] = {{0, 0, 0, 0, 0},
                 {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
                 {0xFF000000, 0, 0, 0, 0x3F000000},
                 {0x01020304, 0x01020304, 0x03040506, 0x03040506, 0x02030405}};
    for (const auto& m : means)
        EXPECT_EQ(AverageColor4(m.a, m.b, m.c, m.d), m.mean) << std::hex << m.a;
}

TEST_F(TextureUtil, ChannelMasksAndExpansion)
{
    // Green occupies the 6 bits from bit 5 to bit 10.
    EXPECT_EQ(NiPixelFormat::BGR565.GetMask(NiPixelFormat::COMP_GREEN), 0x07E0u);
    const PixelChannelLayout bgr565(NiPixelFormat::BGR565);
    const PixelChannelLayout bgra5551(NiPixelFormat::BGRA5551);
    const PixelChannelLayout rgba32(NiPixelFormat::RGBA32);
    // Lets each row of the table name the expander it tests.
    typedef uint8_t (*Expand)(uint32_t, const PixelChannelLayout&);
    // The channel indexes the layout's shifts and masks: 0 red, 1 green, 2 blue, 3 alpha. The
    // expected bytes are those of repeating the top bits below the field: 5-bit 16 gives 128 + 4 =
    // 132, 6-bit 32 gives 128 + 2 = 130. A channel without bits gives 0.
    struct
    {
        const char* what;
        const PixelChannelLayout& layout;
        int channel;
        Expand expand;
        uint32_t value;
        uint8_t expanded;
    } cases[] = {
        {"5-bit red 31", bgr565, 0, ExpandRedChannel, 31, 255},
        {"5-bit red 16", bgr565, 0, ExpandRedChannel, 16, 132},
        {"5-bit red 0", bgr565, 0, ExpandRedChannel, 0, 0},
        {"6-bit green 63", bgr565, 1, ExpandGreenChannel, 63, 255},
        {"6-bit green 32", bgr565, 1, ExpandGreenChannel, 32, 130},
        {"5-bit blue 1", bgr565, 2, ExpandBlueChannel, 1, 8},
        {"no alpha bits", bgr565, 3, ExpandAlphaChannel, 1, 0},
        {"1-bit alpha set", bgra5551, 3, ExpandAlphaChannel, 1, 255},
        {"1-bit alpha clear", bgra5551, 3, ExpandAlphaChannel, 0, 0},
        {"8-bit blue", rgba32, 2, ExpandBlueChannel, 0x5A, 0x5A},
    };
    for (const auto& c : cases)
    {
        // Puts the value into its channel's bits. Where the format lacks the channel the mask is
        // 0, and so is the pixel.
        const uint32_t pixel = (c.value << c.layout.shifts[c.channel]) & c.layout.masks[c.channel];
        // The bits outside the channel are all set, so an expander that let its neighbours through
        // would give a wrong byte.
        EXPECT_EQ(c.expand(pixel | ~c.layout.masks[c.channel], c.layout), c.expanded) << c.what;
    }
}

TEST_F(TextureUtil, PixelAlphaByFormat)
{
    // X8R8G8B8 answers its top byte just as A8R8G8B8 does. One alpha bit gives 0 or 255, and four
    // bits are multiplied by 17, so 8 becomes 136. The compressed formats and R5G6B5 count as
    // opaque.
    struct
    {
        uint32_t bits;
        D3DFORMAT format;
        uint8_t alpha;
    } cases[] = {
        {0x12345678, D3DFMT_A8R8G8B8, 0x12},
        {0x12345678, D3DFMT_X8R8G8B8, 0x12},
        {0xFE345678, D3DFMT_A8B8G8R8, 0xFE},
        {0x8000, D3DFMT_A1R5G5B5, 255},
        {0x7FFF, D3DFMT_A1R5G5B5, 0},
        {0x8FFF, D3DFMT_A4R4G4B4, 136},
        {0xF000, D3DFMT_A4R4G4B4, 255},
        {0, D3DFMT_DXT1, 255},
        {0, D3DFMT_DXT5, 255},
        {0, D3DFMT_R5G6B5, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPixelAlpha(&c.bits, c.format), c.alpha) << c.format << " " << std::hex << c.bits;
    EXPECT_TRUE(m_reports.empty()) << "format misses go to the debug output";
}

TEST_F(TextureUtil, TexelCoordinatesWrap)
{
    EXPECT_EQ(TexelIndexAtCoordinate(1.25f, 256), TexelIndexAtCoordinate(0.25f, 256));
    // The fraction is scaled by the size less one: 0.999 * 255 = 254.7 gives 254, where a factor
    // of 256 would give 255.
    EXPECT_EQ(TexelIndexAtCoordinate(0.999f, 256), 254u);
    EXPECT_EQ(TexelIndexAtCoordinate(-0.25f, 256), TexelIndexAtCoordinate(0.75f, 256));
    EXPECT_EQ(TexelIndexAtCoordinate(0.0f, 256), 0u);
    // A size of 0 has no last texel, so it answers index 0.
    EXPECT_EQ(TexelIndexAtCoordinate(0.5f, 0), 0u);
    // A geometry without a texturing property answers opaque.
    NiTriShapePtr shape = new NiTriShape(new NiTriShapeData(0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr));
    EXPECT_EQ(GetGeometryAlphaAtUV(0.5f, 0.5f, shape), 255);
    EXPECT_EQ(GetGeometryAlphaAtUV(0.5f, 0.5f, nullptr), 255);
}

TEST_F(TextureUtil, TexelReadsOnTheNullDevice)
{
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 64;
    pp.BackBufferHeight = 64;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.Windowed = TRUE;
    IDirect3DDevice9* device = D3D9CreateNullDevice(pp);
    ASSERT_NE(device, nullptr);
    // The two readers differ on X8R8G8B8: the pixel read answers all ones whatever was stored,
    // while the alpha read gives the stored top byte, 0x12. R5G6B5 answers pixel 0 and opaque
    // alpha.
    struct
    {
        D3DFORMAT format;
        uint32_t pixel;
        uint8_t alpha;
    } cases[] = {{D3DFMT_A8R8G8B8, 0x80FF0000u, 0x80}, {D3DFMT_X8R8G8B8, 0xFFFFFFFFu, 0x12}, {D3DFMT_R5G6B5, 0u, 255}};
    for (const auto& c : cases)
    {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(device->CreateTexture(8, 4, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // The value written is 4 bytes wide, so the 16-bit format is left out.
        if (c.format != D3DFMT_R5G6B5)
        {
            uint32_t value = c.format == D3DFMT_A8R8G8B8 ? 0x80FF0000u : 0x12345678u;
            // Column 5 of row 2. The row step is the pitch reported by the lock, since a device
            // may make rows longer than width times 4.
            std::memcpy(static_cast<char*>(locked.pBits) + 2 * locked.Pitch + 5 * 4, &value, 4);
        }
        texture->UnlockRect(0);
        EXPECT_EQ(ReadD3DTexturePixel(texture, 4, 5, 2), c.pixel) << c.format;
        EXPECT_EQ(ReadD3DTextureAlpha(texture, 4, 5, 2), c.alpha) << c.format;
        // The level is 8 wide, so column 8 is the first one outside. It reads as opaque.
        EXPECT_EQ(ReadD3DTextureAlpha(texture, 4, 8, 0), 255) << "outside the level: " << c.format;
        texture->Release();
    }
    EXPECT_EQ(ReadD3DTextureAlpha(nullptr, 4, 0, 0), 255);
    // Without a texture the pixel read answers 255, that is 0x000000FF, and not the all ones of
    // X8R8G8B8.
    EXPECT_EQ(ReadD3DTexturePixel(nullptr, 4, 0, 0), 255u);
    // Of all the reads in this test, just one raises a report.
    EXPECT_EQ(m_reports, (std::vector<std::string>{"false"}));
    device->Release();
}

namespace
{
// The value of a 16-bit float (normal numbers and zero).
float TextureUtilHalfValue(uint16_t half)
{
    // A half has 1 sign bit, 5 exponent bits with a bias of 15, and 10 mantissa bits. 0x5640 has
    // exponent 21 and mantissa 576 / 1024, so it is 1.5625 * 64 = 100.
    const int exponent = (half >> 10) & 0x1F;
    const float mantissa = static_cast<float>(half & 0x3FF) / 1024.0f;
    // Exponent 0 has no implied leading 1 and a fixed factor of 2 to the power -14, which is the
    // division by 16384. Zero comes out of this branch too.
    const float magnitude = exponent == 0 ? mantissa / 16384.0f : std::ldexp(1.0f + mantissa, exponent - 15);
    return (half & 0x8000) ? -magnitude : magnitude;
}
} // namespace

TEST_F(TextureUtil, HighRangePixelsCarryTheirBrightnessInAlpha)
{
    struct Case
    {
        const char* name;
        uint8_t r, g, b, a;
        // The factor grows evenly from 1 at alpha 1 to 1 + 100 at alpha 255: alpha 128 gives 1 +
        // 100 * 127 / 254 = 51.
        float scale; // of range 100
    } cases[] = {
        {"alpha 1 keeps the colour", 255, 0, 51, 1, 1.0f},
        {"alpha 255 brightens by the whole range", 255, 102, 0, 255, 101.0f},
        {"alpha 128 brightens by half the range", 255, 51, 255, 128, 51.0f},
    };
    const NiPixelFormat& format = NiPixelFormat::RGBA32;
    NiPixelData* source = new NiPixelData(2, 2, format, 2);
    // Holds a reference to the source for the whole test, as the raw pointer does not.
    NiPixelDataPtr keep = source;
    for (unsigned int level = 0; level < 2; level++)
        for (unsigned int i = 0; i < source->GetWidth(level) * source->GetHeight(level); i++)
        {
            // Level 0 takes the cases 0, 1, 2, 0 and the single pixel of level 1 takes case 1, so
            // a level 1 filled from the start of level 0 would be noticed. The checking loop must
            // use the same formula.
            const Case& c = cases[(i + level) % 3];
            // The channels are placed by the format's own shifts, so the test does not assume
            // their order within the word.
            const uint32_t pixel = (uint32_t(c.r) << format.GetShift(NiPixelFormat::COMP_RED)) |
                                   (uint32_t(c.g) << format.GetShift(NiPixelFormat::COMP_GREEN)) |
                                   (uint32_t(c.b) << format.GetShift(NiPixelFormat::COMP_BLUE)) |
                                   (uint32_t(c.a) << format.GetShift(NiPixelFormat::COMP_ALPHA));
            std::memcpy(source->GetPixels(level) + i * 4, &pixel, 4);
        }
    NiPixelDataPtr hdr = CreateHdrPixelData(source, 100);
    ASSERT_NE(hdr, nullptr);
    EXPECT_EQ(hdr->GetPixelFormat(), NiPixelFormat::RGBA64);
    ASSERT_EQ(hdr->GetNumMipmapLevels(), 2u);
    EXPECT_EQ(hdr->GetWidth(1), 1u);
    for (unsigned int level = 0; level < 2; level++)
        for (unsigned int i = 0; i < hdr->GetWidth(level) * hdr->GetHeight(level); i++)
        {
            const Case& c = cases[(i + level) % 3];
            SCOPED_TRACE(c.name);
            const uint8_t channels[4] = {c.r, c.g, c.b, c.a};
            for (int k = 0; k < 4; k++)
            {
                uint16_t half = 0;
                // RGBA64 has 8 bytes a pixel, one half per channel in the order red, green, blue,
                // alpha.
                std::memcpy(&half, hdr->GetPixels(level) + i * 8 + k * 2, 2);
                // Alpha is scaled like the colours. Green 102 with alpha 255 should give 0.4 * 101
                // = 40.4.
                const float expected = channels[k] / 255.0f * c.scale;
                // A half's steps are at most 1/1024 of its value, so 1/512 leaves room for
                // rounding. The small constant serves channels of 0, where the relative part
                // vanishes.
                EXPECT_NEAR(TextureUtilHalfValue(half), expected, expected / 512.0f + 1e-6f)
                    << level << " " << i << " " << k;
            }
        }

    // Pixels of another size than 32 bits are not read as 32-bit words.
    NiPixelDataPtr rgb = new NiPixelData(4, 4, NiPixelFormat::RGB24, 1);
    EXPECT_EQ(CreateHdrPixelData(rgb, 100), nullptr);
    EXPECT_EQ(CreateHdrPixelData(nullptr, 100), nullptr);
}

TEST_F(TextureUtil, LightingCubeMapsGoToEveryTexturedObjectAndHighRangeBasesAreConverted)
{
    NiNodePtr root = new NiNode;
    // Attaches a shape with its own base texture and with alpha blending on. It returns the
    // texturing property, which stays alive through the shape held by root.
    auto textured = [&](const char* name, const char* baseFile) {
        // The cast picks the constructor that takes geometry data. No data is needed, since the
        // test looks at properties alone.
        NiTriShape* shape = new NiTriShape(static_cast<NiTriShapeData*>(nullptr));
        shape->SetName(name);
        NiPixelData* pixels = new NiPixelData(2, 2, NiPixelFormat::RGBA32, 1);
        std::memset(pixels->GetPixels(), 0xFF, pixels->GetSizeInBytes());
        NiSourceTexture* base = NiSourceTexture::Create(pixels);
        base->SetFilename(NiFixedString(baseFile));
        NiTexturingProperty* property = new NiTexturingProperty;
        property->SetBaseTexture(base);
        shape->AttachProperty(property);
        NiAlphaProperty* alpha = new NiAlphaProperty;
        // Blending starts switched on everywhere, so that switching it off for the converted
        // object can be seen.
        alpha->SetAlphaBlending(true);
        shape->AttachProperty(alpha);
        root->AttachChild(shape);
        return property;
    };
    NiTexturingProperty* sky = textured("skydome_day", "sky_hdr100.tga");
    NiTexturingProperty* wall = textured("wall", "wall_plain.tga");
    NiTexturingProperty* short_ = textured("short", "a_hdr1.tga"); // too short a name to convert
    NiSourceTexturePtr held = NiSourceTexture::Create(new NiPixelData(2, 2, NiPixelFormat::RGBA32, 1));
    // Slot 4 of the wall is filled beforehand with another texture, set 0 and bilinear filtering.
    // All three differ from what a new map would get, so the check can tell an updated map from a
    // replaced one.
    wall->SetShaderMap(4, new NiTexturingProperty::ShaderMap(held, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                             NiTexturingProperty::FILTER_BILERP, 7));
    root->AttachChild(new NiNode); // nothing to texture
    NiSourceTexturePtr specular = NiSourceTexture::Create(new NiPixelData(2, 2, NiPixelFormat::RGBA32, 1));
    NiSourceTexturePtr diffuse = NiSourceTexture::Create(new NiPixelData(2, 2, NiPixelFormat::RGBA32, 1));
    NiPointer<NiDefaultTexturePalette> palette = new NiDefaultTexturePalette;

    ApplyLightingCubeMaps(root, palette, specular, diffuse);

    // Slot 4 takes the diffuse map and slot 5 the specular one. A new map uses the set of its
    // slot's number; the wall's existing map takes the new texture but stays on set 0.
    struct Case
    {
        const char* name;
        NiTexturingProperty* property;
        unsigned int slot;
        NiTexture* texture;
        unsigned int set;
        int filter;
    } cases[] = {
        {"a new diffuse map on set 4", sky, 4, diffuse, 4, NiTexturingProperty::FILTER_NEAREST},
        {"a new specular map on set 5", sky, 5, specular, 5, NiTexturingProperty::FILTER_NEAREST},
        {"an existing map keeps its set and filters trilinearly", wall, 4, diffuse, 0,
         NiTexturingProperty::FILTER_TRILERP},
        {"the other property gets its maps too", short_, 5, specular, 5, NiTexturingProperty::FILTER_NEAREST},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NiTexturingProperty::ShaderMap* map = c.property->GetShaderMap(c.slot);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetTexture(), c.texture);
        EXPECT_EQ(map->GetTextureIndex(), c.set);
        EXPECT_EQ(static_cast<int>(map->GetFilterMode()), c.filter);
    }

    // The high-range base: converted, named without its extension, shared through the palette.
    NiSourceTexture* converted = NiDynamicCast(NiSourceTexture, sky->GetBaseTexture());
    ASSERT_NE(converted, nullptr);
    ASSERT_NE(converted->GetSourcePixelData(), nullptr);
    // The 16-bit format shows that the base was replaced by its high-range conversion.
    EXPECT_EQ(converted->GetSourcePixelData()->GetPixelFormat(), NiPixelFormat::RGBA64);
    EXPECT_EQ(palette->GetTexture("sky_hdr100", nullptr), converted);
    // Children keep the order in which they were attached, so index 0 is the sky and index 1 the
    // wall.
    NiAlphaProperty* skyAlpha = static_cast<NiAlphaProperty*>(root->GetAt(0)->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(skyAlpha, nullptr);
    EXPECT_FALSE(skyAlpha->GetAlphaBlending());
    // Plain bases stay as they are.
    for (NiTexturingProperty* plain : {wall, short_})
    {
        ASSERT_NE(NiDynamicCast(NiSourceTexture, plain->GetBaseTexture()), nullptr);
        EXPECT_EQ(NiDynamicCast(NiSourceTexture, plain->GetBaseTexture())->GetSourcePixelData()->GetPixelFormat(),
                  NiPixelFormat::RGBA32);
    }
    // The wall's base was not converted, so its blending is untouched.
    EXPECT_TRUE(static_cast<NiAlphaProperty*>(root->GetAt(1)->GetProperty(NiProperty::ALPHA))->GetAlphaBlending());
}

// A palette that also searches every loaded texture by file name finds the base itself under
// its shortened name: the base is still converted, and a second object of the same base file
// takes the converted texture from the palette.
TEST_F(TextureUtil, AHighRangeBaseIsConvertedThroughAPaletteThatSearchesEveryTexture)
{
    NiPointer<NiDefaultTexturePalette> palette = new NiDefaultTexturePalette(true);
    NiNodePtr root = new NiNode;
    std::vector<NiTexturingProperty*> properties;
    // Each object gets a base texture of its own with the same file name. If both end up with one
    // texture, it can only have come through the palette.
    for (int i = 0; i < 2; i++)
    {
        NiTriShape* shape = new NiTriShape(static_cast<NiTriShapeData*>(nullptr));
        NiPixelData* pixels = new NiPixelData(2, 2, NiPixelFormat::RGBA32, 1);
        std::memset(pixels->GetPixels(), 0x80, pixels->GetSizeInBytes());
        NiSourceTexture* base = NiSourceTexture::Create(pixels);
        base->SetFilename(NiFixedString("glow_hdr050.tga"));
        NiTexturingProperty* property = new NiTexturingProperty;
        property->SetBaseTexture(base);
        shape->AttachProperty(property);
        root->AttachChild(shape);
        properties.push_back(property);
    }
    NiSourceTexturePtr cube = NiSourceTexture::Create(new NiPixelData(2, 2, NiPixelFormat::RGBA32, 1));
    // One cube map serves as both specular and diffuse, as this test looks at the bases alone.
    ApplyLightingCubeMaps(root, palette, cube, cube);
    NiSourceTexture* converted = NiDynamicCast(NiSourceTexture, properties[0]->GetBaseTexture());
    ASSERT_NE(converted, nullptr);
    ASSERT_NE(converted->GetSourcePixelData(), nullptr);
    // Had the palette's answer, the unconverted base, been taken as the finished texture, the
    // format would still be RGBA32.
    EXPECT_EQ(converted->GetSourcePixelData()->GetPixelFormat(), NiPixelFormat::RGBA64);
    // Compares the objects themselves: a second conversion with equal pixels would fail here.
    EXPECT_EQ(properties[1]->GetBaseTexture(), converted);
}
