#pragma once

#include "engine/main/NiGeometryData.h"
#include "engine/main/NiObject.h"

#include <cstdint>

class NiSkinData;
class NiTriBasedGeomData;

NiSmartPointer(NiSkinPartition);

// A skinned mesh split into parts that each blend a small list of bones, for
// hardware skinning.
class NiSkinPartition : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;

public:
    class Partition : public NiMemObject
    {
    public:
        Partition() = default;
        virtual ~Partition();
        Partition(const Partition&) = delete;
        Partition& operator=(const Partition&) = delete;

        unsigned int GetStripLengthSum() const;
        unsigned int GetIndexCount() const { return m_usStrips ? GetStripLengthSum() : 3u * m_usTriangles; }

        unsigned short* m_pusBones = nullptr;
        float* m_pfWeights = nullptr;
        unsigned short* m_pusVertexMap = nullptr;
        uint8_t* m_pucBonePalette = nullptr;
        unsigned short* m_pusTriList = nullptr;
        unsigned short* m_pusStripLengths = nullptr;
        unsigned short m_usVertices = 0;
        unsigned short m_usTriangles = 0;
        unsigned short m_usBones = 0;
        unsigned short m_usStrips = 0;
        unsigned short m_usBonesPerVertex = 0;
        // The renderer's vertex data of this part, owned by the renderer.
        NiGeometryData::RendererData* m_pkRendererData = nullptr;
    };

    NiSkinPartition();
    ~NiSkinPartition() override;

    unsigned int GetPartitionCount() const { return m_uiPartitions; }
    Partition* GetPartitions() const { return m_pkPartitions; }
    // The source stamp of the parts (NiShaderInputRevision): taken when the partition is made and
    // renewed whenever its parts are made, loaded or freed, the only times their counts, bones and
    // palettes are written. A part's renderer data keeps a stamp of its own.
    uint64_t GetInputStamp() const { return m_uiInputStamp; }

    bool MakePartitions(const NiTriBasedGeomData* pkData, const NiSkinData* pkSkinData,
                        unsigned char ucBonesPerPartition, unsigned char ucBonesPerVertex, bool bNeedPalette);

    // True when every vertex-map entry names one of uiVertices vertices and
    // every bone one of uiBones bones.
    bool FitsMesh(unsigned int uiVertices, unsigned int uiBones) const;

protected:
    void FreePartitions();

    unsigned int m_uiPartitions;
    Partition* m_pkPartitions;
    uint64_t m_uiInputStamp;
};
