/*
 * Starts and stops the engine with the client's texture settings, shrinks and converts pixel
 * images in memory, and reads single texels back from Direct3D textures. Image work builds new
 * pixel data from level 0 or from a whole level chain, and the HDR path expands the packed
 * channels into half floats before the result replaces a base texture. Texel reads go from a
 * geometry or texture through its renderer data to a locked level 0, and answer with fixed
 * fallback values when that is not possible. The lighting pass at the end walks a scene tree,
 * fills the cube map slots and starts the HDR conversion by file name.
 */
#include "client/render/TextureUtil.h"

#include "client/render/D3DTextureRead.h"

#include "client/render/ImageConverter.h"
#include "client/render/RenderHelpers.h"
#include "client/util/Assert.h"
#include "client/util/MathUtil.h"
#include "client/util/DataPath.h"
#include "client/util/StringUtil.h"
#include "engine/dx9/NiDX9TextureData.h"
#include "engine/main/NiImageConverter.h"
#include "engine/system/NiStaticDataManager.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTexture.h"
#include "engine/main/NiTexturePalette.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriBasedGeom.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

void StartUpEngine()
{
    NiStartUpEngine();
    // The engine is started first, so that these settings are made on a running engine and hold
    // for every texture made afterwards.
    NiImageConverter::SetImageConverter(new CImageConverter);
    NiTexture::SetMipmapByDefault(false);
    // The engine may drop a source texture's pixels once the renderer has its own copy, so code
    // asking for them later must be ready to get none.
    NiSourceTexture::SetDestroyAppDataFlag(true);
    NiSourceTexture::SetUsePreloading(true);
}

// The reverse order of the start: the client's converter is taken away while the engine is still
// up.
void ShutDownEngine()
{
    NiImageConverter::SetImageConverter(nullptr);
    NiShutDownEngine();
}

namespace
{
// A copy of the whole of level 0, as one level and one face.
NiPixelData* TextureUtilCopyLevel0(const NiPixelData& src)
{
    NiPixelData* out = new NiPixelData(src.GetWidth(0), src.GetHeight(0), src.GetPixelFormat(), 1, 1);
    const size_t bytes = src.GetSizeInBytes(0);
    // Copies only when both levels have the same size in bytes, so neither buffer is overrun.
    if (out->IsValid() && out->GetSizeInBytes(0) == bytes)
        std::memcpy(out->GetPixels(0), src.GetPixels(0), bytes);
    return out;
}
} // namespace

// Gives a new image of half the width and height, by averaging or by taking one texel in four. The
// source is never changed, and the new image belongs to the caller. The result is null only for a
// null source.
void HalvePixelData(const NiPixelData* srcPixelData, NiPixelData*& out, bool average)
{
    KASSERT(srcPixelData);
    out = nullptr;
    if (!srcPixelData)
        return;
    const NiPixelData& src = *srcPixelData;
    const NiPixelFormat& format = src.GetPixelFormat();
    const unsigned int width = src.GetWidth(0);
    const unsigned int height = src.GetHeight(0);
    // A side of 1 would halve to 0, and pixels below one byte or in compressed blocks cannot be
    // addressed singly, so these come back as a full-size copy of level 0.
    if (width == 1 || height == 1 || format.GetBitsPerPixel() < 8 || format.IsCompressed())
    {
        out = TextureUtilCopyLevel0(src);
        return;
    }
    // An odd side rounds down: 5 by 5 gives 2 by 2, and the last row and column are not read.
    const unsigned int halfWidth = width / 2;
    const unsigned int halfHeight = height / 2;
    out = new NiPixelData(halfWidth, halfHeight, format, 1, 1);
    if (!out->IsValid())
        return;
    const unsigned int bytes = format.GetBitsPerPixel() / 8u;
    const unsigned char* in = src.GetPixels(0);
    unsigned char* to = out->GetPixels(0);
    for (unsigned int j = 0; j < halfHeight; j++)
    {
        for (unsigned int i = 0; i < halfWidth; i++)
        {
            // Points at the top left texel of the 2 by 2 block, with rows taken as packed. At
            // width 8 and 4 bytes a pixel, target (1, 1) reads from byte (2 * 8 + 2) * 4 = 72 and
            // is written at byte (4 + 1) * 4 = 20.
            const unsigned char* p = in + (size_t(2 * j) * width + 2 * i) * bytes;
            unsigned char* q = to + (size_t(j) * halfWidth + i) * bytes;
            // Averaging works on four separate bytes, so other pixel sizes take the top left texel
            // even when it is asked for.
            if (average && bytes == 4)
            {
                uint32_t c[4];
                std::memcpy(&c[0], p, 4);
                std::memcpy(&c[1], p + 4, 4);
                std::memcpy(&c[2], p + size_t(width) * 4, 4);
                std::memcpy(&c[3], p + size_t(width) * 4 + 4, 4);
                const uint32_t mean = AverageColor4(c[0], c[1], c[2], c[3]);
                std::memcpy(q, &mean, 4);
            }
            else
                std::memcpy(q, p, bytes);
        }
    }
}

