// Mesh effects over a small effect table of the test's own and effect models it writes: the
// fallback record, the attachment points on a master, the error model for a missing node, life
// by loop and by the stop messages, masters and targets that go away, the hidden master, the
// decal fade, trails, unknown motions, the controllers' frequency and end, the default lights,
// the messages of the release and the model given back for the next effect.
#include "NameNumberTestSupport.h"
#include "SceneTestSupport.h"
#include "support/TempDir.h"

#include "client/game/GameInfo.h"
#include "client/objects/EffectObject.h"
#include "client/objects/EntityMessages.h"
#include "client/render/SceneRenderServices.h"
#include "client/scene/MeshEffect.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiKeyData.h"
#include "engine/animation/NiPropertyControllers.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTimeController.h"
#include "engine/main/NiTriShape.h"
#include "engine/system/NiMemObject.h"
#include "platform/os/Log.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One row of the test's effect table.
std::string EffectRow(int id, const std::string& file, const std::string& node, int motion, bool loop = false,
                      const std::string& extra = "")
{
    return "<effect typeId='" + std::to_string(id) + "' name='e" + std::to_string(id) + "' fileName='" + file +
           "' sourcNode='" + node + "' loop='" + (loop ? "1" : "0") + "' rotLink='0' motion='" +
           std::to_string(motion) +
           "' offsetPos='0 0 0' rot='0 0 0 1' scale='1' Color_E='0 0 0' Color_D='0 0 0' scaleAuto='0' speed='5'" +
           " arg1='2' arg2='8' " + extra + "/>";
}

// A node named after the file holding one triangle.
NiNode* MeshEffectTestModel(const char* name)
{
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3));
    for (unsigned short i = 0; i < 3; i++)
    {
        points[i] = NiPoint3(static_cast<float>(i), static_cast<float>(i % 2), 0);
        indices[i] = i;
    }
    NiNode* root = new NiNode;
    root->SetName(name);
    root->AttachChild(new NiTriShape(3, points, nullptr, nullptr, nullptr, 0, 0, 1, indices));
    return root;
}

// A controller that only carries its key range.
class CRangeController : public NiTimeController
{
public:
    void Update(float) override {}
    bool IsTargetTypeValid(NiObjectNET*) const override { return true; }
};

