// The recording null device: the call sequence of a small scene, state kept as set, and the
// checks resources and draws make without a GPU.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3D9Device.h"
#include "platform/d3d9/D3D9Extras.h"

namespace
{

// The size and depth format that the fixture creates its device with and that the Reset test
// passes again. The viewport test relies on the 320 x 200.
D3DPRESENT_PARAMETERS Params()
{
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 320;
    pp.BackBufferHeight = 200;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    return pp;
}

// Each test gets a device of its own, so it starts from default states and an empty call log, and
// the numbering of objects in the log starts afresh.
class NullDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override { device = D3D9CreateNullDevice(Params()); }
    void TearDown() override { device->Release(); }
    IDirect3DDevice9* device = nullptr;
};

} // namespace

TEST_F(NullDeviceTest, RecordsTheCallSequenceOfASmallScene)
{
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(
        device->CreateVertexBuffer(96, D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_TEX1, D3DPOOL_MANAGED, &vb, nullptr),
        D3D_OK);
    ASSERT_EQ(device->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr), D3D_OK);
    // A level count of 0 asks for the full chain: 4 x 4, 2 x 2 and 1 x 1 make the three levels
    // checked below.
    ASSERT_EQ(device->CreateTexture(4, 4, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &tex, nullptr), D3D_OK);
    EXPECT_EQ(tex->GetLevelCount(), 3u);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF808080, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetTexture(0, tex);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    device->SetStreamSource(0, vb, 0, 20);
    device->SetIndices(ib);
    ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    device->SetTexture(0, nullptr);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    // The log holds the arguments as they were passed, with states and formats as plain numbers:
    // the texture is logged with 0 levels, not 3, and 0x102 is the FVF code of a position and one
    // texture set. Objects get their tags when a call first names them, not when they are made.
    // The texture is therefore #1 although the vertex buffer was created before it. Queries such
    // as GetLevelCount leave no line.
    const std::vector<std::string> expected = {
        "CreateVertexBuffer(96, 0x8, 0x102, 1)",
        "CreateIndexBuffer(12, 0x8, 101, 1)",
        "CreateTexture(4, 4, 0, 0x0, 827611204, 1)",
        "Clear(0, 0x3, 0xff808080, 1, 0)",
        "BeginScene()",
        "SetRenderState(7, 1)",
        "SetRenderState(27, 0)",
        "SetTexture(0, #1)",
        "SetSamplerState(0, 6, 2)",
        "SetTextureStageState(0, 1, 4)",
        "SetFVF(0x102)",
        "SetStreamSource(0, #2, 0, 20)",
        "SetIndices(#3)",
        "DrawIndexedPrimitive(4, 0, 0, 4, 0, 2)",
        "SetTexture(0, null)",
        "EndScene()",
        "Present()",
    };
    EXPECT_EQ(D3D9GetCallLog(device), expected);
    EXPECT_EQ(D3D9GetCounters(device).draws, 1u);
    vb->Release();
    ib->Release();
    tex->Release();
}

