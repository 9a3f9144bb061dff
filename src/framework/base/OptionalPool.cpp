/*
 * Numbers the pools for their ownership check; after 255 comes 0.
 */
#include "framework/base/OptionalPool.h"

#include <atomic>

namespace
{
std::atomic<uint8_t> g_poolTag{0};
}

uint8_t NextOptionalPoolTag()
{
    return static_cast<uint8_t>(g_poolTag.fetch_add(1) + 1);
}