class MeshEffectTest : public SceneTest
{
protected:
    void SetUp() override
    {
        // Colour keys need the animation library's key types.
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiAnimationLibraryStartup();
            NiStartUpEngine();
        }
        SceneTest::SetUp();
        std::string saved;
        m_savedDataPath = CDataPath::GetDataPath("", saved);
        CDataPath::GetModelPath("", m_savedModelPath);
        CDataPath::GetEffectPath("", m_savedEffectPath);
        const std::string root = m_dir.Path().string() + "/";
        m_dir.Write("xmls/effectInfo.xml", "<EffectInfo>" + EffectRow(7, "fallback.nif", "Scene Root", 0) +
                                               EffectRow(10, "spark.nif", "Scene Center", 0, true) +
                                               EffectRow(11, "spark.nif", "Scene Target", 0, true) +
                                               EffectRow(12, "spark.nif", "Bip01 R Hand", 0, true) +
                                               EffectRow(13, "spark.nif", "No Such Bone", 0, true) +
                                               EffectRow(14, "spark.nif", "Scene Root", 0, false) +
                                               EffectRow(15, "mark.dds", "Scene Root", 9, true) +
                                               EffectRow(16, "trail.dds", "Bip01 R Hand", 8, false) +
                                               EffectRow(17, "spark.nif", "Scene Root", 12, true) +
                                               EffectRow(18, "spark.nif", "Scene Root", 0, true, "freeRender='1'") +
                                               "</EffectInfo>");
        CDataPath::SetDataPath(root.c_str());
        CDataPath::SetModelPath(root.c_str());
        CDataPath::SetEffectPath((root + "eff/").c_str());
        SaveModel("eff/spark.nif", "spark");
        SaveModel("eff/fallback.nif", "fallback");
        SaveModel("error.nif", "error");
        CGameInfo::Create();
        CMeshEffect::CreateDefaultLights();
        m_master = std::make_unique<CTestMaster>();
        m_scene = new CRecordingSceneObject;
        NiTransform start;
        start.MakeIdentity();
        m_scene->InitSceneObject(start, 0, 0, false);
        m_scene->SetGameObject(m_master.get());
        m_master->SetSceneObject(m_scene);
        m_hand = new NiNode;
        m_hand->SetName("Bip01 R Hand");
        m_hand->SetTranslate(NiPoint3(1, 2, 3));
        m_scene->GetDynamicModelRootNode()->AttachChild(m_hand);
        m_scene->GetDynamicModelRootNode()->Update(0.0f);
        m_master->SetHeight(100.0f);
        m_master->m_position = NiPoint3(10, 20, 30);
        TakeReports();
    }
    void TearDown() override
    {
        m_effects.clear();
        m_hand = nullptr;
        m_master.reset();
        CMeshEffect::ReleaseDefaultLights();
        CEffectObject::ClearModelCache();
        CGameInfo::Destroy();
        CDataPath::SetDataPath(m_savedDataPath.c_str());
        CDataPath::SetModelPath(m_savedModelPath.c_str());
        CDataPath::SetEffectPath(m_savedEffectPath.c_str());
        SceneTest::TearDown();
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }
    void SaveModel(const std::string& file, const char* name)
    {
        std::filesystem::create_directories(std::filesystem::path(m_dir.File(file)).parent_path());
        NiStream stream;
        stream.InsertObject(MeshEffectTestModel(name));
        ASSERT_TRUE(stream.Save(m_dir.File(file).c_str()));
    }
    CMeshEffect& OnMaster(int32_t effId, int32_t key = 1)
    {
        m_effects.push_back(std::make_unique<CMeshEffect>());
        m_effects.back()->InitOnMaster(m_master.get(), effId, key, 44, 1.0f);
        return *m_effects.back();
    }
    static std::string ModelName(const CMeshEffect& effect)
    {
        NiNode* root = effect.GetModelRoot();
        return root && root->GetName() ? static_cast<const char*>(root->GetName()) : "(none)";
    }

    TempDir m_dir;
    std::string m_savedDataPath, m_savedModelPath, m_savedEffectPath;
    std::unique_ptr<CTestMaster> m_master;
    CRecordingSceneObject* m_scene = nullptr;
    NiNodePtr m_hand;
    std::vector<std::unique_ptr<CMeshEffect>> m_effects;
    bool m_bEngineStarted = false;
};

// A material colour animation of the keys given.
NiPosData* MeshEffectColorKeys(NiMaterialProperty* material, const std::vector<NiPoint3>& values)
{
    auto* keys = static_cast<NiAnimationKey::KeyPos*>(NiAnimationKey::NewKeys(
        NiAnimationKey::KEY_POSITION, NiAnimationKey::INTERP_LINEAR, static_cast<unsigned int>(values.size())));
    for (size_t i = 0; i < values.size(); i++)
        keys[i] = {static_cast<float>(i), values[i]};
    NiPosData* data = new NiPosData;
    data->SetKeys(keys, static_cast<unsigned int>(values.size()), NiAnimationKey::INTERP_LINEAR);
    NiMaterialColorController* controller = new NiMaterialColorController;
    controller->SetInterpolator(new NiPoint3Interpolator(data));
    controller->SetTarget(material);
    return data;
}

NiPoint3 MeshEffectKey(NiPosData* data, unsigned int i)
{
    return static_cast<NiAnimationKey::KeyPos*>(data->GetKeys())[i].m_kValue;
}

