// HLSL as shader authors write it for the reference compiler: byte-order marks, struct casts,
// token pasting, gradients, constant array sizes, truncating mul, pragmas, #line, attributes
// and the texture forms; each program's bytecode is read back by MojoShader.
#include <gtest/gtest.h>

#include <mojoshader/mojoshader.h>

#include <string>
#include <vector>

#include "platform/d3dx9/D3DX9.h"
#include "platform/d3dx9/D3DXEffect.h"
#include "platform/d3dx9/HlslAst.h"
#include "platform/d3dx9/HlslCompiler.h"

namespace
{

// Compiles one source held in a string, through the compiler's own interface and not the D3DX
// entry points. The source name "memory" matters to the callers: it is the prefix of every
// position they expect, as in "memory(2,52)", so changing it breaks the expected texts in the case
// tables.
hlsl::CompileResult AuthoredCompile(const std::string& source, const char* profile, const char* entry = "main")
{
    hlsl::CompileRequest r;
    r.sourceName = "memory";
    r.source = source;
    r.entry = entry;
    r.profile = profile;
    return hlsl::Compile(r);
}

// MojoShader's reading of the bytecode: no error, the right kind of shader.
::testing::AssertionResult ParsesAsShader(const std::vector<uint32_t>& code, bool pixel)
{
    // The length goes in as bytes, four per word, and the null allocator arguments leave
    // MojoShader to use its default allocation. The result belongs to this function until
    // MOJOSHADER_freeParseData.
    const MOJOSHADER_parseData* pd =
        MOJOSHADER_parse(MOJOSHADER_PROFILE_BYTECODE, "main", reinterpret_cast<const unsigned char*>(code.data()),
                         static_cast<unsigned>(code.size() * 4), nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr);
    if (!pd)
        return ::testing::AssertionFailure() << "MojoShader ran out of memory";
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    // Errors are looked at before the shader type, so that a failed parse is reported with its own
    // message and not as a wrong type. Both branches stream the text into the result, which copies
    // it, so the message outlives the parse data freed below.
    if (pd->error_count > 0)
        result = ::testing::AssertionFailure() << "MojoShader: " << (pd->errors[0].error ? pd->errors[0].error : "?");
    else if (pd->shader_type != (pixel ? MOJOSHADER_TYPE_PIXEL : MOJOSHADER_TYPE_VERTEX))
        result = ::testing::AssertionFailure() << "shader type " << pd->shader_type;
    MOJOSHADER_freeParseData(pd);
    return result;
}

// One program that must compile, with what its assembly and warnings must show. Fields are filled
// by position in the table below, so a new field has to go at the end or be added to each row.
struct AuthoredCase
{
    const char* label;
    const char* profile;
    std::string source;
    // Matched after a line break, so an entry may be a mere prefix ("dsx" finds any line starting
    // with that opcode), but text on the very first line of the assembly would not be found. An
    // empty list leaves only the bytecode and warning checks.
    std::vector<const char*> inAssembly; // lines of the assembly that start so
    const char* warning;                 // a warning the compile gives, or null for none
};

class AuthoredSources : public ::testing::TestWithParam<AuthoredCase>
{};

// Takes each case through compile, MojoShader and the text checks. The ASSERT stops a failed
// compile before its empty results are checked, while the EXPECTs after it let one run report
// everything that is off.
TEST_P(AuthoredSources, CompileToBytecodeMojoShaderReads)
{
    const AuthoredCase& tc = GetParam();
    hlsl::CompileResult res = AuthoredCompile(tc.source, tc.profile);
    ASSERT_TRUE(res.ok) << res.errors;
    // The first letter of the profile tells the kind of shader: "ps_2_0" must parse as a pixel
    // shader, "vs_2_0" as a vertex shader.
    EXPECT_TRUE(ParsesAsShader(res.code, tc.profile[0] == 'p'));
    for (const char* text : tc.inAssembly)
        EXPECT_NE(res.assembly.find(std::string("\n") + text), std::string::npos) << text << "\n" << res.assembly;
    // A case without a warning demands empty warning text, so a newly introduced warning fails the
    // cases that do not name one. A case with a warning only needs its text to occur somewhere,
    // and further warnings pass.
    if (tc.warning)
        EXPECT_NE(res.warnings.find(tc.warning), std::string::npos) << res.warnings;
    else
        EXPECT_EQ(res.warnings, "");
}

// Only pos and uv are assigned after the cast, so the value of fog can come from nothing but the
// zero. The case looks for "mov oFog" to see that such a member still reaches its output register.
constexpr char kZeroedOutput[] = R"(
struct Output { float4 pos : POSITION; float4 colour : COLOR0; float2 uv : TEXCOORD0; float fog : FOG; };
float4x4 WorldViewProj;
Output main(float4 p : POSITION)
{
    Output output = (Output)0;
    output.pos = mul(p, WorldViewProj);
    output.uv = p.xy;
    return output;
}
)";

