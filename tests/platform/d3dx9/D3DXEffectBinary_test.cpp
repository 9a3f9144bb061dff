// Compiled effects: what CompileEffect writes reads back as the same effect (descriptions,
// values, annotations and every call of every pass), the compiled form is stable, another
// reader of the format (MojoShader's) finds the same parameters, techniques, states and shader
// code in it, and damaged files are refused with a report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#define MOJOSHADER_EFFECT_SUPPORT
#include <mojoshader.h>
#include <mojoshader_effects.h>

#include "EffectTestSupport.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3dx9/D3DXEffect.h"

namespace
{

// Copying the shared source text into a std::string gives its callers data and length together,
// which the D3DX entry points take as a pointer and a byte count without a terminator.
std::string BinarySource()
{
    return kEffectSource;
}

// Turns effect source into the compiled bytes that the tests read back or damage. The source goes
// into an effect compiler object first, and CompileEffect writes that object out. A failure at
// either stage records a test failure and gives an empty vector, so callers check the size before
// they index the result. EXPECT is used because gtest's ASSERT macros return without a value,
// which a function returning a vector does not allow.
std::vector<uint8_t> Compile(const std::string& source)
{
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    EXPECT_EQ(D3D_OK, D3DXCreateEffectCompiler(source.data(), static_cast<UINT>(source.size()), nullptr, nullptr, 0,
                                               &compiler, &errors))
        << BufferText(errors);
    if (!compiler)
        return {};
    ID3DXBuffer* out = nullptr;
    EXPECT_EQ(D3D_OK, compiler->CompileEffect(0, &out, &errors)) << BufferText(errors);
    compiler->Release();
    if (!out)
        return {};
    // The buffer's memory belongs to the buffer object, so the bytes are copied into the vector
    // before Release. The result then outlives both the buffer and the compiler.
    const auto* p = static_cast<const uint8_t*>(out->GetBufferPointer());
    std::vector<uint8_t> bytes(p, p + out->GetBufferSize());
    out->Release();
    return bytes;
}

// Everything an effect tells of itself, a line each.
void DescribeItem(ID3DXBaseEffect* fx, D3DXHANDLE h, const std::string& at, std::vector<std::string>& out);

// Adds the lines of the annotations of a parameter, technique or pass, in index order. An
// annotation is described as a parameter is, which makes this function and DescribeItem call each
// other and is why DescribeItem is declared ahead. The place is built up on the way down:
// annotation 0 of "param2" is reported at "param2<0>".
void DescribeAnnotations(ID3DXBaseEffect* fx, D3DXHANDLE h, UINT count, const std::string& at,
                         std::vector<std::string>& out)
{
    for (UINT i = 0; i < count; ++i)
        DescribeItem(fx, fx->GetAnnotation(h, i), at + "<" + std::to_string(i) + ">", out);
}

// Writes one line for a parameter or annotation, followed by the lines of its annotations. A
// missing handle or a failed description becomes a "missing" line instead of stopping, so two
// effects that differ there still give lists that can be compared line by line.
void DescribeItem(ID3DXBaseEffect* fx, D3DXHANDLE h, const std::string& at, std::vector<std::string>& out)
{
    D3DXPARAMETER_DESC d{};
    if (!h || FAILED(fx->GetParameterDesc(h, &d)))
    {
        out.push_back(at + " missing");
        return;
    }
    // The line holds place, name, semantic, class, type, rows x columns, element count, flags and
    // byte count. A float4 named g_Colour at index 0 starts "param0 g_Colour : c1 t3 1x4[0] f0 b16
    // =". A null semantic adds nothing after the colon, because a null pointer must not reach the
    // string addition. The expected list in the shader parameter test spells this layout out, so a
    // change here must be made there too.
    std::string line = at + " " + d.Name + " :" + (d.Semantic ? d.Semantic : "") + " c" + std::to_string(d.Class) +
                       " t" + std::to_string(d.Type) + " " + std::to_string(d.Rows) + "x" + std::to_string(d.Columns) +
                       "[" + std::to_string(d.Elements) + "] f" + std::to_string(d.Flags) + " b" +
                       std::to_string(d.Bytes) + " =";
    // The type is tested before the class because a string has the object class too (c4 t4 in the
    // expected lists). With the class tested first its text would be left out. Other objects, such
    // as textures, samplers and shaders, end at the "=" with no value.
    if (d.Type == D3DXPT_STRING)
    {
        const char* text = nullptr;
        fx->GetString(h, &text);
        line += std::string(" \"") + (text ? text : "(null)") + "\"";
    }
    else if (d.Class != D3DXPC_OBJECT)
    {
        // Numbers are printed as 32-bit words, so the comparison is bit for bit and needs no
        // knowledge of the type: 1.0f appears as 1065353216 and an int 3 as 3. A struct passes
        // through here as well, with the values of its members one after another.
        std::vector<uint32_t> words(d.Bytes / 4);
        fx->GetValue(h, words.data(), d.Bytes);
        for (uint32_t w : words)
            line += " " + std::to_string(w);
    }
    out.push_back(line);
    DescribeAnnotations(fx, h, d.Annotations, at, out);
}

// Flattens an effect into text so that two effects can be compared with one EXPECT_EQ and a
// mismatch shows the line that differs. The order is fixed: counts, parameters, then each
// technique with its annotations and passes. For shaders a pass line tells only whether a function
// is there (" vs", " ps"); their code is compared through the compiled bytes instead.
std::vector<std::string> Describe(ID3DXBaseEffect* fx)
{
    std::vector<std::string> out;
    D3DXEFFECT_DESC e{};
    fx->GetDesc(&e);
    out.push_back("effect " + std::to_string(e.Parameters) + " " + std::to_string(e.Techniques));
    for (UINT p = 0; p < e.Parameters; ++p)
        DescribeItem(fx, fx->GetParameter(nullptr, p), "param" + std::to_string(p), out);
    for (UINT t = 0; t < e.Techniques; ++t)
    {
        D3DXHANDLE th = fx->GetTechnique(t);
        D3DXTECHNIQUE_DESC td{};
        fx->GetTechniqueDesc(th, &td);
        out.push_back("technique " + std::string(td.Name) + " " + std::to_string(td.Passes));
        DescribeAnnotations(fx, th, td.Annotations, td.Name, out);
        for (UINT p = 0; p < td.Passes; ++p)
        {
            D3DXHANDLE ph = fx->GetPass(th, p);
            D3DXPASS_DESC pd{};
            fx->GetPassDesc(ph, &pd);
            out.push_back(std::string("pass ") + pd.Name + (pd.pVertexShaderFunction ? " vs" : "") +
                          (pd.pPixelShaderFunction ? " ps" : ""));
            DescribeAnnotations(fx, ph, pd.Annotations, pd.Name, out);
        }
    }
    return out;
}

// Every call of every pass of every technique, with a value set between two passes.
std::vector<std::string> PassCalls(IDirect3DDevice9* device, const void* data, size_t size)
{
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    EXPECT_EQ(D3D_OK,
              D3DXCreateEffect(device, data, static_cast<UINT>(size), nullptr, nullptr, 0, nullptr, &effect, &errors))
        << BufferText(errors);
    if (!effect)
        return {};
    // The manager receives the state calls of the effect in place of the device and keeps them as
    // text. It is a local object, so it has to be taken off the effect again before this function
    // returns.
    RecordingStateManager manager;
    effect->SetStateManager(&manager);
    D3DXEFFECT_DESC e{};
    effect->GetDesc(&e);
    for (UINT t = 0; t < e.Techniques; ++t)
    {
        effect->SetTechnique(effect->GetTechnique(t));
        UINT passes = 0;
        // The flag asks Begin not to save the device state, so End has no saved state to put back
        // and the list is about what the passes themselves send.
        effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
        for (UINT p = 0; p < passes; ++p)
        {
            // A marker line such as "pass 0.1" (technique 0, pass 1) goes in ahead of the calls of
            // that pass. A call that moves from one pass to another then shows up as a difference,
            // even if the sequence of calls stays the same.
            manager.calls.push_back("pass " + std::to_string(t) + "." + std::to_string(p));
            effect->BeginPass(p);
            // A value set inside an open pass reaches the states with CommitChanges, so this pair
            // records the commit path as well as the start of the pass. The result is not checked:
            // the sources without a g_AlphaRef go through the same loop, and there the commit
            // sends nothing. The value stays set for the passes that follow, in the same way for
            // both forms being compared.
            effect->SetFloat("g_AlphaRef", 200.0f);
            effect->CommitChanges();
            effect->EndPass();
        }
        effect->End();
    }
    effect->SetStateManager(nullptr);
    effect->Release();
    return manager.calls;
}

// The smallest setup the tests need: a windowed 16 by 16 device with the other members zero.
// Nothing is drawn; the tests look at the calls and states alone.
D3DPRESENT_PARAMETERS BinaryTestParams()
{
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 16;
    pp.BackBufferHeight = 16;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.Windowed = TRUE;
    return pp;
}

// Holds the source and its compiled form side by side in three ways: the descriptions match,
// compiling what was read gives the same bytes, and the passes send the same calls. The three
// cover different things, since a description says nothing of the states in a pass and the calls
// say nothing of annotations.
TEST(D3DXEffectBinary, ACompiledEffectReadsBackAsTheSameEffect)
{
    const std::string source = BinarySource();
    const std::vector<uint8_t> binary = Compile(source);
    ASSERT_GT(binary.size(), 8u);
    // The first word is stored low byte first, so binary[0] is its lowest byte and binary[3] its
    // highest. The size check above is an ASSERT because these lines index the vector.
    EXPECT_EQ(0x01u, binary[0]);
    EXPECT_EQ(0xFEu, binary[3]);

    ID3DXEffectCompiler* fromSource = nullptr;
    ID3DXEffectCompiler* fromBinary = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffectCompiler(source.data(), static_cast<UINT>(source.size()), nullptr, nullptr, 0,
                                               &fromSource, nullptr));
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffectCompiler(binary.data(), static_cast<UINT>(binary.size()), nullptr, nullptr, 0,
                                               &fromBinary, &errors))
        << BufferText(errors);
    const std::vector<std::string> expected = Describe(fromSource);
    const std::vector<std::string> got = Describe(fromBinary);
    EXPECT_EQ(expected, got);
    // Two empty or nearly empty lists would compare equal, so the count makes sure that there was
    // something to compare. The check on the number of calls further down does the same for the
    // passes.
    EXPECT_GT(expected.size(), 20u);

    // Compiled again from what was read, the bytes are the same.
    ID3DXBuffer* again = nullptr;
    ASSERT_EQ(D3D_OK, fromBinary->CompileEffect(0, &again, nullptr));
    // The sizes are compared first, and with ASSERT, because memcmp reads binary.size() bytes from
    // both sides and must not run past the end of a shorter buffer.
    ASSERT_EQ(binary.size(), again->GetBufferSize());
    EXPECT_EQ(0, std::memcmp(binary.data(), again->GetBufferPointer(), binary.size()));
    again->Release();
    // The read effect has no source to compile other functions from.
    ID3DXBuffer* code = nullptr;
    EXPECT_NE(D3D_OK, fromBinary->CompileShader("VMain", "vs_2_0", 0, &code, &errors, nullptr));
    BufferText(errors);
    fromSource->Release();
    fromBinary->Release();

    // Every pass sends the same states, shaders, constants, textures and samplers.
    IDirect3DDevice9* device = D3D9CreateNullDevice(BinaryTestParams());
    // Both forms are played on the same device, one after the other. Each run makes and releases
    // its own effect and manager, so the two lists come from the same steps and differ only
    // through the bytes that the effect was made from.
    const std::vector<std::string> sourceCalls = PassCalls(device, source.data(), source.size());
    const std::vector<std::string> binaryCalls = PassCalls(device, binary.data(), binary.size());
    EXPECT_EQ(sourceCalls, binaryCalls);
    EXPECT_GT(sourceCalls.size(), 20u);
    device->Release();
}

