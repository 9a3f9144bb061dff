// The fixed-function pipeline: lighting, texturing and fog, texture stages, blending, alpha
// test, stencil and vertex blending.
#include <cmath>
#include <cstring>
#include <vector>

#include "RenderFixture.h"
#include "platform/d3dx9/D3DX9.h"

namespace
{

// The vertex is eight packed floats, 32 bytes. The declaration in the floor test below reads the
// position at offset 0, the normal at 12 and the texture coordinates at 24, and sizeof(LitVertex)
// is its stream stride, so a change of field order or size must be made in that element list as
// well.
struct LitVertex
{
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

// Makes stage 0 hand the interpolated vertex colour and alpha on unchanged. Lighting has to be
// off, because with it on the diffuse value would come from lights and material instead of the
// vertex. Stage 1 is not touched, so callers count on it being disabled, as it is by default in
// Direct3D.
void DiffuseOnly(IDirect3DDevice9* d)
{
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
}

// SetRenderState takes a DWORD even for states that hold a float, so the float's bits are passed
// as they are: F(4.0f) gives 0x40800000. A numeric cast would give 4, which read back as a float
// is almost zero. Copying the bytes also avoids reading a float through a pointer of another type.
DWORD F(float f)
{
    DWORD d;
    std::memcpy(&d, &f, 4);
    return d;
}

} // namespace

TEST_F(RenderTest, LitTexturedFoggedFloorThroughTheFixedFunctionPipeline)
{
    // A checkered floor going away from the camera, a white directional light from above and a
    // red point light near the camera, linear vertex fog towards blue.
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr), D3D_OK);
    D3DLOCKED_RECT lr;
    tex->LockRect(0, &lr, nullptr, 0);
    // The pattern is four blocks of 4 x 4 texels. Texel (5, 1) gives 1 ^ 0 and is white, texel (5,
    // 6) gives 1 ^ 1 and is dark grey. Rows are found through the pitch, which may be larger than
    // the 32 bytes of a row.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch)[x] =
                ((x / 4) ^ (y / 4)) ? 0xFFFFFFFF : 0xFF404040;
    tex->UnlockRect(0);

    std::vector<LitVertex> v;
    const int n = 8;
    // A grid of 9 x 9 points, x from -4 to 4 and z from 1 to 20 at height -1, with u reaching 2
    // and v reaching 5 so that the pattern repeats. The floor is divided because light and fog are
    // worked out per vertex: with four corners alone, the small pool of lamp light would be lost
    // between them.
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            v.push_back({-4.0f + 8.0f * i / n, -1.0f, 1.0f + 19.0f * j / n, 0, 1, 0, 2.0f * i / n, 5.0f * j / n});
    std::vector<uint16_t> idx;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            // Corners of one cell: a near left, b near right, c far left, d far right. The first
            // cell has a = 0, b = 1, c = 9, d = 10 and gives the triangles 0, 9, 1 and 1, 9, 10.
            // Both run clockwise seen from above, where the camera is, so they survive the culling
            // of counter-clockwise faces.
            uint16_t a = static_cast<uint16_t>(j * (n + 1) + i), b = static_cast<uint16_t>(a + 1),
                     c = static_cast<uint16_t>(a + n + 1), d = static_cast<uint16_t>(c + 1);
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    // The FVF argument is 0 because the layout comes from the vertex declaration made below, not
    // from the buffer.
    ASSERT_EQ(device->CreateVertexBuffer(static_cast<UINT>(v.size() * sizeof(LitVertex)), D3DUSAGE_WRITEONLY, 0,
                                         D3DPOOL_MANAGED, &vb, nullptr),
              D3D_OK);
    ASSERT_EQ(device->CreateIndexBuffer(static_cast<UINT>(idx.size() * 2), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                        D3DPOOL_MANAGED, &ib, nullptr),
              D3D_OK);
    void* p;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, v.data(), v.size() * sizeof(LitVertex));
    vb->Unlock();
    ib->Lock(0, 0, &p, 0);
    std::memcpy(p, idx.data(), idx.size() * 2);
    ib->Unlock();

    D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                    {0, 24, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                    D3DDECL_END()};
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &decl), D3D_OK);

    D3DXMATRIX world, view, proj;
    D3DXMatrixIdentity(&world);
    // The eye is 1.5 units above the floor and looks slightly down along z. The floor ends at z
    // 20, well before the far plane at 50, so it is the fog and not clipping that ends the view of
    // it.
    D3DXVECTOR3 eye(0, 0.5f, 0), at(0, -0.2f, 10), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&proj, 0.9f, 1.0f, 0.5f, 50.0f);
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &proj);

    // The braces zero the specular and emissive colours, which leaves ambient plus diffuse light.
    // With a white material the lit colour is simply the sum of what the lights give.
    D3DMATERIAL9 m{};
    m.Diffuse = {1, 1, 1, 1};
    m.Ambient = {1, 1, 1, 1};
    device->SetMaterial(&m);
    D3DLIGHT9 sun{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Diffuse = {0.7f, 0.7f, 0.7f, 1};
    // The direction is the way the light travels, so it points down. Against the floor's upward
    // normal the cosine is 1 / sqrt(1.04), about 0.98, which gives nearly the full 0.7 on the
    // whole floor.
    sun.Direction = {0, -1, 0.2f};
    D3DLIGHT9 lamp{};
    lamp.Type = D3DLIGHT_POINT;
    lamp.Diffuse = {1.0f, 0.0f, 0.0f, 1};
    lamp.Position = {-2, 0, 3};
    // With the constant attenuation 1 and the other two left at 0 the lamp does not fade with
    // distance; it simply ends at its range. It hangs one unit above the floor at x -2, so a
    // vertex at (4, -1, 3) is about 6.1 units away and gets no red from it.
    lamp.Range = 4;
    lamp.Attenuation0 = 1;
    device->SetLight(0, &sun);
    device->SetLight(1, &lamp);
    device->LightEnable(0, TRUE);
    device->LightEnable(1, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_XRGB(40, 40, 40));
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    device->SetRenderState(D3DRS_FOGCOLOR, D3DCOLOR_XRGB(0, 0, 200));
    // Linear fog keeps (16 - d) / 12 of the lit colour: all of it up to distance 4, half at 10 and
    // none from 16 on. The floor reaches to z 20, so its last rows have wholly turned into the fog
    // colour.
    device->SetRenderState(D3DRS_FOGSTART, F(4.0f));
    device->SetRenderState(D3DRS_FOGEND, F(16.0f));
    device->SetTexture(0, tex);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);

    // The background is cleared to the fog colour, so the fully fogged end of the floor runs into
    // it without an edge.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 200), 1.0f, 0);
    device->BeginScene();
    device->SetVertexDeclaration(decl);
    device->SetStreamSource(0, vb, 0, sizeof(LitVertex));
    device->SetIndices(ib);
    ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(v.size()), 0,
                                           static_cast<UINT>(idx.size() / 3)),
              D3D_OK);
    device->EndScene();

    RgbaImage image = BackBuffer();
    uint32_t near = image.Argb(48, 62), far = image.Argb(32, 30), sky = image.Argb(32, 2), lampSide = image.Argb(4, 60);
    // The background is the one sampled colour known exactly. The floor mixes filtered texels,
    // light and fog, so its points are checked by comparing channels, as signed integers, and the
    // reference image covers the rest.
    auto r = [](uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); };
    auto b = [](uint32_t c) { return static_cast<int>(c & 0xFF); };
    EXPECT_TRUE(ColorNear(sky, D3DCOLOR_XRGB(0, 0, 200)));
    EXPECT_GT(r(near), 40) << std::hex << near; // lit, little fog
    EXPECT_LT(b(near), 100) << std::hex << near;
    EXPECT_GT(b(far), b(near) + 60) << std::hex << far;      // fogged towards blue
    EXPECT_GT(r(lampSide), r(near)) << std::hex << lampSide; // the red lamp on the left
    ExpectMatchesReference("lit_textured_fogged");

    tex->Release();
    vb->Release();
    ib->Release();
    decl->Release();
}

