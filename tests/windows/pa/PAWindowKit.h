#pragma once
// A PA window on the simulated instrument with a real I2C bus: the main
// window that owns it, the instrument bound to it, a capture run to its end.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/reports/PAFilterModel.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PAFilterPanel.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowFileBody.h"
#include "windows/pa/PASubWindowModels.h"
#include "windows/pa/PASubWindowReportExport.h"
#include "windows/pa/PASubWindowSearch.h"
#include "windows/pa/PASubWindowStatusBar.h"
#include "windows/pa/PASubWindowFilter.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QTableView>
#include <QThread>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pawindowkit {

// Until done() holds, running the window's refreshes as its timers would,
// each after the events have been seen to.
inline bool pump(PASubWindow* w, const std::function<bool()>& done, bool refreshTables, int ms = 15000) {
    bool first = true;
    return sxatest::waitFor(
        [&] {
            if (!first) {
                if (refreshTables)
                    w->modelsPart()->refreshTables();
                w->statusBarPart()->UpdateStatusBar();
                QThread::msleep(10);
            }
            first = false;
            return done();
        },
        ms);
}

// The window's first device is the simulated instrument.
// A page of the main window with the protocol chosen and its report
// models made, as the tests that fill records by hand want it.
inline PASubWindow* newProtocolPage(SXAMainWindow* main, int code = 100) {
    auto* w = new PASubWindow(main);
    if (w->protocolInstance()->selectProtocol(code) != 1)
        return w;
    w->protocolCode = code;
    w->modelsPart()->SetModel();
    return w;
}

inline void attachSimulatedInstrument(PASubWindow* w) {
    int slot = 32;
    ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
    w->deviceSlot[0] = quint32(slot);
    w->deviceSerial[0] = QStringLiteral("VQSIM0001");
}

// The window's protocol is `code` (I2C by default), with a settings store of
// that one protocol; namesWindow also makes it the window's own protocol code.
inline void useProtocolStore(PASubWindow* w, int code, bool namesWindow) {
    PAProtocolInstance* instance = w->protocolInstance();
    ASSERT_TRUE(w->setWindowProtocol(instance, code));
    if (namesWindow)
        w->protocolCode = code;
    auto* store = new PAProtocolSettings(instance, 1);
    store->setCode(0, code);
    store->ensureEntry(code);
    w->setProtocolSettings(store);
}
inline void useI2CProtocolStore(PASubWindow* w) {
    useProtocolStore(w, 100, false);
}

// After a capture the report holds the start row, the expected rows (as
// describe() writes a record) and the stop row: nothing more, nothing lost.
template <typename Describe>
void expectRowsBetweenStartAndStop(PASubWindow* w, const std::vector<std::string>& expected,
                                   Describe describe) {
    PADataModel* model = w->reportModel(0);
    ASSERT_EQ(quint64(model->rowCount()), expected.size() + 2);
    EXPECT_EQ(w->session()->dataLostCount(), 0);
    const PARecordList* list = model->recordList();
    EXPECT_EQ(list->at(0)->kind, PAReportRecord::kKindInfo);
    EXPECT_EQ(list->at(expected.size() + 1)->kind, PAReportRecord::kKindInfo);
    std::vector<std::string> got;
    for (quint64 i = 1; i <= expected.size(); ++i)
        got.push_back(describe(*list->at(i)));
    EXPECT_EQ(expected, got);
}

// A capture started, run until it holds minRecords records, stopped and
// waited for to its end.
inline void captureToEnd(PASubWindow* w, quint64 minRecords, bool refreshTables) {
    PADataModel* model = w->reportModel(0);
    w->onCaptureStart();
    ASSERT_TRUE(pump(
        w, [&] { return w->isCaptureRunning() && model->recordCount() >= minRecords; }, refreshTables));
    w->onCaptureStopCheck();
    ASSERT_TRUE(pump(
        w, [&] { return !w->isCaptureRunning() && !w->isCaptureThreadAlive(); }, refreshTables));
    w->modelsPart()->refreshTables();
}

// The hiding of table 0 has examined every record and the table shows its result.
inline bool hidingDone(PASubWindow* w) {
    PAFilterModel* f = w->filterModel(0);
    return f && f->isHidingRows() && f->hasHideWorker() &&
           f->hideRowsExamined() == int(w->reportModel(0)->recordCount()) &&
           f->rowCount() == f->acceptedCount();
}

