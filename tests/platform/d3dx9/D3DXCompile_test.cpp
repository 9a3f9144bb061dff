// HLSL compilation: constant tables, profile limits, error positions, includes, macros,
// packing flags, untrusted input and compiling from several threads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/d3dx9/D3DX9.h"
#include "platform/d3dx9/HlslCompiler.h"
#include "platform/os/FileSystem.h"
#include "support/TempDir.h"

namespace
{

// Holds what one compile returned and owns the two interfaces in it: the destructor gives up one
// reference on each that is set, so tests can leave early through an ASSERT without leaking. Pass
// it by reference, as CompileInto takes it, since a copy would release the same objects a second
// time. Use a fresh one for each compile; a second compile into the same object would overwrite
// the pointers and lose their references.
struct Compiled
{
    // Starts as a failure, so a result that no compile has filled in can't pass for D3D_OK.
    HRESULT hr = E_FAIL;
    std::string errors;
    ID3DXBuffer* code = nullptr;
    ID3DXConstantTable* table = nullptr;
    ~Compiled()
    {
        if (code)
            code->Release();
        if (table)
            table->Release();
    }
};

// Compiles through the public D3DX entry point, while Assembly below goes straight to the hlsl
// layer to see the text. The source is passed as pointer and length, so the length excludes the
// string's terminator. No include handler is given, which is why source compiled here can't use
// #include.
void CompileInto(Compiled& c, const std::string& source, const char* profile, const char* entry = "main",
                 DWORD flags = 0, const D3DXMACRO* defines = nullptr)
{
    // The error buffer stays local: its text is copied into the result and the buffer released
    // here, so Compiled has only the code and the table to own.
    ID3DXBuffer* errors = nullptr;
    c.hr = D3DXCompileShader(source.data(), static_cast<UINT>(source.size()), defines, nullptr, entry, profile, flags,
                             &c.code, &errors, &c.table);
    if (errors)
    {
        // Read as a C string, so this counts on the message in the buffer ending in a zero. The
        // copy has to come before the Release below, which may free the memory it reads.
        c.errors = static_cast<const char*>(errors->GetBufferPointer());
        errors->Release();
    }
}

// The assembly text our compiler hands to the assembler.
std::string Assembly(const std::string& source, const char* profile, const char* entry = "main")
{
    // Fills the request by hand with the same source name that shows up in the errors of
    // D3DXCompileShader, "memory". Neither file access nor an include root is set, so the source
    // has to stand on its own.
    hlsl::CompileRequest r;
    r.sourceName = "memory";
    r.source = source;
    r.entry = entry;
    r.profile = profile;
    hlsl::CompileResult res = hlsl::Compile(r);
    // An EXPECT and not an ASSERT, because gtest's fatal assertions only compile in functions that
    // return void. After a failed compile the caller still gets whatever text there is, and its
    // own checks run on that.
    EXPECT_TRUE(res.ok) << res.errors;
    return res.assembly;
}

// Counts the lines that begin with the prefix; a match further along a line doesn't count. Callers
// pass an opcode with its trailing space, so "mul " doesn't also count longer opcodes that start
// with the same letters.
int CountLines(const std::string& text, const std::string& prefix)
{
    int n = 0;
    size_t at = 0;
    while (at < text.size())
    {
        size_t end = text.find('\n', at);
        // A last line without a line end stops at the end of the text. The step to end + 1 then
        // goes one past the size, and the loop ends.
        if (end == std::string::npos)
            end = text.size();
        // The loop condition keeps the start inside the text, so compare can't throw. Near the end
        // of the text it compares the shorter rest, which is then unequal to the prefix.
        if (text.compare(at, prefix.size(), prefix) == 0)
            ++n;
        at = end + 1;
    }
    return n;
}

// The description one constant should have in the table. The register count runs up to the last
// register the code uses, while rows, columns and elements give the type as declared. For float4
// list[8] read at [0] and [2] that means a count of 3 with 8 elements.
struct Expected
{
    const char* name;
    D3DXREGISTER_SET set;
    UINT index, count;
    D3DXPARAMETER_CLASS cls;
    UINT rows, cols, elements;
};

// One program and the table it should give. The entries of present stand in declaration order,
// because the test also compares them by position; absent holds names that are declared in the
// source but must not be found.
struct TableCase
{
    const char* label;
    const char* profile;
    const char* source;
    DWORD flags;
    std::vector<Expected> present;
    std::vector<const char*> absent;
};

class ConstantTableCases : public ::testing::TestWithParam<TableCase>
{};

// Checks each expected constant twice, by name and by position, then compares its description
// field by field. The fatal checks on the result and the table come first because all later steps
// go through the table pointer.
TEST_P(ConstantTableCases, ListsWhatTheCodeUses)
{
    const TableCase& tc = GetParam();
    Compiled c;
    CompileInto(c, tc.source, tc.profile, "main", tc.flags);
    ASSERT_EQ(c.hr, D3D_OK) << c.errors;
    ASSERT_NE(c.table, nullptr);
    D3DXCONSTANTTABLE_DESC td;
    ASSERT_EQ(c.table->GetDesc(&td), D3D_OK);
    // Comparing the totals catches a surplus constant even if nobody listed its name in absent.
    EXPECT_EQ(td.Constants, tc.present.size());
    for (size_t i = 0; i < tc.present.size(); ++i)
    {
        const Expected& e = tc.present[i];
        SCOPED_TRACE(e.name);
        D3DXHANDLE h = c.table->GetConstantByName(nullptr, e.name);
        ASSERT_NE(h, nullptr);
        // The handle is compared as text here: a handle from this table points to the constant's
        // name. Position i must therefore give the i-th expected name, whatever order the code
        // reads the constants in.
        EXPECT_STREQ(c.table->GetConstant(nullptr, static_cast<UINT>(i)), e.name) << "declaration order";
        D3DXCONSTANT_DESC d;
        // On the way in, the count tells GetConstantDesc how many descriptions there is room for,
        // so it must be 1 for the single structure passed.
        UINT n = 1;
        ASSERT_EQ(c.table->GetConstantDesc(h, &d, &n), D3D_OK);
        EXPECT_EQ(d.RegisterSet, e.set);
        EXPECT_EQ(d.RegisterIndex, e.index);
        EXPECT_EQ(d.RegisterCount, e.count);
        EXPECT_EQ(d.Class, e.cls);
        EXPECT_EQ(d.Rows, e.rows);
        EXPECT_EQ(d.Columns, e.cols);
        EXPECT_EQ(d.Elements, e.elements);
        // A sampler has a second way to be asked for its register, and both must agree. For s1 :
        // register(s3) both give 3.
        if (e.set == D3DXRS_SAMPLER)
        {
            EXPECT_EQ(c.table->GetSamplerIndex(h), e.index);
        }
    }
    for (const char* a : tc.absent)
        EXPECT_EQ(c.table->GetConstantByName(nullptr, a), nullptr) << a;
}

// A struct constant: members one after another, each from a register of its own; the last one
// unused, so the count ends before it. A struct no code reads is absent.
constexpr char kStructSource[] = "struct Light { float3 dir; float4x4 m; float4 colour; float unused; };\n"
                                 "Light g_Light; Light g_Off; float4 k;\n"
                                 "float4 main(float4 p : POSITION) : POSITION\n"
                                 "{ return mul(p, g_Light.m) + g_Light.colour * dot(g_Light.dir, p.xyz) + k; }";

// An array of structs: element after element, each member from a register of its own.
// g_Lights[0].colour is register 0, g_Lights[2].dir register 5.
constexpr char kStructArraySource[] = "struct Light { float4 colour; float3 dir; };\n"
                                      "Light g_Lights[4];\n"
                                      "float4 main(float3 n : TEXCOORD0) : COLOR\n"
                                      "{ return g_Lights[0].colour * dot(g_Lights[2].dir, n); }";

// A struct in a struct: its members in the outer one's registers (tint 0, fog.colour 1,
// fog.range 2, m 3-5); the matrix unused, so the count ends at fog.
constexpr char kNestedStructSource[] = "struct Fog { float4 colour; float2 range; };\n"
                                       "struct Sky { float4 tint; Fog fog; float4x3 m; };\n"
                                       "Sky g_Sky; float4 k;\n"
                                       "float4 main() : COLOR\n"
                                       "{ return g_Sky.tint + g_Sky.fog.colour * g_Sky.fog.range.y + k; }";

// The numbers follow from the types. A column-major float4x3 takes 3 registers and a row-major one
// 4, so 30 column-major bone matrices take 30 * 3 = 90. Columns of a struct add up the numbers in
// it: Light has 3 + 16 + 4 + 1 = 24. An index known only at run time lists the whole array: 8
// bones of 3 + 1 registers give 32, and g_Set gives 1 + 3 + 1 = 5 although only k is read.
// Constants left out take no register, so later ones move up.
const TableCase kTableCases[] = {
    {"VectorsScalarsAndUnused",
     "ps_2_0",
     "float4 a; float unusedF; float3 b; float c; float4 never;\n"
     "float4 main() : COLOR { return a * float4(b, c); }",
     0,
     {{"a", D3DXRS_FLOAT4, 0, 1, D3DXPC_VECTOR, 1, 4, 1},
      {"b", D3DXRS_FLOAT4, 1, 1, D3DXPC_VECTOR, 1, 3, 1},
      {"c", D3DXRS_FLOAT4, 2, 1, D3DXPC_SCALAR, 1, 1, 1}},
     {"unusedF", "never"}},
    {"ColumnMajorMatrixByDefault",
     "vs_2_0",
     "float4x4 World; float4x4 Unused;\n"
     "float4 main(float4 p : POSITION) : POSITION { return mul(p, World); }",
     0,
     {{"World", D3DXRS_FLOAT4, 0, 4, D3DXPC_MATRIX_COLUMNS, 4, 4, 1}},
     {"Unused"}},
    {"RowMajorFlag",
     "vs_2_0",
     "float4x3 M;\nfloat4 main(float4 p : POSITION) : POSITION { return float4(mul(p, M), 1); }",
     D3DXSHADER_PACKMATRIX_ROWMAJOR,
     {{"M", D3DXRS_FLOAT4, 0, 4, D3DXPC_MATRIX_ROWS, 4, 3, 1}},
     {}},
    {"ColumnMajorFloat4x3TakesThreeRegisters",
     "vs_2_0",
     "float4x3 M;\nfloat4 main(float4 p : POSITION) : POSITION { return float4(mul(p, M), 1); }",
     D3DXSHADER_PACKMATRIX_COLUMNMAJOR,
     {{"M", D3DXRS_FLOAT4, 0, 3, D3DXPC_MATRIX_COLUMNS, 4, 3, 1}},
     {}},
    {"RowMajorKeywordBeatsTheDefault",
     "vs_2_0",
     "row_major float4x4 R; float4x4 C;\n"
     "float4 main(float4 p : POSITION) : POSITION { return mul(mul(p, R), C); }",
     0,
     {{"R", D3DXRS_FLOAT4, 0, 4, D3DXPC_MATRIX_ROWS, 4, 4, 1},
      {"C", D3DXRS_FLOAT4, 4, 4, D3DXPC_MATRIX_COLUMNS, 4, 4, 1}},
     {}},
    {"ExplicitRegistersHonoured",
     "ps_2_0",
     "float4 a : register(c7); float4 b; sampler2D s1 : register(s3); sampler2D s0;\n"
     "float4 main(float2 uv : TEXCOORD0) : COLOR { return a + b + tex2D(s1, uv) + tex2D(s0, uv); }",
     0,
     {{"a", D3DXRS_FLOAT4, 7, 1, D3DXPC_VECTOR, 1, 4, 1},
      {"b", D3DXRS_FLOAT4, 0, 1, D3DXPC_VECTOR, 1, 4, 1},
      {"s1", D3DXRS_SAMPLER, 3, 1, D3DXPC_OBJECT, 1, 1, 1},
      {"s0", D3DXRS_SAMPLER, 0, 1, D3DXPC_OBJECT, 1, 1, 1}},
     {}},
    {"UsedSamplersInDeclarationOrder",
     "ps_2_0",
     "sampler2D first; sampler2D unusedSampler; samplerCUBE second; sampler2D third;\n"
     "float4 main(float2 uv : TEXCOORD0, float3 n : TEXCOORD1) : COLOR\n"
     "{ return tex2D(third, uv) + texCUBE(second, n) + tex2D(first, uv); }",
     0,
     {{"first", D3DXRS_SAMPLER, 0, 1, D3DXPC_OBJECT, 1, 1, 1},
      {"second", D3DXRS_SAMPLER, 1, 1, D3DXPC_OBJECT, 1, 1, 1},
      {"third", D3DXRS_SAMPLER, 2, 1, D3DXPC_OBJECT, 1, 1, 1}},
     {"unusedSampler"}},
    {"ConstantIndicesCountToTheLastUsedElement",
     "vs_2_0",
     "float4 list[8];\nfloat4 main(float4 p : POSITION) : POSITION { return p + list[0] + list[2]; }",
     0,
     {{"list", D3DXRS_FLOAT4, 0, 3, D3DXPC_VECTOR, 1, 4, 8}},
     {}},
    {"RelativelyAddressedArrayListedWhole",
     "vs_2_0",
     "float4x4 ViewProj; float4x3 g_BoneMatrix3[30];\n"
     "float4 main(float4 p : POSITION, float4 i : BLENDINDICES) : POSITION\n"
     "{ int4 idx = D3DCOLORtoUBYTE4(i); return mul(float4(mul(p, g_BoneMatrix3[idx.x]), 1), ViewProj); }",
     0,
     {{"ViewProj", D3DXRS_FLOAT4, 0, 4, D3DXPC_MATRIX_COLUMNS, 4, 4, 1},
      {"g_BoneMatrix3", D3DXRS_FLOAT4, 4, 90, D3DXPC_MATRIX_COLUMNS, 4, 3, 30}},
     {}},
    {"UniformParametersOfTheEntry",
     "ps_2_0",
     "float4 main(uniform float4 k, float4 c : COLOR0) : COLOR { return c * k; }",
     0,
     {{"k", D3DXRS_FLOAT4, 0, 1, D3DXPC_VECTOR, 1, 4, 1}},
     {}},
    {"FoldedBranchDropsItsConstants",
     "ps_2_0",
     "float4 kept; float4 dropped; static const bool kUse = false;\n"
     "float4 main() : COLOR { if (kUse) return dropped; return kept; }",
     0,
     {{"kept", D3DXRS_FLOAT4, 0, 1, D3DXPC_VECTOR, 1, 4, 1}},
     {"dropped", "kUse"}},
    {"BoolTestedByIfInABooleanRegister",
     "vs_2_0",
     "bool g_Skin; bool g_Lit : register(b3); float4 k;\n"
     "float4 main(float4 p : POSITION) : POSITION { if (g_Skin) p *= k; if (!g_Lit) p += k; return p; }",
     0,
     {{"g_Skin", D3DXRS_BOOL, 0, 1, D3DXPC_SCALAR, 1, 1, 1},
      {"g_Lit", D3DXRS_BOOL, 3, 1, D3DXPC_SCALAR, 1, 1, 1},
      {"k", D3DXRS_FLOAT4, 0, 1, D3DXPC_VECTOR, 1, 4, 1}},
     {}},
    {"BoolAlsoUsedAsAValueStaysInAFloatRegister",
     "vs_2_0",
     "bool g_Skin; float4 k;\n"
     "float4 main(float4 p : POSITION) : POSITION { if (g_Skin) p *= k; return p * g_Skin; }",
     0,
     {{"g_Skin", D3DXRS_FLOAT4, 0, 1, D3DXPC_SCALAR, 1, 1, 1}, {"k", D3DXRS_FLOAT4, 1, 1, D3DXPC_VECTOR, 1, 4, 1}},
     {}},
    {"NoStaticFlowControlInVs11",
     "vs_1_1",
     "bool g_Skin; float4 k;\nfloat4 main(float4 p : POSITION) : POSITION { if (g_Skin) p *= k; return p; }",
     0,
     {{"g_Skin", D3DXRS_FLOAT4, 0, 1, D3DXPC_SCALAR, 1, 1, 1}, {"k", D3DXRS_FLOAT4, 1, 1, D3DXPC_VECTOR, 1, 4, 1}},
     {}},
    {"BoolAndIntValuesInFloatRegisters",
     "ps_2_0",
     "bool on; int count;\nfloat4 main() : COLOR { return on ? float4(count, 0, 0, 1) : 0; }",
     0,
     {{"on", D3DXRS_FLOAT4, 0, 1, D3DXPC_SCALAR, 1, 1, 1}, {"count", D3DXRS_FLOAT4, 1, 1, D3DXPC_SCALAR, 1, 1, 1}},
     {}},
    {"StructConstantCountsToItsLastUsedMember",
     "vs_2_0",
     kStructSource,
     0,
     {{"g_Light", D3DXRS_FLOAT4, 0, 6, D3DXPC_STRUCT, 1, 24, 1}, {"k", D3DXRS_FLOAT4, 6, 1, D3DXPC_VECTOR, 1, 4, 1}},
     {"g_Off"}},
    {"ArrayOfStructsCountsToTheLastUsedElement",
     "ps_2_0",
     kStructArraySource,
     0,
     {{"g_Lights", D3DXRS_FLOAT4, 0, 6, D3DXPC_STRUCT, 1, 7, 4}},
     {}},
    {"StructInAStructTakesItsMembersRegisters",
     "ps_2_0",
     kNestedStructSource,
     0,
     {{"g_Sky", D3DXRS_FLOAT4, 0, 3, D3DXPC_STRUCT, 1, 22, 1}, {"k", D3DXRS_FLOAT4, 3, 1, D3DXPC_VECTOR, 1, 4, 1}},
     {}},
    {"RelativelyIndexedArrayOfStructsListedWhole",
     "vs_2_0",
     "struct Bone { float4x3 m; float4 scale; };\n"
     "Bone g_Bones[8]; float4x4 ViewProj;\n"
     "float4 main(float4 p : POSITION, float4 i : BLENDINDICES) : POSITION\n"
     "{ int4 idx = D3DCOLORtoUBYTE4(i);\n"
     "  return mul(float4(mul(p, g_Bones[idx.x].m), 1) * g_Bones[idx.x].scale, ViewProj); }",
     0,
     {{"g_Bones", D3DXRS_FLOAT4, 0, 32, D3DXPC_STRUCT, 1, 16, 8},
      {"ViewProj", D3DXRS_FLOAT4, 32, 4, D3DXPC_MATRIX_COLUMNS, 4, 4, 1}},
     {}},
    {"RelativelyIndexedMemberArrayListsItsStructWhole",
     "vs_2_0",
     "struct Set { float4 first; float4 k[3]; float4 last; };\n"
     "Set g_Set;\n"
     "float4 main(float4 p : POSITION, float4 i : BLENDINDICES) : POSITION\n"
     "{ int4 idx = D3DCOLORtoUBYTE4(i); return p + g_Set.k[idx.x]; }",
     0,
     {{"g_Set", D3DXRS_FLOAT4, 0, 5, D3DXPC_STRUCT, 1, 20, 1}},
     {}},
};

// The label becomes part of the test's name, so labels have to be unique and made of letters,
// digits and underscores, or gtest refuses the suite.
INSTANTIATE_TEST_SUITE_P(D3DXCompile, ConstantTableCases, ::testing::ValuesIn(kTableCases),
                         [](const ::testing::TestParamInfo<TableCase>& i) { return std::string(i.param.label); });

// The members of a struct constant are constants of their own: found by their parent or by
// "constant.member", each at its register within the struct's count.
TEST(D3DXCompile, StructMembersAreConstantsOfTheirOwn)
{
    Compiled c;
    CompileInto(c, kStructSource, "vs_2_0");
    ASSERT_EQ(c.hr, D3D_OK) << c.errors;
    D3DXHANDLE light = c.table->GetConstantByName(nullptr, "g_Light");
    ASSERT_NE(light, nullptr);
    struct Member
    {
        const char* name;
        UINT index, count;
        D3DXPARAMETER_CLASS cls;
        UINT rows, cols;
    };
    // The indices add up the registers before each member: dir takes 0, the matrix 1 to 4, colour
    // 5. The unread float would be at 6, which is where the struct's count of 6 ends, so it keeps
    // its index but has a count of 0.
    const Member members[] = {{"dir", 0, 1, D3DXPC_VECTOR, 1, 3},
                              {"m", 1, 4, D3DXPC_MATRIX_COLUMNS, 4, 4},
                              {"colour", 5, 1, D3DXPC_VECTOR, 1, 4},
                              {"unused", 6, 0, D3DXPC_SCALAR, 1, 1}};
    D3DXCONSTANT_DESC d;
    UINT n = 1;
    ASSERT_EQ(c.table->GetConstantDesc(light, &d, &n), D3D_OK);
    // An unread member still counts here: the struct reports its declared members, all four,
    // although its register count leaves the last one out.
    EXPECT_EQ(d.StructMembers, 4u);
    for (UINT i = 0; i < 4; ++i)
    {
        const Member& m = members[i];
        SCOPED_TRACE(m.name);
        D3DXHANDLE h = c.table->GetConstant(light, i);
        ASSERT_NE(h, nullptr);
        // Here handles are compared as pointers, not as text. Lookup by position, by parent and
        // name, and by dotted path must give the very same handle, so that a caller may mix the
        // three.
        EXPECT_EQ(h, c.table->GetConstantByName(light, m.name));
        EXPECT_EQ(h, c.table->GetConstantByName(nullptr, ("g_Light." + std::string(m.name)).c_str()));
        ASSERT_EQ(c.table->GetConstantDesc(h, &d, &n), D3D_OK);
        // The description carries the bare member name; the "g_Light." prefix belongs to the
        // lookup path alone.
        EXPECT_STREQ(d.Name, m.name);
        EXPECT_EQ(d.RegisterSet, D3DXRS_FLOAT4);
        EXPECT_EQ(d.RegisterIndex, m.index);
        EXPECT_EQ(d.RegisterCount, m.count);
        EXPECT_EQ(d.Class, m.cls);
        EXPECT_EQ(d.Rows, m.rows);
        EXPECT_EQ(d.Columns, m.cols);
    }
    // Index 4 is the first one past the four members. Both a position out of range and an unknown
    // name give a null handle, not some neighbouring constant.
    EXPECT_EQ(c.table->GetConstant(light, 4), nullptr);
    EXPECT_EQ(c.table->GetConstantByName(light, "missing"), nullptr);
    // Struct constants are drawn from: the assembly reads the members' registers.
    const std::string text = Assembly(kStructSource, "vs_2_0");
    // Register 5 is colour, after dir in 0 and the matrix in 1 to 4, so finding it shows that the
    // code and the table agree on the layout.
    EXPECT_NE(text.find("c5"), std::string::npos) << text;
}

// Structs in structs and arrays of structs: every member is a constant of its own, a struct
// member with its own members; the members of an array's struct are those of its first element.
TEST(D3DXCompile, MembersOfNestedStructsAndOfArraysOfStructs)
{
    // The path is the dotted name looked up from the top of the table. The last field is the
    // number of members in a struct, and 0 for anything else.
    struct Member
    {
        const char* source;
        const char* path;
        UINT index, count;
        D3DXPARAMETER_CLASS cls;
        UINT cols, members;
    };
    // For g_Sky.fog the count is 1 + 1 = 2 registers and the columns are 4 + 2 = 6. The unread
    // matrix g_Sky.m keeps its place at 3 with a count of 0. The code reads g_Lights[2].dir in
    // register 5, but the path without an index means element 0, so g_Lights.dir is at 1.
    const Member members[] = {
        {kNestedStructSource, "g_Sky.tint", 0, 1, D3DXPC_VECTOR, 4, 0},
        {kNestedStructSource, "g_Sky.fog", 1, 2, D3DXPC_STRUCT, 6, 2},
        {kNestedStructSource, "g_Sky.fog.colour", 1, 1, D3DXPC_VECTOR, 4, 0},
        {kNestedStructSource, "g_Sky.fog.range", 2, 1, D3DXPC_VECTOR, 2, 0},
        {kNestedStructSource, "g_Sky.m", 3, 0, D3DXPC_MATRIX_COLUMNS, 3, 0},
        {kStructArraySource, "g_Lights.colour", 0, 1, D3DXPC_VECTOR, 4, 0},
        {kStructArraySource, "g_Lights.dir", 1, 1, D3DXPC_VECTOR, 3, 0},
    };
    for (const Member& m : members)
    {
        SCOPED_TRACE(m.path);
        // A new result for each row, even when two rows share a source, because the destructor
        // releases the table at the end of the pass.
        Compiled c;
        CompileInto(c, m.source, "ps_2_0");
        ASSERT_EQ(c.hr, D3D_OK) << c.errors;
        D3DXHANDLE h = c.table->GetConstantByName(nullptr, m.path);
        ASSERT_NE(h, nullptr);
        D3DXCONSTANT_DESC d;
        UINT n = 1;
        ASSERT_EQ(c.table->GetConstantDesc(h, &d, &n), D3D_OK);
        EXPECT_EQ(d.RegisterIndex, m.index);
        EXPECT_EQ(d.RegisterCount, m.count);
        EXPECT_EQ(d.Class, m.cls);
        EXPECT_EQ(d.Columns, m.cols);
        EXPECT_EQ(d.StructMembers, m.members);
    }
}

// ---- profile limits: one step over fails on ps_2_0, naming the limit, and passes on ps_3_0 ----

std::string ManyConstants(int n)
{
    // Adds all n constants together, because a constant that no code reads takes no register and
    // would not count towards the limit. For n = 2 the result is two declarations and "return k0 +
    // k1".
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "float4 k" + std::to_string(i) + ";\n";
    s += "float4 main() : COLOR { return k0";
    for (int i = 1; i < n; ++i)
        s += " + k" + std::to_string(i);
    return s + "; }";
}

// n values live at once, each a product of the coordinate and its own constant.
std::string ManyTemporaries(int n)
{
    // The products are declared first and multiplied together only at the end, which is what keeps
    // them alive side by side. With n = 13 the program needs 13 constants, well below the 32
    // allowed, so the temporary limit is the one it meets.
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "float4 k" + std::to_string(i) + ";\n";
    s += "float4 main(float4 uv : TEXCOORD0) : COLOR {\n";
    for (int i = 0; i < n; ++i)
        s += "  float4 v" + std::to_string(i) + " = uv * k" + std::to_string(i) + ";\n";
    s += "  return v0";
    for (int i = 1; i < n; ++i)
        s += " * v" + std::to_string(i);
    return s + "; }";
}

// n multiplications and the move to the output.
std::string ManyArithmetic(int n)
{
    // Starting from the interpolated colour keeps the compiler from working out the product
    // beforehand. The choice between a and b depends only on the loop counter, so it is settled
    // while unrolling and costs no instruction: n passes leave n multiplications. With the final
    // move, n = 63 fills 64 slots and n = 64 needs 65.
    std::string s = "float4 a; float4 b;\nfloat4 main(float4 c : COLOR0) : COLOR {\n  float4 r = c;\n";
    s += "  for (int i = 0; i < " + std::to_string(n) + "; i++)\n    r = r * (i % 2 == 0 ? a : b);\n";
    return s + "  return r;\n}";
}

// Samples the same place n times and adds the results up. The count relies on equal reads staying
// separate; if the compiler began to merge them, the program would shrink to one read and no
// longer reach the limit. The additions, about one per read, stay well below the 64 arithmetic
// slots.
std::string ManySamples(int n)
{
    std::string s = "sampler2D s;\nfloat4 main(float2 uv : TEXCOORD0) : COLOR {\n  float4 r = 0;\n";
    s += "  for (int i = 0; i < " + std::to_string(n) + "; i++)\n    r += tex2D(s, uv);\n";
    return s + "  return r;\n}";
}

// Here n is an index and not a number of things: 7 names the eighth and last coordinate of ps_2_0,
// and 8 is already one too many.
std::string Coordinate(int n)
{
    return "float4 main(float4 t : TEXCOORD" + std::to_string(n) + ") : COLOR { return t; }";
}

// One limit and the means to reach it. The test calls make with atLimit and with atLimit + 1, so
// the generated program must use exactly one more of the resource for each step of its argument.
// The message is searched for in the error text, which may hold more around it.
struct LimitCase
{
    const char* label;
    std::string (*make)(int);
    int atLimit;
    const char* message;
};

class ProfileLimits : public ::testing::TestWithParam<LimitCase>
{};

// Compiles three times: at the limit, one step over, and the second source again for ps_3_0. The
// last compile shows that the profile's limit was the reason for the refusal and not a mistake in
// the generated source.
TEST_P(ProfileLimits, OneStepOverFailsOnPs20AndPassesOnPs30)
{
    const LimitCase& lc = GetParam();
    Compiled ok;
    CompileInto(ok, lc.make(lc.atLimit), "ps_2_0");
    EXPECT_EQ(ok.hr, D3D_OK) << ok.errors;
    Compiled over;
    CompileInto(over, lc.make(lc.atLimit + 1), "ps_2_0");
    EXPECT_EQ(over.hr, D3DXERR_INVALIDDATA);
    // A refused program must leave both outputs null, so a caller that looks only at the pointers
    // doesn't go on with half a result.
    EXPECT_EQ(over.code, nullptr);
    EXPECT_EQ(over.table, nullptr);
    EXPECT_NE(over.errors.find(lc.message), std::string::npos) << over.errors;
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // message begins with its position in the source.
    EXPECT_EQ(over.errors.rfind("memory(", 0), 0u) << over.errors;
    Compiled three;
    CompileInto(three, lc.make(lc.atLimit + 1), "ps_3_0");
    EXPECT_EQ(three.hr, D3D_OK) << three.errors;
}

// What atLimit counts differs from row to row. ArithmeticSlots has 63 because the move to the
// output takes the 64th slot, and Coordinates has 7 because it is an index from 0. The "used"
// figure in each message belongs to the program one step over.
const LimitCase kLimitCases[] = {
    {"Constants", ManyConstants, 32, "ps_2_0 constant register limit of 32 exceeded (33 used)"},
    {"Temporaries", ManyTemporaries, 12, "ps_2_0 temporary register limit of 12 exceeded (13 used)"},
    {"ArithmeticSlots", ManyArithmetic, 63, "ps_2_0 arithmetic instruction slot limit of 64 exceeded (65 used)"},
    {"TextureSlots", ManySamples, 32, "ps_2_0 texture instruction slot limit of 32 exceeded (33 used)"},
    {"Coordinates", Coordinate, 7, "ps_2_0 texture coordinate limit of 8 exceeded (TEXCOORD8)"},
};

INSTANTIATE_TEST_SUITE_P(D3DXCompile, ProfileLimits, ::testing::ValuesIn(kLimitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& i) { return std::string(i.param.label); });

TEST(D3DXCompile, LimitProgramsSitExactlyOnTheLimit)
{
    // The programs above are what they claim: 64 arithmetic slots, 32 texture reads.
    std::string arith = Assembly(ManyArithmetic(63), "ps_2_0");
    // 63 multiplications and one move. If the compiler learns to save the move or to merge
    // multiplications, this fails and tells that the argument in kLimitCases has to change with
    // it.
    EXPECT_EQ(CountLines(arith, "mul ") + CountLines(arith, "mov "), 64) << arith;
    std::string tex = Assembly(ManySamples(32), "ps_2_0");
    EXPECT_EQ(CountLines(tex, "texld "), 32) << tex;
}

// ---- errors: exact line and column ----

struct ErrorCase
{
    const char* label;
    const char* source;
    const char* expected; // the whole first line of the error text
};

class CompileErrors : public ::testing::TestWithParam<ErrorCase>
{};

// Compares the first line whole, so position, error number and wording are all fixed by the table.
// If the text has no line end, find gives npos and substr takes all of it.
TEST_P(CompileErrors, GiveLineAndColumn)
{
    Compiled c;
    CompileInto(c, GetParam().source, "ps_2_0");
    EXPECT_EQ(c.hr, D3DXERR_INVALIDDATA);
    EXPECT_EQ(c.code, nullptr);
    EXPECT_EQ(c.table, nullptr);
    EXPECT_EQ(c.errors.substr(0, c.errors.find('\n')), GetParam().expected);
}

const ErrorCase kErrorCases[] = {
    {"MissingSemicolon", "float4 a\nfloat4 main() : COLOR { return a; }",
     "memory(2,1): error X3000: syntax error: unexpected 'float4', expected ';'"},
    {"UndeclaredIdentifier", "float4 main() : COLOR\n{\n    return  foo;\n}",
     "memory(3,13): error X3004: undeclared identifier 'foo'"},
    {"BadSwizzle", "float4 main(float2 uv : TEXCOORD0) : COLOR { return uv.z; }",
     "memory(1,53): error X3018: invalid swizzle or member 'z' of 'float2'"},
    {"WideningIsRefused", "float4 main(float3 v : TEXCOORD0) : COLOR {\n  float4 x = v;\n  return x; }",
     "memory(2,14): error X3017: cannot convert from 'float3' to 'float4'"},
    {"AssignToUniform", "float4 k;\nfloat4 main() : COLOR { k = 1; return k; }",
     "memory(2,25): error X3025: cannot assign to 'k': it is a constant"},
    {"EntryMissing", "float4 other() : COLOR { return 0; }", "memory(1,1): error X3501: entry point 'main' not found"},
    {"UnsupportedStatement", "float4 main() : COLOR {\n  switch (1) { }\n  return 0; }",
     "memory(2,3): error X3000: unsupported: 'switch'"},
    {"UnsupportedIntrinsic", "float4 main(float4 c : COLOR0) : COLOR {\n  return  noise(c); }",
     "memory(2,11): error X3000: unsupported: intrinsic 'noise' (only texture fills have it)"},
    {"ErrorAfterAMacroTakesTheUse", "#define BAD foo\nfloat4 main() : COLOR\n{ return BAD; }",
     "memory(3,10): error X3004: undeclared identifier 'foo'"},
    {"CommentsKeepColumns", "/* one\n two */  float4 main() : COLOR { return q; }",
     "memory(2,41): error X3004: undeclared identifier 'q'"},
    {"IncludeFromMemoryRefused", "#include \"other.hlsl\"\nfloat4 main() : COLOR { return 0; }",
     "memory(1,1): error X3000: #include is not available for source from memory"},
    {"UnclosedComment", "float4 main() : COLOR { return 0; }\n  /* open",
     "memory(2,3): error X3000: comment not closed"},
    {"UnrollNeedsAConstant",
     "float4 n;\nfloat4 main() : COLOR { float4 r = 0;\n  for (int i = 0; i < n.x; i++) r += 1;\n  return r; }",
     "memory(3,19): error X3000: unsupported: a loop whose condition is not constant cannot be unrolled"},
    {"RecursionRefused", "float f(float x) { return f(x); }\nfloat4 main() : COLOR { return f(1); }",
     "memory(1,27): error X3000: recursive call to 'f'"},
    {"ReadPixelPosition", "float4 main(float4 p : POSITION) : COLOR { return p; }",
     "memory(1,20): error X3000: POSITION is not a ps_2_0 input"},
};

INSTANTIATE_TEST_SUITE_P(D3DXCompile, CompileErrors, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.label); });

