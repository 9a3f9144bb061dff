/*
 * Lets the shader program factory build vertex, geometry and pixel programs without knowing the
 * source language. The factory picks a creator by file extension and calls one of its source
 * methods; a program can keep a pointer to its creator, through which it later asks for a new
 * device shader. The creation methods report success as a bool and hand the program back through a
 * smart pointer.
 */
#pragma once
// What turns a program file of one kind (by extension) into Direct3D 10 programs: from source,
// from compiled code, and again from a program's stored code after its device shader went.
#include "engine/shaders/d3d10/NiD3D10ShaderProgram.h"
#include "engine/system/NiMemObject.h"

class NiD3D10ShaderProgramCreator : public NiMemObject
{
public:
    // Virtual, so a creator can be deleted through this base.
    virtual ~NiD3D10ShaderProgramCreator() = default;
    virtual unsigned int GetShaderCreationFlags() const = 0;
    virtual void SetShaderCreationFlags(unsigned int uiFlags) = 0;
    // The factory passes its cache key as pcProgramName and then registers the result under
    // GetName, so an implementation has to give the program exactly that name.
    virtual bool CreateVertexShaderFromSource(ID3D10Blob* pkSource, const char* pcFileName,
                                              const D3D10_SHADER_MACRO* pkDefines, ID3D10Include* pkInclude,
                                              const char* pcEntry, const char* pcProfile, unsigned int uiFlags,
                                              const char* pcProgramName, NiD3D10VertexShaderPtr& spProgram) = 0;
    virtual bool CreateVertexShaderFromCode(ID3D10Blob* pkCode, const char* pcProgramName,
                                            NiD3D10VertexShaderPtr& spProgram) = 0;
    // The factory passes null and zeros for the stream output when it loads a file, which stands
    // for a shader without one.
    virtual bool CreateGeometryShaderFromSource(ID3D10Blob* pkSource, const char* pcFileName,
                                                const D3D10_SHADER_MACRO* pkDefines, ID3D10Include* pkInclude,
                                                const char* pcEntry, const char* pcProfile, unsigned int uiFlags,
                                                const char* pcProgramName,
                                                const D3D10_SO_DECLARATION_ENTRY* pkStreamOutput,
                                                unsigned int uiEntryCount, unsigned int uiStride,
                                                NiD3D10GeometryShaderPtr& spProgram) = 0;
    virtual bool CreateGeometryShaderFromCode(ID3D10Blob* pkCode, const char* pcProgramName,
                                              const D3D10_SO_DECLARATION_ENTRY* pkStreamOutput,
                                              unsigned int uiEntryCount, unsigned int uiStride,
                                              NiD3D10GeometryShaderPtr& spProgram) = 0;
    virtual bool CreatePixelShaderFromSource(ID3D10Blob* pkSource, const char* pcFileName,
                                             const D3D10_SHADER_MACRO* pkDefines, ID3D10Include* pkInclude,
                                             const char* pcEntry, const char* pcProfile, unsigned int uiFlags,
                                             const char* pcProgramName, NiD3D10PixelShaderPtr& spProgram) = 0;
    virtual bool CreatePixelShaderFromCode(ID3D10Blob* pkCode, const char* pcProgramName,
                                           NiD3D10PixelShaderPtr& spProgram) = 0;
    // The three recreate methods are called by a program whose device shader is gone; true means a
    // new one is set.
    virtual bool RecreateVertexShader(NiD3D10VertexShader* pkProgram) = 0;
    virtual bool RecreateGeometryShader(NiD3D10GeometryShader* pkProgram) = 0;
    virtual bool RecreatePixelShader(NiD3D10PixelShader* pkProgram) = 0;
};
