/*
 * Turns access flags or explicit Direct3D settings into a buffer, and maps it differently for each
 * usage. Both Create overloads end in AllocateBuffer, which sets the usage, type and access flags
 * that Lock later tests. Lock and Unlock must be paired, because Unlock does the deferred work: it
 * uploads the staging copy of a default-usage stream or turns a pending staging stream immutable.
 * That step, like Resize, replaces the ID3D10Buffer, so a pointer taken earlier from GetBuffer no
 * longer names the stream's buffer.
 */
#include "engine/shaders/d3d10/NiD3D10DataStream.h"

#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10ShaderInterface.h"

namespace
{
constexpr unsigned int DATA_STREAM_CPU_READ_WRITE = D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE;
}

NiD3D10DataStream::~NiD3D10DataStream()
{
    // A stream destroyed while locked is still unmapped before its buffer is released. A
    // default-usage stream also uploads its staging copy here.
    if (m_bLocked)
    {
        if (m_eUsage == D3D10_USAGE_STAGING)
            m_uiPendingType = 0; // no immutable buffer is made on the way out
        Unlock();
    }
    ReleaseBuffer();
}

// Inverse of BindFlagsFromType for the three kinds of data; other bind bits are dropped. The
// engine's values differ from Direct3D's, so the two sets must not be mixed.
unsigned int NiD3D10DataStream::TypeFromBindFlags(unsigned int uiBindFlags)
{
    unsigned int uiType = 0;
    if (uiBindFlags & D3D10_BIND_VERTEX_BUFFER)
        uiType |= TYPE_VERTEX;
    if (uiBindFlags & D3D10_BIND_INDEX_BUFFER)
        uiType |= TYPE_INDEX;
    if (uiBindFlags & D3D10_BIND_CONSTANT_BUFFER)
        uiType |= TYPE_CONSTANT;
    return uiType;
}

unsigned int NiD3D10DataStream::BindFlagsFromType(unsigned int uiStreamType)
{
    unsigned int uiBind = 0;
    if (uiStreamType & TYPE_VERTEX)
        uiBind |= D3D10_BIND_VERTEX_BUFFER;
    if (uiStreamType & TYPE_INDEX)
        uiBind |= D3D10_BIND_INDEX_BUFFER;
    if (uiStreamType & TYPE_CONSTANT)
        uiBind |= D3D10_BIND_CONSTANT_BUFFER;
    return uiBind;
}

void NiD3D10DataStream::ReleaseBuffer()
{
    if (m_pkBuffer)
        m_pkBuffer->Release();
    m_pkBuffer = nullptr;
}

// Drops the old buffer first, so after a failure the stream has none. On success the recorded
// values describe the buffer really made, which for a deferred immutable request is the staging
// one.
bool NiD3D10DataStream::AllocateBuffer(unsigned int uiSize, D3D10_USAGE eUsage, unsigned int uiBindFlags,
                                       unsigned int uiCPUAccessFlags, unsigned int uiMiscFlags,
                                       const D3D10_SUBRESOURCE_DATA* pkInitialData)
{
    ReleaseBuffer();
    m_uiPendingType = 0;
    if (eUsage == D3D10_USAGE_IMMUTABLE && !pkInitialData)
    {
        // Filled after creation: staging until the first unlock.
        m_uiPendingType = TypeFromBindFlags(uiBindFlags);
        eUsage = D3D10_USAGE_STAGING;
        uiBindFlags = 0;
        uiCPUAccessFlags = DATA_STREAM_CPU_READ_WRITE;
    }
    NiD3D10Renderer* pkRenderer = NiD3D10ShaderInterface::GetD3D10Renderer();
    if (pkRenderer)
        m_pkBuffer = pkRenderer->GetBufferCreator()->CreateBuffer(uiSize, uiBindFlags, eUsage, uiCPUAccessFlags,
                                                                  uiMiscFlags, pkInitialData);
    if (!m_pkBuffer)
    {
        NiD3D10Renderer::ReportWarning("NiD3D10DataStream::AllocateBuffer failed because buffer could not be created.");
        m_uiSize = m_uiAccessFlags = m_uiStreamType = m_uiMiscFlags = m_uiPendingType = 0;
        m_eUsage = D3D10_USAGE_DEFAULT;
        return false;
    }
    m_uiSize = uiSize;
    m_uiStreamType = TypeFromBindFlags(uiBindFlags);
    // Access flags are derived from the usage, not taken from the caller. Only the staging case
    // grants ACCESS_CPU_READ, so read locks fail on the other usages, and an immutable stream
    // refuses every lock.
    switch (eUsage)
    {
    case D3D10_USAGE_DYNAMIC: m_uiAccessFlags = ACCESS_GPU_READ | ACCESS_CPU_WRITE | ACCESS_CPU_WRITE_FREQUENT; break;
    case D3D10_USAGE_DEFAULT: m_uiAccessFlags = ACCESS_GPU_READ | ACCESS_GPU_WRITE | ACCESS_CPU_WRITE; break;
    case D3D10_USAGE_IMMUTABLE: m_uiAccessFlags = ACCESS_GPU_READ; break;
    default:
        m_uiAccessFlags = ((uiCPUAccessFlags & D3D10_CPU_ACCESS_WRITE) ? ACCESS_CPU_WRITE : 0u) |
                          ((uiCPUAccessFlags & D3D10_CPU_ACCESS_READ) ? ACCESS_CPU_READ : 0u);
        break;
    }
    m_eUsage = eUsage;
    m_uiMiscFlags = uiMiscFlags;
    return true;
}

