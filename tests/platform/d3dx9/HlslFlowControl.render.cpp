// Real loops and branches, and the intrinsics made of several instructions, drawn: each program
// computes a colour from two constants, run in the vertex or the pixel shader of each profile
// named, and the picture's colour must be what the same steps give on the CPU.
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/d3d9/RenderFixture.h"
#include "platform/d3dx9/D3DX9.h"
#include "platform/d3dx9/HlslCompiler.h"

namespace
{

// The values of g_Arr, for the programs that read it.
constexpr float kFlowArray[16] = {0.1f,  0.2f,  0.3f, 0, 0.2f, 0.1f,  0.05f, 0,
                                  0.15f, 0.25f, 0.1f, 0, 0.3f, 0.05f, 0.2f,  0};

// One row of either test table: a small HLSL function, the constants it reads, the profiles to run
// it in, and the way to find the colour it should give. Run looks at worked first, then at a
// non-zero expected, and falls back to RoundsOfHalving, so a row with neither is held to that one
// program's steps.
struct FlowCase
{
    // Becomes the last part of the test's name through the name generators below, so it must be
    // unique within its table and hold letters, digits or underscores, as GoogleTest requires.
    const char* label;
    // float4 Shade(float4 k, float n): the colour, from the constants g_K and g_N.
    const char* shade;
    // Run reads these by position: character 0 tells pixel from vertex and character 3 is the
    // major version, so "vs_2_a" counts as a 2.x vertex profile.
    std::vector<const char*> profiles; // where Shade runs: vs_* in the vertex shader, ps_* in the pixel shader
    float k[4];
    float n;
    // Zero can mark "not given" because each fixed colour has 0xFF in its alpha byte.
    uint32_t expected;    // XRGB (0: worked out by RoundsOfHalving)
    const char* mustHold; // an instruction the assembly of every profile holds, or null
    // The colour worked out on the CPU from k, when the case gives no fixed one.
    std::array<float, 3> (*worked)(const float* k) = nullptr;
};

// The fixed colours follow from the steps, with each channel scaled by 255 and rounded. In the row
// counting up to n = 3, red is 3 x 0.125 = 0.375, and 95.6 rounds to 96, or 0x60. Changing k, n or
// a program means working its colour out again.
const FlowCase kFlowCases[] = {
    {"CountedLoopAddsEachRound",
     "float4 Shade(float4 k, float n) { float4 s = 0;\n"
     " [loop] for (int i = 0; i < 4; i++) s += k * 0.25;\n return s; }",
     {"vs_2_0", "vs_3_0", "ps_2_a", "ps_3_0"},
     {0.2f, 0.4f, 0.6f, 1},
     0,
     0xFF336699,
     "rep"},
    {"LoopCountFromAConstantStopsWhereTheConditionFails",
     "float4 Shade(float4 k, float n) { float4 s = float4(0, 0, 0, 1);\n"
     " [loop] for (int i = 0; i < n; i++) s.rgb += k.rgb;\n return s; }",
     {"vs_3_0", "vs_2_a", "ps_2_a", "ps_3_0"},
     {0.125f, 0.25f, 0.0625f, 0},
     3,
     0xFF60BF30,
     "break_eq"},
    {"LoopThatNeverRunsLeavesTheStart",
     "float4 Shade(float4 k, float n) { float4 s = float4(0.5, 0.5, 0.5, 1);\n"
     " [loop] for (int i = 0; i < n; i++) s.rgb = k.rgb;\n return s; }",
     {"vs_3_0", "ps_3_0"},
     {1, 1, 1, 1},
     0,
     0xFF808080,
     "break_eq"},
    {"SwappedEachRoundArriveSwapped",
     "float4 Shade(float4 k, float n) { float a = k.x, b = k.y;\n"
     " [loop] for (int i = 0; i < 3; i++) { float t = a; a = b; b = t; }\n return float4(a, b, 0, 1); }",
     {"vs_2_0", "vs_3_0", "ps_3_0"},
     {0.25f, 0.75f, 0, 0},
     0,
     0xFFBF4000,
     "rep"},
    {"WhileLoopCountingInItsBody",
     "float4 Shade(float4 k, float n) { float4 s = float4(0, 0, 0, 1); int i = 0;\n"
     " [loop] while (i < 5) { s.r += 0.1; s.g = s.r * 0.5; i++; }\n return s; }",
     {"vs_2_0", "ps_3_0"},
     {0, 0, 0, 0},
     0,
     0xFF804000,
     "rep"},
    {"DoLoopRunsOnceEvenWhenTheConditionFails",
     "float4 Shade(float4 k, float n) { float4 s = float4(0, 0, 0, 1); int j = 0;\n"
     " [loop] do { s.b += 0.25; j++; } while (j < n);\n return s; }",
     {"vs_3_0", "ps_3_0"},
     {0, 0, 0, 0},
     0,
     0xFF000040,
     "break_eq"},
    {"DoLoopRunsWhileTheConditionHolds",
     "float4 Shade(float4 k, float n) { float4 s = float4(0, 0, 0, 1); int j = 0;\n"
     " [loop] do { s.b += 0.25; j++; } while (j < n);\n return s; }",
     {"vs_3_0", "ps_3_0"},
     {0, 0, 0, 0},
     3,
     0xFF0000BF,
     "break_eq"},
    {"BranchOnTheCounterInsideALoop",
     "float4 Shade(float4 k, float n) { float4 s = float4(0, 0, 0, 1);\n"
     " [loop] for (int i = 0; i < 4; i++) { [branch] if (i >= 2) s.r += 0.25; else s.g += k.y; }\n"
     " return s; }",
     {"vs_3_0", "ps_3_0"},
     {0, 0.125f, 0, 0},
     0,
     0xFF804000,
     "if_ne"},
    {"NestedLoopsRunEveryPair",
     "float4 Shade(float4 k, float n) { float4 s = float4(0, 0, 0, 1);\n"
     " [loop] for (int i = 0; i < 3; i++) [loop] for (int j = 0; j < 2; j++) s.g += k.x;\n return s; }",
     {"vs_2_0", "vs_3_0", "ps_3_0"},
     {0.0625f, 0, 0, 0},
     0,
     0xFF006000,
     "rep"},
    {"ValueFromBeforeTheLoopLastsEveryRound",
     "float4 Shade(float4 k, float n) { float4 v = k * 2; float4 s = 0;\n"
     " [loop] for (int i = 0; i < 3; i++) { s += v; s = s * 0.5 + 0.0625; }\n return s; }",
     {"vs_2_0", "vs_3_0", "ps_3_0"},
     {0.1f, 0.2f, 0.05f, 0.25f},
     0,
     // s: 0 -> 0.5v + 1/16 -> ... three rounds of s = (s + v) / 2 + 1/16 with v = 2k.
     0,
     "rep"},
    {"BreakOnAValueLeavesWithWhatTheRoundHad",
     "float4 Shade(float4 k, float n) { float4 s = float4(0, 0, 0, 1); float t = 0;\n"
     " [loop] for (int i = 0; i < 8; i++) { s.rgb += k.rgb; t = s.x; if (s.x > 0.5) break; s.g += 0.125; }\n"
     " return float4(s.r, s.g, s.b + t * 0.25, 1); }",
     {"vs_3_0", "ps_2_a", "ps_3_0"},
     {0.2f, 0.1f, 0.05f, 0},
     0,
     // Three rounds: r 0.6, g 0.3 + 2 x 0.125, b 0.15 + 0.6 x 0.25.
     0xFF998C4D,
     "break_ne"},
    {"ArrayIndexedByTheCounterSumsItsElements",
     "float4 g_Arr[4];\nfloat4 Shade(float4 k, float n) { float4 s = float4(0, 0, 0, 1);\n"
     " [loop] for (int i = 1; i < 4; i++) s.rgb += g_Arr[i].rgb * k.rgb;\n return s; }",
     {"vs_2_0", "vs_3_0", "ps_3_0"},
     {1, 2, 1, 0},
     0,
     0,
     "loop",
     [](const float* k) -> std::array<float, 3> {
         // The counter starts at 1, so element 0 must stay out of the sum. Elements 1 to 3 give
         // red 0.2 + 0.15 + 0.3 = 0.65, green 0.4 x 2 = 0.8 and blue 0.35; indexing from 0 would
         // raise red to 0.75.
         std::array<float, 3> s{};
         for (int i = 1; i < 4; ++i)
             for (int c = 0; c < 3; ++c)
                 s[c] += kFlowArray[i * 4 + c] * k[c];
         return s;
     }},
    {"ArrayIndexedUpToACountSumsThatMany",
     "float4 g_Arr[4];\nfloat4 Shade(float4 k, float n) { float4 s = float4(0, 0, 0, 1);\n"
     " [loop] for (int i = 0; i < n; i++) s.rgb += g_Arr[i].rgb * k.rgb;\n return s; }",
     {"vs_3_0", "ps_3_0"},
     {1, 2, 1, 0},
     3,
     0,
     "loop",
     [](const float* k) -> std::array<float, 3> {
         // The function is handed k but not n, so the 3 here has to be kept equal to the row's n.
         // Green adds up to 0.55 x 2 = 1.1, which FlowColour clamps to 1 as the render target
         // does.
         std::array<float, 3> s{};
         for (int i = 0; i < 3; ++i)
             for (int c = 0; c < 3; ++c)
                 s[c] += kFlowArray[i * 4 + c] * k[c];
         return s;
     }},
    {"BranchChoosesBySign",
     "float4 Shade(float4 k, float n) { float4 s = float4(0, 0, 0, 1);\n"
     " [branch] if (k.x - k.y > 0) { s.r = k.x; s.g = 0.5; } else { s.b = k.y; }\n return s; }",
     {"vs_3_0", "vs_2_a", "ps_2_a", "ps_3_0"},
     {0.25f, 0.75f, 0, 0},
     0,
     0xFF0000BF,
     "if_ne"},
};

// The colour the rounds of ValueFromBeforeTheLoopLastsEveryRound give (the back buffer has no alpha).
uint32_t FlowColour(const std::array<float, 3>& c);

// Takes the same three rounds as the shader, with v = 2k written in place. For k = 0.1 the value
// goes 0, 0.1625, 0.24375, 0.284375, which becomes the byte 73. The fourth component is worked out
// too but dropped, since FlowColour takes three.
uint32_t RoundsOfHalving(const float k[4])
{
    float s[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 4; ++c)
            s[c] = (s[c] + 2 * k[c]) * 0.5f + 0.0625f;
    return FlowColour({s[0], s[1], s[2]});
}

// Builds a vertex shader whose Main passes the position through with w = 1. The text of Shade is
// put in even when Main doesn't call it, so it has to compile in the vertex profile paired with a
// pixel case as well.
std::string FlowVertexSource(const FlowCase& c, bool shadeHere)
{
    std::string s = "float4 g_K;\nfloat g_N;\n";
    s += c.shade;
    s += "\nstruct FlowOut { float4 Pos : POSITION; float4 Color : COLOR0; };\n"
         "FlowOut Main(float3 Pos : POSITION)\n{\n    FlowOut Out;\n    Out.Pos = float4(Pos, 1);\n";
    // Color is written either way, so the output structure is complete when the pixel shader does
    // the work.
    s += shadeHere ? "    Out.Color = Shade(g_K, g_N);\n" : "    Out.Color = 0;\n";
    return s + "    return Out;\n}\n";
}

// The counterpart of FlowVertexSource. When the vertex shader does the shading, this one hands the
// interpolated colour on unchanged, and Shade isn't in its text at all. The entry is "main" here
// and "Main" there, and Run has to pass the matching name.
std::string FlowPixelSource(const FlowCase& c, bool shadeHere)
{
    if (!shadeHere)
        return "float4 main(float4 c : COLOR0) : COLOR { return c; }";
    return std::string("float4 g_K;\nfloat g_N;\n") + c.shade + "\nfloat4 main() : COLOR { return Shade(g_K, g_N); }";
}

::testing::AssertionResult FlowStage(IDirect3DDevice9* device, const std::string& source, const char* entry,
                                     const char* profile, const FlowCase& c, IUnknown** shader)
{
    // FlowStage compiles one stage, creates and binds its shader, then uploads the constants that
    // stage has. On success the caller owns the reference left in *shader and must release it.
    ID3DXBuffer *code = nullptr, *errors = nullptr;
    ID3DXConstantTable* table = nullptr;
    HRESULT hr = D3DXCompileShader(source.c_str(), static_cast<UINT>(source.size()), nullptr, nullptr, entry, profile,
                                   0, &code, &errors, &table);
    // The message is copied before the buffer goes, because the failure below still needs it. A
    // successful compile may also leave a buffer here, so it is released on both paths.
    std::string text = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
    if (errors)
        errors->Release();
    if (FAILED(hr))
        return ::testing::AssertionFailure() << profile << ": " << text;
    const bool pixel = profile[0] == 'p';
    const DWORD* words = static_cast<const DWORD*>(code->GetBufferPointer());
    // The casts let one IUnknown** serve both kinds of shader. That holds because both interfaces
    // derive from IUnknown alone, so the pointer's value is the same under either type.
    hr = pixel ? device->CreatePixelShader(words, reinterpret_cast<IDirect3DPixelShader9**>(shader))
               : device->CreateVertexShader(words, reinterpret_cast<IDirect3DVertexShader9**>(shader));
    code->Release();
    if (FAILED(hr))
    {
        // The table outlives the compile step, so this early return has to release it too.
        table->Release();
        return ::testing::AssertionFailure() << profile << ": the device refused the bytecode";
    }
    if (pixel)
        device->SetPixelShader(static_cast<IDirect3DPixelShader9*>(*shader));
    else
        device->SetVertexShader(static_cast<IDirect3DVertexShader9*>(*shader));
    // A stage that doesn't use a constant need not list it, so each name is looked up and skipped
    // when there is no handle. Vertex and pixel shaders have separate constant registers, so the
    // second stage's upload leaves the first one's values alone.
    if (D3DXHANDLE h = table->GetConstantByName(nullptr, "g_K"))
        table->SetFloatArray(device, h, c.k, 4);
    if (D3DXHANDLE h = table->GetConstantByName(nullptr, "g_N"))
        table->SetFloatArray(device, h, &c.n, 1);
    // Sixteen floats fill the four float4 elements. Programs that don't declare g_Arr skip this.
    if (D3DXHANDLE h = table->GetConstantByName(nullptr, "g_Arr"))
        table->SetFloatArray(device, h, kFlowArray, 16);
    table->Release();
    return ::testing::AssertionSuccess();
}

// Clamps each channel to 0..1, scales it to 255 and rounds by adding a half before the cast cuts
// the fraction. 0.65 gives 165.75 + 0.5, so 166. Alpha is set to 0xFF to match the fixed colours
// in the tables.
uint32_t FlowColour(const std::array<float, 3>& c)
{
    auto byte = [](float v) { return static_cast<uint32_t>(std::min(1.0f, std::max(0.0f, v)) * 255 + 0.5f); };
    return 0xFF000000u | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

// Holds the drawing shared by the two suites. It takes no test parameter itself, so each derived
// fixture can be tied to its own table.
class FlowRun : public RenderTest
{
protected:
    // Goes through the row's profiles one by one. A failed ASSERT returns from here and leaves the
    // remaining profiles undrawn, while a failed EXPECT is recorded and the loop goes on.
    void Run(const FlowCase& c)
    {
        const uint32_t expected = c.worked ? FlowColour(c.worked(c.k)) : c.expected ? c.expected : RoundsOfHalving(c.k);
        for (const char* profile : c.profiles)
        {
            SCOPED_TRACE(profile);
            const bool inPixel = profile[0] == 'p';
            // The two flags are opposites, so Shade is called in exactly one of the stages and the
            // picture shows the result of the profile under test.
            const std::string vsSource = FlowVertexSource(c, !inPixel);
            const std::string psSource = FlowPixelSource(c, inPixel);
            // The program really loops or branches.
            hlsl::CompileRequest req;
            req.sourceName = "memory";
            req.source = inPixel ? psSource : vsSource;
            req.entry = inPixel ? "main" : "Main";
            req.profile = profile;
            // This compile is for its assembly text; the shaders that draw are compiled again in
            // FlowStage. Without it, a loop unrolled into plain arithmetic would draw the right
            // colour and go unnoticed.
            const hlsl::CompileResult compiled = hlsl::Compile(req);
            ASSERT_TRUE(compiled.ok) << compiled.errors;
            if (c.mustHold)
            {
                // The newline before and the space after make this match a whole instruction at
                // the start of a line. "rep" is therefore not found inside "endrep", nor "loop"
                // inside "endloop".
                EXPECT_NE(compiled.assembly.find(std::string("\n") + c.mustHold + " "), std::string::npos)
                    << compiled.assembly;
            }
            // Direct3D 9 wants shader model 3 in both stages or in neither. So ps_3_0 is paired
            // with vs_3_0 and ps_2_a with vs_2_0, while vs_2_0 and vs_2_a both get ps_2_0.
            const char* vsProfile = inPixel ? (std::strcmp(profile, "ps_3_0") == 0 ? "vs_3_0" : "vs_2_0") : profile;
            const char* psProfile = inPixel ? profile : (profile[3] == '3' ? "ps_3_0" : "ps_2_0");
            IUnknown *vs = nullptr, *ps = nullptr;
            ASSERT_TRUE(FlowStage(device, vsSource, "Main", vsProfile, c, &vs));
            ASSERT_TRUE(FlowStage(device, psSource, "main", psProfile, c, &ps));
            // The clear below touches the colour target and not the depth buffer, so the depth
            // test is turned off to keep old depths from hiding the quad. With culling off, its
            // winding doesn't matter.
            device->SetRenderState(D3DRS_ZENABLE, FALSE);
            device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            device->SetRenderState(D3DRS_LIGHTING, FALSE);
            device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
            // The corners are already in clip space, since Main adds w = 1 and no matrix. In strip
            // order they cover the whole target.
            const float quad[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
            device->SetFVF(D3DFVF_XYZ);
            ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]), D3D_OK);
            // All four vertices get the same colour, so interpolation leaves it flat and one pixel
            // inside the quad is enough.
            EXPECT_TRUE(ColorNear(Pixel(32, 32), expected, 2)) << std::hex << Pixel(32, 32) << " wanted " << expected;
            // Unbinding first means the device no longer holds the shaders when the references
            // from FlowStage are given up.
            device->SetVertexShader(nullptr);
            device->SetPixelShader(nullptr);
            vs->Release();
            ps->Release();
        }
    }
};

