#pragma once

#include "engine/main/NiAVObject.h"
#include "engine/main/NiSkinData.h"

NiSmartPointer(NiSkinInstance);

// Binds a skin data object to the bones of one scene graph and deforms the
// skinned geometry in software when the renderer does not.
class NiSkinInstance : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;

public:
    NiSkinInstance();
    // Takes the bone array (allocated with new[]), one entry per bone of the data.
    NiSkinInstance(NiSkinData* pkSkinData, NiAVObject* pkRootParent, NiAVObject** ppkBones);
    ~NiSkinInstance() override;

    NiObject* CreateClone(NiCloningProcess& kCloning) override;
    void PostLinkObject(NiStream& kStream) override;

    NiSkinData* GetSkinData() const { return m_spSkinData; }
    NiObject* GetSkinPartition() const { return m_spSkinPartition; }
    void SetSkinPartition(NiObject* pkPartition) { m_spSkinPartition = pkPartition; }
    NiAVObject* GetRootParent() const { return m_pkRootParent; }
    NiAVObject* const* GetBones() const { return m_ppkBones; }
    // The skin root and one bone; the caller keeps them alive as the scene graph does. A bone
    // index outside the data's bone count changes nothing.
    void SetRootParent(NiAVObject* pkRootParent) { m_pkRootParent = pkRootParent; }
    void SetBone(unsigned int uiIndex, NiAVObject* pkBone)
    {
        if (m_ppkBones && m_spSkinData && uiIndex < m_spSkinData->GetBoneCount())
            m_ppkBones[uiIndex] = pkBone;
    }
    // Whether the root parent and every bone stand in the scene of the owner as the stream places
    // them (NiStream::SceneHoldsBeside); one the file leaves out is the skin's own check's.
    bool BonesStandBeside(const NiStream& kStream, const NiAVObject* pkOwner) const;

    // Whether the skin supplies the vertex data of that semantic (numbered as the geometry
    // data's): blend weights with a partition, blend indices with a partition whose first
    // part blends more than four bones, anything else as the first part's renderer data says.
    bool ContainsVertexData(unsigned int uiSemantic) const;
    // Bit k set for each semantic k (0-14) ContainsVertexData answers yes for, in one call.
    uint32_t GetSuppliedInputs() const;
    void UpdateModelBound(NiBound& kBound) const;
    // The skinned geometry's world bound, its model bound (UpdateModelBound's) moved by the
    // geometry's world transform, in one step; the same bits as the two.
    void UpdateGeometryWorldBound(const NiTransform& kGeometryWorld, NiBound& kWorldBound) const;
    void Deform(const NiPoint3* pkSrcVerts, const NiPoint3* pkSrcNorms, unsigned int uiVerts, NiPoint3* pkDstVerts,
                NiPoint3* pkDstNorms, NiPoint3* pkDstBinorms, NiPoint3* pkDstTangents, unsigned int uiDstStride) const;

    // What the renderer computes for a hardware-skinned draw: the frame and row count of the
    // last computation, the bone-matrix palette (rows x 4 floats per bone, 16-byte aligned)
    // and the skin-to-world matrix kept for shaders (4 x 4 floats, made on first use).
    unsigned int GetFrameID() const { return m_uiFrameID; }
    void SetFrameID(unsigned int uiFrame) { m_uiFrameID = uiFrame; }
    unsigned int GetBoneMatrixRows() const { return m_uiBoneMatrixRows; }
    void SetBoneMatrixRows(unsigned int uiRows) { m_uiBoneMatrixRows = uiRows; }
    float* GetBoneMatrices() const { return m_pfBoneMatrices; }
    size_t GetBoneMatrixBytes() const { return m_pfBoneMatrices ? m_stBoneMatrixBytes : 0; }
    // Grows the palette to at least the bytes asked (its contents are not kept); false when
    // memory cannot be had.
    bool ReserveBoneMatrices(size_t stBytes);
    float* GetSkinToWorldMatrix();

protected:
    NiTransform GetWorldToSkin() const;
    // The world-to-skin transform as the kept one of this thread holds it (valid until the next
    // skin of another root parent or transform to the skin asks on this thread).
    const NiTransform& KeptWorldToSkin() const;
    // Whether the bound has bones to be made from (else UpdateModelBound leaves it as it is).
    bool HasBoundBones() const;

    NiSkinDataPtr m_spSkinData;
    NiObjectPtr m_spSkinPartition;
    NiAVObject* m_pkRootParent;
    NiAVObject** m_ppkBones;
    unsigned int m_uiBoneLinks;
    unsigned int m_uiFrameID;
    unsigned int m_uiBoneMatrixRows = 0;
    float* m_pfBoneMatrices = nullptr;
    size_t m_stBoneMatrixBytes = 0;
    float* m_pfSkinToWorld = nullptr;
};