// B holds six floats, two in texcoord and four in colour, so the cast to float4 keeps the first
// four: texcoord.xy and then colour.xy. The cast is explicit, and the case expects no truncation
// warning for the two floats dropped. It does not check the values.
constexpr char kStructToStruct[] = R"(
struct A { float2 uv; float4 tint; };
struct B { float2 texcoord; float4 colour; };
float4 k;
float4 main() : COLOR
{
    A a; a.uv = k.xy; a.tint = k;
    B b = (B)a;
    float4 first = (float4)b;
    return b.colour * b.texcoord.y + first;
}
)";

// The raw string keeps the backslashes and line breaks, so the preprocessor under test has to join
// the macro's lines itself. Detail is declared second but asks for s0, and Diffuse for s1; the
// expected "texld r0, t0, s1" and "dcl_2d s0" therefore show that the register comes from the
// pasted s##index and not from the order of declaration.
constexpr char kSamplerMacro[] = R"(
#define DECLARE_TEXTURE(name, index) \
    texture name##Texture; \
    sampler2D name##Sampler : register(s##index) = sampler_state { Texture = <name##Texture>; };
DECLARE_TEXTURE(Diffuse, 1)
DECLARE_TEXTURE(Detail, 0)
float4 main(float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(DiffuseSampler, uv) * tex2D(DetailSampler, uv * 4);
}
)";

const AuthoredCase kAuthoredCases[] = {
    {"ByteOrderMarkAtTheStart",
     "ps_2_0",
     "\xEF\xBB\xBF"
     "float4 main() : COLOR { return 1; }",
     {},
     nullptr},
    {"StructZeroedByCast", "vs_2_0", kZeroedOutput, {"mov oFog"}, nullptr},
    {"StructCastToStructAndToVector", "ps_2_0", kStructToStruct, {}, nullptr},
    {"SamplersDeclaredByPastingMacro", "ps_2_0", kSamplerMacro, {"texld r0, t0, s1", "dcl_2d s0"}, nullptr},
    {"GradientsInPs2a",
     "ps_2_a",
     "float4 main(float2 uv : TEXCOORD0) : COLOR { return float4(ddx(uv), ddy(uv)); }",
     {"dsx", "dsy"},
     nullptr},
    {"GradientsAndFwidthInPs30",
     "ps_3_0",
     "float4 main(float2 uv : TEXCOORD0) : COLOR { return fwidth(uv).xyxy + ddx(3.0); }",
     {"dsx", "dsy"},
     nullptr},
    {"MulOfFloat3ByFloat4x4CutsTheMatrix",
     "vs_2_0",
     "float4x4 World;\nfloat4 main(float3 n : NORMAL) : POSITION { return mul(n, World); }",
     {"dp3 r0.x, v0.xyzz, c0.xyzz", "dp3 r0.w, v0.xyzz, c3.xyzz"},
     "memory(2,52): warning X3206: implicit truncation of vector type"},
    {"PackMatrixPragmaForTheMatricesAfterIt",
     "vs_2_0",
     "#pragma pack_matrix(row_major)\nfloat4x4 M;\n"
     "float4 main(float4 p : POSITION) : POSITION { return mul(p, M); }",
     {"mul r0, v0.x, c0", "mad r0, v0.y, c1, r0"},
     nullptr},
    {"SemanticsInAnyCase",
     "ps_2_0",
     "float4 main(float2 uv : texcoord1) : Color { return uv.xyxy; }",
     {"dcl t1"},
     nullptr},
    {"LoopAndBranchAttributes",
     "ps_2_0",
     "float4 k;\nfloat4 main() : COLOR {\n float4 s = 0;\n [unroll] for (int i = 0; i < 3; i++) s += k;\n"
     " [loop] for (int j = 0; j < 2; ++j) s *= 2;\n [branch] if (k.x > 0) s = -s;\n [flatten] if (k.y > 0) s += 1;\n"
     " [unroll(4)] while (false) {}\n return s; }",
     {},
     "memory(5,3): warning X3554: attribute 'loop' needs flow control, which ps_2_0 lacks: the loop is unrolled"},
    {"TextureGradLodBiasAndProj",
     "ps_3_0",
     "sampler2D s;\nfloat4 main(float4 uv : TEXCOORD0) : COLOR {\n"
     " return tex2Dgrad(s, uv.xy, uv.zw, uv.wz) + tex2Dlod(s, uv) + tex2Dbias(s, uv) + tex2Dproj(s, uv); }",
     {"texldd", "texldl", "texldb", "texldp"},
     nullptr},
    {"TextureGradInPs2a",
     "ps_2_a",
     "sampler2D s;\nfloat4 main(float4 uv : TEXCOORD0) : COLOR { return tex2Dgrad(s, uv.xy, ddx(uv.xy), ddy(uv.xy)); }",
     {"texldd"},
     nullptr},
    {"VertexTextureLod",
     "vs_3_0",
     "sampler2D h;\nfloat4 main(float4 p : POSITION) : POSITION { p.y += tex2Dlod(h, float4(p.xz, 0, 0)).x; return p; }",
     {"texldl"},
     nullptr},
    {"SincosGivesBothFromOneInstruction",
     "vs_2_0",
     "float a;\nfloat4 main() : POSITION { float s, c; sincos(a, s, c); return float4(s, c, 0, 1); }",
     {"sincos"},
     nullptr},
};

