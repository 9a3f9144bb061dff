// Particle data: adding past the active range, the resolve that fills gaps left by removals,
// removal order, mesh pools and the stream form including old files and bad counts.
#include "ParticleTestSupport.h"
#include "engine/main/NifOneObject.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// With four slots, the fifth add is refused although nothing is resolved yet, so particles still
// waiting take up room too. RemoveParticle(1) brings the active count from 4 to 3, and the next
// add gets slot 3, the first past the active range, not the number that was removed.
TEST(PSysData, AddParticleGivesSlotsUntilFull)
{
    NiPSysDataPtr sp = new NiPSysData(4, false, false);
    for (unsigned short us = 0; us < 4; us++)
        EXPECT_EQ(sp->AddParticle(), us);
    EXPECT_EQ(sp->AddParticle(), NiPSysData::INVALID_PARTICLE);
    EXPECT_EQ(sp->GetNumParticles(), 0) << "added particles wait for the resolve";
    sp->ResolveAddedParticles();
    EXPECT_EQ(sp->GetNumParticles(), 4);
    EXPECT_EQ(sp->AddParticle(), NiPSysData::INVALID_PARTICLE);
    sp->RemoveParticle(1);
    EXPECT_EQ(sp->AddParticle(), 3) << "room again after a removal";
}

// A = active count, B = added base, N = added count; the tags tell which particle landed where.
TEST(PSysData, ResolveFillsTheGapLeftByRemovals)
{
    struct Case
    {
        unsigned short A, B, N;
        unsigned short usExpectedActive;
        std::vector<uint16_t> kExpectedTags; // tags of slots 0 .. expected active - 1
    };
    // In the first case the gap is slots 5 to 7 and the added particles sit in 8 and 9. The last
    // one fills the first free slot, so slot 5 gets tag 9 and slot 6 gets tag 8. In the second the
    // gap is slot 5 alone: 8 moves there, 6 and 7 stay. At most min(B - A, N) particles move, and
    // the new active count is A + N.
    const Case akCases[] = {
        {5, 8, 2, 7, {0, 1, 2, 3, 4, 9, 8}},
        {5, 6, 3, 8, {0, 1, 2, 3, 4, 8, 6, 7}},
        {4, 4, 2, 6, {0, 1, 2, 3, 4, 5}},
        {4, 4, 0, 4, {0, 1, 2, 3}},
        {0, 3, 1, 1, {3}},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(testing::Message() << "A=" << k.A << " B=" << k.B << " N=" << k.N);
        NiPSysDataPtr sp = new NiPSysData(12, false, false);
        for (uint16_t i = 0; i < 12; i++)
            sp->GetParticleInfo()[i].m_usTag = i;
        sp->SetActiveVertexCount(k.A);
        sp->SetAddedParticles(k.B, k.N);
        sp->ResolveAddedParticles();
        ASSERT_EQ(sp->GetNumParticles(), k.usExpectedActive);
        EXPECT_EQ(sp->GetAddedParticlesBase(), k.usExpectedActive);
        EXPECT_EQ(sp->GetNumAddedParticles(), 0);
        for (unsigned int i = 0; i < k.kExpectedTags.size(); i++)
            EXPECT_EQ(sp->GetParticleInfo()[i].m_usTag, k.kExpectedTags[i]) << "slot " << i;
    }
}

