// The LA window's zoom window and report panel: the zoom label follows the
// selection and the view, report rows and the overview move the waveform and
// the waveform moves the report back, the transition report's rows and text,
// and the panel following the decode results of the I2C plug-in.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/AdvSearch.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/la/decode/AdvSearchWidget.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "widgets/foundation/VqTableView.h"
#include "windows/la/LaTransitionReport.h"
#include "engine/reports/cPASaveCSVDat.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/app/MainWindowTestKit.h"

#include <QAction>
#include <QLineEdit>
#include <QSpinBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSplitter>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using latk::Samples;

using sxatest::waitFor;

void loadStore(WaveformArea* v, const Samples& samples) {
    latk::storeSamples(*v, samples);
    v->activityStore()->rebuild(*v->sampleStore());
    v->mapping().fViewChanged = true;
    v->onDataUpdate();
}

void addChannelRows(WaveformArea* v, int n) {
    for (int i = 0; i < n; ++i) {
        CHINFO r;
        zeroChInfo(r);
        r.iLabelType = LABEL_CHANNEL;
        const qint32 ch = i;
        setChannels(r, &ch, 1);
        r.iHeight = 22;
        std::strcpy(r.szLabelName, i == 0 ? "A" : "B");
        v->addPendingRow(r, QRect(0, 23 * i, 100, 22));
        freeChInfo(r);
    }
    v->rebuildLabelWidgets(false);
}

// A report of n rows whose column-0 timestamps (role 258) are times[i].
class TimedModel : public QAbstractTableModel {
public:
    TimedModel(std::vector<QVariant> times, int columns) : m_times(std::move(times)), m_columns(columns) {}
    int rowCount(const QModelIndex& = QModelIndex()) const override { return int(m_times.size()); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return m_columns; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid() || i.row() >= rowCount())
            return QVariant();
        if (role == Qt::DisplayRole)
            return QString::number(i.row());
        return role == 258 && i.column() == 0 ? m_times[size_t(i.row())] : QVariant();
    }

private:
    std::vector<QVariant> m_times;
    int m_columns;
};

std::unique_ptr<TimedModel> timedModel(const std::vector<QVariant>& times, int columns = 4) {
    return std::make_unique<TimedModel>(times, columns);
}

std::vector<QVariant> evenTimes(int n, quint64 step) {
    std::vector<QVariant> t;
    for (int i = 0; i < n; ++i)
        t.push_back(QVariant::fromValue<qulonglong>(quint64(i) * step));
    return t;
}

class LaReportPanelTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        w = std::make_unique<LaSubWindow>(nullptr);
        v = w->waveform;
    }
    void TearDown() override {
        LaSubWindow::s_gotoDialogHook = nullptr;
        w.reset();
        EnvFixture::TearDown();
    }
    void showWindow() {
        w->resize(1000, 700);
        w->show();
        QCoreApplication::processEvents();
    }
    std::unique_ptr<LaSubWindow> w;
    WaveformArea* v = nullptr;
};

} // namespace

