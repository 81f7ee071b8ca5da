#pragma once
// Well-formed UTF-8 as RFC 3629 defines it; an empty text is valid. Plain C++,
// compiled into the program and into every decoder plug-in.
#include <cstddef>

bool isValidUtf8(const char* bytes, size_t n);
