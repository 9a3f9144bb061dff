#pragma once
// Start-up of the animation library: registers its classes with the object stream so that NIF
// and KF files can create them by name. Every translation unit that uses the animation classes
// holds one start-up object; the first construction adds the library's start-up and shut-down
// to the static data manager.
#include "engine/main/NiMainSDM.h"

class NiAnimationLibrary
{
public:
    NiAnimationLibrary();

    // Idempotent: a second call registers nothing twice.
    static void Init();
    static void Shutdown();
    static bool IsStarted() { return ms_bInitialized; }

    // The class names the library registers (several old names create newer classes).
    static unsigned int GetNumClassNames();
    static const char* GetClassName(unsigned int uiIndex);

private:
    static int ms_iInitCounter;
    static bool ms_bInitialized;
};

static NiAnimationLibrary s_kNiAnimationLibrary;
