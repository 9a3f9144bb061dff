// The forms [loop] and [branch] take in each profile: rep with a defi count, a break on a
// condition the loop cannot count, if_ne; and where a profile or the body does not allow them,
// the unrolled or flattened form with its warning. MojoShader reads every program back.
#include <gtest/gtest.h>

#include <mojoshader/mojoshader.h>

#include <string>
#include <vector>

#include "platform/d3dx9/HlslCompiler.h"

namespace
{

hlsl::CompileResult FlowCompile(const std::string& source, const char* profile)
{
    hlsl::CompileRequest r;
    r.sourceName = "memory";
    r.source = source;
    r.entry = "main";
    r.profile = profile;
    return hlsl::Compile(r);
}

::testing::AssertionResult MojoShaderReads(const std::vector<uint32_t>& code)
{
    const MOJOSHADER_parseData* pd =
        MOJOSHADER_parse(MOJOSHADER_PROFILE_BYTECODE, "main", reinterpret_cast<const unsigned char*>(code.data()),
                         static_cast<unsigned>(code.size() * 4), nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr);
    if (!pd)
        return ::testing::AssertionFailure() << "MojoShader ran out of memory";
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    if (pd->error_count > 0)
        result = ::testing::AssertionFailure() << "MojoShader: " << (pd->errors[0].error ? pd->errors[0].error : "?");
    MOJOSHADER_freeParseData(pd);
    return result;
}

struct FlowFormCase
{
    const char* label;
    const char* profile;
    const char* body; // inside: float4 k; float n; float4 main() : POSITION or COLOR { float4 s = 0; ... }
    std::vector<const char*> present; // lines of the assembly that start so
    std::vector<const char*> absent;  // instructions the assembly must not hold
    const char* warning;              // the warning given, or null for none
};

class FlowForms : public ::testing::TestWithParam<FlowFormCase>
{};

std::string FlowProgram(const FlowFormCase& c)
{
    const bool pixel = c.profile[0] == 'p';
    return std::string("float4 k;\nfloat n;\nfloat4 g[3];\nfloat4 main() : ") + (pixel ? "COLOR" : "POSITION") +
           " {\n float4 s = 0;\n" + c.body + "\n return s; }";
}

} // namespace

TEST_P(FlowForms, TakeTheFormTheProfileAndBodyAllow)
{
    const FlowFormCase& c = GetParam();
    const hlsl::CompileResult res = FlowCompile(FlowProgram(c), c.profile);
    ASSERT_TRUE(res.ok) << res.errors;
    EXPECT_TRUE(MojoShaderReads(res.code)) << res.assembly;
    for (const char* line : c.present)
        EXPECT_NE(res.assembly.find(std::string("\n") + line), std::string::npos) << line << "\n" << res.assembly;
    for (const char* op : c.absent)
        EXPECT_EQ(res.assembly.find(std::string("\n") + op + " "), std::string::npos) << op << "\n" << res.assembly;
    if (c.warning)
        EXPECT_NE(res.warnings.find(c.warning), std::string::npos) << res.warnings;
    else
        EXPECT_EQ(res.warnings, "");
}

