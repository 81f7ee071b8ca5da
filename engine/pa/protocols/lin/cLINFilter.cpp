/*
 * Decides which LIN records stay visible by reading back the cells that cPALIN_FWData wrote: the
 * identifier text and the packed data bytes. A single hit among the enabled criteria is enough to
 * hide a record.
 */
#include "engine/pa/protocols/lin/cLINFilter.h"

#include "engine/foundation/vQListBase.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/lin/cPALIN_FWData.h"

#include <QMutexLocker>

namespace {
// 'A'-'F' are 10-15, every other character counts from '0'.
int nibble(QChar c) {
    const ushort u = c.unicode();
    return u >= 'A' && u <= 'F' ? u - 'A' + 10 : int(u) - '0';
}
int byteAt(const QString& t, int at) {
    return nibble(t.at(at)) * 16 + nibble(t.at(at + 1));
}
} // namespace

cLINFilter::cLINFilter(PAProtocolInstance* instance, cPALIN_FWData* decoder)
    : cDecoderListFilterOf(instance, decoder) {}

bool cLINFilter::matchRecord(const PAReportRecord& record) const {
    const LINFilterBlob& f = m_filter;
    if (!f.header.enable)
        return true;
    const PARecordCells& c = record.cells;
    if (f.idOn || f.pidOn) {
        const QString t = c.isNull(kLINCellId) ? QString() : c.value(kLINCellId).toString();
        // Sync and checksum error records have no identifier cell, so an identifier filter keeps
        // them.
        if (t.size() < 7)
            return true;
        // In "3C (7C)" the identifier's digits start at 0 and the PID's at 4.
        if (f.idOn && byteAt(t, 0) == f.id)
            return false;
        if (f.pidOn && byteAt(t, 4) == f.pid)
            return false;
    }
    if (f.dataOn && !c.isNull(kLINCellData)) {
        const uchar* data = nullptr;
        int n = 0;
        QByteArray keep;
        data = c.bytesOf(kLINCellData, &n, &keep);
        // Byte 0 is the marker 1 that the decoder puts ahead of the data.
        for (int i = 1; data && i < n; ++i)
            if (data[i] == quint8(f.data))
                return false;
    }
    return true;
}
