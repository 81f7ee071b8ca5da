/*
 * Holds constant data only, pairing each baud rate's display text with its number.
 */
#include "engine/protocols/uart/UartVocabulary.h"

namespace uart {

// Another rate needs kBaudPresetCount raised too, or the extra initialiser fails to compile.
const BaudPreset kBaudPresets[kBaudPresetCount + 1] = {
    {"110", 110},       {"300", 300},       {"600", 600},       {"1200", 1200},     {"2400", 2400},
    {"4800", 4800},     {"9600", 9600},     {"19200", 19200},   {"38400", 38400},   {"57600", 57600},
    {"115200", 115200}, {"230400", 230400}, {"460800", 460800}, {"921600", 921600}, {"", 0},
};

const char* const kParityNames[kParityCount] = {"None", "Odd", "Even", "Mark", "Space"};

} // namespace uart
