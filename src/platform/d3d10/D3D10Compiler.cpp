// Blobs, the scripted compiler and the reflection of registered byte code.
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/d3d10/D3D10Extras.h"
#include "platform/d3d9/Counted.h"

namespace
{
// The size is fixed at construction and the bytes start as zero. The vector is not resized
// afterwards, so a pointer from GetBufferPointer stays good for the blob's life.
class D3D10CompilerBlob final : public kd3d::Counted<ID3D10Blob>
{
public:
    explicit D3D10CompilerBlob(SIZE_T size) : m_bytes(size) {}
    // data() of an empty vector may or may not be null; the test makes an empty blob answer null
    // every time.
    void* GetBufferPointer() override { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    SIZE_T GetBufferSize() override { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};

// Source and entry point are the key for compiling; the code inside shader is the key for
// reflection.
struct D3D10CompilerEntry
{
    std::string source;
    std::string entryPoint;
    D3D10ScriptedShader shader;
};

// The lock covers both the entries and the counter, and each function below that touches them
// holds it throughout.
struct D3D10CompilerTable
{
    std::mutex lock;
    std::vector<D3D10CompilerEntry> entries;
    unsigned int compiles = 0;
};

// A local static is built on first use, even with several threads, so a shader can be registered
// during static initialisation.
D3D10CompilerTable& CompilerTable()
{
    static D3D10CompilerTable table;
    return table;
}

ID3D10Blob* MakeCompilerBlob(const void* data, size_t size)
{
    auto* blob = new D3D10CompilerBlob(size);
    // An empty blob has a null pointer, which memcpy must not be given even for zero bytes.
    if (size)
        std::memcpy(blob->GetBufferPointer(), data, size);
    return blob;
}

// Keeps a reference, not a copy: the variable lives in the m_shader of the owning D3D10Reflection.
// The wrappers below do the same.
class D3D10ReflectionType final : public ID3D10ShaderReflectionType
{
public:
    explicit D3D10ReflectionType(const D3D10ScriptedVariable& variable) : m_variable(variable) {}
    HRESULT GetDesc(D3D10_SHADER_TYPE_DESC* desc) override
    {
        if (!desc)
            return E_FAIL;
        *desc = {
            m_variable.variableClass, m_variable.type, m_variable.rows, m_variable.columns, m_variable.elements, 0, 0};
        return S_OK;
    }

private:
    const D3D10ScriptedVariable& m_variable;
};

class D3D10ReflectionVariable final : public ID3D10ShaderReflectionVariable
{
public:
    explicit D3D10ReflectionVariable(const D3D10ScriptedVariable& variable) : m_variable(variable), m_type(variable) {}
    HRESULT GetDesc(D3D10_SHADER_VARIABLE_DESC* desc) override
    {
        // The name handed out points into the stored string, so it lives as long as the
        // reflection.
        if (!desc)
            return E_FAIL;
        *desc = {m_variable.name.c_str(), m_variable.startOffset, m_variable.size, 0, nullptr};
        return S_OK;
    }
    ID3D10ShaderReflectionType* GetType() override { return &m_type; }

private:
    const D3D10ScriptedVariable& m_variable;
    D3D10ReflectionType m_type;
};

class D3D10ReflectionBuffer final : public ID3D10ShaderReflectionConstantBuffer
{
public:
    explicit D3D10ReflectionBuffer(const D3D10ScriptedBuffer& buffer) : m_buffer(buffer)
    {
        // Wrappers are made in the order of the description, so index i means the same variable in
        // both vectors; GetVariableByName relies on this.
        for (const D3D10ScriptedVariable& variable : buffer.variables)
            m_variables.push_back(std::make_unique<D3D10ReflectionVariable>(variable));
    }
    HRESULT GetDesc(D3D10_SHADER_BUFFER_DESC* desc) override
    {
        if (!desc)
            return E_FAIL;
        *desc = {m_buffer.name.c_str(), m_buffer.type, static_cast<UINT>(m_buffer.variables.size()), m_buffer.size, 0};
        return S_OK;
    }
    ID3D10ShaderReflectionVariable* GetVariableByIndex(UINT index) override
    {
        return index < m_variables.size() ? m_variables[index].get() : nullptr;
    }
    ID3D10ShaderReflectionVariable* GetVariableByName(LPCSTR name) override
    {
        // The test of name is part of the loop condition, so a null name skips the loop and is
        // never compared with a std::string.
        for (size_t i = 0; name && i < m_buffer.variables.size(); ++i)
            if (m_buffer.variables[i].name == name)
                return m_variables[i].get();
        return nullptr;
    }

private:
    const D3D10ScriptedBuffer& m_buffer;
    std::vector<std::unique_ptr<D3D10ReflectionVariable>> m_variables;
};

// Holds its own copy of the shader's description, so a later registration does not change it.
class D3D10Reflection final : public kd3d::Counted<ID3D10ShaderReflection>
{
public:
    explicit D3D10Reflection(const D3D10ScriptedShader& shader) : m_shader(shader)
    {
        // Walks the member copy, not the constructor's argument: the wrappers keep references, and
        // the argument is a table entry that may be replaced or cleared.
        for (const D3D10ScriptedBuffer& buffer : m_shader.buffers)
            m_buffers.push_back(std::make_unique<D3D10ReflectionBuffer>(buffer));
    }
    HRESULT GetDesc(D3D10_SHADER_DESC* desc) override
    {
        if (!desc)
            return E_FAIL;
        *desc = {};
        desc->Version = m_shader.version;
        desc->Creator = "Kestrava scripted compiler";
        desc->ConstantBuffers = static_cast<UINT>(m_shader.buffers.size());
        desc->BoundResources = static_cast<UINT>(m_shader.bindings.size());
        return S_OK;
    }
    ID3D10ShaderReflectionConstantBuffer* GetConstantBufferByIndex(UINT index) override
    {
        return index < m_buffers.size() ? m_buffers[index].get() : nullptr;
    }
    ID3D10ShaderReflectionConstantBuffer* GetConstantBufferByName(LPCSTR name) override
    {
        for (size_t i = 0; name && i < m_shader.buffers.size(); ++i)
            if (m_shader.buffers[i].name == name)
                return m_buffers[i].get();
        return nullptr;
    }
    HRESULT GetResourceBindingDesc(UINT index, D3D10_SHADER_INPUT_BIND_DESC* desc) override
    {
        if (!desc || index >= m_shader.bindings.size())
            return E_FAIL;
        const D3D10ScriptedBinding& binding = m_shader.bindings[index];
        *desc = {binding.name.c_str(), binding.type, binding.bindPoint, binding.bindCount, 0, 0, 0, 0};
        return S_OK;
    }

private:
    // Declared before m_buffers so that it is built first and destroyed last, as the wrappers
    // refer into it. Changing its vectors after construction would leave those references
    // dangling.
    D3D10ScriptedShader m_shader;
    std::vector<std::unique_ptr<D3D10ReflectionBuffer>> m_buffers;
};
} // namespace

void D3D10RegisterCompiledShader(const std::string& source, const std::string& entryPoint,
                                 const D3D10ScriptedShader& shader)
{
    D3D10CompilerTable& table = CompilerTable();
    std::lock_guard<std::mutex> guard(table.lock);
    // A repeated key replaces the shader where it stands, so it keeps its place in the search
    // order.
    for (D3D10CompilerEntry& entry : table.entries)
        if (entry.source == source && entry.entryPoint == entryPoint)
        {
            entry.shader = shader;
            return;
        }
    table.entries.push_back({source, entryPoint, shader});
}

// Blobs and reflections already given out hold copies and stay usable.
void D3D10ClearCompiledShaders()
{
    D3D10CompilerTable& table = CompilerTable();
    std::lock_guard<std::mutex> guard(table.lock);
    table.entries.clear();
    table.compiles = 0;
}

// Counts compilations that found nothing as well, but not calls turned away for a null source or
// shader.
unsigned int D3D10GetCompileCount()
{
    D3D10CompilerTable& table = CompilerTable();
    std::lock_guard<std::mutex> guard(table.lock);
    return table.compiles;
}

HRESULT D3D10CreateBlob(SIZE_T numBytes, LPD3D10BLOB* blob)
{
    if (!blob)
        return D3D10_INVALIDARG_RESULT;
    *blob = new D3D10CompilerBlob(numBytes);
    return S_OK;
}

HRESULT D3D10CompileShader(LPCSTR source, SIZE_T sourceLength, LPCSTR fileName, const D3D10_SHADER_MACRO*,
                           ID3D10Include*, LPCSTR functionName, LPCSTR, UINT, ID3D10Blob** shader,
                           ID3D10Blob** errorMessages)
{
    // Both outputs are cleared before any check, so after a failure the caller finds null rather
    // than an old pointer.
    if (shader)
        *shader = nullptr;
    if (errorMessages)
        *errorMessages = nullptr;
    if (!source || !shader)
        return D3D10_INVALIDARG_RESULT;
    // The match is on the exact text, white space included. Defines, include handler, profile and
    // flags play no part, so variants that differ only in those get the same code.
    const std::string text(source, sourceLength);
    const std::string entryPoint = functionName ? functionName : "";
    D3D10CompilerTable& table = CompilerTable();
    std::lock_guard<std::mutex> guard(table.lock);
    ++table.compiles;
    // An entry registered with an empty entry point answers for any name, and the first match
    // wins: with ("S", "") registered before ("S", "main"), compiling S for main gives the code of
    // the former.
    for (const D3D10CompilerEntry& entry : table.entries)
        if (entry.source == text && (entry.entryPoint.empty() || entry.entryPoint == entryPoint))
        {
            *shader = MakeCompilerBlob(entry.shader.code.data(), entry.shader.code.size());
            return S_OK;
        }
    if (errorMessages)
    {
        // With no file name the text begins "memory(1,1): error X3000". The size passed below is
        // one more than the length, so the blob includes the closing zero and reads as a C string.
        const std::string message = std::string(fileName && *fileName ? fileName : "memory") +
                                    "(1,1): error X3000: no compiled code for entry point '" + entryPoint + "'\n";
        *errorMessages = MakeCompilerBlob(message.c_str(), message.size() + 1);
    }
    return E_FAIL;
}

// The device is only tested for null; as in the two functions below, the profile does not depend
// on it.
LPCSTR D3D10GetVertexShaderProfile(ID3D10Device* device)
{
    return device ? "vs_4_0" : nullptr;
}

LPCSTR D3D10GetGeometryShaderProfile(ID3D10Device* device)
{
    return device ? "gs_4_0" : nullptr;
}

LPCSTR D3D10GetPixelShaderProfile(ID3D10Device* device)
{
    return device ? "ps_4_0" : nullptr;
}

HRESULT D3D10ReflectShader(const void* shaderBytecode, SIZE_T byteCodeLength, ID3D10ShaderReflection** reflector)
{
    if (!reflector)
        return D3D10_INVALIDARG_RESULT;
    *reflector = nullptr;
    // Empty code is refused here, so a shader registered without code compiles to an empty blob
    // but cannot be reflected.
    if (!shaderBytecode || byteCodeLength == 0)
        return D3D10_INVALIDARG_RESULT;
    D3D10CompilerTable& table = CompilerTable();
    std::lock_guard<std::mutex> guard(table.lock);
    // Sizes are compared first, so memcmp stays within both buffers. If two entries share the same
    // code, the earlier one's description is returned, whichever was compiled; tests that reflect
    // need distinct bytes.
    for (const D3D10CompilerEntry& entry : table.entries)
        if (entry.shader.code.size() == byteCodeLength &&
            std::memcmp(entry.shader.code.data(), shaderBytecode, byteCodeLength) == 0)
        {
            *reflector = new D3D10Reflection(entry.shader);
            return S_OK;
        }
    return E_FAIL; // byte code that no registered source compiled to
}
