// Image files in memory into textures (DDS with mipmaps and cube faces; TGA, BMP, PNG and JPG
// through stb_image), and surfaces saved as BMP, JPG, TGA, PNG or DDS.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Device.h"
#include "platform/d3dx9/D3DX9.h"
#include "platform/os/ByteOrder.h"
#include "platform/os/FileSystem.h"

#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace
{

// Four bytes of "DDS " magic and the 124-byte header. ParseDds refuses anything shorter, so the
// fixed offsets it reads lie inside the buffer.
constexpr size_t kDdsHeader = 128;
constexpr uint32_t kDdsCaps2Cubemap = 0x200;
constexpr uint32_t kDdsCaps2Volume = 0x200000;
// The largest edge of a volume file: the device's own limit.
constexpr UINT kMaxVolumeEdge = 256;
// Flag bits of the DDS pixel format block. DdsFormat tests the FourCC bit first, then RGB,
// luminance and plain alpha, so the first match decides when a file sets several.
constexpr uint32_t kDdpfAlphaPixels = 0x1, kDdpfAlpha = 0x2, kDdpfFourCC = 0x4, kDdpfRgb = 0x40,
                   kDdpfLuminance = 0x20000;
// The largest edge accepted for a flat picture or a cube face. A BGRA buffer of this size is 8192
// * 8192 * 4 = 268435456 bytes, which still fits a 32-bit size_t.
constexpr UINT kMaxEdge = 8192;

// Appends v in little-endian order. The vector grows first and the write goes to its new tail, so
// the pointer has to be taken after the resize, which may move the storage.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    out.resize(out.size() + 4);
    WriteLE32(out.data() + out.size() - 4, v);
}

// What ParseDds reads from a header. The fields are filled before they are checked, so they mean
// nothing unless ParseDds returned true.
struct Dds
{
    UINT width = 0, height = 0, levels = 1;
    UINT depth = 1; // slices of level 0 of a volume
    // Never set together with volume: when a file carries both caps bits, ParseDds treats it as a
    // cube.
    bool cube = false;
    bool volume = false;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    // Where level 0 starts. ParseDds leaves it at the default, and the loaders step forward from
    // here through the levels.
    size_t dataOffset = kDdsHeader;
};

// Maps the 32-byte pixel format block at pf to a D3DFORMAT: flags at 4, FourCC at 8, bits per
// texel at 12, then the R, G, B and A masks. A layout with no match gives D3DFMT_UNKNOWN, which
// makes ParseDds reject the file.
D3DFORMAT DdsFormat(const uint8_t* pf)
{
    uint32_t flags = ReadLE32(pf + 4), fourcc = ReadLE32(pf + 8), bits = ReadLE32(pf + 12);
    uint32_t r = ReadLE32(pf + 16), g = ReadLE32(pf + 20), b = ReadLE32(pf + 24), a = ReadLE32(pf + 28);
    if (flags & kDdpfFourCC)
    {
        // The DXT members of D3DFORMAT have their FourCC as value, and the float and 16-bit
        // formats are stored in this field as their plain D3DFORMAT number. A listed value can
        // therefore be cast straight across.
        switch (fourcc)
        {
        case D3DFMT_DXT1:
        case D3DFMT_DXT2:
        case D3DFMT_DXT3:
        case D3DFMT_DXT4:
        case D3DFMT_DXT5:
        case D3DFMT_R16F:
        case D3DFMT_G16R16F:
        case D3DFMT_A16B16G16R16F:
        case D3DFMT_R32F:
        case D3DFMT_G32R32F:
        case D3DFMT_A32B32G32R32F:
        case D3DFMT_A16B16G16R16: return static_cast<D3DFORMAT>(fourcc);
        default: return D3DFMT_UNKNOWN;
        }
    }
    // Whether the file says its alpha bits mean something. For the packed RGB layouts below this
    // picks between the A and the X variant of the same masks.
    bool alpha = (flags & kDdpfAlphaPixels) != 0;
    if (flags & kDdpfRgb)
    {
        // The masks apply to the texel read as a little-endian number, so red at 0xFF0000 means
        // the bytes in memory run B, G, R, A. An alpha flag with any mask other than 0xFF000000
        // falls back to the X format.
        if (bits == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF)
            return alpha && a == 0xFF000000u ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        // The mirrored order, with red in the lowest byte. It is kept as its own format and not
        // swapped into BGRA.
        if (bits == 32 && r == 0xFF && g == 0xFF00 && b == 0xFF0000)
            return alpha ? D3DFMT_A8B8G8R8 : D3DFMT_X8B8G8R8;
        if (bits == 24 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF)
            return D3DFMT_R8G8B8;
        if (bits == 16 && r == 0xF800 && g == 0x7E0 && b == 0x1F)
            return D3DFMT_R5G6B5;
        if (bits == 16 && r == 0x7C00 && g == 0x3E0 && b == 0x1F)
            return alpha ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
        if (bits == 16 && r == 0xF00 && g == 0xF0 && b == 0xF)
            return alpha ? D3DFMT_A4R4G4B4 : D3DFMT_X4R4G4B4;
        return D3DFMT_UNKNOWN;
    }
    if (flags & kDdpfLuminance)
    {
        if (bits == 8)
            return D3DFMT_L8;
        if (bits == 16 && alpha)
            return D3DFMT_A8L8;
        if (bits == 16)
            return D3DFMT_L16;
    }
    // Reached when neither the FourCC nor the RGB flag was set and no luminance size matched.
    if ((flags & kDdpfAlpha) && bits == 8)
        return D3DFMT_A8;
    return D3DFMT_UNKNOWN;
}

// Adds up the bytes of a mip chain. Each axis halves per level and stops at 1, so 8 x 2 with four
// levels counts 8 x 2, 4 x 1, 2 x 1 and 1 x 1. For a volume the slice count shrinks in the same
// way. The loaders step through the data with the same formula, so a change here must be made
// there too.
size_t ChainBytes(D3DFORMAT f, UINT w, UINT h, UINT levels, UINT depth = 1)
{
    size_t total = 0;
    for (UINT l = 0; l < levels; ++l)
        total += kd3d::SurfaceBytes(f, std::max(1u, w >> l), std::max(1u, h >> l)) * std::max(1u, depth >> l);
    return total;
}

