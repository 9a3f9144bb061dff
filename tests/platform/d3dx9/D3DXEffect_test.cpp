// Effects: reflection of parameters, annotations, techniques and passes; values and their
// conversions; what a pass sends, through a state manager and on the device; validation on
// lower shader versions; errors with their positions; includes through a handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3d9/D3D9TestDirect3D.h"
#include "EffectTestSupport.h"
#include "platform/d3dx9/D3DXEffect.h"
#include "support/TempDir.h"

namespace
{

// Checks effects built from source text, mostly on a null device that logs the calls made on it.
// The fixture gives its tests a device and one effect from a shared source; the free-standing
// tests make their own. The tests set parameters, open a technique with Begin and a pass with
// BeginPass, send later changes with CommitChanges, and close with EndPass and then End. What was
// sent is read from a recording state manager, the device's call log or the device's getters.
// ReadConstant and WriteConstant turn one shader register of any file into floats, so tables of
// registers can be filled and compared in a loop.
D3DPRESENT_PARAMETERS EffectTestParams()
{
    // Fields not set below stay zero through the empty braces.
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 64;
    pp.BackBufferHeight = 64;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.Windowed = TRUE;
    return pp;
}

// Holds one device and one effect per test. gtest builds a new fixture object for each test, so
// values set on the effect in one test do not reach the next.
class D3DXEffectTest : public ::testing::Test
{
protected:
    IDirect3DDevice9* device = nullptr;
    // Stays null when creation fails, which TearDown allows for.
    ID3DXEffect* effect = nullptr;

