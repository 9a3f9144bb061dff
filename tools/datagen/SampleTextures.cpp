/*
 * Draws small source pictures, and turns folders of pictures and shader sources into the files a
 * game loads: TGA, BMP, DXT and cube map textures, assembled or compiled programs, and compiled
 * effects. Pictures pass through one RGBA form with the top row first; the encoders build the
 * whole file as a string, and one writer stores it only if it changed. The folder functions sort
 * their sources, stop at the first failure with a message in `error`, and return the number of
 * files handled. Files finished before a failure stay on disk.
 */
#include "datagen/SampleTextures.h"

#include "platform/d3dx9/D3DX9.h"
#include "platform/d3dx9/D3DXEffect.h"
#include "platform/os/ByteOrder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>

#define STBI_NO_STDIO
#define STBI_ONLY_PNG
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

namespace datagen
{
namespace
{
namespace fs = std::filesystem;

// The order is that of the faces in a cube DDS file, +X, -X, +Y, -Y, +Z, -Z; an index into this
// table is also the face's place in the file.
const char* const kTexCubeFaces[6] = {"_px", "_nx", "_py", "_ny", "_pz", "_nz"};

// Appends low byte first whatever the host's order, as the DDS and BMP formats want.
void TexPut16(std::string& out, uint16_t v)
{
    uint8_t b[2];
    WriteLE16(b, v);
    out.append(reinterpret_cast<const char*>(b), 2);
}

void TexPut32(std::string& out, uint32_t v)
{
    uint8_t b[4];
    WriteLE32(b, v);
    out.append(reinterpret_cast<const char*>(b), 4);
}

bool TexIsPowerOfTwo(unsigned int v)
{
    // A power of two has a single bit set: 64 & 63 is 0, while 48 & 47 is 32. Zero would pass the
    // bit test and is excluded by itself.
    return v != 0 && (v & (v - 1)) == 0;
}

// The next smaller level: each pixel the mean of the 2 x 2 (or 2 x 1) pixels it covers.
RgbaImage TexHalve(const RgbaImage& in)
{
    RgbaImage out;
    // A side that has reached 1 stays 1 while the other goes on shrinking.
    out.width = std::max(1u, in.width / 2);
    out.height = std::max(1u, in.height / 2);
    out.rgba.resize(size_t(out.width) * out.height * 4);
    for (unsigned int y = 0; y < out.height; y++)
        for (unsigned int x = 0; x < out.width; x++)
            for (unsigned int c = 0; c < 4; c++)
            {
                unsigned int sum = 0, n = 0;
                for (unsigned int dy = 0; dy < 2; dy++)
                    for (unsigned int dx = 0; dx < 2; dx++)
                    {
                        // On a side of 1 pixel both steps land on the same pixel; it is counted
                        // twice, which leaves the mean right and n at 4.
                        const unsigned int sx = std::min(in.width - 1, x * 2 + dx);
                        const unsigned int sy = std::min(in.height - 1, y * 2 + dy);
                        sum += in.rgba[(size_t(sy) * in.width + sx) * 4 + c];
                        n++;
                    }
                // Adding n / 2 rounds to the nearest value: a sum of 10 over 4 pixels gives 3, not
                // 2.
                out.rgba[(size_t(y) * out.width + x) * 4 + c] = uint8_t((sum + n / 2) / n);
            }
    return out;
}

// All mip levels from the full picture down to 1 x 1, the picture itself first. A 64 x 32 picture
// gives 7 levels: 64 x 32, 32 x 16, 16 x 8, 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
std::vector<RgbaImage> TexChain(const RgbaImage& top)
{
    std::vector<RgbaImage> chain{top};
    while (chain.back().width > 1 || chain.back().height > 1)
        chain.push_back(TexHalve(chain.back()));
    return chain;
}

uint16_t TexTo565(const uint8_t* p)
{
    // Drops the low bits without rounding: (230, 200, 120) becomes 28, 50 and 15, packed as
    // 0xE64F.
    return uint16_t(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
}

void TexFrom565(uint16_t c, int* rgb)
{
    // Scaled so that the largest field gives exactly 255; 28, 50 and 15 come back as 230, 202 and
    // 123. The palette is thus measured with the colours after their loss of precision.
    rgb[0] = ((c >> 11) & 31) * 255 / 31;
    rgb[1] = ((c >> 5) & 63) * 255 / 63;
    rgb[2] = (c & 31) * 255 / 31;
}

// The 16 pixels of the 4 x 4 block at (bx, by), edges repeated for levels under 4 pixels.
void TexBlock(const RgbaImage& image, unsigned int bx, unsigned int by, uint8_t* block)
{
    for (unsigned int y = 0; y < 4; y++)
        for (unsigned int x = 0; x < 4; x++)
        {
            const unsigned int sx = std::min(image.width - 1, bx + x), sy = std::min(image.height - 1, by + y);
            std::memcpy(block + (y * 4 + x) * 4, &image.rgba[(size_t(sy) * image.width + sx) * 4], 4);
        }
}

// A colour block: the brightest and darkest pixels as end points, four-colour mode.
void TexColourBlock(const uint8_t* block, std::string& out)
{
    // Both are pixel numbers, not brightness values. The weights 3, 6 and 1 approximate how bright
    // red, green and blue look.
    int lo = 0, hi = 0;
    auto luma = [&](int i) { return block[i * 4] * 3 + block[i * 4 + 1] * 6 + block[i * 4 + 2]; };
    for (int i = 1; i < 16; i++)
    {
        if (luma(i) < luma(lo))
            lo = i;
        if (luma(i) > luma(hi))
            hi = i;
    }
    uint16_t c0 = TexTo565(block + hi * 4), c1 = TexTo565(block + lo * 4);
    // A DXT1 decoder reads c0 > c1 as four-colour mode and anything else as three colours plus
    // transparent black. Brightness does not settle that order: pure green is brighter than pure
    // red, yet packs to 0x07E0 against 0xF800. The swap must come before the palette is built, or
    // the indices would name the wrong colours.
    if (c0 < c1)
        std::swap(c0, c1);
    uint32_t indices = 0;
    // With equal end points the indices stay 0, which means c0 in either mode, so a flat block
    // never picks the transparent entry.
    if (c0 != c1)
    {
        int p[4][3];
        TexFrom565(c0, p[0]);
        TexFrom565(c1, p[1]);
        for (int c = 0; c < 3; c++)
        {
            // The format fixes this order: index 2 lies nearer to c0 and index 3 nearer to c1.
            p[2][c] = (2 * p[0][c] + p[1][c]) / 3;
            p[3][c] = (p[0][c] + 2 * p[1][c]) / 3;
        }
        for (int i = 0; i < 16; i++)
        {
            // The start value is above the largest possible distance, 3 * 255 * 255 = 195075, so
            // the first entry is always taken.
            int best = 0, bestDistance = 1 << 30;
            for (int k = 0; k < 4; k++)
            {
                int d = 0;
                for (int c = 0; c < 3; c++)
                    d += (block[i * 4 + c] - p[k][c]) * (block[i * 4 + c] - p[k][c]);
                if (d < bestDistance)
                {
                    bestDistance = d;
                    best = k;
                }
            }
            // Two bits a pixel, the block's top left pixel in the lowest bits.
            indices |= uint32_t(best) << (i * 2);
        }
    }
    TexPut16(out, c0);
    TexPut16(out, c1);
    TexPut32(out, indices);
}

// An alpha block of DXT5: the largest and smallest alpha, eight-value mode.
void TexAlphaBlock(const uint8_t* block, std::string& out)
{
    // Started at the opposite extremes so that the first pixel replaces both.
    int a0 = 0, a1 = 255;
    for (int i = 0; i < 16; i++)
    {
        a0 = std::max(a0, int(block[i * 4 + 3]));
        a1 = std::min(a1, int(block[i * 4 + 3]));
    }
    uint64_t indices = 0;
    // a0 > a1 is what selects eight-value mode. When the alpha is the same all over the block, the
    // indices stay 0 and name a0.
    if (a0 > a1)
    {
        int values[8] = {a0, a1};
        // Entries 2 to 7 step from a0 towards a1: for 255 and 0 they are 218, 182, 145, 109, 72
        // and 36.
        for (int k = 1; k < 7; k++)
            values[k + 1] = ((7 - k) * a0 + k * a1) / 7;
        for (int i = 0; i < 16; i++)
        {
            int best = 0;
            for (int k = 1; k < 8; k++)
                if (std::abs(block[i * 4 + 3] - values[k]) < std::abs(block[i * 4 + 3] - values[best]))
                    best = k;
            indices |= uint64_t(best) << (i * 3);
        }
    }
    out.push_back(char(a0));
    out.push_back(char(a1));
    // Sixteen indices of three bits make 48 bits, stored as six bytes with the lowest first.
    for (int b = 0; b < 6; b++)
        out.push_back(char((indices >> (b * 8)) & 0xFF));
}

// The 128-byte DDS header.
std::string TexDdsHeader(unsigned int width, unsigned int height, unsigned int levels, uint32_t fourcc,
                         uint32_t linearSize, bool cube)
{
    // The magic's 4 bytes and the structure's 124 make the 128. A fourcc of 0 selects uncompressed
    // 32-bit pixels, and linearSize is then the bytes of one row instead of those of the whole top
    // level.
    std::string h = "DDS ";
    TexPut32(h, 124);
    TexPut32(h, 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000 | (fourcc ? 0x80000 : 0x8)); // caps, size, format, mips, pitch
    TexPut32(h, height);
    TexPut32(h, width);
    TexPut32(h, linearSize);
    TexPut32(h, 0); // depth
    TexPut32(h, levels);
    h.append(44, '\0');
    TexPut32(h, 32);
    if (fourcc)
    {
        TexPut32(h, 0x4);
        TexPut32(h, fourcc);
        h.append(20, '\0');
    }
    else
    {
        TexPut32(h, 0x40 | 0x1); // RGB with alpha
        TexPut32(h, 0);
        TexPut32(h, 32);
        // The masks for red, green, blue and alpha: read as a little-endian word, the pixel lies
        // in the file as blue, green, red, alpha, the order EncodeCubeDds writes.
        TexPut32(h, 0x00FF0000);
        TexPut32(h, 0x0000FF00);
        TexPut32(h, 0x000000FF);
        TexPut32(h, 0xFF000000);
    }
    TexPut32(h, 0x1000 | 0x8 | 0x400000); // texture, complex, mipmap
    // The cube map flag together with the flags of all six faces, so a cube must come with every
    // face.
    TexPut32(h, cube ? 0x200 | 0xFC00 : 0);
    h.append(12, '\0');
    return h;
}

bool TexReadFile(const fs::path& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Written only when the bytes differ, so the files' times follow their contents.
bool TexWriteFile(const fs::path& path, const std::string& bytes)
{
    std::string old;
    // A file that is missing or cannot be opened counts as different and is written. The folder
    // must exist already; the callers create it.
    if (TexReadFile(path, old) && old == bytes)
        return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

bool TexLoadPng(const fs::path& path, RgbaImage& image, std::string& error)
{
    std::string bytes;
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = nullptr;
    // The file is read here and decoded from memory because stb is built without its stdio
    // functions. Asking for 4 channels gives RGBA whatever the PNG holds.
    if (TexReadFile(path, bytes))
        pixels =
            stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h, &n, 4);
    if (!pixels)
    {
        error = "cannot read the image \"" + path.string() + "\"";
        return false;
    }
    image.width = unsigned(w);
    image.height = unsigned(h);
    image.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    // Freed before the size check, so the early return below leaks nothing. On that return the
    // image is already filled.
    stbi_image_free(pixels);
    if (!TexIsPowerOfTwo(image.width) || !TexIsPowerOfTwo(image.height))
    {
        error = "\"" + path.string() + "\" is not a power of two in size";
        return false;
    }
    return true;
}

void TexCollectPng(void* context, void* data, int size)
{
    // Appends, so the picture comes out whole even if stb hands it over in several pieces.
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

// The source pictures: a function of the pixel position and the picture's size.
RgbaImage TexDraw(unsigned int width, unsigned int height, void (*draw)(unsigned, unsigned, unsigned, uint8_t*))
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * height * 4);
    for (unsigned int y = 0; y < height; y++)
        for (unsigned int x = 0; x < width; x++)
            draw(x, y, width, &image.rgba[(size_t(y) * width + x) * 4]);
    return image;
}

void TexDrawChecker(unsigned x, unsigned y, unsigned, uint8_t* p)
{
    const bool light = ((x / 8) + (y / 8)) % 2 == 0;
    p[0] = light ? 230 : 40;
    p[1] = light ? 200 : 60;
    p[2] = light ? 120 : 90;
    p[3] = 255;
}

void TexDrawGlow(unsigned x, unsigned y, unsigned size, uint8_t* p)
{
    // The centre lies between pixels when the size is even: 15.5 for 32. The four middle pixels
    // therefore reach t = 0.954 and an alpha of 243, and t is held at 0 in the corners, which lie
    // outside the circle.
    const double c = (size - 1) / 2.0, dx = x - c, dy = y - c;
    const double t = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy) / c);
    p[0] = 255;
    p[1] = uint8_t(160 + 95 * t);
    p[2] = uint8_t(60 * t);
    p[3] = uint8_t(255 * t);
}

void TexDrawBricks(unsigned x, unsigned y, unsigned, uint8_t* p)
{
    // Bricks are 16 x 8 pixels with the mortar on their top and left edges; odd rows are moved by
    // half a brick.
    const unsigned row = y / 8, shift = (row % 2) * 8;
    const bool mortar = y % 8 == 0 || (x + shift) % 16 == 0;
    p[0] = mortar ? 180 : uint8_t(150 + (x * 7 + y * 3) % 30);
    p[1] = mortar ? 180 : 60;
    p[2] = mortar ? 170 : 40;
    p[3] = 255;
}

template <int R, int G, int B>
void TexDrawFace(unsigned x, unsigned y, unsigned size, uint8_t* p)
{
    // A diagonal ramp that stays below 127; on top of a base of at most 128 the sum cannot
    // overflow the byte. It makes a turned or mirrored face visible.
    const unsigned t = (x + y) * 127 / (2 * size);
    p[0] = uint8_t(R * 128 / 255 + t);
    p[1] = uint8_t(G * 128 / 255 + t);
    p[2] = uint8_t(B * 128 / 255 + t);
    p[3] = 255;
}
} // namespace