// Reads a DDS header and accepts it only if the data behind it holds each level, slice and face it
// promises. The loaders copy out of the buffer without length checks of their own, relying on a
// true result from here.
bool ParseDds(const uint8_t* data, size_t size, Dds* out)
{
    // The length test has to come first, since the magic and every header field are read without
    // further checks.
    if (size < kDdsHeader || std::memcmp(data, "DDS ", 4) != 0 || ReadLE32(data + 4) != 124)
        return false;
    out->height = ReadLE32(data + 12);
    out->width = ReadLE32(data + 16);
    uint32_t mips = ReadLE32(data + 28);
    // A count of 0 means the writer left it out; the picture itself is still one level.
    out->levels = mips ? mips : 1;
    // The pixel format block starts 72 bytes into the header, after the 4 bytes of magic.
    out->format = DdsFormat(data + 76);
    const uint32_t caps2 = ReadLE32(data + 112);
    out->cube = (caps2 & kDdsCaps2Cubemap) != 0;
    out->volume = !out->cube && (caps2 & kDdsCaps2Volume) != 0;
    // The depth field counts only for a volume. For other files it is replaced by 1, so a stray
    // value cannot enlarge the size computed below.
    out->depth = out->volume ? ReadLE32(data + 24) : 1;
    // 8192 is 2 to the 13th, so the longest chain has 14 levels. The cap also keeps the shifts by
    // level number in ChainBytes and the loaders well below 32.
    if (out->width == 0 || out->height == 0 || out->width > kMaxEdge || out->height > kMaxEdge || out->levels > 14 ||
        out->format == D3DFMT_UNKNOWN)
        return false;
    // Cube faces are square, and the cube loader passes just the width as the edge.
    if (out->cube && out->width != out->height)
        return false;
    if (out->volume &&
        (out->depth == 0 || out->width > kMaxVolumeEdge || out->height > kMaxVolumeEdge || out->depth > kMaxVolumeEdge))
        return false;
    // A cube file holds six complete chains, one for each face. This sum comes after the range
    // checks, so it is never formed from unchecked edges.
    size_t need = ChainBytes(out->format, out->width, out->height, out->levels, out->depth) * (out->cube ? 6 : 1);
    // The header length is taken from size, which is known to be at least that large, so the
    // subtraction cannot wrap. Extra bytes after the picture are accepted.
    return size - kDdsHeader >= need;
}

enum class Kind
{
    kNone,
    kDds,
    kBmp,
    kJpg,
    kTga,
    kPng
};

// Guesses the file type from its first bytes. Each test checks n before reading, so short input is
// fine. TGA has to be last: it has no signature here, and any 18 bytes that match nothing else are
// taken for it.
Kind Sniff(const uint8_t* d, size_t n)
{
    if (n >= 4 && std::memcmp(d, "DDS ", 4) == 0)
        return Kind::kDds;
    // The hex escape ends before P, which is no hex digit, so the four bytes compared are 89 50 4E
    // 47.
    if (n >= 8 && std::memcmp(d, "\x89PNG", 4) == 0)
        return Kind::kPng;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
        return Kind::kJpg;
    if (n >= 2 && d[0] == 'B' && d[1] == 'M')
        return Kind::kBmp;
    if (n >= 18)
        return Kind::kTga; // no signature; stb_image checks the header
    return Kind::kNone;
}

// The default covers kTga and would also cover kNone, so the caller has to turn away unknown data
// first.
D3DXIMAGE_FILEFORMAT FileFormatOf(Kind k)
{
    switch (k)
    {
    case Kind::kDds: return D3DXIFF_DDS;
    case Kind::kBmp: return D3DXIFF_BMP;
    case Kind::kJpg: return D3DXIFF_JPG;
    case Kind::kPng: return D3DXIFF_PNG;
    default: return D3DXIFF_TGA;
    }
}

// An RGBA image from stb_image, as BGRA texels.
bool DecodePicture(const uint8_t* data, size_t size, std::vector<uint8_t>* bgra, int* w, int* h)
{
    // stb_image takes the length as an int, and a larger size would turn negative in the cast.
    if (size > 0x7FFFFFFF)
        return false;
    // Receives the channel count of the file. It does not describe the decoded pixels, which have
    // four channels because the load call asks for them.
    int n;
    // A header may claim sizes its bytes do not hold: refuse them before anything is allocated.
    if (!stbi_info_from_memory(data, static_cast<int>(size), w, h, &n) || *w <= 0 || *h <= 0 ||
        *w > static_cast<int>(kMaxEdge) || *h > static_cast<int>(kMaxEdge))
        return false;
    // The 4 makes stb_image expand grey and RGB pictures to RGBA, with alpha 255 where the file
    // has none. The buffer belongs to stb_image and must go back through stbi_image_free on each
    // path below.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), w, h, &n, 4);
    if (!pixels)
        return false;
    // The load call writes w and h again, so the limits are tested on the values that size the
    // copy.
    if (*w <= 0 || *h <= 0 || *w > static_cast<int>(kMaxEdge) || *h > static_cast<int>(kMaxEdge))
    {
        stbi_image_free(pixels);
        return false;
    }
    bgra->resize(static_cast<size_t>(*w) * *h * 4);
    // D3DFMT_A8R8G8B8 lies in memory as B, G, R, A, so bytes 0 and 2 change places: 10, 20, 30,
    // 255 from stb_image becomes 30, 20, 10, 255.
    for (size_t i = 0; i < bgra->size(); i += 4)
    {
        (*bgra)[i] = pixels[i + 2];
        (*bgra)[i + 1] = pixels[i + 1];
        (*bgra)[i + 2] = pixels[i];
        (*bgra)[i + 3] = pixels[i + 3];
    }
    stbi_image_free(pixels);
    return true;
}

// Box-filtered next level of a BGRA image.
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& src, UINT w, UINT h)
{
    // An edge of 1 stays 1 while the other goes on shrinking. Odd edges round down: a width of 5
    // gives 2, made from columns 0 to 3. The loaders halve their own lw and lh by the same rule
    // and must stay in step with it.
    UINT nw = std::max(1u, w / 2), nh = std::max(1u, h / 2);
    std::vector<uint8_t> out(static_cast<size_t>(nw) * nh * 4);
    for (UINT y = 0; y < nh; ++y)
        for (UINT x = 0; x < nw; ++x)
            for (UINT c = 0; c < 4; ++c)
            {
                UINT sum = 0, count = 0;
                for (UINT dy = 0; dy < 2; ++dy)
                    for (UINT dx = 0; dx < 2; ++dx)
                    {
                        // The clamp matters when an edge is 1: both steps then land on texel 0,
                        // which is counted twice, and nothing past the row or the picture is read.
                        UINT sx = std::min(w - 1, x * 2 + dx), sy = std::min(h - 1, y * 2 + dy);
                        sum += src[(static_cast<size_t>(sy) * w + sx) * 4 + c];
                        ++count;
                    }
                // Adding half the count rounds to nearest. Values 11, 11, 12 and 12 sum to 46, and
                // (46 + 2) / 4 gives 12 where plain division would give 11.
                out[(static_cast<size_t>(y) * nw + x) * 4 + c] = static_cast<uint8_t>((sum + count / 2) / count);
            }
    return out;
}

