// Replays the corpora of the NIF draw fuzzer (tests/data/fuzz/nifdraw, then the loader's own
// tests/data/fuzz/nif): every file is drawn through the renderer or refused cleanly (under the
// sanitizers any access out of bounds fails the test); the whole sample scene draws all of its
// objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../tools/fuzz/NifDrawFuzzInput.h"
#include "DX9TestRenderer.h"
#include "support/FuzzCorpus.h"

namespace
{

class NifDrawFuzzCorpus : public DX9TestRenderer
{};

TEST_F(NifDrawFuzzCorpus, EveryFileIsDrawnOrRefusedCleanly)
{
    ASSERT_NE(Make(), nullptr);
    unsigned files = 0;
    for (const char* corpus : {"nifdraw", "nif"})
    {
        for (const SFuzzCorpusInput& entry : ReadFuzzCorpus(corpus))
        {
            const std::string& bytes = entry.bytes;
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
