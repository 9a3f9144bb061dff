// Render targets with StretchRect, compressed textures, assembled shaders with constants, and
// Reset with default-pool resources.
#include <cstring>
#include <vector>

#include "RenderFixture.h"
#include "platform/d3dx9/D3DX9.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_DXT_IMPLEMENTATION
#define STB_DXT_STATIC
#include <stb/stb_dxt.h>
#pragma GCC diagnostic pop

namespace
{

// Makes stage 0 output the texel alone, colour and alpha, so the vertex colour handed to
// DrawScreenQuad has no effect. Nothing is restored on return: the states persist and the texture
// stays bound, which is why callers unbind stage 0 before they release the texture.
void TextureOnly(IDirect3DDevice9* d, IDirect3DBaseTexture9* t)
{
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d->SetTexture(0, t);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
}

} // namespace

// Paints a 32 x 32 target with a white top-left quarter on green, then brings it to the back
// buffer in three ways: an unscaled copy, a shrunken part, and sampling as a texture. The
// off-centre white quarter makes a vertical or horizontal flip on any of these paths visible.
TEST_F(RenderTest, RenderTargetTextureWithStretchRectKeepsTopRowOnTop)
{
    IDirect3DTexture9* rt = nullptr;
    ASSERT_EQ(device->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &rt, nullptr),
              D3D_OK);
    IDirect3DSurface9 *surface = nullptr, *back = nullptr;
    // GetSurfaceLevel and GetRenderTarget each hand out a reference, so both surfaces are released
    // at the end of the test.
    rt->GetSurfaceLevel(0, &surface);
    device->GetRenderTarget(0, &back);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    // The first quad must come out in its vertex colour, so stage 0 selects diffuse here;
    // TextureOnly switches it to the texture later.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    ASSERT_EQ(device->SetRenderTarget(0, surface), D3D_OK);
    D3DVIEWPORT9 vp;
    device->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 32u); // the viewport follows the new target
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 255, 0), 1.0f, 0);
    DrawScreenQuad(0, 0, 16, 16, 0xFFFFFFFF); // top-left quarter white
    // The texture has to stop being the render target before it is sampled below, and the next
    // Clear must reach the back buffer.
    device->SetRenderTarget(0, back);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // Source and destination are both 32 x 32, so texel (x, y) lands on pixel (32 + x, y). White
    // therefore ends at (47, 15) and green begins at (48, 16), the two pixels probed on either
    // side of the corner.
    RECT dest{32, 0, 64, 32};
    ASSERT_EQ(device->StretchRect(surface, nullptr, back, &dest, D3DTEXF_NONE), D3D_OK);
    // The white 16 x 16 quarter shrinks into 8 x 8 pixels: (4, 4) is inside and white, while (12,
    // 4) is past the edge and keeps the black of the clear.
    RECT small{0, 0, 16, 16}, scaled{0, 0, 8, 8};
    ASSERT_EQ(device->StretchRect(surface, &small, back, &scaled, D3DTEXF_LINEAR), D3D_OK);
    TextureOnly(device, rt);
    // One texel per pixel, with texture row 0 at screen row 32. Were the rows upside down, (0, 32)
    // would show green.
    DrawScreenQuad(0, 32, 32, 64, 0xFFFFFFFF);
    RgbaImage image = BackBuffer();
    EXPECT_TRUE(ColorNear(image.Argb(32, 0), 0xFFFFFFFF));
    EXPECT_TRUE(ColorNear(image.Argb(63, 31), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(image.Argb(47, 15), 0xFFFFFFFF));
    EXPECT_TRUE(ColorNear(image.Argb(48, 16), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(image.Argb(4, 4), 0xFFFFFFFF));
    EXPECT_TRUE(ColorNear(image.Argb(12, 4), 0xFF000000));
    EXPECT_TRUE(ColorNear(image.Argb(0, 32), 0xFFFFFFFF)); // sampled: texture row 0 is the top
    EXPECT_TRUE(ColorNear(image.Argb(31, 63), 0xFF00FF00));
    // Out-of-range rectangles and copies into memory surfaces are refused.
    RECT outside{0, 0, 33, 8};
    // The right edge 33 is one past the 32-pixel source.
    EXPECT_EQ(device->StretchRect(surface, &outside, back, nullptr, D3DTEXF_NONE), D3DERR_INVALIDCALL);
    ExpectMatchesReference("render_target_stretch");
    surface->Release();
    back->Release();
    device->SetTexture(0, nullptr);
    rt->Release();
}

// Encodes the same image in each format, uploads it through a lock and compares the centre of each
// quarter with a colour computed from the source values.
TEST_F(RenderTest, CompressedTexturesDxt1Dxt3Dxt5)
{
    // An 8 x 8 image of four solid quarters (exact in 5:6:5) with alphas 255, 136, 68 and 0.
    const uint32_t colors[4] = {0xFFFF0000, 0x8800FF00, 0x440000FF, 0x00FFFFFF};
    // Integer division picks the quarter: texel(5, 2) gives 0 * 2 + 1, so colors[1]. Each quarter
    // is exactly one 4 x 4 block.
    auto texel = [&](int x, int y) { return colors[(y / 4) * 2 + (x / 4)]; };
    struct Case
    {
        D3DFORMAT format;
        // False for DXT1, whose blocks are encoded without alpha here; blending is then off and
        // the expected colour is not scaled.
        bool alpha;
    } cases[] = {{D3DFMT_DXT1, false}, {D3DFMT_DXT3, true}, {D3DFMT_DXT5, true}};
    for (const Case& c : cases)
    {
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, c.format, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
        D3DLOCKED_RECT lr;
        ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
        // For compressed formats the pitch counts bytes per row of blocks, not of pixels: two
        // blocks of 8 bytes make 16, two of 16 bytes make 32.
        EXPECT_EQ(lr.Pitch, c.format == D3DFMT_DXT1 ? 16 : 32);
        for (int by = 0; by < 2; ++by)
            for (int bx = 0; bx < 2; ++bx)
            {
                unsigned char rgba[64];
                for (int i = 0; i < 16; ++i)
                {
                    // i walks the block row by row, i % 4 being the column and i / 4 the row. With
                    // bx = 0, by = 1 and i = 5 this reads texel(1, 5), which is colors[2].
                    uint32_t v = texel(bx * 4 + i % 4, by * 4 + i / 4);
                    // The encoder takes bytes in the order R, G, B, A, whereas the colour value
                    // holds A, R, G, B from its high byte down, hence the shifts 16, 8, 0 and 24.
                    rgba[i * 4] = static_cast<unsigned char>(v >> 16);
                    rgba[i * 4 + 1] = static_cast<unsigned char>(v >> 8);
                    rgba[i * 4 + 2] = static_cast<unsigned char>(v);
                    rgba[i * 4 + 3] = static_cast<unsigned char>(v >> 24);
                }
                // by steps over whole rows of blocks and bx over single blocks. In DXT5, block (1,
                // 1) starts at 32 + 16 = 48.
                uint8_t* block =
                    static_cast<uint8_t*>(lr.pBits) + by * lr.Pitch + bx * (c.format == D3DFMT_DXT1 ? 8 : 16);
                if (c.format == D3DFMT_DXT1)
                {
                    stb_compress_dxt_block(block, rgba, 0, STB_DXT_HIGHQUAL);
                }
                else if (c.format == D3DFMT_DXT5)
                {
                    // With the alpha argument set, the encoder writes 16 bytes: 8 of alpha, then 8
                    // of colour.
                    stb_compress_dxt_block(block, rgba, 1, STB_DXT_HIGHQUAL);
                }
                else
                {
                    // DXT3 stores four explicit alpha bits per pixel, so this half is packed by
                    // hand. Byte i holds pixel 2i in its low four bits and pixel 2i + 1 in its
                    // high four. Alpha 136 is 0x88 and gives the byte 0x88; four bits of 8 expand
                    // to 8 * 17 = 136, so the chosen alphas survive exactly.
                    for (int i = 0; i < 8; ++i)
                        block[i] =
                            static_cast<uint8_t>((rgba[(2 * i) * 4 + 3] >> 4) | (rgba[(2 * i + 1) * 4 + 3] & 0xF0));
                    // The colour half follows the 8 alpha bytes and has the same layout as a DXT1
                    // block, so it is encoded without alpha.
                    stb_compress_dxt_block(block + 8, rgba, 0, STB_DXT_HIGHQUAL);
                }
            }
        t->UnlockRect(0);
        // Drawn over black with alpha blending: colour times alpha shows both.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        TextureOnly(device, t);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, c.alpha);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // The 8 x 8 texture covers 64 x 64 pixels, so each quarter is 32 pixels wide and the
        // probes at 16 and 48 lie well away from the borders between quarters.
        DrawScreenQuad(0, 0, 64, 64, 0xFFFFFFFF);
        RgbaImage image = BackBuffer();
        for (int q = 0; q < 4; ++q)
        {
            uint32_t v = colors[q];
            // Over black, blending leaves colour times alpha. Quarter 1 is green with alpha 136,
            // so 255 * 136 / 255 gives 136 and the expected value is 0xFF008800. Quarter 3 has
            // alpha 0: black when blended, but plain white for DXT1.
            float a = c.alpha ? ((v >> 24) & 0xFF) / 255.0f : 1.0f;
            auto ch = [&](int shift) { return static_cast<uint32_t>(((v >> shift) & 0xFF) * a + 0.5f); };
            uint32_t expected = 0xFF000000u | (ch(16) << 16) | (ch(8) << 8) | ch(0);
            int x = (q % 2) * 32 + 16, y = (q / 2) * 32 + 16;
            EXPECT_TRUE(ColorNear(image.Argb(x, y), expected, 10))
                << "format " << std::hex << c.format << " quarter " << q;
        }
        device->SetTexture(0, nullptr);
        t->Release();
    }
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

// Runs an assembled shader pair whose output depends on constants in both stages, then changes
// those constants at different moments and checks that the next draw of the pair uses the new
// values.
TEST_F(RenderTest, AssembledVertexAndPixelShadersWithConstants)
{
    // m4x4 reads four registers in a row, c0 to c3, and takes the dot product of the position with
    // each, so the tint has to sit at c4 or beyond.
    const char* vsText = "vs_2_0\n"
                         "dcl_position v0\n"
                         "dcl_color v1\n"
                         "m4x4 oPos, v0, c0\n"
                         "mul oD0, v1, c4\n";
    const char* psText = "ps_2_0\n"
                         "dcl v0\n"
                         "mad r0, v0, c2, c5\n"
                         "mov oC0, r0\n";
    ID3DXBuffer *vsCode = nullptr, *psCode = nullptr, *errors = nullptr;
    ASSERT_EQ(D3DXAssembleShader(vsText, static_cast<UINT>(std::strlen(vsText)), nullptr, nullptr, 0, &vsCode, &errors),
              D3D_OK);
    ASSERT_EQ(D3DXAssembleShader(psText, static_cast<UINT>(std::strlen(psText)), nullptr, nullptr, 0, &psCode, &errors),
              D3D_OK);
    IDirect3DVertexShader9* vs = nullptr;
    IDirect3DPixelShader9* ps = nullptr;
    // The code buffers stay alive after the shaders are made because the vertex bytecode is used
    // again below for the refusal check.
    ASSERT_EQ(device->CreateVertexShader(static_cast<const DWORD*>(vsCode->GetBufferPointer()), &vs), D3D_OK);
    ASSERT_EQ(device->CreatePixelShader(static_cast<const DWORD*>(psCode->GetBufferPointer()), &ps), D3D_OK);

    struct V
    {
        float x, y, z;
        D3DCOLOR c;
    } quad[4] = {{-0.5f, 0.5f, 0.5f, 0xFFFFFFFF},
                 {0.5f, 0.5f, 0.5f, 0xFFFFFFFF},
                 {-0.5f, -0.5f, 0.5f, 0xFFFFFFFF},
                 {0.5f, -0.5f, 0.5f, 0xFFFFFFFF}};
    // c0..c3: the rows of the transposed matrix; a move of +0.5 in x.
    const float m[16] = {1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float tint[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    const float scale[4] = {0.5f, 1.0f, 1.0f, 1.0f};
    // White passes through the pair as white * tint = (1, 0.5, 0), then * scale = (0.5, 0.5, 0),
    // then + bias = (0.5, 0.5, 0.25), which is (128, 128, 64) on screen.
    const float bias[4] = {0.0f, 0.0f, 0.25f, 0.0f};
    // The last argument counts registers of four floats, so 4 covers all 16 values. Vertices carry
    // no w and the shader sees 1 there, so the left edge becomes -0.5 + 0.5 * 1 = 0.
    device->SetVertexShaderConstantF(0, m, 4);
    device->SetVertexShaderConstantF(4, tint, 1);
    device->SetPixelShaderConstantF(2, scale, 1);
    device->SetPixelShaderConstantF(5, bias, 1);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetVertexShader(vs);
    device->SetPixelShader(ps);
    // The position feeds the shader's dcl_position input and the diffuse colour its dcl_color
    // input.
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(V)), D3D_OK);
    RgbaImage image = BackBuffer();
    // The quad spans x 0..1 in clip space (pixels 32..63), y -0.5..0.5 (pixels 16..47).
    EXPECT_TRUE(ColorNear(image.Argb(48, 32), D3DCOLOR_XRGB(128, 128, 64), 2));
    // Without the move in x the quad would cover pixels 16..47 and colour this one, so black here
    // shows that the matrix constants arrived.
    EXPECT_TRUE(ColorNear(image.Argb(20, 32), 0xFF000000));
    EXPECT_TRUE(ColorNear(image.Argb(48, 10), 0xFF000000));
    ExpectMatchesReference("shader_pair");

    // Constants set between two draws of the same pair reach it, and so do constants set while
    // another program (the fixed-function one) draws.
    const float tint2[4] = {0.0f, 1.0f, 1.0f, 1.0f};
    // The new tint gives (0, 1, 1) * scale + bias = (0, 1, 1.25), and blue clamps to 255.
    device->SetVertexShaderConstantF(4, tint2, 1);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(V)), D3D_OK);
    EXPECT_TRUE(ColorNear(Pixel(48, 32), D3DCOLOR_XRGB(0, 255, 255), 2));
    // Null shaders select the fixed-function pipeline. The draw below only has to run with it; its
    // picture is not checked.
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(V)), D3D_OK);
    const float bias2[4] = {0.5f, 0.0f, 0.0f, 0.0f};
    // Set while no pixel shader is bound. When the pair returns, red is 0 + 0.5, so 128; the
    // earlier bias would have left it at 0.
    device->SetPixelShaderConstantF(5, bias2, 1);
    device->SetVertexShader(vs);
    device->SetPixelShader(ps);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(V)), D3D_OK);
    EXPECT_TRUE(ColorNear(Pixel(48, 32), D3DCOLOR_XRGB(128, 255, 255), 2));

    // Shader text with a mistake reports it and makes nothing.
    ID3DXBuffer* bad = nullptr;
    const char* wrong = "vs_2_0\nbogus r0, v0\n";
    EXPECT_NE(D3DXAssembleShader(wrong, static_cast<UINT>(std::strlen(wrong)), nullptr, nullptr, 0, &bad, &errors),
              D3D_OK);
    EXPECT_EQ(bad, nullptr);
    ASSERT_NE(errors, nullptr);
    EXPECT_NE(std::string(static_cast<const char*>(errors->GetBufferPointer())).find("error"), std::string::npos);
    errors->Release();
    // Bytecode of the wrong kind is refused.
    IDirect3DPixelShader9* notPixel = nullptr;
    // These tokens begin with a vertex shader version, so they cannot make a pixel shader.
    EXPECT_EQ(device->CreatePixelShader(static_cast<const DWORD*>(vsCode->GetBufferPointer()), &notPixel),
              D3DERR_INVALIDCALL);

    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    vs->Release();
    ps->Release();
    vsCode->Release();
    psCode->Release();
}

