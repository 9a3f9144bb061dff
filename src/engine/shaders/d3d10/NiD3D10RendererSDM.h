#pragma once
// Start-up and shut-down of the engine's Direct3D 10 library. They run in every process,
// whatever the renderer: the error record and the shader factory exist from start-up on, and
// the factory is the global one until the Direct3D 9 renderer's factory takes it over. The
// program adds the library with NiD3D10RendererLibraryStartup before the Direct3D 9 renderer
// library, so that it also shuts down after it.
#include "engine/system/NiStaticDataManager.h"

class NiD3D10RendererSDM : public NiLibraryStartState<NiD3D10RendererSDM>
{
public:
    static void Init();
    static void Shutdown();
};

void NiD3D10RendererLibraryStartup();
