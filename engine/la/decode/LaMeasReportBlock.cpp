/*
 * Converts the measurement report's settings between memory and the byte stream of a capture file.
 * Writing emits the tag, the row count, the rows, the count again and one text per row; reading
 * takes the tag first and lets it decide the row size and whether texts follow. Both halves of a
 * read work on a scratch copy, which replaces the object once everything has been read. Failures
 * pass through one helper that fills in the reason and yields false.
 */
#include "engine/la/decode/LaMeasReportBlock.h"

#include "engine/foundation/vQDataStream.h"

#include <QCoreApplication>
#include <QtEndian>
#include <cstring>

QString labody::text(const char* t) {
    return QCoreApplication::translate("LaBodyItems", t);
}

bool labody::fail(QString* why, const QString& reason) {
    if (why)
        *why = reason;
    return false;
}

namespace {

using labody::fail;
using labody::text;

// A QString of the stream with its length bounded before anything is
// allocated; a null string reads as empty.
bool readString(vQDataStream& s, QString* out, int maxBytes) {
    qint32 len = 0;
    s.readInt32(len);
    if (s.hasError())
        return false;
    out->clear();
    // The null marker is -1 as a signed number, so it has to be handled before the range check,
    // which would refuse it.
    if (quint32(len) == 0xffffffffu)
        return true;
    // The length counts bytes of two-byte characters: 6 gives three characters, while an odd
    // length cannot be text.
    if (len < 0 || len > maxBytes || (len & 1))
        return false;
    QByteArray b(len, '\0');
    if (!s.readRawFully(b.data(), len))
        return false;
    out->resize(len / 2);
    for (int i = 0; i < len / 2; ++i)
        (*out)[i] = QChar(qFromBigEndian<quint16>(b.constData() + 2 * i));
    return true;
}

// Reads n bytes over in blocks; false when fewer are there.
bool skipBytes(vQDataStream& s, qint64 n) {
    char buf[4096];
    while (n > 0) {
        const int step = int(qMin<qint64>(n, sizeof buf));
        if (!s.readRawFully(buf, step))
            return false;
        n -= step;
    }
    return true;
}

QString cutMessage() {
    return text("The file ends inside the measurement report settings.");
}

} // namespace

LaMeasReportBlock::LaMeasReportBlock() : rows(kRows * kRowSize, '\0') {
    for (int i = 0; i < kRows; ++i)
        descriptions << QStringLiteral(" ");
}

void LaMeasReportBlock::write(vQDataStream& s) const {
    // rowCount can be set from outside; the clamp keeps the write inside kRows rows.
    const int n = qBound(0, rowCount, kRows);
    s.writeInt32(kTag).writeInt32(n);
    s.writeRawData(rows.constData(), n * kRowSize);
    s.writeInt32(n);
    for (int i = 0; i < n; ++i)
        s.writeString(i < descriptions.size() ? descriptions.at(i) : QStringLiteral(" "));
}

bool LaMeasReportBlock::read(vQDataStream& s, QString* why) {
    LaMeasReportBlock next = *this;
    if (!next.readRows(s, why))
        return false;
    // With the other tags no texts follow, so descriptions and rowCount keep the values they had.
    if (next.tag == kTag && !next.readDescriptions(s, why))
        return false;
    *this = next;
    return true;
}

bool LaMeasReportBlock::readRows(vQDataStream& s, QString* why) {
    qint32 t = 0;
    s.readInt32(t);
    if (s.hasError())
        return fail(why, cutMessage());
    // Rows beyond the count read keep their present settings.
    QByteArray newRows = rows;
    if (t == kTagOld || t == kTagRows || t == kTag) {
        qint32 count = 0;
        s.readInt32(count);
        if (s.hasError())
            return fail(why, cutMessage());
        if (count < 0)
            return fail(why, text("The measurement report settings state %1 rows.").arg(count));
        // Rows past those the report holds are read over, so what follows
        // stays aligned.
        const int size = t == kTagOld ? kOldRowSize : kRowSize;
        const int kept = qMin(count, qint32(kRows));
        QByteArray in(kept * size, '\0');
        // The product is formed in 64 bits: a stated count near 2^31 times 136 would overflow an
        // int.
        if (!s.readRawFully(in.data(), in.size()) || !skipBytes(s, qint64(count - kept) * size))
            return fail(why, cutMessage());
        for (int i = 0; i < kept; ++i) {
            char* row = newRows.data() + i * kRowSize;
            if (size == kRowSize) {
                std::memcpy(row, in.constData() + i * size, size_t(kRowSize));
            } else {
                // Of an old 88-byte row the first 84 bytes are taken over; bytes 84 to 135 of the
                // new row stay zero.
                std::memset(row, 0, size_t(kRowSize));
                std::memcpy(row, in.constData() + i * size, size_t(kSettingsSize));
            }
        }
    }
    // No result read from a file is current.
    for (int i = 0; i < kRows; ++i)
        newRows[i * kRowSize + kValidAt] = '\0';
    tag = t;
    rows = newRows;
    return true;
}

bool LaMeasReportBlock::readDescriptions(vQDataStream& s, QString* why) {
    qint32 count = 0;
    s.readInt32(count);
    if (s.hasError())
        return fail(why, cutMessage());
    if (count < 0)
        return fail(why, text("The measurement report settings state %1 descriptions.").arg(count));
    QStringList newTexts = descriptions;
    for (qint32 i = 0; i < count; ++i) {
        QString d;
        if (!readString(s, &d, kMaxDescriptionBytes))
            return fail(why,
                        s.hasError() ? cutMessage() : text("A measurement description is out of range."));
        if (i >= kRows)
            continue; // past the report's rows: read over
        // Entry i must exist before it is assigned, even if the list was shorter than the report.
        while (newTexts.size() <= i)
            newTexts << QStringLiteral(" ");
        newTexts[i] = d;
    }
    for (int i = 0; i < kRows; ++i)
        rows[i * kRowSize + kValidAt] = '\0';
    // The count of texts sets the rows in use: 250 stated gives 200, 12 gives 12.
    rowCount = qMin(count, qint32(kRows));
    descriptions = newTexts;
    return true;
}
