// libFuzzer target: the camera-path readers (binary and text) must read or refuse any input, and
// what they read stays inside its bounds and writes back.
#include "fuzz/CameraPathFuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (camerapathfuzz::Drive(data, size))
        std::abort();
    return 0;
}
