#pragma once

// Registration of the main engine library with the static data manager:
// every translation unit that uses the object model holds one instance, and
// the first construction adds the library's start-up and shut-down.
class NiMainSDM
{
public:
    NiMainSDM();

    static void Init();
    static void Shutdown();
    static bool IsStarted() { return ms_bInitialized; }

private:
    static int ms_iInitCounter;
    static bool ms_bInitialized;
};

static NiMainSDM s_kNiMainSDM;