// The source is the same one that NullOutputsAndArgumentsAreSafe compiles for ps_2_0 with success,
// so the profile is all that can be refused here.
TEST(D3DXCompile, Ps1SourceAndUnknownProfilesAreRefused)
{
    for (const char* p : {"ps_1_1", "ps_1_4", "xs_9_9"})
    {
        Compiled c;
        CompileInto(c, "float4 main() : COLOR { return 1; }", p);
        EXPECT_EQ(c.hr, D3DXERR_INVALIDDATA) << p;
        EXPECT_NE(c.errors.find("profile"), std::string::npos) << c.errors;
    }
}

TEST(D3DXCompile, DeepInputIsAnErrorNotAStackOverflow)
{
    // Each source goes deep in its own way: brackets, signs, blocks, a long sum and a long chain
    // of members. The depth is far beyond what a recursive parser could follow on an ordinary
    // thread's stack, so the compiler has to count levels and stop with an error.
    const std::string deep[] = {
        "float4 main() : COLOR { return " + std::string(100000, '(') + "1" + std::string(100000, ')') + "; }",
        "float4 main() : COLOR { return " + std::string(100000, '-') + "1; }",
        "float4 main() : COLOR { " + std::string(50000, '{') + std::string(50000, '}') + " return 1; }",
        [] {
            // The sum is flat to read but not to compile: addition groups from the left, so 100000
            // terms make a tree about 100000 levels deep for any step that walks it recursively.
            std::string s = "float4 main() : COLOR { return 1";
            for (int i = 0; i < 100000; ++i)
                s += "+1";
            return s + "; }";
        }(),
        [] {
            // After the first .x the value is a single number, and .x of that is allowed again.
            // Each step is valid by itself, and only the length of the chain can be refused.
            std::string s = "float4 main(float4 c : COLOR0) : COLOR { return c";
            for (int i = 0; i < 100000; ++i)
                s += ".x";
            return s + "; }";
        }(),
    };
    for (const std::string& src : deep)
    {
        Compiled c;
        CompileInto(c, src, "ps_2_0");
        EXPECT_EQ(c.hr, D3DXERR_INVALIDDATA);
        // The failure output is cut to 200 characters, so a wrong message with a piece of these
        // huge sources in it doesn't flood the log.
        EXPECT_NE(c.errors.find("error X3000: nesting too deep"), std::string::npos) << c.errors.substr(0, 200);
    }
    // A macro that names itself stops; one that grows without end is cut off.
    Compiled self;
    // While X is being replaced its own name is not replaced again, so one X is left over and
    // reaches the parser as an ordinary, undeclared identifier.
    CompileInto(self, "#define X X\nfloat4 main() : COLOR { return X; }", "ps_2_0");
    EXPECT_NE(self.errors.find("undeclared identifier 'X'"), std::string::npos) << self.errors;
    Compiled grow;
    // Each macro doubles the next one. The 23 definitions from A to W turn a single A into 2^23,
    // or 8388608, tokens, so the expansion needs a bound on its length; the names are all
    // different and the rule against self-reference doesn't help.
    CompileInto(
        grow,
        "#define A B B\n#define B C C\n#define C D D\n#define D E E\n#define E F F\n#define F G G\n"
        "#define G H H\n#define H I I\n#define I J J\n#define J K K\n#define K L L\n#define L M M\n"
        "#define M N N\n#define N O O\n#define O P P\n#define P Q Q\n#define Q R R\n#define R S S\n"
        "#define S T T\n#define T U U\n#define U V V\n#define V W W\n#define W Y Y\nfloat4 main() : COLOR { A }",
        "ps_2_0");
    EXPECT_EQ(grow.hr, D3DXERR_INVALIDDATA);
    EXPECT_NE(grow.errors.find("too long"), std::string::npos) << grow.errors.substr(0, 200);
    Compiled loop;
    // 100000 passes are over the bound of 1024 for a single loop. The check is on the number of
    // passes, before the profile's own instruction limits come into it.
    CompileInto(loop, "float4 main() : COLOR { float4 r = 0; for (int i = 0; i < 100000; i++) r += 1; return r; }",
                "ps_3_0");
    EXPECT_NE(loop.errors.find("loop runs more than 1024 times"), std::string::npos) << loop.errors;
    // Nested loops and calls that emit nothing still end: the work is bounded as a whole.
    Compiled nested;
    // Each loop has 1000 passes and stays below the 1024 allowed, but together they make
    // 1000000000. A bound per loop can't stop this, and neither can a count of emitted
    // instructions, since the additions are worked out while compiling.
    CompileInto(
        nested,
        "float4 main() : COLOR { float r = 0;\n"
        "  for (int a = 0; a < 1000; a++) for (int b = 0; b < 1000; b++) for (int c = 0; c < 1000; c++) r += 1;\n"
        "  return r; }",
        "ps_3_0");
    EXPECT_NE(nested.errors.find("program too long"), std::string::npos) << nested.errors;
    // Each function calls the one before it twice, so inlining f29 would reach f0 2^29 times, over
    // 500 million calls from 30 short lines. The call depth is only 30, so a depth limit alone
    // wouldn't catch it.
    std::string calls = "float f0(float x) { return x; }\n";
    for (int i = 1; i < 30; ++i)
        calls += "float f" + std::to_string(i) + "(float x) { return f" + std::to_string(i - 1) + "(x) + f" +
                 std::to_string(i - 1) + "(x); }\n";
    Compiled fan;
    CompileInto(fan, calls + "float4 main() : COLOR { return f29(1); }", "ps_3_0");
    EXPECT_NE(fan.errors.find("program too long"), std::string::npos) << fan.errors;
    // Arrays of structs of arrays multiply: a constant, a static or a local far beyond any
    // profile's registers is refused where it is declared, before its parts are made.
    const std::string nest = "struct A { float4x4 m[1024]; }; struct B { A a[1024]; }; struct C { B b[1024]; };\n";
    for (const auto& [declared, at] :
         {std::pair<const char*, const char*>{"C g_Huge;\nfloat4 main() : COLOR { return 1; }", "memory(2,3)"},
          {"static B s_Huge;\nfloat4 main() : COLOR { return 1; }", "memory(2,10)"},
          {"float4 main() : COLOR {\n B local; return 1; }", "memory(3,4)"}})
    {
        Compiled huge;
        CompileInto(huge, nest + declared, "ps_3_0");
        EXPECT_EQ(huge.hr, D3DXERR_INVALIDDATA) << declared;
        EXPECT_NE(huge.errors.find(std::string(at) + ": error X3000: unsupported: a value of more than 65536 numbers"),
                  std::string::npos)
            << huge.errors;
    }
}

