#pragma once
// The C library declares a function crypt() in <unistd.h> (a password hash), which collides
// with the cipher's namespace crypt. The header is taken in first, so it is never read after
// this point, and the namespace's name is mapped to a name of its own.
#include <unistd.h>

#define crypt kestrava_crypt