TEST(PSysData, RemovalMovesTheLastParticleIntoTheHole)
{
    NiPSysDataPtr sp = new NiPSysData(4, true, true);
    for (int i = 0; i < 3; i++)
    {
        AddLiveParticle(sp, NiPoint3(static_cast<float>(i), 0, 0));
        sp->GetParticleInfo()[i].m_usTag = static_cast<uint16_t>(10 + i);
        sp->GetRotationSpeeds()[i] = static_cast<float>(i);
        sp->GetColors()[i] = NiColorA(0, 0, 0, static_cast<float>(i));
    }
    sp->RemoveParticle(2); // the last: nothing moves
    EXPECT_EQ(sp->GetNumParticles(), 2);
    EXPECT_EQ(sp->GetParticleInfo()[1].m_usTag, 11);
    // Slot 2 is now past the active range. The marker 99 would turn up in slot 0 if the next
    // removal took its replacement from there and not from slot 1, the last live one.
    sp->GetParticleInfo()[2].m_usTag = 99;
    sp->RemoveParticle(0);
    EXPECT_EQ(sp->GetNumParticles(), 1);
    EXPECT_EQ(sp->GetParticleInfo()[0].m_usTag, 11);
    EXPECT_EQ(sp->GetRotationSpeeds()[0], 1.0f);
    EXPECT_EQ(sp->GetVertices()[0], NiPoint3(1, 0, 0));
    EXPECT_EQ(sp->GetColors()[0].a, 1.0f);
    sp->RemoveParticle(5); // not live: ignored
    EXPECT_EQ(sp->GetNumParticles(), 1);
}

// With a binormal/tangent method (as a file may give) the normal array holds three entries a
// particle: a clone copies all of them, and saving the clone writes them from its own array.
TEST(PSysData, CloneCopiesBinormalsAndTangentsWithTheNormals)
{
    NiMeshPSysDataPtr sp = new NiMeshPSysData(4, false, false, NiMeshPSysData::DEFAULT_POOL_SIZE, 1, false);
    // The mode is set with a null normal array, so that EnsureNormals makes the array to fit the
    // mode: 4 particles x 3 vectors = 12 entries, as filled below.
    sp->ReplaceData(sp->GetVertexCount(), sp->GetVertices(), nullptr, sp->GetColors(), nullptr, 0, 0x1000);
    sp->EnsureNormals(true);
    ASSERT_EQ(sp->GetNormalBinormalTangentMode(), 0x1000);
    for (unsigned int i = 0; i < 12; i++)
        sp->GetNormals()[i] = NiPoint3(static_cast<float>(i), 1, 2);
    NiObjectPtr spClone = sp->Clone();
    NiMeshPSysData* pkClone = NiDynamicCast(NiMeshPSysData, static_cast<NiObject*>(spClone));
    ASSERT_NE(pkClone, nullptr);
    ASSERT_EQ(pkClone->GetNormalBinormalTangentMode(), 0x1000);
    ASSERT_NE(pkClone->GetNormals(), sp->GetNormals());
    // The loop runs to 12, not to the particle count of 4: a copy of one vector a particle would
    // match in entries 0 to 3 and be wrong from 4 on.
    for (unsigned int i = 0; i < 12; i++)
        EXPECT_EQ(pkClone->GetNormals()[i], NiPoint3(static_cast<float>(i), 1, 2)) << i;
    NiStream kStream;
    kStream.InsertObject(pkClone);
    char* pcBuffer = nullptr;
    int iSize = 0;
    // Save allocates the buffer and leaves it to the caller, who releases it with NiMemFree. The
    // bytes themselves are not compared.
    ASSERT_TRUE(kStream.Save(pcBuffer, iSize));
    EXPECT_GT(iSize, 0);
    NiMemFree(pcBuffer);
}