TEST_F(RenderTest, TextureStageOperationsArgumentsAndModifiers)
{
    // Texture T = (a 128, r 192, g 64, b 32), diffuse D = (255, 128, 128, 128), factor F = (64, 255, 0, 0).
    IDirect3DTexture9* rt = nullptr;
    // The target has an alpha channel so that the result of the alpha operations can be read back
    // too, and it lies in the default pool, as Direct3D requires of render targets.
    ASSERT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &rt, nullptr),
              D3D_OK);
    IDirect3DSurface9* target = nullptr;
    rt->GetSurfaceLevel(0, &target);
    IDirect3DTexture9* tex = SolidTexture(0x80C04020);
    ASSERT_NE(tex, nullptr);
    // The eight settings of one texture stage. Both `off` and the lambda `st` fill it by position,
    // so the order of its members matters to them.
    struct Stage
    {
        // `arg0` is the third operand, read by lerp and multiplyadd. `result` chooses whether the
        // stage writes the current or the temporary register.
        DWORD colorOp, arg1, arg2, arg0, alphaOp, alphaArg1, alphaArg2, result;
    };
    struct Case
    {
        const char* name;
        Stage s0, s1;
        uint32_t expected;
    };
    // A disabled colour operation ends the chain at that stage, so with this as the second stage
    // the first stage's result is the final one.
    const Stage off{D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTA_CURRENT,
                    D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTA_CURRENT};
    // Unless a case says otherwise alpha is the texture's, which is why most expected values start
    // with 0x80. A second stage should name its alpha source itself, since this default would take
    // the texture's alpha and drop what the first stage made.
    auto st = [](DWORD op, DWORD a1, DWORD a2, DWORD a0 = D3DTA_CURRENT, DWORD aop = D3DTOP_SELECTARG1,
                 DWORD aa1 = D3DTA_TEXTURE, DWORD aa2 = D3DTA_DIFFUSE,
                 DWORD res = D3DTA_CURRENT) { return Stage{op, a1, a2, a0, aop, aa1, aa2, res}; };
    // Worked red values, from texture 192 and diffuse 128: modulate 192 * 128 / 255 = 96 (0x60),
    // modulate4x is four times that, clamped to 0xFF, and subtract gives 64 while green, 64 - 128,
    // clamps to 0. Blending by the factor's alpha, 64 / 255, gives 0.251 * 192 + 0.749 * 128 = 144
    // (0x90). Lerp weighs with arg0, multiplyadd is arg0 + arg1 * arg2. In the last case stage 0
    // writes the factor to the temporary register, so current is still the diffuse colour on stage
    // 1 and the product is 128 red with alpha 0x40.
    const Case cases[] = {
        {"modulate", st(D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE), off, 0x80602010},
        {"modulate2x", st(D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_DIFFUSE), off, 0x80C14020},
        {"modulate4x", st(D3DTOP_MODULATE4X, D3DTA_TEXTURE, D3DTA_DIFFUSE), off, 0x80FF8040},
        {"modulate2x colour, modulate alpha",
         st(D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE,
            D3DTA_TFACTOR),
         off, 0x20C14020},
        {"modulate4x on the second stage", st(D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE),
         st(D3DTOP_MODULATE4X, D3DTA_CURRENT, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_CURRENT),
         0x80FF8040},
        {"add", st(D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE), off, 0x80FFC0A0},
        {"addsigned", st(D3DTOP_ADDSIGNED, D3DTA_TEXTURE, D3DTA_DIFFUSE), off, 0x80C14121},
        {"subtract", st(D3DTOP_SUBTRACT, D3DTA_TEXTURE, D3DTA_DIFFUSE), off, 0x80400000},
        {"selectarg2", st(D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE), off, 0x80808080},
        {"blendtexturealpha", st(D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE), off, 0x80A06050},
        {"blendfactoralpha", st(D3DTOP_BLENDFACTORALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE), off, 0x80907068},
        {"lerp", st(D3DTOP_LERP, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTA_TFACTOR), off, 0x80C08080},
        {"multiplyadd", st(D3DTOP_MULTIPLYADD, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTA_DIFFUSE), off, 0x80FF8080},
        {"complement", st(D3DTOP_MODULATE, D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_DIFFUSE), off, 0x80206070},
        {"alphareplicate", st(D3DTOP_SELECTARG1, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE, D3DTA_DIFFUSE), off, 0x80808080},
        {"alpha modulate",
         st(D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE,
            D3DTA_TFACTOR),
         off, 0x20C04020},
        {"alpha diffuse", st(D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG2), off,
         0xFFC04020},
        {"temp then current",
         st(D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TFACTOR,
            D3DTA_DIFFUSE, D3DTA_TEMP),
         st(D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEMP, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEMP), 0x40800000},
    };
    device->SetRenderTarget(0, target);
    device->SetDepthStencilSurface(nullptr);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x40FF0000);
    device->SetTexture(0, tex);
    device->SetTexture(1, tex);
    // Both stages are written in full for each case, so nothing carries over, such as the
    // temporary result register or a second stage left on.
    for (const Case& c : cases)
    {
        const Stage* stages[] = {&c.s0, &c.s1};
        for (DWORD i = 0; i < 2; ++i)
        {
            const Stage& s = *stages[i];
            device->SetTextureStageState(i, D3DTSS_COLOROP, s.colorOp);
            device->SetTextureStageState(i, D3DTSS_COLORARG1, s.arg1);
            device->SetTextureStageState(i, D3DTSS_COLORARG2, s.arg2);
            device->SetTextureStageState(i, D3DTSS_COLORARG0, s.arg0);
            device->SetTextureStageState(i, D3DTSS_ALPHAOP, s.alphaOp);
            device->SetTextureStageState(i, D3DTSS_ALPHAARG1, s.alphaArg1);
            device->SetTextureStageState(i, D3DTSS_ALPHAARG2, s.alphaArg2);
            device->SetTextureStageState(i, D3DTSS_RESULTARG, s.result);
        }
        // Clearing to 0 makes a draw that did not happen show, since each expected colour has at
        // least one channel of 0x40 or more.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        DrawScreenQuad(0, 0, 16, 16, 0xFF808080);
        RgbaImage image = ReadSurface(device, target);
        EXPECT_TRUE(ColorNear(image.Argb(8, 8), c.expected, 2)) << c.name;
    }
    tex->Release();
    target->Release();
    rt->Release();
}