// The records of the rows table 0 shows.
inline std::vector<int> shownRecords(PASubWindow* w) {
    std::vector<int> rows;
    const QAbstractItemModel* m = w->tableView(0)->model();
    for (int r = 0; r < m->rowCount(); ++r)
        rows.push_back(int(pafilter::viewRowToRecord(w, 0, r)));
    return rows;
}

inline void closeWindow(PASubWindow* w) {
    if (!w)
        return;
    if (w->deviceSlot[0] < 32)
        disconnectDeviceSlot(int(w->deviceSlot[0]), 0);
    delete w;
}

// The main window on the simulated instrument with its real devices; the
// windows in `window` and `owned` are closed at the end.
class Fixture : public EnvFixture {
protected:
    void SetUp() override {
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        qunsetenv("VQ_SIM_WORDS");
        EnvFixture::SetUp();
        ASSERT_TRUE(bindDeviceRuntime());
        main.reset(new SXAMainWindow(StartupOptions{}));
        main->deviceManager()->quietScan();
    }
    void TearDown() override {
        closeWindow(window);
        for (PASubWindow* w : owned)
            closeWindow(w);
        main.reset();
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_REAL_DEVICES");
        EnvFixture::TearDown();
    }

    // `window`: I2C with a settings store and its filters reset, on the
    // simulated instrument.
    void openI2CFilterWindow() {
        window = new PASubWindow(main.get());
        ASSERT_NO_FATAL_FAILURE(useI2CProtocolStore(window));
        window->filterPart()->ResetFilterSettings();
        ASSERT_NO_FATAL_FAILURE(attachSimulatedInstrument(window));
    }

    // `window`: protocol `code` on a settings store of its own, on the
    // simulated instrument.
    void openProtocolWindow(int code) {
        window = new PASubWindow(main.get());
        ASSERT_NO_FATAL_FAILURE(useProtocolStore(window, code, true));
        ASSERT_NO_FATAL_FAILURE(attachSimulatedInstrument(window));
    }

    bool pump(PASubWindow* w, const std::function<bool()>& done, int ms = 15000) {
        return pawindowkit::pump(w, done, refreshTablesWhilePumping, ms);
    }
    bool pump(const std::function<bool()>& done, int ms = 15000) { return pump(window, done, ms); }

    std::unique_ptr<SXAMainWindow> main;
    PASubWindow* window = nullptr;
    QList<PASubWindow*> owned;
    bool refreshTablesWhilePumping = false;
};

// An I2C page of a main window of its own, whose records the tests fill by
// hand; derived set-ups return at once when this one failed.
class I2CPageFixture : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        ASSERT_TRUE(bindDeviceRuntime());
        main.reset(new SXAMainWindow(StartupOptions{}));
        w = newProtocolPage(main.get());
        ASSERT_EQ(w->protocolCode, 100);
    }
    void TearDown() override {
        delete w;
        main.reset();
        unbindDeviceRuntime();
        EnvFixture::TearDown();
    }

    // Appends n records to the first report, record i as fill(i, r) makes
    // it, under the list's lock.
    template <class Fill> void appendRecords(int n, Fill fill) {
        PADataModel* m = w->reportModel(0);
        QMutexLocker lock(m->mutex());
        for (int i = 0; i < n; ++i) {
            PAReportRecord r;
            fill(i, r);
            m->recordList()->append(&r);
        }
    }

    // Records 0..n-1 a millisecond apart, each with its number in the first cell.
    void appendNumberedRecords(int n) {
        appendRecords(n, [](int i, PAReportRecord& r) {
            r.timestamp = quint64(i) * 1000000;
            r.cells.setInt(0, i);
        });
    }

    std::unique_ptr<SXAMainWindow> main;
    PASubWindow* w = nullptr;
};

// A body written by a window read into another; false on any error.
inline bool readBodyInto(PASubWindow* w, QByteArray bytes, bool snapshot = false) {
    vQDataStream s(&bytes, QIODevice::ReadOnly);
    return w->fileBodyPart()->readBody(s, snapshot) && !s.hasError();
}

// Time cells: no time, and one second in ps.
constexpr quint64 kNoTime = ~quint64(0);
constexpr quint64 kSec = 1000000000000ULL;

// A column of the given format and value type, named "C".
inline PAColumnInfo col(int format, int valueType) {
    PAColumnInfo c{};
    c.format = format;
    c.valueType = valueType;
    qstrncpy(c.name, "C", sizeof(c.name));
    return c;
}

} // namespace pawindowkit
