// libFuzzer target: the NFF font reader must refuse or load any input without touching
// memory it does not own; a loaded font then looks up and measures every code of the input.
#include "engine/main/NiFont.h"
#include "engine/system/NiMemStream.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibraryStartup();
    NiStartUpEngine(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize > 1u << 20)
        return 0;
    NiMemStream kStream(pucData, static_cast<unsigned int>(stSize));
    NiFontPtr spFont = NiFont::Create(nullptr, kStream);
    if (!spFont)
        return 0;
    std::vector<unsigned short> kText;
    for (size_t i = 0; i + 1 < stSize && kText.size() < 256; i += 2)
        kText.push_back(static_cast<unsigned short>(pucData[i] | (pucData[i + 1] << 8)));
    kText.push_back(0);
    float afUV[4];
    for (unsigned short us : kText)
        spFont->GetCharUVs(us, afUV);
    float fWidth = 0, fHeight = 0;
    for (unsigned char ucDirection = 0; ucDirection < 5; ucDirection++)
        spFont->GetTextExtent(kText.data(), fWidth, fHeight, ucDirection);
    return 0;
}
