// Emitters: the order of their random draws, what each draw sets, the emitter object's frame,
// full data, and the stream form including files before radius variation existed.
#include "ParticleTestSupport.h"
#include "engine/main/NifOneObject.h"
#include "engine/particle/NiPSysColliders.h"
#include "engine/particle/NiPSysEmitter.h"
#include "engine/particle/NiPSysFieldModifiers.h"
#include "engine/particle/NiPSysLifeCycleModifiers.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr uint32_t EMITTER_TEST_SEED = 12345;

struct EmitterRig
{
    NiNodePtr m_spRoot = new NiNode;
    NiNodePtr m_spEmitterObj = new NiNode;
    NiParticleSystemPtr m_spSystem;

    explicit EmitterRig(NiPSysEmitter* pkEmitter, unsigned short usMax = 8)
    {
        m_spSystem = new NiParticleSystem(new NiPSysData(usMax, true, false), false);
        m_spRoot->AttachChild(m_spSystem);
        m_spRoot->AttachChild(m_spEmitterObj);
        m_spSystem->AddModifier(pkEmitter);
        if (auto* pkVolume = NiDynamicCast(NiPSysVolumeEmitter, pkEmitter))
            pkVolume->SetEmitterObj(m_spEmitterObj);
    }
    NiPSysData* Data() const { return m_spSystem->GetPSysData(); }
};

NiPSysBoxEmitter* MakeBox(float fW, float fH, float fD)
{
    return new NiPSysBoxEmitter(NiFixedString("box"), nullptr, fW, fH, fD, 5.0f, 2.0f, 0.5f, 0.25f, 1.0f, 0.5f,
                                NiColorA(1, 0.5f, 0.25f, 1), 2.0f, 3.0f, 1.0f, 0.5f);
}

float Unit(int32_t i)
{
    return static_cast<float>(i) / 32767.0f;
}
float Sym(int32_t i)
{
    return 2.0f * static_cast<float>(i) / 32767.0f - 1.0f;
}

// The draws of the seeded sequence, in order.
std::vector<int32_t> Draws(unsigned int uiCount)
{
    NiSeedRandom(EMITTER_TEST_SEED);
    std::vector<int32_t> k;
    for (unsigned int i = 0; i < uiCount; i++)
        k.push_back(NiRandom15());
    NiSeedRandom(EMITTER_TEST_SEED);
    return k;
}

