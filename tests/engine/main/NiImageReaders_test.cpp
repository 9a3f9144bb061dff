// The image readers on files written by ImageMagick's convert: each file is made at test time
// from a known image and read back through the image converter; the decoded pixels must match
// the source. Bad files are refused without touching memory they do not own.
#include "engine/main/NiBMPReader.h"
#include "engine/main/NiDDSReader.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiSGIReader.h"
#include "engine/main/NiTGAReader.h"
#include "engine/system/NiMemStream.h"
#include "platform/os/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Tests the TGA, SGI, DDS and BMP readers along two paths. In the first, a generated pattern is
// written as a PAM file, turned into the wanted format by the convert program, read back through
// NiDevImageConverter and compared pixel by pixel as RGBA32. In the second, headers and pixels are
// put together byte by byte in memory and given straight to a reader, to check refusals, row
// order, palettes, run lengths and mipmaps. The cases of the first path share a temporary
// directory, and the tests of short DDS files share a list of captured log messages that has to be
// cleared before each use.
struct Image
{
    // Size in pixels; rgba holds exactly w * h * 4 bytes for it.
    unsigned int w, h;
    // Four bytes per pixel, rows packed without padding, top row first.
    std::vector<uint8_t> rgba;
};

// Every channel is 0 or 255, values which the 5- and 6-bit colour end points of the DXT formats
// can also hold exactly.
const uint8_t g_aaucColors[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 0, 0}, {255, 255, 255}};

