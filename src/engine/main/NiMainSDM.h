#pragma once

// The main engine library's start-up and shut-down. The program adds the library to the
// engine's static data manager by calling NiMainLibraryStartup, explicitly, before any
// other engine library (they register their classes into the loader map made here).
#include "engine/system/NiStaticDataManager.h"

class NiMainSDM : public NiLibraryStartState<NiMainSDM>
{
public:
    static void Init();
    static void Shutdown();
};

// Every engine library has one such function, named after the library. It adds the
// library's start-up and shut-down to the static data manager the first time it is called;
// NiStartUpEngine then starts the libraries in the order they were added, and a library
// added while the engine runs is started at once. Nothing is registered by a static
// initialiser, which the linker would drop with an otherwise unreferenced object file.
void NiMainLibraryStartup();
