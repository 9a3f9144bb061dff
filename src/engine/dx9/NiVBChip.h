#pragma once
// A piece of a vertex buffer handed to one stream of one geometry: the buffer, where the piece
// starts, how long it is and how it is to be locked.
#include "platform/d3d9/D3D9.h"

#include <cstdint>

class NiVBBlock;
class NiVBDynamicSet;

class NiVBChip
{
public:
    unsigned int GetIndex() const { return m_uiIndex; }
    IDirect3DVertexBuffer9* GetVB() const { return m_pkVB; }
    unsigned int GetOffset() const { return m_uiOffset; }
    unsigned int GetSize() const { return m_uiSize; }
    uint32_t GetLockFlags() const { return m_uiLockFlags; }
    // The block of a static chip, or null.
    NiVBBlock* GetBlock() const { return m_pkBlock; }
    NiVBDynamicSet* GetDynamicSet() const { return m_pkDynamicSet; }

    unsigned int m_uiIndex = 0;
    NiVBBlock* m_pkBlock = nullptr;
    NiVBDynamicSet* m_pkDynamicSet = nullptr;
    // Not counted: the block, the set or (unshared chips) the chip itself holds the reference.
    IDirect3DVertexBuffer9* m_pkVB = nullptr;
    unsigned int m_uiOffset = 0;
    uint32_t m_uiLockFlags = 0;
    unsigned int m_uiSize = 0;
    NiVBChip* m_pkNext = nullptr;
    NiVBChip* m_pkPrev = nullptr;
};