TEST(D3DXCompile, MacroDefinitionsMayEndInALineEnd)
{
    // The line ends sit where they could do harm: one value is used in the middle of an
    // expression, the other in an #if, which a line end would cut short. The pair of nulls marks
    // the end of the list and must stay last.
    const D3DXMACRO defines[] = {{"SCALE", "0.5\n"}, {"USE_TINT", "1\n"}, {nullptr, nullptr}};
    Compiled c;
    CompileInto(c,
                "float4 tint; float4 other;\n#if USE_TINT\nfloat4 main() : COLOR { return tint * SCALE; }\n"
                "#else\nfloat4 main() : COLOR { return other; }\n#endif",
                "ps_2_0", "main", 0, defines);
    ASSERT_EQ(c.hr, D3D_OK) << c.errors;
    // tint present and other absent shows that the #if saw the value 1 and took the first branch.
    // Both branches define main, so only one of them may get through.
    EXPECT_NE(c.table->GetConstantByName(nullptr, "tint"), nullptr);
    EXPECT_EQ(c.table->GetConstantByName(nullptr, "other"), nullptr);
}

TEST(D3DXCompile, IncludesStayBelowTheFilesFolder)
{
    // The shaders folder is the boundary: what lies below it may be included, and secret.hlsl lies
    // just outside. The sources reach for it once through ".." and once by its full path.
    // light.hlsl reads g_Light without declaring it, so good.hlsl has to declare it before the
    // #include.
    TempDir dir;
    dir.Write("shaders/common/light.hlsl", "float4 Light(float4 c)\n{\n    return c * g_Light;\n}\n");
    dir.Write("shaders/broken.hlsl", "float4 Broken()\n{\n  return   nothing;\n}\n");
    dir.Write("secret.hlsl", "float4 g_Secret;\n");
    dir.Write("shaders/good.hlsl",
              "float4 g_Light;\n#include \"common/light.hlsl\"\nfloat4 main(float4 c : COLOR0) : COLOR { return "
              "Light(c); }\n");
    dir.Write("shaders/escape.hlsl", "#include \"../secret.hlsl\"\nfloat4 main() : COLOR { return g_Secret; }\n");
    dir.Write("shaders/absolute.hlsl",
              "#include \"" + dir.File("secret.hlsl") + "\"\nfloat4 main() : COLOR { return g_Secret; }\n");
    dir.Write("shaders/uses_broken.hlsl", "\n#include \"broken.hlsl\"\nfloat4 main() : COLOR { return Broken(); }\n");
    dir.Write("shaders/self.hlsl", "#include \"self.hlsl\"\n");

    // Compiles a file below shaders and hands back its error text, releasing all outputs itself.
    // The string is written only if there is an error buffer; otherwise it keeps what the previous
    // call left, so compare it only after a compile that should report something.
    auto compile = [&](const std::string& name, std::string* errors) {
        ID3DXBuffer *code = nullptr, *err = nullptr;
        ID3DXConstantTable* table = nullptr;
        std::string path = dir.File("shaders/" + name);
        HRESULT hr =
            D3DXCompileShaderFromFileA(path.c_str(), nullptr, nullptr, "main", "ps_2_0", 0, &code, &err, &table);
        if (err)
        {
            *errors = static_cast<const char*>(err->GetBufferPointer());
            err->Release();
        }
        if (code)
            code->Release();
        if (table)
            table->Release();
        return hr;
    };
    std::string errors;
    EXPECT_EQ(compile("good.hlsl", &errors), D3D_OK) << errors;
    // Messages name the file by the path it was opened with, so the expected texts are built from
    // the same absolute folder.
    const std::string root = dir.File("shaders/");
    EXPECT_EQ(compile("escape.hlsl", &errors), D3DXERR_INVALIDDATA);
    // The whole text must match. A further message, such as one about the undeclared g_Secret that
    // follows from the refused include, would make this fail.
    EXPECT_EQ(errors, root + "escape.hlsl(1,1): error X3000: #include \"../secret.hlsl\" leaves the shader's folder");
    EXPECT_EQ(compile("absolute.hlsl", &errors), D3DXERR_INVALIDDATA);
    EXPECT_NE(errors.find("leaves the shader's folder"), std::string::npos) << errors;
    // An error in an included file names that file and its own line and column.
    EXPECT_EQ(compile("uses_broken.hlsl", &errors), D3DXERR_INVALIDDATA);
    EXPECT_EQ(errors, root + "broken.hlsl(3,12): error X3004: undeclared identifier 'nothing'");
    EXPECT_EQ(compile("self.hlsl", &errors), D3DXERR_INVALIDDATA);
    EXPECT_NE(errors.find("#include nesting too deep"), std::string::npos) << errors;
    // A source file that isn't there has a code of its own, apart from the D3DXERR_INVALIDDATA
    // given for sources that were read and refused.
    EXPECT_EQ(compile("missing.hlsl", &errors), D3DERR_NOTFOUND);
}

