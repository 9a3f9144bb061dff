// libFuzzer target: HTML and CSS through the web-page renderer must lay out and draw any input
// without leaving the page's bounds or asking for anything but checked web addresses.
#include "fuzz/WebPageFuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (webpagefuzz::Drive(data, size))
        std::abort();
    return 0;
}
