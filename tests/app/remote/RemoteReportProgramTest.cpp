// The program on the simulated instrument with the SPI scene (cs, sck, mosi,
// miso on channels 0 to 3), driven over its local socket: a customized report
// of channel labels set up, selected and applied by the client; the
// transition and measurement reports saved with their range options and the
// PA report saved whole, split and by range, each file read back with
// python3's csv module and held against the cells a client reads; the status
// answers of these commands in one table.
#include "tests/app/remote/CsvReadBack.h"
#include "tests/app/remote/RemoteProgramKit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

using csvback::difference;
using csvback::readCsv;
using csvback::Table;

struct ReportStatusCase {
    int stage; // 0 no page, 1 LA page before a capture, 2 customized report shown, 3 PA page
    QString command;
    const char* answer; // "result/status"
};

} // namespace

class RemoteReportProgramTest : public RemoteProgramTest {
protected:
    // The report cells that a query family answers, rows [first, last].
    Table cells(const QString& family, int first, int last, int firstColumn) {
        const int columns = number(family + ":COLUMNCOUNT?");
        Table t;
        for (int r = first; r <= last; ++r) {
            QStringList row;
            for (int c = firstColumn; c < columns; ++c)
                row << client.text(QString("%1:DATA? %2 %3").arg(family).arg(r).arg(c));
            t << row;
        }
        return t;
    }
    // The data cells of a saved LA file: the time column dropped when the
    // file has one, so that the values are compared as the report shows them.
    static Table withoutFirstColumn(Table t) {
        for (QStringList& row : t)
            row.removeFirst();
        return t;
    }
    // Waits for an LA save worker: the file is renamed into place whole, and
    // the window reports the end.
    bool waitSaved(const QString& path) {
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(path) && t.elapsed() < 30000)
            QThread::msleep(20);
        if (!QFile::exists(path)) {
            ADD_FAILURE() << path.toStdString() << " not written; "
                          << client.text("*LA:CAPTURE:STATUS?").toStdString();
            return false;
        }
        // The page stays busy until the worker has ended.
        return waitText("*LA:CAPTURE:STATUS?", "Report Save Finished") && waitText("*STB?", "1");
    }
    QString file(const QString& name) const { return dir.path() + "/" + name; }
};

