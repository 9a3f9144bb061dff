#include "engine/dx9/NiD3DShaderProgram.h"

#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiShaderConstantMapEntry.h"
#include "engine/system/NiSystem.h"
#include "platform/d3dx9/D3DX9.h"

#include <cstdint>
#include <cstring>

NiImplementRTTI(NiD3DShaderProgram, NiGPUProgram);

namespace
{

// A name field: null for no text; the held buffer is reused when it is longer than the text.
void ShaderProgramSetText(char*& pcField, const char* pcText)
{
    if (!pcText || !*pcText)
    {
        NiMemFree(pcField);
        pcField = nullptr;
        return;
    }
    size_t stLength = std::strlen(pcText);
    if (pcField == pcText)
        return;
    if (!pcField || std::strlen(pcField) <= stLength)
    {
        NiMemFree(pcField);
        pcField = static_cast<char*>(NiMemAlloc(stLength + 1));
    }
    std::memcpy(pcField, pcText, stLength + 1);
}

} // namespace

NiD3DShaderProgram::NiD3DShaderProgram(NiDX9Renderer* pkRenderer, ProgramType eType)
    : NiGPUProgram(eType), m_pkRenderer(pkRenderer)
{
    if (pkRenderer)
    {
        m_pkD3DDevice = pkRenderer->GetD3DDevice();
        if (m_pkD3DDevice)
            m_pkD3DDevice->AddRef();
        m_pkRenderState = pkRenderer->GetRenderState();
    }
}

NiD3DShaderProgram::~NiD3DShaderProgram()
{
    NiMemFree(m_pcName);
    NiMemFree(m_pcProgramFileName);
    NiMemFree(m_pvCode);
    if (m_pkD3DDevice)
        m_pkD3DDevice->Release();
}

void NiD3DShaderProgram::SetName(const char* pcName)
{
    ShaderProgramSetText(m_pcName, pcName);
}

void NiD3DShaderProgram::SetProgramFileName(const char* pcFileName)
{
    ShaderProgramSetText(m_pcProgramFileName, pcFileName);
}

void NiD3DShaderProgram::SetCode(unsigned int uiSize, void* pvCode)
{
    if (pvCode != m_pvCode)
        NiMemFree(m_pvCode);
    m_uiCodeSize = uiSize;
    m_pvCode = pvCode;
}

bool NiD3DShaderProgram::SetShaderConstant(NiShaderConstantMapEntry*, const void*, unsigned int)
{
    return false;
}

bool NiD3DShaderProgram::SetShaderConstantArray(NiShaderConstantMapEntry*, const void*, unsigned int, unsigned int,
                                                const unsigned short*)
{
    return false;
}

bool NiD3DShaderProgram::WriteRegisters(unsigned int uiAttributeType, unsigned int uiRegister, const void* pvData,
                                        unsigned int uiCount) const
{
    NiDX9ShaderConstantManager* pkManager = m_pkRenderState ? m_pkRenderState->GetConstantManager() : nullptr;
    if (!pkManager || !pvData)
        return false;
    bool bPixel = m_eProgramType == PROGRAM_PIXEL;
    switch (uiAttributeType)
    {
    case NiShaderAttributeDesc::ATTRIB_TYPE_BOOL:
        return bPixel ? pkManager->SetPixelShaderConstantB(uiRegister, static_cast<const BOOL*>(pvData), uiCount)
                      : pkManager->SetVertexShaderConstantB(uiRegister, static_cast<const BOOL*>(pvData), uiCount);
    case NiShaderAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT:
        return bPixel ? pkManager->SetPixelShaderConstantI(uiRegister, static_cast<const int*>(pvData), uiCount)
                      : pkManager->SetVertexShaderConstantI(uiRegister, static_cast<const int*>(pvData), uiCount);
    default: return WriteFloatRegisters(uiRegister, static_cast<const float*>(pvData), uiCount);
    }
}

