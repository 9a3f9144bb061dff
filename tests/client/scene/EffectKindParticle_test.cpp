// The particle motion: the mesh particle system it builds under the effect's node, the warm-up
// that shows particles at once, the emitter box following the master and the model cloned as
// the particle mesh.
#include "SceneTestSupport.h"

#include "client/scene/EffectKind.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiTriShape.h"
#include "engine/particle/NiParticleLibrary.h"
#include "engine/particle/NiPSysEmitter.h"
#include "engine/particle/NiPSysEmitterCtlr.h"
#include "engine/particle/NiPSysLifeCycleModifiers.h"
#include "engine/particle/NiPSysModifierCtlr.h"
#include "engine/particle/NiPSysQueries.h"
#include "engine/particle/NiParticleSystem.h"

#include <cfloat>
#include <memory>
#include <string>

namespace
{
// Builds the smallest shape the tests need as the model's content. The points are (0,0,0), (1,0,0)
// and (2,0,0), which lie on one line; that is enough because the tests look at the shape's type
// and place in the tree, never at its surface. Both arrays come from the engine's allocator
// because the shape takes them over and frees them itself.
NiTriShape* ParticleTestTriangle()
{
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3));
    for (unsigned short i = 0; i < 3; i++)
    {
        points[i] = NiPoint3(static_cast<float>(i), 0, 0);
        indices[i] = i;
    }
    return new NiTriShape(3, points, nullptr, nullptr, nullptr, 0, 0, 1, indices);
}

class EffectKindParticleTest : public SceneTest
{
protected:
    // Looks only at the root's direct children and returns the first mesh particle system, or null
    // when there is none, so callers assert on the result before using it.
    NiMeshParticleSystem* System() const
    {
        for (unsigned int i = 0; i < m_root->GetArrayCount(); i++)
            if (auto* psys = NiDynamicCast(NiMeshParticleSystem, m_root->GetAt(i)))
                return psys;
        return nullptr;
    }

    // Starts the engine only when nobody has yet, with the libraries ahead of NiStartUpEngine. The
    // nodes are engine objects, so they are created after that.
    void SetUp() override
    {
        // The emitter switch's keys need the animation library's key types.
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiAnimationLibraryStartup();
            NiParticleLibraryStartup();
            NiStartUpEngine();
        }
        SceneTest::SetUp();
        m_root = new NiNode;
        m_model = new NiNode;
        m_particle = std::make_unique<CEffectKindParticle>();
    }
    // The motion and both nodes are released here, not left to the fixture's destructor, which
    // runs after TearDown and would delete engine objects once the engine is down.
    void TearDown() override
    {
        m_particle.reset();
        m_root = nullptr;
        m_model = nullptr;
        SceneTest::TearDown();
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }

    NiNodePtr m_root;
    NiNodePtr m_model;
    std::unique_ptr<CEffectKindParticle> m_particle;
    // True when the engine was already running before SetUp; TearDown then leaves it running for
    // whoever started it.
    bool m_bEngineStarted = false;
};

