// libFuzzer target: one image reader (chosen at build time by KESTRAVA_IMAGE_READER) must
// refuse or read any input without touching memory it does not own; what it reads is then
// converted to RGBA32 as the renderer would.
#include "engine/main/NiBMPReader.h"
#include "engine/main/NiDDSReader.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiSGIReader.h"
#include "engine/main/NiTGAReader.h"
#include "engine/system/NiMemStream.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cstddef>
#include <cstdint>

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
    static KESTRAVA_IMAGE_READER s_kReader;
    static NiDevImageConverter s_kConverter;
    NiMemStream kStream(pucData, static_cast<unsigned int>(stSize));
    NiPixelDataPtr spData = s_kReader.ReadFile(kStream, nullptr);
    if (spData)
    {
        NiPixelDataPtr spPlain = s_kConverter.ConvertPixelData(*spData, NiPixelFormat::RGBA32, nullptr, true);
        (void)spPlain;
    }
    return 0;
}
