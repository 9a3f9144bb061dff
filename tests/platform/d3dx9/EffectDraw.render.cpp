// An effect drawn on the OpenGL device: its first pass draws a textured, tinted quad through
// the transform parameter, its second adds a colour with additive blending. The pixels are the
// values worked out from the parameters. A compiled effect whose pixel shader has a preshader
// draws the values the preshader computes.
#include <cstring>
#include <string>
#include <vector>

#include "EffectTestSupport.h"
#include "platform/d3d9/RenderFixture.h"
#include "platform/d3dx9/D3DXEffect.h"

namespace
{

// Each test builds an effect, gives its parameters values, draws a quad with DrawPrimitiveUP
// inside an open pass and compares pixels read back with values worked out by hand. The effect
// comes from source text in two tests and from a compiled binary, patched by a helper, in the
// third. Calls follow the order Begin, BeginPass, draw, EndPass, End, and a parameter changed
// while a pass is open goes through CommitChanges before the next draw. The tests end by unbinding
// the shaders from the device and releasing the effect.
const char kDrawnEffect[] = R"(
float4x4 g_Transform;
float4 g_Tint = {1.0, 0.5, 0.25, 1.0};
float4 g_Add;
texture g_Texture;
sampler2D g_Sampler = sampler_state { Texture = <g_Texture>; MinFilter = Point; MagFilter = Point; };

struct VsIn { float3 pos : POSITION; float2 uv : TEXCOORD0; };
struct VsOut { float4 pos : POSITION; float2 uv : TEXCOORD0; };
VsOut VMain(VsIn i)
{
    VsOut o;
    o.pos = mul(float4(i.pos, 1), g_Transform);
    o.uv = i.uv;
    return o;
}
float4 Textured(float2 uv : TEXCOORD0) : COLOR { return tex2D(g_Sampler, uv) * g_Tint; }
float4 Added() : COLOR { return g_Add; }

technique Draw
{
    pass Base
    {
        VertexShader = compile vs_2_0 VMain();
        PixelShader = compile ps_2_0 Textured();
        ZEnable = false;
        CullMode = None;
        AlphaBlendEnable = false;
    }
    pass Glow
    {
        VertexShader = compile vs_2_0 VMain();
        PixelShader = compile ps_2_0 Added();
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = One;
    }
}
)";

// The member order is the memory layout that D3DFVF_XYZ | D3DFVF_TEX1 describes: three position
// floats, then one pair of texture coordinates, 20 bytes in all. Changing one means changing the
// other.
struct EffectVertex
{
    float x, y, z, u, v;
};

} // namespace

TEST_F(RenderTest, EffectPassesDrawWithTheirParameters)
{
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    // The size leaves out the terminating null that sizeof counts in a string literal.
    HRESULT hr = D3DXCreateEffect(device, kDrawnEffect, sizeof(kDrawnEffect) - 1, nullptr, nullptr, 0, nullptr, &effect,
                                  &errors);
    // The message is copied because the buffer is released before the assertion prints it.
    std::string text = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
    if (errors)
        errors->Release();
    ASSERT_EQ(D3D_OK, hr) << text;
    ASSERT_EQ(D3D_OK, effect->ValidateTechnique("Draw"));

    IDirect3DTexture9* grey = SolidTexture(0xFF808080);
    ASSERT_EQ(D3D_OK, effect->SetTexture("g_Texture", grey));
    // The left half of the view: x from -1 to 0 of clip space.
    D3DXMATRIX m(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.5f, 0, 0, 1);
    // The shader multiplies a row vector by the matrix, so the fourth row is the translation: x
    // becomes 0.5x - 0.5, taking -1 to -1 and 1 to 0.
    ASSERT_EQ(D3D_OK, effect->SetMatrix("g_Transform", &m));
    // Alpha is zero so that One/One blending leaves the alpha of 1 from the first pass as it was.
    D3DXVECTOR4 add{0.0f, 0.25f, 0.5f, 0.0f};
    ASSERT_EQ(D3D_OK, effect->SetVector("g_Add", &add));

    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // Fog is applied after a ps_2_0 shader, so leaving it on could shift the expected colours.
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    const EffectVertex quad[4] = {{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    UINT passes = 0;
    // With these flags End does not put back what the passes set, so the blending enabled by Glow
    // stays on afterwards. The later run of Base is unaffected because that pass turns blending
    // off itself.
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE |
                                                 D3DXFX_DONOTSAVESAMPLERSTATE));
    ASSERT_EQ(2u, passes);
    // The order matters: Base overwrites the cleared black, then Glow adds to that result. Glow
    // sets neither ZEnable nor CullMode and relies on the values Base left on the device.
    for (UINT p = 0; p < passes; ++p)
    {
        ASSERT_EQ(D3D_OK, effect->BeginPass(p));
        ASSERT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(EffectVertex)));
        ASSERT_EQ(D3D_OK, effect->EndPass());
    }
    ASSERT_EQ(D3D_OK, effect->End());

    // Grey 0x80 tinted (1, 0.5, 0.25), plus (0, 0.25, 0.5): 0x80, 0x40 + 0x40, 0x20 + 0x80.
    EXPECT_TRUE(ColorNear(Pixel(16, 32), 0xFF8080A0, 4)) << std::hex << Pixel(16, 32);
    // This point lies in the right half, which the transformed quad does not reach, so the clear
    // colour must remain.
    EXPECT_TRUE(ColorNear(Pixel(48, 32), 0xFF000000)) << std::hex << Pixel(48, 32);

    // A change committed inside a pass is drawn with it.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, 0));
    ASSERT_EQ(D3D_OK, effect->BeginPass(0));
    D3DXVECTOR4 blue{0, 0, 1, 1};
    ASSERT_EQ(D3D_OK, effect->SetVector("g_Tint", &blue));
    // BeginPass has already applied the old tint, so without this call the draw would still give
    // 0x80, 0x40, 0x20.
    ASSERT_EQ(D3D_OK, effect->CommitChanges());
    ASSERT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(EffectVertex)));
    effect->EndPass();
    effect->End();
    // Grey 0x80 times (0, 0, 1) leaves only blue at 0x80. Glow is not run this time, so g_Add
    // contributes nothing.
    EXPECT_TRUE(ColorNear(Pixel(16, 32), 0xFF000080, 4)) << std::hex << Pixel(16, 32);

    // The first Begin saved no shaders or textures, and the second End restores only what was
    // bound when it began, so the effect's objects are unbound here before their release.
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    device->SetTexture(0, nullptr);
    grey->Release();
    effect->Release();
}