    void SetUp() override
    {
        device = D3D9CreateNullDevice(EffectTestParams());
        ID3DXBuffer* errors = nullptr;
        // The size leaves out the literal's closing zero, so the compiler sees just the text. A
        // fatal failure here makes gtest skip the test body, so tests may use the effect without a
        // check of their own.
        ASSERT_EQ(D3D_OK, D3DXCreateEffect(device, kEffectSource, sizeof(kEffectSource) - 1, nullptr, nullptr, 0,
                                           nullptr, &effect, &errors))
            << BufferText(errors);
        // A source that compiles without messages leaves the error buffer pointer null, not an
        // empty buffer.
        EXPECT_EQ(nullptr, errors);
    }
    void TearDown() override
    {
        // gtest runs TearDown even after a fatal failure in SetUp, when there may be no effect to
        // release. The effect goes first because it was made on the device.
        if (effect)
            effect->Release();
        device->Release();
    }
    // Looks the parameter up at the top level (null parent) and returns its description by value.
    // It uses EXPECT because gtest's fatal ASSERT macros do not work in a function that returns a
    // value; on a failed lookup the caller gets the zeroed description and its own checks report
    // the rest.
    D3DXPARAMETER_DESC Desc(const char* name)
    {
        D3DXPARAMETER_DESC d{};
        EXPECT_EQ(D3D_OK, effect->GetParameterDesc(effect->GetParameterByName(nullptr, name), &d)) << name;
        return d;
    }
};

TEST_F(D3DXEffectTest, ParametersDescribeThemselves)
{
    D3DXEFFECT_DESC fx{};
    ASSERT_EQ(D3D_OK, effect->GetDesc(&fx));
    // The table below covers nine of the ten parameters.
    EXPECT_EQ(10u, fx.Parameters) << "every global but the static one";
    EXPECT_EQ(3u, fx.Techniques);

    struct SCase
    {
        const char* name;
        D3DXPARAMETER_CLASS cls;
        D3DXPARAMETER_TYPE type;
        // For numeric parameters bytes is 4 x rows x columns, times the elements of an array:
        // g_Palette gives 4 x 1 x 4 x 3 = 48. A parameter that is not an array reports 0 elements,
        // not 1. Strings, textures and samplers report one row, one column and 4 bytes.
        UINT rows, cols, elements, annotations, bytes;
        // Null means the row does not check the semantic.
        const char* semantic;
    };
    const SCase cases[] = {
        {"g_WorldViewProj", D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 0, 1, 64, "WORLDVIEWPROJECTION"},
        {"g_Tint", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 3, 0, 0, 12, nullptr},
        {"g_AlphaRef", D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 0, 4, 4, nullptr},
        {"g_Palette", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 3, 0, 48, nullptr},
        {"g_UseTint", D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, 0, 0, 4, nullptr},
        {"g_Count", D3DXPC_SCALAR, D3DXPT_INT, 1, 1, 0, 0, 4, nullptr},
        {"g_Description", D3DXPC_OBJECT, D3DXPT_STRING, 1, 1, 0, 0, 4, nullptr},
        {"g_BaseTexture", D3DXPC_OBJECT, D3DXPT_TEXTURE, 1, 1, 0, 1, 4, nullptr},
        {"g_BaseSampler", D3DXPC_OBJECT, D3DXPT_SAMPLER2D, 1, 1, 0, 0, 4, nullptr},
    };
    for (const SCase& c : cases)
    {
        D3DXPARAMETER_DESC d = Desc(c.name);
        EXPECT_STREQ(c.name, d.Name);
        EXPECT_EQ(c.cls, d.Class) << c.name;
        EXPECT_EQ(c.type, d.Type) << c.name;
        EXPECT_EQ(c.rows, d.Rows) << c.name;
        EXPECT_EQ(c.cols, d.Columns) << c.name;
        EXPECT_EQ(c.elements, d.Elements) << c.name;
        EXPECT_EQ(c.annotations, d.Annotations) << c.name;
        EXPECT_EQ(c.bytes, d.Bytes) << c.name;
        // EXPECT_STREQ is reached only for rows that name a semantic; of the table's rows that is
        // g_WorldViewProj.
        if (c.semantic)
        {
            EXPECT_STREQ(c.semantic, d.Semantic) << c.name;
        }
    }
    EXPECT_EQ(nullptr, effect->GetParameterByName(nullptr, "g_Hidden"));
    // The semantic is looked up in lower case though it was declared in capitals, so the search
    // must ignore case and give the same handle as the search by name.
    EXPECT_EQ(effect->GetParameterByName(nullptr, "g_WorldViewProj"),
              effect->GetParameterBySemantic(nullptr, "worldviewprojection"));

    // Elements of an array share its values.
    D3DXHANDLE palette = effect->GetParameterByName(nullptr, "g_Palette");
    // Element handles count from 0, so index 1 is the second of three.
    D3DXHANDLE second = effect->GetParameterElement(palette, 1);
    ASSERT_NE(nullptr, second);
    // Index 3 is one past the last element of a three-element array and gives a null handle.
    EXPECT_EQ(nullptr, effect->GetParameterElement(palette, 3));
    D3DXVECTOR4 v{1, 2, 3, 4};
    ASSERT_EQ(D3D_OK, effect->SetVector(second, &v));
    // Reads the whole array after a write to its middle element: all[1] is {1, 2, 3, 4}, so its z
    // is 3, while all[0] still holds its starting 0.
    D3DXVECTOR4 all[3];
    ASSERT_EQ(D3D_OK, effect->GetVectorArray(palette, all, 3));
    EXPECT_EQ(0.0f, all[0].x);
    EXPECT_EQ(3.0f, all[1].z);
}

TEST_F(D3DXEffectTest, AnnotationsTechniquesAndPasses)
{
    D3DXHANDLE alphaRef = effect->GetParameterByName(nullptr, "g_AlphaRef");
    // These start at values the annotations do not hold, so a getter that left its output alone
    // would fail the comparison.
    float f = 0;
    INT i = 0;
    BOOL b = FALSE;
    // Annotations are read with the same typed getters as parameters, through a handle found from
    // the parameter that owns them.
    EXPECT_EQ(D3D_OK, effect->GetFloat(effect->GetAnnotationByName(alphaRef, "UIMax"), &f));
    EXPECT_EQ(255.0f, f);
    EXPECT_EQ(D3D_OK, effect->GetInt(effect->GetAnnotationByName(alphaRef, "Steps"), &i));
    EXPECT_EQ(16, i);
    EXPECT_EQ(D3D_OK, effect->GetBool(effect->GetAnnotationByName(alphaRef, "Hidden"), &b));
    EXPECT_TRUE(b);
    // Annotation handles work for reading but a set through one is refused with an error.
    EXPECT_EQ(D3DERR_INVALIDCALL, effect->SetFloat(effect->GetAnnotation(alphaRef, 0), 1.0f)) << "read only";
    const char* text = nullptr;
    EXPECT_EQ(D3D_OK,
              effect->GetString(effect->GetAnnotation(effect->GetParameterByName(nullptr, "g_BaseTexture"), 0), &text));
    EXPECT_STREQ("base.dds", text);
    // D3DXHANDLE is itself a const char pointer, so a plain string can stand where a handle is
    // expected. Many calls in later tests lean on this.
    EXPECT_EQ(D3D_OK, effect->GetString("g_Description", &text)) << "a name serves as a handle";
    EXPECT_STREQ("two passes", text);

    D3DXHANDLE standard = effect->GetTechniqueByName("Standard");
    // Techniques are indexed from 0 in the effect, and the handle found by index equals the one
    // found by name, so handles can be compared directly.
    ASSERT_EQ(effect->GetTechnique(0), standard);
    D3DXTECHNIQUE_DESC td{};
    ASSERT_EQ(D3D_OK, effect->GetTechniqueDesc(standard, &td));
    EXPECT_STREQ("Standard", td.Name);
    EXPECT_EQ(2u, td.Passes);
    EXPECT_EQ(2u, td.Annotations);
    EXPECT_EQ(D3D_OK, effect->GetString(effect->GetAnnotationByName(standard, "Group"), &text));
    EXPECT_STREQ("world", text);

    // Passes are found within their technique, so the technique's handle is the parent for both
    // lookups.
    D3DXHANDLE opaque = effect->GetPass(standard, 0);
    EXPECT_EQ(opaque, effect->GetPassByName(standard, "Opaque"));
    D3DXPASS_DESC pd{};
    ASSERT_EQ(D3D_OK, effect->GetPassDesc(opaque, &pd));
    EXPECT_STREQ("Opaque", pd.Name);
    EXPECT_EQ(1u, pd.Annotations);
    // These two must hold before the version checks, which read through the pointers.
    ASSERT_NE(nullptr, pd.pVertexShaderFunction);
    ASSERT_NE(nullptr, pd.pPixelShaderFunction);
    // The high word of a version token names the kind, 0xFFFE for vertex and 0xFFFF for pixel
    // shaders. The low word holds major and minor, so 0x0200 is 2.0.
    EXPECT_EQ(0xFFFE0200u, D3DXGetShaderVersion(pd.pVertexShaderFunction));
    EXPECT_EQ(0xFFFF0200u, D3DXGetShaderVersion(pd.pPixelShaderFunction));
    EXPECT_EQ(D3D_OK, effect->GetFloat(effect->GetAnnotation(opaque, 0), &f));
    EXPECT_EQ(1.5f, f);

    // Both passes compile VMain for vs_2_0 once.
    D3DXPASS_DESC blended{};
    ASSERT_EQ(D3D_OK, effect->GetPassDesc(effect->GetPass(standard, 1), &blended));
    // Compares addresses, not code: two separate compilations with equal bytes would still fail
    // here.
    EXPECT_EQ(pd.pVertexShaderFunction, blended.pVertexShaderFunction);

    // The third technique has a pass without shaders; its description gives null function pointers
    // rather than empty code.
    D3DXPASS_DESC fixed{};
    ASSERT_EQ(D3D_OK, effect->GetPassDesc(effect->GetPass(effect->GetTechnique(2), 0), &fixed));
    EXPECT_EQ(nullptr, fixed.pVertexShaderFunction);
    EXPECT_EQ(nullptr, fixed.pPixelShaderFunction);
}

TEST_F(D3DXEffectTest, ValuesConvertAsTheyAreSetAndRead)
{
    float f = 0;
    INT i = 0;
    // Starts TRUE so that reading back FALSE below proves the getter wrote it.
    BOOL b = TRUE;
    EXPECT_EQ(D3D_OK, effect->GetFloat("g_AlphaRef", &f));
    EXPECT_EQ(128.0f, f) << "initial value";
    D3DXVECTOR4 tint{};
    EXPECT_EQ(D3D_OK, effect->GetVector("g_Tint", &tint));
    EXPECT_EQ(0.25f, tint.y);
    // g_Tint has three columns while GetVector fills four floats, so the last one has to be filled
    // by the effect.
    EXPECT_EQ(0.0f, tint.w) << "a float3 reads 0 past its columns";

    // A float set on a bool parameter becomes its truth value, so 0 turns it off.
    EXPECT_EQ(D3D_OK, effect->SetFloat("g_UseTint", 0.0f));
    EXPECT_EQ(D3D_OK, effect->GetBool("g_UseTint", &b));
    EXPECT_FALSE(b);
    // A float set on an int parameter drops its fraction: 7.75 is stored as 7, not rounded to 8.
    EXPECT_EQ(D3D_OK, effect->SetFloat("g_Count", 7.75f));
    EXPECT_EQ(D3D_OK, effect->GetInt("g_Count", &i));
    EXPECT_EQ(7, i);
    // The other direction: an int set on a float parameter is converted to 3.0 and not copied bit
    // for bit.
    EXPECT_EQ(D3D_OK, effect->SetInt("g_AlphaRef", 3));
    EXPECT_EQ(D3D_OK, effect->GetFloat("g_AlphaRef", &f));
    EXPECT_EQ(3.0f, f);

    // Each cell is row x 10 + column, so a value tells where it came from: 10 is row 1, column 0,
    // and 1 is row 0, column 1.
    D3DXMATRIX m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.m[r][c] = static_cast<float>(r * 10 + c);
    D3DXMATRIX back{};
    // Setting the transpose and reading plainly swaps rows and columns once, so cell [0][1] reads
    // the 10 that was at [1][0].
    ASSERT_EQ(D3D_OK, effect->SetMatrixTranspose("g_WorldViewProj", &m));
    ASSERT_EQ(D3D_OK, effect->GetMatrix("g_WorldViewProj", &back));
    EXPECT_EQ(10.0f, back.m[0][1]);
    EXPECT_EQ(1.0f, back.m[1][0]);
    // Reading the transpose swaps a second time and gives back the matrix as it was passed in.
    ASSERT_EQ(D3D_OK, effect->GetMatrixTranspose("g_WorldViewProj", &back));
    EXPECT_EQ(1.0f, back.m[0][1]);

    // An unknown name is refused at the call.
    EXPECT_EQ(D3DERR_INVALIDCALL, effect->SetFloat("g_Missing", 1.0f));
    // A number does not convert to a texture.
    EXPECT_EQ(D3DERR_INVALIDCALL, effect->SetFloat("g_BaseTexture", 1.0f));
    // The matrix is 64 bytes and g_Tint holds 12. The call fails rather than cutting the data to
    // fit.
    EXPECT_EQ(D3DERR_INVALIDCALL, effect->SetValue("g_Tint", &m, sizeof(m))) << "more bytes than it holds";
}

TEST_F(D3DXEffectTest, APassSendsItsStatesShadersAndConstantsThroughTheStateManager)
{
    // Lives on the stack, so the effect has to let go of it before this test returns; the fixture
    // releases the effect only later, in TearDown.
    RecordingStateManager manager;
    ASSERT_EQ(D3D_OK, effect->SetStateManager(&manager));
    // Cells count 0 to 15 along the rows, which makes the column order in the expected constants
    // visible.
    D3DXMATRIX m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.m[r][c] = static_cast<float>(r * 4 + c);
    ASSERT_EQ(D3D_OK, effect->SetMatrix("g_WorldViewProj", &m));
    // Only the palette's third element is set. It shows up as the last four numbers of the
    // palette's upload, after eight zeros.
    D3DXVECTOR4 red{1, 0, 0, 0.5f};
    ASSERT_EQ(D3D_OK, effect->SetVector(effect->GetParameterElement("g_Palette", 2), &red));

    UINT passes = 0;
    // No technique has been chosen, so Begin takes the first, whose pass count it returns. The
    // three flags together keep it from saving state.
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE |
                                                 D3DXFX_DONOTSAVESAMPLERSTATE));
    EXPECT_EQ(2u, passes);
    ASSERT_EQ(D3D_OK, effect->BeginPass(0));
    // Compared position by position, so the order is part of the check: render states, shaders,
    // vertex constants, pixel constants, then the sampler's texture and states. Column 0 of the
    // matrix is 0, 4, 8, 12, which is what the first register gets. The palette follows the tint
    // at register 1 and fills three registers. Render state 24 carries g_AlphaRef, whose starting
    // value is 128.
    const std::vector<std::string> expected = {
        "SetRenderState(7, 1)", "SetRenderState(22, 3)", "SetRenderState(27, 0)", "SetRenderState(24, 128)",
        "SetRenderState(36, 1093140480)", // 10.5 as its bits
        "SetRenderState(60, 4294901760)", // 0xFFFF0000
        "SetVertexShader(1, 0)", "SetPixelShader(1, 0)",
        // Column-major packing: each register holds a column of the matrix.
        "VF(0: 0 4 8 12 1 5 9 13 2 6 10 14 3 7 11 15)",
        // The pixel shader's table: the tint, the palette (read at an index: whole), the sampler.
        "PF(0: 0.5 0.25 1 0)", "PF(1: 0 0 0 0 0 0 0 0 1 0 0 0.5)", "SetTexture(0, 0)", "SetSamplerState(0, 6, 2)",
        "SetSamplerState(0, 5, 1)", "SetSamplerState(0, 1, 3)",
        "SetSamplerState(0, 8, 3204448256)", // -0.5 as its bits
    };
    // Stops the test before the loop could index past the end of a short log. Calls after the
    // expected ones are allowed.
    ASSERT_GE(manager.calls.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(expected[k], manager.calls[k]) << k;
    // A change on the effect reaches the device at CommitChanges.
    manager.calls.clear();
    // Setting the parameter alone is not enough while a pass is open; the render state that reads
    // it goes out with the commit. The log was emptied first, so call 0 is the commit's first
    // call.
    ASSERT_EQ(D3D_OK, effect->SetFloat("g_AlphaRef", 200.0f));
    ASSERT_EQ(D3D_OK, effect->CommitChanges());
    ASSERT_FALSE(manager.calls.empty());
    EXPECT_EQ("SetRenderState(24, 200)", manager.calls[0]);
    // The refused BeginPass leaves pass 0 open, which is why the EndPass after it still succeeds.
    EXPECT_EQ(D3DERR_INVALIDCALL, effect->BeginPass(1)) << "a pass is still open";
    ASSERT_EQ(D3D_OK, effect->EndPass());

    manager.calls.clear();
    ASSERT_EQ(D3D_OK, effect->BeginPass(1));
    // The second pass sends its own states in a fixed order, starting with render state 27, which
    // the first pass had set to 0.
    EXPECT_EQ("SetRenderState(27, 1)", manager.calls[0]);
    EXPECT_EQ("SetRenderState(19, 5)", manager.calls[1]);
    EXPECT_EQ("SetRenderState(20, 6)", manager.calls[2]);
    EXPECT_EQ("SetRenderState(14, 0)", manager.calls[3]);
    ASSERT_EQ(D3D_OK, effect->EndPass());
    ASSERT_EQ(D3D_OK, effect->End());
    // BeginPass needs an open Begin; after End it is refused even for a valid index.
    EXPECT_EQ(D3DERR_INVALIDCALL, effect->BeginPass(0)) << "outside Begin";

    // The fixed-function technique: stage states and textures by index, no shaders.
    manager.calls.clear();
    // The technique is changed between End and the next Begin, while none is open.
    ASSERT_EQ(D3D_OK, effect->SetTechnique("FixedFunction"));
    // Flags of 0 let Begin save state. The exact comparison below also shows that this saving
    // makes no calls on the state manager.
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, 0));
    ASSERT_EQ(D3D_OK, effect->BeginPass(0));
    // Compares the whole list, so there may be no extra calls. The two shader calls carry 0 where
    // the first technique's carried 1: a pass without shaders still sends both.
    const std::vector<std::string> fixed = {"SetTexture(0, 0)", "SetTextureStageState(0, 1, 4)",
                                            "SetSamplerState(0, 6, 3)", "SetVertexShader(0, 0)",
                                            "SetPixelShader(0, 0)"};
    EXPECT_EQ(fixed, manager.calls);
    // The comparison is done by now, so whatever End sends to restore the device does not disturb
    // it.
    effect->EndPass();
    effect->End();
    // Makes the effect drop its reference. The count of 1 that follows is the test's own, which
    // shows that the effect holds none once the manager goes out of scope.
    effect->SetStateManager(nullptr);
    EXPECT_EQ(1u, manager.refs);
}