// Each byte is summed on its own, so no channel carries into the next and the channel order does
// not matter. The mean rounds down: 255, 255, 255 and 254 sum to 1019 and give 254.
uint32_t AverageColor4(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const uint32_t sum =
            ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) + ((d >> shift) & 0xFF);
        result |= (sum >> 2) << shift;
    }
    return result;
}

// Answers with an image lacking the first n levels, or with the source itself when nothing can be
// dropped. The caller must compare the two pointers to know whether it holds a new image; the
// source is never deleted here.
NiPixelData* DropMipmapLevels(NiPixelData* srcPixelData, int32_t n)
{
    KASSERT(srcPixelData);
    if (!srcPixelData || n <= 0)
        return srcPixelData;
    NiPixelData& src = *srcPixelData;
    const int32_t remaining = static_cast<int32_t>(src.GetNumMipmapLevels()) - n;
    // Too few levels remain to copy a chain, so level 0 is halved n times and the result has one
    // level: 64 by 64 with n = 2 becomes 16 by 16. Compressed images cannot be halved and stay as
    // they are.
    if (remaining <= 1)
    {
        if (src.GetPixelFormat().IsCompressed())
            return srcPixelData;
        NiPixelData* current = nullptr;
        HalvePixelData(&src, current, false);
        for (int32_t i = 1; i < n && current; i++)
        {
            NiPixelData* next = nullptr;
            HalvePixelData(current, next, false);
            // Takes hold of the intermediate image, so that it is deleted at the end of this
            // round, after the next one has been made from it.
            NiPixelDataPtr release = current;
            current = next;
        }
        return current ? current : srcPixelData;
    }
    // The new level 0 is the source's level n: 256 by 256 with 9 levels and n = 2 gives 64 by 64
    // with 7 levels.
    const unsigned int width = src.GetWidth(0) >> n;
    const unsigned int height = src.GetHeight(0) >> n;
    // Happens with long, thin images: 64 by 2 with 7 levels and n = 2 would get a height of 0.
    if (width == 0 || height == 0)
    {
        // An image narrower than its level chain: it keeps all its levels.
        DebugTrace("DropMipmapLevels: %ux%u with %u levels keeps its levels (drop %d)", src.GetWidth(0),
                   src.GetHeight(0), src.GetNumMipmapLevels(), n);
        return srcPixelData;
    }
    NiPixelData* dest = new NiPixelData(width, height, src.GetPixelFormat(), static_cast<unsigned int>(remaining), 1);
    // Checks the size the new image really has before copying. No reference to it has been handed
    // out yet, so it can be deleted directly.
    if (!dest->IsValid() || dest->GetWidth(0) != width || dest->GetHeight(0) != height)
    {
        KASSERT_TEXT(0, "복제 대상들의 넓이와 높이가 틀립니다. 명백한 오류입니다.");
        delete dest;
        return srcPixelData;
    }
    for (int32_t level = 0; level < remaining; level++)
    {
        const size_t uiSrcSize = src.GetSizeInBytes(static_cast<unsigned int>(level + n));
        const size_t uiDestSize = dest->GetSizeInBytes(static_cast<unsigned int>(level));
        if (uiSrcSize != uiDestSize)
        {
            // Copying would read or write past a level: the source stays as it is.
            KASSERT_TEXT(uiSrcSize == uiDestSize,
                         "복제 대상들의 넓이와 높이가 같지만, 데이터의 사이즈가 틀립니다. 명백한 오류입니다.");
            delete dest;
            return srcPixelData;
        }
        std::memcpy(dest->GetPixels(static_cast<unsigned int>(level)),
                    src.GetPixels(static_cast<unsigned int>(level + n)), uiSrcSize);
    }
    return dest;
}

