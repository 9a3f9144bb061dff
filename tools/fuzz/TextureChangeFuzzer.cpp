// libFuzzer target: any bytes as a texture-change file applied to a fixed model
// (TextureChangeDrive.h).
#include "TextureChangeDrive.h"
#include "client/util/DataPath.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibraryStartup();
    NiStartUpEngine(nullptr);
    NiSourceTexture::SetUsePreloading(false);
    CDataPath::SetTexturePath("textures\\");
    CTexturePalette::Create();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* fault = texchangefuzz::Drive(data, size))
    {
        std::fprintf(stderr, "texture change: %s\n", fault);
        std::abort();
    }
    // The palette is created once and outlives each input, so it is emptied here. Otherwise
    // textures would pile up over the run, and a result could depend on earlier inputs and not
    // repeat when its input is replayed alone.
    CTexturePalette::Get()->ClearTextures();
    return 0;
}