TEST_F(RenderTest, ATextureFirstUsedOnTheSecondStageLeavesTheFirstStagesTexture)
{
    // White on stage 0 is drawn with first; grey on stage 1 is new to the driver at the second
    // draw, and the first stage must still sample white: white * grey, not grey * grey.
    IDirect3DTexture9* white = SolidTexture(0xFFFFFFFF);
    IDirect3DTexture9* grey = SolidTexture(0xFF808080);
    ASSERT_NE(white, nullptr);
    ASSERT_NE(grey, nullptr);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetTexture(0, white);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    DrawScreenQuad(0, 0, 16, 16, 0xFFFFFFFF);
    // This first draw matters: it makes the white texture known and bound before the grey one is
    // first used.
    EXPECT_TRUE(ColorNear(Pixel(8, 8), 0xFFFFFFFF));
    device->SetTexture(1, grey);
    // By default stage 1 reads coordinate set 1. Set 0 gives it the same coordinates as stage 0.
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    // White times grey is 0x80 per channel. Had the grey texture also landed on stage 0, the
    // product would be about 0x40, far outside the tolerance.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    DrawScreenQuad(0, 0, 16, 16, 0xFFFFFFFF);
    // The alpha bits are forced on, because this test is about the colour channels.
    EXPECT_TRUE(ColorNear(Pixel(8, 8) | 0xFF000000, 0xFF808080));
    device->SetTexture(0, nullptr);
    device->SetTexture(1, nullptr);
    white->Release();
    grey->Release();
}

