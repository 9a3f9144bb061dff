// Geometry morphing: weighted sums of relative and absolute targets, the weight threshold,
// slots addressed by target name, one morph per display, targets shorter than the geometry,
// the bound over the targets, the deferred task and its pool, and old and malformed streams.
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiParallelUpdateTaskManager.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTriShape.h"
#include "support/RecordingTaskManager.h"

#include "../main/NifTestSupport.h"
#include "AnimationFuzzSeeds.h"

#include <gtest/gtest.h>

#include <vector>

using K = NiAnimationKey;

namespace
{
// Four vertices at (1,1,1) and two triangles.
NiTriShapePtr MorphShape(unsigned short usVertices = 4)
{
    NiPoint3* pk = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * usVertices));
    for (unsigned short i = 0; i < usVertices; i++)
        pk[i] = NiPoint3(1, 1, 1);
    return new NiTriShape(usVertices, pk, nullptr, nullptr, nullptr, 0, 0, 2,
                          NewArray<unsigned short>({0, 1, 2, 0, 2, 3}));
}

// Target t holds vertex v at (t + 1) * (v + 1) on every axis; names "t0", "t1"...
NiMorphDataPtr MorphTargets(unsigned int uiTargets, unsigned int uiVerts, bool bRelative)
{
    NiMorphDataPtr sp = new NiMorphData;
    sp->SetNumTargets(uiTargets, uiVerts);
    sp->SetRelativeTargets(bRelative);
    for (unsigned int t = 0; t < uiTargets; t++)
    {
        std::string kName = "t" + std::to_string(t);
        sp->GetTarget(t)->m_kName = kName.c_str();
        for (unsigned int v = 0; v < uiVerts; v++)
        {
            float f = static_cast<float>((t + 1) * (v + 1));
            sp->GetTargetVerts(t)[v] = NiPoint3(f, f, f);
        }
    }
    return sp;
}

NiGeomMorpherControllerPtr Morpher(NiTriShape* pkShape, NiMorphData* pkData)
{
    NiGeomMorpherControllerPtr sp = new NiGeomMorpherController(pkData);
    sp->SetTarget(pkShape);
    sp->SetBeginKeyTime(0.0f);
    sp->SetEndKeyTime(10.0f);
    sp->SetCycleType(NiTimeController::CLAMP);
    return sp;
}

NiFloatInterpolatorPtr Ramp(float fFrom, float fTo)
{
    K::KeyFloat* pk = static_cast<K::KeyFloat*>(K::NewKeys(K::KEY_FLOAT, K::INTERP_LINEAR, 2));
    pk[0] = {0, fFrom};
    pk[1] = {10, fTo};
    NiFloatDataPtr spData = new NiFloatData;
    spData->SetKeys(pk, 2, K::INTERP_LINEAR);
    return new NiFloatInterpolator(spData);
}

float VertexX(NiTriShape* pkShape, unsigned int v)
{
    return pkShape->GetModelData()->GetVertices()[v].x;
}

TEST(GeomMorpher, WeightedSums)
{
    struct Case
    {
        const char* m_pcName;
        bool m_bRelative;
        float m_afWeight[2]; // interpolator values of targets 0 and 1
        float m_afExpected[4];
    };
    const Case akCases[] = {
        // Target 0 counts fully whatever its interpolator says; target 1 is an offset.
        {"relative, half of target 1", true, {7.0f, 0.5f}, {2, 4, 6, 8}},
        {"absolute, weights as they are", false, {0.5f, 0.5f}, {1.5f, 3, 4.5f, 6}},
        {"absolute, a tiny weight counts nothing", false, {1.0f, 0.0005f}, {1, 2, 3, 4}},
        {"absolute, a negative weight subtracts", false, {1.0f, -0.5f}, {0, 0, 0, 0}},
        {"absolute, weights not normalised", false, {2.0f, 1.0f}, {4, 8, 12, 16}},
    };
    for (const Case& k : akCases)
    {
        NiTriShapePtr spShape = MorphShape();
        NiGeomMorpherControllerPtr sp = Morpher(spShape, MorphTargets(2, 4, k.m_bRelative));
        sp->SetInterpolator(new NiFloatInterpolator(k.m_afWeight[0]), 0);
        sp->SetInterpolator(new NiFloatInterpolator(k.m_afWeight[1]), 1);
        sp->Update(1.0f);
        EXPECT_TRUE(sp->GetNeedsUpdate()) << k.m_pcName;
        sp->OnPreDisplay();
        for (unsigned int v = 0; v < 4; v++)
            EXPECT_FLOAT_EQ(VertexX(spShape, v), k.m_afExpected[v]) << k.m_pcName << " vertex " << v;
        EXPECT_NE(spShape->GetModelData()->GetDirtyFlags() & NiGeometryData::VERTEX_MASK, 0) << k.m_pcName;
        EXPECT_FALSE(sp->GetNeedsUpdate()) << k.m_pcName;
    }
}

