#pragma once

// What the Windows C run time declares and glibc does not, for the readers that use it.

#include <wctype.h>

inline int iswascii(wint_t c) { return c < 0x80; }
