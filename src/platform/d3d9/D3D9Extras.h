#pragma once
// What this Direct3D layer offers beyond the Direct3D interface: the recording null device, the
// device's counters, and the hook through which the window layer reports a lost device.
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"

// A device that draws nothing and records every call in order, for tests of the renderer's state
// caching. Resources behave as on the real device (they keep their contents in memory).
IDirect3DDevice9* D3D9CreateNullDevice(const D3DPRESENT_PARAMETERS& params);
// The calls a device recorded ("SetRenderState(7, 1)", ...); empty for a device that does not record.
const std::vector<std::string>& D3D9GetCallLog(IDirect3DDevice9* device);
void D3D9ClearCallLog(IDirect3DDevice9* device);
// Switches a null device's recording off (benchmarks) or back on; the log never holds more than
// its latest 262,144 calls.
void D3D9SetCallRecording(IDirect3DDevice9* device, bool on);

struct D3D9Counters
{
    uint64_t draws;
    uint64_t programCacheHits;
    uint64_t programCacheMisses;
    uint64_t textureUploads;
    uint64_t bufferUploads;
    uint64_t
        textureBytesWritten; // bytes of texture levels unlocked for writing (rectangle locks count their rectangle)
    uint64_t textureBytesUploaded; // bytes sent to the backend (a rectangle lock uploads only its rectangle)
};
D3D9Counters D3D9GetCounters(IDirect3DDevice9* device);

// The device can no longer present (a full-screen window lost its focus or was minimised):
// TestCooperativeLevel answers D3DERR_DEVICELOST, or D3DERR_DEVICENOTRESET when canReset.
void D3D9MarkDeviceLost(IDirect3DDevice9* device, bool canReset);

// The shader models the adapter and its devices report (D3DVS_VERSION/D3DPS_VERSION values), for
// tests of what a smaller device draws; 0 restores the device's own (3.0). Read when capabilities
// are asked for, so a device made afterwards reports them.
void D3D9SetReportedShaderVersions(DWORD vertexVersion, DWORD pixelVersion);
