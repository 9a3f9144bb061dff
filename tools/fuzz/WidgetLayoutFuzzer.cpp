// libFuzzer target: any layout of controls builds, answers any mouse events without breaking
// its bounds, and what it writes reads back.
#include "WidgetFuzzInput.h"

#include "client/util/Assert.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cstddef>
#include <cstdint>

// The controls' surfaces are engine objects: the engine's heap and classes are set up once, as the
// program does before its interface.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibraryStartup();
    NiStartUpEngine(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        SetAssertionRecorder([](const char*, const char*, const char*, int32_t) {});
        return true;
    }();
    (void)quiet;
    RunWidgetFuzzInput(reinterpret_cast<const char*>(data), size);
    return 0;
}
