// The customized report set up by remote commands over a page with an I2C
// decoder row (which no command can add, so the page is the program's own,
// in this process): the decoder's columns listed and selected beside a
// channel, the report applied and read, and the decode and customized
// reports saved by rows and read back with python3's csv module.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/waveform/ChInfo.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "engine/remote/RemoteCommandTable.h"
#include "engine/remote/VqVISA.h"
#include "engine/remote/VqVISAPrivate.h"
#include "app/ProgramStartup.h"
#include "app/SXAMainWindow.h"
#include "engine/core/DeviceManager.h"
#include "tests/common/TestSupport.h"
#include "tests/app/remote/InProcessRemoteKit.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/app/remote/CsvReadBack.h"

#include <QCoreApplication>

namespace {

using csvback::difference;
using csvback::readCsv;
using csvback::Table;
using csvback::withoutLineEndCommas;

class RemoteCustomReportTest : public InProcessRemoteFixture {
protected:
    void SetUp() override {
        startMainWindow();
        if (HasFatalFailure())
            return;
        main->show();
    }
    int number(const QString& command) {
        const QString a = run(command);
        return a.startsWith("1/0:") ? a.mid(4).toInt() : -1;
    }
    Table cells(const QString& family, int first, int last, int firstColumn) {
        const int columns = number(family + ":COLUMNCOUNT?");
        Table t;
        for (int r = first; r <= last; ++r) {
            QStringList row;
            for (int c = firstColumn; c < columns; ++c)
                row << text(QString("%1:DATA? %2 %3").arg(family).arg(r).arg(c));
            t << row;
        }
        return t;
    }
    // Runs an LA save command and waits for its worker's end.
    bool save(LaSubWindow* w, const QString& command) {
        const QString answer = run(command);
        EXPECT_EQ(answer, "0/0") << command.toStdString();
        const bool ended =
            sxatest::waitFor([w] { return w->lastReportSaveResult() >= 0 && !w->isBusy(); }, 60000);
        EXPECT_EQ(w->lastReportSaveResult(), 1)
            << command.toStdString() << " ended " << ended << " status " << w->lastReportSaveStatus();
        return answer == "0/0" && w->lastReportSaveResult() == 1;
    }
};

} // namespace