// A source named by a relative path that climbs out and back in ("../../tmp/x/shaders/good.hlsl")
// includes beside itself as it does when named absolutely; the same
// path still may not reach out of the folder.
TEST(D3DXCompile, IncludesBesideASourceNamedThroughDotDot)
{
    TempDir dir;
    dir.Write("shaders/common/light.hlsl", "float4 Light(float4 c) { return c * g_Light; }\n");
    dir.Write("shaders/good.hlsl",
              "float4 g_Light;\n#include \"common/light.hlsl\"\nfloat4 main(float4 c : COLOR0) : COLOR { return "
              "Light(c); }\n");
    dir.Write("secret.hlsl", "float4 g_Secret;\n");
    dir.Write("shaders/escape.hlsl", "#include \"../secret.hlsl\"\nfloat4 main() : COLOR { return g_Secret; }\n");
    // The relative path depends on the folder the tests run in, so it is worked out at run time.
    const std::filesystem::path from = std::filesystem::current_path();
    for (const char* name : {"good.hlsl", "escape.hlsl"})
    {
        SCOPED_TRACE(name);
        std::string relative =
            std::filesystem::path(dir.File("shaders/") + name).lexically_relative(from).generic_string();
        // Guards the test's own premise. If the tests ran from a folder above the temporary one,
        // or on another drive, the path wouldn't begin with ".." and the case under test wouldn't
        // be reached.
        ASSERT_EQ(relative.rfind("..", 0), 0u) << relative;
        hlsl::CompileRequest req;
        req.sourceName = relative;
        req.fromFile = true;
        // The root is the parent folder of the relative name and keeps its leading "..". The
        // compiler therefore can't refuse a path merely for having ".." in it; it has to tell
        // whether the include leaves this folder.
        req.includeRoot = std::filesystem::path(relative).parent_path().generic_string();
        // The request carries the text as well as the name, so the file is read here; the name
        // serves for messages and for finding the includes.
        ASSERT_TRUE(OsReadFile(relative.c_str(), req.source));
        req.entry = "main";
        req.profile = "ps_2_0";
        const hlsl::CompileResult res = hlsl::Compile(req);
        // The loop variable is a char pointer, and wrapping it in a string compares the characters
        // and not the addresses.
        if (std::string(name) == "good.hlsl")
            EXPECT_TRUE(res.ok) << res.errors;
        else
            EXPECT_NE(res.errors.find("#include \"../secret.hlsl\" leaves the shader's folder"), std::string::npos)
                << res.errors;
    }
}