int WriteSourceImages(const std::string& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The sky names end in the cube face suffixes, so WriteSampleTextures joins these six into one
    // cube map and treats the other three as flat textures.
    const std::map<std::string, RgbaImage> images = {
        {"checker.png", TexDraw(64, 64, TexDrawChecker)},
        {"glow.png", TexDraw(32, 32, TexDrawGlow)},
        {"bricks.png", TexDraw(64, 32, TexDrawBricks)},
        {"sky_px.png", TexDraw(16, 16, TexDrawFace<255, 0, 0>)},
        {"sky_nx.png", TexDraw(16, 16, TexDrawFace<0, 255, 255>)},
        {"sky_py.png", TexDraw(16, 16, TexDrawFace<0, 255, 0>)},
        {"sky_ny.png", TexDraw(16, 16, TexDrawFace<255, 0, 255>)},
        {"sky_pz.png", TexDraw(16, 16, TexDrawFace<0, 0, 255>)},
        {"sky_nz.png", TexDraw(16, 16, TexDrawFace<255, 255, 0>)},
    };
    for (const auto& [name, image] : images)
        if (!TexWriteFile(fs::path(folder) / name, EncodePng(image)))
            return -1;
    return int(images.size());
}

std::string EncodePng(const RgbaImage& image)
{
    std::string out;
    stbi_write_png_to_func(TexCollectPng, &out, int(image.width), int(image.height), 4, image.rgba.data(),
                           int(image.width * 4));
    return out;
}

