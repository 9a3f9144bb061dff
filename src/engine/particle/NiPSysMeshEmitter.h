/*
 * Hands out the start position and velocity of a particle through
 * ComputeInitialPositionAndVelocity. The protected helpers come in pairs: a vertex, a face and an
 * edge version for a plain mesh, and a skinned counterpart of each that works on one skin
 * partition at a time. They all answer with a bool and write their results through references. The
 * meshes and their skin data sit in two separate arrays, each read by index through an accessor of
 * its own.
 */
#pragma once
// The emitter that starts particles on meshes of the scene: at a vertex, on an edge or on a
// triangle, of static or skinned meshes (then as the bones deform them now).
#include "engine/main/NiGeometry.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/particle/NiPSysEmitter.h"

#include <vector>

NiSmartPointer(NiPSysMeshEmitter);

class NiPSysMeshEmitter : public NiPSysEmitter
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysMeshEmitter);

public:
    enum InitVelocityType
    {
        NI_VELOCITY_USE_NORMALS = 0,
        NI_VELOCITY_USE_RANDOM = 1,
        NI_VELOCITY_USE_DIRECTION = 2
    };
    enum EmissionType
    {
        NI_EMIT_FROM_VERTICES = 0,
        NI_EMIT_FROM_FACE_CENTER = 1,
        NI_EMIT_FROM_EDGE_CENTER = 2,
        NI_EMIT_FROM_FACE_SURFACE = 3,
        NI_EMIT_FROM_EDGE_SURFACE = 4
    };

    // The skin partition that the emitter finds skinned vertices with.
    class NiSkinnedEmitterData : public NiRefObject
    {
    public:
        // A counted reference, so the partition lives at least as long as this record.
        NiSkinPartitionPtr m_spPartition;
    };
    typedef NiPointer<NiSkinnedEmitterData> NiSkinnedEmitterDataPtr;

    NiPSysMeshEmitter();
    ~NiPSysMeshEmitter() override;

    void ProcessClone(NiCloningProcess& kCloning) override;
    void ComputeInitialPositionAndVelocity(NiPoint3& kPosition, NiPoint3& kVelocity) override;

    void AddEmitterMesh(NiGeometry* pkMesh);
    unsigned int GetGeometryEmitterCount() const { return static_cast<unsigned int>(m_kMeshes.size()); }
    // An index past the end gives nullptr instead of reading outside the array. The pointer is
    // borrowed: a caller that keeps it needs its own NiGeometryPtr.
    NiGeometry* GetGeometryEmitter(unsigned int ui) const { return ui < m_kMeshes.size() ? m_kMeshes[ui] : nullptr; }
    NiSkinnedEmitterData* GetSkinnedEmitterData(unsigned int ui) const
    {
        // The index is checked against this array's own size, not the mesh count, so an index
        // valid for a mesh can still give nullptr here.
        return ui < m_kSkinnedData.size() ? static_cast<NiSkinnedEmitterData*>(m_kSkinnedData[ui]) : nullptr;
    }

    // Kept as a plain 32-bit number, so the setter takes values outside InitVelocityType as they
    // come. The emission type below works the same way.
    uint32_t GetInitVelocityType() const { return m_eInitVelocityType; }
    void SetInitVelocityType(uint32_t e) { m_eInitVelocityType = e; }
    uint32_t GetEmissionType() const { return m_eEmissionType; }
    void SetEmissionType(uint32_t e) { m_eEmissionType = e; }
    const NiPoint3& GetEmissionAxis() const { return m_kEmissionAxis; }
    void SetEmissionAxis(const NiPoint3& k) { m_kEmissionAxis = k; }

    // One Newton step of the inverse square root, times a: sqrt(a) within a fraction of a
    // percent; 0 for 0.
    static float FastSqrt(float a);

protected:
    // One vertex after skinning: ComputeSkinnedVertex fills position and normal together through
    // kOut.
    struct SkinnedPoint
    {
        NiPoint3 m_kPosition;
        NiPoint3 m_kNormal;
    };
    bool PrepareSkinPartition(NiGeometry* pkMesh, NiSkinnedEmitterData* pkData);
    bool EmitFromVertex(NiGeometry* pkMesh, NiPoint3& kPosition, NiPoint3& kVelocity);
    bool EmitFromFace(NiGeometry* pkMesh, NiPoint3& kPosition, NiPoint3& kVelocity);
    bool EmitFromEdge(NiGeometry* pkMesh, NiPoint3& kPosition, NiPoint3& kVelocity);
    bool EmitFromSkinnedVertex(NiGeometry* pkMesh, const NiSkinPartition::Partition& kPart, NiPoint3& kPosition,
                               NiPoint3& kVelocity);
    bool EmitFromSkinnedFace(NiGeometry* pkMesh, const NiSkinPartition::Partition& kPart, NiPoint3& kPosition,
                             NiPoint3& kVelocity);
    bool EmitFromSkinnedEdge(NiGeometry* pkMesh, const NiSkinPartition::Partition& kPart, NiPoint3& kPosition,
                             NiPoint3& kVelocity);
    // The array parameter is really a pointer, so the caller must supply room for three indices.
    bool ChooseSkinnedTriangle(const NiSkinPartition::Partition& kPart, unsigned short ausCorners[3]) const;
    bool ComputeSkinnedVertex(NiGeometry* pkMesh, const NiSkinPartition::Partition& kPart, unsigned int uiVertex,
                              SkinnedPoint& kOut) const;
    bool PartitionIsUsable(NiGeometry* pkMesh, const NiSkinPartition::Partition& kPart) const;
    // Every part of the partition usable with the mesh's data and skin.
    bool PartitionsFitMesh(NiGeometry* pkMesh, const NiSkinPartition& kPartition) const;
    // Works in place: both arguments are input and output.
    void TransformToSystem(NiGeometry* pkMesh, NiPoint3& kPosition, NiPoint3& kVelocity);
    void ApplyNormal(const NiPoint3& kNormal, NiPoint3& kVelocity) const;

    // Counted references: a listed mesh stays alive while the emitter lists it, even if the scene
    // lets it go.
    std::vector<NiGeometryPtr> m_kMeshes;
    std::vector<NiSkinnedEmitterDataPtr> m_kSkinnedData;
    uint32_t m_eInitVelocityType;
    uint32_t m_eEmissionType;
    NiPoint3 m_kEmissionAxis;
};
