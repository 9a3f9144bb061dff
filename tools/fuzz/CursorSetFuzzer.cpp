// libFuzzer target: the cursor set reader must take or refuse any input; what it keeps stays
// within its bounds (at most 64 states, file names below the interface folder).
#include "client/ui/core/UICursor.h"
#include "client/ui/core/UIDeviceManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UICursor cursor;
    cursor.LoadXmlFromMemory(reinterpret_cast<const char*>(data), size);
    if (cursor.GetStateCount() < 0 || cursor.GetStateCount() > UICursor::kMaxCursorStates)
        std::abort();
    for (int i = -1; i <= cursor.GetStateCount(); ++i)
        if (!cursor.GetFileName(i).empty() && !IsPlainUIFileName(cursor.GetFileName(i)))
            std::abort();
    cursor.SetState(0); // no device: nothing happens
    return 0;
}
