/*
 * Translates the numeric codes of USB Power Delivery records into names, record kinds and column
 * layouts. One private lookup maps a name list index to the protocol's own name functions; the
 * Latin-1, QString and by-code functions go through it, so they agree on which entries exist.
 * Error names and record kinds come from constant tables here. No function keeps state, so there
 * is no order of calls to respect.
 */
#include "engine/pa/protocols/usb_pd/USB_PDNames.h"

#include "engine/pa/framework/PAReportColumns.h"
#include "engine/protocols/usb_pd/UsbPdNames.h"

#include <QString>

namespace {

// Record kind of message codes 16-111.
const quint8 kKinds[96] = {
    // 16-31
    6, 2, 2, 2, 1, 2, 2, 8, 8, 2, 2, 2, 2, 2, 2, 2,
    // 32-47
    6, 8, 8, 2, 8, 8, 8, 8, 8, 6, 6, 6, 6, 6, 6, 6,
    // 48-63
    6, 3, 3, 3, 3, 3, 3, 9, 3, 3, 3, 3, 3, 6, 6, 9,
    // 64-79
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
    // 80-95
    6, 4, 4, 13, 13, 4, 13, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    // 96-111
    4, 4, 4, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 4, 6};

// format, value type, name, width, stretch; the extended message header
// column, where there is one, comes before the data objects.
#define USBPD_COLUMNS(...)                                                                                   \
    kPATimestampColumn, {2, 1, "Sequence", 200, false}, {10, 9, "Message Type", 200, false},                 \
        {2, 1, "Port Data/Power Role", 130, false}, {10, 9, "Cable Plug", 80, false},                        \
        {10, 9, "Rev.", 40, false}, {1, 2, "Message ID", 80, false}, {1, 2, "Object(s) Count", 100, false},  \
        {10, 9, "Extended", 60, false}, __VA_ARGS__{3, 4, "Data Object(s)", 120, true},                      \
        {2, 1, "Error", 70, false}, paInformationColumn(200), {}

// The argument brings its own trailing comma, because the macro pastes it straight before the data
// objects column; the empty call below leaves nothing there. The closing {} ends both tables.
const PAColumnInfo kColumns13[] = {USBPD_COLUMNS({2, 1, "Extended Msg Hdr", 130, false}, )};
const PAColumnInfo kColumns12[] = {USBPD_COLUMNS()};
#undef USBPD_COLUMNS

const char* const kErrorNames[5] = {"", "SOP", "EOP", "CRC-32", "Chunked Bit"};

} // namespace

// The first 7 is the count, the second one a column index.
const int kUSBPDColumnOrder[8] = {7, 0, 1, 2, 3, 7, 8, 10};

namespace {

// The name list's entries over the protocol's names; null for entry 2 and
// outside the list.
const char* usbPdEntry(int index) {
    using namespace usb_pd;
    if (index < 0 || index >= kUSBPDNameCount || index == 2)
        return nullptr;
    if (index < 2) // Hard Reset and Cable Reset, the ordered sets 5 and 6
        return orderedSetName(5 + uint32_t(index));
    // Entry 3 is code 0. Codes 0-7 are ordered sets, 8-9 the extended flag, 10-11 the cable plug
    // and 12-15 the revisions.
    const uint32_t code = uint32_t(index - 3);
    if (code < 8)
        return orderedSetName(code);
    if (code < 10)
        return extendedFlagName(code - 8);
    if (code < 12)
        return cablePlugName(code - 10);
    if (code < kUSBPDControlBase)
        return revisionName(code - 12);
    // A message class spans 32 codes: code 49 gives m = 33, so class 1 and type 1; code 81 gives m
    // = 65, so class 2 and type 1.
    const uint32_t m = code - kUSBPDControlBase;
    return messageTypeName(MessageClass(m / 32), m % 32);
}

} // namespace

const char* usbPdNameText(int index) {
    const char* name = usbPdEntry(index);
    return name ? name : "";
}

QString usbPdNameEntry(int index) {
    const char* name = usbPdEntry(index);
    return name ? QString::fromLatin1(name) : QString();
}

QString usbPdCodeName(int code) {
    // The range is checked before 3 is added; otherwise code -3 would be entry 0 and read as Hard
    // Reset.
    return code >= 0 && code < kUSBPDCodeCount ? usbPdNameEntry(code + 3) : QString();
}

const char* usbPdErrorText(int code) {
    return code >= 0 && code < 5 ? kErrorNames[code] : "";
}

QString usbPdErrorName(int code) {
    return code >= 0 && code < 5 ? QString::fromLatin1(kErrorNames[code]) : QString();
}

int usbPdMessageKind(int code) {
    return code >= 16 && code < 112 ? kKinds[code - 16] : 15;
}

const PAColumnInfo* usbPdColumnTable(bool withExtendedHeader) {
    return withExtendedHeader ? kColumns13 : kColumns12;
}
