#pragma once
// The render layer's search path: the engine's own, kept as one instance from start-up to
// shut-down.
#include "engine/system/NiSearchPath.h"

class CSearchPath : public NiSearchPath
{
public:
    ~CSearchPath() override;

    static void Create();
    static void Destroy();
    static CSearchPath* Get();
    static bool Exists() { return ms_pSearchPath != nullptr; }

private:
    static CSearchPath* ms_pSearchPath;
};
