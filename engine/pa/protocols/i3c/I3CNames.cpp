/*
 * Builds one list of texts in which a command code is its own index and a record type sits at a
 * fixed offset behind the codes. buildNames fills it in that order from the protocol's command
 * names and the type table here. I3cNameList holds the single copy, made on the first call, and
 * the two lookup functions read from it after bringing their argument into range. A change in the
 * length or order of either part moves the indexes that readers of the list depend on.
 */
#include "engine/pa/protocols/i3c/I3CNames.h"

namespace {
// Type numbers 0-65; the gaps are empty names.
const char* const kTypeNames[kI3CTypeNameCount] = {"IDLE",
                                                   "WAIT_ADDR",
                                                   "I2C_STATIC",
                                                   "WAIT_CCC",
                                                   "TYPE_WAIT_DEFINING_BYTE",
                                                   "Broadcast",
                                                   "Direct",
                                                   "Private",
                                                   "Broadcast",
                                                   "HDR",
                                                   "HDR-DDR",
                                                   "HDR-TSP",
                                                   "HDR-TSL",
                                                   "HDR-BT",
                                                   "HDR-ML",
                                                   "Hot-Join",
                                                   "HDR Restart",
                                                   "HDR Exit",
                                                   "IBI",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "DDR",
                                                   "TSL",
                                                   "TSP",
                                                   "BT",
                                                   "ML",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "S",
                                                   "Sr",
                                                   "Address",
                                                   "Wr",
                                                   "Rd",
                                                   "CCC",
                                                   "Premble",
                                                   "Data",
                                                   "A",
                                                   "N",
                                                   "Tbit",
                                                   "Parity",
                                                   "P",
                                                   "HDR_RESTART",
                                                   "HDR Cmd",
                                                   "HDR Data",
                                                   "HDR CRC",
                                                   "HDR_EXIT"};

// Position is the only key, so exactly one entry must be appended per code and per type, named or
// not. Skipping a nameless code would shift each later code and all the type names.
QStringList buildNames() {
    QStringList names;
    names.reserve(kI3CTypeNameBase + kI3CTypeNameCount);
    for (int code = 0; code < 256; ++code) {
        // The text is dereferenced at once, so i3cCccNameText must give a valid pointer for each
        // code from 0 to 255; an empty text marks a code without a name.
        const char* name = i3cCccNameText(code);
        names.append(*name ? QString::fromLatin1(name) : QString());
    }
    // Follows the 256 codes directly, which puts type 0 at index kI3CTypeNameBase. Type 10 becomes
    // index 266, "HDR-DDR".
    for (const char* t : kTypeNames)
        names.append(QString::fromLatin1(t));
    return names;
}
} // namespace

const QStringList& I3cNameList() {
    // A function-local static is initialised once, even when several threads make the first call
    // together, and is constant afterwards, so the returned reference stays valid for later
    // readers.
    static const QStringList names = buildNames();
    return names;
}

// The mask keeps the index within 0 to 255 for any int: 0x20007, a code with a flag bit above it,
// reads entry 0x07, and -1 reads entry 0xFF.
QString i3cCccName(int code) {
    return I3cNameList().at(code & 0xFF);
}

QString i3cTypeName(int type) {
    // Without this test a type of -1 would land on index 255 and return a command's name, and type
    // 66 would run past the end of the list.
    if (type < 0 || type >= kI3CTypeNameCount)
        return QString();
    return I3cNameList().at(kI3CTypeNameBase + type);
}
