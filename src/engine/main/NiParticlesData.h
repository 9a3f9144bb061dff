#pragma once

#include "engine/main/NiGeometryData.h"
#include "engine/main/NiQuaternion.h"

NiSmartPointer(NiParticlesData);

// Geometry data in which every vertex is one particle slot with its own
// radius, size and rotation; the live particles fill slots 0 to active - 1.
class NiParticlesData : public NiGeometryData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;

public:
    NiParticlesData();
    // Takes the arrays (allocated with NiMemAlloc); radii and sizes start at 1.
    NiParticlesData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                    NiQuaternion* pkRotations, float* pfRotationAngles, NiPoint3* pkRotationAxes);
    ~NiParticlesData() override;

    void SetActiveVertexCount(unsigned short usActive) override;
    void CalculateNormals() override;
    virtual void RemoveParticle(unsigned short usParticle);

    float* GetRadii() const { return m_pfRadii; }
    float* GetSizes() const { return m_pfSizes; }
    NiQuaternion* GetRotations() const { return m_pkRotations; }
    float* GetRotationAngles() const { return m_pfRotationAngles; }
    NiPoint3* GetRotationAxes() const { return m_pkRotationAxes; }
    void SetRadii(float* pfRadii);
    void SetSizes(float* pfSizes);
    void SetRotations(NiQuaternion* pkRotations);
    void SetRotationAngles(float* pfAngles);
    void SetRotationAxes(NiPoint3* pkAxes);

protected:
    float* m_pfRadii;
    float* m_pfSizes;
    NiQuaternion* m_pkRotations;
    float* m_pfRotationAngles;
    NiPoint3* m_pkRotationAxes;
};
