// Pixel shaders behind the fixed-function vertex stage and beside vertex shaders: texture
// coordinate sets, samplers and constant registers reach the program, pixel for pixel.
#include <cstring>
#include <string>

#include "platform/d3d9/RenderFixture.h"
#include "platform/d3dx9/D3DX9.h"

namespace
{

::testing::AssertionResult PsStagesAssemble(IDirect3DDevice9* device, const char* text, IDirect3DPixelShader9** ps)
{
    // Both start as null because a call may fill only one of them: errors is tested before it is
    // read or released.
    ID3DXBuffer *code = nullptr, *errors = nullptr;
    if (FAILED(D3DXAssembleShader(text, static_cast<UINT>(std::strlen(text)), nullptr, nullptr, 0, &code, &errors)))
    {
        // The text is copied into a string first, since the pointer into the buffer dies with the
        // Release below.
        std::string why = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
        if (errors)
            errors->Release();
        return ::testing::AssertionFailure() << why;
    }
    // The device keeps its own copy of the bytecode, so the buffer can be released before the
    // result is looked at, on success and failure alike. On success the caller owns the shader and
    // has to release it.
    HRESULT hr = device->CreatePixelShader(static_cast<const DWORD*>(code->GetBufferPointer()), ps);
    code->Release();
    if (FAILED(hr))
        return ::testing::AssertionFailure() << "the device refused the bytecode";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PsStagesCompile(const char* source, const char* entry, const char* profile,
                                           ID3DXBuffer** code)
{
    // The compiler can also fill this buffer with warnings when it succeeds, so it is released
    // before the result is tested, on both paths. On success the code buffer passes to the caller,
    // who releases it.
    ID3DXBuffer* errors = nullptr;
    HRESULT hr = D3DXCompileShader(source, static_cast<UINT>(std::strlen(source)), nullptr, nullptr, entry, profile, 0,
                                   code, &errors, nullptr);
    std::string why = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
    if (errors)
        errors->Release();
    if (FAILED(hr))
        return ::testing::AssertionFailure() << profile << ": " << why;
    return ::testing::AssertionSuccess();
}

// Puts the device in a known state before a draw. Depth test and culling are off, so neither old
// depth values nor the winding of a quad can hide it, and the clear to opaque black keeps the
// pixel of one case from satisfying the check of the next. It also turns lighting off, so a case
// that wants lighting must set it after this call.
void PsStagesPrepare(IDirect3DDevice9* device)
{
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
}

} // namespace

// The fixed-function vertex stage hands every stage's coordinates to the pixel shader (the
// sets from the fifth on were lost: the program failed to link), the shader's samplers read
// the textures of their own numbers, and its constants are those set and those it defines.
TEST_F(RenderTest, PixelShaderBehindFixedVertexStage)
{
    // The two textures differ in colour so that a shader reading the wrong sampler gives a wrong
    // pixel: red goes to sampler 0 and green to sampler 2. The case that adds both expects yellow,
    // 0xFFFFFF00.
    IDirect3DTexture9* red = SolidTexture(0xFFFF0000);
    IDirect3DTexture9* green = SolidTexture(0xFF00FF00);
    ASSERT_TRUE(red && green);
    struct Case
    {
        const char* name;
        const char* ps;
        // Alpha comes first, then red, green and blue, so the shader output (0, 0, 1, 1) is
        // 0xFF0000FF.
        uint32_t expected; // at pixel (8, 8)
        // Zero where the channels are exactly 0 or 1. One where a value falls between two steps:
        // 0.5 * 255 is 127.5, which may be stored as 0x7F or 0x80.
        int tolerance;
    };
    // At pixel (8, 8) the quad's coordinates are (8.5 / 64, 8.5 / 64): 0x22 in red and green;
    // a set of two gives the third component 1.
    const Case cases[] = {
        {"defined constant", "ps_2_0\ndef c0, 0, 0, 1, 1\nmov oC0, c0\n", 0xFF0000FF, 0},
        // Defined constants of any magnitude keep their value (the translation wrote those below
        // 1e-9 and above 1.8e19 as 0, and failed on those near 1e19): each product is 0.5.
        {"defined constant below 1e-9",
         "ps_2_0\ndef c0, 2.5e-10, 2e9, 1, 0\nmul r0, c0.x, c0.y\nmov r0.w, c0.z\nmov oC0, r0\n", 0xFF808080, 1},
        {"defined constants beyond 1.8e19 and below 1e-20",
         "ps_2_0\ndef c0, 5e20, 1e-21, 1, 0\nmul r0, c0.x, c0.y\nmov r0.w, c0.z\nmov oC0, r0\n", 0xFF808080, 1},
        {"defined constant near 1e19",
         "ps_2_0\ndef c0, 1e19, 5e-20, 1, 0\nmul r0, c0.x, c0.y\nmov r0.w, c0.z\nmov oC0, r0\n", 0xFF808080, 1},
        {"defined constants far below zero",
         "ps_2_0\ndef c0, -5e20, -1e-21, 1, 0\nmul r0, c0.x, c0.y\nmov r0.w, c0.z\nmov oC0, r0\n", 0xFF808080, 1},
        {"set constant", "ps_2_0\nmov oC0, c3\n", 0xFF808000, 1},
        {"sampler 0", "ps_2_0\ndcl t0\ndcl_2d s0\ntexld r0, t0, s0\nmov oC0, r0\n", 0xFFFF0000, 0},
        {"sampler 2", "ps_2_0\ndcl t0\ndcl_2d s2\ntexld r0, t0, s2\nmov oC0, r0\n", 0xFF00FF00, 0},
        {"samplers 0 and 2",
         "ps_2_0\ndcl t0\ndcl_2d s0\ndcl_2d s2\ntexld r0, t0, s0\ntexld r1, t0, s2\nadd r0, r0, r1\nmov oC0, r0\n",
         0xFFFFFF00, 0},
        {"sampling through set 6", "ps_2_0\ndcl t6\ndcl_2d s0\ntexld r0, t6, s0\nmov oC0, r0\n", 0xFFFF0000, 0},
        {"set 0", "ps_2_0\ndcl t0\nmov oC0, t0\n", 0xFF2222FF, 1},
        {"set 3", "ps_2_0\ndcl t3\nmov oC0, t3\n", 0xFF2222FF, 1},
        {"set 4", "ps_2_0\ndcl t4\nmov oC0, t4\n", 0xFF2222FF, 1},
        {"set 5", "ps_2_0\ndcl t5\nmov oC0, t5\n", 0xFF2222FF, 1},
        {"set 7", "ps_2_0\ndcl t7\nmov oC0, t7\n", 0xFF2222FF, 1},
    };
    // Every stage takes the quad's one coordinate set.
    for (DWORD stage = 1; stage < 8; ++stage)
        device->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, 0);
    // Goes to c3, which the "set constant" case writes out unchanged: 0.5, 0.5, 0, 1 becomes
    // 0xFF808000. The cases with a def use c0, so the two do not overlap.
    const float k[4] = {0.5f, 0.5f, 0, 1};
    device->SetPixelShaderConstantF(3, k, 1);
    device->SetTexture(0, red);
    device->SetTexture(2, green);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        IDirect3DPixelShader9* ps = nullptr;
        ASSERT_TRUE(PsStagesAssemble(device, c.ps, &ps));
        PsStagesPrepare(device);
        device->SetPixelShader(ps);
        DrawScreenQuad(0, 0, 64, 64, 0xFFFFFFFF);
        // Taken off the device before the shader is released below, so that the next case starts
        // without a pixel shader.
        device->SetPixelShader(nullptr);
        EXPECT_TRUE(ColorNear(Pixel(8, 8), c.expected, c.tolerance));
        ps->Release();
    }
    // Gives each stage its own set again, which is the default of Direct3D. Stage 0 was not
    // changed, so the loop starts at 1.
    for (DWORD stage = 1; stage < 8; ++stage)
        device->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, stage);
    // A bound texture is also referenced by the device, so both are unbound before the test gives
    // up its own references.
    device->SetTexture(0, nullptr);
    device->SetTexture(2, nullptr);
    red->Release();
    green->Release();
}