TEST(D3DXCompile, FoldsConstantsAndRemovesDeadBranches)
{
    // kHalf is 0.5 and Scale(2.0) is 4, so the factor is 2 and one multiplication is left. 0.5 > 1
    // is false, so the branch goes and b with it. The loop unrolls to three additions.
    const char* src = "float4 a; float4 b;\n"
                      "static const float kHalf = 0.25 * 2;\n"
                      "float Scale(float x) { return x * 2; }\n"
                      "float4 main() : COLOR {\n"
                      "  float4 r = a * (kHalf * Scale(2.0));\n" // a * 2
                      "  if (kHalf > 1) r = b;\n"
                      "  [unroll] for (int i = 0; i < 3; i++) r += a;\n"
                      "  return r; }";
    std::string text = Assembly(src, "ps_2_0");
    EXPECT_EQ(CountLines(text, "mul "), 1) << text;
    // The exact counts also say that the result isn't gathered into a * 5 and that no
    // multiplication is joined with an addition into a mad. An optimisation that does either needs
    // new numbers here.
    EXPECT_EQ(CountLines(text, "add "), 3) << text;
    EXPECT_EQ(CountLines(text, "cmp "), 0) << text;
    Compiled c;
    CompileInto(c, src, "ps_2_0");
    ASSERT_EQ(c.hr, D3D_OK) << c.errors;
    EXPECT_NE(c.table->GetConstantByName(nullptr, "a"), nullptr);
    EXPECT_EQ(c.table->GetConstantByName(nullptr, "b"), nullptr);
}

