#pragma once

// Start-up of the Direct3D 9 renderer library. The program adds the library with
// NiDX9RendererLibraryStartup, after the main library (see NiMainLibraryStartup).
#include "engine/system/NiStaticDataManager.h"

class NiDX9RendererSDM : public NiLibraryStartState<NiDX9RendererSDM>
{
public:
    static void Init();
    static void Shutdown();

private:
    // The program creators, registered under their type names while the library runs.
    static class NiD3DShaderProgramCreatorHLSL* ms_pkHLSLCreator;
    static class NiD3DShaderProgramCreatorAsm* ms_pkAsmCreator;
    static class NiD3DShaderProgramCreatorObj* ms_pkObjCreator;
};

void NiDX9RendererLibraryStartup();