TEST_F(LaReportPanelTest, ZoomLabelFollowsTheSelectionAndStaysHiddenWhenDisabled) {
    addChannelRows(v, 2);
    showWindow();
    loadStore(v, {{0, 0}, {500000, 1}, {1000000, 3}});
    w->onUpdateZoomWindow(4);
    QLabel* zoom = w->zoomLabel();
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_EQ(zoom->height(), 16 * 2 + 6);
    EXPECT_EQ(w->zoomSelection(), 4);
    ASSERT_FALSE(w->zoomOverview().isNull());
    EXPECT_EQ(w->zoomOverview().width(), zoom->width());
    ASSERT_FALSE(zoom->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(zoom->pixmap(Qt::ReturnByValue).size(), w->zoomOverview().size());

    w->onUpdateZoomWindow(-1);
    EXPECT_FALSE(zoom->isVisible());
    EXPECT_EQ(w->zoomSelection(), -1);
    w->resize(1100, 720); // a resize rebuilds with the stored selection
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(zoom->isVisible());
}

TEST_F(LaReportPanelTest, FindRowByTimestampBisectsColumnZero) {
    const auto m = timedModel({QVariant::fromValue<qulonglong>(100), QVariant::fromValue<qulonglong>(200),
                               QVariant::fromValue<qulonglong>(300), QVariant::fromValue<qulonglong>(400)});
    const struct {
        quint64 ts;
        int row;
    } cases[] = {{50, 0}, {100, 0}, {200, 1}, {250, 1}, {300, 2}, {399, 2}, {400, 3}, {5000, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(LaSubWindow::findRowByTimestamp(m.get(), c.ts), c.row) << c.ts;
    EXPECT_EQ(LaSubWindow::findRowByTimestamp(nullptr, 1), -1);
    const auto empty = timedModel({});
    EXPECT_EQ(LaSubWindow::findRowByTimestamp(empty.get(), 1), -1);
    const auto bad = timedModel({QVariant::fromValue<qulonglong>(1), QVariant(QStringLiteral("x")),
                                 QVariant::fromValue<qulonglong>(3), QVariant::fromValue<qulonglong>(4)});
    EXPECT_EQ(LaSubWindow::findRowByTimestamp(bad.get(), 1), -1); // row 1 is read on the way
}

TEST_F(LaReportPanelTest, ScrollRequestsMoveTheReportOnceAndNotPastItsEnd) {
    showWindow();
    const auto m = timedModel(evenTimes(500, 1000));
    w->onReportWindowUpdate("R", m.get(), nullptr);
    ASSERT_EQ(w->reportView()->model(), m.get());
    EXPECT_EQ(w->reportKind(), 2);
    QScrollBar* bar = w->reportView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);

    w->onReportWindowScrollTS(100000, false);
    EXPECT_EQ(bar->value(), 100);
    bar->setValue(0);
    w->onReportWindowScrollTS(100000, false); // the same time: no second scroll
    EXPECT_EQ(bar->value(), 0);
    w->onReportWindowScrollTS(quint64(1) << 40, false); // past the last row
    EXPECT_EQ(bar->value(), 0);
    w->onReportWindowScrollTS(42500, true);
    EXPECT_EQ(w->reportView()->currentIndex().row(), 42);
}

TEST_F(LaReportPanelTest, GotoOffersTheRowsAndMakesTheChosenRowCurrent) {
    showWindow();
    const auto m = timedModel(evenTimes(10, 1000));
    w->onReportWindowUpdate("R", m.get(), nullptr);
    w->reportView()->scrollTo(m->index(3, 0));
    int lo = 0, hi = 0, value = 0;
    static std::function<bool(QInputDialog*)> answer;
    answer = [&](QInputDialog* d) {
        lo = d->intMinimum();
        hi = d->intMaximum();
        value = d->intValue();
        EXPECT_EQ(d->windowTitle(), "Goto");
        EXPECT_EQ(d->labelText(), "Go to row number (1 to 10):");
        d->setIntValue(7);
        return true;
    };
    LaSubWindow::s_gotoDialogHook = [](QInputDialog* d) { return answer(d); };
    w->on_tbGoto_clicked();
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 10);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(w->reportView()->currentIndex().row(), 6);
}

// The search bar under the report: a search from the current cell makes the
// next match current; the match number jumps; a new report replaces the table.
TEST_F(LaReportPanelTest, SearchBarFindsInTheShownReport) {
    showWindow();
    const auto m = timedModel(evenTimes(30, 1000), 2); // cells read their row number
    w->onReportWindowUpdate("R", m.get(), nullptr);
    AdvSearchHandler* h = w->searchHandler();
    ASSERT_EQ(h->searchTable(), m.get());
    auto* bar = w->findChild<AdvSearchWidget*>();
    ASSERT_TRUE(bar);
    int ends = 0;
    QObject::connect(h, &AdvSearchHandler::sig_SearchFinished, [&ends] { ++ends; });
    bar->findChild<QLineEdit*>("edText1")->setText("^2");
    w->reportView()->scrollTo(m->index(5, 1));
    bar->findChild<QToolButton*>("bnSearchDown")->click();
    ASSERT_TRUE(waitFor([&] { return ends == 1; }));
    EXPECT_EQ(w->reportView()->currentIndex(), m->index(20, 0));
    // 2 and 20..29 in both columns: 22 matches, the match number shows 3.
    auto* number = bar->findChild<QSpinBox*>("spSearchIndex");
    EXPECT_TRUE(number->isVisible());
    EXPECT_EQ(number->value(), 3);
    number->setValue(1);
    EXPECT_EQ(w->reportView()->currentIndex(), m->index(2, 0));

    const auto other = timedModel(evenTimes(3, 1000), 2);
    w->onReportWindowUpdate("S", other.get(), nullptr);
    EXPECT_EQ(h->searchTable(), other.get());
    w->onReportWindowUpdate("S", nullptr, nullptr);
    EXPECT_EQ(h->searchTable(), nullptr);
    EXPECT_FALSE(bar->isEnabled());
}

TEST_F(LaReportPanelTest, NavigationFromReportRowAndOverviewToTheViewAndBack) {
    addChannelRows(v, 1);
    showWindow();
    const quint64 last = 1000000000, step = 1000000; // 1000 rows, one per us
    Samples s;
    for (quint64 t = 0; t <= last; t += step)
        s.push_back({t, quint16((t / step) & 1)});
    loadStore(v, s);
    v->mapping().i64ViewSpan = last / 20;
    const auto m = timedModel(evenTimes(1000, step));
    w->onReportWindowUpdate("R", m.get(), nullptr);
    w->onUpdateZoomWindow(1);

    // A double click on column 3 of a row centres the view on the row's
    // column-0 time.
    QList<qulonglong> display;
    QObject::connect(w.get(), &LaSubWindow::UpdateDisplayTS, [&](qulonglong t) { display << t; });
    w->onReportDoubleClicked(m->index(600, 3));
    EXPECT_EQ(display, QList<qulonglong>{600 * step});
    EXPECT_EQ(v->viewState().i64HighlightTS, 600 * step);
    EXPECT_LE(v->mapping().i64ViewLeft, 600 * step);
    EXPECT_GE(v->mapping().i64ViewLeft + v->mapping().i64ViewSpan, 600 * step);
    // The view's answer to its own move is only noted (no scroll back).
    QScrollBar* bar = w->reportView()->verticalScrollBar();
    bar->setValue(0);
    v->onDataUpdate();
    EXPECT_EQ(bar->value(), 0);

    // A press near the start of the overview moves the view there, and the
    // new left edge scrolls the report to its row; the mask follows.
    const QImage before = w->zoomLabel()->pixmap(Qt::ReturnByValue).toImage();
    QLabel* zoom = w->zoomLabel();
    const int x = 40;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(zoom, &press);
    const quint64 expected = quint64(double(last) / zoom->width() * (x + 2)) - v->mapping().i64ViewSpan / 2;
    EXPECT_EQ(v->mapping().i64ViewLeft, expected);
    v->onDataUpdate(); // what the view's next paint does
    const int row = int(expected / step);
    EXPECT_EQ(bar->value(), qMin(row, bar->maximum()));
    EXPECT_NE(w->zoomLabel()->pixmap(Qt::ReturnByValue).toImage(), before);
}

TEST_F(LaReportPanelTest, TransitionReportRowsCellsAndText) {
    ASSERT_TRUE(setEnvSetting(16, 0)); // relative times
    addChannelRows(v, 2);
    // Changes at samples 1 and 3; sample 4 is the last.
    loadStore(v, {{0, 0}, {1000, 1}, {2000, 1 | 4}, {3000, 3}, {4000, 3}});
    QAction* all = w->transitionReportMenu()->actions().at(0);
    w->onTransRptMenuSel(all);
    EXPECT_EQ(w->reportKind(), 1);
    LaTransitionReport* t = w->transitionReport();
    ASSERT_TRUE(t);
    ASSERT_EQ(w->reportView()->model(), t);
    EXPECT_EQ(t->headers(), QStringList({"Timestamp", "A", "B"}));
    ASSERT_EQ(t->rowCount(), 4);
    const int samples[] = {0, 1, 3, 4};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(t->sampleAt(r), quint64(samples[r]));
        EXPECT_EQ(t->data(t->index(r, 0), 258).toULongLong(), quint64(samples[r]) * 1000);
    }
    EXPECT_EQ(t->data(t->index(2, 1)).toString(), "1");
    EXPECT_EQ(t->data(t->index(1, 2)).toString(), "0");
    EXPECT_EQ(w->reportView()->columnWidth(2), 110);

    cPASaveCSVDat settings;
    settings.u64CheckedOptions = SAVE_OPT_ROW_NUMBERS | SAVE_OPT_TIMESTAMP_COLUMN;
    settings.iColFrom = settings.iColTo = -1;
    const QString txt = tmp.path() + "/t.txt", csv = tmp.path() + "/t.csv";
    ASSERT_TRUE(t->saveText(txt, settings));
    ASSERT_TRUE(t->saveCsv(csv, settings));
    QFile a(txt), b(csv);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(),
              QByteArray("Row No.,Timestamp,A,B\r\n1,0ns,0,0\r\n2,1ns,1,0\r\n3,3ns,1,1\r\n4,4ns,1,1"));
    EXPECT_EQ(b.readAll(),
              QByteArray("Row No.,Timestamp,A,B\r\n1,0ns,=\"0\",=\"0\"\r\n2,1ns,=\"1\",=\"0\"\r\n"
                         "3,3ns,=\"1\",=\"1\"\r\n4,4ns,=\"1\",=\"1\""));
    // A failed save keeps the old file and says why.
    EXPECT_FALSE(t->saveText(tmp.path() + "/missing/t.txt", settings));
    EXPECT_EQ(t->lastSaveError, FileSaveStatusRecord::SaveCannotOpen);

    // A label change clears the report.
    emit v->sig_LabelUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(t->rowCount(), 0);
    EXPECT_FALSE(t->saveText(txt, settings));
    EXPECT_EQ(t->lastSaveError, FileSaveStatusRecord::SaveNothing);
}

