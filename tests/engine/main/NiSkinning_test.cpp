// Skinning: a two-bone mesh deformed in software, skinned shapes through a
// save and load, and files whose skin does not fit its geometry.
#include "NiMathsTestUtil.h"
#include "NifTestSupport.h"

#include "engine/main/NiNode.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTriShape.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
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

        NiSkinData::BoneRecord* pkBones = new NiSkinData::BoneRecord[2];
        pkBones[0].m_usVerts = 2;
        pkBones[0].m_pkBoneVertData = NewArray<NiSkinData::VertexWeight>({{0, 1.0f}, {1, 0.5f}});
        pkBones[0].m_kBound.SetCenterAndRadius(NiPoint3(0, 0, 0), 1.0f);
        pkBones[1].m_usVerts = 2;
        pkBones[1].m_pkBoneVertData = NewArray<NiSkinData::VertexWeight>({{1, 0.5f}, {usVertexOfBone1, 1.0f}});
        pkBones[1].m_kBound.SetCenterAndRadius(NiPoint3(1, 0, 0), 1.0f);
        NiSkinDataPtr spData = new NiSkinData(2, pkBones, NiTransform());

        NiAVObject** ppkBones = new NiAVObject* [2] { m_spBones[0], m_spBones[1] };
        m_spSkin = new NiSkinInstance(spData, m_spRoot, ppkBones);

        m_spShape = new NiTriShape(3, NewArray<NiPoint3>({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}),
                                   NewArray<NiPoint3>({{0, 0, 1}, {0, 0, 1}, {1, 0, 0}}), nullptr, nullptr, 0, 0, 1,
                                   NewArray<unsigned short>({0, 1, 2}));
        m_spShape->SetSkinInstance(m_spSkin);
        m_spRoot->AttachChild(m_spShape);
        m_spRoot->Update(0.0f);
    }
};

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
    kMesh.m_spSkin->Deform(pkData->GetVertices(), pkData->GetNormals(), 3, akPos, akNorm, nullptr, nullptr,
                           sizeof(NiPoint3));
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
    kMesh.m_spSkin->Deform(pkData->GetVertices(), nullptr, 3, reinterpret_cast<NiPoint3*>(afOut), nullptr, nullptr,
                           nullptr, 16);
    ExpectNear(*reinterpret_cast<NiPoint3*>(&afOut[8]), NiPoint3(1, 0, 0), "bind pose");
    ExpectNear(*reinterpret_cast<NiPoint3*>(&afOut[4]), NiPoint3(0, 0, 0), "bind pose");
}

// A shape skinned to one bone of the mesh (its bound a unit sphere at the bone), with the root
// parent's transform to the skin lifted along z: its world bound lies at the bone's place plus
// the lift times the root's scale.
NiTriShape* AttachLiftedShape(TwoBoneMesh& kMesh, float fLift)
{
    NiSkinData::BoneRecord* pkBone = new NiSkinData::BoneRecord[1];
    pkBone[0].m_usVerts = 1;
    pkBone[0].m_pkBoneVertData = NewArray<NiSkinData::VertexWeight>({{0, 1.0f}});
    pkBone[0].m_kBound.SetCenterAndRadius(NiPoint3(0, 0, 0), 1.0f);
    NiTransform kLift;
    kLift.m_Translate = NiPoint3(0, 0, fLift);
    NiAVObject** ppkBones = new NiAVObject* [1] { kMesh.m_spBones[0] };
    NiSkinInstance* pkSkin = new NiSkinInstance(new NiSkinData(1, pkBone, kLift), kMesh.m_spRoot, ppkBones);
    NiTriShape* pkShape = new NiTriShape(1, NewArray<NiPoint3>({{0, 0, 0}}), nullptr, nullptr, nullptr, 0, 0, 1,
                                         NewArray<unsigned short>({0, 0, 0}));
    pkShape->SetSkinInstance(pkSkin);
    kMesh.m_spRoot->AttachChild(pkShape);
    return pkShape;
}