TEST_F(RemoteCustomReportTest, DecoderColumnsAreSelectedAppliedAndSaved) {
    ASSERT_EQ(run("*FILE:ADDPAGE LA"), "0/0");
    auto* w = qobject_cast<LaSubWindow*>(main->subWindowAt(0));
    ASSERT_TRUE(w);
    const int row = latk::addI2cRow(*w->waveform);
    ASSERT_GE(row, 0);
    const QString i2c = labelName(w->waveform->labelTable().row(row));
    ASSERT_EQ(run("*LA:I_CAPTURE:SAMPLERATE 500M"), "0/0");
    ASSERT_EQ(run("*LA:CAPTURE:START"), "0/0");
    ASSERT_TRUE(sxatest::waitFor(
        [&] { return text("*LA:CAPTURE:STATUS?") == "Analysis Finished" && text("*STB?") == "1"; }, 60000))
        << text("*LA:CAPTURE:STATUS?").toStdString();

    EXPECT_EQ(run("*LA:CUSTOMIZEDREPORT:FETCH:PREPARE"), "0/0");
    EXPECT_EQ(text("*LA:CUSTOMIZEDREPORT:FETCH:LABELLIST?"), "CH-00,CH-01,CH-02,CH-03," + i2c);
    const QStringList columns = text("*LA:CUSTOMIZEDREPORT:FETCH:COLUMNLIST? " + i2c).split(',');
    ASSERT_TRUE(columns.contains("D0")) << columns.join('|').toStdString();
    EXPECT_EQ(run("*LA:CUSTOMIZEDREPORT:FETCH:COLUMNLIST? CH-01"), "2/1033");
    EXPECT_EQ(run("*LA:CUSTOMIZEDREPORT:FETCH:SELECT " + i2c.toLower() + ":D0"), "2/1031");
    // The decoder's D0 column, then the data line, then the label alone: its
    // first column.
    EXPECT_EQ(run("*LA:CUSTOMIZEDREPORT:FETCH:SELECT " + i2c + ":D0 CH-01 " + i2c), "0/0");
    EXPECT_EQ(run("*LA:CUSTOMIZEDREPORT:FETCH:SELECT " + i2c + ":D0"), "2/1032");
    ASSERT_EQ(run("*LA:CUSTOMIZEDREPORT:FETCH:APPLY"), "0/0");
    // The I2C decode report shows until the customized report is built.
    ASSERT_TRUE(sxatest::waitFor(
        [&] {
            return number("*LA:CUSTOMIZEDREPORT:COLUMNCOUNT?") == 4 &&
                   number("*LA:CUSTOMIZEDREPORT:ROWCOUNT?") > 3;
        },
        60000))
        << number("*LA:CUSTOMIZEDREPORT:COLUMNCOUNT?");
    // Applying keeps the prepared list and its selection.
    EXPECT_EQ(run("*LA:CUSTOMIZEDREPORT:FETCH:SELECT CH-01"), "2/1032");

    // The columns in list order: the channel (its label comes first), the
    // decoder's first column and D0.
    const int rows = number("*LA:CUSTOMIZEDREPORT:ROWCOUNT?");
    RecordProperty("customized_rows", rows);
    ASSERT_EQ(number("*LA:CUSTOMIZEDREPORT:COLUMNCOUNT?"), 4);
    QStringList headers;
    for (int c = 1; c < 4; ++c)
        headers << text(QString("*LA:CUSTOMIZEDREPORT:COLUMNHEADER? %1").arg(c));
    EXPECT_EQ(headers.value(0), "CH-01");
    EXPECT_EQ(headers.value(1), i2c + "\n" + columns.first());
    EXPECT_EQ(headers.value(2), i2c + "\nD0");
    const Table report = cells("*LA:CUSTOMIZEDREPORT", 0, qMin(rows, 24) - 1, 0);
    // The scene writes A5 5A and reads C3 3C: their first bytes.
    int known = 0;
    for (const QStringList& line : report)
        known += line.value(3).contains("A5") || line.value(3).contains("C3");
    EXPECT_GT(known, 0);

    const QString dir = tmp.path() + "/";
    // While a save worker reads the report, commands that change it wait.
    ASSERT_EQ(run("*LA:CUSTOMIZEDREPORT:SAVE " + dir + "busy.CSV -BEGIN 0 -END 9"), "0/0");
    EXPECT_EQ(text("*STB?"), "0");
    EXPECT_EQ(run("*LA:CUSTOMIZEDREPORT:FETCH:APPLY"), "2/1004");
    ASSERT_TRUE(sxatest::waitFor([w] { return !w->isBusy(); }, 60000));
    EXPECT_EQ(w->lastReportSaveResult(), 1);
    // Rows 0 to 9 with the header line.
    ASSERT_TRUE(save(w, "*LA:CUSTOMIZEDREPORT:SAVE " + dir + "custom.CSV -BEGIN 0 -END 9"));
    const Table head = withoutLineEndCommas(readCsv(dir + "custom.CSV"));
    ASSERT_EQ(head.size(), 11);
    EXPECT_EQ(head.first().size(), 4);
    EXPECT_EQ(difference(head.mid(1), report.mid(0, 10)), "");
    ASSERT_TRUE(save(w, "*LA:CUSTOMIZEDREPORT:SAVE " + dir + "rows.CSV -BEGIN 1 -END 3 -NOHEADER -NOTS"));
    Table middle = report.mid(1, 3);
    for (QStringList& line : middle)
        line.removeFirst();
    EXPECT_EQ(difference(withoutLineEndCommas(readCsv(dir + "rows.CSV")), middle), "");

    // The I2C decode report itself, by rows.
    ASSERT_EQ(run("*LA:DECODEREPORT:SELECT 0"), "0/0");
    ASSERT_TRUE(sxatest::waitFor(
        [&] { return !w->waveform->isDecoding() && text("*LA:DECODEREPORT:NAME?").startsWith("I2C"); },
        60000));
    const int decoded = number("*LA:DECODEREPORT:ROWCOUNT?");
    ASSERT_GT(decoded, 4);
    const Table decode = cells("*LA:DECODEREPORT", 2, 4, 0);
    ASSERT_TRUE(save(w, "*LA:DECODEREPORT:SAVE " + dir + "decode.csv -BEGIN 2 -END 4 -NOHEADER"));
    EXPECT_EQ(difference(withoutLineEndCommas(readCsv(dir + "decode.csv")), decode), "");
    EXPECT_EQ(run("*LA:DECODEREPORT:SAVE " + dir + "x.csv -BEGIN CURSORA -END 4"), "2/1021");
}
