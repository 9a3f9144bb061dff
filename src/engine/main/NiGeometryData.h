#pragma once

#include "engine/main/NiBound.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiObject.h"
#include "engine/main/NiPoint2.h"
#include "engine/main/NiPoint3.h"

#include <cstdint>

class NiObjectGroup;

NiSmartPointer(NiGeometryData);

// The shareable vertex store behind geometry objects: positions, normals
// (optionally with binormals and tangents), colours, texture coordinates and
// the model-space bound, with the flags that tell the renderer what changed.
class NiGeometryData : public NiObject
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    class RendererData
    {
    public:
        virtual ~RendererData() = default;
        virtual bool ContainsVertexData(unsigned int) const { return false; }
        // Bit k set for each semantic k (0-14) ContainsVertexData answers yes for.
        virtual uint32_t GetSuppliedInputs() const
        {
            uint32_t uiMask = 0;
            for (unsigned int k = 0; k < SUPPLIED_INPUTS; k++)
                if (ContainsVertexData(k))
                    uiMask |= 1u << k;
            return uiMask;
        }
        static constexpr unsigned int SUPPLIED_INPUTS = 15;
        // The source stamp of what GetSuppliedInputs answers (NiShaderInputRevision): renewed by a
        // renderer data whenever that answer may change; 0 for one that keeps none, whose answer
        // is then asked again at each use.
        uint64_t GetInputStamp() const { return m_uiInputStamp; }

    protected:
        uint64_t m_uiInputStamp = 0;
    };

    enum Consistency
    {
        MUTABLE = 0x0000,
        STATIC = 0x4000,
        VOLATILE = 0x8000,
        CONSISTENCY_MASK = 0xF000
    };

    enum
    {
        VERTEX_MASK = 0x0001,
        NORMAL_MASK = 0x0002,
        COLOR_MASK = 0x0004,
        TEXTURE_MASK = 0x0008,
        DIRTY_MASK = 0x0FFF
    };

    enum
    {
        KEEP_XYZ = 0x01,
        KEEP_NORM = 0x02,
        KEEP_COLOR = 0x04,
        KEEP_UV = 0x08,
        KEEP_INDICES = 0x10,
        KEEP_BONEDATA = 0x20
    };

    enum
    {
        TEXTURE_SET_MASK = 0x003F,
        NBT_MASK = 0xF000
    };

    enum
    {
        COMPARE_POSITION = 0x1,
        COMPARE_NORMAL = 0x2,
        COMPARE_COLOR = 0x4,
        COMPARE_TEXTURE = 0x8
    };

    NiGeometryData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                   NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode);
    ~NiGeometryData() override;

    unsigned int GetBlockAllocationSize() const override;
    NiObjectGroup* GetGroup() const override { return m_pkGroup; }
    void SetGroup(NiObjectGroup* pkGroup) override { m_pkGroup = pkGroup; }

    virtual void SetActiveVertexCount(unsigned short usActive);
    virtual bool ContainsVertexData(unsigned int uiSemantic) const;
    // Bit k set for each semantic k (0-14) ContainsVertexData answers yes for, in one call.
    uint32_t GetSuppliedInputs() const;
    // The source stamp of this data's own inputs (which arrays it holds, its texture sets and
    // binormal/tangent method; NiShaderInputRevision): taken when the data is made and renewed by
    // every change of them. The renderer data keeps a stamp of its own.
    uint64_t GetInputStamp() const { return m_uiInputStamp; }
    virtual void CalculateNormals() = 0;
    virtual void SetVertexCount(unsigned short usVertices);

    unsigned short GetVertexCount() const { return m_usVertices; }
    unsigned short GetActiveVertexCount() const { return m_usActiveVertices; }
    NiPoint3* GetVertices() const { return m_pkVertex; }
    NiPoint3* GetNormals() const { return m_pkNormal; }
    NiColorA* GetColors() const { return m_pkColor; }
    NiPoint2* GetTextures() const { return m_pkTexture; }
    NiPoint2* GetTextureSet(unsigned short usSet) const;
    unsigned short GetTextureSets() const { return m_usDataFlags & TEXTURE_SET_MASK; }
    unsigned short GetNormalBinormalTangentMode() const { return m_usDataFlags & NBT_MASK; }
    // The texture-set count lives in bits 0-5 of the data flags.
    void SetTextureSetCount(unsigned short usSets)
    {
        m_usDataFlags = static_cast<unsigned short>((m_usDataFlags & ~TEXTURE_SET_MASK) | (usSets & TEXTURE_SET_MASK));
    }
    // The normal-binormal-tangent method lives in bits 12-15: it is or-ed over bits 0-11.
    void SetNBTMethod(unsigned short usMethod)
    {
        m_usDataFlags = static_cast<unsigned short>(usMethod | (m_usDataFlags & ~NBT_MASK));
    }
    unsigned short GetDataFlags() const { return m_usDataFlags; }
    const NiBound& GetBound() const { return m_kBound; }
    void SetBound(const NiBound& kBound) { m_kBound = kBound; }

    unsigned short GetDirtyFlags() const { return m_usDirtyFlags; }
    void ClearRevisionID() { m_usDirtyFlags &= CONSISTENCY_MASK; }
    void MarkAsChanged(unsigned short usFlags) { m_usDirtyFlags |= (usFlags & DIRTY_MASK); }
    Consistency GetConsistency() const { return static_cast<Consistency>(m_usDirtyFlags & CONSISTENCY_MASK); }
    void SetConsistency(Consistency eConsistency)
    {
        m_usDirtyFlags = static_cast<unsigned short>((m_usDirtyFlags & DIRTY_MASK) | (eConsistency & CONSISTENCY_MASK));
    }
    uint8_t GetKeepFlags() const { return m_ucKeepFlags; }
    void SetKeepFlags(uint8_t ucFlags) { m_ucKeepFlags = ucFlags; }
    uint8_t GetCompressFlags() const { return m_ucCompressFlags; }
    void SetCompressFlags(uint8_t ucFlags) { m_ucCompressFlags = ucFlags; }

    NiObject* GetAdditionalGeometryData() const { return m_spAdditionalGeomData; }
    void SetAdditionalGeometryData(NiObject* pkData) { m_spAdditionalGeomData = pkData; }
    RendererData* GetRendererData() const { return m_pkRendererData; }
    void SetRendererData(RendererData* pkData) { m_pkRendererData = pkData; }

    void ReplaceData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                     NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode);
    void EnsureNormals(bool bZero);

    // Two new arrays of vertex-count entries: the vertices sorted by
    // CompareVertices and the rank of each vertex in that order. The caller
    // frees both with NiMemFree.
    void ComputeVertexOrder(unsigned int uiBits, unsigned short*& pusOrder, unsigned short*& pusRank) const;
    int CompareVertices(unsigned short usA, unsigned short usB, unsigned int uiBits) const;

protected:
    NiGeometryData();

    // Memory for one array: from the group's block when there is a group with
    // room for it, else from the allocator.
    void* AllocateArray(size_t stBytes);
    void FreeArray(void* pvArray);
    unsigned int GetNormalCount() const;
    // Called by every change of an array's presence, the texture sets or the binormal/tangent
    // method on a data that may have been drawn.
    void NoteInputsChanged();

    NiObjectGroup* m_pkGroup;
    unsigned short m_usVertices;
    NiBound m_kBound;
    NiPoint3* m_pkVertex;
    NiPoint3* m_pkNormal;
    NiColorA* m_pkColor;
    NiPoint2* m_pkTexture;
    unsigned short m_usActiveVertices;
    unsigned short m_usDataFlags;
    unsigned short m_usDirtyFlags;
    uint8_t m_ucKeepFlags;
    uint8_t m_ucCompressFlags;
    NiObjectPtr m_spAdditionalGeomData;
    RendererData* m_pkRendererData;
    uint64_t m_uiInputStamp;
};