// The label becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(HlslAuthoring, AuthoredSources, ::testing::ValuesIn(kAuthoredCases),
                         [](const auto& test) { return std::string(test.param.label); });

TEST(HlslAuthoring, SincosWritesSineAndCosineFromOneInstruction)
{
    hlsl::CompileResult res = AuthoredCompile(
        "float a;\nfloat4 main() : POSITION { float s, c; sincos(a, s, c); return float4(s, c, 0, 1); }", "vs_2_0");
    ASSERT_TRUE(res.ok) << res.errors;
    size_t at = 0, count = 0;
    // Each match is counted and then stepped past by one character, since a search from the same
    // place would find it again and never end. The leading line break keeps the count to lines
    // that begin with the opcode.
    while ((at = res.assembly.find("\nsincos", at)) != std::string::npos)
        ++count, ++at;
    EXPECT_EQ(count, 1u) << res.assembly;
}

// A scalar given to dot is spread over the other argument's components, as in dot(v, 1) summing
// a vector.
TEST(HlslAuthoring, DotSpreadsAScalarArgumentOverTheVector)
{
    struct Case
    {
        const char* source;
        const char* expected; // in the assembly
    } cases[] = {
        {"float4 main() : COLOR { return dot(float4(1, 2, 3, 4), 1); }", "def c0, 10,"},
        {"float4 main() : COLOR { return dot(0.5, float3(2, 4, 6)); }", "def c0, 6,"},
        {"float4 v;\nfloat4 main() : COLOR { return dot(v, 1); }", "dp4 "},
        {"float3 v;\nfloat4 main() : COLOR { return dot(2, v); }", "dp3 "},
    };
    // Constant arguments must fold to one number: 1+2+3+4 gives 10, and 0.5*(2+4+6) gives 6. With
    // a uniform the width of the vector picks the instruction, dp4 for float4 and dp3 for float3,
    // whichever side the scalar is on.
    for (const Case& tc : cases)
    {
        hlsl::CompileResult res = AuthoredCompile(tc.source, "ps_2_0");
        ASSERT_TRUE(res.ok) << tc.source << "\n" << res.errors;
        EXPECT_NE(res.assembly.find(tc.expected), std::string::npos) << tc.source << "\n" << res.assembly;
    }
}