namespace
{

// No shader here reads g_A or g_B, and the test never sets g_Result. The product can reach the
// screen only through the preshader added to the compiled bytes.
const char kPreshaderDrawn[] = R"(
float4 g_A;
float4 g_B;
float4 g_Result;
float4 VMain(float3 p : POSITION) : POSITION { return float4(p, 1); }
float4 PMain() : COLOR { return g_Result; }
technique T
{
    pass P
    {
        VertexShader = compile vs_2_0 VMain();
        PixelShader = compile ps_2_0 PMain();
        ZEnable = false;
        CullMode = None;
    }
}
)";

// The compiled form of the effect, its pixel shader given a preshader writing c0 = g_A * g_B.
std::vector<uint8_t> PreshaderDrawnBinary()
{
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* out = nullptr;
    if (FAILED(D3DXCreateEffectCompiler(kPreshaderDrawn, sizeof(kPreshaderDrawn) - 1, nullptr, nullptr, 0, &compiler,
                                        nullptr)))
        return {};
    // The outcome is kept in a flag so that the compiler is released on both paths.
    const bool ok = SUCCEEDED(compiler->CompileEffect(0, &out, nullptr));
    compiler->Release();
    if (!ok)
        return {};
    const auto* p = static_cast<const uint8_t*>(out->GetBufferPointer());
    // The bytes are copied out because the buffer that owns them is released next.
    std::vector<uint8_t> binary(p, p + out->GetBufferSize());
    out->Release();
    const std::vector<uint32_t> block =
        PresTestBlock({{"g_A", 0, 1}, {"g_B", 1, 1}}, {0}, {{0x2050, 4, {{2, 0}, {2, 4}}, {4, 0}}});
    // 0xFFFF0200 is the ps_2_0 version token, which tells the pixel shader from the vertex shader
    // in the same binary. A failed insertion returns an empty vector, as the earlier failures do.
    if (!PresTestInsert(binary, 0xFFFF0200, block))
        return {};
    return binary;
}

} // namespace

TEST_F(RenderTest, EffectPreshaderResultsAreDrawn)
{
    const std::vector<uint8_t> binary = PreshaderDrawnBinary();
    // An empty vector is how the helper reports failure.
    ASSERT_FALSE(binary.empty());
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffect(device, binary.data(), static_cast<UINT>(binary.size()), nullptr, nullptr, 0,
                                       nullptr, &effect, &errors))
        << BufferText(errors);
    // The 2.0 in b shows that inputs are not clamped before multiplying: 0.25 x 2 gives 0.5, while
    // a clamped 0.25 x 1 would give about 0x40 in blue.
    const D3DXVECTOR4 a{1.0f, 0.5f, 0.25f, 1.0f}, b{0.5f, 1.0f, 2.0f, 1.0f}, red{1.0f, 0.0f, 0.0f, 1.0f};
    effect->SetVector("g_A", &a);
    effect->SetVector("g_B", &b);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    const float quad[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
    device->SetFVF(D3DFVF_XYZ);
    UINT passes = 0;
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, D3DXFX_DONOTSAVESTATE));
    ASSERT_EQ(D3D_OK, effect->BeginPass(0));
    // The stride is one row of three floats, 12 bytes, matching D3DFVF_XYZ.
    ASSERT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0])));
    // (1, 0.5, 0.25) x (0.5, 1, 2): half of each channel.
    EXPECT_TRUE(ColorNear(Pixel(32, 32), 0xFF808080, 4)) << std::hex << Pixel(32, 32);
    // A change committed inside the pass is computed again and drawn.
    effect->SetVector("g_A", &red);
    // Red times red is (1, 0, 0). A stale result would stay grey, and updating only one factor
    // would leave red at half.
    effect->SetVector("g_B", &red);
    ASSERT_EQ(D3D_OK, effect->CommitChanges());
    ASSERT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0])));
    EXPECT_TRUE(ColorNear(Pixel(32, 32), 0xFFFF0000, 4)) << std::hex << Pixel(32, 32);
    effect->EndPass();
    effect->End();
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    effect->Release();
}

