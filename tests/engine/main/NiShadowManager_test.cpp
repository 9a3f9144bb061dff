// Lights that cast shadow maps: which lights of a geometry's descriptor sample their maps, the
// technique a pass takes from the shadow manager, the manager's device gate and the light's
// shadow-casting form while its generator is active.
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiMaterialDescriptor.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiShadowManager.h"
#include "engine/main/NiSpotLight.h"
#include "engine/main/NiStandardMaterial.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "support/EngineArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using MatDesc = NiStandardMaterialDescriptor;
using PixDesc = NiStandardPixelProgramDescriptor;

// Installs a manager for one case and takes it away again.
struct ShadowsFixture : ::testing::Test
{
    // The techniques go into slots 0 and 2 with identifiers 3 and 9, and slot 1 stays empty. Slot
    // numbers and identifiers never coincide, so a test can tell which of the two a field holds.
    ShadowsFixture()
        : m_kTechnique(NiFixedString("Default"), "ShadowMap", "ShadowCubeMap", "SpotShadowMap", false),
          m_kHigher(NiFixedString("Filtered"), "PCFShadowMap", "ShadowCubeMap", "SpotPCFShadowMap", false)
    {
        m_kTechnique.SetTechniqueID(3);
        m_kHigher.SetTechniqueID(9);
        m_kManager.SetActiveShadowTechnique(0, &m_kTechnique);
        m_kManager.SetActiveShadowTechnique(2, &m_kHigher);
        m_kManager.SetActive(true);
        NiShadowManager::SetShadowManager(&m_kManager);
    }
    // The body runs before the members are destroyed, so the global pointer is cleared while
    // m_kManager still exists and never dangles between tests.
    ~ShadowsFixture() override { NiShadowManager::SetShadowManager(nullptr); }

    // A directional light with an active generator over one shadow map, sampled with a technique.
    NiShadowGenerator* ShadowLight(NiDynamicEffect* pkLight, NiShadowTechnique* pkTechnique)
    {
        // The generator is returned as a raw pointer after being handed to the manager. Callers
        // borrow it and rely on the manager's list to keep it alive.
        NiShadowGenerator* pkGenerator = new NiShadowGenerator(pkLight);
        pkGenerator->AddShadowMap(new NiShadowMap);
        pkGenerator->SetShadowTechnique(pkTechnique);
        pkGenerator->SetActive(true);
        m_kManager.AddShadowGenerator(pkGenerator);
        return pkGenerator;
    }

    // Members are destroyed in reverse order, so the manager, declared last, goes before the
    // techniques it refers to. Moving it above them would reverse that.
    NiShadowTechnique m_kTechnique;
    NiShadowTechnique m_kHigher;
    NiShadowManager m_kManager;
};

NiTriShape* OneTriangle()
{
    // Nothing owns the new shape yet; the caller has to attach it to a node or hold it in a smart
    // pointer.
    return new NiTriShape(new NiTriShapeData(3, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr,
                                             nullptr, nullptr, 0, 0, 1, EngineArray<unsigned short>({0, 1, 2})));
}
} // namespace