// A commit sends the constants and samplers of the parameters set since the pass began or the
// last commit; the pass's start sends them all. After each commit the device holds the values
// of every parameter the pass reads.
TEST_F(D3DXEffectTest, ACommitSendsTheParametersSetSinceTheLastSend)
{
    // A real texture is needed to tell a bound texture from an empty stage in the log.
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
    RecordingStateManager manager;
    ASSERT_EQ(D3D_OK, effect->SetStateManager(&manager));
    // Returns the constant, texture and sampler calls made since it last ran, and empties the log.
    // Render states and shader calls are left out, as this test does not compare them. Searching
    // backwards from position 0 matches only at the start, so it serves as a prefix test.
    auto sent = [&] {
        std::vector<std::string> out;
        for (const std::string& call : manager.calls)
            if (call.rfind("VF(", 0) == 0 || call.rfind("PF(", 0) == 0 || call.rfind("SetTexture(", 0) == 0 ||
                call.rfind("SetSamplerState(", 0) == 0)
                out.push_back(call);
        manager.calls.clear();
        return out;
    };
    // The sampler's block goes out as a whole, so these four follow the texture call even when
    // just the texture changed.
    const std::vector<std::string> samplerStates = {"SetSamplerState(0, 6, 2)", "SetSamplerState(0, 5, 1)",
                                                    "SetSamplerState(0, 1, 3)", "SetSamplerState(0, 8, 3204448256)"};
    // Takes the leading calls by value and appends the sampler's states, so the caller's list is
    // untouched.
    auto withSampler = [&](std::vector<std::string> head) {
        head.insert(head.end(), samplerStates.begin(), samplerStates.end());
        return head;
    };
    D3DXMATRIX m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.m[r][c] = static_cast<float>(r * 4 + c);
    // The tint's fourth number, 9, has no column in a float3. The register therefore shows 0.5 2 4
    // 0.
    const D3DXVECTOR4 tint{0.5f, 2, 4, 9}, colour{1, 2, 3, 4}, unused{7, 7, 7, 7};
    // One change made inside an open pass, and the calls the next commit must then make.
    struct Step
    {
        const char* what;
        // Run just before the commit. The lambdas capture the test's locals by reference, so the
        // steps must not outlive them.
        std::function<void()> set;
        std::vector<std::string> expected;
    };
    // The steps share one open pass and build on each other, so their order matters: the last
    // expects no calls because the commit before it sent everything pending. Setting one palette
    // element sends all twelve floats, since the shader's table holds the array as a unit.
    const std::vector<Step> steps = {
        {"nothing set", [] {}, {}},
        {"the tint", [&] { effect->SetVector("g_Tint", &tint); }, {"PF(0: 0.5 2 4 0)"}},
        {"a palette element: the whole palette",
         [&] { effect->SetVector(effect->GetParameterElement("g_Palette", 2), &colour); },
         {"PF(1: 0 0 0 0 0 0 0 0 1 2 3 4)"}},
        {"the transform",
         [&] { effect->SetMatrix("g_WorldViewProj", &m); },
         {"VF(0: 0 4 8 12 1 5 9 13 2 6 10 14 3 7 11 15)"}},
        {"the texture: the sampler reading it", [&] { effect->SetTexture("g_BaseTexture", texture); },
         withSampler({"SetTexture(0, 1)"})},
        {"a parameter no shader reads", [&] { effect->SetVector("g_Unused", &unused); }, {}},
        {"the same tint again and no texture",
         [&] {
             // The value does not differ from the one already held, yet the commit sends it again:
             // setting a parameter marks it, whether or not its value changed.
             effect->SetVector("g_Tint", &tint);
             effect->SetTexture("g_BaseTexture", nullptr);
         },
         withSampler({"PF(0: 0.5 2 4 0)", "SetTexture(0, 0)"})},
        {"nothing since", [] {}, {}},
    };
    // Set before Begin, so the pass's start sends it and no later commit has to.
    ASSERT_EQ(D3D_OK, effect->SetMatrix("g_WorldViewProj", &m));
    UINT passes = 0;
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, D3DXFX_DONOTSAVESTATE));
    ASSERT_EQ(D3D_OK, effect->BeginPass(0));
    // The start sends every constant and the sampler, including ones still at their initial value,
    // such as the zero palette.
    EXPECT_EQ(withSampler({"VF(0: 0 4 8 12 1 5 9 13 2 6 10 14 3 7 11 15)", "PF(0: 0.5 0.25 1 0)",
                           "PF(1: 0 0 0 0 0 0 0 0 0 0 0 0)", "SetTexture(0, 0)"}),
              sent());
    for (const Step& step : steps)
    {
        // Set, commit, then collect. Because sent() empties the log, each comparison sees just its
        // own step.
        step.set();
        ASSERT_EQ(D3D_OK, effect->CommitChanges());
        EXPECT_EQ(step.expected, sent()) << step.what;
    }
    // The next pass's start sends every one of them again.
    ASSERT_EQ(D3D_OK, effect->EndPass());
    // Nothing was set between the two passes, yet everything goes out once more with the values
    // the steps left: the tint 0.5 2 4, the palette's third element 1 2 3 4, and no texture.
    ASSERT_EQ(D3D_OK, effect->BeginPass(0));
    EXPECT_EQ(withSampler({"VF(0: 0 4 8 12 1 5 9 13 2 6 10 14 3 7 11 15)", "PF(0: 0.5 2 4 0)",
                           "PF(1: 0 0 0 0 0 0 0 0 1 2 3 4)", "SetTexture(0, 0)"}),
              sent());
    effect->EndPass();
    effect->End();
    // From here on the same effect talks to the device directly, and the local manager can safely
    // go out of scope.
    effect->SetStateManager(nullptr);

    // Without a state manager: the device's constants and texture after each commit.
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, D3DXFX_DONOTSAVESTATE));
    ASSERT_EQ(D3D_OK, effect->BeginPass(0));
    // Reads one pixel shader register back from the device as four floats, in a form gtest can
    // compare and print.
    auto pixelRegister = [&](UINT reg) {
        float f[4] = {};
        device->GetPixelShaderConstantF(reg, f, 1);
        return std::vector<float>{f[0], f[1], f[2], f[3]};
    };
    // GetTexture hands out a reference, which is given back at once. The returned pointer is good
    // for comparing; the test's own reference keeps the texture alive meanwhile.
    auto stageTexture = [&] {
        IDirect3DBaseTexture9* bound = nullptr;
        device->GetTexture(0, &bound);
        if (bound)
            bound->Release();
        return bound;
    };
    // Each tint has its 1 in a different place, so a register left over from the round before is
    // noticed.
    const D3DXVECTOR4 tints[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    for (int k = 0; k < 3; ++k)
    {
        effect->SetVector("g_Tint", &tints[k]);
        // Rounds 0 and 2 bind the texture and round 1 clears it, which covers both directions of
        // the change.
        effect->SetTexture("g_BaseTexture", k % 2 ? nullptr : texture);
        ASSERT_EQ(D3D_OK, effect->CommitChanges());
        EXPECT_EQ((std::vector<float>{tints[k].x, tints[k].y, tints[k].z, 0}), pixelRegister(0)) << k;
        EXPECT_EQ(k % 2 ? nullptr : static_cast<IDirect3DBaseTexture9*>(texture), stageTexture()) << k;
        // The palette starts at register 1, so its third element sits in register 3. The commits
        // in this loop do not resend it; it still holds what the pass's start sent.
        EXPECT_EQ((std::vector<float>{1, 2, 3, 4}), pixelRegister(3)) << "the palette's element, unchanged";
    }
    effect->EndPass();
    effect->End();
    texture->Release();
}

