// Saving the LA window's report: the files a save plans (split parts, row
// ranges, whole report), the worker writing a decode report in named parts
// read back as CSV, the writer chosen by the extension, the save button's
// defaults and the failures reported as failures.
#include "engine/la/decode/LaDecodeReport.h"
#include "windows/la/LaRptSaveThread.h"
#include "windows/la/LaSubWindow.h"
#include "subwindow/LaToolBar.h"
#include "widgets/foundation/VqTableView.h"
#include "engine/reports/cPASaveCSVDat.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QProcess>
#include <QProgressBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace {

QByteArray reportText(int rows) {
    QByteArray t = "||000000FFFFFF0000FF00FF00||Clock,Val\r\n";
    for (int i = 0; i < rows; ++i)
        t += "|@|@" + QByteArray::number(i * 10) + ",v" + QByteArray::number(i) + "\r\n";
    return t;
}

QByteArray fileBytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Counts the times a widget comes back on while the window's save has no result yet.
class EnabledWatch : public QObject {
public:
    explicit EnabledWatch(LaSubWindow* w) : m_window(w) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::EnabledChange && static_cast<QWidget*>(o)->isEnabled() &&
            m_window->lastReportSaveResult() == -1)
            ++onBeforeTheEnd;
        return false;
    }
    int onBeforeTheEnd = 0;

private:
    LaSubWindow* m_window;
};

class LaReportSaveTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        ASSERT_TRUE(setEnvSetting(16, 0));
        w = std::make_unique<LaSubWindow>(nullptr);
    }
    void TearDown() override {
        LaSubWindow::s_reportSaveDialogHook = savedHook;
        w.reset();
        EnvFixture::TearDown();
    }
    void show(int rows) {
        text = reportText(rows);
        model.setData(text.constData(), true, 1000, 0, false);
        w->onReportWindowUpdate("R", &model, nullptr);
    }
    bool waitForSave() {
        return sxatest::waitFor(
            [this] { return w->lastReportSaveResult() != -1 && !w->reportButtonsBusy(); });
    }
    bool (*savedHook)(cPASaveCSVDat&, QWidget*) = LaSubWindow::s_reportSaveDialogHook;
    std::unique_ptr<LaSubWindow> w;
    QByteArray text;
    LaDecodeReport model;
    QTemporaryDir dir;
};

} // namespace

TEST(LaReportSavePlan, SplitRangeAndWholeReport) {
    cPASaveCSVDat s;
    s.strFileName = "/d.x/rep.a.csv";
    struct Case {
        const char* what;
        bool split, range, sync;
        int kind;
        QStringList names;
        bool setRows;
        int first, last;
    } cases[] = {
        {"split",
         true,
         false,
         false,
         1,
         {"/d.x/rep_0.a.csv", "/d.x/rep_1.a.csv", "/d.x/rep_2.a.csv"},
         true,
         64000,
         69999},
        {"row range", false, true, false, 1, {"/d.x/rep.a.csv"}, true, 5, 9},
        // Cursor or duration ranges are left to the writer.
        {"cursor range", false, true, false, 0, {"/d.x/rep.a.csv"}, false, 0, 0},
        {"duration range", false, true, false, 17, {"/d.x/rep.a.csv"}, false, 0, 0},
        {"whole", false, false, false, 1, {"/d.x/rep.a.csv"}, false, 0, 0},
        {"sync range", false, true, true, 0, {"/d.x/rep.a.csv"}, true, 5, 9},
        {"sync whole", false, false, true, 1, {"/d.x/rep.a.csv"}, true, 0, 69999},
    };
    for (const Case& c : cases) {
        s.fSaveSplit = c.split;
        s.fSaveRange = c.range;
        s.iRangeKind = c.kind;
        s.iRangeFrom = 5;
        s.iRangeTo = 9;
        const auto parts = planReportFiles(s, 70000, c.sync);
        QStringList names;
        for (const auto& p : parts)
            names << p.fileName;
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(parts.last().setRows, c.setRows) << c.what;
        if (c.setRows) {
            EXPECT_EQ(parts.last().firstRow, c.first) << c.what;
            EXPECT_EQ(parts.last().lastRow, c.last) << c.what;
        }
    }
    // A split of no rows per file does not loop: one whole file.
    s.fSaveSplit = 1;
    s.iSplitLines = 0;
    EXPECT_EQ(planReportFiles(s, 10, false).size(), 1);
}