TEST(Emitter, DrawsLifeSpeedAnglesPositionThenRadius)
{
    EmitterRig kRig(MakeBox(4, 6, 8));
    kRig.m_spEmitterObj->SetTranslate(1, 2, 3);
    kRig.m_spRoot->Update(0.0f);
    const std::vector<int32_t> r = Draws(8);
    const float afAges[] = {0.25f};
    auto* pkEmitter = static_cast<NiPSysEmitter*>(kRig.m_spSystem->GetModifierAt(0));
    pkEmitter->EmitParticles(10.0f, 1, afAges);
    const int32_t iNext = NiRandom15();
    EXPECT_EQ(iNext, Draws(9)[8]) << "eight draws for one particle with radii";

    ASSERT_EQ(kRig.Data()->GetNumAddedParticles(), 1u);
    kRig.Data()->ResolveAddedParticles();
    const NiParticleInfo& k = kRig.Data()->GetParticleInfo()[0];
    const float fLife = 3.0f + (Unit(r[0]) - 0.5f) * 1.0f;
    const float fSpeed = 5.0f + (Unit(r[1]) - 0.5f) * 2.0f;
    const float fDecl = 0.5f + Sym(r[2]) * 0.25f;
    const float fPlanar = 1.0f + Sym(r[3]) * 0.5f;
    EXPECT_FLOAT_EQ(k.m_fLifeSpan, fLife);
    EXPECT_FLOAT_EQ(k.m_fAge, 0.25f);
    EXPECT_FLOAT_EQ(k.m_fLastUpdate, 9.75f);
    EXPECT_EQ(k.m_usGeneration, 0u);
    const NiPoint3 kVel(std::cos(fPlanar) * std::sin(fDecl) * fSpeed, std::sin(fPlanar) * std::sin(fDecl) * fSpeed,
                        std::cos(fDecl) * fSpeed);
    EXPECT_NEAR((k.m_kVelocity - kVel).Length(), 0.0f, 1e-5f);
    // The third box draw gives x, the first gives z.
    const NiPoint3 kPos((Unit(r[6]) - 0.5f) * 4 + 1, (Unit(r[5]) - 0.5f) * 6 + 2, (Unit(r[4]) - 0.5f) * 8 + 3);
    EXPECT_NEAR((kRig.Data()->GetVertices()[0] - kPos).Length(), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(kRig.Data()->GetRadii()[0], 2.0f + Sym(r[7]) * 0.5f);
    EXPECT_EQ(kRig.Data()->GetSizes()[0], 1.0f);
    EXPECT_EQ(kRig.Data()->GetColors()[0], NiColorA(1, 0.5f, 0.25f, 1));
}

TEST(Emitter, SkippedAndRefusedEntriesDrawLittleOrNothing)
{
    struct Case
    {
        const char* m_pcName;
        float fLifeSpan;
        std::vector<float> kAges;
        unsigned short usRoom;
        unsigned int uiAdded;
        unsigned int uiDraws;
    };
    // Without variation and radius spread the draws are: life, speed, two angles, three box.
    const Case akCases[] = {
        {"count 0", 1.0f, {}, 8, 0, 0},
        {"ages past their life spans", 1.0f, {2.0f, 3.0f, 1.5f}, 8, 0, 3},
        {"a life span equal to the age", 1.0f, {1.0f}, 8, 1, 8},
        {"room for two of five", 1.0f, {0, 0, 0, 0, 0}, 2, 2, 8 + 8 + 1},
    };
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        NiPSysBoxEmitter* pkBox = MakeBox(1, 1, 1);
        pkBox->SetLifeSpan(c.fLifeSpan);
        pkBox->SetLifeSpanVar(0.0f);
        EmitterRig kRig(pkBox, c.usRoom);
        kRig.m_spRoot->Update(0.0f);
        const int32_t iAfter = Draws(c.uiDraws + 1)[c.uiDraws];
        pkBox->EmitParticles(1.0f, static_cast<unsigned short>(c.kAges.size()), c.kAges.data());
        EXPECT_EQ(kRig.Data()->GetNumAddedParticles(), c.uiAdded);
        EXPECT_EQ(NiRandom15(), iAfter);
    }
}

TEST(Emitter, TheEmitterObjectPlacesAndTurnsButDoesNotScaleSpeed)
{
    NiPSysBoxEmitter* pkBox = MakeBox(0, 0, 0);
    pkBox->SetSpeedVar(0);
    pkBox->SetDeclination(0);
    pkBox->SetDeclinationVar(0);
    pkBox->SetPlanarAngleVar(0);
    EmitterRig kRig(pkBox);
    kRig.m_spEmitterObj->SetTranslate(5, 0, 0);
    NiMatrix3 kQuarter;
    kQuarter.MakeRotation(1.5707964f, NiPoint3(1, 0, 0));
    kRig.m_spEmitterObj->SetRotate(kQuarter);
    kRig.m_spEmitterObj->SetScale(2.0f);
    kRig.m_spSystem->SetTranslate(0, 1, 0);
    kRig.m_spRoot->Update(0.0f);
    ScopedParticleSeed kSeed(EMITTER_TEST_SEED);
    const float afAges[] = {0.0f};
    pkBox->EmitParticles(0.0f, 1, afAges);
    kRig.Data()->ResolveAddedParticles();
    EXPECT_NEAR((kRig.Data()->GetVertices()[0] - NiPoint3(5, -1, 0)).Length(), 0.0f, 1e-5f)
        << "a box of size 0 emits at the emitter object, in system space";
    const NiPoint3 kExpected = kQuarter * NiPoint3(0, 0, 5);
    EXPECT_NEAR((kRig.Data()->GetParticleInfo()[0].m_kVelocity - kExpected).Length(), 0.0f, 1e-5f);

    // A scale of 2 doubles the volume's extent.
    pkBox->SetEmitterWidth(1.0f);
    const std::vector<int32_t> r = Draws(7);
    pkBox->EmitParticles(0.0f, 1, afAges);
    kRig.Data()->ResolveAddedParticles();
    EXPECT_NEAR(kRig.Data()->GetVertices()[1].x, 5.0f + 2.0f * (Unit(r[6]) - 0.5f), 1e-5f);
    EXPECT_NEAR(kRig.Data()->GetParticleInfo()[1].m_kVelocity.Length(), 5.0f, 1e-5f);
}

