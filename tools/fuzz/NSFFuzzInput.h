#pragma once
// What the NSF-compiler fuzzer does with one input, shared with the test that replays its
// corpus: the bytes are compiled as NSF text; every shader of a text that compiles without
// error is written as a binary shader, which must read back and write the same bytes.
#include "NSBFuzzInput.h"
#include "engine/shaders/nsf/NSFShaderParser.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace nsffuzz
{
// The error count of the text (0: compiled); bConsistent is false when a compiled shader did
// not read back as written.
inline int CompileText(const uint8_t* pucData, size_t stSize, bool& bConsistent)
{
    bConsistent = true;
    const std::string kText(reinterpret_cast<const char*>(pucData), stSize);
    const int iErrors = ParseText("fuzz.nsf", kText.c_str(), kText.size());
    if (iErrors == 0)
    {
        for (NSFParsedShader* pkHolder : NSFParsedShaderList())
        {
            const std::vector<uint8_t> kBytes = nsbfuzz::SaveShader(*pkHolder->GetShader());
            bool bSame = false;
            if (kBytes.empty() || !nsbfuzz::ReadShaderFile(kBytes.data(), kBytes.size(), bSame) || !bSame)
                bConsistent = false;
        }
    }
    NSFClearParsedShaders();
    return iErrors;
}
} // namespace nsffuzz