// Fills the image with squares of uiBlock pixels, which must not be 0 because it is a divisor.
// Neighbouring squares differ in colour, so shifted or swapped rows and columns are noticed.
Image MakeImage(unsigned int w, unsigned int h, bool bAlpha, unsigned int uiBlock)
{
    Image k{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (unsigned int y = 0; y < h; y++)
        for (unsigned int x = 0; x < w; x++)
        {
            // The colour index is the block column plus twice the block row, modulo 6. With blocks
            // of 4, pixel (5, 6) lies in block (1, 1), giving index 3, which is yellow.
            const uint8_t* c = g_aaucColors[(x / uiBlock + 2 * (y / uiBlock)) % 6];
            uint8_t* p = &k.rgba[(size_t(y) * w + x) * 4];
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            // With alpha, the squares form a chequerboard of 0 and 255 that starts transparent at
            // the top left. Without it, every pixel is opaque, which WritePAM relies on to leave
            // the channel out.
            p[3] = bAlpha ? (((x / uiBlock + y / uiBlock) % 2) ? 255 : 0) : 255;
        }
    return k;
}

// Creates the directory on the first call and returns the same path afterwards, so all cases of
// one process share it.
std::string TempDir()
{
    static std::string s_k;
    if (s_k.empty())
    {
        // Has to be a writable array, because mkdtemp replaces the X characters in place with the
        // name it chose.
        char ac[] = "/tmp/kestrava_images_XXXXXX";
        s_k = mkdtemp(ac);
        // Registered after s_k has been constructed, so at exit it runs before the string is
        // destroyed and the path is still valid.
        std::atexit([] { std::filesystem::remove_all(s_k); });
    }
    return s_k;
}

// Writes the image as a PAM file with three or four channels, decided from the pixels themselves:
// a single alpha value other than 255 makes it four.
void WritePAM(const Image& k, const std::string& kPath)
{
    // Binary mode keeps the pixel bytes unchanged. The stream closes when the function returns, so
    // the file is complete before convert is started on it.
    std::ofstream f(kPath, std::ios::binary);
    bool bAlpha = false;
    // Starts at byte 3 and steps by 4, so only alpha bytes are looked at.
    for (size_t i = 3; i < k.rgba.size(); i += 4)
        bAlpha = bAlpha || k.rgba[i] != 255;
    f << "P7\nWIDTH " << k.w << "\nHEIGHT " << k.h << "\nDEPTH " << (bAlpha ? 4 : 3) << "\nMAXVAL 255\nTUPLTYPE "
      << (bAlpha ? "RGB_ALPHA" : "RGB") << "\nENDHDR\n";
    // The step through the source is 4 bytes whatever the depth; only the number of bytes written
    // per pixel changes.
    for (size_t i = 0; i < k.rgba.size(); i += 4)
        f.write(reinterpret_cast<const char*>(&k.rgba[i]), bAlpha ? 4 : 3);
}

// Asks the shell to run the program and takes exit status 0 as present. A missing program gives
// another status and so false.
bool HaveConvert()
{
    return std::system("convert -version >/dev/null 2>&1") == 0;
}

// One file format variant to be produced by convert, with the image to feed it and what the reader
// should report.
struct ToolCase
{
    // Serves as the test name, so it must be unique and hold only letters, digits or underscores.
    // It also names the PAM file, which keeps the inputs of different cases apart.
    const char* m_pcName;
    const char* m_pcOptions; // convert options before the output name
    const char* m_pcOutput;  // output name with ImageMagick's format prefix
    unsigned int m_uiW, m_uiH;
    bool m_bAlpha;
    unsigned int m_uiBlock;          // colour block size of the source pattern
    // 0 for the formats that store pixels exactly, 8 for the DXT rows, whose compression may lose
    // precision.
    int m_iTolerance;                // per channel
    NiPixelFormat::Format m_eFormat; // the reader's own format kind
};

// The DXT rows use 8 x 8 images with squares of 4 pixels, so each compressed 4 x 4 block holds one
// colour and one alpha. The width of 7 in many other rows brings in row padding: a 24-bit BMP row
// of 21 bytes is padded to 24.
const ToolCase g_akToolCases[] = {
    {"TgaPlain", "-orient TopLeft -compress None", "plain.tga", 7, 5, false, 1, 0, NiPixelFormat::FORMAT_RGB},
    {"TgaPlainAlpha", "-orient TopLeft -compress None", "alpha.tga", 7, 5, true, 1, 0, NiPixelFormat::FORMAT_RGBA},
    {"TgaRunLength", "-orient TopLeft -compress RLE", "rle.tga", 9, 6, false, 2, 0, NiPixelFormat::FORMAT_RGB},
    {"TgaRunLengthAlpha", "-orient TopLeft -compress RLE", "rlea.tga", 9, 6, true, 3, 0, NiPixelFormat::FORMAT_RGBA},
    {"TgaColorMapped", "-orient TopLeft -type Palette -compress None", "pal.tga", 7, 5, false, 1, 0,
     NiPixelFormat::FORMAT_PAL},
    {"Bmp8", "-type Palette", "BMP3:pal8.bmp", 7, 5, false, 1, 0, NiPixelFormat::FORMAT_PAL},
    {"Bmp24", "-type TrueColor", "BMP3:rgb24.bmp", 7, 5, false, 1, 0, NiPixelFormat::FORMAT_RGB},
    {"Bmp32", "-type TrueColorAlpha", "BMP:rgba32.bmp", 7, 5, true, 1, 0, NiPixelFormat::FORMAT_RGBA},
    {"SgiVerbatim", "-compress None", "SGI:plain.sgi", 7, 5, false, 1, 0, NiPixelFormat::FORMAT_RGB},
    {"SgiRunLength", "-compress RLE", "SGI:rle.sgi", 9, 6, true, 2, 0, NiPixelFormat::FORMAT_RGBA},
    {"DdsPlain", "-define dds:compression=none -define dds:mipmaps=0", "DDS:plain.dds", 8, 8, true, 1, 0,
     NiPixelFormat::FORMAT_RGBA},
    {"DdsDxt1", "-define dds:compression=dxt1", "DDS:dxt1.dds", 8, 8, false, 4, 8, NiPixelFormat::FORMAT_DXT1},
    {"DdsDxt3", "-define dds:compression=dxt3", "DDS:dxt3.dds", 8, 8, true, 4, 8, NiPixelFormat::FORMAT_DXT3},
    {"DdsDxt5", "-define dds:compression=dxt5", "DDS:dxt5.dds", 8, 8, true, 4, 8, NiPixelFormat::FORMAT_DXT5},
};

class ImageFromTool : public testing::TestWithParam<ToolCase>
{};

// Reads the header information first and the pixels afterwards, and requires both to report the
// same format before the pixels are compared.
TEST_P(ImageFromTool, DecodesToTheSourcePixels)
{
    // Asked before any file is written. Without the program the case is skipped, not failed.
    if (!HaveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const ToolCase& c = GetParam();
    const Image kSource = MakeImage(c.m_uiW, c.m_uiH, c.m_bAlpha, c.m_uiBlock);
    const std::string kDir = TempDir();
    const std::string kPam = kDir + "/" + c.m_pcName + ".pam";
    WritePAM(kSource, kPam);
    std::string kOut = c.m_pcOutput;
    // Splits an output such as BMP3:pal8.bmp into the prefix BMP3: and the file name. The
    // directory has to go between the two, because convert expects the prefix before the whole
    // path. A name without a colon, such as plain.tga, has an empty prefix.
    const size_t uiColon = kOut.find(':');
    const std::string kFile = kDir + "/" + (uiColon == std::string::npos ? kOut : kOut.substr(uiColon + 1));
    const std::string kPrefix = uiColon == std::string::npos ? "" : kOut.substr(0, uiColon + 1);
    // The options stand after the input so that they apply to the image already read. Error output
    // is dropped; only the exit status is used, and a failure prints the command.
    const std::string kCmd = "convert " + kPam + " " + c.m_pcOptions + " " + kPrefix + kFile + " 2>/dev/null";
    ASSERT_EQ(std::system(kCmd.c_str()), 0) << kCmd;

    NiDevImageConverter kConverter;
    NiPixelFormat kInfoFormat;
    bool bMipmap = false;
    unsigned int uiW = 0, uiH = 0, uiFaces = 0;
    ASSERT_TRUE(kConverter.ReadImageFileInfo(kFile.c_str(), kInfoFormat, bMipmap, uiW, uiH, uiFaces));
    EXPECT_EQ(uiW, c.m_uiW);
    EXPECT_EQ(uiH, c.m_uiH);
    EXPECT_EQ(uiFaces, 1u);
    // Must come before the format check below, which such a file would fail. A file that really
    // holds DXT3 goes on through the rest of the test.
    if (c.m_eFormat == NiPixelFormat::FORMAT_DXT3 && kInfoFormat.GetFormat() == NiPixelFormat::FORMAT_DXT5)
        GTEST_SKIP() << "this ImageMagick writes DXT5 when asked for DXT3";
    EXPECT_EQ(kInfoFormat.GetFormat(), c.m_eFormat);

    // Kept in the format stored in the file, so that it can be checked against the header's
    // answer. The conversion to RGBA32 that follows lets one loop compare all formats.
    NiPixelDataPtr spRead = kConverter.ReadImageFile(kFile.c_str(), nullptr);
    ASSERT_TRUE(spRead);
    EXPECT_EQ(spRead->GetPixelFormat(), kInfoFormat);
    NiPixelDataPtr spRGBA = kConverter.ConvertPixelData(*spRead, NiPixelFormat::RGBA32, nullptr, false);
    ASSERT_TRUE(spRGBA);
    ASSERT_EQ(spRGBA->GetWidth(0), c.m_uiW);
    ASSERT_EQ(spRGBA->GetHeight(0), c.m_uiH);
    // True for the RGBA, DXT3 and DXT5 rows of the table. For the others the source alpha is not
    // compared.
    const bool bHasAlpha = kInfoFormat.GetFormat() != NiPixelFormat::FORMAT_RGB &&
                           kInfoFormat.GetFormat() != NiPixelFormat::FORMAT_PAL &&
                           kInfoFormat.GetFormat() != NiPixelFormat::FORMAT_DXT1;
    // Largest difference over all compared channels, so a bad image gives one failure and not one
    // per pixel.
    int iWorst = 0;
    for (unsigned int y = 0; y < c.m_uiH; y++)
        for (unsigned int x = 0; x < c.m_uiW; x++)
        {
            const uint8_t* p = spRGBA->GetPixels(0, 0) + (size_t(y) * c.m_uiW + x) * 4;
            const uint8_t* q = &kSource.rgba[(size_t(y) * c.m_uiW + x) * 4];
            for (int ch = 0; ch < 4; ch++)
            {
                // Formats without alpha must come out fully opaque, exactly and without tolerance.
                if (ch == 3 && !bHasAlpha)
                {
                    EXPECT_EQ(p[3], 255);
                    continue;
                }
                if (ch < 3 && bHasAlpha && q[3] == 0)
                    continue; // colour under full transparency is the writer's choice
                iWorst = std::max(iWorst, std::abs(int(p[ch]) - int(q[ch])));
            }
        }
    // A tolerance of 0 demands identical values; for the DXT rows no compared channel may be off
    // by more than 8.
    EXPECT_LE(iWorst, c.m_iTolerance);
}

// CTest and the failure reports name a case by its name, not by its bytes.
void PrintTo(const ToolCase& k, std::ostream* pkOs)
{
    *pkOs << k.m_pcName;
}

// The generator uses m_pcName as the suffix of each test name, in place of a running number.
INSTANTIATE_TEST_SUITE_P(Convert, ImageFromTool, testing::ValuesIn(g_akToolCases),
                         [](const testing::TestParamInfo<ToolCase>& k) { return std::string(k.param.m_pcName); });

// Little-endian field writer for hand-made headers.
struct Bytes
{
    // The file so far. Each method appends to it and returns the object, so that a header can be
    // written as one chain.
    std::vector<uint8_t> v;
    Bytes& u8(unsigned int x)
    {
        v.push_back(uint8_t(x));
        return *this;
    }
    // Low byte first: 0x4D42 is stored as 0x42, 0x4D. Bits above the sixteenth are dropped.
    Bytes& u16(unsigned int x)
    {
        u8(x & 0xFF);
        return u8((x >> 8) & 0xFF);
    }
    Bytes& u32(uint32_t x)
    {
        u16(x & 0xFFFF);
        return u16(x >> 16);
    }
    // High byte first, as SGI files need: 474 is 0x01DA and is stored as 0x01, 0xDA.
    Bytes& be16(unsigned int x)
    {
        u8((x >> 8) & 0xFF);
        return u8(x & 0xFF);
    }
    Bytes& be32(uint32_t x)
    {
        be16(x >> 16);
        return be16(x & 0xFFFF);
    }
    // Appends n further bytes; it does not fill up to a total size of n.
    Bytes& fill(size_t n, uint8_t b = 0)
    {
        v.insert(v.end(), n, b);
        return *this;
    }
};

// Builds the 18-byte TGA header only; a colour map and pixels are appended by the caller. The
// default descriptor 0x20 means that rows run from top to bottom, and 0x00 means bottom to top.
Bytes Tga(unsigned int uiType, unsigned int uiMapType, unsigned int uiFirst, unsigned int uiLen, unsigned int uiEntry,
          unsigned int w, unsigned int h, unsigned int uiDepth, unsigned int uiDesc = 0x20)
{
    Bytes b;
    // The leading 0 says that there is no identification text, so the colour map or the pixels
    // follow the header at once.
    b.u8(0).u8(uiMapType).u8(uiType).u16(uiFirst).u16(uiLen).u8(uiEntry).u16(0).u16(0).u16(w).u16(h).u8(uiDepth).u8(
        uiDesc);
    return b;
}

// Builds the 128 bytes before the pixels: the magic number and a header of 124. Height comes
// before width, as in the file, so an image 8 wide and 4 high is passed as 4, 8.
Bytes Dds(uint32_t uiFlags, uint32_t h, uint32_t w, uint32_t uiDepth, uint32_t uiMips, uint32_t uiPFFlags,
          uint32_t uiFourCC, uint32_t uiBits, uint32_t r, uint32_t g, uint32_t bl, uint32_t a, uint32_t uiCaps,
          uint32_t uiCaps2)
{
    Bytes b;
    b.u32(0x20534444).u32(124).u32(uiFlags).u32(h).u32(w).u32(0).u32(uiDepth).u32(uiMips).fill(44);
    b.u32(32).u32(uiPFFlags).u32(uiFourCC).u32(uiBits).u32(r).u32(g).u32(bl).u32(a).u32(uiCaps).u32(uiCaps2).fill(12);
    return b;
}

// Builds 54 bytes: a file header of 14 and an information header of 40, whatever size uiInfo
// declares. A negative height means top-down rows and is stored by its bit pattern, so -2 becomes
// 0xFFFFFFFE.
Bytes Bmp(uint32_t uiInfo, uint32_t w, int32_t h, unsigned int uiBits, uint32_t uiCompression, uint32_t uiUsed)
{
    Bytes b;
    // The pixel offset leaves room for uiUsed palette entries of 4 bytes. The caller must append
    // them before the pixels, or the offset points too far.
    b.u16(0x4D42).u32(0).u16(0).u16(0).u32(54 + uiUsed * 4).u32(uiInfo).u32(w).u32(uint32_t(h)).u16(1).u16(uiBits);
    b.u32(uiCompression).u32(0).u32(0).u32(0).u32(uiUsed).u32(0);
    return b;
}

// Builds the 512-byte SGI header, big-endian throughout. Pixel planes, or the tables of row starts
// and lengths for storage 1, begin right after it.
Bytes Sgi(unsigned int uiMagic, unsigned int uiStorage, unsigned int uiBPC, unsigned int w, unsigned int h,
          unsigned int c)
{
    Bytes b;
    b.be16(uiMagic).u8(uiStorage).u8(uiBPC).be16(3).be16(w).be16(h).be16(c).be32(0).be32(255).fill(84).be32(0).fill(
        404);
    return b;
}

// A file that must not yield an image, along with the reader to try it on.
struct BadCase
{
    const char* m_pcName;
    // Makes a new reader for each test; the caller owns the object and has to delete it.
    NiImageReader* (*m_pfnReader)();
    Bytes m_kFile;
    bool m_bHeaderAccepted = false; // refused only when the pixels are read
};

// This and the three functions below return a new reader as its base type, so that one function
// pointer type in BadCase fits all formats.
NiImageReader* MakeTGA()
{
    return new NiTGAReader;
}
NiImageReader* MakeDDS()
{
    return new NiDDSReader;
}
NiImageReader* MakeBMP()
{
    return new NiBMPReader;
}
NiImageReader* MakeSGI()
{
    return new NiSGIReader;
}

// Most rows expect the header itself to be refused. Those that end in true have a header that is
// accepted, so the refusal must come from ReadFile.
std::vector<BadCase> BadCases()
{
    // Stored low byte first, this puts the characters D, X, T, 1 in the file.
    const uint32_t DXT1 = 0x31545844;
    // The sizes are worked out per row. BmpPaletteTooLarge declares 300 colours, more than 8-bit
    // indices can reach, and supplies all 1200 palette bytes plus 8 of pixels, so it is not short.
    // TgaRawRowsMissing holds one row of 60000 pixels out of 300. In
    // SgiRunLengthsTooShortForTheWidth each row has 3 bytes for 60000 pixels, while one run packet
    // covers at most 127.
    std::vector<BadCase> k = {
        {"TgaUnknownType", MakeTGA, Tga(4, 0, 0, 0, 0, 2, 2, 24).fill(12)},
        {"TgaDepth4NotMapped", MakeTGA, Tga(2, 0, 0, 0, 0, 2, 2, 4).fill(12)},
        {"TgaDepth12", MakeTGA, Tga(2, 0, 0, 0, 0, 2, 2, 12).fill(12)},
        {"TgaColorMapPastLimit", MakeTGA, Tga(1, 1, 0x3F00, 0x100, 24, 2, 2, 8).fill(4000), true},
        {"TgaMappedWithoutMap", MakeTGA, Tga(1, 0, 0, 0, 0, 2, 2, 8).fill(4), true},
        {"TgaMappedWideIndices", MakeTGA, Tga(1, 1, 0, 2, 24, 2, 2, 16).fill(6 + 8)},
        {"TgaZeroSize", MakeTGA, Tga(2, 0, 0, 0, 0, 0, 2, 24)},
        {"TgaTruncatedHeader", MakeTGA, Bytes().u8(0).u8(0).u8(2)},
        {"SgiBadMagic", MakeSGI, Sgi(475, 0, 1, 2, 2, 3).fill(12)},
        {"SgiFiveChannels", MakeSGI, Sgi(474, 0, 1, 2, 2, 5).fill(20)},
        {"SgiThreeBytesPerChannel", MakeSGI, Sgi(474, 0, 3, 2, 2, 3).fill(36)},
        {"SgiStorage2", MakeSGI, Sgi(474, 2, 1, 2, 2, 3).fill(12)},
        {"DdsBadMagic", MakeDDS, Bytes().u32(0x12345678).fill(124)},
        {"DdsBadHeaderSize", MakeDDS, Bytes().u32(0x20534444).u32(100).fill(120)},
        {"DdsVolume", MakeDDS, Dds(0x801007, 4, 4, 2, 1, 4, DXT1, 0, 0, 0, 0, 0, 0x1000, 0).fill(8)},
        {"DdsVolumeCaps", MakeDDS, Dds(0x1007, 4, 4, 0, 1, 4, DXT1, 0, 0, 0, 0, 0, 0x1000, 0x200000).fill(8)},
        {"DdsCubeMissingFace", MakeDDS, Dds(0x1007, 4, 4, 0, 1, 4, DXT1, 0, 0, 0, 0, 0, 0x1008, 0x7E00).fill(48)},
        {"DdsUnknownFourCC", MakeDDS, Dds(0x1007, 4, 4, 0, 1, 4, 0x41414141, 0, 0, 0, 0, 0, 0x1000, 0).fill(8)},
        {"DdsBitCount8", MakeDDS, Dds(0x1007, 4, 4, 0, 1, 0x40, 0, 8, 0xE0, 0x1C, 0x3, 0, 0x1000, 0).fill(16)},
        {"DdsNoCaps", MakeDDS, Dds(0x1007, 4, 4, 0, 1, 4, DXT1, 0, 0, 0, 0, 0, 0x2, 0).fill(8)},
        {"DdsSixteenLevels", MakeDDS, Dds(0x21007, 4, 4, 0, 16, 4, DXT1, 0, 0, 0, 0, 0, 0x401008, 0).fill(200)},
        {"DdsZeroWidth", MakeDDS, Dds(0x1007, 4, 0, 0, 1, 4, DXT1, 0, 0, 0, 0, 0, 0x1000, 0).fill(8)},
        {"DdsHuge", MakeDDS,
         Dds(0x1007, 0xFFFF, 0xFFFF, 0, 1, 0x41, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, 0x1000, 0), true},
        {"DdsMissingFlags", MakeDDS, Dds(0x0007, 4, 4, 0, 1, 4, DXT1, 0, 0, 0, 0, 0, 0x1000, 0).fill(8)},
        {"BmpBadMagic", MakeBMP, Bytes().u16(0x4D43).fill(60)},
        {"BmpRunLength", MakeBMP, Bmp(40, 2, 2, 8, 1, 0).fill(1024 + 8)},
        {"BmpInfoSize4", MakeBMP, Bmp(4, 2, 2, 24, 0, 0).fill(16)},
        {"Bmp16Bit", MakeBMP, Bmp(40, 2, 2, 16, 0, 0).fill(16)},
        {"BmpPaletteTooLarge", MakeBMP, Bmp(40, 2, 2, 8, 0, 300).fill(1200 + 8)},
        {"BmpZeroHeight", MakeBMP, Bmp(40, 2, 0, 24, 0, 0)},
        {"BmpMostNegativeHeight", MakeBMP, Bmp(40, 2, INT32_MIN, 24, 0, 0)},
        // Sizes the header declares but the file does not hold are refused before the image is
        // made (a few hundred bytes must not cost the memory and time of a picture of megabytes).
        {"TgaRawRowsMissing", MakeTGA, Tga(2, 0, 0, 0, 0, 60000, 300, 24).fill(3 * 60000), true},
        {"TgaRunLengthRowsMissing", MakeTGA, Tga(10, 0, 0, 0, 0, 60000, 300, 24).u8(0xFF).u8(1).u8(2).u8(3), true},
        {"SgiVerbatimDataMissing", MakeSGI, Sgi(474, 0, 1, 63494, 264, 3).fill(58), true},
        {"SgiRunLengthsPastTheData", MakeSGI,
         Sgi(474, 1, 1, 60000, 2, 1).be32(528).be32(528).be32(60000).be32(60000).fill(64, 0x81), true},
        {"SgiRunLengthsTooShortForTheWidth", MakeSGI,
         Sgi(474, 1, 1, 60000, 2, 1).be32(528).be32(531).be32(3).be32(3).fill(6, 0x7F), true},
        {"BmpRowsMissing", MakeBMP, Bmp(40, 60000, 300, 24, 0, 0).fill(180000), true},
        {"BmpPalettedRowsMissing", MakeBMP, Bmp(40, 60000, -300, 8, 0, 2).fill(8 + 60000), true},
    };
    return k;
}

class BadImageFile : public testing::TestWithParam<BadCase>
{};

// Tries each file twice with the same reader, first the header alone and then the whole file, so
// an accepted header must not lead to an accepted image.
TEST_P(BadImageFile, IsRefused)
{
    const BadCase& c = GetParam();
    std::unique_ptr<NiImageReader> spReader(c.m_pfnReader());
    {
        // Lives in its own block because reading the header moves the stream on. The full read
        // below gets a new stream that begins at the first byte.
        NiMemStream kStream(c.m_kFile.v.data(), static_cast<unsigned int>(c.m_kFile.v.size()));
        unsigned int w = 0, h = 0, f = 0;
        NiPixelFormat kFmt;
        bool bMip = false;
        // Checked both ways: a header accepted against expectation fails the test just as one
        // refused does.
        EXPECT_EQ(spReader->ReadHeader(kStream, w, h, kFmt, bMip, f), c.m_bHeaderAccepted);
    }
    NiMemStream kStream(c.m_kFile.v.data(), static_cast<unsigned int>(c.m_kFile.v.size()));
    NiPixelDataPtr spData = spReader->ReadFile(kStream, nullptr);
    EXPECT_FALSE(spData);
}

// CTest and the failure reports name a case by its name, not by its bytes.
void PrintTo(const BadCase& k, std::ostream* pkOs)
{
    *pkOs << k.m_pcName;
}

INSTANTIATE_TEST_SUITE_P(Table, BadImageFile, testing::ValuesIn(BadCases()),
                         [](const testing::TestParamInfo<BadCase>& k) { return std::string(k.param.m_pcName); });

// Reads a file held in memory without offering an image for reuse. The result is null when the
// reader refuses the file.
NiPixelDataPtr ReadMem(NiImageReader& kReader, const Bytes& kFile)
{
    NiMemStream kStream(kFile.v.data(), static_cast<unsigned int>(kFile.v.size()));
    return kReader.ReadFile(kStream, nullptr);
}

TEST(ImageReaders, TgaBottomUpAndRunCrossingRows)
{
    NiTGAReader kReader;
    // 2 x 2 bottom-up, run-length true colour: one run of 3 pixels crosses the first row's end.
    Bytes b = Tga(10, 0, 0, 0, 0, 2, 2, 24, 0x00);
    // 0x82 is a run of 2 + 1 = 3 pixels with the value 1, 2, 3, and 0x00 is a packet of one
    // literal pixel. The run fills the first file row and the first pixel of the second.
    b.u8(0x82).u8(1).u8(2).u8(3).u8(0x00).u8(7).u8(8).u8(9);
    NiPixelDataPtr sp = ReadMem(kReader, b);
    ASSERT_TRUE(sp);
    const uint8_t* p = sp->GetPixels();
    // First file row is the image's last row; B,G,R becomes R,G,B.
    const uint8_t aucExpected[12] = {3, 2, 1, 9, 8, 7, 3, 2, 1, 3, 2, 1};
    // Comparing all 12 bytes at once relies on rows of 6 bytes with no padding between them.
    EXPECT_EQ(0, memcmp(p, aucExpected, 12));
}

TEST(ImageReaders, TgaSixteenEntryMapIsFourBit)
{
    NiTGAReader kReader;
    // The file stores 8-bit indices; the map of just 16 entries is what makes the reader choose
    // the 4-bit format.
    Bytes b = Tga(1, 1, 0, 16, 24, 4, 1, 8);
    for (int i = 0; i < 16; i++)
        b.u8(i).u8(i).u8(i);
    b.u8(1).u8(2).u8(15).u8(200); // the last index is outside the map
    NiPixelDataPtr sp = ReadMem(kReader, b);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->GetPixelFormat(), NiPixelFormat::PAL4);
    ASSERT_TRUE(sp->GetPalette());
    EXPECT_EQ(sp->GetPalette()->GetNumEntries(), 16u);
    // Two pixels share a byte, the first in the high half: 1 and 2 give 0x12. Then 15 and 200 give
    // 0xF0, so the index outside the map becomes 0; keeping its low four bits would have given
    // 0xF8.
    EXPECT_EQ(sp->GetPixels()[0], 0x12);
    EXPECT_EQ(sp->GetPixels()[1], 0xF0);
}

// One channel is spread over red, green and blue. With two, the second becomes alpha and the
// format changes to RGBA32.
TEST(ImageReaders, SgiGreyAndGreyAlpha)
{
    NiSGIReader kReader;
    Bytes b1 = Sgi(474, 0, 1, 2, 1, 1);
    b1.u8(10).u8(20);
    NiPixelDataPtr sp = ReadMem(kReader, b1);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->GetPixelFormat(), NiPixelFormat::RGB24);
    const uint8_t auc1[6] = {10, 10, 10, 20, 20, 20};
    EXPECT_EQ(0, memcmp(sp->GetPixels(), auc1, 6));

    // Channels are stored as separate planes, so for this single pixel 30 is the grey value and 99
    // the alpha.
    Bytes b2 = Sgi(474, 0, 1, 1, 1, 2);
    b2.u8(30).u8(99);
    sp = ReadMem(kReader, b2);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->GetPixelFormat(), NiPixelFormat::RGBA32);
    const uint8_t auc2[4] = {30, 30, 30, 99};
    EXPECT_EQ(0, memcmp(sp->GetPixels(), auc2, 4));
}

// A bad start offset spoils only its own scanline: the read succeeds and the other row is decoded.
TEST(ImageReaders, SgiRunOffsetsOutsideTheDataLeaveScanlinesEmpty)
{
    NiSGIReader kReader;
    Bytes b = Sgi(474, 1, 1, 2, 2, 1);
    // The header takes 512 bytes, then come a start and a length of 4 bytes for each of the two
    // rows, so the run data begins at 528.
    const uint32_t uiBase = 512 + 8 * 2;
    b.be32(uiBase).be32(0xFFFFFF00u); // starts: row 0 valid, row 1 far outside
    b.be32(3).be32(3);                // lengths
    // 0x02 repeats the next byte twice and 0x00 ends the row; together these are the 3 bytes given
    // as the length.
    b.u8(0x02).u8(77).u8(0x00);       // row 0: run of two 77s
    b.fill(3);                        // row 1's bytes, which its start does not point at
    NiPixelDataPtr sp = ReadMem(kReader, b);
    ASSERT_TRUE(sp);
    const uint8_t* p = sp->GetPixels();
    // Each grey value fills 3 bytes, so pixels 2 and 3, the lower row, begin at bytes 6 and 9.
    // Pixel 0 belongs to the row with the bad start and stays 0.
    EXPECT_EQ(p[3 * 2], 77); // scanline 0 is the bottom row
    EXPECT_EQ(p[3 * 3], 77);
    EXPECT_EQ(p[0], 0);
}

