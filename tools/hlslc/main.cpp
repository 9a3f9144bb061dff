// hlslc: compiles an HLSL file and lists the assembly and the constant table; with --effect,
// reads an effect file (source or compiled) and lists its parameters, techniques and passes,
// and with -o writes the compiled effect.
//   hlslc [-E entry] [-T profile] [-D name[=value]]... [--row-major] file.hlsl
//   hlslc --effect [-D name[=value]]... [--row-major] [-o file.fxo] file.fx
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/d3dx9/D3DX9.h"
#include "platform/d3dx9/D3DXEffect.h"
#include "platform/d3dx9/HlslCompiler.h"
#include "platform/os/FileSystem.h"

namespace
{

const char* SetName(D3DXREGISTER_SET s)
{
    static const char* const kNames[] = {"bool", "int4", "float4", "sampler"};
    return s <= D3DXRS_SAMPLER ? kNames[s] : "?";
}

const char* ClassName(D3DXPARAMETER_CLASS c)
{
    static const char* const kNames[] = {"scalar", "vector", "matrix_rows", "matrix_columns", "object", "struct"};
    return c <= D3DXPC_STRUCT ? kNames[c] : "?";
}

int Usage()
{
    std::fprintf(stderr, "usage: hlslc [-E entry] [-T profile] [-D name[=value]]... [--row-major] file\n"
                         "       hlslc --effect [-D name[=value]]... [--row-major] [-o out.fxo] file\n");
    return 2;
}

// Includes of an effect file, below its folder.
class HlslcInclude final : public ID3DXInclude
{
public:
    explicit HlslcInclude(std::string folder) : m_folder(std::move(folder)) {}
    HRESULT Open(D3DXINCLUDE_TYPE, const char* name, const void*, const void** data, UINT* bytes) override
    {
        std::filesystem::path target = (std::filesystem::path(m_folder) / name).lexically_normal();
        std::string relative =
            target.lexically_relative(std::filesystem::path(m_folder).lexically_normal()).generic_string();
        if (relative.empty() || relative.rfind("..", 0) == 0 || std::filesystem::path(name).is_absolute())
            return E_FAIL;
        auto* text = new std::string;
        if (!OsReadFile(target.generic_string().c_str(), *text))
        {
            delete text;
            return E_FAIL;
        }
        m_open.push_back(text);
        *data = text->data();
        *bytes = static_cast<UINT>(text->size());
        return D3D_OK;
    }
    HRESULT Close(const void* data) override
    {
        for (size_t i = 0; i < m_open.size(); ++i)
            if (m_open[i]->data() == data)
            {
                delete m_open[i];
                m_open.erase(m_open.begin() + static_cast<long>(i));
                return D3D_OK;
            }
        return E_FAIL;
    }

private:
    std::string m_folder;
    std::vector<std::string*> m_open;
};

const char* TypeName(D3DXPARAMETER_TYPE t)
{
    static const char* const kNames[] = {"void",        "bool",        "int",       "float",     "string",
                                         "texture",     "texture1D",   "texture2D", "texture3D", "textureCUBE",
                                         "sampler",     "sampler1D",   "sampler2D", "sampler3D", "samplerCUBE",
                                         "PixelShader", "VertexShader"};
    return t <= D3DXPT_VERTEXSHADER ? kNames[t] : "?";
}

void ListAnnotations(ID3DXEffectCompiler* fx, D3DXHANDLE object, UINT count, const char* indent)
{
    for (UINT a = 0; a < count; ++a)
    {
        D3DXHANDLE h = fx->GetAnnotation(object, a);
        D3DXPARAMETER_DESC d{};
        fx->GetParameterDesc(h, &d);
        const char* text = nullptr;
        float values[16] = {};
        if (d.Type == D3DXPT_STRING && SUCCEEDED(fx->GetString(h, &text)))
            std::printf("%s<%s %s = \"%s\">\n", indent, TypeName(d.Type), d.Name, text);
        else
        {
            fx->GetFloatArray(h, values, 16);
            std::printf("%s<%s %s = %g...>\n", indent, TypeName(d.Type), d.Name, values[0]);
        }
    }
}

// Writes the compiled effect; false with a line on the error output.
bool WriteCompiledEffect(ID3DXEffectCompiler* fx, const std::string& out)
{
    ID3DXBuffer* bytes = nullptr;
    ID3DXBuffer* errors = nullptr;
    if (FAILED(fx->CompileEffect(0, &bytes, &errors)))
    {
        std::fprintf(stderr, "%s\n", errors ? static_cast<const char*>(errors->GetBufferPointer()) : out.c_str());
        if (errors)
            errors->Release();
        return false;
    }
    std::ofstream file(out, std::ios::binary);
    file.write(static_cast<const char*>(bytes->GetBufferPointer()), bytes->GetBufferSize());
    bytes->Release();
    if (!file.flush())
    {
        std::fprintf(stderr, "%s: cannot be written\n", out.c_str());
        return false;
    }
    return true;
}

int ListEffect(const std::string& file, const std::vector<D3DXMACRO>& macros, DWORD flags, const std::string& out)
{
    HlslcInclude include(std::filesystem::path(file).parent_path().generic_string());
    ID3DXEffectCompiler* fx = nullptr;
    ID3DXBuffer* errors = nullptr;
    if (FAILED(D3DXCreateEffectCompilerFromFileA(file.c_str(), macros.data(), &include, flags, &fx, &errors)))
    {
        std::fprintf(stderr, "%s\n", errors ? static_cast<const char*>(errors->GetBufferPointer()) : file.c_str());
        if (errors)
            errors->Release();
        return 1;
    }
    if (errors)
    {
        std::fprintf(stderr, "%s\n", static_cast<const char*>(errors->GetBufferPointer()));
        errors->Release();
    }
    D3DXEFFECT_DESC desc{};
    fx->GetDesc(&desc);
    std::printf("// %u parameters, %u techniques\n", desc.Parameters, desc.Techniques);
    for (UINT p = 0; p < desc.Parameters; ++p)
    {
        D3DXHANDLE h = fx->GetParameter(nullptr, p);
        D3DXPARAMETER_DESC d{};
        fx->GetParameterDesc(h, &d);
        std::printf("%-12s %-24s %-14s %ux%u elements %u%s%s\n", TypeName(d.Type), d.Name, ClassName(d.Class), d.Rows,
                    d.Columns, d.Elements, d.Semantic ? " : " : "", d.Semantic ? d.Semantic : "");
        ListAnnotations(fx, h, d.Annotations, "    ");
    }
    for (UINT t = 0; t < desc.Techniques; ++t)
    {
        D3DXHANDLE th = fx->GetTechnique(t);
        D3DXTECHNIQUE_DESC td{};
        fx->GetTechniqueDesc(th, &td);
        std::printf("technique %s (%u passes)\n", td.Name, td.Passes);
        ListAnnotations(fx, th, td.Annotations, "    ");
        for (UINT p = 0; p < td.Passes; ++p)
        {
            D3DXPASS_DESC pd{};
            fx->GetPassDesc(fx->GetPass(th, p), &pd);
            std::printf("    pass %s: vertex shader %08x, pixel shader %08x\n", pd.Name,
                        D3DXGetShaderVersion(pd.pVertexShaderFunction), D3DXGetShaderVersion(pd.pPixelShaderFunction));
            ListAnnotations(fx, fx->GetPass(th, p), pd.Annotations, "        ");
        }
    }
    const bool written = out.empty() || WriteCompiledEffect(fx, out);
    fx->Release();
    return written ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string entry = "main", profile = "ps_2_0", file, out;
    std::vector<std::string> names, values;
    bool rowMajor = false, effect = false;
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        if ((a == "-E" || a == "-T" || a == "-D" || a == "-o") && i + 1 < argc)
        {
            std::string v = argv[++i];
            if (a == "-o")
                out = v;
            else if (a == "-E")
                entry = v;
            else if (a == "-T")
                profile = v;
            else
            {
                size_t eq = v.find('=');
                names.push_back(v.substr(0, eq));
                values.push_back(eq == std::string::npos ? "1" : v.substr(eq + 1));
            }
        }
        else if (a == "--row-major")
            rowMajor = true;
        else if (a == "--effect")
            effect = true;
        else if (!a.empty() && a[0] != '-' && file.empty())
            file = a;
        else
            return Usage();
    }
    if (file.empty() || (!out.empty() && !effect))
        return Usage();
    if (effect)
    {
        std::vector<D3DXMACRO> macros;
        for (size_t i = 0; i < names.size(); ++i)
            macros.push_back({names[i].c_str(), values[i].c_str()});
        macros.push_back({nullptr, nullptr});
        return ListEffect(file, macros, rowMajor ? D3DXSHADER_PACKMATRIX_ROWMAJOR : 0, out);
    }
    hlsl::CompileRequest req;
    req.sourceName = file;
    req.fromFile = true;
    req.includeRoot = std::filesystem::path(file).parent_path().generic_string();
    if (!OsReadFile(file.c_str(), req.source))
    {
        std::fprintf(stderr, "%s\n", hlsl::ErrorLine(file + "(1,1)", "cannot open the file").c_str());
        return 1;
    }
    for (size_t i = 0; i < names.size(); ++i)
        req.defines.push_back({names[i], values[i]});
    req.entry = entry;
    req.profile = profile;
    req.rowMajorDefault = rowMajor;
    hlsl::CompileResult res = hlsl::Compile(req);
    if (!res.ok)
    {
        if (!res.assembly.empty())
            std::fputs(res.assembly.c_str(), stderr);
        std::fprintf(stderr, "%s\n", res.errors.c_str());
        return 1;
    }
    if (!res.warnings.empty())
        std::fprintf(stderr, "%s\n", res.warnings.c_str());
    std::fputs(res.assembly.c_str(), stdout);
    ID3DXConstantTable* table = nullptr;
    if (FAILED(D3DXGetShaderConstantTable(reinterpret_cast<const DWORD*>(res.code.data()), &table)))
    {
        std::fprintf(stderr, "no constant table\n");
        return 1;
    }
    std::printf("\n// constants (%u bytes of code)\n", static_cast<unsigned>(res.code.size() * 4));
    for (UINT i = 0;; ++i)
    {
        D3DXHANDLE h = table->GetConstant(nullptr, i);
        if (!h)
            break;
        D3DXCONSTANT_DESC d;
        UINT n = 1;
        table->GetConstantDesc(h, &d, &n);
        std::printf("//   %-24s %-7s %3u x%-3u %-14s %ux%u elements %u\n", d.Name, SetName(d.RegisterSet),
                    d.RegisterIndex, d.RegisterCount, ClassName(d.Class), d.Rows, d.Columns, d.Elements);
    }
    table->Release();
    return 0;
}
