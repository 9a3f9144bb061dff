// The mesh emitter: points on vertices, edges and triangles of static, line and skinned meshes,
// the three velocity rules, degenerate triangles, and meshes it cannot emit from.
#include "ParticleTestSupport.h"
#include "engine/main/NiLines.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiTriBasedGeomData.h"
#include "engine/particle/NiPSysMeshEmitter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// These tests put one mesh in a small scene, let a mesh emitter create particles from it, and
// compare the resulting positions and velocities with values worked out by hand. The rig holds the
// scene: a root node, a particle system below it and the emitter added to that system as a
// modifier. A test builds the rig, attaches its mesh to the root, registers the same mesh with
// AddEmitterMesh, then calls Emit. Attaching must come before Emit, because Emit updates the root
// and so places the mesh in the world. Random draws come from a shared generator, so a test seeds
// it before emitting.
struct MeshEmitterRig
{
    NiNodePtr m_spRoot = new NiNode;
    // The data has room for 64 particles, so a test that emits more from one rig must raise this
    // number; the largest batch here is 60.
    NiParticleSystemPtr m_spSystem = new NiParticleSystem(new NiPSysData(64, false, false), false);
    // A raw pointer is enough because the constructor adds the emitter to m_spSystem, which then
    // keeps it.
    NiPSysMeshEmitter* m_pkEmitter = new NiPSysMeshEmitter;

    // Speed 2 is the length the velocity checks expect, so changing it here means changing the
    // expected values in the tests as well.
    MeshEmitterRig(uint32_t eEmission, uint32_t eVelocity)
    {
        m_spRoot->AttachChild(m_spSystem);
        m_pkEmitter->SetName("mesh");
        m_pkEmitter->SetSpeed(2.0f);
        m_pkEmitter->SetLifeSpan(10.0f);
        m_pkEmitter->SetEmissionType(eEmission);
        m_pkEmitter->SetInitVelocityType(eVelocity);
        m_spSystem->AddModifier(m_pkEmitter);
    }
    // Emits uiCount particles at age 0 and returns their positions and velocities.
    void Emit(unsigned int uiCount, std::vector<NiPoint3>& kPos, std::vector<NiPoint3>& kVel)
    {
        // Meshes are attached after the rig is built, so the world transforms have to be brought
        // up to date before a point is taken from one.
        m_spRoot->Update(0.0f);
        NiPSysData* pkData = m_spSystem->GetPSysData();
        const std::vector<float> kAges(uiCount, 0.0f);
        m_pkEmitter->EmitParticles(0.0f, static_cast<unsigned short>(uiCount), kAges.data());
        // The count is read before ResolveAddedParticles, which takes the new particles into it.
        // The old count is therefore the index of the first new particle; read afterwards, it
        // would equal the end of the loop and nothing would be returned.
        const unsigned short usFirst = pkData->GetNumParticles();
        pkData->ResolveAddedParticles();
        for (unsigned int i = usFirst; i < pkData->GetNumParticles(); i++)
        {
            // Results are appended, so a caller passes empty vectors if it wants this batch alone.
            kPos.push_back(pkData->GetVertices()[i]);
            kVel.push_back(pkData->GetParticleInfo()[i].m_kVelocity);
        }
    }
};

// Builds a 4 by 4 square in the z = 0 plane. The normals of vertices 0 and 1 are +z, of vertex 2
// +x and of vertex 3 +y, so a velocity taken from the wrong vertex can be noticed. usTriangles is
// the active triangle count and goes with the index list: two triangles need six indices.
NiTriShape* Quad(unsigned short usTriangles, std::initializer_list<unsigned short> kIndices)
{
    return new NiTriShape(4, ParticleTestArray<NiPoint3>({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}),
                          ParticleTestArray<NiPoint3>({{0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}}), nullptr, nullptr,
                          0, 0, usTriangles, ParticleTestArray<unsigned short>(kIndices));
}

