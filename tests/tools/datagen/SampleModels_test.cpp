// The sample world's collision models: written by the engine's own NIF writer, read back
// with their volumes, and a player's capsule walking into each solid one is stopped.
#include "datagen/SampleModels.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionGroup.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiTriStrips.h"
#include "engine/main/NiTriStripsData.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
using CD = NiCollisionData;

class SampleModels : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiCollisionLibraryStartup();
        NiStartUpEngine(nullptr);
    }
    static void TearDownTestSuite() { NiShutDownEngine(); }

    NiNodePtr Load(const std::string& file)
    {
        NiStream kStream;
        if (!kStream.Load(m_dir.File(file).c_str()) || kStream.GetObjectCount() != 1)
            return nullptr;
        return NiDynamicCast(NiNode, kStream.GetObjectAt(0));
    }

    // The time at which a capsule player standing at (x, y) and moving by (dx, dy) in one
    // second first touches the model, or -1 when it does not.
    static float ContactTime(NiNode* pkModel, float x, float y, float dx, float dy)
    {
        NiNodePtr spPlayer = new NiNode;
        spPlayer->SetTranslate({x, y, 0.0f});
        CD* pkPlayer = new CD(spPlayer);
        pkPlayer->SetCollisionMode(CD::USE_ABV);
        pkPlayer->SetPropagationMode(CD::PROPAGATE_NEVER);
        pkPlayer->SetModelABV(new NiCapsuleBV(0.5f, 1.0f, {0.0f, 0.0f, 1.5f}, NiPoint3::UNIT_Z));
        pkPlayer->SetWorldVelocity({dx, dy, 0.0f});
        float fTime = -1.0f;
        pkPlayer->SetCollideCallback([](NiCollisionReport& kReport) {
            float* pfTime = static_cast<float*>(CD::GetCollisionData(kReport.m_pkObj0)->GetCollideCallbackData());
            if (*pfTime < 0.0f || kReport.m_fTime < *pfTime)
                *pfTime = kReport.m_fTime;
            return 0;
        });
        pkPlayer->SetCollideCallbackData(&fTime);
        spPlayer->Update(0.0f);
        pkModel->Update(0.0f);
        NiCollisionGroup kGroup;
        kGroup.AddCollider(spPlayer);
        kGroup.AddCollidee(pkModel);
        kGroup.FindCollisions(1.0f);
        kGroup.Initialize();
        return fTime;
    }

    TempDir m_dir;
};

TEST_F(SampleModels, AreWrittenAndReadBackWithTheirVolumes)
{
    ASSERT_EQ(datagen::WriteSampleModels(m_dir.Path().string()), 5);
    const struct
    {
        const char* file;
        int type;
        unsigned int members;
    } kCases[] = {
        {"models/world/wall.nif", NiBoundingVolume::BOX_BV, 0},
        {"models/world/pillar.nif", NiBoundingVolume::CAPSULE_BV, 0},
        {"models/world/gate.nif", NiBoundingVolume::UNION_BV, 2},
        {"models/world/floor.nif", NiBoundingVolume::HALFSPACE_BV, 0},
    };
    ASSERT_EQ(datagen::SampleModelFiles().size(), std::size(kCases));
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.file);
        NiNodePtr spModel = Load(c.file);
        ASSERT_TRUE(spModel);
        const CD* pkData = CD::GetCollisionData(spModel);
        ASSERT_NE(pkData, nullptr);
        EXPECT_EQ(pkData->GetCollisionMode(), CD::USE_ABV);
        ASSERT_NE(pkData->GetModelABV(), nullptr);
        EXPECT_EQ(pkData->GetModelABV()->Type(), c.type);
        if (c.members)
        {
            EXPECT_EQ(static_cast<const NiUnionBV*>(pkData->GetModelABV())->GetSize(), c.members);
        }
    }
}

TEST_F(SampleModels, StopThePlayerWalkingIntoThem)
{
    ASSERT_EQ(datagen::WriteSampleModels(m_dir.Path().string()), 5);
    const struct
    {
        const char* file;
        float x, y, dx, dy;
        float time; // -1: passes
    } kCases[] = {
        // The capsule's side (x - 0.5) meets the wall's face (x = -0.5) after 1 unit of 4.
        {"models/world/wall.nif", -2.0f, 0.0f, 4.0f, 0.0f, 0.25f},
        {"models/world/wall.nif", -2.0f, 0.0f, 0.0f, 4.0f, -1.0f},
        {"models/world/wall.nif", -2.0f, 12.0f, 4.0f, 0.0f, -1.0f},
        // Pillar radius 1: the surfaces meet after 3 - 1.5 = 1.5 units of 3.
        {"models/world/pillar.nif", -3.0f, 0.0f, 3.0f, 0.0f, 0.5f},
        {"models/world/pillar.nif", -3.0f, 2.0f, 3.0f, 0.0f, -1.0f},
        // Through the gate between the posts, and into one post.
        {"models/world/gate.nif", -2.0f, 0.0f, 4.0f, 0.0f, -1.0f},
        {"models/world/gate.nif", -2.0f, 3.0f, 4.0f, 0.0f, 0.25f},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(std::string(c.file) + " from " + std::to_string(c.x) + "," + std::to_string(c.y));
        NiNodePtr spModel = Load(c.file);
        ASSERT_TRUE(spModel);
        const float fTime = ContactTime(spModel, c.x, c.y, c.dx, c.dy);
        if (c.time < 0.0f)
        {
            EXPECT_LT(fTime, 0.0f);
        }
        else
        {
            EXPECT_NEAR(fTime, c.time, 5e-3f);
        }
    }
}
} // namespace

