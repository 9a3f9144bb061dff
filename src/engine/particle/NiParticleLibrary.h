#pragma once
// Start-up of the particle library: registers its classes with the object stream so that NIF
// files can create them by name. The program adds the library with NiParticleLibraryStartup,
// after the main and animation libraries.
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

class NiParticleLibrary : public NiLibraryStartState<NiParticleLibrary>
{
public:
    // Idempotent: a second call registers nothing twice.
    static void Init();
    static void Shutdown();

    static unsigned int GetNumClassNames();
    static const char* GetClassName(unsigned int uiIndex);
};

void NiParticleLibraryStartup();