TEST_F(NullDeviceTest, KeepsStateAsSetAndStartsFromDirect3DDefaults)
{
    DWORD v = 0;
    device->GetRenderState(D3DRS_CULLMODE, &v);
    EXPECT_EQ(v, static_cast<DWORD>(D3DCULL_CCW));
    device->GetRenderState(D3DRS_ZENABLE, &v);
    EXPECT_EQ(v, static_cast<DWORD>(D3DZB_TRUE));
    // Direct3D starts with every stage but the first disabled, and each stage reads the coordinate
    // set of its own number, hence the 3 for stage 3 below.
    device->GetTextureStageState(1, D3DTSS_COLOROP, &v);
    EXPECT_EQ(v, static_cast<DWORD>(D3DTOP_DISABLE));
    device->GetTextureStageState(3, D3DTSS_TEXCOORDINDEX, &v);
    EXPECT_EQ(v, 3u);
    device->GetSamplerState(5, D3DSAMP_ADDRESSU, &v);
    EXPECT_EQ(v, static_cast<DWORD>(D3DTADDRESS_WRAP));
    device->SetRenderState(D3DRS_FOGCOLOR, 0x123456);
    device->GetRenderState(D3DRS_FOGCOLOR, &v);
    EXPECT_EQ(v, 0x123456u);
    D3DVIEWPORT9 vp;
    // No viewport was set, so this one is derived from the size of the back buffer.
    device->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 320u);
    EXPECT_EQ(vp.Height, 200u);
    // Out-of-range states are refused, not written past the tables.
    EXPECT_EQ(device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(500), 1), D3DERR_INVALIDCALL);
    // There are eight stages and sixteen samplers here, so 8 and 16 are the first numbers past the
    // end.
    EXPECT_EQ(device->SetTextureStageState(8, D3DTSS_COLOROP, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetSamplerState(16, D3DSAMP_MINFILTER, 1), D3DERR_INVALIDCALL);
    float c[8] = {};
    // The range is checked as a whole: register 255 exists, but two registers from there would
    // need 256 as well. The pixel call after it ends exactly on the last of 224 registers and
    // passes.
    EXPECT_EQ(device->SetVertexShaderConstantF(255, c, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetPixelShaderConstantF(223, c, 1), D3D_OK);
    // Eight lights at most; a light never set is enabled as Direct3D's default.
    for (DWORD i = 0; i < 8; ++i)
        EXPECT_EQ(device->LightEnable(i * 3, TRUE), D3D_OK);
    // The limit is on how many lights are enabled, not on their numbers: the loop enabled 0, 3, 6
    // and so on up to 21, and this would be the ninth.
    EXPECT_EQ(device->LightEnable(100, TRUE), D3DERR_INVALIDCALL);
    D3DLIGHT9 light;
    // Light 3 was enabled above without SetLight, so it reads back with the defaults, directional
    // and shining along +z.
    ASSERT_EQ(device->GetLight(3, &light), D3D_OK);
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(light.Direction.z, 1.0f);
}

// Every shader-constant file reads back what was set, in its own register width and count;
// a range past the file's end or a null buffer is refused and nothing is written.
TEST_F(NullDeviceTest, ShaderConstantsAndClipPlanesReadBackAsSet)
{
    // One row for each constant file. All values travel as int32_t, so one loop can test the
    // float, integer and bool files alike; the float rows convert on the way in and out.
    struct ConstantCase
    {
        const char* label;
        // `width` is 4 for vector registers and 1 for bools, and sizes the buffers of the loop
        // below.
        UINT registers, width; // the file's registers, the values of one
        HRESULT (*set)(IDirect3DDevice9*, UINT, const int32_t*, UINT);
        HRESULT (*get)(IDirect3DDevice9*, UINT, int32_t*, UINT);
    };
    const ConstantCase cases[] = {
        {"vertex floats", 256, 4,
         [](IDirect3DDevice9* d, UINT at, const int32_t* v, UINT n) {
             // Each register holds four values, so n registers take n * 4 numbers. The small whole
             // numbers used here convert to float and back without loss.
             std::vector<float> f(v, v + n * 4);
             return d->SetVertexShaderConstantF(at, f.data(), n);
         },
         [](IDirect3DDevice9* d, UINT at, int32_t* v, UINT n) {
             std::vector<float> f(n * 4, -1.0f);
             // A null buffer is passed on as null, so that it is the device that refuses it and
             // not this wrapper.
             const HRESULT hr = d->GetVertexShaderConstantF(at, v ? f.data() : nullptr, n);
             // Values are copied back on success alone. After a refused call the caller's buffer
             // keeps its filler, which the loop below checks.
             for (UINT i = 0; v && SUCCEEDED(hr) && i < n * 4; ++i)
                 v[i] = static_cast<int32_t>(f[i]);
             return hr;
         }},
        {"vertex ints", 16, 4,
         [](IDirect3DDevice9* d, UINT at, const int32_t* v, UINT n) { return d->SetVertexShaderConstantI(at, v, n); },
         [](IDirect3DDevice9* d, UINT at, int32_t* v, UINT n) { return d->GetVertexShaderConstantI(at, v, n); }},
        {"vertex bools", 16, 1,
         [](IDirect3DDevice9* d, UINT at, const int32_t* v, UINT n) { return d->SetVertexShaderConstantB(at, v, n); },
         [](IDirect3DDevice9* d, UINT at, int32_t* v, UINT n) { return d->GetVertexShaderConstantB(at, v, n); }},
        {"pixel floats", 224, 4,
         [](IDirect3DDevice9* d, UINT at, const int32_t* v, UINT n) {
             std::vector<float> f(v, v + n * 4);
             return d->SetPixelShaderConstantF(at, f.data(), n);
         },
         [](IDirect3DDevice9* d, UINT at, int32_t* v, UINT n) {
             std::vector<float> f(n * 4, -1.0f);
             const HRESULT hr = d->GetPixelShaderConstantF(at, v ? f.data() : nullptr, n);
             for (UINT i = 0; v && SUCCEEDED(hr) && i < n * 4; ++i)
                 v[i] = static_cast<int32_t>(f[i]);
             return hr;
         }},
        {"pixel ints", 16, 4,
         [](IDirect3DDevice9* d, UINT at, const int32_t* v, UINT n) { return d->SetPixelShaderConstantI(at, v, n); },
         [](IDirect3DDevice9* d, UINT at, int32_t* v, UINT n) { return d->GetPixelShaderConstantI(at, v, n); }},
        {"pixel bools", 16, 1,
         [](IDirect3DDevice9* d, UINT at, const int32_t* v, UINT n) { return d->SetPixelShaderConstantB(at, v, n); },
         [](IDirect3DDevice9* d, UINT at, int32_t* v, UINT n) { return d->GetPixelShaderConstantB(at, v, n); }},
    };
    for (const ConstantCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The last two registers of the file, each value its own number.
        std::vector<int32_t> set(2 * c.width), got(2 * c.width, -7);
        // The values count from 1, so a swapped register or component shows up. For the bool files
        // this sets 1 and 2 and expects both back, so the device must keep the number given and
        // not reduce it to TRUE.
        for (size_t i = 0; i < set.size(); ++i)
            set[i] = static_cast<int32_t>(i + 1);
        // For 256 registers this is 254: two registers from there end on the last one, and three
        // would need register 256.
        const UINT last = c.registers - 2;
        ASSERT_EQ(c.set(device, last, set.data(), 2), D3D_OK);
        ASSERT_EQ(c.get(device, last, got.data(), 2), D3D_OK);
        EXPECT_EQ(got, set);
        // One register past the end, or no buffer: refused, the buffer left as it was.
        std::vector<int32_t> untouched(3 * c.width, -7);
        EXPECT_EQ(c.get(device, last, untouched.data(), 3), D3DERR_INVALIDCALL);
        EXPECT_EQ(untouched, std::vector<int32_t>(3 * c.width, -7));
        // The range is valid this time, so the missing buffer is the one reason to refuse.
        EXPECT_EQ(c.get(device, last, nullptr, 1), D3DERR_INVALIDCALL);
        // Register 0 still holds the device's starting 0.
        std::vector<int32_t> first(c.width, -7);
        // The writes went to the end of the file, so a write that ignored its start register would
        // be seen here.
        ASSERT_EQ(c.get(device, 0, first.data(), 1), D3D_OK);
        EXPECT_EQ(first, std::vector<int32_t>(c.width, 0));
    }
    const float plane[4] = {0.0f, 1.0f, 0.0f, -2.5f};
    float got[4] = {};
    // Plane 5 is the last of six, which is why 6 is refused below. The coefficients must come back
    // bit for bit.
    ASSERT_EQ(device->SetClipPlane(5, plane), D3D_OK);
    ASSERT_EQ(device->GetClipPlane(5, got), D3D_OK);
    EXPECT_EQ(std::memcmp(got, plane, sizeof plane), 0);
    EXPECT_EQ(device->GetClipPlane(6, got), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->GetClipPlane(0, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(NullDeviceTest, ResourcesCheckTheirBoundsAndDrawsTheirInputs)
{
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &vb, nullptr), D3D_OK);
    void* p = nullptr;
    // The lock would need bytes 60 to 67 of a buffer that has 64.
    EXPECT_EQ(vb->Lock(60, 8, &p, 0), D3DERR_INVALIDCALL);
    // An offset past the end is refused even with size 0, which otherwise means the rest of the
    // buffer.
    EXPECT_EQ(vb->Lock(65, 0, &p, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(vb->Lock(32, 0, &p, D3DLOCK_DISCARD), D3D_OK); // size 0: to the end
    // The lock at 32 with size 0 covers the remaining 32 of 64 bytes, exactly what is filled here.
    std::memset(p, 0xAB, 32);
    vb->Unlock();
    // The lock was already given back, and an unlock without a lock is an error.
    EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL);

    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
    D3DLOCKED_RECT lr;
    // The right edge of a RECT is exclusive, so 16 would be the widest allowed on this texture and
    // 17 is one too many.
    RECT outside{0, 0, 17, 8};
    EXPECT_EQ(t->LockRect(0, &lr, &outside, 0), D3DERR_INVALIDCALL);
    // The texture was made with a single level, so level 1 does not exist.
    EXPECT_EQ(t->LockRect(1, &lr, nullptr, 0), D3DERR_INVALIDCALL);
    RECT inside{4, 2, 8, 4};
    ASSERT_EQ(t->LockRect(0, &lr, &inside, 0), D3D_OK);
    // The pitch is that of the whole level, 16 texels of 4 bytes, although the locked rectangle is
    // four texels wide.
    EXPECT_EQ(lr.Pitch, 64);
    EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3DERR_INVALIDCALL); // already locked
    t->UnlockRect(0);
    // Render targets must live in the default pool. The refused call has to leave `t` alone: the
    // Release below still uses it for the first texture.
    EXPECT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3DERR_INVALIDCALL);
    t->Release();

    // No declaration, no index buffer, or indices past the end: the draw is refused.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    device->SetFVF(D3DFVF_XYZ);
    device->SetStreamSource(0, vb, 0, 12);
    // With a layout and a stream of stride 12 the same draw is accepted: three vertices need 36 of
    // the 64 bytes.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    // Still refused, since no index buffer is bound yet.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1), D3DERR_INVALIDCALL);
    IDirect3DIndexBuffer9* ib = nullptr;
    // Six bytes hold three 16-bit indices, just enough for one triangle from index 0. Starting at
    // index 1 would need a fourth.
    ASSERT_EQ(device->CreateIndexBuffer(6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr), D3D_OK);
    device->SetIndices(ib);
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1), D3D_OK);
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 1, 1), D3DERR_INVALIDCALL);
    // The start index plus three wraps round to 2 in 32 bits. A check that adds before comparing
    // would let this draw pass, so the end must be worked out without overflow.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0xFFFFFFFF, 1), D3DERR_INVALIDCALL);

    // Declarations with a repeated usage are refused.
    D3DVERTEXELEMENT9 twice[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                 {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                 D3DDECL_END()};
    IDirect3DVertexDeclaration9* decl = nullptr;
    EXPECT_EQ(device->CreateVertexDeclaration(twice, &decl), D3DERR_INVALIDCALL);

    // Reset refuses while a default-pool resource lives.
    D3DPRESENT_PARAMETERS pp = Params();
    // The buffers are unbound first, so that the test holds the last reference to the vertex
    // buffer and its Release below can really end it.
    device->SetIndices(nullptr);
    device->SetStreamSource(0, nullptr, 0, 0);
    EXPECT_EQ(device->Reset(&pp), D3DERR_INVALIDCALL);
    vb->Release();
    // The managed index buffer is still alive here and does not stand in the way of the reset; the
    // default-pool vertex buffer did.
    EXPECT_EQ(device->Reset(&pp), D3D_OK);
    ib->Release();
}

