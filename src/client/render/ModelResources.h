#pragma once
// What the model caches share: the key their maps are ordered by (ResourceKey.h) and the test
// whether a cached prototype is still shared by a clone.
#include "client/render/ResourceKey.h"

#include <cstdint>
#include <string>

class NiAVObject;

// True when no geometry data below the root is referenced from outside it (no clone of the root
// is alive). A single geometry answers false when its data is shared; anything that is neither
// a node nor a geometry answers true.
bool CanReleaseModel(NiAVObject* root);