bool NiD3DShaderProgram::WriteFloatRegisters(unsigned int uiRegister, const float* pfData, unsigned int uiCount) const
{
    NiDX9ShaderConstantManager* pkManager = m_pkRenderState ? m_pkRenderState->GetConstantManager() : nullptr;
    if (!pkManager || !pfData)
        return false;
    return pkManager->SetShaderConstantF(m_eProgramType == PROGRAM_PIXEL, uiRegister, pfData, uiCount);
}

unsigned int NiD3DShaderProgram::GetFloatRegisterCount() const
{
    NiDX9ShaderConstantManager* pkManager = m_pkRenderState ? m_pkRenderState->GetConstantManager() : nullptr;
    if (!pkManager)
        return 0;
    return pkManager->GetRegisterCount(m_eProgramType == PROGRAM_PIXEL ? NiDX9ShaderConstantManager::PIXEL_FLOAT
                                                                       : NiDX9ShaderConstantManager::VERTEX_FLOAT);
}

bool NiD3DShaderProgram::WritePlainConstant(NiShaderConstantMapEntry* pkEntry, const void* pvData,
                                            unsigned int uiRegCount) const
{
    if (!pkEntry)
        return false;
    if (uiRegCount == 0)
        uiRegCount = pkEntry->GetRegisterCount() ? pkEntry->GetRegisterCount() : 1;
    // The data must hold the registers written: four bytes a boolean register, sixteen any
    // other. The entry's own data says its size; a value handed in is one value of a map, at
    // most sixteen floats, and an entry count (a shader file's) beyond it is refused.
    const uint64_t ulNeeded =
        uint64_t(uiRegCount) * (pkEntry->GetAttributeType() == NiShaderAttributeDesc::ATTRIB_TYPE_BOOL ? 4 : 16);
    if (!pvData)
    {
        if (pkEntry->GetDataSize() < ulNeeded)
            return false;
        pvData = pkEntry->GetDataSource();
    }
    else if (ulNeeded > 16 * sizeof(float))
        return false;
    return WriteRegisters(pkEntry->GetAttributeType(), pkEntry->GetShaderRegister(), pvData, uiRegCount);
}

bool NiD3DShaderProgram::WritePlainConstantArray(NiShaderConstantMapEntry* pkEntry, const void* pvData,
                                                 unsigned int uiNumElements, unsigned int uiRegistersPerElement,
                                                 const unsigned short* pusReorderArray) const
{
    if (!pkEntry || !pvData)
        return true;
    const float* pfData = static_cast<const float*>(pvData);
    unsigned int uiFloatRegisters = GetFloatRegisterCount();
    for (unsigned int i = 0; i < uiNumElements; i++)
    {
        unsigned int uiSource = pusReorderArray ? pusReorderArray[i] : i;
        uint64_t ulRegister = uint64_t(pkEntry->GetShaderRegister()) + uint64_t(i) * uiRegistersPerElement;
        // An element that does not fit the register file is skipped.
        if (ulRegister + uiRegistersPerElement > uiFloatRegisters)
            continue;
        WriteFloatRegisters(static_cast<unsigned int>(ulRegister),
                            pfData + size_t(uiSource) * uiRegistersPerElement * 4, uiRegistersPerElement);
    }
    return true;
}