// Files are read a piece at a time: one of several pieces keeps every pixel.
TEST(ImageReaders, FilesOfManyReadPiecesKeepEveryPixel)
{
    // Gives 77357 pixels. The pattern periods 251 and 253 used below are primes and do not line up
    // with powers of two, so a piece lost or read twice would shift the values.
    const unsigned int w = 301, h = 257;
    NiSGIReader kSgi;
    Bytes b = Sgi(474, 0, 1, w, h, 1);
    for (unsigned int i = 0; i < w * h; i++)
        b.u8(i % 251);
    NiPixelDataPtr sp = ReadMem(kSgi, b);
    ASSERT_TRUE(sp);
    // Scanline 0 is the bottom row; the last value of the file is the top row's last pixel.
    EXPECT_EQ(sp->GetPixels()[(size_t(h - 1) * w) * 3], 0);
    // The last byte of the file is number 77356, which leaves 48 modulo 251.
    EXPECT_EQ(sp->GetPixels()[(size_t(w) - 1) * 3], (w * h - 1) % 251);

    NiBMPReader kBmp;
    // The height is made signed before it is negated. A negative height gives top-down rows, so
    // the last file row is the last image row.
    Bytes m = Bmp(40, w, -int32_t(h), 24, 0, 0);
    // Rounds the row up to a multiple of 4: 903 bytes become 904. The pattern runs through the
    // padding byte too, so expected values are worked out from uiRow and not from w * 3.
    const size_t uiRow = (size_t(w) * 3 + 3) & ~size_t(3);
    for (size_t i = 0; i < uiRow * h; i++)
        m.u8(i % 253);
    sp = ReadMem(kBmp, m);
    ASSERT_TRUE(sp);
    // B, G, R in the file: the last row's first pixel's red is its third byte.
    EXPECT_EQ(sp->GetPixels()[(size_t(h - 1) * w) * 3], (uiRow * (h - 1) + 2) % 253);

    NiTGAReader kTga;
    Bytes t = Tga(10, 0, 0, 0, 0, w, h, 24);
    // Each packet is a run of 128 pixels whose blue value tells where it starts. The last one
    // starts at pixel 77312 and reaches 83 pixels past the end of the image, so the reader has to
    // cut it off.
    for (unsigned int i = 0; i < w * h; i += 128)
        t.u8(0xFF).u8(i % 256).u8(0).u8(0);
    sp = ReadMem(kTga, t);
    ASSERT_TRUE(sp);
    // Blue comes first in the file but third in the decoded pixel, hence the offset of 2.
    EXPECT_EQ(sp->GetPixels()[(size_t(w) * h - 1) * 3 + 2], ((w * h - 1) / 128 * 128) % 256);
}