TEST_F(NullDeviceTest, FvfCodesBecomeDeclarations)
{
    // `elements` leaves out the end marker. `lastOffset` is where the last real element starts, so
    // it checks the sizes of all the elements before it. With position, normal and one texture set
    // this is 12 + 12 = 24. With four blend values of which the last is packed indices, the
    // position takes 12 bytes, three float weights 12 and the indices 4, which puts the colour at
    // 28. In the last row a three-float texture set follows the position, so the second set starts
    // at 24.
    struct Case
    {
        DWORD fvf;
        UINT elements;
        UINT lastOffset;
    } cases[] = {
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 3, 24},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR, 3, 20},
        {D3DFVF_XYZB2 | D3DFVF_NORMAL, 3, 20},
        {D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_DIFFUSE, 4, 28},
        {D3DFVF_XYZ | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(0) | D3DFVF_TEXCOORDSIZE1(1), 3, 24},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(device->SetFVF(c.fvf), D3D_OK) << std::hex << c.fvf;
        IDirect3DVertexDeclaration9* decl = nullptr;
        device->GetVertexDeclaration(&decl);
        ASSERT_NE(decl, nullptr);
        D3DVERTEXELEMENT9 e[MAXD3DDECLLENGTH];
        UINT n = 0;
        decl->GetDeclaration(e, &n);
        // The count that GetDeclaration returns includes the end marker, hence the 1 added here.
        // The marker is the entry with stream 0xFF checked below.
        EXPECT_EQ(n, c.elements + 1) << std::hex << c.fvf;
        EXPECT_EQ(e[c.elements - 1].Offset, c.lastOffset) << std::hex << c.fvf;
        EXPECT_EQ(e[c.elements].Stream, 0xFF);
        // GetVertexDeclaration handed out a reference of its own, which is given back for each
        // case.
        decl->Release();
    }
    // The number of texture sets sits in bits 8 to 11 of the code, and eight is the most Direct3D
    // allows.
    EXPECT_EQ(device->SetFVF(D3DFVF_XYZ | 0x900), D3DERR_INVALIDCALL); // nine texture sets
}