const FlowFormCase kFlowForms[] = {
    {"CountedLoopInVs20",
     "vs_2_0",
     " [loop] for (int i = 0; i < 3; i++) s += k;",
     {"defi i0, 3, 0, 0, 0", "rep i0", "endrep"},
     {"break_eq"},
     nullptr},
    {"CountedLoopInPs2a", "ps_2_a", " [loop] for (int i = 0; i < 3; i++) s += k;", {"rep i0", "endrep"}, {}, nullptr},
    {"WhileLoopCountedThroughItsBody",
     "vs_3_0",
     " int i = 0;\n [loop] while (i < 6) { s += k; i += 2; }",
     {"defi i0, 3, 0, 0, 0", "rep i0"},
     {"break_eq"},
     nullptr},
    {"LoopOnAConstantBreaksOnItsCondition",
     "vs_3_0",
     " [loop] for (int i = 0; i < n; i++) s += k;",
     {"defi i0, 255, 0, 0, 0", "rep i0", "break_eq"},
     {},
     nullptr},
    {"LoopWithoutDynamicFlowControlCannotBreak",
     "vs_2_0",
     " [loop] for (int i = 0; i < 2; i++) s += k;\n [loop] for (int j = 0; j < 4; j++) s *= k;",
     {"defi i0, 2, 0, 0, 0", "defi i1, 4, 0, 0, 0"},
     {"break_eq"},
     nullptr},
    {"BreakOnAValueInPs30",
     "ps_3_0",
     " [loop] for (int i = 0; i < 8; i++) { s += k; if (s.x > n) break; }",
     {"rep i0", "break_ne"},
     {},
     nullptr},
    {"BreakInsideAnUnrolledLoopStaysThere",
     "vs_3_0",
     " [loop] for (int i = 0; i < 2; i++) { [unroll] for (int j = 0; j < 3; j++) { if (j == 1) break; s += k; } }",
     {"rep i0"},
     {"break_ne"},
     nullptr},
    {"NestedLoopsNest",
     "ps_3_0",
     " [loop] for (int i = 0; i < 2; i++) [loop] for (int j = 0; j < 3; j++) s += k;",
     {"defi i0, 3, 0, 0, 0", "defi i1, 2, 0, 0, 0", "rep i1", "rep i0"},
     {},
     nullptr},
    {"BranchInPs30", "ps_3_0", " [branch] if (k.x > 0) s = k; else s = -k;", {"if_ne", "else", "endif"}, {}, nullptr},
    {"BranchInVs2a", "vs_2_a", " [branch] if (k.x > n) s = k;", {"if_ne", "endif"}, {}, nullptr},
    {"BranchWithoutDynamicFlowControlIsFlattened",
     "vs_2_0",
     " [branch] if (k.x > 0) s = k;",
     {},
     {"if_ne", "if"},
     nullptr},
    {"FlattenKeepsTheSelect", "ps_3_0", " [flatten] if (k.x > 0) s = k;", {"cmp"}, {"if_ne"}, nullptr},
    {"UnrollKeepsTheCopies", "vs_3_0", " [unroll] for (int i = 0; i < 3; i++) s += k;", {}, {"rep"}, nullptr},
    {"LoopInPs2bUnrolls",
     "ps_2_b",
     " [loop] for (int i = 0; i < 3; i++) s += k;",
     {},
     {"rep"},
     "memory(6,3): warning X3554: attribute 'loop' needs flow control, which ps_2_b lacks: the loop is unrolled"},
    {"LoopOfOneRoundUnrolls",
     "vs_3_0",
     " [loop] for (int i = 0; i < 1; i++) s += k;",
     {},
     {"rep"},
     "memory(6,3): warning X3557: loop only executes for 1 iteration(s), forcing loop to unroll"},
    {"LoopOfNoRoundsLeavesNothing",
     "vs_3_0",
     " [loop] for (int i = 5; i < 3; i++) s += k;",
     {"mov o0, c"},
     {"rep"},
     nullptr},
    {"LoopLeftByABreakOnTheCounterUnrolls",
     "vs_3_0",
     " [loop] for (int i = 0; i < 4; i++) { if (i == 2) break; s += k; }",
     {},
     {"rep"},
     nullptr},
    {"ReturnInsideALoopUnrolls",
     "vs_3_0",
     " [loop] for (int i = 0; i < 4; i++) { if (k.x > i) return s; s += k; }",
     {},
     {"rep"},
     "memory(6,3): warning X3554: unsupported: 'return' inside a branch or loop that is not flattened or unrolled: "
     "the loop is unrolled"},
    {"ReturnInsideABranchFlattens",
     "ps_3_0",
     " [branch] if (k.x > 0) return k;",
     {},
     {"if_ne"},
     "memory(6,3): warning X3554: unsupported: 'return' inside a branch or loop that is not flattened or unrolled: "
     "the branch is flattened"},
    // A counter that starts at a constant and goes up by one indexes through aL: the loop
    // counts in it (rounds, start, step 1); counters of other steps and other indices index as
    // before.
    {"PixelArrayIndexedByTheCounterCountsInAL",
     "ps_3_0",
     " [loop] for (int i = 0; i < 3; i++) s += g[i];",
     {"defi i0, 3, 0, 1, 0", "loop aL, i0", "endloop"},
     {"rep", "mova"},
     nullptr},
    {"PixelArrayIndexedUpToAConstantCountsInALAndBreaks",
     "ps_3_0",
     " [loop] for (int i = 0; i < n; i++) s += g[i];",
     {"defi i0, 255, 0, 1, 0", "loop aL, i0", "break_eq", "endloop"},
     {"rep"},
     nullptr},
    {"VertexArrayIndexedFromOneCountsInAL",
     "vs_2_0",
     " [loop] for (int i = 1; i < 3; i++) s += g[i] * k;",
     {"defi i0, 2, 1, 1, 0", "loop aL, i0", "endloop"},
     {"rep", "mova"},
     nullptr},
    {"CounterUsedInArithmeticToo",
     "vs_3_0",
     " [loop] for (int i = 0; i < 3; i++) s += g[i] * i;",
     {"loop aL, i0", "endloop"},
     {"rep", "mova"},
     nullptr},
    {"CounterOfStepTwoIndexesThroughTheAddressRegister",
     "vs_3_0",
     " [loop] for (int i = 0; i < 3; i += 2) s += g[i];",
     {"rep i0", "mova a0.x"},
     {"loop"},
     nullptr},
    {"PixelArrayIndexedByACounterOfStepTwoUnrolls",
     "ps_3_0",
     " [loop] for (int i = 0; i < 3; i += 2) s += g[i];",
     {},
     {"rep", "loop"},
     "memory(6,3): warning X3554: unsupported: a non-constant array index in ps_3_0: the loop is unrolled"},
    {"UnknownAttributeIsNamed",
     "vs_3_0",
     " [shiny] for (int i = 0; i < 2; i++) s += k;",
     {},
     {"rep"},
     "memory(6,3): warning X3554: unknown attribute shiny, or attribute invalid for this statement"},
    // A branch that is a bare declaration is a scope of its own, as a block is: the name is
    // gone after it, and the other branch may declare it again.
    {"RealBranchThatIsABareDeclaration",
     "vs_3_0",
     " [branch] if (k.x > 0) float4 t = k;\n s += n;",
     {"if_ne"},
     {},
     nullptr},
    {"RealBranchesDeclaringOneName",
     "vs_3_0",
     " [branch] if (k.x > 0) float4 t = k; else float4 t = -k;\n s += n;",
     {"if_ne"},
     {},
     nullptr},
    {"FlattenedBranchesDeclaringOneName",
     "vs_2_0",
     " if (k.x > 0) float4 t = k; else float4 t = -k;\n s += n;",
     {},
     {"if_ne"},
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(HlslFlowControl, FlowForms, ::testing::ValuesIn(kFlowForms),
                         [](const auto& test) { return std::string(test.param.label); });

namespace
{

struct FlowRefusal
{
    const char* label;
    const char* profile;
    const char* source;
    const char* expected; // the first line of the errors
};

class FlowRefusals : public ::testing::TestWithParam<FlowRefusal>
{};

} // namespace

TEST_P(FlowRefusals, GiveOnePositionedError)
{
    const hlsl::CompileResult res = FlowCompile(GetParam().source, GetParam().profile);
    EXPECT_FALSE(res.ok) << res.assembly;
    EXPECT_TRUE(res.code.empty());
    EXPECT_EQ(res.errors.substr(0, res.errors.find('\n')), GetParam().expected);
}

const FlowRefusal kFlowRefusals[] = {
    // vs_2_0 counts loops but cannot leave one early.
    {"LoopOnAConstantWithoutDynamicFlowControl", "vs_2_0",
     "float4 k;\nfloat n;\nfloat4 main() : POSITION { float4 s = 0;\n"
     " [loop] for (int i = 0; i < n; i++) s += k;\n return s; }",
     "memory(4,25): error X3000: unsupported: a loop whose condition is not constant cannot be unrolled"},
    // Without dynamic flow control a loop cannot be left where a value says.
    {"BreakOnAValueWithoutDynamicFlowControl", "vs_2_0",
     "float4 k;\nfloat4 main() : POSITION { float4 s = 0;\n"
     " [loop] for (int i = 0; i < 4; i++) { s += k; if (s.x > 1) break; }\n return s; }",
     "memory(3,60): error X3000: unsupported: 'break' under a condition that is not constant"},
    // Which lanes returned would be known only on the side of the branch that ran.
    {"ReturnUnderAFlattenedIfInsideABoolConstantBranch", "vs_2_0",
     "bool b;\nfloat4 k;\nfloat4 main() : POSITION {\n if (b) { if (k.x > 0) return k; }\n return -k; }",
     "memory(4,24): error X3000: unsupported: 'return' inside a branch or loop that is not flattened or unrolled"},
    // What a branch declares is gone after it, whether the condition folds or not.
    {"ADeclarationOfARealBranchIsGoneAfterIt", "vs_3_0",
     "float4 k;\nfloat4 main() : POSITION {\n [branch] if (k.x > 0) float4 t = k;\n return t; }",
     "memory(4,9): error X3004: undeclared identifier 't'"},
    {"ADeclarationOfAFoldedBranchIsGoneAfterIt", "vs_2_0",
     "float4 k;\nfloat4 main() : POSITION {\n if (1) float4 t = k;\n return t; }",
     "memory(4,9): error X3004: undeclared identifier 't'"},
};

INSTANTIATE_TEST_SUITE_P(HlslFlowControl, FlowRefusals, ::testing::ValuesIn(kFlowRefusals),
                         [](const auto& test) { return std::string(test.param.label); });