TEST(GeomMorpher, SlotWithoutInterpolatorKeepsItsWeight)
{
    NiTriShapePtr spShape = MorphShape();
    NiGeomMorpherControllerPtr sp = Morpher(spShape, MorphTargets(2, 4, false));
    sp->SetWeight(0, 1.0f);
    sp->SetWeight(1, 0.25f);
    sp->SetInterpolator(new NiFloatInterpolator(0.0f), 0);
    sp->Update(1.0f);
    sp->OnPreDisplay();
    EXPECT_FLOAT_EQ(sp->GetWeight(0), 0.0f);
    EXPECT_FLOAT_EQ(sp->GetWeight(1), 0.25f);
    EXPECT_FLOAT_EQ(VertexX(spShape, 1), 1.0f); // 0.25 * 4
}

// Two updates before a display morph once, with the weights of the second update.
TEST(GeomMorpher, OneMorphPerDisplay)
{
    NiTriShapePtr spShape = MorphShape();
    NiGeomMorpherControllerPtr sp = Morpher(spShape, MorphTargets(1, 4, false));
    sp->SetInterpolator(Ramp(0.0f, 10.0f), 0);
    sp->Update(2.0f);
    sp->Update(5.0f);
    sp->OnPreDisplay();
    EXPECT_FLOAT_EQ(sp->GetWeight(0), 5.0f);
    EXPECT_FLOAT_EQ(VertexX(spShape, 0), 5.0f);
    // No update since: the next display leaves the positions alone.
    spShape->GetModelData()->GetVertices()[0] = NiPoint3(-1, -1, -1);
    sp->OnPreDisplay();
    EXPECT_FLOAT_EQ(VertexX(spShape, 0), -1.0f);
}

// Targets with fewer positions than the geometry has vertices would be read past their end:
// the morph is refused and the geometry keeps its shape.
TEST(GeomMorpher, TargetsShorterThanTheGeometryAreRefused)
{
    NiTriShapePtr spShape = MorphShape(4);
    spShape->GetModelData()->ClearRevisionID();
    NiGeomMorpherControllerPtr sp = Morpher(spShape, MorphTargets(2, 2, false));
    sp->SetInterpolator(new NiFloatInterpolator(1.0f), 0);
    sp->Update(1.0f);
    sp->OnPreDisplay();
    for (unsigned int v = 0; v < 4; v++)
        EXPECT_FLOAT_EQ(VertexX(spShape, v), 1.0f) << v;
    EXPECT_EQ(spShape->GetModelData()->GetDirtyFlags() & NiGeometryData::VERTEX_MASK, 0);
    EXPECT_FALSE(sp->GetNeedsUpdate());

    // Longer targets are fine: the first positions are used.
    NiTriShapePtr spSmall = MorphShape(4);
    NiGeomMorpherControllerPtr spLong = Morpher(spSmall, MorphTargets(1, 6, false));
    spLong->SetInterpolator(new NiFloatInterpolator(1.0f), 0);
    spLong->Update(1.0f);
    spLong->OnPreDisplay();
    EXPECT_FLOAT_EQ(VertexX(spSmall, 3), 4.0f);
}

