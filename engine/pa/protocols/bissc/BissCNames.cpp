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

QString bisscinfo::text(quint32 code) {
    char buf[80];
    char* p = buf;
    if (code & (kIdl8 | kIdl9)) {
        p = pacell::putText(p, "IDL = ");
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
    return QString::fromLatin1(buf, int(p - buf));
}

QString bisscRecordTypeName(int code) {
    if (bisscinfo::isInfo(code))
        return bisscinfo::text(quint32(code));
    return QString::fromLatin1(bisscTypeName(code));
}