TEST_F(LaReportPanelTest, ColumnWidthsFromTheReportsHints) {
    showWindow();
    const auto m = timedModel(evenTimes(3, 1), 3);
    int hints[] = {0, 80};
    w->onReportWindowUpdate("R", m.get(), hints);
    EXPECT_EQ(w->reportView()->columnWidth(0), 110);
    EXPECT_EQ(w->reportView()->columnWidth(1), 110);
    EXPECT_EQ(w->reportView()->columnWidth(2), 88);
}

// A report whose texts a function gives.
class TextModel : public QAbstractTableModel {
public:
    TextModel(int rows, QStringList headers, std::function<QString(int, int)> text)
        : m_rows(rows), m_headers(std::move(headers)), m_text(std::move(text)) {}
    int rowCount(const QModelIndex& = QModelIndex()) const override { return m_rows; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return m_headers.size(); }
    QVariant data(const QModelIndex& i, int role) const override {
        return role == Qt::DisplayRole ? QVariant(m_text(i.row(), i.column())) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(m_headers.value(section))
                                                              : QVariant();
    }

private:
    int m_rows;
    QStringList m_headers;
    std::function<QString(int, int)> m_text;
};

TEST_F(LaReportPanelTest, ColumnsWidenToShowTheirTextsWhole) {
    showWindow();
    // The last rows carry the longest times; a very long text is scrolled to
    // rather than widening its column without end.
    const QString lastTime = "-123456.789012345 ms";
    const QString header = "A header wider than its column";
    TextModel m(1000, {"Time", header, "Data", "Note"}, [&](int row, int col) -> QString {
        switch (col) {
        case 0:
            return row == 999 ? lastTime : "0 ns";
        case 2:
            return QString(400, QLatin1Char('x'));
        default:
            return "1";
        }
    });
    int hints[] = {20, 80, 300, 0};
    w->onReportWindowUpdate("R", &m, hints);
    VqTableView* view = w->reportView();
    const QFontMetrics fm(view->font());
    ASSERT_GT(fm.horizontalAdvance(lastTime), 110); // wider than the given width
    EXPECT_GT(view->columnWidth(0), fm.horizontalAdvance(lastTime));
    EXPECT_GE(view->columnWidth(1), view->horizontalHeader()->sectionSizeHint(1));
    EXPECT_GT(view->columnWidth(1), 22);
    EXPECT_EQ(view->columnWidth(2), 640);
    EXPECT_EQ(view->columnWidth(3), 330); // the given width where the texts are narrower

    // The transition report's columns grow the same way from 110 pixels.
    addChannelRows(v, 2);
    ASSERT_TRUE(setEnvSetting(16, 0));
    loadStore(v, {{0, 0}, {1000, 1}, {123456789012ull, 3}});
    w->onTransRptMenuSel(w->transitionReportMenu()->actions().at(0));
    LaTransitionReport* t = w->transitionReport();
    ASSERT_TRUE(t);
    const QString longest = t->data(t->index(t->rowCount() - 1, 0)).toString();
    ASSERT_GT(fm.horizontalAdvance(longest), 110) << longest.toStdString();
    EXPECT_GT(view->columnWidth(0), fm.horizontalAdvance(longest)) << longest.toStdString();
    EXPECT_EQ(view->columnWidth(1), 110);
}