// The suites need separate fixture classes: GoogleTest runs each TEST_P of a fixture with every
// table instantiated for it, so a shared class would run both tables through both tests.
class FlowDraw : public FlowRun, public ::testing::WithParamInterface<FlowCase>
{};

class IntrinsicDraw : public FlowRun, public ::testing::WithParamInterface<FlowCase>
{};

} // namespace

TEST_P(FlowDraw, LoopsAndBranchesDrawWhatTheirStepsGive)
{
    Run(GetParam());
}

INSTANTIATE_TEST_SUITE_P(HlslFlowControl, FlowDraw, ::testing::ValuesIn(kFlowCases),
                         [](const ::testing::TestParamInfo<FlowCase>& test) { return std::string(test.param.label); });

// The intrinsics the compiler builds from several instructions (approximations within 1e-4
// for the inverse trigonometric ones), against the C library.
const FlowCase kIntrinsicCases[] = {
    {"InverseTangentInEveryQuadrant",
     "float4 Shade(float4 k, float n) { const float turn = 6.2831853;\n"
     " return float4(atan2(k.x, k.y) / turn + 0.5, atan2(-k.x, -k.y) / turn + 0.5, atan(k.z - k.y) / turn + 0.5, 1); }",
     {"vs_2_0", "vs_3_0", "ps_2_a", "ps_3_0"},
     {0.3f, 0.8f, 0.1f, 0},
     0,
     0,
     nullptr,
     [](const float* k) -> std::array<float, 3> {
         // Dividing by a full turn brings the angles into -0.5..0.5, and adding 0.5 moves them
         // into the range a channel can hold. The first two differ by half a turn: atan2(0.3, 0.8)
         // gives about 0.557 and the negated pair about 0.057.
         const float turn = 6.2831853f;
         return {std::atan2(k[0], k[1]) / turn + 0.5f, std::atan2(-k[0], -k[1]) / turn + 0.5f,
                 std::atan(k[2] - k[1]) / turn + 0.5f};
     }},
    {"InverseSineAndCosineBothSidesOfZero",
     "float4 Shade(float4 k, float n) { const float pi = 3.14159265;\n"
     " return float4(acos(k.x) / pi, asin(-k.y) / pi + 0.5, acos(-k.z) / pi, 1); }",
     {"vs_2_0", "ps_2_a", "ps_3_0"},
     {0.3f, 0.8f, 0.95f, 0},
     0,
     0,
     nullptr,
     [](const float* k) -> std::array<float, 3> {
         // acos runs from 0 to pi, so dividing is enough; asin runs from -pi/2 to pi/2 and needs
         // the 0.5 as well.
         const float pi = 3.14159265f;
         return {std::acos(k[0]) / pi, std::asin(-k[1]) / pi + 0.5f, std::acos(-k[2]) / pi};
     }},
    {"RemaindersKeepTheSignOfTheDividend",
     "float4 Shade(float4 k, float n) {\n"
     " return float4(fmod(k.x, 0.3), fmod(-k.x, 0.3) + 0.5, (k.y * 10) % 3 / 3, 1); }",
     {"vs_2_0", "vs_3_0", "ps_2_a", "ps_3_0"},
     {0.7f, 0.8f, 0, 0},
     0,
     0,
     nullptr,
     [](const float* k) -> std::array<float, 3> {
         // The second channel tells the two kinds of remainder apart: -0.7 leaves -0.1, giving
         // 0.4, where a floored modulo would leave 0.2 and give 0.7. The third is 8 % 3 = 2,
         // divided by 3.
         return {std::fmod(k[0], 0.3f), std::fmod(-k[0], 0.3f) + 0.5f, std::fmod(k[1] * 10, 3.0f) / 3};
     }},
    {"SignTruncationAndRoundingBelowZero",
     "float4 Shade(float4 k, float n) {\n"
     " return float4(sign(k.x - 0.5) * 0.25 + 0.5, trunc(k.y * 4 - 3) / 8 + 0.5, round(k.z * 4 - 2) / 8 + 0.5, 1); }",
     {"vs_2_0", "ps_2_a", "ps_3_0"},
     {0.2f, 0.3f, 0.3f, 0},
     0,
     0,
     nullptr,
     [](const float* k) -> std::array<float, 3> {
         // The inputs are below zero on purpose. sign(-0.3) is -1, giving 0.25; trunc(-1.8) is -1,
         // giving 0.375 where a floor would give 0.25; round(-0.8) is -1, also 0.375.
         return {0.25f, std::trunc(k[1] * 4 - 3) / 8 + 0.5f, std::floor(k[2] * 4 - 2 + 0.5f) / 8 + 0.5f};
     }},
    {"WholeAndFractionalPartsAndMantissas",
     "float4 Shade(float4 k, float n) { float w; float f = modf(-k.x * 3, w); int e; float m = frexp(k.y * 12, e);\n"
     " return float4(f + 1, -w / 4, m + e / 16.0, 1); }",
     {"vs_3_0", "ps_3_0"},
     {0.7f, 0.8f, 0, 0},
     0,
     0,
     nullptr,
     [](const float* k) -> std::array<float, 3> {
         // modf splits -2.1 into -2 and -0.1, both keeping the sign, so the channels are 0.9 and
         // 0.5. frexp takes 9.6 as 0.6 x 2^4, and 0.6 + 4/16 is 0.85.
         float w;
         float f = std::modf(-k[0] * 3, &w);
         int e;
         float m = std::frexp(k[1] * 12, &e);
         return {f + 1, -w / 4, m + static_cast<float>(e) / 16};
     }},
    {"InfinityAndNotANumberAreTold",
     "float4 Shade(float4 k, float n) { float inf = 1 / k.w; float nan = k.z;\n"
     " return float4(isinf(inf) * 0.5 + isinf(k.x) * 0.25, isnan(nan) * 0.5 + isnan(k.x) * 0.25,\n"
     "   isfinite(k.x) * 0.5 + isfinite(inf) * 0.25, 1); }",
     {"vs_3_0", "ps_3_0"},
     {0.7f, 0, std::numeric_limits<float>::quiet_NaN(), 0},
     0,
     0,
     nullptr,
     [](const float*) -> std::array<float, 3> {
         // In each channel the test that should hold adds 0.5 and the one that should fail would
         // add 0.25. A wrong answer therefore shows as 0.75, 0.25 or 0.
         return {0.5f, 0.5f, 0.5f};
     }},
    {"HugeValuesAreStillFinite",
     "float4 Shade(float4 k, float n) { float big = k.x * k.y;\n"
     " return float4(isfinite(big) * 0.5, isinf(big) * 0.5, isinf(big * big) * 0.5, 1); }",
     {"vs_3_0", "ps_3_0"},
     {1e15f, 1e10f, 0, 0},
     0,
     0,
     nullptr,
     [](const float*) -> std::array<float, 3> {
         // The product is 1e25, well inside a float's range of about 3.4e38, so it counts as
         // finite. Its square, 1e50, overflows to infinity.
         return {0.5f, 0, 0.5f};
     }},
    {"LightingCoefficientsAndFacing",
     "float4 Shade(float4 k, float n) { float4 l = lit(k.x, k.y, 4); float4 dark = lit(-k.x, k.y, 4);\n"
     " float3 f = faceforward(float3(0, 0, 1), float3(0, 0, k.z), float3(0, 0, 1));\n"
     " return float4(l.y + dark.y, l.z + dark.z, f.z * 0.25 + 0.5, 1); }",
     {"vs_2_0", "ps_2_a", "ps_3_0"},
     {0.3f, 0.8f, 0.5f, 0},
     0,
     0,
     nullptr,
     [](const float* k) -> std::array<float, 3> {
         // With a negative first argument lit gives no diffuse or specular, so dark adds nothing
         // and l alone is left: 0.3 and 0.8^4 = 0.4096. The facing vectors have a positive dot
         // product, so faceforward turns the normal round and f.z = -1 gives 0.25.
         return {k[0], std::pow(k[1], 4.0f), 0.25f};
     }},
    {"RefractionAndDeterminants",
     "float4 Shade(float4 k, float n) { float3 r = refract(normalize(float3(k.x, -1, 0)), float3(0, 1, 0), 0.5);\n"
     " float3x3 m = float3x3(k.x, k.y, 0, 0, 1, k.z, 1, 0, 1);\n"
     " return float4(r.x + 0.5, -r.y * 0.5, determinant(m) + determinant(float2x2(k.x, 1, k.y, 2)) * 0.25, 1); }",
     {"vs_2_0", "ps_2_a", "ps_3_0"},
     {0.3f, 0.4f, 0.5f, 0},
     0,
     0,
     nullptr,
     [](const float* k) -> std::array<float, 3> {
         const float len = std::sqrt(k[0] * k[0] + 1);
         const float ix = k[0] / len, iy = -1 / len, eta = 0.5f;
         const float c = iy; // dot(n, i) with n = (0, 1, 0)
         // This is the term under the root of the refraction formula. With eta = 0.5 it can't fall
         // below 0.75, so total internal reflection, where refract returns zero, doesn't arise
         // here.
         const float kk = 1 - eta * eta * (1 - c * c);
         const float rx = eta * ix, ry = eta * iy - (eta * c + std::sqrt(kk));
         // Expanded along the first row: 0.3 x 1 - 0.4 x (0 - 0.5) = 0.5. The 2x2 determinant is
         // 0.6 - 0.4 = 0.2, so the channel is 0.55.
         const float det3 = k[0] * (1 * 1 - k[2] * 0) - k[1] * (0 * 1 - k[2] * 1) + 0;
         const float det2 = k[0] * 2 - 1 * k[1];
         return {rx + 0.5f, -ry * 0.5f, det3 + det2 * 0.25f};
     }},
    {"HyperbolicsTangentsAndLogarithms",
     "float4 Shade(float4 k, float n) {\n"
     " return float4(tanh(k.x) + sinh(k.y) * 0.25, cosh(k.z) - 1 + tan(k.x) * 0.25,\n"
     "   log10(k.y * 100) * 0.25 + ldexp(k.z, 1) * 0.25 + radians(degrees(k.x)) * 0.1, 1); }",
     {"vs_2_0", "ps_2_a", "ps_3_0"},
     {0.3f, 0.8f, 0.5f, 0},
     0,
     0,
     nullptr,
     [](const float* k) -> std::array<float, 3> {
         // ldexp(k.z, 1) is written as a doubling, and radians(degrees(x)) as x itself, since the
         // two conversions cancel.
         return {std::tanh(k[0]) + std::sinh(k[1]) * 0.25f, std::cosh(k[2]) - 1 + std::tan(k[0]) * 0.25f,
                 std::log10(k[1] * 100) * 0.25f + k[2] * 2 * 0.25f + k[0] * 0.1f};
     }},
    {"ConversionsToIntCutTowardsZero",
     "float4 Shade(float4 k, float n) { int a = (int)(-k.x * 3); int b = k.y * 3; int d = (int)(k.x * -10) / 3;\n"
     " return float4(a / 8.0 + 0.5, b / 8.0 + 0.5, d / 8.0 + 0.5, 1); }",
     {"vs_2_0", "vs_3_0", "ps_2_a", "ps_3_0"},
     {0.75f, 0.8f, 0, 0},
     0,
     0,
     nullptr,
     [](const float* k) -> std::array<float, 3> {
         // -2.25 becomes -2, 2.4 becomes 2 and -7.5 becomes -7; the integer division by 3 then
         // cuts again, to -2. Rounding down would give -3 for the first and show 0.125 instead of
         // 0.25.
         const int a = static_cast<int>(-k[0] * 3), b = static_cast<int>(k[1] * 3),
                   d = static_cast<int>(k[0] * -10) / 3;
         return {a / 8.0f + 0.5f, b / 8.0f + 0.5f, d / 8.0f + 0.5f};
     }},
    {"AllAndAnyOfTheComponents",
     "float4 Shade(float4 k, float n) {\n"
     " return float4(all(k.xy) * 0.5 + all(k) * 0.25, any(k.zw - k.zw) * 0.5 + any(k.xw) * 0.25, 0.5, 1); }",
     {"vs_2_0", "vs_3_0", "ps_2_a", "ps_3_0"},
     {0.3f, 0.8f, 0.5f, 0},
     0,
     0,
     nullptr,
     [](const float*) -> std::array<float, 3> {
         // k.w is 0, so all(k) fails while all(k.xy) holds, giving 0.5. k.zw - k.zw is zero in
         // both parts, so only any(k.xw) counts, through k.x, giving 0.25.
         return {0.5f, 0.25f, 0.5f};
     }},
};

TEST_P(IntrinsicDraw, IntrinsicsDrawWhatTheCLibraryGives)
{
    // These rows leave mustHold null, so Run checks that they compile and what they draw, but not
    // which instructions they use.
    Run(GetParam());
}

INSTANTIATE_TEST_SUITE_P(HlslIntrinsics, IntrinsicDraw, ::testing::ValuesIn(kIntrinsicCases),
                         [](const ::testing::TestParamInfo<FlowCase>& test) { return std::string(test.param.label); });