TEST_F(RenderTest, AlphaBlendingAndAlphaTest)
{
    DiffuseOnly(device);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 0), 1.0f, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    DrawScreenQuad(0, 0, 64, 32, D3DCOLOR_ARGB(0x80, 0, 0, 255));
    // Blending goes off before the alpha test, otherwise the quad that passes would be mixed with
    // the red behind it through its own alpha of 0x81.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // Alpha test: only alpha above 0x80 passes.
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 0x80);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    DrawScreenQuad(0, 32, 32, 64, D3DCOLOR_ARGB(0x7F, 0, 255, 0));
    DrawScreenQuad(32, 32, 64, 64, D3DCOLOR_ARGB(0x81, 0, 255, 0));
    RgbaImage image = BackBuffer();
    // Source alpha 0x80 is 128 / 255, so the blue quad adds 128 blue and leaves 127 of the 255
    // red.
    EXPECT_TRUE(ColorNear(image.Argb(10, 10), D3DCOLOR_XRGB(127, 0, 128), 2));
    // The quad with alpha 0x7F was rejected here, so the red of the clear remains.
    EXPECT_TRUE(ColorNear(image.Argb(10, 40), D3DCOLOR_XRGB(255, 0, 0)));
    EXPECT_TRUE(ColorNear(image.Argb(40, 40), D3DCOLOR_XRGB(0, 255, 0)));
    ExpectMatchesReference("alpha_blend_test");
}

