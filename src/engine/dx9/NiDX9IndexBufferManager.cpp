/*
 * Supplies Direct3D 9 index buffers in two ways: PackBuffer copies a caller's index list into a
 * buffer the caller owns, while the point and line methods keep one buffer each in this object and
 * generate its contents. Each of the three asks Fits whether the buffer at hand will do, goes to
 * CreateIndexBuffer when it will not, and writes under a lock. ReleaseDeviceObjects drops the two
 * kept buffers, and the next call that needs one makes it again. Failure is reported as a null
 * buffer.
 */
#include "engine/dx9/NiDX9IndexBufferManager.h"

#include "engine/dx9/NiD3DUtility.h"

#include <algorithm>
#include <cstring>

NiDX9IndexBufferManager::NiDX9IndexBufferManager(IDirect3DDevice9* pkDevice) : m_pkD3DDevice(pkDevice)
{
    // Buffers are created through this pointer for the object's whole life, so it holds its own
    // reference, given back as the last step of the destructor.
    if (m_pkD3DDevice)
        m_pkD3DDevice->AddRef();
}

NiDX9IndexBufferManager::~NiDX9IndexBufferManager()
{
    // The device keeps a reference to the index buffer bound to it. Unbinding first lets the
    // releases that follow free the buffers.
    if (m_pkD3DDevice)
        m_pkD3DDevice->SetIndices(nullptr);
    ReleaseDeviceObjects();
    if (m_pkD3DDevice)
        m_pkD3DDevice->Release();
}

// Takes the pointer and size by reference so both are cleared together. A second call finds null
// and does nothing.
void NiDX9IndexBufferManager::Release(IDirect3DIndexBuffer9*& pkIB, unsigned int& uiSize)
{
    if (pkIB)
        pkIB->Release();
    pkIB = nullptr;
    uiSize = 0;
}

void NiDX9IndexBufferManager::ReleaseDeviceObjects()
{
    Release(m_pkPointIB, m_uiPointIBSize);
    Release(m_pkLineIB, m_uiLineIBSize);
}

// Asks the buffer itself for its description instead of relying on the stored sizes. Usage and
// pool must match exactly, while the size may be larger than needed. A null buffer never fits, so
// first use leads to creation.
bool NiDX9IndexBufferManager::Fits(IDirect3DIndexBuffer9* pkIB, uint32_t uiUsage, D3DPOOL ePool, unsigned int uiBytes)
{
    D3DINDEXBUFFER_DESC kDesc;
    return pkIB && SUCCEEDED(pkIB->GetDesc(&kDesc)) && kDesc.Format == D3DFMT_INDEX16 &&
           kDesc.Type == D3DRTYPE_INDEXBUFFER && kDesc.Usage == uiUsage && kDesc.Pool == ePool && kDesc.Size >= uiBytes;
}

// The buffer comes back with one reference, which passes to the caller. pkDesc is written only on
// success.
IDirect3DIndexBuffer9* NiDX9IndexBufferManager::CreateIndexBuffer(unsigned int uiBytes, uint32_t uiUsage,
                                                                  D3DFORMAT eFormat, D3DPOOL ePool,
                                                                  D3DINDEXBUFFER_DESC* pkDesc)
{
    IDirect3DIndexBuffer9* pkIB = nullptr;
    if (!m_pkD3DDevice || FAILED(m_pkD3DDevice->CreateIndexBuffer(uiBytes, uiUsage, eFormat, ePool, &pkIB, nullptr)))
    {
        NiD3DUtility::Log("NiDX9IndexBufferManager::CreateIndexBuffer FAILED");
        return nullptr;
    }
    if (pkDesc)
        pkIB->GetDesc(pkDesc);
    return pkIB;
}

// The result may differ from pkExisting, and the old buffer is not released here, so the caller
// has to compare the two and release the one it no longer uses.
IDirect3DIndexBuffer9* NiDX9IndexBufferManager::PackBuffer(const unsigned short* pusList, unsigned int uiCount,
                                                           unsigned int uiCapacity, IDirect3DIndexBuffer9* pkExisting,
                                                           unsigned int& uiIBSize, D3DPOOL ePool, uint32_t uiUsage)
{
    if (!m_pkD3DDevice || !pusList)
        return nullptr;
    // The indices written must fit the buffer asked for.
    if (uiCount > uiCapacity)
        uiCapacity = uiCount;
    const unsigned int uiBytes = uiCapacity * 2;
    IDirect3DIndexBuffer9* pkIB = pkExisting;
    // For example, 330 indices need 660 bytes. With an existing buffer of 600 bytes the new one
    // gets max(660, 1200) = 1200 bytes, and with no existing buffer exactly 660.
    if (!Fits(pkIB, uiUsage, ePool, uiBytes))
    {
        // A buffer outgrown by indices that change (a decal laid again over more triangles) makes
        // way for one twice as large at least: counts creeping up make no buffer at every step.
        const unsigned int uiMade = pkExisting ? std::max(uiBytes, 2 * uiIBSize) : uiBytes;
        pkIB = CreateIndexBuffer(uiMade, uiUsage, D3DFMT_INDEX16, ePool);
        if (!pkIB)
        {
            NiD3DUtility::Log("NiDX9IndexBufferManager::PackBuffer> Failed to create index buffer\n");
            return nullptr;
        }
        uiIBSize = uiMade;
    }
    // An empty list still yields a buffer, only unwritten. The test also matters because Direct3D
    // takes a lock size of 0 to mean the entire buffer.
    if (uiCount != 0)
    {
        void* pvData = nullptr;
        if (FAILED(pkIB->Lock(0, uiCount * 2, &pvData, 0)) || !pvData)
        {
            NiD3DUtility::Log("NiDX9IndexBufferManager::PackBuffer> Failed to lock index buffer\n");
            pkIB->Unlock();
            // Only a buffer made here is released: the caller still holds the one it passed in.
            if (pkIB != pkExisting)
                pkIB->Release();
            return nullptr;
        }
        std::memcpy(pvData, pusList, uiCount * 2);
        pkIB->Unlock();
    }
    return pkIB;
}

