// Skinning: a two-bone mesh deformed in software, skinned shapes through a
// save and load, and files whose skin does not fit its geometry.
#include "engine/main/NiNode.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTriShape.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{
template <typename T> T* NewArray(const std::initializer_list<T>& kValues)
{
    T* p = static_cast<T*>(NiMemAlloc(sizeof(T) * kValues.size()));
    size_t i = 0;
    for (const T& k : kValues)
        p[i++] = k;
    return p;
}

// Root parent with two bones: bone 0 at the origin, bone 1 moved to (2, 0, 0)
// and turned a quarter about z. Vertex 0 follows bone 0, vertex 1 both
// bones by half, vertex 2 bone 1; the shape sits under the root.
struct TwoBoneMesh
{
    NiNodePtr m_spRoot;
    NiNodePtr m_spBones[2];
    NiTriShapePtr m_spShape;
    NiSkinInstancePtr m_spSkin;

    explicit TwoBoneMesh(unsigned short usVertexOfBone1 = 2)
    {
        m_spRoot = new NiNode;
        m_spRoot->SetName("root");
        for (int i = 0; i < 2; i++)
        {
            m_spBones[i] = new NiNode;
            m_spRoot->AttachChild(m_spBones[i]);
        }
        m_spBones[0]->SetName("bone0");
        m_spBones[1]->SetName("bone1");
        NiMatrix3 kRz;
        kRz.SetCol(0, NiPoint3(0, 1, 0));
        kRz.SetCol(1, NiPoint3(-1, 0, 0));
        kRz.SetCol(2, NiPoint3(0, 0, 1));
        m_spBones[1]->SetRotate(kRz);
        m_spBones[1]->SetTranslate(NiPoint3(2, 0, 0));

        NiSkinData::BoneData* pkBones = new NiSkinData::BoneData[2];
        pkBones[0].m_usVerts = 2;
        pkBones[0].m_pkBoneVertData = NewArray<NiSkinData::VertexWeight>({{0, 1.0f}, {1, 0.5f}});
        pkBones[0].m_kBound.SetCenterAndRadius(NiPoint3(0, 0, 0), 1.0f);
        pkBones[1].m_usVerts = 2;
        pkBones[1].m_pkBoneVertData =
            NewArray<NiSkinData::VertexWeight>({{1, 0.5f}, {usVertexOfBone1, 1.0f}});
        pkBones[1].m_kBound.SetCenterAndRadius(NiPoint3(1, 0, 0), 1.0f);
        NiSkinDataPtr spData = new NiSkinData(2, pkBones, NiTransform());

        NiAVObject** ppkBones = new NiAVObject*[2]{m_spBones[0], m_spBones[1]};
        m_spSkin = new NiSkinInstance(spData, m_spRoot, ppkBones);

        m_spShape = new NiTriShape(3, NewArray<NiPoint3>({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}),
            NewArray<NiPoint3>({{0, 0, 1}, {0, 0, 1}, {1, 0, 0}}), nullptr, nullptr, 0, 0, 1,
            NewArray<unsigned short>({0, 1, 2}));
        m_spShape->SetSkinInstance(m_spSkin);
        m_spRoot->AttachChild(m_spShape);
        m_spRoot->Update(0.0f);
    }
};

NiObjectPtr SaveAndLoad(NiObject* pkObject)
{
    NiStream kSave;
    kSave.InsertObject(pkObject);
    char* pcBuffer = nullptr;
    int iSize = 0;
    if (!kSave.Save(pcBuffer, iSize))
        return nullptr;
    NiStream kLoad;
    bool bLoaded = kLoad.Load(pcBuffer, iSize);
    NiMemFree(pcBuffer);
    if (!bLoaded || kLoad.GetObjectCount() != 1)
        return nullptr;
    return kLoad.GetObjectAt(0);
}

void ExpectNear(const NiPoint3& a, const NiPoint3& b, const char* pcWhat)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << pcWhat;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << pcWhat;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << pcWhat;
}
} // namespace

TEST(NiSkinning, TwoBonesDeformInSoftware)
{
    TwoBoneMesh kMesh;
    NiGeometryData* pkData = kMesh.m_spShape->GetModelData();
    NiPoint3 akPos[3], akNorm[3];
    kMesh.m_spSkin->Deform(pkData->GetVertices(), pkData->GetNormals(), 3, akPos, akNorm, nullptr,
        nullptr, sizeof(NiPoint3));
    ExpectNear(akPos[0], NiPoint3(0, 0, 0), "vertex on bone 0");
    // Half of (0,0,0) and half of bone 1's image of the origin, (2,0,0).
    ExpectNear(akPos[1], NiPoint3(1, 0, 0), "vertex shared by both bones");
    ExpectNear(akPos[2], NiPoint3(2, 1, 0), "vertex on bone 1");
    ExpectNear(akNorm[2], NiPoint3(0, 1, 0), "normal turned with bone 1");
    ExpectNear(akNorm[1], NiPoint3(0, 0, 1), "normal shared by both bones");

    // A strided output with the bind pose reproduces the source positions.
    kMesh.m_spBones[1]->SetRotate(NiMatrix3::IDENTITY);
    kMesh.m_spBones[1]->SetTranslate(NiPoint3(0, 0, 0));
    kMesh.m_spRoot->SetTranslate(NiPoint3(5, 0, 0));
    kMesh.m_spRoot->Update(0.0f);
    float afOut[3 * 4] = {};
    kMesh.m_spSkin->Deform(pkData->GetVertices(), nullptr, 3,
        reinterpret_cast<NiPoint3*>(afOut), nullptr, nullptr, nullptr, 16);
    ExpectNear(*reinterpret_cast<NiPoint3*>(&afOut[8]), NiPoint3(1, 0, 0), "bind pose");
    ExpectNear(*reinterpret_cast<NiPoint3*>(&afOut[4]), NiPoint3(0, 0, 0), "bind pose");
}

TEST(NiSkinning, SkinnedShapesSurviveSaveAndLoad)
{
    TwoBoneMesh kMesh;
    NiObjectPtr spLoaded = SaveAndLoad(kMesh.m_spRoot);
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(kMesh.m_spRoot->IsEqual(spLoaded));
    NiNode* pkRoot = NiDynamicCast(NiNode, static_cast<NiObject*>(spLoaded));
    ASSERT_NE(pkRoot, nullptr);
    NiTriShape* pkShape = NiDynamicCast(NiTriShape, pkRoot->GetAt(2));
    ASSERT_NE(pkShape, nullptr);
    NiSkinInstance* pkSkin = pkShape->GetSkinInstance();
    ASSERT_NE(pkSkin, nullptr);
    EXPECT_EQ(pkSkin->GetRootParent(), pkRoot);
    EXPECT_EQ(pkSkin->GetBones()[1], pkRoot->GetAt(1));
}

TEST(NiSkinning, WeightsBeyondTheGeometryFailTheLoad)
{
    TwoBoneMesh kMesh(3);
    EXPECT_FALSE(SaveAndLoad(kMesh.m_spRoot));
}