// Compares by distance, so the tolerance covers the three axes together.
bool Near(const NiPoint3& a, const NiPoint3& b, float fTol = 1e-4f)
{
    return (a - b).Length() <= fTol;
}

TEST(MeshEmitter, VerticesWithNormalsKeepTheSpeedAndTurnWithTheMesh)
{
    ScopedParticleSeed kSeed(99);
    MeshEmitterRig kRig(NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES, NiPSysMeshEmitter::NI_VELOCITY_USE_NORMALS);
    NiTriShapePtr spMesh = Quad(2, {0, 1, 2, 0, 2, 3});
    NiMatrix3 kRot;
    // A quarter turn about x takes +y to +z, so the vertex (4, 4, 0) is expected at (4, 0, 4), and
    // points or normals left in the mesh's own space would fail.
    kRot.MakeRotation(1.5707964f, NiPoint3(1, 0, 0));
    spMesh->SetRotate(kRot);
    kRig.m_spRoot->AttachChild(spMesh);
    kRig.m_pkEmitter->AddEmitterMesh(spMesh);
    std::vector<NiPoint3> kPos, kVel;
    kRig.Emit(40, kPos, kVel);
    ASSERT_EQ(kPos.size(), 40u);
    const NiPoint3 akVerts[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const NiPoint3 akNormals[] = {{0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    for (size_t i = 0; i < kPos.size(); i++)
    {
        int iVertex = -1;
        // The particle does not tell which vertex it came from, so the vertex is found from its
        // position. The corners are 4 apart and the tolerance is tiny, so at most one can match.
        for (int v = 0; v < 4; v++)
            if (Near(kPos[i], kRot * akVerts[v]))
                iVertex = v;
        ASSERT_GE(iVertex, 0) << "particle " << i << " is not on a vertex";
        EXPECT_NE(iVertex, 3) << "the last vertex needs a draw of exactly 1";
        // The velocity has to use the normal of the very vertex the position came from, turned
        // with the mesh and scaled to the speed of 2.
        EXPECT_TRUE(Near(kVel[i], kRot * akNormals[iVertex] * 2.0f)) << i;
    }
}

TEST(MeshEmitter, SixDegenerateTrianglesInARowUseTheSixth)
{
    // Seven triangles: all degenerate but the last; from any start six tries end on the sixth.
    NiTriShapePtr spMesh = new NiTriShape(
        8,
        ParticleTestArray<NiPoint3>(
            {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}, {12, 0, 0}, {15, 0, 0}, {18, 0, 0}, {0, 3, 0}}),
        nullptr, nullptr, nullptr, 0, 0, 7,
        ParticleTestArray<unsigned short>({0, 0, 7, 1, 1, 7, 2, 2, 7, 3, 3, 7, 4, 4, 7, 5, 5, 7, 6, 0, 7}));
    // Several seeds are tried because the seed decides which triangle the search starts on.
    for (uint32_t uiSeed : {1u, 2u, 3u, 4u, 5u})
    {
        SCOPED_TRACE(uiSeed);
        ScopedParticleSeed kSeed(uiSeed);
        MeshEmitterRig kRig(NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER, NiPSysMeshEmitter::NI_VELOCITY_USE_NORMALS);
        kRig.m_spRoot->AttachChild(spMesh);
        kRig.m_pkEmitter->AddEmitterMesh(spMesh);
        // Seeding again after the rig is complete keeps draws made during set-up out of the
        // prediction. The first pass records the sequence and the second seeding rewinds it, so
        // that Emit sees the same numbers.
        NiSeedRandom(uiSeed);
        std::vector<int32_t> r;
        for (int i = 0; i < 6; i++)
            r.push_back(NiRandom15());
        NiSeedRandom(uiSeed);
        // The sixth draw picks the start, so this prediction depends on how many draws the emitter
        // makes before it chooses a triangle. A draw of 16384 gives 3.5 and so triangle 3; the
        // largest draw, 32767, gives 7 and is held to 6.
        const unsigned int uiStart = std::min(6u, static_cast<unsigned int>(static_cast<float>(r[5]) / 32767.0f * 7));
        std::vector<NiPoint3> kPos, kVel;
        kRig.Emit(1, kPos, kVel);
        ASSERT_EQ(kPos.size(), 1u);
        unsigned int uiUsed = uiStart;
        // Follows the search: the start is the first try, and up to five steps make six. From
        // start 3 it goes 4, 5, 6 and stops on the good triangle; from start 0 it ends on 5, which
        // is used although it is degenerate.
        for (int i = 0; i < 5 && uiUsed != 6; i++)
            uiUsed = (uiUsed + 1) % 7;
        // Degenerate triangle i has its corner at x = 3i twice, plus vertex 7 at (0, 3, 0). For
        // triangle 5 the centre is (15 + 15 + 0, 3, 0) / 3 = (10, 1, 0).
        const NiPoint3 kCorner(3.0f * static_cast<float>(uiUsed), 0, 0);
        const NiPoint3 kExpected = uiUsed == 6
                                       ? (NiPoint3(18, 0, 0) + NiPoint3(0, 0, 0) + NiPoint3(0, 3, 0)) * 0.33333334f
                                       : (kCorner + kCorner + NiPoint3(0, 3, 0)) * 0.33333334f;
        EXPECT_TRUE(Near(kPos[0], kExpected)) << "start " << uiStart << " used " << uiUsed;
    }
}

TEST(MeshEmitter, EdgesOfLinesAndSurfacePointsOfTriangles)
{
    ScopedParticleSeed kSeed(5);
    {
        MeshEmitterRig kRig(NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER, NiPSysMeshEmitter::NI_VELOCITY_USE_RANDOM);
        // A flag of 1 joins a vertex to the next one, so the flags 1, 1, 0 give the segments 0-1
        // and 1-2, whose midpoints are (1, 0, 0) and (2, 1, 0).
        NiLinesPtr spLines = new NiLines(3, ParticleTestArray<NiPoint3>({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}), nullptr,
                                         nullptr, 0, 0, ParticleTestArray<uint8_t>({1, 1, 0}));
        kRig.m_spRoot->AttachChild(spLines);
        kRig.m_pkEmitter->AddEmitterMesh(spLines);
        std::vector<NiPoint3> kPos, kVel;
        kRig.Emit(20, kPos, kVel);
        for (size_t i = 0; i < kPos.size(); i++)
        {
            EXPECT_TRUE(Near(kPos[i], NiPoint3(1, 0, 0)) || Near(kPos[i], NiPoint3(2, 1, 0))) << i;
            EXPECT_NEAR(kVel[i].Length(), 2.0f, 1e-3f) << "a random direction at the emitter's speed";
        }
    }
    {
        MeshEmitterRig kRig(NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE, NiPSysMeshEmitter::NI_VELOCITY_USE_NORMALS);
        NiTriShapePtr spMesh = Quad(1, {0, 1, 2});
        kRig.m_spRoot->AttachChild(spMesh);
        kRig.m_pkEmitter->AddEmitterMesh(spMesh);
        std::vector<NiPoint3> kPos, kVel;
        kRig.Emit(60, kPos, kVel);
        // The starting values are the worst possible, so the spread checks below also fail if no
        // particle is returned.
        float fMinX = 4, fMaxY = 0;
        for (const NiPoint3& k : kPos)
        {
            // Inside the triangle (0,0), (4,0), (4,4): 0 <= y <= x <= 4, within the square-root error.
            EXPECT_GE(k.y, -1e-3f);
            EXPECT_LE(k.y, k.x + 1e-2f);
            EXPECT_LE(k.x, 4.0f + 1e-2f);
            fMinX = std::min(fMinX, k.x);
            fMaxY = std::max(fMaxY, k.y);
        }
        EXPECT_LT(fMinX, 1.5f) << "points spread over the triangle";
        EXPECT_GT(fMaxY, 2.5f);
    }
}

TEST(MeshEmitter, DirectionVelocityFollowsTheMeshAxisAtTheEmitterSpeed)
{
    ScopedParticleSeed kSeed(11);
    MeshEmitterRig kRig(NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES, NiPSysMeshEmitter::NI_VELOCITY_USE_DIRECTION);
    // The axis has length 5 while the expected velocity has length 2, which shows that the axis
    // gives the direction alone and the speed comes from the emitter.
    kRig.m_pkEmitter->SetEmissionAxis(NiPoint3(0, 0, 5));
    NiTriShapePtr spMesh = Quad(2, {0, 1, 2, 0, 2, 3});
    NiMatrix3 kRot;
    kRot.MakeRotation(1.5707964f, NiPoint3(0, 1, 0));
    spMesh->SetRotate(kRot);
    kRig.m_spRoot->AttachChild(spMesh);
    kRig.m_pkEmitter->AddEmitterMesh(spMesh);
    std::vector<NiPoint3> kPos, kVel;
    kRig.Emit(5, kPos, kVel);
    for (const NiPoint3& k : kVel)
        EXPECT_TRUE(Near(k, kRot * NiPoint3(0, 0, 2)));
}

TEST(MeshEmitter, MeshesItCannotEmitFromLeaveThePointAsItWas)
{
    struct Case
    {
        const char* m_pcName;
        uint32_t m_eEmission;
        // A null mesh marks the case that is built inside the loop, because it needs the skin of a
        // ParticleSkinnedTriangle.
        NiGeometryPtr m_spMesh;
    };
    const Case akCases[] = {
        {"no vertices", NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES,
         new NiTriShape(0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr)},
        {"no active triangle", NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER, Quad(0, {0})},
        {"one-vertex lines", NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER,
         new NiLines(1, ParticleTestArray<NiPoint3>({{5, 5, 5}}), nullptr, nullptr, 0, 0,
                     ParticleTestArray<uint8_t>({0}))},
        {"skinned lines", NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES, nullptr},
    };
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        ScopedParticleSeed kSeed(3);
        MeshEmitterRig kRig(c.m_eEmission, NiPSysMeshEmitter::NI_VELOCITY_USE_NORMALS);
        NiGeometryPtr spMesh = c.m_spMesh;
        ParticleSkinnedTriangle kSkinned;
        if (!spMesh)
        {
            // The line's points lie away from the origin, so a particle taken from either of them
            // could not pass the check for (0, 0, 0).
            spMesh = new NiLines(2, ParticleTestArray<NiPoint3>({{5, 5, 5}, {6, 6, 6}}), nullptr, nullptr, 0, 0,
                                 ParticleTestArray<uint8_t>({1, 0}));
            spMesh->SetSkinInstance(kSkinned.m_spSkin);
        }
        kRig.m_spRoot->AttachChild(spMesh);
        kRig.m_pkEmitter->AddEmitterMesh(spMesh);
        std::vector<NiPoint3> kPos, kVel;
        kRig.Emit(3, kPos, kVel);
        ASSERT_EQ(kPos.size(), 3u) << "the particles are still made";
        for (size_t i = 0; i < kPos.size(); i++)
        {
            // With no point to take from the mesh, the particle keeps the origin and the emitter's
            // own velocity. Length 2 together with z = 2 leaves no room for an x or y part.
            EXPECT_EQ(kPos[i], NiPoint3(0, 0, 0));
            EXPECT_NEAR(kVel[i].Length(), 2.0f, 1e-5f);
            EXPECT_NEAR(kVel[i].z, 2.0f, 1e-5f) << "the emitter's own direction";
        }
    }
}

TEST(MeshEmitter, SkinnedMeshesEmitFromTheDeformedShapeWithAPartitionOfTheirOwn)
{
    const struct
    {
        uint32_t m_eEmission;
        // The deformed corners are (0, 0, 0), (1, 0, 0) and (2, 1, 0). The face centre is their
        // sum (3, 1, 0) over three, and the edge centres are the midpoints of the three pairs.
        std::vector<NiPoint3> m_kAllowed;
    } akCases[] = {
        {NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}},
        {NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER, {NiPoint3(3, 1, 0) * 0.33333334f}},
        {NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER, {{0.5f, 0, 0}, {1.5f, 0.5f, 0}, {1, 0.5f, 0}}},
    };
    for (const auto& c : akCases)
    {
        SCOPED_TRACE(c.m_eEmission);
        ScopedParticleSeed kSeed(21);
        ParticleSkinnedTriangle kSkinned;
        MeshEmitterRig kRig(c.m_eEmission, NiPSysMeshEmitter::NI_VELOCITY_USE_NORMALS);
        kRig.m_spRoot->AttachChild(kSkinned.m_spRoot);
        kRig.m_pkEmitter->AddEmitterMesh(kSkinned.m_spShape);
        // Adding the mesh builds no partition when the skin has none; the first emission does, as
        // the check after Emit shows.
        EXPECT_EQ(kRig.m_pkEmitter->GetSkinnedEmitterData(0)->m_spPartition, nullptr);
        std::vector<NiPoint3> kPos, kVel;
        kRig.Emit(30, kPos, kVel);
        ASSERT_EQ(kPos.size(), 30u);
        ASSERT_NE(kRig.m_pkEmitter->GetSkinnedEmitterData(0)->m_spPartition, nullptr) << "built and kept";
        // The partition is kept in the emitter's own entry, so other users of the same skin do not
        // see it.
        EXPECT_EQ(kSkinned.m_spSkin->GetSkinPartition(), nullptr) << "the skin instance is not changed";
        for (size_t i = 0; i < kPos.size(); i++)
        {
            bool bOn = false;
            for (const NiPoint3& k : c.m_kAllowed)
                bOn = bOn || Near(kPos[i], k);
            EXPECT_TRUE(bOn) << i << ": (" << kPos[i].x << ", " << kPos[i].y << ", " << kPos[i].z << ")";
            EXPECT_TRUE(Near(kVel[i], NiPoint3(0, 0, 2), 1e-3f)) << "the normals stay +z";
        }
    }
}