// The returned buffer stays owned by this object and no reference is added for the caller. Twelve
// bytes per point hold six 16-bit indices, so 10 points take 120 bytes.
IDirect3DIndexBuffer9* NiDX9IndexBufferManager::ResizeTempPointConnectivity(unsigned int uiPoints, bool bRefill,
                                                                            uint32_t uiUsage, D3DPOOL ePool)
{
    const unsigned int uiBytes = 12 * uiPoints;
    // The pattern depends on the point's number alone, so a buffer filled for 100 points serves 10
    // as it stands. A newly made buffer is filled whatever bRefill says.
    if (Fits(m_pkPointIB, uiUsage, ePool, uiBytes))
    {
        if (!bRefill)
            return m_pkPointIB;
    }
    else
    {
        Release(m_pkPointIB, m_uiPointIBSize);
        m_pkPointIB = CreateIndexBuffer(uiBytes, uiUsage, D3DFMT_INDEX16, ePool);
        if (!m_pkPointIB)
        {
            NiD3DUtility::Log("NiDX9IndexBufferManager::ResizeTempPointConnectivity> Failed to create index buffer\n");
            return nullptr;
        }
        m_uiPointIBSize = uiBytes;
    }
    void* pvData = nullptr;
    if (FAILED(m_pkPointIB->Lock(0, uiBytes, &pvData, 0)) || !pvData)
    {
        // Dropping the buffer keeps an unfilled one from being handed out by a later call that
        // does not ask for a refill.
        Release(m_pkPointIB, m_uiPointIBSize);
        return nullptr;
    }
    unsigned short* pusOut = static_cast<unsigned short*>(pvData);
    for (unsigned int i = 0; i < uiPoints; i++)
    {
        // Each point owns four consecutive vertices, in order around its quad. Point 2 starts at
        // vertex 8 and gives the triangles 8, 9, 10 and 8, 10, 11.
        const unsigned short usBase = static_cast<unsigned short>(4 * i);
        const unsigned short ausQuad[6] = {
            usBase, static_cast<unsigned short>(usBase + 1), static_cast<unsigned short>(usBase + 2),
            usBase, static_cast<unsigned short>(usBase + 2), static_cast<unsigned short>(usBase + 3)};
        std::memcpy(pusOut + 6 * i, ausQuad, sizeof(ausQuad));
    }
    m_pkPointIB->Unlock();
    return m_pkPointIB;
}

IDirect3DIndexBuffer9* NiDX9IndexBufferManager::ResizeTempLineConnectivity(unsigned int uiVertices,
                                                                           const unsigned char* pucFlags,
                                                                           unsigned int& uiIndexCount, uint32_t uiUsage,
                                                                           D3DPOOL ePool)
{
    uiIndexCount = 0;
    if (uiVertices == 0 || !pucFlags)
        return nullptr;
    const unsigned int uiBytes = 4 * uiVertices + 4;
    // Unlike the point buffer, a fitting line buffer is still rewritten on each call, because its
    // contents depend on the flags passed in.
    if (!Fits(m_pkLineIB, uiUsage, ePool, uiBytes))
    {
        Release(m_pkLineIB, m_uiLineIBSize);
        m_pkLineIB = CreateIndexBuffer(uiBytes, uiUsage, D3DFMT_INDEX16, ePool);
        if (!m_pkLineIB)
        {
            NiD3DUtility::Log("NiDX9IndexBufferManager::ResizeTempLineConnectivity> Failed to create index buffer\n");
            return nullptr;
        }
        m_uiLineIBSize = uiBytes;
    }
    void* pvData = nullptr;
    if (FAILED(m_pkLineIB->Lock(0, uiBytes, &pvData, 0)) || !pvData)
    {
        Release(m_pkLineIB, m_uiLineIBSize);
        return nullptr;
    }
    unsigned short* pusOut = static_cast<unsigned short*>(pvData);
    // Stops one short of the end because each line reads vertex i + 1; the last vertex is handled
    // after the loop. With four vertices flagged 1, 0, 1, 1 the indices are 0, 1, 2, 3, 3, 0 and
    // uiIndexCount is 6.
    for (unsigned int i = 0; i + 1 < uiVertices; i++)
    {
        if (!pucFlags[i])
            continue;
        pusOut[uiIndexCount++] = static_cast<unsigned short>(i);
        pusOut[uiIndexCount++] = static_cast<unsigned short>(i + 1);
    }
    if (pucFlags[uiVertices - 1])
    {
        pusOut[uiIndexCount++] = static_cast<unsigned short>(uiVertices - 1);
        pusOut[uiIndexCount++] = 0;
    }
    m_pkLineIB->Unlock();
    return m_pkLineIB;
}