TEST_F(MeshEffectTest, AttachmentPointsOnAMaster)
{
    const struct
    {
        int32_t effId;
        const char* model;
        NiPoint3 position;
        int32_t motion;
    } cases[] = {
        {10, "spark", NiPoint3(10, 20, 30 + 47), 0}, // "Scene Center": raised by 100 / 2 - 3
        {11, "spark", NiPoint3(0, 0, 0), 0},         // "Scene Target" without a target
        {12, "spark", NiPoint3(1, 2, 3), 0},         // a node of the master's model
        {13, "error", NiPoint3(0, 0, 0), 0},         // a node the model lacks: the error model
        {999, "fallback", NiPoint3(10, 20, 30), 0},  // no such effect: effect 7
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.effId);
        CMeshEffect& effect = OnMaster(c.effId);
        EXPECT_EQ(ModelName(effect), c.model);
        ASSERT_NE(effect.GetModelRoot(), nullptr);
        const NiPoint3 at = effect.GetPosition();
        EXPECT_NEAR((at - c.position).Length(), 0.0f, 1e-4f);
        EXPECT_EQ(effect.GetBuiltMotion(), c.motion);
        EXPECT_EQ(effect.GetSoundId(), 44);
        EXPECT_EQ(effect.GetMasterHeight(), 100.0f);
        // Every effect model is lit by both default lights.
        for (int i = 0; i < 2; i++)
            EXPECT_TRUE(CMeshEffect::GetDefaultLight(i)->GetAffectedNodeList().FindPos(effect.GetModelRoot()));
    }
    EXPECT_TRUE(TakeReports().empty()) << "an unknown effect id is a debug line, not a box";
}

TEST_F(MeshEffectTest, LifeByLoopStopLoopAndMessage56)
{
    // A non-looping effect without animations ends at its first update.
    EXPECT_TRUE(OnMaster(14).Update(0.016f, 0.0f));

    CMeshEffect& looping = OnMaster(10, 5);
    for (int i = 0; i < 10; i++)
        EXPECT_FALSE(looping.Update(1.0f, 0.0f));
    looping.StopLoop(6, true);
    EXPECT_FALSE(looping.Update(1.0f, 0.0f)) << "another key";
    looping.StopLoop(5, false);
    EXPECT_TRUE(looping.Update(0.016f, 0.0f));

    CMeshEffect& forced = OnMaster(10, 5);
    forced.StopLoop(5, true);
    EXPECT_TRUE(forced.Update(0.016f, 0.0f));

    // Through the master's message 60, to every effect it keeps (as the world's makers attach them).
    CMeshEffect& viaMaster = OnMaster(10, 5);
    CMeshEffect& otherKey = OnMaster(10, 6);
    m_master->OnMessage(&viaMaster, ENTM_EFFECT_ATTACHED, 0, 0);
    m_master->OnMessage(&otherKey, ENTM_EFFECT_ATTACHED, 0, 0);
    m_master->OnMessage(nullptr, ENTM_STOP_EFFECTS, 5, 0);
    EXPECT_TRUE(viaMaster.Update(0.016f, 0.0f));
    EXPECT_FALSE(otherKey.Update(0.016f, 0.0f)) << "another key";
    m_master->OnMessage(&viaMaster, ENTM_EFFECT_DETACHED, 0, 0);
    m_master->OnMessage(&otherKey, ENTM_EFFECT_DETACHED, 0, 0);

    // The master goes: the effect ends at its next update even when looping.
    CMeshEffect& gone = OnMaster(10);
    gone.OnMessage(m_master.get(), ENTM_EFFECT_MASTER_GONE, 0, 0);
    EXPECT_EQ(gone.GetMaster(), nullptr);
    EXPECT_TRUE(gone.Update(0.016f, 0.0f));
    // From an entity that is neither master nor target: reported, and it still ends.
    CMeshEffect& stranger = OnMaster(10);
    CTestMaster other;
    stranger.OnMessage(&other, ENTM_EFFECT_MASTER_GONE, 0, 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"false"});
    EXPECT_TRUE(stranger.Update(0.016f, 0.0f));
}

TEST_F(MeshEffectTest, ATargetBoundEffectEndsWithItsTarget)
{
    CTestMaster target;
    CMeshEffect effect;
    effect.InitWithTarget(NiPoint3(5, 5, 5), &target, 10, 1, 1.0f);
    EXPECT_FALSE(effect.Update(0.016f, 0.0f));
    effect.OnMessage(&target, ENTM_EFFECT_MASTER_GONE, 0, 0);
    EXPECT_TRUE(effect.Update(0.016f, 0.0f));
    effect.Release();
    EXPECT_EQ(target.CountOf(ENTM_EFFECT_DETACHED), 0) << "a target that went is not told";
}

