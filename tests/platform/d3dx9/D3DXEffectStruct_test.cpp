// Effect parameters of struct type: structs, arrays of structs and structs within structs.
// Their members and elements are parameters of their own (by index, by name and by path), set
// and read member by member and as a whole, sent to the registers the shader's constant table
// gives each member of each element, kept by the compiled form byte for byte, and refused
// past their bounds with a report, from source and from damaged compiled files alike.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EffectTestSupport.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3dx9/D3DXEffect.h"

namespace
{

D3DPRESENT_PARAMETERS StructFxParams()
{
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 16;
    pp.BackBufferHeight = 16;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.Windowed = TRUE;
    return pp;
}

// An effect compiler of source or compiled bytes; null with the error text.
ID3DXEffectCompiler* StructFxCompiler(const void* data, size_t size, std::string& errors)
{
    // The caller releases the compiler. The error text is written only on failure, so after a
    // success the string still holds whatever it held before.
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* buffer = nullptr;
    if (FAILED(D3DXCreateEffectCompiler(data, static_cast<UINT>(size), nullptr, nullptr, 0, &compiler, &buffer)))
        errors = BufferText(buffer);
    return compiler;
}

// Compiles source or an already compiled effect to bytes. A failure is reported here and gives an
// empty vector, which callers check before they use the result.
std::vector<uint8_t> StructFxCompile(const void* data, size_t size)
{
    std::string errors;
    ID3DXEffectCompiler* compiler = StructFxCompiler(data, size, errors);
    EXPECT_TRUE(compiler) << errors;
    if (!compiler)
        return {};
    ID3DXBuffer* out = nullptr;
    ID3DXBuffer* buffer = nullptr;
    EXPECT_EQ(D3D_OK, compiler->CompileEffect(0, &out, &buffer)) << BufferText(buffer);
    compiler->Release();
    if (!out)
        return {};
    const auto* p = static_cast<const uint8_t*>(out->GetBufferPointer());
    // The bytes are copied because the buffer that owns them is released on the next line.
    std::vector<uint8_t> bytes(p, p + out->GetBufferSize());
    out->Release();
    return bytes;
}

std::vector<uint8_t> StructFxCompile(const std::string& source)
{
    return StructFxCompile(source.data(), source.size());
}

// Every handle below a parameter, depth first: its path, class, type, shape, member count,
// bytes and values; each path must find the same handle by name.
void StructFxWalk(ID3DXBaseEffect* fx, D3DXHANDLE h, const std::string& path, std::vector<std::string>& out)
{
    // A null handle or a failed description becomes a "missing" line instead of ending the walk,
    // so the comparison of the lists shows where in the tree the handle was lost.
    D3DXPARAMETER_DESC d{};
    if (!h || FAILED(fx->GetParameterDesc(h, &d)))
    {
        out.push_back(path + " missing");
        return;
    }
    EXPECT_EQ(h, fx->GetParameterByName(nullptr, path.c_str())) << path;
    // An array of two structs of a float4 and a float gives "g c5 t0 1x5[2] m2 b40": class, type,
    // rows by columns, elements in brackets, members, bytes.
    out.push_back(path + " c" + std::to_string(d.Class) + " t" + std::to_string(d.Type) + " " + std::to_string(d.Rows) +
                  "x" + std::to_string(d.Columns) + "[" + std::to_string(d.Elements) + "] m" +
                  std::to_string(d.StructMembers) + " b" + std::to_string(d.Bytes));
    // The children of an array are its elements, even when it also reports struct members, so the
    // walk gives g[0].c and never g.c. An element has an element count of 0 itself, so the
    // recursion then goes on to its members.
    if (d.Elements)
    {
        for (UINT e = 0; e < d.Elements; ++e)
        {
            D3DXHANDLE element = fx->GetParameterElement(h, e);
            EXPECT_EQ(element, fx->GetParameter(h, e)) << path;
            StructFxWalk(fx, element, path + "[" + std::to_string(e) + "]", out);
        }
        return;
    }
    for (UINT i = 0; i < d.StructMembers; ++i)
    {
        D3DXHANDLE m = fx->GetParameter(h, i);
        D3DXPARAMETER_DESC md{};
        if (!m || FAILED(fx->GetParameterDesc(m, &md)))
        {
            out.push_back(path + " member " + std::to_string(i) + " missing");
            continue;
        }
        // Here the name is looked up relative to the parent handle; the recursive call looks up
        // the same member by its full path from the top.
        EXPECT_EQ(m, fx->GetParameterByName(h, md.Name)) << path << "." << md.Name;
        StructFxWalk(fx, m, path + "." + md.Name, out);
    }
}

// Walks the top-level parameters in order. After the handles of a struct comes one more line with
// its values as raw 32-bit words, so two effects compare equal only if their struct values agree
// bit for bit as well.
std::vector<std::string> StructFxWalkAll(ID3DXBaseEffect* fx)
{
    std::vector<std::string> out;
    D3DXEFFECT_DESC e{};
    fx->GetDesc(&e);
    for (UINT p = 0; p < e.Parameters; ++p)
    {
        D3DXHANDLE h = fx->GetParameter(nullptr, p);
        D3DXPARAMETER_DESC d{};
        fx->GetParameterDesc(h, &d);
        StructFxWalk(fx, h, d.Name, out);
        if (d.Class == D3DXPC_STRUCT)
        {
            // Each number takes four bytes in a parameter's value, bools included, so the byte
            // count divides evenly into words.
            std::vector<uint32_t> words(d.Bytes / 4);
            EXPECT_EQ(D3D_OK, fx->GetValue(h, words.data(), d.Bytes));
            std::string line = std::string(d.Name) + " =";
            for (uint32_t w : words)
                line += " " + std::to_string(w);
            out.push_back(line);
        }
    }
    return out;
}

// Classes: 0 scalar, 1 vector, 2 matrix rows, 5 struct; types: 0 void, 1 bool, 2 int, 3 float.
struct SStructFxCase
{
    // The handles are listed in the order of the depth-first walk, without the line of values that
    // follows them.
    const char* what;
    std::string source;
    std::vector<std::string> handles;
};

// A struct reports one row and as many columns as it has numbers in a single element. B holds 5 +
// 1 + 6 + 2 = 14 of them, so it is 1x14 and 56 bytes; an array keeps the columns of one element
// and multiplies only the bytes, as in 1x5[2] with 40. The order of the cases matters, since other
// tests take the last one by its index, 3.
const std::vector<SStructFxCase> kStructFxCases = {
    {"a struct",
     "struct A { float4 c; float s; }; A g;",
     {"g c5 t0 1x5[0] m2 b20", "g.c c1 t3 1x4[0] m0 b16", "g.s c0 t3 1x1[0] m0 b4"}},
    {"an array of structs",
     "struct A { float4 c; float s; }; A g[2];",
     {"g c5 t0 1x5[2] m2 b40", "g[0] c5 t0 1x5[0] m2 b20", "g[0].c c1 t3 1x4[0] m0 b16", "g[0].s c0 t3 1x1[0] m0 b4",
      "g[1] c5 t0 1x5[0] m2 b20", "g[1].c c1 t3 1x4[0] m0 b16", "g[1].s c0 t3 1x1[0] m0 b4"}},
    {"structs in a struct, members of every kind",
     "struct A { float4 c; float s; }; struct B { A a; int n; row_major float2x3 m; bool f[2]; }; B g;",
     {"g c5 t0 1x14[0] m4 b56", "g.a c5 t0 1x5[0] m2 b20", "g.a.c c1 t3 1x4[0] m0 b16", "g.a.s c0 t3 1x1[0] m0 b4",
      "g.n c0 t2 1x1[0] m0 b4", "g.m c2 t3 2x3[0] m0 b24", "g.f c0 t1 1x1[2] m0 b8", "g.f[0] c0 t1 1x1[0] m0 b4",
      "g.f[1] c0 t1 1x1[0] m0 b4"}},
    {"arrays of structs in an array of structs",
     "struct A { float2 v; }; struct C { A a[2]; float k; }; C g[2];",
     {"g c5 t0 1x5[2] m2 b40", "g[0] c5 t0 1x5[0] m2 b20", "g[0].a c5 t0 1x2[2] m1 b16", "g[0].a[0] c5 t0 1x2[0] m1 b8",
      "g[0].a[0].v c1 t3 1x2[0] m0 b8", "g[0].a[1] c5 t0 1x2[0] m1 b8", "g[0].a[1].v c1 t3 1x2[0] m0 b8",
      "g[0].k c0 t3 1x1[0] m0 b4", "g[1] c5 t0 1x5[0] m2 b20", "g[1].a c5 t0 1x2[2] m1 b16",
      "g[1].a[0] c5 t0 1x2[0] m1 b8", "g[1].a[0].v c1 t3 1x2[0] m0 b8", "g[1].a[1] c5 t0 1x2[0] m1 b8",
      "g[1].a[1].v c1 t3 1x2[0] m0 b8", "g[1].k c0 t3 1x1[0] m0 b4"}},
};

TEST(D3DXEffectStruct, MembersAndElementsAreParametersByIndexNameAndPath)
{
    for (const SStructFxCase& c : kStructFxCases)
    {
        SCOPED_TRACE(c.what);
        std::string errors;
        ID3DXEffectCompiler* fx = StructFxCompiler(c.source.data(), c.source.size(), errors);
        ASSERT_TRUE(fx) << errors;
        std::vector<std::string> handles = StructFxWalkAll(fx);
        // Each of these sources declares a single parameter, a struct, so the last line of the
        // walk is its values.
        handles.pop_back(); // the values line
        EXPECT_EQ(c.handles, handles);
        fx->Release();
    }
}

TEST(D3DXEffectStruct, PathsThatNameNothingFindNoHandle)
{
    const std::string source = kStructFxCases[3].source;
    std::string errors;
    ID3DXEffectCompiler* fx = StructFxCompiler(source.data(), source.size(), errors);
    ASSERT_TRUE(fx) << errors;
    // The paths fail in different ways: an index past the end, an empty or negative one, a
    // hexadecimal one, an array entered without an index, a vector indexed or given a member as if
    // it were an array or a struct, a missing bracket or dot, and a doubled or trailing dot.
    for (const char* path : {"g[2]", "g[1].x", "g[1]a", "g[]", "g[-1]", "g.k", "g[1].a[0].v.x", "g[1].a[0].v[0]",
                             "h[0].k", "g[1]..k", "g[1].a[0", "g[1].", "g[0x1].k"})
        EXPECT_EQ(nullptr, fx->GetParameterByName(nullptr, path)) << path;
    D3DXHANDLE g1 = fx->GetParameterByName(nullptr, "g[1]");
    ASSERT_NE(nullptr, g1);
    // From a handle, a path is relative: a[1].v below g[1] is the very handle that g[1].a[1].v
    // finds from the top.
    EXPECT_EQ(fx->GetParameterByName(nullptr, "g[1].a[1].v"), fx->GetParameterByName(g1, "a[1].v"));
    EXPECT_EQ(nullptr, fx->GetParameterByName(fx->GetParameterByName(nullptr, "g"), "k"));
    // A relative path has to begin with a member's name, not with the dot or bracket that would
    // join it to its parent.
    EXPECT_EQ(nullptr, fx->GetParameterByName(g1, ".k"));
    EXPECT_EQ(nullptr, fx->GetParameterByName(g1, "[0]"));
    fx->Release();
}

TEST(D3DXEffectStruct, ValuesAreSetAndReadByMemberAndAsAWhole)
{
    // g[e] is five floats: a[0].v, a[1].v, k.
    const std::string source = kStructFxCases[3].source;
    IDirect3DDevice9* device = D3D9CreateNullDevice(StructFxParams());
    ID3DXEffect* fx = nullptr;
    ID3DXBuffer* buffer = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffect(device, source.data(), static_cast<UINT>(source.size()), nullptr, nullptr, 0,
                                       nullptr, &fx, &buffer))
        << BufferText(buffer);
    const D3DXVECTOR4 v{7, 8, 9, 10};
    // The member is a float2, so only 7 and 8 are stored. They land in floats 5 + 2 = 7 and 8 of
    // the whole, and k at float 9 must stay 0, which shows that the spare components of the vector
    // do not spill into the next member.
    ASSERT_EQ(D3D_OK, fx->SetVector("g[1].a[1].v", &v));
    // A parameter's name may stand where a handle is expected, so "g" serves as the parent here
    // and as the target in the calls below.
    ASSERT_EQ(D3D_OK, fx->SetFloat(fx->GetParameterByName(fx->GetParameterElement("g", 0), "k"), 3.5f));
    float all[10] = {};
    ASSERT_EQ(D3D_OK, fx->GetValue("g", all, sizeof all));
    const float afterMembers[10] = {0, 0, 0, 0, 3.5f, 0, 0, 7, 8, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(afterMembers[i], all[i]) << i;
    // Sizes one word too large are refused: 44 bytes against the 40 of g, and 24 against the 20 of
    // one element. A struct is no number either, so SetFloat on it fails.
    EXPECT_EQ(D3DERR_INVALIDCALL, fx->GetValue("g", all, sizeof all + 4));
    EXPECT_EQ(D3DERR_INVALIDCALL, fx->SetValue("g[1]", all, 24));
    EXPECT_EQ(D3DERR_INVALIDCALL, fx->SetFloat("g[1]", 1.0f));

    // One element as a whole, read back member by member.
    const float element[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(D3D_OK, fx->SetValue("g[1]", element, sizeof element));
    D3DXVECTOR4 read{};
    ASSERT_EQ(D3D_OK, fx->GetVector("g[1].a[1].v", &read));
    // The five floats fill a[0].v with 1 and 2, a[1].v with 3 and 4, and k with 5.
    EXPECT_EQ(3.0f, read.x);
    EXPECT_EQ(4.0f, read.y);
    float k = 0;
    ASSERT_EQ(D3D_OK, fx->GetFloat("g[1].k", &k));
    EXPECT_EQ(5.0f, k);
    // The other element keeps its value from before, so writing g[1] as a whole did not reach into
    // g[0].
    ASSERT_EQ(D3D_OK, fx->GetFloat("g[0].k", &k));
    EXPECT_EQ(3.5f, k);
    // The same pointer receives the next effect, so this one has to be released first.
    fx->Release();

    // Members keep their own types: initial values and conversions.
    const std::string typed = "struct A { float4 c; float s; }; struct B { A a; int n; row_major float2x3 m; "
                              "bool f[2]; }; B g = { 1, 2, 3, 4, 0.5,  -7,  1, 2, 3, 4, 5, 6,  0, 1 };";
    ASSERT_EQ(D3D_OK, D3DXCreateEffect(device, typed.data(), static_cast<UINT>(typed.size()), nullptr, nullptr, 0,
                                       nullptr, &fx, &buffer))
        << BufferText(buffer);
    INT n = 0;
    BOOL f = FALSE;
    ASSERT_EQ(D3D_OK, fx->GetInt("g.n", &n));
    EXPECT_EQ(-7, n);
    ASSERT_EQ(D3D_OK, fx->GetBool("g.f[1]", &f));
    EXPECT_TRUE(f);
    ASSERT_EQ(D3D_OK, fx->GetFloat("g.a.s", &k));
    EXPECT_EQ(0.5f, k);
    D3DXMATRIX m{};
    ASSERT_EQ(D3D_OK, fx->GetMatrix("g.m", &m));
    // The matrix is row_major with two rows of three, filled 1 to 6, so row 1, column 2 holds the
    // last number.
    EXPECT_EQ(6.0f, m.m[1][2]);
    // A float set on an int member is cut to a whole number, 2.75 to 2. On a bool member the test
    // is against zero instead, so 0.25 becomes 1 and not 0.
    ASSERT_EQ(D3D_OK, fx->SetFloat("g.n", 2.75f));
    ASSERT_EQ(D3D_OK, fx->SetFloat("g.f[0]", 0.25f));
    uint32_t words[14] = {};
    ASSERT_EQ(D3D_OK, fx->GetValue("g", words, sizeof words));
    // The words of B in order: c is 0 to 3, s is 4, n is 5, m is 6 to 11 and f is 12 and 13.
    EXPECT_EQ(2u, words[5]);  // int
    EXPECT_EQ(1u, words[12]); // bool
    float s = 0;
    // The words are raw bits, so the float member is copied out rather than converted. It must
    // still be the 0.5 of the initialiser after its neighbours were changed.
    std::memcpy(&s, &words[4], 4);
    EXPECT_EQ(0.5f, s);
    fx->Release();
    device->Release();
}

// Struct constants read by vertex shaders: each member of each element is sent to its
// registers (every member from a register of its own), up to the end of what the shader
// reads; a relatively addressed array of structs is sent whole. The values are set as a
// whole, 1, 2, 3 ... in declaration order.
struct SStructFxConstants
{
    // The count of words is that of the whole parameter, all elements included, and not only of
    // what the shader reads.
    const char* what;
    std::string source;
    UINT words;
    std::vector<std::string> calls;
};

// An L holds 4 + 3 + 1 = 8 numbers but takes three registers, because each member starts a new one
// and is padded with zeros: number 24, g_L[2].k, is in register 2 * 3 + 2 = 8. In the nested case
// inner[1].c of the second element is in register 3 + 1 = 4, so its k, number 18, is not sent. In
// the matrix case the columns go out as 1 5 9 13 and so on, and the bool set from 17 arrives as 1.
const std::vector<SStructFxConstants> kStructFxConstants = {
    {"an array of structs read at constant indices",
     "struct L { float4 colour; float3 dir; float k; }; L g_L[3];\n"
     "float4 VMain(float4 p : POSITION) : POSITION { return p * g_L[2].k + g_L[1].colour + float4(g_L[2].dir, 0); }",
     24,
     {"SetVertexShader(1, 0)", "VF(0: 1 2 3 4)", "VF(1: 5 6 7 0)", "VF(2: 8 0 0 0)", "VF(3: 9 10 11 12)",
      "VF(4: 13 14 15 0)", "VF(5: 16 0 0 0)", "VF(6: 17 18 19 20)", "VF(7: 21 22 23 0)", "VF(8: 24 0 0 0)"}},
    {"only the first member read",
     "struct L { float4 colour; float3 dir; float k; }; L g_L[3];\n"
     "float4 VMain(float4 p : POSITION) : POSITION { return p + g_L[0].colour; }",
     24,
     {"SetVertexShader(1, 0)", "VF(0: 1 2 3 4)"}},
    {"an array of structs read at a run-time index",
     "struct L { float4 colour; float3 dir; float k; }; L g_L[3];\n"
     "float4 VMain(float4 p : POSITION) : POSITION { return p * g_L[(int)p.w].k; }",
     24,
     {"SetVertexShader(1, 0)", "VF(0: 1 2 3 4)", "VF(1: 5 6 7 0)", "VF(2: 8 0 0 0)", "VF(3: 9 10 11 12)",
      "VF(4: 13 14 15 0)", "VF(5: 16 0 0 0)", "VF(6: 17 18 19 20)", "VF(7: 21 22 23 0)", "VF(8: 24 0 0 0)"}},
    {"arrays of structs in an array of structs, cut after the last register read",
     "struct S2 { float4 c; }; struct S1 { S2 inner[2]; float k; }; S1 g_N[2];\n"
     "float4 VMain(float4 p : POSITION) : POSITION { return p + g_N[1].inner[1].c; }",
     18,
     {"SetVertexShader(1, 0)", "VF(0: 1 2 3 4)", "VF(1: 5 6 7 8)", "VF(2: 9 0 0 0)", "VF(3: 10 11 12 13)",
      "VF(4: 14 15 16 17)"}},
    {"a matrix member by columns and a bool member as a float",
     "struct M { float4x4 m; bool on; }; M g_M;\n"
     "float4 VMain(float4 p : POSITION) : POSITION { return mul(p, g_M.m) * g_M.on; }",
     17,
     {"SetVertexShader(1, 0)", "VF(0: 1 5 9 13 2 6 10 14 3 7 11 15 4 8 12 16)", "VF(4: 1 0 0 0)"}},
};

// Runs the first pass of an effect, from source or compiled bytes, and returns the calls it made.
// The struct under test must be the effect's first parameter, since it is taken by index 0.
std::vector<std::string> StructFxPassCalls(IDirect3DDevice9* device, const void* data, size_t size, UINT words)
{
    ID3DXEffect* fx = nullptr;
    ID3DXBuffer* buffer = nullptr;
    EXPECT_EQ(D3D_OK,
              D3DXCreateEffect(device, data, static_cast<UINT>(size), nullptr, nullptr, 0, nullptr, &fx, &buffer))
        << BufferText(buffer);
    if (!fx)
        return {};
    D3DXHANDLE top = fx->GetParameter(nullptr, 0);
    std::vector<float> values(words);
    // Counting starts at 1, so a zero in a recorded call can only be padding and never a value.
    for (UINT i = 0; i < words; ++i)
        values[i] = static_cast<float>(i + 1);
    EXPECT_EQ(D3D_OK, fx->SetValue(top, values.data(), words * 4));
    D3DXPARAMETER_DESC d{};
    fx->GetParameterDesc(top, &d);
    // Guards the table above: a wrong word count there fails here instead of showing up as
    // puzzling register values.
    EXPECT_EQ(words * 4, d.Bytes);
    RecordingStateManager manager;
    // Recording begins after the values are set and covers only the stretch from Begin to End.
    fx->SetStateManager(&manager);
    UINT passes = 0;
    // With this flag Begin saves no device state and End has none to put back, so the list holds
    // the calls of the pass itself.
    fx->Begin(&passes, D3DXFX_DONOTSAVESTATE);
    fx->BeginPass(0);
    fx->EndPass();
    fx->End();
    fx->SetStateManager(nullptr);
    D3DXTECHNIQUE_DESC td{};
    fx->GetTechniqueDesc(fx->GetTechnique(0), &td);
    // The struct as a whole counts as used even when the shader reads a single member of one
    // element.
    EXPECT_TRUE(fx->IsParameterUsed(top, fx->GetTechnique(0)));
    fx->Release();
    return manager.calls;
}

TEST(D3DXEffectStruct, MembersReachTheRegistersOfEveryElement)
{
    IDirect3DDevice9* device = D3D9CreateNullDevice(StructFxParams());
    for (const SStructFxConstants& c : kStructFxConstants)
    {
        SCOPED_TRACE(c.what);
        // The sources hold only the struct and its shader; the technique that makes them runnable
        // is the same for each and is added here.
        const std::string source = c.source + "\ntechnique T { pass P { VertexShader = compile vs_2_0 VMain(); } }";
        EXPECT_EQ(c.calls, StructFxPassCalls(device, source.data(), source.size(), c.words));
        // The compiled form sends the same.
        const std::vector<uint8_t> binary = StructFxCompile(source);
        // An empty result means that compiling failed, so there is nothing to run.
        ASSERT_FALSE(binary.empty());
        EXPECT_EQ(c.calls, StructFxPassCalls(device, binary.data(), binary.size(), c.words));
    }
    device->Release();
}

TEST(D3DXEffectStruct, TheCompiledFormKeepsStructsByteForByte)
{
    std::vector<std::string> sources;
    for (const SStructFxCase& c : kStructFxCases)
        sources.push_back(c.source);
    // Adds what the tables lack: a semantic, annotations and initial values on a struct, and a
    // second parameter of the same struct type.
    sources.push_back("struct A { float4 c; float s; }; struct B { A a; int n; row_major float2x3 m; bool f[2]; };\n"
                      "B g : LIGHTS < string UIName = \"lights\"; int Count = 2; > = "
                      "{ 1, 2, 3, 4, 0.5,  -7,  1, 2, 3, 4, 5, 6,  0, 1 };\nB h[2];");
    for (const SStructFxConstants& c : kStructFxConstants)
        sources.push_back(c.source + "\ntechnique T { pass P { VertexShader = compile vs_2_0 VMain(); } }");
    for (const std::string& source : sources)
    {
        SCOPED_TRACE(source);
        const std::vector<uint8_t> binary = StructFxCompile(source);
        ASSERT_FALSE(binary.empty());
        // Compiling the compiled form again must give the same bytes, so nothing about a struct is
        // lost or reordered on the way in and out.
        EXPECT_EQ(binary, StructFxCompile(binary.data(), binary.size()));
        std::string errors;
        ID3DXEffectCompiler* fromSource = StructFxCompiler(source.data(), source.size(), errors);
        ID3DXEffectCompiler* fromBinary = StructFxCompiler(binary.data(), binary.size(), errors);
        ASSERT_TRUE(fromSource && fromBinary) << errors;
        // Equal bytes would not show a loss made when the source was first compiled, so the
        // handles and values of both forms are compared too.
        EXPECT_EQ(StructFxWalkAll(fromSource), StructFxWalkAll(fromBinary));
        D3DXHANDLE g = fromBinary->GetParameterByName(nullptr, "g");
        D3DXPARAMETER_DESC d{};
        // Only the source with annotations gets past this test. In the sources with shaders there
        // is no parameter called g, and the lookup gives null.
        if (g && SUCCEEDED(fromBinary->GetParameterDesc(g, &d)) && d.Annotations)
        {
            const char* text = nullptr;
            EXPECT_EQ(D3D_OK, fromBinary->GetString(fromBinary->GetAnnotationByName(g, "UIName"), &text));
            // A null text is replaced by an empty one, so a missing annotation shows as a plain
            // mismatch.
            EXPECT_STREQ("lights", text ? text : "");
            EXPECT_STREQ("LIGHTS", d.Semantic);
        }
        fromSource->Release();
        fromBinary->Release();
    }
}

// Source past the bounds: too deep, too many members, too many handles or numbers in one
// parameter or in one effect. The last one within each bound is taken.
std::string StructFxNested(int levels)
{
    // Builds a chain in which each struct holds the one before it, and declares g of the
    // outermost. Three levels give S0 with a float, S1 with an S0, S2 with an S1, and then "S2
    // g;". The count must be at least 1.
    std::string s = "struct S0 { float a; };\n";
    for (int i = 1; i < levels; ++i)
        s += "struct S" + std::to_string(i) + " { S" + std::to_string(i - 1) + " s; float b; };\n";
    return s + "S" + std::to_string(levels - 1) + " g;";
}

// Builds one struct of that many floats, m0, m1 and so on, to test the member count alone without
// any depth.
std::string StructFxWide(int members)
{
    std::string s = "struct W {";
    for (int i = 0; i < members; ++i)
        s += " float m" + std::to_string(i) + ";";
    return s + " }; W g;";
}

TEST(D3DXEffectStruct, SourcePastTheBoundsIsRefusedWithItsPlace)
{
    struct SBad
    {
        const char* what;
        std::string source;
        const char* error; // null: taken
    };
    // Each of these parameters has 16 * (1 + 1 + 1000) = 16,032 elements and members below it,
    // within the bound of 16,384 for one parameter. Four of them make 64,128, under the 65,536 of
    // an effect, and a fifth makes 80,160.
    const std::string fifteenThousand = "struct P { float a[1000]; };\nP g0[16]; P g1[16]; P g2[16]; P g3[16];";
    // The counts lie close to the bounds. An element of P is 1 handle for itself, 1 for a and 100
    // for its floats, so 160 elements make 16,320 and 161 make 16,422, against 16,384. An element
    // of Q holds 1024 * 16 = 16,384 numbers, so four reach 65,536 exactly and are still taken.
    const std::vector<SBad> cases = {
        {"eight levels of structs", StructFxNested(8), nullptr},
        {"nine levels of structs", StructFxNested(9), "nested more than 8 deep"},
        {"256 members", StructFxWide(256), nullptr},
        {"257 members", StructFxWide(257), "struct parameter of 257 members"},
        {"a struct without members", "struct E { }; E g;", "struct parameter of 0 members"},
        {"16,320 members and elements", "struct P { float a[100]; }; P g[160];", nullptr},
        {"16,422 members and elements", "struct P { float a[100]; }; P g[161];", "more than 16384 members"},
        {"65,536 numbers", "struct Q { float4x4 m[1024]; }; Q g[4];", nullptr},
        {"81,920 numbers", "struct Q { float4x4 m[1024]; }; Q g[5];", "or 65536 numbers"},
        {"64,000 handles in one effect", fifteenThousand, nullptr},
        {"80,000 handles in one effect", fifteenThousand + " P g4[16];",
         "error X3000: unsupported: parameters of more than 65536 handles"},
    };
    for (const SBad& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string errors;
        ID3DXEffectCompiler* fx = StructFxCompiler(c.source.data(), c.source.size(), errors);
        if (!c.error)
        {
            EXPECT_TRUE(fx) << errors;
            if (fx)
                fx->Release();
            continue;
        }
        EXPECT_EQ(nullptr, fx);
        // The wording may stand anywhere in the report, but the report has to begin with the name
        // given to source from memory and an opening bracket, where the place in the source
        // follows.
        EXPECT_NE(std::string::npos, errors.find(c.error)) << errors;
        EXPECT_EQ(0u, errors.find("memory(")) << errors;
    }
}

// A compiled effect of hand-made parameters that all share one type record: the data area
// holds the name "g" at offset 4, the record at 12 and then zero values.
std::vector<uint8_t> StructFxFile(const std::vector<uint32_t>& record, size_t values, uint32_t parameters = 1)
{
    // The name is stored as its length with the terminator, 2, and then the characters padded to a
    // whole word. These three words are why the record starts at 12.
    std::vector<uint32_t> area = {0, 2, 'g'};
    area.insert(area.end(), record.begin(), record.end());
    // The values come right after the record. For a single float of seven words that is 12 + 28 =
    // 40. The caller chooses how many values there are, so a case can supply fewer than its record
    // calls for.
    const uint32_t valueAt = static_cast<uint32_t>(area.size() * 4);
    area.resize(area.size() + values, 0);
    std::vector<uint32_t> words = {0xFEFF0901, static_cast<uint32_t>(area.size() * 4)};
    words.insert(words.end(), area.begin(), area.end());
    for (uint32_t v : {parameters, 0u, 0u, 1u})
        words.push_back(v);
    // Each parameter repeats the same two offsets, to the type and to the value, so a small file
    // can declare far more handles and numbers than it has bytes for.
    for (uint32_t p = 0; p < parameters; ++p)
        for (uint32_t v : {12u, valueAt, 0u, 0u})
            words.push_back(v);
    words.push_back(0); // small objects
    words.push_back(0); // large objects
    std::vector<uint8_t> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

std::vector<uint32_t> StructFxFloat(uint32_t elements = 0)
{
    // Seven words: type 3 and class 0 for a float scalar, the offset of the name "g", a zero, the
    // element count, and one row by one column.
    return {3, 0, 4, 0, elements, 1, 1};
}

// Six words for the struct itself, void and of class 5, ending with its member count, and then the
// members' records in full, one after another. Members built here are also called "g", since they
// point to the same name.
std::vector<uint32_t> StructFxRecord(uint32_t elements, const std::vector<std::vector<uint32_t>>& members)
{
    std::vector<uint32_t> r = {0, 5, 4, 0, elements, static_cast<uint32_t>(members.size())};
    for (const auto& m : members)
        r.insert(r.end(), m.begin(), m.end());
    return r;
}

std::vector<uint32_t> StructFxDeep(int levels)
{
    std::vector<uint32_t> r = StructFxFloat();
    // Each turn wraps the record so far as the only member of a new struct, so the count is that
    // of the structs and the float at the core is not included.
    for (int i = 0; i < levels; ++i)
        r = StructFxRecord(0, {r});
    return r;
}

TEST(D3DXEffectStruct, DamagedStructRecordsAreRefusedWithAReport)
{
    struct SBad
    {
        const char* what;
        std::vector<uint8_t> file;
        const char* error; // null: taken
        // The class that an accepted file's "g" must have. Only the case of plain float arrays
        // needs to override it.
        D3DXPARAMETER_CLASS taken = D3DXPC_STRUCT;
    };
    const std::vector<std::vector<uint32_t>> four(4, StructFxFloat());
    // 16 elements of 1,000 floats are 16,000 numbers and 16 * 1,002 = 16,032 members and elements,
    // so four parameters stay under 65,536 handles and five go past.
    const std::vector<uint32_t> big = StructFxRecord(16, {StructFxFloat(1000)});
    std::vector<uint32_t> cut = StructFxRecord(0, {StructFxFloat(), StructFxFloat()});
    // Removes the seven words of the second float while the struct still claims two members. With
    // no values behind it, the data ends where that member should begin.
    cut.resize(cut.size() - 7);
    // The other sizes are chosen so that one bound decides. The nested array needs 3 * (2 * 4 + 2)
    // = 30 values and gets them; two elements of four floats need 8 and get 7. 4,096 elements of
    // four members have all their values but 4,096 * 5 = 20,480 members and elements. A float
    // array of 4,096 counts 4,097 handles with its own, so fifteen make 61,455 and sixteen 65,552.
    const std::vector<SBad> cases = {
        {"eight levels", StructFxFile(StructFxDeep(8), 1), nullptr},
        {"nine levels", StructFxFile(StructFxDeep(9), 1), "nested more than 8 deep"},
        {"an array of structs of structs",
         StructFxFile(StructFxRecord(3, {StructFxRecord(2, four), StructFxFloat(2)}), 30), nullptr},
        {"257 members", StructFxFile(StructFxRecord(0, std::vector<std::vector<uint32_t>>(257, StructFxFloat())), 257),
         "struct 'g' with 257 members"},
        {"no members", StructFxFile(StructFxRecord(0, {}), 1), "struct 'g' with 0 members"},
        {"4,097 elements", StructFxFile(StructFxRecord(4097, four), 0), "too many elements"},
        {"4,096 elements of four members", StructFxFile(StructFxRecord(4096, four), 16384), "more than 16384 members"},
        {"a texture member", StructFxFile(StructFxRecord(0, {{5, 4, 4, 0, 0}}), 8), "that is no number"},
        {"a struct of class 5 that is not void", StructFxFile({3, 5, 4, 0, 0, 1, 3, 0, 4, 0, 0, 1, 1}, 1),
         "unsupported struct parameter 'g'"},
        {"a record cut short", StructFxFile(cut, 0), "struct 'g' with 2 members"},
        {"values past the data", StructFxFile(StructFxRecord(2, four), 7), "the value of 'g' outside the data"},
        {"four parameters sharing one type", StructFxFile(big, 16000, 4), nullptr},
        {"five parameters sharing one type", StructFxFile(big, 16000, 5), "handles or 1048576 numbers"},
        {"fifteen float arrays sharing one type", StructFxFile(StructFxFloat(4096), 4096, 15), nullptr, D3DXPC_SCALAR},
        {"sixteen float arrays sharing one type", StructFxFile(StructFxFloat(4096), 4096, 16),
         "handles or 1048576 numbers"},
    };
    IDirect3DDevice9* device = D3D9CreateNullDevice(StructFxParams());
    for (const SBad& c : cases)
    {
        SCOPED_TRACE(c.what);
        ID3DXEffect* fx = nullptr;
        ID3DXBuffer* buffer = nullptr;
        const HRESULT hr = D3DXCreateEffect(device, c.file.data(), static_cast<UINT>(c.file.size()), nullptr, nullptr,
                                            0, nullptr, &fx, &buffer);
        const std::string errors = BufferText(buffer);
        if (!c.error)
        {
            ASSERT_EQ(D3D_OK, hr) << errors;
            D3DXPARAMETER_DESC d{};
            // With several parameters called "g" it does not matter which one the name finds,
            // since they share one type.
            EXPECT_EQ(D3D_OK, fx->GetParameterDesc("g", &d));
            EXPECT_EQ(c.taken, d.Class);
            fx->Release();
            continue;
        }
        // Damaged data has its own error code and leaves no effect behind, and the report must
        // open by saying that a compiled effect was being read, not source.
        EXPECT_EQ(D3DXERR_INVALIDDATA, hr);
        EXPECT_EQ(nullptr, fx);
        EXPECT_EQ(0u, errors.find("memory: compiled effect: ")) << errors;
        EXPECT_NE(std::string::npos, errors.find(c.error)) << errors;
    }
    device->Release();
}

} // namespace
