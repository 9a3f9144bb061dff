// HLSL compilation through our own compiler (platform/d3dx9/Hlsl*). A failure gives null code
// and table and the compiler's "name(line,column): error Xnnnn: text" in the error buffer; a success
// may leave its warnings there.
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/d3dx9/D3DX9.h"
#include "platform/d3dx9/HlslCompiler.h"
#include "platform/os/FileSystem.h"

namespace
{

// Stores the text in a new buffer with its terminating zero counted in the size, so the caller can
// read it as a C string. A caller that passes no errors pointer gets nothing, and if the buffer
// cannot be made *errors stays null.
void CompileSetText(ID3DXBuffer** errors, const std::string& text)
{
    if (!errors)
        return;
    *errors = nullptr;
    if (SUCCEEDED(D3DXCreateBuffer(static_cast<DWORD>(text.size() + 1), errors)))
        std::memcpy((*errors)->GetBufferPointer(), text.c_str(), text.size() + 1);
}

// Shared tail of both entry points, which fill in the source and its name first. The function and
// profile must be non-null here, as they are assigned to strings; both callers check that.
HRESULT CompileRun(hlsl::CompileRequest& req, const D3DXMACRO* defines, const char* function, const char* profile,
                   DWORD flags, ID3DXBuffer** shader, ID3DXBuffer** errors, ID3DXConstantTable** constants)
{
    // The macro list ends at the first entry with a null Name. A macro without a definition is
    // passed on as empty text.
    for (const D3DXMACRO* d = defines; d && d->Name; ++d)
        req.defines.push_back({d->Name, d->Definition ? d->Definition : ""});
    req.entry = function;
    req.profile = profile;
    // Row-major packing only when asked for alone; both flags together keep the default.
    req.rowMajorDefault = (flags & D3DXSHADER_PACKMATRIX_ROWMAJOR) && !(flags & D3DXSHADER_PACKMATRIX_COLUMNMAJOR);
    hlsl::CompileResult res = hlsl::Compile(req);
    if (!res.ok)
    {
        CompileSetText(errors, res.errors);
        return D3DXERR_INVALIDDATA;
    }
    ID3DXBuffer* code = nullptr;
    // res.code holds 32-bit words while the buffer is sized in bytes, so 50 words need 200 bytes.
    if (FAILED(D3DXCreateBuffer(static_cast<DWORD>(res.code.size() * 4), &code)))
        return E_OUTOFMEMORY;
    std::memcpy(code->GetBufferPointer(), res.code.data(), res.code.size() * 4);
    // The table is built from the copied code and only when the caller wants one. If that fails,
    // the code buffer is released here, so *shader keeps the null that CompileClear gave it.
    if (constants && FAILED(D3DXGetShaderConstantTable(static_cast<const DWORD*>(code->GetBufferPointer()), constants)))
    {
        code->Release();
        CompileSetText(errors, hlsl::ErrorLine(req.sourceName + "(1,1)", "internal: no constant table"));
        return D3DXERR_INVALIDDATA;
    }
    // Ownership of the buffer's one reference passes to the caller. With no shader pointer it is
    // released here instead.
    if (shader)
        *shader = code;
    else
        code->Release();
    // Warnings do not stop the compile; they come back in the error buffer.
    if (!res.warnings.empty())
        CompileSetText(errors, res.warnings);
    return D3D_OK;
}

// Runs before the argument checks, so an early return leaves null in every output the caller
// passed.
void CompileClear(ID3DXBuffer** shader, ID3DXBuffer** errors, ID3DXConstantTable** constants)
{
    if (shader)
        *shader = nullptr;
    if (errors)
        *errors = nullptr;
    if (constants)
        *constants = nullptr;
}

} // namespace

HRESULT D3DXCompileShader(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude*,
                          const char* function, const char* profile, DWORD flags, ID3DXBuffer** shader,
                          ID3DXBuffer** errors, ID3DXConstantTable** constants)
{
    CompileClear(shader, errors, constants);
    if (!source || !function || !profile)
        return D3DERR_INVALIDCALL;
    hlsl::CompileRequest req;
    req.sourceName = "memory";
    // The length decides where the source ends, so the text needs no terminating zero.
    req.source.assign(source, length);
    return CompileRun(req, defines, function, profile, flags, shader, errors, constants);
}

HRESULT D3DXCompileShaderFromFileA(const char* path, const D3DXMACRO* defines, ID3DXInclude*, const char* function,
                                   const char* profile, DWORD flags, ID3DXBuffer** shader, ID3DXBuffer** errors,
                                   ID3DXConstantTable** constants)
{
    CompileClear(shader, errors, constants);
    if (!path || !function || !profile)
        return D3DERR_INVALIDCALL;
    hlsl::CompileRequest req;
    req.sourceName = path;
    // Forward slashes let parent_path below find the folder on platforms where a backslash is an
    // ordinary character: "fx\a.hlsl" becomes "fx/a.hlsl", with include root "fx".
    for (char& c : req.sourceName)
        if (c == '\\')
            c = '/';
    if (!OsReadFile(req.sourceName.c_str(), req.source))
    {
        CompileSetText(errors, hlsl::ErrorLine(req.sourceName + "(1,1)", "cannot open the file"));
        return D3DERR_NOTFOUND;
    }
    req.fromFile = true;
    req.includeRoot = std::filesystem::path(req.sourceName).parent_path().generic_string();
    return CompileRun(req, defines, function, profile, flags, shader, errors, constants);
}