TEST_F(MeshEffectTest, HiddenWithItsMasterOnlyWithFreeRender)
{
    CRenderer renderer;
    CMeshEffect& free = OnMaster(18);
    CMeshEffect& plain = OnMaster(10);
    m_master->m_bInvisible = true;
    free.Render(&renderer);
    EXPECT_TRUE(renderer.GetSceneLists().billboardEffects.empty());
    plain.Render(&renderer);
    EXPECT_EQ(renderer.GetSceneLists().billboardEffects.size(), 1u);
    m_master->m_bInvisible = false;
    free.Render(&renderer);
    EXPECT_EQ(renderer.GetSceneLists().billboardEffects.size(), 2u);
}

TEST_F(MeshEffectTest, TheDecalFadesOverItsLife)
{
    CMeshEffect& effect = OnMaster(15);
    ASSERT_NE(effect.GetDecal(), nullptr);
    EXPECT_EQ(effect.GetDecal()->GetTextureName(), "mark.dds");
    EXPECT_FALSE(effect.Update(1.0f, 0.0f));
    EXPECT_NEAR(effect.GetDecal()->GetColor().a, 0.5f, 1e-5f);
    EXPECT_TRUE(effect.Update(1.0f, 0.0f));
}

TEST_F(MeshEffectTest, TrailsUnknownMotionsAndTheRelease)
{
    CMeshEffect& trail = OnMaster(16);
    auto* kind = dynamic_cast<CEffectKindTrail*>(trail.GetEffectKind());
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(kind->IsBuilt());
    EXPECT_EQ(kind->GetQuadCount(), 8u);
    EXPECT_FLOAT_EQ(trail.GetEndTime(), 2.2f);
    EXPECT_EQ(trail.GetTargetPos(), NiPoint3(1, 2, 0)) << "width, life, loop flag";
    EXPECT_FALSE(trail.Update(0.1f, 0.0f));

    static std::vector<std::string> lines;
    lines.clear();
    OsSetLogCapture([](OsLogLevel, const char* line) { lines.push_back(line); });
    CMeshEffect& unknown = OnMaster(17);
    OsSetLogCapture(nullptr);
    EXPECT_EQ(unknown.GetEffectKind(), nullptr);
    EXPECT_NEAR((unknown.GetPosition() - NiPoint3(10, 20, 30)).Length(), 0.0f, 1e-4f);
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_EQ(lines.size(), 1u);

    // Release tells the master: 55, then 193 with the sound id; the model goes back to wait for
    // the next effect, lit by the lights still (the next effect is lit by them).
    const size_t before = m_master->m_messages.size();
    const size_t sparesBefore = GetSpareEffectModelCount();
    NiNode* root = unknown.GetModelRoot();
    unknown.OnRemove();
    ASSERT_EQ(m_master->m_messages.size(), before + 2);
    EXPECT_EQ(m_master->m_messages[before].id, ENTM_EFFECT_DETACHED);
    EXPECT_EQ(m_master->m_messages[before + 1].id, ENTM_STOP_SOUND);
    EXPECT_EQ(GetSpareEffectModelCount(), sparesBefore + 1);
    EXPECT_TRUE(CMeshEffect::GetDefaultLight(0)->GetAffectedNodeList().FindPos(root));
    unknown.Release();
    EXPECT_EQ(m_master->m_messages.size(), before + 2) << "a second release finds nothing to do";
}

TEST_F(MeshEffectTest, ControllersTakeTheFrequencyAndGiveTheLife)
{
    NiNodePtr model = new NiNode;
    NiNode* child = new NiNode;
    model->AttachChild(child);
    const struct
    {
        NiObjectNET* target;
        float end;
    } controllers[] = {{model, 1.5f}, {child, 3.25f}};
    std::vector<CRangeController*> made;
    for (const auto& c : controllers)
    {
        CRangeController* controller = new CRangeController;
        controller->SetBeginKeyTime(0.0f);
        controller->SetEndKeyTime(c.end);
        controller->SetTarget(c.target);
        made.push_back(controller);
    }
    CMeshEffect effect;
    effect.SetControllersFrequency(model, 2.0f);
    EXPECT_FLOAT_EQ(effect.GetEndTime(), 3.25f);
    for (CRangeController* controller : made)
        EXPECT_FLOAT_EQ(controller->GetFrequency(), 2.0f);
}