// Shaders compiled into parameters and named by passes: one shader however many passes name
// it, a parameter without a value sets no shader, and the compiled form keeps all of it.
constexpr char kShaderParameterSource[] = R"(
float4 g_Colour = {1, 0.5, 0.25, 1};
float4 VMain(float4 p : POSITION) : POSITION { return p; }
float4 PMain() : COLOR { return g_Colour; }
VertexShader g_Vertex = compile vs_2_0 VMain();
PixelShader g_Pixel < string Note = "shared"; > = compile ps_2_0 PMain();
PixelShader g_None;
technique Named
{
    pass First { VertexShader = (g_Vertex); PixelShader = <g_Pixel>; }
    pass Second { VertexShader = <g_Vertex>; PixelShader = (g_None); ZEnable = false; }
    pass Own { PixelShader = compile ps_2_0 PMain(); }
}
)";

// Covers shaders that sit in parameters: both ways a pass can name one, (name) and <name>, an
// annotation on such a parameter, and a parameter without a shader. Descriptions, rewritten bytes
// and pass calls are checked against lists written out by hand, not just source against binary.
TEST(D3DXEffectBinary, ShaderParametersAreNamedByPassesAndKeptInTheCompiledForm)
{
    const std::string source = kShaderParameterSource;
    const std::vector<uint8_t> binary = Compile(source);
    ASSERT_GT(binary.size(), 8u);
    ID3DXEffectCompiler* fromSource = nullptr;
    ID3DXEffectCompiler* fromBinary = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffectCompiler(source.data(), static_cast<UINT>(source.size()), nullptr, nullptr, 0,
                                               &fromSource, &errors))
        << BufferText(errors);
    ASSERT_EQ(D3D_OK, D3DXCreateEffectCompiler(binary.data(), static_cast<UINT>(binary.size()), nullptr, nullptr, 0,
                                               &fromBinary, &errors))
        << BufferText(errors);
    const std::vector<std::string> expected = Describe(fromSource);
    EXPECT_EQ(expected, Describe(fromBinary));
    // The counts come first: four parameters, one technique. The words after g_Colour are the bits
    // of 1, 0.5, 0.25 and 1. Shader parameters have the object class and so end at "=". Pass
    // Second shows " vs" alone because its pixel shader is g_None, which has no value. The list is
    // the entire description, so a new field or line in Describe changes it.
    const std::vector<std::string> head = {
        "effect 4 1",
        "param0 g_Colour : c1 t3 1x4[0] f0 b16 = 1065353216 1056964608 1048576000 1065353216",
        "param1 g_Vertex : c4 t16 1x1[0] f0 b4 =",
        "param2 g_Pixel : c4 t15 1x1[0] f0 b4 =",
        "param2<0> Note : c4 t4 1x1[0] f4 b4 = \"shared\"",
        "param3 g_None : c4 t15 1x1[0] f0 b4 =",
        "technique Named 3",
        "pass First vs ps",
        "pass Second vs",
        "pass Own ps",
    };
    EXPECT_EQ(head, expected);
    ID3DXBuffer* again = nullptr;
    ASSERT_EQ(D3D_OK, fromBinary->CompileEffect(0, &again, nullptr));
    ASSERT_EQ(binary.size(), again->GetBufferSize());
    EXPECT_EQ(0, std::memcmp(binary.data(), again->GetBufferPointer(), binary.size()));
    again->Release();
    fromSource->Release();
    fromBinary->Release();

    IDirect3DDevice9* device = D3D9CreateNullDevice(BinaryTestParams());
    const std::vector<std::string> sourceCalls = PassCalls(device, source.data(), source.size());
    EXPECT_EQ(sourceCalls, PassCalls(device, binary.data(), binary.size()));
    // The passes naming g_Vertex set a shader; g_None sets none (the commit that follows each
    // pass's start sends nothing again: no parameter was set between).
    const std::vector<std::string> calls = {
        "pass 0.0", "SetVertexShader(1, 0)", "SetPixelShader(1, 0)",  "PF(0: 1 0.5 0.25 1)",
        "pass 0.1", "SetRenderState(7, 0)",  "SetVertexShader(1, 0)", "SetPixelShader(0, 0)",
        "pass 0.2", "SetPixelShader(1, 0)",  "PF(0: 1 0.5 0.25 1)"};
    // The first number in a shader call is 1 where a shader is set and 0 where none is. PF(0: ...)
    // is g_Colour going to the pixel shader's c0, and it follows First and Own but not Second,
    // whose pixel shader is none. In Second the render state (7, ZEnable) goes out ahead of the
    // shaders although the pass writes it last, so the list also fixes the order in which the
    // effect sends things.
    EXPECT_EQ(calls, sourceCalls);
    device->Release();
}

// A struct parameter: its members are parameters of their own over the struct's values, sent
// to the registers the shader's table gives each member.
constexpr char kStructParameterSource[] = R"(
struct Light { float3 dir; float4x4 m; float4 colour[2]; int steps; };
Light g_Light = { 0, 0, 1,  1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1,  1, 0.5, 0.25, 1,  0, 1, 0, 1,  3 };
float4 VMain(float4 p : POSITION) : POSITION
{
    return mul(p, g_Light.m) + g_Light.colour[1] * dot(g_Light.dir, p.xyz) * g_Light.steps;
}
technique T { pass P { VertexShader = compile vs_2_0 VMain(); } }
)";

// Follows one struct from its declaration to the registers. The members are reached by index, by
// name and by dotted path, two of them are changed, and the calls must carry the new values. The
// compiled form must then give the same description and calls as the source.
TEST(D3DXEffectBinary, StructParametersReachTheirMembersRegisters)
{
    const std::string source = kStructParameterSource;
    IDirect3DDevice9* device = D3D9CreateNullDevice(BinaryTestParams());
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffect(device, source.data(), static_cast<UINT>(source.size()), nullptr, nullptr, 0,
                                       nullptr, &effect, &errors))
        << BufferText(errors);
    D3DXHANDLE light = effect->GetParameterByName(nullptr, "g_Light");
    D3DXPARAMETER_DESC d{};
    ASSERT_EQ(D3D_OK, effect->GetParameterDesc(light, &d));
    EXPECT_EQ(D3DXPC_STRUCT, d.Class);
    EXPECT_EQ(4u, d.StructMembers);
    // The values are packed without padding to whole registers: 3 floats for dir, 16 for m, 2
    // times 4 for colour and 1 int for steps, which is 28 words or 112 bytes. The registers, by
    // contrast, take up c0 to c7.
    EXPECT_EQ(4u * (3 + 16 + 8 + 1), d.Bytes);
    const char* names[] = {"dir", "m", "colour", "steps"};
    for (UINT i = 0; i < 4; ++i)
    {
        D3DXHANDLE m = effect->GetParameter(light, i);
        ASSERT_EQ(D3D_OK, effect->GetParameterDesc(m, &d));
        EXPECT_STREQ(names[i], d.Name);
        // A member has one handle whichever way it is found: by index under the struct, by name
        // under the struct, or by the dotted path "g_Light.dir" from the top. A value set through
        // one of these is therefore seen through the others.
        EXPECT_EQ(m, effect->GetParameterByName(light, names[i]));
        EXPECT_EQ(m, effect->GetParameterByName(nullptr, ("g_Light." + std::string(names[i])).c_str()));
    }
    EXPECT_EQ(nullptr, effect->GetParameterByName(nullptr, "g_Light.missing"));
    INT steps = 0;
    // A D3DXHANDLE may also be a name, so the dotted path stands directly where a handle is
    // expected. The value 3 is the last one in the initialiser, which shows that the values before
    // it were dealt out to the other members in the right amounts.
    ASSERT_EQ(D3D_OK, effect->GetInt("g_Light.steps", &steps));
    EXPECT_EQ(3, steps);
    D3DXVECTOR4 blue{0, 0, 1, 1};
    // One element of an array inside the struct is set through its own handle. It must land in the
    // struct's shared values, after dir, m and colour[0], which is word 3 + 16 + 4 = 23 onward.
    ASSERT_EQ(D3D_OK, effect->SetVector(effect->GetParameterElement("g_Light.colour", 1), &blue));
    ASSERT_EQ(D3D_OK, effect->SetInt("g_Light.steps", 2));
    std::vector<float> all(28);
    ASSERT_EQ(D3D_OK, effect->GetValue(light, all.data(), 28 * 4));
    // Word 26 is the last component of colour[1]: dir takes words 0 to 2, m 3 to 18, colour 19 to
    // 26, and steps word 27.
    EXPECT_EQ(1.0f, all[26]);
    // The struct holds 28 words. A request for 29 is refused as a whole instead of being filled in
    // part.
    EXPECT_EQ(D3DERR_INVALIDCALL, effect->GetValue(light, all.data(), 29 * 4));

    RecordingStateManager manager;
    effect->SetStateManager(&manager);
    UINT passes = 0;
    effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
    effect->BeginPass(0);
    // dir in c0, the matrix by columns in c1-c4, the two colours in c5-c6, the count in c7.
    const std::vector<std::string> expected = {
        "SetVertexShader(1, 0)",       "VF(0: 0 0 1 0)", "VF(1: 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1)",
        "VF(5: 1 0.5 0.25 1 0 0 1 1)", "VF(7: 2 0 0 0)",
    };
    // The values are those set before Begin: the second colour is 0 0 1 1 in place of 0 1 0 1, and
    // steps is 2 in place of 3. The int goes out as a float because the shader reads it from a
    // float register. The three floats of dir and the single steps are filled up with zeros to
    // whole registers.
    EXPECT_EQ(expected, manager.calls);
    effect->EndPass();
    effect->End();
    effect->SetStateManager(nullptr);
    effect->Release();

    // The compiled form keeps the struct: the same description and the same calls.
    const std::vector<uint8_t> binary = Compile(source);
    ASSERT_FALSE(binary.empty());
    ID3DXEffectCompiler* fromSource = nullptr;
    ID3DXEffectCompiler* fromBinary = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffectCompiler(source.data(), static_cast<UINT>(source.size()), nullptr, nullptr, 0,
                                               &fromSource, nullptr));
    ASSERT_EQ(D3D_OK, D3DXCreateEffectCompiler(binary.data(), static_cast<UINT>(binary.size()), nullptr, nullptr, 0,
                                               &fromBinary, &errors))
        << BufferText(errors);
    EXPECT_EQ(Describe(fromSource), Describe(fromBinary));
    D3DXHANDLE readColour = fromBinary->GetParameterByName(nullptr, "g_Light.colour");
    ASSERT_EQ(D3D_OK, fromBinary->GetParameterDesc(readColour, &d));
    // An array keeps the class of its element, so colour is a vector parameter with two elements.
    // This is read from the compiled form, where the member's type has to survive along with its
    // name.
    EXPECT_EQ(2u, d.Elements);
    EXPECT_EQ(D3DXPC_VECTOR, d.Class);
    fromSource->Release();
    fromBinary->Release();
    EXPECT_EQ(PassCalls(device, source.data(), source.size()), PassCalls(device, binary.data(), binary.size()));
    device->Release();
}

// ---- preshaders ----

// The pixel shader returns c0 (g_Result, which the effect sends first); its preshader reads
// g_A, g_B and g_C from its own c0, c1 and c2 and writes the shader's c0 after it.
constexpr char kPreshaderSource[] = R"(
float4 g_A;
float4 g_B;
float4 g_C;
float4 g_Result;
texture g_Texture;
float4 PMain() : COLOR { return g_Result; }
technique T { pass P { PixelShader = compile ps_2_0 PMain(); } }
)";

// The name of each parameter, the preshader input register it is read from, and the number of
// registers it takes. These registers belong to the preshader alone: its c0 is g_A, while c0 of
// the shader is g_Result.
const std::vector<PresTestInput> kPresInputs = {{"g_A", 0, 1}, {"g_B", 1, 1}, {"g_C", 2, 1}};
// An operand is a kind and an index: kind 2 is an input, 1 a literal, 7 a temporary and 4 an
// output. The index counts components, not registers, so g_B in c1 starts at 4 and g_C in c2 at 8.
// The case "one component of an input, two of the result" relies on this: {2, 1} is g_A.y and {4,
// 2} is c0.z.
constexpr PresTestOperand kPresA{2, 0}, kPresB{2, 4}, kPresC{2, 8}, kPresLit{1, 0}, kPresTemp{7, 0}, kPresOut{4, 0};

