// The text export: CSV fields read back by a CSV reader, split files by part
// count, Cancel and a full disk leave no half file under the final name.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PAReportExport.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PARecordList.h"
#include "subwindow/LaToolBar.h"
#include "app/SXAMainWindow.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/windows/pa/PAWindowKit.h"
#include "tests/app/remote/CsvReadBack.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// RFC 4180 reader; a field in the spreadsheet form ="..." is unwrapped as a
// spreadsheet does.
QList<QStringList> readCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    // quoted is true between the quotes of a field; wasQuoted remembers until the field ends that
    // it began with one, so that its text is not unwrapped a second time.
    bool quoted = false, wasQuoted = false;
    auto endField = [&] {
        // For ="00123", eight characters long, mid(2, 5) leaves 00123. The size test keeps a lone
        // =" out, whose single quote would count as both opening and closing.
        if (!wasQuoted && field.startsWith("=\"") && field.endsWith('"') && field.size() >= 3)
            field = field.mid(2, field.size() - 3).replace("\"\"", "\"");
        row << field;
        field.clear();
        wasQuoted = false;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote stands for one, and skipping its second half keeps it from closing
            // the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && field.isEmpty()) {
            quoted = wasQuoted = true;
        } else if (c == '"' && field.startsWith('=')) {
            // Quotes are kept as they stand here, doubled ones included; endField takes off the
            // outer pair and halves the rest. The size test leaves the empty form ="" to be read
            // one quote at a time.
            field += c; // inside the ="..." form
            if (i + 1 < text.size() && text[i + 1] == '"' && field.size() > 2) {
                field += '"';
                ++i;
            }
        } else if (c == ',') {
            // Also ends a field in the ="..." form, which is why the writer has to use plain
            // quotes for a cell with a comma.
            endField();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Only CR LF outside quotes ends a row; a single line feed is taken as part of the
            // field.
            endField();
            rows << row;
            row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Text after the last CR LF is dropped, so an output without a final line end would come back
    // one row short.
    return rows;
}

class TableSource : public PAExportSource {
public:
    QStringList titles;
    QList<QStringList> cells;
    int rowCount() const override { return cells.size(); }
    QString title(int c) const override { return titles.value(c); }
    bool cellText(int r, int c, QString* out) const override {
        // A row may be shorter than the titles; its absent cells are reported as such and not as
        // empty text.
        if (c >= cells[r].size())
            return false;
        *out = cells[r][c];
        return true;
    }
};