TEST_F(RemoteReportProgramTest, CustomizedReportAndReportSavesFromAClient) {
    launch(1, {}, true, "remote/spi_scene.vcd");
    if (HasFatalFailure())
        return;
    const QString nowhere = dir.path() + "/no/such/folder/";
    const ReportStatusCase cases[] = {
        {0, "*LA:CUSTOMIZEDREPORT:FETCH:PREPARE", "2/1002"},
        {0, "*LA:TRANSITIONREPORT:SAVE t.csv", "2/1002"},
        {0, "*PA:REPORT:SAVE p.csv", "2/1002"},
        {1, "*LA:CUSTOMIZEDREPORT:FETCH:LABELLIST?", "2/1029"},
        {1, "*LA:CUSTOMIZEDREPORT:FETCH:COLUMNLIST? CH-00", "2/1029"},
        {1, "*LA:CUSTOMIZEDREPORT:FETCH:CLEARSELECT", "2/1029"},
        {1, "*LA:CUSTOMIZEDREPORT:FETCH:SELECT CH-00", "2/1029"},
        {1, "*LA:CUSTOMIZEDREPORT:FETCH:APPLY", "2/1029"},
        {1, "*LA:DECODEREPORT:SAVE d.csv", "2/1007"},
        {1, "*LA:CUSTOMIZEDREPORT:SAVE c.csv", "2/1007"},
        {1, "*LA:TRANSITIONREPORT:SAVE t.csv", "2/1018"},
        {1, "*LA:MEASUREMENTREPORT:SAVE m.csv", "2/1019"},
        {1, "*PA:REPORT:SAVE p.csv", "2/1006"},
        {2, "*LA:CUSTOMIZEDREPORT:FETCH:COLUMNLIST?", "2/1015"},
        {2, "*LA:CUSTOMIZEDREPORT:FETCH:COLUMNLIST? CH-00", "2/1033"},
        {2, "*LA:CUSTOMIZEDREPORT:FETCH:COLUMNLIST? NOSUCH", "1/0:"},
        {2, "*LA:CUSTOMIZEDREPORT:FETCH:SELECT", "2/1015"},
        {2, "*LA:CUSTOMIZEDREPORT:FETCH:SELECT :CH-00", "2/1030"},
        {2, "*LA:CUSTOMIZEDREPORT:FETCH:SELECT CH-00:", "2/1030"},
        {2, "*LA:CUSTOMIZEDREPORT:FETCH:SELECT ch-00", "2/1031"},
        {2, "*LA:CUSTOMIZEDREPORT:FETCH:SELECT CH-02", "2/1032"}, // selected before
        {2, "*LA:CUSTOMIZEDREPORT:SAVE", "2/1010"},
        {2, "*LA:DECODEREPORT:SAVE", "2/1010"},
        {2, "*LA:CUSTOMIZEDREPORT:SAVE x.csv -BEGIN CURSORA -END 100", "2/1021"},
        {2, "*LA:DECODEREPORT:SAVE x.csv -BEGIN 3 -END cursorB", "2/1021"},
        {2, "*LA:TRANSITIONREPORT:SAVE t.csv", "2/1018"},
        {2, "*LA:MEASUREMENTREPORT:SAVE m.csv", "2/1019"},
        {3, "*PA:REPORT:SAVE", "2/1010"},
        {3, "*PA:REPORT:SAVE " + nowhere + "p.CSV", "2/2"}, // and the user is told
        // A range that is not the report's writes nothing.
        {3, "*PA:REPORT:SAVE " + file("bad.CSV") + " -SAVERANGE 2 abc 99999999999 -5", "2/1013"},
        {3, "*PA:REPORT:SAVE " + file("bad.CSV") + " -SAVERANGE 0 2000000000", "2/1013"},
        {3, "*LA:DECODEREPORT:SAVE d.csv", "2/1005"},
    };

    auto customized = [&] {
        // The default labels of a page: channels 0 to 3, each a whole label.
        EXPECT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:PREPARE"), "0/0");
        EXPECT_EQ(client.text("*LA:CUSTOMIZEDREPORT:FETCH:LABELLIST?"), "CH-00,CH-01,CH-02,CH-03");
        // A selection ends at its first bad item and keeps the ones before.
        EXPECT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:SELECT CH-03 NOSUCH CH-01"), "2/1031");
        EXPECT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:SELECT CH-03"), "2/1032");
        EXPECT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:CLEARSELECT"), "0/0");
        // mosi by its name, cs by label and column.
        EXPECT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:SELECT CH-02 CH-00:CH-00"), "0/0");
        EXPECT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:APPLY"), "0/0");
        QElapsedTimer t;
        t.start();
        while (number("*LA:CUSTOMIZEDREPORT:COLUMNCOUNT?") != 3 && t.elapsed() < 30000)
            QThread::msleep(50);
    };

    int stage = 0;
    for (const ReportStatusCase& c : cases) {
        while (stage < c.stage) {
            ++stage;
            if (stage == 1) {
                ASSERT_EQ(status("*FILE:ADDPAGE LA"), "0/0");
            } else if (stage == 2) {
                ASSERT_EQ(status("*LA:I_CAPTURE:SAMPLERATE 500M"), "0/0");
                ASSERT_EQ(status("*LA:CAPTURE:START"), "0/0");
                ASSERT_TRUE(waitText("*LA:CAPTURE:STATUS?", {"Capture Finished", "Analysis Finished"}));
                ASSERT_TRUE(waitText("*STB?", "1"));
                customized();
            } else if (stage == 3) {
                ASSERT_EQ(status("*FILE:ADDPAGE PA"), "0/0");
                ASSERT_EQ(status("*PA:CAPTURE:START"), "0/0");
                QElapsedTimer t;
                t.start();
                while (number("*PA:REPORT:ROWCOUNT?") < 8 && t.elapsed() < 30000)
                    QThread::msleep(50);
                ASSERT_EQ(status("*PA:CAPTURE:STOP"), "0/0");
                ASSERT_TRUE(waitText("*STB?", "1"));
            }
        }
        EXPECT_EQ(status(c.command), c.answer) << "stage " << stage << ": " << c.command.toStdString();
    }
    EXPECT_TRUE(waitOutput("box: Save to TXT/CSV file|Failed to open file!")) << output.toStdString();
    EXPECT_FALSE(QFile::exists(nowhere + "p.CSV"));
    EXPECT_FALSE(QFile::exists(file("bad.CSV")));

    // ---- the PA report (the active page) ----
    const int paRows = number("*PA:REPORT:ROWCOUNT?");
    const int paColumns = number("*PA:REPORT:COLUMNCOUNT?");
    ASSERT_GE(paRows, 8);
    const Table paCells = cells("*PA:REPORT", 0, paRows - 1, 0);
    {
        // The command answers once the file is written.
        ASSERT_EQ(status("*PA:REPORT:SAVE " + file("pa.CSV")), "0/0");
        const Table all = readCsv(file("pa.CSV"));
        ASSERT_EQ(all.size(), paRows + 1); // the header line first
        QStringList header = all.first();
        if (header.size() == paColumns + 1 && header.last().isEmpty())
            header.removeLast(); // the header line ends with a comma
        EXPECT_EQ(header.size(), paColumns);
        EXPECT_EQ(difference(all.mid(1), paCells), "");

        ASSERT_EQ(status("*PA:REPORT:SAVE " + file("split.CSV") + " -SAVESPLIT 3"), "0/0");
        Table joined;
        int parts = 0;
        for (; QFile::exists(file(QString("split_%1.CSV").arg(parts))); ++parts) {
            const Table part = readCsv(file(QString("split_%1.CSV").arg(parts)));
            ASSERT_FALSE(part.isEmpty());
            EXPECT_LE(part.size() - 1, 3) << parts;
            joined += part.mid(1);
        }
        EXPECT_EQ(parts, (paRows + 2) / 3);
        EXPECT_EQ(difference(joined, paCells), "");
        EXPECT_FALSE(QFile::exists(file("split.CSV")));

        // Rows 2 to 5 and the columns 1 to 2 (0-based, as the machinery takes them).
        ASSERT_EQ(status("*PA:REPORT:SAVE " + file("range.CSV") + " -SAVERANGE 2 5 1 2"), "0/0");
        const Table range = readCsv(file("range.CSV"));
        ASSERT_EQ(range.size(), 5);
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(range.at(r + 1), paCells.at(r + 2).mid(1, 2)) << r;
        // Rows only: every column.
        ASSERT_EQ(status("*PA:REPORT:SAVE " + file("rows.CSV") + " -saverange 4 6"), "0/0");
        EXPECT_EQ(difference(readCsv(file("rows.CSV")).mid(1), paCells.mid(4, 3)), "");
        // "-SAVESPLIT abc" leaves the mode off: one file, every row.
        ASSERT_EQ(status("*PA:REPORT:SAVE " + file("whole.CSV") + " -SAVESPLIT abc"), "0/0");
        EXPECT_EQ(difference(readCsv(file("whole.CSV")).mid(1), paCells), "");
    }

    // ---- the LA page: the customized report applied ----
    ASSERT_EQ(status("*FILE:SELECTPAGE 0"), "0/0");
    // Channel labels only: the columns in list order, and no rows, as the
    // report's rows come from decoder rows.
    EXPECT_EQ(number("*LA:CUSTOMIZEDREPORT:COLUMNCOUNT?"), 3);
    EXPECT_EQ(client.text("*LA:CUSTOMIZEDREPORT:COLUMNHEADER? 1"), "CH-00");
    EXPECT_EQ(client.text("*LA:CUSTOMIZEDREPORT:COLUMNHEADER? 2"), "CH-02");
    EXPECT_EQ(number("*LA:CUSTOMIZEDREPORT:ROWCOUNT?"), 0);

    // ---- the transition report (a row per sample), saved by ranges ----
    ASSERT_EQ(status("*LA:TRANSITIONREPORT:SELECT -ALL"), "0/0");
    const int rows = number("*LA:TRANSITIONREPORT:ROWCOUNT?");
    ASSERT_GT(rows, 1000);
    const Table shown = cells("*LA:TRANSITIONREPORT", 0, 39, 0);
    // The rows of a saved range: a run of the rows a client reads.
    auto runOf = [&](const Table& saved) {
        const int at = shown.indexOf(saved.value(0));
        EXPECT_GE(at, 0) << saved.value(0).join('|').toStdString();
        EXPECT_EQ(difference(saved.mid(0, shown.size() - at), shown.mid(at, saved.size())), "");
        return at;
    };

    // Rows 0 to 9 with the header line; the header names every column.
    ASSERT_EQ(status("*LA:TRANSITIONREPORT:SAVE " + file("head.CSV") + " -BEGIN 0 -END 9"), "0/0");
    ASSERT_TRUE(waitSaved(file("head.CSV")));
    const Table head = readCsv(file("head.CSV"));
    ASSERT_EQ(head.size(), 11);
    EXPECT_EQ(head.first().size(), shown.first().size());
    EXPECT_EQ(difference(head.mid(1), shown.mid(0, 10)), "");

    // Rows 3 to 6 (the sample before the range carries the value at its
    // start); option words in any case. (This report's writer always puts
    // its header line first.)
    ASSERT_EQ(status("*LA:TRANSITIONREPORT:SAVE " + file("rows.CSV") + " -begin 3 -End 6"), "0/0");
    ASSERT_TRUE(waitSaved(file("rows.CSV")));
    const Table some = readCsv(file("rows.CSV")).mid(1);
    const int first = runOf(some);
    EXPECT_TRUE(first == 2 || first == 3) << first;
    EXPECT_EQ(first + some.size() - 1, 6);

    // No time stamps: one column less.
    ASSERT_EQ(status("*LA:TRANSITIONREPORT:SAVE " + file("nots.CSV") + " -BEGIN 0 -END 20 -NoTs"), "0/0");
    ASSERT_TRUE(waitSaved(file("nots.CSV")));
    const Table nots = readCsv(file("nots.CSV")).mid(1);
    ASSERT_EQ(nots.size(), 21);
    for (int r = 0; r < nots.size(); ++r)
        EXPECT_EQ(nots.at(r), shown.at(r).mid(1)) << r;

    // Between cursors A and B (0 and 500 us): the first part of the report.
    ASSERT_EQ(status("*LA:TRANSITIONREPORT:SAVE " + file("cursors.CSV") + " -BEGIN CURSORA -END CURSORB"),
              "0/0");
    ASSERT_TRUE(waitSaved(file("cursors.CSV")));
    const Table between = readCsv(file("cursors.CSV")).mid(1);
    EXPECT_GT(between.size(), shown.size());
    EXPECT_LT(between.size(), rows);
    EXPECT_EQ(runOf(between), 0);

    // 20 us from row 0, the unit in upper case: a shorter part still.
    ASSERT_EQ(status("*LA:TRANSITIONREPORT:SAVE " + file("span.CSV") + " -BEGIN 0 -DURATION 20US"), "0/0");
    ASSERT_TRUE(waitSaved(file("span.CSV")));
    const Table span = readCsv(file("span.CSV")).mid(1);
    EXPECT_GT(span.size(), 2);
    EXPECT_LT(span.size(), between.size());
    EXPECT_EQ(runOf(span), 0);

    // ---- the measurement report ----
    ASSERT_EQ(status("*LA:MEASUREMENTREPORT:REFRESH"), "0/0");
    const int measRows = number("*LA:MEASUREMENTREPORT:ROWCOUNT?");
    ASSERT_GT(measRows, 0);
    EXPECT_EQ(status("*LA:MEASUREMENTREPORT:SAVE"), "2/1010");
    ASSERT_EQ(status("*LA:MEASUREMENTREPORT:SAVE " + file("meas.CSV") + " -BEGIN 2 -END x"), "0/0");
    ASSERT_TRUE(waitSaved(file("meas.CSV")));
    EXPECT_GE(readCsv(file("meas.CSV")).size(), 2);
    EXPECT_EQ(program.state(), QProcess::Running);
}
