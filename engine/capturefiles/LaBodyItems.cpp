/*
 * Saves and restores three settings blocks one after another on a single stream. No marker
 * separates them, so write and read must keep the same order and field sizes. The cursor and
 * customised report blocks are read into locals and assigned only once the whole block is in, so a
 * corrupt one leaves its object unchanged. LaBodyItems::read chooses the blocks by the body's
 * date-version and accepts a stream that ends between them.
 */
#include "engine/capturefiles/LaBodyItems.h"

#include "engine/foundation/vQDataStream.h"

#include <cstring>

namespace {

using labody::fail;
using labody::text;

bool readFully(vQDataStream& s, char* out, int n) {
    return s.readRawFully(out, n);
}

constexpr qint32 kDefaultPair[3][2] = {{0, 1}, {1, 2}, {2, 3}};

} // namespace

// ---- cursor measurement ----

LaCursorMeasBlock::LaCursorMeasBlock() {
    for (int i = 0; i < kPairs; ++i) {
        // Row 0 gets cursors 0 and 1, row 1 gets 1 and 2, and every later row repeats 2 and 3.
        pairs[i][0] = kDefaultPair[qMin(i, 2)][0];
        pairs[i][1] = kDefaultPair[qMin(i, 2)][1];
    }
}

void LaCursorMeasBlock::write(vQDataStream& s) const {
    s.writeInt32(view).writeInt32(kPairs);
    for (const auto& p : pairs)
        s.writeInt32(p[0]).writeInt32(p[1]);
}

bool LaCursorMeasBlock::read(vQDataStream& s, QString* why) {
    const QString cut = text("The file ends inside the cursor measurement settings.");
    qint32 v = 0, count = 0;
    s.readInt32(v).readInt32(count);
    if (s.hasError())
        return fail(why, cut);
    if (count < 0)
        return fail(why, text("The cursor measurement settings state %1 pairs.").arg(count));
    qint32 got[kPairs][2];
    // Pairs past the tenth are still read, to move the stream on to the next block. A count larger
    // than the data ends at the first failed read.
    for (qint32 i = 0; i < count; ++i) {
        qint32 a = 0, b = 0;
        s.readInt32(a).readInt32(b);
        if (s.hasError())
            return fail(why, cut);
        if (i < kPairs) {
            // The unsigned cast catches negative indexes too: -1 becomes 4294967295 and, like 26,
            // is replaced by 0.
            got[i][0] = quint32(a) < quint32(kCursors) ? a : 0;
            got[i][1] = quint32(b) < quint32(kCursors) ? b : 0;
        }
    }
    view = v;
    storedPairs = qMin(count, qint32(kPairs));
    for (int i = 0; i < storedPairs; ++i) {
        pairs[i][0] = got[i][0];
        pairs[i][1] = got[i][1];
    }
    return true;
}

// ---- customised report ----

void LaCustomReportBlock::write(vQDataStream& s) const {
    s.writeInt32(columns.size()).writeInt32(kColumnSize);
    for (const QByteArray& c : columns) {
        QByteArray rec = c.left(kColumnSize);
        rec.append(QByteArray(kColumnSize - rec.size(), '\0'));
        s.writeRawData(rec.constData(), kColumnSize);
    }
    s.writeInt32(savedWidths.size());
    for (qint32 w : savedWidths)
        s.writeInt32(w);
}

bool LaCustomReportBlock::read(vQDataStream& s, qint64 dateVersion, QString* why) {
    const QString cut = text("The file ends inside the customised report settings.");
    qint32 count = 0, size = 0;
    s.readInt32(count).readInt32(size);
    if (s.hasError())
        return fail(why, cut);
    if (count < 0 || count > kMaxColumns)
        return fail(why, text("The customised report settings state %1 columns.").arg(count));
    if (size < 0 || size > kMaxRecordSize)
        return fail(why, text("The customised report settings state columns of %1 bytes.").arg(size));
    QVector<QByteArray> newColumns;
    QByteArray rec(size, '\0');
    for (qint32 i = 0; i < count; ++i) {
        // All size bytes are consumed even when fewer are kept, so the next record starts in the
        // right place. Records of 128 bytes lose their last 32, and records of 64 gain 32 zeros.
        if (!readFully(s, rec.data(), size))
            return fail(why, cut);
        QByteArray c = rec.left(kColumnSize);
        c.append(QByteArray(kColumnSize - c.size(), '\0'));
        newColumns << c;
    }
    // Starts from the present widths, so a body too old to hold any leaves them in place.
    QList<qint32> newWidths = savedWidths;
    if (dateVersion >= kWidthsSince) {
        qint32 n = 0;
        s.readInt32(n);
        if (s.hasError())
            return fail(why, cut);
        if (n < 0 || n > kMaxWidths)
            return fail(why, text("The customised report settings state %1 column widths.").arg(n));
        newWidths.clear();
        for (qint32 i = 0; i < n; ++i) {
            qint32 w = 0;
            s.readInt32(w);
            if (s.hasError())
                return fail(why, cut);
            newWidths << w;
        }
    }
    columns = newColumns;
    savedWidths = newWidths;
    return true;
}

// ---- the three together ----

void LaBodyItems::write(vQDataStream& s) const {
    // All items go out whatever the version, so read takes everything back only for a date-version
    // of 20181225 or later.
    cursorMeas.write(s);
    measReport.write(s);
    customReport.write(s);
}

bool LaBodyItems::read(vQDataStream& s, qint64 dateVersion, QString* why) {
    if (s.atEnd())
        return true;
    if (!cursorMeas.read(s, why))
        return false;
    if (dateVersion > 20160418 && !s.atEnd() && !measReport.read(s, why))
        return false;
    // A failure here returns false with the cursor measurement already replaced.
    if (dateVersion > 20180408 && !s.atEnd() && !customReport.read(s, dateVersion, why))
        return false;
    return true;
}