TEST_F(LaReportPanelTest, ReloadShowsTheTransitionReportWhenNothingElseIsThere) {
    addChannelRows(v, 2);
    showWindow();
    loadStore(v, {{0, 0}, {1000, 1}, {2000, 3}});
    w->onUpdateZoomWindow(2);
    w->on_ReloadZoomWndAndReport();
    EXPECT_EQ(w->reportKind(), 1);
    ASSERT_TRUE(w->transitionReport());
    EXPECT_EQ(w->reportView()->model(), w->transitionReport());
    EXPECT_EQ(w->transitionReport()->rowCount(), 3);
    EXPECT_TRUE(w->zoomLabel()->isVisible());
    EXPECT_EQ(w->zoomLabel()->height(), 16 * 2 + 6);
    // With the transition report on show, "Selected Label" stays chosen.
    for (int i = 0; i < 2; ++i)
        v->setRowSelected(i, i == 1);
    w->onTransRptMenuSel(w->transitionReportMenu()->actions().at(1));
    w->on_ReloadZoomWndAndReport();
    EXPECT_TRUE(w->transitionReportMenu()->actions().at(1)->isChecked());
    EXPECT_EQ(w->transitionReport()->headers(), QStringList({"Timestamp", "B"}));
}

TEST_F(LaReportPanelTest, DecodeLabelRenamesOnlyAMatchingMenu) {
    const auto m = timedModel(evenTimes(3, 1));
    // No decode labels: no entries, the button disabled.
    w->onReportWindowUpdate("R", m.get(), nullptr);
    EXPECT_TRUE(w->decodeReportMenu()->actions().isEmpty());
    EXPECT_FALSE(w->findChild<QToolButton*>("pbDecodeRpt")->isEnabled());
    // A menu whose entry count does not match keeps its texts.
    w->decodeReportMenu()->addAction("old");
    w->on_DecodeLabelModified(true);
    EXPECT_EQ(w->decodeReportMenu()->actions().at(0)->text(), "old");
    w->on_DecodeLabelModified(false);
    EXPECT_EQ(w->reportKind(), 2);
}