namespace
{

// The first predefined mappings of the bone palettes, which vertex programs never transpose.
constexpr unsigned int SHADER_PROGRAM_FIRST_BONE_MAPPING = 33;
constexpr unsigned int SHADER_PROGRAM_LAST_BONE_MAPPING = 36;

// Finds the entry's variable in the table; an entry not bound before takes the variable's
// register and register count. The report names the function as "class::function"; the name is
// put together only when there is something to report (this runs on every draw).
bool ShaderProgramBindVariable(ID3DXConstantTable* pkTable, const char* pcClassName, const char* pcFunction,
                               const char* pcProgramName, NiShaderConstantMapEntry* pkEntry, D3DXCONSTANT_DESC& kDesc)
{
    if (!pkEntry->IsVariableHookupValid() && !pkEntry->GetVariableName().Exists())
        pkEntry->SetVariableName(pkEntry->GetKey());
    const char* pcVariable = pkEntry->GetVariableName();
    D3DXHANDLE hConstant = pcVariable ? pkTable->GetConstantByName(nullptr, pcVariable) : nullptr;
    UINT uiCount = 1;
    if (!hConstant || FAILED(pkTable->GetConstantDesc(hConstant, &kDesc, &uiCount)))
    {
        char acFunction[96];
        NiSafeSprintf(acFunction, sizeof(acFunction), "%s::%s", pcClassName, pcFunction);
        NiD3DUtility::Log("%s - %s - variable %s not found\n", acFunction, pcProgramName ? pcProgramName : "",
                          pcVariable ? pcVariable : "");
        return false;
    }
    if (!pkEntry->IsVariableHookupValid())
    {
        pkEntry->SetShaderRegister(kDesc.RegisterIndex);
        pkEntry->SetRegisterCount(kDesc.RegisterCount);
        pkEntry->SetVariableHookupValid(true);
    }
    return true;
}

// Element registers (at most four) read into a zeroed matrix and transposed.
bool ShaderProgramTransposeElement(const float* pfElement, unsigned int uiRows, D3DXMATRIX& kOut)
{
    if (uiRows > 4)
        return false;
    D3DXMATRIX kIn;
    std::memset(&kIn, 0, sizeof(kIn));
    std::memcpy(&kIn, pfElement, size_t(uiRows) * 4 * sizeof(float));
    D3DXMatrixTranspose(&kOut, &kIn);
    return true;
}

// A 4x4 value's columns as the rows a program's matrix variable takes.
void ShaderProgramTransposeValue(const float* pfValue, float afRows[16])
{
    for (unsigned int r = 0; r < 4; r++)
        for (unsigned int c = 0; c < 4; c++)
            afRows[r * 4 + c] = pfValue[c * 4 + r];
}

} // namespace

NiD3DShaderProgram::BoundLayout NiD3DShaderProgram::GetBoundLayout(const NiShaderConstantMapEntry* pkEntry) const
{
    if (!m_bConstantTable || !m_pkD3DDevice || !pkEntry->IsVariableHookupValid() || pkEntry->GetRegisterCount() > 4)
        return BOUND_NONE;
    switch (pkEntry->GetAttributeType())
    {
    case NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT:
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT2:
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT3:
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT4:
    case NiShaderAttributeDesc::ATTRIB_TYPE_COLOR: return BOUND_AS_IS;
    case NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3:
    case NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4: return BOUND_TRANSPOSED;
    default: return BOUND_NONE;
    }
}

NiDX9ShaderConstantManager* NiD3DShaderProgram::GetBoundConstantManager() const
{
    return m_bConstantTable && m_pkD3DDevice && m_pkRenderState ? m_pkRenderState->GetConstantManager() : nullptr;
}

int NiD3DShaderProgram::WriteBoundPalette(const NiShaderConstantMapEntry* pkEntry, const float* pfElements,
                                          const unsigned short* pusOrder, unsigned int uiElements,
                                          unsigned int uiRows) const
{
    // The case of WriteTableConstantArray that stages a vertex program's palette as one block,
    // untransposed whatever the variable's class, from the same checks.
    unsigned int uiClass = 0;
    const unsigned int uiMapping = pkEntry->GetMappingID();
    if (!m_bConstantTable || !m_pkD3DDevice || m_eProgramType == PROGRAM_PIXEL || !pfElements || !pusOrder ||
        uiRows == 0 || uiMapping < SHADER_PROGRAM_FIRST_BONE_MAPPING || uiMapping > SHADER_PROGRAM_LAST_BONE_MAPPING ||
        !pkEntry->IsVariableHookupValid() || !pkEntry->GetVariableClass(m_pvConstantTable, uiClass))
        return -1;
    NiDX9ShaderConstantManager* pkManager = m_pkRenderState ? m_pkRenderState->GetConstantManager() : nullptr;
    if (!pkManager || !pkManager->SetShaderConstantElementsF(false, pkEntry->GetShaderRegister(), pfElements, pusOrder,
                                                             uiElements, uiRows))
        return -1;
    return 1;
}

