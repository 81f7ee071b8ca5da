/*
 * Brings a filter blob into range and decides from a record's Command text and address whether the
 * record stays. ownConditionsPass() relies on the corrections made by setFilter(), as it runs
 * through the command list up to its count without a check. The last parsed command is carried
 * from record to record, and is updated only while the command condition is on.
 */
#include "engine/pa/protocols/smbus/cSMBusFilter.h"

#include "engine/pa/framework/PABlobBytes.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/smbus/SMBusRecords.h"
#include "engine/pa/protocols/smbus/cSMBusParam.h"

#include <QString>

namespace {
using PABlobBytes::flag;

// A text cell's characters; empty for a null or non-text cell.
QString cellText(const PARecordCells& c, int i) {
    return c.type(i) == PARecordCells::Text ? c.value(i).toString() : QString();
}

// -1 for a text that is not a hexadecimal number.
int hexValue(const QString& t) {
    bool ok = false;
    const int v = t.toInt(&ok, 16);
    return ok ? v : -1;
}
} // namespace

cSMBusFilter::cSMBusFilter(PAProtocolInstance* instance, cPAFWData* decoder, const cSMBusParam* param)
    : cSMBusFamilyFilterOf(instance, decoder), m_param(param) {}

bool cSMBusFilter::setFilter(const void* blob, int which) {
    if (!cDecoderListFilter::setFilter(blob, which))
        return false;
    SMBusFilterBlob& f = m_filter;
    f.enable = flag(f.enable);
    f.secondFlag = flag(f.secondFlag);
    f.address &= 0xFF;
    f.addressNot = f.addressNot ? 1 : 0;
    f.addressOn = flag(f.addressOn);
    f.unused52 &= 0xFF;
    f.commandNot = f.commandNot ? 1 : 0;
    // 3 and 2 are the values the decoder writes to the RW cell for a write and a read.
    if (f.hideWrite != 3)
        f.hideWrite = 0;
    if (f.hideRead != 2)
        f.hideRead = 0;
    f.commandOn = flag(f.commandOn);
    f.hideNonSpd = flag(f.hideNonSpd);
    f.hideValidPec = flag(f.hideValidPec);
    f.hideInvalidPec = flag(f.hideInvalidPec);
    f.hideAcked = flag(f.hideAcked);
    f.hideNacked = flag(f.hideNacked);
    for (qint32& v : f.commands)
        v &= 0xFF;
    // The cast turns a negative count into a large one, so -1 also becomes 8, the length of the
    // list.
    if (quint32(f.commandCount) > 8)
        f.commandCount = 8;
    return true;
}

bool cSMBusFilter::ownConditionsPass(const PARecordCells& c, quint32 address) const {
    const SMBusFilterBlob& f = m_filter;
    if (f.commandOn) {
        const QString t = cellText(c, kSMBusCellCommand);
        int v;
        // "Name (09)" has 9 characters, so the digits are taken from position 6. A plain code has
        // two and goes to the next branch.
        if (t.size() > 2) {
            // "Name (09)": the two digits inside the closing parenthesis.
            v = hexValue(t.mid(qMax(0, t.size() - 3), 2));
            m_parsedCommand = v;
        } else if (!t.isEmpty()) {
            // A plain code is remembered too, or the read after it would be
            // judged by an older command.
            v = hexValue(t);
            m_parsedCommand = v;
        } else {
            v = m_parsedCommand;
        }
        bool listed = false;
        for (int i = 0; i < f.commandCount && !listed; ++i)
            listed = v >= 0 && v == f.commands[i];
        // With commandNot 0 a listed command is hidden; with 1 an unlisted one is.
        if (listed != (f.commandNot != 0))
            return false;
    }
    if (f.hideNonSpd) {
        const int mode = m_param ? m_param->blob().addressMode : 0;
        // In 8-bit mode 0xA1 is shifted to 0x50 and passes. The mask also drops the
        // not-acknowledged flag.
        if (((address >> (mode == 1 ? 1 : 0)) & 0x70) != 0x50)
            return false;
    }
    return true;
}
