/*
 * Turns the numeric codes of a BiSS-C record into text: status and error codes index fixed tables,
 * the Information code is spelled out flag by flag, and a stored code with its mark bit takes that
 * same path.
 */
#include "engine/pa/protocols/bissc/BissCNames.h"

#include "engine/pa/framework/PACellText.h"

namespace {
const char* const kTypeNames[4] = {"Non-implement", "Write", "Read", "Non-implement"};
const char* const kErrorNames[5] = {"", "Read/Write", "IDA != IDS", "CRC-6", "CRC-4"};
} // namespace

const char* bisscTypeName(int code) {
    return code >= 0 && code < 4 ? kTypeNames[code] : "";
}

const char* bisscErrorName(int code) {
    return code >= 0 && code < 5 ? kErrorNames[code] : nullptr;
}

char* bisscinfo::writeText(char* out, quint32 code) {
    char* p = out;
    if (code & (kIdl8 | kIdl9)) {
        p = pacell::putText(p, "IDL = ");
        // The flag picks the width: 0x2A5 holds kIdl8 and the value 0xA5 and gives "IDL = A5;",
        // while kIdl9 asks for three digits.
        p = pacell::putHex(p, code & kIdlMask, (code & kIdl9) ? 3 : 2);
        *p++ = ';';
    }
    if (code & kBroadcast)
        p = pacell::putText(p, " Broadcast Command; ");
    if (code & kAddressed)
        p = pacell::putText(p, " Addressed Command; ");
    if (code & kHasIda) {
        p = pacell::putText(p, "IDA = ");
        p = pacell::putHex(p, (code >> kIdaShift) & 0xFF, 2);
        *p++ = ';';
    }
    // No closing zero is written; callers take the length from this pointer.
    return p;
}

QString bisscRecordTypeName(int code) {
    if (quint32(code) & bisscinfo::kStoredCodeMark) {
        char text[bisscinfo::kTextRoom];
        const char* end = bisscinfo::writeText(text, quint32(code));
        return QString::fromLatin1(text, int(end - text));
    }
    return QString::fromLatin1(bisscTypeName(code));
}