// Works out once per format what is needed to pull a channel from a packed pixel. The losses are
// the bits a channel lacks to a full byte: 3 for a 5-bit channel, 0 for one of 8 bits or more. The
// expand functions rely on the indices 0 to 3 being red, green, blue and alpha.
PixelChannelLayout::PixelChannelLayout(const NiPixelFormat& format) : masks{}, shifts{}, losses{}
{
    for (int i = 0; i < 4; i++)
    {
        const NiPixelFormat::Component component = static_cast<NiPixelFormat::Component>(i);
        masks[i] = format.GetMask(component);
        shifts[i] = static_cast<uint8_t>(format.GetShift(component));
        const unsigned int bits = format.GetBits(component);
        losses[i] = static_cast<uint8_t>(bits >= 8 ? 0 : 8 - bits);
    }
}

namespace
{
uint8_t TextureUtilExpand(uint32_t pixel, const PixelChannelLayout& layout, int channel)
{
    // A channel the format lacks reads as 0. This return is also needed for the loop below, which
    // would never end with a width of 0 bits.
    if (!layout.masks[channel])
        return 0;
    const uint32_t v = (pixel & layout.masks[channel]) >> layout.shifts[channel];
    const int bits = 8 - layout.losses[channel];
    // For the 5-bit value 22 the shifts are 3 and -2: 22 << 3 is 176, 22 >> 2 is 5, together 181.
    // The highest value of a channel thus becomes 255, and 0 stays 0.
    uint32_t result = 0;
    // Repeat the value's bits downward from the top of the byte.
    for (int shift = 8 - bits; shift > -bits; shift -= bits)
        result |= shift >= 0 ? (v << shift) : (v >> -shift);
    return static_cast<uint8_t>(result & 0xFF);
}
} // namespace

uint8_t ExpandRedChannel(uint32_t pixel, const PixelChannelLayout& layout)
{
    return TextureUtilExpand(pixel, layout, 0);
}
uint8_t ExpandGreenChannel(uint32_t pixel, const PixelChannelLayout& layout)
{
    return TextureUtilExpand(pixel, layout, 1);
}
uint8_t ExpandBlueChannel(uint32_t pixel, const PixelChannelLayout& layout)
{
    return TextureUtilExpand(pixel, layout, 2);
}
uint8_t ExpandAlphaChannel(uint32_t pixel, const PixelChannelLayout& layout)
{
    return TextureUtilExpand(pixel, layout, 3);
}

// The pointer is borrowed: no reference is added, so it is good only as long as the engine texture
// keeps its renderer data. Null also comes back for a texture the renderer has not made yet.
IDirect3DTexture9* GetD3DTexture(NiTexture* texture)
{
    NiDX9TextureData* data = texture ? static_cast<NiDX9TextureData*>(texture->GetRendererData()) : nullptr;
    // Only a plain texture is one: a cube map's data holds another kind.
    if (!data || !data->GetD3DTexture() || data->GetD3DTexture()->GetType() != D3DRTYPE_TEXTURE)
        return nullptr;
    return static_cast<IDirect3DTexture9*>(data->GetD3DTexture());
}

namespace
{
// Locks level 0 of an A8R8G8B8 or X8R8G8B8 texture; false when it is of another format or
// the lock fails.
bool TextureUtilLock(IDirect3DTexture9* texture, D3DFORMAT& format, D3DLOCKED_RECT& locked, uint32_t& width,
                     uint32_t& height)
{
    D3DSURFACE_DESC desc{};
    if (FAILED(texture->GetLevelDesc(0, &desc)))
        return false;
    format = desc.Format;
    width = desc.Width;
    height = desc.Height;
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)
        return false;
    // After success the caller must unlock level 0.
    return SUCCEEDED(texture->LockRect(0, &locked, nullptr, D3DLOCK_NOSYSLOCK));
}

// Rows are stepped by the pitch, which can be larger than width times pixel size. With a pitch of
// 256, texel (3, 2) of 4 bytes lies at 12 + 512 = 524. The pointer is good only until the unlock.
const unsigned char* TextureUtilTexel(const D3DLOCKED_RECT& locked, uint32_t bytesPerPixel, uint32_t x, uint32_t y)
{
    return static_cast<const unsigned char*>(locked.pBits) + size_t(x) * bytesPerPixel + size_t(y) * locked.Pitch;
}
} // namespace