// The fixed vertex stage's own settings do not keep its coordinates from a pixel shader:
// untransformed positions, a texture transform, lighting, fog, a disabled first stage and a
// vertex declaration all sample the texture.
TEST_F(RenderTest, PixelShaderSamplesUnderFixedVertexSettings)
{
    IDirect3DTexture9* red = SolidTexture(0xFFFF0000);
    ASSERT_NE(red, nullptr);
    IDirect3DPixelShader9* ps = nullptr;
    ASSERT_TRUE(PsStagesAssemble(device, "ps_2_0\ndcl t0\ndcl_2d s0\ntexld r0, t0, s0\nmov oC0, r0\n", &ps));
    struct Vertex
    {
        float x, y, z, u, v;
    };
    // A strip of four corners, from top left to bottom right. With the identity transforms set
    // below, the positions are clip coordinates already, so the quad fills the viewport and covers
    // pixel (8, 8).
    const Vertex quad[4] = {{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
    // The initializer zeroes the whole matrix; the next line fills in the diagonal.
    D3DMATRIX identity = {};
    identity._11 = identity._22 = identity._33 = identity._44 = 1;
    for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION, D3DTS_TEXTURE0})
        device->SetTransform(t, &identity);
    // Describes the layout of Vertex by hand: the position at byte 0 and the coordinates at byte
    // 12, after three floats. A change to the struct must be made here and in the FVF below as
    // well.
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                          D3DDECL_END()};
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &decl), D3D_OK);
    // A case changes one setting against "plain", so a failure names the setting that keeps the
    // coordinates from the shader. The expected pixel is the texture's red in all of them.
    struct Case
    {
        const char* name;
        BOOL lighting, fog;
        DWORD transformFlags, colorOp;
        // True describes the same vertices through the declaration, false through the FVF code.
        bool declaration;
    };
    const Case cases[] = {
        {"plain", FALSE, FALSE, 0, D3DTOP_MODULATE, false},
        {"texture transform", FALSE, FALSE, D3DTTFF_COUNT2, D3DTOP_MODULATE, false},
        {"projected transform", FALSE, FALSE, D3DTTFF_COUNT3 | D3DTTFF_PROJECTED, D3DTOP_MODULATE, false},
        {"lighting", TRUE, FALSE, 0, D3DTOP_MODULATE, false},
        {"fog", FALSE, TRUE, 0, D3DTOP_MODULATE, false},
        {"first stage disabled", FALSE, FALSE, 0, D3DTOP_DISABLE, false},
        {"declaration", FALSE, FALSE, 0, D3DTOP_MODULATE, true},
    };
    device->SetTexture(0, red);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Has to come before the states of the case, because it turns lighting off and would undo
        // the "lighting" case.
        PsStagesPrepare(device);
        device->SetRenderState(D3DRS_LIGHTING, c.lighting);
        device->SetRenderState(D3DRS_FOGENABLE, c.fog);
        // The states a case varies are written on every round, also when they hold the default, so
        // that no case inherits from the one before it.
        device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, c.transformFlags);
        device->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
        // The device has one current vertex layout, and either call replaces what the other set.
        // Both branches are needed for the cases not to depend on their order.
        if (c.declaration)
            device->SetVertexDeclaration(decl);
        else
            device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
        device->SetPixelShader(ps);
        // Two triangles of a strip use four vertices, which is the whole array. The shader writes
        // nothing but the texel, so the vertex colour that lighting computes has no effect on the
        // result.
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
        device->SetPixelShader(nullptr);
        EXPECT_TRUE(ColorNear(Pixel(8, 8), 0xFFFF0000, 0));
    }
    // Puts fog and the first stage back to their defaults, which later draws on this device would
    // otherwise inherit.
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTexture(0, nullptr);
    decl->Release();
    ps->Release();
    red->Release();
}