// Copies a whole level in one block without looking at the pitch, so it relies on the locked rows
// being packed just as the source rows are. The length must be the byte size of exactly that
// level.
HRESULT FillLevel(IDirect3DTexture9* t, UINT level, const uint8_t* bytes, size_t length)
{
    D3DLOCKED_RECT lr;
    HRESULT hr = t->LockRect(level, &lr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    std::memcpy(lr.pBits, bytes, length);
    return t->UnlockRect(level);
}

// The counterpart of FillLevel for one level of one cube face, with the same reliance on packed
// rows. The face number 0 to 5 is cast to D3DCUBEMAP_FACES, which runs +X, -X, +Y, -Y, +Z, -Z, the
// order in which a DDS file stores them.
HRESULT FillFace(IDirect3DCubeTexture9* t, UINT face, UINT level, const uint8_t* bytes, size_t length)
{
    D3DLOCKED_RECT lr;
    HRESULT hr = t->LockRect(static_cast<D3DCUBEMAP_FACES>(face), level, &lr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    std::memcpy(lr.pBits, bytes, length);
    return t->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), level);
}

} // namespace

// Describes a picture without creating a texture. Once the arguments pass, info is cleared before
// parsing, so after a failure it holds zeros and a Depth of 1, not the caller's earlier contents.
HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info)
{
    if (!data || !size || !info)
        return D3DERR_INVALIDCALL;
    const auto* d = static_cast<const uint8_t*>(data);
    Kind kind = Sniff(d, size);
    std::memset(info, 0, sizeof *info);
    info->Depth = 1;
    if (kind == Kind::kDds)
    {
        Dds dds;
        // ParseDds also checks the pixel data, so a DDS cut off after its header yields no
        // information at all.
        if (!ParseDds(d, size, &dds))
            return D3DXERR_INVALIDDATA;
        info->Width = dds.width;
        info->Height = dds.height;
        info->MipLevels = dds.levels;
        info->Format = dds.format;
        info->Depth = dds.depth;
        info->ResourceType = dds.cube ? D3DRTYPE_CUBETEXTURE : dds.volume ? D3DRTYPE_VOLUMETEXTURE : D3DRTYPE_TEXTURE;
        info->ImageFileFormat = D3DXIFF_DDS;
        return D3D_OK;
    }
    int w, h, n;
    // stb_image parses just the header here. This is also where data taken for TGA for want of a
    // signature is turned away if it is none.
    if (kind == Kind::kNone || !stbi_info_from_memory(d, static_cast<int>(size), &w, &h, &n))
        return D3DXERR_INVALIDDATA;
    info->Width = static_cast<UINT>(w);
    info->Height = static_cast<UINT>(h);
    info->MipLevels = 1;
    // n is the channel count: 2 is grey with alpha and 4 is RGBA, while 1 and 3 have no alpha. The
    // format tells what the file holds; the plain loader makes an A8R8G8B8 texture in both cases.
    info->Format = n == 4 || n == 2 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    info->ResourceType = D3DRTYPE_TEXTURE;
    info->ImageFileFormat = FileFormatOf(kind);
    return D3D_OK;
}

