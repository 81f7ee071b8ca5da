#include "PaWordGenerators.h"

#include <algorithm>
#include <cstring>

namespace vqsim {

extern const PaWordGenerator kPaI2CWordGenerator;  // PaI2CWords.cpp
extern const PaWordGenerator kPaUARTWordGenerator; // PaUARTWords.cpp
extern const PaWordGenerator kPaCANWordGenerator;  // PaCANWords.cpp
extern const PaWordGenerator kPaModbusWordGenerator; // PaModbusWords.cpp
extern const PaWordGenerator kPaDALIWordGenerator; // PaDALIWords.cpp

namespace {

struct Entry {
    uint32_t code;
    const PaWordGenerator* generator;
};

// One line per protocol module: { protocol code, &its generator }.
const Entry kGenerators[] = {
    {100, &kPaI2CWordGenerator},
    {102, &kPaUARTWordGenerator},
    {104, &kPaCANWordGenerator},
    {117, &kPaModbusWordGenerator},
    {122, &kPaDALIWordGenerator},
    {0, nullptr}, // end
};

} // namespace

int paWordListGenerate(void* p, uint32_t* out, int maxWords) {
    auto* state = static_cast<PaWordList*>(p);
    if (!state || !out || maxWords <= 0)
        return 0;
    const size_t left = state->words.size() - state->pos;
    if (left == 0)
        return -1;
    const size_t n = std::min(left, size_t(maxWords));
    std::memcpy(out, state->words.data() + state->pos, n * sizeof(uint32_t));
    state->pos += n;
    return int(n);
}

void paWordListDestroy(void* p) {
    delete static_cast<PaWordList*>(p);
}

const PaWordGenerator* findPaWordGenerator(uint32_t protocolCode) {
    for (const Entry* e = kGenerators; e->generator; ++e)
        if (e->code == protocolCode)
            return e->generator;
    return nullptr;
}

} // namespace vqsim
