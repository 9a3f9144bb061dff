/*
 * Keeps a compiled shader program usable across the loss of its device object. The byte code is
 * held for the program's whole life, while the device shader can be dropped by DestroyRendererData
 * and made again from that code by the creator in RecreateRendererData. COM objects taken in are
 * referenced, and the reference is given back on replacement or in the destructor. The reflection
 * feeds the list of constant buffer names, which is read by index.
 */
#include "engine/shaders/d3d10/NiD3D10ShaderProgram.h"

#include "engine/shaders/d3d10/NiD3D10ShaderProgramCreator.h"
#include "engine/shaders/d3d10/NiD3D10ShaderProgramFactory.h"

NiImplementRTTI(NiD3D10ShaderProgram, NiGPUProgram);

NiD3D10ShaderProgram::NiD3D10ShaderProgram(ProgramType eType, ID3D10Blob* pkCode)
    : NiGPUProgram(eType), m_pkCode(pkCode)
{
    // This reference lets callers release their own blob right after construction.
    if (m_pkCode)
        m_pkCode->AddRef();
}

NiD3D10ShaderProgram::~NiD3D10ShaderProgram()
{
    // The factory's caches hold plain pointers: a destroyed program leaves them.
    NiD3D10ShaderProgramFactory::ForgetProgram(this);
    m_kConstantBufferNames.clear();
    if (m_pkReflection)
        m_pkReflection->Release();
    if (m_pkDeviceShader)
        m_pkDeviceShader->Release();
    if (m_pkCode)
        m_pkCode->Release();
}

// With bReadNames false the names and count stay as they were; a null reflection with true empties
// them.
void NiD3D10ShaderProgram::SetReflection(ID3D10ShaderReflection* pkReflection, bool bReadNames)
{
    if (pkReflection != m_pkReflection)
    {
        if (pkReflection)
            pkReflection->AddRef();
        if (m_pkReflection)
            m_pkReflection->Release();
        m_pkReflection = pkReflection;
    }
    if (bReadNames)
        UpdateConstantBufferNames();
}

void NiD3D10ShaderProgram::UpdateConstantBufferNames()
{
    m_kConstantBufferNames.clear();
    m_uiConstantBufferCount = 0;
    D3D10_SHADER_DESC kDesc = {};
    if (!m_pkReflection || FAILED(m_pkReflection->GetDesc(&kDesc)))
        return;
    m_uiConstantBufferCount = kDesc.ConstantBuffers;
    if (m_uiConstantBufferCount == 0)
        return;
    // Every buffer gets an entry first, so a failed description leaves an empty name instead of
    // shifting the rest: with three buffers and the second failing, index 2 still names the third.
    m_kConstantBufferNames.assign(m_uiConstantBufferCount, NiFixedString());
    for (unsigned int i = 0; i < m_uiConstantBufferCount; i++)
    {
        ID3D10ShaderReflectionConstantBuffer* pkBuffer = m_pkReflection->GetConstantBufferByIndex(i);
        D3D10_SHADER_BUFFER_DESC kBufferDesc = {};
        if (pkBuffer && SUCCEEDED(pkBuffer->GetDesc(&kBufferDesc)) && kBufferDesc.Name)
            m_kConstantBufferNames[i] = kBufferDesc.Name;
    }
}

// On false kName is left as it was; true can still come with an empty name.
bool NiD3D10ShaderProgram::GetConstantBufferName(unsigned int uiIndex, NiFixedString& kName) const
{
    if (uiIndex >= m_uiConstantBufferCount || uiIndex >= m_kConstantBufferNames.size())
        return false;
    kName = m_kConstantBufferNames[uiIndex];
    return true;
}

void NiD3D10ShaderProgram::SetDeviceShader(ID3D10DeviceChild* pkShader)
{
    // Referencing first keeps the object alive when the same shader is passed in again: its count
    // goes 1, 2, 1 and doesn't touch 0.
    if (pkShader)
        pkShader->AddRef();
    if (m_pkDeviceShader)
        m_pkDeviceShader->Release();
    m_pkDeviceShader = pkShader;
}

void NiD3D10ShaderProgram::DestroyRendererData()
{
    SetDeviceShader(nullptr);
}

// The base doesn't know its stage's creator call, so it only reports; the stage classes override
// this to ask their creator.
bool NiD3D10ShaderProgram::RecreateRendererData()
{
    return m_pkDeviceShader != nullptr;
}

NiD3D10VertexShader::NiD3D10VertexShader(ID3D10VertexShader* pkShader, ID3D10Blob* pkCode)
    : NiD3D10ShaderProgram(PROGRAM_VERTEX, pkCode)
{
    SetDeviceShader(pkShader);
}

bool NiD3D10VertexShader::RecreateRendererData()
{
    // Without a factory the result is false even if a device shader is present.
    if (!NiD3D10ShaderProgramFactory::GetInstance())
        return false;
    if (m_pkDeviceShader)
        return true;
    return m_pkCreator && m_pkCreator->RecreateVertexShader(this);
}

NiD3D10PixelShader::NiD3D10PixelShader(ID3D10PixelShader* pkShader, ID3D10Blob* pkCode)
    : NiD3D10ShaderProgram(PROGRAM_PIXEL, pkCode)
{
    SetDeviceShader(pkShader);
}

bool NiD3D10PixelShader::RecreateRendererData()
{
    if (!NiD3D10ShaderProgramFactory::GetInstance())
        return false;
    if (m_pkDeviceShader)
        return true;
    return m_pkCreator && m_pkCreator->RecreatePixelShader(this);
}

NiD3D10GeometryShader::NiD3D10GeometryShader(ID3D10GeometryShader* pkShader, ID3D10Blob* pkCode)
    : NiD3D10ShaderProgram(PROGRAM_GEOMETRY, pkCode)
{
    SetDeviceShader(pkShader);
}

bool NiD3D10GeometryShader::RecreateRendererData()
{
    if (!NiD3D10ShaderProgramFactory::GetInstance())
        return false;
    if (m_pkDeviceShader)
        return true;
    return m_pkCreator && m_pkCreator->RecreateGeometryShader(this);
}

void NiD3D10GeometryShader::SetStreamOutputDeclaration(const D3D10_SO_DECLARATION_ENTRY* pkEntries,
                                                       unsigned int uiCount, unsigned int uiStride)
{
    if (uiCount != m_uiStreamOutputCount)
    {
        m_kStreamOutput.clear();
        m_uiStreamOutputCount = 0;
        m_uiStreamOutputStride = 0;
    }
    if (!pkEntries || uiCount == 0 || uiStride == 0)
        return;
    m_kStreamOutput.assign(pkEntries, pkEntries + uiCount);
    m_uiStreamOutputCount = uiCount;
    m_uiStreamOutputStride = uiStride;
}