bool NiD3D10DataStream::Create(unsigned int uiSize, D3D10_USAGE eUsage, unsigned int uiBindFlags,
                               unsigned int uiCPUAccessFlags, unsigned int uiMiscFlags,
                               const D3D10_SUBRESOURCE_DATA* pkInitialData, NiD3D10DataStreamPtr& spStream)
{
    NiD3D10DataStreamPtr spMade = new NiD3D10DataStream;
    const bool bMade =
        spMade->AllocateBuffer(uiSize, eUsage, uiBindFlags, uiCPUAccessFlags, uiMiscFlags, pkInitialData);
    // The caller gets the new stream even when allocation failed; it then has no buffer and Lock
    // returns null.
    spStream = spMade;
    return bMade;
}

bool NiD3D10DataStream::Create(unsigned int uiSize, unsigned int uiAccessFlags, unsigned int uiStreamType,
                               NiD3D10DataStreamPtr& spStream)
{
    if (uiSize == 0)
        return false;
    D3D10_USAGE eUsage = D3D10_USAGE_STAGING;
    unsigned int uiCPUAccess = DATA_STREAM_CPU_READ_WRITE;
    // The order of the tests matters. Frequent CPU writes win over everything else, immutable
    // needs GPU read as the sole flag, and any other mix with GPU read is default usage. For
    // example 0x14 gives dynamic, 0x04 immutable, 0x06 default and 0x03 staging.
    if (uiAccessFlags & ACCESS_CPU_WRITE_FREQUENT)
    {
        eUsage = D3D10_USAGE_DYNAMIC;
        uiCPUAccess = D3D10_CPU_ACCESS_WRITE;
    }
    else if (uiAccessFlags == ACCESS_GPU_READ)
    {
        eUsage = D3D10_USAGE_IMMUTABLE;
        uiCPUAccess = 0;
    }
    else if (uiAccessFlags & ACCESS_GPU_READ)
    {
        eUsage = D3D10_USAGE_DEFAULT;
        uiCPUAccess = 0;
    }
    const unsigned int uiBind = eUsage == D3D10_USAGE_STAGING ? 0u : BindFlagsFromType(uiStreamType);
    // No initial data is passed, so an immutable request always comes out of AllocateBuffer as
    // staging with a pending type.
    return Create(uiSize, eUsage, uiBind, uiCPUAccess, 0, nullptr, spStream);
}

void* NiD3D10DataStream::Lock(unsigned int uiLockFlags)
{
    const bool bRead = (uiLockFlags & LOCK_READ) != 0;
    const bool bWrite = (uiLockFlags & LOCK_WRITE) != 0;
    if (!m_pkBuffer || (!bRead && !bWrite) || (bWrite && !(m_uiAccessFlags & ACCESS_CPU_WRITE)) ||
        (bRead && !(m_uiAccessFlags & ACCESS_CPU_READ)) || m_bLocked)
        return nullptr;
    // Set before mapping and taken back below if no data pointer results, so a failed Lock needs
    // no Unlock.
    m_bLocked = true;
    void* pvData = nullptr;
    if (m_eUsage == D3D10_USAGE_DYNAMIC || m_eUsage == D3D10_USAGE_STAGING)
    {
        // A dynamic buffer is mapped with discard, so its old contents are gone and the caller
        // must write everything it needs again.
        const D3D10_MAP eMap = m_eUsage == D3D10_USAGE_DYNAMIC ? D3D10_MAP_WRITE_DISCARD
                               : (bRead && bWrite)             ? D3D10_MAP_READ_WRITE
                               : bRead                         ? D3D10_MAP_READ
                                                               : D3D10_MAP_WRITE;
        if (FAILED(m_pkBuffer->Map(eMap, 0, &pvData)))
            pvData = nullptr;
    }
    else if (Create(m_uiSize, D3D10_USAGE_STAGING, 0, DATA_STREAM_CPU_READ_WRITE, 0, nullptr, m_spPendingStaging))
    {
        pvData = m_spPendingStaging->Lock(uiLockFlags);
    }
    if (!pvData)
    {
        // Nothing to write into: the stream does not count as locked.
        m_spPendingStaging = nullptr;
        m_bLocked = false;
    }
    return pvData;
}

