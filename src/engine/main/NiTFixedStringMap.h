#pragma once
// Hash map keyed by fixed-string handles: equal texts share one handle, so keys hash and
// compare by the handle. The map holds a reference to each key.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiTPointerMap.h"

template <class TVAL>
class NiTFixedStringMap : public NiTPointerMap<NiFixedString, TVAL>
{
public:
    explicit NiTFixedStringMap(unsigned int uiHashSize = 37) : NiTPointerMap<NiFixedString, TVAL>(uiHashSize) {}
};
