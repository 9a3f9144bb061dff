// HLSL compilation of generated material programs (texts in the material configurator's
// layout: description, constants, fragment functions, Input/Output, Main) against the reference
// in the same run: assembling each program's own assembly with the same assembler. Reports
// the mean and worst milliseconds a program (a frame is 16.7 ms) and the ratio to the reference.
// Then each sample effect of tests/data/hlsl compiled whole (every pass's shaders and the
// compiled effect) against its reference, the preprocessor alone over the same text and includes.
#include <benchmark/benchmark.h>
#include <mojoshader/mojoshader.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/d3dx9/D3DXEffect.h"
#include "platform/d3dx9/HlslAst.h"
#include "platform/d3dx9/HlslCompiler.h"

namespace
{

// The text ends in its own newline, so whatever is appended after it starts a fresh line.
const char kSeparator[] = "//---------------------------------------------------------------------------\n";

// Builds a heading of separator, title line, separator and blank line. The first operand is turned
// into a std::string because a char array and a char pointer cannot be added.
std::string Section(const char* title)
{
    return std::string(kSeparator) + title + "\n" + kSeparator + "\n";
}

// A skinned, fogged vertex program with n texture coordinate sets.
std::string VertexProgram(int sets)
{
    std::string s = "/*\nShader description:\nskinned, fog, " + std::to_string(sets) + " sets\n*/\n\n";
    s += Section("// Constant variables:");
    // The array size 30 is repeated in the Bones parameter of TransformSkinnedPosition below,
    // which receives this constant whole; change both together.
    s += "float4x4 g_ViewProj;\nfloat4x3 g_BoneMatrix3[30];\nfloat4 g_EyePos;\nfloat4 g_FogNearFar;\n";
    s += Section("// Functions:");
    // Only three weights come with the vertex. w starts at 1 and loses each of them, so the fourth
    // bone gets the remainder: weights 0.5, 0.3 and 0.1 leave it 0.1.
    s += "void TransformSkinnedPosition(float3 Position,\n    int4 BlendIndices,\n    float3 BlendWeights,\n"
         "    float4x3 Bones[30],\n    out float4 WorldPos)\n{\n"
         "    float3 p = 0;\n    float w = 1;\n"
         "    for (int i = 0; i < 3; i++) { p += mul(float4(Position, 1), Bones[BlendIndices[i]]) * BlendWeights[i];"
         " w -= BlendWeights[i]; }\n"
         "    p += mul(float4(Position, 1), Bones[BlendIndices[3]]) * w;\n    WorldPos = float4(p, 1);\n}\n";
    s += kSeparator;
    s += "void ProjectPositionWorldToProj(float4 WorldPosition,\n    float4x4 ViewProjection,\n"
         "    out float4 ProjPos)\n{\n    ProjPos = mul(WorldPosition, ViewProjection);\n}\n";
    s += kSeparator;
    // Fog is 1 at or nearer than FogNearFar.x and 0 at or beyond FogNearFar.y. With x = 10 and y =
    // 110, a distance of 60 gives (110 - 60) / 100 = 0.5.
    s += "void CalculateFog(float4 WorldPos, float4 EyePos, float4 FogNearFar, out float Fog)\n{\n"
         "    float d = length(WorldPos.xyz - EyePos.xyz);\n"
         "    Fog = saturate((FogNearFar.y - d) / (FogNearFar.y - FogNearFar.x));\n}\n";
    s += kSeparator;
    s += Section("// Input:") + "struct Input\n{\n    float3 Position : POSITION0;\n"
                                "    float3 BlendWeights : BLENDWEIGHT0;\n    float4 BlendIndices : BLENDINDICES0;\n";
    for (int i = 0; i < sets; ++i)
        s += "    float2 UV" + std::to_string(i) + " : TEXCOORD" + std::to_string(i) + ";\n";
    s += "\n};\n\n" + Section("// Output:") + "struct Output\n{\n    float4 PosProjected : POSITION0;\n";
    // The outputs carry the same names and numbers as the inputs, because the loop near the end of
    // Main copies UV0 to UV(sets - 1) one to one.
    for (int i = 0; i < sets; ++i)
        s += "    float2 UV" + std::to_string(i) + " : TEXCOORD" + std::to_string(i) + ";\n";
    s += "    float Fog : FOG0;\n\n};\n\n" + Section("// Main():");
    // BlendIndices enters as float4 and goes through D3DCOLORtoUBYTE4 to become the int4 that
    // indexes the bones. WorldPos_CallOut0 is written by call #0 and read by calls #1 and #2, so
    // call #0 has to stay first.
    s += "Output Main(Input In)\n{\n    Output Out;\n\t// Function call #0\n    float4 WorldPos_CallOut0;\n"
         "    TransformSkinnedPosition(In.Position, D3DCOLORtoUBYTE4(In.BlendIndices), In.BlendWeights,\n"
         "        g_BoneMatrix3, WorldPos_CallOut0);\n\n"
         "\t// Function call #1\n    ProjectPositionWorldToProj(WorldPos_CallOut0, g_ViewProj, Out.PosProjected);\n\n"
         "\t// Function call #2\n    CalculateFog(WorldPos_CallOut0, g_EyePos, g_FogNearFar, Out.Fog);\n\n";
    for (int i = 0; i < sets; ++i)
        s += "    Out.UV" + std::to_string(i) + " = In.UV" + std::to_string(i) + ";\n";
    return s + "    return Out;\n}\n\n";
}

// A per-pixel lit, textured pixel program with n point lights.
std::string PixelProgram(int lights)
{
    std::string s = "/*\nShader description:\nper-pixel, " + std::to_string(lights) + " lights\n*/\n\n";
    s += Section("// Constant variables:");
    s += "float4 g_MaterialDiffuse;\nfloat4 g_AmbientLight;\nsampler2D Base;\n";
    // Each light adds two float4 constants, and the Main loop below refers to them by the same
    // numbers.
    for (int i = 0; i < lights; ++i)
        s += "float4 g_LightPos" + std::to_string(i) + ";\nfloat4 g_LightColor" + std::to_string(i) + ";\n";
    s += Section("// Functions:");
    // LightPos.w is the quadratic falloff factor: 0 means no falloff, while 0.01 at distance 10
    // gives 1 / (1 + 1) = 0.5.
    s += "void Light(float3 WorldPos,\n    float3 WorldNormal,\n    float4 LightPos,\n    float4 LightColor,\n"
         "    float3 DiffuseAccumIn,\n    out float3 DiffuseAccumOut)\n{\n"
         "    float3 l = LightPos.xyz - WorldPos;\n    float d = length(l);\n"
         "    float atten = 1 / (1 + LightPos.w * d * d);\n"
         "    DiffuseAccumOut = DiffuseAccumIn + LightColor.rgb * saturate(dot(WorldNormal, l / d)) * atten;\n}\n";
    s += kSeparator;
    s += "void SampleBase(float2 UV, sampler2D Sampler, out float4 Color)\n{\n    Color = tex2D(Sampler, UV);\n}\n";
    s += kSeparator;
    s += Section("// Input:") +
         "struct Input\n{\n    float4 PosProjected : POSITION0;\n"
         "    float2 UV0 : TEXCOORD0;\n    float3 WorldPos : TEXCOORD1;\n    float3 WorldNormal : TEXCOORD2;\n"
         "\n};\n\n" +
         Section("// Output:") + "struct Output\n{\n    float4 Color : COLOR0;\n\n};\n\n";
    s += Section("// Main():") +
         "Output Main(Input In)\n{\n    Output Out;\n    float3 n = normalize(In.WorldNormal);\n"
         "    float3 accum0 = g_AmbientLight.rgb;\n";
    // The calls form a chain in which call i reads accum(i) and writes accum(i + 1). Two lights go
    // accum0, accum1, accum2, so the sum of all of them ends up in the variable numbered by the
    // light count, which the final colour reads.
    for (int i = 0; i < lights; ++i)
        s += "\t// Function call #" + std::to_string(i) + "\n    float3 accum" + std::to_string(i + 1) +
             ";\n    Light(In.WorldPos, n, g_LightPos" + std::to_string(i) + ", g_LightColor" + std::to_string(i) +
             ", accum" + std::to_string(i) + ", accum" + std::to_string(i + 1) + ");\n\n";
    s += "    float4 base;\n    SampleBase(In.UV0, Base, base);\n";
    s += "    Out.Color = float4(base.rgb * g_MaterialDiffuse.rgb * accum" + std::to_string(lights) +
         ", base.a * g_MaterialDiffuse.a);\n    return Out;\n}\n\n";
    return s;
}

// One program to time: its source, its shader profile and the assembly the compiler made of it,
// which is the input of the reference case and is empty if the compilation failed.
struct Case
{
    std::string text, profile, assembly;
};

std::vector<Case>& Cases()
{
    // Built once, on the first call, and shared by both cases, so they work through the same
    // programs in the same order.
    static std::vector<Case> cases = [] {
        std::vector<Case> c;
        // Three set counts in two profiles make six vertex programs; with the three ps_2_0 and two
        // ps_3_0 pixel programs below the list holds 11.
        for (int sets : {1, 2, 4})
            for (const char* p : {"vs_2_0", "vs_3_0"})
                c.push_back({VertexProgram(sets), p, ""});
        for (int lights : {1, 2, 3})
            c.push_back({PixelProgram(lights), "ps_2_0", ""});
        for (int lights : {4, 8})
            c.push_back({PixelProgram(lights), "ps_3_0", ""});
        // Taken by reference, since the assembly is stored back into the list.
        for (Case& k : c)
        {
            hlsl::CompileRequest r;
            r.sourceName = "memory";
            r.source = k.text;
            r.entry = "Main";
            r.profile = k.profile;
            hlsl::CompileResult res = hlsl::Compile(r);
            // A program that does not compile keeps its place with an empty assembly, and its
            // errors go to stderr.
            k.assembly = res.ok ? res.assembly : "";
            if (!res.ok)
                std::fprintf(stderr, "%s: %s\n", k.profile.c_str(), res.errors.c_str());
        }
        return c;
    }();
    return cases;
}

// Returns the milliseconds of one full compilation, from source text to shader code. Filling the
// request, with its copy of the source, is inside the time.
double Compile(const Case& k)
{
    auto t0 = std::chrono::steady_clock::now();
    hlsl::CompileRequest r;
    r.sourceName = "memory";
    r.source = k.text;
    r.entry = "Main";
    r.profile = k.profile;
    hlsl::CompileResult res = hlsl::Compile(r);
    benchmark::DoNotOptimize(res.code.data());
    // The clock is read while res still exists, so destroying the result is not counted.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Returns the milliseconds to assemble the stored assembly of the same program. It has the same
// signature as Compile so that Run can take either.
double Assemble(const Case& k)
{
    auto t0 = std::chrono::steady_clock::now();
    // The text is passed with its length. The null arguments mean no comments, symbols, defines or
    // include callbacks, and the library's default allocator.
    const MOJOSHADER_parseData* pd =
        MOJOSHADER_assemble("memory", k.assembly.data(), static_cast<unsigned>(k.assembly.size()), nullptr, 0, nullptr,
                            0, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(pd->output);
    // Comes after the last use of pd and before the clock is read, so releasing the parse data is
    // part of the time.
    MOJOSHADER_freeParseData(pd);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Each iteration puts the whole list through one. The counters are made from the times one
// returns, so building the list on the first call of Cases() does not enter them.
void Run(benchmark::State& state, double (*one)(const Case&))
{
    double worst = 0, total = 0;
    size_t programs = 0;
    for (auto _ : state)
        for (const Case& k : Cases())
        {
            double ms = one(k);
            worst = std::max(worst, ms);
            total += ms;
            ++programs;
        }
    // The local count grows with the iterations, 11 a pass, so this is the mean over every single
    // run; the "programs" counter below is the length of the list instead.
    state.counters["mean_ms"] = programs ? total / static_cast<double>(programs) : 0;
    state.counters["worst_ms"] = worst;
    state.counters["programs"] = static_cast<double>(Cases().size());
}

void BM_HlslCompile(benchmark::State& state)
{
    Run(state, Compile);
}
void BM_AssembleOwnAssembly(benchmark::State& state)
{
    Run(state, Assemble);
}

BENCHMARK(BM_HlslCompile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleOwnAssembly)->Unit(benchmark::kMillisecond);

// ---- the sample effects ----

std::string ReadText(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are on disk, without newline translation. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of the sample folder by name, so that neither case reads a disk.
std::map<std::string, std::string>& CorpusFiles()
{
    static std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> f;
        const std::filesystem::path dir = std::filesystem::path(KESTRAVA_BENCH_SOURCE_DIR) / "tests/data/hlsl";
        // Subfolders are not entered, and the key is the bare file name, so an include is found
        // only if it is written as exactly that name. A missing folder throws here.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.is_regular_file())
                f[e.path().filename().string()] = ReadText(e.path());
        return f;
    }();
    return files;
}

// Serves the effect compiler's includes from the loaded files.
struct CorpusInclude final : ID3DXInclude
{
    HRESULT Open(D3DXINCLUDE_TYPE, const char* name, const void*, const void** data, UINT* bytes) override
    {
        // find is used rather than the index operator, which would add an empty entry for an
        // unknown name. The include type and the parent are ignored, so quoted and angle-bracket
        // includes resolve alike.
        auto it = CorpusFiles().find(name);
        if (it == CorpusFiles().end())
            return E_FAIL;
        *data = it->second.data();
        *bytes = static_cast<UINT>(it->second.size());
        return S_OK;
    }
    // Open hands out a pointer into the map's own string, which stays valid between calls, so
    // there is nothing to free.
    HRESULT Close(const void*) override { return S_OK; }
};

void BM_CompileEffect(benchmark::State& state, std::string file)
{
    const std::string& text = CorpusFiles()[file];
    CorpusInclude include;
    for (auto _ : state)
    {
        ID3DXEffectCompiler* fx = nullptr;
        ID3DXBuffer* errors = nullptr;
        if (FAILED(D3DXCreateEffectCompiler(text.data(), static_cast<UINT>(text.size()), nullptr, &include, 0, &fx,
                                            &errors)))
        {
            // The message lies in the errors buffer, so it is passed on before the buffer is
            // released. After SkipWithError the loop has to be left.
            state.SkipWithError(errors ? static_cast<const char*>(errors->GetBufferPointer()) : "does not compile");
            if (errors)
                errors->Release();
            break;
        }
        // A successful call may still return a buffer, for example with warnings.
        if (errors)
            errors->Release();
        ID3DXBuffer* binary = nullptr;
        fx->CompileEffect(0, &binary, nullptr);
        benchmark::DoNotOptimize(binary);
        if (binary)
            binary->Release();
        fx->Release();
    }
    // Counts the effect's own text without its includes. BM_PreprocessEffect counts the same
    // length, so the two throughputs compare directly as times.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// The reference for BM_CompileEffect. The request is filled once, outside the loop, and only the
// preprocessing is timed.
void BM_PreprocessEffect(benchmark::State& state, std::string file)
{
    hlsl::CompileRequest r;
    r.sourceName = file;
    r.source = CorpusFiles()[file];
    // The same lookup as CorpusInclude::Open, except that the text is copied into out.
    r.openInclude = [](const std::string& name, std::string& out) {
        auto it = CorpusFiles().find(name);
        if (it == CorpusFiles().end())
            return false;
        out = it->second;
        return true;
    };
    for (auto _ : state)
    {
        // A fresh object each time, so no pass starts with the files of the one before.
        hlsl::Files files;
        std::vector<hlsl::Token> tokens = hlsl::Preprocess(r, files);
        benchmark::DoNotOptimize(tokens.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(r.source.size()));
}

} // namespace

int main(int argc, char** argv)
{
    // This first use of CorpusFiles() reads the folder, so the disk work is over before any case
    // is timed.
    for (const auto& [name, text] : CorpusFiles())
    {
        // The length test comes first because size() - 3 would wrap around for shorter names. The
        // files skipped here stay in the map and can still be included.
        if (name.size() < 3 || name.substr(name.size() - 3) != ".fx")
            continue;
        // The cases are made at run time, one pair for each effect found, and have to be
        // registered before RunSpecifiedBenchmarks. The two BENCHMARK cases above are already
        // registered when main starts.
        benchmark::RegisterBenchmark(("BM_CompileEffect/" + name).c_str(), BM_CompileEffect, name)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_PreprocessEffect/" + name).c_str(), BM_PreprocessEffect, name)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv; anything left over is reported and ends the
    // program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