TEST_F(LaReportSaveTest, WorkerSplitsADecodeReportIntoNamedParts) {
    show(70000);
    ASSERT_TRUE(QDir(dir.path()).mkdir("out.v1"));
    cPASaveCSVDat s;
    s.strFileName = dir.path() + "/out.v1/rep.csv";
    s.fSaveSplit = 1;
    s.iSplitLines = 32000;
    // The report buttons and view stay off until the last part is written.
    EnabledWatch watch(w.get());
    w->reportView()->installEventFilter(&watch);
    w->startReportSaveThread(&model, s);
    ASSERT_TRUE(waitForSave());
    EXPECT_EQ(watch.onBeforeTheEnd, 0);
    EXPECT_EQ(w->lastReportSaveResult(), 1);
    EXPECT_EQ(w->progressBar()->format(), QStringLiteral("Report Save Finished!!"));

    const int firstRows[] = {0, 32000, 64000};
    const int counts[] = {32000, 32000, 6000};
    for (int i = 0; i < 3; ++i) {
        const QString name = dir.path() + QStringLiteral("/out.v1/rep_%1.csv").arg(i);
        QProcess py;
        py.start("python3", {"-c",
                             "import csv,sys\n"
                             "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
                             "print(len(rows)-1, rows[0][1], rows[1][1], rows[-1][1])\n",
                             name});
        ASSERT_TRUE(py.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(),
                  QStringLiteral("%1 Val =\"v%2\" =\"v%3\"")
                      .arg(counts[i])
                      .arg(firstRows[i])
                      .arg(firstRows[i] + counts[i] - 1))
            << name.toStdString() << py.readAllStandardError().toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.path() + "/out.v1/rep.csv"));
}

TEST_F(LaReportSaveTest, ExtensionCaseChoosesCsvOrText) {
    show(5);
    cPASaveCSVDat s;
    s.fSaveRange = 1;
    s.iRangeKind = 1;
    s.iRangeFrom = 1;
    s.iRangeTo = 3;
    for (const char* ext : {"Csv", "txt", "CSV", "TXT"}) {
        s.strFileName = dir.path() + "/r." + ext;
        int status = -1;
        ASSERT_TRUE(w->saveReportToFile(2, &model, s, &status)) << ext;
        EXPECT_EQ(status, 0);
        const bool csv = QByteArray(ext).toLower() == "csv";
        const QString ref = dir.path() + "/ref";
        ASSERT_TRUE(csv ? model.saveCsv(ref, s, nullptr) : model.saveText(ref, s, nullptr));
        EXPECT_EQ(fileBytes(s.strFileName), fileBytes(ref)) << ext;
        EXPECT_TRUE(fileBytes(ref).contains("v1") && !fileBytes(ref).contains("v4")) << ext;
    }
}

TEST_F(LaReportSaveTest, FailuresAreReportedAsFailures) {
    show(5);
    cPASaveCSVDat s;
    s.strFileName = dir.path() + "/none/r.csv";
    int status = -1;
    EXPECT_FALSE(w->saveReportToFile(2, &model, s, &status));
    EXPECT_EQ(status, 1);
    // The timing report has no writer: nothing saved, and said so.
    s.strFileName = dir.path() + "/t.HTML";
    EXPECT_FALSE(w->saveReportToFile(4, &model, s, &status));
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(QFile::exists(s.strFileName));

    // The worker into a folder that is not there.
    s.strFileName = dir.path() + "/none/r.csv";
    w->startReportSaveThread(&model, s);
    ASSERT_TRUE(waitForSave());
    EXPECT_EQ(w->lastReportSaveResult(), 0);
    EXPECT_EQ(w->lastReportSaveStatus(), 1);
    EXPECT_EQ(w->progressBar()->format(), QStringLiteral("Report Save Failed!!"));
}