TEST_F(D3DXEffectTest, WithoutAStateManagerThePassGoesToTheDevice)
{
    // Forgets the calls made while the device and effect were set up, so what is found below came
    // from Begin or BeginPass.
    D3D9ClearCallLog(device);
    UINT passes = 0;
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, 0));
    // Opens the second pass without running the first; passes need not be started from 0.
    ASSERT_EQ(D3D_OK, effect->BeginPass(1));
    const std::vector<std::string>& log = D3D9GetCallLog(device);
    // Looks for the text anywhere in a log line, so a bare method name matches whatever its
    // arguments are.
    auto has = [&](const std::string& text) {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("SetRenderState(19, 5)"));
    // The log was emptied after the effect was made, so finding this call means that the device's
    // shader object is created on use and not together with the effect.
    EXPECT_TRUE(has("CreateVertexShader"));
    EXPECT_TRUE(has("SetPixelShader"));
    effect->EndPass();
    effect->End();
}

TEST(D3DXEffect, APassSetsTheNPatchModeTheDeviceKeeps)
{
    // The state takes a float and goes to a device method of its own, not to SetRenderState.
    static const char source[] = "technique T { pass P0 { NPatchMode = 3.5; } }";
    IDirect3DDevice9* device = D3D9CreateNullDevice(EffectTestParams());
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3D_OK,
              D3DXCreateEffect(device, source, sizeof(source) - 1, nullptr, nullptr, 0, nullptr, &effect, &errors))
        << BufferText(errors);
    D3D9ClearCallLog(device);
    UINT passes = 0;
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, D3DXFX_DONOTSAVESTATE));
    ASSERT_EQ(D3D_OK, effect->BeginPass(0));
    const std::vector<std::string>& log = D3D9GetCallLog(device);
    // Looks for a whole log line, argument included; the getter below then confirms that the
    // device kept the fraction.
    EXPECT_NE(std::find(log.begin(), log.end(), "SetNPatchMode(3.5)"), log.end());
    EXPECT_EQ(device->GetNPatchMode(), 3.5f);
    effect->EndPass();
    effect->End();
    effect->Release();
    device->Release();
}

// Begin keeps the device's values of what the technique's passes set and End puts them back,
// less what the flags leave out.
TEST_F(D3DXEffectTest, EndPutsBackWhatBeginSavedUnlessTheFlagsSayNot)
{
    // A set of Begin flags, and for each group of state whether the device must hold its earlier
    // value after End.
    struct SaveCase
    {
        const char* label;
        DWORD flags;
        bool renderBack, samplerBack, shadersBack;
    };
    const SaveCase cases[] = {
        {"everything", 0, true, true, true},
        {"nothing", D3DXFX_DONOTSAVESTATE, false, false, false},
        {"all but the shaders", D3DXFX_DONOTSAVESHADERSTATE, true, true, false},
        {"all but the samplers", D3DXFX_DONOTSAVESAMPLERSTATE, true, false, true},
    };
    ASSERT_EQ(D3D_OK, effect->SetTechnique("Standard"));
    for (const SaveCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Each starting value differs from what the passes set: clockwise culling against
        // counter-clockwise, blending off against on, point filtering against linear, no shaders
        // against some. They are set anew for each case because a case that does not restore
        // leaves the device changed.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device->SetVertexShader(nullptr);
        device->SetPixelShader(nullptr);
        UINT passes = 0;
        ASSERT_EQ(D3D_OK, effect->Begin(&passes, c.flags));
        // Both passes have to run: the culling checked below comes from the first and the blending
        // from the second.
        for (UINT p = 0; p < passes; ++p)
        {
            ASSERT_EQ(D3D_OK, effect->BeginPass(p));
            ASSERT_EQ(D3D_OK, effect->EndPass());
        }
        ASSERT_EQ(D3D_OK, effect->End());
        DWORD cull = 0, blend = 0, minFilter = 0;
        device->GetRenderState(D3DRS_CULLMODE, &cull);
        device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
        device->GetSamplerState(0, D3DSAMP_MINFILTER, &minFilter);
        // Without saving, the last value a pass set stays on the device after End.
        EXPECT_EQ(cull, c.renderBack ? DWORD{D3DCULL_CW} : DWORD{D3DCULL_CCW}) << "set by the first pass";
        EXPECT_EQ(blend, c.renderBack ? DWORD{FALSE} : DWORD{TRUE}) << "set by the second pass";
        EXPECT_EQ(minFilter, c.samplerBack ? DWORD{D3DTEXF_POINT} : DWORD{D3DTEXF_LINEAR}) << "the sampler's state";
        // The getters hand out references, so a shader found here is released again below.
        IDirect3DVertexShader9* vs = nullptr;
        IDirect3DPixelShader9* ps = nullptr;
        device->GetVertexShader(&vs);
        device->GetPixelShader(&ps);
        // There was no shader before Begin, so a null pointer now means that it was put back.
        EXPECT_EQ(vs == nullptr, c.shadersBack);
        EXPECT_EQ(ps == nullptr, c.shadersBack);
        if (vs)
            vs->Release();
        if (ps)
            ps->Release();
    }
}

namespace
{

// A pass that sets shader constants of every file by its states, a sampler by Sampler[n], and
// shaders reading constants of their own.
constexpr char kConstantStateSource[] = R"(
float4 g_Scale : register(c5) = {1, 2, 3, 4};
float4 g_Offset : register(c2) = {0.25, 0.5, 0.75, 1};
int4 g_Counts = {3, 0, 1, 0};
float4x4 g_M = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
texture g_Tex;
sampler2D g_Sampler = sampler_state { Texture = <g_Tex>; MinFilter = Point; AddressU = Mirror; };
float4 VMain(float4 p : POSITION) : POSITION { return p * g_Scale; }
float4 PMain() : COLOR { return g_Offset; }
technique T { pass P {
    VertexShader = compile vs_2_0 VMain();
    PixelShader = compile ps_2_0 PMain();
    VertexShaderConstantF[10] = {1, 2, 3, 4, 5};
    VertexShaderConstantI[2] = <g_Counts>;
    VertexShaderConstantB[3] = {1, 0, 1};
    PixelShaderConstant1[20] = {9, 8, 7, 6, 5, 4, 3, 2};
    PixelShaderConstant4[30] = <g_M>;
    PixelShaderConstantI[1] = {4, 5, 6, 7};
    PixelShaderConstantB[0] = {true};
    Sampler[3] = <g_Sampler>;
} }
)";

