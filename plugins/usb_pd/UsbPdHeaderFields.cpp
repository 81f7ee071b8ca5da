// The message header's fields with the names the report gives their values,
// and the continuation row every multi-row object text uses.
#include "engine/plugins/paReportWriter.h"
#include "engine/protocols/usb_pd/UsbPdNames.h"
#include "plugins/usb_pd/UsbPdReport.h"

#include <cstdarg>
#include <cstdio>

namespace usb_pd {

namespace {

// The field's value names as the report spells them.
const char* controlTypeName(uint32_t v) {
    // The four wrappers here bind the message class and the Plugin reader, so that these lookups
    // fit the one-argument name pointer of the field table.
    return messageTypeName(MessageClass::Control, v, NameReader::Plugin);
}
const char* dataTypeName(uint32_t v) {
    return messageTypeName(MessageClass::Data, v, NameReader::Plugin);
}
const char* extendedTypeName(uint32_t v) {
    return messageTypeName(MessageClass::Extended, v, NameReader::Plugin);
}
const char* pluginRevisionName(uint32_t v) {
    return revisionName(v, NameReader::Plugin);
}
const char* pluginCablePlugName(uint32_t v) {
    return cablePlugName(v, NameReader::Plugin);
}

// One header field. sops lists the SOP types that carry it, with 7 as filler, and a null name
// makes writeField print the plain number.
struct PdFieldRow {
    uint32_t mask, shift, column;
    uint32_t sops[5];
    const char* (*name)(uint32_t value);
};

// The row order is the field index that header() and writeField use, so rows must follow the
// kField constants. Mask 0x001F stands three times, once per message class. Bit 8 stands twice: it
// is the power role on type 0 and the cable plug on types 1 and 2.
const PdFieldRow kPdFieldRows[kHeaderFieldCount] = {
    {0x7000, 12, kColObjectCount, {0, 1, 2, 3, 4}, nullptr},
    {0x001F, 0, kColMessageType, {0, 1, 2, 3, 4}, controlTypeName},
    {0x001F, 0, kColMessageType, {0, 1, 2, 3, 4}, dataTypeName},
    {0x001F, 0, kColMessageType, {0, 1, 2, 3, 4}, extendedTypeName},
    {0x0020, 5, kColRoles, {0, 7, 7, 7, 7}, dataRoleName},
    {0x00C0, 6, kColRevision, {0, 1, 2, 3, 4}, pluginRevisionName},
    {0x0100, 8, kColRoles, {0, 7, 7, 7, 7}, powerRoleName},
    {0x0100, 8, kColCablePlug, {1, 2, 7, 7, 7}, pluginCablePlugName},
    {0x0E00, 9, kColMessageId, {0, 1, 2, 3, 4}, nullptr},
};

} // namespace

bool HeaderFieldDescriptor::onSop(int sopType) const {
    // Refusing 7 here keeps the filler entries from matching. It also turns away -1, the type held
    // before the first ordered set.
    if (sopType < 0 || sopType >= 7)
        return false;
    for (uint32_t s : sopTypes)
        if (s == uint32_t(sopType))
            return true;
    return false;
}

void initHeaderFields(HeaderFieldDescriptor fields[kHeaderFieldCount]) {
    // Copies the constant rows into the decoder's own descriptors, which must be filled before a
    // header is read.
    for (int i = 0; i < kHeaderFieldCount; ++i) {
        const PdFieldRow& r = kPdFieldRows[i];
        HeaderFieldDescriptor& f = fields[i];
        f.mask = r.mask;
        f.shift = r.shift;
        f.column = r.column;
        f.name = r.name;
        for (int k = 0; k < 5; ++k)
            f.sopTypes[k] = r.sops[k];
    }
}

void newDetailRow(paReportWriter& writer) {
    writer.setColumnColour(kColInformation, 12);
    writer.setCell(kColInformation, "");
    // Closes the current row first, so the caller must already have set its object text. What
    // follows prepares the next row.
    writer.writeRow();
    for (int c = kColMessageType; c <= kColExtended; ++c) {
        writer.setColumnColour(c, 1);
        writer.setCell(c, "");
    }
    writer.setColumnColour(kColExtendedHeader, 14);
}

void MessageContext::recordPdo(int kind) {
    // The list is emptied by the first object after the request to reset, not by the header
    // itself, so a message without objects leaves the old list usable.
    if (pdoListReset) {
        pdoCount = 0;
        pdoListReset = false;
    }
    lastPdoKind = kind & 3;
    // Positions 1..7 only: an EPR list may bring more objects than a request can select.
    if (pdoCount < 7)
        pdoKinds[++pdoCount] = lastPdoKind;
}

int MessageContext::selectedPdoKind(uint32_t position) const {
    if (position == 0)
        return lastPdoKind;
    if (position <= uint32_t(pdoCount) && position < 8)
        return pdoKinds[position];
    // No recorded object has this position. decodeRequest then takes its default, the fixed
    // layout.
    return -1;
}

void MessageContext::appendLine(const char* format, ...) {
    if (lineLength < 0 || lineLength >= kLineTextSize - 1)
        return;
    va_list ap;
    va_start(ap, format);
    const int n = vsnprintf(lineText + lineLength, size_t(kLineTextSize - lineLength), format, ap);
    va_end(ap);
    // vsnprintf returns the length it wanted. With 10 bytes left and 15 wanted, 9 are kept and
    // lineLength becomes kLineTextSize - 1, after which further appends return at once.
    if (n > 0)
        lineLength = n < kLineTextSize - lineLength ? lineLength + n : kLineTextSize - 1;
}

void MessageContext::clearLine() {
    lineText[0] = 0;
    lineLength = 0;
}

} // namespace usb_pd
