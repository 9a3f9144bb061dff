// The sample particle effects: written by the engine's own NIF writer, read back with their
// modifiers and controllers, and each emits particles on a fixed clock.
#include "datagen/SampleParticles.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/particle/NiPSysMeshEmitter.h"
#include "engine/particle/NiParticleLibrary.h"
#include "engine/particle/NiParticleSystem.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
class SampleParticles : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiAnimationLibraryStartup();
        NiParticleLibraryStartup();
        NiStartUpEngine(nullptr);
    }
    static void TearDownTestSuite() { NiShutDownEngine(); }

    TempDir m_dir;
};

NiParticleSystem* FirstSystem(NiAVObject* pkObject)
{
    if (NiParticleSystem* pk = NiDynamicCast(NiParticleSystem, pkObject))
        return pk;
    NiNode* pkNode = NiDynamicCast(NiNode, pkObject);
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); i++)
        if (NiParticleSystem* pk = FirstSystem(pkNode->GetAt(i)))
            return pk;
    return nullptr;
}

TEST_F(SampleParticles, AreWrittenReadBackAndEmit)
{
    ASSERT_EQ(datagen::WriteSampleParticles(m_dir.Path().string()),
              static_cast<int>(datagen::SampleParticleFiles().size()));
    struct Case
    {
        const char* file;
        const char* modifier;
        const char* kind;
        bool mesh;
    };
    const Case kCases[] = {
        {"effect/hit_normal.nif", "sparks", "NiPSysBoxEmitter", false},
        {"effect/skill_cast.nif", "glow", "NiPSysSphereEmitter", false},
        {"effect/skill_cast_loop.nif", "swirl", "NiPSysVortexFieldModifier", false},
        {"effect/hit_critical.nif", "ground", "NiPSysColliderManager", false},
        {"effect/heal_light.nif", "body light", "NiPSysMeshEmitter", false},
        {"effect/buff_haste.nif", "meshes", "NiPSysMeshUpdateModifier", true},
    };
    ASSERT_EQ(datagen::SampleParticleFiles().size(), std::size(kCases));
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.file);
        NiStream kStream;
        // Where the game reads the effect table's files: below the effect folder.
        ASSERT_TRUE(kStream.Load(m_dir.File(std::string("models/eff/") + c.file).c_str()))
            << kStream.GetLastErrorMessage();
        NiNode* pkRoot = NiDynamicCast(NiNode, kStream.GetObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        EXPECT_STREQ(pkRoot->GetName(), std::filesystem::path(c.file).stem().string().c_str());
        NiParticleSystem* pkSystem = FirstSystem(pkRoot);
        ASSERT_NE(pkSystem, nullptr);
        NiPSysModifier* pkModifier = pkSystem->GetModifierByName(NiFixedString(c.modifier));
        ASSERT_NE(pkModifier, nullptr);
        EXPECT_STREQ(pkModifier->GetRTTI()->GetName(), c.kind);
        EXPECT_EQ(NiIsKindOf(NiMeshParticleSystem, pkSystem), c.mesh);
        for (int i = 0; i <= 8; i++)
            pkRoot->Update(0.03125f * static_cast<float>(i));
        EXPECT_GT(pkSystem->GetPSysData()->GetNumParticles(), 0u) << "the effect emits";
        if (auto* pkMesh = NiDynamicCast(NiPSysMeshEmitter, pkModifier))
        {
            ASSERT_EQ(pkMesh->GetGeometryEmitterCount(), 1u);
            EXPECT_NE(pkMesh->GetSkinnedEmitterData(0)->m_spPartition, nullptr) << "emits from the skinned body";
        }
    }
}
} // namespace