TEST(Emitter, SphereAndCylinderPointsFollowTheirDraws)
{
    struct Case
    {
        const char* m_pcName;
        std::function<NiPSysVolumeEmitter*()> m_kMake;
        std::function<NiPoint3(const std::vector<int32_t>&)> m_kExpected;
    };
    const float fTwoPi = 6.2831855f;
    const Case akCases[] = {
        {"sphere",
         [] {
             auto* pk = new NiPSysSphereEmitter;
             pk->SetEmitterRadius(3.0f);
             pk->SetLifeSpan(1.0f);
             return pk;
         },
         [fTwoPi](const std::vector<int32_t>& r) {
             const float fR = 3.0f * Unit(r[4]), a = fTwoPi * Unit(r[5]), b = fTwoPi * Unit(r[6]);
             return NiPoint3(fR * std::sin(b) * std::cos(a), fR * std::sin(b) * std::sin(a), fR * std::cos(b));
         }},
        {"cylinder",
         [] {
             auto* pk = new NiPSysCylinderEmitter;
             pk->SetEmitterRadius(2.0f);
             pk->SetEmitterHeight(4.0f);
             pk->SetLifeSpan(1.0f);
             return pk;
         },
         [fTwoPi](const std::vector<int32_t>& r) {
             const float fR = 2.0f * Unit(r[4]), a = fTwoPi * Unit(r[5]);
             return NiPoint3(fR * std::cos(a), fR * std::sin(a), (Unit(r[6]) - 0.5f) * 4.0f);
         }},
    };
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        NiPSysVolumeEmitter* pk = c.m_kMake();
        EmitterRig kRig(pk);
        pk->SetEmitterObj(nullptr);
        kRig.m_spRoot->Update(0.0f);
        const std::vector<int32_t> r = Draws(8);
        const float afAges[] = {0.0f};
        pk->EmitParticles(0.0f, 1, afAges);
        kRig.Data()->ResolveAddedParticles();
        EXPECT_NEAR((kRig.Data()->GetVertices()[0] - c.m_kExpected(r)).Length(), 0.0f, 1e-5f);
        NiObjectPtr spCopy = pk->CreateDeepCopy();
        EXPECT_TRUE(pk->IsEqual(spCopy));
    }
}

