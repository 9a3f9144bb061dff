#pragma once
// One HLSL fuzz input: the first byte picks the profile, the rest is the source. The compile
// must end with a program or with one "memory(line,column): error Xnnnn: text" report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/d3dx9/HlslCompiler.h"

inline bool HlslFuzzOne(const uint8_t* data, size_t size, bool* compiled)
{
    static const char* const kProfiles[] = {"vs_1_1", "vs_2_0", "vs_2_a", "vs_3_0",
                                            "ps_2_0", "ps_2_a", "ps_2_b", "ps_3_0"};
    *compiled = false;
    if (size == 0)
        return true;
    hlsl::CompileRequest r;
    r.sourceName = "memory";
    r.source.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    r.profile = kProfiles[data[0] % 8];
    r.entry = (data[0] & 8) ? "Main" : "main";
    r.rowMajorDefault = (data[0] & 16) != 0;
    hlsl::CompileResult res = hlsl::Compile(r);
    *compiled = res.ok;
    if (res.ok)
        return !res.code.empty() && !res.assembly.empty() && res.errors.empty();
    return res.errors.rfind("memory(", 0) == 0 && res.errors.find("): error X") != std::string::npos &&
           res.code.empty();
}