// The whole road: a capture of the simulated instrument's scene, the I2C
// row decoded by the I2C plug-in, and the report panel showing its report.
class LaReportPanelRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        MainWindowFixture::SetUp();
    }
};

TEST_F(LaReportPanelRoad, PanelFollowsTheI2cDecodeResults) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    // The smallest memory still holds the scene's transfers many times over.
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int protocolRow = latk::addI2cRow(*v);
    ASSERT_GE(protocolRow, 0);
    const int idx = findDecoderIndex("I2C");

    ASSERT_TRUE(latk::captureOnce(w));
    LaDecodeHandler* host = v->labelTable().decoder(protocolRow);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }));
    QCoreApplication::processEvents();

    // The decode report is on show, with its menu and buttons.
    LaDecodeReport* report = v->session().decodeReportModel(protocolRow);
    ASSERT_TRUE(report);
    ASSERT_GE(report->rowCount(), 2);
    EXPECT_EQ(w->reportKind(), 2);
    EXPECT_EQ(w->reportView()->model(), report);
    EXPECT_TRUE(w->reportView()->isVisible());
    const QString name = "I2C(" + decoderPluginLists().displayNames[idx] + ")";
    const QList<QAction*> entries = w->decodeReportMenu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), name);
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_EQ(entries[1]->text(), "Customized Report...");
    auto* decodeBtn = w->findChild<QToolButton*>("pbDecodeRpt");
    EXPECT_EQ(decodeBtn->text(), name);
    EXPECT_TRUE(decodeBtn->isEnabled());
    EXPECT_TRUE(w->findChild<QToolButton*>("tbGoto")->isEnabled());
    EXPECT_TRUE(w->findChild<QToolButton*>("bnRefreshDecode")->isVisibleTo(w));
    // The zoom window shows after the capture.
    EXPECT_TRUE(w->zoomLabel()->isVisible());
    EXPECT_FALSE(w->zoomOverview().isNull());

    // A double click on a transfer centres the waveform on its time.
    const quint64 ts = report->data(report->index(1, 0), 258).toULongLong();
    w->onReportDoubleClicked(report->index(1, 2));
    EXPECT_EQ(v->viewState().i64HighlightTS, ts);
    EXPECT_LE(v->mapping().i64ViewLeft, ts);
    EXPECT_GE(v->mapping().i64ViewLeft + v->mapping().i64ViewSpan, ts);

    // The transition report stays on show while a decode report arrives.
    w->onTransRptMenuSel(w->transitionReportMenu()->actions().at(0));
    EXPECT_EQ(w->reportKind(), 1);
    EXPECT_GT(w->transitionReport()->rowCount(), 1);
    emit w->session->sig_UpdateDecodeReport(name, report, nullptr);
    EXPECT_EQ(w->reportKind(), 1);
    EXPECT_EQ(w->reportView()->model(), w->transitionReport());
    EXPECT_EQ(w->decodeReportMenu()->actions().size(), 2);
    EXPECT_EQ(decodeBtn->text(), QString());

    // From the measurement table a decode report switches back to the view.
    w->on_tbMeasRpt_clicked();
    EXPECT_EQ(w->reportKind(), 3);
    emit w->session->sig_UpdateDecodeReport(name, report, nullptr);
    EXPECT_EQ(w->reportKind(), 2);
    EXPECT_EQ(w->reportView()->model(), report);
}

