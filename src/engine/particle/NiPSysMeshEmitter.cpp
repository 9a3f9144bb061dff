/*
 * Gives new particles a start position and velocity taken from the vertices, edges or faces of one
 * or more meshes. Each emission draws a mesh, lets one of the Emit methods find a point in the
 * mesh's own space, and then moves the result into the particle system's space. Skinned meshes go
 * through a skin partition, whose vertices are blended from the current bone transforms; a
 * partition must pass a full check of its indices before it is used. The mesh list and the list of
 * skin data run in parallel and grow together, also when an emitter is cloned or linked after
 * loading.
 */
#include "engine/particle/NiPSysMeshEmitter.h"

#include "engine/main/NiLines.h"
#include "engine/main/NiMath.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTriBasedGeom.h"
#include "engine/main/NiTriBasedGeomData.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/particle/NiParticleSystem.h"
#include "platform/os/Log.h"

#include <bit>
#include <cstdint>
#include <cstdlib>

NiImplementRTTI(NiPSysMeshEmitter, NiPSysEmitter);
NiImplementCreateObject(NiPSysMeshEmitter);

namespace
{
constexpr float MESH_EMITTER_THIRD = 0.33333334f;

// An index from a unit draw over uiCount items: truncated, the last item only for u = 1.
unsigned int MeshEmitterPick(float fUnit, unsigned int uiCount)
{
    // An empty set gives 0, since uiCount - 1 below would wrap round. Callers must test for the
    // empty set themselves before they use the index.
    if (uiCount == 0)
        return 0;
    // With 4 items, u = 0.6 gives 2.4 and so item 2, while u = 1 gives 4 and is held to item 3.
    const float f = fUnit * static_cast<float>(uiCount);
    // Converting a negative float to unsigned is undefined, so anything not above zero becomes 0.
    unsigned int ui = f > 0.0f ? static_cast<unsigned int>(f) : 0u;
    return ui >= uiCount ? uiCount - 1 : ui;
}

// Null means that the mesh has no triangle data; callers use that to refuse the mesh or to try it
// as lines.
NiTriBasedGeomData* MeshEmitterTriData(NiGeometry* pkMesh)
{
    if (!NiIsKindOf(NiTriBasedGeom, pkMesh))
        return nullptr;
    return NiDynamicCast(NiTriBasedGeomData, pkMesh->GetModelData());
}
} // namespace

NiPSysMeshEmitter::NiPSysMeshEmitter()
    : m_eInitVelocityType(NI_VELOCITY_USE_NORMALS),
      m_eEmissionType(NI_EMIT_FROM_VERTICES),
      m_kEmissionAxis(1.0f, 0.0f, 0.0f)
{
    m_uiOrder = ORDER_EMITTER;
}

NiPSysMeshEmitter::~NiPSysMeshEmitter() = default;

// Takes the root as a times an estimate of 1 / sqrt(a): the bit arithmetic gives a first guess and
// one Newton step refines it. For a = 1 the guess is about 0.966 and the result about 0.998. The
// step errs on the low side, so a draw in [0, 1] never yields a factor above 1 and surface points
// stay inside their triangle. The argument must not be negative.
float NiPSysMeshEmitter::FastSqrt(float a)
{
    if (a == 0.0f)
        return 0.0f;
    const float y = std::bit_cast<float>(0x5F3759DFu - (std::bit_cast<uint32_t>(a) >> 1));
    return a * y * (1.5f - 0.5f * a * y * y);
}

// ---------------------------------------------------------------------------
// Meshes and their skin partitions

void NiPSysMeshEmitter::AddEmitterMesh(NiGeometry* pkMesh)
{
    // Null is dropped here, so linking and cloning may pass it on untested and the list gains no
    // empty entry.
    if (!pkMesh)
        return;
    m_kMeshes.push_back(pkMesh);
    NiSkinnedEmitterDataPtr spData = new NiSkinnedEmitterData;
    if (NiSkinInstance* pkSkin = pkMesh->GetSkinInstance())
    {
        // The skin's partition is checked as one built here is. One that does not fit (or not
        // yet: the mesh may still be linking) is left to the first emission, which takes it from
        // the skin again and checks it with the mesh complete.
        NiSkinPartition* pkPartition = NiDynamicCast(NiSkinPartition, pkSkin->GetSkinPartition());
        if (pkPartition && PartitionsFitMesh(pkMesh, *pkPartition))
            spData->m_spPartition = pkPartition;
    }
    // Every mesh gets an entry, skinned or not, so that one index serves both lists.
    m_kSkinnedData.push_back(spData);
    // The new flags are OR-ed in, so flags already set on the geometry data stay set.
    if (NiGeometryData* pkData = pkMesh->GetModelData())
        pkData->SetKeepFlags(static_cast<uint8_t>(pkData->GetKeepFlags() | 0x33));
}