TEST(MeshPSysData, PoolsTakeReturnedMeshesUpToTheirCapacity)
{
    NiMeshPSysDataPtr sp = new NiMeshPSysData(3, false, false, NiMeshPSysData::DEFAULT_POOL_SIZE, 2, false);
    EXPECT_EQ(sp->GetNumGenerations(), 2u);
    EXPECT_EQ(sp->GetPoolCapacity(0), 3u) << "the default pool size is the particle count";
    NiNodePtr spMesh = new NiNode;
    sp->FillPool(1, spMesh);
    EXPECT_EQ(sp->GetPoolCount(1), 3u);
    sp->ReturnToPool(1, new NiNode);
    EXPECT_EQ(sp->GetPoolCount(1), 3u) << "a full pool releases the mesh";
    sp->ReturnToPool(0, new NiNode);
    EXPECT_EQ(sp->GetPoolCount(0), 1u);
    sp->ReturnToPool(7, new NiNode); // no such generation: released
    EXPECT_TRUE(sp->TakeFromPool(0));
    EXPECT_FALSE(sp->TakeFromPool(0));
    // Shrinking drops the pools past the new count. Growing again makes new ones: pool 2 did not
    // exist before and gets the default capacity of three.
    sp->SetNumGenerations(1);
    EXPECT_FALSE(sp->HasPool(1));
    sp->SetNumGenerations(3);
    EXPECT_EQ(sp->GetPoolCapacity(2), 3u);
}

TEST(MeshPSysData, ASystemBelowItsOwnMeshesNodeClonesOnceAndKeepsTheLoop)
{
    // A damaged file can hang the system below the meshes node of its own data, directly or
    // through a parent node; the clone ends, and its data is copied once, shared by the copies
    // of the system the loop makes.
    for (bool throughParent : {false, true})
    {
        SCOPED_TRACE(throughParent);
        NiNodePtr spParent = new NiNode;
        NiMeshParticleSystem* pkSystem = new NiMeshParticleSystem(3, false, false, false);
        spParent->AttachChild(pkSystem);
        NiMeshPSysData* pkData = NiDynamicCast(NiMeshPSysData, pkSystem->GetModelData());
        ASSERT_NE(pkData, nullptr);
        ASSERT_NE(pkData->GetParticleMeshes(), nullptr);
        // Attached there, the system leaves its parent.
        NiAVObjectPtr spRoot = throughParent ? static_cast<NiAVObject*>(spParent) : pkSystem;
        // This closes the loop: system, its data, the meshes node, and the system again. In the
        // direct case spRoot took a reference beforehand, so the system stays alive while it
        // changes parents. Otherwise the system remains child 0 of spParent, and spParent is what
        // gets attached.
        pkData->GetParticleMeshes()->AttachChild(spRoot);

        NiObjectPtr spCloneObject = spRoot->Clone();
        NiAVObject* pkCloneRoot = NiDynamicCast(NiAVObject, static_cast<NiObject*>(spCloneObject));
        ASSERT_NE(pkCloneRoot, nullptr);
        NiMeshParticleSystem* pkSystemClone = NiDynamicCast(
            NiMeshParticleSystem, throughParent ? NiDynamicCast(NiNode, pkCloneRoot)->GetAt(0) : pkCloneRoot);
        ASSERT_NE(pkSystemClone, nullptr);
        EXPECT_NE(pkSystemClone, pkSystem);
        NiMeshPSysData* pkDataClone = NiDynamicCast(NiMeshPSysData, pkSystemClone->GetModelData());
        ASSERT_NE(pkDataClone, nullptr);
        EXPECT_NE(pkDataClone, pkData);
        ASSERT_NE(pkDataClone->GetParticleMeshes(), nullptr);
        ASSERT_EQ(pkDataClone->GetParticleMeshes()->GetArrayCount(), 1u);
        // The loop's copy below the copied meshes node shares the one copied data.
        NiAVObject* pkInner = pkDataClone->GetParticleMeshes()->GetAt(0);
        NiMeshParticleSystem* pkInnerSystem =
            NiDynamicCast(NiMeshParticleSystem, throughParent ? NiDynamicCast(NiNode, pkInner)->GetAt(0) : pkInner);
        ASSERT_NE(pkInnerSystem, nullptr);
        // Both pointers must name one object. A clone that copied the data anew for each system it
        // met would go round the loop without end, or give the inner system a data object of its
        // own.
        EXPECT_EQ(pkInnerSystem->GetModelData(), pkDataClone);

        // The loops hold their objects alive: cut them so that both graphs go.
        pkDataClone->GetParticleMeshes()->DetachChildAt(0);
        // The original graph is a ring of its own. Reference counts in a ring do not fall to zero
        // when the local smart pointers go, so cutting the clone's ring alone would not be enough.
        pkData->GetParticleMeshes()->DetachChildAt(0);
    }
}