TEST(LaTransitionReportScan, BlocksAndRunsGiveTheRowsOfAPlainScan) {
    // 65000 samples: quiet stretches of whole blocks, bursts across block
    // edges, changes on a channel outside the labels, and a short last block.
    cSampleStore store;
    const quint64 n = 65000;
    std::vector<quint16> values(n);
    for (quint64 i = 0; i < n; ++i) {
        quint16 v = (i >= 20000 && i < 30000) ? 1 : 0; // one whole block high
        if (i >= 9995 && i < 10010)
            v = quint16(i & 1); // burst across a block edge
        if (i % 7 == 0)
            v |= 0x100; // channel 8: not reported
        if (i >= 64990)
            v = 2; // change in the last block
        values[size_t(i)] = v;
        const unsigned long long ts = i * 10;
        const unsigned char rec[2] = {quint8(v), quint8(v >> 8)};
        store.timestamps->append(&ts);
        store.values->append(&rec[0]);
        store.values->append(&rec[1]);
    }
    store.finishAndMap();
    std::vector<qint64> expected{0};
    quint16 prev = values[0] & 3;
    for (quint64 i = 1; i < n; ++i)
        if ((values[size_t(i)] & 3) != prev || i == n - 1) {
            expected.push_back(qint64(i));
            prev = values[size_t(i)] & 3;
        }

    CHINFO labels[2];
    for (int k = 0; k < 2; ++k) {
        zeroChInfo(labels[k]);
        labels[k].iLabelType = LABEL_CHANNEL;
        const qint32 ch = k;
        setChannels(labels[k], &ch, 1);
    }
    const int rows[] = {0, 1, -1};
    cSampleOverview blocks, stale;
    blocks.rebuild(store);
    const cSampleOverview* const sources[] = {nullptr, &blocks, &stale};
    for (const cSampleOverview* act : sources) {
        LaTransitionReport t(nullptr);
        t.setActivity(act);
        t.build(&store, labels, rows, 0, false);
        ASSERT_EQ(t.rowCount(), int(expected.size()));
        for (int r = 0; r < t.rowCount(); ++r)
            ASSERT_EQ(t.sampleAt(r), quint64(expected[size_t(r)])) << r;
    }
    for (CHINFO& l : labels)
        freeChInfo(l);
}