TEST_F(LaReportSaveTest, SaveButtonDefaultsAndDialog) {
    static int calls;
    static cPASaveCSVDat seen;
    static bool accept;
    calls = 0;
    accept = false;
    LaSubWindow::s_reportSaveDialogHook = [](cPASaveCSVDat& s, QWidget*) {
        ++calls;
        seen = s;
        return accept;
    };
    // An empty report: no dialog.
    show(0);
    w->on_tbSaveReport_clicked();
    EXPECT_EQ(calls, 0);

    show(4);
    w->setUntitledName(3);
    w->on_tbSaveReport_clicked();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(seen.strFileName, QDir(workDir).filePath("untitled3.CSV"));
    EXPECT_EQ(seen.iTotalLines, 4);
    EXPECT_EQ(seen.iColumnCount, 2);
    EXPECT_EQ(seen.u64ShownOptions, 0x43u); // setting 16 off: 3, then 0x40 for a decode report
    EXPECT_EQ(seen.iRangeKind, 0);
    EXPECT_TRUE(seen.fCsv && seen.fAdvReport && seen.fSplitTimestamp && !seen.fHtmlReport);
    EXPECT_NE(seen.lpCursorFlags, nullptr);

    // A saved window: its own name cut at its first dot, not its folder's.
    ASSERT_TRUE(setEnvSetting(16, 1));
    ASSERT_TRUE(QDir(dir.path()).mkdir("cap.d"));
    w->setFileName(dir.path() + "/cap.d/run.1.SXW", 0);
    accept = true;
    w->on_tbSaveReport_clicked();
    EXPECT_EQ(seen.strFileName, dir.path() + "/cap.d/run.CSV");
    EXPECT_EQ(seen.u64ShownOptions, 0x40u);
    ASSERT_TRUE(waitForSave());
    EXPECT_EQ(w->lastReportSaveResult(), 1);
    EXPECT_TRUE(fileBytes(dir.path() + "/cap.d/run.CSV").contains("v3"));
    EXPECT_EQ(w->reportSaveSetting().strFileName, dir.path() + "/cap.d/run.CSV");
}

// The File tab's "Save Report" runs the same save as the report pane's
// button, and writes what the remote save's worker writes for its settings.
TEST_F(LaReportSaveTest, ToolBarSaveReportWritesTheRemoteSavesBytes) {
    static QString target;
    target = dir.path() + "/tool.CSV";
    LaSubWindow::s_reportSaveDialogHook = [](cPASaveCSVDat& s, QWidget*) {
        s.strFileName = target;
        return true;
    };
    show(6);
    auto* button = w->toolBar->findChild<QToolButton*>("bnSaveRpt");
    ASSERT_NE(button, nullptr);
    w->onSetToolbarDisable(false); // as after the page's first device tick
    ASSERT_TRUE(button->isEnabled());
    button->click();
    ASSERT_TRUE(waitForSave());
    EXPECT_EQ(w->lastReportSaveResult(), 1);
    const QByteArray written = fileBytes(target);
    EXPECT_TRUE(written.contains("v5")) << written.constData();

    cPASaveCSVDat remote = w->reportSaveSetting();
    remote.strFileName = dir.path() + "/remote.CSV";
    w->startReportSaveThread(&model, remote);
    ASSERT_TRUE(waitForSave());
    EXPECT_EQ(fileBytes(remote.strFileName), written);
}

// The decode's end turns the first column to absolute times: its column
// grows to the new title instead of showing "amp (hh:mm:ss.ms".
TEST_F(LaReportSaveTest, TimestampColumnHoldsItsTitleAfterTheTimeFormatChanges) {
    ASSERT_TRUE(setEnvSetting(16, 1));
    show(4);
    const quint64 startMs = 1700000000000ull;
    model.updateTimeFormat(&startMs, 1000000);
    const QString title = model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString();
    ASSERT_EQ(title, QStringLiteral("Timestamp (hh:mm:ss.ms.us.ns)"));
    QHeaderView* header = w->reportView()->horizontalHeader();
    EXPECT_GE(header->sectionSize(0), QFontMetrics(header->font()).horizontalAdvance(title));
    EXPECT_GE(header->sectionSize(0), header->sectionSizeHint(0));
}