// Walks the device through the reset cycle: refused while default-pool resources exist, accepted
// once they are gone, and later refused again while the device is lost. The managed texture is
// held throughout and must still draw after the first successful reset.
TEST_F(RenderTest, ResetNeedsDefaultPoolReleasedAndKeepsManagedResources)
{
    IDirect3DTexture9* managed = SolidTexture(0xFF00FFFF);
    IDirect3DTexture9* target = nullptr;
    IDirect3DVertexBuffer9* dynamic = nullptr;
    // Two kinds of default-pool resource, a render target and a dynamic vertex buffer, are alive
    // at the first Reset.
    ASSERT_EQ(
        device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr),
        D3D_OK);
    ASSERT_EQ(
        device->CreateVertexBuffer(256, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &dynamic, nullptr),
        D3D_OK);

    D3DPRESENT_PARAMETERS pp = Params(96, 48);
    // The failed Reset leaves the device in the not-reset state, which lasts until a later Reset
    // succeeds.
    EXPECT_EQ(device->Reset(&pp), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    target->Release();
    dynamic->Release();
    ASSERT_EQ(device->Reset(&pp), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 96u);
    EXPECT_EQ(desc.Height, 48u);
    // Direct3D 9 wants outside references to the back buffer dropped before a Reset, and more of
    // them follow.
    back->Release();
    D3DVIEWPORT9 vp;
    device->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 96u);

    // Default pool remade; the managed texture still draws.
    ASSERT_EQ(
        device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr),
        D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // A successful Reset returns render and stage states to their defaults, so everything the draw
    // relies on is set again.
    TextureOnly(device, managed);
    DrawScreenQuad(0, 0, 96, 48, 0xFFFFFFFF);
    RgbaImage image = BackBuffer();
    // Stops the test if the image has another width, since the next probe reads column 95.
    ASSERT_EQ(image.width, 96);
    EXPECT_TRUE(ColorNear(image.Argb(95, 47), 0xFF00FFFF));
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    // A lost device: presents fail and Reset waits until the device may be reset.
    D3D9MarkDeviceLost(device, false);
    // Lost and not yet ready to be reset; the second call to D3D9MarkDeviceLost, with true, moves
    // on to the state in which Reset may succeed.
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    // Drawing calls keep reporting success on a lost device, so a program learns of the loss from
    // Present or TestCooperativeLevel.
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->Reset(&pp), D3DERR_DEVICELOST);
    D3D9MarkDeviceLost(device, true);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // The render target was made again after the first Reset and is in the default pool, so it
    // must go before this one.
    target->Release();
    ASSERT_EQ(device->Reset(&pp), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    device->SetTexture(0, nullptr);
    managed->Release();
}