// Every skinned bound of a pass asks for its world-to-skin transform: two models moved in turn,
// and two skins of one root parent with different transforms to the skin, each follow their own.
TEST(NiSkinning, SkinnedBoundsFollowTheirRootParentAndSkin)
{
    TwoBoneMesh kA, kB;
    NiTriShape* pkA1 = AttachLiftedShape(kA, 1.0f);
    NiTriShape* pkA2 = AttachLiftedShape(kA, 2.0f);
    NiTriShape* pkB = AttachLiftedShape(kB, 0.0f);
    const struct
    {
        NiPoint3 m_kA;
        float m_fScaleA;
        NiPoint3 m_kB;
    } akCases[] = {
        {NiPoint3(0, 0, 0), 1.0f, NiPoint3(0, 0, 0)},  {NiPoint3(5, 0, 0), 1.0f, NiPoint3(0, 0, 0)},
        {NiPoint3(5, 0, 0), 1.0f, NiPoint3(5, 0, 0)},  {NiPoint3(5, 0, 0), 1.0f, NiPoint3(-3, 4, 0)},
        {NiPoint3(1, 2, 3), 2.0f, NiPoint3(-3, 4, 0)}, {NiPoint3(1, 2, 3), 2.0f, NiPoint3(1, 2, 3)},
        {NiPoint3(0, 0, 0), 1.0f, NiPoint3(1, 2, 3)},
    };
    for (const auto& kCase : akCases)
    {
        kA.m_spRoot->SetTranslate(kCase.m_kA);
        kA.m_spRoot->SetScale(kCase.m_fScaleA);
        kB.m_spRoot->SetTranslate(kCase.m_kB);
        kA.m_spRoot->Update(0.0f);
        kB.m_spRoot->Update(0.0f);
        const float fS = kCase.m_fScaleA;
        ExpectNear(pkA1->GetWorldBound().GetCenter(), kCase.m_kA + NiPoint3(0, 0, fS), "first skin of A");
        ExpectNear(pkA2->GetWorldBound().GetCenter(), kCase.m_kA + NiPoint3(0, 0, 2 * fS), "second skin of A");
        ExpectNear(pkB->GetWorldBound().GetCenter(), kCase.m_kB, "skin of B");
        EXPECT_NEAR(pkA1->GetWorldBound().GetRadius(), fS, 1e-5f);
        EXPECT_NEAR(pkB->GetWorldBound().GetRadius(), 1.0f, 1e-5f);
    }
}