// Called by Unlock once the staging buffer is unmapped. It maps that buffer again for reading and
// hands the bytes to AllocateBuffer as initial data, which is why no second deferral happens. If
// the map fails, the stream stays staging and pending.
void NiD3D10DataStream::BecomeImmutable()
{
    void* pvData = nullptr;
    if (FAILED(m_pkBuffer->Map(D3D10_MAP_READ, 0, &pvData)) || !pvData)
        return;
    ID3D10Buffer* pkStaging = m_pkBuffer;
    // AllocateBuffer releases m_pkBuffer first. Clearing it here keeps the staging buffer, and the
    // mapped bytes kData points to, valid until the new buffer has been made.
    m_pkBuffer = nullptr; // kept alive until its bytes are copied
    const unsigned int uiType = m_uiPendingType;
    const unsigned int uiSize = m_uiSize;
    const D3D10_SUBRESOURCE_DATA kData{pvData, uiSize, uiSize};
    AllocateBuffer(uiSize, D3D10_USAGE_IMMUTABLE, BindFlagsFromType(uiType), 0, m_uiMiscFlags, &kData);
    pkStaging->Unmap();
    pkStaging->Release();
}

void NiD3D10DataStream::Unlock()
{
    if (!m_bLocked)
        return;
    if (m_eUsage == D3D10_USAGE_STAGING)
    {
        m_pkBuffer->Unmap();
        if (m_uiPendingType)
            BecomeImmutable();
    }
    else if (m_eUsage == D3D10_USAGE_DYNAMIC)
    {
        m_pkBuffer->Unmap();
    }
    else if (m_spPendingStaging)
    {
        // The staging copy must be unmapped before the GPU copy can read from it.
        m_spPendingStaging->Unlock();
        ID3D10Device* pkDevice = nullptr;
        m_pkBuffer->GetDevice(&pkDevice);
        if (pkDevice)
        {
            pkDevice->CopyResource(m_pkBuffer, m_spPendingStaging->GetBuffer());
            // GetDevice adds a reference, which is given back here.
            pkDevice->Release();
        }
        m_spPendingStaging = nullptr;
    }
    m_bLocked = false;
}

bool NiD3D10DataStream::Resize(unsigned int uiSize)
{
    // These values are saved first because AllocateBuffer overwrites them. The old contents are
    // not carried over, and an immutable stream becomes staging again, to be filled under a new
    // lock.
    const D3D10_USAGE eUsage = m_eUsage;
    const unsigned int uiType = GetStreamType();
    const unsigned int uiMisc = m_uiMiscFlags;
    unsigned int uiCPUAccess = 0;
    if (eUsage == D3D10_USAGE_DYNAMIC)
        uiCPUAccess = D3D10_CPU_ACCESS_WRITE;
    else if (eUsage == D3D10_USAGE_STAGING)
        uiCPUAccess = DATA_STREAM_CPU_READ_WRITE;
    // A staging stream still waiting to become immutable stays so.
    const bool bPending = eUsage == D3D10_USAGE_STAGING && m_uiPendingType;
    ReleaseBuffer();
    if (bPending)
        return AllocateBuffer(uiSize, D3D10_USAGE_IMMUTABLE, BindFlagsFromType(uiType), 0, uiMisc, nullptr);
    return AllocateBuffer(uiSize, eUsage, eUsage == D3D10_USAGE_STAGING ? 0u : BindFlagsFromType(uiType), uiCPUAccess,
                          uiMisc, nullptr);
}

unsigned int NiD3D10DataStream::GetStreamType() const
{
    return m_eUsage == D3D10_USAGE_STAGING && m_uiPendingType ? m_uiPendingType : m_uiStreamType;
}