// The sky dome: three triangle-strip meshes named as the sky-dome list names them. "stars" is a
// sphere of radius 3500 around its origin, coloured from a pale horizon to a blue zenith;
// "clouds" and "farclouds" lie just inside it above the horizon and are blended over it. None
// writes depth, so the scene covers them. The far pass draws it with the far-terrain planes
// (near 1850, or 2650 with the far view setting; far 4120): every face lies between them.
TEST_F(SampleModels, TheSkyDomeIsThreeNamedStripMeshesAroundTheCamera)
{
    ASSERT_EQ(datagen::WriteSampleModels(m_dir.Path().string()), 5);
    NiNodePtr spDome = Load("models/skydome.nif");
    ASSERT_TRUE(spDome);
    ASSERT_EQ(spDome->GetArrayCount(), 3u);
    const struct
    {
        const char* name;
        float radius;
        bool blended;
    } kMeshes[] = {{"stars", 3500.0f, false}, {"clouds", 3430.0f, true}, {"farclouds", 3360.0f, true}};
    const float kFarPassNearest = 2650.0f, kFarPassFarthest = 4120.0f;
    for (unsigned int m = 0; m < 3; m++)
    {
        SCOPED_TRACE(kMeshes[m].name);
        NiTriStrips* pkStrips = NiDynamicCast(NiTriStrips, spDome->GetAt(m));
        ASSERT_NE(pkStrips, nullptr);
        EXPECT_STREQ(pkStrips->GetName(), kMeshes[m].name);
        const NiTriStripsData* pkData = NiDynamicCast(NiTriStripsData, pkStrips->GetModelData());
        ASSERT_NE(pkData, nullptr);
        ASSERT_NE(pkData->GetColors(), nullptr);
        ASSERT_NE(pkData->GetTextures(), nullptr) << "texture set 0 for the sky effects";
        EXPECT_GT(pkData->GetStripCount(), 0u);
        float fLowest = 1e9f, fHighest = -1e9f;
        NiColorA kZenith, kHorizon;
        for (unsigned short i = 0; i < pkData->GetVertexCount(); i++)
        {
            const NiPoint3& kPoint = pkData->GetVertices()[i];
            EXPECT_NEAR(kPoint.Length(), kMeshes[m].radius, 0.1f);
            if (kPoint.z > fHighest)
                fHighest = kPoint.z, kZenith = pkData->GetColors()[i];
            if (std::fabs(kPoint.z) < 0.01f)
                kHorizon = pkData->GetColors()[i];
            fLowest = std::min(fLowest, kPoint.z);
        }
        // The nearest point of a face is about its centre (the faces are small).
        float fNearestFace = 1e9f;
        for (unsigned short t = 0; t < pkData->GetTriangleCount(); t++)
        {
            unsigned short i0 = 0, i1 = 0, i2 = 0;
            pkData->GetTriangleIndices(t, i0, i1, i2);
            const NiPoint3* pkV = pkData->GetVertices();
            if (i0 == i1 || i1 == i2 || i0 == i2)
                continue;
            fNearestFace = std::min(fNearestFace, ((pkV[i0] + pkV[i1] + pkV[i2]) * (1.0f / 3.0f)).Length());
        }
        EXPECT_GT(fNearestFace, kFarPassNearest) << "beyond the far pass's near plane";
        EXPECT_LT(kMeshes[m].radius, kFarPassFarthest) << "inside the far pass's far plane";
        if (m == 0)
        {
            EXPECT_NEAR(fHighest, 3500.0f, 0.1f);
            EXPECT_NEAR(fLowest, -3500.0f, 0.1f) << "the ground haze closes the sphere below";
            EXPECT_GT(kHorizon.r, kZenith.r);
            EXPECT_GT(kZenith.b, kZenith.r);
        }
        else
        {
            EXPECT_GE(fLowest, -0.01f) << "above the horizon";
        }
        const NiZBufferProperty* pkZ = NiDynamicCast(NiZBufferProperty, pkStrips->GetProperty(NiProperty::ZBUFFER));
        ASSERT_NE(pkZ, nullptr);
        EXPECT_FALSE(pkZ->GetZBufferWrite());
        const NiAlphaProperty* pkAlpha = NiDynamicCast(NiAlphaProperty, pkStrips->GetProperty(NiProperty::ALPHA));
        EXPECT_EQ(pkAlpha != nullptr && pkAlpha->GetAlphaBlending(), kMeshes[m].blended);
    }
}
