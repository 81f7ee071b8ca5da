/*
 * Maps a capture's protocol code to the generator that produces its words. The protocol modules
 * define the generator objects and the table here holds just their addresses, so a lookup builds
 * nothing and the caller gets a pointer it must not delete. The search runs from the top and stops
 * at the entry whose generator is null. The three functions of the returned generator belong
 * together: the state that create returns is what generate and destroy receive.
 */
#include "PaWordGenerators.h"

namespace vqsim {

// A const object at namespace scope has internal linkage by default, so the defining module must
// say extern too, or see such a declaration, for the link to succeed.
extern const PaWordGenerator kPaI2CWordGenerator;  // PaI2CWords.cpp
extern const PaWordGenerator kPaUARTWordGenerator; // PaUARTWords.cpp
extern const PaWordGenerator kPaCANWordGenerator;  // PaCANWords.cpp
extern const PaWordGenerator kPaModbusWordGenerator; // PaModbusWords.cpp
extern const PaWordGenerator kPaDALIWordGenerator; // PaDALIWords.cpp
extern const PaWordGenerator kPaLINWordGenerator; // PaLINWords.cpp
extern const PaWordGenerator kPaI3CWordGenerator; // PaI3CWords.cpp
extern const PaWordGenerator kPaLTPIWordGenerator; // PaLTPIWords.cpp
extern const PaWordGenerator kPaSMBusWordGenerator; // PaSMBusWords.cpp
extern const PaWordGenerator kPaUSBPDWordGenerator; // PaUSBPDWords.cpp
extern const PaWordGenerator kPaUSB11WordGenerator; // PaUSB11Words.cpp
extern const PaWordGenerator kPaMCTPWordGenerator; // PaMCTPWords.cpp
extern const PaWordGenerator kPaDPAUXWordGenerator; // PaDPAUXWords.cpp
extern const PaWordGenerator kPaProfiBusWordGenerator; // PaProfiBusWords.cpp
extern const PaWordGenerator kPaPMBusWordGenerator; // PaPMBusWords.cpp
extern const PaWordGenerator kPaHIDOverI2CWordGenerator; // PaHIDOverI2CWords.cpp
extern const PaWordGenerator kPaXBaseT1SWordGenerator; // PaXBaseT1SWords.cpp
extern const PaWordGenerator kPaSPIWordGenerator; // PaSPIWords.cpp
extern const PaWordGenerator kPaBissCWordGenerator; // PaBissCWords.cpp
extern const PaWordGenerator kPaMDIOWordGenerator; // PaMDIOWords.cpp
extern const PaWordGenerator kPaI2SWordGenerator; // PaI2SWords.cpp
extern const PaWordGenerator kPaPWMWordGenerator; // PaPWMWords.cpp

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
    {110, &kPaLINWordGenerator},
    {125, &kPaI3CWordGenerator},
    {0x110060E, &kPaLTPIWordGenerator},
    {118, &kPaSMBusWordGenerator},
    {124, &kPaUSBPDWordGenerator},
    {111, &kPaUSB11WordGenerator},
    {0x1100578, &kPaMCTPWordGenerator},
    {0x11005AA, &kPaMCTPWordGenerator},
    {126, &kPaDPAUXWordGenerator},
    {112, &kPaProfiBusWordGenerator},
    {119, &kPaPMBusWordGenerator},
    {121, &kPaHIDOverI2CWordGenerator},
    {0x1100514, &kPaXBaseT1SWordGenerator},
    {101, &kPaSPIWordGenerator},
    {115, &kPaBissCWordGenerator},
    {103, &kPaMDIOWordGenerator},
    {113, &kPaI2SWordGenerator},
    {116, &kPaPWMWordGenerator},
    {0, nullptr}, // end
};

} // namespace

const PaWordGenerator* findPaWordGenerator(uint32_t protocolCode) {
    // The null generator ends the loop, not the code, so code 0 yields null without being
    // compared. Codes may share a generator, as 0x1100578 and 0x11005AA do; for a repeated code
    // the first entry would win.
    for (const Entry* e = kGenerators; e->generator; ++e)
        if (e->code == protocolCode)
            return e->generator;
    return nullptr;
}

} // namespace vqsim