// A compiled pair: the vertex side's constants (single registers and an indexed array) and a
// sixth coordinate set reach the pixel side, whose constant and sampler 1 are its own.
TEST_F(RenderTest, ShaderPairConstantsSetsAndSamplers)
{
    // Bound to sampler 1 only, so the blue channel of the result shows that the pixel shader reads
    // the sampler it names.
    IDirect3DTexture9* blue = SolidTexture(0xFF0000FF);
    ASSERT_NE(blue, nullptr);
    // The array index comes from the vertex alpha, so the compiler cannot fold it: 0xFF is 1.0,
    // times 2 is 2, and g_Arr[2] is read through a computed index. The registers c4, c9 and c20
    // leave gaps, so constants loaded to the wrong place show up.
    const char vs[] =
        "float4 g_A : register(c4);\nfloat4 g_B : register(c9);\nfloat4 g_Arr[3] : register(c20);\n"
        "struct O { float4 P : POSITION; float4 T0 : TEXCOORD0; float4 T1 : TEXCOORD1; float3 N : TEXCOORD5;"
        " float4 C : COLOR0; };\n"
        "O Main(float3 P : POSITION, float4 C : COLOR0)\n{\n    O o;\n    o.P = float4(P, 1);\n    o.T0 = g_A;\n"
        "    o.T1 = g_B + g_Arr[(int)(C.a * 2)];\n    o.N = float3(0.5, 0.5, 1);\n    o.C = C;\n    return o;\n}\n";
    // Each channel tests another path. Red adds a coordinate set to the pixel constant, green
    // carries the indexed array, and blue multiplies the texel by the sixth set's z and the vertex
    // colour's green, both 1.
    const char ps[] = "float4 g_K : register(c3);\nsampler2D g_S : register(s1);\n"
                      "float4 main(float4 T0 : TEXCOORD0, float4 T1 : TEXCOORD1, float3 N : TEXCOORD5,"
                      " float4 C : COLOR0) : COLOR\n{\n"
                      "    return float4(T0.x + g_K.x, T1.y, tex2D(g_S, float2(0.5, 0.5)).b * N.z * C.g, 1);\n}\n";
    // Vertex and pixel constants live in separate register files: a and b are for the vertex
    // shader's c4 and c9, k for the pixel shader's c3.
    const float a[4] = {0.25f, 0, 0, 0}, b[4] = {0, 0.25f, 0, 0}, k[4] = {0.25f, 0, 0, 0};
    // Three registers of four floats. The y values differ so that a wrong index is seen: with the
    // 0.25 of g_B, index 2 gives 0.5, while index 0 gives 0.35 (0x59) and index 1 gives 0.45
    // (0x73), both far outside the tolerance of 1.
    const float array[12] = {0, 0.1f, 0, 0, 0, 0.2f, 0, 0, 0, 0.25f, 0, 0};
    struct Vertex
    {
        float x, y, z;
        D3DCOLOR c;
    };
    const Vertex quad[4] = {
        {-1, 1, 0.5f, 0xFFFFFFFF}, {1, 1, 0.5f, 0xFFFFFFFF}, {-1, -1, 0.5f, 0xFFFFFFFF}, {1, -1, 0.5f, 0xFFFFFFFF}};
    // The same sources are compiled for both models. The two shaders of a pair share the model,
    // because Direct3D 9 wants a 3.0 shader paired with a 3.0 one.
    for (const char* profile : {"2_0", "3_0"})
    {
        SCOPED_TRACE(profile);
        ID3DXBuffer *vsCode = nullptr, *psCode = nullptr;
        // The joined profile string is a temporary that lives until the end of this statement, so
        // its c_str() holds for the whole call.
        ASSERT_TRUE(PsStagesCompile(vs, "Main", (std::string("vs_") + profile).c_str(), &vsCode));
        ASSERT_TRUE(PsStagesCompile(ps, "main", (std::string("ps_") + profile).c_str(), &psCode));
        IDirect3DVertexShader9* v = nullptr;
        IDirect3DPixelShader9* p = nullptr;
        // Both results are stored and both buffers released before the asserts, since a failing
        // ASSERT returns from the test at once.
        HRESULT hv = device->CreateVertexShader(static_cast<const DWORD*>(vsCode->GetBufferPointer()), &v);
        HRESULT hp = device->CreatePixelShader(static_cast<const DWORD*>(psCode->GetBufferPointer()), &p);
        vsCode->Release();
        psCode->Release();
        ASSERT_EQ(hv, D3D_OK);
        ASSERT_EQ(hp, D3D_OK);
        device->SetVertexShaderConstantF(4, a, 1);
        device->SetVertexShaderConstantF(9, b, 1);
        // The last argument counts registers of four floats, not floats: 3 for the array of 12.
        device->SetVertexShaderConstantF(20, array, 3);
        device->SetPixelShaderConstantF(3, k, 1);
        device->SetTexture(1, blue);
        PsStagesPrepare(device);
        device->SetVertexShader(v);
        device->SetPixelShader(p);
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
        device->SetVertexShader(nullptr);
        device->SetPixelShader(nullptr);
        // 0.25 + 0.25 in red, 0.25 + g_Arr[2].y in green, the texel's blue in blue.
        EXPECT_TRUE(ColorNear(Pixel(8, 8), 0xFF8080FF, 1));
        v->Release();
        p->Release();
    }
    // The device lets go of the texture before the test drops its own reference.
    device->SetTexture(1, nullptr);
    blue->Release();
}