// The fallbacks differ: 255 without a texture, 0 when the level cannot be locked, and all bits set
// when it was locked but the texel cannot be given. Each of them can also be a real pixel value.
uint32_t ReadD3DTexturePixel(IDirect3DTexture9* texture, uint32_t bytesPerPixel, uint32_t x, uint32_t y)
{
    if (!texture)
    {
        KASSERT(false);
        return 255;
    }
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DLOCKED_RECT locked{};
    uint32_t width = 0, height = 0;
    if (!TextureUtilLock(texture, format, locked, width, height))
        return 0;
    uint32_t pixel = 0xFFFFFFFFu;
    // A texel outside the level is never read.
    if (format == D3DFMT_A8R8G8B8 && x < width && y < height && bytesPerPixel == 4)
        std::memcpy(&pixel, TextureUtilTexel(locked, bytesPerPixel, x, y), 4);
    texture->UnlockRect(0);
    return pixel;
}

uint8_t ReadD3DTextureAlpha(IDirect3DTexture9* texture, uint32_t bytesPerPixel, uint32_t x, uint32_t y)
{
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DLOCKED_RECT locked{};
    uint32_t width = 0, height = 0;
    if (!texture || !TextureUtilLock(texture, format, locked, width, height))
    {
        DebugTrace("ReadD3DTextureAlpha: no readable texture");
        return 255;
    }
    // Stays opaque when the texel lies outside the level or the pixel size is not 4 bytes.
    uint8_t alpha = 255;
    if (x < width && y < height && bytesPerPixel == 4)
        alpha = GetPixelAlpha(TextureUtilTexel(locked, bytesPerPixel, x, y), format);
    texture->UnlockRect(0);
    return alpha;
}

// Reads 4 bytes for the 32-bit formats and 2 for the 16-bit ones, so the pointer must have that
// many behind it. Compressed and unknown formats are not read and answer 255.
uint8_t GetPixelAlpha(const void* pixel, D3DFORMAT format)
{
    switch (format)
    {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8: {
        uint32_t value;
        std::memcpy(&value, pixel, 4);
        return static_cast<uint8_t>(value >> 24);
    }
    case D3DFMT_A1R5G5B5: {
        uint16_t value;
        std::memcpy(&value, pixel, 2);
        // The single alpha bit knows only the two ends, clear and opaque.
        return (value & 0x8000) ? 255 : 0;
    }
    case D3DFMT_A4R4G4B4: {
        uint16_t value;
        std::memcpy(&value, pixel, 2);
        // Spreads 4 bits over the whole byte: 15 gives 255 and 8 gives 136.
        return static_cast<uint8_t>((value >> 12) * 255 / 15);
    }
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5: DebugTrace("GetPixelAlpha: 압축 포멧"); return 255;
    default: DebugTrace("GetPixelAlpha: 없는 포멧 %u", static_cast<unsigned int>(format)); return 255;
    }
}

// Turns a texture coordinate into a column or row. A wrapped value of 0.5 on 256 texels gives 255
// * 0.5 = 127.5, cut to 127. The scale is size - 1, so the result ends at the last texel; the
// clamp guards both ends against a wrapped value outside 0 to 1.
uint32_t TexelIndexAtCoordinate(float t, uint32_t size)
{
    // Without this, size - 1 would wrap to the largest unsigned number.
    if (size == 0)
        return 0;
    const float wrapped = WrapIntoRange(t, 1.0f);
    const int64_t at = static_cast<int64_t>(static_cast<float>(size - 1) * wrapped);
    return static_cast<uint32_t>(at < 0 ? 0 : (at > int64_t(size) - 1 ? int64_t(size) - 1 : at));
}

// Reads the alpha of the base texture at a texture coordinate, from level 0 without filtering.
// Each path that cannot read a texel answers 255, so such geometry counts as opaque.
uint8_t GetGeometryAlphaAtUV(float u, float v, NiGeometry* geometry)
{
    NiTexturingProperty* texturing =
        NiIsKindOf(NiTriBasedGeom, geometry)
            ? static_cast<NiTexturingProperty*>(geometry->GetProperty(NiTexturingProperty::GetType()))
            : nullptr;
    NiTexture* texture = texturing ? texturing->GetBaseTexture() : nullptr;
    NiTexture::RendererData* data = texture ? texture->GetRendererData() : nullptr;
    if (!data)
    {
        DebugTrace("GetGeometryAlphaAtUV: no base texture");
        return 255;
    }
    // The texel reader needs whole 32-bit pixels, so other formats are turned away before the
    // texture is locked.
    if (data->m_kPixelFormat.GetFormat() != NiPixelFormat::FORMAT_RGBA)
    {
        DebugTrace("GetGeometryAlphaAtUV: 압축된 포멧입니다.");
        return 255;
    }
    return ReadD3DTextureAlpha(GetD3DTexture(texture), data->m_kPixelFormat.GetBitsPerPixel() / 8u,
                               TexelIndexAtCoordinate(u, data->m_uiWidth), TexelIndexAtCoordinate(v, data->m_uiHeight));
}

