#pragma once

#include "engine/main/NiBound.h"
#include "engine/main/NiObject.h"
#include "engine/main/NiTransform.h"

#include <cstdint>

NiSmartPointer(NiSkinData);

// The shareable bind pose of a skin: per bone, the transform from the skin's
// model space into the bone's space, the bone's bound and the vertices it
// moves with their weights.
class NiSkinData : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;

public:
    struct VertexWeight
    {
        unsigned short m_usVert;
        float m_fWeight;
    };

    class BoneRecord : public NiMemObject
    {
    public:
        NiTransform m_kSkinToBone;
        NiBound m_kBound;
        VertexWeight* m_pkBoneVertData = nullptr;
        unsigned short m_usVerts = 0;
    };

    NiSkinData();
    // Takes the bone array (allocated with new[]) and the weight arrays
    // (allocated with NiMemAlloc).
    NiSkinData(unsigned int uiBones, BoneRecord* pkBoneData, const NiTransform& kRootParentToSkin);
    ~NiSkinData() override;

    const NiTransform& GetRootParentToSkin() const { return m_kRootParentToSkin; }
    unsigned int GetBoneCount() const { return m_uiBones; }
    BoneRecord* GetBoneData() const { return m_pkBoneData; }
    NiObject* GetSkinPartition() const { return m_spSkinPartition; }
    void SetSkinPartition(NiObject* pkPartition) { m_spSkinPartition = pkPartition; }

    void FreeBoneWeights();

protected:
    NiObjectPtr m_spSkinPartition;
    NiTransform m_kRootParentToSkin;
    BoneRecord* m_pkBoneData;
    unsigned int m_uiBones;
};