// A benchmark switches the log off; a device left recording keeps only its latest calls.
TEST_F(NullDeviceTest, TheCallLogCanBeSwitchedOffAndStaysBounded)
{
    D3D9SetCallRecording(device, false);
    for (int i = 0; i < 1000; ++i)
        device->SetRenderState(D3DRS_ZENABLE, i & 1);
    EXPECT_TRUE(D3D9GetCallLog(device).empty());

    D3D9SetCallRecording(device, true);
    // More calls than the log may hold, so that old entries have to be dropped while recording
    // goes on.
    const size_t calls = 300000;
    for (size_t i = 0; i < calls; ++i)
        device->SetRenderState(D3DRS_ALPHAREF, static_cast<DWORD>(i));
    const auto& log = D3D9GetCallLog(device);
    // The two bounds allow the log to drop up to half of its 262144 entries at once instead of one
    // per call.
    EXPECT_LE(log.size(), 262144u);
    EXPECT_GE(log.size(), 131072u);
    ASSERT_FALSE(log.empty());
    // The newest call must have survived the dropping; its value is the loop's last counter,
    // 299999.
    EXPECT_EQ(log.back(), "SetRenderState(" + std::to_string(D3DRS_ALPHAREF) + ", " + std::to_string(calls - 1) + ")");
}

// The objects a call names are tagged in the order they are first named while the device records:
// calls made while it does not record name nothing, so the first object named after it starts
// is "#1" whatever was bound before.
TEST_F(NullDeviceTest, ObjectsBoundWhileTheLogIsOffTakeNoTags)
{
    D3D9SetCallRecording(device, false);
    IDirect3DVertexBuffer9* early = nullptr;
    IDirect3DVertexBuffer9* late = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(48, 0, 0, D3DPOOL_MANAGED, &early, nullptr), D3D_OK);
    ASSERT_EQ(device->CreateVertexBuffer(48, 0, 0, D3DPOOL_MANAGED, &late, nullptr), D3D_OK);
    ASSERT_EQ(device->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr), D3D_OK);
    // These two calls bind objects without being logged, so neither the buffer nor the index
    // buffer may take a tag from them.
    device->SetStreamSource(0, early, 0, 12);
    device->SetIndices(ib);
    EXPECT_TRUE(D3D9GetCallLog(device).empty());

    D3D9SetCallRecording(device, true);
    // `late` is bound on another stream first and so becomes #1. `early`, bound before recording
    // began, is first named by the next call and becomes #2. The null call takes no tag, which
    // leaves #3 for the index buffer.
    device->SetStreamSource(1, late, 4, 12);
    device->SetStreamSource(0, early, 0, 12);
    device->SetIndices(nullptr);
    device->SetIndices(ib);
    const std::vector<std::string> expected = {
        "SetStreamSource(1, #1, 4, 12)",
        "SetStreamSource(0, #2, 0, 12)",
        "SetIndices(null)",
        "SetIndices(#3)",
    };
    EXPECT_EQ(D3D9GetCallLog(device), expected);
    // The unbinding comes after the comparison, because these calls are recorded too and would
    // lengthen the log.
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetStreamSource(1, nullptr, 0, 0);
    device->SetIndices(nullptr);
    early->Release();
    late->Release();
    ib->Release();
}

namespace
{
// Objects of the interfaces that the device did not make: a device takes only its own.
struct SForeignVertexBuffer final : IDirect3DVertexBuffer9
{
    // The counts are constants, since these objects live on the test's stack and must not be
    // deleted by a Release.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetDevice(IDirect3DDevice9**) override { return D3DERR_INVALIDCALL; }
    // The type and pool are answered as a genuine managed buffer would answer them, so the device
    // cannot tell the stranger by asking these; the methods that could hand out data or a device
    // fail.
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    D3DPOOL GetPool() override { return D3DPOOL_MANAGED; }
    HRESULT Lock(UINT, UINT, void**, DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT Unlock() override { return D3DERR_INVALIDCALL; }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC*) override { return D3DERR_INVALIDCALL; }
};

// The same stand-off for SetIndices: the interface is right and the type is right, but the object
// was not made by the device.
struct SForeignIndexBuffer final : IDirect3DIndexBuffer9
{
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetDevice(IDirect3DDevice9**) override { return D3DERR_INVALIDCALL; }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    D3DPOOL GetPool() override { return D3DPOOL_MANAGED; }
    HRESULT Lock(UINT, UINT, void**, DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT Unlock() override { return D3DERR_INVALIDCALL; }
    HRESULT GetDesc(D3DINDEXBUFFER_DESC*) override { return D3DERR_INVALIDCALL; }
};

// A declaration has no type or pool to ask for; this one refuses to list its elements.
struct SForeignDeclaration final : IDirect3DVertexDeclaration9
{
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetDevice(IDirect3DDevice9**) override { return D3DERR_INVALIDCALL; }
    HRESULT GetDeclaration(D3DVERTEXELEMENT9*, UINT*) override { return D3DERR_INVALIDCALL; }
};
} // namespace

// A bound object of the device's own stays bound when another kind's object of the same
// interface is offered (the call is refused), and is replaced by another of its own.
TEST_F(NullDeviceTest, BindingsTakeOnlyTheDevicesOwnObjects)
{
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DVertexBuffer9* vb2 = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    IDirect3DVertexDeclaration9* decl = nullptr;
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
    ASSERT_EQ(device->CreateVertexBuffer(48, 0, 0, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
    ASSERT_EQ(device->CreateVertexBuffer(48, 0, 0, D3DPOOL_MANAGED, &vb2, nullptr), D3D_OK);
    ASSERT_EQ(device->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr), D3D_OK);
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &decl), D3D_OK);
    SForeignVertexBuffer foreignVb;
    SForeignIndexBuffer foreignIb;
    SForeignDeclaration foreignDecl;