// A skinned geometry's world bound in one step has the bits of its model bound moved by the
// geometry's world transform, over a table of transforms for the bones, the root parent, its
// transform to the skin and the geometry: skins of one, two and four bones (a bone left out of
// the selective update not merged), several skins asked in turn (each with its own root parent's
// and transform to the skin's world-to-skin transform), and a skin with no bones to bound.
TEST(NiSkinning, GeometryWorldBoundHasTheBitsOfTheModelBoundMoved)
{
    const std::vector<NiTransform> kTransforms = TransformsForBitChecks();
    const size_t stCount = kTransforms.size();
    // Bones' bounds of which none holds all the others, so that each one merged shows.
    const NiBound akBoneBounds[] = {NiBound(NiPoint3(1e8f, -1e8f, 1.0f), 2.0f),
                                    NiBound(NiPoint3(-0.0f, 0.0f, -0.0f), 0.0f),
                                    NiBound(NiPoint3(0.3f, -7.25f, 1e-30f), 1.5f), NiBound(NiPoint3(1, 1, 1), 0.1f),
                                    NiBound(NiPoint3(-3.0f, 2.0f, 5.0f), 4.0f)};
    const size_t stBounds = sizeof(akBoneBounds) / sizeof(akBoneBounds[0]);
    struct Skin
    {
        NiNodePtr m_spRoot;
        NiNodePtr m_aspBones[4];
        NiSkinInstancePtr m_spSkin;
    };
    auto MakeSkin = [&](unsigned int uiBones, const NiTransform& kToSkin, size_t stFirstBound) {
        Skin kSkin;
        kSkin.m_spRoot = new NiNode;
        NiSkinData::BoneRecord* pkBones = new NiSkinData::BoneRecord[uiBones];
        NiAVObject** ppkBones = new NiAVObject*[uiBones];
        for (unsigned int b = 0; b < uiBones; b++)
        {
            kSkin.m_aspBones[b] = new NiNode;
            kSkin.m_aspBones[b]->SetSelectiveUpdate(true);
            pkBones[b].m_kBound = akBoneBounds[(stFirstBound + b) % stBounds];
            ppkBones[b] = kSkin.m_aspBones[b];
        }
        kSkin.m_spSkin = new NiSkinInstance(new NiSkinData(uiBones, pkBones, kToSkin), kSkin.m_spRoot, ppkBones);
        return kSkin;
    };
    auto Bits = [](const NiBound& kBound) {
        std::array<uint32_t, 4> auiBits;
        std::memcpy(auiBits.data(), &kBound, sizeof(auiBits));
        return auiBits;
    };
    for (size_t t = 0; t < stCount; t++)
    {
        Skin akSkins[] = {MakeSkin(1, kTransforms[t], t), MakeSkin(2, kTransforms[(t + 1) % stCount], t + 1),
                          MakeSkin(4, kTransforms[(t + 2) % stCount], t + 2)};
        // The second skin's bone 1 is out of the selective update, the third's bone 2.
        akSkins[1].m_aspBones[1]->SetSelectiveUpdate(false);
        akSkins[2].m_aspBones[2]->SetSelectiveUpdate(false);
        for (size_t s = 0; s < 3; s++)
        {
            // Nodes of no parent: their world transforms are the ones set.
            akSkins[s].m_spRoot->SetWorldTransform(kTransforms[(t + 3 * s + 5) % stCount]);
            akSkins[s].m_spRoot->Update(0.0f);
            for (unsigned int b = 0; b < 4 && akSkins[s].m_aspBones[b]; b++)
            {
                akSkins[s].m_aspBones[b]->SetWorldTransform(kTransforms[(t + 7 * b + s + 2) % stCount]);
                akSkins[s].m_aspBones[b]->Update(0.0f);
            }
        }
        // Each skin's geometry under two world transforms, the skins in turn and each twice in a row.
        for (int iRound = 0; iRound < 2; iRound++)
        {
            for (size_t s = 0; s < 3; s++)
            {
                const NiTransform& kGeometryWorld = kTransforms[(t + 11 * s + 4 * iRound + 1) % stCount];
                for (int iAgain = 0; iAgain < 2; iAgain++)
                {
                    NiBound kModel, kExpected;
                    akSkins[s].m_spSkin->UpdateModelBound(kModel);
                    kExpected.Update(kModel, kGeometryWorld);
                    NiBound kWorld(NiPoint3(7, 7, 7), 7);
                    akSkins[s].m_spSkin->UpdateGeometryWorldBound(kGeometryWorld, kWorld);
                    EXPECT_EQ(Bits(kWorld), Bits(kExpected))
                        << "transform " << t << ", skin " << s << ", round " << iRound;
                }
            }
        }
    }

    // No bones to bound (no root parent): the empty model bound moved.
    NiSkinData::BoneRecord* pkBone = new NiSkinData::BoneRecord[1];
    NiSkinInstancePtr spLoose = new NiSkinInstance(new NiSkinData(1, pkBone, NiTransform()), nullptr, nullptr);
    for (const NiTransform& kGeometryWorld : kTransforms)
    {
        NiBound kExpected;
        kExpected.Update(NiBound(), kGeometryWorld);
        NiBound kWorld(NiPoint3(7, 7, 7), 7);
        spLoose->UpdateGeometryWorldBound(kGeometryWorld, kWorld);
        EXPECT_EQ(Bits(kWorld), Bits(kExpected));
    }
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

// A skin holds its root parent and bones by plain pointers: a file whose skinned shape has them
// in another top-level object, which a caller keeping the shape's scene alone lets go with the
// stream, is refused, since the shape's next update would read the freed objects.
TEST(NiSkinning, ARootParentOrBonesInAnotherSceneThanTheShapeFailTheLoad)
{
    struct Case
    {
        const char* m_pcName;
        bool m_bRootParentAway;
        bool m_bBonesAway;
    };
    const Case akCases[] = {
        {"the root parent and the bones", true, true},
        {"the bones", false, true},
        {"the root parent", true, false},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        // The mesh's root stays the other scene; the shape moves to a model of its own.
        TwoBoneMesh kMesh;
        NiNodePtr spModel = new NiNode;
        spModel->SetName("model");
        kMesh.m_spRoot->DetachChild(kMesh.m_spShape);
        spModel->AttachChild(kMesh.m_spShape);
        if (!k.m_bRootParentAway)
            kMesh.m_spSkin->SetRootParent(spModel);
        for (const NiNodePtr& spBone : kMesh.m_spBones)
        {
            if (k.m_bBonesAway)
                continue;
            kMesh.m_spRoot->DetachChild(spBone);
            spModel->AttachChild(spBone);
        }
        const std::string kBytes = SavedStreamBytes({spModel, kMesh.m_spRoot});
        ASSERT_FALSE(kBytes.empty());
        NiNodePtr spLoaded = LoadKeepingTheFirst(kBytes, "skin bones stand outside the skinned shape's scene");
        if (spLoaded)
            spLoaded->Update(0.0f);
    }
}

#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiTriShapeData.h"

#include <set>

namespace
{
// A strip of quads along x, vertex pair i influenced by bones i and i + 1
// (weights 0.75 and 0.25), so that a triangle names up to three bones and
// the whole mesh uses uiQuads + 2 bones.
struct BoneStrip
{
    NiTriShapeDataPtr m_spData;
    NiSkinDataPtr m_spSkin;

    explicit BoneStrip(unsigned int uiQuads)
    {
        unsigned int uiVerts = 2 * (uiQuads + 1);
        NiPoint3* pkV = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * uiVerts));
        for (unsigned int i = 0; i < uiVerts; i++)
            pkV[i] = NiPoint3(static_cast<float>(i / 2), static_cast<float>(i % 2), 0.0f);
        unsigned short* pus = static_cast<unsigned short*>(NiMemAlloc(2 * 6 * uiQuads));
        for (unsigned int q = 0; q < uiQuads; q++)
        {
            unsigned short a = static_cast<unsigned short>(2 * q);
            unsigned short aus[6] = {a,
                                     static_cast<unsigned short>(a + 2),
                                     static_cast<unsigned short>(a + 1),
                                     static_cast<unsigned short>(a + 1),
                                     static_cast<unsigned short>(a + 2),
                                     static_cast<unsigned short>(a + 3)};
            std::copy(aus, aus + 6, pus + 6 * q);
        }
        m_spData = new NiTriShapeData(static_cast<unsigned short>(uiVerts), pkV, nullptr, nullptr, nullptr, 0, 0,
                                      static_cast<unsigned short>(2 * uiQuads), pus);

        unsigned int uiBones = uiQuads + 2;
        NiSkinData::BoneRecord* pkBones = new NiSkinData::BoneRecord[uiBones];
        std::vector<std::vector<NiSkinData::VertexWeight>> kPer(uiBones);
        for (unsigned int i = 0; i < uiVerts; i++)
        {
            kPer[i / 2].push_back({static_cast<unsigned short>(i), 0.75f});
            kPer[i / 2 + 1].push_back({static_cast<unsigned short>(i), 0.25f});
        }
        for (unsigned int b = 0; b < uiBones; b++)
        {
            pkBones[b].m_usVerts = static_cast<unsigned short>(kPer[b].size());
            pkBones[b].m_pkBoneVertData = static_cast<NiSkinData::VertexWeight*>(
                NiMemAlloc(sizeof(NiSkinData::VertexWeight) * std::max<size_t>(kPer[b].size(), 1)));
            std::copy(kPer[b].begin(), kPer[b].end(), pkBones[b].m_pkBoneVertData);
        }
        m_spSkin = new NiSkinData(uiBones, pkBones, NiTransform());
    }
};
} // namespace