// A partition the skin brings (as a file's does) passes the checks the emitter makes for one
// it builds: a fitting one is taken and used; one whose bone list, weights or vertex map do not
// match its counts or the mesh is never used, and the point stays as it was.
TEST(MeshEmitter, TheSkinsOwnPartitionIsUsedOnlyWhenItFitsTheMesh)
{
    const struct
    {
        const char* m_pcName;
        // Damages one field of a partition that was valid, so each rejected case has a single
        // cause.
        void (*m_pfnSpoil)(NiSkinPartition::Partition&);
        bool m_bUsed;
    } akCases[] = {
        {"fitting", [](NiSkinPartition::Partition&) {}, true},
        {"bones per vertex beyond its bone list",
         [](NiSkinPartition::Partition& k) { k.m_usBonesPerVertex = static_cast<unsigned short>(k.m_usBones + 1); },
         false},
        {"no weights",
         [](NiSkinPartition::Partition& k) {
             // The pointer is cleared after the array is freed, so nothing can later read or free
             // the dead block.
             NiMemFree(k.m_pfWeights);
             k.m_pfWeights = nullptr;
         },
         false},
        {"a vertex beyond the mesh", [](NiSkinPartition::Partition& k) { k.m_pusVertexMap[0] = 3; }, false},
        {"a bone beyond the skin", [](NiSkinPartition::Partition& k) { k.m_pusBones[0] = 2; }, false},
    };
    for (const auto& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        ScopedParticleSeed kSeed(21);
        ParticleSkinnedTriangle kSkinned;
        NiSkinPartitionPtr spPartition = new NiSkinPartition;
        // The cases edit partition 0 and its direct bone list, so the asserts below require
        // exactly one partition without a bone palette.
        ASSERT_TRUE(spPartition->MakePartitions(static_cast<NiTriBasedGeomData*>(kSkinned.m_spShape->GetModelData()),
                                                kSkinned.m_spSkin->GetSkinData(), 4, 4, false));
        ASSERT_EQ(spPartition->GetPartitionCount(), 1u);
        ASSERT_EQ(spPartition->GetPartitions()[0].m_pucBonePalette, nullptr);
        c.m_pfnSpoil(spPartition->GetPartitions()[0]);
        // The partition must be spoiled and set on the skin before AddEmitterMesh, which already
        // decides whether to take it.
        kSkinned.m_spSkin->SetSkinPartition(spPartition);
        MeshEmitterRig kRig(NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES, NiPSysMeshEmitter::NI_VELOCITY_USE_NORMALS);
        kRig.m_spRoot->AttachChild(kSkinned.m_spRoot);
        kRig.m_pkEmitter->AddEmitterMesh(kSkinned.m_spShape);
        EXPECT_EQ(kRig.m_pkEmitter->GetSkinnedEmitterData(0)->m_spPartition == spPartition, c.m_bUsed);
        std::vector<NiPoint3> kPos, kVel;
        kRig.Emit(20, kPos, kVel);
        ASSERT_EQ(kPos.size(), 20u) << "the particles are still made";
        // Checked again after emission, since that is the other moment at which the emitter's
        // entry can gain a partition.
        EXPECT_EQ(kRig.m_pkEmitter->GetSkinnedEmitterData(0)->m_spPartition == spPartition, c.m_bUsed);
        bool bAnyMoved = false;
        for (const NiPoint3& k : kPos)
        {
            const bool bOnCorner =
                Near(k, NiPoint3(0, 0, 0)) || Near(k, NiPoint3(1, 0, 0)) || Near(k, NiPoint3(2, 1, 0));
            EXPECT_TRUE(bOnCorner) << "(" << k.x << ", " << k.y << ", " << k.z << ")";
            // The origin is both a corner of the shape and the place an unset point stays, so the
            // corner check passes either way. What tells the cases apart is whether at least one
            // particle lies elsewhere.
            bAnyMoved = bAnyMoved || !Near(k, NiPoint3(0, 0, 0));
        }
        EXPECT_EQ(bAnyMoved, c.m_bUsed);
    }
}

