// The sample particle effects: written by the engine's own NIF writer, read back with their
// modifiers and controllers, and each emits particles on a fixed clock.
#include "datagen/SampleParticles.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiZBufferProperty.h"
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
// Starts the engine once for the whole suite, has the generator write its particle files into a
// temporary folder and loads each one back through NiStream. For each file the test walks down to
// the first particle system, finds one modifier by name and checks its class, then steps the scene
// through a quarter of a second and expects live particles. Point systems also have their render
// properties checked; mesh systems skip that part. The libraries are started before the engine
// itself.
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

// Depth-first search: the object itself if it is a particle system, else the first one found below
// its children in index order, else null. An effect with several systems is judged by its first
// one, so the modifier named in a test row must sit on that system.
NiParticleSystem* FirstSystem(NiAVObject* pkObject)
{
    if (NiParticleSystem* pk = NiDynamicCast(NiParticleSystem, pkObject))
        return pk;
    NiNode* pkNode = NiDynamicCast(NiNode, pkObject);
    // pkNode is part of the loop condition, so an object that is neither a system nor a node skips
    // the loop and ends at the null return.
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); i++)
        if (NiParticleSystem* pk = FirstSystem(pkNode->GetAt(i)))
            return pk;
    return nullptr;
}

// A point system's look as loaded: the soft spot as its base map, its colours as unlit light,
// added to the frame by their alpha, depth tested but never written.
void ExpectSparkLook(NiParticleSystem* pkSystem)
{
    // The type constant passed in picks the property, which is why a static_cast is enough after
    // it. A failing ASSERT leaves this function alone; the calling test goes on with its own
    // checks.
    auto* pkTexturing = static_cast<NiTexturingProperty*>(pkSystem->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(pkTexturing, nullptr);
    auto* pkTexture = NiDynamicCast(NiSourceTexture, pkTexturing->GetBaseTexture());
    ASSERT_NE(pkTexture, nullptr);
    EXPECT_STREQ(pkTexture->GetFilename(), datagen::SampleParticleTextureFile());
    EXPECT_EQ(pkTexturing->GetApplyMode(), NiTexturingProperty::APPLY_MODULATE);
    auto* pkColors = static_cast<NiVertexColorProperty*>(pkSystem->GetProperty(NiProperty::VERTEX_COLOR));
    ASSERT_NE(pkColors, nullptr);
    EXPECT_EQ(pkColors->GetSourceMode(), NiVertexColorProperty::SOURCE_EMISSIVE);
    EXPECT_EQ(pkColors->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);
    auto* pkAlpha = static_cast<NiAlphaProperty*>(pkSystem->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    EXPECT_EQ(pkAlpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
    // With a destination factor of one the blend can only add, so overlapping sparks give the same
    // sum in whatever order they are drawn.
    EXPECT_EQ(pkAlpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_ONE);
    auto* pkDepth = static_cast<NiZBufferProperty*>(pkSystem->GetProperty(NiProperty::ZBUFFER));
    ASSERT_NE(pkDepth, nullptr);
    EXPECT_TRUE(pkDepth->GetZBufferTest());
    EXPECT_FALSE(pkDepth->GetZBufferWrite());
}

TEST_F(SampleParticles, AreWrittenReadBackAndEmit)
{
    // The effects and their texture, where the game finds textures.
    ASSERT_EQ(datagen::WriteSampleParticles(m_dir.Path().string()),
              static_cast<int>(datagen::SampleParticleFiles().size()) + 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(m_dir.Path() / "textures" / datagen::SampleParticleTextureFile()));
    struct Case
    {
        const char* file;
        // Name of the modifier looked up in the first system; kind is the class name its RTTI must
        // report.
        const char* modifier;
        const char* kind;
        // Whether the system must be a NiMeshParticleSystem; the spark look is checked where this
        // is false.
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
    // Ties the table to the generator's list: with six rows here, a seventh effect fails until it
    // gets a row of its own.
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
        // The root carries the file's name without folder and extension, so effect/hit_normal.nif
        // must give hit_normal.
        EXPECT_STREQ(pkRoot->GetName(), std::filesystem::path(c.file).stem().string().c_str());
        NiParticleSystem* pkSystem = FirstSystem(pkRoot);
        ASSERT_NE(pkSystem, nullptr);
        NiPSysModifier* pkModifier = pkSystem->GetModifierByName(NiFixedString(c.modifier));
        ASSERT_NE(pkModifier, nullptr);
        EXPECT_STREQ(pkModifier->GetRTTI()->GetName(), c.kind);
        EXPECT_EQ(NiIsKindOf(NiMeshParticleSystem, pkSystem), c.mesh);
        if (!c.mesh)
            ExpectSparkLook(pkSystem);
        // Nine updates from 0 to 0.25 seconds. The step is 1/32, which a float holds exactly, so
        // the times carry no rounding.
        for (int i = 0; i <= 8; i++)
            pkRoot->Update(0.03125f * static_cast<float>(i));
        EXPECT_GT(pkSystem->GetPSysData()->GetNumParticles(), 0u) << "the effect emits";
        // Of the rows above, heal_light.nif is the one that names a mesh emitter; for the others
        // the cast gives null and the block is skipped.
        if (auto* pkMesh = NiDynamicCast(NiPSysMeshEmitter, pkModifier))
        {
            ASSERT_EQ(pkMesh->GetGeometryEmitterCount(), 1u);
            EXPECT_NE(pkMesh->GetSkinnedEmitterData(0)->m_spPartition, nullptr) << "emits from the skinned body";
        }
    }
}
} // namespace