    ASSERT_EQ(device->SetStreamSource(0, vb, 0, 12), D3D_OK);
    ASSERT_EQ(device->SetIndices(ib), D3D_OK);
    ASSERT_EQ(device->SetVertexDeclaration(decl), D3D_OK);
    // The offset and stride differ from the bound 0 and 12. If the refused call changed either
    // before it looked at the object, the query below would show it.
    EXPECT_EQ(device->SetStreamSource(0, &foreignVb, 8, 16), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetIndices(&foreignIb), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetVertexDeclaration(&foreignDecl), D3DERR_INVALIDCALL);
    // An index buffer of the device's own is still not a vertex buffer.
    EXPECT_EQ(device->SetStreamSource(0, reinterpret_cast<IDirect3DVertexBuffer9*>(ib), 0, 12), D3DERR_INVALIDCALL);

    IDirect3DVertexBuffer9* boundVb = nullptr;
    // Both start at a value other than the expected one, so a query that leaves them unwritten is
    // noticed.
    UINT offset = 1, stride = 1;
    ASSERT_EQ(device->GetStreamSource(0, &boundVb, &offset, &stride), D3D_OK);
    EXPECT_EQ(boundVb, vb);
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(stride, 12u);
    // The getters add a reference for the caller, so each object returned by one is released once
    // here, apart from the test's own reference.
    boundVb->Release();
    IDirect3DIndexBuffer9* boundIb = nullptr;
    ASSERT_EQ(device->GetIndices(&boundIb), D3D_OK);
    EXPECT_EQ(boundIb, ib);
    boundIb->Release();
    IDirect3DVertexDeclaration9* boundDecl = nullptr;
    ASSERT_EQ(device->GetVertexDeclaration(&boundDecl), D3D_OK);
    EXPECT_EQ(boundDecl, decl);
    boundDecl->Release();

    // After the refused calls the slot must still accept another buffer of the device's own.
    ASSERT_EQ(device->SetStreamSource(0, vb2, 0, 12), D3D_OK);
    ASSERT_EQ(device->GetStreamSource(0, &boundVb, &offset, &stride), D3D_OK);
    EXPECT_EQ(boundVb, vb2);
    boundVb->Release();

    // The bindings are cleared before the objects are released, so the device keeps none of them
    // in use.
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    device->SetVertexDeclaration(nullptr);
    vb->Release();
    vb2->Release();
    ib->Release();
    decl->Release();
}

namespace
{
// One stretch: both rectangles are given with exclusive right and bottom edges, and the ratio of
// their sizes is the scale.
struct SNullStretchCase
{
    const char* name;
    RECT source, dest;
};

// An 8 x 4 source whose texel (x, y) is 0xFF0000yx, stretched into a 10 x 6 target cleared to 0.
const SNullStretchCase kNullStretchCases[] = {
    {"same size at the origin", {0, 0, 8, 4}, {0, 0, 8, 4}},
    {"a part of the same width, moved", {2, 1, 6, 3}, {5, 3, 9, 5}},
    {"one row", {0, 2, 8, 3}, {1, 0, 9, 1}},
    {"twice as wide", {0, 0, 4, 2}, {0, 0, 8, 2}},
    {"half as wide and twice as high", {0, 0, 8, 2}, {2, 1, 6, 5}},
};

// A lockable A8R8G8B8 render target of the null device.
HRESULT CreateLockableTarget(IDirect3DDevice9* device, UINT width, UINT height, IDirect3DSurface9** out)
{
    // The TRUE asks for a lockable target, which the tests need to write and read its texels
    // directly.
    return device->CreateRenderTarget(width, height, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, out, nullptr);
}

// The column goes into the low four bits and the row into the next four, so both must stay below
// 16. Texel (3, 1) is 0xFF000013. The alpha bits make even texel (0, 0) differ from the target's
// cleared 0, and a wrong texel tells by its value where it came from.
uint32_t NullStretchTexel(LONG x, LONG y)
{
    return 0xFF000000u | static_cast<uint32_t>(y << 4) | static_cast<uint32_t>(x);
}
} // namespace

