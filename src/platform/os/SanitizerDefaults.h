// Defaults of the address sanitizer for a program of this project: include from the one file
// that holds main. Other builds compile this to nothing.
//
// intercept_tls_get_addr=0: with the system's glibc and GCC runtime, the leak checker's record
// of dynamic thread-local blocks (the GL driver's threads have them) sometimes holds a range
// near address 0, and scanning it kills the checker at exit ("Tracer caught signal 11") in a
// run that leaked nothing. Without the record those blocks are still reached through the
// thread's own descriptor, so no leak goes unseen and none is reported wrongly.
// ASAN_OPTIONS in the environment still overrides these.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif
