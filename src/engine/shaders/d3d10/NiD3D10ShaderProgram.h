#pragma once
// The Direct3D 10 vertex, geometry and pixel programs: the compiled byte code, the program's
// name, a reflection of the code with the names of its constant buffers in slot order (a
// constant map finds its buffer's slot by them), and the device shader object.
#include <vector>

#include "engine/main/NiFixedString.h"
#include "engine/main/NiGPUProgram.h"
#include "engine/main/NiSmartPointer.h"
#include "platform/d3d10/D3D10.h"

class NiD3D10ShaderProgramCreator;

NiSmartPointer(NiD3D10ShaderProgram);

class NiD3D10ShaderProgram : public NiGPUProgram
{
    NiDeclareRTTI;

public:
    // The code is referenced.
    NiD3D10ShaderProgram(ProgramType eType, ID3D10Blob* pkCode);
    ~NiD3D10ShaderProgram() override;
    NiD3D10ShaderProgram(const NiD3D10ShaderProgram&) = delete;
    NiD3D10ShaderProgram& operator=(const NiD3D10ShaderProgram&) = delete;

    const NiFixedString& GetName() const { return m_kName; }
    void SetName(const NiFixedString& kName) { m_kName = kName; }
    ID3D10Blob* GetShaderByteCode() const { return m_pkCode; }
    ID3D10ShaderReflection* GetReflection() const { return m_pkReflection; }
    // A different object is referenced (the old released); with bReadNames the buffer names
    // are read again.
    void SetReflection(ID3D10ShaderReflection* pkReflection, bool bReadNames);
    void UpdateConstantBufferNames();
    // False at or past the count.
    bool GetConstantBufferName(unsigned int uiIndex, NiFixedString& kName) const;
    unsigned int GetConstantBufferCount() const { return m_uiConstantBufferCount; }

    // The device shader (vertex, geometry or pixel object by the program's type).
    ID3D10DeviceChild* GetDeviceShader() const { return m_pkDeviceShader; }
    // References the new object, releases the old.
    void SetDeviceShader(ID3D10DeviceChild* pkShader);
    NiD3D10ShaderProgramCreator* GetCreator() const { return m_pkCreator; }
    void SetCreator(NiD3D10ShaderProgramCreator* pkCreator) { m_pkCreator = pkCreator; }

    // Releases the device shader.
    virtual void DestroyRendererData();
    // True when the device shader exists, else what the program's creator makes of it.
    virtual bool RecreateRendererData();

protected:
    NiFixedString m_kName;
    ID3D10Blob* m_pkCode;
    ID3D10ShaderReflection* m_pkReflection = nullptr;
    std::vector<NiFixedString> m_kConstantBufferNames;
    unsigned int m_uiConstantBufferCount = 0;
    ID3D10DeviceChild* m_pkDeviceShader = nullptr;
    NiD3D10ShaderProgramCreator* m_pkCreator = nullptr;
};

class NiD3D10VertexShader : public NiD3D10ShaderProgram
{
public:
    NiD3D10VertexShader(ID3D10VertexShader* pkShader, ID3D10Blob* pkCode);
    ID3D10VertexShader* GetVertexShader() const { return static_cast<ID3D10VertexShader*>(m_pkDeviceShader); }
    bool RecreateRendererData() override;
};
NiSmartPointer(NiD3D10VertexShader);

class NiD3D10PixelShader : public NiD3D10ShaderProgram
{
public:
    NiD3D10PixelShader(ID3D10PixelShader* pkShader, ID3D10Blob* pkCode);
    ID3D10PixelShader* GetPixelShader() const { return static_cast<ID3D10PixelShader*>(m_pkDeviceShader); }
    bool RecreateRendererData() override;
};
NiSmartPointer(NiD3D10PixelShader);

class NiD3D10GeometryShader : public NiD3D10ShaderProgram
{
public:
    NiD3D10GeometryShader(ID3D10GeometryShader* pkShader, ID3D10Blob* pkCode);
    ID3D10GeometryShader* GetGeometryShader() const { return static_cast<ID3D10GeometryShader*>(m_pkDeviceShader); }
    bool RecreateRendererData() override;

    // A different count drops the stored declaration; a null or zero argument then stops;
    // otherwise the entries are copied with the stride.
    void SetStreamOutputDeclaration(const D3D10_SO_DECLARATION_ENTRY* pkEntries, unsigned int uiCount,
                                    unsigned int uiStride);
    const D3D10_SO_DECLARATION_ENTRY* GetStreamOutputEntries() const
    {
        return m_kStreamOutput.empty() ? nullptr : m_kStreamOutput.data();
    }
    unsigned int GetStreamOutputEntryCount() const { return m_uiStreamOutputCount; }
    unsigned int GetStreamOutputStride() const { return m_uiStreamOutputStride; }

private:
    std::vector<D3D10_SO_DECLARATION_ENTRY> m_kStreamOutput;
    unsigned int m_uiStreamOutputCount = 0;
    unsigned int m_uiStreamOutputStride = 0;
};
NiSmartPointer(NiD3D10GeometryShader);