uint32_t GetTexturePixel(int32_t pixelX, int32_t pixelY, NiTexture* texture)
{
    NiTexture::RendererData* data = texture ? texture->GetRendererData() : nullptr;
    if (!data || data->m_kPixelFormat.GetFormat() != NiPixelFormat::FORMAT_RGBA)
    {
        KASSERT_TEXT(false, "NiPixelFormat::FORMAT_RGBA != format");
        return 0xFFFFFFFFu;
    }
    KASSERT(pixelX >= 0);
    KASSERT(pixelY >= 0);
    KASSERT(pixelX < static_cast<int32_t>(data->m_uiWidth));
    KASSERT(pixelY < static_cast<int32_t>(data->m_uiHeight));
    // Negative values must stop here, as the casts below would turn them into huge ones. Values
    // past the right or lower edge are caught by the texel reader, which gives the same answer.
    if (pixelX < 0 || pixelY < 0)
        return 0xFFFFFFFFu;
    return ReadD3DTexturePixel(GetD3DTexture(texture), data->m_kPixelFormat.GetBitsPerPixel() / 8u,
                               static_cast<uint32_t>(pixelX), static_cast<uint32_t>(pixelY));
}

// Builds a half-float image from 8-bit pixels whose alpha byte holds a brightness scale. All
// mipmap levels are converted, and the new image belongs to the caller. Null means the source was
// unusable or the new image could not be made.
NiPixelData* CreateHdrPixelData(const NiPixelData* source, int32_t range)
{
    // Read as 32-bit words: any other layout would read past the rows.
    if (!source || !source->IsValid() || source->GetPixelStride() != 4)
        return nullptr;
    const unsigned int levels = source->GetNumMipmapLevels();
    NiPixelData* hdr = new NiPixelData(source->GetWidth(0), source->GetHeight(0), NiPixelFormat::RGBA64, levels, 1);
    if (!hdr->IsValid())
    {
        delete hdr;
        return nullptr;
    }
    const PixelChannelLayout layout(source->GetPixelFormat());
    const float perStep = static_cast<float>(range) / 254.0f;
    for (unsigned int level = 0; level < levels; level++)
    {
        const uint8_t* in = source->GetPixels(level);
        uint8_t* out = hdr->GetPixels(level);
        const size_t count = static_cast<size_t>(source->GetWidth(level)) * source->GetHeight(level);
        for (size_t i = 0; i < count; i++)
        {
            uint32_t pixel = 0;
            std::memcpy(&pixel, in + i * 4, 4);
            const uint8_t channels[4] = {ExpandRedChannel(pixel, layout), ExpandGreenChannel(pixel, layout),
                                         ExpandBlueChannel(pixel, layout), ExpandAlphaChannel(pixel, layout)};
            // Alpha 1 gives a scale of 1 and alpha 255 gives range + 1. With range 10 and alpha
            // 128 the scale is 127 * 10 / 254 + 1 = 6, so a red of 128 becomes about 3.01.
            const float scale = static_cast<float>(static_cast<int>(channels[3]) - 1) * perStep + 1.0f;
            for (int c = 0; c < 4; c++)
            {
                uint16_t half = 0;
                // The alpha channel is scaled like the colours. Each pixel takes 8 bytes, four
                // halves in the order red, green, blue, alpha.
                FloatToHalf(static_cast<float>(channels[c]) / 255.0f * scale, half);
                std::memcpy(out + i * 8 + c * 2, &half, 2);
            }
        }
    }
    return hdr;
}