// Array sizes given by constant expressions and static constants; the constant table shows
// the element count.
TEST(HlslAuthoring, ArraySizesFoldFromConstants)
{
    struct SizeCase
    {
        const char* declarations;
        UINT elements;
    };
    // The sizes follow HLSL's integer and float rules: 3*3-1 is 8, 10/4 is cut to 2 and so passes
    // the test > 1, and 5*1.5 is 7.5, which the cast to int cuts to 7.
    const SizeCase cases[] = {
        {"float4 g[2 * 3 + 1];", 7},
        {"static const int Count = 4; float4 g[Count];", 4},
        {"static const int Bones = 3; static const int Rows = Bones * 3; float4 g[Rows - 1];", 8},
        {"const int Half = 10 / 4; float4 g[(Half > 1) ? Half : 1];", 2},
        {"#define MAX 5\nstatic const float Scale = 1.5; float4 g[(int)(MAX * Scale)];", 7},
    };
    for (const SizeCase& c : cases)
    {
        SCOPED_TRACE(c.declarations);
        // The shader reads g[0] and g[1] so that g is in use and has an entry in the constant
        // table. A new case therefore needs at least two elements.
        std::string source =
            std::string(c.declarations) + "\nfloat4 main(float i : TEXCOORD0) : POSITION { return g[0] + g[1] * i; }";
        ID3DXBuffer* code = nullptr;
        ID3DXBuffer* errors = nullptr;
        ID3DXConstantTable* table = nullptr;
        ASSERT_EQ(D3DXCompileShader(source.data(), static_cast<UINT>(source.size()), nullptr, nullptr, "main", "vs_2_0",
                                    0, &code, &errors, &table),
                  D3D_OK)
            << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        D3DXCONSTANT_DESC d{};
        // Goes in as the room for descriptions, here one, and comes back as the number found.
        UINT n = 1;
        ASSERT_EQ(table->GetConstantDesc(table->GetConstantByName(nullptr, "g"), &d, &n), D3D_OK);
        EXPECT_EQ(d.Elements, c.elements);
        code->Release();
        table->Release();
        // The error buffer may be null after a compile without messages, so it is tested before
        // use both here and in the failure text above.
        if (errors)
            errors->Release();
    }
}

// Warnings come back in the error buffer of a compile that succeeds.
TEST(HlslAuthoring, WarningsComeBackWithTheCode)
{
    // Two truncations happen in this one statement: mul cuts to fit float3 n against the float4x4,
    // reported at "mul" in column 53, and its float4 result is cut to the float3 return type,
    // reported at "return" in column 46.
    const std::string source = "float4x4 World;\nfloat3 main(float3 n : NORMAL) : TEXCOORD0 { return mul(n, World); }";
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3DXCompileShader(source.data(), static_cast<UINT>(source.size()), nullptr, nullptr, "main", "vs_2_0", 0,
                                &code, &errors, nullptr),
              D3D_OK);
    ASSERT_NE(errors, nullptr);
    // The whole text is compared, which fixes the order of the warnings, the single line break
    // between them and the absence of one at the end.
    EXPECT_EQ(std::string(static_cast<const char*>(errors->GetBufferPointer())),
              "memory(2,53): warning X3206: implicit truncation of vector type\n"
              "memory(2,46): warning X3206: implicit truncation of vector type");
    errors->Release();
    code->Release();
}

// One program that must be refused, with the exact position and wording of its error.
struct RefusedCase
{
    const char* label;
    const char* profile;
    const char* source;
    const char* expected; // the first line of the error text
};

class RefusedAuthoredSources : public ::testing::TestWithParam<RefusedCase>
{};

// A refused compile must leave no code behind. Only the first line of the errors is compared; when
// there is no line break, find gives npos and substr returns the whole text.
TEST_P(RefusedAuthoredSources, GiveOnePositionedError)
{
    hlsl::CompileResult res = AuthoredCompile(GetParam().source, GetParam().profile);
    EXPECT_FALSE(res.ok);
    EXPECT_TRUE(res.code.empty());
    EXPECT_EQ(res.errors.substr(0, res.errors.find('\n')), GetParam().expected);
}

