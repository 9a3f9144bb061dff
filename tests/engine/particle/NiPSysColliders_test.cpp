// Colliders: the earliest hit along a chain, bounces off spheres and rectangles, dying and
// spawning on a hit, and the checks of the collider chain in a file.
#include "ParticleTestSupport.h"
#include "engine/main/NifOneObject.h"
#include "engine/particle/NiPSysColliders.h"
#include "engine/particle/NiPSysLifeCycleModifiers.h"

#include <gtest/gtest.h>

namespace
{
// A small scene for one collider test: a particle system and two nodes for colliders to follow,
// all under one root. Tests add colliders to the manager first, then particles, then call Step and
// read slot 0 onwards through Info and Pos.
struct ColliderRig
{
    NiNodePtr m_spRoot = new NiNode;
    NiNodePtr m_spObject = new NiNode;
    NiNodePtr m_spSecond = new NiNode;
    NiParticleSystemPtr m_spSystem = new NiParticleSystem(new NiPSysData(8, false, false), false);
    // The rig holds only a plain pointer to the manager and uses it through the system it is added
    // to in the constructor.
    NiPSysColliderManager* m_pkManager = new NiPSysColliderManager(NiFixedString("colliders"));

    ColliderRig()
    {
        m_spRoot->AttachChild(m_spObject);
        m_spRoot->AttachChild(m_spSecond);
        m_spRoot->AttachChild(m_spSystem);
        m_spSystem->AddModifier(m_pkManager);
        // Brings the scene and the system to time 0, so that the time passed to the first Step is
        // also the length of that step.
        m_spRoot->Update(0.0f);
        m_spSystem->DoUpdateSystem(0.0f);
    }
    NiPSysData* Data() const { return m_spSystem->GetPSysData(); }
    // Age 0 and a life of 100 outlast the steps used in these tests, so old age plays no part in
    // the results.
    void Add(const NiPoint3& kPos, const NiPoint3& kVel) { AddLiveParticle(Data(), kPos, kVel, 0, 100, 0); }
    // Takes an absolute time, not a step length. The scene is updated first so that the colliders
    // see the current place of their objects. Only the manager is then run, so no other modifier
    // moves the particles: one that hits is put at its contact point, and one that misses stays
    // where it was added.
    void Step(float fTime)
    {
        m_spRoot->Update(fTime);
        m_pkManager->Update(fTime, Data());
    }
    const NiParticleInfo& Info(unsigned int i) const { return Data()->GetParticleInfo()[i]; }
    const NiPoint3& Pos(unsigned int i) const { return Data()->GetVertices()[i]; }
};

bool ColliderNear(const NiPoint3& a, const NiPoint3& b)
{
    return (a - b).Length() < 1e-4f;
}

TEST(Colliders, SpheresBounceAtTheirEntryAndExitPoints)
{
    struct Case
    {
        const char* m_pcName;
        NiPoint3 m_kPos, m_kVel;
        bool m_bHit;
        NiPoint3 m_kHitPos, m_kVelAfter;
        // Time of the hit, or 0 when the particle was left alone.
        float m_fLastUpdate;
    };
    // The sphere has radius 1 around the origin. From x = -3 at speed 2 the surface at -1 is
    // reached after 1 second, and bounce 0.5 turns the speed of 2 into -1. From the centre, the
    // exit point at x = 1 is also reached after 1 second. The slow particle covers only 0.5 * 2 =
    // 1 and ends at -2, short of the sphere.
    const Case akCases[] = {
        {"from outside, bounce 0.5", {-3, 0, 0}, {2, 0, 0}, true, {-1, 0, 0}, {-1, 0, 0}, 1.0f},
        {"from inside, leaving", {0, 0, 0}, {1, 0, 0}, true, {1, 0, 0}, {-0.5f, 0, 0}, 1.0f},
        {"within 0.001 of the surface", {1.0001f, 0, 0}, {-1, 0, 0}, false, {1.0001f, 0, 0}, {-1, 0, 0}, 0.0f},
        {"moving away outside", {-3, 0, 0}, {-1, 0, 0}, false, {-3, 0, 0}, {-1, 0, 0}, 0.0f},
        {"passing beside", {-3, 2, 0}, {2, 0, 0}, false, {-3, 2, 0}, {2, 0, 0}, 0.0f},
        {"too slow to arrive", {-3, 0, 0}, {0.5f, 0, 0}, false, {-3, 0, 0}, {0.5f, 0, 0}, 0.0f},
    };
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        ColliderRig kRig;
        kRig.m_pkManager->AddCollider(new NiPSysSphericalCollider(0.5f, false, false, nullptr, kRig.m_spObject, 1.0f));
        kRig.Add(c.m_kPos, c.m_kVel);
        kRig.Step(2.0f);
        EXPECT_TRUE(ColliderNear(kRig.Pos(0), c.m_kHitPos));
        EXPECT_TRUE(ColliderNear(kRig.Info(0).m_kVelocity, c.m_kVelAfter));
        EXPECT_FLOAT_EQ(kRig.Info(0).m_fLastUpdate, c.m_fLastUpdate);
    }
}

