// Program generation of the standard material against finding the programs again, in the same
// run: 50 material descriptors are turned into their passes, and each pass's vertex and pixel
// programs are built (shade tree, text, and compiled by our HLSL compiler for shader model
// 3.0); the reference asks the same material for the same programs once they are cached.
// Reports the milliseconds a generated program takes (a frame is 16.7 ms).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/main/NiMainSDM.h"
#include "engine/main/NiStandardMaterial.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3dx9/D3DX9.h"

namespace
{
using BMat = NiStandardMaterialDescriptor;

// Carries a program type and no compiled code. GenerationCache stores one for each text that
// compiles, so a later request for that name has a program to find.
class GenerationProgram : public NiGPUProgram
{
public:
    explicit GenerationProgram(ProgramType eType) : NiGPUProgram(eType) {}
};

// Compiles every text it is given and keeps the program under its name.
class GenerationCache : public NiGPUProgramCache
{
public:
    GenerationCache(NiGPUProgram::ProgramType eType, const char* pcProfile)
        : NiGPUProgramCache(1, false, false), m_eType(eType)
    {
        SetShaderProfile(NiFixedString(pcProfile));
        // The profile and those below it that fragments name.
        static const char* const s_apcLadders[][5] = {{"vs_3_0", "vs_2_a", "vs_2_0", "vs_1_1", nullptr},
                                                      {"ps_3_0", "ps_2_b", "ps_2_a", "ps_2_0", nullptr}};
        // Finds the profile in its ladder and adds it with everything after it: ps_3_0 adds all
        // four pixel profiles, while ps_2_a would add only itself and ps_2_0. A name in neither
        // ladder adds nothing.
        for (const auto& apcLadder : s_apcLadders)
            for (unsigned int i = 0; apcLadder[i]; i++)
                if (std::strcmp(apcLadder[i], pcProfile) == 0)
                    for (unsigned int j = i; apcLadder[j]; j++)
                        AddValidProfile(NiFixedString(apcLadder[j]));
    }
    const char* GetLanguage() const override { return "hlsl"; }
    const char* GetPlatform() const override { return "DX9"; }
    // Reports success without writing, so programs stay in memory and a new cache has nothing from
    // an earlier run.
    bool WriteProgram(FileWriter&, NiGPUProgram*) override { return true; }
    // Leaves the program pointer as it was, so no program is loaded from a file.
    bool ReadProgram(FileReader&, const NiFixedString&, NiGPUProgramPtr&, bool) override { return true; }
    // Compiles the text, throws the code away and records a program with its uniforms under the
    // given name. A failed compile returns null and records nothing.
    NiGPUProgram* CompileProgram(const NiFixedString& kName, const char* pcText, ResourceList& kUniforms) override
    {
        ID3DXBuffer* pkCode = nullptr;
        // The entry point is Main, so the generated text has to use that name. No error buffer is
        // requested; a failure shows only in the result code.
        const HRESULT hr = D3DXCompileShader(pcText, static_cast<UINT>(std::strlen(pcText)), nullptr, nullptr, "Main",
                                             GetShaderProfile().GetString(), 0, &pkCode, nullptr, nullptr);
        // Released before the result is checked, so both ways out free the buffer; only the
        // compile time matters here.
        if (pkCode)
            pkCode->Release();
        if (FAILED(hr))
            return nullptr;
        NiGPUProgramDesc* pkDesc = new NiGPUProgramDesc;
        pkDesc->m_spProgram = new GenerationProgram(m_eType);
        // The uniforms are stored with the program, because a later hit on this name does not
        // compile again and could not collect them anew.
        for (const NiMaterialResourcePtr& spUniform : kUniforms.Filled())
            pkDesc->m_kUniforms.Add(spUniform);
        AddProgramDesc(kName, pkDesc);
        // The descriptor's smart pointer keeps the program alive after this plain pointer is
        // returned.
        return pkDesc->m_spProgram;
    }
    NiGPUProgram::ProgramType m_eType;
};

// Fifty descriptors: lights per vertex and per pixel, maps, fog, skinning and vertex colours.
std::vector<BMat> GenerationDescriptors()
{
    // Each field is taken from i with its own divisor, so the features mix. For i = 13: transform
    // 1, fog 1, one point light, one directional light, specular on, vertex colours off, and base,
    // detail and glow maps, as 13 is binary 1101.
    std::vector<BMat> kDescs;
    for (unsigned int i = 0; i < 50; i++)
    {
        BMat kM;
        kM.Set(BMat::APPLYMODE, 1);
        kM.Set(BMat::NORMAL, 1);
        kM.Set(BMat::LIGHTINGMODE, 1);
        kM.Set(BMat::TRANSFORM, i % 3);
        kM.Set(BMat::FOGTYPE, (i / 3) % 3);
        kM.Set(BMat::POINTLIGHTCOUNT, i % 4);
        kM.Set(BMat::DIRLIGHTCOUNT, (i / 4) % 2);
        kM.Set(BMat::SPECULAR, (i / 8) % 2);
        kM.Set(BMat::VERTEXCOLORS, (i / 16) % 2);
        kM.Set(BMat::AMBDIFFEMISSIVE, (i / 16) % 2);
        unsigned int uiSlot = 0;
        // The order of this list decides which bit of i switches which map: bit 0 the base map,
        // bit 3 the glow map.
        for (BMat::Field eMap : {BMat::BASEMAPCOUNT, BMat::DARKMAPCOUNT, BMat::DETAILMAPCOUNT, BMat::GLOWMAPCOUNT})
        {
            if ((i >> uiSlot) & 1)
            {
                kM.Set(eMap, 1);
                // The count is raised first, so the last texture index is the map just added. The
                // final argument is true for i from 32 to 49.
                kM.SetTextureUsage(kM.GetStandardTextureCount() - 1, 0, (i / 32) % 2 != 0);
            }
            uiSlot++;
        }
        kM.Set(BMat::INPUTUVCOUNT, 1);
        // Reads the point light count set above. Multiples of 5 that have point lights are 5, 10,
        // 15, 25, 30, 35 and 45, so seven descriptors are lit per pixel.
        const bool bPerPixel = i % 5 == 0 && kM.Get(BMat::POINTLIGHTCOUNT) != 0;
        kM.Set(BMat::PERVERTEXLIGHTING, bPerPixel ? 0 : 1);
        kDescs.push_back(kM);
    }
    return kDescs;
}

// Pairs a material with its own two empty caches, so a new object has to generate everything and a
// kept one can find its programs again.
struct GenerationMaterial
{
    GenerationMaterial()
        : m_spMaterial(new NiStandardMaterial(NiStandardMaterialNodeLibrary::CreateStandardNodeLibrary(), false))
    {
        m_spMaterial->SetProgramCache(new GenerationCache(NiGPUProgram::PROGRAM_VERTEX, "vs_3_0"),
                                      NiGPUProgram::PROGRAM_VERTEX);
        m_spMaterial->SetProgramCache(new GenerationCache(NiGPUProgram::PROGRAM_PIXEL, "ps_3_0"),
                                      NiGPUProgram::PROGRAM_PIXEL);
    }
    // The programs of every descriptor's first pass; the number found or made.
    unsigned int Programs(const std::vector<BMat>& kDescs)
    {
        unsigned int uiPrograms = 0;
        for (const BMat& kM : kDescs)
        {
            NiFragmentMaterial::RenderPassDescriptor akPasses[NiFragmentMaterial::MAX_PASSES];
            unsigned int uiCount = 0;
            m_spMaterial->GenerateShaderDescArray(kM, akPasses, NiFragmentMaterial::MAX_PASSES, uiCount);
            // Fresh lists for every descriptor, so the uniforms of one do not run into the next.
            NiGPUProgramCache::ResourceList kVertex, kPixel;
            // Counts requests that were answered, at most 100 in all; a program shared by two
            // descriptors counts twice, and a failed one counts as zero.
            uiPrograms += m_spMaterial->GetVertexProgram(akPasses[0].m_kVertexDesc, kVertex) ? 1 : 0;
            uiPrograms += m_spMaterial->GetPixelProgram(akPasses[0].m_kPixelDesc, kPixel) ? 1 : 0;
        }
        return uiPrograms;
    }
    NiPointer<NiStandardMaterial> m_spMaterial;
};

void EngineOnce()
{
    // A static initialiser runs once, so the engine starts a single time although both benchmarks,
    // and the library's repeated calls of them, come through here.
    static const bool s_bStarted = [] {
        NiMainLibraryStartup();
        NiStartUpEngine(nullptr);
        return true;
    }();
    (void)s_bStarted;
}

void BM_GenerateProgramsOf50Descriptors(benchmark::State& state)
{
    EngineOnce();
    const std::vector<BMat> kDescs = GenerationDescriptors();
    unsigned int uiPrograms = 0;
    for (auto _ : state)
    {
        // Made inside the loop on purpose: each iteration needs empty caches, or all but the first
        // would only find programs. Building and destroying the material is therefore part of the
        // time.
        GenerationMaterial kMaterial;
        uiPrograms = kMaterial.Programs(kDescs);
        benchmark::DoNotOptimize(uiPrograms);
    }
    state.counters["programs"] = uiPrograms;
    // Programs in thousands, as an inverted rate, give milliseconds each: 100 programs over 4
    // iterations in 8 seconds are 0.4 / 8 = 0.05, inverted 20 ms.
    state.counters["ms_a_program"] =
        benchmark::Counter(static_cast<double>(uiPrograms) * static_cast<double>(state.iterations()) / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FindTheSameProgramsAgain(benchmark::State& state)
{
    EngineOnce();
    const std::vector<BMat> kDescs = GenerationDescriptors();
    GenerationMaterial kMaterial;
    // Fills the caches before timing starts; the loop must keep using this same material to find
    // them filled.
    kMaterial.Programs(kDescs);
    unsigned int uiPrograms = 0;
    for (auto _ : state)
    {
        // The pass descriptors are still worked out on every call, so the time covers that step as
        // well as the lookup.
        uiPrograms = kMaterial.Programs(kDescs);
        benchmark::DoNotOptimize(uiPrograms);
    }
    state.counters["programs"] = uiPrograms;
    state.counters["ms_a_program"] =
        benchmark::Counter(static_cast<double>(uiPrograms) * static_cast<double>(state.iterations()) / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_GenerateProgramsOf50Descriptors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindTheSameProgramsAgain)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