const RefusedCase kRefusedCases[] = {
    {"GradientsWithoutTheInstructions", "ps_2_0", "float4 main(float2 uv : TEXCOORD0) : COLOR { return ddx(uv).xyxy; }",
     "memory(1,53): error X3000: 'ddx' needs a pixel shader profile with gradients (ps_2_a or ps_3_0), not ps_2_0"},
    {"GradientsInAVertexShader", "vs_3_0", "float4 main(float4 p : POSITION) : POSITION { return ddy(p); }",
     "memory(1,54): error X3000: 'ddy' needs a pixel shader profile with gradients (ps_2_a or ps_3_0), not vs_3_0"},
    {"TextureGradInPs2b", "ps_2_b",
     "sampler2D s;\nfloat4 main(float2 uv : TEXCOORD0) : COLOR { return tex2Dgrad(s, uv, uv, uv); }",
     "memory(2,53): error X3000: 'tex2Dgrad' needs ps_2_a or ps_3_0, not ps_2_b"},
    {"ArraySizeFromAUniform", "vs_2_0", "int n;\nfloat4 g[n];\nfloat4 main() : POSITION { return g[0]; }",
     "memory(2,10): error X3058: array dimensions must be literal scalar expressions"},
    {"ArraySizeNotWhole", "vs_2_0", "float4 g[5 / 2.0];\nfloat4 main() : POSITION { return g[0]; }",
     "memory(1,10): error X3058: array dimensions must be literal scalar expressions"},
    {"StructCastFromTooFewNumbers", "vs_2_0",
     "struct S { float4 a; float4 b; };\nfloat4 main() : POSITION { S s = (S)float4(1, 2, 3, 4); return s.a; }",
     "memory(2,34): error X3017: cannot convert from 'float4' to 'struct'"},
    {"StructWithoutACast", "vs_2_0", "struct S { float4 a; };\nfloat4 main() : POSITION { S s = 0; return s.a; }",
     "memory(2,34): error X3017: cannot convert from 'int' to 'struct'"},
    {"PasteAtTheEndOfAMacro", "ps_2_0", "#define BAD(x) x ##\nfloat4 main() : COLOR { return BAD(1); }",
     "memory(2,32): error X3000: '##' cannot be at either end of macro BAD"},
    // Constant indexes outside what the array, vector or matrix holds, named in the report as a
    // number where no integer holds them (a literal of 36 digits reads as the largest integer).
    {"IndexPastTheArray", "vs_2_0", "float4 g[4];\nfloat4 main() : POSITION { return g[4]; }",
     "memory(2,35): error X3000: array index 4 out of bounds"},
    {"IndexBeyondEveryIntegerIntoAnArray", "vs_2_0", "float4 g[4];\nfloat4 main() : POSITION { return g[1e30]; }",
     "memory(2,35): error X3000: array index 1e+30 out of bounds"},
    {"IndexOfThirtySixDigitsIntoAMatrix", "vs_2_0",
     "float4x4 M;\nfloat4 main() : POSITION { return M[100000000000000000000000000000000000]; }",
     "memory(2,35): error X3000: array index 9.22337e+18 out of bounds"},
    {"NegativeIndexBeyondEveryIntegerIntoAVector", "vs_2_0", "float4 v;\nfloat4 main() : POSITION { return v[-1e20]; }",
     "memory(2,35): error X3000: array index -1e+20 out of bounds"},
};

INSTANTIATE_TEST_SUITE_P(HlslAuthoring, RefusedAuthoredSources, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& test) { return std::string(test.param.label); });

// The preprocessor's output as text, one blank between tokens.
std::string PreprocessedText(const std::string& source)
{
    hlsl::CompileRequest r;
    r.sourceName = "memory";
    r.source = source;
    hlsl::Files files;
    std::string text;
    // The End token is left out, and a string token gets its quotes put back because its text is
    // held without them. Without the quotes, NAME(a+b) would look the same as a plain name in the
    // output.
    for (const hlsl::Token& t : hlsl::Preprocess(r, files))
        if (t.kind != hlsl::Tok::End)
            text += (text.empty() ? "" : " ") + (t.kind == hlsl::Tok::String ? "\"" + t.text + "\"" : t.text);
    return text;
}