std::string EncodeTga(const RgbaImage& image)
{
    std::string out(18, '\0');
    out[2] = 2; // uncompressed true colour
    // This pointer is valid only until the first append, which may move the string's memory; the
    // header has to be complete before the pixels are added.
    uint8_t* h = reinterpret_cast<uint8_t*>(out.data());
    WriteLE16(h + 12, uint16_t(image.width));
    WriteLE16(h + 14, uint16_t(image.height));
    h[16] = 32;
    h[17] = 0x28; // 8 alpha bits, top row first
    for (size_t i = 0; i < image.rgba.size(); i += 4)
    {
        const char bgra[4] = {char(image.rgba[i + 2]), char(image.rgba[i + 1]), char(image.rgba[i]),
                              char(image.rgba[i + 3])};
        out.append(bgra, 4);
    }
    return out;
}

std::string EncodeBmp(const RgbaImage& image)
{
    // BMP rows are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and takes 12. The
    // alpha is not stored.
    const uint32_t rowBytes = (image.width * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * image.height;
    std::string out = "BM";
    TexPut32(out, 54 + pixelBytes);
    TexPut32(out, 0);
    TexPut32(out, 54);
    TexPut32(out, 40);
    TexPut32(out, image.width);
    TexPut32(out, image.height); // bottom row first
    TexPut16(out, 1);
    TexPut16(out, 24);
    TexPut32(out, 0);
    TexPut32(out, pixelBytes);
    TexPut32(out, 2835);
    TexPut32(out, 2835);
    TexPut32(out, 0);
    TexPut32(out, 0);
    // Tests before decrementing, so the unsigned y runs from height - 1 down to 0 and the loop
    // ends without wrapping round.
    for (unsigned int y = image.height; y-- > 0;)
    {
        const size_t start = out.size();
        for (unsigned int x = 0; x < image.width; x++)
        {
            const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
            const char bgr[3] = {char(p[2]), char(p[1]), char(p[0])};
            out.append(bgr, 3);
        }
        out.append(rowBytes - (out.size() - start), '\0');
    }
    return out;
}

std::string EncodeDxtDds(const RgbaImage& image, bool dxt5)
{
    const std::vector<RgbaImage> chain = TexChain(image);
    const uint32_t blockBytes = dxt5 ? 16 : 8;
    // The size of the top level alone, in whole blocks: 64 x 32 is 16 x 8 blocks, 1024 bytes in
    // DXT1 and 2048 in DXT5.
    const uint32_t topBytes = std::max(1u, (image.width + 3) / 4) * std::max(1u, (image.height + 3) / 4) * blockBytes;
    std::string out = TexDdsHeader(image.width, image.height, unsigned(chain.size()), dxt5 ? D3DFMT_DXT5 : D3DFMT_DXT1,
                                   topBytes, false);
    uint8_t block[64];
    for (const RgbaImage& level : chain)
        for (unsigned int by = 0; by < level.height; by += 4)
            for (unsigned int bx = 0; bx < level.width; bx += 4)
            {
                // Levels under 4 pixels still take one whole block, so the last three levels of a
                // 64 x 32 picture fill a block each.
                TexBlock(level, bx, by, block);
                // DXT5 wants the alpha block before the colour block. In DXT1 the alpha is dropped
                // and every pixel is opaque.
                if (dxt5)
                    TexAlphaBlock(block, out);
                TexColourBlock(block, out);
            }
    return out;
}

std::string EncodeCubeDds(const std::vector<RgbaImage>& faces)
{
    // Needs at least one face, and square faces of one size, because the header describes only the
    // first; WriteSampleTextures checks this before the call.
    const unsigned int size = faces.front().width;
    std::string out;
    // One face with all its levels follows another, as DDS requires, not one level of all faces.
    // Six 16 x 16 faces of 341 pixels each give 8184 bytes after the header.
    for (const RgbaImage& face : faces)
        for (const RgbaImage& level : TexChain(face))
            for (size_t i = 0; i < level.rgba.size(); i += 4)
            {
                const char bgra[4] = {char(level.rgba[i + 2]), char(level.rgba[i + 1]), char(level.rgba[i]),
                                      char(level.rgba[i + 3])};
                out.append(bgra, 4);
            }
    const unsigned int levels = unsigned(TexChain(faces.front()).size());
    return TexDdsHeader(size, size, levels, 0, size * 4, true) + out;
}

namespace
{
// The base name of a cube face ("sky" of "sky_px") and its index, or -1.
int TexCubeFace(const std::string& stem, std::string& base)
{
    for (int i = 0; i < 6; i++)
    {
        const std::string suffix = kTexCubeFaces[i];
        // The name must be longer than the suffix, so a file called just "_px" is a flat texture
        // and no cube gets an empty name. `base` is set only when a face is found.
        if (stem.size() > suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0)
        {
            base = stem.substr(0, stem.size() - suffix.size());
            return i;
        }
    }
    return -1;
}

bool TexWriteAll(const fs::path& out, const std::string& stem, const RgbaImage& image, int& written, std::string& error)
{
    // All four files are encoded before the first is written. `written` also counts those that
    // were already up to date.
    const std::pair<std::string, std::string> files[] = {
        {stem + ".tga", EncodeTga(image)},
        {stem + ".bmp", EncodeBmp(image)},
        {stem + "_dxt1.dds", EncodeDxtDds(image, false)},
        {stem + "_dxt5.dds", EncodeDxtDds(image, true)},
    };
    for (const auto& [name, bytes] : files)
    {
        if (!TexWriteFile(out / name, bytes))
        {
            error = "cannot write \"" + (out / name).string() + "\"";
            return false;
        }
        written++;
    }
    return true;
}
} // namespace

int WriteSampleTextures(const std::string& sourceFolder, const std::string& outFolder, std::string& error)
{
    std::error_code ec;
    fs::create_directories(outFolder, ec);
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(sourceFolder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            sources.push_back(entry.path());
    if (ec)
    {
        error = "cannot list \"" + sourceFolder + "\"";
        return -1;
    }
    // The order of a directory listing is not specified; sorting makes the work, and the first
    // error reported, the same everywhere.
    std::sort(sources.begin(), sources.end());
    std::map<std::string, std::vector<RgbaImage>> cubes;
    int written = 0;
    for (const fs::path& path : sources)
    {
        RgbaImage image;
        if (!TexLoadPng(path, image, error))
            return -1;
        std::string base;
        // The suffix alone decides: any picture whose name ends like a face is held back for its
        // cube and gets no flat files.
        const int face = TexCubeFace(path.stem().string(), base);
        if (face < 0)
        {
            if (!TexWriteAll(outFolder, path.stem().string(), image, written, error))
                return -1;
            continue;
        }
        std::vector<RgbaImage>& faces = cubes[base];
        // The first face found makes room for all six, and the resize does nothing for the later
        // ones. Faces not yet seen have a width of 0.
        faces.resize(6);
        faces[size_t(face)] = std::move(image);
    }
    for (const auto& [base, faces] : cubes)
    {
        for (const RgbaImage& face : faces)
            if (face.width == 0 || face.width != face.height || face.width != faces.front().width)
            {
                error = "the cube map \"" + base + "\" needs six square faces of one size";
                return -1;
            }
        if (!TexWriteFile(fs::path(outFolder) / (base + ".dds"), EncodeCubeDds(faces)))
        {
            error = "cannot write the cube map \"" + base + "\"";
            return -1;
        }
        written++;
    }
    return written;
}

namespace
{
// The files of one folder with one of the extensions, sorted; false when the folder cannot be listed.
bool SourcesWithExtensions(const std::string& folder, std::initializer_list<const char*> extensions,
                           std::vector<fs::path>& sources, std::string& error)
{
    std::error_code ec;
    // Only the folder itself is searched, and the extension must match in case. A folder that
    // cannot be opened gives an empty loop and leaves the reason in `ec`.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && std::any_of(extensions.begin(), extensions.end(),
                                                   [&](const char* e) { return entry.path().extension() == e; }))
            sources.push_back(entry.path());
    if (ec)
    {
        error = "cannot list \"" + folder + "\"";
        return false;
    }
    std::sort(sources.begin(), sources.end());
    return true;
}

// The text of a D3DX error buffer, which may lack its terminating zero.
std::string BufferMessage(ID3DXBuffer* errors)
{
    if (!errors)
        return "no message";
    const char* text = static_cast<const char*>(errors->GetBufferPointer());
    // strnlen stops at the buffer's size, so a text without a zero is not read past its end.
    return std::string(text, strnlen(text, errors->GetBufferSize()));
}

// The bytes of a D3DX buffer; both buffers released.
std::string TakeBuffer(ID3DXBuffer* code, ID3DXBuffer* errors)
{
    std::string bytes;
    if (code)
    {
        // Copied before the release, which may free the memory. An empty result is how the callers
        // recognise that there was no code.
        bytes.assign(static_cast<const char*>(code->GetBufferPointer()), code->GetBufferSize());
        code->Release();
    }
    if (errors)
        errors->Release();
    return bytes;
}
} // namespace

