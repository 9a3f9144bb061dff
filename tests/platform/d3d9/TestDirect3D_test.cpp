// The test Direct3D object: chosen caps on its devices, refused device types and behaviour flags,
// the back-buffer count written back, refused resets; the quiet null device records nothing.
#include <gtest/gtest.h>

#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3d9/D3D9TestDirect3D.h"

namespace
{

// Only the back-buffer count varies between callers; tests that need another size change the
// result afterwards.
D3DPRESENT_PARAMETERS Windowed(UINT count)
{
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 64;
    p.BackBufferHeight = 32;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = count;
    p.Windowed = TRUE;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    return p;
}

// Makes three refused device requests and one accepted, then one refused and one accepted Reset,
// and finally compares the object's whole call record with that sequence.
TEST(TestDirect3D, DevicesTakeTheChosenCapsAndRefusals)
{
    D3D9TestAdapter a = D3D9StandardTestAdapter();
    // The caps and the refused flag are chosen before the Direct3D object is built from the
    // adapter.
    a.hal.caps.PixelShaderVersion = D3DPS_VERSION(1, 4);
    a.hal.caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
    a.hal.refusedBehavior = D3DCREATE_PUREDEVICE;
    auto* d3d = new D3D9TestDirect3D({a});
    IDirect3DDevice9* device = nullptr;
    D3DPRESENT_PARAMETERS p = Windowed(1);
    EXPECT_TRUE(FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr,
                                         D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device)));
    EXPECT_EQ(device, nullptr);
    EXPECT_TRUE(
        FAILED(d3d->CreateDevice(0, D3DDEVTYPE_REF, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device)));
    // Five back buffers are too many: the call fails but writes 3 into p, and the next call
    // succeeds by passing the same p again.
    p = Windowed(5);
    EXPECT_TRUE(
        FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device)));
    EXPECT_EQ(p.BackBufferCount, 3u);
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device), D3D_OK);
    D3DCAPS9 caps{};
    ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.PixelShaderVersion, D3DPS_VERSION(1, 4));
    EXPECT_EQ(caps.VertexShaderVersion, D3DVS_VERSION(1, 1));
    // The device keeps its own log, separate from the Direct3D object's Calls(), and the latest
    // entry comes last.
    EXPECT_EQ(D3D9GetCallLog(device).back(), "GetDeviceCaps()");

    // Decides the outcome of each Reset from the requested size: 2000 wide is refused, 64 is
    // accepted.
    d3d->resetResult = [](const D3DPRESENT_PARAMETERS& params) {
        return params.BackBufferWidth > 1000 ? D3DERR_INVALIDCALL : D3D_OK;
    };
    D3DPRESENT_PARAMETERS big = Windowed(1);
    big.BackBufferWidth = 2000;
    EXPECT_TRUE(FAILED(device->Reset(&big)));
    D3DPRESENT_PARAMETERS small = Windowed(1);
    EXPECT_EQ(device->Reset(&small), D3D_OK);
    // CreateDevice entries show device type, behaviour flags in hex and the back-buffer count
    // asked for. The pure-device flag 0x10 with hardware processing 0x40 gives 0x50, and refused
    // calls are listed too.
    const std::vector<std::string> expected = {
        "CreateDevice(1, 0x50, 1) -> refused", "CreateDevice(2, 0x20, 1) -> refused",
        "CreateDevice(1, 0x40, 5) -> refused", "CreateDevice(1, 0x40, 3) -> ok",
        "Reset(2000x32) -> refused",           "Reset(64x32) -> ok"};
    EXPECT_EQ(d3d->Calls(), expected);
    // The device goes first, so that the count checked next covers only the test's own reference.
    device->Release();
    EXPECT_EQ(d3d->References(), 1u); // the device let go of its Direct3D object
    d3d->Release();
}

TEST(TestDirect3D, QuietNullDeviceRecordsNothing)
{
    IDirect3DDevice9* device = D3D9CreateQuietNullDevice(Windowed(1));
    ASSERT_NE(device, nullptr);
    // Being quiet affects only the log: the state set here is still stored and can be read back.
    EXPECT_EQ(device->SetRenderState(D3DRS_ZENABLE, TRUE), D3D_OK);
    DWORD value = 0;
    EXPECT_EQ(device->GetRenderState(D3DRS_ZENABLE, &value), D3D_OK);
    EXPECT_EQ(value, TRUE);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    texture->Release();
    // State calls, a texture creation and its release have all happened by now, and none of them
    // left an entry.
    EXPECT_TRUE(D3D9GetCallLog(device).empty());
    device->Release();
}

} // namespace
