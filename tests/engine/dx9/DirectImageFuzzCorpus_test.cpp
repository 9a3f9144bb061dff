// Replays the saved corpus of the direct image-load fuzzer (tests/data/fuzz/direct): every file
// loads or is refused cleanly through the renderer's direct load (under the sanitizers any
// access out of bounds fails the test); the well-formed seeds load with their own size.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "DX9TestRenderer.h"
#include "engine/dx9/NiDX9SourceTextureData.h"
#include "engine/main/NiSourceTexture.h"
#include "support/FuzzCorpus.h"

namespace
{

class DirectImageFuzzCorpus : public DX9TestRenderer
{};

TEST_F(DirectImageFuzzCorpus, EveryFileLoadsOrIsRefusedCleanly)
{
    ASSERT_NE(Make(), nullptr);
    NiSourceTexturePtr texture = NiSourceTexture::Create(new NiPixelData(1, 1, NiPixelFormat::RGBA32));
    ASSERT_TRUE(renderer->CreateSourceTextureRendererData(texture));
    auto* data = static_cast<NiDX9SourceTextureData*>(texture->GetRendererData());
    ASSERT_NE(data, nullptr);

    // Seeds that must load, with the width they load at.
    const std::map<std::string, unsigned> loads = {{"dxt1-4x4.dds", 4},
                                                   {"dxt5-16x16-mips.dds", 16},
                                                   {"dxt1-cube-8.dds", 8},
                                                   {"rgba-4x2.tga", 4},
                                                   {"rgb-3x3.bmp", 3}};
    // Seeds whose header claims more than their bytes hold (a TGA cut short is read as far as
    // it goes, its missing pixels black).
    const std::vector<std::string> refused = {
        "dxt1-cut-short.dds",     "dds-header-only.dds",    "dds-huge-edge.dds", "cube-not-square.dds",
        "tga-huge-no-pixels.tga", "bmp-huge-no-pixels.bmp", "tiny.bin"};
    unsigned files = 0;
    for (const SFuzzCorpusInput& entry : ReadFuzzCorpus("direct"))
    {
        std::vector<char> bytes(entry.bytes.begin(), entry.bytes.end());
        const std::string name = entry.path().filename().string();
        const bool loaded = !bytes.empty() && NiDX9SourceTextureData::LoadTextureFromMemory(
                                                  data, bytes.data(), static_cast<unsigned>(bytes.size()), renderer,
                                                  NiTexture::FormatPrefs());
        auto it = loads.find(name);
        if (it != loads.end())
        {
            EXPECT_TRUE(loaded) << name;
        }
        if (std::find(refused.begin(), refused.end(), name) != refused.end())
        {
            EXPECT_FALSE(loaded) << name;
        }
        if (loaded && it != loads.end())
        {
            EXPECT_EQ(data->GetWidth(), it->second) << name;
        }
        files++;
    }
    EXPECT_GE(files, loads.size());
}

} // namespace
