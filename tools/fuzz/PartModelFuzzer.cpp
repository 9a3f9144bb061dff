// libFuzzer target: any bytes as the head, garment or weapon model of a dressed sample body
// loaded on the entity loader thread, or as an effect model (tools/fuzz/PartModelFuzzInput.h).
// The sample data is written below a scratch folder at start. The KFM reader has its own
// target (kfm_read_fuzzer).
#include "fuzz/PartModelFuzzInput.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibraryStartup();
    NiAnimationLibraryStartup();
    NiStartUpEngine(nullptr);
    char folder[] = "/tmp/part-model-fuzz-XXXXXX";
    if (!mkdtemp(folder) || !partmodelfuzz::Prepare(folder, KESTRAVA_SOURCE_DIR))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    partmodelfuzz::Run(data, size);
    return 0;
}