TEST_F(ShadowsFixture, ALightSamplesItsShadowMapOnlyThroughAnActiveGeneratorOfAnActiveManager)
{
    // Each value breaks exactly one of the conditions for sampling a shadow map, and NONE leaves
    // them all met.
    enum Change
    {
        NONE,
        NO_MANAGER,
        MANAGER_OFF,
        GENERATOR_OFF,
        RECEIVER_EXCLUDED,
        PARENT_EXCLUDED,
        NO_MAP,
        NO_TECHNIQUE,
    };
    const struct
    {
        const char* pcName;
        Change eChange;
        bool bShadowed;
    } akCases[] = {
        {"everything in place", NONE, true},
        {"no shadow manager", NO_MANAGER, false},
        {"manager inactive", MANAGER_OFF, false},
        {"generator inactive", GENERATOR_OFF, false},
        {"the geometry is an unaffected receiver", RECEIVER_EXCLUDED, false},
        {"its parent is an unaffected receiver", PARENT_EXCLUDED, false},
        {"the generator has no shadow map", NO_MAP, false},
        {"the generator has no technique", NO_TECHNIQUE, false},
    };
    for (const auto& c : akCases)
    {
        SCOPED_TRACE(c.pcName);
        NiNodePtr spRoot = new NiNode;
        NiTriShape* pkShape = OneTriangle();
        // The shape needs a parent so that the row excluding the parent can show that exclusion
        // reaches down to its children. Attaching it also gives it an owner.
        spRoot->AttachChild(pkShape);
        // This light has no generator and is added first as light 0. The shadow light is then
        // light 1, which keeps its bit distinct from a plain count.
        NiPointLightPtr spPlain = new NiPointLight;
        NiDirectionalLightPtr spDir = new NiDirectionalLight;
        // The generator starts with everything in place, and the lines below take away only what
        // the row names.
        NiShadowGenerator* pkGenerator = ShadowLight(spDir, &m_kHigher);
        NiShadowManager::SetShadowManager(c.eChange == NO_MANAGER ? nullptr : &m_kManager);
        m_kManager.SetActive(c.eChange != MANAGER_OFF);
        pkGenerator->SetActive(c.eChange != GENERATOR_OFF);
        if (c.eChange == RECEIVER_EXCLUDED)
            pkGenerator->AttachUnaffectedReceiver(pkShape);
        if (c.eChange == PARENT_EXCLUDED)
            pkGenerator->AttachUnaffectedReceiver(spRoot);
        if (c.eChange == NO_MAP)
            pkGenerator->RemoveAllShadowMaps();
        if (c.eChange == NO_TECHNIQUE)
            pkGenerator->SetShadowTechnique(nullptr);

        MatDesc kDesc;
        EXPECT_TRUE(kDesc.AddLight(spPlain, 0, pkShape));
        EXPECT_TRUE(kDesc.AddLight(spDir, 1, pkShape));
        EXPECT_EQ(kDesc.Get(MatDesc::POINTLIGHTCOUNT), 1u);
        EXPECT_EQ(kDesc.Get(MatDesc::DIRLIGHTCOUNT), 1u);
        // The field is a mask with one bit per light: light 1 gives 1 << 1 = 2, and light 0 never
        // sets its bit.
        EXPECT_EQ(kDesc.Get(MatDesc::SHADOWMAPFORLIGHT), c.bShadowed ? 2u : 0u);
        // The value is the technique's slot in the manager, 2, and not its identifier 9. A
        // technique in slot 0 would read the same as no shadow at all, which is why the one in
        // slot 2 is used.
        EXPECT_EQ(kDesc.Get(MatDesc::SHADOWTECHNIQUE), c.bShadowed ? 2u : 0u);
        // The next row calls ShadowLight before it chooses its manager, so the manager is put back
        // here after the row that ran without one.
        NiShadowManager::SetShadowManager(&m_kManager);
    }
}

TEST_F(ShadowsFixture, TheDescriptorKeepsTheHighestTechniqueSlotOfItsLights)
{
    NiDirectionalLightPtr spFirst = new NiDirectionalLight;
    NiSpotLightPtr spSecond = new NiSpotLight;
    // The light added first uses slot 2 and the second slot 0, so simply keeping the last slot
    // would give 0 and fail.
    ShadowLight(spFirst, &m_kHigher);
    ShadowLight(spSecond, &m_kTechnique);
    MatDesc kDesc;
    // No geometry is passed, so there is no receiver to be excluded and both lights still count as
    // shadowed.
    EXPECT_TRUE(kDesc.AddLight(spFirst, 0, nullptr));
    EXPECT_TRUE(kDesc.AddLight(spSecond, 1, nullptr));
    // Both lights set their bits: 1 for light 0 and 2 for light 1 make 3.
    EXPECT_EQ(kDesc.Get(MatDesc::SHADOWMAPFORLIGHT), 3u);
    EXPECT_EQ(kDesc.Get(MatDesc::SHADOWTECHNIQUE), 2u) << "a lower slot does not replace a higher one";
}