TEST(ImageReaders, DdsMipmapsAndSixteenBitPixels)
{
    NiDDSReader kReader;
    const uint32_t DXT5 = 0x35545844;
    Bytes b = Dds(0x21007, 256, 256, 0, 9, 4, DXT5, 0, 0, 0, 0, 0, 0x401008, 0);
    size_t uiSize = 0;
    // Each level takes 16 bytes per 4 x 4 block, with sides rounded up to whole blocks. Levels of
    // 4, 2 and 1 pixels therefore still need one block each, and the nine levels total 87408
    // bytes.
    for (unsigned int i = 0; i < 9; i++)
    {
        unsigned int s = std::max(256u >> i, 1u);
        uiSize += size_t((s + 3) / 4) * ((s + 3) / 4) * 16;
    }
    b.fill(uiSize, 0x5A);
    NiPixelDataPtr sp = ReadMem(kReader, b);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->GetNumMipmapLevels(), 9u);
    EXPECT_EQ(sp->GetPixelFormat(), NiPixelFormat::DXT5);
    // Level 8 is 1 x 1 but occupies a full block; its byte 15 is the last of the file, so the
    // whole chain was loaded.
    EXPECT_EQ(sp->GetPixels(8)[15], 0x5A);

    // The count of 9 is still written, but neither the flags nor the caps announce mipmaps as they
    // do above, so it is ignored and one level is read.
    Bytes b1 = Dds(0x1007, 256, 256, 0, 9, 4, DXT5, 0, 0, 0, 0, 0, 0x1000, 0);
    b1.fill(256 * 256, 0);
    sp = ReadMem(kReader, b1);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->GetNumMipmapLevels(), 1u);

    // Two pixels wide and one high, with 5, 6 and 5 bits per channel.
    Bytes b2 = Dds(0x1007, 1, 2, 0, 1, 0x40, 0, 16, 0xF800, 0x7E0, 0x1F, 0, 0x1000, 0);
    b2.u16(0xF800).u16(0x07E0);
    sp = ReadMem(kReader, b2);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->GetPixelFormat(), NiPixelFormat::RGB24);
    // A channel with all its bits set must widen to 255, for 5 bits and for 6 alike, and not to
    // 248 or 252.
    const uint8_t auc[6] = {255, 0, 0, 0, 255, 0};
    EXPECT_EQ(0, memcmp(sp->GetPixels(), auc, 6));
}