// A box emitter record of a 10.2.0.0 file: no radius variation, the life span follows the
// initial radius.
TEST(Emitter, FilesBeforeRadiusVariationReadTheLifeSpanAfterTheRadius)
{
    const uint32_t V = NI_STREAM_VERSION(10, 2, 0, 0);
    NifBytes k;
    k.Str("old box").U32(1000).U32(0xFFFFFFFF).U8(1);
    k.F32(5).F32(1).F32(0.5f).F32(0.1f).F32(1).F32(0.2f);
    k.F32(1).F32(1).F32(1).F32(1);
    k.F32(2.0f);            // initial radius
    k.F32(3.0f).F32(0.5f);  // life span and its variation
    k.U32(0xFFFFFFFF);      // no emitter object
    k.F32(4).F32(6).F32(8); // width, height, depth
    NiStream kLoad;
    NifBytes kFile = NifFileOf(V, {{"NiPSysBoxEmitter", k}});
    ASSERT_TRUE(kLoad.Load(kFile.Data(), kFile.Size())) << kLoad.GetLastErrorMessage();
    auto* pk = NiDynamicCast(NiPSysBoxEmitter, kLoad.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetRadiusVar(), 0.0f);
    EXPECT_EQ(pk->GetInitialRadius(), 2.0f);
    EXPECT_EQ(pk->GetLifeSpan(), 3.0f);
    EXPECT_EQ(pk->GetLifeSpanVar(), 0.5f);
    EXPECT_EQ(pk->GetEmitterDepth(), 8.0f);
    EXPECT_STREQ(pk->GetName(), "old box");
}

