/*
 * Renders list rows as delimited text and streams them to a device, header line first. write()
 * cuts the rows into blocks, renderRows() fills each one, through the source's own appendRows() or
 * else cell by cell through appendField(), and finished blocks go out in row order. With several
 * threads, workers and the writing thread share a ring of slots guarded by one mutex. field()
 * defines how a cell is framed; appendField() and endFieldChecked() are faster paths to the same
 * result and hand markup, split timestamps and over-long text back to it.
 */
#include "engine/foundation/SharedProgress.h"
#include "engine/reports/PAReportWriter.h"

#include "engine/foundation/CpuCount.h"

#include <QIODevice>
#include <QXmlStreamReader>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// The result tells only of a comma; the outer quotes are left to the caller. A text of a"b becomes
// a""b and gives false.
bool csvQuote(QString& text) {
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return text.contains(QLatin1Char(','));
}

QString plainTextOf(const QString& text) {
    if (!text.contains(QLatin1Char('<')))
        return text;
    // The added root element lets loose text and sibling tags parse as one document. Text that is
    // not well formed comes back unchanged, tags included.
    QXmlStreamReader xml(QStringLiteral("<r>") + text + QStringLiteral("</r>"));
    QString plain;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::Characters)
            plain += xml.text();
    }
    if (xml.hasError() || plain.isEmpty())
        return text;
    return plain;
}