// One register of a constant file as the device holds it (a bool register's value first).
struct ConstantAt
{
    const char* label;
    // True for the pixel shader's registers, false for the vertex shader's.
    bool pixel;
    char file; // 'F', 'I' or 'B'
    UINT reg;
};

std::vector<float> ReadConstant(IDirect3DDevice9* device, const ConstantAt& at)
{
    float f[4] = {};
    int i[4] = {};
    BOOL b = 0;
    if (at.file == 'F')
        at.pixel ? device->GetPixelShaderConstantF(at.reg, f, 1) : device->GetVertexShaderConstantF(at.reg, f, 1);
    else if (at.file == 'I')
        at.pixel ? device->GetPixelShaderConstantI(at.reg, i, 1) : device->GetVertexShaderConstantI(at.reg, i, 1);
    else
        at.pixel ? device->GetPixelShaderConstantB(at.reg, &b, 1) : device->GetVertexShaderConstantB(at.reg, &b, 1);
    if (at.file == 'F')
        return {f[0], f[1], f[2], f[3]};
    if (at.file == 'I')
        return {float(i[0]), float(i[1]), float(i[2]), float(i[3])};
    return {float(b)};
}

// The counterpart of ReadConstant: writes one number into all four components. An integer register
// takes it without its fraction, and a bool register is on for anything but 0.
void WriteConstant(IDirect3DDevice9* device, const ConstantAt& at, float v)
{
    const float f[4] = {v, v, v, v};
    const int i[4] = {int(v), int(v), int(v), int(v)};
    const BOOL b = v != 0;
    if (at.file == 'F')
        at.pixel ? device->SetPixelShaderConstantF(at.reg, f, 1) : device->SetVertexShaderConstantF(at.reg, f, 1);
    else if (at.file == 'I')
        at.pixel ? device->SetPixelShaderConstantI(at.reg, i, 1) : device->SetVertexShaderConstantI(at.reg, i, 1);
    else
        at.pixel ? device->SetPixelShaderConstantB(at.reg, &b, 1) : device->SetVertexShaderConstantB(at.reg, &b, 1);
}

} // namespace

// The constant states fill their registers from the first, four numbers a register (the last
// filled with 0), a bool register a number, no more registers than the form's count; a
// parameter's value as it is stored; Sampler[n] sets the sampler's block at sampler n.
TEST(D3DXEffect, ConstantStatesFillTheirRegistersAndSamplerSetsItsBlock)
{
    IDirect3DDevice9* device = D3D9CreateNullDevice(EffectTestParams());
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffect(device, kConstantStateSource, sizeof kConstantStateSource - 1, nullptr, nullptr,
                                       0, nullptr, &effect, &errors))
        << BufferText(errors);
    // A register and the floats ReadConstant must return for it.
    struct Expect
    {
        ConstantAt at;
        std::vector<float> value;
    };
    // The five numbers given from vertex register 10 on fill it with 1 2 3 4 and leave 5 0 0 0 in
    // register 11. The bools 1, 0, 1 take registers 3, 4 and 5. The matrix arrives in pixel
    // registers 30 to 33 by rows, as it is stored, so 33 holds 13 14 15 16; it is not turned into
    // columns as a shader's own table would have it.
    const Expect expected[] = {
        {{"the vertex shader's scale", false, 'F', 5}, {1, 2, 3, 4}},
        {{"the pixel shader's offset", true, 'F', 2}, {0.25f, 0.5f, 0.75f, 1}},
        {{"F: the first register", false, 'F', 10}, {1, 2, 3, 4}},
        {{"F: the fifth number and 0s", false, 'F', 11}, {5, 0, 0, 0}},
        {{"I: the parameter", false, 'I', 2}, {3, 0, 1, 0}},
        {{"B: a register each", false, 'B', 3}, {1}},
        {{"B: 0", false, 'B', 4}, {0}},
        {{"B: the third", false, 'B', 5}, {1}},
        {{"1: one register", true, 'F', 20}, {9, 8, 7, 6}},
        {{"1: not a second", true, 'F', 21}, {-1, -1, -1, -1}},
        {{"4: the matrix's first row", true, 'F', 30}, {1, 2, 3, 4}},
        {{"4: its last row", true, 'F', 33}, {13, 14, 15, 16}},
        {{"pixel I", true, 'I', 1}, {4, 5, 6, 7}},
        {{"pixel B", true, 'B', 0}, {1}},
    };
    // Marks the register after the one PixelShaderConstant1 may fill. Eight numbers are given but
    // the form takes a single register, so 5 4 3 2 must be dropped and the -1s remain.
    WriteConstant(device, {"", true, 'F', 21}, -1);
    UINT passes = 0;
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, D3DXFX_DONOTSAVESTATE));
    ASSERT_EQ(D3D_OK, effect->BeginPass(0));
    for (const Expect& e : expected)
        EXPECT_EQ(ReadConstant(device, e.at), e.value) << e.at.label;
    DWORD minFilter = 0, addressU = 0;
    // The sampler is declared without a register; the index in Sampler[3] decides where its states
    // land.
    device->GetSamplerState(3, D3DSAMP_MINFILTER, &minFilter);
    device->GetSamplerState(3, D3DSAMP_ADDRESSU, &addressU);
    EXPECT_EQ(minFilter, DWORD{D3DTEXF_POINT});
    EXPECT_EQ(addressU, DWORD{D3DTADDRESS_MIRROR});
    // A parameter a constant state reads is sent again at CommitChanges.
    const int counts[4] = {7, 1, 2, 0};
    // Sixteen bytes of integers, the exact size of the int4, so the values are copied without a
    // conversion.
    ASSERT_EQ(D3D_OK, effect->SetValue("g_Counts", counts, sizeof counts));
    ASSERT_EQ(D3D_OK, effect->CommitChanges());
    EXPECT_EQ(ReadConstant(device, {"", false, 'I', 2}), (std::vector<float>{7, 1, 2, 0}));
    EXPECT_TRUE(effect->IsParameterUsed("g_Counts", "T"));
    EXPECT_TRUE(effect->IsParameterUsed("g_M", "T"));
    // Neither shader samples the texture. Its use is found by following the sampler state to the
    // sampler and from there to its texture.
    EXPECT_TRUE(effect->IsParameterUsed("g_Tex", "T")) << "read by the sampler Sampler[3] sets";
    effect->EndPass();
    effect->End();
    effect->Release();

    // States that do not fit their values are refused when the effect is made.
    const char* const bad[] = {
        "sampler2D s; technique T { pass P { Sampler[0] = 3; } }",
        "float4 v; technique T { pass P { Sampler[0] = <v>; } }",
        "sampler2D s; technique T { pass P { VertexShaderConstantF[0] = <s>; } }",
        "sampler2D s; technique T { pass P { AlphaRef = <s>; } }",
    };
    // A number for a sampler, a vector for a sampler, a sampler for float registers and a sampler
    // for a render state: each pairing has to fail during creation, before any pass could run it.
    for (const char* source : bad)
    {
        ID3DXEffect* refused = nullptr;
        EXPECT_NE(D3D_OK, D3DXCreateEffect(device, source, static_cast<UINT>(std::strlen(source)), nullptr, nullptr, 0,
                                           nullptr, &refused, &errors))
            << source;
        // The wording of the message is not compared here. The pointer is cleared so that the next
        // source starts without a buffer.
        BufferText(errors);
        errors = nullptr;
        if (refused)
            refused->Release();
    }
    device->Release();
}

