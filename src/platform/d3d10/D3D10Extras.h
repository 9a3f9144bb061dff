#pragma once
// What this Direct3D 10 layer offers beyond the Direct3D 10 interface: a device that draws
// nothing and records its calls, and the table through which tests tell the compiler and the
// reflection what a source compiles to.
#include <string>
#include <vector>

#include "platform/d3d10/D3D10.h"

// A device that records every call in order ("CreateBuffer(64, 2, 4, 0x10000, 0)", ...).
// Buffers keep their contents in memory, so Map, Unmap and CopyResource behave as on a real
// device; shaders and input layouts are made from any bytes. Its objects are numbered in the
// order they are made, and the log names them by number ("VSSetShader(#3)", "#0" for null).
ID3D10Device* D3D10CreateNullDevice();
const std::vector<std::string>& D3D10GetCallLog(ID3D10Device* device);
void D3D10ClearCallLog(ID3D10Device* device);
// The number the device gave an object it made (0 for null or a foreign object).
unsigned int D3D10GetObjectNumber(ID3D10DeviceChild* object);
// The next CreateBuffer of the device answers the result; with bufferAnyway it hands out a
// buffer all the same (a misbehaving driver), else none.
void D3D10FailNextCreateBuffer(ID3D10Device* device, HRESULT result, bool bufferAnyway);
// A shader-resource view over nothing, for tests of the stage bindings.
ID3D10ShaderResourceView* D3D10CreateNullResourceView(ID3D10Device* device);

// What a registered source compiles to: its byte code and what reflection reports of it.
struct D3D10ScriptedVariable
{
    std::string name;
    UINT startOffset = 0;
    UINT size = 0;
    D3D10_SHADER_VARIABLE_CLASS variableClass = D3D10_SVC_VECTOR;
    D3D10_SHADER_VARIABLE_TYPE type = D3D10_SVT_FLOAT;
    UINT rows = 1;
    UINT columns = 4;
    UINT elements = 0;
};

struct D3D10ScriptedBuffer
{
    std::string name;
    UINT size = 0;
    D3D10_CBUFFER_TYPE type = D3D10_CT_CBUFFER;
    std::vector<D3D10ScriptedVariable> variables;
};

struct D3D10ScriptedBinding
{
    std::string name;
    D3D10_SHADER_INPUT_TYPE type = D3D10_SIT_TEXTURE;
    UINT bindPoint = 0;
    UINT bindCount = 1;
};

struct D3D10ScriptedShader
{
    std::vector<uint8_t> code;
    UINT version = 0;
    std::vector<D3D10ScriptedBuffer> buffers;
    std::vector<D3D10ScriptedBinding> bindings;
};

// D3D10CompileShader of exactly this source text and entry point (an empty entry point
// stands for any) answers the shader's code; D3D10ReflectShader of that code answers its
// buffers, variables and bindings. Any other source fails with an error blob naming the file
// ("memory" without a name). A later registration of the same source and entry replaces the
// earlier one; the table is process-wide and guarded by a lock.
void D3D10RegisterCompiledShader(const std::string& source, const std::string& entryPoint,
                                 const D3D10ScriptedShader& shader);
void D3D10ClearCompiledShaders();
// How many times D3D10CompileShader has been called since the table was cleared.
unsigned int D3D10GetCompileCount();