// A compiled effect whose pixel shader carries the preshader.
std::vector<uint8_t> PreshaderEffect(const std::vector<uint32_t>& block)
{
    // The source compiles to a plain ps_2_0 shader, and the block is put into its bytes
    // afterwards, which lets a test choose each word of the preshader, wrong ones included.
    // 0xFFFF0200 is the version token that ps_2_0 code begins with; it picks the pixel shader.
    std::vector<uint8_t> binary = Compile(kPreshaderSource);
    EXPECT_TRUE(PresTestInsert(binary, 0xFFFF0200, block));
    return binary;
}

// The values the last write of the pixel shader's c0 carried in one pass, or why none came.
std::vector<float> PreshaderResult(IDirect3DDevice9* device, const std::vector<uint8_t>& binary, const float (&a)[4],
                                   const float (&b)[4], const float (&c)[4], std::string& errors)
{
    // An empty result means that the effect was refused, with the reason in errors. An accepted
    // effect gives four floats whatever its preshader does, so the tests can tell the two outcomes
    // apart by emptiness alone.
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* buffer = nullptr;
    if (FAILED(D3DXCreateEffect(device, binary.data(), static_cast<UINT>(binary.size()), nullptr, nullptr, 0, nullptr,
                                &effect, &buffer)))
    {
        errors = BufferText(buffer);
        return {};
    }
    RecordingStateManager manager;
    effect->SetStateManager(&manager);
    // The inputs are set before Begin because the preshader runs when the pass starts. For a
    // preshader that reads fewer than three inputs, the other values simply have no part in the
    // result.
    effect->SetFloatArray("g_A", a, 4);
    effect->SetFloatArray("g_B", b, 4);
    effect->SetFloatArray("g_C", c, 4);
    UINT passes = 0;
    effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
    effect->BeginPass(0);
    effect->EndPass();
    effect->End();
    effect->SetStateManager(nullptr);
    effect->Release();
    // The value -99 stands for "no call wrote c0". No case expects it, so a preshader result that
    // is never sent fails the comparison instead of passing as zeros.
    std::vector<float> v(4, -99.0f);
    // The loop goes on after a match on purpose. The start of the pass writes c0 twice, first with
    // g_Result's own value and then with the preshader's, so the last match is the result wanted.
    // Searching with rfind from position 0 tests whether the call begins with the text.
    for (const std::string& call : manager.calls)
        if (call.rfind("PF(0:", 0) == 0)
            std::sscanf(call.c_str(), "PF(0: %g %g %g %g", &v[0], &v[1], &v[2], &v[3]);
    return v;
}

constexpr float kPresPi = 3.14159265f;

// One operation with its inputs and the result expected in c0. In the "scalar first" cases the
// first component of g_A is used for all four results, and the 9s beside it would show if another
// one were read: min of 2 and {1, 2, 3, 4} is {1, 2, 2, 2}. A dot writes one component: 1*5 + 2*6
// + 3*7 + 4*8 = 70 and then zeros. With three components the last product is left out, giving 38.
struct PresCase
{
    const char* what;
    // An instruction is its operation code, the number of components it works on, its sources and
    // its destination. Several run in order, so a temporary can carry a value on: {1, 2, 3, 4} * 2
    // + {1, 0, -1, 0} gives {3, 4, 5, 8}.
    std::vector<PresTestInstruction> code;
    // The literal values that kind 1 operands index. Cases that use none still pass a single 0.
    std::vector<double> literals;
    // A source that a case does not use is written {} and is therefore zero. Components of c0 that
    // the code does not write are expected to be 0 as well, as in the case that writes only c0.z
    // and c0.w.
    float a[4], b[4], c[4];
    float expected[4];
};

// Every operation the reader runs, on values whose results are worked out by hand; the
// sources are g_A, g_B, g_C in order, the result the shader's c0.
// clang-format off
const PresCase kPresCases[] = {
    {"mov", {{0x1000, 4, {kPresA}, kPresOut}}, {0}, {1, -2, 0.5f, 4}, {}, {}, {1, -2, 0.5f, 4}},
    {"neg", {{0x1010, 4, {kPresA}, kPresOut}}, {0}, {1, -2, 0.5f, 4}, {}, {}, {-1, 2, -0.5f, -4}},
    {"rcp", {{0x1030, 4, {kPresA}, kPresOut}}, {0}, {2, 4, -0.5f, 0.25f}, {}, {}, {0.5f, 0.25f, -2, 4}},
    {"frc", {{0x1040, 4, {kPresA}, kPresOut}}, {0}, {1.25f, -0.25f, 3, 0.5f}, {}, {}, {0.25f, 0.75f, 0, 0.5f}},
    {"exp (base 2)", {{0x1050, 4, {kPresA}, kPresOut}}, {0}, {0, 1, 3, -1}, {}, {}, {1, 2, 8, 0.5f}},
    {"log (base 2)", {{0x1060, 4, {kPresA}, kPresOut}}, {0}, {1, 2, 8, 0.5f}, {}, {}, {0, 1, 3, -1}},
    {"rsq", {{0x1070, 4, {kPresA}, kPresOut}}, {0}, {4, 16, 0.25f, 1}, {}, {}, {0.5f, 0.25f, 2, 1}},
    {"sin", {{0x1080, 4, {kPresA}, kPresOut}}, {0}, {0, kPresPi / 2, kPresPi, -kPresPi / 2}, {}, {}, {0, 1, 0, -1}},
    {"cos", {{0x1090, 4, {kPresA}, kPresOut}}, {0}, {0, kPresPi, kPresPi / 2, 2 * kPresPi}, {}, {}, {1, -1, 0, 1}},
    {"asin", {{0x10A0, 4, {kPresA}, kPresOut}}, {0}, {0, 1, -1, 0.5f}, {}, {}, {0, kPresPi / 2, -kPresPi / 2, kPresPi / 6}},
    {"acos", {{0x10B0, 4, {kPresA}, kPresOut}}, {0}, {1, 0, -1, 0.5f}, {}, {}, {0, kPresPi / 2, kPresPi, kPresPi / 3}},
    {"atan", {{0x10C0, 4, {kPresA}, kPresOut}}, {0}, {0, 1, -1, 0}, {}, {}, {0, kPresPi / 4, -kPresPi / 4, 0}},
    {"min", {{0x2000, 4, {kPresA, kPresB}, kPresOut}}, {0}, {1, 5, -3, 2}, {4, 2, -1, 2}, {}, {1, 2, -3, 2}},
    {"max", {{0x2010, 4, {kPresA, kPresB}, kPresOut}}, {0}, {1, 5, -3, 2}, {4, 2, -1, 2}, {}, {4, 5, -1, 2}},
    {"lt", {{0x2020, 4, {kPresA, kPresB}, kPresOut}}, {0}, {1, 5, -3, 2}, {4, 2, -1, 2}, {}, {1, 0, 1, 0}},
    {"ge", {{0x2030, 4, {kPresA, kPresB}, kPresOut}}, {0}, {1, 5, -3, 2}, {4, 2, -1, 2}, {}, {0, 1, 0, 1}},
    {"add", {{0x2040, 4, {kPresA, kPresB}, kPresOut}}, {0}, {1, 5, -3, 2}, {4, 2, -1, 2}, {}, {5, 7, -4, 4}},
    {"mul", {{0x2050, 4, {kPresA, kPresB}, kPresOut}}, {0}, {1, 5, -3, 2}, {4, 2, -1, 2}, {}, {4, 10, 3, 4}},
    {"atan2", {{0x2060, 4, {kPresA, kPresB}, kPresOut}}, {0}, {1, 1, -1, 0}, {1, 0, -1, 1}, {},
     {kPresPi / 4, kPresPi / 2, -3 * kPresPi / 4, 0}},
    {"div", {{0x2080, 4, {kPresA, kPresB}, kPresOut}}, {0}, {1, 5, -3, 2}, {4, 2, -1, 2}, {}, {0.25f, 2.5f, 3, 1}},
    {"cmp (a >= 0)", {{0x3000, 4, {kPresA, kPresB, kPresC}, kPresOut}}, {0}, {1, -1, 0, -0.5f}, {10, 20, 30, 40},
     {-10, -20, -30, -40}, {10, -20, 30, -40}},
    {"movc (a != 0)", {{0x3010, 4, {kPresA, kPresB, kPresC}, kPresOut}}, {0}, {1, 0, -2, 0}, {10, 20, 30, 40},
     {-10, -20, -30, -40}, {10, -20, 30, -40}},
    {"dot of four", {{0x5000, 4, {kPresA, kPresB}, kPresOut}}, {0}, {1, 2, 3, 4}, {5, 6, 7, 8}, {}, {70, 0, 0, 0}},
    {"dot of three", {{0x5000, 3, {kPresA, kPresB}, kPresOut}}, {0}, {1, 2, 3, 4}, {5, 6, 7, 8}, {}, {38, 0, 0, 0}},
    {"min, scalar first", {{0xA000, 4, {kPresA, kPresB}, kPresOut}}, {0}, {2, 9, 9, 9}, {1, 2, 3, 4}, {}, {1, 2, 2, 2}},
    {"max, scalar first", {{0xA010, 4, {kPresA, kPresB}, kPresOut}}, {0}, {2, 9, 9, 9}, {1, 2, 3, 4}, {}, {2, 2, 3, 4}},
    {"lt, scalar first", {{0xA020, 4, {kPresA, kPresB}, kPresOut}}, {0}, {2, 9, 9, 9}, {1, 2, 3, 4}, {}, {0, 0, 1, 1}},
    {"ge, scalar first", {{0xA030, 4, {kPresA, kPresB}, kPresOut}}, {0}, {2, 9, 9, 9}, {1, 2, 3, 4}, {}, {1, 1, 0, 0}},
    {"add, scalar first", {{0xA040, 4, {kPresA, kPresB}, kPresOut}}, {0}, {2, 9, 9, 9}, {1, 2, 3, 4}, {}, {3, 4, 5, 6}},
    {"mul, scalar first", {{0xA050, 4, {kPresA, kPresB}, kPresOut}}, {0}, {3, 9, 9, 9}, {1, 2, 3, 4}, {}, {3, 6, 9, 12}},
    {"atan2, scalar first", {{0xA060, 4, {kPresA, kPresB}, kPresOut}}, {0}, {1, 9, 9, 9}, {1, 0, -1, 1}, {},
     {kPresPi / 4, kPresPi / 2, 3 * kPresPi / 4, kPresPi / 4}},
    {"div, scalar first", {{0xA080, 4, {kPresA, kPresB}, kPresOut}}, {0}, {12, 9, 9, 9}, {1, 2, 3, 4}, {}, {12, 6, 4, 3}},
    {"dot, scalar first", {{0xD000, 4, {kPresA, kPresB}, kPresOut}}, {0}, {2, 9, 9, 9}, {1, 2, 3, 4}, {}, {20, 0, 0, 0}},
    {"literals", {{0x2040, 4, {kPresA, kPresLit}, kPresOut}}, {0.5, 0.25, -1, 100}, {1, 2, 3, 4}, {}, {},
     {1.5f, 2.25f, 2, 104}},
    {"temporaries between instructions",
     {{0x2050, 4, {kPresA, kPresB}, kPresTemp}, {0x2040, 4, {kPresTemp, kPresC}, kPresOut}}, {0}, {1, 2, 3, 4},
     {2, 2, 2, 2}, {1, 0, -1, 0}, {3, 4, 5, 8}},
    {"one component of an input, two of the result",
     {{0x1000, 2, {{2, 1}}, {4, 2}}}, {0}, {1, 2, 3, 4}, {}, {}, {0, 0, 2, 3}},
};
// clang-format on

TEST(D3DXEffectBinary, PreshadersComputeTheirRegistersFromTheParameters)
{
    // Each case gets an effect of its own, built from a fresh block, and they share one null
    // device. A failure names the case and the component, so the table can grow without further
    // code.
    IDirect3DDevice9* device = D3D9CreateNullDevice(BinaryTestParams());
    ASSERT_NE(nullptr, device);
    for (const PresCase& k : kPresCases)
    {
        std::string errors;
        const std::vector<float> v = PreshaderResult(
            device, PreshaderEffect(PresTestBlock(kPresInputs, k.literals, k.code)), k.a, k.b, k.c, errors);
        // A refused effect gives an empty vector. The ASSERT stops here with the reader's report
        // before the loop below indexes it.
        ASSERT_EQ(4u, v.size()) << k.what << ": " << errors;
        // The comparison allows 1e-5 because some inputs cannot be exact: the sine of the float
        // nearest to pi is a very small number, not 0, and the same holds for the cosine at half
        // of pi.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(k.expected[i], v[i], 1e-5) << k.what << " component " << i;
    }
    device->Release();
}

