#pragma once
// The Direct3D side of a shader declaration: the renderer, its vertex-buffer manager and device
// a declaration works with, and the table of packing functions that copy one kind of engine or
// additional data into one declared vertex type, chosen by destination and source type.
#include "engine/main/NiShaderDeclaration.h"
#include "engine/main/NiSkinPartition.h"

#include "platform/d3d9/D3D9.h"

#include <cstdint>

class NiDX9Renderer;
class NiDX9VertexBufferManager;
class NiGeometryData;
class NiSkinInstance;
class NiVBChip;

NiSmartPointer(NiD3DShaderDeclaration);

class NiD3DShaderDeclaration : public NiShaderDeclaration
{
public:
    // What one packing function reads and writes: vertex i reads the source element at
    // source + (remap[i] or i) * source stride and writes its element at dest + i * dest stride.
    struct PackingParameters
    {
        uint32_t m_uiDestType = SPTYPE_NONE;
        uint32_t m_uiSourceType = 0;
        uint16_t m_usCount = 0;
        const uint16_t* m_pusRemap = nullptr;
        const void* m_pvSource = nullptr;
        uint32_t m_uiSourceSize = 0;
        uint32_t m_uiSourceStride = 0;
        uint32_t m_uiDestSize = 0;
        uint32_t m_uiDestStride = 0;
        void* m_pvDest = nullptr;
    };
    // Answers the bytes written: the destination size once per vertex, 0 when nothing.
    typedef uint32_t (*PACKFUNCTION)(const PackingParameters& kParams);

    enum
    {
        SOURCE_TYPE_SLOTS = 38
    };
    struct NiPackerEntry
    {
        uint32_t m_uiDestType = SPTYPE_NONE;
        PACKFUNCTION m_apfnPack[SOURCE_TYPE_SLOTS] = {};
    };

    ~NiD3DShaderDeclaration() override;

    // The packer table, one entry per destination type; made at library start-up (a second
    // call changes nothing) and dropped at shutdown.
    static void InitializePackingFunctions();
    static void ShutdownPackingFunctions();
    // The function for the pair; null when the pair writes nothing or the table is not made.
    static PACKFUNCTION GetPackingFunction(unsigned int uiDestType, unsigned int uiSourceType);
    // Bytes of one element of a declared type (0 for unused and unknown types).
    static unsigned int GetTypeSize(unsigned int uiType);

    // Always true: the Direct3D declarations keep nothing of the three values.
    virtual bool SetConstantData(unsigned int, unsigned int, unsigned int) { return true; }
    virtual unsigned int GetVertexStride(unsigned int uiStream) = 0;
    virtual void SetSoftwareVertexProcessing(bool) {}
    virtual bool GetSoftwareVertexProcessing() const { return false; }
    virtual bool GetD3DDeclarationAndStreamCount(IDirect3DVertexDeclaration9*& pkDecl, unsigned int& uiStreamCount) = 0;
    virtual IDirect3DVertexDeclaration9* GetD3DDeclaration() { return nullptr; }
    // Packs one stream of the data (a partition's vertices when one is given) with the dirty
    // bits as pack flags, into the chip's range (locked here) or at the destination the caller
    // locked; answers the chip written, null when nothing could be.
    virtual NiVBChip* PackUntransformedVB(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                          NiSkinPartition::Partition* pkPartition, unsigned int uiPackFlags,
                                          NiVBChip* pkChip, unsigned int uiStream, void* pvDest) = 0;

    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    IDirect3DDevice9* GetD3DDevice() const { return m_pkD3DDevice; }

protected:
    NiD3DShaderDeclaration(NiDX9Renderer* pkRenderer, unsigned int uiMaxEntries, unsigned int uiStreamCount);

    NiDX9Renderer* m_pkRenderer = nullptr;
    NiDX9VertexBufferManager* m_pkVBManager = nullptr;
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    unsigned int m_uiDeclSize = 0;
    unsigned int m_uiDeclCount = 0;

    static NiPackerEntry* ms_pkPackers;
};