namespace
{

// An array of lights of structs: the pixel shader draws the colour of one light scaled by a
// member of a struct inside another, each a register of its own.
const char kStructDrawn[] = R"(
struct Scale { float k; float unused; };
struct Light { float4 colour; Scale scale; };
Light g_Lights[3];
float4 VMain(float3 p : POSITION) : POSITION { return float4(p, 1); }
float4 PMain() : COLOR { return float4(g_Lights[2].colour.rgb * g_Lights[1].scale.k, 1); }
technique T
{
    pass P
    {
        VertexShader = compile vs_2_0 VMain();
        PixelShader = compile ps_2_0 PMain();
        ZEnable = false;
        CullMode = None;
    }
}
)";

} // namespace

TEST_F(RenderTest, EffectStructMembersChangeThePicture)
{
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffect(device, kStructDrawn, sizeof(kStructDrawn) - 1, nullptr, nullptr, 0, nullptr,
                                       &effect, &errors))
        << BufferText(errors);
    const D3DXVECTOR4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, other{0, 0, 1, 1};
    ASSERT_EQ(D3D_OK, effect->SetVector("g_Lights[2].colour", &red));
    // Blue on the second light is a decoy: it shows up if the shader reads the colour from the
    // wrong element.
    ASSERT_EQ(D3D_OK, effect->SetVector("g_Lights[1].colour", &other));
    ASSERT_EQ(D3D_OK, effect->SetFloat("g_Lights[1].scale.k", 0.5f));
    // Zero here is the matching decoy for the scale: reading it from the third light would draw
    // black.
    ASSERT_EQ(D3D_OK, effect->SetFloat("g_Lights[2].scale.k", 0.0f));
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    const float quad[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
    device->SetFVF(D3DFVF_XYZ);
    UINT passes = 0;
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, D3DXFX_DONOTSAVESTATE));
    ASSERT_EQ(D3D_OK, effect->BeginPass(0));
    ASSERT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0])));
    // Red at half: the third light's colour, the second light's scale.
    EXPECT_TRUE(ColorNear(Pixel(32, 32), 0xFF800000, 4)) << std::hex << Pixel(32, 32);
    // A member changed inside the pass and committed is drawn.
    ASSERT_EQ(D3D_OK, effect->SetVector(
                          effect->GetParameterByName(effect->GetParameterElement("g_Lights", 2), "colour"), &green));
    // Full green needs both changes: the old scale would give green at 0x80, and the old colour
    // would stay red.
    ASSERT_EQ(D3D_OK, effect->SetFloat("g_Lights[1].scale.k", 1.0f));
    ASSERT_EQ(D3D_OK, effect->CommitChanges());
    ASSERT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0])));
    EXPECT_TRUE(ColorNear(Pixel(32, 32), 0xFF00FF00, 4)) << std::hex << Pixel(32, 32);
    // The whole array set at once: the third light's colour is words 12-15.
    std::vector<float> all(18, 0.0f);
    // SetValue takes the members packed without padding, six floats a light: four of colour, then
    // k and unused. The second light starts at word 6, so its k is word 6 + 4 = 10.
    all[10] = 0.25f; // the second light's scale
    // White times 0.25 gives 0x40 in each channel. The third light's own k, word 16, stays zero
    // and must not affect the result.
    all[12] = all[13] = all[14] = all[15] = 1.0f;
    // The size is in bytes: 18 floats of 4 bytes make 72, the whole array of three lights.
    ASSERT_EQ(D3D_OK, effect->SetValue("g_Lights", all.data(), static_cast<UINT>(all.size() * 4)));
    ASSERT_EQ(D3D_OK, effect->CommitChanges());
    ASSERT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0])));
    EXPECT_TRUE(ColorNear(Pixel(32, 32), 0xFF404040, 4)) << std::hex << Pixel(32, 32);
    effect->EndPass();
    effect->End();
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    effect->Release();
}