// Below ps_3_0 fixed fog follows the pixel shader, as on Direct3D 9: table fog over the depth of
// fixed-function vertices, and the factor a vertex shader writes to oFog.
TEST_F(RenderTest, FixedFogFollowsPixelShadersBelowModelThree)
{
    const char* psText = "ps_2_0\n"
                         "dcl v0\n"
                         "mov oC0, v0\n";
    // The fog factor comes straight from c4.x, independent of the vertex position.
    const char* vsText = "vs_2_0\n"
                         "dcl_position v0\n"
                         "dcl_color v1\n"
                         "m4x4 oPos, v0, c0\n"
                         "mov oD0, v1\n"
                         "mov oFog, c4.x\n";
    ID3DXBuffer *psCode = nullptr, *vsCode = nullptr, *errors = nullptr;
    ASSERT_EQ(D3DXAssembleShader(psText, static_cast<UINT>(std::strlen(psText)), nullptr, nullptr, 0, &psCode, &errors),
              D3D_OK);
    ASSERT_EQ(D3DXAssembleShader(vsText, static_cast<UINT>(std::strlen(vsText)), nullptr, nullptr, 0, &vsCode, &errors),
              D3D_OK);
    IDirect3DPixelShader9* ps = nullptr;
    IDirect3DVertexShader9* vs = nullptr;
    ASSERT_EQ(device->CreatePixelShader(static_cast<const DWORD*>(psCode->GetBufferPointer()), &ps), D3D_OK);
    ASSERT_EQ(device->CreateVertexShader(static_cast<const DWORD*>(vsCode->GetBufferPointer()), &vs), D3D_OK);

    struct V
    {
        float x, y, z;
        D3DCOLOR c;
    };
    // Float render states travel as the bit pattern in a DWORD. Copying the bytes keeps that
    // pattern, where a plain conversion would turn 0.2f into 0.
    auto asFloat = [](float f) {
        DWORD d;
        std::memcpy(&d, &f, 4);
        return d;
    };
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->SetPixelShader(ps);

    struct SCase
    {
        const char* name;
        bool fog;
        DWORD table; // D3DRS_FOGTABLEMODE
        bool vertexShader;
        uint32_t expected; // a red quad, fogged towards blue
    };
    // The fog factor is the share of red that remains. Linear: (10 - 5) / (10 - 0) = 0.5, so 128
    // red and 128 blue. Exponential: e^-(5 * 0.2) = 0.368, so 94 and 161. Through oFog: 0.25, so
    // 64 and 191.
    const SCase cases[] = {
        {"no fog", false, D3DFOG_LINEAR, false, D3DCOLOR_XRGB(255, 0, 0)},
        {"linear table fog halfway", true, D3DFOG_LINEAR, false, D3DCOLOR_XRGB(128, 0, 128)},
        {"exp table fog", true, D3DFOG_EXP, false, D3DCOLOR_XRGB(94, 0, 161)},
        {"the vertex shader's oFog", true, D3DFOG_NONE, true, D3DCOLOR_XRGB(64, 0, 191)},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every fog state is set again for each case, so no case depends on the one before it.
        device->SetRenderState(D3DRS_FOGENABLE, c.fog);
        device->SetRenderState(D3DRS_FOGTABLEMODE, c.table);
        // Vertex fog stays off throughout, which leaves the table mode or the shader's oFog as the
        // source of the factor.
        device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
        device->SetRenderState(D3DRS_FOGSTART, asFloat(0.0f));
        device->SetRenderState(D3DRS_FOGEND, asFloat(10.0f));
        device->SetRenderState(D3DRS_FOGDENSITY, asFloat(0.2f));
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        if (c.vertexShader)
        {
            // Clip space directly; oFog = 0.25.
            const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            const float fog[4] = {0.25f, 0, 0, 0};
            device->SetVertexShaderConstantF(0, m, 4);
            device->SetVertexShaderConstantF(4, fog, 1);
            device->SetVertexShader(vs);
            V quad[4] = {{-1, 1, 0.5f, 0xFFFF0000},
                         {1, 1, 0.5f, 0xFFFF0000},
                         {-1, -1, 0.5f, 0xFFFF0000},
                         {1, -1, 0.5f, 0xFFFF0000}};
            ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(V)), D3D_OK);
            // Returns to fixed-function vertices so that a case without a vertex shader is not
            // drawn with this one.
            device->SetVertexShader(nullptr);
        }
        else
        {
            // A quad 5 units in front of the camera that fills the view: depth 5 of 0..10.
            D3DMATRIX identity{};
            identity._11 = identity._22 = identity._33 = identity._44 = 1;
            D3DMATRIX proj{};
            proj._11 = proj._22 = 1;
            // A left-handed projection with near plane 1 and far plane 100, where w equals the
            // view depth. At z = 5 the depth-buffer value is about 0.81 while w is 5; the expected
            // colours need the 5, since 0.81 of 10 would leave the quad almost pure red.
            proj._33 = 100.0f / 99.0f;
            proj._34 = 1;
            proj._43 = -100.0f / 99.0f;
            device->SetTransform(D3DTS_WORLD, &identity);
            device->SetTransform(D3DTS_VIEW, &identity);
            device->SetTransform(D3DTS_PROJECTION, &proj);
            // After the division by w = 5 the corners lie at 6 / 5 = 1.2, just outside the view on
            // every side.
            V quad[4] = {
                {-6, 6, 5, 0xFFFF0000}, {6, 6, 5, 0xFFFF0000}, {-6, -6, 5, 0xFFFF0000}, {6, -6, 5, 0xFFFF0000}};
            ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(V)), D3D_OK);
        }
        EXPECT_TRUE(ColorNear(Pixel(32, 32), c.expected, 4)) << std::hex << Pixel(32, 32);
    }
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetPixelShader(nullptr);
    ps->Release();
    vs->Release();
    psCode->Release();
    vsCode->Release();
}