QString PAReportWriter::field(QString text, int prior, bool first) const {
    // The limit applies before markup is removed, so a cut between an opening tag and its closing
    // tag makes the parse fail and the cut text keeps its markup.
    if (limitBytes >= 0 && text.size() > limitBytes)
        text.truncate(limitBytes);
    const QString plain = plainTextOf(text);
    if (plain.size() != text.size())
        text = QStringLiteral("\r\n") + plain + QStringLiteral("\r\n") + QString(prior, QLatin1Char(','));
    // This returns before any CSV framing: "0:01.5 20" becomes the two bare fields 0:01.5,20.
    // Without a space the second field is left empty, so the columns after it stay in place.
    if (splitTimestamp && first && !text.isEmpty()) {
        const int sp = text.indexOf(QLatin1Char(' '));
        return sp < 0 ? text + QLatin1Char(',') : text.left(sp) + QLatin1Char(',') + text.mid(sp + 1);
    }
    if (!csv)
        return text;
    const bool comma = csvQuote(text);
    // A line break inside the "=" form would end the record for a CSV
    // reader, so such a cell is framed like one with a comma.
    if (comma || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return QLatin1Char('"') + text + QLatin1Char('"');
    return QStringLiteral("=\"") + text + QLatin1Char('"');
}

void PAReportWriter::appendField(QByteArray& out, const QString& cell, int prior, bool first) const {
    if ((limitBytes >= 0 && cell.size() > limitBytes) || (splitTimestamp && first) ||
        cell.contains(QLatin1Char('<'))) {
        out += field(cell, prior, first).toUtf8();
        return;
    }
    // The common cell: one pass to learn what it holds, then its bytes.
    const QChar* p = cell.constData();
    const int n = cell.size();
    bool ascii = true, comma = false, lineBreak = false;
    for (int i = 0; i < n; ++i) {
        const ushort u = p[i].unicode();
        if (u >= 128)
            ascii = false;
        else if (u == ',')
            comma = true;
        else if (u == '\n' || u == '\r')
            lineBreak = true;
    }
    if (csv)
        out += comma || lineBreak ? "\"" : "=\"";
    if (ascii) {
        for (int i = 0; i < n; ++i) {
            const char c = char(p[i].unicode());
            if (csv && c == '"')
                out += '"';
            out += c;
        }
    } else {
        QByteArray bytes = cell.toUtf8();
        // Doubling after the encoding is sound because the quote byte cannot occur inside a
        // multi-byte UTF-8 sequence.
        if (csv)
            bytes.replace('"', QByteArray("\"\""));
        out += bytes;
    }
    if (csv)
        out += '"';
}

void PAReportWriter::endFieldChecked(PAExportBytes& out, int at, int prior, bool first) const {
    const int lead = csv ? 2 : 0;
    const char* text = out.data() + at + lead;
    const int n = out.size() - at - lead;
    // Bit 1 non-ASCII, 2 comma, 4 line break, 8 quote, 16 markup.
    static const struct Classes {
        uchar c[256] = {};
        Classes() {
            for (int k = 128; k < 256; ++k)
                c[k] = 1;
            c[uchar(',')] = 2;
            c[uchar('\n')] = c[uchar('\r')] = 4;
            c[uchar('"')] = 8;
            c[uchar('<')] = 16;
        }
    } classes;
    uint seen = 0;
    for (int i = 0; i < n; ++i)
        seen |= classes.c[uchar(text[i])];
    // Bytes are at least as many as characters, so a cell within the limit
    // in bytes is within it in characters.
    if ((seen & 16) || (splitTimestamp && first) || (limitBytes >= 0 && n > limitBytes)) {
        // The cell is copied out before the buffer is rewound to its start. The rewind also drops
        // the lead from beginField(), since field() adds its own framing.
        const QString cell = QString::fromUtf8(text, n);
        out.truncate(at);
        const QByteArray f = field(cell, prior, first).toUtf8();
        out.put(f.constData(), f.size());
        return;
    }
    if (!csv)
        return;
    if (seen & 8) {
        int quotes = 0;
        for (int i = 0; i < n; ++i)
            quotes += text[i] == '"';
        // Quotes are doubled in place from the back, so no byte is overwritten before it is read:
        // a"b grows from 3 bytes to 4. room() may move the buffer, so the other pointers are taken
        // after it.
        char* p = out.room(quotes) + quotes; // the text's new end
        const char* s = out.data() + out.size();
        const char* begin = out.data() + at + lead;
        out.setEnd(p);
        while (s > begin) {
            const char c = *--s;
            *--p = c;
            if (c == '"')
                *--p = '"';
        }
    }
    char* head = out.data() + at;
    if (seen & 6) {
        // "text" instead of ="text": a line break inside the "=" form would
        // end the record for a CSV reader.
        std::memmove(head + 1, head + 2, size_t(out.size() - at - 2));
        head[0] = '"';
        out.truncate(out.size() - 1);
    }
    out.put('"');
}

int PAExportSource::appendRows(PAExportBytes&, int, int, int, int, const PAReportWriter&) const {
    return -1;
}

void PAExportBytes::reserveMore(int n) {
    // Resized rather than reserved, because bytes are written through the raw pointer and must lie
    // within the array's size. Pointers taken from data() or room() before this call may be stale
    // afterwards.
    m_a.resize(qMax(qMax(m_a.size() * 2, m_a.capacity()), m_size + n + 4096));
    m_base = m_a.data();
}

void PAReportWriter::renderRows(QByteArray& out, const PAExportSource& source, int first, int end,
                                int firstColumn, int columns, int* written) const {
    {
        // The inner scope matters: the buffer's destructor cuts the array to its used length,
        // which must happen before the fallback below appends to it.
        PAExportBytes bytes(out);
        const int n = source.appendRows(bytes, first, end, firstColumn, columns, *this);
        if (n >= 0) {
            *written = n;
            return;
        }
    }
    QString cell;
    int n = 0;
    for (int r = first; r < end; ++r) {
        for (int i = 0; i < columns; ++i) {
            if (!source.cellText(r, firstColumn + i, &cell))
                break;
            if (i > 0)
                out += ',';
            appendField(out, cell, i, i == 0);
        }
        // A row cut short by a missing cell still gets its line end and is counted.
        out += "\r\n";
        ++n;
    }
    *written = n;
}

PAReportWriter::Result PAReportWriter::write(QIODevice* out, const PAExportSource& source, int firstRow,
                                             int rows, int firstColumn, int columns) const {
    m_rows = 0;
    const int available = source.rowCount();
    if (available <= 0)
        return NoRows;
    // With 100 rows available, firstRow 90 and rows 50 give 10; a start past the end gives 0, and
    // only the header is written.
    rows = qBound(0, qMin(rows, available - firstRow), available);
    // No separator after the last title: the rows have none, and a CSV
    // reader would count one field more in the header.
    QString line;
    for (int i = 0; i < columns; ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        if (i == 0 && splitTimestamp)
            line += QStringLiteral("Timestamp (h:m:s.ms.us.ns),Duration");
        else
            line += source.title(firstColumn + i);
    }
    line += QLatin1String("\r\n");
    const QByteArray header = line.toUtf8();
    if (out->write(header) != header.size())
        return WriteError;

    // Rows go in blocks of 1000, the checks before each, in order. A source
    // that may be read from several threads has its blocks rendered ahead by
    // workers into a ring of slots while this thread writes.
    const int threads = source.concurrentReads() ? qMax(1, usableCpuCount()) : 1;
    const int blocks = (rows + kCheckRows - 1) / kCheckRows;
    const double step = rows > 0 ? 10000.0 / rows : 0;
    struct Slot {
        QByteArray text;
        int written = 0;
        int state = 0; // 0 free, 1 being rendered, 2 ready
    };
    const int ring = threads > 1 && blocks > 1 ? threads * 4 : 1;
    std::vector<Slot> pending(static_cast<size_t>(ring));
    auto render = [&](int k, Slot& slot) {
        const int b0 = k * kCheckRows;
        const int b1 = qMin(rows, b0 + kCheckRows);
        slot.text.reserve((b1 - b0) * 64);
        // The slot is reused for later blocks; emptying it this way keeps the reserved memory.
        slot.text.resize(0);
        renderRows(slot.text, source, firstRow + b0, firstRow + b1, firstColumn, columns, &slot.written);
    };
    // Guards next, stop and the slot states. A slot's text and count are used without it: they
    // belong to the worker in state 1 and to the writing thread in state 2.
    std::mutex lock;
    std::condition_variable ready, freed; // a block rendered; a slot written out
    int next = 0;
    bool stop = false;
    std::vector<std::thread> pool;
    auto worker = [&] {
        for (;;) {
            int k;
            {
                std::unique_lock<std::mutex> hold(lock);
                // Blocks are claimed in order, and a claim waits until its slot is free. With a
                // ring of 16, block 16 needs slot 0 and so waits until block 0 is written, which
                // bounds the memory used.
                freed.wait(hold,
                           [&] { return stop || next >= blocks || pending[size_t(next % ring)].state == 0; });
                if (stop || next >= blocks)
                    return;
                k = next++;
                pending[size_t(k % ring)].state = 1;
            }
            Slot& slot = pending[size_t(k % ring)];
            render(k, slot);
            {
                std::lock_guard<std::mutex> hold(lock);
                slot.state = 2;
            }
            ready.notify_one();
        }
    };
    if (ring > 1)
        for (int t = 0; t < qMin(threads, blocks); ++t)
            pool.emplace_back(worker);
    // Every return after the workers start must pass through here: they use this function's
    // locals, and destroying a joinable std::thread ends the program.
    auto finish = [&](Result r) {
        {
            std::lock_guard<std::mutex> hold(lock);
            stop = true;
        }
        freed.notify_all();
        for (std::thread& t : pool)
            t.join();
        return r;
    };
    for (int k = 0; k < blocks; ++k) {
        Slot& slot = pending[size_t(k % ring)];
        if (ring > 1) {
            std::unique_lock<std::mutex> hold(lock);
            ready.wait(hold, [&] { return slot.state == 2; });
        } else {
            render(k, slot);
        }
        if (stopRequested(abort))
            return finish(Cancelled);
        if (freeSpace) {
            const qint64 free = freeSpace();
            if (free >= 0 && free < kMinFreeBytes)
                return finish(DiskFull);
        }
        // Reported before the block is written, so 2000 rows give 0 and 0, then 1000 and 5000; the
        // last call after the loop gives 2000 and 10000.
        if (progress)
            progress(m_rows, int(step * m_rows));
        if (out->write(slot.text) != slot.text.size())
            return finish(WriteError);
        m_rows += slot.written;
        if (ring > 1) {
            {
                std::lock_guard<std::mutex> hold(lock);
                // Freed only after the text is written and the count added, since a worker may
                // refill the slot at once.
                slot.state = 0;
            }
            freed.notify_one();
        }
    }
    finish(Written);
    if (progress)
        progress(rows, 10000);
    return Written;
}