// A DDS keeps its stored format and levels. Any other picture becomes A8R8G8B8 with a full mip
// chain computed here. The output pointer is cleared after the argument check and set at the very
// end, so a caller that gets an error back sees null.
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                          IDirect3DTexture9** texture)
{
    if (!device || !data || !size || !texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const auto* d = static_cast<const uint8_t*>(data);
    if (Sniff(d, size) == Kind::kDds)
    {
        Dds dds;
        // A cube or volume holds more than one image per level, which a flat texture has no room
        // for.
        if (!ParseDds(d, size, &dds) || dds.cube || dds.volume)
            return D3DXERR_INVALIDDATA;
        IDirect3DTexture9* t = nullptr;
        HRESULT hr =
            device->CreateTexture(dds.width, dds.height, dds.levels, 0, dds.format, D3DPOOL_MANAGED, &t, nullptr);
        if (FAILED(hr))
            return hr;
        // Offset of the next level. Levels lie back to back, largest first, and the steps add up
        // to what ParseDds has already found to be present.
        size_t at = dds.dataOffset;
        for (UINT l = 0; l < dds.levels; ++l)
        {
            size_t n = kd3d::SurfaceBytes(dds.format, std::max(1u, dds.width >> l), std::max(1u, dds.height >> l));
            FillLevel(t, l, d + at, n);
            at += n;
        }
        *texture = t;
        return D3D_OK;
    }
    std::vector<uint8_t> level;
    int w, h;
    if (!DecodePicture(d, size, &level, &w, &h))
        return D3DXERR_INVALIDDATA;
    UINT levels = kd3d::FullMipLevels(static_cast<UINT>(w), static_cast<UINT>(h));
    IDirect3DTexture9* t = nullptr;
    HRESULT hr = device->CreateTexture(static_cast<UINT>(w), static_cast<UINT>(h), levels, 0, D3DFMT_A8R8G8B8,
                                       D3DPOOL_MANAGED, &t, nullptr);
    if (FAILED(hr))
        return hr;
    UINT lw = static_cast<UINT>(w), lh = static_cast<UINT>(h);
    // At the top of each round, level holds the texels of level l, lw wide and lh high. Each level
    // is filtered from the one before it and not from the original, so the three have to change
    // together.
    for (UINT l = 0; l < levels; ++l)
    {
        FillLevel(t, l, level.data(), level.size());
        // After the last level there is nothing left to compute.
        if (l + 1 < levels)
        {
            level = HalfSize(level, lw, lh);
            lw = std::max(1u, lw / 2);
            lh = std::max(1u, lh / 2);
        }
    }
    *texture = t;
    return D3D_OK;
}

// Takes DDS cube maps and nothing else, since the other file types hold a single image.
HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                              IDirect3DCubeTexture9** texture)
{
    if (!device || !data || !size || !texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const auto* d = static_cast<const uint8_t*>(data);
    Dds dds;
    if (Sniff(d, size) != Kind::kDds || !ParseDds(d, size, &dds) || !dds.cube)
        return D3DXERR_INVALIDDATA;
    IDirect3DCubeTexture9* t = nullptr;
    // One edge is enough, because ParseDds has checked that width and height agree.
    HRESULT hr = device->CreateCubeTexture(dds.width, dds.levels, 0, dds.format, D3DPOOL_MANAGED, &t, nullptr);
    if (FAILED(hr))
        return hr;
    size_t at = dds.dataOffset;
    // The file stores the whole chain of one face before the next face begins, so the face must be
    // the outer loop. With the loops swapped, the second copy would put level 1 of the first face
    // into level 0 of the second.
    for (UINT face = 0; face < 6; ++face)
        for (UINT l = 0; l < dds.levels; ++l)
        {
            size_t n = kd3d::SurfaceBytes(dds.format, std::max(1u, dds.width >> l), std::max(1u, dds.height >> l));
            FillFace(t, face, l, d + at, n);
            at += n;
        }
    *texture = t;
    return D3D_OK;
}

namespace
{
// A DDS volume file as a volume texture of its first levels (all of them for 0).
HRESULT VolumeFromDds(IDirect3DDevice9* device, const void* data, UINT size, UINT levels,
                      IDirect3DVolumeTexture9** texture)
{
    if (!device || !data || !size || !texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const auto* d = static_cast<const uint8_t*>(data);
    Dds dds;
    if (Sniff(d, size) != Kind::kDds || !ParseDds(d, size, &dds) || !dds.volume)
        return D3DXERR_INVALIDDATA;
    // Can shorten the chain but not lengthen it. The largest level comes first in the file, so
    // leaving out the small ones at the end does not move the offsets of those that are kept.
    if (levels != 0 && levels < dds.levels)
        dds.levels = levels;
    IDirect3DVolumeTexture9* t = nullptr;
    HRESULT hr = device->CreateVolumeTexture(dds.width, dds.height, dds.depth, dds.levels, 0, dds.format,
                                             D3DPOOL_MANAGED, &t, nullptr);
    if (FAILED(hr))
        return hr;
    // Each level is its slices one after the other, as the file holds them.
    size_t at = dds.dataOffset;
    for (UINT l = 0; l < dds.levels; ++l)
    {
        // Depth halves along with width and height, so a volume of 16 slices has 8 in level 1,
        // then 4, 2 and 1. This product has to match ChainBytes, which vouched for the file's
        // length.
        const size_t n = kd3d::SurfaceBytes(dds.format, std::max(1u, dds.width >> l), std::max(1u, dds.height >> l)) *
                         std::max(1u, dds.depth >> l);
        D3DLOCKED_BOX box;
        hr = t->LockBox(l, &box, nullptr, 0);
        if (FAILED(hr))
        {
            // The texture has not been handed out yet, so its one reference is dropped here and
            // the caller's pointer stays null.
            t->Release();
            return hr;
        }
        // One copy for all slices, which relies on both the rows and the slices of the locked box
        // being packed.
        std::memcpy(box.pBits, d + at, n);
        t->UnlockBox(l);
        at += n;
    }
    *texture = t;
    return D3D_OK;
}
} // namespace

HRESULT D3DXCreateVolumeTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                                IDirect3DVolumeTexture9** texture)
{
    return VolumeFromDds(device, data, size, 0, texture);
}

namespace
{

// The edge values that mean "take it from the file". Width and height are tested separately, so
// one may be given and the other left to the picture.
bool ExIsFileSize(UINT v)
{
    return v == 0 || v == D3DX_DEFAULT || v == D3DX_DEFAULT_NONPOW2 || v == D3DX_FROM_FILE;
}

// A BGRA picture resampled (nearest texel) to w x h.
std::vector<uint8_t> ExPointSample(const std::vector<uint8_t>& src, UINT sw, UINT sh, UINT w, UINT h)
{
    if (sw == w && sh == h)
        return src;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (UINT y = 0; y < h; ++y)
    {
        // Maps a target row to a source row, rounding down. From 4 rows to 2 this picks rows 0 and
        // 2; from 2 to 4 it picks 0, 0, 1, 1. As y is below h, the result stays below sh. The
        // columns work alike.
        size_t sy = static_cast<size_t>(y) * sh / h;
        for (UINT x = 0; x < w; ++x)
        {
            size_t sx = static_cast<size_t>(x) * sw / w;
            std::memcpy(&out[(static_cast<size_t>(y) * w + x) * 4], &src[(sy * sw + sx) * 4], 4);
        }
    }
    return out;
}

bool ExIsDxt(D3DFORMAT f)
{
    return f == D3DFMT_DXT1 || f == D3DFMT_DXT2 || f == D3DFMT_DXT3 || f == D3DFMT_DXT4 || f == D3DFMT_DXT5;
}

// A 5:6:5 colour as B, G, R bytes, each channel widened to 8 bits.
void ExExpand565(uint16_t c, uint8_t* bgr)
{
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // The top bits are repeated in the low ones so that the full range is reached: 31 becomes 248
    // + 7 = 255 and 16 becomes 128 + 4 = 132. A bare shift would leave white at 248.
    bgr[0] = static_cast<uint8_t>((b << 3) | (b >> 2));
    bgr[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    bgr[2] = static_cast<uint8_t>((r << 3) | (r >> 2));
}

// Level 0 of a block-compressed picture (DXT1, DXT2/3 or DXT4/5) as BGRA texels. Blocks of 4 x 4
// texels; a picture narrower or lower than a block keeps the texels inside it.
bool ExDecodeDxt(const uint8_t* d, size_t size, D3DFORMAT format, UINT w, UINT h, std::vector<uint8_t>* bgra)
{
    // DXT1 blocks are just the 8 colour bytes; the other formats put 8 bytes of alpha in front of
    // them.
    const size_t blockBytes = format == D3DFMT_DXT1 ? 8 : 16;
    // Rounded up, so a picture 5 texels wide has two blocks in each row.
    const UINT bw = (w + 3) / 4, bh = (h + 3) / 4;
    // Compares whole blocks by dividing the size, so nothing is multiplied up to a byte count that
    // could overflow. Past this test each block pointer lies inside the data.
    if (size / blockBytes < static_cast<size_t>(bw) * bh)
        return false;
    bgra->assign(static_cast<size_t>(w) * h * 4, 0);
    for (UINT by = 0; by < bh; ++by)
        for (UINT bx = 0; bx < bw; ++bx)
        {
            const uint8_t* block = d + (static_cast<size_t>(by) * bw + bx) * blockBytes;
            uint8_t alpha[16];
            std::fill(alpha, alpha + 16, uint8_t{0xFF});
            const uint8_t* colour = block;
            if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3)
            {
                // Four bits of alpha a texel.
                for (int i = 0; i < 16; ++i)
                {
                    // The lower half of a byte belongs to the earlier texel: byte 0 holds texel 0
                    // in its low four bits and texel 1 in its high four.
                    const int nibble = (block[i / 2] >> (4 * (i % 2))) & 15;
                    // Times 17 spreads 0 to 15 evenly over 0 to 255: 8 gives 136 and 15 gives 255.
                    alpha[i] = static_cast<uint8_t>(nibble * 17);
                }
                colour = block + 8;
            }
            else if (format == D3DFMT_DXT4 || format == D3DFMT_DXT5)
            {
                // Two end alphas and a three-bit index a texel between them.
                int a[8] = {block[0], block[1]};
                // The order of the two end values picks the mode. With the first larger, six steps
                // lie between them: 210 and 0 give 180, 150, 120, 90, 60 and 30. Otherwise there
                // are four steps, so 0 and 100 give 20, 40, 60 and 80, and the last two entries
                // are fixed at 0 and 255.
                if (a[0] > a[1])
                    for (int i = 1; i < 7; ++i)
                        a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
                else
                {
                    for (int i = 1; i < 5; ++i)
                        a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
                    a[6] = 0;
                    a[7] = 255;
                }
                // The six index bytes are joined into one 48-bit number, lowest byte first,
                // because three-bit indices cross byte borders: texel 2 uses bits 6 to 8. That
                // needs a 64-bit type.
                uint64_t bits = 0;
                for (int i = 0; i < 6; ++i)
                    bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
                for (int i = 0; i < 16; ++i)
                    alpha[i] = static_cast<uint8_t>(a[(bits >> (3 * i)) & 7]);
                colour = block + 8;
            }
            const uint16_t c0 = static_cast<uint16_t>(colour[0] | (colour[1] << 8));
            const uint16_t c1 = static_cast<uint16_t>(colour[2] | (colour[3] << 8));
            uint8_t palette[4][4];
            ExExpand565(c0, palette[0]);
            ExExpand565(c1, palette[1]);
            palette[0][3] = palette[1][3] = palette[2][3] = palette[3][3] = 0xFF;
            // The comparison is on the packed 16-bit values, before widening. Just DXT1 has the
            // three-colour mode; in the other formats the order of the two colours carries no
            // meaning.
            const bool fourColours = format != D3DFMT_DXT1 || c0 > c1;
            for (int ch = 0; ch < 3; ++ch)
                if (fourColours)
                {
                    // Entries 2 and 3 lie one third and two thirds of the way from the first
                    // colour to the second: channel values 90 and 30 give 70 and 50.
                    palette[2][ch] = static_cast<uint8_t>((2 * palette[0][ch] + palette[1][ch]) / 3);
                    palette[3][ch] = static_cast<uint8_t>((palette[0][ch] + 2 * palette[1][ch]) / 3);
                }
                else
                {
                    palette[2][ch] = static_cast<uint8_t>((palette[0][ch] + palette[1][ch]) / 2);
                    palette[3][ch] = 0;
                }
            if (!fourColours)
                palette[3][3] = 0; // DXT1's fourth colour is transparent black
            // Two bits a texel, row by row from the lowest bits. Texel 5, at column 1 of row 1 in
            // the block, uses bits 10 and 11.
            const uint32_t indices = ReadLE32(colour + 4);
            for (int i = 0; i < 16; ++i)
            {
                const UINT x = bx * 4 + static_cast<UINT>(i % 4), y = by * 4 + static_cast<UINT>(i / 4);
                // Blocks on the right and bottom edge may reach past the picture. At a width of 5
                // the second block supplies column 4, and its other three columns are dropped.
                if (x >= w || y >= h)
                    continue;
                const uint8_t* texel = palette[(indices >> (2 * i)) & 3];
                uint8_t* out = &(*bgra)[(static_cast<size_t>(y) * w + x) * 4];
                std::memcpy(out, texel, 3);
                // DXT1 carries its transparency in the palette entry; the other formats take it
                // from the alpha block decoded above.
                out[3] = format == D3DFMT_DXT1 ? texel[3] : alpha[i];
            }
        }
    return true;
}

// Level 0 of an uncompressed 32-bit or a block-compressed DDS as BGRA texels; false for any
// other DDS.
bool ExDdsPicture(const uint8_t* d, size_t size, std::vector<uint8_t>* bgra, int* w, int* h)
{
    Dds dds;
    // Cubes and volumes are refused here, so the decoders below deal with one flat image. On
    // failure w and h are left untouched.
    if (!ParseDds(d, size, &dds) || dds.cube || dds.volume)
        return false;
    if (ExIsDxt(dds.format))
    {
        if (dds.dataOffset > size ||
            !ExDecodeDxt(d + dds.dataOffset, size - dds.dataOffset, dds.format, dds.width, dds.height, bgra))
            return false;
        *w = static_cast<int>(dds.width);
        *h = static_cast<int>(dds.height);
        return true;
    }
    if (dds.format != D3DFMT_A8R8G8B8 && dds.format != D3DFMT_X8R8G8B8)
        return false;
    size_t n = static_cast<size_t>(dds.width) * dds.height * 4;
    if (dds.dataOffset > size || size - dds.dataOffset < n)
        return false;
    bgra->assign(d + dds.dataOffset, d + dds.dataOffset + n);
    // The fourth byte of an X8 texel has no defined content. It is set to opaque here, because the
    // texels go on as ones with alpha and may be compared with a colour key.
    if (dds.format == D3DFMT_X8R8G8B8)
        for (size_t i = 3; i < n; i += 4)
            (*bgra)[i] = 0xFF;
    *w = static_cast<int>(dds.width);
    *h = static_cast<int>(dds.height);
    return true;
}

// Wider than its name: true for a readable DDS in any format but the two 32-bit BGRA ones, so
// R5G6B5 and L8 count as well as the DXT formats.
bool ExIsCompressedDds(const uint8_t* d, size_t size)
{
    Dds dds;
    return Sniff(d, size) == Kind::kDds && ParseDds(d, size, &dds) && dds.format != D3DFMT_A8R8G8B8 &&
           dds.format != D3DFMT_X8R8G8B8;
}

// Reads a whole file and fails on a null path, a read error, an empty file or one too large for an
// int. The callers can then cast the length to UINT without losing bits.
bool ExReadFile(const char* path, std::string* bytes)
{
    return path && OsReadFile(path, *bytes) && !bytes->empty() && bytes->size() <= 0x7FFFFFFF;
}

} // namespace

HRESULT D3DXGetImageInfoFromFileA(const char* path, D3DXIMAGE_INFO* info)
{
    std::string bytes;
    if (!info || !ExReadFile(path, &bytes))
        return D3DERR_INVALIDCALL;
    return D3DXGetImageInfoFromFileInMemory(bytes.data(), static_cast<UINT>(bytes.size()), info);
}

// Loads with a chosen size, format, level count and colour key. Packed DDS files are handed on as
// stored when their own format will do; the rest is decoded to BGRA, keyed, resampled to level 0
// and then filtered down level by level. The unnamed filter arguments have no effect: resizing
// picks the nearest texel and mips use the box filter.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD, DWORD, D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo, PALETTEENTRY*,
                                            IDirect3DTexture9** texture)
{
    if (!device || !data || !size || !texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const auto* d = static_cast<const uint8_t*>(data);
    D3DXIMAGE_INFO info;
    HRESULT hr = D3DXGetImageInfoFromFileInMemory(data, size, &info);
    if (FAILED(hr))
        return hr;
    // Filled as soon as the file is understood, so the caller gets the description even if a later
    // step fails.
    if (srcInfo)
        *srcInfo = info;
    if (ExIsCompressedDds(d, size))
    {
        // Kept as stored when its own format is asked for; a block-compressed picture asked for
        // in 32 bits is decoded below, other packed formats are not converted.
        bool own = format == D3DFMT_UNKNOWN || format == D3DFMT_FROM_FILE || format == info.Format;
        const bool decode = !own && ExIsDxt(info.Format) && (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8);
        // Texels that are kept as stored cannot be resampled, so this route needs both edges to be
        // those of the file. A DXT picture that is to be decoded may still take any size.
        if (!decode && (!own || !ExIsFileSize(width) || !ExIsFileSize(height)))
            return D3DXERR_INVALIDDATA;
        // The texture made on this route has the levels stored in the file and lives in the
        // managed pool.
        if (!decode)
            return D3DXCreateTextureFromFileInMemory(device, data, size, texture);
    }
    if (format == D3DFMT_UNKNOWN || format == D3DFMT_FROM_FILE)
        format = D3DFMT_A8R8G8B8;
    // The texels below are four bytes each in B, G, R, A order and are copied in as they are, so
    // the texture has to share that layout.
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)
        return D3DERR_INVALIDCALL;
    std::vector<uint8_t> picture;
    int w = 0, h = 0;
    // From a DDS just level 0 is taken; the smaller levels are computed anew below, even if the
    // file has its own.
    bool decoded = Sniff(d, size) == Kind::kDds ? ExDdsPicture(d, size, &picture, &w, &h)
                                                : DecodePicture(d, size, &picture, &w, &h);
    if (!decoded)
        return D3DXERR_INVALIDDATA;
    // Each edge is settled separately: a 100 x 50 picture with width 0 and height 64 becomes 100 x
    // 64.
    UINT tw = ExIsFileSize(width) ? static_cast<UINT>(w) : width;
    UINT th = ExIsFileSize(height) ? static_cast<UINT>(h) : height;
    if (tw > kMaxEdge || th > kMaxEdge)
        return D3DERR_INVALIDCALL;
    // Read as a little-endian number, B, G, R, A bytes give 0xAARRGGBB, the layout of a D3DCOLOR.
    // Alpha takes part in the match, so 0xFF000000 hits opaque black alone. This must run before
    // resampling and filtering, since averaged texels would no longer equal the key. A key of 0
    // turns it off.
    if (colorKey != 0)
        for (size_t i = 0; i < picture.size(); i += 4)
            if (ReadLE32(&picture[i]) == colorKey)
                WriteLE32(&picture[i], 0);
    std::vector<uint8_t> level = ExPointSample(picture, static_cast<UINT>(w), static_cast<UINT>(h), tw, th);
    UINT chain = kd3d::FullMipLevels(tw, th);
    // Zero, the default value and anything beyond the full chain all give the full chain; a
    // smaller count is used as asked.
    UINT levels = mipLevels == 0 || mipLevels == D3DX_DEFAULT || mipLevels > chain ? chain : mipLevels;
    IDirect3DTexture9* t = nullptr;
    hr = device->CreateTexture(tw, th, levels, usage, format, pool, &t, nullptr);
    if (FAILED(hr))
        return hr;
    UINT lw = tw, lh = th;
    for (UINT l = 0; l < levels; ++l)
    {
        hr = FillLevel(t, l, level.data(), level.size());
        if (FAILED(hr))
        {
            // Usage and pool come from the caller, so a lock may be refused. The unfinished
            // texture is released and the caller's pointer stays null.
            t->Release();
            return hr;
        }
        if (l + 1 < levels)
        {
            level = HalfSize(level, lw, lh);
            lw = std::max(1u, lw / 2);
            lh = std::max(1u, lh / 2);
        }
    }
    *texture = t;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, const char* path, IDirect3DTexture9** texture)
{
    // Cleared before the other checks, so the caller finds null even when the device is missing or
    // the file cannot be read.
    if (texture)
        *texture = nullptr;
    std::string bytes;
    if (!device || !texture || !ExReadFile(path, &bytes))
        return D3DERR_INVALIDCALL;
    // The loader works on the bytes while they are still held by this function; the copy into the
    // texture is finished when it returns.
    return D3DXCreateTextureFromFileInMemory(device, bytes.data(), static_cast<UINT>(bytes.size()), texture);
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* path, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                     DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                     IDirect3DTexture9** texture)
{
    if (texture)
        *texture = nullptr;
    std::string bytes;
    if (!device || !texture || !ExReadFile(path, &bytes))
        return D3DERR_INVALIDCALL;
    return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), static_cast<UINT>(bytes.size()), width, height,
                                               mipLevels, usage, format, pool, filter, mipFilter, colorKey, srcInfo,
                                               palette, texture);
}

