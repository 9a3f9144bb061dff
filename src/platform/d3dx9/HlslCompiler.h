#pragma once
// The HLSL compiler: source text (preprocessed with positions kept) to Direct3D 9 assembly text
// and bytecode with a constant table. Every call is self-contained: no global state, so loader
// threads may compile at the same time.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hlsl
{

struct Define
{
    std::string name, value;
};

struct CompileRequest
{
    std::string sourceName; // as errors name it ("memory" for source from memory)
    std::string source;
    // Empty for source from memory: #include is then refused. Otherwise the folder of the
    // source file; included files must lie below it.
    std::string includeRoot;
    bool fromFile = false;
    // When set, #include asks it for the file's text (as named in the directive) instead of
    // reading below includeRoot; false when there is no such file.
    std::function<bool(const std::string& name, std::string& text)> openInclude;
    std::vector<Define> defines;
    std::string entry;
    std::string profile;
    bool rowMajorDefault = false; // PACKMATRIX_ROWMAJOR
};

struct CompileResult
{
    bool ok = false;
    std::string errors;         // "name(line,column): error: text" lines
    std::string warnings;       // "name(line,column): warning Xnnnn: text" lines, also when ok
    std::string assembly;       // the assembly text given to the assembler
    std::vector<uint32_t> code; // bytecode with its constant table
};

CompileResult Compile(const CompileRequest& request);

} // namespace hlsl
