// HLSL programs compiled for several profiles and drawn: every profile of a program must give
// the same picture (tests/data/render/hlsl_*.png), and chosen pixels the value worked out here.
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/RenderFixture.h"
#include "platform/d3dx9/D3DX9.h"

namespace
{

// Holds the two shaders of one compiled pair and the constant tables that name their registers. It
// is a plain struct with no destructor: copies share the same pointers, and the references are
// given up by Release, which the tests reach through Finish.
struct Program
{
    IDirect3DVertexShader9* vs = nullptr;
    IDirect3DPixelShader9* ps = nullptr;
    ID3DXConstantTable* vsTable = nullptr;
    ID3DXConstantTable* psTable = nullptr;
    void Release()
    {
        // Null members are skipped, so a partly filled Program can be released too. The casts give
        // the four different interface pointers one common type, which the braced list needs.
        // Resetting the struct afterwards turns a second call into a no-op instead of a double
        // release.
        for (IUnknown* u : {static_cast<IUnknown*>(vs), static_cast<IUnknown*>(ps), static_cast<IUnknown*>(vsTable),
                            static_cast<IUnknown*>(psTable)})
            if (u)
                u->Release();
        *this = Program{};
    }
};

::testing::AssertionResult CompileStage(const char* source, const char* entry, const char* profile, DWORD flags,
                                        ID3DXBuffer** code, ID3DXConstantTable** table)
{
    // The compiler can fill this buffer on success as well, with warnings, so it is copied into a
    // string and released before the result is looked at. The text must be copied first because it
    // lives inside the buffer.
    ID3DXBuffer* errors = nullptr;
    HRESULT hr = D3DXCompileShader(source, static_cast<UINT>(std::strlen(source)), nullptr, nullptr, entry, profile,
                                   flags, code, &errors, table);
    std::string text = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
    if (errors)
        errors->Release();
    // The profile is put in front of the compiler's text because the same source is compiled for
    // several profiles, and the message has to tell which one failed. On success the caller owns
    // both the bytecode and the constant table.
    if (FAILED(hr))
        return ::testing::AssertionFailure() << profile << ": " << text;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Build(IDirect3DDevice9* device, const char* vsSource, const char* vsProfile,
                                 const char* psSource, const char* psProfile, DWORD flags, Program* out)
{
    // The bytecode buffers are needed just until the device has made its shaders from them, so
    // they stay local. The shaders and the constant tables are handed to out, which owns them from
    // then on.
    ID3DXBuffer *vsCode = nullptr, *psCode = nullptr;
    auto r = CompileStage(vsSource, "Main", vsProfile, flags, &vsCode, &out->vsTable);
    if (!r)
        return r;
    // The entry point names differ in case, "Main" for vertex and "main" for pixel shaders, and
    // HLSL names are case sensitive. A new shader source has to follow the same convention to be
    // found.
    r = CompileStage(psSource, "main", psProfile, flags, &psCode, &out->psTable);
    if (!r)
    {
        vsCode->Release();
        return r;
    }
    // Both shaders are created before either result is checked, so the two buffers are released on
    // one path whatever the device answers.
    HRESULT a = device->CreateVertexShader(static_cast<const DWORD*>(vsCode->GetBufferPointer()), &out->vs);
    HRESULT b = device->CreatePixelShader(static_cast<const DWORD*>(psCode->GetBufferPointer()), &out->ps);
    vsCode->Release();
    psCode->Release();
    if (FAILED(a) || FAILED(b))
        return ::testing::AssertionFailure() << "the device refused the bytecode";
    // The pair is left bound when Build succeeds, so a test has just its constants, states and
    // vertices to set before drawing. Finish undoes the binding.
    device->SetVertexShader(out->vs);
    device->SetPixelShader(out->ps);
    return ::testing::AssertionSuccess();
}

// The member order is the one the FVF code demands: position, then diffuse colour, then texture
// coordinates, 24 bytes with no padding. Changing a member means changing kVertexFvf as well.
struct Vertex
{
    float x, y, z;
    D3DCOLOR c;
    float u, v;
};
constexpr DWORD kVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The whole view: colours by corner, texture coordinates 0..1 from the top left.
void DrawFullQuad(IDirect3DDevice9* device)
{
    // Positions are already in clip space, with z 0.5 inside the 0..1 depth range. The strip order
    // is top left, top right, bottom left, bottom right, so the two triangles share the diagonal
    // from top right to bottom left. Colours are therefore blended between three corners, not
    // four: near the top left, white adds nothing.
    Vertex quad[4] = {{-1, 1, 0.5f, 0xFFFF0000, 0, 0},
                      {1, 1, 0.5f, 0xFF00FF00, 1, 0},
                      {-1, -1, 0.5f, 0xFF0000FF, 0, 1},
                      {1, -1, 0.5f, 0xFFFFFFFF, 1, 1}};
    // Setting the FVF also replaces the vertex declaration in use, so a test with its own vertex
    // layout sets its declaration and draws by itself instead of calling this.
    device->SetFVF(kVertexFvf);
    // A failed ASSERT in a helper returns from the helper alone; the calling test is marked as
    // failed but runs on.
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
}

// The vertex and pixel profiles that are drawn together. Shader model 3 stages have to be paired
// with each other, so a 3_0 vertex profile is listed with a 3_0 pixel profile.
struct Pair
{
    const char* vs;
    const char* ps;
};

// Hands the interpolated vertex colour through, so what a pixel shows is decided by the vertex
// shader under test.
const char kColorPs[] = "float4 main(float4 c : COLOR0) : COLOR { return c; }";

// Puts the device into a known state and clears the target to opaque black, the value the tests
// expect wherever nothing was drawn. It also switches fog off, so a test that wants fog must
// enable it after this call.
void Prepare(IDirect3DDevice9* device)
{
    // With no depth test and no culling, a quad shows up whatever the depth buffer holds and
    // whichever way a transform leaves its triangles wound.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
}

// Ends one pass of a test. The shaders are unbound before their references are dropped, so the
// next program starts from a device with no shader set.
void Finish(IDirect3DDevice9* device, Program& p)
{
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    p.Release();
}

} // namespace

// A transform through both matrix packings: SetMatrix writes what the table's class asks for.
TEST_F(RenderTest, HlslTransformInBothPackings)
{
    // The position is multiplied as a row vector, so the translation sits in the last row of the
    // matrix: x becomes 0.5 * x + 0.25. The left edge at -1 lands on -0.25 and the right edge at 1
    // on 0.75.
    const char vs[] = "float4x4 g_Transform;\n"
                      "struct Input { float3 Pos : POSITION; float4 Color : COLOR0; float2 UV : TEXCOORD0; };\n"
                      "struct Output { float4 Pos : POSITION; float4 Color : COLOR0; };\n"
                      "Output Main(Input In)\n{\n    Output Out;\n"
                      "    Out.Pos = mul(float4(In.Pos, 1), g_Transform);\n"
                      "    Out.Color = In.Color;\n    return Out;\n}\n";
    // Half size, moved right by a quarter of the view.
    D3DXMATRIX m(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0.25f, 0, 0, 1);
    // Two packings times three profile pairs make six draws, all held against the same reference
    // picture.
    for (DWORD flags : {DWORD{0}, D3DXSHADER_PACKMATRIX_ROWMAJOR})
        for (Pair pr : {Pair{"vs_1_1", "ps_2_0"}, Pair{"vs_2_0", "ps_2_0"}, Pair{"vs_3_0", "ps_3_0"}})
        {
            SCOPED_TRACE(std::string(pr.vs) + " " + pr.ps + (flags ? " row-major" : " column-major"));
            Program p;
            ASSERT_TRUE(Build(device, vs, pr.vs, kColorPs, pr.ps, flags, &p));
            D3DXCONSTANT_DESC d;
            // The count goes in as the number of descriptors the buffer can take, so it must be
            // set before the call.
            UINT n = 1;
            p.vsTable->GetConstantDesc(p.vsTable->GetConstantByName(nullptr, "g_Transform"), &d, &n);
            // The picture cannot show which packing was used, since SetMatrix arranges the values
            // to suit either one. The class in the table is what proves that the compile flag took
            // effect.
            EXPECT_EQ(d.Class, flags ? D3DXPC_MATRIX_ROWS : D3DXPC_MATRIX_COLUMNS);
            ASSERT_EQ(p.vsTable->SetMatrix(device, p.vsTable->GetConstantByName(nullptr, "g_Transform"), &m), D3D_OK);
            Prepare(device);
            DrawFullQuad(device);
            // The quad covers x 0.25 +- 0.5 of clip space: pixels 24..55; y -0.5..0.5: pixels 16..47.
            EXPECT_TRUE(ColorNear(Pixel(10, 32), 0xFF000000));
            EXPECT_TRUE(ColorNear(Pixel(60, 32), 0xFF000000));
            // One pixel inside the top left corner, which is red. A thirty-second of the way
            // towards the green and blue corners already takes a little off the red and adds a
            // little of both others, hence the wide tolerance of 24.
            EXPECT_TRUE(ColorNear(Pixel(25, 17), 0xFFF00C00, 24)) << std::hex << Pixel(25, 17);
            ExpectMatchesReference("hlsl_transform");
            Finish(device, p);
        }
}

// A skinned quad: float4x3 g_BoneMatrix3[30] indexed by D3DCOLOR indices, two weighted bones.
TEST_F(RenderTest, HlslSkinnedWithThirtyBones)
{
    // A float4x3 packed by columns takes three registers, so the thirty bones fill 90. The loop
    // reads index and weight by the same counter, so the order of the bytes in the index colour
    // decides which weight belongs to which bone.
    const char vs[] = "float4x3 g_BoneMatrix3[30];\n"
                      "struct Input { float3 Pos : POSITION; float4 Weights : BLENDWEIGHT;\n"
                      "               float4 Indices : BLENDINDICES; float4 Color : COLOR0; };\n"
                      "struct Output { float4 Pos : POSITION; float4 Color : COLOR0; };\n"
                      "Output Main(Input In)\n{\n    Output Out;\n"
                      "    int4 idx = D3DCOLORtoUBYTE4(In.Indices);\n"
                      "    float3 p = 0;\n"
                      "    for (int i = 0; i < 2; i++)\n"
                      "        p += mul(float4(In.Pos, 1), g_BoneMatrix3[idx[i]]) * In.Weights[i];\n"
                      "    Out.Pos = float4(p, 1);\n    Out.Color = In.Color;\n    return Out;\n}\n";
    // Has to agree with the declaration below: position at byte 0, weights at 12, indices at 28,
    // colour at 32, 36 bytes in all. The draw call passes the size of this struct as its stride.
    struct SkinVertex
    {
        float x, y, z;
        float w[4];
        D3DCOLOR indices, color;
    };
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDWEIGHT, 0},
        {0, 28, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDINDICES, 0},
        {0, 32, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END()};
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &decl), D3D_OK);
    // Bone i moves by (i - 15) / 30 in x; its registers are the matrix's columns.
    std::vector<float> bones;
    for (int i = 0; i < 30; ++i)
    {
        // Gives values that can be told apart: bone 3 moves by -0.4, bone 15 by 0 and bone 29 by
        // 14 / 30 = 0.4667. The last bone alone also moves down, so a wrong read at the end of the
        // array shows in y as well as in x.
        float tx = (static_cast<float>(i) - 15.0f) / 30.0f, ty = i == 29 ? -0.25f : 0.0f;
        // Three registers of four floats. The shader takes the dot product of (x, y, z, 1) with
        // each, so the fourth float of a register is the translation along that axis.
        const float cols[12] = {1, 0, 0, tx, 0, 1, 0, ty, 0, 0, 1, 0};
        bones.insert(bones.end(), cols, cols + 12);
    }
    // Left edge on bone 3 alone (x - 0.4); right edge half bone 29 (x + 0.4667, y - 0.25), half bone 15.
    auto idx = [](int a, int b) { return static_cast<D3DCOLOR>(a | (b << 8)); };
    // On the left edge the second index is 0 with weight 0, so bone 0 is read but adds nothing. On
    // the right, x is 0.5 * (0.5 + 0.4667) + 0.5 * 0.5 = 0.733, and the top is 0.5 * 0.25 + 0.5 *
    // 0.5 = 0.375.
    SkinVertex quad[4] = {{-0.5f, 0.5f, 0.5f, {1, 0, 0, 0}, idx(3, 0), 0xFFFF0000},
                          {0.5f, 0.5f, 0.5f, {0.5f, 0.5f, 0, 0}, idx(29, 15), 0xFF00FF00},
                          {-0.5f, -0.5f, 0.5f, {1, 0, 0, 0}, idx(3, 0), 0xFF0000FF},
                          {0.5f, -0.5f, 0.5f, {0.5f, 0.5f, 0, 0}, idx(29, 15), 0xFFFFFFFF}};
    for (Pair pr : {Pair{"vs_2_0", "ps_2_0"}, Pair{"vs_2_a", "ps_2_b"}, Pair{"vs_3_0", "ps_3_0"}})
    {
        SCOPED_TRACE(std::string(pr.vs) + " " + pr.ps);
        Program p;
        ASSERT_TRUE(Build(device, vs, pr.vs, kColorPs, pr.ps, 0, &p));
        D3DXHANDLE h = p.vsTable->GetConstantByName(nullptr, "g_BoneMatrix3");
        ASSERT_NE(h, nullptr);
        // The count is in floats, not in registers or matrices: 30 bones of 12 floats give 360.
        ASSERT_EQ(p.vsTable->SetFloatArray(device, h, bones.data(), static_cast<UINT>(bones.size())), D3D_OK);
        Prepare(device);
        device->SetVertexDeclaration(decl);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SkinVertex)), D3D_OK);
        // Left edge at x -0.9 (pixel 3), right edge at x 0.733 (pixel 55), its top at y 0.375.
        EXPECT_TRUE(ColorNear(Pixel(1, 32), 0xFF000000));
        EXPECT_TRUE(ColorNear(Pixel(5, 17), 0xFFF0000C, 30)) << std::hex << Pixel(5, 17);
        EXPECT_TRUE(ColorNear(Pixel(58, 32), 0xFF000000));
        // The top edge slopes from row 16 at the left to row 20 at the right. At column 53 it lies
        // just below row 19, so row 18 is still background; without bone 29's downward shift this
        // pixel would be covered.
        EXPECT_TRUE(ColorNear(Pixel(53, 18), 0xFF000000)) << "the right edge moved down";
        ExpectMatchesReference("hlsl_skinned");
        Finish(device, p);
    }
    // The declaration is taken off the device before the test drops its own reference.
    device->SetVertexDeclaration(nullptr);
    decl->Release();
}