// Swaps the property's base texture for its HDR form, found in the palette by the base's file name
// or converted now and stored under it. Properties with the same name thus share one conversion.
// On any failure the old base texture stays.
void ConvertBaseTextureToHdr(NiTexturePalette* palette, NiTexturingProperty* property, int32_t range)
{
    if (!palette || !property)
        return;
    NiSourceTexture* base = NiDynamicCast(NiSourceTexture, property->GetBaseTexture());
    if (!base)
        return;
    const char* name = base->GetFilename();
    // The base itself, which already carries the name, is no converted texture: a palette that
    // searches every texture by name must pass it over.
    NiTexture* shared = name ? palette->GetTexture(name, base) : nullptr;
    if (!shared)
    {
        NiPixelData* hdr = CreateHdrPixelData(base->GetSourcePixelData(), range);
        if (!hdr)
            return;
        shared = NiSourceTexture::Create(hdr, NiTexture::FormatPrefs());
        if (!shared)
            return;
        // A texture without a name cannot be shared: it is converted for this property alone.
        if (name)
            palette->SetTexture(name, shared);
    }
    property->SetBaseTexture(shared);
}

namespace
{
// The cube map in shader map slot: an existing map takes the texture and trilinear filtering,
// a missing one is made on texture set uiSet.
void TextureUtilSetLightingMap(NiTexturingProperty* property, unsigned int slot, unsigned int set, NiTexture* texture)
{
    if (NiTexturingProperty::ShaderMap* map = property->GetShaderMap(slot))
    {
        map->SetTexture(texture);
        map->SetFilterMode(NiTexturingProperty::FILTER_TRILERP);
        return;
    }
    property->SetShaderMap(slot, new NiTexturingProperty::ShaderMap(texture, set, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                                    NiTexturingProperty::FILTER_NEAREST, 0));
}

// The caller's map is used when there is one, else the file is asked for again at each object that
// needs it. The result may be null, and a new texture must be put into a map at once, as nothing
// else here holds it.
NiTexture* TextureUtilLightingMap(NiTexture* given, const char* fileName)
{
    if (given)
        return given;
    std::string path;
    CDataPath::GetTexturePath(fileName, path);
    return NiSourceTexture::Create(NiFixedString(path.c_str()));
}

bool TextureUtilEndsInTga(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".tga";
}
} // namespace

// Gives every object of the tree that has a texturing property its two lighting maps, and converts
// base textures whose file name asks for HDR. The slots are set before the name is looked at, so
// objects with ordinary textures get the maps too.
void ApplyLightingCubeMaps(NiAVObject* object, NiTexturePalette* palette, NiTexture* specularMap, NiTexture* diffuseMap)
{
    if (!object)
        return;
    if (auto* property = static_cast<NiTexturingProperty*>(object->GetProperty(NiProperty::TEXTURING)))
    {
        TextureUtilSetLightingMap(property, 4, 4, TextureUtilLightingMap(diffuseMap, "lighting_diffuse.dds"));
        TextureUtilSetLightingMap(property, 5, 5, TextureUtilLightingMap(specularMap, "lighting_specular.dds"));
        NiSourceTexture* base = NiDynamicCast(NiSourceTexture, property->GetBaseTexture());
        const std::string name = base && base->GetFilename() ? base->GetFilename().GetString() : "";
        // "_hdr", three digits and ".tga" make 11 characters, so a longer name has at least one
        // character in front of them.
        if (name.size() > 11 && name.find("_hdr") != std::string::npos && TextureUtilEndsInTga(name))
        {
            // In "sky_hdr010.tga" the three characters before the extension are "010", which are
            // read as decimal 10. Text that is no number gives 0, which leaves the scale at 1.
            const int range = std::atoi(name.substr(name.size() - 7, 3).c_str());
            // The name loses its extension before the conversion, which uses it as the palette
            // key: the converted texture is stored as "sky_hdr010", apart from the file's own
            // name.
            base->SetFilename(NiFixedString(name.substr(0, name.size() - 4).c_str()));
            ConvertBaseTextureToHdr(palette, property, range);
            const char* objectName = object->GetName();
            if (objectName && std::strstr(objectName, "skydome"))
            {
                // The alpha byte of these textures is a brightness scale and not coverage, so the
                // dome is drawn without blending. The old property goes first, so that the object
                // carries only one of this type.
                object->RemoveProperty(NiProperty::ALPHA);
                NiAlphaProperty* alpha = new NiAlphaProperty;
                alpha->SetAlphaBlending(false);
                object->AttachProperty(alpha);
            }
        }
    }
    // Children are visited whether or not the node has a texturing property. Empty child slots
    // give null, which the test at the top turns away.
    if (NiNode* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); i++)
            ApplyLightingCubeMaps(node->GetAt(i), palette, specularMap, diffuseMap);
}