// A hit needs both a crossing of the plane within the step and a crossing point inside the
// rectangle, which is centred on the collider's object.
TEST(Colliders, PlanesHitOnlyWithinTheirRectangle)
{
    struct Case
    {
        const char* m_pcName;
        NiPoint3 m_kPos, m_kVel;
        NiPoint3 m_kPosAfter, m_kVelAfter;
        float m_fLastUpdate;
    };
    // The plane z = 0, 4 wide and 2 high, bounce 1.
    const Case akCases[] = {
        {"through the rectangle", {1, 0.5f, 2}, {0, 0, -2}, {1, 0.5f, 0}, {0, 0, 2}, 1.0f},
        {"through the plane beside the rectangle", {3, 0, 2}, {0, 0, -2}, {3, 0, 2}, {0, 0, -2}, 0.0f},
        {"ending within 0.001 beyond the plane", {0, 0, 1}, {0, 0, -0.50025f}, {0, 0, 1}, {0, 0, -0.50025f}, 0.0f},
        {"lying on the plane: a hit now", {0.5f, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0, 1}, 0.0f},
    };
    // The rectangle spans x from -2 to 2 and y from -1 to 1, so x = 3 misses it. At speed -0.50025
    // the third particle ends the 2-second step at z = -0.0005, inside the 0.001 tolerance, and is
    // not yet a hit. The one lying on the plane is hit at time 0, so its velocity turns while its
    // last update stays 0.
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        ColliderRig kRig;
        kRig.m_pkManager->AddCollider(new NiPSysPlanarCollider(1.0f, false, false, nullptr, kRig.m_spObject, 4.0f, 2.0f,
                                                               NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)));
        kRig.Add(c.m_kPos, c.m_kVel);
        kRig.Step(2.0f);
        EXPECT_TRUE(ColliderNear(kRig.Pos(0), c.m_kPosAfter))
            << kRig.Pos(0).x << ", " << kRig.Pos(0).y << ", " << kRig.Pos(0).z;
        EXPECT_TRUE(ColliderNear(kRig.Info(0).m_kVelocity, c.m_kVelAfter));
        EXPECT_FLOAT_EQ(kRig.Info(0).m_fLastUpdate, c.m_fLastUpdate);
    }
}

TEST(Colliders, TheEarliestHitOfTheChainIsResolved)
{
    ColliderRig kRig;
    // Added first but placed further away: its surface at z = -9 is reached after 9 / 4 = 2.25
    // seconds, still within the 3-second step. Both colliders are therefore candidates, and taking
    // the first of the chain would give the wrong answer.
    NiPSysSphericalCollider* pkSphere = new NiPSysSphericalCollider(1.0f, false, false, nullptr, kRig.m_spObject, 1.0f);
    kRig.m_spObject->SetTranslate(0, 0, -10);
    kRig.m_spSecond->SetTranslate(0, 0, -1);
    NiPSysPlanarCollider* pkPlane = new NiPSysPlanarCollider(0.5f, false, false, nullptr, kRig.m_spSecond, 10.0f, 10.0f,
                                                             NiPoint3(1, 0, 0), NiPoint3(0, 1, 0));
    kRig.m_pkManager->AddCollider(pkSphere);
    kRig.m_pkManager->AddCollider(pkPlane);
    kRig.Add(NiPoint3(0, 0, 0), NiPoint3(0, 0, -4));
    kRig.Step(3.0f);
    EXPECT_TRUE(ColliderNear(kRig.Pos(0), NiPoint3(0, 0, -1))) << "the plane, second in the chain, is hit first";
    EXPECT_TRUE(ColliderNear(kRig.Info(0).m_kVelocity, NiPoint3(0, 0, 2)));
    // One unit at speed 4 takes 0.25 seconds, and bounce 0.5 turns -4 into 2.
    EXPECT_FLOAT_EQ(kRig.Info(0).m_fLastUpdate, 0.25f);

    // Moving the plane's object moves the plane.
    EXPECT_FLOAT_EQ(pkPlane->GetPlane().GetConstant(), -1.0f);
    kRig.m_spSecond->SetTranslate(0, 0, -2);
    // The collider takes its new place during an update, so the constant is read only after
    // another Step.
    kRig.Step(3.5f);
    EXPECT_FLOAT_EQ(pkPlane->GetPlane().GetConstant(), -2.0f);
}