TEST(GeomMorpher, SlotsByTargetName)
{
    NiGeomMorpherControllerPtr sp = new NiGeomMorpherController(MorphTargets(3, 1, false));
    struct Case
    {
        const char* m_pcName;
        unsigned short m_usExpected;
    };
    const Case akCases[] = {{"t0", 0}, {"t2", 2}, {"T2", 0xFFFF}, {"missing", 0xFFFF}, {nullptr, 0xFFFF}};
    for (const Case& k : akCases)
        EXPECT_EQ(sp->GetInterpolatorIndex(k.m_pcName), k.m_usExpected) << (k.m_pcName ? k.m_pcName : "(null)");
    EXPECT_EQ(sp->GetInterpolatorCount(), 3);
    EXPECT_STREQ(sp->GetInterpolatorID(1), "t1");
    EXPECT_EQ(sp->GetInterpolatorID(3), nullptr);
    EXPECT_EQ(sp->GetInterpolator(3), nullptr);
    sp->SetInterpolator(new NiFloatInterpolator(1.0f), 3); // out of range: nothing happens

    // Without data there are no slots.
    NiGeomMorpherControllerPtr spEmpty = new NiGeomMorpherController;
    EXPECT_EQ(spEmpty->GetInterpolatorCount(), 0);
    EXPECT_EQ(spEmpty->GetInterpolatorIndex("t0"), 0xFFFF);
    NiInterpolatorPtr spPose = spEmpty->CreatePoseInterpolator(0);
    float f = -1.0f;
    ASSERT_TRUE(spPose->Update(0.0f, nullptr, f));
    EXPECT_EQ(f, 0.0f);
}

TEST(GeomMorpher, TargetMustBeGeometry)
{
    NiGeomMorpherControllerPtr sp = new NiGeomMorpherController(MorphTargets(1, 4, false));
    NiNodePtr spNode = new NiNode;
    sp->SetTarget(spNode);
    EXPECT_EQ(sp->GetTarget(), nullptr);
    EXPECT_EQ(spNode->GetControllers(), nullptr);
    EXPECT_EQ(sp->GetTargetVertices(), nullptr);
    NiTriShapePtr spShape = MorphShape();
    sp->SetTarget(spShape);
    EXPECT_EQ(sp->GetTarget(), static_cast<NiObjectNET*>(spShape));
    EXPECT_EQ(sp->GetTargetVertices(), spShape->GetModelData()->GetVertices());
    EXPECT_TRUE(sp->IsVertexController());
}

TEST(GeomMorpher, BoundCoversEveryTarget)
{
    NiTriShapePtr spShape = MorphShape();
    NiMorphDataPtr spData = new NiMorphData;
    spData->SetNumTargets(2, 1);
    spData->GetTargetVerts(0)[0] = NiPoint3(-10, 0, 0);
    spData->GetTargetVerts(1)[0] = NiPoint3(10, 0, 0);
    NiGeomMorpherControllerPtr sp = Morpher(spShape, spData);
    const NiBound& kBound = spShape->GetModelData()->GetBound();
    EXPECT_NEAR(kBound.GetCenter().x, 0.0f, 1e-4f);
    EXPECT_NEAR(kBound.GetRadius(), 10.0f, 1e-4f);

    sp->SetMorphData(new NiMorphData, true);
    EXPECT_EQ(spShape->GetModelData()->GetBound().GetRadius(), 0.0f);
    EXPECT_EQ(spShape->GetModelData()->GetBound().GetCenter(), NiPoint3(0, 0, 0));
}

class GeomMorpherTasks : public testing::Test
{
protected:
    void SetUp() override
    {
        m_kManager.SetRunning(true);
        NiParallelUpdateTaskManager::Install(&m_kManager);
        NiGeomMorpherController::SetUseTaskManager(true);
    }
    void TearDown() override
    {
        for (unsigned int uiValue : m_kManager.m_kValues)
            EXPECT_EQ(uiValue, 1u) << "the morph queue";
        NiGeomMorpherController::SetUseTaskManager(false);
        NiParallelUpdateTaskManager::Install(nullptr);
    }
    RecordingTaskManager m_kManager;
};

