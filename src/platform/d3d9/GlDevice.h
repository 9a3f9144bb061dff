#pragma once
// The device that draws through OpenGL (compatibility profile, through libepoxy).
#include "platform/d3d9/D3D9Device.h"

namespace kd3d
{

// A device on the SDL window behind the window handle (or a hidden window of its own when the
// handle has none); null when no OpenGL context can be made.
DeviceBase* CreateGlDevice(IDirect3D9* d3d, HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& params);

// Whether a texture of that format can be held (answers CheckDeviceFormat).
bool GlHoldsFormat(D3DFORMAT format);

} // namespace kd3d