// A new page gives its report pane room for rows (it had two and a half).
TEST_F(LaReportPanelTest, NewPageReportPaneShowsRows) {
    w->resize(1580, 800);
    w->show();
    QCoreApplication::processEvents();
    auto* splitter = w->findChild<QSplitter*>("splitter");
    ASSERT_NE(splitter, nullptr);
    const QList<int> sizes = splitter->sizes();
    ASSERT_EQ(sizes.size(), 2);
    QTableView* table = w->measurementTable();
    const int rowHeight = table->verticalHeader()->defaultSectionSize();
    EXPECT_GE(sizes[1] * 10, (sizes[0] + sizes[1]) * 3);
    EXPECT_GE(table->viewport()->height(), 5 * rowHeight);
}

// The splitter handle lies apart from the zoom window, and a drag that
// starts in the pane's margin between them moves the split, never the view.
TEST_F(LaReportPanelTest, SplitterHandleGrabsWithoutPanningTheView) {
    addChannelRows(v, 2);
    w->resize(1580, 800);
    w->show();
    QCoreApplication::processEvents();
    loadStore(v, {{0, 0}, {500000, 1}, {1000000, 3}});
    w->onUpdateZoomWindow(4);
    QCoreApplication::processEvents();
    auto* splitter = w->findChild<QSplitter*>("splitter");
    ASSERT_NE(splitter, nullptr);
    QSplitterHandle* handle = splitter->handle(1);
    QLabel* zoom = w->zoomLabel();
    ASSERT_TRUE(zoom->isVisible());
    auto inWindow = [&](QWidget* x) { return QRect(x->mapTo(w.get(), QPoint(0, 0)), x->size()); };
    const QRect handleRect = inWindow(handle);
    const QRect zoomRect = inWindow(zoom);
    EXPECT_FALSE(handleRect.intersects(zoomRect));
    EXPECT_EQ(zoomRect.top() - handleRect.bottom() - 1, 3); // the pane's top margin

    int zoomEvents = 0;
    struct Counter : QObject {
        int* n;
        explicit Counter(int* count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove)
                ++*n;
            return false;
        }
    } counter(&zoomEvents);
    zoom->installEventFilter(&counter);

    QWidget* pane = splitter->widget(1);
    const int before = splitter->sizes().at(0);
    // Each row of the margin between the handle and the zoom window.
    for (int y = handleRect.bottom() + 1; y < zoomRect.top(); ++y) {
        SCOPED_TRACE(y);
        const int start = splitter->sizes().at(0);
        const QPoint at = pane->mapFrom(w.get(), QPoint(400, y));
        auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
            QMouseEvent e(type, p, pane->mapToGlobal(p), b, held, Qt::NoModifier);
            QCoreApplication::sendEvent(pane, &e);
        };
        auto drag = [&](QPoint from, int dy) {
            send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            send(QEvent::MouseMove, from + QPoint(0, dy), Qt::NoButton, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, from + QPoint(0, dy), Qt::LeftButton, Qt::NoButton);
        };
        // Down, then back from where the margin went with it.
        drag(at, 30);
        EXPECT_EQ(splitter->sizes().at(0), start + 30);
        drag(at, -30);
        EXPECT_EQ(splitter->sizes().at(0), start);
    }
    EXPECT_EQ(splitter->sizes().at(0), before);
    EXPECT_EQ(zoomEvents, 0);
    zoom->removeEventFilter(&counter);
}