TEST(PAReportExportText, CsvCellsReadBackWhole) {
    // A cell with a comma or a line break is put in plain quotes, the others in the ="..." form,
    // which makes a spreadsheet keep 00123 as text. A null written skips that check and leaves
    // only the reading back.
    struct Case {
        const char* name;
        QString cell;
        const char* written; // the field as the file holds it
    } const cases[] = {
        {"plain", "abc", "=\"abc\""},
        {"leading zeros", "00123", "=\"00123\""},
        {"comma", "a,b", "\"a,b\""},
        {"quote", "say \"hi\"", "=\"say \"\"hi\"\"\""},
        {"quote and comma", "\"x\",y", "\"\"\"x\"\",y\""},
        {"line break", "one\ntwo", "\"one\ntwo\""},
        {"empty", "", "=\"\""},
        {"long", QString(300000, 'x'), nullptr}, // longer than any fixed buffer
    };
    TableSource src;
    src.titles = QStringList{"Time", "Data"};
    for (const Case& c : cases)
        src.cells << QStringList{"t", c.cell};
    PAReportWriter w;
    w.csv = true;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_EQ(w.write(&out, src, 0, src.rowCount(), 0, 2), PAReportWriter::Written);
    const QString text = QString::fromUtf8(out.data());
    EXPECT_TRUE(text.startsWith("Time,Data\r\n"));
    const QList<QStringList> rows = readCsv(text);
    // One row more than the cases, for the titles; hence the i + 1 below.
    ASSERT_EQ(rows.size(), int(std::size(cases)) + 1);
    // Python's csv finds the header's field count in every row.
    QTemporaryDir dir;
    // The second reader takes a file name, so the bytes must be on disk and the file closed before
    // it runs.
    QFile file(dir.filePath("r.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(out.data());
    file.close();
    const csvback::Table back = csvback::readCsv(file.fileName());
    ASSERT_EQ(back.size(), rows.size());
    for (const QStringList& row : back)
        EXPECT_EQ(row.size(), 2) << qPrintable(row.join('|').left(80));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(rows[i + 1].value(1), cases[i].cell) << cases[i].name;
        if (cases[i].written)
            EXPECT_EQ(w.field(cases[i].cell, 1, false), QString(cases[i].written)) << cases[i].name;
    }
    // TXT: cells as they are; markup on its own line behind the earlier columns' commas.
    PAReportWriter txt;
    EXPECT_EQ(txt.field("a,b", 1, false), "a,b");
    // Column 3 has three columns before it, hence the three commas that bring the next cell back
    // to its place.
    EXPECT_EQ(txt.field("<b>bold</b>", 3, false), "\r\nbold\r\n,,,");
    txt.limitBytes = 16;
    EXPECT_EQ(txt.field(QString(40, 'z'), 0, false), QString(16, 'z'));
    txt.limitBytes = -1;
    // The space between the time and the delta becomes a comma, which makes two columns of the one
    // cell.
    txt.splitTimestamp = true;
    EXPECT_EQ(txt.field("0:00:01.000 +1.5us", 0, true), "0:00:01.000,+1.5us");
}

class PAReportExportTest : public pawindowkit::I2CPageFixture {
protected:
    void SetUp() override {
        I2CPageFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function; without this test the
        // lines below would go on with a window that may not be there.
        if (HasFatalFailure())
            return;
        fill(100);
        QObject::connect(w, &PASubWindow::sig_ShowWarning,
                         [this](QString& title, QString& text) { warnings << title + ": " + text; });
    }
    void fill(int n) {
        PADataModel* m = w->reportModel(0);
        {
            // Held over the clearing and the appending together, so that no other holder of the
            // mutex finds a half-filled list. It is released before the tables are refreshed.
            QMutexLocker lock(m->mutex());
            m->recordList()->clear();
            for (int i = 0; i < n; ++i) {
                PAReportRecord r;
                r.timestamp = quint64(i) * 1000000;
                r.kind = PAReportRecord::kKindInfo;
                r.cells.setText(0, QString("row %1").arg(i));
                m->recordList()->append(&r);
            }
        }
        w->modelsPart()->refreshTables();
    }
    static int lines(const QString& path) {
        // Counts line ends, so the title line is included. A file that cannot be opened gives -1,
        // distinct from 0 for an empty one.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count("\r\n") : -1;
    }
    // Reads the row count at the time of the call, so it has to come after fill.
    cPASaveCSVDat settings(const QString& name) {
        cPASaveCSVDat d;
        d.strFileName = name;
        d.iTotalLines = w->reportModel(0)->rowCount();
        d.fCsv = 1;
        return d;
    }
    QStringList warnings;
};

TEST_F(PAReportExportTest, SplitExportWritesEachPartWithItsHeader) {
    ASSERT_EQ(w->reportModel(0)->rowCount(), 100);
    const QString folder = tmp.path() + "/run.1";
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        int per;
        // The empty list for 7 has its numbers worked out below: (100 + 6) / 7 = 15 parts, of
        // which 14 hold 7 rows and the last 100 - 7 * 14 = 2.
        QList<int> rows;
    } const cases[] = {{30, {30, 30, 30, 10}}, {50, {50, 50}}, {100, {100}}, {7, {}}};
    for (const Case& c : cases) {
        cPASaveCSVDat d = settings(folder + QString("/rep%1.csv").arg(c.per));
        d.fSaveSplit = 1;
        d.iSplitLines = c.per;
        EXPECT_EQ(w->reportExportPart()->exportReportFiles(d), 0);
        const int parts = (100 + c.per - 1) / c.per;
        for (int k = 0; k < parts; ++k) {
            const int expected = c.rows.isEmpty() ? (k + 1 < parts ? 7 : 100 - 7 * (parts - 1)) : c.rows[k];
            EXPECT_EQ(lines(splitFileName(d, k)), expected + 1) << c.per << " part " << k;
        }
        // The name after the last part must stay free: 100 rows at 50 a file may not leave an
        // empty third one.
        EXPECT_FALSE(QFile::exists(splitFileName(d, parts))) << c.per;
    }
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4 + 2 + 1 + 15); // nothing else, no temporaries

    // A row range and a column range.
    cPASaveCSVDat r = settings(tmp.path() + "/range.csv");
    r.fSaveRange = r.fRowSelect = 1;
    // Both ends belong to the range, so 10 to 19 is ten rows, and the title line makes 11.
    r.iRangeFrom = 10;
    r.iRangeTo = 19;
    EXPECT_EQ(w->reportExportPart()->exportReportFiles(r), 0);
    EXPECT_EQ(lines(r.strFileName), 11);
}

