#pragma once
// The constant buffer a Direct3D 10 constant map fills: a data stream and the slot of the
// program's constant buffer it stands for (-1 when the map was laid out without reflection).
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/shaders/d3d10/NiD3D10DataStream.h"

NiSmartPointer(NiD3D10ShaderConstantData);

class NiD3D10ShaderConstantData : public NiRefObject
{
public:
    ~NiD3D10ShaderConstantData() override = default;

    // A holder whose stream of that size and access is bound as a constant buffer; it replaces
    // the caller's holder. True only when the holder has a stream.
    static bool Create(unsigned int uiSize, unsigned int uiAccessFlags, NiD3D10ShaderConstantDataPtr& spData);

    NiD3D10DataStream* GetDataStream() const { return m_spStream; }
    ID3D10Buffer* GetBuffer() const { return m_spStream ? m_spStream->GetBuffer() : nullptr; }
    int GetBufferIndex() const { return m_iBufferIndex; }
    void SetBufferIndex(int iIndex) { m_iBufferIndex = iIndex; }

private:
    NiD3D10ShaderConstantData(unsigned int uiSize, unsigned int uiAccessFlags);

    NiD3D10DataStreamPtr m_spStream;
    int m_iBufferIndex = -1;
};
