#pragma once
// The sample textures and shader programs. Source images are small PNGs under data/textures
// (drawn by WriteSourceImages, so no image comes from elsewhere); each becomes a 32-bit TGA, a
// 24-bit BMP and two DDS files with full mipmap chains (DXT1 and DXT5), and six faces named
// "<name>_px.png" .. "<name>_nz.png" become one A8R8G8B8 cube-map DDS "<name>.dds". Shader
// assembly under data/shaders ("*.vsh", "*.psh") is assembled into ".vso"/".pso" programs.
#include <cstdint>
#include <string>
#include <vector>

namespace datagen
{
struct RgbaImage
{
    unsigned int width = 0;
    unsigned int height = 0;
    std::vector<uint8_t> rgba; // top row first, 4 bytes a pixel
};

// Writes the source PNGs of the sample textures into folder; the number written or -1.
int WriteSourceImages(const std::string& folder);

// A PNG whose sides are powers of two, as 8-bit RGBA; false with a message otherwise.
bool ReadPngImage(const std::string& path, RgbaImage& image, std::string& error);

// File images of one picture: a PNG; sizes must be powers of two for the DDS forms.
std::string EncodePng(const RgbaImage& image);
std::string EncodeTga(const RgbaImage& image);
std::string EncodeBmp(const RgbaImage& image);
// A DDS with the full mipmap chain, in DXT1 (dxt5 false) or DXT5.
std::string EncodeDxtDds(const RgbaImage& image, bool dxt5);
// An A8R8G8B8 cube map with full mipmap chains; faces in the order +x, -x, +y, -y, +z, -z.
std::string EncodeCubeDds(const std::vector<RgbaImage>& faces);

// Every PNG below sourceFolder written below outFolder; the number of files written or -1
// with a message.
int WriteSampleTextures(const std::string& sourceFolder, const std::string& outFolder, std::string& error);
// Every "*.vsh"/"*.psh" below sourceFolder assembled into outFolder as ".vso"/".pso", and every
// "*.vhlsl" (a vertex program in HLSL, entry "main") compiled for vs_2_0 into ".vso".
int WriteSamplePrograms(const std::string& sourceFolder, const std::string& outFolder, std::string& error);
// Every "*.fx" below sourceFolder compiled into outFolder as a compiled effect, ".fxo".
int WriteSampleEffectFiles(const std::string& sourceFolder, const std::string& outFolder, std::string& error);
} // namespace datagen
