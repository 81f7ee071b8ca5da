/*
 * Turns command codes, table rows and opcodes into QString texts, checking each index before it
 * reaches the dali vocabulary tables. An index out of range, or a lookup that yields null, gives
 * an empty string.
 */
#include "engine/pa/protocols/dali/DALINames.h"

namespace {

QString utf8(const char* name) {
    return name ? QString::fromUtf8(name) : QString();
}

} // namespace

QString daliCommandName(int command) {
    return command >= 0 && command < 256 ? utf8(dali::opcodeName(uint32_t(command))) : QString();
}

int daliSpecialCode(int row) {
    // Rows outside 16..47 give 0, so here 0 stands for no special code.
    return row >= 16 && row < 48 ? dali::commandEntry(row).value : 0;
}

QString daliSpecialName(int row) {
    return row >= 16 && row < 48 ? utf8(dali::commandEntry(row).name) : QString();
}

QString daliListedCommandName(int code) {
    // Maps a special code back to its row: 267 becomes 267 - 256 + 16 = 27.
    if (code >= 256 && code < 288)
        return daliSpecialName(code - 256 + 16);
    return daliCommandName(code);
}

QString daliDeviceCommandName(int opcode) {
    return opcode >= 0 && opcode < kDALIDeviceCommandCount ? utf8(dali::instructionName(uint32_t(opcode)))
                                                           : QString();
}

QString daliInstanceCommandName(int opcode) {
    return opcode >= 0 && opcode < kDALIInstanceCommandCount
               ? utf8(dali::instanceCommandName(uint32_t(opcode)))
               : QString();
}

QString daliSpecialDeviceCommandName(int instance) {
    return instance >= 0 && instance < 256
               ? utf8(dali::enableDeviceName(uint32_t(instance), dali::Spelling::Module))
               : QString();
}

QString daliDescribeAnswer(int command, int answer) {
    char text[256];
    dali::TextOut out(text, sizeof text);
    // A negative command is sent as kDALIAnswerRows, one past the last row; cast directly, -1
    // would wrap to 4294967295.
    dali::describeAnswer(command >= 0 ? uint32_t(command) : uint32_t(kDALIAnswerRows), answer,
                         dali::kModuleAnswers, out);
    return QString::fromUtf8(text, int(out.n));
}
