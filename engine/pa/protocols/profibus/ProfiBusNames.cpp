#include "engine/pa/protocols/profibus/ProfiBusNames.h"

namespace {
const char* const kErrorNames[7] = {"", "Parity", "FCS", "SD", "ED", "LE", "SA"};
} // namespace

const char* profiBusErrorName(int code) {
    return code >= 0 && code < 7 ? kErrorNames[code] : nullptr;
}

const char* profiBusFunctionName(int fc) {
    const char* text = profiBusFunctionText(fc);
    return text ? text : "";
}