bool NiD3DShaderProgram::WriteBoundRegisters(const NiShaderConstantMapEntry* pkEntry, const float afRegisters[16]) const
{
    NiDX9ShaderConstantManager* pkManager = m_pkRenderState ? m_pkRenderState->GetConstantManager() : nullptr;
    return pkManager && pkManager->SetShaderConstantF(m_eProgramType == PROGRAM_PIXEL, pkEntry->GetShaderRegister(),
                                                      afRegisters, pkEntry->GetRegisterCount());
}

int NiD3DShaderProgram::WriteBoundConstant(const NiShaderConstantMapEntry* pkEntry, const float afValue[16]) const
{
    const BoundLayout eLayout = GetBoundLayout(pkEntry);
    if (eLayout == BOUND_NONE)
        return -1;
    if (eLayout == BOUND_AS_IS)
        return WriteBoundRegisters(pkEntry, afValue) ? 1 : 0;
    float afRows[16];
    ShaderProgramTransposeValue(afValue, afRows);
    return WriteBoundRegisters(pkEntry, afRows) ? 1 : 0;
}

bool NiD3DShaderProgram::WriteTableConstant(ID3DXConstantTable* pkTable, const char* pcClassName,
                                            NiShaderConstantMapEntry* pkEntry, const void* pvData) const
{
    if (!pkTable || !m_pkD3DDevice || !pkEntry)
        return false;
    const bool bOwnData = !pvData;
    if (bOwnData)
        pvData = pkEntry->GetDataSource();
    if (!pkEntry->IsVariableHookupValid())
    {
        D3DXCONSTANT_DESC kDesc;
        if (!ShaderProgramBindVariable(pkTable, pcClassName, "SetShaderConstant", m_pcName, pkEntry, kDesc))
            return false;
    }
    if (!pvData)
        return false;
    unsigned int uiRegister = pkEntry->GetShaderRegister();
    unsigned int uiCount = pkEntry->GetRegisterCount();
    // The entry's own data must hold what is read from it: a whole matrix for matrix types,
    // the registers written for the others. A value handed in is one value of a map, at most a
    // 4x4 matrix: a variable that the program's table gives more registers than that value
    // holds is refused, not read past the value's end.
    const unsigned int uiType = pkEntry->GetAttributeType();
    const bool bMatrix =
        uiType == NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3 || uiType == NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4;
    const uint64_t ulNeeded =
        bMatrix ? 64 : uint64_t(uiCount) * (uiType == NiShaderAttributeDesc::ATTRIB_TYPE_BOOL ? 4 : 16);
    if (bOwnData ? pkEntry->GetDataSize() < ulNeeded : ulNeeded > 16 * sizeof(float))
        return false;
    switch (pkEntry->GetAttributeType())
    {
    case NiShaderAttributeDesc::ATTRIB_TYPE_BOOL:
    case NiShaderAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT:
    case NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT:
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT2:
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT3:
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT4:
    case NiShaderAttributeDesc::ATTRIB_TYPE_COLOR:
        return WriteRegisters(pkEntry->GetAttributeType(), uiRegister, pvData, uiCount);
    case NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3:
    case NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4: {
        // The value is a 4x4 matrix; the variable takes at most its four rows, the columns of
        // the value.
        if (uiCount > 4)
            return false;
        float afRows[16];
        ShaderProgramTransposeValue(static_cast<const float*>(pvData), afRows);
        return WriteFloatRegisters(uiRegister, afRows, uiCount);
    }
    default: return false;
    }
}