namespace
{

// The surface's pixels as RGBA rows, top first.
bool SurfaceToRgba(IDirect3DSurface9* surface, const RECT* rect, std::vector<uint8_t>* rgba, int* w, int* h)
{
    // Needs this library's own surface class, because ReadSurface takes that type. A surface of
    // another implementation is refused.
    auto* s = dynamic_cast<kd3d::Surface*>(surface);
    if (!s)
        return false;
    IDirect3DDevice9* device = nullptr;
    // GetDevice adds a reference, which is released after the read whether that worked or not. If
    // the device is not the expected class, base is null and the read counts as failed.
    s->GetDevice(&device);
    auto* base = dynamic_cast<kd3d::DeviceBase*>(device);
    kd3d::Image image;
    HRESULT hr = base ? base->ReadSurface(s, &image) : D3DERR_INVALIDCALL;
    if (device)
        device->Release();
    if (FAILED(hr))
        return false;
    // Right and bottom are exclusive, so the whole image is 0, 0, width, height.
    RECT r = rect ? *rect : RECT{0, 0, static_cast<LONG>(image.width), static_cast<LONG>(image.height)};
    // A rectangle that is empty, reversed or reaches outside the image is an error; it is not
    // clipped.
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom || r.right > static_cast<LONG>(image.width) ||
        r.bottom > static_cast<LONG>(image.height))
        return false;
    *w = r.right - r.left;
    *h = r.bottom - r.top;
    rgba->resize(static_cast<size_t>(*w) * *h * 4);
    // Scales a value of the given bit width to 0 to 255 with rounding. For 5 bits, 16 gives (16 *
    // 255 + 15) / 31 = 132, and 31 gives 255. With no bits the result is 255, an opaque channel.
    auto expand = [](uint32_t v, int bits) {
        return static_cast<uint8_t>(bits ? (v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1) : 255);
    };
    for (int y = 0; y < *h; ++y)
        for (int x = 0; x < *w; ++x)
        {
            // Rows are found through the image's pitch, which need not equal the width times the
            // texel size. The rectangle's top and left shift the source position; the output
            // starts at 0, 0.
            const uint8_t* p = image.Bytes().data() + static_cast<size_t>(r.top + y) * image.pitch;
            uint8_t* o = &(*rgba)[(static_cast<size_t>(y) * *w + x) * 4];
            size_t sx = static_cast<size_t>(r.left + x);
            switch (image.format)
            {
            case D3DFMT_A8R8G8B8:
            case D3DFMT_X8R8G8B8:
                o[0] = p[sx * 4 + 2];
                o[1] = p[sx * 4 + 1];
                o[2] = p[sx * 4];
                // The fourth byte of X8R8G8B8 is undefined, so the saved file gets full opacity
                // instead.
                o[3] = image.format == D3DFMT_X8R8G8B8 ? 255 : p[sx * 4 + 3];
                break;
            case D3DFMT_R8G8B8:
                o[0] = p[sx * 3 + 2];
                o[1] = p[sx * 3 + 1];
                o[2] = p[sx * 3];
                o[3] = 255;
                break;
            case D3DFMT_R5G6B5:
            case D3DFMT_X1R5G5B5:
            case D3DFMT_A1R5G5B5:
            case D3DFMT_A4R4G4B4: {
                // All four 16-bit formats share this read; the branches below differ in where the
                // channels sit. Red is at the top of 5:6:5, while in 4:4:4:4 and 1:5:5:5 the
                // highest bits are alpha or unused.
                uint32_t v = ReadLE16(p + sx * 2);
                if (image.format == D3DFMT_R5G6B5)
                {
                    o[0] = expand(v >> 11, 5);
                    o[1] = expand((v >> 5) & 63, 6);
                    o[2] = expand(v & 31, 5);
                    o[3] = 255;
                }
                else if (image.format == D3DFMT_A4R4G4B4)
                {
                    o[0] = expand((v >> 8) & 15, 4);
                    o[1] = expand((v >> 4) & 15, 4);
                    o[2] = expand(v & 15, 4);
                    o[3] = expand(v >> 12, 4);
                }
                else
                {
                    o[0] = expand((v >> 10) & 31, 5);
                    o[1] = expand((v >> 5) & 31, 5);
                    o[2] = expand(v & 31, 5);
                    o[3] = image.format == D3DFMT_A1R5G5B5 ? (v & 0x8000 ? 255 : 0) : 255;
                }
                break;
            }
            // A format without a case fails at the first texel. The output has its size by then,
            // but the caller gives up on false and does not use it.
            default: return false;
            }
        }
    return true;
}