// Every pass a sampler's block is sent with sends its states again and the texture its
// parameter holds then, however often the block was sent before.
TEST(D3DXEffect, ASamplersBlockSendsTheTextureItsParameterHoldsAtEachPass)
{
    IDirect3DDevice9* device = D3D9CreateNullDevice(EffectTestParams());
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffect(device, kConstantStateSource, sizeof kConstantStateSource - 1, nullptr, nullptr,
                                       0, nullptr, &effect, &errors))
        << BufferText(errors);
    // Two distinct textures, so that a stale binding can be told from the right one.
    IDirect3DTexture9* textures[2] = {};
    for (IDirect3DTexture9*& texture : textures)
        ASSERT_EQ(D3D_OK, device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
    // Covers a first texture, a change to another, a change to none and a return to the first. The
    // last would catch a sampler that remembered an earlier texture instead of asking its
    // parameter.
    IDirect3DBaseTexture9* const sequence[] = {textures[0], textures[1], nullptr, textures[0]};
    for (IDirect3DBaseTexture9* texture : sequence)
    {
        ASSERT_EQ(D3D_OK, effect->SetTexture("g_Tex", texture));
        // What the device held before the pass is replaced.
        device->SetSamplerState(3, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        // Puts a known texture on the stage before each pass. In the null round the pass must
        // remove it; leaving the stage alone would fail.
        device->SetTexture(3, textures[1]);
        UINT passes = 0;
        // Nothing is saved, so End does not restore and each round has to set its own starting
        // values above.
        ASSERT_EQ(D3D_OK, effect->Begin(&passes, D3DXFX_DONOTSAVESTATE));
        ASSERT_EQ(D3D_OK, effect->BeginPass(0));
        IDirect3DBaseTexture9* held = nullptr;
        device->GetTexture(3, &held);
        // The pointer itself is compared, and for the empty round both sides are null.
        EXPECT_EQ(held, texture);
        if (held)
            held->Release();
        DWORD minFilter = 0;
        device->GetSamplerState(3, D3DSAMP_MINFILTER, &minFilter);
        EXPECT_EQ(minFilter, DWORD{D3DTEXF_POINT});
        effect->EndPass();
        effect->End();
    }
    effect->Release();
    for (IDirect3DTexture9* texture : textures)
        texture->Release();
    device->Release();
}

// Begin keeps the registers the passes' shaders read and their constant states set, and End
// puts them back, unless the flags leave the state or the shader state out.
TEST(D3DXEffect, EndPutsBackTheShaderConstantsBeginSaved)
{
    // Which groups must be back after End for a given set of flags; the constants follow the
    // shader state, the sampler has a flag of its own.
    struct FlagCase
    {
        const char* label;
        DWORD flags;
        bool constantsBack, samplerBack;
    };
    const FlagCase cases[] = {
        {"everything", 0, true, true},
        {"nothing", D3DXFX_DONOTSAVESTATE, false, false},
        {"all but the shader state", D3DXFX_DONOTSAVESHADERSTATE, false, true},
        {"all but the samplers", D3DXFX_DONOTSAVESAMPLERSTATE, true, false},
    };
    // Holds registers of both kinds: those the shaders read through their tables (vertex 5, pixel
    // 2) and those the constant states set. The later registers of a run, 11 and 33, are there to
    // show that the whole run is saved and not just its first register.
    const ConstantAt registers[] = {
        {"the vertex shader's scale", false, 'F', 5},
        {"the pixel shader's offset", true, 'F', 2},
        {"vertex F", false, 'F', 10},
        {"vertex F, second register", false, 'F', 11},
        {"vertex I", false, 'I', 2},
        {"vertex B", false, 'B', 4},
        {"pixel F of form 1", true, 'F', 20},
        {"pixel F of form 4", true, 'F', 33},
        {"pixel I", true, 'I', 1},
        {"pixel B", true, 'B', 0},
    };
    IDirect3DDevice9* device = D3D9CreateNullDevice(EffectTestParams());
    ID3DXEffect* effect = nullptr;
    // The last argument is null: a caller may do without the error buffer.
    ASSERT_EQ(D3D_OK, D3DXCreateEffect(device, kConstantStateSource, sizeof kConstantStateSource - 1, nullptr, nullptr,
                                       0, nullptr, &effect, nullptr));
    for (const FlagCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // 42 appears nowhere in the effect, so a register showing it was restored. The bools
        // cannot hold 42 and start off here.
        for (const ConstantAt& at : registers)
            WriteConstant(device, at, at.file == 'B' ? 0.0f : 42.0f);
        // A bool the pass turns off starts on.
        WriteConstant(device, {"", false, 'B', 4}, 1);
        device->SetSamplerState(3, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        UINT passes = 0;
        ASSERT_EQ(D3D_OK, effect->Begin(&passes, c.flags));
        ASSERT_EQ(D3D_OK, effect->BeginPass(0));
        ASSERT_EQ(D3D_OK, effect->EndPass());
        ASSERT_EQ(D3D_OK, effect->End());
        for (const ConstantAt& at : registers)
        {
            // The table has one vertex bool, the one switched on above, so file and kind are
            // enough to pick it out.
            const bool wasOn = at.file == 'B' && !at.pixel;
            const float before = at.file == 'B' ? (wasOn ? 1.0f : 0.0f) : 42.0f;
            const std::vector<float> got = ReadConstant(device, at);
            // The expected list repeats the starting number to the length of what was read, four
            // or one. When nothing is restored it is enough that some component differs: register
            // 11 then holds 5 0 0 0 instead of four 42s.
            if (c.constantsBack)
                EXPECT_EQ(got, std::vector<float>(got.size(), before)) << at.label;
            else
                EXPECT_NE(got, std::vector<float>(got.size(), before)) << at.label << " keeps the pass's value";
        }
        DWORD minFilter = 0;
        device->GetSamplerState(3, D3DSAMP_MINFILTER, &minFilter);
        // The sampler is judged by its own flag, so it comes back even when the constants do not.
        EXPECT_EQ(minFilter, c.samplerBack ? DWORD{D3DTEXF_LINEAR} : DWORD{D3DTEXF_POINT}) << "Sampler[3]";
    }
    effect->Release();
    device->Release();
}

TEST_F(D3DXEffectTest, ParametersUsedByATechnique)
{
    D3DXHANDLE standard = effect->GetTechniqueByName("Standard");
    D3DXHANDLE high = effect->GetTechniqueByName("High");
    // A parameter, a technique, and whether anything in that technique reads the parameter.
    struct SCase
    {
        const char* parameter;
        D3DXHANDLE technique;
        BOOL used;
    };
    // The same parameter can differ by technique: g_Tint and g_AlphaRef count for Standard and not
    // for High. The texture and its sampler both count for High.
    const SCase cases[] = {
        {"g_WorldViewProj", standard, TRUE}, {"g_Tint", standard, TRUE},    {"g_Tint", high, FALSE},
        {"g_AlphaRef", standard, TRUE},      {"g_AlphaRef", high, FALSE},   {"g_BaseTexture", high, TRUE},
        {"g_BaseSampler", high, TRUE},       {"g_Unused", standard, FALSE}, {"g_Description", standard, FALSE},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.used, effect->IsParameterUsed(c.parameter, c.technique)) << c.parameter;
    // An element's handle is accepted as well as the array's, and counts as used when the
    // technique reads the palette.
    EXPECT_TRUE(effect->IsParameterUsed(effect->GetParameterElement("g_Palette", 0), standard));
}

TEST(D3DXEffect, ValidateTechniqueFollowsTheDevicesShaderVersions)
{
    // Lowers both shader versions of a standard adapter to 2.0, so the same effect source meets a
    // device that cannot run all of its techniques.
    D3D9TestAdapter adapter = D3D9StandardTestAdapter();
    adapter.hal.caps.PixelShaderVersion = 0xFFFF0200u;
    adapter.hal.caps.VertexShaderVersion = 0xFFFE0200u;
    auto* d3d = new D3D9TestDirect3D({adapter});
    D3DPRESENT_PARAMETERS pp = EffectTestParams();
    IDirect3DDevice9* device = nullptr;
    // Goes through CreateDevice rather than the null device helper, because the device has to take
    // its capabilities from the adapter above.
    ASSERT_EQ(D3D_OK, d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device));
    ID3DXEffect* effect = nullptr;
    // Creating the effect succeeds even though one technique needs more than the device offers;
    // the limit shows up only in validation.
    ASSERT_EQ(D3D_OK, D3DXCreateEffect(device, kEffectSource, sizeof(kEffectSource) - 1, nullptr, nullptr, 0, nullptr,
                                       &effect, nullptr));
    EXPECT_EQ(D3D_OK, effect->ValidateTechnique("Standard"));
    EXPECT_TRUE(FAILED(effect->ValidateTechnique("High"))) << "shader model 3 on a 2.0 device";
    // A technique without shaders does not depend on the shader versions.
    EXPECT_EQ(D3D_OK, effect->ValidateTechnique("FixedFunction"));
    // Released in the reverse order of creation: the effect was made on the device, and the device
    // by the Direct3D object.
    effect->Release();
    device->Release();
    d3d->Release();
}

// "compile ps_2_0 Main(values)": the values become the entry's leading uniform parameters,
// each set of values its own shader; the parameters left over stay constants of the table.
TEST(D3DXEffect, CompileArgumentsGiveTheUniformParametersTheirValues)
{
    // Main has three uniform parameters: tinted, tint and bias. The texture coordinate is not
    // uniform and takes no value, so false goes to tinted and float3(1, 1, 1) to tint, while bias
    // gets none. Passes 0 and 2 give the same values, pass 1 others.
    const char source[] =
        "float4 Scale;\n"
        "float4 Main(float2 uv : TEXCOORD0, uniform bool tinted, uniform float3 tint, uniform float4 bias)"
        " : COLOR\n{\n    float4 c = float4(uv, 0, 1) * Scale;\n"
        "    if (tinted) c.rgb *= tint;\n    return c + bias;\n}\n"
        "technique Both\n{\n"
        "    pass Plain { PixelShader = compile ps_2_0 Main(false, float3(1, 1, 1)); }\n"
        "    pass Red { PixelShader = compile ps_2_0 Main(true, float3(1, 0, 0)); }\n"
        "    pass PlainAgain { PixelShader = compile ps_2_0 Main(false, float3(1, 1, 1)); }\n"
        "}\n";
    IDirect3DDevice9* device = D3D9CreateNullDevice(EffectTestParams());
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3D_OK,
              D3DXCreateEffect(device, source, sizeof source - 1, nullptr, nullptr, 0, nullptr, &effect, &errors))
        << BufferText(errors);
    D3DXHANDLE t = effect->GetTechniqueByName("Both");
    D3DXPASS_DESC plain{}, red{}, again{};
    ASSERT_EQ(D3D_OK, effect->GetPassDesc(effect->GetPass(t, 0), &plain));
    ASSERT_EQ(D3D_OK, effect->GetPassDesc(effect->GetPass(t, 1), &red));
    ASSERT_EQ(D3D_OK, effect->GetPassDesc(effect->GetPass(t, 2), &again));
    ASSERT_NE(plain.pPixelShaderFunction, nullptr);
    ASSERT_NE(red.pPixelShaderFunction, nullptr);
    // Compares the code pointers: different values need separate code, while passes 0 and 2 must
    // end up with the very same shader.
    EXPECT_NE(plain.pPixelShaderFunction, red.pPixelShaderFunction) << "other values, another shader";
    EXPECT_EQ(plain.pPixelShaderFunction, again.pPixelShaderFunction) << "the same values, the same shader";
    // Both shaders must have the same shape of table. A parameter with a value is compiled in and
    // has no constant to set; Scale, a global, and bias, without a value, remain.
    for (const DWORD* code : {plain.pPixelShaderFunction, red.pPixelShaderFunction})
    {
        ID3DXConstantTable* table = nullptr;
        ASSERT_EQ(D3D_OK, D3DXGetShaderConstantTable(code, &table));
        EXPECT_NE(table->GetConstantByName(nullptr, "Scale"), nullptr);
        EXPECT_EQ(table->GetConstantByName(nullptr, "tinted"), nullptr) << "given a value";
        EXPECT_EQ(table->GetConstantByName(nullptr, "tint"), nullptr) << "given a value";
        EXPECT_NE(table->GetConstantByName(nullptr, "bias"), nullptr) << "left a constant";
        table->Release();
    }
    effect->Release();
    // Creation succeeded, but a buffer may still have been filled in, and it belongs to the test.
    if (errors)
        errors->Release();
    device->Release();
}