bool NiD3DShaderProgram::WriteTableConstantArray(ID3DXConstantTable* pkTable, const char* pcClassName,
                                                 NiShaderConstantMapEntry* pkEntry, const void* pvData,
                                                 unsigned int uiNumElements, unsigned int uiRegistersPerElement,
                                                 const unsigned short* pusReorderArray) const
{
    if (!pkTable || !m_pkD3DDevice || !pkEntry)
        return false;
    if (!pvData)
        pvData = pkEntry->GetDataSource();
    // The variable's class decides the transposition; an entry bound to this table before keeps
    // it (a bone palette is written on every skinned draw).
    unsigned int uiClass = 0;
    if (!pkEntry->IsVariableHookupValid() || !pkEntry->GetVariableClass(pkTable, uiClass))
    {
        D3DXCONSTANT_DESC kDesc;
        if (!ShaderProgramBindVariable(pkTable, pcClassName, "SetShaderConstantArray", m_pcName, pkEntry, kDesc))
            return false;
        uiClass = static_cast<unsigned int>(kDesc.Class);
        pkEntry->SetVariableClass(pkTable, uiClass);
    }
    if (!pvData)
        return false;

    bool bPixel = m_eProgramType == PROGRAM_PIXEL;
    unsigned int uiMapping = pkEntry->GetMappingID();
    bool bBonePalette = uiMapping >= SHADER_PROGRAM_FIRST_BONE_MAPPING && uiMapping <= SHADER_PROGRAM_LAST_BONE_MAPPING;
    bool bTranspose = uiClass == D3DXPC_MATRIX_COLUMNS && (bPixel || !bBonePalette);
    const float* pfData = static_cast<const float*>(pvData);
    if (!bPixel && !pusReorderArray && !bTranspose)
        return WriteFloatRegisters(pkEntry->GetShaderRegister(), pfData, pkEntry->GetRegisterCount());
    if (uiRegistersPerElement == 0)
        return false;
    // Pixel programs write as many elements as the variable holds.
    if (bPixel)
        uiNumElements = pkEntry->GetRegisterCount() / uiRegistersPerElement;
    NiDX9ShaderConstantManager* pkManager = m_pkRenderState ? m_pkRenderState->GetConstantManager() : nullptr;
    if (!pkManager)
        return uiNumElements == 0;
    // Elements taken as they are (a vertex program's bone palette) are staged as one block; one
    // that runs past the file is left to the element-by-element writes below, which stage the
    // elements that fit.
    if (!bTranspose && pkManager->SetShaderConstantElementsF(bPixel, pkEntry->GetShaderRegister(), pfData,
                                                             pusReorderArray, uiNumElements, uiRegistersPerElement))
        return true;
    for (unsigned int i = 0; i < uiNumElements; i++)
    {
        unsigned int uiSource = pusReorderArray ? pusReorderArray[i] : i;
        const float* pfElement = pfData + size_t(uiSource) * uiRegistersPerElement * 4;
        uint64_t ulRegister = uint64_t(pkEntry->GetShaderRegister()) + uint64_t(i) * uiRegistersPerElement;
        if (ulRegister > 0xFFFFFFFFu)
            return false;
        D3DXMATRIX kTransposed;
        if (bTranspose)
        {
            if (!ShaderProgramTransposeElement(pfElement, uiRegistersPerElement, kTransposed))
                return false;
            pfElement = &kTransposed._11;
        }
        if (!pkManager->SetShaderConstantF(bPixel, static_cast<unsigned int>(ulRegister), pfElement,
                                           uiRegistersPerElement))
            return false;
    }
    return true;
}

unsigned int NiD3DShaderProgram::TableVariableCount(ID3DXConstantTable* pkTable)
{
    D3DXCONSTANTTABLE_DESC kDesc;
    if (!pkTable || FAILED(pkTable->GetDesc(&kDesc)))
        return 0;
    return kDesc.Constants;
}

const char* NiD3DShaderProgram::TableVariableName(ID3DXConstantTable* pkTable, unsigned int uiIndex)
{
    D3DXHANDLE hConstant = pkTable ? pkTable->GetConstant(nullptr, uiIndex) : nullptr;
    D3DXCONSTANT_DESC kDesc;
    UINT uiCount = 1;
    if (!hConstant || FAILED(pkTable->GetConstantDesc(hConstant, &kDesc, &uiCount)))
        return nullptr;
    return kDesc.Name;
}
