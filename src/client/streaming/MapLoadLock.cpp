/*
 * Defines the flag, which is true until some code clears it.
 */
#include "client/streaming/MapLoadLock.h"

std::atomic<bool> g_bSerializeBackgroundLoads{true};