// A preshader's results follow its inputs: a value set inside a pass is computed again when
// committed.
TEST(D3DXEffectBinary, PreshadersRunAgainWhenChangesAreCommitted)
{
    IDirect3DDevice9* device = D3D9CreateNullDevice(BinaryTestParams());
    ASSERT_NE(nullptr, device);
    const std::vector<uint8_t> binary =
        PreshaderEffect(PresTestBlock(kPresInputs, {0}, {{0x2040, 4, {kPresA, kPresB}, kPresOut}}));
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffect(device, binary.data(), static_cast<UINT>(binary.size()), nullptr, nullptr, 0,
                                       nullptr, &effect, &errors))
        << BufferText(errors);
    RecordingStateManager manager;
    effect->SetStateManager(&manager);
    // The preshader adds g_A and g_B, so the results can be told apart by their sums: 1 + 1 = 2 at
    // the start of the pass and 1 + 2 = 3 once g_B is changed. g_Result is not set before Begin
    // and goes out as zeros first.
    const float one[4] = {1, 1, 1, 1}, two[4] = {2, 2, 2, 2};
    effect->SetFloatArray("g_A", one, 4);
    effect->SetFloatArray("g_B", one, 4);
    UINT passes = 0;
    effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
    effect->BeginPass(0);
    effect->SetFloatArray("g_B", two, 4);
    effect->CommitChanges();
    // g_Result, the shader's own c0, written again: it goes, and the preshader's c0 after it.
    const float half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    // Here g_Result changes but no input of the preshader does. Sending g_Result alone would leave
    // 0.5 in c0 and lose the preshader's value, so the preshader's write has to follow it again.
    effect->SetFloatArray("g_Result", half, 4);
    effect->CommitChanges();
    effect->CommitChanges(); // nothing set since: nothing sent
    effect->EndPass();
    effect->End();
    effect->SetStateManager(nullptr);
    // The preshader's inputs are used although no program reads them.
    EXPECT_TRUE(effect->IsParameterUsed("g_A", effect->GetTechnique(0)));
    EXPECT_TRUE(effect->IsParameterUsed("g_B", effect->GetTechnique(0)));
    effect->Release();
    std::vector<std::string> results;
    for (const std::string& call : manager.calls)
        if (call.rfind("PF(0:", 0) == 0)
            results.push_back(call);
    // The pass's start: g_Result's own value, then the preshader's; the first commit: only the
    // preshader's (g_B changed, g_Result did not); the second: both again, in that order.
    const std::vector<std::string> expected = {"PF(0: 0 0 0 0)", "PF(0: 2 2 2 2)", "PF(0: 3 3 3 3)",
                                               "PF(0: 0.5 0.5 0.5 0.5)", "PF(0: 3 3 3 3)"};
    EXPECT_EQ(expected, results);
    device->Release();
}

// An effect read with a preshader writes it back in its compiled form, and the code the
// device gets goes without it.
TEST(D3DXEffectBinary, APreshaderReadIsWrittenBackAndKeptFromTheDevice)
{
    IDirect3DDevice9* device = D3D9CreateNullDevice(BinaryTestParams());
    ASSERT_NE(nullptr, device);
    // The preshader is g_A + g_B, added to compiled bytes. The test needs an effect that was read
    // with a preshader, because kPreshaderSource on its own compiles to a shader without one.
    const std::vector<uint8_t> binary =
        PreshaderEffect(PresTestBlock(kPresInputs, {0}, {{0x2040, 4, {kPresA, kPresB}, kPresOut}}));
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffectCompiler(binary.data(), static_cast<UINT>(binary.size()), nullptr, nullptr, 0,
                                               &compiler, &errors))
        << BufferText(errors);
    D3DXPASS_DESC pass{};
    ASSERT_EQ(D3D_OK, compiler->GetPassDesc(compiler->GetPass(compiler->GetTechnique(0), 0), &pass));
    ASSERT_NE(nullptr, pass.pPixelShaderFunction);
    // Word 0 of the shader code is its version, word 1 the token of the first comment and word 2
    // that comment's tag. The value compared is the tag of a preshader, so the code that the pass
    // describes must begin with some other comment. This is read while the compiler object still
    // lives, since the description points to its code.
    EXPECT_NE(0x53455250u, pass.pPixelShaderFunction[2]) << "the first comment is no preshader";
    ID3DXBuffer* again = nullptr;
    ASSERT_EQ(D3D_OK, compiler->CompileEffect(0, &again, &errors)) << BufferText(errors);
    compiler->Release();
    const auto* p = static_cast<const uint8_t*>(again->GetBufferPointer());
    const std::vector<uint8_t> rewritten(p, p + again->GetBufferSize());
    again->Release();
    EXPECT_EQ(binary, rewritten);
    std::string why;
    const float a[4] = {1, 2, 3, 4}, b[4] = {10, 20, 30, 40}, zero[4] = {};
    // The rewritten bytes are run as well as compared: 1 + 10, 2 + 20, 3 + 30 and 4 + 40. g_C is
    // not read by this preshader, so it is passed as zeros.
    EXPECT_EQ((std::vector<float>{11, 22, 33, 44}), PreshaderResult(device, rewritten, a, b, zero, why)) << why;
    device->Release();
}

// Preshaders the reader cannot run are refused with what is wrong, before the parser (which
// stops the process on some of them) sees the bytes.
TEST(D3DXEffectBinary, PreshadersThatCannotRunAreRefusedWithAReport)
{
    struct Bad
    {
        // A part of the message is enough, since the full report also says where in the effect the
        // trouble lies.
        const char* report;
        std::vector<PresTestInstruction> code;
        std::vector<PresTestInput> inputs;
        int patchWord; // a word of the block to set (its index from the comment token), or -1
        uint32_t patchValue;
    };
    // The operand cases go just past what exists. Three input registers hold components 0 to 11,
    // so 12 is the first one outside. With a single literal, four components starting at index 1
    // are outside too. Kind 4 is an output, accepted as a destination but not as a source. The two
    // parameter cases name one that does not exist and one that is a texture.
    const std::vector<Bad> cases = {
        {"unsupported preshader instruction 0x7000", {{0x7000, 4, {kPresA}, kPresOut}}, kPresInputs, -1, 0},
        {"unsupported preshader instruction 0x5020", {{0x5020, 4, {kPresA, kPresB}, kPresOut}}, kPresInputs, -1, 0},
        {"a preshader operand of kind 3", {{0x1000, 4, {{3, 0}}, kPresOut}}, kPresInputs, -1, 0},
        {"a preshader operand of kind 4", {{0x1000, 4, {{4, 0}}, kPresOut}}, kPresInputs, -1, 0},
        {"preshader cmp of 1 components and 4 sources",
         {{0x3000, 1, {kPresA, kPresA, kPresA, kPresA}, kPresOut}},
         kPresInputs,
         -1,
         0},
        {"preshader mov of 0 components", {{0x1000, 0, {kPresA}, kPresOut}}, kPresInputs, -1, 0},
        {"outside its registers", {{0x1000, 4, {{2, 12}}, kPresOut}}, kPresInputs, -1, 0},
        {"outside its registers", {{0x1000, 4, {{1, 1}}, kPresOut}}, kPresInputs, -1, 0},
        {"outside its registers", {{0x1000, 4, {kPresA}, {4, 1023}}}, kPresInputs, -1, 0},
        {"which is no numeric parameter", {{0x1000, 4, {kPresA}, kPresOut}}, {{"g_Missing", 0, 1}}, -1, 0},
        {"which is no numeric parameter",
         {{0x1000, 4, {kPresA}, kPresOut}},
         {{"g_A", 0, 1}, {"g_Texture", 1, 1}},
         -1,
         0},
        // Word 2 is the version token; the constant table's comment token and tag follow it.
        {"a preshader of version 0x46580100", {{0x1000, 4, {kPresA}, kPresOut}}, kPresInputs, 2, 0x46580100},
        {"leaves the preshader", {{0x1000, 4, {kPresA}, kPresOut}}, kPresInputs, 3, 0x7FFFFFFE},
        {"constant table, literals and code", {{0x1000, 4, {kPresA}, kPresOut}}, kPresInputs, 4, 0x54494C43},
    };
    IDirect3DDevice9* device = D3D9CreateNullDevice(BinaryTestParams());
    ASSERT_NE(nullptr, device);
    for (const Bad& k : cases)
    {
        // The block is built in the regular way and then at most one word is overwritten. Token or
        // tag damage of that kind cannot be expressed through inputs and instructions; -1 leaves
        // the block as it was built.
        std::vector<uint32_t> block = PresTestBlock(k.inputs, {0}, k.code);
        if (k.patchWord >= 0)
            block[static_cast<size_t>(k.patchWord)] = k.patchValue;
        std::string errors;
        const float zero[4] = {};
        EXPECT_TRUE(PreshaderResult(device, PreshaderEffect(block), zero, zero, zero, errors).empty()) << k.report;
        EXPECT_NE(std::string::npos, errors.find(k.report)) << k.report << " / " << errors;
    }
    // The instruction count says two, the code holds one; a relatively addressed source.
    std::vector<uint32_t> block = PresTestBlock(kPresInputs, {0}, {{0x1000, 4, {kPresA}, kPresOut}});
    // The position of the code section depends on the sizes of the table and literals before it,
    // so it is found by its tag. The offsets below count words from that tag: 1 is the number of
    // instructions and 4 the flag that makes the first source relatively addressed.
    const std::vector<uint32_t> fxlcTag = {PresTestTag("FXLC")};
    auto fxlc = std::search(block.begin(), block.end(), fxlcTag.begin(), fxlcTag.end());
    ASSERT_NE(block.end(), fxlc);
    for (const auto& [offset, value, report] :
         {std::tuple<int, uint32_t, const char*>{1, 2, "preshader code that ends early"},
          {4, 1, "unsupported: a relatively addressed preshader operand"}})
    {
        // Each round changes a copy, so the second damage is not laid on top of the first.
        std::vector<uint32_t> bad = block;
        bad[static_cast<size_t>(fxlc - block.begin() + offset)] = value;
        std::string errors;
        const float zero[4] = {};
        EXPECT_TRUE(PreshaderResult(device, PreshaderEffect(bad), zero, zero, zero, errors).empty()) << report;
        EXPECT_NE(std::string::npos, errors.find(report)) << report << " / " << errors;
    }
    device->Release();
}

// The values a damaged word is given: small counts, kinds and indices, the ends of the range,
// and the word with a bit or a half changed.
std::vector<uint32_t> DamagedWordValues(uint32_t word)
{
    // Twenty values for one word. The sums wrap as unsigned numbers, so a word of 0 gives
    // 0xFFFFFFFF for word - 1. The last ones treat the word as two halves: 0x00020004 becomes 4
    // and 0x00020000. Some results repeat or equal the word itself, which leaves the block
    // undamaged, and the tests allow for that by accepting either outcome.
    return {0u,
            1u,
            2u,
            3u,
            4u,
            5u,
            7u,
            28u,
            0xFFFFu,
            0x10000u,
            0xFFFFFFFFu,
            0x7FFFFFFEu,
            word + 1,
            word - 1,
            word + 0x10000u,
            word ^ 0x80000000u,
            word | 0xFFFFu,
            word | 0xFFFF0000u,
            word & 0xFFFFu,
            word & 0xFFFF0000u};
}

