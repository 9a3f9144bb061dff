// libFuzzer target: any bytes as the sky-dome list (SkyDomeListFuzzInput.h).
#include "SkyDomeListFuzzInput.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"

#include <cstdio>
#include <cstdlib>

namespace
{
std::string g_skyListFuzzData;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CZipManager::Create();
    // The closing slash matters: Drive appends "xmls" directly to this text, so without it the
    // list would be written to a sibling folder named "sky_list_fuzzxmls".
    g_skyListFuzzData = (std::filesystem::temp_directory_path() / "sky_list_fuzz").string() + "/";
    CDataPath::SetDataPath(g_skyListFuzzData.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* fault = skylistfuzz::Drive(data, size, g_skyListFuzzData))
    {
        std::fprintf(stderr, "sky list: %s\n", fault);
        // Aborting is what makes libFuzzer record the input as a failure; a returned value would
        // not.
        std::abort();
    }
    return 0;
}
