/*
 * Builds the Detail text of one record from its cells and turns it into monospaced markup. The
 * Data cell supplies the EtherType and the raw dump, while the other fields are copied from the
 * texts of the report's cells. Nothing is written to out unless the Data cell has bytes.
 */
#include "engine/pa/protocols/t1s/T1SRecordDetail.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/t1s/cPAXBaseT1S_FWData.h"
#include "engine/pa/protocols/t1s/cXBaseT1SStat.h"

namespace {

QString cellText(const PARecordCells& c, int i) {
    return c.isNull(i) ? QString() : c.value(i).toString();
}

QString addressOf(const PARecordCells& c, bool destination) {
    quint64 address = 0;
    // With no readable address, as in a beacon record, the cell's own text is shown, which may be
    // empty.
    if (!t1sRecordAddress(c, destination, &address))
        return cellText(c, destination ? 0 : 1);
    char text[18];
    cXBaseT1SStat::addressText(address, text);
    return QString::fromLatin1(text);
}

} // namespace

bool t1sFormatDetail(const char* const* etherTypeNames, const PAReportRecord& record, int cell,
                     QString* out) {
    const PARecordCells& c = record.cells;
    int size = 0;
    QByteArray keep;
    const uchar* bytes = c.bytesOf(cell, &size, &keep);
    if (!bytes || size == 0 || !out)
        return false;
    // The key (bytes 1-4) holds the EtherType twice; its low half names it.
    const quint32 type = size >= 5 ? quint32(bytes[3]) << 8 | bytes[4] : 0;
    // The type is padded to four digits, so 0x800 reads 0800. A cell of under five bytes has no
    // whole key, and the text of cell 2 is shown instead.
    QString typeText = QString::number(type, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    if (size < 5)
        typeText = cellText(c, 2);
    // The type is made of two bytes, so it cannot exceed 0xFFFF and stays inside the 65,536-entry
    // name table.
    const QString name = type != 0 && etherTypeNames ? QString::fromLatin1(etherTypeNames[type]) : QString();
    const QString text = QStringLiteral("\n Address:\n    Destination: ") + addressOf(c, true) +
                         QStringLiteral("\n    Source     : ") + addressOf(c, false) +
                         QStringLiteral("\n EtherType: ") + name + QStringLiteral("(") + typeText +
                         QStringLiteral(")\n IP:\n    Destination: ") + cellText(c, 3) +
                         QStringLiteral("\n    Source     : ") + cellText(c, 4) +
                         QStringLiteral("\n Protocol: ") + cellText(c, 5) + QStringLiteral("\n Length: ") +
                         cellText(c, 6) + QStringLiteral("\n FCS: ") + cellText(c, 8) +
                         QStringLiteral("\n ESD: ") + cellText(c, 9) + QStringLiteral("\n");
    // The payload starts after six bytes of tag, key and sub-tag; a cell with no more than those
    // gives an empty dump.
    const QByteArray raw =
        size > 6 ? QByteArray(reinterpret_cast<const char*>(bytes) + 6, size - 6) : QByteArray();
    *out = monospaceHtml(htmlText(text) + formatRawBytes(raw, 8, 0, QStringLiteral("[Raw Data]"), true, 0));
    return true;
}