TEST(MeshPSysData, RemovedParticlesReturnTheirMeshesAndNewOnesShowAtTheResolve)
{
    NiMeshPSysDataPtr sp = new NiMeshPSysData(4, false, false, 4, 1, false);
    NiNode* pkNode = sp->GetParticleMeshes();
    ASSERT_NE(pkNode, nullptr);
    NiNodePtr aspMesh[3];
    for (int i = 0; i < 3; i++)
    {
        const unsigned short us = sp->AddParticle();
        aspMesh[i] = new NiNode;
        aspMesh[i]->SetAppCulled(true);
        pkNode->SetAt(us, aspMesh[i]);
    }
    sp->ResolveAddedParticles();
    for (int i = 0; i < 3; i++)
        EXPECT_FALSE(aspMesh[i]->GetAppCulled()) << i;
    // Removing slot 0 sends its mesh to the pool and moves the last particle's mesh from child
    // slot 2 into child slot 0. Slot 2 must be cleared as well, or the same mesh would hang in the
    // node twice.
    sp->RemoveParticle(0);
    EXPECT_EQ(pkNode->GetAt(0), aspMesh[2]);
    EXPECT_EQ(pkNode->GetAt(2), nullptr);
    EXPECT_EQ(sp->GetPoolCount(0), 1u);
    sp->SetActiveVertexCount(0);
    EXPECT_EQ(pkNode->GetChildCount(), 0u);
}

// ---------------------------------------------------------------------------
// Stream form

// The geometry and particle-geometry parts of a record with three slots, of a file older than
// 10.3.0.5 (quaternion rotations, no angle arrays).
NifBytes OldParticleGeometry(uint32_t uiVersion, uint16_t usActive, bool bQuaternions, bool bPositions = true)
{
    // The byte stream does not name its fields, so order and widths must match what the loader
    // reads for this version; one byte too many shifts all that follows. The 3 is the slot count,
    // and the arrays have that many entries whatever usActive says.
    NifBytes k;
    k.U32(0).U16(3).U8(0).U8(0);
    k.U8(bPositions ? 1 : 0);
    for (int i = 0; bPositions && i < 3; i++)
        k.F32(static_cast<float>(i)).F32(0).F32(0);
    k.U16(0).U8(0);
    k.F32(1).F32(0).F32(0).F32(1);
    k.U8(0).U16(0x8000);
    if (uiVersion >= NI_STREAM_VERSION(10, 3, 0, 7))
        k.U32(0xFFFFFFFF);
    k.U8(0).U16(usActive).U8(0);
    k.U8(bQuaternions ? 1 : 0);
    // The order is w, x, y, z. With w = 0 the angle is 2 x acos(0) = pi, the value expected once
    // the loader has turned quaternions into angles.
    for (int i = 0; bQuaternions && i < 3; i++)
        k.F32(0).F32(0).F32(0).F32(1); // half turn about z
    if (uiVersion >= NI_STREAM_VERSION(10, 3, 0, 5))
        k.U8(0).U8(0); // no angles, no axes
    return k;
}

// Appends one particle's record, 28 bytes or 40 with the extra point, and returns k for chaining.
// The point is written as 7, 7, 7, so a loader that failed to skip it would read an age of 7.
NifBytes& ParticleRecord(NifBytes& k, bool bDiscardedPoint, float fAge, uint16_t usTag)
{
    k.F32(1).F32(2).F32(3);
    if (bDiscardedPoint)
        k.F32(7).F32(7).F32(7);
    return k.F32(fAge).F32(5).F32(0.5f).U16(1).U16(usTag);
}