TEST(D3DXCompile, FlattensBranchesIntoSelects)
{
    // The two branches write different parts of r. For xy the choice is between b.xy and c.yx, for
    // zw between b.zw and the earlier a.zw, so a select of the whole vector at once isn't enough.
    const char* src = "float4 a; float4 b;\n"
                      "float4 main(float4 c : COLOR0) : COLOR {\n"
                      "  float4 r = a;\n"
                      "  if (c.x > 0.5) r = b; else r.xy = c.yx;\n"
                      "  return r; }";
    std::string ps = Assembly(src, "ps_2_0");
    // At least two, and not exactly two, because the selects may be split further by component
    // without being wrong.
    EXPECT_GE(CountLines(ps, "cmp "), 2) << ps;
    std::string vs = Assembly("float4 a; float4 b;\nfloat4 main(float4 c : POSITION) : POSITION {\n"
                              "  float4 r = a; if (c.x > 0.5) r = b; return r; }",
                              "vs_1_1");
    // vs_1_1 has no cmp. The slt gives 1 or 0 for the condition, and a single mad can then choose
    // by blending, a + t * (b - a).
    EXPECT_EQ(CountLines(vs, "slt "), 1) << vs;
    EXPECT_EQ(CountLines(vs, "mad "), 1) << vs;
}