TEST_F(EffectKindParticleTest, TheSystemIsBuiltWarmAndFollowsTheMaster)
{
    m_model->AttachChild(ParticleTestTriangle());
    // The model is never attached to the root, so both children counted below come from Init.
    m_particle->Init(m_root, m_model, NiPoint3(1, 2, 3), NiPoint3(0, 0, 0), 0.0f, 1.0f, 1.0f, false, 0);
    NiMeshParticleSystem* psys = System();
    ASSERT_NE(psys, nullptr);
    EXPECT_EQ(m_root->GetArrayCount(), 2u);
    EXPECT_EQ(psys->GetScale(), 10.0f);
    EXPECT_TRUE(psys->GetWorldSpace());
    for (const char* name : {"Bound Update", "Position", "Mesh Update", "Rotation", "Box Emitter", "Spawn", "Age/Death",
                             "Grow/Fade", "Gravity"})
        EXPECT_NE(psys->GetModifierByName(NiFixedString(name)), nullptr) << name;
    auto* box = NiDynamicCast(NiPSysBoxEmitter, psys->GetModifierByName(NiFixedString("Box Emitter")));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetEmitterWidth(), 500.0f);
    EXPECT_EQ(box->GetEmitterHeight(), 600.0f);
    EXPECT_EQ(box->GetEmitterDepth(), 200.0f);

    // The emitters start two seconds before the effect: it is shown with particles already.
    float start = FLT_MAX;
    // The function lowers the value passed in, so starting from FLT_MAX lets the first start time
    // found replace it.
    GetEmitterStartTime(m_root, start);
    EXPECT_FLOAT_EQ(start, -2.0f);
    // Update has not been called yet, so these particles can only come from the warm-up inside
    // Init.
    EXPECT_GT(psys->GetPSysData()->GetNumParticles(), 100u);
    EXPECT_LE(psys->GetPSysData()->GetNumParticles(), CEffectKindParticle::PARTICLE_MAX_COUNT);

    // The particle mesh is a clone of the model.
    auto* meshes = NiDynamicCast(NiPSysMeshUpdateModifier, psys->GetModifierByName(NiFixedString("Mesh Update")));
    ASSERT_NE(meshes, nullptr);
    ASSERT_NE(meshes->GetMeshAt(0), nullptr);
    // A different address shows that the model itself is not used; the child checks below show
    // that the clone is deep and brings the triangle along.
    EXPECT_NE(meshes->GetMeshAt(0), static_cast<NiAVObject*>(m_model));
    auto* mesh = NiDynamicCast(NiNode, meshes->GetMeshAt(0));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetArrayCount(), 1u);
    EXPECT_TRUE(NiIsKindOf(NiTriShape, mesh->GetAt(0)));

    ASSERT_NE(m_particle->GetEmitterNode(), nullptr);
    EXPECT_EQ(m_particle->GetEmitterNode()->GetTranslate(), NiPoint3(1, 2, 3));
    // The new master position has to reach the emitter node within this same call, replacing the
    // (1, 2, 3) given to Init.
    EXPECT_TRUE(m_particle->Update(0.5f, NiPoint3(7, 8, 9), NiPoint3(0, 0, 0), NiMatrix3::IDENTITY));
    EXPECT_EQ(m_particle->GetEmitterNode()->GetTranslate(), NiPoint3(7, 8, 9));
}

TEST_F(EffectKindParticleTest, StartTimesAreTakenFromEveryParticleSystemBelow)
{
    float start = 5.0f;
    // A null node is accepted and, like a root without children, leaves the caller's value alone.
    GetEmitterStartTime(nullptr, start);
    GetEmitterStartTime(m_root, start);
    EXPECT_EQ(start, 5.0f) << "no emitter controllers, unchanged";
    NiNodePtr inner = new NiNode;
    m_root->AttachChild(inner);
    // Both systems hang under an inner node, so the search has to descend below the root's own
    // children. From 5.0 the value drops to the lowest start: min(5.0, -1.5, -4.0) = -4.0.
    for (float begin : {-1.5f, -4.0f})
    {
        NiParticleSystem* psys = new NiMeshParticleSystem(4, false, false, true);
        NiPSysEmitterCtlr* ctlr = new NiPSysEmitterCtlr(NiFixedString("none"));
        ctlr->SetBeginKeyTime(begin);
        // SetTarget also puts the controller on the system's controller list, which keeps it alive
        // and lets the search find it.
        ctlr->SetTarget(psys);
        inner->AttachChild(psys);
    }
    GetEmitterStartTime(m_root, start);
    EXPECT_EQ(start, -4.0f);
    // A system whose gravity changes from before its emitter starts: its particles are warmed up
    // from the earlier of the two (the emitters' alone were once taken).
    NiParticleSystem* psys = new NiMeshParticleSystem(4, false, false, true);
    NiPSysEmitterCtlr* emitter = new NiPSysEmitterCtlr(NiFixedString("none"));
    emitter->SetBeginKeyTime(-1.0f);
    emitter->SetTarget(psys);
    NiPSysGravityStrengthCtlr* gravity = new NiPSysGravityStrengthCtlr(NiFixedString("none"));
    gravity->SetBeginKeyTime(-6.0f);
    gravity->SetTarget(psys);
    inner->AttachChild(psys);
    // The value still holds -4.0 from the call above. The new emitter's -1.0 cannot lower it, so a
    // result of -6.0 can only come from the gravity controller.
    GetEmitterStartTime(m_root, start);
    EXPECT_EQ(start, -6.0f);
}
} // namespace
