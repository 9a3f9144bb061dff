#pragma once
// The map-load lock that the section-map and far-terrain loader threads take while no map
// is loading.
#include <atomic>

// Set while no map loads: the background loads then take the map-load lock.
extern std::atomic<bool> g_bSerializeBackgroundLoads;