TEST_F(GeomMorpherTasks, MorphRunsAsATaskAndTheTaskIsRecycled)
{
    NiTriShapePtr spShape = MorphShape();
    NiGeomMorpherControllerPtr sp = Morpher(spShape, MorphTargets(1, 4, false));
    sp->SetInterpolator(new NiFloatInterpolator(2.0f), 0);
    unsigned int uiFree = NiGeomMorpherUpdateTask::GetFreeCount();
    sp->Update(1.0f);
    ASSERT_EQ(m_kManager.m_kTasks.size(), 1u);
    EXPECT_GE(NiGeomMorpherUpdateTask::GetPoolSize(), 8u);
    NiTask* pkTask = m_kManager.m_kTasks[0];
    EXPECT_TRUE(pkTask->DoTask());
    EXPECT_FLOAT_EQ(VertexX(spShape, 1), 4.0f);
    EXPECT_FALSE(sp->GetNeedsUpdate());
    // Back in the pool, holding nothing.
    EXPECT_EQ(static_cast<NiGeomMorpherUpdateTask*>(pkTask)->GetController(), nullptr);
    EXPECT_EQ(NiGeomMorpherUpdateTask::GetFreeCount(), uiFree == 0 ? NiGeomMorpherUpdateTask::GetPoolSize() : uiFree);
}

TEST_F(GeomMorpherTasks, RefusedOrUnsuitableMorphsWaitForTheDisplay)
{
    NiTriShapePtr spShape = MorphShape();
    NiGeomMorpherControllerPtr sp = Morpher(spShape, MorphTargets(1, 4, false));
    sp->SetInterpolator(new NiFloatInterpolator(2.0f), 0);

    m_kManager.m_bRefuse = true;
    sp->Update(1.0f);
    unsigned int uiFree = NiGeomMorpherUpdateTask::GetFreeCount();
    EXPECT_EQ(uiFree, NiGeomMorpherUpdateTask::GetPoolSize()); // the refused task came back
    m_kManager.m_bRefuse = false;

    // Geometry data shared with another geometry is morphed at display time only.
    NiTriShapePtr spSharing = new NiTriShape(static_cast<NiTriShapeData*>(spShape->GetModelData()));
    sp->Update(2.0f);
    EXPECT_TRUE(m_kManager.m_kTasks.empty());
    sp->OnPreDisplay();
    EXPECT_FLOAT_EQ(VertexX(spShape, 1), 4.0f);

    // A stopped manager is not used either.
    spSharing = nullptr;
    m_kManager.SetRunning(false);
    sp->Update(3.0f);
    EXPECT_TRUE(m_kManager.m_kTasks.empty());
}

// A 10.1.0.103 file: morph data whose targets carry float keys, and a morpher whose slots
// take them at link time.
NifBytes OldMorphFile()
{
    NifBytes kData;
    kData.U32(0);              // group
    kData.U32(2).U32(4).U8(1); // two targets of four vertices, relative
    kData.U32(0).U32(1);       // target 0: no keys (type linear)
    for (int v = 0; v < 4; v++)
        kData.F32(1).F32(1).F32(1);
    kData.U32(2).U32(1).F32(0).F32(0.5f).F32(10).F32(0.5f); // target 1: two linear keys of 0.5
    for (int v = 0; v < 4; v++)
        kData.F32(2).F32(0).F32(0);

    NifBytes kCtlr;
    kCtlr.U32(0);                                 // group
    kCtlr.U32(0xFFFFFFFF);                        // next controller
    kCtlr.U16(0x0C).F32(1).F32(0).F32(0).F32(10); // flags, frequency, phase, key range
    kCtlr.U32(0xFFFFFFFF);                        // target
    kCtlr.U16(0).U32(0).U8(0);                    // morpher flags, data link, always update

    NifBytes k;
    k.Header(NI_STREAM_VERSION(10, 1, 0, 103), 2);
    k.U16(2).Str("NiMorphData").Str("NiGeomMorpherController").U16(0).U16(1);
    k.U32(0); // groups
    k.Raw(std::string(kData.Data(), static_cast<size_t>(kData.Size())));
    k.Raw(std::string(kCtlr.Data(), static_cast<size_t>(kCtlr.Size())));
    k.U32(1).U32(1);
    return k;
}