// A DDS file shorter than its header declares is refused with a report, whichever level or face
// it lacks: none of its pixels are kept, and an image offered for reuse keeps its own.
struct ShortDds
{
    const char* m_pcName;
    // Just the 128 header bytes; the test appends the pixels itself, once in full and once cut
    // short.
    Bytes m_kHeader;
    size_t m_uiPixelBytes; // what the header declares
    size_t m_uiMissing;    // bytes cut from the end
};

std::vector<ShortDds> ShortDdsCases()
{
    const uint32_t DXT1 = 0x31545844, DXT5 = 0x35545844;
    // Size of a DXT5 chain from 256 x 256 down to 1 x 1, with at least one block of 16 bytes for
    // each level.
    size_t uiChain = 0;
    for (unsigned int i = 0; i < 9; i++)
    {
        const unsigned int uiSide = std::max(256u >> i, 1u);
        uiChain += size_t((uiSide + 3) / 4) * ((uiSide + 3) / 4) * 16;
    }
    // Each pixel size follows from the header. Dxt1FullChainLevelMissing has two blocks of 8 bytes
    // for 8 x 4, then one block for each of three smaller levels: 40 bytes, of which the last 8
    // are cut. FloatPixel has four pixels of 16 bytes and lacks the last one.
    return {
        {"Dxt1OneLevel", Dds(0x1007, 4, 4, 0, 1, 4, DXT1, 0, 0, 0, 0, 0, 0x1000, 0), 8, 1},
        {"Dxt5ChainLastLevel", Dds(0x21007, 256, 256, 0, 9, 4, DXT5, 0, 0, 0, 0, 0, 0x401008, 0), uiChain, 1},
        // A mipmap count of 0 declares the full chain: 8 x 4, 4 x 2, 2 x 1, 1 x 1.
        {"Dxt1FullChainLevelMissing", Dds(0x21007, 4, 8, 0, 0, 4, DXT1, 0, 0, 0, 0, 0, 0x401008, 0), 16 + 3 * 8, 8},
        {"CubeFaceMissing", Dds(0x1007, 4, 4, 0, 1, 4, DXT1, 0, 0, 0, 0, 0, 0x1008, 0xFE00), 6 * 8, 8},
        {"SixteenBitPixel", Dds(0x1007, 2, 2, 0, 1, 0x40, 0, 16, 0xF800, 0x7E0, 0x1F, 0, 0x1000, 0), 8, 2},
        {"TwentyFourBitPixel", Dds(0x1007, 2, 2, 0, 1, 0x40, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0, 0x1000, 0), 12, 3},
        {"ThirtyTwoBitByte", Dds(0x1007, 2, 2, 0, 1, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 0x1000, 0), 16,
         1},
        {"FloatPixel", Dds(0x1007, 2, 2, 0, 1, 4, 116, 0, 0, 0, 0, 0, 0x1000, 0), 64, 16},
        {"HeaderOnly", Dds(0x1007, 64, 64, 0, 1, 0x41, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, 0x1000, 0),
         64 * 64 * 4, 64 * 64 * 4},
        // The largest image a face may hold, declared by a file of a few bytes.
        {"LargestFaceFewBytes",
         Dds(0x1007, 8192, 8192, 0, 1, 0x41, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, 0x1000, 0),
         size_t(8192) * 8192 * 4, size_t(8192) * 8192 * 4 - 16},
    };
}