TEST_F(MeshEffectTest, ColourOffsetsShiftTheFirstAndLaterAnimationsAndGoBack)
{
    NiNodePtr model = new NiNode;
    NiNode* part = new NiNode;
    model->AttachChild(part);
    NiMaterialProperty* material = new NiMaterialProperty;
    part->AttachProperty(material);
    // The later controller is made first: the newest controller heads the list.
    NiPosData* later = MeshEffectColorKeys(material, {NiPoint3(0, 0, 0), NiPoint3(0.5f, 0.5f, 0.5f)});
    NiPosData* first = MeshEffectColorKeys(material, {NiPoint3(0.2f, 0.3f, 0.4f), NiPoint3(0, 0, 0)});
    const NiPoint3 e(0.1f, 0.1f, 0.1f);
    const NiPoint3 d(-0.5f, 0.0f, 0.25f);
    CMeshEffect::ShiftMaterialColorKeys(model, e, d);
    EXPECT_EQ(MeshEffectKey(first, 0), NiPoint3(0.2f, 0.3f, 0.4f) + e);
    EXPECT_EQ(MeshEffectKey(first, 1), NiPoint3(0, 0, 0)) << "black keys stay";
    EXPECT_EQ(MeshEffectKey(later, 0), NiPoint3(0, 0, 0));
    EXPECT_EQ(MeshEffectKey(later, 1), NiPoint3(0.5f, 0.5f, 0.5f) + d);
    CMeshEffect::ShiftMaterialColorKeys(model, -e, -d);
    EXPECT_NEAR((MeshEffectKey(first, 0) - NiPoint3(0.2f, 0.3f, 0.4f)).Length(), 0.0f, 1e-6f);
    EXPECT_NEAR((MeshEffectKey(later, 1) - NiPoint3(0.5f, 0.5f, 0.5f)).Length(), 0.0f, 1e-6f);
    CMeshEffect::ShiftMaterialColorKeys(nullptr, e, d);
}

