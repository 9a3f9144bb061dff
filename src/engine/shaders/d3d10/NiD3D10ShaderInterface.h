#pragma once
// The base of every Direct3D 10 shader: whether its implementation is the best one for the
// hardware, and the vertex layout it packs geometry into. It registers itself with the
// Direct3D 10 renderer while one is current.
#include "engine/main/NiGeometry.h"
#include "engine/main/NiShader.h"
#include "engine/main/NiSmartPointer.h"

class NiD3D10VertexDescription;
class NiD3D10Renderer;

class NiD3D10ShaderInterface : public NiShader
{
public:
    NiD3D10ShaderInterface();
    ~NiD3D10ShaderInterface() override;

    NiD3D10VertexDescription* GetVertexDescription() const { return m_pkVertexDescription; }
    // References the new description and releases the old one.
    virtual void SetVertexDescription(NiD3D10VertexDescription* pkDescription);
    virtual void DestroyRendererData() {}
    virtual void RecreateRendererData() {}
    // Particles and lines get their geometry prepared by the shader that draws them.
    virtual bool PrepareParticleGeometry(NiGeometry* pkGeometry) = 0;
    virtual bool PrepareLineGeometry(NiGeometry* pkGeometry) = 0;
    virtual bool IsBestImplementation() const { return m_bIsBestImplementation; }
    virtual void SetIsBestImplementation(bool bIsBest) { m_bIsBestImplementation = bIsBest; }

    // The current renderer when it is a Direct3D 10 renderer, else null.
    static NiD3D10Renderer* GetD3D10Renderer();

protected:
    bool m_bIsBestImplementation = false;
    NiD3D10VertexDescription* m_pkVertexDescription = nullptr;
};
NiSmartPointer(NiD3D10ShaderInterface);