TEST_F(ShadowsFixture, APassTakesTheIdentifierOfTheTechniqueInTheDescriptorsSlot)
{
    // Slot 2 leads to identifier 9 and slot 0 to identifier 3. An empty slot, an inactive manager
    // and a missing manager all give identifier 0.
    const struct
    {
        const char* pcName;
        bool bInstalled, bActive;
        unsigned int uiSlot;
        uint32_t uiTechnique;
    } akCases[] = {
        {"active manager, slot 2", true, true, 2, 9},
        {"active manager, slot 0", true, true, 0, 3},
        {"active manager, empty slot", true, true, 1, 0},
        {"inactive manager", true, false, 2, 0},
        {"no manager", false, true, 2, 0},
    };
    for (const auto& c : akCases)
    {
        SCOPED_TRACE(c.pcName);
        NiShadowManager::SetShadowManager(c.bInstalled ? &m_kManager : nullptr);
        m_kManager.SetActive(c.bActive);
        MatDesc kM;
        // The descriptor is filled by hand and not through AddLight, so its shadow bit is set even
        // in the rows where no manager could have granted it.
        kM.Set(MatDesc::APPLYMODE, 1);
        kM.Set(MatDesc::NORMAL, 1);
        kM.Set(MatDesc::DIRLIGHTCOUNT, 1);
        kM.SetShadowMapForLight(0, true);
        kM.Set(MatDesc::SHADOWTECHNIQUE, c.uiSlot);
        NiPointer<NiStandardMaterial> spMaterial = new NiStandardMaterial(nullptr, false);
        // The material writes into a caller-supplied array, so it is sized for the largest number
        // of passes before its data pointer is handed over.
        std::vector<NiFragmentMaterial::RenderPassDescriptor> kPasses(NiStandardMaterial::MAX_PASSES);
        unsigned int uiCount = 0;
        ASSERT_EQ(spMaterial->GenerateShaderDescArray(kM, kPasses.data(), NiStandardMaterial::MAX_PASSES, uiCount),
                  NiStandardMaterial::RC_SUCCESS);
        ASSERT_EQ(uiCount, 1u);
        const NiMaterialDescriptor& kPixel = kPasses[0].m_kPixelDesc;
        // The material descriptor carries a slot, while the pixel descriptor carries the
        // identifier found in that slot when the pass is generated.
        EXPECT_EQ(kPixel.GetField(PixDesc::GetFieldInfo(PixDesc::SHADOWTECHNIQUE)), c.uiTechnique);
        // The shadow bit passes through unchanged, even in the rows where no technique was found.
        EXPECT_EQ(kPixel.GetField(PixDesc::GetFieldInfo(PixDesc::SHADOWMAPFORLIGHT)), 1u);
    }
}

TEST_F(ShadowsFixture, TheManagerStaysOnOnlyForProgramsOfModelTwoOrBetterInBothStages)
{
    // Both major versions must be at least 2: vertex 3 with pixel 1 fails just as vertex 1 with
    // pixel 3 does.
    const struct
    {
        unsigned int uiVertexMajor, uiPixelMajor;
        bool bActive;
    } akCases[] = {{2, 2, true}, {3, 3, true}, {3, 1, false}, {1, 3, false}, {1, 1, false}};
    for (const auto& c : akCases)
    {
        SCOPED_TRACE(testing::Message() << "vs " << c.uiVertexMajor << ", ps " << c.uiPixelMajor);
        // A manager of its own is used per row, because a failed check empties it and would spoil
        // the fixture's for later rows.
        NiShadowManager kManager;
        kManager.SetActiveShadowTechnique(1, &m_kTechnique);
        NiDirectionalLightPtr spDir = new NiDirectionalLight;
        NiShadowGenerator* pkGenerator = new NiShadowGenerator(spDir);
        pkGenerator->SetActive(true);
        kManager.AddShadowGenerator(pkGenerator);
        // The return value equals the active state left behind. pkGenerator is not used after this
        // call, since a manager that drops its generators may have destroyed it.
        EXPECT_EQ(kManager.ValidateShaderVersions(c.uiVertexMajor, 0, c.uiPixelMajor, 0), c.bActive);
        EXPECT_EQ(kManager.GetActive(), c.bActive);
        // Turned off, it holds no technique and no generator, and the light casts no shadow.
        EXPECT_EQ(kManager.GetActiveShadowTechniqueInSlot(1) != nullptr, c.bActive);
        EXPECT_EQ(kManager.GetShadowGeneratorCount(), c.bActive ? 1u : 0u);
        // The light's type shows that dropping the generator also undid the change it had made to
        // the light.
        EXPECT_EQ(spDir->GetEffectType(), c.bActive ? NiDynamicEffect::SHADOWDIR_LIGHT : NiDynamicEffect::DIR_LIGHT);
    }
}

