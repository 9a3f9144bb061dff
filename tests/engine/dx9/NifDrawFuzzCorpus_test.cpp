// Replays the corpora of the NIF draw fuzzer (tests/data/fuzz/nifdraw, then the loader's own
// tests/data/fuzz/nif): every file is drawn through the renderer or refused cleanly (under the
// sanitizers any access out of bounds fails the test); the whole sample scene draws all of its
// objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../../tools/fuzz/NifDrawFuzzInput.h"
#include "DX9TestRenderer.h"

namespace
{

class NifDrawFuzzCorpus : public DX9TestRenderer
{};

TEST_F(NifDrawFuzzCorpus, EveryFileIsDrawnOrRefusedCleanly)
{
    ASSERT_NE(Make(), nullptr);
    unsigned files = 0;
    for (const char* corpus : {"tests/data/fuzz/nifdraw", "tests/data/fuzz/nif"})
    {
        const std::filesystem::path dir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / corpus;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
        {
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string name = entry.path().filename().string();
            const unsigned drawn =
                NifDrawFuzzOne(renderer, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            if (name == "scene.nif")
            {
                EXPECT_GE(drawn, 13u) << name;
            }
            EXPECT_EQ(renderer->GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME) << name;
            files++;
        }
    }
    EXPECT_GT(files, 10u);
}

} // namespace