// Every word of a preshader block changed to each of a few telling values: the effect is made
// or refused with a report, and the process goes on (the parser behind the reader stops the
// process on some damaged blocks, so the reader's own checks are what keeps it alive).
TEST(D3DXEffectBinary, EveryDamagedPreshaderWordIsReadOrRefused)
{
    IDirect3DDevice9* device = D3D9CreateNullDevice(BinaryTestParams());
    ASSERT_NE(nullptr, device);
    // The block uses two literals, a temporary, and an operation of two sources followed by one of
    // three, so that the words being damaged include counts, kinds and indices of several sorts.
    const std::vector<uint32_t> block =
        PresTestBlock(kPresInputs, {0.5, 2.0},
                      {{0x2050, 4, {kPresA, kPresB}, kPresTemp}, {0x3000, 2, {kPresTemp, kPresLit, kPresC}, kPresOut}});
    // Compiled once and copied for each variant, so a variant starts from undamaged bytes and the
    // source is not compiled again for each of them.
    const std::vector<uint8_t> clean = Compile(kPreshaderSource);
    unsigned made = 0, refused = 0;
    // Words 0 and 1 are the block's comment token and its tag, and they are left alone: they are
    // what makes the block a preshader in the first place. The damage starts at word 2, the
    // version token.
    for (size_t w = 2; w < block.size(); ++w)
        for (uint32_t value : DamagedWordValues(block[w]))
        {
            std::vector<uint32_t> bad = block;
            bad[w] = value;
            std::vector<uint8_t> binary = clean;
            ASSERT_TRUE(PresTestInsert(binary, 0xFFFF0200, bad));
            std::string errors;
            const float zero[4] = {};
            // The numbers that an accepted block computes are not judged, because a changed word
            // may well be a valid block with another meaning. What counts is that the pass can be
            // run to its end.
            if (PreshaderResult(device, binary, zero, zero, zero, errors).empty())
            {
                ++refused;
                // The report has to begin with this text, so a refusal must come from reading the
                // compiled effect and not from a later step. The word index and the value are
                // printed to repeat a failing case.
                EXPECT_EQ(0u, errors.rfind("memory: compiled effect: ", 0)) << w << " " << value << ": " << errors;
            }
            else
                ++made;
        }
    // If the variants all went one way, the loop would show little: none made would mean that
    // sound blocks are refused too, and none refused that the damage is not noticed.
    EXPECT_GT(made, 0u);
    EXPECT_GT(refused, 0u);
    device->Release();
}

// ---- state expressions ----

// AlphaRef and the sampler's MipMapLodBias read parameters; the tests turn those references
// into expressions over the parameters.
constexpr char kExpressionSource[] = R"(
float g_Ref = 50;
float g_Bias = 0.25;
texture g_Texture;
sampler2D g_Sampler = sampler_state { Texture = <g_Texture>; MipMapLodBias = <g_Bias>; MinFilter = Linear; };
float4 PMain(float2 uv : TEXCOORD0) : COLOR { return tex2D(g_Sampler, uv); }
technique T { pass P { AlphaTestEnable = true; AlphaRef = <g_Ref>; PixelShader = compile ps_2_0 PMain(); } }
)";

// Each expression has its own input registers, so g_Ref and g_Bias are both at register 0, in
// separate expressions. These two lists must stay above kExprTwice and kExprLess, which are built
// from them at start-up in the order of definition.
const std::vector<PresTestInput> kExprRef = {{"g_Ref", 0, 1, 0, 1, 1}};
const std::vector<PresTestInput> kExprBias = {{"g_Bias", 0, 1, 0, 1, 1}};
// The same operand kinds as in the preshaders, with one component used: input 0, literal 0, and
// output 0, where the state's value is looked for.
constexpr PresTestOperand kExprIn{2, 0}, kExprLit{1, 0}, kExprOut{4, 0};

// AlphaRef = g_Ref * 2; MipMapLodBias = g_Bias - 1.
std::vector<uint8_t> ExpressionEffect(const std::vector<uint32_t>& alphaRef, const std::vector<uint32_t>& lodBias)
{
    // The compiled source holds plain references to g_Ref and g_Bias. Each is replaced, by the
    // name it refers to, with the words of an expression, and the parameters themselves stay.
    std::vector<uint8_t> binary = Compile(kExpressionSource);
    EXPECT_TRUE(ExprTestReplace(binary, "g_Ref", alphaRef));
    EXPECT_TRUE(ExprTestReplace(binary, "g_Bias", lodBias));
    return binary;
}
// A multiplication by the literal 2: g_Ref = 50 gives 100.
const std::vector<uint32_t> kExprTwice = ExprTestWords(kExprRef, {2}, {{0x2050, 1, {kExprIn, kExprLit}, kExprOut}});
// An addition of the literal -1: g_Bias = 0.25 gives -0.75.
const std::vector<uint32_t> kExprLess = ExprTestWords(kExprBias, {-1}, {{0x2040, 1, {kExprIn, kExprLit}, kExprOut}});

// Sampler and render states take a 32-bit integer, and a float state such as MipMapLodBias carries
// the bits of the float in it: 0.25f is sent as 1048576000. The recorded call shows that integer,
// so expected values are converted in the same way.
uint32_t ExprBits(float f)
{
    uint32_t u = 0;
    std::memcpy(&u, &f, 4);
    return u;
}

// The AlphaRef and MipMapLodBias calls of a pass begun with the given values, then committed
// after both are changed; empty with the report when the effect is refused.
std::vector<std::string> ExpressionCalls(IDirect3DDevice9* device, const std::vector<uint8_t>& binary, float ref,
                                         float bias, float ref2, float bias2, std::string& errors)
{
    // Creation is the point where a bad expression is refused. An accepted effect returns at least
    // the "commit" line, so an empty list stands for a refusal and nothing else.
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* buffer = nullptr;
    if (FAILED(D3DXCreateEffect(device, binary.data(), static_cast<UINT>(binary.size()), nullptr, nullptr, 0, nullptr,
                                &effect, &buffer)))
    {
        errors = BufferText(buffer);
        return {};
    }
    RecordingStateManager manager;
    effect->SetStateManager(&manager);
    effect->SetFloat("g_Ref", ref);
    effect->SetFloat("g_Bias", bias);
    UINT passes = 0;
    effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
    effect->BeginPass(0);
    // The marker separates what the start of the pass sent from what the commit sent. Without it,
    // a value that came too early could not be told from one that came in time.
    manager.calls.push_back("commit");
    effect->SetFloat("g_Ref", ref2);
    effect->SetFloat("g_Bias", bias2);
    effect->CommitChanges();
    effect->EndPass();
    effect->End();
    effect->SetStateManager(nullptr);
    effect->Release();
    std::vector<std::string> kept;
    // Render state 24 is AlphaRef, and state 8 of sampler 0 is MipMapLodBias. The remaining calls
    // of the pass are dropped, so the expected lists need not name them. The comma belongs to the
    // prefix; it keeps 24 from matching a longer number.
    for (const std::string& call : manager.calls)
        if (call == "commit" || call.rfind("SetRenderState(24,", 0) == 0 || call.rfind("SetSamplerState(0, 8,", 0) == 0)
            kept.push_back(call);
    return kept;
}

// Completes the beginning of a recorded call with its value and the closing bracket:
// "SetRenderState(24, " and 100 give "SetRenderState(24, 100)".
std::string ExprCall(const char* state, uint32_t value)
{
    return std::string(state) + std::to_string(value) + ")";
}

// A state's expression is worked out from the parameters' values when the pass begins and
// again at each commit; an integer state takes the result as it takes a float parameter's
// value (cut towards zero, held inside the int range), a float state takes it as it is.
TEST(D3DXEffectBinary, ExpressionStatesFollowTheParametersTheyRead)
{
    IDirect3DDevice9* device = D3D9CreateNullDevice(BinaryTestParams());
    ASSERT_NE(nullptr, device);
    const std::vector<uint8_t> binary = ExpressionEffect(kExprTwice, kExprLess);
    struct Case
    {
        // The parameter values at the start of the pass, then those that are committed inside it.
        float ref, bias, ref2, bias2;
        // The AlphaRef values expected at the start and at the commit. The expected lod bias is
        // worked out in the loop, as the parameter's value less 1.
        uint32_t alphaRef, alphaRef2;
    };
    // The first row is plain doubling. In the second, 50.7 * 2 = 101.4 is cut to 101, and -1.5 * 2
    // = -3 is sent as its unsigned bits. In the third, 6e9 and -6e9 lie outside the int range and
    // are held at its two ends. There g_Bias is set to 1 both times, and the sampler state is
    // still expected again at the commit.
    const Case cases[] = {
        {50, 0.25f, 100, 3, 100, 200},
        {50.7f, 0, -1.5f, -2, 101, static_cast<uint32_t>(-3)},
        {3e9f, 1, -3e9f, 1, 2147483647u, 0x80000000u},
    };
    for (const Case& k : cases)
    {
        std::string errors;
        const std::vector<std::string> expected = {ExprCall("SetRenderState(24, ", k.alphaRef),
                                                   ExprCall("SetSamplerState(0, 8, ", ExprBits(k.bias - 1)), "commit",
                                                   ExprCall("SetRenderState(24, ", k.alphaRef2),
                                                   ExprCall("SetSamplerState(0, 8, ", ExprBits(k.bias2 - 1))};
        EXPECT_EQ(expected, ExpressionCalls(device, binary, k.ref, k.bias, k.ref2, k.bias2, errors))
            << k.ref << " " << errors;
    }
    // The references the expressions stand in for: the parameters' own values.
    std::string errors;
    // The same steps on the effect without expressions: 50 and 100 arrive undoubled, 0.25 and 3
    // without the subtraction. This shows that the differences above come from the expressions and
    // not from the way the calls are recorded.
    const std::vector<std::string> plain = {
        ExprCall("SetRenderState(24, ", 50), ExprCall("SetSamplerState(0, 8, ", ExprBits(0.25f)), "commit",
        ExprCall("SetRenderState(24, ", 100), ExprCall("SetSamplerState(0, 8, ", ExprBits(3))};
    EXPECT_EQ(plain, ExpressionCalls(device, Compile(kExpressionSource), 50, 0.25f, 100, 3, errors)) << errors;
    device->Release();
}

// An effect read with expressions writes them back in its compiled form, and says that the
// parameters they read are used.
TEST(D3DXEffectBinary, ExpressionsReadAreWrittenBackAndCountAsUses)
{
    // The effect is read once as a compiler, to write it back, and once on a device, to ask about
    // uses. Rewritten bytes equal to the input mean that both expressions were kept whole,
    // literals and input tables included.
    const std::vector<uint8_t> binary = ExpressionEffect(kExprTwice, kExprLess);
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffectCompiler(binary.data(), static_cast<UINT>(binary.size()), nullptr, nullptr, 0,
                                               &compiler, &errors))
        << BufferText(errors);
    ID3DXBuffer* again = nullptr;
    ASSERT_EQ(D3D_OK, compiler->CompileEffect(0, &again, &errors)) << BufferText(errors);
    compiler->Release();
    const auto* p = static_cast<const uint8_t*>(again->GetBufferPointer());
    EXPECT_EQ(binary, std::vector<uint8_t>(p, p + again->GetBufferSize()));
    again->Release();

    IDirect3DDevice9* device = D3D9CreateNullDevice(BinaryTestParams());
    ASSERT_NE(nullptr, device);
    ID3DXEffect* effect = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffect(device, binary.data(), static_cast<UINT>(binary.size()), nullptr, nullptr, 0,
                                       nullptr, &effect, &errors))
        << BufferText(errors);
    // The pixel shader reads the sampler alone, so these two parameters count as used through the
    // expressions: g_Ref in a state of the pass and g_Bias in a state of the sampler the shader
    // reads. The technique is given by its name in place of a handle.
    EXPECT_TRUE(effect->IsParameterUsed("g_Ref", "T"));
    EXPECT_TRUE(effect->IsParameterUsed("g_Bias", "T"));
    effect->Release();
    device->Release();
}