// The log hook is a plain function with no argument for a test's own data, so the messages are
// kept here. They outlast a test, and whoever counts them must clear the list first.
std::vector<std::string>& ReaderReports()
{
    static std::vector<std::string> s_k;
    return s_k;
}

void CaptureReaderLog(OsLogLevel, const char* pcText)
{
    // Stores a copy of the text, so the pointer need only be valid during the call.
    ReaderReports().emplace_back(pcText);
}

class ShortDdsFile : public testing::TestWithParam<ShortDds>
{};

// Each case reads the short file and checks the report. The small ones then read the complete file
// and offer that image for reuse to a second read of the short one.
TEST_P(ShortDdsFile, IsRefusedWithAReport)
{
    const ShortDds& c = GetParam();
    NiDDSReader kReader;
    Bytes kWhole = c.m_kHeader;
    // Cases of 1 MiB or more are never built in full. LargestFaceFewBytes declares 268435456
    // bytes, and only the 16 that its file holds are made.
    const bool bSmall = c.m_uiPixelBytes < (1u << 20);
    if (bSmall)
    {
        for (size_t i = 0; i < c.m_uiPixelBytes; i++)
            kWhole.u8(static_cast<unsigned int>(i % 251));
    }
    Bytes kShort = c.m_kHeader;
    // Takes the pixels of the complete file without the last m_uiMissing bytes, so both files
    // agree up to the cut. When everything is missing, as in HeaderOnly, the range is empty.
    if (bSmall)
        kShort.v.insert(kShort.v.end(), kWhole.v.begin() + ptrdiff_t(c.m_kHeader.v.size()),
                        kWhole.v.end() - ptrdiff_t(c.m_uiMissing));
    else
        kShort.fill(c.m_uiPixelBytes - c.m_uiMissing, 0x33);

    ReaderReports().clear();
    // Installed only around the read and removed at once, so that messages from elsewhere do not
    // enter the count.
    OsSetLogCapture(CaptureReaderLog);
    NiPixelDataPtr spShort = ReadMem(kReader, kShort);
    OsSetLogCapture(nullptr);
    EXPECT_FALSE(spShort);
    // Exactly one report is expected. The check is an ASSERT because the lines below index the
    // first entry.
    ASSERT_EQ(ReaderReports().size(), 1u);
    EXPECT_NE(ReaderReports()[0].find("is short"), std::string::npos) << ReaderReports()[0];
    // The report has to give the size the header declares, not the size found: 8 bytes for
    // Dxt1OneLevel, whose file holds 7.
    EXPECT_NE(ReaderReports()[0].find(std::to_string(c.m_uiPixelBytes) + " bytes"), std::string::npos)
        << ReaderReports()[0];
    if (!bSmall)
        return;

    // The whole file is read, and an image of its size offered for reuse keeps its pixels when
    // the short file is refused.
    NiPixelDataPtr spWhole = ReadMem(kReader, kWhole);
    ASSERT_TRUE(spWhole);
    // A copy taken before the image is offered for reuse. The comparison at the end would
    // otherwise set the buffer against itself.
    const std::vector<uint8_t> kBefore(spWhole->GetPixels(), spWhole->GetPixels() + spWhole->GetTotalSizeInBytes());
    NiMemStream kStream(kShort.v.data(), static_cast<unsigned int>(kShort.v.size()));
    OsSetLogCapture(CaptureReaderLog);
    // The image is still owned by spWhole, so its pixels can be examined after the read has
    // returned null.
    NiPixelData* pkReused = kReader.ReadFile(kStream, spWhole);
    OsSetLogCapture(nullptr);
    EXPECT_EQ(pkReused, nullptr);
    EXPECT_TRUE(std::equal(kBefore.begin(), kBefore.end(), spWhole->GetPixels()));
}