// Write callback for stb_image_write, which may deliver a file in several pieces. Each is
// appended, so the vector passed as context has to start out empty.
void Collect(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// Builds a one-level A8R8G8B8 DDS file. The fields must follow in exactly this order and number to
// fill 128 bytes, the layout ParseDds reads back.
std::vector<uint8_t> DdsFile(const std::vector<uint8_t>& rgba, int w, int h)
{
    std::vector<uint8_t> out;
    out.insert(out.end(), {'D', 'D', 'S', ' '});
    Put32(out, 124);
    Put32(out, 0x1 | 0x2 | 0x4 | 0x1000 | 0x8); // caps, height, width, pixel format, pitch
    Put32(out, static_cast<uint32_t>(h));
    Put32(out, static_cast<uint32_t>(w));
    // The pitch: bytes in one row of four-byte texels. The depth and the level count follow.
    Put32(out, static_cast<uint32_t>(w) * 4);
    Put32(out, 0);
    Put32(out, 1);
    // Eleven reserved words, which bring the position from 32 to 76, where the pixel format block
    // starts.
    for (int i = 0; i < 11; ++i)
        Put32(out, 0);
    Put32(out, 32);
    Put32(out, kDdpfRgb | kDdpfAlphaPixels);
    Put32(out, 0);
    Put32(out, 32);
    // Masks for red, green, blue and alpha. DdsFormat maps this set, at 32 bits with the alpha
    // flag, to D3DFMT_A8R8G8B8.
    Put32(out, 0x00FF0000);
    Put32(out, 0x0000FF00);
    Put32(out, 0x000000FF);
    Put32(out, 0xFF000000u);
    Put32(out, 0x1000); // DDSCAPS_TEXTURE
    // The other three caps words and a reserved one. The zero in caps2 marks the file as neither
    // cube nor volume.
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
    // Red and blue change places to match the masks written above.
    for (size_t i = 0; i < rgba.size(); i += 4)
        out.insert(out.end(), {rgba[i + 2], rgba[i + 1], rgba[i], rgba[i + 3]});
    return out;
}

// Uncompressed 32-bit TGA stored top row first (origin top-left), so that readers which keep
// the origin as a tag rather than flipping the rows see it upright too.
std::vector<uint8_t> TgaFile(const std::vector<uint8_t>& rgba, int w, int h)
{
    // The 18-byte TGA header. Type 2 is uncompressed true colour, width and height are 16-bit
    // little-endian (300 is stored as 44, 1), and 0x28 combines 8 alpha bits with the top-left
    // origin bit 0x20.
    std::vector<uint8_t> out = {0,
                                0,
                                2,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                static_cast<uint8_t>(w),
                                static_cast<uint8_t>(w >> 8),
                                static_cast<uint8_t>(h),
                                static_cast<uint8_t>(h >> 8),
                                32,
                                0x28};
    for (size_t i = 0; i < rgba.size(); i += 4)
        out.insert(out.end(), {rgba[i + 2], rgba[i + 1], rgba[i], rgba[i + 3]});
    return out;
}

} // namespace