namespace
{

// Makes a 4x4 texture with one level in which texels with an even x + y get colour a and the odd
// ones colour b. The caller owns the result, and gets null if the texture could not be created.
IDirect3DTexture9* Checker(IDirect3DDevice9* device, D3DCOLOR a, D3DCOLOR b)
{
    IDirect3DTexture9* t = nullptr;
    if (FAILED(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr)))
        return nullptr;
    D3DLOCKED_RECT r;
    t->LockRect(0, &r, nullptr, 0);
    // Rows are stepped by the pitch the lock returned, in bytes, because a row may be longer than
    // its four texels.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(r.pBits) + y * r.Pitch)[x] = ((x + y) & 1) ? b : a;
    t->UnlockRect(0);
    return t;
}

// Makes a cube map with 2x2 texels a face, each face in one flat colour, so a sample tells which
// face was hit but not where on it. The caller owns the result, or gets null on failure.
IDirect3DCubeTexture9* Faces(IDirect3DDevice9* device)
{
    // Listed in the order of D3DCUBEMAP_FACES: +x, -x, +y, -y, +z, -z. The last entry, 0xFF00FF80,
    // is the one the cube sample is checked against.
    static const D3DCOLOR kFace[6] = {0xFFFF8000, 0xFF8000FF, 0xFF00FFFF, 0xFFFFFF00, 0xFF808080, 0xFF00FF80};
    IDirect3DCubeTexture9* t = nullptr;
    if (FAILED(device->CreateCubeTexture(2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr)))
        return nullptr;
    for (int f = 0; f < 6; ++f)
    {
        D3DLOCKED_RECT r;
        t->LockRect(static_cast<D3DCUBEMAP_FACES>(f), 0, &r, nullptr, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(r.pBits) + y * r.Pitch)[x] = kFace[f];
        t->UnlockRect(static_cast<D3DCUBEMAP_FACES>(f), 0);
    }
    return t;
}