TEST_F(NullDeviceTest, StretchRectCopiesTheNearestTexelOfEveryRow)
{
    for (const SNullStretchCase& c : kNullStretchCases)
    {
        SCOPED_TRACE(c.name);
        IDirect3DSurface9* source = nullptr;
        IDirect3DSurface9* target = nullptr;
        ASSERT_EQ(CreateLockableTarget(device, 8, 4, &source), D3D_OK);
        ASSERT_EQ(CreateLockableTarget(device, 10, 6, &target), D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(source->LockRect(&locked, nullptr, 0), D3D_OK);
        for (LONG y = 0; y < 4; ++y)
            for (LONG x = 0; x < 8; ++x)
            {
                const uint32_t texel = NullStretchTexel(x, y);
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &texel, 4);
            }
        source->UnlockRect();
        ASSERT_EQ(target->LockRect(&locked, nullptr, 0), D3D_OK);
        // A row has ten texels of 4 bytes. Just these 40 are cleared, and the pitch leads to the
        // next row. Texels outside the destination rectangle must still be 0 after the copy.
        for (LONG y = 0; y < 6; ++y)
            std::memset(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, 0, 40);
        target->UnlockRect();

        ASSERT_EQ(device->StretchRect(source, &c.source, target, &c.dest, D3DTEXF_NONE), D3D_OK);
        ASSERT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // The sizes of both rectangles, from which the expected source texel is worked out below.
        const LONG sw = c.source.right - c.source.left, sh = c.source.bottom - c.source.top;
        const LONG dw = c.dest.right - c.dest.left, dh = c.dest.bottom - c.dest.top;
        for (LONG y = 0; y < 6; ++y)
            for (LONG x = 0; x < 10; ++x)
            {
                // Inside the destination the distance from its corner is scaled by source size
                // over destination size, and the division rounds down. With four columns stretched
                // to eight, x 3 reads column 3 * 4 / 8 = 1. With eight columns shrunk to four, the
                // second destination column reads column 2 and the odd ones are skipped.
                const bool inside = x >= c.dest.left && x < c.dest.right && y >= c.dest.top && y < c.dest.bottom;
                const uint32_t expected = inside ? NullStretchTexel(c.source.left + (x - c.dest.left) * sw / dw,
                                                                    c.source.top + (y - c.dest.top) * sh / dh)
                                                 : 0u;
                uint32_t texel = 0;
                std::memcpy(&texel, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
                EXPECT_EQ(texel, expected) << "at " << x << ", " << y;
            }
        target->UnlockRect();
        source->Release();
        target->Release();
    }
}

namespace
{
// A copy made again into unchanged pixels may be left out; any write to either side in between
// must show in the next copy's result.
enum class EBetweenCopies
{
    kNothing,
    kSourceWritten,
    kTargetWritten,
    kSourceReadOnly,
};

// One run of copy, something in between, and the same copy again. `expected` is the source's texel
// at the time of the second copy, whatever was done to the target.
struct SRepeatedCopyCase
{
    const char* name;
    EBetweenCopies between;
    uint32_t expected; // the target's texel (3, 1) after the second copy
};

// Two values that differ from each other and from the 0 that ReadTexel returns on failure. If the
// second copy were wrongly left out, a written source would still show the first value in the
// target, and a written target would show the new one.
const uint32_t kFirstTexel = 0xFF000013u, kNewTexel = 0xFF00FF00u;
const SRepeatedCopyCase kRepeatedCopyCases[] = {
    {"nothing written", EBetweenCopies::kNothing, kFirstTexel},
    {"the source written", EBetweenCopies::kSourceWritten, kNewTexel},
    {"the target written", EBetweenCopies::kTargetWritten, kFirstTexel},
    {"the source locked to read", EBetweenCopies::kSourceReadOnly, kFirstTexel},
};

// Two 8 x 4 images either as render targets (each its own image) or as level 0 of two textures
// (images of a texture's levels); locks go through the surfaces either way.
struct SCopyPair
{
    // Owns one reference to each surface, and to the textures when there are any; for render
    // targets the two texture pointers stay null.
    IDirect3DSurface9* source = nullptr;
    IDirect3DSurface9* target = nullptr;
    IDirect3DTexture9* textures[2] = {};
    // Both surfaces must have been set. The pointers are not cleared afterwards, so this is called
    // once for a pair.
    void Release()
    {
        source->Release();
        target->Release();
        for (IDirect3DTexture9* t : textures)
            if (t)
                t->Release();
    }
};

// The lock is taken without the read-only flag and so counts as a write to the image. A failed
// ASSERT ends this helper and marks the test as failed, but the caller goes on.
void WriteTexel(IDirect3DSurface9* surface, LONG x, LONG y, uint32_t texel)
{
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
    std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &texel, 4);
    surface->UnlockRect();
}

// Locks to read, so that looking at a texel does not count as a change to it. It returns a value,
// which rules out ASSERT here; 0 stands for a failed lock instead and matches none of the expected
// texels.
uint32_t ReadTexel(IDirect3DSurface9* surface, LONG x, LONG y)
{
    D3DLOCKED_RECT locked{};
    uint32_t texel = 0;
    if (surface->LockRect(&locked, nullptr, D3DLOCK_READONLY) != D3D_OK)
        return 0;
    std::memcpy(&texel, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
    surface->UnlockRect();
    return texel;
}
} // namespace

TEST_F(NullDeviceTest, StretchRectMadeAgainShowsEveryWriteToEitherSide)
{
    for (bool levels : {false, true})
        for (const SRepeatedCopyCase& c : kRepeatedCopyCases)
        {
            SCOPED_TRACE(std::string(c.name) + (levels ? ", texture levels" : ", render targets"));
            SCopyPair pair;
            if (levels)
            {
                // Dynamic textures in the default pool can be locked, so their levels can be
                // written and read like the lockable targets of the other branch.
                for (IDirect3DTexture9*& t : pair.textures)
                    ASSERT_EQ(
                        device->CreateTexture(8, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &t, nullptr),
                        D3D_OK);
                ASSERT_EQ(pair.textures[0]->GetSurfaceLevel(0, &pair.source), D3D_OK);
                ASSERT_EQ(pair.textures[1]->GetSurfaceLevel(0, &pair.target), D3D_OK);
            }
            else
            {
                ASSERT_EQ(CreateLockableTarget(device, 8, 4, &pair.source), D3D_OK);
                ASSERT_EQ(CreateLockableTarget(device, 8, 4, &pair.target), D3D_OK);
            }
            WriteTexel(pair.source, 3, 1, kFirstTexel);
            // Null rectangles mean the whole of both images.
            ASSERT_EQ(device->StretchRect(pair.source, nullptr, pair.target, nullptr, D3DTEXF_NONE), D3D_OK);
            // This read lies between the two copies. It locks the target read-only, so in the
            // first case the second copy still meets unchanged pixels.
            ASSERT_EQ(ReadTexel(pair.target, 3, 1), kFirstTexel);
            switch (c.between)
            {
            case EBetweenCopies::kNothing: break;
            case EBetweenCopies::kSourceWritten: WriteTexel(pair.source, 3, 1, kNewTexel); break;
            case EBetweenCopies::kTargetWritten: WriteTexel(pair.target, 3, 1, kNewTexel); break;
            case EBetweenCopies::kSourceReadOnly: ReadTexel(pair.source, 3, 1); break;
            }
            ASSERT_EQ(device->StretchRect(pair.source, nullptr, pair.target, nullptr, D3DTEXF_NONE), D3D_OK);
            // The value is checked, not whether a copy took place: in the cases with nothing
            // written or a read-only lock, making the copy and leaving it out give the same texel.
            EXPECT_EQ(ReadTexel(pair.target, 3, 1), c.expected);
            pair.Release();
        }
}

TEST_F(NullDeviceTest, StretchRectOfAnotherRectangleFromUnchangedPixelsIsMade)
{
    // The same two images, unchanged, but a rectangle of its own: the copy is made.
    IDirect3DSurface9* source = nullptr;
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(CreateLockableTarget(device, 8, 4, &source), D3D_OK);
    ASSERT_EQ(CreateLockableTarget(device, 8, 4, &target), D3D_OK);
    WriteTexel(source, 0, 0, kFirstTexel);
    // Two rectangles of one texel each. The second copy shares its images, source rectangle and
    // filter with the first and differs in the destination alone, so a copy may be left out as a
    // repeat only if its rectangles are the same as well.
    const RECT corner{0, 0, 1, 1}, elsewhere{5, 2, 6, 3};
    ASSERT_EQ(device->StretchRect(source, &corner, target, &corner, D3DTEXF_NONE), D3D_OK);
    ASSERT_EQ(device->StretchRect(source, &corner, target, &elsewhere, D3DTEXF_NONE), D3D_OK);
    // The second copy must add its texel without disturbing the one the first copy wrote.
    EXPECT_EQ(ReadTexel(target, 0, 0), kFirstTexel);
    EXPECT_EQ(ReadTexel(target, 5, 2), kFirstTexel);
    source->Release();
    target->Release();
}

TEST_F(NullDeviceTest, StretchRectBetweenTwoLevelsOfOneTextureCopiesTheLevel)
{
    // Both levels share the texture's lock: the copy must not take it twice (it goes through the
    // scratch image).
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 2, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (LONG y = 0; y < 8; ++y)
        for (LONG x = 0; x < 8; ++x)
        {
            const uint32_t texel = NullStretchTexel(x, y);
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &texel, 4);
        }
    texture->UnlockRect(0);
    IDirect3DSurface9* top = nullptr;
    IDirect3DSurface9* below = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &top), D3D_OK);
    ASSERT_EQ(texture->GetSurfaceLevel(1, &below), D3D_OK);
    // The rectangle is 4 x 4, the size of level 1 of an 8 x 8 texture. The copy is therefore one
    // to one, and texel (x, y) of the lower level must be (4 + x, 2 + y) of the upper one.
    const RECT corner{4, 2, 8, 6};
    ASSERT_EQ(device->StretchRect(top, &corner, below, nullptr, D3DTEXF_NONE), D3D_OK);
    ASSERT_EQ(texture->LockRect(1, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 4; ++x)
        {
            uint32_t texel = 0;
            std::memcpy(&texel, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
            EXPECT_EQ(texel, NullStretchTexel(4 + x, 2 + y)) << "at " << x << ", " << y;
        }
    texture->UnlockRect(1);

    // Made again, the copy follows a write to either level.
    WriteTexel(top, 5, 3, kNewTexel);
    // Texel (5, 3) of the upper level lies one right and one down from the rectangle's corner (4,
    // 2), so it arrives at (1, 1).
    ASSERT_EQ(device->StretchRect(top, &corner, below, nullptr, D3DTEXF_NONE), D3D_OK);
    EXPECT_EQ(ReadTexel(below, 1, 1), kNewTexel);
    // Now the destination level is written. The copy must be made again and bring back the
    // source's texel, although the source has not changed since.
    WriteTexel(below, 1, 1, kFirstTexel);
    ASSERT_EQ(device->StretchRect(top, &corner, below, nullptr, D3DTEXF_NONE), D3D_OK);
    EXPECT_EQ(ReadTexel(below, 1, 1), kNewTexel);
    top->Release();
    below->Release();
    texture->Release();
}

namespace
{

// A constant table (the words after its tag) of one constant, whose type is the first of
// `types`: each type lists the types of its struct members (none: a float). A preshader's table
// names the preshader's version.
std::vector<DWORD> ConstantTable(const std::vector<std::vector<size_t>>& types, DWORD version = 0xFFFE0200)
{
    // These are byte offsets from the start of the table. The name follows the header and the one
    // constant record, at 28 + 20 = 48, and takes one word, so the types start at 52.
    constexpr DWORD name = 48, typesAt = 52; // after the header (28 bytes) and the record (20)
    // Each type takes four words, 16 bytes. The member lists of all types lie behind the last
    // type, so their start depends on the number of types.
    const DWORD listsAt = typesAt + 16 * static_cast<DWORD>(types.size());
    // Seven words of header, five for the constant and one for its name: 13 words, which are the
    // 52 bytes that `typesAt` counts. The tests below use this 13 to reach into the first type.
    std::vector<DWORD> words = {28, 0, version, 1, 28, 0, 0, name, 2, 1, typesAt, 0, 0x73};
    std::vector<DWORD> lists;
    for (const std::vector<size_t>& members : types)
    {
        const DWORD count = static_cast<DWORD>(members.size());
        // A type with members is written as a struct, class 5, one without as a scalar float. The
        // last word is the byte offset of its member list, worked out from the words collected so
        // far, so it must be taken before this type's own members are added.
        words.insert(words.end(), {count ? 5u : 3u << 16, 1 | 1 << 16, 1 | count << 16,
                                   count ? listsAt + 4 * static_cast<DWORD>(lists.size()) : 0});
        // A member is two words, a name and the offset of its type. For the types {{1}, {}} the
        // struct's list starts at 52 + 32 = 84 and its member points to the type at 68. All names
        // share the one string.
        for (size_t m : members)
            lists.insert(lists.end(), {name, typesAt + 16 * static_cast<DWORD>(m)});
    }
    words.insert(words.end(), lists.begin(), lists.end());
    return words;
}

// The comment token of a body with its tag in front; the high bit of the token when asked.
std::vector<DWORD> Comment(DWORD tag, const std::vector<DWORD>& body, bool highBit = false)
{
    // The low half of the token is the comment opcode and the bits from 16 up hold the number of
    // words after it, counting the tag. A body of three words gives 0x0004FFFE.
    std::vector<DWORD> words = {0xFFFE | static_cast<DWORD>(body.size() + 1) << 16 | (highBit ? 0x80000000u : 0), tag};
    words.insert(words.end(), body.begin(), body.end());
    return words;
}

// Puts token sequences one after the other, so a shader can be written as its version, its
// comments and its end token, and a preshader can be built the same way inside a comment.
std::vector<DWORD> Join(const std::vector<std::vector<DWORD>>& parts)
{
    std::vector<DWORD> all;
    for (const std::vector<DWORD>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

// The translator takes a struct's member records where the constant table says, unchecked: code
// whose table leads outside itself is found wherever the translator would meet the table (a
// comment; a model 1 parameter it takes for a comment, its high bit set; a preshader's own
// table), as is a struct holding itself and a tree of types too large to walk.
TEST(ShaderConstantTables, TablesLeadingOutsideThemselvesAreFoundWhereverTheTranslatorMeetsThem)
{
    // The tags that say what a comment holds. The first marks a constant table and the second a
    // preshader, whose own parts follow as comments nested inside it.
    constexpr DWORD ctab = 0x42415443, pres = 0x53455250, clit = 0x54494C43, fxlc = 0x434C5846;
    constexpr DWORD preshader = 0x46580201;
    std::vector<DWORD> outside = ConstantTable({{1}, {}});
    // The first 13 words come before the types, and the fourth word of a type is the offset of its
    // member records. 0xFFFF bytes is far beyond this small table.
    outside[13 + 3] = 0xFFFF; // the struct's member records
    std::vector<DWORD> presOutside = ConstantTable({{1}, {}}, preshader);
    presOutside[13 + 3] = 0xFFFF;
    std::vector<std::vector<size_t>> tree; // each type two members of the next one: 2^20 paths
    // The table has just 21 types, yet each of the first 20 refers to the next one twice. Walked
    // path by path that is 2^20, about a million visits, so the check needs a limit on its work
    // and not just on the size of the table.
    for (size_t t = 0; t < 20; ++t)
        tree.push_back({t + 1, t + 1});
    tree.push_back({});
    struct Case
    {
        // `fault` is a part of the message to look for, so the wording around it may change
        // without breaking the test.
        const char* name;
        std::vector<DWORD> code;
        const char* fault; // empty: none
    };
    // Each program starts with its version word and ends with 0xFFFF. A type that lists itself as
    // its member never reaches a leaf and has to be stopped by the depth limit. The tree is
    // shallow at 20 levels and runs into the limit on the count instead. The last table has three
    // words where the header alone takes seven.
    const Case cases[] = {
        {"a sound struct table", Join({{0xFFFE0200}, Comment(ctab, ConstantTable({{1, 1}, {}})), {0xFFFF}}), ""},
        {"member records outside the table", Join({{0xFFFE0200}, Comment(ctab, outside), {0xFFFF}}),
         "struct members lie outside it"},
        {"the table behind a model 1 parameter with its high bit set",
         Join({{0xFFFE0101, 0x1, 0x800F0000, 0x90E40000}, Comment(ctab, outside, true), {0xFFFF}}),
         "struct members lie outside it"},
        {"the table of a preshader",
         Join({{0xFFFE0200},
               Comment(pres, Join({{preshader}, Comment(ctab, presOutside), Comment(clit, {0}), Comment(fxlc, {0})})),
               {0xFFFF}}),
         "struct members lie outside it"},
        {"a struct holding itself", Join({{0xFFFE0200}, Comment(ctab, ConstantTable({{0}})), {0xFFFF}}),
         "struct types nest deeper than 300"},
        {"a tree of a million types", Join({{0xFFFE0200}, Comment(ctab, ConstantTable(tree)), {0xFFFF}}),
         "more than 65536 types"},
        {"a table shorter than its header", Join({{0xFFFE0200}, Comment(ctab, {28, 0, 0}), {0xFFFF}}),
         "shorter than its header"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The length is given in 32-bit words, not bytes.
        const std::string fault = kd3d::ShaderConstantTableFault(c.code.data(), c.code.size());
        // The sound table needs a comparison of its own: an empty text is found in any string, so
        // the search below would pass whatever fault was reported.
        if (!*c.fault)
            EXPECT_EQ("", fault);
        else
            EXPECT_NE(std::string::npos, fault.find(c.fault)) << fault;
    }
}