// Takes the skin's own partition if it has one and otherwise builds one from the skin data. A
// built partition is stored only in the emitter's entry, not in the skin. True does not mean that
// the partition fits the mesh: the caller has to check that. On failure the entry is left
// unchanged.
bool NiPSysMeshEmitter::PrepareSkinPartition(NiGeometry* pkMesh, NiSkinnedEmitterData* pkData)
{
    NiTriBasedGeomData* pkTri = MeshEmitterTriData(pkMesh);
    NiSkinInstance* pkSkin = pkMesh->GetSkinInstance();
    if (!pkTri || !pkSkin)
        return false;
    if (NiSkinPartition* pkPartition = NiDynamicCast(NiSkinPartition, pkSkin->GetSkinPartition()))
    {
        pkData->m_spPartition = pkPartition;
        return true;
    }
    NiSkinData* pkSkinData = pkSkin->GetSkinData();
    if (!pkSkinData)
        return false;
    unsigned int uiBones = pkSkinData->GetBoneCount();
    if (uiBones < 4)
        uiBones = 4;
    // The count is passed on as an unsigned char; without this limit 300 bones would wrap to 44.
    if (uiBones > 255)
        uiBones = 255;
    // The smart pointer frees the new partition if MakePartitions fails.
    NiSkinPartitionPtr spPartition = new NiSkinPartition;
    if (!spPartition->MakePartitions(pkTri, pkSkinData, static_cast<unsigned char>(uiBones), 4, false))
        return false;
    pkData->m_spPartition = spPartition;
    return true;
}

// One bad partition rejects the whole set, because an emission may draw any of them. A set with no
// partitions passes, so the emission tests the count separately.
bool NiPSysMeshEmitter::PartitionsFitMesh(NiGeometry* pkMesh, const NiSkinPartition& kPartition) const
{
    for (unsigned int i = 0; i < kPartition.GetPartitionCount(); i++)
        if (!PartitionIsUsable(pkMesh, kPartition.GetPartitions()[i]))
            return false;
    return true;
}

