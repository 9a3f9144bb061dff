#pragma once

// Registration of the Direct3D 9 renderer library with the static data manager: every
// translation unit that uses the renderer holds one instance, and the first construction adds
// the library's start-up and shut-down (Register).
class NiDX9RendererSDM
{
public:
    NiDX9RendererSDM();

    // Adds the library to the static data manager once.
    static void Register();
    static void Init();
    static void Shutdown();
    static bool IsStarted() { return ms_bInitialized; }

private:
    static bool ms_bRegistered;
    static bool ms_bInitialized;
};

static NiDX9RendererSDM s_kNiDX9RendererSDM;