TEST(MeshEmitter, AddingAMeshKeepsItsArraysAndTwiceGivesTwoEntries)
{
    // No system holds this emitter, so the test keeps its own smart pointer.
    NiPSysMeshEmitterPtr sp = new NiPSysMeshEmitter;
    NiTriShapePtr spMesh = Quad(1, {0, 1, 2});
    sp->AddEmitterMesh(spMesh);
    sp->AddEmitterMesh(spMesh);
    // A null mesh is ignored, so the count stays at 2.
    sp->AddEmitterMesh(nullptr);
    EXPECT_EQ(sp->GetGeometryEmitterCount(), 2u);
    EXPECT_NE(sp->GetSkinnedEmitterData(1), sp->GetSkinnedEmitterData(0));
    // The mask tests that all of these keep bits are set, while allowing others to be set too.
    EXPECT_EQ(spMesh->GetModelData()->GetKeepFlags() & 0x33, 0x33);
    NiObjectPtr spClone = sp->Clone();
    auto* pkClone = static_cast<NiPSysMeshEmitter*>(static_cast<NiObject*>(spClone));
    EXPECT_EQ(pkClone->GetGeometryEmitterCount(), 2u);
    EXPECT_EQ(pkClone->GetGeometryEmitter(0), spMesh) << "a mesh not cloned with it is shared";
}

TEST(MeshEmitter, FastSquareRootIsCloseToTheRealOne)
{
    // The allowed error is 0.2 percent of the root, for example 0.02 at 100. The tiny constant
    // gives the zero input a tolerance that is not itself zero.
    for (float f : {0.0f, 1e-6f, 0.25f, 1.0f, 2.0f, 100.0f})
        EXPECT_NEAR(NiPSysMeshEmitter::FastSqrt(f), std::sqrt(f), 0.002f * std::sqrt(f) + 1e-9f) << f;
}
} // namespace
