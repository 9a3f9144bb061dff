#pragma once

// Start-up of the Direct3D 9 renderer library. The program adds the library with
// NiDX9RendererLibraryStartup, after the main library (see NiMainLibraryStartup).
class NiDX9RendererSDM
{
public:
    static void Init();
    static void Shutdown();
    static bool IsStarted() { return ms_bInitialized; }

private:
    static bool ms_bInitialized;
};

void NiDX9RendererLibraryStartup();
