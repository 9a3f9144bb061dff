// Replays the object-program fuzzer's corpus (tests/data/fuzz/shaders): whole programs of each
// stage, programs cut short, comments and instructions that claim more tokens than the file
// holds, and bytes of the wrong stage. Each file becomes a program of its own stage or is
// refused, from memory and as a ".vso"/".pso" file, under the sanitizers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../../tools/fuzz/ShaderProgramFuzzInput.h"
#include "DX9TestRenderer.h"
#include "platform/d3dx9/D3DX9.h"
#include "support/FuzzCorpus.h"

namespace
{
const char* const SHADER_CORPUS = "tests/data/fuzz/shaders";

class ShaderProgramFuzzCorpus : public DX9TestRenderer
{};

TEST_F(ShaderProgramFuzzCorpus, EveryFileBecomesAProgramOrIsRefused)
{
    ASSERT_TRUE(Make());
    const std::vector<SFuzzCorpusInput> kCorpus = ReadFuzzCorpus("shaders");
    ASSERT_FALSE(kCorpus.empty()) << SHADER_CORPUS;
    unsigned int uiFiles = 0, uiMade = 0, uiRefused = 0;
    for (const SFuzzCorpusInput& kEntry : kCorpus)
    {
        const std::string& kBytes = kEntry.bytes;
        unsigned int uiStages = shaderprogramfuzz::Run(reinterpret_cast<const uint8_t*>(kBytes.data()), kBytes.size());
        // No bytes are a program of both stages.
        EXPECT_NE(uiStages, 3u) << kEntry.path();
        const std::string kPath = kEntry.path().string();
        const std::string kExt = kEntry.path().extension().string();
        NiD3DShaderProgramPtr spFromFile;
        if (kExt == ".vso")
            spFromFile = NiD3DShaderProgramFactory::CreateVertexShaderFromFile(kPath.c_str(), nullptr, nullptr, nullptr,
                                                                               nullptr, 0, false, true);
        else
            spFromFile =
                NiD3DShaderProgramFactory::CreatePixelShaderFromFile(kPath.c_str(), nullptr, nullptr, nullptr, true);
        // A file loads as the stage its extension names exactly when its bytes are a program of it.
        const unsigned int uiFileStage = kExt == ".vso" ? 1u : 2u;
        EXPECT_EQ(spFromFile != nullptr, (uiStages & uiFileStage) != 0) << kPath;
        uiFiles++;
        (uiStages ? uiMade : uiRefused)++;
    }
    EXPECT_GT(uiFiles, 0u);
    EXPECT_GT(uiMade, 0u);
    EXPECT_GT(uiRefused, 0u);
}

std::string AssembledProgram(const char* pcText)
{
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    std::string kBytes;
    if (SUCCEEDED(D3DXAssembleShader(pcText, static_cast<UINT>(std::strlen(pcText)), nullptr, nullptr, 0, &pkCode,
                                     &pkErrors)))
        kBytes.assign(static_cast<const char*>(pkCode->GetBufferPointer()), pkCode->GetBufferSize());
    if (pkCode)
        pkCode->Release();
    if (pkErrors)
        pkErrors->Release();
    return kBytes;
}

// Writes the seeds (run on purpose with --gtest_also_run_disabled_tests
// --gtest_filter=*WriteShaderProgramSeeds).
TEST(ShaderProgramFuzzSeeds, DISABLED_WriteShaderProgramSeeds)
{
    const std::filesystem::path kDir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / SHADER_CORPUS;
    std::filesystem::create_directories(kDir);
    auto WriteBytes = [&](const char* pcName, const std::string& kBytes) {
        std::ofstream kOut(kDir / pcName, std::ios::binary);
        kOut.write(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
    };
    const std::string kVs11 = AssembledProgram("vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c0\n");
    const std::string kVs30 = AssembledProgram("vs_3_0\ndcl_position v0\ndcl_position o0\ndcl_texcoord0 o1\n"
                                               "m4x4 o0, v0, c0\nmov o1, v0\n");
    const std::string kPs20 = AssembledProgram("ps_2_0\ndcl_2d s0\ndcl t0.xy\ntexld r0, t0, s0\nmov oC0, r0\n");
    const std::string kPs14 = AssembledProgram("ps_1_4\ntexld r0, t0\nmov r0, r0\n");
    WriteBytes("vs_1_1.vso", kVs11);
    WriteBytes("vs_3_0.vso", kVs30);
    WriteBytes("ps_2_0.pso", kPs20);
    WriteBytes("ps_1_4.pso", kPs14);
    WriteBytes("wrong_stage.vso", kPs20);
    WriteBytes("cut_end.vso", kVs11.substr(0, kVs11.size() - 4));
    WriteBytes("cut_half.pso", kPs20.substr(0, kPs20.size() / 2));
    WriteBytes("version_only.pso", kPs20.substr(0, 4));
    WriteBytes("trailing.pso", kPs20 + std::string("\xFF\xFF\x00\x00junk", 8));
    // A comment token that claims 0x7FFF words, and an instruction that claims 15 tokens.
    std::string kComment = kVs11.substr(0, 4) + std::string("\xFE\xFF\xFF\x7F", 4) + kVs11.substr(4);
    WriteBytes("long_comment.vso", kComment);
    std::string kLong = kPs20.substr(0, 4) + std::string("\x01\x00\x00\x0F", 4) + std::string("\xFF\xFF\x00\x00", 4);
    WriteBytes("long_instruction.pso", kLong);
    WriteBytes("empty.vso", "");
    WriteBytes("text.pso", "ps_2_0\nmov oC0, c0\n");
}
} // namespace
