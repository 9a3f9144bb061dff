#pragma once
// What the binary-shader fuzzer does with one input, shared with the test that replays its
// corpus: the bytes are read as a binary shader file; one that reads is written again and the
// written file must read back and write the same bytes.
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/system/NiMemStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nsbfuzz
{
inline std::vector<uint8_t> SaveShader(NSBShader& kShader)
{
    NiMemStream kOut;
    if (!kShader.SaveBinary(kOut))
        return {};
    const uint8_t* pucData = static_cast<const uint8_t*>(kOut.GetBuffer());
    return std::vector<uint8_t>(pucData, pucData + kOut.GetSize());
}

// True when the bytes read as a shader; bConsistent is false when a shader that read did not
// write and read back the same.
inline bool ReadShaderFile(const uint8_t* pucData, size_t stSize, bool& bConsistent)
{
    bConsistent = true;
    NSBShaderPtr spShader = new NSBShader;
    NiMemStream kIn(pucData, static_cast<unsigned int>(stSize));
    if (!spShader->LoadBinary(kIn))
        return false;
    spShader->GetShaderDesc();
    const std::vector<uint8_t> kFirst = SaveShader(*spShader);
    NSBShaderPtr spAgain = new NSBShader;
    NiMemStream kBack(kFirst.data(), static_cast<unsigned int>(kFirst.size()));
    bConsistent = !kFirst.empty() && spAgain->LoadBinary(kBack) && SaveShader(*spAgain) == kFirst;
    return true;
}
} // namespace nsbfuzz
