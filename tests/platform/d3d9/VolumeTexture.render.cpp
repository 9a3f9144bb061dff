// Volume textures over GL 3D textures: filled through box locks, sampled by an assembled pixel
// shader and by the fixed-function stage with three texture coordinates.
#include <cstring>

#include "RenderFixture.h"
#include "platform/d3dx9/D3DX9.h"

namespace
{

// A 2 x 2 x 2 volume whose eight texels differ: red by x, green by y, blue by slice.
constexpr D3DCOLOR VolumeColor(UINT x, UINT y, UINT z)
{
    return D3DCOLOR_XRGB(x ? 255 : 0, y ? 255 : 0, z ? 255 : 64);
}

IDirect3DVolumeTexture9* EightColorVolume(IDirect3DDevice9* device)
{
    IDirect3DVolumeTexture9* volume = nullptr;
    if (device->CreateVolumeTexture(2, 2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume, nullptr) != D3D_OK)
        return nullptr;
    // The back slice by a box lock, then the front one by a lock of the whole.
    D3DLOCKED_BOX box{};
    const D3DBOX back{0, 0, 2, 2, 1, 2};
    if (volume->LockBox(0, &box, &back, 0) != D3D_OK)
        return volume;
    for (UINT y = 0; y < 2; ++y)
        for (UINT x = 0; x < 2; ++x)
        {
            const D3DCOLOR c = VolumeColor(x, y, 1);
            std::memcpy(static_cast<uint8_t*>(box.pBits) + y * box.RowPitch + x * 4, &c, 4);
        }
    volume->UnlockBox(0);
    if (volume->LockBox(0, &box, nullptr, 0) != D3D_OK)
        return volume;
    for (UINT y = 0; y < 2; ++y)
        for (UINT x = 0; x < 2; ++x)
        {
            const D3DCOLOR c = VolumeColor(x, y, 0);
            std::memcpy(static_cast<uint8_t*>(box.pBits) + y * box.RowPitch + x * 4, &c, 4);
        }
    volume->UnlockBox(0);
    return volume;
}

struct VolumeVertex
{
    float x, y, z, rhw;
    float u, v, w;
};

// Two screen quads over the left and right halves, sampling the front and the back slice.
void DrawSlices(IDirect3DDevice9* device)
{
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0));
    for (int half = 0; half < 2; ++half)
    {
        const float x1 = half * 32.0f, x2 = x1 + 32.0f, w = half ? 0.75f : 0.25f;
        const VolumeVertex quad[4] = {{x1, 0, 0.5f, 1, 0, 0, w},
                                      {x2, 0, 0.5f, 1, 1, 0, w},
                                      {x1, 64, 0.5f, 1, 0, 1, w},
                                      {x2, 64, 0.5f, 1, 1, 1, w}};
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(VolumeVertex));
    }
}

} // namespace

TEST_F(RenderTest, VolumeTexturesAreSampledBySliceByShadersAndByTheFixedStage)
{
    IDirect3DVolumeTexture9* volume = EightColorVolume(device);
    ASSERT_NE(volume, nullptr);
    const char* psText = "ps_2_0\n"
                         "dcl t0.xyz\n"
                         "dcl_volume s0\n"
                         "texld r0, t0, s0\n"
                         "mov oC0, r0\n";
    ID3DXBuffer *psCode = nullptr, *errors = nullptr;
    ASSERT_EQ(D3DXAssembleShader(psText, static_cast<UINT>(std::strlen(psText)), nullptr, nullptr, 0, &psCode, &errors),
              D3D_OK);
    IDirect3DPixelShader9* ps = nullptr;
    ASSERT_EQ(device->CreatePixelShader(static_cast<const DWORD*>(psCode->GetBufferPointer()), &ps), D3D_OK);
    psCode->Release();

    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTexture(0, volume);
    for (D3DSAMPLERSTATETYPE address : {D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV, D3DSAMP_ADDRESSW})
        device->SetSamplerState(0, address, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);

    for (IDirect3DPixelShader9* shader : {ps, static_cast<IDirect3DPixelShader9*>(nullptr)})
    {
        SCOPED_TRACE(shader ? "through the pixel shader" : "through the fixed-function stage");
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF808080, 1.0f, 0);
        device->SetPixelShader(shader);
        DrawSlices(device);
        RgbaImage image = BackBuffer();
        // Each half shows its slice's four texels as quadrants of 16 x 32 pixels.
        for (UINT z = 0; z < 2; ++z)
            for (UINT y = 0; y < 2; ++y)
                for (UINT x = 0; x < 2; ++x)
                {
                    EXPECT_TRUE(
                        ColorNear(image.Argb(static_cast<int>(z * 32 + x * 16 + 8), static_cast<int>(y * 32 + 16)),
                                  VolumeColor(x, y, z)))
                        << x << " " << y << " " << z;
                }
    }
    device->SetPixelShader(nullptr);
    device->SetTexture(0, nullptr);
    ps->Release();
    volume->Release();
}