// Removing a particle moves the last one into its slot, so the same index has to be tested again
// before going on. If the loop simply advanced, the third particle would escape its hit.
TEST(Colliders, AParticleThatDiesLeavesItsSlotToOneThatIsTestedToo)
{
    ColliderRig kRig;
    kRig.m_pkManager->AddCollider(new NiPSysSphericalCollider(1.0f, false, true, nullptr, kRig.m_spObject, 1.0f));
    kRig.Add(NiPoint3(-3, 0, 0), NiPoint3(2, 0, 0)); // hits
    kRig.Add(NiPoint3(5, 5, 5), NiPoint3(0, 0, 0));  // never hits
    kRig.Add(NiPoint3(3, 0, 0), NiPoint3(-2, 0, 0)); // hits, and moves into slot 0
    kRig.Step(2.0f);
    EXPECT_EQ(kRig.Data()->GetNumParticles(), 1u) << "both hitting particles died";
    // The survivor has to be the one that never hits, wherever the removals have moved it.
    EXPECT_EQ(kRig.Pos(0), NiPoint3(5, 5, 5));
}

TEST(Colliders, SpawnOnCollideMakesChildrenAtTheHit)
{
    ColliderRig kRig;
    // The spawner gives exactly two children for each hit, as the count below confirms.
    NiPSysSpawnModifier* pkSpawn = new NiPSysSpawnModifier(NiFixedString("spawn"), 1, 1.0f, 2, 2, 0, 0, 1.0f, 0);
    kRig.m_spSystem->AddModifier(pkSpawn);
    kRig.m_pkManager->AddCollider(new NiPSysSphericalCollider(1.0f, true, false, pkSpawn, kRig.m_spObject, 1.0f));
    kRig.Add(NiPoint3(-3, 0, 0), NiPoint3(2, 0, 0));
    kRig.Step(2.0f);
    // Children wait as added particles until ResolveAddedParticles makes them live; the parent
    // keeps slot 0 and they take slots 1 and 2.
    ASSERT_EQ(kRig.Data()->GetNumAddedParticles(), 2u);
    kRig.Data()->ResolveAddedParticles();
    for (unsigned int i = 1; i < 3; i++)
    {
        EXPECT_TRUE(ColliderNear(kRig.Pos(i), NiPoint3(-1, 0, 0)));
        // The parent reaches x = -1 after (3 - 1) / 2 = 1 second, halfway through the step.
        EXPECT_FLOAT_EQ(kRig.Info(i).m_fAge, 1.0f) << "born at the collision time";
        EXPECT_EQ(kRig.Info(i).m_usGeneration, 1u);
    }
}