TEST(HlslAuthoring, MacrosPasteAndStringizeTheirArguments)
{
    struct MacroCase
    {
        const char* source;
        const char* expected;
    };
    const MacroCase cases[] = {
        {"#define JOIN(a, b) a##b\nJOIN(light, 0) JOIN(1, 5) JOIN(x, ) JOIN(, y)", "light0 15 x y"},
        {"#define GLUE(a, b) a ## _ ## b\nGLUE(sampler, Diffuse)", "sampler_Diffuse"},
        {"#define NAME(x) #x\nNAME(diffuse map) NAME(a+b)", "\"diffuse map\" \"a+b\""},
        // Arguments beside ## are pasted as written; the result is read again for macros.
        {"#define Fog 1\n#define Colour Fog\n#define CAT(a, b) a##b\nCAT(Col, our) CAT(Fog, 2)", "1 Fog2"},
        {"#define REG(n) register(s##n)\nREG(3)", "register ( s3 )"},
        {"#define PLAIN light ## map\nPLAIN", "lightmap"},
        {"#pragma pack_matrix(column_major)\n#pragma warning(disable : 3206)\nx", "#pack_matrix_column_major x"},
    };
    for (const MacroCase& c : cases)
        EXPECT_EQ(PreprocessedText(c.source), c.expected) << c.source;
}

TEST(HlslAuthoring, LineDirectiveRenumbersTheLinesAfterIt)
{
    hlsl::CompileResult named =
        AuthoredCompile("float4 main() : COLOR\n{\n#line 40 \"water.fx\"\n  return nothing;\n}", "ps_2_0");
    EXPECT_EQ(named.errors, "water.fx(40,10): error X3004: undeclared identifier 'nothing'");
    hlsl::CompileResult numbered = AuthoredCompile("#line 7\nfloat4 main() : COLOR\n{ return q; }", "ps_2_0");
    EXPECT_EQ(numbered.errors, "memory(8,10): error X3004: undeclared identifier 'q'");
    hlsl::CompileResult bad = AuthoredCompile("#line x\nfloat4 main() : COLOR { return 0; }", "ps_2_0");
    EXPECT_EQ(bad.errors, "memory(1,1): error X3000: #line needs a line number and may have a file name");
}

TEST(HlslAuthoring, ByteOrderMarkDoesNotShiftColumns)
{
    // The literal is split after the mark because a hex escape takes every hex digit that follows,
    // and the f of "float4" would become part of \xBF. Column 32 is where "nothing" starts when
    // the three bytes of the mark are not counted.
    hlsl::CompileResult res = AuthoredCompile("\xEF\xBB\xBF"
                                              "float4 main() : COLOR { return nothing; }",
                                              "ps_2_0");
    EXPECT_EQ(res.errors, "memory(1,32): error X3004: undeclared identifier 'nothing'");
}

// ---- the corpus of sample effects (tests/data/hlsl) ----

struct CorpusEffect
{
    // File name under tests/data/hlsl; the part before its first dot also names the test.
    const char* file;
    std::vector<const char*> techniques; // in order
    const char* warning;                 // a warning the file gives, or null for none
};

// Words of shader model 2 and 3 bytecode up to its end token: instructions carry their length,
// comments theirs.
size_t ShaderWords(const DWORD* code)
{
    // Starts at 1 to pass over the version token. An instruction keeps its operand count in bits
    // 24 to 27 and a comment its length in bits 16 to 30, so 0x02000001 advances three words and
    // 0x0003FFFE four. The limit of 2^20 ends the walk when no end token turns up, and the result
    // counts the end token.
    size_t i = 1;
    while (code[i] != 0x0000FFFFu && i < (1u << 20))
        i += 1 + ((code[i] & 0xFFFFu) == 0xFFFEu ? (code[i] >> 16) & 0x7FFFu : (code[i] >> 24) & 0xFu);
    return i + 1;
}

class AuthoredEffects : public ::testing::TestWithParam<CorpusEffect>
{};

