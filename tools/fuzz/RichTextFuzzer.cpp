// libFuzzer target: any text parses and lays out with bounded work and sizes, and the link
// controls it makes all go with their lines.
#include "RichTextFuzzInput.h"

#include "client/util/Assert.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        SetAssertionRecorder([](const char*, const char*, const char*, int32_t) {});
        return true;
    }();
    (void)quiet;
    if (!RunRichTextFuzzInput(reinterpret_cast<const char*>(data), size))
        std::abort();
    return 0;
}