// Saves a good chain of two colliders, then overwrites link numbers in the saved bytes to build
// files that AddCollider would not be used to make. Each damaged file must be refused for the
// stated reason and leave no objects behind.
TEST(Colliders, ChainsThatLoopOrMissTheirManagerFailTheLoad)
{
    ColliderRig kRig;
    NiPSysPlanarCollider* pkA = new NiPSysPlanarCollider;
    NiPSysSphericalCollider* pkB = new NiPSysSphericalCollider;
    kRig.m_pkManager->AddCollider(pkA);
    kRig.m_pkManager->AddCollider(pkB);
    const std::string kGood = NifSaved(kRig.m_spSystem);
    {
        NiStream kLoad;
        ASSERT_TRUE(kLoad.Load(kGood.data(), static_cast<int>(kGood.size()))) << kLoad.GetLastErrorMessage();
        EXPECT_TRUE(kRig.m_spSystem->IsEqual(kLoad.GetObjectAt(0)));
    }
    // The spherical collider's record ends with its links (spawn modifier -1, manager, next -1),
    // its collider object -1 and its radius 1: point next at the planar collider, or drop the
    // manager.
    const std::string kTail = NifU32s({0xFFFFFFFF, 0xFFFFFFFF}) + std::string("\x00\x00\x80\x3f", 4);
    // Searched from the end, because the spherical collider is the last of the two. The match
    // begins at its next link.
    const size_t uiTail = kGood.rfind(kTail);
    ASSERT_NE(uiTail, std::string::npos);
    ASSERT_GE(uiTail, 8u);
    // Steps back over the spawn and manager links, 4 bytes each, so uiAt is the start of the three
    // links.
    const size_t uiAt = uiTail - 8;
    uint32_t uiManager = 0;
    // Copied with memcpy because the offset in the file need not be aligned for a 32-bit read.
    memcpy(&uiManager, kGood.data() + uiAt + 4, 4);
    const std::string kLinks = kGood.substr(uiAt, 12);
    // The planar collider's record comes first: its own links name the spherical one as next.
    const std::string kPlanarLinks = NifU32s({0xFFFFFFFF, uiManager});
    // The next link follows the 8 matched bytes, and it holds the number of the spherical
    // collider.
    const size_t uiPlanar = kGood.find(kPlanarLinks);
    ASSERT_NE(uiPlanar, std::string::npos);
    uint32_t uiSecond = 0;
    memcpy(&uiSecond, kGood.data() + uiPlanar + 8, 4);
    // Relies on the two colliders being saved one directly after the other, the planar one first.
    const uint32_t uiFirst = uiSecond - 1;
    struct Case
    {
        const char* m_pcName;
        std::string m_kLinks;
        // Part of the expected error message, so that a file refused for another reason does not
        // pass.
        const char* m_pcReason;
    };
    // A loop that the file closes is refused whatever else fails first: the manager's check of
    // its chain comes before its colliders' own, and a loop left then would keep its colliders
    // alive after the stream let go of them.
    const Case akCases[] = {
        {"a loop", NifU32s({0xFFFFFFFF, uiManager, uiFirst}), "loops"},
        {"a loop to itself", NifU32s({0xFFFFFFFF, uiManager, uiSecond}), "loops"},
        {"no manager", NifU32s({0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}), "manager"},
        {"a loop and no manager", NifU32s({0xFFFFFFFF, 0xFFFFFFFF, uiFirst}), "loops"},
        {"a loop to itself and no manager", NifU32s({0xFFFFFFFF, 0xFFFFFFFF, uiSecond}), "loops"},
    };
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        std::string kBad = kGood;
        // Three links replace three links, 12 bytes for 12, so the record sizes and all later
        // offsets still hold.
        kBad.replace(uiAt, kLinks.size(), c.m_kLinks);
        // Counted before the stream exists and compared after the inner block has destroyed it;
        // objects still held by the stream itself would otherwise look like a leak.
        const int32_t iObjectsBefore = NiRefObject::GetTotalObjectCount();
        {
            NiStream kLoad;
            EXPECT_FALSE(kLoad.Load(kBad.data(), static_cast<int>(kBad.size())));
            EXPECT_NE(std::string(kLoad.GetLastErrorMessage()).find(c.m_pcReason), std::string::npos)
                << kLoad.GetLastErrorMessage();
        }
        EXPECT_EQ(NiRefObject::GetTotalObjectCount(), iObjectsBefore) << "objects of the file left alive";
    }
}

// Each collider of a chain is tested and placed inside the call for the one before it, so a
// damaged file's chain of thousands would run the stack out on the first update.
TEST(Colliders, ChainsLongerThanTheLimitFailTheLoad)
{
    // Tests both sides of the limit: the longest allowed chain must load and one collider more
    // must not.
    for (unsigned int uiLength : {NiPSysColliderManager::MAX_CHAIN_LENGTH, NiPSysColliderManager::MAX_CHAIN_LENGTH + 1})
    {
        SCOPED_TRACE(uiLength);
        ColliderRig kRig;
        for (unsigned int i = 0; i < uiLength; i++)
            kRig.m_pkManager->AddCollider(new NiPSysSphericalCollider);
        const std::string kBytes = NifSaved(kRig.m_spSystem);
        NiStream kLoad;
        const bool bLoaded = kLoad.Load(kBytes.data(), static_cast<int>(kBytes.size()));
        if (uiLength > NiPSysColliderManager::MAX_CHAIN_LENGTH)
        {
            EXPECT_FALSE(bLoaded);
            // NifSaved gives an empty string when saving fails, which would also fail to load;
            // checking the message tells that apart from a refused chain.
            EXPECT_NE(std::string(kLoad.GetLastErrorMessage()).find("too long"), std::string::npos)
                << kLoad.GetLastErrorMessage();
            continue;
        }
        ASSERT_TRUE(bLoaded) << kLoad.GetLastErrorMessage();
        auto* pkSystem = NiDynamicCast(NiParticleSystem, kLoad.GetObjectAt(0));
        ASSERT_NE(pkSystem, nullptr);
        // The cast relies on the name the rig gave its manager, which has to survive saving and
        // loading.
        auto* pkManager = static_cast<NiPSysColliderManager*>(pkSystem->GetModifierByName(NiFixedString("colliders")));
        ASSERT_NE(pkManager, nullptr);
        AddLiveParticle(pkSystem->GetPSysData(), NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), 0, 100, 0);
        // Loading alone would not show that the limit is low enough, so a live particle is taken
        // through the whole chain once.
        pkManager->Update(0.5f, pkSystem->GetPSysData());
    }
}
} // namespace