// Checks the pointers and indices that ComputeSkinnedVertex and the triangle choice later use
// without testing them again. An index used there in a new way needs its check here.
bool NiPSysMeshEmitter::PartitionIsUsable(NiGeometry* pkMesh, const NiSkinPartition::Partition& kPart) const
{
    NiSkinInstance* pkSkin = pkMesh->GetSkinInstance();
    NiSkinData* pkSkinData = pkSkin ? pkSkin->GetSkinData() : nullptr;
    NiGeometryData* pkData = pkMesh->GetModelData();
    // The order matters: without a skin instance pkSkinData is null, so the test stops before
    // pkSkin is used.
    if (!pkSkinData || !pkSkinData->GetBoneData() || !pkData || !pkData->GetVertices() || !pkSkin->GetRootParent() ||
        !pkSkin->GetBones())
        return false;
    if (!kPart.m_usVertices || !kPart.m_pusVertexMap || !kPart.m_pusBones || !kPart.m_pfWeights)
        return false;
    // The map leads from a vertex number within the partition to one within the mesh.
    for (unsigned int i = 0; i < kPart.m_usVertices; i++)
        if (kPart.m_pusVertexMap[i] >= pkData->GetVertexCount())
            return false;
    // A partition's bone slot leads to a bone of the skin, which must lie in range and have a
    // scene object to read a transform from.
    for (unsigned int i = 0; i < kPart.m_usBones; i++)
        if (kPart.m_pusBones[i] >= pkSkinData->GetBoneCount() || !pkSkin->GetBones()[kPart.m_pusBones[i]])
            return false;
    const unsigned int uiInfluences = static_cast<unsigned int>(kPart.m_usVertices) * kPart.m_usBonesPerVertex;
    // With a palette, each influence names a bone slot. Without one, influence j uses slot j
    // directly, so there must be at least as many slots as influences per vertex.
    if (kPart.m_pucBonePalette)
    {
        for (unsigned int i = 0; i < uiInfluences; i++)
            if (kPart.m_pucBonePalette[i] >= kPart.m_usBones)
                return false;
    }
    else if (kPart.m_usBonesPerVertex > kPart.m_usBones)
    {
        return false;
    }
    // The triangle list holds the partition's own vertex numbers, so they are compared with its
    // vertex count, not with that of the mesh. A partition without indices passes and can still
    // emit from its vertices.
    const unsigned int uiIndices = kPart.GetIndexCount();
    if (uiIndices && !kPart.m_pusTriList)
        return false;
    for (unsigned int i = 0; i < uiIndices; i++)
        if (kPart.m_pusTriList[i] >= kPart.m_usVertices)
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Emission

void NiPSysMeshEmitter::ComputeInitialPositionAndVelocity(NiPoint3& kPosition, NiPoint3& kVelocity)
{
    const unsigned int uiCount = static_cast<unsigned int>(m_kMeshes.size());
    // With no mesh to emit from, position and velocity stay as the caller passed them.
    if (uiCount == 0)
        return;
    // Each mesh has the same chance whatever its size, so a small mesh emits as often as a large
    // one.
    const unsigned int uiMesh = MeshEmitterPick(UnitRandom(), uiCount);
    NiGeometry* pkMesh = m_kMeshes[uiMesh];
    if (!pkMesh)
        return;
    NiSkinnedEmitterData* pkData = GetSkinnedEmitterData(uiMesh);
    const bool bSkinned = pkMesh->GetSkinInstance() != nullptr;
    // Runs only while the entry has no partition, so the cost of building and checking is paid
    // once when it succeeds.
    if (bSkinned && pkData && !pkData->m_spPartition)
    {
        // A partition that does not fit the mesh is never used.
        if (PrepareSkinPartition(pkMesh, pkData) && !PartitionsFitMesh(pkMesh, *pkData->m_spPartition))
        {
            OsLog(OsLogLevel::Debug, "Mesh emitter \"%s\": a skin partition does not fit its mesh",
                  m_kName.Exists() ? m_kName.GetString() : "");
            // Clearing the entry makes the branch below return without a particle position, and
            // makes the next emission from this mesh try again.
            pkData->m_spPartition = nullptr;
        }
    }

    bool bFound = false;
    const bool bFace = m_eEmissionType == NI_EMIT_FROM_FACE_CENTER || m_eEmissionType == NI_EMIT_FROM_FACE_SURFACE;
    const bool bEdge = m_eEmissionType == NI_EMIT_FROM_EDGE_CENTER || m_eEmissionType == NI_EMIT_FROM_EDGE_SURFACE;
    // An emission type that is neither face nor edge, including an unknown value from a stream,
    // falls through to vertices.
    if (bSkinned)
    {
        NiSkinPartition* pkPartition = pkData ? static_cast<NiSkinPartition*>(pkData->m_spPartition) : nullptr;
        if (!MeshEmitterTriData(pkMesh) || !pkPartition || pkPartition->GetPartitionCount() == 0)
            return;
        // The partition too is drawn without regard to its size.
        const unsigned int uiPart = MeshEmitterPick(UnitRandom(), pkPartition->GetPartitionCount());
        const NiSkinPartition::Partition& kPart = pkPartition->GetPartitions()[uiPart];
        if (bFace)
            bFound = EmitFromSkinnedFace(pkMesh, kPart, kPosition, kVelocity);
        else if (bEdge)
            bFound = EmitFromSkinnedEdge(pkMesh, kPart, kPosition, kVelocity);
        else
            bFound = EmitFromSkinnedVertex(pkMesh, kPart, kPosition, kVelocity);
    }
    else if (bFace)
    {
        bFound = EmitFromFace(pkMesh, kPosition, kVelocity);
    }
    else if (bEdge)
    {
        bFound = EmitFromEdge(pkMesh, kPosition, kVelocity);
    }
    else
    {
        bFound = EmitFromVertex(pkMesh, kPosition, kVelocity);
    }
    // The Emit methods write their results only after their last check, so a failure leaves the
    // caller's position and velocity untouched and nothing may be transformed.
    if (bFound)
        TransformToSystem(pkMesh, kPosition, kVelocity);
}

// Turns the velocity along the normal and keeps its speed: a velocity of (0, 0, 5) with the normal
// (1, 0, 0) becomes (5, 0, 0). The normal must have unit length for this. The random and direction
// types are skipped because TransformToSystem sets their velocity anew.
void NiPSysMeshEmitter::ApplyNormal(const NiPoint3& kNormal, NiPoint3& kVelocity) const
{
    if (m_eInitVelocityType == NI_VELOCITY_USE_NORMALS)
        kVelocity = kNormal * kVelocity.Length();
}

// Carries a point from the mesh's space through the world into the space of the target system.
// Without a target the result stays in world space.
void NiPSysMeshEmitter::TransformToSystem(NiGeometry* pkMesh, NiPoint3& kPosition, NiPoint3& kVelocity)
{
    NiTransform kToSystem = pkMesh->GetWorldTransform();
    if (m_pkTarget)
    {
        NiTransform kInverse;
        m_pkTarget->GetWorldTransform().Invert(kInverse);
        // Applied from right to left: mesh to world first, then world to particle system.
        kToSystem = kInverse * pkMesh->GetWorldTransform();
    }
    kPosition = kToSystem * kPosition;
    switch (m_eInitVelocityType)
    {
    // Only the rotation is applied, so the mesh's translation and scale do not change the speed.
    case NI_VELOCITY_USE_NORMALS: kVelocity = kToSystem.m_Rotate * kVelocity; break;
    case NI_VELOCITY_USE_RANDOM: {
        // Separate statements fix the order of the draws; as constructor arguments they could be
        // evaluated in any order.
        const float x = SymmetricRandom();
        const float y = SymmetricRandom();
        const float z = SymmetricRandom();
        NiPoint3 kDir(x, y, z);
        kDir.Unitize();
        // The variation is spread evenly about the base speed: speed 10 with variation 4 gives 8
        // to 12. The incoming velocity is discarded.
        const float fSpeed = m_fSpeed + (UnitRandom() - 0.5f) * m_fSpeedVar;
        kVelocity = kDir * fSpeed;
        break;
    }
    case NI_VELOCITY_USE_DIRECTION: {
        // The axis is given in the mesh's space, so the direction turns with the mesh.
        NiPoint3 kDir = kToSystem.m_Rotate * m_kEmissionAxis;
        const float fSpeed = m_fSpeed + (UnitRandom() - 0.5f) * m_fSpeedVar;
        kDir.Unitize();
        kVelocity = kDir * fSpeed;
        break;
    }
    default: break;
    }
}

bool NiPSysMeshEmitter::EmitFromVertex(NiGeometry* pkMesh, NiPoint3& kPosition, NiPoint3& kVelocity)
{
    const float u = UnitRandom();
    NiGeometryData* pkData = pkMesh->GetModelData();
    if (!pkData || !pkData->GetVertices() || pkData->GetVertexCount() == 0)
        return false;
    // Scaling by the count less one keeps the index in range at u = 1: with 5 vertices, u = 0.5
    // gives vertex 2 and u = 1 gives vertex 4.
    const unsigned int k = static_cast<unsigned int>(static_cast<float>(pkData->GetVertexCount() - 1) * u);
    const unsigned int uiVertex = k < pkData->GetVertexCount() ? k : pkData->GetVertexCount() - 1u;
    kPosition = pkData->GetVertices()[uiVertex];
    // Without normals the velocity keeps its incoming direction, which TransformToSystem then
    // still rotates when the type is normals.
    if (pkData->GetNormals())
        ApplyNormal(pkData->GetNormals()[uiVertex], kVelocity);
    return true;
}

namespace
{
// A triangle from a draw, skipping up to five degenerate ones; false when none is usable.
bool MeshEmitterChooseTriangle(NiTriBasedGeomData* pkTri, unsigned short aus[3])
{
    const unsigned int uiCount = pkTri->GetActiveTriangleCount();
    // The draw comes before the test for an empty mesh, so a failed call uses up a random number
    // too.
    unsigned int uiTri = MeshEmitterPick(UnitRandom(), uiCount);
    if (uiCount == 0 || !pkTri->GetVertices())
        return false;
    for (int iTry = 0; iTry < 6; iTry++)
    {
        pkTri->GetTriangleIndices(static_cast<unsigned short>(uiTri), aus[0], aus[1], aus[2]);
        // A triangle counts as degenerate when two of its indices are equal; positions are not
        // compared.
        if (aus[0] != aus[1] && aus[1] != aus[2] && aus[0] != aus[2])
            break;
        // The search moves on to the next triangle and wraps at the end: with 10 triangles and a
        // start at 8 it tries 8, 9, 0, 1, 2 and 3. The last try does not advance.
        if (iTry < 5)
            uiTri = uiTri + 1 < uiCount ? uiTri + 1 : 0;
    }
    // Checked here so that callers can index the vertices, and the normals if there are any,
    // directly.
    const unsigned int uiVertices = pkTri->GetVertexCount();
    return aus[0] < uiVertices && aus[1] < uiVertices && aus[2] < uiVertices;
}
} // namespace

bool NiPSysMeshEmitter::EmitFromFace(NiGeometry* pkMesh, NiPoint3& kPosition, NiPoint3& kVelocity)
{
    // Lines have no faces. As the emission type is still a face type, EmitFromEdge then gives the
    // middle of a segment, not a random point on it.
    if (NiIsKindOf(NiLines, pkMesh))
        return EmitFromEdge(pkMesh, kPosition, kVelocity);
    NiTriBasedGeomData* pkTri = MeshEmitterTriData(pkMesh);
    if (!pkTri)
        return false;
    unsigned short aus[3] = {0, 0, 0};
    if (!MeshEmitterChooseTriangle(pkTri, aus))
        return false;
    const NiPoint3* pkV = pkTri->GetVertices();
    const NiPoint3 &A = pkV[aus[0]], &B = pkV[aus[1]], &C = pkV[aus[2]];
    kPosition = (A + B + C) * MESH_EMITTER_THIRD;
    if (const NiPoint3* pkN = pkTri->GetNormals())
    {
        // The average of unit normals is shorter than 1 when they differ, so it is unitized before
        // it scales the speed.
        NiPoint3 kNormal = (pkN[aus[0]] + pkN[aus[1]] + pkN[aus[2]]) * MESH_EMITTER_THIRD;
        NiPoint3::UnitizeVector(kNormal);
        ApplyNormal(kNormal, kVelocity);
    }
    if (m_eEmissionType == NI_EMIT_FROM_FACE_SURFACE)
    {
        const NiPoint3 e1 = B - A;
        const NiPoint3 e2 = C - A;
        const float a = UnitRandom();
        const float b = UnitRandom();
        // With s the root of a, the corners A, B and C get the weights s(1 - b), 1 - s and s * b,
        // which add up to 1. For a = 0.25 and b = 0.5 they are about 0.25, 0.5 and 0.25. The root
        // spreads the points evenly over the area; a plain draw would crowd them towards B.
        kPosition = A + e1 + (e2 * b - e1) * FastSqrt(a);
    }
    return true;
}

bool NiPSysMeshEmitter::EmitFromEdge(NiGeometry* pkMesh, NiPoint3& kPosition, NiPoint3& kVelocity)
{
    NiGeometryData* pkData = pkMesh->GetModelData();
    if (!pkData || !pkData->GetVertices())
        return false;
    unsigned int uiA = 0;
    unsigned int uiB = 0;
    if (NiTriBasedGeomData* pkTri = MeshEmitterTriData(pkMesh))
    {
        unsigned short aus[3] = {0, 0, 0};
        if (!MeshEmitterChooseTriangle(pkTri, aus))
            return false;
        // Picks one of the three edges: 0 gives corners 0 and 1, 1 gives corners 1 and 2, and 2
        // gives corners 0 and 2.
        const int c = NiRandom15() % 3;
        uiA = c == 1 ? aus[1] : aus[0];
        uiB = c == 0 ? aus[1] : aus[2];
    }
    else if (NiIsKindOf(NiLines, pkMesh))
    {
        const float u = UnitRandom();
        // With fewer than two vertices there is no segment, and the subtraction of 2 below would
        // wrap.
        if (pkData->GetVertexCount() < 2)
            return false;
        // Picks the segment from vertex k to k + 1. With 4 vertices, u = 0.5 gives k = 1, and u =
        // 1 gives 3, which is held to 2 so that k + 1 still exists.
        unsigned int k = static_cast<unsigned int>(static_cast<float>(pkData->GetVertexCount() - 1) * u);
        if (k > pkData->GetVertexCount() - 2u)
            k = pkData->GetVertexCount() - 2u;
        uiA = k;
        uiB = k + 1;
    }
    else
    {
        return false;
    }
    const NiPoint3* pkV = pkData->GetVertices();
    kPosition = (pkV[uiA] + pkV[uiB]) * 0.5f;
    if (const NiPoint3* pkN = pkData->GetNormals())
    {
        NiPoint3 kNormal = (pkN[uiA] + pkN[uiB]) * 0.5f;
        NiPoint3::UnitizeVector(kNormal);
        ApplyNormal(kNormal, kVelocity);
    }
    // Only the position moves along the edge; the velocity keeps the normal averaged from both
    // ends.
    if (m_eEmissionType == NI_EMIT_FROM_EDGE_SURFACE)
        kPosition = pkV[uiA] + (pkV[uiB] - pkV[uiA]) * UnitRandom();
    return true;
}

// ---------------------------------------------------------------------------
// Skinned meshes

bool NiPSysMeshEmitter::ComputeSkinnedVertex(NiGeometry* pkMesh, const NiSkinPartition::Partition& kPart,
                                             unsigned int uiVertex, SkinnedPoint& kOut) const
{
    // Blends one vertex from the bones that influence it, with their transforms as they are now.
    // The root parent, bones, vertices and weights are used untested, so the partition must have
    // passed PartitionIsUsable. The vertex number is the partition's own.
    NiSkinInstance* pkSkin = pkMesh->GetSkinInstance();
    NiSkinData* pkSkinData = pkSkin ? pkSkin->GetSkinData() : nullptr;
    NiGeometryData* pkData = pkMesh->GetModelData();
    if (!pkSkinData || !pkData || uiVertex >= kPart.m_usVertices)
        return false;
    NiTransform kRootInverse;
    pkSkin->GetRootParent()->GetWorldTransform().Invert(kRootInverse);
    // Leads from the world back through the root parent into the skin's space, so the result can
    // go through TransformToSystem just like a point of an unskinned mesh.
    const NiTransform kW = pkSkinData->GetRootParentToSkin() * kRootInverse;
    const unsigned int m = kPart.m_pusVertexMap[uiVertex];
    const NiPoint3 v = pkData->GetVertices()[m];
    // Without normals the x axis stands in and is turned by the bones as a normal would be.
    const NiPoint3 n = pkData->GetNormals() ? pkData->GetNormals()[m] : NiPoint3(1.0f, 0.0f, 0.0f);
    NiPoint3 kP(0.0f, 0.0f, 0.0f);
    NiPoint3 kQ(0.0f, 0.0f, 0.0f);
    for (unsigned int j = 0; j < kPart.m_usBonesPerVertex; j++)
    {
        // The influences of a vertex lie side by side: with 4 per vertex, influence 2 of vertex 3
        // is entry 14.
        const unsigned int uiInfluence = uiVertex * kPart.m_usBonesPerVertex + j;
        const unsigned int uiSlot = kPart.m_pucBonePalette ? kPart.m_pucBonePalette[uiInfluence] : j;
        const unsigned int uiBone = kPart.m_pusBones[uiSlot];
        // From right to left: skin to bone in the bind pose, bone to world as posed now, then
        // world back to the skin's space.
        const NiTransform kM =
            kW * pkSkin->GetBones()[uiBone]->GetWorldTransform() * pkSkinData->GetBoneData()[uiBone].m_kSkinToBone;
        const float w = kPart.m_pfWeights[uiInfluence];
        // The weights are used as stored and are not scaled to add up to 1 here.
        kP += (kM * v) * w;
        kQ += (kM.m_Rotate * n) * w;
    }
    // Blending differently turned normals shortens them, so the length is restored for
    // ApplyNormal.
    kQ.Unitize();
    kOut.m_kPosition = kP;
    kOut.m_kNormal = kQ;
    return true;
}

bool NiPSysMeshEmitter::EmitFromSkinnedVertex(NiGeometry* pkMesh, const NiSkinPartition::Partition& kPart,
                                              NiPoint3& kPosition, NiPoint3& kVelocity)
{
    const float u = UnitRandom();
    if (!pkMesh->GetSkinInstance() || kPart.m_usVertices == 0)
        return false;
    // This index counts within the partition; ComputeSkinnedVertex maps it to the mesh.
    const unsigned int k = static_cast<unsigned int>(static_cast<float>(kPart.m_usVertices - 1) * u);
    SkinnedPoint kPoint;
    if (!ComputeSkinnedVertex(pkMesh, kPart, k < kPart.m_usVertices ? k : kPart.m_usVertices - 1u, kPoint))
        return false;
    kPosition = kPoint.m_kPosition;
    // Tests the mesh for real normals, so that the x axis standing in for them does not steer the
    // velocity.
    if (pkMesh->GetModelData()->GetNormals())
        ApplyNormal(kPoint.m_kNormal, kVelocity);
    return true;
}

bool NiPSysMeshEmitter::ChooseSkinnedTriangle(const NiSkinPartition::Partition& kPart,
                                              unsigned short ausCorners[3]) const
{
    const unsigned int uiTri = MeshEmitterPick(UnitRandom(), kPart.m_usTriangles);
    // In a strip each triangle starts one index after the one before, in a list three: triangle 5
    // reads entries 5 to 7 of a strip but 15 to 17 of a list.
    const unsigned int uiFirst = kPart.m_usStrips ? uiTri : 3u * uiTri;
    // Also covers a partition without triangles, for which the pick gives 0.
    if (!kPart.m_pusTriList || uiFirst + 2 >= kPart.GetIndexCount())
        return false;
    for (unsigned int i = 0; i < 3; i++)
        ausCorners[i] = kPart.m_pusTriList[uiFirst + i];
    return true;
}

bool NiPSysMeshEmitter::EmitFromSkinnedFace(NiGeometry* pkMesh, const NiSkinPartition::Partition& kPart,
                                            NiPoint3& kPosition, NiPoint3& kVelocity)
{
    // A partition without triangles emits from its vertices instead of failing.
    if (kPart.m_usTriangles == 0)
        return EmitFromSkinnedVertex(pkMesh, kPart, kPosition, kVelocity);
    unsigned short aus[3];
    if (!ChooseSkinnedTriangle(kPart, aus) || !pkMesh->GetSkinInstance())
        return false;
    // Each corner is skinned on its own and the face is then formed from the posed points, so it
    // follows the animation.
    SkinnedPoint ak[3];
    for (int i = 0; i < 3; i++)
        if (!ComputeSkinnedVertex(pkMesh, kPart, aus[i], ak[i]))
            return false;
    kPosition = (ak[0].m_kPosition + ak[1].m_kPosition + ak[2].m_kPosition) * MESH_EMITTER_THIRD;
    NiPoint3 kNormal = (ak[0].m_kNormal + ak[1].m_kNormal + ak[2].m_kNormal) / 3.0f;
    NiPoint3::UnitizeVector(kNormal);
    ApplyNormal(kNormal, kVelocity);
    if (m_eEmissionType == NI_EMIT_FROM_FACE_SURFACE)
    {
        const NiPoint3 e1 = ak[1].m_kPosition - ak[0].m_kPosition;
        const NiPoint3 e2 = ak[2].m_kPosition - ak[0].m_kPosition;
        const float a = UnitRandom();
        const float b = UnitRandom();
        // The same weighting as in EmitFromFace, applied to the posed corners.
        kPosition = ak[0].m_kPosition + e1 + (e2 * b - e1) * FastSqrt(a);
    }
    return true;
}

bool NiPSysMeshEmitter::EmitFromSkinnedEdge(NiGeometry* pkMesh, const NiSkinPartition::Partition& kPart,
                                            NiPoint3& kPosition, NiPoint3& kVelocity)
{
    if (kPart.m_usTriangles == 0)
        return EmitFromSkinnedVertex(pkMesh, kPart, kPosition, kVelocity);
    unsigned short aus[3];
    if (!ChooseSkinnedTriangle(kPart, aus) || !pkMesh->GetSkinInstance())
        return false;
    // Chooses the edge as EmitFromEdge does, then skins only its two ends.
    const int c = NiRandom15() % 3;
    const unsigned short usA = c == 1 ? aus[1] : aus[0];
    const unsigned short usB = c == 0 ? aus[1] : aus[2];
    SkinnedPoint ka;
    SkinnedPoint kb;
    if (!ComputeSkinnedVertex(pkMesh, kPart, usA, ka) || !ComputeSkinnedVertex(pkMesh, kPart, usB, kb))
        return false;
    kPosition = (ka.m_kPosition + kb.m_kPosition) * 0.5f;
    NiPoint3 kNormal = (ka.m_kNormal + kb.m_kNormal) / 2.0f;
    NiPoint3::UnitizeVector(kNormal);
    ApplyNormal(kNormal, kVelocity);
    if (m_eEmissionType == NI_EMIT_FROM_EDGE_SURFACE)
        kPosition = ka.m_kPosition + (kb.m_kPosition - ka.m_kPosition) * UnitRandom();
    return true;
}

// ---------------------------------------------------------------------------
// Cloning and streaming

void NiPSysMeshEmitter::CopyMembers(NiPSysMeshEmitter* pkDest, NiCloningProcess& kCloning)
{
    NiPSysEmitter::CopyMembers(pkDest, kCloning);
    // Only room is reserved here. ProcessClone adds the meshes, through AddEmitterMesh, so that
    // the skin entries of the copy are made along with them.
    pkDest->m_kMeshes.reserve(m_kMeshes.size());
    pkDest->m_eInitVelocityType = m_eInitVelocityType;
    pkDest->m_eEmissionType = m_eEmissionType;
    pkDest->m_kEmissionAxis = m_kEmissionAxis;
}

NiImplementCreateClone(NiPSysMeshEmitter);

void NiPSysMeshEmitter::ProcessClone(NiCloningProcess& kCloning)
{
    NiPSysEmitter::ProcessClone(kCloning);
    NiObject* pkClone = nullptr;
    // Without a separate clone in the map there is nothing to fill; adding to this object itself
    // would also change the list while the loop walks it.
    if (!kCloning.m_pkCloneMap->GetAt(this, pkClone) || !pkClone || pkClone == this)
        return;
    NiPSysMeshEmitter* pkDest = static_cast<NiPSysMeshEmitter*>(pkClone);
    for (const NiGeometryPtr& sp : m_kMeshes)
        pkDest->AddEmitterMesh(ClonedOrSame(static_cast<NiGeometry*>(sp), kCloning));
}

void NiPSysMeshEmitter::LoadBinary(NiStream& kStream)
{
    NiPSysEmitter::LoadBinary(kStream);
    // Only the link IDs are read at this point; LinkObject turns them into meshes. The reads must
    // keep the order of SaveBinary: mesh links, the two types, then the axis.
    kStream.ReadMultipleLinkIDs();
    NiStreamLoadFields(kStream, m_eInitVelocityType, m_eEmissionType);
    // Reads three floats from x onwards, which relies on x, y and z lying next to each other.
    NiStreamLoadBinary(kStream, &m_kEmissionAxis.x, 3);
}

void NiPSysMeshEmitter::LinkObject(NiStream& kStream)
{
    NiPSysEmitter::LinkObject(kStream);
    const unsigned int uiCount = kStream.GetNumberOfLinkIDs();
    for (unsigned int i = 0; i < uiCount; i++)
    {
        // Fetched without an index, so it has to be called once for every ID, even when the object
        // turns out to be unusable.
        NiObject* pkObject = kStream.GetObjectFromLinkID();
        NiGeometry* pkMesh = NiDynamicCast(NiGeometry, pkObject);
        // A missing object is passed over silently and one of the wrong kind is logged. Both reach
        // AddEmitterMesh as null, so the list can end up shorter than the saved one.
        if (pkObject && !pkMesh)
            OsLog(OsLogLevel::Debug, "Mesh emitter \"%s\": emitter mesh %u is not geometry; skipped",
                  m_kName.Exists() ? m_kName.GetString() : "", i);
        AddEmitterMesh(pkMesh);
    }
}

bool NiPSysMeshEmitter::RegisterStreamables(NiStream& kStream)
{
    return NiPSysEmitter::RegisterStreamables(kStream);
}

void NiPSysMeshEmitter::SaveBinary(NiStream& kStream)
{
    NiPSysEmitter::SaveBinary(kStream);
    // The count goes before the IDs because ReadMultipleLinkIDs needs to know how many follow.
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kMeshes.size()));
    for (const NiGeometryPtr& sp : m_kMeshes)
        kStream.SaveLinkID(sp);
    NiStreamSaveFields(kStream, m_eInitVelocityType, m_eEmissionType);
    NiStreamSaveBinary(kStream, &m_kEmissionAxis.x, 3);
}

