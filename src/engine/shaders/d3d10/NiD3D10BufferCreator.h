#pragma once
// Makes the renderer's Direct3D 10 buffers, reporting failures through the renderer's error
// report (code 8).
#include "platform/d3d10/D3D10.h"

class NiD3D10BufferCreator
{
public:
    explicit NiD3D10BufferCreator(ID3D10Device* pkDevice = nullptr) : m_pkDevice(pkDevice) {}
    void SetDevice(ID3D10Device* pkDevice) { m_pkDevice = pkDevice; }

    // A new buffer, or null with the failure reported; a buffer the device hands out with a
    // failure is released.
    ID3D10Buffer* CreateBuffer(unsigned int uiByteWidth, unsigned int uiBindFlags, D3D10_USAGE eUsage,
                               unsigned int uiCPUAccessFlags, unsigned int uiMiscFlags,
                               const D3D10_SUBRESOURCE_DATA* pkInitialData) const;

private:
    ID3D10Device* m_pkDevice; // not referenced: the renderer owns it
};