// The fixed-function states of a pass: lights, the material, transforms and the vertex
// format reach the device, and End (saving) puts the device's own back.
TEST(D3DXEffect, PassesSetLightsMaterialTransformsAndEndPutsThemBack)
{
    // Mixes literal values with parameters in angle brackets, so both ways of feeding a
    // fixed-function state are covered. The light states all use index 1, and the world matrix
    // goes to index 2.
    const char source[] = "float4x4 g_World;\nfloat4 g_Diffuse = {0.5, 0.25, 1, 1};\n"
                          "technique T { pass P {\n"
                          "    LightEnable[1] = true;\n    LightType[1] = Directional;\n"
                          "    LightDiffuse[1] = <g_Diffuse>;\n    LightDirection[1] = {0, -1, 0};\n"
                          "    LightRange[1] = 100;\n    MaterialPower = 8;\n"
                          "    MaterialAmbient = {0.1, 0.2, 0.3, 1};\n    WorldTransform[2] = <g_World>;\n"
                          "    ViewTransform = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};\n"
                          "    FVF = 322;\n} }\n";
    IDirect3DDevice9* device = D3D9CreateNullDevice(EffectTestParams());
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3D_OK,
              D3DXCreateEffect(device, source, sizeof source - 1, nullptr, nullptr, 0, nullptr, &effect, &errors))
        << BufferText(errors);
    // Filled along the rows with 1 to 16, so cell [1][2] is entry 6 and holds 7, the number looked
    // for below.
    D3DXMATRIX world;
    for (int i = 0; i < 16; ++i)
        world.m[i / 4][i % 4] = static_cast<float>(i + 1);
    ASSERT_EQ(D3D_OK, effect->SetMatrix("g_World", &world));
    // An identity matrix whose corner is 1, while the pass sets a view with 2 there. The corner
    // alone then tells the two apart.
    const D3DMATRIX before = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
    device->SetTransform(D3DTS_VIEW, &before);
    UINT passes = 0;
    // Flags of 0 ask Begin to save, which the checks after End depend on.
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, 0));
    ASSERT_EQ(D3D_OK, effect->BeginPass(0));
    D3DLIGHT9 light{};
    BOOL on = FALSE;
    D3DMATERIAL9 material{};
    D3DMATRIX m{};
    DWORD fvf = 0;
    // The five light states of the pass have to end up in one light. The green part, 0.25, comes
    // from g_Diffuse and the rest from literals.
    ASSERT_EQ(D3D_OK, device->GetLight(1, &light));
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(light.Diffuse.g, 0.25f);
    EXPECT_FLOAT_EQ(light.Direction.y, -1.0f);
    EXPECT_FLOAT_EQ(light.Range, 100.0f);
    device->GetLightEnable(1, &on);
    EXPECT_TRUE(on);
    device->GetMaterial(&material);
    EXPECT_FLOAT_EQ(material.Power, 8.0f);
    EXPECT_FLOAT_EQ(material.Ambient.b, 0.3f);
    device->GetTransform(D3DTS_WORLDMATRIX(2), &m);
    EXPECT_FLOAT_EQ(m.m[1][2], 7.0f);
    device->GetTransform(D3DTS_VIEW, &m);
    EXPECT_FLOAT_EQ(m.m[0][0], 2.0f);
    device->GetFVF(&fvf);
    EXPECT_EQ(fvf, 322u);
    ASSERT_EQ(D3D_OK, effect->EndPass());
    ASSERT_EQ(D3D_OK, effect->End());
    // The test set just the view matrix beforehand. The light, the material and the vertex format
    // go back to what the fresh device held: off, 0 and 0.
    device->GetLightEnable(1, &on);
    EXPECT_FALSE(on);
    device->GetMaterial(&material);
    EXPECT_FLOAT_EQ(material.Power, 0.0f);
    device->GetTransform(D3DTS_VIEW, &m);
    EXPECT_FLOAT_EQ(m.m[0][0], 1.0f);
    device->GetFVF(&fvf);
    EXPECT_EQ(fvf, 0u);
    effect->Release();
    if (errors)
        errors->Release();
    device->Release();
}

TEST(D3DXEffect, BadEffectsNameTheirLineAndColumn)
{
    // A source that must fail, and the text its error output must begin with.
    struct SCase
    {
        const char* source;
        const char* error;
    };
    // Lines and columns count from 1, and text from memory is named "memory". In the first case 23
    // characters come before Flavour, so the error is at column 24. Errors inside a shader
    // function point into the function and not at the compile statement. A surplus of uniform
    // values is reported at (1,1).
    const SCase cases[] = {
        {"technique T { pass P { Flavour = 1; } }", "memory(1,24): error X3000: unsupported state 'Flavour'"},
        {"technique T { pass P {\n  CullMode = Sideways; } }",
         "memory(2,14): error X3000: 'Sideways' is no value of CullMode and no parameter"},
        {"float4 f;\ntechnique T { pass P { Texture[0] = <f>; } }",
         "memory(2,37): error X3000: parameter 'f' does not fit Texture"},
        {"float4 Main() : COLOR { return undefinedName; }\n"
         "technique T { pass P { PixelShader = compile ps_2_0 Main(); } }",
         "memory(1,32): error X3004: undeclared identifier"},
        {"technique T { pass P { PixelShader = compile vs_2_0 Main(); } }",
         "memory(1,38): error X3000: profile 'vs_2_0' does not fit a pixel shader"},
        {"technique T { pass P { ZEnable = true; }", "memory(1,40): error X3000: unexpected end of file"},
        {"float g < string Name = 4; >;", "memory(1,11): error X3000: annotation 'Name' needs a string"},
        {"sampler2D s = sampler_state { CullMode = CCW; };", "memory(1,31): error X3000: unsupported state 'CullMode'"},
        {"float g = sin(1.0);", "memory(1,11): error X3000: unsupported: initial value of 'g' is not a literal"},
        // Shader parameters: named by passes of their own kind only.
        {"float4 Main() : COLOR { return 1; }\nPixelShader ps = compile ps_2_0 Main();\n"
         "technique T { pass P { VertexShader = (ps); } }",
         "memory(3,39): error X3000: parameter 'ps' does not fit VertexShader"},
        {"technique T { pass P { PixelShader = <nothing>; } }",
         "memory(1,38): error X3000: 'nothing' is no shader parameter"},
        {"float4 f;\ntechnique T { pass P { PixelShader = (f); } }",
         "memory(2,38): error X3000: parameter 'f' does not fit PixelShader"},
        {"VertexShader shaders[2];", "memory(1,14): error X3000: unsupported: arrays of VertexShader"},
        {"VertexShader vs = 3;", "memory(1,19): error X3000: unsupported: a shader other than 'compile' or NULL"},
        {"float4 Main() : COLOR { return 1; }\nPixelShader ps = compile vs_2_0 Main();",
         "memory(2,18): error X3000: profile 'vs_2_0' does not fit a pixel shader"},
        // The values of a compiled function's uniform parameters: constants, no more than it has.
        {"float4 k;\nfloat4 Main(uniform float s) : COLOR { return s; }\n"
         "technique T { pass P { PixelShader = compile ps_2_0 Main(k.x); } }",
         "memory(3,58): error X3000: the arguments of a compiled function must be constants"},
        {"float4 Main(uniform float s) : COLOR { return s; }\n"
         "technique T { pass P { PixelShader = compile ps_2_0 Main(1, 2); } }",
         "memory(1,1): error X3000: 'Main' has 1 uniform parameters, 2 values given"},
    };
    IDirect3DDevice9* device = D3D9CreateNullDevice(EffectTestParams());
    for (const SCase& c : cases)
    {
        // Fresh for each source; the effect pointer must still be null after the failed creation.
        ID3DXEffect* effect = nullptr;
        ID3DXBuffer* errors = nullptr;
        EXPECT_EQ(D3DXERR_INVALIDDATA, D3DXCreateEffect(device, c.source, static_cast<UINT>(std::strlen(c.source)),
                                                        nullptr, nullptr, 0, nullptr, &effect, &errors))
            << c.source;
        EXPECT_EQ(nullptr, effect);
        std::string text = BufferText(errors);
        // Finding the text at position 0 means that the output starts with it. Anything after it,
        // such as follow-up messages, is not compared.
        EXPECT_EQ(0u, text.find(c.error)) << c.source << "\n -> " << text;
    }
    device->Release();
}