// Expressions the reader cannot take are refused with what is wrong.
TEST(D3DXEffectBinary, ExpressionsThatCannotRunAreRefusedWithAReport)
{
    IDirect3DDevice9* device = D3D9CreateNullDevice(BinaryTestParams());
    ASSERT_NE(nullptr, device);
    // A sound expression that copies its input to its output. The cases take it as it is to put it
    // where no expression belongs, or with one thing wrong.
    const std::vector<uint32_t> move = ExprTestWords(kExprRef, {0}, {{0x1000, 1, {kExprIn}, kExprOut}});
    std::vector<uint32_t> version = move;
    // Word 0 of an expression is its version token. In a preshader block the same token is word 2,
    // behind the comment token and the tag.
    version[0] = 0x46580100;
    struct Bad
    {
        const char* name; // the parameter reference the expression replaces
        std::vector<uint32_t> words;
        const char* report;
    };
    // In turn: an expression for a texture state, which is no number; a result written to output
    // component 4, so that component 0 gets no value; a texture as input; a wrong version; and
    // input component 4, where one register holds 0 to 3. The report names the state, and for the
    // sampler's texture the sampler too.
    const Bad cases[] = {
        {"g_Texture", move, "compiled effect: an expression for state 'Texture' of sampler 'g_Sampler'"},
        {"g_Ref", ExprTestWords(kExprRef, {0}, {{0x1000, 1, {kExprIn}, {4, 4}}}),
         "compiled effect: the expression of state 'AlphaRef' gives no value"},
        {"g_Ref", ExprTestWords({{"g_Texture", 0, 1, 0, 1, 1}}, {0}, {{0x1000, 1, {kExprIn}, kExprOut}}),
         "compiled effect: the expression of state 'AlphaRef' reads 'g_Texture', which is no numeric parameter"},
        {"g_Ref", version, "compiled effect: the expression of state 'AlphaRef': a preshader of version 0x46580100"},
        {"g_Bias", ExprTestWords(kExprBias, {0}, {{0x1000, 1, {{2, 4}}, kExprOut}}),
         "compiled effect: the expression of state 'MipMapLodBias': a preshader operand outside its registers"},
    };
    for (const Bad& k : cases)
    {
        std::vector<uint8_t> binary = Compile(kExpressionSource);
        ASSERT_TRUE(ExprTestReplace(binary, k.name, k.words)) << k.report;
        std::string errors;
        EXPECT_TRUE(ExpressionCalls(device, binary, 0, 0, 0, 0, errors).empty()) << k.report;
        EXPECT_NE(std::string::npos, errors.find(k.report)) << k.report << " / " << errors;
    }
    device->Release();
}

// Every word of an expression changed to each of a few telling values: the effect is made or
// refused with a report, and the process goes on.
TEST(D3DXEffectBinary, EveryDamagedExpressionWordIsReadOrRefused)
{
    IDirect3DDevice9* device = D3D9CreateNullDevice(BinaryTestParams());
    ASSERT_NE(nullptr, device);
    // The expression doubles g_Ref into a temporary and then picks between the second literal and
    // g_Ref by its sign. With g_Ref = 1 the undamaged form gives 0.5, since 2 is not below 0. Two
    // instructions, two literals and a temporary give more kinds of words to damage than the
    // one-step expressions.
    const std::vector<uint32_t> words =
        ExprTestWords(kExprRef, {2, 0.5},
                      {{0x2050, 1, {kExprIn, kExprLit}, {7, 0}}, {0x3000, 1, {{7, 0}, {1, 1}, kExprIn}, kExprOut}});
    const std::vector<uint8_t> clean = Compile(kExpressionSource);
    unsigned made = 0, refused = 0;
    // Unlike the loop over preshader blocks, this one starts at word 0: an expression has no
    // comment token or tag in front that must stay whole.
    for (size_t w = 0; w < words.size(); ++w)
        for (uint32_t value : DamagedWordValues(words[w]))
        {
            std::vector<uint32_t> bad = words;
            bad[w] = value;
            std::vector<uint8_t> binary = clean;
            ASSERT_TRUE(ExprTestReplace(binary, "g_Ref", bad));
            std::string errors;
            if (ExpressionCalls(device, binary, 1, 1, 2, 2, errors).empty())
            {
                ++refused;
                EXPECT_EQ(0u, errors.rfind("memory: compiled effect: ", 0)) << w << " " << value << ": " << errors;
            }
            else
                ++made;
        }
    EXPECT_GT(made, 0u);
    EXPECT_GT(refused, 0u);
    device->Release();
}

// MojoShader's reader, with shaders it only parses.
struct MojoShaders
{
    // Called by MojoShader for each shader it finds in an effect. The code is parsed with the
    // bytecode profile and the type noted in s_compiled, or -1 if parsing failed, so a comparison
    // with the expected types also proves that each shader parsed. The parse result itself serves
    // as the shader object, which is why ParseData only casts it back and Delete frees it.
    static void* Compile(const char* mainfn, const unsigned char* code, unsigned int size, const MOJOSHADER_swizzle*,
                         unsigned int, const MOJOSHADER_samplerMap*, unsigned int)
    {
        const MOJOSHADER_parseData* parsed = MOJOSHADER_parse(MOJOSHADER_PROFILE_BYTECODE, mainfn, code, size, nullptr,
                                                              0, nullptr, 0, nullptr, nullptr, nullptr);
        s_compiled.push_back(parsed && parsed->error_count == 0 ? parsed->shader_type : -1);
        return const_cast<MOJOSHADER_parseData*>(parsed);
    }
    // No count is kept, so a shader lives from Compile to its Delete.
    static void AddRef(void*) {}
    static void Delete(void* shader) { MOJOSHADER_freeParseData(static_cast<const MOJOSHADER_parseData*>(shader)); }
    static MOJOSHADER_parseData* ParseData(void* shader) { return static_cast<MOJOSHADER_parseData*>(shader); }
    static void Bind(void*, void*) {}
    // Nothing is ever bound here, so both results are set to null instead of being left as they
    // were.
    static void Bound(void** v, void** p) { *v = *p = nullptr; }
    static void Map(float**, int**, unsigned char**, float**, int**, unsigned char**) {}
    static void Unmap() {}
    static const char* Error() { return ""; }
    // Shared by the tests and emptied by MojoRead. It describes the effect read last, so it has to
    // be looked at before the next MojoRead.
    static inline std::vector<int> s_compiled;
};

// A compiled effect read by MojoShader; the shaders it hands over are listed in s_compiled.
MOJOSHADER_effect* MojoRead(const std::vector<uint8_t>& binary)
{
    // The context is zeroed first and then given the callbacks of MojoShaders. The caller owns the
    // effect that is returned and hands it to MOJOSHADER_deleteEffect.
    MOJOSHADER_effectShaderContext ctx{};
    ctx.compileShader = MojoShaders::Compile;
    ctx.shaderAddRef = MojoShaders::AddRef;
    ctx.deleteShader = MojoShaders::Delete;
    ctx.getParseData = MojoShaders::ParseData;
    ctx.bindShaders = MojoShaders::Bind;
    ctx.getBoundShaders = MojoShaders::Bound;
    ctx.mapUniformBufferMemory = MojoShaders::Map;
    ctx.unmapUniformBufferMemory = MojoShaders::Unmap;
    ctx.getError = MojoShaders::Error;
    MojoShaders::s_compiled.clear();
    return MOJOSHADER_compileEffect(binary.data(), static_cast<unsigned int>(binary.size()), nullptr, 0, nullptr, 0,
                                    &ctx);
}

// Reads the compiled effect with code that shares nothing with the writer. A mistake that the
// writer and the project's own reader both made would cancel out in the round trip, but not here.
// The indices are positions in the effect's source, so a parameter or state added there shifts the
// numbers below.
TEST(D3DXEffectBinary, AnotherReaderFindsTheSameEffect)
{
    const std::vector<uint8_t> binary = Compile(BinarySource());
    ASSERT_FALSE(binary.empty());
    MOJOSHADER_effect* fx = MojoRead(binary);
    ASSERT_NE(nullptr, fx);
    // The message after << is evaluated only when the check fails, that is when the count is not
    // 0, so errors[0] is not touched for an effect without errors.
    ASSERT_EQ(0, fx->error_count) << fx->errors[0].error;
    ASSERT_EQ(10, fx->param_count);
    EXPECT_STREQ("g_WorldViewProj", fx->params[0].value.name);
    EXPECT_STREQ("WORLDVIEWPROJECTION", fx->params[0].value.semantic);
    ASSERT_EQ(1u, fx->params[0].annotation_count);
    EXPECT_STREQ("UIName", fx->params[0].annotations[0].name);
    EXPECT_FLOAT_EQ(0.25f, fx->params[1].value.valuesF[1]);
    EXPECT_FLOAT_EQ(128.0f, fx->params[2].value.valuesF[0]);
    EXPECT_EQ(4u, fx->params[2].annotation_count);
    EXPECT_EQ(3, fx->params[5].value.valuesI[0]);
    EXPECT_STREQ("g_BaseSampler", fx->params[8].value.name);
    // A sampler's value is its list of states, in the order they are written. The count is an
    // ASSERT because the lines below index up to entry 4.
    ASSERT_EQ(5u, fx->params[8].value.value_count);
    EXPECT_EQ(MOJOSHADER_SAMP_TEXTURE, fx->params[8].value.valuesSS[0].type);
    EXPECT_EQ(MOJOSHADER_SAMP_MINFILTER, fx->params[8].value.valuesSS[1].type);
    EXPECT_EQ(MOJOSHADER_TEXTUREFILTER_LINEAR, fx->params[8].value.valuesSS[1].value.valuesTFT[0]);
    EXPECT_EQ(MOJOSHADER_SAMP_ADDRESSU, fx->params[8].value.valuesSS[3].type);
    EXPECT_EQ(MOJOSHADER_SAMP_MIPMAPLODBIAS, fx->params[8].value.valuesSS[4].type);
    EXPECT_FLOAT_EQ(-0.5f, fx->params[8].value.valuesSS[4].value.valuesF[0]);

    ASSERT_EQ(3, fx->technique_count);
    const MOJOSHADER_effectTechnique& standard = fx->techniques[0];
    EXPECT_STREQ("Standard", standard.name);
    ASSERT_EQ(2u, standard.pass_count);
    const MOJOSHADER_effectPass& opaque = standard.passes[0];
    EXPECT_STREQ("Opaque", opaque.name);
    ASSERT_EQ(8u, opaque.state_count);
    EXPECT_EQ(MOJOSHADER_RS_ZENABLE, opaque.states[0].type);
    EXPECT_EQ(1, opaque.states[0].value.valuesI[0]);
    EXPECT_EQ(MOJOSHADER_RS_CULLMODE, opaque.states[1].type);
    EXPECT_EQ(MOJOSHADER_CULL_CCW, opaque.states[1].value.valuesCM[0]);
    EXPECT_EQ(MOJOSHADER_RS_ALPHABLENDENABLE, opaque.states[2].type);
    EXPECT_EQ(MOJOSHADER_RS_FOGSTART, opaque.states[4].type);
    // Float states are read as floats and enumerations as their own types, so these checks cover
    // how a value is stored as well as its number: 10.5 written as an int would not come back as
    // 10.5.
    EXPECT_FLOAT_EQ(10.5f, opaque.states[4].value.valuesF[0]);
    EXPECT_EQ(MOJOSHADER_RS_TEXTUREFACTOR, opaque.states[5].type);
    EXPECT_EQ(MOJOSHADER_RS_VERTEXSHADER, opaque.states[6].type);
    EXPECT_EQ(MOJOSHADER_RS_PIXELSHADER, opaque.states[7].type);
    const MOJOSHADER_effectPass& blended = standard.passes[1];
    ASSERT_EQ(6u, blended.state_count);
    EXPECT_EQ(MOJOSHADER_RS_SRCBLEND, blended.states[1].type);
    EXPECT_EQ(MOJOSHADER_BLEND_SRCALPHA, blended.states[1].value.valuesBM[0]);
    EXPECT_EQ(MOJOSHADER_RS_DESTBLEND, blended.states[2].type);
    EXPECT_EQ(MOJOSHADER_BLEND_INVSRCALPHA, blended.states[2].value.valuesBM[0]);
    EXPECT_EQ(MOJOSHADER_RS_ZWRITEENABLE, blended.states[3].type);
    EXPECT_STREQ("FixedFunction", fx->techniques[2].name);
    // Every shader a pass sets, handed over as the code it is.
    EXPECT_EQ((std::vector<int>{MOJOSHADER_TYPE_VERTEX, MOJOSHADER_TYPE_PIXEL, MOJOSHADER_TYPE_VERTEX,
                                MOJOSHADER_TYPE_PIXEL, MOJOSHADER_TYPE_VERTEX, MOJOSHADER_TYPE_PIXEL}),
              MojoShaders::s_compiled);
    MOJOSHADER_deleteEffect(fx);
}

