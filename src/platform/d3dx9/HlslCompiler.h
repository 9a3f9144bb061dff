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
    std::string errors;         // "name(line,column): error Xnnnn: text" lines
    std::string warnings;       // "name(line,column): warning Xnnnn: text" lines, also when ok
    std::string assembly;       // the assembly text given to the assembler
    std::vector<uint32_t> code; // bytecode with its constant table
};

CompileResult Compile(const CompileRequest& request);

// The code the reference compiler gives an error of this text ("X3004" for an undeclared
// identifier); X3000 where it has none of its own.
const char* ErrorCode(const std::string& text);
// "where: error Xnnnn: text".
std::string ErrorLine(const std::string& where, const std::string& text);

} // namespace hlsl