// Reads the surface into RGBA, encodes the complete file in memory and opens the path last. A
// surface that cannot be read, an unsupported format or a failed encoding therefore leaves an
// existing file as it was.
HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                               const PALETTEENTRY*, const RECT* rect)
{
    if (!path || !surface)
        return D3DERR_INVALIDCALL;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!SurfaceToRgba(surface, rect, &rgba, &w, &h))
        return D3DERR_INVALIDCALL;
    std::vector<uint8_t> file;
    // Stays 1 for TGA and DDS, which are built here without stb_image_write.
    int ok = 1;
    switch (format)
    {
    case D3DXIFF_BMP:
    case D3DXIFF_DIB: {
        // BMP has no alpha: three channels.
        std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
        // Walks both buffers side by side, four bytes against three, and leaves out each alpha
        // byte.
        for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3)
            std::memcpy(&rgb[j], &rgba[i], 3);
        ok = stbi_write_bmp_to_func(Collect, &file, w, h, 3, rgb.data());
        break;
    }
    // Quality 95 of 100. The four channels are passed as they are, and stb_image_write ignores the
    // alpha.
    case D3DXIFF_JPG: ok = stbi_write_jpg_to_func(Collect, &file, w, h, 4, rgba.data(), 95); break;
    case D3DXIFF_TGA: file = TgaFile(rgba, w, h); break;
    // The last argument is the distance between rows in bytes; the rows are packed.
    case D3DXIFF_PNG: ok = stbi_write_png_to_func(Collect, &file, w, h, 4, rgba.data(), w * 4); break;
    case D3DXIFF_DDS: file = DdsFile(rgba, w, h); break;
    default: return D3DERR_INVALIDCALL;
    }
    if (!ok || file.empty())
        return E_FAIL;
    FILE* f = OsFopen(path, "wb");
    if (!f)
        return D3DERR_INVALIDCALL;
    size_t written = std::fwrite(file.data(), 1, file.size(), f);
    // Buffered bytes may reach the disk only on closing, so a failure there counts as a failed
    // save. The file is closed even after a short write.
    bool closed = std::fclose(f) == 0;
    return written == file.size() && closed ? D3D_OK : E_FAIL;
}

