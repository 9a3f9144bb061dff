// libFuzzer target: any bytes as the shader list (ShaderListDrive.h).
#include "ShaderListDrive.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* fault = shaderlistfuzz::Drive(data, size))
    {
        std::fprintf(stderr, "shader list: %s\n", fault);
        std::abort();
    }
    return 0;
}