TEST(NiSkinPartitions, SplitsAMeshWithMoreBonesThanAPartitionHolds)
{
    BoneStrip kMesh(6); // 8 bones, 12 triangles
    NiSkinPartitionPtr spPartition = new NiSkinPartition;
    ASSERT_TRUE(spPartition->MakePartitions(kMesh.m_spData, kMesh.m_spSkin, 4, 4, false));
    ASSERT_GT(spPartition->GetPartitionCount(), 1u);

    // Every triangle lies in exactly one partition, and every partition uses
    // at most four bones that cover its vertices' weights.
    std::multiset<std::vector<unsigned short>> kSeen;
    for (unsigned int p = 0; p < spPartition->GetPartitionCount(); p++)
    {
        const NiSkinPartition::Partition& k = spPartition->GetPartitions()[p];
        EXPECT_LE(k.m_usBones, 4);
        EXPECT_EQ(k.m_usBonesPerVertex, k.m_usBones);
        for (unsigned short t = 0; t < k.m_usTriangles; t++)
        {
            std::vector<unsigned short> kTri;
            for (int c = 0; c < 3; c++)
                kTri.push_back(k.m_pusVertexMap[k.m_pusTriList[3 * t + c]]);
            kSeen.insert(kTri);
        }
        for (unsigned short v = 0; v < k.m_usVertices; v++)
        {
            float fSum = 0.0f;
            for (unsigned short b = 0; b < k.m_usBonesPerVertex; b++)
                fSum += k.m_pfWeights[v * k.m_usBonesPerVertex + b];
            EXPECT_NEAR(fSum, 1.0f, 1e-5f);
        }
    }
    ASSERT_EQ(kSeen.size(), 12u);
    for (unsigned short t = 0; t < 12; t++)
    {
        unsigned short a, b, c;
        kMesh.m_spData->GetTriangleIndices(t, a, b, c);
        EXPECT_EQ(kSeen.count({a, b, c}), 1u) << t;
    }

    // The partitions go through a file unchanged.
    NiObjectPtr spLoaded = SaveAndLoad(spPartition);
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spPartition->IsEqual(spLoaded));
}

