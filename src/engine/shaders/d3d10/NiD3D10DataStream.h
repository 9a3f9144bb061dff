#pragma once
// One Direct3D 10 buffer (vertex, index or constant data) behind the engine's lock and unlock
// model. The usage follows the access the caller asks for, and the cases Direct3D 10 does not
// allow are hidden: an immutable buffer filled after creation starts as a staging buffer and
// becomes immutable at its first unlock; a default-usage buffer is written through a staging
// copy. Buffers come from the current Direct3D 10 renderer's buffer creator.
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "platform/d3d10/D3D10.h"

NiSmartPointer(NiD3D10DataStream);

class NiD3D10DataStream : public NiRefObject
{
public:
    enum AccessFlags : unsigned int
    {
        ACCESS_CPU_READ = 0x01,
        ACCESS_CPU_WRITE = 0x02,
        ACCESS_GPU_READ = 0x04,
        ACCESS_GPU_WRITE = 0x08,
        ACCESS_CPU_WRITE_FREQUENT = 0x10
    };
    enum StreamType : unsigned int
    {
        TYPE_INDEX = 0x01,
        TYPE_VERTEX = 0x02,
        TYPE_CONSTANT = 0x04
    };
    enum LockFlags : unsigned int
    {
        LOCK_READ = 0x01,
        LOCK_WRITE = 0x02
    };

    NiD3D10DataStream() = default;
    ~NiD3D10DataStream() override;

    // Makes the stream's buffer; false (with a warning, everything zero) when none was made.
    bool AllocateBuffer(unsigned int uiSize, D3D10_USAGE eUsage, unsigned int uiBindFlags,
                        unsigned int uiCPUAccessFlags, unsigned int uiMiscFlags,
                        const D3D10_SUBRESOURCE_DATA* pkInitialData);
    // A stream with a buffer, or false.
    static bool Create(unsigned int uiSize, D3D10_USAGE eUsage, unsigned int uiBindFlags, unsigned int uiCPUAccessFlags,
                       unsigned int uiMiscFlags, const D3D10_SUBRESOURCE_DATA* pkInitialData,
                       NiD3D10DataStreamPtr& spStream);
    // The usage and bind flags follow the access flags and the stream type; size 0 makes nothing.
    static bool Create(unsigned int uiSize, unsigned int uiAccessFlags, unsigned int uiStreamType,
                       NiD3D10DataStreamPtr& spStream);

    // The data, or null: no buffer, no flags, an access the stream does not allow, or locked.
    virtual void* Lock(unsigned int uiLockFlags);
    virtual void Unlock();
    // A new, empty buffer of the size with the same usage, type and misc flags.
    bool Resize(unsigned int uiSize);
    // The type a staging stream will become immutable with, else the stream's own type.
    unsigned int GetStreamType() const;

    ID3D10Buffer* GetBuffer() const { return m_pkBuffer; }
    unsigned int GetSize() const { return m_uiSize; }
    unsigned int GetAccessFlags() const { return m_uiAccessFlags; }
    D3D10_USAGE GetUsage() const { return m_eUsage; }
    bool IsLocked() const { return m_bLocked; }

private:
    static unsigned int TypeFromBindFlags(unsigned int uiBindFlags);
    static unsigned int BindFlagsFromType(unsigned int uiStreamType);
    void ReleaseBuffer();
    void BecomeImmutable();

    ID3D10Buffer* m_pkBuffer = nullptr;
    unsigned int m_uiSize = 0;
    unsigned int m_uiAccessFlags = 0;
    unsigned int m_uiStreamType = 0;
    unsigned int m_uiMiscFlags = 0;
    D3D10_USAGE m_eUsage = D3D10_USAGE_DEFAULT;
    bool m_bLocked = false;
    unsigned int m_uiPendingType = 0;        // staging: the type it becomes immutable with
    NiD3D10DataStreamPtr m_spPendingStaging; // default usage while locked: the staging copy
};