TEST(GeomMorpher, OldFileTargetsBringTheirKeys)
{
    NifBytes k = OldMorphFile();
    NiStream kLoad;
    ASSERT_TRUE(kLoad.Load(k.Data(), k.Size())) << kLoad.GetLastErrorMessage();
    NiGeomMorpherController* pk = NiDynamicCast(NiGeomMorpherController, kLoad.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    NiMorphData* pkData = pk->GetMorphData();
    ASSERT_NE(pkData, nullptr);
    EXPECT_STREQ(pkData->GetTargetName(0), "MT 0");
    EXPECT_STREQ(pkData->GetTargetName(1), "MT 1");
    EXPECT_TRUE(pkData->GetRelativeTargets());
    EXPECT_EQ(pk->GetInterpolator(0), nullptr);
    // Equal keys collapse to a constant.
    NiFloatInterpolator* pkInterp = NiDynamicCast(NiFloatInterpolator, pk->GetInterpolator(1));
    ASSERT_NE(pkInterp, nullptr);
    EXPECT_EQ(pkInterp->GetData(), nullptr);
    EXPECT_FLOAT_EQ(pkInterp->GetPoseValue(), 0.5f);

    NiTriShapePtr spShape = MorphShape();
    pk->SetTarget(spShape);
    pk->Update(1.0f);
    pk->OnPreDisplay();
    EXPECT_FLOAT_EQ(VertexX(spShape, 0), 2.0f);
    EXPECT_FLOAT_EQ(spShape->GetModelData()->GetVertices()[0].y, 1.0f);
}

TEST(GeomMorpher, MalformedStreamsFailTheLoad)
{
    // Counts of targets and vertices beyond the file.
    for (uint32_t uiTargets : {2u, 0x10000000u})
    {
        NifBytes kRecord;
        kRecord.U32(uiTargets).U32(0x08000000).U8(0);
        NifBytes k;
        k.Header(V20_3_0_9, 1);
        k.U16(1).Str("NiMorphData").U16(0);
        k.U32(static_cast<uint32_t>(kRecord.Size()));
        k.U32(0).U32(0).U32(0);
        k.Raw(std::string(kRecord.Data(), static_cast<size_t>(kRecord.Size())));
        k.U32(1).U32(0);
        NiStream kLoad;
        EXPECT_FALSE(kLoad.Load(k.Data(), k.Size())) << uiTargets;
    }

    // A 10.2.0.0 file: one target with a weight of its own, and a morpher with one slot per
    // target, or with more slots than the data has targets.
    auto File = [](uint32_t uiSlots) {
        NifBytes kData;
        kData.U32(1).U32(1).U8(0); // one target of one vertex
        kData.U32(0).F32(0.75f);   // no name, weight
        kData.F32(1).F32(2).F32(3);
        NifBytes kCtlr;
        kCtlr.U32(0xFFFFFFFF).U16(0x0C).F32(1).F32(0).F32(0).F32(10).U32(0xFFFFFFFF);
        kCtlr.U16(0).U32(0).U8(0).U32(uiSlots);
        for (uint32_t i = 0; i < uiSlots; i++)
            kCtlr.U32(0xFFFFFFFF);
        NifBytes k;
        k.Header(NI_STREAM_VERSION(10, 2, 0, 0), 2);
        k.U16(2).Str("NiMorphData").Str("NiGeomMorpherController").U16(0).U16(1);
        k.U32(0); // groups
        k.Raw(std::string(kData.Data(), static_cast<size_t>(kData.Size())));
        k.Raw(std::string(kCtlr.Data(), static_cast<size_t>(kCtlr.Size())));
        k.U32(1).U32(1);
        return k;
    };
    for (uint32_t uiSlots : {1u, 2u, 0u})
    {
        NifBytes k = File(uiSlots);
        NiStream kLoad;
        bool bLoaded = kLoad.Load(k.Data(), k.Size());
        ASSERT_EQ(bLoaded, uiSlots == 1) << uiSlots << " slots: " << kLoad.GetLastErrorMessage();
        if (!bLoaded)
            continue;
        NiGeomMorpherController* pk = NiDynamicCast(NiGeomMorpherController, kLoad.GetObjectAt(0));
        ASSERT_NE(pk, nullptr);
        EXPECT_FLOAT_EQ(pk->GetWeight(0), 0.75f);
    }
}
// The old file joins the loader's fuzz corpus (run on purpose, see AnimationFuzzSeeds).
TEST(AnimationFuzzSeeds, DISABLED_WriteOldMorphSeed)
{
    NifBytes k = OldMorphFile();
    WriteAnimationFuzzSeed("seed-anim-old-morph.nif", k.Data(), k.Size());
}
} // namespace
