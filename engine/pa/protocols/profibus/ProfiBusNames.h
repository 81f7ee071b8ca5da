#pragma once
// The PROFIBUS names the decoder writes: the instrument's error codes, and
// the function codes of a telegram's FC byte from the protocol's vocabulary.
#include "engine/protocols/profibus/ProfiBusVocabulary.h"

// "", "Parity", "FCS", "SD", "ED", "LE", "SA" for codes 0-6; null for any
// other code (7 has no name).
const char* profiBusErrorName(int code);

// The function's name, "" when the code is not listed.
const char* profiBusFunctionName(int fc);