int WriteSamplePrograms(const std::string& sourceFolder, const std::string& outFolder, std::string& error)
{
    std::error_code ec;
    fs::create_directories(outFolder, ec);
    std::vector<fs::path> sources;
    if (!SourcesWithExtensions(sourceFolder, {".vsh", ".psh", ".vhlsl"}, sources, error))
        return -1;
    int written = 0;
    for (const fs::path& path : sources)
    {
        std::string text;
        if (!TexReadFile(path, text))
        {
            error = "cannot read \"" + path.string() + "\"";
            return -1;
        }
        ID3DXBuffer* code = nullptr;
        ID3DXBuffer* errors = nullptr;
        // Vertex programs in HLSL carry the constant table the device needs for a palette
        // indexed by the vertex, which assembled programs lack.
        const bool hlsl = path.extension() == ".vhlsl";
        // HLSL sources must have their entry point named "main" and fit the vs_2_0 profile; the
        // others are assembled and state their version themselves.
        const HRESULT hr =
            hlsl ? D3DXCompileShader(text.data(), UINT(text.size()), nullptr, nullptr, "main", "vs_2_0", 0, &code,
                                     &errors, nullptr)
                 : D3DXAssembleShader(text.data(), UINT(text.size()), nullptr, nullptr, 0, &code, &errors);
        // The message has to be taken here, because TakeBuffer releases `errors`. The return waits
        // until then so that both buffers are freed on failure too.
        if (FAILED(hr) || !code)
            error = "\"" + path.string() + "\" does not " + (hlsl ? "compile: " : "assemble: ") + BufferMessage(errors);
        const std::string bytes = TakeBuffer(code, errors);
        if (bytes.empty())
            return -1;
        // ".vsh" and ".vhlsl" both end up as ".vso", so two vertex programs in one folder need
        // different base names.
        const fs::path target =
            fs::path(outFolder) / (path.stem().string() + (path.extension() == ".psh" ? ".pso" : ".vso"));
        if (!TexWriteFile(target, bytes))
        {
            error = "cannot write \"" + target.string() + "\"";
            return -1;
        }
        written++;
    }
    return written;
}