// Serves the files an effect includes from memory.
class MemoryInclude final : public ID3DXInclude
{
public:
    // Names in the order they were asked for, refused ones too, since the name is noted before it
    // is checked.
    std::vector<std::string> opened;
    // Hands out a pointer to a static array, so the data outlives the call and Close has nothing
    // to free. The size leaves out the closing zero. Any other name fails, which the compiler sees
    // as a file that cannot be opened.
    HRESULT Open(D3DXINCLUDE_TYPE, const char* name, const void*, const void** data, UINT* bytes) override
    {
        opened.push_back(name);
        if (std::string(name) != "common.fxh")
            return E_FAIL;
        *data = kCommon;
        *bytes = sizeof(kCommon) - 1;
        return D3D_OK;
    }
    HRESULT Close(const void*) override { return D3D_OK; }

private:
    // Brings in a parameter and a macro, both of which the including source needs in order to
    // compile.
    static constexpr char kCommon[] = "float4 g_Shared;\n#define SHARED_PROFILE ps_2_0\n";
};

TEST(D3DXEffect, CompilerReadsDescriptionsAndIncludesThroughTheHandler)
{
    // The profile is given through a macro from the included file, so the include has to be
    // expanded before the technique is read.
    const char source[] = "#include \"common.fxh\"\n"
                          "float4 Main() : COLOR { return g_Shared; }\n"
                          "technique T { pass P { PixelShader = compile SHARED_PROFILE Main(); } }\n";
    MemoryInclude include;
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffectCompiler(source, sizeof(source) - 1, nullptr, &include, 0, &compiler, &errors))
        << BufferText(errors);
    // Compares the whole list: the file is asked for once, by the name as written in the source.
    EXPECT_EQ(std::vector<std::string>{"common.fxh"}, include.opened);
    D3DXEFFECT_DESC d{};
    ASSERT_EQ(D3D_OK, compiler->GetDesc(&d));
    EXPECT_EQ(1u, d.Parameters);
    EXPECT_EQ(1u, d.Techniques);
    D3DXPASS_DESC pd{};
    ASSERT_EQ(D3D_OK, compiler->GetPassDesc(compiler->GetPass(compiler->GetTechnique(0), 0), &pd));
    // The version token shows that SHARED_PROFILE was replaced by ps_2_0.
    EXPECT_EQ(0xFFFF0200u, D3DXGetShaderVersion(pd.pPixelShaderFunction));

    ID3DXBuffer* code = nullptr;
    ID3DXConstantTable* table = nullptr;
    // The compiler keeps the source and can build any entry for another profile: here the function
    // the pass compiled for 2.0 is built for 3.0, with its constant table.
    ASSERT_EQ(D3D_OK, compiler->CompileShader("Main", "ps_3_0", 0, &code, &errors, &table));
    EXPECT_EQ(0xFFFF0300u, D3DXGetShaderVersion(static_cast<const DWORD*>(code->GetBufferPointer())));
    EXPECT_NE(nullptr, table->GetConstantByName(nullptr, "g_Shared"));
    table->Release();
    code->Release();
    EXPECT_EQ(D3DXERR_INVALIDDATA, compiler->CompileShader("Missing", "ps_2_0", 0, &code, &errors, nullptr));
    // The variable still held the address of the buffer released above, so a null here shows that
    // the failed call cleared it.
    EXPECT_EQ(nullptr, code);
    EXPECT_NE(std::string::npos, BufferText(errors).find("error"));
    compiler->Release();

    // Without a handler, an effect from memory includes nothing.
    EXPECT_EQ(D3DXERR_INVALIDDATA,
              D3DXCreateEffectCompiler(source, sizeof(source) - 1, nullptr, nullptr, 0, &compiler, &errors));
    // Checks part of the text, as the position in front of it does not matter here.
    EXPECT_NE(std::string::npos, BufferText(errors).find("#include is not available for source from memory"));
}

TEST(D3DXEffect, FilesNameThemselvesAndIncludeOnlyBelowTheirFolder)
{
    // Lays out a folder with one include beside the effects and one a level above, so that a path
    // with ".." names a file that really exists. The refusal is then due to where the file is and
    // not to its absence.
    TempDir dir;
    dir.Write("shaders/common.fxh", "float4 g_Shared;\n");
    dir.Write("secret.fxh", "float4 g_Outside;\n");
    // Write returns the path of the file it made, which the test passes on to the effect
    // functions.
    const std::string good =
        dir.Write("shaders/good.fx", "#include \"common.fxh\"\n"
                                     "float4 M() : COLOR { return g_Shared; }\n"
                                     "technique T { pass P { PixelShader = compile ps_2_0 M(); } }\n");
    const std::string outside = dir.Write("shaders/outside.fx", "#include \"../secret.fxh\"\n");
    const std::string broken = dir.Write("shaders/broken.fx", "technique T { pass P {\n  ZEnable = maybe; } }\n");

    IDirect3DDevice9* device = D3D9CreateNullDevice(EffectTestParams());
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    // No include handler is given, yet the include resolves: a file's own folder takes the
    // handler's place.
    ASSERT_EQ(D3D_OK, D3DXCreateEffectFromFileA(device, good.c_str(), nullptr, nullptr, 0, nullptr, &effect, &errors))
        << BufferText(errors);
    EXPECT_NE(nullptr, effect->GetParameterByName(nullptr, "g_Shared"));
    effect->Release();

    struct SCase
    {
        // The file to load, and the complete error text expected for it.
        std::string path, error;
    };
    const SCase cases[] = {
        {outside, outside + "(1,1): error X3000: #include \"../secret.fxh\" leaves the shader's folder"},
        {broken, broken + "(2,13): error X3000: 'maybe' is no value of ZEnable and no parameter"},
        {dir.File("shaders/missing.fx"), dir.File("shaders/missing.fx") + "(1,1): error X1507: cannot open the file"},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(D3DXERR_INVALIDDATA,
                  D3DXCreateEffectFromFileA(device, c.path.c_str(), nullptr, nullptr, 0, nullptr, &effect, &errors));
        // The variable still pointed at the effect released above, so in the first round this also
        // shows that a failed creation sets it to null.
        EXPECT_EQ(nullptr, effect);
        // Here the whole text must match, so there is exactly one message and nothing after it.
        EXPECT_EQ(c.error, BufferText(errors));
        ID3DXEffectCompiler* compiler = nullptr;
        // The effect compiler reads files by the same rules and must report the identical text.
        EXPECT_EQ(D3DXERR_INVALIDDATA,
                  D3DXCreateEffectCompilerFromFileA(c.path.c_str(), nullptr, nullptr, 0, &compiler, &errors));
        EXPECT_EQ(c.error, BufferText(errors));
    }
    device->Release();
}

} // namespace