// The struct counts as one parameter, and its members are found in its type. Their order is that
// of the declaration: dir, m, colour, steps, so index 1 is the 4x4 matrix and index 2 the array of
// two colours.
TEST(D3DXEffectBinary, AnotherReaderFindsStructMembers)
{
    const std::vector<uint8_t> binary = Compile(kStructParameterSource);
    ASSERT_FALSE(binary.empty());
    MOJOSHADER_effect* fx = MojoRead(binary);
    ASSERT_NE(nullptr, fx);
    ASSERT_EQ(0, fx->error_count) << fx->errors[0].error;
    ASSERT_EQ(1, fx->param_count);
    const MOJOSHADER_symbolTypeInfo& type = fx->params[0].value.type;
    EXPECT_EQ(MOJOSHADER_SYMCLASS_STRUCT, type.parameter_class);
    ASSERT_EQ(4u, type.member_count);
    EXPECT_STREQ("colour", type.members[2].name);
    EXPECT_EQ(2u, type.members[2].info.elements);
    EXPECT_EQ(4u, type.members[1].info.rows);
    MOJOSHADER_deleteEffect(fx);
}

TEST(D3DXEffectBinary, AnotherReaderFindsShaderParameters)
{
    const std::vector<uint8_t> binary = Compile(kShaderParameterSource);
    ASSERT_FALSE(binary.empty());
    MOJOSHADER_effect* fx = MojoRead(binary);
    ASSERT_NE(nullptr, fx);
    ASSERT_EQ(0, fx->error_count) << fx->errors[0].error;
    ASSERT_EQ(4, fx->param_count);
    EXPECT_STREQ("g_Vertex", fx->params[1].value.name);
    EXPECT_EQ(MOJOSHADER_SYMTYPE_VERTEXSHADER, fx->params[1].value.type.parameter_type);
    EXPECT_EQ(MOJOSHADER_SYMTYPE_PIXELSHADER, fx->params[2].value.type.parameter_type);
    // The two parameters' code, then each pass's shaders.
    EXPECT_EQ((std::vector<int>{MOJOSHADER_TYPE_VERTEX, MOJOSHADER_TYPE_PIXEL, MOJOSHADER_TYPE_VERTEX,
                                MOJOSHADER_TYPE_PIXEL, MOJOSHADER_TYPE_VERTEX, MOJOSHADER_TYPE_PIXEL}),
              MojoShaders::s_compiled);
    MOJOSHADER_deleteEffect(fx);
}

// Cut short or with a byte changed anywhere, a compiled effect either reads or is refused with
// "compiled effect: ...": no crash, no read outside the bytes.
// Expressions keep the layout of the file: MojoShader's reader takes the effect with them as
// it takes the one with the references they replace, state for state.
TEST(D3DXEffectBinary, AnotherReaderTakesExpressionStates)
{
    // One list of numbers for each form of the effect: the state types of the pass, followed by
    // the number of states of the sampler. A failed ASSERT leaves the test, so both lists are
    // there when they are compared after the loop.
    std::vector<std::vector<unsigned>> states;
    for (const std::vector<uint8_t>& binary : {Compile(kExpressionSource), ExpressionEffect(kExprTwice, kExprLess)})
    {
        MOJOSHADER_effect* fx = MojoRead(binary);
        ASSERT_NE(nullptr, fx);
        ASSERT_EQ(0, fx->error_count) << fx->errors[0].error;
        ASSERT_EQ(1, fx->technique_count);
        ASSERT_EQ(4, fx->param_count);
        ASSERT_EQ(1u, fx->techniques[0].pass_count);
        const MOJOSHADER_effectPass& pass = fx->techniques[0].passes[0];
        std::vector<unsigned> types;
        for (unsigned i = 0; i < pass.state_count; ++i)
            types.push_back(static_cast<unsigned>(pass.states[i].type));
        // Parameter 3 is g_Sampler, with Texture, MipMapLodBias and MinFilter. The count shows
        // that replacing the reference to g_Bias did not make the reader lose its place among the
        // sampler's states.
        types.push_back(fx->params[3].value.value_count); // the sampler's states
        states.push_back(types);
        MOJOSHADER_deleteEffect(fx);
    }
    EXPECT_EQ(
        (std::vector<unsigned>{MOJOSHADER_RS_ALPHATESTENABLE, MOJOSHADER_RS_ALPHAREF, MOJOSHADER_RS_PIXELSHADER, 3}),
        states[0]);
    EXPECT_EQ(states[0], states[1]);
}

// The fixed-function states, the shader constants and Sampler[n] of a pass, in the compiled form.
constexpr char kPassStateSource[] = R"(
float4 g_Diffuse = {0.5, 0.25, 1, 1};
float4x4 g_World = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
float4 g_Consts[2] = {1, 2, 3, 4, 5, 6, 7, 8};
texture g_Tex;
sampler2D g_S = sampler_state { Texture = <g_Tex>; MinFilter = Point; AddressV = Clamp; };
technique T { pass P {
    NPatchMode = 2.5;
    FVF = 322;
    ProjectionTransform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
    ViewTransform = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    WorldTransform[2] = <g_World>;
    TextureTransform[1] = {0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1, 0, 0.25, 0.25, 0, 1};
    MaterialAmbient = {0.1, 0.2, 0.3, 1};
    MaterialPower = 8;
    LightType[1] = Spot;
    LightDiffuse[1] = <g_Diffuse>;
    LightDirection[1] = {0, -1, 0};
    LightRange[1] = 100;
    LightPhi[1] = 0.5;
    LightEnable[1] = true;
    VertexShaderConstantF[10] = {1, 2, 3, 4, 5};
    VertexShaderConstant4[20] = <g_World>;
    VertexShaderConstantI[1] = {3, 0, 1, 0};
    PixelShaderConstantB[2] = {1, 0, 1};
    PixelShaderConstant[4] = <g_Consts>;
    Sampler[2] = <g_S>;
    ClipPlane[0] = {0, 1, 0, -2};
} }
)";

// What a pass leaves on the device of the states above, a line each.
std::vector<std::string> PassDeviceState(const void* data, size_t size)
{
    // Each call makes a device of its own, so a state left behind by the source run cannot stand
    // in for one that the binary run failed to set. No state manager is used here: the states go
    // to the device and are read back from it.
    IDirect3DDevice9* device = D3D9CreateNullDevice(BinaryTestParams());
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    EXPECT_EQ(D3D_OK,
              D3DXCreateEffect(device, data, static_cast<UINT>(size), nullptr, nullptr, 0, nullptr, &effect, &errors))
        << BufferText(errors);
    std::vector<std::string> out;
    if (!effect)
    {
        device->Release();
        return out;
    }
    UINT passes = 0;
    effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
    // The states are read while the pass is open, so that EndPass and End have no say in what is
    // found.
    effect->BeginPass(0);
    // Adds a line with a label and n floats to the result. The floats go through std::to_string,
    // which writes six decimals, so 2.5 appears as 2.500000 and the lines compared by hand in the
    // test have to match that.
    auto numbers = [&](const char* what, const float* f, size_t n) {
        std::string line = what;
        for (size_t i = 0; i < n; ++i)
            line += " " + std::to_string(f[i]);
        out.push_back(line);
    };
    out.push_back("NPatchMode " + std::to_string(device->GetNPatchMode()));
    DWORD fvf = 0, filter = 0, address = 0;
    device->GetFVF(&fvf);
    out.push_back("FVF " + std::to_string(fvf));
    // These are the four transforms the pass sets. The indices in the source turn into state
    // numbers: WorldTransform[2] is D3DTS_WORLDMATRIX(2), and TextureTransform[1] is the one after
    // D3DTS_TEXTURE0.
    for (const D3DTRANSFORMSTATETYPE t :
         {D3DTS_PROJECTION, D3DTS_VIEW, D3DTS_WORLDMATRIX(2), static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + 1)})
    {
        D3DMATRIX m{};
        device->GetTransform(t, &m);
        numbers(("transform " + std::to_string(t)).c_str(), &m.m[0][0], 16);
    }
    D3DMATERIAL9 material{};
    device->GetMaterial(&material);
    numbers("material ambient", &material.Ambient.r, 4);
    numbers("material power", &material.Power, 1);
    D3DLIGHT9 light{};
    BOOL on = FALSE;
    device->GetLight(1, &light);
    device->GetLightEnable(1, &on);
    out.push_back("light type " + std::to_string(light.Type) + " on " + std::to_string(on != 0));
    numbers("light diffuse", &light.Diffuse.r, 4);
    numbers("light direction", &light.Direction.x, 3);
    numbers("light range", &light.Range, 1);
    numbers("light phi", &light.Phi, 1);
    float f[16] = {};
    // VertexShaderConstantF[10] is given five values, which fill c10 and reach into c11, so two
    // registers are read to see where the fifth one went.
    device->GetVertexShaderConstantF(10, f, 2);
    numbers("vs c10", f, 8);
    device->GetVertexShaderConstantF(20, f, 4);
    numbers("vs c20", f, 16);
    int i[4] = {};
    device->GetVertexShaderConstantI(1, i, 1);
    out.push_back("vs i1 " + std::to_string(i[0]) + " " + std::to_string(i[1]) + " " + std::to_string(i[2]));
    BOOL b[3] = {};
    // PixelShaderConstantB[2] sets three flags starting at b2. They are written without spaces, so
    // {1, 0, 1} gives "ps b2 101".
    device->GetPixelShaderConstantB(2, b, 3);
    out.push_back("ps b2 " + std::to_string(b[0]) + std::to_string(b[1]) + std::to_string(b[2]));
    device->GetPixelShaderConstantF(4, f, 2);
    numbers("ps c4", f, 8);
    // Sampler[2] = <g_S> puts the sampler's states on stage 2. Point is filter 1 and Clamp is
    // address mode 3, which gives "sampler 2 1 3".
    device->GetSamplerState(2, D3DSAMP_MINFILTER, &filter);
    device->GetSamplerState(2, D3DSAMP_ADDRESSV, &address);
    out.push_back("sampler 2 " + std::to_string(filter) + " " + std::to_string(address));
    float plane[4] = {};
    device->GetClipPlane(0, plane);
    numbers("clip plane 0", plane, 4);
    effect->EndPass();
    effect->End();
    effect->Release();
    device->Release();
    return out;
}

TEST(D3DXEffectBinary, FixedFunctionConstantAndSamplerStatesKeepTheirValuesInTheCompiledForm)
{
    const std::string source = kPassStateSource;
    const std::vector<uint8_t> binary = Compile(source);
    // A state without a number in the compiled form would leave Compile with nothing to return,
    // and the test stops here.
    ASSERT_GT(binary.size(), 8u) << "every state of the pass has its number";
    const std::vector<std::string> fromSource = PassDeviceState(source.data(), source.size());
    EXPECT_EQ(fromSource, PassDeviceState(binary.data(), binary.size()));
    // A few lines worked out from the source. Comparing the two forms alone would also pass if
    // both lost a state in the same way; these lines would then be missing.
    const std::vector<std::string> some = {"NPatchMode 2.500000", "FVF 322",
                                           "vs i1 3 0 1",         "ps b2 101",
                                           "sampler 2 1 3",       "clip plane 0 0.000000 1.000000 0.000000 -2.000000"};
    for (const std::string& line : some)
        EXPECT_NE(std::find(fromSource.begin(), fromSource.end(), line), fromSource.end()) << line;
    // Read and written again, the same bytes.
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffectCompiler(binary.data(), static_cast<UINT>(binary.size()), nullptr, nullptr, 0,
                                               &compiler, &errors))
        << BufferText(errors);
    ID3DXBuffer* again = nullptr;
    ASSERT_EQ(D3D_OK, compiler->CompileEffect(0, &again, nullptr));
    ASSERT_EQ(binary.size(), again->GetBufferSize());
    EXPECT_EQ(0, std::memcmp(binary.data(), again->GetBufferPointer(), binary.size()));
    again->Release();
    compiler->Release();
    // MojoShader's reader of the format finds every state under its number in the table.
    MOJOSHADER_effect* fx = MojoRead(binary);
    ASSERT_NE(nullptr, fx);
    ASSERT_EQ(0, fx->error_count) << fx->errors[0].error;
    ASSERT_EQ(1, fx->technique_count);
    const MOJOSHADER_effectPass& pass = fx->techniques[0].passes[0];
    std::vector<unsigned> types;
    for (unsigned k = 0; k < pass.state_count; ++k)
        types.push_back(static_cast<unsigned>(pass.states[k].type));
    // One number for each of the 21 states, in the order the pass writes them and not sorted: 155
    // (VertexShaderConstant4) comes before 150 (VertexShaderConstantI) because the source has them
    // that way round. An index such as the [2] of WorldTransform is not part of the number.
    const std::vector<unsigned> numbers = {121, 122, 123, 124, 125, 126, 128, 131, 132, 133, 137,
                                           138, 144, 145, 148, 155, 150, 157, 159, 178, 179};
    EXPECT_EQ(numbers, types);
    MOJOSHADER_deleteEffect(fx);
}