// Compiles a sample file through the D3DX effect compiler, then goes through its techniques and
// passes by index and hands both shaders of each pass to MojoShader.
TEST_P(AuthoredEffects, CompileWithEveryPassReadByMojoShader)
{
    const CorpusEffect& tc = GetParam();
    const std::string path = std::string(KESTRAVA_SOURCE_DIR) + "/tests/data/hlsl/" + tc.file;
    ID3DXEffectCompiler* fx = nullptr;
    ID3DXBuffer* errors = nullptr;
    const HRESULT hr = D3DXCreateEffectCompilerFromFileA(path.c_str(), nullptr, nullptr, 0, &fx, &errors);
    // The text is copied before the buffer is released, and it is read on success as well, since
    // warnings arrive through the same buffer.
    const std::string messages = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
    if (errors)
        errors->Release();
    ASSERT_EQ(hr, D3D_OK) << messages;
    if (tc.warning)
        EXPECT_NE(messages.find(tc.warning), std::string::npos) << messages;
    else
        EXPECT_EQ(messages, "");
    D3DXEFFECT_DESC desc{};
    ASSERT_EQ(fx->GetDesc(&desc), D3D_OK);
    // Has to be an ASSERT, as the loop below uses the same index for tc.techniques and would read
    // past its end if the effect had more techniques than listed.
    ASSERT_EQ(desc.Techniques, tc.techniques.size());
    for (UINT t = 0; t < desc.Techniques; ++t)
    {
        D3DXHANDLE th = fx->GetTechnique(t);
        D3DXTECHNIQUE_DESC td{};
        ASSERT_EQ(fx->GetTechniqueDesc(th, &td), D3D_OK);
        EXPECT_STREQ(td.Name, tc.techniques[t]);
        EXPECT_GT(td.Passes, 0u);
        for (UINT p = 0; p < td.Passes; ++p)
        {
            D3DXPASS_DESC pd{};
            ASSERT_EQ(fx->GetPassDesc(fx->GetPass(th, p), &pd), D3D_OK);
            SCOPED_TRACE(std::string(td.Name) + " pass " + pd.Name);
            // Each pass must have both a vertex and a pixel shader, so an effect with a
            // fixed-function pass does not fit this corpus.
            for (const DWORD* function : {pd.pVertexShaderFunction, pd.pPixelShaderFunction})
            {
                ASSERT_NE(function, nullptr);
                // The pass description gives only a pointer to the bytecode, so its length has to
                // be found by walking the tokens.
                std::vector<uint32_t> code(function, function + ShaderWords(function));
                EXPECT_TRUE(ParsesAsShader(code, function == pd.pPixelShaderFunction));
            }
        }
    }
    // The compiled form is written too.
    ID3DXBuffer* binary = nullptr;
    EXPECT_EQ(fx->CompileEffect(0, &binary, nullptr), D3D_OK);
    if (binary)
        binary->Release();
    fx->Release();
}

const CorpusEffect kCorpusEffects[] = {
    {"lighting.fx", {"Lit"}, nullptr},
    {"skinning.fx", {"Skinned"}, "skinning.fx(42,18): warning X3206: implicit truncation of vector type"},
    {"posteffect.fx", {"Bloom"}, nullptr},
    {"shadowmap.fx", {"Shadowed", "Depth"}, nullptr},
    {"terrain.fx", {"Terrain"}, nullptr},
    {"water.fx", {"Water"}, nullptr},
    {"particles.fx", {"Particles"}, nullptr},
    {"pointlights.fx", {"Points", "PointsOlder"}, nullptr},
    {"normalmap.fx", {"Bumped"}, nullptr},
    {"pixellights.fx", {"PixelLights"}, nullptr},
    {"fog.fx", {"FogLinear", "FogExp"}, nullptr},
    {"foliage.fx", {"Foliage"}, nullptr},
    {"toon.fx", {"Toon"}, nullptr},
    {"envmap.fx", {"Environment"}, nullptr},
};

// Cuts the name at the dot, "lighting.fx" to "lighting", because GoogleTest does not accept a dot
// in a test name. Two files that differ only after the dot would clash.
INSTANTIATE_TEST_SUITE_P(HlslAuthoring, AuthoredEffects, ::testing::ValuesIn(kCorpusEffects), [](const auto& test) {
    std::string name = test.param.file;
    return name.substr(0, name.find('.'));
});

} // namespace
