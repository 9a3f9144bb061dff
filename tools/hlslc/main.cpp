// hlslc: compiles an HLSL file and lists the assembly and the constant table.
//   hlslc [-E entry] [-T profile] [-D name[=value]]... [--row-major] file.hlsl
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3dx9/D3DX9.h"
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
    std::fprintf(stderr, "usage: hlslc [-E entry] [-T profile] [-D name[=value]]... [--row-major] file\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string entry = "main", profile = "ps_2_0", file;
    std::vector<std::string> names, values;
    bool rowMajor = false;
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        if ((a == "-E" || a == "-T" || a == "-D") && i + 1 < argc)
        {
            std::string v = argv[++i];
            if (a == "-E")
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
        else if (!a.empty() && a[0] != '-' && file.empty())
            file = a;
        else
            return Usage();
    }
    if (file.empty())
        return Usage();
    hlsl::CompileRequest req;
    req.sourceName = file;
    req.fromFile = true;
    req.includeRoot = std::filesystem::path(file).parent_path().generic_string();
    if (!OsReadFile(file.c_str(), req.source))
    {
        std::fprintf(stderr, "%s(1,1): error: cannot open the file\n", file.c_str());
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
