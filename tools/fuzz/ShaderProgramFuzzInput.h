#pragma once
// What the object-program fuzzer does with one input, shared with the test that replays its
// corpus: the bytes are made into a vertex and a pixel program through the object creator (the
// ".vso"/".pso" path), and each program made loses and regains its device object. Needs a
// renderer whose device the creators use.
#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DVertexShader.h"

#include <cstddef>
#include <cstdint>

namespace shaderprogramfuzz
{
// The stages the bytes made a program of: bit 0 vertex, bit 1 pixel.
inline unsigned int Run(const uint8_t* pucData, size_t stSize)
{
    if (stSize > 0xFFFFFFFFu)
        return 0;
    unsigned int uiMade = 0;
    const unsigned int uiSize = static_cast<unsigned int>(stSize);
    NiD3DVertexShaderPtr spVS = NiD3DShaderProgramFactory::CreateVertexShaderFromBuffer(
        pucData, uiSize, "vso", nullptr, nullptr, nullptr, nullptr, 0, false, true);
    if (spVS)
    {
        uiMade |= 1;
        spVS->DestroyRendererData();
        spVS->RecreateRendererData();
    }
    NiD3DPixelShaderPtr spPS =
        NiD3DShaderProgramFactory::CreatePixelShaderFromBuffer(pucData, uiSize, "pso", nullptr, nullptr, nullptr, true);
    if (spPS)
    {
        uiMade |= 2;
        spPS->DestroyRendererData();
        spPS->RecreateRendererData();
    }
    return uiMade;
}
} // namespace shaderprogramfuzz