TEST(D3DXCompile, ReturnsUnderAConditionBecomeSelects)
{
    // Each program with an early return gives the same code as its form with a select.
    struct Pair
    {
        const char* profile;
        const char* early;
        const char* select;
    };
    // The second pair returns early from a function with an out parameter. The value a assigned
    // before the return must survive, the assignment of b after it must be skipped, and the clip
    // in main must still run, since the return ends F alone.
    const Pair pairs[] = {
        {"ps_2_0", "float4 a; float4 b;\nfloat4 main(float4 c : COLOR0) : COLOR { if (c.x > 0.5) return a; return b; }",
         "float4 a; float4 b;\nfloat4 main(float4 c : COLOR0) : COLOR { return c.x > 0.5 ? a : b; }"},
        {"ps_2_0",
         "float4 a; float4 b;\nvoid F(float4 c, out float4 o) { o = a; if (c.x > 0.5) return; o = b; }\n"
         "float4 main(float4 c : COLOR0) : COLOR { float4 r; F(c, r); clip(r.x); return r; }",
         "float4 a; float4 b;\nfloat4 main(float4 c : COLOR0) : COLOR { float4 r = c.x > 0.5 ? a : b; clip(r.x); "
         "return r; }"},
    };
    // Compares the complete text, register numbers and order of instructions included. Both forms
    // must therefore come to the same program, not just to equal results.
    for (const Pair& p : pairs)
        EXPECT_EQ(Assembly(p.early, p.profile), Assembly(p.select, p.profile)) << p.early;
    // Two returns in a row on a profile without flow control: one test per condition, one
    // select per return.
    std::string two = Assembly("float4 a; float4 b; float4 d;\nfloat4 Pick(float4 p) { if (p.x < 0) return a; "
                               "if (p.y < 0) return b; return d; }\n"
                               "float4 main(float4 p : POSITION) : POSITION { return Pick(p); }",
                               "vs_1_1");
    // One slt each for p.x < 0 and p.y < 0, and one mad for each choice. A third of either would
    // mean that a condition is tested again for the code after the first return.
    EXPECT_EQ(CountLines(two, "slt "), 2) << two;
    EXPECT_EQ(CountLines(two, "mad "), 2) << two;
    // A function that may end without a value is refused.
    Compiled c;
    CompileInto(c,
                "float4 F(float x) { if (x > 0) return 1; }\nfloat4 main(float4 c : COLOR0) : COLOR { return F(c.x); }",
                "ps_2_0");
    // The position is that of the function's declaration, not of the closing brace where the value
    // is missing. Comparing the whole text also rules out follow-up errors at the call in main.
    EXPECT_EQ(c.errors, "memory(1,1): error X3000: 'F' must return a value");
}