// Hands position, colour and texture coordinates on unchanged; the positions of DrawFullQuad are
// in clip space already.
const char kPassVs[] = "struct Output { float4 Pos : POSITION; float4 Color : COLOR0; float2 UV : TEXCOORD0; };\n"
                       "Output Main(float3 Pos : POSITION, float4 Color : COLOR0, float2 UV : TEXCOORD0)\n"
                       "{\n    Output Out;\n    Out.Pos = float4(Pos, 1);\n    Out.Color = Color;\n"
                       "    Out.UV = UV;\n    return Out;\n}\n";

} // namespace

// 2D, projected and cube samples chosen by flattened branches on the coordinate.
TEST_F(RenderTest, HlslSamplesUnderFlattenedBranches)
{
    // The limits 0.375 and 0.625 split the 64 pixel wide view at columns 24 and 40. Dividing by
    // the w of 0.5 doubles the coordinates of the projected sample. The cube direction has z = -1
    // as its largest part, since the other two stay within -1..1. In the lower half the result is
    // multiplied by the vertex colour, so the pixels checked below lie in the upper half.
    const char ps[] = "sampler2D g_Base;\nsampler2D g_Proj;\nsamplerCUBE g_Env;\n"
                      "float4 main(float4 c : COLOR0, float2 uv : TEXCOORD0) : COLOR\n{\n"
                      "    float4 r;\n"
                      "    if (uv.x < 0.375)\n        r = tex2D(g_Base, uv);\n"
                      "    else if (uv.x < 0.625)\n        r = tex2Dproj(g_Proj, float4(uv, 0, 0.5));\n"
                      "    else\n        r = texCUBE(g_Env, float3(uv.y * 2 - 1, 0.5, -1));\n"
                      "    return r * (uv.y < 0.5 ? 1 : c);\n}\n";
    IDirect3DTexture9* base = Checker(device, 0xFFFFFFFF, 0xFFFF0000);
    IDirect3DTexture9* proj = Checker(device, 0xFF00FF00, 0xFF000000);
    IDirect3DCubeTexture9* env = Faces(device);
    ASSERT_TRUE(base && proj && env);
    // The GL device binds new managed textures on their first draw; one draw first keeps that
    // apart from what is compared here.
    device->SetTexture(0, base);
    device->SetTexture(1, proj);
    device->SetTexture(2, env);
    DrawFullQuad(device);
    for (Pair pr : {Pair{"vs_2_0", "ps_2_0"}, Pair{"vs_2_0", "ps_2_a"}, Pair{"vs_3_0", "ps_3_0"}})
    {
        SCOPED_TRACE(std::string(pr.vs) + " " + pr.ps);
        Program p;
        ASSERT_TRUE(Build(device, kPassVs, pr.vs, ps, pr.ps, 0, &p));
        // The textures are bound by fixed stage numbers, so the compiler must have given the
        // samplers their registers in the order they are declared.
        ASSERT_EQ(p.psTable->GetSamplerIndex(p.psTable->GetConstantByName(nullptr, "g_Base")), 0u);
        ASSERT_EQ(p.psTable->GetSamplerIndex(p.psTable->GetConstantByName(nullptr, "g_Env")), 2u);
        device->SetTexture(0, base);
        device->SetTexture(1, proj);
        device->SetTexture(2, env);
        for (DWORD s = 0; s < 3; ++s)
        {
            // Point sampling returns whole texels, so the checks can expect the exact checker
            // colours instead of blends between neighbours.
            device->SetSamplerState(s, D3DSAMP_MINFILTER, D3DTEXF_POINT);
            device->SetSamplerState(s, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        }
        Prepare(device);
        DrawFullQuad(device);
        // Left: the checker, texel (0,0) white and (1,0) red; middle: twice the rate, green/black.
        EXPECT_TRUE(ColorNear(Pixel(4, 4), 0xFFFFFFFF));
        EXPECT_TRUE(ColorNear(Pixel(20, 4), 0xFFFF0000));
        // With the coordinate doubled, pixel 26 gives 26 / 64 * 2 * 4 = 3.25, so texel 3, which is
        // odd and black. Pixel 34 gives 4.25, past the edge of the texture; it wraps round to
        // texel 0, which is green.
        EXPECT_TRUE(ColorNear(Pixel(26, 2), 0xFF000000)) << std::hex << Pixel(26, 2);
        EXPECT_TRUE(ColorNear(Pixel(34, 2), 0xFF00FF00)) << std::hex << Pixel(34, 2);
        // Right: the -z face of the cube map.
        EXPECT_TRUE(ColorNear(Pixel(56, 8), 0xFF00FF80)) << std::hex << Pixel(56, 8);
        ExpectMatchesReference("hlsl_samples");
        Finish(device, p);
    }
    // The stages are emptied before the textures are released, so later draws do not sample them.
    for (DWORD s = 0; s < 3; ++s)
        device->SetTexture(s, nullptr);
    base->Release();
    proj->Release();
    env->Release();
}

// clip, a loop, folded and flattened branches, and the vertex shader's fog.
TEST_F(RenderTest, HlslClipLoopsBranchesAndFog)
{
    // The fog output is the share of the pixel's own colour that is kept: 1 leaves it alone, 0
    // gives pure fog colour. With g_Fog.x = 1 it falls from 1 at the left edge to 0 at the right.
    const char vs[] = "float4 g_Fog;\n"
                      "struct Output { float4 Pos : POSITION; float2 UV : TEXCOORD0; float Fog : FOG; };\n"
                      "Output Main(float3 Pos : POSITION, float2 UV : TEXCOORD0)\n{\n    Output Out;\n"
                      "    Out.Pos = float4(Pos, 1);\n    Out.UV = UV;\n"
                      "    Out.Fog = saturate(1 - UV.x * g_Fog.x);\n    return Out;\n}\n";
    // The loop adds a quarter of g_Color for each of the limits 0.2, 0.4, 0.6 and 0.8 that uv.y
    // has passed. kOpaque is a compile-time constant, so the else side can be folded away; if it
    // were taken, the picture would turn black.
    const char ps[] = "static const bool kOpaque = true;\nfloat4 g_Color;\n"
                      "float4 main(float2 uv : TEXCOORD0) : COLOR\n{\n"
                      "    clip(uv.y - 0.25);\n"
                      "    float4 r = 0;\n"
                      "    for (int i = 1; i <= 4; i++)\n"
                      "        r += g_Color * (uv.y > i * 0.2 ? 0.25 : 0);\n"
                      "    if (kOpaque)\n        r.a = 1;\n    else\n        r = 0;\n"
                      "    return r;\n}\n";
    // SetRenderState takes a DWORD even for states that are floats, so the bits are copied
    // unchanged: 1.0f becomes 0x3F800000. A plain conversion would pass the integer 1.
    auto asFloat = [](float f) {
        DWORD d;
        std::memcpy(&d, &f, 4);
        return d;
    };
    for (Pair pr : {Pair{"vs_1_1", "ps_2_0"}, Pair{"vs_2_0", "ps_2_a"}, Pair{"vs_2_a", "ps_2_b"}})
    {
        SCOPED_TRACE(std::string(pr.vs) + " " + pr.ps);
        Program p;
        ASSERT_TRUE(Build(device, vs, pr.vs, ps, pr.ps, 0, &p));
        const D3DXVECTOR4 fog(1, 0, 0, 0), color(1, 1, 0, 1);
        ASSERT_EQ(p.vsTable->SetVector(device, p.vsTable->GetConstantByName(nullptr, "g_Fog"), &fog), D3D_OK);
        ASSERT_EQ(p.psTable->SetVector(device, p.psTable->GetConstantByName(nullptr, "g_Color"), &color), D3D_OK);
        Prepare(device);
        // Must come after Prepare, which turns fog off. With both fog modes at NONE the device
        // computes no factor of its own, and the one written by the vertex shader is used.
        device->SetRenderState(D3DRS_FOGENABLE, TRUE);
        device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
        device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
        device->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
        device->SetRenderState(D3DRS_FOGSTART, asFloat(0.0f));
        device->SetRenderState(D3DRS_FOGEND, asFloat(1.0f));
        DrawFullQuad(device);
        device->SetRenderState(D3DRS_FOGENABLE, FALSE);
        // The top quarter is clipped; below, bands of a quarter of yellow each, fogged to blue at right.
        EXPECT_TRUE(ColorNear(Pixel(2, 8), 0xFF000000));
        // Row 20 has uv.y = 0.3125 and has passed one limit, giving a quarter of yellow, 0x40.
        EXPECT_TRUE(ColorNear(Pixel(2, 20), 0xFF404000, 12)) << std::hex << Pixel(2, 20);
        // Row 60 has uv.y = 0.9375 and has passed all four limits, so the yellow is full. At
        // column 2 the fog takes about 2 / 64 of it; at column 62 just about 2 / 64 of the yellow
        // is left and the rest is blue.
        EXPECT_TRUE(ColorNear(Pixel(2, 60), 0xFFF8F804, 12)) << std::hex << Pixel(2, 60);
        EXPECT_TRUE(ColorNear(Pixel(62, 60), 0xFF0808F8, 12)) << std::hex << Pixel(62, 60);
        // Row 36 has uv.y = 0.5625, past 0.2 and 0.4, which makes half of yellow, 0x80.
        EXPECT_TRUE(ColorNear(Pixel(2, 36), 0xFF808000, 12)) << std::hex << Pixel(2, 36);
        ExpectMatchesReference("hlsl_clip_loop_fog");
        Finish(device, p);
    }
}

namespace
{

::testing::AssertionResult AssemblePair(IDirect3DDevice9* device, const char* vsText, const char* psText,
                                        IDirect3DVertexShader9** vs, IDirect3DPixelShader9** ps)
{
    // The counterpart of Build for assembly text. No constant table comes out of it, so the caller
    // sets constants by register number. On success the pair is left bound and the caller owns
    // both shaders.
    ID3DXBuffer *vsCode = nullptr, *psCode = nullptr, *errors = nullptr;
    for (auto [text, code] : {std::pair{vsText, &vsCode}, std::pair{psText, &psCode}})
        if (FAILED(D3DXAssembleShader(text, static_cast<UINT>(std::strlen(text)), nullptr, nullptr, 0, code, &errors)))
        {
            std::string why = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
            if (errors)
                errors->Release();
            // If the pixel shader text is the one that failed, the vertex bytecode already exists
            // and has to be freed here. If the vertex text failed, there is none, hence the check.
            if (vsCode)
                vsCode->Release();
            return ::testing::AssertionFailure() << why;
        }
    HRESULT a = device->CreateVertexShader(static_cast<const DWORD*>(vsCode->GetBufferPointer()), vs);
    HRESULT b = device->CreatePixelShader(static_cast<const DWORD*>(psCode->GetBufferPointer()), ps);
    vsCode->Release();
    psCode->Release();
    if (FAILED(a) || FAILED(b))
        return ::testing::AssertionFailure() << "the device refused the bytecode";
    device->SetVertexShader(*vs);
    device->SetPixelShader(*ps);
    return ::testing::AssertionSuccess();
}

} // namespace

// The references of the compiled programs, drawn once more by assembly written by hand.
TEST_F(RenderTest, HlslReferencesMatchHandWrittenAssembly)
{
    // Both blocks below reuse these pointers, so each block releases its pair before the next one
    // is stored in them.
    IDirect3DVertexShader9* vs = nullptr;
    IDirect3DPixelShader9* ps = nullptr;
    {
        SCOPED_TRACE("transform");
        // The m4x4 instruction reads c0 to c3, so the constant that supplies w = 1 is defined in
        // c4, out of the matrix's way.
        ASSERT_TRUE(AssemblePair(device,
                                 "vs_1_1\ndef c4, 1, 0, 0, 0\ndcl_position v0\ndcl_color v1\n"
                                 "mov r0.xyz, v0\nmov r0.w, c4.x\nm4x4 oPos, r0, c0\nmov oD0, v1\n",
                                 "ps_2_0\ndcl v0\nmov oC0, v0\n", &vs, &ps));
        // The rows of the transposed matrix: half size, a quarter to the right.
        const float m[16] = {0.5f, 0, 0, 0.25f, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // The count is in registers of four floats. The dot product of c0 with (x, y, z, 1) gives
        // 0.5 * x + 0.25, the same as the compiled program's row vector product.
        device->SetVertexShaderConstantF(0, m, 4);
        Prepare(device);
        DrawFullQuad(device);
        ExpectMatchesReference("hlsl_transform");
        vs->Release();
        ps->Release();
    }
    {
        SCOPED_TRACE("clip, loop and fog");
        // The mad, max and min spell out saturate(1 - u * c0.x). In the pixel shader all four
        // limits are compared at once: cmp yields 0 where uv.y is at or below a limit and 0.25
        // above it, and the adds sum the four parts. For uv.y = 0.5625 two parts count, giving
        // 0.5. texkill drops the pixel when uv.y - 0.25 is negative, as clip does.
        ASSERT_TRUE(AssemblePair(device,
                                 "vs_1_1\ndef c1, 1, 0, 0, 0\ndcl_position v0\ndcl_texcoord v1\n"
                                 "mov r0.xyz, v0\nmov r0.w, c1.x\nmov oPos, r0\nmov oT0.xy, v1\n"
                                 "mad r1.x, -v1.x, c0.x, c1.x\nmax r1.x, r1.x, c1.y\nmin r1.x, r1.x, c1.x\n"
                                 "mov oFog, r1.x\n",
                                 "ps_2_0\ndef c1, -0.25, 0.25, 0, 1\ndef c2, -0.2, -0.4, -0.6, -0.8\ndcl t0\n"
                                 "add r0, t0.y, c2\ncmp r0, -r0, c1.z, c1.y\nadd r0.x, r0.x, r0.y\n"
                                 "add r0.x, r0.x, r0.z\nadd r0.x, r0.x, r0.w\nmul r1, c0, r0.x\nmov r1.w, c1.w\n"
                                 "add r2, t0.y, c1.x\ntexkill r2\nmov oC0, r1\n",
                                 &vs, &ps));
        const float fog[4] = {1, 0, 0, 0}, color[4] = {1, 1, 0, 1};
        device->SetVertexShaderConstantF(0, fog, 1);
        device->SetPixelShaderConstantF(0, color, 1);
        Prepare(device);
        auto asFloat = [](float f) {
            DWORD d;
            std::memcpy(&d, &f, 4);
            return d;
        };
        // The fog states have to equal those of the compiled test, since both draws are held
        // against the same reference picture.
        device->SetRenderState(D3DRS_FOGENABLE, TRUE);
        device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
        device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
        device->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
        device->SetRenderState(D3DRS_FOGSTART, asFloat(0.0f));
        device->SetRenderState(D3DRS_FOGEND, asFloat(1.0f));
        DrawFullQuad(device);
        device->SetRenderState(D3DRS_FOGENABLE, FALSE);
        ExpectMatchesReference("hlsl_clip_loop_fog");
        vs->Release();
        ps->Release();
    }
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
}

// A bool constant in a boolean register chooses a real branch; both sides reach the output.
TEST_F(RenderTest, HlslBoolConstantBranches)
{
    // The else side replaces red and green but keeps the vertex's blue, so the two sides differ in
    // green at a white corner.
    const char vs[] = "bool g_UseTint;\nfloat4 g_Tint;\n"
                      "struct Output { float4 Pos : POSITION; float4 Color : COLOR0; };\n"
                      "Output Main(float3 Pos : POSITION, float4 Color : COLOR0)\n{\n    Output Out;\n"
                      "    Out.Pos = float4(Pos, 1);\n    Out.Color = Color;\n"
                      "    if (g_UseTint)\n        Out.Color *= g_Tint;\n    else\n        Out.Color.rg = 0.5;\n"
                      "    return Out;\n}\n";
    for (Pair pr : {Pair{"vs_2_0", "ps_2_0"}, Pair{"vs_3_0", "ps_3_0"}})
        for (BOOL use : {TRUE, FALSE})
        {
            SCOPED_TRACE(std::string(pr.vs) + (use ? " tinted" : " plain"));
            Program p;
            ASSERT_TRUE(Build(device, vs, pr.vs, kColorPs, pr.ps, 0, &p));
            D3DXCONSTANT_DESC d;
            UINT n = 1;
            D3DXHANDLE h = p.vsTable->GetConstantByName(nullptr, "g_UseTint");
            ASSERT_EQ(p.vsTable->GetConstantDesc(h, &d, &n), D3D_OK);
            // The register index below counts within the bool registers, so it is right to use it
            // with SetVertexShaderConstantB only if the compiler really placed the constant in
            // that set.
            ASSERT_EQ(d.RegisterSet, D3DXRS_BOOL);
            ASSERT_EQ(device->SetVertexShaderConstantB(d.RegisterIndex, &use, 1), D3D_OK);
            const D3DXVECTOR4 tint(0.5f, 0.25f, 1, 1);
            p.vsTable->SetVector(device, p.vsTable->GetConstantByName(nullptr, "g_Tint"), &tint);
            Prepare(device);
            DrawFullQuad(device);
            // The bottom right corner is white: tinted (128, 64, 255), else (128, 128, 255).
            EXPECT_TRUE(ColorNear(Pixel(63, 63), use ? 0xFF8040FF : 0xFF8080FF, 8)) << std::hex << Pixel(63, 63);
            Finish(device, p);
        }
}

// An array of structs with a struct inside, read through the vertex's own index: each quad
// takes its offset and its tinted colour from its element.
TEST_F(RenderTest, HlslArrayOfStructsIndexedPerVertex)
{
    // Members of a struct constant each start a new register, even the float2 and the single
    // float, so an element spans three registers and the index has to be scaled by three.
    const char vs[] = "struct Tint { float4 colour; float scale; };\n"
                      "struct Light { float2 offset; Tint tint; };\n"
                      "Light g_Lights[4];\n"
                      "struct Input { float3 Pos : POSITION; float4 Indices : BLENDINDICES; };\n"
                      "struct Output { float4 Pos : POSITION; float4 Color : COLOR0; };\n"
                      "Output Main(Input In)\n{\n    Output Out;\n"
                      "    int4 idx = D3DCOLORtoUBYTE4(In.Indices);\n"
                      "    Out.Pos = float4(In.Pos.xy + g_Lights[idx.x].offset, In.Pos.z, 1);\n"
                      "    Out.Color = g_Lights[idx.x].tint.colour * g_Lights[idx.x].tint.scale;\n"
                      "    return Out;\n}\n";
    // Position at byte 0 and indices at byte 12, 16 bytes in all, as the declaration below states.
    struct IndexedVertex
    {
        float x, y, z;
        D3DCOLOR indices;
    };
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDINDICES, 0},
        D3DDECL_END()};
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &decl), D3D_OK);
    // Three registers an element: offset, tint.colour, tint.scale. Element 1 moves left and is
    // red at half strength (alpha 2 x 0.5), element 2 moves right and is green; 0 and 3 would be seen white.
    const float lights[4][12] = {{0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0},
                                 {-0.5f, 0, 0, 0, 1, 0, 0, 2, 0.5f, 0, 0, 0},
                                 {0.5f, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0},
                                 {0, 0.5f, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0}};
    // The index is stored as the whole D3DCOLOR, so a small number sits in the lowest byte, and
    // that byte reaches the shader as idx.x. All four corners carry the same index, so a quad
    // moves as one piece.
    auto quad = [](D3DCOLOR index, IndexedVertex* out) {
        const float corners[4][2] = {{-0.25f, 0.5f}, {0.25f, 0.5f}, {-0.25f, -0.5f}, {0.25f, -0.5f}};
        for (int i = 0; i < 4; ++i)
            out[i] = {corners[i][0], corners[i][1], 0.5f, index};
    };
    IndexedVertex left[4], right[4];
    quad(1, left);
    quad(2, right);
    for (const char* profile : {"vs_2_0", "vs_3_0"})
    {
        SCOPED_TRACE(profile);
        Program p;
        // The fourth character of the profile is its major version; a vs_3_0 program must be drawn
        // with a ps_3_0 one.
        ASSERT_TRUE(Build(device, vs, profile, kColorPs, profile[3] == '3' ? "ps_3_0" : "ps_2_0", 0, &p));
        D3DXHANDLE h = p.vsTable->GetConstantByName(nullptr, "g_Lights");
        ASSERT_NE(h, nullptr);
        // Four elements of three registers of four floats give 48. The unused parts of a register
        // have to be present in the array, or later members would shift.
        ASSERT_EQ(p.vsTable->SetFloatArray(device, h, &lights[0][0], 48), D3D_OK);
        Prepare(device);
        device->SetVertexDeclaration(decl);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, left, sizeof(IndexedVertex)), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, right, sizeof(IndexedVertex)), D3D_OK);
        // Left quad over x -0.75..-0.25 (pixels 8-24), right over 0.25..0.75 (40-56).
        EXPECT_TRUE(ColorNear(Pixel(16, 32), 0xFF800000, 4)) << std::hex << Pixel(16, 32);
        EXPECT_TRUE(ColorNear(Pixel(48, 32), 0xFF00FF00, 4)) << std::hex << Pixel(48, 32);
        // With the offset of element 0 a quad would stay over columns 24 to 40 and colour the
        // centre white, so black here shows that both quads took an offset of their own.
        EXPECT_TRUE(ColorNear(Pixel(32, 32), 0xFF000000)) << std::hex << Pixel(32, 32);
        EXPECT_TRUE(ColorNear(Pixel(16, 8), 0xFF000000)) << "no quad moved up";
        Finish(device, p);
    }
    device->SetVertexDeclaration(nullptr);
    decl->Release();
}
