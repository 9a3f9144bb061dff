#pragma once
// A shader declaration made into a Direct3D vertex declaration: the elements of every stream
// in use, laid out slot by slot, the strides that gives, and the packing of one entry of a
// geometry's data into a stream's vertices.
#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/main/NiSkinPartition.h"

#include <vector>

class NiGeometryData;
class NiSkinInstance;

NiSmartPointer(NiDX9ShaderDeclaration);

class NiDX9ShaderDeclaration : public NiD3DShaderDeclaration
{
public:
    // Null when the stream count is above the device's.
    static NiDX9ShaderDeclaration* Create(NiDX9Renderer* pkRenderer, unsigned int uiMaxEntries,
                                          unsigned int uiStreamCount);
    ~NiDX9ShaderDeclaration() override;

    void SetModified() override;
    unsigned int GetVertexStride(unsigned int uiStream) override;
    void SetSoftwareVertexProcessing(bool bSoftware) override { m_bSoftwareVP = bSoftware; }
    bool GetSoftwareVertexProcessing() const override { return m_bSoftwareVP; }
    bool GetD3DDeclarationAndStreamCount(IDirect3DVertexDeclaration9*& pkDecl, unsigned int& uiStreamCount) override;
    // Built again after any change; null with no entry in use or when the device refuses it
    // (the next call then tries again).
    IDirect3DVertexDeclaration9* GetD3DDeclaration() override;
    NiVBChip* PackUntransformedVB(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                  NiSkinPartition::Partition* pkPartition, unsigned int uiPackFlags, NiVBChip* pkChip,
                                  unsigned int uiStream, void* pvDest) override;
    // The elements of the last build, with their terminator.
    const std::vector<D3DVERTEXELEMENT9>& GetElements() const { return m_kElements; }

    // Writes one entry of the data for the vertices (through the partition's vertex map when
    // one is given) at the destination, stride apart; answers the bytes written.
    static unsigned int PackEntry(unsigned short usCount, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                  NiSkinPartition::Partition* pkPartition, const ShaderRegisterEntry& kEntry,
                                  unsigned int uiStride, void* pvDest);

    // The entry an effect's vertex input of the usage asks for; false for a usage not known.
    static bool GetParameterForUsage(unsigned int uiUsage, unsigned int uiUsageIndex, int& iParameter,
                                     unsigned int& uiType, unsigned int& uiUsageOut, void*& pvExtra);

protected:
    NiDX9ShaderDeclaration(NiDX9Renderer* pkRenderer, unsigned int uiMaxEntries, unsigned int uiStreamCount);
    void ReleaseDeclaration();

    std::vector<D3DVERTEXELEMENT9> m_kElements;
    IDirect3DVertexDeclaration9* m_pkDeclaration = nullptr;
    bool m_bSoftwareVP = false;
};