TEST(D3DXCompile, CompilesFromSeveralThreadsAtOnce)
{
    const std::string src = ManyTemporaries(6);
    std::string reference = Assembly(src, "ps_2_0");
    // Sized before the threads start and not changed while they run, so each thread writes its own
    // element and needs no lock.
    std::vector<std::string> results(4);
    std::vector<std::thread> threads;
    // The index t is captured by value because the loop moves on while the thread runs. All the
    // rest is captured by reference and has to outlive the threads, which the joins below ensure.
    for (size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i)
            {
                hlsl::CompileRequest r;
                r.sourceName = "memory";
                r.source = src;
                r.entry = "main";
                // Odd passes compile for ps_2_0 and even ones for ps_3_0, so at any moment threads
                // may be working on different profiles. State shared between compiles would then
                // be likely to show in the text. Only the ps_2_0 text is kept; the last pass, 19,
                // is odd, so the result compared is from the very end of the run.
                r.profile = i % 2 ? "ps_2_0" : "ps_3_0";
                hlsl::CompileResult res = hlsl::Compile(r);
                if (i % 2)
                    results[t] = res.assembly;
            }
        });
    // All threads are joined before any result is read. A std::thread destroyed while still
    // joinable would end the whole test program.
    for (std::thread& t : threads)
        t.join();
    for (const std::string& r : results)
        EXPECT_EQ(r, reference);
}

TEST(D3DXCompile, EffectSourceCompilesItsEntryPoints)
{
    // Techniques, sampler states, textures and annotations are read over by the shader compiler.
    const std::string fx =
        "texture g_BaseTexture < string ResourceName = \"base.dds\"; >;\n"
        "sampler2D g_Base = sampler_state { Texture = <g_BaseTexture>; MinFilter = Linear; };\n"
        "float4 g_Tint < string UIName = \"Tint\"; > = float4(1, 1, 1, 1);\n"
        "float g_Weights[3] = { 0.25, 0.5, 0.25 };\n"
        "struct VsOut { float4 Pos : POSITION; float2 UV : TEXCOORD0; };\n"
        "VsOut VS(float4 p : POSITION, float2 uv : TEXCOORD0) { VsOut o; o.Pos = p; o.UV = uv; return o; }\n"
        "float4 PS(VsOut i) : COLOR { return tex2D(g_Base, i.UV) * g_Tint * g_Weights[1]; }\n"
        "technique Standard < string Name = \"std\"; >\n"
        "{ pass P0 { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); } }\n";
    Compiled ps;
    // The same text is compiled twice, with a different entry point and profile each time. The
    // compile lines in the technique have no part in it: the arguments alone decide which function
    // is compiled.
    CompileInto(ps, fx, "ps_2_0", "PS");
    ASSERT_EQ(ps.hr, D3D_OK) << ps.errors;
    D3DXCONSTANT_DESC d;
    UINT n = 1;
    ASSERT_EQ(ps.table->GetConstantDesc(ps.table->GetConstantByName(nullptr, "g_Weights"), &d, &n), D3D_OK);
    // Only g_Weights[1] is read, so the count runs over elements 0 and 1 while Elements keeps the
    // declared 3.
    EXPECT_EQ(d.RegisterCount, 2u) << "elements 0 and 1, one register each";
    EXPECT_EQ(d.Elements, 3u);
    EXPECT_EQ(ps.table->GetSamplerIndex(ps.table->GetConstantByName(nullptr, "g_Base")), 0u);
    // The texture is named only in the sampler's state block. The shader reads through g_Base, so
    // the table lists the sampler and not the texture.
    EXPECT_EQ(ps.table->GetConstantByName(nullptr, "g_BaseTexture"), nullptr);
    Compiled vs;
    CompileInto(vs, fx, "vs_2_0", "VS");
    ASSERT_EQ(vs.hr, D3D_OK) << vs.errors;
    D3DXCONSTANTTABLE_DESC td;
    vs.table->GetDesc(&td);
    // VS only copies its inputs. A shader without constants still gets a table, just an empty one,
    // and the globals used by PS don't appear in it.
    EXPECT_EQ(td.Constants, 0u);
}

TEST(D3DXCompile, NullOutputsAndArgumentsAreSafe)
{
    // The size of the array includes the terminating zero, so the call below passes one less.
    const char source[] = "float4 main() : COLOR { return 1; }";
    EXPECT_EQ(
        D3DXCompileShader(source, sizeof source - 1, nullptr, nullptr, "main", "ps_2_0", 0, nullptr, nullptr, nullptr),
        D3D_OK);
    // A made-up address that isn't null: the check for null below can then succeed only if the
    // call itself clears the output, even though it refuses the arguments. It must not be read or
    // released.
    ID3DXBuffer* errors = reinterpret_cast<ID3DXBuffer*>(1);
    EXPECT_EQ(D3DXCompileShader(nullptr, 0, nullptr, nullptr, "main", "ps_2_0", 0, nullptr, &errors, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(errors, nullptr);
}

} // namespace