TEST_F(MeshEffectTest, AnEffectThatLeavesTheWorldGivesItsModelToTheNext)
{
    CMeshEffect& first = OnMaster(14);
    NiNode* root = first.GetModelRoot();
    ASSERT_NE(root, nullptr);
    const NiPoint3 start = root->GetWorldTranslate();
    m_master->m_position = NiPoint3(50, 60, 70);
    auto* shape = NiDynamicCast(NiGeometry, root->GetAt(0));
    ASSERT_NE(shape, nullptr);
    first.Update(0.5f, 0.0f); // a model without controllers: its life is over at once
    const NiDynamicEffectState* lit = shape->GetEffectState();
    first.OnRemove();
    EXPECT_EQ(first.GetModelRoot(), nullptr);
    EXPECT_EQ(GetSpareEffectModelCount(), 1u);
    // It waits lit by the default lights, once each.
    const auto timesListed = [&root](int light) {
        int count = 0;
        const auto& list = CMeshEffect::GetDefaultLight(light)->GetAffectedNodeList();
        for (NiTListIterator it = list.GetHeadPos(); it;)
            count += list.GetNext(it) == root ? 1 : 0;
        return count;
    };
    EXPECT_EQ(timesListed(0), 1);
    EXPECT_EQ(timesListed(1), 1);

    m_master->m_position = NiPoint3(10, 20, 30);
    CMeshEffect& second = OnMaster(14);
    EXPECT_EQ(second.GetModelRoot(), root);
    EXPECT_EQ(GetSpareEffectModelCount(), 0u);
    EXPECT_NEAR((root->GetWorldTranslate() - start).Length(), 0.0f, 1e-5f);
    // Lit by the default lights once, as a new model is; its shape holds the states a new
    // model's passes give (a property state and the two lights), the lights' pass not made again.
    EXPECT_EQ(timesListed(0), 1);
    EXPECT_EQ(timesListed(1), 1);
    ASSERT_NE(shape->GetEffectState(), nullptr);
    EXPECT_EQ(shape->GetEffectState()->GetLightList().GetSize(), 2u);
    EXPECT_EQ(shape->GetEffectState(), lit);
    EXPECT_NE(shape->GetPropertyState(), nullptr);

    // Given back with a light taken off while it waited: the next effect lights it again and
    // its pass hands the shape both lights.
    second.Update(0.5f, 0.0f);
    second.OnRemove();
    CMeshEffect::GetDefaultLight(0)->DetachAffectedNode(root);
    ASSERT_EQ(GetSpareEffectModelCount(), 1u);
    CMeshEffect& third = OnMaster(14);
    EXPECT_EQ(third.GetModelRoot(), root);
    EXPECT_EQ(timesListed(0), 1);
    EXPECT_EQ(timesListed(1), 1);
    EXPECT_EQ(shape->GetEffectState()->GetLightList().GetSize(), 2u);

    // Let go without leaving the world (its deletion on the unload thread): nothing given back,
    // and the lights let go of the model.
    m_effects.pop_back();
    EXPECT_EQ(GetSpareEffectModelCount(), 0u);
    EXPECT_EQ(timesListed(0), 0);
    EXPECT_EQ(timesListed(1), 0);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(MeshEffectTest, AModelLeftUnbuiltHoldsNoDefaultLight)
{
    // A model given back waits lit; an effect that does not light its model itself (no master to
    // build on) shows it as a fresh clone is, without the lights.
    CMeshEffect& first = OnMaster(14);
    NiNode* root = first.GetModelRoot();
    ASSERT_NE(root, nullptr);
    first.Update(0.5f, 0.0f);
    first.OnRemove();
    ASSERT_EQ(GetSpareEffectModelCount(), 1u);
    ASSERT_EQ(root->GetEffectList().GetSize(), 2u);
    m_effects.push_back(std::make_unique<CMeshEffect>());
    m_effects.back()->InitOnMaster(nullptr, 14, 1, 44, 1.0f);
    EXPECT_EQ(m_effects.back()->GetModelRoot(), root);
    EXPECT_EQ(root->GetEffectList().GetSize(), 0u);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(MeshEffectTest, TheDefaultLights)
{
    NiDirectionalLight* first = CMeshEffect::GetDefaultLight(0);
    NiDirectionalLight* second = CMeshEffect::GetDefaultLight(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(first->GetName(), "Default Light");
    EXPECT_EQ(first->GetRotate().GetCol(0), NiPoint3(0.44663f, 0.496292f, -0.744438f));
    EXPECT_EQ(second->GetRotate().GetCol(0), -first->GetRotate().GetCol(0));
    EXPECT_EQ(second->GetRotate().GetCol(2), first->GetRotate().GetCol(2));
    EXPECT_EQ(first->GetDiffuseColor(), NiColor(1, 1, 1));
    EXPECT_EQ(first->GetAmbientColor(), NiColor(0, 0, 0));
}

TEST_F(MeshEffectTest, TheWorldMakesEffectsAndTellsTheirMasters)
{
    CGameWorld::Create();
    CGameWorld* world = CGameWorld::Get();
    CMeshEffect* effect = world->CreateAttachedEffect(m_master.get(), 10, 3, 1.0f);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(m_master->CountOf(ENTM_EFFECT_ATTACHED), 1);
    EXPECT_EQ(effect->GetKey(), 3);
    EXPECT_EQ(world->CreateAttachedEffect(nullptr, 10, 3, 1.0f), nullptr);
    world->CreateEffectToPosition(14, 1, NiPoint3(0, 0, 0), NiPoint3(10, 0, 0), 1.0f);
    EXPECT_NE(world->CreateEffectWithTarget(10, 1, NiPoint3(0, 0, 0), m_master.get(), 1.0f), nullptr);
    EXPECT_EQ(m_master->CountOf(ENTM_EFFECT_ATTACHED), 2);
    world->DeleteAllGameObjects();
    CGameWorld::Destroy();
}
} // namespace
