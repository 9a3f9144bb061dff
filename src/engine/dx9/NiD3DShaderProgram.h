#pragma once
// One Direct3D vertex or pixel program with the code it was made from: the code is kept so that
// the device object can be made again after a device loss without the source files. Constant
// maps write the program's constants through it into the render state's constant manager.
#include "engine/main/NiGPUProgram.h"
#include "platform/d3d9/D3D9.h"

class NiD3DShaderProgramCreator;
class NiDX9Renderer;
class NiDX9RenderState;
class NiDX9ShaderConstantManager;
class NiShaderConstantMapEntry;
struct ID3DXConstantTable;

NiSmartPointer(NiD3DShaderProgram);

class NiD3DShaderProgram : public NiGPUProgram
{
    NiDeclareRTTI;

public:
    ~NiD3DShaderProgram() override;

    const char* GetName() const { return m_pcName; }
    virtual void SetName(const char* pcName);
    const char* GetProgramFileName() const { return m_pcProgramFileName; }
    virtual void SetProgramFileName(const char* pcFileName);
    unsigned int GetCodeSize() const { return m_uiCodeSize; }
    const void* GetCode() const { return m_pvCode; }
    // The program takes the buffer (an engine allocation) and frees the one it held.
    virtual void SetCode(unsigned int uiSize, void* pvCode);
    NiD3DShaderProgramCreator* GetCreator() const { return m_pkCreator; }
    void SetCreator(NiD3DShaderProgramCreator* pkCreator) { m_pkCreator = pkCreator; }

    // Writes one constant (a null data means the entry's data; a count of 0 the entry's count,
    // at least 1) / an array of elements, each registers-per-element registers, element i taken
    // from reorder[i] when a table is given.
    virtual bool SetShaderConstant(NiShaderConstantMapEntry* pkEntry, const void* pvData, unsigned int uiRegCount);
    virtual bool SetShaderConstantArray(NiShaderConstantMapEntry* pkEntry, const void* pvData,
                                        unsigned int uiNumElements, unsigned int uiRegistersPerElement,
                                        const unsigned short* pusReorderArray);

    // What SetShaderConstant does with a value of sixteen floats for an entry of float
    // registers (four at most) already bound to its variable in the program's constant table,
    // written straight into the constant manager's registers: 1 written, 0 refused, -1 not
    // such a write (a program without a table, an entry not bound yet, another type), which
    // SetShaderConstant then makes.
    int WriteBoundConstant(const NiShaderConstantMapEntry* pkEntry, const float afValue[16]) const;
    // How WriteBoundConstant lays an entry's value into its registers: BOUND_NONE when it does
    // not take the entry, BOUND_AS_IS for vectors, BOUND_TRANSPOSED for matrices (the value's
    // columns as the registers).
    enum BoundLayout
    {
        BOUND_NONE = -1,
        BOUND_AS_IS = 0,
        BOUND_TRANSPOSED = 1
    };
    BoundLayout GetBoundLayout(const NiShaderConstantMapEntry* pkEntry) const;
    // The registers of an entry of a bound layout, already laid out as its registers (a map that
    // computes a matrix's transpose itself), straight into the constant manager: what
    // WriteBoundConstant writes for the value they lay out.
    bool WriteBoundRegisters(const NiShaderConstantMapEntry* pkEntry, const float afRegisters[16]) const;
    // The constant manager WriteBoundRegisters stages in, or null when the program writes no
    // entry straight to its registers (no constant table, no device or no render state).
    NiDX9ShaderConstantManager* GetBoundConstantManager() const;
    // What SetShaderConstantArray does with a vertex program's bone palette (elements of uiRows
    // registers, element i the source's element pusOrder[i]) for an entry bound to the program's
    // constant table before, its variable's class taken: the elements staged as one block. 1
    // written, -1 not such a write (a pixel program, no table, the entry not bound to this one,
    // no order, a palette past the register file), which SetShaderConstantArray then makes.
    int WriteBoundPalette(const NiShaderConstantMapEntry* pkEntry, const float* pfElements,
                          const unsigned short* pusOrder, unsigned int uiElements, unsigned int uiRows) const;

    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    IDirect3DDevice9* GetD3DDevice() const { return m_pkD3DDevice; }

protected:
    NiD3DShaderProgram(NiDX9Renderer* pkRenderer, ProgramType eType);

    // The constant manager's write of the stage's register file for the attribute type
    // (boolean, integer or float registers).
    bool WriteRegisters(unsigned int uiAttributeType, unsigned int uiRegister, const void* pvData,
                        unsigned int uiCount) const;
    bool WriteFloatRegisters(unsigned int uiRegister, const float* pfData, unsigned int uiCount) const;
    unsigned int GetFloatRegisterCount() const;
    // The writes of programs without a constant table: the data is already laid out as
    // registers and goes to the entry's own register.
    bool WritePlainConstant(NiShaderConstantMapEntry* pkEntry, const void* pvData, unsigned int uiRegCount) const;
    bool WritePlainConstantArray(NiShaderConstantMapEntry* pkEntry, const void* pvData, unsigned int uiNumElements,
                                 unsigned int uiRegistersPerElement, const unsigned short* pusReorderArray) const;
    // The writes of HLSL programs: the entry is bound once to its variable in the table (the
    // register and count the table gives), matrices are transposed for the program. The class
    // name starts the debug text of a variable the program lacks.
    bool WriteTableConstant(ID3DXConstantTable* pkTable, const char* pcClassName, NiShaderConstantMapEntry* pkEntry,
                            const void* pvData) const;
    bool WriteTableConstantArray(ID3DXConstantTable* pkTable, const char* pcClassName,
                                 NiShaderConstantMapEntry* pkEntry, const void* pvData, unsigned int uiNumElements,
                                 unsigned int uiRegistersPerElement, const unsigned short* pusReorderArray) const;
    static unsigned int TableVariableCount(ID3DXConstantTable* pkTable);
    static const char* TableVariableName(ID3DXConstantTable* pkTable, unsigned int uiIndex);

    char* m_pcName = nullptr;
    char* m_pcProgramFileName = nullptr;
    unsigned int m_uiCodeSize = 0;
    void* m_pvCode = nullptr;
    NiD3DShaderProgramCreator* m_pkCreator = nullptr;
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    NiDX9Renderer* m_pkRenderer = nullptr;
    NiDX9RenderState* m_pkRenderState = nullptr;
    // Whether the program writes its constants through a constant table it holds, and which.
    bool m_bConstantTable = false;
    const void* m_pvConstantTable = nullptr;
};