// An emitter's object that the system's own scene does not hold is cleared: one in another
// top-level object (the model loaders keep the first alone) as well as one that is in the file but
// held by nothing.
TEST(Emitter, AnEmitterObjectOutsideTheSystemsSceneIsCleared)
{
    NiPSysBoxEmitterPtr spBox = MakeBox(1, 1, 1);
    NiNodePtr spObject = new NiNode;
    spBox->SetEmitterObj(spObject);
    NiParticleSystemPtr spSystem = new NiParticleSystem(new NiPSysData(4, false, false), false);
    spSystem->AddModifier(spBox);
    const struct
    {
        const char* m_pcName;
        std::string m_kBytes;
    } akCases[] = {
        {"a second top-level object", SavedStreamBytes({spSystem, spObject})},
        {"in the file, held by nothing", SavedStreamBytesWithStrays({spSystem}, {spObject})},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcName);
        ASSERT_FALSE(kCase.m_kBytes.empty());
        NiStream kLoad;
        ASSERT_TRUE(kLoad.Load(kCase.m_kBytes.data(), static_cast<int>(kCase.m_kBytes.size())));
        auto* pkSystem = NiDynamicCast(NiParticleSystem, kLoad.GetObjectAt(0));
        ASSERT_NE(pkSystem, nullptr);
        auto* pkBox = static_cast<NiPSysBoxEmitter*>(pkSystem->GetModifierByName(NiFixedString("box")));
        ASSERT_NE(pkBox, nullptr);
        EXPECT_EQ(pkBox->GetEmitterObj(), nullptr);
    }
}
// The plain links of a system's modifiers to scene objects (an emitter's, a field's and a
// collider's object, and a collider's spawn modifier through the system that holds it) survive
// the load only when the system's own scene holds the object: one that only a node outside the
// scene holds dies with the stream (that node dies first), and one in another top-level object
// dies with it where the caller keeps the first top-level object alone, as the model loaders do
// (and this test does), so the links are cleared; an object in the system's scene keeps them.
TEST(Emitter, LinksToObjectsThatDieWithTheStreamAreCleared)
{
    struct Case
    {
        const char* m_pcName;
        std::function<void(NiStream&, NiNode* pkRoot, NiNode* pkObject)> m_kPlace;
        bool m_bLastTopLevelObjectDropped; // from the saved file: the stream alone holds it
        bool m_bKept;
    };
    const Case akCases[] = {
        {"in the scene", [](NiStream&, NiNode* pkRoot, NiNode* pkObject) { pkRoot->AttachChild(pkObject); }, false,
         true},
        {"another top-level object", [](NiStream& kSave, NiNode*, NiNode* pkObject) { kSave.InsertObject(pkObject); },
         false, false},
        {"below a node the file holds alone",
         [](NiStream& kSave, NiNode*, NiNode* pkObject) {
             NiNodePtr spStray = new NiNode;
             spStray->AttachChild(pkObject);
             kSave.InsertObject(spStray);
         },
         true, false},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcName);
        NiNodePtr spRoot = new NiNode;
        NiNodePtr spObject = new NiNode;
        NiParticleSystemPtr spSystem = new NiParticleSystem(new NiPSysData(4, false, false), false);
        spRoot->AttachChild(spSystem);
        NiPSysBoxEmitter* pkBox = MakeBox(1, 1, 1);
        pkBox->SetEmitterObj(spObject);
        spSystem->AddModifier(pkBox);
        NiPSysRadialFieldModifier* pkField = new NiPSysRadialFieldModifier;
        pkField->SetName("field");
        pkField->SetFieldObj(spObject);
        spSystem->AddModifier(pkField);
        // The collider spawns through a modifier of another system, one that hangs below the object.
        NiParticleSystem* pkSpawner = new NiParticleSystem(new NiPSysData(4, false, false), false);
        NiPSysSpawnModifier* pkSpawn = new NiPSysSpawnModifier;
        pkSpawn->SetName("spawn");
        pkSpawner->AddModifier(pkSpawn);
        spObject->AttachChild(pkSpawner);
        NiPSysColliderManager* pkManager = new NiPSysColliderManager(NiFixedString("colliders"));
        NiPSysPlanarCollider* pkCollider = new NiPSysPlanarCollider(1.0f, true, false, pkSpawn, spObject, 1.0f, 1.0f,
                                                                    NiPoint3(1, 0, 0), NiPoint3(0, 1, 0));
        pkManager->AddCollider(pkCollider);
        spSystem->AddModifier(pkManager);
        NiStream kSave;
        kSave.InsertObject(spRoot);
        kCase.m_kPlace(kSave, spRoot, spObject);
        char* pc = nullptr;
        int iSize = 0;
        ASSERT_TRUE(kSave.Save(pc, iSize));
        std::string kBytes(pc, static_cast<size_t>(iSize));
        NiMemFree(pc);
        if (kCase.m_bLastTopLevelObjectDropped)
        {
            // The file ends with the count of top-level objects and their links.
            ASSERT_EQ(kBytes[kBytes.size() - 12], 2);
            kBytes[kBytes.size() - 12] = 1;
            kBytes.resize(kBytes.size() - 4);
        }

        NiNodePtr spLoaded;
        {
            NiStream kLoad;
            ASSERT_TRUE(kLoad.Load(kBytes.data(), static_cast<int>(kBytes.size()))) << kLoad.GetLastErrorMessage();
            spLoaded = NiDynamicCast(NiNode, kLoad.GetObjectAt(0));
        }
        ASSERT_NE(spLoaded, nullptr);
        auto* pkSystem = NiDynamicCast(NiParticleSystem, spLoaded->GetAt(0));
        ASSERT_NE(pkSystem, nullptr);
        auto* pkLoadedBox = static_cast<NiPSysBoxEmitter*>(pkSystem->GetModifierByName(NiFixedString("box")));
        auto* pkLoadedField = static_cast<NiPSysFieldModifier*>(pkSystem->GetModifierByName(NiFixedString("field")));
        auto* pkLoadedManager =
            static_cast<NiPSysColliderManager*>(pkSystem->GetModifierByName(NiFixedString("colliders")));
        ASSERT_TRUE(pkLoadedBox && pkLoadedField && pkLoadedManager && pkLoadedManager->GetColliders());
        EXPECT_EQ(pkLoadedBox->GetEmitterObj() != nullptr, kCase.m_bKept);
        EXPECT_EQ(pkLoadedField->GetFieldObj() != nullptr, kCase.m_bKept);
        EXPECT_EQ(pkLoadedManager->GetColliders()->GetColliderObj() != nullptr, kCase.m_bKept);
        EXPECT_EQ(pkLoadedManager->GetColliders()->GetSpawnModifier() != nullptr, kCase.m_bKept);
        spLoaded->Update(0.0f); // the links kept are to objects alive
        spLoaded->Update(0.5f);
    }
}
} // namespace