namespace
{

bool FromFileSizeIsImages(UINT size)
{
    return size == 0 || size == D3DX_DEFAULT || size == D3DX_DEFAULT_NONPOW2 || size == D3DX_FROM_FILE;
}

// What the ...FromFileEx loaders offer beyond the image as it is: nothing. Levels 1 are the
// caller asking for no chain, which these loaders do not make either.
bool FromFileOffered(UINT mipLevels, D3DFORMAT format, D3DPOOL pool, D3DCOLOR colorKey)
{
    // The loaders with this check do no converting, so a request for something the file does not
    // already give is turned down rather than ignored. A level count of 1 fails here, which is why
    // the volume loader translates it first.
    return (mipLevels == 0 || mipLevels == D3DX_DEFAULT || mipLevels == D3DX_FROM_FILE) &&
           (format == D3DFMT_UNKNOWN || format == static_cast<D3DFORMAT>(D3DX_FROM_FILE)) && pool == D3DPOOL_MANAGED &&
           colorKey == 0;
}

// Reads the file and, if info is wanted, describes it. Each failure gives D3DXERR_INVALIDDATA,
// including a missing path, unlike ExReadFile's callers, which report D3DERR_INVALIDCALL.
HRESULT FromFileRead(const char* path, std::string& bytes, D3DXIMAGE_INFO* info)
{
    if (!path || !OsReadFile(path, bytes) || bytes.empty() || bytes.size() > 0x7FFFFFFFu)
        return D3DXERR_INVALIDDATA;
    if (info && FAILED(D3DXGetImageInfoFromFileInMemory(bytes.data(), static_cast<UINT>(bytes.size()), info)))
        return D3DXERR_INVALIDDATA;
    return D3D_OK;
}

} // namespace

HRESULT D3DXCreateCubeTextureFromFileExA(IDirect3DDevice9* device, const char* path, UINT size, UINT mipLevels, DWORD,
                                         D3DFORMAT format, D3DPOOL pool, DWORD, DWORD, D3DCOLOR colorKey,
                                         D3DXIMAGE_INFO* info, PALETTEENTRY*, IDirect3DCubeTexture9** texture)
{
    if (texture)
        *texture = nullptr;
    if (!device || !texture)
        return D3DERR_INVALIDCALL;
    // Checked before the file is opened, so an unsupported request gives D3DERR_NOTAVAILABLE
    // whether or not the path exists.
    if (!FromFileSizeIsImages(size) || !FromFileOffered(mipLevels, format, pool, colorKey))
        return D3DERR_NOTAVAILABLE;
    std::string bytes;
    HRESULT hr = FromFileRead(path, bytes, info);
    if (FAILED(hr))
        return hr;
    return D3DXCreateCubeTextureFromFileInMemory(device, bytes.data(), static_cast<UINT>(bytes.size()), texture);
}

HRESULT D3DXCreateVolumeTextureFromFileExA(IDirect3DDevice9* device, const char* path, UINT width, UINT height,
                                           UINT depth, UINT mipLevels, DWORD, D3DFORMAT format, D3DPOOL pool, DWORD,
                                           DWORD, D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY*,
                                           IDirect3DVolumeTexture9** texture)
{
    if (texture)
        *texture = nullptr;
    if (!device || !texture)
        return D3DERR_INVALIDCALL;
    // One level is offered too: the file's first.
    if (!FromFileSizeIsImages(width) || !FromFileSizeIsImages(height) || !FromFileSizeIsImages(depth) ||
        !FromFileOffered(mipLevels == 1 ? 0 : mipLevels, format, pool, colorKey))
        return D3DERR_NOTAVAILABLE;
    std::string bytes;
    HRESULT hr = FromFileRead(path, bytes, info);
    if (FAILED(hr))
        return hr;
    // VolumeFromDds takes 0 as all levels. The check above saw a request for one level as 0 in
    // order to let it pass, so the caller's real wish has to be applied here.
    return VolumeFromDds(device, bytes.data(), static_cast<UINT>(bytes.size()), mipLevels == 1 ? 1 : 0, texture);
}