TEST_F(RenderTest, StencilMasksLaterDrawing)
{
    DiffuseOnly(device);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    // Each pixel the next quad covers gets the reference value 1 in the stencil buffer, while the
    // rest keeps the 0 of the clear.
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
    device->SetRenderState(D3DRS_STENCILREF, 1);
    // With the colour writes off the white quad leaves its mark in the stencil buffer alone. They
    // must come back on before the red quad, or nothing would show.
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    DrawScreenQuad(16, 16, 48, 48, 0xFFFFFFFF);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    // The mask must stay as drawn from here on, so passing pixels no longer write the stencil.
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    DrawScreenQuad(0, 0, 64, 64, D3DCOLOR_XRGB(255, 0, 0));
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_NOTEQUAL);
    // The blue quad covers the upper half and shows where the stencil is not 1. Pixel (5, 60) is
    // outside both the mask and this quad, so it stays black.
    DrawScreenQuad(0, 0, 64, 32, D3DCOLOR_XRGB(0, 0, 255));
    RgbaImage image = BackBuffer();
    EXPECT_TRUE(ColorNear(image.Argb(32, 32), D3DCOLOR_XRGB(255, 0, 0)));
    EXPECT_TRUE(ColorNear(image.Argb(20, 20), D3DCOLOR_XRGB(255, 0, 0)));
    EXPECT_TRUE(ColorNear(image.Argb(5, 5), D3DCOLOR_XRGB(0, 0, 255)));
    EXPECT_TRUE(ColorNear(image.Argb(5, 60), D3DCOLOR_XRGB(0, 0, 0)));
    ExpectMatchesReference("stencil");
}