// The decode report's Timestamp column shows its whole title on the page
// that decoded it and on that page saved and opened again.
TEST_F(LaReportPanelRoad, TimestampColumnHoldsItsTitleOnAReopenedPage) {
    ASSERT_TRUE(setEnvSetting(16, 1));
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    const int protocolRow = latk::addI2cRow(*w->waveform);
    ASSERT_GE(protocolRow, 0);
    ASSERT_TRUE(latk::captureOnce(w));
    auto decodedReport = [](LaSubWindow* page, int row) -> LaDecodeReport* {
        WaveformArea* view = page->waveform;
        LaDecodeHandler* host = view->session().labels().decoder(row);
        if (!host || !waitFor([&] { return !view->session().isDecoding() && host->isDecoded(); }))
            return nullptr;
        QCoreApplication::processEvents();
        return view->session().decodeReportModel(row);
    };
    auto expectTitleWhole = [](LaSubWindow* page) {
        QHeaderView* header = page->reportView()->horizontalHeader();
        const QString title = page->reportView()->model()->headerData(0, Qt::Horizontal).toString();
        EXPECT_TRUE(title.startsWith("Timestamp")) << title.toStdString();
        EXPECT_GE(header->sectionSize(0), header->sectionSizeHint(0)) << title.toStdString();
        EXPECT_GE(header->sectionSize(0), QFontMetrics(header->font()).horizontalAdvance(title));
    };
    LaDecodeReport* report = decodedReport(w, protocolRow);
    ASSERT_TRUE(report);
    ASSERT_EQ(w->reportView()->model(), report);
    {
        SCOPED_TRACE("decoded");
        expectTitleWhole(w);
    }

    QTemporaryDir dir;
    const QString path = dir.path() + "/page.SXW";
    ASSERT_TRUE(main->saveWholeWindow(w, path)) << main->lastSaveError.toStdString();
    const int before = main->subWindowCount();
    main->onOpenFile(path);
    ASSERT_EQ(main->subWindowCount(), before + 1) << titles.join(',').toStdString();
    auto* loaded = qobject_cast<LaSubWindow*>(main->subWindowAt(before));
    ASSERT_TRUE(loaded);
    LaDecodeReport* again = decodedReport(loaded, protocolRow);
    ASSERT_TRUE(again);
    ASSERT_TRUE(waitFor([&] { return loaded->reportView()->model() == again; }));
    SCOPED_TRACE("reopened");
    expectTitleWhole(loaded);
}