bool NiPSysMeshEmitter::IsEqual(NiObject* pkObject)
{
    if (!NiPSysEmitter::IsEqual(pkObject))
        return false;
    // The cast relies on the base comparison having refused objects of another class.
    NiPSysMeshEmitter* pk = static_cast<NiPSysMeshEmitter*>(pkObject);
    if (m_kMeshes.size() != pk->m_kMeshes.size() || m_eInitVelocityType != pk->m_eInitVelocityType ||
        m_eEmissionType != pk->m_eEmissionType || m_kEmissionAxis != pk->m_kEmissionAxis)
        return false;
    // Meshes are compared pair by pair by content, so the same meshes in another order are
    // unequal. An empty entry equals only another empty entry. The skin entries are left out, as
    // they are derived from the meshes.
    for (size_t i = 0; i < m_kMeshes.size(); i++)
    {
        if (!m_kMeshes[i] || !pk->m_kMeshes[i])
        {
            if (m_kMeshes[i] != pk->m_kMeshes[i])
                return false;
        }
        else if (!m_kMeshes[i]->IsEqual(pk->m_kMeshes[i]))
        {
            return false;
        }
    }
    return true;
}

void NiPSysMeshEmitter::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysEmitter::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysMeshEmitter::ms_RTTI.GetName()));
    for (const NiGeometryPtr& sp : m_kMeshes)
        if (sp)
            pkStrings->Add(NiViewerStringText("Emitter Object", sp->GetName()));
    // Both tables are indexed by the enum value, so their order and the limits 5 and 3 below must
    // follow the enums. The types are loaded from a stream unchecked, so a value beyond a table is
    // shown as unknown instead of being looked up.
    static const char* const s_apcEmission[] = {"NI_EMIT_FROM_VERTICES", "NI_EMIT_FROM_FACE_CENTER",
                                                "NI_EMIT_FROM_EDGE_CENTER", "NI_EMIT_FROM_FACE_SURFACE",
                                                "NI_EMIT_FROM_EDGE_SURFACE"};
    static const char* const s_apcVelocity[] = {"NI_VELOCITY_USE_NORMALS", "NI_VELOCITY_USE_RANDOM",
                                                "NI_VELOCITY_USE_DIRECTION"};
    pkStrings->Add(
        NiViewerStringText("m_eEmissionType", m_eEmissionType < 5 ? s_apcEmission[m_eEmissionType] : "UNKNOWN!!!"));
    pkStrings->Add(NiViewerStringText("m_eInitVelocityType",
                                      m_eInitVelocityType < 3 ? s_apcVelocity[m_eInitVelocityType] : "UNKNOWN!!!"));
    NiViewerStringsAdd(pkStrings, NiViewerStringFloat("m_kEmissionAxis.x", m_kEmissionAxis.x),
                       NiViewerStringFloat("m_kEmissionAxis.y", m_kEmissionAxis.y),
                       NiViewerStringFloat("m_kEmissionAxis.z", m_kEmissionAxis.z));
}
