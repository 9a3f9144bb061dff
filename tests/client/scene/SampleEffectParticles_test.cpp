// The sample particle effects as the game shows them: a row of the sample effect table played on
// a master through the world, its model read from the effect folder the sample data is written
// to, sparks that are born, spread out and are all gone when the effect ends.
#include "NameNumberTestSupport.h"
#include "SceneTestSupport.h"
#include "support/TempDir.h"

#include "client/game/GameInfo.h"
#include "client/objects/EffectObject.h"
#include "client/scene/MeshEffect.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "datagen/SampleEffects.h"
#include "datagen/SampleParticles.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/particle/NiParticleLibrary.h"
#include "engine/particle/NiParticleSystem.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
void SampleEffectSystems(NiAVObject* object, std::vector<NiParticleSystem*>& systems)
{
    if (auto* psys = NiDynamicCast(NiParticleSystem, object))
        systems.push_back(psys);
    if (auto* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); i++)
            SampleEffectSystems(node->GetAt(i), systems);
}

struct SSampleEffectParticles
{
    unsigned int live = 0;
    float spread = 0.0f; // the largest distance of a particle from the effect's root, world units
};

SSampleEffectParticles SampleEffectCount(NiNode* root)
{
    std::vector<NiParticleSystem*> systems;
    SampleEffectSystems(root, systems);
    SSampleEffectParticles result;
    for (NiParticleSystem* psys : systems)
    {
        NiPSysData* data = psys->GetPSysData();
        if (!data)
            continue;
        result.live += data->GetNumParticles();
        for (unsigned int i = 0; i < data->GetNumParticles(); i++)
        {
            const NiPoint3 world = psys->GetWorldTransform() * data->GetVertices()[i];
            result.spread = std::max(result.spread, (world - root->GetWorldTranslate()).Length());
        }
    }
    return result;
}

class SampleEffectParticlesTest : public SceneTest
{
protected:
    void SetUp() override
    {
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiAnimationLibraryStartup();
            NiParticleLibraryStartup();
            NiStartUpEngine();
        }
        SceneTest::SetUp();
        // The sample data as the build writes it beside the program, over the sample table.
        std::ifstream in(KESTRAVA_SOURCE_DIR "/data/xmls/effectInfo.xml", std::ios::binary);
        std::stringstream table;
        table << in.rdbuf();
        m_dir.Write("xmls/effectInfo.xml", table.str());
        std::string error;
        ASSERT_GT(datagen::WriteSampleParticles(m_dir.Path().string()), 0);
        ASSERT_GT(datagen::WriteSampleEffects(m_dir.Path().string(), m_dir.File("xmls/effectInfo.xml"), error), 0)
            << error;
        std::string saved;
        m_savedDataPath = CDataPath::GetDataPath("", saved);
        CDataPath::GetModelPath("", m_savedModelPath);
        CDataPath::GetEffectPath("", m_savedEffectPath);
        const std::string root = m_dir.Path().string() + "/";
        // The folders the program sets.
        CDataPath::SetDataPath(root.c_str());
        CDataPath::SetModelPath((root + "models/").c_str());
        CDataPath::SetEffectPath((root + "models/eff/").c_str());
        CGameInfo::Create();
        CGameWorld::Create();
        CMeshEffect::CreateDefaultLights();
        m_master = std::make_unique<CTestMaster>();
        m_scene = new CRecordingSceneObject;
        NiTransform start;
        start.MakeIdentity();
        m_scene->InitSceneObject(start, 0, 0, false);
        m_scene->SetGameObject(m_master.get());
        m_master->SetSceneObject(m_scene);
        NiNodePtr bone = new NiNode;
        bone->SetName("Bip01");
        bone->SetTranslate(NiPoint3(0, 0, 7.5f));
        m_scene->GetDynamicModelRootNode()->AttachChild(bone);
        m_scene->GetDynamicModelRootNode()->Update(0.0f);
        m_master->SetHeight(15.0f);
        TakeReports();
    }
    void TearDown() override
    {
        if (CGameWorld::Exists())
            CGameWorld::Get()->DeleteAllGameObjects();
        CGameWorld::Destroy();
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

    TempDir m_dir;
    std::string m_savedDataPath, m_savedModelPath, m_savedEffectPath;
    std::unique_ptr<CTestMaster> m_master;
    CRecordingSceneObject* m_scene = nullptr;
    bool m_bEngineStarted = false;
};

// Frames of 1/30 s, as the world updates its effects. Sparks of the hit effects and the cast's
// glow appear within a few frames, spread wider than a point at the size the characters stand
// at, and the hits' sparks are gone once the effect has lived its time; the effect then ends.
TEST_F(SampleEffectParticlesTest, EffectsOfTheTableShowParticlesThatSpreadAndDie)
{
    struct Case
    {
        int32_t effectId;
        const char* name;
        float minSpread; // world units; a character stands 15 tall
        bool diesOut;    // the emitter stops early enough for every spark to die in the effect's life
    };
    const Case cases[] = {
        {701, "hit_normal", 5.0f, true},
        {702, "hit_critical", 5.0f, true},
        {601, "skill_cast", 5.0f, false},
    };
    const float kFrame = 1.0f / 30.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMeshEffect* effect = CGameWorld::Get()->CreateAttachedEffect(m_master.get(), c.effectId, 1, 1.0f);
        ASSERT_NE(effect, nullptr);
        NiNodePtr root = effect->GetModelRoot();
        ASSERT_NE(root, nullptr);
        EXPECT_STREQ(root->GetName(), c.name);
        ASSERT_GT(effect->GetEndTime(), 0.0f);

        unsigned int most = 0;
        float spread = 0.0f;
        bool ended = false;
        float time = 0.0f;
        for (int frame = 0; frame < 300 && !ended; frame++)
        {
            time += kFrame;
            ended = effect->Update(kFrame, time);
            if (frame == 5)
            {
                EXPECT_GT(SampleEffectCount(root).live, 0u) << "sparks within the first frames";
            }
            const SSampleEffectParticles now = SampleEffectCount(root);
            most = std::max(most, now.live);
            spread = std::max(spread, now.spread);
        }
        EXPECT_TRUE(ended) << "a one-shot effect ends";
        EXPECT_GT(most, 4u);
        EXPECT_GT(spread, c.minSpread) << "the sparks fly apart at the characters' size";
        if (c.diesOut)
        {
            EXPECT_EQ(SampleEffectCount(root).live, 0u) << "every spark has died when the effect ends";
        }
        CGameWorld::Get()->DeleteAllGameObjects();
    }
    EXPECT_TRUE(TakeReports().empty());
}
} // namespace