TEST(NiSkinPartitions, TwoBonesGiveOnePaddedPartition)
{
    BoneStrip kMesh(1); // bones 0, 1, 2
    NiSkinPartitionPtr spPartition = new NiSkinPartition;
    ASSERT_TRUE(spPartition->MakePartitions(kMesh.m_spData, kMesh.m_spSkin, 4, 4, false));
    ASSERT_EQ(spPartition->GetPartitionCount(), 1u);
    const NiSkinPartition::Partition& k = spPartition->GetPartitions()[0];
    ASSERT_EQ(k.m_usBones, 4);
    EXPECT_EQ(k.m_pusBones[0], 0);
    EXPECT_EQ(k.m_pusBones[1], 1);
    EXPECT_EQ(k.m_pusBones[2], 2);
    EXPECT_EQ(k.m_pusBones[3], 0);
    EXPECT_EQ(k.m_pfWeights[3], 0.0f);
    EXPECT_EQ(k.m_pucBonePalette, nullptr);

    // Palette mode: weights largest first with their palette indices.
    NiSkinPartitionPtr spPalette = new NiSkinPartition;
    ASSERT_TRUE(spPalette->MakePartitions(kMesh.m_spData, kMesh.m_spSkin, 20, 4, true));
    const NiSkinPartition::Partition& kP = spPalette->GetPartitions()[0];
    ASSERT_NE(kP.m_pucBonePalette, nullptr);
    // Local vertex 1 is mesh vertex 2: bones 1 (0.75) and 2 (0.25).
    ASSERT_EQ(kP.m_pusVertexMap[1], 2);
    EXPECT_FLOAT_EQ(kP.m_pfWeights[4], 0.75f);
    EXPECT_FLOAT_EQ(kP.m_pfWeights[5], 0.25f);
    EXPECT_EQ(kP.m_pusBones[kP.m_pucBonePalette[4]], 1);
    EXPECT_EQ(kP.m_pusBones[kP.m_pucBonePalette[5]], 2);
}

TEST(NiSkinPartitions, PartitionsBeyondTheirArraysFailTheLoad)
{
    BoneStrip kMesh(1);
    for (int iCase = 0; iCase < 2; iCase++)
    {
        NiSkinPartitionPtr spPartition = new NiSkinPartition;
        ASSERT_TRUE(spPartition->MakePartitions(kMesh.m_spData, kMesh.m_spSkin, 20, 4, true));
        NiSkinPartition::Partition& k = spPartition->GetPartitions()[0];
        if (iCase == 0)
            k.m_pusTriList[2] = k.m_usVertices;
        else
            k.m_pucBonePalette[0] = static_cast<uint8_t>(k.m_usBones);
        EXPECT_FALSE(SaveAndLoad(spPartition)) << iCase;
    }
}

// What the skin supplies of the vertex data, and whether skinned geometry stays static: it
// does with partitions (the device blends them) and not without.
TEST(NiSkinPartitions, SkinVertexDataAndConsistencyFollowThePartitions)
{
    struct Case
    {
        const char* name;
        unsigned int uiQuads;        // bones = quads + 2
        unsigned int uiBonesPerPart; // 0: no partition
        bool bWeights;
        bool bIndices;
        NiGeometryData::Consistency eConsistency;
    };
    const Case akCases[] = {
        {"no partition", 1, 0, false, false, NiGeometryData::VOLATILE},
        {"four bones", 1, 4, true, false, NiGeometryData::STATIC},
        {"five bones", 3, 5, true, true, NiGeometryData::STATIC},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.name);
        BoneStrip kMesh(k.uiQuads);
        NiSkinInstancePtr spSkin = new NiSkinInstance;
        if (k.uiBonesPerPart)
        {
            NiSkinPartitionPtr spPartition = new NiSkinPartition;
            ASSERT_TRUE(spPartition->MakePartitions(kMesh.m_spData, kMesh.m_spSkin, k.uiBonesPerPart, 4, false));
            ASSERT_EQ(spPartition->GetPartitions()[0].m_usBones, k.uiBonesPerPart);
            spSkin->SetSkinPartition(spPartition);
        }
        EXPECT_EQ(spSkin->ContainsVertexData(1), k.bWeights);
        EXPECT_EQ(spSkin->ContainsVertexData(2), k.bIndices);
        EXPECT_FALSE(spSkin->ContainsVertexData(3)) << "no renderer data: the skin adds no normals";

        NiTriShapePtr spShape = new NiTriShape(kMesh.m_spData);
        spShape->SetSkinInstance(spSkin);
        spShape->SetDataConsistency(false); // no renderer: the partitions decide
        EXPECT_EQ(kMesh.m_spData->GetConsistency(), k.eConsistency);
    }
}
