#pragma once
// The vertex-buffer side of geometry: locks through a private copy, chips from the geometry
// groups and the packing of engine vertex arrays into fixed-function vertex layouts.
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/system/NiCriticalSection.h"
#include "platform/d3d9/D3D9.h"

#include <cstdint>

class NiColorA;
class NiGeometryBufferData;
class NiGeometryData;
class NiPoint2;
class NiSkinInstance;
class NiVBChip;

NiSmartPointer(NiDX9VertexBufferManager);

class NiDX9VertexBufferManager : public NiRefObject
{
public:
    // Flag bits of what to write.
    enum
    {
        DIRTY_POSITIONS = 0x01,
        DIRTY_NORMALS = 0x02,
        DIRTY_COLORS = 0x04,
        DIRTY_TEXTURES = 0x08,
        DIRTY_ALL = 0xFF
    };

    explicit NiDX9VertexBufferManager(IDirect3DDevice9* pkDevice);
    ~NiDX9VertexBufferManager() override;

    void IncrementFrame() { m_uiFrameID++; }
    uint32_t GetFrameCount() const { return m_uiFrameID; }

    // Locks the buffer's range and answers a private copy to write into (holding the manager's
    // lock until UnlockBuffer); null when Direct3D refuses the lock. Without D3DLOCK_DISCARD or
    // D3DLOCK_NOOVERWRITE the copy starts with the buffer's contents.
    void* LockBuffer(IDirect3DVertexBuffer9* pkVB, unsigned int uiOffset, unsigned int uiSize, uint32_t uiFlags);
    // Moves the copy into the buffer and unlocks it.
    bool UnlockBuffer(IDirect3DVertexBuffer9* pkVB);

    // A new chip for the stream from the data's group (the old one given back first).
    bool AllocateChip(NiGeometryBufferData* pkBuffData, unsigned int uiStream);

    static void ComputeVertexFormat(const NiGeometryData* pkData, const NiSkinPartition::Partition* pkPartition,
                                    uint32_t& uiFVF, unsigned int& uiStride, unsigned int& uiPosOffset,
                                    unsigned int& uiWeightOffset, unsigned int& uiNormOffset,
                                    unsigned int& uiColorOffset, unsigned int& uiTexOffset);

    NiVBChip* PackVertices(NiGeometryData* pkData, NiSkinInstance* pkSkin, unsigned int uiDirtyFlags, NiVBChip* pkChip,
                           void* pvLockedBuff = nullptr);
    NiVBChip* PackSkinnedVertices(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                  NiSkinPartition::Partition* pkPartition, unsigned int uiDirtyFlags, NiVBChip* pkChip,
                                  void* pvLockedBuff = nullptr);
    // Screen-space vertices: flag bit 0 positions, bit 1 texture coordinates, bit 2 colours.
    NiVBChip* PackScreenVertices(NiGeometryBufferData* pkBuffData, unsigned int uiVertices, const NiPoint2* pkPositions,
                                 const NiColorA* pkColors, const NiPoint2* pkTexCoords, unsigned int uiDirtyFlags,
                                 NiVBChip* pkChip, void* pvLockedBuff = nullptr);

    // Device objects of the default pool go before a device reset.
    void ReleaseDeviceObjects();

    // A colour as D3DCOLOR (A8R8G8B8), each channel clamped to 0..1 before scaling.
    static uint32_t PackColor(const NiColorA& kColor);

    // The bytes of the lock's private copy, and room made ahead for a lock of that many bytes (a
    // geometry streamed whole every frame, made before its first draw): a lock up to the room
    // then makes no copy. The room is kept (it only grows, and not while a lock is open); answers
    // the room held.
    unsigned int GetScratchSize() const { return m_uiScratchSize; }
    unsigned int ReserveScratch(unsigned int uiBytes);

protected:
    // Grows the copy to hold uiBytes (the caller holds the manager's lock).
    void GrowScratch(unsigned int uiBytes);
    // The chip to write into: C when it still fits (buffer of this format and size, data not
    // volatile when bCheckVolatile), else a new one (bNew set). Null when none can be had.
    NiVBChip* ReuseOrAllocate(NiGeometryBufferData* pkBuffData, NiVBChip* pkChip, uint32_t uiFVF, unsigned int uiBytes,
                              bool bVolatile, bool& bNew);

    IDirect3DDevice9* m_pkD3DDevice;
    uint32_t m_uiFrameID = 0;
    uint8_t* m_pucScratch = nullptr;
    unsigned int m_uiScratchSize = 0;
    void* m_pvLocked = nullptr;
    unsigned int m_uiLockedSize = 0;
    NiCriticalSection m_kLock;
};
