#pragma once
// Index buffers: those of triangle lists, and the two shared ones that turn points into quads
// and connected points into line lists.
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "platform/d3d9/D3D9.h"

NiSmartPointer(NiDX9IndexBufferManager);

class NiDX9IndexBufferManager : public NiRefObject
{
public:
    explicit NiDX9IndexBufferManager(IDirect3DDevice9* pkDevice);
    ~NiDX9IndexBufferManager() override;

    IDirect3DIndexBuffer9* CreateIndexBuffer(unsigned int uiBytes, uint32_t uiUsage, D3DFORMAT eFormat, D3DPOOL ePool,
                                             D3DINDEXBUFFER_DESC* pkDesc = nullptr);
    // A 16-bit index buffer of at least uiCapacity indices holding the first uiCount of the
    // list: the existing one when it fits, else a new one (the caller keeps the old one), of twice
    // the existing one's size uiIBSize when that is more (uiIBSize then gives the new one's size).
    IDirect3DIndexBuffer9* PackBuffer(const unsigned short* pusList, unsigned int uiCount, unsigned int uiCapacity,
                                      IDirect3DIndexBuffer9* pkExisting, unsigned int& uiIBSize, D3DPOOL ePool,
                                      uint32_t uiUsage);
    // Six indices per point (two triangles of its quad); refilled only when asked.
    IDirect3DIndexBuffer9* ResizeTempPointConnectivity(unsigned int uiPoints, bool bRefill, uint32_t uiUsage,
                                                       D3DPOOL ePool);
    // A line from each flagged vertex to the next; the last flagged vertex closes the loop.
    IDirect3DIndexBuffer9* ResizeTempLineConnectivity(unsigned int uiVertices, const unsigned char* pucFlags,
                                                      unsigned int& uiIndexCount, uint32_t uiUsage, D3DPOOL ePool);

    // The shared buffers go before a device reset.
    void ReleaseDeviceObjects();

    IDirect3DIndexBuffer9* GetPointBuffer() const { return m_pkPointIB; }
    IDirect3DIndexBuffer9* GetLineBuffer() const { return m_pkLineIB; }

protected:
    // Whether a kept buffer is 16-bit with this usage and pool and at least uiBytes long.
    static bool Fits(IDirect3DIndexBuffer9* pkIB, uint32_t uiUsage, D3DPOOL ePool, unsigned int uiBytes);
    static void Release(IDirect3DIndexBuffer9*& pkIB, unsigned int& uiSize);

    IDirect3DDevice9* m_pkD3DDevice;
    IDirect3DIndexBuffer9* m_pkPointIB = nullptr;
    unsigned int m_uiPointIBSize = 0;
    IDirect3DIndexBuffer9* m_pkLineIB = nullptr;
    unsigned int m_uiLineIBSize = 0;
};
