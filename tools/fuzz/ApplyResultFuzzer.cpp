// libFuzzer target: any skill-result list is applied or refused within its bytes.
#include "ApplyResultFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_made = [] {
        CGameWorld::Create();
        return true;
    }();
    (void)s_made;
    applyresultfuzz::Run(data, size);
    return 0;
}