// A lock with a rectangle sends only that rectangle to the GPU at the next draw; the rest of
// the texture keeps what it had.
TEST_F(RenderTest, RectangleLocksUploadOnlyTheirRectangle)
{
    // A default-pool texture can be locked only when it is created as dynamic.
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(device->CreateTexture(64, 64, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &t, nullptr),
              D3D_OK);
    D3DLOCKED_RECT lr;
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            static_cast<uint32_t*>(lr.pBits)[y * lr.Pitch / 4 + x] = 0xFF0000FF;
    t->UnlockRect(0);
    TextureOnly(device, t);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    DrawScreenQuad(0, 0, 64, 64, 0xFFFFFFFF);
    // Read after the first draw, because that draw sends the initial fill of the whole level.
    // Taken earlier, the differences below would include those 16384 bytes.
    const D3D9Counters before = D3D9GetCounters(device);

    struct Case
    {
        RECT rect;
        uint32_t colour;
    };
    // Right and bottom edges are exclusive. The first rectangle is 16 x 8 texels, 512 bytes, and
    // the second 24 x 24, 2304 bytes and flush with the texture's far corner, 2816 in all.
    const Case cases[] = {{{8, 4, 24, 12}, 0xFF00FF00}, {{40, 40, 64, 64}, 0xFFFF0000}};
    uint64_t bytes = 0;
    for (const Case& c : cases)
    {
        // pBits points at the rectangle's own top-left texel, so the loops start from 0, while the
        // pitch remains that of the whole level.
        ASSERT_EQ(t->LockRect(0, &lr, &c.rect, 0), D3D_OK);
        for (int y = 0; y < c.rect.bottom - c.rect.top; ++y)
            for (int x = 0; x < c.rect.right - c.rect.left; ++x)
                static_cast<uint32_t*>(lr.pBits)[y * lr.Pitch / 4 + x] = c.colour;
        t->UnlockRect(0);
        bytes += static_cast<uint64_t>(c.rect.right - c.rect.left) * (c.rect.bottom - c.rect.top) * 4;
    }
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // Nothing is drawn between the two locks, so both rectangles are still waiting at this draw.
    // Merging them into one enclosing box, 56 x 60 texels, would send 13440 bytes and break the
    // count.
    DrawScreenQuad(0, 0, 64, 64, 0xFFFFFFFF);
    const D3D9Counters after = D3D9GetCounters(device);
    EXPECT_EQ(after.textureBytesUploaded - before.textureBytesUploaded, bytes);
    EXPECT_EQ(after.textureBytesWritten - before.textureBytesWritten, bytes);
    RgbaImage image = BackBuffer();
    EXPECT_TRUE(ColorNear(image.Argb(10, 6), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(image.Argb(50, 50), 0xFFFF0000));
    // Lies between the two rectangles, inside their enclosing box but in neither of them, so it
    // must keep the first fill; (2, 2) checks the same outside that box.
    EXPECT_TRUE(ColorNear(image.Argb(30, 30), 0xFF0000FF));
    EXPECT_TRUE(ColorNear(image.Argb(2, 2), 0xFF0000FF));
    // A whole lock afterwards sends the whole level again.
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
    t->UnlockRect(0);
    DrawScreenQuad(0, 0, 64, 64, 0xFFFFFFFF);
    // No texel was written under the last lock; locking without a rectangle is enough to send all
    // 64 * 64 * 4 = 16384 bytes.
    EXPECT_EQ(D3D9GetCounters(device).textureBytesUploaded - after.textureBytesUploaded, 64u * 64 * 4);
    device->SetTexture(0, nullptr);
    t->Release();
}