int WriteSampleEffectFiles(const std::string& sourceFolder, const std::string& outFolder, std::string& error)
{
    std::error_code ec;
    fs::create_directories(outFolder, ec);
    std::vector<fs::path> sources;
    if (!SourcesWithExtensions(sourceFolder, {".fx"}, sources, error))
        return -1;
    int written = 0;
    for (const fs::path& path : sources)
    {
        ID3DXEffectCompiler* compiler = nullptr;
        ID3DXBuffer* errors = nullptr;
        // Effects take two steps: this call parses the source, CompileEffect produces the binary.
        // Each may leave its own error buffer.
        HRESULT hr = D3DXCreateEffectCompilerFromFileA(path.string().c_str(), nullptr, nullptr, 0, &compiler, &errors);
        ID3DXBuffer* effect = nullptr;
        if (SUCCEEDED(hr) && compiler)
        {
            // Success can still leave warnings here; they are released before the pointer is
            // reused for the second step. If the first step failed, its buffer is kept for the
            // message below.
            if (errors)
                errors->Release();
            errors = nullptr;
            hr = compiler->CompileEffect(0, &effect, &errors);
            compiler->Release();
        }
        if (FAILED(hr) || !effect)
            error = "\"" + path.string() + "\" does not compile: " + BufferMessage(errors);
        const std::string bytes = TakeBuffer(effect, errors);
        if (bytes.empty())
            return -1;
        const fs::path target = fs::path(outFolder) / (path.stem().string() + ".fxo");
        if (!TexWriteFile(target, bytes))
        {
            error = "cannot write \"" + target.string() + "\"";
            return -1;
        }
        written++;
    }
    return written;
}

// The rule that both sides are powers of two applies here as well. The terrain writer also wants
// at least 193 pixels a side, so the smallest height picture it accepts is 256 x 256.
bool ReadPngImage(const std::string& path, RgbaImage& image, std::string& error)
{
    return TexLoadPng(fs::path(path), image, error);
}

} // namespace datagen