void PrintTo(const ShortDds& k, std::ostream* pkOs)
{
    *pkOs << k.m_pcName;
}

INSTANTIATE_TEST_SUITE_P(Table, ShortDdsFile, testing::ValuesIn(ShortDdsCases()),
                         [](const testing::TestParamInfo<ShortDds>& k) { return std::string(k.param.m_pcName); });

TEST(ImageReaders, BmpTopDownAndFourBit)
{
    NiBMPReader kReader;
    // Three pixels wide, two rows top-down, 4 bits per pixel and two palette colours.
    Bytes b = Bmp(40, 3, -2, 4, 0, 2);
    // Palette entries are stored as blue, green, red and an unused byte, so entry 1 has red 60.
    b.u8(10).u8(20).u8(30).u8(0).u8(40).u8(50).u8(60).u8(0);
    b.u8(0x01).u8(0x10).u16(0); // row 0: indices 0 1 1 (padded to 4 bytes)
    // Row 1 holds the indices 1, 1, 0, again padded to 4 bytes.
    b.u8(0x11).u8(0x00).u16(0);
    NiPixelDataPtr sp = ReadMem(kReader, b);
    ASSERT_TRUE(sp);
    // The 4-bit indices are widened to one byte each, and the palette has 256 entries although the
    // file declares two.
    EXPECT_EQ(sp->GetPixelFormat(), NiPixelFormat::PAL8);
    ASSERT_TRUE(sp->GetPalette());
    EXPECT_EQ(sp->GetPalette()->GetNumEntries(), 256u);
    EXPECT_EQ(sp->GetPalette()->GetEntries()[1].m_ucRed, 60);
    const uint8_t auc[6] = {0, 1, 1, 1, 1, 0};
    EXPECT_EQ(0, memcmp(sp->GetPixels(), auc, 6));
}
} // namespace