TEST_F(PAReportExportTest, CancelAndFullDiskLeaveNoHalfFile) {
    fill(5000);
    const QString name = tmp.path() + "/big.csv";
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older export\r\n");
    }
    // Cancel while rows 1000.. are written.
    int checks = 0;
    // The export asks for the free space while it runs, which lets the test step in at a known
    // point: the second question sets the abort flag. The answer of 2^40 bytes keeps a full disk
    // from being the cause.
    w->reportExportPart()->exportFreeSpaceProbe = [&](const QString&) {
        if (++checks == 2)
            w->fileAbort = true;
        return qint64(1) << 40;
    };
    cPASaveCSVDat d = settings(name);
    d.fSaveSplit = 1;
    // 5000 rows make two parts, and the Cancel falls in the first.
    d.iSplitLines = 2500;
    EXPECT_EQ(w->reportExportPart()->exportReportFiles(d), 1);
    EXPECT_FALSE(QFile::exists(splitFileName(d, 0)));
    EXPECT_FALSE(QFile::exists(splitFileName(d, 1))); // Cancel ends the whole export
    EXPECT_TRUE(warnings.isEmpty());

    // A full disk is a failure with a warning, and the older file stays.
    w->reportExportPart()->exportFreeSpaceProbe = [](const QString&) { return qint64(5) << 20; };
    // Returns 1 as for Cancel; the one warning is what tells the two apart.
    EXPECT_EQ(w->reportExportPart()->exportReportFiles(settings(name)), 1);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("Save to TXT/CSV file: ")) << warnings[0].toStdString();
    QFile kept(name);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "older export\r\n");
    // The pattern would also match a part or a temporary file whose name starts with "big".
    EXPECT_EQ(QDir(tmp.path()).entryList({"big*"}, QDir::Files), QStringList{"big.csv"});

    // With room again the export replaces it whole.
    w->reportExportPart()->exportFreeSpaceProbe = [](const QString&) { return qint64(-1); };
    EXPECT_EQ(w->reportExportPart()->exportReportFiles(settings(name)), 0);
    EXPECT_EQ(lines(name), 5001);
}

} // namespace

// The Capture tab's "Save to text" runs the report save, and writes the
// bytes that the remote save (the window's report export with the same
// settings) writes.
TEST_F(PAReportExportTest, ToolBarSaveToTextWritesTheRemoteSavesBytes) {
    // Static, so that the lambda below can use it without a capture.
    static QString target;
    target = tmp.path() + "/tool.CSV";
    // Stands in for the save dialog: it fills in the name and returns true, as if OK had been
    // pressed.
    setRecordListSaveDialogRunner([](cPASaveCSVDat& d, QWidget*) {
        d.strFileName = target;
        return true;
    });
    auto* button = w->toolBar->findChild<QToolButton*>("bnPaSaveCSV");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    // Taken out again at once, because the runner is set for the program and not for this window.
    setRecordListSaveDialogRunner(nullptr);
    QFile tool(target);
    ASSERT_TRUE(tool.open(QIODevice::ReadOnly));
    const QByteArray written = tool.readAll();
    EXPECT_EQ(written.count("\r\n"), 101) << "the title line and every record";

    // Copied after the button's save, so it holds the window's settings of that moment; only the
    // file name is changed.
    cPASaveCSVDat remote = w->reportExportPart()->reportSettings;
    remote.strFileName = tmp.path() + "/remote.CSV";
    EXPECT_EQ(w->reportExportPart()->runReportExport(remote), 0);
    QFile again(remote.strFileName);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), written);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
