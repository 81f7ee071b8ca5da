// The writer's two roads to a field: cells handed over as texts and cells
// written in place as bytes give the same file, byte for byte.
#include "engine/reports/PAReportWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QStringList>

namespace {

class Cells : public PAExportSource {
public:
    QList<QStringList> rows;
    bool inPlace = false;
    bool concurrent = false;
    bool concurrentReads() const override { return concurrent; }
    int rowCount() const override { return rows.size(); }
    QString title(int c) const override { return QStringLiteral("C%1").arg(c); }
    bool cellText(int r, int c, QString* out) const override {
        if (c >= rows[r].size())
            return false;
        *out = rows[r][c];
        return true;
    }
    int appendRows(PAExportBytes& out, int first, int end, int firstColumn, int columns,
                   const PAReportWriter& w) const override {
        if (!inPlace)
            return -1;
        for (int r = first; r < end; ++r) {
            for (int i = 0; i < columns && firstColumn + i < rows[r].size(); ++i) {
                if (i > 0)
                    out.put(',');
                const int at = w.beginField(out);
                const QByteArray utf8 = rows[r][firstColumn + i].toUtf8();
                out.put(utf8.constData(), utf8.size());
                w.endField(out, at, i, i == 0);
            }
            out.put("\r\n", 2);
        }
        return end - first;
    }
};

QByteArray written(const PAReportWriter& w, const Cells& src, int firstColumn, int columns) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_EQ(w.write(&out, src, 0, src.rowCount(), firstColumn, columns), PAReportWriter::Written);
    return out.data();
}

TEST(PAReportWriterFields, InPlaceFieldsMatchTextFields) {
    const QStringList cells = {
        "plain",
        "",
        "a,b",
        "say \"hi\"",
        "\"x\",y",
        "one\ntwo",
        "cr\rlf",
        "<b>bold</b> text",
        "a < b",
        "Grüße €",
        "ä,\"ö\"",
        "0:00:01.000 +1.5us",
        "nospace",
        QString(40, 'z'),
        QString(12, QChar(0x00E9)) + "abcdef", // 18 characters, 30 bytes
        QString(2000, 'q') + "\"",             // past the first room of a block
        QString(QChar(0)),
    };
    // Every cell in every column, so each is once the first field of a line.
    Cells src;
    for (int shift = 0; shift < cells.size(); ++shift) {
        QStringList row;
        for (int c = 0; c < 4; ++c)
            row << cells[(shift + c) % cells.size()];
        src.rows << row;
    }
    src.rows << QStringList{"short row"};
    for (int n = 0; n < 1500; ++n) // past one block of rows
        src.rows << QStringList{QString::number(n), "x\"y", "z"};
    struct Mode {
        bool csv, split;
        int limit;
    } const modes[] = {{true, false, -1}, {false, false, -1}, {true, true, -1}, {false, true, -1},
                       {true, false, 16}, {false, false, 20}, {true, true, 3}};
    for (const Mode& m : modes) {
        PAReportWriter w;
        w.csv = m.csv;
        w.splitTimestamp = m.split;
        w.limitBytes = m.limit;
        for (int firstColumn : {0, 1}) {
            src.inPlace = false;
            const QByteArray texts = written(w, src, firstColumn, 3);
            src.inPlace = true;
            const QByteArray bytes = written(w, src, firstColumn, 3);
            EXPECT_EQ(bytes, texts) << "csv " << m.csv << " split " << m.split << " limit " << m.limit
                                    << " from column " << firstColumn;
        }
    }
}

// Blocks rendered ahead by several threads go out in order, and Cancel, a
// full disk or a failing device stop the file at a block's end.
TEST(PAReportWriterFields, BlocksRenderedAheadGoOutInOrder) {
    Cells src;
    for (int n = 0; n < 25500; ++n)
        src.rows << QStringList{QString::number(n), QString(n % 50, 'v')};
    PAReportWriter w;
    w.csv = true;
    src.inPlace = true;
    const QByteArray alone = written(w, src, 0, 2);
    src.concurrent = true;
    EXPECT_EQ(written(w, src, 0, 2), alone);
    EXPECT_EQ(w.rowsWritten(), 25500);

    struct Stop {
        const char* name;
        int atCheck; // the check (one before each block of 1000 rows) that stops
        PAReportWriter::Result result;
    } const stops[] = {{"cancel", 7, PAReportWriter::Cancelled},
                       {"disk full", 3, PAReportWriter::DiskFull},
                       {"cancel first", 1, PAReportWriter::Cancelled}};
    for (const Stop& s : stops) {
        // Cancel is read before the free space at each check.
        volatile bool cancel = s.result == PAReportWriter::Cancelled && s.atCheck == 1;
        int checks = 0;
        PAReportWriter c;
        c.csv = true;
        c.abort = &cancel;
        c.freeSpace = [&] {
            ++checks;
            if (s.result == PAReportWriter::Cancelled && checks == s.atCheck - 1)
                cancel = true;
            return s.result == PAReportWriter::DiskFull && checks == s.atCheck ? qint64(1) : qint64(-1);
        };
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_EQ(c.write(&out, src, 0, src.rowCount(), 0, 2), s.result) << s.name;
        const int rows = (s.atCheck - 1) * PAReportWriter::kCheckRows;
        EXPECT_EQ(c.rowsWritten(), rows) << s.name;
        EXPECT_EQ(out.data().count("\r\n"), rows + 1) << s.name;
        EXPECT_TRUE(alone.startsWith(out.data())) << s.name;
    }

    // A device that takes no more after its first bytes.
    class Full : public QBuffer {
    protected:
        qint64 writeData(const char* data, qint64 n) override {
            return size() > 100000 ? -1 : QBuffer::writeData(data, n);
        }
    } full;
    full.open(QIODevice::WriteOnly);
    EXPECT_EQ(w.write(&full, src, 0, src.rowCount(), 0, 2), PAReportWriter::WriteError);
    EXPECT_LT(w.rowsWritten(), 25500);
}

} // namespace
