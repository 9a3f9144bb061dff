// Entry point of every test executable: tests never show a dialog.
#include "platform/os/SanitizerDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

int main(int argc, char** argv)
{
    setenv("KESTRAVA_HEADLESS", "1", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Keep the GL driver libraries loaded to the end, so that what they keep for the process
    // is attributed to them (and suppressed) instead of to an unloaded module.
    for (const char* lib :
         {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0", "libglapi.so.0", "libgbm.so.1",
          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