TEST(PSysData, OldFilesLoadQuaternionRotationsWithZeroSpeedsAndLongRecords)
{
    const uint32_t V = NI_STREAM_VERSION(10, 3, 0, 4);
    NifBytes k = OldParticleGeometry(V, 2, true);
    for (uint16_t i = 0; i < 3; i++)
        ParticleRecord(k, true, static_cast<float>(i), i);
    k.U16(0).U16(2);
    NiStream kLoad;
    NifBytes kFile = NifFileOf(V, {{"NiPSysData", k}});
    ASSERT_TRUE(kLoad.Load(kFile.Data(), kFile.Size())) << kLoad.GetLastErrorMessage();
    NiPSysData* pk = NiDynamicCast(NiPSysData, kLoad.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetNumParticles(), 2);
    ASSERT_NE(pk->GetRotationAngles(), nullptr);
    ASSERT_NE(pk->GetRotationSpeeds(), nullptr);
    // Three slots are checked although two particles are active: the file stores its arrays for
    // the full slot count, so the loader must fill the unused slot too.
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(pk->GetRotationSpeeds()[i], 0.0f);
        EXPECT_NEAR(pk->GetRotationAngles()[i], 3.14159265f, 1e-5f);
        const NiParticleInfo& kInfo = pk->GetParticleInfo()[i];
        EXPECT_EQ(kInfo.m_kVelocity, NiPoint3(1, 2, 3));
        EXPECT_EQ(kInfo.m_fAge, static_cast<float>(i));
        EXPECT_EQ(kInfo.m_fLifeSpan, 5.0f);
        EXPECT_EQ(kInfo.m_usTag, i);
    }
}

TEST(PSysData, VersionTwentyZeroZeroOneCarriesNoSpeeds)
{
    const uint32_t V = NI_STREAM_VERSION(20, 0, 0, 1);
    NifBytes k = OldParticleGeometry(V, 1, false);
    for (uint16_t i = 0; i < 3; i++)
        ParticleRecord(k, false, 0.25f, i);
    k.U16(0).U16(1);
    NiStream kLoad;
    NifBytes kFile = NifFileOf(V, {{"NiPSysData", k}});
    ASSERT_TRUE(kLoad.Load(kFile.Data(), kFile.Size())) << kLoad.GetLastErrorMessage();
    NiPSysData* pk = NiDynamicCast(NiPSysData, kLoad.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetRotationSpeeds(), nullptr) << "no angles, so no speeds";
    // Slot 2 holds the last record, so its age comes out right only if the two records before it
    // were read at the short length.
    EXPECT_EQ(pk->GetParticleInfo()[2].m_fAge, 0.25f);
}

TEST(PSysData, AddedCountsBeyondTheSlotsFailTheLoad)
{
    const uint32_t V = NI_STREAM_VERSION(20, 0, 0, 1);
    struct Case
    {
        uint16_t usAdded, usBase;
        bool bLoads;
    };
    // The rule is base + added <= 3 slots. 2 + 1 and 3 + 0 just fit; 2 + 2 is one too many. The
    // last two pairs catch a sum kept in 16 bits: 0xFFFF + 2 would wrap to 1 and 1 + 0xFFFF to 0,
    // and both would pass.
    const Case akCases[] = {{1, 2, true}, {0, 3, true}, {2, 2, false}, {0xFFFF, 2, false}, {1, 0xFFFF, false}};
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(testing::Message() << "added " << c.usAdded << " base " << c.usBase);
        NifBytes k = OldParticleGeometry(V, 1, false);
        for (uint16_t i = 0; i < 3; i++)
            ParticleRecord(k, false, 0.0f, i);
        k.U16(c.usAdded).U16(c.usBase);
        NiStream kLoad;
        NifBytes kFile = NifFileOf(V, {{"NiPSysData", k}});
        EXPECT_EQ(kLoad.Load(kFile.Data(), kFile.Size()), c.bLoads) << kLoad.GetLastErrorMessage();
    }
}