TEST_F(RenderTest, VertexBlendingWithTwoAndFourMatrices)
{
    // Clip space is the identity path (view and projection identity); the world matrices move
    // the vertices by their weights.
    struct BlendVertex
    {
        float x, y, z;
        float w[3];
        D3DCOLOR c;
    };
    DiffuseOnly(device);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    // The strip's corners are given without regard to winding, so culling is turned off.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    D3DXMATRIX t0, t1, t2, t3;
    D3DXMatrixTranslation(&t0, -0.8f, 0, 0);
    D3DXMatrixTranslation(&t1, 0.8f, 0, 0);
    D3DXMatrixTranslation(&t2, 0, 0.8f, 0);
    D3DXMatrixTranslation(&t3, 0, -0.8f, 0);
    device->SetTransform(D3DTS_WORLDMATRIX(0), &t0);
    device->SetTransform(D3DTS_WORLDMATRIX(1), &t1);
    device->SetTransform(D3DTS_WORLDMATRIX(2), &t2);
    device->SetTransform(D3DTS_WORLDMATRIX(3), &t3);
    // Direct3D takes the last matrix's weight as 1 minus the others, so one stored weight blends
    // two matrices and three blend four. The pixel follows from the 64 x 64 picture: without
    // blending matrix 0 alone puts the centre at x -0.8, (1 - 0.8) * 32 = 6.4, pixel 6. In the
    // second case x 0.4 gives 1.4 * 32 = 44.8, pixel 44, and in the third y 0.4 gives 0.6 * 32 =
    // 19.2, row 19.
    struct Case
    {
        DWORD blend, fvf;
        float w0, w1, w2;
        int px, py; // expected pixel of the quad's centre
    } cases[] = {
        {D3DVBF_DISABLE, D3DFVF_XYZB1 | D3DFVF_DIFFUSE, 0.25f, 0, 0, 6, 32},
        {D3DVBF_1WEIGHTS, D3DFVF_XYZB1 | D3DFVF_DIFFUSE, 0.25f, 0, 0, 44, 32},      // 0.25 * -0.8 + 0.75 * 0.8
        {D3DVBF_3WEIGHTS, D3DFVF_XYZB3 | D3DFVF_DIFFUSE, 0.0f, 0.5f, 0.5f, 44, 19}, // (0.4, 0.4)
    };
    for (const Case& c : cases)
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->SetRenderState(D3DRS_VERTEXBLEND, c.blend);
        const float s = 0.1f;
        float corners[4][2] = {{-s, s}, {s, s}, {-s, -s}, {s, -s}};
        std::vector<uint8_t> bytes;
        // Position and colour take 16 bytes; one weight makes 20 and three make 28. The stride
        // must agree with the FVF code, since the bytes are packed by hand below.
        UINT stride = c.fvf == (D3DFVF_XYZB1 | D3DFVF_DIFFUSE) ? 20 : 28;
        for (auto& k : corners)
        {
            float pos[6] = {k[0], k[1], 0.5f, c.w0, c.w1, c.w2};
            // With one weight just the first four floats of `pos` are copied, so the colour
            // follows directly after it.
            size_t floats = stride == 20 ? 4 : 6;
            const uint8_t* f = reinterpret_cast<const uint8_t*>(pos);
            bytes.insert(bytes.end(), f, f + floats * 4);
            D3DCOLOR white = 0xFFFFFFFF;
            const uint8_t* cb = reinterpret_cast<const uint8_t*>(&white);
            bytes.insert(bytes.end(), cb, cb + 4);
        }
        device->SetFVF(c.fvf);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, bytes.data(), stride), D3D_OK);
        RgbaImage image = BackBuffer();
        EXPECT_TRUE(ColorNear(image.Argb(c.px, c.py), 0xFFFFFFFF)) << "blend " << c.blend;
        // The quad reaches 3.2 pixels to each side of its centre. If the world matrices were
        // ignored it would lie over the middle of the picture and this pixel would be white.
        EXPECT_TRUE(ColorNear(image.Argb(32, 32), 0xFF000000)) << "blend " << c.blend;
    }
}