TEST(ShadowGenerator, AnActiveGeneratorTurnsItsLightIntoTheShadowCastingFormOfItsKind)
{
    const struct
    {
        const char* pcName;
        // Lambdas without captures convert to plain function pointers, so each row can make a
        // fresh light of its own class.
        NiDynamicEffect* (*pfnMake)();
        uint8_t ucPlain, ucShadow;
    } akCases[] = {
        {"point", []() -> NiDynamicEffect* { return new NiPointLight; }, NiDynamicEffect::POINT_LIGHT,
         NiDynamicEffect::SHADOWPOINT_LIGHT},
        {"directional", []() -> NiDynamicEffect* { return new NiDirectionalLight; }, NiDynamicEffect::DIR_LIGHT,
         NiDynamicEffect::SHADOWDIR_LIGHT},
        {"spot", []() -> NiDynamicEffect* { return new NiSpotLight; }, NiDynamicEffect::SPOT_LIGHT,
         NiDynamicEffect::SHADOWSPOT_LIGHT},
    };
    for (const auto& c : akCases)
    {
        SCOPED_TRACE(c.pcName);
        NiDynamicEffectPtr spLight = c.pfnMake();
        NiShadowGeneratorPtr spGenerator = new NiShadowGenerator(spLight);
        // Constructing the generator already links the light to it, but the light keeps its plain
        // type until the generator becomes active.
        EXPECT_EQ(spLight->GetShadowGenerator(), spGenerator);
        EXPECT_EQ(spLight->GetEffectType(), c.ucPlain);
        // The revision is read before activation so that the change of type can be seen to raise a
        // new one.
        const unsigned int uiRevision = spLight->GetRevisionID();
        spGenerator->SetActive(true);
        EXPECT_EQ(spLight->GetEffectType(), c.ucShadow);
        EXPECT_NE(spLight->GetRevisionID(), uiRevision) << "the device light is set again";
        // Activating twice must not change the type a second time; the shadow form stays as it is.
        spGenerator->SetActive(true);
        EXPECT_EQ(spLight->GetEffectType(), c.ucShadow);
        spGenerator->SetActive(false);
        EXPECT_EQ(spLight->GetEffectType(), c.ucPlain);
        // The generator going leaves the light plain and without one.
        spGenerator->SetActive(true);
        // This releases the last reference. The light's link to its generator does not keep it
        // alive, so the generator's end has to clear that link and restore the plain type.
        spGenerator = nullptr;
        EXPECT_EQ(spLight->GetShadowGenerator(), nullptr);
        EXPECT_EQ(spLight->GetEffectType(), c.ucPlain);
    }
    // A light going first leaves the generator without one.
    NiDirectionalLightPtr spDir = new NiDirectionalLight;
    NiShadowGeneratorPtr spGenerator = new NiShadowGenerator(spDir);
    // The link from generator to light is not an owning one either: the light goes away here and
    // the generator's pointer becomes null.
    spDir = nullptr;
    EXPECT_EQ(spGenerator->GetAssignedDynamicEffect(), nullptr);
    // There is no light left to change, so the check is simply that activation gets through
    // without one.
    spGenerator->SetActive(true);
}

TEST_F(ShadowsFixture, AResetLeavesEveryActiveGeneratorsMapsToBeDrawnAgain)
{
    NiDirectionalLightPtr spOn = new NiDirectionalLight;
    NiDirectionalLightPtr spOff = new NiDirectionalLight;
    NiShadowGenerator* pkOn = ShadowLight(spOn, &m_kTechnique);
    NiShadowGenerator* pkOff = ShadowLight(spOff, &m_kTechnique);
    // The generator stays in the manager's list when it is turned off, so the rebuild still meets
    // it and has to skip it.
    pkOff->SetActive(false);
    m_kManager.RebuildActiveShadowMaps();
    EXPECT_FALSE(pkOn->GetOwnedShadowMap(0)->GetContentsValid());
    // The untouched map still reads as valid, which shows that the false value above comes from
    // the rebuild and not from a map's initial state.
    EXPECT_TRUE(pkOff->GetOwnedShadowMap(0)->GetContentsValid());
}