// Slots without positions would be written through a null array by the first emission: the
// load fails with its reason.
TEST(PSysData, SlotsWithoutPositionsFailTheLoad)
{
    const uint32_t V = NI_STREAM_VERSION(20, 0, 0, 1);
    for (bool bPositions : {true, false})
    {
        SCOPED_TRACE(bPositions ? "with positions" : "without positions");
        NifBytes k = OldParticleGeometry(V, 1, false, bPositions);
        for (uint16_t i = 0; i < 3; i++)
            ParticleRecord(k, false, 0.0f, i);
        k.U16(0).U16(1);
        NiStream kLoad;
        NifBytes kFile = NifFileOf(V, {{"NiPSysData", k}});
        EXPECT_EQ(kLoad.Load(kFile.Data(), kFile.Size()), bPositions);
        if (!bPositions)
        {
            // The text is checked as well, because a record read out of step could also fail, but
            // for another reason.
            EXPECT_NE(std::string(kLoad.GetLastErrorMessage()).find("no positions"), std::string::npos)
                << kLoad.GetLastErrorMessage();
        }
    }
}

// Mesh data of 10.1.0.0 and older has no pool fields: one pool as large as the particle count.
TEST(MeshPSysData, OldFilesGetOnePoolOfTheParticleCount)
{
    const uint32_t V = NI_STREAM_VERSION(10, 1, 0, 0);
    NifBytes k = OldParticleGeometry(V, 0, false);
    for (uint16_t i = 0; i < 3; i++)
        ParticleRecord(k, true, 0.0f, i);
    // After these two counts comes just the link to the meshes node. No pool size is in the
    // record, so the 3s checked below can come only from its slot count.
    k.U16(0).U16(0);
    k.U32(0xFFFFFFFF); // no meshes node
    NiStream kLoad;
    NifBytes kFile = NifFileOf(V, {{"NiMeshPSysData", k}});
    ASSERT_TRUE(kLoad.Load(kFile.Data(), kFile.Size())) << kLoad.GetLastErrorMessage();
    NiMeshPSysData* pk = NiDynamicCast(NiMeshPSysData, kLoad.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetNumGenerations(), 1u);
    EXPECT_EQ(pk->GetPoolCapacity(0), 3u);
    EXPECT_EQ(pk->GetDefaultPoolSize(), 3u);
}

TEST(MeshPSysData, PoolsLargerThanTheParticleCountFailTheLoad)
{
    NiMeshPSysDataPtr sp = new NiMeshPSysData(3, false, false, 3, 2, false);
    std::string kSaved = NifSaved(sp);
    ASSERT_FALSE(kSaved.empty());
    // The pool fields follow the added counts: default size 3, fill flag, count 2, 3, 3.
    const std::string kPools = NifU32s({3}) + std::string(1, '\0') + NifU32s({2, 3, 3});
    // Searching for the 17 bytes of the pool fields keeps the test independent of the length of
    // what comes before them. The assert matters because the offsets below are added to uiAt.
    const size_t uiAt = kSaved.find(kPools);
    ASSERT_NE(uiAt, std::string::npos);
    struct Case
    {
        size_t uiOffset;
        uint32_t uiValue;
    };
    // Offset 0 is the default size; 5 is the pool count, after four bytes and the flag byte; 9 and
    // 13 are the two pool sizes. A size of 4 is one above the three particles. A raised count
    // promises more sizes than the two that were saved.
    const Case akCases[] = {{0, 4}, {5, 4}, {5, 70000}, {9, 4}, {13, 0xFFFFFFFF}};
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(testing::Message() << "offset " << c.uiOffset << " value " << c.uiValue);
        std::string kBad = kSaved;
        const std::string kValue = NifU32s({c.uiValue});
        kBad.replace(uiAt + c.uiOffset, 4, kValue);
        NiStream kLoad;
        EXPECT_FALSE(kLoad.Load(kBad.data(), static_cast<int>(kBad.size())));
    }
}
} // namespace