// Shader code whose end token the device's walk does not find within the blob: a def whose last
// literal looks like the end token, a comment or an instruction running past the blob. The
// device reads code without its size, so the reader refuses it with a report; code that ends
// where the walk ends is taken.
TEST(D3DXEffectBinary, ShaderCodeTheDeviceWouldReadPastIsRefused)
{
    constexpr char source[] = R"(
float4 VMain(float4 p : POSITION) : POSITION { return p; }
technique T { pass P { VertexShader = compile vs_2_0 VMain(); } }
)";
    const std::vector<uint8_t> clean = Compile(source);
    ASSERT_FALSE(clean.empty());
    // Puts a word together from its bytes, low byte first, so neither alignment nor the byte order
    // of the machine matters. The bytes are widened before the shift, which keeps the top one out
    // of the sign bit of an int.
    auto word = [&](size_t at) {
        return uint32_t(clean[at]) | uint32_t(clean[at + 1]) << 8 | uint32_t(clean[at + 2]) << 16 |
               uint32_t(clean[at + 3]) << 24;
    };
    // The shader code starts with its version token and has its length in bytes in the word before
    // it. Asking for a length that is a multiple of 4 and fits in the remaining bytes keeps a
    // chance match of the token from being taken. The search starts at 4 so that there is a word
    // before, and 0 means not found.
    size_t code = 0;
    for (size_t at = 4; at + 4 <= clean.size() && !code; at += 4)
        if (word(at) == 0xFFFE0200u && word(at - 4) % 4 == 0 && word(at - 4) <= clean.size() - at)
            code = at;
    ASSERT_NE(0u, code);
    const uint32_t length = word(code - 4);
    // Builds the effect again around other shader code: the bytes up to the length word, the new
    // length, the new words, and then what followed the old code. Seven words get a length of 28.
    // The length has to match the new code, so that the trouble lies in the tokens and not in the
    // frame around them.
    auto WithCode = [&](const std::vector<uint32_t>& words) {
        std::vector<uint8_t> binary(clean.begin(), clean.begin() + static_cast<std::ptrdiff_t>(code - 4));
        auto put = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                binary.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        put(static_cast<uint32_t>(4 * words.size()));
        for (uint32_t w : words)
            put(w);
        binary.insert(binary.end(), clean.begin() + static_cast<std::ptrdiff_t>(code + length), clean.end());
        return binary;
    };
    struct Case
    {
        const char* name;
        std::vector<uint32_t> words;
        bool taken;
    };
    // Instructions in 1.x code do not carry their length, so a walk must know it for each
    // operation. 0x51 (def) takes five words, which makes the last 0x0000FFFF a literal and leaves
    // no end token. In the second case the comment token 0x0002FFFE claims two words where one is
    // left, and so covers the end token. The third ends in a real end token and must be accepted,
    // which shows that the check does not refuse 1.x code as such.
    const Case cases[] = {
        {"def ending the blob with an end-token literal", {0xFFFE0101, 0x51, 0xA00F0000, 0, 0, 0, 0x0000FFFF}, false},
        {"1.x comment over the end token", {0xFFFE0101, 0x1, 0xC00F0000, 0x90E40000, 0x0002FFFE, 0x0000FFFF}, false},
        {"1.x instruction then a real end", {0xFFFE0101, 0x1, 0xC00F0000, 0x90E40000, 0x0000FFFF}, true},
    };
    IDirect3DDevice9* device = D3D9CreateNullDevice(BinaryTestParams());
    ASSERT_NE(nullptr, device);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> binary = WithCode(c.words);
        ID3DXEffect* effect = nullptr;
        ID3DXBuffer* errors = nullptr;
        const HRESULT hr = D3DXCreateEffect(device, binary.data(), static_cast<UINT>(binary.size()), nullptr, nullptr,
                                            0, nullptr, &effect, &errors);
        const std::string why = BufferText(errors);
        if (c.taken)
        {
            EXPECT_EQ(D3D_OK, hr) << why;
        }
        else
        {
            EXPECT_EQ(D3DXERR_INVALIDDATA, hr);
            EXPECT_NE(std::string::npos, why.find("tokens do not end within it")) << why;
        }
        if (effect)
        {
            // An accepted effect is also run, so that the device really gets the shader and walks
            // its code to the end token.
            UINT passes = 0;
            if (SUCCEEDED(effect->Begin(&passes, 0)))
            {
                for (UINT p = 0; p < passes; ++p)
                    if (SUCCEEDED(effect->BeginPass(p)))
                        effect->EndPass();
                effect->End();
            }
            effect->Release();
        }
    }
    device->Release();
}

// A shader's constant table whose records lead outside it. The translator takes a struct's member
// records where its type says without checking (and only the low half of that offset): a
// damaged file made it read far past the code. The reader refuses such code with a report, as
// it does a table whose constants or types lie outside it or whose struct holds itself (the
// walk of which would not end); the sound table is taken.
TEST(D3DXEffectBinary, ShaderConstantTablesLeadingOutsideThemselvesAreRefused)
{
    const std::vector<uint8_t> clean = Compile(kStructParameterSource);
    ASSERT_FALSE(clean.empty());
    // Reads a word, low byte first, from any byte position. The lambda after it writes one in the
    // same order, which lets the cases below overwrite single fields of the table.
    auto word = [](const std::vector<uint8_t>& b, size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
    };
    auto put = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    // The vertex shader's table: its first constant is the struct.
    size_t table = 0, size = 0;
    // The table is a comment in the shader code: a comment token, whose low half is 0xFFFE, then
    // the tag, then the table. Testing the token as well as the tag rules out the same word
    // elsewhere. Offsets inside the table count from its own start, the word after the tag.
    for (size_t at = 8; at + 4 <= clean.size() && !table; at += 4)
        if (word(clean, at) == 0x42415443u && (word(clean, at - 4) & 0xFFFF) == 0xFFFE)
        {
            const size_t t = at + 4;
            // The word at 16 is the offset of the constant records, and the word at 12 of a record
            // is the offset of its type. The high half of the word at 8 in a type is its member
            // count, so a value above 0 means that the first constant is a struct.
            const uint32_t type = word(clean, t + word(clean, t + 16) + 12);
            // The comment token holds the length in words, tag included. Taking the tag off and
            // multiplying by 4 gives the size of the table in bytes: a length of 10 gives 36.
            if ((word(clean, t + type + 8) >> 16) != 0)
                table = t, size = 4 * (((word(clean, at - 4) >> 16) & 0x7FFF) - 1);
        }
    ASSERT_NE(0u, table);
    // These are positions in the whole file, each found by following an offset from the table's
    // start: the first constant's record, its type, and the type's list of members. The cases
    // write to fields at these positions.
    const size_t info = table + word(clean, table + 16);
    const size_t type = table + word(clean, info + 12);
    const uint32_t members = word(clean, type + 8) >> 16;
    const size_t list = table + word(clean, type + 12);
    ASSERT_EQ(4u, members);
    struct Case
    {
        const char* name;
        // Changes one field in a copy of the sound file. The functions hold references to the
        // positions found above, so they are used only within this test.
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* report; // null: taken
    };
    // Most cases aim an offset or count just outside. Four member records do not fit into the last
    // 8 bytes, and an offset equal to the size is the first one past the end. The offset of all
    // ones also catches a check that adds before it compares, since the sum would wrap around.
    // Giving the first member the struct's own type makes a loop, which is stopped by the depth
    // limit and not by a bound.
    const Case cases[] = {
        {"sound", [](std::vector<uint8_t>&) {}, nullptr},
        {"member records past the table", [&](std::vector<uint8_t>& b) { put(b, type + 12, uint32_t(size - 8)); },
         "struct members lie outside it"},
        {"member records at an offset of all ones", [&](std::vector<uint8_t>& b) { put(b, type + 12, 0xFFFFFFFFu); },
         "struct members lie outside it"},
        {"a member of the struct's own type",
         [&](std::vector<uint8_t>& b) { put(b, list + 4, uint32_t(type - table)); },
         "struct types nest deeper than 300"},
        {"a constant's type past the table", [&](std::vector<uint8_t>& b) { put(b, info + 12, uint32_t(size)); },
         "types lie outside it"},
        {"more constants than the table holds", [&](std::vector<uint8_t>& b) { put(b, table + 12, 0x10000); },
         "constants lie outside it"},
    };
    IDirect3DDevice9* device = D3D9CreateNullDevice(BinaryTestParams());
    ASSERT_NE(nullptr, device);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps the damage of one from showing up in the next. The
        // first case changes nothing and shows that the table is accepted as it is.
        std::vector<uint8_t> binary = clean;
        c.damage(binary);
        ID3DXEffect* effect = nullptr;
        ID3DXBuffer* errors = nullptr;
        const HRESULT hr = D3DXCreateEffect(device, binary.data(), static_cast<UINT>(binary.size()), nullptr, nullptr,
                                            0, nullptr, &effect, &errors);
        const std::string why = BufferText(errors);
        if (!c.report)
        {
            EXPECT_EQ(D3D_OK, hr) << why;
        }
        else
        {
            EXPECT_EQ(D3DXERR_INVALIDDATA, hr);
            EXPECT_NE(std::string::npos, why.find(std::string("shader code with a constant table whose ") + c.report))
                << why;
        }
        if (effect)
            effect->Release();
    }
    device->Release();
}

TEST(D3DXEffectBinary, DamagedFilesAreRefusedWithAReport)
{
    const std::vector<uint8_t> binary = Compile(BinarySource());
    ASSERT_FALSE(binary.empty());
    // Reads the bytes without a device and returns the result, with the report in why. Where the
    // reader accepts them, the effect is also described in full, so that a wrong count or offset
    // it let through would be followed here. The description is not compared with anything,
    // because a changed byte may rightly change it.
    auto Read = [](const std::vector<uint8_t>& bytes, std::string& why) {
        ID3DXEffectCompiler* compiler = nullptr;
        ID3DXBuffer* errors = nullptr;
        const HRESULT hr = D3DXCreateEffectCompiler(bytes.data(), static_cast<UINT>(bytes.size()), nullptr, nullptr, 0,
                                                    &compiler, &errors);
        why = BufferText(errors);
        if (compiler)
        {
            std::vector<std::string> described = Describe(compiler);
            compiler->Release();
        }
        return hr;
    };
    std::string why;
    // Steps of 3 move the cut through all four positions within a word: 4, 7, 10 and 13 leave 0,
    // 3, 2 and 1 bytes over. A shortened file has to be refused at each of these lengths, even if
    // only the last bytes are missing.
    for (size_t cut = 4; cut < binary.size(); cut += 3)
    {
        std::vector<uint8_t> shorter(binary.begin(), binary.begin() + static_cast<std::ptrdiff_t>(cut));
        ASSERT_EQ(D3DXERR_INVALIDDATA, Read(shorter, why)) << cut;
        EXPECT_NE(std::string::npos, why.find("compiled effect: ")) << cut << ": " << why;
    }
    int refused = 0;
    // Each byte after the first word gets two values in turn. In the top byte of a word, 0xFF
    // makes the number negative when it is read as signed, while 0x7F keeps it positive and very
    // large, so one may pass a check that stops the other.
    for (size_t at = 4; at < binary.size(); ++at)
        for (uint8_t v : {uint8_t(0xFF), uint8_t(0x7F)})
        {
            std::vector<uint8_t> changed = binary;
            changed[at] = v;
            // Reading without complaint is a good outcome too, since many bytes are plain values,
            // names or already equal to the new one. A refusal has to come with a report, and the
            // count at the end makes sure that some of the changes were refused.
            if (Read(changed, why) != D3D_OK)
            {
                ++refused;
                EXPECT_NE(std::string::npos, why.find("compiled effect: ")) << at << ": " << why;
            }
        }
    EXPECT_GT(refused, 0);
}

} // namespace
