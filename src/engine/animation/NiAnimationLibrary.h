#pragma once
// Start-up of the animation library: registers its classes with the object stream so that NIF
// and KF files can create them by name. The program adds the library with
// NiAnimationLibraryStartup, after the main library (see NiMainLibraryStartup).
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

class NiAnimationLibrary : public NiLibraryStartState<NiAnimationLibrary>
{
public:
    // Idempotent: a second call registers nothing twice.
    static void Init();
    static void Shutdown();

    // The class names the library registers (several old names create newer classes).
    static unsigned int GetNumClassNames();
    static const char* GetClassName(unsigned int uiIndex);
};

void NiAnimationLibraryStartup();
