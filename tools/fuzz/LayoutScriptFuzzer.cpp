// libFuzzer target: any layout document builds a frame (or the fallback frame) whose sizes and
// nesting stay bounded, and any script run on its objects, live or deleted, ends in a script
// error at worst.
#include "LayoutFuzzInput.h"

#include "client/util/Assert.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        SetAssertionRecorder([](const char*, const char*, const char*, int32_t) {});
        return true;
    }();
    (void)quiet;
    RunLayoutFuzzInput(reinterpret_cast<const char*>(data), size);
    return 0;
}
