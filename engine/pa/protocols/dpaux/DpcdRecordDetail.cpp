/*
 * Builds the Detail pane text of one AUX record: a raw dump, followed by the register meaning when
 * the bytes belong to a native transaction. The transaction's kind is not in the raw bytes alone,
 * so the code searches upwards in the record list for the head row, and for a reply also for the
 * head before it, which supplies command and address.
 */
#include "engine/pa/protocols/dpaux/DpcdRecordDetail.h"

#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/dpaux/cDP_AUXParam.h"
#include "engine/pa/protocols/dpaux/cPADP_AUX_FWData.h"

namespace {
constexpr int kWindow = 50;
constexpr int kMaxRawBytes = 64;

QString cellText(const PAReportRecord& r, int cell) {
    QString t = r.cells.isNull(cell) ? QString() : r.cells.value(cell).toString();
    // Double blanks are removed, so a cell holding only an even number of blanks counts as empty.
    return t.remove(QStringLiteral("  "));
}

// The nearest record from `from` up to `lowest` whose cell 0 is not empty; -1 none.
int headAtOrAbove(const cPADP_AUX_FWData* decoder, PARecordList* list, int from, int lowest,
                  PAReportRecord* head) {
    for (int i = from; i >= lowest && i >= 0; --i)
        if (paCopyRecord(decoder, list, i, head) && !cellText(*head, kDPAUXCellSync).isEmpty())
            return i;
    return -1;
}
} // namespace

void buildDpcdRecordDetail(const cPADP_AUX_FWData* decoder, PARecordList* list, const QByteArray& raw,
                           int row, QString* out) {
    if (!out)
        return;
    // The limit holds for the dump and for the decoding alike.
    const QByteArray bytes = raw.left(kMaxRawBytes);
    const quint8* b = reinterpret_cast<const quint8*>(bytes.constData());
    QString text =
        formatRawBytes(bytes, 8, 0, QStringLiteral("[Raw Data]"), true, 0) + QStringLiteral("\n\n");

    // The window includes the row itself: for row 100 the search ends at 51. Both searches share
    // this limit.
    const int lowest = row - (kWindow - 1);
    PAReportRecord head, previous;
    const int headRow = row >= 0 ? headAtOrAbove(decoder, list, row, lowest, &head) : -1;
    const bool havePrevious =
        headRow > 0 && headAtOrAbove(decoder, list, headRow - 1, lowest, &previous) >= 0;
    const QString head0 = headRow >= 0 ? cellText(head, kDPAUXCellSync) : QString();
    const bool isReply = head0.contains(QLatin1String("Reply"));
    const bool isRequest = head0.contains(QLatin1String("Request"));
    // Without a transaction head in reach the bytes cannot be told apart.
    bool leftOut = headRow < 0 || (!isReply && !isRequest) || bytes.isEmpty();
    // A clear top bit in the first request byte marks I2C-over-AUX, whose data are not DPCD
    // registers.
    if (isRequest && !bytes.isEmpty() && !(b[0] & 0x80))
        leftOut = true; // I2C-over-AUX request
    if (isReply && !(havePrevious && cellText(previous, kDPAUXCellCommand).contains(QLatin1String("Native"))))
        leftOut = true; // the reply to an I2C-over-AUX request
    if (!leftOut && decoder) {
        int address = 0;
        if (isReply) {
            bool ok = false;
            address = cellText(previous, kDPAUXCellAddress).remove(QLatin1Char('h')).toInt(&ok, 16);
            if (!ok)
                address = 0;
        } else if (bytes.size() >= 3) {
            // The 20-bit address is spread over the low nibble of byte 0 and bytes 1 and 2: 80 01
            // 00 gives 00100h.
            address = (b[0] & 0x0F) << 16 | b[1] << 8 | b[2];
        }
        DpcdInterpretState state = decoder->dpcdStateSnapshot();
        if (const cDP_AUXParam* p = decoder->param()) {
            const DpcdSelection s = dpVersionMasks(p->blob().version);
            // Only the two version masks are replaced; the link coding stays as the decoder
            // learned it.
            state.versions.dp = s.dp;
            state.versions.edp = s.edp;
        }
        text += htmlText(dpcdDetailText(isReply, address, b, bytes.size(), state, decoder->dpcdRowFinder()));
    }
    *out = monospaceHtml(text);
}
