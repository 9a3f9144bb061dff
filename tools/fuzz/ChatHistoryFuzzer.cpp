// libFuzzer target: tagged chat text from other players appended to a chat history keeps its
// lines, its view and its link controls within their bounds.
#include "ChatHistoryFuzzInput.h"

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
    if (!RunChatHistoryFuzzInput(reinterpret_cast<const char*>(data), size))
        std::abort();
    return 0;
}