// User clip plane 0 is applied to the clip-space position as Direct3D defines it (z from 0 to w),
// on the fixed-function road and behind a vertex shader; the other planes stay off.
TEST_F(RenderTest, ClipPlaneZeroCutsInDirect3DClipSpace)
{
    // The shader passes position and colour through, so its output position equals the vertex's x,
    // y, z with w 1.
    const char* vsText = "vs_2_0\n"
                         "dcl_position v0\n"
                         "dcl_color v1\n"
                         "mov oPos, v0\n"
                         "mov oD0, v1\n";
    ID3DXBuffer *vsCode = nullptr, *errors = nullptr;
    ASSERT_EQ(D3DXAssembleShader(vsText, static_cast<UINT>(std::strlen(vsText)), nullptr, nullptr, 0, &vsCode, &errors),
              D3D_OK);
    IDirect3DVertexShader9* vs = nullptr;
    ASSERT_EQ(device->CreateVertexShader(static_cast<const DWORD*>(vsCode->GetBufferPointer()), &vs), D3D_OK);
    vsCode->Release();

    struct V
    {
        float x, y, z;
        D3DCOLOR c;
    } quad[4] = {{-1.0f, 1.0f, 0.5f, 0xFFFFFFFF},
                 {1.0f, 1.0f, 0.5f, 0xFFFFFFFF},
                 {-1.0f, -1.0f, 0.5f, 0xFFFFFFFF},
                 {1.0f, -1.0f, 0.5f, 0xFFFFFFFF}};
    // In the fixed-function pipeline Direct3D reads clip planes in world space, behind a vertex
    // shader in clip space. With identity transforms the two spaces are the same, so one table of
    // planes serves both passes.
    D3DMATRIX identity = {};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION})
        device->SetTransform(t, &identity);
    DiffuseOnly(device);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // The shader pass uses this layout too: its declared position and colour inputs are fed from
    // the same FVF code.
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);

    struct Case
    {
        const char* what;
        float plane[4];
        DWORD enable;
        bool left, right; // whether the quad shows at pixel (8, 32) and (56, 32)
    };
    // A point is kept where a * x + b * y + c * z + d * w is not negative. At z 0.5 and w 1 the
    // two depth planes give 0.1 and -0.1, so they enclose the true depth closely: were z remapped
    // to 0 the first would cut the quad too, and at 0.75 the second would keep it. `enable` is a
    // bit mask, so 2 names plane 1 and leaves plane 0 unused.
    const Case cases[] = {
        {"x >= 0 keeps the right half", {1, 0, 0, 0}, 1, false, true},
        {"x <= 0 keeps the left half", {-1, 0, 0, 0}, 1, true, false},
        {"z >= 0.4 w keeps the quad at z 0.5", {0, 0, 1, -0.4f}, 1, true, true},
        {"z >= 0.6 w cuts it (after a depth remap it would be 0)", {0, 0, 1, -0.6f}, 1, false, false},
        {"switched off the plane cuts nothing", {1, 0, 0, 0}, 0, true, true},
        {"only plane 0 is applied", {1, 0, 0, 0}, 2, true, true},
    };
    for (bool shader : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.what << (shader ? ", vertex shader" : ", fixed function"));
            device->SetVertexShader(shader ? vs : nullptr);
            device->SetClipPlane(0, c.plane);
            device->SetRenderState(D3DRS_CLIPPLANEENABLE, c.enable);
            device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
            ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(V)), D3D_OK);
            RgbaImage image = BackBuffer();
            EXPECT_TRUE(ColorNear(image.Argb(8, 32), c.left ? 0xFFFFFFFF : 0xFF000000));
            EXPECT_TRUE(ColorNear(image.Argb(56, 32), c.right ? 0xFFFFFFFF : 0xFF000000));
        }
    // The plane is switched off and the shader unbound before the shader is released.
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    device->SetVertexShader(nullptr);
    vs->Release();
}
