// Language the shaders of the reference compiler's authors use: implicit conversions with the
// warnings they give (which never stop the compile), constant buffers and packoffset bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3dx9/HlslCompiler.h"

namespace
{

// Sets the source name to "memory", which is why every expected diagnostic in this file starts
// with "memory(line,column)".
hlsl::CompileResult LanguageCompile(const std::string& source, const char* profile)
{
    hlsl::CompileRequest r;
    r.sourceName = "memory";
    r.source = source;
    r.entry = "main";
    r.profile = profile;
    return hlsl::Compile(r);
}

struct LanguageCase
{
    const char* label;
    const char* profile;
    const char* source;
    // Each entry is searched for with a newline in front, so it must match from the start of an
    // assembly line; what follows it on that line is free.
    std::vector<const char*> present; // lines of the assembly that start so
    const char* warnings;             // all the warnings, one a line ("" for none)
};

class LanguageForms : public ::testing::TestWithParam<LanguageCase>
{};

} // namespace

TEST_P(LanguageForms, CompileWithTheirWarnings)
{
    const LanguageCase& c = GetParam();
    const hlsl::CompileResult res = LanguageCompile(c.source, c.profile);
    ASSERT_TRUE(res.ok) << res.errors;
    for (const char* line : c.present)
        EXPECT_NE(res.assembly.find(std::string("\n") + line), std::string::npos) << line << "\n" << res.assembly;
    // Compares the whole text, so an extra warning fails a case just as a lacking one does.
    EXPECT_EQ(res.warnings, c.warnings);
}

const LanguageCase kLanguageCases[] = {
    {"FloatToIntLosesTheFraction",
     "vs_2_0",
     "float4 k;\nfloat4 main() : POSITION { int i = k.x; return i; }",
     {},
     "memory(2,36): warning X3205: conversion from larger type to smaller, possible loss of data"},
    {"WholeFloatToIntLosesNothing", "vs_2_0", "float4 main() : POSITION { int i = 2.0; return i; }", {}, ""},
    {"CastToIntSaysNothing", "vs_2_0", "float4 k;\nfloat4 main() : POSITION { int i = (int)k.x; return i; }", {}, ""},
    {"FloatArgumentToAnIntParameter",
     "vs_2_0",
     "float4 k;\nfloat Twice(int n) { return n * 2; }\nfloat4 main() : POSITION { return Twice(k.y); }",
     {},
     "memory(3,41): warning X3205: conversion from larger type to smaller, possible loss of data"},
    {"MatrixCutToASmallerOne",
     "vs_2_0",
     "float4x4 M;\nfloat4 main(float3 n : NORMAL) : POSITION { float3x3 r = M; return float4(mul(n, r), 1); }",
     {},
     "memory(2,58): warning X3206: implicit truncation of vector type"},
    {"ConstantBufferMembersAreConstants",
     "vs_2_0",
     "cbuffer Scene : register(b0)\n{\n    float4 Tint;\n    float4 Offset : packoffset(c6);\n};\n"
     "float4 main() : POSITION { return Tint + Offset; }",
     {"add r0, c0, c6"},
     ""},
    {"PackoffsetAtTheFirstComponent",
     "ps_2_0",
     "cbuffer Frame { float Fade : packoffset(c3.x); }\nfloat4 main() : COLOR { return Fade; }",
     {"mov oC0, c3.x"},
     ""},
};

// The label becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(HlslLanguage, LanguageForms, ::testing::ValuesIn(kLanguageCases),
                         [](const auto& test) { return std::string(test.param.label); });

TEST(HlslLanguage, PackoffsetIntoALaterComponentIsRefusedWithItsPlace)
{
    const hlsl::CompileResult res = LanguageCompile(
        "cbuffer Frame { float Fade : packoffset(c3.y); }\nfloat4 main() : COLOR { return Fade; }", "ps_2_0");
    EXPECT_FALSE(res.ok);
    // Only the first line of the errors is compared. Column 45 is the closing parenthesis, just
    // after the component .y.
    EXPECT_EQ(res.errors.substr(0, res.errors.find('\n')),
              "memory(1,45): error X3000: unsupported: packoffset into component .y of a register");
}
