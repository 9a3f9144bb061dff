#pragma once
// Copies and converts the engine's vertex arrays into the vertex layout of a Direct3D 10
// vertex description, one declaration entry at a time, through a process-wide table of
// packing functions indexed by destination declaration type and source data type.
#include <cstdint>

#include "engine/main/NiShaderDeclaration.h"

class NiGeometryData;
class NiSkinInstance;

class NiD3D10GeometryPacker
{
public:
    static constexpr unsigned int DEST_TYPE_COUNT = 18;
    static constexpr unsigned int SOURCE_SLOT_COUNT = 38;
    static constexpr unsigned int SOURCE_TYPE_COUNT = 33;

    // What a packing function receives.
    struct PackingParameters
    {
        unsigned int m_uiDestType = 0;
        unsigned int m_uiSourceType = 0;
        uint16_t m_usVertexCount = 0;
        const uint16_t* m_pusVertexMap = nullptr;
        const void* m_pvSource = nullptr;
        unsigned int m_uiSourceSize = 0;
        unsigned int m_uiSourceStride = 0;
        unsigned int m_uiDestSize = 0;
        unsigned int m_uiDestStride = 0;
        void* m_pvDest = nullptr;
    };
    // Writes one destination element per vertex; answers the destination bytes written.
    typedef unsigned int (*PackingFunction)(const PackingParameters& kParams);

    // One row of the table: the functions of one destination type by source type.
    struct NiPackerEntry
    {
        unsigned int m_uiDestType = 0;
        PackingFunction m_apfnFunctions[SOURCE_SLOT_COUNT] = {};
    };

    // Library start-up and shut-down; creating a full table again does nothing.
    static void CreateTable();
    static void DestroyTable();
    static bool IsTableCreated();
    // The function of the slot, or null (no table, a row or source type out of range).
    static PackingFunction GetPackingFunction(unsigned int uiDestType, unsigned int uiSourceType);

    // Packs one entry of the data (per skin partition when the skin has one) at the
    // destination, stride apart; 1 when it was packed for every partition, else 0. An
    // override source replaces the data's array with elements of the destination's size.
    static unsigned int PackEntry(uint16_t usVertexCount, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                  const NiShaderDeclaration::ShaderRegisterEntry& kEntry, unsigned int uiDestStride,
                                  void* pvDest, const void* pvOverrideSource = nullptr,
                                  unsigned int uiOverrideStride = 0);

private:
    static NiPackerEntry** Table();
};
